// The page information dialog: the page's text, read only. Its window puts
// the text in place itself; OK always closes it.
#pragma once

#include "GXPlatformDlg.h"

class GPageShowInfoDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2997,
        kTextID = 2369,
        kHelpTopic = 15
    };

    GPageShowInfoDlg() = default;
    ~GPageShowInfoDlg() override = default;

    bool OnOK() override { return true; }
    void OnHelp() override;
};
