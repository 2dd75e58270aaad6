// The integral box on a real graph on the page of PageFixture: the trapezoid
// sum and its shading polygon over ranges, its texts and its options.
#include "../Brain/PageFixture.h"

#include "GColumn.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataIntegral.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Builds a graph with an integral box from plain lists of numbers. Box may be called repeatedly
// within a test: each call adds a data set, a graph and a box to the same page and points the
// members at the newest ones, while the earlier ones stay.
class IntegralBox : public PageFixture
{
protected:
    IntegralBox() { GMessenger::ClearPendingMessages(); }
    ~IntegralBox() override { GMessenger::ClearPendingMessages(); }

    GUIHelperDataIntegral* Box(const std::vector<double>& x, const std::vector<double>& y, bool entire, double from,
                               double to)
    {
        mRun = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        mX = mRun->CreateColumn(L"Time");
        mY = mRun->CreateColumn(L"Position");
        for (double v : x)
            mX->AppendValue(v);
        for (double v : y)
            mY->AppendValue(v);
        mGraph = new GUIGraphCartesian(mPage);
        mGraph->SetXBounds(GRealRect(0, 0, 6, 4));
        EXPECT_TRUE(mPage->InsertObject(mGraph, 0, false));
        mGraph->AddTrace(mY->GetID(), mX->GetID());
        auto* box = new GUIHelperDataIntegral(mPage);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        mGraph->AddHelperDataObjectWithOffset(box, mY->GetID());
        // The range mode is set before the trace is known, so that the box has it in place once it
        // has something to calculate.
        box->SetUsingEntireRange(entire);
        box->InitializeRangeAndTrace(from, to, mY->GetID());
        return box;
    }

    GDataSet* mRun = nullptr;
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
    GUIGraphCartesian* mGraph = nullptr;
};

