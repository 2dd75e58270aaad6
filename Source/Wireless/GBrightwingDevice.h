// The Bluetooth transport of the Brightwing wireless sensor. So far only the
// check that a Bluetooth stack can be used.
#pragma once

class GBrightwingDevice
{
public:
    // False when no Bluetooth stack can be used.
    static bool OSInitialize(int flags);
};
