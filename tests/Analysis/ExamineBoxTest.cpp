// The examine and tangent box on real graphs on the page of PageFixture: the
// x lines and trace lines of each mode, the model lines while interpolating,
// text base columns, the state before anything is examined, following
// X-linked graphs, the examined rows sent to the page, closing, the text
// options and the drawing.
#include "../Brain/PageFixture.h"

#include "CPainterDC.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GFontSpec.h"
#include "GFFTSource.h"
#include "GFunctionModel.h"
#include "GHistogramSource.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphFFT.h"
#include "GUIGraphHistogram.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperPointsTangent.h"
#include "GUIRect.h"
#include "SDataSelection.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Stands for an empty cell in the value lists given to Column, which appends an empty cell for it
// instead of storing a number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Records the values broadcast with 249 (what linked meters show).
class ValueRecorder : public GStdObject
{
public:
    // The tests keep recorders on the stack and hand their IDs to AddBroadcastTarget, so a
    // recorder has to stay in scope for as long as the column may broadcast.
    ValueRecorder() : GStdObject(69, nullptr) {}
    int Message(int message, void* data) override
    {
        // The value is copied during the call, so nothing here depends on how long the sender
        // keeps its double. A null payload is skipped.
        if (message == 249 && data)
            mValues.push_back(*static_cast<double*>(data));
        return 0;
    }
    std::vector<double> mValues;
};

// A page object that keeps the selections (208) and examine notices (247)
// the page's objects are sent.
class PageListener : public GUIRect
{
public:
    explicit PageListener(GStdObject* parent) : GUIRect(parent) {}
    // The message is not passed on to GUIRect: every message gets 0 and leaves no trace beyond the
    // two lists. A test can therefore count entries without the rectangle reacting to anything.
    int Message(int message, void* data) override
    {
        if (message == 208 && data)
            mSelections.push_back(*static_cast<SDataSelection*>(data));
        // Null is recorded too, unlike for 208, because a notice without a record is what the
        // closing test looks for. The pointers are kept for comparison and must not be followed
        // later, since the record may have been local to the sender.
        if (message == 247)
            mExamineNotices.push_back(data);
        return 0;
    }
    std::vector<SDataSelection> mSelections;
    std::vector<void*> mExamineNotices;
};

// Fixture with one data set whose Position is twice its Time, so expected numbers can be worked
// out in the head: at Time 3 the value is 6.0 and the slope 2.0. Tests add further columns of
// their own and usually go through NewGraph, Open and LinesAt in that order.
class ExamineBox : public PageFixture
{
protected:
    // The static resolution is saved in the initializer list, before the body overwrites it. The
    // destructor puts it back, as the value is shared by the whole test process.
    ExamineBox() : mSavedPixelsPerInch(GDrawing::sScreenPixelsPerInch)
    {
        GDrawing::sScreenPixelsPerInch = 96.0;
        mRun = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        mX = Column(mRun, L"Time", L"s", {0, 1, 2, 3, 4});
        mY = Column(mRun, L"Position", L"m", {0, 2, 4, 6, 8});
        // Drops whatever creating the set and its columns may have queued, so that a test starts
        // with no messages waiting.
        GMessenger::ClearPendingMessages();
    }
    ~ExamineBox() override
    {
        // This body runs before the destructor of PageFixture, so the queue is emptied while the
        // page and its objects still exist.
        GMessenger::ClearPendingMessages();
        GDrawing::sScreenPixelsPerInch = mSavedPixelsPerInch;
    }

    // One decimal place, so that the texts are easy to read.
    static GColumn* Column(GDataSet* set, const std::wstring& name, const std::wstring& units,
                           const std::vector<double>& values)
    {
        GColumn* column = set->CreateColumn(name);
        column->SetUnits(units);
        column->SetDecimalPlaces(1);
        for (double v : values)
        {
            // NaN never compares equal to itself, so the gap marker has to be found with isnan.
            // The empty cell still takes up a row, which keeps the later values on the same rows
            // as those of the base column.
            if (std::isnan(v))
                column->AppendEmptyCell();
            else
                column->AppendValue(v);
        }
        return column;
    }

    // Puts a graph of the given type on the page, with every listed column plotted against mX.
    // Traces on another base column are added by the test afterwards, and an empty list leaves the
    // graph for the test to fill. The page holds the graph; tests do not delete it.
    template <typename Graph = GUIGraphCartesian> Graph* NewGraph(const std::vector<GColumn*>& traces)
    {
        auto* graph = new Graph(mPage);
        // EXPECT rather than ASSERT, since the ASSERT macros of googletest return without a value
        // and so cannot be used in a function that returns a pointer. The same holds for Open and
        // Fit.
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        for (GColumn* trace : traces)
            graph->AddTrace(trace->GetID(), mX->GetID());
        return graph;
    }

