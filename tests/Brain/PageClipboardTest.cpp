// The page's clipboard: which forms a copy puts on the clipboard, the
// page-object text and its sections, pasting it into the same and another
// document, text from elsewhere, and dropping data objects on the page.
#include "DocumentFixture.h"

#include "CWinChildView.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDrawing.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIDigitalMeter.h"
#include "GUIGauge.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataStatistics.h"
#include "GUIRect.h"
#include "GUITable.h"
#include "GUITextEdit.h"
#include "GUIThermometer.h"
#include "GUtils.h"
#include "PlatformClipboard.h"
#include "SDependencyIDList.h"
#include "ScopedCommaUser.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;

// A statistics box whose selected text the test sets.
class TextHelper : public GUIHelperDataStatistics
{
public:
    using GUIHelperDataStatistics::GUIHelperDataStatistics;
    std::wstring GetSelectedTabText() const override { return mText; }
    std::wstring mText = L"Mean\t2.5";
};

// What the system clipboard holds.
struct Forms
{
    bool text = false;
    bool objects = false;
    bool picture = false;
};

class PageClipboard : public DocumentFixture
{
public:
    PageClipboard() : mPage(*Document().GetCurrentPage()) { QGuiApplication::clipboard()->clear(); }
    ~PageClipboard() override { QGuiApplication::clipboard()->clear(); }

    template <typename Kind> Kind* Add(const GRealRect& bounds)
    {
        auto* object = new Kind(&mPage);
        object->SetXBounds(bounds);
        EXPECT_TRUE(mPage.InsertObject(object, 0, false));
        return object;
    }

    // A data set of the name with columns "X", "Y", ... of the values
    // (column c, row r: first + 10 c + r).
    GDataSet* Run(const std::wstring& name, int columns, int rows, double first = 1.0)
    {
        GDataSet* set = mBrain.GetDataWorld()->CreateDataSet(name);
        for (int c = 0; c < columns; ++c)
        {
            GColumn* column = set->CreateColumn(std::wstring(1, static_cast<wchar_t>(L'X' + c)));
            for (int r = 0; r < rows; ++r)
                column->AppendValue(first + 10.0 * c + r);
        }
        return set;
    }
    static Ids ColumnsOf(GDataSet* set) { return set->GetColumnIDs(true); }

    // A graph of the second column against the first.
    GUIGraphCartesian* GraphOf(GDataSet* set, const GRealRect& bounds)
    {
        auto* graph = Add<GUIGraphCartesian>(bounds);
        const Ids columns = ColumnsOf(set);
        graph->SetBaseColumnID(columns.at(0), false);
        graph->AddTrace(columns.at(1), columns.at(0));
        return graph;
    }

    static Forms ReadForms()
    {
        Forms forms;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data)
            return forms;
        forms.text = data->hasText();
        forms.objects = data->hasFormat(QString::fromStdWString(
            PlatformClipboard::GetFormatMimeType(CWinChildView::GetGUIObjectsClipboardFormat())));
        forms.picture = data->hasFormat(QStringLiteral("image/bmp"));
        return forms;
    }

    std::wstring ObjectText(const std::list<GUIObject*>& objects)
    {
        std::wstring text;
        mPage.PageObjectsToText(objects, text);
        return text;
    }

    bool Paste(std::wstring text) { return mPage.AcceptClipData(7, &text); }

    // Pastes the text onto the emptied page, lets the posted messages run
    // and copies every object, naming another document as the source.
    std::wstring PasteOntoEmptyPageAndCopy(const std::wstring& text)
    {
        for (GUIObject* object : Objects())
            GStdObject::DeleteChildByID(&mPage, object->GetID());
        EXPECT_TRUE(Paste(text));
        GMessenger::DeliverAllPendingMessages();
        const std::vector<GUIObject*> objects = Objects();
        std::wstring copied = ObjectText(std::list<GUIObject*>(objects.begin(), objects.end()));
        const std::wstring identity = L"<FileIDString>" + Document().GetFileIDString() + L"</FileIDString>";
        const std::size_t at = copied.find(identity);
        if (at != std::wstring::npos)
            copied.replace(at, identity.size(), L"<FileIDString>other</FileIDString>");
        return copied;
    }

    std::vector<GUIObject*> Objects() const { return mPage.GetGUIObjectPtrVector(); }
    Ids SelectedIDs() const { return mPage.GetSelectedObjectIDs(); }
    int DataSetCount() { return mBrain.GetDataWorld()->GetChildCount(); }

    GPage& mPage;
};

