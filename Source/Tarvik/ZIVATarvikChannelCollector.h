// One channel of a Tarvik event collection: turns the raw points the
// collection handler fetches for the channel into the points of its column
// (calibrated samples, gate transitions with times, event counts) and keeps
// the counters and last value the handler reads. The handler appends the
// processed vectors to the shared-data records itself; the collector only
// checks that they exist. Used by the handler's worker thread alone.
#pragma once

#include "CObject.h"

#include <vector>

class ZIVASensor;
struct SCollectSharedData;

class ZIVATarvikChannelCollector : public CObject
{
public:
    ZIVATarvikChannelCollector();
    ~ZIVATarvikChannelCollector() override;

    // Stores the sensor (or none) and takes its probe type; clears ignore.
    void SetSensor(ZIVASensor* sensor);
    // Added to every event time while finite.
    void SetTimeOffset(double offset);
    // Without digital-events mode counting starts one higher.
    void SetEventCount(int count);
    // Prepares a run; an unused collector (probe type 0) only refreshes its
    // probe type and bad-time flag.
    void ResetForCollect(bool countPoints, bool digitalEventsMode, bool timesFlag);
    // One point: false when ignored or dropped.
    bool SavePoint(double* value, double* time);
    // A block, processed in place: the number of values kept.
    int SavePoints(bool live, std::vector<double>& values, std::vector<double>* times);
    // Calibrates samples (no times) or turns state words into transitions.
    void ProcessPoints(std::vector<double>& values, std::vector<double>* times);

    bool IsPhotogate() const;
    bool IsEventCounting() const;
    bool IsPhotoMotion() const;
    bool IsPhotoPendulum() const;

    int GetValuesCounted() const { return mValuesCounted; }
    int GetTimesCounted() const { return mTimesCounted; }
    ZIVASensor* GetSensor() const { return mSensor; }
    bool IsFirstPointPending() const { return mFirstPointPending; }
    bool IsTimeOffsetValid() const { return mTimeOffsetValid; }
    double GetTimeOffset() const { return mTimeOffset; }
    int GetEventCount() const { return mEventCount; }
    double GetLastValue() const { return mLastValue; }
    int GetProbeType() const { return mProbeType; }
    bool IsMotionTiming() const { return mMotionTiming; }
    bool IsPendulumTiming() const { return mPendulum; }
    double GetTimeOrigin() const { return mTimeOrigin; }
    bool GetBadTimeSeen() const { return mBadTimeSeen; }

private:
    int mValuesCounted = 0;
    int mTimesCounted = 0;

public:
    // Written by the handler directly.
    SCollectSharedData* mValueRecord = nullptr;
    SCollectSharedData* mTimeRecord = nullptr;

private:
    ZIVASensor* mSensor = nullptr;

public:
    int mHandlerNumber = 1;
    bool mIgnore = false;

private:
    bool mFirstPointPending = false;
    bool mTimeOffsetValid = false;
    double mTimeOffset;
    bool mCountPoints = false;
    bool mTimesFlag = false;
    bool mDigitalEventsMode = false;
    int mEventCount = 0;
    double mLastValue;
    int mProbeType = 0;
    int mStateMask = 1;
    bool mLastState = false;
    double mResetMarker = -999.999;
    bool mPendulum = false;
    bool mMotionTiming = false;
    double mTimeOrigin = 0.0;
    bool mBadTimeSeen = false;

public:
    int mPointsToDrop = 0;

private:
    // The calibration's Tarvik operation code; 0 without one.
    int OperationCode() const;
    bool HasCalibration() const;
    // Calibrates one sampled value; true when it is to be dropped instead.
    bool PrepareValue(double* value, const double* time);
    void ConvertGates(std::vector<double>& values, std::vector<double>& times);
    void CountEvents(std::vector<double>& values, std::vector<double>& times);
};
