// The gas chromatograph's temperature-program page of the data-collection
// settings sheet (template 2914): the window of GDataCollectMiniGCPanel.
// Each value's edit and stepper reach the panel's binding of that value;
// the graph button shows the profile.
#pragma once

#include "CWinDataCollectPage.h"
#include "GDataCollectMiniGCPanel.h"

class CWinSmartGraphButton;

class CWinDataCollectCollectionPage5 : public CWinDataCollectPage
{
public:
    static constexpr int kTemplateID = 2914;

    explicit CWinDataCollectCollectionPage5(GDataCollectionDialog* dialog);
    ~CWinDataCollectCollectionPage5() override = default;

    GDataCollectMiniGCPanel& GetPanel() { return mPanel; }
    CWinSmartGraphButton* GetGraphButton() const { return mGraphButton; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

protected:
    // An edit lost the focus: its binding shows its value again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GDataCollectMiniGCPanel mPanel;
    CWinSmartGraphButton* mGraphButton = nullptr;
};