TEST_F(IntegralBox, TrapezoidSumAndPolygonOverRanges)
{
    struct Case
    {
        const char* name;
        std::vector<double> x, y;
        bool entire;
        double from, to;
        double integral;
        // The vertices; none checked for "*".
        std::vector<GRealPoint> polygon;
        // Checked in every case, even where no vertices are listed. It is the points used plus two
        // closing vertices on the axis: four points give 6, while a single point gives no polygon.
        std::size_t vertices;
    };
    // The sum adds the mean of two neighbouring y values times the step in x. For 0.5 to 1.5 that
    // is (0.5 + 1) / 2 x 0.5 = 0.375 on each side, together 0.75. With the entire range the given
    // ends are ignored. Otherwise both ends are added as points of their own, even on top of a
    // data point, which makes 3 + 2 + 2 = 7 vertices.
    const std::vector<Case> cases = {
        {"entire range", {0, 1, 2}, {0, 1, 0}, true, 5, 6, 1.0, {{0, 0}, {0, 0}, {1, 1}, {2, 0}, {2, 0}}, 5},
        {"range 0 to 2 adds both ends again",
         {0, 1, 2},
         {0, 1, 0},
         false,
         0,
         2,
         1.0,
         {{0, 0}, {0, 0}, {0, 0}, {1, 1}, {2, 0}, {2, 0}, {2, 0}},
         7},
        {"range given high to low", {0, 1, 2}, {0, 1, 0}, false, 2, 0, 1.0, {}, 7},
        {"falling x counts negative", {2, 1, 0}, {0, 1, 0}, true, 0, 0, -1.0, {{2, 0}, {2, 0}, {1, 1}, {0, 0}, {0, 0}}, 5},
        {"interpolated ends",
         {0, 1, 2},
         {0, 1, 0},
         false,
         0.5,
         1.5,
         0.75,
         {{0.5, 0}, {0.5, 0.5}, {1, 1}, {1.5, 0.5}, {1.5, 0}},
         5},
        {"equal x adds nothing", {0, 1, 1, 2}, {0, 1, 5, 1}, true, 0, 0, 0.5 + 3.0, {}, 6},
        {"negative y counts negative", {0, 2}, {-1, -1}, true, 0, 0, -2.0, {}, 4},
        {"one point", {1}, {3}, true, 0, 0, 0.0, {}, 0},
        {"no point in range", {0, 1, 2}, {0, 1, 0}, false, 5, 6, 0.0, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GUIHelperDataIntegral* box = Box(c.x, c.y, c.entire, c.from, c.to);
        EXPECT_NEAR(box->CalculateIntegral(), c.integral, 1e-12);
        // Read after the calculation, which is what fills the polygon.
        const std::vector<GRealPoint> polygon = box->GetShadingPolygon();
        // Stops before the loop, which would otherwise read past the end of a polygon that is too
        // short.
        ASSERT_EQ(polygon.size(), c.vertices);
        for (std::size_t i = 0; i < c.polygon.size(); ++i)
        {
            EXPECT_NEAR(polygon[i].x, c.polygon[i].x, 1e-12) << i;
            EXPECT_NEAR(polygon[i].y, c.polygon[i].y, 1e-12) << i;
        }
    }
}

TEST_F(IntegralBox, TextsNameTheTraceAndTakeUnitsOnlyWhenBothColumnsHaveThem)
{
    struct Case
    {
        const wchar_t* baseUnits;
        const wchar_t* traceUnits;
        std::wstring value;
    };
    // The trace's unit comes before the base column's. Four significant digits, the default, write
    // the value 1 as 1.000.
    const std::vector<Case> cases = {
        {L"s", L"m", L"integral: 1.000 m*s"},
        {L"", L"m", L"integral: 1.000"},
        {L"s", L"", L"integral: 1.000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        GUIHelperDataIntegral* box = Box({0, 1, 2}, {0, 1, 0}, true, 0, 0);
        mX->SetUnits(c.baseUnits);
        mY->SetUnits(c.traceUnits);
        // Run by hand, so that the lines are built with the units just set.
        box->UpdateCalculation();
        const std::vector<std::wstring> lines = box->GetContentLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], GTextUtils::ReplaceAll(Text(L"ZUZI_INTEGRAL_FOR"), L"%COLUMN%",
                                                   mY->GetQualifiedDisplayName()));
        EXPECT_EQ(lines[1], c.value);
    }
}

TEST_F(IntegralBox, ANewBoxCentresOnTheMeanOfTheShadingsVertices)
{
    GUIHelperDataIntegral* box = Box({0, 1, 2}, {0, 1, 0}, true, 0, 0);
    mGraph->SetXMin(0);
    mGraph->SetXMax(2);
    mGraph->SetYMin(0, false, false);
    mGraph->SetYMax(1, false, false);
    // Moved away from the page's corner, so that leaving out the graph's own position would show
    // in the result.
    mGraph->SetXBounds(GRealRect(2, 1, 8, 5));
    RecordedDrawing drawing;
    mGraph->ResizeElementAreas(&drawing.context);
    // Makes the polygon whose vertices are averaged: x is (0 + 0 + 1 + 2 + 2) / 5 = 1 and y is 1 /
    // 5 = 0.2.
    box->CalculateIntegral();
    // Small enough to fit around that point, so that keeping the box inside the graph does not
    // shift it.
    box->SetXBounds(GRealRect(0, 0, 0.5, 0.25));
    box->CenterAndConstrainBounds();
    // The closing vertices at y = 0 count: (1, 0.2), not the curve's middle.
    const GRealPoint local = mGraph->DataToLocal(GRealPoint(1, 0.2), false);
    // Without a layout the position could be near zero, and the comparison below would say little.
    ASSERT_GT(local.x, 0.5) << "a graph laid out";
    const GRealRect owner = mGraph->GetXBounds();
    const GRealRect bounds = box->GetXBounds();
    EXPECT_NEAR((bounds.left + bounds.right) / 2, owner.left + local.x, 1e-9);
    EXPECT_NEAR((bounds.top + bounds.bottom) / 2, owner.top + local.y, 1e-9);
}

