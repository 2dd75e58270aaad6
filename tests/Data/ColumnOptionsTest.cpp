// The options records of the column dialogs: the defaults, filling from a
// column, the record of a new manual column, applying, validation and the
// calculated-column record.
#include "DataTestSupport.h"
#include "TestDeviceSource.h"

#include "GCalcColumnSource.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"
#include "SCalibrationRecord.h"
#include "SUnitRecord.h"
#include "ZIVASource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Expected texts go through the same lookup as the string keys themselves, so the checks below
// name a key and do not depend on the wording behind it.
std::wstring T(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// A calculated-column source that counts its recomputations.
class CountingCalcSource : public GCalcColumnSource
{
public:
    CountingCalcSource() : GCalcColumnSource(nullptr) {}
    // Counts the call and calculates nothing, so the output column gets no cells from this source.
    // Tests that need values in a calculated column cannot use it.
    void FilterData(GColumn*) override { ++mRecomputed; }
    // Runs on over the life of the source; a test that wants the count for one step sets it back
    // to zero first.
    int mRecomputed = 0;
};

// Adds builders for calculated columns, further data sets and columns in a chosen data set. The
// world, the controller, the message listener and the first data set come from the base fixtures.
class ColumnOptions : public DataWorldWithControllerTest
{
protected:
    // A calculated column of the data set over the inputs.
    GColumn* NewCalculatedColumn(const std::wstring& name, const std::wstring& equation)
    {
        // The column has to exist first, because source and column refer to each other by ID: the
        // source stores the column's ID as its output, and the column then stores the source's ID.
        GColumn* column = NewColumn(name);
        auto source = std::make_unique<CountingCalcSource>();
        source->SetEquation(equation);
        source->SetOutputColumnID(column->GetID());
        column->SetDataSourceID(source->GetID());
        // Parsing comes after the equation is set. Columns an equation names are created by the
        // tests before this call.
        source->EnsureParsed();
        // Moving the source away empties the local pointer, so this must stay after the last use
        // of it above.
        mSources.push_back(std::move(source));
        return column;
    }
    CountingCalcSource& SourceOf(GColumn& column)
    {
        // The cast is unchecked: the column must come from NewCalculatedColumn. With a plain
        // column or another kind of source the result would be undefined.
        return *static_cast<CountingCalcSource*>(column.GetDataSourcePtr());
    }
    GDataSet* NewDataSet(const std::wstring& name, bool shown)
    {
        // Created with the world as its argument and then inserted there; the fixture keeps no
        // pointer of its own. The name and the browser flag are set before the insertion.
        auto* dataSet = new GDataSet(mWorld);
        dataSet->SetName(name);
        dataSet->SetShowInDataBrowser(shown);
        mWorld->InsertObject(dataSet, 0, false);
        return dataSet;
    }
    GColumn* NewColumnIn(GDataSet* dataSet, const std::wstring& name)
    {
        // For columns outside the first data set, which is where NewColumn puts its own. The data
        // set passed to the constructor must be the one the column is inserted into.
        auto* column = new GColumn(dataSet);
        column->SetName(name, false);
        dataSet->InsertObject(column, 0, false);
        return column;
    }

    // Keeps the sources alive for the whole test, since the columns hold no more than their IDs.
    // As a member of the derived fixture it is destroyed before the members of the base fixtures.
    std::vector<std::unique_ptr<GCalcColumnSource>> mSources;
};

TEST_F(ColumnOptions, DefaultRecords)
{
    // Two data sets carry the latest flag at once, so the destination chosen further down depends
    // on their order: Run 2 must win over Run 3.
    GDataSet* second = NewDataSet(L"Run 2", true);
    second->SetLatest(true);
    GDataSet* third = NewDataSet(L"Run 3", true);
    third->SetLatest(true);

    const SColumnOptions manual = GColumn::GetDefaultColumnOptions();
    EXPECT_FALSE(manual.existingColumns);
    const SColumnObjectOptions& object = manual.objectOptions;
    // The set flags say which fields a record is meant to apply. A default record has them on for
    // these fields, even where the value itself is false or empty.
    EXPECT_TRUE(object.nameSet && object.shortNameSet && object.unitsSet && object.lockedSet &&
                object.userEditableSet && object.generateSet && object.dataTypeSet);
    // The format text is filled in although its flag is off, so a reader must look at the flag
    // before using the value.
    EXPECT_FALSE(object.timeOfDayFormatSet);
    EXPECT_EQ(T(L"ZUZI_COLUMN"), object.name);
    EXPECT_EQ(T(L"ZUZI_COLUMN_SHORT_NAME"), object.shortName);
    EXPECT_EQ(T(L"ZUZI_DEFAULT_UNITS"), object.units);
    EXPECT_EQ(T(L"ZUZI_TIME_OF_DAY_FORMAT_TIME"), object.timeOfDayFormat);
    EXPECT_FALSE(object.unitsEditable || object.locked || object.generateValues || object.showLiveReadout ||
                 object.isSensorColumn || object.nameFixed);
    EXPECT_TRUE(object.userEditable);
    EXPECT_EQ(0, object.generateType);
    EXPECT_EQ(1.0, object.start);
    EXPECT_EQ(100.0, object.end);
    EXPECT_EQ(1.0, object.increment);
    EXPECT_EQ(0u, object.nameStart);
    EXPECT_EQ(1u, object.number);
    EXPECT_EQ(0, object.dataType);
    const SColumnDisplayOptions& display = manual.displayOptions;
    EXPECT_EQ(9, display.pointStyle);
    EXPECT_EQ(2, display.pointSize);
    EXPECT_EQ(1, display.pointInterval);
    EXPECT_FALSE(display.automaticInterval || display.useColumn || display.forceScientific ||
                 display.useErrorCalculations);
    // Minus one stands for no column chosen, as zero would be the first entry of the choice list.
    EXPECT_EQ(-1, display.protectorColumnIndex);
    EXPECT_EQ(-1, display.errorColumnIndex);
    EXPECT_EQ(46, display.color.standardIndex);
    EXPECT_TRUE(display.decimalPlacesMode && display.automaticPrecision && display.userEditable &&
                display.errorFixed && display.errorConstant);
    EXPECT_EQ(0, display.precision);
    EXPECT_TRUE(manual.destination.dataSetIDs.empty());

    const SCalcColumnMultiDlgOptions calc = GColumn::GetDefaultCalcColumnOptions();
    EXPECT_FALSE(calc.existingColumns);
    EXPECT_TRUE(calc.addToAllSimilarDataSets);
    EXPECT_EQ(second->GetID(), calc.destinationDataSetID) << "the first data set flagged as the latest run";
    const SCalcColumnObjectOptions& calcObject = calc.objectOptions;
    EXPECT_TRUE(calcObject.nameSet && calcObject.shortNameSet && calcObject.unitsSet &&
                calcObject.equationSet && calcObject.showLiveReadoutSet && calcObject.liveReadoutUnavailable);
    EXPECT_EQ(T(L"ZUZI_CALC_COLUMN"), calcObject.name);
    EXPECT_EQ(T(L"ZUZI_CALC_COLUMN_SHORT_NAME"), calcObject.shortName);
    EXPECT_EQ(T(L"ZUZI_BLANK"), calcObject.equation);
    EXPECT_FALSE(calcObject.showLiveReadout || calcObject.nameFixed);
    // The display part is the manual one but for a fixed precision of three
    // and no protector column.
    const SColumnDisplayOptions& calcDisplay = calc.displayOptions;
    // A precision of 3 takes effect because automatic precision is off; the manual record has 0
    // with automatic precision on.
    EXPECT_EQ(3, calcDisplay.precision);
    EXPECT_FALSE(calcDisplay.automaticPrecision || calcDisplay.userEditable ||
                 calcDisplay.protectorColumnSet);
    // Here the index is 0 and not -1, but protectorColumnSet is off, so it does not select the
    // first column.
    EXPECT_EQ(0, calcDisplay.protectorColumnIndex);
    EXPECT_TRUE(calcDisplay.precisionSet && calcDisplay.automaticPrecisionSet &&
                calcDisplay.decimalPlacesMode);
    EXPECT_EQ(display.pointStyle, calcDisplay.pointStyle);
    EXPECT_EQ(display.pointInterval, calcDisplay.pointInterval);
    EXPECT_EQ(display.errorColumnIndex, calcDisplay.errorColumnIndex);
    EXPECT_EQ(display.color.standardIndex, calcDisplay.color.standardIndex);
    EXPECT_EQ(display.errorFixed, calcDisplay.errorFixed);
    EXPECT_TRUE(calc.destination.newDataSetName.empty());

    // Clearing the flags one by one walks the choice down: Run 3 once Run 2 is no longer the
    // latest, then 0, meaning no destination, when neither is.
    second->SetLatest(false);
    EXPECT_EQ(third->GetID(), GColumn::GetDefaultCalcColumnOptions().destinationDataSetID);
    third->SetLatest(false);
    EXPECT_EQ(0, GColumn::GetDefaultCalcColumnOptions().destinationDataSetID);
}

TEST_F(ColumnOptions, FromAColumnWithItsChoiceLists)
{
    GDataSet* other = NewDataSet(L"Run 2", true);
    // Placed in another data set so that the choice lists are seen to reach across data sets, with
    // the error column at the last index.
    GColumn* errors = NewColumnIn(other, L"Errors");
    GColumn* column = NewColumn(L"Position");
    GColumn* protector = NewColumn(L"Marks");
    column->SetShortName(L"x");
    column->SetUnits(L"m");
    // Locked and not user editable together, on a column without the time tag, is the one
    // combination in which the time-of-day choice is withheld; the check below relies on it.
    column->SetLocked(true);
    column->SetUserEditable(false);
    column->SetDataType(4);
    column->SetTimeOfDayFormat(L"hh:mm");
    column->SetShowLiveReadout(true);
    // Generation type 2 with a first name of 3 and a count of 4; these come back as generateType,
    // nameStart and number in the record.
    column->GenerateData(2, 0, 0, 0, 3, 4);
    column->SetProtectorColumnID(protector->GetID());
    column->SetErrorColumnID(errors->GetID());
    column->SetPointStyle(5);

    SColumnOptions options;
    // Filled with leftovers on purpose: without them, the checks that the destination is emptied
    // would pass even if the call never touched it.
    options.destination.dataSetIDs = {7};
    options.destination.newDataSet = true;
    column->GetColumnOptions(options);
    EXPECT_TRUE(options.existingColumns);
    const SColumnObjectOptions& object = options.objectOptions;
    EXPECT_EQ(L"Position", object.name);
    EXPECT_EQ(L"x", object.shortName);
    EXPECT_EQ(L"m", object.units);
    EXPECT_TRUE(object.unitsEditable);
    EXPECT_TRUE(object.locked);
    EXPECT_FALSE(object.userEditable);
    EXPECT_TRUE(object.generateValues);
    EXPECT_TRUE(object.showLiveReadout);
    EXPECT_EQ(2, object.generateType);
    EXPECT_EQ(3u, object.nameStart);
    EXPECT_EQ(4u, object.number);
    EXPECT_EQ(4, object.dataType);
    EXPECT_EQ(L"hh:mm", object.timeOfDayFormat);
    EXPECT_FALSE(object.timeOfDayFormatSet) << "locked, not user editable and not the time column";
    EXPECT_FALSE(object.isSensorColumn);
    EXPECT_TRUE(object.columnIDs.empty());

    // Every column of the world, in world order, by qualified name.
    const std::vector<std::wstring> names = {L"Run 1|Position", L"Run 1|Marks", L"Run 2|Errors"};
    const SColumnDisplayOptions& display = options.displayOptions;
    EXPECT_EQ(names, display.protectorColumnChoices);
    EXPECT_EQ(names, display.errorColumnChoices);
    // An index counts positions in the choice list, not column IDs. The column itself is in the
    // list at 0, so Marks is 1 and Errors, from the second data set, is 2.
    EXPECT_EQ(1, display.protectorColumnIndex);
    EXPECT_EQ(2, display.errorColumnIndex);
    EXPECT_EQ(5, display.pointStyle);
    EXPECT_TRUE(display.pointStyleSet && display.colorSet && display.errorColumnSet);
    // The destination is emptied.
    EXPECT_TRUE(options.destination.dataSetIDs.empty());
    EXPECT_FALSE(options.destination.newDataSet);
    EXPECT_EQ(T(L"ZUZI_BLANK"), options.destination.newDataSetName);

    // A reference to no column gives no index.
    column->SetErrorColumnID(999999);
    // The same record is filled again, so the old index 2 has to be overwritten with -1 and not
    // just left alone.
    column->GetColumnOptions(options);
    EXPECT_EQ(-1, options.displayOptions.errorColumnIndex);

    // The time-of-day choice is offered to the time column, an unlocked or a
    // user-editable column.
    struct Case
    {
        // The first row is the refused combination; the other three each change one thing from it
        // (the tag, the lock, the editable flag), showing that any one of them is enough.
        const wchar_t* tag;
        bool locked, editable, offered;
    } cases[] = {
        {L"", true, false, false},
        {L"Time", true, false, true},
        {L"", false, false, true},
        {L"", true, true, true},
    };
    for (const Case& c : cases)
    {
        column->SetMatchTag(c.tag);
        column->SetLocked(c.locked);
        column->SetUserEditable(c.editable);
        column->GetColumnOptions(options);
        EXPECT_EQ(c.offered, options.objectOptions.timeOfDayFormatSet) << c.locked << c.editable;
    }
}

TEST_F(ColumnOptions, SensorFieldsOnlyWithTheSensorAndItsSource)
{
    GColumn* column = NewColumn(L"Temperature");
    // Declared outside the loop, so its ID stays the same for every case; the case with a missing
    // source passes a different ID to the sensor instead.
    TestDeviceSource source(32, nullptr);
    struct Case
    {
        const char* name;
        int sensorColumn; // 1 this column, 2 another, 0 no sensor
        bool sourceExists;
        bool filled;
    } cases[] = {
        {"no sensor", 0, true, false},
        {"the sensor of another column", 2, true, false},
        {"a sensor whose source is gone", 1, false, false},
        {"a sensor and its source", 1, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The controller lives through all cases, so the sensor of the case before must go, or the
        // case without a sensor would still find one.
        mController.mSensors.clear();
        if (c.sensorColumn != 0)
        {
            ZIVASensor* sensor = mController.AddSensor(c.sourceExists ? source.GetID() : 999999, 0, L"Temp",
                                                       {c.sensorColumn == 1 ? column->GetID() : 12345});
            sensor->SetLongName(L"Stainless Steel Temperature");
            // The expected choices are the last fields of the first two entries. The third entry
            // starts from K and ends in °F again, and must add nothing to the list.
            sensor->SetUnitConversionEntries(
                {{L"x", L"°C", L"°C"}, {L"x", L"°C", L"°F"}, {L"x", L"K", L"°F"}});
        }
        SColumnOptions options;
        column->GetColumnOptions(options);
        const SColumnObjectOptions& object = options.objectOptions;
        EXPECT_EQ(c.filled, object.isSensorColumn);
        // The sensor's name with its single-channel source put in front.
        EXPECT_EQ(c.filled ? source.GetSourceDescription(false) + L": Stainless Steel Temperature" : L"",
                  object.sensorName);
        // When any part of the link is missing, the whole sensor group stays at its empty values:
        // flag off, no name, source 0 and no unit choices.
        EXPECT_EQ(c.filled ? source.GetID() : 0, object.sourceID);
        const std::vector<std::wstring> choices = {L"°C", L"°F"};
        EXPECT_EQ(c.filled ? choices : std::vector<std::wstring>(), object.unitChoices);
    }
}

TEST_F(ColumnOptions, ANewManualColumnTakesTheFirstFreePaletteColourAndStyle)
{
    GDataSet* hidden = NewDataSet(L"Hidden", false);
    struct Placed
    {
        GDataSet* dataSet;
        unsigned palette;
        int style;
    };
    // The visible columns use colours 0 and 1 and styles 0 and 2, so the first free ones are
    // colour 2 and style 1. Both are taken in the hidden data set; counting that would give other
    // results.
    const Placed placed[] = {
        {mDataSet, 0, 0}, {mDataSet, 1, 2}, {hidden, 2, 1}, // a hidden data set's columns do not count
    };
    for (const Placed& p : placed)
    {
        GColumn* column = NewColumnIn(p.dataSet, L"C");
        column->SetColor(GXColor::GetPaletteColor(p.palette));
        column->SetPointStyle(p.style);
    }
    SColumnOptions options = GColumn::GetNewDefaultManualColumnOptions();
    EXPECT_TRUE(options.displayOptions.color == GXColor::GetPaletteColor(2));
    EXPECT_EQ(1, options.displayOptions.pointStyle);
    // Three is the number of columns placed above, the hidden one included. Asking for the
    // defaults must leave no column behind in the world.
    EXPECT_EQ(mWorld->GetColumnIDs().size(), 3u) << "the temporary column is gone";

    // With all 15 colours and 17 styles in use, the newest column's colour
    // stays, and the style of a new column (0).
    for (unsigned i = 0; i < 17; ++i)
    {
        // Seventeen rounds are needed for the styles 0 to 16; the 15 colours are used up on the
        // way.
        GColumn* column = NewColumn(L"D");
        column->SetColor(GXColor::GetPaletteColor(i));
        column->SetPointStyle(static_cast<int>(i));
    }
    // Created last, so that it is the newest column. Its standard colour 44 serves as a marker:
    // finding 44 in the record shows that the colour was taken over and not picked from the
    // palette.
    NewColumn(L"Newest")->SetColor(GXColor::GetStandardColor(44));
    options = GColumn::GetNewDefaultManualColumnOptions();
    EXPECT_EQ(44, options.displayOptions.color.standardIndex);
    EXPECT_EQ(0, options.displayOptions.pointStyle);
    // The rest of the record is the newest column's.
    EXPECT_EQ(L"Newest", options.objectOptions.name);
}

TEST_F(ColumnOptions, ARecordWithNothingSetChangesOnlyTheLiveReadoutAndStillAnnouncesIt)
{
    GColumn* column = NewColumn(L"X");
    Fill(*column, {Num(1.5), Num(2)});
    column->SetUnits(L"m");
    // Listening starts after the column is filled and named, so the messages of the preparation
    // are not recorded.
    Listen(*column);
    SColumnOptions before;
    column->GetColumnOptions(before);

    SColumnOptions nothing; // every set flag off; the live readout shown
    // The live readout has no set flag guarding it here, so even this empty record switches it on.
    // Code that builds a record by hand must give that field the value it wants.
    column->SetColumnOptions(nothing);
    EXPECT_TRUE(column->GetShowLiveReadout());
    EXPECT_EQ(std::vector<int>{560}, mListener.Messages());
    SColumnOptions after;
    column->GetColumnOptions(after);
    EXPECT_EQ(before.objectOptions.name, after.objectOptions.name);
    EXPECT_EQ(before.objectOptions.units, after.objectOptions.units);
    EXPECT_EQ(before.objectOptions.generateValues, after.objectOptions.generateValues);
    EXPECT_EQ(before.displayOptions.precision, after.displayOptions.precision);
    EXPECT_EQ(before.displayOptions.pointStyle, after.displayOptions.pointStyle);
    EXPECT_EQ(2u, column->GetNumCells());

    mListener.Clear();
    // Now the set flags are on, but each value equals what the column holds. Changes are judged by
    // value, so neither 94 nor 84 follows the 560.
    column->SetColumnOptions(after);
    EXPECT_EQ(std::vector<int>{560}, mListener.Messages()) << "a record equal to the column changes nothing";
}

TEST_F(ColumnOptions, ApplyingAnnouncesTheEndThenTheDataThenTheSettings)
{
    GColumn* column = NewColumn(L"X");
    Fill(*column, {Num(1), Num(2), Num(3)});
    Listen(*column);
    struct Case
    {
        const char* name;
        std::function<void(SColumnOptions&)> change;
        // Compared as a whole list, so the order counts as well as the content: 560 comes first,
        // then 94 for the data, then 84 for the settings. A second 84 would fail too.
        std::vector<int> messages;
        std::function<bool(GColumn&)> check;
    };
    // The cases build on one another, as the column is not reset in between: the generation case
    // runs on a column already renamed and given data type 4. It makes 1, 2, 3, 4, 5 from start 1,
    // end 5 and increment 1, hence five cells.
    const std::vector<Case> cases = {
        {"name",
         [](SColumnOptions& o) { o.objectOptions.name = L"Y"; },
         {560, 84},
         [](GColumn& c) { return c.GetName() == L"Y"; }},
        {"short name",
         [](SColumnOptions& o) { o.objectOptions.shortName = L"y"; },
         {560, 84},
         [](GColumn& c) { return c.GetShortName() == L"y"; }},
        {"units",
         [](SColumnOptions& o) { o.objectOptions.units = L"s"; },
         {560, 84},
         [](GColumn& c) { return c.GetUnits() == L"s"; }},
        {"lock",
         [](SColumnOptions& o) { o.objectOptions.locked = true; },
         {560, 84},
         [](GColumn& c) { return c.GetLocked(); }},
        {"time-of-day format",
         [](SColumnOptions& o) { o.objectOptions.timeOfDayFormat = L"hh:mm"; },
         {560, 94},
         [](GColumn& c) { return c.GetTimeOfDayFormat() == L"hh:mm"; }},
        {"data type and colour",
         [](SColumnOptions& o)
         {
             o.objectOptions.dataType = 4;
             o.displayOptions.color = GXColor::GetStandardColor(5);
         },
         {560, 94, 84},
         [](GColumn& c) { return c.GetDataType() == 4 && c.GetColor().standardIndex == 5; }},
        {"generation",
         [](SColumnOptions& o)
         {
             o.objectOptions.generateValues = true;
             o.objectOptions.generateType = 0;
             o.objectOptions.start = 1;
             o.objectOptions.end = 5;
             o.objectOptions.increment = 1;
         },
         {560, 94},
         [](GColumn& c) { return c.GetNumCells() == 5 && c.GetGenerateValues(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SColumnOptions options;
        // Filling the record from the column just before the change leaves exactly one difference
        // to apply, whatever earlier cases did.
        column->GetColumnOptions(options);
        c.change(options);
        mListener.Clear();
        column->SetColumnOptions(options);
        EXPECT_EQ(c.messages, mListener.Messages());
        EXPECT_TRUE(c.check(*column));
    }
}

TEST_F(ColumnOptions, ALockedColumnTheUserMayNotEditKeepsItsLockAndItsValues)
{
    GColumn* column = NewColumn(L"Sensor");
    Fill(*column, {Num(4), Num(5)});
    column->SetLocked(true);
    column->SetUserEditable(false);
    SColumnOptions options;
    column->GetColumnOptions(options);
    // The record asks for an unlock and for new values. With the column locked and not user
    // editable, both requests are passed over.
    options.objectOptions.locked = false;
    options.objectOptions.generateValues = true;
    // Type 1 repeats the start value, number times: start 9 and number 3 give the cells 9, 9, 9
    // expected at the end.
    options.objectOptions.generateType = 1;
    options.objectOptions.start = 9;
    options.objectOptions.number = 3;
    // Applying the record does not carry this flag over to the column. If it did, the record could
    // lift the very protection that is being tested.
    options.objectOptions.userEditable = true; // information only
    column->SetColumnOptions(options);
    EXPECT_TRUE(column->GetLocked());
    EXPECT_FALSE(column->GetUserEditable());
    EXPECT_FALSE(column->GetGenerateValues());
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma between the cells would split the macro argument.
    EXPECT_EQ((std::vector<GCell>{Num(4), Num(5)}), column->GetCells());

    // The same record regenerates an editable column.
    column->SetUserEditable(true);
    // Nothing but the column's own editable flag differs from the first attempt, and now both the
    // unlock and the generation go through.
    column->SetColumnOptions(options);
    EXPECT_FALSE(column->GetLocked());
    EXPECT_EQ((std::vector<GCell>{Num(9), Num(9), Num(9)}), column->GetCells());
}

TEST_F(ColumnOptions, ASensorColumnsUnitsSwitchTheSensor)
{
    TestDeviceSource source(32, nullptr);
    GColumn* column = NewColumn(L"Temperature");
    column->SetUnits(L"°C");
    ZIVASensor* sensor = mController.AddSensor(source.GetID(), 0, L"Temp", {column->GetID()});
    SCalibrationRecord calibration;
    // The current calibration puts the sensor at °C, the unit from which all three conversion
    // entries below start.
    calibration.prettyUnits = L"°C";
    sensor->SetCurrentCalibration(calibration);
    sensor->SetUnitConversionEntries({{L"x", L"°C", L"°C"}, {L"x", L"°C", L"°F"}, {L"x", L"°C", L"K"}});
    Listen(*column);

    SColumnOptions options;
    // Filling the record from the column also brings in the unit choices. They decide whether a
    // new unit switches the sensor or is a mere rename.
    column->GetColumnOptions(options);
    options.objectOptions.units = L"K";
    mBrain.mMessages.clear();
    column->SetColumnOptions(options);
    // Message 329 goes out once for the switch. K is the third entry, so the conversion index
    // becomes 2.
    EXPECT_EQ(1, std::count(mBrain.mMessages.begin(), mBrain.mMessages.end(), 329));
    EXPECT_EQ(L"K", sensor->GetCurrentUnits());
    EXPECT_EQ(2, sensor->GetUnitConversionIndex());
    EXPECT_EQ((std::vector<int>{560, 94, 84}), mListener.Messages()) << "the sensor converted the data";

    // Without the choices (a record not filled from the sensor's column) the
    // units are only renamed.
    options.objectOptions.unitChoices.clear();
    // Not a unit the sensor offers, and the record no longer has any choices to match it against.
    options.objectOptions.units = L"deg";
    mBrain.mMessages.clear();
    mListener.Clear();
    column->SetColumnOptions(options);
    EXPECT_EQ(0, std::count(mBrain.mMessages.begin(), mBrain.mMessages.end(), 329));
    EXPECT_EQ(L"deg", column->GetUnits());
    // The sensor keeps K while the column reads deg: a rename does not reach the sensor, and with
    // no data converted the 94 is absent.
    EXPECT_EQ(L"K", sensor->GetCurrentUnits());
    EXPECT_EQ((std::vector<int>{560, 84}), mListener.Messages());
}

TEST_F(ColumnOptions, SettingsThatCannotBeGeneratedLeaveTheColumnAsItWas)
{
    // A record filled from a column is applied unchecked: a stored zero
    // increment must neither end the program nor empty the column.
    GColumn* column = NewColumn(L"X");
    Fill(*column, {Num(1), Num(2)});
    Listen(*column);
    SColumnOptions options;
    column->GetColumnOptions(options);
    options.objectOptions.generateValues = true;
    // Type 0 counts from start to end by the increment; with an increment of 0 it would never get
    // from 1 to 10.
    options.objectOptions.generateType = 0;
    options.objectOptions.start = 1;
    options.objectOptions.end = 10;
    options.objectOptions.increment = 0;
    column->SetColumnOptions(options);
    EXPECT_EQ((std::vector<GCell>{Num(1), Num(2)}), column->GetCells());
    // The generate flag must stay off together with the old cells, or the column would claim
    // values that were never generated.
    EXPECT_FALSE(column->GetGenerateValues());
    EXPECT_EQ(std::vector<int>{560}, mListener.Messages());
}

// --- Validation ---

struct ValidationCase
{
    const char* name;
    // Alters a valid default record, so that the tested problem is the only one unless a case adds
    // a second.
    std::function<void(SColumnOptions&)> change;
    // Replies handed to the message boxes. The list is empty where no question is expected, though
    // a box with an error text may still appear.
    std::vector<bool> answers;
    // 0 accepts the record. Otherwise the code tells the field: 1 name, 2 short name, 3 increment,
    // 4 start, 5 end, 6 number of values, 7 fill value or count, 8 existing data not to be
    // overwritten.
    int code;
    // The texts shown, in order.
    std::vector<std::wstring> texts;
};

TEST_F(ColumnOptions, ValidationOfAManualColumnRecord)
{
    GColumn* existing = NewColumn(L"Time");
    GColumn* filled = NewColumn(L"Filled");
    // Two numbers and a text: enough data for the overwrite question to be asked.
    Fill(*filled, {Num(1), Num(2), Text(L"t")});
    GColumn* single = NewColumn(L"Single");
    // Of the two numbers one is struck out, which leaves one valid value, and generating over that
    // asks nothing. The case supplies a refusal all the same: had the question come up, the code
    // would be 8 and not 0.
    Fill(*single, {Num(1), Num(3, GCell::kStruckOut)});
    const int dataSetID = mDataSet->GetID();
    const std::wstring unique = GTextUtils::ReplaceAll(T(L"ZUZI_NAMES_MUST_BE_UNIQUE_ERROR"),
                                                       T(L"ZUZI_NAMES_MUST_BE_UNIQUE_ERROR_SUB"), L"Time");
    auto manyCells = [](const std::wstring& n)
    {
        return GTextUtils::ReplaceAll(T(L"ZUZI_WARNING_A_LOT_OF_CELLS"),
                                      T(L"ZUZI_WARNING_A_LOT_OF_CELLS_SUB"), n);
    };
    auto tooMany = [](const std::wstring& n)
    { return GTextUtils::ReplaceAll(T(L"ZUZI_TOO_MANY_CELLS"), T(L"ZUZI_TOO_MANY_CELLS_SUB"), n); };
    auto range = [](double start, double end, double increment)
    {
        // Captures by copy because the returned function outlives the parameters; references to
        // them would dangle by the time the case runs. The range is checked although
        // generateValues is off in the default record.
        return [=](SColumnOptions& o)
        {
            o.objectOptions.start = start;
            o.objectOptions.end = end;
            o.objectOptions.increment = increment;
        };
    };
    auto existingColumn = [](GColumn* column, const std::wstring& name)
    {
        return [=](SColumnOptions& o)
        {
            o.existingColumns = true;
            // The ID tells the name check which column is being edited, so Time may keep its own
            // name while Filled may not take it.
            o.objectOptions.columnIDs = {column->GetID()};
            o.objectOptions.name = name;
        };
    };
    auto generating = [](GColumn* column)
    {
        return [=](SColumnOptions& o)
        {
            o.existingColumns = true;
            o.objectOptions.columnIDs = {column->GetID()};
            // Keeping the column's own name gets the record past the name check and on to the
            // question about its data. The values to generate are the default 1 to 100.
            o.objectOptions.name = column->GetName();
            o.objectOptions.generateValues = true;
        };
    };
    auto type = [](int generateType, double start, std::uint32_t number)
    {
        return [=](SColumnOptions& o)
        {
            // What is checked depends on the type. Type 1 needs a numeric start and accepts a
            // count of 0; types 2 and 5 need a positive count, and 5 ignores a start that is not a
            // number; type 6 needs neither.
            o.objectOptions.generateType = generateType;
            o.objectOptions.start = start;
            o.objectOptions.number = number;
        };
    };

    // The number of values is the distance divided by the increment, plus one: 0 to 34999 by 1
    // gives 35,000 and passes silently, 0 to 35000 gives 35,001 and asks. At 1,000,000 it still
    // asks; 2,000,001 is refused outright. The sign of the increment does not matter.
    const std::vector<ValidationCase> cases = {
        {"1 to 100 by 1: 100 values", range(1, 100, 1), {}, 0, {}},
        {"empty name",
         [](SColumnOptions& o) { o.objectOptions.name.clear(); },
         {},
         1,
         {T(L"ZUZI_EMPTY_NAME_ERROR")}},
        {"separator in the name",
         [](SColumnOptions& o) { o.objectOptions.name = L"a|b"; },
         {},
         1,
         {T(L"ZUZI_ILLEGAL_CHARACTER_ERROR")}},
        {"a later problem waits for the name",
         [](SColumnOptions& o)
         {
             // Two problems at once: the name is examined first and ends the validation, so one
             // text appears and the code is 1, not the 3 of a zero increment.
             o.objectOptions.name = L"a|b";
             o.objectOptions.increment = 0;
         },
         {},
         1,
         {T(L"ZUZI_ILLEGAL_CHARACTER_ERROR")}},
        {"name unset: not checked",
         [](SColumnOptions& o)
         {
             // With the flag off the name will not be applied, so even an empty one passes.
             o.objectOptions.nameSet = false;
             o.objectOptions.name.clear();
         },
         {},
         0,
         {}},
        {"new column named like one of its data set",
         [](SColumnOptions& o) { o.objectOptions.name = L"Time"; },
         {},
         1,
         {unique}},
        {"new column in no data set",
         [](SColumnOptions& o)
         {
             // Time would clash in the first data set, but with no destination there are no names
             // to compare it with.
             o.objectOptions.name = L"Time";
             o.destination.dataSetIDs.clear();
         },
         {},
         0,
         {}},
        {"renamed like another column", existingColumn(filled, L"Time"), {}, 1, {unique}},
        {"keeping its own name", existingColumn(existing, L"Time"), {}, 0, {}},
        {"short name longer, kept",
         [](SColumnOptions& o)
         {
             // The short name has 11 characters against 5 in the name. This is a question and not
             // an error: yes accepts the record, no gives code 2.
             o.objectOptions.shortName = L"Longer than";
             o.objectOptions.name = L"Short";
         },
         {true},
         0,
         {T(L"ZUZI_SHORT_NAME_TOO_LONG")}},
        {"short name longer, declined",
         [](SColumnOptions& o)
         {
             o.objectOptions.shortName = L"Longer than";
             o.objectOptions.name = L"Short";
         },
         {false},
         2,
         {T(L"ZUZI_SHORT_NAME_TOO_LONG")}},
        {"generating over data, declined",
         generating(filled),
         {false},
         8,
         {T(L"ZUZI_GENERATE_WILL_WIPEOUT_DATA")}},
        {"generating over data, accepted",
         generating(filled),
         {true},
         0,
         {T(L"ZUZI_GENERATE_WILL_WIPEOUT_DATA")}},
        {"generating over one valid value", generating(single), {false}, 0, {}},
        {"start not a number", range(kNaN, 100, 1), {}, 4, {T(L"ZUZI_ERROR_START_NAN")}},
        {"end infinite", range(1, kInf, 1), {}, 5, {T(L"ZUZI_ERROR_END_NAN")}},
        {"increment not a number", range(1, 100, kNaN), {}, 3, {T(L"ZUZI_ERROR_INCREMENT_NAN")}},
        {"zero increment", range(1, 100, 0), {}, 3, {T(L"ZUZI_ERROR_ZERO_INCREMENT")}},
        {"equal ends", range(5, 5, 1), {}, 4, {T(L"ZUZI_ERROR_START_SAME_AS_END")}},
        {"35,000 values", range(0, 34999, 1), {}, 0, {}},
        {"35,001 values, accepted", range(0, 35000, 1), {true}, 0, {manyCells(L"35001")}},
        {"35,001 values, declined", range(0, 35000, 1), {false}, 6, {manyCells(L"35001")}},
        {"1,000,000 values", range(0, 999999, 1), {true}, 0, {manyCells(L"1000000")}},
        {"2,000,001 values", range(0, 2000000, 1), {}, 6, {tooMany(L"2000001")}},
        {"a negative increment counts the same", range(0, 2000000, -1), {}, 6, {tooMany(L"2000001")}},
        {"downwards", range(10, 1, 2), {}, 0, {}},
        {"fill value not a number", type(1, kNaN, 5), {}, 7, {T(L"ZUZI_ERROR_NUMERICFILL_NAN")}},
        {"fill value", type(1, 2.5, 0), {}, 0, {}},
        {"no month names", type(2, 0, 0), {}, 7, {T(L"ZUZI_ERROR_NUMBER_NOT_POSITIVE")}},
        {"no short weekday names", type(5, kNaN, 0), {}, 7, {T(L"ZUZI_ERROR_NUMBER_NOT_POSITIVE")}},
        {"data set names need no count", type(6, kNaN, 0), {}, 0, {}},
    };
    for (const ValidationCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SColumnOptions options = GColumn::GetDefaultColumnOptions();
        // Set before the case makes its change, since a case may empty the destination again.
        // Without a destination the check for a name already in use has nothing to compare.
        options.destination.dataSetIDs = {dataSetID};
        c.change(options);
        // Made anew for each case, so the answers and the logged texts of one case cannot reach
        // the next.
        ScopedMessageBoxLog boxes(c.answers);
        EXPECT_EQ(c.code, GColumn::ValidateManualColumnOptions(options));
        EXPECT_EQ(c.texts, boxes.Texts());
    }
}

TEST_F(ColumnOptions, WithoutUserInterfaceEveryQuestionCountsAsYes)
{
    SColumnOptions options = GColumn::GetDefaultColumnOptions();
    // 1 to 100000 by 1 is 100,000 values: above the 35,000 that pass silently and below the
    // outright refusal, so it raises a question. The long short name raises a second. No message
    // box log is installed to answer either.
    options.objectOptions.end = 100000;
    options.objectOptions.shortName = L"A short name longer than the name";
    EXPECT_EQ(0, GColumn::ValidateManualColumnOptions(options));
}

TEST_F(ColumnOptions, DestinationAndDisplayValidation)
{
    struct Case
    {
        // This flag picks the rule: a new data set needs a valid name and no IDs, while existing
        // ones need at least one ID and the empty name is ignored. A bad new name is refused even
        // with an ID in the list.
        bool newDataSet;
        const wchar_t* name;
        std::vector<std::int32_t> ids;
        int code;
        const wchar_t* textKey;
    } cases[] = {
        {true, L"", {}, 1, L"ZUZI_EMPTY_NAME_ERROR"},
        {true, L"Run|2", {5}, 1, L"ZUZI_ILLEGAL_CHARACTER_ERROR"},
        {true, L"Run 2", {}, 0, nullptr},
        {false, L"", {}, 2, L"ZUZI_MUST_CHECK_A_DATASET"},
        {false, L"", {5}, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SColumnIDListOptions options;
        options.newDataSet = c.newDataSet;
        options.newDataSetName = c.name;
        options.dataSetIDs = c.ids;
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(c.code, GColumn::ValidateDestinationOptions(options)) << c.code;
        // The key is null where no text is expected, so it is tested before the lookup. The list
        // then holds one empty string, which is why the next line compares with an empty vector
        // instead.
        const std::vector<std::wstring> texts = {c.textKey ? T(c.textKey) : L""};
        EXPECT_EQ(c.textKey ? texts : std::vector<std::wstring>(), boxes.Texts());
    }
    EXPECT_EQ(0, GColumn::ValidateDisplayOptions(SColumnDisplayOptions()));
}

// --- The calculated-column record ---

TEST_F(ColumnOptions, CalculatedRecordFromAColumn)
{
    GColumn* temperature = NewColumn(L"Temperature");
    GColumn* time = NewColumn(L"Time");
    NewCalculatedColumn(L"Doubled", L"2*\"Temperature\"");
    // Rate reads Temperature through Doubled, not directly. The live readout check must therefore
    // follow the inputs of calculated columns as well.
    GColumn* rate = NewCalculatedColumn(L"Rate", L"\"Doubled\"/\"Time\"");
    rate->SetShortName(L"r");
    rate->SetUnits(L"°C/s");
    rate->SetShowLiveReadout(true);
    // Time was created second in the world, which gives the error column index 1 checked below.
    rate->SetErrorColumnID(time->GetID());

    struct Case
    {
        const char* name;
        // The live readout needs both a latest run and a sensor column among the inputs; each
        // refused case lacks one of these.
        GDataSet* latest;
        GColumn* sensorColumn;
        bool unavailable;
    } cases[] = {
        {"no latest run", nullptr, temperature, true},
        {"no sensor column", mDataSet, nullptr, true},
        {"reads a sensor column through another calculated column", mDataSet, temperature, false},
        {"a sensor column it does not read", mDataSet, NewColumn(L"Pressure"), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mController.mLatestDataSet = c.latest;
        // Sets the flag on every listed column, true or false, so that no sensor column is left
        // over from the case before. Pressure exists from the first case on, because the case
        // table creates it.
        for (int id : mDataSet->GetColumnIDs(true))
            mDataSet->GetColumn(id)->SetSensorColumn(c.sensorColumn && id == c.sensorColumn->GetID());
        SCalcColumnMultiDlgOptions options;
        // Both fields start with values the call has to clear, so a call that ignored them would
        // be noticed.
        options.addToAllSimilarDataSets = true;
        options.destinationDataSetID = 3;
        rate->GetCalcColumnMultiDlgOptions(options);
        EXPECT_EQ(c.unavailable, options.objectOptions.liveReadoutUnavailable);
        // Stays false although the record comes from an existing column; GetColumnOptions sets its
        // flag of the same name to true.
        EXPECT_FALSE(options.existingColumns);
        EXPECT_FALSE(options.addToAllSimilarDataSets);
        EXPECT_EQ(0, options.destinationDataSetID);
        const SCalcColumnObjectOptions& object = options.objectOptions;
        EXPECT_TRUE(object.nameSet && object.shortNameSet && object.unitsSet && object.equationSet &&
                    object.showLiveReadoutSet);
        EXPECT_EQ(L"Rate", object.name);
        EXPECT_EQ(L"r", object.shortName);
        EXPECT_EQ(L"°C/s", object.units);
        EXPECT_EQ(L"\"Doubled\"/\"Time\"", object.equation);
        EXPECT_TRUE(object.showLiveReadout);
        EXPECT_EQ(1, options.displayOptions.errorColumnIndex);
        EXPECT_EQ(mWorld->GetAllColumnIDs().size(), options.displayOptions.errorColumnChoices.size());
        EXPECT_EQ(T(L"ZUZI_BLANK"), options.destination.newDataSetName);
    }

    // A plain column has no equation.
    SCalcColumnMultiDlgOptions options;
    time->GetCalcColumnMultiDlgOptions(options);
    EXPECT_TRUE(options.objectOptions.equation.empty());
}

TEST_F(ColumnOptions, ApplyingTheCalculatedRecord)
{
    TestDeviceSource device(32, nullptr);
    NewColumn(L"Input");
    GColumn* column = NewCalculatedColumn(L"Calc", L"\"Input\"");
    // The sensor offers a conversion from m to cm, and a later case renames the units to exactly
    // cm. A calculated column must take that as a rename, without the 329 that switches a sensor.
    column->SetUnits(L"m");
    // A sensor on the calculated column changes nothing: its units are its own.
    mController.AddSensor(device.GetID(), 0, L"Temp", {column->GetID()})
        ->SetUnitConversionEntries({{L"x", L"m", L"cm"}});
    Listen(*column);
    // The fixture owns the source, so the reference stays valid while records are applied to the
    // column.
    CountingCalcSource& source = SourceOf(*column);

    struct Case
    {
        const char* name;
        std::function<void(SCalcColumnObjectOptions&)> change;
        std::vector<int> messages;
        int recomputed;
    };
    // The changes add up over the cases, so each equation has to differ as text from the one
    // before: \"Input\", then 2*\"Input\", then \"Input\"*2. An equal one would be no change, and
    // no recomputation.
    const std::vector<Case> cases = {
        {"nothing", [](SCalcColumnObjectOptions&) {}, {560}, 0},
        {"the equation", [](SCalcColumnObjectOptions& o) { o.equation = L"2*\"Input\""; }, {560, 94}, 1},
        {"names, units and equation",
         [](SCalcColumnObjectOptions& o)
         {
             o.name = L"Twice";
             o.shortName = L"2x";
             o.units = L"cm";
             o.equation = L"\"Input\"*2";
         },
         {560, 94, 84},
         1},
        {"an equation not set",
         [](SCalcColumnObjectOptions& o) { o.equationSet = false, o.equation = L"3"; },
         {560},
         0},
        {"the live readout", [](SCalcColumnObjectOptions& o) { o.showLiveReadout = true; }, {560}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SCalcColumnMultiDlgOptions options;
        column->GetCalcColumnMultiDlgOptions(options);
        c.change(options.objectOptions);
        mListener.Clear();
        mBrain.mMessages.clear();
        // Building the column or an earlier case may have raised the count; from here on it covers
        // one application of the record.
        source.mRecomputed = 0;
        column->SetCalcColumnMultiDlgOptions(options);
        EXPECT_EQ(c.messages, mListener.Messages());
        // Name, short name, units and equation changed together still cost a single recomputation.
        // The 94 arrives even though this source writes no cells.
        EXPECT_EQ(c.recomputed, source.mRecomputed);
        EXPECT_EQ(0, std::count(mBrain.mMessages.begin(), mBrain.mMessages.end(), 329));
        // With the flag off the record holds 3 while the source keeps its own equation, so the two
        // are not compared.
        if (options.objectOptions.equationSet)
        {
            EXPECT_EQ(options.objectOptions.equation, source.GetEquation());
        }
        EXPECT_EQ(options.objectOptions.showLiveReadout, column->GetShowLiveReadout());
    }
    EXPECT_EQ(L"Twice", column->GetName());
    EXPECT_EQ(L"2x", column->GetShortName());
    EXPECT_EQ(L"cm", column->GetUnits());
    // Still the equation of the third case: the 3 from the record with equationSet off never
    // reached the source.
    EXPECT_EQ(L"\"Input\"*2", source.GetEquation());
}
} // namespace
