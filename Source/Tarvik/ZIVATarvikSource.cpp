#include "ZIVATarvikSource.h"

#include "GStdObject.h"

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

void ZIVATarvikSource::CopySettingsFromSource(int sourceID)
{
    if (sourceID == 0)
        return;
    if (const auto* other = dynamic_cast<const ZIVATarvikSource*>(GStdObject::GetObjectPtrFromID(sourceID)))
        mEnhancedTiming = other->mEnhancedTiming;
}

void ZIVATarvikSource::GetUnusedPorts(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices)
{
    if (names)
        names->clear();
    if (familyIndices)
        familyIndices->clear();
}
