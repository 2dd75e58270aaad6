/*
 * Received bytes take one of two routes: a reader thread passes them to the callback, or, without
 * one, OSRead takes them in the caller's thread. Opening with a callback set, or setting one while
 * open, starts the thread; closing, changing the callback and destruction stop and join it. Writes
 * run in the caller's thread and are recorded for Written under a mutex.
 */
#include "SocketTransport.h"

#include "GQZTThread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

SocketTransport::SocketTransport(GStdObject* owner, const GPortRef* portRef, int socket, int channels)
    : LocalMutexTransport(47, owner, portRef), mSocket(socket)
{
    mChannelCount = channels;
}

SocketTransport::~SocketTransport()
{
    if (mOpen)
        Close();
    // The reader must be joined before the descriptor closes, or it could poll a number the system
    // has since given to another file.
    StopReader();
    if (mSocket >= 0)
        ::close(mSocket);
}

int SocketTransport::OSOpen(const GPortRef*)
{
    if (mSocket < 0)
        return -1;
    if (mReadCallback)
        StartReader();
    return 0;
}

int SocketTransport::OSClose()
{
    StopReader();
    return 0;
}

int SocketTransport::SetCallback(ReadCallback callback, void* context)
{
    // The loop reads the callback and its context without a lock, so it is joined before either
    // changes.
    StopReader();
    GDeviceIO::SetCallback(callback, context);
    if (callback && mOpen)
        StartReader();
    return 0;
}

void SocketTransport::StartReader()
{
    // A reader that ended by itself when the peer closed is still joinable, so no other starts
    // until StopReader has joined it.
    if (mReader.joinable())
        return;
    mStopReader = false;
    mReader = std::thread([this] { ReaderLoop(); });
}

void SocketTransport::StopReader()
{
    mStopReader = true;
    if (mReader.joinable())
        mReader.join();
}

void SocketTransport::ReaderLoop()
{
    GQZTThread::OSSetCurrentThreadPriority(std::clamp(mAuxValue, 0, 4));
    mReaderRanAt = GQZTThread::OSGetCurrentThreadPriority();
    unsigned char buffer[4096];
    while (!mStopReader)
    {
        // The 10 ms limit bounds how long a stop request goes unnoticed while no bytes arrive.
        pollfd watch{mSocket, POLLIN, 0};
        if (::poll(&watch, 1, 10) <= 0)
            continue;
        const ssize_t n = ::recv(mSocket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0 && mReadCallback)
            mReadCallback(buffer, static_cast<int>(n), mReadContext);
        else if (n == 0)
            break;
    }
}

int SocketTransport::OSWrite(const unsigned char* bytes, int* length)
{
    const int count = *length;
    *length = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(mWriteTimeoutMs);
    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd watch{mSocket, POLLOUT, 0};
        if (left <= 0 || ::poll(&watch, 1, static_cast<int>(left)) <= 0)
            return -1;
        // The first send that takes bytes ends the call: if the socket takes 6 of 10, the result
        // is 0 with *length at 6. MSG_NOSIGNAL makes a closed peer an error instead of a SIGPIPE.
        const ssize_t n = ::send(mSocket, bytes, static_cast<size_t>(count), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0)
        {
            const std::lock_guard<std::mutex> guard(mWrittenGuard);
            mWritten.insert(mWritten.end(), bytes, bytes + n);
            *length = static_cast<int>(n);
            return 0;
        }
        if (n < 0 && errno != EAGAIN)
            return -1;
    }
}

std::vector<unsigned char> SocketTransport::Written()
{
    const std::lock_guard<std::mutex> guard(mWrittenGuard);
    return mWritten;
}

int SocketTransport::OSRead(unsigned char* buffer, int* count, int)
{
    if (!count)
        return -1;
    const int asked = *count;
    *count = 0;
    if (!buffer || asked <= 0)
        return 0;
    pollfd watch{mSocket, POLLIN, 0};
    if (::poll(&watch, 1, GetReadTimeoutMs()) <= 0)
        return 0;
    // A closed peer gives 0 here, which the caller sees just like a time-out: success with no
    // bytes.
    const ssize_t n = ::recv(mSocket, buffer, static_cast<size_t>(asked), MSG_DONTWAIT);
    if (n < 0)
        return -1;
    *count = static_cast<int>(n);
    return 0;
}

int SocketTransport::OSBytesAvailable()
{
    int waiting = 0;
    return ::ioctl(mSocket, FIONREAD, &waiting) == 0 ? waiting : 0;
}

int SocketTransport::OSClearIO()
{
    ++mClears;
    // With a reader the bytes are its to deliver.
    if (mReader.joinable())
        return 0;
    unsigned char buffer[4096];
    while (::recv(mSocket, buffer, sizeof buffer, MSG_DONTWAIT) > 0)
    {
    }
    return 0;
}
