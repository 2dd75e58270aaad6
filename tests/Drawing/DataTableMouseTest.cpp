// The data table's mouse: clicks that open the cell editor, shift-presses
// against the anchor, row and header selection, column resizing, dragging
// headers within the table, columns dropped from another table and the bar
// that shows where they go. The table stands away from the page's corner so
// that its own points and the page's differ.
#include "CPainterDC.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GDragInfo.h"
#include "GTextUtils.h"
#include "GUITable.h"
#include "GXEdit.h"
#include "PlatformCursors.h"
#include "TableFixture.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Drives a data table with synthetic presses, moves and releases, then reads back the state they
// leave: selection, anchor, editor, column widths and order, drag record, drop target and cursor.
// Tests fill the table through AddRun and call Layout or OpenWindow before asking for a cell or
// header position. Gestures on the table itself go through the mouse helpers, while drags from
// elsewhere are built by hand as a GDragInfo and passed straight to the drag methods. Tests that
// reorder columns first copy the column IDs into mIDs, so expectations can still name columns by
// their starting place.
class TableMouse : public TableFixture
{
protected:
    // The override cursor belongs to the whole application, so a test that stops in mid-drag at a
    // failed ASSERT would otherwise pass its cursor on to the next test.
    ~TableMouse() override { GApplicationBrain::OSSetCursorType(0); }

    // The page's window, in which the cell editor opens.
    void OpenWindow()
    {
        mTable->OS_XInitializeOSUIObject(mPage);
        Layout();
    }
    // The first row and the columns of each selection record.
    std::vector<std::pair<int, std::pair<int, int>>> Selected() const
    {
        // Takes the first range of a record and leaves out further ones. front() needs at least
        // one range, so a record with empty starts or ends must not reach this.
        std::vector<std::pair<int, std::pair<int, int>>> records;
        for (const SColumnSelection& record : mTable->GetSelection().records)
            records.push_back({record.columnID, {record.starts.front(), record.ends.front()}});
        return records;
    }
    // Positions refer to mIDs as it was saved, not to the table's present order. A position
    // outside mIDs throws from at().
    std::vector<int> IDs(std::initializer_list<int> indices) const
    {
        std::vector<int> ids;
        for (int index : indices)
            ids.push_back(mIDs.at(static_cast<std::size_t>(index)));
        return ids;
    }
    // Empty until a test copies the column IDs into it, which must happen before a drop changes
    // the order.
    std::vector<int> mIDs;
};

// Compares the cursors by their pictures. It gives false when the resource does not load or no
// override cursor is set, so a missing cursor fails the expectation instead of crashing.
bool ShowsCursor(int resource)
{
    const QCursor* expected = PlatformCursors::Load(resource);
    return expected && QGuiApplication::overrideCursor() &&
           expected->pixmap().toImage() == QGuiApplication::overrideCursor()->pixmap().toImage();
}
} // namespace

