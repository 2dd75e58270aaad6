// Changes of many data objects at once: clearing all data (with the default
// traces of empty graphs and the page redraws), renaming, showing and hiding
// data sets, deleting an empty automatic data set, and re-linking filter
// sources and pruning derived data sets after a paste.
#include "PageObjectDoubles.h"

#include "GDataFilterSource.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GPage.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIGraphFFT.h"
#include "GUIGraphHistogram.h"
#include "ModalDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Expected titles and box texts go through the string lookup, so the comparisons do not depend on
// the wording behind a key.
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Records the messages sent to the application with the ID that 102 and
// 615 carry.
class EditingBrain : public TestAppBrain
{
public:
    int Message(int message, void* data) override
    {
        // The null check comes before the dereference: a 102 or 615 without data leaves no entry
        // in mIDs but is still passed on below.
        if ((message == 102 || message == 615) && data)
            mIDs.emplace_back(message, *static_cast<const int*>(data));
        // Forwarding is unconditional, so a 102 recorded here also turns up in the inherited
        // mMessages, as the test of showing and hiding expects.
        return TestAppBrain::Message(message, data);
    }
    std::vector<std::pair<int, int>> mIDs;
};

// The document passes what it does not answer to its pages, as its default
// handling does.
class PagesDocument : public GDocument
{
public:
    PagesDocument() : GDocument(false) {}
    int Message(int message, void* data) override
    {
        // Zero counts as "not answered". A nonzero answer from GDocument ends the handling here,
        // and the pages do not see the message.
        if (const int answer = GDocument::Message(message, data); answer != 0)
            return answer;
        return MessageToAllChildren(message, data, false);
    }
};

// A page that names itself (as many times as told) for message 440 and
// counts its full redraws.
class PageDouble : public GPage
{
public:
    using GPage::GPage;
    // Deletes nothing and reports false, so graphs without a trace stay on the page and the
    // default trace tests can look at them afterwards.
    bool DeleteEmptyAutoCreatedObjects() override { return false; }
    int Message(int message, void* data) override
    {
        // The data of 440 is a vector of IDs that the page appends to. With mTimesNamed at 2 the
        // same ID goes in twice, which is how the redraw test makes a duplicate. The pointer is
        // not checked, so 440 must come with a vector.
        if (message == 440)
            for (int i = 0; i < mTimesNamed; ++i)
                static_cast<std::vector<int>*>(data)->push_back(GetID());
        // 440 stops here with answer 0 instead of reaching GPage, so mTimesNamed alone decides
        // what this page adds to the list.
        return message == 440 ? 0 : GPage::Message(message, data);
    }
    void ForceFullRedraw() override
    {
        ++mRedraws;
        // The real redraw still runs after the count, so the double observes the page without
        // changing its behaviour.
        GPage::ForceFullRedraw();
    }
    int mTimesNamed = 0;
    int mRedraws = 0;
};

// Stands in for the data browser (object 8).
class BrowserDouble : public GStdObject
{
public:
    BrowserDouble() : GStdObject(8, nullptr) {}
    int Message(int message, void*) override
    {
        // Keeps arrival order and duplicates, so a test can require exactly one message by
        // comparing the whole vector.
        mMessages.push_back(message);
        return 0;
    }
    std::vector<int> mMessages;
};

// GoogleTest builds a new fixture for each test, so every test starts with a world without data
// sets of its own making. mBrain is declared first and is therefore destroyed last, after the
// browser and the listener. The fixture does not delete mWorld itself once it has been inserted
// into mBrain.
class WorldEditing : public ::testing::Test
{
protected:
    WorldEditing()
    {
        // Runs in the constructor body, when mBrain, mBrowser and mListener already exist, and
        // before the first data object is created.
        GFileIO::InitTagTypes();
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
    }

    GDataSet* AddSet(const std::wstring& name) { return mWorld->CreateDataSet(name); }

    // The column gets its name before it joins the data set and its cells afterwards. Without the
    // last argument it stays without values, which is enough for tests that look only at names,
    // colours or traces.
    static GColumn* AddColumn(GDataSet* dataSet, const std::wstring& name,
                              const std::vector<GCell>& cells = {})
    {
        auto* column = new GColumn(dataSet);
        column->SetName(name, false);
        dataSet->InsertObject(column, 0, false);
        Fill(*column, cells);
        return column;
    }

