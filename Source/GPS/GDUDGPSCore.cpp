#include "GDUDGPSCore.h"

#include "GTimeUtils.h"

void GDUDGPSCore::RestartDataTimer()
{
    mLastDataTick.store(GTimeUtils::GetMilliseconds(), std::memory_order_release);
}
