// The wireless sensor's source, and a plain blob source, on a socket-pair
// transport, and the device's end of the pair for tests that play the device
// themselves: they read the command blobs the source wrote and answer with
// blobs they build here, by the protocol's own rules, so the source's parsing
// is checked against an independent encoder. With a BrightwingPeer, the peer
// program plays it.
#pragma once

#include "SPriorityMutex.h"
#include "SocketTransport.h"
#include "ZIVABrightwingSource.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A transport over the socket, taken over; its reader thread is the link's.
inline SocketTransport* NewSocketLink(GStdObject* owner, const GPortRef* portRef, int& socket)
{
    auto* transport = new SocketTransport(owner, portRef, socket, ZIVABrightwingSource::kChannelCount);
    socket = -1;
    return transport;
}

// The wireless sensor's source with the socket in place of its Bluetooth
// link: everything above the link is the source's own.
class LoopbackBrightwing : public ZIVABrightwingSource
{
public:
    // Takes ownership of the socket, which the link will use.
    LoopbackBrightwing(GStdObject* parent, int socket) : ZIVABrightwingSource(parent), mSocket(socket) {}
    ~LoopbackBrightwing() override
    {
        // As the source's own destructor does: the reader ends while this
        // whole object still exists.
        ShutDownActivity();
        StopDeviceReading();
        if (mSocket >= 0)
            ::close(mSocket);
    }

    void Connect()
    {
        const GPortRef port(GPortRef::kStackAddress, L"00:11:22:33:44:55", L"Brightwing");
        SetPortRef(port);
        OpenDevice(&port);
    }
    void DeleteDevice() override
    {
        mTransport = nullptr;
        ZIVABrightwingSource::DeleteDevice();
    }
    SPriorityMutex* BlobLock() const { return mLock; }

    SocketTransport* mTransport = nullptr;

protected:
    GDeviceIO* NewLinkDevice(const GPortRef* portRef) override
    {
        mTransport = NewSocketLink(this, portRef, mSocket);
        return mTransport;
    }

private:
    int mSocket;
};

// A plain blob source of eight channels on the socket, for the tests of the
// protocol itself: samples are filed as they come, signed.
class LoopbackBlobSource : public ZIVABlobSource
{
public:
    LoopbackBlobSource(GStdObject* parent, int socket) : ZIVABlobSource(41, parent), mSocket(socket) {}
    ~LoopbackBlobSource() override
    {
        ShutDownActivity();
        StopDeviceReading();
        if (mSocket >= 0)
            ::close(mSocket);
    }

    int InitDevice(const GPortRef* portRef) override
    {
        if (!mDeviceIO)
        {
            mTransport = NewSocketLink(this, portRef, mSocket);
            mDeviceIO = mTransport;
        }
        return ZIVABlobSource::InitDevice(portRef);
    }
    void Connect()
    {
        const GPortRef port(GPortRef::kStackAddress, L"00:11:22:33:44:55", L"Blob device");
        SetPortRef(port);
        OpenDevice(&port);
    }
    SPriorityMutex* BlobLock() const { return mLock; }

    double GetMeasurementPeriodTick() override { return 0.001; }
    double GetMinimumMeasurementPeriod(int) override { return 0.001; }
    double GetMaximumMeasurementPeriod(int) override { return 65.535; }
    int GetMaxNonVolatileMemAddr(int memoryID) override { return memoryID == -1 ? 0x5FFF : 127; }
    double ConvertToVoltage(int raw, int, int, int) override { return raw; }
    int GetSynchronizationClass() override { return 0; }
    double CalculateLegalSamplePeriod(const GCollectionRecord*) override { return 0.0; }

    SocketTransport* mTransport = nullptr;

private:
    int mSocket;
};

// The protocol's checksum: bytes 0 to 2 and 4 to the end.
inline unsigned char BlobChecksum(const Bytes& blob)
{
    unsigned sum = 0;
    for (size_t i = 0; i < blob.size(); ++i)
        if (i != 3)
            sum += blob[i];
    return static_cast<unsigned char>(sum);
}