// A click may drift as long as no single step is large. The second case ends 0.1 in from the press
// but gets there in steps of 0.04, 0.04 and 0.02, and the editor opens. One step of 0.06 rules it
// out, even though the release is back on the pressed point.
TEST_F(TableMouse, APressAndReleaseOnOneCellWithoutAStepOpensTheEditorOnItsWholeText)
{
    AddRun(L"Run 1", {L"A", L"B"}, 6);
    OpenWindow();
    const GRealPoint cell = Cell(1, 2);
    const struct
    {
        const char* what;
        std::vector<GRealPoint> moves;
        GRealPoint release;
        bool opens;
    } cases[] = {
        {"still", {}, cell, true},
        {"small steps inside the cell", {{cell.x + 0.04, cell.y}, {cell.x + 0.08, cell.y}}, {cell.x + 0.1, cell.y}, true},
        {"one step of 0.06 in and back", {{cell.x + 0.06, cell.y}}, cell, false},
        {"released on the cell below", {}, Cell(1, 3), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The table is shared by the cases, so an editor or selection left by the one before would
        // blur the next result.
        mTable->DeactivateLocalEditIfActive(false);
        mTable->ClearSelection();
        Press(cell);
        for (const GRealPoint& point : c.moves)
            MoveTo(point);
        Release(c.release);
        EXPECT_EQ(c.opens, mTable->IsLocalEditActive());
        // The second test keeps a failed expectation from going on to read an editor that is not
        // open.
        if (!c.opens || !mTable->IsLocalEditActive())
            continue;
        EXPECT_EQ(ID(1), mTable->GetEditColumnID());
        EXPECT_EQ(2, mTable->GetEditRow());
        // Starting at -1 makes a call that writes nothing visible, since 0 is an expected value.
        std::int32_t start = -1;
        std::int32_t end = -1;
        mTable->GetCellEdit().OSGetSelection(&start, &end);
        EXPECT_EQ(L"12", mTable->GetCellEdit().OSGetText());
        EXPECT_EQ(0, start);
        // The text "12" has two characters, so a selection from 0 to 2 covers it whole.
        EXPECT_EQ(2, end);
    }
    mTable->DeactivateLocalEditIfActive(false);
}

TEST_F(TableMouse, AShiftPressExtendsFromASelectedAnchorElseItBecomesTheAnchor)
{
    AddRun(L"Run 1", {L"A", L"B", L"C"}, 6);
    Layout();
    Click(Cell(0, 1));
    EXPECT_EQ((std::pair<int, int>(ID(0), 1)), mTable->GetAnchorCell());
    // The anchor at column 0, row 1 and the press at column 2, row 3 span a block: three columns,
    // each with rows 1 to 3.
    Click(Cell(2, 3), true);
    using Records = std::vector<std::pair<int, std::pair<int, int>>>;
    EXPECT_EQ((Records{{ID(0), {1, 3}}, {ID(1), {1, 3}}, {ID(2), {1, 3}}}), Selected());
    EXPECT_EQ((std::pair<int, int>(ID(0), 1)), mTable->GetAnchorCell()) << "a shift-press keeps the anchor";

    // Clearing the selection leaves no selected anchor to extend from, so the shift-press that
    // follows selects its own cell alone.
    mTable->ClearSelection();
    Click(Cell(1, 4), true);
    EXPECT_EQ((std::pair<int, int>(ID(1), 4)), mTable->GetAnchorCell()) << "the anchor was not selected";
    EXPECT_EQ((Records{{ID(1), {4, 4}}}), Selected());

    // Dragging from the anchor and back over the rows.
    Press(Cell(0, 1));
    MoveTo(Cell(1, 2));
    // The range runs from the anchor to the latest point: after row 2 and then row 4 it is rows 1
    // to 4 in both columns, one range per column.
    MoveTo(Cell(1, 4));
    Release(Cell(1, 4));
    EXPECT_EQ((Records{{ID(0), {1, 4}}, {ID(1), {1, 4}}}), Selected());
}

TEST_F(TableMouse, RowNumbersSelectWholeRowsAndTheCornerSelectsNothing)
{
    AddRun(L"Run 1", {L"A", L"B"}, 8);
    Layout();
    const GRealRect numbers = Area(kTableRowNumbersArea);
    // Adding half a row aims at the middle of the row, so row(2) lies 2.5 row heights below the
    // top and rounding cannot slip it into a neighbour.
    const auto row = [&](int r)
    { return GRealPoint(numbers.left + 0.1, numbers.top + (r + 0.5) * mTable->GetRowHeight()); };
    using Records = std::vector<std::pair<int, std::pair<int, int>>>;
    Click(row(2));
    EXPECT_EQ((Records{{ID(0), {2, 2}}, {ID(1), {2, 2}}}), Selected());
    Press(row(5));
    MoveTo(row(3));
    Release(row(3));
    // Dragging upwards keeps the pressed row as the start, giving 5 to 3. Ranges are not put in
    // ascending order, so code that walks them must allow for an end before its start.
    EXPECT_EQ((Records{{ID(0), {5, 3}}, {ID(1), {5, 3}}}), Selected());
    // Rows are still selected here, so the empty result shows that the corner clears them.
    Click(Area(kTableUpperLeftDeselectArea).Center());
    EXPECT_FALSE(mTable->HasSelection());
}

TEST_F(TableMouse, HeaderClicksSelectColumnsAndSelectedHeadersAreDraggedTogether)
{
    AddRun(L"Run 1", {L"A", L"B", L"C", L"D"}, 4);
    Layout();
    // Saved before any drop, so that mIDs[0] to mIDs[3] go on meaning A to D.
    mIDs = mTable->GetColumnIDs();
    Click(Header(0));
    Click(Header(1), true);
    EXPECT_EQ(IDs({0, 1}), mTable->GetHeaderSelection());
    EXPECT_TRUE(mTable->IsWholeColumnSelected(mIDs[0]));
    EXPECT_TRUE(mTable->IsWholeColumnSelected(mIDs[1]));
    EXPECT_FALSE(mTable->HasSelectionInColumn(mIDs[2]));

    // Pressing a header that is already selected must keep the selection; otherwise the drag would
    // carry B without A.
    Press(Header(1));
    EXPECT_EQ(mIDs[1], mTable->GetPressedColumnID());
    MoveTo(Header(2));
    ASSERT_NE(nullptr, mTable->GetDragInfo());
    EXPECT_EQ(IDs({0, 1}), *mTable->GetDragInfo()->GetIDListPayload());
    // Both kinds are offered whatever the target. The names area takes 5 from its own table and 1
    // from another one.
    EXPECT_EQ((std::vector<std::int32_t>{1, 5}), mTable->GetDragInfo()->offeredKinds);
    EXPECT_TRUE(ShowsCursor(1645)) << "the cursor of several columns";
    MoveTo(Header(2, 0.25));
    EXPECT_EQ(5, mTable->GetElementArea(kTableColumnNamesArea).acceptDropKind) << "a drag within the table";
    MoveTo(Header(2, 0.3));
    // ID 0 stands for no column. The gap between B and C touches the dragged B, so a drop there
    // would leave the order as it is.
    EXPECT_EQ(0, mTable->GetDropAfterColumnID()) << "just after B is beside the dragged columns";
    EXPECT_TRUE(mTable->GetDropHighlightArea().empty());
    MoveTo(Header(3, 0.75));
    EXPECT_EQ(mIDs[3], mTable->GetDropAfterColumnID());
    // D is the last column, so the gap after it has a left neighbour and no right one.
    EXPECT_EQ(0, mTable->GetDropBeforeColumnID());
    EXPECT_EQ(kTableColumnNamesArea, mTable->GetDropHighlightArea());
    // Emptied here so that the single entry counted after the release can come from nothing but
    // the drop.
    Brain().ClearUndoAndRedo();
    Release(Header(3, 0.75));
    // A and B land after D in their own order, turning A B C D into C D A B.
    EXPECT_EQ(IDs({2, 3, 0, 1}), mTable->GetColumnIDs());
    EXPECT_EQ(1u, Brain().GetUndoStack().size());
    EXPECT_EQ(nullptr, mTable->GetDragInfo());
    EXPECT_EQ(0, mTable->GetPressedColumnID());
    EXPECT_EQ(0, mTable->GetMouseMode());
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());

    // A header outside the selection goes alone, and the selection goes.
    Press(Header(0));
    MoveTo(Header(1));
    ASSERT_NE(nullptr, mTable->GetDragInfo());
    // Header(0) is C by now, which is mIDs[2].
    EXPECT_EQ(IDs({2}), *mTable->GetDragInfo()->GetIDListPayload());
    EXPECT_TRUE(ShowsCursor(1646)) << "the cursor of one column";
    EXPECT_TRUE(mTable->GetHeaderSelection().empty());
    Release(Header(1));
}