    // Lists the names in child order, so comparisons with it check the order of the data sets as
    // well as which are left. The cast is unchecked and relies on the world having only data sets
    // as children.
    std::vector<std::wstring> DataSetNames() const
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < mWorld->GetChildCount(); ++i)
            names.push_back(static_cast<GDataSet*>(mWorld->GetChildPtrFromIndex(i))->GetName());
        return names;
    }

    PagesDocument* AddDocument()
    {
        auto* document = new PagesDocument;
        mBrain.InsertObject(document, 0, false);
        return document;
    }

    static PageDouble* AddPage(GDocument* document)
    {
        auto* page = new PageDouble(document);
        document->InsertObject(page, 0, false);
        return page;
    }

    // Graphs keep the order in which they are added. That matters for the default trace, where the
    // position on the page decides which empty graph is used.
    static CartesianGraphDouble* AddGraph(GPage* page)
    {
        auto* graph = new CartesianGraphDouble(page);
        page->InsertObject(graph, 0, false);
        return graph;
    }

    // Clears through message 72, the world's message interface, and expects the answer 0. A wrong
    // answer is reported but does not stop the test.
    void ClearAll() { EXPECT_EQ(0, mWorld->Message(72, nullptr)); }

    EditingBrain mBrain;
    GDataWorld* mWorld;
    BrowserDouble mBrowser;
    Listener mListener;
};

// --- Clearing all data ---

TEST_F(WorldEditing, ClearingDeletesTheDeletableDataSetsButTheLast)
{
    // Once A and B are deleted, the first two pointers no longer point to live columns. After the
    // clearing only back(), the column of the surviving C, may be used.
    std::vector<GColumn*> columns;
    for (const wchar_t* name : {L"A", L"B", L"C"})
    {
        columns.push_back(AddColumn(AddSet(name), L"X", {Num(1), Num(2)}));
        // A nonzero mode is set beforehand so that the 0 expected after the clearing proves a
        // reset and not just a default.
        columns.back()->SetLastDataCollectedMode(3);
    }
    // The listener is attached to the last column only, the one that outlives the clearing.
    columns.back()->AddBroadcastTarget(mListener.GetID());

    ClearAll();
    EXPECT_EQ(std::vector<std::wstring>{L"C"}, DataSetNames());
    EXPECT_EQ(0u, columns.back()->GetNumCells());
    EXPECT_EQ(0, columns.back()->GetLastDataCollectedMode());
    const std::vector<int> heard = mListener.Messages();
    // Sets only a lower limit: two or more messages 94 must arrive, and other messages may come
    // between them.
    EXPECT_GE(std::count(heard.begin(), heard.end(), 94), 2);
    // Clearing three data sets is one undo step, not one per data set.
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_CLEARALLDATA")}, mBrain.mUndoTitles);
    EXPECT_EQ(std::vector<int>{174}, mBrowser.mMessages);
}

TEST_F(WorldEditing, ClearingEmptiesTheDataSetsTheUserMayNotDelete)
{
    // A has no protection and is not the last deletable data set, so it is the one that must go.
    // Hidden, FFT and Sensor run are each kept for a different reason.
    GDataSet* first = AddSet(L"A");
    GDataSet* hidden = AddSet(L"Hidden");
    hidden->SetShowInDataBrowser(false);
    GDataSet* fft = AddSet(L"FFT");
    fft->SetFFT(true);
    GDataSet* kept = AddSet(L"Sensor run");
    AddSet(L"B");
    AddColumn(first, L"X", {Num(1)});
    GColumn* hiddenColumn = AddColumn(hidden, L"X", {Num(1)});
    GColumn* fftColumn = AddColumn(fft, L"X", {Num(1)});
    GColumn* sensorColumn = AddColumn(kept, L"X", {Num(1)});
    // One column the user may not delete is enough to keep its whole data set.
    sensorColumn->SetAllowUserDelete(false);

    ClearAll();
    // Without a latest run one deletable data set (the last) stays.
    EXPECT_EQ((std::vector<std::wstring>{L"Hidden", L"FFT", L"Sensor run", L"B"}), DataSetNames());
    // Kept data sets keep their column objects and lose only the cells, so these pointers are
    // still valid here.
    for (GColumn* column : {hiddenColumn, fftColumn, sensorColumn})
        EXPECT_EQ(0u, column->GetNumCells());
    EXPECT_EQ(L"X", sensorColumn->GetName());
}

