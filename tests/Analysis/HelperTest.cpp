// The analysis boxes' common base and the data-bound box: their squares and
// margins on a 96 dpi screen, the mouse on the squares, the waiting line, the
// document elements, the helper line, the centring step, the histogram's data
// column and the messages, on a real graph on the page of PageFixture.
#include "../Brain/PageFixture.h"

#include "ControllerDouble.h"
#include "CPainterDC.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GHistogramSource.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphHistogram.h"
#include "GUIHelperDataStatistics.h"
#include "GUIQuickTimePicture.h"
#include "GXStTextPen.h"
#include "ImageDrawing.h"
#include "MessageRecords.h"
#include "SUnitChange.h"
#include "ScopedCommaUser.h"
#include "TraceCapture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Stands for a missing x value in the range test, where it has to count as inside.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A data-bound box whose calculation shows the lines the test gives it.
class LinesBox : public GUIHelperDataStatistics
{
public:
    explicit LinesBox(GStdObject* parent) : GUIHelperDataStatistics(parent) {}
    void UpdateCalculation() override
    {
        // Counting the calls lets the renumbering test prove that one message causes exactly one
        // recalculation.
        ++mCalculations;
        // The box shows this copy, so a test that changes mLines sees the change only after the
        // next calculation.
        mContentLines = mLines;
    }
    bool CanMinimize() const override { return mCanMinimize; }
    // The common box's menu and spoken text, not the statistics box's.
    std::wstring GetContextualMenuKey() const override { return GUIHelper::GetContextualMenuKey(); }
    std::wstring GetJAWSText() const override { return GUIHelper::GetJAWSText(); }
    using GUIHelper::GetContentLines;

    // The second line is the longest on purpose: the full box takes its width from a line other
    // than the first, while a minimised box has to measure the first one.
    std::vector<std::wstring> mLines{L"Mean: 5", L"Standard deviation of the values: 2.5", L"n: 11"};
    int mCalculations = 0;
    bool mCanMinimize = true;
};

// Compares edge by edge with a small tolerance, because the positions are sums of hundredths of an
// inch and carry rounding errors. The text in what names the rectangle when a check fails.
void ExpectRect(const GRealRect& expected, const GRealRect& got, const std::string& what)
{
    EXPECT_NEAR(expected.left, got.left, 1e-9) << what;
    EXPECT_NEAR(expected.top, got.top, 1e-9) << what;
    EXPECT_NEAR(expected.right, got.right, 1e-9) << what;
    EXPECT_NEAR(expected.bottom, got.bottom, 1e-9) << what;
}

// Gives each test a page with one data set at a fixed screen resolution. A test normally calls
// PlottedGraph, then AddBox, which takes its trace from mY and so needs the graph first, then
// Layout, and after that presses, draws or sends messages. Both the message queue and the screen
// resolution are static state, so they are reset around each test.
class Helpers : public PageFixture
{
protected:
    // The initialiser list saves the static resolution before the body overwrites it; the
    // destructor puts it back so that tests run later in the same process keep their own value.
    Helpers() : mSavedPixelsPerInch(GDrawing::sScreenPixelsPerInch)
    {
        GDrawing::sScreenPixelsPerInch = 96.0;
        // Ten by 7.5 inches is the extent of a default ImageDrawing, so page point (x, y) lands on
        // pixel (100x, 100y).
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mRun = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        // Several tests count queued messages, so whatever the setup queued has to go first.
        GMessenger::ClearPendingMessages();
    }
    ~Helpers() override
    {
        // Runs before the base fixture is torn down, so that no message queued by this test is
        // left for the next one.
        GMessenger::ClearPendingMessages();
        GDrawing::sScreenPixelsPerInch = mSavedPixelsPerInch;
    }

    // Values are appended in order, so equal rows of two columns form one point of a trace.
    GColumn* Column(const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = mRun->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }

