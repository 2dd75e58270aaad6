// The list of data sets and columns (filling, row geometry, ticks, the
// mouse, renaming and drawing) and the floating Data Browser window around
// it (its buttons, keys, closing and size), over a brain whose data world
// holds two data sets of three columns each.
#include "BrainFixture.h"

#include "CPainterDC.h"
#include "CWinDBListBox.h"
#include "CWinDataBrowserDlg.h"
#include "CWinSmartIconButton.h"
#include "CWinSmartRichEdit.h"
#include "CWinTarn.h"
#include "GColumn.h"
#include "GDataBrowser.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDynamicMenus.h"
#include "GMessenger.h"
#include "RecordingDC.h"
#include "TraceCapture.h"
#include "WUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Rect = PlatformRect;

// Sends the event straight to the widget and returns once its handlers have run, so no event loop
// is needed and the real pointer plays no part.
void Mouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           Qt::MouseButton button = Qt::LeftButton)
{
    // Qt keeps apart the button that caused an event and the buttons still down. A release
    // therefore reports none held, and a move names no causing button but still holds one, so a
    // move sent by this helper looks like part of a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      modifiers);
    QCoreApplication::sendEvent(target, &event);
}

// A scroll area gets its mouse events through its viewport, so the points are in viewport
// coordinates, the same ones the row rectangles are compared with.
void Click(CWinDBListBox& list, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Mouse(list.viewport(), QEvent::MouseButtonPress, at, modifiers);
    Mouse(list.viewport(), QEvent::MouseButtonRelease, at, modifiers);
}

// Both events go to the same pointer, so the target must still exist after it has handled the
// press. The text matters to handlers that read the character and not the key code, as with Space
// and the Ctrl letters.
void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

// Runs queued events until the condition holds or ten seconds pass.
template <typename Condition>
bool WaitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is asked first, so one that already holds returns without running any event.
    while (!condition() && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more, so that a condition coming true in the last round of events still counts.
    return condition();
}

// The main frame that keeps the commands it is given.
class CommandFrame : public CWinMainFrame
{
public:
    // The base class is not called, so a command is only recorded and never carried out.
    void OnMenuCommand(int commandID, int) override { mCommands.push_back(commandID); }
    std::vector<int> mCommands;
};

// The browser window is made before the brain, as the view makes it, so
// that the portable data browser takes it as its window. The data world then
// holds "Run 1" and "Run 2", each with Time (s), Position (m) and
// Velocity (m/s).
class DataBrowserWindow : public BrainFixture
{
protected:
    DataBrowserWindow()
    {
        mBrowser = new CWinDataBrowserDlg;
        CWinChildView::sDataBrowser = mBrowser;
        mWorld = Brain().GetDataWorld();
        // Must run before the loop below adds the two runs. The screenshot test uses these IDs to
        // collapse whatever the world held already.
        for (int id : mWorld->GetChildIDVector())
            mPreexisting.push_back(id);
        for (const wchar_t* name : {L"Run 1", L"Run 2"})
        {
            // The sets and their columns are stored in step, so mColumns[1][2] is the Velocity of
            // mSets[1].
            GDataSet* set = mWorld->CreateDataSet(name);
            mSets.push_back(set);
            std::vector<GColumn*> columns;
            for (const auto& [column, units] : {std::pair{L"Time", L"s"}, std::pair{L"Position", L"m"},
                                                std::pair{L"Velocity", L"m/s"}})
            {
                GColumn* made = set->CreateColumn(column);
                made->SetUnits(units);
                columns.push_back(made);
            }
            mColumns.push_back(columns);
        }
    }
    ~DataBrowserWindow() override
    {
        // The brain goes first, because its portable data browser uses the window. The static
        // pointer is cleared before the delete, so that the next test does not start with a
        // pointer to a destroyed window.
        DeleteBrain();
        CWinChildView::sDataBrowser = nullptr;
        delete mBrowser;
    }

    // As the program shows it: the portable data browser fills the list and
    // shows the window.
    void ShowBrowser()
    {
        // The message goes through the portable side and not to the window, so the tests that call
        // this also cover the path from the messenger to a filled, visible list.
        GMessenger::SendMessageToObject(8, 164, nullptr);
        ASSERT_TRUE(mBrowser->isVisible());
    }
    // A list of the two data sets alone, rows 16 pixels high.
    void FillList(CWinDBListBox& list)
    {
        // A font size in pixels fixes the row height whatever the machine's default font or
        // resolution. The points in the tests, such as y 24 for the middle of row 1, depend on it.
        QFont font = list.font();
        font.setPixelSize(12);
        list.setFont(font);
        list.resize(240, 300);
        // The list is still empty here, so both sets arrive expanded. That gives eight rows: Run 1
        // at 0, its columns at 1 to 3, Run 2 at 4 and its columns at 5 to 7.
        list.SetDataSetIDs({mSets[0]->GetID(), mSets[1]->GetID()});
        list.RebuildItems();
        // The list is never shown, so the layout is forced here; the row rectangles and hit tests
        // need it.
        list.doItemsLayout();
    }
    // A point inside the text of the row.
    QPoint TextPoint(const CWinDBListBox& list, int row) const
    {
        // x 60 lies to the right of the expand box and check boxes in each mode and well left of
        // the colour sample. For row 1, which spans 16 to 32, the point is (60, 24).
        const Rect rect = list.GetRowRect(row);
        return QPoint(60, (rect.top + rect.bottom) / 2);
    }
    // Reads the ID from the column itself, so it may be called only while the column lives. Tests
    // that delete a column take its ID into a variable first.
    int ID(int set, int column) const { return mColumns[set][column]->GetID(); }

