// The gas-chromatograph peak box and its summary table on a real graph on the
// page of PageFixture: areas above the group baseline, the peak maximum, the
// label's place, the document elements and renumbering; the table's rows,
// columns, first placement, list of peaks and their deletion with it.
#include "../Brain/PageFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "GXDrawing.h"
#include "ImageDrawing.h"
#include "SGCPeakIntegralSummaryOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Expected wording is looked up by key, so the tests compare against the program's own string
// table and don't repeat its text here.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Passes a nominal gap such as 0.16 through GXDrawing's conversion, so the layout checks below
// compare with the converted gap and not the raw number.
double S(double inches)
{
    return GXDrawing::ScreenPixelsToPoints(inches);
}

class GCPeaks : public PageFixture
{
protected:
    // The initializer runs before the body, so the global resolution is saved before the body
    // overwrites it.
    GCPeaks() : mSavedPixelsPerInch(GDrawing::sScreenPixelsPerInch)
    {
        // This is a static shared by the whole process. Fixing it at 96 keeps the expected sizes
        // the same on each machine, and the destructor must put the old value back for the tests
        // that follow.
        GDrawing::sScreenPixelsPerInch = 96.0;
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        // Starts each test with an empty queue, so a message left pending earlier can't be
        // delivered in the middle of this one.
        GMessenger::ClearPendingMessages();
    }
    // A derived destructor runs before its base's, so the queue is emptied before PageFixture
    // starts its own teardown.
    ~GCPeaks() override
    {
        GMessenger::ClearPendingMessages();
        GDrawing::sScreenPixelsPerInch = mSavedPixelsPerInch;
    }

    // A chromatogram plotted on a graph at (1, 1, 7, 5), axes 0 to 2 and
    // -6 to 4.
    void Chromatogram(const std::vector<double>& x, const std::vector<double>& y)
    {
        // May be called again within one test, as the loops over cases do. Each call replaces
        // mRun, mX, mY and mGraph, so Peak and Summary then work on the newest graph, while the
        // earlier ones stay on the page.
        mRun = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        mX = mRun->CreateColumn(L"Time");
        mY = mRun->CreateColumn(L"Signal");
        for (double v : x)
            mX->AppendValue(v);
        for (double v : y)
            mY->AppendValue(v);
        mGraph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(mGraph, 0, false));
        mGraph->SetBroadcastCount(1);
        mGraph->SetXBounds(GRealRect(1, 1, 7, 5));
        // The signal's ID goes first and the time's second, the reverse of the order in which this
        // function takes its values.
        mGraph->AddTrace(mY->GetID(), mX->GetID());
        // The limits are set by hand so that nothing depends on automatic scaling. The value axis
        // must reach above 3, the highest signal in most cases, because the helper line test
        // counts on that point being shown at first.
        mGraph->SetXMin(0);
        mGraph->SetXMax(2);
        mGraph->SetValueAxisMin(-6);
        mGraph->SetValueAxisMax(4);
        // Laying out the graph needs a drawing context, which this image supplies without a
        // window. The areas it computes are what later conversions from data to page positions
        // build on.
        ImageDrawing drawing;
        mGraph->ResizeElementAreas(&drawing.context);
    }

    // A peak over the range (over the whole trace when entire), as the
    // graph hangs one.
    GUIHelperDataGCPeakIntegral* Peak(double from, double to, bool entire = false, int number = 1)
    {
        // Needs Chromatogram first, since the peak hangs on mGraph and reads mY. The peak goes
        // onto the page and then onto the graph before its range is set.
        auto* peak = new GUIHelperDataGCPeakIntegral(mPage);
        EXPECT_TRUE(mPage->InsertObject(peak, 0, false));
        mGraph->AddHelperDataObjectWithOffset(peak, mY->GetID());
        // Set before the range is initialized. With the flag on, from and to don't limit the peak:
        // Peak(0, 0, true) still finds a maximum at x = 1.
        peak->SetUsingEntireRange(entire);
        peak->SetPeakNumber(static_cast<std::uint16_t>(number));
        peak->InitializeRangeAndTrace(from, to, mY->GetID());
        return peak;
    }

    // The table over the peaks, hung on the graph as the peak integration
    // does.
    GUIHelperGCPeakIntegralSummary* Summary(const std::vector<int>& ids)
    {
        // The IDs are stored before the table is hung on the graph, and they need not belong to
        // existing peaks: one test passes 12, 15 and 18. The bounds requested last are settled by
        // the table's first ResizeElementAreas, which also shortens the graph.
        auto* summary = new GUIHelperGCPeakIntegralSummary(mPage);
        summary->SetPeakIntegralIDs(ids);
        mGraph->AddSubordinateObject(summary);
        summary->SetInitialBounds();
        return summary;
    }

    // Sends message 551 with a stream, into which the object writes its document text; a reply of
    // 0 is expected. The name hides an inherited Written, so writing a whole page needs the
    // qualified DocumentFixture::Written.
    static std::wstring Written(GUIObject* box)
    {
        std::wostringstream out;
        // Must come before the message, so that numbers are written in the file's format whatever
        // the machine's locale is.
        out.imbue(GFileNumberFacet::GetFileLocale());
        // The nesting depth is static and outlives a single write, so it is set back to make the
        // text start at the outermost level.
        GFileIO::sNestingDepth = 0;
        EXPECT_EQ(0, box->Message(551, &out));
        return out.str();
    }

    // Creates a second object on the same page beside the one that was written. The start tag is
    // taken from the stream first, because ReadFromFile continues from just after it. The new box
    // isn't on a graph until the test hangs it there.
    template <typename Box> Box* Read(const std::wstring& text, int tag)
    {
        auto* box = new Box(mPage);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        std::wistringstream in(text);
        GFileIO reader(in, 0, L"test");
        EXPECT_EQ(tag, reader.GetNextTag());
        box->ReadFromFile(reader);
        return box;
    }

    // Splits a table line at its tabs. An empty field in the middle is kept, but one after a last
    // tab is dropped: "a\t\tb" gives three fields and "a\t" gives one.
    static std::vector<std::wstring> Fields(const std::wstring& line)
    {
        std::vector<std::wstring> fields;
        std::wistringstream in(line);
        std::wstring field;
        while (std::getline(in, field, L'\t'))
            fields.push_back(field);
        return fields;
    }

    double mSavedPixelsPerInch;
    // These four point to what the latest Chromatogram call made and are null before it.
    GDataSet* mRun = nullptr;
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
    GUIGraphCartesian* mGraph = nullptr;
};
} // namespace

