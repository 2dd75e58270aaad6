/*
 * Moves trigger settings between a collection record and the page's controls. SetControls fills
 * the page, the control handlers keep dependent fields in step while the user clicks, and
 * GetControls writes the result back. The sensor and constant combos give bare positions, which
 * index lists fetched again at that moment, so the lists' order is what ties an entry to its
 * sensor or constant. mChosenSensor remembers the last sensor position, so that a change of sensor
 * can be told from a repeated pick.
 */
#include "GDataCollectTrigPanel.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SMathConstant.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <string>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Returns a copy of the document's constants, empty without an application object or document, so
// callers check their index and not a pointer.
std::vector<SMathConstant> DocumentConstants()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    return document ? document->GetMathConstants() : std::vector<SMathConstant>();
}

bool Checked(GXPlatformWindow* page, int id)
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(page, id, &checked);
    return checked;
}
} // namespace

// Asks the controller afresh at each call, because sensors can go away while the page is open.
// Without a controller the list is empty, which counts as having no sensor to trigger on.
std::vector<ZIVASensor*> GDataCollectTrigPanel::Sensors()
{
    std::vector<ZIVASensor*> sensors;
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(sensors, kTimeBasedSensors, 0);
    return sensors;
}

void GDataCollectTrigPanel::Initialize(GXPlatformWindow* page, GCollectionRecord* record)
{
    mPlatformDialog = page;
    mRecord = record;
    mChosenSensor = -1;
    // SetControls picks these groups by position (0 start, 1 direction, 2 value source), so their
    // order matters and they must be filled before it runs.
    mRadioGroups = {{kOnKeyboardID, kOnSensorID}, {kIncreasingID, kDecreasingID}, {kTypedValueID, kConstantID}};
    SetControls();
}

// Gives null for an ID in none of the groups. The pointer refers into mRadioGroups and goes stale
// when Initialize assigns them again.
const std::vector<int>* GDataCollectTrigPanel::GroupOf(int id) const
{
    for (const std::vector<int>& group : mRadioGroups)
        for (int member : group)
            if (member == id)
                return &group;
    return nullptr;
}

void GDataCollectTrigPanel::SetControls()
{
    if (!mRecord)
        return;
    const GTriggerRecord& trigger = mRecord->GetTrigger();
    const std::vector<ZIVASensor*> sensors = Sensors();
    GDialogs::OSSetControlText(mPlatformDialog, kWarningID, Text(L"ZUZI_TRIGGERING_WARNING"));
    // With no sensors the box is unchecked and disabled whatever the record says, and GetControls
    // then stores triggering as off, even for a keyboard start.
    GDialogs::OSSetButtonChecked(mPlatformDialog, kTriggeringID, mRecord->GetTriggerEnabled() && !sensors.empty());
    GDialogs::OSEnableControl(mPlatformDialog, kTriggeringID, !sensors.empty());
    GDialogs::SetRadioGroup(mPlatformDialog, mRadioGroups[0], mRecord->GetFastStart() ? kOnKeyboardID : kOnSensorID);

    mChosenSensor = -1;
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < sensors.size(); ++i)
    {
        if (sensors[i]->GetSourceID() == trigger.GetSourceID() &&
            sensors[i]->GetChannelIndex() == trigger.GetChannelIndex())
            mChosenSensor = static_cast<int>(i);
        names.push_back(sensors[i]->GetPrependedName(true, false));
    }
    // An empty list selects nothing (-1). With three sensors and no match for the record, entry 0
    // is selected while mChosenSensor stays -1.
    GDialogs::OSSetListContents(mPlatformDialog, kSensorComboID, names, std::wstring(),
                                names.empty() ? -1 : (mChosenSensor >= 0 ? mChosenSensor : 0), true);

    GDialogs::SetRadioGroup(mPlatformDialog, mRadioGroups[1],
                            trigger.GetTriggerType() == 0 ? kIncreasingID : kDecreasingID);
    GDialogs::SetRadioGroup(mPlatformDialog, mRadioGroups[2], trigger.GetUseConstant() ? kConstantID : kTypedValueID);
    GDialogs::OSSetControlText(mPlatformDialog, kValueEditID,
                               GTextUtils::ConvertNumberToString(trigger.GetTriggerValue(), -1, 0, false));

    std::vector<std::wstring> constants;
    const int found = GDialogs::GetMathConstantStrings(&constants, trigger.GetConstantName());
    // The editing entry goes last, so its position equals the number of constants: four constants
    // sit at 0 to 3 and this entry at 4.
    constants.push_back(Text(L"ZUZI_EDIT_CONSTANTS_COMBO"));
    GDialogs::OSSetUnicodeComboContents(mPlatformDialog, kConstantComboID, constants, std::wstring(),
                                        found >= 0 ? found : 0, true);

    GDialogs::OSSetControlText(mPlatformDialog, kUnitsLabelID, std::wstring());
    // Runs after the combo and the value edit are filled, since it reads the selection and may
    // overwrite the value. If the record's sensor was not found, mChosenSensor is -1 and the
    // selection 0, so the recorded value gives way to the middle of the first sensor's range.
    OnSensorCombo();
    GDialogs::OSSetControlText(mPlatformDialog, kPreTriggerEditID,
                               GTextUtils::ConvertUnsignedToString(trigger.GetPreTriggerPoints()));
    GDialogs::OSSetControlText(mPlatformDialog, kPreTriggerLabelID, Text(L"ZUZI_TRIGGER_SAMPLES_BEFORE_TRIGGER"));
    UpdateControls();
}

