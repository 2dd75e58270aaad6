#include "ZIVATarvikSource.h"

ZIVATarvikSource::ZIVATarvikSource(GStdObject* parent) : ZIVASource(32, parent) {}

ZIVATarvikSource::~ZIVATarvikSource() = default;

double ZIVATarvikSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    return 0.0;
}

int ZIVATarvikSource::GetSynchronizationClass()
{
    return 0;
}

double ZIVATarvikSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return GetCollectionPeriod(record);
}
