// Sorting a data set: the two cell orders, rearranging columns by a row
// order, GDataSet::Sort and the Sort Data Set command with its dialog.
#include "DataTestSupport.h"
#include "DialogDoubles.h"

#include "GCalcColumnSource.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"
#include "SSortDataSetOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace
{
// A struck-out cell keeps its value, and the orders still sort by it, so these helper cells can
// land between plain numbers.
GCell StruckOut(double value)
{
    return Num(value, GCell::kStruckOut);
}

// Compares all four members, even the value of a text cell, which the orders ignore. The expected
// lists hold NaN cells, so values go through SameNumber rather than ==, for which NaN differs from
// itself.
bool SameCell(const GCell& a, const GCell& b)
{
    return SameNumber(a.value, b.value) && a.text == b.text && a.state == b.state && a.kind == b.kind;
}

// The sizes must be compared first: this form of std::equal reads as many cells from b as a holds
// and would run past the end of a shorter b.
bool SameCells(const std::vector<GCell>& a, const std::vector<GCell>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameCell);
}

// A macro, so that a failure is reported at the line of the test. A braced list passed as an
// argument needs parentheses around it, since the preprocessor splits arguments at commas inside
// braces.
#define EXPECT_CELLS(expected, actual) EXPECT_TRUE(SameCells(expected, actual)) << Describe(actual)

// A mix of every class of cell, NaN numbers among them, with few distinct
// values so that ties occur.
std::vector<GCell> RandomCells(std::mt19937& random, int count)
{
    // Both bounds are included. Two of the ten picks give a missing number and two, 8 and 9, reach
    // the default for a plain number; the other six give one kind each.
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int> value(-2, 2);
    // Indexed by a draw from -2 to 2 plus 2, so the list must keep five entries as long as that
    // range stands.
    const wchar_t* const texts[] = {L"", L"a", L"b", L"B", L"ab"};
    std::vector<GCell> cells;
    for (int i = 0; i < count; ++i)
    {
        // Drawn for each cell, whatever its kind. A text cell draws a second time for its text, so
        // its stored value and its text are independent.
        const double number = value(random);
        switch (pick(random))
        {
        case 0:
        case 1:
            cells.push_back(Num(kNaN));
            break;
        case 2: // the value of a text cell plays no part
            cells.push_back(Text(texts[value(random) + 2], GCell::kValid, number > 0 ? kNaN : number));
            break;
        case 3:
            cells.push_back(Blank());
            break;
        case 4:
            // A blank cell that still holds a number. Such cells are ordered by value among
            // themselves, unlike the NaN ones from Blank().
            cells.push_back(GCell(number, GCell::kBlank, GCell::kNumber));
            break;
        case 5:
            cells.push_back(StruckOut(number));
            break;
        case 6:
            cells.push_back(StruckOut(kNaN));
            break;
        case 7:
            // Zero counts as negative here: 1 and 2 give plus infinity, while -2, -1 and 0 give
            // minus infinity.
            cells.push_back(Num(number > 0 ? kInf : -kInf));
            break;
        default:
            cells.push_back(Num(number));
            break;
        }
    }
    return cells;
}

// --- The cell orders ---