TEST_F(WorldEditing, TheLatestRunTakesTheColoursOfTheFirstStoredRunDeleted)
{
    // Three stored colours face four columns in the latest run, so the test covers both columns
    // with a counterpart and one without.
    const GXColor stored[] = {GXColor(1, 0, 0), GXColor(2, 0, 0), GXColor(3, 0, 0)};
    const GXColor other(9, 9, 9);
    const GXColor own[] = {GXColor(0, 1, 0), GXColor(0, 2, 0), GXColor(0, 3, 0), GXColor(0, 4, 0)};
    GDataSet* run1 = AddSet(L"Run 1");
    run1->SetStoredRun(true);
    // The child count is read before the column is inserted, which gives the names S0, S1 and S2.
    for (const GXColor& color : stored)
        AddColumn(run1, L"S" + std::to_wstring(run1->GetChildCount()))->SetColor(color);
    GDataSet* run2 = AddSet(L"Run 2");
    run2->SetStoredRun(true);
    // This colour must not appear in the latest run: Run 2 is deleted too, but it is not the
    // first.
    AddColumn(run2, L"T")->SetColor(other);
    GDataSet* latest = AddSet(L"Latest");
    latest->SetLatest(true);
    std::vector<GColumn*> columns;
    for (const GXColor& color : own)
    {
        columns.push_back(AddColumn(latest, L"L" + std::to_wstring(columns.size()), {Num(1)}));
        columns.back()->SetColor(color);
        columns.back()->AddBroadcastTarget(mListener.GetID());
    }

    ClearAll();
    // With a latest run present, no other deletable data set has to stay, so both stored runs go.
    EXPECT_EQ(std::vector<std::wstring>{L"Latest"}, DataSetNames());
    // Colours are matched by position and not by name: S0 goes to L0, S1 to L1 and S2 to L2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stored[i], columns[i]->GetColor()) << i;
    // The fourth column has no counterpart in Run 1. It keeps its own colour but is emptied like
    // the others.
    EXPECT_EQ(own[3], columns[3]->GetColor());
    EXPECT_EQ(0u, columns[3]->GetNumCells());
    // The three recoloured columns announce it; the fourth does not.
    std::vector<int> colourSenders;
    // Message 84 carries the column itself as data. The cast is valid because the latest run and
    // its columns survive the clearing.
    for (const auto& [message, data] : mListener.mReceived)
        if (message == 84)
            colourSenders.push_back(static_cast<GColumn*>(data)->GetID());
    EXPECT_EQ((std::vector<int>{columns[0]->GetID(), columns[1]->GetID(), columns[2]->GetID()}),
              colourSenders);
    // Comparing the whole list also shows that no 102 with an ID was sent and that 615 came once.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{615, latest->GetID()}}), mBrain.mIDs);
}

TEST_F(WorldEditing, OnlyPagesWhoseGraphsPlotNothingGetADefaultTrace)
{
    GDataSet* latest = AddSet(L"Latest");
    latest->SetLatest(true);
    // Time is deliberately the second column. If X were simply the first column, Temperature would
    // become the base and the test would fail.
    GColumn* temperature = AddColumn(latest, L"Temperature");
    GColumn* time = AddColumn(latest, L"Time");
    time->SetMatchTag(L"Time");
    GColumn* other = AddColumn(latest, L"Other");

    GDocument* document = AddDocument();
    PageDouble* plotting = AddPage(document);
    // This graph is empty, but its neighbour plots something, so the page as a whole does not
    // qualify and the graph must stay empty.
    CartesianGraphDouble* emptyBesidePlotted = AddGraph(plotting);
    CartesianGraphDouble* plotted = AddGraph(plotting);
    plotted->SetBase(other->GetID());
    plotted->Plot(other->GetID());
    PageDouble* empty = AddPage(document);
    // Both graphs on this page are empty, yet only the one added last receives the trace.
    CartesianGraphDouble* first = AddGraph(empty);
    CartesianGraphDouble* second = AddGraph(empty);
    // A page without graphs has nowhere to put a trace, and the clearing must get past it.
    AddPage(document); // no graphs

    ClearAll();
    EXPECT_TRUE(emptyBesidePlotted->HasNoTraces());
    EXPECT_EQ(std::vector<int>{other->GetID()}, plotted->GetPlottedColumnIDs(false));
    EXPECT_TRUE(first->HasNoTraces());
    // The latest run's time column is X, the first other column Y.
    EXPECT_EQ(time->GetID(), second->GetBaseColumnID());
    EXPECT_EQ(std::vector<int>{temperature->GetID()}, second->GetPlottedColumnIDs(false));
    // The graph must also be registered with its new base column, so that it hears that column's
    // broadcasts.
    EXPECT_TRUE(time->IsBroadcastTarget(second->GetID()));
}

