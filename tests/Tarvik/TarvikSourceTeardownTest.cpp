// A Tarvik source going away over a transport that no longer takes writes.
#include "GMessenger.h"
#include "StreamFixture.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
int PendingFor(int message)
{
    int count = 0;
    for (const SPendingMessage& record : GMessenger::sPendingMessages)
        if (record.message == message)
            ++count;
    return count;
}
} // namespace

// The power-down written as the source is destroyed fails: that is traced,
// and nothing is posted on behalf of the source (the controller would be
// handed a source that no longer exists). A failure while it lives still
// reports trouble communicating once.
TEST_F(StreamTest, ASourceBeingDestroyedPostsNothingWhenItsPowerDownFails)
{
    constexpr int kTroubleMessage = 267;
    GMessenger::ClearPendingMessages();
    Source();
    mDevice.failWrites = true;
    TraceCapture trace;
    mSource.reset();
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Failure Powering down Tarvik"));
    EXPECT_EQ(0, PendingFor(kTroubleMessage));

    StreamSource& living = Source();
    EXPECT_GT(0, living.DUDCommandToInterface("s\r", 0));
    EXPECT_EQ(1, PendingFor(kTroubleMessage));
    GMessenger::ClearPendingMessages();
    mSource.reset();
    EXPECT_EQ(0, PendingFor(kTroubleMessage));
}