    // Position = 2 x Time over Time 0 to 10, axes 0 to 10 and 0 to 20, at
    // (1, 1, 7, 5) on the page.
    template <typename Graph = GUIGraphCartesian> Graph* PlottedGraph()
    {
        // The graph class is a template parameter so that the histogram tests get the same data
        // and axes. Each call makes new columns and points mX and mY at them; boxes added later
        // therefore belong to the newest graph's trace.
        auto* graph = new Graph(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        mX = Column(L"Time", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        mY = Column(L"Position", {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20});
        graph->AddTrace(mY->GetID(), mX->GetID());
        graph->SetXMin(0);
        graph->SetXMax(10);
        graph->SetValueAxisMin(0);
        graph->SetValueAxisMax(20);
        ImageDrawing drawing;
        // The layout needs a drawing context, and a throwaway image supplies it. It comes after
        // the bounds, the trace and the axis ranges, so the graph is laid out with its final
        // settings when a test converts data points to positions.
        graph->ResizeElementAreas(&drawing.context);
        return graph;
    }

    // A box on the graph's trace over the range, as the graph adds one.
    LinesBox* AddBox(GUIGraph2D* graph, double from, double to)
    {
        // The order matters: the box goes on the page, is attached to its graph, and only then
        // gets its range and trace, which are looked up through that graph. The range may be given
        // high to low.
        auto* box = new LinesBox(mPage);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        graph->AddHelperDataObjectWithOffset(box, mY->GetID());
        box->InitializeRangeAndTrace(from, to, mY->GetID());
        return box;
    }

    // Works out the squares and the size from the box's present state, so a test calls it again
    // after locking, minimising or changing what the box can do.
    void Layout(GUIHelper* box)
    {
        ImageDrawing drawing;
        box->ResizeElementAreas(&drawing.context);
    }

    // A press as the page window gives it: the element classifies it by area.
    void PressAt(GUIHelper* box, const GRealPoint& local)
    {
        // The point is given in inches from the box's top left corner and is moved to page
        // coordinates here. For example, (0.05, 0.05) falls in the close square wherever the box
        // hangs.
        const GRealRect bounds = box->GetXBounds();
        const GRealPoint point(bounds.left + local.x, bounds.top + local.y);
        // Read before the press, because the box may no longer exist afterwards. The pointer is
        // then only compared with the lookup's result, not followed, and the release is sent only
        // to a box that survived.
        const int id = box->GetID();
        GXMouseEvent press = Press(box, point);
        box->XHandleMouseEvent(press);
        // The close square deletes the box at the press.
        if (GStdObject::GetObjectPtrFromID(id) != box)
            return;
        GXMouseEvent release = Release(box, point);
        box->XHandleMouseEvent(release);
    }

    // The page section written and read back into a new page.
    GPage* RoundTrip() { return ReadPage(Written(Page())); }

    double mSavedPixelsPerInch;
    GDataSet* mRun = nullptr;
    // Null until PlottedGraph has run; each further call replaces both pointers.
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
};
} // namespace

// --- Sizes and squares ---

TEST(HelperTextSize, LargerDefaultSizesShrinkToEightyPercent)
{
    // Size 9 stays as it is, while from 10 upwards the size is multiplied by 0.8 and cut to a
    // whole number: 12 gives 9.6 and so 9, 14 gives 11.2 and so 11. Zero stays zero.
    const std::pair<int, int> cases[] = {{9, 9}, {10, 8}, {12, 9}, {14, 11}, {15, 12}, {24, 19}, {0, 0}};
    for (const auto& [size, expected] : cases)
        EXPECT_EQ(expected, GUIHelper::GetHelperTextSize(size)) << size;
}

TEST_F(Helpers, SquaresAndMarginsAreScreenScaledAndTheBoxFitsItsLines)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* box = AddBox(graph, 2, 8);
    ImageDrawing drawing;
    box->ResizeElementAreas(&drawing.context);

    // 0.16 inch on a 96 dpi screen; one device pixel is 0.01 inch here.
    ExpectRect(GRealRect(0, 0, 0.12, 0.12), box->GetElementAreaRect(L"GXE_HelperClose"), "close square");
    // Starts two device pixels right of the close square's edge. The presses at x = 0.05 and x =
    // 0.2 in the tests below therefore fall clearly into one square each.
    ExpectRect(GRealRect(0.14, 0, 0.24, 0.12), box->GetElementAreaRect(L"GXE_HelperMinimize"), "minimise square");
    EXPECT_EQ(8, box->GetElementArea(L"GXE_HelperClose").kind);
    EXPECT_EQ(44, box->GetElementArea(L"GXE_HelperClose").cursor);
    EXPECT_EQ(9, box->GetElementArea(L"GXE_HelperMinimize").kind);
    EXPECT_EQ(45, box->GetElementArea(L"GXE_HelperMinimize").cursor);

    double width = 0;
    double height = 0;
    box->GetSubordinateExtraSize(width, height);
    // As much room right of the text as the indent left of it.
    EXPECT_NEAR(0.057, width, 1e-12);
    EXPECT_NEAR(0.18, height, 1e-12);

    // The box hangs at its offset and is as large as its lines plus the
    // indent and the margins, each line as wide as it is on the screen or on
    // paper, whichever is wider.
    double widest = 0;
    double lines = 0;
    {
        // Measures with the box's own font, as any other font would give extents that cannot match
        // its bounds.
        GXStTextPen pen(&drawing.context, box->GetFontSpec());
        for (const std::wstring& line : box->mLines)
        {
            const GRealPoint extent = pen.OSGetDrawAtPointExtent(line);
            const GRealPoint sized = GUIHelper::GetLineExtent(&drawing.context, box->GetFontSpec(), line);
            EXPECT_GE(sized.x, extent.x);
            widest = std::max(widest, sized.x);
            // Heights are summed from the plain screen extent, whereas the width takes the larger
            // extent from GetLineExtent.
            lines += extent.y;
        }
    }
    const GRealRect bounds = box->GetXBounds();
    const GRealPoint offset = box->GetSubordinateOffset();
    // The offset counts from the graph's top left corner, which lies at (1, 1) on the page, so the
    // page position is one inch more in each direction.
    EXPECT_NEAR(1 + offset.x, bounds.left, 1e-9);
    EXPECT_NEAR(1 + offset.y, bounds.top, 1e-9);
    // The first 0.057 is the indent left of the text, the second the extra width reported above.
    EXPECT_NEAR(widest + 0.057 + 0.057, bounds.Width(), 1e-9);
    EXPECT_NEAR(lines + 0.18, bounds.Height(), 1e-9);

