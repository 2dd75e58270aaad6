// The buffered measurement source and the blob protocol, through a plain
// blob source on a socket-pair transport whose reader thread hands the
// received bytes to the source: the test plays the device on the other end
// (its own encoder), or the peer program does.
#include "BrightwingPeer.h"
#include "DeviceSourceFixture.h"
#include "LoopbackBrightwing.h"
#include "TraceCapture.h"

#include "GCircularBuffer.h"
#include "GQZTThread.h"
#include "GSourceServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
// Drives a blob source over a loopback transport and checks both directions: the bytes of the
// commands it sends, and how received blobs are sorted into responses and samples per channel.
// Nothing is filed until the stream is aligned, so most tests begin with Synchronize, and BlobPeer
// does the same in Start. Received bytes are handled on the reader thread, so a test waits for a
// count or a response before it looks at results. Counters on the source tell how much was
// discarded, dropped or overwritten.
class BlobSource : public DeviceSourceFixture
{
protected:
    BlobSource()
    {
        mSource = new LoopbackBlobSource(&Server(), mDevice.TakeHostEnd());
        Server().AddSource(mSource);
        mSource->Connect();
    }
    // This body runs before the members are destroyed, so the device end still exists while the
    // brain is taken down.
    ~BlobSource() override { DeleteBrain(); }

    // Aligns the stream: the source's command 26, the device's stray bytes
    // and echo; the echo is the command's response.
    void Synchronize()
    {
        unsigned char counter = 0;
        ASSERT_EQ(0, mSource->SendCmd(ZIVABlobSource::kSynchronize, nullptr, 0, &counter));
        mDevice.AnswerSync();
        unsigned char type = 0;
        bool error = true;
        // The counter filled in by SendCmd is passed back here to name the response that is
        // wanted. A failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_EQ(0, mSource->GetNextResponse(nullptr, nullptr, &type, &error, &counter, 2000, nullptr));
        EXPECT_EQ(ZIVABlobSource::kSynchronize, type);
        EXPECT_FALSE(error);
        ASSERT_TRUE(mSource->IsSynchronized());
    }
    // Waits until the channel holds the samples (the reader thread files them).
    bool WaitForSamples(int channel, int count)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mSource->GetNumMeasurementsAvailable(channel) < count && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The count is read once more after the loop, so samples that arrive right at the limit
        // still count as success.
        return mSource->GetNumMeasurementsAvailable(channel) >= count;
    }
    template <typename Condition> static bool WaitFor(Condition condition)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The condition is evaluated many times, here once more after the loop, so it must have no
        // side effects.
        return condition();
    }

    DeviceEnd mDevice;
    LoopbackBlobSource* mSource = nullptr;
};

