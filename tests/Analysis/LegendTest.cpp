// The legend on real graphs on the page of PageFixture: which columns and
// models it lists and how, the FFT's peak frequency, the samples and symbols
// it draws, its first placement, closing and its text options.
#include "../Brain/PageFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GFFTSource.h"
#include "GFunctionModel.h"
#include "GGraphMatch.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphFFT.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperLegend.h"
#include "GUIHelperPointsTangent.h"
#include "GUIRect.h"
#include "MessageRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Turns a color into its three channels as text, so a failed comparison prints readable numbers.
// Other parts of the color are not compared.
std::wstring ColorText(const GXColor& color)
{
    return std::to_wstring(color.red) + L"," + std::to_wstring(color.green) + L"," + std::to_wstring(color.blue);
}

// Builds the run without a graph; a test makes its own with NewGraph, turns the legend on with
// Open and reads the result with Lines. The drawing resolution is a static that is changed for the
// test and put back after it.
class Legend : public PageFixture
{
protected:
    // The old resolution is saved in the initializer list, before the body overwrites it.
    Legend() : mSavedPixelsPerInch(GDrawing::sScreenPixelsPerInch)
    {
        // A fixed resolution keeps sizes and placement independent of the screen the tests run on.
        GDrawing::sScreenPixelsPerInch = 96.0;
        mRun = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        mX = Column(mRun, L"Time", {0, 1, 2, 3, 4});
        mY = Column(mRun, L"Position", {0, 2, 4, 6, 8});
        GMessenger::ClearPendingMessages();
    }
    ~Legend() override
    {
        GMessenger::ClearPendingMessages();
        // Without this the tests that follow in the same program would draw at 96 pixels per inch.
        GDrawing::sScreenPixelsPerInch = mSavedPixelsPerInch;
    }

    // An empty list of values gives a column without cells, which the tests use for the cases with
    // nothing to list or to search.
    static GColumn* Column(GDataSet* set, const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = set->CreateColumn(name);
        // One decimal place is why the frequencies of the peak line are expected as 10.0 and 20.0.
        column->SetDecimalPlaces(1);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }

    // All traces share one x column. With no traces the base is not used, as for the FFT graph,
    // which gets its columns from a data source.
    template <typename Graph = GUIGraphCartesian> Graph* NewGraph(const std::vector<GColumn*>& traces, GColumn* base)
    {
        auto* graph = new Graph(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        // The right edge at 7 and the top at 1 are the numbers the placement test starts from.
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        for (GColumn* trace : traces)
            graph->AddTrace(trace->GetID(), base->GetID());
        return graph;
    }

    // The legend the graph makes when its legend turns on.
    static GUIHelperLegend* Open(GUIGraph* graph)
    {
        // The legend is not made here: the message makes the graph add one, which is then looked
        // up among the graph's broadcast targets.
        graph->Message(222, nullptr);
        // The cast gives null both for no target and for a target of another class. The check does
        // not stop the test, so a null legend is handed on to the caller.
        auto* legend = dynamic_cast<GUIHelperLegend*>(graph->GetBroadcastTargetOfType(90));
        EXPECT_NE(nullptr, legend);
        return legend;
    }

    // Rebuilds before reading, so the lines follow columns, traces and options changed since the
    // last call. Entries read afterwards belong to this same rebuild.
    static std::vector<std::wstring> Lines(GUIHelperLegend* legend)
    {
        legend->RebuildContent();
        return legend->GetContentLines();
    }

    // A linear fit of the column, shown on the graph.
    GFunctionModel* Fit(GUIGraph2D* graph, GColumn* column)
    {
        auto* fit = new GUIHelperDataCurveFit(mPage);
        EXPECT_TRUE(mPage->InsertObject(fit, 0, false));
        graph->AddHelperDataObjectWithOffset(fit, column->GetID());
        fit->SetUsingEntireRange(true);
        fit->InitializeLinearFit();
        // The model is the fit box's own, and tests compare the legend's line with its equation
        // and color.
        return fit->GetFunctionModel();
    }

    // A column's line starts with the space text, followed by the qualified name.
    std::wstring Listed(GColumn* column) const { return Text(L"ZUZI_SPACE") + column->GetQualifiedDisplayName(); }

    double mSavedPixelsPerInch;
    GDataSet* mRun = nullptr;
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
};
} // namespace

// --- Items ---

