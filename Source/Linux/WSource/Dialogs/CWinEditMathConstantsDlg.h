// The window of the "User Parameters" dialog (template 2945): five rows of
// parameters with a scroll bar. Each row's units field is a rich edit with
// its insert-symbol button; the row's events reach the logic with the row.
#pragma once

#include "CWinSmartDialog.h"
#include "GEditMathConstantsDlg.h"

#include <vector>

struct SMathConstant;

class CWinEditMathConstantsDlg : public CWinSmartDialog
{
public:
    // The list is borrowed: the factory's copy.
    explicit CWinEditMathConstantsDlg(std::vector<SMathConstant>* constants);
    ~CWinEditMathConstantsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;
    // The insert-symbol menus' commands.
    void OnCommand(int commandID) override;

private:
    GEditMathConstantsDlg mLogic;
    std::vector<SMathConstant>* mConstants;
};