void GDataCollectTrigPanel::OnRadio(int clickedID)
{
    if (const std::vector<int>* group = GroupOf(clickedID))
        GDialogs::SetRadioGroup(mPlatformDialog, *group, clickedID);
    if (clickedID == kConstantID)
        OnConstantCombo();
    // The direction does not decide which controls are enabled, so a click on it needs no refresh.
    if (clickedID != kIncreasingID && clickedID != kDecreasingID)
        UpdateControls();
}

void GDataCollectTrigPanel::OnSensorCombo()
{
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kSensorComboID, &selection, true);
    const std::vector<ZIVASensor*> sensors = Sensors();
    if (selection < 0 || selection >= static_cast<int>(sensors.size()))
        return;
    const ZIVASensor* sensor = sensors[static_cast<std::size_t>(selection)];
    GDialogs::OSSetControlText(mPlatformDialog, kUnitsLabelID, sensor->GetCurrentUnits());
    // Picking the same sensor again keeps the value already typed; another sensor starts from the
    // middle of its own display range, as the old value may not suit its units.
    if (selection != mChosenSensor)
    {
        GDialogs::OSSetControlText(mPlatformDialog, kValueEditID,
                                   GTextUtils::ConvertNumberToString(sensor->GetDisplayRangeMiddle(), -1, 0, false));
        mChosenSensor = selection;
    }
}

void GDataCollectTrigPanel::OnConstantCombo()
{
    if (!mRecord)
        return;
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kConstantComboID, &selection, true);
    const std::vector<SMathConstant> constants = DocumentConstants();
    if (selection >= 0 && selection < static_cast<int>(constants.size()))
    {
        const SMathConstant& constant = constants[static_cast<std::size_t>(selection)];
        GDialogs::OSSetControlText(mPlatformDialog, kValueEditID,
                                   GTextUtils::ConvertNumberToString(constant.value, constant.places, 1, false));
        // The name goes into the record as soon as it is picked, before GetControls, which leaves
        // it standing when no constant is selected. A position past the last constant is the
        // editing entry and opens the constants browser instead.
        mRecord->GetTrigger().SetConstantName(constant.name);
    }
    else if (selection >= 0)
        GDialogs::BrowseConstants(mPlatformDialog, kConstantComboID, kValueEditID,
                                  mRecord->GetTrigger().GetConstantName());
}

