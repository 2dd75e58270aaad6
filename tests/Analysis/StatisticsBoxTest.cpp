// The statistics box on a real graph on the page of PageFixture: the values
// over ranges, the histogram's raw values, the wavelength colour, the spoken
// text and the keyed precision.
#include "../Brain/PageFixture.h"
#include "../support/OverriddenStringTables.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GHistogramSource.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphHistogram.h"
#include "GUIHelperDataStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Fixture for the statistics box: Plot puts a two-column graph on the page, Box attaches a
// statistics helper to its trace, and Lines chains the two and returns the text. The columns of
// the latest Plot stay in the members, where the tests read them for expected titles and IDs.
class StatisticsBox : public PageFixture
{
protected:
    StatisticsBox() { GMessenger::ClearPendingMessages(); }
    ~StatisticsBox() override
    {
        // A derived destructor runs before that of its base, so the queue is emptied while the
        // PageFixture part still exists.
        GMessenger::ClearPendingMessages();
        // The setting is static and would otherwise carry over from the wavelength test into later
        // ones.
        GUIHelperDataStatistics::ForgetWavelengthColorSetting();
    }

    // The graph type is a parameter so that the histogram test gets the same columns under another
    // graph. The lists may differ in length: the text test passes no x values and fills that
    // column itself.
    template <typename Graph = GUIGraphCartesian> Graph* Plot(const std::vector<double>& x, const std::vector<double>& y)
    {
        // Each call makes another data set and redirects the three members to it; whatever
        // compares with mY must therefore run after Plot.
        mRun = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        mX = mRun->CreateColumn(L"Wavelength");
        mY = mRun->CreateColumn(L"Absorbance");
        for (double v : x)
            mX->AppendValue(v);
        for (double v : y)
            mY->AppendValue(v);
        auto* graph = new Graph(mPage);
        graph->SetXBounds(GRealRect(0, 0, 6, 4));
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        // The y column comes first, then the x column.
        graph->AddTrace(mY->GetID(), mX->GetID());
        return graph;
    }
    // Four decimal places, so that the texts are easy to read.
    GUIHelperDataStatistics* Box(GUIGraph2D* graph, bool entire, double from, double to)
    {
        auto* box = new GUIHelperDataStatistics(mPage);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        // The box finds its trace through the y column's ID, so Plot must have run before.
        graph->AddHelperDataObjectWithOffset(box, mY->GetID());
        box->SetPrecision(4);
        box->SetPrecisionDecimal(true);
        box->SetUsingEntireRange(entire);
        // The limits are handed over even when the entire range is used; they must then have no
        // effect.
        box->InitializeRangeAndTrace(from, to, mY->GetID());
        return box;
    }
    std::vector<std::wstring> Lines(const std::vector<double>& x, const std::vector<double>& y, bool entire = true,
                                    double from = 0, double to = 0)
    {
        return Box(Plot(x, y), entire, from, to)->GetContentLines();
    }

    GDataSet* mRun = nullptr;
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
};

