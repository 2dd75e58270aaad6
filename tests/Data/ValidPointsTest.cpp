// Valid points of column pairs: plot points with the log-axis exclusions and
// the time-of-day shift, points and rows in an x range, the end points of an
// integral, the closest point and the extent of traces.
#include "PageObjectDoubles.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

namespace
{
// Keeps the order of the list, so the value at index i becomes the cell of row i. The expected
// rows in the tests below rely on that.
std::vector<GCell> Numbers(std::initializer_list<double> values)
{
    std::vector<GCell> cells;
    for (double value : values)
        cells.push_back(Num(value));
    return cells;
}

// Text for failure messages. The stream keeps its default six significant digits, so points that
// differ by less than that, such as x = 1 and x = 1 + 5e-9, print alike although the comparison
// tells them apart.
std::string Describe(const std::vector<GRealPoint>& points)
{
    std::ostringstream text;
    for (const GRealPoint& point : points)
        text << "(" << point.x << ", " << point.y << ") ";
    return text.str();
}

// The tests share one pattern: build columns in the data world, ask mWorld about them by ID, and
// compare with a table of named cases. Outputs are usually filled with odd values first (42, 99,
// -7 or the point (-1, -1)), so a test can tell whether the call replaced, extended or left alone
// what the caller passed in.
class ValidPoints : public DataWorldTest
{
protected:
    GColumn* Column(const std::vector<GCell>& cells, int dataType = 0)
    {
        // Counting up before use names the columns C1, C2 and so on, which keeps the names within
        // one test distinct even when a loop adds columns for each case.
        GColumn* column = NewColumn(L"C" + std::to_wstring(++mColumns));
        // The tests use type 0 for numbers, 1 for time of day and 4 for text. The type is set
        // apart from the cells, so a column of type 0 can still be filled with text, which several
        // cases depend on.
        column->SetDataType(dataType);
        Fill(*column, cells);
        return column;
    }
    // A time-of-day column started at the time.
    GColumn* TimeColumn(const std::vector<GCell>& cells, std::int64_t startTime)
    {
        // The cells hold seconds after the start time. A cell of 1 in a column started at 1000
        // lies at 101 when measured from an origin of 900, and stays 1 when no origin applies.
        GColumn* column = Column(cells, 1);
        column->SetStartTime(startTime);
        return column;
    }

