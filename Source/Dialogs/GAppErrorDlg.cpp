#include "GAppErrorDlg.h"

#include "GDialogs.h"
#include "SGAppErrorDlgOptions.h"

GAppErrorDlg::~GAppErrorDlg() = default;

void GAppErrorDlg::Initialize(GXPlatformWindow* window, const SGAppErrorDlgOptions* options)
{
    // No assertion here: this dialog is how a failed assertion is shown.
    if (window == nullptr || options == nullptr)
        return;
    mPlatformDialog = window;
    mOptions = options;
    GDialogs::OSSetControlText(window, kTextID, options->message + L"\n" + options->info);
}

void GAppErrorDlg::OnSendReport()
{
    if (mOptions)
        GDialogs::OSOpenURL(mOptions->report);
}
