/*
 * Moves the options of one column between an SColumnOptions record and the controls of a dialog
 * page, and keeps the two in step while the user edits. Attach comes first; SetControls then fills
 * the page, the On... handlers react to changes, GetControls reads the page back and Validate
 * judges the record. Many fields travel with a Set flag, which decides whether the value is shown
 * and read at all. The list of data types built by SetControls and the flag for a visible format
 * list are shared state: later reads depend on both.
 */
#include "GManualColumnDefPanel.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SColumnOptions.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>
#include <cmath>

namespace
{
// The acquisition controller takes the identify request for a source.
constexpr int kControllerID = 4;
// A source with this device number cannot be identified: SetControls disables the button for it
// and OnIdentify returns early.
constexpr int kNoDevice = -1;
// Length of the generate type list, so its selections run from 0 to 7. ShowGenerationControls has
// input fields for 0 to 5; with 6 or 7 they stay hidden.
constexpr int kGenerateTypes = 8;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The texts of the keys from first up to, not including, last.
std::vector<std::wstring> TextsBetween(const wchar_t* first, const wchar_t* last)
{
    std::vector<std::wstring> texts;
    // Relies on the strings of a run lying next to each other in index order. If last is not above
    // first, the result is empty.
    const unsigned begin = GTextUtils::GetStringIndexByKey(first);
    const unsigned end = GTextUtils::GetStringIndexByKey(last);
    for (unsigned i = begin; i < end; ++i)
        texts.push_back(GTextUtils::GetStringByIndex(i));
    return texts;
}

// For runs without an end key: the caller supplies the length, which has to match the strings that
// follow first.
std::vector<std::wstring> TextsFrom(const wchar_t* first, unsigned count)
{
    std::vector<std::wstring> texts;
    const unsigned begin = GTextUtils::GetStringIndexByKey(first);
    for (unsigned i = 0; i < count; ++i)
        texts.push_back(GTextUtils::GetStringByIndex(begin + i));
    return texts;
}

// A run of names in the string table. The length serves as list size, as the limit for a stored
// start name and as the default number of cells.
struct SNameList
{
    const wchar_t* firstKey;
    unsigned length;
};
// The names of generate types 2 to 5.
constexpr SNameList kNameLists[] = {
    {L"ZUZI_MONTH_NAME", 12},
    {L"ZUZI_SHORT_MONTH_NAME", 12},
    {L"ZUZI_DAY_OF_WEEK_NAME", 7},
    {L"ZUZI_SHORT_DAY_OF_WEEK_NAME", 7},
};

// May return null, so callers test the result before use.
ZIVABrain* Controller()
{
    return GetDUDBrain(false);
}
} // namespace

// Stores the two pointers and touches no control. Page and record must stay alive as long as
// handlers can run, because these work directly on them.
void GManualColumnDefPanel::Attach(GXPlatformWindow* page, SColumnOptions* record)
{
    mPlatformDialog = page;
    mRecord = record;
}

