// The thermometer (page-object type 77): a column's latest value as a filled scale.
#pragma once

#include "GUIMeter.h"

class GUIThermometer : public GUIMeter
{
public:
    explicit GUIThermometer(GStdObject* parent);
    ~GUIThermometer() override;

    const char* GetClassName() const override { return "GUIThermometer"; }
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

    // Its PageThermometer element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // Puts the thermometer at the left of the graph it is Y-linked to and
    // moves the graph right.
    virtual void PlaceBesideLinkedGraph();
};
