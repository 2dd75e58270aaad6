// The graphs, tables and meters that follow the sensors: which graph takes
// a new column, meters the catalogue asks for, thermometers linked to a
// graph, the drop counter's X axis, time axes, Y ranges and the layout of a
// sensor's columns.
#include "SensorDisplayFixture.h"

#include "GUITable.h"
#include "SSensorColumnLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Gives the tests one source to hang sensors on, and short forms for the controller's search and
// layout calls.
class SensorDisplays : public SensorDisplayFixture
{
protected:
    SensorDisplays() { mSource = AddSource(); }

    // The sensor with its primary column, plotted on the graph when given.
    ZIVASensor* Plotted(const std::wstring& idName, const std::wstring& units, GUIGraphCartesian* graph)
    {
        // The channel is raised first, so sensors start at channel 1 and no two made here share a
        // channel or a column name.
        ZIVASensor* sensor = AddSensor(mSource, ++mChannel, idName);
        GColumn* column = GiveColumn(sensor, units);
        // Without a graph the column exists but is plotted nowhere, which is the state of a column
        // still looking for its place.
        if (graph)
            graph->AddTrace(column->GetID(), 0);
        return sensor;
    }
    GColumn* Primary(const ZIVASensor* sensor) { return Column(sensor->GetPrimaryColumnID()); }
    // The flag is set to true before the search, so a false afterwards shows that the search
    // itself wrote it.
    GUIGraphCartesian* Suitable(const std::vector<int>& graphs, GColumn* x, ZIVASensor* sensor, GColumn* column,
                                bool* right)
    {
        *right = true;
        return C().CheckGraphSuitability(graphs, x, sensor, column, right);
    }
    // Gives all the columns the same Y range. The lists for meters stay empty unless the test
    // fills them.
    static SSensorColumnLists PlotList(const std::vector<int>& ids, double yMin = 0.0, double yMax = 100.0)
    {
        SSensorColumnLists lists;
        for (int id : ids)
            lists.plotColumns.push_back({id, false, yMin, yMax});
        return lists;
    }
    std::vector<int> Plots(const GUIGraph2D* graph) { return graph->GetPlottedColumnIDsOfType68(false); }

    FastSource* mSource = nullptr;
    int mChannel = 0;
};
} // namespace

// --- Which graph takes a new column ---

TEST_F(SensorDisplays, AGraphTakesAColumnOfItsUnitsAndFamilyOnly)
{
    // The graph holds one TEMP column in °C. The three candidates then differ from it in neither
    // family nor units, in family alone, and in units alone.
    GUIGraphCartesian* graph = AddGraph(Time()->GetID());
    Plotted(L"TEMP", L"\u00b0C", graph);
    ZIVASensor* second = Plotted(L"TEMP2", L"\u00b0C", nullptr);
    ZIVASensor* acid = Plotted(L"PH", L"\u00b0C", nullptr);
    ZIVASensor* volts = Plotted(L"TEMP2", L"V", nullptr);
    bool right = true;
    // TEMP2 is another entry but shares the Temperature family and the units, so the left axis
    // takes it.
    EXPECT_EQ(graph, Suitable({graph->GetID()}, Time(), second, Primary(second), &right));
    EXPECT_FALSE(right);
    // Another family refuses it, units alike or not.
    EXPECT_EQ(nullptr, Suitable({graph->GetID()}, Time(), acid, Primary(acid), &right));
    // Here the family is the same, Temperature, and the units differ: V against °C.
    EXPECT_EQ(nullptr, Suitable({graph->GetID()}, Time(), volts, Primary(volts), &right));
    // Without a sensor (imported data) only the units count.
    EXPECT_EQ(graph, Suitable({graph->GetID()}, Time(), nullptr, Primary(acid), &right));
}

