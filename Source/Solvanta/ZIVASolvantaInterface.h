// The interface window of the Solvanta and Solvanta Mini interfaces (source types 43 and 44). So far it is
// the common interface window with an empty dialog; its controls come with
// the Solvanta family.
#pragma once

#include "ZIVAInterface.h"

class ZIVASolvantaInterface : public ZIVAInterface
{
public:
    ZIVASolvantaInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "ZIVASolvantaInterface"; }

    bool OSInitialize() override;
};
