#include "GAboutHalvornDlg.h"

#include "GAboutDlg.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"

GAboutHalvornDlg::~GAboutHalvornDlg() = default;

void GAboutHalvornDlg::Initialize(GXPlatformWindow* window)
{
    if (!GUtils::Assert(window != nullptr, __FILE__, "GAboutHalvornDlg::Initialize", __LINE__))
        return;
    mPlatformDialog = window;
    GDialogs::OSSetControlText(window, kDescriptionID, GTextUtils::GetStringByKey(L"ZUZI_ABOUT_HALVORN"));
    GDialogs::OSSetControlText(window, kMarketingID, GTextUtils::GetStringByKey(L"ZUZI_ABOUT_MARKETING"));
    GDialogs::OSSetControlText(window, kMoreInfoID, GTextUtils::GetStringByKey(L"ZUZI_ABOUT_MORE_INFO"));
}

void GAboutHalvornDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GAboutHalvornDlg::OnWebButton()
{
    GAboutDlg::OpenHomePage();
}

void GAboutHalvornDlg::OnInternationalWebButton()
{
    GAboutDlg::OpenInternationalPage();
}
