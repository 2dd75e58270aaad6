// Row queries of a column: counts and value lists, the predicates, the
// nearest valid row, error-bar sizes and the row labels of text axes.
#include "DataTestSupport.h"

#include "GColumn.h"
#include "GTextUtils.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// std::to_string writes six decimals, so two lists that differ only further down look alike in a
// failure message even though the comparison told them apart.
std::string Describe(const std::vector<double>& values)
{
    std::string text;
    for (double value : values)
        text += std::to_string(value) + " ";
    return text;
}

// The sizes are compared first because std::equal reads as many values from b as a holds and would
// run past the end of a shorter b. SameNumber replaces ==, which could not match the NaN entries
// the expected lists contain.
bool SameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameNumber);
}

TEST(ColumnRowQueries, CountsAndValueLists)
{
    struct Case
    {
        const char* name;
        std::vector<GCell> cells;
        // The rows up to and including the last one that is not blank, so gaps before it count. In
        // the first case rows 0 and 2 hold something and the result is 3, not 2.
        std::uint32_t rowsWithData;
        // Counts cells that are neither blank nor struck out. An empty number and a text are valid
        // cells too, which is why {2, NaN} gives 2.
        std::uint32_t validCells;
        // Ends at the last row with a finite number. A struck-out number still extends it (3 in
        // the first case), while a later text or empty number does not: text, 4, text gives 2.
        std::uint32_t rowsToLastNumber;
        // Rows without a valid number are left out, so a position in this list is not a row
        // number; valuesWithNaN keeps one entry for each row, trailing blanks included.
        std::vector<double> validValues;
        std::vector<double> valuesWithNaN;
    };
    // The state of a cell outranks its value: the blank cell that holds a finite 5 adds to no
    // count and reads as NaN.
    const std::vector<Case> cases = {
        {"valid, blank, struck out, blank, blank",
         {Num(1), Blank(), Num(3, GCell::kStruckOut), Blank(), Blank()},
         3,
         1,
         3,
         {1},
         {1, kNaN, kNaN, kNaN, kNaN}},
        {"empty", {}, 0, 0, 0, {}, {}},
        {"a trailing empty number is data but no number", {Num(2), Num(kNaN)}, 2, 2, 1, {2}, {2, kNaN}},
        {"a blank row holding a finite value is no number",
         {Num(1), GCell(5, GCell::kBlank, GCell::kNumber)},
         1,
         1,
         1,
         {1},
         {1, kNaN}},
        {"only blanks", {Blank(), Blank()}, 0, 0, 0, {}, {kNaN, kNaN}},
        {"texts are valid cells but not valid numbers",
         {Text(L"a"), Num(4), Text(L"b", GCell::kValid, kNaN)},
         3,
         3,
         2,
         {4},
         {kNaN, 4, kNaN}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GColumn column(nullptr);
        Fill(column, c.cells);
        EXPECT_EQ(c.rowsWithData, column.GetNumRowsWithData());
        EXPECT_EQ(c.validCells, column.GetNumValidCells());
        EXPECT_EQ(c.rowsToLastNumber, column.GetNumRowsToLastNumber());
        EXPECT_TRUE(SameValues(c.validValues, column.GetValidValues())) << Describe(column.GetValidValues());
        EXPECT_TRUE(SameValues(c.valuesWithNaN, column.GetValuesWithNaN()))
            << Describe(column.GetValuesWithNaN());
    }
}

// Both ends of the range are included. The column mixes an empty number (row 1), a text (row 3)
// and a struck-out number (row 5), none of which may show up in a result.
TEST(ColumnRowQueries, ValidValuesInRange)
{
    GColumn column(nullptr);
    Fill(column, {Num(1), Num(kNaN), Num(3), Text(L"x"), Num(5), Num(6, GCell::kStruckOut)});
    struct Case
    {
        std::int32_t first;
        std::int32_t last;
        std::vector<double> values;
    };
    // A last row of -1 means up to the end, but -2 is just an end before the start and gives
    // nothing. A negative first row is cut to 0 and a last row past the end to the last one, so
    // 4..100 gives {5}. With INT32_MAX as last row, a loop bound of last + 1 would overflow.
    const std::vector<Case> cases = {
        {0, -1, {1, 3, 5}},
        {2, 4, {3, 5}},
        {4, 100, {5}},
        {10, 20, {}},
        {3, 2, {}},
        {-5, 0, {1}},
        {0, -2, {}},
        {0, INT32_MAX, {1, 3, 5}},
        {INT32_MIN, INT32_MIN, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        EXPECT_TRUE(SameValues(c.values, column.GetValidValuesInRange(c.first, c.last)))
            << Describe(column.GetValidValuesInRange(c.first, c.last));
    }
}

// Outside text columns one valid number anywhere settles both answers: ContainsText is then false,
// however many texts come before it. Without such a number, a valid text that is not empty makes
// ContainsText true.
TEST(ColumnRowQueries, ContainsTextAndHasValidNumber)
{
    struct Case
    {
        const char* name;
        // Type 4 decides the answers without regard to the cells, so even a column holding just
        // the number 1 counts as text. Types 0 and 1 are judged by their cells.
        int dataType;
        std::vector<GCell> cells;
        bool containsText;
        bool hasValidNumber;
    };
    const std::vector<Case> cases = {
        {"a text column, whatever it holds", 4, {Num(1)}, true, false},
        {"the first valid cell is a number", 0, {Num(1), Text(L"a"), Text(L"b")}, false, true},
        {"a number after texts", 0, {Text(L"a"), Num(2)}, false, true},
        {"a number after an empty one", 0, {Text(L"a"), Num(kNaN), Num(kNaN), Num(2)}, false, true},
        {"a text after empty ones", 0, {Num(kNaN), Text(L""), Text(L""), Text(L"c"), Blank()}, true, false},
        {"texts, one empty", 0, {Text(L""), Text(L"b")}, true, false},
        {"only empty text", 0, {Text(L"")}, false, false},
        {"empty number cells are passed over", 0, {Num(kNaN), Text(L"a")}, true, false},
        {"a struck-out number is no valid number", 0, {Num(1, GCell::kStruckOut), Text(L"a")}, true, false},
        {"struck-out text counts for nothing", 0, {Text(L"a", GCell::kStruckOut)}, false, false},
        {"an empty text before a struck-out one", 0, {Text(L""), Text(L"a", GCell::kStruckOut)}, false, false},
        {"blank rows", 0, {Blank(), Blank()}, false, false},
        {"empty", 0, {}, false, false},
        {"time of day with numbers", 1, {Num(5)}, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GColumn column(nullptr);
        // The type is set while the column is still empty. Changing a filled column to type 4
        // would turn its numbers into texts, and the first case needs a number cell inside a text
        // column.
        column.SetDataType(c.dataType);
        Fill(column, c.cells);
        EXPECT_EQ(c.containsText, column.ContainsText());
        EXPECT_EQ(c.hasValidNumber, column.HasValidNumber());
    }
}

TEST(ColumnRowQueries, MatchTagsAndPointStyles)
{
    GColumn column(nullptr);
    // The tag has to match in full and in case; neither a longer word nor the empty tag passes.
    const std::vector<std::pair<std::wstring, bool>> timeTags = {
        {L"Time", true}, {L"time", false}, {L"Times", false}, {L"", false}};
    for (const auto& [tag, isTime] : timeTags)
    {
        column.SetMatchTag(tag);
        EXPECT_EQ(isTime, column.IsTimeColumn()) << std::string(tag.begin(), tag.end());
    }

    struct EWECase
    {
        std::wstring tag;
        std::int32_t n;
        bool matches;
    };
    // The number in the tag is one more than the number asked for, so EWE12 belongs to 11 and EWE0
    // to -1. INT32_MAX has no successor in 32 bits; it must match nothing rather than wrap round.
    // A tag without digits does not match either.
    const std::vector<EWECase> eweCases = {
        {L"EWE1", 0, true},          {L"EWE1", 1, false},
        {L"EWE12", 11, true},        {L"EWE12", 1, false},
        {L"EWE0", -1, true},         {L"EWE", -1, false},
        {L"Time", 0, false},         {L"EWE2147483647", INT32_MAX - 1, true},
        {L"EWE1", INT32_MAX, false},
    };
    for (const EWECase& c : eweCases)
    {
        column.SetMatchTag(c.tag);
        EXPECT_EQ(c.matches, column.IsEWEColumnNumber(c.n))
            << std::string(c.tag.begin(), c.tag.end()) << " " << c.n;
    }

    // The loop runs one step past both ends of the styles 0 to 15, so a range test that is off by
    // one shows up at -1 or 16.
    for (int style = -1; style <= 16; ++style)
        EXPECT_EQ(style == 0 || (style >= 8 && style <= 15), GColumn::StyleNeedsPointMark(style)) << style;
}

TEST(ColumnRowQueries, NearestValidRowOfNumbers)
{
    GColumn column(nullptr);
    Fill(column, {Num(1), Num(2), Num(3)});
    // The struck-out 2.4 and the text 2.5 lie closer to the x values asked for than the valid
    // numbers do. A search that forgot to skip them would return row 1 or 2.
    GColumn gappy(nullptr);
    Fill(gappy, {Num(1), Num(2.4, GCell::kStruckOut), Text(L"2.5"), Num(3)});
    struct Case
    {
        const GColumn* column;
        double x;
        std::int32_t direction;
        std::int32_t row;
    };
    // Direction 0 looks for the nearest value below x, 1 for the nearest above, and 2 for the
    // nearest on either side. Directions 0 and 1 leave out an equal value: x = 2 gives row 0 and
    // row 2, and only direction 2 gives row 1, which holds the 2. With no candidate, or with x not
    // a number, the result is -1.
    const std::vector<Case> cases = {
        {&column, 2.5, 0, 1},   {&column, 2.5, 1, 2}, {&column, 2.5, 2, 1}, // a tie goes to the first row
        {&column, 0, 0, -1},    {&column, 0, 1, 0},   {&column, 4, 1, -1},    {&column, 2, 0, 0},
        {&column, 2, 1, 2},     {&column, 2, 2, 1},   {&column, kNaN, 0, -1}, {&column, kNaN, 1, -1},
        {&column, kNaN, 2, -1}, {&column, 1e6, 0, 2}, {&column, -kInf, 1, 0}, {&gappy, 2.5, 2, 3},
        {&gappy, 2.1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.row, c.column->GetNearestValidRow(c.x, c.direction))
            << "x " << c.x << " direction " << c.direction << (c.column == &gappy ? " gappy" : "");
}

TEST(ColumnRowQueries, NearestValidRowOfText)
{
    // The raw pointers in the case table point into the columns returned here, so the unique_ptr
    // variables must outlive the loop over the cases.
    auto textColumn = [](const std::vector<GCell>& cells)
    {
        auto column = std::make_unique<GColumn>(nullptr);
        column->SetDataType(4);
        Fill(*column, cells);
        return column;
    };
    const auto ends = textColumn({Text(L"a"), Blank(), Blank(), Text(L"d")});
    const auto late = textColumn({Blank(), Text(L"b"), Blank()});
    const auto gap = textColumn({Text(L"a"), Blank(), Text(L"c")});
    const auto blanks = textColumn({Blank(), Blank()});
    struct Case
    {
        const char* name;
        const GColumn* column;
        double x;
        std::int32_t row;
    };
    // For texts x is a position on the axis, where row 0 stands at 1. So 2.5 lies 1.5 from both
    // row 0 (at 1) and row 3 (at 4), and the lower row wins; 3.6 lies 0.4 from row 3. Finite
    // positions beyond either end go to the nearest valid row however far off they are, while NaN
    // and the infinities give -1.
    const std::vector<Case> cases = {
        {"equally near rows 0 and 3: the lower", ends.get(), 2.5, 0},
        {"row 3 is nearer", ends.get(), 3.6, 3},
        {"on a valid row", ends.get(), 4, 3},
        {"on the first row", ends.get(), 1, 0},
        {"just above the first row", ends.get(), 1.2, 0},
        {"past the end", ends.get(), 100, 3},
        {"far past the end", ends.get(), 1e300, 3},
        {"on an invalid row between two equally near", gap.get(), 2, 0},
        {"before the first row: the first valid row", late.get(), 0.5, 1},
        {"far before the first row", late.get(), -1e300, 1},
        {"NaN", ends.get(), kNaN, -1},
        {"infinity", ends.get(), kInf, -1},
        {"minus infinity", late.get(), -kInf, -1},
        {"no valid row", blanks.get(), 1.5, -1},
        {"no valid row, before the first", blanks.get(), 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The direction has no effect on texts, so each case must give the same row for all three.
        for (std::int32_t direction : {0, 1, 2})
            EXPECT_EQ(c.row, c.column->GetNearestValidRow(c.x, direction));
    }

    // A number column whose valid cells hold only text contains text too.
    GColumn untyped(nullptr);
    // The type stays 0 here, so it is the cells that lead to the search by position: 2.6 lies 0.4
    // from row 2 (at 3) and 1.6 from row 0.
    Fill(untyped, {Text(L"a"), Blank(), Text(L"c")});
    EXPECT_EQ(2, untyped.GetNearestValidRow(2.6, 0));

    // One empty column has type 0 and the other type 4, so both the search by value and the search
    // by position meet a column without rows.
    GColumn empty(nullptr);
    const auto emptyText = textColumn({});
    for (double x : {-1.0, 0.0, 1.0, 2.5, kNaN})
    {
        EXPECT_EQ(-1, empty.GetNearestValidRow(x, 2));
        EXPECT_EQ(-1, emptyText->GetNearestValidRow(x, 2));
    }
}

// The error column is stored as an ID and has to be looked up, hence the fixture with its data
// world.
TEST_F(DataWorldTest, ErrorBarSizes)
{
    GColumn* y = NewColumn(L"Y");
    Fill(*y, {Num(-12), Blank(), Num(4), Num(2)});
    GColumn* errors = NewColumn(L"E");
    Fill(*errors, {Num(0.3), Num(0.4), Text(L"x"), Num(-0.7)});
    GColumn* other = NewColumn(L"F");
    Fill(*other, {Num(5), Num(5), Num(5), Num(5)});

    struct Case
    {
        const char* name;
        bool use;
        bool constant;
        bool fixed;
        double value;
        int errorColumnID;
        GColumn* given;
        std::vector<double> sizes; // rows 0 to 4 (row 4 lies past every column's end)
    };
    // A percentage is taken of the magnitude of y: 10 percent of -12 is 1.2, and a y that is blank
    // or past the end gives 0. A fixed size keeps its sign. Where the error column has no number,
    // the constant steps in: row 2 holds a text, so its size is 9 percent of 4, or 0.36. The
    // constant does not step in when there is no error column at all; the sizes are then 0.
    const std::vector<Case> cases = {
        {"no error bars", false, true, true, 0.5, 0, nullptr, {0, 0, 0, 0, 0}},
        {"constant, fixed", true, true, true, 0.5, 0, nullptr, {0.5, 0.5, 0.5, 0.5, 0.5}},
        {"constant, fixed, negative", true, true, true, -0.5, 0, nullptr, {-0.5, -0.5, -0.5, -0.5, -0.5}},
        {"constant, percentage", true, true, false, 10, 0, nullptr, {1.2, 0, 0.4, 0.2, 0}},
        {"column, fixed", true, false, true, 9, errors->GetID(), nullptr, {0.3, 0.4, 9, -0.7, 9}},
        {"column, percentage", true, false, false, 9, errors->GetID(), nullptr, {0.036, 0, 0.36, 0.014, 0}},
        {"column, without an error column", true, false, true, 9, 0, nullptr, {0, 0, 0, 0, 0}},
        {"column, error column deleted", true, false, true, 9, 987654, nullptr, {0, 0, 0, 0, 0}},
        {"column, a given column wins", true, false, true, 9, errors->GetID(), other, {5, 5, 5, 5, 9}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one y column, so each sets all five properties again and inherits
        // nothing from the case before.
        y->SetUseErrorCalculations(c.use);
        y->SetErrorConstant(c.constant);
        y->SetErrorFixed(c.fixed);
        y->SetErrorValue(c.value);
        y->SetErrorColumnID(c.errorColumnID);
        for (std::uint32_t row = 0; row < c.sizes.size(); ++row)
            EXPECT_NEAR(c.sizes[row], y->GetCalculatedErrorValue(row, c.given), 1e-12) << "row " << row;
    }
}

// This test runs without the data world fixture and passes no error column, so the sizes would
// have to come from a lookup that cannot be made. That asserts, unlike the ID of a deleted column,
// which quietly gives 0.
TEST(ColumnRowQueries, ErrorSizesFromAColumnNeedTheDataWorld)
{
    GColumn column(nullptr);
    Fill(column, {Num(1)});
    column.SetUseErrorCalculations(true);
    column.SetErrorConstant(false);
    EXPECT_ASSERTION(column.GetCalculatedErrorValue(0, nullptr), "GColumn::GetCalculatedErrorValue");
}

TEST(ColumnRowQueries, RowPositionsAndLabelsOfTextAxes)
{
    GColumn column(nullptr);
    column.SetDataType(4);
    for (int row = 0; row < 10; ++row)
        column.AppendText(L"r" + std::to_wstring(row));
    // Row 6 stands at position 7. Striking it out hides its label but not its text, so the two
    // lookups below differ for it on purpose.
    column.SetCellState(6, GCell::kStruckOut);
    const std::wstring rowText = GTextUtils::GetStringByKey(L"ZUZI_ROW");
    // With an empty word for rows the first cases would shrink to plain numbers and no longer test
    // the prefix.
    ASSERT_FALSE(rowText.empty());

    // Results count from 1, so the text r4 of row 4 gives 5. After the word for rows the number is
    // taken as it stands, with or without a space, and 0 means that no number followed. A text
    // that names no row gives -1.
    const std::vector<std::pair<std::wstring, std::int32_t>> positions = {
        {rowText + L"7", 7}, {rowText + L" 7", 7}, {rowText + L"x", 0},
        {L"r4", 5},          {L"r6", 7}, // a struck-out row keeps its text
        {L"12", -1},         {L"-3", -1},          {L"3", 3},
        {L"9", 9},           {L"10", -1},
    };
    for (const auto& [text, position] : positions)
        EXPECT_EQ(position, column.GetRowFromText(text)) << std::string(text.begin(), text.end());

    // Only a position that is exactly a whole row has a label. 5.0 + 1e-100 rounds to 5.0 in a
    // double and so gives r4, while 1.0000001 stays between rows. Converting 1e300 or NaN to an
    // integer is undefined in C++, so such positions must be turned away before any conversion.
    const std::vector<std::pair<double, std::wstring>> labels = {
        {1, L"r0"},       {10, L"r9"}, {5.0 + 1e-100, L"r4"},
        {7, L""}, // struck out
        {1.0000001, L""}, {0, L""},    {11, L""},
        {-1, L""},        {kNaN, L""}, {kInf, L""},
        {1e300, L""},
    };
    for (const auto& [position, label] : labels)
        EXPECT_EQ(label, column.GetRowLabelAt(position)) << position;
}

TEST(ColumnRowQueries, FormatValueStringUsesTheColumnsOrTheGivenFormat)
{
    GColumn column(nullptr);
    column.SetPrecision(2);
    std::wstring expected;
    column.FormatValue(1.23456, &expected);
    EXPECT_EQ(L"1.23", expected);
    EXPECT_EQ(expected, column.FormatValueString(1.23456));
    // This is a local copy, so the precision of 4 applies to the one call that is given it and the
    // column keeps its 2.
    SNumberFormat format = column.GetNumberFormat();
    format.style = 1;
    format.precision = 4;
    EXPECT_EQ(L"1.2346", column.FormatValueString(1.23456, &format));
}
} // namespace