TEST_F(SensorDisplays, TheLoneFullSpectrumSensorOutsideItsModeFindsOnlyAnEmptyGraph)
{
    // This graph already plots a column in AU, the units of the full-spectrum sensor, so a refusal
    // below cannot come from the units.
    GUIGraphCartesian* showing = AddGraph(Time()->GetID());
    GColumn* other = AddColumn(L"Other", L"AU");
    showing->AddTrace(other->GetID(), 0);
    GUIGraphCartesian* empty = AddGraph(Time()->GetID());
    // The only sensor in the document, which the rule for a lone sensor needs.
    ZIVASensor* full = AddSensor(mSource, 1, L"OO_FULL");
    GColumn* column = GiveColumn(full, L"AU");
    bool right = true;
    Record().SetCollectMode(0);
    // The showing graph stands first in the list and has the right units, yet the empty one behind
    // it is chosen.
    EXPECT_EQ(empty, Suitable({showing->GetID(), empty->GetID()}, nullptr, full, column, &right));
    // With no empty graph on offer the search gives null instead of falling back on the matching
    // one.
    EXPECT_EQ(nullptr, Suitable({showing->GetID()}, nullptr, full, column, &right));
    Record().SetCollectMode(4);
    // In mode 4 the special rule is off, and the first graph with matching units wins although an
    // empty one is there.
    EXPECT_EQ(showing, Suitable({showing->GetID(), empty->GetID()}, nullptr, full, column, &right));
}

TEST_F(SensorDisplays, AShownRightAxisTakesAColumnOfItsUnitsButNeverAcrossAnotherXColumn)
{
    GUIGraphCartesian* graph = AddGraph(Time()->GetID());
    // The left axis is taken by volts of the Temperature family, so the pH sensor can find room on
    // the right axis alone.
    Plotted(L"TEMP", L"V", graph);
    // The right axis is shown but still without columns, and in that state it accepts the pH
    // column.
    graph->SetRightYAxis(true);
    ZIVASensor* acid = Plotted(L"PH", L"pH", nullptr);
    bool right = false;
    EXPECT_EQ(graph, Suitable({graph->GetID()}, Time(), acid, Primary(acid), &right));
    EXPECT_TRUE(right);
    // Plotted against another X column, the right axis is never tried.
    GColumn* distance = AddColumn(L"Distance", L"m");
    // The graph's X column is time and the one asked for is a distance. The flag also has to come
    // back false, so a caller does not act on an axis that was not offered.
    EXPECT_EQ(nullptr, Suitable({graph->GetID()}, distance, acid, Primary(acid), &right));
    EXPECT_FALSE(right);
    // A right axis with columns of other units refuses too.
    GColumn* other = AddColumn(L"Pressure", L"kPa");
    graph->AddTraceOnRightYAxis(other->GetID());
    // The X column fits again, so this refusal comes from the kPa column now on the right axis.
    EXPECT_EQ(nullptr, Suitable({graph->GetID()}, Time(), acid, Primary(acid), &right));
}

// --- Meters ---

TEST_F(SensorDisplays, MetersAreReusedWhenEmptyAndThermometersStopAtTwo)
{
    GColumn* first = AddColumn(L"A", L"\u00b0C");
    GColumn* second = AddColumn(L"B", L"\u00b0C");
    GColumn* third = AddColumn(L"C", L"\u00b0C");
    // Collects the pages on which a meter was made; reusing a meter adds none.
    std::vector<int> pages;

    // A new meter on the current page, automatically made.
    C().AutoAddMeters(first->GetID(), 76, pages);
    std::vector<int> meters = Document().GetObjectIDsOfType(76);
    ASSERT_EQ(1u, meters.size());
    auto* meter = dynamic_cast<GUIMeter*>(GStdObject::GetObjectPtrFromID(meters[0]));
    EXPECT_EQ(first->GetID(), meter->GetColumnID());
    EXPECT_TRUE(meter->IsAutoCreated());
    EXPECT_EQ(std::vector<int>{Page().GetID()}, pages);
    // One that shows the column already is enough.
    C().AutoAddMeters(first->GetID(), 76, pages);
    // The second call for the same column changes nothing, so the call may be repeated without
    // piling up meters.
    EXPECT_EQ(1u, Document().GetObjectIDsOfType(76).size());

    // An empty thermometer is taken before one is made.
    GUIMeter* empty = AddMeter(405);
    // Cleared because the first call left the page in it; otherwise the check for no new page
    // would fail.
    pages.clear();
    C().AutoAddMeters(second->GetID(), 77, pages);
    // The unbound thermometer is given the column, and the count of one below shows that none was
    // made beside it.
    EXPECT_EQ(second->GetID(), empty->GetColumnID());
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(1u, Document().GetObjectIDsOfType(77).size());
    // A second one is made; never a third, nor is either taken over.
    C().AutoAddMeters(first->GetID(), 77, pages);
    // The first thermometer now shows the second column, so it is not free and a new one is made
    // for this column.
    EXPECT_EQ(2u, Document().GetObjectIDsOfType(77).size());
    EXPECT_EQ(std::vector<int>{Page().GetID()}, pages);
    // Frees one of the two. With two present the limit comes before the search for an empty one,
    // so the third column is not shown and the freed thermometer stays at column 0.
    empty->SetColumn(0);
    C().AutoAddMeters(third->GetID(), 77, pages);
    EXPECT_EQ(2u, Document().GetObjectIDsOfType(77).size());
    EXPECT_EQ(0, empty->GetColumnID());
}

