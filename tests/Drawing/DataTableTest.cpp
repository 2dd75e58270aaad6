// The data table: its column list and widths, what it writes and reads back,
// its messages, its layout (row height, row-number width, scroll bars, rows
// in view), its hit tests and scrolling, and what it draws on the screen and
// in print. Layouts and drawings use a recording device at 72 pixels per inch.
#include "CPainterDC.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GPreferences.h"
#include "GUIGraph.h"
#include "GUITable.h"
#include "GXStTextPen.h"
#include "PageElementFixture.h"
#include "RecordingDC.h"
#include "ScopedCommaUser.h"

#include <QImage>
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
    int DoEditCut() override { return ++mCommands; }
    int DoEditCopy() override { return ++mCommands; }
    int DoEditPaste(bool) override { return ++mCommands; }
    int DoEditClearOrDelete(bool) override { return ++mCommands; }
    void SetFocus(bool focused) { mFocused = focused; }
    bool XNudge(std::int32_t direction) override
    {
        mNudges.push_back(direction);
        return GUITable::XNudge(direction);
    }
    int mCommands = 0;
    std::vector<std::int32_t> mNudges;
};

class ExamineGraph : public GUIGraph
{
public:
    explicit ExamineGraph(GStdObject* parent) : GUIGraph(70, parent) {}
};

std::vector<std::string> DrawnTexts(const RecordingDC& dc)
{
    std::vector<std::string> texts;
    for (const std::string& call : dc.mCalls)
        if (call.rfind("draw text \"", 0) == 0)
            texts.push_back(call.substr(11, call.find('"', 11) - 11));
    return texts;
}

// The colour a text was drawn in, "" when it was not drawn.
std::string ColorOf(const RecordingDC& dc, const std::string& text)
{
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
    return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
}

class DataTable : public PageElementFixture
{
protected:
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
            for (int r = 0; r < rows; ++r)
                column->AppendValue(10.0 * double(c) + r);
            mTable->InsertColumn(column->GetID(), 0, true);
        }
        return set;
    }
    GColumn* Column(std::size_t index) const
    {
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
        Layout(screen);
        mDC.mCalls.clear();
        mTable->XDrawSelf(screen ? &mScreen : &mPrint);
    }
    GRealRect Area(const std::wstring& name) const { return mTable->GetElementAreaRect(name); }

    // Writes the table, then reads it into a new table under a comma locale.
    GUITable* RoundTrip()
    {
        std::wostringstream out;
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
        EXPECT_EQ(GFileIO::kTagPageTable, reader.GetNextTag());
        table->ReadFromFile(reader);
        return table;
    }

    CountingTable* mTable = nullptr;
    RecordingDC mDC;
    GXDrawingContext mScreen{true};
    GXDrawingContext mPrint{false};
};

// --- Model and persistence ---

TEST_F(DataTable, ARoundTripKeepsTheColumnsInOrderWithTheirWidthsAndSettings)
{
    AddRun(L"Run 1", {L"Time", L"Clock", L"Hidden", L"Wide"}, 3);
    ASSERT_TRUE(Column(1)->SetDataType(2));
    Column(2)->SetVisible(false);
    mTable->SetColumnWidth(ID(1), 0.8);
    mTable->SetColumnWidth(ID(3), 2.25);
    mTable->SetDisplayBlackAndWhite(true);
    mTable->SetStartIndex(2);

    GUITable* read = RoundTrip();
    EXPECT_EQ(mTable->GetColumnIDs(), read->GetColumnIDs()) << "hidden columns are kept in their place";
    EXPECT_EQ(3u, read->GetVisibleColumnIDs().size());
    EXPECT_FALSE(read->HasColumnWidthEntry(ID(0))) << "a width of 0.8 is the default's";
    EXPECT_DOUBLE_EQ(0.8, read->GetColumnWidth(ID(0)));
    EXPECT_FALSE(read->HasColumnWidthEntry(ID(1)));
    EXPECT_DOUBLE_EQ(1.4, read->GetColumnWidth(ID(1)))
        << "a time of day written at 0.8 takes its own default";
    EXPECT_DOUBLE_EQ(2.25, read->GetColumnWidth(ID(3)));
    EXPECT_TRUE(read->GetDisplayBlackAndWhite());
    EXPECT_EQ(2, read->GetStartIndex());
    EXPECT_EQ(2, read->GetFontSpec().justification) << "cell values are right-justified";
}