TEST_F(TableMouse, AColumnIsNeverDroppedBesideItself)
{
    AddRun(L"Run 1", {L"A", L"B", L"C"}, 4);
    Layout();
    mIDs = mTable->GetColumnIDs();
    // Built by hand with this table as its source, so the rule is tested without a mouse gesture
    // to start the drag.
    GDragInfo drag;
    drag.source = mTable;
    drag.offeredKinds = {1, 5};
    drag.SetIDListPayload({mIDs[1]});
    // With B dragged, the gaps on both sides of B are refused, each reached from either
    // neighbouring header. That leaves the gap before A and the one after C. Refused cases follow
    // an allowed one, so a target left over from it would show.
    const struct
    {
        int column;
        double fraction;
        bool allowed;
        int after, before;
    } cases[] = {
        {0, 0.25, true, 0, 0},  {0, 0.75, false, 0, 0}, {1, 0.25, false, 0, 0},
        {1, 0.75, false, 0, 0}, {2, 0.25, false, 0, 0}, {2, 0.75, true, 2, -1},
        {4, 0.5, true, 2, -1}, // past the last column
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.column << " at " << c.fraction);
        const GXMouseEvent event = Event(Header(c.column, c.fraction), true, false);
        // The call gives the answer and also sets the drop target and highlight that the getters
        // below read, so it has to come first.
        EXPECT_EQ(c.allowed, mTable->XDragOperationAllowedInArea(&drag, kTableColumnNamesArea, event));
        // In the gap before A there is no column on the left, so the expected ID is 0 although the
        // drop is allowed.
        const int after = c.allowed && c.after >= 0 && c.column != 0 ? mIDs[std::size_t(c.after)] : 0;
        EXPECT_EQ(after, mTable->GetDropAfterColumnID());
        EXPECT_EQ(c.allowed && c.column == 0 ? mIDs[0] : 0, mTable->GetDropBeforeColumnID());
        EXPECT_EQ(c.allowed, !mTable->GetDropHighlightArea().empty());
    }
}

