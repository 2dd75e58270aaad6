// A device family for tests: a ZIVASource of any type code with the three
// operations every family must give (no minimum period, the record's
// interval, synchronization class 0), a required firmware version the test
// sets, a count of the analog-output sends, and the states a test puts the
// source in (updating firmware, an updater thread, a handler).
#pragma once

#include "GCollectionRecord.h"
#include "ZIVASource.h"

#include <cmath>

class TestDeviceSource : public ZIVASource
{
public:
    TestDeviceSource(int type, GStdObject* parent) : ZIVASource(type, parent) {}

    double GetMinimumSamplePeriod(double, const GCollectionRecord*, bool) override { return 0.0; }
    int GetSynchronizationClass() override { return 0; }
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override
    {
        return record ? record->GetDeltaT() : NAN;
    }
    double GetRequiredFirmwareVersion() override { return mRequiredFirmwareVersion; }
    void SendAnalogOutput() override { ++mAnalogOutputSends; }

    void SetUpdatingFirmware(bool on) { mUpdatingFirmware = on; }
    // The thread runs as the firmware updater's would, until stopped.
    void SetFirmwareThread(GQZTThread* thread) { mFirmwareThread = thread; }
    bool HasFirmwareThread() const { return mFirmwareThread != nullptr; }
    GQZTTimer* IdentifyTimer() const { return mIdentifyTimer; }
    void SetIdentifying(bool on) { mIdentifying = on; }

    double mRequiredFirmwareVersion = 0.0;
    int mAnalogOutputSends = 0;
};
