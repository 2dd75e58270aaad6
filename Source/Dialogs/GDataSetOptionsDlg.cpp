/*
 * Shows one data set's name, comments and start time from a borrowed record and writes the edits
 * back on OK. Initialize must come first, since OnOK answers false without a record. Cancelling is
 * left to the base class.
 */
#include "GDataSetOptionsDlg.h"

#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SDataSetOptions.h"

void GDataSetOptionsDlg::Initialize(GXPlatformWindow* window, SDataSetOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    if (!GUtils::Assert(mOptions != nullptr, __FILE__, "GDataSetOptionsDlg::Initialize", __LINE__))
        return;
    GDialogs::OSSetControlText(mPlatformDialog, kNameID, mOptions->name);
    GDialogs::OSSetFocus(mPlatformDialog, kNameID);
    GDialogs::OSSetControlText(mPlatformDialog, kCommentsID, mOptions->comments);
    GDialogs::OSSetControlText(mPlatformDialog, kCollectionTimeID, mOptions->startTime);
    // A data set without a start time shows neither the time nor its label.
    const bool timeShown = !mOptions->startTime.empty();
    GDialogs::OSShowControl(mPlatformDialog, kCollectionTimeID, timeShown);
    GDialogs::OSShowControl(mPlatformDialog, kCollectionTimeLabelID, timeShown);
    GDialogs::OSSetControlText(mPlatformDialog, kSourceID, mOptions->sourceName);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kHiddenID, mOptions->hidden);
    // The hidden check box still carries the flag: OnOK reads it back from there, so it has to be
    // set above although the user can't see it.
    for (const int id : {kHiddenID, kSourceID, kSourceLabelID})
        GDialogs::OSShowControl(mPlatformDialog, id, false);
}

bool GDataSetOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    // The record is overwritten before the name is checked, so after a refusal it already holds
    // what was typed, even an empty name.
    GDialogs::OSGetControlText(mPlatformDialog, kNameID, &mOptions->name);
    GDialogs::OSGetControlText(mPlatformDialog, kCommentsID, &mOptions->comments);
    GDialogs::OSIsButtonChecked(mPlatformDialog, kHiddenID, &mOptions->hidden);
    if (mOptions->name.empty())
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_EMPTY_NAME_ERROR"));
        return false;
    }
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    // The namesake is compared by address, so keeping the data set's own name raises no question.
    // Without a brain or a data world the lookup is skipped and the name accepted.
    if (GDataSet* namesake = world ? world->GetDataSet(mOptions->name) : nullptr;
        namesake && namesake != mOptions->dataSet)
        return GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_NAMES_MUST_BE_UNIQUE_WARNING"));
    return true;
}

void GDataSetOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