TEST_F(Legend, VisibleColumnsWithCellsAndTheModelsOfVisibleFitsAreListedOnce)
{
    GColumn* velocity = Column(mRun, L"Velocity", {1, 1, 1, 1, 1});
    GColumn* empty = Column(mRun, L"Empty", {});
    // Style and size are set on the second column alone and checked on the second entry, so a
    // mix-up of entries would show.
    velocity->SetPointStyle(2);
    velocity->SetPointSize(4);
    // Three traces go in, but the column without cells gets no line, so two are expected.
    GUIGraphCartesian* graph = NewGraph({mY, velocity, empty}, mX);
    GUIHelperLegend* legend = Open(graph);
    EXPECT_EQ((std::vector<std::wstring>{Listed(mY), Listed(velocity)}), Lines(legend)) << "no line for no cells";
    // Use this entry only until the next call of Lines, which rebuilds the content it refers to.
    const SLegendEntry& entry = legend->GetEntries().at(1);
    EXPECT_EQ(ColorText(velocity->GetColor()), ColorText(entry.color));
    EXPECT_EQ(2, entry.symbol);
    // The entry holds the size the point size 4 is converted to, not the 4 itself.
    EXPECT_DOUBLE_EQ(GColumn::GetPointProtectorSize(4), entry.symbolSize);
    EXPECT_TRUE(entry.drawSample);

    // A model drawn twice is listed once, after the columns.
    GFunctionModel* model = Fit(graph, velocity);
    ASSERT_NE(nullptr, model);
    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    // A pair is the x column's ID and then the trace's ID. This adds the same model a second time.
    pairs.push_back({mX->GetID(), model->GetID()});
    graph->SetTraces(pairs, false);
    // Makes sure the graph really holds the model twice; otherwise a single line would prove
    // nothing about repeats.
    ASSERT_EQ(2u, graph->GetFunctionModelTraceIDs().size());
    const std::vector<std::wstring> lines = Lines(legend);
    // Two columns and one model, although the graph now draws two model traces.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(L" " + velocity->GetQualifiedDisplayName() + L": " + model->GetEquationString(true, true), lines[2])
        << "named after its column";
    const SLegendEntry& modelEntry = legend->GetEntries().at(2);
    EXPECT_EQ(ColorText(model->GetColor()), ColorText(modelEntry.color));
    // A model has no point symbol, whatever the style of the column it was fitted to, here 2.
    EXPECT_EQ(0, modelEntry.symbol);
    EXPECT_DOUBLE_EQ(0.1, modelEntry.symbolSize);

    // Hidden columns, and the fits of hidden columns, are not listed.
    velocity->SetVisible(false);
    // Hiding the one column removes two lines, its own and that of the model fitted to it.
    EXPECT_EQ((std::vector<std::wstring>{Listed(mY)}), Lines(legend));
    mY->SetVisible(false);
    EXPECT_TRUE(Lines(legend).empty());
    EXPECT_TRUE(legend->GetEntries().empty());
}

TEST_F(Legend, AGraphMatchColumnCarriesItsErrorText)
{
    mRun->SetGraphMatch(true);
    GUIHelperLegend* legend = Open(NewGraph({mY}, mX));
    // The error text is appended to the column's name on the same line, not listed as a line of
    // its own.
    EXPECT_EQ(Listed(mY) + GGraphMatch::GetGraphMatchRMSEString(mY), Lines(legend).at(0));
}

// --- The FFT's peak ---

