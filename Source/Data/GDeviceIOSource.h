// A data source that owns the byte transport of its device: it makes the
// transport on demand, opens, closes and deletes it. Device and calculator
// sources derive from it.
#pragma once

#include "GDataSource.h"

class GDeviceIO;
class GPortRef;

class GDeviceIOSource : public GDataSource
{
public:
    GDeviceIOSource(int type, GStdObject* parent);
    // Closes an open transport, then deletes it.
    ~GDeviceIOSource() override;

    const char* GetClassName() const override { return "GDeviceIOSource"; }

    bool IsDeviceIOSource() override { return true; }

    // Each device family makes its transport here and keeps it as the
    // source's device I/O; this base makes none. 0, also when nothing is
    // made; -1 when the family could not make one (no transport kept).
    virtual int InitDevice(const GPortRef* portRef);
    // Deletes the transport as it is, open or not (its own destructor closes
    // an open device).
    virtual void DeleteDevice();
    // Makes the transport when there is none yet, then opens it on the port;
    // a failed open is the transport's to report.
    virtual void OpenDevice(const GPortRef* portRef);

    // Closes the transport when it exists and is open.
    void CloseDeviceIO();

    GDeviceIO* GetDeviceIO() const { return mDeviceIO; }

protected:
    GDeviceIO* mDeviceIO = nullptr;
};