void GManualColumnDefPanel::SetControls()
{
    if (!mPlatformDialog || !mRecord)
        return;
    GXPlatformWindow* page = mPlatformDialog;
    const SColumnObjectOptions& object = mRecord->objectOptions;
    ZIVABrain* controller = Controller();
    ZIVASource* source = controller ? controller->GetSourceByID(object.sourceID, false) : nullptr;
    const bool collecting = controller && controller->IsCollecting();

    // An edit whose Set flag is off is left untouched here, and GetControls skips it by the same
    // flag, so the record's value is neither shown nor overwritten.
    if (object.nameSet)
        GDialogs::OSSetControlText(page, kNameID, object.name);
    GDialogs::OSEnableControl(page, kNameID, !object.nameFixed);
    if (object.shortNameSet)
        GDialogs::OSSetControlText(page, kShortNameID, object.shortName);
    if (object.unitsSet)
        GDialogs::OSSetControlText(page, kUnitsID, object.units);

    // The live-readout box is filled for every column, so that reading it
    // back keeps the record's flag where it is not shown.
    GDialogs::OSSetButtonChecked(page, kLiveReadoutID, object.showLiveReadout);
    // With choices the units come from a list instead of the edit. GetControls repeats this test
    // to know which of the two controls to read.
    const bool choices = !object.unitChoices.empty();
    if (choices)
        GDialogs::OSSetListContents(page, kUnitChoicesID, object.unitChoices, object.units, -1, true);
    if (object.isSensorColumn)
    {
        GDialogs::OSSetControlText(page, kSensorTextID, object.sensorName);
        GDialogs::OSShowControl(page, kSensorTextID, true);
        // Identifying needs an idle controller and a source that was found, has a device, supports
        // it and is not already doing it. OnIdentify checks most of this again, since the state
        // can change while the page is open.
        GDialogs::OSEnableControl(page, kIdentifyID,
                                  !collecting && source && source->GetDeviceNumber() != kNoDevice &&
                                      source->CanIdentify() && !source->IsIdentifying());
        GDialogs::OSShowControl(page, kLiveReadoutID, true);
        GDialogs::OSShowControl(page, kUnitsSymbolID, false);
        if (choices)
        {
            GDialogs::OSShowControl(page, kUnitsID, false);
            GDialogs::OSShowControl(page, kUnitChoicesID, true);
            // The sensor on channel index 1 decides here for the whole source: if its ID name is
            // OO_WAVE, the unit list is shown but cannot be changed. Collecting or a firmware
            // update on some source locks it too.
            const ZIVASensor* wavelength =
                controller ? controller->GetSensorForChannelIndex(object.sourceID, 1) : nullptr;
            GDialogs::OSEnableControl(page, kUnitChoicesID,
                                      !collecting && !(controller && controller->IsAnySourceUpdatingFirmware()) &&
                                          !(wavelength && wavelength->GetIDName() == L"OO_WAVE"));
        }
        else
        {
            GDialogs::OSShowControl(page, kUnitsID, true);
            // A sensor column without choices shows its units as read-only text.
            GDialogs::OSEnableControl(page, kUnitsID, false);
            GDialogs::OSShowControl(page, kUnitChoicesID, false);
        }
    }
    else
    {
        for (const int id : {kIdentifyID, kSensorTextID, kLiveReadoutID})
            GDialogs::OSShowControl(page, id, false);
        GDialogs::OSShowControl(page, kUnitsID, !choices);
        GDialogs::OSEnableControl(page, kUnitsID, true);
        GDialogs::OSShowControl(page, kUnitChoicesID, choices);
        if (choices)
            GDialogs::OSShowControl(page, kUnitsSymbolID, false);
    }
    // Must follow the two branches above, because both may have just shown one of these controls.
    if (!object.unitsEditable)
        for (const int id : {kUnitsID, kUnitsSymbolID, kUnitChoicesID, kUnitsLabelID})
            GDialogs::OSShowControl(page, id, false);

    // Lock and generate are passed as two flags, whether the value is set and the value itself,
    // and GetControls reads both back.
    GDialogs::OSSetTriStateCheck(page, kLockID, object.lockedSet, object.locked);
    GDialogs::OSSetTriStateCheck(page, kGenerateID, object.generateSet, object.generateValues);

    // The data types, each entry's column type kept beside it.
    mDataTypes = {0};
    // Entry i of this list must describe mDataTypes[i]; GetControls and OnDataType turn a
    // selection into a type through that vector. Add to both in the same order.
    std::vector<std::wstring> types{Text(L"ZUZI_MANUAL_COLUMN_TYPE_NUMERIC")};
    // Every manual column may hold times of day.
    mDataTypes.insert(mDataTypes.end(), {1, 2, 3});
    for (const wchar_t* key : {L"ZUZI_MANUAL_COLUMN_TYPE_TIME_OF_DAY_DATE",
                               L"ZUZI_MANUAL_COLUMN_TYPE_TIME_OF_DAY_DATE_AND_TIME",
                               L"ZUZI_MANUAL_COLUMN_TYPE_TIME_OF_DAY_TIME"})
        types.push_back(Text(key));
    // Text is offered unless the column is locked and not user editable. It comes last, so leaving
    // it out does not shift the other entries.
    if (!object.locked || object.userEditable)
    {
        mDataTypes.push_back(4);
        types.push_back(Text(L"ZUZI_MANUAL_COLUMN_TYPE_TREAT_AS_TEXT"));
    }
    // Looks up the position of the record's type: type 3 is entry 3. A type that is not offered,
    // such as 4 on a locked column the user may not edit, selects entry 0, numeric.
    const auto chosen = std::find(mDataTypes.begin(), mDataTypes.end(), object.dataType);
    GDialogs::OSSetListContents(page, kDataTypeID, types, std::wstring(),
                                chosen == mDataTypes.end() ? 0 : static_cast<int>(chosen - mDataTypes.begin()),
                                true);
    // The data type of a sensor column cannot be changed by the user.
    GDialogs::OSEnableControl(page, kDataTypeID, !object.isSensorColumn);

    FillFormatList(false);
    if (!object.userEditable)
        for (const int id : {kGenerateID, kLockID})
            GDialogs::OSEnableControl(page, id, false);

    // The list has to be filled before ShowGenerationControls, which reads the selection back from
    // it.
    GDialogs::OSSetListContents(page, kGenerateTypeID, TextsFrom(L"ZUZI_GENERATE_TYPE", kGenerateTypes),
                                std::wstring(), object.generateType, true);
    // Passing true keeps the start name and number stored in the record instead of the defaults
    // for the type.
    ShowGenerationControls(true);
    EnableGeneration();
    GDialogs::OSSetFocus(page, kNameID);
}

