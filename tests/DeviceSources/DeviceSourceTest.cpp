// The device source base: its fields and mutex, its messages (column
// options, math constants, identify timer, stop), the firmware rule, its
// deletion while threads may still run, and its document tags and
// description.
#include "DeviceSourceFixture.h"
#include "ScopedCommaUser.h"
#include "ScopedIDCounter.h"
#include "TestDeviceSource.h"

#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GQZTThread.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVACollectHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <sstream>
#include <thread>

namespace
{
// Every ordered comparison with NaN is false, so a check written as "above the limit" and one
// written as "not within the limit" treat it differently. The tables below use it to pin down
// which result is wanted.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Adds nothing to the fixture but a suite name. Each TEST_F gets its own fixture object and so its
// own brain, and no source or constant carries over from one test to the next.
class DeviceSources : public DeviceSourceFixture
{
};

// What the source's tags write, in the file locale.
std::wstring Written(ZIVASource& source)
{
    // The file locale and the fixed precision make the text independent of the user's number
    // format. The precision has to cover the fractions the tests compare exactly, such as 12.5 and
    // 1.25.
    std::wostringstream stream;
    stream.imbue(GFileNumberFacet::GetFileLocale());
    stream.precision(12);
    // The depth is static, so it outlives a single stream. Setting it to zero keeps an earlier
    // write from influencing this block.
    GFileIO::sNestingDepth = 0;
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDTarvikSource, true);
    source.WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDTarvikSource, true);
    return stream.str();
}

// Reads a block written by Written into the source.
void ReadInto(ZIVASource& source, const std::wstring& text)
{
    // The source reads only what stands inside its block, so the opening tag must be taken off the
    // reader first. A failed ASSERT here leaves only this helper: the calling test runs on and
    // compares a source that has read nothing.
    std::wistringstream stream(text);
    GFileIO reader(stream, 0, L"test");
    ASSERT_EQ(GFileIO::kTagDUDTarvikSource, reader.GetNextTag());
    source.ReadFromFile(reader);
    EXPECT_FALSE(reader.HasReadError());
}

// Puts hand-written content between the same start and end tags that Written uses, so that
// ReadInto accepts it. This lets a test feed in values that a source would not write itself.
std::wstring Block(const std::wstring& content)
{
    return GFileIO::FormatStartTag(GFileIO::kTagDUDTarvikSource) + content +
           GFileIO::FormatEndTag(GFileIO::kTagDUDTarvikSource);
}
} // namespace

// --- Construction ---

TEST(DeviceSourceMutex, TheAutoIDMutexCarriesTheIDInItsNameButIsNotSharedByName)
{
    // Must come before the source, which takes its ID from the counter when it is constructed. The
    // fixed 7 is what makes the mutex name below predictable.
    ScopedIDCounter counter(7);
    TestDeviceSource source(32, nullptr);
    ASSERT_EQ(7, source.GetID());
    EXPECT_EQ(L"AutoIDValuesCopyMutex7", source.GetAutoIDMutexName());
    ASSERT_TRUE(source.HasAutoIDMutex());

    // Another instance's source 7 holding a lock of that name must not stall
    // this one: the copy is still taken and given back at once.
    GQZTThread::OSMutex other = GQZTThread::OSCreateMutex(L"AutoIDValuesCopyMutex7");
    // Two promises order the threads: the first holds the test back until the other thread has
    // been through its lock call, the second keeps that thread from releasing until the copy has
    // been timed. Without them the copy could run before or after the lock was held and prove
    // nothing.
    std::promise<void> locked;
    std::promise<void> release;
    std::thread holder(
        [&]
        {
            GQZTThread::OSTryLockMutex(other, 1000);
            locked.set_value();
            release.get_future().wait();
            GQZTThread::OSReleaseMutex(other);
        });
    locked.get_future().wait();
    // Only the set and the get are timed. The holder is not told to release until both are done,
    // so a mutex shared by name would make them wait, and the elapsed time would show it.
    const auto start = std::chrono::steady_clock::now();
    source.SetAutoIDValuesCopy({{1, L"Temp", 12}});
    const std::vector<SAutoIDValue> copy = source.GetAutoIDValuesCopy();
    const auto waited = std::chrono::steady_clock::now() - start;
    // The release and the join come before the first ASSERT below. An ASSERT that fails returns
    // from the test, and destroying a thread that is still joinable would end the whole test
    // program.
    release.set_value();
    holder.join();
    GQZTThread::OSDestroyMutex(other);

    ASSERT_EQ(1u, copy.size());
    EXPECT_EQ(L"Temp", copy[0].sensorIDName);
    EXPECT_EQ(12, copy[0].autoIDValue);
    // The limit is generous, so a slow machine does not fail the test, yet it is half of the 1000
    // given to the lock call above.
    EXPECT_LT(waited, std::chrono::milliseconds(500));
}

