// The messenger: immediate sends, the pending-message queue with its
// de-duplication, coalescing, budget and switch, owned data, and posting
// from worker threads.
#include "CObject.h"
#include "GApplicationBrain.h"
#include "GFileRef.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GQZTThread.h"
#include "GStdObject.h"
#include "TestBrains.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// One call of Receiver::Message. The pointer is kept as it came and may point to data released
// after delivery, so the tests compare it but do not read through it.
struct Delivery
{
    int target;
    int message;
    void* data;
};

// Shared by all receivers, in the order they were called. It has no lock, so messages must be
// delivered on the test's own thread, also when workers post.
std::vector<Delivery> gDeliveries;

class Receiver : public GStdObject
{
public:
    explicit Receiver(int id = 0) : GStdObject(70, nullptr)
    {
        // With 0 the object keeps the ID it has from its base; tests that need a known target pass
        // one, such as 10.
        if (id)
            SetID(id);
    }
    int Message(int message, void* data) override
    {
        // Noted before the handler runs, so what a handler does cannot change the order of the
        // entries.
        gDeliveries.push_back({GetID(), message, data});
        // The message ID tells the type behind the pointer: 60 carries a text, 38 an int. The
        // value is copied because owned data is gone once delivery is over.
        if (message == 60 && data)
            texts.push_back(*static_cast<std::wstring*>(data));
        if (message == 38 && data)
            values.push_back(*static_cast<int*>(data));
        // Runs inside the delivery, so a handler may itself post and lengthen the queue being
        // worked off.
        if (onMessage)
            onMessage(message, data);
        return answer;
    }
    int answer = 0;
    std::vector<std::wstring> texts;
    std::vector<int> values;
    std::function<void(int, void*)> onMessage;
};

// With owns set, data must come from new with the type that belongs to the message ID, as the
// messenger releases it. Without it, the caller keeps the data alive until the record is delivered
// or dropped.
SPendingMessage Record(int target, int message, void* data = nullptr, bool owns = false)
{
    SPendingMessage record;
    record.target = target;
    record.message = message;
    record.data = data;
    record.ownsData = owns;
    return record;
}

void Post(SPendingMessage record)
{
    GMessenger::PostAsyncMessage(std::move(record), "MessengerTest", __FILE__, __LINE__);
}

// Unlike Post, this leaves equal records in the queue, which tests use to set up duplicates that
// are still there at delivery.
void PostFront(SPendingMessage record)
{
    GMessenger::PostFrontAsyncMessage(std::move(record), "MessengerTest", __FILE__, __LINE__);
}

size_t Queued()
{
    return GMessenger::sPendingMessages.size();
}

class MessengerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Queue and switch are static and outlive a test, so a record left over would show up in
        // the next test's deliveries.
        GMessenger::DeleteAllPendingMessages();
        GMessenger::sDeliveryEnabled = true;
        gDeliveries.clear();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body at once, possibly with delivery still off.
        GMessenger::sDeliveryEnabled = true;
        GMessenger::DeleteAllPendingMessages();
    }
};
} // namespace

TEST_F(MessengerTest, ImmediateSends)
{
    Receiver a;
    a.answer = 7;
    EXPECT_EQ(GMessenger::SendMessageToObject(a.GetID(), 21, nullptr), 7);
    EXPECT_EQ(GMessenger::SendMessageToObject(987654, 21, nullptr), 0) << "no such object";
    EXPECT_EQ(GMessenger::SendMessage(21, nullptr), -1) << "no brain";
    {
        // The brain lives only in this block, so the sends to lists below run without one.
        GApplicationBrain brain{TopLevelObjects(TopLevelObjects::kNone)};
        EXPECT_EQ(GMessenger::SendMessage(21, nullptr), 0);
    }

    Receiver b, c, d;
    b.answer = 0;
    c.answer = 1;
    d.answer = 1;
    const std::vector<int> targets = {b.GetID(), c.GetID(), d.GetID()};
    gDeliveries.clear();
    // With false the round ends at the first answer of 1: b answers 0, c answers 1, d is not
    // asked.
    EXPECT_EQ(GMessenger::SendMessageToObjects(&targets, 30, nullptr, false), 1);
    ASSERT_EQ(gDeliveries.size(), 2u) << "stops after the first answer of 1";
    EXPECT_EQ(gDeliveries[1].target, c.GetID());
    gDeliveries.clear();
    // With true all three are asked, and the result is still 1.
    EXPECT_EQ(GMessenger::SendMessageToObjects(&targets, 30, nullptr, true), 1);
    EXPECT_EQ(gDeliveries.size(), 3u);
    const std::vector<int> none;
    EXPECT_EQ(GMessenger::SendMessageToObjects(&none, 30, nullptr, true), 0);
    EXPECT_EQ(GMessenger::SendMessageToObjects(nullptr, 30, nullptr, true), 0);
}

