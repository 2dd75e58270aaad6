// The "GC Status" window (template 2991) of the chromatograph's wait for
// ready. The values and the status show in enlarged fonts; the status text
// is red while the instrument is not ready yet ("NOTRDY") and black in
// every other state. Collect ends it with OK once the instrument is ready;
// Cancel and closing the window stop the polling.
#pragma once

#include "CWinSmartDialog.h"
#include "GMiniGCWaitForCollectDlg.h"

#include <QFont>

class ZIVAMiniGCSource;

class CWinMiniGCWaitForCollectDlg : public CWinSmartDialog
{
public:
    // The source is borrowed.
    explicit CWinMiniGCWaitForCollectDlg(ZIVAMiniGCSource* source);
    ~CWinMiniGCWaitForCollectDlg() override = default;

    GMiniGCWaitForCollectDlg& GetLogic() { return mLogic; }
    void OnHelp() override { mLogic.ShowHelp(); }
    bool OnInitDialog() override;
    void OnOK();
    // The colour the status text is drawn in now.
    QColor StatusColor() const;

protected:
    void reject() override;

private:
    GMiniGCWaitForCollectDlg mLogic;
    ZIVAMiniGCSource* mSource;
    QFont mValueFont;
    QFont mStatusFont;
};
