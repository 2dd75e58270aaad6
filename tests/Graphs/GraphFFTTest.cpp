// The FFT graph: dropped columns paired with the base column of their run,
// the default columns a new graph takes (following a cartesian graph's
// selection), bins centred on the frequencies, the options record, a
// deleted base input, stored runs, axis titles and the document tags.
#include "BinGraphFixture.h"

#include "GFFTSource.h"
#include "GFunctionModel.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphFFT.h"
#include "MessageRecords.h"
#include "ModalDialogs.h"
#include "SAxisTitleRun.h"
#include "ScopedCommaUser.h"

#include <cmath>
#include <limits>

namespace
{
using FFT = BinGraphDouble<GUIGraphFFT>;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two runs of 64 samples, 0.1 apart, whose base columns differ in name, so a test can tell which
// run a signal was paired in. The order in which the columns are made matters: the first of a run
// serves as its base, and the last is the one a new graph analyses.
class GraphFFT : public BinGraphFixture
{
protected:
    GraphFFT()
    {
        // Run 1 has a time column; Run 2 only a clock.
        mRun = Run(L"Run");
        // The graph remembers its base by name and unit together, "Time (s)", so the unit given
        // here is part of what the tests compare.
        mTime = Column(mRun, L"Time", Ramp(0, 0.1), L"s");
        mPosition = Column(mRun, L"Position", Wave(), L"m");
        mVelocity = Column(mRun, L"Velocity", Wave(), L"m/s");
        mOther = Run(L"Other");
        mClock = Column(mOther, L"Clock", Ramp(0, 0.1), L"s");
        mVoltage = Column(mOther, L"Voltage", Wave(), L"V");
    }
    static std::vector<double> Ramp(double from, double step)
    {
        std::vector<double> values;
        // Each value is computed from its index and not added to the previous one, so rounding
        // errors do not pile up along the column.
        for (int i = 0; i < 64; ++i)
            values.push_back(from + i * step);
        return values;
    }
    static std::vector<double> Wave()
    {
        std::vector<double> values;
        // With the base step of 0.1 s, 0.7 radians for each sample is 7 radians per second, or
        // about 1.11 Hz.
        for (int i = 0; i < 64; ++i)
            values.push_back(std::sin(i * 0.7));
        return values;
    }

