// The air-temperature prompt of the motion detectors' channel menu: a
// temperature in Celsius, Fahrenheit or Kelvin, refused at or below
// absolute zero (-273 °C, -459 °F, 0 K).
#pragma once

#include "GSetValueDlg.h"

class GSetTemperatureDlg : public GSetValueDlg
{
public:
    enum : int
    {
        kTemplateID = 3046,
        kValueID = 2606,
        kUnitsID = 2607,
        kHelpTopic = 104
    };

    GSetTemperatureDlg() : GSetValueDlg(kValueID, kHelpTopic) {}
    ~GSetTemperatureDlg() override = default;

    // Both are borrowed.
    void Initialize(GXPlatformWindow* window, SSetValueDlgData* data);
    bool OnOK() override;
};
