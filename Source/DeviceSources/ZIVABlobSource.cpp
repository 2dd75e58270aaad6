/*
 * Turns commands into checksummed blobs for the transport and cuts the bytes that come back into
 * blobs again. Incoming bytes pass through BlobReadCallback, which has two modes: until the echo
 * of the last synchronisation command is found it searches for it, and after that it collects blob
 * after blob by their length bytes. Complete blobs are sorted into the channel rings or the
 * response ring, from which the sending side polls its answer. An answer belongs to a command when
 * it carries the same rolling counter. InitDevice must have run before commands are exchanged,
 * because it makes the rings and the lock.
 */
#include "ZIVABlobSource.h"

#include "GCheckedNumbers.h"
#include "GCircularBuffer.h"
#include "GDeviceIO.h"
#include "GQZTThread.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SPriorityMutex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const int kLockTimeoutMs = 2000;
const int kResponseBufferBytes = 20000;
const int kSyncRingBytes = 255;
// Six header bytes plus the 20 bytes of the pattern. The command itself is 25 bytes long, since a
// command header has five.
const int kEchoLength = 26;
// With the five header bytes this makes 255, the largest value the one-byte length field can hold
// and the size of the blob arrays.
const int kLargestData = 250;
// Most samples per channel one measurement blob may carry.
const int kMostSamplesPerBlob = 102;
const int kReadChunk = 100;
// Such a read is answered in several blobs. One carries at most 249 data bytes (255 less 6), so
// 6144 bytes need at least 25 blobs, or 6294 bytes with headers, which the response ring can hold.
const int kLargestMemoryRead = 6144;
// Six bytes of memory ID, address and count go in front of the data, and 6 + 244 = 250 is
// kLargestData.
const int kLargestMemoryWrite = 244;
const int kPollMs = 10;

std::wstring Hex(int value)
{
    return GTextUtils::ConvertIntToHexString(value & 0xFF, true);
}

void Trace(const std::wstring& text, const char* function, int line)
{
    GUtils::Trace(text, __FILE__, function, line);
}

// Writes the low bytes of value first: 6144 (1800h) in two bytes becomes 00h, 18h. The value is
// shifted as unsigned, so a negative one gives its two's complement bytes.
void PutLittleEndian(unsigned char* bytes, long value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((static_cast<unsigned long>(value) >> (8 * i)) & 0xFF);
}
} // namespace

const unsigned char ZIVABlobSource::kSyncPattern[kSyncPatternLength] = {
    0x53, 0x79, 0x6E, 0x63, 0xA5, 0x5A, 0x0F, 0xF0, 0x3C, 0xC3, 0x96, 0x69, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF1};

unsigned char ZIVABlobSource::Checksum(const unsigned char* blob, int length)
{
    // Byte 3 is left out because it holds the checksum itself. A start command with counter 255
    // has the bytes 64, 5, 255 and 24 around it: the sum is 348, and 348 - 256 = 92 is stored.
    unsigned sum = blob[0] + blob[1] + blob[2];
    for (int i = 4; i < length; ++i)
        sum += blob[i];
    return static_cast<unsigned char>(sum & 0xFF);
}

ZIVABlobSource::ZIVABlobSource(int type, GStdObject* parent) : ZIVABufferedMeasurementSource(type, parent) {}

ZIVABlobSource::~ZIVABlobSource()
{
    // The handlers read the rings: they stop while everything still exists.
    ShutDownActivity();
    // Must come before the deletes: the read callback uses the rings and the lock.
    StopDeviceReading();
    // The channel and response rings were given the lock's address, so the lock is freed after
    // them.
    delete mSyncRing;
    for (GCircularBuffer* buffer : mChannelBuffers)
        delete buffer;
    mChannelBuffers.clear();
    delete mResponseBuffer;
    if (mLock)
    {
        GQZTThread::OSDestroyMutex(mLock->mutex);
        delete mLock;
    }
}

