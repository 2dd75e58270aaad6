// GColumn: the options records exchanged with the column dialogs.
#include "GColumn.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Builds the starting record for a column that does not exist yet. A Set flag tells whether its
// value is meant to be applied: SetColumnOptions passes over the name, units, lock, data type or
// time format when the matching flag is off, as the time format's is here.
SColumnOptions GColumn::GetDefaultColumnOptions()
{
    SColumnOptions options;
    options.existingColumns = false;

    SColumnObjectOptions& object = options.objectOptions;
    object.nameSet = true;
    object.name = GTextUtils::GetStringByKey(L"ZUZI_COLUMN");
    object.shortNameSet = true;
    object.shortName = GTextUtils::GetStringByKey(L"ZUZI_COLUMN_SHORT_NAME");
    object.unitsSet = true;
    object.units = GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_UNITS");
    object.unitsEditable = false;
    object.lockedSet = true;
    object.locked = false;
    object.userEditableSet = true;
    object.userEditable = true;
    object.generateSet = true;
    // The range below is filled in as a proposal; with this off, SetColumnOptions generates
    // nothing. As it stands, 1 to 100 by 1 would be 100 cells.
    object.generateValues = false;
    object.showLiveReadout = false;
    object.generateType = 0;
    object.start = 1.0;
    object.end = 100.0;
    object.increment = 1.0;
    object.nameStart = 0;
    object.number = 1;
    object.dataTypeSet = true;
    object.dataType = 0;
    object.timeOfDayFormatSet = false;
    object.timeOfDayFormat = GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_TIME");

    SColumnDisplayOptions& display = options.displayOptions;
    display.pointStyleSet = true;
    display.pointStyle = 9;
    display.pointSizeSet = true;
    display.pointSize = 2;
    display.pointIntervalSet = true;
    display.pointInterval = 1;
    display.automaticIntervalSet = true;
    display.automaticInterval = false;
    display.useColumnSet = true;
    display.useColumn = false;
    display.protectorColumnSet = true;
    // -1 stands for no chosen column, here and for the error column, as in GetColumnOptions.
    display.protectorColumnIndex = -1;
    display.colorSet = true;
    display.color = GXColor::GetStandardColor(46);
    display.decimalPlacesModeSet = true;
    display.decimalPlacesMode = true;
    display.precisionSet = true;
    display.precision = 0;
    display.userEditable = true;
    display.automaticPrecisionSet = true;
    display.automaticPrecision = true;
    display.scientificSet = true;
    display.forceScientific = false;
    display.errorCalculationsSet = true;
    display.useErrorCalculations = false;
    display.errorFixedSet = true;
    display.errorFixed = true;
    display.errorConstantSet = true;
    display.errorConstant = true;
    display.errorValueSet = true;
    display.errorValue = 0.0;
    display.errorColumnSet = true;
    display.errorColumnIndex = -1;
    return options;
}

namespace
{
// Set while a new column takes the newest column's options: the choice
// lists then name only the protector and error columns, which applies the
// same without listing every column of the world for each new column.
bool sChoicesOfTheIndexesOnly = false;
} // namespace

// Copies by way of the options record: the newest column writes it and this column applies it.
// Name, short name and units travel along, as their flags stay on. Without a data world or a
// newest column nothing changes.
void GColumn::ApplyOptionsFromNewestColumn()
{
    GDataWorld* world = FindDataWorld();
    if (!world)
        return;
    auto* newest = dynamic_cast<GColumn*>(GetObjectPtrFromID(world->GetMostRecentIDOfType(GetID(), 68)));
    if (!newest)
        return;
    SColumnOptions options;
    // The former value is kept and put back, so that a call nested in another does not switch the
    // short lists off for the outer one. The flag is shared by all columns, hence it is on for
    // just this one call.
    const bool outer = std::exchange(sChoicesOfTheIndexesOnly, true);
    newest->GetColumnOptions(options);
    sChoicesOfTheIndexesOnly = outer;
    // Otherwise a newest column that generates its values would make this one run the generation
    // too.
    options.objectOptions.generateValues = false;
    // Empty choices keep SetColumnOptions away from the sensor: the units are then set on this
    // column alone and no sensor is switched.
    options.objectOptions.unitChoices.clear();
    SetColumnOptions(options);
}

