// Column number formats: the record a column builds, values and differences
// as text (numbers, times of day, latitudes), typed text back into numbers,
// and the texts of rows for tables and exports.
#include "DataTestSupport.h"

#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace
{
using ColumnFormat = DataWorldTest;

std::wstring NaNText()
{
    return GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER");
}

SNumberFormat Format(int style, int precision)
{
    SNumberFormat format;
    format.style = style;
    format.precision = precision;
    return format;
}

SNumberFormat TimeOfDay(std::int64_t startTime, int timeUnit, const std::wstring& pattern = L"hh:mm:ss")
{
    SNumberFormat format;
    format.dataType = 1;
    format.timeOfDayFormat = pattern;
    format.startTime = startTime;
    format.timeUnit = timeUnit;
    return format;
}

SNumberFormat Latitude(double precision = 3)
{
    SNumberFormat format = Format(1, static_cast<int>(precision));
    format.geoRole = 1;
    return format;
}

std::wstring ValueText(double value, const SNumberFormat& format)
{
    std::wstring text = L"unchanged";
    GColumn::FormatValueWithFormat(value, &text, format);
    return text;
}

std::wstring DifferenceText(double a, double b, const SNumberFormat& format)
{
    std::wstring text = L"unchanged";
    GColumn::FormatDifference(a, b, &text, format);
    return text;
}
} // namespace

TEST_F(ColumnFormat, TheRecordFollowsThePrecisionModeTheGeographicDisplayAndTheTimeUnit)
{
    GColumn* column = NewColumn(L"Position");
    column->SetAutomaticDecimal(false);
    column->SetPrecision(3);
    struct Case
    {
        bool decimalPlaces;
        bool scientific;
        int style;
    };
    for (const Case& c :
         {Case{true, false, 1}, Case{false, false, 2}, Case{true, true, 4}, Case{false, true, 4}})
    {
        column->SetUseDecimalPlaces(c.decimalPlaces);
        column->SetForceScientific(c.scientific);
        const SNumberFormat format = column->GetNumberFormat();
        EXPECT_EQ(c.style, format.style) << c.decimalPlaces << c.scientific;
        EXPECT_EQ(3, format.precision);
        EXPECT_EQ(2, format.geoDecimals);
    }

    // A latitude shown as UTM takes one decimal place whatever its own precision.
    column->SetGeoRole(1, 2);
    SNumberFormat format = column->GetNumberFormat();
    EXPECT_EQ(1, format.style);
    EXPECT_EQ(1, format.precision);
    EXPECT_EQ(1, format.geoRole);
    EXPECT_EQ(2, format.geoDisplay);
    column->SetGeoRole(3, 2); // altitude: its own precision
    EXPECT_EQ(3, column->GetNumberFormat().precision);

    // The time unit: the collection's unit, else the units text (seconds when unknown).
    column->SetDataType(2);
    column->SetStartTime(1234567);
    column->SetTimeOfDayFormat(L"hh:mm");
    column->SetCollectionTimeUnit(-1);
    column->SetUnits(L"furlongs");
    format = column->GetNumberFormat();
    EXPECT_EQ(1, format.timeUnit);
    EXPECT_EQ(2, format.dataType);
    EXPECT_EQ(1234567, format.startTime);
    EXPECT_EQ(L"hh:mm", format.timeOfDayFormat);
    column->SetUnits(GTextUtils::GetStringByKey(L"ZUZI_MINUTES_ABBREVIATION"));
    EXPECT_EQ(2, column->GetNumberFormat().timeUnit);
    column->SetCollectionTimeUnit(0);
    EXPECT_EQ(0, column->GetNumberFormat().timeUnit);
}

