// The two-dimensional graph under the mouse and under dropped columns, its
// axes' typed ends, the plot area's margins, base-column changes, unit
// changes of a plotted column and the commands it enables. The mouse is
// driven through the page as the page window does, with synthetic events.
#include "BrainFixture.h"
#include "CPainterDC.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GDragInfo.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphFFT.h"
#include "GUIGraphHistogram.h"
#include "GUIHelperDataStatistics.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"
#include "GXPlatformDlg.h"
#include "GXStTextPen.h"
#include "ModalDialogs.h"
#include "RecordingDC.h"
#include "SNumberFormat.h"
#include "ScopedTimeZone.h"
#include "DialogDoubles.h"
#include "GUIArrowhead.h"
#include "SColumnOptions.h"
#include "SHelperBracket.h"
#include "SUnitChange.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Stands for "no value written" in the tests. NaN compares unequal even to itself, so the checks
// go through std::isnan and not through EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// 100 pixels per inch over a 6 by 4 inch graph.
GXDrawingContext GraphContext(CDC* device)
{
    // The three settings must agree: 6 inches mapped to 600 units is 100 per inch, the same as
    // mResolution. If one of them changes, text sizes and element areas no longer match the
    // inch-based expectations in the tests.
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0, 0, 6, 4), GRealRect(0, 0, 600, 400));
    context.mResolution = 100;
    // The context is handed just the pointer, so the device has to live as long as the context is
    // in use. The callers declare the device first for that reason.
    context.mDeviceContext = device;
    return context;
}

