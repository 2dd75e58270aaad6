// The small graphs that dialogs show: made from value lists or copied from a
// graph on the page, kept among the temporary objects, drawn thin and
// deleted with every other temporary object.
#include "BrainFixture.h"
#include "CPainterDC.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreviewGraphs.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GXDrawingContext.h"
#include "GXPlatformDlg.h"
#include "RecordingDC.h"
#include "SColumnOptions.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// 100 pixels per inch over a 6 by 4 inch graph.
GXDrawingContext GraphContext(CDC* device)
{
    GXDrawingContext context(true);
    // Six inches onto 600 pixels and four onto 400 both give the 100 pixels per inch set as the
    // resolution below, so the three figures have to change together.
    context.SetTransformation(GRealRect(0, 0, 6, 4), GRealRect(0, 0, 600, 400));
    context.mResolution = 100;
    context.mDeviceContext = device;
    return context;
}

SColumnOptions Named(const std::wstring& name)
{
    // Starting from the default options leaves the name as the one thing a test sets for a column.
    SColumnOptions options = GColumn::GetDefaultColumnOptions();
    options.objectOptions.nameSet = true;
    options.objectOptions.name = name;
    return options;
}

// Gives each test a current page and a data set in the data world, the two places a preview must
// stay out of, and a host to hand to the factory.
class PreviewGraphs : public BrainFixture
{
protected:
    PreviewGraphs()
    {
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        // The index is looked up by ID, so the page has to be in the document first. It is made
        // current because CreatePreviewGraph takes no page, yet the first test expects it to end
        // prediction mode on this one.
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mRun = Brain().GetDataWorld()->CreateDataSet(L"Run");
        GMessenger::ClearPendingMessages();
    }
    ~PreviewGraphs() override
    {
        // Messages go before the brain, so that none is left queued for an object deleted with it.
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }
    GTemporaryObjects* Holder() { return Brain().GetTemporaryObjects(); }
    // These columns belong to a data set of the data world, unlike the ones a preview makes from
    // value lists.
    GColumn* Column(const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = mRun->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    GUIGraphCartesian* AddGraph()
    {
        auto* graph = new GUIGraphCartesian(mPage);
        // EXPECT rather than ASSERT, since a fatal assertion cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        return graph;
    }

    GPage* mPage = nullptr;
    GDataSet* mRun = nullptr;
    // Previews are given this address. As a member it outlives the destructor's body, so it still
    // exists when DeleteBrain removes a preview that a failed test left behind.
    GXPlatformDlg mHost;
};
} // namespace

