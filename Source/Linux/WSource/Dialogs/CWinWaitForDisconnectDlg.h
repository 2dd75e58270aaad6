// The window of "Please Disconnect" (template 3072): the message and Cancel.
#pragma once

#include "CWinSmartDialog.h"
#include "GWaitForDisconnectDlg.h"

#include <string>

class ZIVASource;

class CWinWaitForDisconnectDlg : public CWinSmartDialog
{
public:
    // The source is borrowed; the text is the caller's message.
    CWinWaitForDisconnectDlg(ZIVASource* source, const std::wstring& text);
    ~CWinWaitForDisconnectDlg() override = default;

    bool OnInitDialog() override;
    void OnHelp() override {}
    GWaitForDisconnectDlg& GetLogic() { return mLogic; }

private:
    GWaitForDisconnectDlg mLogic;
    ZIVASource* mSource;
    std::wstring mText;
};