int ZIVABlobSource::InitDevice(const GPortRef*)
{
    // The transport must exist but not be open yet, so that no bytes arrive before the rings are
    // there to take them.
    if (!GUtils::Assert(mDeviceIO != nullptr && !mDeviceIO->IsOpen(), __FILE__, "ZIVABlobSource::InitDevice",
                        __LINE__))
        return -1;
    // The lock comes first because the rings below are handed its address. Each object is made
    // only when it is missing, so a second call keeps the existing ones.
    if (!mLock)
    {
        mLock = new SPriorityMutex;
        mLock->priorityLevel = mDeviceIO->SetAuxValue(GQZTThread::kPriorityTimeCritical);
        mLock->mutex = GQZTThread::OSCreateMutex(std::wstring());
    }
    if (mChannelBuffers.empty())
        for (int channel = 0; channel < mDeviceIO->GetChannelCount(); ++channel)
        {
            // A sample is stored as a 4-byte int, so the ring has room for mBufferLength samples.
            // mLatestSamples grows in the same step and shares the channel index.
            auto* buffer = new GCircularBuffer(mBufferLength * 4);
            buffer->SetLock(mLock);
            mChannelBuffers.push_back(buffer);
            mLatestSamples.push_back(0);
        }
    if (!mResponseBuffer)
    {
        mResponseBuffer = new GCircularBuffer(kResponseBufferBytes);
        mResponseBuffer->SetLock(mLock);
    }
    // This ring gets no lock of its own: the code that touches it after this point runs between
    // LockBlobs and UnlockBlobs.
    if (!mSyncRing)
        mSyncRing = new GCircularBuffer(kSyncRingBytes);
    // Registered last, when everything the callback uses exists.
    mDeviceIO->SetCallback(&ZIVABlobSource::BlobReadCallback, this);
    return 0;
}

bool ZIVABlobSource::LockBlobs(int& savedLevel)
{
    // Also false before InitDevice has made the lock. After true, the caller must hand savedLevel
    // back to UnlockBlobs on every path out.
    return mLock && mLock->Lock(kLockTimeoutMs, savedLevel);
}

void ZIVABlobSource::UnlockBlobs(int savedLevel)
{
    mLock->Unlock(savedLevel);
}

// --- Sending ---

int ZIVABlobSource::SendCmd(unsigned char type, const unsigned char* data, int length, unsigned char* counter)
{
    if (!mDeviceIO)
        return -1;
    // Null data means an empty command, whatever length says.
    if (!data)
        length = 0;
    if (!GUtils::Assert(length >= 0 && length <= kLargestData, __FILE__, "ZIVABlobSource::SendCmd", __LINE__))
        return -1;
    switch (type)
    {
    case kStartMeasurements:
        // Samples left from before (a blob the device sent after the last
        // stop) would be taken for the new run's first.
        if (GetNumMeasurementsAvailable(1) != 0)
        {
            Trace(L"Samples were waiting when measurements started; every channel buffer is emptied",
                  "ZIVABlobSource::SendCmd", __LINE__);
            ClearMeasurementBuffer(-1);
        }
        // Reset before the command is written, so that the first blob of the new run already
        // counts from zero.
        mMeasurementBlobCount = 0;
        mMeasuring = true;
        break;
    case kStopMeasurements:
    case kSynchronize:
        mMeasuring = false;
        break;
    default:
        break;
    }
    // The counter this blob carries; the next one gets one less (255 after 0).
    const unsigned char rolling = mRollingCounter.fetch_sub(1);
    // Must precede the write: the echo can reach the reader thread as soon as the command is out,
    // and it is recognised by this counter.
    if (type == kSynchronize)
        ResetSynchronization(rolling);

    unsigned char blob[255] = {};
    // The top three bits tell the kind of blob. Commands use 40h; the receiving side knows 20h for
    // measurements and 80h or A0h for responses.
    blob[0] = 0x40;
    // The length counts the whole blob, header included: the 7 data bytes of a memory read give
    // 12.
    blob[1] = static_cast<unsigned char>(length + 5);
    blob[2] = rolling;
    // The caller needs this value to recognise the answer, which carries it back as its signature.
    if (counter)
        *counter = rolling;
    blob[4] = type;
    if (length > 0)
        std::memcpy(blob + 5, data, static_cast<size_t>(length));
    // The pattern takes the place of caller data, so a synchronisation command must come without
    // any.
    if (type == kSynchronize)
    {
        GUtils::Assert(length == 0, __FILE__, "ZIVABlobSource::SendCmd", __LINE__);
        blob[1] = 5 + kSyncPatternLength;
        std::memcpy(blob + 5, kSyncPattern, kSyncPatternLength);
    }
    // Computed last, since it covers every other byte of the blob, the length and the pattern
    // included.
    blob[3] = Checksum(blob, blob[1]);
    int count = blob[1];
    const int result = mDeviceIO->Write(blob, &count);
    if (GUtils::IsLogging())
        Trace(L"Blob cmd sent: " + Hex(type) + L"h ; length = " + Hex(blob[1]) + L"h ; rolling counter = " +
                  Hex(rolling) + L"h ",
              "ZIVABlobSource::SendCmd", __LINE__);
    if (result != 0)
        Trace(L"\nError writing " + Hex(type) + L"h cmd blob to device.\n", "ZIVABlobSource::SendCmd", __LINE__);
    return result;
}