TEST(CellOrders, TextsNumbersAndBlanks)
{
    // Both orders are asked about the same pair, a before b. The two answers are not simply
    // opposites: true in both means that a comes first whichever way the column is sorted, as a
    // number does before a blank cell.
    struct Case
    {
        const char* what;
        GCell a;
        GCell b;
        bool ascending;  // a.LessAscending(b)
        bool descending; // a.LessDescending(b)
    };
    // Taken together, ascending runs texts from the highest, numbers, NaN numbers, blank cells by
    // value, NaN blanks. Descending runs numbers, NaN numbers, texts, blank cells. By character
    // code L"a" is 97 and L"B" is 66, so L"a" is the higher text and comes first when ascending.
    const Case cases[] = {
        {"smaller number", Num(1), Num(2), true, false},
        {"larger number", Num(2), Num(1), false, true},
        {"equal numbers", Num(2), Num(2), false, false},
        {"struck out sorts by value", StruckOut(1), Num(2), true, false},
        {"blank after a number", Num(5), Blank(), true, true},
        {"blank after a text", Text(L"x"), Blank(), true, true},
        {"blank after a struck-out cell", StruckOut(9), Num(1, GCell::kBlank), true, true},
        {"blank cells by value", Num(1, GCell::kBlank), Num(2, GCell::kBlank), true, false},
        {"texts from the highest when ascending", Text(L"b"), Text(L"a"), true, false},
        {"texts compare by character code", Text(L"a"), Text(L"B"), true, false},
        {"texts before numbers when ascending", Text(L"x"), Num(5), true, false},
        {"numbers before texts when descending", Num(5), Text(L"x"), false, true},
        {"a NaN number after numbers", Num(kInf), Num(kNaN), true, true},
        {"a NaN number before texts when descending", Num(kNaN), Text(L"a"), false, true},
        {"a NaN number before blank cells", Num(kNaN), Num(1, GCell::kBlank), true, true},
        {"two NaN numbers", Num(kNaN), StruckOut(kNaN), false, false},
        {"a NaN blank after other blanks", Num(-1, GCell::kBlank), Blank(), true, true},
        {"two NaN blanks", Blank(), Num(kNaN, GCell::kBlank), false, false},
        {"a damaged kind sorts as a number", GCell(1, GCell::kValid, 7), Num(2), true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.ascending, c.a.LessAscending(c.b));
        EXPECT_EQ(c.descending, c.a.LessDescending(c.b));
    }
}

// Sorting needs strict weak orders: irreflexive, transitive, and cells that
// neither order separates form classes. A NaN compared only with < would be
// "equal" to both 1 and 2 while 1 precedes 2.
TEST(CellOrders, AreStrictWeakOrders)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated. Sixty
    // cells make 216,000 triples for each order.
    std::mt19937 random(29);
    const std::vector<GCell> cells = RandomCells(random, 60);
    for (const bool ascending : {true, false})
    {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        auto less = [ascending](const GCell& a, const GCell& b)
        { return ascending ? a.LessAscending(b) : a.LessDescending(b); };
        // Two cells tie when neither precedes the other; this is the only notion of equality that
        // a sort derives from the order.
        auto equivalent = [&less](const GCell& a, const GCell& b) { return !less(a, b) && !less(b, a); };
        // Failures are counted and checked once per order, as an expectation inside the loops
        // could print a message for each of the many triples.
        int failures = 0;
        for (const GCell& a : cells)
        {
            // Irreflexivity: a cell that precedes itself adds one, the bool being converted to 1.
            failures += less(a, a);
            for (const GCell& b : cells)
                for (const GCell& c : cells)
                {
                    if (less(a, b) && less(b, c) && !less(a, c))
                        ++failures;
                    if (equivalent(a, b) && equivalent(b, c) && !equivalent(a, c))
                        ++failures;
                }
        }
        EXPECT_EQ(0, failures);
    }
}

// operator== also looks at the state: a struck-out 1 is not equal to a valid 1, although the
// orders sort both by the same value.
TEST(CellOrders, EqualityKeepsAMissingNumberEqualToItself)
{
    EXPECT_TRUE(Num(kNaN) == Num(kNaN));
    EXPECT_FALSE(Num(kNaN) == Num(0));
    EXPECT_FALSE(Num(1) == StruckOut(1));
}

// --- Rearranging one column ---

class Reordering : public DataWorldTest
{
};