    // The box the graph makes when examine or tangent turns on.
    static GUIHelperPointsTangent* Open(GUIGraph2D* graph, bool examine, bool tangent, bool interpolate = false)
    {
        // The three flags are set before CreateOrDestroyPointsTangent, which has to know the
        // wanted state to decide whether there should be a box. All three are written on each
        // call, so nothing carries over from earlier settings of the graph.
        graph->SetExamineShown(examine);
        graph->SetTangentShown(tangent);
        graph->SetInterpolationShown(interpolate);
        graph->CreateOrDestroyPointsTangent();
        // The box is not returned by the graph but found among its broadcast targets by type
        // number. If there is none, the cast gives null and the expectation below reports it.
        auto* box = dynamic_cast<GUIHelperPointsTangent*>(graph->GetBroadcastTargetOfType(84));
        EXPECT_NE(nullptr, box);
        return box;
    }

    // The lines after the graph examined x.
    static std::vector<std::wstring> LinesAt(GUIGraph2D* graph, GUIHelperPointsTangent* box, double x)
    {
        // The y of the position is a dummy 0: the expected lines depend on x alone. Going through
        // the graph also exercises the path from the graph to its box, which a direct
        // RebuildPointTangentStrings call leaves out.
        graph->SetExaminePosition(GRealPoint(x, 0));
        return box->GetContentLines();
    }

    // A linear fit of the column shown on the graph, its model at two
    // decimal places.
    GFunctionModel* Fit(GUIGraph2D* graph, GColumn* column)
    {
        auto* fit = new GUIHelperDataCurveFit(mPage);
        EXPECT_TRUE(mPage->InsertObject(fit, 0, false));
        // The fit is tied to its column before the range is set and the linear fit started, as
        // both work on that column's data. Tests then overwrite the coefficients, so their
        // expected values do not hang on the fitting arithmetic.
        graph->AddHelperDataObjectWithOffset(fit, column->GetID());
        fit->SetUsingEntireRange(true);
        fit->InitializeLinearFit();
        auto* model = fit->GetFunctionModel();
        EXPECT_NE(nullptr, model);
        model->SetPrecision(2);
        model->SetUseDecimalPlaces(true);
        return model;
    }

    double mSavedPixelsPerInch;
    GDataSet* mRun = nullptr;
    // Base column of every trace that NewGraph adds, so changing its name or units in a test
    // changes the x lines of all those traces.
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
};

// Compares colours as text so that a failed expectation prints the channels. Only red, green and
// blue take part; a difference in the other members of GXColor goes unnoticed.
std::wstring ColorText(const GXColor& color)
{
    return std::to_wstring(color.red) + L"," + std::to_wstring(color.green) + L"," + std::to_wstring(color.blue);
}
} // namespace

// --- Trace mode ---

TEST_F(ExamineBox, AGraphWithoutColumnTracesGivesAnEmptyBox)
{
    GUIGraphCartesian* graph = NewGraph({});
    graph->SetBaseColumnID(mX->GetID(), false);
    GUIHelperPointsTangent* box = Open(graph, true, false);
    box->RebuildPointTangentStrings(2.0);
    EXPECT_TRUE(box->GetContentLines().empty());
    EXPECT_TRUE(box->GetLineColors().empty());
    EXPECT_TRUE(box->GetExaminedValues().empty());
}

