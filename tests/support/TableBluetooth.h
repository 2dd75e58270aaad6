// A Bluetooth stack for the link tests, installed for its scope: it knows
// the devices of its table, answers the probe as told, and connects a serial
// port by handing out the descriptor the test gave it (one end of a socket
// pair whose other end plays the sensor), counting every attempt.
#pragma once

#include "PlatformBluetooth.h"

#include <atomic>
#include <map>
#include <string>
#include <unistd.h>

class TableBluetooth : public PlatformBluetooth
{
public:
    TableBluetooth() : mBefore(PlatformBluetooth::Install(this)) {}
    ~TableBluetooth() override
    {
        PlatformBluetooth::Install(mBefore);
        if (mNextSocket >= 0)
            ::close(mNextSocket);
    }

    bool Search(std::vector<PlatformBluetoothDevice>& devices) override
    {
        devices.clear();
        for (const auto& [path, device] : table)
            devices.push_back(device);
        return probeAnswers;
    }
    void InquiryPause(unsigned) override {}
    bool Probe() override
    {
        ++probes;
        return probeAnswers;
    }
    bool GetDevice(const std::string& objectPath, PlatformBluetoothDevice& device) override
    {
        const auto found = table.find(objectPath);
        if (found == table.end())
            return false;
        device = found->second;
        return true;
    }
    int ConnectSerialPort(const PlatformBluetoothDevice&) override
    {
        ++connectAttempts;
        const int socket = mNextSocket;
        mNextSocket = -1;
        return socket;
    }

    // The descriptor the next connection gets (taken over; -1 fails it).
    void SetNextSocket(int socket)
    {
        if (mNextSocket >= 0)
            ::close(mNextSocket);
        mNextSocket = socket;
    }

    std::map<std::string, PlatformBluetoothDevice> table;
    bool probeAnswers = true;
    std::atomic<int> probes{0};
    std::atomic<int> connectAttempts{0};

private:
    PlatformBluetooth* mBefore;
    int mNextSocket = -1;
};
