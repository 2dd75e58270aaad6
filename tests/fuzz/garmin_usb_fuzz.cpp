// What a Garmin receiver on USB sends (any transfers may come from a
// damaged receiver or another device of the maker): the reader thread of
// its transport takes interrupt pieces and bulk packets apart into the
// application packets the protocol core reads. The first input byte
// chooses the check:
// - even: the rest is the transfers as they come: a kind byte (even an
//   interrupt piece, odd a bulk packet), a length byte, the bytes. Every
//   packet queued holds at most 256 data bytes, all of which came in the
//   transfers, and no more packets are queued than headers came.
// - odd: the rest is a list of application packets (an id byte, a way
//   byte, a size n up to 255 and n data bytes) that the receiver sends as
//   it does: in 64-byte interrupt pieces, or (an odd way) announced by "data
//   available" and read in bulk. The reader queues exactly those packets,
//   in order (a round trip through the header format).
#include "CWinGarminMgr.h"
#include "FuzzSupport.h"
#include "GUSBGarminDevice.h"
#include "GUSBGarminPacketUtility.h"
#include "PlatformUSBDirect.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace
{
constexpr std::uint8_t kInterruptIn = 0x81;
constexpr std::uint8_t kBulkIn = 0x82;

// A receiver that hands out the transfers of the input, then is gone: the
// reader's next interrupt read fails, which ends it.
class FedReceiver : public PlatformUSBDirect
{
public:
    std::deque<std::string> mInterrupt;
    std::deque<std::string> mBulk;

    int InterruptTransfer(Handle, std::uint8_t endpoint, unsigned char* buffer, std::size_t size,
                          int* transferred, unsigned) override
    {
        *transferred = 0;
        std::lock_guard<std::mutex> lock(mGuard);
        if (endpoint != kInterruptIn || mInterrupt.empty())
        {
            mGone = true;
            mChanged.notify_all();
            return kErrorNoDevice;
        }
        const std::string piece = mInterrupt.front();
        mInterrupt.pop_front();
        const std::size_t count = std::min(size, piece.size());
        std::memcpy(buffer, piece.data(), count);
        *transferred = static_cast<int>(count);
        return kSuccess;
    }
    int BulkTransfer(Handle, std::uint8_t endpoint, unsigned char* buffer, std::size_t size, int* transferred,
                     unsigned) override
    {
        *transferred = 0;
        std::lock_guard<std::mutex> lock(mGuard);
        if (endpoint != kBulkIn || mBulk.empty())
            return kSuccess;
        const std::string packet = mBulk.front();
        mBulk.pop_front();
        const std::size_t count = std::min(size, packet.size());
        std::memcpy(buffer, packet.data(), count);
        *transferred = static_cast<int>(count);
        return kSuccess;
    }
    void WaitUntilGone()
    {
        std::unique_lock<std::mutex> lock(mGuard);
        mChanged.wait(lock, [this] { return mGone; });
    }

private:
    std::mutex mGuard;
    std::condition_variable mChanged;
    bool mGone = false;
};

struct Packet
{
    std::uint32_t id;
    std::string data;
};

// Runs the reader over the receiver's transfers until it is gone: the
// packets it queued.
std::vector<Packet> ReadAll(FedReceiver& receiver)
{
    PlatformUSBDirect* previous = PlatformUSBDirect::Install(&receiver);
    std::vector<Packet> packets;
    {
        CWinGarminMgr manager(64);
        static int device = 0;
        if (manager.StartReader(&device, kInterruptIn, kBulkIn))
        {
            receiver.WaitUntilGone();
            GUSBGarminDevice::SQueuedPacket packet;
            while (manager.Ring().TakePacket(packet))
                packets.push_back({packet.id, std::string(reinterpret_cast<const char*>(packet.data),
                                                          std::min<std::uint32_t>(packet.size, 256))});
        }
    }
    PlatformUSBDirect::Install(previous);
    return packets;
}

std::string Header(unsigned char type, int id, std::uint32_t size)
{
    const std::vector<unsigned char> bytes = GUSBGarminPacketUtility(type, id, nullptr, 0).Serialize();
    std::string header(bytes.begin(), bytes.end());
    for (int i = 0; i < 4; ++i)
        header[8 + i] = static_cast<char>(size >> (8 * i));
    return header;
}

void RoundTrip(const std::string& input, const std::string& list)
{
    FedReceiver receiver;
    std::vector<Packet> sent;
    for (std::size_t at = 0; at + 3 <= list.size() && sent.size() < 60;)
    {
        const int id = static_cast<unsigned char>(list[at]);
        const bool bulk = list[at + 1] & 1;
        const std::size_t size =
            std::min<std::size_t>(static_cast<unsigned char>(list[at + 2]), list.size() - at - 3);
        const std::string data = list.substr(at + 3, size);
        at += 3 + size;
        sent.push_back({static_cast<std::uint32_t>(id), data});
        const std::vector<unsigned char> whole =
            GUSBGarminPacketUtility(GUSBGarminPacketUtility::kApplicationLayer, id,
                                    reinterpret_cast<const unsigned char*>(data.data()),
                                    static_cast<std::uint32_t>(data.size()))
                .Serialize();
        const std::string bytes(whole.begin(), whole.end());
        if (bulk)
        {
            receiver.mInterrupt.push_back(
                Header(GUSBGarminPacketUtility::kProtocolLayer, GUSBGarminPacketUtility::kDataAvailable, 0));
            receiver.mBulk.push_back(bytes);
            // An empty bulk packet ends the bulk reads.
            receiver.mBulk.push_back(std::string());
        }
        else
        {
            for (std::size_t piece = 0; piece < bytes.size(); piece += CWinGarminMgr::kInterruptPieceSize)
                receiver.mInterrupt.push_back(bytes.substr(piece, CWinGarminMgr::kInterruptPieceSize));
        }
    }
    const std::vector<Packet> queued = ReadAll(receiver);
    const std::string shown = "input: " + Fuzz::Show(input);
    FUZZ_CHECK(queued.size() == sent.size(), std::to_string(sent.size()) + " packets sent, " +
                                                 std::to_string(queued.size()) + " queued\n" + shown);
    for (std::size_t i = 0; i < sent.size(); ++i)
        FUZZ_CHECK(queued[i].id == sent[i].id && queued[i].data == sent[i].data,
                   "packet " + std::to_string(i) + " queued otherwise than sent\n" + shown);
}

void Transfers(const std::string& input, const std::string& list)
{
    FedReceiver receiver;
    // What came on each endpoint, in order: a packet's pieces follow one
    // another on the interrupt endpoint whatever bulk transfers come between
    // them in the input, which the receiver hands out on their own endpoint.
    std::string interrupt;
    std::string bulk;
    std::size_t headers = 0;
    for (std::size_t at = 0; at + 2 <= list.size();)
    {
        const bool isBulk = list[at] & 1;
        const std::size_t size =
            std::min<std::size_t>(static_cast<unsigned char>(list[at + 1]), list.size() - at - 2);
        const std::string bytes = list.substr(at + 2, size);
        at += 2 + size;
        (isBulk ? receiver.mBulk : receiver.mInterrupt).push_back(bytes);
        (isBulk ? bulk : interrupt) += bytes;
        headers += bytes.size() >= GUSBGarminPacketUtility::kHeaderSize;
    }
    const std::vector<Packet> queued = ReadAll(receiver);
    const std::string shown = "input: " + Fuzz::Show(input);
    FUZZ_CHECK(queued.size() <= headers, "more packets queued than headers came\n" + shown);
    for (const Packet& packet : queued)
    {
        FUZZ_CHECK(packet.data.size() <= GUSBGarminDevice::kPacketDataSize, "a packet too long\n" + shown);
        // The data of one bulk packet, or of one interrupt piece or a
        // packet's pieces in a row: each of its 64-byte parts came.
        for (std::size_t part = 0; part < packet.data.size(); part += CWinGarminMgr::kInterruptPieceSize)
        {
            const std::string bytes = packet.data.substr(part, CWinGarminMgr::kInterruptPieceSize);
            FUZZ_CHECK(interrupt.find(bytes) != std::string::npos || bulk.find(bytes) != std::string::npos,
                       "packet data that never came\n" + shown);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 16384)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (data[0] & 1)
        RoundTrip(input, input.substr(1));
    else
        Transfers(input, input.substr(1));
    return 0;
}
