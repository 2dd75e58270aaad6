// The graph's selected x range as its page and tables hear of it (244, 123),
// a table's selection taken back, the rows it strikes out and restores, the
// selected text, and the prediction data set a drawn prediction goes into.
#include "../Brain/PageFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "SDataSelection.h"
#include "SSelectionBroadcast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Ids = std::vector<int>;
using Runs = std::vector<std::pair<int, int>>;
// Written into a cell, this makes the row count as having no value, which is how the tests split a
// run or drop a row from the graph's points.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The current page, keeping a copy of every selection a graph announces.
class SelectionPage : public CommandPage
{
public:
    using CommandPage::CommandPage;
    // Copies the selection out of the message, because `data` is just a pointer to the sender's
    // object and the tests read it after the call has returned. The base class still gets the
    // message afterwards, so the page behaves as it would without the recording.
    int Message(int message, void* data) override
    {
        if (message == 123 && data)
            mSelections.push_back(*static_cast<const SDataSelection*>(data));
        return CommandPage::Message(message, data);
    }
    // Kept in order of arrival and not cleared during a test. A test that expects silence compares
    // the size before and after the step.
    std::vector<SDataSelection> mSelections;
};

// Lists the columns whose data-changed broadcasts (94) it hears, in order.
class ChangeListener : public GStdObject
{
public:
    // Has no parent and lives on the test's stack. Columns are told of it by its ID, through
    // AddBroadcastTarget.
    ChangeListener() : GStdObject(20, nullptr) { SetBroadcastCount(1); }
    int Message(int message, void* data) override
    {
        // Records the ID of the column that sent the message and keeps repeats, so both the order
        // and the number of broadcasts can be compared.
        if (message == 94 && data)
            mChanged.push_back(static_cast<GStdObject*>(data)->GetID());
        return 0;
    }
    Ids mChanged;
};

