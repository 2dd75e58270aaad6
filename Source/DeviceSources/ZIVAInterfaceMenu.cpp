// The pop-up menu of an interface window's channel: which entries it
// offers (the string tables set their order), their states, and what each
// entry does.
#include "ZIVAInterface.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUnitConversions.h"
#include "GUtils.h"
#include "SCalibrationRecord.h"
#include "SSelectNamesDlgData.h"
#include "SSetValueDlgData.h"
#include "SSourceChannel.h"
#include "SSensorRecord.h"
#include "StStopDUDActivity.h"
#include "StWaitCursor.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVASource.h"
#include "ZIVASpectrometerSource.h"

#include <functional>

namespace
{
// Messages about a single channel go to the controller, while changes to units and sensors are
// announced to the application brain.
const int kControllerID = 4;
const int kAppBrainID = 2;
const int kPhotogateHelpTopic = 101;
// Used in both directions by EditMotionOffset: divide to show feet, multiply to store meters.
const double kMetersPerFoot = 0.3048;
// The trailing choices: four blanks and a name.
const std::wstring kChoiceIndent = L"    ";

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// What the menu knows of its channel.
struct SChannelState
{
    // The three pointers are borrowed and filled by LookUpChannel. A source that is not null
    // implies a controller that is not null, but the sensor may be null even then.
    ZIVABrain* controller = nullptr;
    ZIVASource* source = nullptr;
    ZIVASensor* sensor = nullptr;
    // A position in this list is the calibration index that ChangeCalibrationByIndex expects, so
    // the order must be kept.
    std::vector<std::wstring> choices;
    // The starting value of -1 equals no list position, so no choice is ticked until the sensor
    // reports its current one.
    int currentChoice = -1;
    bool collecting = false;
    bool online = false;
    // True when the source has a built-in sensor on the channel; choosing and removing a sensor
    // are then not offered.
    bool fixed = false;