TEST_F(BlobSource, LegalPeriodsAreWholeTicksWithinTheLimits)
{
    // A tick is 0.001 s. 0.0104 is 10.4 ticks and becomes 10, while 0.0106 becomes 11. Zero is
    // raised to one tick, and 100 s is held at 65535 ticks.
    const struct
    {
        double asked, legal;
    } cases[] = {{0.0104, 0.010}, {0.0106, 0.011}, {0.0, 0.001}, {100.0, 65.535}, {0.0005, 0.001}, {1.0, 1.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.legal, mSource->CalculateNearestLegalMeasurementPeriod(c.asked, 1), 1e-12) << c.asked;
    EXPECT_DOUBLE_EQ(0.001, mSource->GetMinimumSamplePeriod(5.0, nullptr, false));
}

TEST_F(BlobSource, InitDeviceMakesARingPerChannelAndTheReaderRunsAtTheTopLevel)
{
    // Channels are therefore 0 to 7, and the tests further down use 8 as the first invalid one.
    EXPECT_EQ(8, mSource->GetChannelBufferCount());
    EXPECT_EQ(GQZTThread::kPriorityTimeCritical, mSource->BlobLock()->priorityLevel);
    // The exchange makes the reader thread handle bytes, so the level it noted has been written by
    // the time it is read below.
    Synchronize();
    EXPECT_EQ(GQZTThread::kPriorityTimeCritical, mSource->mTransport->mReaderRanAt.load());
}

TEST_F(BlobSource, CommandBlobsCarryLengthRollingCounterAndChecksum)
{
    const unsigned char data[3] = {0x11, 0x22, 0xF3};
    unsigned char counter = 0;
    ASSERT_EQ(0, mSource->SendCmd(60, data, 3, &counter));
    EXPECT_EQ(255, counter) << "the first command after construction";
    const Bytes blob = mDevice.ReadCommand();
    // The checksum is the low byte of the sum of all the other bytes: 681 - 512 = 169. The length
    // of 8 counts the five header bytes and the three data bytes.
    const unsigned sum = 0x40 + 0x08 + 0xFF + 60 + 0x11 + 0x22 + 0xF3;
    EXPECT_EQ((Bytes{0x40, 0x08, 0xFF, static_cast<unsigned char>(sum), 60, 0x11, 0x22, 0xF3}), blob);

    // Down to 0, then round to 255 again.
    for (int expected = 254; expected >= 0; --expected)
    {
        ASSERT_EQ(0, mSource->SendCmd(61, nullptr, 0, &counter));
        ASSERT_EQ(expected, counter);
        // A command without data is the bare five-byte header. Reading it in each round also keeps
        // commands from piling up at the device end.
        ASSERT_EQ(5u, mDevice.ReadCommand().size());
    }
    ASSERT_EQ(0, mSource->SendCmd(61, nullptr, 0, &counter));
    EXPECT_EQ(255, counter);
}

TEST_F(BlobSource, TheSynchronisationEchoIsFoundBehindStrayBytesAndAnswersCommand26)
{
    unsigned char counter = 0;
    ASSERT_EQ(0, mSource->SendCmd(ZIVABlobSource::kSynchronize, nullptr, 0, &counter));
    const Bytes command = mDevice.ReadCommand();
    // Five header bytes and the twenty bytes of the pattern.
    ASSERT_EQ(25u, command.size());
    EXPECT_EQ(25, command[1]);
    EXPECT_EQ(26, command[4]);
    EXPECT_EQ(Bytes(ZIVABlobSource::kSyncPattern, ZIVABlobSource::kSyncPattern + 20), Bytes(command.begin() + 5, command.end()));
    EXPECT_FALSE(mSource->IsSynchronized());

    // An echo of an older synchronisation (another counter) does not align.
    Bytes stale = {0xB8, 26, 0, 0, 26, static_cast<unsigned char>(counter + 1)};
    stale.insert(stale.end(), command.begin() + 5, command.end());
    // The checksum is computed while its own byte is still 0 and stored afterwards; the other
    // hand-made blobs here do the same.
    stale[3] = BlobChecksum(stale);
    mDevice.Send(stale);
    // A well-formed response with the right counter, but sent before the stream is aligned. It has
    // to be skipped as stray bytes, so the answer below is type 26 and not 99.
    mDevice.Send(ResponseBlob(0x18, 99, counter));
    Bytes echo = {0xB8, 26, 0, 0, 26, counter};
    echo.insert(echo.end(), command.begin() + 5, command.end());
    echo[3] = BlobChecksum(echo);
    mDevice.Send(echo);
    unsigned char type = 0;
    bool error = true;
    ASSERT_EQ(0, mSource->GetNextResponse(nullptr, nullptr, &type, &error, &counter, 2000, nullptr));
    EXPECT_EQ(26, type);
    EXPECT_TRUE(mSource->IsSynchronized());
    EXPECT_EQ(0, mSource->GetNumMeasurementsAvailable(0));
}

TEST_F(BlobSource, ResponsesInPartsErrorsAndShortDestinations)
{
    Synchronize();
    unsigned char type = 0;
    bool error = false;
    unsigned char out[8] = {};

    // A first and a last part, copied in order.
    mDevice.Send(ResponseBlob(0x08, 40, 7, {1, 2, 3}));
    // 0x08 marks a first part and 0x10 a last one. The value 0x18, used for most responses here,
    // has both bits and is complete in one blob.
    mDevice.Send(ResponseBlob(0x10, 40, 7, {4, 5}));
    // Goes in as the room in the destination and comes back as the number of bytes copied.
    int length = 8;
    ASSERT_EQ(0, mSource->GetNextResponse(out, &length, &type, &error, nullptr, 2000, nullptr));
    EXPECT_EQ(5, length);
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5}), Bytes(out, out + 5));
    EXPECT_EQ(40, type);

    // A payload longer than the destination fills it and reports its size.
    mDevice.Send(ResponseBlob(0x18, 41, 7, {9, 8, 7, 6, 5, 4}));
    // Six bytes are sent and there is room for four. The call still succeeds, so the caller can't
    // tell from the result that the payload was cut.
    length = 4;
    ASSERT_EQ(0, mSource->GetNextResponse(out, &length, &type, &error, nullptr, 2000, nullptr));
    EXPECT_EQ(4, length);
    EXPECT_EQ((Bytes{9, 8, 7, 6}), Bytes(out, out + 4));

    // A part without a first part before it.
    mDevice.Send(ResponseBlob(0x10, 42, 7, {1}));
    length = 8;
    // The loose part is used up by the failing call: the next call gets the error response and not
    // this part again.
    EXPECT_EQ(-1, mSource->GetNextResponse(out, &length, &type, &error, nullptr, 2000, nullptr));

    // An error response: complete, flagged.
    mDevice.Send(ResponseBlob(0x04, 43, 7, {0xEE}));
    length = 8;
    // Fetching an error response succeeds, so the flag is what tells it from a normal one.
    // SendCmdAndGetResponse, in contrast, turns it into -1.
    ASSERT_EQ(0, mSource->GetNextResponse(out, &length, &type, &error, nullptr, 2000, nullptr));
    EXPECT_TRUE(error);
    EXPECT_EQ(1, length);
}