// An entry of the order names the old row that its position takes: with {3, 1, 0, 2}, position 0
// gets old row 3 and position 2 gets old row 0. Positions beyond the end of the order keep their
// cells.
TEST_F(Reordering, PositionsTakeTheirRowsAndMissingRowsAreEmptyNumbers)
{
    GColumn* column = NewColumn(L"C");
    Fill(*column, {Num(10), Text(L"t"), StruckOut(30), Blank()});
    struct Case
    {
        const char* what;
        std::vector<std::int32_t> order;
        std::vector<GCell> expected;
    };
    // In the third case rows 7 and -1 do not exist, so their positions become NaN numbers and the
    // column grows from four rows to five. In the last case position 0 takes row 1 while row 1
    // itself stays, so the text stands twice and the 10 is gone.
    const Case cases[] = {
        {"a permutation", {3, 1, 0, 2}, {Blank(), Text(L"t"), Num(10), StruckOut(30)}},
        {"a shorter order leaves the later rows", {1, 0}, {Text(L"t"), Num(10), StruckOut(30), Blank()}},
        {"rows this column lacks",
         {0, 7, -1, 1, 2},
         {Num(10), Num(kNaN), Num(kNaN), Text(L"t"), StruckOut(30)}},
        {"a row taken twice keeps its text in both places; a row taken by none goes",
         {1, 1, 0, 2},
         {Text(L"t"), Text(L"t"), Num(10), StruckOut(30)}},
        {"an empty order", {}, {Num(10), Text(L"t"), StruckOut(30), Blank()}},
        {"a later row taken as well", {1}, {Text(L"t"), Text(L"t"), StruckOut(30), Blank()}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // ReorderRows changes the column in place, so each case has to start from the same four
        // cells again.
        column->ClearData(false);
        Fill(*column, {Num(10), Text(L"t"), StruckOut(30), Blank()});
        column->ReorderRows(c.order);
        EXPECT_CELLS(c.expected, column->GetCells());
    }
    // A text in two rows is two texts: changing one leaves the other.
    const std::pair<std::vector<GCell>, std::vector<std::int32_t>> shared[] = {
        {{Text(L"t"), Num(1)}, {0, 0}}, {{Num(1), Text(L"t")}, {1}}, // the row beyond the order stays too
    };
    // Both pairs end as two rows of L"t", by different ways: {0, 0} takes row 0 twice, while {1}
    // copies row 1 into position 0 and leaves row 1 beyond the order.
    for (const auto& [cells, order] : shared)
    {
        column->ClearData(false);
        Fill(*column, cells);
        column->ReorderRows(order);
        // If the two rows shared one stored text, this change would show in row 1 as well.
        column->SetText(0, L"changed");
        EXPECT_CELLS((std::vector<GCell>{Text(L"changed"), Text(L"t")}), column->GetCells());
    }
    // The text of a row no position takes is given back.
    column->ClearData(false);
    // Afterwards both rows hold L"t". A count of 2 means two separate copies with L"u" released; 3
    // would mean that L"u" was still stored, and 1 that the copies were shared.
    Fill(*column, {Text(L"t"), Text(L"u")});
    column->ReorderRows({0, 0});
    EXPECT_EQ(2u, column->GetCellStore().GetTextCount());
}

// The sortedness and the maximum are asked for before the rows move, so that an answer kept from
// the old order would be caught afterwards. Reversing 1, 2, 3 moves the maximum from row 2 to row
// 0 and the minimum to row 2.
TEST_F(Reordering, CachedExtremesAndSortednessFollowTheRows)
{
    GColumn* column = NewColumn(L"C");
    Fill(*column, {Num(1), Num(2), Num(3)});
    double value = 0;
    std::int32_t row = -1;
    ASSERT_TRUE(column->IsSorted());
    ASSERT_TRUE(column->GetMax(value, &row, false));
    ASSERT_EQ(2, row);

    column->ReorderRows({2, 1, 0});
    EXPECT_FALSE(column->IsSorted());
    ASSERT_TRUE(column->GetMax(value, &row, false));
    EXPECT_EQ(3.0, value);
    EXPECT_EQ(0, row);
    ASSERT_TRUE(column->GetMin(value, &row, false));
    EXPECT_EQ(2, row);
}

// --- GDataSet::Sort ---

class Sorting : public DataWorldTest
{
protected:
    Sorting()
    {
        mKey = NewColumn(L"Key");
        mOther = NewColumn(L"Other");
    }

    // Sorts the key column and checks that the other column, numbered by
    // row, moved with it.
    void SortAndExpect(const std::vector<GCell>& keys, bool ascending, const std::vector<GCell>& expectedKeys,
                       const std::vector<int>& expectedRows)
    {
        // One test runs many cases through this method, so the rows of the previous case have to
        // go from both columns.
        mKey->ClearData(false);
        mOther->ClearData(false);
        Fill(*mKey, keys);
        // Each row of the other column holds its own old row number. After sorting, that column
        // therefore spells out the row order that was applied.
        for (std::size_t row = 0; row < keys.size(); ++row)
            mOther->AppendValue(static_cast<double>(row));
        // The sort column has to be in the list too: a column that is not listed stays as it was.
        mDataSet->Sort(mKey->GetID(), {mKey->GetID(), mOther->GetID()}, ascending);
        EXPECT_CELLS(expectedKeys, mKey->GetCells());
        std::vector<int> rows;
        for (const GCell& cell : mOther->GetCells())
            rows.push_back(static_cast<int>(cell.value));
        EXPECT_EQ(expectedRows, rows);
    }

    GColumn* mKey;
    GColumn* mOther;
};

TEST_F(Sorting, RowsFollowTheSortColumn)
{
    struct Case
    {
        const char* what;
        std::vector<GCell> keys;
        bool ascending;
        std::vector<GCell> expected;
        // Old row numbers in their new order. For 3, blank, 1, 2 ascending this is 2, 3, 0, 1: the
        // 1 came from row 2, the 2 from row 3, the 3 from row 0 and the blank from row 1.
        std::vector<int> rows;
    };
    // Descending is not ascending read backwards: blank cells stay last and missing numbers stay
    // behind the numbers in both directions. Only the numbers, the texts, and the two groups
    // against each other change places.
    const Case cases[] = {
        {"numbers with a blank row",
         {Num(3), Blank(), Num(1), Num(2)},
         true,
         {Num(1), Num(2), Num(3), Blank()},
         {2, 3, 0, 1}},
        {"numbers descending",
         {Num(3), Blank(), Num(1), Num(2)},
         false,
         {Num(3), Num(2), Num(1), Blank()},
         {0, 3, 2, 1}},
        {"texts ascending",
         {Text(L"b"), Text(L"a"), Text(L"c")},
         true,
         {Text(L"c"), Text(L"b"), Text(L"a")},
         {2, 0, 1}},
        {"texts descending",
         {Text(L"b"), Text(L"a"), Text(L"c")},
         false,
         {Text(L"a"), Text(L"b"), Text(L"c")},
         {1, 0, 2}},
        {"mixed cells ascending",
         {Text(L"x"), Num(5), Num(2), Blank()},
         true,
         {Text(L"x"), Num(2), Num(5), Blank()},
         {0, 2, 1, 3}},
        {"mixed cells descending",
         {Text(L"x"), Num(5), Num(2), Blank()},
         false,
         {Num(5), Num(2), Text(L"x"), Blank()},
         {1, 2, 0, 3}},
        {"struck-out cells by value",
         {Num(4), StruckOut(1), Num(2)},
         true,
         {StruckOut(1), Num(2), Num(4)},
         {1, 2, 0}},
        {"missing numbers after the numbers",
         {Num(3), Num(kNaN), Num(1), Blank(), Num(2)},
         true,
         {Num(1), Num(2), Num(3), Num(kNaN), Blank()},
         {2, 4, 0, 1, 3}},
        {"missing numbers after the numbers, descending",
         {Num(3), Num(kNaN), Num(1), Blank(), Num(2)},
         false,
         {Num(3), Num(2), Num(1), Num(kNaN), Blank()},
         {0, 4, 2, 1, 3}},
        {"an empty column", {}, true, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SortAndExpect(c.keys, c.ascending, c.expected, c.rows);
    }
}

// Whatever the cells, the result is in order and holds the same cells.
TEST_F(Sorting, MixedColumnsWithMissingNumbersEndInOrder)
{
    // Seeded once, outside the loops, so the generator runs on and each of the 40 sorts gets newly
    // drawn cells.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round)
        for (const bool ascending : {true, false})
        {
            SCOPED_TRACE(round);
            const std::vector<GCell> cells = RandomCells(random, 200);
            mKey->ClearData(false);
            Fill(*mKey, cells);
            mDataSet->Sort(mKey->GetID(), {mKey->GetID()}, ascending);
            const std::vector<GCell> sorted = mKey->GetCells();
            auto less = [ascending](const GCell& a, const GCell& b)
            { return ascending ? a.LessAscending(b) : a.LessDescending(b); };
            // Comparing neighbours is enough only because both orders are strict weak orders,
            // which the CellOrders tests check.
            EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), less)) << Describe(sorted);
            // This must stop the test on failure: the std::is_permutation below reads as many
            // cells from the sorted list as there were at the start.
            ASSERT_EQ(cells.size(), sorted.size());
            // Being in order is not enough, since a column filled with one repeated cell would be
            // too. This checks that each cell is still there, as many times as before.
            EXPECT_TRUE(std::is_permutation(cells.begin(), cells.end(), sorted.begin(), SameCell));
        }
}

