// The page's automatic arrangement: the region packing, the fitting of
// groups of objects into rectangles, and whole pages of objects laid out
// (kinds, sizes, IDs and locks in, rectangles out).
#include "PageFixture.h"

#include "AssertionTesting.h"
#include "GDrawing.h"
#include "GTextUtils.h"
#include "GUIDigitalMeter.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "GUIHelperPointsTangent.h"
#include "GUIQuickTimeMovie.h"
#include "GUIQuickTimePicture.h"
#include "GUITable.h"
#include "GUITextAnnotation.h"
#include "GUITextEdit.h"
#include "GUIThermometer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>

namespace
{
constexpr double kTolerance = 1e-9;

void ExpectRect(const GRealRect& expected, const GRealRect& actual, const std::string& what = "")
{
    EXPECT_NEAR(expected.left, actual.left, kTolerance) << what;
    EXPECT_NEAR(expected.top, actual.top, kTolerance) << what;
    EXPECT_NEAR(expected.right, actual.right, kTolerance) << what;
    EXPECT_NEAR(expected.bottom, actual.bottom, kTolerance) << what;
}

GRealRect Inset(GRealRect rect, double d)
{
    rect.Inset(d);
    return rect;
}

// A page object of a real kind with the sizes the test gives it.
template <typename Base> class Sized : public Recorded<Base>
{
public:
    explicit Sized(GStdObject* parent) : Recorded<Base>(parent) {}
    void GetMinimumSize(double& width, double& height) const override
    {
        width = mMinWidth;
        height = mMinHeight;
    }
    void GetDefaultSize(double& width, double& height) const override
    {
        width = mDefaultWidth;
        height = mDefaultHeight;
    }
    GRealRect GetFixedMargins() const override { return mMargins; }
    void ResizeInternalObjects(const GRealRect& oldBounds, const GRealRect& newBounds) override
    {
        mInternalResizes.push_back({oldBounds, newBounds});
    }

    double mMinWidth = 0.1;
    double mMinHeight = 0.1;
    double mDefaultWidth = 2.0;
    double mDefaultHeight = 1.0;
    GRealRect mMargins;
    std::vector<std::pair<GRealRect, GRealRect>> mInternalResizes;
};

class TestTable : public Sized<GUITable>
{
public:
    explicit TestTable(GStdObject* parent) : Sized<GUITable>(parent) {}
    double GetColumnWidth(int columnID) const override { return mWidths.at(columnID); }
    void SetColumnWidths(const std::vector<double>& widths)
    {
        mColumnIDs.clear();
        mWidths.clear();
        for (size_t i = 0; i < widths.size(); ++i)
        {
            mColumnIDs.push_back(static_cast<int>(1000 + i));
            mWidths[static_cast<int>(1000 + i)] = widths[i];
        }
    }
    std::map<int, double> mWidths;
};

class TestThermometer : public Sized<GUIThermometer>
{
public:
    explicit TestThermometer(GStdObject* parent) : Sized<GUIThermometer>(parent) {}
    void AttachToGraph() override { ++mAttachedToGraph; }
    int mAttachedToGraph = 0;
};

class PageArrange : public PageFixture
{
protected:
    PageArrange()
    {
        mSavedPixelsPerInch = GDrawing::sScreenPixelsPerInch;
        GDrawing::sScreenPixelsPerInch = 72.0;
        Page().ChangePageBounds(GRealRect(0.0, 0.0, 10.0, 7.5));
    }
    ~PageArrange() override { GDrawing::sScreenPixelsPerInch = mSavedPixelsPerInch; }

