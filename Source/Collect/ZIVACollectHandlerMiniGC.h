// The collection of the mini gas chromatograph: the Wren's collection, with
// the chromatograph's "RUN" after preparing and "STOP" after stopping, each
// "STOP" paired with one "RUN".
#pragma once

#include "ZIVACollectHandlerWrenBase.h"

class ZIVACollectHandlerMiniGC : public ZIVACollectHandlerWrenBase
{
public:
    explicit ZIVACollectHandlerMiniGC(ZIVASource* source);
    ~ZIVACollectHandlerMiniGC() override;

    // The family's preparation, then "RUN" whatever it answered.
    int PrepareForStart() override;
    // The family's stop, then "STOP" when a "RUN" went out.
    void StopCollection() override;
    int DoRetrieveData() override;
    bool IsPolledCollection() override;
    int SetMeasurementPeriod(double period) override;

    bool IsRunStarted() const { return mRunStarted; }

private:
    SOversampling mOversampling;
    bool mRunStarted = false;
};
