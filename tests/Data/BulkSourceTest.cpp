// Bulk sources, through a small histogram-like source: adding and removing
// inputs, deleting outputs with their data set and graph, finding the graph,
// relaying visibility, the message table, remapping IDs and the document
// form of the lists.
#include "DataTestSupport.h"
#include "DocumentTestSupport.h"
#include "SourceTestSupport.h"

#include "GBulkSource.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GUIGraphWithBins.h"
#include "SColumnRowRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace
{
// Each input column gets a (bins, counts) pair of output columns, as the
// histogram source makes them.
class PairBulkSource : public GBulkSource
{
public:
    explicit PairBulkSource(GStdObject* parent) : GBulkSource(27, parent) {}

    // Reports its work through the two lists and leaves mInputIDs and mOutputIDs alone. Columns
    // must be created pair by pair, in the order of the accepted inputs, because
    // GetOutputIDsForInputs finds a pair by its position.
    void NewInputs(const std::vector<int>& newInputIDs, GDataSet* outputDataSet, std::vector<int>& accepted,
                   std::vector<int>& created) override
    {
        for (int id : newInputIDs)
        {
            auto* input = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
            // Passes over IDs that name no column, inputs the source has already, and repeats
            // within the same call.
            if (!input || std::find(mInputIDs.begin(), mInputIDs.end(), id) != mInputIDs.end() ||
                std::find(accepted.begin(), accepted.end(), id) != accepted.end())
                continue;
            accepted.push_back(id);
            // Links the chain both ways: the input notifies the source, the source notifies each
            // output, and each output names the source by its ID.
            input->AddBroadcastTarget(GetID());
            for (const wchar_t* name : {L"Bins", L"Count"})
            {
                GColumn* output = outputDataSet->AddNewColumn(name, L"", L"", true, false);
                output->SetDataSourceID(GetID());
                AddBroadcastTarget(output->GetID());
                created.push_back(output->GetID());
            }
        }
    }
    GDataSet* MakeOutputDataSet() override
    {
        // A missing object makes the cast give null, so a world that cannot be found ends like
        // mCanMakeDataSet being false: no data set.
        auto* world = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(6));
        if (!mCanMakeDataSet || !world)
            return nullptr;
        GDataSet* dataSet = world->CreateDataSet(L"Histogram");
        dataSet->SetHistogram(true);
        return dataSet;
    }
    // Input i owns outputs 2i and 2i + 1. With inputs {12, 13} and outputs {20, 21, 22, 23},
    // asking for {13} gives {22, 23}. An input without a complete pair adds nothing, and one
    // listed twice adds both of its pairs.
    std::vector<int> GetOutputIDsForInputs(const std::vector<int>& inputIDs) override
    {
        std::vector<int> outputs;
        for (int id : inputIDs)
            for (std::size_t i = 0; i < mInputIDs.size() && 2 * i + 1 < mOutputIDs.size(); ++i)
                if (mInputIDs[i] == id)
                {
                    outputs.push_back(mOutputIDs[2 * i]);
                    outputs.push_back(mOutputIDs[2 * i + 1]);
                }
        return outputs;
    }
    // Records the request instead of computing. Null is recorded too; it stands for a request that
    // names no particular column.
    void FilterData(GColumn* column) override { mFiltered.push_back(column); }
    void DependentObjectDeleted(int) override {}

    // Sets the lists directly, without creating columns or broadcast links, so the IDs need not
    // belong to living objects.
    void SetLists(std::vector<int> inputs, std::vector<int> outputs, int dataSetID)
    {
        mInputIDs = std::move(inputs);
        mOutputIDs = std::move(outputs);
        mOutputDataSetID = dataSetID;
    }
    // Both return copies, so a list taken before a change can be compared with the one after it.
    std::vector<int> Inputs() { return mInputIDs; }
    std::vector<int> Outputs() { return mOutputIDs; }

    // Set to false to make MakeOutputDataSet fail.
    bool mCanMakeDataSet = true;
    std::vector<GColumn*> mFiltered;
};

// A bin graph whose traces the test sets.
class TestBinGraph : public GUIGraphWithBins
{
public:
    TestBinGraph(GStdObject* parent, std::vector<int> traces)
        : GUIGraphWithBins(71, parent), mTraces(std::move(traces))
    {
    }
    std::vector<int> GetPlottedColumnIDs(bool) const override { return mTraces; }
    std::vector<int> mTraces;
};

