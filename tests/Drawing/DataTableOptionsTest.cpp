// The data table's options record (taken, applied, validated, copied to a
// new table) and maximising: the bounds a maximised table takes in each
// case, and the bounds restoring brings back.
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUITable.h"
#include "ModalDialogs.h"
#include "TableFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Counts the options-changed broadcasts (560) it hears.
class OptionsListener : public GStdObject
{
public:
    OptionsListener() : GStdObject(200, nullptr) {}
    // Counts first and then hands the message to the base class, so the listener still behaves as
    // an ordinary object.
    int Message(int message, void* data) override
    {
        if (message == 560)
            ++mChanged;
        return GStdObject::Message(message, data);
    }
    int mChanged = 0;
};

class TableOptions : public TableFixture
{
protected:
    // Every apply flag off.
    static SGUITableDlgOptions Nothing()
    {
        SGUITableDlgOptions options;
        // Clears the flags and leaves the values at their defaults. A test then switches on the
        // one flag it is about, and what the table does can be put down to that field.
        options.applyColumns = options.applyFontName = options.applyFontSize = options.applyBold =
            options.applyItalic = options.applyBlackAndWhite = options.applyAddNewData = false;
        return options;
    }
    // Allows for rounding in bounds that are worked out by adding sizes. Bounds that must come
    // back untouched are compared with EXPECT_EQ instead.
    void ExpectBounds(const GRealRect& expected, const GRealRect& actual)
    {
        EXPECT_NEAR(expected.left, actual.left, 1e-9);
        EXPECT_NEAR(expected.top, actual.top, 1e-9);
        EXPECT_NEAR(expected.right, actual.right, 1e-9);
        EXPECT_NEAR(expected.bottom, actual.bottom, 1e-9);
    }
    // The natural width and height the maximising adds to.
    std::pair<double, double> Natural()
    {
        // The layout has to be current before the natural size is asked for.
        Layout();
        double width = 0.0;
        double height = 0.0;
        mTable->GetNaturalSize(width, height);
        // The 0.05 in added here equals the page margin m of the maximising test, whose expected
        // bottoms rely on it.
        return {width, height + 0.05};
    }
};
} // namespace

TEST_F(TableOptions, TheRecordComesBackAsAppliedAndAnAllOffRecordChangesNothingButIsAnnounced)
{
    AddRun(L"Run 1", {L"A", L"B", L"C"}, 3);
    OptionsListener listener;
    // The table is given the listener's ID, not a pointer to it.
    mTable->AddBroadcastTarget(listener.GetID());

    const SGUITableDlgOptions defaults = GUITable::GetDefaultSGUITableDlgOptions();
    EXPECT_TRUE(defaults.columns.empty());
    EXPECT_EQ(12, defaults.fontSize);
    EXPECT_FALSE(defaults.bold || defaults.italic || defaults.blackAndWhite);
    EXPECT_TRUE(defaults.addNewData);

    SGUITableDlgOptions options = mTable->GetSGUITableDlgOptions();
    // Leaves out B and puts C before A, so both the choice of columns and their order must survive
    // the round trip.
    options.columns = {ID(2), ID(0)};
    options.fontSize = 10;
    options.bold = true;
    options.italic = true;
    options.blackAndWhite = true;
    options.addNewData = false;
    mTable->SetSGUITableDlgOptions(options);
    // Seven settings applied together make one broadcast, not one per setting.
    EXPECT_EQ(1, listener.mChanged);
    const SGUITableDlgOptions back = mTable->GetSGUITableDlgOptions();
    EXPECT_EQ(options.columns, back.columns);
    EXPECT_EQ(options.fontName, back.fontName);
    EXPECT_EQ(10, back.fontSize);
    EXPECT_TRUE(back.bold && back.italic && back.blackAndWhite);
    EXPECT_FALSE(back.addNewData);

    const GRealRect bounds = mTable->GetXBounds();
    SGUITableDlgOptions nothing = Nothing();
    nothing.columns.clear();
    // These values differ from what the table holds, so any of them taken in spite of its cleared
    // flag would show below.
    nothing.fontSize = 40;
    nothing.bold = false;
    mTable->SetSGUITableDlgOptions(nothing);
    // Listeners hear of the record even though none of its fields was applied.
    EXPECT_EQ(2, listener.mChanged);
    const SGUITableDlgOptions same = mTable->GetSGUITableDlgOptions();
    EXPECT_EQ(options.columns, same.columns);
    EXPECT_EQ(10, same.fontSize);
    EXPECT_TRUE(same.bold);
    EXPECT_EQ(bounds, mTable->GetXBounds());
}