    double minWidth = 0;
    double minHeight = 0;
    box->GetMinimumSize(minWidth, minHeight);
    EXPECT_EQ(0.5, minWidth);
    EXPECT_EQ(0.1, minHeight);
    EXPECT_FALSE(box->IsResizable());
    EXPECT_EQ(L"Analysis Box", box->GetContextualMenuKey());
}

TEST_F(Helpers, TheCloseSquareRemovesTheBoxInOneUndoStep)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* box = AddBox(graph, 2, 8);
    Layout(box);
    // After the press the box is deleted, so the checks below must work from its number alone.
    const int id = box->GetID();
    // Drops what the setup sent, so the list below holds only what the press caused.
    mBrain.mMessages.clear();

    PressAt(box, GRealPoint(0.05, 0.05));
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_HELPEROBJECTCLOSED"), mBrain.mUndoLabels.back());
    // Comparing whole lists fixes the order as well as the number: 252 comes first, then 23, each
    // once.
    EXPECT_EQ((std::vector<int>{252, 23}), mBrain.Received({252, 23}));
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(id)) << "the page deleted the box";
    EXPECT_FALSE(graph->IsBroadcastTarget(id)) << "the graph forgot it";
}

TEST_F(Helpers, ALockedBoxHasNoSquaresAndAPressAtItsCornerActsOnTheBox)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* box = AddBox(graph, 2, 8);
    // Locked before the layout, since the layout is what leaves the squares out.
    box->SetLocked(true);
    Layout(box);
    // An area of -1 on every edge holds no point of the box, so no press can be classified as one
    // of the squares.
    ExpectRect(GRealRect(-1, -1, -1, -1), box->GetElementAreaRect(L"GXE_HelperClose"), "close");
    ExpectRect(GRealRect(-1, -1, -1, -1), box->GetElementAreaRect(L"GXE_HelperMinimize"), "minimise");

    // Deselected first, so that finding the box selected afterwards can only come from the press.
    box->SetSelected(false);
    const int id = box->GetID();
    PressAt(box, GRealPoint(0.02, 0.02));
    EXPECT_EQ(0, UndoSteps());
    // Stops the test here if the press deleted the box, because the next lines follow the pointer.
    ASSERT_EQ(box, GStdObject::GetObjectPtrFromID(id));
    EXPECT_TRUE(box->IsSelected()) << "the press selected the box";
    EXPECT_FALSE(box->IsMinimized());
}

TEST_F(Helpers, TheMinimiseSquareTogglesAndShowsMinusOrPlus)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* box = AddBox(graph, 2, 8);
    Layout(box);

    // The plus sign's vertical stroke runs three device pixels right of the
    // square's middle: x = 0.19 + 0.03 inch, from 0.03 to 0.09 inch.
    auto showsPlus = [&]
    {
        // Each check draws on a new white image; on a shared one a stroke from an earlier state
        // would still be there.
        ImageDrawing drawing;
        box->XDrawSelf(&drawing.context);
        // Pixel (22, 6) lies at 0.22 and 0.06 inch, halfway down the vertical stroke that the
        // minus sign lacks.
        return drawing.image.pixelColor(22, 6) == QColor(Qt::black);
    };
    auto showsMinus = [&]
    {
        ImageDrawing drawing;
        box->XDrawSelf(&drawing.context);
        // Pixel (18, 9) lies on the horizontal stroke, which both signs have, and left of the
        // vertical one. That is why it stays black when the box is minimised.
        return drawing.image.pixelColor(18, 9) == QColor(Qt::black);
    };
    EXPECT_TRUE(showsMinus());
    EXPECT_FALSE(showsPlus());

    PressAt(box, GRealPoint(0.2, 0.06));
    EXPECT_TRUE(box->IsMinimized());
    // The press changes the state; the squares are laid out anew before the next drawing and the
    // next press.
    Layout(box);
    EXPECT_TRUE(showsPlus());
    EXPECT_TRUE(showsMinus());

    PressAt(box, GRealPoint(0.2, 0.06));
    EXPECT_FALSE(box->IsMinimized());
    Layout(box);
    EXPECT_FALSE(showsPlus());
    // Unlike closing, minimising and restoring leave nothing to undo.
    EXPECT_EQ(0, UndoSteps());
}

TEST_F(Helpers, ABoxThatCannotMinimiseIgnoresPressesOnTheMinimiseSquare)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* box = AddBox(graph, 2, 8);
    // Has to be set before the layout, which asks the box whether it can be minimised.
    box->mCanMinimize = false;
    Layout(box);
    EXPECT_EQ(-2, box->GetElementArea(L"GXE_HelperMinimize").kind);

    // The same point toggles the box in the test above; here it must have no such effect.
    PressAt(box, GRealPoint(0.2, 0.06));
    EXPECT_FALSE(box->IsMinimized());
    ImageDrawing drawing;
    box->XDrawSelf(&drawing.context);
    EXPECT_NE(QColor(Qt::black), drawing.image.pixelColor(18, 9)) << "no minus sign";
}

