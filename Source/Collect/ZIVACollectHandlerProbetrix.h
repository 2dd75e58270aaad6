// The collection of the Probetrix interface, whose analog channels a DAQmx
// task samples continuously at the run's period: each pass moves the whole
// scans the task holds, one row per scan, each sensor's value taken from its
// channel's place in the scan and calibrated by it. Not polled: its rows are aligned with the other
// sources' by the start-synchronisation discard.
#pragma once

#include "ZIVACollectHandler.h"

class GProbetrixDevice;

class ZIVACollectHandlerProbetrix : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerProbetrix(ZIVASource* source);
    ~ZIVACollectHandlerProbetrix() override;

    // The task's sample clock, then the base's preparation and the worker:
    // 0, or -1 when the device is not open.
    int PrepareForStart() override;
    // The task runs from the start to the stop.
    void StartCollection() override;
    void StopCollection() override;
    int DoRetrieveData() override;

    static constexpr unsigned kSamplesPerChannel = 65536;

private:
    GProbetrixDevice* Device() const;
    bool mMismatchTraced = false;
};
