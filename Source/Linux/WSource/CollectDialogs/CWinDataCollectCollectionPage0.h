// The time-based page of the data-collection settings sheet (template 2909): the
// window of GDataCollectionTimePanel.
#pragma once

#include "CWinDataCollectPage.h"
#include "GDataCollectionTimePanel.h"

class CWinDataCollectCollectionPage0 : public CWinDataCollectPage
{
public:
    static constexpr int kTemplateID = 2909;

    explicit CWinDataCollectCollectionPage0(GDataCollectionDialog* dialog);
    ~CWinDataCollectCollectionPage0() override = default;

    GDataCollectionTimePanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:

    GDataCollectionTimePanel mPanel;
};
