// The interface window of the Tyndrel motion detector (source type 36). So far it is
// the common interface window with an empty dialog; its controls come with
// the Jot-family devices.
#pragma once

#include "ZIVAInterface.h"

class ZIVATyndrelInterface : public ZIVAInterface
{
public:
    ZIVATyndrelInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "ZIVATyndrelInterface"; }

    bool OSInitialize() override;
};
