#include "ZIVASensor.h"

#include "CWinTarn.h"

bool ZIVASensor::OSIsUserInterfaceOn()
{
    const CWinTarn* app = CWinTarn::GetApp();
    return app != nullptr && app->IsUIEnabled();
}
