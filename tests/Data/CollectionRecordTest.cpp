// The collection and trigger records: defaults, the number of samples,
// copying and comparing, the checks and the texts.
#include "DocumentTestSupport.h"
#include "TestDeviceSource.h"

#include "GCollectionRecord.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"
#include "ZIVATarvikSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// GoogleTest finds this by argument-dependent lookup when a comparison of two headers fails, so it
// has to stay in the header type's own namespace, not in the unnamed one below. The texts are
// narrowed because the stream takes narrow characters.
inline void PrintTo(const SColumnHeader& header, std::ostream* out)
{
    *out << "{" << GTextUtils::ConvertWideToNarrow(header.name) << ", "
         << GTextUtils::ConvertWideToNarrow(header.shortName) << ", "
         << GTextUtils::ConvertWideToNarrow(header.units) << "}";
}

namespace
{
// Short name and units default to empty so that a case about names alone can leave them out. The
// comparisons still cover all three texts.
SColumnHeader Header(const std::wstring& name, const std::wstring& shortName = L"",
                     const std::wstring& units = L"")
{
    return {name, shortName, units};
}
} // namespace

TEST(CollectionRecord, ADefaultRecordTakesElevenSamplesOverTenSeconds)
{
    // A const record, so the getters, including the one for the trigger, are checked in the form
    // that cannot change the record.
    const GCollectionRecord record;
    EXPECT_EQ(0, record.GetCollectMode());
    EXPECT_EQ(1, record.GetTimeUnit());
    EXPECT_EQ(1.0, record.GetDeltaT());
    EXPECT_EQ(10.0, record.GetDuration());
    // The default length of 10 s holds 10 intervals of 1 s, and the sample at time zero makes 11.
    EXPECT_EQ(11u, record.GetNumSamples());
    EXPECT_TRUE(record.GetSampleAtZero());
    EXPECT_FALSE(record.GetTriggerEnabled());
    EXPECT_EQ(1u, record.GetNumEWEColumns());
    EXPECT_EQ(10u, record.GetNumDigitalEvents());
    EXPECT_EQ(5.0, record.GetRadiationInterval());
    EXPECT_EQ(7.0, record.GetMiniGCPressure());
    // The expected labels are looked up by key, as the texts of the program are, so a reworded
    // label does not break this test.
    EXPECT_EQ(Header(GTextUtils::GetStringByKey(L"ZUZI_EWE1_NAME"),
                     GTextUtils::GetStringByKey(L"ZUZI_EWE1_SHORT"),
                     GTextUtils::GetStringByKey(L"ZUZI_EWE1_UNITS")),
              record.GetEWEColumnHeader(0));
    // Of the entry headers checked here, the first has a default label, while the third equals a
    // default-constructed header with empty texts.
    EXPECT_EQ(SColumnHeader(), record.GetEWEColumnHeader(2));
    EXPECT_EQ(Header(GTextUtils::GetStringByKey(L"ZUZI_ROW_INDEX"),
                     GTextUtils::GetStringByKey(L"ZUZI_SHORT_ROW"),
                     GTextUtils::GetStringByKey(L"ZUZI_ROW_UNITS")),
              record.GetSelectedEventColumnHeader());
    const GTriggerRecord& trigger = record.GetTrigger();
    EXPECT_EQ(0, trigger.GetTriggerType());
    EXPECT_EQ(0.0, trigger.GetTriggerValue());
    EXPECT_EQ(0u, trigger.GetPreTriggerPoints());
    EXPECT_EQ(0, trigger.GetSourceID());
    // Source 0 with channel -1 is the state of a trigger for which no sensor was chosen. A record
    // read from a document has it too, because the sensor is not stored.
    EXPECT_EQ(-1, trigger.GetChannelIndex());
}

// The count is the number of intervals in the length, plus one sample if the record samples at
// zero or the trigger is enabled. Both flags together still add one. The interval, the length and
// the sample-at-zero setters recompute the count, while the trigger setter does not.
TEST(CollectionRecord, TheNumberOfSamplesFollowsTheIntervalTheLengthAndTheFlags)
{
    const double nan = kNaN;
    struct Case
    {
        double deltaT;
        double duration;
        bool sampleAtZero;
        bool trigger;
        std::uint32_t expected;
    };
    // An interval that is zero, negative or NaN gives no samples, whatever the flags say. A NaN
    // length counts as no intervals, so just the sample at zero remains, and a length of -5 counts
    // like 5. For 10 s at 3 s the 3.33 intervals count 3. The count stops at 1000000000: 2e9
    // intervals end there without the extra sample, and 999999999 is still below it.
    const Case cases[] = {
        {1.0, 5.0, true, false, 6},
        {1.0, 5.0, false, false, 5},
        {1.0, 5.0, false, true, 6},
        {0.1, 0.3, true, false, 4}, // 2.9999999999999996 intervals count 3
        {0.0, 5.0, true, true, 0},
        {-1.0, 5.0, true, false, 0},
        {nan, 5.0, true, false, 0},
        {1.0, 2e9, true, true, 1000000000}, // no sample added at the limit
        {1.0, kInf, true, false, 1000000000},
        {1.0, 999999999.0, false, false, 999999999},
        {1.0, nan, true, false, 1},
        {1.0, -5.0, false, false, 5},
        {3.0, 10.0, false, false, 3},
    };
    for (const Case& c : cases)
    {
        GCollectionRecord record;
        // Set before the other three because it does not recompute the count itself. Set last, its
        // extra sample would be missing: the row with 5 s, no sample at zero and the trigger on
        // would give 5 instead of 6.
        record.SetTriggerEnabled(c.trigger);
        record.SetSampleAtZero(c.sampleAtZero);
        record.SetDeltaT(c.deltaT);
        record.SetDuration(c.duration);
        EXPECT_EQ(c.expected, record.GetNumSamples()) << c.deltaT << " s over " << c.duration << " s";
    }

    // Each of the three setters recomputes.
    GCollectionRecord record;
    // Starts from the default interval of 1 s with a sample at zero, so 5 s give 5 + 1 = 6
    // samples. Without the sample at zero there are 5, and halving the interval makes them 10.
    record.SetDuration(5.0);
    EXPECT_EQ(6u, record.GetNumSamples());
    record.SetSampleAtZero(false);
    EXPECT_EQ(5u, record.GetNumSamples());
    record.SetDeltaT(0.5);
    EXPECT_EQ(10u, record.GetNumSamples());
    // The trigger flag alone does not.
    record.SetTriggerEnabled(true);
    // Counted anew with the trigger on, this would be 11. The record keeps 10 until the interval,
    // the length or the sample at zero is set again.
    EXPECT_EQ(10u, record.GetNumSamples());
}

