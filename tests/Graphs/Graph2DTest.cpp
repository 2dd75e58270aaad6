// The two-dimensional graph: its defaults, the mapping between data values
// and the plot, copying, and how column changes reach the drawn traces.
#include "BrainFixture.h"
#include "CPainterDC.h"
#include "GApplicationBrain.h"
#include "GCell.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GPreferences.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUIHelperDataIntegral.h"
#include "GXDrawing.h"
#include "OverriddenStringTables.h"
#include "GXDrawingContext.h"
#include "GXStPen.h"
#include "RecordingDC.h"
#include "SAxisTitleRun.h"
#include "SColumnRowRange.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Lists the messages the graph broadcasts to it; as the graph's mouse-up
// listener it hears nothing else.
class Listener : public GStdObject, public GUIGraph2D::MouseUpListener
{
public:
    // Objects made here get a null second argument, so the tests manage their lives: one is
    // created on the heap, taken off the graph's targets and then deleted; another lives on the
    // stack and is unregistered from the graph before its scope ends.
    Listener() : GStdObject(20, nullptr) {}
    void HandleGraphMouseEvent(const GXMouseEvent&, GUIGraph2D*) override {}
    int Message(int message, void* data) override
    {
        // The message is noted before the base class handles it, so the list keeps the order of
        // arrival, repeats included.
        mHeard.push_back(message);
        return GStdObject::Message(message, data);
    }
    // Counts exact matches of one message number, so other broadcasts that arrive in between do
    // not disturb a test. Clearing mHeard starts a new counting period.
    int Count(int message) const { return static_cast<int>(std::count(mHeard.begin(), mHeard.end(), message)); }
    std::vector<int> mHeard;
};

// Logical (0, 0, 10, 7.5) inches on (0, 0, 720, 540) pixels.
GXDrawingContext PointsContext(CDC* device)
{
    // The mapping is 720 / 10 = 540 / 7.5 = 72 pixels an inch, the same as mResolution; the two
    // have to agree for measured text and mapped rectangles to be on one scale. The context holds
    // only a pointer to the device, which must outlive it.
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
    context.mResolution = 72;
    context.mDeviceContext = device;
    return context;
}

// 100 pixels per inch over a 6 by 4 inch graph.
GXDrawingContext GraphContext(CDC* device)
{
    // The 6 by 4 inches are the size of the bounds (1, 1, 7, 5) that the fixture gives its graphs,
    // taken in the graph's own coordinates: a local point (3, 2) lands on pixel (300, 200),
    // wherever the graph stands on the page.
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0, 0, 6, 4), GRealRect(0, 0, 600, 400));
    context.mResolution = 100;
    context.mDeviceContext = device;
    return context;
}

// Channels of GXColor run to 0xFFFF, while the pixel tests below read the 8-bit channels of a
// QRgb, where full blue is 255.
const GXColor kBlue(0, 0, 0xFFFF);
const GXColor kRed(0xFFFF, 0, 0);

bool IsBlue(QRgb pixel)
{
    // The limits admit nearly pure blue only. A pixel half covered by a blue line on white is
    // about (128, 128, 255) and fails on red and green, so counts made with this test leave out
    // the faint edges of a line.
    return qBlue(pixel) > 200 && qRed(pixel) < 80 && qGreen(pixel) < 80;
}
bool IsRed(QRgb pixel)
{
    // Mirrors the blue test with red and blue exchanged, so that no pixel can pass both.
    return qRed(pixel) > 200 && qBlue(pixel) < 80 && qGreen(pixel) < 80;
}

// Opens the trace-cache step and the plot pass to the tests.
class OpenGraph : public GUIGraphCartesian
{
public:
    using GUIGraphCartesian::GUIGraphCartesian;
    using GUIGraph2D::KeepsDataPoints;
    using GUIGraph2D::kRowsFetchedAside;
    using GUIGraph2D::RebuildTraceCaches;
    using GUIGraph2D::STraceRebuild;
    using GUIGraph2D::UpdateThinnedLine;
    using GUIGraph2D::UpdateTraceCache;
    using GUIGraph2D::XDrawThinnedLine;
};

// The "fill (l,t,r,b)" calls, as rectangles.
std::vector<PlatformRect> Fills(const RecordingDC& device)
{
    // The rectangles keep the order of the drawing calls, which lets a caller tell by index which
    // trace and which point a bar belongs to.
    std::vector<PlatformRect> fills;
    for (const std::string& call : device.mCalls)
    {
        if (call.rfind("fill (", 0) != 0)
            continue;
        // Skips the six characters of "fill (" so that the stream starts at the first number:
        // "fill (10,20,30,40)" is read as left 10, top 20, right 30, bottom 40, with the commas
        // swallowed by a char and the closing bracket left unread.
        std::istringstream in(call.substr(6));
        PlatformRect r{};
        char comma;
        in >> r.left >> comma >> r.top >> comma >> r.right >> comma >> r.bottom;
        fills.push_back(r);
    }
    return fills;
}

// Gives each test a document with one current page and one empty run, and helpers that add graphs
// and columns, draw a graph to an image or to a list of calls, and turn its plot area into pixels.
// The drawing helpers share one mapping of 100 pixels an inch, so pixels computed by one can be
// looked up in the result of another. Layout must come before any question about the plot area,
// because that is when the area is set.
class Graph2D : public BrainFixture
{
protected:
    Graph2D()
    {
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        // The document wants an index, so the page's place is looked up by its ID after insertion;
        // before that it is no child of the document.
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mRun = Brain().GetDataWorld()->CreateDataSet(L"Run");
        // Whatever was queued while the page and the run were made is dropped here, so a test
        // starts with an empty queue.
        GMessenger::ClearPendingMessages();
    }
    ~Graph2D() override
    {
        // The queue is emptied while the brain and its objects still exist, so nothing queued by a
        // test is left for objects that DeleteBrain takes away.
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    GUIGraphCartesian* AddGraph()
    {
        // The page receives the graph through InsertObject, and the tests use the returned pointer
        // without ever deleting it. The bounds are 6 by 4 inches to match GraphContext; another
        // size would put the layout and the image on different areas.
        auto* graph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        return graph;
    }
    OpenGraph* AddOpenGraph()
    {
        // Same steps as AddGraph, for the subclass that opens the cache functions. Its caches are
        // filled by the ordinary drawing as well, so a test can compare what drawing left with
        // what a direct call gives.
        auto* graph = new OpenGraph(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        return graph;
    }
    // Lays the graph out and draws its content on a white 600 by 400 image.
    static QImage Render(GUIGraph2D* graph)
    {
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context = GraphContext(&device);
        // The layout places the plot area and the axes, and everything drawn afterwards is mapped
        // through them, so it has to run with the same context just before the drawing.
        graph->ResizeElementAreas(&context);
        graph->XDrawSelf(&context);
        return image;
    }
    // The plot pass alone on a recording device.
    static void Record(GUIGraph2D* graph, RecordingDC& device)
    {
        GXDrawingContext context = GraphContext(&device);
        graph->ResizeElementAreas(&context);
        // Anything the layout did on the device is thrown away, so that mCalls holds the calls of
        // the plot pass alone. Each Record replaces the calls of the one before on the same
        // device.
        device.mCalls.clear();
        graph->XDrawPlotData(&context);
    }
    static int Count(const QImage& image, bool (*is)(QRgb), const PlatformRect& inside, bool within)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                // The rectangle is half open: left and top belong to it, right and bottom do not,
                // so {0, 0, 600, 400} covers the whole image. With within set the pixels inside
                // are counted, otherwise those outside.
                const bool in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
                if (in == within && is(image.pixel(x, y)))
                    ++n;
            }
        return n;
    }
    static PlatformRect DevicePlot(GUIGraph2D* graph)
    {
        // No layout is made here; the plot area is the one the graph's last layout left, so this
        // belongs after Render or Record. The device serves only to complete the context for the
        // conversion.
        RecordingDC device;
        GXDrawingContext context = GraphContext(&device);
        return context.LogicalToDevice(graph->GetDataAreaRect());
    }
    GColumn* Column(const std::wstring& name, const std::vector<double>& values)
    {
        // Values are appended one by one to a new column of the shared run, so the row of a value
        // is its index in the list. An empty list gives a column without cells.
        GColumn* column = mRun->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }

    // Both pointers are only borrowed: the page was handed to the document and the run was made by
    // the data world. They are good until the destructor deletes the brain.
    GPage* mPage = nullptr;
    GDataSet* mRun = nullptr;
};
} // namespace

TEST_F(Graph2D, ANewGraphPlotsNothingOnThreeAxesFromZeroToAHundred)
{
    GUIGraphCartesian* graph = AddGraph();
    EXPECT_TRUE(graph->HasNoTraces());
    EXPECT_FALSE(graph->IsRightYAxisShown());
    EXPECT_FALSE(graph->GetShowPointProtectors()) << "a new graph joins its points without symbols";
    EXPECT_TRUE(graph->GetConnectLines());
    EXPECT_FALSE(graph->GetBarGraph());
    // The right axis is checked along with the others although it is hidden: its range and owner
    // are already set up before it is ever shown.
    for (GAxis* axis : {&graph->GetXAxis(), &graph->GetYAxis(), &graph->GetRightYAxis()})
    {
        EXPECT_EQ(0.0, axis->minimum);
        EXPECT_EQ(100.0, axis->maximum);
        EXPECT_EQ(0.0, axis->defaultMinimum);
        EXPECT_EQ(100.0, axis->defaultMaximum);
        EXPECT_EQ(graph, axis->owner);
    }
    EXPECT_FALSE(graph->GetXAxis().vertical);
    EXPECT_TRUE(graph->GetRightYAxis().farSide);
    EXPECT_FALSE(graph->GetYAxis().farSide);
    // The data range carries minima in left and top and maxima in right and bottom, so top is the
    // smallest Y here, unlike in a rectangle on the page.
    EXPECT_EQ(GRealRect(0, 0, 100, 100), graph->GetDataRange());
    // No object was given this ID, and the slope asked for an unknown model is NaN, not zero,
    // which would read as a flat tangent.
    EXPECT_TRUE(std::isnan(graph->GetTangentSlopeOfModel(12345)));
}

TEST_F(Graph2D, DataAndLocalPointsMapBothWaysOnLinearAndLogAxes)
{
    GUIGraphCartesian* graph = AddGraph();
    // The axis rectangles are set by hand instead of by a layout, so the expected positions are
    // known: X runs from 1 to 6, and both Y axes from 4 at the bottom up to 0.5 at the top.
    graph->GetXAxis().axisRect = GRealRect(1, 4, 6, 4.5);
    graph->GetYAxis().axisRect = GRealRect(0, 0.5, 1, 4);
    graph->GetRightYAxis().axisRect = GRealRect(6, 0.5, 7, 4);
    graph->SetValueAxisMin(-5);
    graph->SetValueAxisMax(5);
    graph->SetRightYMin(1);
    graph->SetRightYMax(1000);
    graph->SetRightYLog(true);
    graph->SetRightYAxis(true);
    for (bool xLog : {false, true})
    {
        graph->SetXMin(xLog ? 0.1 : -20);
        graph->SetXMax(xLog ? 100 : 30);
        graph->SetXLog(xLog);
        for (bool onRight : {false, true})
            for (const GRealPoint p : {GRealPoint(2.5, 3), GRealPoint(0.5, -4.5), GRealPoint(17, 0.25)})
            {
                // For the logarithmic right axis the value is built as a power of ten, so it is
                // positive whatever p.y is. On the axis from 1 to 1000, p.y = 3 gives about 2371,
                // above the top, -4.5 gives about 0.049, below the bottom, and 0.25 gives about
                // 45. The way back must therefore also work outside the range.
                const GRealPoint data(p.x, onRight ? std::pow(10.0, p.y / 1.6 + 1.5) : p.y);
                const GRealPoint local = graph->DataToLocal(data, onRight);
                const GRealPoint back = graph->LocalToData(local, onRight);
                // The tolerance is relative, since the values span several powers of ten and a
                // fixed one would be too loose for 0.049 or too tight for 2371. It works because
                // no test value is zero.
                EXPECT_NEAR(data.x, back.x, 1e-9 * std::fabs(data.x));
                EXPECT_NEAR(data.y, back.y, 1e-9 * std::fabs(data.y));
            }
    }
    // The left axis alone maps Y when onRight is false, the right axis shown
    // or not.
    graph->SetXLog(false);
    graph->SetXMin(-20);
    graph->SetXMax(30);
    // Local Y grows downwards, so the axis minimum -5 is at the lower edge 4.0 and the maximum 5
    // at the upper edge 0.5. The value 1000 on the right axis lands on the same upper edge through
    // its own range.
    EXPECT_DOUBLE_EQ(4.0, graph->DataToLocal(GRealPoint(0, -5), false).y);
    EXPECT_DOUBLE_EQ(0.5, graph->DataToLocal(GRealPoint(0, 5), false).y);
    EXPECT_DOUBLE_EQ(0.5, graph->DataToLocal(GRealPoint(0, 1000), true).y);
    // A data rectangle is given here with its larger Y as top, so that it comes out upright in
    // local coordinates; passing the result back must restore the same order of edges.
    const GRealRect local = graph->DataRectToLocal(GRealRect(-20, 5, 30, -5), false);
    EXPECT_EQ(GRealRect(1, 0.5, 6, 4), local);
    const GRealRect back = graph->LocalRectToData(local, false);
    EXPECT_NEAR(-20, back.left, 1e-12);
    EXPECT_NEAR(5, back.top, 1e-12);
    EXPECT_NEAR(30, back.right, 1e-12);
    EXPECT_NEAR(-5, back.bottom, 1e-12);
}