// Keys 3, 1, 2 give the row order 1, 2, 0. The longer column keeps 40 and 50 in the rows beyond
// it. The shorter one has no row 2, so position 1 becomes a NaN number and the column grows to
// three rows.
TEST_F(Sorting, ShorterColumnsGrowAndLongerOnesKeepTheirLastRows)
{
    GColumn* longer = NewColumn(L"Longer");
    GColumn* shorter = NewColumn(L"Shorter");
    Fill(*mKey, {Num(3), Num(1), Num(2)});
    Fill(*longer, {Num(30), Num(10), Num(20), Num(40), Num(50)});
    Fill(*shorter, {Text(L"three"), Text(L"one")});
    mDataSet->Sort(mKey->GetID(), {mKey->GetID(), longer->GetID(), shorter->GetID()}, true);
    EXPECT_CELLS((std::vector<GCell>{Num(10), Num(20), Num(30), Num(40), Num(50)}), longer->GetCells());
    EXPECT_CELLS((std::vector<GCell>{Text(L"one"), Num(kNaN), Text(L"three")}), shorter->GetCells());
}

// A listener of any column sees every column already rearranged.
class SortListener : public GStdObject
{
public:
    SortListener(std::vector<GColumn*> columns) : GStdObject(69, nullptr), mColumns(std::move(columns)) {}
    int Message(int message, void* data) override
    {
        // The data is read as a column only for this message, so all others have to leave before
        // the cast.
        if (message != 94)
            return 0;
        mSenders.push_back(static_cast<GColumn*>(data)->GetID());
        // Looks at all the watched columns, not just the sender; a column that was announced
        // before another had been rearranged would show here.
        for (GColumn* column : mColumns)
            mSawSorted = mSawSorted && column->GetValueAt(0) == 1.0;
        return 0;
    }
    std::vector<GColumn*> mColumns;
    std::vector<int> mSenders;
    // Once false it stays false. It is also true when no message came at all, so it means
    // something only together with the check of mSenders.
    bool mSawSorted = true;
};