TEST(ColumnValueText, NumbersFollowTheirStyleAndWhatIsNoNumberShowsAsNotANumber)
{
    struct Case
    {
        double value;
        SNumberFormat format;
        std::wstring text;
    };
    const Case cases[] = {
        {1.23456, Format(1, 2), L"1.23"},
        {1.0, Format(2, 3), L"1.00"},
        {12345.678, Format(4, 2), L"1.23E+004"},
        {1.0 / 3.0, Format(0, 2), L"0.333333333333"},
        {-0.001, Format(1, 1), L"0.0"},
        {kNaN, Format(1, 2), NaNText()},
        {kInf, Format(0, 0), NaNText()},
        {-kInf, Latitude(), NaNText()},
        // A time too large for any calendar has no time of day.
        {1e300, TimeOfDay(0, 1), NaNText()},
        {kNaN, TimeOfDay(0, 1), NaNText()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, ValueText(c.value, c.format)) << c.value;

    GColumn::FormatValueWithFormat(1.0, nullptr, Format(1, 2)); // nothing to write into
}

TEST(ColumnValueText, TimesOfDayAreWholeSecondsFromTheStartTimeInTheTimeUnit)
{
    ScopedTimeZone zone("UTC");
    const std::int64_t noon = ScopedTimeZone::Local(2024, 3, 5, 12, 0, 0);
    EXPECT_EQ(L"12:00:59", ValueText(59.9, TimeOfDay(noon, 1)));
    EXPECT_EQ(L"12:01:30", ValueText(1.5, TimeOfDay(noon, 2)));
    EXPECT_EQ(L"13:00:00", ValueText(1.0, TimeOfDay(noon, 3)));
    EXPECT_EQ(L"12:00:02", ValueText(2500.0, TimeOfDay(noon, 0)));
    EXPECT_EQ(L"11:59:59", ValueText(-0.5, TimeOfDay(noon, 1))); // floored, not cut
    EXPECT_EQ(L"03/05/24 12:00:10", ValueText(10.0, TimeOfDay(noon, 1, L"MM/DD/YY hh:mm:ss")));
}

TEST(ColumnValueText, DifferencesOfTimesRoundTheirSmallestPart)
{
    const SNumberFormat seconds = TimeOfDay(0, 1);
    auto elapsed = [](double d, bool fraction, bool secondsShown, bool minutes)
    { return GTimeUtils::ConvertSecondsToElapsedTimeString(d, true, fraction, secondsShown, minutes); };

    // More than a day: seconds are dropped and minutes rounded.
    EXPECT_EQ(elapsed(90061 + 29.9 + 0.5, false, false, true), DifferenceText(1000, 91061, seconds));
    EXPECT_EQ(L"1d:01h:01m", DifferenceText(1000, 91061, seconds));
    EXPECT_EQ(L"1d:01h:02m", DifferenceText(0, 90061 + 31, seconds));
    // Short differences show everything.
    EXPECT_EQ(elapsed(10, true, true, true), DifferenceText(5, 15, seconds));
    EXPECT_EQ(elapsed(7200, true, true, true), DifferenceText(0, 7200, seconds)); // the bounds are strict
    EXPECT_EQ(elapsed(7200.5 + 0.5, false, true, true), DifferenceText(0, 7200.5, seconds));
    // More than three days: only days and hours, to the nearest hour.
    EXPECT_EQ(elapsed(4 * 86400 + 1794 + 0.5, false, true, false), DifferenceText(0, 4 * 86400, seconds));
    // In the column's time unit.
    EXPECT_EQ(elapsed(90, true, true, true), DifferenceText(1.0, 2.5, TimeOfDay(0, 2)));

    // Numbers and what is not finite: the magnitude of the difference.
    EXPECT_EQ(L"2.50", DifferenceText(5, 2.5, Format(1, 2)));
    EXPECT_EQ(NaNText(), DifferenceText(kNaN, 2, seconds));
    EXPECT_EQ(L"0.500", DifferenceText(45.0, 45.5, Latitude()));
    GColumn::FormatDifference(1, 2, nullptr, seconds);
}

TEST(ColumnValueText, TypedTextBecomesTheNumberItStandsFor)
{
    ScopedTimeZone zone("UTC");
    const std::int64_t noon = ScopedTimeZone::Local(2024, 3, 5, 12, 0, 0);
    struct Case
    {
        std::wstring text;
        SNumberFormat format;
        double expected;
        std::int32_t position;
        std::int32_t length;
    };
    const Case cases[] = {
        {L"12abc", Format(1, 2), 12.0, -1, 0},
        {L"abc", Format(1, 2), kNaN, -1, 0},
        {L"-1.5e3", Format(0, 0), -1500.0, -1, 0},
        {L"45.25", Latitude(), 45.25, -1, 0},
        // An unreadable latitude gives the default and marks the whole text.
        {L"north", Latitude(), 7.0, 0, 5},
        {L"12:00:30", TimeOfDay(noon, 1), 30.0, -1, 0},
        {L"12:01:30", TimeOfDay(noon, 2), 1.5, -1, 0},
        {L"11:00:00", TimeOfDay(noon, 3), -1.0, -1, 0},
    };
    for (const Case& c : cases)
    {
        std::int32_t position = 99;
        std::int32_t length = 99;
        const double value = GColumn::TextToValue(c.text, c.format, 7.0, &position, &length);
        EXPECT_TRUE(SameNumber(c.expected, value)) << c.text.size() << " " << value;
        EXPECT_EQ(c.position, position);
        EXPECT_EQ(c.length, length);
    }
    EXPECT_EQ(2.0, GColumn::TextToValue(L"2", Format(1, 1), 0.0)); // without error outputs

    // What a column writes, it reads back.
    std::wstring text;
    GColumn::FormatValueWithFormat(3725.0, &text, TimeOfDay(noon, 1));
    EXPECT_EQ(3725.0, GColumn::TextToValue(text, TimeOfDay(noon, 1), 0.0));
}

TEST_F(ColumnFormat, ATextColumnShowsTheRowItsValueNames)
{
    GColumn* names = NewColumn(L"Names");
    names->SetDataType(4);
    for (const wchar_t* name : {L"ant", L"bee", L"cat", L"dog", L"eel"})
        names->AppendText(name);
    struct Case
    {
        double value;
        std::wstring text;
    };
    for (const Case& c : {Case{3.7, L"dog"}, Case{0.0, L"ant"}, Case{-0.5, L"ant"}, Case{7.0, L"unchanged"},
                          Case{5.0, L"unchanged"}, Case{kNaN, NaNText()}, Case{-1.0, NaNText()},
                          Case{1e20, NaNText()}, Case{-kInf, NaNText()}})
    {
        std::wstring text = L"unchanged";
        names->FormatValue(c.value, &text);
        EXPECT_EQ(c.text, text) << c.value;
    }

    // Other columns use their own record, or the one given.
    GColumn* numbers = NewColumn(L"Numbers");
    numbers->SetAutomaticDecimal(false);
    numbers->SetPrecision(1);
    std::wstring text;
    numbers->FormatValue(2.25, &text);
    EXPECT_EQ(L"2.2", text);
    const SNumberFormat three = Format(1, 3);
    numbers->FormatValue(2.25, &text, &three);
    EXPECT_EQ(L"2.250", text);
    numbers->FormatValue(2.25, nullptr);
}

TEST_F(ColumnFormat, RowTextsForTablesExportsAndLabels)
{
    GColumn* column = NewColumn(L"Mixed");
    column->SetAutomaticDecimal(false);
    column->SetPrecision(2);
    Fill(*column, {Num(1.23456), Num(2.5, GCell::kStruckOut), Text(L"abc"), Blank(), Num(kNaN),
                   Text(L"gone", GCell::kStruckOut)});
    struct Case
    {
        std::uint32_t row;
        std::wstring cellRaw, cell, value, rowValueRaw, rowValue;
        bool rowTextRaw;
        std::wstring rowTextRawText;
        bool rowTextFound;
        std::wstring rowText;
    };
    const std::wstring nan = NaNText();
    const Case cases[] = {
        {0, L"1.23456", L"1.23", L"1.23", L"1.23456", L"1.23", true, L"1.23456", true, L"1.23"},
        // Struck out: shown in a table and to raw readers, left out otherwise.
        {1, L"2.5", L"", L"2.50", L"2.5", L"", true, L"2.5", false, L""},
        {2, L"abc", L"abc", L"abc", L"", L"", true, L"abc", true, L"abc"},
        {3, L"", L"", L"", L"", L"", false, L"", false, L""},
        // A number cell without a number, in a column no calculation fills:
        // a cell left empty, shown empty; its row value keeps the text.
        {4, L"", L"", L"", nan, L"", true, nan, false, L""},
        {5, L"gone", L"gone", L"gone", L"", L"", false, L"", false, L""},
        {6, L"", L"", L"", L"", L"", false, L"", false, L""}, // past the end
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(c.cellRaw, column->GetCellString(c.row, true));
        EXPECT_EQ(c.cell, column->GetCellString(c.row, false));
        EXPECT_EQ(c.value, column->GetValueString(c.row));
        EXPECT_EQ(c.rowValueRaw, column->FormatRowValue(c.row, true));
        EXPECT_EQ(c.rowValue, column->FormatRowValue(c.row, false));
        std::wstring text;
        EXPECT_EQ(c.rowTextRaw, column->GetRowText(c.row, text, true));
        EXPECT_EQ(c.rowTextRawText, text);
        text.clear();
        EXPECT_EQ(c.rowTextFound, column->GetRowText(c.row, text, false));
        EXPECT_EQ(c.rowText, text);
    }

    // A text column shows its number cells as texts in tables and exports,
    // and its numbers as numbers, never as the texts of other rows.
    GColumn* names = NewColumn(L"Names");
    names->SetDataType(4);
    names->SetAutomaticDecimal(false);
    names->SetPrecision(1);
    Fill(*names, {Text(L"ant"), Text(L"bee"), Num(1.0)});
    EXPECT_EQ(L"", names->GetCellString(2, false));
    EXPECT_EQ(L"", names->GetValueString(2));
    std::wstring text;
    EXPECT_TRUE(names->GetRowText(2, text, false));
    EXPECT_EQ(L"1.0", text);
    EXPECT_EQ(L"1.0", names->FormatRowValue(2, false));
}
