/*
 * Checks the pages of the manual-column sheet when it is accepted, and sends a help request to the
 * page in front. Initialize has to come first, because the other methods work through the borrowed
 * pointers it stores. OnOK asks the pages in turn and stops at the first refusal, so the user sees
 * one problem at a time.
 */
#include "GManualColumnOptsDlg.h"

#include "GColumnOptionsPanel.h"
#include "GDataSetsPanel.h"
#include "GDialogs.h"
#include "GManualColumnDefPanel.h"
#include "GRememberedSheetPage.h"
#include "SColumnOptions.h"

namespace
{
// These must match the order of the sheet's pages: they are compared with the active page index
// and used to turn to a page.
constexpr int kDefinitionPage = 0;
constexpr int kOptionsPage = 1;
constexpr int kDataSetsPage = 2;
} // namespace

void GManualColumnOptsDlg::Initialize(GXPlatformWindow* sheet, SColumnOptions* record,
                                      GManualColumnDefPanel* definition, GColumnOptionsPanel* options,
                                      GDataSetsPanel* dataSets)
{
    mPlatformDialog = sheet;
    mRecord = record;
    mDefinition = definition;
    mOptions = options;
    mDataSets = dataSets;
}

void GManualColumnOptsDlg::ShowProblem(int pageIndex, GXPlatformDlg* panel, int controlID, bool selectText)
{
    GDialogs::ShowProblemOnPage(mPlatformDialog, pageIndex, panel->GetPlatformWindow(), controlID, selectText);
}

bool GManualColumnOptsDlg::OnOK()
{
    // mDataSets is not required here, since it is null for existing columns.
    if (!mRecord || !mDefinition || !mOptions)
        return false;
    if (const int problem = mDefinition->Validate(); problem != 0)
    {
        ShowProblem(kDefinitionPage, mDefinition, problem, true);
        return false;
    }
    if (const int problem = mOptions->Validate(); problem != 0)
    {
        ShowProblem(kOptionsPage, mOptions, problem, false);
        return false;
    }
    if (!mRecord->existingColumns && mDataSets)
        if (const int problem = mDataSets->Validate(); problem != 0)
        {
            // Only the new-name field gets its text selected; the page's other controls just take
            // the focus.
            ShowProblem(kDataSetsPage, mDataSets, problem, problem == GDataSetsPanel::kNewNameID);
            return false;
        }
    // Reached only after each check has passed, so a refused OK leaves the remembered page as it
    // was.
    if (mRecord->existingColumns && mPlatformDialog)
        GRememberedSheetPage::StoreActivePage(GRememberedSheetPage::Kind::ManualColumn, mPlatformDialog);
    return true;
}

void GManualColumnOptsDlg::OnHelp()
{
    // Without a sheet window the definition page's help is shown.
    const int page = mPlatformDialog ? GDialogs::OSGetActivePageIndex(mPlatformDialog) : kDefinitionPage;
    if (page == kOptionsPage && mOptions)
        mOptions->OnHelp();
    else if (page == kDataSetsPage && mDataSets)
        mDataSets->OnHelp();
    else if (mDefinition)
        mDefinition->OnHelp();
}
