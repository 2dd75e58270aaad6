// The window of the photogate's distance or length (template 3043): the
// units field is a rich edit with its insert-symbol button, each control's
// user change goes to its handler of GSetDistanceLengthDlg.
#pragma once

#include "CWinSmartDialog.h"
#include "GSetDistanceLengthDlg.h"

#include <functional>

struct SSetDistanceLengthDlgData;

class CWinSetDistanceLengthDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinSetDistanceLengthDlg(SSetDistanceLengthDlgData* data);
    ~CWinSetDistanceLengthDlg() override = default;

    GSetDistanceLengthDlg& GetLogic() { return mLogic; }

    void OnHelp() override { mLogic.OnHelp(); }
    // The insert-symbol menu's commands go into the units field.
    void OnCommand(int commandID) override;
    bool OnInitDialog() override;
    void OnOK();

private:
    // Runs a handler of the logic; the units field's text changes it makes
    // are the program's, not the user's.
    void Run(const std::function<void()>& handler);

    GSetDistanceLengthDlg mLogic;
    SSetDistanceLengthDlgData* mData;
    bool mInLogic = false;
};
