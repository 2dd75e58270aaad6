// Cells of a column: every store, insert, removal and state change, the
// limits on stored numbers, growth, row ranges, the cached extremes and the
// sorted test.
#include "DataTestSupport.h"

#include "GCellVector.h"
#include "GColumn.h"
#include "GColumnExtremes.h"
#include "GTextUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iomanip>
#include <memory>
#include <random>

namespace
{
// Passed as a last row, this value means "through the end". It is also the largest unsigned
// number, so a range starting past the end is not swapped into a real one: 7 to kLast on five rows
// is empty, while 7 to 2 becomes rows 2 to 4.
constexpr std::uint32_t kLast = static_cast<std::uint32_t>(-1);

// A kNaN in the list becomes a valid number cell that holds no number, which is how the tables
// below write the empty cells a column gains when it grows.
std::vector<GCell> Numbers(std::initializer_list<double> values)
{
    std::vector<GCell> cells;
    for (double value : values)
        cells.push_back(Num(value));
    return cells;
}

// One store and its full effect: a new column is filled with `before`, `store` runs once, and then
// both the cells and the latest value must match. A store that changes the right row but disturbs
// a neighbour still fails.
struct StoreCase
{
    const char* name;
    std::vector<GCell> before;
    std::function<void(GColumn&)> store;
    std::vector<GCell> after;
    // Stores of text differ here: AppendText and a word given to SetCellFromText leave the row
    // index (row 1 gives 1), whereas SetText leaves the value unset.
    double latestValue; // NaN: none was set
};

// The entry points limit numbers differently, and the table pins each one. AppendValue turns an
// infinity into 1e99 with its sign, SetValue turns it into NaN but still limits 2e200 to 1e99, and
// InsertValue keeps 2e200 as given. Tiny magnitudes rise to 1.1e-99 with their sign, while zero
// stays zero.
TEST(ColumnCells, StoresLimitGrowAndKeepStates)
{
    const std::vector<StoreCase> cases = {
        {"AppendValue(+inf) appends 1e99",
         {},
         [](GColumn& c) { c.AppendValue(kInf); },
         Numbers({1e99}),
         1e99},
        {"AppendValue(-inf)", {}, [](GColumn& c) { c.AppendValue(-kInf); }, Numbers({-1e99}), -1e99},
        {"AppendValue(-1e-120) keeps the sign",
         {},
         [](GColumn& c) { c.AppendValue(-1e-120); },
         Numbers({-1.1e-99}),
         -1.1e-99},
        {"AppendValue(1e-120)", {}, [](GColumn& c) { c.AppendValue(1e-120); }, Numbers({1.1e-99}), 1.1e-99},
        {"AppendValue(NaN) is a valid-state cell without a number",
         {},
         [](GColumn& c) { c.AppendValue(kNaN); },
         Numbers({kNaN}),
         kNaN},
        {"AppendValue(0)", {}, [](GColumn& c) { c.AppendValue(0.0); }, Numbers({0.0}), 0.0},
        {"SetValue(+inf) stores NaN", Numbers({1}), [](GColumn& c) { c.SetValue(0, kInf); }, Numbers({kNaN}),
         kNaN},
        {"SetValue(2e200) is limited", Numbers({1}), [](GColumn& c) { c.SetValue(0, 2e200); },
         Numbers({1e99}), 1e99},
        {"SetValue past the end grows with NaN cells",
         {},
         [](GColumn& c) { c.SetValue(5, 2.5); },
         Numbers({kNaN, kNaN, kNaN, kNaN, kNaN, 2.5}),
         2.5},
        {"SetValue on a struck-out row keeps it struck out",
         {Num(1, GCell::kStruckOut)},
         [](GColumn& c) { c.SetValue(0, 4); },
         {Num(4, GCell::kStruckOut)},
         4},
        {"SetValue replaces a text cell",
         {Text(L"abc")},
         [](GColumn& c) { c.SetValue(0, 4); },
         Numbers({4}),
         4},
        {"SetValues limits each value", Numbers({0}),
         [](GColumn& c) {
             // Row 1 is one past the single existing row, so nothing is overwritten and the column
             // grows by two. 1e200 is cut to 1e99, and the latest value is the last one stored, 3.
             c.SetValues(1, {1e200, 3});
         },
         Numbers({0, 1e99, 3}), 3},
        {"SetText past the end",
         Numbers({1}),
         [](GColumn& c) { c.SetText(2, L"abc"); },
         {Num(1), Num(kNaN), Text(L"abc", GCell::kValid, kNaN)},
         kNaN},
        {"SetText keeps a struck-out row and its value",
         {Num(5, GCell::kStruckOut)},
         [](GColumn& c) { c.SetText(0, L"abc"); },
         {Text(L"abc", GCell::kStruckOut, 5)},
         kNaN},
        {"SetCellFromText with text makes a struck-out row a valid text cell",
         {Num(5, GCell::kStruckOut)},
         [](GColumn& c) { c.SetCellFromText(0, L"abc"); },
         {Text(L"abc", GCell::kValid, 5)},
         0},
        {"SetCellFromText with empty text blanks the row",
         Numbers({5}),
         [](GColumn& c) { c.SetCellFromText(0, L""); },
         {Blank()},
         kNaN},
        {"SetCellFromText with a number",
         {},
         [](GColumn& c) { c.SetCellFromText(0, L"12.5"); },
         Numbers({12.5}),
         12.5},
        {"SetCellFromText with a word sets the latest value to the row",
         Numbers({1}),
         [](GColumn& c) { c.SetCellFromText(1, L"abc"); },
         {Num(1), Text(L"abc", GCell::kValid, kNaN)},
         1},
        {"AppendText sets the latest value to the new row",
         Numbers({1}),
         [](GColumn& c) { c.AppendText(L"x"); },
         {Num(1), Text(L"x")},
         1},
        {"AppendEmptyCells", {}, [](GColumn& c) { c.AppendEmptyCells(2); }, Numbers({kNaN, kNaN}), kNaN},
        {"AppendCell copies the cell unchanged",
         {},
         [](GColumn& c) { c.AppendCell(GCell(7, GCell::kStruckOut, GCell::kNumber, L"7.0")); },
         {GCell(7, GCell::kStruckOut, GCell::kNumber, L"7.0")},
         kNaN},
        {"InsertValue inside moves the rows above up", Numbers({0, 1, 2, 3, 4}),
         [](GColumn& c) { c.InsertValue(2, 9); }, Numbers({0, 1, 9, 2, 3, 4}), 9},
        {"InsertValue past the end appends empty cells first", Numbers({0, 1, 2, 3, 4}),
         [](GColumn& c) { c.InsertValue(8, 9); }, Numbers({0, 1, 2, 3, 4, kNaN, kNaN, kNaN, 9}), 9},
        {"InsertValue stores its value unlimited",
         {},
         [](GColumn& c) { c.InsertValue(0, 2e200); },
         Numbers({2e200}),
         2e200},
        {"InsertText",
         Numbers({0, 1}),
         [](GColumn& c) { c.InsertText(1, L"t"); },
         {Num(0), Text(L"t"), Num(1)},
         1},
        {"ReplaceData to the end", Numbers({7}),
         [](GColumn& c) {
             // The two indices select from the source vector, not from the column's rows. Elements
             // from index 1 on replace the whole column, so the old 7 disappears and 2 and 3 start
             // at row 0.
             c.ReplaceData({1, 2, 3}, 1, 0xFFFF);
         },
         Numbers({2, 3}), 3},
        {"ReplaceData with a range", Numbers({7}),
         [](GColumn& c) {
             // Both indices are inclusive: 1 to 2 of {1, 2, 3, 4} takes 2 and 3 and leaves out the
             // 4.
             c.ReplaceData({1, 2, 3, 4}, 1, 2);
         },
         Numbers({2, 3}), 3},
        {"ReplaceData with nothing changes nothing", Numbers({7}),
         [](GColumn& c) { c.ReplaceData({}, 0, 0); }, Numbers({7}), kNaN},
        {"ReplaceData clamps a last index past the vector",
         {},
         [](GColumn& c) {
             // The last index falls back to 1, the end of a two-element vector. Without that, the
             // column would have to invent nine more values.
             c.ReplaceData({1, 2}, 0, 10);
         },
         Numbers({1, 2}),
         2},
        {"DeleteRows(3, 1) deletes rows 1 to 3", Numbers({0, 1, 2, 3, 4}),
         [](GColumn& c) { c.DeleteRows(3, 1); }, Numbers({0, 4}), kNaN},
        {"DeleteRows(7, -1) on five rows does nothing", Numbers({0, 1, 2, 3, 4}),
         [](GColumn& c) { c.DeleteRows(7, kLast); }, Numbers({0, 1, 2, 3, 4}), kNaN},
        {"DeleteRows to the end", Numbers({0, 1, 2, 3, 4}), [](GColumn& c) { c.DeleteRows(2, kLast); },
         Numbers({0, 1}), kNaN},
        {"DeleteRows(0, -1) empties the column",
         Numbers({0, 1}),
         [](GColumn& c) { c.DeleteRows(0, kLast); },
         {},
         kNaN},
        {"ClearCells blanks the range",
         Numbers({0, 1, 2, 3}),
         [](GColumn& c) { c.ClearCells(1, 2); },
         {Num(0), Blank(), Blank(), Num(3)},
         kNaN},
        {"ClearCells empties number texts",
         {Num(1), GCell(2, GCell::kValid, GCell::kNumber, L"2.0")},
         [](GColumn& c) { c.ClearCells(0, 0); },
         {Blank(), Num(2)},
         kNaN},
        {"SetRowsStruckOut strikes the range",
         Numbers({0, 1, 2}),
         [](GColumn& c) { c.SetRowsStruckOut(2, 1, true, false); },
         {Num(0), Num(1, GCell::kStruckOut), Num(2, GCell::kStruckOut)},
         kNaN},
        {"SetRowsStruckOut restoring makes blank cells valid",
         {Blank(), Num(1, GCell::kStruckOut)},
         [](GColumn& c) { c.SetRowsStruckOut(0, kLast, false, false); },
         {GCell(kNaN, GCell::kValid, GCell::kText), Num(1)},
         kNaN},
        {"SetCell grows the column",
         {},
         [](GColumn& c) { c.SetCell(1, Text(L"x", GCell::kBlank)); },
         {Num(kNaN), Text(L"x", GCell::kBlank)},
         kNaN},
        {"SetCellState",
         Numbers({1}),
         [](GColumn& c) { c.SetCellState(0, GCell::kStruckOut); },
         {Num(1, GCell::kStruckOut)},
         kNaN},
    };
    for (const StoreCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new column per case keeps cells and the latest value from carrying over. The cases
        // that expect NaN as latest value also rely on Fill leaving it unset.
        GColumn column(nullptr);
        Fill(column, c.before);
        c.store(column);
        const std::vector<GCell> cells = column.GetCells();
        // Whole cells are compared, so state, kind and text count as much as the number. Cell
        // equality has to take two NaN values as equal, because many expected lists contain them.
        EXPECT_EQ(c.after, cells) << "got " << Describe(cells) << "\nwanted " << Describe(c.after);
        // A plain == would fail for each case whose latest value is NaN, since NaN is unequal to
        // itself.
        EXPECT_TRUE(SameNumber(c.latestValue, column.GetLatestValue())) << column.GetLatestValue();
    }
}

// Storing at row 5 gives six rows, the first five of them valid cells holding NaN. Row 100 does
// not exist, and the readers must answer for it without growing the column or reading beyond it.
TEST(ColumnCells, RowsPastTheEndReadAsValidAndEmpty)
{
    GColumn column(nullptr);
    column.SetValue(5, 2.5);
    // A missing row reports the same state as a valid one, so the state alone does not prove that
    // the row exists. IsValidCell does tell the difference: in the next test it refuses row 7 of a
    // seven-row column.
    EXPECT_EQ(1, column.GetCellState(100));
    EXPECT_FALSE(column.IsValidNumber(100));
    EXPECT_FALSE(column.IsValidNumber(4)); // NaN in a valid cell
    EXPECT_TRUE(column.IsValidCell(4));
    std::wstring text = L"unchanged";
    // On false the caller's string must keep its content, so callers may preset a default.
    EXPECT_FALSE(column.GetText(100, text));
    EXPECT_EQ(L"unchanged", text);
}

TEST(ColumnCells, QueriesReadOnlyWhatTheyPromise)
{
    GColumn column(nullptr);
    // Each row is a different sort of cell: a number, a struck-out number, a text, an empty text,
    // a NaN, another number and a blank. Row 7 in the table below is the first one past the end.
    Fill(column, {Num(1), Num(2, GCell::kStruckOut), Text(L"a"), Text(L""), Num(kNaN), Num(5), Blank()});
    struct Row
    {
        std::uint32_t row;
        // The four answers differ in what they look at. A valid cell needs only the valid state,
        // so the NaN in row 4 passes; a valid number must also hold a number; a valid text may be
        // empty, as in row 3; hasValue wants a number or a text that is not empty.
        bool validCell, validNumber, validText, hasValue;
        // Without validOnly the state is ignored but the kind is not: the struck-out 2 in row 1
        // and the NaN in row 4 are read, while texts, the blank and the missing row are refused.
        bool anyValue;     // GetValue without validOnly
        // Text that is not empty yields its row number counted from one, so row index 2 gives 3.
        // An empty text yields nothing.
        double valueOrRow; // GetValueOrRowNumber, NaN when false
    };
    const Row rows[] = {
        {0, true, true, false, true, true, 1},        {1, false, false, false, false, true, kNaN},
        {2, true, false, true, true, false, 3},       {3, true, false, true, false, false, kNaN},
        {4, true, false, false, false, true, kNaN},   {5, true, true, false, true, true, 5},
        {6, false, false, false, false, false, kNaN}, {7, false, false, false, false, false, kNaN},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(r.validCell, column.IsValidCell(r.row));
        EXPECT_EQ(r.validNumber, column.IsValidNumber(r.row));
        EXPECT_EQ(r.validText, column.IsValidText(r.row));
        EXPECT_EQ(r.hasValue, column.HasValue(r.row));
        double value = -7;
        EXPECT_EQ(r.validNumber, column.GetValue(r.row, value, true));
        EXPECT_EQ(r.anyValue, column.GetValue(r.row, value, false));
        // Resetting to NaN lets one comparison cover both outcomes: on success the value must
        // equal the table's number, and on failure the call must not have left a number behind.
        value = kNaN;
        EXPECT_EQ(!std::isnan(r.valueOrRow), column.GetValueOrRowNumber(r.row, value));
        EXPECT_TRUE(SameNumber(r.valueOrRow, value));
    }
    double value = 0;
    // The search runs past the blank in row 6 and stops at the 5 in row 5.
    EXPECT_TRUE(column.GetLastValidValue(value));
    EXPECT_EQ(5, value);
    // The index counts valid cells of either kind, not valid numbers. The valid rows are 0, 2, 3,
    // 4 and 5, so index 1 lands on the text in row 2 and fails instead of moving on to the next
    // number, and index 4 is row 5.
    EXPECT_TRUE(column.GetNthValidValue(0, value)); // row 0
    EXPECT_EQ(1, value);
    EXPECT_FALSE(column.GetNthValidValue(1, value)); // row 2 holds text
    EXPECT_TRUE(column.GetNthValidValue(4, value));  // row 5
    EXPECT_EQ(5, value);
    EXPECT_EQ(2, column.GetRowOfNthValidCell(1));
    // Five valid cells give the indices 0 to 4, so 5 is the first one without a row.
    EXPECT_EQ(-1, column.GetRowOfNthValidCell(5));
    EXPECT_EQ(5u, column.GetNumValidCells());
    std::wstring text;
    EXPECT_TRUE(column.GetText(2, text));
    EXPECT_EQ(L"a", text);
}

// The search returns the first row whose value is at least the one asked for. In {1, 3, 5} an
// equal 3 gives row 1, and 4 gives row 2. The flag matters only beyond the largest value: 6 gives
// -1, or the last row when the flag is set.
TEST(ColumnCells, FindRowAtOrAbove)
{
    GColumn empty(nullptr);
    // An empty column has no last row to fall back on, so the answer is -1 even with the flag set.
    EXPECT_EQ(-1, empty.FindRowAtOrAbove(0, true));
    GColumn column(nullptr);
    Fill(column, Numbers({1, 3, 5}));
    EXPECT_EQ(0, column.FindRowAtOrAbove(-10, false));
    EXPECT_EQ(1, column.FindRowAtOrAbove(3, false));
    EXPECT_EQ(2, column.FindRowAtOrAbove(4, false));
    EXPECT_EQ(-1, column.FindRowAtOrAbove(6, false));
    EXPECT_EQ(2, column.FindRowAtOrAbove(6, true));
}

// The method works on its two arguments in place: ends given backwards are swapped, the last is
// cut to the final row, and a range starting past the end is refused. For five rows, 7 to 2
// becomes 2 to 7 and then 2 to 4, while 9 to 7 becomes 7 to 9 and fails.
TEST(ColumnCells, NormalizeRowRange)
{
    struct Case
    {
        std::uint32_t rows, first, last;
        bool result;
        std::uint32_t wantFirst, wantLast; // checked when the result is true
    };
    const Case cases[] = {
        {5, 3, 1, true, 1, 3},  {5, 0, kLast, true, 0, 4}, {5, 7, kLast, false, 0, 0},
        {5, 2, 9, true, 2, 4},  {5, 7, 2, true, 2, 4},     {5, 4, 4, true, 4, 4},
        {5, 5, 5, false, 0, 0}, {5, 9, 7, false, 0, 0},    {0, 0, kLast, false, 0, 0},
        {0, 0, 0, false, 0, 0}, {1, 0, kLast, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        // The casts print kLast as -1 instead of 4294967295, which keeps a failing case readable.
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << static_cast<int>(c.first) << " to "
                                        << static_cast<int>(c.last));
        GColumn column(nullptr);
        // Only the number of rows matters here, so empty cells will do. Zero rows leave the column
        // empty, and then no range can succeed.
        column.AppendEmptyCells(c.rows);
        std::uint32_t first = c.first;
        std::uint32_t last = c.last;
        EXPECT_EQ(c.result, column.NormalizeRowRange(first, last));
        if (c.result)
        {
            EXPECT_EQ(c.wantFirst, first);
            EXPECT_EQ(c.wantLast, last);
        }
    }
}

TEST(ColumnCells, AutomaticPrecisionRisesWithTheValues)
{
    GColumn column(nullptr);
    struct Step
    {
        double value;
        int precision;
    };
    const Step steps[] = {{1.5, 1}, {2.25, 2}, {3.125, 3}, {1.0, 3}, {4.5, 3}, {1e7 + 0.25, 3}, {0.1, 3}};
    for (const Step& step : steps)
    {
        column.AppendValue(step.value);
        EXPECT_EQ(step.precision, column.GetPrecision()) << step.value;
    }
    // Beyond nine decimals the text has nine; then the precision stays.
    column.AppendValue(1.0 / 3.0);
    EXPECT_EQ(9, column.GetPrecision());

    GColumn large(nullptr);
    large.AppendValue(12345678.125);
    EXPECT_EQ(3, large.GetPrecision());
    large.SetValue(0, 0.0000000004); // rounds to nine zero decimals
    EXPECT_EQ(3, large.GetPrecision());

    GColumn fixed(nullptr);
    // With the automatic turned off, the two decimals of 1.25 no longer raise the precision, which
    // stays at 0.
    fixed.SetAutomaticDecimal(false);
    fixed.AppendValue(1.25);
    EXPECT_EQ(0, fixed.GetPrecision());
}

TEST(ColumnCells, AutomaticPrecisionAgreesWithTheNineDecimalTextOnRandomValues)
{
    // The plain rule that the quick bounds stand in for: the decimals of the
    // value's nine-decimal text, trailing zeros dropped.
    auto decimals = [](double value)
    {
        // Fixed notation of the largest double has 309 digits before the point. With a sign, the
        // point and nine decimals that makes 320 characters, so the conversion fits any finite
        // value and its error code need not be looked at.
        char text[512];
        const std::to_chars_result written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 9);
        // std::to_chars writes no terminating zero, so written.ptr is the only mark of the end.
        // Nine decimals are requested, so a finite value has a point to find.
        const char* point = std::find(text, written.ptr, '.');
        const char* end = written.ptr;
        // The loop stops just behind the point, so a whole number loses its nine zeros and counts
        // none: "2.000000000" gives 0 and "1.250000000" gives 2.
        while (end > point + 1 && end[-1] == '0')
            --end;
        return static_cast<int>(end - point - 1);
    };
    // Values of a few decimals, some moved by about the bounds' allowance,
    // below and beyond the magnitude where the quick test stops.
    const double scales[] = {1, 10, 1e3, 1e5, 3.9e6, 4.1e6, 1e9};
    const double shifts[] = {0, 1e-13, 3e-10, 4.9e-10, 5e-10, 5.1e-10, 1e-9, 1e-6};
    // The fixed seed repeats the same values on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(19);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    GColumn column(nullptr);
    for (int i = 0; i < 100000; ++i)
    {
        const double places = std::pow(10.0, static_cast<double>(random() % 12));
        // Rounding at a power of ten between 1 and 1e11 yields values with a chosen number of
        // decimals. With places at 100, for instance, 3.14159 becomes 3.14. Exponents 10 and 11 go
        // past the nine decimals that the text shows.
        double value = std::round(unit(random) * scales[random() % std::size(scales)] * places) / places;
        value += shifts[random() % std::size(shifts)] * (random() % 2 ? 1 : -1);
        const int precision = static_cast<int>(random() % 9);
        // Setting the precision each round cuts the link to earlier values. The update may then
        // only raise it: 1.25 starting from 1 gives 2, and starting from 5 it stays 5.
        column.SetPrecision(precision);
        column.UpdateAutomaticPrecision(value);
        // ASSERT ends the test at the first mismatch instead of reporting up to 100000 of them,
        // and 17 digits are enough to recover the exact double that failed.
        ASSERT_EQ(std::max(precision, decimals(value)), column.GetPrecision())
            << std::setprecision(17) << value << " from precision " << precision;
    }
}