TEST_F(DataTable, AStoredWidthIsKeptUsableAndAFontKeepsAtLeastOnePoint)
{
    AddRun(L"Run 1", {L"A"}, 3);
    const int id = ID(0);
    const double pageWidth = mPage->GetXBounds().Width();
    const struct
    {
        const wchar_t* width;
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
        EXPECT_EQ(std::vector<int>{id}, read->GetColumnIDs());
        EXPECT_EQ(c.entry, read->HasColumnWidthEntry(id));
        EXPECT_DOUBLE_EQ(c.read, read->GetColumnWidth(id));
    }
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

TEST_F(DataTable, ResizingScalesTheWidthsButKeepsThemUsableAndReadingBackTheSame)
{
    AddRun(L"Run 1", {L"A", L"B"}, 3);
    mTable->SetColumnWidth(ID(1), 0.2);
    mTable->ResizeInternalObjects(GRealRect(0, 0, 4, 4), GRealRect(0, 0, 6, 4));
    EXPECT_DOUBLE_EQ(1.2, mTable->GetColumnWidth(ID(0)));
    EXPECT_DOUBLE_EQ(0.3, mTable->GetColumnWidth(ID(1)));
    mTable->ResizeInternalObjects(GRealRect(0, 0, 6, 4), GRealRect(0, 0, 1, 4));
    EXPECT_DOUBLE_EQ(0.2, mTable->GetColumnWidth(ID(0)));
    EXPECT_DOUBLE_EQ(0.1, mTable->GetColumnWidth(ID(1))) << "never narrower than a column can be dragged";
    GUITable* read = RoundTrip();
    for (int id : mTable->GetColumnIDs())
        EXPECT_DOUBLE_EQ(mTable->GetColumnWidth(id), read->GetColumnWidth(id));
    mTable->ResizeInternalObjects(GRealRect(), GRealRect(0, 0, 5, 5));
    EXPECT_DOUBLE_EQ(0.2, mTable->GetColumnWidth(ID(0))) << "no width to scale from";
}

TEST_F(DataTable, AnIDRemapMovesTheColumnListButNotTheWidthEntry)
{
    AddRun(L"Run 1", {L"A", L"B"}, 3);
    const int oldID = ID(1);
    mTable->SetColumnWidth(oldID, 1.25);
    GStdObject::IDPair pair(oldID, 9999);
    mTable->Message(557, &pair);
    EXPECT_EQ(9999, ID(1));
    EXPECT_TRUE(mTable->HasColumnWidthEntry(oldID));
    EXPECT_FALSE(mTable->HasColumnWidthEntry(9999));
}

TEST_F(DataTable, InsertingMovesAColumnOnlyWhenItsPlaceChanges)
{
    AddRun(L"Run 1", {L"A", L"B", L"C"}, 3);
    const int a = ID(0), b = ID(1), c = ID(2);
    EXPECT_FALSE(mTable->InsertColumn(c, 0, false)) << "already last";
    EXPECT_FALSE(mTable->InsertColumn(b, c, false)) << "already before c";
    EXPECT_FALSE(mTable->InsertColumn(b, b, false));
    EXPECT_FALSE(mTable->InsertColumn(mPage->GetID(), 0, false)) << "not a data column";
    EXPECT_TRUE(mTable->InsertColumn(c, a, false));
    EXPECT_EQ((std::vector<int>{c, a, b}), mTable->GetColumnIDs());
    EXPECT_TRUE(Column(0)->IsBroadcastTarget(mTable->GetID())) << "listened to when added";
    EXPECT_TRUE(mTable->RemoveColumn(a));
    EXPECT_FALSE(mTable->RemoveColumn(a));
    EXPECT_EQ(std::vector<int>({c, b}), mTable->GetColumnIDs());
}

// --- Messages ---

TEST_F(DataTable, EditCommandsNeedTheFocusAndASelectionButPasteIntoAnyColumnDoesNot)
{
    AddRun(L"Run 1", {L"A"}, 3);
    mTable->SetFocus(true);
    for (int message : {13, 14, 15, 20})
        EXPECT_EQ(0, mTable->Message(message, nullptr)) << message;
    EXPECT_EQ(0, mTable->mCommands);
    EXPECT_EQ(1, mTable->Message(16, nullptr));
    EXPECT_EQ(1, mTable->mCommands);
    mTable->SetSelectedCell(ID(0), 1);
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
    EXPECT_EQ((std::vector<std::int32_t>{1, 2}), mTable->mNudges);

    auto* graph = new ExamineGraph(mPage);
    ASSERT_TRUE(mPage->InsertObject(graph, 0, false));
    for (auto show : {&GUIGraph::SetExamineShown, &GUIGraph::SetTangentShown})
    {
        (graph->*show)(true);
        EXPECT_EQ(0, mTable->Message(598, nullptr));
        EXPECT_EQ(0, mTable->Message(599, nullptr));
        (graph->*show)(false);
    }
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
        int after;
    } cases[] = {{2, 0, 1}, {2, 2, 1}, {2, 3, 2}, {0, 0, 0}, {1, 1, 0}};
    AddRun(L"Run 1", {L"A", L"B", L"C", L"D"}, 3);
    const std::vector<int> ids = mTable->GetColumnIDs();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first * 10 + c.deleted);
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
    EXPECT_EQ(1, mTable->GetRowCount());
    EXPECT_TRUE(mTable->IsEmpty());
    Layout();
    double width = 0, height = 0;
    mTable->GetNaturalSize(width, height);
    EXPECT_GT(mTable->GetRowNumberColumnWidth(), 0.0);
    EXPECT_DOUBLE_EQ(mTable->GetRowNumberColumnWidth() + 0.15, width);
    Column(0)->SetVisible(true);
    EXPECT_EQ(7, mTable->GetRowCount());
}

