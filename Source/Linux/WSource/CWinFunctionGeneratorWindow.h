// The function generator's face of the generator window: a floating dialog
// that hands every event to the portable window. Closing it only hides it;
// the generator keeps its output.
#pragma once

#include "CWinFloatingDlg.h"

class GFunctionGeneratorWindow;

class CWinFunctionGeneratorWindow : public CWinFloatingDlg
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

    GFunctionGeneratorWindow* GetWindow() const { return mWindow; }

    // Enter never closes the window.
    void accept() override {}

protected:
    // The close box and Escape hide the window through its model.
    void reject() override;
    // An edit losing the focus ends its typing.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GFunctionGeneratorWindow* mWindow;
};
