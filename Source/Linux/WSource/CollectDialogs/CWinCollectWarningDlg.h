// The window of the erase-data question (template 2915). Its three answer
// buttons write the choice and end with OK; Cancel, Escape and closing the
// window leave the choice as the caller preset it.
#pragma once

#include "CWinSmartDialog.h"
#include "GCollectWarningDlg.h"

struct SCollectWarning;

class CWinCollectWarningDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinCollectWarningDlg(SCollectWarning* warning);
    ~CWinCollectWarningDlg() override = default;

    // The question has no Help button.
    void OnHelp() override {}
    bool OnInitDialog() override;
    // An answer button: 0 store the latest run, 1 erase, 2 append.
    void OnChoice(int choice);

protected:
    // Without user interface the latest run is stored first, which loses
    // nothing, and the collection goes ahead.
    int OnCloseWithoutUI() override;

private:
    GCollectWarningDlg mLogic;
    SCollectWarning* mWarning;
};