TEST_F(SensorDisplays, AThermometerWhoseGraphWentIsLinkedToAGraphOfItsColumnOnItsOwnPageFirst)
{
    GColumn* column = AddColumn(L"Temperature", L"\u00b0C");
    GPage* other = Document().CreatePage();
    // Inserted at position 0, ahead of the first page, so its graph comes earlier in the document.
    // Choosing a graph on the thermometer's own page then cannot be a mere effect of order.
    Document().InsertObject(other, 0, false);
    GUIGraphCartesian* away = AddGraph(*other, Time()->GetID());
    away->AddTrace(column->GetID(), 0);
    GUIGraphCartesian* linked = AddGraph(Time()->GetID());
    linked->AddTrace(column->GetID(), 0);
    GUIMeter* thermometer = AddMeter(405, column->GetID());
    // A link is held at both ends, by the thermometer and by the graph, so the test sets both.
    thermometer->SetYLinkIDs({linked->GetID()});
    linked->SetYLinkIDs({thermometer->GetID()});

    C().VerifyYLinks();
    // The linked graph still plots the column, so a valid link is left as it is even though
    // another graph would do.
    EXPECT_EQ(std::vector<int>{linked->GetID()}, thermometer->GetYLinkIDs());

    // The graph no longer plots the column: a graph of its page that does is
    // preferred to the earlier one on the other page.
    linked->RemoveTrace(column->GetID());
    GUIGraphCartesian* near = AddGraph(Time()->GetID());
    near->AddTrace(column->GetID(), 0);
    C().VerifyYLinks();
    EXPECT_EQ(std::vector<int>{near->GetID()}, thermometer->GetYLinkIDs());
    // Both ends must move together: the new graph gains the thermometer, and the old one loses it.
    EXPECT_EQ(std::vector<int>{thermometer->GetID()}, near->GetYLinkIDs());
    EXPECT_TRUE(linked->GetYLinkIDs().empty());

    // With none on its page, the other page's graph.
    near->RemoveTrace(column->GetID());
    C().VerifyYLinks();
    // A graph on another page is the last resort, taken once no graph on the thermometer's own
    // page plots the column.
    EXPECT_EQ(std::vector<int>{away->GetID()}, thermometer->GetYLinkIDs());
}

// --- Drop counter and time axes ---

TEST_F(SensorDisplays, ADropCounterBecomesTheXAxisOfAnEmptyGraphWithThePHAgainstIt)
{
    // Mode 3 is the digital-events mode, in which the drop counter is set up at all.
    Record().SetCollectMode(3);
    ZIVASensor* drops = Plotted(L"QDC", L"drops", nullptr);
    ZIVASensor* acid = Plotted(L"PH", L"pH", nullptr);
    GUIGraphCartesian* busy = AddGraph(Time()->GetID());
    // Time plotted against itself is enough to make the graph count as occupied, so it must keep
    // its X axis.
    busy->AddTrace(Time()->GetID(), 0);
    // No base column is set, so the drop count can become the X axis without displacing another.
    GUIGraphCartesian* empty = AddGraph();
    std::vector<int> pages;
    C().SetupGraphsForDropCounter(pages);
    EXPECT_EQ(drops->GetPrimaryColumnID(), empty->GetBaseColumnID());
    EXPECT_EQ(std::vector<int>{acid->GetPrimaryColumnID()}, Plots(empty));
    EXPECT_EQ(Time()->GetID(), busy->GetBaseColumnID());
    // The list stays empty because an existing graph was used and no page received a new one.
    EXPECT_TRUE(pages.empty());

    // Once a graph uses the drop count, it is the one set up again.
    empty->RemoveAllTraces();
    C().SetupGraphsForDropCounter(pages);
    // The graph is recognised by its base column, gets the pH back, and the count of two below
    // shows that no third graph was made.
    EXPECT_EQ(std::vector<int>{acid->GetPrimaryColumnID()}, Plots(empty));
    EXPECT_EQ(2u, Graphs().size());

    // Outside the digital-events mode nothing happens.
    Record().SetCollectMode(0);
    // Emptied so that a setup, if it ran in mode 0, would show as a new trace.
    empty->RemoveAllTraces();
    C().SetupGraphsForDropCounter(pages);
    EXPECT_TRUE(empty->HasNoTraces());
}