// Looks the object up by ID, since a pointer kept from before a deletion could not be used to ask.
bool Lives(int id)
{
    return GStdObject::GetObjectPtrFromID(id) != nullptr;
}

// (target, message) of every queued message.
std::vector<std::pair<int, int>> Queued()
{
    std::vector<std::pair<int, int>> queued;
    // Looks at the queue without delivering it, so the order and number of messages can still be
    // checked before they take effect.
    for (const SPendingMessage& record : GMessenger::sPendingMessages)
        queued.emplace_back(record.target, record.message);
    return queued;
}

// A world with the data set "Run 1" holding two input columns, a source
// server and a bulk source that it owns; graphs hang on a page.
class BulkSources : public DataWorldTest
{
protected:
    BulkSources()
    {
        // The queue is static and shared by all tests in the process, so messages left by an
        // earlier one would otherwise show up in Queued or be delivered here.
        GMessenger::ClearPendingMessages();
        mServer = new GSourceServer(&mBrain);
        mBrain.InsertObject(mServer, 0, false);
        // NewSource uses mServer as parent and owner, so the server has to exist first.
        mSource = NewSource();
        mTemperature = NewColumn(L"Temperature");
        mPressure = NewColumn(L"Pressure");
    }
    ~BulkSources() override { GMessenger::ClearPendingMessages(); }

    PairBulkSource* NewSource()
    {
        auto* source = new PairBulkSource(mServer);
        mServer->AddSource(source);
        return source;
    }
    // Makes both links a graph needs: it names its source, and the source has it as a broadcast
    // target. GetGraphID finds it only if both are there.
    TestBinGraph* NewGraph(PairBulkSource* source, std::vector<int> traces)
    {
        auto* graph = new TestBinGraph(&mPage, std::move(traces));
        mPage.InsertObject(graph, 0, false);
        graph->SetDataSourceID(source->GetID());
        source->AddBroadcastTarget(graph->GetID());
        return graph;
    }
    // Takes the list by value because AddDataObjectInputs wants a pointer to a vector it may
    // change.
    void Add(PairBulkSource* source, std::vector<int> ids) { source->AddDataObjectInputs(&ids); }

    GStdObject mPage{69, nullptr};
    GSourceServer* mServer;
    PairBulkSource* mSource;
    GColumn* mTemperature;
    GColumn* mPressure;
};

TEST_F(BulkSources, AddingInputsMakesTheirOutputsAnnouncesThemAndQueuesTheirComputation)
{
    // The source has one broadcast target before it has any input.
    EXPECT_EQ(1, mSource->GetBroadcastCount());
    Add(mSource, {mTemperature->GetID()});
    auto* dataSet = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(mSource->GetOutputDataSetID()));
    ASSERT_NE(nullptr, dataSet);
    EXPECT_TRUE(dataSet->GetHistogram());
    const std::vector<int> first = mSource->Outputs();
    ASSERT_EQ(2u, first.size());
    // The data set shows the columns in the order in which NewInputs created them.
    EXPECT_EQ(first, dataSet->GetColumnIDs(true));
    EXPECT_EQ(first, mBrain.mNewObjectIDs);
    // Adding does not compute at once. It queues a single message 489 from the source to itself.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{mSource->GetID(), 489}}), Queued());

    // Later inputs join the same data set; earlier entries stay first.
    mBrain.mMessages.clear();
    // Temperature is an input already, so this makes a pair for Pressure alone.
    Add(mSource, {mPressure->GetID(), mTemperature->GetID()});
    EXPECT_EQ(dataSet->GetID(), mSource->GetOutputDataSetID());
    EXPECT_EQ((std::vector<int>{mTemperature->GetID(), mPressure->GetID()}), mSource->Inputs());
    const std::vector<int> all = mSource->Outputs();
    ASSERT_EQ(4u, all.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), all.begin()));
    // The second announcement names just the new pair, not the whole output list.
    EXPECT_EQ(std::vector<int>(all.begin() + 2, all.end()), mBrain.mNewObjectIDs);
    // Message 85 goes out once for the whole addition, not once for each new column.
    EXPECT_EQ(1, std::count(mBrain.mMessages.begin(), mBrain.mMessages.end(), 85));

    // Queued, the computation reaches the source on the next delivery.
    GMessenger::DeliverAllPendingMessages();
    // Both additions asked for a computation, yet one delivery leads to a single FilterData call,
    // with null and not a column.
    EXPECT_EQ(std::vector<GColumn*>{nullptr}, mSource->mFiltered);
}

