#include "GRemoteRetrieveDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "SRemoteRetrieveDlgData.h"

void GRemoteRetrieveDlg::Initialize(GXPlatformWindow* window, SRemoteRetrieveDlgData* data)
{
    mPlatformDialog = window;
    mData = data;
    mRadioGroup = {kCurrentSessionID, kSavedFileID};
    GDialogs::OSShowControl(window, kOpenFileID, false);
    if (!data)
        return;
    if (data->destination == 0)
        GDialogs::OSSetButtonChecked(window, kCurrentSessionID, true);
    else if (data->destination == 1)
        GDialogs::OSSetButtonChecked(window, kSavedFileID, true);
    GDialogs::OSSetButtonChecked(window, kMakeAvailableID, data->makeAvailable);
    GDialogs::OSSetControlText(window, kMakeAvailableID, data->makeAvailableLabel);
    GDialogs::OSShowControl(window, kMakeAvailableID, !data->makeAvailableLabel.empty());
    GDialogs::OSSetButtonChecked(window, kDisableSensorsID, true);
    GDialogs::OSSetControlText(window, kDisableSensorsID, data->disableSensorsLabel);
    GDialogs::OSShowControl(window, kDisableSensorsID, false);
}

void GRemoteRetrieveDlg::OnRadio(int controlID)
{
    GDialogs::SetRadioGroup(mPlatformDialog, mRadioGroup, controlID);
}

bool GRemoteRetrieveDlg::OnOK()
{
    if (!mData)
        return false;
    bool checked = false;
    if (GDialogs::OSIsButtonChecked(mPlatformDialog, kCurrentSessionID, &checked) && checked)
        mData->destination = 0;
    else if (GDialogs::OSIsButtonChecked(mPlatformDialog, kSavedFileID, &checked) && checked)
        mData->destination = 1;
    checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kMakeAvailableID, &checked);
    mData->makeAvailable = checked;
    checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kDisableSensorsID, &checked);
    mData->disableSensors = checked;
    return true;
}

void GRemoteRetrieveDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