TEST_F(Helpers, AMinimisedBoxMeasuresAndDrawsItsFirstLineButCopiesAndReadsAll)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* box = AddBox(graph, 2, 8);
    box->SetMinimized(true);
    Layout(box);

    ImageDrawing drawing;
    double width = 0;
    double height = 0;
    // These extents cover the text and its left indent only. The right margin and the 0.18 inch of
    // height that the box's bounds include are not part of them.
    box->XComputeNewExtents(&drawing.context, width, height);
    GXStTextPen pen(&drawing.context, box->GetFontSpec());
    const GRealPoint first = pen.OSGetDrawAtPointExtent(box->mLines[0]);
    const double firstWidth = GUIHelper::GetLineExtent(&drawing.context, box->GetFontSpec(), box->mLines[0]).x;
    EXPECT_NEAR(firstWidth + 0.057, width, 1e-9);
    EXPECT_NEAR(first.y, height, 1e-9);

    // Records the drawing calls as text instead of painting, so the test can search for the words
    // that were drawn.
    RecordedDrawing recorded;
    box->XDrawSelf(&recorded.context);
    std::string drawn;
    // Joined into one string for a single search, and to print everything drawn when the check
    // fails.
    for (const std::string& call : recorded.device.mCalls)
        drawn += call + "\n";
    EXPECT_NE(std::string::npos, drawn.find("Mean: 5")) << drawn;
    EXPECT_EQ(std::string::npos, drawn.find("n: 11")) << drawn;

    // The copied text ends every line with a line break, the last one included, and ignores the
    // minimised state.
    EXPECT_EQ(L"Mean: 5\nStandard deviation of the values: 2.5\nn: 11\n", box->GetSelectedTabText());
    const std::wstring spoken = box->GetJAWSText();
    // Searched for rather than compared whole, since the spoken text may hold more than the lines.
    // Bars separate the lines and also enclose them.
    EXPECT_NE(std::wstring::npos, spoken.find(L"|Mean: 5|Standard deviation of the values: 2.5|n: 11|"));
}

// --- Readiness ---

TEST_F(Helpers, WhileItsColumnIsFilledTheBoxShowsOnlyTheWaitingLine)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* box = AddBox(graph, 2, 8);
    ASSERT_TRUE(box->IsDataReady());
    EXPECT_EQ(box->mLines, box->GetContentLines());

    const std::vector<std::wstring> waiting{GTextUtils::GetStringByKey(L"ZUZI_WAITING")};
    // Runs once with the y column being filled and once with the x column, as either of them alone
    // has to make the box wait.
    for (GColumn* filled : {mY, mX})
    {
        TestDUDBrain controller;
        ScopedDUDBrain scope(&controller);
        // Filling needs all three conditions: the controller is collecting, its latest data set
        // holds the column, and the column is not user created. The loop below clears the user
        // mark on the column under test alone, so the other one cannot be the cause.
        controller.mCollecting = true;
        controller.mLatestDataSet = mRun;
        for (GColumn* column : {mX, mY})
            column->SetUserCreated(column != filled);
        EXPECT_FALSE(box->IsDataReady()) << "filled: " << filled->GetID();
        EXPECT_EQ(waiting, box->GetContentLines());
        EXPECT_NE(std::wstring::npos, box->GetSelectedTabText().find(waiting[0]));
    }

    // Without a trace, or with one the graph does not plot, never ready.
    box->SetRange(2, 8, 0);
    EXPECT_FALSE(box->IsDataReady());
    // A column that exists and has values but is not plotted on the graph, which shows that
    // finding the column is not enough.
    GColumn* loose = Column(L"Loose", {1, 2});
    box->SetRange(2, 8, loose->GetID());
    EXPECT_FALSE(box->IsDataReady());
    EXPECT_EQ(waiting, box->GetContentLines());
}

TEST_F(Helpers, IsXInRangeTakesEitherOrderEndsIncludedAndEverythingWhenEntire)
{
    GUIGraphCartesian* graph = PlottedGraph();
    // The ends are given high to low on purpose; the range still runs from 1 to 5.
    LinesBox* box = AddBox(graph, 5, 1);
    // Both ends count as inside, and 0.999 lies just below the lower one. NaN compares false with
    // every number, so it is neither below nor above the range and is taken as inside.
    const std::pair<double, bool> cases[] = {{3, true}, {1, true}, {5, true}, {6, false}, {0.999, false},
                                             {kNaN, true}};
    for (const auto& [x, inside] : cases)
        EXPECT_EQ(inside, box->IsXInRange(x)) << x;
    // The value 6 was outside a moment ago, so this shows that the stored ends no longer count.
    box->SetUsingEntireRange(true);
    for (double x : {-1e300, 6.0, 1e300})
        EXPECT_TRUE(box->IsXInRange(x)) << x;
}

// --- Document elements ---