TEST_F(BulkSources, InputsThatMakeNoColumnsAnnounceNothing)
{
    // Inputs present already: no columns, no announcement, no computation,
    // but the missing data set is made.
    mSource->SetLists({mTemperature->GetID()}, {}, 0);
    // Neither ID is accepted: Temperature is in the list already and 4711 belongs to no object.
    // NewInputs therefore returns both lists empty.
    Add(mSource, {mTemperature->GetID(), 4711});
    EXPECT_NE(nullptr,
              dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(mSource->GetOutputDataSetID())));
    EXPECT_EQ(std::vector<int>{mTemperature->GetID()}, mSource->Inputs());
    EXPECT_TRUE(mSource->Outputs().empty());
    EXPECT_EQ(0, std::count(mBrain.mMessages.begin(), mBrain.mMessages.end(), 85));
    EXPECT_TRUE(Queued().empty());

    // Without an output data set nothing changes at all.
    PairBulkSource* stuck = NewSource();
    stuck->mCanMakeDataSet = false;
    // The data set has to be obtained before NewInputs runs. In the other order Pressure would
    // already be linked to the source when the failure is noticed.
    Add(stuck, {mPressure->GetID()});
    stuck->AddDataObjectInputs(nullptr);
    EXPECT_EQ(0, stuck->GetOutputDataSetID());
    EXPECT_TRUE(stuck->Inputs().empty());
    EXPECT_FALSE(mPressure->IsBroadcastTarget(stuck->GetID()));
    EXPECT_EQ(0, std::count(mBrain.mMessages.begin(), mBrain.mMessages.end(), 85));
    EXPECT_TRUE(Queued().empty());
}

// Unlike the deletion of a single pair below, no messages are delivered here: everything must be
// gone when RemoveAllInputs returns.
TEST_F(BulkSources, RemovingAllInputsForgetsThemAndDeletesTheOutputsAtOnce)
{
    Add(mSource, {mTemperature->GetID(), mPressure->GetID()});
    const int dataSetID = mSource->GetOutputDataSetID();
    const std::vector<int> outputs = mSource->Outputs();
    ASSERT_TRUE(mTemperature->IsBroadcastTarget(mSource->GetID()));
    // An input that is gone meanwhile is passed over.
    GStdObject::DeleteChildByID(mDataSet, mPressure->GetID());

    mSource->RemoveAllInputs();
    EXPECT_FALSE(mTemperature->IsBroadcastTarget(mSource->GetID()));
    // This includes the outputs of Pressure, which were made while that column still existed.
    for (int id : outputs)
    {
        EXPECT_FALSE(mSource->IsBroadcastTarget(id));
        EXPECT_FALSE(Lives(id));
    }
    // The output data set goes as well, since the outputs were all it held.
    EXPECT_FALSE(Lives(dataSetID));
    EXPECT_EQ(0, mSource->GetOutputDataSetID());
    EXPECT_TRUE(mSource->Inputs().empty());
    EXPECT_TRUE(mSource->Outputs().empty());

    mSource->RemoveAllInputs(); // nothing left: harmless
    // The data set of the inputs is not the source's to delete.
    EXPECT_TRUE(Lives(mDataSet->GetID()));
}

