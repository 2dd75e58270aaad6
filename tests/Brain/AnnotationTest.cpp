// Text annotations and their arrowheads on a graph and on other objects:
// sizing to the text, the arrowheads' spots, count and deletion, leader
// lines, the nearest edge midpoint, the arrowheads' anchors through zooms,
// drags and unit changes, their drawing, and the document elements with the
// rules for older documents.
#include "PageFixture.h"

#include "CPainterDC.h"
#include "ControllerDouble.h"
#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUIArrowhead.h"
#include "GUIConstant.h"
#include "GUIGraphCartesian.h"
#include "GUIRect.h"
#include "GUITextAnnotation.h"
#include "GXDrawingContext.h"
#include "SUnitChange.h"
#include "ScopedCommaUser.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The whole 10 by 7.5 in page at 100 pixels per inch, on an image.
struct PageImage
{
    // QImage leaves the pixels of a new image undefined, so the comma expression fills it white
    // before the painter opens on it.
    PageImage() : image(1000, 750, QImage::Format_RGB32), painter((image.fill(Qt::white), &image)), device(&painter)
    {
        // One page inch becomes 100 pixels on both axes, so the page point (2.5, 3) lands on pixel
        // (250, 300). The pixel checks further down rely on this factor.
        context.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 1000, 750));
        context.mResolution = 100;
        context.mDeviceContext = &device;
    }
    // The order of these members matters: they are built from top to bottom, the painter on the
    // image and the device on the painter. They go in reverse, so the painter finishes before its
    // image is freed.
    QImage image;
    QPainter painter;
    CPainterDC device;
    GXDrawingContext context{true};
};