// Modes 1 and 2 are the entry modes, and each has its own averaging flag: mode 1 goes by the EWE
// flag and mode 2 by the SE flag. Modes 0 and 3 report no averaging even with both flags set.
TEST(CollectionRecord, EntryAndAveragingQueriesFollowTheMode)
{
    struct Case
    {
        int mode;
        bool eweAverage;
        bool seAverage;
        bool entry;
        bool average;
    };
    // The rows for modes 1 and 2 set one flag and clear the other, so a query that read the wrong
    // flag would fail in them.
    const Case cases[] = {
        {0, true, true, false, false}, {1, false, true, true, false}, {1, true, false, true, true},
        {2, true, false, true, false}, {2, false, true, true, true},  {3, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        GCollectionRecord record;
        record.SetCollectMode(c.mode);
        record.SetEWEAverageData(c.eweAverage);
        record.SetSEAverageData(c.seAverage);
        EXPECT_EQ(c.entry, record.IsEntryMode()) << c.mode;
        EXPECT_EQ(c.average, record.IsAverageData()) << c.mode;
    }
    EXPECT_EQ(10.0, GCollectionRecord().GetAverageDataSeconds());
}

TEST(CollectionRecord, HeadersOutsideTheThreeAreAnInternalError)
{
    GCollectionRecord record;
    // Index 2 is the last valid one, and 3 the first beyond it, so a bound that is off by one
    // shows up here.
    record.SetEWEColumnHeader(2, Header(L"Volume", L"V", L"mL"));
    EXPECT_EQ(Header(L"Volume", L"V", L"mL"), record.GetEWEColumnHeader(2));
    EXPECT_ASSERTION(record.GetEWEColumnHeader(3), "GCollectionRecord::GetEWEColumnHeader");
    EXPECT_ASSERTION(record.SetEWEColumnHeader(3, SColumnHeader()), "GCollectionRecord::SetEWEColumnHeader");
}

// A dialog's copy that differs from the controller's record in any one
// setting marks the document modified; a copy left alone does not.
TEST(CollectionRecord, CopiesCompareEqualUntilAnySettingChanges)
{
    using Change = std::function<void(GCollectionRecord&)>;
    // Each entry moves one setting away from its default; a change to the default value would
    // leave the copy equal and prove nothing. The samples entry sets the count directly, with
    // interval and length untouched, so the count has to be compared in its own right. A new
    // setting of the record needs an entry here.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"collect mode", [](GCollectionRecord& r) { r.SetCollectMode(1); }},
        {"time unit", [](GCollectionRecord& r) { r.SetTimeUnit(2); }},
        {"continuous", [](GCollectionRecord& r) { r.SetContinuous(true); }},
        {"sample at zero", [](GCollectionRecord& r) { r.SetSampleAtZero(false); }},
        {"repeat", [](GCollectionRecord& r) { r.SetRepeat(true); }},
        {"interval", [](GCollectionRecord& r) { r.SetDeltaT(2.0); }},
        {"samples", [](GCollectionRecord& r) { r.SetNumSamples(99); }},
        {"length", [](GCollectionRecord& r) { r.SetDuration(20.0); }},
        {"fast start", [](GCollectionRecord& r) { r.SetFastStart(true); }},
        {"oversampling", [](GCollectionRecord& r) { r.SetOversampling(true); }},
        {"entry columns", [](GCollectionRecord& r) { r.SetNumEWEColumns(2); }},
        {"entry header", [](GCollectionRecord& r) { r.SetEWEColumnHeader(1, Header(L"", L"", L"mL")); }},
        {"event time", [](GCollectionRecord& r) { r.SetSelectedEventTime(true); }},
        {"event header",
         [](GCollectionRecord& r) { r.SetSelectedEventColumnHeader(Header(L"Row Index", L"R")); }},
        {"end digital", [](GCollectionRecord& r) { r.SetEndDigitalAfterNum(true); }},
        {"digital events", [](GCollectionRecord& r) { r.SetNumDigitalEvents(3); }},
        {"trigger enabled", [](GCollectionRecord& r) { r.SetTriggerEnabled(true); }},
        {"trigger type", [](GCollectionRecord& r) { r.GetTrigger().SetTriggerType(1); }},
        {"trigger value", [](GCollectionRecord& r) { r.GetTrigger().SetTriggerValue(2.5); }},
        {"use constant", [](GCollectionRecord& r) { r.GetTrigger().SetUseConstant(true); }},
        {"constant name", [](GCollectionRecord& r) { r.GetTrigger().SetConstantName(L"k"); }},
        {"pre-trigger", [](GCollectionRecord& r) { r.GetTrigger().SetPreTriggerPoints(4); }},
        {"trigger source", [](GCollectionRecord& r) { r.GetTrigger().SetSourceID(33); }},
        {"trigger channel", [](GCollectionRecord& r) { r.GetTrigger().SetChannelIndex(2); }},
        {"radiation interval", [](GCollectionRecord& r) { r.SetRadiationInterval(10.0); }},
        {"radiation unit", [](GCollectionRecord& r) { r.SetRadiationIntervalTimeUnit(2); }},
        {"store latest", [](GCollectionRecord& r) { r.SetStoreLatestMax(5); }},
        {"entry average", [](GCollectionRecord& r) { r.SetEWEAverageData(true); }},
        {"selected average", [](GCollectionRecord& r) { r.SetSEAverageData(true); }},
        {"GC start", [](GCollectionRecord& r) { r.SetMiniGCStartTemp(40.0); }},
        {"GC hold", [](GCollectionRecord& r) { r.SetMiniGCHoldTime(3.0); }},
        {"GC ramp", [](GCollectionRecord& r) { r.SetMiniGCRampRate(6.0); }},
        {"GC final", [](GCollectionRecord& r) { r.SetMiniGCFinalTemp(70.0); }},
        {"GC final hold", [](GCollectionRecord& r) { r.SetMiniGCFinalHoldTime(13.0); }},
        {"GC total", [](GCollectionRecord& r) { r.SetMiniGCTotalLength(21.0); }},
        {"GC pressure", [](GCollectionRecord& r) { r.SetMiniGCPressure(8.0); }},
    };
    for (const auto& [what, change] : changes)
    {
        // A new pair for every change, so that the difference under test is the single one between
        // the two records.
        GCollectionRecord live;
        GCollectionRecord copy(live);
        EXPECT_TRUE(copy == live) << what;
        change(copy);
        // Asked in both directions, since a comparison that looks at one side alone could miss the
        // change in one of them.
        EXPECT_FALSE(copy == live) << what;
        EXPECT_FALSE(live == copy) << what;
        // Taking the edit over carries it whole.
        live = copy;
        EXPECT_TRUE(live == copy) << what;
    }

    // A NaN never compares equal, not even with itself.
    GCollectionRecord record;
    // NaN is unequal to itself by the floating-point rules, so a copy of a record with an
    // unreadable trigger value counts as changed although nobody edited it.
    record.GetTrigger().SetTriggerValue(kNaN);
    EXPECT_FALSE(record == GCollectionRecord(record));
}

// --- Checks ---

namespace
{
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The message of a key whose _SUB key's text is replaced by the insert.
std::wstring Key(const wchar_t* key, const wchar_t* subKey, const std::wstring& insert)
{
    return GTextUtils::ReplaceAll(Key(key), Key(subKey), insert);
}

// The latest run holds a time column, the first entry column and the
// row-index column.
class CollectionRecordChecks : public DataWorldWithControllerTest
{
protected:
    // Sets up the names that the checks must find taken. The match tag ties a column to a header
    // of the record, which is why the first entry header may be called Event again, while Time is
    // refused.
    CollectionRecordChecks()
    {
        mDataSet->SetLatest(true);
        // The first pair alone spells its type. It fixes the element type of the list as a pair of
        // wide string pointers, and the braces after it convert to that type.
        for (auto [name, tag] :
             {std::pair{L"Time", L"Time"}, {L"Event", L"EWE1"}, {L"Row Index", L"RowIndex"}})
            NewColumn(name)->SetMatchTag(tag);
    }

    // The messages are listed in the order in which they are shown. Where a case shows several,
    // the code is that of the last one.
    struct Case
    {
        const char* what;
        std::function<void(GCollectionRecord&)> setUp;
        int code;
        std::vector<std::wstring> messages;
    };

