// The gauge (page-object type 78): a column's latest value as a needle on a dial.
#pragma once

#include "GUIMeter.h"

class GUIGauge : public GUIMeter
{
public:
    // A gauge's dial stays round.
    bool KeepsAspectRatio() const override { return true; }
    explicit GUIGauge(GStdObject* parent);
    ~GUIGauge() override;

    const char* GetClassName() const override { return "GUIGauge"; }
    bool HasValueScale() const override { return true; }
    // The needle or column stays where the last value put it.
    void ClearValue() override {}
    // The value axis is the meter's scale.
    double GetValueAxisMin() const override { return mScaleMin; }
    double GetValueAxisMax() const override { return mScaleMax; }
    bool IsValueAxisLog() const override { return mScaleLog; }
    void SetValueAxisMin(double value) override;
    void SetValueAxisMax(double value) override;
    void SetValueAxisLog(bool log) override;

    // Its PageGauge element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