TEST_F(SensorDisplays, TimeGraphsShowTheCollectionsLength)
{
    struct Case
    {
        int scaleMode;
        bool log;
        double xMin;
        double xMax;
    };
    // With a length of 30, scale mode 0 shows 0 to 30 and mode 4 shows a tenth of it, 0 to 3. On a
    // logarithmic axis, which cannot start at 0, the minimum is a thousandth of the length: 30 /
    // 1000 = 0.03.
    const Case cases[] = {{0, false, 0.0, 30.0}, {4, false, 0.0, 3.0}, {0, true, 0.03, 30.0}};
    Record().SetCollectMode(0);
    Record().SetTimeUnit(1);
    Record().SetDuration(30.0);
    for (const Case& c : cases)
    {
        GUIGraphCartesian* graph = AddGraph(Time()->GetID());
        // Its X column is a length in m, not time, so its maximum of 7 has to survive the call.
        GUIGraphCartesian* other = AddGraph(AddColumn(L"X " + std::to_wstring(c.scaleMode), L"m")->GetID());
        other->SetXMax(7.0, true);
        graph->SetXScaleMode(c.scaleMode);
        // Limits that no case expects, so the checks pass only if the call sets both ends itself.
        graph->SetXMax(100.0, true);
        // Above zero, since a logarithmic axis, switched on next in the last case, needs a
        // positive minimum.
        graph->SetXMin(1.0, true);
        graph->SetXLog(c.log);
        C().SetTimeAxisForGraphs();
        EXPECT_DOUBLE_EQ(c.xMax, graph->GetXMax()) << c.scaleMode << c.log;
        EXPECT_DOUBLE_EQ(c.xMin, graph->GetXMin()) << c.scaleMode << c.log;
        // The axis defaults must follow as well as the visible range, or returning to the defaults
        // would bring back old limits.
        EXPECT_DOUBLE_EQ(c.xMax, graph->GetXAxis().defaultMaximum);
        EXPECT_DOUBLE_EQ(c.xMin, graph->GetXAxis().defaultMinimum);
        EXPECT_DOUBLE_EQ(7.0, other->GetXMax());
    }
}

// --- Y ranges of graphs that plot a column already ---

TEST_F(SensorDisplays, RangesChangeOnlyInASettledDocumentLaidOutByTheUser)
{
    struct Case
    {
        bool automatic;
        bool settled;
        bool sameKind;
        bool changed;
    };
    // The first case meets all the conditions; each of the others breaks exactly one: not settled,
    // automatic setup on, or a sensor of another kind.
    const Case cases[] = {
        {false, true, true, true},
        {false, false, true, false},
        {true, true, true, false},
        {false, true, false, false},
    };
    GColumn* column = AddColumn(L"Force", L"N");
    GUIGraphCartesian* graph = AddGraph(Time()->GetID());
    graph->AddTrace(column->GetID(), 0);
    for (const Case& c : cases)
    {
        SetAutomaticSetup(c.automatic);
        C().SetSettled(c.settled);
        // Reset in every pass, because the first case moves the range to -50 to 50 and would hide
        // whether a later one changed it.
        graph->SetYMin(-1.0, false, true);
        graph->SetYMax(1.0, false, true);
        // Null for the last argument means no input units to compare, so the three flags alone
        // decide.
        C().AdaptGraphRangesForColumn(column->GetID(), -50.0, 50.0, c.sameKind, nullptr);
        EXPECT_DOUBLE_EQ(c.changed ? 50.0 : 1.0, graph->GetYMax()) << c.automatic << c.settled << c.sameKind;
        EXPECT_DOUBLE_EQ(c.changed ? -50.0 : -1.0, graph->GetYMin());
    }
}

