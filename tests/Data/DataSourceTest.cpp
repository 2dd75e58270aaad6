// Data-source bases: the five data-source messages and their defaults, the
// device I/O source owning its transport, and the filter source's message
// table, input columns, circular inputs and trace.
#include "DataTestSupport.h"
#include "FakeTransport.h"
#include "SourceTestSupport.h"

#include "GDataSource.h"
#include "GDeviceIO.h"
#include "GDeviceIOSource.h"
#include "GTimeUtils.h"
#include "SColumnRowRange.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// --- Doubles ---

// A source whose operations answer as told and record their calls.
class ScriptedSource : public GDataSource
{
public:
    ScriptedSource() : GDataSource(32, nullptr) {}
    // GenerateData, Configure and UserConfigure log the pointer they were given.
    // StopGeneratingData takes none and logs nullptr, so a null entry there says nothing about
    // lost data.
    bool GenerateData(void* data) override { return Record("generate", data, mGenerate); }
    bool StopGeneratingData() override { return Record("stop", nullptr, mStop); }
    bool Configure(void* data) override { return Record("configure", data, mConfigure); }
    bool UserConfigure(void* data) override { return Record("userConfigure", data, mUserConfigure); }

    // The four answers start as true, so a fresh source succeeds at every operation and a test
    // turns off just the one it wants to fail.
    bool mGenerate = true;
    bool mStop = true;
    bool mConfigure = true;
    bool mUserConfigure = true;
    // Name and data pointer of the calls in the order they arrived; the order is what shows that
    // configuring comes before generating.
    std::vector<std::pair<std::string, void*>> mCalls;

private:
    // Logs before it answers, so an operation told to fail still leaves its entry. The failing
    // cases below rely on that: a refused userConfigure must appear in the list.
    bool Record(const char* name, void* data, bool answer)
    {
        mCalls.emplace_back(name, data);
        return answer;
    }
};

// A device family whose InitDevice makes a fake transport, as every family
// makes its own.
class FakeDeviceSource : public GDeviceIOSource
{
public:
    explicit FakeDeviceSource(FakeDevice& device) : GDeviceIOSource(33, nullptr), mDevice(device) {}
    int InitDevice(const GPortRef* portRef) override
    {
        // Assigns the base's pointer without looking at an earlier value. A second call while a
        // transport exists would lose the first one, which is why the tests check that a repeated
        // OpenDevice makes only one.
        mDeviceIO = new FakeTransport(this, portRef, mDevice);
        return 0;
    }

private:
    // Only a reference: the device must outlive the source, because its counters are still written
    // while the source deletes its transport. The tests declare the device first for this reason.
    FakeDevice& mDevice;
};

// --- The data-source base ---

