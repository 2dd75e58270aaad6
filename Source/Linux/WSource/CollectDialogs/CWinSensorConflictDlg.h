// The window of the sensor confirmation (template 3019). It belongs to its
// portable dialog, which makes and deletes it; it only forwards the
// controls' events there.
#pragma once

#include "CWinSmartDialog.h"

class GSensorConflictDialog;

class CWinSensorConflictDlg : public CWinSmartDialog
{
public:
    explicit CWinSensorConflictDlg(GSensorConflictDialog* logic);
    ~CWinSensorConflictDlg() override = default;

    void OnHelp() override;
    bool OnInitDialog() override;
    GSensorConflictDialog* GetLogic() const { return mLogic; }

private:
    GSensorConflictDialog* mLogic;
};
