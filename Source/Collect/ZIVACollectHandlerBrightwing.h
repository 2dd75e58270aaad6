// The collection of the Brightwing wireless sensor, which measures on its
// own clock into the source's channel buffers: the handler arms the device
// before the run, starts it in the synchronised start and moves the
// buffered readings of all channels into whole rows. When readings stop
// coming it asks the device why and ends the run.
#pragma once

#include "ZIVACollectHandler.h"

#include <cstdint>
#include <string>
#include <vector>

class ZIVABrightwingSource;

class ZIVACollectHandlerBrightwing : public ZIVACollectHandler
{
public:
    static constexpr int kSetupBlockLength = 30;
    static constexpr int kStatusLength = 39;

    explicit ZIVACollectHandlerBrightwing(ZIVASource* source);
    ~ZIVACollectHandlerBrightwing() override;

    // Ready check, measurement period and the armed run: 0 armed, -1 not
    // ready, else the failing command's result. The worker is not started.
    int PrepareForStart() override;
    // Every pass moves the readings waiting on all the sensors' channels.
    int DoRetrieveData() override;
    // The start command, its reply not awaited.
    void SynchronizedStart() override;
    // Takes the start reply, then starts the worker.
    void SynchronizedStartCleanup() override;

    // The set-up block of the run: the channel mask and the period in
    // milliseconds.
    static std::vector<unsigned char> MakeSetupBlock(int channelMask, double period);
    // "OverFlow Error " naming the buffers the status reply reports.
    static std::wstring MakeOverflowText(const unsigned char* status);

    double GetWaitBeforeOverflowCheck() const { return m_WaitBeforeOverflowCheck; }
    std::uint32_t GetLastDataTick() const { return m_LastDataTick; }

private:
    ZIVABrightwingSource* Brightwing() const;
    // Readings have not come for too long: ask the device for its status
    // and end the run.
    void CheckDeviceStatus();
    // Samples a channel ring lost before they were read end the run.
    bool CheckLostSamples();
    void PostStop();

    double m_WaitBeforeOverflowCheck = 5.0;
    std::uint32_t m_LastDataTick = 0;
    unsigned char mStartCounter = 0;
    bool mStartSent = false;
    // Per channel, the samples its ring had lost when last looked at.
    std::vector<std::uint32_t> mLostSeen;
    bool mLossReported = false;
};
