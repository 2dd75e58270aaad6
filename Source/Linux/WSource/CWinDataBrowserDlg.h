// The floating "Data Browser" window: the list of data sets with their
// columns and the buttons of the commonest data commands. The portable data
// browser (GDataBrowser) drives it: refresh, selection record, rename and
// showing. The view creates the one instance at start-up.
#pragma once

#include "CWinDBListBox.h"
#include "CWinFloatingDlg.h"
#include "SDataBrowserSelection.h"

#include <string>

class CWinDataBrowserDlg : public CWinFloatingDlg
{
public:
    CWinDataBrowserDlg();
    ~CWinDataBrowserDlg() override;

    // Refills the list from the data world's data sets; with a record, its
    // open and selected IDs become the list's. Nothing without the
    // application brain.
    virtual void UpdateDataBrowser(const SDataBrowserSelection* selection);
    // The list's selected and open IDs that still name an object; both
    // numbers 0.
    virtual SDataBrowserSelection GetSelectionState();
    // The list keeps its own selection across refills: nothing to do.
    virtual void SetSelectionState(const SDataBrowserSelection* selection);
    virtual CWinDBListBox& GetDataList() { return mDataList; }
    // The window has no Help button.
    void OnHelp() override {}
    // An icon button's tip at the point (window client coordinates): kept
    // as the current tip. Showing it in the tooltip window comes with the
    // window's buttons.
    virtual void ShowButtonTip(const std::wstring& text, int x, int y);
    std::wstring GetTipText() const { return mTipText; }
    int GetTipX() const { return mTipX; }
    int GetTipY() const { return mTipY; }

private:
    CWinDBListBox mDataList;
    std::wstring mTipText;
    int mTipX = 0;
    int mTipY = 0;
};
