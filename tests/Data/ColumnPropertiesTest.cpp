// Column properties: construction and the look a new column takes over,
// copying, units, labels, point intervals, display options, the error and
// protector columns, visibility, the debug trace and the message table.
#include "DataTestSupport.h"

#include "CAssertException.h"
#include "GCalcColumnSource.h"
#include "GDataFilterSource.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "SColumnRowRange.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace
{
using ColumnProperties = DataWorldTest;

// A filter source of the given type that counts its recomputations.
class CountingFilterSource : public GDataFilterSource
{
public:
    // The parent is optional: the replay test keeps such sources on the stack without one, while
    // the deletion test hands over a parent that holds the source.
    explicit CountingFilterSource(int type, GStdObject* parent = nullptr) : GDataFilterSource(type, parent) {}
    void GetInputIDs(std::vector<int>&) override {}
    void GetOutputIDs(std::vector<int>&) override {}
    // Records the pointer it is given, null included, so a test can see both how often a
    // recomputation ran and whether it was asked for one particular column. Nothing is computed.
    void FilterData(GColumn* column) override { mFiltered.push_back(column); }
    void DependentObjectDeleted(int) override {}
    std::vector<GColumn*> mFiltered;
};

// Uses TEST rather than the fixture, so there is neither a data world nor an earlier column whose
// look could be taken over. What is left is the built-in defaults.
TEST(ColumnConstruction, ANewColumnWithoutOthersTakesTheDefaults)
{
    // Read before the column is built, so the start time can be checked as not earlier than this
    // second. An exact comparison could fail when the clock ticks in between.
    const std::int64_t before = GTimeUtils::GetSecondsSince1970();
    GColumn column(nullptr);
    EXPECT_EQ(68, column.GetType());
    EXPECT_EQ(1, column.GetBroadcastCount());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_COLUMN"), column.GetName());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_COLUMN_SHORT_NAME"), column.GetShortName());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_UNITS"), column.GetUnits());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_TIME"), column.GetTimeOfDayFormat());
    EXPECT_EQ(46, column.GetColor().standardIndex);
    EXPECT_EQ(0, column.GetPointStyle());
    EXPECT_EQ(2, column.GetPointSize());
    EXPECT_EQ(1, column.GetPointInterval());
    EXPECT_FALSE(column.GetAutomaticInterval());
    EXPECT_FALSE(column.GetUseProtectorColumn());
    EXPECT_EQ(0, column.GetPrecision());
    EXPECT_TRUE(column.GetAutomaticDecimal());
    EXPECT_TRUE(column.GetUseDecimalPlaces());
    EXPECT_FALSE(column.GetUseErrorCalculations());
    EXPECT_TRUE(column.GetErrorFixed());
    EXPECT_TRUE(column.GetErrorConstant());
    EXPECT_EQ(0, column.GetDataType());
    EXPECT_EQ(-1, column.GetCollectionTimeUnit());
    EXPECT_GE(column.GetStartTime(), before);
    EXPECT_FALSE(column.GetLocked());
    EXPECT_TRUE(column.GetUserEditable());
    EXPECT_TRUE(column.GetUserCreated());
    EXPECT_TRUE(column.GetAllowUserDelete());
    EXPECT_TRUE(column.IsVisible());
    EXPECT_TRUE(column.GetTakenUpByTables());
    EXPECT_TRUE(column.GetCalculationEnabled());
    EXPECT_TRUE(column.GetWriteCells());
    EXPECT_FALSE(column.GetGenerateValues());
    EXPECT_EQ(1.0, column.GetGenerateStart());
    EXPECT_EQ(100.0, column.GetGenerateEnd());
    EXPECT_EQ(10, column.GetNumber());
    // The group ID is a number of its own, larger than the column's ID, and not a copy of it.
    EXPECT_GT(column.GetGroupID(), column.GetID());
    EXPECT_EQ(0u, column.GetNumCells());
    EXPECT_TRUE(column.IsDataObject());
    double value = 0;
    // With no cells there is no minimum, and the return value is what says so. Callers must test
    // it before they use the value.
    EXPECT_FALSE(column.GetMin(value, nullptr, false));
}