    bool HasChoices() const { return !choices.empty(); }
    bool HasUnits() const { return sensor && !sensor->GetUnitChoices().empty(); }
    // Dereferences the sensor without a test, so a rule must check the sensor before it asks for
    // the record.
    const SSensorRecord& Record() const { return sensor->GetSensorMapRecord(); }
    // False without a sensor, which is why rules based on the name need no separate sensor test.
    bool IsNamed(const wchar_t* idName) const { return sensor && sensor->GetIDName() == idName; }
};

// One known entry: when the channel offers it, and its states.
struct SEntryRule
{
    // The enabled and ticked functions are called only for entries that included has let through,
    // so they may use the sensor without a test if included demanded one. Weakening an included
    // condition therefore means checking the other two functions as well.
    const wchar_t* key;
    std::function<bool(const SChannelState&)> included;
    std::function<bool(const SChannelState&)> enabled;
    std::function<bool(const SChannelState&)> ticked;
};

bool Always(const SChannelState&)
{
    return true;
}

bool Never(const SChannelState&)
{
    return false;
}

bool NotCollecting(const SChannelState& state)
{
    return !state.collecting;
}

const std::vector<SEntryRule>& EntryRules()
{
    // Built once, on the first call. The order here does not set the order of the menu; it matters
    // only to FindRule, which takes the first match.
    static const std::vector<SEntryRule> rules = {
        {L"ZUZI_SENSOR_MENU_CALIBRATE",
         [](const SChannelState& s) { return s.sensor && s.HasChoices() && s.Record().userCalibrationSupported; },
         NotCollecting, Never},
        {L"ZUZI_SENSOR_MENU_SENSOR_INFO",
         [](const SChannelState& s) { return s.sensor && s.Record().showSensorInfo && s.HasChoices(); }, Always,
         Never},
        {L"ZUZI_SENSOR_MENU_ZERO",
         [](const SChannelState& s)
         { return s.sensor && s.HasChoices() && s.Record().zeroSupported && s.online; },
         [](const SChannelState& s)
         { return !s.collecting && s.online && !s.controller->IsAnySourceUpdatingFirmware(); },
         Never},
        {L"ZUZI_SENSOR_MENU_REVERSE",
         [](const SChannelState& s)
         { return s.sensor && s.HasChoices() && s.Record().reverseSupported && s.online; },
         NotCollecting, [](const SChannelState& s) { return s.sensor->GetReverse(); }},
        {L"ZUZI_SENSOR_MENU_CHOOSE_SENSOR", [](const SChannelState& s) { return !s.fixed; }, Always, Never},
        {L"ZUZI_SENSOR_MENU_REMOVE_SENSOR", [](const SChannelState& s) { return s.sensor && !s.fixed; }, Always,
         Never},
        {L"ZUZI_SENSOR_MENU_RADIATION_INTERVAL",
         [](const SChannelState& s) { return s.sensor && s.sensor->GetSensorTypeCode() == 10; }, Always, Never},
        {L"ZUZI_SENSOR_MENU_SET_DISTANCE",
         [](const SChannelState& s)
         {
             // The record is filled by the call in the next condition, so setDistance may be read
             // only after that call has succeeded.
             SCalibrationRecord calibration;
             return s.sensor && s.sensor->GetCurrentCalibrationRecord(&calibration) && calibration.setDistance;
         },
         Always, Never},
        {L"ZUZI_SENSOR_MENU_PHOTOGATE_HELP", [](const SChannelState& s) { return s.IsNamed(L"QPG"); }, Always,
         Never},
        {L"ZUZI_SENSOR_MENU_MD_SET_OFFSET",
         [](const SChannelState& s) { return s.sensor && s.Record().userOffsetSupported; }, Always, Never},
        {L"ZUZI_SENSOR_MENU_MD_SET_TEMP", [](const SChannelState& s) { return s.IsNamed(L"MD"); }, Always, Never},
        {L"ZUZI_SENSOR_MENU_RMS_SET_X4", [](const SChannelState& s) { return s.IsNamed(L"RMS"); }, NotCollecting,
         [](const SChannelState& s) { return s.sensor->GetX4Mode(); }},
        {L"ZUZI_SENSOR_MENU_RESET_ON_COLLECT", [](const SChannelState& s) { return s.IsNamed(L"RMS"); }, Always,
         [](const SChannelState& s) { return s.sensor->GetResetOnCollect(); }},
        {L"ZUZI_SENSOR_MENU_ANALOG_OUT", Never, Always, Never},
        {L"ZUZI_SENSOR_MENU_CHANGE_SENSOR_RANGE",
         [](const SChannelState& s)
         { return s.sensor && s.sensor->GetIDValue() == 0 && s.Record().numAutoIDs >= 2; },
         NotCollecting, Never},
        {L"ZUZI_SENSOR_MENU_DIGITAL_OUT", [](const SChannelState& s) { return s.IsNamed(L"DCU"); },
         [](const SChannelState& s)
         {
             // The entry is shown whenever the sensor matches, but it can be chosen only outside a
             // collection and while the controller lists at least one input.
             std::vector<ZIVASensor*> inputs;
             s.controller->GetSensorPtrVector(inputs, 1, 0);
             return !s.collecting && !inputs.empty();
         },
         Never},
        {L"ZUZI_SENSOR_MENU_CURRENT_CALIBRATIONS",
         [](const SChannelState& s) { return s.sensor && !s.HasUnits() && s.HasChoices(); }, Always, Never},
        {L"ZUZI_SENSOR_MENU_CURRENT_UNITS", [](const SChannelState& s) { return s.HasUnits(); }, Always, Never},
        {L"ZUZI_SENSOR_MENU_SPECTROMETER_SELECT_WAVELENGTHS",
         [](const SChannelState& s) { return s.sensor && s.source->GetType() == 38; }, Always, Never},
        {L"ZUZI_SENSOR_MENU_SPECTROMETER_SUPPORT_WEBSITE",
         [](const SChannelState& s) { return s.sensor && s.source->GetType() == 38; }, Always, Never},
    };
    return rules;
}

// The first known entry whose text the text is; null for any other text.
const SEntryRule* FindRule(const std::wstring& text)
{
    // Entries are recognised by their displayed text, because the menu passes texts and not keys.
    // If two keys had the same text, the earlier rule would win for both.
    for (const SEntryRule& rule : EntryRules())
        if (Text(rule.key) == text)
            return &rule;
    return nullptr;
}

SChannelState LookUpChannel(int sourceID, int channel)
{
    SChannelState state;
    state.controller = GetDUDBrain(true);
    // The early returns leave the remaining members at their defaults. Callers test the source
    // alone, which covers a missing controller too.
    if (!state.controller)
        return state;
    state.source = state.controller->GetSourceByID(sourceID, true);
    if (!state.source)
        return state;
    state.sensor = state.controller->GetSensorForChannelIndex(sourceID, channel);
    state.collecting = state.controller->IsCollecting();
    state.online = state.source->GetPortRef().GetPortType() != -1;
    state.fixed = state.source->HasBuiltInSensor(channel);
    // One call delivers both the list and, through the pointer, the position of the current
    // calibration. Without a sensor the list stays empty and HasChoices is false.
    if (state.sensor)
        state.choices = state.sensor->GetCalibrationChoices(&state.currentChoice, state.sensor->GetIDValue(),
                                                           false, nullptr, nullptr);
    return state;
}

void AppendChoice(const std::wstring& name, bool enabled, bool ticked, std::vector<std::wstring>* items,
                  std::vector<bool>* enabledFlags, std::vector<bool>* tickedFlags)
{
    // The three lists are parallel, so each choice must add exactly one element to every one of
    // them.
    items->push_back(kChoiceIndent + name);
    enabledFlags->push_back(enabled);
    tickedFlags->push_back(ticked);
}

bool IsChoiceItem(const std::wstring& item)
{
    // An item shorter than the indent compares unequal, so short and empty texts are no choices. A
    // string-table entry that began with four blanks would be taken for one, and standing directly
    // above the choices it would shift their offsets.
    return item.compare(0, kChoiceIndent.size(), kChoiceIndent) == 0;
}

// The sensor keeps the units and display range it showed while its
// calibration changes; the user's pick no longer counts as coming from the
// sensor's memory or the document.
void SwitchCalibrationKeepingUnits(ZIVASensor* sensor, const std::function<void()>& change)
{
    // Declared first so that it stays in force until the calibration has changed and the units
    // have been put back.
    const StStopDUDActivity stopped;
    // Units and range are copied before the change, since afterwards the sensor would report those
    // of the new calibration.
    const std::wstring units = sensor->GetCurrentUnits();
    SCalibrationRecord current;
    // Without a current record there is no range to restore, so the method leaves before the
    // change has run and the sensor stays as it was.
    if (!GUtils::Assert(sensor->GetCurrentCalibrationRecord(&current), __FILE__,
                        "ZIVAInterface::DoActionFromCalibrationMenu", __LINE__))
        return;
    change();
    // Must follow the change: it lays the saved units and the saved limits over what the new
    // calibration brought.
    sensor->ChangeUnitsWithRange(units, current.yMin, current.yMax);
    sensor->SetUsePageUnits(false);
    sensor->SetSelectSmartCalibrationWhenRead(false);
}

void PostSensorsChanged()
{
    // The same message id makes an interface window refresh its sensor sites when it arrives in
    // ZIVAInterface::Message.
    GMessenger::PostMessageToObject(kAppBrainID, Msg::kSensorsChanged,
                                    "ZIVAInterface::DoActionFromCalibrationMenu", __FILE__, __LINE__);
}

void EditRadiationInterval(ZIVABrain* controller)
{
    GCollectionRecord* record = controller->GetCollectionRecord(true);
    if (!record)
        return;
    SSetValueDlgData data;
    // The unit has to be set before the value, because the conversion on the next line reads it.
    data.units = record->GetRadiationIntervalTimeUnit();
    data.value = GTimeUtils::ConvertSecondsToUnits(record->GetRadiationInterval(), data.units);
    if (!GDialogs::DoSetRadiationIntervalDlg(&data))
        return;
    // The record keeps seconds whatever unit is shown. With minutes as the unit, a stored 120
    // appears as 2, and an entered 3 is stored as 180.
    const double seconds = GTimeUtils::ConvertUnitsToSeconds(data.value, data.units);
    // Confirming the dialog without a change calls no setter. A new unit alone counts as a change,
    // even when the seconds are equal.
    if (seconds == record->GetRadiationInterval() && data.units == record->GetRadiationIntervalTimeUnit())
        return;
    record->SetRadiationInterval(seconds);
    record->SetRadiationIntervalTimeUnit(data.units);
}

void EditMotionOffset(ZIVASensor* sensor)
{
    // Unit code 0 feet, 1 meters; stored in meters.
    SSetValueDlgData data;
    // Only the feet text selects feet; any other current unit is handled as meters.
    const bool meters = sensor->GetCurrentUnits() != Text(L"ZUZI_SENSORMAP_UNITS_FEET");
    data.units = meters ? 1 : 0;
    // An offset of 0.6096 meters is shown as 2 in feet, and an entered 3 is stored as 0.9144. The
    // way back uses the unit determined before the dialog opened.
    data.value = meters ? sensor->GetOffset() : sensor->GetOffset() / kMetersPerFoot;
    if (GDialogs::DoSetOffsetDlg(&data))
        sensor->SetOffset(meters ? data.value : data.value * kMetersPerFoot);
}

void EditMotionTemperature()
{
    // The temperature is an application preference and not a property of the sensor, so this
    // action needs no sensor and its value is not tied to one channel.
    GPreferences* preferences = GetAppPrefs();
    if (!preferences)
        return;
    SSetValueDlgData data;
    data.value = preferences->mTemperature;
    data.units = preferences->mTemperatureUnits;
    if (!GDialogs::DoSetTemperatureDlg(&data))
        return;
    preferences->mTemperature = data.value;
    preferences->mTemperatureUnits = data.units;
    // Written out at once after a confirmed dialog; cancelling leaves both the values in memory
    // and the stored ones alone.
    preferences->WritePreferences();
}

void ChangeSensorRange(ZIVASensor* sensor)
{
    // A copy, so the calibration list walked below stays the same while the sensor's calibration
    // is being switched.
    const SSensorRecord entry = sensor->GetSensorMapRecord();
    // The automatic IDs of a sensor's ranges count up from baseAutoID. With a base of 20 and a
    // current ID of 21 the range is 1, the second switch label. An ID below the base is reported
    // by the assertion.
    const int currentRange = sensor->GetCalibrationIDValue() - entry.baseAutoID;
    if (!GUtils::Assert(currentRange >= 0, __FILE__, "ZIVAInterface::DoActionFromCalibrationMenu", __LINE__))
        return;
    SSelectNamesDlgData data;
    data.names = entry.switchLabels;
    data.allowSeveral = false;
    // Carries the current range into the dialog and the user's pick out of it. The positions are
    // those of switchLabels, so the labels must stand in the order of the automatic IDs.
    data.preselected = {currentRange};
    data.title = Text(L"ZUZI_PROMPT_FOR_SWITCH");
    data.prompt = Text(L"ZUZI_PROMPT_FOR_SWITCH_INSTRUCT");
    if (!GDialogs::DoSelectNamesDlg(&data) || data.preselected.empty())
        return;
    const int chosen = data.preselected.front();
    // Picking the present range again ends here, without a switch and without a message.
    if (chosen == currentRange)
        return;
    const int newAutoID = entry.baseAutoID + chosen;
    const std::wstring units = sensor->GetCurrentUnits();
    int position = 0;
    for (const SCalibrationRecord& calibration : entry.calibrations)
    {
        // A range can have several calibrations that differ in units, so both the ID and the unit
        // must match. With IDs 20, 20, 21, 21 and units C, F, C, F, going from range 0 in F to
        // range 1 finds position 3.
        if (calibration.idValue == newAutoID && calibration.prettyUnits == units)
        {
            SwitchCalibrationKeepingUnits(sensor, [&] { sensor->ChangeCalibrationByIndex(position, true); });
            break;
        }
        // Counts every calibration passed over, also those of other ranges, because the index
        // refers to the sensor's whole list.
        ++position;
    }
    PostSensorsChanged();
}

// A trailing choice: a unit or a calibration of the sensor.
void ApplyChoice(ZIVABrain* controller, ZIVASensor* sensor, const std::vector<std::wstring>& items,
                 const std::wstring& chosen)
{
    // Any text that is no known action arrives here, including headers and choices on a channel
    // whose sensor has gone.
    if (!sensor)
        return;
    // The choices are the items that end the menu; their offsets count from
    // the first of them, whether or not a header item stands before them.
    std::size_t listStart = items.size();
    // Walks back from the end over the indented items. With nine items of which the last three are
    // indented, it stops at 6.
    while (listStart > 0 && IsChoiceItem(items[listStart - 1]))
        --listStart;
    int offset = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == chosen)
        {
            // With the choices starting at 6, item 7 gives offset 1. A header at 5 gives -1 and is
            // ignored below, as is a text that is not in the list. When two items are equal, the
            // first one counts.
            offset = static_cast<int>(i) - static_cast<int>(listStart);
            break;
        }
    if (offset < 0)
        return;

