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
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GTimeUtils.h"
#include "GWrenBaseDevice.h"
#include "ZIVACollectHandlerTyndrel.h"
#include "ZIVARemoteDataInfo.h"
#include "ZIVASensor.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>

using namespace jot_test;

namespace
{
// Raw value that the device turns into the distance (m): microseconds plus
// its adjustment of 0.027.
double Metres(std::int32_t raw)
{
    // For example, raw 10000 gives 0.01 + 0.027 = 0.037 m, and raw -27000 gives 0 m, which the
    // retrieval test uses as the end of the good values.
    return raw * 0.000001 + 0.027;
}

// Builds a measurement reply: one signature byte, then four bytes a value with the lowest first.
// Ten values make 41 bytes, and 10000 (0x2710) is sent as 0x10, 0x27, 0, 0. The cast to unsigned
// before the shift lets negative values such as -27000 be split by their bit pattern.
std::vector<unsigned char> Values(unsigned char signature, const std::vector<std::int32_t>& values)
{
    std::vector<unsigned char> reply{signature};
    for (const std::int32_t value : values)
        for (int i = 0; i < 4; ++i)
            reply.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> (8 * i)));
    return reply;
}

// Builds the six bytes of a status reply: the flags in byte 0, the stored count in bytes 2 and 3
// with the low byte first, and the signature in byte 4. A count of 512 gives 0x00 and 0x02.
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
        // With the handlers gone, the commands logged later come from the test's own calls and not
        // from live reading. The log and the pending messages are cleared for the same reason.
        detector->DUDDeleteCollectHandlers();
        mLibrary.ClearLog();
        GMessenger::ClearPendingMessages();
        return detector;
    }
    SimulatedJotIO::Device& Sim(const std::string& base = "md") { return mLibrary.Named(Name(base)); }
    // A time-based record of the period, length and samples.
    void TimeBased(double period, std::uint32_t samples)
    {
        // Mode 0 is the time-based mode that remote logging accepts. The trigger is off because an
        // enabled one brings up a message box during the set-up check.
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
    // The two cases use different base names, so the failing one cannot meet a device or port left
    // by the good one.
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
        // The first byte, 2, asks for normal mode. The second is 0, which keeps a logged run;
        // clearing sends 1 there.
        EXPECT_EQ((std::vector<unsigned char>{2, 0}), Sent(26).front());
        if (c.fails)
        {
            EXPECT_NE(0, result);
            EXPECT_EQ(nullptr, detector->GetDeviceIO());
            // Command 29 sets the LED. It is not sent once the mode command has failed, unlike in
            // ClearRemoteData, which goes on to the LED.
            EXPECT_EQ(0, Count(29));
            // The result alone tells the caller of the failure: no trouble report and no other
            // message is left pending.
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

TEST_F(TyndrelSource, TheDocumentKeepsItsElementAndReadsItBackOffline)
{
    Detector* detector = DetectorWithSensor("md-doc");
    const int id = detector->GetID();
    std::wostringstream saved;
    // Numbers in a document are written in the file's own locale, so the text does not depend on
    // the locale of the machine.
    saved.imbue(GFileNumberFacet::GetFileLocale());
    // The depth is static and shared by all writers. It is set to zero so that a value left by
    // earlier writing cannot affect this text, whose start tag must stand at position 0.
    GFileIO::sNestingDepth = 0;
    detector->WriteToXDUDStream(saved);
    const std::wstring text = saved.str();
    EXPECT_EQ(0u, text.find(GFileIO::FormatStartTag(GFileIO::kTagDUDTyndrelSource)));
    EXPECT_NE(std::wstring::npos, text.find(GFileIO::FormatEndTag(GFileIO::kTagDUDTyndrelSource)));

    // The first source goes before the reading, so the single ID found for type 36 further down
    // must belong to the source that was read.
    C().DestroyDUDSource(id, true);
    GMessenger::ClearPendingMessages();
    std::wistringstream stream(GFileIO::FormatStartTag(GFileIO::kTagDataSourceServer) + text +
                               GFileIO::FormatEndTag(GFileIO::kTagDataSourceServer));
    GFileIO reader(stream, 0, L"test");
    // The source's element is wrapped in a server element because the server does the reading.
    // That outer tag is taken here, before the server is given the reader.
    ASSERT_EQ(GFileIO::kTagDataSourceServer, reader.GetNextTag());
    GStdObject::BeginIDRemapping();
    Server().ReadFromFile(reader);
    GStdObject::EndIDRemapping();
    EXPECT_FALSE(reader.HasReadError());
    const std::vector<int> ids = Server().GetDUDSourceIDs(36);
    ASSERT_EQ(1u, ids.size());
    ZIVASource* read = C().GetSourceByID(ids[0], false);
    ASSERT_NE(nullptr, dynamic_cast<ZIVATyndrelSource*>(read));
    // The name of the port survives the round trip, but the source comes back without a port or a
    // device.
    EXPECT_EQ(GPortRef::kNoPort, read->GetPortRef().GetPortType());
    EXPECT_EQ(GTextUtils::ConvertNarrowToWide(Name("md-doc")), read->GetPortRef().GetDisplayName());
    EXPECT_EQ(nullptr, read->GetDeviceIO());
}

// --- Live reading ---

TEST_F(TyndrelSource, ALiveBurstAsksForTheCountAtThePeriodAndAveragesEveryValue)
{
    Detector* detector = DetectorWithSensor();
    // Every measurement is the same, so the mean is known whichever values the burst takes.
    Sim().generator = [](int) { return 10000; };
    double value = 0.0;
    EXPECT_TRUE(detector->QueryForLiveData(1, &value));
    EXPECT_NEAR(Metres(10000), value, 1e-9);
    ASSERT_EQ(1u, Sent(24).size());
    // The first byte is 0 for a live burst, where arming a remote run sends 1. The count follows
    // with its low byte first: ten values.
    EXPECT_EQ((std::vector<unsigned char>{0, 10, 0, 0, 0, 0}), Sent(24).front());
    EXPECT_DOUBLE_EQ(0.02, Sim().period);
    // Command 25 stops the measuring. A complete burst sends it twice; a burst whose fetch fails
    // sends it once, as the next test shows.
    EXPECT_EQ(2, Count(25));
    // The fetch marks when measurements were last read.
    EXPECT_EQ(GTimeUtils::GetMilliseconds(), detector->GetWrenDevice()->GetLatestArrivalTime() + 10);

    // Twelve values in one reply, mean 10000.9: all of them count, and the
    // mean is cut to 10000. The keys are not read again.
    SetSetting("ZUZI_TYNDREL_LIVEREADOUTS_NUM_POINTS", "3");
    mLibrary.ClearLog();
    Sim().replies[48] = Status(0, 12);
    std::vector<std::int32_t> twelve(12, 10000);
    // The sum is 120011, which divided by 12 gives about 10000.92. Rounding would give 10001, so
    // the expected 10000 proves that the mean is cut.
    twelve[0] = 10000 + 11;
    Sim().replies[49] = Values(0, twelve);
    EXPECT_TRUE(detector->QueryForLiveData(1, &value));
    EXPECT_NEAR(Metres(10000), value, 1e-9);
    // Still ten, although the setting now says 3: the number of points was taken at the first
    // burst.
    EXPECT_EQ((std::vector<unsigned char>{0, 10, 0, 0, 0, 0}), Sent(24).front());
    // The fetch asks for the twelve values the status announced, not for the ten the burst
    // requested.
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
    // A missing count is no error: the query answers true with NaN after 100 status requests. A
    // fetch that fails or comes back short answers false. In the short case ten values need 1 + 10
    // * 4 = 41 bytes and 40 arrive.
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
        // A reply set by the case before would otherwise still answer the fetch.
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
        // Without a count there is nothing to fetch, so command 49 is not sent in the cases that
        // wait to the end.
        EXPECT_EQ(c.statusAsks == 100 ? 0 : 1, Count(49));
        // Each status request goes with one pause of 10 ms: 100 requests make 1000 ms, a single
        // one 10 ms. The counter is set to zero in each case for this sum.
        EXPECT_EQ(static_cast<unsigned>(c.statusAsks * 10), detector->mPausedMs.load());
        if (c.trace)
        {
            EXPECT_NE(std::wstring::npos, trace.Text().find(c.trace));
        }
        // A bad burst shows in the answer and the value alone; no message is posted about it.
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
    // In the event modes the setting gives the period, and 0.1 s is used when it is not a number.
    // Time-based periods are raised to at least 0.04 s and brought to whole milliseconds, so
    // 0.0456 becomes 0.046. With a slow period that is not a number, 0.02 comes back unchanged.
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
        // The setting is left alone when a case names none, so 0.25 remains in force for the
        // time-based cases, which must not use it.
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
    // The same ID that DetectorWithSensor connects, answered here without a device.
    EXPECT_EQ(70, autoID);

    Detector* detector = DetectorWithSensor();
    EXPECT_DOUBLE_EQ(0.04, detector->GetMinimumSamplePeriod(0.0, nullptr, false));
    unsigned char memory[128] = {};
    // The detector has no sensor memory to read or write through this path: both calls answer -1,
    // and the empty log shows that the library was not called.
    EXPECT_EQ(-1, detector->DUDReadSensorDDSMemory(memory, 0, 128, 1000, 0));
    EXPECT_EQ(-1, detector->DUDWriteSensorDDSMemory(memory, 0, 128, 1000, 0));
    EXPECT_TRUE(mLibrary.Calls().empty());

    // The server makes the real source for the type; the free detector is
    // offered with kind 6 until a source holds it.
    Attach(kDetectorProduct, "md-free");
    std::vector<std::wstring> texts;
    std::vector<unsigned> kinds;
    // The detector made above is held by a source and must not be listed, so the free one is the
    // single entry.
    ZIVATyndrelSource::GetUnusedPorts(false, &texts, &kinds);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(GTextUtils::ConvertNarrowToWide(Name("md-free")), texts.front());
    EXPECT_EQ(std::vector<unsigned>{6}, kinds);
    // With true the list holds the connect text instead of port names. The second list may be null
    // when the kinds are not wanted.
    ZIVATyndrelSource::GetUnusedPorts(true, &texts, nullptr);
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_CONNECT_TYNDREL")}, texts);
    // The device menu offers it on the detector's connection row.
    int rows = 0;
    // More than one lister may be registered, so the rows for type 36 are counted: the detector
    // must have exactly one.
    for (const auto& [type, lister] : C().PortListers())
        if (type == 36)
        {
            ++rows;
            ZIVABrain::SPortOffers offers;
            lister(offers);
            EXPECT_EQ(std::vector<std::wstring>{GTextUtils::ConvertNarrowToWide(Name("md-free"))}, offers.names);
            EXPECT_EQ(std::vector<unsigned>{6}, offers.familyIndices);
        }
    EXPECT_EQ(1, rows);
    // The qualified name calls the base class version directly, so an override in the server under
    // test cannot supply its own detector. The unique_ptr deletes the source, which is not added
    // to the server.
    std::unique_ptr<GDataSource> made(Server().GSourceServer::NewSource(36, &Server()));
    EXPECT_NE(nullptr, dynamic_cast<ZIVATyndrelSource*>(made.get()));
}

// --- Remote logging ---

namespace
{
// A handler whose live-readout and collecting flags the test sets.
class FlaggedHandler : public ZIVACollectHandlerTyndrel
{
public:
    using ZIVACollectHandlerTyndrel::ZIVACollectHandlerTyndrel;
    // Sets the flags directly, so a test can have a detector that seems busy without starting a
    // reading or a collection.
    void Flag(bool live, bool collecting)
    {
        mLiveReading.store(live);
        mCollecting.store(collecting);
    }
};

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Owns the runs that a retrieval appends as plain pointers. They are deleted when the list goes
// out of scope, also when a failed ASSERT leaves the test early.
struct Runs
{
    ~Runs()
    {
        for (ZIVARemoteDataInfo* run : list)
            delete run;
    }
    std::vector<ZIVARemoteDataInfo*> list;
};
} // namespace

TEST_F(TyndrelSource, RemoteSetupChecksTheSettingsAndTheBatteries)
{
    Detector* detector = DetectorWithSensor();
    std::wstring tooMany = Key(L"ZUZI_TOO_MANY_REMOTE_POINTS_TYNDREL");
    tooMany = GTextUtils::ReplaceAll(tooMany, Key(L"ZUZI_TOO_MANY_REMOTE_POINTS_TOTAL"), L"513");
    tooMany = GTextUtils::ReplaceAll(tooMany, Key(L"ZUZI_TOO_MANY_REMOTE_POINTS_MAX"), L"512");
    // Shows that the template really held both placeholders. If it held none, the replacements
    // would do nothing and the comparison below would still match.
    ASSERT_NE(std::wstring::npos, tooMany.find(L"513"));
    ASSERT_NE(std::wstring::npos, tooMany.find(L"512"));
    struct Case
    {
        const char* what;
        int mode;
        double period;
        std::uint32_t samples;
        int status;  // -1: the status command fails, -2: it answers nothing
        bool trigger;
        bool answer;
        std::wstring box;
    };
    // The limits are tested at their edges: 0.019 s is too fast and 0.02 s is accepted, 513
    // samples are too many and 512 fit. Status bits 0x04 and 0x08 each stand in the way as a
    // battery problem, while 0x01 does not. A status that cannot be read refuses without a
    // message, and a trigger brings a message but still answers true.
    const Case cases[] = {
        {"events", 1, 0.05, 100, 0, false, false, Key(L"ZUZI_COLLECT_NOT_TIME_BASED")},
        {"too fast", 0, 0.019, 100, 0, false, false, Key(L"ZUZI_TYNDREL_REMOTE_TOO_FAST")},
        {"too many", 0, 0.02, 513, 0, false, false, tooMany},
        {"fits", 0, 0.02, 512, 0, false, true, L""},
        {"batteries 4", 0, 0.05, 100, 0x04, false, false,
         Key(L"ZUZI_PUT_BATTERIES_IN_TYNDREL_BEFORE_REMOTE_DATA_COLLECTION")},
        {"batteries 8", 0, 0.05, 100, 0x08, false, false,
         Key(L"ZUZI_PUT_BATTERIES_IN_TYNDREL_BEFORE_REMOTE_DATA_COLLECTION")},
        {"status 1", 0, 0.05, 100, 0x01, false, true, L""},
        {"status fails", 0, 0.05, 100, -1, false, false, L""},
        {"status empty", 0, 0.05, 100, -2, false, false, L""},
        {"trigger", 0, 0.05, 100, 0, true, true, Key(L"ZUZI_CANT_DO_REMOTE_TRIGGER")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TimeBased(c.period, c.samples);
        Record().SetCollectMode(c.mode);
        Record().SetTriggerEnabled(c.trigger);
        // Removes the empty reply of an earlier case, so that the simulated detector answers with
        // its own flags again.
        Sim().replies.erase(16);
        // The markers -1 and -2 are not flags and become 0 here; the failure or the empty reply is
        // set up below.
        Sim().firmware[0] = static_cast<unsigned char>(std::max(0, c.status));
        if (c.status == -1)
            mLibrary.FailCommand(16, -1);
        if (c.status == -2)
            Sim().replies[16] = {};
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(c.answer, detector->IsRemoteSetupOK());
        // The whole list is compared, so a second message box would fail the test as well as a
        // missing one.
        EXPECT_EQ(c.box.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.box}, boxes.Texts());
    }
}

TEST_F(TyndrelSource, RemoteSetupArmsARunOfTheSamplesAtThePeriod)
{
    Detector* detector = DetectorWithSensor();
    // 512 samples is the most the set-up check allows, and it needs both low bytes of the count:
    // 512 is 0x0200, sent as 0x00, 0x02.
    TimeBased(0.05, 512);
    EXPECT_TRUE(detector->DoRemoteSetup());
    // The mode has to be set before the run is started. The period is set between the two by a
    // library function, so it does not show among the commands.
    EXPECT_EQ((std::vector<int>{26, 24}), mLibrary.Commands());
    EXPECT_EQ((std::vector<unsigned char>{1, 0}), Sent(26).front());
    EXPECT_EQ((std::vector<unsigned char>{1, 0x00, 0x02, 0, 0, 0}), Sent(24).front());
    EXPECT_DOUBLE_EQ(0.05, Sim().period);
    EXPECT_EQ(1, Sim().mode);
    EXPECT_EQ(512, Sim().armed);

    // A failing step ends the sequence.
    struct Failing
    {
        const char* function;
        int command;
        std::vector<int> sent;
    };
    // A command number of 0 marks the case in which a library function fails instead. There 26 has
    // been sent and 24 has not, which proves that the period is set between them.
    for (const Failing& f : {Failing{"", 26, {26}}, Failing{"JotSetMeasurementPeriod", 0, {26}},
                             Failing{"", 24, {26, 24}}})
    {
        SCOPED_TRACE(f.command);
        mLibrary.ClearLog();
        if (f.command)
            mLibrary.FailCommand(f.command, -1);
        else
            mLibrary.Fail(f.function, -1);
        EXPECT_FALSE(detector->DoRemoteSetup());
        EXPECT_EQ(f.sent, mLibrary.Commands());
    }

    // Not while live readouts or a collection run.
    auto* handler = new FlaggedHandler(detector);
    detector->DUDAddCollectHandler(handler);
    for (const bool live : {true, false})
    {
        mLibrary.ClearLog();
        // Exactly one of the two flags is set in each pass, so each of them must be enough to
        // refuse.
        handler->Flag(live, !live);
        EXPECT_FALSE(detector->DoRemoteSetup());
        // The refusal comes before the first command, so a running measurement is not disturbed by
        // a change of mode.
        EXPECT_TRUE(mLibrary.Commands().empty());
    }
    // Leaves the handler idle, so that the teardown does not meet one that seems to be reading.
    handler->Flag(false, false);
}

TEST_F(TyndrelSource, TheDialogAnswersAndTheTextsDescribeTheSettings)
{
    Detector* detector = DetectorWithSensor();
    for (const bool ok : {true, false})
    {
        // Replaces the real dialog, so nothing is shown. The double checks that the detector
        // passes itself and that its answer is handed on unchanged.
        ScopedDialogDouble dialog(&GDialogs::DoTyndrelRemoteSetupDlg,
                                  [detector, ok](ZIVATyndrelSource* source)
                                  {
                                      EXPECT_EQ(detector, source);
                                      return ok;
                                  });
        EXPECT_EQ(ok, detector->RunRemoteSetupDialog());
        EXPECT_EQ(1, dialog.Calls());
    }
    std::wstring text;
    // The text is both returned and written through the pointer, which may be null.
    EXPECT_EQ(Key(L"ZUZI_TYNDREL_REMOTE_SETUP_INSTRUCTIONS1"), detector->GetRemoteSetupInstructions(&text));
    EXPECT_EQ(text, detector->GetRemoteSetupInstructions(nullptr));

    // Builds the expected description from the same templates the program uses: a rate line, a
    // length line and a points line, each ended by a line break. Only the inserted values and the
    // order of the lines are fixed by the test.
    const auto lines = [](const std::wstring& rate, const std::wstring& unit, const std::wstring& length,
                          const std::wstring& units, const std::wstring& points)
    {
        std::wstring rateLine = GTextUtils::ReplaceAll(Key(L"ZUZI_REMOTE_RATE"), Key(L"ZUZI_REMOTE_RATE_SUB1"), rate);
        rateLine = GTextUtils::ReplaceAll(rateLine, Key(L"ZUZI_REMOTE_RATE_SUB2"), unit);
        std::wstring lengthLine =
            GTextUtils::ReplaceAll(Key(L"ZUZI_REMOTE_DURATION"), Key(L"ZUZI_REMOTE_DURATION_SUB1"), length);
        lengthLine = GTextUtils::ReplaceAll(lengthLine, Key(L"ZUZI_REMOTE_DURATION_SUB2"), units);
        return rateLine + L"\n" + lengthLine + L"\n" +
               GTextUtils::ReplaceAll(Key(L"ZUZI_REMOTE_TOTALDATAPOINTS"), Key(L"ZUZI_REMOTE_TOTALDATAPOINTS_SUB"),
                                      points) +
               L"\n";
    };
    struct Case
    {
        int mode;
        int unit;
        double period;
        std::wstring expected;
    };
    // A period of 0.05 s gives 1 / 0.05 = 20 samples a second or 1200 a minute, and a length of 10
    // s is 0.1666 minutes. A period of zero must give the not-a-number text instead of a division
    // result. Event modes get one fixed text, as they have no rate.
    const Case cases[] = {
        {0, 1, 0.05, lines(L"20", L"second", L"10", L"seconds", L"201")},
        // The general number form: up to 12 significant digits.
        {0, 2, 0.05, lines(L"1200", L"minute", L"0.166666666667", L"minutes", L"201")},
        {0, 1, 0.0, lines(Key(L"ZUZI_NOT_A_NUMBER"), L"second", L"10", L"seconds", L"201")},
        {GCollectionRecord::kEventsWithEntry, 1, 0.05, Key(L"ZUZI_NO_REMOTE_DESCRIPTION")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        Record().SetCollectMode(c.mode);
        Record().SetTimeUnit(c.unit);
        // The length is held in seconds whichever unit is chosen; the unit changes only how it is
        // written.
        Record().SetDuration(10.0);
        Record().SetDeltaT(c.period);
        Record().SetNumSamples(201);
        EXPECT_EQ(c.expected, detector->GetDescriptionForRemoteSettings(&text));
        EXPECT_EQ(c.expected, text);
    }
    // The texts' placeholders stand in their templates.
    EXPECT_NE(std::wstring::npos, Key(L"ZUZI_REMOTE_RATE").find(Key(L"ZUZI_REMOTE_RATE_SUB1")));
    // If a placeholder were absent from its template, the value would be lost from the expected
    // and the real text alike, and the comparisons above would not notice.
    EXPECT_NE(std::wstring::npos, Key(L"ZUZI_REMOTE_RATE").find(Key(L"ZUZI_REMOTE_RATE_SUB2")));
    EXPECT_NE(std::wstring::npos, Key(L"ZUZI_REMOTE_DURATION").find(Key(L"ZUZI_REMOTE_DURATION_SUB1")));
    EXPECT_NE(std::wstring::npos, Key(L"ZUZI_REMOTE_DURATION").find(Key(L"ZUZI_REMOTE_DURATION_SUB2")));
}

TEST_F(TyndrelSource, ALoggedRunIsOfferedButNotTheProgramsOwnLiveBurst)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> status;
        double period;
        bool fails;
        bool available;
        bool checked;
    };
    // A run is taken for the program's own burst only when both marks fit: ten values at 0.02 s.
    // Ten at 0.05 s or eleven at 0.02 s are offered. The flag 0x10 withholds a run, and a status
    // that fails or is too short leaves the check undone, so it can be told from an empty memory.
    const Case cases[] = {
        {"empty", Status(0, 0), 0.05, false, false, true},
        {"not offered", Status(0x10, 5), 0.05, false, false, true},
        {"live burst", Status(0, 10), 0.02, false, false, true},
        {"logged", Status(0, 10), 0.05, false, true, true},
        {"other count", Status(0, 11), 0.02, false, true, true},
        {"status fails", Status(0, 10), 0.05, true, false, false},
        {"status short", {0, 0, 10, 0}, 0.05, false, false, false},
    };
    int made = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case has a detector of its own, because the two flags checked below stay with the
        // source. The counter is raised here, so the next line takes one off to reach the same
        // device.
        Detector* detector = DetectorWithSensor("md" + std::to_string(made++));
        SimulatedJotIO::Device& sim = mLibrary.Named(Name("md" + std::to_string(made - 1)));
        sim.replies[48] = c.status;
        sim.period = c.period;
        if (c.fails)
            mLibrary.FailCommand(48, -1);
        detector->CheckRemoteDataAvailable();
        EXPECT_EQ(c.available, detector->RemoteAvailableFlag());
        EXPECT_EQ(c.checked, detector->IsRemoteDataChecked());
    }
}

