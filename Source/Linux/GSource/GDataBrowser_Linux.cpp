#include "GDataBrowser.h"

#include "CWinChildView.h"
#include "CWinDataBrowserDlg.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"

namespace
{
CWinDataBrowserDlg* Dialog(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDataBrowserDlg*>(window);
}
} // namespace

bool GDataBrowser::OSInitialize()
{
    // The main view made the dialog at start-up; it lives as long as the
    // program runs.
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    mPlatformWindow = frame && frame->GetActiveView() ? CWinChildView::sDataBrowser : nullptr;
    return true;
}

void GDataBrowser::OSUpdateDataBrowser(const SDataBrowserSelection* selection)
{
    if (CWinDataBrowserDlg* dialog = Dialog(mPlatformWindow))
        dialog->UpdateDataBrowser(selection);
}

SDataBrowserSelection GDataBrowser::OSGetSelectionState()
{
    if (CWinDataBrowserDlg* dialog = Dialog(mPlatformWindow))
        return dialog->GetSelectionState();
    return SDataBrowserSelection();
}

void GDataBrowser::OSSetSelectionState(const SDataBrowserSelection* selection)
{
    if (CWinDataBrowserDlg* dialog = Dialog(mPlatformWindow))
        dialog->SetSelectionState(selection);
}

void GDataBrowser::OSForgetDataSets()
{
    if (CWinDataBrowserDlg* dialog = Dialog(mPlatformWindow))
        dialog->GetDataList().SetDataSetIDs({});
}

void GDataBrowser::OSBeginRename()
{
    CWinDataBrowserDlg* dialog = Dialog(mPlatformWindow);
    if (!dialog)
        return;
    CWinDBListBox& list = dialog->GetDataList();
    // A rename still open ends first, its text applied; a refused name keeps
    // its editor open.
    if (!list.EndRename(true))
        return;
    const std::vector<int> selected = list.GetSelectedIDs();
    if (!selected.empty())
        list.BeginRename(selected.front());
}