    // Runs each case on a new default record: applies the set-up, validates, and compares the
    // returned code and the messages shown. The record is written out before and after to show
    // that validating changes nothing that a document stores.
    void Check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
        {
            GCollectionRecord record;
            c.setUp(record);
            // Holds the record by reference, so the second call writes the state after validation
            // and not a copy taken earlier.
            auto write = [&](std::wostream& stream) { record.WriteToXDUDStream(stream); };
            const std::wstring before = WriteToText(write);
            // Created inside the loop, so the log holds the messages of this case alone.
            ScopedMessageBoxLog boxes;
            EXPECT_EQ(c.code, record.Validate()) << c.what;
            EXPECT_EQ(c.messages, boxes.Texts()) << c.what;
            // This comparison sees what is written to a document. The trigger's source and channel
            // are not written, so a change to them would not show here.
            EXPECT_EQ(before, WriteToText(write)) << c.what;
        }
    }
};
} // namespace

// For time-based collection the length is checked first, then the interval, then whether the
// interval exceeds the length. These checks can each add a message. The trigger is looked at after
// they pass, and there the first failure ends the checks.
TEST_F(CollectionRecordChecks, TimeBasedSettingsAndTheTrigger)
{
    const std::wstring length = Key(L"ZUZI_NON_POSITIVE_EXP_LENGTH");
    const std::wstring interval = Key(L"ZUZI_NON_POSITIVE_SAMPLE_RATE");
    auto exceeds = [](const wchar_t* units)
    { return Key(L"ZUZI_DELTAT_EXCEEDS_LENGTH", L"ZUZI_DELTAT_EXCEEDS_LENGTH_TIME_UNIT_SUB", units); };
    auto times = [](double deltaT, double duration)
    {
        // Copies both numbers, because the returned function runs later, inside Check, when the
        // parameters are gone.
        return [=](GCollectionRecord& r)
        {
            r.SetDeltaT(deltaT);
            r.SetDuration(duration);
        };
    };
    // 20 samples over 19 s, triggered.
    auto triggered = [](std::function<void(GTriggerRecord&)> change)
    {
        return [=](GCollectionRecord& r)
        {
            // 19 intervals of the default 1 s and the sample at zero make 20 samples. The
            // pre-trigger cases depend on this: 20 points leave none after the trigger and fail,
            // 19 leave one and pass.
            r.SetDuration(19.0);
            r.SetTriggerEnabled(true);
            change(r.GetTrigger());
        };
    };
    // Length and excess failures return 12, interval failures 11. For 0 and 0 both messages appear
    // and 11 comes last; 0 does not exceed 0. An interval of 20 with a length of -5 gives the
    // length message and the excess message. A NaN length gives one message, because no comparison
    // with NaN is true. The trigger codes are 1 for too many pre-trigger points, 2 for the value
    // and 3 for a missing constant name.
    Check({
        {"the defaults", [](GCollectionRecord&) {}, 0, {}},
        {"nothing positive", times(0.0, 0.0), 11, {length, interval}},
        {"interval longer", times(10.0, 5.0), 12, {exceeds(L"seconds")}},
        {"in minutes",
         [&](GCollectionRecord& r)
         {
             times(10.0, 5.0)(r);
             // The unit changes the word in the message and not the comparison: 10 still exceeds
             // 5.
             r.SetTimeUnit(2);
         },
         12,
         {exceeds(L"minutes")}},
        {"negative length", times(20.0, -5.0), 12, {length, exceeds(L"seconds")}},
        {"no length", times(1.0, kNaN), 12, {length}},
        {"endless", times(1.0, kInf), 12, {length}},
        {"negative interval", times(-1.0, 10.0), 11, {interval}},
        {"endless interval", times(kInf, 10.0), 12, {interval, exceeds(L"seconds")}},
        {"trigger value",
         triggered([](GTriggerRecord& t) { t.SetTriggerValue(kNaN); }),
         2,
         {Key(L"ZUZI_BAD_NUM_TRIGGER_VALUE")}},
        {"all points before the trigger",
         triggered([](GTriggerRecord& t) { t.SetPreTriggerPoints(20); }),
         1,
         {Key(L"ZUZI_MORE_PRETRIGGER_THAN_SAMPLES", L"ZUZI_MORE_PRETRIGGER_THAN_SAMPLES_SUB", L"20")}},
        {"one after", triggered([](GTriggerRecord& t) { t.SetPreTriggerPoints(19); }), 0, {}},
        {"no constant",
         triggered([](GTriggerRecord& t) { t.SetUseConstant(true); }),
         3,
         {Key(L"ZUZI_BAD_TRIGGER_CONSTANT_COMBO")}},
        {"a constant",
         triggered(
             [](GTriggerRecord& t)
             {
                 // Together with a name the constant passes. The case before it leaves the name
                 // empty and gets code 3.
                 t.SetUseConstant(true);
                 t.SetConstantName(L"level");
             }),
         0,
         {}},
        {"the first failure ends the trigger checks",
         triggered(
             [](GTriggerRecord& t)
             {
                 // Both settings are bad, as 50 points exceed the 20 samples, yet the value is
                 // checked first and its message is the one shown.
                 t.SetTriggerValue(kInf);
                 t.SetPreTriggerPoints(50);
             }),
         2,
         {Key(L"ZUZI_BAD_NUM_TRIGGER_VALUE")}},
        {"keyboard trigger",
         [&](GCollectionRecord& r)
         {
             triggered([](GTriggerRecord& t) { t.SetTriggerValue(kNaN); })(r);
             // With fast start set the trigger settings are not checked, so the NaN value passes
             // although the trigger is enabled.
             r.SetFastStart(true);
         },
         0,
         {}},
        {"trigger off", [](GCollectionRecord& r) { r.GetTrigger().SetTriggerValue(kNaN); }, 0, {}},
        {"times first",
         [&](GCollectionRecord& r)
         {
             triggered([](GTriggerRecord& t) { t.SetTriggerValue(kNaN); })(r);
             // Must follow the triggered set-up, which sets the length to 19 s. The length of 0
             // then fails twice, for not being positive and for being shorter than the 1 s
             // interval, and the bad trigger value is never reported.
             r.SetDuration(0.0);
         },
         12,
         {length, exceeds(L"seconds")}},
    });
}

// In mode 1 the name of each header in use is checked for being empty, for characters that are not
// allowed, and against the latest run's columns and the earlier headers.
TEST_F(CollectionRecordChecks, EntryColumnHeaders)
{
    // The count and the names are separate, so a case can fill a header that is not in use or ask
    // for more columns than there are headers.
    auto headers = [](std::uint32_t count, std::vector<const wchar_t*> names)
    {
        return [=](GCollectionRecord& r)
        {
            r.SetCollectMode(1);
            r.SetNumEWEColumns(count);
            for (std::uint32_t i = 0; i < names.size(); ++i)
                r.SetEWEColumnHeader(i, Header(names[i], L"s", L"u"));
        };
    };
    const std::wstring empty = Key(L"ZUZI_EMPTY_NAME_ERROR");
    const std::wstring illegal = Key(L"ZUZI_ILLEGAL_CHARACTER_ERROR");
    auto used = [](const wchar_t* name)
    { return Key(L"ZUZI_COLUMN_NAME_USED", L"ZUZI_COLUMN_NAME_USED_SUB", name); };
    auto duplicate = [](const wchar_t* name)
    { return Key(L"ZUZI_EWE_COLUMN_NAME_DUPLICATE", L"ZUZI_EWE_COLUMN_NAME_DUPLICATE_SUB", name); };
    // The code tells which header failed. An empty or illegal name gives 4 plus the header's
    // index, a taken or repeated name 7 plus the index: an empty third name gives 4 + 2 = 6, and
    // Time as the third name 7 + 2 = 9. A repetition is reported at the later header. An empty
    // third name passes while two columns are in use, and a count of 7 checks the three headers
    // without running past them.
    Check({
        {"three good names", headers(3, {L"Volume", L"pH", L"Drops"}), 0, {}},
        {"the entry column's own name", headers(1, {L"Event"}), 0, {}},
        {"empty first", headers(1, {L""}), 4, {empty}},
        {"empty third", headers(3, {L"Volume", L"pH", L""}), 6, {empty}},
        {"third not used", headers(2, {L"Volume", L"pH", L""}), 0, {}},
        {"separator", headers(2, {L"Volume", L"p|H"}), 5, {illegal}},
        {"quote", headers(1, {L"\"V\""}), 4, {illegal}},
        {"a time column's name", headers(3, {L"Volume", L"pH", L"Time"}), 9, {used(L"Time")}},
        {"the row-index column's name", headers(1, {L"Row Index"}), 7, {used(L"Row Index")}},
        {"repeated", headers(2, {L"Volume", L"Volume"}), 8, {duplicate(L"Volume")}},
        {"repeated third", headers(3, {L"Volume", L"pH", L"Volume"}), 9, {duplicate(L"Volume")}},
        {"more than three asked", headers(7, {L"Volume", L"pH", L"Drops"}), 0, {}},
    });
}

