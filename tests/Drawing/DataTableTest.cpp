// The data table: its column list and widths, what it writes and reads back,
// its messages, its layout (row height, row-number width, scroll bars, rows
// in view), its hit tests and scrolling, and what it draws on the screen and
// in print. Layouts and drawings use a recording device at 72 pixels per inch.
#include "CellsOfTheDocument.h"
#include "CPainterDC.h"
#include "CWinSmartRichEdit.h"
#include "CWinTarn.h"
#include "GCalcColumnSource.h"
#include "GSourceServer.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GPreferences.h"
#include "GUIGraph.h"
#include "GUIGraph2D.h"
#include "GUITable.h"
#include "GXStTextPen.h"
#include "PageElementFixture.h"
#include "RecordingDC.h"
#include "ModalDialogs.h"
#include "SSelectionBroadcast.h"
#include "ScopedCommaUser.h"
#include "ScopedFakeClock.h"
#include "GTextUtils.h"
#include "GUIDigitalMeter.h"
#include "GDocument.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Counts the cell commands the messages reach.
class CountingTable : public GUITable
{
public:
    using GUITable::GUITable;
    // Each override returns the running total instead of 1, so a message's result shows that its
    // command was reached: 1 for the first, 2 for the second. Tests that need the real command
    // call it qualified, as in mTable->GUITable::DoEditCut().
    int DoEditCut() override { return ++mCommands; }
    int DoEditCopy() override { return ++mCommands; }
    int DoEditPaste(bool) override { return ++mCommands; }
    int DoEditClearOrDelete(bool) override { return ++mCommands; }
    // Sets the flag directly, so a test can give or take the focus without a window.
    void SetFocus(bool focused) { mFocused = focused; }
    bool XNudge(std::int32_t direction) override
    {
        // The direction is noted and the real move still runs, so its result and its effect on the
        // selection stay those of GUITable.
        mNudges.push_back(direction);
        return GUITable::XNudge(direction);
    }
    int mCommands = 0;
    std::vector<std::int32_t> mNudges;

    // The examine points the graphs would show.
    std::vector<ExaminePoint> GetExaminePoints(GStdObject&) const override { return mPoints; }
    void SetPoints(const std::vector<std::pair<int, int>>& baseAndY, int row)
    {
        // Replaces the earlier points. All pairs get the same row, which may be -1 to stand for no
        // row.
        mPoints.clear();
        for (const auto& [base, y] : baseAndY)
            mPoints.push_back(ExaminePoint{base, y, row});
    }
    std::vector<ExaminePoint> mPoints;
};

class Graph2D : public GUIGraph2D
{
public:
    explicit Graph2D(GStdObject* parent) : GUIGraph2D(72, parent) {}
};

// Lists the selections (122) and data changes (94) columns broadcast to it.
class SelectionListener : public GStdObject
{
public:
    SelectionListener() : GStdObject(200, nullptr) {}
    int Message(int message, void* data) override
    {
        // The broadcast is copied, because data points at the sender's own record, which need not
        // live past the call. The message is still passed to the base class.
        if (message == 122 && data)
            mSelections.push_back(*static_cast<const SSelectionBroadcast*>(data));
        if (message == 94)
            ++mChanges;
        return GStdObject::Message(message, data);
    }
    // Columns know their listeners by ID, so the listener has to be registered with each column it
    // should hear.
    void Hear(GStdObject* column) { column->AddBroadcastTarget(GetID()); }
    std::vector<SSelectionBroadcast> mSelections;
    int mChanges = 0;
};

// A column's cells as text: numbers as they copy, text in quotes.
std::wstring Cells(GColumn* column)
{
    std::wstring text;
    // Cells are joined with bars, so numbers 0 and 1 followed by the text xy read 0|1|"xy". An
    // empty text cell gives "" while a cell with neither a number nor text gives a question mark,
    // which keeps the two apart in the paste tests.
    for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
    {
        if (row != 0)
            text += L"|";
        std::wstring cell;
        if (column->IsValidNumber(row))
            text += column->GetCellString(row, true);
        else if (column->GetText(row, cell))
            text += L"\"" + cell + L"\"";
        else
            text += L"?";
    }
    return text;
}

class ExamineGraph : public GUIGraph
{
public:
    explicit ExamineGraph(GStdObject* parent) : GUIGraph(70, parent) {}
};

std::vector<std::string> DrawnTexts(const RecordingDC& dc)
{
    // The prefix up to and including the opening quote is 11 characters long, and the text runs
    // from there to the next quote. A text that itself holds a quote would end at it.
    std::vector<std::string> texts;
    for (const std::string& call : dc.mCalls)
        if (call.rfind("draw text \"", 0) == 0)
            texts.push_back(call.substr(11, call.find('"', 11) - 11));
    return texts;
}

// The colour a text was drawn in, "" when it was not drawn.
std::string ColorOf(const RecordingDC& dc, const std::string& text)
{
    // The first call that drew exactly this text decides, so a test should pick a text that occurs
    // once, such as 77 among small numbers. The result keeps its brackets, as in rgb(255,0,0).
    for (const std::string& call : dc.mCalls)
        if (call.rfind("draw text \"" + text + "\"", 0) == 0)
        {
            const std::size_t at = call.find("rgb(");
            return call.substr(at, call.find(')', at) - at + 1);
        }
    return "";
}

std::size_t CountOf(const std::vector<std::string>& texts, const std::string& text)
{
    // Compares whole texts, so looking for 2 does not count 12.
    return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
}

class DataTable : public PageElementFixture
{
protected:
    // Row height and the other sizes checked below follow from the font set here, 12 points. The
    // two contexts share one recording device and map 10 by 7.5 inches onto 720 by 540 pixels,
    // which is 72 pixels per inch both ways.
    DataTable()
    {
        mTable = new CountingTable(mPage);
        EXPECT_TRUE(mPage->InsertObject(mTable, 0, false));
        GFontSpec font = mTable->GetFontSpec();
        font.size = 12;
        mTable->SetFontSpec(font);
        mTable->SetXBounds(GRealRect(0, 0, 4, 4));
        mScreen.mDeviceContext = &mDC;
        mPrint.mDeviceContext = &mDC;
        for (GXDrawingContext* context : {&mScreen, &mPrint})
            context->SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
    }
    ~DataTable() override
    {
        // The contexts only borrow mDC, a member of this fixture, so they let go of it before the
        // members are destroyed.
        mScreen.mDeviceContext = nullptr;
        mPrint.mDeviceContext = nullptr;
    }

    // A data set with the columns, rows values 10 c + r, shown by the table.
    GDataSet* AddRun(const std::wstring& name, const std::vector<std::wstring>& columns, int rows)
    {
        GDataSet* set = Brain().GetDataWorld()->CreateDataSet(name);
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            GColumn* column = set->CreateColumn(columns[c]);
            // The value tells where it came from: 21 is row 1 of the third column. Tests rely on
            // this to see which cells were moved or removed.
            for (int r = 0; r < rows; ++r)
                column->AppendValue(10.0 * double(c) + r);
            // An anchor of 0 puts the column at the end of the table's list.
            mTable->InsertColumn(column->GetID(), 0, true);
        }
        return set;
    }
    GColumn* Column(std::size_t index) const
    {
        // The index is a place in the table's list at this moment, hidden columns included, so it
        // means another column after a move or a deletion. An index past the end throws from at().
        return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(mTable->GetColumnIDs().at(index)));
    }
    int ID(std::size_t index) const { return mTable->GetColumnIDs().at(index); }

    // The element's background is its bounds less half a handle on each side.
    void SetBackgroundSize(double width, double height)
    {
        const double s = mTable->GetHandleSize() / 2;
        mTable->SetXBounds(GRealRect(0, 0, width + 2 * s, height + 2 * s));
    }
    void Layout(bool screen = true) { mTable->ResizeElementAreas(screen ? &mScreen : &mPrint); }
    void Draw(bool screen = true)
    {
        // Layout comes first because drawing uses the areas it sets. The recorded calls are
        // cleared in between, so mCalls holds just what the drawing itself did.
        Layout(screen);
        mDC.mCalls.clear();
        mTable->XDrawSelf(screen ? &mScreen : &mPrint);
    }
    GRealRect Area(const std::wstring& name) const { return mTable->GetElementAreaRect(name); }
    // The page's window, in which the cell editor opens, and a layout.
    void OpenWindow()
    {
        // The window must exist before the layout and before any cell editor is opened in it.
        mTable->OS_XInitializeOSUIObject(mPage);
        Layout();
    }

    // Writes the table, then reads it into a new table under a comma locale.
    GUITable* RoundTrip()
    {
        std::wostringstream out;
        // Numbers are written with a decimal point whatever the global locale is. Read then sets a
        // user with decimal commas, so a reader that followed the user's settings would get the
        // widths wrong.
        out.imbue(std::locale::classic());
        mTable->WriteToXDUDStream(out);
        return Read(out.str());
    }
    GUITable* Read(const std::wstring& text)
    {
        auto* table = new GUITable(mPage);
        EXPECT_TRUE(mPage->InsertObject(table, 0, false));
        ScopedCommaUser comma(*Brain().GetPreferences());
        std::wistringstream in(text);
        GFileIO reader(in, 0, L"test");
        // The opening tag has to be taken off the stream first; ReadFromFile then reads what lies
        // inside it.
        EXPECT_EQ(GFileIO::kTagPageTable, reader.GetNextTag());
        table->ReadFromFile(reader);
        return table;
    }

    CountingTable* mTable = nullptr;
    RecordingDC mDC;
    // True makes a context for the screen and false one for print, which is what the screen
    // argument of Layout and Draw chooses between.
    GXDrawingContext mScreen{true};
    GXDrawingContext mPrint{false};
};

// --- Model and persistence ---

TEST_F(DataTable, ARoundTripKeepsTheColumnsInOrderWithTheirWidthsAndSettings)
{
    AddRun(L"Run 1", {L"Time", L"Clock", L"Hidden", L"Wide"}, 3);
    // Type 2 makes the column a time of day, whose default width is 1.4 instead of 0.8. A width of
    // 0.8 is thus a real setting here while it is the default for a plain column, and the written
    // form has to tell the two apart.
    ASSERT_TRUE(Column(1)->SetDataType(2));
    Column(2)->SetVisible(false);
    mTable->SetColumnWidth(ID(1), 0.8);
    mTable->SetColumnWidth(ID(3), 2.25);
    mTable->SetDisplayBlackAndWhite(true);
    // Nothing is laid out in this test, so 2 is compared as stored. A layout of three rows that
    // all fit would set it back to 0.
    mTable->SetStartIndex(2);

    GUITable* read = RoundTrip();
    EXPECT_EQ(mTable->GetColumnIDs(), read->GetColumnIDs()) << "hidden columns are kept in their place";
    EXPECT_EQ(3u, read->GetVisibleColumnIDs().size());
    EXPECT_FALSE(read->HasColumnWidthEntry(ID(0))) << "a width of 0.8 is the default's";
    EXPECT_DOUBLE_EQ(0.8, read->GetColumnWidth(ID(0)));
    EXPECT_NEAR(0.8, read->GetColumnWidth(ID(1)), 1e-5) << "a time of day set to 0.8 keeps it";
    // As documents written before held it: a time of day at 0.8 takes its
    // own default.
    const GUITable* older = Read(L"<PageTable>\n<TableColumn> " + std::to_wstring(ID(1)) +
                                 L" 0.8 </TableColumn>\n</PageTable>\n");
    // A bare 0.8 on a time of day is read as no setting at all, so there is no entry and the width
    // becomes 1.4.
    EXPECT_FALSE(older->HasColumnWidthEntry(ID(1)));
    EXPECT_DOUBLE_EQ(1.4, older->GetColumnWidth(ID(1)));
    EXPECT_DOUBLE_EQ(2.25, read->GetColumnWidth(ID(3)));
    EXPECT_TRUE(read->GetDisplayBlackAndWhite());
    EXPECT_EQ(2, read->GetStartIndex());
    EXPECT_EQ(2, read->GetFontSpec().justification) << "cell values are right-justified";
}

