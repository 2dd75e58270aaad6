#include "GDigitalMeterOptionsDlg.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"
#include "SGUIDigitalMeterDlgOptions.h"

#include <string>

void GDigitalMeterOptionsDlg::Initialize(GXPlatformWindow* window, SGUIDigitalMeterDlgOptions* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__,
                        "GDigitalMeterOptionsDlg::Initialize", __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;

    GDialogs::OSSetUnicodeComboContents(mPlatformDialog, kColumnComboID, mOptions->columnNames,
                                        mOptions->columnGiven ? mOptions->chosenName : std::wstring(), -1,
                                        true);
    if (!mOptions->columnGiven)
        GDialogs::OSSetCurSel(mPlatformDialog, kColumnComboID, -1, true);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kShortNameID, mOptions->useShortNameGiven,
                                 mOptions->useShortName);

    std::vector<std::wstring> fonts;
    GDialogs::OSGetFontNames(&fonts);
    GDialogs::OSSetListContents(mPlatformDialog, kFontID, fonts,
                                mOptions->fontNameGiven ? mOptions->fontName : std::wstring(), -1, true);
    if (!mOptions->fontNameGiven)
        GDialogs::OSSetCurSel(mPlatformDialog, kFontID, -1, true);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kBoldID, mOptions->styleFlag0Given, mOptions->styleFlag0);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kItalicID, mOptions->styleFlag1Given, mOptions->styleFlag1);

    GDialogs::ShowColorChoice(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true,
                              mOptions->backgroundGiven, mOptions->backgroundColor,
                              mOptions->backgroundTransparent);

    GDialogs::OSSetTriStateCheck(mPlatformDialog, kBlackTextID, mOptions->blackTextGiven,
                                 mOptions->blackText);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kEnableAlarmID, mOptions->alarmEnabledGiven,
                                 mOptions->alarmEnabled);
    if (mOptions->alarmAboveGiven)
        GDialogs::SetRadioGroup(mPlatformDialog, mDirectionGroup,
                                mOptions->alarmAbove ? kAlarmAboveID : kAlarmBelowID);
    if (mOptions->alarmValueGiven)
        GDialogs::OSSetControlText(mPlatformDialog, kAlarmLimitID,
                                   GTextUtils::ConvertNumberToString(mOptions->alarmValue, 3, 0, false));
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kAlertSoundID, mOptions->alertSoundGiven,
                                 mOptions->alertSound);
    EnableAlarmControls();
    OnColumnCombo();
}

void GDigitalMeterOptionsDlg::EnableAlarmControls()
{
    const bool enable = mOptions && mOptions->alarmEnabledGiven && mOptions->alarmEnabled;
    for (const int id : {kAlarmAboveID, kAlarmBelowID, kAlarmLimitID, kAlertSoundID, kUnitsID})
        GDialogs::OSEnableControl(mPlatformDialog, id, enable);
}

void GDigitalMeterOptionsDlg::OnColumnCombo()
{
    if (!mOptions)
        return;
    mOptions->columnGiven = true;
    std::wstring name;
    GDialogs::OSGetControlText(mPlatformDialog, kColumnComboID, &name);
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    GColumn* column = world ? world->GetColumnByFullName(name) : nullptr;
    GDialogs::OSSetControlText(mPlatformDialog, kUnitsID, column ? column->GetUnits() : std::wstring());
}

void GDigitalMeterOptionsDlg::OnEnableAlarm()
{
    if (!mOptions)
        return;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kEnableAlarmID, &mOptions->alarmEnabledGiven);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kEnableAlarmID, &mOptions->alarmEnabledGiven,
                                 &mOptions->alarmEnabled);
    EnableAlarmControls();
}

void GDigitalMeterOptionsDlg::OnShortName()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kShortNameID, &mOptions->useShortNameGiven);
}

void GDigitalMeterOptionsDlg::OnBold()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kBoldID, &mOptions->styleFlag0Given);
}

void GDigitalMeterOptionsDlg::OnItalic()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kItalicID, &mOptions->styleFlag1Given);
}

void GDigitalMeterOptionsDlg::OnBlackText()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kBlackTextID, &mOptions->blackTextGiven);
}

void GDigitalMeterOptionsDlg::OnAlertSound()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kAlertSoundID, &mOptions->alertSoundGiven);
}

void GDigitalMeterOptionsDlg::OnAlarmDirection(int chosenID)
{
    GDialogs::SetRadioGroup(mPlatformDialog, mDirectionGroup, chosenID);
}

void GDigitalMeterOptionsDlg::OnBackgroundButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true, false);
    if (mOptions)
        mOptions->backgroundGiven = true;
}

void GDigitalMeterOptionsDlg::OnBackgroundCombo()
{
    if (mOptions)
        mOptions->backgroundGiven = true;
    GDialogs::HandleColorComboChange(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true, false);
}

bool GDigitalMeterOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    GDialogs::GetNameChoice(mPlatformDialog, kColumnComboID, mOptions->columnNames, &mOptions->columnGiven,
                            &mOptions->chosenName);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kShortNameID, &mOptions->useShortNameGiven,
                                 &mOptions->useShortName);

    int font = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kFontID, &font, true);
    mOptions->fontNameGiven = font >= 0;
    mOptions->fontName.clear();
    if (font >= 0)
        GDialogs::OSGetControlText(mPlatformDialog, kFontID, &mOptions->fontName);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kBoldID, &mOptions->styleFlag0Given, &mOptions->styleFlag0);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kItalicID, &mOptions->styleFlag1Given,
                                 &mOptions->styleFlag1);

    GDialogs::GetColor(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, &mOptions->backgroundColor,
                       &mOptions->backgroundTransparent);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kBlackTextID, &mOptions->blackTextGiven,
                                 &mOptions->blackText);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kEnableAlarmID, &mOptions->alarmEnabledGiven,
                                 &mOptions->alarmEnabled);

    bool checked = false;
    if (GDialogs::OSIsButtonChecked(mPlatformDialog, kAlarmAboveID, &checked))
    {
        mOptions->alarmAboveGiven = true;
        mOptions->alarmAbove = true;
    }
    if (GDialogs::OSIsButtonChecked(mPlatformDialog, kAlarmBelowID, &checked))
    {
        mOptions->alarmAboveGiven = true;
        mOptions->alarmAbove = false;
    }
    std::wstring limit;
    if (GDialogs::OSGetControlText(mPlatformDialog, kAlarmLimitID, &limit) && !limit.empty())
    {
        // Not checked: a text that is no number stores NaN, which never alarms.
        mOptions->alarmValueGiven = true;
        mOptions->alarmValue = GTextUtils::ConvertStringToNumber(limit);
    }
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kAlertSoundID, &mOptions->alertSoundGiven,
                                 &mOptions->alertSound);

    // Black text on an opaque black background could not be read.
    if (!mOptions->backgroundTransparent && mOptions->blackTextGiven && mOptions->blackText &&
        mOptions->backgroundColor == GXColor::GetStandardColor(kBlackColor))
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_SAME_COLOR_ERROR"));
        return false;
    }
    return true;
}

void GDigitalMeterOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