void ZIVABlobSource::ResetSynchronization(unsigned char counter)
{
    int saved = 0;
    if (!LockBlobs(saved))
        return;
    // All of this changes under one hold of the lock, so the reader thread cannot see the new
    // counter together with bytes from the old alignment. Responses still waiting are lost as
    // well.
    ClearResponseBuffer();
    mSyncRing->Clear();
    mCollected = 0;
    mSynchronized = false;
    mSyncCounter = counter;
    UnlockBlobs(saved);
}

// --- Receiving, on the transport's reader thread ---

int ZIVABlobSource::BlobReadCallback(const unsigned char* bytes, int count, void* context)
{
    auto* source = static_cast<ZIVABlobSource*>(context);
    // Bytes that arrive without a source or its rings are ignored. The return value is 0 in every
    // case, also when bytes are dropped.
    if (!source || !source->mLock || !source->mResponseBuffer || !bytes)
        return 0;
    int position = 0;
    // The lock is taken anew for each piece, so a long batch does not keep other threads from the
    // rings until its end.
    while (position < count)
    {
        int saved = 0;
        if (!source->LockBlobs(saved))
        {
            // What is left of the batch is lost, and with it the blob
            // boundaries: the next synchronisation realigns the stream.
            source->mDroppedBytes += count - position;
            source->mSynchronized = false;
            Trace(L"Blob lock not had: " + GTextUtils::ConvertIntToString(count - position) +
                      L" received bytes dropped",
                  "ZIVABlobSource::BlobReadCallback", __LINE__);
            return 0;
        }
        const int chunk = std::min(count - position, 255);
        int consumed = 0;
        // Both functions stop right after the echo or blob they complete, so the mode is chosen
        // again for the bytes behind it. Each consumes at least one byte, which keeps the loop
        // moving.
        if (!source->mSynchronized)
            consumed = source->SeekSynchronization(bytes + position, chunk);
        else
            consumed = source->CollectBlob(bytes + position, chunk);
        position += consumed;
        source->UnlockBlobs(saved);
    }
    return 0;
}

int ZIVABlobSource::SeekSynchronization(const unsigned char* bytes, int count)
{
    // Whatever was being received belongs to the lost alignment.
    mCollected = 0;
    for (int i = 0; i < count; ++i)
    {
        // Bytes go in one at a time, so that the echo is tested at every possible position, also
        // when it is split over two batches.
        mSyncRing->Write(bytes + i, 1);
        const int held = mSyncRing->GetNumBytesAvailable();
        if (held < kEchoLength)
            continue;
        unsigned char last[kEchoLength];
        // Looks at the newest 26 bytes without removing them: with 30 bytes held the window starts
        // at offset 4.
        mSyncRing->Peek(last, held - kEchoLength, kEchoLength);
        // The counter rejects the echo of an earlier synchronisation command, whose pattern is the
        // same. The checksum is compared last, over the whole window.
        if ((last[0] & 0xE0) == 0xA0 && last[1] == kEchoLength && last[4] == kSynchronize &&
            last[5] == mSyncCounter && std::memcmp(last + 6, kSyncPattern, kSyncPatternLength) == 0 &&
            last[3] == Checksum(last, kEchoLength))
        {
            std::memcpy(mBlob, last, kEchoLength);
            mSynchronized = true;
            // The echo is also the response to the synchronisation command, so it is filed for the
            // sender that waits for it.
            if (mResponseBuffer->GetNumBytesAvailable() + kEchoLength <= kResponseBufferBytes)
                mResponseBuffer->Write(last, kEchoLength);
            else
                ++mDroppedResponses;
            mCollected = 0;
            // Tells the callback where the first blob begins: if the echo ends at index 40, the
            // bytes from 41 on go to CollectBlob.
            return i + 1;
        }
    }
    // Everything was consumed, but the start of an echo stays in the ring and is completed by the
    // next batch.
    return count;
}

