// The window of the peak integration dialog (template 2958): it shows the
// preview of the chromatogram in its graph button (control 2023), puts
// picture buttons in place of the view buttons and forwards every control
// event to the portable part.
#pragma once

#include "CWinImageButton.h"
#include "CWinSmartDialog.h"
#include "CWinSmartGraphButton.h"
#include "GGCPeakIntegrationDlg.h"

struct SGCPeakIntegralSummaryOptions;

class CWinGCPeakIntegrationDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinGCPeakIntegrationDlg(SGCPeakIntegralSummaryOptions* options);
    // The graph button takes the preview along; the peaks are off it by then.
    ~CWinGCPeakIntegrationDlg() override;

    bool OnInitDialog() override;
    void OnHelp() override { mLogic.OnHelp(); }
    void OnOK();
    GGCPeakIntegrationDlg& GetLogic() { return mLogic; }
    CWinSmartGraphButton& GetGraphButton() { return mGraphButton; }

protected:
    void reject() override;
    // Closing by itself without a user keeps the peaks as they are: the
    // record gets them back as OK hands them over.
    int OnCloseWithoutUI() override;

private:
    GGCPeakIntegrationDlg mLogic;
    SGCPeakIntegralSummaryOptions* mOptions = nullptr;
    CWinSmartGraphButton mGraphButton;
    CWinImageButton mAutoscaleButton;
    CWinImageButton mZoomInButton;
    CWinImageButton mZoomOutButton;
};
