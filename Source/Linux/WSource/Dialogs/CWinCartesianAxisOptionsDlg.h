// The "Axes Options" page of the cartesian graph sheet (template 2963; the
// fuller layout 2962 when asked for): the window of GGraphCartesianAxesPanel.
// It takes the axes part of its sheet's record when it first shows, fills
// its controls each time it is shown and stores them each time it is left.
#pragma once

#include "CWinSmartPropertyPage.h"
#include "GGraphCartesianAxesPanel.h"

class CWinCartesianAxisOptionsDlg : public CWinSmartPropertyPage
{
public:
    explicit CWinCartesianAxisOptionsDlg(int templateID = GGraphCartesianAxesPanel::kTemplateID);
    ~CWinCartesianAxisOptionsDlg() override = default;

    GGraphCartesianAxesPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    GGraphCartesianAxesPanel mPanel;
};