TEST_F(SensorDisplays, TheRangeIsTheSensorsForOneColumnWidenedForTwoAndLogarithmicFromAThousandth)
{
    // Both settings are needed before any range is adapted: automatic setup off and the document
    // settled.
    SetAutomaticSetup(false);
    C().SetSettled(true);
    GColumn* column = AddColumn(L"Force", L"N");
    GColumn* other = AddColumn(L"Other", L"N");
    GUIGraphCartesian* alone = AddGraph(Time()->GetID());
    alone->AddTrace(column->GetID(), 0);
    GUIGraphCartesian* two = AddGraph(Time()->GetID());
    two->AddTrace(column->GetID(), 0);
    two->AddTrace(other->GetID(), 0);
    GUIGraphCartesian* log = AddGraph(Time()->GetID());
    log->AddTrace(column->GetID(), 0);
    for (GUIGraphCartesian* graph : {alone, two, log})
    {
        // All three start at -100 to 20, so narrowing, widening and replacing a range give
        // different results.
        graph->SetYMin(-100.0, false, true);
        graph->SetYMax(20.0, false, true);
    }
    // The minimum is raised to 1 before the logarithmic scale is switched on, as -100 has no
    // logarithm.
    log->SetYMin(1.0, false, true);
    log->SetYLog(true);

    C().AdaptGraphRangesForColumn(column->GetID(), -10.0, 50.0, true, nullptr);
    // A graph with this column alone takes the new range as it is, so the minimum rises from -100
    // to -10.
    EXPECT_DOUBLE_EQ(-10.0, alone->GetYMin());
    EXPECT_DOUBLE_EQ(50.0, alone->GetYMax());
    // With two columns the range may only grow: the lower of -100 and -10 stays, and the higher of
    // 20 and 50 is taken. The other column thus remains in view.
    EXPECT_DOUBLE_EQ(-100.0, two->GetYMin());
    EXPECT_DOUBLE_EQ(50.0, two->GetYMax());
    EXPECT_DOUBLE_EQ(50.0, log->GetYMax());
    // The sensor's minimum of -10 cannot stand on a logarithmic axis, so a thousandth of the
    // maximum is used: 50 / 1000 = 0.05.
    EXPECT_DOUBLE_EQ(0.05, log->GetYMin());
    EXPECT_DOUBLE_EQ(0.05, log->GetYAxis().defaultMinimum);
    EXPECT_DOUBLE_EQ(50.0, alone->GetYAxis().defaultMaximum);

    // An input column: only graphs whose first column has other units than
    // the sensor's.
    alone->SetYMax(20.0, false, true);
    const std::wstring newtons = L"N";
    const std::wstring pounds = L"lb";
    // The graph's first column is in N like the units passed, so the graph is skipped and keeps
    // 20.
    C().AdaptGraphRangesForColumn(column->GetID(), -10.0, 80.0, true, &newtons);
    EXPECT_DOUBLE_EQ(20.0, alone->GetYMax());
    // Now lb is passed against the column's N. The units differ, so the range is adapted and the
    // maximum becomes 80.
    C().AdaptGraphRangesForColumn(column->GetID(), -10.0, 80.0, true, &pounds);
    EXPECT_DOUBLE_EQ(80.0, alone->GetYMax());
}

// --- Laying out a sensor's columns ---

