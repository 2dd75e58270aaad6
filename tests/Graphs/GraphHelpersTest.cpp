// The analysis boxes a graph makes for its columns (with the column choice),
// the interpolation calculator, the description of a plotted model, the
// tangent segment, and the gas-chromatograph peak integration.
#include "../Brain/PageFixture.h"

#include "DialogDoubles.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUIHelperDataIntegral.h"
#include "GUIHelperDataInterpCalc.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "MessageRecords.h"
#include "SGCPeakIntegralSummaryOptions.h"
#include "SSelectNamesDlgData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;

// The current page, whose interpolation options dialog answers as the test
// says and lists what it was given.
class AnalysisPage : public CommandPage
{
public:
    using CommandPage::CommandPage;
    // Nothing is edited here. The call is noted and answered with mAcceptOptions, so a test can
    // play OK or Cancel and afterwards see which boxes were offered and whether an undo step was
    // asked for.
    bool EditHelperDataInterpCalcOptions(const std::list<GUIObject*>& objects, bool recordUndo) override
    {
        mEdited.emplace_back(objects.begin(), objects.end());
        mRecordUndo.push_back(recordUndo);
        return mAcceptOptions;
    }
    bool mAcceptOptions = true;
    // Grows together with mRecordUndo: entry n of both belongs to the same call.
    std::vector<std::vector<GUIObject*>> mEdited;
    std::vector<bool> mRecordUndo;
};

// Adds a page of its own and makes it the current one, so that the options dialog requested by a
// graph reaches the override above. Graphs and boxes in these tests are placed on this page.
class GraphHelpers : public PageFixture
{
protected:
    GraphHelpers()
    {
        mAnalysisPage = new AnalysisPage(&Document());
        mAnalysisPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        Document().InsertObject(mAnalysisPage, 0, false);
        // The current page is set by its position and not its ID, so the page must already be in
        // the document when its index is looked up.
        Document().SetCurrentPageIndex(Document().GetChildIndexFromID(mAnalysisPage->GetID()), false);
        mRun = World().CreateDataSet(L"Run 1");
        mTime = Column(mRun, L"Time", {0, 1, 2});
        // Setting up the page and the run may have queued messages; the tests that count queued
        // messages need an empty start.
        GMessenger::ClearPendingMessages();
    }
    ~GraphHelpers() override { GMessenger::ClearPendingMessages(); }

    GDataWorld& World() { return *mBrain.GetDataWorld(); }
    static GColumn* Column(GDataSet* set, const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = set->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    GUIGraphCartesian* AddGraph(const std::vector<GColumn*>& plotted)
    {
        auto* graph = new GUIGraphCartesian(mAnalysisPage);
        EXPECT_TRUE(mAnalysisPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        // All plotted columns share Time as their base. A test that needs another base builds its
        // graph by hand.
        for (GColumn* column : plotted)
            graph->AddTrace(column->GetID(), mTime->GetID());
        return graph;
    }
    // A box of the type made as the page's factory makes it, hung on the
    // graph over the column.
    template <typename Box> Box* Hang(GUIGraph2D* graph, int type, GColumn* column)
    {
        // The cast confirms that the type number makes the class the test asked for.
        auto* box = dynamic_cast<Box*>(GDocument::CreateGUIObjectOfType(type, mAnalysisPage));
        EXPECT_NE(nullptr, box);
        graph->AddHelperDataObjectWithOffset(box, column->GetID());
        return box;
    }
    // Reads the brain's undo stack itself, so a step that was recorded and then taken back shows
    // up as a return to the earlier depth.
    std::size_t UndoDepth() { return mBrain.GetUndoStack().size(); }
    // Goes by ID, because a pointer to a deleted object must not be followed to find out.
    static bool Exists(int id) { return GStdObject::GetObjectPtrFromID(id) != nullptr; }

    AnalysisPage* mAnalysisPage = nullptr;
    GDataSet* mRun = nullptr;
    GColumn* mTime = nullptr;
};
} // namespace

// --- Boxes for the plotted columns ---

TEST_F(GraphHelpers, OneShownColumnIsTakenWithoutAskingAndHiddenColumnsAreNotOffered)
{
    GColumn* shown = Column(mRun, L"Temperature", {20, 21, 22});
    GColumn* hidden = Column(mRun, L"Pressure", {100, 101, 102});
    hidden->SetVisible(false);
    GUIGraphCartesian* graph = AddGraph({shown, hidden});
    // Answers OK, so asking without need would not prevent the box; the call count at the end is
    // what shows it.
    ScopedDialogDouble select(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return true; });