    // A sensor with unit choices switches units; only a sensor without them switches calibrations.
    // The unit is found from the chosen text, the calibration from the offset.
    if (!sensor->GetUnitChoices().empty())
    {
        // The undo step is recorded before anything changes, so it can hold the units in use until
        // now.
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(Text(L"ZUZI_CHANGE_UNITS"), true, false);
        // Reverses what the menu did to build the item: the indent is cut off and the displayed
        // name is turned back into the real one. SwitchDisplayedUnits is given the real name.
        const std::wstring units =
            GUnitConversions::GetRealNameFromDisplayedName(sensor->GetUnitGroupName(), chosen.substr(kChoiceIndent.size()));
        // Sent before the first sensor switches, so receivers hear of the change while the old
        // units still apply.
        GMessenger::SendMessageToObject(kAppBrainID, Msg::kUnitsSwitching, nullptr);
        // For this sensor the units are switched on the sensors the controller lists for the same
        // source, so that they stay alike; otherwise only the chosen sensor changes.
        if (sensor->GetIDName() == L"OO_WAVE")
        {
            const StWaitCursor wait;
            std::vector<ZIVASensor*> sensors;
            controller->GetSensorPtrVector(sensors, std::wstring(), sensor->GetSourceID());
            for (ZIVASensor* other : sensors)
                other->SwitchDisplayedUnits(units);
        }
        else
            sensor->SwitchDisplayedUnits(units);
    }
    else
    {
        GUtils::Trace(L"ZIVAInterface - Calibration Switch", __FILE__, "ZIVAInterface::DoActionFromCalibrationMenu",
                      __LINE__);
        // The offset serves directly as the calibration index, which holds as long as the menu
        // appends the calibrations in the sensor's own order.
        SwitchCalibrationKeepingUnits(sensor, [&] { sensor->ChangeCalibrationByIndex(offset, true); });
    }
    PostSensorsChanged();
}
} // namespace

