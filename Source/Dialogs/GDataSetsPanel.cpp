/*
 * Lets the user choose which data sets receive a new column, working on two borrowed records.
 * Attach comes first, then SetControls fills the page, GetControls stores the choices, and
 * Validate judges the stored record rather than the controls, so it belongs after GetControls.
 */
#include "GDataSetsPanel.h"

#include "GColumn.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "SColumnDisplayOptions.h"
#include "SColumnIDListOptions.h"

void GDataSetsPanel::Attach(GXPlatformWindow* page, SColumnIDListOptions* idList, SColumnDisplayOptions* display)
{
    mPlatformDialog = page;
    mIDList = idList;
    mDisplay = display;
    // This copy keeps the offered list stable while GetControls replaces the record's IDs.
    // Attached with 3 and 5 and left with only 5 chosen, the page still lists both when filled
    // again, with 5 selected.
    mInitialIDs = idList ? idList->dataSetIDs : std::vector<std::int32_t>();
}

void GDataSetsPanel::SetControls()
{
    if (!mIDList)
        return;
    GDialogs::OSSetButtonChecked(mPlatformDialog, kAddToNewID, mIDList->newDataSet);
    GDialogs::OSSetControlText(mPlatformDialog, kNewNameID, mIDList->newDataSetName);
    GDialogs::OSEnableControl(mPlatformDialog, kNewNameID, mIDList->newDataSet);
    GDialogs::OSSetDataObjectList(mPlatformDialog, kDataSetListID,
                                  std::vector<int>(mInitialIDs.begin(), mInitialIDs.end()), {},
                                  std::vector<int>(mIDList->dataSetIDs.begin(), mIDList->dataSetIDs.end()));
    GDialogs::OSSetControlText(mPlatformDialog, kInstructionsID,
                               GTextUtils::GetStringByKey(L"ZUZI_DATASET_INSTRUCTIONS"));
}

void GDataSetsPanel::GetControls()
{
    if (!mIDList)
        return;
    std::vector<int> chosen;
    // If the list can't be read, the record keeps its earlier IDs.
    if (GDialogs::OSGetDataObjectListSelection(mPlatformDialog, kDataSetListID, &chosen))
        mIDList->dataSetIDs.assign(chosen.begin(), chosen.end());
    // With one data set or none, both flags stay as they were.
    if (mIDList->dataSetIDs.size() >= 2 && mDisplay)
        mDisplay->colorSet = mDisplay->pointStyleSet = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kAddToNewID, &mIDList->newDataSet);
    GDialogs::OSGetControlText(mPlatformDialog, kNewNameID, &mIDList->newDataSetName);
}

int GDataSetsPanel::Validate()
{
    if (!mIDList)
        return 0;
    switch (GColumn::ValidateDestinationOptions(*mIDList))
    {
    case 1:
        // The range 0 to -1 covers the whole name, so typing replaces it.
        GDialogs::OSSetEditSelection(mPlatformDialog, kNewNameID, 0, -1);
        return kNewNameID;
    case 2:
        return kDataSetListID;
    default:
        return 0;
    }
}

void GDataSetsPanel::OnAddToNewDataSet()
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kAddToNewID, &checked);
    if (mIDList)
        mIDList->newDataSet = checked;
    // The name edit follows the check box even when no record is attached.
    GDialogs::OSEnableControl(mPlatformDialog, kNewNameID, checked);
}

void GDataSetsPanel::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