    for (int type : {85, 88, 89})
    {
        // The command returns the IDs of the boxes it made, one for each column taken.
        const Ids made = graph->CreateNewHelperData(type);
        ASSERT_EQ(1u, made.size()) << type;
        auto* box = dynamic_cast<GUIHelperData*>(GStdObject::GetObjectPtrFromID(made.front()));
        ASSERT_NE(nullptr, box) << type;
        EXPECT_EQ(type, box->GetType());
        EXPECT_EQ(shown->GetID(), box->GetTraceColumnID()) << type;
        // The box belongs to the graph as a subordinate but is a child of the page, so both
        // relations are checked.
        EXPECT_EQ(graph->GetID(), box->GetSubordinateToID()) << type;
        EXPECT_EQ(box, mAnalysisPage->GetChildPtrFromID(box->GetID())) << "the box lives on the page";
    }
    EXPECT_EQ(0, select.Calls());
}

TEST_F(GraphHelpers, SeveralColumnsAreChosenByQualifiedNameWithTheLatestRunTicked)
{
    GDataSet* latest = World().CreateDataSet(L"Run 2");
    latest->SetLatest(true);
    GColumn* old = Column(mRun, L"Temperature", {20, 21, 22});
    GColumn* first = Column(latest, L"Temperature", {30, 31, 32});
    GColumn* second = Column(latest, L"Pressure", {100, 101, 102});
    // The order of plotting is the order of the offered names: the old run's column has index 0
    // and the latest run's columns 1 and 2.
    GUIGraphCartesian* graph = AddGraph({old, first, second});
    const std::vector<std::wstring> offered = {old->GetQualifiedName(), first->GetQualifiedName(),
                                               second->GetQualifiedName()};

    struct Case
    {
        int type;
        const wchar_t* title;
        const wchar_t* prompt;
    };
    // Types 85, 88 and 89 have texts of their own; 84 stands for a type that gets the general
    // ones.
    const Case cases[] = {
        {85, L"ZUZI_SELECT_INTEGRAL_COLUMNS", L"ZUZI_SELECT_INTEGRAL_COLUMNS_INSTRUCTIONS"},
        {88, L"ZUZI_SELECT_STATISTICS_COLUMNS", L"ZUZI_SELECT_STATISTICS_COLUMNS_INSTRUCTIONS"},
        {89, L"ZUZI_SELECT_LINEARFIT_COLUMNS", L"ZUZI_SELECT_LINEARFIT_COLUMNS_INSTRUCTIONS"},
        {84, L"ZUZI_SELECT_COLUMNS", L"ZUZI_SELECT_COLUMNS_INSTRUCTIONS"},
    };
    for (const Case& c : cases)
    {
        SSelectNamesDlgData seen;
        // OK with nothing ticked, then Cancel: neither makes a box.
        for (bool ok : {true, false})
        {
            ScopedDialogDouble select(&GDialogs::DoSelectNamesDlg,
                                      [&](SSelectNamesDlgData* data)
                                      {
                                          // Copied before the lists are emptied, so the checks
                                          // after the loop see what the graph offered and not the
                                          // double's answer.
                                          seen = *data;
                                          data->names.clear();
                                          data->preselected.clear();
                                          return ok;
                                      });
            // With OK the empty list of names makes no box; with Cancel the answer itself stops
            // the command. Either way the dialog must have been opened exactly once.
            EXPECT_TRUE(graph->CreateNewHelperData(c.type).empty()) << c.type;
            EXPECT_EQ(1, select.Calls());
        }
        EXPECT_EQ(offered, seen.names) << c.type;
        EXPECT_EQ((std::vector<int>{1, 2}), seen.preselected) << "the latest run's columns";
        EXPECT_TRUE(seen.allowSeveral);
        EXPECT_EQ(GTextUtils::GetStringByKey(c.title), seen.title) << c.type;
        EXPECT_EQ(GTextUtils::GetStringByKey(c.prompt), seen.prompt) << c.type;
    }
    // After four types with two answers each, nothing has been hung on the graph.
    EXPECT_TRUE(graph->GetSubordinateObjectIDs(0).empty());

    // Without a latest run the first column is ticked.
    latest->SetLatest(false);
    std::vector<int> preselected;
    ScopedDialogDouble select(&GDialogs::DoSelectNamesDlg,
                              [&](SSelectNamesDlgData* data)
                              {
                                  preselected = data->preselected;
                                  return false;
                              });
    graph->CreateNewHelperData(88);
    EXPECT_EQ((std::vector<int>{0}), preselected);
}