    template <typename Kind> Kind* Put(const GRealRect& bounds = GRealRect(1.0, 1.0, 2.0, 2.0))
    {
        auto* object = new Kind(mPage);
        object->SetXBounds(bounds);
        EXPECT_TRUE(mPage->InsertObject(object, 0, false));
        return object;
    }
    Sized<GUIGraphCartesian>* Graph() { return Put<Sized<GUIGraphCartesian>>(); }
    TestTable* Table(const std::vector<double>& widths = {})
    {
        auto* table = Put<TestTable>();
        table->SetColumnWidths(widths);
        return table;
    }
    Sized<GUIDigitalMeter>* Meter() { return Put<Sized<GUIDigitalMeter>>(); }

    void Arrange()
    {
        Page().ForceFullRedraw();
        Page().DoAutoArrange();
    }

    double mSavedPixelsPerInch = 72.0;
};

// --- Packing ---

TEST_F(PageArrange, RegionPacksShareTheRegionInRowsColumnsOrStrips)
{
    const GRealRect region(1.0, 2.0, 9.0, 6.0); // 8 by 4
    const struct
    {
        int n;
        int i;
        GRealRect vertical;   // VRegionPack, before the inset
        GRealRect horizontal; // HRegionPack
        GRealRect stack;      // HRegionPackStackOnly
    } cases[] = {
        {1, 0, {1, 2, 9, 6}, {1, 2, 9, 6}, {1, 2, 9, 6}},
        {2, 1, {5, 2, 9, 6}, {1, 4, 9, 6}, {1, 4, 9, 6}},
        {3,
         1,
         {1 + 8.0 / 3, 2, 1 + 16.0 / 3, 6},
         {1, 2 + 4.0 / 3, 9, 2 + 8.0 / 3},
         {1, 2 + 4.0 / 3, 9, 2 + 8.0 / 3}},
        // Four, six and eight: two rows (columns), the first filled first.
        {4, 1, {5, 2, 9, 4}, {1, 4, 5, 6}, {1, 3, 9, 4}},
        {4, 2, {1, 4, 5, 6}, {5, 2, 9, 4}, {1, 4, 9, 5}},
        {6,
         4,
         {1 + 8.0 / 3, 4, 1 + 16.0 / 3, 6},
         {5, 2 + 4.0 / 3, 9, 2 + 8.0 / 3},
         {1, 2 + 16.0 / 6, 9, 2 + 20.0 / 6}},
        {8, 7, {7, 4, 9, 6}, {5, 5, 9, 6}, {1, 5.5, 9, 6}},
        // Five and seven stay in one row.
        {5, 4, {1 + 32.0 / 5, 2, 9, 6}, {1, 2 + 16.0 / 5, 9, 6}, {1, 2 + 16.0 / 5, 9, 6}},
        {7, 0, {1, 2, 1 + 8.0 / 7, 6}, {1, 2, 9, 2 + 4.0 / 7}, {1, 2, 9, 2 + 4.0 / 7}},
    };
    for (double dpi : {72.0, 96.0})
    {
        GDrawing::sScreenPixelsPerInch = dpi;
        const double pack = 0.015 * 72.0 / dpi;
        const double stack = 0.02 * 72.0 / dpi;
        for (const auto& c : cases)
        {
            const std::string what = "n " + std::to_string(c.n) + " i " + std::to_string(c.i) + " dpi " +
                                     std::to_string(static_cast<int>(dpi));
            ExpectRect(Inset(c.vertical, pack), Page().VRegionPack(c.n, c.i, region), "V " + what);
            ExpectRect(Inset(c.horizontal, pack), Page().HRegionPack(c.n, c.i, region), "H " + what);
            ExpectRect(Inset(c.stack, stack), Page().HRegionPackStackOnly(c.n, c.i, region), "stack " + what);
        }
    }
}

TEST_F(PageArrange, PackingOutsideTheCountIsAnInternalError)
{
    EXPECT_ASSERTION(Page().VRegionPack(3, 3, GRealRect(0, 0, 1, 1)), "GPage::RegionPack");
    EXPECT_ASSERTION(Page().HRegionPackStackOnly(0, 0, GRealRect(0, 0, 1, 1)), "GPage::RegionPack");
}

TEST_F(PageArrange, ShrinkRectToFitScalesDownByOneFactorFromTheTopLeftCorner)
{
    const GRealRect content(1.0, 2.0, 5.0, 4.0); // 4 by 2
    const struct
    {
        GRealRect container;
        GRealRect expected;
    } cases[] = {
        {{0, 0, 10, 10}, {1, 2, 5, 4}},   // fits: never enlarged
        {{0, 0, 2, 10}, {1, 2, 3, 3}},    // too narrow: 0.5
        {{0, 0, 10, 1}, {1, 2, 3, 3}},    // too low: 0.5
        {{0, 0, 3, 0.5}, {1, 2, 2, 2.5}}, // both: the smaller, 0.25
        {{0, 0, 4, 2}, {1, 2, 5, 4}},     // exactly as large
    };
    for (const auto& c : cases)
        ExpectRect(c.expected, Page().ShrinkRectToFit(content, c.container));
}

TEST_F(PageArrange, MapRectIntoRectScalesFreelyOrKeepingProportionsAndMargins)
{
    const GRealRect block(0, 0, 4, 2);
    const GRealRect target(1, 1, 3, 5); // x by 0.5, y by 2
    ExpectRect(GRealRect(2, 3, 3, 5),
               Page().MapRectIntoRect(GRealRect(2, 1, 4, 2), block, target, false, {}));
    // Inverted rectangles are normalised first.
    ExpectRect(GRealRect(2, 3, 3, 5),
               Page().MapRectIntoRect(GRealRect(4, 2, 2, 1), block, GRealRect(3, 5, 1, 1), false, {}));
    // Kept proportions: both scales 0.5; the margins do not scale.
    ExpectRect(GRealRect(2, 1.5, 3, 2),
               Page().MapRectIntoRect(GRealRect(2, 1, 4, 2), block, target, true, {}));
    const GRealRect margins(0.2, 0.0, 0.0, 0.4);
    ExpectRect(GRealRect(2.1 - 0.2, 1.5, 3, 1.8 + 0.4),
               Page().MapRectIntoRect(GRealRect(2, 1, 4, 2), block, target, true, margins));
    // A block without height keeps the y scale at 1.
    ExpectRect(GRealRect(1.5, 1, 2, 1),
               Page().MapRectIntoRect(GRealRect(1, 0, 2, 0), GRealRect(0, 0, 4, 0), target, false, {}));
}

TEST_F(PageArrange, FittingMovesTheGroupsUnionOntoTheTargetAndLeavesArrowheadsAndHiddenObjectsOutOfIt)
{
    auto* a = Put<Sized<GUITextEdit>>(GRealRect(1, 1, 2, 2));
    auto* b = Put<Sized<GUITextEdit>>(GRealRect(3, 2, 5, 3));
    auto* hidden = Put<Sized<GUITextEdit>>(GRealRect(0, 0, 9, 9));
    hidden->SetVisible(false);
    ExpectRect(GRealRect(1, 1, 5, 3), Page().GetBoundsUnionOfObjects({a, b, hidden}));
    EXPECT_EQ(GRealRect(), Page().GetBoundsUnionOfObjects({hidden}));

    Page().FitObjectsIntoRect(GRealRect(0, 0, 2, 4), {a, b});
    ExpectRect(GRealRect(0, 0, 0.5, 2), a->GetXBounds());
    ExpectRect(GRealRect(1, 2, 2, 4), b->GetXBounds());
    ASSERT_EQ(1u, b->mInternalResizes.size());
    ExpectRect(GRealRect(3, 2, 5, 3), b->mInternalResizes[0].first);
    ExpectRect(GRealRect(1, 2, 2, 4), b->mInternalResizes[0].second);
}

TEST_F(PageArrange, AnAxisTheFittingLeavesWhereItIsKeepsEveryEdgeExactly)
{
    // Edges as a saved document holds them (an open fits the page's objects
    // into the rectangle they already cover): shifted to the block's corner
    // and back, the helper's edges moved by a unit in the last place, its
    // height fell below its minimum and the widening moved it again.
    const GRealRect wide(-0.048161764705882355, -0.04908088235294118, 1.0416666666666667, 0.31250000000000006);
    const GRealRect helper(0.049603174603174614, -0.0224264705882353, 1.0416666666666667, 0.07757352941176471);
    ASSERT_GE(helper.Height(), 0.1);
    const struct
    {
        GRealRect target;
        bool sameX;
        bool sameY;
    } cases[] = {
        {wide, true, true},
        {GRealRect(wide.left, wide.top, wide.right, wide.bottom * 2), true, false},
        {GRealRect(wide.left - 1, wide.top, wide.right, wide.bottom), false, true},
    };
    for (const auto& c : cases)
    {
        auto* a = Put<Sized<GUITextEdit>>(wide);
        auto* b = Put<Sized<GUITextEdit>>(helper);
        Page().FitObjectsIntoRect(c.target, {a, b});
        const GRealRect r = b->GetXBounds();
        std::ostringstream shown;
        shown << std::setprecision(17) << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom;
        SCOPED_TRACE(shown.str());
        if (c.sameX)
        {
            EXPECT_EQ(helper.left, r.left);
            EXPECT_EQ(helper.right, r.right);
        }
        if (c.sameY)
        {
            EXPECT_EQ(helper.top, r.top);
            EXPECT_EQ(helper.bottom, r.bottom);
        }
        EXPECT_EQ(c.sameX && c.sameY, r == helper);
        EXPECT_GE(r.Height(), 0.1);
    }
}

TEST_F(PageArrange, FixedProportionObjectsPackIntoTheCornerFillingHoles)
{
    // Equal pictures: the second goes below (equal areas), the third to the
    // right of the first (right covers 2 by 2, more than below's 1 by 3),
    // leaving a hole below it that a smaller fourth fills.
    auto* p1 = Put<Sized<GUIQuickTimePicture>>(GRealRect(5, 5, 6, 6));
    auto* p2 = Put<Sized<GUIQuickTimePicture>>(GRealRect(2, 2, 3, 3));
    auto* p3 = Put<Sized<GUIQuickTimePicture>>(GRealRect(7, 1, 8, 2));
    auto* p4 = Put<Sized<GUIQuickTimePicture>>(GRealRect(7, 1, 7.5, 1.5));
    auto* tiny = Put<Sized<GUIQuickTimePicture>>(GRealRect(4, 4, 4.02, 4.02));
    tiny->mMinWidth = 0.5;
    tiny->mMinHeight = 0.5;
    ExpectRect(GRealRect(1, 1, 3, 3.02),
               Page().PackFixedProportionObjects({p1, p2, p3, p4, tiny}, GRealRect(1, 1, 11, 8.5)));
    ExpectRect(GRealRect(1, 1, 2, 2), p1->GetXBounds());
    ExpectRect(GRealRect(1, 2, 2, 3), p2->GetXBounds());
    ExpectRect(GRealRect(2, 1, 3, 2), p3->GetXBounds());
    ExpectRect(GRealRect(2, 2, 2.5, 2.5), p4->GetXBounds());
    // The hole is used up: the tiny one goes below everything, grown about
    // its middle to its minimum size.
    ExpectRect(GRealRect(1.01 - 0.25, 3.01 - 0.25, 1.01 + 0.25, 3.01 + 0.25), tiny->GetXBounds());
}

// --- Whole pages ---

TEST_F(PageArrange, GraphsAloneShareTheHeightAtFullWidth)
{
    for (double dpi : {72.0, 96.0})
    {
        GDrawing::sScreenPixelsPerInch = dpi;
        for (int n : {1, 3})
        {
            std::vector<GUIObject*> graphs;
            for (int i = 0; i < n; ++i)
                graphs.push_back(Graph());
            Arrange();
            EXPECT_FALSE(Page().IsArrangePending());
            const double inset = 0.02 * 72.0 / dpi;
            const double h = 7.5 / n;
            for (int i = 0; i < n; ++i)
                ExpectRect(Inset(GRealRect(0, i * h, 10, (i + 1) * h), inset), graphs[i]->GetXBounds(),
                           "graph " + std::to_string(i));
            Page().DeleteAllChildren();
        }
    }
}

TEST_F(PageArrange, AGraphAndATableShareTheWidthByTheTablesColumns)
{
    const struct
    {
        std::vector<double> columns;
        double leftColumn; // the table's width, at most 4
    } cases[] = {
        // The first three columns, + 0.08, + the row numbers 0.3, + 0.15,
        // + the handle 0.12.
        {{1.0, 0.5, 0.7, 2.0}, 2.2 + 0.08 + 0.3 + 0.15 + 0.12},
        // Narrower than 0.1 together: 0.4.
        {{0.02, 0.03}, 0.4 + 0.08 + 0.3 + 0.15 + 0.12},
        {{}, 0.4 + 0.08 + 0.3 + 0.15 + 0.12},
        // Wider than 0.4 of the page: the column stops there.
        {{3.0, 3.0, 3.0}, 4.0},
    };
    for (const auto& c : cases)
    {
        auto* graph = Graph();
        auto* table = Table(c.columns);
        GXElementArea rowNumbers;
        rowNumbers.rect = GRealRect(0, 0, 0.3, 5);
        table->SetElementArea(L"GXE_TableRowNumbers", rowNumbers);
        Arrange();
        ExpectRect(Inset(GRealRect(0, 0, c.leftColumn, 7.5), 0.015), table->GetXBounds());
        ExpectRect(Inset(GRealRect(c.leftColumn, 0, 10, 7.5), 0.02), graph->GetXBounds());
        Page().DeleteAllChildren();
    }
}

TEST_F(PageArrange, FourSixOrEightTablesLieInTwoRowsFiveOrSevenInOne)
{
    for (int n : {4, 5, 6, 7, 8})
    {
        std::vector<GUIObject*> tables;
        for (int i = 0; i < n; ++i)
            tables.push_back(Table());
        Arrange();
        // No graph: the tables' column may take the whole page.
        const bool twoRows = n % 2 == 0;
        const int columns = twoRows ? n / 2 : n;
        const double w = 10.0 / columns;
        const double h = twoRows ? 3.75 : 7.5;
        for (int i = 0; i < n; ++i)
        {
            const int row = i / columns;
            const int column = i % columns;
            ExpectRect(Inset(GRealRect(column * w, row * h, (column + 1) * w, (row + 1) * h), 0.015),
                       tables[i]->GetXBounds(), std::to_string(n) + " tables, table " + std::to_string(i));
        }
        Page().DeleteAllChildren();
    }
}

TEST_F(PageArrange, TwoGraphsAndFiveMetersGiveTwoColumnsOfThreeHalfAsHighAsWide)
{
    auto* g1 = Graph();
    std::vector<GUIObject*> meters;
    for (int i = 0; i < 5; ++i)
        meters.push_back(Meter());
    auto* g2 = Graph();
    Arrange();
    // Graphs with other objects only: the left column is a quarter.
    ExpectRect(Inset(GRealRect(2.5, 0, 10, 3.75), 0.02), g1->GetXBounds());
    ExpectRect(Inset(GRealRect(2.5, 3.75, 10, 7.5), 0.02), g2->GetXBounds());
    const double cellW = 2.5 / 2 - 0.01;
    const double cellH = 7.5 / 3 - 0.01;
    for (int i = 0; i < 5; ++i)
    {
        const double x = (i / 3) * cellW + 0.01;
        const double y = (i % 3) * cellH + 0.01;
        const double w = cellW - 0.02;
        ExpectRect(GRealRect(x, y, x + w, y + w / 2), meters[i]->GetXBounds(), "meter " + std::to_string(i));
    }
}

TEST_F(PageArrange, OneOrFourMetersWithATableTakeTheLowerHalfOfTheirRegion)
{
    // A table and one meter, no graph: the table above, the meter below.
    auto* table = Table();
    auto* meter = Meter();
    Arrange();
    ExpectRect(Inset(GRealRect(0, 0, 10, 5.625 - 0.02), 0.015), table->GetXBounds());
    ExpectRect(Inset(GRealRect(0, 5.625, 9.99, 7.5 - 0.01), 0.01), meter->GetXBounds());
    Page().DeleteAllChildren();

    // A graph, a table and four meters: many meters make the table 3 in
    // wide; the table region ends 0.35 of the page above the bottom, the
    // meters take the lower half of what is left, the table grows to 0.02
    // above them.
    auto* graph = Graph();
    table = Table();
    std::vector<GUIObject*> meters;
    for (int i = 0; i < 4; ++i)
        meters.push_back(Meter());
    Arrange();
    const double left = 3.0 + 0.15 + 0.12;
    const double metersTop = 4.875 + (7.5 - 4.875) / 2;
    ExpectRect(Inset(GRealRect(left, 0, 10, 7.5), 0.02), graph->GetXBounds());
    ExpectRect(Inset(GRealRect(0, 0, left, metersTop - 0.02), 0.015), table->GetXBounds());
    EXPECT_NEAR(metersTop + 0.01, meters[0]->GetXBounds().top, kTolerance);
}

TEST_F(PageArrange, LockedGraphsAndTablesKeepTheirBoundsAndSlotsOtherLockedObjectsMove)
{
    auto* g1 = Graph();
    auto* g2 = Graph();
    auto* g3 = Graph();
    auto* t1 = Table();
    auto* t2 = Table();
    auto* text = Put<Sized<GUITextEdit>>(GRealRect(8, 8, 9, 9));
    g2->SetXBounds(GRealRect(5, 5, 6, 6));
    g2->SetLocked(true);
    t1->SetXBounds(GRealRect(7, 7, 8, 8));
    t1->SetLocked(true);
    text->SetLocked(true);
    Arrange();
    ExpectRect(GRealRect(5, 5, 6, 6), g2->GetXBounds());
    // A locked table keeps its place; its width follows its columns, as
    // every table's does.
    ExpectRect(GRealRect(7, 7, 7.75, 8), t1->GetXBounds());
    const double x = 0.15; // two tables of 0.75 on a 10 in page
    ExpectRect(Inset(GRealRect(x * 10, 0, 10, 2.5), 0.02), g1->GetXBounds());
    ExpectRect(Inset(GRealRect(x * 10, 5, 10, 7.5), 0.02), g3->GetXBounds());
    // t2 takes the second of two slots.
    EXPECT_NEAR(0.75 + 0.015, t2->GetXBounds().left, kTolerance);
    EXPECT_NE(GRealRect(8, 8, 9, 9), text->GetXBounds());
}

TEST_F(PageArrange, AWideMovieBesideAGraphShrinksToTheLeftColumnKeepingItsControllerStrip)
{
    auto* graph = Graph();
    auto* movie = Put<Sized<GUIQuickTimeMovie>>(GRealRect(2, 2, 8, 5)); // 6 by 3
    movie->mMargins = GRealRect(0, 0, 0, 0.2);                          // the controller strip
    Arrange();
    // 0.4 of the page: scaled by 2/3 but for the strip.
    ExpectRect(GRealRect(0, 0, 4, 2.8 * 2 / 3 + 0.2), movie->GetXBounds());
    ExpectRect(Inset(GRealRect(4, 0, 10, 7.5), 0.02), graph->GetXBounds());

    // A narrow movie keeps its size, and the graph the rest.
    movie->SetXBounds(GRealRect(3, 3, 5, 4));
    Arrange();
    ExpectRect(GRealRect(0, 0, 2, 1), movie->GetXBounds());
    ExpectRect(Inset(GRealRect(2, 0, 10, 7.5), 0.02), graph->GetXBounds());
}

TEST_F(PageArrange, LinkedThermometersGoBesideTheirGraphFreeOnesIntoColumns)
{
    auto* graph = Graph();
    auto* linked = Put<TestThermometer>(GRealRect(9, 1, 9.5, 3));
    linked->SetYLinkIDs({graph->GetID()});
    auto* free = Put<TestThermometer>(GRealRect(9, 4, 9.5, 6));
    free->mMinHeight = 2.0;
    free->mDefaultWidth = 1.2;
    Arrange();
    EXPECT_EQ(1, linked->mAttachedToGraph);
    EXPECT_EQ(0, free->mAttachedToGraph);
    ExpectRect(GRealRect(9, 1, 9.5, 3), linked->GetXBounds());
    ExpectRect(GRealRect(0, 0, 1.2, 7.5), free->GetXBounds());
    ExpectRect(Inset(GRealRect(1.22, 0, 10, 7.5), 0.02), graph->GetXBounds());
    Page().DeleteAllChildren();

    // Without a graph the free thermometers stand at the right edge: three
    // to a column (7.5 / 2), four make two columns, the last with one.
    auto* table = Table();
    std::vector<TestThermometer*> thermometers;
    for (int i = 0; i < 4; ++i)
    {
        thermometers.push_back(Put<TestThermometer>());
        thermometers.back()->mMinHeight = 2.0;
        thermometers.back()->mDefaultWidth = 1.2;
    }
    Arrange();
    ExpectRect(Inset(GRealRect(0, 0, 7.6 - 0.02, 7.5), 0.015), table->GetXBounds());
    ExpectRect(GRealRect(7.6, 0, 8.8, 2.5), thermometers[0]->GetXBounds());
    ExpectRect(GRealRect(7.6, 5, 8.8, 7.5), thermometers[2]->GetXBounds());
    ExpectRect(GRealRect(8.8, 0, 10, 7.5), thermometers[3]->GetXBounds());
}

TEST_F(PageArrange, APageLowerThanAThermometerStillHoldsOnePerColumn)
{
    Page().ChangePageBounds(GRealRect(0, 0, 10, 1));
    std::vector<TestThermometer*> thermometers;
    for (int i = 0; i < 2; ++i)
    {
        thermometers.push_back(Put<TestThermometer>());
        thermometers.back()->mMinHeight = 2.0;
        thermometers.back()->mDefaultWidth = 1.2;
    }
    Arrange();
    // Two columns at the right edge; each grown about its middle to 2 high.
    ExpectRect(GRealRect(7.6, -0.5, 8.8, 1.5), thermometers[0]->GetXBounds());
    ExpectRect(GRealRect(8.8, -0.5, 10, 1.5), thermometers[1]->GetXBounds());
}

TEST_F(PageArrange, ATallGelPhotoIsScaledToTheHeightLimitWithTheTableBelow)
{
    auto* graph = Graph();
    auto* table = Table();
    auto* photo = Put<Sized<GUIQuickTimePicture>>(GRealRect(3, 1, 9, 7)); // 6 by 6
    photo->videoAnalysis.SetVAType(1);
    Arrange();
    const double limit = 0.67 * 7.5;
    ExpectRect(GRealRect(0, 0, limit, limit), photo->GetXBounds());
    ExpectRect(Inset(GRealRect(0, limit + 0.1, 10, 7.5), 0.015), table->GetXBounds());
    ExpectRect(Inset(GRealRect(limit + 0.1, 0, 10, limit), 0.02), graph->GetXBounds());

    // A photo lower than the table's share stays, and the table starts at
    // 0.65 of the page.
    photo->SetXBounds(GRealRect(3, 1, 5, 3));
    Arrange();
    ExpectRect(GRealRect(0, 0, 2, 2), photo->GetXBounds());
    ExpectRect(Inset(GRealRect(0, 0.65 * 7.5 + 0.1, 10, 7.5), 0.015), table->GetXBounds());
}

TEST_F(PageArrange, HelpersAndSubordinatesStayWhereTheyAre)
{
    auto* graph = Graph();
    auto* helper = Put<Sized<GUIHelperPointsTangent>>(GRealRect(3, 3, 4, 4));
    auto* annotation = Put<Sized<GUITextAnnotation>>(GRealRect(5, 5, 6, 6));
    annotation->SetSubordinateToID(graph->GetID());
    // Attached objects keep their place relative to their parent.
    annotation->SetSubordinateOffset(annotation->GetXBounds().GetOffsetFrom(graph->GetXBounds()));
    Arrange();
    ExpectRect(Inset(GRealRect(0, 0, 10, 7.5), 0.02), graph->GetXBounds());
    ExpectRect(GRealRect(3, 3, 4, 4), helper->GetXBounds());
    ExpectRect(GRealRect(5, 5, 6, 6), annotation->GetXBounds());
    // Every object is told to redraw and that the layout changed, in that order.
    for (const std::vector<int>* messages : {&graph->mMessages, &helper->mMessages, &annotation->mMessages})
    {
        const auto redraw = std::find(messages->begin(), messages->end(), 573);
        ASSERT_NE(messages->end(), redraw);
        EXPECT_NE(messages->end(), std::find(redraw, messages->end(), 101));
    }
}

class PlottingGraph : public Sized<GUIGraphCartesian>
{
public:
    explicit PlottingGraph(GStdObject* parent) : Sized<GUIGraphCartesian>(parent) {}
    std::vector<int> GetPlottedColumnIDsOfType68(bool) const override { return mPlotted; }
    std::vector<int> mPlotted;
};

TEST_F(PageArrange, PeakIntegralSummariesOfAGraphsColumnsPlaceThemselvesAfresh)
{
    auto* graph = Put<PlottingGraph>();
    graph->mPlotted = {11, 12};
    auto integral = [&](int column)
    {
        auto* box = Put<GUIHelperDataGCPeakIntegral>();
        box->SetRange(0, 0, column);
        box->SetSubordinateToID(graph->GetID());
        return box->GetID();
    };
    const int a = integral(12);
    const int b = integral(12);
    const int loose = Put<GUIHelperDataGCPeakIntegral>()->GetID(); // hangs on no graph
    auto* other = Put<GUIHelperGCPeakIntegralSummary>();
    other->SetPeakIntegralIDs({b, loose});
    auto* first = Put<GUIHelperGCPeakIntegralSummary>();
    first->SetPeakIntegralIDs({a});
    auto* second = Put<GUIHelperGCPeakIntegralSummary>();
    second->SetPeakIntegralIDs({a, b});
    Arrange();
    // Column 12's first box is a: the first summary listing it.
    EXPECT_TRUE(first->IsInitialBoundsPending());
    EXPECT_FALSE(second->IsInitialBoundsPending());
    EXPECT_FALSE(other->IsInitialBoundsPending());
}

TEST_F(PageArrange, AnEmptyPageStaysPendingAndTheCommandRecordsOneStep)
{
    Page().ForceFullRedraw();
    Page().DoAutoArrange();
    EXPECT_TRUE(Page().IsArrangePending());

    Graph();
    Page().SetArrangePending(false);
    Document().SetModified(false);
    Page().OnAutoArrange();
    EXPECT_TRUE(Page().IsArrangePending());
    EXPECT_TRUE(Document().IsModified());
    ASSERT_EQ(1, UndoSteps());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_AUTOARRANGE"), mBrain.mUndoLabels.back());
    Page().DoAutoArrange();
    EXPECT_FALSE(Page().IsArrangePending());
}
} // namespace