// Position and Velocity both resolve to row 2 of the same base and share one x line. Force falls
// back to row 1 and Run 2 has another base column, so each of those opens an x line of its own.
TEST_F(ExamineBox, TracesOnOneBaseAndRowShareAnXLineAndOthersGetTheirOwn)
{
    GColumn* velocity = Column(mRun, L"Velocity", L"m/s", {5, 6, 7, 8, 9});
    // Row 2 is empty: the closest valid row of this trace is row 1.
    GColumn* gappy = Column(mRun, L"Force", L"N", {10, 11, kNaN, 13, 14});
    GDataSet* run2 = mBrain.GetDataWorld()->CreateDataSet(L"Run 2");
    // For x = 2 the nearest time here is 1.5, at a distance of 0.5 against 0.7 for 2.7. That is
    // row 1, whose position is 3.
    GColumn* time2 = Column(run2, L"Time", L"s", {0, 1.5, 2.7});
    GColumn* position2 = Column(run2, L"Position", L"m", {1, 3, 5});
    mY->SetColor(GXColor(0xFFFF, 0, 0, 0xFFFF, 0));
    GUIGraphCartesian* graph = NewGraph({mY, velocity, gappy});
    graph->AddTrace(position2->GetID(), time2->GetID());
    GUIHelperPointsTangent* box = Open(graph, true, false);

    // Of two rows equally near the earlier one is examined. The two runs'
    // positions say which run each is.
    const std::vector<std::wstring> expected = {
        L"Time: 2.0 s", L"Run | Position: 4.0 m ", L"Velocity: 7.0 m/s ", L"Time: 1.0 s",
        L"Force: 11.0 N ", L"Time: 1.5 s", L"Run 2 | Position: 3.0 m ",
    };
    EXPECT_EQ(expected, LinesAt(graph, box, 2));
    // One value for each trace line and none for the x lines: seven lines, four values, in trace
    // order.
    EXPECT_EQ((std::vector<double>{4, 7, 11, 3}), box->GetExaminedValues());
    const std::vector<GXColor> colors = box->GetLineColors();
    // Has to stop the test on a mismatch, because the lines below index the colours by line
    // number.
    ASSERT_EQ(expected.size(), colors.size());
    EXPECT_EQ(ColorText(mX->GetColor()), ColorText(colors[0]));
    EXPECT_EQ(ColorText(mY->GetColor()), ColorText(colors[1]));
    EXPECT_EQ(ColorText(velocity->GetColor()), ColorText(colors[2]));
    EXPECT_EQ(ColorText(time2->GetColor()), ColorText(colors[5]));
    EXPECT_DOUBLE_EQ(1.5, box->GetExaminedX()) << "the x of the last x line";

    // A hidden trace has no line.
    velocity->SetVisible(false);
    // With Velocity gone the lines are Time, Position, Time, Force, which moves Force from index 4
    // to 3.
    EXPECT_EQ(L"Force: 11.0 N ", LinesAt(graph, box, 2).at(3));
}

TEST_F(ExamineBox, TheTangentGivesEachTraceItsSlopeInTraceUnitsPerBaseUnits)
{
    GUIGraphCartesian* graph = NewGraph({mY});
    // Labels come from the string table by key, so the expectation follows the wording in use;
    // only the two leading spaces are fixed here.
    const std::wstring slope = L"  " + Text(L"ZUZI_SLOPE");
    GUIHelperPointsTangent* box = Open(graph, false, true);
    // With examine off the trace line has the name and slope but no value. Position rises by 2 m
    // for each second, hence 2.0 with the unit built as m over s.
    EXPECT_EQ((std::vector<std::wstring>{L"Time: 3.0 s", L"Position" + slope + L"2.0 m/s"}), LinesAt(graph, box, 3));

    graph->SetExamineShown(true);
    // The same x is examined again after the flag changed and the line still gains its value, so
    // an unchanged position must not keep the old text alive.
    EXPECT_EQ(L"Position: 6.0 m " + slope + L"2.0 m/s", LinesAt(graph, box, 3).at(1));

    // Without units on either side there is no unit part.
    mX->SetUnits(L"");
    // Only the base column lost its unit. The value keeps its m, while the slope drops its unit
    // part altogether rather than showing half of one.
    EXPECT_EQ(L"Position: 6.0 m " + slope + L"2.0", LinesAt(graph, box, 3).at(1));
}

TEST_F(ExamineBox, HistogramAndFFTGraphsLabelTheirXLine)
{
    // A bins graph shows the outputs of its source.
    mX->SetName(L"Length", false);
    mY->SetName(L"Count", false);
    GColumn* raw = Column(mRun, L"Raw", L"s", {1, 2, 3});
    GHistogramSource bins(nullptr);
    // The fixture's columns play the part of the source's outputs and keep their own numbers, so
    // the expected count of 4.0 is simply row 2 of mY.
    bins.SetInputAndOutputIDs({raw->GetID()}, {mX->GetID(), mY->GetID()});
    auto* histogram = NewGraph<GUIGraphHistogram>({});
    histogram->SetDataSourceID(bins.GetID());
    GUIHelperPointsTangent* box = Open(histogram, true, false);
    // The bin (1.0 wide) around the examined x, one more digit; no units on
    // the trace line.
    EXPECT_EQ((std::vector<std::wstring>{Text(L"ZUZI_BIN") + L": 1.50 s - 2.50 s", L"Count: 4.0"}),
              LinesAt(histogram, box, 2));

    // The FFT's inputs come as (x, y) pairs.
    GColumn* rawTime = Column(mRun, L"Clock", L"s", {0, 1, 2});
    GFFTSource spectrum(nullptr);
    spectrum.SetInputAndOutputIDs({rawTime->GetID(), raw->GetID()}, {mX->GetID(), mY->GetID()});
    auto* fft = NewGraph<GUIGraphFFT>({});
    fft->SetDataSourceID(spectrum.GetID());
    box = Open(fft, true, false);
    // Unlike the histogram, the FFT graph shows a single x at the column's usual one decimal, and
    // its trace line keeps the unit.
    EXPECT_EQ((std::vector<std::wstring>{Text(L"ZUZI_FREQUENCY") + L": 2.0 s", L"Count: 4.0 m "}),
              LinesAt(fft, box, 2));
}