TEST_F(BlobSource, TheExchangeFailsOnADeviceErrorAMismatchOrSilence)
{
    Synchronize();
    // The exchange blocks until it is answered or times out, so the device has to reply from a
    // thread of its own.
    std::thread device(
        [this]
        {
            Bytes command = mDevice.ReadCommand();
            mDevice.Send(ResponseBlob(0x04, command[4], command[2]));
            command = mDevice.ReadCommand();
            // The counter is right and the type is one too high, so it is the type alone that
            // makes the exchange fail.
            mDevice.Send(ResponseBlob(0x18, command[4] + 1, command[2]));
            mDevice.ReadCommand(); // and answers nothing
        });
    EXPECT_EQ(-1, mSource->SendCmdAndGetResponse(70, nullptr, 0, nullptr, nullptr, 2000, nullptr)) << "device error";
    EXPECT_EQ(-1, mSource->SendCmdAndGetResponse(71, nullptr, 0, nullptr, nullptr, 2000, nullptr)) << "other type";
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(-1, mSource->SendCmdAndGetResponse(72, nullptr, 0, nullptr, nullptr, 100, nullptr)) << "silence";
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
    EXPECT_GE(waited, 100);
    EXPECT_LT(waited, 100 + 10 + 200) << "the time-out and one poll, with room for a loaded machine";
    // A std::thread that is still joinable when destroyed ends the program, so it is joined before
    // it goes out of scope.
    device.join();
}

