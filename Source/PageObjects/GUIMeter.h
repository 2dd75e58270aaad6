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

protected:
    // The scale of the meters that have one (thermometers and gauges).
    double mScaleMin = 0.0;
    double mScaleMax = 100.0;
    bool mScaleLog = false;
};
