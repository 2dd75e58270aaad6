// The thermometer: temperature units and the second scale, values, the
// range from a linked graph, docking beside the graph and leaving it, the
// logarithmic scale, documents, the layout of stem and scale, and the drawn
// liquid.
#include "ScaledMeterFixture.h"

#include "GFileNumberFacet.h"
#include "GUIThermometer.h"
#include "GXDrawing.h"
#include "SAxisRangeChange.h"
#include "SLiveReadoutValue.h"
#include "ScopedCommaUser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The same numbers serve for the units of the second scale and for the units reported for the
// column.
constexpr int kCelsius = 1;
constexpr int kFahrenheit = 2;
constexpr int kKelvin = 3;

// The tests set a range or a value on a thermometer and read back the converted range, the
// laid-out areas, the recorded drawing calls or the pixels. Areas and ticks are up to date only
// after a layout, so ResizeElementAreas or Render comes before they are read.
class Thermometers : public ScaledMeterFixture
{
protected:
    GUIThermometer* AddThermometer(const GRealRect& bounds = GRealRect(0.0, 0.0, 1.2, 6.0))
    {
        return AddMeter<GUIThermometer>(bounds);
    }
    // A thermometer on a new column in the units, range 0 to 100.
    GUIThermometer* OnColumn(const std::wstring& units, const GRealRect& bounds = GRealRect(0.0, 0.0, 1.2, 6.0))
    {
        // The thermometer is tied to its column by ID. The column's units decide from which units
        // the second scale is converted.
        GDataSet* set = Run({L"Temperature"}, units);
        GUIThermometer* thermometer = AddThermometer(bounds);
        thermometer->SetColumn(Column(set, 1)->GetID());
        return thermometer;
    }
    // In the thermometer's own coordinates, as of the last layout.
    static GRealRect Stem(const GUIThermometer* thermometer)
    {
        return thermometer->GetElementAreaRect(L"GXE_ThermometerStem");
    }
    // Message 249 carries a pointer to the value to show, so a test can show any number, even NaN,
    // without putting it in the column.
    static void Show(GUIThermometer* thermometer, double value) { thermometer->Message(249, &value); }
};

TEST_F(Thermometers, TheSecondScaleShowsTheLeftRangeInItsUnitsAndMovesTheLeftScaleBack)
{
    // The left range is 0 to 100 in the column's units. From Fahrenheit to Celsius, (0 - 32) / 1.8
    // gives -17.78 and (100 - 32) / 1.8 gives 37.78. Kelvin is Celsius plus a whole 273, so 0 K is
    // -273 °C and -273 * 1.8 + 32 = -459.4 °F.
    struct Case
    {
        std::wstring columnUnits;
        int secondUnits;
        double secondMinimum;
        double secondMaximum;
    } cases[] = {
        {L"°C", kFahrenheit, 32, 212}, {L"°C", kKelvin, 273, 373},   {L"°F", kCelsius, -17.777777777777779, 37.777777777777779},
        {L"K", kCelsius, -273, -173},  {L"K", kFahrenheit, -459.4, -279.4},
        {L"°F", kKelvin, 255.22222222222223, 310.77777777777777},
        // Units that are no temperature: the same numbers on both sides.
        {L"kPa", kFahrenheit, 0, 100}, {L"°C", kCelsius, 0, 100},
    };
    for (const Case& c : cases)
    {
        GUIThermometer* thermometer = OnColumn(c.columnUnits);
        thermometer->SetSecondAxisUnits(c.secondUnits);
        EXPECT_NEAR(c.secondMinimum, thermometer->GetSecondAxis().minimum, 1e-9) << c.secondUnits;
        EXPECT_NEAR(c.secondMaximum, thermometer->GetSecondAxis().maximum, 1e-9) << c.secondUnits;
    }

    GUIThermometer* thermometer = OnColumn(L"°C");
    EXPECT_EQ(kCelsius, thermometer->GetColumnTemperatureUnits());
    thermometer->SetSecondAxisUnits(kFahrenheit);
    // An end set on the right scale is converted back to the left: (50 - 32) / 1.8 = 10. The left
    // scale holds the range and the right one follows it, so the maximum of 40 set on the left
    // below shows as 40 * 1.8 + 32 = 104 on the right.
    thermometer->SetSecondAxisMin(50.0);
    EXPECT_DOUBLE_EQ(10.0, thermometer->GetValueAxisMin());
    EXPECT_DOUBLE_EQ(50.0, thermometer->GetSecondAxis().minimum);
    thermometer->SetAxisMax(40.0, false);
    EXPECT_DOUBLE_EQ(104.0, thermometer->GetSecondAxis().maximum);
}

