// Graphs with bins, through the histogram graph: how a new graph starts and
// is named, bin snapping and the examine line, drops, new data, deleted
// inputs and deleted graphs, the traces the source's outputs give, and the
// document tags, older ones included.
#include "BinGraphFixture.h"

#include "GFunctionModel.h"
#include "GHistogramSource.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphFFT.h"
#include "GUIGraphHistogram.h"
#include "GXDrawingContext.h"
#include "MessageRecords.h"
#include "ModalDialogs.h"
#include "RecordingDC.h"
#include "SAxisTitleRun.h"
#include "SDependencyIDList.h"
#include "ScopedCommaUser.h"

#include <climits>
#include <cmath>
#include <limits>

namespace
{
using Histogram = BinGraphDouble<GUIGraphHistogram>;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Height is the last column of the first run, which makes it the input of each histogram the tests
// insert. With the default bins its four values give the counts 1, 2, 1 that several tests build
// on.
class GraphBins : public BinGraphFixture
{
protected:
    GraphBins()
    {
        mRun = Run(L"Run");
        mTime = Column(mRun, L"Time", {0, 1, 2, 3}, L"s");
        mHeight = Column(mRun, L"Height", {1.2, 1.7, 2.2, 2.6}, L"m");
    }

    GDataSet* mRun;
    GColumn* mTime;
    GColumn* mHeight;
};

TEST_F(GraphBins, ANewHistogramDrawsBarsAndTakesTheFirstFreeTitle)
{
    // AddGraph leaves the graph without a source, so the source ID is still 0 below. Tests that
    // need inputs and outputs use Insert, or send message 258 and deliver what it queues.
    auto* graph = AddGraph<GUIGraphHistogram>();
    EXPECT_EQ(1, graph->GetBroadcastCount());
    EXPECT_EQ(L"Histogram", graph->GetGraphTitle());
    EXPECT_EQ((std::array<double, 6>{0, 100, 0, 100, 0, 0}), graph->GetAxisRanges());
    EXPECT_EQ(0, graph->GetXScaleMode());
    EXPECT_EQ(1, graph->GetYScaleMode());
    EXPECT_TRUE(graph->GetBarGraph());
    EXPECT_FALSE(graph->GetConnectLines() || graph->GetShowPointProtectors());
    EXPECT_FALSE(graph->IsExamineShown() || graph->IsLegendShown() || graph->IsTangentShown() ||
                 graph->IsInterpolationShown() || graph->IsCursorStatusShown() || graph->IsCursorDeltaShown());
    EXPECT_EQ(0, graph->GetDataSourceID());
    EXPECT_EQ(1.0, graph->GetBinSize());
    EXPECT_EQ(0.5, graph->GetBinDivide());
    EXPECT_EQ(1.0, graph->GetDefaultBarWidth());

    // A data set or a column of a data set holding the name takes it.
    Run(L"Histogram");
    EXPECT_EQ(L"Histogram 2", AddGraph<GUIGraphHistogram>()->GetGraphTitle());
    // The run made above holds the plain name and the second graph got number 2. With a column
    // called Histogram 2 as well, the next free number is 3, while the FFT titles are numbered on
    // their own.
    Column(mRun, L"Histogram 2", {1});
    EXPECT_EQ(L"Histogram 3", AddGraph<GUIGraphHistogram>()->GetGraphTitle());
    EXPECT_EQ(L"FFT", AddGraph<GUIGraphFFT>()->GetGraphTitle());
    Run(L"FFT");
    EXPECT_EQ(L"FFT 2", AddGraph<GUIGraphFFT>()->GetGraphTitle());
}

TEST_F(GraphBins, AnInsertedGraphCountsTheLastColumnOfTheFirstShownRun)
{
    auto* graph = AddGraph<GUIGraphHistogram>();
    // The message only queues work: one 240 and one 573 to the graph itself. The source, its bin
    // data set and the outputs can be looked up only after the delivery below.
    graph->Message(258, nullptr);
    EXPECT_EQ(1, CountQueuedMessages(graph->GetID(), 240));
    EXPECT_EQ(1, CountQueuedMessages(graph->GetID(), 573));
    GMessenger::DeliverAllPendingMessages();

    auto* source = dynamic_cast<GHistogramSource*>(GStdObject::GetObjectPtrFromID(graph->GetDataSourceID()));
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(mBrain.GetSourceServer(), source->GetParent()) << "the source server owns the source";
    EXPECT_EQ(Ids{mHeight->GetID()}, Inputs(graph));
    auto* bins = World().GetDataSet(graph->GetBinDataSetID());
    ASSERT_NE(nullptr, bins);
    EXPECT_TRUE(bins->GetHistogram());
    const Ids outputs = Outputs(graph);
    // Each input yields two outputs, first the bin centres and then the counts. Other tests index
    // the list by this order, so that a second input's centres are at 2 and its counts at 3.
    ASSERT_EQ(2u, outputs.size());
    // Bins of 1 through 0.5: 1.2 in [0.5, 1.5), the others in [1.5, 2.5)
    // and [2.5, 3.5).
    EXPECT_EQ((std::vector<double>{1, 2, 3}), Values(outputs[0]));
    EXPECT_EQ((std::vector<double>{1, 2, 1}), Values(outputs[1]));
    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    // The centres are the X side of the trace and the counts the Y side, and the X side also
    // serves as the graph's base column.
    EXPECT_EQ((std::vector<STracePair>{{outputs[0], outputs[1]}}), pairs);
    EXPECT_EQ(outputs[0], graph->GetBaseColumnID());
    EXPECT_EQ(mHeight->GetColor(), GUIGraph::GetColumnColor(outputs[1])) << "outputs take the input's colour";
}

TEST_F(GraphBins, PositionsSnapToTheLowerEdgeOfTheirBinAndTheExamineLineStandsAtItsCentre)
{
    auto* graph = Insert<Histogram>();
    // Edges lie at the division plus whole multiples of the size. For 2.3 that is 0.5 + floor((2.3
    // - 0.5) / 1) * 1 = 1.5, and half a size more gives the centre 2.0. The position 1.5 is itself
    // an edge and belongs to the bin above it.
    EXPECT_EQ(1.5, graph->GetBinStart(2.3));
    EXPECT_EQ(1.5, graph->GetBinStart(1.5));
    EXPECT_EQ(1.5, graph->TransformX(2.3));
    EXPECT_EQ(2.0, graph->GetBinCentre(2.3));
    // 1.0 and 1.4 share the bin from 0.5 to 1.5, whereas 1.5 already opens the next one.
    EXPECT_TRUE(graph->AreNearlyEqual(1.0, 1.4));
    EXPECT_FALSE(graph->AreNearlyEqual(1.0, 1.5));

    // A fixed range from 0 to 10 keeps the scale the same for each line drawn below, so equal
    // device points mean equal positions on the axis.
    graph->SetXMin(0);
    graph->SetXMax(10);
    // Each call records into a fresh drawing, so the result holds the lines of this one position.
    // The points become pairs of ints, which vectors can compare and the test can print.
    auto lineAt = [&](double x)
    {
        RecordedDrawing drawing;
        graph->ResizeElementAreas(&drawing.context);
        graph->SetExaminePosition(GRealPoint(x, 1));
        graph->XDrawExamineLine(&drawing.context);
        std::vector<std::vector<std::pair<int, int>>> lines;
        for (const auto& line : drawing.device.Polylines(false))
        {
            lines.emplace_back();
            for (const GIntPoint& point : line)
                lines.back().emplace_back(point.x, point.y);
        }
        return lines;
    };
    const auto centre = lineAt(2.0);
    ASSERT_EQ(1u, centre.size());
    // 2.3 and 1.5 fall into the bin from 1.5 to 2.5 and share its centre 2.0 with the first line.
    // 2.6 falls into the next bin, whose centre is 3.0.
    EXPECT_EQ(centre, lineAt(2.3));
    EXPECT_EQ(centre, lineAt(1.5));
    EXPECT_NE(centre, lineAt(2.6));
    EXPECT_TRUE(lineAt(10.2).empty()) << "the centre 10.0 is on the axis, 11.0 is not";

    // A size no bin can have leaves positions where they are.
    for (double size : {0.0, -1.0, kNaN, kInfinity})
    {
        graph->SetBinParameters(size, 0.5);
        EXPECT_EQ(2.3, graph->GetBinStart(2.3)) << size;
        EXPECT_EQ(2.3, graph->GetBinCentre(2.3)) << size;
    }
}

TEST_F(GraphBins, ADropAddsOnlyNewColumnsAsOneUndoStep)
{
    auto* graph = Insert<Histogram>();
    const int bins = graph->GetBinDataSetID();
    // Inserting may leave messages and undo steps behind. The queue is emptied and the step count
    // noted, so that what follows measures the drop alone.
    GMessenger::ClearPendingMessages();
    const int undoSteps = UndoSteps();

    // Already an input: nothing at all.
    Ids dropped{mHeight->GetID()};
    EXPECT_FALSE(graph->HasNewColumns(2, dropped));
    EXPECT_FALSE(graph->AcceptDragData(2, &dropped, GRealPoint()));
    EXPECT_EQ(undoSteps, UndoSteps());
    EXPECT_TRUE(GMessenger::sPendingMessages.empty());
    // Any other kind of drag is refused, as is the clipboard.
    dropped = {mTime->GetID()};
    EXPECT_FALSE(graph->HasNewColumns(7, dropped));
    EXPECT_FALSE(graph->AcceptDragData(7, &dropped, GRealPoint()));
    EXPECT_FALSE(graph->AcceptClipData(2, &dropped));
    EXPECT_EQ(undoSteps, UndoSteps());

    // The whole run: the time column is new.
    dropped = {mRun->GetID()};
    EXPECT_TRUE(graph->HasNewColumns(2, dropped));
    // The return value is false for a refused drop and for one that worked, so success shows only
    // in the undo step and the queued messages.
    EXPECT_FALSE(graph->AcceptDragData(2, &dropped, GRealPoint())) << "a drop is never taken as handled";
    ASSERT_EQ(undoSteps + 1, UndoSteps());
    EXPECT_EQ(L"Drag and Drop", mBrain.mUndoLabels.back());
    EXPECT_TRUE(mBrain.mUndoWithDataWorld.back());
    EXPECT_EQ(1, CountQueuedMessages(graph->GetID(), 240));
    EXPECT_EQ(1, CountQueuedMessages(graph->GetID(), 573));
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ((Ids{mHeight->GetID(), mTime->GetID()}), Inputs(graph));
    EXPECT_EQ(bins, graph->GetBinDataSetID()) << "the outputs join the bin data set";
    EXPECT_EQ(4u, Outputs(graph).size());
    // Index 2 is the first output of the second input. The value 0 lies in the bin from -0.5 to
    // 0.5, so its centre is 0, and likewise up to 3.
    EXPECT_EQ((std::vector<double>{0, 1, 2, 3}), Values(Outputs(graph)[2])) << "bin centres of 0 to 3";
}

TEST_F(GraphBins, NewDataIsAddedWhileTheGraphAddsNewDataExceptHistogramSets)
{
    auto* graph = Insert<Histogram>();
    auto* other = Insert<Histogram>();
    GDataSet* second = Run(L"Second");
    GColumn* mass = Column(second, L"Mass", {5, 6});

    // The list names the data set, not its columns, and the graph finds Mass through it.
    Ids news{second->GetID()};
    graph->Message(85, &news);
    EXPECT_EQ(Ids{mHeight->GetID()}, Inputs(graph)) << "not while new data is not added";

    graph->SetAddNewData(true);
    graph->Message(85, &news);
    // The other histogram's bin data set arrives by the same message but must not become an input,
    // or one graph's bins would be counted by the next.
    Ids histogramColumns{other->GetBinDataSetID()};
    graph->Message(85, &histogramColumns);
    EXPECT_EQ((Ids{mHeight->GetID(), mass->GetID()}), Inputs(graph));
}

TEST_F(GraphBins, DeletingAnInputRebuildsTheSourceWithANewBinDataSet)
{
    auto* graph = Insert<Histogram>();
    // Time joins as a second input so that one is left to rebuild from after Height is deleted.
    Ids dropped{mTime->GetID()};
    graph->AcceptDragData(2, &dropped, GRealPoint());
    GMessenger::DeliverAllPendingMessages();
    // The IDs are noted before the deletion, as the graph answers with the new bin data set and
    // the new outputs afterwards.
    const int sourceID = graph->GetDataSourceID();
    const int oldBins = graph->GetBinDataSetID();
    const Ids oldOutputs = Outputs(graph);

    GStdObject::DeleteChildByID(mRun, mHeight->GetID());
    // The old bins and outputs are checked after this delivery, once the messages the deletion
    // queued have run.
    GMessenger::DeliverAllPendingMessages();

    EXPECT_EQ(sourceID, graph->GetDataSourceID()) << "the source stays";
    EXPECT_EQ(Ids{mTime->GetID()}, Inputs(graph));
    EXPECT_FALSE(Lives(oldBins));
    for (int id : oldOutputs)
        EXPECT_FALSE(Lives(id));
    const int bins = graph->GetBinDataSetID();
    ASSERT_NE(nullptr, World().GetDataSet(bins));
    EXPECT_NE(oldBins, bins);
    ASSERT_EQ(2u, Outputs(graph).size());
    // Time's values 0, 1, 2 and 3 each fall into a bin of their own, hence four counts of 1. The
    // first two outputs now belong to Time, with nothing left of Height's pair.
    EXPECT_EQ((std::vector<double>{1, 1, 1, 1}), Values(Outputs(graph)[1]));
}

TEST_F(GraphBins, DeletingTheGraphOnThePageDeletesItsSourceAndBinDataSet)
{
    auto* graph = Insert<Histogram>();
    const int sourceID = graph->GetDataSourceID();
    const int bins = graph->GetBinDataSetID();

    // Copying asks for what the graph depends on: its inputs.
    SDependencyIDList inputs;
    graph->Message(471, &inputs);
    EXPECT_EQ(Ids{mHeight->GetID()}, inputs.ids);
    SDependencyIDList owned;
    // The same message answers two questions. Without the flag it lists the inputs, which the
    // graph merely uses; with it, the source and the bin data set, which go when the graph goes.
    owned.flag = true;
    graph->Message(471, &owned);
    EXPECT_EQ((Ids{sourceID, bins}), owned.ids);

    Page().SelectObjectsByID({graph->GetID()});
    // The qualified name calls GPage's own version even if the page's class overrides it. It works
    // on the selection, so the graph has to be selected first.
    Page().GPage::DoEditDelete(false);
    GMessenger::DeliverAllPendingMessages();
    EXPECT_FALSE(Lives(sourceID));
    EXPECT_FALSE(Lives(bins));
    EXPECT_TRUE(Lives(mHeight->GetID()));
}

TEST_F(GraphBins, OnlyFittedModelsAndOutputsThatPairUpAreDrawn)
{
    auto* graph = AddGraph<Histogram>();
    // The test sets this source's outputs by hand, so the odd and the even case can be tried
    // without counting any data.
    ListedSource source;
    graph->SetDataSourceID(source.GetID());
    GFunctionModel* model = mRun->AddNewFunctionModel(new GFunctionModel(mRun), true);
    // AddTrace takes the Y column first and the X column second, while a trace pair holds X first.
    // The model against Time therefore appears below as Time, then model.
    graph->AddTrace(model->GetID(), mTime->GetID());
    graph->AddTrace(mHeight->GetID(), mTime->GetID());

    // With three outputs the last has no partner, and then none of them is drawn, not even 11 with
    // 12. The plain Height trace is left out as well, so the model's pair is the only one.
    source.mOutputs = {11, 12, 13};
    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    EXPECT_EQ((std::vector<STracePair>{{mTime->GetID(), model->GetID()}}), pairs);
    EXPECT_EQ(mTime->GetID(), graph->GetBaseColumnID());

    // Four outputs pair up in order and follow the model's trace.
    source.mOutputs = {11, 12, 13, 14};
    graph->GetTracePairs(pairs);
    EXPECT_EQ((std::vector<STracePair>{{mTime->GetID(), model->GetID()}, {11, 12}, {13, 14}}), pairs);
}

TEST_F(GraphBins, EnabledCommandsCopiesAndRemappedSources)
{
    auto* graph = AddGraph<GUIGraphHistogram>();
    EXPECT_FALSE(graph->IsEnabledForMessage(215));
    EXPECT_FALSE(graph->IsEnabledForMessage(235));
    EXPECT_TRUE(graph->IsEnabledForMessage(218)) << "even without traces";

    auto* source = Insert<GUIGraphHistogram>();
    source->SetBinParameters(0.25, 0.1);
    auto* copy = AddGraph<GUIGraphHistogram>();
    // A copy refers to the same source by ID and makes none of its own, until message 557 gives it
    // another.
    copy->Copy(source);
    EXPECT_EQ(0.25, copy->GetBinSize());
    EXPECT_EQ(0.1, copy->GetBinDivide());
    EXPECT_EQ(source->GetDataSourceID(), copy->GetDataSourceID());

    // The pair holds the old ID and then the new one. It applies only if the old one matches the
    // graph's source, so the pair 1 and 2 further down leaves 4321 in place.
    GStdObject::IDPair pair{source->GetDataSourceID(), 4321};
    copy->Message(557, &pair);
    EXPECT_EQ(4321, copy->GetDataSourceID());
    GStdObject::IDPair other{1, 2};
    copy->Message(557, &other);
    EXPECT_EQ(4321, copy->GetDataSourceID());
}

TEST_F(GraphBins, AChangedInputColourReachesTheOutputs)
{
    auto* graph = Insert<Histogram>();
    const GXColor red = GXColor::GetStandardColor(3);
    // If Height already had this colour, the loop below would pass without any change having been
    // carried over.
    ASSERT_FALSE(red == mHeight->GetColor());
    mHeight->SetColor(red);
    // Delivered by hand with the changed column. Both the centres and the counts of that input
    // must take the new colour.
    graph->Message(84, mHeight);
    for (int id : Outputs(graph))
        EXPECT_EQ(red, GUIGraph::GetColumnColor(id));
}

// --- Documents ---

TEST_F(GraphBins, AHistogramWritesAndReadsBackEqualWithoutBroadcasting)
{
    // The user's decimal sign is a comma here, yet the document has to hold a point, so that a
    // file reads the same whatever the preference.
    ScopedCommaUser comma(*mBrain.GetPreferences());
    auto* written = Insert<GUIGraphHistogram>();
    written->SetBinParameters(0.25, 0.125);
    written->SetShowPeakFrequency(true);
    // The angle brackets in the label would break the tags if they were written as they are, so
    // this also covers escaping on the way out and back.
    written->SetXLabel(L"Height <m>", GXColor::GetStandardColor(46));
    const std::wstring text = Written(written);
    ASSERT_NE(std::wstring::npos, text.find(L"<PageGraphHistogram>"));
    EXPECT_NE(std::wstring::npos, text.find(L"<BinGraphBinSize>0.25</BinGraphBinSize>")) << "not 0,25";

    auto* read = AddGraph<GUIGraphHistogram>();
    Listener listener;
    // The listener is attached before reading, so a broadcast sent while the tags are taken in
    // would be heard.
    read->AddBroadcastTarget(listener.GetID());
    Read(read, text, GFileIO::kTagPageGraphHistogram);
    EXPECT_TRUE(listener.mHeard.empty());
    EXPECT_EQ(1, read->GetBroadcastCount());
    EXPECT_EQ(written->GetDataSourceID(), read->GetDataSourceID());
    EXPECT_EQ(0.25, read->GetBinSize());
    EXPECT_EQ(0.125, read->GetBinDivide());
    EXPECT_TRUE(read->GetShowPeakFrequency());
    const std::wstring own = L"<Visible>";
    const std::wstring again = Written(read);
    // Compared from the Visible tag on, which leaves out whatever is written ahead of it. Both
    // texts must hold that tag, as substr throws when find comes back with npos.
    EXPECT_EQ(text.substr(text.find(own)), again.substr(again.find(own)));

    written->SetWriteOn(false);
    EXPECT_EQ(L"", Written(written));
}

TEST_F(GraphBins, OlderTagsReadIntoTheNewMeaningAndBinSizesNoBinCanHaveAreRefused)
{
    auto tagged = [](const std::wstring& tag, const std::wstring& content)
    { return L"<" + tag + L">" + content + L"</" + tag + L">"; };
    auto* graph = AddGraph<GUIGraphHistogram>();
    // The bin axis of these tags is the graph's X axis and the counts axis its Y axis, for labels,
    // scale modes and ranges alike.
    const std::wstring text =
        L"<PageGraphHistogram>" + tagged(L"GraphPlotHistogramGraphDataSource", L"77") +
        tagged(L"GraphPlotHistogramBinSize", L"2.5") + tagged(L"GraphPlotHistogramBinDivide", L"0.75") +
        tagged(L"GraphPlotHistogramBinLabel", L"Mass &lt;kg&gt;") +
        tagged(L"GraphPlotHistogramCountsLabel", L"Runs") + tagged(L"GraphPlotHistogramBinAxisAutoscale", L"2") +
        tagged(L"GraphPlotHistogramBinAxisMin", L"-5") + tagged(L"GraphPlotHistogramBinAxisMax", L"15") +
        tagged(L"GraphPlotHistogramCountsAxisAutoscale", L"2") +
        tagged(L"GraphPlotHistogramCountsAxisMin", L"1") + tagged(L"GraphPlotHistogramCountsAxisMax", L"9") +
        tagged(L"GraphBarGraph", L"0") + tagged(L"GraphShowPointProtectors", L"1") + L"</PageGraphHistogram>";
    Read(graph, text, GFileIO::kTagPageGraphHistogram);
    EXPECT_EQ(77, graph->GetDataSourceID());
    EXPECT_EQ(2.5, graph->GetBinSize());
    EXPECT_EQ(0.75, graph->GetBinDivide());
    EXPECT_EQ(GTextUtils::UnescapeCharacters(L"Mass &lt;kg&gt;"), graph->GetXAxisLabel());
    EXPECT_EQ(L"Runs", graph->GetYAxisLabel());
    EXPECT_EQ(2, graph->GetXScaleMode());
    EXPECT_EQ(2, graph->GetYScaleMode());
    EXPECT_EQ((std::array<double, 6>{-5, 15, 1, 9, 0, 0}), graph->GetAxisRanges());
    EXPECT_TRUE(graph->GetBarGraph()) << "bars without protectors, whatever the file says";
    EXPECT_FALSE(graph->GetShowPointProtectors());

    // The graph keeps the 2.5 and 0.75 read above when a size is refused. The start of the bin
    // around 2.0 confirms both: 0.75 + floor(1.25 / 2.5) * 2.5 = 0.75.
    for (const wchar_t* size : {L"0", L"-1", L"nan", L"inf", L"x"})
    {
        Read(graph, L"<PageGraphHistogram>" + tagged(L"BinGraphBinSize", size) + L"</PageGraphHistogram>",
             GFileIO::kTagPageGraphHistogram);
        EXPECT_EQ(2.5, graph->GetBinSize()) << size;
        EXPECT_EQ(0.75, graph->GetBinStart(2.0)) << size;
    }
}

// --- The histogram's options ---

TEST_F(GraphBins, TheOptionsAreCheckedInOrderAndTheFirstFailureDecides)
{
    const SGUIGraphHistogramMultiDlgOptions valid = GUIGraphHistogram::GetDefaultSGUIGraphHistogramMultiDlgOptions();
    // Each case starts from a copy of the valid options and changes only what it names, so the
    // code it gets can be put down to that change.
    auto with = [&](auto change)
    {
        SGUIGraphHistogramMultiDlgOptions options = valid;
        change(options);
        return options;
    };
    using O = SGUIGraphHistogramMultiDlgOptions&;
    // A code below 9 tells which check failed, and 9 means that none did. Cases with two bad
    // values pin the order: a bad size wins over a bad X minimum, and the Y scale's equal ends (7)
    // win over the X scale's (8). Equal ends matter only in scale mode 2, and a size that is not
    // applied is not checked.
    const struct
    {
        const char* name;
        SGUIGraphHistogramMultiDlgOptions options;
        int code;
        std::wstring message;
    } cases[] = {
        {"valid", valid, 9, L""},
        {"size 0", with([](O o) { o.binSize = 0; o.xMin = kNaN; }), 0, L"The bin size must be a number greater than 0."},
        {"size -1", with([](O o) { o.binSize = -1; }), 0, L"The bin size must be a number greater than 0."},
        {"size NaN", with([](O o) { o.binSize = kNaN; o.binDivide = kNaN; }), 0,
         L"The bin size must be a number greater than 0."},
        {"size not applied", with([](O o) { o.applyBinSize = false; o.binSize = kNaN; }), 9, L""},
        {"divide infinite", with([](O o) { o.binDivide = kInfinity; }), 1, L"The bin division must be a number."},
        {"X min NaN", with([](O o) { o.xMin = kNaN; }), 3, L"The minimum of the scale must be a number."},
        {"X max infinite", with([](O o) { o.xMax = -kInfinity; }), 4, L"The maximum of the scale must be a number."},
        {"left Y manual 5 to 5", with([](O o) { o.yScaleMode = 2; o.yMin = o.yMax = 5; }), 7,
         L"The minimum and the maximum of a scale cannot be the same."},
        {"both manual with equal ends",
         with([](O o) { o.yScaleMode = o.xScaleMode = 2; o.yMin = o.yMax = 5; o.xMin = o.xMax = 1; }), 7,
         L"The minimum and the maximum of a scale cannot be the same."},
        {"X alone", with([](O o) { o.xScaleMode = 2; o.xMin = o.xMax = 1; }), 8,
         L"The minimum and the maximum of a scale cannot be the same."},
        {"X ends equal, autoscaled", with([](O o) { o.xMin = o.xMax = 1; }), 9, L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The log must exist before the validation to catch its message boxes. A new one for each
        // case means a failure shows exactly one text and a valid record none.
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(c.code, GUIGraphHistogram::ValidateSGUIGraphHistogramMultiDlgOptions(c.options));
        EXPECT_EQ(c.message.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.message},
                  boxes.Texts());
    }

    // No columns: the question decides.
    SGUIGraphHistogramMultiDlgOptions empty = valid;
    empty.applyColumns = true;
    for (bool yes : {false, true})
    {
        // The answer is given in advance: yes accepts the empty list and lets the checks end with
        // 9, no stops them with 2. The question comes once either way.
        ScopedMessageBoxLog boxes({yes});
        EXPECT_EQ(yes ? 9 : 2, GUIGraphHistogram::ValidateSGUIGraphHistogramMultiDlgOptions(empty));
        EXPECT_EQ(1u, boxes.Questions());
    }
}

TEST_F(GraphBins, TheRecordReadsTheGraphAndAppliesOnlyFlaggedValues)
{
    auto* graph = Insert<Histogram>();
    graph->SetYMin(0.5, true, false);
    graph->SetYMax(99.9, true, false);
    graph->SetXMin(kNaN);
    SGUIGraphHistogramMultiDlgOptions read = graph->GetSGUIGraphHistogramMultiDlgOptions();
    // The record holds the Y ends as whole numbers with the fraction cut off, so 0.5 reads as 0
    // and 99.9 as 99.
    EXPECT_EQ(0, read.yMin);
    EXPECT_EQ(99, read.yMax);
    EXPECT_EQ(0.0, read.xMin) << "a bad X minimum reads as 0";
    EXPECT_EQ(Ids{mHeight->GetID()}, read.columnIDs);
    EXPECT_TRUE(read.applyColumns);
    EXPECT_FALSE(read.applyXLabel || read.applyYLabel) << "no labels set";
    EXPECT_EQ(L"Histogram", read.title);

    // Ends beyond the whole numbers the dialog shows.
    for (const auto& [end, whole] : std::vector<std::pair<double, int>>{
             {1e99, INT_MAX}, {-1e99, INT_MIN}, {kNaN, 0}, {-7.9, -7}})
    {
        graph->SetYMax(end, true, false);
        EXPECT_EQ(whole, graph->GetSGUIGraphHistogramMultiDlgOptions().yMax) << end;
    }

    // Confirmed without columns: the graph stays and keeps none.
    SGUIGraphHistogramMultiDlgOptions options = graph->GetSGUIGraphHistogramMultiDlgOptions();
    options.columnIDs.clear();
    options.applyTitle = false;
    options.binSize = 0.5;
    // Emptied so that the last entry checked below comes from applying the options, not from the
    // insertion.
    graph->mAutoscales.clear();
    graph->SetSGUIGraphHistogramMultiDlgOptions(options, false);
    EXPECT_TRUE(Inputs(graph).empty());
    EXPECT_EQ(0.5, graph->GetBinSize());
    EXPECT_EQ(L"Histogram", graph->GetGraphTitle());
    EXPECT_EQ(5, graph->mAutoscales.back());
}

TEST_F(GraphBins, ANewHistogramTakesTheNewestOnesSettingsWithoutTitleColumnsOrRecount)
{
    auto* newest = Insert<GUIGraphHistogram>();
    newest->SetBinParameters(0.2, 0.1);
    newest->SetGraphTitle(L"Heights");
    newest->SetXLabel(L"Height", GXColor::GetStandardColor(46));
    // What the newest graph's own changes queued is delivered first. The empty queue at the end
    // then speaks for the copying alone.
    GMessenger::DeliverAllPendingMessages();

    auto* graph = AddGraph<GUIGraphHistogram>();
    graph->CopyFromMostRecentlyCreated(newest);
    EXPECT_EQ(0.2, graph->GetBinSize());
    EXPECT_EQ(0.1, graph->GetBinDivide());
    EXPECT_EQ(L"Height", graph->GetXAxisLabel());
    EXPECT_EQ(L"Histogram 2", graph->GetGraphTitle());
    // Unlike Copy, which shares the source, this takes over settings only, so the new graph has no
    // inputs and nothing to count.
    EXPECT_TRUE(Inputs(graph).empty());
    EXPECT_TRUE(GMessenger::sPendingMessages.empty()) << "no recount";
}

TEST_F(GraphBins, TheBinAxisNamesTheBinCentresUnlessLabelledAndTheCountsAxisIsNamed)
{
    auto* graph = Insert<Histogram>();
    RecordedDrawing drawing;
    const GFontSpec font = GUIGraph2D::GetDefaultGraphFont();
    auto texts = [](const std::vector<SAxisTitleRun>& strings)
    {
        std::vector<std::wstring> result;
        for (const SAxisTitleRun& s : strings)
            result.push_back(s.text);
        return result;
    };
    const std::vector<std::wstring> names = texts(graph->GetXAxisDisplayStrings(&drawing.context, 500, font));
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::wstring::npos, names.front().find(L"Height - Bin"));
    EXPECT_EQ(std::vector<std::wstring>{L"Count"}, texts(graph->GetYAxisDisplayStrings(&drawing.context, 500, font)));