TEST_F(BlobSource, ALateResponseIsNotTakenForTheNextCommands)
{
    Synchronize();
    unsigned char first = 0;
    ASSERT_EQ(0, mSource->SendCmd(80, nullptr, 0, &first));
    const Bytes missed = mDevice.ReadCommand();
    // The device has read the command but not answered, so the wait of 50 ms runs out.
    EXPECT_EQ(-1, mSource->GetNextResponse(nullptr, nullptr, nullptr, nullptr, &first, 50, nullptr));
    std::thread device(
        [&]
        {
            // The answer to the timed-out command arrives first.
            mDevice.Send(ResponseBlob(0x18, 80, missed[2], {0xAA}));
            const Bytes command = mDevice.ReadCommand();
            // Carries the counter of the new command. The earlier answer has the old counter and
            // is passed over, so the caller gets 0x55 and not 0xAA.
            mDevice.Send(ResponseBlob(0x18, command[4], command[2], {0x55}));
        });
    unsigned char out[4] = {};
    int length = 4;
    EXPECT_EQ(0, mSource->SendCmdAndGetResponse(81, nullptr, 0, out, &length, 2000, nullptr));
    EXPECT_EQ(1, length);
    EXPECT_EQ(0x55, out[0]);
    device.join();
}

TEST_F(BlobSource, BadChecksumsAreDroppedAndTheStreamStaysAligned)
{
    Synchronize();
    Bytes bad = ResponseBlob(0x18, 50, 1, {1, 2});
    // Just the checksum is spoiled. The length is still right, so the reader can step over exactly
    // this blob and find the next one.
    bad[3] ^= 0x01;
    mDevice.Send(bad);
    mDevice.Send(ResponseBlob(0x18, 51, 2, {3}));
    unsigned char type = 0;
    int length = 4;
    unsigned char out[4] = {};
    // No counter is asked for, so the first response filed is returned, whatever its counter. That
    // it is 51 shows that 50 was never filed.
    ASSERT_EQ(0, mSource->GetNextResponse(out, &length, &type, nullptr, nullptr, 2000, nullptr));
    EXPECT_EQ(51, type);
    EXPECT_TRUE(mSource->IsSynchronized());
}

TEST_F(BlobSource, ALengthTooShortForItsHeaderIsDiscardedAndTheNextSynchronisationRealigns)
{
    // Lengths below 6 (below 8 for measurements) would never complete or be
    // read past their end.
    const Bytes shortBlobs[] = {{0x98, 3, 0, 0}, {0x98, 5, 0, 0, 1}, {0x20, 7, 0, 0, 0, 0, 1}};
    // Counts over all rounds, because synchronising again doesn't reset the source's own counter.
    int discarded = 0;
    for (const Bytes& blob : shortBlobs)
    {
        Synchronize();
        // A new capture in each round, so the message found below belongs to this round's blob.
        TraceCapture traces;
        mDevice.Send(blob);
        // Sound in itself, but it follows a blob whose end can't be known, so it must not be
        // filed.
        mDevice.Send(ResponseBlob(0x18, 52, 3, {1}));
        ++discarded;
        ASSERT_TRUE(WaitFor([&] { return mSource->GetDiscardedBlobCount() == discarded; }));
        EXPECT_FALSE(mSource->IsSynchronized());
        EXPECT_EQ(-1, mSource->GetNextResponse(nullptr, nullptr, nullptr, nullptr, nullptr, 30, nullptr))
            << "nothing is filed until the stream is aligned again";
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"length is too small"));
    }
    Synchronize();
    mDevice.Send(ResponseBlob(0x18, 53, 4, {2}));
    unsigned char type = 0;
    EXPECT_EQ(0, mSource->GetNextResponse(nullptr, nullptr, &type, nullptr, nullptr, 2000, nullptr));
    EXPECT_EQ(53, type);
}