TEST_F(Thermometers, UnitsSetBeforeTheColumnExistsAreAppliedAtTheNextDrawing)
{
    GDataSet* set = Run({L"Temperature"}, L"°C");
    GUIThermometer* thermometer = AddThermometer();
    // Without a column there are no units to convert from. The choice is kept as pending, and the
    // second scale stays at 0 until a drawing finds the column.
    thermometer->SetSecondAxisUnits(kFahrenheit);
    EXPECT_TRUE(thermometer->IsSecondAxisPending());
    EXPECT_EQ(0.0, thermometer->GetSecondAxis().minimum);
    thermometer->SetColumn(Column(set, 1)->GetID());
    RecordedDrawing drawing;
    // Layout and drawing together stand for the next time the page is shown. After them the
    // pending units must be used up, with 0 to 100 °C converted to 32 to 212 °F.
    thermometer->ResizeElementAreas(&drawing.context);
    thermometer->XDrawSelf(&drawing.context);
    EXPECT_FALSE(thermometer->IsSecondAxisPending());
    EXPECT_DOUBLE_EQ(32.0, thermometer->GetSecondAxis().minimum);
    EXPECT_DOUBLE_EQ(212.0, thermometer->GetSecondAxis().maximum);
}

TEST_F(Thermometers, ItsColumnsDataChangedNoticeLeavesTheValueWhileNewAndLiveValuesShow)
{
    GDataSet* set = Run({L"Temperature"}, L"°C");
    GColumn* column = Column(set, 1);
    GUIThermometer* thermometer = AddThermometer();
    thermometer->SetColumn(column->GetID());
    ASSERT_EQ(5.0, thermometer->GetShownValue());

    column->SetLatestValue(7.0);
    // Message 94 says that the column's data changed. The column already holds 7, but the
    // thermometer must go on showing 5 until message 92 announces a new value.
    thermometer->Message(94, column);
    EXPECT_EQ(5.0, thermometer->GetShownValue());
    thermometer->Message(92, column);
    EXPECT_EQ(7.0, thermometer->GetShownValue());
    SLiveReadoutValue live;
    live.columnID = column->GetID();
    live.value = 21.5;
    // Message 104 brings its value along with the column's ID. The 21.5 has to be shown although
    // the test did not put it in the column.
    thermometer->Message(104, &live);
    EXPECT_EQ(21.5, thermometer->GetShownValue());
}

TEST_F(Thermometers, ALinkedGraphGivesItsRangeOnlyWhenItIsNotEmptyOrReversed)
{
    struct Case
    {
        // A graph from -10 to 40 hands on its range. One from 20 to 20 has no length and one from
        // 60 to 10 runs backwards, so in both cases the default of 0 to 100 is used.
        double graphMinimum;
        double graphMaximum;
        double expectedMinimum;
        double expectedMaximum;
    } cases[] = {{-10, 40, -10, 40}, {20, 20, 0, 100}, {60, 10, 0, 100}};
    for (const Case& c : cases)
    {
        GDataSet* set = Run({L"Temperature"}, L"°C");
        GUIThermometer* thermometer = AddThermometer();
        thermometer->SetColumn(Column(set, 1)->GetID());
        GUIGraphCartesian* graph =
            AddGraph(set, Column(set, 1), GRealRect(3, 1, 9, 6), c.graphMinimum, c.graphMaximum);
        // The link has to be there first, because SetDefaultRange takes the range from the linked
        // graph.
        LinkY(thermometer, graph);
        thermometer->SetDefaultRange();
        EXPECT_EQ(c.expectedMinimum, thermometer->GetValueAxisMin()) << c.graphMinimum << ".." << c.graphMaximum;
        EXPECT_EQ(c.expectedMaximum, thermometer->GetValueAxisMax()) << c.graphMinimum << ".." << c.graphMaximum;
    }
}