TEST_F(TyndrelSource, RetrievalMakesARunOfTimeDistanceAndCalculatedColumns)
{
    Detector* detector = DetectorWithSensor();
    Sim().period = 0.05;
    // The seventh value converts to 0 m: it and what follows are dropped.
    const std::vector<std::int32_t> raw = {1000000, 1100000, 1200000, 1300000, 1400000, 1500000, -27000, 1600000};
    // The simulated memory gets the first seven values, the last of them the one at 0 m, to match
    // the count of 7 in the status.
    Sim().logged.assign(raw.begin(), raw.begin() + 7);
    Sim().signature = 5;
    Sim().replies[48] = Status(0, 7, 5);
    Runs runs;
    std::wstring message = L"untouched";
    {
        TraceCapture trace;
        detector->DoRetrieveRemoteData(runs.list, message);
        // The status and the values carry the same signature, 5, so no mismatch may be traced.
        EXPECT_EQ(std::wstring::npos, trace.Text().find(L"signature mismatch"));
    }
    EXPECT_EQ(L"untouched", message);
    ASSERT_EQ(1u, runs.list.size());
    const ZIVARemoteDataInfo& run = *runs.list.front();
    // All seven stored values are asked for; the bad one is dropped after the fetch, which is why
    // six rows remain.
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 7, 0, 0, 0}), Sent(49).front());
    ASSERT_EQ(2u, run.values.size());
    EXPECT_EQ(6u, run.values[0].size());
    ASSERT_EQ(6u, run.values[1].size());
    for (std::size_t i = 0; i < 6; ++i)
    {
        // Times are not stored in the detector. They are worked out from its period and start at
        // 0, so the sixth row is at 5 * 0.05 = 0.25 s.
        EXPECT_NEAR(0.05 * static_cast<double>(i), run.values[0][i], 1e-12);
        EXPECT_NEAR(Metres(raw[i]), run.values[1][i], 1e-12);
    }
    EXPECT_EQ(detector->GetSourceDescription(false), run.description);
    EXPECT_EQ(0u, run.startTime);
    // Four columns are described but two carry values: velocity and acceleration are calculated
    // columns and bring an equation instead.
    ASSERT_EQ(4u, run.columns.size());
    const ZIVARemoteColumnInfo& time = run.columns[0];
    EXPECT_EQ(Key(L"ZUZI_TIME_COLUMN_NAME"), time.name);
    EXPECT_EQ(Key(L"ZUZI_TIME_COLUMN_SHORTNAME"), time.shortName);
    EXPECT_EQ(Key(L"ZUZI_TIME_COLUMN_UNITS"), time.units);
    EXPECT_TRUE(time.timeColumn && time.graphXColumn);
    EXPECT_FALSE(time.graphThisColumn || time.calculatedColumn);
    const ZIVARemoteColumnInfo& distance = run.columns[1];
    EXPECT_EQ(L"Position", distance.name);
    EXPECT_EQ(L"x", distance.shortName);
    EXPECT_EQ(Key(L"ZUZI_SENSORMAP_UNITS_METERS"), distance.units);
    EXPECT_TRUE(distance.graphThisColumn);
    EXPECT_FALSE(distance.timeColumn || distance.calculatedColumn);
    const std::wstring quote = Key(L"ZUZI_QUOTE");
    const ZIVARemoteColumnInfo& velocity = run.columns[2];
    EXPECT_EQ(L"Velocity", velocity.name);
    EXPECT_EQ(L"v", velocity.shortName);
    EXPECT_EQ(L"m/" + Key(L"ZUZI_SECONDS_ABBREVIATION"), velocity.units);
    // The equation refers to other columns by their quoted names, so it has to use the same names
    // as the columns above.
    EXPECT_EQ(L"derivative(" + quote + time.name + quote + L"," + quote + L"Position" + quote + L")",
              velocity.equation);
    EXPECT_TRUE(velocity.graphThisColumn && velocity.calculatedColumn);
    const ZIVARemoteColumnInfo& acceleration = run.columns[3];
    EXPECT_EQ(L"m/" + Key(L"ZUZI_SECONDS_ABBREVIATION") + L"^2", acceleration.units);
    // No placeholder may be left in the equation, which is built on the velocity column and not on
    // the distance.
    EXPECT_EQ(std::wstring::npos, acceleration.equation.find(L"%"));
    EXPECT_NE(std::wstring::npos, acceleration.equation.find(quote + L"Velocity" + quote));

    // An empty memory still gives the column descriptions, without data.
    Sim().replies[48] = Status(0, 0);
    mLibrary.ClearLog();
    detector->DoRetrieveRemoteData(runs.list, message);
    // The new run is added behind the first one; the list is not cleared by a retrieval.
    ASSERT_EQ(2u, runs.list.size());
    EXPECT_TRUE(runs.list.back()->values.empty());
    EXPECT_EQ(4u, runs.list.back()->columns.size());
    // A count of zero ends the retrieval before the fetch.
    EXPECT_EQ(0, Count(49));
}

