// The floating "Data Browser" window: the list of data sets with their
// columns and the buttons of the commonest data commands. The portable data
// browser (GDataBrowser) drives it: refresh, selection record, rename and
// showing. The view creates the one instance at start-up.
#pragma once

#include "CWinDBListBox.h"
#include "CWinFloatingDlg.h"
#include "SDataBrowserSelection.h"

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

private:
    CWinDBListBox mDataList;
};
