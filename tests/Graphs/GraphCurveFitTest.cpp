// The graph's curve-fit and model commands: the column chosen, the record
// handed to the curve-fit dialog, the user equations written back, and what
// a completed fit leaves: the box and model on the graph, the document
// constants and the calculated column of the fitted function.
#include "../Brain/PageFixture.h"

#include "DialogDoubles.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GXColor.h"
#include "SCurveFitDlgOptions.h"
#include "SDataBrowserSelection.h"
#include "SMathConstant.h"
#include "SSelectNamesDlgData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;
using Texts = std::vector<std::wstring>;
// An invalid cell. It goes first in Time, so row 0 has a height but no base value; the spacing and
// fitted-value tests both depend on that gap.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What the curve-fit dialog double does: it records the record it was
// given, adds a user equation, and on OK makes the box and its fitted model
// as the real dialog does (among the temporary objects, taken out of them at
// OK), fitted to the record's column with the coefficients given.
struct FitDialogScript
{
    // When false, Run stops after adding the user equation and makes no box or model, as when the
    // user cancels.
    bool accept = true;
    bool createColumn = false;
    bool plotColumn = false;
    bool showOnGraph = true;
    std::wstring equation = L"A*x^2+C";
    // Given in the order the equation names its parameters: A = 2 and C = 3. The fit is then
    // 2*x^2+3, for example 3.5 at x = 0.5 and 35 at x = 4.
    std::vector<double> coefficients = {2.0, 3.0};

    // One entry for each call of Run; seen[i] and modes[i] belong to the same call.
    std::vector<SCurveFitDlgOptions> seen;
    std::vector<bool> modes;
    // Not owned here. After a fit that is not shown on the graph the box no longer exists, so a
    // test must then ask by helperID and leave this pointer alone.
    GUIHelperDataCurveFit* helper = nullptr;
    int helperID = 0;
    GFunctionModel* model = nullptr;

    bool Run(GApplicationBrain& brain, SCurveFitDlgOptions* options, bool fitMode)
    {
        // Copied before anything is added, so the tests see the record exactly as the graph filled
        // it and not with this double's own equation in it.
        seen.push_back(*options);
        modes.push_back(fitMode);
        options->userEquations.push_back(L"A*x+B");
        options->userDescriptions.push_back(L"Slanted line");
        if (!accept)
            return false;
        GTemporaryObjects* holder = brain.GetTemporaryObjects();
        helper = dynamic_cast<GUIHelperDataCurveFit*>(GDocument::CreateGUIObjectOfType(89, holder));
        EXPECT_NE(nullptr, helper);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns bool.
        EXPECT_TRUE(holder->InsertObject(helper, 0, false));
        helperID = helper->GetID();
        model = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(L"Fit");
        model->SetUserEquation(equation, L"x", true);
        helper->SetFunctionModelID(model->GetID());
        // The range is far wider than any base value used here (0.5 to 4), so no row is cut off
        // from the fit.
        helper->InitializeRangeAndTrace(-1e9, 1e9, options->columnID);
        // Written last, after the equation, the range and the column, so the scripted values stand
        // whatever the earlier calls did to the model.
        model->SetCoefficients(coefficients);
        options->helper = helper;
        options->createCalculatedColumn = createColumn;
        options->plotColumn = plotColumn;
        options->showCurveFit = showOnGraph;
        // From here only the record leads the command to the box. The tests count on the removal
        // leaving the box alive, because the command goes on to hang it on the graph.
        holder->RemoveChildByID(helper->GetID());
        return true;
    }
};

