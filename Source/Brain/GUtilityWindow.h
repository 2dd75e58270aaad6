// The base of the floating windows (data browser, replay and the like): a
// portable object bound to at most one platform window.
#pragma once

#include "GStdObject.h"

class GUtilityWindow : public GStdObject
{
public:
    GUtilityWindow(int type, GStdObject* parent);
    ~GUtilityWindow() override;

    const char* GetClassName() const override { return "GUtilityWindow"; }
};