// Fills the record from the column's present state. It starts from a fresh record, so nothing the
// caller had in it remains. The same record can go back through SetColumnOptions, which compares
// its fields with the column and acts on the differences.
void GColumn::GetColumnOptions(SColumnOptions& options)
{
    options = SColumnOptions();

    SColumnObjectOptions& object = options.objectOptions;
    object.nameSet = true;
    object.name = mName;
    object.shortNameSet = true;
    object.shortName = mShortName;
    object.unitsSet = true;
    object.units = GetUnits();
    object.unitsEditable = true;
    object.lockedSet = true;
    object.locked = mLocked;
    object.userEditableSet = true;
    object.userEditable = mUserEditable;
    object.generateSet = true;
    object.generateValues = mGenerateValues;
    object.showLiveReadout = GetShowLiveReadout();
    object.generateType = mGenerateType;
    object.start = mGenerateStart;
    object.end = mGenerateEnd;
    object.increment = mGenerateIncrement;
    object.nameStart = static_cast<std::uint32_t>(mNameStart);
    object.number = static_cast<std::uint32_t>(mNumber);
    object.dataTypeSet = true;
    object.dataType = mDataType;
    // Withheld just from a column that is locked, not user editable and not tagged as time.
    object.timeOfDayFormatSet = mMatchTag == L"Time" || !mLocked || mUserEditable;
    object.timeOfDayFormat = mTimeOfDayFormat;
    object.nameFixed = false;
    // A sensor column names its sensor and offers the sensor's units.
    if (ZIVABrain* dudBrain = GetDUDBrain(false))
        if (ZIVASensor* sensor = dudBrain->GetSensorForColumnID(GetID());
            sensor && dudBrain->GetSourceByID(sensor->GetSourceID(), false))
        {
            object.isSensorColumn = true;
            object.sensorName = sensor->GetPrependedName(true, false);
            object.sourceID = sensor->GetSourceID();
            // More than a list for the dialog: when it is not empty, SetColumnOptions looks for
            // the sensor and switches its units instead of setting the column's own.
            object.unitChoices = sensor->GetUnitChoices();
        }

    options.displayOptions = GetDisplayOptions();
    SColumnDisplayOptions& display = options.displayOptions;
    // Both indexes are positions in the choice lists built below, so they start at none and are
    // set when the column's protector or error column is met.
    display.protectorColumnIndex = -1;
    display.errorColumnIndex = -1;
    GDataWorld* world = FindDataWorld();
    if (world && sChoicesOfTheIndexesOnly)
    {
        // The one choice each index needs, when the column is in the world.
        auto choose = [&](int id, std::vector<std::wstring>& choices, std::int32_t& index)
        {
            // An ID of 0 means that no column is set. The list then stays empty and the index
            // stays at -1.
            GStdObject* object = id != 0 ? world->GetDeepChildPtrFromID(id) : nullptr;
            if (auto* column = dynamic_cast<GColumn*>(object); column && object->GetType() == 68)
            {
                choices.push_back(column->GetQualifiedName());
                // The list holds this one name, so its position is 0.
                index = 0;
            }
        };
        choose(mProtectorColumnID, display.protectorColumnChoices, display.protectorColumnIndex);
        choose(mErrorColumnID, display.errorColumnChoices, display.errorColumnIndex);
    }
    else if (world)
    {
        int index = -1;
        for (int id : world->GetAllColumnIDs())
        {
            GColumn* column = world->GetColumn(id);
            if (!column)
                continue;
            const std::wstring name = column->GetQualifiedName();
            display.protectorColumnChoices.push_back(name);
            display.errorColumnChoices.push_back(name);
            // Counts the names listed, not the IDs walked, so that it matches the lists when an ID
            // has no column: of the IDs 5, 6 and 9 with 6 missing, 9 gets index 1. Both lists take
            // the same names, so one counter serves them.
            ++index;
            if (id == mProtectorColumnID)
                display.protectorColumnIndex = index;
            if (id == mErrorColumnID)
                display.errorColumnIndex = index;
        }
    }

    options.destination = SColumnIDListOptions();
    options.destination.newDataSetName = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
}

