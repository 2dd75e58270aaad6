// The Data Sets page of the manual-column sheet for a new column (template
// 2935): the window of GDataSetsPanel, with a checked list of the ordinary
// data sets.
#pragma once

#include "CWinSmartPropertyPage.h"
#include "GDataSetsPanel.h"

class CWinDataSetsPage : public CWinSmartPropertyPage
{
public:
    static constexpr int kTemplateID = 2935;

    CWinDataSetsPage();
    ~CWinDataSetsPage() override = default;

    GDataSetsPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    GDataSetsPanel mPanel;
};
