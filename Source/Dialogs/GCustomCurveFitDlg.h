// The user-defined function dialog: the user types a model equation in the
// fit's variable and a description. OK refuses characters the equation
// language cannot hold and equations the expression engine does not take as
// a model equation, keeping the dialog open.
#pragma once

#include "GXPlatformDlg.h"

struct SCustomCurveFitDlgOptions;

class GCustomCurveFitDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2929,
        kEquationID = 1691,
        kDescriptionID = 1692,
        kPrefixID = 1693,
        kHelpTopic = 40
    };
    // The one character above Latin-1 an equation may hold: the Greek small pi.
    static constexpr wchar_t kPi = 0x03C0;

    GCustomCurveFitDlg() = default;
    ~GCustomCurveFitDlg() override = default;

    // The record is borrowed.
    void Initialize(GXPlatformWindow* window, SCustomCurveFitDlgOptions* options);
    bool OnOK() override;
    void OnHelp() override;

private:
    SCustomCurveFitDlgOptions* mOptions = nullptr;
};
