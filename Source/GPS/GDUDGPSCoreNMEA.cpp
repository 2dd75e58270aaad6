#include "GDUDGPSCoreNMEA.h"

#include "GDUDGPSGarminSource.h"
#include "GDeviceIO.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
// The longest a reader waits for a position sentence that does not come.
const std::uint32_t kPositionWaitMs = 5000;

// A number of the sentence: NMEA writes "." whatever the user's locale.
double Number(const std::string& text)
{
    double value = NAN;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() ? value : NAN;
}

bool IsInteger(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Integer(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
} // namespace

GDUDGPSCoreNMEA::GDUDGPSCoreNMEA(GDUDGPSGarminSource* source) : GDUDGPSCore(source)
{
    mLastValidInput = Now();
}

bool GDUDGPSCoreNMEA::IsFramedCorrectly(const std::string& sentence)
{
    return !sentence.empty() && sentence.front() == '$' && sentence.find('$', 1) == std::string::npos &&
           sentence.back() == '\n';
}

std::vector<std::string> GDUDGPSCoreNMEA::SplitFields(const std::string& sentence)
{
    std::vector<std::string> fields;
    const std::string text = sentence.substr(0, sentence.find('*'));
    std::size_t at = 0;
    for (;;)
    {
        const std::size_t comma = text.find(',', at);
        fields.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    // Without a checksum the line end closes the last field.
    if (sentence.find('*') == std::string::npos)
    {
        std::string& last = fields.back();
        while (!last.empty() && (last.back() == '\n' || last.back() == '\r'))
            last.pop_back();
    }
    return fields;
}

double GDUDGPSCoreNMEA::ConvertCoordinate(const std::string& field, const std::string& hemisphere,
                                          int degreeDigits)
{
    if (field.size() < static_cast<std::size_t>(degreeDigits))
        return NAN;
    const double degrees = Number(field.substr(0, static_cast<std::size_t>(degreeDigits))) +
                           Number(field.substr(static_cast<std::size_t>(degreeDigits))) / 60.0;
    return !hemisphere.empty() && (hemisphere[0] == 'S' || hemisphere[0] == 'W') ? -degrees : degrees;
}

bool GDUDGPSCoreNMEA::IsRouteComplete() const
{
    return mRouteSentencesReceived != 0 && mRouteSentencesReceived == mRouteSentencesAnnounced;
}

// --- Reading ---

bool GDUDGPSCoreNMEA::ReadOneNMEASentence(int timeoutMs, std::string& sentence, int& budget)
{
    GDeviceIO* device = DeviceIO();
    if (!device || !device->IsOpen())
        return false;
    const int savedTimeout = device->GetReadTimeoutMs();
    device->SetReadTimeoutMs(timeoutMs);
    bool complete = false;
    bool failed = false;
    while (!complete && !failed && budget != 0)
    {
        unsigned char byte = 0;
        int length = 1;
        --budget;
        if (device->Read(&byte, &length, 1) != 0 || length <= 0)
        {
            failed = true;
            break;
        }
        if (!mInFrame)
        {
            if (byte == '$')
            {
                mInFrame = true;
                mReceiveCount = 0;
                mReceiveBuffer[mReceiveCount++] = byte;
            }
            else if (++mReceiveCount > static_cast<std::uint32_t>(kReceiveBufferSize))
            {
                mReceiveCount = 0;
                failed = true;
            }
            continue;
        }
        if (mReceiveCount >= static_cast<std::uint32_t>(kReceiveBufferSize))
        {
            // Longer than any sentence: dropped, and the next "$" starts
            // afresh.
            ResetReadState();
            continue;
        }
        mReceiveBuffer[mReceiveCount++] = byte;
        complete = byte == '\n';
    }
    device->SetReadTimeoutMs(savedTimeout);
    if (!complete)
        return false;
    sentence.assign(reinterpret_cast<const char*>(mReceiveBuffer), mReceiveCount);
    ResetReadState();
    mLastValidInput = Now();
    mLost = false;
    return true;
}

int GDUDGPSCoreNMEA::SendCarriageReturn()
{
    const unsigned char carriageReturn = 13;
    int count = 1;
    const int result = mSource ? mSource->DUDRawBytesToInterface(&carriageReturn, &count) : -1;
    mLastValidInput = Now();
    mLost = false;
    return result;
}

int GDUDGPSCoreNMEA::ProcessAvailableSentences(bool& positionSeen)
{
    positionSeen = false;
    int budget = mSource ? std::max(mSource->DUDBytesAvailableFromInterface(), 0) : 0;
    int handled = 0;
    std::string sentence;
    while (ReadOneNMEASentence(200, sentence, budget))
    {
        const std::string name = sentence.substr(0, 6);
        bool done = false;
        if (name == "$GPGGA")
            done = positionSeen = ProcessPositionSentence(sentence);
        else if (name == "$GPROO" || name == "$GPR00" || name == "$GPRTE")
            done = ProcessNMEARouteHeader(sentence);
        else if (name == "$GPWPL")
            done = ProcessNMEAWaypoint(sentence);
        else
            done = IsFramedCorrectly(sentence);
        if (!done)
            break;
        ++handled;
    }
    CheckGPSAttached();
    return handled;
}

bool GDUDGPSCoreNMEA::ProcessPositionSentence(const std::string& sentence)
{
    mFixValid = IsFramedCorrectly(sentence);
    const std::vector<std::string> fields = SplitFields(sentence);
    if (fields.size() >= 10)
    {
        ++mPositionSentences;
        ++mPositionReports;
        if (fields[2].size() >= 3 && fields[4].size() >= 3 && !fields[3].empty() && !fields[5].empty() &&
            !fields[9].empty())
        {
            mCurrentPosition.latitude = ConvertCoordinate(fields[2], fields[3], 2);
            mCurrentPosition.longitude = ConvertCoordinate(fields[4], fields[5], 3);
            mCurrentPosition.altitude = Number(fields[9]);
        }
        else
        {
            mCurrentPosition.latitude = NAN;
            mCurrentPosition.longitude = NAN;
            mCurrentPosition.altitude = NAN;
        }
    }
    return mFixValid;
}

bool GDUDGPSCoreNMEA::ProcessNMEARouteHeader(const std::string& sentence)
{
    const bool framed = IsFramedCorrectly(sentence);
    if (IsRouteComplete())
        return true;
    const std::vector<std::string> fields = SplitFields(sentence);
    if (!framed || fields.size() <= 4 || !IsInteger(fields[1]) || !IsInteger(fields[2]) || fields[3].empty())
        return framed;
    const int total = Integer(fields[1]);
    const int number = Integer(fields[2]);
    const std::wstring name = GTextUtils::ConvertNarrowToWide(fields[4]);
    // A sentence beyond its own total, or of another route than the one
    // being assembled, is not part of it.
    if (number < 1 || number > total || (mRouteSentencesReceived > 0 && name != mCurrentRoute.name))
        return framed;
    if (mRouteSentencesReceived == 0)
        mCurrentRoute.name = name;
    ++mRouteSentencesReceived;
    mRouteSentencesAnnounced = total;
    mWaypointsExpected += static_cast<int>(fields.size()) - 5;
    if (IsRouteComplete())
    {
        // Waypoints beyond those the route lists are not its own.
        if (static_cast<int>(mEarlyWaypoints.size()) > mWaypointsExpected)
        {
            mEarlyWaypoints.resize(static_cast<std::size_t>(mWaypointsExpected));
            mWaypointsReceived = mWaypointsExpected;
        }
        const int missing = mWaypointsExpected - mWaypointsReceived;
        for (int i = 0; i < missing; ++i)
            mWaypoints.push_back(GPSRecord());
        mWaypoints.insert(mWaypoints.end(), mEarlyWaypoints.begin(), mEarlyWaypoints.end());
        mEarlyWaypoints.clear();
        mNextWaypointSlot = 0;
    }
    return framed;
}

bool GDUDGPSCoreNMEA::ProcessNMEAWaypoint(const std::string& sentence)
{
    const bool framed = IsFramedCorrectly(sentence);
    const std::vector<std::string> fields = SplitFields(sentence);
    if (fields.size() <= 5 || !framed || (IsRouteComplete() && mWaypointsReceived >= mWaypointsExpected))
        return framed;
    GPSRecord record;
    record.name = GTextUtils::ConvertNarrowToWide(fields[5]);
    if (fields[1].size() >= 4 && fields[3].size() >= 4 && !fields[2].empty() && !fields[4].empty())
    {
        record.position.latitude = ConvertCoordinate(fields[1], fields[2], 2);
        record.position.longitude = ConvertCoordinate(fields[3], fields[4], 3);
    }
    ++mWaypointsReceived;
    if (IsRouteComplete())
    {
        if (mNextWaypointSlot >= 0 && mNextWaypointSlot < static_cast<int>(mWaypoints.size()))
            mWaypoints[static_cast<std::size_t>(mNextWaypointSlot)] = record;
        ++mNextWaypointSlot;
    }
    else
        mEarlyWaypoints.push_back(record);
    return framed;
}

void GDUDGPSCoreNMEA::SetNMEAPreHeaderStatusMessage(std::wstring& status, int number)
{
    status = GTextUtils::GetStringByKey(L"ZUZI_GPSNMEA_GET_WAYPOINTS_STATUS");
    GTextUtils::ReplaceAllInPlace(status,
                                  GTextUtils::GetStringByKey(L"ZUZI_GPSNMEA_GET_WAYPOINTS_STATUS_NUMBER_SUB"),
                                  std::to_wstring(static_cast<std::uint32_t>(number)));
    GUtils::Trace(status, __FILE__, "GDUDGPSCoreNMEA::SetNMEAPreHeaderStatusMessage", __LINE__);
}

// --- Overrides ---

void GDUDGPSCoreNMEA::ResetAttachTimer()
{
    mLastValidInput = Now();
    mLost = false;
}

bool GDUDGPSCoreNMEA::CheckGPSAttached()
{
    if (Since(mLastValidInput) < 2000)
    {
        mLost = false;
        return true;
    }
    if (!mLost)
    {
        mLost = true;
        mLostSince = Now();
        return false;
    }
    if (Since(mLostSince) > 2000 && mSource)
        mSource->HandleTroubleCommunicating();
    return false;
}

int GDUDGPSCoreNMEA::TestConnection(std::wstring& description, double& version)
{
    GDeviceIO* device = DeviceIO();
    if (mSource)
        mSource->ConfigureSerialDevice();
    int result = SendCarriageReturn();
    if (device)
        device->ClearIO();
    ResetReadState();
    for (int i = 0; i < 80 && mSource && mSource->DUDBytesAvailableFromInterface() <= 299; ++i)
        GUtils::Sleep(25);
    bool seen = false;
    int handled = ProcessAvailableSentences(seen);
    if (handled == 0)
    {
        if (device)
            device->ClearIO();
        ResetReadState();
        for (int i = 0; i < 11 && handled < 1; ++i)
        {
            result = SendCarriageReturn();
            GUtils::Sleep(100);
            handled = ProcessAvailableSentences(seen);
        }
        if (handled == 0)
            result = -1;
    }
    if (result != 0)
        return result;
    // A talker that sends no position does not hold the program.
    std::uint32_t since = Now();
    while (!seen)
    {
        const int before = mPositionSentences;
        ProcessAvailableSentences(seen);
        if (mPositionSentences != before)
            since = Now();
        if (seen)
            break;
        if (Since(since) > kPositionWaitMs)
            return -1;
        GUtils::Sleep(10);
    }
    description = GTextUtils::GetStringByKey(L"ZUZI_GPS_NMEA_NAME");
    version = 10.0;
    mLastValidInput = Now();
    mLost = false;
    return 0;
}

bool GDUDGPSCoreNMEA::CheckRemoteDataAvailable()
{
    std::uint32_t since = Now();
    while (mPositionSentences < 2)
    {
        const int before = mPositionSentences;
        bool seen = false;
        ProcessAvailableSentences(seen);
        if (mPositionSentences != before)
            since = Now();
        else if (Since(since) > kPositionWaitMs)
            return false;
        else
            GUtils::Sleep(10);
    }
    return mPositionSentences > 1 && (mWaypointsReceived > 0 || mWaypointsExpected > 0);
}

int GDUDGPSCoreNMEA::GetCurrentPosition(GPSPosition& out, bool wait)
{
    int handled = 0;
    bool seen = false;
    do
    {
        handled += ProcessAvailableSentences(seen);
        if (wait && !seen)
            GUtils::Sleep(10);
    } while (CheckGPSAttached() && wait && !seen);
    int result = 0;
    if (handled == 0)
    {
        CheckGPSAttached();
        result = 1;
    }
    out.latitude = mCurrentPosition.latitude;
    out.longitude = mCurrentPosition.longitude;
    out.altitude = mCurrentPosition.altitude;
    return result;
}

int GDUDGPSCoreNMEA::GetWaypointData(std::wstring& status, int& received, int& total)
{
    if (IsRouteComplete() && mWaypointsReceived >= mWaypointsExpected)
        return 0;
    const int before = mWaypointsReceived;
    bool seen = false;
    while (ProcessAvailableSentences(seen) > 0)
    {
    }
    int result = 1;
    if (mWaypointsReceived != before)
    {
        received = mWaypointsReceived;
        if (IsRouteComplete())
        {
            total = mWaypointsExpected;
            if (mWaypointsReceived >= mWaypointsExpected)
            {
                SetStatusDoneMessage(status, GTextUtils::GetStringByKey(L"ZUZI_GPS_WAYPOINTS"));
                mCurrentRoute.points = mWaypoints;
                mRoutes.assign(1, mCurrentRoute);
                mCurrentRoute = GPSRoute();
                result = 0;
            }
            else
                SetGetDataStatusMessage(status, GTextUtils::GetStringByKey(L"ZUZI_GPS_WAYPOINTS"),
                                        mWaypointsExpected - mWaypointsReceived);
        }
        else
        {
            total = 0;
            SetNMEAPreHeaderStatusMessage(status, mWaypointsReceived);
        }
    }
    return CheckGPSAttached() ? result : -1;
}

int GDUDGPSCoreNMEA::GetRouteData(std::wstring& status, int& received, int& total)
{
    (void)received;
    (void)total;
    SetGetDataStatusMessage(status, GTextUtils::GetStringByKey(L"ZUZI_GPS_ROUTES"), 0);
    return 0;
}

int GDUDGPSCoreNMEA::GetTrackData(std::wstring& status, int& received, int& total)
{
    (void)received;
    (void)total;
    SetGetDataStatusMessage(status, GTextUtils::GetStringByKey(L"ZUZI_GPS_TRACKS"), 0);
    return 0;
}