int ZIVABlobSource::CollectBlob(const unsigned char* bytes, int count)
{
    // Handles at most one blob per call. A blob cut off by the end of the batch stays in mBlob,
    // with mCollected as its fill level, and the next call continues it.
    int consumed = 0;
    while (consumed < count)
    {
        mBlob[mCollected++] = bytes[consumed++];
        // The length is in byte 1 and the checksum in byte 3, so nothing can be judged before four
        // bytes are there.
        if (mCollected < 4)
            continue;
        const int length = mBlob[1];
        // Tested once per blob. A measurement blob needs 8 bytes because its channel mask and
        // sample count are bytes 6 and 7; a response needs 6 because its signature is byte 5.
        if (mCollected == 4)
        {
            // A length that cannot hold its own header would never complete
            // (or be read past its end): the stream is no longer aligned.
            const int least = (mBlob[0] & 0xE0) == 0x20 ? 8 : 6;
            if (length < least)
            {
                LoseAlignment(L"Blob discarded: its length is too small for its header");
                return consumed;
            }
        }
        if (mCollected >= length)
        {
            // A bad checksum costs this one blob. The alignment is kept, and the next byte is
            // taken as the first of a new blob.
            if (mBlob[3] == Checksum(mBlob, length))
                FileBlob();
            else if (GUtils::IsLogging())
                Trace(L"Input blob discarded because of bad checksum.", "ZIVABlobSource::CollectBlob", __LINE__);
            mCollected = 0;
            return consumed;
        }
    }
    return consumed;
}

void ZIVABlobSource::LoseAlignment(const wchar_t* why)
{
    Trace(why, "ZIVABlobSource::LoseAlignment", __LINE__);
    ++mDiscardedBlobs;
    mCollected = 0;
    // Old bytes must not join with new ones to form an echo. The expected counter stays as it was,
    // so a later synchronisation command, which sets a new one, is what normally ends the search.
    mSyncRing->Clear();
    mSynchronized = false;
}

void ZIVABlobSource::StopDeviceReading()
{
    if (!mDeviceIO)
        return;
    // Closed before the callback is taken away, so the reader is not running while its target
    // changes. A second call, as from a base destructor after a derived one, finds the device
    // closed.
    if (mDeviceIO->IsOpen())
        mDeviceIO->Close();
    mDeviceIO->SetCallback(nullptr, nullptr);
}

void ZIVABlobSource::FileBlob()
{
    const int length = mBlob[1];
    // The low five bits are flags that GetNextResponse reads. B8h, for example, is kind A0h with
    // the flags 10h and 08h: a response in a single blob.
    const int kind = mBlob[0] & 0xE0;
    if (kind == 0x20)
        ProcessMeasurementBlob(mBlob);
    else if (kind == 0x80 || kind == 0xA0)
    {
        // A response cut short would make every later one misread: it goes
        // whole or not at all.
        if (mResponseBuffer->GetNumBytesAvailable() + length <= kResponseBufferBytes)
            mResponseBuffer->Write(mBlob, length);
        else
        {
            ++mDroppedResponses;
            Trace(L"Response blob dropped: the response buffer is full", "ZIVABlobSource::FileBlob", __LINE__);
        }
    }
    else if (GUtils::IsLogging())
        Trace(L"Unrecognized blob received: type = " + Hex(kind) + L"h ; length = " + Hex(length) + L"h",
              "ZIVABlobSource::FileBlob", __LINE__);
}