// Proposes options for a new manual column: the look a fresh column gets, with colour and point
// style moved to ones not yet in use. Without a data world there is nothing to compare with and
// the fresh column's options are returned as they are.
SColumnOptions GColumn::GetNewDefaultManualColumnOptions()
{
    SColumnOptions options;
    {
        // A new column starts with the look of the newest column.
        GColumn temporary(GetAppBrain());
        // The record is filled while the temporary lives and is used after it is gone, at the end
        // of this scope.
        temporary.GetColumnOptions(options);
    }
    GDataWorld* world = FindDataWorld();
    if (!world)
        return options;

    // Duplicates do no harm in these lists, as they are just searched for a value.
    std::vector<GXColor> usedColors;
    std::vector<int> usedStyles;
    for (int id : world->GetColumnIDs())
    {
        GColumn* column = world->GetColumn(id);
        // A missing column, or below a parent that is no data set, is reported and passed over;
        // the rest still count.
        if (!GUtils::Assert(column != nullptr, __FILE__, "GColumn::GetNewDefaultManualColumnOptions",
                            __LINE__))
            continue;
        auto* dataSet = dynamic_cast<GDataSet*>(column->GetParent());
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GColumn::GetNewDefaultManualColumnOptions",
                            __LINE__))
            continue;
        // Columns of a data set hidden from the data browser don't use up a colour or a style.
        if (!dataSet->GetShowInDataBrowser())
            continue;
        usedColors.push_back(column->GetColor());
        usedStyles.push_back(column->GetPointStyle());
    }
    // The first palette colour and point style that no shown column has;
    // when every one is taken the newest column's stays.
    for (unsigned i = 0; i < 15; ++i)
    {
        // Tried in palette order: with entries 0 and 2 in use, the new column gets entry 1.
        const GXColor color = GXColor::GetPaletteColor(i);
        if (std::find(usedColors.begin(), usedColors.end(), color) == usedColors.end())
        {
            options.displayOptions.color = color;
            break;
        }
    }
    // Colour and style are chosen apart from each other, so the pair may be new even if each
    // search ends at a different number. With styles 0, 1 and 3 in use the result is 2.
    for (int style = 0; style <= 16; ++style)
        if (std::find(usedStyles.begin(), usedStyles.end(), style) == usedStyles.end())
        {
            options.displayOptions.pointStyle = style;
            break;
        }
    return options;
}

// Applies the record field by field and gathers what changed in two flags, one for data and one
// for options. The messages go out once at the end, however many fields differ.
void GColumn::SetColumnOptions(const SColumnOptions& options)
{
    const SColumnObjectOptions& object = options.objectOptions;
    bool optionsChanged = SetDisplayOptions(options.displayOptions);
    bool dataChanged = false;

    // Paired with ResumeBroadcastsAndNotify below. There is no return between the two, and a new
    // one would leave the broadcasts suspended.
    SuspendBroadcasts();
    if (object.nameSet && object.name != mName)
    {
        SetName(object.name, true);
        optionsChanged = true;
    }
    if (object.shortNameSet && object.shortName != mShortName)
    {
        SetShortName(object.shortName);
        optionsChanged = true;
    }
    if (object.unitsSet && object.units != GetUnits())
    {
        // A sensor column's units are its sensor's display units: the sensor
        // switches, converting its columns.
        ZIVABrain* dudBrain = object.unitChoices.empty() ? nullptr : GetDUDBrain(false);
        // Falls back to the column's own units when there are no choices, no device brain or no
        // sensor for this column.
        if (ZIVASensor* sensor = dudBrain ? dudBrain->GetSensorForColumnID(GetID()) : nullptr)
        {
            // Sent ahead of the switch, while the old units still hold.
            GMessenger::SendMessage(Msg::kUnitsSwitching, nullptr);
            sensor->SwitchDisplayedUnits(object.units);
            // The switch converts values, so this is a change of data as well as of options, and
            // both messages follow at the end.
            dataChanged = true;
        }
        else
            SetUnits(object.units);
        optionsChanged = true;
    }
    // A column the user may not edit keeps its lock as it is, without a message. mUserEditable
    // itself is not taken from the record here.
    if (object.lockedSet && object.locked != mLocked && mUserEditable)
    {
        mLocked = object.locked;
        optionsChanged = true;
    }
    // The type and the time format count as changes of data, not of options.
    if (object.dataTypeSet && object.dataType != mDataType)
    {
        SetDataType(object.dataType);
        dataChanged = true;
    }
    if (object.timeOfDayFormatSet && object.timeOfDayFormat != mTimeOfDayFormat)
    {
        mTimeOfDayFormat = object.timeOfDayFormat;
        dataChanged = true;
    }
    // This field has no Set flag: a record that leaves it off turns the readout off. One filled by
    // GetColumnOptions carries the present value and changes nothing.
    if (object.showLiveReadout != GetShowLiveReadout())
        SetShowLiveReadout(object.showLiveReadout);
    // Comes after the data type and the other fields are in place. The cursor is set back whether
    // or not values were generated, and a generation that returns false does not count as a
    // change.
    if (object.generateSet && object.generateValues && mUserEditable)
    {
        GApplicationBrain::OSSetCursorType(49);
        if (GenerateData(object.generateType, object.start, object.end, object.increment, object.nameStart,
                         object.number))
            dataChanged = true;
        GApplicationBrain::OSSetCursorType(0);
    }
    ResumeBroadcastsAndNotify();
    // Done before the two broadcasts, so that listeners who ask for cell texts on hearing them
    // come after the clearing.
    ClearNumberCellTexts();

    // One call can send both messages, the data one first: switching a sensor's units does.
    if (dataChanged)
        Broadcast(Msg::kColumnChanged, this);
    if (optionsChanged)
        Broadcast(Msg::kColumnOptionsChanged, this);
}