TEST_F(Helpers, ABoxWrittenReadsBackEqualUnderACommaUser)
{
    // With a decimal comma in the user's settings, a number written the user's way would read 1,25
    // and break the file format.
    ScopedCommaUser comma(*mBrain.GetPreferences());
    GUIGraphCartesian* graph = PlottedGraph();
    // Both ends are exact in binary, so they can be compared for equality after reading. The
    // settings below all differ from the defaults, so a value that was not written or not read
    // would show.
    LinesBox* box = AddBox(graph, 1.25, 7.5);
    box->SetPrecision(3);
    box->SetPrecisionDecimal(true);
    box->SetMinimized(true);
    box->SetUsingEntireRange(true);

    const std::wstring text = Written(Page());
    EXPECT_NE(std::wstring::npos, text.find(L"1.25")) << "numbers in the file keep the point";
    EXPECT_NE(std::wstring::npos,
              text.find(GFileIO::FormatStartTag(GFileIO::kTagGUIHelperBaseColumnID) +
                        GTextUtils::ConvertIntToString(mX->GetID())))
        << "the X column is written for other readers";

    GPage* page = ReadPage(text);
    std::vector<GUIObject*> statistics;
    // The page holds the graph too, so the boxes are picked out by type. The base type is used
    // because reading makes a real statistics box, not a LinesBox.
    for (int i = 0; i < page->GetChildCount(); ++i)
        if (auto* read = dynamic_cast<GUIHelperData*>(page->GetChildPtrFromIndex(i)))
            statistics.push_back(read);
    ASSERT_EQ(1u, statistics.size());
    auto* read = static_cast<GUIHelperData*>(statistics[0]);
    EXPECT_EQ(1.25, read->GetRangeMin());
    EXPECT_EQ(7.5, read->GetRangeMax());
    EXPECT_EQ(mY->GetID(), read->GetTraceColumnID());
    EXPECT_EQ(3, read->GetPrecision());
    EXPECT_TRUE(read->IsPrecisionDecimal());
    EXPECT_TRUE(read->IsMinimized());
    EXPECT_TRUE(read->IsUsingEntireRange());
    EXPECT_FALSE(read->IsInitialized()) << "a box read is not initialised";
}

TEST_F(Helpers, MissingElementsLeaveTheDefaultsAndOnlyOneCountsAsTrue)
{
    // Builds the smallest page section holding one statistics box, so that each case controls
    // exactly which elements are present.
    const std::wstring start = GFileIO::FormatStartTag(GFileIO::kTagPage) +
                               GFileIO::FormatStartTag(GFileIO::kTagPageHelperDataStatistics);
    const std::wstring end = GFileIO::FormatEndTag(GFileIO::kTagPageHelperDataStatistics) +
                             GFileIO::FormatEndTag(GFileIO::kTagPage);
    auto element = [](int tag, const std::wstring& value)
    { return GFileIO::FormatStartTag(tag) + value + GFileIO::FormatEndTag(tag); };
    auto readBox = [&](const std::wstring& elements)
    {
        GPage* page = ReadPage(start + elements + end);
        for (int i = 0; i < page->GetChildCount(); ++i)
            if (auto* box = dynamic_cast<GUIHelperData*>(page->GetChildPtrFromIndex(i)))
                return box;
        // Marks the test as failed but goes on, as a lambda returning a value cannot use the fatal
        // checks; the callers therefore test for null.
        ADD_FAILURE() << "no box read";
        // The cast gives this return the same type as the one in the loop, which the deduced
        // return type of the lambda demands.
        return static_cast<GUIHelperData*>(nullptr);
    };

    // No elements at all: the range and trace stay zero, the precision stays 4, the flags stay off
    // and the box waits for data.
    GUIHelperData* plain = readBox(L"");
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(0.0, plain->GetRangeMin());
    EXPECT_EQ(0.0, plain->GetRangeMax());
    EXPECT_EQ(0, plain->GetTraceColumnID());
    EXPECT_EQ(4, plain->GetPrecision());
    EXPECT_FALSE(plain->IsPrecisionDecimal());
    EXPECT_FALSE(plain->IsMinimized());
    EXPECT_FALSE(plain->IsUsingEntireRange());
    EXPECT_FALSE(plain->IsDataReady());
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_WAITING")}, plain->GetContentLines());

    for (const wchar_t* value : {L"true", L"2", L"1"})
    {
        using T = GFileIO::ETag;
        GUIHelperData* box = readBox(element(T::kTagGUIHelperPrecisionDecimal, value) +
                                     element(T::kTagGUIHelperMinimized, value) +
                                     element(T::kTagGUIHelperUseEntireRange, value) +
                                     element(T::kTagGUIHelperBaseColumnID, L"77"));
        ASSERT_NE(nullptr, box);
        // Of the three texts only 1 switches a flag on; the word true and the number 2 both read
        // as off.
        const bool on = std::wstring(value) == L"1";
        EXPECT_EQ(on, box->IsPrecisionDecimal()) << value;
        EXPECT_EQ(on, box->IsMinimized()) << value;
        EXPECT_EQ(on, box->IsUsingEntireRange()) << value;
        // The file says 77, but the box has no trace here, so its x column stays 0.
        EXPECT_EQ(0, box->GetXColumnID()) << "the written X column is not taken";
    }
}