TEST_F(Graph2D, ACopyTakesWhatTheSourceShowsButNotItsRightAxisListOrExamineData)
{
    GColumn* x = Column(L"X", {1, 2, 3});
    GColumn* y = Column(L"Y", {4, 5, 6});
    GUIGraphCartesian* source = AddGraph();
    source->AddTrace(y->GetID(), x->GetID());
    // The settings that follow differ from what a new graph has, so a setting that Copy skipped
    // would show up as the default in the copy.
    source->SetXMin(-3);
    source->SetXMax(9);
    source->SetValueAxisMin(2);
    source->SetValueAxisMax(4);
    source->SetValueAxisLog(true);
    source->SetBarGraph(true);
    source->SetConnectLines(false);
    source->SetMajorTickStyle(2);
    source->SetYLabel(L"Height", GXColor(0xFFFF, 0, 0));
    // These right-axis values are set while no trace is on the right axis. They must not reach the
    // copy until that axis is shown.
    source->SetRightYMin(-50);
    source->SetRightYMax(50);
    source->SetRightYLabel(L"Right");
    source->GetExaminePoints().push_back(SExaminePoint{2, 5, x->GetID(), y->GetID(), 1});
    source->GetMarker().shown = true;

    GUIGraphCartesian* copy = AddGraph();
    // The values 7 and 8 are neither the default 0 to 100 nor the source's -50 to 50, so
    // afterwards it is clear whether the copy kept its own range, was reset or took the source's.
    copy->SetRightYMin(7);
    copy->SetRightYMax(8);
    copy->Copy(source);
    EXPECT_EQ(x->GetID(), copy->GetBaseColumnID());
    std::vector<STracePair> pairs;
    copy->GetTracePairs(pairs);
    ASSERT_EQ(1u, pairs.size());
    EXPECT_EQ(y->GetID(), pairs[0].traceID);
    EXPECT_EQ(GRealRect(-3, 2, 9, 4), copy->GetDataRange());
    EXPECT_TRUE(copy->GetYLog());
    EXPECT_TRUE(copy->GetBarGraph());
    EXPECT_FALSE(copy->GetConnectLines());
    EXPECT_EQ(2, copy->GetMajorTickStyle());
    EXPECT_EQ(L"Height", copy->GetYAxisLabel());
    // The source's right axis is hidden: the copy keeps its own range and
    // title.
    EXPECT_EQ(7, copy->GetRightYMin());
    EXPECT_EQ(8, copy->GetRightYMax());
    EXPECT_EQ(L"", copy->GetRightYAxisLabel());
    EXPECT_TRUE(copy->GetRightYAxisColumnIDs().empty());
    EXPECT_TRUE(copy->GetExaminePoints().empty());
    EXPECT_FALSE(copy->GetMarker().shown);

    // A trace on the right brings the source's right axis into view, so the second Copy over the
    // same graph now takes the range and the title it passed over before. The list of columns on
    // that axis stays behind even then.
    source->AddTraceOnRightYAxis(y->GetID());
    copy->Copy(source);
    EXPECT_EQ(-50, copy->GetRightYMin());
    EXPECT_EQ(50, copy->GetRightYMax());
    EXPECT_EQ(L"Right", copy->GetRightYAxisLabel());
    EXPECT_TRUE(copy->GetRightYAxisColumnIDs().empty()) << "the right-axis list is never copied";
}

// An edited cell of the base column (the column's broadcast 95) reaches
// every trace drawn over it.
TEST_F(Graph2D, AnEditedBaseCellRebuildsTheTracesDrawnOverIt)
{
    GColumn* x = Column(L"X", {1, 2, 3});
    GColumn* y = Column(L"Y", {4, 5, 6});
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    // The caches are made from the trace list without drawing anything, so they exist but hold no
    // points. The lookup needs the pair of base column and trace, not the trace alone.
    graph->GetTraceCaches().SyncWithTraces(pairs);
    GXTraceCache* cache = graph->GetTraceCaches().FindCache(pairs[0]);
    ASSERT_NE(nullptr, cache);
    cache->state = GXTraceCache::kValid;
    // The range names the base column, row 1 only, and is not an append. The cache belongs to the
    // trace of Y, so it can be found only by matching its base column as well.
    SColumnRowRange edit{x->GetID(), 1, 1, false};
    graph->Message(95, &edit);
    EXPECT_EQ(GXTraceCache::kRebuild, cache->state);
    // The state is set back by hand so that the second route, a direct call with the column's ID,
    // is seen to mark the cache on its own.
    cache->state = GXTraceCache::kValid;
    graph->InvalidateColumnCache(x->GetID());
    EXPECT_EQ(GXTraceCache::kRebuild, cache->state);
}

TEST_F(Graph2D, TheLayoutGivesEveryAreaItsBandAroundThePlot)
{
    GUIGraphCartesian* graph = AddGraph();
    RecordingDC device;
    GXDrawingContext context = PointsContext(&device);
    graph->ResizeElementAreas(&context);
    const GRealRect bounds = graph->GetBackgroundAreaRect();
    const GRealRect plot = graph->GetDataAreaRect();
    // No title: the band is as tall as an empty title plus the small gap, and
    // the plot's top margin is at least 0.15.
    const GRealRect title = graph->GetElementAreaRect(L"GXE_Graph2DTitle");
    EXPECT_DOUBLE_EQ(GXDrawing::ScreenPixelsToPoints(0.05), title.Height());
    EXPECT_DOUBLE_EQ(bounds.top + 0.15, plot.top);
    // The height of one line of text in the default font sets the bands: the Y title is this
    // height plus 0.1 wide, since it runs vertically, and the X title is exactly this high.
    const double test = GUIGraph2D::GetTestHeight(&context, GUIGraph2D::GetDefaultGraphFont());
    EXPECT_GT(test, 0.0);
    const GRealRect yTitle = graph->GetElementAreaRect(L"GXE_Graph2DYAxisTitle");
    EXPECT_DOUBLE_EQ(test + 0.1, yTitle.Width());
    const GRealRect mouse = graph->GetElementAreaRect(L"GXE_Graph2DMousePosition");
    EXPECT_DOUBLE_EQ(mouse.top, yTitle.bottom);
    EXPECT_EQ(GRealRect(plot.left, bounds.bottom - test, plot.right, bounds.bottom),
              graph->GetElementAreaRect(L"GXE_Graph2DXAxisTitle"));
    // Drop targets stop 0.04 short of the graph's outer edge, while the axis rectangles checked
    // below run all the way to it. Both meet the plot without a gap.
    EXPECT_EQ(GRealRect(bounds.left + 0.04, plot.top, plot.left, plot.bottom),
              graph->GetElementAreaRect(L"GXE_Graph2DYAxisDropTarget"));
    EXPECT_EQ(GRealRect(plot.left, plot.bottom, plot.right, bounds.bottom - 0.04),
              graph->GetElementAreaRect(L"GXE_Graph2DXAxisDropTarget"));
    EXPECT_EQ(GRealRect(plot.left, plot.bottom, plot.right, bounds.bottom), graph->GetXAxis().axisRect);
    EXPECT_EQ(GRealRect(bounds.left, plot.top, plot.left, plot.bottom), graph->GetYAxis().axisRect);
    EXPECT_EQ(2, graph->GetElementArea(L"GXE_Graph2DXAxisDropTarget").acceptDropKind);
    EXPECT_FALSE(graph->GetElementArea(L"GXE_Graph2DYAxisTitle").toolTip.empty());
    graph->ClearAxisTitleToolTips();
    EXPECT_TRUE(graph->GetElementArea(L"GXE_Graph2DYAxisTitle").toolTip.empty());
    // The axes' own areas carry their suffixes.
    for (const wchar_t* suffix : {L"X", L"Y", L"DoubleY"})
        EXPECT_TRUE(std::any_of(graph->GetElementAreas().begin(), graph->GetElementAreas().end(),
                                [suffix](const auto& area)
                                {
                                    // The areas are kept by name, and an axis area's name begins
                                    // with GXE_Axis and ends in its axis' suffix. A name ending in
                                    // DoubleY also ends in Y, so the Y check alone does not tell
                                    // the two apart.
                                    const std::wstring& name = area.first;
                                    return name.starts_with(L"GXE_Axis") && name.ends_with(suffix);
                                }))
            << "suffix " << static_cast<char>(suffix[0]);

    // The right axis: shown, it gets the band beside the plot; hidden, its
    // rectangle empties, its title band stays and its drop target is still
    // beside the plot.
    graph->SetRightYAxis(true);
    // Showing an axis moves nothing until the next layout, so the plot rectangle is read again
    // after it; comparing with the earlier one would test against a plot of another width.
    graph->ResizeElementAreas(&context);
    const GRealRect shownPlot = graph->GetDataAreaRect();
    const GRealRect rightTitle = graph->GetElementAreaRect(L"GXE_Graph2DDoubleYAxisTitle");
    EXPECT_EQ(GRealRect(bounds.right - yTitle.Width(), bounds.top, bounds.right, bounds.bottom), rightTitle);
    EXPECT_EQ(GRealRect(shownPlot.right, shownPlot.top, bounds.right, shownPlot.bottom),
              graph->GetRightYAxis().axisRect);
    graph->SetRightYAxis(false);
    graph->ResizeElementAreas(&context);
    const GRealRect hiddenPlot = graph->GetDataAreaRect();
    EXPECT_EQ(GRealRect(0, 0, 0, 0), graph->GetRightYAxis().axisRect);
    EXPECT_EQ(rightTitle, graph->GetElementAreaRect(L"GXE_Graph2DDoubleYAxisTitle"));
    EXPECT_EQ(GRealRect(hiddenPlot.right, hiddenPlot.top, bounds.right - 0.04, hiddenPlot.bottom),
              graph->GetElementAreaRect(L"GXE_Graph2DRightYAxisDropTarget"));
}

// A page arranges its objects before any of them is drawn: the layout then
// has no device to measure text on.
TEST_F(Graph2D, ALayoutWithoutADeviceStillPlacesThePlot)
{
    GUIGraphCartesian* graph = AddGraph();
    // With a title there is text whose height a layout would like to measure, so the case of
    // having no device is really met.
    graph->SetGraphTitle(L"Title");
    for (bool withContext : {false, true})
    {
        // The first round passes a null context. The second passes one with a mapping but with
        // mDeviceContext left unset, so code that checks only the context pointer is exercised
        // too.
        GXDrawingContext context(true);
        context.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
        graph->ResizeElementAreas(withContext ? &context : nullptr);
        const GRealRect plot = graph->GetDataAreaRect();
        EXPECT_GT(plot.Width(), 0.0);
        EXPECT_GT(plot.Height(), 0.0);
    }
}