TEST_F(BlobSource, MeasurementBlobsFileEachChannelsSamplesInOrder)
{
    Synchronize();
    // Mask 0x05, two samples: ch0 s0, ch2 s0, ch0 s1, ch2 s1.
    Bytes blob = {0x20, 16, 0, 0x00, 0, 0, 0x05, 2, 0x01, 0x00, 0x02, 0x00, 0xFF, 0xFF, 0x04, 0x80};
    // The length of 16 is 8 header bytes plus 2 channels x 2 samples x 2 bytes. Samples are signed
    // with the low byte first: FF FF is -1, and 04 80 is 0x8004, or -32764.
    blob[3] = BlobChecksum(blob);
    mDevice.Send(blob);
    ASSERT_TRUE(WaitForSamples(2, 2));
    EXPECT_EQ(1, mSource->GetMeasurementBlobCount());
    EXPECT_EQ(2, mSource->GetNumMeasurementsAvailable(0));
    EXPECT_EQ(0, mSource->GetNumMeasurementsAvailable(1));
    EXPECT_EQ(-1, mSource->GetLatestMeasurement(0)) << "the latest of channel 0 is its second sample";
    EXPECT_EQ(0, mSource->GetNumMeasurementsAvailable(0)) << "taking the latest empties the channel";
    // Taking the latest of channel 0 left channel 2 alone. A limit of -1 reads all that is there.
    EXPECT_EQ((std::vector<int>{2, -32764}), mSource->ReadAvailableMeasurements(2, -1));
    EXPECT_EQ(0, mSource->GetLatestMeasurement(9)) << "no such channel";
}

TEST_F(BlobSource, ManySamplesComeBackWholeAndTheLimitIsKept)
{
    Synchronize();
    // The length is a single byte, and 250 samples would need 508 bytes, so they go as 100, 100
    // and 50. The values run on from 0 to 249 across the blobs, which makes a gap or a swap
    // visible.
    for (int blob = 0; blob < 3; ++blob)
        mDevice.Send(MeasurementBlob(0x02, blob < 2 ? 100 : 50, [&](int, int k) { return blob * 100 + k; }));
    ASSERT_TRUE(WaitForSamples(1, 250));
    std::vector<int> expected(250);
    for (int i = 0; i < 250; ++i)
        expected[static_cast<size_t>(i)] = i;
    // The limited read takes the oldest 30 and leaves the rest in place for the next read.
    EXPECT_EQ(std::vector<int>(expected.begin(), expected.begin() + 30), mSource->ReadAvailableMeasurements(1, 30));
    EXPECT_EQ(std::vector<int>(expected.begin() + 30, expected.end()), mSource->ReadAvailableMeasurements(1, -1));
    EXPECT_TRUE(mSource->ReadAvailableMeasurements(1, -1).empty());
    int out[4] = {};
    // Starts at a value other than 0 to show that the failing call resets it.
    int count = 7;
    EXPECT_EQ(-1, mSource->ReadMeasurements(8, out, nullptr, 4, &count));
    EXPECT_EQ(0, count);
}

TEST_F(BlobSource, CountsThatDoNotFitTheBlobFileNothing)
{
    Synchronize();
    Bytes tooMany = MeasurementBlob(0x03, 2, [](int c, int k) { return c * 10 + k; });
    tooMany[7] = 3; // three samples claimed, two present
    // The checksum is made right again, so that the count is the reason for the refusal. Three
    // samples of two channels would need 8 + 12 = 20 bytes, and the blob has 16.
    tooMany[3] = BlobChecksum(tooMany);
    mDevice.Send(tooMany);
    // 103 samples of one channel would fit the length but not the scratch area.
    Bytes overLimit(8 + 2 * 103, 0);
    overLimit[0] = 0x20;
    // 8 + 206 = 214 fits the length byte, so neither this nor the resize below changes the size.
    overLimit[1] = static_cast<unsigned char>(overLimit.size() > 255 ? 255 : overLimit.size());
    overLimit.resize(overLimit[1]);
    overLimit[6] = 0x01;
    overLimit[7] = 103;
    overLimit[3] = BlobChecksum(overLimit);
    mDevice.Send(overLimit);
    mDevice.Send(MeasurementBlob(0x01, 1, [](int, int) { return 77; }));
    // The reader takes the bytes in order, so once this last sample is there, both blobs before it
    // have been dealt with.
    ASSERT_TRUE(WaitForSamples(0, 1));
    EXPECT_EQ(2, mSource->GetDiscardedBlobCount());
    EXPECT_EQ(std::vector<int>{77}, mSource->ReadAvailableMeasurements(0, -1));
    // Nothing was filed from the first blob, not even the samples that were really present.
    EXPECT_EQ(0, mSource->GetNumMeasurementsAvailable(1));
    EXPECT_TRUE(mSource->IsSynchronized()) << "their lengths were sound";
}

