// The window of the curve-fit dialog (templates 2927 and the compact 2928):
// it shows the preview graph in its graph button (control 1721), puts
// picture buttons in place of the view buttons and the coefficient steppers,
// and forwards every control event to the portable part.
#pragma once

#include "CWinImageButton.h"
#include "CWinSmartDialog.h"
#include "CWinSmartGraphButton.h"
#include "GCurveFitDlg.h"

#include <array>

struct SCurveFitDlgOptions;

class CWinCurveFitDlg : public CWinSmartDialog
{
public:
    // The pictures of the steppers: normal, pressed, disabled.
    static constexpr int kUpBitmaps[3] = {1120, 1118, 1119};
    static constexpr int kDownBitmaps[3] = {1099, 1097, 1098};
    static constexpr int kDeltaBitmaps[3] = {1047, 1045, 1046};

    CWinCurveFitDlg(int templateID, SCurveFitDlgOptions* options, bool fitMode);
    // The graph button takes the preview graph along, and the box that hangs
    // on it unless OK handed the box over.
    ~CWinCurveFitDlg() override;

    bool OnInitDialog() override;
    void OnHelp() override { mLogic.OnHelp(); }
    void OnOK();
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;
    GCurveFitDlg& GetLogic() { return mLogic; }
    CWinSmartGraphButton& GetGraphButton() { return mGraphButton; }

protected:
    void reject() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    GCurveFitDlg mLogic;
    SCurveFitDlgOptions* mOptions = nullptr;
    bool mFitMode = true;
    CWinSmartGraphButton mGraphButton;
    CWinImageButton mAutoscaleButton;
    CWinImageButton mZoomInButton;
    CWinImageButton mZoomOutButton;
    std::array<CWinImageButton, GCurveFitDlg::kRows> mUpButtons;
    std::array<CWinImageButton, GCurveFitDlg::kRows> mDownButtons;
    std::array<CWinImageButton, GCurveFitDlg::kRows> mDeltaButtons;
};