// Gives each test one run with Time and Height and listens to the brain's messages. A test plots
// columns with AddGraph, runs the command through Fit with a FitDialogScript as the dialog, then
// checks the graph, the document and the messages that were collected.
class GraphCurveFit : public PageFixture
{
protected:
    GraphCurveFit()
    {
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mRun = World().CreateDataSet(L"Run 1");
        // Five cells, like Height, so the rows pair up. The first two valid values are 0.5 and 1,
        // which makes the expected sample spacing 0.5.
        mTime = Column(mRun, L"Time", {kNaN, 0.5, 1, 2, 4});
        mY = Column(mRun, L"Height", {1, 2, 3, 4, 5});
        // The payloads are copied while the message is handled, so the tests can still compare
        // them once the command has returned. A null payload adds the number to the list but no
        // payload entry.
        mBrain.mOnMessage = [this](int message, void* data)
        {
            // Other messages are dropped here, which lets a test compare the whole list, order
            // included, with the exact sequence it expects.
            if (message == 85 || message == 117 || message == 118 || message == 174)
                mBrowserMessages.push_back(message);
            if (message == 85 && data)
                mAnnounced.push_back(*static_cast<const Ids*>(data));
            if (message == 118 && data)
                mShown.push_back(*static_cast<const SDataBrowserSelection*>(data));
        };
        // Making the columns may have queued messages; they are discarded so that a test starts
        // with an empty queue.
        GMessenger::ClearPendingMessages();
    }
    ~GraphCurveFit() override
    {
        // The callback captures this object and appends to its vectors. They are destroyed before
        // the base class part that holds the brain, so a message sent during the base's teardown
        // must not find the callback still set.
        mBrain.mOnMessage = nullptr;
        GMessenger::ClearPendingMessages();
    }

    GDataWorld& World() { return *mBrain.GetDataWorld(); }
    static GColumn* Column(GDataSet* set, const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = set->CreateColumn(name);
        // One cell for each value, NaN included, so a value's position in the list is its row
        // number.
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    GUIGraphCartesian* AddGraph(const std::vector<GColumn*>& plotted)
    {
        auto* graph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        // The first ID is the plotted column, the second its base. An empty list leaves a graph
        // without traces.
        for (GColumn* column : plotted)
            graph->AddTrace(column->GetID(), mTime->GetID());
        return graph;
    }
    // Runs the command with the script answering the curve-fit dialog.
    int Fit(GUIGraph2D* graph, FitDialogScript& script, bool fitMode = true)
    {
        ScopedDialogDouble fit(&GDialogs::DoCurveFitDlg, [&](SCurveFitDlgOptions* options, bool mode)
                               { return script.Run(mBrain, options, mode); });
        // The tests expect 1 once the curve-fit dialog was opened, even if it was cancelled, and 0
        // when the command ended before it.
        return graph->DoCurveFit(fitMode);
    }
    // The columns of the set made after the ones given.
    static std::vector<GColumn*> NewColumns(GDataSet* set, const Ids& before)
    {
        // Compares IDs and not counts, so the caller gets the new columns themselves and can look
        // into them.
        std::vector<GColumn*> made;
        for (int id : set->GetColumnIDs(true))
            if (std::find(before.begin(), before.end(), id) == before.end())
                made.push_back(set->GetColumn(id));
        return made;
    }
    // Asks by ID because a pointer to a deleted object may not be touched, not even to find out
    // that it is gone.
    static bool Exists(int id) { return GStdObject::GetObjectPtrFromID(id) != nullptr; }

    GDataSet* mRun = nullptr;
    GColumn* mTime = nullptr;
    GColumn* mY = nullptr;
    // The three lists are filled by the callback in order of arrival: the message numbers, the
    // column IDs sent with 85, and the selections sent with 118.
    std::vector<int> mBrowserMessages;
    std::vector<Ids> mAnnounced;
    std::vector<SDataBrowserSelection> mShown;
};
} // namespace

// --- The column and the record ---

