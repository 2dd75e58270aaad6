// The wireless sensor's remote set-up dialog: the instructions, the settings,
// trigger and sensors the sensor will log with, its battery state and, on
// firmware that has it, the option that the sensor's stop button does
// nothing while it logs. "Examine Memory..." lets the user clean up the
// logged runs before setting up; OK lets the caller send the set-up.
#pragma once

#include "GXPlatformDlg.h"

class ZIVABrightwingSource;

class GBrightwingRemoteSetupDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2924,
        kInstructionsID = 1635,
        kSettingsID = 1637,
        kSensorsID = 1636,
        kTriggerID = 1638,
        kBatteryID = 1632,
        kDisableStopButtonID = 1633,
        kExamineMemoryID = 1634,
        kHelpTopic = 89
    };
    // Versions come in hundredths: firmware 1.08 and later keeps the option.
    static constexpr double kStopButtonOptionFirmware = 1.075;

    GBrightwingRemoteSetupDlg() = default;
    ~GBrightwingRemoteSetupDlg() override = default;

    // Fills the texts and shows the option as the sensor stores it (the
    // source is borrowed and must be given).
    void Initialize(GXPlatformWindow* window, ZIVABrightwingSource* source);
    // Stores the option in the source where the firmware has it; always true.
    bool OnOK() override;
    void OnHelp() override;
    // The logged runs, for deletion only; the dialog stays open.
    void OnExamineMemory();

    ZIVABrightwingSource* GetSource() const { return mSource; }

private:
    bool HasStopButtonOption() const;

    ZIVABrightwingSource* mSource = nullptr;
};
