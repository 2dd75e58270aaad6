// The application-error dialog: the headline and details of a fatal error,
// OK, and a button that opens the error report.
#pragma once

#include "CWinSmartDialog.h"
#include "SGAppErrorDlgOptions.h"

class QLabel;
class QPushButton;

class CWinAppErrorDlg : public CWinSmartDialog
{
public:
    enum : int
    {
        kTemplateID = 2899,
        kTextID = 1388,
        kReportButtonID = 1423
    };

    explicit CWinAppErrorDlg(const SGAppErrorDlgOptions& options, QWidget* parent = nullptr);
    // The dialog has no Help button.
    void OnHelp() override {}

protected:
    bool OnInitDialog() override;

private:
    void OnSendReport();

    SGAppErrorDlgOptions mOptions;
    QLabel* mText;
    QPushButton* mReportButton;
};