TEST_F(Legend, OnAnFFTGraphEachColumnIsFollowedByItsPeakFrequencyWhenAsked)
{
    // The graph shows the outputs of its source, whose inputs come as
    // (x, y) pairs.
    GColumn* position = Column(mRun, L"Height", {1, 2, 3, 4, 5});
    GDataSet* spectrum = mBrain.GetDataWorld()->CreateDataSet(L"FFT");
    GColumn* frequency = Column(spectrum, L"Frequency", {0, 10, 20, 30, 40});
    GColumn* amplitude = Column(spectrum, L"Amplitude", {1, 5, 2, 5, 0});
    // The source lives on the stack until the end of the test, and the graph refers to it by ID,
    // so it has to outlast the calls that build the legend's lines.
    GFFTSource source(nullptr);
    // The input pair is Time with Height, the output pair Frequency with Amplitude.
    source.SetInputAndOutputIDs({mX->GetID(), position->GetID()}, {frequency->GetID(), amplitude->GetID()});
    auto* fft = NewGraph<GUIGraphFFT>({}, mX);
    fft->SetDataSourceID(source.GetID());
    GUIHelperLegend* legend = Open(fft);
    // Amplitude is listed although no trace was added, so it comes from the source's outputs. The
    // input Height is not listed.
    EXPECT_EQ((std::vector<std::wstring>{Listed(amplitude)}), Lines(legend)) << "the display is off";

    fft->SetShowPeakFrequency(true);
    const std::vector<std::wstring> lines = Lines(legend);
    // The largest amplitude first occurs at row 1: the bin from 10 to 20.
    const std::wstring peak = GTextUtils::ReplaceAll(
        GTextUtils::ReplaceAll(Text(L"ZUZI_PEAK_FREQUENCY"), Text(L"ZUZI_PEAK_FREQUENCY_MIN_SUB"), L"10.0"),
        Text(L"ZUZI_PEAK_FREQUENCY_MAX_SUB"), L"20.0");
    EXPECT_EQ((std::vector<std::wstring>{Listed(amplitude), peak}), lines);
    // Entries and lines run in step: the peak line has an entry too, with the column's color but
    // no sample.
    ASSERT_EQ(2u, legend->GetEntries().size());
    EXPECT_TRUE(legend->GetEntries()[0].drawSample);
    EXPECT_FALSE(legend->GetEntries()[1].drawSample);
    EXPECT_EQ(ColorText(amplitude->GetColor()), ColorText(legend->GetEntries()[1].color));

    // The peak line is drawn without a sample.
    RecordedDrawing drawing;
    legend->ResizeElementAreas(&drawing.context);
    // Layout may leave calls in the recording as well. Clearing them here means that the count
    // below is of the content's drawing alone.
    drawing.device.mCalls.clear();
    legend->XDrawContent(&drawing.context);
    // Two entries but one line sample, the amplitude's.
    EXPECT_EQ(1u, drawing.device.Polylines(true).size());

    // At the last row the high end does not exist and stays 0; without
    // values there is no peak.
    amplitude->SetValue(4, 9);
    // The 9 in row 4 is now the largest value. That row's frequency is 40, and there is no row 5
    // to give the upper end.
    EXPECT_EQ((std::pair<double, double>{40, 0}), legend->GetFFTPeakFrequency(*amplitude));
    GColumn* silent = Column(spectrum, L"Silence", {});
    EXPECT_EQ((std::pair<double, double>{0, 0}), legend->GetFFTPeakFrequency(*silent));
}

// --- Drawing, placement, closing ---

TEST_F(Legend, SamplesAreDrawnForEveryItemAndSymbolsOnlyWhileTheGraphShowsThem)
{
    mY->SetPointStyle(2);
    GUIGraphCartesian* graph = NewGraph({mY}, mX);
    graph->SetShowPointProtectors(true);
    GUIHelperLegend* legend = Open(graph);
    // The channels have 16 bits, so full red is 0xFFFF here and is recorded as 255 in the text
    // color checked below.
    mY->SetColor(GXColor(0xFFFF, 0, 0, 0xFFFF, 0));
    // Lays out, forgets the calls made so far, draws the content and returns a copy of the device,
    // so the calls outlive the local drawing.
    auto draw = [&]
    {
        RecordedDrawing drawing;
        legend->ResizeElementAreas(&drawing.context);
        drawing.device.mCalls.clear();
        legend->XDrawContent(&drawing.context);
        return drawing.device;
    };
    // A symbol may be drawn as any of several shapes, so calls are counted by how they begin;
    // rfind with position 0 matches at the start only.
    auto symbols = [](const RecordingDC& device)
    {
        return std::count_if(device.mCalls.begin(), device.mCalls.end(),
                             [](const std::string& call)
                             {
                                 return call.rfind("polygon", 0) == 0 || call.rfind("rectangle", 0) == 0 ||
                                        call.rfind("ellipse", 0) == 0 || call.rfind("smooth", 0) == 0 ||
                                        call.rfind("fill", 0) == 0;
                             });
    };
    const RecordingDC with = draw();
    EXPECT_EQ(1u, with.Polylines(true).size()) << "the sample line";
    EXPECT_GT(symbols(with), 0);
    const auto text = std::find_if(with.mCalls.begin(), with.mCalls.end(),
                                   [](const std::string& call) { return call.rfind("draw text", 0) == 0; });
    // Stops the test before the iterator is dereferenced in case no text was drawn.
    ASSERT_NE(with.mCalls.end(), text);
    EXPECT_NE(std::string::npos, text->find("rgb(255,0,0)")) << *text;

    graph->SetShowPointProtectors(false);
    const RecordingDC without = draw();
    // Turning the points off removes the symbol but leaves the sample line.
    EXPECT_EQ(1u, without.Polylines(true).size());
    EXPECT_EQ(0, symbols(without));
}