TEST_F(GraphCurveFit, OneShownColumnIsFittedWithoutAskingAndTheRecordIsFilled)
{
    // Plotted like Height but not visible. If it counted, the graph would have two candidates and
    // would open the column choice.
    GColumn* hidden = Column(mRun, L"Hidden", {5, 4, 3, 2, 1});
    hidden->SetVisible(false);
    GUIGraphCartesian* graph = AddGraph({mY, hidden});
    Document().SetCustomCurveFits({L"A*sin(x)"}, {L"Wave"});
    mBrain.GetPreferences()->mAllowAutomaticCurveFit = false;
    // Answers OK, so a needless question would not stop the command; the call count checked below
    // is what reveals one.
    ScopedDialogDouble select(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return true; });
    FitDialogScript script;
    script.accept = false;

    // Two runs on one document: the second starts with the equation the first one left, which is
    // why "A*x+B" is expected twice at the end.
    for (bool mode : {true, false})
        EXPECT_EQ(1, Fit(graph, script, mode));
    EXPECT_EQ(0, select.Calls()) << "a hidden column is not offered";
    ASSERT_EQ(2u, script.seen.size());
    EXPECT_EQ((std::vector<bool>{true, false}), script.modes);
    const SCurveFitDlgOptions& record = script.seen.front();
    EXPECT_EQ(graph->GetID(), record.graphID);
    EXPECT_EQ(mY->GetID(), record.columnID);
    EXPECT_EQ(nullptr, record.helper);
    EXPECT_FALSE(record.createCalculatedColumn);
    EXPECT_FALSE(record.plotColumn);
    EXPECT_TRUE(record.showCurveFit);
    EXPECT_FALSE(record.onRightAxis);
    EXPECT_FALSE(record.automaticFitAllowed);
    EXPECT_EQ(Texts{L"A*sin(x)"}, record.userEquations);
    EXPECT_EQ(Texts{L"Wave"}, record.userDescriptions);
    // Time holds NaN, 0.5, 1, 2, 4. The NaN is passed over and the spacing is 1 - 0.5 = 0.5.
    EXPECT_DOUBLE_EQ(0.5, record.sampleSpacing) << "between the first two valid base values";

    // A cancelled dialog still leaves its user equations in the document,
    // and records nothing.
    EXPECT_EQ((Texts{L"A*sin(x)", L"A*x+B", L"A*x+B"}), Document().GetCustomCurveFits());
    EXPECT_EQ((Texts{L"Wave", L"Slanted line", L"Slanted line"}), Document().GetCustomCurveFitDescriptions());
    EXPECT_EQ(0, UndoSteps());
    EXPECT_TRUE(graph->GetDistinctFunctionModelIDs().empty());
}

TEST_F(GraphCurveFit, SeveralShownColumnsAreChosenFromByQualifiedNameOneOnly)
{
    GColumn* second = Column(mRun, L"Speed", {1, 1, 1, 1, 1});
    GUIGraphCartesian* graph = AddGraph({mY, second});
    SSelectNamesDlgData offered;
    bool choose = false;
    ScopedDialogDouble select(&GDialogs::DoSelectNamesDlg,
                              [&](SSelectNamesDlgData* data)
                              {
                                  offered = *data;
                                  // The double fills in a choice even when it reports Cancel, so
                                  // the first run also shows that the command goes by the returned
                                  // value and not by the changed record.
                                  data->preselected = {1};
                                  data->names = {data->names[1]};
                                  return choose;
                              });
    FitDialogScript script;
    script.accept = false;

    EXPECT_EQ(0, Fit(graph, script)) << "Cancel in the column choice";
    EXPECT_TRUE(script.seen.empty());
    EXPECT_EQ(0, UndoSteps());
    // The cancelled choice comes before the curve-fit dialog, so the equation that the script
    // would have added is not there.
    EXPECT_TRUE(Document().GetCustomCurveFits().empty());
    EXPECT_EQ((Texts{mY->GetQualifiedName(), second->GetQualifiedName()}), offered.names);
    EXPECT_EQ(std::vector<int>{0}, offered.preselected);
    EXPECT_FALSE(offered.allowSeveral);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SELECT_CUREVFIT_COLUMN_TITLE"), offered.title);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SELECT_CURVEFIT_COLUMN_INSTRUCTIONS"), offered.prompt);

    // The double holds this variable by reference; from now on the same double answers OK with the
    // second column.
    choose = true;
    EXPECT_EQ(1, Fit(graph, script));
    ASSERT_EQ(1u, script.seen.size());
    EXPECT_EQ(second->GetID(), script.seen.front().columnID);
}

