// The collection of the small single-channel USB devices of the Jot! family
// (the USB temperature probe itself; the Wren, Tyndrel and mini GC handlers
// build on it). The device measures continuously and queues its readings;
// this handler is polled: once per sample period on the host's millisecond
// tick it records the newest reading, and a device that has gone silent is
// taken for disconnected. Preparation stops the device, empties its queue
// and sets its period; the synchronised start starts it and the worker.
#pragma once

#include "ZIVACollectHandler.h"

#include <cstdint>
#include <vector>

class GWrenBaseDevice;
class ZIVAWrenBaseSource;

class ZIVACollectHandlerWrenBase : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerWrenBase(ZIVASource* source);
    ~ZIVACollectHandlerWrenBase() override;

    // 0 when the device was stopped, cleared and given the run's period,
    // else the failing step's code; -1 when the source has no input sensor
    // to record. The worker is started by the synchronised start.
    int PrepareForStart() override;
    // The base's stop, then the device is stopped and cleared.
    void StopCollection() override;
    // One pass: the newest reading once per sample period.
    int DoRetrieveData() override;
    // The start command, its reply not awaited.
    void SynchronizedStart() override;
    // Takes the start reply (a missing one is not reported), then starts
    // the worker.
    void SynchronizedStartCleanup() override;
    bool IsPolledCollection() override { return true; }
    // Stops and clears the device, then sets its period: 0, -1 when the
    // stop failed, else the device's code.
    virtual int SetMeasurementPeriod(double period);

    // ZUZI_WREN_DISCONNECT_DURING_COLLECT_TIMEOUT_MS (default 3000), read
    // once per process.
    static std::uint32_t GetDisconnectTimeoutMs();

    std::uint32_t GetPointsTaken() const { return mPointsTaken; }

protected:
    // The state of a collection whose device runs fast while the points are
    // bursts of readings averaged around each due time (the Wren and the
    // mini GC share it).
    struct SOversampling
    {
        std::vector<std::int32_t> burst;
        // Seconds since the window start, after the last reading handled.
        double elapsed = 0.0;
        // GetMilliseconds / 1000 at the run's first pass.
        double windowStart = 0.0;
        std::uint32_t pointsTaken = 0;
        // At or above this sample period the device runs at the oversample
        // period and points are burst means.
        double cutoffPeriod = 0.5;
        // Readings per burst (N).
        std::int32_t burstSize = 9;
        double oversamplePeriod = 0.02;
        // The tick of the first pass: the silence is counted from it while
        // the device has given no reading since it was cleared.
        std::uint32_t firstPassTick = 0;

        // The three settings from their keys.
        void ReadSettings();
        bool IsOversampling(double samplePeriod) const { return cutoffPeriod <= samplePeriod; }
    };

    // The source's device, asserted to be of the family.
    GWrenBaseDevice* WrenDevice(const char* function) const;
    ZIVAWrenBaseSource* WrenSource() const;
    // The stop command (25), then the device's period: the oversample
    // period when oversampling, else the one given.
    int SetOversampledMeasurementPeriod(double period, const SOversampling& state);
    // One pass of the Wren and the mini GC: every queued reading is a
    // point, or burst readings when oversampling; then the 10 ms pause.
    int RetrieveReadings(SOversampling& state);

    std::uint32_t mPointsTaken = 0;
    std::uint32_t mRunStart = 0;

private:
    // The one sensor of a Wren or mini GC source (an internal error when
    // there are more or none).
    ZIVASensor* OnlySensor(const char* function) const;
};
