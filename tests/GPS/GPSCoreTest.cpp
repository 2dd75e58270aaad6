// The plain protocol core: a receiver that did not answer, the retrieval
// sequence every core runs through, and the status texts.
#include "AssertionTesting.h"
#include "GDUDGPSCore.h"
#include "GTextUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace
{
// A core whose data operations answer from scripts, noting each call.
class ScriptedCore : public GDUDGPSCore
{
public:
    ScriptedCore() : GDUDGPSCore(nullptr)
    {
        // Each field gets a value that a cleared position does not hold, so the retrieval test can
        // tell which fields the end of a retrieval wipes and which it leaves.
        mCurrentPosition = GPSPosition{45.0, -122.0, 30.0, 1.5, 90.0, 4.0};
        mFixValid = true;
    }
    int GetWaypointData(std::wstring&, int&, int&) override { return Next("waypoints", mWaypointResults); }
    int GetRouteData(std::wstring&, int&, int&) override { return Next("routes", mRouteResults); }
    int GetTrackData(std::wstring&, int&, int&) override { return Next("tracks", mTrackResults); }

    std::deque<int> mWaypointResults, mRouteResults, mTrackResults;
    std::vector<std::string> mCalls;

private:
    // An empty script answers 0, meaning that the kind is complete, so a test scripts only the
    // kinds that should repeat or fail.
    int Next(const char* kind, std::deque<int>& results)
    {
        mCalls.push_back(kind);
        // The result is copied before the pop, and the empty check comes first because front() on
        // an empty deque is undefined.
        const int result = results.empty() ? 0 : results.front();
        if (!results.empty())
            results.pop_front();
        return result;
    }
};

// Drops the status text and the counts and keeps the step's verdict: 1 while there is more to do,
// 0 at the end, -1 on failure.
int Step(GDUDGPSCore& core)
{
    std::wstring status;
    int received = 0, total = 0;
    return core.RetrieveRemoteDataStep(status, received, total);
}
} // namespace