TEST_F(GraphHelpers, EachChosenNameThatStillResolvesGetsABoxInTheOrderChosen)
{
    GColumn* a = Column(mRun, L"A", {1, 2, 3});
    GColumn* b = Column(mRun, L"B", {4, 5, 6});
    GColumn* c = Column(mRun, L"C", {7, 8, 9});
    GUIGraphCartesian* graph = AddGraph({a, b, c});
    ScopedDialogDouble select(&GDialogs::DoSelectNamesDlg,
                              [&](SSelectNamesDlgData* data)
                              {
                                  // Only the names are changed, in another order than plotted and
                                  // with one that belongs to no column. The boxes must therefore
                                  // follow the names and not the ticked indices.
                                  data->names = {c->GetQualifiedName(), L"Run 1|Gone", a->GetQualifiedName()};
                                  return true;
                              });

    const Ids made = graph->CreateNewHelperData(85);
    ASSERT_EQ(2u, made.size()) << "the name that does not resolve is passed over";
    Ids traces;
    for (int id : made)
        traces.push_back(
            dynamic_cast<GUIHelperData*>(GStdObject::GetObjectPtrFromID(id))->GetTraceColumnID());
    // C before A, as chosen, although A was plotted first.
    EXPECT_EQ((Ids{c->GetID(), a->GetID()}), traces);
    EXPECT_EQ(made, graph->GetSubordinateObjectIDs(85));
}

// A box made from the Analyze menu covers the graph's selection, else all
// the data the graph shows: with 200 points y = x over x 0..199, the whole
// trace, or x 50..150 of a selection.
TEST_F(GraphHelpers, NewBoxesAnalyseTheSelectionElseTheShownData)
{
    // A run of its own, because the base column of the fixture's run has only three cells.
    GDataSet* run = World().CreateDataSet(L"Run 2");
    std::vector<double> values;
    for (int i = 0; i < 200; ++i)
        values.push_back(i);
    GColumn* x = Column(run, L"X", values);
    GColumn* y = Column(run, L"Y", values);
    auto* graph = new GUIGraphCartesian(mAnalysisPage);
    ASSERT_TRUE(mAnalysisPage->InsertObject(graph, 0, false));
    graph->SetXBounds(GRealRect(1, 1, 7, 5));
    graph->AddTrace(y->GetID(), x->GetID());
    RecordedDrawing drawing;
    graph->ResizeElementAreas(&drawing.context);
    graph->DoAutoscale(0, nullptr);
    // The cases without a selection expect the whole trace, which only holds if the axis shows all
    // of 0 to 199.
    ASSERT_LE(graph->GetXMin(), 0.0);
    ASSERT_GE(graph->GetXMax(), 199.0);

    struct Case
    {
        bool select;
        double from, to;
        const wchar_t* count;
        double integral;
    };
    // For y = x the trapezoids are exact. The whole trace gives 199 * 199 / 2 = 19800.5. From 50
    // to 150 it is (22500 - 2500) / 2 = 10000, with 101 points because both ends count.
    const Case cases[] = {{false, 0, 199, L"count: 200", 199.0 * 199.0 / 2.0},
                          {true, 50, 150, L"count: 101", (150.0 * 150.0 - 50.0 * 50.0) / 2.0}};
    for (const Case& c : cases)
    {
        // The rectangle reaches only from 30 to 120 vertically, while y runs from 50 to 150 inside
        // it. All 101 points are still expected, so only the horizontal limits count.
        if (c.select)
            graph->SetSelectionRect(GRealRect(c.from, 120, c.to, 30), false);
        // The case without a selection has to come first, since the selection stays on the graph
        // afterwards.
        ASSERT_EQ(c.select, graph->IsSelectionActive());
        // The Analyze menu's Integral, Statistics and Linear Fit.
        for (auto [command, type] : {std::pair{218, 85}, std::pair{221, 88}, std::pair{225, 89}})
        {
            // Boxes from the earlier case are still there, so the new one is found as the single
            // addition at the end of the list.
            const Ids before = graph->GetSubordinateObjectIDs(type);
            graph->HandleAnalysisCommand(command);
            const Ids made = graph->GetSubordinateObjectIDs(type);
            ASSERT_EQ(before.size() + 1, made.size()) << type;
            auto* box = dynamic_cast<GUIHelperData*>(GStdObject::GetObjectPtrFromID(made.back()));
            ASSERT_NE(nullptr, box);
            // The two ends of a range may come in either order, so they are sorted before
            // comparing.
            EXPECT_DOUBLE_EQ(c.from, std::min(box->GetRangeMin(), box->GetRangeMax())) << type;
            EXPECT_DOUBLE_EQ(c.to, std::max(box->GetRangeMin(), box->GetRangeMax())) << type;
            if (auto* integral = dynamic_cast<GUIHelperDataIntegral*>(box))
            {
                EXPECT_DOUBLE_EQ(c.integral, integral->CalculateIntegral());
            }
            if (auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(box))
            {
                EXPECT_TRUE(fit->IsFitValid());
                // The points lie exactly on a line, so a fit over any part of them must correlate
                // perfectly.
                EXPECT_NEAR(1.0, fit->GetCorrelation(), 1e-9);
            }
            if (type == 88)
            {
                const std::vector<std::wstring> lines = box->GetContentLines();
                ASSERT_FALSE(lines.empty());
                // The count is read from the last line of the statistics box; 101 and not 200
                // shows that the selection limited it.
                EXPECT_NE(std::wstring::npos, lines.back().find(c.count)) << lines.back();
            }
        }
    }
}