// The text of a number cell is a rendering made at some precision. Storing 0.5 raises the
// precision, so the "1" of row 0 is out of date and must go, while the text of a word cell is its
// data and has to stay.
TEST(ColumnCells, AutomaticPrecisionEmptiesCachedNumberTexts)
{
    GColumn column(nullptr);
    column.AppendCell(GCell(1, GCell::kValid, GCell::kNumber, L"1"));
    column.AppendText(L"word");
    column.AppendValue(0.5);
    EXPECT_EQ(L"", column.GetCellText(0));
    EXPECT_EQ(L"word", column.GetCellText(1));
}

// The four cached extremes, as (value, row); NaN when not set.
struct Extremes
{
    // The tables fill this by position, so the order of the fields matters. {-3, 1, 5, 0, 2, 2, 5,
    // 0} reads as minimum -3 in row 1, maximum 5 in row 0, smallest positive 2 in row 2 and
    // largest positive 5 in row 0. Rows are doubles so that they fit the same list.
    double min, minRow, max, maxRow, minPositive, minPositiveRow, maxPositive, maxPositiveRow;
};

// The last argument of GetMin and GetMax limits the search to values above zero. One row variable
// serves all four calls, so after a call that fails the copied row has no meaning; ExpectExtremes
// therefore ignores the row of an extreme that is NaN.
Extremes Query(GColumn& column)
{
    Extremes e{};
    std::int32_t row = 0;
    double value = 0;
    e.min = column.GetMin(value, &row, false) ? value : kNaN;
    e.minRow = row;
    e.max = column.GetMax(value, &row, false) ? value : kNaN;
    e.maxRow = row;
    e.minPositive = column.GetMin(value, &row, true) ? value : kNaN;
    e.minPositiveRow = row;
    e.maxPositive = column.GetMax(value, &row, true) ? value : kNaN;
    e.maxPositiveRow = row;
    return e;
}

