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
};