// Offers the formats that belong to the record's data type, so dataType must be stored before the
// call. With useDefault the first format is selected, as a format kept from another type would not
// belong to the new list.
void GManualColumnDefPanel::FillFormatList(bool useDefault)
{
    if (!mRecord)
        return;
    SColumnObjectOptions& object = mRecord->objectOptions;
    // The time formats serve type 3 and also fill the list for types 0 and 4, where it stays
    // hidden.
    const wchar_t* first = L"ZUZI_TIME_OF_DAY_FORMAT_TIME";
    const wchar_t* last = L"ZUZI_TIME_OF_DAY_FORMAT_TIME_LAST";
    if (object.dataType == 1)
    {
        first = L"ZUZI_TIME_OF_DAY_FORMAT_DATE";
        last = L"ZUZI_TIME_OF_DAY_FORMAT_DATE_LAST";
    }
    else if (object.dataType == 2)
    {
        first = L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME";
        last = L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME_LAST";
    }
    const bool shown = object.dataType >= 1 && object.dataType <= 3;
    // The condition covers both tests: the first format is taken if the default is asked for or if
    // the record has no format yet.
    const std::wstring current = useDefault || object.timeOfDayFormat.empty() ? Text(first) : object.timeOfDayFormat;
    GDialogs::OSSetListContents(mPlatformDialog, kFormatID, TextsBetween(first, last), current, -1, true);
    GDialogs::OSShowControl(mPlatformDialog, kFormatID, shown);
    GDialogs::OSShowControl(mPlatformDialog, kFormatLabelID, shown);
    mFormatShown = shown;
    // Time-of-day cells are typed, never generated; a column whose cells the
    // user may not change offers no generation either.
    GDialogs::OSEnableControl(mPlatformDialog, kGenerateID, !shown && object.userEditable);
    // Switching to a time-of-day type clears the generate box. EnableGeneration reads that box, so
    // it has to come after.
    if (shown)
    {
        GDialogs::OSSetTriStateCheck(mPlatformDialog, kGenerateID, true, false);
        EnableGeneration();
    }
}

