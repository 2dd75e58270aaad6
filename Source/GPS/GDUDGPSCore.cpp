/*
 * Supplies the shared state and default answers of a receiver core, and drives a retrieval through
 * its three kinds of data. RetrieveRemoteDataStep keeps its place in mRetrievalPhase between calls
 * and reaches the protocol through the virtual Get...Data methods, which a derived core must
 * override before a retrieval is run. The status helpers build the progress texts for those
 * methods.
 */
#include "GDUDGPSCore.h"

#include "GDUDGPSGarminSource.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"

#include <string>

GDUDGPSCore::GDUDGPSCore(GDUDGPSGarminSource* source) : mSource(source), mLastValidInput(Now()) {}

GDUDGPSCore::~GDUDGPSCore() = default;

std::uint32_t GDUDGPSCore::Now()
{
    return GTimeUtils::GetMilliseconds();
}

std::uint32_t GDUDGPSCore::Since(std::uint32_t tick)
{
    // Unsigned subtraction survives the wrap: from tick 0xFFFFFFF0 to tick 0x10 it gives 32.
    return GTimeUtils::GetMilliseconds() - tick;
}

GDeviceIO* GDUDGPSCore::DeviceIO() const
{
    return mSource ? mSource->GetDeviceIO() : nullptr;
}

void GDUDGPSCore::StartLiveReadouts()
{
    mLastValidInput = Now();
}

void GDUDGPSCore::ResetReadState()
{
    mReceiveCount = 0;
    mInFrame = false;
}

int GDUDGPSCore::TestConnection(std::wstring& description, double& version)
{
    (void)description;
    (void)version;
    return -1;
}

void GDUDGPSCore::DisplayDetailsDlg()
{
    GUtils::Assert(false, "GDUDGPSCore", "GDUDGPSCore::DisplayDetailsDlg", __LINE__);
}

int GDUDGPSCore::GetCurrentPosition(GPSPosition& out, bool wait)
{
    (void)out;
    (void)wait;
    return -1;
}

void GDUDGPSCore::BeginRemoteRetrieval()
{
    mRetrievalPhase = 0;
    mRecordsAnnounced = 0;
    mLastValidInput = Now();
}

void GDUDGPSCore::EndRemoteRetrieval()
{
    // The qualified name bypasses virtual dispatch, so ending a retrieval resets the base fields
    // without running a derived core's own start of a retrieval.
    GDUDGPSCore::BeginRemoteRetrieval();
}

int GDUDGPSCore::GetWaypointData(std::wstring& status, int& received, int& total)
{
    (void)status;
    (void)received;
    (void)total;
    GUtils::Assert(false, "GDUDGPSCore", "GDUDGPSCore::GetWaypointData", __LINE__);
    return -1;
}

int GDUDGPSCore::GetRouteData(std::wstring& status, int& received, int& total)
{
    (void)status;
    (void)received;
    (void)total;
    GUtils::Assert(false, "GDUDGPSCore", "GDUDGPSCore::GetRouteData", __LINE__);
    return -1;
}

int GDUDGPSCore::GetTrackData(std::wstring& status, int& received, int& total)
{
    (void)status;
    (void)received;
    (void)total;
    GUtils::Assert(false, "GDUDGPSCore", "GDUDGPSCore::GetTrackData", __LINE__);
    return -1;
}

int GDUDGPSCore::RetrieveRemoteDataStep(std::wstring& status, int& received, int& total)
{
    // Phase 0 is idle, so the first call of a retrieval begins with waypoints.
    if (mRetrievalPhase == 0)
        mRetrievalPhase = 1;
    int result = 0;
    if (mRetrievalPhase == 1)
    {
        result = GetWaypointData(status, received, total);
        if (result == 0)
        {
            // The end of one kind is not the end of the retrieval: the 0 becomes 1, and the next
            // call goes on with routes.
            mRetrievalPhase = 2;
            return 1;
        }
    }
    else if (mRetrievalPhase == 2)
    {
        result = GetRouteData(status, received, total);
        if (result == 0)
        {
            mRetrievalPhase = 3;
            return 1;
        }
    }
    else
    {
        result = GetTrackData(status, received, total);
        if (result == 0)
            mRetrievalPhase = 0;
    }
    // Only finished tracks get here with 0, since the two earlier kinds have returned 1 by then.
    // The position held from before the retrieval is dropped.
    if (result == 0)
        ClearCurrentPosition();
    if (result == -1)
        mRetrievalPhase = 0;
    return result;
}

void GDUDGPSCore::ClearCurrentPosition()
{
    mFixValid = false;
    mCurrentPosition.latitude = NAN;
    mCurrentPosition.longitude = NAN;
    mCurrentPosition.altitude = NAN;
}

void GDUDGPSCore::SetGetDataStatusMessage(std::wstring& status, const std::wstring& kind, int number)
{
    status = GTextUtils::GetStringByKey(L"ZUZI_GPS_GET_DATA_STATUS");
    // The placeholder to replace is itself a looked-up text, so it has to match the one used in
    // the message.
    GTextUtils::ReplaceAllInPlace(status, GTextUtils::GetStringByKey(L"ZUZI_GPS_GET_DATA_STATUS_TYPE_SUB"),
                                  kind);
    // The cast decides how a negative number shows: -1 is written as 4294967295.
    GTextUtils::ReplaceAllInPlace(status, GTextUtils::GetStringByKey(L"ZUZI_GPS_GET_DATA_STATUS_NUMBER_SUB"),
                                  std::to_wstring(static_cast<std::uint32_t>(number)));
    GUtils::Trace(status, __FILE__, "GDUDGPSCore::SetGetDataStatusMessage", __LINE__);
}

void GDUDGPSCore::SetStatusDoneMessage(std::wstring& status, const std::wstring& kind)
{
    status = GTextUtils::GetStringByKey(L"ZUZI_GPS_GET_DATA_DONE");
    GTextUtils::ReplaceAllInPlace(status, GTextUtils::GetStringByKey(L"ZUZI_GPS_GET_DATA_STATUS_TYPE_SUB"),
                                  kind);
    GUtils::Trace(status, __FILE__, "GDUDGPSCore::SetStatusDoneMessage", __LINE__);
}
