// The base of every portable dialog, property-sheet and property-page logic
// class.
#pragma once

#include "CObject.h"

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
};
