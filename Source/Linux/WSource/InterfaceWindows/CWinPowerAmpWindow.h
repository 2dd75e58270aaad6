// The power amplifier's face of the generator window: a floating dialog
// that hands every event to the portable window. Closing it only hides it;
// the amplifier keeps running.
#pragma once

#include "CWinGeneratorFaceDlg.h"

class CWinPowerAmpWindow : public CWinGeneratorFaceDlg
{
public:
    static constexpr int kTemplateID = 2998;
    static constexpr int kHelpTopic = 153;

    explicit CWinPowerAmpWindow(GFunctionGeneratorWindow* window);

    void OnHelp() override;
    // A move of one of the dialog's steppers, or of its frequency slider.
    using CWinSmartDialog::OnVScroll;
    void OnVScroll(int controlID);
    void OnHScroll(int controlID);

protected:
    // The close box and Escape only hide the window.
    void reject() override;
};