TEST_F(Graph2D, OnlyAMovedPlotAreaIsBroadcastButEveryLayoutIs)
{
    GUIGraphCartesian* graph = AddGraph();
    auto* listener = new Listener();
    graph->AddBroadcastTarget(listener->GetID());
    RecordingDC device;
    GXDrawingContext context = PointsContext(&device);
    // The first layout moves the plot area from nothing to its place, so 253 is heard along with
    // 264. The second finds it where it was and sends 264 alone.
    graph->ResizeElementAreas(&context);
    EXPECT_EQ(1, listener->Count(253));
    EXPECT_EQ(1, listener->Count(264));
    listener->mHeard.clear();
    graph->ResizeElementAreas(&context);
    EXPECT_EQ(0, listener->Count(253));
    EXPECT_EQ(1, listener->Count(264));
    // The target is removed before the deletion, so the graph no longer lists an object that is
    // gone.
    graph->RemoveBroadcastTarget(listener->GetID());
    delete listener;
}

TEST_F(Graph2D, AxisTitlesNameThePlottedColumnsUnlessACustomTitleIsSet)
{
    GColumn* x = Column(L"Time", {0, 1, 2});
    GColumn* y = Column(L"Position", {4, 5, 6});
    GColumn* right = Column(L"Velocity", {1, 1, 1});
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    graph->AddTraceOnRightYAxis(right->GetID());
    RecordingDC device;
    GXDrawingContext context = PointsContext(&device);
    const GFontSpec font = GUIGraph2D::GetDefaultGraphFont();
    // Joins the runs of a title with a bar between them, so a column's name can be searched for
    // without knowing how the title was split into runs.
    auto texts = [](const std::vector<SAxisTitleRun>& strings)
    {
        std::wstring all;
        for (const SAxisTitleRun& s : strings)
            all += s.text + L"|";
        return all;
    };
    EXPECT_NE(std::wstring::npos, texts(graph->GetXAxisDisplayStrings(&context, 5, font)).find(L"Time"));
    const std::wstring left = texts(graph->GetYAxisDisplayStrings(&context, 4, font));
    EXPECT_NE(std::wstring::npos, left.find(L"Position"));
    EXPECT_EQ(std::wstring::npos, left.find(L"Velocity")) << "the right axis' column stays off the left title";
    EXPECT_NE(std::wstring::npos, texts(graph->GetRightYAxisDisplayStrings(&context, 4, font)).find(L"Velocity"));

    const GXColor red(0xFFFF, 0, 0);
    // A custom title replaces the whole list of column names with one run. The right title is set
    // without a colour, and the expectations below want it in the red given to the left one.
    graph->SetYLabel(L"Distance", red);
    graph->SetRightYLabel(L"Speed");
    const std::vector<SAxisTitleRun> custom = graph->GetYAxisDisplayStrings(&context, 4, font);
    ASSERT_EQ(1u, custom.size());
    EXPECT_EQ(L"Distance", custom[0].text);
    EXPECT_EQ(red, custom[0].color);
    EXPECT_GT(custom[0].width, 0.0);
    const std::vector<SAxisTitleRun> customRight = graph->GetRightYAxisDisplayStrings(&context, 4, font);
    ASSERT_EQ(1u, customRight.size());
    EXPECT_EQ(L"Speed", customRight[0].text);
    EXPECT_EQ(red, customRight[0].color);
}

TEST_F(Graph2D, ARenderedGraphDrawsItsTraceInsideThePlotAndTheMarkerOnlyForAListener)
{
    std::vector<double> xs;
    std::vector<double> ys;
    for (int i = 0; i <= 1000; ++i)
    {
        xs.push_back(i * 0.01);
        // With X from 0 to 10 the sine goes through more than a full period, and Y stays between
        // 10 and 90. The curve thus never touches the edges of a plot from 0 to 100, and blue
        // beyond the plot could not be excused by clipped data.
        ys.push_back(50 + 40 * std::sin(i * 0.01));
    }
    GColumn* x = Column(L"Time", xs);
    GColumn* y = Column(L"Position", ys);
    y->SetColor(kBlue);
    y->SetPointStyle(1);
    y->SetAutomaticInterval(true);
    GUIGraphCartesian* graph = AddGraph();
    graph->SetGraphTitle(L"Position against time");
    graph->AddTrace(y->GetID(), x->GetID());
    graph->SetXMin(0);
    graph->SetXMax(10);
    graph->GetMarker() = SGraphMarker{true, 3.0, 2.0, 2, kRed};
    QImage image = Render(graph);
    // With this variable set the image is also saved to the given path for looking at; the checks
    // are the same either way.
    if (const char* path = std::getenv("DUNMAR_GRAPH_PNG"))
        image.save(path);
    const PlatformRect plot = DevicePlot(graph);
    EXPECT_GT(Count(image, IsBlue, plot, true), 500);
    // Outside the plot (and the pixel the clip's rounding may add) only the
    // Y title is in the column's colour.
    const PlatformRect grown{plot.left - 1, plot.top - 1, plot.right + 1, plot.bottom + 1};
    // Both counts start at the grown plot's left edge, so the Y title further left, blue like the
    // trace, is not counted. The difference is what lies above, below or to the right of the plot,
    // and it must be zero.
    EXPECT_EQ(0, Count(image, IsBlue, PlatformRect{grown.left, 0, 600, 400}, true) -
                     Count(image, IsBlue, grown, true))
        << "the trace stays inside the plot";
    EXPECT_EQ(0, Count(image, IsRed, PlatformRect{0, 0, 600, 400}, true)) << "no listener, no marker";

    // The listener is on the stack while the graph lives until the brain is deleted, so it is
    // taken off again at the end of the test. Hiding the trace first shows that the marker does
    // not depend on any visible trace.
    Listener listener;
    graph->SetMouseUpListener(&listener);
    y->SetVisible(false);
    image = Render(graph);
    EXPECT_EQ(0, Count(image, IsBlue, PlatformRect{grown.left, 0, 600, 400}, true)) << "a hidden trace draws nothing";
    EXPECT_GT(Count(image, IsRed, PlatformRect{0, 0, 600, 400}, true), 8) << "the marker still shows";
    // The frame of the plot area is still drawn.
    EXPECT_LT(qGray(image.pixel((plot.left + plot.right) / 2, plot.top)), 160);
    graph->SetMouseUpListener(nullptr);
}

// Trailing points of a live calculated column are held back until final,
// and come in by appending once they are.
TEST_F(Graph2D, HeldBackPointsAreLeftOutAndAppendedWhenReleased)
{
    GColumn* x = Column(L"X", {1, 2, 3, 4, 5});
    GColumn* y = Column(L"Y", {1, 4, 9, 16, 25});
    OpenGraph* graph = AddOpenGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    // This cache is made by the test and is not one of the graph's own, so no drawing can fill it;
    // each UpdateTraceCache call is the only thing that changes it.
    GXTraceCache cache(x->GetID(), y->GetID());
    // Holding back 2 of 5 points leaves rows 0 to 2: three points, and lastIndex 2, the last row
    // taken in.
    graph->UpdateTraceCache(cache, false, 2, true);
    EXPECT_EQ(3u, cache.localPoints.size());
    EXPECT_EQ(2, cache.lastIndex);
    EXPECT_EQ(GXTraceCache::kValid, cache.state);
    // The cache is still valid and nothing is held back now, so rows 3 and 4 are added behind the
    // three points already there.
    graph->UpdateTraceCache(cache, false, 0, true);
    ASSERT_EQ(5u, cache.localPoints.size());
    EXPECT_EQ(4, cache.rows[4]);
    EXPECT_EQ(25, cache.dataPoints[4].y);
    // Marking the cache for a rebuild makes the next call drop the five points. Holding back more
    // than there are must end in an empty cache with lastIndex -1, not in a negative count.
    cache.state = GXTraceCache::kRebuild;
    graph->UpdateTraceCache(cache, false, INT_MAX, true);
    EXPECT_TRUE(cache.localPoints.empty()) << "a window of 0 holds every point back";
    EXPECT_EQ(-1, cache.lastIndex);
}

// A drawn trace's cache holds every point, with its row, where DataToLocal
// puts it: on either axis, linear, logarithmic or reversed, a value held
// ten decades above the top included.
TEST_F(Graph2D, ATraceCacheHoldsEachPointWhereDataToLocalPutsIt)
{
    std::vector<double> xs, left, right;
    for (int i = 0; i < 60; ++i)
    {
        xs.push_back(i * 0.5);
        // Row 7 is far beyond the top of the axis. The other values, up to 1 + 59 * 59 = 3482,
        // also pass the top of 100 but are not held, so both the plain mapping and the limit are
        // covered.
        left.push_back(i == 7 ? 1e99 : 1.0 + i * i);
        right.push_back(-5.0 + i * 0.25);
    }
    GColumn* x = Column(L"X", xs);
    GColumn* y = Column(L"Left", left);
    GColumn* r = Column(L"Right", right);
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    graph->AddTraceOnRightYAxis(r->GetID());
    graph->SetXScaleMode(2);
    graph->SetYScaleMode(2);
    // The minimum is larger than the maximum, which turns the X axis round; the right Y axis below
    // is reversed the same way, from 3 to -1.
    graph->SetXMin(30);
    graph->SetXMax(-2);
    graph->SetYLog(true);
    graph->SetYMin(1, true, false);
    graph->SetYMax(100, true, false);
    graph->SetRightYMin(3);
    graph->SetRightYMax(-1);
    // The image is not used; the drawing is what fills the graph's caches.
    Render(graph);

    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    ASSERT_EQ(2u, pairs.size());
    for (const STracePair& pair : pairs)
    {
        const bool onRight = pair.traceID == r->GetID();
        ASSERT_EQ(onRight, graph->IsTraceOnRight(pair.traceID));
        GXTraceCache* cache = graph->GetTraceCaches().FindCache(pair);
        ASSERT_NE(nullptr, cache);
        ASSERT_EQ(60u, cache->localPoints.size());
        ASSERT_EQ(60u, cache->dataPoints.size());
        ASSERT_EQ(60u, cache->rows.size());
        const std::vector<double>& ys = onRight ? right : left;
        for (std::size_t i = 0; i < cache->localPoints.size(); ++i)
        {
            EXPECT_EQ(static_cast<int>(i), cache->rows[i]);
            EXPECT_EQ(xs[i], cache->dataPoints[i].x);
            EXPECT_EQ(ys[i], cache->dataPoints[i].y);
            const GRealPoint local = graph->DataToLocal(cache->dataPoints[i], onRight);
            // The comparison is exact, without a tolerance: the cache must do its arithmetic in a
            // way that gives the very same doubles as DataToLocal, on each axis and in each mode.
            EXPECT_EQ(local.x, cache->localPoints[i].x) << "row " << i;
            EXPECT_EQ(local.y, cache->localPoints[i].y) << "row " << i;
        }
    }
    // The Y axis is two decades tall: 1e99 is held ten ranges (20 decades)
    // above its top; the reversed X axis has 30 at its left end.
    const GXTraceCache* cache = graph->GetTraceCaches().FindCache(pairs[0].traceID == y->GetID() ? pairs[0] : pairs[1]);
    const GRealRect plot = graph->GetDataAreaRect();
    // The axis spans log 0 to log 2. The held value is at 2 + 20 = 22 decades above the minimum,
    // so 22 / 2 = 11 plot heights above the lower edge; unheld, 1e99 would be 49.5 heights above
    // it.
    EXPECT_NEAR(plot.bottom - 22.0 / 2.0 * plot.Height(), cache->localPoints[7].y, 1e-9);
    // Row 7 has x = 3.5. The range from 30 to -2 is 32 wide, so the point is (30 - 3.5) / 32,
    // about 0.83 of the width, from the left.
    EXPECT_NEAR(plot.left + (30 - 3.5) / 32 * plot.Width(), cache->localPoints[7].x, 1e-9);
}

