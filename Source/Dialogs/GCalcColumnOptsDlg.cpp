#include "GCalcColumnOptsDlg.h"

#include "GCalcColumnDefPanel.h"
#include "GColumnOptionsPanel.h"
#include "GDialogs.h"
#include "GRememberedSheetPage.h"
#include "SCalcColumnMultiDlgOptions.h"

namespace
{
constexpr int kDefinitionPage = 0;
constexpr int kOptionsPage = 1;
} // namespace

void GCalcColumnOptsDlg::Attach(GXPlatformWindow* sheet, SCalcColumnMultiDlgOptions* record,
                                GCalcColumnDefPanel* definition, GColumnOptionsPanel* options)
{
    mPlatformDialog = sheet;
    mRecord = record;
    mDefinition = definition;
    mOptions = options;
}

void GCalcColumnOptsDlg::ShowProblem(int pageIndex, GXPlatformDlg* panel, int controlID, bool selectText)
{
    GDialogs::ShowProblemOnPage(mPlatformDialog, pageIndex, panel->GetPlatformWindow(), controlID, selectText);
}

bool GCalcColumnOptsDlg::OnOK()
{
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
    if (mRecord->existingColumns && mPlatformDialog)
        GRememberedSheetPage::StoreActivePage(GRememberedSheetPage::Kind::CalculatedColumn, mPlatformDialog);
    return true;
}

void GCalcColumnOptsDlg::OnHelp()
{
    const int page = mPlatformDialog ? GDialogs::OSGetActivePageIndex(mPlatformDialog) : kDefinitionPage;
    if (page == kOptionsPage && mOptions)
        mOptions->OnHelp();
    else if (mDefinition)
        mDefinition->OnHelp();
}
