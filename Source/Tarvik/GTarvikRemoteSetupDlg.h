// The Tarvik's remote set-up dialog: before the interface is sent off to
// collect on its own, it shows the instructions, the collection mode, the
// settings and sensors it will log with, and the battery, sensor current and
// warm-up. OK and Cancel only close it; the source acts on the answer.
#pragma once

#include "GXPlatformDlg.h"

class ZIVATarvikSource;

class GTarvikRemoteSetupDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2979,
        kInstructionsID = 2179,
        kCollectionModeID = 2180,
        kSettingsID = 2182,
        kSensorsID = 2181,
        kBatteryID = 2177,
        kCurrentID = 2178,
        kWarmupID = 2183,
        kHelpTopic = 87
    };

    GTarvikRemoteSetupDlg() = default;
    ~GTarvikRemoteSetupDlg() override = default;

    // Fills the seven texts from the source (borrowed; asserted).
    void Initialize(GXPlatformWindow* window, ZIVATarvikSource* source);
    bool OnOK() override { return true; }
    void OnHelp() override;

    ZIVATarvikSource* GetSource() const { return mSource; }

private:
    ZIVATarvikSource* mSource = nullptr;
};