// --- The peak ---

TEST_F(GCPeaks, TheAreaLiesAboveTheBaselineAndTheShadingClosesOnIt)
{
    struct Case
    {
        const char* name;
        std::vector<double> x, y;
        double from, to;
        // The total is the area down to zero, and the area is what remains after the part under
        // the baseline is taken off. For 1, 3, 1 the trapezoids give 2 + 2 = 4, the baseline at 1
        // over a width of 2 takes 2, and 2 remains.
        double total, slope, intercept, area;
        // The closing vertices; none when the shading is empty.
        std::vector<GRealPoint> ends;
    };
    // In the sloping case the trapezoids give 1.5 + 2.5 = 4. The baseline from (0, 0) to (2, 2)
    // has slope 1 and covers 2, which leaves 2.
    const std::vector<Case> cases = {
        {"a peak on a baseline at 1", {0, 1, 2}, {1, 3, 1}, 0, 2, 4, 0, 1, 2, {{0, 1}, {2, 1}}},
        // The area under a baseline below zero is taken away as if it were
        // above: -6 - 8.
        {"the same shifted by -5", {0, 1, 2}, {-4, -2, -4}, 0, 2, -6, 0, -4, -14, {{0, -4}, {2, -4}}},
        {"a sloping baseline", {0, 1, 2}, {0, 3, 2}, 0, 2, 4, 1, 0, 2, {{0, 0}, {2, 2}}},
        {"a range without points", {0, 1, 2}, {1, 3, 1}, 5, 6, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Chromatogram(c.x, c.y);
        GUIHelperDataGCPeakIntegral* peak = Peak(c.from, c.to);
        // The qualified call picks the base class's version, which gives the total without the
        // baseline. The plain call further down picks the peak's own.
        EXPECT_NEAR(peak->GUIHelperDataIntegral::CalculateIntegral(), c.total, 1e-12);
        EXPECT_NEAR(peak->GetBaselineSlope(), c.slope, 1e-12);
        EXPECT_NEAR(peak->GetBaselineIntercept(), c.intercept, 1e-12);
        EXPECT_NEAR(peak->CalculateIntegral(), c.area, 1e-12);
        const std::vector<GRealPoint> polygon = peak->GetShadingPolygon();
        if (c.ends.empty())
        {
            EXPECT_TRUE(polygon.empty());
            // An empty polygon has no front or back to look at, so the case ends here.
            continue;
        }
        ASSERT_GE(polygon.size(), 2u);
        // The polygon begins at the baseline's left end and finishes at its right end, so closing
        // it draws the baseline itself.
        EXPECT_NEAR(polygon.front().x, c.ends[0].x, 1e-12);
        EXPECT_NEAR(polygon.front().y, c.ends[0].y, 1e-12);
        EXPECT_NEAR(polygon.back().x, c.ends[1].x, 1e-12);
        EXPECT_NEAR(polygon.back().y, c.ends[1].y, 1e-12);
    }
}

TEST_F(GCPeaks, AGroupWhoseEndsShareOneXHasNoNumberAndSaysSo)
{
    // Out to x = 2 and back: the first and last points share x = 1.
    Chromatogram({1, 2, 1}, {1, 3, 1});
    // Between (1, 1) and (1, 1) both the rise and the run are 0, so no slope exists. NaN then
    // carries into the intercept and the area, and it needs isnan because NaN compares unequal
    // even to itself.
    GUIHelperDataGCPeakIntegral* peak = Peak(0, 0, true);
    EXPECT_TRUE(std::isnan(peak->GetBaselineSlope()));
    EXPECT_TRUE(std::isnan(peak->GetBaselineIntercept()));
    EXPECT_TRUE(std::isnan(peak->CalculateIntegral()));
    EXPECT_EQ(Text(L"ZUZI_NOT_A_NUMBER"), peak->GetIntegralString());
}

TEST_F(GCPeaks, GroupedPeaksShareOneBaselineAndAGoneNeighbourEndsTheGroup)
{
    Chromatogram({0, 1, 2}, {1, 3, 1});
    GUIHelperDataGCPeakIntegral* left = Peak(0, 1);
    GUIHelperDataGCPeakIntegral* right = Peak(1, 2);
    // Alone, the left peak's baseline runs from (0, 1) to (1, 3).
    EXPECT_NEAR(2.0, left->GetBaselineSlope(), 1e-12);
    for (GUIHelperDataGCPeakIntegral* peak : {left, right})
    {
        // Both peaks are told both ends of the group, themselves included. A peak with no group is
        // its own leftmost and rightmost.
        peak->SetLeftmostPeak(left);
        peak->SetRightmostPeak(right);
    }
    for (GUIHelperDataGCPeakIntegral* peak : {left, right})
    {
        // The shared baseline runs from (0, 1) to (2, 1), so it is flat at 1 for both peaks,
        // though neither covers the whole of it.
        EXPECT_NEAR(0.0, peak->GetBaselineSlope(), 1e-12);
        EXPECT_NEAR(1.0, peak->GetBaselineIntercept(), 1e-12);
        EXPECT_NEAR(1.0, peak->CalculateIntegral(), 1e-12) << "(1 + 3) / 2 - 1";
    }

    // The right peak goes: the left one no longer follows it.
    mPage->DeleteGUIObjects({right->GetID()});
    // With its neighbour gone the left peak is its own right end again, and its baseline returns
    // to the line from (0, 1) to (1, 3).
    EXPECT_EQ(left, left->GetRightmostPeak());
    EXPECT_NEAR(2.0, left->GetBaselineSlope(), 1e-12);
}

TEST_F(GCPeaks, ThePeakMaximumIsTheFirstHighestPointAboveZero)
{
    struct Case
    {
        const char* name;
        std::vector<double> x, y;
        GRealPoint maximum;
    };
    // For 1, 3, 3, 1 the earlier of the two highest points wins, at x = 1. When no signal exceeds
    // zero the result stays at (0, 0), which is not a point of the data.
    const std::vector<Case> cases = {
        {"one highest point", {0, 1, 2}, {1, 3, 1}, {1, 3}},
        {"equal maxima", {0, 1, 2, 3}, {1, 3, 3, 1}, {1, 3}},
        {"nothing above zero", {0, 1, 2}, {-1, -3, -1}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Chromatogram(c.x, c.y);
        GUIHelperDataGCPeakIntegral* peak = Peak(0, 0, true);
        EXPECT_DOUBLE_EQ(c.maximum.x, peak->GetPeakMaximum().x);
        EXPECT_DOUBLE_EQ(c.maximum.y, peak->GetPeakMaximum().y);
    }
    // The helper line ends at the maximum only while the axes show it.
    Chromatogram({0, 1, 2}, {1, 3, 1});
    GUIHelperDataGCPeakIntegral* peak = Peak(0, 0, true);
    GRealPoint end;
    EXPECT_TRUE(peak->GetEndPointForHelperLine(end));
    EXPECT_DOUBLE_EQ(3.0, end.y);
    // The maximum of 3 now lies above the axis end of 2, so there is no end point to give,
    // although the data hasn't changed.
    mGraph->SetValueAxisMax(2);
    EXPECT_FALSE(peak->GetEndPointForHelperLine(end));
}

TEST_F(GCPeaks, TheLabelIsALockedNumberOfFixedSize)
{
    Chromatogram({0, 1, 2}, {1, 3, 1});
    GUIHelperDataGCPeakIntegral* peak = Peak(0, 0, true, 7);
    EXPECT_TRUE(peak->IsLocked());
    EXPECT_FALSE(peak->CanMinimize());
    EXPECT_EQ((std::vector<std::wstring>{L"7"}), peak->GetContentLines());
    ImageDrawing drawing;
    double width = 0;
    double height = 0;
    // Width and height come back through the reference arguments. The extent is twice the minimum
    // width, while the height is the same in both.
    peak->XComputeNewExtents(&drawing.context, width, height);
    EXPECT_DOUBLE_EQ(0.5, width);
    EXPECT_DOUBLE_EQ(0.2, height);
    peak->GetMinimumSize(width, height);
    EXPECT_DOUBLE_EQ(0.25, width);
    EXPECT_DOUBLE_EQ(0.2, height);
    // Areas take their precision from the signal column and retention times from the time column.
    EXPECT_EQ(mY->GetPrecision(), peak->GetAreaPrecision());
    EXPECT_EQ(mX->GetPrecision(), peak->GetRetentionTimePrecision());
    mRun->DeleteDataObject(L"Signal");
    // Without its signal column the peak has no precision to report and answers -1.
    EXPECT_EQ(-1, peak->GetAreaPrecision());
}

TEST_F(GCPeaks, AnUnmovedLabelIsRecentredAndAMovedOneKeepsItsOffset)
{
    Chromatogram({0, 1, 2}, {1, 3, 1});
    GUIHelperDataGCPeakIntegral* moved = Peak(0, 1, false, 1);
    GUIHelperDataGCPeakIntegral* centred = Peak(1, 2, false, 2);
    ImageDrawing drawing;
    // The graph is laid out first because the labels are placed from its plot area. Each peak's
    // integral is calculated before its label is laid out.
    auto layout = [&]
    {
        mGraph->ResizeElementAreas(&drawing.context);
        for (GUIHelperDataGCPeakIntegral* peak : {moved, centred})
        {
            peak->CalculateIntegral();
            peak->ResizeElementAreas(&drawing.context);
        }
    };
    layout();
    // Above the mean of the shading's vertices, just inside the plot.
    auto expectCentred = [&](const char* when)
    {
        const GRealRect graph = mGraph->GetXBounds();
        const std::vector<GRealPoint> polygon = centred->GetShadingPolygon();
        // The mean is over the vertices of the shading, so it need not be the middle of the peak's
        // range.
        double mean = 0;
        for (const GRealPoint& p : polygon)
            mean += p.x;
        mean /= static_cast<double>(polygon.size());
        // DataToLocal gives a position within the graph, so the graph's left edge is added to
        // reach page coordinates.
        const double x = graph.left + mGraph->DataToLocal(GRealPoint(mean, 0), false).x;
        const GRealRect bounds = centred->GetXBounds();
        EXPECT_NEAR(x, (bounds.left + bounds.right) / 2, 1e-9) << when;
        EXPECT_NEAR(graph.top + mGraph->GetDataAreaRect().top + S(0.16), bounds.top, 1e-9) << when;
    };
    expectCentred("first layout");

    // The user drags one label to the right.
    const GRealRect before = moved->GetXBounds();
    // Grabbing the label at its centre keeps the press well inside its small box.
    const GRealPoint grip((before.left + before.right) / 2, (before.top + before.bottom) / 2);
    Send(Press(moved, grip));
    Send(Move(moved, GRealPoint(grip.x + 1.0, grip.y + 0.5)));
    Send(Release(moved, GRealPoint(grip.x + 1.0, grip.y + 0.5)));
    EXPECT_TRUE(moved->IsUserPositioned());
    EXPECT_FALSE(centred->IsUserPositioned());
    // The offset is taken from the graph's top left corner, so it stays valid when the graph
    // moves.
    const GRealPoint offset = moved->GetSubordinateOffset();

    // Moves the corner from (1, 1) to (0.5, 1) and widens the graph from 6 to 9. The dragged label
    // must follow the corner alone, while the other is centred anew over its shading.
    mGraph->SetXBounds(GRealRect(0.5, 1, 9.5, 6));
    layout();
    const GRealRect graph = mGraph->GetXBounds();
    EXPECT_NEAR(graph.left + offset.x, moved->GetXBounds().left, 1e-9);
    EXPECT_NEAR(graph.top + offset.y, moved->GetXBounds().top, 1e-9);
    expectCentred("after the graph grew");
}

TEST_F(GCPeaks, WrittenAndReadBackWithAStoredLockedFalseAndABaselineThatIsIgnored)
{
    Chromatogram({0, 1, 2}, {1, 3, 1});
    GUIHelperDataGCPeakIntegral* left = Peak(0, 1, false, 3);
    GUIHelperDataGCPeakIntegral* right = Peak(1, 2, false, 4);
    left->SetRightmostPeak(right);
    left->SetCompoundName(L"Ethanol <C2H5OH> & \"water\"");
    std::wstring text = Written(left);
    ASSERT_NE(std::wstring::npos, text.find(L"PageHelperDataGCPeakIntegral"));
    EXPECT_EQ(std::wstring::npos, text.find(L"PageHelperDataIntegral>")) << "not the integral's block";
    // Another program's document: unlocked, and a baseline of its own.
    auto replace = [&](int tag, const std::wstring& content)
    {
        const std::wstring start = GFileIO::FormatStartTag(tag);
        const std::size_t at = text.find(start);
        ASSERT_NE(std::wstring::npos, at);
        const std::size_t end = text.find(GFileIO::FormatEndTag(tag), at);
        text.replace(at + start.size(), end - at - start.size(), content);
    };
    // The peak stays locked whatever the document says, so this 0 must have no effect after
    // reading.
    replace(GFileIO::kTagLocked, L"0");
    replace(GFileIO::kTagGCPeakIntegralBaselineSlope, L"99");
    replace(GFileIO::kTagGCPeakIntegralBaselineIntercept, L"-99");
    replace(GFileIO::kTagGCPeakIntegralUserPositioned, L"1");

    auto* read = Read<GUIHelperDataGCPeakIntegral>(text, GFileIO::kTagPageHelperDataGCPeakIntegral);
    EXPECT_TRUE(read->IsLocked());
    EXPECT_EQ(L"Ethanol <C2H5OH> & \"water\"", read->GetCompoundName());
    EXPECT_EQ(3, read->GetPeakNumber());
    // The left peak was given just a right end, so the stored left end is the peak's own ID.
    EXPECT_EQ(left->GetID(), read->GetStoredLeftmostID());
    EXPECT_EQ(right->GetID(), read->GetStoredRightmostID());
    EXPECT_TRUE(read->IsUserPositioned());
    EXPECT_EQ(read, read->GetRightmostPeak()) << "the graph resolves the group";
    // On the graph the baseline comes from the data.
    mGraph->AddSubordinateObject(read);
    // The group is still unresolved, so the copy stands alone from (0, 1) to (1, 3). That gives
    // slope 2 and not the stored 99.
    EXPECT_NEAR(2.0, read->GetBaselineSlope(), 1e-12);

    // Renumbered IDs follow into the stored group.
    std::pair<int, int> pair{right->GetID(), 4242};
    EXPECT_EQ(0, read->Message(557, &pair));
    EXPECT_EQ(4242, read->GetStoredRightmostID());
    EXPECT_EQ(left->GetID(), read->GetStoredLeftmostID());
}

TEST_F(GCPeaks, AfterReadingTheGraphResolvesTheStoredGroups)
{
    Chromatogram({0, 1, 2}, {1, 3, 1});
    GUIHelperDataGCPeakIntegral* left = Peak(0, 1, false, 1);
    GUIHelperDataGCPeakIntegral* right = Peak(1, 2, false, 2);
    for (GUIHelperDataGCPeakIntegral* peak : {left, right})
    {
        peak->SetLeftmostPeak(left);
        peak->SetRightmostPeak(right);
    }
    const std::wstring page = DocumentFixture::Written(Page());
    // The document's objects come back under the IDs they were saved with.
    mPage->DeleteGUIObjects({mGraph->GetID()});
    // Drops what the deletion queued, so that the delivery after reading doesn't mix it with
    // messages about the new page.
    GMessenger::ClearPendingMessages();
    GPage* read = ReadPage(page);
    GMessenger::DeliverAllPendingMessages();
    std::vector<GUIHelperDataGCPeakIntegral*> peaks;
    GUIGraph2D* graph = nullptr;
    for (int i = 0; i < read->GetChildCount(); ++i)
    {
        if (auto* peak = dynamic_cast<GUIHelperDataGCPeakIntegral*>(read->GetChildPtrFromIndex(i)))
            peaks.push_back(peak);
        if (auto* found = dynamic_cast<GUIGraph2D*>(read->GetChildPtrFromIndex(i)))
            graph = found;
    }
    ASSERT_EQ(2u, peaks.size());
    ASSERT_NE(nullptr, graph);
    // The groups are checked after the graph has handled message 147; until the graph resolves
    // them, a peak that was read holds its neighbours as stored IDs.
    graph->Message(147, nullptr);
    // The peaks are told apart by number, so the test doesn't depend on their order among the
    // page's children.
    GUIHelperDataGCPeakIntegral* first = peaks[0]->GetPeakNumber() == 1 ? peaks[0] : peaks[1];
    GUIHelperDataGCPeakIntegral* second = first == peaks[0] ? peaks[1] : peaks[0];
    for (GUIHelperDataGCPeakIntegral* peak : peaks)
    {
        EXPECT_EQ(first, peak->GetLeftmostPeak());
        EXPECT_EQ(second, peak->GetRightmostPeak());
        // A slope of 0 shows that the group is in use again: alone, the two peaks would have
        // slopes of 2 and -2.
        EXPECT_NEAR(0.0, peak->GetBaselineSlope(), 1e-12);
    }
}

// --- The summary table ---

TEST_F(GCPeaks, RowsGiveEachPeaksShareOfTheTotal)
{
    Chromatogram({0, 1, 2}, {1, 3, 1});
    GUIHelperDataGCPeakIntegral* peak = Peak(0, 0, true, 5);
    peak->SetCompoundName(L"Methanol");
    GUIHelperGCPeakIntegralSummary* summary = Summary({peak->GetID()});
    std::vector<std::wstring> lines = summary->GetContentLines();
    // A title, a line of column names, and then one line for each peak that still exists.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(
        GTextUtils::ReplaceAll(Text(L"ZUZI_HELPER_GCPEAKSUMMARY_FOR"), L"%COLUMN%", mY->GetQualifiedName()),
        lines[0]);
    EXPECT_EQ(5u, Fields(lines[1]).size());
    EXPECT_EQ(Text(L"ZUZI_GCPEAKINTEGRATION_SUMMARY_COLUMNNAME_PERCENTAREA"), Fields(lines[1])[4]);
    // The columns are number, name, retention time, area and share. The maximum lies at x = 1, the
    // area is 4 - 2 = 2, and a single peak makes up the whole total.
    EXPECT_EQ((std::vector<std::wstring>{L"5", L"Methanol", L"1.000", L"2.00", L"100.00"}), Fields(lines[2]));

    // A peak deleted since gives no row and adds nothing to the total.
    GUIHelperDataGCPeakIntegral* gone = Peak(0, 1, false, 6);
    summary->SetPeakIntegralIDs({peak->GetID(), gone->GetID()});
    ASSERT_EQ(4u, summary->GetContentLines().size());
    mPage->DeleteGUIObjects({gone->GetID()});
    summary->RebuildContent();
    lines = summary->GetContentLines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(L"100.00", Fields(lines[2])[4]);
    EXPECT_EQ(2u, summary->GetPeakIntegralIDs().size()) << "the gone peak's ID stays";

    // A listened peak's change rebuilds the table.
    peak->SetCompoundName(L"Ethanol");
    // RebuildContent isn't called here: the table must rebuild by itself when a peak it listens to
    // reports its calculation.
    peak->UpdateCalculation();
    EXPECT_EQ(L"Ethanol", Fields(summary->GetContentLines()[2])[1]);
}

TEST_F(GCPeaks, AreasSummingToZeroGiveZeroPercentAndAPeakWithoutColumnAnEmptyTable)
{
    // On a flat signal each half has an area of 1, and the baseline at 1 takes all of it. The
    // total is then 0, and the share must read 0.00 and not the result of 0 / 0.
    Chromatogram({0, 1, 2}, {1, 1, 1});
    GUIHelperDataGCPeakIntegral* a = Peak(0, 1, false, 1);
    GUIHelperDataGCPeakIntegral* b = Peak(1, 2, false, 2);
    GUIHelperGCPeakIntegralSummary* summary = Summary({a->GetID(), b->GetID()});
    const std::vector<std::wstring> lines = summary->GetContentLines();
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(L"0.00", Fields(lines[2])[4]);
    EXPECT_EQ(L"0.00", Fields(lines[3])[4]);
    mRun->DeleteDataObject(L"Signal");
    summary->RebuildContent();
    // Not even the title is left, which would have to name the missing column.
    EXPECT_TRUE(summary->GetContentLines().empty());
}

TEST_F(GCPeaks, ThePeakListIsWrittenInOrderAndARenumberedPeakMovesToTheEnd)
{
    Chromatogram({0, 1, 2}, {1, 3, 1});
    GUIHelperGCPeakIntegralSummary* summary = Summary({12, 15, 18});
    const std::wstring text = Written(summary);
    // The list is written as its count followed by the IDs, with a space after each number, the
    // last included.
    EXPECT_NE(std::wstring::npos,
              text.find(GFileIO::FormatStartTag(GFileIO::kTagGCPeakIntegralSummaryPeakIDs) + L"3 12 15 18 " +
                        GFileIO::FormatEndTag(GFileIO::kTagGCPeakIntegralSummaryPeakIDs)));
    auto* read = Read<GUIHelperGCPeakIntegralSummary>(text, GFileIO::kTagPageHelperGCPeakIntegralSummary);
    EXPECT_EQ((std::vector<int>{12, 15, 18}), read->GetPeakIntegralIDs());

    std::pair<int, int> renumbered{12, 40};
    EXPECT_EQ(0, read->Message(557, &renumbered));
    // The old ID 12 is taken out and 40 is added at the back, so the new ID doesn't take the old
    // one's place.
    EXPECT_EQ((std::vector<int>{15, 18, 40}), read->GetPeakIntegralIDs());
    // A renumbering of an object that isn't in the list must leave it alone.
    std::pair<int, int> other{99, 100};
    read->Message(557, &other);
    EXPECT_EQ((std::vector<int>{15, 18, 40}), read->GetPeakIntegralIDs());
}

TEST_F(GCPeaks, TheFirstPlacementShortensTheGraphAndTheColumnsFollowTheFontSize)
{
    Chromatogram({0, 1, 2}, {1, 3, 1});
    GUIHelperDataGCPeakIntegral* peak = Peak(0, 0, true, 1);
    GUIHelperGCPeakIntegralSummary* summary = Summary({peak->GetID()});
    EXPECT_EQ(14, summary->GetFontSpec().size);
    EXPECT_EQ(2, summary->GetPrecision());
    EXPECT_TRUE(summary->IsPrecisionDecimal());
    // Taken after the table was hung on the graph but before its first layout, since that layout
    // is what shortens the graph.
    const GRealRect graphBefore = mGraph->GetXBounds();
    ImageDrawing drawing;
    summary->ResizeElementAreas(&drawing.context);
    EXPECT_FALSE(summary->IsInitialBoundsPending());
    const GRealRect table = summary->GetXBounds();
    const GRealRect graph = mGraph->GetXBounds();
    // The table takes over the graph's former bottom edge, and the graph gives up the table's
    // height and a small gap.
    EXPECT_NEAR(graphBefore.bottom, table.bottom, 1e-9);
    EXPECT_NEAR(graphBefore.bottom - table.Height() - S(0.015), graph.bottom, 1e-9);
    // The box's room right of its text is its indent.
    EXPECT_NEAR(graphBefore.Width() - S(0.12) + GUIHelper::Scaled(GUIHelper::kTextIndent), table.Width(), 1e-9);
    // Three lines of the table's font, and the margins.
    EXPECT_GT(table.Height(), 3 * 14 / 72.0);

    // Collects the widths of the four columns sized on their own; the name column fills the rest
    // and is checked by its edges.
    auto widths = [&]
    {
        std::vector<double> w;
        for (const wchar_t* name :
             {L"GXE_HelperGCPeakTableNumColumn", L"GXE_HelperGCPeakTableRetentionTimeColumn",
              L"GXE_HelperGCPeakTableAreaColumn", L"GXE_HelperGCPeakTableAreaPercentageColumn"})
            w.push_back(summary->GetElementAreaRect(name).Width());
        return w;
    };
    std::vector<double> w = widths();
    EXPECT_NEAR(1.0, w[0], 1e-9);
    EXPECT_NEAR(2.5, w[1], 1e-9);
    EXPECT_NEAR(1.0, w[2], 1e-9);
    EXPECT_NEAR(1.0, w[3], 1e-9);
    // The name column takes what the others leave, a gap from each.
    const GRealRect name = summary->GetElementAreaRect(L"GXE_HelperGCPeakTableCompoundNameColumn");
    EXPECT_NEAR(summary->GetElementAreaRect(L"GXE_HelperGCPeakTableNumColumn").right + S(0.16), name.left,
                1e-9);
    EXPECT_NEAR(summary->GetElementAreaRect(L"GXE_HelperGCPeakTableRetentionTimeColumn").left - S(0.16),
                name.right, 1e-9);

    SGCPeakIntegralSummaryOptions options = summary->GetDlgOptions();
    // Half the default size of 14. The retention time column shrinks from 2.5 to 1.25 and the two
    // area columns from 1 to 0.5, while the number column stays at 1.
    options.textSize = 7;
    summary->SetDlgOptions(options);
    summary->ResizeElementAreas(&drawing.context);
    w = widths();
    EXPECT_NEAR(1.0, w[0], 1e-9);
    EXPECT_NEAR(1.25, w[1], 1e-9);
    EXPECT_NEAR(0.5, w[2], 1e-9);
    EXPECT_NEAR(0.5, w[3], 1e-9);
    EXPECT_NEAR(graph.bottom, mGraph->GetXBounds().bottom, 1e-9) << "placed once";
}

TEST_F(GCPeaks, DeletingTheTableDeletesItsPeaksFromThePageAndTheGraph)
{
    Chromatogram({0, 1, 2}, {1, 3, 1});
    // IDs are kept and not pointers, because the peaks are gone by the time they are looked up.
    const int a = Peak(0, 1, false, 1)->GetID();
    const int b = Peak(1, 2, false, 2)->GetID();
    const int kept = Peak(0, 2, false, 3)->GetID();
    GUIHelperGCPeakIntegralSummary* summary = Summary({a, b});
    mPage->DeleteGUIObjects({summary->GetID()});
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(a));
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(b));
    // The third peak hangs on the same graph but isn't in the table's list, so it must survive on
    // both the graph and the page.
    EXPECT_EQ((std::vector<int>{kept}), mGraph->GetSubordinateObjectIDs(86));
    EXPECT_NE(nullptr, mPage->GetChildPtrFromID(kept));
}