// A response blob: flags 0x08 first, 0x10 last, 0x04 error.
inline Bytes ResponseBlob(int flags, int type, int signature, const Bytes& payload = {})
{
    Bytes blob = {static_cast<unsigned char>(0x80 | flags), static_cast<unsigned char>(6 + payload.size()), 0, 0,
                  static_cast<unsigned char>(type), static_cast<unsigned char>(signature)};
    blob.insert(blob.end(), payload.begin(), payload.end());
    blob[3] = BlobChecksum(blob);
    return blob;
}

// A measurement blob of the channels of the mask, m samples each, sample k
// of the p-th listed channel given by value(channel, k).
template <typename Value> Bytes MeasurementBlob(int mask, int m, Value value)
{
    std::vector<int> channels;
    for (int c = 0; c < 8; ++c)
        if (mask & (1 << c))
            channels.push_back(c);
    const size_t n = channels.size();
    Bytes blob(8 + 2 * n * static_cast<size_t>(m), 0);
    blob[0] = 0x20;
    blob[1] = static_cast<unsigned char>(blob.size());
    blob[6] = static_cast<unsigned char>(mask);
    blob[7] = static_cast<unsigned char>(m);
    for (int k = 0; k < m; ++k)
        for (size_t p = 0; p < n; ++p)
        {
            const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(value(channels[p], k)));
            blob[8 + 2 * (k * n + p)] = static_cast<unsigned char>(sample & 0xFF);
            blob[9 + 2 * (k * n + p)] = static_cast<unsigned char>(sample >> 8);
        }
    blob[3] = BlobChecksum(blob);
    return blob;
}

// The device's end of the socket pair.
class DeviceEnd
{
public:
    DeviceEnd()
    {
        int ends[2] = {-1, -1};
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
        mHost = ends[0];
        mDevice = ends[1];
    }
    ~DeviceEnd()
    {
        if (mHost >= 0)
            ::close(mHost);
        ::close(mDevice);
    }
    DeviceEnd(const DeviceEnd&) = delete;
    DeviceEnd& operator=(const DeviceEnd&) = delete;

    // The host's end, for the transport, which closes it.
    int TakeHostEnd()
    {
        const int end = mHost;
        mHost = -1;
        return end;
    }
    void Send(const Bytes& bytes) const
    {
        size_t done = 0;
        while (done < bytes.size())
        {
            const ssize_t n = ::send(mDevice, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += static_cast<size_t>(n);
        }
    }
    // The next command blob the host wrote (empty when none came in 2 s).
    Bytes ReadCommand() const
    {
        Bytes blob = Take(2);
        if (blob.size() == 2 && blob[1] > 2)
        {
            const Bytes rest = Take(blob[1] - 2);
            blob.insert(blob.end(), rest.begin(), rest.end());
        }
        return blob;
    }
    // What the wireless sensor's source asks when it opens: the
    // synchronisation, answered, and the read of the first gauge's memory,
    // refused (no force calibration).
    void AnswerOpening() const
    {
        AnswerSync();
        const Bytes read = ReadCommand();
        if (read.size() >= 5)
            Send(ResponseBlob(0x04, read[4], read[2]));
    }
    // Answers the host's synchronisation command: stray bytes of an older
    // blob, then the echo.
    void AnswerSync() const
    {
        const Bytes command = ReadCommand();
        if (command.size() != 25)
            return;
        Send({0x20, 0x30, 0x00, 0x11, 0x05, 0x06, 0x01});
        Bytes echo = {0xB8, 26, 0, 0, 26, command[2]};
        echo.insert(echo.end(), command.begin() + 5, command.end());
        echo[3] = BlobChecksum(echo);
        Send(echo);
    }

private:
    Bytes Take(size_t count) const
    {
        Bytes bytes;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (bytes.size() < count && std::chrono::steady_clock::now() < limit)
        {
            pollfd watch{mDevice, POLLIN, 0};
            if (::poll(&watch, 1, 50) <= 0)
                continue;
            unsigned char byte[512];
            const ssize_t n = ::recv(mDevice, byte, count - bytes.size(), 0);
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), byte, byte + n);
        }
        return bytes;
    }

    int mHost = -1;
    int mDevice = -1;
};