// A period the detector reports that no run can have (below or at zero, or
// not a number) is a damaged record: the distances come without times
// rather than with invented ones, and the user is told.
TEST_F(TyndrelSource, APeriodNoRunCanHaveGivesTheDistancesWithoutTimesAndSaysSo)
{
    Detector* detector = DetectorWithSensor();
    // HUGE_VAL stands for infinity, which is above zero and so needs a check of its own, as does
    // NaN, for which every ordered comparison is false.
    for (const double period : {0.0, -0.05, std::nan(""), HUGE_VAL})
    {
        SCOPED_TRACE(period);
        Sim().period = period;
        Sim().logged = {1000000, 1100000, 1200000};
        Sim().signature = 5;
        Sim().replies[48] = Status(0, 3, 5);
        Runs runs;
        std::wstring message;
        detector->DoRetrieveRemoteData(runs.list, message);
        // The message names the source, so the user can tell which detector sent the damaged
        // record.
        EXPECT_EQ(GTextUtils::ReplaceAll(Key(L"ZUZI_REMOTE_BAD_INTERVAL"), Key(L"ZUZI_REMOTE_SOURCE"),
                                         detector->GetSourceDescription(false)),
                  message);
        ASSERT_EQ(1u, runs.list.size());
        // The time column keeps its place, though it is empty, so the distances are still found at
        // index 1.
        ASSERT_EQ(2u, runs.list.front()->values.size());
        EXPECT_TRUE(runs.list.front()->values[0].empty()) << "no times";
        EXPECT_EQ(3u, runs.list.front()->values[1].size());
    }
}