int ZIVABlobSource::ProcessMeasurementBlob(const unsigned char* blob)
{
    // Byte 6 is the channel mask and byte 7 the number of samples per channel; 16-bit samples
    // follow from byte 8, one for each channel in turn. Mask 05h means channels 0 and 2, and with
    // 3 samples each the blob needs 8 + 2 * 2 * 3 = 20 bytes.
    const int length = blob[1];
    const int mask = blob[6];
    const int m = blob[7];
    int channels[8];
    int n = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (mask & (1 << bit))
            channels[n++] = bit;
    // Counts the blob cannot hold are not the device's samples: nothing of
    // it is filed.
    if (8 + 2 * n * m > length || m > kMostSamplesPerBlob)
    {
        ++mDiscardedBlobs;
        Trace(L"Measurement blob discarded: its counts do not fit its length", "ZIVABlobSource::ProcessMeasurementBlob",
              __LINE__);
        return mMeasurementBlobCount;
    }
    // The channels were gathered in ascending order, so testing the last one covers them all. If
    // it has no ring, no channel of the blob is stored.
    if (n > 0 && m > 0 && channels[n - 1] < static_cast<int>(mChannelBuffers.size()))
    {
        // The length test alone would let one channel have up to 123 samples, so the separate
        // limit on m is what keeps k inside this array.
        int samples[kMostSamplesPerBlob];
        for (int p = 0; p < n; ++p)
        {
            for (int k = 0; k < m; ++k)
            {
                // With two channels, the second sample (k = 1) of the second channel (p = 1) is at
                // 8 + 2 * (1 * 2 + 1) = 14.
                const int offset = 8 + 2 * (k * n + p);
                // Going through the 16-bit signed type keeps the sign: the bytes FEh, FFh become
                // -2, not 65534.
                samples[k] = static_cast<std::int16_t>(static_cast<std::uint16_t>(blob[offset] | (blob[offset + 1] << 8)));
            }
            mChannelBuffers[static_cast<size_t>(channels[p])]->Write(samples, 4 * m);
            // Kept outside the ring, so the newest value can still be given after the samples have
            // been read or cleared.
            mLatestSamples[static_cast<size_t>(channels[p])] = samples[m - 1];
        }
    }
    return ++mMeasurementBlobCount;
}

// --- Responses ---

int ZIVABlobSource::GetNextResponse(unsigned char* destination, int* length, unsigned char* commandType, bool* error,
                                    const unsigned char* expectedSignature, int timeoutMs, const bool* abort)
{
    if (!GUtils::Assert(mResponseBuffer != nullptr, __FILE__, "ZIVABlobSource::GetNextResponse", __LINE__))
        return -1;
    bool errorFlag = false;
    // On entry length is the room in destination, on return the number of bytes copied. Without it
    // the capacity is 0 and the payload is read but dropped.
    const int capacity = length ? *length : 0;
    int copied = 0;
    bool started = false;
    bool complete = false;
    bool failed = false;
    unsigned char type = 0;
    unsigned char signature = 0;
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    // The time slept counts too, so that a clock that stands still (a test's)
    // cannot keep a sender waiting for ever.
    std::uint32_t slept = 0;
    const auto aborted = [abort] { return abort && *abort; };
    for (;;)
    {
        // Unsigned subtraction stays right when the millisecond counter wraps: from FFFFFFF0h to
        // 10h is 32 ms.
        const std::uint32_t elapsed = std::max(GTimeUtils::GetMilliseconds() - start, slept);
        // A response that is complete ends the loop here and counts as success, even if the time
        // ran out during the same pass. With a timeout of 0 the ring is still looked at if no
        // millisecond has passed.
        if (static_cast<std::int64_t>(elapsed) > timeoutMs || aborted() || complete || failed)
            break;
        if (mResponseBuffer->GetNumBytesAvailable() == 0)
        {
            GUtils::Sleep(kPollMs);
            slept += kPollMs;
            continue;
        }
        unsigned char blob[255];
        // The first four bytes give the length of the rest. Blobs are put into the ring whole, so
        // a short read is treated as a failure and not waited out.
        if (mResponseBuffer->Read(blob, 4) < 4)
        {
            if (GUtils::IsLogging())
                Trace(L"Unable to read complete blob header!", "ZIVABlobSource::GetNextResponse", __LINE__);
            failed = true;
            break;
        }
        const int blobLength = blob[1];
        // Anything shorter has no type and signature, and the payload size below would be
        // negative.
        if (blobLength < 6)
        {
            if (GUtils::IsLogging())
                Trace(L"Reported blob length is too small for cmd response header!", "ZIVABlobSource::GetNextResponse",
                      __LINE__);
            failed = true;
            break;
        }
        if (mResponseBuffer->Read(blob + 4, blobLength - 4) < blobLength - 4)
        {
            if (GUtils::IsLogging())
                Trace(L"Unable to read complete blob!", "ZIVABlobSource::GetNextResponse", __LINE__);
            failed = true;
            break;
        }
        const int payload = blobLength - 6;
        const int flags = blob[0];
        // Flag 04h marks an error answer. It is complete by itself and replaces what earlier blobs
        // had put into destination.
        if (flags & 0x04)
        {
            complete = true;
            errorFlag = true;
            type = blob[4];
            signature = blob[5];
            copied = std::min(payload, capacity);
            if (destination && copied > 0)
                std::memcpy(destination, blob + 6, static_cast<size_t>(copied));
        }
        else
        {
            // Flag 08h marks the first blob of a response and 10h the last. A second first blob,
            // or a later one without a first, means the sequence is broken and the call fails.
            if (flags & 0x08)
            {
                if (started)
                {
                    failed = true;
                    break;
                }
                started = true;
                type = blob[4];
                signature = blob[5];
            }
            else if (!started)
            {
                failed = true;
                break;
            }
            // What does not fit is cut off without an error. With room for 300 bytes and two blobs
            // of 249, the second adds 51.
            const int take = std::max(0, std::min(payload, capacity - copied));
            if (destination && take > 0)
                std::memcpy(destination + copied, blob + 6, static_cast<size_t>(take));
            copied += take;
            if (flags & 0x10)
                complete = true;
        }
        // A late answer to an earlier command (one that timed out) is not
        // this command's: it is dropped and the wait goes on.
        if (complete && expectedSignature && signature != *expectedSignature)
        {
            if (GUtils::IsLogging())
                Trace(L"Blob cmd response signature did not match: expected signature = " + Hex(*expectedSignature) +
                          L"h ; received signature = " + Hex(signature) + L"h ; the response is discarded",
                      "ZIVABlobSource::GetNextResponse", __LINE__);
            // Starts over for the next response in the ring. The clock is not reset, so stale
            // answers use up the same timeout.
            complete = false;
            started = false;
            errorFlag = false;
            copied = 0;
        }
    }
    // The outputs are filled on failure too, so a caller must look at the return value before
    // using them.
    if (length)
        *length = copied;
    if (error)
        *error = errorFlag;
    if (commandType)
        *commandType = type;
    if (failed)
        return -1;
    if (!complete)
    {
        if (GUtils::IsLogging() && !aborted())
            Trace(L"Timed out waiting for blob command response.", "ZIVABlobSource::GetNextResponse", __LINE__);
        return -1;
    }
    return 0;
}

