// The window of the curve-fit dialog (templates 2927 and the compact 2928):
// it hosts the preview graph in control 1721 and forwards every control
// event to the portable part.
#pragma once

#include "CWinSmartDialog.h"
#include "GCurveFitDlg.h"

struct SCurveFitDlgOptions;

class CWinCurveFitDlg : public CWinSmartDialog
{
public:
    CWinCurveFitDlg(int templateID, SCurveFitDlgOptions* options, bool fitMode);
    // The preview graph goes with the other temporary objects; a box taken
    // over at OK is no longer among them.
    ~CWinCurveFitDlg() override;

    bool OnInitDialog() override;
    void OnHelp() override { mLogic.OnHelp(); }
    void OnOK();
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;
    GCurveFitDlg& GetLogic() { return mLogic; }

protected:
    void reject() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    GCurveFitDlg mLogic;
    SCurveFitDlgOptions* mOptions = nullptr;
    bool mFitMode = true;
    bool mGraphMade = false;
};
