// The window of the "Picture Options" dialog (template 3004).
#pragma once

#include "CWinSmartDialog.h"
#include "GPictureOptionsDlg.h"

struct SPictureOptions;

class CWinPictureOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinPictureOptionsDlg(SPictureOptions* options);
    ~CWinPictureOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

    GPictureOptionsDlg& GetLogic() { return mLogic; }

private:
    GPictureOptionsDlg mLogic;
    SPictureOptions* mOptions;
};