// What a scan of the cells gives, the first row winning ties.
Extremes Scan(const GColumn& column)
{
    Extremes e{kNaN, -1, kNaN, -1, kNaN, -1, kNaN, -1};
    for (std::uint32_t row = 0; row < column.GetNumCells(); ++row)
    {
        double v = 0;
        // Asking for valid values only leaves out struck-out rows, texts, blanks and NaN, the same
        // rows the cached extremes must ignore.
        if (!column.GetValue(row, v, true))
            continue;
        // The NaN test stands for "none found yet" and is needed: a comparison with NaN is false,
        // so v < e.min alone would never accept the first value. The strict < keeps the earlier
        // row when two are equal.
        if (std::isnan(e.min) || v < e.min)
            e.min = v, e.minRow = row;
        if (std::isnan(e.max) || v > e.max)
            e.max = v, e.maxRow = row;
        // Zero is not positive, so it can be the overall minimum without appearing among the
        // positive extremes.
        if (v > 0 && (std::isnan(e.minPositive) || v < e.minPositive))
            e.minPositive = v, e.minPositiveRow = row;
        if (v > 0 && (std::isnan(e.maxPositive) || v > e.maxPositive))
            e.maxPositive = v, e.maxPositiveRow = row;
    }
    return e;
}

// Rows are compared only where an extreme exists. The checks are EXPECTs, so one call reports each
// difference it finds, and the loops that call it look at HasFailure to stop.
void ExpectExtremes(const Extremes& want, const Extremes& got)
{
    EXPECT_TRUE(SameNumber(want.min, got.min)) << got.min;
    EXPECT_TRUE(SameNumber(want.max, got.max)) << got.max;
    EXPECT_TRUE(SameNumber(want.minPositive, got.minPositive)) << got.minPositive;
    EXPECT_TRUE(SameNumber(want.maxPositive, got.maxPositive)) << got.maxPositive;
    if (!std::isnan(want.min))
    {
        EXPECT_EQ(want.minRow, got.minRow);
    }
    if (!std::isnan(want.max))
    {
        EXPECT_EQ(want.maxRow, got.maxRow);
    }
    if (!std::isnan(want.minPositive))
    {
        EXPECT_EQ(want.minPositiveRow, got.minPositiveRow);
    }
    if (!std::isnan(want.maxPositive))
    {
        EXPECT_EQ(want.maxPositiveRow, got.maxPositiveRow);
    }
}

