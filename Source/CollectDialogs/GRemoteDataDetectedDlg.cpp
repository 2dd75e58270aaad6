#include "GRemoteDataDetectedDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "SRemoteDataDetectedDlgData.h"

void GRemoteDataDetectedDlg::Initialize(GXPlatformWindow* window, SRemoteDataDetectedDlgData* data)
{
    mPlatformDialog = window;
    mData = data;
    if (!data)
        return;
    GDialogs::OSSetControlText(window, kDescriptionID, data->description);
    GDialogs::OSShowControl(window, kCancelID, data->allowCancel);
}

void GRemoteDataDetectedDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GRemoteDataDetectedDlg::OnCancel()
{
    if (mData)
        mData->answer = 2;
}
