// The base of every device source: one connected or offline lab interface or
// instrument, its sensors' channels, its port and its collect handler. Only
// what the data model and the acquisition controller ask of it exists so far.
#pragma once

#include "GDeviceIOSource.h"
#include "GPortRef.h"

class ZIVASource : public GDeviceIOSource
{
public:
    // Device sources have the type codes 32 to 46.
    ZIVASource(int type, GStdObject* parent);
    ~ZIVASource() override;

    const char* GetClassName() const override { return "ZIVASource"; }

    // The port the device is on; no port (GPortRef::kNoPort) for an offline source.
    GPortRef GetPortRef() const { return mPortRef; }
    void SetPortRef(const GPortRef& port) { mPortRef = port; }
    // -1 while the source has no device.
    int GetDeviceNumber() const { return mDeviceNumber; }
    void SetDeviceNumber(int number) { mDeviceNumber = number; }
    // The device number is set and the transport exists and is open.
    bool IsDeviceOpen() const;
    // Detaches the source from its device: closes and deletes the transport
    // and resets the port reference.
    virtual void Disconnect();
    // The name of the sensor built into the device, empty when its sensors
    // can be changed. The device families that have one come later.
    virtual std::wstring GetFixedSensorName() const { return std::wstring(); }
    // The object ID of the source's interface window (0: none yet); the
    // main-window model sets it when it makes the window.
    int GetInterfaceWindowID() const { return mInterfaceWindowID; }
    void SetInterfaceWindowID(int id) { mInterfaceWindowID = id; }

private:
    GPortRef mPortRef;
    int mDeviceNumber = -1;
    int mInterfaceWindowID = 0;
};
