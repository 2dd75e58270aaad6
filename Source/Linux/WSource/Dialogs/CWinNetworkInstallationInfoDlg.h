// Tells the user that the program runs without the local USB installation
// of the interfaces, with a box to stop the message.
#pragma once

#include "CWinSmartDialog.h"

class CWinNetworkInstallationInfoDlg : public CWinSmartDialog
{
public:
    enum : int
    {
        kTemplateID = 2992,
        kDoNotShowAgainID = 2343,
        kOKID = 1
    };

    explicit CWinNetworkInstallationInfoDlg(QWidget* parent);
    // False once the user ended the dialog with OK and the box checked.
    bool GetShowAgain() const { return mShowAgain; }
    // The dialog has no Help button.
    void OnHelp() override {}

protected:
    bool OnInitDialog() override;
    virtual void OnOK();

private:
    bool mShowAgain = true;
};
