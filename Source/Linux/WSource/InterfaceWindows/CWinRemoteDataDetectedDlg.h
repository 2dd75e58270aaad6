// The window of the remote-data question (template 3007). Yes and No write
// their answer and end with OK; Cancel (shown only when the record offers
// it) answers Cancel through the logic.
#pragma once

#include "CWinSmartDialog.h"
#include "GRemoteDataDetectedDlg.h"

struct SRemoteDataDetectedDlgData;

class CWinRemoteDataDetectedDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinRemoteDataDetectedDlg(SRemoteDataDetectedDlgData* data);
    ~CWinRemoteDataDetectedDlg() override = default;

    void OnHelp() override { mLogic.OnHelp(); }
    bool OnInitDialog() override;
    // Yes (0) or No (1).
    void OnAnswer(int answer);

protected:
    // Every way out but Yes and No (Cancel, Escape, closing the window).
    void reject() override;
    // Without user interface the data is retrieved, as Yes does.
    int OnCloseWithoutUI() override;

private:
    GRemoteDataDetectedDlg mLogic;
    SRemoteDataDetectedDlgData* mData;
};