TEST_F(WorldEditing, ADefaultTraceNeedsTwoColumns)
{
    // The expected positions count models as well as columns. For children {1, 0, 0} position 0 is
    // the model, so the trace takes base 1 and Y column 2.
    struct Case
    {
        const char* what;
        std::vector<int> children; // 0 column, 1 model; of the first deletable data set
        bool hidden;               // a data set the user may not delete comes first
        int expectedBase;          // index into the children, -1 for no trace
        int expectedTrace;
    };
    const Case cases[] = {
        {"the first two columns", {0, 0, 0}, true, 0, 1},
        {"a model is passed over", {1, 0, 0}, true, 1, 2},
        {"one column gives no trace", {0}, true, -1, -1},
        {"a model and one column give no trace", {1, 0}, false, -1, -1},
        {"no data set gives no trace", {}, false, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one world, so each starts by removing what the previous one left.
        mWorld->DeleteAllDataSets();
        // The hidden data set has two columns, enough for a trace. The case with a single column
        // therefore also shows that hidden columns are not used as a substitute.
        if (c.hidden)
        {
            GDataSet* hidden = AddSet(L"Hidden");
            hidden->SetShowInDataBrowser(false);
            AddColumn(hidden, L"H1");
            AddColumn(hidden, L"H2");
        }
        std::vector<int> ids;
        if (!c.children.empty())
        {
            GDataSet* dataSet = AddSet(L"A");
            for (int kind : c.children)
            {
                if (kind == 0)
                    ids.push_back(AddColumn(dataSet, L"C" + std::to_wstring(ids.size()))->GetID());
                else
                {
                    auto* model = new GFunctionModel(dataSet);
                    model->SetName(L"M", false);
                    dataSet->InsertObject(model, 0, false);
                    ids.push_back(model->GetID());
                }
            }
        }
        GDocument* document = AddDocument();
        CartesianGraphDouble* graph = AddGraph(AddPage(document));

        ClearAll();
        if (c.expectedBase < 0)
            EXPECT_TRUE(graph->HasNoTraces());
        else
        {
            EXPECT_EQ(ids[c.expectedBase], graph->GetBaseColumnID());
            EXPECT_EQ(std::vector<int>{ids[c.expectedTrace]}, graph->GetPlottedColumnIDs(false));
        }
        // Removes the document with its page and graph, so the next case has just one page that
        // could receive a trace.
        GStdObject::DeleteChildByID(&mBrain, document->GetID());
    }
}

TEST_F(WorldEditing, PagesThatDeletedObjectsAreRedrawnOnce)
{
    AddColumn(AddSet(L"A"), L"X");
    GDocument* document = AddDocument();
    PageDouble* quiet = AddPage(document);
    PageDouble* tidied = AddPage(document);
    // The page names itself twice but must be redrawn once, so repeated IDs have to be merged
    // before redrawing.
    tidied->mTimesNamed = 2;
    ClearAll();
    EXPECT_EQ(0, quiet->mRedraws);
    EXPECT_EQ(1, tidied->mRedraws);
    EXPECT_TRUE(tidied->IsArrangePending());
}

// --- Renaming ---

TEST_F(WorldEditing, RenamingChecksTheNameFirst)
{
    GDataSet* a = AddSet(L"A");
    GDataSet* b = AddSet(L"B");
    GColumn* time = AddColumn(a, L"Time");
    AddColumn(a, L"Temperature");
    AddColumn(b, L"Pressure");
    // The model lives in the same data set as Time, so its name must count as taken for columns
    // too.
    auto* model = new GFunctionModel(a);
    model->SetName(L"Fit", false);
    a->InsertObject(model, 0, false);
    const std::wstring separator = Key(L"ZUZI_SEPARATOR");

    struct Case
    {
        const char* what;
        GStdObject* object;
        std::wstring name;
        const wchar_t* box; // null: none
        bool renamed;
    };
    // The cases run in order on shared objects, and accepted renames last. Time becomes
    // "temperature" and then "Pressure", so the cases that need its first name come earlier.
    // Likewise "B" is tried as a duplicate before b is renamed to "Run 2".
    const Case cases[] = {
        {"the separator", time, L"T" + separator + L"x", L"ZUZI_ILLEGAL_CHARACTER_ERROR", false},
        {"only the separator", a, separator, L"ZUZI_ILLEGAL_CHARACTER_ERROR", false},
        {"a quote", time, L"\"", L"ZUZI_ILLEGAL_CHARACTER_ERROR", false},
        {"an empty name", time, L"", L"ZUZI_EMPTY_NAME_ERROR", false},
        {"an empty data set name", a, L"", L"ZUZI_EMPTY_NAME_ERROR", false},
        {"the current name", time, L"Time", nullptr, false},
        {"the current data set name", a, L"A", nullptr, false},
        {"a column of the same data set", time, L"Temperature", L"ZUZI_DUPLICATE_NAME_ERROR", false},
        {"a model of the same data set", time, L"Fit", L"ZUZI_DUPLICATE_NAME_ERROR", false},
        {"another data set", a, L"B", L"ZUZI_DUPLICATE_NAME_ERROR", false},
        {"names compare exactly", time, L"temperature", nullptr, true},
        {"a column of another data set", time, L"Pressure", nullptr, true},
        {"a model", model, L"Fit 2", nullptr, true},
        {"a data set", b, L"Run 2", nullptr, true},
        {"no data object", mWorld, L"World", nullptr, false},
        {"nothing", nullptr, L"X", nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Created anew in each pass, so the log holds only the boxes of the current case.
        ScopedMessageBoxLog boxes;
        mBrain.mUndoTitles.clear();
        EXPECT_EQ(c.renamed, mWorld->ChangeObjectName(c.name, c.object));
        EXPECT_EQ(c.box ? std::vector<std::wstring>{Key(c.box)} : std::vector<std::wstring>{}, boxes.Texts());
        // A refused name and an unchanged name both leave no undo step; only a real rename adds
        // one.
        EXPECT_EQ(c.renamed ? 1u : 0u, mBrain.mUndoTitles.size());
        // For the null object the cast yields null, so that case skips the name check without a
        // special branch.
        if (auto* data = dynamic_cast<GQZTData*>(c.object); data && c.renamed)
        {
            EXPECT_EQ(c.name, data->GetName());
        }
    }
    EXPECT_EQ(L"Run 2", b->GetName());
    // Every attempt on this data set was refused or changed nothing, so it still has its first
    // name.
    EXPECT_EQ(L"A", a->GetName());
}

TEST_F(WorldEditing, RenamingAnnouncesTheNewName)
{
    GDataSet* a = AddSet(L"A");
    GColumn* column = AddColumn(a, L"Time");
    a->AddBroadcastTarget(mListener.GetID());
    column->AddBroadcastTarget(mListener.GetID());

    // ASSERT stops the test here, because the expected messages mean nothing if the rename was
    // refused.
    ASSERT_TRUE(mWorld->ChangeObjectName(L"Run", a));
    EXPECT_EQ((std::vector<int>{91, 91}), mListener.Messages());
    // 563 goes to the application only when a data set is renamed; the column rename below must
    // not send it.
    EXPECT_EQ(1, std::count(mBrain.mMessages.begin(), mBrain.mMessages.end(), 563));
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_EDITCURRENTDATASET")}, mBrain.mUndoTitles);

    // Resets the records so that the second half counts only what the column rename causes.
    mListener.Clear();
    mBrain.mMessages.clear();
    mBrain.mUndoTitles.clear();
    ASSERT_TRUE(mWorld->ChangeObjectName(L"Clock", column));
    EXPECT_EQ((std::vector<int>{91, 91}), mListener.Messages());
    EXPECT_EQ(0, std::count(mBrain.mMessages.begin(), mBrain.mMessages.end(), 563));
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_EDITCURRENTCOLUMN")}, mBrain.mUndoTitles);
}

// --- Showing and hiding ---

// A child of a data set that records what reaches it.
class ChildRecorder : public GStdObject
{
public:
    explicit ChildRecorder(GStdObject* parent) : GStdObject(66, parent) {}
    int Message(int message, void* data) override
    {
        // Message 44 carries a pointer to the show flag. The values are collected in order, so
        // hiding and then showing reads {false, true}.
        if (message == 44 && data)
            mShowFlags.push_back(*static_cast<const bool*>(data));
        return 0;
    }
    std::vector<bool> mShowFlags;
};

TEST_F(WorldEditing, ShowingAndHidingTellTheChildrenAndTheApplication)
{
    GDataSet* a = AddSet(L"A");
    auto* child = new ChildRecorder(a);
    a->InsertObject(child, 0, false);

    std::wstring name = L"A";
    // Drops what the setup sent, so the comparison below covers only the hiding.
    mBrain.mMessages.clear();
    // Messages 194 and 195 take a pointer to the data set's name: 194 hides it and 195 shows it
    // again.
    EXPECT_EQ(0, mWorld->Message(194, &name));
    EXPECT_FALSE(a->IsVisible());
    EXPECT_EQ(std::vector<bool>{false}, child->mShowFlags);
    // An exact comparison: both the set of messages and their order are fixed, with 102 first and
    // 174 last.
    EXPECT_EQ((std::vector<int>{102, 261, 573, 174}), mBrain.mMessages);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{102, a->GetID()}}), mBrain.mIDs);
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_HIDE_DATASET")}, mBrain.mUndoTitles);

    EXPECT_EQ(0, mWorld->Message(195, &name));
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ((std::vector<bool>{false, true}), child->mShowFlags);
    EXPECT_EQ(Key(L"ZUZI_SHOW_DATASET"), mBrain.mUndoTitles.back());

    // The last argument decides whether an undo step is made. With false the data set is still
    // hidden, but the number of titles stays at 2.
    mWorld->ShowDataSet(L"A", false, false);
    EXPECT_EQ(2u, mBrain.mUndoTitles.size());

    mBrain.mMessages.clear();
    // Names are matched with case, so "a" finds nothing. No message is sent and no undo step is
    // made although one was asked for, and A stays hidden from the call before.
    mWorld->ShowDataSet(L"a", true, true);
    EXPECT_TRUE(mBrain.mMessages.empty());
    EXPECT_EQ(2u, mBrain.mUndoTitles.size());
    EXPECT_FALSE(a->IsVisible());
}