TEST_F(DeviceSources, ANewSourceStartsWithTheDefaultsOfItsFields)
{
    // The source is only constructed and added to the server; no message and no setter runs before
    // the checks, so what they see is the initial state.
    TestDeviceSource* source = AddDeviceSource(32);
    EXPECT_TRUE(source->GetProcessEntryData());
    EXPECT_EQ(nullptr, source->GetCollectHandler(0));
    EXPECT_TRUE(source->GetLiveReadoutsToColumns());
    EXPECT_TRUE(source->GetLiveReadoutRecords().empty());
    EXPECT_FALSE(source->GetEntryStartAnnounced());
    EXPECT_TRUE(source->GetAutoIDValuesCopy().empty());
    EXPECT_EQ(GPortRef::kNoPort, source->GetPortRef().GetPortType());
    // Later tests lean on these values: a frequency of 1.0 and an amplitude of 2.0 are what they
    // expect wherever a value was not touched. Changing a default here means changing those tables
    // too.
    const SAnalogOutSettings analog = source->GetAnalogOutSettings();
    EXPECT_EQ(0, analog.waveform);
    EXPECT_EQ(1.0, analog.frequency);
    EXPECT_EQ(2.0, analog.amplitude);
    EXPECT_FALSE(analog.createConstant);
    EXPECT_EQ(L"", source->GetSerialNumber());
    EXPECT_FALSE(source->GetDiscardCollectedData());
    EXPECT_EQ(L"", source->GetName());
    EXPECT_FALSE(source->GetHadNoSensors());
    EXPECT_FALSE(source->IsAsleep());
    EXPECT_FALSE(source->IsIdentifying());
    EXPECT_FALSE(source->HasIdentifyTimer());
    EXPECT_FALSE(source->IsRemoteDataAvailable());
    EXPECT_FALSE(source->IsRemoteDataChecked());
    EXPECT_FALSE(source->GetRemoteDataOffered());
    EXPECT_FALSE(source->GetLowBatteryReported());
    EXPECT_FALSE(source->GetLiveReadoutsOn());
    EXPECT_FALSE(source->GetTroubleReported());
    EXPECT_EQ(-1.0, source->GetFirmwareVersion());
    EXPECT_EQ(L"", source->GetFirmwareVersionText());
    EXPECT_FALSE(source->IsUpdatingFirmware());
    EXPECT_FALSE(source->HasFirmwareThread());
    EXPECT_TRUE(source->GetHeatPulses().empty());
    EXPECT_FALSE(source->IsTemporarySource());
    EXPECT_EQ(-1, source->GetDeviceNumber());
    EXPECT_FALSE(source->IsDeviceOpen());
    // A few of the defaults of the family hooks.
    EXPECT_TRUE(source->IsCollectingSource());
    EXPECT_EQ(-1, source->DUDTestConnection());
    EXPECT_TRUE(source->HasNoBuiltInSensor());
    EXPECT_FALSE(source->HasBuiltInSensor(1));
    EXPECT_TRUE(source->IsSensorPollingAllowed());
    EXPECT_EQ(1, source->GetFirstChannelIndex());
    EXPECT_EQ(0u, source->GetStartSynchronizationDelay());
    EXPECT_EQ(0.0, source->GetMinimumPeriod());
    EXPECT_FALSE(source->NamesColumnsAfterSource());
}