TEST_F(TableOptions, ALargerFontGrowsATableTooSmallForItAndASmallerNeverShrinksIt)
{
    mTable->SetXBounds(GRealRect(1, 1, 2, 2));
    // The cases build on each other, since the bounds are not reset between them. At 24 points a
    // row is 24 / 72 * 1.2 = 0.4 in, so the font needs 1.12 by 1.6 in and the least size of 1.5 by
    // 2 in wins. At 72 points it needs 3.36 by 4.8 in, which the 8-point case then keeps.
    const struct
    {
        int size;
        bool largeText;
        double width, height;
    } cases[] = {
        {24, false, 1.5, 2.0},              // the least size
        {72, false, 2 * 1.2 * 1.4, 4 * 1.2}, // rows 1.2 in high
        {8, false, 2 * 1.2 * 1.4, 4 * 1.2},  // never shrinks
        {80, true, 2 * 80 / 72.0 * 1.2 * 1.25 * 1.4, 4 * 80 / 72.0 * 1.2 * 1.25},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        // Large text makes rows 1.25 times as high: at 80 points 1.67 in, so the table grows to
        // about 4.67 by 6.67 in.
        Brain().GetPreferences()->mLargeText = c.largeText;
        SGUITableDlgOptions options = Nothing();
        options.applyFontSize = true;
        options.fontSize = c.size;
        mTable->SetSGUITableDlgOptions(options);
        EXPECT_EQ(c.size, mTable->GetFontSpec().size);
        // Growth goes to the right and downwards; the upper left corner stays at (1, 1).
        ExpectBounds(GRealRect(1, 1, 1 + c.width, 1 + c.height), mTable->GetXBounds());
    }
}

TEST_F(TableOptions, AFontSizeOfZeroIsRefusedAndNeverTaken)
{
    SGUITableDlgOptions options = mTable->GetSGUITableDlgOptions();
    // A column in the list keeps the empty-list question out of the way, so the result of 1 can
    // come from the size alone.
    options.columns = {1};
    for (const int size : {0, -3})
    {
        options.fontSize = size;
        EXPECT_EQ(1, GUITable::ValidateSGUITableDlgOptions(options)) << size;
        // Applied in spite of the failed validation, because the table itself must also refuse the
        // size and stay at 12.
        mTable->SetSGUITableDlgOptions(options);
        EXPECT_EQ(12, mTable->GetFontSpec().size) << size;
    }

    // A new table takes the newest table's record, whose font may be damaged.
    GFontSpec damaged = mTable->GetFontSpec();
    damaged.size = 0;
    // Gives the source table a size of 0 directly, without going through the options record. The
    // copy must drop it and leave the new table its 12 points.
    mTable->SetFontSpec(damaged);
    GUITable* newest = MakeTable();
    newest->CopyFromMostRecentlyCreated(mTable);
    EXPECT_EQ(12, newest->GetFontSpec().size);
}

