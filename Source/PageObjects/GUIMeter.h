// The base of the meters that show a column's latest value: digital meters, thermometers and gauges.
#pragma once

#include "GUIObject.h"

class GUIMeter : public GUIObject
{
public:
    GUIMeter(int type, GStdObject* parent);
    ~GUIMeter() override;

    const char* GetClassName() const override { return "GUIMeter"; }

protected:
    // The scale of the meters that have one (thermometers and gauges).
    double mScaleMin = 0.0;
    double mScaleMax = 100.0;
    bool mScaleLog = false;
};