int ZIVABlobSource::SendCmdAndGetResponse(unsigned char type, const unsigned char* data, int length,
                                          unsigned char* destination, int* destinationLength, int timeoutMs,
                                          const bool* abort)
{
    unsigned char counter = 0;
    const int sent = SendCmd(type, data, length, &counter);
    // Nothing is waited for when the write failed, since no answer would come.
    if (sent != 0)
        return sent;
    unsigned char returned = 0;
    bool error = false;
    const int result = GetNextResponse(destination, destinationLength, &returned, &error, &counter, timeoutMs, abort);
    if (result != 0)
    {
        if (GUtils::IsLogging())
            Trace(L"\nError waiting for response to " + Hex(type) + L"h blob cmd.\n",
                  "ZIVABlobSource::SendCmdAndGetResponse", __LINE__);
        return result;
    }
    // The payload may already be in destination here and below, although the call fails; it counts
    // only with a result of 0.
    if (error)
    {
        if (GUtils::IsLogging())
            Trace(L"\nBlob device reported an error over the wire. cmd sent = " + Hex(type) + L"h. cmd returned = " +
                      Hex(returned) + L"h.\n",
                  "ZIVABlobSource::SendCmdAndGetResponse", __LINE__);
        return -1;
    }
    if (returned != type)
    {
        if (GUtils::IsLogging())
            Trace(L"\nBlob device reported cmd response mismatch. cmd sent = " + Hex(type) + L"h. cmd returned = " +
                      Hex(returned) + L"h.\n",
                  "ZIVABlobSource::SendCmdAndGetResponse", __LINE__);
        return -1;
    }
    return 0;
}

// --- Measurement period ---

int ZIVABlobSource::SetMeasurementPeriod(double period, int channel, int timeoutMs)
{
    // The channel matters for finding the legal period but is not sent, since the command carries
    // nothing except the tick count.
    const double legal = CalculateNearestLegalMeasurementPeriod(period, channel);
    // Adding 0.5 before floor rounds to the nearest tick, so a quotient of 19.9999 gives 20 and
    // not 19.
    const long ticks = GCheckedNumbers::ClampToInteger<std::int32_t>(
        std::floor(legal / GetMeasurementPeriodTick() + 0.5), 0);
    unsigned char data[4];
    PutLittleEndian(data, ticks, 4);
    return SendCmdAndGetResponse(kSetMeasurementPeriod, data, 4, nullptr, nullptr, timeoutMs, nullptr);
}

