// The tests' transports keep the real device mutex, but one of this process
// only: test programs run side by side and their made-up ports share
// locations.
#pragma once

#include "GDeviceIO.h"

template <class Transport> class WithLocalMutex : public Transport
{
public:
    using Transport::Transport;

protected:
    bool CreateAndLockMutex() override
    {
        this->mMutex = GQZTThread::OSCreateMutex(std::wstring());
        return this->Lock(1);
    }
};

using LocalMutexTransport = WithLocalMutex<GDeviceIO>;
