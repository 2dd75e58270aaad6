// The window of the calculator import (template 3060): the port list, the
// cable buttons, the model and status lines, the scan button, the
// saved-experiment check box and the catalogue, whose rows the user chooses.
// The user's changes reach the dialog's logic; the program's own changes of
// the controls send nothing.
#pragma once

#include "CWinSmartDialog.h"
#include "GTIImportDlg.h"

struct SGTIImportSettings;

class CWinTIImportDlg : public CWinSmartDialog
{
public:
    // The settings are borrowed.
    explicit CWinTIImportDlg(SGTIImportSettings* settings);
    ~CWinTIImportDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override { mLogic.OnHelp(); }
    GTIImportDlg& GetLogic() { return mLogic; }

private:
    GTIImportDlg mLogic;
    SGTIImportSettings* mSettings;
};
