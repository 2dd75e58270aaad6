/*
 * Runs the settings sheet by building its pages from the mode stored in the working copy. DoModal
 * creates the mode's page and, for time-based collection, the triggering page behind it. When a
 * page's mode combo changes the copy's mode, ReConfigPages builds the new page from it and drops
 * the old ones. The pages share mLogic, so they must be deleted while it still exists.
 */
#include "CWinDataCollectMultiDlg.h"

#include "CWinDataCollectCollectionPage0.h"
#include "CWinDataCollectCollectionPage1.h"
#include "CWinDataCollectCollectionPage2.h"
#include "CWinDataCollectCollectionPage3.h"
#include "CWinDataCollectCollectionPage4.h"
#include "CWinDataCollectCollectionPage5.h"
#include "CWinDataCollectTriggering.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <QComboBox>
#include <QTabWidget>

CWinDataCollectMultiDlg::CWinDataCollectMultiDlg(GCollectionRecord* record, const std::wstring& caption)
    : CWinSmartPropertySheet(caption, nullptr, 0)
{
    mLogic.Initialize(this, record);
}

// The pages go before the dialog and its working copy.
CWinDataCollectMultiDlg::~CWinDataCollectMultiDlg()
{
    // Members die after this body, so mLogic is still there when each page's destructor clears its
    // slot.
    while (GetPageCount() > 0)
        DeletePage(0, false);
    mCurrentModePage = nullptr;
}

CWinDataCollectPage* CWinDataCollectMultiDlg::CreateModePage(const char* function)
{
    GCollectionRecord* copy = mLogic.GetRecordCopy();
    switch (copy->GetCollectMode())
    {
    case GCollectionRecord::kTimeBased:
        return new CWinDataCollectCollectionPage0(&mLogic);
    case GCollectionRecord::kEventsWithEntry:
        return new CWinDataCollectCollectionPage1(&mLogic);
    case GCollectionRecord::kSelectedEvents:
        return new CWinDataCollectCollectionPage2(&mLogic);
    case GCollectionRecord::kDigitalEvents:
        return new CWinDataCollectCollectionPage3(&mLogic);
    case GCollectionRecord::kFullSpectrum:
        return new CWinDataCollectCollectionPage4(&mLogic);
    case GCollectionRecord::kMiniGC:
        return new CWinDataCollectCollectionPage5(&mLogic);
    default:
        // A document of another program may hold any mode: it is shown and
        // kept as time based.
        GUtils::Trace(L"No page for collection mode " + GTextUtils::ConvertIntToString(copy->GetCollectMode()),
                      __FILE__, function, __LINE__);
        // The mode is written back so that AddTriggeringPage, which reads the copy later, treats
        // the sheet as time based too.
        copy->SetCollectMode(GCollectionRecord::kTimeBased);
        return new CWinDataCollectCollectionPage0(&mLogic);
    }
}

void CWinDataCollectMultiDlg::AddTriggeringPage()
{
    if (mLogic.GetRecordCopy()->GetCollectMode() == GCollectionRecord::kTimeBased)
        AddPage(new CWinDataCollectTriggering(&mLogic));
}

void CWinDataCollectMultiDlg::DeletePage(int index, bool store)
{
    auto* page = dynamic_cast<CWinDataCollectPage*>(GetPage(index));
    if (store && page)
        page->OnKillActive();
    CWinSmartPropertyPage* removed = RemovePage(index);
    // Clears the pointer before the delete so that GetCurrentModePage cannot return a dead page.
    if (removed == mCurrentModePage)
        mCurrentModePage = nullptr;
    delete removed;
}

int CWinDataCollectMultiDlg::DoModal()
{
    mCurrentModePage = CreateModePage("CWinDataCollectMultiDlg::DoModal");
    AddPage(mCurrentModePage);
    mLogic.SetPageWindow(GDataCollectionDialog::kTriggeringSlot, nullptr);
    AddTriggeringPage();
    return CWinSmartPropertySheet::DoModal();
}

void CWinDataCollectMultiDlg::ReConfigPages()
{
    QTabWidget* tabs = GetTabControl();
    if (tabs)
        tabs->setUpdatesEnabled(false);
    // Leaving time-based mode, the sheet holds time and triggering, then time alone, then time and
    // the new page, then the new page alone: the triggering page goes without storing, and the
    // sheet is never empty.
    while (GetPageCount() > 1)
        DeletePage(1, false);
    CWinDataCollectPage* page = CreateModePage("CWinDataCollectMultiDlg::ReConfigPages");
    AddPage(page);
    while (GetPageCount() > 1)
        DeletePage(0, true);
    // Set after the loop, because deleting the old page resets this pointer to null.
    mCurrentModePage = page;
    // A change of mode always switches triggering off.
    mLogic.GetRecordCopy()->SetTriggerEnabled(false);
    AddTriggeringPage();
    SetActivePage(0);
    if (tabs)
    {
        tabs->setUpdatesEnabled(true);
        tabs->update();
    }
    if (QWidget* combo = page->GetDlgItem(page->GetModeComboID()))
        combo->setFocus();
}

void CWinDataCollectMultiDlg::OnOK()
{
    // The active page's fields must reach the copy before the dialog's OnOK checks it; if that
    // fails, the sheet stays open.
    if (CWinSmartPropertyPage* active = GetActivePage())
        active->OnKillActive();
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinDataCollectMultiDlg::OnHelp()
{
    mLogic.OnHelp();
}
