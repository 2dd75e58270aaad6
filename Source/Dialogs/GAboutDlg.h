// The about box of the application: name and version, build date, the
// versions of the USB driver kit and of the Solvanta library, the support
// folder, descriptive texts and the maker's web site. OK always closes it.
#pragma once

#include "GXPlatformDlg.h"

#include <string>

class GAboutDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2881,
        kISBNID = 1293,
        kNameAndVersionID = 1294,
        kBuildDateID = 1295,
        kLegalNoticeID = 1296,
        kDescriptionID = 1297,
        kDriverKitVersionID = 1298,
        kRKIOVersionID = 1299,
        kCreditsID = 1300,
        kSupportFolderID = 1301,
        kTagLineID = 1302,
        kCalculatorNoticeID = 1303,
        kWebButtonID = 1308,
        kInternationalWebCommand = 6135,
        kHelpTopic = 18
    };

    GAboutDlg() = default;
    ~GAboutDlg() override;

    void Initialize(GXPlatformWindow* window);
    bool OnOK() override { return true; }
    void OnHelp() override;

    // The maker's home page.
    void OnWebButton();
    // The maker's page for the interface language's region.
    void OnInternationalWebButton();

    // The home page, shared by both about boxes.
    static void OpenHomePage();
    // The international page, or the Asian one for a Chinese interface.
    static void OpenInternationalPage();
};