TEST_F(Sorting, EveryListedColumnAnnouncesItsNewRowsOnceAllAreRearranged)
{
    Fill(*mKey, {Num(2), Num(1)});
    Fill(*mOther, {Num(2), Num(1)});
    GColumn* unlisted = NewColumn(L"Unlisted");
    Fill(*unlisted, {Num(2), Num(1)});
    SortListener listener({mKey, mOther});
    for (GColumn* column : {mKey, mOther, unlisted})
        column->AddBroadcastTarget(listener.GetID());

    // The sort column is listed last on purpose: the announcements are expected in the order of
    // the list, and at the first one, from mOther, the key column must already start with 1.
    mDataSet->Sort(mKey->GetID(), {mOther->GetID(), mKey->GetID()}, true);
    // The exact list also proves that each listed column announces itself just once and the
    // unlisted one not at all.
    EXPECT_EQ((std::vector<int>{mOther->GetID(), mKey->GetID()}), listener.mSenders);
    EXPECT_TRUE(listener.mSawSorted);
    EXPECT_EQ(2.0, unlisted->GetValueAt(0));
}

// The stranger lives in the same data world, so its ID belongs to a real column and only its data
// set differs. It is refused both as the sort column and as a column to rearrange.
TEST_F(Sorting, AColumnOfAnotherDataSetIsAnInternalError)
{
    auto* other = new GDataSet(mWorld);
    mWorld->InsertObject(other, 0, false);
    auto* stranger = new GColumn(other);
    other->InsertObject(stranger, 0, false);
    EXPECT_ASSERTION(mDataSet->Sort(stranger->GetID(), {mKey->GetID()}, true), "GDataSet::Sort");
    EXPECT_ASSERTION(mDataSet->Sort(mKey->GetID(), {stranger->GetID()}, true), "GDataSet::Sort");
}

