// The window of the one-line entry dialog (template 3047): OK and Cancel,
// no help.
#pragma once

#include "CWinSmartDialog.h"
#include "GSimpleEditDlg.h"

struct SSimpleEditDlgData;

class CWinSimpleEditDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinSimpleEditDlg(SSimpleEditDlgData* data);
    ~CWinSimpleEditDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    // The dialog has no help.
    void OnHelp() override {}

private:
    GSimpleEditDlg mLogic;
    SSimpleEditDlgData* mData;
};