TEST_F(Thermometers, ItDocksBesideTheGraphOfItsColumnAndGivesTheRoomBackWhenDeleted)
{
    GDataSet* set = Run({L"Temperature"}, L"°C");
    GUIGraphCartesian* graph = AddGraph(set, Column(set, 1), GRealRect(2, 1, 8, 5), 0, 50);
    GUIThermometer* thermometer = AddThermometer(GRealRect(8.5, 1, 9.7, 7));
    thermometer->SetColumn(Column(set, 1)->GetID());
    // This call does the docking: it finds the graph showing the same column, links to it and
    // moves both objects.
    thermometer->DependentDataChanged();

    ASSERT_EQ(graph, thermometer->GetLinkedGraph());
    // The thermometer takes the graph's left edge, top and bottom but keeps its own width: 2 + 1.2
    // = 3.2. Its height drops from 6 to the graph's 4.
    EXPECT_EQ(GRealRect(2, 1, 3.2, 5), thermometer->GetXBounds());
    const double gap = GXDrawing::ScreenPixelsToPoints(0.02);
    // The graph makes room on its left side alone. Its left edge moves from 2 to just past the
    // thermometer, and its right edge stays at 8.
    EXPECT_DOUBLE_EQ(3.2 + gap, graph->GetXBounds().left);
    EXPECT_EQ(8.0, graph->GetXBounds().right);
    EXPECT_EQ(0.0, thermometer->GetValueAxisMin()) << "the graph's range";
    EXPECT_EQ(50.0, thermometer->GetValueAxisMax());

    mPage->DeleteGUIObjects({thermometer->GetID()});
    // Deleting the thermometer moves the graph's left edge back by a fixed 1.25, which puts it at
    // 1.95 plus the gap.
    EXPECT_DOUBLE_EQ(3.2 + gap - 1.25, graph->GetXBounds().left);
    EXPECT_EQ(8.0, graph->GetXBounds().right);
}

TEST_F(Thermometers, NoLogarithmicEndAtOrBelowZeroReachesTheLeftScaleAndTheRightOneThenHasNoTicks)
{
    // Options with a minimum at or below 0 while the scale is already
    // logarithmic, and a flag leaving the logarithmic form with such ends.
    GUIThermometer* thermometer = OnColumn(L"°C");
    SGUIThermometerDlgOptions options;
    // A field of the record counts only when its "given" flag is set, so this first call changes
    // the form of the scale and nothing else.
    options.logGiven = options.log = true;
    thermometer->SetOptions(options);
    options.minimumGiven = true;
    options.minimum = -20.0;
    thermometer->SetOptions(options);
    // The scale is logarithmic, where -20 has no place, so the minimum becomes 1.
    EXPECT_EQ(1.0, thermometer->GetValueAxisMin());
    options.logGiven = true;
    // The record still gives a minimum of -20. With the logarithm switched off in the same call
    // the end is taken as it stands, so the form has to be settled before the ends are judged.
    options.log = false;
    thermometer->SetOptions(options);
    EXPECT_EQ(-20.0, thermometer->GetValueAxisMin());
    EXPECT_FALSE(thermometer->IsValueAxisLog());

    // A logarithmic Fahrenheit column from 10 shown in Celsius on the
    // right: the right minimum, below 0, has no place on its scale.
    GUIThermometer* fahrenheit = OnColumn(L"°F");
    fahrenheit->SetSecondAxisUnits(kCelsius);
    fahrenheit->SetAxisLog(true);
    // The left end of 10 °F is valid on a logarithmic scale, but on the right it is (10 - 32) /
    // 1.8, about -12.2 °C.
    fahrenheit->SetAxisMin(10.0, false);
    EXPECT_EQ(10.0, fahrenheit->GetValueAxisMin());
    EXPECT_LT(fahrenheit->GetSecondAxis().minimum, 0.0);
    Show(fahrenheit, 50.0);
    RecordedDrawing drawing;
    fahrenheit->ResizeElementAreas(&drawing.context);
    EXPECT_FALSE(fahrenheit->GetAxis().majorTicks.empty());
    // Only the scale with the impossible end goes without ticks. The left one keeps its own, and
    // the liquid must still get a finite level.
    EXPECT_TRUE(fahrenheit->GetSecondAxis().majorTicks.empty());
    fahrenheit->XDrawSelf(&drawing.context);
    EXPECT_TRUE(std::isfinite(fahrenheit->GetLiquidLevel()));
}