TEST_F(ExamineBox, ATextBaseColumnListsTheTextOfTheExaminedRow)
{
    GColumn* metal = mRun->CreateColumn(L"Metal");
    for (const wchar_t* text : {L"copper", L"iron", L"zinc"})
        metal->AppendText(text);
    GColumn* mass = Column(mRun, L"Mass", L"g", {3, 1, 2});
    // Built by hand because NewGraph would plot the column against mX instead of the text column.
    auto* graph = new GUIGraphCartesian(mPage);
    ASSERT_TRUE(mPage->InsertObject(graph, 0, false));
    graph->SetBroadcastCount(1);
    graph->AddTrace(mass->GetID(), metal->GetID());
    GUIHelperPointsTangent* box = Open(graph, true, false);
    // Text rows are plotted at their positions from 1.
    EXPECT_EQ((std::vector<std::wstring>{L"Metal: iron", L"Mass: 1.0 g "}), LinesAt(graph, box, 2));
    EXPECT_EQ(L"Metal: zinc", LinesAt(graph, box, 3).at(0));

    // While interpolating the x given is the position itself; one beyond the
    // rows, or before them, names no row.
    graph->SetInterpolationShown(true);
    // The position is cut down to a whole row, not rounded: 2.4 gives row 2 and 3.9 still gives
    // row 3. With three rows the valid range is from 1 up to but not including 4, so 4.0 and 0.5
    // both read dashes.
    const std::pair<double, const wchar_t*> cases[] = {
        {2.4, L"Metal: iron"}, {1.0, L"Metal: copper"}, {3.9, L"Metal: zinc"},
        {4.0, L"Metal: --"},   {50.0, L"Metal: --"},    {0.5, L"Metal: --"}, {-3.0, L"Metal: --"}};
    for (const auto& [x, line] : cases)
    {
        // Called on the box directly, so x arrives as given without passing through the graph's
        // examine position.
        box->RebuildPointTangentStrings(x);
        EXPECT_EQ(line, box->GetContentLines().at(0)) << x;
    }
}

TEST_F(ExamineBox, BeforeAnythingIsExaminedEveryValueReadsDashesOrNoValue)
{
    GColumn* metal = mRun->CreateColumn(L"Metal");
    for (const wchar_t* text : {L"copper", L"iron"})
        metal->AppendText(text);
    GColumn* mass = Column(mRun, L"Mass", L"g", {3, 1});
    auto* graph = NewGraph({mY});
    graph->AddTrace(mass->GetID(), metal->GetID());
    const std::wstring noValue = Text(L"ZUZI_NO_VALUE");
    const std::wstring slope = L"  " + Text(L"ZUZI_SLOPE");

    GUIHelperPointsTangent* box = Open(graph, true, true);
    // Without a row there is neither value nor slope, but the units of the slope are still listed.
    // Mass has none there, because its base column is text and has no unit.
    EXPECT_EQ((std::vector<std::wstring>{L"Time: -- s", L"Position" + noValue + slope + noValue + L" m/s",
                                         L"Metal: --", L"Mass" + noValue + slope + noValue}),
              box->GetContentLines());
    EXPECT_TRUE(std::isnan(box->GetExaminedX()));

    // Examined once, then units changed (209): no x again, so values read
    // "--" where the row is known.
    LinesAt(graph, box, 1);
    // Examining x = 1 chose the row at Time 1 and, on the text base, the first row, copper. The
    // message brings no x, yet those rows are remembered, so the slopes survive: Mass goes from 3
    // to 1 over one position, which is -2.0.
    box->Message(209, nullptr);
    EXPECT_EQ((std::vector<std::wstring>{L"Time: -- s", L"Position: -- m " + slope + L"2.0 m/s",
                                         L"Metal: copper", L"Mass: -- g " + slope + L"-2.0"}),
              box->GetContentLines());

    // Interpolating: no point at no x.
    graph->SetInterpolationShown(true);
    box->SetInitialBounds();
    // While interpolating, a value needs an x and not just a row, so the row remembered from
    // before does not help and both value and slope fall back to the no-value text.
    EXPECT_EQ(L"Position" + noValue + slope + noValue + L" m/s", box->GetContentLines().at(1));
}