// A time-of-day column's width that only rounds to the default's reads
// back as it was, at any precision a writer uses.
TEST_F(DataTable, ATimeOfDayWidthThatRoundsToTheDefaultsReadsBackAsWritten)
{
    AddRun(L"Run 1", {L"Clock", L"Plain"}, 3);
    ASSERT_TRUE(Column(0)->SetDataType(2));
    for (const double width : {0.8, 0.8 + 1e-13, 0.8 - 1e-13, 0.80000001})
        for (const std::streamsize precision : {std::streamsize{6}, std::streamsize{12}, std::streamsize{17}})
        {
            SCOPED_TRACE(std::to_string(width) + " at " + std::to_string(precision));
            mTable->SetColumnWidth(ID(0), width);
            mTable->SetColumnWidth(ID(1), width);
            std::wostringstream out;
            out.imbue(std::locale::classic());
            // At 6 digits 0.80000001 is written as 0.8, and a bare 0.8 on a time of day would read
            // back as 1.4. At 17 digits 0.8 and 0.8 + 1e-13 are different texts. Each combination
            // has to come back near the width that was set.
            out.precision(precision);
            mTable->WriteToXDUDStream(out);
            const GUITable* read = Read(out.str());
            EXPECT_NEAR(width, read->GetColumnWidth(ID(0)), 1e-5);
            // The plain column goes through the same widths, so the special treatment of a time of
            // day must not disturb it.
            EXPECT_NEAR(width, read->GetColumnWidth(ID(1)), 1e-5);
        }
}

TEST_F(DataTable, AStoredWidthIsKeptUsableAndAFontKeepsAtLeastOnePoint)
{
    AddRun(L"Run 1", {L"A"}, 3);
    const int id = ID(0);
    // The page's width is the upper limit for a stored width: 1e300 comes back as this value.
    const double pageWidth = mPage->GetXBounds().Width();
    const struct
    {
        const wchar_t* width;
        // Says whether the width is kept as the column's own. Zero, negative, infinite, missing or
        // vanishingly small widths leave no entry and the column takes 0.8, while 0.001 is kept
        // but raised to 0.1, the least usable width.
        bool entry;
        double read;
    } cases[] = {
        {L"1.5", true, 1.5},   {L"0", false, 0.8},      {L"-3", false, 0.8},
        {L"inf", false, 0.8},  {L"nan", false, 0.8},    {L"1e300", true, pageWidth},
        {L"0.001", true, 0.1}, {L"1e-200", false, 0.8}, {L"", false, 0.8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.width, c.width + std::wcslen(c.width)));
        GUITable* read = Read(L"<PageTable><TableColumn> " + std::to_wstring(id) + L" " + c.width +
                              L" </TableColumn></PageTable>");
        // The column stays in the list whatever its width text was; only the width is dropped.
        EXPECT_EQ(std::vector<int>{id}, read->GetColumnIDs());
        EXPECT_EQ(c.entry, read->HasColumnWidthEntry(id));
        EXPECT_DOUBLE_EQ(c.read, read->GetColumnWidth(id));
    }
    // A column listed twice is shown once, with its first width.
    const std::wstring entry = L"<TableColumn> " + std::to_wstring(id);
    GUITable* twice = Read(L"<PageTable>" + entry + L" 1.5 </TableColumn>" + entry + L" 2 </TableColumn></PageTable>");
    EXPECT_EQ(std::vector<int>{id}, twice->GetColumnIDs());
    EXPECT_DOUBLE_EQ(1.5, twice->GetColumnWidth(id));
    // Zero, a text that is no number, and a negative size. The number of rows in view comes from
    // dividing by the row height, so the font must not leave that height at zero.
    for (const wchar_t* size : {L"0", L"x", L"-4"})
    {
        GUITable* read =
            Read(std::wstring(L"<PageTable><Font><Size>") + size + L"</Size></Font></PageTable>");
        EXPECT_GE(read->GetFontSpec().size, 1);
        SetBackgroundSize(3, 3);
        read->SetXBounds(mTable->GetXBounds());
        read->ResizeElementAreas(&mScreen);
        EXPECT_GT(read->GetRowHeight(), 0.0);
        EXPECT_GE(read->GetVisibleRowCount(), 0);
    }
}

// Bounds of any size the element keeps (1e99 at most) lay the table out:
// its rows in view and the row under a point are whole numbers however far
// the edges lie, with no conversion out of range.
TEST_F(DataTable, ATableOfAnyBoundsLaysOut)
{
    AddRun(L"Run 1", {L"A", L"B"}, 50);
    const struct
    {
        GRealRect bounds;
        // The true number of rows in view is far beyond a 32-bit integer, so it has to stop at the
        // largest one instead of being converted.
        int rowsInView;
    } cases[] = {{GRealRect(0, 0, 1e99, 1e99), INT32_MAX},
                 {GRealRect(-1e99, -1e99, 1e99, 1e99), INT32_MAX},
                 {GRealRect(0.5, 0.5, 9.5, 1e60), INT32_MAX}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bounds.left << " " << c.bounds.top << " " << c.bounds.right << " "
                                        << c.bounds.bottom);
        mTable->SetXBounds(c.bounds);
        for (const bool screen : {true, false})
        {
            Layout(screen);
            EXPECT_EQ(c.rowsInView, mTable->GetVisibleRowCount());
            const GRealRect rows = Area(kTableRowNumbersArea);
            // Twice the bottom edge lies outside the area and gives no row, although it is just as
            // far beyond the range of an integer. On the edge itself the point still counts as
            // inside, and its row stops at the largest integer.
            EXPECT_EQ(-1, mTable->GetRowAtPoint(GRealPoint(rows.left, 2 * rows.bottom)));
            EXPECT_EQ(INT32_MAX, mTable->GetRowAtPoint(GRealPoint(rows.left, rows.bottom)));
        }
    }
}

TEST_F(DataTable, ResizingScalesTheWidthsButKeepsThemUsableAndReadingBackTheSame)
{
    AddRun(L"Run 1", {L"A", L"B"}, 3);
    mTable->SetColumnWidth(ID(1), 0.2);
    // The widths follow the ratio of the new width to the old: 6 / 4 turns 0.8 into 1.2 and 0.2
    // into 0.3.
    mTable->ResizeInternalObjects(GRealRect(0, 0, 4, 4), GRealRect(0, 0, 6, 4));
    EXPECT_DOUBLE_EQ(1.2, mTable->GetColumnWidth(ID(0)));
    EXPECT_DOUBLE_EQ(0.3, mTable->GetColumnWidth(ID(1)));
    // Now the ratio is 1 / 6: 1.2 becomes 0.2, and 0.3 would become 0.05 but is held at 0.1.
    mTable->ResizeInternalObjects(GRealRect(0, 0, 6, 4), GRealRect(0, 0, 1, 4));
    EXPECT_DOUBLE_EQ(0.2, mTable->GetColumnWidth(ID(0)));
    EXPECT_DOUBLE_EQ(0.1, mTable->GetColumnWidth(ID(1))) << "never narrower than a column can be dragged";
    GUITable* read = RoundTrip();
    for (int id : mTable->GetColumnIDs())
        EXPECT_DOUBLE_EQ(mTable->GetColumnWidth(id), read->GetColumnWidth(id));
    // An empty old rectangle has a width of zero, so there is no ratio to form and the widths stay
    // as they are.
    mTable->ResizeInternalObjects(GRealRect(), GRealRect(0, 0, 5, 5));
    EXPECT_DOUBLE_EQ(0.2, mTable->GetColumnWidth(ID(0))) << "no width to scale from";
}

TEST_F(DataTable, AnIDRemapMovesTheColumnListButNotTheWidthEntry)
{
    AddRun(L"Run 1", {L"A", L"B"}, 3);
    const int oldID = ID(1);
    mTable->SetColumnWidth(oldID, 1.25);
    GStdObject::IDPair pair(oldID, 9999);
    // The pair holds the old ID and then the new one. Only the list of columns takes the new ID,
    // so the width set for the old one is not found under 9999.
    mTable->Message(557, &pair);
    EXPECT_EQ(9999, ID(1));
    EXPECT_TRUE(mTable->HasColumnWidthEntry(oldID));
    EXPECT_FALSE(mTable->HasColumnWidthEntry(9999));
}

TEST_F(DataTable, InsertingMovesAColumnOnlyWhenItsPlaceChanges)
{
    AddRun(L"Run 1", {L"A", L"B", L"C"}, 3);
    const int a = ID(0), b = ID(1), c = ID(2);
    // The second argument is the column to stand in front of, with 0 meaning the end. False means
    // nothing moved: c is already last, and b already stands before c.
    EXPECT_FALSE(mTable->InsertColumn(c, 0, false)) << "already last";
    EXPECT_FALSE(mTable->InsertColumn(b, c, false)) << "already before c";
    EXPECT_FALSE(mTable->InsertColumn(b, b, false));
    EXPECT_FALSE(mTable->InsertColumn(mPage->GetID(), 0, false)) << "not a data column";
    EXPECT_TRUE(mTable->InsertColumn(c, a, false));
    EXPECT_EQ((std::vector<int>{c, a, b}), mTable->GetColumnIDs());
    EXPECT_TRUE(Column(0)->IsBroadcastTarget(mTable->GetID())) << "listened to when added";
    EXPECT_TRUE(mTable->RemoveColumn(a));
    // The second removal finds nothing and says so.
    EXPECT_FALSE(mTable->RemoveColumn(a));
    EXPECT_EQ(std::vector<int>({c, b}), mTable->GetColumnIDs());
}

// --- Messages ---

TEST_F(DataTable, EditCommandsNeedTheFocusAndASelectionButPasteIntoAnyColumnDoesNot)
{
    AddRun(L"Run 1", {L"A"}, 3);
    mTable->SetFocus(true);
    // The table has the focus but no selection yet, so each of these four is refused with 0 and no
    // command is counted.
    for (int message : {13, 14, 15, 20})
        EXPECT_EQ(0, mTable->Message(message, nullptr)) << message;
    EXPECT_EQ(0, mTable->mCommands);
    // Paste goes through without a selection. Further down it also does so without the focus,
    // where message 14 is refused even though a cell is selected.
    EXPECT_EQ(1, mTable->Message(16, nullptr));
    EXPECT_EQ(1, mTable->mCommands);
    mTable->SelectCell(ID(0), 1);
    EXPECT_EQ(2, mTable->Message(14, nullptr));
    mTable->SetFocus(false);
    EXPECT_EQ(0, mTable->Message(14, nullptr));
    EXPECT_EQ(3, mTable->Message(16, nullptr));
}

TEST_F(DataTable, ArrowKeysGoToAGraphWhoseExamineOrTangentReadoutShows)
{
    AddRun(L"Run 1", {L"A"}, 3);
    mTable->SetFocus(true);
    EXPECT_EQ(1, mTable->Message(598, nullptr));
    EXPECT_EQ(1, mTable->Message(599, nullptr));
    // Messages 598 and 599 arrive as the nudges 1 and 2, in that order.
    EXPECT_EQ((std::vector<std::int32_t>{1, 2}), mTable->mNudges);

    auto* graph = new ExamineGraph(mPage);
    ASSERT_TRUE(mPage->InsertObject(graph, 0, false));
    // Each readout is switched on alone and off again, so either one is shown to be enough to keep
    // the keys from the table.
    for (auto show : {&GUIGraph::SetExamineShown, &GUIGraph::SetTangentShown})
    {
        (graph->*show)(true);
        EXPECT_EQ(0, mTable->Message(598, nullptr));
        EXPECT_EQ(0, mTable->Message(599, nullptr));
        (graph->*show)(false);
    }
    // Still the two nudges from before: the refused messages did not reach XNudge. With both
    // readouts off the next one does.
    EXPECT_EQ(2u, mTable->mNudges.size());
    EXPECT_EQ(1, mTable->Message(599, nullptr));
    EXPECT_EQ(3u, mTable->mNudges.size());
}

