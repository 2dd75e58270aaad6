// The interface window of the mini gas chromatograph (source type 34). So far it is
// the common interface window with an empty dialog; its controls come with
// the instruments.
#pragma once

#include "ZIVAInterface.h"

class ZIVAMiniGCInterface : public ZIVAInterface
{
public:
    ZIVAMiniGCInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "ZIVAMiniGCInterface"; }

    bool OSInitialize() override;
};