// --- Model mode ---

TEST_F(ExamineBox, InterpolatingWithAFitListsOnlyTheXAndTheModelsInBlack)
{
    GColumn* velocity = Column(mRun, L"Velocity", L"m/s", {5, 6, 7, 8, 9});
    GUIGraphCartesian* graph = NewGraph({mY, velocity});
    GFunctionModel* model = Fit(graph, mY);
    model->SetCoefficients({2, 0});
    GUIHelperPointsTangent* box = Open(graph, true, false, true);
    const std::vector<std::wstring> lines = LinesAt(graph, box, 2.5);
    // The model gives 2 * 2.5 + 0 = 5. Both numbers carry one digit more than set: two decimals
    // for the column's one, three for the model's two. Velocity has no fit and so gets no line.
    EXPECT_EQ((std::vector<std::wstring>{L"Time: 2.50 s", L"Position: 5.000"}), lines);
    const GXColor black = GXColor::GetStandardColor(46);
    for (const GXColor& color : box->GetLineColors())
        EXPECT_EQ(ColorText(black), ColorText(color));
    // Models alone supply the values in this mode, so the second trace adds none.
    EXPECT_EQ((std::vector<double>{5.0}), box->GetExaminedValues());

    // A second fit of the same column: the model names tell them apart; the
    // slope is the one the graph stored when it drew its tangent.
    GFunctionModel* second = Fit(graph, mY);
    // Gives 1 * 2.5 + 1 = 3.5 at the examined x, distinct from the first model's 5, so that the
    // two lines cannot be mistaken for each other.
    second->SetCoefficients({1, 1});
    graph->SetTangentShown(true);
    const std::wstring slope = L"  " + Text(L"ZUZI_SLOPE");
    const std::wstring name = model->GetName() + Text(L"ZUZI_SPACE");
    // The graph is not drawn in this test, so there is no stored slope and the not-a-number text
    // appears even though the model is a plain line.
    EXPECT_EQ(name + L"Position" + Text(L"ZUZI_COLON") + Text(L"ZUZI_SPACE") + L"5.000" + slope +
                  Text(L"ZUZI_NOT_A_NUMBER"),
              LinesAt(graph, box, 2.5).at(1));
    EXPECT_EQ(second->GetName() + Text(L"ZUZI_SPACE") + L"Position: 3.500" + slope + Text(L"ZUZI_NOT_A_NUMBER"),
              box->GetContentLines().at(2));

    // Examine off: slopes only, but the values are still kept.
    graph->SetExamineShown(false);
    LinesAt(graph, box, 2.5);
    // The values stay in model order although the lines no longer show them, so readers of
    // GetExaminedValues do not depend on examine being on.
    EXPECT_EQ((std::vector<double>{5.0, 3.5}), box->GetExaminedValues());
}

TEST_F(ExamineBox, AModelThatNoFitOfTheGraphShowsIsPassedOver)
{
    GUIGraphCartesian* graph = NewGraph({mY});
    GFunctionModel* fitted = Fit(graph, mY);
    fitted->SetCoefficients({2, 0});
    // A model drawn on the graph whose curve-fit box is gone.
    GFunctionModel* loose = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(L"Loose");
    loose->SetFunctionType(2, 1.0, L"t");
    graph->AddTrace(loose->GetID(), mX->GetID());
    // Makes sure that both models really are traces of the graph. Otherwise the missing line below
    // could just mean that the loose model was never added.
    ASSERT_EQ(2u, graph->GetFunctionModelTraceIDs().size());
    GUIHelperPointsTangent* box = Open(graph, true, false, true);
    // Only the fitted model is listed, at 2 * 1.5 + 0 = 3.
    EXPECT_EQ((std::vector<std::wstring>{L"Time: 1.50 s", L"Position: 3.000"}), LinesAt(graph, box, 1.5));
}

// --- Following, reporting and closing ---

