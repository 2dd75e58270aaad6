// The Options page of both column sheets (template 2919): the window of
// GColumnOptionsPanel. The sheet attaches the panel to its record before
// the page shows; the page fills its controls each time it is shown and
// hands them back to the record each time it is left.
#pragma once

#include "CWinSmartPropertyPage.h"
#include "GColumnOptionsPanel.h"

class CWinColumnOptionsPage : public CWinSmartPropertyPage
{
public:
    static constexpr int kTemplateID = 2919;

    CWinColumnOptionsPage();
    ~CWinColumnOptionsPage() override = default;

    GColumnOptionsPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    GColumnOptionsPanel mPanel;
};
