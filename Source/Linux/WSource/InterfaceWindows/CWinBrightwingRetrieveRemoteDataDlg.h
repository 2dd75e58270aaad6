// The window of the wireless sensor's list of logged runs (template 2925):
// ten rows of boxes and texts beside a scroll bar.
#pragma once

#include "CWinSmartDialog.h"
#include "GBrightwingRetrieveRemoteDataDlg.h"

struct SBrightwingRemoteRunList;

class CWinBrightwingRetrieveRemoteDataDlg : public CWinSmartDialog
{
public:
    // The list is borrowed.
    explicit CWinBrightwingRetrieveRemoteDataDlg(SBrightwingRemoteRunList* runs);
    ~CWinBrightwingRetrieveRemoteDataDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override { mLogic.OnHelp(); }
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;
    GBrightwingRetrieveRemoteDataDlg& GetLogic() { return mLogic; }

protected:
    // Without user interface the runs are retrieved and none is deleted;
    // managing the memory changes nothing.
    int OnCloseWithoutUI() override;

private:
    GBrightwingRetrieveRemoteDataDlg mLogic;
    SBrightwingRemoteRunList* mRuns;
};
