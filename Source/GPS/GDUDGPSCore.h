// The protocol layer between a GPS source and the receiver behind the
// source's transport. The source owns one core at a time and asks it for
// everything about the receiver: the connection test, the current position,
// whether stored data is waiting, and the retrieval of waypoints, routes and
// tracks. This class is the core of a source whose receiver did not answer:
// empty answers and failures. The Garmin and NMEA cores derive from it.
//
// Data operations answer 1 (more to come), 0 (this kind is complete) or -1
// (failed); position reads 0 (fix), 1 (no fix yet) or -1 (receiver lost).
//
// Seconds here are the millisecond tick (GTimeUtils::GetMilliseconds),
// compared by unsigned difference so that the tick's wrap is harmless: the
// process's processor time hardly moves while a core waits for its receiver.
#pragma once

#include "GPSPosition.h"
#include "GPSRecord.h"
#include "GPSRoute.h"

#include <cstdint>
#include <string>
#include <vector>

class GDeviceIO;
class GDUDGPSGarminSource;

class GDUDGPSCore
{
public:
    static constexpr int kReceiveBufferSize = 1000;

    // The source is the owner; it is not owned by the core (null in tests of
    // the plain core).
    explicit GDUDGPSCore(GDUDGPSGarminSource* source);
    virtual ~GDUDGPSCore();
    GDUDGPSCore(const GDUDGPSCore&) = delete;
    GDUDGPSCore& operator=(const GDUDGPSCore&) = delete;

    // Last valid input := now.
    virtual void StartLiveReadouts();
    virtual void StopLiveReadouts() {}
    // Seconds.
    virtual double GetMinimumSamplePeriod() { return 1.0; }
    virtual int GetBaudRate() { return 9600; }
    // Drops a partly read frame or sentence.
    virtual void ResetReadState();
    // 0 when a receiver of the core's protocol answered (description and
    // version filled); the plain core answers -1 and leaves them.
    virtual int TestConnection(std::wstring& description, double& version);
    // The receiver's serial number as its connection test found it; empty
    // when it gave none (the plain core always).
    virtual std::wstring GetUnitIDText() const { return std::wstring(); }
    virtual bool CheckGPSAttached() { return false; }
    virtual bool CheckRemoteDataAvailable() { return false; }
    virtual bool GetSourceFlag() { return false; }
    virtual bool HasDetails() { return false; }
    // Only a core that answers HasDetails true may be asked.
    virtual void DisplayDetailsDlg();
    // A collection starts: the receiver gets its full time again before it
    // counts as lost.
    virtual void ResetAttachTimer() {}
    // The plain core: -1, out untouched.
    virtual int GetCurrentPosition(GPSPosition& out, bool wait);
    // Retrieval phase and records announced := 0, last valid input := now.
    virtual void BeginRemoteRetrieval();
    virtual void EndRemoteRetrieval();
    // Only a protocol core may be asked for data.
    virtual int GetWaypointData(std::wstring& status, int& received, int& total);
    virtual int GetRouteData(std::wstring& status, int& received, int& total);
    virtual int GetTrackData(std::wstring& status, int& received, int& total);

    // One step of a retrieval: waypoints, then routes, then tracks, at most
    // one kind per call. 1 = call again, 0 = all retrieved, -1 = failed (the
    // next retrieval starts with waypoints again).
    int RetrieveRemoteDataStep(std::wstring& status, int& received, int& total);
    // No fix; latitude, longitude and altitude NaN (speed, heading and error
    // kept).
    void ClearCurrentPosition();
    // The progress text of the kind with the number of records still to
    // come (written unsigned); traced.
    void SetGetDataStatusMessage(std::wstring& status, const std::wstring& kind, int number);
    // The completion text of the kind; traced.
    void SetStatusDoneMessage(std::wstring& status, const std::wstring& kind);

    bool IsFixValid() const { return mFixValid; }
    const GPSPosition& GetPosition() const { return mCurrentPosition; }
    const std::vector<GPSRecord>& GetWaypoints() const { return mWaypoints; }
    const std::vector<GPSRoute>& GetRoutes() const { return mRoutes; }
    const std::vector<GPSRoute>& GetTracks() const { return mTracks; }
    int GetRetrievalPhase() const { return mRetrievalPhase; }
    int GetRecordsAnnounced() const { return mRecordsAnnounced; }
    // The tick of the last complete frame or sentence, or of a restart.
    std::uint32_t GetLastValidInput() const { return mLastValidInput; }
    // The position reports decoded so far, with a fix or without.
    std::uint64_t GetPositionReports() const { return mPositionReports; }

protected:
    // Now, on the millisecond tick.
    static std::uint32_t Now();
    // Milliseconds since the tick given.
    static std::uint32_t Since(std::uint32_t tick);
    // The source's transport; null without a source or transport.
    GDeviceIO* DeviceIO() const;

    bool mFixValid = false;
    GPSPosition mCurrentPosition;
    std::vector<GPSRecord> mWaypoints;
    std::vector<GPSRoute> mRoutes;
    std::vector<GPSRoute> mTracks;
    unsigned char mReceiveBuffer[kReceiveBufferSize] = {};
    std::uint32_t mReceiveCount = 0;
    bool mInFrame = false;
    // 0 idle, 1 waypoints, 2 routes, 3 tracks.
    int mRetrievalPhase = 0;
    int mRecordsAnnounced = 0;
    GDUDGPSGarminSource* mSource = nullptr;
    std::uint32_t mLastValidInput = 0;
    std::uint64_t mPositionReports = 0;
};