TEST_F(TableMouse, AResizeKeepsATenthOfAnInchAndItsReleaseClearsTheSelection)
{
    AddRun(L"Run 1", {L"A", L"B"}, 4);
    Layout();
    const GRealRect names = Area(kTableColumnNamesArea);
    // Columns start out 0.8 in wide, which puts the right edge of the first column here.
    const GRealPoint border(names.left + 0.8, names.top + 0.1);
    GXMouseEvent over = Event(border, false, false);
    EXPECT_EQ(7, mTable->XGetCursorForEvent(over));
    over = Event(Header(0), false, false);
    EXPECT_EQ(0, mTable->XGetCursorForEvent(over));

    // Something must be selected beforehand, or the check after the release would pass without the
    // release doing anything.
    mTable->SelectCell(ID(1), 1);
    Brain().ClearUndoAndRedo();
    Press(border);
    MoveTo(GRealPoint(border.x + 0.3, border.y));
    EXPECT_DOUBLE_EQ(1.1, mTable->GetColumnWidth(ID(0)));
    // The width follows from the press point, not from the last move: 0.8 - 2.0 gives -1.2, which
    // is held at 0.1. The neighbour keeps its 0.8.
    MoveTo(GRealPoint(border.x - 2.0, border.y));
    EXPECT_DOUBLE_EQ(0.1, mTable->GetColumnWidth(ID(0)));
    EXPECT_DOUBLE_EQ(0.8, mTable->GetColumnWidth(ID(1)));
    EXPECT_EQ(1u, Brain().GetUndoStack().size()) << "one undo step for the whole resize";
    Release(GRealPoint(border.x - 2.0, border.y));
    EXPECT_FALSE(mTable->HasSelection());

    mTable->SelectCell(ID(1), 1);
    const GRealRect sets = Area(kTableDataSetNamesArea);
    Click(GRealPoint(sets.left + 0.4, sets.top + 0.05));
    EXPECT_FALSE(mTable->HasSelection()) << "a release on a data-set name";
}

TEST_F(TableMouse, ColumnsFromAnotherTableDropAtTheBarButADataSetIsRefused)
{
    AddRun(L"Run 1", {L"A", L"B", L"C"}, 4);
    Layout();
    mIDs = mTable->GetColumnIDs();
    GUITable* other = MakeTable();
    other->SetXBounds(GRealRect(5.5, 0.5, 9.5, 4.5));
    GDataSet* run2 = AddRun(L"Run 2", {L"X", L"Y"}, 3, other);
    const int x = other->GetColumnIDs().front();

    GDragInfo columns;
    columns.source = other;
    columns.offeredKinds = {1, 5};
    // Offers one of the two columns, so a drop that took the whole data set would show in the
    // final order.
    columns.SetIDListPayload({x});
    const GXMouseEvent between = Event(Header(1, 0.25), true, false);
    mTable->DragEnter(between, &columns);
    EXPECT_EQ(1, mTable->GetElementArea(kTableColumnNamesArea).acceptDropKind);
    // DragOver returns the kind it would take; 0 means the drop is refused.
    EXPECT_EQ(1, mTable->DragOver(between, &columns));
    // The left quarter of B's header counts as the gap before B, so the target lies between A and
    // B.
    EXPECT_EQ(mIDs[0], mTable->GetDropAfterColumnID());
    EXPECT_EQ(mIDs[1], mTable->GetDropBeforeColumnID());

    // The bar straddles the right edge of A, from the names to the cells' bottom.
    const GRealRect names = Area(kTableColumnNamesArea);
    const GRealRect cells = Area(kTableCellsArea);
    const double edge = names.left + 0.8;
    QImage image(720, 540, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        CPainterDC dc(&painter);
        GXDrawingContext context(true);
        context.mDeviceContext = &dc;
        // Maps the page of 10 by 7.5 in to 720 by 540 pixels, 72 to the inch, the same scale the
        // pixel lambda uses.
        context.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
        mTable->XDrawDropHighlight(&context);
    }
    const PlatformRGB dark = gDarkDisplayGray.ToPlatformRGB();
    const auto pixel = [&](double x, double y) { return image.pixel(int(x * 72), int(y * 72)) | 0xFF000000u; };
    const double middle = (names.top + cells.bottom) / 2;
    EXPECT_EQ(qRgb(dark.red, dark.green, dark.blue), pixel(edge, middle));
    EXPECT_EQ(qRgb(dark.red, dark.green, dark.blue), pixel(edge, cells.bottom - 0.03));
    // At 0.06 in, about 4 pixels, from the edge the page is still white, which limits how wide the
    // bar may be.
    EXPECT_EQ(qRgb(255, 255, 255), pixel(edge + 0.06, middle));
    EXPECT_EQ(qRgb(255, 255, 255), pixel(edge, names.top - 0.05));

    Brain().ClearUndoAndRedo();
    EXPECT_TRUE(mTable->XAcceptDrop(between, &columns));
    EXPECT_EQ((std::vector<int>{mIDs[0], x, mIDs[1], mIDs[2]}), mTable->GetColumnIDs());
    EXPECT_EQ(1u, Brain().GetUndoStack().size());
    // Ends the first drag, so that the refusals below start without its target.
    mTable->DragLeave(between, &columns);

    GDragInfo set;
    set.source = other;
    set.offeredKinds = {1, 5};
    // The kinds offered match the column drag; the payload differs, holding a data set's ID. The
    // refusal must therefore come from looking at what the ID names.
    set.SetIDListPayload({run2->GetID()});
    const GRealRect sets = Area(kTableDataSetNamesArea);
    const GXMouseEvent onSets = Event(GRealPoint(sets.left + 0.4, sets.top + 0.05), true, false);
    mTable->DragEnter(onSets, &set);
    EXPECT_EQ(0, mTable->DragOver(onSets, &set));
    EXPECT_EQ(0, mTable->DragOver(between, &set));
    EXPECT_FALSE(mTable->XDragOperationAllowedInArea(&set, kTableDataSetNamesArea, onSets));
    EXPECT_TRUE(mTable->GetDropHighlightArea().empty());
    EXPECT_EQ(4u, mTable->GetColumnIDs().size());
}