TEST_F(PageClipboard, EachCopyPutsTheFormsItsObjectsWant)
{
    struct Case
    {
        const char* what;
        std::function<std::list<GUIObject*>(PageClipboard&)> objects;
        Forms expected;
        std::wstring plainText;
    };
    const std::vector<Case> cases = {
        {"one table: its cells as text, and the objects",
         [](PageClipboard& t)
         {
             auto* table = t.Add<GUITable>(GRealRect(1, 1, 3, 3));
             table->AddColumns(ColumnsOf(t.Run(L"Run", 2, 2)), nullptr);
             return std::list<GUIObject*>{table};
         },
         {true, true, false},
         L"1\t11\n2\t12"},
        {"one graph: a picture and the objects",
         [](PageClipboard& t) {
             return std::list<GUIObject*>{t.GraphOf(t.Run(L"Run", 2, 3), {1, 1, 4, 4})};
         },
         {false, true, true},
         L""},
        {"a graph with its curve-fit box: the box, copied with another, is part of the picture",
         [](PageClipboard& t)
         {
             auto* graph = t.GraphOf(t.Run(L"Run", 2, 3), {1, 1, 4, 4});
             auto* fit = t.Add<GUIHelperDataCurveFit>(GRealRect(2, 2, 3, 3));
             fit->SetSubordinateToID(graph->GetID());
             return std::list<GUIObject*>{graph, fit};
         },
         {false, true, true},
         L""},
        {"an analysis box with its graph: text only when alone, so here a picture",
         [](PageClipboard& t)
         {
             auto* graph = t.GraphOf(t.Run(L"Run", 2, 3), {1, 1, 4, 4});
             auto* box = t.Add<TextHelper>(GRealRect(2, 2, 3, 3));
             box->SetSubordinateToID(graph->GetID());
             return std::list<GUIObject*>{graph, box};
         },
         {false, true, true},
         L""},
        {"an analysis box without its graph: only its text, as it cannot be pasted alone",
         [](PageClipboard& t)
         {
             auto* graph = t.GraphOf(t.Run(L"Run", 2, 3), {1, 1, 4, 4});
             auto* box = t.Add<TextHelper>(GRealRect(2, 2, 3, 3));
             box->SetSubordinateToID(graph->GetID());
             return std::list<GUIObject*>{box};
         },
         {true, false, false},
         L"Mean\t2.5"},
        {"a rectangle and a text box: both forms and the objects",
         [](PageClipboard& t)
         {
             auto* text = t.Add<GUITextEdit>(GRealRect(1, 1, 2, 2));
             text->SetText(L"Notes");
             auto* empty = t.Add<GUITextEdit>(GRealRect(1, 3, 2, 4));
             return std::list<GUIObject*>{t.Add<GUIRect>(GRealRect(3, 3, 4, 4)), text, empty};
         },
         {true, true, true},
         L"Notes\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QGuiApplication::clipboard()->clear();
        mPage.DeleteAllChildren();
        const std::list<GUIObject*> objects = c.objects(*this);
        EXPECT_EQ(c.expected.objects, mPage.PageObjectsToClipboard(objects));
        const Forms forms = ReadForms();
        EXPECT_EQ(c.expected.text, forms.text);
        EXPECT_EQ(c.expected.objects, forms.objects);
        EXPECT_EQ(c.expected.picture, forms.picture);
        EXPECT_EQ(c.plainText, QGuiApplication::clipboard()->text().toStdWString());
        // The copy leaves the clipboard closed.
        EXPECT_EQ(nullptr, PlatformClipboard::GetOwner());
        if (forms.objects)
        {
            std::wstring read;
            ASSERT_TRUE(mPage.OS_XGetClipboardText(read));
            EXPECT_EQ(ObjectText(objects), read);
        }
        mBrain.GetDataWorld()->DeleteAllDataSets();
    }
}

TEST_F(PageClipboard, ThePageObjectTextHoldsItsSectionsInOrderWithFileNumbers)
{
    ScopedCommaUser comma(*mBrain.GetPreferences());
    mPage.SetXBounds(GRealRect(0.1234567891, 0, 10.5, 7.25));
    Document().SetFileIDString(L"doc <one>");
    GDataSet* run = Run(L"Run", 3, 2, 0.123456789012);
    GDataSet* other = Run(L"Other", 2, 2);
    auto* graph = GraphOf(run, {1, 1, 4, 4});
    auto* fit = Add<GUIHelperDataCurveFit>(GRealRect(2, 2, 3, 3));
    fit->SetSubordinateToID(graph->GetID());
    GFunctionModel* model = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(L"Fit 1");
    fit->SetFunctionModelID(model->GetID());

    const std::wstring text = ObjectText({graph, fit});
    const std::vector<std::wstring> order = {
        L"<CurrentPageBounds>0.1234567891 0 10.5 7.25</CurrentPageBounds>",
        L"<FileIDString>" + GTextUtils::EscapeForTag(L"doc <one>", false) + L"</FileIDString>",
        L"<PageGraphCartesian>",
        L"<PageHelperDataCurveFit>",
        L"<Stop>End of GUIObjects</Stop>",
        L"<FunctionModel>",
        L"<Stop>End of CurveFit FunctionModels</Stop>",
        L"<Stop>End of DataWorld Objects</Stop>",
        L"<Stop>End of SourceServer Objects</Stop>",
        L"<DataSet>",
        L"<Stop>End of DataWorld Objects</Stop>",
        L"<Stop>End of SourceServer Objects</Stop>",
    };
    std::size_t at = 0;
    for (const std::wstring& part : order)
    {
        const std::size_t found = text.find(part, at);
        ASSERT_NE(std::wstring::npos, found)
            << GTextUtils::ConvertWideToNarrow(part) << " after " << at << "\n"
            << GTextUtils::ConvertWideToNarrow(text);
        at = found + part.size();
    }
    // The second data pass holds the data set with the two plotted columns
    // only; the other data set is not shown and stays out.
    EXPECT_EQ(std::wstring::npos, text.find(L"Other"));
    EXPECT_NE(std::wstring::npos, text.find(L"0.123456789012"));
    EXPECT_EQ(std::wstring::npos, text.find(L"0,1234"));
    EXPECT_EQ(std::wstring::npos, text.find(L">Z<"));
    // Every write flag is on again afterwards.
    for (GDataSet* set : {run, other})
    {
        EXPECT_TRUE(set->IsWriteOn());
        for (int id : ColumnsOf(set))
            EXPECT_TRUE(GStdObject::GetObjectPtrFromID(id)->IsWriteOn());
    }
}

TEST_F(PageClipboard, PastingIntoItsOwnDocumentKeepsTheDataAndSelectsTheCopies)
{
    mPage.SetXBounds(GRealRect(0, 0, 10, 7.5));
    GDataSet* run = Run(L"Run", 2, 3);
    auto* graph = GraphOf(run, {1, 1, 4, 4});
    auto* box = Add<GUIRect>(GRealRect(5, 1, 6, 2));
    box->SetSelected(true);
    const std::wstring text = ObjectText({graph});
    const Ids dataBefore = mBrain.GetDataWorld()->GetDeepChildIDVector();
    mBrain.mUndoLabels.clear();

    ASSERT_TRUE(Paste(text));
    EXPECT_EQ(dataBefore, mBrain.GetDataWorld()->GetDeepChildIDVector());
    ASSERT_EQ(3u, Objects().size());
    auto* copy = dynamic_cast<GUIGraphCartesian*>(Objects().back());
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(graph->GetID(), copy->GetID());
    EXPECT_EQ(graph->GetBaseColumnID(), copy->GetBaseColumnID());
    EXPECT_EQ(graph->GetPlottedColumnIDs(false), copy->GetPlottedColumnIDs(false));
    EXPECT_EQ(Ids{copy->GetID()}, SelectedIDs());
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_ACCEPTCLIPDATA")},
              mBrain.mUndoLabels);

    // Each copy that would cover an object moves a quarter inch aside, and
    // only the latest is selected.
    EXPECT_EQ(GRealRect(1.25, 1.25, 4.25, 4.25), copy->GetXBounds());
    ASSERT_TRUE(Paste(text));
    ASSERT_EQ(4u, Objects().size());
    EXPECT_EQ(GRealRect(1.5, 1.5, 4.5, 4.5), Objects().back()->GetXBounds());
    EXPECT_EQ(Ids{Objects().back()->GetID()}, SelectedIDs());
}