// --- The helper line ---

TEST_F(Helpers, TheHelperLineGoesToTheVisibleRangeEnd)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* box = AddBox(graph, 2, 8);
    GRealPoint end;
    ASSERT_TRUE(box->GetEndPointForHelperLine(end));
    // Position is twice Time, so x = 8 gives the point (8, 16), inside both axis ranges.
    EXPECT_EQ(GRealPoint(8, 16), end) << "the range maximum's point first";

    graph->SetXMin(0);
    // With the axis ending at 5, x = 8 is out of view and the line falls back to the range
    // minimum, x = 2 with y = 4.
    graph->SetXMax(5);
    ASSERT_TRUE(box->GetEndPointForHelperLine(end));
    EXPECT_EQ(GRealPoint(2, 4), end) << "maximum scrolled out, minimum in view";

    // Neither 2 nor 8 lies between 3 and 5, so there is no point to draw to.
    graph->SetXMin(3);
    graph->SetXMax(5);
    EXPECT_FALSE(box->GetEndPointForHelperLine(end)) << "both out of view";

    // Drawn on the graph from the trace point to the box's centre.
    graph->SetXMin(0);
    // Back to the full axis, so that the line starts from (8, 16) again.
    graph->SetXMax(10);
    // Six by four inches is the graph's size: the line is drawn in the graph's own coordinates,
    // not the page's.
    ImageDrawing drawing(600, 400);
    box->XDrawSubordinateData(&drawing.context);
    const GRealPoint from = graph->DataToLocal(GRealPoint(8, 16), false);
    const GRealPoint centre = box->GetXBounds().Center();
    // The box's bounds are in page coordinates, so the graph's corner at (1, 1) is taken off.
    const GRealPoint to(centre.x - 1, centre.y - 1);
    // Halfway along the line, away from both of its ends; DarkNear allows one pixel for rounding.
    const GRealPoint middle((from.x + to.x) / 2, (from.y + to.y) / 2);
    EXPECT_TRUE(DarkNear(drawing.image, middle)) << "the line passes its middle";
    box->SetVisible(false);
    // A new image, because the first already shows the line at this point.
    ImageDrawing hidden(600, 400);
    box->XDrawSubordinateData(&hidden.context);
    EXPECT_FALSE(DarkNear(hidden.image, middle)) << "a hidden box draws no line";
}

TEST_F(Helpers, ATraceOnTheRightAxisIsTestedAndDrawnThroughThatAxis)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* box = AddBox(graph, 2, 8);
    graph->AddTraceOnRightYAxis(mY->GetID());
    graph->SetRightYAxis(true);
    ASSERT_TRUE(box->IsRightYAxis());
    graph->GetRightYAxis().minimum = 0;
    graph->GetRightYAxis().maximum = 10;
    // The left axis would show both points; the right one only the
    // minimum's (2, 4).
    GRealPoint end;
    ASSERT_TRUE(box->GetEndPointForHelperLine(end));
    EXPECT_EQ(GRealPoint(2, 4), end);

    // Neither 16 nor 4 lies between 100 and 200, though both lie within the left axis's 0 to 20. A
    // true result would mean that the left axis was asked.
    graph->GetRightYAxis().minimum = 100;
    graph->GetRightYAxis().maximum = 200;
    EXPECT_FALSE(box->GetEndPointForHelperLine(end));
}

// --- Placing ---

TEST_F(Helpers, CentringStepsPastOtherBoxesAndKeepsInsideTheGraph)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* first = AddBox(graph, 2, 8);
    LinesBox* second = AddBox(graph, 2, 8);
    const GRealRect size(0, 0, 1, 0.5);

    first->CenterAndConstrainBoundsAt(size, GRealPoint(3, 3));
    // Half the size on each side of (3, 3): 3 - 0.5 to 3 + 0.5 across and 3 - 0.25 to 3 + 0.25
    // down.
    ExpectRect(GRealRect(2.5, 2.75, 3.5, 3.25), first->GetXBounds(), "first");
    second->CenterAndConstrainBoundsAt(size, GRealPoint(3, 3));
    // The same centre would hide the first box, so the second moves 0.75 right and 0.25 down. The
    // two still overlap a little: the step prevents equal places, not every overlap.
    ExpectRect(GRealRect(3.25, 3.0, 4.25, 3.5), second->GetXBounds(), "second, stepped");
    Layout(second);
    // A layout places the box from its offset to the graph, so centring has to update that offset
    // too, or the box would jump back here.
    EXPECT_NEAR(3.25, second->GetXBounds().left, 1e-9) << "the layout keeps the new place";

    // Larger than the graph (1, 1, 7, 5): aligned with its right and bottom.
    second->CenterAndConstrainBoundsAt(GRealRect(0, 0, 8, 6), GRealPoint(4, 3));
    // Centred, the box would span 0 to 8 and 0 to 6. It is moved one inch left and up until its
    // right and bottom edges fit, which leaves its left and top edges outside.
    ExpectRect(GRealRect(-1, -1, 7, 5), second->GetXBounds(), "larger than its graph");
    second->CenterAndConstrainBoundsAt(size, GRealPoint(6.9, 0.5));
    // Centred it would span 6.4 to 7.4 and 0.25 to 0.75; it is pushed left to end at 7 and down to
    // start at 1.
    ExpectRect(GRealRect(6, 1, 7, 1.5), second->GetXBounds(), "held inside");
}

