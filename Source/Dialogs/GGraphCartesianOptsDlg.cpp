/*
 * Accepts or refuses the sheet on OK and picks the help topic for the page shown. OnOK works on
 * the borrowed record that Attach supplies and stores the active page only once that record
 * passes, so a refused OK leaves the remembered page alone.
 */
#include "GGraphCartesianOptsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GRememberedSheetPage.h"
#include "GUIGraphCartesian.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"

namespace
{
constexpr int kGraphPageHelpTopic = 1;
constexpr int kAxesPageHelpTopic = 2;
constexpr int kDefaultHelpTopic = 0;
} // namespace

void GGraphCartesianOptsDlg::Attach(GXPlatformWindow* sheet, SGUIGraphCartesianMultiDlgOptions* record)
{
    mPlatformDialog = sheet;
    mRecord = record;
}

int GGraphCartesianOptsDlg::GetRememberedPage()
{
    return GRememberedSheetPage::Get(GRememberedSheetPage::Kind::GraphCartesian);
}

bool GGraphCartesianOptsDlg::OnOK()
{
    if (!mRecord)
        return false;
    const int code = GUIGraphCartesian::ValidateSGUIGraphCartesianMultiDlgOptions(*mRecord);
    // A right axis without columns is switched off and the sheet still closes.
    if (code == kDropRightAxis)
        mRecord->rightAxis.shown = false;
    else if (code != 0)
        return false;
    if (mPlatformDialog)
        GRememberedSheetPage::StoreActivePage(GRememberedSheetPage::Kind::GraphCartesian, mPlatformDialog);
    return true;
}

void GGraphCartesianOptsDlg::OnHelp()
{
    // Without a window the index is -1, which matches neither page and gives topic 0.
    const int page = mPlatformDialog ? GDialogs::OSGetActivePageIndex(mPlatformDialog) : -1;
    GHelp::OSDisplayHTMLHelpPage(page == kGraphPage  ? kGraphPageHelpTopic
                                 : page == kAxesPage ? kAxesPageHelpTopic
                                                     : kDefaultHelpTopic);
}