TEST(GPSCore, ANewCoreKnowsNoPositionAndAnswersNothing)
{
    GDUDGPSCore core(nullptr);
    EXPECT_TRUE(std::isnan(core.GetPosition().latitude));
    EXPECT_TRUE(std::isnan(core.GetPosition().longitude));
    EXPECT_TRUE(std::isnan(core.GetPosition().altitude));
    EXPECT_EQ(99999.0, core.GetPosition().error);
    EXPECT_FALSE(core.IsFixValid());
    EXPECT_EQ(0, core.GetRetrievalPhase());

    // The outputs start with recognisable values, so the checks below show that a refused call
    // leaves them untouched.
    std::wstring description = L"kept";
    double version = 7.0;
    EXPECT_EQ(-1, core.TestConnection(description, version));
    EXPECT_EQ(L"kept", description);
    EXPECT_EQ(7.0, version);
    GPSPosition out{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(-1, core.GetCurrentPosition(out, true));
    EXPECT_EQ(1.0, out.latitude);
    EXPECT_FALSE(core.CheckGPSAttached());
    EXPECT_FALSE(core.CheckRemoteDataAvailable());
    EXPECT_FALSE(core.HasDetails());
    EXPECT_FALSE(core.GetSourceFlag());
    EXPECT_EQ(1.0, core.GetMinimumSamplePeriod());
    EXPECT_EQ(9600, core.GetBaudRate());
}

TEST(GPSCore, ThePlainCoreMustNotBeAskedForDataOrDetails)
{
    std::wstring status;
    int received = 0, total = 0;
    EXPECT_ASSERTION(GDUDGPSCore(nullptr).GetWaypointData(status, received, total),
                     "GDUDGPSCore::GetWaypointData");
    EXPECT_ASSERTION(GDUDGPSCore(nullptr).GetRouteData(status, received, total), "GDUDGPSCore::GetRouteData");
    EXPECT_ASSERTION(GDUDGPSCore(nullptr).GetTrackData(status, received, total), "GDUDGPSCore::GetTrackData");
    EXPECT_ASSERTION(GDUDGPSCore(nullptr).DisplayDetailsDlg(), "GDUDGPSCore::DisplayDetailsDlg");
}

TEST(GPSCore, ARetrievalAdvancesOneKindPerStepAndForgetsThePosition)
{
    ScriptedCore core;
    // With no scripts each kind is complete at its first call. The step still returns 1 after
    // waypoints and routes, because a later kind remains, and 0 only after tracks.
    EXPECT_EQ(1, Step(core));
    EXPECT_EQ(2, core.GetRetrievalPhase());
    EXPECT_TRUE(core.IsFixValid()) << "only the end of the whole retrieval clears the fix";
    EXPECT_EQ(1, Step(core));
    EXPECT_EQ(0, Step(core));
    EXPECT_EQ(0, core.GetRetrievalPhase());
    EXPECT_EQ((std::vector<std::string>{"waypoints", "routes", "tracks"}), core.mCalls);
    EXPECT_FALSE(core.IsFixValid());
    EXPECT_TRUE(std::isnan(core.GetPosition().latitude));
    EXPECT_TRUE(std::isnan(core.GetPosition().longitude));
    EXPECT_TRUE(std::isnan(core.GetPosition().altitude));
    // Speed, heading and the error stay.
    EXPECT_EQ(1.5, core.GetPosition().speed);
    EXPECT_EQ(90.0, core.GetPosition().heading);
    EXPECT_EQ(4.0, core.GetPosition().error);
}

TEST(GPSCore, AKindStillComingIsAskedAgainAndAFailureStartsOverWithWaypoints)
{
    ScriptedCore core;
    // Traced: waypoints answer 1 and are asked again, then 0 and the phase moves on; routes answer
    // 1, then -1. The step passes the -1 on and the phase falls back to 0.
    core.mWaypointResults = {1, 0};
    core.mRouteResults = {1, -1};
    EXPECT_EQ(1, Step(core));
    EXPECT_EQ(1, Step(core));
    EXPECT_EQ(1, Step(core));
    EXPECT_EQ(-1, Step(core));
    EXPECT_EQ(0, core.GetRetrievalPhase());
    // A failure is not the end of a retrieval, so the fix set in the constructor survives it.
    EXPECT_TRUE(core.IsFixValid());
    // The waypoint script is used up by now, so this call gets 0 and the step returns 1, with
    // routes and tracks still to come.
    EXPECT_EQ(1, Step(core));
    EXPECT_EQ((std::vector<std::string>{"waypoints", "waypoints", "routes", "routes", "waypoints"}),
              core.mCalls);
}

TEST(GPSCore, StatusTextsNameTheKindAndTheNumberUnsigned)
{
    GDUDGPSCore core(nullptr);
    const std::wstring kind = GTextUtils::GetStringByKey(L"ZUZI_GPS_TRACKS");
    const std::wstring numberKey = GTextUtils::GetStringByKey(L"ZUZI_GPS_GET_DATA_STATUS_NUMBER_SUB");
    const std::wstring typeKey = GTextUtils::GetStringByKey(L"ZUZI_GPS_GET_DATA_STATUS_TYPE_SUB");
    std::wstring status;
    struct Case
    {
        int number;
        std::wstring written;
    };
    // The number is written as a 32-bit unsigned value, so -1 comes out as 4294967295 and no minus
    // sign can appear.
    for (const Case& c : {Case{0, L"0"}, Case{25, L"25"}, Case{-1, L"4294967295"}})
    {
        core.SetGetDataStatusMessage(status, kind, c.number);
        // The expected text is built from the same template the core uses, the kind put in first
        // and the number second, so the check does not depend on the wording.
        const std::wstring expected = GTextUtils::ReplaceAll(
            GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_GPS_GET_DATA_STATUS"), typeKey, kind),
            numberKey, c.written);
        EXPECT_EQ(expected, status);
        // The spaces on both sides make sure the whole number was written and not just matched
        // inside a longer one.
        EXPECT_NE(std::wstring::npos, status.find(L" " + c.written + L" ")) << status;
    }
    core.SetStatusDoneMessage(status, kind);
    EXPECT_EQ(L"All tracks received", status);
}