TEST_F(BulkSources, DeletingAnOutputPairTakesAlongWhatHoldsNothingElse)
{
    // The data set goes if the pair was all it held, and the graph goes if it plotted nothing but
    // the pair. The two are decided separately, so each of the four combinations appears.
    const struct
    {
        const char* name;
        bool userColumn; // the output data set also holds a column the user added
        int graph;       // 0 none, 1 plotting the pair only, 2 also plotting another column
        bool dataSetGoes;
        bool graphGoes;
    } cases[] = {
        {"the last pair, plotted alone", false, 1, true, true},
        {"a user column stays", true, 1, false, true},
        {"the graph plots another column", false, 2, true, false},
        {"no graph", false, 0, true, false},
        {"neither goes", true, 2, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GMessenger::ClearPendingMessages();
        // Each case needs its own source, because deleting the outputs ends the source too.
        PairBulkSource* source = NewSource();
        const int sourceID = source->GetID();
        Add(source, {mTemperature->GetID()});
        auto* dataSet = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(source->GetOutputDataSetID()));
        ASSERT_NE(nullptr, dataSet);
        const int dataSetID = dataSet->GetID();
        if (c.userColumn)
            dataSet->AddNewColumn(L"Notes", L"N", L"", false, true);
        const std::vector<int> pair = source->Outputs();
        std::vector<int> traces = pair;
        // Pressure is not an output of this source, so the graph still has something to draw once
        // the pair is gone.
        if (c.graph == 2)
            traces.push_back(mPressure->GetID());
        // Keeps the ID and not the pointer, as the graph may be deleted below; 0 means that there
        // is none.
        const int graphID = c.graph ? NewGraph(source, traces)->GetID() : 0;
        // Drops what the setup queued, so that the messages examined next come from the deletion
        // alone.
        GMessenger::ClearPendingMessages();

        source->DeleteOutputColumns(pair[0], pair[1]);
        const std::vector<std::pair<int, int>> queued = Queued();
        // A graph that stays must be told to redraw, and exactly once. One that is going, or was
        // never there, gets no message 573.
        const bool redrawQueued =
            std::count(queued.begin(), queued.end(), std::pair<int, int>{graphID, 573}) == 1;
        EXPECT_EQ(c.graph == 2, redrawQueued);
        // The checks on what lives come after the delivery, so deletions put off until then count
        // as well.
        GMessenger::DeliverAllPendingMessages();

        EXPECT_FALSE(Lives(pair[0]));
        EXPECT_FALSE(Lives(pair[1]));
        EXPECT_EQ(!c.dataSetGoes, Lives(dataSetID));
        if (c.graph)
        {
            EXPECT_EQ(!c.graphGoes, Lives(graphID));
        }
        // The deleted outputs took their source along.
        EXPECT_FALSE(Lives(sourceID));
        EXPECT_TRUE(Lives(mTemperature->GetID()));
    }
}

TEST_F(BulkSources, TheGraphIsTheFirstBinGraphAmongTheTargetsThatNamesTheSource)
{
    // 0 is the answer for a source without a graph.
    EXPECT_EQ(0, mSource->GetGraphID());
    PairBulkSource* other = NewSource();
    TestBinGraph* othersGraph = NewGraph(other, {});
    // Three targets that must be passed over: an object that is no bin graph, a bin graph that
    // names another source, and an ID without an object.
    mSource->AddBroadcastTarget(mListener.GetID());
    mSource->AddBroadcastTarget(othersGraph->GetID());
    mSource->AddBroadcastTarget(4711);
    EXPECT_EQ(0, mSource->GetGraphID());
    TestBinGraph* graph = NewGraph(mSource, {});
    // A second graph that would also qualify; the one added earlier has to win.
    NewGraph(mSource, {});
    EXPECT_EQ(graph->GetID(), mSource->GetGraphID());
}

TEST_F(BulkSources, TheVisibilityOfAnInputsDataSetReachesItsOutputsAndTheirDataSet)
{
    GDataSet* run2 = mWorld->CreateDataSet(L"Run 2");
    // Built by hand because this column belongs in Run 2, whereas NewColumn supplies the columns
    // of the fixture's own data set.
    auto* other = new GColumn(run2);
    run2->InsertObject(other, 0, false);
    // Shares Run 1 with Temperature but has no outputs, so the relay has to pass over it.
    NewColumn(L"Not an input");
    Add(mSource, {mTemperature->GetID(), other->GetID()});
    const std::vector<int> outputs = mSource->Outputs();
    auto* outputSet = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(mSource->GetOutputDataSetID()));
    ASSERT_NE(nullptr, outputSet);
    auto visible = [](int id) { return GStdObject::GetObjectPtrFromID(id)->IsVisible(); };

    // Hiding comes first because everything starts out visible; showing again then proves that the
    // relay works in both directions.
    for (bool shown : {false, true})
    {
        mDataSet->SetVisible(shown);
        int id = mDataSet->GetID();
        // The message carries just the ID of the data set. The new state is read from the data set
        // itself, so SetVisible has to come before it.
        EXPECT_EQ(0, mSource->Message(102, &id));
        EXPECT_EQ(shown, visible(outputs[0]));
        EXPECT_EQ(shown, visible(outputs[1]));
        // The output data set follows the data set named in the message, although Run 2, which
        // also has outputs in it, stays visible throughout.
        EXPECT_EQ(shown, outputSet->IsVisible());
        EXPECT_TRUE(visible(outputs[2])); // Run 2's outputs keep theirs
        EXPECT_TRUE(visible(outputs[3]));
    }
    // An ID without an object and a null pointer are both answered with 0 and change nothing.
    int missing = 4711;
    EXPECT_EQ(0, mSource->Message(102, &missing));
    EXPECT_EQ(0, mSource->Message(102, nullptr));
}