TEST_F(BlobSource, OverwrittenSamplesAndResponsesThatDoNotFitAreCounted)
{
    Synchronize();
    // 2100 samples into a ring of 2000.
    for (int blob = 0; blob < 21; ++blob)
        mDevice.Send(MeasurementBlob(0x08, 100, [&](int, int k) { return blob * 100 + k; }));
    // Waits for the number of blobs, since the number of samples stops at 2000 when the ring is
    // full.
    ASSERT_TRUE(WaitFor([&] { return mSource->GetMeasurementBlobCount() == 21; }));
    // 2100 - 2000 = 100 samples lost. The oldest one kept is therefore number 100, and the other
    // channels' rings are untouched.
    EXPECT_EQ(100u, mSource->GetOverwrittenSamples(3));
    const std::vector<int> kept = mSource->ReadAvailableMeasurements(3, -1);
    ASSERT_EQ(2000u, kept.size());
    EXPECT_EQ(100, kept.front()) << "whole samples are lost, oldest first";
    EXPECT_EQ(0u, mSource->GetOverwrittenSamples(0));

    // 80 responses of 255 bytes into 20,000: the last ones go whole.
    for (int i = 0; i < 80; ++i)
        mDevice.Send(ResponseBlob(0x18, 90, i, Bytes(249, static_cast<unsigned char>(i))));
    // Each response is 249 + 6 = 255 bytes. 78 of them take 19,890 bytes, and the 110 left can't
    // hold another, so two of the 80 are dropped.
    ASSERT_TRUE(WaitFor([&] { return mSource->GetDroppedResponseCount() == 2; }));
    for (int i = 0; i < 78; ++i)
    {
        unsigned char out[249] = {};
        int length = 249;
        unsigned char expected = static_cast<unsigned char>(i);
        ASSERT_EQ(0, mSource->GetNextResponse(out, &length, nullptr, nullptr, &expected, 500, nullptr)) << i;
        ASSERT_EQ(249, length);
        // The last byte is checked because a response cut short at the end of the buffer would
        // show there.
        ASSERT_EQ(i, out[248]);
    }
}

TEST_F(BlobSource, BytesThatFindTheLockTakenAreCountedAndAlignmentIsSought)
{
    Synchronize();
    int saved = 0;
    // While the test holds the lock, the reader can't file what it receives and has to drop it.
    ASSERT_TRUE(mSource->BlobLock()->Lock(100, saved));
    mDevice.Send(MeasurementBlob(0x01, 3, [](int, int k) { return k; }));
    ASSERT_TRUE(WaitFor([&] { return mSource->GetDroppedByteCount() > 0; }));
    // Released before the new synchronisation, which needs the reader to file its bytes again.
    mSource->BlobLock()->Unlock(saved);
    // The whole blob: 8 header bytes and three samples of two bytes.
    EXPECT_EQ(14, mSource->GetDroppedByteCount());
    EXPECT_FALSE(mSource->IsSynchronized());
    Synchronize();
}