struct ExtremesCase
{
    const char* name;
    std::function<void(GColumn&)> steps;
    Extremes want;
};

// Most cases query first and change the column afterwards, so what is tested is how a filled cache
// follows the change, not how a first scan works.
TEST(ColumnCells, CachedExtremesFollowEveryChange)
{
    auto numbers = [](std::initializer_list<double> list)
    {
        // The values are copied into a vector because the returned function runs later, when the
        // array behind the initializer list is already gone.
        return [values = std::vector<double>(list)](GColumn& c)
        {
            for (double v : values)
                c.AppendValue(v);
            // Either query may find nothing, as with -3 alone, so the results are dropped. The
            // null row pointer shows that callers may leave the row out.
            double ignored;
            c.GetMin(ignored, nullptr, false); // the cache is filled before the change
            c.GetMax(ignored, nullptr, true);
        };
    };
    const std::vector<ExtremesCase> cases = {
        {"appending 5, -3, 2", numbers({5, -3, 2}), {-3, 1, 5, 0, 2, 2, 5, 0}},
        {"appending -3 alone", numbers({-3}), {-3, 0, -3, 0, kNaN, -1, kNaN, -1}},
        {"an empty column", [](GColumn&) {}, {kNaN, -1, kNaN, -1, kNaN, -1, kNaN, -1}},
        {"SetValue(3, 7) over a maximum 5 at row 4",
         [&](GColumn& c)
         {
             // The maximum is the 5 in row 4. Storing 7 in row 3 must move both the value and the
             // row, although the row that held the old maximum was not touched.
             numbers({1, 2, 3, 4, 5})(c);
             c.SetValue(3, 7);
         },
         {1, 0, 7, 3, 1, 0, 7, 3}},
        {"overwriting the maximum with a smaller value",
         [&](GColumn& c)
         {
             // The row that held the maximum is itself lowered, so the cached 5 exists nowhere any
             // more and the cells have to be consulted again. The new 3 still beats 2, so row 2
             // keeps the maximum.
             numbers({1, 2, 5})(c);
             c.SetValue(2, 3);
         },
         {1, 0, 3, 2, 1, 0, 3, 2}},
        {"a value stored into a struck-out row does not count",
         [&](GColumn& c)
         {
             // SetValue keeps a struck-out row struck out, so the 9 is stored but must not be
             // taken as an extreme. The maximum stays at the 2 in row 1.
             numbers({1, 2, 5})(c);
             c.SetRowsStruckOut(2, 2, true, false);
             c.SetValue(2, 9);
         },
         {1, 0, 2, 1, 1, 0, 2, 1}},
        {"inserting before the extremes shifts their rows",
         [&](GColumn& c)
         {
             // The inserted 2 beats neither extreme, yet the rows change: the cells become 2, 1,
             // 5, 3, so the minimum moves from row 0 to 1 and the maximum from row 1 to 2.
             numbers({1, 5, 3})(c);
             c.InsertValue(0, 2);
         },
         {1, 1, 5, 2, 1, 1, 5, 2}},
        {"inserting text before the extremes",
         [&](GColumn& c)
         {
             numbers({1, 5})(c);
             c.InsertText(0, L"x");
         },
         {1, 1, 5, 2, 1, 1, 5, 2}},
        {"striking out the maximum's row cell by cell",
         [&](GColumn& c)
         {
             numbers({1, 9, 4})(c);
             c.SetCellState(1, GCell::kStruckOut);
         },
         {1, 0, 4, 2, 1, 0, 4, 2}},
        {"restoring a struck-out cell",
         [&](GColumn& c)
         {
             // The order matters: the struck-out 9 is in place before the queries inside `numbers`
             // fill the cache, so the cache knows only the 1. Restoring row 0 then has to bring in
             // a value that no store announces.
             c.AppendCell(Num(9, GCell::kStruckOut));
             numbers({1})(c);
             c.SetCellState(0, GCell::kValid);
         },
         {1, 1, 9, 0, 1, 1, 9, 0}},
        {"replacing the minimum with a text cell",
         [&](GColumn& c)
         {
             // Losing -4 moves the overall minimum to the 2 in row 1. The positive extremes never
             // included -4 and stay as they were.
             numbers({-4, 2, 3})(c);
             c.SetCell(0, Text(L"t"));
         },
         {2, 1, 3, 2, 2, 1, 3, 2}},
        {"typing text over the maximum",
         [&](GColumn& c)
         {
             // Storing a text may leave the old number in the cell, as the store table above shows
             // with its 5. The extremes must go by the cell's kind, or the 8 would still count.
             numbers({1, 8})(c);
             c.SetCellFromText(1, L"eight");
         },
         {1, 0, 1, 0, 1, 0, 1, 0}},
        {"SetText over the maximum",
         [&](GColumn& c)
         {
             numbers({1, 8})(c);
             c.SetText(1, L"eight");
         },
         {1, 0, 1, 0, 1, 0, 1, 0}},
        {"SetValue(+inf) over the maximum stores NaN",
         [&](GColumn& c)
         {
             // Only SetValue's rule for infinities gives this result. Limiting it to 1e99, as
             // AppendValue does, would make row 1 the maximum instead of leaving the 2 in row 2.
             numbers({1, 8, 2})(c);
             c.SetValue(1, kInf);
         },
         {1, 0, 2, 2, 1, 0, 2, 2}},
        {"an equal value in an earlier row takes over",
         [&](GColumn& c)
         {
             // One store has two effects. The minimum 1 is overwritten, so 2 in row 1 takes its
             // place, and the new 3 ties with row 2, where the earlier row wins.
             numbers({1, 2, 3})(c);
             c.SetValue(0, 3);
         },
         {2, 1, 3, 0, 2, 1, 3, 0}},
        {"raising the maximum in place",
         [&](GColumn& c)
         {
             numbers({1, 8})(c);
             c.SetValue(1, 9);
         },
         {1, 0, 9, 1, 1, 0, 9, 1}},
        {"a restored cell with a valid number",
         [&](GColumn& c)
         {
             numbers({1, 2})(c);
             c.AppendCell(Num(-6));
         },
         {-6, 2, 2, 1, 1, 0, 2, 1}},
        {"emptying the cells without a broadcast",
         [&](GColumn& c)
         {
             // ClearData(false) sends no message, so the cache cannot depend on the broadcast to
             // learn that the cells are gone.
             numbers({1, 2})(c);
             c.ClearData(false);
         },
         {kNaN, -1, kNaN, -1, kNaN, -1, kNaN, -1}},
        {"ClearCells keeps the remaining numbers",
         [&](GColumn& c)
         {
             numbers({4, -1, 7})(c);
             c.ClearCells(2, 2);
         },
         {-1, 1, 4, 0, 4, 0, 4, 0}},
        {"deleting rows",
         [&](GColumn& c)
         {
             // Deleting row 0 removes the smallest positive value and moves the others up: -1 goes
             // to row 0 and 7 to row 1, where it is now both positive extremes.
             numbers({4, -1, 7})(c);
             c.DeleteRows(0, 0);
         },
         {-1, 0, 7, 1, 7, 1, 7, 1}},
    };
    for (const ExtremesCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GColumn column(nullptr);
        c.steps(column);
        ExpectExtremes(c.want, Query(column));
    }
}