// Long traces rebuilt together are fetched side by side, each on a thread
// of its own: every cache then holds what fetching its trace alone gives,
// point by point, with the rows, the left-out cells and the thinned line,
// whichever axis the trace is on; a short trace among them is fetched as
// it is drawn.
TEST_F(Graph2D, LongTracesFetchedSideBySideHoldWhatEachFetchedAloneHolds)
{
    // The length is over the limit for fetching aside by an odd amount, so these traces take that
    // route; the trace of 100 points stays well under it.
    const std::size_t rows = OpenGraph::kRowsFetchedAside + 777;
    std::vector<double> xs, plain, gaps, right, beyond, shortOne;
    for (std::size_t i = 0; i < rows; ++i)
    {
        xs.push_back(i * 0.01);
        plain.push_back(std::sin(i * 0.001));
        // One cell in a thousand is NaN and leaves no point behind, so from row 3 on the index of
        // a point no longer equals its row. Only the rows vector can tell which cell a point came
        // from.
        gaps.push_back(i % 1000 == 3 ? std::nan("") : 2.0 + std::cos(i * 0.002));
        right.push_back(-5.0 + i * 1e-4);
        beyond.push_back(i % 5000 == 0 ? 1e98 : 0.5);
    }
    for (int i = 0; i < 100; ++i)
        shortOne.push_back(i * 0.02);
    GColumn* x = Column(L"X", xs);
    GColumn* a = Column(L"Plain", plain);
    GColumn* b = Column(L"Gaps", gaps);
    GColumn* c = Column(L"Beyond", beyond);
    GColumn* d = Column(L"Short", shortOne);
    GColumn* r = Column(L"Right", right);
    OpenGraph* graph = AddOpenGraph();
    for (GColumn* y : {a, b, c, d})
        graph->AddTrace(y->GetID(), x->GetID());
    graph->AddTraceOnRightYAxis(r->GetID());
    graph->SetXScaleMode(2);
    graph->SetYScaleMode(2);
    graph->SetXMin(0);
    graph->SetXMax(rows * 0.01);
    graph->SetYMin(-2, true, false);
    graph->SetYMax(4, true, false);
    graph->SetRightYMin(-5);
    graph->SetRightYMax(3);
    RecordingDC device;
    // One drawing fetches all the traces together. What it leaves in the graph's caches is then
    // compared with caches filled one at a time.
    Record(graph, device);

    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    ASSERT_EQ(5u, pairs.size());
    GXDrawingContext context = GraphContext(&device);
    for (const STracePair& pair : pairs)
    {
        const bool onRight = graph->IsTraceOnRight(pair.traceID);
        EXPECT_EQ(pair.traceID == r->GetID(), onRight);
        const GXTraceCache* cache = graph->GetTraceCaches().FindCache(pair);
        ASSERT_NE(nullptr, cache);
        // The reference cache starts empty and is filled by a direct call for this one trace, with
        // nothing held back, then thinned with the same mapping as the drawing. Another mapping
        // would select other points.
        GXTraceCache alone(pair.baseColumnID, pair.traceID);
        auto* base = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(pair.baseColumnID));
        auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(pair.traceID));
        ASSERT_TRUE(base && column);
        // Only the short trace keeps its data points.
        const bool withData = graph->KeepsDataPoints(*base, *column);
        EXPECT_EQ(pair.traceID == d->GetID(), withData);
        graph->UpdateTraceCache(alone, onRight, 0, withData);
        OpenGraph::UpdateThinnedLine(&context, alone);
        // Only the trace with gaps loses points, one for each cell that is not finite. The values
        // of 1e98 are held far above the plot but remain points.
        const std::size_t expected = pair.traceID == d->GetID() ? 100
                                     : pair.traceID == b->GetID()
                                         ? static_cast<std::size_t>(std::count_if(
                                               gaps.begin(), gaps.end(), [](double v) { return std::isfinite(v); }))
                                         : rows;
        ASSERT_EQ(expected, alone.localPoints.size()) << "trace " << pair.traceID;
        EXPECT_EQ(GXTraceCache::kValid, cache->state);
        // A long trace drawn as its line alone keeps the line's points
        // alone: those the line through all of them joins, in order.
        EXPECT_EQ(pair.traceID != d->GetID(), cache->thinnedOnly) << "trace " << pair.traceID;
        if (cache->thinnedOnly)
        {
            ASSERT_EQ(alone.thinned.size(), cache->localPoints.size()) << "trace " << pair.traceID;
            ASSERT_EQ(alone.thinned.size(), cache->rows.size());
            ASSERT_EQ(alone.thinned.size(), cache->thinned.size());
            for (std::size_t j = 0; j < alone.thinned.size(); ++j)
            {
                // An entry of thinned is a point's index with the kRunStart flag kept in the same
                // number, so the flag has to be masked off before indexing. An entry of 12 |
                // kRunStart means point 12, and that it opens a new run.
                const std::size_t k = alone.thinned[j] & ~GXTraceCache::kRunStart;
                // The graph's cache has been packed: its j-th point is the reference's k-th one,
                // so its own entry j must now name j itself. The row number and the run flag must
                // survive the packing, or gaps would be joined and points traced to wrong cells.
                ASSERT_TRUE(alone.localPoints[k] == cache->localPoints[j] && alone.rows[k] == cache->rows[j] &&
                            (cache->thinned[j] & ~GXTraceCache::kRunStart) == j &&
                            (cache->thinned[j] & GXTraceCache::kRunStart) == (alone.thinned[j] & GXTraceCache::kRunStart))
                    << "point " << j << " of trace " << pair.traceID;
            }
            EXPECT_TRUE(cache->dataPoints.empty());
            // In a packed cache lastIndex counts the points it kept, while the last rows entry
            // still gives the row in the column.
            EXPECT_EQ(static_cast<std::int32_t>(cache->localPoints.size()) - 1, cache->lastIndex);
            EXPECT_LT(cache->localPoints.size(), rows / 4) << "a few points per device column";
        }
        else
        {
            EXPECT_TRUE(alone.rows == cache->rows) << "trace " << pair.traceID;
            EXPECT_TRUE(alone.dataPoints == cache->dataPoints) << "trace " << pair.traceID;
            EXPECT_TRUE(alone.localPoints == cache->localPoints) << "trace " << pair.traceID;
            EXPECT_TRUE(alone.thinned == cache->thinned) << "trace " << pair.traceID;
            EXPECT_EQ(alone.ascending, cache->ascending);
            EXPECT_EQ(alone.lastIndex, cache->lastIndex);
        }
        // Each point comes from the row it names, the left-out rows skipped.
        const std::vector<double>& ys = pair.traceID == a->GetID()   ? plain
                                        : pair.traceID == b->GetID() ? gaps
                                        : pair.traceID == c->GetID() ? beyond
                                        : pair.traceID == d->GetID() ? shortOne
                                                                     : right;
        EXPECT_EQ(withData ? cache->rows.size() : 0u, cache->dataPoints.size());
        for (std::size_t i = 0; i < cache->dataPoints.size(); ++i)
        {
            const auto row = static_cast<std::size_t>(cache->rows[i]);
            ASSERT_TRUE(row < ys.size() && xs[row] == cache->dataPoints[i].x && ys[row] == cache->dataPoints[i].y)
                << "point " << i << " of trace " << pair.traceID;
        }
        // Every 97th point is mapped again from the columns. This works for packed caches too,
        // because rows still names the cell each point came from.
        for (std::size_t i = 0; i < cache->localPoints.size(); i += 97)
        {
            const auto row = static_cast<std::size_t>(cache->rows[i]);
            ASSERT_LT(row, ys.size());
            const GRealPoint local = graph->DataToLocal(GRealPoint(xs[row], ys[row]), onRight);
            ASSERT_EQ(local.x, cache->localPoints[i].x) << "point " << i;
            ASSERT_EQ(local.y, cache->localPoints[i].y) << "point " << i;
        }
    }
}

// A trace whose rows are fetched and converted in stretches side by side,
// and whose line is thinned in parts, holds what one pass over its rows
// holds, entry for entry: with NaN, struck-out and non-positive cells on a
// log axis left out, points held far beyond either axis, x going back
// once, points held back, rebuilt or appended to, data points kept or not,
// on either Y axis, for stretches of one row up to more than all of them.
TEST_F(Graph2D, ATraceFetchedInStretchesHoldsWhatOnePassHolds)
{
    constexpr std::size_t kRows = 2000;
    std::vector<double> xs, left, right;
    for (std::size_t i = 0; i < kRows; ++i)
    {
        // About four points to a device column.
        xs.push_back(i == 1200 ? 0.5 : i * 0.001);
        // The first matching condition decides: row 5 is NaN, row 1 is -1, row 7 is 1e99. NaN and
        // negative values are left out on the log axis, while 1e99 stays as a held point.
        left.push_back(i % 97 == 5     ? std::nan("")
                       : i % 89 == 1   ? -1.0
                       : i % 211 == 7  ? 1e99
                                       : 1.0 + 0.5 * std::sin(i * 0.05));
        right.push_back(i % 101 == 50 ? 1e99 : std::cos(i * 0.03));
    }
    GColumn* x = Column(L"X", xs);
    GColumn* y = Column(L"Left", left);
    GColumn* r = Column(L"Right", right);
    // Neither row 17 nor row 1000 matches any of the special cases above, so both have ordinary
    // positive values and are left out for being struck out alone.
    y->SetCellState(17, GCell::kStruckOut);
    y->SetCellState(1000, GCell::kStruckOut);
    OpenGraph* graph = AddOpenGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    graph->AddTraceOnRightYAxis(r->GetID());
    graph->SetXScaleMode(2);
    graph->SetYScaleMode(2);
    graph->SetXMin(0);
    graph->SetXMax(2);
    graph->SetYLog(true);
    graph->SetYMin(0.1, true, false);
    graph->SetYMax(10, true, false);
    graph->SetRightYMin(-2);
    graph->SetRightYMax(2);
    RecordingDC device;
    Record(graph, device);
    GXDrawingContext context = GraphContext(&device);

    // A firstHeld of -1 means the caches start empty. Otherwise both are filled once with that
    // many points held back, and the compared call then appends the remainder.
    struct SCase
    {
        const char* what;
        int firstHeld;
        int held;
    };
    const SCase cases[] = {
        {"rebuilt", -1, 0},
        {"rebuilt, points held back", -1, 5},
        {"appended after the points held back", 1301, 0},
    };
    // The sizes lie around the edges of 2000 rows. 1000 splits a rebuild in two equal stretches,
    // 999 leaves a third one of 2 rows, 1999 leaves a last one of a single row, and 2001 puts
    // everything into one stretch.
    const std::size_t rowsPerTask[] = {1, 2, 3, 7, 64, 999, 1000, 1001, 1999, 2000, 2001};
    for (const SCase& c : cases)
        for (const bool onRight : {false, true})
            for (const bool withData : {false, true})
                for (const std::size_t task : rowsPerTask)
                {
                    const std::string label = std::string(c.what) + (onRight ? ", right axis" : ", left axis") +
                                              (withData ? ", with data points" : "") + ", stretches of " +
                                              std::to_string(task);
                    const int traceID = onRight ? r->GetID() : y->GetID();
                    GXTraceCache serial(x->GetID(), traceID);
                    GXTraceCache stretched(x->GetID(), traceID);
                    // With 1301 held back the first filling ends before row 1200, so the place
                    // where x goes back arrives with the appended rows. Both caches get the same
                    // first call, which leaves the second as the only difference.
                    if (c.firstHeld >= 0)
                        for (GXTraceCache* cache : {&serial, &stretched})
                            graph->UpdateTraceCache(*cache, onRight, c.firstHeld, withData);
                    graph->UpdateTraceCache(serial, onRight, c.held, withData);
                    // The kept line and its count of unchanged points are reset, so the reference
                    // is thinned from the first point on. The stretched cache must reach the same
                    // line, including in the appended case.
                    serial.thinned.clear();
                    serial.thinnedUnchanged = 0;
                    OpenGraph::UpdateThinnedLine(&context, serial);
                    graph->RebuildTraceCaches(&context, {OpenGraph::STraceRebuild{&stretched, onRight, c.held, withData}},
                                              true, task);

                    ASSERT_EQ(GXTraceCache::kValid, stretched.state) << label;
                    // Guards against agreement by emptiness: two caches without points would pass
                    // all the comparisons below.
                    ASSERT_GT(serial.localPoints.size(), 1000u) << label;
                    EXPECT_TRUE(serial.rows == stretched.rows) << label;
                    EXPECT_TRUE(serial.localPoints == stretched.localPoints) << label;
                    EXPECT_TRUE(serial.dataPoints == stretched.dataPoints) << label;
                    EXPECT_EQ(withData ? serial.rows.size() : 0u, stretched.dataPoints.size()) << label;
                    EXPECT_TRUE(serial.thinned == stretched.thinned) << label;
                    EXPECT_EQ(serial.ascending, stretched.ascending) << label;
                    EXPECT_EQ(serial.lastIndex, stretched.lastIndex) << label;
                    EXPECT_EQ(serial.thinnedUnchanged, stretched.thinnedUnchanged) << label;
                    EXPECT_EQ(serial.hiddenCount, stretched.hiddenCount) << label;
                }
    // What the cases stand on, counted from the columns: the left trace
    // leaves out its NaN, non-positive and struck-out rows, and x goes back
    // at row 1200.
    GXTraceCache cache(x->GetID(), y->GetID());
    graph->UpdateTraceCache(cache, false, 0, false);
    std::size_t leftKept = 0;
    for (std::size_t i = 0; i < kRows; ++i)
        leftKept += std::isfinite(left[i]) && left[i] > 0 && i != 17 && i != 1000 ? 1 : 0;
    EXPECT_EQ(leftKept, cache.localPoints.size());
    const auto firstBack = static_cast<std::size_t>(
        std::find(cache.rows.begin(), cache.rows.end(), 1200) - cache.rows.begin());
    // ascending is the number of points before x first goes back. It counts points and not rows,
    // so it is smaller than 1200 by the rows left out before it; row 1200 itself is kept.
    EXPECT_EQ(firstBack, cache.ascending);
}