// --- The Sort Data Set command ---

// Keeps every column's cells as they are when an undo step is recorded.
class SnapshotBrain : public TestAppBrain
{
public:
    // Only the latest step is kept, as each call replaces the snapshot. Without a data world under
    // ID 6 the snapshot stays empty and Undo changes nothing.
    void RecordComboUndo(const std::wstring& title, bool includeDataWorld, bool endEdits) override
    {
        TestAppBrain::RecordComboUndo(title, includeDataWorld, endEdits);
        mSnapshot.clear();
        if (auto* world = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(6)))
            for (GColumn* column : world->GetAllColumnPtrs())
                mSnapshot.emplace_back(column, column->GetCells());
    }
    // Refills the same column objects through the pointers kept in the snapshot, so the columns
    // must still exist at this point.
    void Undo()
    {
        for (auto& [column, cells] : mSnapshot)
        {
            column->ClearData(false);
            Fill(*column, cells);
        }
    }
    std::vector<std::pair<GColumn*, std::vector<GCell>>> mSnapshot;
};

// A data set with two measured columns and one calculated from Temperature. The calculated cells
// are filled in as twice the temperature from the start, so they agree with the equation before
// any sort.
class SortCommand : public ::testing::Test
{
protected:
    SortCommand()
    {
        GFileIO::InitTagTypes();
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
        mDataSet = mWorld->CreateDataSet(L"Run 1");
        mTime = AddColumn(L"Time", {Num(0), Num(1), Num(2)});
        mTemperature = AddColumn(L"Temperature", {Num(25), Num(21), Num(23)});
        mCalculated = AddColumn(L"Double", {Num(50), Num(42), Num(46)});
        // Made without a parent; the fixture owns it through the unique_ptr.
        mSource = std::make_unique<GCalcColumnSource>(nullptr);
        mSource->SetEquation(L"\"Temperature\"*2");
        // The link is set from both sides: the source knows the column it writes to, and the
        // column knows its source.
        mSource->SetOutputColumnID(mCalculated->GetID());
        mCalculated->SetDataSourceID(mSource->GetID());
        mSource->EnsureParsed();
    }

    // The columns end up in the order in which they are added, which the names offered by the
    // dialog rely on.
    GColumn* AddColumn(const std::wstring& name, const std::vector<GCell>& cells)
    {
        auto* column = new GColumn(mDataSet);
        column->SetName(name, false);
        mDataSet->InsertObject(column, 0, false);
        Fill(*column, cells);
        return column;
    }

    // Sends the command with the address of the parameter, which is valid only during this call.
    int Sort(int id) { return mWorld->Message(70, &id); }

    // Meant for columns without missing numbers: the tests compare the vectors with ==, and a NaN
    // would never match.
    static std::vector<double> Values(const GColumn* column)
    {
        std::vector<double> values;
        for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
            values.push_back(column->GetValueAt(row));
        return values;
    }

    // The sort dialog, answering as the test tells.
    std::vector<SSortDataSetOptions> mShown;
    std::wstring mChosenName;
    bool mAscending = true;
    bool mOK = true;
    // Stands in for the real dialog as long as the fixture lives. The answers are read when the
    // dialog opens, so a test can set them at any time before it sends the command.
    ScopedDialogDouble<bool, SSortDataSetOptions*> mDialog{&GDialogs::DoSortDataSetDlg,
                                                           [this](SSortDataSetOptions* options)
                                                           {
                                                               // Copied before the answers are written, so mShown
                                                               // holds what the command offered and not what the
                                                               // test chose.
                                                               mShown.push_back(*options);
                                                               options->sortColumnName = mChosenName;
                                                               options->ascending = mAscending;
                                                               return mOK;
                                                           }};
    SnapshotBrain mBrain;
    GDataWorld* mWorld;
    GDataSet* mDataSet;
    GColumn* mTime;
    GColumn* mTemperature;
    GColumn* mCalculated;
    std::unique_ptr<GCalcColumnSource> mSource;
};