// Random stores, inserts, deletions and state changes: after every step the
// cached extremes and the sorted test equal a scan of the cells.
TEST(ColumnCells, CacheAgreesWithAScanAfterRandomChanges)
{
    std::mt19937 random(20240603);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    GColumn column(nullptr);
    for (int step = 0; step < 3000; ++step)
    {
        // One value in seven is NaN and the rest are whole numbers from -10 to 10. So narrow a
        // range produces many ties, zeros and sign changes, the places where a cached row or a
        // positive extreme goes wrong first.
        const double value = pick(7) == 0 ? kNaN : pick(21) - 10;
        const auto rows = column.GetNumCells();
        // The row may be one or two past the last, so stores and inserts also take the paths that
        // make the column grow.
        const auto row = static_cast<std::uint32_t>(pick(static_cast<int>(rows) + 2));
        switch (pick(12))
        {
        case 0:
        case 1:
            column.AppendValue(value);
            break;
        case 2:
            column.SetValue(row, value);
            break;
        case 3:
            column.InsertValue(row, value);
            break;
        case 4:
            // This call gets existing rows only, hence the remainder, and the test for zero rows
            // keeps that remainder from dividing by zero.
            if (rows > 0)
                column.SetCellState(row % rows, 1 + pick(3));
            break;
        case 5:
            column.SetRowsStruckOut(row, row + static_cast<std::uint32_t>(pick(3)), pick(2) == 0, false);
            break;
        case 6:
            if (pick(4) == 0)
                column.DeleteRows(row, row + static_cast<std::uint32_t>(pick(3)));
            break;
        case 7:
            column.SetCellFromText(row, pick(2) ? L"word" : L"3.5");
            break;
        case 8:
            column.SetCell(row, pick(2) ? Num(value, 1 + pick(3)) : Text(L"t"));
            break;
        case 9:
            column.InsertText(row, L"t");
            break;
        case 10:
            column.AppendText(L"t");
            break;
        case 11:
            column.SetText(row, L"t");
            break;
        }
        SCOPED_TRACE(step);
        // Checking about one step in three lets several changes pile up between queries. Asking
        // after each step would refresh the cache so often that errors in combined changes could
        // hide.
        if (pick(3) == 0)
        {
            ExpectExtremes(Scan(column), Query(column));
            bool sorted = true;
            // Starting from NaN makes v < last false for the first number, so it passes without a
            // special case. Equal neighbours also pass, as only a decrease breaks the order.
            double last = kNaN;
            for (std::uint32_t r = 0; r < column.GetNumCells(); ++r)
            {
                double v = 0;
                if (!column.GetValue(r, v, true))
                    continue;
                if (v < last)
                    sorted = false;
                last = v;
            }
            ASSERT_EQ(sorted, column.IsSorted());
        }
        // After the first disagreement the later steps would mostly repeat it, so the loop ends
        // and the traced step number points at the change that caused it.
        if (HasFailure())
            break;
    }
}

// A column longer than a block of the kept extremes, whose extreme rows are
// edited again and again, across the blocks (ties between blocks, a last
// block partly filled, growth past the tree's leaves, blocks without a
// valid number): every query agrees with a scan.
TEST(ColumnCells, ExtremesOfALongColumnFollowEditsOfTheRowsThatHeldThem)
{
    constexpr std::uint32_t block = GColumnExtremes::kBlockRows;
    std::mt19937 random(20260101);
    auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    GColumn column(nullptr);
    // Three full blocks and 100 rows more leave the last block partly filled. Whole numbers from
    // -100 to 99 over so many rows make the extremes tie between blocks.
    for (std::uint32_t row = 0; row < 3 * block + 100; ++row)
        column.AppendValue(static_cast<double>(pick(200)) - 100);
    // A block of blanks and texts only.
    for (std::uint32_t row = block; row < 2 * block; ++row)
        if (row % 2 == 0)
            column.SetValue(row, kNaN);
        else
            column.SetText(row, L"t");
    for (int step = 0; step < 400; ++step)
    {
        SCOPED_TRACE(step);
        // This query fills the cache before the edit and tells the step which rows hold the
        // extremes, so that the edit below can be aimed at them.
        const Extremes now = Query(column);
        ExpectExtremes(Scan(column), now);
        if (HasFailure())
            break;
        const std::uint32_t rows = column.GetNumCells();
        const std::uint32_t anyRow = pick(rows);
        // Most steps change a row that holds an extreme.
        const double heldRows[] = {now.minRow, now.maxRow, now.minPositiveRow, now.maxPositiveRow};
        const double held = heldRows[pick(4)];
        // About three steps in four take the row of an extreme, the case in which the kept answer
        // for a block becomes outdated. The test for a negative row also guards the cast, since
        // converting a negative double to unsigned is undefined.
        const std::uint32_t row = held >= 0 && pick(4) != 0 ? static_cast<std::uint32_t>(held) : anyRow;
        // From -110 to 109 is slightly wider than the starting values, so a store can set a new
        // extreme as well as remove one.
        const double value = static_cast<double>(pick(220)) - 110;
        switch (pick(10))
        {
        case 0:
        case 1:
        case 2:
            column.SetValue(row, value);
            break;
        case 3:
            column.SetValue(row, kNaN);
            break;
        case 4:
            column.SetCellState(row, pick(2) == 0 ? GCell::kStruckOut : GCell::kValid);
            break;
        case 5:
            column.SetCellFromText(row, pick(2) == 0 ? L"word" : L"-0.5");
            break;
        case 6:
            // The same value as the extreme, in an earlier or later block.
            if (!std::isnan(now.max))
                column.SetValue(anyRow, now.max);
            break;
        // Up to half a block is added at a time, with values from -120 to 119. Over 400 steps this
        // outweighs the rare deletions in case 9, which the final size check depends on.
        case 7:
            // Rows appended, past the tree's leaves in time.
            for (std::uint32_t i = pick(block / 2); i > 0; --i)
                column.AppendValue(static_cast<double>(pick(240)) - 120);
            break;
        case 8:
            if (pick(8) == 0)
                column.InsertValue(anyRow, value);
            break;
        case 9:
            // Deleting only while more than two blocks remain keeps the column several blocks
            // long. The last row may lie past the end, where DeleteRows cuts it off.
            if (pick(8) == 0 && rows > 2 * block)
                column.DeleteRows(anyRow, anyRow + pick(block));
            break;
        }
    }
    // Without this check a change to the seed or to the odds could leave the growth untested while
    // everything else still passed.
    EXPECT_GT(column.GetNumCells(), 8 * block) << "the column grew past the tree made first";
}

// Only valid numbers take part, and they may repeat but not decrease. In the first case the
// struck-out 0 would break the order if it counted, and the two 3s around it are allowed.
TEST(ColumnCells, SortedTest)
{
    struct Case
    {
        const char* name;
        std::vector<GCell> cells;
        bool sorted;
    };
    const Case cases[] = {
        {"a struck-out row does not count",
         {Num(1), Num(3), Num(0, GCell::kStruckOut), Num(3), Num(7)},
         true},
        {"a decrease", Numbers({1, 3, 2}), false},
        {"empty", {}, true},
        {"no valid numbers", {Num(kNaN), Text(L"1"), Blank()}, true},
        {"NaN between increasing numbers", Numbers({1, kNaN, 2}), true},
    };
    for (const Case& c : cases)
    {
        GColumn column(nullptr);
        Fill(column, c.cells);
        EXPECT_EQ(c.sorted, column.IsSorted()) << c.name;
    }
}