TEST_F(TableOptions, AnEmptyColumnListIsConfirmedByTheUser)
{
    // The default record lists no columns, which is what brings up the question.
    SGUITableDlgOptions options = GUITable::GetDefaultSGUITableDlgOptions();
    const struct
    {
        bool answer;
        int result;
    } cases[] = {{false, 1}, {true, 0}};
    // Declining gives 1, which refuses the record; agreeing gives 0 and lets the empty list
    // through.
    for (const auto& c : cases)
    {
        ScopedMessageBoxLog boxes({c.answer});
        EXPECT_EQ(c.result, GUITable::ValidateSGUITableDlgOptions(options));
        EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_NO_COLUMNS_TO_DISPLAY")},
                  boxes.Texts());
    }
    ScopedMessageBoxLog boxes;
    // With the apply flag off the empty list would not be used, so the user is not asked.
    options.applyColumns = false;
    EXPECT_EQ(0, GUITable::ValidateSGUITableDlgOptions(options));
    options.applyColumns = true;
    // One ID is enough to pass without a question, although this test creates no column at all.
    options.columns = {7};
    EXPECT_EQ(0, GUITable::ValidateSGUITableDlgOptions(options));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(TableOptions, ANewTableTakesTheNewestTablesRecordAndWidth)
{
    AddRun(L"Run 1", {L"A", L"B"}, 3);
    SGUITableDlgOptions options = mTable->GetSGUITableDlgOptions();
    options.fontSize = 14;
    options.italic = true;
    options.blackAndWhite = true;
    mTable->SetSGUITableDlgOptions(options);
    // Despite its name, newest is the table that receives the record; mTable plays the most
    // recently created one.
    GUITable* newest = MakeTable();
    newest->SetXBounds(GRealRect(0.3, 0.3, 3.3, 7.3));
    newest->CopyFromMostRecentlyCreated(mTable);
    EXPECT_EQ(mTable->GetColumnIDs(), newest->GetColumnIDs());
    EXPECT_EQ(14, newest->GetFontSpec().size);
    EXPECT_TRUE(newest->GetFontSpec().styles.italic);
    EXPECT_TRUE(newest->GetDisplayBlackAndWhite());
    // Just the right edge moves: the width of 4 in is taken over, so 0.3 + 4 = 4.3, while the
    // height of 7 in stays the table's own.
    ExpectBounds(GRealRect(0.3, 0.3, 4.3, 7.3), newest->GetXBounds());
}

// --- Maximising ---

TEST_F(TableOptions, ATableLargerThanNaturalStaysAsItIsButShowsItsFirstRowAndComesForward)
{
    AddRun(L"Run 1", {L"A"}, 3);
    mTable->SetXBounds(GRealRect(1, 0.5, 6, 7));
    // Scrolled down beforehand, so the return to row 0 is seen even though the bounds do not
    // change.
    mTable->SetStartIndex(2);
    mTable->DoMaximizeTable();
    EXPECT_EQ(GRealRect(1, 0.5, 6, 7), mTable->GetXBounds());
    EXPECT_FALSE(mTable->IsMaximized());
    EXPECT_EQ(0, mTable->GetStartIndex());
    EXPECT_TRUE(mTable->IsSelected());
    EXPECT_TRUE(mTable->IsFocused());
    EXPECT_TRUE(GMessenger::IsMessagePending(433));
    // The table was not maximised, so no earlier bounds are kept and restoring must leave it
    // alone.
    mTable->RestoreFromMaximize(false);
    EXPECT_EQ(GRealRect(1, 0.5, 6, 7), mTable->GetXBounds()) << "nothing to restore";
}

