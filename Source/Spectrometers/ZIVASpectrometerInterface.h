// The interface window of a spectrometer (source type 38). So far it is
// the common interface window with an empty dialog; its controls come with
// the spectrometers.
#pragma once

#include "ZIVAInterface.h"

class ZIVASpectrometerInterface : public ZIVAInterface
{
public:
    ZIVASpectrometerInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "ZIVASpectrometerInterface"; }

    bool OSInitialize() override;
};