// Checks two groups of properties after one creation: those a new column takes from the newest
// column, and those that return to the default whatever the newest column holds. Code that relies
// on a setting after creation must know which group it belongs to.
TEST_F(ColumnProperties, ANewColumnTakesTheLookOfTheNewestColumnButForcesItsDefaults)
{
    GColumn* older = NewColumn(L"Older");
    // The older column gets a point size of 1 and the newest one 4, so finding 4 in the new column
    // shows which of the two was used as the model.
    older->SetPointSize(1);
    GColumn* newest = NewColumn(L"Temp");
    newest->SetShortName(L"T");
    newest->SetColor(GXColor::GetStandardColor(3));
    newest->SetPointSize(4);
    newest->SetPointStyle(5);
    newest->SetPointInterval(5);
    newest->SetUseErrorCalculations(true);
    newest->SetErrorFixed(false);
    newest->SetErrorValue(2.5);
    newest->SetForceScientific(true);
    newest->SetAutomaticDecimal(false);
    newest->SetPrecision(3);
    newest->SetUnits(L"m");
    newest->SetDataType(4);
    newest->SetLocked(true);
    newest->SetShowLiveReadout(true);
    // Gives the newest column cells and generation settings. The new column must end up with no
    // cells, with generation off and with the default start of 1.
    newest->GenerateData(1, 2, 20, 2, 0, 5);

    GColumn* column = NewColumn(L"");
    // Taken over.
    EXPECT_EQ(L"T", column->GetShortName());
    EXPECT_EQ(3, column->GetColor().standardIndex);
    EXPECT_EQ(4, column->GetPointSize());
    EXPECT_EQ(5, column->GetPointInterval());
    EXPECT_TRUE(column->GetUseErrorCalculations());
    EXPECT_FALSE(column->GetErrorFixed());
    EXPECT_EQ(2.5, column->GetErrorValue());
    EXPECT_TRUE(column->GetForceScientific());
    EXPECT_TRUE(column->GetShowLiveReadout());
    // Forced, or not applied without generating.
    EXPECT_EQ(1.0, column->GetGenerateStart());
    EXPECT_FALSE(column->GetGenerateValues());
    EXPECT_EQ(0, column->GetPointStyle());
    EXPECT_EQ(0, column->GetPrecision());
    EXPECT_TRUE(column->GetAutomaticDecimal());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_UNITS"), column->GetUnits());
    EXPECT_EQ(0, column->GetDataType());
    EXPECT_FALSE(column->GetLocked());
    EXPECT_EQ(0u, column->GetNumCells());
    EXPECT_FALSE(column->GetAutomaticInterval());
}

// The column has the data set as its parent but is never inserted into it. The search for the
// newest column therefore ends at Second and does not find the new column itself.
TEST_F(ColumnProperties, TheNameTakenOverIsTheNewestColumns)
{
    NewColumn(L"First");
    NewColumn(L"Second");
    GColumn column(mDataSet); // not linked: it finds the newest linked one
    EXPECT_EQ(L"Second", column.GetName());
}

