/*
 * Runs the base's shared oversampling routines on one record of settings and burst state, filled
 * at construction and used both to set the device's period and to retrieve readings.
 */
#include "ZIVACollectHandlerWren.h"

ZIVACollectHandlerWren::ZIVACollectHandlerWren(ZIVASource* source) : ZIVACollectHandlerWrenBase(source)
{
    mOversampling.ReadSettings();
}

ZIVACollectHandlerWren::~ZIVACollectHandlerWren()
{
    // Ended before mOversampling is destroyed, since the worker's pass uses it.
    EndWorker();
}

int ZIVACollectHandlerWren::DoRetrieveData()
{
    return RetrieveReadings(mOversampling);
}

bool ZIVACollectHandlerWren::IsPolledCollection()
{
    return mOversampling.IsOversampling(mSamplePeriod);
}

int ZIVACollectHandlerWren::SetMeasurementPeriod(double period)
{
    return SetOversampledMeasurementPeriod(period, mOversampling);
}
