// The digital-events page of the data-collection settings sheet (template 2912): the
// window of GDataCollectionDigitalPanel.
#pragma once

#include "CWinDataCollectPage.h"
#include "GDataCollectionDigitalPanel.h"

class CWinDataCollectCollectionPage3 : public CWinDataCollectPage
{
public:
    static constexpr int kTemplateID = 2912;

    explicit CWinDataCollectCollectionPage3(GDataCollectionDialog* dialog);
    ~CWinDataCollectCollectionPage3() override = default;

    GDataCollectionDigitalPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:

    GDataCollectionDigitalPanel mPanel;
};