// Mode 2 reports every failure of its single header as 10, and mode 3 has one check, with code 13.
// The other modes here pass without any check of the settings that otherMode spoils.
TEST_F(CollectionRecordChecks, SelectedEventHeaderAndDigitalEvents)
{
    auto selected = [](const wchar_t* name, bool useTime = false)
    {
        return [=](GCollectionRecord& r)
        {
            r.SetCollectMode(2);
            // With time chosen in place of the header its name is not used, so even an empty one
            // passes.
            r.SetSelectedEventTime(useTime);
            r.SetSelectedEventColumnHeader(Header(name));
        };
    };
    auto digital = [](bool end, std::uint32_t count)
    {
        return [=](GCollectionRecord& r)
        {
            r.SetCollectMode(3);
            // The number of events matters only when collection is to end after it. Zero events
            // fail with the flag set and pass without it.
            r.SetEndDigitalAfterNum(end);
            r.SetNumDigitalEvents(count);
        };
    };
    // Spoils the settings that other modes check: the length for mode 0, the first entry header
    // for mode 1 and the event count for mode 3. A result of 0 without messages shows that the
    // given mode looks at none of them.
    auto otherMode = [](int mode)
    {
        return [=](GCollectionRecord& r)
        {
            r.SetCollectMode(mode);
            r.SetDuration(0.0);
            r.SetEWEColumnHeader(0, SColumnHeader());
            r.SetEndDigitalAfterNum(true);
            r.SetNumDigitalEvents(0);
        };
    };
    // Row Index passes although the latest run has a column of that name, because that column is
    // the one the header belongs to. In entry mode the same name is refused.
    Check({
        {"the default header", selected(L"Row Index"), 0, {}},
        {"empty", selected(L""), 10, {Key(L"ZUZI_EMPTY_NAME_ERROR")}},
        {"time in place of the header", selected(L"", true), 0, {}},
        {"separator", selected(L"a|b"), 10, {Key(L"ZUZI_ILLEGAL_CHARACTER_ERROR")}},
        {"an entry column's name",
         selected(L"Event"),
         10,
         {Key(L"ZUZI_COLUMN_NAME_USED", L"ZUZI_COLUMN_NAME_USED_SUB", L"Event")}},
        {"a new name", selected(L"Trial"), 0, {}},
        {"stop after none", digital(true, 0), 13, {Key(L"ZUZI_DIGITAL_EVENTS_NUMPOINTS_ERROR")}},
        {"stop after one", digital(true, 1), 0, {}},
        {"no stop", digital(false, 0), 0, {}},
        {"full spectrum", otherMode(4), 0, {}},
        {"chromatograph", otherMode(5), 0, {}},
        {"unknown mode", otherMode(9), 0, {}},
    });
}

// Without an acquisition controller there is no latest run whose names
// could be taken.
TEST(CollectionRecordWithoutController, NamesAreCheckedOnlyAmongTheHeaders)
{
    TestAppBrain brain;
    GCollectionRecord record;
    record.SetCollectMode(1);
    record.SetNumEWEColumns(2);
    // In the tests with a latest run the name Time is refused as taken. Here it has to differ only
    // from the first header, which keeps its default name.
    record.SetEWEColumnHeader(1, Header(L"Time"));
    EXPECT_EQ(0, record.Validate());
}

// --- Texts ---

TEST(CollectionRecord, ModeNames)
{
    // The position in this list is the mode number, so the order must not change.
    const wchar_t* keys[] = {
        L"ZUZI_DATA_COLLECT_MODE_TIME_BASED",     L"ZUZI_DATA_COLLECT_MODE_EVENTS_WITH_ENTRY",
        L"ZUZI_DATA_COLLECT_MODE_SELECTED_EVENT", L"ZUZI_DATA_COLLECT_MODE_DIGITAL_EVENT",
        L"ZUZI_DATA_COLLECT_MODE_FULL_SPECTRUM",  L"ZUZI_DATA_COLLECT_MODE_MINIGC",
    };
    for (int mode = 0; mode < 6; ++mode)
        EXPECT_EQ(Key(keys[mode]), GCollectionRecord::GetCollectModeName(mode)) << mode;
    // Numbers on either side of the six modes give an empty name and no failure.
    EXPECT_EQ(L"", GCollectionRecord::GetCollectModeName(-1));
    EXPECT_EQ(L"", GCollectionRecord::GetCollectModeName(6));
    // Six modes have names, but just the first two are offered for choice. The list of names must
    // follow the same order as the list of numbers.
    EXPECT_EQ((std::vector<int>{0, 1}), GCollectionRecord::GetAvailableCollectModes());
    EXPECT_EQ((std::vector<std::wstring>{Key(keys[0]), Key(keys[1])}),
              GCollectionRecord::GetAvailableCollectModeNames());
}

// The text names a length in mode 0, given by the controller and shown in the record's time unit.
// In mode 1, or while a fast collection is running, the insert is empty.
TEST_F(CollectionRecordChecks, TheExtendCommandNamesTheExtendedLength)
{
    auto text = [](const std::wstring& insert)
    {
        return GTextUtils::ReplaceAll(Key(L"ZUZI_EXTEND_COLLECTION"), Key(L"ZUZI_EXTEND_COLLECTION_SUB"),
                                      insert);
    };
    struct Case
    {
        int mode;
        int timeUnit;
        bool collecting;
        bool fast;
        std::wstring expected;
    };
    // 15 s in minutes are 15 / 60 = 0.25. Collecting alone or the fast flag alone keeps the length
    // in the text; both together remove it.
    const Case cases[] = {
        {0, 1, false, false, text(L"(15 s)")}, {0, 2, false, false, text(L"(0.25 min)")},
        {0, 1, true, false, text(L"(15 s)")},  {0, 1, false, true, text(L"(15 s)")},
        {0, 1, true, true, text(L"")},         {1, 1, false, false, text(L"")},
    };
    for (const Case& c : cases)
    {
        // This is the controller's own record, reached by reference and used again by the next
        // case, so each case has to set the mode and the unit anew.
        GCollectionRecord& record = *mController.GetCollectionRecord(true);
        record.SetCollectMode(c.mode);
        record.SetTimeUnit(c.timeUnit);
        mController.mCollecting = c.collecting;
        mController.mFastWithSensors = c.fast;
        EXPECT_EQ(c.expected, record.GetExtendCollectionText())
            << c.mode << c.timeUnit << c.collecting << c.fast;
    }
    // The length the controller gives, as it gives it.
    mController.mCollecting = false;
    mController.mExtendedLength = 1234.5;
    // A new record has a length of 10 s of its own, so 1234.5 can come from the controller alone.
    EXPECT_EQ(text(L"(1234.5 s)"), GCollectionRecord().GetExtendCollectionText());
}

