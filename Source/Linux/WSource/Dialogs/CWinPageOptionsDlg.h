// The window of the "Page Options" dialog (template 2996).
#pragma once

#include "CWinSmartDialog.h"
#include "GPageOptionsDlg.h"

struct SPageInfo;

class CWinPageOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed. The fuller layout is there for its logic's sake:
    // no factory asks for it.
    explicit CWinPageOptionsDlg(SPageInfo* options, int templateID = GPageOptionsDlg::kTemplateID);
    ~CWinPageOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;
    // The insert-symbol menu's commands.
    void OnCommand(int commandID) override;

private:
    GPageOptionsDlg mLogic;
    SPageInfo* mOptions;
};