// Sets the fields of the source away from their defaults, copies once, then checks what arrived,
// what stayed behind and which columns now broadcast to the copy. A field added to the column
// belongs in one of these groups.
TEST_F(ColumnProperties, CopyTakesTheListedFieldsAndTheCells)
{
    GColumn* source = NewColumn(L"Source");
    GColumn* errors = NewColumn(L"Errors");
    // Created before the source is altered, so this column keeps a default look. Target is created
    // later and takes its look from this newest column, not from Source. The altered values found
    // in Target can therefore have come only through the copy.
    GColumn* protectors = NewColumn(L"Protectors");
    source->SetUnits(L"m/s");
    source->SetCollectionTimeUnit(2);
    source->SetLocked(true);
    source->SetUserEditable(false);
    source->SetDataType(1);
    source->SetStartTime(1000);
    source->SetTimeOfDayFormat(L"hh:mm");
    source->SetPointStyle(7);
    source->SetPointSize(3);
    source->SetPointInterval(10);
    source->SetAutomaticInterval(true);
    source->SetUseErrorCalculations(true);
    source->SetErrorFixed(false);
    source->SetErrorConstant(false);
    source->SetErrorValue(4);
    source->SetErrorColumnID(errors->GetID());
    source->SetForceScientific(true);
    source->SetUseProtectorColumn(true);
    source->SetProtectorColumnID(protectors->GetID());
    source->SetGaugetonCalcEquation(L"x*2");
    source->GenerateData(0, 5, 50, 5, 2, 3);
    // Empties the generated cells but leaves the generation settings, which are checked on the
    // copy further down. The cells that count are the four filled in below.
    source->ClearData(false);
    source->SetUserCreated(false);
    source->SetStartCollectTime(77);
    source->SetCalculationEnabled(false);
    source->SetMatchTag(L"Time");
    source->SetAllowUserDelete(false);
    // The role matters for the data type: the source is given type 1 above, yet the copy ends with
    // type 0 because it carries a geographic role.
    source->SetGeoRole(3, 1);
    source->SetSensorColumn(true);
    source->SetSensorInputColumn(true);
    source->SetTakenUpByTables(false);
    // Message 602 turns the writing of cells off. The copy must still have it on, since this state
    // is not copied.
    source->Message(602, nullptr);
    source->SetMatchedToOldSensor(true);
    source->SetShowLiveReadout(true);
    // Four cells of different kinds: two numbers, a text and a struck-out number. Only 3 and 9
    // count for the extremes, so the maximum is 9 in row 1, counted from 0.
    Fill(*source, {Num(3), Num(9), Text(L"t"), Num(-2, GCell::kStruckOut)});
    // Message 81 notes how many rows exist at this moment. It has to come after the fill, so that
    // the number noted is 4, the value expected in the copy.
    source->Message(81, nullptr);
    source->SetPrecisionFollowsCollection(true);

    GColumn* target = NewColumn(L"Target");
    // A group ID of its own, set before the copy, shows that copying leaves the target's group
    // alone.
    target->SetGroupID(4444);
    target->Copy(source);
    EXPECT_EQ(L"Source", target->GetName());
    EXPECT_EQ(L"m/s", target->GetUnits());
    EXPECT_EQ(2, target->GetCollectionTimeUnit());
    EXPECT_TRUE(target->GetLocked());
    EXPECT_FALSE(target->GetUserEditable());
    EXPECT_EQ(0, target->GetDataType()) << "the copy's geographic role makes it a number column";
    EXPECT_EQ(1000, target->GetStartTime());
    EXPECT_EQ(L"hh:mm", target->GetTimeOfDayFormat());
    EXPECT_EQ(7, target->GetPointStyle());
    EXPECT_EQ(3, target->GetPointSize());
    EXPECT_EQ(10, target->GetPointInterval());
    EXPECT_TRUE(target->GetAutomaticInterval());
    EXPECT_TRUE(target->GetUseErrorCalculations());
    EXPECT_FALSE(target->GetErrorFixed());
    EXPECT_FALSE(target->GetErrorConstant());
    EXPECT_EQ(4, target->GetErrorValue());
    EXPECT_EQ(errors->GetID(), target->GetErrorColumnID());
    EXPECT_TRUE(target->GetForceScientific());
    EXPECT_TRUE(target->GetUseProtectorColumn());
    EXPECT_EQ(protectors->GetID(), target->GetProtectorColumnID());
    EXPECT_EQ(L"x*2", target->GetGaugetonCalcEquation());
    EXPECT_TRUE(target->GetGenerateValues());
    EXPECT_EQ(0, target->GetGenerateType());
    EXPECT_EQ(50, target->GetGenerateEnd());
    EXPECT_EQ(2, target->GetNameStart());
    EXPECT_TRUE(target->GetPrecisionFollowsCollection());
    EXPECT_FALSE(target->GetUserCreated());
    EXPECT_EQ(77, target->GetStartCollectTime());
    EXPECT_EQ(4, target->GetRowsBeforeCollection());
    EXPECT_FALSE(target->GetCalculationEnabled());
    EXPECT_EQ(L"Time", target->GetMatchTag());
    EXPECT_FALSE(target->GetAllowUserDelete());
    EXPECT_EQ(3, target->GetGeoRole());
    EXPECT_EQ(1, target->GetGeoDisplay());
    // Compares whole cells, so the text cell and the struck-out mark must arrive as well as the
    // numbers.
    EXPECT_EQ(source->GetCells(), target->GetCells());
    // The cached extremes came with the cells.
    double value = 0;
    std::int32_t row = 0;
    EXPECT_TRUE(target->GetMax(value, &row, false));
    EXPECT_EQ(9, value);
    EXPECT_EQ(1, row);
    // Not copied.
    EXPECT_FALSE(target->GetSensorColumn());
    EXPECT_FALSE(target->GetSensorInputColumn());
    EXPECT_TRUE(target->GetTakenUpByTables());
    EXPECT_TRUE(target->GetWriteCells());
    EXPECT_FALSE(target->GetMatchedToOldSensor());
    EXPECT_FALSE(target->GetShowLiveReadout());
    EXPECT_EQ(4444, target->GetGroupID());
    // The copy now hears the error and protector columns.
    EXPECT_TRUE(errors->IsBroadcastTarget(target->GetID()));
    EXPECT_TRUE(protectors->IsBroadcastTarget(target->GetID()));

    // Without a role the data type is copied as it is.
    GColumn* clock = NewColumn(L"Clock");
    clock->SetDataType(2);
    // A second copy onto the same target. It must also clear the role left by the first one, or
    // the data type 2 would be turned into 0 again.
    target->Copy(clock);
    EXPECT_EQ(2, target->GetDataType());
    EXPECT_EQ(0, target->GetGeoRole());

    // An object of another type, though it shares a base class with the columns. Copying from it
    // must raise the assertion instead of reading column fields it does not have.
    GQZTData notAColumn(66, nullptr);
    EXPECT_ASSERTION(target->Copy(&notAColumn), "GColumn::Copy");
}

// Guards the cached extremes of a column whose cells are replaced by a copy. The old cells reach
// from -50 to 50 and the new ones from 1 to 2, so a leftover value would stand out in either
// direction.
TEST_F(ColumnProperties, CopyingCellsOverAnotherColumnsCellsLeavesNoStaleExtremes)
{
    GColumn* source = NewColumn(L"Source");
    Fill(*source, {Num(1), Num(2)});
    GColumn* target = NewColumn(L"Target");
    Fill(*target, {Num(50), Num(-50)});
    double value = 0;
    // Asked for its effect, not its result: it makes the target work out its maximum of 50 before
    // the copy, so that there is a cached value which could go stale.
    target->GetMax(value, nullptr, false);
    target->Copy(source);
    EXPECT_TRUE(target->GetMax(value, nullptr, false));
    EXPECT_EQ(2, value);
    EXPECT_TRUE(target->GetMin(value, nullptr, false));
    EXPECT_EQ(1, value);
}

TEST_F(ColumnProperties, SetUnitsRaisesTheReadoutFlagOnlyOnAChange)
{
    GColumn* column = NewColumn(L"X");
    column->SetUnits(L"m");
    // The first SetUnits was itself a change, so the flag is lowered here. Otherwise the check
    // after the repeated unit would see the flag from that first call.
    column->SetReadoutChanged(false);
    column->SetUnits(L"m");
    EXPECT_FALSE(column->GetReadoutChanged());
    column->SetUnits(L"cm");
    EXPECT_TRUE(column->GetReadoutChanged());
    EXPECT_EQ(L"cm", column->GetUnits());

    // Without a data world there is no column to tell, and nothing fails.
    GColumn lonely(nullptr);
    lonely.SetUnits(L"s");
    EXPECT_EQ(L"s", lonely.GetUnits());
}

