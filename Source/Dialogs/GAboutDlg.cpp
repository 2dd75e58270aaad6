#include "GAboutDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// A library's line names the library; one this system does not have says
// so rather than showing nothing after its name.
std::wstring VersionLine(const wchar_t* textKey, const wchar_t* subKey, const std::wstring& version)
{
    return GTextUtils::ReplaceAll(Text(textKey), Text(subKey),
                                  version.empty() ? Text(L"ZUZI_ABOUT_LIB_NOT_AVAILABLE") : version);
}
} // namespace

GAboutDlg::~GAboutDlg() = default;

void GAboutDlg::Initialize(GXPlatformWindow* window)
{
    if (!GUtils::Assert(window != nullptr, __FILE__, "GAboutDlg::Initialize", __LINE__))
        return;
    mPlatformDialog = window;
    const std::wstring name = GApplicationBrain::GetApplicationName();
    const GPreferences* preferences = GetAppPrefs();
    const std::wstring version =
        preferences ? preferences->GetProductVersion() : GPreferences::OSGetProductVersion();

    GDialogs::OSSetControlText(window, kISBNID, Text(L"ZUZI_JQ_APPLICATION_ISBN"));
    GDialogs::OSSetControlText(window, kNameAndVersionID, name + L" " + version);
    GDialogs::OSSetControlText(window, kDriverKitVersionID,
                               VersionLine(L"ZUZI_ABOUT_USB_LIB_VERSION_TEXT", L"ZUZI_ABOUT_USB_LIB_VERSION_SUB",
                                           GUtils::OSGetUSBDriverKitVersion()));
    GDialogs::OSSetControlText(window, kBuildDateID, GTimeUtils::GetBuildDateTimeString());
    GDialogs::OSSetControlText(window, kRKIOVersionID,
                               VersionLine(L"ZUZI_ABOUT_RKIO_LIB_VERSION_TEXT", L"ZUZI_ABOUT_RKIO_LIB_VERSION_SUB",
                                           GUtils::GetRKIOLibraryVersion()));
    GDialogs::OSSetDialogTitle(window, Text(L"ZUZI_ABOUTTHISAPP") + name);
    GDialogs::OSSetControlText(window, kDescriptionID, Text(L"ZUZI_ABOUT_JQ_DESCRIPTION"));
    GDialogs::OSSetControlText(window, kTagLineID, Text(L"ZUZI_ABOUT_JQ_TAG_LINE"));
    GDialogs::OSSetControlText(window, kSupportFolderID, GUtils::OSGetSupportFolder());
    GDialogs::OSSetControlText(window, kCalculatorNoticeID, std::wstring());
    GDialogs::OSSetControlText(window, kCreditsID, std::wstring());
}

void GAboutDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GAboutDlg::OpenHomePage()
{
    GDialogs::OSOpenURL(Text(L"ZUZI_WWW_HALVORN_COM"));
}

void GAboutDlg::OpenInternationalPage()
{
    const bool chinese = GUtils::OSGetLangIsoCode().find(L"zh") != std::wstring::npos;
    GDialogs::OSOpenURL(Text(chinese ? L"ZUZI_WWW_HALVORN_ASIA_COM" : L"ZUZI_WWW_HALVORN_INTL_COM"));
}

void GAboutDlg::OnWebButton()
{
    OpenHomePage();
}

void GAboutDlg::OnInternationalWebButton()
{
    OpenInternationalPage();
}