TEST_F(PageClipboard, PastingIntoAnotherDocumentBringsItsDataRenumbered)
{
    Document().SetFileIDString(L"first");
    GDataSet* run = Run(L"Run", 2, 3);
    auto* graph = GraphOf(run, {1, 1, 4, 4});
    const std::wstring text = ObjectText({graph});
    const Ids oldColumns = ColumnsOf(run);

    // The other document: its own identity and its empty starting data set.
    Document().SetFileIDString(L"second");
    mPage.DeleteAllChildren();
    GDataSet* empty = mBrain.GetDataWorld()->CreateDataSet(L"Data Set");
    empty->SetAutoCreated(true);
    const int emptyID = empty->GetID();

    ASSERT_TRUE(Paste(text));
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(emptyID));
    ASSERT_EQ(2, DataSetCount());
    auto* pasted = dynamic_cast<GDataSet*>(mBrain.GetDataWorld()->GetChildPtrFromIndex(1));
    ASSERT_NE(nullptr, pasted);
    const Ids newColumns = ColumnsOf(pasted);
    ASSERT_EQ(2u, newColumns.size());
    for (int id : newColumns)
        EXPECT_EQ(oldColumns.end(), std::find(oldColumns.begin(), oldColumns.end(), id));
    ASSERT_EQ(1u, Objects().size());
    auto* copy = dynamic_cast<GUIGraphCartesian*>(Objects().front());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(newColumns[0], copy->GetBaseColumnID());
    EXPECT_EQ(Ids{newColumns[1]}, copy->GetPlottedColumnIDs(false));
    EXPECT_EQ(3u, dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(newColumns[1]))->GetNumCells());
    // The brain hears of the new data.
    EXPECT_EQ(Ids{85}, mBrain.Received({85}));
}

// Meters pasted with the data set of their column show the pasted column,
// as the graph pasted with them does.
TEST_F(PageClipboard, PastedMetersShowThePastedColumn)
{
    Document().SetFileIDString(L"first");
    GDataSet* run = Run(L"Run", 2, 3);
    auto* graph = GraphOf(run, {1, 1, 4, 4});
    const Ids oldColumns = ColumnsOf(run);
    std::list<GUIObject*> copied{graph};
    for (GUIMeter* meter : std::initializer_list<GUIMeter*>{Add<GUIDigitalMeter>({5, 1, 6, 2}),
                                                            Add<GUIGauge>({5, 3, 7, 5}),
                                                            Add<GUIThermometer>({8, 1, 9, 5})})
    {
        meter->SetColumn(oldColumns.at(1));
        ASSERT_EQ(oldColumns.at(1), meter->GetColumnID());
        copied.push_back(meter);
    }
    const std::wstring text = ObjectText(copied);

    Document().SetFileIDString(L"second");
    mPage.DeleteAllChildren();
    ASSERT_TRUE(Paste(text));
    GMessenger::DeliverAllPendingMessages();
    ASSERT_EQ(2, DataSetCount());
    auto* pasted = dynamic_cast<GDataSet*>(mBrain.GetDataWorld()->GetChildPtrFromIndex(1));
    ASSERT_NE(nullptr, pasted);
    const Ids newColumns = ColumnsOf(pasted);
    ASSERT_EQ(2u, newColumns.size());
    ASSERT_NE(oldColumns.at(1), newColumns.at(1));
    int meters = 0;
    for (GUIObject* object : Objects())
        if (auto* meter = dynamic_cast<GUIMeter*>(object))
        {
            SCOPED_TRACE(meter->GetClassName());
            ++meters;
            EXPECT_EQ(newColumns.at(1), meter->GetColumnID());
        }
    EXPECT_EQ(3, meters);
}