// Checks the text for whole columns and for ranges. The deviation divides by n - 1: for 3, 1, 2, 2
// the mean is 2, the squares sum to 2, and the root of 2 / 3 is 0.8165.
TEST_F(StatisticsBox, ValuesOverRanges)
{
    struct Case
    {
        const char* name;
        std::vector<double> x, y;
        bool entire;
        double from, to;
        std::vector<std::wstring> lines; // after the title
    };
    // Worked cases: with ties the maximum 5 stands at x 1 and 2, and 1 is reported. Limits 3 and 1
    // are put in order and both ends count, leaving 10, 20, 30. A single point has deviation 0
    // instead of a division by zero. Without a point, one message replaces the three value lines.
    const std::vector<Case> cases = {
        {"even count",
         {0, 1, 2, 3},
         {3, 1, 2, 2},
         true,
         0,
         0,
         {L" min: 1.0000 at 1.0000 max: 3.0000 at 0.0000", L" mean: 2.0000 median: 2.0000",
          L" std dev: 0.8165 count: 4"}},
        {"ties keep the first row",
         {0, 1, 2},
         {1, 5, 5},
         true,
         0,
         0,
         {L" min: 1.0000 at 0.0000 max: 5.0000 at 1.0000", L" mean: 3.6667 median: 5.0000",
          L" std dev: 2.3094 count: 3"}},
        {"two points",
         {0, 1},
         {1, 4},
         true,
         0,
         0,
         {L" min: 1.0000 at 0.0000 max: 4.0000 at 1.0000", L" mean: 2.5000 median: 2.5000",
          L" std dev: 2.1213 count: 2"}},
        {"range given high to low",
         {0, 1, 2, 3, 4},
         {0, 10, 20, 30, 40},
         false,
         3,
         1,
         {L" min: 10.0000 at 1.0000 max: 30.0000 at 3.0000", L" mean: 20.0000 median: 20.0000",
          L" std dev: 10.0000 count: 3"}},
        {"entire range takes every row",
         {0, 1, 2, 3, 4},
         {0, 10, 20, 30, 40},
         true,
         3,
         1,
         {L" min: 0.0000 at 0.0000 max: 40.0000 at 4.0000", L" mean: 20.0000 median: 20.0000",
          L" std dev: 15.8114 count: 5"}},
        {"one point",
         {5},
         {7},
         true,
         0,
         0,
         {L" min: 7.0000 at 5.0000 max: 7.0000 at 5.0000", L" mean: 7.0000 median: 7.0000",
          L" std dev: 0.0000 count: 1"}},
        {"no point in range",
         {0, 1},
         {1, 4},
         false,
         10,
         20,
         {L" " + GTextUtils::GetStringByKey(L"ZUZI_NEED_MORE_POINTS_FOR_STATS")}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<std::wstring> lines = Lines(c.x, c.y, c.entire, c.from, c.to);
        // Fatal, since the loop below indexes lines by the expected count.
        ASSERT_EQ(lines.size(), c.lines.size() + 1);
        EXPECT_EQ(lines[0], L" " + GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_STATISTICS_FOR"),
                                                          L"%COLUMN%", mY->GetQualifiedDisplayName()));
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(lines[i + 1], c.lines[i]);
    }
}

// With text in the x column the box names the row's text instead of a number: the minimum 1 is in
// row 1, iron, and the maximum 3 in row 0, copper.
TEST_F(StatisticsBox, OnATextBaseColumnTheXIsTheRowsText)
{
    GUIGraph2D* graph = Plot({}, {3, 1, 2});
    for (const wchar_t* text : {L"copper", L"iron", L"zinc"})
        mX->AppendText(text);
    ASSERT_TRUE(mX->ContainsText());
    EXPECT_EQ(Box(graph, true, 0, 0)->GetContentLines().at(1), L" min: 1.0000 at iron max: 3.0000 at copper");
}

// The bins stand at 2, 3, 4, so half a bin is 0.5 and the range 2 to 4 widens to 1.5 to 4.5. That
// drops 1.4 and 4.6 and keeps five values with mean 3; their squares sum to 6.5, and the root of
// 6.5 / 4 is 1.2748.
TEST_F(StatisticsBox, OnAHistogramTheRawValuesWithinHalfABinOfTheRangeCountWithoutX)
{
    // The graph shows counts per bin; the box describes the values counted.
    auto* graph = Plot<GUIGraphHistogram>({2, 3, 4}, {1, 2, 2});
    mY->SetName(L"Count", false);
    GColumn* raw = mRun->CreateColumn(L"Raw");
    for (double v : {1.4, 1.5, 2.0, 3.0, 4.0, 4.5, 4.6})
        raw->AppendValue(v);
    GHistogramSource source(nullptr);
    // Ties the raw column, as input, to the bin and count columns the graph plots, which lets the
    // box get from the graph to the raw values.
    source.SetInputAndOutputIDs({raw->GetID()}, {mX->GetID(), mY->GetID()});
    graph->SetDataSourceID(source.GetID());
    GUIHelperDataStatistics* box = Box(graph, false, 2, 4);
    const std::vector<std::wstring> lines = box->GetContentLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(raw->GetQualifiedDisplayName()), std::wstring::npos) << lines[0];
    // The whole line is compared, so an added "at" with an x value would fail.
    EXPECT_EQ(lines[1], L" min: 1.5000 max: 4.5000");
    EXPECT_EQ(lines[3], L" std dev: 1.2748 count: 5");
}

