// The interface window of the Ohaus Scout Pro balance (source type 37). So far it is
// the common interface window with an empty dialog; its controls come with
// the instruments.
#pragma once

#include "ZIVAInterface.h"

class ZIVAOhausScoutProInterface : public ZIVAInterface
{
public:
    ZIVAOhausScoutProInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "ZIVAOhausScoutProInterface"; }

    bool OSInitialize() override;
};
