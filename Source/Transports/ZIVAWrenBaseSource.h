// The common source of the Jot! family (Wren 33, mini gas chromatograph 34,
// USB temperature probe 35, Tyndrel 36) over a GWrenBaseDevice. So far it
// gives what the collect handlers need: the device, its stop-and-clear and
// the family's handler.
#pragma once

#include "ZIVASource.h"

class GWrenBaseDevice;

class ZIVAWrenBaseSource : public ZIVASource
{
public:
    ZIVAWrenBaseSource(int type, GStdObject* parent);
    ~ZIVAWrenBaseSource() override;

    const char* GetClassName() const override { return "ZIVAWrenBaseSource"; }

    // The source's device when it is of the family, else null.
    GWrenBaseDevice* GetWrenDevice() const;
    // Stops the measurements (command 25, 1000 ms) and discards the queued
    // input. True also when the source has no device of the family.
    virtual bool StopAndClear();
    // The base handler of the family (the USB temperature probe's).
    void DUDCreateCollectHandler() override;

    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override { return 0; }
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;
};
