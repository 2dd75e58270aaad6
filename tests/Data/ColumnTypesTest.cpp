// Data types of a column and the conversion of its cells, time-of-day axis
// labels and typed times, and the geographic roles and displays of GPS
// columns with the program-wide display.
#include "DataTestSupport.h"

#include "GDocument.h"
#include "GGeoDataUtils.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace
{
// Expected texts are looked up by key rather than written out, so the tests hold for whatever
// wording the string table has.
std::wstring T(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Test messages are narrow streams, so wide names have to be converted before they can be printed.
std::string N(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// The geographic display and the message queue belong to the whole program rather than to a data
// world. The fixture therefore resets the display on both sides of each test and empties the queue
// afterwards, or one test's outcome would depend on another's. With both flags false the reset
// touches no column.
class ColumnTypes : public DataWorldTest
{
protected:
    ColumnTypes() { GGeoDataUtils::SetGlobalGeoDisplayType(0, false, false); }
    ~ColumnTypes() override
    {
        GGeoDataUtils::SetGlobalGeoDisplayType(0, false, false);
        GMessenger::ClearPendingMessages();
    }
};

// A cell that becomes text keeps its number beside the text, which the expected cells spell out. A
// cell that was already text passes through unchanged.
TEST_F(ColumnTypes, NumbersToTextAndBack)
{
    GColumn* column = NewColumn(L"Mass");
    Fill(*column, {Num(1.5), Num(-0.000125), Num(123456789.25), Text(L"kept")});

    EXPECT_TRUE(column->SetDataType(4));
    EXPECT_EQ(Describe(std::vector<GCell>{Text(L"1.5", GCell::kValid, 1.5),
                                          Text(L"-0.000125", GCell::kValid, -0.000125),
                                          Text(L"123456789.25", GCell::kValid, 123456789.25), Text(L"kept")}),
              Describe(column->GetCells()));

    EXPECT_TRUE(column->SetDataType(0));
    double value = 0.0;
    // The result of GetValue is asserted first because value still holds its earlier content when
    // a row has no number.
    ASSERT_TRUE(column->GetValue(0, value, true));
    EXPECT_EQ(1.5, value);
    ASSERT_TRUE(column->GetValue(2, value, true));
    EXPECT_EQ(123456789.25, value);
    EXPECT_FALSE(column->SetDataType(0)) << "an unchanged type reports no change";
}

TEST_F(ColumnTypes, TextsToNumbers)
{
    struct Case
    {
        GCell cell;
        // Text that does not begin with a number, empty text and a blank cell all become an empty
        // number.
        GCell number;
    } cases[] = {
        {Text(L"2.5"), Num(2.5)},  {Text(L"12abc"), Num(12.0)}, // the number at the start of the text
        {Text(L"abc"), Num(kNaN)}, {Text(L""), Num(kNaN)},
        {Blank(), Num(kNaN)},      {Num(4.0), Num(4.0)}, // a number cell of a text column keeps its number
    };
    for (const Case& c : cases)
    {
        // Each case needs a fresh column: the conversion happens on a change of type, and the
        // previous column has already been changed to 0.
        GColumn* column = NewColumn(L"Labels");
        column->SetDataType(4);
        Fill(*column, {c.cell});
        column->SetDataType(0);
        // The descriptions are compared instead of the cells because NaN does not equal itself.
        EXPECT_EQ(Describe(c.number), Describe(column->GetCells().at(0))) << Describe(c.cell);
    }
}

// Types 1, 2 and 3 store plain numbers just as type 0 does, so moving among the four must leave
// value, state and kind alone, even for struck-out and blank cells.
TEST_F(ColumnTypes, NumbersBecomeTimesOfDayUntouched)
{
    GColumn* column = NewColumn(L"Clock");
    const std::vector<GCell> cells{Num(3600.0), Num(kNaN), Num(7.5, GCell::kStruckOut),
                                   Num(kNaN, GCell::kBlank)};
    Fill(*column, cells);
    // The list ends in 0 and repeats no neighbour, so each step is a real change and SetDataType
    // must return true.
    for (int type : {1, 2, 3, 0})
    {
        EXPECT_TRUE(column->SetDataType(type));
        EXPECT_EQ(Describe(cells), Describe(column->GetCells())) << "type " << type;
    }
}

// Typing text into a number column keeps it as text; giving the column a
// role (which asks for a number column it already is) must not turn that
// text into a stale number.
TEST_F(ColumnTypes, AnUnchangedTypeLeavesTheCells)
{
    GColumn* column = NewColumn(L"Track");
    column->AppendValue(45.5);
    column->SetCellFromText(1, L"lost signal");
    const std::vector<GCell> before = column->GetCells();
    // Without a text cell in the number column the comparison at the end would pass whatever
    // SetGeoRole did.
    ASSERT_EQ(GCell::kText, before[1].kind);

    column->SetGeoRole(4, 0);
    EXPECT_EQ(0, column->GetDataType());
    EXPECT_EQ(Describe(before), Describe(column->GetCells()));
}

// The zone is a member, so it is set after the base fixture is built and given back before that
// fixture is torn down; the whole test body runs in the zone of its parameter.
class ColumnTimesOfDay : public ColumnTypes, public ::testing::WithParamInterface<std::string>
{
protected:
    ScopedTimeZone mZone{GetParam().c_str()};
};

TEST_P(ColumnTimesOfDay, TimesToTextAndBack)
{
    const std::wstring format = T(L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME3");
    // Starting late in the evening makes the times cross midnight: 1500 minutes is 25 hours. Where
    // clocks go forward on 10 March 2024, as in New York, the last time falls at 00:30 on 11 March
    // instead of 23:30 on the 10th, so adding hours to the clock reading would go wrong.
    const std::int64_t start = ScopedTimeZone::Local(2024, 3, 9, 22, 30);
    GColumn* column = NewColumn(L"Clock");
    column->SetTimeOfDayFormat(format);
    column->SetStartTime(start);
    column->SetCollectionTimeUnit(2); // minutes
    // The type is set before the cells are filled in, so the numbers go in as times and the change
    // to type 4 below is the first conversion they see.
    column->SetDataType(2);
    Fill(*column, {Num(0.0), Num(61.5), Num(1500.0), Num(kNaN), Num(1e300), Num(-kInf), Text(L"kept")});

    ASSERT_TRUE(column->SetDataType(4));
    const std::vector<GCell> cells = column->GetCells();
    for (std::uint32_t row : {0u, 1u, 2u})
    {
        const double minutes = row == 0 ? 0.0 : row == 1 ? 61.5 : 1500.0;
        // The texts are built from whole seconds: 61.5 minutes are 3690 seconds and 1500 minutes
        // are 90000.
        const auto seconds = static_cast<std::int64_t>(minutes * 60.0);
        EXPECT_EQ(GTimeUtils::ConvertToTimeOfDayFormat(seconds, format, start, true), cells[row].text);
        EXPECT_EQ(GCell::kText, cells[row].kind);
    }
    // Cells that name no time read as not a number, not as the start time.
    for (std::uint32_t row : {3u, 4u, 5u})
        EXPECT_EQ(T(L"ZUZI_NOT_A_NUMBER"), cells[row].text) << "row " << row;
    EXPECT_EQ(L"kept", cells[6].text);

    // Back to times: the texts give the times again, in the column's time
    // unit (whole seconds).
    ASSERT_TRUE(column->SetDataType(2));
    double value = 0.0;
    // These values come back exactly because each is a whole number of seconds; a fraction of a
    // second would be lost in the text.
    const double expected[] = {0.0, 61.5, 1500.0};
    for (std::uint32_t row : {0u, 1u, 2u})
    {
        ASSERT_TRUE(column->GetValue(row, value, true)) << "row " << row;
        EXPECT_EQ(expected[row], value) << "row " << row;
    }
    // The text for not a number must not be read as a time, so row 3 gives no value again.
    EXPECT_FALSE(column->GetValue(3, value, true));
}

TEST_P(ColumnTimesOfDay, TickLabels)
{
    const std::wstring format = T(L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME");
    const std::int64_t start = ScopedTimeZone::Local(2024, 1, 9, 22);
    // Taken as the difference of two local times rather than as a fixed two hours, so it stays
    // right in a zone whose clocks change that night.
    const std::int64_t nextMidnight = ScopedTimeZone::Local(2024, 1, 10) - start;
    GColumn* column = NewColumn(L"Clock");
    column->SetTimeOfDayFormat(format);
    column->SetStartTime(start);
    // The ticks are in the unit named here, so the tick at 30 stands for 1800 seconds.
    column->SetUnits(T(L"ZUZI_MINUTES_ABBREVIATION"));
    const std::vector<double> ticks{0.0,
                                    30.0,
                                    kNaN,
                                    static_cast<double>(nextMidnight) / 60.0,
                                    static_cast<double>(nextMidnight) / 60.0 + 90.0,
                                    1e300,
                                    -1e9};
    // Builds the expected label from seconds after the start; withDate says whether the date is
    // written too.
    auto label = [&](std::int64_t seconds, bool withDate)
    { return GTimeUtils::ConvertToTimeOfDayFormat(seconds, format, start, withDate); };

    struct Case
    {
        int type;
        std::vector<bool> dates;
    } cases[] = {
        // The start time shown for a time before 1970 is another day again.
        {2, {true, false, false, true, false, false, true}},
        {1, {true, true, true, true, true, true, true}},
        {3, {true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases)
    {
        column->SetDataType(c.type);
        const std::vector<std::wstring> labels = column->ComputeTimeOfDayTickStrings(ticks);
        // Asserted rather than expected, because the lines below index the labels by tick.
        ASSERT_EQ(ticks.size(), labels.size());
        EXPECT_EQ(label(0, true), labels[0]) << "type " << c.type;
        EXPECT_EQ(label(1800, c.dates[1]), labels[1]) << "type " << c.type;
        EXPECT_EQ(L"", labels[2]) << "a tick that is not a number has no label";
        EXPECT_EQ(label(nextMidnight, c.dates[3]), labels[3]) << "type " << c.type;
        EXPECT_EQ(label(nextMidnight + 5400, c.dates[4]), labels[4]) << "type " << c.type;
        EXPECT_EQ(L"", labels[5]) << "a tick beyond any time has no label";
        // A time before 1970 shows the start time.
        EXPECT_EQ(label(0, c.dates[6]), labels[6]) << "type " << c.type;
    }
}

TEST_P(ColumnTimesOfDay, TypedTimes)
{
    const std::wstring format = T(L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME");
    const std::int64_t start = ScopedTimeZone::Local(2024, 7, 1, 8);
    GColumn* column = NewColumn(L"Clock");
    column->SetTimeOfDayFormat(format);
    column->SetStartTime(start);
    column->SetUnits(T(L"ZUZI_MINUTES_ABBREVIATION"));
    // 7200 seconds after the start should be read back as 120, the same time in the column's
    // minutes.
    const std::wstring text = GTimeUtils::ConvertToTimeOfDayFormat(7200, format, start, true);

    // The column still has type 0 here, so even a well-formed time is ignored and the given
    // default comes back. Once it is a time column, an empty text falls back to the default too.
    EXPECT_EQ(-1.0, column->ParseTimeOfDayValue(-1.0, text)) << "a number column keeps the default";
    column->SetDataType(1);
    EXPECT_EQ(120.0, column->ParseTimeOfDayValue(-1.0, text));
    EXPECT_EQ(-1.0, column->ParseTimeOfDayValue(-1.0, L""));
}

// Runs each TEST_P above once for each zone in the list, with TestName making the test names.
INSTANTIATE_TEST_SUITE_P(Zones, ColumnTimesOfDay, ::testing::ValuesIn(ScopedTimeZone::CalendarZones()),
                         ScopedTimeZone::TestName);

// --- Geographic roles and displays ---

TEST_F(ColumnTypes, DisplaysRenameLatitudeAndLongitude)
{
    // Displays 0 and 1 share names and differ in units: degrees for 0 and none for 1. Display 2
    // changes names and units together, to northing or easting in metres. A null units entry
    // stands for an empty string.
    struct Case
    {
        int role;
        int display;
        const wchar_t* name;
        const wchar_t* shortName;
        const wchar_t* units;
    } cases[] = {
        {1, 0, L"ZUZI_SENSORMAP_GPS_LAT_COLUMN_NAME", L"ZUZI_SENSORMAP_GPS_LAT_SNAME_BASE",
         L"ZUZI_SENSORMAP_UNITS_DEGREES"},
        {1, 1, L"ZUZI_SENSORMAP_GPS_LAT_COLUMN_NAME", L"ZUZI_SENSORMAP_GPS_LAT_SNAME_BASE", nullptr},
        {1, 2, L"ZUZI_GPS_UNIT_UTM_NORTHING_LONG", L"ZUZI_GPS_UNIT_UTM_NORTHING_SHORT",
         L"ZUZI_SENSORMAP_UNITS_METERS"},
        {2, 0, L"ZUZI_SENSORMAP_GPS_LONG_COLUMN_NAME", L"ZUZI_SENSORMAP_GPS_LONG_SNAME_BASE",
         L"ZUZI_SENSORMAP_UNITS_DEGREES"},
        {2, 1, L"ZUZI_SENSORMAP_GPS_LONG_COLUMN_NAME", L"ZUZI_SENSORMAP_GPS_LONG_SNAME_BASE", nullptr},
        {2, 2, L"ZUZI_GPS_UNIT_UTM_EASTING_LONG", L"ZUZI_GPS_UNIT_UTM_EASTING_SHORT",
         L"ZUZI_SENSORMAP_UNITS_METERS"},
    };
    // One column goes through all the cases in turn, so each must fully replace the names and
    // units left by the one before. It starts as type 4 to show that taking a role makes it a
    // number column.
    GColumn* column = NewColumn(L"Position");
    column->SetDataType(4);
    column->SetGeoRole(1, 0);
    EXPECT_EQ(0, column->GetDataType()) << "a geographic column holds numbers";
    for (const Case& c : cases)
    {
        column->SetGeoRole(c.role, c.display);
        EXPECT_EQ(c.display, column->GetGeoDisplay());
        // The column's own name does not count as taken.
        EXPECT_EQ(T(c.name), column->GetName()) << c.role << "/" << c.display;
        EXPECT_EQ(T(c.shortName), column->GetShortName()) << c.role << "/" << c.display;
        EXPECT_EQ(c.units ? T(c.units) : L"", column->GetUnits()) << c.role << "/" << c.display;
    }

    // Another role only stores the display.
    GColumn* speed = NewColumn(L"Pace");
    speed->SetUnits(L"m/s");
    // Role 4 is neither latitude nor longitude, so its name and units must survive even the
    // display that renames those two.
    speed->SetGeoRole(4, 2);
    EXPECT_EQ(2, speed->GetGeoDisplay());
    EXPECT_EQ(L"Pace", speed->GetName());
    EXPECT_EQ(L"m/s", speed->GetUnits());
}

TEST_F(ColumnTypes, RenamedColumnsGetUniqueNames)
{
    // Takes the plain name first, so the latitude column has to add a space and a 2. The short
    // name gets no number.
    GColumn* other = NewColumn(T(L"ZUZI_GPS_UNIT_UTM_NORTHING_LONG"));
    GColumn* latitude = NewColumn(L"Lat");
    latitude->SetGeoRole(1, 0);
    // Listening starts after the role is set, so the renaming done by SetGeoRole is not counted.
    Listen(*latitude);

    latitude->SetGeoDisplay(2);
    const std::wstring space = T(L"ZUZI_SPACE");
    EXPECT_EQ(T(L"ZUZI_GPS_UNIT_UTM_NORTHING_LONG") + space + L"2", latitude->GetName());
    EXPECT_EQ(T(L"ZUZI_GPS_UNIT_UTM_NORTHING_SHORT"), latitude->GetShortName());
    EXPECT_EQ(T(L"ZUZI_SENSORMAP_UNITS_METERS"), latitude->GetUnits());
    EXPECT_EQ(T(L"ZUZI_GPS_UNIT_UTM_NORTHING_LONG"), other->GetName());
    const std::vector<int> messages = mListener.Messages();
    EXPECT_EQ(1, std::count(messages.begin(), messages.end(), 91)) << "the final name is announced once";
}

TEST_F(ColumnTypes, RolesFromMatchTags)
{
    // Tags must match exactly: lower case or extra letters give role 0.
    struct Case
    {
        const wchar_t* tag;
        int role;
    } cases[] = {
        {L"GPS_LAT", 1},       {L"GPS_LONG", 2}, {L"GPS_ALT", 3},      {L"GPS_SPEED", 4},
        {L"GPS_DIRECTION", 5}, {L"gps_lat", 0},  {L"GPS_LATITUDE", 0}, {L"", 0},
    };
    for (const Case& c : cases)
    {
        GColumn* column = NewColumn(L"Sensor");
        // A display set beforehand shows that taking a role from a tag, or finding none, leaves
        // the display as it was.
        column->SetGeoDisplay(1);
        column->SetGeoRoleFromMatchTag(c.tag);
        EXPECT_EQ(c.role, column->GetGeoRole()) << N(c.tag);
        EXPECT_EQ(1, column->GetGeoDisplay()) << N(c.tag);
    }
}

// A document double that reads as written by an older program.
class OlderDocument : public GDocument
{
public:
    OlderDocument() : GDocument(false) {}
    // Says yes to this one set of creators only, so a check made with other values treats the
    // document as a current one.
    bool IsReadingFileOlderThan(const std::wstring& forCreator2, const std::wstring& forCreator1,
                                const std::wstring& forCreator0) const override
    {
        return forCreator2 == L"1.0" && forCreator1 == L"3.1" && forCreator0 == L"3.1";
    }
};

TEST_F(ColumnTypes, RolesInferredAfterOpening)
{
    GStdObject garminSource(39, nullptr);
    GStdObject fileSource(25, nullptr);
    // The source type can settle the role. Type 39 allows altitude, which a column without a
    // source is refused, and type 25 blocks even a latitude name. The longitude case shows that
    // the name may have other words around it and may be the English one.
    struct Case
    {
        std::wstring name;
        int source;
        int dataType;
        int role;
    } cases[] = {
        {T(L"ZUZI_SENSORMAP_GPS_LAT_COLUMN_NAME"), 0, 0, 1},
        {L"GPS " + T(L"ZUZI_SENSORMAP_GPS_LONG_COLUMN_NAME_ENGLISH") + L" 2", 0, 0, 2},
        {T(L"ZUZI_SENSORMAP_GPS_SPEED_COLUMN_NAME"), 39, 0, 4},
        {T(L"ZUZI_SENSORMAP_GPS_DIRECTION_COLUMN_NAME"), 0, 2, 5},
        {T(L"ZUZI_SENSORMAP_GPS_ALT_COLUMN_NAME"), 39, 0, 3},
        {T(L"ZUZI_SENSORMAP_GPS_ALT_COLUMN_NAME"), 0, 0, 0}, // altitude only from a GPS source
        {T(L"ZUZI_SENSORMAP_GPS_LAT_COLUMN_NAME"), 25, 0, 0},
        {L"Temperature", 0, 0, 0},
        // A text column stays one: its texts would all become NaN.
        {T(L"ZUZI_SENSORMAP_GPS_LAT_COLUMN_NAME"), 0, 4, 0},
    };
    for (const Case& c : cases)
    {
        GColumn* column = NewColumn(c.name);
        column->SetDataType(c.dataType);
        column->AppendText(L"N 44");
        // The column stores the ID of its source object, not the type, so the type in the table is
        // first mapped to one of the two objects above.
        column->SetDataSourceID(c.source == 39   ? garminSource.GetID()
                                : c.source == 25 ? fileSource.GetID()
                                                 : 0);
        column->Message(147, nullptr);
        EXPECT_EQ(c.role, column->GetGeoRole()) << N(c.name) << " from source type " << c.source;
        // An inferred role makes the column type 0, even from time type 2 in the direction case.
        // Without a role the type stays as it was.
        EXPECT_EQ(c.role != 0 ? 0 : c.dataType, column->GetDataType()) << N(c.name);
        if (c.dataType == 4)
        {
            EXPECT_EQ(Describe(Text(L"N 44")), Describe(column->GetCells().at(0)));
        }
        // The source objects are locals that end with this test, so each column lets go of its
        // source before they do.
        column->SetDataSourceID(0);
    }
}

TEST_F(ColumnTypes, AStoredDisplayBecomesProgramWide)
{
    GColumn* longitude = NewColumn(L"Lon");
    longitude->SetGeoRole(2, 0);
    GColumn* latitude = NewColumn(L"Lat");
    latitude->SetGeoRole(1, 0);
    GColumn* plain = NewColumn(L"Plain");
    // As read from a document saved in UTM.
    latitude->SetGeoDisplay(2);
    // Clears what the setup queued, so the messages checked at the end must come from the two
    // calls in the loop.
    GMessenger::ClearPendingMessages();

    // Either message must carry the latitude's display over to the whole program. The reset at the
    // end of a pass leaves the columns alone, so on the second pass the longitude is already at 2
    // and it is the program-wide type that shows message 147 at work.
    for (int message : {148, 147})
    {
        latitude->Message(message, nullptr);
        EXPECT_EQ(2, GGeoDataUtils::GetGlobalGeoDisplayType());
        EXPECT_EQ(2, longitude->GetGeoDisplay());
        EXPECT_EQ(T(L"ZUZI_GPS_UNIT_UTM_EASTING_LONG"), longitude->GetName());
        EXPECT_EQ(0, plain->GetGeoDisplay()) << "columns without a role are not re-formatted";
        GGeoDataUtils::SetGlobalGeoDisplayType(0, false, false);
    }
    for (int message : {573, 337, 186})
        EXPECT_TRUE(GMessenger::IsMessagePending(message)) << message;
    EXPECT_TRUE(GMessenger::IsMessagePending(174));
}

TEST_F(ColumnTypes, ColumnsOfOlderDocumentsMayBeDeleted)
{
    auto* document = new OlderDocument;
    // The older document must be in the data world before message 147 is sent, since the
    // permission to delete depends on the age of the file being read.
    mBrain.InsertObject(document, 0, false);
    GColumn* untagged = NewColumn(L"Notes");
    // Deleting is switched off first so that the true expected below can only come from message
    // 147. The tagged column gets the same message and must stay protected.
    untagged->SetAllowUserDelete(false);
    GColumn* tagged = NewColumn(L"Time");
    tagged->SetMatchTag(L"Time");

    untagged->Message(147, nullptr);
    tagged->Message(147, nullptr);
    EXPECT_TRUE(untagged->GetAllowUserDelete());
    EXPECT_FALSE(tagged->GetAllowUserDelete());
}

TEST_F(ColumnTypes, TheProgramWideDisplay)
{
    GColumn* latitude = NewColumn(L"Lat");
    latitude->SetGeoRole(1, 0);
    GMessenger::ClearPendingMessages();

    // Neither flag: only the type changes.
    GGeoDataUtils::SetGlobalGeoDisplayType(1, false, false);
    EXPECT_EQ(1, GGeoDataUtils::GetGlobalGeoDisplayType());
    EXPECT_EQ(0, latitude->GetGeoDisplay());
    EXPECT_FALSE(GMessenger::IsMessagePending(573));

    // The same type again changes nothing, whatever the flags.
    GGeoDataUtils::SetGlobalGeoDisplayType(1, true, true);
    EXPECT_EQ(0, latitude->GetGeoDisplay());
    EXPECT_FALSE(GMessenger::IsMessagePending(573));

    // The first flag alone moves the columns that have a role to the new display, but queues no
    // message 573.
    GGeoDataUtils::SetGlobalGeoDisplayType(2, true, false);
    EXPECT_EQ(2, latitude->GetGeoDisplay());
    EXPECT_FALSE(GMessenger::IsMessagePending(573));
}
} // namespace