TEST_F(BulkSources, MessagesRecomputeAnswerTheDataSetAndTrace)
{
    // These IDs belong to no columns, which is enough here, since the messages below merely hand
    // them out.
    mSource->SetLists({12, 13}, {}, 77);
    SColumnRowRange live{mTemperature->GetID(), 0, 4, true};
    SColumnRowRange dead{4711, 0, 4, true};
    // Messages 92 and 94 pass their column on, and 95 looks it up by the ID in the range. The
    // others ask for a computation without a column, even when the data points to one, and so does
    // a range whose column is gone.
    const struct
    {
        int message;
        void* data;
        GColumn* filtered;
    } cases[] = {
        {54, mTemperature, nullptr},      {141, mTemperature, nullptr}, {92, mTemperature, mTemperature},
        {94, mTemperature, mTemperature}, {95, &live, mTemperature},    {95, &dead, nullptr},
        {489, nullptr, nullptr},          {504, nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        mSource->mFiltered.clear();
        EXPECT_EQ(0, mSource->Message(c.message, c.data)) << c.message;
        // Comparing the whole list also checks that each message leads to exactly one FilterData
        // call.
        EXPECT_EQ(std::vector<GColumn*>{c.filtered}, mSource->mFiltered) << c.message;
    }
    mSource->mFiltered.clear();
    // Without a range nothing is computed at all, unlike a range with a dead ID, which still leads
    // to a call with null.
    EXPECT_EQ(0, mSource->Message(95, nullptr));
    EXPECT_TRUE(mSource->mFiltered.empty());

    int dataSetID = 0;
    // The answer is written through the pointer, while the return value stays 0. A null pointer is
    // tolerated.
    EXPECT_EQ(0, mSource->Message(513, &dataSetID));
    EXPECT_EQ(77, dataSetID);
    EXPECT_EQ(0, mSource->Message(513, nullptr));
    std::vector<int> inputs;
    EXPECT_EQ(0, mSource->Message(505, &inputs));
    EXPECT_EQ((std::vector<int>{12, 13}), inputs);

    // Has to exist before the message is sent, or the text would not be captured.
    TraceCapture traces;
    EXPECT_EQ(0, mSource->Message(57, nullptr));
    // The count comes first and each ID is followed by a blank, so an empty list reads "0 ".
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"    InputIDs: 2 12 13 \n    OutputIDs: 0 \n"));
}

TEST_F(BulkSources, RemappingReplacesTheOldIDEverywhere)
{
    using IDPair = GStdObject::IDPair;
    // Every case starts from inputs {5, 7, 5}, outputs {7, 9, 7} and data set 7. One ID thus
    // stands in all three places, and replacing 7 by 70 must reach each of them and every repeat.
    const struct
    {
        const char* name;
        bool viaMessage;
        // Empty stands for a null pointer, which must change nothing, just like an old ID of 0.
        std::optional<IDPair> pair;
        std::vector<int> inputs;
        std::vector<int> outputs;
        int dataSetID;
    } cases[] = {
        {"the data set that is also an input", false, IDPair(7, 70), {5, 70, 5}, {70, 9, 70}, 70},
        {"every occurrence", true, IDPair(5, 50), {50, 7, 50}, {7, 9, 7}, 7},
        {"an output only", true, IDPair(9, 90), {5, 7, 5}, {7, 90, 7}, 7},
        {"old ID 0", false, IDPair(0, 3), {5, 7, 5}, {7, 9, 7}, 7},
        {"no pair", true, std::nullopt, {5, 7, 5}, {7, 9, 7}, 7},
    };
    for (const auto& c : cases)
    {
        mSource->SetLists({5, 7, 5}, {7, 9, 7}, 7);
        // A copy, because the cases are const and RemapID takes a pointer it could write through.
        std::optional<IDPair> pair = c.pair;
        IDPair* data = pair ? &*pair : nullptr;
        // Message 557 and the direct call must give the same result, so the cases use both ways
        // in.
        if (c.viaMessage)
            EXPECT_EQ(0, mSource->Message(557, data)) << c.name;
        else
            mSource->RemapID(data);
        EXPECT_EQ(c.inputs, mSource->Inputs()) << c.name;
        EXPECT_EQ(c.outputs, mSource->Outputs()) << c.name;
        EXPECT_EQ(c.dataSetID, mSource->GetOutputDataSetID()) << c.name;
    }
}

