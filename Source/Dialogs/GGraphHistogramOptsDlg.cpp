/*
 * Lets the histogram sheet close only with a record that passes validation, and chooses the help
 * topic by the page on show.
 */
#include "GGraphHistogramOptsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GRememberedSheetPage.h"
#include "GUIGraphHistogram.h"
#include "SGUIGraphHistogramMultiDlgOptions.h"

namespace
{
constexpr int kGraphPageHelpTopic = 6;
constexpr int kBinPageHelpTopic = 7;
constexpr int kDefaultHelpTopic = 0;
} // namespace

void GGraphHistogramOptsDlg::Attach(GXPlatformWindow* sheet, SGUIGraphHistogramMultiDlgOptions* record)
{
    mPlatformDialog = sheet;
    mRecord = record;
}

int GGraphHistogramOptsDlg::GetRememberedPage()
{
    return GRememberedSheetPage::Get(GRememberedSheetPage::Kind::GraphHistogram);
}

bool GGraphHistogramOptsDlg::OnOK()
{
    if (!mRecord)
        return false;
    // Validation works on a copy, so nothing it does can alter the record the pages share.
    const SGUIGraphHistogramMultiDlgOptions copy = *mRecord;
    if (GUIGraphHistogram::ValidateSGUIGraphHistogramMultiDlgOptions(copy) != kAccepted)
        return false;
    // Stored only after acceptance: a refused OK leaves the remembered page as it was.
    if (mPlatformDialog)
        GRememberedSheetPage::StoreActivePage(GRememberedSheetPage::Kind::GraphHistogram, mPlatformDialog);
    return true;
}

void GGraphHistogramOptsDlg::OnHelp()
{
    // Without a sheet the index is -1, which matches neither page and so leads to the default
    // topic.
    const int page = mPlatformDialog ? GDialogs::OSGetActivePageIndex(mPlatformDialog) : -1;
    GHelp::OSDisplayHTMLHelpPage(page == kGraphPage ? kGraphPageHelpTopic
                                 : page == kBinPage ? kBinPageHelpTopic
                                                    : kDefaultHelpTopic);
}