TEST_F(Thermometers, TheThermometerReadsBackUnderACommaUserAndStaysLightGrey)
{
    // In force to the end of the test, so that the writing and the reading both take place under a
    // user with a decimal comma. The file must have the point all the same.
    ScopedCommaUser comma(*mBrain.GetPreferences());
    GUIThermometer* thermometer = OnColumn(L"°C");
    SGUIThermometerDlgOptions options;
    options.minimumGiven = options.maximumGiven = options.secondAxisUnitsGiven = true;
    options.hideColumnNameGiven = options.hideColumnName = true;
    options.minimum = -12.5;
    options.maximum = 37.5;
    options.secondAxisUnits = kKelvin;
    thermometer->SetOptions(options);
    std::wostringstream stream;
    stream.imbue(GFileNumberFacet::GetFileLocale());
    GFileIO::sNestingDepth = 0;
    thermometer->WriteToXDUDStream(stream);
    const std::wstring text = stream.str();
    EXPECT_NE(std::wstring::npos, text.find(L"-12.5"));

    GUIThermometer* copy = Read<GUIThermometer>(text, GFileIO::kTagPageThermometer);
    EXPECT_EQ(-12.5, copy->GetValueAxisMin());
    EXPECT_EQ(37.5, copy->GetValueAxisMax());
    EXPECT_TRUE(copy->IsColumnNameHidden());
    EXPECT_EQ(kKelvin, copy->GetSecondAxisUnits());
    // -12.5 + 273 = 260.5. The second scale has to be converted from the range in the file and not
    // from the one a new thermometer starts with.
    EXPECT_DOUBLE_EQ(260.5, copy->GetSecondAxis().minimum) << "the range just read, converted";
    EXPECT_EQ(GXColor::GetStandardColor(42).red, copy->GetBackgroundColor().red);
}

TEST_F(Thermometers, TheStemStartsUnderTheNameOrAScreenGapBelowTheTop)
{
    GUIThermometer* thermometer = OnColumn(L"°C");
    RecordedDrawing drawing;
    thermometer->ResizeElementAreas(&drawing.context);
    const GRealRect name = thermometer->GetElementAreaRect(L"GXE_ThermometerColumnName");
    const GRealRect back = thermometer->GetBackgroundAreaRect();
    EXPECT_GT(name.bottom, back.top);
    // With the name shown, the stem begins exactly where the name's area ends.
    EXPECT_DOUBLE_EQ(name.bottom, Stem(thermometer).top);

    SGUIThermometerDlgOptions hide;
    hide.hideColumnNameGiven = hide.hideColumnName = true;
    thermometer->SetOptions(hide);
    thermometer->ResizeElementAreas(&drawing.context);
    // With the name hidden its room goes to the stem, which then begins a small gap below the top
    // of the background.
    EXPECT_DOUBLE_EQ(back.top + GXDrawing::ScreenPixelsToPoints(0.1), Stem(thermometer).top);
    // The stem ends on the bulb, which sits a screen gap above the bottom.
    const GRealRect bulb = thermometer->GetElementAreaRect(L"GXE_ThermometerBulb");
    EXPECT_DOUBLE_EQ(bulb.top, Stem(thermometer).bottom);
    EXPECT_DOUBLE_EQ(back.bottom - GXDrawing::ScreenPixelsToPoints(0.1), bulb.bottom);
    // The outlines are closed: the last point repeats the first, so that no side is missing when
    // they are drawn.
    EXPECT_EQ(thermometer->GetGlassOutline().front(), thermometer->GetGlassOutline().back());
    EXPECT_EQ(thermometer->GetBulbOutline().front(), thermometer->GetBulbOutline().back());
}