// A long trace drawn as its line alone keeps the line's points; rows
// appended to it (after a collection) are thinned in from them, giving the
// line that thinning all of its points gives, and marking its points makes
// it keep every point again.
TEST_F(Graph2D, ALineAloneTakesAppendedRowsAsTheWholeLineWould)
{
    const std::size_t rows = OpenGraph::kRowsFetchedAside + 500;
    std::vector<double> xs, ys;
    for (std::size_t i = 0; i < rows; ++i)
    {
        xs.push_back(i * 0.01);
        // Every seventh value is raised by 0.5, which gives the curve a zigzag with a lowest and a
        // highest point in each stretch that thinning must preserve.
        ys.push_back(std::sin(i * 0.003) + (i % 7 == 0 ? 0.5 : 0.0));
    }
    GColumn* x = Column(L"X", xs);
    GColumn* y = Column(L"Y", ys);
    OpenGraph* graph = AddOpenGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    graph->SetXScaleMode(2);
    graph->SetYScaleMode(2);
    graph->SetXMin(0);
    // The X range leaves room for 3000 more rows while only 2000 are appended. The mapping stays
    // the same, and the kept line can be continued instead of rebuilt.
    graph->SetXMax((rows + 3000) * 0.01);
    graph->SetYMin(-2, true, false);
    graph->SetYMax(2, true, false);
    RecordingDC device;
    Record(graph, device);
    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    GXDrawingContext context = GraphContext(&device);
    // The cache as the line of all the points makes it.
    auto expectLineOfAllPoints = [&](const char* when)
    {
        // The lambda runs twice, and the trace puts the phase into any failure message. It looks
        // up the graph's cache afresh and builds a reference of all the rows present at that time.
        SCOPED_TRACE(when);
        const GXTraceCache* cache = graph->GetTraceCaches().FindCache(pairs[0]);
        ASSERT_NE(nullptr, cache);
        ASSERT_TRUE(cache->thinnedOnly);
        GXTraceCache all(pairs[0].baseColumnID, pairs[0].traceID);
        graph->UpdateTraceCache(all, false, 0, false);
        OpenGraph::UpdateThinnedLine(&context, all);
        ASSERT_EQ(all.thinned.size(), cache->localPoints.size());
        for (std::size_t j = 0; j < all.thinned.size(); ++j)
        {
            const std::size_t k = all.thinned[j] & ~GXTraceCache::kRunStart;
            // The packed entry is the point's own index j with the run flag of the reference
            // entry. After the append this proves that the new rows were joined to the kept points
            // as if the dropped ones were still there.
            ASSERT_TRUE(all.localPoints[k] == cache->localPoints[j] && all.rows[k] == cache->rows[j] &&
                        cache->thinned[j] == (j | (all.thinned[j] & GXTraceCache::kRunStart)))
                << "point " << j;
        }
        EXPECT_EQ(all.rows.back(), cache->rows.back());
    };
    expectLineOfAllPoints("drawn");
    // Rows in the last device column and in new ones, extremes among them.
    for (std::size_t i = rows; i < rows + 2000; ++i)
    {
        // The first five new x values are moved back by 0.004. The row spacing is 0.01, so they
        // still follow the last old row, but closer to it, near the column where the old line
        // ended.
        x->AppendValue(i * 0.01 - (i < rows + 5 ? 0.004 : 0.0));
        y->AppendValue(i % 50 == 0 ? 1.9 : std::sin(i * 0.003));
    }
    // The last row is included: rows to rows + 1999 are the 2000 new ones. The flag true says they
    // were appended, so the cache need not be rebuilt.
    SColumnRowRange appended{y->GetID(), static_cast<std::uint32_t>(rows), static_cast<std::uint32_t>(rows + 1999),
                             true};
    graph->Message(95, &appended);
    Record(graph, device);
    expectLineOfAllPoints("appended to");
    // Marked points need every point.
    y->SetPointStyle(1);
    graph->SetShowPointProtectors(true);
    Record(graph, device);
    const GXTraceCache* cache = graph->GetTraceCaches().FindCache(pairs[0]);
    ASSERT_NE(nullptr, cache);
    EXPECT_FALSE(cache->thinnedOnly);
    EXPECT_EQ(rows + 2000, cache->localPoints.size());
}

TEST_F(Graph2D, AnAppendFetchesOnlyTheNewRowsAndARangeChangeRebuilds)
{
    std::vector<double> values;
    for (int i = 0; i < 1000; ++i)
        values.push_back(i * 0.1);
    GColumn* x = Column(L"X", values);
    GColumn* y = Column(L"Y", values);
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    // Fixed ranges: new values outside them would autoscale and rebuild.
    graph->SetXScaleMode(2);
    graph->SetYScaleMode(2);
    RecordingDC device;
    Record(graph, device);
    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    GXTraceCache* cache = graph->GetTraceCaches().FindCache(pairs[0]);
    ASSERT_NE(nullptr, cache);
    ASSERT_EQ(1000u, cache->localPoints.size());
    // A quiet change of an old row shows whether old rows are fetched again.
    y->SetValue(0, 77);
    for (int i = 0; i < 10; ++i)
    {
        x->AppendValue(100 + i * 0.1);
        y->AppendValue(50);
    }
    // Rows 1000 to 1009, both included, were added to a column of 1000. Only the Y column is
    // announced, although X has grown by as many rows.
    SColumnRowRange appended{y->GetID(), 1000, 1009, true};
    graph->Message(95, &appended);
    Record(graph, device);
    // The pointer is looked up again after each drawing, and not carried over, since a drawing may
    // bring the set of caches up to date.
    cache = graph->GetTraceCaches().FindCache(pairs[0]);
    ASSERT_EQ(1010u, cache->localPoints.size());
    EXPECT_EQ(0, cache->dataPoints[0].y) << "old rows are not fetched again";
    EXPECT_EQ(50, cache->dataPoints[1009].y);
    EXPECT_EQ(1009, cache->rows[1009]);
    EXPECT_EQ(1009, cache->lastIndex);

    // Another Y maximum changes where every point lies, so the kept positions are useless and all
    // rows are read again, which brings in the quiet 77.
    graph->SetValueAxisMax(200);
    Record(graph, device);
    cache = graph->GetTraceCaches().FindCache(pairs[0]);
    EXPECT_EQ(77, cache->dataPoints[0].y) << "a new range rebuilds every cache";
    y->SetValue(0, 78);
    // The graph shrinks from 6 by 4 to 5 by 3 inches with the same data range. That too moves
    // every point, and the second quiet value, 78, shows that the rows were read again.
    graph->SetXBounds(GRealRect(1, 1, 6, 4));
    Record(graph, device);
    cache = graph->GetTraceCaches().FindCache(pairs[0]);
    EXPECT_EQ(78, cache->dataPoints[0].y) << "a new plot area rebuilds every cache";
}

// A trace's thinned line is kept between drawings and thinned again only
// from the run that holds its first changed point: whatever was appended,
// held back or dropped since, the pen gets what thinning every point afresh
// gives it.
TEST_F(Graph2D, AKeptThinnedLineDrawsAsTheLineThinnedAfresh)
{
    RecordingDC device;
    GXDrawingContext context = GraphContext(&device);
    auto polylines = [&](const std::function<void(GXStPen&)>& draw)
    {
        device.mCalls.clear();
        {
            // The pen has a block of its own, so anything it still does on destruction is recorded
            // before the calls are collected.
            GXStPen pen(&context, GXColor(), 0.0, 1, GXColor(), 1);
            draw(pen);
        }
        std::vector<std::string> lines;
        for (const std::string& call : device.mCalls)
            if (call.rfind("polyline", 0) == 0)
                lines.push_back(call);
        return lines;
    };
    // The two IDs belong to no columns here; the test fills the points directly and uses the cache
    // only for its points and its kept line.
    GXTraceCache cache(1, 2);
    // Several points to a device column, with jumps, and a point no device
    // column holds now and then.
    auto append = [&cache](int count)
    {
        for (int k = 0; k < count; ++k)
        {
            // Values depend on the index alone. At 100 pixels an inch the step of 0.0023 is 0.23
            // pixel, a little over four points to a column, and indexes 50, 147 and so on get an x
            // of 1e300 that no pixel can hold.
            const std::size_t i = cache.localPoints.size();
            const double x = i % 97 == 50 ? 1e300 : 0.5 + i * 0.0023;
            cache.localPoints.emplace_back(x, 2.0 + std::sin(i * 0.01) + 0.8 * std::sin(i * 1.7));
        }
    };
    // Sizes run 500, 507, 508, 521, 515, 550, 553, 500 and 90. For example {515, 0} drops six
    // points and adds none, {510, 40} drops five before adding, {300, 200} goes far back, and {0,
    // 90} replaces everything.
    const struct
    {
        std::size_t keep; // points left as they are (as a held-back tail is dropped)
        int appended;
    } steps[] = {{0, 500}, {500, 7}, {507, 1}, {508, 13}, {515, 0}, {510, 40}, {550, 3}, {300, 200}, {0, 90}};
    for (const auto& step : steps)
    {
        cache.localPoints.resize(step.keep);
        // thinnedUnchanged says how many leading points are as they were at the last thinning. It
        // may never exceed the points that remain, so cutting the list has to lower it too;
        // otherwise the line would rely on points that have been dropped.
        cache.thinnedUnchanged = std::min(cache.thinnedUnchanged, step.keep);
        append(step.appended);
        // The overload that takes plain points has no place for a kept line, so it thins all of
        // them every time and serves as the reference.
        const std::vector<GRealPoint> points(cache.localPoints.begin(), cache.localPoints.end());
        const auto kept = polylines([&](GXStPen& pen) { OpenGraph::XDrawThinnedLine(&context, pen, cache); });
        const auto afresh = polylines([&](GXStPen& pen) { OpenGraph::XDrawThinnedLine(&context, pen, points); });
        ASSERT_FALSE(afresh.empty());
        EXPECT_EQ(afresh, kept) << step.keep << " kept, " << step.appended << " appended";
    }
    // Another device mapping (a zoom, a resized page) thins afresh.
    context.SetTransformation(GRealRect(0, 0, 8, 6), GRealRect(0, 0, 900, 500));
    const std::vector<GRealPoint> points(cache.localPoints.begin(), cache.localPoints.end());
    EXPECT_EQ(polylines([&](GXStPen& pen) { OpenGraph::XDrawThinnedLine(&context, pen, points); }),
              polylines([&](GXStPen& pen) { OpenGraph::XDrawThinnedLine(&context, pen, cache); }));
}