// Counts the recorded calls that begin with the prefix. Searching with rfind from position 0 can
// match only at the start, so a prefix appearing later in a call does not count.
int Count(const RecordingDC& device, const std::string& prefix)
{
    return static_cast<int>(std::count_if(device.mCalls.begin(), device.mCalls.end(),
                                          [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

class Annotations : public PageFixture
{
protected:
    // Position is twice Time and Velocity equals Time, row by row. The creation order Time,
    // Position, Velocity matters to the time collection test, which looks for the first sensor
    // column.
    Annotations()
    {
        Page().ChangePageBounds(GRealRect(0.0, 0.0, 10.0, 7.5));
        mRun = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        mX = Column(L"Time", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        mY = Column(L"Position", {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20});
        mRight = Column(L"Velocity", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    }
    GColumn* Column(const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = mRun->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    // A graph at (1, 1, 7, 5) of Position (0 to 20) against Time (0 to 10),
    // with Velocity (0 to 10) on the right axis when asked, laid out.
    GUIGraphCartesian* AddGraph(bool rightAxis = false)
    {
        auto* graph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        graph->AddTrace(mY->GetID(), mX->GetID());
        if (rightAxis)
        {
            graph->AddTraceOnRightYAxis(mRight->GetID());
            graph->SetRightYAxis(true);
            graph->SetRightYMin(0);
            graph->SetRightYMax(10);
        }
        // The limits are fixed by hand, so expected positions follow from round ranges: Time 5 and
        // Position 10 mark the middle of the plot.
        graph->SetXMin(0);
        graph->SetXMax(10);
        graph->SetValueAxisMin(0);
        graph->SetValueAxisMax(20);
        Layout(graph);
        return graph;
    }
    // Runs the sizing pass against a throwaway image. Only the areas the object works out for
    // itself outlive the call.
    static void Layout(GUIObject* object)
    {
        PageImage page;
        object->ResizeElementAreas(&page.context);
    }
    // An annotation hanging on the object, at the bounds.
    GUITextAnnotation* Annotate(GUIObject* object, const GRealRect& bounds)
    {
        auto* annotation = dynamic_cast<GUITextAnnotation*>(GDocument::CreateGUIObjectOfType(81, mPage));
        EXPECT_NE(nullptr, annotation);
        EXPECT_TRUE(mPage->InsertObject(annotation, 0, false));
        object->AddSubordinateObject(annotation);
        annotation->SetXBounds(bounds);
        annotation->SetSubordinateOffset(bounds.GetOffsetFrom(object->GetXBounds()));
        return annotation;
    }
    // The tests depend on the order of this list: index 0 and front() are the oldest arrowhead,
    // back() is the one made last.
    static std::vector<GUIArrowhead*> Arrowheads(GUITextAnnotation* annotation)
    {
        std::vector<GUIObject*> objects;
        annotation->GetSubordinateObjects(objects, 93);
        std::vector<GUIArrowhead*> arrowheads;
        for (GUIObject* object : objects)
            arrowheads.push_back(dynamic_cast<GUIArrowhead*>(object));
        return arrowheads;
    }
    static GRealPoint Centre(const GUIObject* object) { return object->GetXBounds().Center(); }
    // The page point of a data point of the graph.
    static GRealPoint PagePoint(GUIGraph2D* graph, double x, double y, bool right = false)
    {
        return graph->LocalToPage(graph->DataToLocal(GRealPoint(x, y), right));
    }
    // The leader lines the annotation draws into its object's overlay.
    static int Leaders(GUITextAnnotation* annotation)
    {
        RecordedDrawing drawing;
        annotation->XDrawSubordinateData(&drawing.context);
        return Count(drawing.device, "polyline");
    }
    // Whether the arrowhead draws its triangle.
    static bool DrawsTriangle(GUIArrowhead* arrowhead)
    {
        RecordedDrawing drawing;
        arrowhead->XDrawSelf(&drawing.context);
        return Count(drawing.device, "polygon") == 1;
    }
    void SetFileVersion(const std::wstring& version) { Document().SetFileVersion(version); }

    GDataSet* mRun = nullptr;
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
    GColumn* mRight = nullptr;
};

TEST_F(Annotations, TextWidensTheAnnotationToThePageEdgeThenWrapsAndOneBelowThePageMovesUp)
{
    GUIRect* target = new GUIRect(mPage);
    ASSERT_TRUE(mPage->InsertObject(target, 0, false));
    // The target covers the page from its origin, so the annotation's offset from it is the same
    // as its page position.
    target->SetXBounds(GRealRect(0, 0, 10, 7.5));
    GUITextAnnotation* annotation = Annotate(target, GRealRect(7.5, 2, 8.83, 2.33));
    PageImage page;
    annotation->SetText(L"Short");
    annotation->ResizeElementAreas(&page.context);
    const GRealRect shortText = annotation->GetXBounds();
    EXPECT_EQ(7.5, shortText.left);
    EXPECT_LT(shortText.right, 8.83) << "narrower than the default, down to the text";
    // However short the text, the width does not drop below 0.33.
    EXPECT_GE(shortText.Width(), 0.33);

    annotation->SetText(L"A much longer note about the motion of the cart on the track, which slows down as it "
                        L"climbs the ramp and speeds up on the way back");
    annotation->ResizeElementAreas(&page.context);
    const GRealRect wrapped = annotation->GetXBounds();
    // Together with the next check this allows a right edge from 9.89 to 10: wrapping at a word
    // may leave a small gap, but passing the page edge is a failure.
    EXPECT_NEAR(10.0, wrapped.right, 0.11) << "up to the page's edge";
    EXPECT_LE(wrapped.right, 10.0);
    EXPECT_GT(wrapped.Height(), 2 * shortText.Height()) << "wrapped onto more lines";

    // The box starts at 7.3 and already ends below the page, at 7.63. Three lines need still more
    // height, so the bottom has to settle at 7.5 and the top has to rise, while the left edge
    // stays at 2.
    annotation->SetXBounds(GRealRect(2, 7.3, 3.33, 7.63));
    annotation->SetSubordinateOffset(GRealPoint(2, 7.3));
    annotation->SetText(L"one\ntwo\nthree");
    annotation->ResizeElementAreas(&page.context);
    const GRealRect low = annotation->GetXBounds();
    EXPECT_NEAR(7.5, low.bottom, 1e-9);
    EXPECT_LT(low.top, 7.3);
    EXPECT_EQ(2, low.left);
}

TEST_F(Annotations, NewArrowheadsStepRightAndDownFromTheCornerInsideThePlotAndTheLastGoFirst)
{
    GUIGraphCartesian* graph = AddGraph();
    const GRealRect plot = graph->GetArrowheadAnchorRect();
    // Close to the plot's right edge, so that the later spots are pulled in.
    const double left = plot.right - 1.33 - 0.9;
    GUITextAnnotation* annotation = Annotate(graph, GRealRect(left, 2, left + 1.33, 2.33));
    annotation->SetNumberOfArrowheads(3);
    const std::vector<GUIArrowhead*> arrowheads = Arrowheads(annotation);
    ASSERT_EQ(3u, arrowheads.size());
    const GRealRect a = annotation->GetXBounds();
    // The first spot is 0.5 to the right of the bottom right corner, and each later one is 0.25
    // further right and 0.25 further down.
    const GRealPoint spots[] = {{a.right + 0.5, a.bottom}, {a.right + 0.75, a.bottom + 0.25},
                                {a.right + 1.0, a.bottom + 0.5}};
    for (int i = 0; i < 3; ++i)
    {
        // Only x is limited here, because the spots run off the plot's right side and not its
        // bottom.
        const GRealPoint expected(std::min(spots[i].x, plot.right), spots[i].y);
        EXPECT_NEAR(expected.x, Centre(arrowheads[i]).x, 1e-9) << i;
        EXPECT_NEAR(expected.y, Centre(arrowheads[i]).y, 1e-9) << i;
        // Anchored to the data value at its centre.
        const GRealPoint data = graph->LocalToData(graph->PageToLocal(expected), false);
        EXPECT_NEAR(data.x, arrowheads[i]->GetAnchor().x, 1e-9) << i;
        EXPECT_NEAR(data.y, arrowheads[i]->GetAnchor().y, 1e-9) << i;
    }
    // These two checks guard the setup: if the plot area changed so that the third spot no longer
    // fell just outside, the case above would prove nothing.
    EXPECT_LT(spots[2].x, plot.right + 1) << "the case pulls a spot in";
    EXPECT_GT(spots[2].x, plot.right);
    EXPECT_EQ(3, annotation->GetSGUITextAnnotationDlgOptions().arrowheadCount);

    annotation->SetNumberOfArrowheads(1);
    const std::vector<GUIArrowhead*> left1 = Arrowheads(annotation);
    ASSERT_EQ(1u, left1.size());
    // The same object must survive, not merely one arrowhead: lowering the count deletes from the
    // end of the list.
    EXPECT_EQ(arrowheads[0], left1[0]);
    // Passes if the call returns false or if no arrowhead is left after it. The next check expects
    // an empty list, so an index past the end must have taken the one remaining arrowhead.
    EXPECT_FALSE(annotation->DeleteArrowhead(5) && annotation->GetNumberOfArrowheads() != 0);
    EXPECT_FALSE(annotation->DeleteArrowhead(0)) << "none left";
}

TEST_F(Annotations, DuringATimeCollectionANewArrowheadPointsAtTheNewestPointOfTheFirstSensorColumn)
{
    GUIGraphCartesian* graph = AddGraph(true);
    GUITextAnnotation* annotation = Annotate(graph, GRealRect(2, 2, 3.33, 2.33));
    TestDUDBrain controller;
    controller.CreateDefaultCollectionRecord();
    controller.GetCollectionRecord(true)->SetCollectMode(0);
    controller.mCollecting = true;
    controller.mLatestDataSet = mRun;
    // Declared after the controller, so it is destroyed first and the controller outlives its use.
    ScopedDUDBrain scoped(&controller);
    mX->SetLatestValue(6);
    mY->SetLatestValue(12);
    mRight->SetLatestValue(3);
    // The first sensor column after the base column gives the point.
    mX->SetSensorColumn(true);
    mRight->SetSensorColumn(true);
    annotation->CreateNewArrowhead(0);
    GUIArrowhead* arrowhead = Arrowheads(annotation).back();
    EXPECT_TRUE(arrowhead->IsOnRightAxis());
    EXPECT_NEAR(PagePoint(graph, 6, 3, true).x, Centre(arrowhead).x, 1e-9);
    EXPECT_NEAR(PagePoint(graph, 6, 3, true).y, Centre(arrowhead).y, 1e-9);
    EXPECT_NEAR(3, arrowhead->GetAnchor().y, 1e-9);

    // Position comes before Velocity among the columns, so once marked it takes over and the next
    // arrowhead goes to (6, 12) on the left axis.
    mY->SetSensorColumn(true);
    annotation->CreateNewArrowhead(1);
    arrowhead = Arrowheads(annotation).back();
    EXPECT_FALSE(arrowhead->IsOnRightAxis());
    EXPECT_NEAR(PagePoint(graph, 6, 12).y, Centre(arrowhead).y, 1e-9);

    // A graph of another run: the usual spot, no point of the latest run.
    GDataSet* other = mBrain.GetDataWorld()->CreateDataSet(L"Other");
    controller.mLatestDataSet = other;
    // The argument sets the step of the usual spot: 0.5 + 2 * 0.25 = 1.0 to the right of the
    // annotation, and 1.25 for index 3 below.
    annotation->CreateNewArrowhead(2);
    const GRealRect a = annotation->GetXBounds();
    EXPECT_NEAR(a.right + 1.0, Centre(Arrowheads(annotation).back()).x, 1e-9);
    // With no latest data set at all the usual spot is used as well.
    controller.mLatestDataSet = nullptr;
    annotation->CreateNewArrowhead(3);
    EXPECT_NEAR(a.right + 1.25, Centre(Arrowheads(annotation).back()).x, 1e-9);
}

TEST_F(Annotations, LeaderLinesGoOnlyToArrowheadsOutsideTheAnnotationWhosePointIsInView)
{
    GUIGraphCartesian* graph = AddGraph();
    GUITextAnnotation* annotation = Annotate(graph, GRealRect(2, 2, 3.33, 2.33));
    annotation->SetNumberOfArrowheads(1);
    GUIArrowhead* arrowhead = Arrowheads(annotation).front();
    // The last value is the pointer type, where 1 draws a triangle.
    arrowhead->SetArrowheadOptions({true, false, false, true, true, 1});
    EXPECT_EQ(1, Leaders(annotation));
    EXPECT_TRUE(DrawsTriangle(arrowhead));

    // Pointer type 0: no triangle, the line stays.
    arrowhead->SetArrowheadOptions({false, false, false, true, true, 0});
    EXPECT_FALSE(DrawsTriangle(arrowhead));
    EXPECT_EQ(1, Leaders(annotation));

    // The arrowhead still exists and its point is still in the plot. Lying on the annotation is
    // enough to drop the line.
    arrowhead->CentreOn(annotation->GetXBounds().Center());
    EXPECT_EQ(0, Leaders(annotation)) << "on the annotation";
}

TEST_F(Annotations, TheNearestEdgeMidpointOfATallNarrowAnnotation)
{
    GUIGraphCartesian* graph = AddGraph();
    // The shape is 1 wide and 4 high, so the midpoints of the left and right sides are far from
    // the corners. That separates the rule from a plain search for the nearest midpoint.
    GUITextAnnotation* annotation = Annotate(graph, GRealRect(3, 1, 4, 5));
    struct Case
    {
        GRealPoint point;
        GRealPoint midpoint;
    };
    const GRealPoint left(3, 3), top(3.5, 1), right(4, 3), bottom(3.5, 5);
    // A point level with the annotation gets a side, one above or below it gets the top or bottom,
    // and only a point off a corner is decided by distance. For (1, 1.2) the top midpoint is
    // nearer (about 2.51 against 2.69), yet the left side is expected. For (2, 0) the top wins
    // with about 1.80 against 3.16.
    const Case cases[] = {
        {{1, 1.2}, left},    // beside it, near the top: the side, not the top
        {{6, 4.9}, right},   // beside it, near the bottom
        {{3.2, 0}, top},     {{3.9, 6}, bottom},
        {{3, 1}, left},      // on the corner: beside and above, left first
        {{2, 0}, top},       // off the corner: top nearer than left
        {{5, 6}, bottom},    // nearer the bottom than the right side
        {{3.5, 3}, left},    // inside, equally far from left and right
    };
    for (const Case& c : cases)
    {
        const GRealPoint got = annotation->GetNearestEdgeMidpoint(c.point);
        EXPECT_EQ(c.midpoint, got) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(Annotations, RemovingTheRightAxisDeletesExactlyItsArrowheads)
{
    GUIGraphCartesian* graph = AddGraph(true);
    GUITextAnnotation* annotation = Annotate(graph, GRealRect(2, 2, 3.33, 2.33));
    annotation->SetNumberOfArrowheads(5);
    std::vector<GUIArrowhead*> arrowheads = Arrowheads(annotation);
    // Two neighbours and the last one are on the right axis. A loop that deletes while it walks
    // the list would skip the second neighbour if it stepped on after a deletion.
    const bool onRight[] = {false, true, true, false, true};
    std::vector<GUIArrowhead*> kept;
    for (int i = 0; i < 5; ++i)
    {
        arrowheads[i]->SetOnRightAxis(onRight[i]);
        if (!onRight[i])
            kept.push_back(arrowheads[i]);
    }
    annotation->RightYAxisRemoved();
    // Compares pointers in order, so the arrowheads that stay must be the same objects in the same
    // sequence.
    EXPECT_EQ(kept, Arrowheads(annotation));
}

TEST_F(Annotations, AnArrowheadCannotBeDraggedOffThePlotButComesBackIntoIt)
{
    GUIGraphCartesian* graph = AddGraph();
    GUITextAnnotation* annotation = Annotate(graph, GRealRect(2, 2, 3.33, 2.33));
    annotation->SetNumberOfArrowheads(1);
    GUIArrowhead* arrowhead = Arrowheads(annotation).front();
    const GRealRect plot = graph->GetArrowheadAnchorRect();
    arrowhead->CentreOn(PagePoint(graph, 5, 10));
    const GRealRect inside = arrowhead->GetXBounds();
    // The target is half an inch beyond the right edge. The whole move is refused, not cut off at
    // the edge, and the anchor keeps its old value.
    arrowhead->CentreOn(GRealPoint(plot.right + 0.5, plot.top + 1));
    EXPECT_EQ(inside, arrowhead->GetXBounds()) << "refused";
    EXPECT_NEAR(5, arrowhead->GetAnchor().x, 1e-9);

    // From outside (the data moved away under it) it may come back.
    graph->SetXMin(20);
    graph->SetXMax(30);
    // With the axis now at 20 to 30, the anchor at 5 lies left of the plot. The message makes
    // arrowheads place themselves from their anchors again, but an off-plot result leaves the
    // bounds alone.
    annotation->Message(254, nullptr);
    EXPECT_EQ(inside, arrowhead->GetXBounds()) << "a place off the plot is not taken";
    // Puts the arrowhead in the page corner, outside the plot, without a drag. The move that
    // follows then starts outside and ends inside, and it must be accepted and set a new anchor.
    arrowhead->SetXBounds(GRealRect(0, 0, 0.33, 0.33));
    arrowhead->CentreOn(PagePoint(graph, 25, 4));
    EXPECT_NEAR(25, arrowhead->GetAnchor().x, 1e-9);
    EXPECT_NEAR(4, arrowhead->GetAnchor().y, 1e-9);
}

TEST_F(Annotations, ZoomingMovesAnArrowheadWithItsPointAndHidesItOutsideThePlot)
{
    GUIGraphCartesian* graph = AddGraph();
    GUITextAnnotation* annotation = Annotate(graph, GRealRect(2, 2, 3.33, 2.33));
    annotation->SetNumberOfArrowheads(1);
    GUIArrowhead* arrowhead = Arrowheads(annotation).front();
    arrowhead->SetArrowheadOptions({false, false, false, true, true, 1});
    arrowhead->CentreOn(PagePoint(graph, 8, 16));
    struct Case
    {
        double xMin, xMax;
        bool shown;
    };
    // The point has x = 8, so only the range 0 to 7 leaves it out. The ranges after it show that
    // an arrowhead hidden once comes back.
    const Case cases[] = {{5, 10, true}, {0, 7, false}, {6, 9, true}, {0, 10, true}};
    for (const Case& c : cases)
    {
        graph->SetXMin(c.xMin);
        graph->SetXMax(c.xMax);
        annotation->Message(254, nullptr);
        EXPECT_EQ(c.shown, DrawsTriangle(arrowhead)) << c.xMin << " to " << c.xMax;
        EXPECT_EQ(c.shown ? 1 : 0, Leaders(annotation)) << c.xMin << " to " << c.xMax;
        if (c.shown)
        {
            // The position is checked only while the point is shown, as an arrowhead whose point
            // is off the plot is not moved there.
            EXPECT_NEAR(PagePoint(graph, 8, 16).x, Centre(arrowhead).x, 1e-9);
            EXPECT_NEAR(PagePoint(graph, 8, 16).y, Centre(arrowhead).y, 1e-9);
        }
        // The anchor must hold in every case, even the hidden one: it is what brings the arrowhead
        // back to its point.
        EXPECT_NEAR(8, arrowhead->GetAnchor().x, 1e-9);
        EXPECT_NEAR(16, arrowhead->GetAnchor().y, 1e-9);
    }
}

TEST_F(Annotations, AUnitChangeConvertsTheAnchorOnlyForAColumnOnTheArrowheadsAxisOfAGraph)
{
    GUIGraphCartesian* graph = AddGraph(true);
    GUIRect* shape = new GUIRect(mPage);
    ASSERT_TRUE(mPage->InsertObject(shape, 0, false));
    shape->SetXBounds(GRealRect(7.5, 1, 9.5, 3));
    auto change = [&](GColumn* column)
    {
        SUnitChange record;
        record.columnID = column->GetID();
        // Multiplying by 100 makes a conversion unmistakable: a y of 5 turns into 500 or stays 5.
        record.conversion.expression = GTreeNode::ShareTree(GParser::ParseEquation(L"x*100"));
        return record;
    };
    struct Case
    {
        const char* what;
        bool onShape;
        bool rightAxis;
        GColumn* column;
        double y;
    };
    // A graph's anchor holds data values, and its y belongs to the axis the arrowhead is on, so
    // only a column drawn on that axis may change it. On a shape the anchor is a fraction of the
    // bounds, which no unit applies to, so 0.5 stays.
    const Case cases[] = {
        {"left axis, its column", false, false, mY, 500},
        {"left axis, the base column", false, false, mX, 5},
        {"left axis, a right-axis column", false, false, mRight, 5},
        {"right axis, its column", false, true, mRight, 500},
        {"right axis, a left-axis column", false, true, mY, 5},
        {"a fraction of a shape", true, false, mY, 0.5},
    };
    for (const Case& c : cases)
    {
        GUITextAnnotation* annotation =
            c.onShape ? Annotate(shape, GRealRect(8, 1.5, 9, 1.8)) : Annotate(graph, GRealRect(2, 2, 3.33, 2.33));
        annotation->SetNumberOfArrowheads(1);
        GUIArrowhead* arrowhead = Arrowheads(annotation).front();
        arrowhead->SetOnRightAxis(c.rightAxis);
        const double y = c.onShape ? 0.5 : 5.0;
        // The anchor is set after the axis, so the starting value is known whatever the change of
        // axis does to it.
        arrowhead->SetAnchor(GRealPoint(0.5, y));
        SUnitChange record = change(c.column);
        // The message goes straight to this arrowhead, so those left from earlier cases play no
        // part.
        arrowhead->Message(330, &record);
        EXPECT_NEAR(c.y, arrowhead->GetAnchor().y, 1e-9) << c.what;
    }
}

TEST_F(Annotations, AnArrowheadIsDrawnAtItsOneSizeAboutItsCentre)
{
    GUIGraphCartesian* graph = AddGraph();
    GUITextAnnotation* annotation = Annotate(graph, GRealRect(2, 2, 3.33, 2.33));
    annotation->SetNumberOfArrowheads(1);
    GUIArrowhead* arrowhead = Arrowheads(annotation).front();
    arrowhead->SetArrowheadOptions({false, false, false, true, true, 1});
    const GRealPoint centre = PagePoint(graph, 6, 8);
    // One side is below the drawn size of 0.33 and one above it, so both growing and shrinking are
    // covered.
    for (double side : {0.2, 1.5})
    {
        arrowhead->SetXBounds(GRealRect(centre.x - side / 2, centre.y - side / 2, centre.x + side / 2, centre.y + side / 2));
        // This must come before the size checks, because it is the drawing that resets the bounds.
        EXPECT_TRUE(DrawsTriangle(arrowhead));
        EXPECT_NEAR(0.33, arrowhead->GetXBounds().Width(), 1e-12) << side;
        EXPECT_NEAR(0.33, arrowhead->GetXBounds().Height(), 1e-12) << side;
        EXPECT_NEAR(centre.x, Centre(arrowhead).x, 1e-12) << side;
        EXPECT_NEAR(centre.y, Centre(arrowhead).y, 1e-12) << side;
    }
}

TEST_F(Annotations, AnAnnotationAndItsArrowheadReadBackAndOldDocumentsGetTheOldRules)
{
    GUIGraphCartesian* graph = AddGraph();
    GUITextAnnotation* annotation = Annotate(graph, GRealRect(2, 2, 3.33, 2.33));
    annotation->SetNumberOfArrowheads(1);
    SGUITextAnnotationDlgOptions options = annotation->GetSGUITextAnnotationDlgOptions();
    // An edge in the graph's own background colour is what the rule for older documents reacts to.
    // In a newer document the same edge has to survive.
    options.edgeColor = graph->GetBackgroundColor();
    options.edgeThickness = 3;
    options.arrowheadOptions.pointerType = 2;
    annotation->SetSGUITextAnnotationDlgOptions(options);
    const std::wstring text = Written(Page());
    // The search is literal, including the blanks around 0 in the first element. It only shows
    // that each text occurs somewhere on the written page.
    for (const wchar_t* element :
         {L"<TextMakeAllTextVisible> 0 </TextMakeAllTextVisible>", L"<TextMakeAllTextVisible>1</TextMakeAllTextVisible>",
          L"<EdgeThickness>3</EdgeThickness>", L"<TextAnnotShowEdge>1</TextAnnotShowEdge>",
          L"<ArrowMoveWithParent>0</ArrowMoveWithParent>", L"<ArrowPointerType>2</ArrowPointerType>"})
        EXPECT_NE(std::wstring::npos, text.find(element)) << GTextUtils::ConvertWideToNarrow(element);

    // The old rules: an edge in the colour under it is no edge, and an
    // arrowhead without a pointer type is a triangle. Versions compare as
    // numbers: 10.0 is newer than 9.0.
    std::wstring withoutType = text;
    const std::wstring type = L"<ArrowPointerType>2</ArrowPointerType>";
    // One arrowhead was made, so removing one element leaves none with a pointer type. Erasing
    // would throw if the element were not found, which the search above would already have
    // reported.
    withoutType.erase(withoutType.find(type), type.size());
    SetSetting("ZUZI_VERSION_BLACKARROWS_CHANGE", "9.0");
    struct Case
    {
        const wchar_t* version;
        bool old;
    };
    const Case cases[] = {{L"8.5.1.3", true}, {L"9.0", true}, {L"10.0", false}, {L"9.0.0.1", false}, {L"", false}};
    for (const Case& c : cases)
    {
        SetFileVersion(c.version);
        GPage* read = nullptr;
        {
            ScopedCommaUser comma(*mBrain.GetPreferences());
            read = ReadPage(withoutType);
        }
        GUITextAnnotation* back = nullptr;
        GUIArrowhead* arrow = nullptr;
        // The annotation and its arrowhead are both direct children of the page, so one pass over
        // the page finds them.
        for (int i = 0; i < read->GetChildCount(); ++i)
        {
            if (auto* found = dynamic_cast<GUITextAnnotation*>(read->GetChildPtrFromIndex(i)))
                back = found;
            if (auto* found = dynamic_cast<GUIArrowhead*>(read->GetChildPtrFromIndex(i)))
                arrow = found;
        }
        ASSERT_NE(nullptr, back);
        ASSERT_NE(nullptr, arrow);
        const std::string what = GTextUtils::ConvertWideToNarrow(c.version);
        EXPECT_EQ(!c.old, back->GetShowEdge()) << what;
        // Under the old rule the hidden edge also loses its colour and gets a standard one.
        // Otherwise the stored background colour comes back as written.
        EXPECT_EQ(c.old ? GXColor::GetStandardColor(46) : graph->GetBackgroundColor(), back->GetEdgeColor()) << what;
        // The missing element reads as 1, a triangle, in an old document and as 0, no triangle, in
        // a newer one.
        EXPECT_EQ(c.old ? 1 : 0, arrow->GetPointerType()) << what;
        EXPECT_EQ(3, back->GetEdgeThickness()) << what;
        EXPECT_FALSE(back->GetMakeAllTextVisible()) << what;
    }
}

TEST_F(Annotations, ADrawnAnnotationFramesItsTextAndItsArrowheadsPointAtTheData)
{
    GUIGraphCartesian* graph = AddGraph();
    GUITextAnnotation* annotation = Annotate(graph, GRealRect(2, 1.6, 3.33, 1.93));
    annotation->SetText(L"Turning point");
    annotation->SetNumberOfArrowheads(2);
    const GRealPoint points[] = {PagePoint(graph, 5, 10), PagePoint(graph, 8, 4)};
    for (int i = 0; i < 2; ++i)
    {
        GUIArrowhead* arrowhead = Arrowheads(annotation)[static_cast<std::size_t>(i)];
        arrowhead->SetArrowheadOptions({false, false, false, true, true, 1});
        arrowhead->CentreOn(points[i]);
    }
    PageImage page;
    annotation->ResizeElementAreas(&page.context);
    // Each element draws in its own coordinates, placed where it stands.
    auto at = [&](GUIObject* object)
    {
        const GRealRect b = object->GetXBounds();
        page.context.SetTransformation(GRealRect(-b.left, -b.top, 10 - b.left, 7.5 - b.top),
                                       GRealRect(0, 0, 1000, 750));
    };
    // The graph is drawn first, because whatever comes later paints over it.
    at(graph);
    graph->XDrawSelf(&page.context);
    graph->XDrawAfterCachedBitmap(&page.context);
    at(annotation);
    annotation->XDrawSelf(&page.context);
    for (GUIArrowhead* arrowhead : Arrowheads(annotation))
    {
        // The first drawing gives it its drawn size, about its centre.
        EXPECT_TRUE(DrawsTriangle(arrowhead));
        at(arrowhead);
        arrowhead->XDrawSelf(&page.context);
    }
    // The painter must be finished before the image is saved and its pixels are read.
    page.painter.end();
    // The picture is written only when the variable is set. No check depends on it.
    if (const char* folder = std::getenv("DUNMAR_BIN_DIR"))
        page.image.save(QString::fromUtf8(folder) + "/annotation.png");

    // A dark pixel at the point or next to it (lines are a pixel or two wide).
    auto dark = [&](const GRealPoint& p)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (page.image.pixelColor(static_cast<int>(p.x * 100) + dx, static_cast<int>(p.y * 100) + dy)
                        .lightness() < 128)
                    return true;
        return false;
    };
    const GRealRect frame = annotation->GetXBounds();
    // Half a pixel below the top of the frame, midway along it.
    EXPECT_TRUE(dark(GRealPoint((frame.left + frame.right) / 2, frame.top + 0.005))) << "the edge";
    for (const GRealPoint& p : points)
    {
        // The triangle opens toward the annotation: filled on both sides of
        // the leader line just behind the tip.
        const GRealPoint toward = annotation->GetNearestEdgeMidpoint(p);
        const double d = std::hypot(toward.x - p.x, toward.y - p.y);
        // A unit vector from the tip toward the annotation; (-uy, ux) is at right angles to it.
        // The division needs d above zero, which holds because both points lie away from the
        // annotation.
        const double ux = (toward.x - p.x) / d;
        const double uy = (toward.y - p.y) / d;
        // The probes sit 8 pixels behind the tip and 2.5 pixels to either side. With the
        // annotation straight to the right they are (p.x + 0.08, p.y - 0.025) and (p.x + 0.08, p.y
        // + 0.025). The sideways step is wider than the one pixel dark() reaches, so the line's
        // own centre is not what it finds.
        for (double side : {-0.025, 0.025})
            EXPECT_TRUE(dark(GRealPoint(p.x + 0.08 * ux - side * uy, p.y + 0.08 * uy + side * ux))) << side;
        // The same distance on the far side of the tip, where a triangle pointing the wrong way
        // would show.
        EXPECT_FALSE(dark(GRealPoint(p.x - 0.08 * ux - 0.025 * uy, p.y - 0.08 * uy + 0.025 * ux)))
            << "nothing beyond the tip";
        // Halfway along the leader line.
        EXPECT_TRUE(dark(GRealPoint((p.x + toward.x) / 2, (p.y + toward.y) / 2)));
    }
}

TEST_F(Annotations, AnAnnotationHidesOnlyWhileItsEditorShowsTheText)
{
    GUIGraphCartesian* graph = AddGraph();
    GUITextAnnotation* annotation = Annotate(graph, GRealRect(2, 2, 3.33, 2.33));
    ASSERT_TRUE(annotation->ActivateLocalEditInArea(std::wstring()));
    EXPECT_FALSE(annotation->IsVisible());
    annotation->DeactivateLocalEditIfActive(true);
    EXPECT_TRUE(annotation->IsVisible());

    // No editor opens on a locked annotation: it stays in view.
    annotation->SetLocked(true);
    EXPECT_FALSE(annotation->ActivateLocalEditInArea(std::wstring()));
    EXPECT_TRUE(annotation->IsVisible());
}

TEST_F(Annotations, AnAnnotationLeftHangingOnNothingMakesNoArrowheadsAndItsOldOnesMarkNothing)
{
    // As a damaged document leaves it: the annotation hangs on nothing.
    auto* annotation = dynamic_cast<GUITextAnnotation*>(GDocument::CreateGUIObjectOfType(81, mPage));
    ASSERT_NE(nullptr, annotation);
    ASSERT_TRUE(mPage->InsertObject(annotation, 0, false));
    auto* arrowhead = dynamic_cast<GUIArrowhead*>(GDocument::CreateGUIObjectOfType(93, mPage));
    ASSERT_NE(nullptr, arrowhead);
    annotation->AddSubordinateObject(arrowhead);
    arrowhead->SetArrowheadOptions({false, false, false, true, true, 1});
    const GRealRect before = arrowhead->GetXBounds();
    // None of these messages may move the arrowhead: with no object under the annotation there is
    // nothing to place an anchor against.
    for (int message : {253, 254, 264, 560, 616})
        arrowhead->Message(message, nullptr);
    EXPECT_EQ(before, arrowhead->GetXBounds());
    // The pointer type asks for a triangle, so its absence comes from the missing object alone.
    EXPECT_FALSE(DrawsTriangle(arrowhead));
    annotation->SetNumberOfArrowheads(3);
    // Asking for three would add two more. The count stays at the one attached by hand, neither
    // raised nor cleared.
    EXPECT_EQ(1, annotation->GetNumberOfArrowheads());
}

TEST_F(Annotations, ArrowheadsOnAConstantBoxFollowItWhenItChanges)
{
    auto* box = dynamic_cast<GUIConstant*>(GDocument::CreateGUIObjectOfType(94, mPage));
    ASSERT_NE(nullptr, box);
    ASSERT_TRUE(mPage->InsertObject(box, 0, false));
    box->SetXBounds(GRealRect(1, 1, 3, 2));
    GUITextAnnotation* annotation = Annotate(box, GRealRect(1.2, 1.2, 2.0, 1.5));
    annotation->SetNumberOfArrowheads(1);
    GUIArrowhead* arrowhead = Arrowheads(annotation).front();
    // On a box the anchor is a fraction of its bounds: a quarter across and half way down.
    arrowhead->SetAnchor(GRealPoint(0.25, 0.5));
    box->SetXBounds(GRealRect(5, 3, 7, 4));
    // Setting the same options again changes no option but still counts as a change of the box,
    // after which the arrowheads are expected at their new place.
    box->SetOptions(box->GetOptions());
    // The box now spans 5 to 7 and 3 to 4, so the centre is 5 + 0.25 * 2 = 5.5 across and 3 + 0.5
    // * 1 = 3.5 down.
    EXPECT_NEAR(5.5, Centre(arrowhead).x, 1e-12);
    EXPECT_NEAR(3.5, Centre(arrowhead).y, 1e-12);
}
} // namespace