TEST_F(PreviewGraphs, ValueListsGiveABaseColumnAndATraceForEachFurtherList)
{
    const std::vector<double> x{0, 1, 2, 3}, y{1, 4, 9, 16}, z{2, 3, 4, 5};
    // The first list is the base column and list i + 1 is trace i, so three lists give two traces
    // and a single list gives a graph without any.
    const struct
    {
        std::vector<std::vector<double>> lists;
        std::vector<SColumnOptions> options;
        int traces;
    } cases[] = {
        {{x, y, z}, {Named(L"Wavelength"), Named(L"Absorbance"), Named(L"Transmittance")}, 2},
        {{x}, {Named(L"Wavelength")}, 0},
        // Fewer records than lists: the rest are plain columns.
        {{x, y, z}, {Named(L"Wavelength")}, 2},
    };
    for (const auto& c : cases)
    {
        // Set again in every round, because the preview of the round before has ended it and the
        // check below would then prove nothing.
        mPage->SetPredictionMode(true);
        GUIGraph2D* graph = GPreviewGraphs::CreatePreviewGraph(c.lists, c.options, GRealRect(0, 0, 4, 3), nullptr,
                                                               &mHost, 0);
        ASSERT_NE(nullptr, graph);
        EXPECT_FALSE(mPage->GetPredictionMode()) << "a preview ends prediction drawing";
        EXPECT_EQ(70, graph->GetType());
        EXPECT_EQ(Holder(), graph->GetParent());
        EXPECT_FALSE(mPage->IsDeepChildID(graph->GetID())) << "a preview belongs to no page";

        // A missing object and one of another class both come out of the cast as null, so the
        // assertion below catches either.
        auto* base = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(graph->GetBaseColumnID()));
        ASSERT_NE(nullptr, base);
        EXPECT_EQ(L"Wavelength", base->GetName());
        EXPECT_EQ(x, base->GetValidValues());
        auto* set = dynamic_cast<GDataSet*>(base->GetParent());
        ASSERT_NE(nullptr, set);
        EXPECT_EQ(Holder(), set->GetParent()) << "its data stays out of the data world";
        EXPECT_FALSE(Brain().GetDataWorld()->IsDeepChildID(set->GetID()));
        // The base column counts too: three lists make three children, even in the last case with
        // its single options record.
        EXPECT_EQ(static_cast<int>(c.lists.size()), set->GetChildCount());

        const std::vector<STracePair> traces = graph->GetTraces(false);
        // Fatal on purpose: the loop below indexes the traces by the expected count and would read
        // past the end of a shorter list.
        ASSERT_EQ(static_cast<std::size_t>(c.traces), traces.size());
        for (int i = 0; i < c.traces; ++i)
        {
            EXPECT_EQ(base->GetID(), traces[i].baseColumnID);
            auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(traces[i].traceID));
            ASSERT_NE(nullptr, column);
            EXPECT_EQ(c.lists[i + 1], column->GetValidValues());
            // In the last case there is one record, so for i = 0 the test 1 < 1 fails and no name
            // is compared; the values are still checked.
            if (static_cast<std::size_t>(i + 1) < c.options.size())
            {
                EXPECT_EQ(c.options[i + 1].objectOptions.name, column->GetName());
            }
        }
        // Ends the round with the holder emptied, so the next preview does not join the objects of
        // this one.
        GPreviewGraphs::DestroyPreviewGraph();
    }
}

TEST_F(PreviewGraphs, APreviewIsHostedSilentAndFixedInSize)
{
    // The preview refers to this widget as its own window, so the widget must outlive it; the
    // preview is destroyed before the scope ends.
    QWidget control;
    GUIGraph2D* graph = GPreviewGraphs::CreatePreviewGraph({{0, 1}, {2, 3}}, {Named(L"X"), Named(L"Y")},
                                                           GRealRect(0.5, 0.25, 3.5, 2.25), &control, &mHost, 0);
    ASSERT_NE(nullptr, graph);
    EXPECT_TRUE(graph->IsPreview());
    EXPECT_EQ(&control, graph->GetOwnWindow());
    EXPECT_FALSE(graph->IsResizable());
    EXPECT_FALSE(graph->IsSelected());
    EXPECT_FALSE(graph->IsExamineShown());
    EXPECT_FALSE(graph->IsTangentShown());
    EXPECT_FALSE(graph->IsLegendShown());
    EXPECT_FALSE(graph->IsCursorStatusShown());
    EXPECT_FALSE(graph->IsCursorDeltaShown());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_BLANK"), graph->GetGraphTitle());
    // Broadcasting is enabled again: the count is what the factory gave.
    std::unique_ptr<GStdObject> fresh(GDocument::CreateGUIObjectOfType(70, nullptr));
    EXPECT_EQ(fresh->GetBroadcastCount(), graph->GetBroadcastCount());
    const GRealRect bounds = graph->GetXBounds();
    // The four edges asked for all differ, so an edge taken from the wrong place would show here.
    EXPECT_DOUBLE_EQ(0.5, bounds.left);
    EXPECT_DOUBLE_EQ(2.25, bounds.bottom);

    // A graph of a page stays resizable.
    EXPECT_TRUE(AddGraph()->IsResizable());
    GPreviewGraphs::DestroyPreviewGraph();
}