TEST_F(DeviceSources, OnlyPortsOtherThanUSBNameTheSource)
{
    // The two questions are separate. A stack address lends its name to the source but is not a
    // named port, while a serial port is both. No port at all answers like USB, with no to both.
    const struct
    {
        int portType;
        bool usesPortName;
        bool namedPort;
    } cases[] = {{GPortRef::kNoPort, false, false},
                 {GPortRef::kSerial, true, true},
                 {GPortRef::kUSB, false, false},
                 {GPortRef::kStackAddress, true, false}};
    TestDeviceSource* source = AddDeviceSource(32);
    for (const auto& c : cases)
    {
        // Replaces the whole port reference, so one source can serve all rows. The name stays COM3
        // throughout, which leaves the port type as the only thing that can change the answers.
        source->SetPortRef(GPortRef(c.portType, L"COM3", L"COM3"));
        EXPECT_EQ(c.usesPortName, source->UsesPortNameAsSourceName()) << c.portType;
        EXPECT_EQ(c.namedPort, source->HasNamedPort()) << c.portType;
    }
}

TEST_F(DeviceSources, FirmwareIsNeededWhileUpdatingOrWhenTheRequiredVersionIsHigher)
{
    // The version comparison is strict: 2.5 required against 2.0 needs an update, 2.0 against 2.0
    // does not. An unknown version given as NaN on either side asks for none, but a running update
    // counts whatever the versions are, as the last row shows.
    const struct
    {
        bool updating;
        double required;
        double current;
        bool needs;
    } cases[] = {{true, 0.0, 5.0, true},       {false, 2.5, 2.0, true},  {false, 2.0, 2.0, false},
                 {false, 1.5, 2.0, false},     {false, kNaN, 2.0, false}, {false, 2.0, kNaN, false},
                 {true, kNaN, kNaN, true}};
    TestDeviceSource* source = AddDeviceSource(32);
    for (const auto& c : cases)
    {
        source->SetUpdatingFirmware(c.updating);
        source->mRequiredFirmwareVersion = c.required;
        source->SetFirmwareVersion(c.current);
        EXPECT_EQ(c.needs, source->NeedsFirmwareUpdate())
            << c.updating << " required " << c.required << " current " << c.current;
    }
    // The last row leaves the flag set. It is cleared so that the source does not go into the
    // fixture's teardown as one that is still updating.
    source->SetUpdatingFirmware(false);
}

// --- Messages ---

TEST_F(DeviceSources, AnEventsWithEntryColumnNamesItsHeaderWhenTheRecordHasIt)
{
    // The digit in the tag counts from one and the headers from zero, so EWE2 means header 1, and
    // that header is set only if the record has at least two columns. EWEx has no digit, EWE0
    // would point below the first header, and Time is not such a tag at all; these must change
    // nothing.
    const struct
    {
        const wchar_t* matchTag;
        std::uint32_t columns;
        bool header1Set;
    } cases[] = {{L"EWE2", 2, true}, {L"EWE2", 1, false}, {L"EWEx", 2, false}, {L"EWE0", 2, false},
                 {L"Time", 2, false}};
    TestDeviceSource* source = AddDeviceSource(32);
    GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run");
    ASSERT_NE(nullptr, run);
    GColumn* column = run->AddNewColumn(L"Volume", L"V", L"mL", false, true);
    ASSERT_NE(nullptr, column);
    // The record belongs to the controller and is the same for all rows, which is why each row has
    // to put the headers back.
    GCollectionRecord* record = Controller().GetCollectionRecord(true);
    for (const auto& c : cases)
    {
        // Fills all headers with a recognisable old value, so that a header left alone can be told
        // from one that was written, and a write from the row before cannot pass for one of this
        // row.
        const SColumnHeader before{L"Old", L"O", L"u"};
        for (std::uint32_t i = 0; i < GCollectionRecord::kNumEWEHeaders; ++i)
            record->SetEWEColumnHeader(i, before);
        record->SetNumEWEColumns(c.columns);
        column->SetMatchTag(c.matchTag);
        EXPECT_EQ(0, source->Message(84, column));
        const SColumnHeader expected = c.header1Set ? SColumnHeader{L"Volume", L"V", L"mL"} : before;
        EXPECT_TRUE(record->GetEWEColumnHeader(1) == expected)
            << GTextUtils::ConvertWideToNarrow(c.matchTag) << " with " << c.columns;
        // Header 0 must keep its old value in every row. This catches a fallback to the first
        // header when the tag is invalid or the column is out of range.
        EXPECT_TRUE(record->GetEWEColumnHeader(0) == before);
    }
}

