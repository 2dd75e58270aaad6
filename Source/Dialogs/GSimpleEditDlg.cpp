/*
 * Carries one line of text from a borrowed record to the edit control in Initialize and back in
 * OnOK, which returns false when no record was set.
 */
#include "GSimpleEditDlg.h"

#include "GDialogs.h"
#include "GUtils.h"
#include "SSimpleEditDlgData.h"

void GSimpleEditDlg::Initialize(GXPlatformWindow* window, SSimpleEditDlgData* data)
{
    if (!GUtils::Assert(window != nullptr && data != nullptr, __FILE__, "GSimpleEditDlg::Initialize", __LINE__))
        return;
    mPlatformDialog = window;
    mData = data;
    GDialogs::OSSetDialogTitle(mPlatformDialog, mData->title);
    GDialogs::OSSetControlText(mPlatformDialog, kEditID, mData->text);
}

bool GSimpleEditDlg::OnOK()
{
    if (!mData)
        return false;
    // The text is taken as it stands; an empty line is accepted too.
    GDialogs::OSGetControlText(mPlatformDialog, kEditID, &mData->text);
    return true;
}
