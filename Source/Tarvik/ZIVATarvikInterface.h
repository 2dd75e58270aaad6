// The interface window of the Tarvik interface (source type 32). So far it is
// the common interface window with an empty dialog; its controls come with
// the Tarvik family: its channel sites, analog and digital sensor catalogues and firmware button.
#pragma once

#include "ZIVAInterface.h"

class ZIVATarvikInterface : public ZIVAInterface
{
public:
    ZIVATarvikInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "ZIVATarvikInterface"; }

    bool OSInitialize() override;
};