// --- Documents ---

namespace
{
// A document and an acquisition controller whose block holds the record.
class CollectionRecordDocument : public DocumentTest
{
protected:
    // Reads the tags as the controller's block, which offers each tag to the
    // record, up to the block's end.
    GFileIO::EReadError Read(GCollectionRecord& record, const std::wstring& tags)
    {
        // The tag behind the block is there to show how far the record read. If it took too much,
        // After would be gone; if it stopped early, a tag of the block would come next.
        std::wistringstream stream(L"<DUDBrain>\n" + tags + L"\n</DUDBrain>\n<After>");
        GFileIO reader(stream, 0, L"test");
        // The opening tag has to be consumed first, because the record starts reading inside the
        // block.
        EXPECT_EQ(GFileIO::kTagDUDBrain, reader.GetNextTag());
        record.ReadFromFile(reader);
        // The block and nothing more was read, unless the reader found damage.
        if (!reader.HasReadError())
        {
            // After is not a tag the reader knows, so its kind is the unrecognized one and its
            // name has to be compared as well.
            EXPECT_EQ(GFileIO::kUnrecognizedTag, reader.GetNextTag());
            EXPECT_EQ(L"After", reader.GetCurrentTagName());
        }
        return reader.GetReadError();
    }

    // Declared before the scope that holds its address. Members are destroyed in reverse order, so
    // the scope ends while the controller still exists.
    TestDUDBrain mController;
    ScopedDUDBrain mControllerScope{&mController};
};

// Every setting away from its default.
GCollectionRecord Edited()
{
    GCollectionRecord r;
    r.SetCollectMode(1);
    r.SetTimeUnit(2);
    r.SetContinuous(true);
    r.SetRepeat(true);
    r.SetTriggerEnabled(true);
    r.SetDeltaT(0.25);
    r.SetDuration(7.5);
    r.SetOversampling(true);
    r.SetNumEWEColumns(3);
    r.SetEWEColumnHeader(0, Header(L"Volume", L"V", L"mL"));
    r.SetEWEColumnHeader(1, Header(L"pH"));
    r.SetEWEColumnHeader(2, Header(L"Temp\xE9rature <1> & \x2013", L"T", L"\u00B0C"));
    // Accented letters, markup and a dash in one label, to pass through both the character
    // encoding and the escaping. The \xE9 escape ends at the r because that is no hexadecimal
    // digit; a letter from a to f in its place would become part of the number.
    r.SetSelectedEventTime(true);
    r.SetSelectedEventColumnHeader(Header(L"Trial", L"Tr", L"#"));
    r.SetEndDigitalAfterNum(true);
    r.SetNumDigitalEvents(25);
    GTriggerRecord& t = r.GetTrigger();
    t.SetTriggerType(1);
    t.SetTriggerValue(-0.125);
    t.SetUseConstant(true);
    t.SetConstantName(L"level");
    t.SetPreTriggerPoints(5);
    // The source and channel are set although documents do not store them, so the test that reads
    // the record back can show that they return to their defaults.
    t.SetSourceID(44);
    t.SetChannelIndex(3);
    r.SetRadiationInterval(2.5);
    r.SetRadiationIntervalTimeUnit(0);
    r.SetStoreLatestMax(4);
    r.SetEWEAverageData(true);
    r.SetSEAverageData(true);
    r.SetMiniGCStartTemp(40.5);
    r.SetMiniGCHoldTime(1.5);
    r.SetMiniGCRampRate(7.25);
    r.SetMiniGCFinalTemp(80.0);
    r.SetMiniGCFinalHoldTime(3.0);
    r.SetMiniGCTotalLength(12.5);
    // So small a value would be lost if it were written with a fixed handful of decimals. It is
    // compared exactly after reading.
    r.SetMiniGCPressure(6.5e-7);
    return r;
}
} // namespace

TEST_F(CollectionRecordDocument, TheRecordIsWrittenInTagOrderAndReadsBack)
{
    const GCollectionRecord record = Edited();
    // Two drop counters among the sensors, and a Tarvik with enhanced timing.
    mController.AddSensor(20, 1, L"QDC");
    // A sensor of another kind between the two drop counters, so they have to be picked out of a
    // mixed list.
    mController.AddSensor(20, 2, L"Temp");
    mController.AddSensor(21, 1, L"QDC");
    ZIVATarvikSource tarvik(nullptr);
    mController.AddSource(&tarvik);

    TestFolder folder;
    // The record writes its own tags and no enclosing block, so the block that the reader expects
    // is added here.
    auto write = [&](std::wostream& stream)
    {
        GFileIO::WriteStartTag(stream, GFileIO::kTagDUDBrain, true);
        record.WriteToXDUDStream(stream);
        GFileIO::WriteEndTag(stream, GFileIO::kTagDUDBrain, true);
    };
    const std::string plain = WriteToFile(folder, write);
    // The text is compared with a stored file, which fixes the order of the tags and the form of
    // the numbers. A change to either shows up here.
    ExpectGolden("CollectionRecord.tvrk", plain);

    ScopedCommaUser comma(*mBrain.GetPreferences());
    // A user whose decimal mark is a comma must get the same file byte for byte; numbers in
    // documents do not follow the user's preference.
    EXPECT_EQ(plain, WriteToFile(folder, write));
    WriteToFile(folder, write, true);
    GFileRef ref(folder.Wide("document.tvrk"), 0);
    // Fatal on failure, because the next line uses the stream. The comma preference is still in
    // effect, so reading is covered by it too.
    ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
    GFileIO reader(*ref.GetStream(), 0, L"test");
    ASSERT_EQ(GFileIO::kTagDUDBrain, reader.GetNextTag());
    // Has to be set before reading, because the record compares the document's version when it
    // meets the enhanced-timing tag.
    mDocument->SetFileVersion(mBrain.GetPreferences()->GetProductVersion());
    GCollectionRecord read;
    read.ReadFromFile(reader);
    EXPECT_FALSE(reader.HasReadError());

    // The trigger sensor the dialog chose is not stored.
    GCollectionRecord expected = record;
    // The expected record is the written one with the trigger's source and channel put back to
    // what a new record has.
    expected.GetTrigger().SetSourceID(0);
    expected.GetTrigger().SetChannelIndex(-1);
    EXPECT_TRUE(read == expected);
    // 7.5 s at 0.25 s are 30 intervals, and the sample at zero, which Edited leaves on, makes 31.
    EXPECT_EQ(31u, read.GetNumSamples());
    EXPECT_EQ(L"Temp\xE9rature <1> & \x2013", read.GetEWEColumnHeader(2).name);
    EXPECT_EQ(6.5e-7, read.GetMiniGCPressure());
    // This program's own documents keep enhanced timing with each interface.
    EXPECT_TRUE(mController.mEnhancedTimingCalls.empty());
}