    // Owned by the fixture and deleted in its destructor, after the brain.
    CWinDataBrowserDlg* mBrowser = nullptr;
    GDataWorld* mWorld = nullptr;
    std::vector<int> mPreexisting;
    std::vector<GDataSet*> mSets;
    std::vector<std::vector<GColumn*>> mColumns;
};
} // namespace

// --- The list ---

TEST_F(DataBrowserWindow, AFreshListOpensFullyAndKeepsTheUsersExpansionOnRefill)
{
    CWinDBListBox list;
    const int one = mSets[0]->GetID();
    const int two = mSets[1]->GetID();
    list.SetDataSetIDs({one, two});
    // The expansion is settled when the IDs are set, before any row has been built.
    EXPECT_EQ((std::vector<int>{one, two}), list.GetExpandedIDs());
    list.RebuildItems();
    // Two data set rows and two times three column rows.
    EXPECT_EQ(8, list.count());

    // Run 2 is closed here and Run 1 stays open. The new ID list then drops Run 1 along with its
    // expansion, keeps Run 2 closed and adds Run 3 closed, since only an empty list opens its sets
    // by itself.
    list.ToggleExpanded(two);
    GDataSet* three = mWorld->CreateDataSet(L"Run 3");
    list.SetDataSetIDs({two, three->GetID()});
    EXPECT_EQ((std::vector<int>{}), list.GetExpandedIDs()) << "Run 1 vanished, Run 3 came to a filled list";
    list.ToggleExpanded(three->GetID());
    list.ToggleExpanded(ID(0, 0)); // not a data set: nothing
    EXPECT_EQ((std::vector<int>{three->GetID()}), list.GetExpandedIDs());
    // With Run 3 open and Run 2 closed, one open set is enough to make the toggle close
    // everything. The second call finds none open and opens both.
    list.ToggleAllExpanded();
    EXPECT_TRUE(list.GetExpandedIDs().empty());
    list.ToggleAllExpanded();
    EXPECT_EQ((std::vector<int>{two, three->GetID()}), list.GetExpandedIDs());
}

TEST_F(DataBrowserWindow, IDsOfDeletedObjectsAndOfDataSetsHiddenFromTheBrowserAreDroppedWithATrace)
{
    CWinDBListBox list;
    GDataSet* hidden = mWorld->CreateDataSet(L"FFT");
    hidden->SetShowInDataBrowser(false);
    GColumn* ofHidden = hidden->CreateColumn(L"Power");
    // The ID is read before the deletion, after which mColumns[1][2] must not be used.
    const int deleted = ID(1, 2);
    std::vector<int> gone{deleted};
    mWorld->DeleteDataObjects(&gone);
    ASSERT_EQ(nullptr, GStdObject::GetObjectPtrFromID(deleted));

    TraceCapture traces;
    list.SetDataSetIDs({mSets[0]->GetID(), hidden->GetID()});
    // Only the first of the three is kept. The second no longer names an object, and the third
    // names a living column whose data set is hidden from the browser, so a column is judged by
    // its data set too.
    list.SetSelectedIDs({ID(0, 1), deleted, ofHidden->GetID()});
    EXPECT_EQ(std::vector<int>{mSets[0]->GetID()}, list.GetDataSetIDs());
    EXPECT_EQ(std::vector<int>{ID(0, 1)}, list.GetSelectedIDs());
    const std::wstring text = traces.Text();
    for (int id : {hidden->GetID(), deleted, ofHidden->GetID()})
        EXPECT_NE(std::wstring::npos, text.find(L"Bad ID in WinDBListBox " + std::to_wstring(id))) << id;
}

