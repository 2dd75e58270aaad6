// The "Graph Options" page of the histogram options sheet (template 2968):
// the window of GGraphHistogramOptsPanel. It takes its sheet's record when
// it first shows, fills its controls each time it is shown and stores them
// each time it is left.
#pragma once

#include "CWinSmartPropertyPage.h"
#include "GGraphHistogramOptsPanel.h"

class CWinGraphHistogramOptionsDlg : public CWinSmartPropertyPage
{
public:
    CWinGraphHistogramOptionsDlg();
    ~CWinGraphHistogramOptionsDlg() override = default;

    GGraphHistogramOptsPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // The insert-symbol menu's commands.
    void OnCommand(int commandID) override;

private:
    GGraphHistogramOptsPanel mPanel;
};
