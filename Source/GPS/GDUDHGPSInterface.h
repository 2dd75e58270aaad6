// The interface window of the HGPS sensor (source type 45). So far it is
// the common interface window with an empty dialog; its controls come with
// the GPS receivers.
#pragma once

#include "ZIVAInterface.h"

class GDUDHGPSInterface : public ZIVAInterface
{
public:
    GDUDHGPSInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "GDUDHGPSInterface"; }

    bool OSInitialize() override;
};
