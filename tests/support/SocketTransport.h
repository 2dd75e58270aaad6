// A device transport over one end of a socket pair, for the tests of the
// device protocols: the peer program speaks the device's bytes on the other
// end, so the sources' real framing and parsing run. With a read callback
// registered, a reader thread at the level the source set hands every
// batch of received bytes to it; without one, Read takes the bytes itself.
#pragma once

#include "LocalMutexTransport.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class SocketTransport : public LocalMutexTransport
{
public:
    // Takes ownership of the socket.
    SocketTransport(GStdObject* owner, const GPortRef* portRef, int socket, int channels = 1);
    ~SocketTransport() override;

    int SetCallback(ReadCallback callback, void* context) override;

    // The longest a write waits for the peer to take bytes, in ms.
    int mWriteTimeoutMs = 1000;
    // The priority level the reader thread ran at (-1 before it ran).
    std::atomic<int> mReaderRanAt{-1};
    std::atomic<int> mClears{0};
    // Every byte written so far.
    std::vector<unsigned char> Written();

protected:
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
    int OSWrite(const unsigned char* bytes, int* length) override;
    int OSRead(unsigned char* buffer, int* length, int maximum) override;
    int OSBytesAvailable() override;
    int OSClearIO() override;

private:
    void StartReader();
    void StopReader();
    void ReaderLoop();

    int mSocket;
    std::thread mReader;
    std::atomic<bool> mStopReader{false};
    std::mutex mWrittenGuard;
    std::vector<unsigned char> mWritten;
};
