// A smart-sensor memory write while the controller's live readouts run, on a
// simulated serial Tarvik: the write pauses the readouts, owns the line for
// its blocks and gives the readouts back; an interface that holds the line
// busy makes it fail with the user's message instead of an internal error
// or a wait without end.
#include "GDeviceIO.h"
#include "ModalDialogs.h"
#include "Tarvik.h"
#include "TarvikSourceFixture.h"
#include "ZIVACollectHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A command the peer never logged.
const size_t kNever = static_cast<size_t>(-1);

// This file is named to link after the sensor tests: they read the auto-ID
// switch once per process in a forked child, and these tests connect with
// auto-ID on in the test process itself, which would fix the switch for them.

// The serial line's half-second pause after each memory block is cut short:
// the exchange is the same, the test quick.
class QuickWriteTarvikSource : public TestTarvikSource
{
public:
    using TestTarvikSource::TestTarvikSource;
    int GetSlowCommandDelay() override { return 5; }
};

class TarvikLiveMemoryWrite : public TarvikSourceFixture
{
protected:
    TarvikLiveMemoryWrite()
    {
        if (!Controller().GetCollectionRecord(false))
            Controller().CreateDefaultCollectionRecord();
    }

    // A source connected to the peer with a sensor on channel 2, its live
    // readouts started by the controller as after a connection.
    QuickWriteTarvikSource* ConnectWithLiveReadouts(const TarvikPeer& peer)
    {
        auto* source = new QuickWriteTarvikSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        Controller().AddSource(source);
        source->HoldLoggedData(false);
        source->InitDevice(&peer.Port());
        source->OpenDevice(&peer.Port());
        EXPECT_TRUE(source->IsDeviceOpen());
        source->ConfigureSerialDevice();
        EXPECT_EQ(0, source->DUDTestConnection());
        mSensor = AddSensor(source, 2, L"TMP");
        source->DUDCreateCollectHandler();
        Controller().WantLiveReadouts();
        EXPECT_TRUE(Controller().AreLiveReadoutsRunning());
        return source;
    }