void ZIVAInterface::GetCalibrationMenuForChannel(int sourceID, int channel, std::vector<std::wstring>* items,
                                                 std::vector<bool>* enabled, std::vector<bool>* ticked,
                                                 int* defaultIndex)
{
    // Only the three lists are required; defaultIndex may be null and is tested before it is
    // written.
    if (!GUtils::Assert(items && enabled && ticked, __FILE__, "ZIVAInterface::GetCalibrationMenuForChannel",
                        __LINE__))
        return;
    // Cleared before the lookup, so an unknown source leaves three empty lists and not the entries
    // of an earlier channel. The default index is not written in that case.
    items->clear();
    enabled->clear();
    ticked->clear();
    const std::wstring separator = Text(L"ZUZI_MENU_SEPARATOR");
    const SChannelState state = LookUpChannel(sourceID, channel);
    if (!state.source)
        return;

    std::vector<std::wstring> candidates;
    // Both markers are left out. With the start at 200 and the last marker at 225, the entries are
    // 201 to 224.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_SENSOR_MENU_START") + 1;
    const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_LAST_SENSOR_MENU");
    for (unsigned index = first; index < end; ++index)
    {
        const std::wstring text = GTextUtils::GetStringByIndex(index);
        const SEntryRule* rule = FindRule(text);
        // A text without a rule, such as a separator, is kept for every channel; a known entry has
        // to pass its condition.
        if (!rule || rule->included(state))
            candidates.push_back(text);
    }

    // A separator stays only between two entries that are no separators.
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        // Neighbours are judged in the unfiltered candidates, not in the items already kept. A
        // separator at either end is dropped, and of two in a row neither has an entry on both
        // sides, so both go.
        if (candidates[i] != separator)
            items->push_back(candidates[i]);
        else if (i > 0 && i + 1 < candidates.size() && candidates[i - 1] != separator &&
                 candidates[i + 1] != separator)
            items->push_back(candidates[i]);
    }

    // Runs after the filtering and before the choices are appended, so that the flags line up with
    // the items; AppendChoice adds its own flags later.
    for (const std::wstring& item : *items)
    {
        const SEntryRule* rule = FindRule(item);
        // An item without a rule is enabled and never ticked.
        enabled->push_back(!rule || rule->enabled(state));
        ticked->push_back(rule && rule->ticked(state));
    }

    if (state.sensor)
    {
        // Tested before the units, so this sensor lists its calibrations by the user names of the
        // sensor map even if it has unit choices.
        if (state.IsNamed(L"QPG"))
        {
            const std::vector<std::wstring> names = ZIVASensorMap::GetCalibrationUserNames(L"QPG");
            for (std::size_t i = 0; i < names.size(); ++i)
                AppendChoice(names[i], !state.collecting, static_cast<int>(i) == state.currentChoice, items, enabled,
                             ticked);
        }
        else if (state.HasUnits())
        {
            // The tick compares real unit names, although the item shows the displayed name.
            const std::wstring current = state.sensor->GetCurrentUnits();
            for (const std::wstring& units : state.sensor->GetUnitChoices())
                AppendChoice(GUnitConversions::GetDisplayedNameFromRealName(state.sensor->GetUnitGroupName(), units),
                             !state.collecting, units == current, items, enabled, ticked);
        }
        else
            for (std::size_t i = 0; i < state.choices.size(); ++i)
                AppendChoice(state.choices[i], !state.collecting, static_cast<int>(i) == state.currentChoice, items,
                             enabled, ticked);
    }

    // The default is the last item found walking the usual defaults in order.
    const wchar_t* const defaults[] = {L"ZUZI_SENSOR_MENU_CHOOSE_SENSOR",       L"ZUZI_SENSOR_MENU_SENSOR_INFO",
                                       L"ZUZI_SENSOR_MENU_SET_DISTANCE",        L"ZUZI_SENSOR_MENU_RADIATION_INTERVAL",
                                       L"ZUZI_SENSOR_MENU_DIGITAL_OUT",         L"ZUZI_SENSOR_MENU_CHANGE_SENSOR_RANGE"};
    // Position 1 is the second item, and it stands even if the menu has fewer items.
    int chosenDefault = 1;
    std::size_t cursor = 0;
    // The cursor only moves forward, so an item counts only if it comes later in the defaults than
    // the last match. With sensor info at 0, choose sensor at 3 and set distance at 5, item 0
    // matches and moves the cursor past both names, item 3 is passed over, and item 5 becomes the
    // default.
    for (std::size_t i = 0; i < items->size(); ++i)
        for (std::size_t d = cursor; d < std::size(defaults); ++d)
            if ((*items)[i] == Text(defaults[d]))
            {
                chosenDefault = static_cast<int>(i);
                cursor = d + 1;
                break;
            }
    if (defaultIndex)
        *defaultIndex = chosenDefault;
}

