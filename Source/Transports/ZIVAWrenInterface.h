// The interface window of the Wren interface (source type 33). So far it is
// the common interface window with an empty dialog; its controls come with
// the Jot-family devices.
#pragma once

#include "ZIVAInterface.h"

class ZIVAWrenInterface : public ZIVAInterface
{
public:
    ZIVAWrenInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "ZIVAWrenInterface"; }

    bool OSInitialize() override;
};
