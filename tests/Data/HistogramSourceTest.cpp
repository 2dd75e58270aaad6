// The histogram source: the bin and count columns of its input columns, the
// counts recomputed with the histogram graph's bin size and division,
// deleting inputs, and its document block.
#include "BinSourceTestSupport.h"
#include "DocumentTestSupport.h"
#include "SourceTestSupport.h"

#include "GHistogramSource.h"
#include "SColumnRowRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{
// Checks that a histogram source turns each input column into two locked output columns, bin
// centres and counts, using the bin size and division it reads from a graph double. The fixture
// ties one graph to one source and supplies a four-value temperature column. Tests add inputs,
// trigger the work by delivering queued messages or by sending a message straight to the source,
// and then read the outputs by position. Outputs stand in input order, so input k owns outputs 2k
// and 2k+1, and the expected values of every test lean on that pairing.
class HistogramSources : public BinSourceTest
{
protected:
    HistogramSources()
    {
        // The graph has to exist before the source, which is made for it. Size 1 and division 0
        // put the bin edges on whole numbers, which tests that set no bins of their own rely on.
        mGraph = MakeGraph<HistogramGraphDouble>();
        mGraph->SetBins(1, 0);
        mSource = MakeSource<GHistogramSource>(mGraph);
        // The values 1 and 2 lie exactly on edges of the default bins. An edge value counts in the
        // bin above it, so the counts are 2, 1, 1.
        mTemperature = Column(L"Temperature", L"°C", {0, 0.5, 1, 2});
        mTemperature->SetShortName(L"T");
    }
    // Tests that read values after Add call this first, so that recomputation still waiting in the
    // queue has run.
    void Compute() { GMessenger::DeliverAllPendingMessages(); }

    HistogramGraphDouble* mGraph;
    GHistogramSource* mSource;
    GColumn* mTemperature;
};

TEST_F(HistogramSources, EachNewColumnGetsABinAndACountColumnWithItsUnits)
{
    EXPECT_EQ(2, mSource->GetBroadcastCount());
    GColumn* pressure = Column(L"Pressure", L"kPa", {101, 102});
    pressure->SetShortName(L"P");
    const int t = mTemperature->GetID();
    const int p = pressure->GetID();
    // The graph hands columns over as message 500.
    std::vector<int> ids{t, t};
    // The list names the same column twice, and Add below names it a third time. It must still
    // become one input, or the lists would hold extra pairs.
    EXPECT_EQ(0, mSource->Message(500, &ids));
    Add(mSource, {t, p, 4711});
    EXPECT_EQ((std::vector<int>{t, p}), Inputs(mSource));
    const std::vector<int> outputs = Outputs(mSource);
    ASSERT_EQ(4u, outputs.size());

    // The cast gives null both for an ID that names nothing and for an object of another class, so
    // the assertion has to come before the pointer is used.
    auto* dataSet = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(mSource->GetOutputDataSetID()));
    ASSERT_NE(nullptr, dataSet);
    EXPECT_TRUE(dataSet->GetHistogram());
    EXPECT_EQ(L"Histogram", dataSet->GetName());
    EXPECT_EQ(L"Histogram Graph", dataSet->GetSourceName());
    EXPECT_EQ(outputs, dataSet->GetColumnIDs(true));

    const struct
    {
        std::wstring name;
        std::wstring shortName;
        std::wstring units;
    } expected[] = {{L"Temperature - Bin", L"T-Bin", L"°C"},
                    {L"Temperature - Count", L"T-Count", L"°C"},
                    {L"Pressure - Bin", L"P-Bin", L"kPa"},
                    {L"Pressure - Count", L"P-Count", L"kPa"}};
    // Positions 0 and 1 belong to Temperature, 2 and 3 to Pressure. The count column carries the
    // input's units too, not an empty unit.
    for (int k = 0; k < 4; ++k)
    {
        GColumn* output = ColumnOf(outputs[k]);
        ASSERT_NE(nullptr, output);
        EXPECT_EQ(expected[k].name, output->GetName());
        EXPECT_EQ(expected[k].shortName, output->GetShortName());
        EXPECT_EQ(expected[k].units, output->GetUnits());
        EXPECT_TRUE(output->GetLocked());
        EXPECT_FALSE(output->GetUserEditable());
        EXPECT_EQ(mSource->GetID(), output->GetDataSourceID());
        EXPECT_TRUE(mSource->IsBroadcastTarget(outputs[k]));
    }
    EXPECT_TRUE(mTemperature->IsBroadcastTarget(mSource->GetID()));

    // The answer follows the order of the question, p before t, not the order in which the inputs
    // were added.
    EXPECT_EQ((std::vector<int>{outputs[2], outputs[3], outputs[0], outputs[1]}),
              mSource->GetOutputIDsForInputs({p, t}));
    EXPECT_TRUE(mSource->GetOutputIDsForInputs({4711}).empty());
    // A column that names nothing took no place in the lists: they still pair up.
    Compute();
    EXPECT_EQ((std::vector<double>{0.5, 1.5, 2.5}), Values(outputs[0]));
}