// Shows the input fields for the selected generate type. The Start and End edits are shared
// between types, with other labels and meanings, so their texts are rewritten here.
void GManualColumnDefPanel::ShowGenerationControls(bool fromRecord)
{
    if (!mRecord)
        return;
    GXPlatformWindow* page = mPlatformDialog;
    SColumnObjectOptions& object = mRecord->objectOptions;
    int type = object.generateType;
    // The list has the last word on the type; the record's value is the starting point and is then
    // updated to match.
    GDialogs::OSGetCurSel(page, kGenerateTypeID, &type, true);
    object.generateType = type;
    // Hide the fields of every type first, so that nothing of the previous type remains visible;
    // the branches below show their own.
    for (const int id : {kStartLabelID, kEndLabelID, kIncrementLabelID, kStartID, kEndID, kIncrementID,
                         kStartNamesID, kCountLabelID, kCountID})
        GDialogs::OSShowControl(page, id, false);

    auto show = [page](int id) { GDialogs::OSShowControl(page, id, true); };
    auto number = [](double value) { return GTextUtils::ConvertNumberToString(value, 0, 0, false); };
    // Type 0 is a numeric series from start to end by an increment, with the resulting count
    // displayed.
    if (type == 0)
    {
        GDialogs::OSSetControlText(page, kStartLabelID, Text(L"ZUZI_GENERATE_START"));
        GDialogs::OSSetControlText(page, kEndLabelID, Text(L"ZUZI_GENERATE_END"));
        GDialogs::OSSetControlText(page, kStartID, number(object.start));
        GDialogs::OSSetControlText(page, kEndID, number(object.end));
        GDialogs::OSSetControlText(page, kIncrementID, number(object.increment));
        for (const int id : {kStartLabelID, kEndLabelID, kIncrementLabelID, kStartID, kEndID, kIncrementID,
                             kCountLabelID, kCountID})
            show(id);
        RefreshCount();
    }
    else if (type == 1)
    {
        // Type 1 repeats one value: Start holds the value and End holds how many cells to fill.
        GDialogs::OSSetControlText(page, kStartLabelID, Text(L"ZUZI_GENERATE_FILL_WITH"));
        GDialogs::OSSetControlText(page, kEndLabelID, Text(L"ZUZI_GENERATE_NUMBER"));
        GDialogs::OSSetControlText(page, kStartID, number(object.start));
        GDialogs::OSSetControlText(page, kEndID, GTextUtils::ConvertUnsignedToString(object.number));
        for (const int id : {kStartLabelID, kEndLabelID, kStartID, kEndID})
            show(id);
    }
    else if (type >= 2 && type <= 5)
    {
        // Types 2 to 5 map to entries 0 to 3. Type 4, for example, takes kNameLists[2], the seven
        // day names.
        const SNameList& list = kNameLists[type - 2];
        const std::vector<std::wstring> names = TextsFrom(list.firstKey, list.length);
        GDialogs::OSSetControlText(page, kStartLabelID, Text(L"ZUZI_GENERATE_START"));
        // A stored start beyond the list falls back to the first name: 9 fits the twelve months,
        // but with seven days it becomes 0.
        const int selection =
            fromRecord && object.nameStart < list.length ? static_cast<int>(object.nameStart) : 0;
        GDialogs::OSSetListContents(page, kStartNamesID, names, std::wstring(), selection, true);
        int chosen = selection;
        GDialogs::OSGetCurSel(page, kStartNamesID, &chosen, true);
        // The lower bound of 0 keeps a selection of -1 from turning into a huge unsigned value.
        object.nameStart = static_cast<std::uint32_t>(std::max(chosen, 0));
        GDialogs::OSSetControlText(page, kEndLabelID, Text(L"ZUZI_GENERATE_NUMBER"));
        // A number of 0 means none was chosen, so one full round of names is proposed: 12 for
        // months, 7 for days.
        const unsigned count = fromRecord && object.number != 0 ? object.number : list.length;
        GDialogs::OSSetControlText(page, kEndID, GTextUtils::ConvertUnsignedToString(count));
        for (const int id : {kStartLabelID, kStartNamesID, kEndLabelID, kEndID})
            show(id);
    }
}

// Follows the check box, not the record, so the box must be up to date before the call. It changes
// only whether the fields accept input; which of them are visible is up to ShowGenerationControls.
void GManualColumnDefPanel::EnableGeneration()
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kGenerateID, &checked);
    for (const int id : {kGenerateTypeID, kStartLabelID, kEndLabelID, kIncrementLabelID, kStartID, kEndID,
                         kIncrementID, kStartNamesID, kCountLabelID, kCountID})
        GDialogs::OSEnableControl(mPlatformDialog, id, checked);
    RefreshCount();
}

// Works from the record, not from the edits, so the change handlers store their value before
// calling it. Types other than 0 show no count and are skipped.
void GManualColumnDefPanel::RefreshCount()
{
    if (!mRecord || mRecord->objectOptions.generateType != 0)
        return;
    const SColumnObjectOptions& object = mRecord->objectOptions;
    const int count = GUtils::CalculateNumberOfIncrements(object.start, object.end, object.increment);
    GDialogs::OSSetControlText(mPlatformDialog, kCountID,
                               GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(count)));
    GDialogs::OSShowControl(mPlatformDialog, kCountID, true);
}

// Gives NaN if the text cannot be read from the control, so that case differs from a typed 0.
double GManualColumnDefPanel::NumberOf(int controlID) const
{
    std::wstring text;
    if (!GDialogs::OSGetControlText(mPlatformDialog, controlID, &text))
        return std::nan("");
    return GTextUtils::ConvertStringToNumber(text);
}