GRealPoint Centre(const GRealRect& rect)
{
    // Used to aim at areas: the midpoint stays inside a non-empty rectangle whatever margins the
    // fonts of the platform give it.
    return GRealPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Remembers the mouse-ups it hears of.
class UpListener : public GUIGraph2D::MouseUpListener
{
public:
    void HandleGraphMouseEvent(const GXMouseEvent& event, GUIGraph2D* graph) override
    {
        // Positions are kept in order of arrival, so the size of the list tells how often the
        // listener was called and the front is the first release. The graph of the latest call
        // overwrites the earlier one.
        mHeard.push_back(event.position);
        mGraph = graph;
    }
    std::vector<GRealPoint> mHeard;
    GUIGraph2D* mGraph = nullptr;
};

// Fixture with a document, one current page and an empty data set. Tests put graphs on the page
// with AddGraph or PlottedGraph, lay them out with Layout and then send events with Press, Move
// and Release in that order. Element areas follow from the last layout, so a test that changes a
// range or adds an axis lays the graph out again before it aims at an area.
class GraphMouse : public BrainFixture
{
protected:
    GraphMouse()
    {
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        // The index is looked up from the page's ID after insertion, which keeps this right
        // wherever the document placed the page among its children.
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mRun = Brain().GetDataWorld()->CreateDataSet(L"Run");
        // Messages left over from building the document would otherwise still be pending when the
        // test body starts and could be delivered in the middle of it.
        GMessenger::ClearPendingMessages();
    }
    ~GraphMouse() override
    {
        // Must come before DeleteBrain: a message still pending after it could refer to objects
        // that are gone, or reach the next test.
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    template <typename Graph = GUIGraphCartesian>
    Graph* AddGraph()
    {
        auto* graph = new Graph(mPage);
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so
        // compile only in functions returning void.
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        // 6 by 4 inches, the size GraphContext maps and Layout draws. Local points therefore run
        // from 0 to 6 and 0 to 4, while page points are shifted by (1, 1).
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        return graph;
    }
    GColumn* Column(GDataSet* set, const std::wstring& name, const std::vector<double>& values)
    {
        // The values become rows 0, 1, 2 and so on in the order given, so columns built with
        // equally long lists pair up row by row when plotted against each other.
        GColumn* column = set->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    // A graph of y = 2x over x = 0 to 10, both axes 0 to 10 and 0 to 20.
    GUIGraphCartesian* PlottedGraph()
    {
        GUIGraphCartesian* graph = AddGraph();
        // mX and mY are null until this runs, and a second call would point them at new columns.
        // Tests that call just AddGraph must not use them.
        mX = Column(mRun, L"Time", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        mY = Column(mRun, L"Position", {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20});
        // The plotted column comes first and its base column second.
        graph->AddTrace(mY->GetID(), mX->GetID());
        // The ranges are set explicitly, so the positions the tests compute do not depend on how
        // the graph would scale itself to the data.
        graph->SetXMin(0);
        graph->SetXMax(10);
        graph->SetValueAxisMin(0);
        graph->SetValueAxisMax(20);
        // The plot area and the edit areas have to exist before a test converts data points to
        // local points or asks for an area's rectangle.
        Layout(graph);
        return graph;
    }
    // Lays the graph out and draws it (the axes' edit areas come with the
    // labels drawn).
    static QImage Layout(GUIGraph2D* graph)
    {
        // 600 by 400 pixels is the whole graph at the 100 pixels per inch of GraphContext.
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context = GraphContext(&device);
        // Sizing comes before drawing: the drawing fills the areas laid out here, and the labels
        // it draws then place the edit areas.
        graph->ResizeElementAreas(&context);
        graph->XDrawSelf(&context);
        return image;
    }

    // The page window's events, at element-local points.
    static void Press(GUIGraph2D* graph, const GRealPoint& local)
    {
        GXMouseEvent event;
        // The three event kinds differ in two fields. A press has the button held and button 1, a
        // move while dragging has it held but button 0, and a release names button 1 without
        // setting buttonDown.
        event.buttonDown = true;
        event.button = 1;
        event.clickCount = 1;
        event.position = local;
        graph->XHandleMouseEvent(event);
    }
    static void Move(GUIGraph2D* graph, const GRealPoint& local)
    {
        GXMouseEvent event;
        event.buttonDown = true;
        // Button 0 with buttonDown set marks a drag in progress; with button 1 the event would
        // look like another press.
        event.button = 0;
        event.position = local;
        graph->XHandleMouseEvent(event);
    }
    static void Release(GUIGraph2D* graph, const GRealPoint& local)
    {
        GXMouseEvent event;
        // buttonDown is left at its default here, which is what sets a release apart from Press.
        event.button = 1;
        event.position = local;
        graph->XHandleMouseEvent(event);
    }
    static int Cursor(GUIGraph2D* graph, const GRealPoint& local)
    {
        GXMouseEvent event;
        // A bare hover: no button fields are set, so the cursor asked for is the one shown before
        // any gesture begins.
        event.position = local;
        return graph->XGetCursorForEvent(event);
    }
    // Tests compare this with a count taken beforehand, so steps recorded while the graph was
    // being prepared do not matter.
    std::size_t UndoSteps() { return Brain().GetUndoStack().size(); }

    GPage* mPage = nullptr;
    GDataSet* mRun = nullptr;
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
};

void ExpectRect(const GRealRect& expected, const GRealRect& got, double tolerance, const std::string& what = "")
{
    // The edges are compared one by one, so a failure shows which edge is off. For selection
    // rectangles in data units, top is the smaller Y value and bottom the larger.
    EXPECT_NEAR(expected.left, got.left, tolerance) << what;
    EXPECT_NEAR(expected.top, got.top, tolerance) << what;
    EXPECT_NEAR(expected.right, got.right, tolerance) << what;
    EXPECT_NEAR(expected.bottom, got.bottom, tolerance) << what;
}
} // namespace

// --- Selecting, axis gestures, brackets and predictions ---

TEST_F(GraphMouse, APlainPressClearsTheSelectionAndADragSelectsTheRectangle)
{
    GUIGraphCartesian* graph = PlottedGraph();
    UpListener listener;
    graph->SetMouseUpListener(&listener);
    // Gives the press something to clear; without it the check after the press would pass on a
    // graph that never clears anything.
    graph->SetSelectionRect(GRealRect(1, 1, 5, 5), false);
    ASSERT_TRUE(graph->IsSelectionActive());

    const GRealPoint from = graph->DataToLocal(GRealPoint(2, 4), false);
    const GRealPoint to = graph->DataToLocal(GRealPoint(6, 16), false);
    Press(graph, from);
    // Mode 4 is the selection drag, entered by a press inside the plot that hits no bracket while
    // prediction mode is off.
    EXPECT_EQ(4, graph->GetMouseMode());
    EXPECT_FALSE(graph->IsSelectionActive()) << "a press clears the selection";
    Move(graph, to);
    EXPECT_TRUE(graph->IsSelectionActive());
    // The selection is held in data coordinates, from the pressed point (2, 4) to the current one
    // (6, 16), so it converts back to the values the two points were made from.
    ExpectRect(GRealRect(2, 4, 6, 16), graph->GetSelectionRect(), 1e-9);
    Release(graph, to);
    EXPECT_EQ(4, graph->GetMouseMode()) << "the mode stays until the next press";
    ExpectRect(GRealRect(2, 4, 6, 16), graph->GetSelectionRect(), 1e-9);
    ASSERT_EQ(1u, listener.mHeard.size());
    EXPECT_EQ(graph, listener.mGraph);
    // Compared exactly: the listener gets the release position as it was in the event, in local
    // coordinates, with no conversion that could round it.
    EXPECT_EQ(to, listener.mHeard.front());
    EXPECT_EQ(0, Brain().GetUndoStack().size()) << "selecting is no undo step";
}

TEST_F(GraphMouse, AnAxisDragOnAPageIsOneUndoStepAndOnAPreviewNone)
{
    GUIGraphCartesian* graph = PlottedGraph();
    // The left axis: a scroll in the middle of its tick strip, from 10 to 14.
    const GRealRect scroll = graph->GetElementAreaRect(L"GXE_AxisScrollMiddleY");
    ASSERT_FALSE(scroll.IsEmpty());
    const GRealPoint press = Centre(scroll);
    // Both heights are taken before the drag starts. Once the range moves, DataToLocal would give
    // other positions for the same values.
    const double at10 = graph->DataToLocal(GRealPoint(0, 10), false).y;
    const double at14 = graph->DataToLocal(GRealPoint(0, 14), false).y;
    const std::size_t before = UndoSteps();
    Press(graph, GRealPoint(press.x, at10));
    // Mode 2 is the axis drag. The press lies in the tick strip, outside the plot, so no selection
    // begins.
    EXPECT_EQ(2, graph->GetMouseMode());
    // Two moves within one gesture: if each move recorded its own step, the count checked after
    // the release would be two higher and not one.
    Move(graph, GRealPoint(press.x, (at10 + at14) / 2));
    Move(graph, GRealPoint(press.x, at14));
    Release(graph, GRealPoint(press.x, at14));
    EXPECT_EQ(before + 1, UndoSteps());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_GRAPHCHANGE"), Brain().GetUndoStack().back().label);
    // The value grabbed stays under the mouse. Pulling 10 to where 14 was shifts the range by 10 -
    // 14 = -4, so 0 to 20 becomes -4 to 16 and the span of 20 is kept.
    EXPECT_NEAR(-4, graph->GetYMin(), 1e-9);
    EXPECT_NEAR(16, graph->GetYMax(), 1e-9);
    EXPECT_FALSE(graph->GetYAxis().edit.HasEditWindow()) << "a drag opens no editor";
    // The redrawn graph labels its new left range (looked at with
    // DUNMAR_GRAPH_PNG set to a file name).
    graph->GetYAxis().UpdateTicks();
    const QImage image = Layout(graph);
    if (const char* path = std::getenv("DUNMAR_GRAPH_PNG"))
        image.save(path);
    // Ticks fall on multiples of 5. Within -4 to 16 these are 0, 5, 10 and 15; -5 and 20 lie just
    // outside the range.
    EXPECT_EQ((std::vector<std::wstring>{L"0", L"5", L"10", L"15"}),
              graph->GetYAxis().GetVisibleTickLabels());

    // The same gesture on a graph shown by a dialog records nothing.
    GXPlatformDlg host;
    graph->SetPreviewHost(&host);
    GXMouseEvent event;
    // The handlers are called directly here, so the test names the area itself and does not rely
    // on the event routing to find it from the position.
    event.areaName = L"GXE_AxisScrollMiddleY";
    event.position = GRealPoint(press.x, at10);
    graph->XMouseDown(event);
    ASSERT_EQ(2, graph->GetMouseMode());
    // This handler takes page coordinates, the current point first and the starting point second,
    // hence the two conversions from local ones.
    graph->XMouseMoveWhileDown(event, graph->LocalToPage(GRealPoint(press.x, at14)),
                               graph->LocalToPage(event.position), true);
    // The count is still the one step of the first drag, although the range below shows that the
    // second drag took effect.
    EXPECT_EQ(before + 1, UndoSteps());
    // The drag covers the same distance as before, again 4 units on a span of 20, and starts from
    // the shifted range: -4 - 4 = -8.
    EXPECT_NEAR(-8, graph->GetYMin(), 1e-9);
    // The host is a local of this test and is destroyed before the fixture deletes the graph, so
    // the graph must let go of the pointer first.
    graph->SetPreviewHost(nullptr);
}

TEST_F(GraphMouse, APressAndReleaseOnAnEndLabelOpensItsEditorAndTheTypedEndIsApplied)
{
    GUIGraphCartesian* graph = PlottedGraph();
    const GRealRect editMax = graph->GetElementAreaRect(L"GXE_AxisEditMaxX");
    ASSERT_FALSE(editMax.IsEmpty()) << "the labels place the edit areas";
    Press(graph, Centre(editMax));
    // Mode 1 is a press on an axis end's label. The editor is checked for after the release, since
    // the two together make the click.
    EXPECT_EQ(1, graph->GetMouseMode());
    Release(graph, Centre(editMax));
    GAxis& axis = graph->GetXAxis();
    ASSERT_TRUE(axis.edit.HasEditWindow());
    // The code 5 stands for the maximum and 4 for the minimum, the same codes the typed-end tests
    // put in dragMode.
    EXPECT_EQ(5, axis.editEnd);
    EXPECT_EQ(L"10.00", axis.edit.OSGetText()) << "four significant figures";
    // Start 0 and end -1 select the whole text, so the insertion replaces it. Without this the
    // digits would be added to the "10.00" already there.
    axis.edit.OSSetSelection(0, -1);
    axis.edit.OSInsertText(L"25");
    // Passing true accepts the typed text and applies it to the graph; only the edited end may
    // change, which is why the minimum is checked as well.
    graph->DeactivateLocalEditIfActive(true);
    EXPECT_FALSE(axis.edit.HasEditWindow());
    EXPECT_DOUBLE_EQ(25, graph->GetXMax());
    EXPECT_DOUBLE_EQ(0, graph->GetXMin());
}

TEST_F(GraphMouse, TypedEndsAreCheckedBeforeTheyAreApplied)
{
    GUIGraphCartesian* graph = PlottedGraph();
    // A text column has no numeric values to type, so an end on its axis is given by row number.
    // It has three rows, which makes 7 an unknown row and 2 a valid one.
    GColumn* names = mRun->CreateColumn(L"Day");
    for (const wchar_t* text : {L"Mon", L"Tue", L"Wed"})
        names->AppendText(text);
    // The expected texts are fetched by key, as the messages themselves are, so the test holds in
    // whatever language the strings are loaded.
    const std::wstring bad = GTextUtils::GetStringByKey(L"ZUZI_BAD_AXISMINMAX");
    const std::wstring badLog = GTextUtils::GetStringByKey(L"ZUZI_BAD_LOGAXISMINMAX");
    const std::wstring badRow = GTextUtils::GetStringByKey(L"ZUZI_BAD_ROW");
    const std::wstring warning = GTextUtils::GetStringByKey(L"ZUZI_WARNING_AXISMINMAX");
    struct Case
    {
        const char* what;
        double minimum, maximum;
        bool logarithmic, textColumn;
        int end; // 4 the minimum, 5 the maximum
        std::wstring typed; // empty: the text as generated
        // The reply given to a message box if one appears. It matters for the warning alone, where
        // yes writes the end and no leaves it.
        bool answer;
        double written; // NaN: nothing written
        // The exact list of boxes expected, so a box too many fails the case just as a missing one
        // does.
        std::vector<std::wstring> boxes;
    };
    // An end equal to the other one is refused outright. An end beyond the other one on an
    // ascending axis, such as 15 as the minimum of 0 to 10, reverses it and is asked about first.
    // An axis that is already reversed takes such ends without asking. On a logarithmic axis 0 and
    // negative ends are refused, since they have no logarithm. Unreadable or unchanged text writes
    // nothing and shows no box.
    const Case cases[] = {
        {"the maximum as minimum", 0, 10, false, false, 4, L"10", true, kNaN, {bad}},
        {"the minimum as maximum", 0, 10, false, false, 5, L"0", true, kNaN, {bad}},
        {"15 as minimum, yes", 0, 10, false, false, 4, L"15", true, 15, {warning}},
        {"15 as minimum, no", 0, 10, false, false, 4, L"15", false, kNaN, {warning}},
        {"-5 as maximum, yes", 0, 10, false, false, 5, L"-5", true, -5, {warning}},
        {"a reversed axis asks nothing", 10, 0, false, false, 4, L"-3", true, -3, {}},
        {"a reversed axis asks nothing either end", 10, 0, false, false, 5, L"12", true, 12, {}},
        {"an ordinary end", 0, 10, false, false, 4, L"-2.5", true, -2.5, {}},
        {"the text unchanged", 0, 10, false, false, 4, L"", true, kNaN, {}},
        {"not a number", 0, 10, false, false, 4, L"abc", true, kNaN, {}},
        {"no number at all", 0, 10, false, false, 5, L"--1", true, kNaN, {}},
        {"zero on a log axis", 1, 100, true, false, 4, L"0", true, kNaN, {badLog}},
        {"below zero on a log axis", 1, 100, true, false, 5, L"-1", true, kNaN, {badLog}},
        {"a log axis end", 1, 100, true, false, 4, L"0.1", true, 0.1, {}},
        {"an unknown row", 0, 4, false, true, 5, L"7", true, kNaN, {badRow}},
        {"a row by its number", 0, 4, false, true, 5, L"2", true, 2, {}},
    };
    for (const Case& c : cases)
    {
        GAxis& axis = graph->GetYAxis();
        // Every case sets all the axis fields it depends on, so none inherits a range, a scale
        // kind or a column from the case before.
        axis.logarithmic = c.logarithmic;
        axis.minimum = c.minimum;
        axis.maximum = c.maximum;
        axis.columnIDs = {c.textColumn ? names->GetID() : mY->GetID()};
        // Tells the axis which end the editor is opened for; in a real click the press would have
        // set it.
        axis.dragMode = c.end;
        ScopedMessageBoxLog boxes({c.answer});
        // An empty argument makes the axis generate the text from the current end, as happens on a
        // click.
        ASSERT_TRUE(axis.ActivateLocalEdit(std::wstring())) << c.what;
        if (!c.typed.empty())
        {
            axis.edit.OSSetSelection(0, -1);
            axis.edit.OSInsertText(c.typed);
        }
        // Both start as NaN, so a value found there afterwards was written by the call. The axis
        // hands the result back through these two and the test reads nothing from the axis range.
        double low = kNaN;
        double high = kNaN;
        const bool wrote = axis.DeactivateLocalEdit(true, &low, &high);
        EXPECT_FALSE(axis.edit.HasEditWindow()) << c.what;
        // The return value must agree with the outputs: true exactly when a value was written.
        EXPECT_EQ(!std::isnan(c.written), wrote) << c.what;
        // The end that was not edited must stay NaN. For an edited minimum (4) that is high, for
        // an edited maximum (5) it is low.
        const double other = c.end == 4 ? high : low;
        const double end = c.end == 4 ? low : high;
        EXPECT_TRUE(std::isnan(other)) << c.what;
        if (std::isnan(c.written))
            EXPECT_TRUE(std::isnan(end)) << c.what;
        else
            EXPECT_DOUBLE_EQ(c.written, end) << c.what;
        EXPECT_EQ(c.boxes, boxes.Texts()) << c.what;
    }

    // The text as it was at the start leaves the axis alone even when the
    // range moved meanwhile; without accept nothing is read at all.
    GAxis& axis = graph->GetYAxis();
    // The last case of the table left a text column on this axis, so the fields are set back to a
    // plain number axis.
    axis.logarithmic = false;
    axis.columnIDs = {mY->GetID()};
    axis.minimum = 0;
    axis.maximum = 10;
    axis.dragMode = 5;
    ASSERT_TRUE(axis.ActivateLocalEdit(L"12"));
    EXPECT_EQ(L"12", axis.edit.OSGetText());
    // The text "12" now matches neither the old maximum 10 nor the new one 30. The unchanged text
    // is recognised by comparison with what the editor started with, not with the range.
    axis.maximum = 30;
    double low = kNaN;
    double high = kNaN;
    EXPECT_FALSE(axis.DeactivateLocalEdit(true, &low, &high));
    EXPECT_TRUE(std::isnan(high));
    ASSERT_TRUE(axis.ActivateLocalEdit(L"12"));
    axis.edit.OSInsertText(L"5");
    // The text was changed this time, so it is the false argument alone that keeps it from being
    // read. The editor closes all the same.
    EXPECT_FALSE(axis.DeactivateLocalEdit(false, &low, &high));
    EXPECT_FALSE(axis.edit.HasEditWindow());
    EXPECT_TRUE(std::isnan(high));
}

TEST_F(GraphMouse, HelperBracketsSitAtTheVisibleRangeEndsAndPinAtTheAxisEndsWhenDragged)
{
    GUIGraphCartesian* graph = PlottedGraph();
    auto* helper = new GUIHelperDataStatistics(mPage);
    ASSERT_TRUE(mPage->InsertObject(helper, 0, false));
    // The range 2 to 6 lies inside the visible 0 to 10, so both of its ends can carry a bracket.
    helper->InitializeRangeAndTrace(2, 6, mY->GetID());
    graph->AddHelperDataObjectWithOffset(helper, mY->GetID());
    Layout(graph);
    // A reference to the graph's own list: the later layouts rebuild it, and the checks below see
    // the new brackets without fetching it again.
    std::vector<SHelperBracket>& brackets = graph->GetHelperBrackets();
    ASSERT_EQ(2u, brackets.size());
    EXPECT_TRUE(brackets[0].isStart);
    EXPECT_FALSE(brackets[1].isStart);
    const GRealPoint start = graph->DataToLocal(GRealPoint(2, 4), false);
    // The bracket stands on the curve at x = 2, where y = 4. It is 0.2 inch high, centred on the
    // point, and reaches 0.05 inch to the right, into the range.
    ExpectRect(GRealRect(start.x, start.y - 0.1, start.x + 0.05, start.y + 0.1), brackets[0].rect, 1e-9);
    const GRealPoint end = graph->DataToLocal(GRealPoint(6, 12), false);
    // The mirror image at x = 6, y = 12: it reaches to the left, so both brackets lie within the
    // range they mark.
    ExpectRect(GRealRect(end.x - 0.05, end.y - 0.1, end.x, end.y + 0.1), brackets[1].rect, 1e-9);
    // Four places and four cursors: 34 on the start bracket, 35 on the end bracket, 18 elsewhere
    // in the plot and 0 in the graph's outer corner.
    EXPECT_EQ(34, Cursor(graph, Centre(brackets[0].rect)));
    EXPECT_EQ(35, Cursor(graph, Centre(brackets[1].rect)));
    EXPECT_EQ(18, Cursor(graph, graph->DataToLocal(GRealPoint(8, 2), false)));
    EXPECT_EQ(0, Cursor(graph, GRealPoint(0.05, 0.05)));

    // The start bracket dragged far left of the plot stops at the axis
    // minimum; the end stays.
    mPage->SelectAll(false);
    Press(graph, Centre(brackets[0].rect));
    // Mode 5 is the bracket drag. It takes precedence over the selection drag, though the bracket
    // lies inside the plot.
    EXPECT_EQ(5, graph->GetMouseMode());
    EXPECT_TRUE(helper->IsSelected());
    EXPECT_FALSE(graph->IsSelected());
    Move(graph, GRealPoint(-0.5, start.y));
    Release(graph, GRealPoint(-0.5, start.y));
    // The pointer stands at local x = -0.5, which would be a negative time; the range takes the
    // axis minimum 0 instead.
    EXPECT_DOUBLE_EQ(0, helper->GetRangeMin());
    EXPECT_DOUBLE_EQ(6, helper->GetRangeMax());
    EXPECT_TRUE(Brain().GetDocument()->IsModified());

    // The end bracket dragged beyond the right edge stops at the maximum.
    Layout(graph);
    ASSERT_EQ(2u, brackets.size());
    Press(graph, Centre(brackets[1].rect));
    // The graph is 6 inches wide and 5.9 falls in the margin right of the plot, beyond the
    // position of the maximum 10.
    Move(graph, GRealPoint(5.9, end.y));
    Release(graph, GRealPoint(5.9, end.y));
    EXPECT_DOUBLE_EQ(0, helper->GetRangeMin());
    EXPECT_DOUBLE_EQ(10, helper->GetRangeMax());

    // A range that starts left of the visible X range has no start bracket;
    // one over the whole trace has none at all.
    helper->SetRange(-5, 5, mY->GetID());
    Layout(graph);
    ASSERT_EQ(1u, brackets.size());
    // With the start at -5, left of the axis minimum, the single entry left is the end bracket,
    // now at index 0. Code that reads the list must go by isStart and not by the index.
    EXPECT_FALSE(brackets[0].isStart);
    helper->SetUsingEntireRange(true);
    Layout(graph);
    EXPECT_TRUE(brackets.empty());
}

TEST_F(GraphMouse, APredictionStrokeRecordsThePointsInThePlotOnlyOnGraphsThatTakeOne)
{
    GUIGraphCartesian* graph = PlottedGraph();
    // Arms the page for one stroke; the press below is then taken as the start of a prediction and
    // not as a selection.
    mPage->SetPredictionMode(true);
    const GRealPoint inside = graph->DataToLocal(GRealPoint(5, 5), false);
    EXPECT_EQ(46, Cursor(graph, inside));
    Press(graph, inside);
    ASSERT_EQ(6, graph->GetMouseMode());
    // Both axes are held in mode 2 during the stroke. If they rescaled as points arrive, the same
    // mouse position would stand for different values within one stroke.
    EXPECT_EQ(2, graph->GetXScaleMode());
    EXPECT_EQ(2, graph->GetYScaleMode());
    Move(graph, graph->DataToLocal(GRealPoint(6, 7), false));
    Move(graph, GRealPoint(0.05, 0.05)); // outside the plot: not recorded
    Move(graph, graph->DataToLocal(GRealPoint(7, 9), false));
    Release(graph, graph->DataToLocal(GRealPoint(7, 9), false));
    EXPECT_FALSE(mPage->GetPredictionMode()) << "one stroke per arming";
    EXPECT_EQ(3, graph->GetXScaleMode()) << "the new graph's modes come back";
    EXPECT_EQ(3, graph->GetYScaleMode());
    // The stroke adds a trace of its own beside the Position column, and the test finds it as the
    // last of the plotted IDs.
    std::vector<int> plotted = graph->GetPlottedColumnIDsOfType68(false);
    ASSERT_EQ(2u, plotted.size());
    auto* y = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(plotted.back()));
    auto* x = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(graph->GetBaseColumnOfTrace(plotted.back())));
    // The casts give null if the ID is unknown or belongs to another kind of object, so this must
    // stop the test before the pointers are used.
    ASSERT_TRUE(x && y);
    EXPECT_EQ(L"Time", x->GetName());
    // The release repeats the last point: a repeated position is not
    // recorded again.
    ASSERT_EQ(2u, y->GetNumCells());
    EXPECT_NEAR(6, x->GetValueAt(0), 1e-9);
    EXPECT_NEAR(7, y->GetValueAt(0), 1e-9);
    EXPECT_NEAR(7, x->GetValueAt(1), 1e-9);
    EXPECT_NEAR(9, y->GetValueAt(1), 1e-9);

    // FFT and histogram graphs select instead, and show the cross-hair.
    for (GUIGraph2D* other : {static_cast<GUIGraph2D*>(AddGraph<GUIGraphFFT>()),
                              static_cast<GUIGraph2D*>(AddGraph<GUIGraphHistogram>())})
    {
        Layout(other);
        // Armed anew for each graph, so the check at the end of the loop tells for either one that
        // its gesture did not use up the prediction.
        mPage->SetPredictionMode(true);
        const GRealPoint centre = Centre(other->GetDataAreaRect());
        EXPECT_EQ(18, Cursor(other, centre));
        Press(other, centre);
        EXPECT_EQ(4, other->GetMouseMode());
        Release(other, centre);
        EXPECT_TRUE(mPage->GetPredictionMode());
    }
}

// --- Drops ---

namespace
{
// Drags the objects over the named area of the graph from the source and
// drops them there; the kind the graph accepted over the area.
int DragOver(GUIGraph2D* graph, GDragInfo& info, const wchar_t* area)
{
    GXMouseEvent event;
    event.position = Centre(graph->GetElementAreaRect(area));
    // Enter comes before over, as in a real drag. The result is the accepted kind: 2, the one the
    // tests offer, or 0 for a refusal.
    graph->DragEnter(event, &info);
    return graph->DragOver(event, &info);
}
bool Drop(GUIGraph2D* graph, GDragInfo& info, const wchar_t* area)
{
    GXMouseEvent event;
    // The drop is aimed at the same point DragOver used for the area, so a test that calls both
    // drops where the drag was last accepted.
    event.position = Centre(graph->GetElementAreaRect(area));
    return graph->XAcceptDrop(event, &info);
}
} // namespace

TEST_F(GraphMouse, DroppedColumnsBecomeTheBaseColumnOrTracesByWhereTheyLand)
{
    GUIGraphCartesian* graph = PlottedGraph();
    GColumn* velocity = Column(mRun, L"Velocity", {1, 1, 1});
    GColumn* force = Column(mRun, L"Force", {3, 2, 1});
    // With one column on either side, the cases can tell a move across the axes from a drop on the
    // side where the column already is.
    graph->AddTraceOnRightYAxis(force->GetID());
    Layout(graph);
    auto drag = [&](const std::vector<std::int32_t>& ids)
    {
        // Each call builds a new record, so neither the source nor anything a drag left in it
        // carries over to the next case.
        auto info = std::make_unique<GDragInfo>();
        info->SetIDListPayload(ids);
        info->offeredKinds = {2};
        return info;
    };

    // The X target: any single column but the base column; never several.
    struct Case
    {
        const char* what;
        std::vector<std::int32_t> ids;
        const wchar_t* area;
        bool allowed;
    };
    // The rule behind the table: a drop is taken if it would change something and fits the target.
    // A column already on that side is refused, the X target takes a single column, and a whole
    // data set is taken by the plot area but not by the left axis.
    const Case cases[] = {
        {"the base column on X", {mX->GetID()}, L"GXE_Graph2DXAxisDropTarget", false},
        {"another column on X", {velocity->GetID()}, L"GXE_Graph2DXAxisDropTarget", true},
        {"two columns on X", {velocity->GetID(), mY->GetID()}, L"GXE_Graph2DXAxisDropTarget", false},
        {"a left column on the left", {mY->GetID()}, L"GXE_Graph2DYAxisDropTarget", false},
        {"a right column on the left", {force->GetID()}, L"GXE_Graph2DYAxisDropTarget", true},
        {"a right column on the right", {force->GetID()}, L"GXE_Graph2DRightYAxisDropTarget", false},
        {"a new column on the plot", {velocity->GetID()}, L"GXE_Graph2DDataArea", true},
        {"a data set on the left", {mRun->GetID()}, L"GXE_Graph2DYAxisDropTarget", false},
        {"a data set on the plot", {mRun->GetID()}, L"GXE_Graph2DDataArea", true},
    };
    for (const Case& c : cases)
    {
        auto info = drag(c.ids);
        EXPECT_EQ(c.allowed ? 2 : 0, DragOver(graph, *info, c.area)) << c.what;
        // The highlight follows the answer. A refused case must also clear the name left by an
        // accepted one before it, as when two columns on X follow one column on X.
        EXPECT_EQ(c.allowed ? std::wstring(c.area) : std::wstring(), graph->GetDropHighlightArea()) << c.what;
    }
    // A column dragged out of this graph lands only on the axis targets.
    {
        auto info = drag({velocity->GetID()});
        // With the graph itself as source the plot area refuses this column, although the table
        // above shows it accepted there from elsewhere.
        info->source = graph;
        EXPECT_EQ(0, DragOver(graph, *info, L"GXE_Graph2DDataArea"));
        EXPECT_EQ(0, DragOver(graph, *info, L"GXE_Graph2DYAxisDropTarget"));
        EXPECT_EQ(2, DragOver(graph, *info, L"GXE_Graph2DXAxisDropTarget"));
    }

    // The right-axis column dropped on the left target moves left, one step.
    const std::size_t before = UndoSteps();
    {
        auto info = drag({force->GetID()});
        DragOver(graph, *info, L"GXE_Graph2DYAxisDropTarget");
        Drop(graph, *info, L"GXE_Graph2DYAxisDropTarget");
    }
    // Moving a column takes it off one axis and puts it on the other, yet both changes have to be
    // undone together.
    EXPECT_EQ(before + 1, UndoSteps());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_DRAGANDDROP"), Brain().GetUndoStack().back().label);
    EXPECT_TRUE(graph->IsOnLeftYAxis(force->GetID()));
    EXPECT_FALSE(graph->IsOnRightYAxis(force->GetID()));

    // A new column on the X target becomes the base of every trace.
    {
        auto info = drag({velocity->GetID()});
        DragOver(graph, *info, L"GXE_Graph2DXAxisDropTarget");
        EXPECT_TRUE(graph->XDragPerformDropInArea(info.get(), L"GXE_Graph2DXAxisDropTarget"));
    }
    EXPECT_EQ(velocity->GetID(), graph->GetBaseColumnID());
    // Covers the column just moved from the right as well as the one plotted first; no trace may
    // keep the old base.
    for (const STracePair& pair : graph->GetTraces(false))
        EXPECT_EQ(velocity->GetID(), pair.baseColumnID);

    // One data set dropped on the plot replaces every trace: its first
    // column is the base, the others are plotted on the left.
    GDataSet* other = Brain().GetDataWorld()->CreateDataSet(L"Run");
    GColumn* t = Column(other, L"t", {0, 1});
    GColumn* a = Column(other, L"a", {5, 6});
    GColumn* b = Column(other, L"b", {7, 8});
    {
        auto info = drag({other->GetID()});
        EXPECT_EQ(2, DragOver(graph, *info, L"GXE_Graph2DDataArea"));
        EXPECT_TRUE(Drop(graph, *info, L"GXE_Graph2DDataArea"));
    }
    // The columns count in order of creation: t becomes the base, and a and b are plotted. The
    // earlier traces are gone, so nothing is left to keep a right axis showing.
    EXPECT_EQ(t->GetID(), graph->GetBaseColumnID());
    std::vector<int> plotted = graph->GetPlottedColumnIDsOfType68(false);
    EXPECT_EQ((std::vector<int>{a->GetID(), b->GetID()}), plotted);
    EXPECT_FALSE(graph->IsRightYAxisShown());

    // A data set without columns dropped on the plot changes nothing.
    GDataSet* empty = Brain().GetDataWorld()->CreateDataSet(L"Empty");
    // Counted afresh, because the drops above have added steps of their own. The refused drop must
    // add none.
    const std::size_t steps = UndoSteps();
    {
        auto info = drag({empty->GetID()});
        EXPECT_FALSE(graph->XDragPerformDropInArea(info.get(), L"GXE_Graph2DDataArea"));
    }
    EXPECT_EQ(steps, UndoSteps());
    EXPECT_EQ(t->GetID(), graph->GetBaseColumnID());
    plotted = graph->GetPlottedColumnIDsOfType68(false);
    EXPECT_EQ((std::vector<int>{a->GetID(), b->GetID()}), plotted);

    // Columns on the right target go to the right axis.
    {
        // The data set dropped earlier removed this column from the graph, so the drop plots it
        // anew and brings the right axis back. The outcome is read from the graph's state, as the
        // call itself answers false.
        auto info = drag({mY->GetID()});
        EXPECT_FALSE(graph->XDragPerformDropInArea(info.get(), L"GXE_Graph2DRightYAxisDropTarget"));
    }
    EXPECT_TRUE(graph->IsOnRightYAxis(mY->GetID()));
    EXPECT_TRUE(graph->IsRightYAxisShown());
}

// --- The readout ---

TEST_F(GraphMouse, TheReadoutShowsTheHoveredPointAndTheSelectionsExtentWithOneLetterNames)
{
    GUIGraphCartesian* graph = PlottedGraph();
    QImage image(600, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext context = GraphContext(&device);
    EXPECT_EQ(L"", graph->BuildMousePositionText(&context)) << "no hover, no selection";

    graph->SetMousePosition(graph->DataToLocal(GRealPoint(2.5, 7.25), false));
    const std::wstring position = graph->BuildMousePositionText(&context);
    EXPECT_NE(std::wstring::npos, position.find(L"(2.5")) << GTextUtils::ConvertWideToNarrow(position);
    // Just the start of the number is searched for, so the test holds whether 7.25 is shown in
    // full or cut to one decimal.
    EXPECT_NE(std::wstring::npos, position.find(L", 7.2")) << GTextUtils::ConvertWideToNarrow(position);

    // A point outside the graph ends the hover, so what follows comes from the selection alone.
    graph->SetMousePosition(GRealPoint(-1, -1));
    // Names of two and three letters are too long to name an axis, so the readout falls back on x
    // and y.
    mX->SetShortName(L"Tm");
    mY->SetShortName(L"Pos");
    // The extents are the differences of the edges: 4 - 1 = 3 along X and 8 - 2 = 6 along Y.
    graph->SetSelectionRect(GRealRect(1, 2, 4, 8), false);
    graph->SetCursorDeltaShown(true);
    const std::wstring delta = L"\u0394";
    std::wstring text = graph->BuildMousePositionText(&context);
    EXPECT_NE(std::wstring::npos, text.find(delta + L"x: 3")) << GTextUtils::ConvertWideToNarrow(text);
    EXPECT_NE(std::wstring::npos, text.find(delta + L"y: 6")) << GTextUtils::ConvertWideToNarrow(text);

    // One-letter names name the axes: the short name, else the long one.
    mX->SetShortName(L"t");
    // The short name is still "Pos", which does not qualify, so the one-letter long name is used.
    // Once the short name is a single letter too, it wins over the long one.
    mY->SetName(L"s", false);
    text = graph->BuildMousePositionText(&context);
    EXPECT_NE(std::wstring::npos, text.find(delta + L"t: 3")) << GTextUtils::ConvertWideToNarrow(text);
    EXPECT_NE(std::wstring::npos, text.find(delta + L"s: 6")) << GTextUtils::ConvertWideToNarrow(text);
    mY->SetShortName(L"h");
    text = graph->BuildMousePositionText(&context);
    EXPECT_NE(std::wstring::npos, text.find(delta + L"h: 6")) << GTextUtils::ConvertWideToNarrow(text);
    // Plotted columns with different letters leave the default Y name.
    GColumn* other = Column(mRun, L"v", {1, 2});
    other->SetShortName(L"v");
    // Now "h" and "v" are both plotted on the left, and neither letter would be true of the whole
    // axis.
    graph->AddTrace(other->GetID(), 0);
    text = graph->BuildMousePositionText(&context);
    EXPECT_NE(std::wstring::npos, text.find(delta + L"y: 6")) << GTextUtils::ConvertWideToNarrow(text);
    graph->SetCursorDeltaShown(false);
    EXPECT_EQ(L"", graph->BuildMousePositionText(&context));
}

TEST_F(GraphMouse, AClockAxisNamesTheDayItShowsAndTheReadoutGivesItsSpanAsElapsedTime)
{
    // Clock labels depend on the local time zone. Without a fixed one, the day shown for a given
    // instant could differ from machine to machine.
    ScopedTimeZone zone;
    GUIGraphCartesian* graph = PlottedGraph();
    EXPECT_EQ(L"", graph->GetAxisLabelFormatText()) << "a number axis has no date line";

    ASSERT_TRUE(mX->SetDataType(2));
    // The column's values are seconds counted from this start at ten in the morning, so 0 to 600
    // on the axis is the first ten minutes.
    mX->SetStartTime(ScopedTimeZone::Local(2024, 6, 3, 10));
    graph->SetXMin(0);
    graph->SetXMax(600);
    Layout(graph);
    EXPECT_EQ(L"June 3, 2024 ", graph->GetAxisLabelFormatText());
    // 13 hours after ten is 23:00 and 15 hours after is 01:00 on the next day, so the visible
    // range spans two days and the text names both.
    graph->SetXMin(13 * 3600);
    graph->SetXMax(15 * 3600);
    Layout(graph);
    EXPECT_EQ(L"June 3, 2024  - June 4, 2024 ", graph->GetAxisLabelFormatText()) << "across midnight";

    // A span reads as its size under the column's format: elapsed time on a
    // clock column, else the plain magnitude whichever end comes first.
    struct Case
    {
        double a;
        double b;
        bool clock;
        std::wstring text;
    };
    SNumberFormat number;
    number.style = 1;
    number.precision = 2;
    // A copy of the format the column has as a clock column, taken after its data type was set;
    // taken earlier it would be the number format.
    const SNumberFormat clock = mX->GetNumberFormat();
    // The order of the two ends does not matter: 5 and 2.5 give 2.50 either way. 91061 - 1000 =
    // 90061 seconds is 86400 + 3600 + 60 + 1, one day, one hour, one minute and a second that is
    // not shown.
    for (const Case& c : {Case{5, 2.5, false, L"2.50"}, Case{2.5, 5, false, L"2.50"},
                          Case{1000, 91061, true, L"1d:01h:01m"}})
        EXPECT_EQ(c.text, GUIGraph2D::FormatValuePair(c.a, c.b, c.clock ? clock : number)) << c.a << " " << c.b;

    // The readout shows the selection's X span that way.
    RecordingDC device;
    GXDrawingContext context = GraphContext(&device);
    graph->SetXMin(0);
    // Three days, so that the selection up to 91061 seconds, a little over one day, lies within
    // the visible range.
    graph->SetXMax(3 * 86400);
    Layout(graph);
    graph->SetSelectionRect(GRealRect(1000, 2, 91061, 8), false);
    graph->SetCursorDeltaShown(true);
    const std::wstring text = graph->BuildMousePositionText(&context);
    EXPECT_NE(std::wstring::npos, text.find(L"1d:01h:01m")) << GTextUtils::ConvertWideToNarrow(text);
}

// --- Plot area ---

TEST_F(GraphMouse, ThePlotAreaLeavesMarginsForTitlesAndTickLabels)
{
    GUIGraphCartesian* graph = AddGraph();
    QImage image(600, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext context = GraphContext(&device);
    const GRealRect bounds(0, 0, 6, 4);
    // Text height differs between platforms and fonts, so the expected margins are built from the
    // measured one and not from fixed numbers.
    const double h = GUIGraph2D::GetTestHeight(&context, GUIGraph2D::GetDefaultGraphFont());
    ASSERT_GT(h, 0.0);

    // No tick labels anywhere (ends without a scale).
    for (GAxis* axis : {&graph->GetXAxis(), &graph->GetYAxis()})
    {
        // Equal ends leave the axis no span to divide, and so no ticks and no labels. This gives
        // the margins their smallest form.
        axis->minimum = axis->maximum = 5;
        axis->UpdateTicks();
    }
    graph->ResizeElementAreas(&context);
    const double band = graph->GetElementAreaRect(L"GXE_Graph2DYAxisTitle").Width();
    // The top margin has a floor of 0.15 inch, which applies when the title's area is lower than
    // that.
    const double title = std::max(0.15, graph->GetElementAreaRect(L"GXE_Graph2DTitle").Height());
    // Left is the title band plus 0.2, right a plain 0.15, and the bottom half a text height plus
    // 0.35. The steps below change one influence at a time and compare with these terms.
    ExpectRect(GRealRect(band + 0.2, title, 6 - 0.15, 4 - (h / 2 + 0.35)), graph->ComputeDataAreaRect(&context, bounds),
               1e-9, "without labels");

    // X labels: the right margin holds half the last label; rotated labels
    // take more height, and the right margin half the last one's height.
    graph->SetXMin(0);
    graph->SetXMax(1000000);
    graph->GetXAxis().UpdateTicks();
    const std::vector<std::wstring> labels = graph->GetXAxis().GetVisibleTickLabels();
    // Must stop the test when it fails, because back() on an empty vector is undefined.
    ASSERT_FALSE(labels.empty());
    GXStTextPen pen(&context, GUIGraph2D::GetDefaultGraphFont());
    const GRealPoint last = pen.OSGetDrawAtPointExtent(labels.back());
    const GRealRect flat = graph->ComputeDataAreaRect(&context, bounds);
    // A label is centred under its tick, so half of the last one sticks out past the plot's right
    // edge; 0.1 inch is added as a gap.
    EXPECT_NEAR(6 - (last.x / 2 + 0.1), flat.right, 1e-9);
    // With labels present the bottom margin gains a full text height h, and its fixed part drops
    // from 0.35 to 0.2.
    EXPECT_NEAR(4 - (h / 2 + 0.2 + h), flat.bottom, 1e-9);
    graph->GetXAxis().labelRotation = 45;
    const GRealRect rotated = graph->ComputeDataAreaRect(&context, bounds);
    EXPECT_LT(rotated.bottom, flat.bottom - 0.05) << "the tallest rotated label grows the bottom margin";
    // When rotated, the last label counts with half its height and no longer with half its width.
    EXPECT_NEAR(6 - (last.y / 2 + 0.1), rotated.right, 1e-9);

    // Labels on the right axis: at least the band, the widest label and 0.2.
    graph->GetXAxis().labelRotation = 0;
    graph->SetRightYAxis(true);
    graph->SetRightYMin(0);
    graph->SetRightYMax(123456);
    graph->GetRightYAxis().UpdateTicks();
    double widest = 0;
    for (const std::wstring& label : graph->GetRightYAxis().GetVisibleTickLabels())
        widest = std::max(widest, pen.OSGetDrawAtPointExtent(label).x);
    ASSERT_GT(widest, 0.0);
    const GRealRect withRight = graph->ComputeDataAreaRect(&context, bounds);
    // The margin is the larger of what the last X label and the right axis need, plus 0.1. With a
    // band of 0.2 and a widest label of 0.5, the axis needs 0.8 and the margin is 0.9, unless half
    // the X label asks for more.
    EXPECT_NEAR(6 - std::max(last.x / 2 + 0.1, band + widest + 0.1) - 0.1, withRight.right, 1e-9);
    EXPECT_LE(withRight.right, 6 - (band + widest + 0.2) + 1e-9);
}

TEST_F(GraphMouse, TabWalksTheAxisEndsInOrderAndTheRightAxisOnlyWhileItShows)
{
    GUIGraphCartesian* graph = PlottedGraph();
    auto openXMax = [&]
    {
        // Looked up at each call, because the right axis shown in the second half narrows the plot
        // and moves this area.
        const GRealRect editMax = graph->GetElementAreaRect(L"GXE_AxisEditMaxX");
        Press(graph, Centre(editMax));
        Release(graph, Centre(editMax));
        ASSERT_EQ(1, graph->GetEditedAxis());
        ASSERT_TRUE(graph->GetXAxis().edit.HasEditWindow());
    };
    auto at = [&]
    {
        // Indexed by the number the graph reports: 1 is the X axis, 2 the left and 3 the right.
        // Slot 0, no axis edited, is a null pointer and must not be followed.
        GAxis* axes[] = {nullptr, &graph->GetXAxis(), &graph->GetYAxis(), &graph->GetRightYAxis()};
        const int which = graph->GetEditedAxis();
        EXPECT_TRUE(which >= 1 && which <= 3);
        // The EXPECT above does not stop the test, so this guard keeps a bad number from indexing
        // outside the array. The pair (0, 0) then fails the caller's comparison as well.
        if (which < 1 || which > 3)
            return std::make_pair(0, 0);
        EXPECT_TRUE(axes[which]->edit.HasEditWindow()) << "the editor moved along";
        return std::make_pair(which, axes[which]->editEnd);
    };
    using Field = std::pair<int, int>;
    openXMax();
    // Command 8 steps forward through the ends and 14 steps back. Without a right axis the order
    // is X maximum, left maximum, left minimum, X minimum.
    graph->XKeyCommand(8);
    EXPECT_EQ(Field(2, 5), at()) << "the left maximum after the X maximum";
    graph->XKeyCommand(8);
    EXPECT_EQ(Field(2, 4), at());
    graph->XKeyCommand(8);
    EXPECT_EQ(Field(1, 4), at()) << "round to the X minimum";
    graph->XKeyCommand(14);
    EXPECT_EQ(Field(2, 4), at()) << "back";
    // Command 6 closes the editor wherever the walk has got to; 7 does so further down.
    graph->XKeyCommand(6);
    EXPECT_FALSE(graph->GetYAxis().edit.HasEditWindow());

    graph->AddTraceOnRightYAxis(mY->GetID());
    graph->SetRightYMin(0);
    graph->SetRightYMax(20);
    Layout(graph);
    openXMax();
    // The two right ends are slotted in after the X maximum, minimum first, and the left maximum
    // follows them.
    graph->XKeyCommand(8);
    EXPECT_EQ(Field(3, 4), at()) << "the right minimum while that axis shows";
    graph->XKeyCommand(8);
    EXPECT_EQ(Field(3, 5), at());
    graph->XKeyCommand(8);
    EXPECT_EQ(Field(2, 5), at());
    // Three steps back from the left maximum: right maximum, right minimum, X maximum, the way it
    // came.
    graph->XKeyCommand(14);
    graph->XKeyCommand(14);
    graph->XKeyCommand(14);
    EXPECT_EQ(Field(1, 5), at());
    graph->XKeyCommand(7);
    EXPECT_FALSE(graph->GetXAxis().edit.HasEditWindow());
    EXPECT_DOUBLE_EQ(10, graph->GetXMax()) << "nothing typed, nothing changed";
}

TEST_F(GraphMouse, ATypedEndIsOneUndoStepAndFixesTheAxisScaling)
{
    GUIGraphCartesian* graph = PlottedGraph();
    // Puts an entry on the zoom stack, so the test can tell an edit that clears it from one that
    // leaves it alone.
    ASSERT_TRUE(graph->ZoomIn(true, true, true));
    Layout(graph);
    ASSERT_EQ(1u, graph->GetZoomStack().size());
    // Clicks an end's label, types if there is something to type and accepts with command 7. A
    // null typed means the text is left as generated.
    auto edit = [&](const wchar_t* area, const wchar_t* typed)
    {
        const GRealRect rect = graph->GetElementAreaRect(area);
        Press(graph, Centre(rect));
        Release(graph, Centre(rect));
        // Anything but 1 is taken for the left axis, so this helper serves the X and left areas
        // alone.
        GAxis& axis = graph->GetEditedAxis() == 1 ? graph->GetXAxis() : graph->GetYAxis();
        ASSERT_TRUE(axis.edit.HasEditWindow()) << area;
        if (typed)
        {
            axis.edit.OSSetSelection(0, -1);
            axis.edit.OSInsertText(typed);
        }
        graph->XKeyCommand(7);
        // The new range moves the labels and with them the edit areas, which the next call looks
        // up.
        Layout(graph);
    };
    const std::size_t before = UndoSteps();
    edit(L"GXE_AxisEditMaxX", nullptr);
    EXPECT_EQ(before, UndoSteps()) << "an edit that changes nothing";
    EXPECT_EQ(1u, graph->GetZoomStack().size());

    graph->SetXScaleMode(4);
    edit(L"GXE_AxisEditMaxX", L"9");
    EXPECT_EQ(before + 1, UndoSteps());
    EXPECT_DOUBLE_EQ(9, graph->GetXMax());
    // A typed end also becomes the axis's default end, and the zoom stack is emptied, since its
    // entries belong to the range before the edit.
    EXPECT_DOUBLE_EQ(9, graph->GetXAxis().defaultMaximum);
    EXPECT_EQ(4, graph->GetXScaleMode()) << "a strip chart keeps scrolling";
    EXPECT_TRUE(graph->GetZoomStack().empty());

    graph->SetXScaleMode(0);
    edit(L"GXE_AxisEditMinX", L"1");
    EXPECT_DOUBLE_EQ(1, graph->GetXMin());
    // From mode 0 an edit leads to mode 2, a fixed range. Mode 4, tried above, is the exception
    // and stays as it is.
    EXPECT_EQ(2, graph->GetXScaleMode());

    graph->SetYScaleMode(0);
    edit(L"GXE_AxisEditMaxY", L"30");
    // The three steps are the typed 9, 1 and 30; the edit without typing is not among them.
    EXPECT_EQ(before + 3, UndoSteps());
    EXPECT_DOUBLE_EQ(30, graph->GetYMax());
    EXPECT_DOUBLE_EQ(30, graph->GetYAxis().defaultMaximum);
    EXPECT_EQ(2, graph->GetYScaleMode());
}

TEST_F(GraphMouse, GraphsLinkedInXShareTheWidestYTickLabels)
{
    GUIGraphCartesian* narrow = PlottedGraph();
    GUIGraphCartesian* wide = AddGraph();
    // Eleven values, one for each of the times, reaching a million so that the labels are clearly
    // longer than those of the 0 to 20 axis.
    GColumn* big = Column(mRun, L"Big", {0, 100000, 200000, 300000, 400000, 500000, 600000, 700000, 800000,
                                         900000, 1000000});
    wide->AddTrace(big->GetID(), mX->GetID());
    wide->SetValueAxisMin(0);
    wide->SetValueAxisMax(1000000);
    Layout(wide);
    QImage image(600, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext context = GraphContext(&device);
    GXStTextPen pen(&context, GUIGraph2D::GetDefaultGraphFont());
    auto widest = [&pen](GAxis& axis)
    {
        double width = 0;
        for (const std::wstring& label : axis.GetVisibleTickLabels())
            width = std::max(width, pen.OSGetDrawAtPointExtent(label).x);
        return width;
    };
    GRealPoint left;
    // Starts at (9, 9), not zero, so the check shows that the call resets the size when there is
    // no right axis.
    GRealPoint right(9, 9);
    narrow->GetMaxYTickLabelSize(pen, &left, &right);
    EXPECT_NEAR(widest(narrow->GetYAxis()), left.x, 1e-9);
    EXPECT_GT(left.y, 0.0);
    EXPECT_EQ(GRealPoint(), right) << "no right axis";
    const double own = left.x;

    // The link is added on the narrow graph alone, and it is the narrow graph that is asked for
    // the size.
    narrow->AddXLinkID(wide->GetID());
    narrow->GetMaxYTickLabelSize(pen, &left, &right);
    EXPECT_NEAR(widest(wide->GetYAxis()), left.x, 1e-9);
    // Makes sure the two widths really differ; were they equal, the check before would pass
    // without the link being followed at all.
    EXPECT_GT(left.x, own) << "the linked graph's labels are wider";
}

TEST_F(GraphMouse, AnArrowheadAnchorsAtTheDataPointUnderIt)
{
    GUIGraphCartesian* graph = PlottedGraph();
    GUIArrowhead arrow(mPage);
    arrow.SetXBounds(GRealRect(0, 0, 0.2, 0.1));
    // The anchor is set from a page point, while DataToLocal gives one relative to the graph, so
    // the graph's offset has to be added.
    const GRealPoint page = graph->LocalToPage(graph->DataToLocal(GRealPoint(4, 8), false));
    ASSERT_TRUE(graph->XSetArrowheadAnchorFromLogicalPoint(&arrow, page));
    EXPECT_NEAR(4, arrow.GetAnchor().x, 1e-9);
    EXPECT_NEAR(8, arrow.GetAnchor().y, 1e-9);
    // The way back, from anchor to bounds: the arrowhead is centred on the page point of (4, 8)
    // and keeps its size, 0.2 inch wide.
    graph->XSetArrowheadPositionFromAnchor(&arrow);
    const GRealRect bounds = arrow.GetXBounds();
    EXPECT_NEAR(page.x, (bounds.left + bounds.right) / 2, 1e-9);
    EXPECT_NEAR(page.y, (bounds.top + bounds.bottom) / 2, 1e-9);
    EXPECT_NEAR(0.2, bounds.Width(), 1e-9);

    // A logarithmic axis from 0 gives no value anywhere.
    graph->GetYAxis().logarithmic = true;
    EXPECT_FALSE(graph->XSetArrowheadAnchorFromLogicalPoint(&arrow, page));
    EXPECT_NEAR(8, arrow.GetAnchor().y, 1e-9) << "the anchor stays";
}

namespace
{
// A statistics box that names itself as an analysis of a run's column.
class NamedStatistics : public GUIHelperDataStatistics
{
public:
    using GUIHelperDataStatistics::GUIHelperDataStatistics;
    // The names come from the test, so it can give the helper two names, or none, and watch what
    // the tip does with them.
    std::vector<std::wstring> GetDisplayNames() const override { return mNames; }
    std::vector<std::wstring> mNames;
};
} // namespace

TEST_F(GraphMouse, ABracketsTipNamesTheHelperWhoseRangeItMarks)
{
    GUIGraphCartesian* graph = PlottedGraph();
    auto* helper = new NamedStatistics(mPage);
    ASSERT_TRUE(mPage->InsertObject(helper, 0, false));
    helper->InitializeRangeAndTrace(2, 6, mY->GetID());
    graph->AddHelperDataObjectWithOffset(helper, mY->GetID());
    helper->mNames = {L"Run 1: Speed", L"Other"};
    Layout(graph);
    // The brackets' tips are looked up by the area's rectangle.
    const GRealRect area = graph->GetElementAreaRect(L"GXE_Graph2DXAxisTitle");
    std::vector<SHelperBracket>& brackets = graph->GetHelperBrackets();
    // The list is replaced by one bracket laid exactly over the X title's area. An event naming
    // that area then finds the bracket by its rectangle, without a position.
    brackets = {SHelperBracket{true, area, helper->GetID()}};
    GXMouseEvent event;
    event.areaName = L"GXE_Graph2DXAxisTitle";
    const std::wstring sub = GTextUtils::GetStringByKey(L"ZUZI_GRAPH_TOOLTIP_BRACKET_WITH_HELPER_SUB");
    // The expected tip is the template with its placeholder text replaced by the helper's first
    // name; the second name, "Other", does not appear.
    EXPECT_EQ(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_GRAPH_TOOLTIP_MINBRACKET_WITH_HELPER"), sub,
                                     L"Run 1: Speed"),
              graph->GetToolTipText(event));
    EXPECT_NE(std::wstring::npos, graph->GetToolTipText(event).find(L"Run 1: Speed"));
    brackets[0].isStart = false;
    EXPECT_EQ(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_GRAPH_TOOLTIP_MAXBRACKET_WITH_HELPER"), sub,
                                     L"Run 1: Speed"),
              graph->GetToolTipText(event));
    // The tip the X title has of its own, which shows again when the bracket has no name to offer.
    const std::wstring own = GTextUtils::GetStringByKey(L"ZUZI_GRAPH_TOOLTIP_X_LABEL");
    helper->mNames.clear();
    EXPECT_EQ(own, graph->GetToolTipText(event)) << "a helper without a name keeps the area's tip";

    // A bracket of another subordinate reads the plain texts.
    auto* arrow = new GUIArrowhead(mPage);
    ASSERT_TRUE(mPage->InsertObject(arrow, 0, false));
    // An arrowhead belongs to the graph as well but is no statistics helper, so the tip falls back
    // to the text without a name.
    graph->AddSubordinateObject(arrow);
    brackets = {SHelperBracket{true, area, arrow->GetID()}};
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_GRAPH_TOOLTIP_MINBRACKET"), graph->GetToolTipText(event));
    event.areaName = L"GXE_Graph2DDataArea";
    // The bracket now covers the whole plot rectangle, and still the area's own tip comes first
    // there.
    brackets = {SHelperBracket{true, graph->GetDataAreaRect(), arrow->GetID()}};
    EXPECT_EQ(graph->GetElementArea(L"GXE_Graph2DDataArea").toolTip, graph->GetToolTipText(event))
        << "the plot area keeps its own tip";
}

TEST_F(GraphMouse, ADoubleClickOnAPointOpensItsColumnsOptions)
{
    GUIGraphCartesian* graph = PlottedGraph();
    std::vector<std::wstring> opened;
    ScopedDialogDouble options(&GDialogs::DoManualColumnDlg,
                               [&](SColumnOptions* record)
                               {
                                   opened.push_back(record->objectOptions.name);
                                   // The double takes the place of the column options dialog,
                                   // notes the column's name and answers false.
                                   return false;
                               });
    GXMouseEvent event;
    event.areaName = L"GXE_Graph2DDataArea";
    event.clickCount = 2;
    // Half the symbol's size is the reach of a click around the point.
    const double r = GColumn::GetPointProtectorSize(mY->GetPointSize()) / 2;
    const GRealPoint point = graph->DataToLocal(GRealPoint(4, 8), false);
    // 0.9 r off in both directions is about 1.27 r away along the diagonal and still hits, so the
    // reach is a square around the point and not a circle.
    event.position = GRealPoint(point.x + r * 0.9, point.y - r * 0.9);
    graph->HandleDoubleClick(event);
    EXPECT_EQ((std::vector<std::wstring>{L"Position"}), opened);

    event.position = GRealPoint(point.x + r * 1.1, point.y);
    graph->HandleDoubleClick(event);
    // Still the one call from the hit before: 1.1 r to the side is outside the square.
    EXPECT_EQ(1, options.Calls()) << "beyond half the symbol";

    // Shown by a dialog, the graph takes the click and opens nothing.
    QWidget window;
    graph->SetOwnWindow(&window);
    // Right on the point, so the click would open the options if the graph were not shown in a
    // window of its own.
    event.position = point;
    graph->HandleDoubleClick(event);
    EXPECT_EQ(1, options.Calls());
    // The widget is a local and goes before the graph does, so the graph must not keep its
    // address.
    graph->SetOwnWindow(nullptr);
}

// --- Base column, ticks at every value ---

TEST_F(GraphMouse, ANewBaseColumnKeepsTheTracesOnTheirSidesAndLeavesLinksOfOtherBases)
{
    GUIGraphCartesian* graph = PlottedGraph();
    GColumn* force = Column(mRun, L"Force", {3, 2, 1});
    GColumn* step = Column(mRun, L"Step", {1, 2, 3});
    // One trace on either side, so that a change of base which lost the side of a trace would
    // show.
    graph->AddTraceOnRightYAxis(force->GetID());
    graph->SetBaseColumnID(step->GetID(), true);
    EXPECT_EQ(step->GetID(), graph->GetBaseColumnID());
    EXPECT_TRUE(step->IsBroadcastTarget(graph->GetID())) << "listening";
    const std::vector<STracePair> traces = graph->GetTraces(false);
    // Both the number and the order of the traces survive the change; only the base in each pair
    // is replaced.
    ASSERT_EQ(2u, traces.size());
    EXPECT_EQ(mY->GetID(), traces[0].traceID);
    EXPECT_EQ(force->GetID(), traces[1].traceID);
    for (const STracePair& pair : traces)
        EXPECT_EQ(step->GetID(), pair.baseColumnID);
    EXPECT_TRUE(graph->IsRightYAxisShown());
    EXPECT_TRUE(graph->IsOnRightYAxis(force->GetID()));
    EXPECT_TRUE(graph->IsOnLeftYAxis(mY->GetID()));

    // Linked to a graph of the same base name, then one of another: the
    // graph leaves the group when it reaches the second.
    GDataSet* second = Brain().GetDataWorld()->CreateDataSet(L"Run");
    GUIGraphCartesian* same = AddGraph();
    // A different column in a different data set, but with the name "Step". Graphs of several runs
    // can thus stay linked, since it is the base's name that counts.
    same->SetBaseColumnID(Column(second, L"Step", {1})->GetID(), false);
    GUIGraphCartesian* different = AddGraph();
    different->SetBaseColumnID(Column(second, L"Time", {1})->GetID(), false);
    graph->AddXLinkIDs({same->GetID(), different->GetID()});
    ASSERT_EQ(2u, graph->GetXLinkIDs().size());
    // The base stays the same here. Setting it again is enough to have the links checked, and the
    // one graph whose base is named "Time" empties the whole list, the matching graph included.
    graph->SetBaseColumnID(step->GetID(), false);
    EXPECT_TRUE(graph->GetXLinkIDs().empty());

}

TEST_F(GraphMouse, AllValuesAsMajorTicksFollowTheBaseColumn)
{
    GUIGraphCartesian* graph = AddGraph();
    // An arbitrary leftover ID: the check shows that the call clears it when there is no base
    // column to take its place.
    graph->GetXAxis().categoryColumnID = 77;
    graph->SetShowAllValuesAsMajorTicks(true);
    EXPECT_EQ(0, graph->GetXAxis().categoryColumnID) << "no base column";
    GUIGraphCartesian* plotted = PlottedGraph();
    plotted->SetShowAllValuesAsMajorTicks(true);
    // The axis keeps the ID of the base column while the option is on and 0 while it is off.
    EXPECT_EQ(mX->GetID(), plotted->GetXAxis().categoryColumnID);
    plotted->SetShowAllValuesAsMajorTicks(false);
    EXPECT_EQ(0, plotted->GetXAxis().categoryColumnID);
}

// --- Unit changes ---

TEST_F(GraphMouse, AYRangeFollowsAUnitChangeAndKeepsEndsThatCannotBeConverted)
{
    GUIGraphCartesian* graph = PlottedGraph();
    auto change = [&](const std::wstring& equation, bool converts, double oldLow, double oldHigh)
    {
        SUnitChange record;
        record.columnID = mY->GetID();
        record.oldDisplayMin = oldLow;
        record.oldDisplayMax = oldHigh;
        // The new display range is the same in all the records, so the cases differ in the old
        // range, the equation and the choice of method.
        record.newDisplayMin = 32;
        record.newDisplayMax = 212;
        record.conversion.fromUnits = L"C";
        record.conversion.toUnits = L"F";
        record.conversion.useForAxisConversion = converts;
        // An empty equation leaves the expression as it is in a new record, for the cases that
        // convert without one.
        if (!equation.empty())
        {
            record.conversion.expression = GTreeNode::ShareTree(GParser::ParseEquation(equation));
            EXPECT_NE(nullptr, record.conversion.expression) << GTextUtils::ConvertWideToNarrow(equation);
        }
        return record;
    };
    struct Case
    {
        const char* what;
        double low, high;
        SUnitChange record;
        double newLow, newHigh;
    };
    // Through the equation, 10 becomes 50 and 40 becomes 104. Mapped linearly from 0 to 50, 10
    // lies at 0.2 and 40 at 0.8 of the way, which on 32 to 212 gives 68 and 176. An old range of 5
    // to 5 has no width to divide by, and sqrt(x-50) has no real value at 10 or 40, so the ends
    // stay.
    const Case cases[] = {
        {"the old display range", 0, 100, change(L"x*9/5+32", true, 0, 100), 32, 212},
        {"reversed display range", 100, 0, change(L"x*9/5+32", true, 0, 100), 212, 32},
        {"through the equation", 10, 40, change(L"x*9/5+32", true, 0, 100), 50, 104},
        {"mapped linearly", 10, 40, change(L"x*9/5+32", false, 0, 50), 32 + 180 * 0.2, 32 + 180 * 0.8},
        {"an empty old range keeps the ends", 10, 40, change(L"", false, 5, 5), 10, 40},
        {"a failing equation keeps the ends", 10, 40, change(L"sqrt(x-50)", true, 0, 100), 10, 40},
        {"no equation keeps the ends", 10, 40, change(L"", true, 0, 100), 10, 40},
    };
    for (const Case& c : cases)
    {
        // Each case starts from its own ends, because the conversion before it has changed the
        // range.
        graph->SetYMin(c.low, false, false);
        graph->SetYMax(c.high, false, false);
        graph->ConvertAxisRangeForUnitChange(c.low, c.high, c.record, false);
        EXPECT_NEAR(c.newLow, graph->GetYMin(), 1e-9) << c.what;
        EXPECT_NEAR(c.newHigh, graph->GetYMax(), 1e-9) << c.what;
        // The defaults take the new display range in every case, including those where the visible
        // ends could not be converted.
        EXPECT_EQ(32, graph->GetYAxis().defaultMinimum) << c.what;
        EXPECT_EQ(212, graph->GetYAxis().defaultMaximum) << c.what;
    }
    // Through the messages: 329 arms one conversion, a change of a column
    // the graph does not show leaves it armed, the plotted column's uses it.
    graph->SetYMin(0, false, false);
    graph->SetYMax(100, false, false);
    SUnitChange other = change(L"x*9/5+32", true, 0, 100);
    // The base column, which the graph uses but does not plot on the Y axis; its change must
    // neither convert the range nor use up the arming.
    other.columnID = mX->GetID();
    SUnitChange plotted = change(L"x*9/5+32", true, 0, 100);
    graph->Message(328, &plotted);
    EXPECT_EQ(100, graph->GetYMax()) << "not armed";
    graph->Message(329, nullptr);
    graph->Message(328, &other);
    EXPECT_EQ(100, graph->GetYMax());
    graph->Message(328, &plotted);
    EXPECT_EQ(212, graph->GetYMax());
    // Set back to 100, so a second conversion would show as 212 again.
    graph->SetYMax(100, false, false);
    graph->Message(328, &plotted);
    EXPECT_EQ(100, graph->GetYMax()) << "one conversion per arming";

    // The right axis: converted, its defaults left alone.
    graph->SetRightYMin(10);
    graph->SetRightYMax(40);
    // A marker value unlike 32, so an overwritten default on this axis would be noticed.
    graph->GetRightYAxis().defaultMinimum = 1;
    // The last argument selects the right axis; the ends 10 and 40 go through the same equation as
    // in the table.
    graph->ConvertAxisRangeForUnitChange(10, 40, change(L"x*9/5+32", true, 0, 100), true);
    EXPECT_NEAR(50, graph->GetRightYMin(), 1e-9);
    EXPECT_NEAR(104, graph->GetRightYMax(), 1e-9);
    EXPECT_EQ(1, graph->GetRightYAxis().defaultMinimum);
}

// --- Commands ---

TEST_F(GraphMouse, CommandsNeedASelectionATraceOrAModel)
{
    GUIGraphCartesian* empty = AddGraph();
    GUIGraphCartesian* plotted = PlottedGraph();
    struct Case
    {
        int message;
        bool onEmpty, onPlotted, onSelected;
    };
    // The messages fall into groups: 26 and 27 need a selection, 238, 239 and 222 work even on an
    // empty graph, 220 stays off here, and the rest need a plotted trace.
    const Case cases[] = {
        {26, false, false, true},  {27, false, false, true},  {212, false, true, true}, {215, false, true, true},
        {218, false, true, true},  {219, false, true, true},  {220, false, false, false}, {221, false, true, true},
        {225, false, true, true},  {226, false, true, true},  {227, false, true, true}, {235, false, true, true},
        {238, true, true, true},   {239, true, true, true},   {222, true, true, true},
    };
    for (const Case& c : cases)
    {
        // The selection made at the end of each round has to go, or the next message would be
        // asked about on a graph that is already selected.
        empty->SetSelectionRect(GRealRect(), false);
        plotted->SetSelectionRect(GRealRect(), false);
        EXPECT_EQ(c.onEmpty, empty->IsEnabledForMessage(c.message)) << c.message;
        EXPECT_EQ(c.onPlotted, plotted->IsEnabledForMessage(c.message)) << c.message;
        plotted->SetSelectionRect(GRealRect(1, 1, 3, 3), false);
        EXPECT_EQ(c.onSelected, plotted->IsEnabledForMessage(c.message)) << c.message;
    }
    // The interpolation calculator needs a plotted model.
    auto* model = new GFunctionModel(GDataSet::GetOrCreateCurveFitDataSet());
    // The function is plain x. It has to exist as a plotted model; its values play no part in the
    // check.
    model->SetFunctionType(0, 1.0, L"x");
    GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(model, false);
    plotted->AddTrace(model->GetID(), mX->GetID());
    // The same message was off for this graph in the table, with and without a selection, so the
    // added model is what turns it on.
    EXPECT_TRUE(plotted->IsEnabledForMessage(220));
}