TEST_F(ExamineBox, AnXLinkedGraphsExamineIsFollowedAndPassedToTheColumnsListeners)
{
    GUIGraphCartesian* source = NewGraph({mY});
    GDataSet* run2 = mBrain.GetDataWorld()->CreateDataSet(L"Run 2");
    // A different column from the source graph's Time, in another data set. Following goes by the
    // name of the base column, so the two need only be called the same.
    GColumn* time2 = Column(run2, L"Time", L"s", {0, 1, 2, 3});
    GColumn* height = Column(run2, L"Height", L"m", {9, 7, 5, 3});
    auto* follower = new GUIGraphCartesian(mPage);
    ASSERT_TRUE(mPage->InsertObject(follower, 0, false));
    follower->SetBroadcastCount(1);
    follower->AddTrace(height->GetID(), time2->GetID());
    GUIHelperPointsTangent* box = Open(follower, true, false, true);
    ValueRecorder heights, times;
    height->AddBroadcastTarget(heights.GetID());
    time2->AddBroadcastTarget(times.GetID());

    SExamineInfo info;
    // The record is built once and sent by hand several times, so the outcomes below differ only
    // through the link and the column name.
    source->BuildExamineInfo(GRealPoint(1.5, 3), info);
    box->Message(247, &info);
    EXPECT_TRUE(heights.mValues.empty()) << "not linked yet";

    follower->AddXLinkID(source->GetID());
    box->Message(247, &info);
    // Height is 9 - 2x along its rows, so 1.5 lies halfway between 7 and 5. No model is fitted, so
    // interpolating here still lists the trace itself, with its unit and one extra decimal.
    EXPECT_EQ(L"Height: 6.00 m ", box->GetContentLines().at(1));
    // The examined value goes to the listeners of the trace column and the x to those of the base
    // column, once each for one message.
    EXPECT_EQ((std::vector<double>{6.0}), heights.mValues);
    ASSERT_EQ(1u, times.mValues.size());
    EXPECT_DOUBLE_EQ(1.5, times.mValues[0]);

    // Another base column name, or no record: nothing.
    info.baseColumnName = L"Distance";
    box->Message(247, &info);
    box->Message(247, nullptr);
    // Still the one value from the linked message, so neither the other name nor the null record
    // was passed on.
    EXPECT_EQ(1u, heights.mValues.size());
}

TEST_F(ExamineBox, TheExaminedRowsGoToThePageAsASelection)
{
    GColumn* velocity = Column(mRun, L"Velocity", L"m/s", {5, 6, 7, 8, 9});
    GUIGraphCartesian* graph = NewGraph({mY, velocity});
    // A trace without rows: it can have no examined row and must add no record to the selection.
    auto* empty = Column(mBrain.GetDataWorld()->CreateDataSet(L"Empty"), L"Nothing", L"", {});
    graph->AddTrace(empty->GetID(), mX->GetID());
    GUIHelperPointsTangent* box = Open(graph, true, false);
    // Inserted after the box was opened, so anything the page was sent during the setup is not in
    // the lists.
    auto* listener = new PageListener(mPage);
    ASSERT_TRUE(mPage->InsertObject(listener, 0, false));

    double x = 2.8;
    // The nearest row to 2.8 is row 3, at a distance of 0.2.
    box->Message(250, &x);
    ASSERT_EQ(1u, listener->mSelections.size());
    const SDataSelection& selection = listener->mSelections[0];
    EXPECT_TRUE(selection.hasSelection);
    EXPECT_EQ(0, selection.originID);
    // Each trace contributes its base column and then itself, so the shared base appears twice;
    // the records are not merged.
    const std::vector<int> ids = {mX->GetID(), mY->GetID(), mX->GetID(), velocity->GetID()};
    ASSERT_EQ(ids.size(), selection.records.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        EXPECT_EQ(ids[i], selection.records[i].columnID);
        // Start and end are both 3 for a single row, so the end is inclusive.
        EXPECT_EQ(std::vector<std::int32_t>{3}, selection.records[i].starts);
        EXPECT_EQ(std::vector<std::int32_t>{3}, selection.records[i].ends);
    }

    box->Message(250, nullptr);
    EXPECT_EQ(1u, listener->mSelections.size());
    // Nothing found: an empty selection all the same.
    graph->RemoveTrace(mY->GetID());
    graph->RemoveTrace(velocity->GetID());
    box->Message(250, &x);
    ASSERT_EQ(2u, listener->mSelections.size());
    EXPECT_FALSE(listener->mSelections[1].hasSelection);
    EXPECT_TRUE(listener->mSelections[1].records.empty());
}

TEST_F(ExamineBox, ClosingTheBoxTurnsExamineAndTangentOffAndTellsThePage)
{
    GUIGraphCartesian* graph = NewGraph({mY});
    GUIHelperPointsTangent* box = Open(graph, true, true);
    auto* listener = new PageListener(mPage);
    ASSERT_TRUE(mPage->InsertObject(listener, 0, false));
    // The listener joined after Open, so the single notice counted below comes from closing and
    // not from turning examine on.
    EXPECT_EQ(0, box->Message(555, nullptr));
    EXPECT_FALSE(graph->IsExamineShown());
    EXPECT_FALSE(graph->IsTangentShown());
    ASSERT_EQ(1u, listener->mExamineNotices.size());
    EXPECT_EQ(nullptr, listener->mExamineNotices[0]);
    // Already off: nothing more is said.
    box->Message(555, nullptr);
    EXPECT_EQ(1u, listener->mExamineNotices.size());
}