TEST_F(Helpers, OnAHistogramTheDataColumnIsTheInputNamedInTheTrace)
{
    auto* graph = PlottedGraph<GUIGraphHistogram>();
    GColumn* temperature = Column(L"Temperature", {20, 21});
    GColumn* pressure = Column(L"Pressure", {100, 101});
    // Lives on the stack, while the graph knows it by number only, so it has to outlast every box
    // lookup in this test.
    GHistogramSource source(nullptr);
    // Each input makes a bin and a count column.
    source.SetInputAndOutputIDs({temperature->GetID(), pressure->GetID()},
                                {mX->GetID(), mY->GetID(), mX->GetID(), mY->GetID()});
    // The same two columns stand as output of both inputs, so the position of the count column in
    // the list cannot settle which input is meant; the column's name has to.
    graph->SetDataSourceID(source.GetID());

    // The first name contains that of the second input and so picks it. The second names no input,
    // and the first input is taken.
    const std::pair<const wchar_t*, GColumn*> cases[] = {{L"Pressure Count", pressure}, {L"Count", temperature}};
    for (const auto& [name, expected] : cases)
    {
        // Renamed before the box is made, so that the new box meets the name of its case.
        mY->SetName(name, false);
        LinesBox* box = AddBox(graph, 0, 10);
        EXPECT_EQ(expected->GetID(), box->GetUnderlyingHistogramFFTColumnID()) << box->GetTraceColumnID();
    }
}

// --- Messages ---

TEST_F(Helpers, CommonMessagesRedrawQueueOrPassOn)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* box = AddBox(graph, 2, 8);
    const int id = box->GetID();

    EXPECT_EQ(0, box->Message(555, nullptr));
    EXPECT_EQ(1, CountQueuedMessages(2, 573));
    // Emptied after each check, so that every count starts from zero.
    GMessenger::ClearPendingMessages();

    for (int message : {72, 328})
    {
        SUnitChange change;
        // The record has to name the box's own trace column; the box then queues message 83 to
        // itself.
        change.columnID = mY->GetID();
        EXPECT_EQ(0, box->Message(message, &change));
        EXPECT_EQ(1, CountQueuedMessages(id, 83)) << message;
        GMessenger::ClearPendingMessages();
    }
    SUnitChange other;
    // Even the x column of the box's own trace does not count here, and a null record has to be
    // accepted quietly.
    other.columnID = mX->GetID();
    box->Message(328, &other);
    box->Message(328, nullptr);
    EXPECT_EQ(0, CountQueuedMessages(id, 83)) << "another column's units, or no record";

    // 253 and 254 reach the box's own listeners and leave the box drawn.
    auto* listener = Add<GUIQuickTimePicture>(GRealRect(0, 0, 1, 1));
    box->AddBroadcastTarget(listener->GetID());
    // Starts from a drawn state; otherwise the box would be stale already and the checks below
    // would prove nothing.
    box->SetContentDirty(false);
    for (int message : {253, 254})
    {
        listener->mMessages.clear();
        EXPECT_EQ(0, box->Message(message, nullptr));
        EXPECT_EQ(std::vector<int>{message}, listener->mMessages);
        EXPECT_FALSE(box->IsDrawingStale()) << message;
    }
    box->Message(560, nullptr);
    EXPECT_TRUE(box->IsDrawingStale());
}

TEST_F(Helpers, RenumberedColumnsAreFollowed)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* box = AddBox(graph, 2, 8);
    const int trace = mY->GetID();
    const int calculations = box->mCalculations;

    // Each pair holds the old number and then the new one. The first pair does not concern the box
    // and must be passed over; the second turns its trace into 7.
    std::vector<GStdObject::IDPair> stored{{trace + 1000, 1}, {trace, 7}};
    EXPECT_EQ(0, box->Message(358, &stored));
    EXPECT_EQ(7, box->GetTraceColumnID());
    EXPECT_EQ(calculations + 1, box->mCalculations);

    // Message 557 carries a single pair where 358 carries a list. The data pointer has no type, so
    // the record has to fit the message number.
    GStdObject::IDPair renumbered{7, trace};
    EXPECT_EQ(0, box->Message(557, &renumbered));
    EXPECT_EQ(trace, box->GetTraceColumnID());

    // The histogram's data column too.
    auto* histogram = PlottedGraph<GUIGraphHistogram>();
    GColumn* input = Column(L"Input", {1});
    GHistogramSource source(nullptr);
    source.SetInputAndOutputIDs({input->GetID()}, {mX->GetID(), mY->GetID()});
    histogram->SetDataSourceID(source.GetID());
    LinesBox* binned = AddBox(histogram, 0, 10);
    ASSERT_EQ(input->GetID(), binned->GetUnderlyingHistogramFFTColumnID());
    // Only the input is renumbered, neither the trace nor the x column, so the data column must be
    // followed on its own account.
    GStdObject::IDPair moved{input->GetID(), 4242};
    binned->Message(557, &moved);
    EXPECT_EQ(4242, binned->GetUnderlyingHistogramFFTColumnID());
}