// One source runs through all the cases and refills the same two columns. The cases without usable
// bins come after filled ones, so their empty results also show that old values are cleared.
TEST_F(HistogramSources, TheCountsFollowTheGraphsBins)
{
    Add(mSource, {mTemperature->GetID()});
    const std::vector<int> outputs = Outputs(mSource);
    const double nan = kNaN;
    // A size of -0.5 works as 0.5: the values 0, 0.5, 1 and 2 fall into bins starting at 0, 0.5, 1
    // and 2, and the bin from 1.5 stays at 0. With size 1 and division 0.25 the edges are -0.75,
    // 0.25, 1.25 and 2.25, so 0.5 and 1 share the bin centred on 0.75.
    const struct
    {
        const char* name;
        double size;
        double divide;
        std::vector<double> centres;
        std::vector<double> counts;
    } cases[] = {
        {"the greatest on an edge gets a bin", 1, 0, {0.5, 1.5, 2.5}, {2, 1, 1}},
        {"a negative size", -0.5, 0, {0.25, 0.75, 1.25, 1.75, 2.25}, {1, 1, 1, 0, 1}},
        {"edges off zero", 1, 0.25, {-0.25, 0.75, 1.75}, {1, 2, 1}},
        {"no size", 0, 0, {}, {}},
        {"a size that is not a number", nan, 0, {}, {}},
        {"a division that is not a number", 1, nan, {}, {}},
    };
    for (const auto& c : cases)
    {
        mGraph->SetBins(c.size, c.divide);
        // Drops requests left by the setup, so that the check below sees just those caused by
        // message 489.
        mGraph->TakeRequests();
        mSource->Message(489, nullptr);
        EXPECT_EQ(c.centres, Values(outputs[0])) << c.name;
        EXPECT_EQ(c.counts, Values(outputs[1])) << c.name;
        // The graph is asked to rescale and redraw even when no bins came out, since it must stop
        // showing the old ones.
        EXPECT_EQ((std::pair<std::vector<int>, bool>{{5}, true}), mGraph->TakeRequests()) << c.name;
    }
    mGraph->SetBins(2, 1);
    EXPECT_EQ(2, mSource->GetBinSize());
    EXPECT_EQ(1, mSource->GetBinDivide());
}

