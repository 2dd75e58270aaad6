#include "GFirmwareUpdaterTarvik.h"

int GFirmwareUpdaterTarvik::DoFirmwareUpdate()
{
    return 1;
}
