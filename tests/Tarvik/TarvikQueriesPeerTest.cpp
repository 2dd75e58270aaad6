// The digital event queries and the non-real-time column fetch against the
// simulated Tarvik on a pseudo-terminal.
#include "TarvikSourceFixture.h"
#include "TraceCapture.h"

#include "ZIVAMultiChannelQuery.h"
#include "ZIVATarvikDigitalQuery.h"
#include "ZIVATarvikNRTMultiQuery.h"
#include "ZIVATarvikTextInputStream.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace
{
using Clock = std::chrono::steady_clock;

// The peer's events: the state word and time of event k of the channel ID.
double EventWord(int id, int k)
{
    return (k + id) % 2;
}
double EventTime(int id, int k)
{
    return k / 100.0 + (id == 42 ? 0.005 : 0.0);
}
// The peer's point i of column j.
double PeerPoint(int j, int i)
{
    return j * 1000 + i;
}

class TarvikQueriesPeerTest : public TarvikSourceFixture
{
protected:
    // Polls until every column has been answered or five seconds pass.
    static bool Fetch(ZIVATarvikNRTMultiQuery& query, int seconds = 5)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline)
            if (query.DataReady())
                return true;
        return false;
    }
    static size_t CountOf(const std::vector<std::string>& commands, const std::string& command)
    {
        return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
    }
};

// Two gate channels with times go round one multichannel query; each reply
// is read from a text stream and fed to the member that waits for it.
TEST_F(TarvikQueriesPeerTest, TwoGateChannelsFetchTheirEventsAndTimesInOrder)
{
    TarvikPeer peer({"good", "events41=50", "events42=3"});
    TestTarvikSource* source = Connect(peer);
    ZIVAMultiChannelQuery query;
    query.AddQuery(new ZIVATarvikDigitalQuery(5, true));
    query.AddQuery(new ZIVATarvikDigitalQuery(6, true));
    ZIVATarvikTextInputStream stream(source);
    std::map<int, std::vector<double>> values;
    std::map<int, std::vector<double>> times;
    bool stopped = false;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!query.IsFull() && Clock::now() < deadline)
    {
        int channel = -1;
        if (query.IsDone(&channel))
        {
            std::vector<double> v;
            std::vector<double> t;
            ASSERT_TRUE(query.GetData(&channel, v, &t));
            values[channel].insert(values[channel].end(), v.begin(), v.end());
            times[channel].insert(times[channel].end(), t.begin(), t.end());
        }
        else if (query.CanSendCommand())
            query.SendCommand(source);
        else if (query.IsAwaitingResponse())
        {
            stream.AppendAvailableBytes();
            std::vector<double> reply;
            if (stream.GetNumBlocks() > 0)
            {
                stream.ProcessNextRecord(reply);
                query.ResponseReceived(&reply);
            }
        }
        else
            query.AdvanceToNextQuery();
        if (!stopped && values[5].size() >= 50 && values[6].size() >= 3)
        {
            query.MarkStop();
            stopped = true;
        }
    }
    ASSERT_TRUE(query.IsFull());
    for (const auto& [channel, id, count] : {std::tuple{5, 41, 50}, std::tuple{6, 42, 3}})
    {
        SCOPED_TRACE(channel);
        ASSERT_EQ(static_cast<size_t>(count), values[channel].size());
        ASSERT_EQ(static_cast<size_t>(count), times[channel].size());
        for (int k = 1; k <= count; ++k)
        {
            EXPECT_EQ(EventWord(id, k), values[channel][static_cast<size_t>(k - 1)]) << k;
            EXPECT_DOUBLE_EQ(EventTime(id, k), times[channel][static_cast<size_t>(k - 1)]) << k;
        }
    }
    const std::vector<std::string> commands = peer.Commands();
    EXPECT_EQ(1u, CountOf(commands, "s{12,41,-3,1,50}"));
    EXPECT_EQ(1u, CountOf(commands, "s{12,41,-2,1,50}"));
    EXPECT_EQ(1u, CountOf(commands, "s{12,42,-3,1,3}"));
    EXPECT_EQ(1u, CountOf(commands, "s{12,42,-2,1,3}"));
}