// --- Empty automatic data sets ---

TEST_F(WorldEditing, OneEmptyAutomaticDataSetIsDeletedPerCall)
{
    // Each of the first three data sets fails one condition: Full has a value, Latest is the
    // latest run and Plain is not automatic. Only E1 and E2 may be deleted.
    GDataSet* full = AddSet(L"Full");
    AddColumn(full, L"X", {Num(1)});
    GDataSet* latest = AddSet(L"Latest");
    latest->SetLatest(true);
    AddSet(L"Plain");
    GDataSet* empty1 = AddSet(L"E1");
    // A column whose only cell is blank still counts as empty. E2 covers the other form, a data
    // set with no columns.
    AddColumn(empty1, L"X", {Blank()});
    AddSet(L"E2");
    // Index 4 is E2, after Full, Latest, Plain and E1. The cast gives all list entries the same
    // pointer type, which the braced list needs.
    for (GDataSet* dataSet : {full, latest, empty1, static_cast<GDataSet*>(mWorld->GetChildPtrFromIndex(4))})
        dataSet->SetAutoCreated(true);
    empty1->AddBroadcastTarget(mListener.GetID());

    EXPECT_TRUE(mWorld->DeleteEmptyAutoCreatedDataSet());
    EXPECT_EQ((std::vector<std::wstring>{L"Full", L"Latest", L"Plain", L"E2"}), DataSetNames());
    EXPECT_EQ(std::vector<int>{553}, mListener.Messages());
    // The second call takes E2 and the third finds no candidate and returns false, so a caller can
    // repeat until false to remove them all. The pointer empty1 is already invalid after the first
    // call.
    EXPECT_TRUE(mWorld->DeleteEmptyAutoCreatedDataSet());
    EXPECT_FALSE(mWorld->DeleteEmptyAutoCreatedDataSet());
    EXPECT_EQ((std::vector<std::wstring>{L"Full", L"Latest", L"Plain"}), DataSetNames());
}

