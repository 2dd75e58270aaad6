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
    // Message 581 ends every in-place edit before a command, a dialog or a
    // press on the page, and the list sends it itself when it takes the
    // focus: an open rename ends with its text applied (a refused name keeps
    // its editor open). Opening a rename here would put an editor over the
    // selection at every command; the user opens one by pressing a selected
    // name.
    if (CWinDataBrowserDlg* dialog = Dialog(mPlatformWindow))
        dialog->GetDataList().EndRename(true);
}