TEST_F(BlobSource, ClearingKeepsTheAlignmentAndAStartEmptiesLeftOverSamples)
{
    Synchronize();
    mDevice.Send(MeasurementBlob(0x03, 4, [](int c, int k) { return c + k; }));
    ASSERT_TRUE(WaitForSamples(1, 4));
    EXPECT_EQ(0, mSource->ClearIO());
    EXPECT_EQ(0, mSource->GetNumMeasurementsAvailable(0));
    // Because the alignment is kept, the blob sent next is understood without another
    // synchronisation.
    EXPECT_TRUE(mSource->IsSynchronized());

    // A blob sent after the last stop is still waiting at the next start.
    mDevice.Send(MeasurementBlob(0x02, 2, [](int, int k) { return k; }));
    ASSERT_TRUE(WaitForSamples(1, 2));
    TraceCapture traces;
    EXPECT_EQ(0, mSource->SendCmd(ZIVABlobSource::kStartMeasurements, nullptr, 0, nullptr));
    // The start itself throws away the two samples left over, so a new measurement doesn't begin
    // with old data. The blob count also returns to 0.
    EXPECT_EQ(0, mSource->GetNumMeasurementsAvailable(1));
    EXPECT_TRUE(mSource->IsMeasuring());
    EXPECT_EQ(0, mSource->GetMeasurementBlobCount());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Samples were waiting"));
    EXPECT_EQ(24, mDevice.ReadCommand()[4]);
    EXPECT_EQ(0, mSource->SendCmd(ZIVABlobSource::kStopMeasurements, nullptr, 0, nullptr));
    EXPECT_FALSE(mSource->IsMeasuring());
    // -1 stands for all channels, while 8 is past the last one and is refused.
    EXPECT_EQ(0, mSource->ClearMeasurementBuffer(-1));
    EXPECT_EQ(-1, mSource->ClearMeasurementBuffer(8));
    EXPECT_EQ(0, mSource->ClearResponseBuffer());
}

// --- With the peer program ---

class BlobPeer : public DeviceSourceFixture
{
protected:
    // Must be the first call in a test, since mSource is null until then. It isn't done in a
    // constructor because each test chooses its own peer options.
    void Start(const std::vector<std::string>& options = {})
    {
        mPeer = std::make_unique<BrightwingPeer>(options);
        mSource = new LoopbackBlobSource(&Server(), mPeer->TakeHostEnd());
        Server().AddSource(mSource);
        mSource->Connect();
        ASSERT_EQ(0, mSource->SendCmdAndGetResponse(26, nullptr, 0, nullptr, nullptr, 2000, nullptr));
    }
    ~BlobPeer() override
    {
        // The brain goes first, so the peer is still there at the other end while the source is
        // taken down.
        DeleteBrain();
        mPeer.reset();
    }
    // The commands of a type the peer received.
    std::vector<PeerCommand> Received(int type)
    {
        // Holds the commands in the order they were received since the peer started, so the counts
        // in the tests add up over several calls.
        std::vector<PeerCommand> found;
        for (const PeerCommand& command : mPeer->Commands())
            if (command.type == type)
                found.push_back(command);
        return found;
    }

    std::unique_ptr<BrightwingPeer> mPeer;
    LoopbackBlobSource* mSource = nullptr;
};

TEST_F(BlobPeer, ThePeriodGoesAsTicksAndComesBack)
{
    Start();
    EXPECT_EQ(0, mSource->SetMeasurementPeriod(0.05, 1, 2000));
    ASSERT_EQ(1u, Received(27).size());
    // 0.05 s is 50 ticks, sent as four bytes with the lowest first.
    EXPECT_EQ((Bytes{50, 0, 0, 0}), Received(27)[0].data);
    EXPECT_NEAR(0.05, mSource->GetMeasurementPeriod(1, 2000), 1e-12);
    // 70 s is more than 65535 ticks. The call succeeds all the same and sends the limit, FF FF 00
    // 00.
    EXPECT_EQ(0, mSource->SetMeasurementPeriod(70.0, 1, 2000));
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0, 0}), Received(27)[1].data) << "held at the largest period";
}

TEST_F(BlobPeer, APeriodNotReportedIsAMillionSeconds)
{
    Start({"silent=28"});
    // A period that can't be read comes back as this very large number and not as a negative value
    // or an error code, so a caller has to check for it.
    EXPECT_EQ(1000000.0, mSource->GetMeasurementPeriod(1, 50));
}