// The shared data set has ten rows in which x equals the row index and y is x + 10. A range in x
// can therefore be read as row numbers: 2.5 to 5 covers rows 3, 4 and 5.
class GraphSelection : public PageFixture
{
protected:
    GraphSelection()
    {
        mSelectionPage = new SelectionPage(&Document());
        mSelectionPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        Document().InsertObject(mSelectionPage, 0, false);
        // The index is looked up from the page's ID, which needs the page to be in the document
        // already. The graphs are added to this page, and it must be the current one to hear their
        // selections.
        Document().SetCurrentPageIndex(Document().GetChildIndexFromID(mSelectionPage->GetID()), false);
        mRun = World().CreateDataSet(L"Run 1");
        mX = Column(mRun, L"Time", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        mY = Column(mRun, L"Position", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
        // Captures `this` and writes into the fixture's vectors, so the destructor has to take the
        // hook off again.
        mBrain.mOnMessage = [this](int message, void* data)
        {
            // 244 carries the graph itself, while 85 carries a list of column IDs. The list is
            // copied, as the pointer need not outlive the call.
            if (message == 244)
                mAnnouncedGraphs.push_back(static_cast<GStdObject*>(data)->GetID());
            if (message == 85)
                mNewColumnLists.push_back(*static_cast<const Ids*>(data));
        };
        // Drops what building the page and the data left pending, so a test starts with nothing
        // queued from the setup.
        GMessenger::ClearPendingMessages();
    }
    ~GraphSelection() override
    {
        // The vectors the hook fills are destroyed before the base fixture is. A message sent
        // during the base's teardown would otherwise write into dead members.
        mBrain.mOnMessage = nullptr;
        GMessenger::ClearPendingMessages();
    }

    GDataWorld& World() { return *mBrain.GetDataWorld(); }
    // Values are appended in order, so a value's place in the list is its row. Columns of one data
    // set may differ in length, which several tests rely on.
    static GColumn* Column(GDataSet* set, const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = set->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    GUIGraphCartesian* AddGraph()
    {
        auto* graph = new GUIGraphCartesian(mSelectionPage);
        // An EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(mSelectionPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        return graph;
    }
    GUIGraphCartesian* PlottedGraph()
    {
        GUIGraphCartesian* graph = AddGraph();
        // AddTrace takes the plotted column first and its base column second. STracePair, used
        // further down, lists them the other way round.
        graph->AddTrace(mY->GetID(), mX->GetID());
        return graph;
    }
    // The runs of the column in the selection; none when it has no entry.
    static Runs RunsOf(const SDataSelection& selection, const GStdObject* column)
    {
        Runs runs;
        // Stops at the first record of the column, so a second record for it would go unnoticed
        // here. Tests that care about duplicates check the number of records as well.
        for (const SColumnSelection& record : selection.records)
            if (record.columnID == column->GetID())
            {
                // Starts and ends are parallel lists, and an end is the last row of its run, not
                // the one after: {3, 5} means rows 3, 4 and 5.
                for (std::size_t i = 0; i < record.starts.size(); ++i)
                    runs.emplace_back(record.starts[i], record.ends[i]);
                break;
            }
        return runs;
    }
    // The reference points into the page's vector, and the next announcement may move that
    // storage. Fetch it again after each announced SetSelectionRect.
    const SDataSelection& LastSelection()
    {
        EXPECT_FALSE(mSelectionPage->mSelections.empty());
        return mSelectionPage->mSelections.back();
    }
    static std::vector<int> StruckRows(const GColumn* column)
    {
        std::vector<int> rows;
        // State 3 is what these tests count as struck out. Rows are numbered from zero.
        for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
            if (column->GetCellState(row) == 3)
                rows.push_back(static_cast<int>(row));
        return rows;
    }
    // Goes through the parent, so the object must have one. The caller's pointer is dead
    // afterwards, which is why the tests read the ID before calling this.
    static void Delete(GStdObject* object)
    {
        ASSERT_TRUE(GStdObject::DeleteChildByID(object->GetParent(), object->GetID()));
    }

    // The fixture's destructor deletes none of these pointers.
    SelectionPage* mSelectionPage = nullptr;
    GDataSet* mRun = nullptr;
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
    Ids mAnnouncedGraphs;
    std::vector<Ids> mNewColumnLists;
};
} // namespace

// --- Announcing the selection ---

TEST_F(GraphSelection, TheRowsInTheRangeGoToThePageAsRunsOfTheXColumnThenTheY)
{
    GUIGraphCartesian* graph = PlottedGraph();
    struct Case
    {
        GRealRect region;
        Runs runs;
    };
    // Both bounds belong to the range: x = 5 is in the first case and x = 0 in the last. The
    // height plays no part, as the last two regions have none and still select rows.
    const Case cases[] = {
        {GRealRect(2.5, 1, 5, 3), {{3, 5}}},
        {GRealRect(5, 3, 2.5, 1), {{3, 5}}}, // dragged backwards
        {GRealRect(8.5, 0, 9, 0), {{9, 9}}}, // the run closes at the last row
        {GRealRect(-3, 0, 0, 0), {{0, 0}}},
    };
    for (const Case& c : cases)
    {
        graph->SetSelectionRect(c.region, true);
        const SDataSelection& selection = LastSelection();
        EXPECT_TRUE(selection.hasSelection);
        EXPECT_EQ(graph->GetID(), selection.originID);
        ASSERT_EQ(2u, selection.records.size());
        EXPECT_EQ(mX->GetID(), selection.records[0].columnID);
        EXPECT_EQ(mY->GetID(), selection.records[1].columnID);
        EXPECT_EQ(c.runs, RunsOf(selection, mX));
        EXPECT_EQ(c.runs, RunsOf(selection, mY));
        // The second case goes in with left 5 and right 2.5 and must come back with its sides in
        // order.
        const GRealRect stored = graph->GetSelectionRect();
        EXPECT_LE(stored.left, stored.right);
        EXPECT_LE(stored.top, stored.bottom);
        EXPECT_TRUE(graph->IsSelectionActive());
    }
    // The round brackets matter: they build one copy of the ID per case, where braces would build
    // a list of two numbers.
    EXPECT_EQ(Ids(std::size(cases), graph->GetID()), mAnnouncedGraphs) << "244 names the graph each time";

    // Invalid rows split the run; a range without rows, or of no width,
    // clears the tables' selection.
    mY->SetValue(4, kNaN);
    // Row 4 has an x value but no y value. The gap must show in the x column's runs too, since a
    // row counts as a pair: 3 to 6 becomes 3 to 3 and 5 to 6.
    graph->SetSelectionRect(GRealRect(2.5, 0, 6, 0), true);
    EXPECT_EQ((Runs{{3, 3}, {5, 6}}), RunsOf(LastSelection(), mX));
    // The first range lies beyond the largest x, 9, and the second has equal left and right. Both
    // are still announced, as an empty selection.
    for (const GRealRect& empty : {GRealRect(20, 0, 30, 0), GRealRect(4, 0, 4, 9)})
    {
        graph->SetSelectionRect(empty, true);
        EXPECT_FALSE(LastSelection().hasSelection);
        EXPECT_TRUE(LastSelection().records.empty());
    }
    EXPECT_FALSE(graph->IsSelectionActive());

    // Without announcing, nobody hears of it.
    const std::size_t heard = mSelectionPage->mSelections.size();
    // The range is stored and active all the same; just the announcement is left out.
    graph->SetSelectionRect(GRealRect(1, 0, 2, 0), false);
    EXPECT_EQ(heard, mSelectionPage->mSelections.size());
    EXPECT_TRUE(graph->IsSelectionActive());
}

TEST_F(GraphSelection, LinkedGraphsAddTheirTracesAndAColumnKeepsItsFirstRuns)
{
    // Four values against ten in the x column, so this pair ends at row 3. From the range 2.5 to 5
    // it keeps row 3 alone.
    GColumn* shortY = Column(mRun, L"Short", {1, 2, 3, 4});
    GUIGraphCartesian* first = PlottedGraph();
    GUIGraphCartesian* second = AddGraph();
    second->AddTrace(mY->GetID(), mX->GetID());
    second->AddTrace(shortY->GetID(), mX->GetID());
    GUIGraphCartesian* gone = AddGraph();
    const int goneID = gone->GetID();
    Delete(gone);
    // The deleted graph's ID comes first, so the live graph behind it is reached only if a dead
    // link is skipped and does not end the walk.
    first->SetXLinkIDs({goneID, second->GetID()});

    first->SetSelectionRect(GRealRect(2.5, 0, 5, 0), true);
    const SDataSelection& selection = LastSelection();
    // Both graphs plot mY against mX, yet each column may appear once: mX, mY and the short one.
    ASSERT_EQ(3u, selection.records.size()) << "one entry per column";
    EXPECT_EQ((Runs{{3, 5}}), RunsOf(selection, mX)) << "from the first trace, not the shorter one";
    EXPECT_EQ((Runs{{3, 5}}), RunsOf(selection, mY));
    EXPECT_EQ((Runs{{3, 3}}), RunsOf(selection, shortY));

    // The linked graph's traces count only through the link.
    GColumn* alone = Column(mRun, L"Alone", {5, 5, 5, 5, 5});
    // Shares the page and the x column with the first graph but is not in its link list.
    GUIGraphCartesian* unlinked = AddGraph();
    unlinked->AddTrace(alone->GetID(), mX->GetID());
    first->SetSelectionRect(GRealRect(2.5, 0, 5, 0), true);
    EXPECT_TRUE(RunsOf(LastSelection(), alone).empty());
}

TEST_F(GraphSelection, ATextXColumnSelectsByRowNumberFromOne)
{
    GColumn* names = mRun->CreateColumn(L"Name");
    for (const wchar_t* name : {L"a", L"b", L"c", L"d", L"e", L"f"})
        names->AppendText(name);
    GUIGraphCartesian* graph = AddGraph();
    // Text has no numeric position, so row index 0 counts as x = 1. The range 2.5 to 5 then takes
    // x = 3, 4 and 5, which are rows 2 to 4, one lower than with the numeric column.
    graph->AddTrace(mY->GetID(), names->GetID());
    graph->SetSelectionRect(GRealRect(2.5, 0, 5, 0), true);
    EXPECT_EQ((Runs{{2, 4}}), RunsOf(LastSelection(), names));
    EXPECT_EQ((Runs{{2, 4}}), RunsOf(LastSelection(), mY));
}

TEST_F(GraphSelection, APairWhoseBaseColumnIsGoneIsPassedOver)
{
    // Between a deletion and the graph's deferred re-check its list can
    // still hold a pair whose base column no longer exists.
    GColumn* other = Column(mRun, L"Other", {0, 1, 2, 3, 4, 5});
    GColumn* velocity = Column(mRun, L"Velocity", {1, 1, 1, 1, 1, 1});
    GUIGraphCartesian* graph = PlottedGraph();
    graph->AddTrace(velocity->GetID(), other->GetID());
    const int otherID = other->GetID();
    Delete(other);
    // Puts the stale pair ahead of the good one, so giving up at the first missing column would
    // lose mY as well.
    graph->SetTraces({STracePair{otherID, velocity->GetID()}, STracePair{mX->GetID(), mY->GetID()}}, false);
    // Makes sure the stale pair is still listed; without it the checks below would prove nothing.
    ASSERT_EQ(2u, graph->GetTraces(false).size());

    graph->SetSelectionRect(GRealRect(2.5, 0, 5, 0), true);
    EXPECT_TRUE(LastSelection().hasSelection);
    EXPECT_EQ((Runs{{3, 5}}), RunsOf(LastSelection(), mY));
    EXPECT_TRUE(RunsOf(LastSelection(), velocity).empty());
}

// --- A table's selection ---

TEST_F(GraphSelection, ATableSelectionOfTheBaseColumnFromElsewhereBecomesTheRange)
{
    GUIGraphCartesian* graph = PlottedGraph();
    const std::size_t heard = mSelectionPage->mSelections.size();

    // Each of these two fails a single condition: the first names the base column but comes from
    // the graph itself, the second comes from elsewhere but names the y column.
    SSelectionBroadcast own{mX->GetID(), graph->GetID(), 1.0, 2.0};
    SSelectionBroadcast otherColumn{mY->GetID(), 0, 1.0, 2.0};
    graph->SetSelectionFromTable(&own);
    graph->SetSelectionFromTable(&otherColumn);
    EXPECT_FALSE(graph->IsSelectionActive()) << "its own selection, or another column's, is ignored";

    // The bounds arrive in falling order, 6 then 2, and must be stored as left 2 and right 6. A
    // table gives no vertical extent, so top and bottom are expected to be -1.
    SSelectionBroadcast fromTable{mX->GetID(), 0, 6.0, 2.0};
    graph->SetSelectionFromTable(&fromTable);
    EXPECT_TRUE(graph->IsSelectionActive());
    const GRealRect rect = graph->GetSelectionRect();
    EXPECT_EQ(2.0, rect.left);
    EXPECT_EQ(6.0, rect.right);
    EXPECT_EQ(-1.0, rect.top);
    EXPECT_EQ(-1.0, rect.bottom);
    EXPECT_EQ(heard, mSelectionPage->mSelections.size()) << "not announced again";
    EXPECT_TRUE(mAnnouncedGraphs.empty());
}

// --- Striking rows ---

TEST_F(GraphSelection, StrikingCoversTheSelectedRowsOfBothColumnsAndRestoringBringsThemBack)
{
    // Four x values against eight y values: rows 4 to 7 of the longer column have no x and must
    // stay unstruck, although the range reaches to 20.
    GColumn* shortX = Column(mRun, L"Short time", {0, 1, 2, 3});
    GColumn* longY = Column(mRun, L"Long", {1, 2, 3, 4, 5, 6, 7, 8});
    GUIGraphCartesian* graph = PlottedGraph();
    graph->AddTrace(longY->GetID(), shortX->GetID());
    ChangeListener listener;
    for (GColumn* column : {mX, mY, shortX, longY})
        column->AddBroadcastTarget(listener.GetID());

    graph->StrikeSelectedRows(true);
    EXPECT_TRUE(listener.mChanged.empty()) << "nothing without a selection";

    // Not announced, so the striking has to work from the range the graph itself holds.
    graph->SetSelectionRect(GRealRect(1.5, 0, 20, 0), false);
    graph->StrikeSelectedRows(true);
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}), StruckRows(mX));
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}), StruckRows(mY));
    EXPECT_EQ((std::vector<int>{2, 3}), StruckRows(shortX));
    EXPECT_EQ((std::vector<int>{2, 3}), StruckRows(longY)) << "only rows the x column has";
    // After each pair every column changed so far says so.
    EXPECT_EQ((Ids{mX->GetID(), mY->GetID(), mX->GetID(), mY->GetID(), shortX->GetID(), longY->GetID()}),
              listener.mChanged);

    // The range is unchanged since the strike, so restoring covers the same rows.
    graph->StrikeSelectedRows(false);
    for (GColumn* column : {mX, mY, shortX, longY})
        EXPECT_TRUE(StruckRows(column).empty()) << column->GetName();
}

