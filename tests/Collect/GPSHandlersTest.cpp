// The GPS receivers' collect handlers: one point of five values per sample
// period on the host's tick, the Garmin receiver's reports started around
// the run and the live readouts, and the HGPS sensor's reading through its
// SDK (missing reading, no fix, fix). Passes run on the test thread.
#include "HandlerFamilyFixture.h"

#include "GDUDGPSCore.h"
#include "GDUDGPSGarminSource.h"
#include "GDUDHGPSSource.h"
#include "GTimeUtils.h"
#include "FakeHGPS.h"
#include "GHGPSDeviceIO.h"
#include "LocalMutexTransport.h"
#include "ZIVACollectHandlerGPSGarmin.h"
#include "ZIVACollectHandlerHGPS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace
{
const double kNaN = std::nan("");

// A core that notes when the receiver's attach timer was restarted.
class AttachTimingCore : public GDUDGPSCore
{
public:
    using GDUDGPSCore::GDUDGPSCore;
    void ResetAttachTimer() override { mResetAt = GTimeUtils::GetMilliseconds(); }
    std::optional<std::uint32_t> mResetAt;
};

// A Garmin receiver whose reports the test makes and whose report requests
// it counts; lost, its refresh reports trouble as the source does.
class TestGarmin : public OpenedSource<GDUDGPSGarminSource, PlainDevice>
{
public:
    template <class... Arguments>
    explicit TestGarmin(Arguments&&... arguments) : OpenedSource(std::forward<Arguments>(arguments)...)
    {
        mCore = std::make_unique<AttachTimingCore>(this);
    }
    AttachTimingCore& Core() { return static_cast<AttachTimingCore&>(*mCore); }
    // A report of the location: the next refresh reads it.
    void SetLocation(double latitude, double longitude, double altitude, double speed, double direction)
    {
        mCurrentPosition.latitude = latitude;
        mCurrentPosition.longitude = longitude;
        mCurrentPosition.altitude = altitude;
        mCurrentPosition.speed = speed;
        mCurrentPosition.heading = direction;
        mReportWaits = true;
    }
    bool UpdatePosition() override
    {
        if (mLost)
            HandleTroubleCommunicating();
        else if (mReportWaits)
            ++mReports;
        mReportWaits = false;
        return true;
    }
    std::uint64_t GetPositionsReceived() override { return mReports; }
    bool mLost = false;
    bool mReportWaits = false;
    std::uint64_t mReports = 0;
    void GPSStartCollect() override { ++mStartCollects; }
    void StartGPSLiveReadouts() override { ++mLiveStarts; }
    void StopGPSLiveReadouts() override { ++mLiveStops; }

    int mStartCollects = 0;
    int mLiveStarts = 0;
    int mLiveStops = 0;
};

// The sensor's transport as the source makes it, for the fixture's sources,
// with a device mutex of this process only.
class HGPSDevice : public WithLocalMutex<GHGPSDeviceIO>
{
public:
    HGPSDevice(GStdObject* owner, const GPortRef* portRef)
        : WithLocalMutex<GHGPSDeviceIO>(GHGPSDeviceIO::kDeviceType, owner, portRef)
    {
    }
};

using TestHGPS = OpenedSource<GDUDHGPSSource, HGPSDevice>;

class GPSHandlers : public HandlerFamilies
{
protected:
    template <class Handler, class Source>
    std::pair<Source*, PacedHandler<Handler>*> Make(double period)
    {
        Record().SetDeltaT(period);
        auto* source = new Source(&Server());
        auto* handler = new PacedHandler<Handler>(source, &mClock);
        Add(source, handler);
        for (int channel = 1; channel <= 5; ++channel)
            AddSensor(source, channel, 0.0, 1.0, GDUDGPSSource::GetSensorIDNameFromChannelIndex(channel));
        return {source, handler};
    }
    // The point's five values, in channel order.
    static std::vector<double> Point(ZIVACollectHandler& handler, size_t index)
    {
        std::vector<double> point;
        for (int channel = 1; channel <= 5; ++channel)
        {
            const std::vector<double> values = Values(handler, channel);
            point.push_back(index < values.size() ? values[index] : -1.0);
        }
        return point;
    }
};
} // namespace

