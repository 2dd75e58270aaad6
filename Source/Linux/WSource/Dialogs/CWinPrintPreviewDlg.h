// The print preview (template 3000 for landscape pages, 3001 for portrait):
// one page of the document as a thumbnail, a scroll bar that steps through
// the pages, the printing options, and Print or Cancel. The page shown here
// never changes the document's current page.
#pragma once

#include "CPrintPreviewButton.h"
#include "CWinSmartDialog.h"

class CWinPrintPreviewDlg : public CWinSmartDialog
{
public:
    static constexpr int kLandscapeTemplateID = 3000;
    static constexpr int kPortraitTemplateID = 3001;
    static constexpr int kThumbnailID = 2436;
    static constexpr int kPrintingOptionsID = 2437;
    // Also the result of the modal run after Print.
    static constexpr int kPrintButtonID = 2438;
    static constexpr int kScrollBarID = 2439;

    explicit CWinPrintPreviewDlg(int templateID);
    ~CWinPrintPreviewDlg() override = default;

    bool OnInitDialog() override;
    // Every step moves one page; all but the end of a scroll show the page
    // of the new position.
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;
    void OnPrintingOptions();
    void OnPrint();
    // The preview has no Help button.
    void OnHelp() override {}

    CPrintPreviewButton& GetThumbnail() { return mThumbnail; }

private:
    CPrintPreviewButton mThumbnail;
};