// With wrap the interface's last column (the time) becomes the first; a
// record of the wrong size is refused without a new request, and the right
// one that follows answers the column.
TEST_F(TarvikQueriesPeerTest, WrapPutsTheLastColumnFirstAndAShortRecordIsRefused)
{
    TarvikPeer peer({"good", "columns=3", "points=4", "shortbefore=1"});
    TestTarvikSource* source = Connect(peer);
    const size_t before = peer.Commands().size();
    ZIVATarvikNRTMultiQuery query(source, false);
    std::vector<std::vector<double>> output = {{9}};
    TraceCapture trace;
    query.Start(true, 3, 4, &output);
    ASSERT_EQ(3u, output.size());
    ASSERT_TRUE(Fetch(query));
    for (int j = 0; j < 3; ++j)
    {
        const size_t entry = static_cast<size_t>((j + 1) % 3);
        EXPECT_EQ((std::vector<double>{PeerPoint(j, 0), PeerPoint(j, 1), PeerPoint(j, 2), PeerPoint(j, 3)}),
                  output[entry])
            << "column " << j;
    }
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Refused a record of 3 points"));
    EXPECT_EQ(3u, CountOf(From(peer, before), "g")) << "one request per column";
}

// The columns are read with the widths of this interface's sensors only: a
// sensor of another interface must not shift them.
TEST_F(TarvikQueriesPeerTest, ABinaryFetchGivesThePeersValuesToTheLastBit)
{
    TarvikPeer peer({"good", "columns=3", "points=100"});
    TestTarvikSource* source = Connect(peer);
    Controller().AddSensor(source->GetID() + 100, 1, L"FOREIGN")->SetSensorTypeCode(10);
    Controller().AddSensor(source->GetID(), 1, L"A")->SetSensorTypeCode(2);
    Controller().AddSensor(source->GetID(), 2, L"B")->SetSensorTypeCode(2);
    ZIVATarvikNRTMultiQuery query(source, true);
    source->DUDCommandToInterface("s{4,0,-1}\r", 0);
    std::vector<std::vector<double>> output;
    query.Start(false, 3, 100, &output);
    ASSERT_TRUE(Fetch(query));
    ASSERT_EQ(3u, output.size());
    for (int j = 0; j < 3; ++j)
    {
        ASSERT_EQ(100u, output[static_cast<size_t>(j)].size()) << j;
        for (int i = 0; i < 100; ++i)
        {
            const double expected = j < 2 ? PeerPoint(j, i) * (5.0 / 4095.0) : PeerPoint(j, i) / 10000.0;
            EXPECT_EQ(expected, output[static_cast<size_t>(j)][static_cast<size_t>(i)]) << j << " " << i;
        }
    }
}

// A long upload that sends more points than the run holds: each column takes
// exactly its count, and the points past it are dropped with a trace rather
// than opening the next column.
TEST_F(TarvikQueriesPeerTest, PointsPastAColumnsCountAreDroppedNotTakenIntoTheNext)
{
    const int points = 4000;
    TarvikPeer peer({"good", "columns=2", "points=4000", "extra=3000"});
    TestTarvikSource* source = Connect(peer);
    Controller().AddSensor(source->GetID(), 1, L"A")->SetSensorTypeCode(2);
    ZIVATarvikNRTMultiQuery query(source, true);
    source->DUDCommandToInterface("s{4,0,-1}\r", 0);
    std::vector<std::vector<double>> output;
    TraceCapture trace;
    query.Start(false, 2, points, &output);
    ASSERT_TRUE(Fetch(query, 60));
    ASSERT_EQ(2u, output.size());
    for (int j = 0; j < 2; ++j)
    {
        ASSERT_EQ(static_cast<size_t>(points), output[static_cast<size_t>(j)].size()) << j;
        for (int i = 0; i < points; ++i)
        {
            const double expected = j == 0 ? PeerPoint(j, i) * (5.0 / 4095.0) : PeerPoint(j, i) / 10000.0;
            ASSERT_EQ(expected, output[static_cast<size_t>(j)][static_cast<size_t>(i)]) << j << " " << i;
        }
    }
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"past the 4000 points of column 0"));
}
} // namespace
