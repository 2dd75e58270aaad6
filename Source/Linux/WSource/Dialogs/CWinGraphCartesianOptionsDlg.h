// The "Graph Options" page of the cartesian graph sheet (template 2965; the
// fuller layout 2964 when asked for): the window of GGraphCartesianOptsPanel.
// It takes its sheet's record when it first shows, fills its controls each
// time it is shown and stores them each time it is left.
#pragma once

#include "CWinSmartPropertyPage.h"
#include "GGraphCartesianOptsPanel.h"

class CWinGraphCartesianOptionsDlg : public CWinSmartPropertyPage
{
public:
    explicit CWinGraphCartesianOptionsDlg(int templateID = GGraphCartesianOptsPanel::kTemplateID);
    ~CWinGraphCartesianOptionsDlg() override = default;

    GGraphCartesianOptsPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // The insert-symbol menu's commands.
    void OnCommand(int commandID) override;

private:
    GGraphCartesianOptsPanel mPanel;
};
