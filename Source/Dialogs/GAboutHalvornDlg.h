// The box about the maker: its logo, a description, a marketing text, where
// to learn more and the web-site button. OK always closes it.
#pragma once

#include "GXPlatformDlg.h"

class GAboutHalvornDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2883,
        kDescriptionID = 1304,
        kMarketingID = 1305,
        kMoreInfoID = 1306,
        kWebButtonID = 1307,
        kLogoID = 2629,
        kInternationalWebCommand = 6136,
        kHelpTopic = 18
    };

    GAboutHalvornDlg() = default;
    ~GAboutHalvornDlg() override;

    void Initialize(GXPlatformWindow* window);
    bool OnOK() override { return true; }
    void OnHelp() override;

    void OnWebButton();
    void OnInternationalWebButton();
};