// --- Validation ---

int GColumn::ValidateManualColumnOptions(const SColumnOptions& options)
{
    // Returns 0 to accept, or a code for what was refused: 1 name, 2 short name, 3 increment, 4
    // start, 5 end, 6 number of cells, 7 fill value or count, 8 overwriting data. The first
    // refusal ends the checks, so the user gets one error at a time. No column is changed here.
    const SColumnObjectOptions& object = options.objectOptions;
    auto text = [](const wchar_t* key) { return GTextUtils::GetStringByKey(key); };
    // Shows the message and hands the code back, so that a check can refuse in one return.
    auto refuse = [&](const wchar_t* key, int code)
    {
        GUtils::MessageBoxW(text(key));
        return code;
    };
    // Gives null for an ID that finds no object or one that is not a column; the loops below skip
    // it.
    auto columnOf = [](int id) { return dynamic_cast<GColumn*>(GetObjectPtrFromID(id)); };

    if (object.nameSet)
    {
        if (object.name.empty())
            return refuse(L"ZUZI_EMPTY_NAME_ERROR", 1);
        if (GTextUtils::ContainsSeparator(object.name))
            return refuse(L"ZUZI_ILLEGAL_CHARACTER_ERROR", 1);
        bool taken = false;
        // An existing column may keep its own name, so it is compared with its namesake in the
        // data set. A new column is not in its destinations yet: there a hit of that name is
        // already a clash. With no destination IDs the name cannot clash.
        if (options.existingColumns)
        {
            for (int id : object.columnIDs)
                if (GColumn* column = columnOf(id))
                    if (auto* dataSet = dynamic_cast<GDataSet*>(column->GetParent()))
                        if (GColumn* namesake = dataSet->GetColumnByName(object.name);
                            namesake && namesake != column)
                            taken = true;
        }
        else
        {
            for (int id : options.destination.dataSetIDs)
                if (auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(id));
                    dataSet && dataSet->GetColumnByName(object.name))
                    taken = true;
        }
        if (taken)
        {
            GUtils::MessageBoxW(GTextUtils::ReplaceAll(text(L"ZUZI_NAMES_MUST_BE_UNIQUE_ERROR"),
                                                       text(L"ZUZI_NAMES_MUST_BE_UNIQUE_ERROR_SUB"),
                                                       object.name));
            return 1;
        }
        // Just a question, unlike the checks above: on yes the checks go on. Names of equal length
        // don't raise it.
        if (object.shortNameSet && object.shortName.size() > object.name.size() &&
            !GUtils::YesNo(text(L"ZUZI_SHORT_NAME_TOO_LONG")))
            return 2;
    }

    // Asks once for all the columns: the first one with more than one valid cell raises the
    // question and the loop ends. A column with a single valid cell is overwritten without asking.
    if (object.generateValues)
        for (int id : object.columnIDs)
            if (GColumn* column = columnOf(id); column && column->GetNumValidCells() > 1)
            {
                if (!GUtils::YesNo(text(L"ZUZI_GENERATE_WILL_WIPEOUT_DATA")))
                    return 8;
                break;
            }

    // Runs even if no values are to be generated, so the fields of the chosen type must hold up in
    // either case. The defaults do.
    switch (object.generateType)
    {
    case 0:
    {
        // The finite checks come before the arithmetic: a NaN compares false with both limits
        // below and would pass them.
        if (!std::isfinite(object.start))
            return refuse(L"ZUZI_ERROR_START_NAN", 4);
        if (!std::isfinite(object.end))
            return refuse(L"ZUZI_ERROR_END_NAN", 5);
        if (!std::isfinite(object.increment))
            return refuse(L"ZUZI_ERROR_INCREMENT_NAN", 3);
        // Has to precede the division below, which would give infinity and end in the message
        // about too many cells.
        if (object.increment == 0)
            return refuse(L"ZUZI_ERROR_ZERO_INCREMENT", 3);
        if (object.start == object.end)
            return refuse(L"ZUZI_ERROR_START_SAME_AS_END", 4);
        // Generation counts by the increment's magnitude, whatever its sign.
        const double cells = std::fabs(object.start - object.end) / std::fabs(object.increment) + 1;
        auto withCells = [&](const wchar_t* key, const wchar_t* subKey)
        {
            return GTextUtils::ReplaceAll(text(key), text(subKey),
                                          GTextUtils::ConvertNumberToString(cells, 0, 0, false));
        };
        // Both ends count: 0 to 10 by 0.5 gives 10 / 0.5 + 1 = 21 cells. Up to 35000 pass without
        // a word, more than that up to 1000000 need the user's consent, and beyond that the range
        // is refused.
        if (cells > 1000000)
        {
            GUtils::MessageBoxW(withCells(L"ZUZI_TOO_MANY_CELLS", L"ZUZI_TOO_MANY_CELLS_SUB"));
            return 6;
        }
        if (cells > 35000 &&
            !GUtils::YesNo(withCells(L"ZUZI_WARNING_A_LOT_OF_CELLS", L"ZUZI_WARNING_A_LOT_OF_CELLS_SUB")))
            return 6;
        break;
    }
    case 1:
        // This type needs a finite start; end, increment and number are not looked at.
        if (!std::isfinite(object.start))
            return refuse(L"ZUZI_ERROR_NUMERICFILL_NAN", 7);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        // These four types are held to a number other than 0, and the range fields are not checked
        // for them.
        if (object.number == 0)
            return refuse(L"ZUZI_ERROR_NUMBER_NOT_POSITIVE", 7);
        break;
    default:
        break;
    }
    return 0;
}

