// The selected-events page of the data-collection settings sheet (template 2911): the
// window of GDataCollectionSEPanel.
#pragma once

#include "CWinDataCollectPage.h"
#include "GDataCollectionSEPanel.h"

class CWinDataCollectCollectionPage2 : public CWinDataCollectPage
{
public:
    static constexpr int kTemplateID = 2911;

    explicit CWinDataCollectCollectionPage2(GDataCollectionDialog* dialog);
    ~CWinDataCollectCollectionPage2() override = default;

    GDataCollectionSEPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // The insert-symbol menus' commands.
    void OnCommand(int commandID) override;

private:
    void ShowSymbolMenu(int firstCommandID, const QPoint& corner) override;

    GDataCollectionSEPanel mPanel;
};
