// The "Thermometer Options" dialog: the column the selected thermometers
// show, whether they hide its name, the scale's bottom and top, and the
// temperature units of a second scale. The column's units label the ends.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SGUIThermometerDlgOptions;

class GThermometerOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3059,
        kColumnComboID = 2762,
        kHideNameID = 2763,
        kLogAxisID = 2764,
        kTopID = 2765,
        kBottomID = 2766,
        kCelsiusID = 2767,
        kFahrenheitID = 2768,
        kNoSecondAxisID = 2769,
        kTopUnitsID = 2770,
        kBottomUnitsID = 2771,
        kHelpTopic = 108
    };

    GThermometerOptionsDlg() = default;
    ~GThermometerOptionsDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SGUIThermometerDlgOptions* options);
    bool OnOK() override;
    void OnHelp() override;

    void OnColumnCombo();
    void OnLogAxis();
    void OnHideName();
    void OnSecondAxis(int chosenID);

private:
    void ShowUnits();
    void ShowEnds(double bottom, double top);

    SGUIThermometerDlgOptions* mOptions = nullptr;
    std::vector<int> mSecondAxisGroup{kFahrenheitID, kCelsiusID, kNoSecondAxisID};
    double mLinearBottom = 0.0;
    double mLinearTop = 100.0;
    double mLogBottom = 1.0;
    double mLogTop = 1000000.0;
};
