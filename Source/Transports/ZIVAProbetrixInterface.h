// The interface window of the Probetrix interface (source type 42). So far it is
// the common interface window with an empty dialog; its controls come with
// the Probetrix device.
#pragma once

#include "ZIVAInterface.h"

class ZIVAProbetrixInterface : public ZIVAInterface
{
public:
    ZIVAProbetrixInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "ZIVAProbetrixInterface"; }

    bool OSInitialize() override;
};
