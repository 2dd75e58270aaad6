/*
 * Shows one page of the document as a thumbnail and lets the scroll bar choose which. The
 * constructor finds the buttons by id and routes the bar; OnInitDialog then takes the page count
 * and current page from the application's document. Scrolling changes the thumbnail alone, while
 * the printing options are handed to the document.
 */
#include "CWinPrintPreviewDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GUtils.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QScrollBar>

CWinPrintPreviewDlg::CWinPrintPreviewDlg(int templateID) : CWinSmartDialog(templateID, nullptr, false)
{
    if (auto* options = qobject_cast<QAbstractButton*>(GetDlgItem(kPrintingOptionsID)))
        connect(options, &QAbstractButton::clicked, this, [this] { OnPrintingOptions(); });
    if (auto* print = qobject_cast<QAbstractButton*>(GetDlgItem(kPrintButtonID)))
        connect(print, &QAbstractButton::clicked, this, [this] { OnPrint(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    RouteVScroll(kScrollBarID);
}

bool CWinPrintPreviewDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    if (!GUtils::Assert(GetDlgItem(kScrollBarID) != nullptr, __FILE__, "CWinPrintPreviewDlg::OnInitDialog",
                        __LINE__))
        return true;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    const int pages = document ? document->GetPageCount() : 0;
    const int current = document ? document->GetCurrentPageIndex() : 0;
    // One page per step: a page of one position.
    GDialogs::OSSetScrollRange(this, kScrollBarID, 0, pages - 1, 1);
    GDialogs::OSSetScrollPosition(this, kScrollBarID, current);
    // Without a document, pages is 0 and the range above ends at -1; the bar is hidden then, as it
    // is for a single page.
    GDialogs::OSShowControl(this, kScrollBarID, pages > 1);
    WUtils::SubclassDialogItem(this, kThumbnailID, &mThumbnail);
    mThumbnail.SetPageIndex(current);
    return true;
}

void CWinPrintPreviewDlg::OnVScroll(int code, int position, QScrollBar* scrollBar)
{
    int step = code;
    // Positions are page indexes, so a page step is treated as a line step: page down on index 2
    // leads to index 3.
    if (code == WUtils::kPageUp)
        step = WUtils::kLineUp;
    else if (code == WUtils::kPageDown)
        step = WUtils::kLineDown;
    WUtils::ComputeScrollPosition(step, position, scrollBar);
    if (code == WUtils::kEndScroll || !scrollBar)
        return;
    mThumbnail.SetPageIndex(scrollBar->value());
    mThumbnail.update();
}

void CWinPrintPreviewDlg::OnPrintingOptions()
{
    GApplicationBrain* brain = GetAppBrain();
    if (GDocument* document = brain ? brain->GetDocument() : nullptr)
        document->DoPrintingOptions();
    // The thumbnail follows the new settings.
    update();
    mThumbnail.update();
}

void CWinPrintPreviewDlg::OnPrint()
{
    // Nothing is printed here; the result tells the caller that Print was chosen.
    done(kPrintButtonID);
}