TEST_F(SensorDisplays, ANewKindOfSensorOnlyFillsEmptyGraphsAndUnboundDigitalMeters)
{
    ZIVASensor* sensor = Plotted(L"TEMP", L"\u00b0C", nullptr);
    GColumn* other = AddColumn(L"Other", L"V");
    GUIGraphCartesian* empty = AddGraph(Time()->GetID());
    GUIGraphCartesian* busy = AddGraph(Time()->GetID());
    busy->AddTrace(other->GetID(), 0);
    GUIMeter* unbound = AddMeter(404);
    // Already shows another column, so it must not be taken over while an unbound meter waits.
    GUIMeter* bound = AddMeter(404, other->GetID());
    // Counted beforehand, since the test asks whether tables are added, not how many the document
    // starts with.
    const std::size_t tables = Document().GetObjectIDsOfType(73).size();

    // The false says that the sensor is of a new kind: what is empty gets filled, but no graph or
    // table is made.
    C().LayOutSensorDisplays(sensor, PlotList({sensor->GetPrimaryColumnID()}), false, true, L"\u00b0C");
    EXPECT_EQ(std::vector<int>{sensor->GetPrimaryColumnID()}, Plots(empty));
    EXPECT_EQ(std::vector<int>{other->GetID()}, Plots(busy));
    EXPECT_EQ(sensor->GetPrimaryColumnID(), unbound->GetColumnID());
    EXPECT_EQ(other->GetID(), bound->GetColumnID());
    EXPECT_EQ(2u, Graphs().size());
    EXPECT_EQ(tables, Document().GetObjectIDsOfType(73).size());
}

TEST_F(SensorDisplays, ManualConfigurationTouchesNoDisplay)
{
    ZIVASensor* sensor = Plotted(L"TEMP", L"\u00b0C", nullptr);
    GUIGraphCartesian* empty = AddGraph(Time()->GetID());
    GUIMeter* unbound = AddMeter(404);
    // Switched on after the empty graph and meter are in place, so there is something the layout
    // could have filled.
    SetManualConfiguration(true);
    const std::size_t objects = Page().GetChildCount();
    // Both ways through the layout are tried: the one that only fills what is empty and the one
    // that may also make new displays.
    for (bool sameKind : {false, true})
        C().LayOutSensorDisplays(sensor, PlotList({sensor->GetPrimaryColumnID()}), sameKind, true, L"\u00b0C");
    EXPECT_TRUE(empty->HasNoTraces());
    EXPECT_TRUE(unbound->HasNoColumn());
    // An unchanged child count shows that nothing was added to the page, beyond the two displays
    // staying empty.
    EXPECT_EQ(objects, static_cast<std::size_t>(Page().GetChildCount()));
}

TEST_F(SensorDisplays, TheSensorsColumnsGoOnATableAndANewGraphWithTheirRange)
{
    struct Case
    {
        int mode;
        double length;
        bool protectors;
    };
    // 0.1 s samples: 51 samples take 5.1 s.
    const Case cases[] = {{0, 10.0, false}, {0, 5.0, true}, {3, 10.0, true}};
    Record().SetDeltaT(0.1);
    Record().SetSampleAtZero(false);
    for (const Case& c : cases)
    {
        Record().SetCollectMode(c.mode);
        Record().SetDuration(c.length);
        // Graphs of the previous case would be reused and spoil the count of one. The list of IDs
        // is fetched once, so deleting does not disturb the loop.
        for (int id : Graphs())
            GStdObject::DeleteChildByID(&Page(), id);
        ZIVASensor* sensor = Plotted(L"TEMP", L"\u00b0C", nullptr);
        const int columnID = sensor->GetPrimaryColumnID();
        // Called for its effect: the time column must exist before the layout, which makes it the
        // new graph's X column.
        Time();

        C().LayOutSensorDisplays(sensor, PlotList({columnID}, -20.0, 120.0), true, true, L"\u00b0C");
        ASSERT_EQ(1u, Graphs().size()) << c.mode << " " << c.length;
        GUIGraphCartesian* graph = Graph(Graphs()[0]);
        EXPECT_EQ(std::vector<int>{columnID}, Plots(graph));
        EXPECT_EQ(Time()->GetID(), graph->GetBaseColumnID());
        EXPECT_TRUE(graph->IsAutoCreated());
        // A graph the layout makes is entered in the controller's list, on which merging later
        // depends.
        EXPECT_EQ(graph->GetID(), C().CreatedGraphs().back());
        // Short runs keep what a new graph starts with.
        const bool kept = GUIGraphCartesian::GetDefaultSGUIGraphCartesianMultiDlgOptions().showPointProtectors;
        EXPECT_EQ(c.protectors && kept, graph->GetShowPointProtectors()) << c.mode << " " << c.length;
        EXPECT_DOUBLE_EQ(120.0, graph->GetYMax());
        EXPECT_DOUBLE_EQ(-20.0, graph->GetYMin());
        // Tables are not deleted between the cases, so a count of one in every pass means the
        // table is used again.
        EXPECT_EQ(1u, Document().GetObjectIDsOfType(73).size());
        // Removes this case's sensor, so the next one again starts with a single sensor.
        C().DeleteAllSensors();
    }
}

