// The window of the sort dialog (template 3048). It keeps Ascending and
// Descending exclusive itself.
#pragma once

#include "CWinSmartDialog.h"
#include "GSortDataSetDlg.h"

struct SSortDataSetOptions;

class CWinSortDataSetDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinSortDataSetDlg(SSortDataSetOptions* options);
    ~CWinSortDataSetDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;

private:
    GSortDataSetDlg mLogic;
    SSortDataSetOptions* mOptions;
};