// --- The interpolation calculator ---

TEST_F(GraphHelpers, TheCalculatorFollowsTheFirstFitFromItsColumnsLatestValue)
{
    GColumn* a = Column(mRun, L"A", {1, 4, 9});
    GColumn* b = Column(mRun, L"B", {2, 3, 5});
    GUIGraphCartesian* graph = AddGraph({a, b});
    // Without a fit nothing happens.
    graph->CreateNewInterpCalc();
    // The calculator needs a fit to follow; without one the command ends before the options
    // dialog.
    EXPECT_TRUE(mAnalysisPage->mEdited.empty());

    // The fit on B is hung first although A is plotted first, so "first" is tested as the order of
    // the fits and not of the traces.
    auto* firstFit = Hang<GUIHelperDataCurveFit>(graph, 89, b);
    Hang<GUIHelperDataCurveFit>(graph, 89, a);
    graph->CreateNewInterpCalc();

    const Ids calculators = graph->GetSubordinateObjectIDs(87);
    ASSERT_EQ(1u, calculators.size());
    auto* calculator =
        dynamic_cast<GUIHelperDataInterpCalc*>(GStdObject::GetObjectPtrFromID(calculators.front()));
    ASSERT_NE(nullptr, calculator);
    EXPECT_EQ(firstFit->GetID(), calculator->GetCurveFitHelperID());
    EXPECT_EQ(b->GetID(), calculator->GetTraceColumnID());
    // The last cell of B holds 5; taking A by mistake would give 9.
    EXPECT_DOUBLE_EQ(5.0, calculator->GetYValue()) << "the fitted column's latest value";
    ASSERT_EQ(1u, mAnalysisPage->mEdited.size());
    EXPECT_EQ((std::vector<GUIObject*>{calculator}), mAnalysisPage->mEdited.front());
    EXPECT_FALSE(mAnalysisPage->mRecordUndo.front()) << "the command's own step is the undo step";
}

TEST_F(GraphHelpers, CancellingTheCalculatorsOptionsLeavesThePageAndDropsTheCommandsUndoStep)
{
    GColumn* a = Column(mRun, L"A", {1, 4, 9});
    GUIGraphCartesian* graph = AddGraph({a});
    Hang<GUIHelperDataCurveFit>(graph, 89, a);
    // Puts a known step below the command's own, so that the end of the test can tell whether
    // exactly one step was taken off.
    mBrain.RecordComboUndo(L"earlier", true, false);
    // Measured before the command's step is recorded, so this is the depth that must be restored.
    const std::size_t depth = UndoDepth();
    const Ids before = mAnalysisPage->GetChildIDVector();

    // The page records the command's step before the graph acts.
    mBrain.RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_NEWHELPER"), false, false);
    mAnalysisPage->mAcceptOptions = false;
    graph->CreateNewInterpCalc();

    ASSERT_EQ(1u, mAnalysisPage->mEdited.size());
    // The calculator had to exist before its options could be offered, so Cancel has to take it
    // off the page again. The fit box stays.
    EXPECT_EQ(before, mAnalysisPage->GetChildIDVector());
    EXPECT_TRUE(graph->GetSubordinateObjectIDs(87).empty());
    EXPECT_EQ(depth, UndoDepth());
    // The depth alone would also match if the wrong step had been removed and another added, so
    // the label on top is checked too.
    EXPECT_EQ(L"earlier", mBrain.GetUndoStack().back().label);
}