// Queries alternate with changes, so a remembered answer must be dropped or extended each time.
// Both directions occur: an append or insert can break the order, and a deletion, a strike-out or
// a text cell can restore it.
TEST(ColumnCells, SortedTestFollowsAppendsAndChanges)
{
    GColumn column(nullptr);
    for (double v : {1.0, 2.0, 3.0})
        column.AppendValue(v);
    EXPECT_TRUE(column.IsSorted());
    column.AppendValue(4);
    EXPECT_TRUE(column.IsSorted());
    column.AppendValue(0);
    EXPECT_FALSE(column.IsSorted());
    // Appending 9 cannot mend the order, because the 0 in row 4 still follows a 4. An update that
    // looked only at the newest pair would wrongly answer true here.
    column.AppendValue(9);
    EXPECT_FALSE(column.IsSorted());
    // Removing the 0 leaves 1, 2, 3, 4, 9, so an earlier "not sorted" must not stick.
    column.DeleteRows(4, 4);
    EXPECT_TRUE(column.IsSorted());
    column.SetValue(1, 10);
    EXPECT_FALSE(column.IsSorted());
    column.SetCellState(1, GCell::kStruckOut);
    EXPECT_TRUE(column.IsSorted());
    // The cells now begin with 5 and then 1. The struck-out 10, moved to row 2, still does not
    // count.
    column.InsertValue(0, 5);
    EXPECT_FALSE(column.IsSorted());
    column.SetCell(0, Text(L"t"));
    EXPECT_TRUE(column.IsSorted());
}

TEST(ColumnCells, InvalidatingForgetsTheExtremesUntilTheNextQuery)
{
    GColumn column(nullptr);
    for (double v : {3.0, 1.0})
        column.AppendValue(v);
    // Dropping the statistics must not lose the answer: the next GetMax has to find the 3 in row 0
    // again from the cells alone.
    column.InvalidateCachedStatistics();
    double value = 0;
    std::int32_t row = 0;
    EXPECT_TRUE(column.GetMax(value, &row, false));
    EXPECT_EQ(3, value);
    EXPECT_EQ(0, row);
    column.AppendValue(5); // joins the recomputed entry
    EXPECT_TRUE(column.GetMax(value, &row, false));
    EXPECT_EQ(5, value);
    EXPECT_EQ(2, row);
}

TEST_F(DataWorldTest, ValidMinMax)
{
    GColumn* column = NewColumn(L"X");
    // The two unlike numbers show that a failed call writes neither element. Callers can therefore
    // keep defaults in the array.
    double out[2] = {-1, -2};
    EXPECT_FALSE(column->GetValidMinMax(out, true));
    EXPECT_EQ(-1, out[0]);
    EXPECT_EQ(-2, out[1]);
    EXPECT_FALSE(column->GetValidMinMax(out, false));

    // The struck-out 9 would be the maximum if it counted, so the answer of -2 and 6 shows that it
    // and the text are skipped.
    Fill(*column, {Num(4), Num(-2), Num(9, GCell::kStruckOut), Text(L"x"), Num(6)});
    EXPECT_TRUE(column->GetValidMinMax(out, false));
    EXPECT_EQ(-2, out[0]);
    EXPECT_EQ(6, out[1]);
    // Without the reset, the second call could pass on what the first one left behind, even if it
    // wrote nothing.
    out[0] = out[1] = 0;
    EXPECT_TRUE(column->GetValidMinMax(out, true));
    EXPECT_EQ(-2, out[0]);
    EXPECT_EQ(6, out[1]);
}

// Removals, strike-outs with the flag set and ReplaceData each send message 94 exactly once, while
// plain stores send nothing. An empty range must stay silent too, so listeners are not woken when
// no cell changed.
TEST_F(DataWorldTest, RemovalsBroadcastDataChanged)
{
    GColumn* column = NewColumn(L"X");
    Listen(*column);
    struct Case
    {
        const char* name;
        std::function<void(GColumn&)> change;
        std::vector<int> messages;
    };
    const std::vector<Case> cases = {
        {"DeleteRows", [](GColumn& c) { c.DeleteRows(0, 1); }, {94}},
        {"DeleteRows of an empty range", [](GColumn& c) { c.DeleteRows(9, kLast); }, {}},
        {"DeleteAllData", [](GColumn& c) { c.DeleteAllData(); }, {94}},
        {"ClearData(true)", [](GColumn& c) { c.ClearData(true); }, {94}},
        {"ClearData(false)", [](GColumn& c) { c.ClearData(false); }, {}},
        {"ClearCells", [](GColumn& c) { c.ClearCells(0, 0); }, {94}},
        {"SetRowsStruckOut with broadcast", [](GColumn& c) { c.SetRowsStruckOut(0, 1, true, true); }, {94}},
        {"SetRowsStruckOut without", [](GColumn& c) { c.SetRowsStruckOut(0, 1, true, false); }, {}},
        {"ReplaceData", [](GColumn& c) { c.ReplaceData({1.0}, 0, 0); }, {94}},
        {"stores", [](GColumn& c) { c.SetValue(0, 1), c.AppendValue(2), c.InsertValue(0, 3); }, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The order matters. The silent ClearData and the Fill prepare three rows, and only then
        // is the listener emptied, so messages sent while preparing are not counted against the
        // change under test.
        column->ClearData(false);
        Fill(*column, Numbers({1, 2, 3}));
        mListener.Clear();
        c.change(*column);
        EXPECT_EQ(c.messages, mListener.Messages());
    }
}

// The limit works out to 880,000 + 1,024 = 881,024 bytes for 800,000 bytes of numbers. A table
// with even one byte per row would bring the total to 900,000 and fail.
TEST(ColumnCells, ManyNumbersAreCompact)
{
    GColumn column(nullptr);
    for (int i = 0; i < 100000; ++i)
        column.AppendValue(i * 0.5);
    // Eight bytes per number, and at most a tenth more of growth room: a
    // column of this size lives in a heap block, which grows as a mapped
    // one does.
    EXPECT_LE(column.GetCellBytes(), 100000u * 8u * 11u / 10u + 1024u);
    EXPECT_EQ(100000u, column.GetNumCells());
}
} // namespace

// Columns of more than a few megabytes of slots live in mapped blocks: every
// change that allocates, grows or copies the slots keeps the cells.
TEST(ColumnCells, LargeCellStoresKeepTheirCellsThroughEveryChange)
{
    constexpr std::size_t kRows = 300000; // 4.8 MB of slots
    std::vector<GCell> model;
    GCellVector cells;
    for (std::size_t row = 0; row < kRows; ++row)
    {
        // A text in each 997th row, 301 in all, scatters texts through the store, so each later
        // step has to move texts along with numbers. The text names its original row, which shows
        // where a misplaced one came from.
        const GCell cell = row % 997 == 0 ? Text(L"t" + std::to_wstring(row)) : Num(row * 0.5 - 3);
        cells.Append(cell);
        model.push_back(cell);
    }
    const auto same = [](const GCellVector& store, const std::vector<GCell>& expected)
    { return store.Size() == expected.size() && store.GetCells() == expected; };
    ASSERT_TRUE(same(cells, model));

    GCellVector copy(cells);
    EXPECT_TRUE(same(copy, model));
    GCellVector assigned;
    // The target already holds a cell, so the assignment must replace content and not merely fill
    // an empty store.
    assigned.Append(Num(1));
    assigned = cells;
    EXPECT_TRUE(same(assigned, model));

    std::vector<std::int32_t> reversed(kRows);
    // An entry of the order names the row that its position takes from: entry 0 is the last row,
    // so the last cell comes first.
    for (std::size_t i = 0; i < kRows; ++i)
        reversed[i] = static_cast<std::int32_t>(kRows - 1 - i);
    cells.Reorder(reversed);
    std::reverse(model.begin(), model.end());
    EXPECT_TRUE(same(cells, model));

    cells.Insert(0, Text(L"first"));
    model.insert(model.begin(), Text(L"first"));
    // The end is exclusive here, as in the model's erase: rows 1000 to 199999 go. This differs
    // from GColumn::DeleteRows, whose last row is deleted as well.
    cells.Erase(1000, 200000);
    model.erase(model.begin() + 1000, model.begin() + 200000);
    cells.AppendEmpty(kRows);
    model.insert(model.end(), kRows, Num(std::nan("")));
    EXPECT_TRUE(same(cells, model));
    // Numbers appended many at a time, through several growths.
    std::size_t appended = 0;
    // The callback writes a number and says whether it counts. The first refusal ends the run and
    // its number is not stored: 900,000 calls return true and the next one false. The value is
    // computed before the counter rises, so the first is 0, matching the model loop below.
    cells.AppendNumbers(GCell::kStruckOut,
                        [&appended](double& value)
                        {
                            value = appended * 0.25;
                            return ++appended <= 3 * kRows;
                        });
    for (std::size_t row = 0; row < 3 * kRows; ++row)
        model.push_back(Num(row * 0.25, GCell::kStruckOut));
    EXPECT_TRUE(same(cells, model));

    // A store that shrinks below the mapped size and grows again.
    std::vector<GCell> few(model.begin(), model.begin() + 10);
    cells.SetCells(few);
    EXPECT_TRUE(same(cells, few));
    cells.SetCells(model);
    EXPECT_TRUE(same(cells, model));
    // The copies made first are untouched by all of this.
    EXPECT_EQ(kRows, copy.Size());
    // `cells` has had "first" put in front and has been reordered since, so finding "t0" in row 0
    // shows that the copy kept the original order.
    EXPECT_EQ(copy.GetCell(0), Text(L"t0"));
}

