// The window of the handheld's file transport dialog: template 2985, or 2987
// (several entries may be selected) in delete mode, chosen by the factory.
#pragma once

#include "CWinSmartDialog.h"
#include "GSolvantaFileTransportDlg.h"

struct SSolvantaFileTransportDlgData;

class CWinSolvantaFileTransportDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    CWinSolvantaFileTransportDlg(int templateID, SSolvantaFileTransportDlgData* data);
    ~CWinSolvantaFileTransportDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;
    GSolvantaFileTransportDlg& GetLogic() { return mLogic; }

private:
    GSolvantaFileTransportDlg mLogic;
    SSolvantaFileTransportDlgData* mData;
};