// Labels and the trigger's constant name are typed by users: markup, line
// breaks and escapes in them must not end their tag early or change on the
// way back.
TEST_F(CollectionRecordDocument, LabelsHoldingMarkupAndLineBreaksReadBackAsTyped)
{
    GCollectionRecord record;
    // The name holds its own end tag, and the units hold the five characters of a character
    // reference typed as plain text, which must not come back as a less-than sign.
    record.SetEWEColumnHeader(0, Header(L"a</DUDColumnHeaderName>b", L"x\ny", L"&#60; & <"));
    record.SetEWEColumnHeader(1, Header(L"</DUDColumnHeader>", L"\r\n", L"R&D"));
    // Written without escaping, this name would end its tag and open a repeat tag with the value
    // 1. The check of the repeat flag at the end would then fail, and the units would close the
    // whole block early.
    record.SetSelectedEventColumnHeader(
        Header(L"</DUDCollectionSelectedEventName><DUDCollectionRepeat>1", L"s\nt", L"</DUDBrain>"));
    record.GetTrigger().SetConstantName(L"k</DUDTriggerConstant><DUDCollectionRepeat>1\n&#60;");
    const std::wstring text = WriteToText([&](std::wostream& stream) { record.WriteToXDUDStream(stream); });

    GCollectionRecord read;
    EXPECT_EQ(GFileIO::kReadOK, Read(read, text));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(read.GetEWEColumnHeader(i) == record.GetEWEColumnHeader(i)) << i;
    EXPECT_TRUE(read.GetSelectedEventColumnHeader() == record.GetSelectedEventColumnHeader());
    EXPECT_EQ(read.GetTrigger().GetConstantName(), record.GetTrigger().GetConstantName());
    EXPECT_FALSE(read.GetRepeat());
}

// Each tag takes effect when it is read, through the values the record holds at that moment. The
// same tags in another order can therefore give another result.
TEST_F(CollectionRecordDocument, TagsUpdateTheirFieldsInFileOrder)
{
    struct Case
    {
        const char* what;
        std::wstring tags;
        std::function<void(const GCollectionRecord&)> check;
    };
    auto tag = [](const std::wstring& name, const std::wstring& content)
    { return L"<" + name + L">" + content + L"</" + name + L">\n"; };
    // The cases start from the edited record and not from defaults, so a kept value can be told
    // from a reset one: the time unit was 2, and the unknown unit 7 makes it 1. A stored count of
    // 99 stands until a later interval or length recomputes it, as 10 / 1 + 1 = 11. Oversampling
    // is on for 2 and off for 1 and 0, while the plain flags are on for 1 alone.
    const Case cases[] = {
        {"a stored count as it stands", tag(L"DUDCollectionNumSamples", L"99"),
         [](const GCollectionRecord& r) { EXPECT_EQ(99u, r.GetNumSamples()); }},
        {"a stored count recomputed by the length that follows",
         tag(L"DUDCollectionSampleAtZero", L"1") + tag(L"DUDCollectionDeltaT", L"1") +
             tag(L"DUDCollectionNumSamples", L"99") + tag(L"DUDCollectionMaxDuration", L"10"),
         [](const GCollectionRecord& r) { EXPECT_EQ(11u, r.GetNumSamples()); }},
        {"the trigger counted as it stood when the length was read",
         tag(L"DUDCollectionSampleAtZero", L"0") + tag(L"DUDCollectionDeltaT", L"1") +
             tag(L"DUDCollectionMaxDuration", L"10") + tag(L"DUDCollectionTriggerEnabled", L"0"),
         [](const GCollectionRecord& r)
         {
             // The edited record has its trigger on, so the length gives 10 intervals + 1 although
             // the sample at zero is off. The trigger is switched off afterwards, which leaves the
             // count alone.
             EXPECT_EQ(11u, r.GetNumSamples());
             EXPECT_FALSE(r.GetTriggerEnabled());
         }},
        {"keyboard trigger keeps the trigger on",
         tag(L"DUDFastStart", L"1") + tag(L"DUDCollectionTriggerEnabled", L"0"),
         [](const GCollectionRecord& r) { EXPECT_TRUE(r.GetTriggerEnabled()); }},
        {"the trigger read before the keyboard trigger",
         tag(L"DUDCollectionTriggerEnabled", L"0") + tag(L"DUDFastStart", L"1"),
         [](const GCollectionRecord& r) { EXPECT_FALSE(r.GetTriggerEnabled()); }},
        {"oversampling 2", tag(L"DUDCollectionOversampling", L"2"),
         [](const GCollectionRecord& r) { EXPECT_TRUE(r.GetOversampling()); }},
        {"oversampling 1", tag(L"DUDCollectionOversampling", L"1"),
         [](const GCollectionRecord& r) { EXPECT_FALSE(r.GetOversampling()); }},
        {"oversampling 0", tag(L"DUDCollectionOversampling", L"0"),
         [](const GCollectionRecord& r) { EXPECT_FALSE(r.GetOversampling()); }},
        {"a flag other than 1", tag(L"DUDContinuous", L"true") + tag(L"DUDCollectionRepeat", L"2"),
         [](const GCollectionRecord& r) { EXPECT_FALSE(r.GetContinuous() || r.GetRepeat()); }},
        {"hours", tag(L"DUDCollectionTimeUnit", L"3"),
         [](const GCollectionRecord& r) { EXPECT_EQ(3, r.GetTimeUnit()); }},
        {"an unknown time unit", tag(L"DUDCollectionTimeUnit", L"7"),
         [](const GCollectionRecord& r) { EXPECT_EQ(1, r.GetTimeUnit()); }},
        {"a negative time unit", tag(L"DUDCollectionTimeUnit", L"-1"),
         [](const GCollectionRecord& r) { EXPECT_EQ(1, r.GetTimeUnit()); }},
        {"two entry columns", tag(L"DUDCollectionNumEWEColumns", L"2"),
         [](const GCollectionRecord& r) { EXPECT_EQ(2u, r.GetNumEWEColumns()); }},
        {"more entry columns than headers", tag(L"DUDCollectionNumEWEColumns", L"40"),
         [](const GCollectionRecord& r) { EXPECT_EQ(3u, r.GetNumEWEColumns()); }},
        {"a negative count of entry columns", tag(L"DUDCollectionNumEWEColumns", L"-1"),
         [](const GCollectionRecord& r) { EXPECT_EQ(3u, r.GetNumEWEColumns()); }},
        {"unreadable numbers",
         tag(L"DUDCollectionDeltaT", L"fast") + tag(L"DUDCollectionUserCollectMode", L"x"),
         [](const GCollectionRecord& r)
         {
             // Text that is no number reads as NaN for the interval, and the count recomputed from
             // it is 0. For the mode it reads as 0, in place of the 1 that the record had.
             EXPECT_TRUE(std::isnan(r.GetDeltaT()));
             EXPECT_EQ(0u, r.GetNumSamples());
             EXPECT_EQ(0, r.GetCollectMode());
         }},
        {"no header tags",
         tag(L"DUDCollectionUserCollectMode", L"2") + tag(L"DUDCollectionDropCounterMode", L"4"),
         [](const GCollectionRecord& r)
         {
             // Without any header tag the headers stay as they were; reading does not clear them
             // first.
             for (std::uint32_t i = 0; i < 3; ++i)
                 EXPECT_EQ(Edited().GetEWEColumnHeader(i), r.GetEWEColumnHeader(i));
             EXPECT_EQ(Edited().GetSelectedEventColumnHeader(), r.GetSelectedEventColumnHeader());
             EXPECT_EQ(2, r.GetCollectMode());
         }},
        {"tags of the controller",
         tag(L"DUDChannel", L"<DUDChannelTrigger>1</DUDChannelTrigger>") +
             tag(L"DUDCollectionMiniGCPressure", L"9"),
         [](const GCollectionRecord& r) { EXPECT_EQ(9.0, r.GetMiniGCPressure()); }},
        {"the older trigger block",
         L"<DUDTrigger>\n" + tag(L"DUDTriggerValue", L"3.5") + tag(L"DUDTriggerUnits", L"V") +
             tag(L"DUDTriggerType", L"1") + L"</DUDTrigger>\n" + tag(L"DUDRadiationInterval", L"60"),
         [](const GCollectionRecord& r)
         {
             // The tags inside the block reach the trigger, and the radiation interval behind it
             // shows that reading goes on after the block has closed.
             EXPECT_EQ(3.5, r.GetTrigger().GetTriggerValue());
             EXPECT_EQ(1, r.GetTrigger().GetTriggerType());
             EXPECT_EQ(60.0, r.GetRadiationInterval());
         }},
    };
    for (const Case& c : cases)
    {
        GCollectionRecord record = Edited();
        EXPECT_EQ(GFileIO::kReadOK, Read(record, c.tags)) << c.what;
        // The check functions do not know which case they belong to. The trace adds its name to
        // any failure inside them.
        SCOPED_TRACE(c.what);
        c.check(record);
    }
}