TEST_F(BlobPeer, ResponsesWithBadChecksumsAreIgnored)
{
    Start({"badsum=1"});
    // The exchange succeeds, so a response with a bad checksum neither counts as the answer nor
    // ends the wait for the good one.
    EXPECT_EQ(0, mSource->SetMeasurementPeriod(0.02, 1, 2000));
    EXPECT_NEAR(0.02, mSource->GetMeasurementPeriod(1, 2000), 1e-12);
}

TEST_F(BlobPeer, MemoryGoesInPiecesTheDeviceTakes)
{
    Start();
    std::vector<unsigned char> read(10000);
    ASSERT_EQ(0, mSource->ReadNonVolatileMemory(-1, read.data(), 100, 10000, 10000, nullptr));
    const std::vector<PeerCommand> reads = Received(39);
    ASSERT_EQ(2u, reads.size());
    // The request is the first argument as one byte (-1 gives FF), four address bytes and two
    // length bytes, low byte first: 00 18 is 0x1800 = 6144. The second piece starts at 100 + 6144
    // = 6244.
    EXPECT_EQ((Bytes{0xFF, 100, 0, 0, 0, 0x00, 0x18}), reads[0].data) << "6144 bytes from 100";
    EXPECT_EQ((Bytes{0xFF, 0x64, 0x18, 0, 0, 0x10, 0x0F}), reads[1].data) << "3856 bytes from 6244";
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(static_cast<unsigned char>((100 + i) * 7 + 3), read[static_cast<size_t>(i)]) << i;

    std::vector<unsigned char> written(500);
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<unsigned char>(i ^ 0x5A);
    ASSERT_EQ(0, mSource->WriteNonVolatileMemory(-1, written.data(), 2000, 500, 10000, nullptr));
    const std::vector<PeerCommand> writes = Received(33);
    // 500 bytes go as 244 + 244 + 12. A full piece is 250 bytes: one for the first argument, four
    // for the address, one for the count and 244 of data.
    ASSERT_EQ(3u, writes.size());
    EXPECT_EQ(250u, writes[0].data.size());
    EXPECT_EQ(244, writes[0].data[5]);
    EXPECT_EQ(244, writes[1].data[5]);
    EXPECT_EQ(12, writes[2].data[5]);
    EXPECT_EQ((Bytes{0xFF, 0xB8, 0x09, 0, 0}), Bytes(writes[2].data.begin(), writes[2].data.begin() + 5))
        << "the last piece at 2488";

    // Equal bytes are not written again; others once.
    EXPECT_EQ(0, mSource->WriteNonVolatileMemoryIfChanged(-1, written.data(), 2000, 500, 10000, nullptr));
    // Still the three writes from before, so the equal bytes caused none.
    EXPECT_EQ(3u, Received(33).size());
    written[499] ^= 0xFF;
    EXPECT_EQ(0, mSource->WriteNonVolatileMemoryIfChanged(-1, written.data(), 2000, 500, 10000, nullptr));
    // One changed byte, in the last piece, sends all three pieces again: the comparison covers the
    // whole block and not each piece.
    EXPECT_EQ(6u, Received(33).size());
}

TEST_F(BlobPeer, TwoPartAndErrorAnswersOfTheMemoryCommands)
{
    Start({"twopart=39", "error=33"});
    unsigned char read[100] = {};
    // The answer arrives in two parts and must be joined without a gap, which the check of each
    // byte below shows.
    ASSERT_EQ(0, mSource->ReadNonVolatileMemory(-1, read, 0, 100, 2000, nullptr));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(static_cast<unsigned char>(i * 7 + 3), read[i]);
    EXPECT_EQ(-1, mSource->WriteNonVolatileMemory(-1, read, 0, 10, 2000, nullptr));
    EXPECT_EQ(1u, Received(33).size()) << "the first error ends the write";
}
} // namespace