TEST_F(TyndrelSource, AFailedRetrievalLeavesTheRunsAsTheyWere)
{
    Detector* detector = DetectorWithSensor();
    Sim().period = 0.05;
    struct Case
    {
        const char* what;
        std::vector<unsigned char> values;
        bool failFetch;
        bool failStatus;
        const wchar_t* trace;
        bool message;
    };
    // Two values need 1 + 2 * 4 = 9 bytes, so a reply of 8 is refused as a whole. A failed or
    // short fetch gives the user a message; a failed status leaves the message empty.
    const Case cases[] = {
        {"fetch fails", {}, true, false, L"WREN_CMD_ID_GET_MEASUREMENTS sent to Tyndrel failed.", true},
        {"short", std::vector<unsigned char>(8, 1), false, false,
         L"Tyndrel WREN_CMD_ID_GET_MEASUREMENTS ERROR: expected 9 got 8 bytes.", true},
        {"status fails", {}, false, true, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Sim().replies[48] = Status(0, 2);
        Sim().replies.erase(49);
        if (!c.values.empty())
            Sim().replies[49] = c.values;
        if (c.failFetch)
            mLibrary.FailCommand(49, -1);
        if (c.failStatus)
            mLibrary.FailCommand(48, -1);
        Runs runs;
        // A run that is already in the list shows that a failure neither removes earlier runs nor
        // adds an empty one.
        runs.list.push_back(new ZIVARemoteDataInfo);
        ZIVARemoteDataInfo* before = runs.list.front();
        std::wstring message;
        TraceCapture trace;
        detector->DoRetrieveRemoteData(runs.list, message);
        EXPECT_EQ(std::vector<ZIVARemoteDataInfo*>{before}, runs.list);
        EXPECT_EQ(c.message ? Key(L"ZUZI_NO_ACTIVE_DATA") : std::wstring(), message);
        if (c.trace)
        {
            EXPECT_NE(std::wstring::npos, trace.Text().find(c.trace));
        }
    }

    // A signature that differs from the status's is traced; the run is kept.
    Sim().replies[48] = Status(0, 2, 7);
    // The values carry signature 8 where the status said 7. This is reported in the trace but does
    // not cost the user the data.
    Sim().replies[49] = Values(8, {1000000, 2000000});
    Runs runs;
    std::wstring message;
    TraceCapture trace;
    detector->DoRetrieveRemoteData(runs.list, message);
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Tyndrel data signature mismatch: user playing with trigger button?"));
    ASSERT_EQ(1u, runs.list.size());
    EXPECT_EQ(2u, runs.list.front()->values.at(1).size());
}

TEST_F(TyndrelSource, WithoutTheDetectorInTheCatalogueTheRunStaysOnIt)
{
    Detector* detector = DetectorWithSensor();
    TestFolder other;
    // This catalogue lists the sensor with a calibration in feet alone. It is loaded after the
    // detector has been connected under the usual one, so that only the retrieval meets it.
    TestFolder::WriteBytes(other.Path() / "sensormap.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n"
                           "<Sensor ID_Name=\"USB_MD\" BaseID=\"70\" NumAutoIDs=\"1\" Type=\"MD\" CHType=\"digital-in\""
                           " LongName=\"Motion\" ColumnName=\"Position\" ShortColumnName=\"x\" Units=\"ft\">"
                           "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"mdft\">"
                           "<Calibration IDName=\"mdft\" Units=\"ft\" PrettyUnits=\"ft\"><Equation Type=\"1\" K0=\"0\""
                           " K1=\"3.28\"/></Calibration></CalibrationList></Sensor>\n</SensorMap>\n");
    ASSERT_TRUE(ZIVASensorMap::LoadMapFromFolder(other.Wide("")));
    Sim().logged = {1000000, 2000000};
    Sim().replies[48] = Status(0, 2);
    Runs runs;
    std::wstring message;
    TraceCapture trace;
    detector->DoRetrieveRemoteData(runs.list, message);
    EXPECT_TRUE(runs.list.empty());
    // The retrieval gives no run rather than one without proper columns. The user gets the general
    // message, and the trace names the sensor.
    EXPECT_EQ(Key(L"ZUZI_NO_ACTIVE_DATA"), message);
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"USB_MD"));
}

