// The video analysis's data: its data set, time, position and velocity
// columns, the tidying of unused analysis data sets, its graph on the page,
// and the shifting and scaling of its times.
#include "MediaFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GVideoAnalysis.h"
#include "MessageRecords.h"
#include "SCalcColumnMultiDlgOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <limits>
#include <string>
#include <vector>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Gives each test one media object on the page whose analysis has its type set but no series yet.
// The helpers look objects up by id at every call, so they show what the data refers to at that
// moment.
class VADataSets : public MediaFixture
{
protected:
    VADataSets()
    {
        mMedia = AddMedia(GRealRect(1, 1, 5, 4));
        VA().SetVAType(0);
    }
    GVideoAnalysis& VA() { return mMedia->videoAnalysis; }
    GDataWorld& World() { return *mBrain.GetDataWorld(); }
    // Gives null for an id that belongs to no object or to something other than a column.
    static GColumn* Column(int id) { return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)); }
    // Follows the analysis's current graph id, so the result changes when the analysis takes up
    // another graph. It is null when the page has no such graph.
    GUIGraphCartesian* Graph()
    {
        return dynamic_cast<GUIGraphCartesian*>(mPage->GetDeepChildPtrFromID(VA().data.graphID));
    }
    // The equation is read back from the options that the column fills in for its dialog.
    static std::wstring Equation(GColumn* column)
    {
        SCalcColumnMultiDlgOptions options;
        column->GetCalcColumnMultiDlgOptions(options);
        return options.objectOptions.equation;
    }
    // The data set's columns, calculated ones included, by name.
    static std::vector<std::wstring> Names(GDataSet* dataSet)
    {
        std::vector<std::wstring> names;
        for (int id : dataSet->GetColumnIDs(true))
            names.push_back(Column(id)->GetName());
        return names;
    }

    TestMedia* mMedia;
};

// These are the settings of positions not yet calibrated: whole numbers, with no decimal places.
// Once pixelUnits is false, new columns get four significant figures instead, which the test of
// pictures checks.
void ExpectPositionSettings(GColumn* column, const std::wstring& units)
{
    SCOPED_TRACE(column->GetName());
    EXPECT_EQ(0, column->GetPrecision());
    EXPECT_TRUE(column->GetUseDecimalPlaces());
    EXPECT_FALSE(column->GetAutomaticDecimal());
    EXPECT_EQ(1, column->GetPointStyle());
    EXPECT_EQ(units, column->GetStoredUnits());
    EXPECT_FALSE(column->GetUserEditable());
    EXPECT_TRUE(column->GetLocked());
    EXPECT_EQ(1, column->GetPointInterval());
    EXPECT_FALSE(column->GetAutomaticInterval());
}