// --- Model descriptions ---

TEST_F(GraphHelpers, TheDescriptionNamesTheModelAtEachPlaceholderAndItsColumnOrItselfOnceTheColumnIsGone)
{
    // The model placeholder appears twice, so replacing only its first occurrence would be
    // noticed.
    SetSetting("ZUZI_FUNCTION_MODEL_DESCRIPTION", "%MODEL% (%MODEL%) fitted to %COLUMN%");
    GColumn* a = Column(mRun, L"Distance", {1, 4, 9});
    GUIGraphCartesian* graph = AddGraph({a});
    auto* fit = Hang<GUIHelperDataCurveFit>(graph, 89, a);
    auto* model = new GFunctionModel(mRun);
    model->SetFunctionType(1, 1.0, L"x");
    mRun->AddNewFunctionModel(model, false);
    model->SetName(L"Line", false);
    // The box links the two: Hang gave it the column, and this gives it the model. The description
    // needs both.
    fit->SetFunctionModelID(model->GetID());
    graph->AddTrace(model->GetID(), mTime->GetID());
    const std::wstring shortName = model->GetShortName();
    // With an empty name the expected text would say little about whether the placeholders were
    // filled.
    ASSERT_FALSE(shortName.empty());

    EXPECT_EQ(shortName + L" (" + shortName + L") fitted to " + a->GetQualifiedName(),
              graph->GetFitDescription(model->GetID()));

    // The fitted column goes; the model, a child of the data set, stays plotted.
    ASSERT_TRUE(GStdObject::DeleteChildByID(mRun, a->GetID()));
    // With the column gone, its placeholder takes the model's own qualified name, made of the
    // run's name, a bar and "Line".
    EXPECT_EQ(shortName + L" (" + shortName + L") fitted to " + mRun->GetName() + L"|Line",
              graph->GetFitDescription(model->GetID()));
}

// --- The tangent segment ---

TEST_F(GraphHelpers, TheTangentIsThreeQuarterInchLongCentredOnItsPointThroughTheRightAxis)
{
    GUIGraphCartesian* graph = AddGraph({});
    // The axes are set by hand, so the scales are known without any layout: 4 page units for 10
    // data units across, or 0.4 for each.
    GAxis& x = graph->GetXAxis();
    x.vertical = false;
    x.axisRect = GRealRect(1, 4, 5, 4.5);
    x.minimum = 0;
    x.maximum = 10;
    // The left axis spans a thousand times the right one.
    for (GAxis* y : {&graph->GetYAxis(), &graph->GetRightYAxis()})
    {
        y->vertical = true;
        y->axisRect = GRealRect(0.5, 1, 1, 4);
        y->minimum = 0;
        // Both vertical axes are 3 page units high. One data unit is 0.3 on the right axis but
        // only 0.0003 on the left, so using the wrong axis gives a clearly different line.
        y->maximum = y == &graph->GetYAxis() ? 10000 : 10;
    }

    struct Case
    {
        bool onRight;
        GRealPoint point;
        // The direction on the page, dy / dx.
        double pageSlope;
    };
    // Data slope 1 turned into page slope: the vertical scale over the horizontal one, negative
    // because page y grows downwards. On the right that is -0.3 / 0.4 = -0.75, on the left -0.0003
    // / 0.4 = -0.00075.
    const Case cases[] = {
        {false, GRealPoint(5, 5000), -1.0 * 3 / 10000 / (4.0 / 10)},
        {true, GRealPoint(5, 5), -1.0 * 3 / 10 / (4.0 / 10)},
    };
    for (const Case& c : cases)
    {
        GRealPoint start;
        GRealPoint end;
        graph->GetTangentLine(1.0, c.point, &start, &end, c.onRight);
        const GRealPoint centre = graph->DataToLocal(c.point, c.onRight);
        // The length holds on the page and not in data units. On the right axis the segment spans
        // 0.6 by 0.45, and the root of 0.36 + 0.2025 is 0.75; on the left it is almost level.
        EXPECT_NEAR(0.75, std::hypot(end.x - start.x, end.y - start.y), 1e-12) << c.onRight;
        EXPECT_NEAR(centre.x, (start.x + end.x) / 2, 1e-12) << c.onRight;
        EXPECT_NEAR(centre.y, (start.y + end.y) / 2, 1e-12) << c.onRight;
        // The quotient is the same whichever end comes first, so the test does not fix which one
        // is the start.
        EXPECT_NEAR(c.pageSlope, (end.y - start.y) / (end.x - start.x), 1e-9) << c.onRight;
    }
}

