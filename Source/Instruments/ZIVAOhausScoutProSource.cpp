#include "ZIVAOhausScoutProSource.h"

#include "GCollectionRecord.h"
#include "ZIVACollectHandlerOhausScoutPro.h"

#include <cmath>

namespace
{
const int kOhausSourceType = 37;
}

ZIVAOhausScoutProSource::ZIVAOhausScoutProSource(GStdObject* parent) : ZIVASource(kOhausSourceType, parent) {}

ZIVAOhausScoutProSource::~ZIVAOhausScoutProSource()
{
    // The handler's worker calls this source's operations.
    ShutDownActivity();
}

// The balance's protocol comes with the instruments.
bool ZIVAOhausScoutProSource::ReadScaleReply(std::string& reply)
{
    reply.clear();
    return false;
}

bool ZIVAOhausScoutProSource::ParseScaleReply(const std::string&, double*, double*)
{
    return false;
}

bool ZIVAOhausScoutProSource::QueryForLiveData(int, double*)
{
    return false;
}

void ZIVAOhausScoutProSource::DUDCreateCollectHandler()
{
    DUDDeleteCollectHandlers();
    DUDAddCollectHandler(new ZIVACollectHandlerOhausScoutPro(this));
}

double ZIVAOhausScoutProSource::GetMinimumSamplePeriod(double period, const GCollectionRecord*, bool)
{
    return period;
}

double ZIVAOhausScoutProSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return record ? record->GetDeltaT() : NAN;
}