// An X range wider than doubles reach maps points nowhere: they are left
// out like blank cells instead of reaching the device.
TEST_F(Graph2D, PointsThatLandNowhereOnThePlotAreLeftOut)
{
    GColumn* x = Column(L"X", {-1e99, 0, 1e99, 5});
    GColumn* y = Column(L"Y", {1, 2, 3, 4});
    y->SetPointStyle(1);
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    // Beyond what the setters let through: straight onto the axis.
    graph->GetXAxis().minimum = -1.7e308;
    graph->GetXAxis().maximum = 1.7e308;
    RecordingDC device;
    Record(graph, device);
    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    GXTraceCache* cache = graph->GetTraceCaches().FindCache(pairs[0]);
    ASSERT_NE(nullptr, cache);
    EXPECT_TRUE(cache->localPoints.empty());
    EXPECT_TRUE(cache->rows.empty() && cache->dataPoints.empty());
    EXPECT_EQ(-1, cache->lastIndex);
    for (const std::string& call : device.mCalls)
        EXPECT_TRUE(call.rfind("polyline", 0) != 0 && call.rfind("ellipse", 0) != 0) << call;

    // With a usable range all four points return. The two at 1e99 and -1e99 lie far outside the
    // plot, but their positions are finite, and only that decides whether a point is kept.
    graph->SetXMin(-10);
    graph->SetXMax(10);
    Record(graph, device);
    cache = graph->GetTraceCaches().FindCache(pairs[0]);
    ASSERT_EQ(4u, cache->localPoints.size());
    for (const GRealPoint& p : cache->localPoints)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(Graph2D, ASinglePointShowsACrossUnlessAFilledSymbolCoversIt)
{
    GColumn* x = Column(L"X", {50});
    GColumn* y = Column(L"Y", {50});
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    graph->SetShowPointProtectors(true);
    // Each style is paired with whether the cross remains visible: the filled symbols would hide
    // it, the others leave it to be drawn.
    const struct
    {
        int style;
        bool cross;
    } cases[] = {{0, true}, {1, false}, {4, false}, {7, false}, {16, false}, {8, true}, {12, true}, {15, true}};
    for (const auto& c : cases)
    {
        y->SetPointStyle(c.style);
        RecordingDC device;
        Record(graph, device);
        GXDrawingContext context = GraphContext(&device);
        const GIntPoint p = context.LogicalToDevice(graph->DataToLocal(GRealPoint(50, 50), false));
        bool horizontal = false;
        // The horizontal stroke is recognised as a two-point line on the point's pixel row, two
        // pixels apart and beginning one pixel to its left. Taking the distance and the smaller x
        // accepts it in either direction.
        for (const auto& line : device.Polylines(true))
            horizontal = horizontal || (line.size() == 2 && std::abs(line[1].x - line[0].x) == 2 &&
                                        line[0].y == p.y && std::min(line[0].x, line[1].x) == p.x - 1);
        EXPECT_EQ(c.cross, horizontal) << "style " << c.style;
    }
}

TEST_F(Graph2D, PointSymbolsFallOnEveryIntervalthPointOrOnePerSlot)
{
    std::vector<double> xs;
    for (int i = 0; i < 10; ++i)
        xs.push_back(5 + i * 10);
    GColumn* x = Column(L"X", xs);
    GColumn* y = Column(L"Y", std::vector<double>(10, 50));
    y->SetColor(kBlue);
    y->SetPointStyle(1);
    y->SetAutomaticInterval(false);
    // Every third point is marked, counted from one, so indexes 2, 5 and 8 get a symbol.
    y->SetPointInterval(3);
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    graph->SetConnectLines(false);
    graph->SetShowPointProtectors(true);
    QImage image = Render(graph);
    RecordingDC recording;
    GXDrawingContext context = GraphContext(&recording);
    for (int i = 0; i < 10; ++i)
    {
        // The probe is three pixels to the right of the point, beyond the reach of the small cross
        // that unmarked points may show, so blue there means a symbol.
        const GIntPoint p = context.LogicalToDevice(graph->DataToLocal(GRealPoint(xs[i], 50), false));
        // A symbol reaches three pixels from its point; the cross only one.
        EXPECT_EQ(i % 3 == 2, IsBlue(image.pixel(p.x + 3, p.y))) << "point " << i;
    }

    // Automatic spacing: one symbol per slot, so 20 points close together in
    // the first slot give one.
    std::vector<double> close;
    // These x values run from 0 to 1.9 on an axis of 0 to 100, a fiftieth of the plot, so they
    // share one slot. Connecting lines are off and only the plot pass is recorded, so the shapes
    // counted below are symbols.
    for (int i = 0; i < 20; ++i)
        close.push_back(i * 0.1);
    GColumn* cx = Column(L"CX", close);
    GColumn* cy = Column(L"CY", std::vector<double>(20, 50));
    cy->SetPointStyle(2);
    cy->SetAutomaticInterval(true);
    GUIGraphCartesian* other = AddGraph();
    other->AddTrace(cy->GetID(), cx->GetID());
    other->SetConnectLines(false);
    other->SetShowPointProtectors(true);
    RecordingDC device;
    Record(other, device);
    const std::string color = "rgb(" + std::to_string(cy->GetColor().ToPlatformRGB().red) + ",";
    int symbols = 0;
    for (const std::string& call : device.mCalls)
        if (call.rfind("smooth", 0) == 0 || call.rfind("polygon", 0) == 0 || call.rfind("fill", 0) == 0 ||
            call.rfind("rect", 0) == 0 || call.rfind("ellipse", 0) == 0)
            ++symbols;
    EXPECT_EQ(1, symbols);
}

TEST_F(Graph2D, TheSymbolSlotSettingFallsBackToEight)
{
    // Whole numbers from 1 to 500 are accepted. The pairs test both ends and the first value past
    // each, and text that is no number is treated like a value out of range.
    const struct
    {
        const char* text;
        int slots;
    } cases[] = {{"0", 8}, {"501", 8}, {"many", 8}, {"1", 1}, {"500", 500}, {"20", 20}};
    for (const auto& c : cases)
    {
        OverriddenStringTables tables(std::string("ZUZI_NORMAL_PT_PROTECTORS_PER_GRAPH \"") + c.text + "\"\n");
        EXPECT_EQ(c.slots, GUIGraph2D::GetProtectorSlotCount()) << c.text;
    }
}

TEST_F(Graph2D, ErrorBarsNeedAPositiveErrorAndHaveFixedCaps)
{
    GUIGraphCartesian* graph = AddGraph();
    RecordingDC device;
    GXDrawingContext context = GraphContext(&device);
    graph->ResizeElementAreas(&context);
    // Zero, a negative value and NaN are no errors to show. 1e-100 is positive, but 50 + 1e-100 is
    // 50 in a double, so such a bar would have no height.
    for (double error : {0.0, -1.0, std::nan(""), 1e-100})
    {
        device.mCalls.clear();
        {
            GXStPen pen(&context, kBlue, 0.0, 1, kBlue, 1);
            graph->XDrawErrorBar(pen, GRealPoint(50, 50), error, true, false);
        }
        EXPECT_TRUE(device.Polylines(true).empty() && device.Polylines(false).empty()) << error;
    }
    // On the range to 1e6 an error of 10 is far less than a pixel tall, yet the caps must be as
    // wide as on the range to 100. Their width is a length on the page and not a data value.
    for (double range : {100.0, 1e6})
    {
        graph->SetValueAxisMax(range);
        device.mCalls.clear();
        {
            GXStPen pen(&context, kBlue, 0.0, 1, kBlue, 1);
            graph->XDrawErrorBar(pen, GRealPoint(50, 20), 10, true, false);
        }
        std::vector<std::vector<GIntPoint>> caps;
        // A cap is a line more than three pixels wide; the vertical stem has no such width and
        // drops out. One cap above and one below the point remain.
        for (const auto& line : device.Polylines(true))
            if (line.size() >= 2 && std::abs(line.back().x - line.front().x) > 3)
                caps.push_back(line);
        ASSERT_EQ(2u, caps.size()) << range;
        for (const auto& cap : caps)
            EXPECT_NEAR(10, std::abs(cap.back().x - cap.front().x), 1) << "0.1 inch at 100 pixels an inch";
        EXPECT_FALSE(device.Polylines(false).empty());
    }
}

TEST_F(Graph2D, BarsStackOrStandSideBySideAndStartAtTheLogAxisMinimum)
{
    GColumn* x = Column(L"X", {20, 50});
    GColumn* first = Column(L"First", {30, 40});
    GColumn* second = Column(L"Second", {10, 20});
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(first->GetID(), x->GetID());
    graph->AddTrace(second->GetID(), x->GetID());
    graph->SetBarGraph(true);
    graph->SetConnectLines(false);
    graph->SetShowPointProtectors(false);
    RecordingDC device;
    Record(graph, device);
    std::vector<PlatformRect> bars = Fills(device);
    // Two traces of two points give four bars, trace by trace: 0 and 1 belong to First at x = 20
    // and 50, 2 and 3 to Second. Bars 0 and 2 therefore stand at the same x.
    ASSERT_EQ(4u, bars.size());
    // Side by side: at x = 20 the second trace's bar starts where the first
    // one's ends, both on the zero line.
    EXPECT_EQ(bars[0].right, bars[2].left);
    EXPECT_EQ(bars[0].bottom, bars[2].bottom);
    EXPECT_NEAR(bars[0].right - bars[0].left, bars[2].right - bars[2].left, 1);

    graph->SetStackColumns(true);
    Record(graph, device);
    bars = Fills(device);
    ASSERT_EQ(4u, bars.size());
    EXPECT_EQ(bars[0].left, bars[2].left);
    // At x = 20 the first bar reaches from 0 to 30 and the second from 30 to 40, so the top of one
    // is the bottom of the other, give or take a pixel of rounding.
    EXPECT_NEAR(bars[0].top, bars[2].bottom, 1) << "the second bar sits on the first";
    EXPECT_GT(bars[2].right - bars[2].left, bars[0].right - bars[0].left - 2);

    graph->SetStackColumns(false);
    // Zero has no logarithm, so a bar cannot start there. With a minimum of 1 each bar must stand
    // on the plot's lower edge; taking the larger of top and bottom makes the check independent of
    // the rectangle's orientation.
    graph->SetValueAxisMin(1);
    graph->SetValueAxisLog(true);
    Record(graph, device);
    bars = Fills(device);
    ASSERT_FALSE(bars.empty());
    GXDrawingContext context = GraphContext(&device);
    const PlatformRect plot = context.LogicalToDevice(graph->GetDataAreaRect());
    for (const PlatformRect& bar : bars)
        EXPECT_NEAR(plot.bottom, std::max(bar.top, bar.bottom), 1) << "bars start at Ymin";
}

// A million points squeeze about two thousand into each pixel column: the
// drawing may thin them, but one spike among them must still reach its
// pixel.
TEST_F(Graph2D, OneSpikeAmongAMillionPointsReachesItsPixel)
{
    constexpr int kPoints = 1000000;
    constexpr int kSpike = 612345;
    GColumn* x = mRun->CreateColumn(L"X");
    GColumn* y = mRun->CreateColumn(L"Y");
    x->ReserveMoreCells(kPoints);
    y->ReserveMoreCells(kPoints);
    for (int i = 0; i < kPoints; ++i)
    {
        x->AppendValue(i);
        // All values but one lie between 20 and 26, so anything blue well above 26 can only come
        // from the spike at 95.
        y->AppendValue(i == kSpike ? 95 : 20 + (i % 7));
    }
    y->SetColor(kBlue);
    y->SetPointStyle(0);
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    graph->SetXMin(0);
    graph->SetXMax(kPoints);
    const QImage image = Render(graph);
    RecordingDC recording;
    GXDrawingContext context = GraphContext(&recording);
    const GIntPoint top = context.LogicalToDevice(graph->DataToLocal(GRealPoint(kSpike, 95), false));
    // The value 30 is just above the ordinary points. Halfway between it and the top, at about 62,
    // only the line going up to the spike and down again can colour a pixel.
    const GIntPoint base = context.LogicalToDevice(graph->DataToLocal(GRealPoint(kSpike, 30), false));
    bool reached = false;
    // A neighbourhood of three by three pixels allows for the rounding of the line's position and
    // width.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            reached = reached || IsBlue(image.pixel(top.x + dx, top.y + dy));
    EXPECT_TRUE(reached) << "the spike's top at " << top.x << "," << top.y;
    // The line runs up to it and down again: the column is blue between.
    EXPECT_TRUE(IsBlue(image.pixel(top.x, (top.y + base.y) / 2)) ||
                IsBlue(image.pixel(top.x + 1, (top.y + base.y) / 2)) ||
                IsBlue(image.pixel(top.x - 1, (top.y + base.y) / 2)));
    // No other column reaches that high.
    for (int col = 0; col < image.width(); ++col)
    {
        if (std::abs(col - top.x) > 2)
        {
            EXPECT_FALSE(IsBlue(image.pixel(col, top.y))) << col;
        }
    }
}

// Overlay tests draw on a recording device: the examine line is the one
// vertical polyline, circles are ellipses.
namespace
{
int Ellipses(const RecordingDC& device)
{
    return static_cast<int>(std::count_if(device.mCalls.begin(), device.mCalls.end(),
                                          [](const std::string& call) { return call.rfind("ellipse", 0) == 0; }));
}

// The ellipse call of an examine circle centred on the local point.
std::string CircleCall(const GXDrawingContext& context, const GRealPoint& at)
{
    // The circle has a radius of 0.05 inch, so its box is about 10 pixels across at 100 pixels an
    // inch. The rectangle goes through the same conversion as the drawing, so that the rounded
    // corners and thus the texts can be equal.
    const PlatformRect circle =
        context.LogicalToDevice(GRealRect(at.x - 0.05, at.y - 0.05, at.x + 0.05, at.y + 0.05));
    std::ostringstream call;
    call << "ellipse (" << circle.left << "," << circle.top << "," << circle.right << "," << circle.bottom << ")";
    return call.str();
}

// Draws the examine line afresh; whether it has a circle centred on the data point.
bool DrawsExamineCircleAt(GUIGraphCartesian* graph, GXDrawingContext& context, RecordingDC& device,
                          const GRealPoint& at)
{
    // Calls left from an earlier drawing would make the search find an old circle, so they are
    // cleared first. The data point is mapped by the left Y axis.
    device.mCalls.clear();
    graph->XDrawExamineLine(&context);
    return std::find(device.mCalls.begin(), device.mCalls.end(),
                     CircleCall(context, graph->DataToLocal(at, false))) != device.mCalls.end();
}

// A readout of a width the test chooses, and the examine data the test sets.
class ReadoutGraph : public GUIGraphCartesian
{
public:
    using GUIGraphCartesian::GUIGraphCartesian;
    // Returns the text set by the test in place of one made from the mouse position, so the width
    // of the readout is controlled without moving a mouse.
    std::wstring BuildMousePositionText(GXDrawingContext*) override { return mReadout; }
    std::wstring mReadout;
};
} // namespace

TEST_F(Graph2D, TheExamineLineShowsOnlyInsideTheXRangeWithACirclePerExaminedTrace)
{
    GColumn* x = Column(L"X", {10, 20, 30});
    GColumn* y = Column(L"Y", {40, 50, 60});
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    graph->SetExamineShown(true);
    graph->GetExaminePoints().push_back(SExaminePoint{20, 50, x->GetID(), y->GetID(), 1});
    RecordingDC device;
    GXDrawingContext context = GraphContext(&device);
    graph->ResizeElementAreas(&context);
    // Both ends of the range, 0 and 100, still show the line; just below or well above it
    // disappears together with its circle. At 0 there is no data, but the circle comes from the
    // list entry made above and not from the position.
    const struct
    {
        double x;
        bool drawn;
    } cases[] = {{20, true}, {0, true}, {100, true}, {-0.5, false}, {150, false}};
    // The examined points are made by hand here: the position is moved
    // without recomputing them.
    for (const auto& c : cases)
    {
        // The qualified call runs the base class' version. The graph's own would compute the
        // examined points anew and replace the hand-made one.
        graph->GUIGraph::SetExaminePosition(GRealPoint(c.x, 0));
        device.mCalls.clear();
        graph->XDrawExamineLine(&context);
        EXPECT_EQ(c.drawn ? 1 : 0, Ellipses(device)) << c.x;
        EXPECT_EQ(c.drawn, !device.Polylines(false).empty()) << c.x;
    }
    // Interpolating puts the circle on the trace at the examine x.
    graph->SetInterpolationShown(true);
    graph->GUIGraph::SetExaminePosition(GRealPoint(25, 0));
    // The examine x of 25 is halfway between the points (20, 50) and (30, 60), so the interpolated
    // value is 55. No row has that x.
    EXPECT_TRUE(DrawsExamineCircleAt(graph, context, device, GRealPoint(25, 55)));
    EXPECT_EQ(1, Ellipses(device));

    // With a model plotted, only the model gets a circle.
    auto* model = new GFunctionModel(GDataSet::GetOrCreateCurveFitDataSet());
    model->SetFunctionType(0, 1.0, L"x");
    // With the coefficient 2 the model gives 2 * 25 = 50 at the examine x, different from the
    // trace's interpolated 55, so the position of the one remaining circle tells which of them it
    // marks.
    model->SetCoefficients({2});
    GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(model, false);
    ASSERT_DOUBLE_EQ(50, model->CalculateValue(25));
    graph->AddTrace(model->GetID(), x->GetID());
    EXPECT_TRUE(DrawsExamineCircleAt(graph, context, device, GRealPoint(25, 50)));
    EXPECT_EQ(1, Ellipses(device));
}

TEST_F(Graph2D, ATextBaseColumnPutsTheExamineCircleAtTheRowAfterIt)
{
    GColumn* names = mRun->CreateColumn(L"Sample");
    for (const wchar_t* text : {L"a", L"b", L"c"})
        names->AppendText(text);
    GColumn* y = Column(L"Y", {40, 50, 60});
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), names->GetID());
    graph->SetExamineShown(true);
    graph->SetExaminePosition(GRealPoint(2, 0));
    // The entry names row 1, and a text cell has no number to serve as x, so the circle stands at
    // row + 1 = 2. It is added after the position is set, because setting the position works out
    // the examined points anew.
    graph->GetExaminePoints().push_back(SExaminePoint{0, 50, names->GetID(), y->GetID(), 1});
    RecordingDC device;
    GXDrawingContext context = GraphContext(&device);
    graph->ResizeElementAreas(&context);
    EXPECT_TRUE(DrawsExamineCircleAt(graph, context, device, GRealPoint(2, 50)));
}