// Pins the four label forms against each other. They treat time columns differently: the name with
// units and the parenthesized form show the time format for data types 1 and 3, while the short
// and the qualified forms keep to the units.
TEST_F(ColumnProperties, Labels)
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* shortName;
        const wchar_t* units;
        int dataType;
        const wchar_t* nameWithUnits;
        const wchar_t* shortNameWithUnits;
        const wchar_t* parenthesized;
        const wchar_t* qualified;
    };
    // In the third row, data type 1 with unit s gives Time (hh:mm) but T (s). In the fourth there
    // is no unit, so the short form is a bare T while the long one still shows the format. An
    // empty short name falls back to the first letter of the name, and an empty name leaves just
    // the space and the unit.
    const Case cases[] = {
        {L"Temp", L"T", L"°C", 0, L"Temp (°C)", L"T (°C)", L"(°C)", L"Run 1|Temp (°C)"},
        {L"Temp", L"", L"", 0, L"Temp", L"T", L"", L"Run 1|Temp"},
        {L"Time", L"", L"s", 1, L"Time (hh:mm)", L"T (s)", L"(hh:mm)", L"Run 1|Time (s)"},
        {L"Time", L"", L"", 3, L"Time (hh:mm)", L"T", L"(hh:mm)", L"Run 1|Time"},
        {L"", L"", L"m", 0, L" (m)", L" (m)", L"(m)", L"Run 1| (m)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.nameWithUnits));
        GColumn* column = NewColumn(c.name);
        // Set in each case, even when empty, because a new column takes over the short name of the
        // one before it. Without this call a case would depend on the case that ran before.
        column->SetShortName(c.shortName);
        column->SetUnits(c.units);
        column->SetDataType(c.dataType);
        // Number columns get the format too, which shows that data type 0 ignores it.
        column->SetTimeOfDayFormat(L"hh:mm");
        EXPECT_EQ(c.nameWithUnits, column->GetNameWithUnits());
        EXPECT_EQ(c.shortNameWithUnits, column->GetShortNameWithUnits());
        EXPECT_EQ(c.parenthesized, column->GetParenthesizedUnits());
        EXPECT_EQ(c.qualified, column->GetQualifiedNameWithUnits());
    }
}

// Fixes the order of precedence: the equation of a calculating source comes first, then the
// read-only text of a locked column, then the dashes.
TEST_F(ColumnProperties, InfoText)
{
    GCalcColumnSource calc(nullptr);
    calc.SetEquation(L"\"X\"*2");
    struct Case
    {
        int sourceID;
        bool locked;
        const wchar_t* text;
    };
    // Must be declared before the table and outlive it, because the rows keep pointers into this
    // string.
    const std::wstring readOnly = GTextUtils::GetStringByKey(L"ZUZI_INFO_READ_ONLY");
    const Case cases[] = {
        {0, false, L"---"},
        {0, true, readOnly.c_str()},
        {calc.GetID(), false, L"\"X\"*2"},
        {calc.GetID(), true, L"\"X\"*2"},
        {mListener.GetID(), true, readOnly.c_str()},
        {99999, false, L"---"},
    };
    GColumn* column = NewColumn(L"X");
    for (const Case& c : cases)
    {
        // Beside the calculating source, the table tries no source at all, an object that is no
        // calculating source and an ID that names no source. None of these has an equation to
        // show, so the lock alone decides.
        column->SetDataSourceID(c.sourceID);
        column->SetLocked(c.locked);
        EXPECT_EQ(c.text, column->GetInfoText()) << c.sourceID << " " << c.locked;
        std::wstring text;
        // Message 80 is the second way to the same text: the caller passes a string and the column
        // fills it. Both ways must agree.
        column->Message(80, &text);
        EXPECT_EQ(c.text, text);
    }
}

// Replaces the point-interval entries of the string table for one test.
class StPointIntervals
{
public:
    // Writes a small string file with an automatic entry first, then one numbered entry for each
    // interval, then the last entry with an empty text, and reads it into the shared string
    // tables. An empty list leaves nothing between the first and last entries.
    explicit StPointIntervals(const std::vector<const char*>& intervals)
    {
        std::ofstream file(mFolder.Path() / "intervals.txt");
        file << "ZUZI_PP_INTERVAL_AUTOMATIC \"Automatic\"\n";
        // Makes the keys differ, so three intervals become entries ending in TEST0, TEST1 and
        // TEST2 in the order given.
        int n = 0;
        for (const char* interval : intervals)
            file << "ZUZI_PP_INTERVAL_TEST" << n++ << " \"" << interval << "\"\n";
        file << "ZUZI_PP_INTERVAL_LAST \"\"\n";
        // The file is read again below while the stream is still in scope. Closing it first makes
        // sure that the whole text has left the buffer.
        file.close();
        GTextUtils::GetStringByKey(L"ZUZI_BLANK"); // the support tables first
        EXPECT_TRUE(GTextUtils::ReadStringsFromFile(mFolder.Wide("intervals.txt")));
    }
    // The string tables are shared by the whole program, so the test entries must go when the
    // object does. The checks on the shipped entries after the loop depend on this.
    ~StPointIntervals() { GTextUtils::DiscardStringTables(); }
    // A copy would discard the shared tables a second time, possibly while the other object still
    // needs its entries.
    StPointIntervals(const StPointIntervals&) = delete;
    StPointIntervals& operator=(const StPointIntervals&) = delete;

private:
    TestFolder mFolder;
};