TEST_F(DeviceSources, MathConstantsDriveTheAnalogOutputWithinItsRange)
{
    // The handler: none, one that collects in step with the samples, one
    // that collects on its own.
    enum EHandler
    {
        kNone,
        kSynced,
        kUnsynced
    };
    // Frequency is held within 0.5 to 166, so 200 becomes 166 and 0.2 becomes 0.5; NaN ends at the
    // upper limit. A negative amplitude becomes 0. With createConstant off nothing changes. With
    // waveform 0 the settings are still updated but not sent, and values equal to the defaults,
    // 1.0 and 2.0, send nothing. While a handler collects, commands are queued on it instead of
    // being sent directly.
    const struct
    {
        bool createConstant;
        int waveform;
        double frequencyConstant;
        double amplitudeConstant;
        EHandler handler;
        double frequency;
        double amplitude;
        int sends;
        std::vector<int> queued;
    } cases[] = {
        {true, 1, 200.0, 2.0, kNone, 166.0, 2.0, 1, {}},
        {true, 1, 0.2, 2.0, kNone, 0.5, 2.0, 1, {}},
        {true, 1, kNaN, 2.0, kNone, 166.0, 2.0, 1, {}},
        {true, 1, 1.0, -1.0, kNone, 1.0, 0.0, 1, {}},
        {true, 1, 10.0, 3.0, kNone, 10.0, 3.0, 1, {}},
        {false, 1, 200.0, -1.0, kNone, 1.0, 2.0, 0, {}},
        {true, 0, 200.0, -1.0, kNone, 166.0, 0.0, 0, {}},
        {true, 1, 1.0, 2.0, kNone, 1.0, 2.0, 0, {}},
        {true, 5, 20.0, 1.5, kSynced, 20.0, 1.5, 0, {4, 6, 5}},
        {true, 5, 20.0, 1.5, kUnsynced, 20.0, 1.5, 0, {6}},
    };
    GDocument* document = Brain().GetDocument();
    ASSERT_NE(nullptr, document);
    // The names are looked up by key rather than spelled out, so the test follows the text table
    // if the wording changes.
    const std::wstring frequencyName = GTextUtils::GetStringByKey(L"ZUZI_FREQUENCY_CONSTANT");
    const std::wstring amplitudeName = GTextUtils::GetStringByKey(L"ZUZI_AMPLITUDE_CONSTANT");
    // The constants are created once with a neutral value; each row then only sets new values on
    // them.
    document->AddMathConstant(frequencyName, 1.0, 1.0, L"Hz");
    document->AddMathConstant(amplitudeName, 1.0, 1.0, L"V");
    int row = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(row++);
        // Set before the source exists: the change is announced to the sources.
        document->SetMathConstantValue(frequencyName, c.frequencyConstant, 1.0, L"Hz");
        document->SetMathConstantValue(amplitudeName, c.amplitudeConstant, 1.0, L"V");
        // A new source for each row starts from the default settings with no sends counted, so the
        // expected numbers do not depend on the order of the rows.
        auto* source = AddDeviceSource(32);
        SAnalogOutSettings settings;
        settings.createConstant = c.createConstant;
        settings.waveform = c.waveform;
        source->SetAnalogOutSettings(settings);
        HandlerDouble* handler = nullptr;
        if (c.handler != kNone)
        {
            handler = new HandlerDouble(source, c.handler == kSynced);
            handler->SetCollecting(true);
            // The handler must be collecting and attached before the message is sent, since the
            // message decides between sending and queueing from the state it finds.
            source->DUDAddCollectHandler(handler);
        }
        EXPECT_EQ(0, source->Message(613, nullptr));

        const SAnalogOutSettings after = source->GetAnalogOutSettings();
        EXPECT_EQ(c.frequency, after.frequency);
        EXPECT_EQ(c.amplitude, after.amplitude);
        EXPECT_EQ(c.sends, source->mAnalogOutputSends);
        // The codes are gathered in queue order and compared as a list, so a missing, extra or
        // misplaced command fails. The synced handler expects 4, 6, 5 and the unsynced one just 6.
        std::vector<int> codes;
        if (handler)
            for (const SDeferredCommand& command : handler->GetDeferredCommands())
            {
                codes.push_back(command.code);
                EXPECT_EQ(10, command.parameter);
                if (command.code == 6)
                {
                    // The queued command carries its own copy of the settings, and it must hold
                    // the new values, not those from before the message.
                    EXPECT_EQ(c.frequency, command.analogOut.frequency);
                    EXPECT_EQ(c.amplitude, command.analogOut.amplitude);
                    EXPECT_EQ(c.waveform, command.analogOut.waveform);
                }
                if (command.code == 5)
                {
                    // 0.025 is what the handler double returns from GetRealDeltaT, so the command
                    // takes the real sample interval from the handler.
                    EXPECT_EQ(0.025, command.value2);
                }
            }
        EXPECT_EQ(c.queued, codes);
        // Removing the source keeps the next row's constant changes from being announced to it.
        // The handler's commands have to be read before this point.
        GStdObject::DeleteChildByID(&Server(), source->GetID());
    }
}