// A copy shares the cells until either side writes: every kind of write,
// made on either side, changes that side alone, and the sides no longer
// share afterwards. Both sides' texts stay their own too.
TEST(ColumnCells, ACopySharesItsCellsUntilEitherSideWrites)
{
    const std::vector<GCell> model = {Num(1), Text(L"one"), Num(2, GCell::kStruckOut), Num(3), Text(L"two")};
    struct WriteCase
    {
        const char* name;
        std::function<void(GCellVector&)> write;
    };
    const std::vector<WriteCase> writes = {
        {"SetCell", [](GCellVector& c) { c.SetCell(1, Num(9)); }},
        {"SetValue", [](GCellVector& c) { c.SetValue(0, 9); }},
        {"SetState", [](GCellVector& c) { c.SetState(0, GCell::kStruckOut); }},
        {"SetKind", [](GCellVector& c) { c.SetKind(3, GCell::kText); }},
        {"SetText", [](GCellVector& c) { c.SetText(4, L"changed"); }},
        {"SetText of a number", [](GCellVector& c) { c.SetText(0, L"shown"); }},
        {"AppendNumber", [](GCellVector& c) { c.AppendNumber(9, GCell::kValid); }},
        {"Append", [](GCellVector& c) { c.Append(Text(L"new")); }},
        {"AppendNumbers",
         [](GCellVector& c)
         {
             // The parentheses assign first and compare afterwards, so 1, 2 and 3 are appended and
             // 4 is refused.
             double next = 0;
             c.AppendNumbers(GCell::kValid, [&next](double& value) { return (value = ++next) <= 3; });
         }},
        {"AppendEmpty", [](GCellVector& c) { c.AppendEmpty(2); }},
        {"Insert", [](GCellVector& c) { c.Insert(0, Text(L"first")); }},
        {"Erase", [](GCellVector& c) { c.Erase(1, 3); }},
        {"ClearNumberTexts", [](GCellVector& c) { c.ClearNumberTexts(); }},
        {"Reorder",
         [](GCellVector& c) {
             c.Reorder({4, 3, 2, 1, 0});
         }},
        {"Reorder taking a text twice",
         [](GCellVector& c) {
             // The order is shorter than the five rows: rows 0 and 1 both become "one" and the
             // others stay. The text then belongs to two rows, so taking it over by moving it out
             // of its old place would leave one of them empty.
             c.Reorder({1, 1});
         }},
        {"Clear", [](GCellVector& c) { c.Clear(); }},
        {"SetCells", [](GCellVector& c) { c.SetCells({Num(5)}); }},
    };
    GCellVector original;
    original.SetCells(model);
    // This must come before `before` is taken, since it is part of what the sides share. It also
    // gives ClearNumberTexts something to remove.
    original.SetText(0, L"1.0"); // a number cell's cached rendering
    const std::vector<GCell> before = original.GetCells();
    for (const WriteCase& w : writes)
        for (const bool writeTheCopy : {true, false})
        {
            SCOPED_TRACE(std::string(w.name) + (writeTheCopy ? " on the copy" : " on the original"));
            GCellVector source(original);
            // The source was made by the copy constructor and this one by assignment, so both ways
            // of copying have to share.
            GCellVector copy;
            copy = source;
            ASSERT_TRUE(copy.SharesCellsWith(source));
            GCellVector& written = writeTheCopy ? copy : source;
            const GCellVector& other = writeTheCopy ? source : copy;
            // SetCells builds a store that shares with nobody. Applying the same write to it gives
            // the right result without relying on any copying logic, and the written side is
            // compared with that.
            GCellVector expected;
            expected.SetCells(before);
            w.write(expected);
            w.write(written);
            EXPECT_EQ(before, other.GetCells());
            EXPECT_EQ(expected.GetCells(), written.GetCells());
            EXPECT_FALSE(copy.SharesCellsWith(source));
            // Writing again after the split copies nothing more.
            written.AppendNumber(7, GCell::kValid);
            EXPECT_EQ(before, other.GetCells());
        }
    // The original shared its cells with the pair in each round, so this catches a write that
    // reached the shared cells at any point.
    EXPECT_EQ(before, original.GetCells());

    // The last owner of shared cells frees them; a moved-from copy owns none.
    auto shared = std::make_unique<GCellVector>(original);
    GCellVector moved(std::move(*shared));
    EXPECT_TRUE(moved.SharesCellsWith(original));
    // The class promises an empty store after a move, which goes further than the "valid but
    // unspecified" state of a moved-from standard container.
    EXPECT_EQ(0u, shared->Size());
    shared.reset();
    // With `shared` destroyed and the original cleared, `moved` is the last owner. The cells must
    // outlive both of the others.
    original.Clear();
    EXPECT_EQ(before, moved.GetCells());
}