// Reads the page back into the record. A control that cannot be read leaves the record's value as
// it was.
void GManualColumnDefPanel::GetControls()
{
    if (!mPlatformDialog || !mRecord)
        return;
    GXPlatformWindow* page = mPlatformDialog;
    SColumnObjectOptions& object = mRecord->objectOptions;
    if (object.nameSet)
        GDialogs::OSGetControlText(page, kNameID, &object.name);
    if (object.shortNameSet)
        GDialogs::OSGetControlText(page, kShortNameID, &object.shortName);
    // The same emptiness test as in SetControls picks the control that was shown.
    if (object.unitsSet)
        GDialogs::OSGetControlText(page, object.unitChoices.empty() ? kUnitsID : kUnitChoicesID, &object.units);
    GDialogs::OSGetTriStateCheck(page, kLockID, &object.lockedSet, &object.locked);
    // Stays -1 if there is no selection; the range check below then keeps the record's data type.
    // The same happens before SetControls has filled mDataTypes.
    int type = -1;
    GDialogs::OSGetCurSel(page, kDataTypeID, &type, true);
    if (type >= 0 && static_cast<std::size_t>(type) < mDataTypes.size())
        object.dataType = mDataTypes[static_cast<std::size_t>(type)];
    // A column that shows no format keeps its own.
    if (mFormatShown)
        GDialogs::OSGetControlText(page, kFormatID, &object.timeOfDayFormat);
    GDialogs::OSIsButtonChecked(page, kLiveReadoutID, &object.showLiveReadout);
    GDialogs::OSGetTriStateCheck(page, kGenerateID, &object.generateSet, &object.generateValues);
    // Must be read before the End edit, whose meaning depends on the type.
    int generateType = object.generateType;
    GDialogs::OSGetCurSel(page, kGenerateTypeID, &generateType, true);
    object.generateType = generateType;
    if (std::wstring text; GDialogs::OSGetControlText(page, kStartID, &text))
        object.start = GTextUtils::ConvertStringToNumber(text);
    // Without a selected name the stored start is kept.
    int nameStart = -1;
    GDialogs::OSGetCurSel(page, kStartNamesID, &nameStart, true);
    if (nameStart >= 0)
        object.nameStart = static_cast<std::uint32_t>(nameStart);
    if (std::wstring text; GDialogs::OSGetControlText(page, kEndID, &text))
    {
        // For type 0 the End edit is the last value of the series; for the other types it is a
        // number of cells.
        if (object.generateType == 0)
            object.end = GTextUtils::ConvertStringToNumber(text);
        else
        {
            const int count = GTextUtils::ConvertStringToInteger(text);
            // Input below 1 is stored as 0, so -3 does not wrap to a huge count. For the name
            // types, 0 brings back the default length when the page is filled again.
            object.number = count < 1 ? 0u : static_cast<std::uint32_t>(count);
        }
    }
    if (std::wstring text; GDialogs::OSGetControlText(page, kIncrementID, &text))
        object.increment = GTextUtils::ConvertStringToNumber(text);
}

// Returns 0 if the record is accepted, otherwise the ID of the control to correct. It tests the
// record, not the page, so GetControls should run first.
int GManualColumnDefPanel::Validate()
{
    if (!mRecord)
        return 0;
    int controlID = 0;
    switch (GColumn::ValidateManualColumnOptions(*mRecord))
    {
    case 0:
        return 0;
    case 1:
        controlID = kNameID;
        break;
    case 2:
        controlID = kShortNameID;
        break;
    case 3:
        controlID = kIncrementID;
        break;
    // Two different errors lead to the Start edit, and likewise two to the End edit below.
    case 4:
    case 6:
        controlID = kStartID;
        break;
    case 5:
    case 7:
        controlID = kEndID;
        break;
    // This error is answered by switching generation off in both the box and the record, so the
    // two agree. The box has no text to select, hence the direct return.
    case 8:
        GDialogs::OSSetTriStateCheck(mPlatformDialog, kGenerateID, true, false);
        mRecord->objectOptions.generateSet = true;
        mRecord->objectOptions.generateValues = false;
        EnableGeneration();
        return kGenerateID;
    // Codes without a case here do not hold the user back.
    default:
        return 0;
    }
    // The range from 0 to -1 covers the whole text, so that typing replaces the rejected value.
    GDialogs::OSSetEditSelection(mPlatformDialog, controlID, 0, -1);
    return controlID;
}

void GManualColumnDefPanel::OnHelp()
{
    // Without a record the help for a new column is shown.
    GHelp::OSDisplayHTMLHelpPage(mRecord && mRecord->existingColumns ? kEditHelpTopic : kNewColumnHelpTopic);
}

// Pairs an edit with its symbol button. The result 0 means the control has none, and the focus
// handlers then do nothing.
int GManualColumnDefPanel::SymbolButtonOf(int controlID)
{
    switch (controlID)
    {
    case kNameID:
        return kNameSymbolID;
    case kShortNameID:
        return kShortNameSymbolID;
    case kUnitsID:
        return kUnitsSymbolID;
    default:
        return 0;
    }
}