// These tags stand among the record's in older documents, but their values belong to the
// controller's default output settings. The record hands them on and stays equal to a new one.
TEST_F(CollectionRecordDocument, OlderAnalogOutputTagsReachTheController)
{
    GCollectionRecord record;
    Read(record, L"<DUDAnalogOutWaveForm>6</DUDAnalogOutWaveForm>\n"
                 L"<DUDAnalogOutFrequency>12.5</DUDAnalogOutFrequency>\n"
                 L"<DUDAnalogOutAmplitude>1.5</DUDAnalogOutAmplitude>\n");
    const SAnalogOutSettings& settings = mController.GetDefaultAnalogOutSettings();
    EXPECT_EQ(6, settings.waveform);
    EXPECT_EQ(12.5, settings.frequency);
    EXPECT_EQ(1.5, settings.amplitude);
    EXPECT_TRUE(record == GCollectionRecord());
}

// Entry and row-index columns of the latest run keep their own labels over
// those a document stores.
TEST_F(CollectionRecordDocument, HeadersFollowTheLatestRunsColumns)
{
    // The columns replace stored labels only while their data set is the latest one, as the second
    // half of the test shows by clearing this flag.
    mDataSet->SetLatest(true);
    GColumn* entry = NewColumn(L"Drops");
    entry->SetMatchTag(L"EWE1");
    entry->SetShortName(L"D");
    entry->SetUnits(L"drops");
    GColumn* third = NewColumn(L"Mass");
    third->SetMatchTag(L"EWE3");
    third->SetShortName(L"M");
    GColumn* row = NewColumn(L"Sample");
    row->SetMatchTag(L"RowIndex");
    row->SetShortName(L"S");
    // A tag without a number belongs to none of the three headers, so this column must not replace
    // any label.
    NewColumn(L"Other")->SetMatchTag(L"EWE");

    auto block = [](const std::wstring& name)
    {
        return L"<DUDColumnHeader>\n<DUDColumnHeaderName>" + name +
               L"</DUDColumnHeaderName>\n<DUDColumnHeaderShortName>s</DUDColumnHeaderShortName>\n"
               L"<DUDColumnHeaderUnits>u</DUDColumnHeaderUnits>\n</DUDColumnHeader>\n";
    };
    GCollectionRecord record;
    // Three blocks fill the three headers in order. Headers 1 and 3 then take the labels of the
    // columns tagged EWE1 and EWE3, and the second, which has no column, keeps what was stored.
    Read(record, block(L"One") + block(L"Two") + block(L"Three") +
                     L"<DUDCollectionSelectedEventName>Trial</DUDCollectionSelectedEventName>\n"
                     L"<DUDCollectionSelectedEventUnits>#</DUDCollectionSelectedEventUnits>\n");
    EXPECT_EQ(Header(L"Drops", L"D", L"drops"), record.GetEWEColumnHeader(0));
    EXPECT_EQ(Header(L"Two", L"s", L"u"), record.GetEWEColumnHeader(1));
    // The column's label is taken whole: its empty units replace the stored u as well.
    EXPECT_EQ(Header(L"Mass", L"M", L""), record.GetEWEColumnHeader(2));
    EXPECT_EQ(Header(L"Sample", L"S", L""), record.GetSelectedEventColumnHeader());

    // Without a latest run the stored labels stand.
    mDataSet->SetLatest(false);
    // The same record reads again, and the first block lands on the first header once more, not
    // behind the three of the earlier read.
    Read(record, block(L"One") + L"<DUDCollectionSelectedEventUnits>#</DUDCollectionSelectedEventUnits>\n");
    EXPECT_EQ(Header(L"One", L"s", L"u"), record.GetEWEColumnHeader(0));
    // This block stores units alone, so the name and short name are still those left by the first
    // read.
    EXPECT_EQ(Header(L"Sample", L"S", L"#"), record.GetSelectedEventColumnHeader());
}

// A damaged document may hold more headers than three, or a header's short
// name or units before its name: every header tag lands on one of the three.
TEST_F(CollectionRecordDocument, HeaderTagsOutOfOrderStayWithinTheThreeHeaders)
{
    // Gives each header a name and equal units but no short name, so a misplaced text can be
    // traced to the header it came from.
    auto names = [](std::initializer_list<const wchar_t*> list)
    {
        std::wstring tags;
        for (const wchar_t* name : list)
            tags += L"<DUDColumnHeaderName>" + std::wstring(name) +
                    L"</DUDColumnHeaderName>\n"
                    L"<DUDColumnHeaderUnits>" +
                    name + L"</DUDColumnHeaderUnits>\n";
        return tags;
    };
    GCollectionRecord record;
    // Traced through: A, B and C fill the three headers, and each units tag moves the place on,
    // from the third back to the first. So x and y land on A, D and E replace the second and third
    // headers, and z overwrites y on the first.
    Read(record, names({L"A", L"B", L"C"}) +
                     L"<DUDColumnHeaderShortName>x</DUDColumnHeaderShortName>\n"
                     L"<DUDColumnHeaderUnits>y</DUDColumnHeaderUnits>\n" +
                     names({L"D", L"E"}) + L"<DUDColumnHeaderUnits>z</DUDColumnHeaderUnits>\n");
    // The fourth header's short name and units went to the first, as did the
    // units after the sixth.
    EXPECT_EQ(Header(L"A", L"x", L"z"), record.GetEWEColumnHeader(0));
    EXPECT_EQ(Header(L"D", L"", L"D"), record.GetEWEColumnHeader(1));
    EXPECT_EQ(Header(L"E", L"", L"E"), record.GetEWEColumnHeader(2));
}

// Past a certain depth the reader gives up with an error of its own instead of following each
// level down. The value in the innermost block is not taken over, so the trigger keeps its default
// of 0.
TEST_F(CollectionRecordDocument, BlocksNestedBeyondAnyDocumentAreSkipped)
{
    std::wstring tags;
    for (int i = 0; i < 300; ++i)
        tags += L"<DUDTrigger>\n";
    tags += L"<DUDTriggerValue>4</DUDTriggerValue>\n";
    for (int i = 0; i < 300; ++i)
        tags += L"</DUDTrigger>\n";
    GCollectionRecord record;
    EXPECT_EQ(GFileIO::kReadTooDeep, Read(record, tags));
    EXPECT_EQ(0.0, record.GetTrigger().GetTriggerValue());
}