TEST_F(DeviceSources, TheIdentifyTimerRunsOnceAndItsMessageEndsIt)
{
    TestDeviceSource* source = AddDeviceSource(32);
    // Without a timer the message only ends the identifying.
    source->SetIdentifying(true);
    // The message must cope with a missing timer: it still clears the flag and creates nothing.
    EXPECT_EQ(0, source->Message(608, nullptr));
    EXPECT_FALSE(source->IsIdentifying());
    EXPECT_FALSE(source->HasIdentifyTimer());

    source->StartIdentifyTimer();
    GQZTTimer* first = source->IdentifyTimer();
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(source->IsIdentifying());
    EXPECT_EQ(GQZTTimer::kRunning, first->GetState());
    EXPECT_EQ(2000, first->GetInterval());
    // A second start while the timer runs must keep the same timer object. The pointer comparison
    // would fail if the running timer were replaced.
    source->StartIdentifyTimer();
    EXPECT_EQ(first, source->IdentifyTimer());

    // The test sends the message itself rather than waiting out the interval of 2000. Ending the
    // identifying removes the timer as well as clearing the flag.
    EXPECT_EQ(0, source->Message(608, nullptr));
    EXPECT_FALSE(source->IsIdentifying());
    EXPECT_FALSE(source->HasIdentifyTimer());
}

TEST_F(DeviceSources, TheStopMessageStopsCollectionThenLiveReadouts)
{
    std::vector<std::string> log;
    TestDeviceSource* source = AddDeviceSource(32);
    auto* handler = new HandlerDouble(source, false, &log);
    source->DUDAddCollectHandler(handler);
    // Both activities are switched on so that both stops have something to do; the log then shows
    // their order.
    handler->SetCollecting(true);
    handler->SetLiveReading(true);
    EXPECT_EQ(0, source->Message(491, nullptr));
    EXPECT_EQ((std::vector<std::string>{"handler stops collecting", "handler stops live readouts"}), log);
    // The double notes the call and then passes it to the base class, so these checks see the
    // handler's real state and not just the log.
    EXPECT_FALSE(source->IsCollecting());
    EXPECT_FALSE(handler->IsLiveReading());
}

// --- Deletion while threads may still run ---

namespace
{
// A family whose own part notes, when it is destroyed, whether anything
// that uses the source still ran.
class WatchedSource : public TestDeviceSource
{
public:
    WatchedSource(int type, GStdObject* parent) : TestDeviceSource(type, parent) {}
    // The most derived destructor runs first, before any base class gets to clean up. Whatever
    // still runs here would go on using a source that is already coming apart, so the stopping
    // must have happened before the delete. A missing handler counts as not running.
    ~WatchedSource() override
    {
        const ZIVACollectHandler* handler = GetCollectHandler(0);
        sStillRunning = HasFirmwareThread() || (handler && (handler->IsCollecting() || handler->IsLiveReading()));
        sFamilyStopped = mFamilyStopped;
    }
    void DUDStopCollection() override
    {
        // Shows that the family's own override was reached. Once this class's destructor has
        // finished, a virtual call from a base class destructor no longer arrives here, so a stop
        // made that late would leave the flag false.
        mFamilyStopped = true;
        TestDeviceSource::DUDStopCollection();
    }