double ZIVABlobSource::GetMeasurementPeriod(int, int timeoutMs)
{
    // Starts as zeros, so high bytes missing from a short answer count as 0.
    unsigned char data[4] = {};
    int length = 4;
    if (SendCmdAndGetResponse(kGetMeasurementPeriod, nullptr, 0, data, &length, timeoutMs, nullptr) != 0)
        return 1000000.0;
    // Put together as unsigned, so that moving the top byte up by 24 bits cannot overflow a signed
    // int. The bytes 10h, 27h, 0, 0 give 10000 ticks.
    const auto ticks = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
                                                 (static_cast<std::uint32_t>(data[2]) << 16) |
                                                 (static_cast<std::uint32_t>(data[3]) << 24));
    return ticks * GetMeasurementPeriodTick();
}

// --- Measurement buffers ---

int ZIVABlobSource::GetNumMeasurementsAvailable(int channel)
{
    // A channel without a ring has no samples; before InitDevice that is true of every channel.
    if (channel < 0 || channel >= static_cast<int>(mChannelBuffers.size()))
        return 0;
    return mChannelBuffers[static_cast<size_t>(channel)]->GetNumBytesAvailable() / 4;
}

int ZIVABlobSource::ReadMeasurements(int channel, int* destination, std::int64_t*, int maximum, int* count)
{
    if (count)
        *count = 0;
    if (channel < 0 || channel >= static_cast<int>(mChannelBuffers.size()))
        return -1;
    // Takes the samples out of the ring. The destination needs room for maximum ints, and a
    // negative maximum reads nothing.
    const int bytes = mChannelBuffers[static_cast<size_t>(channel)]->Read(destination, 4 * std::max(0, maximum));
    if (count)
        *count = bytes / 4;
    return 0;
}

std::vector<int> ZIVABlobSource::ReadAvailableMeasurements(int channel, int maximum)
{
    std::vector<int> samples;
    // The number is fixed here, so samples that arrive during the loop wait for the next call and
    // a fast device cannot keep it running. A negative maximum asks for all that are waiting.
    const int available = GetNumMeasurementsAvailable(channel);
    const int target = maximum < 0 ? available : std::min(maximum, available);
    samples.reserve(static_cast<size_t>(std::max(target, 0)));
    int chunk[kReadChunk];
    while (static_cast<int>(samples.size()) < target)
    {
        // 250 waiting samples are read as 100, 100 and 50.
        const int wanted = std::min(kReadChunk, target - static_cast<int>(samples.size()));
        int got = 0;
        ReadMeasurements(channel, chunk, nullptr, wanted, &got);
        samples.insert(samples.end(), chunk, chunk + got);
        // Fewer than counted means the ring was emptied or read elsewhere meanwhile, so the loop
        // ends with what it has.
        if (got < wanted)
            break;
    }
    return samples;
}

int ZIVABlobSource::GetLatestMeasurement(int channel)
{
    if (channel < 0 || channel >= static_cast<int>(mChannelBuffers.size()))
        return 0;
    int saved = 0;
    // Held over both steps: a blob filed between reading the value and clearing the ring would
    // lose its samples unseen.
    if (!LockBlobs(saved))
        return 0;
    const int latest = mLatestSamples[static_cast<size_t>(channel)];
    // The samples waiting in the ring are thrown away, yet the latest value stays, so a second
    // call returns it again until a new blob arrives. A result of 0 can be a sample, an unknown
    // channel or a lock that was not had.
    mChannelBuffers[static_cast<size_t>(channel)]->Clear();
    UnlockBlobs(saved);
    return latest;
}

std::uint32_t ZIVABlobSource::GetOverwrittenSamples(int channel)
{
    if (channel < 0 || channel >= static_cast<int>(mChannelBuffers.size()))
        return 0;
    return mChannelBuffers[static_cast<size_t>(channel)]->GetOverwrittenBytes() / 4;
}

int ZIVABlobSource::ClearMeasurementBuffer(int channel)
{
    // -1 stands for all channels. The loop ends at the first ring that cannot be cleared, and the
    // ones after it keep their samples.
    if (channel == -1)
    {
        for (GCircularBuffer* buffer : mChannelBuffers)
            if (!buffer->Clear())
                return -1;
        return 0;
    }
    if (channel < 0 || channel >= static_cast<int>(mChannelBuffers.size()))
        return -1;
    return mChannelBuffers[static_cast<size_t>(channel)]->Clear() ? 0 : -1;
}