TEST_F(Graph2D, ARunStartedLaterGetsItsExamineCircleAtTheSameClockTime)
{
    GColumn* t1 = Column(L"Clock", {0, 1, 2});
    GColumn* y1 = Column(L"Level", {0, 10, 20});
    GDataSet* late = Brain().GetDataWorld()->CreateDataSet(L"Late");
    GColumn* t2 = late->CreateColumn(L"Clock");
    GColumn* y2 = late->CreateColumn(L"Level");
    for (double v : {0.0, 1.0})
    {
        t2->AppendValue(v);
        y2->AppendValue(100 + v);
    }
    for (GColumn* t : {t1, t2})
        t->SetDataType(1);
    // The second run starts 60 seconds after the first, so its row at 1 second lies at 61 on the
    // first run's clock, where its value is 101. No row of the first run is there.
    t1->SetStartTime(1'600'000'000);
    t2->SetStartTime(1'600'000'060);
    GUIGraphCartesian* graph = AddGraph();
    // Both axes are widened to 200, because the expected Y of 101 would lie beyond the default
    // maximum of 100.
    graph->SetXMax(200, false);
    graph->SetValueAxisMax(200);
    graph->SetTraces({{t1->GetID(), y1->GetID()}, {t2->GetID(), y2->GetID()}}, true);
    graph->SetBaseColumnID(t1->GetID(), false);
    graph->SetTraces({{t1->GetID(), y1->GetID()}, {t2->GetID(), y2->GetID()}}, true);
    graph->SetExamineShown(true);
    graph->SetExaminePosition(GRealPoint(61, 0));
    RecordingDC device;
    GXDrawingContext context = GraphContext(&device);
    graph->ResizeElementAreas(&context);
    EXPECT_TRUE(DrawsExamineCircleAt(graph, context, device, GRealPoint(61, 101)));
}

// A column deleted while its live value shows, or a model while its examine
// circle shows, is passed over on the next paint.
TEST_F(Graph2D, LiveValuesAndModelsDeletedWhileShownArePassedOver)
{
    GColumn* x = Column(L"X", {1, 2});
    GColumn* y = Column(L"Y", {3, 4});
    y->SetPointStyle(1);
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    graph->SetShowLiveEWEValues(true);
    RecordingDC device;
    GXDrawingContext context = GraphContext(&device);
    graph->ResizeElementAreas(&context);
    graph->GetLiveEWEValues() = {SLiveEWEValue{50, 0}};
    device.mCalls.clear();
    graph->XDrawAfterCachedBitmap(&context);
    EXPECT_EQ(0, Ellipses(device)) << "one entry is the X value alone";
    GColumn* gone = Column(L"Gone", {5, 6});
    const int goneID = gone->GetID();
    // The first entry is the X value and gets no circle. The others refer to their columns by ID,
    // so when one column is deleted its entry can still be looked up and found to lead nowhere;
    // only Y's circle is left.
    graph->GetLiveEWEValues() = {SLiveEWEValue{50, 0}, SLiveEWEValue{60, goneID}, SLiveEWEValue{70, y->GetID()}};
    ASSERT_TRUE(GStdObject::DeleteChildByID(mRun, goneID));
    device.mCalls.clear();
    graph->XDrawAfterCachedBitmap(&context);
    EXPECT_EQ(1, Ellipses(device));

    // A plotted model deleted while the examine line interpolates.
    auto* model = new GFunctionModel(GDataSet::GetOrCreateCurveFitDataSet());
    model->SetFunctionType(0, 1.0, L"x");
    GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(model, false);
    graph->AddTrace(model->GetID(), x->GetID());
    // The deletion leaves the local pointer dangling, so model is not used after this. The trace
    // list was given the model's ID, which now finds nothing.
    ASSERT_TRUE(GStdObject::DeleteChildByID(GDataSet::GetOrCreateCurveFitDataSet(), model->GetID()));
    graph->SetExamineShown(true);
    graph->SetInterpolationShown(true);
    graph->SetExaminePosition(GRealPoint(50, 0));
    // Live values draw circles as well, so they are emptied to make the count below one of examine
    // circles only.
    graph->GetLiveEWEValues().clear();
    device.mCalls.clear();
    graph->XDrawAfterCachedBitmap(&context);
    // Beyond its data the trace reads its last point; the model draws none.
    EXPECT_EQ(1, Ellipses(device)) << "the trace's end point only: the model is gone";
}

TEST_F(Graph2D, TangentsAreThreePixelsWideAndSixWithThickLines)
{
    GColumn* x = Column(L"X", {10, 20, 30});
    GColumn* y = Column(L"Y", {40, 50, 60});
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    // The position is at the middle row, which has a neighbour on each side, so the trace has a
    // slope there.
    graph->SetExaminePosition(GRealPoint(20, 0));
    RecordingDC device;
    GXDrawingContext context = GraphContext(&device);
    graph->ResizeElementAreas(&context);
    GPreferences* prefs = Brain().GetPreferences();
    for (bool thick : {false, true})
    {
        // The width is read from the preferences at drawing time, so switching it between two
        // drawings is enough and needs no new layout.
        prefs->mThickGraphLines = thick;
        device.mCalls.clear();
        graph->XDrawTangentLines(&context);
        const std::string width = thick ? "pen rgb(0,0,0) 6" : "pen rgb(0,0,0) 3";
        EXPECT_NE(device.mCalls.end(), std::find(device.mCalls.begin(), device.mCalls.end(), width)) << thick;
        EXPECT_TRUE(std::any_of(device.mCalls.begin(), device.mCalls.end(),
                                [](const std::string& call) { return call.rfind("polyline", 0) == 0; }));
    }
    prefs->mThickGraphLines = false;
}

TEST_F(Graph2D, AWiderReadoutMovesTheXTitleAtTheNextDrawingAndAnUnchangedOneRedrawsNothing)
{
    auto* graph = new ReadoutGraph(mPage);
    mPage->InsertObject(graph, 0, false);
    graph->SetXBounds(GRealRect(1, 1, 7, 5));
    graph->SetCursorStatusShown(true);
    RecordingDC device;
    GXDrawingContext context = GraphContext(&device);
    graph->ResizeElementAreas(&context);
    // The flag is cleared after the layout, so when it is found set again the readout drawn in
    // between must have set it.
    graph->SetContentDirty(false);
    graph->mReadout = L"X: 1.23  Y: 4.56";
    graph->XDrawAfterCachedBitmap(&context);
    EXPECT_TRUE(graph->IsContentDirty());
    const double width = graph->GetMousePositionWidth();
    EXPECT_GT(width, 0.0);
    graph->SetContentDirty(false);
    // The same text has the same width and must leave the flag alone. If each overlay drawing set
    // it, every drawing would ask for another one.
    graph->XDrawAfterCachedBitmap(&context);
    EXPECT_FALSE(graph->IsContentDirty()) << "the same width";
    graph->mReadout = L"X: 1.23456789  Y: 4.56789012345";
    graph->XDrawAfterCachedBitmap(&context);
    EXPECT_TRUE(graph->IsContentDirty());
    EXPECT_GT(graph->GetMousePositionWidth(), width);
}

namespace
{
// An integral box holding the area its integration would have left.
template <class Box>
class ShadedBox : public Box
{
public:
    using Box::Box;
    // The polygon member belongs to a base class that depends on the template parameter, so it is
    // found only through this->. The box takes over the vector passed in.
    void SetPolygon(std::vector<GRealPoint> polygon) { this->mShadingPolygon = std::move(polygon); }
};
using ShadedIntegral = ShadedBox<GUIHelperDataIntegral>;
using ShadedPeak = ShadedBox<GUIHelperDataGCPeakIntegral>;

bool IsPeakGreen(QRgb pixel)
{
    // Matches the exact colour of the peak marker, not a range around it, so blends with white or
    // with the trace are not counted.
    return qRed(pixel) == 102 && qGreen(pixel) == 204 && qBlue(pixel) == 102;
}
bool IsSeparatorGray(QRgb pixel)
{
    // The grid lines have this very grey too, so the place that is looked at has to be chosen
    // between them.
    return qRed(pixel) == 128 && qGreen(pixel) == 128 && qBlue(pixel) == 128;
}
bool IsBlack(QRgb pixel)
{
    return qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) < 40;
}

// The polygon of a range from x0 to x1 under a flat trace at height y.
std::vector<GRealPoint> Area(double x0, double x1, double y)
{
    // The outline goes up the left side, along the top through the middle and down the right side.
    // Area(2, 4, 50) is (2, 0), (2, 50), (3, 50), (4, 50), (4, 0), so its first and last points
    // also give the range.
    return {GRealPoint(x0, 0), GRealPoint(x0, y), GRealPoint((x0 + x1) / 2, y), GRealPoint(x1, y), GRealPoint(x1, 0)};
}
} // namespace

// Adds to the graph tests one graph with a flat blue trace at 50 over x from 0 to 10, and a way to
// attach integral boxes whose shaded area is given and not computed. Boxes are tied to the graph
// and to the trace by ID, and the graph draws their areas when it is rendered. Pixel and
// CountBetween turn data positions into places in the rendered image.
class Graph2DAreas : public Graph2D
{
protected:
    void SetUp() override
    {
        mX = Column(L"Time", {0, 10});
        mY = Column(L"Signal", {50, 50});
        mY->SetColor(kBlue);
        mGraph = AddGraph();
        mGraph->AddTrace(mY->GetID(), mX->GetID());
        mGraph->SetXMin(0);
        mGraph->SetXMax(10);
    }
    template <class Box>
    Box* AddBox(std::vector<GRealPoint> polygon)
    {
        auto* box = new Box(mPage);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        box->SetSubordinateToID(mGraph->GetID());
        // The box is made subordinate to the graph and listed among its broadcast targets, so that
        // each knows of the other before the range is set.
        mGraph->AddBroadcastTarget(box->GetID());
        // The ends of the range are read from the polygon's first and last points, so this has to
        // precede the move on the next statement. An empty polygon has no such points and must not
        // be passed.
        box->InitializeRangeAndTrace(polygon.front().x, polygon.back().x, mY->GetID());
        box->SetPolygon(std::move(polygon));
        return box;
    }
    // The device pixel of a data point of the left axis.
    QPoint Pixel(double x, double y)
    {
        RecordingDC device;
        GXDrawingContext context = GraphContext(&device);
        // The layout is run again with the mapping that Render uses, so the pixel fits the image
        // even after axis settings have changed in between.
        mGraph->ResizeElementAreas(&context);
        const GIntPoint p = context.LogicalToDevice(mGraph->DataToLocal(GRealPoint(x, y), false));
        return QPoint(p.x, p.y);
    }
    int CountBetween(const QImage& image, bool (*is)(QRgb), double x0, double x1)
    {
        const PlatformRect plot = DevicePlot(mGraph);
        const QPoint a = Pixel(x0, 0);
        const QPoint b = Pixel(x1, 0);
        // Only the x of the two pixels is used; the strip covers the full height of the plot. Its
        // right edge is not included, so a line exactly at x1 is not counted.
        return Count(image, is, PlatformRect{a.x(), plot.top, b.x(), plot.bottom}, true);
    }

    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
    GUIGraphCartesian* mGraph = nullptr;
};

TEST_F(Graph2DAreas, AnIntegralFillsItsAreaInTheTraceColourOrItsBackgroundColourAndNothingWhenItsTraceIsHidden)
{
    auto* box = AddBox<ShadedIntegral>(Area(2, 4, 50));
    QImage image = Render(mGraph);
    // The probe is in the middle of the range and at half the height of the area, away from the
    // trace at 50, so its colour comes from the filling. The other probe, at x = 6, is under the
    // trace but outside the range.
    const QPoint inside = Pixel(3, 25);
    EXPECT_TRUE(IsBlue(image.pixel(inside))) << "filled in the trace's colour";
    EXPECT_FALSE(IsBlue(image.pixel(Pixel(6, 25)))) << "only over its range";

    box->SetBackgroundColor(kRed);
    // A background colour alone does not change the filling; the switch makes the box use it in
    // place of the trace's colour.
    box->SetFillWithBackgroundColor(true);
    image = Render(mGraph);
    EXPECT_TRUE(IsRed(image.pixel(inside)));

    // On a log axis the points at zero stand on the axis' minimum.
    mGraph->SetValueAxisMin(1);
    mGraph->SetValueAxisMax(100);
    mGraph->SetValueAxisLog(true);
    image = Render(mGraph);
    // On the axis from 1 to 100 the value 2 is only about 15 percent up the plot. It is red only
    // if the polygon's corners at zero, which have no logarithm, are placed at the lower edge.
    EXPECT_TRUE(IsRed(image.pixel(Pixel(3, 2)))) << "the area reaches down to the axis";

    mY->SetVisible(false);
    image = Render(mGraph);
    EXPECT_FALSE(IsRed(image.pixel(Pixel(3, 2))));
}

TEST_F(Graph2DAreas, APeakDrawsItsMarkerAndASeparatorOnEachSideWithANeighbourInItsGroup)
{
    // The first three peaks share their edges at 3 and 5, and the fourth stands apart. Touching is
    // not enough to form a group: until the ends of a group are set, no separator is drawn.
    auto* left = AddBox<ShadedPeak>(Area(1, 3, 40));
    auto* middle = AddBox<ShadedPeak>(Area(3, 5, 40));
    auto* right = AddBox<ShadedPeak>(Area(5, 7, 40));
    auto* alone = AddBox<ShadedPeak>(Area(8, 9, 40));
    QImage image = Render(mGraph);
    // Between the grid lines (of the same grey) at the peaks' edges.
    const auto separatorAt = [&](double x)
    {
        const QPoint p = Pixel(x, 30);
        for (int dx = -1; dx <= 1; ++dx)
            if (IsSeparatorGray(image.pixel(p.x() + dx, p.y())))
                return true;
        return false;
    };
    EXPECT_FALSE(separatorAt(3)) << "peaks alone have no separators";
    EXPECT_FALSE(separatorAt(5));
    EXPECT_EQ(0, Count(image, IsPeakGreen, DevicePlot(mGraph), true)) << "no marker";

    for (ShadedPeak* peak : {left, middle, right})
    {
        // Each member gets both ends of the group, the outer two being their own end on one side.
        // A peak that is its group's end has no neighbour there and draws no separator on that
        // side.
        peak->SetLeftmostPeak(left);
        peak->SetRightmostPeak(right);
    }
    alone->SetMarkerX(8.5);
    image = Render(mGraph);
    // Separators at 3 and 5, each drawn by the peak on either side; none at
    // the group's outer edges.
    EXPECT_TRUE(separatorAt(3));
    EXPECT_TRUE(separatorAt(5));
    EXPECT_FALSE(separatorAt(1));
    EXPECT_FALSE(separatorAt(7));
    // The marker crosses the whole plot at its x.
    const PlatformRect plot = DevicePlot(mGraph);
    const QPoint marker = Pixel(8.5, 0);
    // Rows are counted, not pixels: the search leaves a row at the first green pixel, so a marker
    // two pixels wide does not count twice. Two rows are allowed to fail, for the ends of the line
    // at the plot's edges.
    int green = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
        for (int dx = -1; dx <= 1; ++dx)
            if (IsPeakGreen(image.pixel(marker.x() + dx, y)))
            {
                ++green;
                break;
            }
    EXPECT_GE(green, plot.bottom - plot.top - 2);
    EXPECT_EQ(0, CountBetween(image, IsPeakGreen, 0, 8));
}

TEST_F(Graph2DAreas, BracketsInsideAGroupOfPeaksGiveWayToItsSeparators)
{
    auto* left = AddBox<ShadedPeak>(Area(1, 3, 40));
    auto* right = AddBox<ShadedPeak>(Area(3, 5, 40));
    // Each peak is told only of the end on its neighbour's side, which is what joins the two ends
    // that meet at x = 3.
    left->SetRightmostPeak(right);
    right->SetLeftmostPeak(left);
    // The graph lays its brackets out at both ends of each box's range.
    const QImage image = Render(mGraph);
    RecordingDC device;
    GXDrawingContext context = GraphContext(&device);
    const auto bracketOf = [&](GUIObject* peak, bool isStart)
    {
        // The graph's list still contains the inner brackets, though they are not drawn, so their
        // places can be found by peak and side and then examined in the image.
        for (const SHelperBracket& bracket : mGraph->GetHelperBrackets())
            if (bracket.helperID == peak->GetID() && bracket.isStart == isStart)
            {
                const PlatformRect r = context.LogicalToDevice(bracket.rect);
                // The QRect is made from two corner points and includes both of them, so right()
                // gives back the bracket's right edge itself.
                return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
            }
        // The failure has to be reported here. An empty QRect gives a count of zero black pixels,
        // which would pass as an undrawn bracket in the two expectations for the inner ones.
        ADD_FAILURE() << "no bracket";
        return QRect();
    };
    const std::vector<QRect> drawn = {bracketOf(left, true), bracketOf(left, false), bracketOf(right, true),
                                      bracketOf(right, false)};
    if (const char* path = std::getenv("DUNMAR_GRAPH_PNG"))
        image.save(path);
    const auto blackIn = [&](const QRect& r)
    {
        // The bracket's top edge, away from the trace.
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            n += IsBlack(image.pixel(x, r.top())) ? 1 : 0;
        return n;
    };
    EXPECT_GT(blackIn(drawn[0]), 2) << "the group's first bracket";
    EXPECT_EQ(0, blackIn(drawn[1])) << "the end bracket of the left peak";
    EXPECT_EQ(0, blackIn(drawn[2])) << "the start bracket of the right peak";
    EXPECT_GT(blackIn(drawn[3]), 2) << "the group's last bracket";
}
