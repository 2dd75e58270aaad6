// The source of the Tyndrel USB motion detector (type 36), a Jot!-family
// device.
#pragma once

#include "ZIVAWrenBaseSource.h"

class ZIVATyndrelSource : public ZIVAWrenBaseSource
{
public:
    explicit ZIVATyndrelSource(GStdObject* parent);

    const char* GetClassName() const override { return "ZIVATyndrelSource"; }

    // One live value of the motion detector.
    bool QueryForLiveData(int channel, double* value) override;
    void DUDCreateCollectHandler() override;
    // The detector's sensor memory comes with its source: none so far (-1).
    int DUDReadSensorDDSMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) override;
    int DUDWriteSensorDDSMemory(const unsigned char* buffer, int address, int length, int timeoutMs,
                                int flags) override;
};