TEST_F(DataTable, DeletingAColumnAtOrBeforeTheFirstShownScrollsBackButNeverBelowZero)
{
    const struct
    {
        int first;
        int deleted;
        // A deleted place at or before the first shown column takes 1 off it, with 0 as the floor.
        // Deleting 2 with 2 first gives 1, deleting 3 leaves 2, and deleting 0 with 0 first stays
        // at 0.
        int after;
    } cases[] = {{2, 0, 1}, {2, 2, 1}, {2, 3, 2}, {0, 0, 0}, {1, 1, 0}};
    AddRun(L"Run 1", {L"A", L"B", L"C", L"D"}, 3);
    const std::vector<int> ids = mTable->GetColumnIDs();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first * 10 + c.deleted);
        // The message takes the column out of the table's list, so the full list is put back
        // before each case.
        mTable->SetColumnIDs(ids, false);
        mTable->SetFirstVisibleColumn(c.first);
        int id = ids[c.deleted];
        mTable->Message(553, &id);
        EXPECT_EQ(c.after, mTable->GetFirstVisibleColumn());
        EXPECT_FALSE(mTable->IsColumnInList(id));
    }
}

TEST_F(DataTable, WithoutVisibleColumnsThereIsOneRowAndTheNaturalWidthIsTheRowNumbers)
{
    AddRun(L"Run 1", {L"A"}, 7);
    Column(0)->SetVisible(false);
    // The hidden column's seven rows do not count, and the table falls back to a single row.
    EXPECT_EQ(1, mTable->GetRowCount());
    EXPECT_TRUE(mTable->IsEmpty());
    Layout();
    double width = 0, height = 0;
    mTable->GetNaturalSize(width, height);
    EXPECT_GT(mTable->GetRowNumberColumnWidth(), 0.0);
    // With no column to add, the natural width is the row-number column and a fixed 0.15.
    EXPECT_DOUBLE_EQ(mTable->GetRowNumberColumnWidth() + 0.15, width);
    Column(0)->SetVisible(true);
    EXPECT_EQ(7, mTable->GetRowCount());
}

TEST_F(DataTable, ATypedCharacterOpensTheCellEditorWithIt)
{
    AddRun(L"Run 1", {L"A"}, 3);
    OpenWindow();
    mTable->SetFocus(true);
    mTable->SelectCell(ID(0), 1);
    // The character is packed into an int whose address goes with the message. The editor then
    // starts with that character in place of the cell's own text.
    int key = GUITable::MakeCharacterKey(L'7');
    EXPECT_EQ(1, mTable->Message(595, &key));
    EXPECT_EQ(L"7", mTable->GetEditStartText());
    EXPECT_EQ(L"7", mTable->GetCellEdit().OSGetText());
    // False drops the edit, so the cell keeps its value and the check for 0 further down still
    // holds.
    mTable->DeactivateLocalEditIfActive(false);
    mTable->SelectCell(ID(0), 1);
    // A character outside ASCII has to survive the packing as well.
    key = GUITable::MakeCharacterKey(L'\u00e9');
    mTable->Message(595, &key);
    EXPECT_EQ(L"\u00e9", mTable->GetEditStartText());
    mTable->DeactivateLocalEditIfActive(false);
    mTable->ClearSelection();
    // With nothing selected, the edit key picks a cell by itself. The start text 0 is the value of
    // row 0.
    key = 4;
    EXPECT_EQ(1, mTable->Message(595, &key)) << "the edit key selects a cell and opens the editor on its text";
    EXPECT_EQ(L"0", mTable->GetEditStartText());
    EXPECT_TRUE(mTable->IsLocalEditActive());
    EXPECT_TRUE(mTable->HasSelection());
    mTable->DeactivateLocalEditIfActive(false);
}

// --- Layout ---

TEST_F(DataTable, ATwelvePointFontGivesRowsAndHeadersTheirHeights)
{
    AddRun(L"Run 1", {L"A"}, 3);
    SetBackgroundSize(3, 6.9);
    Layout();
    EXPECT_DOUBLE_EQ(0.2, mTable->GetRowHeight());
    const GRealRect background = mTable->GetBackgroundAreaRect();
    // The headers take 0.6 above the cells, which is three rows of 0.2. Tests below use this
    // figure to work out how many rows fit.
    EXPECT_NEAR(0.6, Area(kTableCellsArea).top - background.top, 1e-9);
    EXPECT_NEAR(0.6, Area(kTableColumnNamesArea).bottom - background.top, 1e-9);

    // The row numbers fit the widest of "1", "32" (the last in view) and "3333".
    GXStTextPen pen(&mScreen, mTable->GetFontSpec());
    // The expected width is measured with the table's own font on the same context and not written
    // as a number, because it depends on the fonts present. The layout adds 0.05 to the widest
    // text.
    double widest = 0;
    for (const wchar_t* text : {L"1", L"32", L"3333"})
        widest = std::max(widest, pen.OSGetDrawAtPointExtent(text).x);
    EXPECT_NEAR(widest + 0.05, mTable->GetRowNumberColumnWidth(), 1e-9);
}

TEST_F(DataTable, RowsInViewLeaveRoomForTheScrollBarOnScreenOnly)
{
    AddRun(L"Run 1", {L"A"}, 100);
    SetBackgroundSize(3, 3.0);
    Layout(true);
    // On the screen (3.0 - 0.6 - 0.30) / 0.2 is 10.5, so 10 whole rows. In print only 0.15 is
    // taken off, which gives 11.25 and so 11 rows.
    EXPECT_EQ(static_cast<int>(std::floor((3.0 - 0.6 - 0.30) / 0.2)), mTable->GetVisibleRowCount());
    Layout(false);
    EXPECT_EQ(static_cast<int>(std::floor((3.0 - 0.6 - 0.15) / 0.2)), mTable->GetVisibleRowCount());
    EXPECT_FALSE(mTable->GetVerticalScrollBar().HasPlatformBar()) << "printing has no bars";
    EXPECT_TRUE(Area(kTableHorizontalScrollbarArea).IsEmpty());
}

TEST_F(DataTable, ATableWhoseRowsAllFitStartsAtTheTopWithItsBarDisabled)
{
    AddRun(L"Run 1", {L"A"}, 5);
    SetBackgroundSize(3, 4);
    mTable->SetStartIndex(3);
    Layout();
    // A height of 4 has room for 15 rows and there are 5, so the start of 3 is put back to 0 by
    // the layout, not by SetStartIndex.
    EXPECT_EQ(0, mTable->GetStartIndex());
    EXPECT_FALSE(mTable->GetVerticalScrollBar().OSIsEnabled());

    // Now there are 100 rows, more than fit, so a start of 40 survives the layout and the bar
    // becomes usable.
    for (int i = 0; i < 95; ++i)
        Column(0)->AppendValue(i);
    mTable->SetStartIndex(40);
    Layout();
    EXPECT_EQ(40, mTable->GetStartIndex());
    EXPECT_TRUE(mTable->GetVerticalScrollBar().OSIsEnabled());
}

TEST_F(DataTable, ScrollPositionsFromADocumentOrVanishedDataAreClampedAtLayout)
{
    AddRun(L"Run 1", {L"A", L"B", L"C"}, 100);
    SetBackgroundSize(3, 3);
    const struct
    {
        // Negative positions go to 0. Those past the end go to the last one there is: 500 becomes
        // row 99 of 100, and 7 becomes place 2 of three columns. The start comes in through the
        // document text, the first column through its setter.
        int start;
        int first;
        int startAfter;
        int firstAfter;
    } cases[] = {{-5, -2, 0, 0}, {500, 7, 99, 2}, {50, 1, 50, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.start);
        GUITable* read = Read(L"<PageTable><TableColumn> " + std::to_wstring(ID(0)) + L" 0 </TableColumn>" +
                              L"<TableColumn> " + std::to_wstring(ID(1)) + L" 0 </TableColumn>" +
                              L"<TableColumn> " + std::to_wstring(ID(2)) + L" 0 </TableColumn>" +
                              L"<StartIndex> " + std::to_wstring(c.start) + L" </StartIndex></PageTable>");
        read->SetXBounds(mTable->GetXBounds());
        read->SetFirstVisibleColumn(c.first);
        // The positions are put right during this layout, which is why they are compared after it.
        read->ResizeElementAreas(&mScreen);
        EXPECT_EQ(c.startAfter, read->GetStartIndex());
        EXPECT_EQ(c.firstAfter, read->GetFirstVisibleColumn());
        mDC.mCalls.clear();
        read->XDrawSelf(&mScreen);
        // Even at the clamped ends there must be something to draw.
        EXPECT_FALSE(DrawnTexts(mDC).empty());
    }
}

// --- Hit tests and scrolling ---

TEST_F(DataTable, APointJustRightOfABoundaryBelongsToTheLeftColumnAndBordersReachPastIt)
{
    AddRun(L"Run 1", {L"A", L"B"}, 10);
    SetBackgroundSize(4, 4);
    Layout();
    const GRealRect names = Area(kTableColumnNamesArea);
    const GRealRect cells = Area(kTableCellsArea);
    // Both columns have the default width of 0.8, so their shared edge lies that far from the left
    // of the names.
    const double boundary = names.left + 0.8;
    const double nameY = (names.top + names.bottom) / 2;
    const double cellY = cells.top + 0.1;
    bool onBorder = false;
    int half = 0;
    // The edge itself belongs to the left column, and the point counts as lying in that column's
    // right half, 2. A hundredth of an inch further on, the cells already give the second column.
    EXPECT_EQ(ID(0), mTable->GetColumnAtPoint(GRealPoint(boundary, cellY), &onBorder, &half));
    EXPECT_TRUE(onBorder);
    EXPECT_EQ(2, half);
    EXPECT_EQ(ID(1), mTable->GetColumnAtPoint(GRealPoint(boundary + 0.01, cellY)));
    EXPECT_EQ(ID(0), mTable->GetColumnAtPoint(GRealPoint(boundary + 0.09, nameY), &onBorder))
        << "over the names a border reaches 0.1 in past the edge";
    EXPECT_TRUE(onBorder);
    // The same 0.09 past the edge that still meant the first column over the names means the
    // second one over the cells.
    EXPECT_EQ(ID(1), mTable->GetColumnAtPoint(GRealPoint(boundary + 0.09, cellY), &onBorder));
    EXPECT_EQ(ID(0), mTable->GetColumnAtPoint(GRealPoint(names.left + 0.2, cellY), &onBorder, &half));
    EXPECT_FALSE(onBorder);
    EXPECT_EQ(1, half);
    // Two columns of 0.8 end at 1.6, so 1.7 is past them and no column is found.
    EXPECT_EQ(0, mTable->GetColumnAtPoint(GRealPoint(names.left + 1.7, cellY)));

    EXPECT_EQ(0, mTable->GetRowAtPoint(GRealPoint(0.1, cells.top + 0.01)));
    // Rows are 0.2 high, so 0.45 below the top of the cells lies in row 2. Above the cells the
    // result is -1.
    EXPECT_EQ(2, mTable->GetRowAtPoint(GRealPoint(0.1, cells.top + 0.45)));
    EXPECT_EQ(-1, mTable->GetRowAtPoint(GRealPoint(0.1, cells.top - 0.3)));
    const GRealRect cell = mTable->GetCellRect(2, ID(1));
    // Row 2 starts two row heights down, and the cell of the second column starts at the shared
    // edge.
    EXPECT_NEAR(cells.top + 0.4, cell.top, 1e-9);
    EXPECT_NEAR(boundary, cell.left, 1e-9);
    EXPECT_TRUE(mTable->GetCellRect(500, ID(1)).IsEmpty()) << "not in view";
}