// --- After a paste ---

class FilterSourceDouble : public GDataFilterSource
{
public:
    FilterSourceDouble() : GDataFilterSource(26, nullptr) {}
    // Assignment replaces whatever the caller's vector held; it does not append.
    void GetInputIDs(std::vector<int>& ids) override { ids = mInputs; }
    void GetOutputIDs(std::vector<int>& ids) override { ids = mOutputs; }
    void FilterData(GColumn*) override {}
    void DependentObjectDeleted(int) override {}
    // Only counts, so the test can tell whether the relinking reached this source and how often.
    void EnsureParsed() override { ++mPrepared; }
    std::vector<int> mInputs;
    std::vector<int> mOutputs;
    int mPrepared = 0;
};

// The bulk source of a bin graph: answers 513 with its output data set.
class OutputDataSetAnswer : public GStdObject
{
public:
    explicit OutputDataSetAnswer(int dataSetID) : GStdObject(27, nullptr), mDataSetID(dataSetID) {}
    int Message(int message, void* data) override
    {
        // The result travels through data, while the return value stays 0. The pointer is not
        // checked, so 513 must come with an int to write to.
        if (message == 513)
            *static_cast<int*>(data) = mDataSetID;
        return 0;
    }
    int mDataSetID;
};

TEST_F(WorldEditing, APasteRelinksFilterSourcesAndPrunesUnshownDerivedDataSets)
{
    GDataSet* run = AddSet(L"Run");
    GColumn* input = AddColumn(run, L"In");
    GColumn* output = AddColumn(run, L"Out");
    GDataSet* histogram = AddSet(L"Histogram");
    histogram->SetHistogram(true);
    GDataSet* fft = AddSet(L"FFT");
    fft->SetFFT(true);
    // This histogram data set will be referenced only by an FFT graph, a graph of the wrong kind
    // for it.
    GDataSet* misplaced = AddSet(L"Histogram 2");
    misplaced->SetHistogram(true);

    auto* server = new GSourceServer(&mBrain);
    mBrain.InsertObject(server, 0, false);
    auto* source = new FilterSourceDouble;
    server->AddSource(source);
    // The large numbers are IDs for which the test creates no object. Relinking must pass over
    // them and still connect the real columns.
    source->mInputs = {input->GetID(), 987654};
    source->mOutputs = {output->GetID(), 987655};

    // Without a document nothing is done.
    mWorld->RelinkSourcesAndPruneDerivedDataSets();
    EXPECT_EQ(0, source->mPrepared);
    EXPECT_EQ(4, mWorld->GetChildCount());

    GPage* page = AddPage(AddDocument());
    // Both sources are locals that the graphs refer to by ID, so they must stay alive until the
    // pruning has asked them for their data sets.
    OutputDataSetAnswer histogramSource(histogram->GetID());
    OutputDataSetAnswer misplacedSource(misplaced->GetID());
    auto* histogramGraph = new GUIGraphHistogram(page);
    page->InsertObject(histogramGraph, 0, false);
    histogramGraph->SetDataSourceID(histogramSource.GetID());
    // An FFT graph does not keep a histogram data set.
    auto* fftGraph = new GUIGraphFFT(page);
    page->InsertObject(fftGraph, 0, false);
    fftGraph->SetDataSourceID(misplacedSource.GetID());

    mWorld->RelinkSourcesAndPruneDerivedDataSets();
    // The count is 1 over both calls, since the first one did nothing.
    EXPECT_EQ(1, source->mPrepared);
    EXPECT_EQ(source->GetID(), output->GetDataSourceID());
    // The links run one way, from input to source to output. The source hears its input and the
    // output hears the source, but the output must not report back.
    EXPECT_TRUE(source->IsBroadcastTarget(output->GetID()));
    EXPECT_TRUE(input->IsBroadcastTarget(source->GetID()));
    EXPECT_FALSE(output->IsBroadcastTarget(source->GetID()));
    // FFT goes because no graph shows it, and Histogram 2 because only an FFT graph refers to it.
    // Run is not a derived data set, so it stays without being plotted.
    EXPECT_EQ((std::vector<std::wstring>{L"Run", L"Histogram"}), DataSetNames());
}
} // namespace