TEST_F(TyndrelSource, ClearingEmptiesTheMemoryThenSetsTheLED)
{
    Detector* detector = DetectorWithSensor();
    Sim().logged = {1, 2, 3};
    Sim().mode = 1;
    // The failure hits the first clearing only. The LED command is still sent after it, but the
    // three logged values must remain.
    mLibrary.FailCommand(26, -1);
    detector->ClearRemoteData();
    EXPECT_EQ((std::vector<int>{26, 29}), mLibrary.Commands());
    // Normal mode again, but with 1 in the second byte, which empties the memory; opening sends 0
    // there.
    EXPECT_EQ((std::vector<unsigned char>{2, 1}), Sent(26).front());
    EXPECT_EQ(3u, Sim().logged.size());
    mLibrary.ClearLog();
    // The failure has been used up, so the same call now empties the memory and returns the
    // detector from mode 1 to mode 2.
    detector->ClearRemoteData();
    EXPECT_TRUE(Sim().logged.empty());
    EXPECT_EQ(2, Sim().mode);
    EXPECT_EQ(128, Sim().led);
}

TEST_F(TyndrelSource, AWholeRemoteRunOverTheDetector)
{
    Detector* detector = DetectorWithSensor();
    TimeBased(0.05, 20);
    ASSERT_TRUE(detector->IsRemoteSetupOK());
    ASSERT_TRUE(detector->DoRemoteSetup());
    EXPECT_EQ(1, Sim().mode);
    EXPECT_EQ(20, Sim().armed);
    std::vector<std::int32_t> logged;
    for (int i = 0; i < 20; ++i)
        logged.push_back(500000 + 10000 * i);
    // Fills the memory as if the armed run had been recorded, with signature 9. Twenty values
    // match the number that was armed.
    ASSERT_TRUE(mLibrary.LogArmedRun(Name("md"), logged, 9));

    // Plugged in again: opened in normal mode, the run kept.
    const GPortRef port = detector->GetPortRef();
    // Opening must not send the clearing form of the mode command, or the run would be lost before
    // it could be retrieved. The checks that follow depend on this.
    ASSERT_EQ(0, detector->InitDevice(&port));
    EXPECT_EQ(2, Sim().mode);
    detector->CheckRemoteDataAvailable();
    EXPECT_TRUE(detector->RemoteAvailableFlag());

    // A retrieval that fails leaves the run on the detector.
    mLibrary.FailCommand(49, -1);
    Runs runs;
    std::wstring message;
    detector->DoRetrieveRemoteData(runs.list, message);
    EXPECT_TRUE(runs.list.empty());
    EXPECT_EQ(20u, Sim().logged.size());

    message.clear();
    // The failure above was used up, so the same run can be fetched at a second try. The message
    // is emptied first because the failed try may have filled it.
    detector->DoRetrieveRemoteData(runs.list, message);
    ASSERT_EQ(1u, runs.list.size());
    EXPECT_TRUE(message.empty());
    ASSERT_EQ(2u, runs.list.front()->values.size());
    EXPECT_EQ(20u, runs.list.front()->values[1].size());
    // Twenty samples at 0.05 s start at 0, so the last one is at 19 * 0.05 = 0.95 s.
    EXPECT_NEAR(0.95, runs.list.front()->values[0].back(), 1e-12);
    EXPECT_NEAR(Metres(logged.back()), runs.list.front()->values[1].back(), 1e-12);

    detector->ClearRemoteData();
    // The flag has to be worked out anew after clearing: a memory with no values is no longer
    // offered.
    detector->CheckRemoteDataAvailable();
    EXPECT_FALSE(detector->RemoteAvailableFlag());
}