// --- Options, placement and drawing ---

TEST_F(ExamineBox, TextOptionsStartAtTheBoxSizeAndCopyFromTheNewestBox)
{
    const SHelperTextOptions defaults = GUIHelperPointsTangent::GetDefaultTextOptions();
    GFontSpec font;
    GFontSpec::InitDefaults(font, false);
    EXPECT_EQ(font.GetFontName(), defaults.face);
    EXPECT_EQ(9, defaults.size);
    EXPECT_TRUE(defaults.applyFace && defaults.applySize);

    auto* firstBox = new GUIHelperPointsTangent(mPage);
    auto* secondBox = new GUIHelperPointsTangent(mPage);
    ASSERT_TRUE(mPage->InsertObject(firstBox, 0, false));
    ASSERT_TRUE(mPage->InsertObject(secondBox, 0, false));
    GUIHelperPointsTangent& first = *firstBox;
    GUIHelperPointsTangent& second = *secondBox;
    EXPECT_EQ(9, first.GetFontSpec().size);
    SHelperTextOptions options;
    options.size = 20;
    options.applyFace = false;
    options.face = L"No Such Face";
    first.ApplyTextOptions(options);
    EXPECT_EQ(20, first.GetFontSpec().size);
    // The unknown face is ignored here because applyFace is false; the last lines try it with the
    // flag set.
    EXPECT_EQ(font.GetFontName(), first.GetFontSpec().GetFontName());
    second.CopyFromMostRecentlyCreated(&first);
    EXPECT_EQ(20, second.GetFontSpec().size);
    options.applySize = false;
    options.applyFace = true;
    second.ApplyTextOptions(options);
    EXPECT_EQ(20, second.GetFontSpec().size);
    EXPECT_EQ(font.GetFontName(), second.GetFontSpec().GetFontName()) << "a face that is not there";
}

TEST_F(ExamineBox, ANewBoxSitsBelowTheTitleAndDrawsEachLineInItsColour)
{
    GUIGraphCartesian* graph = NewGraph({mY});
    GUIHelperPointsTangent* box = Open(graph, true, false);
    // Both figures follow from the bounds that NewGraph sets, so changing that rectangle changes
    // them.
    EXPECT_NEAR(2.5, box->GetXBounds().left, 1e-9);
    EXPECT_NEAR(1.25, box->GetXBounds().top, 1e-9);
    graph->SetGraphTitle(L"Motion");
    // Places the box afresh now that there is a title, which moves its top from 1.25 to 1.4.
    box->SetInitialBounds();
    EXPECT_NEAR(1.4, box->GetXBounds().top, 1e-9);
    EXPECT_NEAR(3.5, box->GetXBounds().right, 1e-9);
    EXPECT_EQ(Text(L"ZUZI_RMB_HELPER_EXAMINE"), box->GetContextualMenuKey());

    mY->SetColor(GXColor(0xFFFF, 0, 0, 0xFFFF, 0));
    mX->SetColor(GXColor(0, 0, 0xFFFF, 0xFFFF, 0));
    LinesAt(graph, box, 2);
    RecordedDrawing drawing;
    box->ResizeElementAreas(&drawing.context);
    // Drops the calls recorded while measuring, leaving just those made by XDrawContent.
    drawing.device.mCalls.clear();
    box->XDrawContent(&drawing.context);
    std::vector<std::string> texts;
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    for (const std::string& call : drawing.device.mCalls)
        if (call.rfind("draw text", 0) == 0)
            texts.push_back(call);
    ASSERT_EQ(2u, texts.size());
    EXPECT_NE(std::string::npos, texts[0].find("\"Time: 2.0 s\""));
    // Blue on white has a contrast of about 8.6, well above 4.5, so it is drawn unchanged.
    EXPECT_NE(std::string::npos, texts[0].find("rgb(0,0,255)")) << texts[0];
    EXPECT_NE(std::string::npos, texts[1].find("\"Position: 4.0 m \""));
    // Red reads at 4.0 on the box's white: drawn darkened to a contrast of
    // 4.5 (the red channel of WCAG's formula solved for it: 239).
    EXPECT_NE(std::string::npos, texts[1].find("rgb(239,0,0)")) << texts[1];

    // The box is as wide as its widest line and as high as its lines.
    double width = 0, height = 0;
    box->XComputeNewExtents(&drawing.context, width, height);
    // Lower bounds only, since the exact extents depend on how the text is measured. Wider than
    // the indent means that the text itself was counted.
    EXPECT_GT(width, GUIHelper::Scaled(GUIHelper::kTextIndent));
    EXPECT_GT(height, 0.0);
}

