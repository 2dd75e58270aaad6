/*
 * Moves a borrowed options record into the dialog's controls and back. Initialize must run first,
 * since the other handlers work through the window and record it stores; browsing and the radio
 * buttons then change the controls, and OnOK reads them into the record. The one field written
 * before OK is fileValid, set as soon as a file is chosen.
 */
#include "GPictureOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SPictureOptions.h"

#include <string>

void GPictureOptionsDlg::Initialize(GXPlatformWindow* window, SPictureOptions* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__, "GPictureOptionsDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    GDialogs::OSSetDialogTitle(mPlatformDialog, GTextUtils::GetStringByKey(L"ZUZI_ONQTPICTUREOPTIONS"));
    GDialogs::OSSetControlText(mPlatformDialog, kFileNameID,
                               mOptions->fileValid ? mOptions->filePath : std::wstring());
    GDialogs::OSShowControl(mPlatformDialog, kRestoreVerticalID, mOptions->analysisOn);
    // The reset is a request made anew each time: the box opens clear whatever resetRotation held.
    GDialogs::OSSetButtonChecked(mPlatformDialog, kRestoreVerticalID, false);
    const int type = mOptions->analysisType;
    // Type 1 selects kGelAnalysisID, for example; a type other than -1, 0 or 1 passes 0, which is
    // no button of the group.
    GDialogs::SetRadioGroup(mPlatformDialog, mAnalysisGroup,
                            type == -1  ? kNoAnalysisID
                            : type == 0 ? kStandardAnalysisID
                            : type == 1 ? kGelAnalysisID
                                        : 0);
    // A picture set up for analysis keeps its kind.
    for (const int id : mAnalysisGroup)
        GDialogs::OSEnableControl(mPlatformDialog, id, type == -1);
}

void GPictureOptionsDlg::OnBrowse()
{
    std::wstring path;
    // A chooser that returns false leaves both the shown name and fileValid as they were.
    if (!GDialogs::OSChooseMediaFile(false, &path))
        return;
    GDialogs::OSSetControlText(mPlatformDialog, kFileNameID, path);
    // A file chosen here applies also to pictures that had different files.
    if (mOptions)
        mOptions->fileValid = true;
}

void GPictureOptionsDlg::OnAnalysis(int chosenID)
{
    GDialogs::SetRadioGroup(mPlatformDialog, mAnalysisGroup, chosenID);
}

bool GPictureOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    // The path is stored whether or not fileValid is set; with the flag false the field started
    // empty.
    GDialogs::OSGetControlText(mPlatformDialog, kFileNameID, &mOptions->filePath);
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kRestoreVerticalID, &checked);
    mOptions->resetRotation = checked;
    if (GDialogs::OSIsButtonChecked(mPlatformDialog, kStandardAnalysisID, &checked))
        mOptions->analysisType = 0;
    else if (GDialogs::OSIsButtonChecked(mPlatformDialog, kGelAnalysisID, &checked))
        mOptions->analysisType = 1;
    return true;
}

void GPictureOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