TEST_F(SensorDisplays, AColumnJoiningAGraphWidensItsRangeAndComesOffWhereItsUnitsDiffer)
{
    GUIGraphCartesian* graph = AddGraph(Time()->GetID());
    ZIVASensor* first = Plotted(L"TEMP", L"\u00b0C", graph);
    // The graph shows -5 to 200 and the new column asks for -20 to 120. Only the minimum has to
    // move, and the maximum stays at 200 for the first column.
    graph->SetYMin(-5.0, false, true);
    graph->SetYMax(200.0, false, true);
    ZIVASensor* second = Plotted(L"TEMP2", L"\u00b0C", nullptr);
    C().LayOutSensorDisplays(second, PlotList({second->GetPrimaryColumnID()}, -20.0, 120.0), true, true, L"");
    EXPECT_EQ((std::vector<int>{first->GetPrimaryColumnID(), second->GetPrimaryColumnID()}), Plots(graph));
    EXPECT_DOUBLE_EQ(-20.0, graph->GetYMin());
    EXPECT_DOUBLE_EQ(200.0, graph->GetYMax());

    // A graph the search offers in spite of its units loses the column again.
    ZIVASensor* volts = Plotted(L"TEMP2", L"V", nullptr);
    // Forces the choice, since the real search would refuse a column in V for a graph in °C. This
    // reaches the layout's own check after the search.
    C().mChosenGraph = graph;
    C().LayOutSensorDisplays(volts, PlotList({volts->GetPrimaryColumnID()}), true, true, L"");
    EXPECT_FALSE(graph->IsColumnPlotted(volts->GetPrimaryColumnID()));
    // So does its right axis.
    graph->AddTraceOnRightYAxis(AddColumn(L"Pressure", L"kPa")->GetID());
    C().mChosenOnRight = true;
    C().LayOutSensorDisplays(volts, PlotList({volts->GetPrimaryColumnID()}), true, true, L"");
    EXPECT_FALSE(graph->IsColumnPlotted(volts->GetPrimaryColumnID()));
    EXPECT_FALSE(graph->IsOnRightYAxis(volts->GetPrimaryColumnID()));
    // Taking the volts off must not cost the graph its other columns: three are plotted, one of
    // them on the right, which leaves the two temperatures on the left.
    EXPECT_EQ(2u, graph->GetPlottedColumnIDsOfType68(false).size() - graph->GetRightYAxisColumnIDs().size());
}

TEST_F(SensorDisplays, ASensorAskingForProtectorsAndGroupedGraphsGetsThemAndItsMeters)
{
    // This entry asks for protectors and grouped graphs but sets none of the meter flags; the
    // meters below come from the column lists.
    ZIVASensor* sensor = AddSensor(mSource, 1, L"PROTECT");
    GColumn* a = GiveColumn(sensor, L"m");
    GColumn* b = AddColumn(L"Speed", L"m/s");
    // The second match makes the speed one of the sensor's columns too. Its units, m/s, differ
    // from m, so the two columns need two graphs.
    sensor->AddColumnMatch({b->GetID(), L"Speed"});
    SSensorColumnLists lists = PlotList({a->GetID(), b->GetID()});
    // These lists hold the IDs of the columns to be shown, not the IDs of meters.
    lists.digitalMeterIDs = {a->GetID()};
    lists.gaugeIDs = {b->GetID()};
    Time();
    C().LayOutSensorDisplays(sensor, lists, true, true, L"m");
    const std::vector<int> graphs = Graphs();
    ASSERT_EQ(2u, graphs.size());
    for (int id : graphs)
    {
        // The protectors come with the connecting lines switched off, so the points stand alone on
        // both graphs.
        EXPECT_TRUE(Graph(id)->GetShowPointProtectors());
        EXPECT_FALSE(Graph(id)->GetConnectLines());
    }
    // Grouping shows as a link between the X axes. Either graph may hold it, so both directions
    // are accepted.
    EXPECT_TRUE(Graph(graphs[0])->IsXLinkedTo(graphs[1]) || Graph(graphs[1])->IsXLinkedTo(graphs[0]));
    ASSERT_EQ(1u, Document().GetObjectIDsOfType(76).size());
    ASSERT_EQ(1u, Document().GetObjectIDsOfType(78).size());
    auto* gauge = dynamic_cast<GUIMeter*>(GStdObject::GetObjectPtrFromID(Document().GetObjectIDsOfType(78)[0]));
    EXPECT_EQ(b->GetID(), gauge->GetColumnID());
    // The tables show the sensor's columns after the time column.
    ASSERT_FALSE(B().mOrders.empty());
    // The last order sent is the one that counts, as the layout may send more than one.
    const std::vector<int> order = B().mOrders.back();
    // Were the time column missing from the order, find would give the end and the comparison
    // would fail, so this checks its presence as well as its place.
    EXPECT_LT(std::find(order.begin(), order.end(), Time()->GetID()),
              std::find(order.begin(), order.end(), a->GetID()));
}

