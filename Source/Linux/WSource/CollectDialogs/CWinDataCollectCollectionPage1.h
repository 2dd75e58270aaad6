// The events-with-entry page of the data-collection settings sheet (template 2910): the
// window of GDataCollectionEWEPanel.
#pragma once

#include "CWinDataCollectPage.h"
#include "GDataCollectionEWEPanel.h"

class CWinDataCollectCollectionPage1 : public CWinDataCollectPage
{
public:
    static constexpr int kTemplateID = 2910;

    explicit CWinDataCollectCollectionPage1(GDataCollectionDialog* dialog);
    ~CWinDataCollectCollectionPage1() override = default;

    GDataCollectionEWEPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // The insert-symbol menus' commands.
    void OnCommand(int commandID) override;

private:
    void ShowSymbolMenu(int firstCommandID, const QPoint& corner) override;

    GDataCollectionEWEPanel mPanel;
};