TEST_F(Thermometers, ADockedThermometerDrawsItsScaleLevelWithTheGraphsPlotWhenItSpansTheGraph)
{
    struct Case
    {
        // How far the thermometer's top lies below the graph's, while the bottoms agree. An offset
        // of 0.04 still counts as spanning the graph and 0.06 does not, so the tolerance lies
        // between them.
        double topBelowGraph;
        bool alongPlot;
    } cases[] = {{0.0, true}, {0.04, true}, {0.06, false}};
    for (const Case& c : cases)
    {
        GDataSet* set = Run({L"Temperature"}, L"°C");
        GUIGraphCartesian* graph = AddGraph(set, Column(set, 1), GRealRect(3, 1, 9, 6), 0, 100);
        RecordedDrawing drawing;
        // The graph is laid out first, because the thermometer's layout uses the graph's plot
        // area.
        graph->ResizeElementAreas(&drawing.context);
        GUIThermometer* thermometer = AddThermometer(GRealRect(1.7, 1.0 + c.topBelowGraph, 2.9, 6.0));
        thermometer->SetColumn(Column(set, 1)->GetID());
        LinkY(thermometer, graph);
        thermometer->ResizeElementAreas(&drawing.context);

        // Each object has its own origin, so the plot area goes from the graph to the page and
        // from there to the thermometer before it can be compared with the axis.
        const GRealRect plot = thermometer->PageToLocal(graph->LocalToPage(graph->GetDataAreaRect()));
        const GRealRect axis = thermometer->GetAxis().axisRect;
        if (c.alongPlot)
        {
            EXPECT_DOUBLE_EQ(plot.top, axis.top) << c.topBelowGraph;
            EXPECT_DOUBLE_EQ(plot.bottom, axis.bottom) << c.topBelowGraph;
        }
        else
        {
            // Without the match the scale falls back to the full length of the thermometer's own
            // stem.
            EXPECT_DOUBLE_EQ(Stem(thermometer).top, axis.top) << c.topBelowGraph;
            EXPECT_DOUBLE_EQ(Stem(thermometer).bottom, axis.bottom) << c.topBelowGraph;
        }
    }
}

TEST_F(Thermometers, TheRightUnitNameAndScaleAreDrawnOnlyWithASecondScale)
{
    GUIThermometer* thermometer = OnColumn(L"°C");
    // Counts the drawn texts equal to the given one. The recording is new at each call, so what
    // was drawn for an earlier check is not counted.
    auto texts = [&](const std::string& text)
    {
        RecordedDrawing drawing;
        thermometer->ResizeElementAreas(&drawing.context);
        thermometer->XDrawSelf(&drawing.context);
        int n = 0;
        for (const std::string& call : drawing.device.mCalls)
            n += call.rfind("draw text \"" + text + "\"", 0) == 0;
        return n;
    };
    EXPECT_EQ(1, texts("°C"));
    EXPECT_EQ(0, texts("°F"));
    // The left scale ends at 100, so 150 can appear only on a right scale that runs from 32 to
    // 212.
    EXPECT_EQ(0, texts("150"));
    thermometer->SetSecondAxisUnits(kFahrenheit);
    EXPECT_EQ(1, texts("°F"));
    EXPECT_EQ(1, texts("150")) << "a label of the right scale only";
}