TEST_F(Helpers, AGoneColumnsVisibilityChangeDoesNothing)
{
    GUIGraphCartesian* graph = PlottedGraph();
    LinesBox* box = AddBox(graph, 2, 8);
    int trace = mY->GetID();
    mY->SetVisible(false);
    // The message only names the column; the box looks the column up and takes over its
    // visibility, in both directions.
    box->Message(103, &trace);
    EXPECT_FALSE(box->IsVisible());
    mY->SetVisible(true);
    box->Message(103, &trace);
    EXPECT_TRUE(box->IsVisible());

    // The trace is set to the missing number, so the message does concern the box. It is the
    // lookup that finds nothing, and the box stays as visible as it was.
    box->SetRange(2, 8, 987654);
    int gone = 987654;
    EXPECT_EQ(0, box->Message(103, &gone));
    EXPECT_TRUE(box->IsVisible());
}

// --- Boxes read with an owner they cannot have ---

TEST_F(Helpers, ABoxReadWithoutAGraphToBelongToRemovesItself)
{
    PlottedGraph();
    auto* text = Add<GUIQuickTimePicture>(GRealRect(5, 5, 6, 6));
    const struct
    {
        // One owner number belongs to no object, the other to an object that is not a graph; a
        // lookup by number alone would accept the second.
        const char* what;
        int owner;
    } cases[] = {{"missing owner", 987654}, {"a picture", text->GetID()}};
    for (const auto& c : cases)
    {
        LinesBox* box = new LinesBox(mPage);
        ASSERT_TRUE(mPage->InsertObject(box, 0, false));
        box->SetRange(2, 8, mY->GetID());
        // Set by hand, without attaching the box to a graph, to get a page text with an owner that
        // cannot hold it.
        box->SetSubordinateToID(c.owner);
        const std::wstring page = Written(Page());
        // The original goes, and so do its queued messages, so that the delivery below acts on the
        // box that was read.
        mPage->DeleteGUIObjects({box->GetID()});
        GMessenger::ClearPendingMessages();

        TraceCapture traces;
        GPage* read = ReadPage(page);
        GUIHelperData* readBox = nullptr;
        for (int i = 0; i < read->GetChildCount(); ++i)
            if (auto* candidate = dynamic_cast<GUIHelperData*>(read->GetChildPtrFromIndex(i)))
                readBox = candidate;
        ASSERT_NE(nullptr, readBox) << c.what;
        // Kept because the delivery below deletes the box.
        const int id = readBox->GetID();

        // Until its check has run, the box answers quietly.
        GRealPoint end;
        EXPECT_FALSE(readBox->GetEndPointForHelperLine(end)) << c.what;
        EXPECT_FALSE(readBox->IsRightYAxis()) << c.what;
        ImageDrawing drawing;
        readBox->ResizeElementAreas(&drawing.context);
        readBox->XDrawSubordinateData(&drawing.context);
        // The result does not matter; the call just has to return without an owner graph to ask.
        readBox->GetDataPointForLine();

        // The check of the owner is queued while reading, not done at once, since an owner may
        // stand later in the file. Delivering the queue runs it, and the box is deleted.
        GMessenger::DeliverAllPendingMessages();
        EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(id)) << c.what;
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"is removed")) << c.what;
    }
}

TEST_F(Helpers, ABoxReadOnItsGraphStaysAndRecalculates)
{
    GUIGraphCartesian* graph = PlottedGraph();
    AddBox(graph, 2, 8);
    const std::wstring page = Written(Page());
    // Leaves only what the reading itself queues to be delivered.
    GMessenger::ClearPendingMessages();
    GPage* read = ReadPage(page);
    GMessenger::DeliverAllPendingMessages();
    // The factory makes the real statistics box; it stays with its graph.
    std::vector<GUIObject*> statistics;
    for (int i = 0; i < read->GetChildCount(); ++i)
        if (auto* box = dynamic_cast<GUIHelperData*>(read->GetChildPtrFromIndex(i)))
            statistics.push_back(box);
    ASSERT_EQ(1u, statistics.size());
    // The stored owner number has to lead to a graph again, not merely differ from zero.
    EXPECT_NE(nullptr, dynamic_cast<GUIGraph2D*>(GStdObject::GetObjectPtrFromID(statistics[0]->GetSubordinateToID())));
    GRealPoint end;
    // The range 2 to 8 is in view, so a box that asks its graph finds an end point.
    EXPECT_TRUE(static_cast<GUIHelperData*>(statistics[0])->GetEndPointForHelperLine(end))
        << "checked: the box now asks its graph";
}
