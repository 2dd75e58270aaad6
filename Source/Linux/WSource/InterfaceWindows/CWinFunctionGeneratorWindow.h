// The function generator's face of the generator window: a floating dialog
// that hands every event to the portable window. Closing it only hides it;
// the generator keeps its output.
#pragma once

#include "CWinGeneratorFaceDlg.h"

class CWinFunctionGeneratorWindow : public CWinGeneratorFaceDlg
{
public:
    static constexpr int kTemplateID = 2955;
    static constexpr int kHelpTopic = 154;

    explicit CWinFunctionGeneratorWindow(GFunctionGeneratorWindow* window);

    void OnHelp() override;
    // A move of one of the dialog's vertical or horizontal controls (the
    // steppers and level sliders, the frequency sliders).
    using CWinSmartDialog::OnVScroll;
    void OnVScroll(int controlID);
    void OnHScroll(int controlID);

protected:
    // The close box and Escape hide the window through its model.
    void reject() override;
};