// Older documents name the trigger sensor by its channel on the first device
// source; the record's own trigger fields keep their values.
TEST_F(CollectionRecordDocument, AnOlderTriggerChannelMarksTheSensorOnIt)
{
    TestDeviceSource first(33, nullptr);
    TestDeviceSource second(33, nullptr);
    struct Case
    {
        const wchar_t* tag;
        const wchar_t* value;
        int markedChannel; // on the first source; 0 for none
    };
    // A channel number from 1 to 6 names that channel, 0 stands for channel 1, and 11 and 12 stand
    // for 5 and 6, which is the number less 6. Other numbers mark nothing; the smallest integer is
    // there because subtracting from it would overflow. A channel index is taken as it stands, so
    // 9 and -1 find no sensor.
    const Case cases[] = {
        {L"DUDTriggerChannelNumber", L"0", 1},
        {L"DUDTriggerChannelNumber", L"1", 1},
        {L"DUDTriggerChannelNumber", L"4", 4},
        {L"DUDTriggerChannelNumber", L"6", 6},
        {L"DUDTriggerChannelNumber", L"11", 5},
        {L"DUDTriggerChannelNumber", L"12", 6},
        {L"DUDTriggerChannelNumber", L"7", 0},
        {L"DUDTriggerChannelNumber", L"10", 0},
        {L"DUDTriggerChannelNumber", L"13", 0},
        {L"DUDTriggerChannelNumber", L"-1", 0},
        {L"DUDTriggerChannelNumber", L"-2147483648", 0},
        {L"DUDTriggerChannelIndex", L"3", 3},
        {L"DUDTriggerChannelIndex", L"5", 5},
        {L"DUDTriggerChannelIndex", L"9", 0},
        {L"DUDTriggerChannelIndex", L"-1", 0},
    };
    for (const Case& c : cases)
    {
        // A new controller with new sensors for each case, so a mark set by one case cannot be
        // counted in the next.
        TestDUDBrain controller;
        ScopedDUDBrain scope(&controller);
        controller.AddSource(&first);
        controller.AddSource(&second);
        for (int channel = 1; channel <= 6; ++channel)
            controller.AddSensor(first.GetID(), channel);
        // Channel 5 exists on the second source too. A search by channel alone would mark this
        // sensor as well in the cases that lead to channel 5.
        ZIVASensor* onSecond = controller.AddSensor(second.GetID(), 5);

        GCollectionRecord record;
        // The record is given another source and channel beforehand, so the checks at the end can
        // show that the old tag does not overwrite them.
        record.GetTrigger().SetSourceID(second.GetID());
        record.GetTrigger().SetChannelIndex(2);
        Read(record, L"<" + std::wstring(c.tag) + L">" + c.value + L"</" + c.tag + L">");
        // All marked sensors are collected and compared as a list, so one mark too many fails just
        // like a missing or wrong one.
        std::vector<int> marked;
        for (const auto& sensor : controller.mSensors)
            if (sensor->GetTrigger())
                marked.push_back(sensor->GetChannelIndex());
        // The braces make a list with the one channel in it. With parentheses the number would be
        // the length of a list of zeros.
        EXPECT_EQ(c.markedChannel ? std::vector<int>{c.markedChannel} : std::vector<int>{}, marked)
            << c.tag << " " << c.value;
        EXPECT_FALSE(onSecond->GetTrigger());
        EXPECT_EQ(second.GetID(), record.GetTrigger().GetSourceID());
        EXPECT_EQ(2, record.GetTrigger().GetChannelIndex());
    }

    // Without device sources no sensor is marked.
    TestDUDBrain empty;
    ScopedDUDBrain scope(&empty);
    // The sensor has source ID 0. A search that used 0 when there is no first source would find it
    // and mark it.
    ZIVASensor* sensor = empty.AddSensor(0, 1);
    GCollectionRecord record;
    Read(record, L"<DUDTriggerChannelIndex>1</DUDTriggerChannelIndex>");
    EXPECT_FALSE(sensor->GetTrigger());
}

// The enhanced-timing flag of the collection settings is what documents kept
// before each interface kept its own.
TEST_F(CollectionRecordDocument, EnhancedTimingActsOnlyOnOlderDocuments)
{
    const std::wstring change = Key(L"ZUZI_VERSION_ENHANCEDTIMING_CHANGE");
    // Fatal, because the cases below cut the last character off this text. With an empty text the
    // position would wrap round and the replace call would throw.
    ASSERT_FALSE(change.empty());
    struct Case
    {
        std::wstring version;
        const wchar_t* flag;
        std::vector<bool> calls;
    };
    // A document is older when it has no version or one below the change. If the text were 1.5,
    // the second row would use "1." and the third 1.0, both older. The version itself, the same
    // with .1 added, and 9 are not older, and the controller gets no call. For an older document
    // the flag is passed on once, as the value it has.
    const Case cases[] = {
        {L"", L"1", {true}},
        {change.substr(0, change.size() - 1), L"0", {false}},
        {std::wstring(change).replace(change.size() - 1, 1, L"0"), L"1", {true}},
        {change, L"1", {}},
        {change + L".1", L"0", {}},
        {L"9", L"1", {}},
    };
    for (const Case& c : cases)
    {
        // The fixture's controller serves all cases, so the calls of the case before have to be
        // cleared.
        mController.mEnhancedTimingCalls.clear();
        mDocument->SetFileVersion(c.version);
        GCollectionRecord record;
        Read(record,
             L"<DUDCollectionEnhancedTiming>" + std::wstring(c.flag) + L"</DUDCollectionEnhancedTiming>");
        EXPECT_EQ(c.calls, mController.mEnhancedTimingCalls)
            << "version \"" << GTextUtils::ConvertWideToNarrow(c.version) << "\"";
        // The flag goes to the controller and leaves no trace in the record, whichever version the
        // document has.
        EXPECT_TRUE(record == GCollectionRecord());
    }

    // Without a document nothing is older.
    mBrain.RemoveChildByID(mDocument->GetID());
    // Deleted after it has been taken out of the application's children, so nothing there still
    // refers to it. The order also matters because its ID is needed for the removal.
    delete mDocument;
    mController.mEnhancedTimingCalls.clear();
    GCollectionRecord record;
    Read(record, L"<DUDCollectionEnhancedTiming>1</DUDCollectionEnhancedTiming>");
    EXPECT_TRUE(mController.mEnhancedTimingCalls.empty());
}

// Without an acquisition controller the record reads and writes on its own.
TEST(CollectionRecordWithoutController, WritesNoDropCountersOrEnhancedTimingAndReadsTheRest)
{
    TestAppBrain brain;
    // The reader must know the tags before the first one is read, and this test has no document
    // fixture around it.
    GFileIO::InitTagTypes();
    GCollectionRecord record;
    const std::wstring text = WriteToText([&](std::wostream& stream) { record.WriteToXDUDStream(stream); });
    // The drop counters and the enhanced timing come from the controller. Without one both tags
    // are still written, with 0.
    EXPECT_NE(std::wstring::npos,
              text.find(L"<DUDCollectionDropCounterMode>0</DUDCollectionDropCounterMode>"));
    EXPECT_NE(std::wstring::npos, text.find(L"<DUDCollectionEnhancedTiming>0</DUDCollectionEnhancedTiming>"));
    // Oversampling off is written as 1.
    EXPECT_NE(std::wstring::npos, text.find(L"<DUDCollectionOversampling>1</DUDCollectionOversampling>"));

    // The first two tags are meant for the controller. With none there they must be passed over
    // without an error, and the tags behind them must still arrive.
    std::wistringstream stream(L"<DUDBrain>\n<DUDAnalogOutWaveForm>3</DUDAnalogOutWaveForm>\n"
                               L"<DUDTriggerChannelNumber>2</DUDTriggerChannelNumber>\n"
                               L"<DUDColumnHeaderUnits>u</DUDColumnHeaderUnits>\n"
                               L"<DUDCollectionRepeat>1</DUDCollectionRepeat>\n</DUDBrain>\n");
    GFileIO reader(stream, 0, L"test");
    ASSERT_EQ(GFileIO::kTagDUDBrain, reader.GetNextTag());
    record.ReadFromFile(reader);
    EXPECT_FALSE(reader.HasReadError());
    EXPECT_TRUE(record.GetRepeat());
    // The units tag comes without a name or an enclosing header block and still lands on the first
    // header.
    EXPECT_EQ(L"u", record.GetEWEColumnHeader(0).units);
}