// Checks the choice of the nearest entry, its ties and its ends, first with made-up tables and
// then with the shipped one.
TEST(ColumnPointInterval, SnapsToTheNearestAllowedInterval)
{
    struct Case
    {
        std::vector<const char*> intervals;
        int n;
        int snapped;
    };
    // For 7 the entry 5 is 2 away and 10 is 3 away, so 5 wins. For 5 between 4 and 6 the distances
    // are equal and the larger entry is taken. Values beyond either end give the end entry: -3
    // becomes 1 and 1000 becomes 5. With no intervals at all the result is 1.
    const Case cases[] = {
        {{"1", "2", "5", "10", "20"}, 7, 5},
        {{"4", "6"}, 5, 6},
        {{}, 7, 1},
        {{"1", "2", "5"}, 2, 2},
        {{"1", "2", "5"}, -3, 1},
        {{"1", "2", "5"}, 1000, 5},
        {{"2", "2x", "9"}, 3, 2},
    };
    for (const Case& c : cases)
    {
        // Lives for one round of the loop, so each case starts without the intervals of the one
        // before.
        StPointIntervals intervals(c.intervals);
        EXPECT_EQ(c.snapped, GColumn::SnapPointInterval(c.n)) << c.n;
    }
    // The shipped entries.
    EXPECT_EQ(10, GColumn::SnapPointInterval(12));
    // From 13 it is 2 up to 15 and 3 down to 10, whereas 12 above lies nearer to 10.
    EXPECT_EQ(15, GColumn::SnapPointInterval(13));
    EXPECT_EQ(100, GColumn::SnapPointInterval(5000));
}

