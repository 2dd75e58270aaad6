// The full-spectrum page of the data-collection settings sheet (template 2913): the
// window of GDataCollectFullSpectrumPanel.
#pragma once

#include "CWinDataCollectPage.h"
#include "GDataCollectFullSpectrumPanel.h"

class CWinDataCollectCollectionPage4 : public CWinDataCollectPage
{
public:
    static constexpr int kTemplateID = 2913;

    explicit CWinDataCollectCollectionPage4(GDataCollectionDialog* dialog);
    ~CWinDataCollectCollectionPage4() override = default;

    GDataCollectFullSpectrumPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:

    GDataCollectFullSpectrumPanel mPanel;
};
