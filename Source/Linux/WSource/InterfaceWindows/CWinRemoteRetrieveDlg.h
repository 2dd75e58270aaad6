// The window of the retrieve-remote-data choices (template 3008): the two
// destination buttons form one group the logic keeps, OK stores the
// choices.
#pragma once

#include "CWinSmartDialog.h"
#include "GRemoteRetrieveDlg.h"

struct SRemoteRetrieveDlgData;

class CWinRemoteRetrieveDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinRemoteRetrieveDlg(SRemoteRetrieveDlgData* data);
    ~CWinRemoteRetrieveDlg() override = default;

    void OnHelp() override { mLogic.OnHelp(); }
    bool OnInitDialog() override;
    void OnOK();

private:
    GRemoteRetrieveDlg mLogic;
    SRemoteRetrieveDlgData* mData;
};