// One call of AddPointSeries has to build everything: the data set, the locked time and position
// columns, a calculated velocity for each position, and a graph of the positions against time.
TEST_F(VADataSets, TheFirstMovieSeriesMakesTheDataSetItsColumnsAndTheGraph)
{
    // A data set of the analysis's name that holds data keeps its name.
    World().CreateDataSet(Text(L"ZUZI_VA_DATASET_NAME"))->CreateColumn(L"Kept")->AppendValue(1.0);
    VA().AddPointSeries();
    ASSERT_EQ(1u, VA().data.pointSeries.size());
    // A copy, so it stays valid whatever happens to the vector of series later.
    const SVAPointSeries series = VA().data.pointSeries[0];
    GDataSet* dataSet = World().GetDataSet(series.dataSetID);
    ASSERT_NE(nullptr, dataSet);
    // The plain name is held by the data set filled above, which is not tidied away because it has
    // a value, so the new one gets the number 2.
    EXPECT_EQ(Text(L"ZUZI_VA_DATASET_NAME") + L" 2", dataSet->GetName());
    EXPECT_EQ(Text(L"ZUZI_VIDEOANALYSIS_SOURCE"), dataSet->GetSourceName());
    EXPECT_TRUE(dataSet->GetVideoAnalysis());
    // The media keeps the id of the data set too. It is through this id that a data set counts as
    // used when empty ones are deleted.
    EXPECT_EQ(series.dataSetID, mMedia->movieDataSetID);
    EXPECT_EQ(0, VA().data.currentSeries);

    GColumn* time = Column(series.baseColumnID);
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(Text(L"ZUZI_VA_DATASET_BASE_COLUMN_NAME"), time->GetName());
    EXPECT_EQ(Text(L"ZUZI_VA_DATASET_BASE_COLUMN_SHORTNAME"), time->GetShortName());
    EXPECT_EQ(Text(L"ZUZI_VA_BASEUNITS"), time->GetStoredUnits());
    // With decimal places off, the precision of 4 means significant figures.
    EXPECT_EQ(4, time->GetPrecision());
    EXPECT_FALSE(time->GetUseDecimalPlaces());
    EXPECT_FALSE(time->GetUserEditable());
    EXPECT_TRUE(time->GetLocked());
    EXPECT_EQ(1, time->GetPointInterval());
    EXPECT_FALSE(time->GetAutomaticInterval());

    GColumn* x = Column(series.xColumnID);
    GColumn* y = Column(series.yColumnID);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(Text(L"ZUZI_VA_DATASET_X_COLUMN"), x->GetShortName());
    EXPECT_EQ(Text(L"ZUZI_VA_DATASET_Y_COLUMN"), y->GetName());
    ExpectPositionSettings(x, L"");
    ExpectPositionSettings(y, L"");
    EXPECT_TRUE(x->GetTakenUpByTables());

    // Five columns: the time, X and Y take indexes 0 to 2, and the two velocities follow at 3 and
    // 4 in the order of their positions.
    const std::vector<std::wstring> names = Names(dataSet);
    ASSERT_EQ(5u, names.size());
    for (const auto& [index, key, source] :
         {std::tuple{3, L"ZUZI_VA_DATASET_X_DERIVATIVE", x}, std::tuple{4, L"ZUZI_VA_DATASET_Y_DERIVATIVE", y}})
    {
        GColumn* velocity = dataSet->GetColumnByName(names[static_cast<std::size_t>(index)]);
        ASSERT_NE(nullptr, velocity);
        EXPECT_EQ(Text(key), velocity->GetName());
        EXPECT_TRUE(velocity->IsComputedColumn());
        // The equation is the function's name followed by the column's name, quoted and in
        // parentheses. It refers to its source by name, so the expected text is built from the
        // source column itself.
        EXPECT_EQ(Text(L"ZUZI_derivative") + L"(\"" + source->GetName() + L"\")", Equation(velocity));
        EXPECT_TRUE(velocity->GetColor() == source->GetColor());
        EXPECT_EQ(1, velocity->GetPointInterval());
        EXPECT_FALSE(velocity->GetAutomaticInterval());
        // Without scale units the velocities have none.
        EXPECT_EQ(L"", velocity->GetStoredUnits());
    }

    GUIGraphCartesian* graph = Graph();
    ASSERT_NE(nullptr, graph);
    // This mark, together with having no traces, is what lets a later analysis take a graph over
    // instead of making another.
    EXPECT_TRUE(graph->IsAutoCreated());
    EXPECT_EQ(series.baseColumnID, graph->GetBaseColumnID());
    // The two positions are plotted, while the velocities exist in the data set without being
    // drawn.
    EXPECT_EQ(2, graph->GetNumPlottedColumns());
    EXPECT_TRUE(graph->IsColumnPlotted(series.xColumnID));
    EXPECT_TRUE(graph->IsColumnPlotted(series.yColumnID));
    EXPECT_FALSE(graph->GetConnectLines());
    EXPECT_TRUE(graph->GetShowPointProtectors());
    EXPECT_EQ(0, graph->GetXScaleMode());
    EXPECT_EQ(0, graph->GetYScaleMode());
    EXPECT_EQ(0, graph->GetRightYScaleMode());
    EXPECT_EQ(0.0, graph->GetXMin());
    EXPECT_FALSE(graph->GetYLog());
    EXPECT_TRUE(graph->GetXBounds().IsInside(mPage->GetXBounds()));
}