void ZIVAInterface::DoActionFromCalibrationMenu(int sourceID, int channel, const std::vector<std::wstring>& items,
                                                const std::wstring& chosen)
{
    // The channel is looked up afresh, since its source or sensor may have changed between
    // building the menu and the choice.
    ZIVABrain* controller = GetDUDBrain(true);
    ZIVASource* source = controller ? controller->GetSourceByID(sourceID, true) : nullptr;
    if (!source)
        return;
    ZIVASensor* sensor = controller->GetSensorForChannelIndex(sourceID, channel);
    // A local whose address goes out with messages and to the zeroing call, so a receiver may use
    // it only during the call.
    SSourceChannel address;
    address.sourceID = sourceID;
    address.channel = channel;
    // Compares displayed texts, so the choice must come from the same string table that built the
    // menu.
    const auto is = [&chosen](const wchar_t* key) { return chosen == Text(key); };

    // Entries that act on the channel's sensor are offered only with one.
    const auto needSensor = [&sensor]() { return sensor != nullptr; };
    // The known actions are tried before the trailing choices; the channel's address is passed on
    // without a sensor test here.
    if (is(L"ZUZI_SENSOR_MENU_CALIBRATE"))
        GMessenger::SendMessageToObject(kControllerID, Msg::kCalibrate, &address);
    else if (is(L"ZUZI_SENSOR_MENU_SENSOR_INFO"))
        GMessenger::SendMessageToObject(kControllerID, Msg::kShowSensorInformation, &address);
    else if (is(L"ZUZI_SENSOR_MENU_ZERO"))
        controller->ZeroSensorAtChannel(&address);
    else if (is(L"ZUZI_SENSOR_MENU_REVERSE"))
    {
        // The menu ticks this entry while the readings are reversed, so choosing it flips the
        // present state; the X4 and reset entries work the same way.
        if (needSensor())
            sensor->SetReverse(!sensor->GetReverse());
    }
    else if (is(L"ZUZI_SENSOR_MENU_REMOVE_SENSOR"))
        controller->UserRemoveSensor(sourceID, channel);
    else if (is(L"ZUZI_SENSOR_MENU_RADIATION_INTERVAL"))
        EditRadiationInterval(controller);
    else if (is(L"ZUZI_SENSOR_MENU_SET_DISTANCE"))
    {
        if (needSensor())
            SetPhotogateDistance(sensor, source);
    }
    else if (is(L"ZUZI_SENSOR_MENU_PHOTOGATE_HELP"))
        GHelp::OSDisplayHTMLHelpPage(kPhotogateHelpTopic);
    else if (is(L"ZUZI_SENSOR_MENU_MD_SET_OFFSET"))
    {
        if (needSensor())
            EditMotionOffset(sensor);
    }
    else if (is(L"ZUZI_SENSOR_MENU_MD_SET_TEMP"))
        EditMotionTemperature();
    else if (is(L"ZUZI_SENSOR_MENU_RMS_SET_X4"))
    {
        if (needSensor())
            sensor->SetX4Mode(!sensor->GetX4Mode());
    }
    else if (is(L"ZUZI_SENSOR_MENU_RESET_ON_COLLECT"))
    {
        if (needSensor())
            sensor->SetResetOnCollect(!sensor->GetResetOnCollect());
    }
    else if (is(L"ZUZI_SENSOR_MENU_ANALOG_OUT"))
        controller->UserAnalogOut(sourceID);
    else if (is(L"ZUZI_SENSOR_MENU_DIGITAL_OUT"))
        controller->UserDigitalOut(sourceID, channel);
    else if (is(L"ZUZI_SENSOR_MENU_CHANGE_SENSOR_RANGE"))
    {
        if (needSensor())
            ChangeSensorRange(sensor);
    }
    else if (is(L"ZUZI_SENSOR_MENU_SPECTROMETER_SELECT_WAVELENGTHS"))
    {
        // The entry is offered for source type 38, and the cast confirms that the source really is
        // of the spectrometer class before its own method is used.
        auto* spectrometer = dynamic_cast<ZIVASpectrometerSource*>(source);
        if (GUtils::Assert(spectrometer != nullptr, __FILE__, "ZIVAInterface::DoActionFromCalibrationMenu",
                           __LINE__))
            spectrometer->SelectWavelengths();
    }
    else if (is(L"ZUZI_SENSOR_MENU_SPECTROMETER_SUPPORT_WEBSITE"))
    {
        auto* spectrometer = dynamic_cast<ZIVASpectrometerSource*>(source);
        if (GUtils::Assert(spectrometer != nullptr, __FILE__, "ZIVAInterface::DoActionFromCalibrationMenu",
                           __LINE__))
        {
            const std::wstring address = spectrometer->GetSupportURL();
            // A spectrometer without a support address opens nothing.
            if (!address.empty())
                GDialogs::OSOpenURL(address);
        }
    }
    else
        ApplyChoice(controller, sensor, items, chosen);
}