TEST_F(Thermometers, TheLiquidFillsStemAndCapAboveTheMaximumOnlyTheBulbBelowTheMinimumAndNothingForNaN)
{
    struct Case
    {
        // The stem is probed at 20 and at 80. A value of 50 fills the first and not the second,
        // 150 fills both and the cap as well, and -20 fills neither.
        double value;
        bool log;
        bool stemLow;
        bool stemHigh;
        bool cap;
        const char* picture;
    } cases[] = {
        {150.0, false, true, true, true, "thermometer-above.png"},
        {50.0, false, true, false, false, "thermometer-half.png"},
        {-20.0, false, false, false, false, "thermometer-below.png"},
        {kNaN, false, false, false, false, "thermometer-nan.png"},
        // A value with no place on a logarithmic scale.
        {0.0, true, false, false, false, "thermometer-log-zero.png"},
    };
    for (const Case& c : cases)
    {
        GUIThermometer* thermometer = OnColumn(L"°C");
        thermometer->SetSecondAxisUnits(kFahrenheit);
        thermometer->SetAxisLog(c.log);
        Show(thermometer, c.value);
        const QImage image = Render(thermometer);
        SaveForLooking(image, c.picture);

        const GRealRect stem = Stem(thermometer);
        const double x = (stem.left + stem.right) / 2.0;
        // The outline's first point gives the height from which the cap is probed: 0.02 above it
        // is inside the cap, and the outline is looked for between 0.04 and 0.06 above it.
        const double capY = thermometer->GetGlassOutline().front().y;
        const GAxis& axis = thermometer->GetAxis();
        EXPECT_EQ(c.stemLow, IsRed(At(image, GRealPoint(x, axis.ValueToLocal(20.0))))) << c.value;
        EXPECT_EQ(c.stemHigh, IsRed(At(image, GRealPoint(x, axis.ValueToLocal(80.0))))) << c.value;
        EXPECT_EQ(c.cap, IsRed(At(image, GRealPoint(x, capY - 0.02)))) << c.value;
        bool outlined = false;
        // Goes up the narrow band in steps of 0.005, since the line is thin and its exact pixel
        // depends on rounding.
        for (double y = capY - 0.06; y < capY - 0.04; y += 0.005)
            outlined = outlined || IsDark(At(image, GRealPoint(x, y)));
        EXPECT_TRUE(outlined) << "the cap's outline, " << c.value;
        const GRealRect bulb = thermometer->GetElementAreaRect(L"GXE_ThermometerBulb");
        // The bulb is red in all these cases, even for NaN. The value decides about stem and cap
        // alone.
        EXPECT_TRUE(IsRed(At(image, GRealPoint(x, (bulb.top + bulb.bottom) / 2.0)))) << c.value;
        if (!c.stemLow)
        {
            // Not being red is not enough here: the empty stem has to show as white glass.
            EXPECT_TRUE(IsWhite(At(image, GRealPoint(x, axis.ValueToLocal(20.0))))) << "empty glass, " << c.value;
        }
    }
}

TEST_F(Thermometers, DraggingEitherScaleMovesBothAsOneUndoStep)
{
    for (const wchar_t* area : {L"GXE_AxisScrollMiddleLeft", L"GXE_AxisScrollMiddleRight"})
    {
        GUIThermometer* thermometer = OnColumn(L"°C", GRealRect(1.0, 0.5, 2.2, 6.5));
        thermometer->SetSecondAxisUnits(kFahrenheit);
        // Drawn once so that the scroll areas of both scales are laid out before they are looked
        // up.
        Render(thermometer);
        const GRealRect rect = thermometer->GetElementAreaRect(area);
        ASSERT_FALSE(rect.IsEmpty()) << area;
        const int before = UndoSteps();

        GXMouseEvent event;
        event.areaName = area;
        event.position = GRealPoint((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
        thermometer->XMouseDown(event);
        const GRealPoint from = thermometer->LocalToPage(event.position);
        // The pointer moves 1.0 straight down, in page coordinates, while the press was given in
        // the thermometer's own.
        const GRealPoint to(from.x, from.y + 1.0);
        EXPECT_EQ(9, thermometer->XMouseMoveWhileDown(event, to, from, true));
        thermometer->XMouseUp(event, to, to);

        // Press, move and release together must record a single step.
        EXPECT_EQ(before + 1, UndoSteps()) << area;
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_THERMOMETERCHANGE"), mBrain.mUndoLabels.back());
        // The minimum was 0 before the drag, so its new value is the distance scrolled. The
        // maximum has to rise by the same amount, which keeps the range 100 long.
        const double shift = thermometer->GetValueAxisMin();
        EXPECT_GT(shift, 1.0) << "a scroll down raises the ends, " << area;
        EXPECT_NEAR(100.0 + shift, thermometer->GetValueAxisMax(), 1e-6) << area;
        // The right scale follows by the usual conversion, whichever side was dragged. A shift of
        // 10 would put its minimum at 50.
        EXPECT_NEAR(shift * 1.8 + 32.0, thermometer->GetSecondAxis().minimum, 1e-6) << area;
    }
}
} // namespace
