// The Tyndrel motion detector's source over the simulated JotIO library:
// opening in normal mode, the live burst with its status polling and its
// failures, the periods a collection gets, its fixed answers, and its remote
// logging (the set-up checks, arming, the description of the settings, the
// check for a logged run, its retrieval into a run record and clearing).
#include "JotSourceFixture.h"
#include "ModalDialogs.h"
#include "TraceCapture.h"

#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GTimeUtils.h"
#include "GWrenBaseDevice.h"
#include "ZIVARemoteDataInfo.h"
#include "ZIVASensor.h"

#include <cmath>
#include <cstdint>
#include <memory>

using namespace jot_test;

namespace
{
// Raw value that the device turns into the distance (m): microseconds plus
// its adjustment of 0.027.
double Metres(std::int32_t raw)
{
    return raw * 0.000001 + 0.027;
}

std::vector<unsigned char> Values(unsigned char signature, const std::vector<std::int32_t>& values)
{
    std::vector<unsigned char> reply{signature};
    for (const std::int32_t value : values)
        for (int i = 0; i < 4; ++i)
            reply.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> (8 * i)));
    return reply;
}

std::vector<unsigned char> Status(unsigned char flags, int count, unsigned char signature = 0)
{
    return {flags, 0, static_cast<unsigned char>(count & 0xFF), static_cast<unsigned char>((count >> 8) & 0xFF),
            signature, 0};
}

class TyndrelSource : public JotSources
{
protected:
    // A detector with its built-in sensor and no handler.
    Detector* DetectorWithSensor(const std::string& base = "md")
    {
        Detector* detector = MakeDetector(base);
        EXPECT_TRUE(C().ConnectSensorToChannel(detector->GetID(), 1, L"USB_MD", 70, false));
        detector->DUDDeleteCollectHandlers();
        mLibrary.ClearLog();
        GMessenger::ClearPendingMessages();
        return detector;
    }
    SimulatedJotIO::Device& Sim(const std::string& base = "md") { return mLibrary.Named(Name(base)); }
    // A time-based record of the period, length and samples.
    void TimeBased(double period, std::uint32_t samples)
    {
        Record().SetCollectMode(0);
        Record().SetDeltaT(period);
        Record().SetNumSamples(samples);
        Record().SetTriggerEnabled(false);
    }
};
} // namespace

// --- Opening ---

TEST_F(TyndrelSource, OpeningPutsTheDetectorInNormalModeAndFailingLeavesNoDevice)
{
    struct Case
    {
        bool fails;
    };
    for (const Case& c : {Case{false}, Case{true}})
    {
        SCOPED_TRACE(c.fails);
        const std::string base = c.fails ? "md-bad" : "md-good";
        Attach(kDetectorProduct, base);
        mLibrary.ClearLog();
        if (c.fails)
            mLibrary.FailCommand(26, -1);
        auto* detector = new Detector(&Server());
        Server().AddSource(detector);
        const GPortRef port = Port(kDetectorProduct, base);
        const int result = detector->InitDevice(&port);
        ASSERT_EQ(1u, Sent(26).size());
        EXPECT_EQ((std::vector<unsigned char>{2, 0}), Sent(26).front());
        if (c.fails)
        {
            EXPECT_NE(0, result);
            EXPECT_EQ(nullptr, detector->GetDeviceIO());
            EXPECT_EQ(0, Count(29));
            EXPECT_EQ(0, TroublePosted(detector->GetID()));
            EXPECT_TRUE(GMessenger::sPendingMessages.empty());
        }
        else
        {
            EXPECT_EQ(0, result);
            ASSERT_NE(nullptr, detector->GetDeviceIO());
            EXPECT_EQ(128, mLibrary.Named(Name(base)).led);
        }
    }
}

// --- Live reading ---

TEST_F(TyndrelSource, ALiveBurstAsksForTheCountAtThePeriodAndAveragesEveryValue)
{
    Detector* detector = DetectorWithSensor();
    Sim().generator = [](int) { return 10000; };
    double value = 0.0;
    EXPECT_TRUE(detector->QueryForLiveData(1, &value));
    EXPECT_NEAR(Metres(10000), value, 1e-9);
    ASSERT_EQ(1u, Sent(24).size());
    EXPECT_EQ((std::vector<unsigned char>{0, 10, 0, 0, 0, 0}), Sent(24).front());
    EXPECT_DOUBLE_EQ(0.02, Sim().period);
    EXPECT_EQ(2, Count(25));
    // The fetch marks when measurements were last read.
    EXPECT_EQ(GTimeUtils::GetMilliseconds(), detector->GetWrenDevice()->GetLatestArrivalTime() + 10);

    // Twelve values in one reply, mean 10000.9: all of them count, and the
    // mean is cut to 10000. The keys are not read again.
    SetSetting("ZUZI_TYNDREL_LIVEREADOUTS_NUM_POINTS", "3");
    mLibrary.ClearLog();
    Sim().replies[48] = Status(0, 12);
    std::vector<std::int32_t> twelve(12, 10000);
    twelve[0] = 10000 + 11;
    Sim().replies[49] = Values(0, twelve);
    EXPECT_TRUE(detector->QueryForLiveData(1, &value));
    EXPECT_NEAR(Metres(10000), value, 1e-9);
    EXPECT_EQ((std::vector<unsigned char>{0, 10, 0, 0, 0, 0}), Sent(24).front());
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 12, 0, 0, 0}), Sent(49).front());
    EXPECT_EQ(1, Count(48));
}

