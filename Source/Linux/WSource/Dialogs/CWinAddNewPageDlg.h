// The window of the "Add Page" dialog (template 2885).
#pragma once

#include "CWinSmartDialog.h"
#include "GAddNewPageDlg.h"

struct SAddNewPageDlgOptions;

class CWinAddNewPageDlg : public CWinSmartDialog
{
public:
    // The record is borrowed. The fuller layout is there for its logic's sake:
    // no factory asks for it.
    explicit CWinAddNewPageDlg(SAddNewPageDlgOptions* options, int templateID = GAddNewPageDlg::kTemplateID);
    ~CWinAddNewPageDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;
    // The insert-symbol menu's commands.
    void OnCommand(int commandID) override;

private:
    GAddNewPageDlg mLogic;
    SAddNewPageDlgOptions* mOptions;
};