TEST_F(GPSHandlers, PointsAreDueAtWholePeriodsFromTheFirstHoweverLateTheStepsRan)
{
    auto [source, handler] = Make<ZIVACollectHandlerGPSGarmin, TestGarmin>(1.0);
    source->SetLocation(45.5, -122.25, 30.0, 1.5, 270.0);
    ASSERT_EQ(0, PrepareAndStart(*handler));
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_EQ(1u, handler->GetPointsTaken());
    // A step 2.5 s late: points 1 and 2 on this step and the next, point 3
    // only at 3 s after the first; the receiver reports before every step.
    mClock.Advance(2500);
    struct Step
    {
        std::uint32_t advance;
        std::uint32_t points;
    };
    double latitude = 45.5;
    for (const Step& step : {Step{0, 2}, Step{40, 3}, Step{40, 3}, Step{419, 3}, Step{1, 4}, Step{40, 4}})
    {
        latitude += 0.001;
        source->SetLocation(latitude, -122.25, 30.0, 1.5, 270.0);
        mClock.Advance(step.advance);
        EXPECT_EQ(0, handler->DoRetrieveData());
        EXPECT_EQ(step.points, handler->GetPointsTaken()) << mClock.Now();
    }
    EXPECT_TRUE(SameValues({45.5 + 0.005, -122.25, 30.0, 1.5, 270.0}, Point(*handler, 3)));
    EXPECT_TRUE(SameValues({0.0, 1.0, 2.0, 3.0}, Values(*handler, 0)));
}

// A point takes only a position reported since the point before. Without
// one it waits, until the next point is due; then it is held back, and its
// row goes in without values just ahead of the next report's. A receiver
// lost while points are held back leaves no row for them: its step ends the
// run.
TEST_F(GPSHandlers, APointWaitsForANewReportAndALostReceiverLeavesNoRowAfterItsLast)
{
    auto [source, handler] = Make<ZIVACollectHandlerGPSGarmin, TestGarmin>(1.0);
    source->SetLocation(45.5, -122.25, 30.0, 1.5, 270.0);
    ASSERT_EQ(0, PrepareAndStart(*handler));
    ASSERT_EQ(0, handler->DoRetrieveData());
    // Point 1, due at 1 s, waits for a report through 1.5 s and takes the
    // one that comes then.
    for (const std::uint32_t advance : {1000u, 500u})
    {
        mClock.Advance(advance);
        EXPECT_EQ(0, handler->DoRetrieveData());
        EXPECT_EQ(1u, handler->GetPointsTaken()) << mClock.Now();
    }
    source->SetLocation(45.6, -122.25, 30.0, 1.5, 270.0);
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_EQ(2u, handler->GetPointsTaken());
    // Point 2 gets no report before point 3 is due: held back, then written
    // without values ahead of point 3, which the next report answers.
    mClock.Advance(1500);
    EXPECT_EQ(0, handler->DoRetrieveData());
    mClock.Advance(600);
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_EQ(3u, handler->GetPointsTaken());
    EXPECT_EQ(1u, handler->GetUnansweredPointCount());
    EXPECT_EQ(2u, Values(*handler, 1).size()) << "nothing written for it yet";
    source->SetLocation(45.7, -122.25, 30.0, 1.5, 270.0);
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_TRUE(SameValues({45.5, 45.6, kNaN, 45.7}, Values(*handler, 1)));
    EXPECT_TRUE(SameValues({0.0, 1.0, 2.0, 3.0}, Values(*handler, 0)));
    // Silent: point 4 is held back, and the receiver is lost.
    mClock.Advance(2000);
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_EQ(1u, handler->GetUnansweredPointCount());
    source->mLost = true;
    EXPECT_EQ(-1, handler->DoRetrieveData());
    EXPECT_TRUE(source->GetTroubleReported());
    EXPECT_TRUE(SameValues({45.5, 45.6, kNaN, 45.7}, Values(*handler, 1))) << "the rows end at the last report";
    EXPECT_EQ(0u, handler->GetUnansweredPointCount());
}

