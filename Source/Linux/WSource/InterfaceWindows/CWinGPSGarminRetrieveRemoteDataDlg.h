// The window of the Garmin receiver's retrieve dialog: template 2959, the
// three kinds, the selection buttons, ten check-box rows and ten radio-button
// rows at the same places (the logic shows one set) beside a scroll bar.
#pragma once

#include "CWinSmartDialog.h"
#include "GGPSGarminRetrieveRemoteDataDlg.h"

struct SGPSRetrieveSelection;

class CWinGPSGarminRetrieveRemoteDataDlg : public CWinSmartDialog
{
public:
    // The record is borrowed; parent: not used, as for every factory dialog.
    CWinGPSGarminRetrieveRemoteDataDlg(SGPSRetrieveSelection* selection, QWidget* parent = nullptr);
    ~CWinGPSGarminRetrieveRemoteDataDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;
    GGPSGarminRetrieveRemoteDataDlg& GetLogic() { return mLogic; }

protected:
    // Without user interface the dialog closes as its buttons allow: with
    // OK storing what is chosen, with Cancel while nothing is.
    int OnCloseWithoutUI() override;

private:
    GGPSGarminRetrieveRemoteDataDlg mLogic;
    SGPSRetrieveSelection* mSelection;
};
