// The interface window of the Watts up? power meter (source type 46). So far it is
// the common interface window with an empty dialog; its controls come with
// the instruments.
#pragma once

#include "ZIVAInterface.h"

class ZIVAWattsUpInterface : public ZIVAInterface
{
public:
    ZIVAWattsUpInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "ZIVAWattsUpInterface"; }

    bool OSInitialize() override;
};