// Enables controls in nested steps: the triggering box governs the start choice and pre-trigger
// fields, the sensor radio beneath it governs the condition, and the value source picks between
// edit and constant combo. It reads the page and not the record, so the radios must be set before
// the call.
void GDataCollectTrigPanel::UpdateControls()
{
    const bool on = Checked(mPlatformDialog, kTriggeringID);
    for (int id : {kOnKeyboardID, kOnSensorID, kWarningID, kPreTriggerLabelID, kCollectLabelID, kPreTriggerEditID,
                   kPreTriggerWarningID})
        GDialogs::OSEnableControl(mPlatformDialog, id, on);
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kPreTriggerEditID, &text);
    int count = 0;
    GTextUtils::IsInteger(text, &count);
    GDialogs::OSSetControlText(mPlatformDialog, kPreTriggerWarningID,
                               count < 1 ? std::wstring()
                                         : GTextUtils::ReplaceAll(Text(L"ZUZI_PRETRIGGER_WARNING"),
                                                                  Text(L"ZUZI_PRETRIGGER_WARNING_SUB"),
                                                                  GTextUtils::ConvertIntToString(count)));
    const bool onSensor = on && Checked(mPlatformDialog, kOnSensorID);
    for (int id : {kConditionGroupID, kSensorComboID, kIncreasingID, kDecreasingID, kTypedValueID, kConstantID,
                   kIsLabelID, kAcrossLabelID, kUnitsLabelID})
        GDialogs::OSEnableControl(mPlatformDialog, id, onSensor);
    const bool typed = Checked(mPlatformDialog, kTypedValueID);
    GDialogs::OSEnableControl(mPlatformDialog, kValueEditID, onSensor && typed);
    GDialogs::OSEnableControl(mPlatformDialog, kConstantComboID, onSensor && !typed);
}

// The order matters when this returns early: the enable and start flags are stored first, and
// without a selected sensor the rest of the trigger keeps its old values.
void GDataCollectTrigPanel::GetControls()
{
    if (!mRecord)
        return;
    GTriggerRecord& trigger = mRecord->GetTrigger();
    mRecord->SetTriggerEnabled(Checked(mPlatformDialog, kTriggeringID));
    mRecord->SetFastStart(Checked(mPlatformDialog, kOnKeyboardID));
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kSensorComboID, &selection, true);
    mChosenSensor = selection;
    if (selection < 0)
        return;
    const std::vector<ZIVASensor*> sensors = Sensors();
    if (selection >= static_cast<int>(sensors.size()))
    {
        GUtils::Trace(L"Probably removed sensor while dialog was up", __FILE__, "GDataCollectTrigPanel::GetControls",
                      __LINE__);
        // The selection lies past the current sensors, so there is no reading to wait for;
        // triggering goes off and the old source and channel stay.
        mRecord->SetTriggerEnabled(false);
        return;
    }
    const ZIVASensor* sensor = sensors[static_cast<std::size_t>(selection)];
    trigger.SetSourceID(sensor->GetSourceID());
    trigger.SetChannelIndex(sensor->GetChannelIndex());
    trigger.SetTriggerType(Checked(mPlatformDialog, kIncreasingID) ? 0 : 1);
    const bool useConstant = Checked(mPlatformDialog, kConstantID);
    trigger.SetUseConstant(useConstant);
    std::wstring value;
    GDialogs::OSGetControlText(mPlatformDialog, kValueEditID, &value);
    trigger.SetTriggerValue(GTextUtils::ConvertStringToNumber(value));
    if (useConstant)
    {
        int constant = -1;
        GDialogs::OSGetCurSel(mPlatformDialog, kConstantComboID, &constant, true);
        const std::vector<SMathConstant> constants = DocumentConstants();
        // The edit entry with no constant chosen: the name kept so far
        // stands, and OK reports it when there is none.
        if (constant >= 0 && constant < static_cast<int>(constants.size()))
        {
            trigger.SetConstantName(constants[static_cast<std::size_t>(constant)].name);
            // Replaces the number parsed from the edit, whose text was formatted with the
            // constant's places, by the constant's own value.
            trigger.SetTriggerValue(constants[static_cast<std::size_t>(constant)].value);
        }
        else
            GUtils::Trace(L"No constant chosen for the trigger", __FILE__, "GDataCollectTrigPanel::GetControls",
                          __LINE__);
    }
    std::wstring preTrigger;
    GDialogs::OSGetControlText(mPlatformDialog, kPreTriggerEditID, &preTrigger);
    int count = 0;
    GTextUtils::IsInteger(preTrigger, &count);
    // A negative count becomes 0; a plain cast would turn -5 into 4294967291 samples.
    trigger.SetPreTriggerPoints(count > 0 ? static_cast<std::uint32_t>(count) : 0u);
}
