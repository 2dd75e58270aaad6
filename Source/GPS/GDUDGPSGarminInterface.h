// The interface window of a Garmin GPS receiver (source type 39). So far it is
// the common interface window with an empty dialog; its controls come with
// the GPS receivers.
#pragma once

#include "ZIVAInterface.h"

class GDUDGPSGarminInterface : public ZIVAInterface
{
public:
    GDUDGPSGarminInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "GDUDGPSGarminInterface"; }

    bool OSInitialize() override;
};