TEST_F(SortCommand, OffersTheColumnsThatAreNotComputedAndSortsThemWithOneUndoStep)
{
    mChosenName = L"Temperature";
    mAscending = false;
    const std::vector<std::vector<GCell>> before = {mTime->GetCells(), mTemperature->GetCells(),
                                                    mCalculated->GetCells()};
    // Drops the messages from building the fixture, so that the one looked for below must come
    // from the command.
    mBrain.mMessages.clear();

    EXPECT_EQ(0, Sort(mDataSet->GetID()));
    // Has to stop the test when no dialog came up, as front() of an empty vector is undefined.
    ASSERT_EQ(1u, mShown.size());
    const SSortDataSetOptions& offered = mShown.front();
    EXPECT_TRUE(offered.ascending);
    EXPECT_EQ((std::vector<std::wstring>{L"Time", L"Temperature"}), offered.columnNames);
    EXPECT_EQ(L"Run 1", offered.dataSetName);

    // By falling temperature the old rows come as 0 (25), 2 (23) and 1 (21), and the times, equal
    // to their old row numbers, show just that.
    EXPECT_EQ((std::vector<double>{0, 2, 1}), Values(mTime));
    EXPECT_EQ((std::vector<double>{25, 23, 21}), Values(mTemperature));
    // A calculated column is not rearranged: it recomputes from its sorted input.
    EXPECT_EQ((std::vector<double>{50, 46, 42}), Values(mCalculated));
    // Comparing the whole list makes sure that there is exactly one undo step.
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_SORTDATASET")}, mBrain.mUndoTitles);
    EXPECT_NE(mBrain.mMessages.end(), std::find(mBrain.mMessages.begin(), mBrain.mMessages.end(), 34));

    // The step was taken before the change: undoing gives the former order.
    mBrain.Undo();
    // A snapshot taken after the sort would give back 25, 23, 21 here instead of 25, 21, 23.
    EXPECT_CELLS(before[0], mTime->GetCells());
    EXPECT_CELLS(before[1], mTemperature->GetCells());
    EXPECT_CELLS(before[2], mCalculated->GetCells());
}

// The dialog double still fills in the chosen name when it returns false, so the command has to go
// by the result and not by the options.
TEST_F(SortCommand, CancelChangesNothing)
{
    mChosenName = L"Temperature";
    mOK = false;
    Sort(mDataSet->GetID());
    EXPECT_EQ(1u, mShown.size());
    EXPECT_EQ((std::vector<double>{25, 21, 23}), Values(mTemperature));
    EXPECT_TRUE(mBrain.mUndoTitles.empty());
}

// Covers null data, the ID of an object of another type and an ID that this test gives to nothing.
// None of them may get as far as the dialog or an undo step.
TEST_F(SortCommand, NothingHappensWithoutADataSet)
{
    EXPECT_EQ(0, mWorld->Message(70, nullptr));
    Sort(mTime->GetID()); // a column is no data set
    Sort(987654);
    EXPECT_TRUE(mShown.empty());
    EXPECT_TRUE(mBrain.mUndoTitles.empty());
}

TEST_F(SortCommand, ADataSetOfComputedColumnsOnlyIsRefused)
{
    GDataSet* computed = mWorld->CreateDataSet(L"Computed");
    auto* column = new GColumn(computed);
    computed->InsertObject(column, 0, false);
    // The source still names another column as its output; having a data source ID is enough for
    // this column to count as computed.
    column->SetDataSourceID(mSource->GetID());
    // Must exist before the command runs, to catch the message box that it shows.
    ScopedMessageBoxLog boxes;
    Sort(computed->GetID());
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_ALL_CALC_COLUMNS")}, boxes.Texts());
    EXPECT_TRUE(mShown.empty());
    EXPECT_TRUE(mBrain.mUndoTitles.empty());
}

// The dialog double confirms with a name that was not among those offered, so the command's search
// for the column finds nothing.
TEST_F(SortCommand, AChosenNameThatNoColumnHasIsAnInternalError)
{
    mChosenName = L"Pressure";
    EXPECT_ASSERTION(Sort(mDataSet->GetID()), "GDataWorld::SortDataSet");
}
} // namespace