// --- Peak integration ---

namespace
{
// A graph with two peaks on Detector A, one on Detector B, and three summaries: one listing only
// A's peaks, one listing a peak of each column, and one listing none. When A is chosen, they show
// which summaries the command removes and which it keeps.
class PeakIntegration : public GraphHelpers
{
protected:
    PeakIntegration()
    {
        mA = Column(mRun, L"Detector A", {0, 5, 1});
        mB = Column(mRun, L"Detector B", {0, 3, 1});
        mGraph = AddGraph({mA, mB});
        mA1 = Hang<GUIHelperDataGCPeakIntegral>(mGraph, 86, mA);
        mA2 = Hang<GUIHelperDataGCPeakIntegral>(mGraph, 86, mA);
        mB1 = Hang<GUIHelperDataGCPeakIntegral>(mGraph, 86, mB);
        // The three heights differ, and so do the sums of any two of them, so the growth of the
        // graph tells exactly which summaries were removed. As powers of two they also add without
        // rounding.
        mOfA = Summary({mA1->GetID(), mA2->GetID()}, 0.5);
        mOfBoth = Summary({mA2->GetID(), mB1->GetID()}, 0.25);
        mOfNone = Summary({}, 0.125);
        // Taken once the peaks and summaries are in place; it is the size from which the graph is
        // expected to grow.
        mBounds = mGraph->GetXBounds();
        // Kept apart from the pointers because the tests delete these peaks or have them deleted,
        // and must still be able to ask for them afterwards.
        mA1ID = mA1->GetID();
        mA2ID = mA2->GetID();
    }
    GUIHelperGCPeakIntegralSummary* Summary(const Ids& peaks, double height)
    {
        auto* summary = dynamic_cast<GUIHelperGCPeakIntegralSummary*>(
            GDocument::CreateGUIObjectOfType(92, mAnalysisPage));
        EXPECT_NE(nullptr, summary);
        summary->SetPeakIntegralIDs(peaks);
        mGraph->AddSubordinateObject(summary);
        // The summary lies directly under the graph, whose bottom edge was set to 5, and takes
        // exactly the given height.
        summary->SetXBounds(GRealRect(1, 5, 7, 5 + height));
        return summary;
    }
    // Column A is the one chosen.
    ScopedDialogDouble<bool, SSelectNamesDlgData*> ChooseA()
    {
        // The double works only as long as the returned object lives, so the caller has to keep it
        // in a named variable; without one it would end at once.
        return ScopedDialogDouble<bool, SSelectNamesDlgData*>(&GDialogs::DoSelectNamesDlg,
                                                              [this](SSelectNamesDlgData* data)
                                                              {
                                                                  // The record goes back unchanged, so the choice is
                                                                  // what the graph had ticked itself: index 0,
                                                                  // Detector A.
                                                                  mChoice = *data;
                                                                  return true;
                                                              });
    }
    // Counts undo requests that wait in the queue for the brain; they have not been carried out
    // yet.
    int QueuedUndos() { return CountQueuedMessages(mBrain.GetID(), 564); }
    Ids Summaries() { return mGraph->GetSubordinateObjectIDs(92); }

    GColumn* mA = nullptr;
    GColumn* mB = nullptr;
    GUIGraphCartesian* mGraph = nullptr;
    GUIHelperDataGCPeakIntegral* mA1 = nullptr;
    GUIHelperDataGCPeakIntegral* mA2 = nullptr;
    GUIHelperDataGCPeakIntegral* mB1 = nullptr;
    int mA1ID = 0;
    int mA2ID = 0;
    GUIHelperGCPeakIntegralSummary* mOfA = nullptr;
    GUIHelperGCPeakIntegralSummary* mOfBoth = nullptr;
    GUIHelperGCPeakIntegralSummary* mOfNone = nullptr;
    GRealRect mBounds;
    SSelectNamesDlgData mChoice;
};
} // namespace