TEST_F(GraphSelection, ARowWithoutAnXValueIsNeitherStruckNorRestored)
{
    // An empty x cell is no point of the graph: the selection never shows
    // it, wherever the range lies.
    mX->SetValue(8, kNaN);
    GUIGraphCartesian* graph = PlottedGraph();
    graph->SetSelectionRect(GRealRect(1.5, 0, 3.5, 0), true);
    EXPECT_EQ((Runs{{2, 3}}), RunsOf(LastSelection(), mY));
    graph->StrikeSelectedRows(true);
    EXPECT_EQ((std::vector<int>{2, 3}), StruckRows(mY));

    // Strikes row 8 directly on the column, past the graph. The restore that follows covers rows 2
    // and 3, so row 8, which has no x value, must keep its state.
    mY->SetRowsStruckOut(8, 8, true, false);
    graph->StrikeSelectedRows(false);
    EXPECT_EQ((std::vector<int>{8}), StruckRows(mY)) << "a row struck elsewhere stays struck";
}

// --- Selected text ---

TEST_F(GraphSelection, TheSelectedTextIsTheFirstTablesWhileARangeIsSelected)
{
    GUIGraphCartesian* graph = PlottedGraph();
    graph->SetSelectionRect(GRealRect(1, 0, 2, 0), false);
    EXPECT_EQ(L"", graph->GetSelectedTabText()) << "no table on the page";

    auto* table = new RecordingTable(mSelectionPage);
    ASSERT_TRUE(mSelectionPage->InsertObject(table, 0, false));
    table->AddColumnsOfDataSet(mRun->GetID(), 0);
    SDataSelection rows;
    rows.hasSelection = true;
    rows.records.push_back(SColumnSelection{mY->GetID(), {1}, {2}});
    // Handed straight to the table, because the graph's range above was set without announcing it.
    table->Message(123, &rows);
    const std::wstring text = table->GetSelectedTabText();
    // Two empty strings would compare equal, so the table must have some text before the
    // comparison means anything.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text, graph->GetSelectedTabText());

    // The table keeps its own selected rows; it is the graph's zero-width range that has to make
    // the text empty.
    graph->SetSelectionRect(GRealRect(1, 0, 1, 0), false);
    EXPECT_EQ(L"", graph->GetSelectedTabText()) << "no range selected";
}