TEST_F(TyndrelSource, ALiveBurstThatDoesNotComeOrComesWrongIsNaN)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> status;
        std::vector<unsigned char> values;
        bool failFetch;
        bool answer;
        int statusAsks;
        int stops;
        const wchar_t* trace;
    };
    const Case cases[] = {
        // Nothing stored: asked again every 10 ms for 100 passes.
        {"nothing", Status(0, 0), {}, false, true, 100, 2, nullptr},
        {"short", Status(0, 10), std::vector<unsigned char>(40, 1), false, false, 1, 1,
         L"Tyndrel WREN_CMD_ID_GET_MEASUREMENTS ERROR: expected 41 got 40 bytes."},
        {"failed", Status(0, 10), {}, true, false, 1, 1, L"WREN_CMD_ID_GET_MEASUREMENTS sent to Tyndrel failed."},
        // A status too short for its count is no count.
        {"short status", {0, 0, 10}, {}, false, true, 100, 2, nullptr},
    };
    Detector* detector = DetectorWithSensor();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mLibrary.ClearLog();
        Sim().replies[48] = c.status;
        Sim().replies.erase(49);
        if (!c.values.empty())
            Sim().replies[49] = c.values;
        if (c.failFetch)
            mLibrary.FailCommand(49, -1);
        TraceCapture trace;
        detector->mPausedMs = 0;
        double value = 0.0;
        EXPECT_EQ(c.answer, detector->QueryForLiveData(1, &value));
        EXPECT_TRUE(std::isnan(value));
        EXPECT_EQ(c.statusAsks, Count(48));
        EXPECT_EQ(c.stops, Count(25));
        EXPECT_EQ(c.statusAsks == 100 ? 0 : 1, Count(49));
        EXPECT_EQ(static_cast<unsigned>(c.statusAsks * 10), detector->mPausedMs.load());
        if (c.trace)
            EXPECT_NE(std::wstring::npos, trace.Text().find(c.trace));
        EXPECT_TRUE(GMessenger::sPendingMessages.empty());
    }
}

// --- Periods and fixed answers ---

TEST_F(TyndrelSource, CollectionPeriods)
{
    Detector* detector = DetectorWithSensor();
    struct Case
    {
        int mode;
        double period;
        const char* events;
        const char* slow;
        double expected;
    };
    const Case cases[] = {
        {GCollectionRecord::kSelectedEvents, 0.05, "abc", nullptr, 0.1},
        {GCollectionRecord::kEventsWithEntry, 0.05, "0.25", nullptr, 0.25},
        {0, 0.05, nullptr, nullptr, 0.05},
        {0, 0.02, nullptr, nullptr, 0.04},
        {0, 0.0456, nullptr, nullptr, 0.046},
        {0, 0.7, nullptr, nullptr, 0.7},
        {0, 0.02, nullptr, "slow", 0.02},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        if (c.events)
            SetSetting("ZUZI_TYNDREL_EVENTS_PERIOD", c.events);
        SetSetting("ZUZI_SLOW_COLLECTION_PERIOD", c.slow ? c.slow : "0.5");
        GCollectionRecord record;
        record.SetCollectMode(c.mode);
        record.SetDeltaT(c.period);
        EXPECT_NEAR(c.expected, detector->GetCollectionPeriod(&record), 1e-12);
    }
}

TEST_F(TyndrelSource, FixedAnswersWithAndWithoutDevice)
{
    auto* offline = MakeOffline<Detector>();
    EXPECT_DOUBLE_EQ(0.04, offline->GetMinimumSamplePeriod(0.0, nullptr, false));
    EXPECT_EQ(180, offline->GetSynchronizationClass());
    EXPECT_EQ(L"USB_MD", offline->GetBuiltInSensorIDName());
    EXPECT_TRUE(offline->SupportsRemoteSetup());
    EXPECT_FALSE(offline->KeepsRemoteDataAfterRetrieval());
    EXPECT_EQ(0, offline->GetRemoteRetrievalKind());
    int autoID = -1;
    EXPECT_TRUE(offline->QueryChannelForID(1, &autoID));
    EXPECT_EQ(70, autoID);

    Detector* detector = DetectorWithSensor();
    EXPECT_DOUBLE_EQ(0.04, detector->GetMinimumSamplePeriod(0.0, nullptr, false));
    unsigned char memory[128] = {};
    EXPECT_EQ(-1, detector->DUDReadSensorDDSMemory(memory, 0, 128, 1000, 0));
    EXPECT_EQ(-1, detector->DUDWriteSensorDDSMemory(memory, 0, 128, 1000, 0));
    EXPECT_TRUE(mLibrary.Calls().empty());

    // The server makes the real source for the type; the free detector is
    // offered with kind 6 until a source holds it.
    Attach(kDetectorProduct, "md-free");
    std::vector<std::wstring> texts;
    std::vector<unsigned> kinds;
    ZIVATyndrelSource::GetUnusedPorts(false, &texts, &kinds);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(GTextUtils::ConvertNarrowToWide(Name("md-free")), texts.front());
    EXPECT_EQ(std::vector<unsigned>{6}, kinds);
    ZIVATyndrelSource::GetUnusedPorts(true, &texts, nullptr);
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_CONNECT_TYNDREL")}, texts);
    std::unique_ptr<GDataSource> made(Server().GSourceServer::NewSource(36, &Server()));
    EXPECT_NE(nullptr, dynamic_cast<ZIVATyndrelSource*>(made.get()));
}