TEST_F(PreviewGraphs, ACopyReducedToOneColumnShowsItOnTheRightOnlyWhenAsked)
{
    GColumn* time = Column(L"Time", {0, 1, 2});
    GColumn* left = Column(L"Position", {0, 1, 4});
    GColumn* right = Column(L"Velocity", {1, 1, 1});
    GUIGraphCartesian* source = AddGraph();
    source->AddTrace(left->GetID(), time->GetID());
    source->AddTraceOnRightYAxis(right->GetID());

    // A column ID of 0 keeps both traces. In that row Velocity is expected off the right axis
    // although the source has it there: the axis follows the flag and is not copied from the
    // source.
    const struct
    {
        int columnID;
        bool onRight;
        std::vector<int> traces;
        std::vector<int> rightAxis;
    } cases[] = {
        {right->GetID(), false, {right->GetID()}, {}},
        {right->GetID(), true, {right->GetID()}, {right->GetID()}},
        {left->GetID(), false, {left->GetID()}, {}},
        {0, false, {left->GetID(), right->GetID()}, {}},
    };
    for (const auto& c : cases)
    {
        GUIGraph2D* copy =
            GPreviewGraphs::CreatePreviewGraph(source->GetID(), c.columnID, c.onRight, GRealRect(0, 0, 3, 2), nullptr,
                                               &mHost);
        ASSERT_NE(nullptr, copy);
        EXPECT_NE(source->GetID(), copy->GetID());
        EXPECT_EQ(source->GetType(), copy->GetType());
        EXPECT_TRUE(copy->IsPreview());
        EXPECT_EQ(time->GetID(), copy->GetBaseColumnID()) << "the copy keeps the base column";
        EXPECT_EQ(c.traces, copy->GetPlottedColumnIDs(false)) << c.columnID << " " << c.onRight;
        EXPECT_EQ(c.rightAxis, copy->GetRightYAxisColumnIDs()) << c.columnID << " " << c.onRight;
        // Both sides become 0 or 1. Only the second row expects 1; the last one asks about column
        // 0, which is on no axis.
        EXPECT_EQ(c.rightAxis.empty() ? 0 : 1, copy->IsOnRightYAxis(c.columnID) ? 1 : 0);
        GPreviewGraphs::DestroyPreviewGraph();
    }
    EXPECT_EQ(2, source->GetNumTraces()) << "the source graph is left as it was";
    EXPECT_TRUE(source->IsOnRightYAxis(right->GetID()));

    // An ID that names no two-dimensional graph gives no preview.
    for (int id : {0, mPage->GetID(), time->GetID(), 999999})
    {
        EXPECT_EQ(nullptr, GPreviewGraphs::CreatePreviewGraph(id, 0, false, GRealRect(0, 0, 3, 2), nullptr, &mHost))
            << id;
        // A refused request must not leave a half-made graph behind. The count can be compared
        // with 0 because the loop above destroyed each of its previews.
        EXPECT_EQ(0, Holder()->GetChildCount()) << id;
    }
}

TEST_F(PreviewGraphs, DestroyingDeletesEveryTemporaryObject)
{
    GUIGraph2D* graph = GPreviewGraphs::CreatePreviewGraph({{0, 1}, {2, 3}}, {Named(L"X"), Named(L"Y")},
                                                           GRealRect(0, 0, 3, 2), nullptr, &mHost, 0);
    ASSERT_NE(nullptr, graph);
    // The IDs are noted while the objects live. Afterwards the pointers dangle, and a lookup by ID
    // is the way to tell that an object is gone.
    const int graphID = graph->GetID();
    const int baseID = graph->GetBaseColumnID();
    const int setID = GStdObject::GetObjectPtrFromID(baseID)->GetParentID();
    // Another temporary object, not made by the preview.
    auto* other = new GStdObject(30, Holder());
    Holder()->InsertObject(other, 0, false);
    const int otherID = other->GetID();
    // The three are the graph, its data set and the extra object; the two columns are children of
    // the data set and are not counted here.
    ASSERT_EQ(3, Holder()->GetChildCount());

    GPreviewGraphs::DestroyPreviewGraph();
    EXPECT_EQ(0, Holder()->GetChildCount());
    for (int id : {graphID, baseID, setID, otherID})
        EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(id)) << id;
    // Nothing is left to delete the second time.
    GPreviewGraphs::DestroyPreviewGraph();
    EXPECT_EQ(0, Holder()->GetChildCount());
}