// The analysis's new graph (6 by 4 inches) goes where the user's new objects
// go: inside the page, over neither the movie nor a table beside it where
// the page has room (here below the movie), smaller where there is room for
// a smaller one; on a page the movie fills, whole and in front of the movie.
TEST_F(VADataSets, TheNewGraphGoesBesideTheOthersWhereThereIsRoomAndElseInFront)
{
    // With the table on the left and the movie at the top, the free area below the movie runs from
    // x 3.0 to 10 and from y 3.3 to 7.5. That is 7 by 4.2, enough for the full 6 by 4. The strip
    // to the right of the movie is 2.5 wide and would not do.
    mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
    const int tableID = mPage->CreateNewUIObject(397, nullptr);
    auto* table = dynamic_cast<GUIObject*>(mPage->GetDeepChildPtrFromID(tableID));
    ASSERT_NE(nullptr, table);
    table->SetXBounds(GRealRect(0.1, 0.1, 3.0, 7.4));
    mMedia->SetXBounds(GRealRect(3.1, 0.1, 7.5, 3.3));
    // The movie starts in front, so the order checked below shows that a graph which found room of
    // its own leaves the movie there.
    mPage->MoveObjectsToFront({mMedia->GetID()});
    VA().AddPointSeries();
    GUIGraphCartesian* graph = Graph();
    ASSERT_NE(nullptr, graph);
    const GRealRect placed = graph->GetXBounds();
    EXPECT_DOUBLE_EQ(6.0, placed.Width());
    EXPECT_DOUBLE_EQ(4.0, placed.Height());
    EXPECT_TRUE(placed.IsInside(GRealRect(0, 0, 10, 7.5)));
    EXPECT_FALSE(placed.Intersects(table->GetXBounds()));
    EXPECT_FALSE(placed.Intersects(mMedia->GetXBounds()));
    EXPECT_LT(mPage->GetChildIndexFromID(graph->GetID()), mPage->GetChildIndexFromID(mMedia->GetID()));

    // A page with room beside the movie only for a smaller graph: the graph
    // shrinks (to 0.55 of its size, 3.3 by 2.2 inches) to stand there.
    TestMedia* wide = AddMedia(GRealRect(0.1, 0.1, 6.0, 7.4));
    // The other objects are moved to where the wide movie covers them, so they take no room of
    // their own. What remains free is the strip to the right of x 6.0, which is 4 wide: too narrow
    // for 6 but enough for 3.3.
    for (GUIObject* object : mPage->GetGUIObjectPtrVector())
        if (object != wide)
            object->SetXBounds(GRealRect(0.1, 0.1, 5.0, 5.0));
    // Media added inside a test has not been through the fixture's constructor, so its type is set
    // here before the first series.
    wide->videoAnalysis.SetVAType(0);
    wide->videoAnalysis.AddPointSeries();
    auto* smaller = dynamic_cast<GUIGraphCartesian*>(mPage->GetDeepChildPtrFromID(wide->videoAnalysis.data.graphID));
    ASSERT_NE(nullptr, smaller);
    EXPECT_NEAR(3.3, smaller->GetXBounds().Width(), 1e-9);
    EXPECT_NEAR(2.2, smaller->GetXBounds().Height(), 1e-9);
    EXPECT_TRUE(smaller->GetXBounds().IsInside(GRealRect(0, 0, 10, 7.5)));
    EXPECT_FALSE(smaller->GetXBounds().Intersects(wide->GetXBounds()));

    // A page the movie fills: no room, and the graph is not hidden under it.
    TestMedia* filling = AddMedia(GRealRect(0.05, 0.05, 9.95, 7.45));
    filling->videoAnalysis.SetVAType(0);
    filling->videoAnalysis.AddPointSeries();
    auto* second =
        dynamic_cast<GUIGraphCartesian*>(mPage->GetDeepChildPtrFromID(filling->videoAnalysis.data.graphID));
    ASSERT_NE(nullptr, second);
    // The earlier graph already has traces, so it is not taken over and a new one has to be
    // placed.
    ASSERT_NE(graph, second);
    EXPECT_TRUE(second->GetXBounds().IsInside(GRealRect(0, 0, 10, 7.5)));
    // Without room even for a smaller graph it keeps its full width instead of shrinking.
    EXPECT_DOUBLE_EQ(6.0, second->GetXBounds().Width());
    // A higher child index is nearer the front.
    EXPECT_GT(mPage->GetChildIndexFromID(second->GetID()), mPage->GetChildIndexFromID(filling->GetID()));
}

