// The "Bin and Frequency Options" page of the histogram options sheet
// (template 2967): the window of GGraphHistogramAxesPanel. It takes its
// sheet's record when it first shows, fills its controls each time it is
// shown and stores them each time it is left.
#pragma once

#include "CWinSmartPropertyPage.h"
#include "GGraphHistogramAxesPanel.h"

class CWinHistogramAxisOptionsDlg : public CWinSmartPropertyPage
{
public:
    CWinHistogramAxisOptionsDlg();
    ~CWinHistogramAxisOptionsDlg() override = default;

    GGraphHistogramAxesPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    GGraphHistogramAxesPanel mPanel;
};
