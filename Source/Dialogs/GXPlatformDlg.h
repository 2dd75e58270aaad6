// The base of every portable dialog, property-sheet and property-page logic
// class. It keeps its platform dialog, through which the bridge functions of
// GDialogs reach the controls.
#pragma once

#include "CObject.h"

#include <cstdint>
#include <functional>

class CWinSmartDialog;

class GXPlatformDlg : public CObject
{
public:
    GXPlatformDlg() = default;
    ~GXPlatformDlg() override = default;

    // Validate and store; true lets the dialog close.
    virtual bool OnOK() { return false; }
    virtual void OnHelp() {}
    virtual void OnCancel() {}
    // A tick of the dialog's own timer.
    virtual void OnTimer() {}

    // Called with the control, the position of the chosen symbol (0 the
    // first) and the two values given to ShowInsertSymbolMenu.
    using SymbolChosen =
        std::function<void(int controlID, int choice, std::intptr_t first, std::intptr_t second)>;
    // Shows the special symbols (the texts from ZUZI_INSERT_SYMBOL_DISPLAY01
    // up to, not including, ZUZI_INSERT_SYMBOL_DISPLAY_LAST) as a popup
    // menu at the control; the choice goes to the callback.
    virtual void ShowInsertSymbolMenu(int controlID, SymbolChosen chosen, std::intptr_t first,
                                      std::intptr_t second);
    // Puts the symbol at the position (the text n keys after
    // ZUZI_INSERT_SYMBOL01) in place of the control's selection, the caret
    // after it.
    virtual void InsertSymbol(int controlID, int choice);

    // The platform dialog; null before it exists. Borrowed.
    CWinSmartDialog* GetPlatformDialog() const { return mPlatformDialog; }
    void SetPlatformDialog(CWinSmartDialog* dialog) { mPlatformDialog = dialog; }

protected:
    CWinSmartDialog* mPlatformDialog = nullptr;
};