// --- The prediction data set ---

TEST_F(GraphSelection, APredictionOnAGraphWithoutBaseColumnGetsAnXColumnOfItsOwn)
{
    GUIGraphCartesian* graph = AddGraph();
    const int id = graph->AddNewPredictionColumn();
    ASSERT_NE(0, id);
    // The call returns just an ID. The cast gives null if the ID leads to nothing or to something
    // other than a column.
    auto* prediction = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
    ASSERT_NE(nullptr, prediction);
    auto* set = dynamic_cast<GDataSet*>(prediction->GetParent());
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_PREDICTION_DATASET"), set->GetName());
    EXPECT_TRUE(set->GetPrediction());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_PREDICTION_SOURCE"), set->GetSourceName());
    // Both new columns are reported in one message 85, the x column first and the prediction
    // second.
    ASSERT_EQ(1u, mNewColumnLists.size());
    const Ids made = mNewColumnLists.front();
    ASSERT_EQ(2u, made.size());
    EXPECT_EQ(id, made[1]);
    auto* x = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(made[0]));
    ASSERT_NE(nullptr, x);
    EXPECT_EQ(set, x->GetParent());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_X"), x->GetName());
    EXPECT_EQ(L"", x->GetUnits());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_PREDICTION_LONG_NAME"), prediction->GetName());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_PREDICTION_SHORT_NAME"), prediction->GetShortName());
    for (const GColumn* column : {x, prediction})
    {
        EXPECT_EQ(0u, column->GetNumCells());
        EXPECT_EQ(3, column->GetPrecision());
        EXPECT_FALSE(column->GetUseDecimalPlaces());
    }
    // The X column becomes the graph's base: drawn points go into two columns.
    EXPECT_EQ(Ids{id}, graph->GetPlottedColumnIDsOfType68(false));
    EXPECT_EQ(x->GetID(), graph->GetBaseColumnOfTrace(id));
    // A single undo entry stands for the whole step, the data set and its two columns together.
    EXPECT_EQ((std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_DRAWPREDICTION")}),
              mBrain.mUndoLabels);
}

