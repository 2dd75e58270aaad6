#include "ZIVATyndrelSource.h"

#include "ZIVACollectHandlerTyndrel.h"

namespace
{
const int kTyndrelSourceType = 36;
}

ZIVATyndrelSource::ZIVATyndrelSource(GStdObject* parent) : ZIVAWrenBaseSource(kTyndrelSourceType, parent) {}

// The detector's live query comes with its device.
bool ZIVATyndrelSource::QueryForLiveData(int, double*)
{
    return false;
}

void ZIVATyndrelSource::DUDCreateCollectHandler()
{
    DUDDeleteCollectHandlers();
    DUDAddCollectHandler(new ZIVACollectHandlerTyndrel(this));
}

int ZIVATyndrelSource::DUDReadSensorDDSMemory(unsigned char*, int, int, int, int)
{
    return -1;
}

int ZIVATyndrelSource::DUDWriteSensorDDSMemory(const unsigned char*, int, int, int, int)
{
    return -1;
}
