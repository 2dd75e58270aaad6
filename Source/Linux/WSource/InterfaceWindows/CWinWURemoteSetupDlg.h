// The window of the power meter's remote logging set-up dialog (template
// 3073): it forwards the clicks, the list choice, the interval's edits and
// the scroll bar (and the wheel over the dialog) to the logic.
#pragma once

#include "CWinSmartDialog.h"
#include "GWURemoteSetupDlg.h"

struct SWURemoteSetupRecord;
class QWheelEvent;

class CWinWURemoteSetupDlg : public CWinSmartDialog
{
public:
    // The record is borrowed and edited in place.
    explicit CWinWURemoteSetupDlg(SWURemoteSetupRecord* record);
    ~CWinWURemoteSetupDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override { mLogic.OnHelp(); }
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;

    GWURemoteSetupDlg& GetLogic() { return mLogic; }

protected:
    // Without user interface the dialog ends as OK would end it; a meter
    // that did not answer ends it with Cancel.
    int OnCloseWithoutUI() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    GWURemoteSetupDlg mLogic;
    SWURemoteSetupRecord* mRecord;
};
