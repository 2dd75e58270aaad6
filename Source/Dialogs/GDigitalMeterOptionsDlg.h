// The "Digital Meter Options" dialog: the column the selected digital meters
// show, their name, font, background and text colour, and, on the fuller
// template, their alarm. Settings the meters differ in open undecided and
// stay each meter's own unless the user touches them.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SGUIDigitalMeterDlgOptions;

class GDigitalMeterOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2941,
        // The fuller template with the alarm group.
        kAlarmTemplateID = 2940,
        kAlarmAboveID = 2312,
        kAlarmBelowID = 2313,
        kAlertSoundID = 2314,
        kUnitsID = 2316,
        kAlarmLimitID = 2317,
        kEnableAlarmID = 2318,
        kBlackTextID = 2319,
        kBoldID = 2320,
        kBackgroundComboID = 2321,
        kBackgroundButtonID = 2322,
        kColumnComboID = 2323,
        kFontID = 2324,
        kFontStyleID = 2325,
        kItalicID = 2326,
        kShortNameID = 2327,
        kHelpTopic = 75,
        // The standard colour black.
        kBlackColor = 46
    };

    GDigitalMeterOptionsDlg() = default;
    ~GDigitalMeterOptionsDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SGUIDigitalMeterDlgOptions* options);
    bool OnOK() override;
    void OnHelp() override;

    void OnColumnCombo();
    void OnEnableAlarm();
    void EnableAlarmControls();
    void OnShortName();
    void OnBold();
    void OnItalic();
    void OnBlackText();
    void OnAlertSound();
    void OnAlarmDirection(int chosenID);
    void OnBackgroundButton();
    void OnBackgroundCombo();

private:
    SGUIDigitalMeterDlgOptions* mOptions = nullptr;
    std::vector<int> mDirectionGroup{kAlarmAboveID, kAlarmBelowID};
};