// A graph that asks each column it shows for what the column depends on
// before it names the column, as a copy needs (the graph base's own answer
// names the columns alone so far).
class GraphAskingItsColumns : public GUIGraphCartesian
{
public:
    using GUIGraphCartesian::GUIGraphCartesian;
    int Message(int message, void* data) override
    {
        auto* request = static_cast<SDependencyIDList*>(data);
        if (message == 471 && request && !request->flag)
            for (int id : GetPlottedColumnIDs(false))
                if (GStdObject* column = GStdObject::GetObjectPtrFromID(id))
                    column->CollectDependencies(request);
        return GUIGraphCartesian::Message(message, data);
    }
};

// A graph of a calculated column brings the column's source along into
// another document: the pasted column is computed from the pasted input.
TEST_F(PageClipboard, AGraphOfACalculatedColumnPastesAColumnThatIsComputedAgain)
{
    Document().SetFileIDString(L"first");
    GDataSet* run = Run(L"Run", 2, 3);
    GColumn* x = run->GetColumnByName(L"X");
    GColumn* y = run->GetColumnByName(L"Y");
    auto* calc = new GCalcColumnSource(mBrain.GetSourceServer());
    mBrain.GetSourceServer()->AddSource(calc);
    calc->SetEquation(L"\"X\"*2");
    calc->SetOutputColumnID(y->GetID());
    y->SetDataSourceID(calc->GetID());
    calc->FilterData(nullptr);
    ASSERT_EQ(4.0, y->GetValueAt(1));
    auto* graph = Add<GraphAskingItsColumns>({1, 1, 4, 4});
    graph->SetBaseColumnID(x->GetID(), false);
    graph->AddTrace(y->GetID(), x->GetID());
    const std::wstring text = ObjectText({graph});

    Document().SetFileIDString(L"second");
    mPage.DeleteAllChildren();
    ASSERT_TRUE(Paste(text));
    GMessenger::DeliverAllPendingMessages();
    ASSERT_EQ(2, DataSetCount());
    auto* pasted = dynamic_cast<GDataSet*>(mBrain.GetDataWorld()->GetChildPtrFromIndex(1));
    ASSERT_NE(nullptr, pasted);
    GColumn* pastedX = pasted->GetColumnByName(L"X");
    GColumn* pastedY = pasted->GetColumnByName(L"Y");
    ASSERT_TRUE(pastedX && pastedY);
    ASSERT_TRUE(pastedY->IsComputedColumn());
    auto* pastedCalc = dynamic_cast<GCalcColumnSource*>(pastedY->GetDataSourcePtr());
    ASSERT_NE(nullptr, pastedCalc);
    EXPECT_NE(calc, pastedCalc);
    EXPECT_EQ(pastedY->GetID(), pastedCalc->GetOutputColumnID());

    pastedX->SetValue(1, 10);
    pastedX->Broadcast(94, pastedX);
    EXPECT_EQ(20.0, pastedY->GetValueAt(1)) << "computed from the pasted input";
    EXPECT_EQ(4.0, y->GetValueAt(1)) << "the original is left alone";
    x->SetValue(0, 5);
    x->Broadcast(94, x);
    EXPECT_EQ(10.0, y->GetValueAt(0));
    EXPECT_EQ(2.0, pastedY->GetValueAt(0)) << "nor does the copy follow the original's input";
}

// The copy writes the page-object text straight into the clipboard's UTF-16
// units, and the paste reads it straight from them: what the clipboard holds
// is the text PageObjectsToText gives, characters outside ASCII and above
// U+FFFF included, and pasting it makes the same data as pasting that text.
// Enough rows that the cells are read over many refills of the reader.
TEST_F(PageClipboard, ACopyAndPasteThroughTheClipboardCarryTheTextWhole)
{
    Document().SetFileIDString(L"first");
    GDataSet* run = Run(L"Lauf \u00E9 \U0001F600", 2, 5000, 0.125);
    GColumn* y = mBrain.GetDataWorld()->GetColumn(ColumnsOf(run).at(1));
    y->SetName(L"H\u00F6he \U0001F680", false);
    y->SetText(7, L"caf\u00E9 \u20AC \U0001F600");
    y->SetText(4000, L"<b>&amp;</b>");
    y->SetCellState(9, GCell::kStruckOut);
    auto* graph = GraphOf(run, {1, 1, 4, 4});
    const std::wstring text = ObjectText({graph});
    ASSERT_TRUE(mPage.PageObjectsToClipboard({graph}));
    std::wstring read;
    ASSERT_TRUE(mPage.OS_XGetClipboardText(read));
    EXPECT_TRUE(read == text) << "the clipboard holds the page-object text";

    Document().SetFileIDString(L"second");
    mPage.DeleteAllChildren();
    ASSERT_TRUE(Paste(text));
    mPage.PasteFromClipboard();
    ASSERT_EQ(3, DataSetCount());
    ASSERT_EQ(2u, Objects().size()) << "both pastes made a graph";
    auto cellsOf = [&](int index)
    {
        auto* set = dynamic_cast<GDataSet*>(mBrain.GetDataWorld()->GetChildPtrFromIndex(index));
        std::vector<std::vector<GCell>> cells;
        std::vector<std::wstring> names;
        for (int id : ColumnsOf(set))
        {
            const GColumn* column = mBrain.GetDataWorld()->GetColumn(id);
            names.push_back(column->GetName());
            cells.push_back(column->GetCells());
        }
        return std::make_pair(names, cells);
    };
    const auto fromText = cellsOf(1);
    const auto fromClipboard = cellsOf(2);
    EXPECT_EQ((std::vector<std::wstring>{L"X", L"H\u00F6he \U0001F680"}), fromClipboard.first);
    ASSERT_EQ(2u, fromClipboard.second.size());
    EXPECT_EQ(5000u, fromClipboard.second[1].size());
    EXPECT_TRUE(fromText.second == fromClipboard.second) << "the cells arrive as from the text";
    EXPECT_EQ(L"caf\u00E9 \u20AC \U0001F600", fromClipboard.second[1][7].text);
    EXPECT_EQ(GCell::kStruckOut, fromClipboard.second[1][9].state);
}

