// The window of the application preferences dialog, built from template 3066
// (the reduced layout) unless told otherwise. It forwards the clicks of its
// boxes, radio buttons, choosers and Help to the logic, which holds the
// preferences' values; OK stores them, Cancel leaves them as they were.
#pragma once

#include "CWinSmartDialog.h"
#include "GPrefsDialog.h"

class GPreferences;

class CWinPrefsDlg : public CWinSmartDialog
{
public:
    // The preferences are borrowed.
    explicit CWinPrefsDlg(GPreferences* prefs, int templateID = GPrefsDialog::kTemplateID);
    ~CWinPrefsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

private:
    GPrefsDialog mLogic;
    GPreferences* mPrefs;
};