// The derived source's block around the bulk part, as the histogram source
// writes it.
std::wstring WriteBlock(PairBulkSource& source)
{
    // The bulk part writes its own tags without a block around them, so the start and end tags are
    // added here.
    return WriteToText(
        [&](std::wostream& stream)
        {
            GFileIO::WriteStartTag(stream, GFileIO::kTagHistogramSource, true);
            source.WriteToXDUDStream(stream);
            GFileIO::WriteEndTag(stream, GFileIO::kTagHistogramSource, true);
        });
}

std::wstring Tagged(int tag, const std::wstring& content)
{
    return GFileIO::FormatStartTag(tag) + content + GFileIO::FormatEndTag(tag);
}

TEST_F(BulkSources, TheListsAreWrittenWithTheirCountsAndReadBackWithOrWithoutTheLastBlank)
{
    // Seven digits would show any grouping or other number format of the user; the document must
    // hold plain digits.
    ScopedCommaUser comma(*mBrain.GetPreferences());
    mSource->SetLists({12, 13}, {}, 1234567);
    const std::wstring text = WriteBlock(*mSource);
    // In this order, after the object's own tags.
    std::size_t position = text.find(GFileIO::FormatStartTag(GFileIO::kTagVisible));
    for (const std::wstring& line :
         {Tagged(GFileIO::kTagBulkSourceInIDs, L"2 12 13 "), Tagged(GFileIO::kTagBulkSourceOutIDs, L"0 "),
          Tagged(GFileIO::kTagBulkSourceOutDataSetID, L"1234567")})
    {
        const std::size_t found = text.find(line);
        EXPECT_NE(std::wstring::npos, found) << std::string(line.begin(), line.end());
        // Each line must come after the one before, which fixes the order. If the first tag were
        // missing, position would be npos, the largest value, and this check would fail.
        EXPECT_LT(position, found) << std::string(line.begin(), line.end());
        position = found;
    }

    // The first case ends its lists with a blank, the second does not, and the third mixes both.
    // The list length follows the count, so one output without a partner is kept. A data set ID
    // that is no number is read as 0, while a negative one is taken as it stands.
    const struct
    {
        std::wstring in;
        std::wstring out;
        std::wstring dataSet;
        std::vector<int> inputs;
        std::vector<int> outputs;
        int dataSetID;
    } cases[] = {
        {L"2 12 13 ", L"4 20 21 22 23 ", L"30", {12, 13}, {20, 21, 22, 23}, 30},
        {L"2 12 13", L"0", L"-5", {12, 13}, {}, -5},
        {L"0 ", L"1 20", L"many", {}, {20}, 0},
    };
    for (const auto& c : cases)
    {
        std::wistringstream stream(GFileIO::FormatStartTag(GFileIO::kTagHistogramSource) +
                                   Tagged(GFileIO::kTagBulkSourceInIDs, c.in) +
                                   Tagged(GFileIO::kTagBulkSourceOutIDs, c.out) +
                                   Tagged(GFileIO::kTagBulkSourceOutDataSetID, c.dataSet) +
                                   GFileIO::FormatEndTag(GFileIO::kTagHistogramSource));
        GFileIO reader(stream, 0, L"test");
        // The start tag has to be consumed before ReadFromFile, which continues with the content
        // of the block.
        ASSERT_EQ(GFileIO::kTagHistogramSource, reader.GetNextTag());
        PairBulkSource read(nullptr);
        mListener.Clear();
        // Added before reading, so the checks below show that reading keeps the existing target,
        // adds none for the IDs it reads, and sends no message.
        read.AddBroadcastTarget(mListener.GetID());
        read.ReadFromFile(reader);
        EXPECT_FALSE(reader.HasReadError());
        EXPECT_EQ(c.inputs, read.Inputs()) << c.in;
        EXPECT_EQ(c.outputs, read.Outputs()) << c.out;
        EXPECT_EQ(c.dataSetID, read.GetOutputDataSetID()) << c.dataSet;
        EXPECT_EQ(1, read.GetBroadcastCount());
        EXPECT_TRUE(mListener.mReceived.empty());
    }
}
} // namespace
