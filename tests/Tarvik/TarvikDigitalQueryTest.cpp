// The event query of one digital channel, driven by hand: the commands it
// writes through a recording source and the replies it takes or refuses.
#include "AssertionTesting.h"
#include "TestDeviceSource.h"
#include "TraceCapture.h"

#include "ZIVATarvikDigitalQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Drives the event query of a digital channel by hand: commands land in a recording source, and
// the tests pass the replies in as lists of numbers. A round runs from the count command and its
// one-number reply to the value request, then for a query with times the request for these, and
// ends when GetData hands the data over. What the query accepts or sends next depends on the step
// reached, so the order of calls in a test matters. Queries of one test share the recording
// source, whose list of commands keeps growing, while each query keeps its own count and position.
class RecordingSource : public TestDeviceSource
{
public:
    RecordingSource() : TestDeviceSource(0, nullptr) {}
    int DUDCommandToInterface(const std::string& command, int delayMs) override
    {
        sent.push_back(command);
        delays.push_back(delayMs);
        return 0;
    }
    std::vector<std::string> sent;
    std::vector<int> delays;
};

// Both ends are included: Range(1, 3) gives 1, 2, 3. As a reply its length is what the query
// checks, and its rising numbers make a lost or shifted event show in the comparison.
std::vector<double> Range(int first, int last)
{
    std::vector<double> numbers;
    for (int i = first; i <= last; ++i)
        numbers.push_back(i);
    return numbers;
}

class DigitalQueryTest : public ::testing::Test
{
protected:
    // Sends the next command and answers the text it sent.
    std::string Send(ZIVATarvikDigitalQuery& query)
    {
        // The list still holds the commands of earlier steps, so growth during this call is the
        // sign that something went out. Without the check, a query that stays silent would seem to
        // repeat the previous command.
        const size_t before = source.sent.size();
        query.SendCommand(&source);
        return source.sent.size() > before ? source.sent.back() : std::string("(none)");
    }
    bool Reply(ZIVATarvikDigitalQuery& query, const std::vector<double>& numbers)
    {
        return query.ResponseReceived(&numbers);
    }
    // Count query and answer: the query is then ready to request values.
    void Count(ZIVATarvikDigitalQuery& query, double available)
    {
        // Channel 6 is asked for as 42 and channel 5 as 41, so this helper fits queries on channel
        // 6; the tests on channel 5 write the exchange out.
        EXPECT_EQ("s{12,42,0}\r", Send(query));
        EXPECT_EQ(1, query.GetExpectedReplySize());
        EXPECT_TRUE(Reply(query, {available}));
    }
    RecordingSource source;
};

TEST_F(DigitalQueryTest, ValuesAreRequestedInRangesThatAvoidTheStatusRecordSize)
{
    ZIVATarvikDigitalQuery query(6, false);
    // Before the first command no reply is due, which is told by -1. A request that shrank to
    // nothing gives 0 instead.
    EXPECT_EQ(-1, query.GetExpectedReplySize());
    EXPECT_TRUE(query.IsIdle());
    EXPECT_TRUE(query.IsReadyToSend());
    Count(query, 40);
    EXPECT_EQ(0, source.delays.back());
    EXPECT_EQ("s{12,42,-1,1,40}\r", Send(query));
    EXPECT_EQ(40, query.GetExpectedReplySize());
    EXPECT_TRUE(query.IsWaitingForResponse());
    EXPECT_FALSE(query.IsReadyToSend());
    EXPECT_TRUE(Reply(query, Range(1, 40)));
    int channel = 0;
    EXPECT_TRUE(query.IsDataReady(&channel));
    EXPECT_EQ(6, channel);
    std::vector<double> values;
    EXPECT_TRUE(query.GetData(values, nullptr));
    EXPECT_EQ(Range(1, 40), values);
    EXPECT_TRUE(query.IsRoundComplete());

    ZIVATarvikDigitalQuery seventeen(6, false);
    Count(seventeen, 17);
    // A reply of 17 numbers would have the size of a status record, so the request is cut to 16
    // and the left-over event follows as the range 17 to 17.
    EXPECT_EQ("s{12,42,-1,1,16}\r", Send(seventeen));
    EXPECT_TRUE(Reply(seventeen, Range(1, 16)));
    EXPECT_TRUE(seventeen.GetData(values, nullptr));
    EXPECT_FALSE(seventeen.IsIdle()) << "one event remains to request";
    EXPECT_EQ("s{12,42,-1,17,17}\r", Send(seventeen));
    EXPECT_TRUE(Reply(seventeen, {17}));
    EXPECT_TRUE(seventeen.GetData(values, nullptr));
    // The vector held 16 numbers from the first hand-over, so a single 17 shows that GetData
    // replaces the contents and does not append.
    EXPECT_EQ((std::vector<double>{17}), values);
    EXPECT_TRUE(seventeen.IsIdle());
}

