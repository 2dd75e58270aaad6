// The page's cartesian graph options commands: the records of the graphs
// edited together, the dialog's answer, the undo step and the record applied
// to every graph.
#include "PageFixture.h"

#include "DialogDoubles.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Ids = std::vector<int>;
using Record = SGUIGraphCartesianMultiDlgOptions;

// Builds one data set with three single-value columns, and graphs that plot a chosen column
// against the shared time column. Each test puts a double in place of a dialog, lets it edit the
// options record, runs the page's command, and then reads the result from the graphs and the undo
// labels the brain double collected.
class PageGraphOptions : public PageFixture
{
protected:
    PageGraphOptions()
    {
        GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        mTime = Column(run, L"Time");
        mA = Column(run, L"A");
        mB = Column(run, L"B");
    }
    static GColumn* Column(GDataSet* run, const std::wstring& name)
    {
        GColumn* column = run->CreateColumn(name);
        column->AppendValue(1);
        return column;
    }
    GUIGraphCartesian* Graph(const std::wstring& title, GColumn* plotted)
    {
        auto* graph = Add<GUIGraphCartesian>(GRealRect(1, 1, 6, 5));
        // The plotted column comes first and the horizontal one second, so graphs made here share
        // their x column and can differ in their left-axis columns.
        graph->AddTrace(plotted->GetID(), mTime->GetID());
        graph->SetGraphTitle(title);
        return graph;
    }
    int Undos() const
    {
        // Counts just the steps carrying the options label, so steps with other labels don't
        // affect the totals.
        return static_cast<int>(std::count(mBrain.mUndoLabels.begin(), mBrain.mUndoLabels.end(),
                                           GTextUtils::GetStringByKey(L"ZUZI_ONGRAPHCARTESIANOPTIONS")));
    }

    GColumn* mTime = nullptr;
    GColumn* mA = nullptr;
    GColumn* mB = nullptr;
};
} // namespace

TEST_F(PageGraphOptions, GraphsEditedTogetherKeepWhatDiffersAndTakeWhatTheDialogSet)
{
    GUIGraphCartesian* first = Graph(L"First", mA);
    GUIGraphCartesian* second = Graph(L"Second", mB);
    Record shown;
    // The cancelled pass makes the same edits as the accepted one, so the single undo step
    // expected after both passes must come from the accepted one.
    for (bool accept : {false, true})
    {
        ScopedDialogDouble dialog(&GDialogs::DoGraphCartesianOptionsDlg,
                                  [&](Record* record)
                                  {
                                      // Copied before the edits below, so it holds the record as
                                      // the page merged it from both graphs; the copy left after
                                      // the loop is from the accepted pass.
                                      shown = *record;
                                      record->xAxis.scaleMode = 2;
                                      record->xAxis.maximum = 40;
                                      return accept;
                                  });
        EXPECT_EQ(accept, Page().EditGraphCartesianOptions({first, second}));
        EXPECT_EQ(1, dialog.Calls());
    }
    EXPECT_FALSE(shown.applyTitle) << "the titles differ";
    EXPECT_TRUE(shown.applyTitleColor && shown.applyConnectLines);
    EXPECT_FALSE(shown.leftAxis.applyColumns);
    EXPECT_TRUE(shown.leftAxis.columnIDs.empty()) << "a differing list is emptied";
    // Both graphs use the time column for x, so this flag stays set while the left axis, with A
    // against B, loses its own.
    EXPECT_TRUE(shown.xAxis.applyColumn && shown.xAxis.applyScaleMode);

    EXPECT_EQ(1, Undos()) << "cancelling records nothing";
    for (GUIGraphCartesian* graph : {first, second})
    {
        EXPECT_EQ(2, graph->GetXScaleMode());
        EXPECT_EQ(40, graph->GetXMax());
    }
    EXPECT_EQ(L"First", first->GetGraphTitle());
    EXPECT_EQ(Ids{mB->GetID()}, second->GetPlottedColumnIDs(false)) << "each graph keeps its own curves";
    // An empty list counts as success, and the loop's doubles are already gone by this point.
    EXPECT_TRUE(Page().EditGraphCartesianOptions({})) << "nothing selected";
}

TEST_F(PageGraphOptions, TheAxisDialogsEditTheirSectionOfOneGraph)
{
    GUIGraphCartesian* graph = Graph(L"Graph", mA);
    ScopedDialogDouble x(&GDialogs::DoXOptionsDlg,
                         [](Record* options)
                         {
                             options->xAxis.scaleMode = 2;
                             options->xAxis.minimum = -3;
                             return true;
                         });
    EXPECT_TRUE(Page().EditGraphCartesianXAxisOptions(graph));
    EXPECT_EQ(-3, graph->GetXMin());

    ScopedDialogDouble left(&GDialogs::DoYOptionsDlg,
                            [](Record* options)
                            {
                                options->leftAxis.label = L"Left";
                                return true;
                            });
    // The last argument picks the dialog: false opens the single y-axis one, true the double one
    // used further down.
    EXPECT_TRUE(Page().EditGraphCartesianYAxisOptions(graph, false));
    EXPECT_EQ(L"Left", graph->GetYAxisLabel());

    const int b = mB->GetID();
    ScopedDialogDouble both(&GDialogs::DoDoubleYOptionsDlg,
                            [b](Record* options)
                            {
                                options->rightAxis.shown = true;
                                // B is not yet plotted on this graph, which began with A alone, so
                                // finding it on the right axis proves the record was applied.
                                options->rightAxis.columnIDs = {b};
                                return true;
                            });
    EXPECT_TRUE(Page().EditGraphCartesianYAxisOptions(graph, true));
    EXPECT_EQ(Ids{b}, graph->GetRightYAxisColumnIDs());
    // Three accepted dialogs give three steps, all under the same label as the command for several
    // graphs.
    EXPECT_EQ(3, Undos());
}
