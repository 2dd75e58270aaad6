// The motion detector's remote set-up dialog: it shows what the user does
// next and the settings the detector will log with, and arms the detector as
// soon as it opens, so that OK only confirms. When arming fails, the user is
// told and only Cancel is left.
#pragma once

#include "GXPlatformDlg.h"

class ZIVATyndrelSource;

class GTyndrelRemoteSetupDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2931,
        kInstructionsID = 1769,
        kSettingsID = 1770,
        kOKID = 1,
        kHelpTopic = 88
    };

    GTyndrelRemoteSetupDlg() = default;
    ~GTyndrelRemoteSetupDlg() override = default;

    // Fills the texts and arms the detector (the source is borrowed).
    void Initialize(GXPlatformWindow* window, ZIVATyndrelSource* source);
    // OK and Cancel only close the dialog.
    bool OnOK() override { return true; }
    void OnHelp() override;

    ZIVATyndrelSource* GetSource() const { return mSource; }

private:
    ZIVATyndrelSource* mSource = nullptr;
};