TEST_F(TyndrelSource, WithoutADeviceTheRemoteOperationsFindNothing)
{
    Attach(kDetectorProduct, "md-dead");
    mLibrary.FailCommand(26, -1);
    auto* detector = new Detector(&Server());
    Server().AddSource(detector);
    const GPortRef port = Port(kDetectorProduct, "md-dead");
    // The failed mode command leaves the source in the server but without a device, which is the
    // state the calls below must cope with.
    ASSERT_NE(0, detector->InitDevice(&port));
    ASSERT_EQ(nullptr, detector->GetDeviceIO());
    // Drops the calls of the failed opening, so that the empty log at the end speaks for the
    // remote operations alone.
    mLibrary.ClearLog();
    TimeBased(0.05, 100);
    ScopedMessageBoxLog boxes;
    EXPECT_FALSE(detector->IsRemoteSetupOK());
    EXPECT_FALSE(detector->DoRemoteSetup());
    detector->CheckRemoteDataAvailable();
    EXPECT_FALSE(detector->RemoteAvailableFlag());
    // Without a device the check counts as not done, rather than as done with nothing found.
    EXPECT_FALSE(detector->IsRemoteDataChecked());
    Runs runs;
    std::wstring message;
    detector->DoRetrieveRemoteData(runs.list, message);
    EXPECT_TRUE(runs.list.empty());
    // Retrieval is the one operation here that leaves a text for the user; the others fail without
    // a message box.
    EXPECT_EQ(Key(L"ZUZI_NO_ACTIVE_DATA"), message);
    detector->ClearRemoteData();
    EXPECT_TRUE(mLibrary.Calls().empty());
    EXPECT_TRUE(boxes.Texts().empty());
}