TEST_F(GCPeaks, TheTableAndItsPeaksDrawOverTheGraph)
{
    // Set DUNMAR_RENDER_DIR to keep the picture for a look.
    Chromatogram({0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2}, {0.5, 1, 7, 1.5, 0.5, 1, 5, 1, 0.5});
    mGraph->SetGraphTitle(L"Chromatogram");
    mGraph->SetXBounds(GRealRect(0.2, 0.2, 9.8, 5));
    // The highest signal here is 7, which the usual axis from -6 to 4 would cut off.
    mGraph->SetValueAxisMin(0);
    mGraph->SetValueAxisMax(8);
    GUIHelperDataGCPeakIntegral* first = Peak(0.25, 0.75, false, 1);
    first->SetCompoundName(L"Methanol");
    GUIHelperDataGCPeakIntegral* second = Peak(1.25, 1.75, false, 2);
    second->SetCompoundName(L"Ethanol");
    GUIHelperGCPeakIntegralSummary* summary = Summary({first->GetID(), second->GetID()});

    ImageDrawing drawing;
    GXDrawingContext& context = drawing.context;
    // The table comes first because its first layout shortens the graph, which then has to be laid
    // out at its new size before the peak labels are placed from it.
    summary->ResizeElementAreas(&context);
    mGraph->ResizeElementAreas(&context);
    // The graph is drawn first so that the labels and the table lie on top of it.
    for (GUIObject* object : std::vector<GUIObject*>{mGraph, first, second, summary})
    {
        if (auto* peak = dynamic_cast<GUIHelperDataGCPeakIntegral*>(object))
        {
            peak->CalculateIntegral();
            peak->ResizeElementAreas(&context);
        }
        // Each object draws from its own top left corner, so the origin has to be moved there
        // before each draw.
        context.mOriginOffset = GRealPoint(object->GetXBounds().left, object->GetXBounds().top);
        object->XDrawSelf(&context);
    }
    if (const char* folder = std::getenv("DUNMAR_RENDER_DIR"))
        drawing.image.save(QString::fromUtf8(folder) + "/gc_peaks_and_summary.png");

    // Some of the table's text lies inside it, below the graph.
    const GRealRect table = summary->GetXBounds();
    bool text = false;
    // Scans in steps of 0.01 and stops at the first dark spot. The 0.3 left out on both sides
    // keeps the table's side edges from counting as text.
    for (double y = table.top; y < table.bottom && !text; y += 0.01)
        for (double x = table.left + 0.3; x < table.right - 0.3 && !text; x += 0.01)
            text = DarkNear(drawing.image, GRealPoint(x, y));
    EXPECT_TRUE(text);
    // Page coordinates grow downwards, so a smaller bottom means that the graph ends above the
    // table.
    EXPECT_LT(mGraph->GetXBounds().bottom, table.top);
}