TEST_F(PageClipboard, ACurveFitModelTravelsWithItsBoxAndNoEmptyFitSetStays)
{
    Document().SetFileIDString(L"first");
    auto* graph = GraphOf(Run(L"Run", 2, 3), {1, 1, 4, 4});
    auto* fit = Add<GUIHelperDataCurveFit>(GRealRect(2, 2, 3, 3));
    fit->SetSubordinateToID(graph->GetID());
    GFunctionModel* model = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(L"Fit 1");
    fit->SetFunctionModelID(model->GetID());
    const std::wstring withModel = ObjectText({graph, fit});
    const std::wstring graphOnly = ObjectText({graph});

    Document().SetFileIDString(L"second");
    mPage.DeleteAllChildren();
    mBrain.GetDataWorld()->DeleteAllDataSets();
    ASSERT_TRUE(Paste(graphOnly));
    EXPECT_EQ(nullptr, GDataSet::GetCurveFitDataSet(false));

    ASSERT_TRUE(Paste(withModel));
    GDataSet* fits = GDataSet::GetCurveFitDataSet(false);
    ASSERT_NE(nullptr, fits);
    ASSERT_EQ(1, fits->GetChildCount());
    auto* pastedFit = dynamic_cast<GUIHelperDataCurveFit*>(Objects().back());
    ASSERT_NE(nullptr, pastedFit);
    EXPECT_EQ(fits->GetChildPtrFromIndex(0), pastedFit->GetFunctionModel());
    // The box hangs on the graph pasted with it.
    GUIObject* pastedGraph = Objects()[Objects().size() - 2];
    EXPECT_EQ(pastedGraph->GetID(), pastedFit->GetSubordinateToID());

    // Two boxes sharing one model (a damaged text can make them) write it
    // once, and pasted again they still share the one model pasted.
    auto* twin = Add<GUIHelperDataCurveFit>(GRealRect(2.5, 2.5, 3.5, 3.5));
    twin->SetSubordinateToID(pastedGraph->GetID());
    twin->SetFunctionModelID(pastedFit->GetFunctionModel()->GetID());
    const std::wstring shared = ObjectText({pastedGraph, pastedFit, twin});
    EXPECT_EQ(shared.find(L"<FunctionModel>"), shared.rfind(L"<FunctionModel>"));
    mPage.DeleteAllChildren();
    mBrain.GetDataWorld()->DeleteAllDataSets();
    ASSERT_TRUE(Paste(shared));
    fits = GDataSet::GetCurveFitDataSet(false);
    ASSERT_NE(nullptr, fits);
    ASSERT_EQ(1, fits->GetChildCount());
    ASSERT_EQ(3u, Objects().size());
    for (GUIObject* box : {Objects()[1], Objects()[2]})
        EXPECT_EQ(fits->GetChildPtrFromIndex(0),
                  dynamic_cast<GUIHelperDataCurveFit&>(*box).GetFunctionModel());

    // A graph plotting a model (a damaged text can say so) copies no data
    // set: the curve fits are not the user's data.
    auto* plotting = Add<GUIGraphCartesian>(GRealRect(1, 1, 4, 4));
    plotting->SetBaseColumnID(fits->GetChildPtrFromIndex(0)->GetID(), false);
    const std::wstring plotted = ObjectText({plotting});
    EXPECT_EQ(std::wstring::npos, plotted.find(L"<DataSet>")) << GTextUtils::ConvertWideToNarrow(plotted);
}

// A damaged text can give a box the ID of a model that is no curve fit (here
// one inside the user's data set): the box shows and copies the default
// precision, as it does without a model, so a copy pasted again copies the
// same.
TEST_F(PageClipboard, ABoxWhoseModelIsNoCurveFitCopiesTheSamePrecisionTwice)
{
    Document().SetFileIDString(L"first");
    GDataSet* run = Run(L"Run", 2, 3);
    auto* graph = GraphOf(run, {1, 1, 4, 4});
    auto* fit = Add<GUIHelperDataCurveFit>(GRealRect(2, 2, 3, 3));
    fit->SetSubordinateToID(graph->GetID());
    GFunctionModel* stray = run->AddNewFunctionModel(L"Fit 1");
    stray->SetPrecision(0);
    stray->SetUseDecimalPlaces(true);
    fit->SetFunctionModelID(stray->GetID());
    EXPECT_EQ(nullptr, fit->GetFunctionModel());
    EXPECT_EQ(mBrain.GetPreferences()->mDefaultFitPrecision, fit->GetPrecision());
    EXPECT_EQ(mBrain.GetPreferences()->mDefaultFitPrecisionDecimal, fit->IsPrecisionDecimal());

    const std::wstring first = ObjectText({graph, fit});
    Document().SetFileIDString(L"second");
    mPage.DeleteAllChildren();
    mBrain.GetDataWorld()->DeleteAllDataSets();
    ASSERT_TRUE(Paste(first));
    ASSERT_EQ(2u, Objects().size());
    const std::wstring again = ObjectText({Objects()[0], Objects()[1]});
    const auto precision = [](const std::wstring& text)
    {
        const std::size_t at = text.find(L"<GUIHelperPrecision>");
        return at == std::wstring::npos ? std::wstring() : text.substr(at, text.find(L"<GUIHelperMinimized>", at) - at);
    };
    EXPECT_FALSE(precision(first).empty());
    EXPECT_EQ(precision(first), precision(again));
}

