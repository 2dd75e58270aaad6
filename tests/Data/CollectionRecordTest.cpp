// The collection and trigger records: defaults, the number of samples,
// copying and comparing.
#include "DataTestSupport.h"

#include "GCollectionRecord.h"
#include "GTextUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
SColumnHeader Header(const std::wstring& name, const std::wstring& shortName = L"",
                     const std::wstring& units = L"")
{
    return {name, shortName, units};
}
} // namespace

TEST(CollectionRecord, ADefaultRecordTakesElevenSamplesOverTenSeconds)
{
    const GCollectionRecord record;
    EXPECT_EQ(0, record.GetCollectMode());
    EXPECT_EQ(1, record.GetTimeUnit());
    EXPECT_EQ(1.0, record.GetDeltaT());
    EXPECT_EQ(10.0, record.GetDuration());
    EXPECT_EQ(11u, record.GetNumSamples());
    EXPECT_TRUE(record.GetSampleAtZero());
    EXPECT_FALSE(record.GetTriggerEnabled());
    EXPECT_EQ(1u, record.GetNumEWEColumns());
    EXPECT_EQ(10u, record.GetNumDigitalEvents());
    EXPECT_EQ(5.0, record.GetRadiationInterval());
    EXPECT_EQ(7.0, record.GetMiniGCPressure());
    EXPECT_EQ(Header(GTextUtils::GetStringByKey(L"ZUZI_EWE1_NAME"),
                     GTextUtils::GetStringByKey(L"ZUZI_EWE1_SHORT"),
                     GTextUtils::GetStringByKey(L"ZUZI_EWE1_UNITS")),
              record.GetEWEColumnHeader(0));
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
    EXPECT_EQ(-1, trigger.GetChannelIndex());
}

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
        record.SetTriggerEnabled(c.trigger);
        record.SetSampleAtZero(c.sampleAtZero);
        record.SetDeltaT(c.deltaT);
        record.SetDuration(c.duration);
        EXPECT_EQ(c.expected, record.GetNumSamples()) << c.deltaT << " s over " << c.duration << " s";
    }

    // Each of the three setters recomputes.
    GCollectionRecord record;
    record.SetDuration(5.0);
    EXPECT_EQ(6u, record.GetNumSamples());
    record.SetSampleAtZero(false);
    EXPECT_EQ(5u, record.GetNumSamples());
    record.SetDeltaT(0.5);
    EXPECT_EQ(10u, record.GetNumSamples());
    // The trigger flag alone does not.
    record.SetTriggerEnabled(true);
    EXPECT_EQ(10u, record.GetNumSamples());
}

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
        GCollectionRecord live;
        GCollectionRecord copy(live);
        EXPECT_TRUE(copy == live) << what;
        change(copy);
        EXPECT_FALSE(copy == live) << what;
        EXPECT_FALSE(live == copy) << what;
        // Taking the edit over carries it whole.
        live = copy;
        EXPECT_TRUE(live == copy) << what;
    }

    // A NaN never compares equal, not even with itself.
    GCollectionRecord record;
    record.GetTrigger().SetTriggerValue(kNaN);
    EXPECT_FALSE(record == GCollectionRecord(record));
}