TEST_F(Legend, TheFirstLayoutPlacesItInsideTheGraphsTopRight)
{
    // Runs once without and once with a title, since the title moves the legend down.
    for (const bool titled : {false, true})
    {
        SCOPED_TRACE(titled);
        GUIGraphCartesian* graph = NewGraph({mY}, mX);
        if (titled)
            graph->SetGraphTitle(L"Motion");
        GUIHelperLegend* legend = Open(graph);
        // Turning the legend on does not place it yet, because its size is not known before a
        // layout with a drawing context.
        EXPECT_TRUE(legend->IsPlacementPending());
        RecordedDrawing drawing;
        legend->ResizeElementAreas(&drawing.context);
        EXPECT_FALSE(legend->IsPlacementPending());
        const GRealRect bounds = legend->GetXBounds();
        // The right edge lies 0.25 inside the graph's: 7 - 0.25 = 6.75.
        EXPECT_NEAR(6.75, bounds.right, 1e-9);
        // The top lies 0.25 below the graph's, 1 + 0.25 = 1.25, and a title adds another 0.15,
        // giving 1.4.
        EXPECT_NEAR(titled ? 1.4 : 1.25, bounds.top, 1e-9);
        EXPECT_GT(bounds.Width(), 0.25);
        // Moved with the graph from then on.
        graph->SetXBounds(GRealRect(2, 2, 8, 6));
        // The graph moved by 1 in both directions. The second layout must keep the legend's offset
        // and not place it anew.
        legend->ResizeElementAreas(&drawing.context);
        EXPECT_NEAR(titled ? 2.4 : 2.25, legend->GetXBounds().top, 1e-9);
        EXPECT_NEAR(bounds.left + 1, legend->GetXBounds().left, 1e-9);
    }
}

TEST_F(Legend, ClosingTurnsTheGraphsLegendOff)
{
    GUIGraphCartesian* graph = NewGraph({mY}, mX);
    GUIHelperLegend* legend = Open(graph);
    ASSERT_TRUE(graph->IsLegendShown());
    // The close message goes to the legend, yet the state that has to change is the graph's.
    EXPECT_EQ(0, legend->Message(555, nullptr));
    EXPECT_FALSE(graph->IsLegendShown());
    EXPECT_EQ(Text(L"ZUZI_RMB_HELPER_LEGEND"), legend->GetContextualMenuKey());

    // Its element holds only the common elements: lines are rebuilt.
    std::wostringstream stream;
    stream.imbue(GFileNumberFacet::GetFileLocale());
    GFileIO::sNestingDepth = 0;
    // This message writes the legend to the stream whose address is passed along.
    legend->Message(551, &stream);
    EXPECT_NE(std::wstring::npos, stream.str().find(L"<PageHelperLegend>")) << stream.str();
    // The column's name would appear if the lines were stored.
    EXPECT_EQ(std::wstring::npos, stream.str().find(L"Position")) << stream.str();
}

TEST_F(Legend, TextOptionsStartAtTheBoxSizeAndCopyFromTheNewestLegend)
{
    auto* first = new GUIHelperLegend(mPage);
    auto* second = new GUIHelperLegend(mPage);
    ASSERT_TRUE(mPage->InsertObject(first, 0, false));
    ASSERT_TRUE(mPage->InsertObject(second, 0, false));
    EXPECT_EQ(9, first->GetFontSpec().size);
    // A legend made directly, not by a graph turning it on, has no placement waiting.
    EXPECT_FALSE(first->IsPlacementPending());
    SHelperTextOptions options = GUIHelperLegend::GetDefaultTextOptions();
    options.size = 16;
    first->ApplyTextOptions(options);
    // The copy takes the changed size, 16, in place of the 9 that a new box starts with.
    second->CopyFromMostRecentlyCreated(first);
    EXPECT_EQ(16, second->GetFontSpec().size);
}

TEST_F(Legend, ABoxReadWithAnOwnerThatIsNoGraphRemovesItself)
{
    GUIGraphCartesian* graph = NewGraph({mY}, mX);
    auto* rect = new GUIRect(mPage);
    ASSERT_TRUE(mPage->InsertObject(rect, 0, false));
    // Attaches a new box to the owner, plays the end of reading and then the message after which
    // the box checks its owner. A box that has to go is recognized by the one message queued for
    // the page.
    const auto check = [&](GUIHelper* box, GUIObject* owner, bool removed)
    {
        SCOPED_TRACE(std::string(box->GetClassName()) + (removed ? " on a rectangle" : " on a graph"));
        ASSERT_TRUE(mPage->InsertObject(box, 0, false));
        owner->AddSubordinateObject(box);
        box->FinishedReadingFromFile();
        // Inserting and attaching may queue messages too; they are dropped so that only the answer
        // to the next message is counted.
        GMessenger::ClearPendingMessages();
        box->Message(209, nullptr);
        EXPECT_EQ(removed ? 1 : 0, CountQueuedMessages(mPage->GetID(), 38));
        GMessenger::ClearPendingMessages();
    };
    check(new GUIHelperLegend(mPage), rect, true);
    check(new GUIHelperPointsTangent(mPage), rect, true);
    // The same two classes on a real graph must queue no removal, which shows that the owner
    // decides and not the reading itself.
    check(new GUIHelperLegend(mPage), graph, false);
    check(new GUIHelperPointsTangent(mPage), graph, false);
}
