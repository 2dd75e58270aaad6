#include "GDUDGPSGarminSource.h"

#include "GDUDGPSCore.h"
#include "GUtils.h"
#include "ZIVACollectHandlerGPSGarmin.h"

namespace
{
const int kGarminSourceType = 39;
}

GDUDGPSGarminSource::GDUDGPSGarminSource(GStdObject* parent)
    : GDUDGPSSource(kGarminSourceType, parent), mCore(std::make_unique<GDUDGPSCore>(this))
{
}

GDUDGPSGarminSource::~GDUDGPSGarminSource()
{
    // The handler's worker reads this source's location.
    ShutDownActivity();
}

GDUDGPSCore* GDUDGPSGarminSource::GPSCore() const
{
    GUtils::Assert(mCore != nullptr, __FILE__, "GDUDGPSGarminSource::GPSCore", __LINE__);
    return mCore.get();
}

// The receiver's reports come with the GPS receivers.
void GDUDGPSGarminSource::GPSStartCollect() {}

void GDUDGPSGarminSource::StartGPSLiveReadouts() {}

void GDUDGPSGarminSource::StopGPSLiveReadouts() {}

bool GDUDGPSGarminSource::RefreshLocation()
{
    return true;
}

void GDUDGPSGarminSource::DUDCreateCollectHandler()
{
    DUDDeleteCollectHandlers();
    DUDAddCollectHandler(new ZIVACollectHandlerGPSGarmin(this));
}