TEST_F(DataTable, ATypedCharacterOpensTheCellEditorWithIt)
{
    AddRun(L"Run 1", {L"A"}, 3);
    mTable->SetFocus(true);
    int key = GUITable::MakeCharacterKey(L'7');
    EXPECT_EQ(1, mTable->Message(595, &key));
    EXPECT_EQ(L"7", mTable->GetEditStartText());
    key = GUITable::MakeCharacterKey(L'\u00e9');
    mTable->Message(595, &key);
    EXPECT_EQ(L"\u00e9", mTable->GetEditStartText());
    key = 4;
    EXPECT_EQ(1, mTable->Message(595, &key)) << "the edit key selects a cell and opens an empty editor";
    EXPECT_EQ(L"", mTable->GetEditStartText());
    EXPECT_TRUE(mTable->HasSelection());
}

// --- Layout ---

TEST_F(DataTable, ATwelvePointFontGivesRowsAndHeadersTheirHeights)
{
    AddRun(L"Run 1", {L"A"}, 3);
    SetBackgroundSize(3, 6.9);
    Layout();
    EXPECT_DOUBLE_EQ(0.2, mTable->GetRowHeight());
    const GRealRect background = mTable->GetBackgroundAreaRect();
    EXPECT_NEAR(0.6, Area(kTableCellsArea).top - background.top, 1e-9);
    EXPECT_NEAR(0.6, Area(kTableColumnNamesArea).bottom - background.top, 1e-9);

    // The row numbers fit the widest of "1", "32" (the last in view) and "3333".
    GXStTextPen pen(&mScreen, mTable->GetFontSpec());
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
    EXPECT_EQ(0, mTable->GetStartIndex());
    EXPECT_FALSE(mTable->GetVerticalScrollBar().OSIsEnabled());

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
        read->ResizeElementAreas(&mScreen);
        EXPECT_EQ(c.startAfter, read->GetStartIndex());
        EXPECT_EQ(c.firstAfter, read->GetFirstVisibleColumn());
        mDC.mCalls.clear();
        read->XDrawSelf(&mScreen);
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
    const double boundary = names.left + 0.8;
    const double nameY = (names.top + names.bottom) / 2;
    const double cellY = cells.top + 0.1;
    bool onBorder = false;
    int half = 0;
    EXPECT_EQ(ID(0), mTable->GetColumnAtPoint(GRealPoint(boundary, cellY), &onBorder, &half));
    EXPECT_TRUE(onBorder);
    EXPECT_EQ(2, half);
    EXPECT_EQ(ID(1), mTable->GetColumnAtPoint(GRealPoint(boundary + 0.01, cellY)));
    EXPECT_EQ(ID(0), mTable->GetColumnAtPoint(GRealPoint(boundary + 0.09, nameY), &onBorder))
        << "over the names a border reaches 0.1 in past the edge";
    EXPECT_TRUE(onBorder);
    EXPECT_EQ(ID(1), mTable->GetColumnAtPoint(GRealPoint(boundary + 0.09, cellY), &onBorder));
    EXPECT_EQ(ID(0), mTable->GetColumnAtPoint(GRealPoint(names.left + 0.2, cellY), &onBorder, &half));
    EXPECT_FALSE(onBorder);
    EXPECT_EQ(1, half);
    EXPECT_EQ(0, mTable->GetColumnAtPoint(GRealPoint(names.left + 1.7, cellY)));

    EXPECT_EQ(0, mTable->GetRowAtPoint(GRealPoint(0.1, cells.top + 0.01)));
    EXPECT_EQ(2, mTable->GetRowAtPoint(GRealPoint(0.1, cells.top + 0.45)));
    EXPECT_EQ(-1, mTable->GetRowAtPoint(GRealPoint(0.1, cells.top - 0.3)));
    const GRealRect cell = mTable->GetCellRect(2, ID(1));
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
    Column(0)->SetShortName(L"T");
    Column(1)->SetShortName(L"");
    SetBackgroundSize(4, 3);
    Draw();
    const std::vector<std::string> texts = DrawnTexts(mDC);
    EXPECT_EQ(1u, CountOf(texts, "T"));
    EXPECT_EQ(0u, CountOf(texts, "Temperature of the water bath"));
    EXPECT_EQ(1u, CountOf(texts, "Pressure of the gas in the flask")) << "no short name to fall back on";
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
    EXPECT_EQ(1u, CountOf(texts, "0"));
    EXPECT_EQ(2u, CountOf(texts, "2"));
    EXPECT_EQ(1u, CountOf(texts, "3")) << "no cell below the column's last";
}

TEST_F(DataTable, PrintShowsNoBarsOrSelectionButKeepsStruckOutLines)
{
    AddRun(L"Run 1", {L"A"}, 4);
    Column(0)->SetCellState(1, 3);
    mTable->SetSelectedCell(ID(0), 2);
    SetBackgroundSize(3, 3);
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
    mTable->SetSelectedCell(ID(1), 2);
    SetBackgroundSize(4.2, 4);
    QImage image(720, 540, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    CPainterDC dc(&painter);
    mScreen.mDeviceContext = &dc;
    mTable->ResizeElementAreas(&mScreen);
    mTable->XDrawSelf(&mScreen);
    mScreen.mDeviceContext = &mDC;
    painter.end();
    // The cells' background is white and the headers' light gray.
    const GRealRect cells = Area(kTableCellsArea);
    EXPECT_EQ(qRgb(255, 255, 255), At(image, int(cells.right * 72) - 3, int(cells.bottom * 72) - 3));
    if (const char* path = std::getenv("DUNMAR_TABLE_PNG"))
        image.save(QString::fromLocal8Bit(path));
}
} // namespace