TEST_F(HistogramSources, WithoutAHistogramGraphThereAreNoBins)
{
    Add(mSource, {mTemperature->GetID()});
    Compute();
    const std::vector<int> outputs = Outputs(mSource);
    // Shows that the columns were filled beforehand. Otherwise their emptiness further down would
    // prove nothing.
    ASSERT_EQ(3u, Values(outputs[0]).size());

    // An FFT graph naming the source is no histogram graph: it is still asked
    // to rescale and redraw, but it has no bins to give.
    mSource->RemoveBroadcastTarget(mGraph->GetID());
    auto* fftGraph = MakeGraph<FFTGraphDouble>();
    fftGraph->SetDataSourceID(mSource->GetID());
    mSource->AddBroadcastTarget(fftGraph->GetID());
    EXPECT_TRUE(std::isnan(mSource->GetBinSize()));
    EXPECT_TRUE(std::isnan(mSource->GetBinDivide()));
    mSource->Message(489, nullptr);
    EXPECT_TRUE(Values(outputs[0]).empty());
    EXPECT_TRUE(Values(outputs[1]).empty());
    EXPECT_EQ((std::pair<std::vector<int>, bool>{{5}, true}), fftGraph->TakeRequests());

    mSource->RemoveBroadcastTarget(fftGraph->GetID());
    EXPECT_EQ(0, mSource->GetGraphID());
    EXPECT_TRUE(std::isnan(mSource->GetBinSize()));
    // With no graph left the message is still answered normally.
    EXPECT_EQ(0, mSource->Message(489, nullptr));
}

TEST_F(HistogramSources, AChangedColumnRecomputesOnlyItsOwnBins)
{
    GColumn* pressure = Column(L"Pressure", L"kPa", {1, 2});
    Add(mSource, {mTemperature->GetID(), pressure->GetID()});
    Compute();
    const std::vector<int> outputs = Outputs(mSource);

    // Both columns grow, but the message below names pressure alone. Temperature's counts must
    // therefore stay at their old values until message 94 names it.
    mTemperature->AppendValue(5.5);
    pressure->AppendValue(3);
    SColumnRowRange range{pressure->GetID(), 2, 2, false};
    mSource->Message(95, &range);
    EXPECT_EQ((std::vector<double>{2, 1, 1}), Values(outputs[1])) << "temperature left alone";
    // The values 1, 2 and 3 give three bins. The first starts at the least value's bin, not at
    // zero.
    EXPECT_EQ((std::vector<double>{1, 1, 1}), Values(outputs[3]));
    mSource->Message(94, mTemperature);
    // The new value 5.5 falls into the bin from 5 to 6, and the empty bins between are kept as
    // zeros.
    EXPECT_EQ((std::vector<double>{2, 1, 1, 0, 0, 1}), Values(outputs[1]));

    GColumn* other = Column(L"Other", L"", {1, 2, 3});
    mGraph->TakeRequests();
    mListener.Clear();
    for (int id : outputs)
        Listen(*ColumnOf(id));
    // This column is no input, so no output may broadcast a change, yet the graph is still asked
    // to redraw.
    mSource->Message(94, other);
    EXPECT_TRUE(mListener.mReceived.empty());
    EXPECT_EQ((std::pair<std::vector<int>, bool>{{5}, true}), mGraph->TakeRequests());
}

TEST_F(HistogramSources, DeletingAnInputDeletesItsOutputsAndTheOtherInputsStay)
{
    GColumn* pressure = Column(L"Pressure", L"kPa", {1, 2});
    Add(mSource, {mTemperature->GetID(), pressure->GetID()});
    Compute();
    const std::vector<int> outputs = Outputs(mSource);
    for (int id : outputs)
        mGraph->Plot(id);
    // The IDs are taken now because the objects may be gone when they are checked.
    const int dataSetID = mSource->GetOutputDataSetID();
    const int sourceID = mSource->GetID();
    GMessenger::ClearPendingMessages();

    GStdObject::DeleteChildByID(mDataSet, mTemperature->GetID());
    GMessenger::DeliverAllPendingMessages();
    EXPECT_FALSE(Lives(outputs[0]));
    EXPECT_FALSE(Lives(outputs[1]));
    EXPECT_TRUE(Lives(dataSetID));
    EXPECT_TRUE(Lives(mGraph->GetID()));
    // The lines below use mSource again, so the test has to stop here if the source died with its
    // first input.
    ASSERT_TRUE(Lives(sourceID));
    EXPECT_EQ(std::vector<int>{pressure->GetID()}, Inputs(mSource));
    EXPECT_EQ((std::vector<int>{outputs[2], outputs[3]}), Outputs(mSource));

    // The last input takes everything along but a graph that plots more.
    const int graphID = mGraph->GetID();
    mGraph->Plot(Model());
    GStdObject::DeleteChildByID(mDataSet, pressure->GetID());
    GMessenger::DeliverAllPendingMessages();
    EXPECT_FALSE(Lives(outputs[2]));
    EXPECT_FALSE(Lives(dataSetID));
    EXPECT_FALSE(Lives(sourceID));
    EXPECT_TRUE(Lives(graphID)) << "it still draws a fitted model";
}