TEST(DataSourceBase, APlainSourceAnswersTheDataSourceMessagesWithItsDefaults)
{
    // Taken before the source is made and compared again afterwards, so the creation time is
    // bracketed and the test holds even when the second changes in between.
    const std::int64_t before = GTimeUtils::GetSecondsSince1970();
    GDataSource source(25, nullptr);
    EXPECT_GE(source.GetCreationTime(), before);
    EXPECT_LE(source.GetCreationTime(), GTimeUtils::GetSecondsSince1970());
    EXPECT_FALSE(source.IsCollectingSource());
    EXPECT_FALSE(source.IsDeviceIOSource());
    EXPECT_FALSE(source.ParseInput(nullptr));

    int data = 0;
    const struct
    {
        int message;
        int answer;
    } cases[] = {{489, -1}, {490, -1}, {491, 0}, {492, 0}, {493, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.answer, source.Message(c.message, &data)) << c.message;
    // Other ids reach the object base.
    EXPECT_EQ(0, source.GetBroadcastCount());
    // The answer 0 alone would not show who handled the message; the broadcast count going from 0
    // to 1 does.
    EXPECT_EQ(0, source.Message(48, nullptr));
    EXPECT_EQ(1, source.GetBroadcastCount());
}

TEST(DataSourceBase, MessagesRunTheOperationsAndTurnFalseIntoMinusOne)
{
    int data = 0;
    const struct
    {
        int message;
        // Turns off one answer of the failing source, leaving the other three true.
        std::function<void(ScriptedSource&)> answerFalse;
        std::vector<std::string> calls;
        // The answer once the operation has failed. Message 491 is the exception to the -1: it
        // gives 0 even when StopGeneratingData answers false.
        int answer;
    } cases[] = {
        {489, [](ScriptedSource& s) { s.mGenerate = false; }, {"generate"}, -1},
        {491, [](ScriptedSource& s) { s.mStop = false; }, {"stop"}, 0},
        {492, [](ScriptedSource& s) { s.mConfigure = false; }, {"configure"}, -1},
        {493, [](ScriptedSource& s) { s.mUserConfigure = false; }, {"userConfigure"}, -1},
        // User generation configures first and generates only after that succeeded.
        {490, [](ScriptedSource& s) { s.mUserConfigure = false; }, {"userConfigure"}, -1},
        {490, [](ScriptedSource& s) { s.mGenerate = false; }, {"userConfigure", "generate"}, -1},
    };
    for (const auto& c : cases)
    {
        // Both sources are new for each case, so the recorded calls belong to this one message and
        // no earlier flag carries over.
        ScriptedSource succeeding;
        EXPECT_EQ(0, succeeding.Message(c.message, &data)) << c.message;
        ScriptedSource failing;
        c.answerFalse(failing);
        EXPECT_EQ(c.answer, failing.Message(c.message, &data)) << c.message;
        std::vector<std::string> calls;
        for (const auto& call : failing.mCalls)
            calls.push_back(call.first);
        EXPECT_EQ(c.calls, calls) << c.message;
    }

    // The data goes to the operation; user generation passes it to the
    // configuration only.
    ScriptedSource source;
    source.Message(490, &data);
    // Must be an ASSERT: with fewer than two calls the indexing below would read past the end of
    // the vector.
    ASSERT_EQ(2u, source.mCalls.size());
    EXPECT_EQ(&data, source.mCalls[0].second);
    EXPECT_EQ(nullptr, source.mCalls[1].second);
    // Without the clearing, entry 0 would still be the userConfigure call of message 490, which
    // has the same pointer and would let the next check pass wrongly.
    source.mCalls.clear();
    source.Message(492, &data);
    EXPECT_EQ(&data, source.mCalls.at(0).second);
}

// --- The device I/O source ---

TEST(DeviceIOSource, OpeningTwiceMakesOneTransportAndOpensTheDeviceOnce)
{
    FakeDevice device;
    FakeDeviceSource source(device);
    EXPECT_TRUE(source.IsDeviceIOSource());
    EXPECT_EQ(nullptr, source.GetDeviceIO());
    const GPortRef port;
    source.OpenDevice(&port);
    source.OpenDevice(&port);
    // The three counters tell the layers apart: both requests reach the one transport (2 open
    // calls), but the second finds it open already and leaves the device alone (1 device open).
    EXPECT_EQ(1, device.transportsMade);
    EXPECT_EQ(2, device.openCalls);
    EXPECT_EQ(1, device.deviceOpens);
    ASSERT_NE(nullptr, source.GetDeviceIO());
    EXPECT_TRUE(source.GetDeviceIO()->IsOpen());
    EXPECT_EQ(&source, source.GetDeviceIO()->GetParent());

    source.CloseDeviceIO();
    EXPECT_FALSE(device.open);
    source.CloseDeviceIO(); // closed already: nothing to do
    EXPECT_EQ(1, device.closeCalls);
}

TEST(DeviceIOSource, WithoutATransportOrAnOpenOneNothingIsOpenedOrClosed)
{
    const GPortRef port;
    // The base class itself, whose InitDevice leaves no transport behind, so opening, closing and
    // deleting all have to cope with a null pointer.
    GDeviceIOSource bare(32, nullptr);
    EXPECT_EQ(0, bare.InitDevice(&port)) << "the base makes nothing and answers 0";
    bare.OpenDevice(&port);
    bare.CloseDeviceIO();
    bare.DeleteDevice();
    EXPECT_EQ(nullptr, bare.GetDeviceIO());

    FakeDevice device;
    // A refused open still leaves a transport in place, only not an open one. This separates "no
    // transport" from "transport not open", and closing must do nothing in both.
    device.failOpen = true;
    {
        FakeDeviceSource source(device);
        source.OpenDevice(&port);
        ASSERT_NE(nullptr, source.GetDeviceIO());
        EXPECT_FALSE(source.GetDeviceIO()->IsOpen());
        source.CloseDeviceIO();
    }
    // Checked after the block so that the source's destructor is covered too: it deletes the
    // transport without asking it to close a device that never opened.
    EXPECT_EQ(0, device.closeCalls);
    EXPECT_EQ(1, device.transportsDeleted);
}

TEST(DeviceIOSource, DeletingTheSourceClosesAnOpenDeviceAndDeletesTheTransport)
{
    FakeDevice device;
    {
        // Held in an inner block so that the source dies while the device, and with it the
        // counters, can still be read.
        auto source = std::make_unique<FakeDeviceSource>(device);
        const GPortRef port;
        source->OpenDevice(&port);
        ASSERT_TRUE(device.open);
    }
    EXPECT_FALSE(device.open);
    // The source's destructor closes first and deletes afterwards; DeleteDevice, tested next,
    // skips that close and leaves this count at 0.
    EXPECT_EQ(1, device.closesBeforeDestruction);
    EXPECT_EQ(1, device.transportsDeleted);
}

TEST(DeviceIOSource, DeleteDeviceLeavesClosingToTheTransportItself)
{
    FakeDevice device;
    FakeDeviceSource source(device);
    const GPortRef port;
    source.OpenDevice(&port);
    source.DeleteDevice();
    EXPECT_EQ(nullptr, source.GetDeviceIO());
    EXPECT_EQ(1, device.transportsDeleted);
    EXPECT_EQ(0, device.closesBeforeDestruction);
    // The transport's destructor closed the device: nothing is left open.
    EXPECT_FALSE(device.open);

    // A new transport is made on the next open.
    source.OpenDevice(&port);
    // The count runs over both opens: one transport before DeleteDevice and one after it, so the
    // pointer was really reset and not reused.
    EXPECT_EQ(2, device.transportsMade);
    EXPECT_TRUE(device.open);
}

// --- The filter source ---

using FilterSource = DataWorldTest;

TEST_F(FilterSource, MessagesRecomputeUpdateListAndForget)
{
    GColumn* column = NewColumn(L"X");
    RecordingFilterSource source({column->GetID(), 12}, {13});
    // Starts with a foreign entry to show that messages 505 and 506 replace the list; an appending
    // version would leave 99 in front.
    std::vector<int> ids{99};
    int deleted = 12;
    SColumnRowRange range{column->GetID(), 0, 3, true};

    // Each recomputes everything.
    for (int message : {54, 92, 94, 141, 489, 504})
    {
        // Emptied for each message, so the single entry expected below can only come from this
        // message.
        source.mFiltered.clear();
        // The column goes along as data, yet the recorded entry is null: these messages do not
        // narrow the work to the column they are given.
        EXPECT_EQ(0, source.Message(message, column)) << message;
        EXPECT_EQ(std::vector<GColumn*>{nullptr}, source.mFiltered) << message;
    }

    source.mFiltered.clear();
    // Without a range, message 95 still answers 0 but recomputes nothing; with one it recomputes
    // everything, although the range names a single column.
    EXPECT_EQ(0, source.Message(95, nullptr));
    EXPECT_TRUE(source.mFiltered.empty());
    EXPECT_EQ(0, source.Message(95, &range));
    EXPECT_EQ(std::vector<GColumn*>{nullptr}, source.mFiltered);

    EXPECT_EQ(0, source.Message(505, &ids));
    EXPECT_EQ((std::vector<int>{column->GetID(), 12}), ids);
    EXPECT_EQ(0, source.Message(506, &ids));
    EXPECT_EQ(std::vector<int>{13}, ids);
    EXPECT_EQ(-1, source.Message(505, nullptr));
    EXPECT_EQ(-1, source.Message(506, nullptr));

    // A null pointer is accepted and ignored. The list checked below holds just the one 12, so
    // this call added nothing to it.
    EXPECT_EQ(0, source.Message(553, nullptr));
    EXPECT_EQ(0, source.Message(553, &deleted));
    EXPECT_EQ(std::vector<int>{12}, source.mDeleted);

    // The data-source messages that the table leaves go on to the base.
    EXPECT_EQ(0, source.Message(492, nullptr));
    // Generating by 490 ends in -1 as for a plain source, even though the filter's own table
    // answers 489 with 0.
    EXPECT_EQ(-1, source.Message(490, nullptr));
}

TEST_F(FilterSource, InputColumnsAreListedOnceAndOnlyWhileTheyLive)
{
    GColumn* a = NewColumn(L"A");
    GColumn* b = NewColumn(L"B");
    GColumn* dead = NewColumn(L"Dead");
    // Read before the deletion, since the pointer must not be used once the data set has deleted
    // its child.
    const int deadID = dead->GetID();
    GStdObject::DeleteChildByID(mDataSet, deadID);

    RecordingFilterSource source({a->GetID(), deadID, a->GetID(), b->GetID(), 4711});
    // The list is appended to, not replaced, and what it already holds counts as listed. So a is
    // added once, b is not repeated, and the deleted column and 4711 are dropped, which gives b,
    // a.
    std::vector<int> ids{b->GetID()};
    source.GetInputColumnIDs(ids, false);
    EXPECT_EQ((std::vector<int>{b->GetID(), a->GetID()}), ids);
}

TEST_F(FilterSource, InputColumnsCanBringTheirSourcesInputsOneLevelDeep)
{
    // d <- c's source; c <- b's source; b and a are the inputs.
    GColumn* a = NewColumn(L"A");
    GColumn* b = NewColumn(L"B");
    GColumn* c = NewColumn(L"C");
    GColumn* d = NewColumn(L"D");
    RecordingFilterSource ofB({c->GetID(), a->GetID()}, {b->GetID()});
    RecordingFilterSource ofC({d->GetID()}, {c->GetID()});
    // A column names its source by ID; without these two links there would be nothing to follow
    // from b or c.
    b->SetDataSourceID(ofB.GetID());
    c->SetDataSourceID(ofC.GetID());

    RecordingFilterSource source({b->GetID(), a->GetID()});
    std::vector<int> ids;
    source.GetInputColumnIDs(ids, true);
    // b, then b's inputs c and a (a only once); d is two levels deep.
    EXPECT_EQ((std::vector<int>{b->GetID(), c->GetID(), a->GetID()}), ids);
}

TEST_F(FilterSource, CircularInputsAreFoundDirectlyAndThroughOtherSources)
{
    GColumn* x = NewColumn(L"X");
    GColumn* outA = NewColumn(L"A out");
    GColumn* outB = NewColumn(L"B out");
    const struct
    {
        const char* name;
        std::vector<int> inputsOfA;
        std::vector<int> inputsOfB;
        // IDs the caller counts as visited already. Meeting one of them as an input makes the
        // answer false, even where the inputs form no loop.
        std::vector<int> visited;
        bool noCircle;
    } cases[] = {
        {"a plain input", {x->GetID()}, {}, {}, true},
        {"a chain", {outB->GetID()}, {x->GetID()}, {}, true},
        {"its own output", {outA->GetID()}, {}, {}, false},
        {"through another source", {outB->GetID()}, {outA->GetID()}, {}, false},
        {"an input the caller excludes", {x->GetID()}, {}, {x->GetID()}, false},
        {"excluded further on", {outB->GetID()}, {x->GetID()}, {x->GetID()}, false},
    };
    for (const auto& c : cases)
    {
        RecordingFilterSource a(c.inputsOfA, {outA->GetID()});
        RecordingFilterSource b(c.inputsOfB, {outB->GetID()});
        // The sources live for one case only, so both output columns are pointed at the new pair
        // each time. In "through another source", a reads B out, b makes that from A out, and A
        // out is a's own output: false.
        outA->SetDataSourceID(a.GetID());
        outB->SetDataSourceID(b.GetID());
        EXPECT_EQ(c.noCircle, a.HasNoCircularInputs(c.visited)) << c.name;
    }
}

TEST_F(FilterSource, TheTraceListsInputsAndOutputsWithTheirCounts)
{
    RecordingFilterSource source({12, 13}, {});
    // Has to exist before DebugTrace runs in order to catch its text.
    TraceCapture traces;
    source.DebugTrace();
    const std::wstring text = traces.Text();
    EXPECT_NE(std::wstring::npos, text.find(L" ID: " + std::to_wstring(source.GetID())));
    // Each line gives the count first and then every ID followed by a space, so an empty list
    // still shows as "0 " and not as a missing line.
    EXPECT_NE(std::wstring::npos, text.find(L"    InputIDs: 2 12 13 \n    OutputIDs: 0 \n")) << text.size();
}
} // namespace