TEST_F(DataTable, EnsuringARowIsVisibleScrollsOnlyWhenItIsOutOfView)
{
    AddRun(L"Run 1", {L"A"}, 200);
    SetBackgroundSize(3, 3);
    Layout();
    const int inView = mTable->GetVisibleRowCount();
    // Row 12 counts as in view from a start of 10 only if more than two rows fit, so this is
    // checked before relying on it.
    ASSERT_GT(inView, 3);
    mTable->SetStartIndex(10);
    mTable->EnsureRowIsVisible(12);
    EXPECT_EQ(10, mTable->GetStartIndex());
    mTable->EnsureRowIsVisible(150);
    EXPECT_EQ(150 - inView, mTable->GetStartIndex()) << "row 150 is the last in view";
    mTable->EnsureRowIsVisible(2);
    EXPECT_EQ(0, mTable->GetStartIndex());
}

TEST_F(DataTable, ScrollingToAColumnBringsItWhollyIntoView)
{
    AddRun(L"Run 1", {L"A", L"B", L"C", L"D", L"E", L"F"}, 3);
    SetBackgroundSize(3.5, 3);
    Layout();
    int first = 0, last = 0;
    mTable->GetVisibleIndexRange(first, last);
    EXPECT_EQ(0, first);
    EXPECT_EQ(2, last) << "a column cut by the edge does not count";
    // Going to the right shows the column as the last whole one. Going back to the left, below,
    // makes the column the first one shown.
    mTable->ScrollToColumn(ID(5));
    mTable->GetVisibleIndexRange(first, last);
    EXPECT_EQ(5, last);
    mTable->ScrollToColumn(ID(1));
    EXPECT_EQ(1, mTable->GetFirstVisibleColumn());
}

// --- Drawing ---

TEST_F(DataTable, AdjacentColumnsOfADataSetShareOneLabel)
{
    GDataSet* one = AddRun(L"First", {L"A", L"B"}, 2);
    AddRun(L"Second", {L"C"}, 2);
    // The order is now A, B, C, D, with D belonging to the first data set. Its columns form two
    // runs split by C, so its name is drawn twice, while A and B share one label.
    GColumn* late = one->CreateColumn(L"D");
    mTable->InsertColumn(late->GetID(), 0, true);
    SetBackgroundSize(5, 3);
    Draw();
    const std::vector<std::string> texts = DrawnTexts(mDC);
    EXPECT_EQ(2u, CountOf(texts, "First")) << "two separated runs";
    EXPECT_EQ(1u, CountOf(texts, "Second"));
}

TEST_F(DataTable, ATooWideNameGivesWayToANonEmptyShortNameOnly)
{
    AddRun(L"Run 1", {L"Temperature of the water bath", L"Pressure of the gas in the flask"}, 2);
    // The columns are 0.8 wide, too little for either name. An empty short name counts as none, so
    // the second column goes on showing its long name.
    Column(0)->SetShortName(L"T");
    Column(1)->SetShortName(L"");
    SetBackgroundSize(4, 3);
    Draw();
    const std::vector<std::string> texts = DrawnTexts(mDC);
    EXPECT_EQ(1u, CountOf(texts, "T"));
    EXPECT_EQ(0u, CountOf(texts, "Temperature of the water bath"));
    EXPECT_EQ(1u, CountOf(texts, "Pressure of the gas in the flask")) << "no short name to fall back on";
}

// A value wider than its cell shows its beginning: a number rounded to
// fewer figures (never its tail, which could read as another number), a
// text cut on the right with an ellipsis; a data-set name wider than its
// header likewise.
TEST_F(DataTable, WhatIsTooWideForItsCellOrHeaderKeepsItsBeginning)
{
    GDataSet* set = AddRun(L"A data set with a long name", {L"V"}, 0);
    GColumn* values = Column(0);
    const double numbers[] = {0.00399999123, -123456.789012, 98765432.1};
    for (std::uint32_t row = 0; row < 3; ++row)
        values->SetValue(row, numbers[row]);
    // The fourth row holds text, to try the other way of shortening: numbers are rounded, text is
    // cut.
    values->SetCellFromText(3, L"Temperature");
    mTable->SetColumnWidth(values->GetID(), 0.8);
    SetBackgroundSize(4, 3);
    Draw();
    const std::vector<std::string> texts = DrawnTexts(mDC);

    // Finds the first drawn text that reads as a number within 5 percent of the given one. The
    // tail of -123456.789012, say 456.789012, is far outside that and would not be found.
    auto drawnNumber = [&](double number)
    {
        for (const std::string& t : texts)
        {
            double read = 0.0;
            if (GTextUtils::TryConvertStringToNumber(GTextUtils::ConvertNarrowToWide(t), &read) &&
                std::fabs(read - number) <= std::fabs(number) * 0.05)
                return t;
        }
        return std::string();
    };
    for (std::uint32_t row = 0; row < 3; ++row)
    {
        const std::string whole = GTextUtils::ConvertWideToNarrow(values->GetValueString(row));
        EXPECT_EQ(0u, CountOf(texts, whole)) << whole << " is too wide for the cell";
        const std::string shown = drawnNumber(numbers[row]);
        EXPECT_FALSE(shown.empty()) << "row " << row;
        EXPECT_LT(shown.size(), whole.size());
    }
    const auto cut = std::find_if(texts.begin(), texts.end(),
                                  [](const std::string& t) { return t.rfind("Te", 0) == 0; });
    ASSERT_NE(texts.end(), cut);
    EXPECT_NE("Temperature", *cut);
    // These three bytes are the ellipsis in UTF-8, so the last three characters of the narrow
    // string are compared.
    EXPECT_EQ("\xE2\x80\xA6", cut->substr(cut->size() - 3)) << *cut;

    const std::string name = GTextUtils::ConvertWideToNarrow(set->GetName());
    EXPECT_EQ(0u, CountOf(texts, name));
    // The label must start like the name and end in the ellipsis, even though the whole name was
    // not drawn anywhere.
    const auto label = std::find_if(texts.begin(), texts.end(),
                                    [](const std::string& t) { return t.rfind("A da", 0) == 0; });
    ASSERT_NE(texts.end(), label);
    EXPECT_EQ("\xE2\x80\xA6", label->substr(label->size() - 3)) << *label;
}

// The same rule in a digital meter: its text is sized to the meter from
// its width at 24 points, but at the few pixels of a small window hinting
// makes some sizes wider than that, and a centred value would lose both its
// ends. There the meter shows the value's beginning, rounded, with its units.
TEST_F(DataTable, AMeterWhoseValueCannotFitShowsItsBeginningAsACellDoes)
{
    AddRun(L"Run 1", {L"V"}, 0);
    GColumn* volts = Column(0);
    volts->SetUnits(L"V");
    volts->SetDecimalPlaces(9);
    auto* meter = dynamic_cast<GUIDigitalMeter*>(GDocument::CreateGUIObjectOfType(76, mPage));
    ASSERT_NE(nullptr, meter);
    ASSERT_TRUE(mPage->InsertObject(meter, 0, false));
    meter->SetXBounds(GRealRect(1, 1, 3.5, 2));
    meter->SetColumn(volts->GetID());
    const double value = -123456.789012345;
    meter->ShowValue(value);
    const std::string whole = GTextUtils::ConvertWideToNarrow(meter->GetShownText());
    // The sign, six digits, the point and nine decimals make 17 characters. The units are not part
    // of this text; they are seen only in the drawing.
    ASSERT_EQ(17u, whole.size());
    int rounded = 0;
    // The page from 30 to 450 pixels high.
    for (int height = 30; height <= 450; height += 15)
    {
        SCOPED_TRACE(height);
        GXDrawingContext small(true);
        small.mDeviceContext = &mDC;
        // The width is 4 / 3 of the height, the same shape as the 10 by 7.5 inch page, so only the
        // resolution changes: a height of 30 gives 4 pixels per inch, 450 gives 60.
        small.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, height * 4 / 3.0, height));
        meter->Message(84, nullptr);
        meter->ResizeElementAreas(&small);
        mDC.mCalls.clear();
        meter->XDrawSelf(&small);
        const std::vector<std::string> texts = DrawnTexts(mDC);
        ASSERT_FALSE(texts.empty());
        // The value's line (or the name, a blank and the value on one line).
        const std::string& line = texts.back();
        // The line must have at least the two characters of the units before its end is cut off
        // and compared.
        ASSERT_GE(line.size(), 2u);
        EXPECT_EQ(" V", line.substr(line.size() - 2)) << line;
        // The search starts before the blank that belongs to the units, so it finds the one
        // between a name and the value. If there is none, the value starts the line.
        const std::size_t blank = line.rfind(' ', line.size() - 3);
        const std::size_t from = blank == std::string::npos ? 0 : blank + 1;
        const std::string number = line.substr(from, line.size() - 2 - from);
        if (number == whole)
            continue;
        // A number close to the value, or its first characters and an
        // ellipsis: never its tail.
        ++rounded;
        double read = 0.0;
        // A rounded number passes when it reads within 5 percent of the value. Otherwise it must
        // be a true beginning of the whole text followed by the ellipsis.
        const bool close = GTextUtils::TryConvertStringToNumber(GTextUtils::ConvertNarrowToWide(number), &read) &&
                           std::fabs(read - value) <= std::fabs(value) * 0.05;
        const bool cut = number.size() >= 3 && number.substr(number.size() - 3) == "\xE2\x80\xA6" &&
                         whole.rfind(number.substr(0, number.size() - 3), 0) == 0;
        EXPECT_TRUE(close || cut) << line;
        EXPECT_LT(number.size(), whole.size()) << line;
    }
    // If every size had shown the whole value, the loop would have passed without testing
    // anything.
    EXPECT_GT(rounded, 0) << "no size left the value too wide: the rule went untried";
}