// Every change of the store, made at random on a store and on a plain list of
// cells side by side, leaves the same cells in both: runs of states and kinds
// are split, joined, moved and dropped, texts follow their rows, and copies
// taken along the way keep what they held. A column of numbers keeps no table
// beside its values.
TEST(ColumnCells, RandomChangesKeepEveryCell)
{
    std::mt19937 random(264);
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // Cells of a few kinds, states and texts, so that runs form and end.
    const auto anyCell = [&]() -> GCell
    {
        // Valid appears twice to make it more likely. 7 is not one of the named states and checks
        // that a state is kept as the number it is, without being mapped to a known one.
        const std::int32_t states[] = {GCell::kValid, GCell::kValid, GCell::kBlank, GCell::kStruckOut, 7};
        const std::int32_t state = states[pick(5)];
        switch (pick(6))
        {
        case 0:
            return Text(L"t" + std::to_wstring(pick(50)), state);
        case 1:
            // A text cell without text breaks the plain run of numbers because of its kind, yet it
            // must not be counted by GetTextCount.
            return GCell(std::nan(""), state, GCell::kText, L"");
        case 2:
            return GCell(pick(9) * 0.5, state, GCell::kNumber, L"1.5"); // a cached rendering
        case 3:
            return GCell(1.0, state, 5, L"");                           // a kind only a damaged file brings
        default:
            return Num(pick(1000) * 0.25, pick(4) == 0 ? state : GCell::kValid);
        }
    };
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE(round);
        GCellVector cells;
        std::vector<GCell> model;
        // Each store is paired with the list as it was at that moment. A fresh copy shares cells
        // with `cells`, so later steps test that the sharing ends on the first write.
        std::vector<std::pair<GCellVector, std::vector<GCell>>> copies;
        for (int step = 0; step < 400; ++step)
        {
            const std::size_t size = model.size();
            // An empty list needs its own case because pick(0) would divide by zero. The cases
            // that use `row` then skip themselves.
            const std::size_t row = size == 0 ? 0 : pick(size);
            switch (pick(14))
            {
            case 0:
            case 1:
            {
                const GCell cell = anyCell();
                cells.Append(cell);
                model.push_back(cell);
                break;
            }
            case 2:
            {
                const double value = pick(100) * 1.5;
                const std::int32_t state = pick(3) == 0 ? GCell::kStruckOut : GCell::kValid;
                cells.AppendNumber(value, state);
                model.push_back(Num(value, state));
                break;
            }
            case 3:
            {
                const std::size_t count = pick(30);
                const std::int32_t state = pick(2) == 0 ? GCell::kBlank : GCell::kValid;
                std::size_t made = 0;
                cells.AppendNumbers(state,
                                    [&](double& value)
                                    {
                                        value = static_cast<double>(made);
                                        // The counter rises even on the refused call, but that
                                        // number is not kept. With a count of 0 the first call
                                        // refuses, which must append nothing.
                                        return made++ < count;
                                    });
                for (std::size_t i = 0; i < count; ++i)
                    model.push_back(Num(static_cast<double>(i), state));
                break;
            }
            case 4:
            {
                const std::size_t count = pick(20);
                cells.AppendEmpty(count);
                model.insert(model.end(), count, Num(std::nan("")));
                break;
            }
            case 5:
            {
                const GCell cell = anyCell();
                // The position may equal the size, so inserting at the very end is covered, and
                // also inserting into an empty store.
                const std::size_t at = pick(size + 1);
                cells.Insert(at, cell);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), cell);
                break;
            }
            case 6:
                if (size != 0)
                {
                    const std::size_t first = pick(size);
                    // The end is exclusive and may equal the start, so erasing nothing is tried
                    // too. The limit of 40 rows keeps the store from being emptied too quickly.
                    const std::size_t last = first + pick(std::min<std::size_t>(size - first, 40) + 1);
                    cells.Erase(first, last);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(first),
                                model.begin() + static_cast<std::ptrdiff_t>(last));
                }
                break;
            case 7:
                if (size != 0)
                {
                    const GCell cell = anyCell();
                    cells.SetCell(row, cell);
                    model[row] = cell;
                }
                break;
            case 8:
                if (size != 0)
                {
                    const std::int32_t state = pick(2) == 0 ? GCell::kStruckOut : GCell::kValid;
                    cells.SetState(row, state);
                    model[row].state = state;
                    const std::int32_t kind = pick(2) == 0 ? GCell::kText : GCell::kNumber;
                    cells.SetKind(row, kind);
                    model[row].kind = kind;
                }
                break;
            case 9:
                if (size != 0)
                {
                    // The end is exclusive and lies between row + 1 and the size, so the range
                    // holds at least one row and may reach the last.
                    const std::size_t last = row + pick(size - row) + 1;
                    const std::int32_t state = pick(2) == 0 ? GCell::kStruckOut : GCell::kValid;
                    cells.SetStates(row, last, state);
                    for (std::size_t r = row; r < last; ++r)
                        model[r].state = state;
                }
                break;
            case 10:
                if (size != 0)
                {
                    // One text in three is empty, which must remove the row's text and lower the
                    // count.
                    const std::wstring text = pick(3) == 0 ? std::wstring() : L"s" + std::to_wstring(pick(9));
                    cells.SetText(row, text);
                    model[row].text = text;
                    // Setting the number after the text shows that SetValue leaves the text alone.
                    cells.SetValue(row, 2.5);
                    model[row].value = 2.5;
                }
                break;
            case 11:
            {
                // Some rows taken twice, some not at all, some past the end.
                std::vector<std::int32_t> order(pick(size + 5));
                // Entries run from -1 to size + 1, so a few name rows that do not exist. The list
                // itself may be up to four entries longer than the store or shorter than it.
                for (std::int32_t& from : order)
                    from = static_cast<std::int32_t>(pick(size + 3)) - 1;
                cells.Reorder(order);
                std::vector<GCell> reordered;
                // This states the full rule for Reorder. Rows beyond the list keep their cell, and
                // an entry naming no row gives an empty cell. Three cells a, b, c with the order
                // {2, -1} become c, empty, c; a longer list makes the store grow.
                for (std::size_t i = 0; i < std::max(order.size(), size); ++i)
                    if (i >= order.size())
                        reordered.push_back(model[i]);
                    else if (order[i] >= 0 && static_cast<std::size_t>(order[i]) < size)
                        reordered.push_back(model[static_cast<std::size_t>(order[i])]);
                    else
                        reordered.push_back(Num(std::nan("")));
                model = reordered;
                break;
            }
            case 12:
                cells.ClearNumberTexts();
                // Anything that is not a text cell loses its text, including cells of kind 5,
                // since there the text is only a rendering.
                for (GCell& cell : model)
                    if (cell.kind != GCell::kText)
                        cell.text.clear();
                break;
            default:
                if (copies.size() < 4)
                    copies.emplace_back(cells, model);
                break;
            }
            // The size is checked first, because the loop below reads the store at each row of the
            // model.
            ASSERT_EQ(model.size(), cells.Size()) << step;
            for (std::size_t r = 0; r < model.size(); ++r)
            {
                ASSERT_EQ(model[r], cells.GetCell(r)) << "step " << step << " row " << r;
                ASSERT_EQ(model[r].state == GCell::kValid && model[r].kind == GCell::kNumber &&
                              std::isfinite(model[r].value),
                          cells.IsValidNumber(r));
            }
            // Texts do not matter here: a number cell with a cached rendering is still plain. An
            // empty list satisfies the condition as well, so an empty store must report itself
            // plain.
            const bool plain = std::all_of(model.begin(), model.end(), [](const GCell& cell)
                                           { return cell.state == GCell::kValid && cell.kind == GCell::kNumber; });
            ASSERT_EQ(plain, cells.IsPlain()) << step;
            ASSERT_EQ(static_cast<std::size_t>(std::count_if(model.begin(), model.end(),
                                                             [](const GCell& cell) { return !cell.text.empty(); })),
                      cells.GetTextCount());
        }
        // Copies are compared only at the end of the round, after all later writes had their
        // chance to leak into them.
        for (const auto& [copy, held] : copies)
            EXPECT_EQ(held, copy.GetCells());
    }
}

// Numbers alone cost their eight bytes and the room the block grows by; a
// few marked rows add a few runs, not a table per row.
TEST(ColumnCells, NumbersCostTheirValuesAlone)
{
    constexpr std::size_t kRows = 1000000;
    GCellVector cells;
    std::size_t appended = 0;
    cells.AppendNumbers(GCell::kValid,
                        [&appended](double& value)
                        {
                            value = appended * 0.001;
                            return ++appended <= kRows;
                        });
    ASSERT_EQ(kRows, cells.Size());
    EXPECT_TRUE(cells.IsPlain());
    // The limit is 8,800,000 bytes for 8,000,000 bytes of numbers, so even one byte of marking per
    // row, 9,000,000 in all, would exceed it.
    EXPECT_LE(cells.GetBytesUsed(), kRows * 8 * 11 / 10);
    cells.SetState(10, GCell::kStruckOut);
    cells.SetStates(5000, 6000, GCell::kStruckOut);
    cells.SetText(20, L"note");
    EXPECT_FALSE(cells.IsPlain());
    // The struck-out row, the thousand struck-out rows and the note together get 1,024 bytes. That
    // is enough for a few runs but not for an entry per marked row.
    EXPECT_LE(cells.GetBytesUsed(), kRows * 8 * 11 / 10 + 1024);
    // Rows 5999 and 6000 are the two sides of the run's edge and show that the end given to
    // SetStates is exclusive.
    EXPECT_EQ(GCell::kStruckOut, cells.GetState(5999));
    EXPECT_EQ(GCell::kValid, cells.GetState(6000));
    // Making all rows valid again must join the runs back into one, and the empty text must drop
    // its entry. Otherwise a store that was marked once would keep paying for it and not become
    // plain again.
    cells.SetStates(0, kRows, GCell::kValid);
    cells.SetText(20, L"");
    EXPECT_TRUE(cells.IsPlain());
    EXPECT_EQ(0u, cells.GetTextCount());
}