TEST_F(PageClipboard, APasteTakesOnlyPageObjectsAndDataFromTheText)
{
    mPage.SetPageSettings(
        [&]
        {
            SPageSettings settings = mPage.GetPageSettings();
            settings.title = L"Mine";
            return settings;
        }());
    const int pageID = mPage.GetID();
    const int sources = mBrain.GetSourceServer()->GetChildCount();
    const int dataSets = DataSetCount();
    const std::wstring text =
        L"<CurrentPageBounds>0 0 10 7.5</CurrentPageBounds>\n"
        L"<PageTitle>Taken over</PageTitle>\n<ID>77</ID>\n"
        L"<PageRectangle>\n<Bounds>1 1 2 2</Bounds>\n</PageRectangle>\n"
        L"<Page><PageTitle>Nested</PageTitle></Page>\n"
        L"<PageGroup>\n<PageTitle>Grouped</PageTitle>\n<ID>55</ID>\n"
        L"<PageRectangle>\n<Bounds>3 3 4 4</Bounds>\n</PageRectangle>\n</PageGroup>\n"
        L"<Stop>End of GUIObjects</Stop>\n<Stop>End of CurveFit FunctionModels</Stop>\n"
        L"<Page></Page>\n<Stop>End of DataWorld Objects</Stop>\n"
        L"<DUDTarvikSource></DUDTarvikSource>\n<Stop>End of SourceServer Objects</Stop>\n";
    ASSERT_TRUE(Paste(text));
    EXPECT_EQ(L"Mine", mPage.GetPageTitle());
    EXPECT_EQ(pageID, mPage.GetID());
    // A group brings its objects, never the page's settings.
    ASSERT_EQ(2u, Objects().size());
    EXPECT_NE(nullptr, dynamic_cast<GUIRect*>(Objects()[0]));
    EXPECT_NE(nullptr, dynamic_cast<GUIRect*>(Objects()[1]));
    EXPECT_EQ(sources, mBrain.GetSourceServer()->GetChildCount());
    EXPECT_EQ(dataSets, DataSetCount());
    EXPECT_EQ(1, Document().GetPageCount());
}

TEST_F(PageClipboard, ObjectsWrittenWithOneIDNeverReferToThemselves)
{
    // The second of two objects written with one ID is renumbered, and the
    // references to that ID follow it: a group's link from the second graph
    // to the first, and the second text box's hanging on the first, would
    // name the object itself.
    const int id = GStdObject::GetNextObjectID(70) + 1000;
    auto written = [](int number) { return L"<ID>" + std::to_wstring(number) + L"</ID>"; };
    const std::wstring graph = L"<PageGraphCartesian>" + written(id) + L"</PageGraphCartesian>";
    const std::wstring box = L"<PageText>" + written(id + 1) + L"<SubordinateToID>" +
                             std::to_wstring(id + 1) + L"</SubordinateToID></PageText>";
    ASSERT_TRUE(Paste(L"<PageGroup>" + graph + graph + L"</PageGroup><PageText>" + written(id + 1) +
                      L"</PageText>" + box + L"<Stop>End of GUIObjects</Stop>\n"));
    ASSERT_EQ(4u, Objects().size());
    for (GUIObject* object : Objects())
    {
        SCOPED_TRACE(object->GetClassName());
        EXPECT_NE(object->GetID(), object->GetSubordinateToID());
        const Ids links = object->GetXLinkIDs();
        EXPECT_EQ(links.end(), std::find(links.begin(), links.end(), object->GetID()));
    }
}

TEST_F(PageClipboard, WhatHangsOnABoxWithoutAnOwnerStaysAndFollowsNothing)
{
    // A curve-fit box whose graph is not in the text is removed after the
    // paste; a table that a damaged text hung on that box stays, and must
    // not keep the box's ID (a later object could take it, and a copy of
    // the page would name an object that is not there).
    const int id = GStdObject::GetNextObjectID(70) + 1000;
    auto written = [](int number) { return L"<ID>" + std::to_wstring(number) + L"</ID>"; };
    const std::wstring box = L"<PageHelperDataCurveFit>" + written(id) + L"<Bounds>2 2 3 3</Bounds><SubordinateToID>" +
                             std::to_wstring(id + 5) + L"</SubordinateToID></PageHelperDataCurveFit>";
    const std::wstring table = L"<PageTable>" + written(id + 1) + L"<Bounds>5 1 8 6</Bounds><SubordinateToID>" +
                               std::to_wstring(id) + L"</SubordinateToID></PageTable>";
    ASSERT_TRUE(Paste(box + table + L"<Stop>End of GUIObjects</Stop>\n"));
    GMessenger::DeliverAllPendingMessages();
    ASSERT_EQ(1u, Objects().size());
    auto* pasted = dynamic_cast<GUITable*>(Objects()[0]);
    ASSERT_NE(nullptr, pasted);
    EXPECT_EQ(0, pasted->GetSubordinateToID());
}

