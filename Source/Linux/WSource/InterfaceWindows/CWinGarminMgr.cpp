/*
 * Runs a thread that reads a Garmin USB receiver and queues its packets in mRing. StartReader sets
 * the device, endpoints and queue mutex before the thread starts, and StopReader clears up after
 * it has ended, so those fields do not change while it runs. Read waits on the interrupt endpoint
 * and sorts what comes by type and ID: application packets are assembled from their pieces, a
 * data-available notice switches to the bulk endpoint until that is drained, and a session-started
 * notice sets a flag. Setting mStopFlag ends the loops.
 */
#include "CWinGarminMgr.h"

#include "GUSBGarminPacketUtility.h"
#include "GUtils.h"
#include "PlatformUSBDirect.h"

#include <algorithm>
#include <cstring>
#include <vector>

std::atomic<int> CWinGarminMgr::sMutexCounter{0};

CWinGarminMgr::CWinGarminMgr(int capacity) : mRing(capacity) {}

// The thread holds a plain pointer to this object, so it must end before the members are
// destroyed.
CWinGarminMgr::~CWinGarminMgr()
{
    StopReader();
}

bool CWinGarminMgr::StartReader(void* device, std::uint8_t interruptIn, std::uint8_t bulkIn)
{
    // Comes before the device test, so a call with a null device still ends the previous reader.
    StopReader();
    if (!device)
        return false;
    mDevice = device;
    mInterruptIn = interruptIn;
    mBulkIn = bulkIn;
    // The counter is shared by all managers and raised atomically, so each start in the process
    // gets its own name, such as _GarminQ_#_mutex_1 for the first.
    mQueueMutexName = L"_GarminQ_#_mutex_" + std::to_wstring(++sMutexCounter);
    mQueueMutex = GQZTThread::OSCreateMutex(mQueueMutexName);
    if (!mQueueMutex)
        return false;
    mRing.SetMutex(mQueueMutex);
    // StopReader above left the flag set; it must be cleared before the thread starts, or Read
    // would skip its loop.
    mStopFlag = false;
    mReader = std::make_unique<GQZTThread>(&CWinGarminMgr::ReaderBody, nullptr, nullptr, nullptr, nullptr,
                                           this, 0, true);
    if (!mReader->OSStart(GQZTThread::kPriorityTimeCritical))
    {
        StopReader();
        return false;
    }
    return true;
}

void CWinGarminMgr::StopReader()
{
    mStopFlag = true;
    if (mReader)
    {
        // The reader uses this manager's ring and device: it ends first.
        mReader->StopAndWait();
        mReader.reset();
    }
    // The ring is closed before its mutex is destroyed, so later calls on it return without
    // locking.
    mRing.SetMutex(nullptr);
    if (mQueueMutex)
        GQZTThread::OSDestroyMutex(mQueueMutex);
    mDevice = nullptr;
}

int CWinGarminMgr::ReaderBody(void* manager)
{
    static_cast<CWinGarminMgr*>(manager)->Read();
    return -1;
}

int CWinGarminMgr::InterruptRead(unsigned char* buffer, int size, int* transferred)
{
    *transferred = 0;
    for (;;)
    {
        if (mStopFlag)
            return PlatformUSBDirect::kErrorInterrupted;
        const int result = PlatformUSBDirect::Get().InterruptTransfer(
            mDevice, mInterruptIn, buffer, static_cast<std::size_t>(size), transferred, kInterruptWaitMs);
        // A timeout that still brought bytes counts as success, so those bytes are not lost; a
        // timeout with none waits again.
        if (result != PlatformUSBDirect::kErrorTimeout || *transferred > 0)
            return result == PlatformUSBDirect::kErrorTimeout ? PlatformUSBDirect::kSuccess : result;
    }
}

void CWinGarminMgr::Read()
{
    // Best effort: without the right to raise it the thread keeps its own.
    GQZTThread::OSSetCurrentThreadPriority(GQZTThread::kPriorityTimeCritical);
    std::vector<unsigned char> buffer(kBulkReadSize);
    while (!mStopFlag)
    {
        int n = 0;
        const int result = InterruptRead(buffer.data(), kInterruptPieceSize, &n);
        if (result != PlatformUSBDirect::kSuccess)
        {
            // A stop request also arrives as an error, and is the one that is not traced.
            if (result != PlatformUSBDirect::kErrorInterrupted)
                GUtils::Trace(L"Garmin USB reader ends: interrupt read failed (" + std::to_wstring(result) +
                                  L")",
                              __FILE__, "CWinGarminMgr::Read", __LINE__);
            break;
        }
        // Too short to hold a full header. ReadApplicationLayerPacket relies on this test too, as
        // it subtracts the header size from n in unsigned arithmetic.
        if (n < static_cast<int>(GUSBGarminPacketUtility::kHeaderSize))
            continue;
        const unsigned char type = GUSBGarminPacketUtility::TypeOf(buffer.data());
        const int id = GUSBGarminPacketUtility::IDOf(buffer.data());
        if (type == GUSBGarminPacketUtility::kApplicationLayer)
            ReadApplicationLayerPacket(buffer.data(), n);
        else if (type == GUSBGarminPacketUtility::kProtocolLayer &&
                 id == GUSBGarminPacketUtility::kDataAvailable)
            ReadBulkPackets();
        else if (type == GUSBGarminPacketUtility::kProtocolLayer &&
                 id == GUSBGarminPacketUtility::kSessionStarted)
            mSessionStarted = true;
    }
    mStopFlag = true;
}

