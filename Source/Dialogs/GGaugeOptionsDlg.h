// The "Gauge Options" dialog: the column the selected gauges show, whether
// they hide its name, autoscale, and the dial's left and right ends. A linear
// and a logarithmic pair of ends are kept apart so that switching the scale
// brings back the ends of that scale.
#pragma once

#include "GXPlatformDlg.h"
#include "SNumberFormat.h"

class GColumn;
struct SGUIGaugeDlgOptions;

class GGaugeOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2956,
        kAutoscaleID = 2017,
        kColumnComboID = 2018,
        kHideNameID = 2019,
        kLogAxisID = 2020,
        kRightID = 2021,
        kLeftID = 2022,
        kHelpTopic = 110
    };

    GGaugeOptionsDlg() = default;
    ~GGaugeOptionsDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SGUIGaugeDlgOptions* options);
    bool OnOK() override;
    void OnHelp() override;

    void OnColumnCombo();
    void OnLogAxis();
    void OnHideName();
    void OnAutoscale();
    void OnLeftChange();
    void OnRightChange();

    // Writes the ends of the current scale into the edits: each end only when
    // the gauges agree on it, or always when forced.
    void ShowScaleValues(bool force);
    // The chosen column: by its qualified name, else the first column of its
    // plain name; null when the gauges differ in it or it is gone.
    GColumn* GetColumn() const;

private:
    // The format of the edits: the chosen column's, else plain numbers.
    SNumberFormat GetNumberFormat() const;
    bool IsLog() const;

    SGUIGaugeDlgOptions* mOptions = nullptr;
    double mLinearLeft = 0.0;
    double mLinearRight = 100.0;
    double mLogLeft = 1.0;
    double mLogRight = 1000000.0;
};