TEST_F(GraphSelection, APredictionTakesTheBaseColumnsNameAndTimeOfDaySettingsAndThePlottedUnits)
{
    GDataSet* clock = World().CreateDataSet(L"Clock run");
    GColumn* time = Column(clock, L"Clock", {0, 60, 120});
    time->SetUnits(L"s");
    // The time-of-day checks below depend on the type being accepted, so the test stops here if it
    // is not.
    ASSERT_TRUE(time->SetDataType(2));
    time->SetTimeOfDayFormat(L"HH:mm");
    time->SetStartTime(1700000000);
    GColumn* temperature = Column(clock, L"Temperature", {20, 21, 22});
    temperature->SetUnits(L"°C");
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(temperature->GetID(), time->GetID());
    temperature->SetVisible(false); // shown or not, its units are taken

    const int id = graph->AddNewPredictionColumn();
    auto* prediction = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
    ASSERT_NE(nullptr, prediction);
    ASSERT_EQ(1u, mNewColumnLists.size());
    auto* x = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(mNewColumnLists.front().at(0)));
    ASSERT_NE(nullptr, x);
    EXPECT_EQ(L"Clock", x->GetName());
    EXPECT_EQ(L"s", x->GetUnits());
    EXPECT_EQ(2, x->GetDataType());
    EXPECT_EQ(L"HH:mm", x->GetTimeOfDayFormat());
    EXPECT_EQ(1700000000, x->GetStartTime());
    // The units come from the plotted column, while those of the new x column come from the base
    // column.
    EXPECT_EQ(L"°C", prediction->GetUnits());
    // Plotted against the base column's label: its own data set's column
    // of that label.
    EXPECT_EQ(time->GetID(), graph->GetBaseColumnID());
    EXPECT_TRUE(graph->IsColumnPlotted(id));
    EXPECT_EQ(x->GetID(), graph->GetBaseColumnOfTrace(id));
    EXPECT_EQ(time->GetNameWithUnits(), x->GetNameWithUnits());
}
