// What a calculator on its own USB port sends (any bytes may come from a
// damaged cable or a calculator of another make): the fragment layer joins
// its raw packets into virtual packets, and the directory and query
// decoders read each, without a read outside what came. A joined packet
// never holds more bytes than were sent, an entry's names never more than
// its payload. Input: a first byte that sets the granted buffer size (1 to
// 256), then the calculator's raw packets as they arrive.
#include "FuzzSupport.h"
#include "GTICARSFragment.h"
#include "GTICARSPacket.h"
#include "GTIQueryObject.h"
#include "LocalMutexTransport.h"
#include "MemoryTransport.h"

#include <cstdio>
#include <string>

namespace
{
// The bytes fed, and then a transport that has nothing more: a read
// fails at once instead of waiting out a time-out. Its device mutex is this
// process's own, as the other targets' are: they run side by side.
class FedTransport : public WithLocalMutex<MemoryTransport>
{
public:
    explicit FedTransport(const GPortRef* port) : WithLocalMutex<MemoryTransport>(nullptr, port) {}

protected:
    int OSRead(unsigned char* buffer, int* length, int maximum) override
    {
        if (GetBytesLeft() == 0)
        {
            *length = 0;
            return -1;
        }
        return MemoryTransport::OSRead(buffer, length, maximum);
    }
};

const int kMostPackets = 64;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    // The decoders report attributes nobody asked for on standard output.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 65536)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const unsigned grant = 1u + data[0];
    std::string bytes = {0, 0, 0, 4, 2, 0, 0, static_cast<char>(grant >> 8), static_cast<char>(grant & 0xFF)};
    bytes.append(input, 1, std::string::npos);

    const GPortRef port(0, L"fuzz", L"fuzz");
    FedTransport transport(&port);
    transport.Feed(bytes);
    GTICARSFragment layer(&transport);
    FUZZ_CHECK(layer.Open() == 0 && layer.GetBufferSize() == grant,
               "the buffer size not negotiated\ninput: " + Fuzz::Show(input));
    for (int i = 0; i < kMostPackets; ++i)
    {
        GTICARSPacket packet;
        if (layer.ReadPacket(packet) != 0)
            break;
        FUZZ_CHECK(packet.GetLength() < size, "a packet longer than what came\ninput: " + Fuzz::Show(input));
        STICARSDirectoryEntry entry;
        if (packet.DecodeDirectoryData(entry))
            FUZZ_CHECK(entry.folderName.size() + entry.variableName.size() <= packet.GetPayloadSize(),
                       "names longer than their packet\ninput: " + Fuzz::Show(input));
        GTIQueryObject query;
        if (packet.DecodeQueryResponse(query))
            FUZZ_CHECK(query.attribute2Text.size() + query.attribute3Text.size() <= packet.GetPayloadSize(),
                       "texts longer than their packet\ninput: " + Fuzz::Show(input));
        const unsigned char* errorData = nullptr;
        std::uint32_t errorSize = 0;
        packet.GetErrorData(&errorData, &errorSize);
        FUZZ_CHECK(errorSize == 0 || errorData + errorSize <= packet.GetData() + packet.GetLength(),
                   "error data beyond the packet\ninput: " + Fuzz::Show(input));
        packet.DecodeWaitPacket();
        packet.DecodeGreetResponse(nullptr);
    }
    return 0;
}