// The colour name follows the maximum only if the setting is exactly "yes" and the x column's tag
// is "Wavelength"; "Yes" or "Time" leaves the line ending at the number.
TEST_F(StatisticsBox, TheWavelengthColourOfTheMaximumOnlyWhenAskedExactly)
{
    struct Case
    {
        const char* definitions;
        const wchar_t* tag;
        std::wstring maxEnd;
    };
    const std::vector<Case> cases = {
        {"ZUZI_SHOW_STATISTICS_WAVELENGTH_COLOR \"yes\"", L"Wavelength", L"at 500.0000 green"},
        {"ZUZI_SHOW_STATISTICS_WAVELENGTH_COLOR \"Yes\"", L"Wavelength", L"at 500.0000"},
        {"ZUZI_SHOW_STATISTICS_WAVELENGTH_COLOR \"yes\"", L"Time", L"at 500.0000"},
        // Not a number: IsBetween takes it as holding every x, so the table's
        // order decides.
        {"ZUZI_SHOW_STATISTICS_WAVELENGTH_COLOR \"yes\"\nZUZI_COLOR_1 \"any@low@high\"\n"
         "ZUZI_COLOR_2 \"green@495@570\"\nZUZI_COLOR_LAST \"\"",
         L"Wavelength", L"at 500.0000 any"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.definitions);
        OverriddenStringTables tables(c.definitions);
        // Without this, a later case would be answered with the setting remembered from the case
        // before. The new tables have to be in place first.
        GUIHelperDataStatistics::ForgetWavelengthColorSetting();
        // The peak 0.9 lies at 500, the x value whose colour is looked up.
        GUIGraph2D* graph = Plot({450, 500, 650}, {0.1, 0.9, 0.2});
        mX->SetMatchTag(c.tag);
        const std::wstring line = Box(graph, true, 0, 0)->GetContentLines().at(1);
        // The length is checked first because the unsigned subtraction would wrap around on a
        // shorter line.
        EXPECT_TRUE(line.size() >= c.maxEnd.size() && line.compare(line.size() - c.maxEnd.size(), std::wstring::npos,
                                                                   c.maxEnd) == 0)
            << line;
    }
}

// On screen minimum and maximum share a line; spoken, each value becomes an item of its own,
// opened by a bar.
TEST_F(StatisticsBox, SpokenTextMakesEachValueAnItem)
{
    GUIHelperDataStatistics* box = Box(Plot({0, 1, 2, 3}, {3, 1, 2, 2}), true, 0, 0);
    const std::wstring spoken = box->GetJAWSText();
    const std::wstring title = GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_STATISTICS_FOR"),
                                                      L"%COLUMN%", mY->GetQualifiedDisplayName());
    const std::wstring values = L" " + title + L" |min: 1.0000 at 1.0000 |max: 3.0000 at 0.0000 |mean: 2.0000 |median: 2.0000"
                                L" |std dev: 0.8165 |count: 4";
    // substr throws when its start lies past the end, so a short text must stop the test here.
    ASSERT_GE(spoken.size(), values.size());
    EXPECT_EQ(spoken.substr(spoken.size() - values.size()), values);
    // Only the first item of the common text comes before the lines.
    const std::wstring before = spoken.substr(0, spoken.size() - values.size());
    // One bar in total, and that one at the very end, means a single item stands before the title.
    EXPECT_EQ(std::count(before.begin(), before.end(), L'|'), 1) << spoken;
    EXPECT_EQ(before.back(), L'|') << spoken;
}

// A precision set by key beats both SetPrecision and the copy from an earlier box: 5 is set, 6 is
// copied, and 2 remains.
TEST_F(StatisticsBox, TheKeyedPrecisionWinsForNewAndCopiedBoxes)
{
    GUIGraph2D* graph = Plot({0, 1}, {1, 4});
    auto* earlier = new GUIHelperDataStatistics(mPage);
    ASSERT_TRUE(mPage->InsertObject(earlier, 0, false));
    // Made before the keys exist, so this box still accepts 6 and can serve as a differing source
    // for the copy.
    earlier->SetPrecision(6);
    EXPECT_EQ(earlier->GetPrecision(), 6);

    OverriddenStringTables tables("ZUZI_IGNORE_STATISTICS_OPTIONS \"1\"\n"
                                  "ZUZI_STATISTICS_OPTIONS_DLG_PRECISION \"2\"\n"
                                  "ZUZI_STATISTICS_OPTIONS_DLG_IS_DECIMAL \"1\"");
    auto* fresh = new GUIHelperDataStatistics(mPage);
    ASSERT_TRUE(mPage->InsertObject(fresh, 0, false));
    EXPECT_EQ(fresh->GetPrecision(), 2);
    EXPECT_TRUE(fresh->IsPrecisionDecimal());
    graph->AddHelperDataObjectWithOffset(fresh, mY->GetID());
    fresh->InitializeRangeAndTrace(0, 0, mY->GetID());
    fresh->SetPrecision(5);
    fresh->CopyFromMostRecentlyCreated(earlier);
    EXPECT_EQ(fresh->GetPrecision(), 2);
    EXPECT_EQ(fresh->GetContextualMenuKey(), GTextUtils::GetStringByKey(L"ZUZI_RMB_HELPER_STATISTICS"));
}
} // namespace