    // The results are static because the source is gone when the test reads them. They start with
    // the failing values, so a destructor that never runs cannot pass.
    static inline bool sStillRunning = true;
    static inline bool sFamilyStopped = false;

private:
    bool mFamilyStopped = false;
};

int FirmwareLoop(void* user)
{
    // One pass of the updater counts itself through the user pointer. The counter is atomic
    // because the test reads it from another thread, and the short sleep keeps the loop from
    // taking up a processor.
    ++*static_cast<std::atomic<int>*>(user);
    GUtils::Sleep(1);
    return 0;
}

// Starts the source's collection, live readouts and a firmware updater.
std::atomic<int>* Busy(WatchedSource* source)
{
    auto* handler = new HandlerDouble(source, false);
    handler->SetCollecting(true);
    handler->SetLiveReading(true);
    source->DUDAddCollectHandler(handler);
    // The counter is a separate heap object and not a member of the source, because it is read
    // after the source has been deleted. The caller takes ownership of it.
    auto* passes = new std::atomic<int>(0);
    auto* thread = new GQZTThread(FirmwareLoop, nullptr, nullptr, nullptr, nullptr, passes, 0, false);
    EXPECT_TRUE(thread->OSStart(GQZTThread::kPriorityNormal));
    // The thread is handed over already running, so the source has a live thread to end when it is
    // deleted.
    source->SetFirmwareThread(thread);
    source->SetUpdatingFirmware(true);
    return passes;
}
} // namespace

TEST_F(DeviceSources, EveryWayOfDeletingASourceStopsItsThreadsWhileItIsWhole)
{
    enum EWay
    {
        kByID,
        kAllSources,
        kWithTheServer
    };
    // Each way reaches the source's destructor along a different path: by its ID, through the
    // server's own clearing, and as part of the whole brain going down. All must stop the threads
    // first.
    for (EWay way : {kByID, kAllSources, kWithTheServer})
    {
        SCOPED_TRACE(static_cast<int>(way));
        // Deleting the brain takes the server with it, so a way listed after that one needs a new
        // brain before it can add a source.
        if (!HasBrain())
            MakeBrain(mFactory);
        auto* source = AddDeviceSource<WatchedSource>(32);
        std::unique_ptr<std::atomic<int>> passes(Busy(source));
        // Set back to the failing values in every round; otherwise a good result from the way
        // before would hide a deletion that stops nothing.
        WatchedSource::sStillRunning = true;
        WatchedSource::sFamilyStopped = false;
        switch (way)
        {
        case kByID:
            EXPECT_TRUE(GStdObject::DeleteChildByID(&Server(), source->GetID()));
            break;
        case kAllSources:
            Server().DeleteAllSources();
            break;
        case kWithTheServer:
            DeleteBrain();
            break;
        }
        EXPECT_FALSE(WatchedSource::sStillRunning);
        EXPECT_TRUE(WatchedSource::sFamilyStopped);
        // The updater's thread has ended: it passes no more.
        const int seen = passes->load();
        GUtils::Sleep(20);
        EXPECT_EQ(seen, passes->load());
    }
}

// --- Document tags and description ---