TEST_F(PreviewGraphs, PreviewTracesAreOneDevicePixelWideAndThickLinesAreIgnored)
{
    // A level line across the plot.
    std::vector<double> x, y;
    for (int i = 0; i <= 20; ++i)
    {
        x.push_back(i);
        y.push_back(5);
    }
    GUIGraph2D* preview = GPreviewGraphs::CreatePreviewGraph({x, y}, {Named(L"X"), Named(L"Y")},
                                                             GRealRect(0, 0, 6, 4), nullptr, &mHost, 0);
    ASSERT_NE(nullptr, preview);
    // With the ranges fixed at 0 to 20 and 0 to 10, the line at 5 runs at half height, wherever
    // automatic scaling would have put it.
    preview->SetXMin(0);
    preview->SetXMax(20);
    preview->SetYMin(0, false, false);
    preview->SetYMax(10, false, false);
    preview->SetShowPointProtectors(false);
    auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(preview->GetPlottedColumnIDs(false).at(0)));
    ASSERT_NE(nullptr, column);
    // The setting is on the column, so it holds for both renderings below; only the host differs
    // between them.
    column->SetThickLines(true);
    const PlatformRGB color = column->GetColor().ToPlatformRGB();

    auto render = [&]()
    {
        // The size matches the device rectangle of GraphContext. This format reads back with full
        // alpha, as qRgb gives it, so whole pixel values can be compared.
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context = GraphContext(&device);
        // The areas are laid out for this context before drawing. Both uses of lineRows come after
        // a render, so its positions belong to the picture it searches.
        preview->ResizeElementAreas(&context);
        preview->XDrawSelf(&context);
        return image;
    };
    // The rows of the trace's colour where the line crosses x = 7.5, between
    // the grid lines.
    auto lineRows = [&](const QImage& image)
    {
        // Nothing is drawn on this device; it only serves the conversion from data to pixels.
        RecordingDC device(100, 100, 600, 400);
        GXDrawingContext context = GraphContext(&device);
        // The band reaches 0.6 to each side of the line at 5. Rows count downwards, so the larger
        // value, 5.6, gives the smaller row and the loop starts there. Only exact matches of the
        // colour count.
        const GIntPoint low = context.LogicalToDevice(preview->DataToLocal(GRealPoint(7.5, 4.4), false));
        const GIntPoint high = context.LogicalToDevice(preview->DataToLocal(GRealPoint(7.5, 5.6), false));
        int rows = 0;
        for (int row = high.y; row <= low.y; ++row)
            if (image.pixel(low.x, row) == qRgb(color.red, color.green, color.blue))
                ++rows;
        return rows;
    };
    const QImage thin = render();
    // The preview as a dialog shows it (looked at with DUNMAR_PREVIEW_PNG set
    // to a file name).
    if (const char* path = std::getenv("DUNMAR_PREVIEW_PNG"))
        thin.save(path);
    EXPECT_EQ(1, lineRows(thin));
    // Without a host the same graph draws as one on a page, so the rise from one row to at least
    // three comes from the host alone.
    preview->SetPreviewHost(nullptr);
    EXPECT_GE(lineRows(render()), 3) << "a page graph draws the column's thick lines";
    // The host is put back so that the graph is a preview again when it is destroyed.
    preview->SetPreviewHost(&mHost);
    GPreviewGraphs::DestroyPreviewGraph();
}