TEST_F(PageClipboard, APasteWithoutBoundsIsNotScaledAndOtherKindsAreRefused)
{
    mPage.SetXBounds(GRealRect(0, 0, 5, 3.75));
    const std::wstring noBounds =
        L"<PageRectangle>\n<Bounds>1 1 2 2</Bounds>\n</PageRectangle>\n<Stop>End of GUIObjects</Stop>\n";
    ASSERT_TRUE(Paste(noBounds));
    ASSERT_EQ(1u, Objects().size());
    EXPECT_EQ(GRealRect(1, 1, 2, 2), Objects()[0]->GetXBounds());

    mBrain.mUndoLabels.clear();
    std::wstring empty;
    std::wstring text = noBounds;
    EXPECT_FALSE(mPage.AcceptClipData(7, &empty));
    EXPECT_FALSE(mPage.AcceptClipData(2, &text));
    EXPECT_FALSE(mPage.AcceptClipData(7, nullptr));
    EXPECT_TRUE(mBrain.mUndoLabels.empty());
    EXPECT_EQ(1u, Objects().size());
}

TEST_F(PageClipboard, BoundsScaledByAPasteAreLimitedAsBoundsReadAre)
{
    // Copied from a page 1e99 in wide: the left edge scales to far below the
    // smallest magnitude a read keeps, and would be saved as it could never
    // be read back.
    mPage.SetXBounds(GRealRect(0, 0, 5, 3.75));
    ASSERT_TRUE(Paste(L"<CurrentPageBounds>0 0 1e99 1e99</CurrentPageBounds>\n"
                      L"<PageRectangle>\n<Bounds>1e-99 1e-99 1e98 1e98</Bounds>\n</PageRectangle>\n"
                      L"<Stop>End of GUIObjects</Stop>\n"));
    ASSERT_EQ(1u, Objects().size());
    const GRealRect bounds = Objects()[0]->GetXBounds();
    for (double edge : {bounds.left, bounds.top, bounds.right, bounds.bottom})
        EXPECT_EQ(GUtils::LimitMagnitude(edge), edge) << edge;
    EXPECT_EQ(1.1e-99, bounds.left);
    EXPECT_NEAR(0.5, bounds.right, 1e-12);
}

TEST_F(PageClipboard, PastedObjectsAreKeptWithinTheLargestPageAsADocumentsAre)
{
    mPage.SetXBounds(GRealRect(0, 0, 5, 3.75));
    const double extent = GDrawing::kLargestPageExtent;
    ASSERT_EQ(200.0, extent);
    const struct
    {
        const wchar_t* pageBounds;
        const wchar_t* bounds;
        GRealRect pasted;
    } cases[] = {
        // No larger than the largest page, then flush right and bottom on this one.
        {nullptr, L"0 0 1e300 1e300", GRealRect(5 - 2 * extent, 3.75 - 2 * extent, 5, 3.75)},
        // An edge that is no number is 0.
        {nullptr, L"nan 1 2 2", GRealRect(0, 1, 2, 2)},
        // Copied from a page too small to scale from: the scaled edges would
        // be no numbers, and the shape stays as it was.
        {L"0 0 1e-320 1e-320", L"0 0 1 1", GRealRect(0, 0, 1, 1)},
        {L"0 0 1e-320 1e-320", L"1 1 2 2", GRealRect(1, 1, 2, 2)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.bounds));
        for (GUIObject* object : Objects())
            GStdObject::DeleteChildByID(&mPage, object->GetID());
        std::wstring text;
        if (c.pageBounds)
            text = std::wstring(L"<CurrentPageBounds>") + c.pageBounds + L"</CurrentPageBounds>\n";
        text += std::wstring(L"<PageRectangle>\n<Bounds>") + c.bounds +
                L"</Bounds>\n</PageRectangle>\n<Stop>End of GUIObjects</Stop>\n";
        ASSERT_TRUE(Paste(text));
        ASSERT_EQ(1u, Objects().size());
        EXPECT_EQ(c.pasted, Objects()[0]->GetXBounds());
    }
}

// A shape taller and wider than the page is kept flush right and bottom;
// copied and pasted again it stays exactly there, its edges do not creep by
// a rounding step at every paste.
TEST_F(PageClipboard, AShapeLargerThanThePageCopiesBackUnchanged)
{
    mPage.SetXBounds(GRealRect(0, 0, 0.3, 0.31250000000000006));
    auto pasteAndCopy = [&](const std::wstring& text) { return PasteOntoEmptyPageAndCopy(text); };
    std::wstring text = pasteAndCopy(L"<PageRectangle>\n<Bounds>3e-211 1e-9</Bounds>\n</PageRectangle>\n"
                                     L"<Stop>End of GUIObjects</Stop>\n");
    for (int i = 0; i < 4; ++i)
    {
        const std::wstring again = pasteAndCopy(text);
        EXPECT_EQ(text, again) << i;
        text = again;
    }
    // Scaled down from a huge page and grown to its minimum about its centre.
    mPage.SetXBounds(GRealRect(0, 0, 1.0416666666666667, 0.31250000000000006));
    text = pasteAndCopy(L"<CurrentPageBounds>0 0 1e99 1e99</CurrentPageBounds>\n"
                        L"<PageRectangle>\n<Bounds>3e-211 1e98 1e-99 1e98</Bounds>\n</PageRectangle>\n"
                        L"<Stop>End of GUIObjects</Stop>\n");
    for (int i = 0; i < 4; ++i)
    {
        const std::wstring again = pasteAndCopy(text);
        EXPECT_EQ(text, again) << i;
        text = again;
    }
}

