// The source of a Garmin GPS receiver (type 39) on a serial port or USB. It
// owns one protocol core (the plain core while no receiver answered, the
// Garmin binary core after each connection test) and the transport, serves
// the live position to the five GPS channels, starts and stops the
// receiver's position reports for its collection handler, reports a
// receiver that stops answering, lists the ports a receiver may be on, and
// downloads the receiver's waypoints, routes and tracks into a data set.
#pragma once

#include "GDUDGPSSource.h"
#include "GPSPosition.h"

#include <memory>
#include <string>
#include <vector>

class GDeviceIO;
class GDUDGPSCore;

class GDUDGPSGarminSource : public GDUDGPSSource
{
public:
    static constexpr int kSerialDeviceType = 47;

    explicit GDUDGPSGarminSource(GStdObject* parent);
    ~GDUDGPSGarminSource() override;

    const char* GetClassName() const override { return "GDUDGPSGarminSource"; }

    // The protocol core; it must exist.
    GDUDGPSCore* GPSCore() const;
    // The core installers: each deletes the previous core and clears the
    // remote-data-checked flag, so that the new core is asked next.
    void InstallPlainCore();
    void InstallGarminCore();
    void InstallNMEACore();
    // The core's report starts (before a collection, with the live
    // readouts) and stops.
    virtual void GPSStartCollect();
    virtual void StartGPSLiveReadouts();
    virtual void StopGPSLiveReadouts();
    // The core's position into out: 0 fix, 1 no fix yet, -1 receiver lost.
    // A lost receiver on an open device stops a running collection (message
    // 270, queued: this runs on the handler's worker too) and reports
    // trouble.
    int UpdateLocation(GPSPosition* out, bool wait);
    std::wstring GetProductDescription() const { return mProductDescription; }
    const GPSPosition& GetCurrentPosition() const { return mCurrentPosition; }

    // The ports a receiver may be on (names must be given, kinds may be
    // null): the unused serial ports that are not Tarvik adapters or
    // balances (kind 9), then the unused USB receivers (kind 10) under the
    // generic ZUZI_CONNECT_GPSGARMIN text when genericNames is set.
    static void GetUnusedPorts(bool genericNames, std::vector<std::wstring>* names, std::vector<unsigned>* kinds);

    // --- Overrides of the device source ---
    void WriteToXDUDStream(std::wostream& stream) override;
    // Fields read from a document broadcast nothing.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // The generic entry is resolved to the first receiver no source uses;
    // port type 0 gets a serial transport, 2 a Garmin USB one.
    int InitDevice(const GPortRef* portRef) override;
    // The generic entry opens the receiver InitDevice chose for it, which
    // the source's port names again from then on.
    void OpenDevice(const GPortRef* portRef) override;
    // Opens the transport and tests it with a new Garmin core: 0 with the
    // receiver's version as firmware version, its unit id as serial number
    // and a collection handler; the plain core again, and no serial number,
    // on any failure.
    int DUDTestConnection() override;
    void DUDCreateCollectHandler() override;
    double GetMinimumPeriod() override;
    void DoRetrieveRemoteData(std::vector<ZIVARemoteDataInfo*>& runs, std::wstring& message) override;
    void ConfigureSerialDevice() override { ConfigureSerialDevice(mDeviceIO); }
    // 8N1 at the core's rate, reads that take what is there, cleared.
    virtual void ConfigureSerialDevice(GDeviceIO* device);
    void CheckRemoteDataAvailable() override;
    void ResetPosition() override {}
    // Always true: a lost receiver is handled in UpdateLocation.
    bool UpdatePosition() override;
    double GetLatitude() override { return mCurrentPosition.latitude; }
    double GetLongitude() override { return mCurrentPosition.longitude; }
    double GetAltitude() override { return mCurrentPosition.altitude; }
    double GetSpeed() override { return mCurrentPosition.speed; }
    double GetDirection() override { return mCurrentPosition.heading; }
    double GetPositionError() override { return mCurrentPosition.error; }
    // The core's reports: a new core counts from the last one's on.
    std::uint64_t GetPositionsReceived() override;

protected:
    void InstallCore(std::unique_ptr<GDUDGPSCore> core);

    std::unique_ptr<GDUDGPSCore> mCore;
    std::wstring mProductDescription;
    GPSPosition mCurrentPosition;
    // The reports of the cores replaced so far.
    std::uint64_t mEarlierReports = 0;
};