TEST_F(DeviceSources, WrittenAndReadBackASourceKeepsItsSettingsAndStartsOffline)
{
    // Puts a user with a decimal comma in place, so the fractions below test that writing and
    // reading ignore the user's format.
    ScopedCommaUser comma(*Brain().GetPreferences());
    TestDeviceSource* source = AddDeviceSource(32);
    SAnalogOutSettings settings;
    settings.waveform = 6;
    settings.frequency = 12.5;
    settings.amplitude = 1.25;
    settings.createConstant = true;
    source->SetAnalogOutSettings(settings);
    // The text holds its own closing tag, the start of a character reference and a line break.
    // Written without escaping, it would end the element early or come back altered.
    source->SetSerialNumber(L"SN </DUDSerialNumber> &#7\n8");
    source->SetPortRef(GPortRef(GPortRef::kSerial, L"/dev/ttyS0\r\n", L"Lab &amp; <B"));

    const std::wstring text = Written(*source);
    EXPECT_NE(std::wstring::npos, text.find(GFileIO::FormatStartTag(GFileIO::kTagDUDPortRef)));
    // The element's own brackets are escaped inside the tag.
    EXPECT_EQ(std::wstring::npos, text.find(L"<PortRef"));

    // Reading goes into a second, untouched source, so every value that matches must have come
    // from the text.
    TestDeviceSource* read = AddDeviceSource(32);
    ReadInto(*read, text);
    const SAnalogOutSettings back = read->GetAnalogOutSettings();
    EXPECT_EQ(6, back.waveform);
    EXPECT_EQ(12.5, back.frequency);
    EXPECT_EQ(1.25, back.amplitude);
    EXPECT_TRUE(back.createConstant);
    EXPECT_EQ(L"SN </DUDSerialNumber> &#7\n8", read->GetSerialNumber());
    const GPortRef port = read->GetPortRef();
    // The port type is the one part that does not survive: a serial port comes back as no port,
    // while its location and display name are kept. A source read from a document therefore does
    // not take itself to be connected.
    EXPECT_EQ(GPortRef::kNoPort, port.GetPortType());
    EXPECT_EQ(L"/dev/ttyS0\r\n", port.GetLocation());
    EXPECT_EQ(L"Lab &amp; <B", port.GetDisplayName());
}

TEST_F(DeviceSources, AnalogOutputValuesReadFromADocumentAreBroughtIntoTheirRanges)
{
    // Each row writes a single tag, so the other columns show the defaults. Frequency is limited
    // to 0.5 to 166 and amplitude to 0 to 4; text that is not a number ends at the upper limit, as
    // nonsense gives 166 and x gives 4. A waveform out of range falls back to 0 instead of the
    // nearest limit, and only 1 turns the flag on.
    const struct
    {
        int tag;
        const wchar_t* content;
        int waveform;
        double frequency;
        double amplitude;
        bool createConstant;
    } cases[] = {
        {GFileIO::kTagDUDAnalogOutCreateConstant, L"2", 0, 1.0, 2.0, false},
        {GFileIO::kTagDUDAnalogOutCreateConstant, L"1", 0, 1.0, 2.0, true},
        {GFileIO::kTagDUDAnalogOutFrequency, L"nonsense", 0, 166.0, 2.0, false},
        {GFileIO::kTagDUDAnalogOutFrequency, L"1e300", 0, 166.0, 2.0, false},
        {GFileIO::kTagDUDAnalogOutFrequency, L"0.1", 0, 0.5, 2.0, false},
        {GFileIO::kTagDUDAnalogOutFrequency, L"12.5", 0, 12.5, 2.0, false},
        {GFileIO::kTagDUDAnalogOutAmplitude, L"9", 0, 1.0, 4.0, false},
        {GFileIO::kTagDUDAnalogOutAmplitude, L"-1", 0, 1.0, 0.0, false},
        {GFileIO::kTagDUDAnalogOutAmplitude, L"x", 0, 1.0, 4.0, false},
        {GFileIO::kTagDUDAnalogOutWaveForm, L"9", 0, 1.0, 2.0, false},
        {GFileIO::kTagDUDAnalogOutWaveForm, L"-2", 0, 1.0, 2.0, false},
        {GFileIO::kTagDUDAnalogOutWaveForm, L"4", 4, 1.0, 2.0, false},
    };
    for (const auto& c : cases)
    {
        // A fresh source for each row, because a tag that is absent leaves its field alone and an
        // earlier row's value would show through.
        TestDeviceSource* source = AddDeviceSource(32);
        ReadInto(*source, Block(GFileIO::FormatStartTag(c.tag) + c.content + GFileIO::FormatEndTag(c.tag)));
        const SAnalogOutSettings read = source->GetAnalogOutSettings();
        const std::string what = GTextUtils::ConvertWideToNarrow(GFileIO::GetTagName(c.tag) + L" " + c.content);
        EXPECT_EQ(c.waveform, read.waveform) << what;
        EXPECT_EQ(c.frequency, read.frequency) << what;
        EXPECT_EQ(c.amplitude, read.amplitude) << what;
        EXPECT_EQ(c.createConstant, read.createConstant) << what;
    }
}