TEST_F(ExamineBox, TheElementHoldsOnlyTheCommonElements)
{
    GUIGraphCartesian* graph = NewGraph({mY});
    GUIHelperPointsTangent* box = Open(graph, true, false);
    LinesAt(graph, box, 2);
    std::wostringstream stream;
    stream.imbue(GFileNumberFacet::GetFileLocale());
    // The depth is static, so a count left behind by an earlier writer would otherwise carry into
    // this output.
    GFileIO::sNestingDepth = 0;
    box->Message(551, &stream);
    const std::wstring written = stream.str();
    EXPECT_NE(std::wstring::npos, written.find(L"<PageHelperPointsTangent>")) << written;
    // LinesAt has just filled the box with a Position line, so its absence here shows that the
    // text was left out and not merely missing.
    EXPECT_EQ(std::wstring::npos, written.find(L"Position")) << "lines are rebuilt, not stored";
}

TEST_F(ExamineBox, TheBoxAndTheLegendDrawOverTheirGraph)
{
    // Set DUNMAR_RENDER_DIR to keep the picture for a look.
    GColumn* velocity = Column(mRun, L"Velocity", L"m/s", {1, 3, 2, 5, 4});
    mY->SetColor(GXColor(0xFFFF, 0, 0, 0xFFFF, 0));
    velocity->SetColor(GXColor(0, 0, 0xFFFF, 0xFFFF, 0));
    mY->SetPointStyle(2);
    velocity->SetPointStyle(1);
    GUIGraphCartesian* graph = NewGraph({mY, velocity});
    graph->SetShowPointProtectors(true);
    graph->SetGraphTitle(L"Motion");
    // Fixed axes keep the picture the same from run to run and hold all the data: the largest
    // value is 8 on an axis up to 10.
    graph->SetXMin(0);
    graph->SetXMax(4);
    graph->SetValueAxisMin(0);
    graph->SetValueAxisMax(10);
    GUIHelperPointsTangent* box = Open(graph, true, true);
    graph->Message(222, nullptr);
    auto* legend = dynamic_cast<GUIObject*>(graph->GetBroadcastTargetOfType(90));
    ASSERT_NE(nullptr, legend);

    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context(true);
        // Maps a page of 8 by 6 units to 800 by 600 pixels, or 100 pixels a unit. The resolution
        // below and the factor in colourIn have to agree with this.
        context.SetTransformation(GRealRect(0, 0, 8, 6), GRealRect(0, 0, 800, 600));
        context.mResolution = 100;
        context.mDeviceContext = &device;
        graph->ResizeElementAreas(&context);
        LinesAt(graph, box, 3);
        // The graph comes first because later objects paint over earlier ones; drawn last, it
        // could cover the box and the legend.
        for (GUIObject* object : {static_cast<GUIObject*>(graph), static_cast<GUIObject*>(box), legend})
        {
            object->ResizeElementAreas(&context);
            // Moves the origin to the object's own top left corner, so it has to be set anew for
            // each object before drawing.
            context.mOriginOffset = GRealPoint(object->GetXBounds().left, object->GetXBounds().top);
            object->XDrawSelf(&context);
        }
    }
    if (const char* folder = std::getenv("DUNMAR_RENDER_DIR"))
        image.save(QString::fromUtf8(folder) + "/examine_box_and_legend.png");

    // Each box shows its trace colours inside its own rectangle.
    auto colourIn = [&](const GRealRect& r, QRgb colour)
    {
        for (int y = static_cast<int>(r.top * 100); y < static_cast<int>(r.bottom * 100); ++y)
            for (int x = static_cast<int>(r.left * 100); x < static_cast<int>(r.right * 100); ++x)
                if (image.valid(x, y) && image.pixel(x, y) == colour)
                    return true;
        return false;
    };
    for (GUIObject* object : {static_cast<GUIObject*>(box), legend})
    {
        EXPECT_TRUE(colourIn(object->GetXBounds(), qRgb(255, 0, 0))) << object->GetClassName();
        EXPECT_TRUE(colourIn(object->GetXBounds(), qRgb(0, 0, 255))) << object->GetClassName();
    }
}