// --- Merging the graphs made for sensors ---

TEST_F(SensorDisplays, AGraphMadeForASensorMergesIntoAnotherWhenItsUnitsAreThere)
{
    GColumn* volts = AddColumn(L"Potential", L"V");
    GColumn* degrees = AddColumn(L"Temperature", L"\u00b0C");
    GColumn* moreVolts = AddColumn(L"Potential 2", L"V");
    GColumn* pressure = AddColumn(L"Pressure", L"kPa");
    // Holds both V and °C, so the graph with volts alone can be absorbed without bringing in new
    // units.
    GUIGraphCartesian* larger = AddGraph(Time()->GetID());
    larger->AddTrace(volts->GetID(), 0);
    larger->AddTrace(degrees->GetID(), 0);
    GUIGraphCartesian* smaller = AddGraph(Time()->GetID());
    smaller->AddTrace(moreVolts->GetID(), 0);
    // No other graph has kPa, so this one has nowhere to go, even once it may be merged.
    GUIGraphCartesian* apart = AddGraph(Time()->GetID());
    apart->AddTrace(pressure->GetID(), 0);
    // Linked to the graph that will be emptied, so the test can see whether the link moves with
    // the column.
    GUIMeter* thermometer = AddMeter(405, moreVolts->GetID());
    smaller->SetYLinkIDs({thermometer->GetID()});
    thermometer->SetYLinkIDs({smaller->GetID()});
    // AddGraph clears this flag, and it is set here for all three, so the refusal below is due to
    // the controller's list alone.
    for (GUIGraphCartesian* graph : {larger, smaller, apart})
        graph->SetAutoCreated(true);

    // Graphs the user made, or made for no sensor, are left alone.
    std::vector<int> changed;
    EXPECT_FALSE(C().MergeGraphs(changed));
    EXPECT_EQ(1u, Plots(smaller).size());

    // The larger graph is left out of the list: it is enough that the graph to be emptied was made
    // for a sensor.
    C().NoteCreatedGraph(smaller->GetID());
    C().NoteCreatedGraph(apart->GetID());
    EXPECT_TRUE(C().MergeGraphs(changed));
    // The merged column joins behind those already there, which keep their order.
    EXPECT_EQ((std::vector<int>{volts->GetID(), degrees->GetID(), moreVolts->GetID()}), Plots(larger));
    // The graph is emptied by the merge but still exists, as it is still read here.
    EXPECT_TRUE(smaller->HasNoTraces());
    EXPECT_EQ(std::vector<int>{pressure->GetID()}, Plots(apart));
    // Both ends of the link are checked, the graph's and the thermometer's. Searching the lists
    // allows for further links beside the expected one.
    const std::vector<int> links = larger->GetYLinkIDs();
    EXPECT_NE(links.end(), std::find(links.begin(), links.end(), thermometer->GetID()));
    const std::vector<int> meterLinks = thermometer->GetYLinkIDs();
    EXPECT_NE(meterLinks.end(), std::find(meterLinks.begin(), meterLinks.end(), larger->GetID()));
    // The graph that received the column is reported, so the caller can tell which displays the
    // merge altered.
    EXPECT_NE(changed.end(), std::find(changed.begin(), changed.end(), larger->GetID()));
}
