// The base of the tests' transports: the real device mutex, but one of this
// process only, since test programs run side by side and their made-up ports
// share locations.
#pragma once

#include "GDeviceIO.h"

class LocalMutexTransport : public GDeviceIO
{
public:
    using GDeviceIO::GDeviceIO;

protected:
    bool CreateAndLockMutex() override
    {
        mMutex = GQZTThread::OSCreateMutex(std::wstring());
        return Lock(1);
    }
};