// Returns 0 to accept, 1 for a bad name of a new data set and 2 when no data set is chosen. If a
// new data set is asked for, the chosen IDs are not looked at.
int GColumn::ValidateDestinationOptions(const SColumnIDListOptions& options)
{
    if (options.newDataSet)
    {
        // Null means that the name will do. An empty name is tested first and so gets its own
        // message.
        const wchar_t* problem = options.newDataSetName.empty() ? L"ZUZI_EMPTY_NAME_ERROR"
                                 : GTextUtils::ContainsSeparator(options.newDataSetName)
                                     ? L"ZUZI_ILLEGAL_CHARACTER_ERROR"
                                     : nullptr;
        if (problem)
        {
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(problem));
            return 1;
        }
        return 0;
    }
    if (options.dataSetIDs.empty())
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_MUST_CHECK_A_DATASET"));
        return 2;
    }
    return 0;
}

int GColumn::ValidateDisplayOptions(const SColumnDisplayOptions&)
{
    return 0;
}

// --- The calculated-column record ---

SCalcColumnMultiDlgOptions GColumn::GetDefaultCalcColumnOptions()
{
    SCalcColumnMultiDlgOptions options;
    options.existingColumns = false;

    SCalcColumnObjectOptions& object = options.objectOptions;
    object.nameSet = true;
    object.name = GTextUtils::GetStringByKey(L"ZUZI_CALC_COLUMN");
    object.shortNameSet = true;
    object.shortName = GTextUtils::GetStringByKey(L"ZUZI_CALC_COLUMN_SHORT_NAME");
    object.unitsSet = true;
    object.units = GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_UNITS");
    object.equationSet = true;
    object.equation = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
    object.liveReadoutUnavailable = true;
    object.showLiveReadoutSet = true;
    object.showLiveReadout = false;
    object.nameFixed = false;

    options.addToAllSimilarDataSets = true;
    // Without a data world the destination ID stays as the record has it.
    if (GDataWorld* world = FindDataWorld())
        options.destinationDataSetID = world->GetLatestDataSetID();

    // The manual defaults, but a fixed three decimal places and no protector column.
    options.displayOptions = GetDefaultColumnOptions().displayOptions;
    SColumnDisplayOptions& display = options.displayOptions;
    display.precision = 3;
    display.automaticPrecision = false;
    display.userEditable = false;
    // Flag off with index 0, where the manual defaults have the flag on with index -1.
    display.protectorColumnSet = false;
    display.protectorColumnIndex = 0;
    return options;
}

