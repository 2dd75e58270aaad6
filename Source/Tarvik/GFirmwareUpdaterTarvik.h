// The firmware update of a Tarvik interface. The loader dialogue comes with
// the firmware step; until then an update reports the firmware failed.
#pragma once

#include "GFirmwareUpdater.h"

class GFirmwareUpdaterTarvik : public GFirmwareUpdater
{
public:
    explicit GFirmwareUpdaterTarvik(ZIVASource* source) : GFirmwareUpdater(source) {}
    // 1: firmware failed.
    int DoFirmwareUpdate() override;
};
