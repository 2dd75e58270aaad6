// The interface window of the USB temperature probe (source type 35). So far it is
// the common interface window with an empty dialog; its controls come with
// the Jot-family devices.
#pragma once

#include "ZIVAInterface.h"

class GDUDUSBDirectTempInterface : public ZIVAInterface
{
public:
    GDUDUSBDirectTempInterface(GStdObject* parent, int sourceID);

    const char* GetClassName() const override { return "GDUDUSBDirectTempInterface"; }

    bool OSInitialize() override;
};