TEST_F(PeakIntegration, TheChosenColumnsPeaksAreHandedOverAndOKHangsTheEditedListWithOneNewSummary)
{
    // Two of the summaries are deleted during the command, so their IDs are saved while the
    // pointers are still good.
    const int ofA = mOfA->GetID();
    const int ofBoth = mOfBoth->GetID();
    const int ofNone = mOfNone->GetID();
    // Drops what the fixture's setup sent, so that the exact sequence compared in the dialog comes
    // from the command alone.
    mBrain.mMessages.clear();
    auto choose = ChooseA();
    GUIHelperDataGCPeakIntegral* added = nullptr;
    ScopedDialogDouble peaks(
        &GDialogs::DoGCPeakIntegrationDlg,
        [&](SGCPeakIntegralSummaryOptions* options)
        {
            // The checks sit inside the double because the state they look at, with the peaks
            // detached, exists only while the dialog is open.
            EXPECT_EQ(mGraph->GetID(), options->graphID);
            EXPECT_EQ(mA->GetID(), options->columnID);
            EXPECT_EQ((std::vector<GUIHelperDataGCPeakIntegral*>{mA1, mA2}), options->peaks);
            for (GUIHelperDataGCPeakIntegral* peak : options->peaks)
            {
                EXPECT_EQ(nullptr, mAnalysisPage->GetChildPtrFromID(peak->GetID())) << "off the page";
                EXPECT_EQ(0, peak->GetSubordinateToID());
            }
            // The peak of the column that was not chosen stays on the graph the whole time.
            EXPECT_EQ((Ids{mB1->GetID()}), mGraph->GetSubordinateObjectIDs(86));
            // Only the summary that also lists a peak of B stays; the graph
            // grew by the heights of the two that went.
            EXPECT_EQ((Ids{ofBoth}), Summaries());
            EXPECT_FALSE(Exists(ofA));
            EXPECT_FALSE(Exists(ofNone));
            // Summaries 0.5 and 0.125 high are gone, so the bottom edge moves down by 0.625; the
            // remaining one, 0.25 high, keeps its place.
            EXPECT_DOUBLE_EQ(mBounds.bottom + 0.5 + 0.125, mGraph->GetXBounds().bottom);
            EXPECT_EQ((std::vector<int>{252, 23, 252, 23}), mBrain.Received({23, 252}));
            // The undo step is already recorded when the dialog opens, so it covers the removal of
            // the peaks and summaries as well.
            EXPECT_EQ(1u, mBrain.mUndoLabels.size());
            // The user adds a peak, removes the first (the dialog deletes what
            // it removes) and puts the new one first.
            added = dynamic_cast<GUIHelperDataGCPeakIntegral*>(GDocument::CreateGUIObjectOfType(86, nullptr));
            // Made without a parent, so nothing holds the new peak until the command hangs it on
            // the graph after OK.
            added->SetRange(0.5, 1.5, mA->GetID());
            added->SetInitialized(true);
            // Deletes the peak behind mA1. From here on that pointer must not be used, neither in
            // the list given back nor in the checks below.
            delete options->peaks.front();
            options->peaks = {added, mA2};
            return true;
        });

    // The result is 0 after OK just as after Cancel, so it says nothing about the outcome; the
    // checks below do.
    EXPECT_EQ(0, mGraph->DoGCPeakIntegration());

    EXPECT_EQ(1, peaks.Calls());
    EXPECT_EQ((std::vector<std::wstring>{mA->GetQualifiedName(), mB->GetQualifiedName()}), mChoice.names);
    EXPECT_EQ((std::vector<int>{0}), mChoice.preselected);
    EXPECT_FALSE(mChoice.allowSeveral);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SELECT_PEAKINTEGRATION_COLUMN_TITLE"), mChoice.title);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SELECT_PEAKINTEGRATION_COLUMN_INSTRUCTIONS"), mChoice.prompt);
    EXPECT_EQ((std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_GCPEAKINTEGRATION")}),
              mBrain.mUndoLabels);

    ASSERT_NE(nullptr, added);
    // B's peak comes first because it was never taken off; the others follow in the order of the
    // returned list and not by age.
    EXPECT_EQ((Ids{mB1->GetID(), added->GetID(), mA2ID}), mGraph->GetSubordinateObjectIDs(86))
        << "in the dialog's order";
    EXPECT_EQ(added, mAnalysisPage->GetChildPtrFromID(added->GetID()));
    const Ids summaries = Summaries();
    ASSERT_EQ(2u, summaries.size());
    // This summary also lists the second peak of A, which was detached and has come back, so the
    // entry still leads to a living peak.
    EXPECT_EQ(ofBoth, summaries.front());
    auto* made =
        dynamic_cast<GUIHelperGCPeakIntegralSummary*>(GStdObject::GetObjectPtrFromID(summaries.back()));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ((Ids{added->GetID(), mA2ID}), made->GetPeakIntegralIDs());
    // The summary is not placed yet when the command ends; its first bounds are still to be worked
    // out.
    EXPECT_TRUE(made->IsInitialBoundsPending());
    EXPECT_EQ(0, QueuedUndos());
}