int ZIVABlobSource::ClearResponseBuffer()
{
    if (!mResponseBuffer)
        return -1;
    return mResponseBuffer->Clear() ? 0 : -1;
}

int ZIVABlobSource::ClearIO()
{
    if (mDeviceIO)
        if (const int cleared = mDeviceIO->ClearIO(); cleared != 0)
            return cleared;
    // Without the lock InitDevice has not run, so there are no rings to empty.
    if (!mLock)
        return 0;
    int saved = 0;
    if (!LockBlobs(saved))
        return -1;
    mResponseBuffer->Clear();
    for (GCircularBuffer* buffer : mChannelBuffers)
        buffer->Clear();
    mSyncRing->Clear();
    // The partly received blob is dropped while mSynchronized is left alone, so the next byte to
    // arrive is taken as the first of a blob.
    mCollected = 0;
    UnlockBlobs(saved);
    return 0;
}

// --- Non-volatile memory ---

int ZIVABlobSource::ReadNonVolatileMemory(int memoryID, unsigned char* destination, int address, int count,
                                          int timeoutMs, const bool* abort)
{
    // The last byte touched is address + count - 1: 16 bytes from address 0 need a highest address
    // of at least 15.
    if (!GUtils::Assert(GetMaxNonVolatileMemAddr(memoryID) >= address + count - 1, __FILE__,
                        "ZIVABlobSource::ReadNonVolatileMemory", __LINE__))
        return -1;
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    int total = 0;
    int result = 0;
    while (result == 0 && total < count && !(abort && *abort))
    {
        // The timeout covers the whole transfer, so each piece gets what the earlier ones left of
        // it.
        const int elapsed = static_cast<int>(GTimeUtils::GetMilliseconds() - start);
        if (elapsed > timeoutMs)
            break;
        // 10000 bytes are asked for as 6144 and 3856.
        const int chunk = std::min(count - total, kLargestMemoryRead);
        unsigned char data[7];
        data[0] = static_cast<unsigned char>(memoryID);
        PutLittleEndian(data + 1, address, 4);
        PutLittleEndian(data + 5, chunk, 2);
        // Goes in as the room for this piece and comes back as the bytes received. After a short
        // answer the next request starts where it ended.
        int received = chunk;
        result = SendCmdAndGetResponse(kReadNonVolatileMemory, data, 7, destination + total, &received,
                                       timeoutMs - elapsed, abort);
        if (result == 0)
        {
            // A device that answers with nothing would be asked for ever.
            if (received <= 0)
                result = -1;
            total += received;
            address += received;
        }
    }
    if (result != 0)
        return result;
    // A timeout between pieces or an abort leaves result at 0, so the total decides. On -1
    // destination may hold the first part of the data.
    return total == count ? 0 : -1;
}

int ZIVABlobSource::WriteNonVolatileMemory(int memoryID, const unsigned char* bytes, int address, int count,
                                           int timeoutMs, const bool* abort)
{
    if (!GUtils::Assert(GetMaxNonVolatileMemAddr(memoryID) >= address + count - 1, __FILE__,
                        "ZIVABlobSource::WriteNonVolatileMemory", __LINE__))
        return -1;
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    int written = 0;
    int result = 0;
    while (result == 0 && written < count && !(abort && *abort))
    {
        const int elapsed = static_cast<int>(GTimeUtils::GetMilliseconds() - start);
        if (elapsed > timeoutMs)
            break;
        // 600 bytes go out as 244, 244 and 112. Unlike in a read, the count has a single byte in
        // the command, which 244 fits.
        const int chunk = std::min(count - written, kLargestMemoryWrite);
        unsigned char data[6 + kLargestMemoryWrite];
        data[0] = static_cast<unsigned char>(memoryID);
        PutLittleEndian(data + 1, address, 4);
        data[5] = static_cast<unsigned char>(chunk);
        std::memcpy(data + 6, bytes + written, static_cast<size_t>(chunk));
        result = SendCmdAndGetResponse(kWriteNonVolatileMemory, data, 6 + chunk, nullptr, nullptr, timeoutMs - elapsed,
                                       abort);
        // Moves on after the device has answered for the piece, so written counts confirmed bytes.
        if (result == 0)
        {
            written += chunk;
            address += chunk;
        }
    }
    if (result != 0)
        return result;
    // Pieces already written are not undone, so -1 can mean that the memory holds the beginning of
    // the new data.
    return written == count ? 0 : -1;
}