TEST_F(MessengerTest, PostingDropsLaterDuplicates)
{
    Receiver a;
    const int id = a.GetID();
    GMessenger::PostMessageToObject(id, 94, "MessengerTest", __FILE__, __LINE__);
    GMessenger::PostMessageToObject(id, 94, "MessengerTest", __FILE__, __LINE__);
    EXPECT_EQ(Queued(), 1u) << "same target and message without data";

    // An int message is compared by its pointer, not by its value: 1 + 2 = 3 queued.
    Post(Record(id, 38, new int(1), true));
    Post(Record(id, 38, new int(2), true));
    EXPECT_EQ(Queued(), 3u) << "different pointers are different messages";

    // Texts are compared by content, so the second "same" goes and the queue grows by two, from 3
    // to 5.
    Post(Record(id, 60, new std::wstring(L"same"), true));
    Post(Record(id, 60, new std::wstring(L"same"), true)); // its text is released at once
    Post(Record(id, 60, new std::wstring(L"other"), true));
    EXPECT_EQ(Queued(), 5u);

    // Pairs are compared by both numbers: the second (3, 4) is dropped, (3, 5) stays, which makes
    // 7.
    Post(Record(id, 557, new std::pair<int, int>(3, 4), true));
    Post(Record(id, 557, new std::pair<int, int>(3, 4), true));
    Post(Record(id, 557, new std::pair<int, int>(3, 5), true));
    EXPECT_EQ(Queued(), 7u);

    int shared = 0;
    Post(Record(id, 21, &shared));
    Post(Record(id, 21, &shared));
    EXPECT_EQ(Queued(), 9u) << "other ids with data are never equal";

    // Of the 9 records, the two for 21 stand next to each other and own nothing, so they become
    // one delivery: 94, two 38, two 60, two 557 and one 21 make 8.
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(a.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.texts, (std::vector<std::wstring>{L"same", L"other"}));
    ASSERT_EQ(gDeliveries.size(), 8u) << "the last two merge at delivery";
    EXPECT_EQ(gDeliveries[0].message, 94) << "order is kept";
}

