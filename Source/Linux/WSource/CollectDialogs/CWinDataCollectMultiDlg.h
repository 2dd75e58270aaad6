// The data-collection settings sheet: the page of the record's collection
// mode (followed by the triggering page in time-based mode) over the
// dialog's working copy. Choosing another mode replaces the pages while the
// sheet stays open; OK hands the copy back only when every check passes.
#pragma once

#include "CWinSmartPropertySheet.h"
#include "GDataCollectionDialog.h"

class CWinDataCollectPage;
class GCollectionRecord;

class CWinDataCollectMultiDlg : public CWinSmartPropertySheet
{
public:
    // The record is borrowed for the sheet's life.
    CWinDataCollectMultiDlg(GCollectionRecord* record, const std::wstring& caption);
    ~CWinDataCollectMultiDlg() override;

    // Adds the pages of the copy's mode and runs the sheet.
    int DoModal();
    // After a mode change: the old pages store their fields and go, the new
    // mode's pages come, and triggering is switched off.
    void ReConfigPages();

    GDataCollectionDialog& GetLogic() { return mLogic; }
    CWinDataCollectPage* GetCurrentModePage() const { return mCurrentModePage; }

protected:
    void OnOK() override;
    void OnHelp() override;

private:
    // The page of the copy's mode; a mode without a page opens the
    // time-based page and becomes time based.
    CWinDataCollectPage* CreateModePage(const char* function);
    // The triggering page follows the time-based page.
    void AddTriggeringPage();
    void DeletePage(int index, bool store);

    GDataCollectionDialog mLogic;
    CWinDataCollectPage* mCurrentModePage = nullptr;
};
