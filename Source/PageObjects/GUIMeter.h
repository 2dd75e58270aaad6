// The base of the meters that show a column's latest value: digital meters, thermometers and gauges.
#pragma once

#include "GUIObject.h"

class GUIMeter : public GUIObject
{
public:
    GUIMeter(int type, GStdObject* parent);
    ~GUIMeter() override;

    const char* GetClassName() const override { return "GUIMeter"; }

    // The meters the read-aloud command would read (the selected meters of
    // the current page, all its meters when none is selected) are not none.
    static bool IsEnableAudioMetersMenu();
};
