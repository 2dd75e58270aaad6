// The interface window of the Brightwing wireless sensor (source type 41). So far it is
// the common interface window with an empty dialog; its controls come with
// the Brightwing sensor.
#pragma once

#include "ZIVAInterface.h"

class ZIVABrightwingInterface : public ZIVAInterface
{
public:
    ZIVABrightwingInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "ZIVABrightwingInterface"; }

    bool OSInitialize() override;
};
