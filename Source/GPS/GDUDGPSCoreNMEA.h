// A receiver that speaks NMEA 0183 over a serial link at 4800 baud. The
// receiver talks on its own: the core takes the position from $GPGGA
// sentences and assembles one route from the receiver's $GPRTE (also $GPR00
// and $GPROO) and $GPWPL sentences; routes and tracks as kinds of their own
// do not exist here. It never asks the receiver for anything but a line end.
#pragma once

#include "GDUDGPSCore.h"

#include <string>
#include <vector>

class GDUDGPSCoreNMEA : public GDUDGPSCore
{
public:
    explicit GDUDGPSCoreNMEA(GDUDGPSGarminSource* source);

    double GetMinimumSamplePeriod() override { return 2.0; }
    int GetBaudRate() override { return 4800; }
    int TestConnection(std::wstring& description, double& version) override;
    // False once 2 seconds passed without a sentence; the source is told
    // when 2 more passed.
    bool CheckGPSAttached() override;
    bool CheckRemoteDataAvailable() override;
    void ResetAttachTimer() override;
    // 0 when sentences were handled, else 1; waits for a position sentence
    // when asked to, while the receiver counts as attached.
    int GetCurrentPosition(GPSPosition& out, bool wait) override;
    int GetWaypointData(std::wstring& status, int& received, int& total) override;
    int GetRouteData(std::wstring& status, int& received, int& total) override;
    int GetTrackData(std::wstring& status, int& received, int& total) override;

    // The next sentence within the time-out, reading at most budget bytes
    // (lowered by each read); a partial sentence is completed by the next
    // call.
    bool ReadOneNMEASentence(int timeoutMs, std::string& sentence, int& budget);
    // Writes a carriage return: the write result.
    int SendCarriageReturn();
    // Reads and handles the sentences waiting; the number handled.
    int ProcessAvailableSentences(bool& positionSeen);
    // One route or waypoint sentence: whether it was framed correctly.
    bool ProcessNMEARouteHeader(const std::string& sentence);
    bool ProcessNMEAWaypoint(const std::string& sentence);
    void SetNMEAPreHeaderStatusMessage(std::wstring& status, int number);

    // Not empty, "$" first and nowhere else, a line feed last.
    static bool IsFramedCorrectly(const std::string& sentence);
    // The fields, the last one ending at the first "*".
    static std::vector<std::string> SplitFields(const std::string& sentence);
    // Degrees and minutes ("4807.038", two degree digits for a latitude,
    // three for a longitude), negative for "S" or "W"; NaN when not numbers.
    static double ConvertCoordinate(const std::string& field, const std::string& hemisphere,
                                    int degreeDigits);

    int GetPositionSentences() const { return mPositionSentences; }
    int GetWaypointsReceived() const { return mWaypointsReceived; }
    int GetWaypointsExpected() const { return mWaypointsExpected; }
    bool IsRouteComplete() const;
    bool IsLost() const { return mLost; }

protected:
    bool ProcessPositionSentence(const std::string& sentence);

    bool mLost = false;
    std::uint32_t mLostSince = 0;
    int mPositionSentences = 0;
    int mRouteSentencesAnnounced = 0;
    int mRouteSentencesReceived = 0;
    int mWaypointsExpected = 0;
    int mWaypointsReceived = 0;
    int mNextWaypointSlot = -1;
    std::vector<GPSRecord> mEarlyWaypoints;
    GPSRoute mCurrentRoute;
};