    // Waits until the peer has logged the command at or after the index;
    // its position, or kNever.
    static size_t WaitForCommand(const TarvikPeer& peer, const std::string& command, size_t from)
    {
        for (int i = 0; i < 2000; ++i)
        {
            const std::vector<std::string> commands = peer.Commands();
            if (from < commands.size())
            {
                const auto found = std::find(commands.begin() + static_cast<long>(from), commands.end(), command);
                if (found != commands.end())
                    return static_cast<size_t>(found - commands.begin());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return kNever;
    }

    ZIVASensor* mSensor = nullptr;
};

// The auto-ID request of the live-readout worker's passes.
const std::string kLivePoll = "s{80,0}";

TEST_F(TarvikLiveMemoryWrite, TheWritePausesTheLiveReadoutsForItsBlocksAndResumesThem)
{
    TarvikPeer peer({"good", "firmware=6.1"});
    QuickWriteTarvikSource* source = ConnectWithLiveReadouts(peer);
    ASSERT_NE(kNever, WaitForCommand(peer, kLivePoll, 0)) << "the live readouts poll";

    unsigned char image[128];
    for (int i = 0; i < 128; ++i)
        image[i] = static_cast<unsigned char>(3 * i + 1);
    const size_t before = peer.Commands().size();
    ASSERT_EQ(0, mSensor->SendDDSMemory(image, false, false));
    EXPECT_TRUE(Controller().AreLiveReadoutsRunning()) << "the readouts are given back";

    // The sixteen blocks went to channel 2 in order, and nothing of the
    // readouts came between the reset that opens the write and the set-up
    // that closes it.
    const size_t reset = WaitForCommand(peer, "s{0}", before);
    ASSERT_NE(kNever, reset);
    std::vector<std::string> commands = peer.Commands();
    const auto lastBlock = std::find_if(commands.begin() + static_cast<long>(reset), commands.end(),
                                        [](const std::string& c) { return c.rfind("s{111,2,15,", 0) == 0; });
    ASSERT_NE(commands.end(), lastBlock);
    const size_t closing = WaitForCommand(peer, "s{1,2,14}", static_cast<size_t>(lastBlock - commands.begin()));
    ASSERT_NE(kNever, closing);
    commands = peer.Commands();
    std::vector<int> blocks;
    for (size_t i = reset; i < closing; ++i)
    {
        EXPECT_NE(kLivePoll, commands[i]) << i;
        EXPECT_NE(0u, commands[i].rfind("s{9,", 0)) << i;
        if (commands[i].rfind("s{111,", 0) == 0)
        {
            EXPECT_EQ(0u, commands[i].rfind("s{111,2,", 0)) << commands[i];
            blocks.push_back(std::stoi(commands[i].substr(8)));
        }
    }
    std::vector<int> expected(16);
    for (int b = 0; b < 16; ++b)
        expected[static_cast<size_t>(b)] = b;
    EXPECT_EQ(expected, blocks);

    EXPECT_NE(kNever, WaitForCommand(peer, kLivePoll, closing)) << "the live readouts poll again after the write";

    // What reached the peer for channel 2 reads back as the image sent.
    unsigned char back[128] = {};
    ASSERT_EQ(0, source->DUDReadSensorDDSMemoryBlock(2, back, 0));
    unsigned char sent[128] = {};
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const std::string& block = commands[static_cast<size_t>(
            std::find_if(commands.begin() + static_cast<long>(reset), commands.end(),
                         [&](const std::string& c) {
                             return c.rfind("s{111,2," + std::to_string(i) + ",", 0) == 0;
                         }) -
            commands.begin())];
        std::vector<double> numbers;
        Tarvik::ParseReply(block.c_str() + 1, numbers);
        ASSERT_EQ(11u, numbers.size());
        for (size_t j = 0; j < 8; ++j)
            sent[i * 8 + j] = static_cast<unsigned char>(numbers[3 + j]);
    }
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(sent[i], back[i]) << i;
    EXPECT_TRUE(Controller().AreLiveReadoutsRunning());
}

TEST_F(TarvikLiveMemoryWrite, ALineHeldBusyFailsTheWriteWithTheUsersMessageAndSendsNoBlock)
{
    // The answer to the worker's auto-ID request dribbles in for about nine
    // seconds: its worker cannot let the device go before then.
    TarvikPeer peer({"good", "firmware=6.1", "busy=100"});
    QuickWriteTarvikSource* source = ConnectWithLiveReadouts(peer);
    ASSERT_NE(kNever, WaitForCommand(peer, kLivePoll, 0));
    ZIVACollectHandler* handler = source->GetCollectHandler(0);
    ASSERT_NE(nullptr, handler);

    unsigned char image[128] = {};
    int result = 0;
    {
        ScopedMessageBoxLog boxes;
        result = mSensor->SendDDSMemory(image, false, false);
        EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_SENSOR_MEMORY_DEVICE_BUSY")},
                  boxes.Texts());
    }
    EXPECT_EQ(-1, result);
    // The write did not wait for the worker's exchange to end: the worker,
    // asked to quit, still has the device.
    EXPECT_TRUE(handler->HasThread());
    EXPECT_FALSE(handler->IsLiveReading());
    for (const std::string& command : peer.Commands())
        EXPECT_NE(0u, command.rfind("s{111,", 0)) << command;

    // Once the line is free the worker ends and the device comes back.
    peer.End();
    for (int i = 0; i < 1000 && !handler->ReapEndedWorker(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(handler->HasThread());
    EXPECT_TRUE(source->GetDeviceIO()->Lock(1)) << "the main thread owns the device again";
    source->GetDeviceIO()->Unlock();
}
} // namespace