// A cell the user left empty shows and copies as nothing; a calculation
// that gives no number still says so.
TEST_F(DataTable, ABlankCellShowsEmptyWhileANonNumberResultShowsItsText)
{
    GDataSet* run = AddRun(L"Run 1", {L"A"}, 0);
    GColumn* typed = Column(0);
    typed->SetCellFromText(0, L"1");
    // Writing rows 0 and 2 leaves row 1 in between as a cell nobody filled, and the column has
    // three cells.
    typed->SetCellFromText(2, L"3");
    ASSERT_EQ(3u, typed->GetNumCells());
    GColumn* result = run->CreateColumn(L"Result");
    auto* source = new GCalcColumnSource(Brain().GetSourceServer());
    Brain().GetSourceServer()->AddSource(source);
    source->SetEquation(L"\"A\"*2");
    source->SetOutputColumnID(result->GetID());
    result->SetDataSourceID(source->GetID());
    // The column counts as computed through its source, and that is what sets its number-less cell
    // apart from the typed blank.
    ASSERT_TRUE(result->IsComputedColumn());
    // The value is put in directly, so the test does not depend on the equation giving no number.
    result->SetValue(0, std::numeric_limits<double>::quiet_NaN());
    mTable->InsertColumn(result->GetID(), 1, true);
    SetBackgroundSize(4, 3);
    Draw();
    const std::vector<std::string> texts = DrawnTexts(mDC);
    const std::string notANumber = GTextUtils::ConvertWideToNarrow(GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER"));

    EXPECT_EQ(L"", typed->GetValueString(1));
    EXPECT_EQ(L"", typed->GetCellString(1, true));
    EXPECT_EQ(L"", typed->GetCellString(1, true, typed->GetRowValueFormat(true, false)));
    // The typed column has a cell without a number too, so a count of 2 would mean that the blank
    // had shown the text as well.
    EXPECT_EQ(1u, CountOf(texts, notANumber)) << "only the calculation's cell";
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER"), result->GetValueString(0));

    // Stored as before.
    std::wostringstream out;
    out.imbue(std::locale::classic());
    typed->WriteToXDUDStream(out);
    EXPECT_NE(std::wstring::npos, out.str().find(L"\nZ1 1:\n")) << GTextUtils::ConvertWideToNarrow(out.str());
}

TEST_F(DataTable, CellsStopAtEachColumnsEndWhileRowNumbersContinue)
{
    AddRun(L"Run 1", {L"A"}, 3);
    SetBackgroundSize(3, 3);
    Draw();
    const std::vector<std::string> texts = DrawnTexts(mDC);
    const int inView = mTable->GetVisibleRowCount();
    // The cells hold 0, 1 and 2; the row numbers run from 1 to the last in view.
    EXPECT_EQ(1u, CountOf(texts, std::to_string(inView)));
    // The value 0 is drawn once, as no row number is 0. The text 2 appears twice, as a value and
    // as a row number, and 3 once, as a row number beside an empty place.
    EXPECT_EQ(1u, CountOf(texts, "0"));
    EXPECT_EQ(2u, CountOf(texts, "2"));
    EXPECT_EQ(1u, CountOf(texts, "3")) << "no cell below the column's last";
}

TEST_F(DataTable, PrintShowsNoBarsOrSelectionButKeepsStruckOutLines)
{
    AddRun(L"Run 1", {L"A"}, 4);
    // State 3 marks the cell of row 1 as struck out. The selection goes on another row, so the two
    // kinds of marking cannot be mistaken for each other.
    Column(0)->SetCellState(1, 3);
    mTable->SelectCell(ID(0), 2);
    SetBackgroundSize(3, 3);
    // GXColor channels have 16 bits and the recorded calls 8, so the upper byte is taken.
    const std::string dark = "rgb(" + std::to_string(gDarkDisplayGray.red >> 8) + "," +
                             std::to_string(gDarkDisplayGray.green >> 8) + "," +
                             std::to_string(gDarkDisplayGray.blue >> 8) + ")";
    auto has = [&](const std::string& what)
    {
        return std::any_of(mDC.mCalls.begin(), mDC.mCalls.end(),
                           [&](const std::string& call) { return call.find(what) != std::string::npos; });
    };
    Draw(true);
    EXPECT_TRUE(has("brush " + dark)) << "selection shading on screen";
    const std::size_t screenCalls = mDC.mCalls.size();

    GPreferences& prefs = *Brain().GetPreferences();
    prefs.mPrintOptions.mPrintGridLinesBlack = false;
    Draw(false);
    EXPECT_FALSE(has("brush " + dark)) << "no selection shading in print";
    EXPECT_FALSE(mTable->GetVerticalScrollBar().HasPlatformBar());
    EXPECT_TRUE(has("brush rgb(255,255,255)")) << "white background";
    // Print leaves out the bars and the selection, so it must take fewer calls than the screen
    // did.
    EXPECT_LT(mDC.mCalls.size(), screenCalls);
    const std::string gray = [&]
    {
        const PlatformRGB c = GXColor::GetStandardColor(43).ToPlatformRGB();
        return "pen rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
               std::to_string(c.blue);
    }();
    EXPECT_TRUE(has(gray)) << "gray grid without the preference";

    // The struck-out cell's line runs across the middle of row 1.
    const GRealRect cell = mTable->GetCellRect(1, ID(0));
    // The middle of the cell in inches times 72 gives the pixel row. The text searched for is the
    // end of a line's first point at that height, followed by its second point.
    const int y = static_cast<int>((cell.top + cell.bottom) / 2 * 72);
    EXPECT_TRUE(has("," + std::to_string(y) + ") (")) << "struck-out line kept in print";

    prefs.mPrintOptions.mPrintGridLinesBlack = true;
    Draw(false);
    EXPECT_FALSE(has(gray)) << "black grid with the preference";
}

TEST_F(DataTable, BlackAndWhiteDrawsValuesInBlackButKeepsHeaderColours)
{
    AddRun(L"Run 1", {L"Name"}, 2);
    Column(0)->SetColor(GXColor(0xFFFF, 0, 0));
    // The value 77 is neither another cell's value nor a row number in view, so ColorOf finds this
    // cell.
    Column(0)->AppendValue(77);
    SetBackgroundSize(3, 3);
    Draw();
    EXPECT_EQ("rgb(255,0,0)", ColorOf(mDC, "77"));
    mTable->SetDisplayBlackAndWhite(true);
    Draw();
    EXPECT_EQ("rgb(0,0,0)", ColorOf(mDC, "77"));
    EXPECT_EQ("rgb(255,0,0)", ColorOf(mDC, "Name"));
}

// A look at the table as a user sees it, written where DUNMAR_TABLE_PNG says.
TEST_F(DataTable, RendersIntoAnImage)
{
    GDataSet* run = AddRun(L"Run 1", {L"Time", L"Position", L"Velocity"}, 40);
    Column(1)->SetUnits(L"m");
    Column(0)->SetUnits(L"s");
    Column(2)->SetCellState(3, 3);
    AddRun(L"Run 2", {L"Force"}, 12);
    (void)run;
    SetBackgroundSize(4.2, 4);
    OpenWindow();
    // A range over two columns, and the editor open on another cell.
    mTable->SelectCell(ID(0), 6);
    // The editor is opened first and the range selected afterwards, so both can be seen in the
    // same picture.
    ASSERT_TRUE(mTable->ActivateLocalEditInArea(L"12.5"));
    mTable->SelectCellRange(1, 4, ID(1), ID(2), 0);
    QImage image(720, 540, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    CPainterDC dc(&painter);
    mScreen.mDeviceContext = &dc;
    // Laid out again because the painter device may measure text differently from the recording
    // one used so far.
    mTable->ResizeElementAreas(&mScreen);
    mTable->XDrawSelf(&mScreen);
    // The painter device is a local of this test, so the context goes back to the recording device
    // before that one is gone.
    mScreen.mDeviceContext = &mDC;
    // The editor is a widget of its own and is not part of what the table draws, so it is painted
    // on top at its place.
    if (CWinSmartRichEdit* editor = CWinTarn::GetApp()->GetCurrentInPlaceEdit())
        editor->render(&painter, editor->geometry().topLeft());
    painter.end();
    mTable->DeactivateLocalEditIfActive(false);
    // The cells' background is white and the headers' light gray.
    const GRealRect cells = Area(kTableCellsArea);
    // The sample is taken 3 pixels inside the lower right corner of the cells, away from their
    // edge.
    EXPECT_EQ(qRgb(255, 255, 255), At(image, int(cells.right * 72) - 3, int(cells.bottom * 72) - 3));
    if (const char* path = std::getenv("DUNMAR_TABLE_PNG"))
        image.save(QString::fromLocal8Bit(path));
}

// --- Selection ---

TEST_F(DataTable, ACellRangeRunsBetweenItsColumnsInEitherOrderOrFromTheOneShownToTheEnd)
{
    AddRun(L"Run 1", {L"A", L"B", L"C", L"D"}, 5);
    const struct
    {
        // When one end is hidden, the range runs from the end that is shown to the last shown
        // column. From B to a hidden D gives B and C; from a hidden A to C gives C and D. The
        // order of the two ends makes no difference.
        int a, b, hidden;
        std::vector<int> selected;
    } cases[] = {{1, 2, -1, {1, 2}}, {2, 1, -1, {1, 2}}, {0, 3, -1, {0, 1, 2, 3}}, {3, 0, -1, {0, 1, 2, 3}},
                 {1, 3, 3, {1, 2}},  {3, 1, 3, {1, 2}},  {0, 2, 0, {2, 3}},          {2, 0, 0, {2, 3}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b << " hiding " << c.hidden);
        if (c.hidden >= 0)
            Column(c.hidden)->SetVisible(false);
        // The rows are passed bottom-up, from 4 to 1, to show that the range keeps them that way;
        // code that uses the records has to cope with either order.
        mTable->SelectCellRange(4, 1, ID(c.a), ID(c.b), 0);
        const SDataSelection selection = mTable->GetSelection();
        EXPECT_TRUE(selection.hasSelection);
        std::vector<int> expected;
        for (int index : c.selected)
            expected.push_back(ID(index));
        std::vector<int> got;
        for (const SColumnSelection& record : selection.records)
        {
            got.push_back(record.columnID);
            EXPECT_EQ(std::vector<std::int32_t>{4}, record.starts) << "rows are kept as given";
            EXPECT_EQ(std::vector<std::int32_t>{1}, record.ends);
        }
        EXPECT_EQ(expected, got);
        if (c.hidden >= 0)
            Column(c.hidden)->SetVisible(true);
    }

    // Neither column shown: flagged but empty. A row of -1 or a column of 0
    // changes nothing.
    Column(0)->SetVisible(false);
    Column(1)->SetVisible(false);
    mTable->SelectCellRange(0, 1, ID(0), ID(1), 0);
    EXPECT_TRUE(mTable->GetSelection().hasSelection);
    EXPECT_TRUE(mTable->GetSelection().records.empty());
    mTable->SelectCellRange(0, 1, ID(2), ID(3), 0);
    mTable->SelectCellRange(-1, 1, ID(2), ID(2), 0);
    mTable->SelectCellRange(0, 1, 0, ID(2), 0);
    // The two records are those of the valid call before: the row of -1 and the column of 0 left
    // the selection as it was.
    EXPECT_EQ(2u, mTable->GetSelection().records.size());
}

TEST_F(DataTable, TrueEndsAndColumnNeighboursAndSelectingEverythingWithNothingShown)
{
    AddRun(L"Run 1", {L"A", L"B", L"C"}, 5);
    // One record with three row ranges: from 0 to the end, from 2 to past the end, and from 1 to
    // 3.
    const SColumnSelection record{ID(0), {0, 2, 1}, {-1, 9, 3}};
    const struct
    {
        std::size_t range;
        bool raw;
        // An end of -1, or one past the data such as 9, becomes 5, the number of cells and so one
        // more than the last row. An end inside the data stays as it is, and raw gives the stored
        // number back unchanged.
        std::int32_t end;
    } ends[] = {{0, false, 5}, {0, true, -1}, {1, false, 5}, {1, true, 9}, {2, false, 3}};
    for (const auto& e : ends)
        EXPECT_EQ(e.end, mTable->GetTrueEndSelection(record, e.range, e.raw)) << e.range << e.raw;

    const int a = ID(0), b = ID(1), c = ID(2);
    const struct
    {
        // At the ends the two directions differ: the first column is its own previous one, while
        // the last has 0 as its next. A column that is not in the list gets its own ID back.
        int column, next, previous, nextShown, previousShown;
    } neighbours[] = {{a, b, a, c, a}, {b, c, a, c, a}, {c, 0, b, 0, a}, {999, 999, 999, 999, 999}};
    Column(1)->SetVisible(false);
    for (const auto& n : neighbours)
    {
        SCOPED_TRACE(n.column);
        EXPECT_EQ(n.next, mTable->GetNextColumnID(n.column)) << "hidden columns count";
        EXPECT_EQ(n.previous, mTable->GetPreviousColumnID(n.column));
        EXPECT_EQ(n.nextShown, mTable->GetNextVisibleColumnID(n.column));
        EXPECT_EQ(n.previousShown, mTable->GetPreviousVisibleColumnID(n.column));
    }

    for (int i = 0; i < 3; ++i)
        Column(i)->SetVisible(false);
    // A cell is selected first, so the checks show that selecting everything clears the old
    // selection when no column is shown.
    mTable->SelectCell(a, 1);
    mTable->SelectAllCells(true);
    EXPECT_FALSE(mTable->GetSelection().hasSelection);
    EXPECT_TRUE(mTable->GetSelection().records.empty());
    EXPECT_EQ(-1, mTable->GetFirstSelectedRow());
    EXPECT_EQ(0, mTable->GetFirstSelectedColumnID());
}

TEST_F(DataTable, ADragHeldBelowTheCellsGrowsTheSelectionFasterFurtherOut)
{
    AddRun(L"Run 1", {L"A", L"B"}, 200);
    OpenWindow();
    // The steps depend on elapsed time, so the test moves a clock of its own and does not wait.
    ScopedFakeClock clock(50000);
    const struct
    {
        double below;
        std::uint32_t interval;
        // Further out the steps come sooner and get longer: 0.1 below gives one row every 333
        // milliseconds, 0.5 one row every 100, and 1.5 two rows every 10.
        int rows;
    } cases[] = {{1.5, 10, 2}, {0.1, 333, 1}, {0.5, 100, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.below);
        mTable->SetStartIndex(0);
        Layout();
        mTable->SelectCell(ID(0), 0);
        // The pair holds the cell where the drag began and the one it has reached. Only the second
        // is expected to move with the scrolling.
        mTable->SetDragCells({{ID(0), 0}, {ID(0), 0}});
        const GRealRect cells = Area(kTableCellsArea);
        const GRealPoint point(cells.left + 0.4, cells.bottom + c.below);
        // The first call after a pause may step at once: measure from it.
        clock.Advance(1000);
        mTable->AutoScrollDuringDrag(point);
        const int start = mTable->GetStartIndex();
        const int last = mTable->GetLastSelectedRow();
        // One millisecond short of the interval nothing may move. The one added below completes
        // it.
        clock.Advance(c.interval - 1);
        mTable->AutoScrollDuringDrag(point);
        EXPECT_EQ(start, mTable->GetStartIndex()) << "too soon";
        EXPECT_EQ(last, mTable->GetLastSelectedRow());
        clock.Advance(1);
        mTable->AutoScrollDuringDrag(point);
        EXPECT_EQ(start + c.rows, mTable->GetStartIndex());
        EXPECT_EQ(last + c.rows, mTable->GetLastSelectedRow());
        // The drag's far end follows the last selected row and stays in the column under the
        // point.
        EXPECT_EQ(ID(0), mTable->GetDragCells()[1].first);
        EXPECT_EQ(last + c.rows, mTable->GetDragCells()[1].second);
    }
}

TEST_F(DataTable, ExaminePointsMarkTheirCellsAndScrollToTheLongestColumnsRow)
{
    AddRun(L"Run 1", {L"X", L"Y"}, 100);
    Layout();
    auto* graph = new Graph2D(mPage);
    ASSERT_TRUE(mPage->InsertObject(graph, 0, false));
    const int x = ID(0), y = ID(1);
    const struct
    {
        bool examine, interpolate;
        int row;
        std::vector<std::pair<int, int>> marked;
        // The start row expected afterwards, with -1 where it is enough that row 50 is in view.
        // Without the examine readout, with interpolation on, or with no row, nothing is marked
        // and the start stays at 40.
        int start;
    } cases[] = {{false, false, 50, {}, 40},
                 {true, true, 50, {}, 40},
                 {true, false, -1, {}, 40},
                 {true, false, 0, {{x, 0}, {y, 0}}, 0},
                 {true, false, 50, {{x, 50}, {y, 50}}, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.row);
        graph->SetExamineShown(c.examine);
        graph->SetInterpolationShown(c.interpolate);
        mTable->SetStartIndex(40);
        // One pair names two columns, the base and the y, so one point marks two cells of the same
        // row.
        mTable->SetPoints({{x, y}}, c.row);
        int id = graph->GetID();
        mTable->Message(248, &id);
        EXPECT_EQ(c.marked, mTable->GetHighlightedCells());
        if (c.start >= 0)
            EXPECT_EQ(c.start, mTable->GetStartIndex());
        else
            EXPECT_TRUE(mTable->GetStartIndex() <= 50 && 50 < mTable->GetStartIndex() + mTable->GetVisibleRowCount());
    }
    mTable->Message(247, nullptr);
    EXPECT_TRUE(mTable->GetHighlightedCells().empty());
}

// --- Questions and cell commands ---

TEST_F(DataTable, ClearAndDeleteAreOfferedByProtectionDeletabilityAndWholeness)
{
    AddRun(L"Run 1", {L"A"}, 5);
    GColumn* column = Column(0);
    // Plain objects stand in for the two kinds of source. The column is linked to them by ID, so
    // they have to exist while a case uses them.
    GStdObject fft(28, nullptr);
    GStdObject histogram(27, nullptr);
    const struct
    {
        const char* name;
        std::int32_t start, end;
        bool locked, deletable;
        int source;
        // A column counts as wholly selected with an end of -1 or of its last row, 4. Protection
        // forbids clearing but still lets the whole column be deleted; a column the user may not
        // delete, or one from either source, allows neither.
        bool whole, clear, remove, removeColumn;
    } cases[] = {
        {"part", 0, 3, false, true, 0, false, true, true, false},
        {"whole to -1", 0, -1, false, true, 0, true, true, true, true},
        {"whole bottom row", 0, 4, false, true, 0, true, true, true, true},
        {"protected part", 0, 3, true, true, 0, false, false, false, false},
        {"protected whole", 0, -1, true, true, 0, true, false, true, true},
        {"not deletable", 0, -1, true, false, 0, true, false, false, false},
        {"fft", 0, -1, false, true, 28, true, false, false, false},
        {"histogram", 0, -1, false, true, 27, true, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        column->SetLocked(c.locked);
        column->SetAllowUserDelete(c.deletable);
        column->SetDataSourceID(c.source == 28 ? fft.GetID() : c.source == 27 ? histogram.GetID() : 0);
        SDataSelection selection;
        selection.hasSelection = true;
        selection.records.push_back(SColumnSelection{ID(0), {c.start}, {c.end}});
        mTable->SetSelection(selection);
        EXPECT_EQ(c.whole, mTable->IsWholeColumnSelected(ID(0)));
        EXPECT_EQ(c.clear, mTable->IsSelectionClearableOrDeletable(false));
        EXPECT_EQ(c.remove, mTable->IsSelectionClearableOrDeletable(true));
        EXPECT_EQ(c.removeColumn, mTable->IsSelectionADeletableColumn());
    }
    // The two sources are locals and go away at the end of the test, while the column lives on in
    // the fixture, so the link is undone first.
    column->SetDataSourceID(0);
}

TEST_F(DataTable, ABottomUpSelectionStrikesAndReportsTheSameRowsAsATopDownOne)
{
    AddRun(L"Run 1", {L"A"}, 6);
    GColumn* column = Column(0);
    column->SetCellFromText(0, L"");
    column->SetCellFromText(1, L"note");
    // Row 0 is now empty, row 1 holds text and row 5 is struck out. Only rows 2 to 4 have numbers
    // that count.
    column->SetRowsStruckOut(5, 5, true, false);
    SelectionListener listener;
    listener.Hear(column);
    const struct
    {
        std::int32_t start, end;
        bool broadcast;
        // The values told to listeners are the first and last usable numbers in the range. Rows 0
        // to 4 give 2 and 4 from either direction, 3 to the end gives 3 and 4, and a range without
        // a usable number is not broadcast.
        double first, last;
    } cases[] = {{0, 4, true, 2, 4}, {4, 0, true, 2, 4}, {0, 1, false, 0, 0},
                 {1, 0, false, 0, 0}, {5, 5, false, 0, 0}, {3, -1, true, 3, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        listener.mSelections.clear();
        SDataSelection selection;
        selection.hasSelection = true;
        selection.originID = 77;
        selection.records.push_back(SColumnSelection{ID(0), {c.start}, {c.end}});
        mTable->SetSelection(selection);
        ASSERT_EQ(c.broadcast ? 1u : 0u, listener.mSelections.size());
        if (c.broadcast)
        {
            EXPECT_EQ(ID(0), listener.mSelections[0].columnID);
            EXPECT_EQ(77, listener.mSelections[0].originID);
            EXPECT_EQ(c.first, listener.mSelections[0].firstValue);
            EXPECT_EQ(c.last, listener.mSelections[0].lastValue);
        }
    }

    for (auto [start, end] : {std::pair{2, 4}, std::pair{4, 2}})
    {
        SCOPED_TRACE(start);
        // The second pass works on the same cells, which the restoring at the end of the first
        // pass has made ready again.
        mTable->SetSelection(SDataSelection{true, {SColumnSelection{ID(0), {start}, {end}}}, 0});
        EXPECT_TRUE(mTable->IsAnySelectedCellStruckOutOrNot(false));
        EXPECT_FALSE(mTable->IsAnySelectedCellStruckOutOrNot(true));
        EXPECT_EQ(1, mTable->DoEditStrikeThroughOrRestore(true));
        std::vector<int> states;
        for (std::uint32_t row = 0; row < 6; ++row)
            states.push_back(column->GetCellState(row));
        // Rows 2 to 4 go to state 3, and row 5 had it before. Row 0 is compared with itself
        // because its state is not what is tested here.
        EXPECT_EQ((std::vector<int>{column->GetCellState(0), 1, 3, 3, 3, 3}), states);
        EXPECT_TRUE(mTable->IsAnySelectedCellStruckOutOrNot(true));
        EXPECT_FALSE(mTable->IsAnySelectedCellStruckOutOrNot(false));
        mTable->DoEditStrikeThroughOrRestore(false);
        // Restoring brings back 1, the same state that the untouched row 1 has.
        EXPECT_EQ(1, column->GetCellState(3));
    }
}

TEST_F(DataTable, SomethingIsUnselectedUntilEveryCellOfEveryListedColumnIs)
{
    AddRun(L"Run 1", {L"A", L"B", L"C"}, 5);
    EXPECT_TRUE(mTable->IsAnyCellUnselected());
    mTable->SelectCellRange(0, 4, ID(0), ID(1), 0);
    EXPECT_TRUE(mTable->IsAnyCellUnselected()) << "one column left out";
    mTable->SelectAllCells(true);
    EXPECT_FALSE(mTable->IsAnyCellUnselected());
    mTable->SelectRows(1, 4);
    EXPECT_TRUE(mTable->IsAnyCellUnselected()) << "row 0 left out";
    Column(2)->SetVisible(false);
    mTable->SelectAllCells(true);
    // Selecting everything reaches only the columns shown, so the hidden one still has cells left
    // out. Once its rows are deleted there is nothing left to miss.
    EXPECT_TRUE(mTable->IsAnyCellUnselected()) << "a hidden column with cells";
    Column(2)->DeleteRows(0, 4);
    EXPECT_FALSE(mTable->IsAnyCellUnselected());
}

TEST_F(DataTable, ColumnsMovedToTheFrontKeepTheirOrderAndUnknownOnesAreIgnored)
{
    AddRun(L"Run 1", {L"A", L"B", L"C", L"D"}, 2);
    const std::vector<int> ids = mTable->GetColumnIDs();
    std::vector<int> none;
    // An empty list must leave the order alone.
    mTable->Message(604, &none);
    EXPECT_EQ(ids, mTable->GetColumnIDs());
    std::vector<int> moved{ids[2], 999, ids[0], ids[3]};
    mTable->Message(604, &moved);
    // The moved columns come in the order given, not in their old one, and the column that was not
    // named follows them. The unknown 999 leaves no gap.
    EXPECT_EQ((std::vector<int>{ids[2], ids[0], ids[3], ids[1]}), mTable->GetColumnIDs());
}

// --- Clipboard, paste, clear and delete ---

TEST_F(DataTable, CopyingWithoutASelectionCopiesEveryCellAndSelectsNothing)
{
    AddRun(L"Run 1", {L"A", L"B", L"C"}, 3);
    Column(1)->SetRowsStruckOut(1, 1, true, false);
    Column(2)->DeleteRows(2, 2);
    SelectionListener listener;
    for (int i = 0; i < 3; ++i)
        listener.Hear(Column(i));
    // A struck-out cell and a cell past the end of a shorter column both give an empty field, so
    // every line keeps its three fields and the columns stay lined up.
    EXPECT_EQ(L"0\t10\t20\n1\t\t21\n2\t12\t", mTable->GetSelectedTabText());
    EXPECT_FALSE(mTable->GetSelection().hasSelection);
    EXPECT_TRUE(listener.mSelections.empty()) << "no graph hears of a selection";

    // The first and third columns: the middle one gives empty fields.
    SDataSelection selection;
    selection.hasSelection = true;
    // The first range runs bottom-up, yet its value comes out in row order. Column B has no record
    // and is struck out in row 1 besides, so both of its fields are empty.
    selection.records = {SColumnSelection{ID(0), {1}, {0}}, SColumnSelection{ID(2), {0}, {1}}};
    mTable->SetSelection(selection);
    EXPECT_EQ(L"0\t\t20\n1\t\t21", mTable->GetSelectedTabText());
}

TEST_F(DataTable, CutCellsPasteBackThroughTheClipboard)
{
    AddRun(L"Run 1", {L"A", L"B"}, 4);
    mTable->SetFocus(true);
    mTable->SelectCellRange(1, 2, ID(0), ID(0), 0);
    // The qualified call goes past the counting override to the real command.
    ASSERT_EQ(1, mTable->GUITable::DoEditCut());
    EXPECT_EQ(L"0|3", Cells(Column(0)));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_EDITCUT"), Brain().GetUndoStack().back().label);
    EXPECT_TRUE(mTable->IsEnabledForMessage(15));
    mTable->SelectCell(ID(1), 3);
    ASSERT_EQ(1, mTable->GUITable::DoEditPaste(true));
    // The paste starts at row 3: the value 13 there becomes 1, and the 2 after it makes a new row
    // 4.
    EXPECT_EQ(L"10|11|12|1|2", Cells(Column(1)));
}

TEST_F(DataTable, PastedFieldsFillCellsSkipOrWriteProtectedOnesAndGrowTheTable)
{
    const std::wstring header = GTextUtils::GetStringByKey(L"ZUZI_QK_TABBED_TEXT_HEADER");
    const struct
    {
        const char* name;
        std::wstring text;
        int column, row;
        // A locked column B is passed over when requireEditable is true and written to when it is
        // false. In both cases its field is used up, so the 3 still lands in C.
        bool lockB, requireEditable;
        // An empty field writes an empty text over the old number, but a wholly empty line leaves
        // its row as it was: 7, an empty line and 8 give 7|1|8. After the header text the next two
        // lines are not pasted, so 4 lands in the first row.
        std::vector<std::wstring> cells;
    } cases[] = {
        {"empty field", L"1\t\t3", 0, 0, false, true, {L"1|1", L"\"\"|11", L"3|21"}},
        {"leading tab", L"\t5", 0, 0, false, true, {L"\"\"|1", L"5|11", L"20|21"}},
        {"empty line", L"7\n\n8", 0, 0, false, true, {L"7|1|8", L"10|11", L"20|21"}},
        {"text and CR LF", L"a b\r\n4", 1, 0, false, true, {L"0|1", L"\"a b\"|4", L"20|21"}},
        {"protected skipped", L"1\t2\t3", 0, 1, true, true, {L"0|1", L"10|11", L"20|3"}},
        {"protected written", L"1\t2\t3", 0, 1, true, false, {L"0|1", L"10|2", L"20|3"}},
        {"header", header + L"\nx\ny\n4", 0, 0, false, true, {L"4|1", L"10|11", L"20|21"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The table's columns and the data are removed for each case, because a paste can add
        // rows.
        mTable->RemoveAllColumns();
        Brain().GetDataWorld()->DeleteAllChildren();
        AddRun(L"Run 1", {L"A", L"B", L"C"}, 2);
        Column(1)->SetLocked(c.lockB);
        mTable->SelectCell(ID(c.column), c.row);
        Brain().ClearUndoAndRedo();
        const std::size_t steps = 0;
        EXPECT_TRUE(mTable->PasteClipData(c.text, c.requireEditable));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.cells[i], Cells(Column(i))) << i;
        EXPECT_EQ(3u, mTable->GetColumnIDs().size());
        // The whole paste is one step to undo, however many cells it wrote.
        ASSERT_EQ(steps + 1, Brain().GetUndoStack().size());
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_TABLETEXTEDITPASTE"), Brain().GetUndoStack().back().label);
    }

    // Fields past the last column make columns in the data set written to
    // last, with empty text above the pasted row.
    mTable->RemoveAllColumns();
    Brain().GetDataWorld()->DeleteAllChildren();
    GDataSet* run = AddRun(L"Run 1", {L"A", L"B"}, 2);
    mTable->SelectCell(ID(1), 1);
    mTable->PasteClipData(L"5\t6\t7", true);
    ASSERT_EQ(4u, mTable->GetColumnIDs().size());
    EXPECT_EQ(L"10|5", Cells(Column(1)));
    // Only row 1 was pasted, so row 0 of the new columns is filled with an empty text.
    EXPECT_EQ(L"\"\"|6", Cells(Column(2)));
    EXPECT_EQ(L"\"\"|7", Cells(Column(3)));
    EXPECT_EQ(run, Column(3)->GetParent());
    const SDataSelection pasted = mTable->GetSelection();
    ASSERT_EQ(4u, pasted.records.size()) << "the cell, then the pasted columns";
    EXPECT_EQ(ID(1), pasted.records[1].columnID);
    EXPECT_EQ((std::vector<std::int32_t>{1}), pasted.records[3].starts);
    // The records added for the pasted columns cover just the pasted row.
    EXPECT_EQ((std::vector<std::int32_t>{1}), pasted.records[3].ends);

    // No column took a value: a new data set.
    Column(3)->SetLocked(true);
    mTable->SelectCell(ID(3), 0);
    mTable->PasteClipData(L"5\t6", true);
    ASSERT_EQ(5u, mTable->GetColumnIDs().size());
    // The 5 was meant for the locked column and is dropped. The 6 is past the last column, and
    // with no column written to there is no data set to continue, so it gets one of its own.
    EXPECT_NE(run, Column(4)->GetParent());
    EXPECT_EQ(L"6", Cells(Column(4)));
    EXPECT_EQ(L"\"\"|7", Cells(Column(3)));
}

// Lines pasted into a table that shows no column: as many columns as the
// widest line has fields, one data set, each line a row of them.
TEST_F(DataTable, LinesPastedIntoATableWithoutColumnsAreRowsOfTheSameColumns)
{
    mTable->RemoveAllColumns();
    ASSERT_TRUE(mTable->GetColumnIDs().empty());
    // The four lines are split by a lone CR, a lone LF and a CR LF pair. The last is the widest,
    // with three fields.
    EXPECT_TRUE(mTable->PasteClipData(L"1\t2\r3\t4\n5\r\n6\t\tx", true));
    ASSERT_EQ(3u, mTable->GetColumnIDs().size());
    EXPECT_EQ(L"1|3|5|6", Cells(Column(0)));
    EXPECT_EQ(L"2|4|?|\"\"", Cells(Column(1)));
    // The first value of this column comes in the last line, and the rows above it hold empty
    // text.
    EXPECT_EQ(L"\"\"|\"\"|\"\"|\"x\"", Cells(Column(2)));
    EXPECT_EQ(Column(0)->GetParent(), Column(2)->GetParent());
}

TEST_F(DataTable, AClipboardTextTooLargeToPasteIsRefusedWholeWithAMessage)
{
    AddRun(L"Run 1", {L"A"}, 2);
    std::wstring wide = L"1";
    // Makes 1001 fields in one line.
    for (int i = 0; i < 1000; ++i)
        wide += L"\t1";
    const struct
    {
        std::wstring text;
        // The paste starts at the selected cell, so the row counts as well as the size of the
        // text: 25,000 line breaks from row 19,990,000 reach row 20,015,000.
        int row;
    } cases[] = {{wide, 0}, {L"1\t2", 15'000'000}, {std::wstring(25'000, L'\n') + L"1", 19'990'000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.row);
        mTable->SelectCell(ID(0), c.row);
        Brain().ClearUndoAndRedo();
        const std::size_t steps = 0;
        ScopedMessageBoxLog boxes;
        EXPECT_FALSE(mTable->PasteClipData(c.text, true));
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_PASTE_TOO_LARGE"), boxes.Texts()[0]);
        EXPECT_EQ(L"0|1", Cells(Column(0)));
        EXPECT_EQ(1u, mTable->GetColumnIDs().size());
        // A refused paste leaves no step to undo, just as it leaves the cells and columns alone.
        EXPECT_EQ(steps, Brain().GetUndoStack().size());
    }
}

// A paste that would make a column of more rows than a column holds, or give
// the document more cells than its columns hold together (each column
// written to counted to the last row reached), is refused whole with its
// message; one that fits pastes.
TEST_F(DataTable, APastePastTheRowsOrCellsADocumentHoldsIsRefusedWhole)
{
    AddRun(L"Run 1", {L"A"}, 2);
    // Leaves room for 12 more cells in the document. The fixture's two cells exist already and are
    // not part of that room.
    FillCellsToWithin(*Brain().GetDataWorld()->CreateDataSet(L"Held"), 12);
    const std::wstring told[] = {
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_PASTE_TOO_MANY_ROWS"), L"%LIMIT%", L"10000000"),
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_PASTE_TOO_MANY_CELLS"), L"%LIMIT%", L"100000000")};
    const struct
    {
        const char* what;
        std::wstring text;
        // Rows count from 0, so row 9,999,999 is the last of the 10,000,000 and the second line
        // falls past it. Seven rows across two columns make 14 cells against a room of 12; three
        // rows make 6 and fit.
        int row;
        int message; // -1: pasted
    } cases[] = {
        {"a row past the rows a column holds", L"1\n2", 9'999'999, 0},
        {"seven rows of two fields past a room of twelve", L"1\t2\n3\t4\n5\t6\n7\t8\n9\t0\n1\t2\n3", 0, 1},
        {"three rows of two fields in a room of twelve", L"1\t2\n3\t4\n5\t6", 0, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mTable->SelectCell(ID(0), c.row);
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(c.message < 0, mTable->PasteClipData(c.text, true));
        if (c.message >= 0)
        {
            ASSERT_EQ(1u, boxes.Texts().size());
            EXPECT_EQ(told[c.message], boxes.Texts()[0]);
            EXPECT_EQ(L"0|1", Cells(Column(0)));
            EXPECT_EQ(1u, mTable->GetColumnIDs().size());
            // The room is the same after each refusal, so the next case starts from 12 again. The
            // case that pastes comes last because it uses some of it.
            EXPECT_EQ(12u, GColumn::GetRoomForCells()) << "no cell was taken";
            continue;
        }
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(L"1|3|5", Cells(Column(0)));
        EXPECT_EQ(2u, mTable->GetColumnIDs().size());
    }
}

TEST_F(DataTable, DeletingSeveralRangesOfAColumnRemovesExactlyTheirRows)
{
    AddRun(L"Run 1", {L"A", L"B"}, 10);
    SDataSelection selection;
    selection.hasSelection = true;
    // Rows 3 to 5 selected bottom-up, row 8 by a second record (as a paste
    // appends them), and rows 7 to the end of the second column.
    selection.records = {SColumnSelection{ID(0), {5}, {3}}, SColumnSelection{ID(1), {7}, {-1}},
                         SColumnSelection{ID(0), {8}, {8}}};
    mTable->SetSelection(selection);
    EXPECT_EQ(1, mTable->GUITable::DoEditClearOrDelete(false));
    // The numbers are the rows from before the deletion. Rows 3 to 5 and row 8 go together; if row
    // 8 were looked up after the first range had gone, seven rows would be left and the value 8
    // would stay.
    EXPECT_EQ(L"0|1|2|6|7|9", Cells(Column(0)));
    EXPECT_EQ(L"10|11|12|13|14|15|16", Cells(Column(1)));
    EXPECT_FALSE(mTable->GetSelection().hasSelection);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_EDITDELETE"), Brain().GetUndoStack().back().label);
}

TEST_F(DataTable, AProtectedColumnGoesOnlyWhollyDeletedAndAnEmptiedColumnGoes)
{
    GDataSet* run = AddRun(L"Run 1", {L"A", L"B"}, 3);
    const int a = ID(0), b = ID(1);
    Column(0)->SetLocked(true);
    // Selects one range of one column, with an end of -1 for the whole of it.
    const auto select = [&](int id, std::int32_t start, std::int32_t end)
    { mTable->SetSelection(SDataSelection{true, {SColumnSelection{id, {start}, {end}}}, 0}); };

    select(a, 0, -1);
    mTable->GUITable::DoEditClearOrDelete(true);
    EXPECT_EQ(L"0|1|2", Cells(Column(0))) << "clear leaves a protected column alone";
    select(a, 0, 1);
    mTable->GUITable::DoEditClearOrDelete(false);
    EXPECT_EQ(L"0|1|2", Cells(Column(0))) << "only the whole of it";
    // The same selection that clearing left alone now removes the column, from the data set as
    // well as from the table's list.
    select(a, 0, -1);
    mTable->GUITable::DoEditClearOrDelete(false);
    EXPECT_EQ(nullptr, run->GetColumnByName(L"A"));
    EXPECT_FALSE(mTable->IsColumnInList(a));

    // A column the user may not delete (a sensor's) stays when it is
    // selected beside one that goes.
    GColumn* sensor = run->CreateColumn(L"S");
    sensor->AppendValue(1.0);
    sensor->SetLocked(true);
    sensor->SetAllowUserDelete(false);
    mTable->InsertColumn(sensor->GetID(), 0, true);
    mTable->SetSelection(SDataSelection{
        true, {SColumnSelection{b, {0}, {0}}, SColumnSelection{sensor->GetID(), {0}, {-1}}}, 0});
    // One command meets two columns with different rights: row 0 of B goes, and the wholly
    // selected sensor column stays.
    mTable->GUITable::DoEditClearOrDelete(false);
    EXPECT_EQ(sensor, run->GetColumnByName(L"S"));
    EXPECT_EQ(L"11|12", Cells(run->GetColumnByName(L"B")));

    GColumn* emptied = run->GetColumnByName(L"B");
    ASSERT_NE(nullptr, emptied);
    emptied->DeleteRows(0, 1);
    // The column has no cells left, so there is nothing to clear and the column itself is removed.
    select(b, 0, -1);
    mTable->GUITable::DoEditClearOrDelete(true);
    EXPECT_EQ(nullptr, run->GetColumnByName(L"B")) << "clearing an empty column deletes it";
}

TEST_F(DataTable, AColumnDroppedWhereItAlreadyStandsChangesNothing)
{
    AddRun(L"Run 1", {L"A", L"B", L"C"}, 3);
    Layout();
    const std::vector<int> ids = mTable->GetColumnIDs();
    const GRealRect names = Area(kTableColumnNamesArea);
    // A point in the names, 0.3 into the column at that place, each column being 0.8 wide.
    const auto over = [&](int index) { return GRealPoint(names.left + 0.8 * index + 0.3, names.top + 0.1); };
    const struct
    {
        int dropped, target;
        bool moves;
        // A dropped column goes in front of the one it lands on. A on B is therefore where it
        // already stands, while C on A gives C, A, B.
        std::vector<int> order;
    } cases[] = {{0, 0, false, {0, 1, 2}}, {0, 1, false, {0, 1, 2}}, {2, 0, true, {2, 0, 1}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dropped << " on " << c.target);
        mTable->SetColumnIDs(ids, false);
        std::vector<int> dropped{ids[c.dropped]};
        Brain().ClearUndoAndRedo();
        const std::size_t steps = 0;
        EXPECT_EQ(c.moves, mTable->AcceptDragData(2, &dropped, over(c.target)));
        std::vector<int> order;
        for (int index : c.order)
            order.push_back(ids[index]);
        EXPECT_EQ(order, mTable->GetColumnIDs());
        // A drop that changes nothing must not leave a step to undo.
        EXPECT_EQ(steps + (c.moves ? 1 : 0), Brain().GetUndoStack().size());
    }
}

// --- Keys and the cell editor ---

TEST_F(DataTable, KeysMoveAmongTheShownCellsAndWrapAtTheRowEnds)
{
    AddRun(L"Run 1", {L"A", L"B", L"C", L"D"}, 5);
    OpenWindow();
    mTable->SetFocus(true);
    const struct
    {
        // Keys 8 and 1 go on to the next and previous cell and wrap: from the last column of row 1
        // to the first of row 2, and from the first column of row 1 to the last of row 0. In row 0
        // there is no row above, so the wrap stays in it. Keys 11 and 12 go to the first and last
        // column, and a hidden column is passed over in each case.
        int column, row, key, hidden, toColumn, toRow;
    } cases[] = {{3, 1, 8, -1, 0, 2}, {0, 1, 1, -1, 3, 0}, {0, 0, 1, -1, 3, 0}, {1, 2, 2, -1, 2, 2},
                 {0, 2, 14, -1, 3, 1}, {1, 0, 3, -1, 1, 0}, {1, 4, 4, -1, 1, 5},  {1, 40, 4, -1, 1, 41},
                 {2, 2, 11, -1, 0, 2}, {1, 2, 12, -1, 3, 2}, {0, 2, 8, 1, 2, 2},  {2, 2, 1, 1, 0, 2},
                 {2, 2, 8, 3, 0, 3},  {0, 2, 1, 3, 2, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from " << c.column << "," << c.row << " key " << c.key);
        if (c.hidden >= 0)
            Column(c.hidden)->SetVisible(false);
        // The editor left open by the case before is closed without storing, so the cells stay the
        // same for each case.
        mTable->DeactivateLocalEditIfActive(false);
        mTable->SetStartIndex(0);
        mTable->SelectCell(ID(c.column), c.row);
        EXPECT_TRUE(mTable->XNudge(c.key));
        std::int32_t row = -1;
        std::int32_t column = 0;
        EXPECT_TRUE(mTable->GetFirstSelectedCell(&row, &column));
        EXPECT_EQ(ID(c.toColumn), column);
        EXPECT_EQ(c.toRow, row);
        // Far past the cells the view cannot follow, and no editor opens.
        EXPECT_EQ(c.toRow < 10, mTable->IsLocalEditActive()) << "the editor opens on the new cell";
        if (c.toRow < 10)
        {
            EXPECT_EQ(ID(c.toColumn), mTable->GetEditColumnID());
        }
        if (c.hidden >= 0)
            Column(c.hidden)->SetVisible(true);
    }
    mTable->DeactivateLocalEditIfActive(false);

    // Enter follows the preference.
    for (bool down : {true, false})
    {
        Brain().GetPreferences()->mMoveTableSelectionDown = down;
        mTable->SelectCell(ID(1), 1);
        // From the cell in row 1 of B, Enter goes to row 2 of B when the preference is down, and
        // otherwise to C in row 1.
        mTable->XHandleKeyCommand(7);
        EXPECT_EQ(ID(down ? 1 : 2), mTable->GetFirstSelectedColumnID());
        EXPECT_EQ(down ? 2 : 1, mTable->GetFirstSelectedRow());
        mTable->DeactivateLocalEditIfActive(false);
    }
}

TEST_F(DataTable, EscapeClosesTheEditorKeepingTheCellOrClearsTheSelection)
{
    AddRun(L"Run 1", {L"A"}, 5);
    OpenWindow();
    mTable->SelectCell(ID(0), 2);
    ASSERT_TRUE(mTable->ActivateLocalEditInArea(std::wstring()));
    mTable->GetCellEdit().OSInsertText(L"99");
    // The first Escape only closes the editor and drops the 99; the false result sets it apart
    // from the second one, which clears the selection and returns true.
    EXPECT_FALSE(mTable->XNudge(6));
    EXPECT_FALSE(mTable->IsLocalEditActive());
    EXPECT_EQ(L"0|1|2|3|4", Cells(Column(0)));
    EXPECT_TRUE(mTable->HasSelection());
    EXPECT_EQ(2, mTable->GetFirstSelectedRow());
    EXPECT_TRUE(mTable->XNudge(6));
    EXPECT_FALSE(mTable->HasSelection());
}

TEST_F(DataTable, AnEditedCellIsStoredOnlyWhenChangedAndWithoutLineBreaks)
{
    AddRun(L"Run 1", {L"A"}, 5);
    OpenWindow();
    SelectionListener listener;
    listener.Hear(Column(0));
    const struct
    {
        std::wstring typed;
        // Whether leaving the editor writes the cell. The same text, or a line break alone, writes
        // nothing; in other texts the line break is taken out, so 1 and 7 on two lines become 17.
        bool stored;
        std::wstring cells;
    } cases[] = {{L"2", false, L"0|1|2|3|4"},
                 {L"\r\n", false, L"0|1|2|3|4"},
                 {L"\n", false, L"0|1|2|3|4"},
                 {L"5", true, L"0|1|5|3|4"},
                 {L"1\r\n7", true, L"0|1|17|3|4"},
                 {L"x\ny", true, L"0|1|\"xy\"|3|4"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.cells);
        mTable->SelectCell(ID(0), 2);
        ASSERT_TRUE(mTable->ActivateLocalEditInArea(std::wstring()));
        EXPECT_EQ(ID(0), mTable->GetEditColumnID());
        EXPECT_EQ(2, mTable->GetEditRow());
        // Selects all of the editor's text, so the insertion replaces it and is not added to it.
        mTable->GetCellEdit().OSSetSelection(0, -1);
        mTable->GetCellEdit().OSInsertText(c.typed);
        Brain().ClearUndoAndRedo();
        const std::size_t steps = 0;
        listener.mChanges = 0;
        mTable->DeactivateLocalEditIfActive(true);
        EXPECT_EQ(c.cells, Cells(Column(0)));
        // One step to undo and one data change for a stored edit, and neither for an unchanged
        // one.
        EXPECT_EQ(steps + (c.stored ? 1 : 0), Brain().GetUndoStack().size());
        EXPECT_EQ(c.stored ? 1 : 0, listener.mChanges);
        EXPECT_FALSE(mTable->HasSelection()) << "no cell shows selected after an edit";
        // Puts 2 back, since the next case again expects to start from it.
        Column(0)->SetCellFromText(2, L"2");
    }
}

TEST_F(DataTable, EnterInTheEditorStoresTheCellWithoutTheLineBreakAndMovesDown)
{
    AddRun(L"Run 1", {L"A"}, 5);
    OpenWindow();
    Brain().GetPreferences()->mMoveTableSelectionDown = true;
    mTable->SelectCell(ID(0), 1);
    ASSERT_TRUE(mTable->ActivateLocalEditInArea(std::wstring()));
    mTable->GetCellEdit().OSInsertText(L"9");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The event goes straight to the editor widget and is handled before sendEvent returns, so the
    // results can be checked at once.
    QCoreApplication::sendEvent(CWinTarn::GetApp()->GetCurrentInPlaceEdit(), &press);
    // The typed 9 takes the place of the old 1 and is not put beside it, and the Enter that ended
    // the edit leaves no line break in the cell.
    EXPECT_EQ(L"0|9|2|3|4", Cells(Column(0)));
    EXPECT_EQ(2, mTable->GetFirstSelectedRow());
    // The editor has moved along with the selection and is open on row 2.
    EXPECT_TRUE(mTable->IsLocalEditActive());
    mTable->DeactivateLocalEditIfActive(false);
}

TEST_F(DataTable, NoEditorOpensOnAProtectedOrHiddenAwayCellAndALateEditIsDropped)
{
    GDataSet* run = AddRun(L"Run 1", {L"A", L"B"}, 100);
    OpenWindow();
    Column(1)->SetLocked(true);
    mTable->SelectCell(ID(1), 1);
    EXPECT_FALSE(mTable->ActivateLocalEditInArea(std::wstring())) << "protected";
    // There are 100 rows and far fewer fit, so the editor would have no place in the view for row
    // 90.
    mTable->SelectCell(ID(0), 90);
    EXPECT_FALSE(mTable->ActivateLocalEditInArea(std::wstring())) << "not in view";

    mTable->SelectCell(ID(0), 1);
    ASSERT_TRUE(mTable->ActivateLocalEditInArea(std::wstring()));
    // The static check asks about the selected table, so the table has to be selected besides
    // having an open editor.
    mTable->SetSelected(true);
    EXPECT_TRUE(GUITable::IsSelectedTableEditing());
    mTable->GetCellEdit().OSInsertText(L"5");
    // The column goes away while its cell is being edited. Closing with true would store the 5, so
    // the table has to notice that the column is gone, and still end up with no editor open.
    run->DeleteDataObject(L"A");
    mTable->DeactivateLocalEditIfActive(true);
    EXPECT_FALSE(mTable->IsLocalEditActive());
    EXPECT_FALSE(GUITable::IsSelectedTableEditing());
}
} // namespace
