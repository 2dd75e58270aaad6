// The source of the Probetrix interface (type 42) over a GProbetrixDevice.
// So far it gives what its collect handler needs.
#pragma once

#include "ZIVASource.h"

#include <string>

class GProbetrixDevice;

class ZIVAProbetrixSource : public ZIVASource
{
public:
    explicit ZIVAProbetrixSource(GStdObject* parent);
    ~ZIVAProbetrixSource() override;

    const char* GetClassName() const override { return "ZIVAProbetrixSource"; }

    GProbetrixDevice* GetProbetrixDevice() const;
    void DUDCreateCollectHandler() override;

    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override { return 0; }
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;

    // The installed NI-DAQmx version as its major and minor numbers joined
    // by a point. The driver comes with the Probetrix's library: empty so far.
    virtual std::wstring GetNIDAQmxVersionText() const { return std::wstring(); }
};