// Adds no spacing of its own, so each case below controls the exact text of its list.
std::wstring Tagged(int tag, const std::wstring& content)
{
    return GFileIO::FormatStartTag(tag) + content + GFileIO::FormatEndTag(tag);
}

TEST_F(HistogramSources, TheBlockRoundTripsAndListsThatDoNotPairUpAreCut)
{
    ScopedCommaUser comma(*mBrain.GetPreferences());
    GColumn* pressure = Column(L"Pressure", L"kPa", {1, 2});
    Add(mSource, {mTemperature->GetID(), pressure->GetID()});
    const std::wstring text = WriteToText([&](std::wostream& stream) { mSource->WriteToXDUDStream(stream); });
    EXPECT_EQ(0u, text.find(GFileIO::FormatStartTag(GFileIO::kTagHistogramSource)));
    {
        std::wistringstream stream(text);
        GFileIO reader(stream, 0, L"test");
        // ReadFromFile starts inside the block, so its start tag has to be taken from the reader
        // first.
        ASSERT_EQ(GFileIO::kTagHistogramSource, reader.GetNextTag());
        GHistogramSource read(nullptr);
        read.ReadFromFile(reader);
        EXPECT_FALSE(reader.HasReadError());
        EXPECT_EQ(Inputs(mSource), Inputs(&read));
        EXPECT_EQ(Outputs(mSource), Outputs(&read));
        EXPECT_EQ(mSource->GetOutputDataSetID(), read.GetOutputDataSetID());
        // The same count as the fixture's source reports in the first test, so reading leaves it
        // as it was.
        EXPECT_EQ(2, read.GetBroadcastCount());
    }

    // Each list starts with its length, so "2 1 2 " holds the IDs 1 and 2. Only whole pairs with
    // an input survive: with inputs 1, 2 and outputs 5, 6, 7, input 1 keeps 5 and 6, while 2 and 7
    // are dropped. One input with four outputs likewise keeps the first two.
    const struct
    {
        std::wstring in;
        std::wstring out;
        std::vector<int> inputs;
        std::vector<int> outputs;
        bool cut;
    } cases[] = {
        {L"2 1 2 ", L"4 5 6 7 8 ", {1, 2}, {5, 6, 7, 8}, false},
        {L"2 1 2 ", L"3 5 6 7 ", {1}, {5, 6}, true},
        {L"1 1 ", L"4 5 6 7 8 ", {1}, {5, 6}, true},
        {L"3 1 2 3 ", L"0 ", {}, {}, true},
    };
    for (const auto& c : cases)
    {
        std::wistringstream stream(GFileIO::FormatStartTag(GFileIO::kTagHistogramSource) +
                                   Tagged(GFileIO::kTagBulkSourceInIDs, c.in) +
                                   Tagged(GFileIO::kTagBulkSourceOutIDs, c.out) +
                                   GFileIO::FormatEndTag(GFileIO::kTagHistogramSource));
        GFileIO reader(stream, 0, L"test");
        ASSERT_EQ(GFileIO::kTagHistogramSource, reader.GetNextTag());
        GHistogramSource read(nullptr);
        // Has to be in place before the read, which is when the trace about lists that do not pair
        // up is written.
        TraceCapture traces;
        read.ReadFromFile(reader);
        EXPECT_EQ(c.inputs, Inputs(&read)) << c.in << c.out;
        EXPECT_EQ(c.outputs, Outputs(&read)) << c.in << c.out;
        EXPECT_EQ(c.cut, traces.Text().find(L"do not pair up") != std::wstring::npos) << c.in << c.out;
        EXPECT_EQ(0, read.Message(489, nullptr));
    }
}
} // namespace