TEST_F(PeakIntegration, OKWithNoPeaksLeftMakesNoSummary)
{
    auto choose = ChooseA();
    ScopedDialogDouble peaks(&GDialogs::DoGCPeakIntegrationDlg,
                             [](SGCPeakIntegralSummaryOptions* options)
                             {
                                 // The dialog owns what it removes, so each peak is deleted; the
                                 // list is then emptied so that no pointer to a deleted peak goes
                                 // back to the command.
                                 for (GUIHelperDataGCPeakIntegral* peak : options->peaks)
                                     delete peak;
                                 options->peaks.clear();
                                 return true;
                             });

    mGraph->DoGCPeakIntegration();

    // The summaries removed before the dialog are not made again, and without peaks there is
    // nothing to list in a new one.
    EXPECT_EQ((Ids{mOfBoth->GetID()}), Summaries());
    EXPECT_EQ((Ids{mB1->GetID()}), mGraph->GetSubordinateObjectIDs(86));
    EXPECT_EQ(0, QueuedUndos());
}

TEST_F(PeakIntegration, CancelPostsOneUndoAndLeavesNoDetachedPeakAlive)
{
    auto choose = ChooseA();
    ScopedDialogDouble peaks(&GDialogs::DoGCPeakIntegrationDlg,
                             [](SGCPeakIntegralSummaryOptions*) { return false; });

    EXPECT_EQ(0, mGraph->DoGCPeakIntegration());

    // The request is only queued: the command returns first, and the brain restores the page when
    // the message is delivered.
    EXPECT_EQ(1, QueuedUndos());
    EXPECT_EQ(1u, mBrain.mUndoLabels.size()) << "the undo is posted, not a second step";
    // The undo rebuilds the page from its snapshot: the peaks taken off it
    // would be held by nothing.
    EXPECT_FALSE(Exists(mA1ID));
    EXPECT_FALSE(Exists(mA2ID));
    // This peak was not detached, so cancelling must leave it alone.
    EXPECT_TRUE(Exists(mB1->GetID()));
}

TEST_F(PeakIntegration, NoShownColumnOrCancellingTheChoiceChangesNothing)
{
    int peakDialogs = 0;
    ScopedDialogDouble peaks(&GDialogs::DoGCPeakIntegrationDlg,
                             [&](SGCPeakIntegralSummaryOptions*)
                             {
                                 ++peakDialogs;
                                 return true;
                             });
    {
        ScopedDialogDouble cancel(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return false; });
        EXPECT_EQ(0, mGraph->DoGCPeakIntegration());
        // Shows that the command did reach the choice of column; otherwise the unchanged graph
        // would prove nothing about Cancel.
        EXPECT_EQ(1, cancel.Calls());
    }
    // With both columns hidden there is nothing to choose from, so the command ends without
    // asking; the double for the choice is no longer in place by then.
    mA->SetVisible(false);
    mB->SetVisible(false);
    EXPECT_EQ(0, mGraph->DoGCPeakIntegration());

    EXPECT_EQ(0, peakDialogs);
    // The undo step is recorded only after a column is chosen, so neither way of ending early
    // leaves one.
    EXPECT_TRUE(mBrain.mUndoLabels.empty());
    EXPECT_EQ((Ids{mA1ID, mA2ID, mB1->GetID()}), mGraph->GetSubordinateObjectIDs(86));
    // All three summaries, even the one without peaks, survive, since the clearing up also waits
    // for a chosen column.
    EXPECT_EQ(3u, Summaries().size());
}
