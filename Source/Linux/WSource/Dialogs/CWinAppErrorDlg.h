// The window of the application-error dialog (template 2899): the message
// and details of an error, OK, and a button that opens the error report. It
// has no help.
#pragma once

#include "CWinSmartDialog.h"
#include "GAppErrorDlg.h"
#include "SGAppErrorDlgOptions.h"

class CWinAppErrorDlg : public CWinSmartDialog
{
public:
    explicit CWinAppErrorDlg(const SGAppErrorDlgOptions& options, QWidget* parent = nullptr);
    ~CWinAppErrorDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override {}

private:
    // A text longer than the template's field makes the window taller, so
    // that no part of the report is cut off.
    void FitText();

    GAppErrorDlg mLogic;
    // The record may come from another thread: the dialog keeps its own copy.
    SGAppErrorDlgOptions mOptions;
};
