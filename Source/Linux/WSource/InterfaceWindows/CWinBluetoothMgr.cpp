#include "CWinBluetoothMgr.h"

#include "GBluetoothDevice.h"
#include "GUtils.h"
#include "PlatformBluetooth.h"

#include <cerrno>
#include <string>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace
{
const size_t kReceiveBufferSize = 3000;
const unsigned kListenerPollMs = 10;
} // namespace

CWinBluetoothMgr::SLink::SLink(int socket, GDeviceIO::ReadCallback callback, void* context,
                               const GPortRef& port)
    : socket(socket), callback(callback), context(context), port(port)
{
}

CWinBluetoothMgr::SLink::~SLink()
{
    const int closed = ::close(socket);
    GUtils::Trace(L"\n CLOSING SOCKET:" + std::to_wstring(closed), __FILE__, "CWinBluetoothMgr::Close",
                  __LINE__);
}

CWinBluetoothMgr::~CWinBluetoothMgr()
{
    Close();
}

int CWinBluetoothMgr::Open(const PlatformBluetoothDevice& device, int listenerValue,
                           GDeviceIO::ReadCallback callback, void* context, const GPortRef& port)
{
    mListenerValue = listenerValue;
    if (!callback || !context)
        return -1;
    // A link still open goes first: one socket and one listener at a time.
    Close();
    const int socket = PlatformBluetooth::Get().ConnectSerialPort(device);
    if (socket < 0)
        return -1;
    // The listener runs at the normal priority: a raised one needs
    // privileges that a user's program does not have here.
    mLink = std::make_shared<SLink>(socket, callback, context, port);
    // Set before the thread starts, so that a Close that comes at once still
    // waits for the listener.
    mLink->running = true;
    try
    {
        mListener = std::thread(BluetoothListenerCallback, mLink);
    }
    catch (const std::system_error&)
    {
        mLink->running = false;
        Close();
        return -1;
    }
    return 0;
}

int CWinBluetoothMgr::Close()
{
    if (!mLink)
        return 0;
    // The listener's receive ends once both directions are shut.
    ::shutdown(mLink->socket, SHUT_RDWR);
    // A listener held up elsewhere (in the callback) must not hold the caller
    // for ever: after the wait it is left to end on its own.
    for (int waited = 0; mLink->running && waited < mCloseWaitMs; waited += static_cast<int>(kListenerPollMs))
        GUtils::Sleep(kListenerPollMs);
    if (mListener.joinable())
    {
        if (mLink->running)
        {
            GUtils::Trace(L"The Bluetooth listener did not end; it is left to end on its own.", __FILE__,
                          "CWinBluetoothMgr::Close", __LINE__);
            mListener.detach();
        }
        else
            mListener.join();
    }
    mLink.reset();
    return 0;
}

int CWinBluetoothMgr::Send(const unsigned char* bytes, int length)
{
    if (!mLink)
        return -1;
    const ssize_t sent = ::send(mLink->socket, bytes, static_cast<size_t>(length), MSG_NOSIGNAL);
    if (sent < 0)
    {
        GUtils::Trace(L"Send Failed " + std::to_wstring(errno), __FILE__, "MSBTDeviceImp::Write", __LINE__);
        return -1;
    }
    return static_cast<int>(sent);
}

void CWinBluetoothMgr::BluetoothListenerCallback(std::shared_ptr<SLink> link)
{
    link->running = true;
    unsigned char buffer[kReceiveBufferSize];
    int error = 0;
    for (;;)
    {
        const ssize_t received = ::recv(link->socket, buffer, sizeof buffer, 0);
        error = received < 0 ? errno : 0;
        if (error == EINTR)
            continue;
        if (received <= 0)
            break;
        if (link->callback)
            link->callback(buffer, static_cast<int>(received), link->context);
    }
    GUtils::Trace(L"Read Failed " + std::to_wstring(error), __FILE__,
                  "CWinBluetoothMgr::BluetoothListenerCallback", __LINE__);
    GBluetoothDevice::PostDisconnectMessage(&link->port);
    link->running = false;
}