// Takes name, short name, units, display options and destination from GetColumnOptions, so both
// dialogs show a column alike, and adds the equation and the live readout state.
void GColumn::GetCalcColumnMultiDlgOptions(SCalcColumnMultiDlgOptions& options)
{
    SColumnOptions manual;
    GetColumnOptions(manual);
    options = SCalcColumnMultiDlgOptions();
    options.existingColumns = false;

    SCalcColumnObjectOptions& object = options.objectOptions;
    object.nameSet = true;
    object.name = manual.objectOptions.name;
    object.shortNameSet = true;
    object.shortName = manual.objectOptions.shortName;
    object.unitsSet = true;
    object.units = manual.objectOptions.units;
    // A live readout can only follow a sensor column of the latest run.
    object.liveReadoutUnavailable = true;
    if (ZIVABrain* dudBrain = GetDUDBrain(false))
        if (GDataSet* latest = dudBrain->GetLatestDataSetPtr())
            for (int id : latest->GetColumnIDs(true))
            {
                GColumn* column = latest->GetColumn(id);
                if (!GUtils::Assert(column != nullptr, __FILE__, "GColumn::GetCalcColumnMultiDlgOptions",
                                    __LINE__))
                    continue;
                // One such column is enough and ends the search. Without a device brain or a
                // latest data set the readout stays unavailable.
                if (column->GetSensorColumn() && DependsOnColumn(id))
                {
                    object.liveReadoutUnavailable = false;
                    break;
                }
            }
    object.showLiveReadoutSet = true;
    object.showLiveReadout = GetShowLiveReadout();
    object.equationSet = true;
    // A column with another kind of source, or none, leaves the equation as the fresh record has
    // it, though its flag is on.
    if (auto* source = dynamic_cast<GCalcColumnSource*>(GetDataSourcePtr()))
        object.equation = source->GetEquation();

    options.displayOptions = manual.displayOptions;
    options.destination = manual.destination;
}

// The counterpart of SetColumnOptions for calculated columns: the same suspending and gathering of
// changes, with an equation in place of lock, data type and generation.
void GColumn::SetCalcColumnMultiDlgOptions(const SCalcColumnMultiDlgOptions& options)
{
    const SCalcColumnObjectOptions& object = options.objectOptions;
    bool optionsChanged = SetDisplayOptions(options.displayOptions);
    bool equationChanged = false;

    SuspendBroadcasts();
    if (object.nameSet && object.name != mName)
    {
        SetName(object.name, true);
        optionsChanged = true;
    }
    if (object.shortNameSet && object.shortName != mShortName)
    {
        SetShortName(object.shortName);
        optionsChanged = true;
    }
    // A calculated column's units are its own: no sensor is switched.
    if (object.unitsSet && object.units != GetUnits())
    {
        SetUnits(object.units);
        optionsChanged = true;
    }
    // Called for an unchanged value too; SetShowLiveReadout itself avoids saving preferences that
    // are already so.
    if (object.showLiveReadoutSet)
        SetShowLiveReadout(object.showLiveReadout);
    auto* source = dynamic_cast<GCalcColumnSource*>(GetDataSourcePtr());
    // An equation equal to the present one is left alone, which spares the recalculation below.
    if (source && object.equationSet && object.equation != source->GetEquation())
    {
        source->SetEquation(object.equation);
        equationChanged = true;
    }
    ResumeBroadcastsAndNotify();
    ClearNumberCellTexts();

    if (equationChanged)
    {
        // Follows the resuming of broadcasts and comes before the column's own message, so the
        // request to recalculate is out when listeners hear of the change. The source is not null
        // here, as equationChanged is set just where one was found.
        GMessenger::SendMessageToObject(source->GetID(), Msg::kGenerateData, nullptr);
        Broadcast(Msg::kColumnChanged, this);
    }
    if (optionsChanged)
        Broadcast(Msg::kColumnOptionsChanged, this);
}