TEST_F(TableMouse, TheRightButtonMenuListsTheShownColumnsAndTheDataSets)
{
    AddRun(L"Run 1", {L"A", L"B"}, 3);
    AddRun(L"Run 2", {L"C"}, 3);
    const std::wstring key = mTable->GetContextualMenuKey();
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_RMB_TABLE"), key);
    // The caller owns the returned menu, and the unique_ptr deletes it at the end of the test.
    const std::unique_ptr<QMenu> menu(mTable->OS_XGetContextualMenuPtr());
    ASSERT_NE(nullptr, menu);
    // A data-set list's entries carry the list's first command and their
    // place; the column list's entries each carry a command of their own.
    const auto listed = [&](const wchar_t* submenuKey, int firstCommand, bool ownCommands = false)
    {
        QMenu* submenu = CWinMainFrame::GetSubMenuByKey(menu.get(), key, GTextUtils::GetStringByKey(submenuKey));
        std::vector<std::wstring> texts;
        // A missing submenu gives an empty list, which then fails against the expected names
        // without touching a null pointer.
        if (!submenu)
            return texts;
        EXPECT_TRUE(submenu->menuAction()->isEnabled()) << GTextUtils::ConvertWideToNarrow(submenuKey);
        int command = firstCommand;
        for (QAction* action : submenu->actions())
        {
            EXPECT_EQ(command, action->data().toInt());
            // With the columns A, B and C the commands run 3448, 3449, 3450, while each entry of a
            // data-set list must carry the same number.
            if (ownCommands)
                ++command;
            texts.push_back(action->text().toStdWString());
        }
        return texts;
    };
    std::vector<std::wstring> columns;
    for (int id : mTable->GetColumnIDs())
        columns.push_back(dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id))->GetQualifiedDisplayName());
    EXPECT_EQ(columns, listed(L"ZUZI_MENU_DATA_COLUMN_OPTIONS", 3448, true));
    // The frame keeps the listed columns for the command of the entry chosen.
    CWinMainFrame* frame = CWinTarn::GetApp()->GetMainFrame();
    const std::vector<int> shown = mTable->GetVisibleColumnIDs();
    EXPECT_EQ(std::vector<std::int32_t>(shown.begin(), shown.end()), frame->GetRememberedColumnIDs());
    const std::vector<std::wstring> sets = Brain().GetDataWorld()->GetExposedDataSetNames();
    EXPECT_EQ(sets, listed(L"ZUZI_MENU_DATA_DATASET_OPTIONS", 3502));
    EXPECT_EQ(Brain().GetDataWorld()->GetSortableDataSetNames(), listed(L"ZUZI_MENU_DATA_SORT_DATASET", 3624));
    // Guards the comparisons above, which would also hold between two empty lists.
    EXPECT_EQ(2u, sets.size());
}