// Two shapes that the page's edge brings onto one spot of a small page (one
// scaled from a huge page, one far below it): they are kept on the page
// before they are told apart, so the paste leaves them where the next paste
// of their copy leaves them again.
TEST_F(PageClipboard, CopiesThePageEdgeHoldsTogetherPasteBackUnchanged)
{
    mPage.SetXBounds(GRealRect(0, 0, 1.0416666666666667, 0.31250000000000006));
    const std::wstring end = L"<Stop>End of GUIObjects</Stop>\n";
    const std::wstring pastes[] = {
        L"<CurrentPageBounds>0 0 1e99 1e99</CurrentPageBounds>\n"
        L"<PageRectangle>\n<Bounds>3e-211 1e-99 1e98 1e98</Bounds>\n</PageRectangle>\n"
        L"<PageRectangle>\n<Bounds>1 1 2 2</Bounds>\n</PageRectangle>\n" +
            end,
        L"<PageRectangle>\n<Bounds>0 1e98 0.33 1e98</Bounds>\n</PageRectangle>\n"
        L"<PageRectangle>\n<Bounds>0 0 0.33 0</Bounds>\n</PageRectangle>\n" +
            end,
    };
    std::wstring text;
    for (const std::wstring& paste : pastes)
    {
        SCOPED_TRACE(paste);
        text = PasteOntoEmptyPageAndCopy(paste);
        ASSERT_EQ(2u, Objects().size());
        const GRealRect first = Objects()[0]->GetXBounds();
        const GRealRect second = Objects()[1]->GetXBounds();
        EXPECT_DOUBLE_EQ(0.0, first.left);
        EXPECT_DOUBLE_EQ(0.25, second.left) << "moved aside and kept there";
        EXPECT_DOUBLE_EQ(0.31250000000000006, first.bottom) << "the page holds both flush with its bottom";
        EXPECT_NEAR(first.top, second.top, 1e-12);
        for (int i = 0; i < 3; ++i)
        {
            const std::wstring again = PasteOntoEmptyPageAndCopy(text);
            EXPECT_EQ(text, again) << i;
            text = again;
        }
    }

    // Many copies on one spot of that page: the walk that tells them apart
    // ends at the page's corner, and their copy pastes back as it was.
    std::wstring many = L"<CurrentPageBounds>0 0 1.0416666666666667 0.31250000000000006</CurrentPageBounds>\n";
    for (int i = 0; i < 40; ++i)
        many += L"<PageRectangle>\n<Bounds>0 0 0.5 0.5</Bounds>\n</PageRectangle>\n";
    many += end;
    text = PasteOntoEmptyPageAndCopy(many);
    ASSERT_EQ(40u, Objects().size());
    for (GUIObject* object : Objects())
    {
        const GRealRect bounds = object->GetXBounds();
        EXPECT_GE(bounds.left, 0.0);
        EXPECT_LE(bounds.right, 1.0416666666666667);
        EXPECT_DOUBLE_EQ(0.31250000000000006, bounds.bottom);
    }
    EXPECT_EQ(text, PasteOntoEmptyPageAndCopy(text));
}

TEST_F(PageClipboard, DroppingColumnsAndADataSetMakesOneTableInsideThePage)
{
    mPage.SetXBounds(GRealRect(0, 0, 10, 7.5));
    auto* box = Add<GUIRect>(GRealRect(1, 1, 2, 2));
    box->SetSelected(true);
    const Ids first = ColumnsOf(Run(L"Run 1", 2, 2));
    GDataSet* third = Run(L"Run 2", 1, 2);
    mBrain.mUndoLabels.clear();

    Ids dropped = {first[0], first[1], third->GetID()};
    // Near the bottom-right corner: the table moves back inside, keeping its size.
    ASSERT_TRUE(mPage.AcceptDragData(2, &dropped, GRealPoint(9.5, 7)));
    ASSERT_EQ(2u, Objects().size());
    auto* table = dynamic_cast<GUITable*>(Objects().back());
    ASSERT_NE(nullptr, table);
    EXPECT_EQ((Ids{first[0], first[1], ColumnsOf(third)[0]}), table->GetColumnIDs());
    EXPECT_EQ(Ids{table->GetID()}, SelectedIDs());
    const GRealRect bounds = table->GetXBounds();
    EXPECT_DOUBLE_EQ(10.0, bounds.right);
    EXPECT_DOUBLE_EQ(7.5, bounds.bottom);
    EXPECT_GT(bounds.Width(), 0.0);
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_DRAGANDDROP")}, mBrain.mUndoLabels);

    // At a free point the table's corner is the drop point (a new table is
    // 7 in tall: near the top, so that it fits below).
    Ids one = {first[0]};
    ASSERT_TRUE(mPage.AcceptDragData(2, &one, GRealPoint(2, 0.25)));
    EXPECT_EQ(2.0, Objects().back()->GetXBounds().left);
    EXPECT_EQ(0.25, Objects().back()->GetXBounds().top);

    EXPECT_FALSE(mPage.AcceptDragData(7, &one, GRealPoint(2, 3)));
    for (int kind : {0, 2, 4, 5, 6, 7})
        EXPECT_TRUE(mPage.AcceptsDragKind(kind, nullptr)) << kind;
    for (int kind : {1, 3, 8})
        EXPECT_FALSE(mPage.AcceptsDragKind(kind, nullptr)) << kind;
}
} // namespace
