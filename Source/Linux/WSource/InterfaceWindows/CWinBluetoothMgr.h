// The serial link to one Bluetooth device through the system's stack: an
// RFCOMM stream socket to the device's serial-port service, and a listener
// thread that hands every chunk received to the device's read callback.
// When the listener ends, for whatever reason, the application is told that
// the link dropped.
#pragma once

#include "GDeviceIO.h"
#include "GPortRef.h"

#include <atomic>
#include <memory>
#include <thread>

struct PlatformBluetoothDevice;

class CWinBluetoothMgr
{
public:
    CWinBluetoothMgr() = default;
    // Closes the link.
    ~CWinBluetoothMgr();
    CWinBluetoothMgr(const CWinBluetoothMgr&) = delete;
    CWinBluetoothMgr& operator=(const CWinBluetoothMgr&) = delete;

    // Connects to the device's serial-port service and starts the listener,
    // which calls the callback with the context for every chunk; the port is
    // what the drop notice names. 0, or -1 (nothing left open) without a
    // callback or context, or when the link cannot be made.
    int Open(const PlatformBluetoothDevice& device, int listenerValue, GDeviceIO::ReadCallback callback,
             void* context, const GPortRef& port);
    // Shuts the socket, waits for the listener to end (at most the close
    // wait) and closes the socket. 0.
    int Close();
    // A link is open (the socket may have been dropped by the device).
    bool HasSocket() const { return mLink != nullptr; }
    // Sends the bytes in one call: the count sent, or -1.
    int Send(const unsigned char* bytes, int length);
    // The listener thread runs.
    bool IsListening() const { return mLink && mLink->running; }
    int GetListenerValue() const { return mListenerValue; }
    // The longest Close waits for a listener that does not end.
    void SetCloseWaitLimit(int milliseconds) { mCloseWaitMs = milliseconds; }

    // What the listener needs; it lives as long as its last user, so that a
    // listener left behind by Close never reaches a closed or reused
    // descriptor. The last user closes the socket.
    struct SLink
    {
        SLink(int socket, GDeviceIO::ReadCallback callback, void* context, const GPortRef& port);
        ~SLink();
        SLink(const SLink&) = delete;
        SLink& operator=(const SLink&) = delete;

        const int socket;
        const GDeviceIO::ReadCallback callback;
        void* const context;
        const GPortRef port;
        std::atomic<bool> running{false};
    };
    // The listener thread's body.
    static void BluetoothListenerCallback(std::shared_ptr<SLink> link);

private:
    int mListenerValue = 4;
    std::shared_ptr<SLink> mLink;
    std::thread mListener;
    int mCloseWaitMs = 2000;
};