void CWinGarminMgr::ReadApplicationLayerPacket(const unsigned char* transfer, int n)
{
    GUSBGarminDevice::SQueuedPacket packet;
    packet.id = static_cast<std::uint32_t>(GUSBGarminPacketUtility::IDOf(transfer));
    packet.size = GUSBGarminPacketUtility::SizeOf(transfer);
    const std::uint32_t came = static_cast<std::uint32_t>(n) - GUSBGarminPacketUtility::kHeaderSize;
    const bool fits = packet.size <= GUSBGarminDevice::kPacketDataSize;
    if (fits)
        std::memcpy(packet.data, transfer + GUSBGarminPacketUtility::kHeaderSize,
                    std::min(came, packet.size));
    if (packet.size > came)
    {
        // A piece shorter than the most a piece holds ends the packet: what
        // it announces beyond that never comes.
        if (n < kInterruptPieceSize)
        {
            GUtils::Trace(L"Garmin USB packet shorter than announced dropped", __FILE__,
                          "CWinGarminMgr::ReadApplicationLayerPacket", __LINE__);
            return;
        }
        if (!ReadRemainderOfApplicationLayerPacketPayload(packet, packet.size - came))
            return;
    }
    // Checked only now, after the remaining pieces have been read off the endpoint.
    if (!fits)
    {
        GUtils::Trace(L"Garmin USB packet of more than 256 data bytes dropped", __FILE__,
                      "CWinGarminMgr::ReadApplicationLayerPacket", __LINE__);
        return;
    }
    mRing.AddPacket(packet);
}

bool CWinGarminMgr::ReadRemainderOfApplicationLayerPacketPayload(GUSBGarminDevice::SQueuedPacket& packet,
                                                                 std::uint32_t remaining)
{
    unsigned char piece[kInterruptPieceSize];
    std::uint32_t at = packet.size - remaining;
    while (remaining > 0)
    {
        // With 52 of 300 announced bytes already in, the loop reads 64, 64, 64 and 56. The last
        // piece starts at 244, so a 256-byte slot keeps only 12 bytes of it.
        const int wanted = static_cast<int>(std::min<std::uint32_t>(remaining, kInterruptPieceSize));
        int n = 0;
        if (InterruptRead(piece, wanted, &n) != PlatformUSBDirect::kSuccess || n != wanted)
        {
            GUtils::Trace(L"Garmin USB packet whose rest did not arrive dropped", __FILE__,
                          "CWinGarminMgr::ReadRemainderOfApplicationLayerPacketPayload", __LINE__);
            return false;
        }
        // An oversized packet is read to its end, so that its pieces are not
        // taken for packets, but nothing is kept past the slot.
        if (at < GUSBGarminDevice::kPacketDataSize)
            std::memcpy(packet.data + at, piece,
                        std::min<std::uint32_t>(static_cast<std::uint32_t>(n),
                                                GUSBGarminDevice::kPacketDataSize - at));
        at += static_cast<std::uint32_t>(n);
        remaining -= static_cast<std::uint32_t>(n);
    }
    return true;
}

// Runs on the reader thread, so no interrupt read takes place until the bulk endpoint gives an
// empty transfer or an error, a timeout included, or a stop is requested.
void CWinGarminMgr::ReadBulkPackets()
{
    std::vector<unsigned char> buffer(kBulkReadSize);
    while (!mStopFlag)
    {
        int n = 0;
        const int result =
            PlatformUSBDirect::Get().BulkTransfer(mDevice, mBulkIn, buffer.data(), buffer.size(), &n, 1000);
        if (result != PlatformUSBDirect::kSuccess || n <= 0)
            break;
        if (n < static_cast<int>(GUSBGarminPacketUtility::kHeaderSize))
            continue;
        GUSBGarminDevice::SQueuedPacket packet;
        packet.id = static_cast<std::uint32_t>(GUSBGarminPacketUtility::IDOf(buffer.data()));
        packet.size = GUSBGarminPacketUtility::SizeOf(buffer.data());
        const std::uint32_t came = static_cast<std::uint32_t>(n) - GUSBGarminPacketUtility::kHeaderSize;
        // Keeps the copy below within both the slot and the bytes received. A bulk transfer has to
        // hold a whole packet, as nothing is joined across transfers.
        if (packet.size > GUSBGarminDevice::kPacketDataSize || packet.size > came)
        {
            GUtils::Trace(
                L"Garmin USB bulk packet dropped: more than 256 data bytes, or fewer than announced",
                __FILE__, "CWinGarminMgr::ReadBulkPackets", __LINE__);
            continue;
        }
        std::memcpy(packet.data, buffer.data() + GUSBGarminPacketUtility::kHeaderSize, packet.size);
        mRing.AddPacket(packet);
    }
}