TEST_F(GraphCurveFit, AColumnOnTheRightAxisIsReportedToTheDialog)
{
    GColumn* right = Column(mRun, L"Pressure", {100, 101, 102, 103, 104});
    GUIGraphCartesian* graph = AddGraph({mY});
    graph->AddTraceOnRightYAxis(right->GetID());
    ASSERT_TRUE(graph->IsRightYAxisShown());
    int chosen = 0;
    ScopedDialogDouble select(&GDialogs::DoSelectNamesDlg,
                              [&](SSelectNamesDlgData* data)
                              {
                                  // Only the index changes and both names stay in the record, so
                                  // the index has to be what tells the command which column was
                                  // chosen.
                                  data->preselected = {chosen};
                                  return true;
                              });
    FitDialogScript script;
    script.accept = false;
    for (int index : {0, 1})
    {
        chosen = index;
        EXPECT_EQ(1, Fit(graph, script));
    }
    ASSERT_EQ(2u, script.seen.size());
    EXPECT_EQ(mY->GetID(), script.seen[0].columnID);
    EXPECT_FALSE(script.seen[0].onRightAxis);
    EXPECT_EQ(right->GetID(), script.seen[1].columnID);
    EXPECT_TRUE(script.seen[1].onRightAxis);
}

TEST_F(GraphCurveFit, AGraphWithoutShownColumnsOpensNothing)
{
    GUIGraphCartesian* graph = AddGraph({});
    FitDialogScript script;
    EXPECT_EQ(0, Fit(graph, script));
    EXPECT_TRUE(script.seen.empty());
}

// --- A completed fit ---

TEST_F(GraphCurveFit, ACompletedFitHangsTheBoxOnTheGraphAndPlotsItsModel)
{
    GUIGraphCartesian* graph = AddGraph({mY});
    FitDialogScript script;
    EXPECT_EQ(1, Fit(graph, script));
    ASSERT_NE(nullptr, script.helper);
    const GXColor fitColor = GXColor::GetStandardColor(46);
    // Two separate relations: the box is subordinate to the graph, but its parent, and the holder
    // it is found in, is the page.
    EXPECT_EQ(graph->GetID(), script.helper->GetSubordinateToID());
    EXPECT_EQ(mPage, script.helper->GetParent());
    EXPECT_EQ(script.helper, mPage->GetChildPtrFromID(script.helper->GetID()));
    EXPECT_EQ(Ids{script.model->GetID()}, graph->GetDistinctFunctionModelIDs());
    // The model is plotted by its own ID like a column and takes over the base column of the data
    // it was fitted to.
    EXPECT_EQ(mTime->GetID(), graph->GetBaseColumnOfTrace(script.model->GetID()));
    EXPECT_EQ(fitColor, script.model->GetColor());
    EXPECT_EQ((Texts{GTextUtils::GetStringByKey(L"ZUZI_NEWHELPER")}), mBrain.mUndoLabels);
    EXPECT_EQ(1u, Document().GetMathConstants().size()) << "no column asked for: no constants";
    EXPECT_TRUE(mBrowserMessages.empty());
}

