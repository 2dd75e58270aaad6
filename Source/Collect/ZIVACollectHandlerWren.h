// The collection of the Wren single-channel interface: every device reading
// is a point, except at slow sample periods, where the device runs fast and
// bursts of readings centred on each due time are averaged into one point.
#pragma once

#include "ZIVACollectHandlerWrenBase.h"

class ZIVACollectHandlerWren : public ZIVACollectHandlerWrenBase
{
public:
    explicit ZIVACollectHandlerWren(ZIVASource* source);
    ~ZIVACollectHandlerWren() override;

    int DoRetrieveData() override;
    // At or above the cut-off period the points are burst means.
    bool IsPolledCollection() override;
    // The stop command, then the oversample period or the one given.
    int SetMeasurementPeriod(double period) override;

    const SOversampling& GetOversampling() const { return mOversampling; }

private:
    SOversampling mOversampling;
};
