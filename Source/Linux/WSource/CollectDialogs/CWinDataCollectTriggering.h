// The triggering page of the data-collection settings sheet (template 3062): the
// window of GDataCollectTrigPanel.
#pragma once

#include "CWinDataCollectPage.h"
#include "GDataCollectTrigPanel.h"

class CWinDataCollectTriggering : public CWinDataCollectPage
{
public:
    static constexpr int kTemplateID = 3062;

    explicit CWinDataCollectTriggering(GDataCollectionDialog* dialog);
    ~CWinDataCollectTriggering() override = default;

    GDataCollectTrigPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:

    GDataCollectTrigPanel mPanel;
};
