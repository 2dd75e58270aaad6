// GColumn: the options records exchanged with the column dialogs.
#include "GColumn.h"

#include "GCalcColumnSource.h"
#include "GDataWorld.h"
#include "GTextUtils.h"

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
    object.timeOfDayFormatSet = mMatchTag == L"Time" || !mLocked || mUserEditable;
    object.timeOfDayFormat = mTimeOfDayFormat;
    object.nameFixed = false;

    options.displayOptions = GetDisplayOptions();
    SColumnDisplayOptions& display = options.displayOptions;
    display.protectorColumnIndex = -1;
    display.errorColumnIndex = -1;
    if (GDataWorld* world = FindDataWorld())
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

void GColumn::SetColumnOptions(const SColumnOptions& options)
{
    const SColumnObjectOptions& object = options.objectOptions;
    bool optionsChanged = SetDisplayOptions(options.displayOptions);
    bool dataChanged = false;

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
        SetUnits(object.units);
        optionsChanged = true;
    }
    if (object.lockedSet && object.locked != mLocked && mUserEditable)
    {
        mLocked = object.locked;
        optionsChanged = true;
    }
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
    if (object.showLiveReadout != GetShowLiveReadout())
        SetShowLiveReadout(object.showLiveReadout);
    if (object.generateSet && object.generateValues && mUserEditable)
    {
        GenerateData(object.generateType, object.start, object.end, object.increment, object.nameStart,
                     object.number);
        dataChanged = true;
    }
    ResumeBroadcastsAndNotify();
    ClearNumberCellTexts();

    if (dataChanged)
        Broadcast(94, this);
    if (optionsChanged)
        Broadcast(84, this);
}

// --- The calculated-column record ---

// The dialog's own defaults come with the calculated-column dialog.
SCalcColumnMultiDlgOptions GColumn::GetDefaultCalcColumnOptions()
{
    return SCalcColumnMultiDlgOptions();
}

// Only the names, the units and the equation are taken until the
// calculated-column dialog exists.
void GColumn::SetCalcColumnMultiDlgOptions(const SCalcColumnMultiDlgOptions& options)
{
    const SCalcColumnObjectOptions& object = options.objectOptions;
    if (object.nameSet && object.name != mName)
        SetName(object.name, true);
    if (object.shortNameSet)
        SetShortName(object.shortName);
    if (object.unitsSet)
        SetUnits(object.units);
    if (auto* source = dynamic_cast<GCalcColumnSource*>(GetDataSourcePtr());
        source && object.equationSet && object.equation != source->GetEquation())
        source->SetEquation(object.equation);
}