TEST_F(DeviceSources, TheDescriptionNamesTypeAndPortAndSuitsAFileName)
{
    TestDeviceSource* source = AddDeviceSource(32);
    // The name ends in a colon so that both colons are tested: the one between type and name and
    // the one inside the name. The file name form drops both and keeps the space.
    source->SetName(L"COM1:");
    EXPECT_EQ(L"Tarvik: COM1:", source->GetSourceDescription(false));
    EXPECT_EQ(L"Tarvik COM1", source->GetSourceDescription(true));
    // Slashes in either direction are removed, not replaced, so usb/1\2 becomes usb12.
    source->SetName(L"usb/1\\2");
    EXPECT_EQ(L"Tarvik usb12", source->GetSourceDescription(true));

    // The setting replaces the whole description, type and name included, but it still goes
    // through the same clean-up for file names.
    SetSetting("ZUZI_SOURCE_DESCRIPTION", "Interface: here");
    EXPECT_EQ(L"Interface: here", source->GetSourceDescription(false));
    EXPECT_EQ(L"Interface here", source->GetSourceDescription(true));
}

TEST(PortRefElement, ReadsTheThreeAttributesAndLeavesMissingOnesAlone)
{
    // The values 9, old and old name mark what was not read. In the third row the element ends
    // inside the location, so the type is taken but the unfinished location and the name after it
    // are not. Another element's name, or an element with no closing bracket, changes nothing,
    // even when its port type is complete.
    const struct
    {
        const wchar_t* element;
        int portType;
        const wchar_t* location;
        const wchar_t* displayName;
    } cases[] = {
        {L"<PortRef PortType=\"2\" Location=\"7\" DisplayName=\"USB 7\" />", 2, L"7", L"USB 7"},
        // A quote ends a value, the first ">" the element.
        {L"<PortRef PortType=\"0\" Location=\"COM1\" DisplayName=\"Lab \"A\" />", 0, L"COM1", L"Lab "},
        {L"<PortRef PortType=\"0\" Location=\"a>b\" DisplayName=\"c\" />", 0, L"old", L"old name"},
        // A value that holds another attribute's name is still a value.
        {L"<PortRef PortType=\"3\" Location=\"x DisplayName=\" DisplayName=\"d\" />", 3, L"x DisplayName=", L"d"},
        {L"<PortRef Location=\"only\" />", 9, L"only", L"old name"},
        {L"<Other PortType=\"1\" />", 9, L"old", L"old name"},
        {L"<PortRef PortType=\"1\"", 9, L"old", L"old name"},
    };
    for (const auto& c : cases)
    {
        // Starts from values that no row contains, so an attribute left alone can be told from one
        // that was read as empty or zero.
        GPortRef port(9, L"old", L"old name");
        std::wistringstream stream(c.element);
        port.ProcessTag(stream);
        const std::string what = GTextUtils::ConvertWideToNarrow(c.element);
        EXPECT_EQ(c.portType, port.GetPortType()) << what;
        EXPECT_EQ(c.location, port.GetLocation()) << what;
        EXPECT_EQ(c.displayName, port.GetDisplayName()) << what;
    }
    // Written and read back, only the saved attributes come back.
    GPortRef written(GPortRef::kUSB, L"5", L"USB 5");
    // Set to values other than zero so that the checks on the second reference prove they were
    // left out of the element, not just that they were never set.
    written.SetLinkKind(5);
    written.SetDeviceKind(66);
    std::wstring element;
    written.WriteToXDUDStream(element);
    // The exact text is compared because documents depend on it: the attribute names, their order
    // and the spacing are part of the format.
    EXPECT_EQ(L"<PortRef PortType=\"2\" Location=\"5\" DisplayName=\"USB 5\" />", element);
    GPortRef read;
    std::wistringstream stream(element);
    read.ProcessTag(stream);
    EXPECT_EQ(written.GetPortType(), read.GetPortType());
    EXPECT_EQ(written.GetLocation(), read.GetLocation());
    EXPECT_EQ(written.GetDisplayName(), read.GetDisplayName());
    EXPECT_EQ(L"", read.GetOSDeviceName()) << "never saved";
    EXPECT_EQ(0, read.GetLinkKind());
    EXPECT_EQ(0, read.GetDeviceKind());
}