TEST_F(GraphCurveFit, TheFitColumnReadsTheCoefficientsFromNewConstantsAndEvaluatesTheFit)
{
    // pi, and a constant already named like the first new one.
    Document().AddMathConstant(L"A1", 100.0, 1.0, L"m");
    // Fixes the positions used below: the two existing constants are 0 and 1, so the new ones must
    // be 2 and 3.
    ASSERT_EQ(2u, Document().GetMathConstants().size());
    GUIGraphCartesian* graph = AddGraph({mY});
    const Ids before = mRun->GetColumnIDs(true);
    FitDialogScript script;
    script.createColumn = true;
    EXPECT_EQ(1, Fit(graph, script));

    const std::vector<SMathConstant> constants = Document().GetMathConstants();
    ASSERT_EQ(4u, constants.size());
    EXPECT_NE(L"A1", constants[2].name) << "the document makes the name unique";
    // A search that may only match at position 0 is a test for a prefix: the changed name must
    // still begin with "A1".
    EXPECT_EQ(0u, constants[2].name.rfind(L"A1", 0));
    EXPECT_EQ(L"C1", constants[3].name);
    EXPECT_EQ(2.0, constants[2].value);
    EXPECT_EQ(3.0, constants[3].value);
    for (std::size_t i : {2u, 3u})
    {
        // The new constants take nothing from the existing A1, whose units are "m".
        EXPECT_EQ(1.0, constants[i].increment);
        EXPECT_EQ(L"", constants[i].units);
    }

    const std::vector<GColumn*> made = NewColumns(mRun, before);
    ASSERT_EQ(1u, made.size());
    GColumn* fit = made.front();
    auto* source = dynamic_cast<GCalcColumnSource*>(fit->GetDataSourcePtr());
    ASSERT_NE(nullptr, source);
    const std::wstring parsed = GCalcColumnSource::PreprocessEquation(source->GetEquation(), mRun->GetID());
    // z2 and z3 match the positions of the new constants in the document's list. Had the equation
    // picked up the user's own A1 at position 1, with the value 100, the column would compute
    // something else.
    EXPECT_NE(std::wstring::npos, parsed.find(L"z2")) << parsed;
    EXPECT_NE(std::wstring::npos, parsed.find(L"z3")) << parsed;
    // The "!" and the "." enclose the ID, so an ID such as 12 cannot be found inside 112 or 123.
    EXPECT_NE(std::wstring::npos, parsed.find(L"!" + std::to_wstring(mTime->GetID()) + L".")) << parsed;
    ASSERT_EQ(mTime->GetNumCells(), fit->GetNumCells());
    // Row 0 has no base value and is checked on its own below. The other rows must give 3.5, 5, 11
    // and 35 for x = 0.5, 1, 2 and 4.
    for (std::uint32_t row = 1; row < mTime->GetNumCells(); ++row)
    {
        const double x = mTime->GetValueAt(row);
        EXPECT_NEAR(2.0 * x * x + 3.0, fit->GetValueAt(row), 1e-9) << row;
    }
    EXPECT_FALSE(fit->IsValidNumber(0)) << "no base value, no fitted value";

    EXPECT_FALSE(graph->IsColumnPlotted(fit->GetID())) << "not asked to plot it";
    EXPECT_EQ((std::vector<int>{117, 85, 174, 118}), mBrowserMessages);
    ASSERT_EQ(1u, mAnnounced.size());
    EXPECT_EQ(Ids{fit->GetID()}, mAnnounced.front());
    ASSERT_EQ(1u, mShown.size());
    // Searched and not compared as a whole: the selection may hold other entries, but the new
    // column must be selected and its run expanded.
    EXPECT_NE(mShown.front().selected.end(),
              std::find(mShown.front().selected.begin(), mShown.front().selected.end(), fit->GetID()));
    EXPECT_NE(mShown.front().expanded.end(),
              std::find(mShown.front().expanded.begin(), mShown.front().expanded.end(), mRun->GetID()));
    EXPECT_EQ(1u, mBrain.mUndoLabels.size()) << "one step for the whole fit";
}

TEST_F(GraphCurveFit, ThePlotAndShowFlagsDecideWhatStaysOnTheGraph)
{
    GUIGraphCartesian* graph = AddGraph({mY});
    const Ids before = mRun->GetColumnIDs(true);
    FitDialogScript script;
    script.createColumn = true;
    script.plotColumn = true;
    script.showOnGraph = false;
    EXPECT_EQ(1, Fit(graph, script));
    // Checked through the saved ID, since the script's pointer to the box may no longer be
    // followed.
    EXPECT_FALSE(Exists(script.helperID)) << "the box goes when the fit is not shown";
    EXPECT_TRUE(graph->GetDistinctFunctionModelIDs().empty());
    const std::vector<GColumn*> made = NewColumns(mRun, before);
    ASSERT_EQ(1u, made.size()) << "the column stays";
    // What stays on the graph is the calculated column, as an ordinary trace over Time; the
    // model's trace is gone along with the box.
    EXPECT_TRUE(graph->IsColumnPlotted(made.front()->GetID()));
    EXPECT_EQ(mTime->GetID(), graph->GetBaseColumnOfTrace(made.front()->GetID()));
    const std::vector<SMathConstant> constants = Document().GetMathConstants();
    // The equation A*x^2+C names A and C; x is its variable and gets no constant.
    ASSERT_EQ(3u, constants.size()) << "pi and one constant per coefficient the equation names";
    EXPECT_EQ(L"A1", constants[1].name);
    EXPECT_EQ(L"C1", constants[2].name);
}