TEST_F(MessengerTest, EqualityOfRecords)
{
    std::wstring t1 = L"a", t2 = L"a", t3 = L"b";
    std::pair<int, int> p1(1, 2), p2(1, 2);
    int x = 0, y = 0;
    const SPendingMessage base = Record(5, 60, &t1);
    // Equal in turn by text, by pair content, by the same pointer although only one record owns
    // it, and by both having no data.
    const SPendingMessage cases[][2] = {
        {Record(5, 60, &t1), Record(5, 60, &t2)},
        {Record(5, 557, &p1), Record(5, 557, &p2)},
        {Record(5, 38, &x), Record(5, 38, &x, true)},
        {Record(5, 94), Record(5, 94)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(GMessenger::IsSamePendingMessage(&c[0], &c[1])) << c[0].message;
    // In turn: another text, another address although both ints are 0, another target, another
    // message, data on one side only, and a 21 with data, which is not even equal to its own twin.
    const SPendingMessage different[][2] = {
        {Record(5, 60, &t1), Record(5, 60, &t3)}, {Record(5, 38, &x), Record(5, 38, &y)},
        {Record(5, 94), Record(6, 94)},           {Record(5, 94), Record(5, 95)},
        {Record(5, 94, &x), Record(5, 94)},       {Record(5, 21, &x), Record(5, 21, &x)},
    };
    for (const auto& c : different)
        EXPECT_FALSE(GMessenger::IsSamePendingMessage(&c[0], &c[1])) << c[0].message;
    EXPECT_FALSE(GMessenger::IsSamePendingMessage(&base, nullptr));
}

TEST_F(MessengerTest, FrontPostingKeepsDuplicatesUntilDelivery)
{
    Receiver a(10);
    GMessenger::PostMessageToObject(10, 94, "A", __FILE__, __LINE__);
    GMessenger::PostFrontMessageToObject(10, 94, "B", __FILE__, __LINE__);
    // Front posting does not look for duplicates; the older record is dropped during delivery, so
    // the receiver is called once.
    ASSERT_EQ(Queued(), 2u);
    EXPECT_EQ(GMessenger::sPendingMessages.front().function, "B");
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(gDeliveries.size(), 1u);
    EXPECT_EQ(Queued(), 0u);
}

// A post after a record was put in front drops the later of equal records,
// as every post does: the one put in front stays, the older one goes; a
// record equal to one waiting is dropped when it comes.
TEST_F(MessengerTest, APostAfterAFrontPostDropsTheLaterOfEqualRecords)
{
    Receiver a(10);
    GMessenger::PostMessageToObject(10, 94, "A", __FILE__, __LINE__);
    GMessenger::PostFrontMessageToObject(10, 94, "B", __FILE__, __LINE__);
    // Posting C checks the whole queue, not just C: of B, A, C the later 94 (A) is dropped, which
    // leaves B and C.
    GMessenger::PostMessageToObject(10, 95, "C", __FILE__, __LINE__);
    ASSERT_EQ(Queued(), 2u);
    EXPECT_EQ(GMessenger::sPendingMessages.front().function, "B");
    EXPECT_EQ(GMessenger::sPendingMessages.back().function, "C");
    // D equals the waiting B and is dropped on arrival, so only the first text adds to the queue:
    // 2 + 1 = 3.
    GMessenger::PostMessageToObject(10, 94, "D", __FILE__, __LINE__);
    Post(Record(10, 60, new std::wstring(L"told"), true));
    Post(Record(10, 60, new std::wstring(L"told"), true)); // its text is released at once
    EXPECT_EQ(Queued(), 3u);
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(gDeliveries.size(), 3u);
    EXPECT_EQ(a.texts, std::vector<std::wstring>{L"told"});
}

TEST_F(MessengerTest, EqualNeighboursWithoutOwnedDataMergeAtDelivery)
{
    Receiver a;
    int first = 1, second = 2;
    // Posted in reverse, as each goes to the front: the queue is then first, second. Their
    // pointers differ, so they are not equal records; they merge because they are neighbours with
    // the same target and message and own no data.
    PostFront(Record(a.GetID(), 94, &second));
    PostFront(Record(a.GetID(), 94, &first));
    ASSERT_EQ(Queued(), 2u);
    GMessenger::DeliverAllPendingMessages();
    ASSERT_EQ(gDeliveries.size(), 1u);
    EXPECT_EQ(gDeliveries[0].data, &first) << "the front record's data is delivered";
}

TEST_F(MessengerTest, ACoalescedMessageWithALaterOneWaitingEndsTheCall)
{
    Receiver x(4), y(5), z(6);
    GMessenger::PostMessageToObject(4, 186, "X", __FILE__, __LINE__);
    GMessenger::PostMessageToObject(5, 21, "Y", __FILE__, __LINE__);
    GMessenger::PostMessageToObject(6, 186, "Z", __FILE__, __LINE__);
    // For 186 the target does not matter: X for 4 gives way to Z for 6. The call ends with that
    // drop, so Y has to wait for the next call although it is an ordinary message.
    GMessenger::DeliverAllPendingMessages();
    EXPECT_TRUE(gDeliveries.empty()) << "X dropped, the call ended";
    EXPECT_EQ(Queued(), 2u);
    GMessenger::DeliverAllPendingMessages();
    ASSERT_EQ(gDeliveries.size(), 2u);
    EXPECT_EQ(gDeliveries[0].target, 5);
    EXPECT_EQ(gDeliveries[1].target, 6);
    EXPECT_EQ(GMessenger::sCoalescedMessageIDs, (std::vector<int>{186, 337, 174, 302, 175, 516}));

    // A dropped coalesced message releases the data it owns.
    Post(Record(4, 175, new int(1), true));
    Post(Record(6, 175, new int(2), true));
    // The first call drops the record for 4 and ends, the second delivers the one for 6: 2 + 1 = 3
    // deliveries.
    GMessenger::DeliverAllPendingMessages();
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(gDeliveries.size(), 3u);
}

TEST_F(MessengerTest, DeliveryBudgetIsQueueLengthPlus100)
{
    Receiver a;
    int next = 0;
    // The growing number gives each post a new message ID; with a repeated one, records would be
    // dropped as duplicates and the counts below would not hold.
    a.onMessage = [&](int, void*)
    {
        // Every handler posts a new message of its own.
        GMessenger::PostMessageToObject(a.GetID(), 1000 + next++, "handler", __FILE__, __LINE__);
    };
    for (int i = 0; i < 10; ++i)
        GMessenger::PostMessageToObject(a.GetID(), 500 + i, "MessengerTest", __FILE__, __LINE__);
    GMessenger::DeliverAllPendingMessages();
    // The budget is fixed from the 10 records waiting at the start: 10 + 100 = 110. Each delivery
    // adds one record, so 10 + 110 - 110 = 10 remain. Without a limit, such a handler would keep
    // the call running forever.
    EXPECT_EQ(gDeliveries.size(), 110u);
    EXPECT_EQ(Queued(), 10u);
}

TEST_F(MessengerTest, DeliverySwitchOffLeavesTheQueueAlone)
{
    Receiver a;
    GMessenger::PostMessageToObject(a.GetID(), 21, "MessengerTest", __FILE__, __LINE__);
    Post(Record(a.GetID(), 60, new std::wstring(L"kept"), true));
    GMessenger::sDeliveryEnabled = false;
    GMessenger::DeliverAllPendingMessages();
    // Clearing obeys the switch too: while it is off, both records stay.
    GMessenger::ClearPendingMessages();
    EXPECT_TRUE(gDeliveries.empty());
    EXPECT_EQ(Queued(), 2u);
    GMessenger::sDeliveryEnabled = true;
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(gDeliveries.size(), 2u);
    EXPECT_EQ(a.texts, (std::vector<std::wstring>{L"kept"}));
}

TEST_F(MessengerTest, ClearingAndAskingWhatIsPending)
{
    Receiver a;
    const int id = a.GetID();
    Post(Record(id, 60, new std::wstring(L"one"), true));
    Post(Record(id, 21));
    Post(Record(id + 1000, 60, new std::wstring(L"two"), true));
    EXPECT_TRUE(GMessenger::IsMessagePending(60));
    EXPECT_FALSE(GMessenger::IsMessagePending(22));
    // Goes by message ID alone, so the text for the other target, id + 1000, is removed as well
    // and only the 21 remains.
    GMessenger::ClearPendingMessagesByMatchingID(60);
    EXPECT_FALSE(GMessenger::IsMessagePending(60));
    EXPECT_TRUE(GMessenger::IsMessagePending(21));
    EXPECT_EQ(Queued(), 1u);
    Post(Record(id, 38, new int(5), true));
    GMessenger::ClearPendingMessages();
    EXPECT_EQ(Queued(), 0u);
    GMessenger::DeliverAllPendingMessages();
    EXPECT_TRUE(gDeliveries.empty());
}

TEST_F(MessengerTest, OwnedDataIsReleasedAsItsMessageIdSays)
{
    Receiver a;
    const int id = a.GetID();
    // Needs no destructor call, unlike the texts, vectors and references queued below, whose own
    // memory is freed only if they are deleted as their real type.
    struct Plain
    {
        int dataSet;
        double rate;
    };
    Post(Record(id, 40, new std::vector<int>{1, 2, 3}, true));
    // Receiver reads texts only for 60, so this one is just passed through and released.
    Post(Record(id, 603, new std::wstring(L"text"), true));
    Post(Record(id, 127, new GFileRef(), true));
    Post(Record(id, 288, new GFileRef(), true));
    // A device's port, a plain value (the leak check sees one not released).
    for (int message : {316, 317, 319})
        Post(Record(id, message, new GPortRef(2, L"1-" + std::to_wstring(message), L"Port"), true));
    for (int message : {175, 252, 267, 514})
        Post(Record(id, message, new Plain{1, 2.0}, true));
    // A target that is gone still releases the data.
    Post(Record(id + 5000, 38, new int(3), true));
    GMessenger::DeliverAllPendingMessages();
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(MessengerTest, DataSharedByADroppedAndAKeptRecordIsReleasedOnceAfterItsLastDelivery)
{
    Receiver a;
    const int id = a.GetID();
    // Both own the same value; the later is dropped at posting.
    int* both = new int(11);
    PostFront(Record(id, 38, both, true));
    // Equal by pointer to the record in front, so it is dropped, but the int must survive that
    // because the kept record still points to it.
    Post(Record(id, 38, both, true));
    EXPECT_EQ(Queued(), 1u);
    // Only the dropped one owns it: the kept one takes it over.
    int* handedOver = new int(12);
    // Queued without ownership. When the owning twin below is dropped, the duty to release must
    // move to this record, or the int would leak.
    Post(Record(id, 514, handedOver));
    Post(Record(id, 514, handedOver, true));
    EXPECT_EQ(Queued(), 2u);
    // Front posting then delivery-time de-duplication.
    int* front = new int(13);
    Post(Record(id, 252, front, true));
    // Both 252 records stay for now, so the queue is 252, 38, 514, 252, all but the 38 and 514
    // sharing one int.
    PostFront(Record(id, 252, front, true));
    EXPECT_EQ(Queued(), 4u);

    std::vector<int> seen;
    a.onMessage = [&](int message, void* data)
    {
        if (message != 38)
            seen.push_back(*static_cast<int*>(data)); // would fail under ASan once freed
    };
    // Delivers 252 with 13, 38 with 11 and 514 with 12; the last 252 is dropped. The handler skips
    // 38, so it sees 13, then 12.
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(a.values, (std::vector<int>{11}));
    EXPECT_EQ(seen, (std::vector<int>{13, 12}));
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(MessengerTest, OwnedDataPassesOnlyToARecordOfTheSameMessageId)
{
    // Message 94 carries no data of its own; the text that an owning 60 and a
    // plain 94 both point to is released once, as a text, whatever ends the 60.
    Receiver a;
    const int id = a.GetID();
    // The ways in which the owning 60 can leave the queue while the 94 with the same pointer may
    // still be waiting.
    const std::function<void()> ends[] = {
        [] { GMessenger::DeliverAllPendingMessages(); },
        [] { GMessenger::ClearPendingMessages(); },
        [] { GMessenger::ClearPendingMessagesByMatchingID(60); },
        [] { GMessenger::DeleteAllPendingMessages(); },
    };
    for (const auto& end : ends)
    {
        auto* text = new std::wstring(L"shared");
        Post(Record(id, 60, text, true));
        Post(Record(id, 94, text));
        end();
        // Works off a 94 that is left, as after clearing by ID 60. Receiver notes its pointer but
        // does not read the text behind it.
        GMessenger::DeliverAllPendingMessages();
        EXPECT_EQ(Queued(), 0u);
    }
    // Superseded at posting by an equal 60 that holds its own copy.
    auto* first = new std::wstring(L"equal");
    Post(Record(id, 94, first));
    Post(Record(id, 60, new std::wstring(L"equal"), true));
    // Dropped because its content equals the waiting 60, though the pointers differ. Its text is
    // also held by the 94, which must not become the owner: release goes by message ID, and 94
    // does not stand for a text.
    Post(Record(id, 60, first, true));
    GMessenger::ClearPendingMessages();
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(MessengerTest, DeletingTheBrainReleasesWhatIsQueued)
{
    {
        GApplicationBrain brain{TopLevelObjects(TopLevelObjects::kNone)};
        Post(Record(2, 60, new std::wstring(L"never delivered"), true));
    }
    // Checked before TearDown, which would empty the queue in any case.
    EXPECT_EQ(Queued(), 0u);
}

namespace
{
// Work order of one posting thread. Target, base and count are set before the thread starts;
// posted is advanced by the worker.
struct Poster
{
    int target;
    int base;
    std::atomic<int> posted{0};
    int count = 0;
};

// Posts at most 20 records per call and returns 0 to be called again or -1 to end. With a count of
// 200, the tenth call returns -1.
int PostSome(void* data)
{
    auto* poster = static_cast<Poster*>(data);
    for (int i = 0; i < 20 && poster->posted < poster->count; ++i)
    {
        // Each record has its own int, so no two waiting records are equal and none is lost as a
        // duplicate.
        SPendingMessage record = Record(poster->target, 38, new int(poster->base + poster->posted), true);
        GMessenger::PostAsyncMessage(std::move(record), "PostSome", __FILE__, __LINE__);
        ++poster->posted;
    }
    return poster->posted < poster->count ? 0 : -1;
}
} // namespace

TEST_F(MessengerTest, WorkerThreadsPostWhileTheMainThreadDelivers)
{
    Receiver a;
    // The threads hold pointers into this array, so they must be stopped before it goes out of
    // scope.
    Poster posters[3];
    std::vector<GQZTThread*> threads;
    for (int i = 0; i < 3; ++i)
    {
        posters[i].target = a.GetID();
        posters[i].base = i * 1000;
        posters[i].count = 200;
        threads.push_back(
            new GQZTThread(PostSome, nullptr, nullptr, nullptr, nullptr, &posters[i], 0, false));
        ASSERT_TRUE(threads.back()->OSStart(GQZTThread::kPriorityNormal));
    }
    // Ends only when all 3 x 200 values have arrived. The list grows on this thread, inside the
    // delivery call, so reading its size needs no lock.
    while (a.values.size() < 600)
    {
        GMessenger::DeliverAllPendingMessages();
        GQZTThread::OSYield();
    }
    for (GQZTThread* thread : threads)
    {
        thread->Stop();
        delete thread;
    }
    // A last round, so that a record queued twice would push the count above 600.
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(a.values.size(), 600u) << "every record delivered once";
}

namespace
{
// Like the firmware updater's worker: posts at the back and at the front
// while delivery is off, and turns delivery on again when it ends.
struct Updater
{
    int target;
    int passes = 0;
};

// Three passes, numbered from 1: they put 601, 602, 603 at the back and 701, 702, 703 at the
// front, then -1 ends the thread's work.
int UpdaterPass(void* data)
{
    auto* updater = static_cast<Updater*>(data);
    ++updater->passes;
    GMessenger::PostAsyncMessage(Record(updater->target, 600 + updater->passes), "UpdaterPass", __FILE__,
                                 __LINE__);
    GMessenger::PostFrontMessageToObject(updater->target, 700 + updater->passes, "UpdaterPass", __FILE__,
                                         __LINE__);
    return updater->passes == 3 ? -1 : 0;
}

int UpdaterEnd(void*)
{
    GMessenger::sDeliveryEnabled = true;
    return 1;
}
} // namespace

TEST_F(MessengerTest, AWorkerPostsWhileDeliveryIsOffAndTurnsItOnWhenItEnds)
{
    Receiver a;
    GMessenger::PostMessageToObject(a.GetID(), 21, "MessengerTest", __FILE__, __LINE__);
    // Switched off before the thread starts, so that nothing is delivered between its posts and
    // the final order can be foretold.
    GMessenger::sDeliveryEnabled = false;
    Updater updater{a.GetID()};
    // UpdaterEnd is handed over as the end function. The updater is declared before the thread and
    // so outlives it.
    GQZTThread thread(UpdaterPass, nullptr, nullptr, nullptr, UpdaterEnd, &updater, 0, false);
    ASSERT_TRUE(thread.OSStart(GQZTThread::kPriorityNormal));
    // These calls deliver nothing until UpdaterEnd has turned the switch on, by which time all
    // three passes have posted.
    while (gDeliveries.empty())
    {
        GMessenger::DeliverAllPendingMessages();
        GQZTThread::OSYield();
    }
    thread.Stop();
    GMessenger::DeliverAllPendingMessages();
    std::vector<int> order;
    for (const Delivery& delivery : gDeliveries)
        order.push_back(delivery.message);
    // Each front post goes before the earlier ones, hence 703, 702, 701; the 21 posted first
    // follows, then the back posts in their own order.
    EXPECT_EQ(order, (std::vector<int>{703, 702, 701, 21, 601, 602, 603}));
}