    // Set in the constructor body, without an initial value before that. The objects live in the
    // data sets; the fixture deletes none of them.
    GDataSet* mRun;
    GColumn* mTime;
    GColumn* mPosition;
    GColumn* mVelocity;
    GDataSet* mOther;
    GColumn* mClock;
    GColumn* mVoltage;
};

TEST_F(GraphFFT, AnInsertedGraphAnalysesTheLastColumnOfTheFirstRunWithTwoColumns)
{
    // Insert yields a graph that has already taken its default columns, whereas AddGraph, used in
    // later tests, yields one with no inputs and no base name.
    auto* graph = Insert<FFT>();
    EXPECT_EQ(L"FFT", graph->GetGraphTitle());
    EXPECT_EQ(L"Time (s)", graph->GetFFTBaseColumnName());
    // The inputs are one flat list of pairs, base first and then signal, so the base is repeated
    // for each signal. GetAnalysedColumnIDs gives the signals alone.
    EXPECT_EQ((Ids{mTime->GetID(), mVelocity->GetID()}), Inputs(graph));
    EXPECT_EQ(Ids{mVelocity->GetID()}, graph->GetAnalysedColumnIDs());
    EXPECT_FALSE(graph->GetSelectedRegion());
    ASSERT_NE(nullptr, dynamic_cast<GFFTSource*>(GStdObject::GetObjectPtrFromID(graph->GetDataSourceID())));
    const Ids outputs = Outputs(graph);
    // Guards the indexing below: output 0 holds the frequencies and output 1 the amplitudes, which
    // are drawn in the colour of the analysed column.
    ASSERT_EQ(2u, outputs.size());
    EXPECT_FALSE(Values(outputs[0]).empty()) << "the source computed";
    EXPECT_EQ(mVelocity->GetColor(), GUIGraph::GetColumnColor(outputs[1]));

    // The latest run comes first.
    mOther->SetLatest(true);
    auto* latest = Insert<FFT>();
    // The choice of run changes and the rule within the run does not: first column as base, last
    // as signal, now from the run marked as latest.
    EXPECT_EQ((Ids{mClock->GetID(), mVoltage->GetID()}), Inputs(latest));
    EXPECT_EQ(L"FFT 2", latest->GetGraphTitle());
}

TEST_F(GraphFFT, ANewGraphAnalysesEveryColumnOfTheRunsPlottedOnASelectedRegion)
{
    auto* cartesian = AddGraph<GUIGraphCartesian>();
    cartesian->AddTrace(mPosition->GetID(), mTime->GetID());
    // Only the horizontal extent, 2 to 5, becomes the analysed region; the vertical limits -1 and
    // 1 do not appear in it.
    cartesian->SetSelectionRect(GRealRect(2, -1, 5, 1), false);

    auto* graph = Insert<FFT>();
    EXPECT_TRUE(graph->GetSelectedRegion());
    EXPECT_EQ(2, graph->GetSelectedRegionFrom());
    EXPECT_EQ(5, graph->GetSelectedRegionTo());
    // Position alone is plotted, yet Velocity comes along: the plotted trace selects the run, and
    // each signal of that run gets its own pair.
    EXPECT_EQ((Ids{mTime->GetID(), mPosition->GetID(), mTime->GetID(), mVelocity->GetID()}), Inputs(graph))
        << "not the other run, which the cartesian graph does not plot";
}

TEST_F(GraphFFT, DroppedColumnsArePairedWithTheBaseColumnOfTheirRun)
{
    auto* graph = Insert<FFT>();
    {
        // Two runs, one without the base column: one message names it.
        ScopedMessageBoxLog boxes;
        Ids dropped{mPosition->GetID(), mVoltage->GetID()};
        graph->AcceptDragData(2, &dropped, GRealPoint());
        // The run named Other has "Clock (s)" but no "Time (s)", so Voltage is refused and listed
        // while Position, from the same drop, is accepted.
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ(L"These columns are not analysed: their data sets have no column \"Time (s)\" to analyse them "
                  L"against.\n" +
                      mVoltage->GetQualifiedName(),
                  boxes.Texts()[0]);
    }
    // The new pair goes after the existing one; a drop adds to the inputs and does not replace
    // them.
    EXPECT_EQ((Ids{mTime->GetID(), mVelocity->GetID(), mTime->GetID(), mPosition->GetID()}), Inputs(graph));

    // The base column itself, and a column analysed already, add nothing.
    const int undoSteps = UndoSteps();
    for (GColumn* column : {mTime, mVelocity})
    {
        Ids dropped{column->GetID()};
        graph->AcceptDragData(2, &dropped, GRealPoint());
    }
    // A drop that changes nothing must not leave an undo step that would undo nothing.
    EXPECT_EQ(undoSteps, UndoSteps());
    EXPECT_EQ(4u, Inputs(graph).size());

    // A new graph without a base column: the base alone pairs with nothing.
    auto* fresh = AddGraph<FFT>();
    Ids base{mTime->GetID()};
    fresh->AcceptDragData(2, &base, GRealPoint());
    // The lone base column still sets the name, so later drops on this graph are paired against
    // "Time (s)".
    EXPECT_EQ(L"Time (s)", fresh->GetFFTBaseColumnName());
    EXPECT_TRUE(Inputs(fresh).empty());
}

TEST_F(GraphFFT, DroppedRunsTakeTheirBaseFromThemselves)
{
    auto* graph = AddGraph<FFT>();
    // Called directly, this returns the pairs that a drop would add. The run's ID is replaced by
    // its signals, each preceded by the run's first column.
    EXPECT_EQ((Ids{mTime->GetID(), mPosition->GetID(), mTime->GetID(), mVelocity->GetID()}),
              graph->PreProcessDropppedColumns({mRun->GetID()}));
    EXPECT_EQ(L"Time (s)", graph->GetFFTBaseColumnName());

    // A run whose first object is no column gives no base: nothing is added
    // and the user is told.
    GDataSet* fits = Run(L"Fits");
    fits->AddNewFunctionModel(new GFunctionModel(fits), true);
    GColumn* signal = Column(fits, L"Signal", {1, 2, 3});
    auto* other = AddGraph<FFT>();
    ScopedMessageBoxLog boxes;
    // The direct call and the drop below both tell the user, which is why two message boxes are
    // counted at the end.
    EXPECT_TRUE(other->PreProcessDropppedColumns({fits->GetID()}).empty());
    Ids dropped{fits->GetID()};
    other->AcceptDragData(2, &dropped, GRealPoint());
    EXPECT_TRUE(Inputs(other).empty());
    // The failed attempt leaves no base name behind, so a later drop is still free to choose one.
    EXPECT_EQ(L"", other->GetFFTBaseColumnName());
    ASSERT_EQ(2u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(signal->GetQualifiedName()));
}

TEST_F(GraphFFT, BarsAreCentredOnTheFrequencies)
{
    auto* graph = AddGraph<FFT>();
    ListedSource source;
    // The graph now reads its bins from a source whose outputs the test lists by hand, so the bin
    // arithmetic is checked without computing a transform.
    graph->SetDataSourceID(source.GetID());
    // The size is the step between the first two valid frequencies, and the divide lies half a bin
    // below the first. For 0, 0.5, 1 that is 0.5 and 0 - 0.25 = -0.25; for 2 and 2.25, with the
    // NaNs skipped, 0.25 and 2 - 0.125 = 1.875. A step of zero, a falling one, as from 1 to 0.5,
    // or a missing second value gives size 1. Without a valid frequency the divide is 0.
    const struct
    {
        std::vector<double> frequencies;
        double size;
        double divide;
    } cases[] = {
        {{0, 0.5, 1}, 0.5, -0.25},
        {{kNaN, 2, kNaN, 2.25}, 0.25, 1.875},
        // No step between the first two: every bin position divides by it.
        {{2, 2, 3}, 1.0, 1.5},
        {{3}, 1.0, 2.5},
        {{1, 0.5}, 1.0, 0.5},
        {{kNaN}, 1.0, 0.0},
    };
    for (const auto& c : cases)
    {
        GColumn* frequencies = Column(mOther, L"Frequency", c.frequencies);
        source.mOutputs = {frequencies->GetID(), mVoltage->GetID()};
        EXPECT_EQ(c.size, graph->GetBinSize()) << c.frequencies.size();
        EXPECT_EQ(c.divide, graph->GetBinDivide()) << c.frequencies.size();
        // A bin size of zero would show here as an infinite or undefined position.
        EXPECT_TRUE(std::isfinite(graph->GetBinStart(0.3)));
    }
    source.mOutputs.clear();
    // With no outputs at all the graph falls back to the same values as for a column without valid
    // frequencies.
    EXPECT_EQ(1.0, graph->GetBinSize());
    EXPECT_EQ(0.0, graph->GetBinDivide());
}

TEST_F(GraphFFT, ChangingOnlyTheWindowQueuesARecomputationAndAutoscales)
{
    auto* graph = Insert<FFT>();
    const Ids inputs = Inputs(graph);
    // Insert has queued and autoscaled on its own; both records are emptied so that only the
    // effect of the changed options is counted.
    GMessenger::ClearPendingMessages();
    graph->mAutoscales.clear();

    SGUIGraphFFTOptions options = graph->GetSGUIGraphFFTOptions();
    // The record lists the signals only. The base travels beside them as a name, so the graph has
    // to build the pairs again when the record is set.
    EXPECT_EQ(Ids{mVelocity->GetID()}, options.columnIDs);
    EXPECT_EQ(L"Time (s)", options.baseColumnName);
    EXPECT_TRUE(options.window);
    options.window = false;
    graph->SetSGUIGraphFFTOptions(options);
    EXPECT_FALSE(graph->GetWindow());
    EXPECT_TRUE(graph->GetHighPassFilter());
    EXPECT_EQ(1, CountQueuedMessages(graph->GetDataSourceID(), 489));
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(graph->mAutoscales.empty());
    EXPECT_EQ(5, graph->mAutoscales.back());
    EXPECT_EQ(inputs, Inputs(graph));

    // New columns through the record, paired with the named base.
    options.columnIDs = {mPosition->GetID()};
    graph->SetSGUIGraphFFTOptions(options);
    // Unlike a drop, the record replaces the inputs: Velocity is gone.
    EXPECT_EQ((Ids{mTime->GetID(), mPosition->GetID()}), Inputs(graph));
}

TEST_F(GraphFFT, TheDefaultRecordNamesTimeWhenTheDocumentHasSuchAColumn)
{
    SGUIGraphFFTOptions options = GUIGraphFFT::GetDefaultSGUIGraphFFTOptions();
    // The default record gives the bare column name, while a graph that has chosen its base
    // reports it with the unit, "Time (s)".
    EXPECT_EQ(L"Time", options.baseColumnName);
    EXPECT_TRUE(options.highPassFilter && options.window);
    EXPECT_FALSE(options.selectedRegion || options.showPeakFrequency || options.connectLines);
    EXPECT_EQ(10.0, options.yMax);
    EXPECT_EQ(46, options.titleColor.standardIndex);
    // No column in the document is named Time any more; Clock does not count, since the default
    // goes by the name.
    mTime->SetName(L"Seconds", false);
    EXPECT_EQ(L"", GUIGraphFFT::GetDefaultSGUIGraphFFTOptions().baseColumnName);

    auto* graph = AddGraph<GUIGraphFFT>();
    EXPECT_EQ(L"", graph->GetFFTBaseColumnName()) << "a new graph chooses on its first columns";
    EXPECT_EQ(1, graph->GetBroadcastCount());
}

TEST_F(GraphFFT, DeletingTheFirstInputForgetsTheBaseAndTheNextDropChoosesAgain)
{
    auto* graph = Insert<FFT>();
    GStdObject::DeleteChildByID(mRun, mTime->GetID());
    // The graph learns of the deletion from a queued message, so its state is only checked after
    // delivery.
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(L"", graph->GetFFTBaseColumnName());
    // Velocity still exists, but without its base the pair cannot be analysed, so both entries go.
    EXPECT_TRUE(Inputs(graph).empty());

    Ids dropped{mVoltage->GetID()};
    graph->AcceptDragData(2, &dropped, GRealPoint());
    // Voltage was refused in the drop test because "Time (s)" was remembered. With the name
    // forgotten, the graph takes the base from Voltage's own run.
    EXPECT_EQ(L"Clock (s)", graph->GetFFTBaseColumnName());
    EXPECT_EQ((Ids{mClock->GetID(), mVoltage->GetID()}), Inputs(graph));
}

TEST_F(GraphFFT, AStoredRunAddsItsCopiesTwoByTwo)
{
    auto* graph = Insert<FFT>();
    GDataSet* stored = Run(L"Run 2");
    GColumn* timeCopy = Column(stored, L"Time", Ramp(0, 0.1), L"s");
    GColumn* velocityCopy = Column(stored, L"Velocity", Wave(), L"m/s");
    GColumn* positionCopy = Column(stored, L"Position", Wave(), L"m");
    // Each pair is an original and its copy, listed in another order than the graph's inputs. The
    // result must follow the inputs, base then signal, and must leave out the copy of Position,
    // which this graph does not analyse.
    std::vector<GStdObject::IDPair> copies{{mPosition->GetID(), positionCopy->GetID()},
                                           {mVelocity->GetID(), velocityCopy->GetID()},
                                           {mTime->GetID(), timeCopy->GetID()}};
    graph->Message(358, &copies);
    EXPECT_EQ((Ids{mTime->GetID(), mVelocity->GetID(), timeCopy->GetID(), velocityCopy->GetID()}), Inputs(graph));

    // Without the base's copy the count is odd: nothing is added.
    auto* other = Insert<FFT>();
    std::vector<GStdObject::IDPair> alone{{mVelocity->GetID(), velocityCopy->GetID()}};
    other->Message(358, &alone);
    // Adding the single copy would shift the flat list, so that a signal would later be read as a
    // base.
    EXPECT_EQ(2u, Inputs(other).size());
}

TEST_F(GraphFFT, TheAxesNameFrequencyAndAmplitudeUnlessLabelled)
{
    auto* graph = AddGraph<FFT>();
    EXPECT_EQ(L"Frequency (Hz)", graph->GetXAxisLabelText());
    EXPECT_EQ(L"Amplitude", graph->GetYAxisLabelText());
    RecordedDrawing drawing;
    const GFontSpec font = GUIGraph2D::GetDefaultGraphFont();
    const std::vector<SAxisTitleRun> x = graph->GetXAxisDisplayStrings(&drawing.context, 500, font);
    // The title comes as a list of runs; the default must be a single one, and the check protects
    // the indexing below.
    ASSERT_EQ(1u, x.size());
    EXPECT_EQ(L"Frequency (Hz)", x[0].text);
    graph->SetXLabel(L"f", GXColor::GetStandardColor(5));
    graph->SetYLabel(L"|A|", GXColor::GetStandardColor(6));
    // The label replaces the whole default text, unit included.
    EXPECT_EQ(L"f", graph->GetXAxisLabelText());
    EXPECT_EQ(L"|A|", graph->GetYAxisDisplayStrings(&drawing.context, 500, font).at(0).text);
    EXPECT_EQ(L"FFT Graph", graph->GetContextualMenuKey());
}

TEST_F(GraphFFT, AGraphWritesAndReadsBackEqualWithoutBroadcasting)
{
    ScopedCommaUser comma(*mBrain.GetPreferences());
    auto* written = Insert<GUIGraphFFT>();
    SGUIGraphFFTOptions options = written->GetSGUIGraphFFTOptions();
    options.selectedRegion = true;
    // 0.5 and 2.25 have exact binary forms, so they can be compared for equality after passing
    // through text.
    options.selectedRegionFrom = 0.5;
    options.selectedRegionTo = 2.25;
    options.highPassFilter = false;
    options.showPeakFrequency = true;
    written->SetSGUIGraphFFTOptions(options);
    // The angle brackets would be taken for a tag if the name were written as it is, so this
    // checks that it is escaped on writing and restored on reading.
    written->SetFFTBaseColumnName(L"Time <s>");
    const std::wstring text = Written(written);
    ASSERT_NE(std::wstring::npos, text.find(L"<PageGraphFFT>"));
    // The text must hold a decimal point whatever separator the user's preferences ask for; a
    // comma would make the document unreadable for others.
    EXPECT_NE(std::wstring::npos, text.find(L"<SelectedRegionTo>2.25</SelectedRegionTo>"));

    auto* read = AddGraph<GUIGraphFFT>();
    Listener listener;
    // Attached before the reading starts, so any broadcast that the reading causes is heard.
    read->AddBroadcastTarget(listener.GetID());
    Read(read, text, GFileIO::kTagPageGraphFFT);
    EXPECT_TRUE(listener.mHeard.empty());
    EXPECT_EQ(1, read->GetBroadcastCount());
    EXPECT_EQ(L"Time <s>", read->GetFFTBaseColumnName());
    EXPECT_TRUE(read->GetSelectedRegion());
    EXPECT_EQ(0.5, read->GetSelectedRegionFrom());
    EXPECT_EQ(2.25, read->GetSelectedRegionTo());
    EXPECT_FALSE(read->GetHighPassFilter());
    EXPECT_TRUE(read->GetWindow());
    EXPECT_TRUE(read->GetShowPeakFrequency());
    EXPECT_EQ(written->GetDataSourceID(), read->GetDataSourceID());
    const std::wstring own = L"<Visible>";
    const std::wstring again = Written(read);
    // The comparison starts at the first Visible tag; the text before it is not compared. If the
    // tag were missing, substr would throw and the test would fail.
    EXPECT_EQ(text.substr(text.find(own)), again.substr(again.find(own)));

    // A copy takes the settings, not the region.
    auto* copy = AddGraph<GUIGraphFFT>();
    copy->Copy(written);
    EXPECT_EQ(L"Time <s>", copy->GetFFTBaseColumnName());
    EXPECT_FALSE(copy->GetHighPassFilter());
    // The source graph has its region switched on, so false shows that the copy kept its own
    // default.
    EXPECT_FALSE(copy->GetSelectedRegion());
}
} // namespace