TEST_F(GPSHandlers, GarminStartsItsReportsWithTheRunAndAroundLiveReadouts)
{
    auto [source, handler] = Make<ZIVACollectHandlerGPSGarmin, TestGarmin>(1.0);
    ASSERT_EQ(0, handler->PrepareForStart());
    EXPECT_EQ(1, source->mStartCollects);
    handler->EndWorker();
    mClock.Advance(1234);
    handler->StartCollection();
    EXPECT_EQ(mClock.Now(), source->Core().mResetAt);
    handler->StopCollection();

    handler->StartLiveReadouts();
    EXPECT_EQ(1, source->mLiveStarts);
    handler->StopLiveReadouts();
    EXPECT_EQ(1, source->mLiveStops);
    EXPECT_TRUE(handler->IsPolledCollection());
}

TEST_F(GPSHandlers, ClosedReceiversAreNotPrepared)
{
    auto [garmin, garminHandler] = Make<ZIVACollectHandlerGPSGarmin, TestGarmin>(1.0);
    garmin->CloseDeviceIO();
    EXPECT_EQ(-1, garminHandler->PrepareForStart());
    EXPECT_EQ(0, garmin->mStartCollects);
    auto [hgps, hgpsHandler] = Make<ZIVACollectHandlerHGPS, TestHGPS>(1.0);
    hgps->CloseDeviceIO();
    EXPECT_EQ(-1, hgpsHandler->PrepareForStart());
    EXPECT_FALSE(hgpsHandler->HasThread());
}

TEST_F(GPSHandlers, HGPSReadingBecomesThePointAndNoReadingEndsTheRun)
{
    FakeHGPS sdk;
    // The fixture's sources are on the port named "test".
    FakeHGPS::Device& device = sdk.Add("test");
    struct Case
    {
        const char* what;
        int fix;
        int result;
        std::vector<double> point;
        double error;
        bool trouble;
    };
    const Case cases[] = {
        {"fix", 1, 0, {45.5, -122.25, 30.0, 10.0, 90.0}, 12.0, false},
        {"no fix", 0, 0, {45.5, -122.25, kNaN, kNaN, kNaN}, kNaN, false},
        // Lost: the run ends at the last reading, without a row.
        {"no reading", 1, -1, {-1.0, -1.0, -1.0, -1.0, -1.0}, kNaN, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::memset(device.record, 0, sizeof device.record);
        FakeHGPS::PutDouble(device.record, GDUDHGPSSource::kLatitudeDegrees, 45.0);
        FakeHGPS::PutDouble(device.record, GDUDHGPSSource::kLatitudeMinutes, 30.0);
        FakeHGPS::PutDouble(device.record, GDUDHGPSSource::kLongitudeDegrees, 122.0);
        FakeHGPS::PutDouble(device.record, GDUDHGPSSource::kLongitudeMinutes, 15.0);
        FakeHGPS::PutInt(device.record, GDUDHGPSSource::kLongitudeHemisphere, 1);
        FakeHGPS::PutDouble(device.record, GDUDHGPSSource::kAltitude, 30.0);
        FakeHGPS::PutDouble(device.record, GDUDHGPSSource::kSpeed, 36.0);
        FakeHGPS::PutDouble(device.record, GDUDHGPSSource::kHeading, 90.0);
        FakeHGPS::PutDouble(device.record, GDUDHGPSSource::kPositionError, 12.0);
        FakeHGPS::PutInt(device.record, GDUDHGPSSource::kFix, c.fix);
        device.positionResult = c.result == 0 ? 0 : 5;
        auto [source, handler] = Make<ZIVACollectHandlerHGPS, TestHGPS>(1.0);
        ASSERT_TRUE(source->IsDeviceOpen());
        ASSERT_EQ(0, PrepareAndStart(*handler));
        EXPECT_EQ(99999.0, source->GetPositionError());
        EXPECT_EQ(c.result, handler->DoRetrieveData());
        EXPECT_TRUE(SameValues(c.point, Point(*handler, 0)));
        EXPECT_TRUE(SameValues({c.error}, {source->GetPositionError()}));
        EXPECT_EQ(c.trouble, source->GetTroubleReported());
        EXPECT_EQ(c.trouble ? 0u : 1u, handler->GetPointsTaken());
    }
}
