// The options of an interpolation calculator: which of its graph's curve
// fits it reads, and the Y (X is solved for) or the X (Y is evaluated) it
// asks. The other value is computed as the user types; OK is offered only
// for a finite value.
#pragma once

#include "GXPlatformDlg.h"

#include <string>
#include <vector>

struct SGUIHelperDataInterpCalcDlgOptions;
class GUIGraph2D;

class GHelperInterpCalcOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2972,
        kAppearanceID = 2165,
        kXNameID = 2166,
        kYNameID = 2167,
        kXUnitsID = 2168,
        kYUnitsID = 2169,
        kCurveFitComboID = 2170,
        kXValueID = 2171,
        kYValueID = 2172,
        kOKID = 1,
        kHelpTopic = 22
    };

    GHelperInterpCalcOptionsDlg() = default;
    ~GHelperInterpCalcOptionsDlg() override = default;

    // The record is borrowed; the dialog writes it only on OK.
    void Initialize(GXPlatformWindow* window, SGUIHelperDataInterpCalcDlgOptions* options);
    bool OnOK() override;
    void OnHelp() override;
    void OnCurveFitChanged();
    // The user typed in the Y box (X is solved for) or the X box (Y is
    // evaluated).
    void OnValueY();
    void OnValueX();
    void OnAppearance();

    // The Y column of the chosen fit; 0 without a chosen fit.
    int GetTraceID() const;
    // The column the graph plots that Y column against; 0 without one.
    int GetBaseID() const;
    double GetRealValueFromXControl() const;
    double GetRealValueFromYControl() const;
    // A number, or for a time-of-day column a time of day in its format;
    // NaN for anything else.
    static double ColumnValueFromString(const std::wstring& text, int columnID);

private:
    GUIGraph2D* GetGraph() const;
    // The graph's curve fits in their stored order: combo entry i is fit i.
    std::vector<int> ListFits() const;
    // The fit of the combo's selection; 0 without one.
    int GetSelectedFitID() const;
    void ShowBaseColumn();

    SGUIHelperDataInterpCalcDlgOptions* mOptions = nullptr;
    bool mYEntered = true;
    // Off while the dialog itself writes a value box.
    bool mReady = false;
};