    // A column added to the bin data set (it is a shown data set) leaves an
    // odd count.
    Column(World().GetDataSet(graph->GetBinDataSetID()), L"Extra", {1});
    EXPECT_EQ(names, texts(graph->GetXAxisDisplayStrings(&drawing.context, 500, font)));

    graph->SetXLabel(L"Heights", GXColor::GetStandardColor(5));
    graph->SetYLabel(L"Jumps", GXColor::GetStandardColor(6));
    const std::vector<SAxisTitleRun> x = graph->GetXAxisDisplayStrings(&drawing.context, 500, font);
    // A label set by the user replaces the generated names as a single run, in its own colour and
    // with a measured width.
    ASSERT_EQ(1u, x.size());
    EXPECT_EQ(L"Heights", x[0].text);
    EXPECT_EQ(5, x[0].color.standardIndex);
    EXPECT_GT(x[0].width, 0.0);
    EXPECT_EQ(std::vector<std::wstring>{L"Jumps"}, texts(graph->GetYAxisDisplayStrings(&drawing.context, 500, font)));
}

TEST_F(GraphBins, AStoredRunAddsTheCopiesOfTheInputsOnly)
{
    auto* graph = Insert<Histogram>();
    GDataSet* stored = Run(L"Run 2");
    GColumn* heightCopy = Column(stored, L"Height", {4, 5}, L"m");
    GColumn* timeCopy = Column(stored, L"Time", {0, 1}, L"s");
    // Each pair holds the original column and then its copy. Time comes first but is no input, so
    // its copy is passed over and only Height's copy joins.
    std::vector<GStdObject::IDPair> copies{{mTime->GetID(), timeCopy->GetID()},
                                           {mHeight->GetID(), heightCopy->GetID()}};
    graph->Message(358, &copies);
    EXPECT_EQ((Ids{mHeight->GetID(), heightCopy->GetID()}), Inputs(graph));

    // Without its source (a copy whose shared source went with the other
    // graph) the graph has nothing to follow.
    auto* orphan = AddGraph<GUIGraphHistogram>();
    orphan->SetDataSourceID(98765);
    orphan->Message(358, &copies);
    EXPECT_TRUE(Inputs(orphan).empty());
}
} // namespace