TEST_F(DataBrowserWindow, RowPartsSitWhereTheRowHeightPutsThem)
{
    CWinDBListBox list;
    // Left, top, right, bottom, with right and bottom exclusive: a row 16 pixels high starting at
    // y 32. The layouts are worked out from this rectangle and the check box mode, so the list
    // needs no rows.
    const Rect row{0, 32, 200, 48};
    list.mCheckBoxMode = 1;
    CWinDBListBox::DataSetRowLayout set = list.GetDataSetRowLayout(row);
    EXPECT_EQ((Rect{5, 35, 14, 44}), set.expandBox) << "x 5 to 13, y T + 3 to T + 11";
    // A box of 14 pixels, which leaves one pixel above and below in a 16 pixel row: 32 + 1 to 48 -
    // 1. The text follows one pixel after its right edge, at 33.
    EXPECT_EQ((Rect{18, 33, 32, 47}), set.checkBox);
    EXPECT_EQ(33, set.text.left);
    CWinDBListBox::DataObjectRowLayout object = list.GetDataObjectRowLayout(row);
    // A part that is absent in the current mode is given zero width, and the text moves left into
    // its place.
    EXPECT_EQ(object.checkBox.left, object.checkBox.right) << "no data-object check boxes in mode 1";
    EXPECT_EQ(23, object.text.left) << "the text starts right after the indent";
    // The sample takes the last 32 pixels of the row, 200 - 32 = 168.
    EXPECT_EQ((Rect{168, 32, 200, 48}), object.colorSample);

    list.mCheckBoxMode = 2;
    object = list.GetDataObjectRowLayout(row);
    EXPECT_EQ((Rect{25, 33, 39, 47}), object.checkBox);
    // One pixel after the check box, which ends at 39. The text stops at 167, one pixel short of
    // the sample.
    EXPECT_EQ(40, object.text.left);
    EXPECT_EQ(167, object.text.right);
    set = list.GetDataSetRowLayout(row);
    EXPECT_EQ(set.checkBox.left, set.checkBox.right) << "no data-set check boxes in mode 2";
}

TEST_F(DataBrowserWindow, HitTestAnswersThePartUnderThePoint)
{
    CWinDBListBox list;
    FillList(list);
    ASSERT_EQ(16, list.GetRowHeight());
    // Taken from the list and not from its width of 240, because a frame or scroll bar can make
    // the rows narrower than the widget.
    const int right = list.GetRowRect(1).right;
    // y 7 falls in row 0, Run 1, and y 24 in row 1, its Time column. 16 * 8 + 5 = 133 lies below
    // the last row, which ends at 128. The point (20, 7) appears under modes 1 and 0 to show that
    // the text takes over the place of a missing check box.
    const struct
    {
        int mode;
        QPoint at;
        int part;
    } cases[] = {
        {1, {9, 7}, CWinDBListBox::kHitExpandBox},
        {1, {2, 7}, CWinDBListBox::kHitNothing},
        {1, {20, 7}, CWinDBListBox::kHitDataSetCheckBox},
        {1, {60, 7}, CWinDBListBox::kHitDataSetText},
        {0, {20, 7}, CWinDBListBox::kHitDataSetText},
        {2, {5, 24}, CWinDBListBox::kHitDataObjectIndent},
        {2, {26, 24}, CWinDBListBox::kHitDataObjectCheckBox},
        {2, {60, 24}, CWinDBListBox::kHitDataObjectText},
        {2, {right - 3, 24}, CWinDBListBox::kHitColorSample},
        {2, {60, 16 * 8 + 5}, CWinDBListBox::kHitNothing},
    };
    for (const auto& c : cases)
    {
        list.mCheckBoxMode = c.mode;
        EXPECT_EQ(c.part, list.HitTestRow(c.at)) << c.at.x() << "," << c.at.y() << " mode " << c.mode;
    }
    // Run 1 and its three columns fill rows 0 to 3, so Run 2 is row 4. The two lookups must be
    // each other's inverse.
    EXPECT_EQ(mSets[1]->GetID(), list.GetObjectIDAtRow(4));
    EXPECT_EQ(4, list.GetRowOfID(mSets[1]->GetID()));
    EXPECT_EQ(-1, list.GetRowFromPoint(QPoint(60, 16 * 8 + 5)));
}