// Each option has a flag beside its value, and a value counts only when its flag is set. The
// return value tells whether anything changed, which is separate from whether a message is sent.
TEST_F(ColumnProperties, DisplayOptionsApplyOnlyWhatIsSet)
{
    GColumn* column = NewColumn(L"X");
    Listen(*column);

    SColumnDisplayOptions unchanged;
    // The flag is set but the value equals the current one. That must count as no change: a false
    // result and no message.
    unchanged.precisionSet = true;
    unchanged.precision = column->GetPrecision();
    EXPECT_FALSE(column->SetDisplayOptions(unchanged));
    EXPECT_FALSE(column->SetDisplayOptions(SColumnDisplayOptions()));
    EXPECT_TRUE(mListener.Messages().empty());

    struct Case
    {
        const char* name;
        std::function<void(SColumnDisplayOptions&)> set;
        std::vector<int> messages;
        std::function<bool(GColumn&)> check;
    };
    // Using errors sends 97, the value or kind of the error sends 98, and both together send 97
    // before 98. Point style, colour and significant figures return true but send nothing from
    // here. The rows share one column and build on each other: turning errors off is a change only
    // because an earlier row turned them on.
    const std::vector<Case> cases = {
        {"point style",
         [](SColumnDisplayOptions& o) { o.pointStyleSet = true, o.pointStyle = 4; },
         {},
         [](GColumn& c) { return c.GetPointStyle() == 4; }},
        {"error use",
         [](SColumnDisplayOptions& o) { o.errorCalculationsSet = true, o.useErrorCalculations = true; },
         {97},
         [](GColumn& c) { return c.GetUseErrorCalculations(); }},
        {"error value",
         [](SColumnDisplayOptions& o) { o.errorValueSet = true, o.errorValue = 3; },
         {98},
         [](GColumn& c) { return c.GetErrorValue() == 3; }},
        {"error use and kind",
         [](SColumnDisplayOptions& o)
         {
             // Both flags are raised while both values are false, so a false value is applied like
             // any other and is not taken for an absent one.
             o.errorCalculationsSet = o.errorFixedSet = true;
             o.useErrorCalculations = false;
             o.errorFixed = false;
         },
         {97, 98},
         [](GColumn& c) { return !c.GetUseErrorCalculations() && !c.GetErrorFixed(); }},
        {"colour",
         [](SColumnDisplayOptions& o) { o.colorSet = true, o.color = GXColor::GetStandardColor(7); },
         {},
         [](GColumn& c) { return c.GetColor().standardIndex == 7; }},
        {"significant figures",
         [](SColumnDisplayOptions& o) { o.decimalPlacesModeSet = true, o.decimalPlacesMode = false; },
         {},
         [](GColumn& c) { return !c.GetUseDecimalPlaces() && !c.GetAutomaticDecimal(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the messages of the previous row, since the list is compared as a whole.
        mListener.Clear();
        SColumnDisplayOptions options;
        c.set(options);
        EXPECT_TRUE(column->SetDisplayOptions(options));
        EXPECT_EQ(c.messages, mListener.Messages());
        EXPECT_TRUE(c.check(*column));
    }
}

// Turning automatic precision on works out the decimals from the stored cells at once. 1.25 needs
// two and 3.5 needs one; the struck-out 0.125 would need three but is left out, so the result is
// 2.
TEST_F(ColumnProperties, AutomaticPrecisionFromDisplayOptionsFitsTheStoredValues)
{
    GColumn* column = NewColumn(L"X");
    // Automatic is turned off and the precision set to 5, so that turning it on is a real change
    // and the 2 cannot be a value that was already there.
    column->SetAutomaticDecimal(false);
    column->SetPrecision(5);
    Fill(*column,
         {Num(1.25), Num(3.5), Num(0.125, GCell::kStruckOut), GCell(4, GCell::kValid, GCell::kNumber, L"4")});
    SColumnDisplayOptions options;
    options.automaticPrecisionSet = true;
    options.automaticPrecision = true;
    EXPECT_TRUE(column->SetDisplayOptions(options));
    EXPECT_TRUE(column->GetAutomaticDecimal());
    EXPECT_EQ(2, column->GetPrecision());
    EXPECT_EQ(L"", column->GetCellText(3)); // cached texts emptied
}

// Reads the options of one column and applies them to another. The options read out have their
// flags set, so they can be applied as they are.
TEST_F(ColumnProperties, DisplayOptionsRoundTrip)
{
    GColumn* a = NewColumn(L"A");
    a->SetPointStyle(3);
    a->SetPointSize(4);
    a->SetUseErrorCalculations(true);
    a->SetErrorConstant(false);
    a->SetAutomaticDecimal(false);
    a->SetPrecision(2);
    const SColumnDisplayOptions options = a->GetDisplayOptions();
    EXPECT_TRUE(options.pointStyleSet && options.errorColumnSet && options.automaticPrecisionSet);
    EXPECT_TRUE(options.protectorColumnChoices.empty());
    // No error column has been chosen, and the index is then 0.
    EXPECT_EQ(0, options.errorColumnIndex);

    // B takes over the point size and the use of errors from A as soon as it is created. The point
    // style, the precision and the automatic setting start from defaults, so these are the values
    // that show the options were applied.
    GColumn* b = NewColumn(L"B");
    b->SetDisplayOptions(options);
    const SColumnDisplayOptions copied = b->GetDisplayOptions();
    EXPECT_EQ(3, copied.pointStyle);
    EXPECT_EQ(4, copied.pointSize);
    EXPECT_TRUE(copied.useErrorCalculations);
    EXPECT_FALSE(copied.errorConstant);
    EXPECT_FALSE(copied.automaticPrecision);
    EXPECT_EQ(2, copied.precision);
}

// Setting a reference does two things: it stores the ID and adds this column to the broadcast list
// of the column referred to. The result is true only when the ID changed.
TEST_F(ColumnProperties, ErrorAndProtectorColumnsHearTheirUsers)
{
    GColumn* column = NewColumn(L"X");
    GColumn* errors = NewColumn(L"E");
    GColumn* other = NewColumn(L"O");
    EXPECT_TRUE(column->SetErrorColumnID(errors->GetID()));
    EXPECT_FALSE(column->SetErrorColumnID(errors->GetID()));
    EXPECT_TRUE(errors->IsBroadcastTarget(column->GetID()));
    EXPECT_TRUE(column->SetErrorColumnID(other->GetID()));
    EXPECT_TRUE(errors->IsBroadcastTarget(column->GetID())); // the old list stays
    // The ID is stored even though it names an object that is no column, but no broadcast link is
    // made to it.
    EXPECT_TRUE(column->SetProtectorColumnID(mListener.GetID()));
    EXPECT_EQ(mListener.GetID(), column->GetProtectorColumnID());
    EXPECT_TRUE(mListener.GetBroadcastToVector().empty()); // not a column
}

TEST_F(ColumnProperties, VisibilityChangesAreBroadcast)
{
    GColumn* column = NewColumn(L"X");
    Listen(*column);
    // The column is visible already, so this call changes nothing and must stay silent.
    column->SetVisible(true);
    EXPECT_TRUE(mListener.Messages().empty());
    column->SetVisible(false);
    EXPECT_FALSE(column->IsVisible());
    EXPECT_EQ(std::vector<int>{103}, mListener.Messages());
    // Message 103 has to say which column changed, since a listener may follow several.
    EXPECT_EQ(std::vector<int>{column->GetID()}, mListener.mVisibilityIDs);
}

// A change in a column that this one depends on is passed on in this column's own name, so that a
// chain of dependants learns of it step by step.
TEST_F(ColumnProperties, ChangesTravelOnToDependants)
{
    GColumn* column = NewColumn(L"X");
    GColumn* other = NewColumn(L"Y");
    Listen(*column);
    for (int message : {54, 83, 92, 94, 552})
    {
        SCOPED_TRACE(message);
        mListener.Clear();
        EXPECT_EQ(0, column->Message(message, other));
        // ASSERT rather than EXPECT, because the next line reads the first entry and there would
        // be none if nothing had been sent.
        ASSERT_EQ(std::vector<int>{message}, mListener.Messages());
        EXPECT_EQ(column, mListener.mReceived[0].second);
        mListener.Clear();
        // A message naming the column itself as the origin is not passed on. This keeps a column
        // from answering its own broadcast with another one.
        column->Message(message, column);
        EXPECT_TRUE(mListener.Messages().empty());
    }

    // Rows changed: passed on as this column's rows.
    mListener.Clear();
    // The range names the other column. What goes out must name this column instead, because its
    // listeners look up rows by the ID in the range.
    SColumnRowRange range{other->GetID(), 2, 5, true};
    column->Message(95, &range);
    ASSERT_EQ(std::vector<int>{95}, mListener.Messages());
    EXPECT_EQ(std::vector<int>{column->GetID()}, mListener.mRangeColumnIDs);
    mListener.Clear();
    // A range that already names this column is its own news coming back, and a null range names
    // no column. Neither is passed on.
    SColumnRowRange own{column->GetID(), 0, 1, false};
    column->Message(95, &own);
    column->Message(95, nullptr);
    EXPECT_TRUE(mListener.Messages().empty());
}

// Message 553 carries a pointer to the ID of a deleted object. Only a reference equal to that ID
// is set to 0, and 77 and 78 stand for references that must survive.
TEST_F(ColumnProperties, DeletedColumnsAreForgotten)
{
    struct Case
    {
        const char* name;
        bool error, protector; // which references name the deleted column
    };
    const Case cases[] = {{"both", true, true}, {"error only", true, false}, {"protector only", false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GColumn* column = NewColumn(L"X");
        const int deleted = 4321;
        column->SetErrorColumnID(c.error ? deleted : 77);
        column->SetProtectorColumnID(c.protector ? deleted : 78);
        int id = deleted;
        column->Message(553, &id);
        EXPECT_EQ(c.error ? 0 : 77, column->GetErrorColumnID());
        EXPECT_EQ(c.protector ? 0 : 78, column->GetProtectorColumnID());
        // A null pointer is ignored for this message, unlike message 557, which asserts on it.
        column->Message(553, nullptr);
    }
}

// Message 557 carries a pair of the old and the new ID. References equal to the old one are
// replaced, and others stay.
TEST_F(ColumnProperties, RenumberedIDsReachTheErrorAndProtectorColumns)
{
    GColumn* column = NewColumn(L"X");
    column->SetErrorColumnID(12);
    column->SetProtectorColumnID(12);
    // All three references hold 12, so a single message has to change each of them to 40 rather
    // than stop at the first match.
    column->SetDataSourceID(12);
    GStdObject::IDPair pair{12, 40};
    column->Message(557, &pair);
    EXPECT_EQ(40, column->GetErrorColumnID());
    EXPECT_EQ(40, column->GetProtectorColumnID());
    EXPECT_EQ(40, column->GetDataSourceID());
    // No reference holds 13 any more or ever did, so 40 must stay.
    GStdObject::IDPair other{13, 50};
    column->Message(557, &other);
    EXPECT_EQ(40, column->GetErrorColumnID());

    EXPECT_ASSERTION(column->Message(557, nullptr), "GColumn::Message");
}

TEST_F(ColumnProperties, MessagesThatFillTextsOrChangeFlags)
{
    GColumn* column = NewColumn(L"Temp");
    column->SetUnits(L"K");
    Listen(*column);
    std::wstring text;
    for (int message : {73, 75})
    {
        // Emptied each time, so that the text found for 75 cannot be left over from 73.
        text.clear();
        column->Message(message, &text);
        EXPECT_EQ(L"Temp", text) << message;
    }
    column->Message(79, &text);
    EXPECT_EQ(L"K", text);

    Fill(*column, {Num(1), Num(2)});
    column->Message(81, nullptr);
    // Message 81 notes the two rows present, and 82 sets the number back to 0 without touching the
    // cells.
    EXPECT_EQ(2, column->GetRowsBeforeCollection());
    column->Message(82, nullptr);
    EXPECT_EQ(0, column->GetRowsBeforeCollection());
    column->Message(602, nullptr);
    EXPECT_FALSE(column->GetWriteCells());
    column->Message(601, nullptr);
    EXPECT_TRUE(column->GetWriteCells());
    // Drops whatever the steps above have sent, so that the single 94 checked below belongs to the
    // clearing of the cells by message 78.
    mListener.Clear();
    column->Message(78, nullptr);
    EXPECT_EQ(0u, column->GetNumCells());
    EXPECT_EQ(std::vector<int>{94}, mListener.Messages());
    // A message the column does not know is no error and returns 0.
    EXPECT_EQ(0, column->Message(12345, nullptr));

    // These messages write into the caller's string, so a null pointer must raise the assertion.
    for (int message : {73, 75, 79})
        EXPECT_ASSERTION(column->Message(message, nullptr), "GColumn::Message");
    // Sent by the acquisition controller, which must exist.
    EXPECT_ASSERTION(column->Message(308, nullptr), "GetDUDBrain");
}

using ColumnPropertiesWithController = DataWorldWithControllerTest;

// Message 308: a collection is being prepared; the columns of the latest run
// note its collect mode.
TEST_F(ColumnPropertiesWithController, ColumnsOfTheLatestRunNoteTheCollectMode)
{
    GColumn* latest = NewColumn(L"Time");
    auto* other = new GDataSet(mWorld);
    mWorld->InsertObject(other, 0, false);
    auto* stored = new GColumn(other);
    other->InsertObject(stored, 0, false);
    // Marks the fixture's data set as the latest run. The other data set, added above, then stands
    // for an older stored run.
    mDataSet->SetLatest(true);

    mController.GetCollectionRecord(true)->SetCollectMode(2);
    // Both columns get the same message and return 0. Only the column in the latest run takes over
    // mode 2, while the stored one keeps 0, so that older data does not change its record of how
    // it was collected.
    for (GColumn* column : {latest, stored})
        EXPECT_EQ(0, column->Message(308, nullptr));
    EXPECT_EQ(2, latest->GetLastDataCollectedMode());
    EXPECT_EQ(0, stored->GetLastDataCollectedMode());
}

// Message 192 stops and 193 restarts the sources of the columns whose IDs are in the list. It
// takes both a listed column and a source of a computing type: of the two types here, 27 is
// stopped and 30 is left running.
TEST_F(ColumnProperties, ReplaysStopAndRestartComputedColumns)
{
    CountingFilterSource histogram(27);
    CountingFilterSource notComputed(30);
    GColumn* computed = NewColumn(L"Counts");
    computed->SetDataSourceID(histogram.GetID());
    GColumn* plain = NewColumn(L"Plain");
    plain->SetDataSourceID(notComputed.GetID());

    std::vector<int> ids = {plain->GetID(), computed->GetID()};
    computed->Message(192, &ids);
    plain->Message(192, &ids);
    EXPECT_FALSE(histogram.AcceptsBroadcasts());
    EXPECT_TRUE(notComputed.AcceptsBroadcasts());
    // Neither a null list nor a list without this column may restart the source, so the histogram
    // still refuses broadcasts after both calls.
    computed->Message(193, nullptr);
    std::vector<int> others = {plain->GetID()};
    computed->Message(193, &others);
    EXPECT_FALSE(histogram.AcceptsBroadcasts());
    EXPECT_TRUE(histogram.mFiltered.empty());
    computed->Message(193, &ids);
    EXPECT_TRUE(histogram.AcceptsBroadcasts());
    // Exactly one recomputation runs on the restart, and it is asked for with a null column rather
    // than with the column that got the message.
    EXPECT_EQ(std::vector<GColumn*>{nullptr}, histogram.mFiltered);
}

TEST_F(ColumnProperties, DebugTrace)
{
    GColumn* column = NewColumn(L"Temp");
    column->SetDataType(4);
    // Three cells, one of them struck out: the trace counts 3 cells but 2 valid ones, with -1 and
    // 4 as extremes.
    Fill(*column, {Num(4), Num(-1), Num(2, GCell::kStruckOut)});
    double value = 0;
    column->GetMin(value, nullptr, false);
    column->GetMax(value, nullptr, false);
    column->SetMatchTag(L"Time");
    column->SetLocked(true);
    column->SetSensorColumn(true);
    std::wostringstream traces;
    // The dump stream is a global pointer to a local object. It must be set back to null before
    // the test ends, or later traces would write to a stream that no longer exists.
    GUtils::SetDebugDumpStream(&traces);
    column->Message(57, nullptr);
    // Set between the two traces, so the first is written without a source line and the second
    // with one.
    column->SetDataSourceID(105);
    column->DebugTrace();
    GUtils::SetDebugDumpStream(nullptr);
    const std::wstring text = traces.str();
    const std::wstring lines = L"    Num Cells: 3 Num Valid Cells: 2\n"
                               L"    Min: -1 Max: 4 CheckSorted: 1 Sorted: 0\n"
                               L"    Locked: 1 TreatAsText: 1\n"
                               L"    NumDependentPoints: 1MatchTag Time\n"
                               L"    SensorColumn 1 SensorInputColumn 0\n";
    EXPECT_NE(std::wstring::npos, text.find(lines)) << GTextUtils::ConvertWideToNarrow(text);
    EXPECT_NE(std::wstring::npos, text.find(lines + L"    DataSourceID 105\n"));
    // The first and the last position agree, so the source line occurs once, from the second
    // trace. The check above has already ruled out that it is missing altogether.
    EXPECT_EQ(text.find(L"DataSourceID 105"), text.rfind(L"DataSourceID 105"));
}
} // namespace

namespace
{
// Message 555 makes a column ask for the deletion of its source if that source computes. A source
// that merely delivers data stays, and the deletion waits until pending messages are delivered.
TEST_F(ColumnProperties, AComputingSourceGoesWithItsColumn)
{
    GStdObject holder(13, nullptr); // as the source server holds sources
    // Created on the heap and inserted into the holder, because the delivery below really deletes
    // it.
    auto* filter = new CountingFilterSource(26, &holder);
    holder.InsertObject(filter, 0, false);
    auto* plain = new GDataSource(25, &holder);
    holder.InsertObject(plain, 0, false);
    // Noted now because the pointer cannot be followed after the deletion. Looking up the ID is
    // the way to ask whether the object still exists.
    const int filterID = filter->GetID();
    const int plainID = plain->GetID();

    GColumn* computed = NewColumn(L"Calc");
    computed->SetDataSourceID(filterID);
    GColumn* imported = NewColumn(L"Imported");
    imported->SetDataSourceID(plainID);

    imported->Message(555, nullptr);
    // Has to be checked before the computed column gets its message, which leaves a deletion
    // pending.
    EXPECT_FALSE(GMessenger::IsMessagePending(38));
    computed->Message(555, nullptr);
    // Deleted later, never inside the column's handler.
    EXPECT_EQ(filter, GStdObject::GetObjectPtrFromID(filterID));
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(filterID));
    EXPECT_EQ(plain, GStdObject::GetObjectPtrFromID(plainID));
}
} // namespace