// The request shrinks until its reply can be neither the excluded size nor
// a status record's; nothing goes out when that leaves no event.
TEST_F(DigitalQueryTest, TheRequestSizeAvoidsTheExcludedReplySize)
{
    struct Case
    {
        int excluded;
        int newEvents;
        std::string request;
    };
    // One step down may not be enough, as the two forbidden sizes can be neighbours: 17 events go
    // to 16, excluded here, and then to 15; 18 goes to 17, the status record's size, and then to
    // 16. One event with size 1 excluded goes to 0.
    const Case cases[] = {
        {5, 5, "s{12,42,-1,1,4}\r"},
        {16, 17, "s{12,42,-1,1,15}\r"},
        {18, 18, "s{12,42,-1,1,16}\r"},
        {1, 1, "(none)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        ZIVATarvikDigitalQuery query(6, false);
        Count(query, c.newEvents);
        // Set after the count: a one-number reply of that size would be refused.
        query.SetExcludedReplySize(c.excluded);
        EXPECT_EQ(c.request, Send(query));
        if (c.request == "(none)")
        {
            // No command went out, so the query must not wait for a reply; it gives the round up.
            EXPECT_TRUE(query.IsIdle());
            EXPECT_EQ(0, query.GetExpectedReplySize());
        }
    }
    // A reply of the excluded size belongs to another request.
    ZIVATarvikDigitalQuery query(6, false);
    query.SetExcludedReplySize(5);
    Count(query, 9);
    EXPECT_EQ("s{12,42,-1,1,9}\r", Send(query));
    // The refusal leaves the request open: the nine numbers that follow are accepted without a
    // second command.
    EXPECT_FALSE(Reply(query, Range(1, 5)));
    EXPECT_TRUE(query.IsWaitingForResponse());
    EXPECT_TRUE(Reply(query, Range(1, 9)));
}

TEST_F(DigitalQueryTest, NoNewEventsSendNothingAndReturnToIdle)
{
    ZIVATarvikDigitalQuery query(6, false);
    Count(query, 3);
    Send(query);
    EXPECT_TRUE(Reply(query, Range(1, 3)));
    std::vector<double> values;
    EXPECT_TRUE(query.GetData(values, nullptr));
    // The device still reports 3 and three events have been taken, so a range would run from 4 to
    // 3. The round ends on the count's reply.
    Count(query, 3);
    EXPECT_TRUE(query.IsIdle()) << "nothing new after the count";
    EXPECT_EQ(1u + 1u + 1u, source.sent.size());
    EXPECT_FALSE(query.IsDataReady(nullptr));
    EXPECT_FALSE(query.GetData(values, nullptr));
}

TEST_F(DigitalQueryTest, WithTimesTheSameRangeIsAskedForTimesAndBothMustArrive)
{
    ZIVATarvikDigitalQuery query(5, true);
    EXPECT_FALSE(query.SetMaxPoints(100)) << "a query with times keeps its maximum";
    EXPECT_EQ("s{12,41,0}\r", Send(query));
    EXPECT_TRUE(Reply(query, {10}));
    // The third number tells the requests apart: -3 asks for values whose times will follow, -2
    // for the times, and -1 for values alone. Both requests name the range 1 to 10, which pairs
    // each value with its time.
    EXPECT_EQ("s{12,41,-3,1,10}\r", Send(query));
    EXPECT_TRUE(Reply(query, Range(1, 10)));
    EXPECT_TRUE(query.IsReadyToRequestTimes());
    EXPECT_FALSE(query.IsDataReady(nullptr));
    EXPECT_EQ("s{12,41,-2,1,10}\r", Send(query));
    EXPECT_FALSE(Reply(query, Range(1, 9))) << "nine times for ten values";
    EXPECT_FALSE(query.IsDataReady(nullptr));
    const std::vector<double> times = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
    // The short reply cost neither the ten values nor the open request, so the full list is taken
    // without asking again.
    EXPECT_TRUE(Reply(query, times));
    EXPECT_TRUE(query.IsDataReady(nullptr));
    std::vector<double> values;
    // The 99 must be gone afterwards: times are replaced, not appended.
    std::vector<double> gotTimes = {99};
    EXPECT_TRUE(query.GetData(values, &gotTimes));
    EXPECT_EQ(Range(1, 10), values);
    EXPECT_EQ(times, gotTimes);
}

TEST_F(DigitalQueryTest, AnEmptyValueReplyIsRefused)
{
    ZIVATarvikDigitalQuery query(6, false);
    Count(query, 4);
    Send(query);
    // Four values are due; taking an empty list would end the wait with nothing to hand over.
    EXPECT_FALSE(Reply(query, {}));
    EXPECT_TRUE(query.IsWaitingForResponse());
}

// The count comes from the device: a reply that is not one usable number,
// or that would lower the count, is traced and the next round asks again.
TEST_F(DigitalQueryTest, AGarbledOrShrinkingCountIsRefusedAndAskedAgain)
{
    // (An empty reply has the excluded size 0: it answers another request.)
    const std::vector<std::vector<double>> refused = {
        {3, 4},
        {std::nan("")},
        {std::numeric_limits<double>::infinity()},
        {3e10},
        {4},
    };
    for (const std::vector<double>& reply : refused)
    {
        SCOPED_TRACE(reply.size());
        ZIVATarvikDigitalQuery query(6, false);
        Count(query, 5);
        Send(query);
        EXPECT_TRUE(Reply(query, Range(1, 5)));
        std::vector<double> values;
        EXPECT_TRUE(query.GetData(values, nullptr));
        EXPECT_EQ("s{12,42,0}\r", Send(query));
        TraceCapture trace;
        EXPECT_FALSE(Reply(query, reply));
        EXPECT_NE(std::wstring::npos, trace.Text().find(L"event count")) << "refusal traced";
        // A bad count ends the round, unlike a value reply of the wrong size, which leaves the
        // query waiting. That is why the next command is the count again.
        EXPECT_TRUE(query.IsIdle());
        Count(query, 7.9);
        // Five events were taken before the refused reply, so starting at 6 also shows that the
        // refusal did not move the position.
        EXPECT_EQ("s{12,42,-1,6,7}\r", Send(query)) << "the count is truncated";
    }
}

TEST_F(DigitalQueryTest, WithoutTimesTheQueryIsFullAtItsMaximum)
{
    ZIVATarvikDigitalQuery query(6, false);
    EXPECT_TRUE(query.SetMaxPoints(100));
    Count(query, 150);
    EXPECT_EQ("s{12,42,-1,1,100}\r", Send(query));
    EXPECT_TRUE(Reply(query, Range(1, 100)));
    // The 100 points have arrived but the query still holds them. It becomes full when GetData
    // takes them, so the last block is not lost.
    EXPECT_FALSE(query.IsFull());
    std::vector<double> values;
    EXPECT_TRUE(query.GetData(values, nullptr));
    EXPECT_TRUE(query.IsFull());
    EXPECT_TRUE(query.IsIdle());
    // Idle alone does not allow a command: a full query is idle too, and SendCommand then returns
    // false.
    EXPECT_FALSE(query.IsReadyToSend());
    EXPECT_FALSE(query.SendCommand(&source));
    query.Reset();
    EXPECT_FALSE(query.IsFull()) << "the maximum is 32000 again";
}

TEST_F(DigitalQueryTest, WithTimesThePastStopTimeFillsTheQueryUnlessDataIsReady)
{
    ZIVATarvikDigitalQuery idle(5, true);
    idle.MarkPastStopTime();
    EXPECT_TRUE(idle.IsFull());

    ZIVATarvikDigitalQuery ready(5, true);
    // Three exchanges, for the count of 2, the values and the times, bring the query to complete
    // data that nobody has taken yet.
    Send(ready);
    Reply(ready, {2});
    Send(ready);
    Reply(ready, {1, 0});
    Send(ready);
    EXPECT_TRUE(Reply(ready, {0.5, 0.7}));
    ready.MarkPastStopTime();
    EXPECT_FALSE(ready.IsFull());
    std::vector<double> values;
    std::vector<double> times;
    EXPECT_TRUE(ready.GetData(values, &times));
    EXPECT_TRUE(ready.IsFull());
}

TEST_F(DigitalQueryTest, AfterTheStopTheQueryFillsOnceTheLastCountIsAnsweredAndHandedOver)
{
    ZIVATarvikDigitalQuery query(5, true);
    query.MarkStop();
    EXPECT_FALSE(query.IsFull());
    // The stop does not cut off earlier events: the count is asked once more, and its answer tells
    // how many are still to be fetched.
    EXPECT_EQ("s{12,41,0}\r", Send(query));
    EXPECT_TRUE(Reply(query, {2}));
    EXPECT_FALSE(query.IsFull()) << "two events still to hand over";
    Send(query);
    Reply(query, {1, 0});
    Send(query);
    Reply(query, {0.25, 0.5});
    EXPECT_FALSE(query.IsFull());
    std::vector<double> values;
    std::vector<double> times;
    EXPECT_TRUE(query.GetData(values, &times));
    EXPECT_TRUE(query.IsFull());

    // Nothing new at the last count: full at its answer.
    ZIVATarvikDigitalQuery empty(5, true);
    empty.MarkStop();
    Send(empty);
    EXPECT_TRUE(Reply(empty, {0}));
    EXPECT_TRUE(empty.IsFull());
}

TEST_F(DigitalQueryTest, MisuseIsAProgrammingError)
{
    ZIVATarvikDigitalQuery query(5, true);
    const std::vector<double> reply = {1};
    // Nothing has been sent, so no reply can be due. This breaks the order of calls and asserts,
    // whereas an unsuitable reply to a real request just returns false.
    EXPECT_ASSERTION(query.ResponseReceived(&reply), "ZIVATarvikDigitalQuery::ResponseReceived");
    Send(query);
    Reply(query, {1});
    Send(query);
    Reply(query, {1});
    Send(query);
    Reply(query, {0.1});
    std::vector<double> values;
    // The round is complete, so the null pointer alone is at fault: a query with times needs a
    // place for them, while one without accepts null.
    EXPECT_ASSERTION(query.GetData(values, nullptr), "ZIVATarvikDigitalQuery::GetData");
}
} // namespace