// A symbol button is visible while its edit has the focus; OnControlFocusLost hides it again.
void GManualColumnDefPanel::OnControlFocusGained(int controlID)
{
    if (const int button = SymbolButtonOf(controlID))
    {
        GDialogs::OSShowControl(mPlatformDialog, button, true);
        GDialogs::OSEnableControl(mPlatformDialog, button, true);
    }
}

void GManualColumnDefPanel::OnControlFocusLost(int controlID)
{
    if (const int button = SymbolButtonOf(controlID))
        GDialogs::OSShowControl(mPlatformDialog, button, false);
}

void GManualColumnDefPanel::OnDataType()
{
    if (!mRecord)
        return;
    int type = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kDataTypeID, &type, true);
    // Ignores a missing selection or one outside the list, leaving the record unchanged.
    if (type < 0 || static_cast<std::size_t>(type) >= mDataTypes.size())
        return;
    SColumnObjectOptions& object = mRecord->objectOptions;
    object.dataTypeSet = true;
    // Stored before FillFormatList, which chooses the formats by this type.
    object.dataType = mDataTypes[static_cast<std::size_t>(type)];
    FillFormatList(true);
    // The refill has just selected the first format of the new type; copy it now, since no format
    // event needs to occur for the record to match the page.
    if (mFormatShown)
    {
        object.timeOfDayFormatSet = true;
        GDialogs::OSGetControlText(mPlatformDialog, kFormatID, &object.timeOfDayFormat);
    }
}

void GManualColumnDefPanel::OnFormat()
{
    if (!mRecord)
        return;
    mRecord->objectOptions.timeOfDayFormatSet = true;
    GDialogs::OSGetControlText(mPlatformDialog, kFormatID, &mRecord->objectOptions.timeOfDayFormat);
}

void GManualColumnDefPanel::OnLock()
{
    if (!mRecord)
        return;
    // Settles the box on a definite state and updates the Set flag. The locked value itself
    // reaches the record in GetControls.
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kLockID, &mRecord->objectOptions.lockedSet);
}

void GManualColumnDefPanel::OnGenerate()
{
    if (!mRecord)
        return;
    // As with the lock box, only the Set flag is stored here. EnableGeneration follows because it
    // reads the new state of the box.
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kGenerateID, &mRecord->objectOptions.generateSet);
    EnableGeneration();
}

void GManualColumnDefPanel::OnGenerateType()
{
    // Passing false drops the old start name and number: a new name type begins with its first
    // name and one full round.
    ShowGenerationControls(false);
    EnableGeneration();
}

void GManualColumnDefPanel::OnStartChange()
{
    if (!mRecord)
        return;
    // Store first, then refresh, as the count is computed from the record. The value is NaN if the
    // edit cannot be read.
    mRecord->objectOptions.start = NumberOf(kStartID);
    RefreshCount();
}

void GManualColumnDefPanel::OnEndChange()
{
    if (!mRecord)
        return;
    mRecord->objectOptions.end = NumberOf(kEndID);
    RefreshCount();
}

void GManualColumnDefPanel::OnIncrementChange()
{
    if (!mRecord)
        return;
    mRecord->objectOptions.increment = NumberOf(kIncrementID);
    RefreshCount();
}

void GManualColumnDefPanel::OnIdentify()
{
    ZIVABrain* controller = Controller();
    if (!mRecord || !controller || controller->IsCollecting())
        return;
    // A local copy, because its address is sent with the message below.
    int sourceID = mRecord->objectOptions.sourceID;
    ZIVASource* source = controller->GetSourceByID(sourceID, false);
    if (!source || source->GetDeviceNumber() == kNoDevice || source->IsIdentifying())
        return;
    // Remembers the button's state so that it can be restored at the end; true stands if the query
    // does not set it.
    bool wasEnabled = true;
    GDialogs::OSIsControlEnabled(mPlatformDialog, kIdentifyID, &wasEnabled);
    // Disabled during the request, so that a second click cannot start another one.
    GDialogs::OSEnableControl(mPlatformDialog, kIdentifyID, false);
    source->Identify();
    // The message carries the address of a local variable, so the receiver may use it only until
    // this function returns.
    GMessenger::SendMessageToObject(kControllerID, Msg::kIdentifySource, &sourceID);
    GDialogs::OSEnableControl(mPlatformDialog, kIdentifyID, wasEnabled);
}