TEST_F(IntegralBox, WrittenOnAskingAndReadBackWithItsRange)
{
    GUIHelperDataIntegral* box = Box({0, 1, 2}, {0, 1, 0}, false, 0.5, 1.5);
    std::wostringstream out;
    // Numbers in the file follow the file's own locale, not that of the user or the system.
    out.imbue(GFileNumberFacet::GetFileLocale());
    // The depth is static and may be left over from earlier writing.
    GFileIO::sNestingDepth = 0;
    EXPECT_EQ(box->Message(551, &out), 0);
    ASSERT_NE(out.str().find(L"PageHelperDataIntegral"), std::wstring::npos);

    auto* read = new GUIHelperDataIntegral(mPage);
    ASSERT_TRUE(mPage->InsertObject(read, 0, false));
    std::wistringstream in(out.str());
    GFileIO reader(in, 0, L"test");
    // The start tag has to be taken from the reader first; ReadFromFile goes on from behind it.
    ASSERT_EQ(GFileIO::kTagPageHelperDataIntegral, reader.GetNextTag());
    read->ReadFromFile(reader);
    EXPECT_DOUBLE_EQ(read->GetRangeMin(), 0.5);
    EXPECT_DOUBLE_EQ(read->GetRangeMax(), 1.5);
    EXPECT_EQ(read->GetTraceColumnID(), mY->GetID());
    // Only the calculation makes the polygon.
    EXPECT_TRUE(read->GetShadingPolygon().empty());
}

TEST_F(IntegralBox, OptionsDefaultsApplyFlagsAndCopyFromTheNewestBox)
{
    GUIHelperDataIntegral* first = Box({0, 1, 2}, {0, 1, 0}, false, 0.5, 1.5);
    const SGUIHelperDataDlgOptions defaults = GUIHelperDataIntegral::GetDefaultDlgOptions();
    EXPECT_EQ(defaults.precision, 4);
    EXPECT_FALSE(defaults.precisionDecimal);
    EXPECT_EQ(defaults.textColor.standardIndex, GXColor::GetStandardColor(46).standardIndex);
    EXPECT_EQ(first->GetPrecision(), 4);
    EXPECT_FALSE(first->IsPrecisionDecimal());

    SGUIHelperDataDlgOptions options = first->GetDlgOptions();
    options.precision = 2;
    options.precisionDecimal = true;
    options.textSize = 20;
    options.textColor = GXColor::GetStandardColor(3);
    options.useEntireRange = true;
    first->SetDlgOptions(options);
    // The range mode recalculates at once: the whole trace, not 0.5 to 1.5.
    EXPECT_EQ(first->GetContentLines().at(1), L"integral: 1.00");

    // A cleared flag leaves its value alone.
    SGUIHelperDataDlgOptions untouched = options;
    // The changed precision of 7 must have no effect while its flag is off.
    untouched.applyPrecision = false;
    untouched.precision = 7;
    first->SetDlgOptions(untouched);
    EXPECT_EQ(first->GetPrecision(), 2);

    auto* second = new GUIHelperDataIntegral(mPage);
    ASSERT_TRUE(mPage->InsertObject(second, 0, false));
    // Starts from the default, so the 2 found after copying can only come from the first box.
    EXPECT_EQ(second->GetPrecision(), 4);
    second->CopyFromMostRecentlyCreated(first);
    EXPECT_EQ(second->GetPrecision(), 2);
    EXPECT_TRUE(second->IsPrecisionDecimal());
    EXPECT_TRUE(second->IsUsingEntireRange());
    EXPECT_EQ(second->GetFontSpec().size, 20);
    EXPECT_EQ(second->GetFontSpec().color.red, GXColor::GetStandardColor(3).red);
    EXPECT_EQ(second->GetFontSpec().color.blue, GXColor::GetStandardColor(3).blue);
    EXPECT_EQ(second->GetContextualMenuKey(), Text(L"ZUZI_RMB_HELPER_INTEGRAL"));
}
} // namespace