// The units are set between the two series, so the test covers both a series made with units and
// one that receives them afterwards.
TEST_F(VADataSets, ASecondSeriesSharesTheDataSetAndTimeAndTheVelocitiesTakeComposedUnits)
{
    VA().AddPointSeries();
    VA().data.scaleUnits = L"m";
    VA().AddPointSeries();
    ASSERT_EQ(2u, VA().data.pointSeries.size());
    // These references are taken after the last series is added. A growing vector could move its
    // elements and leave them dangling.
    const SVAPointSeries& first = VA().data.pointSeries[0];
    const SVAPointSeries& second = VA().data.pointSeries[1];
    EXPECT_EQ(first.dataSetID, second.dataSetID);
    EXPECT_EQ(first.baseColumnID, second.baseColumnID);
    EXPECT_NE(first.xColumnID, second.xColumnID);
    EXPECT_NE(first.yColumnID, second.yColumnID);
    EXPECT_EQ(1, VA().data.currentSeries);
    GDataSet* dataSet = World().GetDataSet(first.dataSetID);
    // One shared time column plus X, Y and two velocities for each of the two series: 1 + 2 x 4 =
    // 9.
    EXPECT_EQ(9u, Names(dataSet).size());
    // Two positions for each series. The second series joins the existing graph, and the next line
    // finds no second one on the page.
    EXPECT_EQ(4, Graph()->GetNumPlottedColumns());
    EXPECT_EQ(1u, mPage->GetObjectIDsByTypeVector({70}).size());
    EXPECT_EQ(L"m", Column(second.xColumnID)->GetStoredUnits());
    // Every velocity, later series' numbered ones too, takes the units.
    int velocities = 0;
    for (int id : dataSet->GetColumnIDs(true))
        if (Column(id)->IsComputedColumn())
        {
            ++velocities;
            // The units are composed of the scale's and the time's. The velocities of the first
            // series were made without units and have taken them too.
            EXPECT_EQ(L"m/s", Column(id)->GetStoredUnits()) << Column(id)->GetName();
        }
    EXPECT_EQ(4, velocities);
    // The velocity of the second X is computed from it.
    GColumn* x2 = Column(second.xColumnID);
    EXPECT_NE(Text(L"ZUZI_VA_DATASET_X_COLUMN"), x2->GetName());
    bool found = false;
    // The quotation marks are part of the search, so the name has to match as a whole: an equation
    // on "X" would not count for a column called "X 2".
    for (int id : dataSet->GetColumnIDs(true))
        found = found || Equation(Column(id)).find(L"\"" + x2->GetName() + L"\"") != std::wstring::npos;
    EXPECT_TRUE(found);

    // The scale units reach every position column with a broadcast.
    MessageRecorder listener;
    // The listener is attached after the columns were set up, so it does not record the messages
    // of their creation.
    for (const SVAPointSeries& s : VA().data.pointSeries)
        for (int id : {s.xColumnID, s.yColumnID})
            Column(id)->AddBroadcastTarget(listener.GetID());
    VA().data.scaleUnits = L"cm";
    // Changing scaleUnits alone alters just the analysis's data. This call carries the new units
    // to the columns.
    VA().AdjustVAColumnScaleUnits();
    for (const SVAPointSeries& s : VA().data.pointSeries)
        for (int id : {s.xColumnID, s.yColumnID})
            EXPECT_EQ(L"cm", Column(id)->GetStoredUnits());
    // Two series with two positions each make four messages, one for each column.
    EXPECT_EQ(4, std::count(listener.mMessages.begin(), listener.mMessages.end(), 84));
}

// A still has no times, so the time column, the velocities and the plot against time all fall
// away, and X becomes the graph's base.
TEST_F(VADataSets, APicturesSeriesHasNoTimeNorVelocityAndItsGraphPlotsYAgainstX)
{
    mMedia->mStill = true;
    VA().AddPointSeries();
    ASSERT_EQ(1u, VA().data.pointSeries.size());
    const SVAPointSeries series = VA().data.pointSeries[0];
    // An id of 0 stands for no column.
    EXPECT_EQ(0, series.baseColumnID);
    GDataSet* dataSet = World().GetDataSet(series.dataSetID);
    ASSERT_NE(nullptr, dataSet);
    EXPECT_EQ((std::vector<std::wstring>{Text(L"ZUZI_VA_DATASET_X_COLUMN"), Text(L"ZUZI_VA_DATASET_Y_COLUMN")}),
              Names(dataSet));
    GUIGraphCartesian* graph = Graph();
    ASSERT_NE(nullptr, graph);
    EXPECT_EQ(series.xColumnID, graph->GetBaseColumnID());
    EXPECT_EQ(1, graph->GetNumPlottedColumns());
    EXPECT_TRUE(graph->IsColumnPlotted(series.yColumnID));

    // Columns that data tables are not to take up.
    SVAPointSeries hidden;
    // The data set is the one member filled in beforehand. CreateXYColumns makes the columns there
    // and writes their ids into the series passed to it.
    hidden.dataSetID = series.dataSetID;
    // The flag reaches the X column alone: Y is still taken up by tables.
    VA().CreateXYColumns(&hidden, false);
    EXPECT_FALSE(Column(hidden.xColumnID)->GetTakenUpByTables());
    EXPECT_TRUE(Column(hidden.yColumnID)->GetTakenUpByTables());
    // Calibrated positions are shown in significant figures.
    VA().pixelUnits = false;
    VA().CreateXYColumns(&hidden, true);
    EXPECT_EQ(4, Column(hidden.xColumnID)->GetPrecision());
    EXPECT_FALSE(Column(hidden.xColumnID)->GetUseDecimalPlaces());
}

