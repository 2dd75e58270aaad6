#include "GCollectWarningDlg.h"

#include "GDialogs.h"
#include "SCollectWarning.h"

void GCollectWarningDlg::Initialize(GXPlatformWindow* window, SCollectWarning* warning)
{
    mPlatformDialog = window;
    mWarning = warning;
    GDialogs::OSEnableControl(window, kAppendID, warning && warning->appendAllowed);
}