    // GoogleTest makes a new fixture object for each test, so the numbering starts again at C1
    // every time.
    int mColumns = 0;
};

// A row yields a point when it exists in both columns and is usable in both. Text counts as its
// row number from 1, so a text x in row 2 plots at x = 3.
TEST_F(ValidPoints, PlotPointsPairValidRowsOfBothColumns)
{
    struct Case
    {
        const char* name;
        std::vector<GCell> x;
        int xType;
        std::vector<GCell> y;
        std::vector<GRealPoint> points;
        // Runs parallel to points: rows[i] is the row, counted from 0, that points[i] came from.
        // The two lists must have the same length in each case.
        std::vector<int> rows;
    };
    // The last case is the one to trace when the pairing changes. Usable x rows form the stretches
    // 0 to 2 and 4 to 5, usable y rows the stretches 0, 2 to 3 and 5. They overlap in rows 0, 2
    // and 5, so neither column's stretches may be taken over for the other.
    const std::vector<Case> cases = {
        {"10 and 7 cells pair rows 0 to 6",
         Numbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
         0,
         Numbers({0, 10, 20, 30, 40, 50, 60}),
         {{0, 0}, {1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 60}},
         {0, 1, 2, 3, 4, 5, 6}},
        {"a text x column gives rows from 1, empty text included",
         {Text(L"a"), Text(L""), Text(L"c")},
         4,
         Numbers({5, 6, 7}),
         {{1, 5}, {2, 6}, {3, 7}},
         {0, 1, 2}},
        {"blank, struck-out, empty and infinite cells are left out",
         {Num(1), Blank(), Num(3, GCell::kStruckOut), Num(kNaN), Num(5),
          GCell(kInf, GCell::kValid, GCell::kNumber), Num(7)},
         0,
         Numbers({1, 2, 3, 4, 5, 6, 7}),
         {{1, 1}, {5, 5}, {7, 7}},
         {0, 4, 6}},
        {"text in a number column is not valid",
         Numbers({1, 2, 3}),
         0,
         {Num(10), Text(L"b"), Num(30)},
         {{1, 10}, {3, 30}},
         {0, 2}},
        {"a column that contains text without being typed so",
         {Text(L"a"), Num(kNaN), Text(L"c")},
         0,
         {Text(L"x"), Text(L"y"), Blank()},
         {{1, 1}},
         {0}},
        {"stretches of several rows that end at other rows in x and in y",
         {Text(L"a"), Text(L"b"), Text(L"c"), Blank(), Text(L"e"), Text(L"f")},
         0,
         {Num(1), Num(kNaN), Num(3), Num(4), Blank(), Num(6)},
         {{1, 1}, {3, 3}, {6, 6}},
         {0, 2, 5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GColumn* x = Column(c.x, c.xType);
        // The first y cell decides the type: a number gives 0, anything else 4. The test for an
        // empty list comes first because y[0] must not be read then. {10, "b", 30} therefore
        // becomes a number column whose text cell is invalid, while {"x", "y", blank} becomes a
        // text column.
        GColumn* y = Column(c.y, c.y.empty() || c.y[0].kind == GCell::kNumber ? 0 : 4);
        // The 42 has to be gone afterwards: on success the call replaces the contents of the row
        // vector and does not append to them.
        std::vector<int> rows = {42};
        const std::vector<GRealPoint> points = mWorld->GetValidXYPoints(x->GetID(), y->GetID(), &rows, 0);
        EXPECT_EQ(c.points, points) << Describe(points);
        EXPECT_EQ(c.rows, rows);
        // The row vector is optional, and passing null must not change the points.
        EXPECT_EQ(c.points, mWorld->GetValidXYPoints(x->GetID(), y->GetID(), nullptr, 0));
    }

    GColumn* x = Column(Numbers({1, 2}));
    std::vector<int> rows = {42};
    EXPECT_TRUE(mWorld->GetValidXYPoints(x->GetID(), 987654, &rows, 0).empty());
    EXPECT_TRUE(mWorld->GetValidXYPoints(987654, x->GetID(), &rows, 0).empty());
    // The data set's ID belongs to an existing object that is not a column, and it is expected to
    // behave like an ID that finds nothing.
    EXPECT_TRUE(mWorld->GetValidXYPoints(x->GetID(), mDataSet->GetID(), &rows, 0).empty());
    EXPECT_EQ(std::vector<int>{42}, rows); // a missing column leaves the rows alone
    // A column that exists but has no cells differs from a missing one: the result is empty too,
    // but the row vector is cleared.
    GColumn* empty = Column({});
    EXPECT_TRUE(mWorld->GetValidXYPoints(x->GetID(), empty->GetID(), &rows, 0).empty());
    EXPECT_TRUE(rows.empty());
}

// The exclusion works per row. With this x and y, a log X axis drops rows 0 and 1 (x = 0 and -1),
// a log Y axis drops rows 2 and 3 (y = -2 and 0), and row 4 survives both.
TEST_F(ValidPoints, LogarithmicAxesLeaveOutWhatTheyCannotShow)
{
    GColumn* x = Column(Numbers({0, -1, 2, 3, 4}));
    GColumn* y = Column(Numbers({1, 1, -2, 0, 5}));
    // Text x cells holding 0, 5 and NaN: the log test reads the stored number.
    GColumn* textX = Column({Text(L"a", GCell::kValid, 0), Text(L"b", GCell::kValid, 5),
                             Text(L"c", GCell::kValid, kNaN), Text(L"d", GCell::kValid, -1), Text(L"e")},
                            4);
    struct Case
    {
        const char* name;
        bool xLog, leftLog, rightLog;
        // Chooses the axis the y column is plotted on. A log setting matters for the points when
        // it belongs to that axis, so the cases try each side against each setting.
        bool onRight;
        GColumn* xColumn;
        std::vector<GRealPoint> points;
    };
    const std::vector<Case> cases = {
        {"linear axes keep everything",
         false,
         false,
         false,
         false,
         x,
         {{0, 1}, {-1, 1}, {2, -2}, {3, 0}, {4, 5}}},
        {"log X", true, false, false, false, x, {{2, -2}, {3, 0}, {4, 5}}},
        {"log left Y, column on the left", false, true, false, false, x, {{0, 1}, {-1, 1}, {4, 5}}},
        {"log left Y, column on the right",
         false,
         true,
         false,
         true,
         x,
         {{0, 1}, {-1, 1}, {2, -2}, {3, 0}, {4, 5}}},
        {"log right Y, column on the right", false, false, true, true, x, {{0, 1}, {-1, 1}, {4, 5}}},
        {"log right Y, column on the left",
         false,
         false,
         true,
         false,
         x,
         {{0, 1}, {-1, 1}, {2, -2}, {3, 0}, {4, 5}}},
        {"every axis log", true, true, true, false, x, {{4, 5}}},
        {"log X over text reads the stored numbers", true, false, false, false, textX, {{2, 1}, {3, -2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The points call gets the graph by ID and takes the axes from it, so base column, plotted
        // column and log settings must all be in place before the call.
        CartesianGraphDouble graph(nullptr);
        graph.SetBase(c.xColumn->GetID());
        graph.Plot(y->GetID(), c.onRight);
        graph.SetLogAxes(c.xLog, c.leftLog, c.rightLog);
        const auto points = mWorld->GetValidXYPoints(c.xColumn->GetID(), y->GetID(), nullptr, graph.GetID());
        EXPECT_EQ(c.points, points) << Describe(points);
    }

    // A column the graph does not plot is on neither axis.
    CartesianGraphDouble graph(nullptr);
    // Both Y axes are logarithmic here, yet y = -2 and y = 0 stay, because the column was never
    // plotted and so has no axis to exclude it. X is linear, which leaves all five points.
    graph.SetLogAxes(false, true, true);
    EXPECT_EQ(5u, mWorld->GetValidXYPoints(x->GetID(), y->GetID(), nullptr, graph.GetID()).size());
}

// The shift is the start time of the x column minus that of the graph's base column. Here it is 60
// s, so cells 0, 1 and 2 plot at 60, 61 and 62. The y column starts an hour after the origin to
// show that its own start time plays no part.
TEST_F(ValidPoints, TimeOfDayXColumnsLineUpWithTheGraphsBaseColumn)
{
    const std::int64_t origin = 1700000000;
    GColumn* base = TimeColumn(Numbers({0, 1}), origin);
    GColumn* later = TimeColumn(Numbers({0, 1, 2}), origin + 60);
    GColumn* y = TimeColumn(Numbers({5, 6, 7}), origin + 3600); // y is never shifted
    GColumn* plain = Column(Numbers({0, 1}));
    // A start time of 0 counts as not set. Without that rule the later column would be shifted by
    // its whole start time of about 1.7 billion seconds.
    GColumn* unset = TimeColumn(Numbers({0}), 0);

    struct Case
    {
        const char* name;
        int graphBase; // 0: no graph
        std::vector<GRealPoint> points;
    };
    const std::vector<Case> cases = {
        {"60 s after the origin", base->GetID(), {{60, 5}, {61, 6}, {62, 7}}},
        {"no graph", 0, {{0, 5}, {1, 6}, {2, 7}}},
        {"a base column that is no time of day", plain->GetID(), {{0, 5}, {1, 6}, {2, 7}}},
        {"a base column started at 0", unset->GetID(), {{0, 5}, {1, 6}, {2, 7}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CartesianGraphDouble graph(nullptr);
        graph.SetBase(c.graphBase);
        graph.Plot(y->GetID());
        // The graph object is built in every case, but the case without a graph passes ID 0, so
        // its settings cannot reach the call.
        const int graphID = c.graphBase != 0 ? graph.GetID() : 0;
        EXPECT_EQ(c.points, mWorld->GetValidXYPoints(later->GetID(), y->GetID(), nullptr, graphID));
    }

    // A start time whose distance from the origin does not fit 64 bits (a
    // damaged document) is still shifted.
    GColumn* early = TimeColumn(Numbers({0.5}), std::numeric_limits<std::int64_t>::min() + 5);
    std::vector<GRealPoint> points;
    // NaN bounds switch the range test off, so this one point arrives whatever its x is. The
    // origin is passed directly here and needs no graph.
    mWorld->GetValidPointsInRange(&points, early->GetID(), y->GetID(), kNaN, kNaN, 10);
    ASSERT_EQ(1u, points.size());
    EXPECT_DOUBLE_EQ(static_cast<double>(std::numeric_limits<std::int64_t>::min()), points[0].x);
}

// Serves callers that already hold the points of earlier rows and want those from a given row on.
// Starting at row 2 skips the blank y there and adds rows 3 and 4. The point vector grows, whereas
// the row vector is replaced, so afterwards the two no longer run parallel.
TEST_F(ValidPoints, AppendingKeepsTheCallersPointsAndStartsAtARow)
{
    GColumn* x = Column(Numbers({1, 2, 3, 4, 5}));
    GColumn* y = Column({Num(10), Num(20), Blank(), Num(40), Num(50)});
    std::vector<GRealPoint> points = {{1, 10}, {2, 20}};
    std::vector<int> rows = {0, 1};
    mWorld->AppendValidXYPoints(x->GetID(), y->GetID(), 2, points, &rows, 0);
    EXPECT_EQ((std::vector<GRealPoint>{{1, 10}, {2, 20}, {4, 40}, {5, 50}}), points);
    EXPECT_EQ((std::vector<int>{3, 4}), rows); // only the appended points' rows

    // Row 5 is one past the last row. The row vector must keep {3, 4}, so this early exit comes
    // before the point where the rows would be cleared.
    mWorld->AppendValidXYPoints(x->GetID(), y->GetID(), 5, points, &rows, 0);
    EXPECT_EQ(4u, points.size());
    EXPECT_EQ((std::vector<int>{3, 4}), rows); // a first row past the end changes nothing

    // Row 4 is already in the vector and is added once more: nothing looks for duplicates, so the
    // caller has to pass the right first row.
    mWorld->AppendValidXYPoints(x->GetID(), y->GetID(), 4, points, nullptr, 0);
    EXPECT_EQ(5u, points.size());
}

// Both bounds are inclusive and may come in either order. The x values are deliberately unsorted
// and repeat 2, because points come back in row order and rows with equal x all stay.
TEST_F(ValidPoints, PointsInARange)
{
    GColumn* x = Column({Num(6), Num(2), Num(5), Blank(), Num(1), Num(3.5), Num(2)});
    GColumn* y = Column(Numbers({60, 20, 50, 0, 10, 35, 21}));
    struct Case
    {
        const char* name;
        double lo, hi;
        std::vector<GRealPoint> points;
    };
    // One bound that is not finite turns off the whole test, not just its own side. With NaN and
    // 3, the point at x = 6 is still returned.
    const std::vector<Case> cases = {
        {"bounds either way round", 5, 2, {{2, 20}, {5, 50}, {3.5, 35}, {2, 21}}},
        {"ordered bounds", 2, 5, {{2, 20}, {5, 50}, {3.5, 35}, {2, 21}}},
        {"a NaN bound takes every point", kNaN, 3, {{6, 60}, {2, 20}, {5, 50}, {1, 10}, {3.5, 35}, {2, 21}}},
        {"an infinite bound too", 0, kInf, {{6, 60}, {2, 20}, {5, 50}, {1, 10}, {3.5, 35}, {2, 21}}},
        {"nothing in range", 7, 9, {}},
        {"one x", 2, 2, {{2, 20}, {2, 21}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A point that no column contains, put in first to show that the call appends and does not
        // clear.
        std::vector<GRealPoint> points = {{-1, -1}};
        mWorld->GetValidPointsInRange(&points, x->GetID(), y->GetID(), c.lo, c.hi, 0);
        std::vector<GRealPoint> expected = {{-1, -1}}; // appended after what was there
        expected.insert(expected.end(), c.points.begin(), c.points.end());
        EXPECT_EQ(expected, points) << Describe(points);
    }

    // The origin shifts a time-of-day x before the test.
    GColumn* time = TimeColumn(Numbers({0, 1, 2}), 1000);
    std::vector<GRealPoint> points;
    mWorld->GetValidPointsInRange(&points, time->GetID(), y->GetID(), 0, 100, 900);
    EXPECT_EQ((std::vector<GRealPoint>{{100, 60}}), points);

    EXPECT_ASSERTION(mWorld->GetValidPointsInRange(nullptr, x->GetID(), y->GetID(), 0, 1, 0),
                     "GDataWorld::GetValidPointsInRange");
}

// Takes column pointers where the other calls take IDs, and so has a null case. NaN bounds accept
// any x, but they do not make an unusable row valid: a blank, text in a number column and a row
// past the end still give false.
TEST_F(ValidPoints, OnePointInARange)
{
    GColumn* x = Column({Num(1), Num(2), Blank(), Text(L"t")});
    GColumn* y = Column({Num(10), Num(20), Num(30), Num(40)});
    GColumn* time = TimeColumn(Numbers({1}), 1000);
    struct Case
    {
        GColumn* x;
        std::uint32_t row;
        double lo, hi;
        std::int64_t origin;
        bool inRange;
    };
    // The time cases use a single cell of 1 in a column started at 1000. Origin 0 means no shift,
    // so the range 1 to 1 matches; with origin 900 the same cell is at 101 and the range must move
    // with it.
    const std::vector<Case> cases = {
        {x, 0, 0, 1, 0, true},
        {x, 0, 1, 0, 0, true},
        {x, 1, 0, 1.5, 0, false},
        {x, 1, kNaN, 0, 0, true},
        {x, 2, kNaN, kNaN, 0, false},
        {x, 3, kNaN, kNaN, 0, false},
        {x, 4, kNaN, kNaN, 0, false},
        {time, 0, 1, 1, 0, true},
        {time, 0, 1, 1, 900, false},
        {time, 0, 101, 101, 900, true},
        {nullptr, 0, kNaN, kNaN, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inRange, mWorld->IsValidPointInRange(c.x, y, c.row, c.lo, c.hi, c.origin))
            << "row " << c.row << " range " << c.lo << ".." << c.hi << " origin " << c.origin;
}

// The result is one pair of inclusive row numbers, which cannot describe two separate stretches.
// For 1, 2, 3, 4, 5, 4, 3 and the range 2 to 3 it is rows 1 to 2, although row 6 is in range
// again. Invalid rows are passed over: they neither start nor end the run. With nothing in range
// both numbers are -1.
TEST_F(ValidPoints, IndexRangeIsTheFirstRunOfRowsInRange)
{
    // Eight valid rows, which limits the pairing: in the case with ten x cells the run stops at
    // row 7 even though x = 9 and 10 are also in range.
    GColumn* y = Column(Numbers({0, 0, 0, 0, 0, 0, 0, 0}));
    struct Case
    {
        const char* name;
        std::vector<GCell> x;
        double lo, hi;
        std::int32_t first, last;
    };
    const std::vector<Case> cases = {
        {"rising then falling: the later return is not reported", Numbers({1, 2, 3, 4, 5, 4, 3}), 2, 3, 1, 2},
        {"bounds either way round", Numbers({1, 2, 3, 4, 5, 4, 3}), 3, 2, 1, 2},
        {"an invalid row inside the run does not end it",
         {Num(1), Num(2), Blank(), Num(2.5), Num(3), Num(9)},
         2,
         3,
         1,
         4},
        {"an invalid row before the run does not start it", {Blank(), Num(2), Num(3)}, 2, 3, 1, 2},
        {"nothing in range", Numbers({1, 2, 3}), 7, 8, -1, -1},
        {"the run reaches the last paired row", Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 6, 100, 5, 7},
        {"a NaN bound takes every row", Numbers({1, 2, 3}), kNaN, 0, 0, 2},
        {"falling data", Numbers({9, 8, 7, 6}), 6.5, 8, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GColumn* x = Column(c.x);
        // 99 is no expected result, so a call that leaves an output unwritten fails the
        // comparison, also where -1 is expected.
        std::int32_t first = 99, last = 99;
        mWorld->GetValidIndexRange(x->GetID(), y->GetID(), c.lo, c.hi, &first, &last, 0);
        EXPECT_EQ(c.first, first);
        EXPECT_EQ(c.last, last);
        // The same with a second y column that is valid everywhere.
        first = last = 99;
        // Passing the same y column twice adds no condition, so both calls must agree in every
        // case of the table.
        mWorld->GetValidIndexRange2Traces(x->GetID(), y->GetID(), y->GetID(), c.lo, c.hi, &first, &last);
        EXPECT_EQ(c.first, first);
        EXPECT_EQ(c.last, last);
    }

    GColumn* x = Column(Numbers({1, 2, 3}));
    std::int32_t first = 99, last = 99;
    // A missing column does not leave the outputs alone: both are set to -1, just as when no row
    // is in range.
    mWorld->GetValidIndexRange(x->GetID(), 987654, 0, 10, &first, &last, 0);
    EXPECT_EQ(-1, first);
    EXPECT_EQ(-1, last);
    // The origin shifts a time-of-day x.
    GColumn* time = TimeColumn(Numbers({0, 1, 2, 3}), 1000);
    // Measured from origin 900 the x values are 100 to 103, so the range 101 to 102 covers rows 1
    // and 2.
    mWorld->GetValidIndexRange(time->GetID(), y->GetID(), 101, 102, &first, &last, 900);
    EXPECT_EQ(1, first);
    EXPECT_EQ(2, last);
    // Two traces take no origin.
    mWorld->GetValidIndexRange2Traces(time->GetID(), y->GetID(), y->GetID(), 1, 2, &first, &last);
    EXPECT_EQ(1, first);
    EXPECT_EQ(2, last);

    // Both outputs are required. Each of these two calls leaves out a different one.
    EXPECT_ASSERTION(mWorld->GetValidIndexRange(x->GetID(), y->GetID(), 0, 1, nullptr, &last, 0),
                     "GDataWorld::GetValidIndexRange");
    EXPECT_ASSERTION(
        mWorld->GetValidIndexRange2Traces(x->GetID(), y->GetID(), y->GetID(), 0, 1, &first, nullptr),
        "GDataWorld::GetValidIndexRange2Traces");
}

// A row counts when time, x and y are all usable there. Between 0.05 and 0.45 lie rows 1 to 4; row
// 2 has no x and row 3 no y, which leaves 1 and 4. Row 6 has no y cell at all, so it never
// appears, even with an upper bound of 10.
TEST_F(ValidPoints, RowsOfTwoTracesInRange)
{
    // Video analysis: time, x and y, each with gaps of its own.
    GColumn* time = Column(Numbers({0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6}));
    GColumn* x = Column({Num(1), Num(2), Blank(), Num(4), Num(5), Num(6), Num(7)});
    GColumn* y = Column({Num(1), Num(2), Num(3), Num(kNaN), Num(5), Num(6)});
    struct Case
    {
        const char* name;
        double lo, hi;
        std::vector<int> rows;
    };
    const std::vector<Case> cases = {
        {"rows valid in all three", 0.05, 0.45, {1, 4}},
        {"the shortest column ends the rows", 0.35, 10, {4, 5}},
        {"nothing in range", 2, 3, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The -7 must still be in front afterwards: this call appends rows, unlike the row vector
        // of the plot points, which is replaced.
        std::vector<int> rows = {-7};
        mWorld->GetValidRowsInRange2Traces(time->GetID(), x->GetID(), y->GetID(), c.lo, c.hi, &rows);
        std::vector<int> expected = {-7};
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(expected, rows);
    }
    std::vector<int> rows;
    mWorld->GetValidRowsInRange2Traces(time->GetID(), x->GetID(), 987654, 0, 1, &rows);
    EXPECT_TRUE(rows.empty());
    mWorld->GetValidRowsInRange2Traces(time->GetID(), x->GetID(), y->GetID(), 0, 1,
                                       nullptr); // no vector: nothing
}

// Adds a point at each bound so that an integral covers exactly the requested range. Between data
// points y is interpolated linearly: at 0.5, halfway from (0, 0) to (1, 10), it is 5. This needs x
// to run in one direction. Data that turns back, a single point and a bound that is not finite get
// the plain points without ends.
TEST_F(ValidPoints, RangeWithEndPoints)
{
    struct Case
    {
        const char* name;
        std::vector<double> x, y;
        double lo, hi;
        std::vector<GRealPoint> points;
    };
    // A bound on a data point gives that point twice, which adds a step of zero width and so no
    // area. Falling data keeps its own order, so the end at 2.5 comes before the one at 0.5. With
    // two points at x = 1, the end at 0.5 is expected as 5.5, on the line to the later one, (1,
    // 11).
    const std::vector<Case> cases = {
        {"increasing, ends interpolated",
         {0, 1, 2, 3},
         {0, 10, 20, 30},
         0.5,
         2.5,
         {{0.5, 5}, {1, 10}, {2, 20}, {2.5, 25}}},
        {"ends on data points repeat them",
         {0, 1, 2, 3},
         {0, 10, 20, 30},
         1,
         2,
         {{1, 10}, {1, 10}, {2, 20}, {2, 20}}},
        {"decreasing", {3, 2, 1, 0}, {30, 20, 10, 0}, 0.5, 2.5, {{2.5, 25}, {2, 20}, {1, 10}, {0.5, 5}}},
        {"beyond the data", {0, 1, 2, 3}, {0, 10, 20, 30}, 5, 6, {}},
        {"before the data", {0, 1, 2, 3}, {0, 10, 20, 30}, -6, -5, {}},
        {"the low end before the data repeats the first point",
         {0, 1, 2, 3},
         {0, 10, 20, 30},
         -1,
         1.5,
         {{0, 0}, {0, 0}, {1, 10}, {1.5, 15}}},
        {"the high end past the data repeats the last point",
         {0, 1, 2, 3},
         {0, 10, 20, 30},
         2.5,
         9,
         {{2.5, 25}, {3, 30}, {3, 30}}},
        {"equal x marks no direction",
         {0, 1, 1, 2},
         {0, 10, 11, 20},
         0.5,
         1.5,
         {{0.5, 5.5}, {1, 10}, {1, 11}, {1.5, 15.5}}},
        {"rising and falling data gets no ends", {0, 2, 1, 3}, {0, 20, 10, 30}, 0.5, 2.5, {{2, 20}, {1, 10}}},
        {"one point gets no ends", {1}, {10}, 0, 2, {{1, 10}}},
        {"a NaN bound takes every point, no ends",
         {0, 1, 2},
         {0, 10, 20},
         kNaN,
         1,
         {{0, 0}, {1, 10}, {2, 20}}},
        {"an infinite bound too", {0, 1, 2}, {0, 10, 20}, 0.5, kInf, {{0, 0}, {1, 10}, {2, 20}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Numbers takes a braced list and cannot accept the vectors of a case, so the cells are
        // built here.
        std::vector<GCell> xCells, yCells;
        for (double v : c.x)
            xCells.push_back(Num(v));
        for (double v : c.y)
            yCells.push_back(Num(v));
        GColumn* x = Column(xCells);
        GColumn* y = Column(yCells);
        // Here the seeded point must disappear: a successful call replaces the vector, even by an
        // empty one when the range lies outside the data.
        std::vector<GRealPoint> points = {{-1, -1}};
        mWorld->GetValidPointsInRangeWithEndPoints(&points, x->GetID(), y->GetID(), c.lo, c.hi, 0);
        EXPECT_EQ(c.points, points) << Describe(points);
    }

    // Missing or empty columns leave the vector as it was.
    GColumn* x = Column(Numbers({0, 1}));
    GColumn* empty = Column({});
    // The same seed with the opposite expectation: when a column is missing or empty, the call
    // returns before it touches the vector.
    std::vector<GRealPoint> points = {{-1, -1}};
    mWorld->GetValidPointsInRangeWithEndPoints(&points, x->GetID(), empty->GetID(), 0, 1, 0);
    mWorld->GetValidPointsInRangeWithEndPoints(&points, 987654, x->GetID(), 0, 1, 0);
    EXPECT_EQ((std::vector<GRealPoint>{{-1, -1}}), points);

    // Only a cartesian graph lends its time origin.
    GColumn* base = TimeColumn(Numbers({0}), 1000);
    GColumn* time = TimeColumn(Numbers({0, 1, 2}), 1010);
    GColumn* y = Column(Numbers({0, 10, 20}));
    CartesianGraphDouble cartesian(nullptr);
    cartesian.SetBase(base->GetID());
    // Has the same base column as the cartesian graph, so the kind of graph is the only thing that
    // can explain the missing shift.
    OtherGraphDouble other;
    other.SetBase(base->GetID());
    mWorld->GetValidPointsInRangeWithEndPoints(&points, time->GetID(), y->GetID(), 10.5, 11.5,
                                               cartesian.GetID());
    EXPECT_EQ((std::vector<GRealPoint>{{10.5, 5}, {11, 10}, {11.5, 15}}), points) << Describe(points);
    mWorld->GetValidPointsInRangeWithEndPoints(&points, time->GetID(), y->GetID(), 0.5, 1.5, other.GetID());
    EXPECT_EQ((std::vector<GRealPoint>{{0.5, 5}, {1, 10}, {1.5, 15}}), points) << Describe(points);

    EXPECT_ASSERTION(mWorld->GetValidPointsInRangeWithEndPoints(nullptr, x->GetID(), y->GetID(), 0, 1, 0),
                     "GDataWorld::GetValidPointsInRangeWithEndPoints");
}

// Sorted x is searched by halving, unsorted x by a scan, and both must skip rows that are unusable
// in either column. Finding nothing is reported as false, row -1 and the point (0, 0).
TEST_F(ValidPoints, ClosestPoint)
{
    GColumn* sorted = Column(Numbers({0, 1, 2, 3}));
    // Unusable rows lie on both sides of row 2, so a search that lands on one has to move on to a
    // usable neighbour without losing its way.
    GColumn* gaps = Column({Num(0), Blank(), Num(2), Num(kNaN), Text(L""), Num(5), Num(6), Blank()});
    // Row 1 lies 5e-9 above 1 and row 2 is exactly 1. For target 1 the scan accepts row 1 as a hit
    // and stops, so the later exact match is never reached.
    GColumn* unsorted = Column(Numbers({5, 1 + 5e-9, 1, 7}));
    GColumn* textX = Column({Text(L"a"), Text(L"b"), Text(L"c")}, 4);
    // Numeric cells hold 10 plus the row number, so a returned y shows which row was taken. The
    // text in row 6 gives 7 instead, its row counted from 1.
    GColumn* y = Column({Num(10), Num(11), Num(12), Num(13), Num(14), Num(15), Text(L"sixteen"), Num(17)});
    // A row has to be nearer than 1e99 to be chosen at all. From the target -1e99 this cell is
    // 2e99 away, so the search ends without a result.
    GColumn* limit = Column(Numbers({1e99}));
    struct Case
    {
        const char* name;
        GColumn* x;
        double target;
        bool found;
        std::int32_t row;
        GRealPoint point;
    };
    const std::vector<Case> cases = {
        {"sorted, 1.4", sorted, 1.4, true, 1, {1, 11}},
        {"sorted, 1.5: the row compared first stays", sorted, 1.5, true, 1, {1, 11}},
        {"sorted, exact", sorted, 2, true, 2, {2, 12}},
        {"sorted, below the data", sorted, -5, true, 0, {0, 10}},
        {"sorted, above the data", sorted, 10, true, 3, {3, 13}},
        {"sorted with unusable rows", gaps, 1.9, true, 2, {2, 12}},
        {"sorted with unusable rows, near the end", gaps, 4.9, true, 5, {5, 15}},
        {"text y counts as its row", gaps, 100, true, 6, {6, 7}},
        {"unsorted: the scan stops at the first nearly exact row", unsorted, 1, true, 1, {1 + 5e-9, 11}},
        {"unsorted: nearest", unsorted, 6.2, true, 3, {7, 13}},
        {"a text x counts its rows from 1", textX, 2.2, true, 1, {2, 11}},
        {"a NaN target chooses nothing", sorted, kNaN, false, -1, {0, 0}},
        {"nothing nearer than 1e99", limit, -1e99, false, -1, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::int32_t row = 99;
        GRealPoint point(-1, -1);
        EXPECT_EQ(c.found,
                  mWorld->FindClosestPoint({c.x->GetID(), y->GetID()}, c.target, &point, &row, 0, false));
        EXPECT_EQ(c.row, row);
        EXPECT_EQ(c.point, point) << point.x << ", " << point.y;
        // Both outputs are optional, and leaving them out must not change the answer.
        EXPECT_EQ(c.found,
                  mWorld->FindClosestPoint({c.x->GetID(), y->GetID()}, c.target, nullptr, nullptr, 0, false));
    }

    // Missing and empty columns, and columns outside the data world.
    GColumn* empty = Column({});
    // This column is filled but was created without a parent, so the data world cannot find it by
    // its ID and treats it as missing.
    GColumn outside(nullptr);
    Fill(outside, Numbers({1}));
    std::int32_t row = 99;
    GRealPoint point(-1, -1);
    for (const std::pair<int, int>& columns : std::vector<std::pair<int, int>>{
             {sorted->GetID(), 987654}, {sorted->GetID(), empty->GetID()}, {outside.GetID(), y->GetID()}})
    {
        EXPECT_FALSE(mWorld->FindClosestPoint(columns, 1, &point, &row, 0, false));
        EXPECT_EQ(-1, row);
        EXPECT_EQ(GRealPoint(0, 0), point);
    }

    // A time-of-day x is compared shifted; the returned x is shifted on request.
    GColumn* time = TimeColumn(Numbers({0, 1, 2}), 1000);
    // Measured from origin 900 the cells lie at 100, 101 and 102, so 101.2 is nearest to row 1.
    // The last argument affects only the x handed back: false gives the cell's own 1, true the
    // shifted 101. With origin 0 there is no shift to return, even on request.
    EXPECT_TRUE(mWorld->FindClosestPoint({time->GetID(), y->GetID()}, 101.2, &point, &row, 900, false));
    EXPECT_EQ(1, row);
    EXPECT_EQ(GRealPoint(1, 11), point);
    EXPECT_TRUE(mWorld->FindClosestPoint({time->GetID(), y->GetID()}, 101.2, &point, &row, 900, true));
    EXPECT_EQ(GRealPoint(101, 11), point);
    EXPECT_TRUE(mWorld->FindClosestPoint({time->GetID(), y->GetID()}, 1.2, &point, &row, 0, true));
    EXPECT_EQ(GRealPoint(1, 11), point);
}

// Compares the search with a plain loop over all rows, for columns of 1 to 274 rows with random
// gaps. The seed is fixed, so a failure repeats with the same standard library.
TEST_F(ValidPoints, BisectionFindsTheNearestRowOfSortedData)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<double> step(0.0, 2.0);
    std::uniform_int_distribution<int> gap(0, 4);
    for (int trial = 0; trial < 40; ++trial)
    {
        GColumn* x = Column({});
        GColumn* y = Column({});
        const int count = 1 + trial * 7;
        double value = -20;
        for (int i = 0; i < count; ++i)
        {
            // Steps are never negative, so x stays sorted. The value also advances on rows that
            // become blank, which leaves real gaps between the usable ones.
            value += step(random);
            const bool blankX = gap(random) == 0;
            const bool blankY = gap(random) == 0;
            x->AppendCell(blankX ? Blank() : Num(value));
            y->AppendCell(blankY ? Blank() : Num(i));
        }
        // Runs from 5 below the start value to 5 above the last value, so targets beyond both ends
        // are covered too.
        for (double target = -25; target < value + 5; target += 0.37)
        {
            // Stays infinite when no row is usable in both columns. That is how the check below
            // knows that the search should find nothing.
            double best = kInf;
            for (int i = 0; i < count; ++i)
                if (x->IsValidNumber(i) && y->IsValidNumber(i))
                    best = std::min(best, std::fabs(x->GetValueAt(i) - target));
            std::int32_t row = -1;
            const bool found =
                mWorld->FindClosestPoint({x->GetID(), y->GetID()}, target, nullptr, &row, 0, false);
            ASSERT_EQ(std::isfinite(best), found) << "trial " << trial << " target " << target;
            if (found)
            {
                // Compares distances and not row numbers, since two rows can be equally near and
                // either is a correct answer.
                ASSERT_EQ(best, std::fabs(x->GetValueAt(row) - target))
                    << "trial " << trial << " target " << target;
            }
        }
    }
}

// The extent covers the points that would be plotted, after the log exclusions. Where a log axis
// would otherwise show a single value, the extent opens to one decade, so 2 becomes 2 to 20.
TEST_F(ValidPoints, DataRangeForAutoscaling)
{
    GColumn* x = Column(Numbers({2}));
    GColumn* y = Column(Numbers({3}));
    GColumn* y1 = Column(Numbers({1, 5}));
    GColumn* y2 = Column(Numbers({2, 1}));
    GColumn* x2 = Column(Numbers({2, 4}));
    GColumn* zeroX = Column(Numbers({0, 4}));
    GColumn* minusZeroX = Column(Numbers({-0.0, 4}));
    const int noGraph = 0;
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> pairs;
        bool stacked;
        bool xLog, leftLog;
        bool found;
        std::pair<double, double> xRange, yRange;
    };
    // In the stacked case the totals at x = 2 are 1, then 3, and at x = 4 they are 5, then 6. Each
    // intermediate total counts, which is why the range starts at 1 and not at 3. Without any
    // point the ranges come back reversed, 1e99 to -1e99, a state that any real value would
    // narrow.
    const std::vector<Case> cases = {
        {"one point on linear axes", {{x->GetID(), y->GetID()}}, false, false, false, true, {2, 2}, {3, 3}},
        {"one point on a log X axis", {{x->GetID(), y->GetID()}}, false, true, false, true, {2, 20}, {3, 3}},
        {"one point on a log Y axis", {{x->GetID(), y->GetID()}}, false, false, true, true, {2, 2}, {3, 30}},
        {"two traces stacked",
         {{x2->GetID(), y1->GetID()}, {x2->GetID(), y2->GetID()}},
         true,
         false,
         false,
         true,
         {2, 4},
         {1, 6}},
        {"two traces side by side",
         {{x2->GetID(), y1->GetID()}, {x2->GetID(), y2->GetID()}},
         false,
         false,
         false,
         true,
         {2, 4},
         {1, 5}},
        {"+0 and -0 stack as one x",
         {{zeroX->GetID(), y1->GetID()}, {minusZeroX->GetID(), y2->GetID()}},
         true,
         false,
         false,
         true,
         {0, 4},
         {1, 6}},
        {"log X leaves out x = 0",
         {{zeroX->GetID(), y1->GetID()}},
         false,
         true,
         false,
         true,
         {4, 40},
         {5, 5}},
        {"missing columns are passed over",
         {{987654, y->GetID()}, {x->GetID(), y->GetID()}},
         false,
         false,
         false,
         true,
         {2, 2},
         {3, 3}},
        {"no pairs", {}, false, false, false, false, {1e99, -1e99}, {1e99, -1e99}},
        {"no valid point",
         {{x->GetID(), Column({Blank()})->GetID()}},
         false,
         false,
         false,
         false,
         {1e99, -1e99},
         {1e99, -1e99}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CartesianGraphDouble graph(nullptr);
        for (const auto& pair : c.pairs)
            graph.Plot(pair.second);
        graph.SetLogAxes(c.xLog, c.leftLog, false);
        // Start values that match no case, so the reversed ranges of a failed call must really
        // have been written.
        std::pair<double, double> xRange(-7, -7), yRange(-7, -7);
        EXPECT_EQ(c.found,
                  mWorld->GetValidDataRange(c.pairs, xRange, yRange, false, false, c.stacked, graph.GetID()));
        EXPECT_EQ(c.xRange, xRange);
        EXPECT_EQ(c.yRange, yRange);
    }

    // Error bars widen the extent only when asked for.
    x2->SetUseErrorCalculations(true);
    x2->SetErrorConstant(true);
    x2->SetErrorFixed(true);
    x2->SetErrorValue(0.5);
    // One error per row: 1 - 0.25 gives 0.75 and 5 + 2 gives 7. Swapped or constant errors would
    // give other limits.
    GColumn* errors = Column(Numbers({0.25, 2}));
    y1->SetUseErrorCalculations(true);
    y1->SetErrorConstant(false);
    y1->SetErrorFixed(true);
    y1->SetErrorColumnID(errors->GetID());
    std::pair<double, double> xRange, yRange;
    const std::vector<std::pair<int, int>> pairs = {{x2->GetID(), y1->GetID()}};
    EXPECT_TRUE(mWorld->GetValidDataRange(pairs, xRange, yRange, true, true, false, noGraph));
    EXPECT_EQ((std::pair<double, double>(1.5, 4.5)), xRange);
    EXPECT_EQ((std::pair<double, double>(0.75, 7)), yRange);
    // The two flags work separately, x first and then y. With x switched off its range returns to
    // 2 to 4, while y stays widened.
    EXPECT_TRUE(mWorld->GetValidDataRange(pairs, xRange, yRange, false, true, false, noGraph));
    EXPECT_EQ((std::pair<double, double>(2, 4)), xRange);
    EXPECT_EQ((std::pair<double, double>(0.75, 7)), yRange);
    // An error column that is gone gives no size.
    y1->SetErrorColumnID(987654);
    EXPECT_TRUE(mWorld->GetValidDataRange(pairs, xRange, yRange, true, true, false, noGraph));
    EXPECT_EQ((std::pair<double, double>(1, 5)), yRange);
}

// Trace t has the value t everywhere except in row 4321, where it is 100 times t. The totals go 1,
// 3, 6 in ordinary rows and 100, 300, 600 in that one, so the extent is 1 to 600. A total lost or
// split while the table grows would miss the 600.
TEST_F(ValidPoints, ManyStackedTracesAddUpAtEveryX)
{
    // Enough distinct x values that the running totals grow their table.
    const int count = 5000;
    GColumn* x = Column({});
    for (int i = 0; i < count; ++i)
        x->AppendValue(i * 0.5 - 1000);
    std::vector<std::pair<int, int>> pairs;
    for (int t = 1; t <= 3; ++t)
    {
        GColumn* y = Column({});
        for (int i = 0; i < count; ++i)
            y->AppendValue(i == 4321 ? 100.0 * t : t);
        pairs.emplace_back(x->GetID(), y->GetID());
    }
    std::pair<double, double> xRange, yRange;
    EXPECT_TRUE(mWorld->GetValidDataRange(pairs, xRange, yRange, false, false, true, 0));
    // Halves are exact in binary, so the x values can be compared without a tolerance. The last
    // one is 4999 * 0.5 - 1000 = 1499.5.
    EXPECT_EQ((std::pair<double, double>(-1000, (count - 1) * 0.5 - 1000)), xRange);
    EXPECT_EQ((std::pair<double, double>(1, 600)), yRange);
    // One trace again, later in the list: its x already carries 1 + 2 + 3.
    pairs.push_back(pairs.front());
    EXPECT_TRUE(mWorld->GetValidDataRange(pairs, xRange, yRange, false, false, true, 0));
    EXPECT_EQ((std::pair<double, double>(1, 700)), yRange);
}
TEST_F(ValidPoints, StackedTracesAddUpWhateverTheOrderOfX)
{
    // Traces over x columns in order and out of order, with few distinct x
    // so that every total decides the extent now and then; the totals are
    // checked against a plain map kept in row order.
    std::mt19937 random(19);
    // Five distinct x values, -1 to 1 in steps of 0.5, for up to 30 rows, so the same x recurs
    // within one trace and not only between traces. Each recurrence adds to the same total.
    std::uniform_int_distribution<int> xs(-2, 2);
    std::uniform_int_distribution<int> ys(-9, 9);
    for (int trial = 0; trial < 60; ++trial)
    {
        std::vector<std::pair<int, int>> pairs;
        std::map<double, double> totals;
        double low = kInf, high = -kInf;
        for (int t = 0; t < 4; ++t)
        {
            std::vector<double> xValues;
            const int count = 1 + (trial * 7 + t * 5) % 30; // short traces leave totals beyond their x
            for (int i = 0; i < count; ++i)
                xValues.push_back(xs(random) * 0.5);
            // The parity makes two of the four traces in each trial sorted and two left as drawn,
            // with the order alternating between trials. Sorted and unsorted columns therefore
            // always meet over the same totals.
            if ((trial + t) % 2 == 0)
                std::sort(xValues.begin(), xValues.end());
            GColumn* x = Column({});
            GColumn* y = Column({});
            for (std::size_t i = 0; i < xValues.size(); ++i)
            {
                // Blanks rows 3, 10, 17 and 24. Row 0 is never blank, so each trace has at least
                // one point and the call below must succeed.
                const bool blank = i % 7 == 3;
                x->AppendValue(xValues[i]);
                y->AppendCell(blank ? Blank() : Num(ys(random)));
                if (!blank)
                {
                    // A first use of an x starts its total at 0. Extremes are taken after each
                    // addition, because negative y values can lower a total again and the peak on
                    // the way still counts.
                    double& total = totals[xValues[i]];
                    total += y->GetValueAt(static_cast<std::uint32_t>(i));
                    low = std::min(low, total);
                    high = std::max(high, total);
                }
            }
            pairs.emplace_back(x->GetID(), y->GetID());
        }
        std::pair<double, double> xRange, yRange;
        ASSERT_TRUE(mWorld->GetValidDataRange(pairs, xRange, yRange, false, false, true, 0));
        // The y values are whole numbers, so the totals are exact and need no tolerance.
        EXPECT_EQ((std::pair<double, double>(low, high)), yRange) << "trial " << trial;
    }

    // Out of order on a logarithmic Y axis: the first point in row order
    // opens the one-decade extent.
    GColumn* x = Column(Numbers({3, 1, 3}));
    GColumn* y = Column(Numbers({5, 1, 2}));
    CartesianGraphDouble graph(nullptr);
    graph.Plot(y->GetID());
    graph.SetLogAxes(false, true, false);
    std::pair<double, double> xRange, yRange;
    EXPECT_TRUE(mWorld->GetValidDataRange({{x->GetID(), y->GetID()}}, xRange, yRange, false, false, true,
                                          graph.GetID()));
    EXPECT_EQ((std::pair<double, double>(1, 50)), yRange);
    EXPECT_EQ((std::pair<double, double>(1, 3)), xRange);
}
} // namespace