// Five data sets differ in one respect at a time: marked as an analysis's or not, empty or filled,
// used by a movie or not, and bearing the analysis's name or not. Which of them survive shows what
// each condition does.
TEST_F(VADataSets, StartingAnAnalysisDeletesOnlyEmptyAnalysisDataSetsNoMediaUses)
{
    // Returns the id and not the pointer, because some of these data sets are about to be deleted
    // and can then be asked for only by id.
    auto make = [&](const std::wstring& name, bool analysis, bool filled)
    {
        GDataSet* dataSet = World().CreateDataSet(name);
        dataSet->SetVideoAnalysis(analysis);
        GColumn* column = dataSet->CreateColumn(L"C");
        if (filled)
            column->AppendValue(1.0);
        return dataSet->GetID();
    };
    const int unused = make(L"Old Analysis", true, false);
    const int used = make(L"Synchronised", true, false);
    const int filled = make(L"Marked", true, true);
    const int plain = make(L"Plain", false, false);
    // Empty and without the analysis mark, but with the analysis's own name. That name is enough
    // for it to be deleted, while the plain one stays.
    const int named = make(Text(L"ZUZI_VA_DATASET_NAME"), false, false);
    auto* movie = AddMedia(GRealRect(6, 1, 7, 2));
    // This movie has no series. Naming the data set as its own is enough to keep it.
    movie->movieDataSetID = used;
    EXPECT_TRUE(GVideoAnalysis::IsDataSetUnused(World().GetDataSet(unused)));
    EXPECT_FALSE(GVideoAnalysis::IsDataSetUnused(World().GetDataSet(used)));

    VA().IntialVAStartupTasks();
    EXPECT_EQ(nullptr, World().GetDataSet(unused));
    EXPECT_EQ(nullptr, World().GetDataSet(named));
    EXPECT_NE(nullptr, World().GetDataSet(used));
    EXPECT_NE(nullptr, World().GetDataSet(filled));
    EXPECT_NE(nullptr, World().GetDataSet(plain));

    // The first series starts the same way and takes the freed name.
    VA().AddPointSeries();
    // No number this time, since the empty data set that held the name is gone. Compare the first
    // test, where a filled one kept it.
    EXPECT_EQ(Text(L"ZUZI_VA_DATASET_NAME"), World().GetDataSet(VA().GetVADataSetID())->GetName());
}

// A graph is taken over when the program made it and it has no traces. Each graph below lacks one
// of these conditions until the last one, which meets both.
TEST_F(VADataSets, AnEmptyGraphTheProgramMadeIsReusedAndTheGelGraphIsLogarithmic)
{
    auto addGraph = [&](bool autoCreated, bool withTrace)
    {
        auto* graph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetAutoCreated(autoCreated);
        if (withTrace)
        {
            GDataSet* run = World().CreateDataSet(L"Run");
            graph->AddTrace(run->CreateColumn(L"A")->GetID(), run->CreateColumn(L"B")->GetID());
        }
        return graph;
    };
    // One graph has the mark but also a trace, the other is empty but lacks the mark. Neither is
    // taken, so CreateGraph adds a third.
    GUIGraphCartesian* traced = addGraph(true, true);
    GUIGraphCartesian* mine = addGraph(false, false);
    EXPECT_TRUE(VA().CreateGraph());
    EXPECT_NE(traced->GetID(), VA().data.graphID);
    EXPECT_NE(mine->GetID(), VA().data.graphID);
    EXPECT_EQ(3u, mPage->GetObjectIDsByTypeVector({70}).size());

    GUIGraphCartesian* empty = addGraph(true, false);
    // The graph just made is itself marked and still empty. Giving it a trace leaves the new empty
    // graph as the one candidate.
    Graph()->AddTrace(World().CreateDataSet(L"More")->CreateColumn(L"M")->GetID(), 0);
    const GRealRect bounds = empty->GetXBounds();
    EXPECT_TRUE(VA().CreateGelGraph());
    EXPECT_EQ(empty->GetID(), VA().data.graphID);
    // The three from before plus the empty one, so CreateGelGraph added none.
    EXPECT_EQ(4u, mPage->GetObjectIDsByTypeVector({70}).size());
    // A graph taken up stays where it is.
    EXPECT_EQ(bounds, empty->GetXBounds());
    EXPECT_TRUE(empty->GetYLog());
    EXPECT_EQ(3, empty->GetYScaleMode());
    EXPECT_EQ(3, empty->GetRightYScaleMode());
    EXPECT_EQ(0, empty->GetXScaleMode());
    // A logarithmic axis cannot start at zero, so Y begins at 10 while the linear X begins at 0.
    EXPECT_DOUBLE_EQ(10.0, empty->GetYMin());
    EXPECT_EQ(0.0, empty->GetXMin());
    EXPECT_FALSE(empty->GetConnectLines());
    EXPECT_TRUE(empty->GetShowPointProtectors());
}

