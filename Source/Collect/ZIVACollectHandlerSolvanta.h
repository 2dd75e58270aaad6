// The collect handler base of the Solvanta family (the handheld and the
// Solvanta Mini). The interface keeps its measurements in one buffer per
// channel; the subclasses' workers read them in blocks and hand them on.
// The base holds what they share: the sensor lists (time-based sensors,
// event sensors, input sensors), the preparation, the stop, the time column
// analog data needs when event sensors share the run, and the reading of
// event sensors by their time stamps. Never made itself: the source makes
// one of the four subclasses per run.
#pragma once

#include "ZIVACollectHandler.h"

#include <vector>

class ZIVASolvantaBaseSource;

class ZIVACollectHandlerSolvanta : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerSolvanta(ZIVASource* source);
    ~ZIVACollectHandlerSolvanta() override;

    // The digital sensors' check only.
    std::wstring CheckConfigForCollect(const GCollectionRecord* record, bool fullCheck) override;
    // The base's preparation, then the running time and the source's read
    // carry-over start afresh. The base's answer (0 when prepared).
    int PrepareForStart() override;
    unsigned GetMinimumPendingSize() override { return 50000; }
    // Time-based sensors (analog, motion detectors, rotary and digital
    // count), event sensors (the other digital inputs) and input sensors.
    void FillSensorLists() override;
    // Stops the interface and clears its buffers; true when every step
    // succeeded. The source calls it at the end of a run and of live readouts.
    virtual bool StopAndClear();

    // Worker: when event sensors share the run, the analog matrix (one
    // column per time-based sensor, in their order) becomes the shared-data
    // layout: a time column from the running time at the sample period, then
    // one column per input sensor, NaN for the event sensors. True when it
    // did (the rows then carry their times).
    bool AddTimeIfNeededToAnalogMatrix(std::vector<std::vector<double>>* matrix);
    // Worker: every event sensor's measurements with their device times,
    // one row per event. 0, or -1 after a failed or short read, which is
    // traced; the events read before it are still handed on.
    int DoRetrieveDigitalData();

    double GetRunningTime() const { return mRunningTime; }

protected:
    // The unit's start command, the time its reply may take, and the motion
    // detector's settings every timed run gives the unit.
    static constexpr unsigned char kStartMeasurements = 24;
    static constexpr int kStartReplyMs = 1000;
    static constexpr double kMotionThreshold = 0.02;
    static constexpr double kMotionPeriod = 0.04;

    // The synchronised start of the real-time and event runs: the start
    // command, then its reply and the retrieval thread. Failures are traced
    // as the caller's.
    void SendStartCommand(const char* function);
    void AwaitStartReplyAndRetrieve(const char* function);
    // The source, asserted to be of the family.
    ZIVASolvantaBaseSource* SolvantaSource(const char* function) const;
    // The index of the sensor in the input-sensor list (the shared-data
    // order), -1 when it is not there.
    int InputIndexOf(const ZIVASensor* sensor) const;
    void TraceSourceProblem(const wchar_t* text, const char* function, int line) const;

    double mRunningTime = 0.0;
};
