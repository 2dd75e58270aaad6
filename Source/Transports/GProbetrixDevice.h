// The Probetrix interface's device: its analog channels are sampled
// continuously by a DAQmx task (PlatformDAQmx). The task and its channels
// are made when the device opens, with the Probetrix device itself.
#pragma once

#include "GDeviceIO.h"

#include <cstdint>
#include <vector>

class GProbetrixDevice : public GDeviceIO
{
public:
    GProbetrixDevice(GStdObject* owner, const GPortRef* portRef);

    const char* GetClassName() const override { return "GProbetrixDevice"; }

    // When a task exists: sample-clock timing at 1 / period on the rising
    // edge, continuous samples, a buffer of that many samples per channel.
    void ConfigureSampleClock(double period, std::uint64_t samplesPerChannel);
    // Starts the task (marked started); stops it when started.
    void StartTask();
    void StopTask();
    bool IsTaskStarted() const { return mTaskStarted; }
    // The analog channels of the task.
    int GetTaskChannelCount() const { return mTaskChannels; }
    // The available samples, grouped by scan (one value per channel of the
    // task), at most maximum values: whole scans only, so that a scan that
    // has not fully arrived, or would not fit, waits in the task for the
    // next read. The values read.
    virtual int OSReadAnalogSamples(std::vector<double>& values, int maximum);

protected:
    std::uint64_t mTask = 0;
    int mTaskChannels = 0;
    bool mTaskStarted = false;

private:
    // The first values of a scan whose rest a short read left in the task.
    std::vector<double> mPartialScan;
};