using VAWithoutPage = DocumentFixture;

TEST_F(VAWithoutPage, NoCurrentPageMeansNoGraph)
{
    // Another page may become current when one is removed, hence the loop. A removed page no
    // longer belongs to the document, so it is deleted here.
    while (GPage* page = Document().GetCurrentPage())
    {
        Document().RemoveChildByID(page->GetID());
        delete page;
    }
    ASSERT_EQ(nullptr, mBrain.GetCurrentPage());
    TestMedia media(nullptr);
    EXPECT_FALSE(media.videoAnalysis.CreateGraph());
    EXPECT_FALSE(media.videoAnalysis.CreateGelGraph());
    // A failed attempt leaves the id at 0 and does not name a graph that was never made.
    EXPECT_EQ(0, media.videoAnalysis.data.graphID);
}

// The time column mixes two numbers with an empty cell and a NaN. Both operations have to change
// the numbers and leave the other two cells as they are, at their own rows.
TEST_F(VADataSets, TimesShiftByTheNewOffsetAndScaleOnlyWhereThereAreNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GDataSet* run = World().CreateDataSet(L"Marks");
    GColumn* time = run->CreateColumn(L"Time");
    GColumn* x = run->CreateColumn(L"X");
    GColumn* y = run->CreateColumn(L"Y");
    time->AppendValue(1.0);
    time->AppendEmptyCell();
    time->AppendValue(nan);
    time->AppendValue(3.0);
    for (int i = 0; i < 4; ++i)
    {
        x->AppendValue(i);
        y->AppendValue(i);
    }
    // The series is put together by hand in the order data set, time, X, Y, so the times are known
    // values and not ones taken from a movie.
    VA().data.pointSeries = {SVAPointSeries{run->GetID(), time->GetID(), x->GetID(), y->GetID(), 0, false}};
    mMedia->mDuration = 10.0;
    MessageRecorder listener;
    time->AddBroadcastTarget(listener.GetID());

    // The offset is added to the numbers: 1.0 becomes 3.5 and 3.0 becomes 5.5.
    VA().SetVADataOffsetTime(2.5);
    EXPECT_EQ(2.5, VA().data.offsetTime);
    EXPECT_EQ(3.5, time->GetValueAt(0));
    EXPECT_TRUE(time->IsLeftEmpty(1));
    EXPECT_TRUE(std::isnan(time->GetValueAt(2)));
    EXPECT_EQ(5.5, time->GetValueAt(3));
    // One message for the whole column, not one for each changed cell.
    EXPECT_EQ(1, std::count(listener.mMessages.begin(), listener.mMessages.end(), 94));

    // The factor is the first argument divided by the second: 30 / 15 = 2, so 3.5 becomes 7 and
    // 5.5 becomes 11.
    VA().ScaleTimeColumn(30.0, 15.0);
    EXPECT_EQ(7.0, time->GetValueAt(0));
    EXPECT_TRUE(time->IsLeftEmpty(1));
    EXPECT_EQ(11.0, time->GetValueAt(3));
    // The listener keeps counting, so this is one message from the shift and one from the scaling.
    EXPECT_EQ(2, std::count(listener.mMessages.begin(), listener.mMessages.end(), 94));

    // Without a time column nothing changes.
    VA().data.pointSeries[0].baseColumnID = 0;
    // A factor of 2 would turn the 7 into 14 if the column were still reached.
    VA().ScaleTimeColumn(2.0, 1.0);
    EXPECT_EQ(7.0, time->GetValueAt(0));
}
} // namespace