TEST_F(TableOptions, AMaximisedTableTakesItsNaturalSizeWithinThePageMargins)
{
    const double m = 0.05;
    const double pageBottom = 7.5 - m;
    // Rows of 0.2 in: 3 rows and the headers need 1.45 in, 60 rows more than the page.
    const struct
    {
        const char* what;
        int rows;
        bool collecting;
        GRealRect start;
        bool fits; // W + 0.1 from its own left edge, else W from the margin
        double top;
        // 'k' keeps its bottom, 'h' reaches the rows' end less the margin,
        // 'H' the rows' height, 'p' the page's bottom margin.
        char bottom;
    } cases[] = {
        {"few rows in a tall table", 3, false, {1, 0.5, 2.5, 2.5}, true, 0.5, 'k'},
        {"few rows in a low table", 3, false, {1, 0.5, 2.5, 1.0}, true, 0.5, 'h'},
        {"more rows than the page holds", 60, false, {1, 0.5, 2.5, 2.5}, true, m, 'p'},
        {"collecting", 3, true, {1, 0.5, 2.5, 2.5}, true, m, 'p'},
        {"too wide from its left edge", 3, false, {8, 0.5, 9.5, 2.5}, false, m, 'k'},
        {"too wide and low", 3, false, {8, 0.5, 9.5, 1.0}, false, m, 'H'},
        {"too wide and collecting", 3, true, {8, 0.5, 9.5, 2.5}, false, m, 'p'},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Takes the previous case's columns out of the table, or the natural width would grow from
        // case to case.
        mTable->SetColumnIDs({}, false);
        AddRun(L"Run", {L"A", L"B", L"C"}, c.rows);
        mController->mCollecting = c.collecting;
        mTable->SetXBounds(c.start);
        // Measured before maximising, with the case's bounds and rows already in place, since the
        // expected edges are worked out from it.
        const auto [W, H] = Natural();
        mTable->DoMaximizeTable();
        EXPECT_TRUE(mTable->IsMaximized());
        const GRealRect R = mTable->GetXBounds();
        const double left = c.fits ? c.start.left : m;
        EXPECT_NEAR(left, R.left, 1e-9);
        // A table that fits keeps its left edge and gets 0.1 in more than W. One starting at 8 in
        // would run off the page, so it moves to the margin and takes W exactly.
        EXPECT_NEAR(left + W + (c.fits ? 0.1 : 0.0), R.right, 1e-9);
        EXPECT_NEAR(c.top, R.top, 1e-9);
        // H already includes 0.05 in. Under a kept top, 'h' takes that off again; with the top at
        // the margin, 'H' lets it stand for the margin. Both give the table its natural height,
        // and 'H' also stops at the page's bottom margin.
        const double bottom = c.bottom == 'k'   ? c.start.bottom
                              : c.bottom == 'h' ? c.top + H - m
                              : c.bottom == 'H' ? std::min(H, pageBottom)
                                                : pageBottom;
        EXPECT_NEAR(bottom, R.bottom, 1e-9);
        mTable->RestoreFromMaximize(false);
        // Compared exactly, so the old bounds must be kept as they were rather than worked out
        // again.
        EXPECT_EQ(c.start, mTable->GetXBounds());
        EXPECT_FALSE(mTable->IsMaximized());
    }
}

TEST_F(TableOptions, RestoringForLaterAndMaximisingAgainComeBackToExactlyTheSameBounds)
{
    AddRun(L"Run 1", {L"A", L"B"}, 5);
    const GRealRect original(1, 0.5, 2.5, 2.5);
    mTable->SetXBounds(original);
    Layout();
    EXPECT_EQ(0, mTable->Message(87, nullptr));
    ASSERT_TRUE(mTable->IsMaximized());
    const GRealRect maximised = mTable->GetXBounds();

    // Message 88 reads this flag through its data pointer. True restores the bounds but remembers
    // that the table was maximised, so that message 90 can bring it back.
    bool later = true;
    mTable->Message(88, &later);
    EXPECT_EQ(original, mTable->GetXBounds());
    EXPECT_TRUE(mTable->IsRemaximizePending());

    // Scrolled while restored, to show that maximising again returns to the first row as well.
    mTable->SetStartIndex(3);
    mTable->Message(90, nullptr);
    EXPECT_EQ(maximised, mTable->GetXBounds());
    EXPECT_TRUE(mTable->IsMaximized());
    EXPECT_EQ(0, mTable->GetStartIndex());
    // A second 90 finds nothing pending and must leave the maximised bounds alone, without saving
    // them as the ones to restore.
    mTable->Message(90, nullptr);
    EXPECT_EQ(maximised, mTable->GetXBounds());

    // Re-maximised, the table still knows where it came from.
    mTable->Message(89, nullptr);
    // Unlike 88 with a true flag, 89 restores and leaves nothing pending.
    EXPECT_EQ(original, mTable->GetXBounds());
    EXPECT_FALSE(mTable->IsMaximized());
    EXPECT_FALSE(mTable->IsRemaximizePending());
    later = false;
    mTable->Message(88, &later);
    EXPECT_EQ(original, mTable->GetXBounds()) << "restoring twice changes nothing";
    // Nothing is pending after the plain restore, so this 90 must not maximise the table.
    mTable->Message(90, nullptr);
    EXPECT_EQ(original, mTable->GetXBounds()) << "nothing kept for later";
}