TEST_F(DataBrowserWindow, TicksFollowTheCheckBoxModeAndSpaceTogglesThem)
{
    CWinDBListBox list;
    FillList(list);
    // In this mode a new tick replaces the old one, and a data set cannot be ticked, so the third
    // toggle leaves the list as it was.
    list.mCheckBoxMode = 3;
    list.ToggleTick(ID(0, 0));
    list.ToggleTick(ID(1, 1));
    EXPECT_EQ(std::vector<int>{ID(1, 1)}, list.GetTickedIDs()) << "one column at a time";
    list.ToggleTick(mSets[0]->GetID());
    EXPECT_EQ(std::vector<int>{ID(1, 1)}, list.GetTickedIDs());

    // Mode 1 is the reverse case: the column's toggle is ignored and the data set's is taken.
    list.mCheckBoxMode = 1;
    list.SetTickedIDs({});
    list.ToggleTick(ID(0, 0));
    list.ToggleTick(mSets[1]->GetID());
    EXPECT_EQ(std::vector<int>{mSets[1]->GetID()}, list.GetTickedIDs());
    // A press on the check box ticks.
    Click(list, QPoint(20, 7));
    // Ticked IDs come back in the order they were ticked, not in row order, so Run 2 stands before
    // Run 1.
    EXPECT_EQ((std::vector<int>{mSets[1]->GetID(), mSets[0]->GetID()}), list.GetTickedIDs());

    // Space toggles the selected items' ticks, or without check boxes their selection.
    list.mCheckBoxMode = 2;
    list.SetTickedIDs({});
    list.SetSelectedIDs({ID(0, 2)});
    Key(&list, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(std::vector<int>{ID(0, 2)}, list.GetTickedIDs());
    // The selection made for mode 2 is still there, so Space has one item to deselect.
    list.mCheckBoxMode = 0;
    Key(&list, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_TRUE(list.GetSelectedIDs().empty());
}

TEST_F(DataBrowserWindow, ShiftSelectsARangeCtrlTogglesAndAPressOnASelectedNameRenames)
{
    CWinDBListBox list;
    FillList(list);
    list.mBrowserFeatures = true;
    // Rows: Run 1, its three columns, Run 2, its three columns.
    Click(list, TextPoint(list, 6));
    // Row 6 is Position of Run 2: row 4 is the data set, and its columns start at 5. This plain
    // click also sets the anchor for the Shift click that follows.
    EXPECT_EQ(std::vector<int>{ID(1, 1)}, list.GetSelectedIDs());
    // The range covers rows 2 to 6. The anchor's ID stays first, and the others follow from top to
    // bottom.
    Click(list, TextPoint(list, 2), Qt::ShiftModifier);
    EXPECT_EQ((std::vector<int>{ID(1, 1), ID(0, 1), ID(0, 2), mSets[1]->GetID(), ID(1, 0)}),
              list.GetSelectedIDs())
        << "upward from the anchor, the data set's row included";
    // Row 4 was selected, so Ctrl takes it out and leaves the rest. It opens no editor, although
    // the press landed on the name of a selected item.
    Click(list, TextPoint(list, 4), Qt::ControlModifier);
    EXPECT_FALSE(list.IsSelected(mSets[1]->GetID()));
    EXPECT_EQ(nullptr, list.GetRenameEditor());

    // A plain press on a selected item's name, released where it was.
    Click(list, TextPoint(list, 2));
    EXPECT_EQ(std::vector<int>{ID(0, 1)}, list.GetSelectedIDs());
    CWinSmartRichEdit* editor = list.GetRenameEditor();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(L"Position", editor->GetText());
    // Started at -1 so that a call which leaves them unset cannot pass for a selection starting at
    // 0.
    std::int32_t start = -1;
    std::int32_t end = -1;
    editor->GetSel(&start, &end);
    EXPECT_EQ(0, start);
    // The whole name is selected, and "Position" has eight characters, so typing replaces it at
    // once.
    EXPECT_EQ(8, end);
    EXPECT_TRUE(list.EndRename(false));
    EXPECT_EQ(L"Position", mColumns[0][1]->GetName());

    // Without browser features the press only selects.
    list.mBrowserFeatures = false;
    Click(list, TextPoint(list, 2));
    EXPECT_EQ(nullptr, list.GetRenameEditor());
}

TEST_F(DataBrowserWindow, ADragAsksForTheColumnCursorAndEndsWithoutEffect)
{
    CWinDBListBox list;
    FillList(list);
    list.mDragEnabled = true;
    // The press selects Time of Run 1 and the move, two rows down with the button held, turns it
    // into a drag. The release over row 3 must leave the pressed column selected and the rows as
    // they were.
    Mouse(list.viewport(), QEvent::MouseButtonPress, TextPoint(list, 1));
    Mouse(list.viewport(), QEvent::MouseMove, TextPoint(list, 3));
    EXPECT_TRUE(list.IsDragging());
    Mouse(list.viewport(), QEvent::MouseButtonRelease, TextPoint(list, 3));
    EXPECT_FALSE(list.IsDragging());
    EXPECT_EQ(std::vector<int>{ID(0, 0)}, list.GetSelectedIDs());
    EXPECT_EQ(8, list.count());
}

TEST_F(DataBrowserWindow, AHiddenDataSetReadsItsHiddenTextInDarkGreyAndAColumnShowsUnitsAndSample)
{
    CWinDBListBox list;
    FillList(list);
    mSets[0]->SetVisible(false);
    mColumns[1][2]->SetColor(GXColor::GetStandardColor(3));

    // Draws one row into a DC that records its calls as text. The rectangle starts at the origin
    // whatever the row, since the object to draw is chosen by itemID and itemData.
    auto recorded = [&](int row)
    {
        RecordingDC dc;
        PlatformDrawItem item;
        item.dc = &dc;
        item.itemID = static_cast<unsigned>(row);
        item.itemData = static_cast<std::uintptr_t>(list.GetObjectIDAtRow(row));
        item.item = Rect{0, 0, 240, 16};
        list.DrawItem(item);
        std::string all;
        for (const std::string& call : dc.mCalls)
            all += call + "\n";
        return all;
    };
    const std::string hiddenRow = recorded(0);
    EXPECT_NE(std::string::npos, hiddenRow.find("draw text \"Run 1 (hidden)\"")) << hiddenRow;
    EXPECT_NE(std::string::npos, hiddenRow.find("text color rgb(128,128,128)")) << hiddenRow;
    // Row 7 is Velocity of Run 2, the column given a colour above.
    const std::string columnRow = recorded(7);
    EXPECT_NE(std::string::npos, columnRow.find("draw text \"Velocity (m/s)\"")) << columnRow;

    // Drawn: the sample line in the column's colour across the last 32
    // pixels but two at each end, at the middle height; the hidden name's
    // ink no darker than the dark grey, a shown name's black.
    auto rendered = [&](int row)
    {
        QImage image(240, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC dc(&painter);
        PlatformDrawItem item;
        item.dc = &dc;
        item.itemID = static_cast<unsigned>(row);
        item.itemData = static_cast<std::uintptr_t>(list.GetObjectIDAtRow(row));
        item.item = Rect{0, 0, 240, 16};
        list.DrawItem(item);
        // Painting has to end before the image leaves the lambda, because the painter still refers
        // to it.
        painter.end();
        return image;
    };
    // Smoothed glyph edges are lighter than the ink itself, so the lowest grey value in the strip
    // tells the text colour. The right bound is exclusive.
    auto darkest = [](const QImage& image, int from, int to)
    {
        int least = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = from; x < to; ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };
    const QImage column = rendered(7);
    const PlatformRGB sample = WUtils::GXColorToCOLORREF(mColumns[1][2]->GetColor());
    const QRgb expected = qRgb(sample.red, sample.green, sample.blue);
    // The sample area is 208 to 240; two pixels less at each end leaves 210 to 237 painted. The
    // checks take both end pixels, their outer neighbours 209 and 238, and a point above the line
    // at y 4.
    EXPECT_EQ(expected, column.pixel(210, 8));
    EXPECT_EQ(expected, column.pixel(237, 8));
    EXPECT_NE(expected, column.pixel(238, 8));
    EXPECT_NE(expected, column.pixel(209, 8));
    EXPECT_NE(expected, column.pixel(220, 4));
    EXPECT_LT(darkest(column, 30, 200), 60) << "a shown column's name in black";
    const QImage hidden = rendered(0);
    // The strip starts at 20 to leave out the expand box, whose black lines would otherwise be the
    // darkest. The bounds allow 8 either side of 128, the grey the recorded call names.
    EXPECT_GE(darkest(hidden, 20, 235), 120) << "a hidden data set's name in dark grey";
    EXPECT_LE(darkest(hidden, 20, 235), 136);
    // The expand box's minus of an expanded data set, in black.
    EXPECT_EQ(qRgb(0, 0, 0), hidden.pixel(9, 7));
    EXPECT_EQ(qRgb(255, 255, 255), hidden.pixel(9, 5)) << "no plus";
}

TEST_F(DataBrowserWindow, ARefusedRenameKeepsTheEditorOpenAndSelected)
{
    CWinDBListBox list;
    FillList(list);
    list.mBrowserFeatures = true;
    list.BeginRename(ID(0, 2));
    CWinSmartRichEdit* editor = list.GetRenameEditor();
    ASSERT_NE(nullptr, editor);
    editor->SetText(L"Time");
    EXPECT_FALSE(list.EndRename(true)) << "Run 1 has a Time column";
    // The pointer must be the same one: the editor stays open with the refused text, all four
    // characters selected, so the user can type over it.
    ASSERT_EQ(editor, list.GetRenameEditor());
    std::int32_t start = -1;
    std::int32_t end = -1;
    editor->GetSel(&start, &end);
    EXPECT_EQ(0, start);
    EXPECT_EQ(4, end);
    EXPECT_EQ(L"Velocity", mColumns[0][2]->GetName());

    // The refusal leaves the rename usable, so a name that is free in the data set can be
    // committed from the same editor.
    editor->SetText(L"Speed");
    EXPECT_TRUE(list.EndRename(true));
    EXPECT_EQ(nullptr, list.GetRenameEditor());
    EXPECT_EQ(L"Speed", mColumns[0][2]->GetName());
}

// --- The window ---

TEST_F(DataBrowserWindow, ReturnCommitsEscapeClosesTheEditorWithoutRenamingAndClosingHides)
{
    ShowBrowser();
    CWinDBListBox& list = mBrowser->GetDataList();
    ASSERT_TRUE(mBrowser->isAncestorOf(&list));
    ASSERT_GE(list.GetRowOfID(ID(1, 0)), 0);

    list.BeginRename(ID(1, 0));
    ASSERT_NE(nullptr, list.GetRenameEditor());
    list.GetRenameEditor()->SetText(L"Clock");
    // The key goes to the editor, as it would with the focus there. A QDialog closes on Escape by
    // default, so the check that the browser is still visible shows that the key stopped at the
    // rename.
    Key(list.GetRenameEditor(), Qt::Key_Escape);
    EXPECT_EQ(nullptr, list.GetRenameEditor());
    EXPECT_EQ(L"Time", mColumns[1][0]->GetName());
    EXPECT_TRUE(mBrowser->isVisible());

    list.BeginRename(ID(1, 0));
    list.GetRenameEditor()->SetText(L"Clock");
    Key(list.GetRenameEditor(), Qt::Key_Return);
    EXPECT_EQ(nullptr, list.GetRenameEditor());
    EXPECT_EQ(L"Clock", mColumns[1][0]->GetName());
    EXPECT_TRUE(mBrowser->isVisible());

    // Escape with no rename open changes nothing.
    const std::vector<int> selected = list.GetSelectedIDs();
    const std::vector<int> expanded = list.GetExpandedIDs();
    Key(&list, Qt::Key_Escape);
    EXPECT_TRUE(mBrowser->isVisible());
    EXPECT_EQ(selected, list.GetSelectedIDs());
    EXPECT_EQ(expanded, list.GetExpandedIDs());

    // Closing ends a rename without its text and hides the browser.
    list.BeginRename(ID(1, 0));
    list.GetRenameEditor()->SetText(L"Watch");
    mBrowser->close();
    EXPECT_EQ(nullptr, list.GetRenameEditor());
    // The name is the one committed with Return above, so the text typed before closing was
    // dropped.
    EXPECT_EQ(L"Clock", mColumns[1][0]->GetName());
    EXPECT_FALSE(mBrowser->isVisible());
    // The portable data browser must agree that the window is hidden, since it also shows the
    // window and fills the list.
    EXPECT_FALSE(Brain().GetDataBrowser()->OSIsVisible());
}

TEST_F(DataBrowserWindow, KeysAndTheMouseInTheRenameEditorEditItsText)
{
    ShowBrowser();
    CWinDBListBox& list = mBrowser->GetDataList();
    const int time = ID(1, 0);
    list.BeginRename(time);
    CWinSmartRichEdit* editor = list.GetRenameEditor();
    ASSERT_NE(nullptr, editor);
    // Focus can arrive only after queued window events, so the test waits for it before sending
    // keys.
    editor->setFocus();
    ASSERT_TRUE(WaitFor([&] { return editor->hasFocus(); }));
    // Delete takes the selected text, not the column.
    Key(editor, Qt::Key_Delete);
    EXPECT_NE(nullptr, GStdObject::GetObjectPtrFromID(time));
    EXPECT_EQ(L"", editor->GetText());
    // The mouse stays the editor's own.
    Mouse(editor->viewport(), QEvent::MouseMove, QPoint(3, 3));
    Mouse(editor->viewport(), QEvent::MouseButtonPress, QPoint(3, 3));
    Mouse(editor->viewport(), QEvent::MouseButtonRelease, QPoint(3, 3));
    EXPECT_EQ(editor, list.GetRenameEditor());
    // Ended without committing, because the editor's text is empty by now.
    EXPECT_TRUE(list.EndRename(false));
}

TEST_F(DataBrowserWindow, AButtonTipShowsAtOnceAndAMoveOverTheWindowToANewPointHidesIt)
{
    ShowBrowser();
    mBrowser->ShowButtonTip(L"New Data Set", 12, 20);
    EXPECT_EQ(L"New Data Set", mBrowser->GetToolTip().GetText());
    EXPECT_TRUE(mBrowser->GetToolTip().isVisible());
    // The first move the window gets is to a new point, so it hides the tip. The window keeps that
    // point, and the later move to it does not count as movement, even though another tip has been
    // shown since.
    Mouse(mBrowser, QEvent::MouseMove, QPoint(100, 20));
    EXPECT_FALSE(mBrowser->GetToolTip().isVisible());
    mBrowser->ShowButtonTip(L"Delete", 12, 20);
    Mouse(mBrowser, QEvent::MouseMove, QPoint(100, 20));
    EXPECT_TRUE(mBrowser->GetToolTip().isVisible()) << "the same point again";
}

TEST_F(DataBrowserWindow, NewDataSetOpensTheNewSetEvenWhenTheOthersAreCollapsed)
{
    ShowBrowser();
    CWinDBListBox& list = mBrowser->GetDataList();
    // Showing the browser leaves at least one set open, so this toggle closes them all.
    list.ToggleAllExpanded();
    ASSERT_TRUE(list.GetExpandedIDs().empty());
    const std::vector<int> before = mWorld->GetChildIDVector();
    // click() runs the button's handler before it returns, so the world can be compared straight
    // away.
    mBrowser->GetButton(CWinDataBrowserDlg::kNewDataSetID)->click();
    const std::vector<int> after = mWorld->GetChildIDVector();
    ASSERT_EQ(before.size() + 1, after.size());
    // A set that merely comes to a filled list stays closed; here the button's command opens the
    // new one and leaves the others collapsed.
    EXPECT_EQ(std::vector<int>{after.back()}, list.GetExpandedIDs());
    EXPECT_GE(list.GetRowOfID(after.back()), 0);
}

TEST_F(DataBrowserWindow, DeleteByButtonOrKeyDeletesTheSelectionAndDrawsNoDeletedRow)
{
    ShowBrowser();
    CWinDBListBox& list = mBrowser->GetDataList();
    const int position = ID(0, 1);
    list.SetSelectedIDs({position});
    // Brings the buttons into step with a selection made from code. It is needed before the click,
    // because click() does nothing on a disabled button.
    mBrowser->UpdateDataBrowser(nullptr);
    ASSERT_TRUE(mBrowser->GetButton(CWinDataBrowserDlg::kDeleteID)->isEnabled());
    mBrowser->GetButton(CWinDataBrowserDlg::kDeleteID)->click();
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(position));
    // Drawing must be on again once the deletion is over, or the list would stop showing its rows.
    EXPECT_TRUE(list.mDrawingEnabled);
    EXPECT_EQ(-1, list.GetRowOfID(position));
    // Every row drawn names a living object.
    for (int row = 0; row < list.count(); ++row)
        EXPECT_NE(nullptr, list.GetObjectAtRow(row)) << row;
    // Renders the list at once, so a row still naming the deleted column would be drawn here and
    // not at some later paint.
    list.grab();

    const int velocity = ID(1, 2);
    list.SetSelectedIDs({velocity});
    mBrowser->UpdateDataBrowser(nullptr);
    Key(&list, Qt::Key_Delete);
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(velocity));
    EXPECT_EQ(-1, list.GetRowOfID(velocity));
    list.grab();
}

TEST_F(DataBrowserWindow, TheFourGuardedButtonsFollowTheirMenuCommands)
{
    ShowBrowser();
    CWinDBListBox& list = mBrowser->GetDataList();
    const std::pair<int, const wchar_t*> buttons[] = {{CWinDataBrowserDlg::kNewDataSetID, L"DSet"},
                                                      {CWinDataBrowserDlg::kNewManualColumnID, L"MCol"},
                                                      {CWinDataBrowserDlg::kNewCalculatedColumnID, L"CCol"},
                                                      {CWinDataBrowserDlg::kDeleteID, L"DelC"}};
    // Runs once with nothing selected and once with a column, comparing each button with the
    // menu's own answer, so the rule for enabling is not repeated in the test. The column stays
    // selected for the checks after the loop.
    for (const std::vector<int>& selection : {std::vector<int>{}, std::vector<int>{ID(0, 0)}})
    {
        list.SetSelectedIDs(selection);
        mBrowser->UpdateDataBrowser(nullptr);
        for (const auto& [id, code] : buttons)
            EXPECT_EQ(GDynamicMenus::IsMenuItemEnabled(code), mBrowser->GetButton(id)->isEnabled())
                << id << " with " << selection.size() << " selected";
    }
    EXPECT_FALSE(GDynamicMenus::IsMenuItemEnabled(L"DelC") && list.GetSelectedIDs().empty());
    EXPECT_TRUE(mBrowser->GetButton(CWinDataBrowserDlg::kDeleteID)->isEnabled()) << "a column is selected";
    EXPECT_TRUE(mBrowser->GetButton(CWinDataBrowserDlg::kExpandCollapseID)->isEnabled());
    EXPECT_TRUE(mBrowser->GetButton(CWinDataBrowserDlg::kSelectSameNameID)->isEnabled());

    // Select Same Name adds the other data set's Time.
    mBrowser->GetButton(CWinDataBrowserDlg::kSelectSameNameID)->click();
    // The item selected first keeps its place, and the match from Run 2 is added after it.
    EXPECT_EQ((std::vector<int>{ID(0, 0), ID(1, 0)}), list.GetSelectedIDs());
}

TEST_F(DataBrowserWindow, EnlargingTheWindowEnlargesTheListAtItsPlace)
{
    ShowBrowser();
    // Waits for the layout to put the list in its final place; a size read earlier could change
    // without any resize of the window.
    ASSERT_TRUE(WaitFor([&] { return mBrowser->GetDataList().pos() == QPoint(8, 36); }));
    const QSize list = mBrowser->GetDataList().size();
    mBrowser->resize(mBrowser->width() + 10, mBrowser->height() + 10);
    ASSERT_TRUE(WaitFor([&] { return mBrowser->GetDataList().size() != list; }));
    EXPECT_EQ(QPoint(8, 36), mBrowser->GetDataList().pos());
    // The whole gain in width and height goes to the list, while its top left corner stays fixed.
    EXPECT_EQ(list + QSize(10, 10), mBrowser->GetDataList().size());
}

TEST_F(DataBrowserWindow, CtrlLettersInTheListReachTheMainFrameAsItsCommands)
{
    CommandFrame frame;
    // Stands in for the fixture's frame, so that the commands are recorded and not run.
    CWinTarn::GetApp()->SetMainFrame(&frame);
    CWinDBListBox& list = mBrowser->GetDataList();
    list.mShortcutKeys = true;
    // Ctrl with a letter gives a control character, numbered by the letter's place in the
    // alphabet: C is 3, Z is 26 and B is 2.
    Key(&list, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    Key(&list, Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
    Key(&list, Qt::Key_B, Qt::ControlModifier, QString(QChar(2)));
    const bool arrived = WaitFor([&] { return frame.mCommands.size() >= 2; });
    // The fixture's frame is put back before the assertion, because a failed ASSERT returns at
    // once and the application would keep a pointer to the local frame.
    CWinTarn::GetApp()->SetMainFrame(mFrame.get());
    ASSERT_TRUE(arrived);
    // C and Z arrive in the order they were pressed. B adds no entry of its own.
    EXPECT_EQ((std::vector<int>{3655, 3671}), frame.mCommands);
}

// The Data Browser as a person sees it: "Run 1" open with Position selected,
// "Run 2" collapsed (data-browser.png in the working folder).
// Data > Data Browser as the user chooses it: the first choice shows the
// window, the next hides it, and the menu's check mark follows the window.
TEST_F(DataBrowserWindow, TheMenuCommandShowsTheBrowserAndTheNextChoiceHidesIt)
{
    ASSERT_EQ(0, mFrame->OnCreate());
    const int command = GDynamicMenus::OSGetCommandIDFromMenuCode(L"DBrw");
    ASSERT_EQ(3523, command);
    // Asks the frame for the menu item's state as a menu about to open would, with a fresh update
    // each time so that no earlier answer carries over.
    auto checked = [&]
    {
        CWinMainFrame::SCommandUpdate update;
        update.commandID = command;
        EXPECT_TRUE(mFrame->OnUpdateCommand(update));
        return update.check == 1;
    };
    ASSERT_FALSE(mBrowser->isVisible());
    EXPECT_FALSE(checked());
    // The third round shows that hiding leaves the browser ready to be shown again.
    for (const bool shown : {true, false, true})
    {
        SCOPED_TRACE(shown);
        mFrame->OnMenuCommand(command, -1);
        EXPECT_EQ(shown, mBrowser->isVisible());
        EXPECT_EQ(shown, checked());
    }
    // Shown by the menu, the window lists the data world's data sets.
    EXPECT_GE(mBrowser->GetDataList().GetRowOfID(mSets[1]->GetID()), 0);
    // Closed by its own close box, the next choice shows it again.
    static_cast<QDialog*>(mBrowser)->reject();
    EXPECT_FALSE(mBrowser->isVisible());
    // The command goes by whether the window is visible, not by how often it was chosen, so after
    // the close box it shows the window and does not try to hide it.
    mFrame->OnMenuCommand(command, -1);
    EXPECT_TRUE(mBrowser->isVisible());
}

TEST_F(DataBrowserWindow, ScreenshotOfTheBrowserWithOneDataSetOpenAndAColumnSelected)
{
    // As the user opens it: Data > Data Browser.
    ASSERT_EQ(0, mFrame->OnCreate());
    mFrame->OnMenuCommand(GDynamicMenus::OSGetCommandIDFromMenuCode(L"DBrw"), -1);
    ASSERT_TRUE(mBrowser->isVisible());
    mBrowser->resize(260, 300);
    CWinDBListBox& list = mBrowser->GetDataList();
    mBrowser->UpdateDataBrowser(nullptr);
    // Both runs are open in the newly filled list, so one toggle collapses Run 2.
    list.ToggleExpanded(mSets[1]->GetID());
    // The check is needed because the call is a toggle: on a set that is already closed it would
    // open it.
    for (int id : mPreexisting)
        if (list.IsExpanded(id))
            list.ToggleExpanded(id);
    list.SetSelectedIDs({ID(0, 1)});
    mColumns[0][1]->SetColor(GXColor::GetStandardColor(3));
    list.RebuildItems();
    WaitFor([&] { return list.pos() == QPoint(8, 36); });
    QApplication::processEvents();
    const QImage shot = mBrowser->grab().toImage();
    ASSERT_TRUE(shot.save(QStringLiteral("data-browser.png")));
    const int row = list.GetRowOfID(ID(0, 1));
    ASSERT_GE(row, 0);
    const Rect rect = list.GetRowRect(row);
    // 40 pixels from the right edge is left of the 32 pixel sample, and one pixel below the top is
    // above the letters, so the point shows plain background. The picture is of the whole window,
    // so the point is mapped out of the list's viewport.
    const QPoint inRow = list.viewport()->mapTo(mBrowser, QPoint(rect.right - 40, rect.top + 1));
    EXPECT_EQ(list.palette().color(QPalette::Active, QPalette::Highlight).rgb(), shot.pixel(inRow))
        << "the selected column is highlighted";
}
