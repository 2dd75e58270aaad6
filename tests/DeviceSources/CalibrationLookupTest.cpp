// Which calibration of a sensor's list fits: by auto-ID value, units, page
// and storage kind, by pretty units, by ID name and position; the default
// calibration, unique ID names, storage descriptions and equal layouts.
#include "GTextUtils.h"
#include "SCalibrationRecord.h"
#include "SSensorRecord.h"
#include "ZIVACommon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A page index of -1 marks a calibration that is no smart-sensor page. Without pretty units the
// plain units serve for both, so "V" is its own pretty text while "degC" is given the degree sign
// separately.
SCalibrationRecord Calibration(const std::wstring& idName, int idValue, const std::wstring& units,
                               int storageKind, int ddsIndex = -1, const std::wstring& prettyUnits = L"")
{
    SCalibrationRecord record;
    record.idName = idName;
    record.idValue = idValue;
    record.units = units;
    record.prettyUnits = prettyUnits.empty() ? units : prettyUnits;
    record.storageKind = storageKind;
    record.ddsIndex = ddsIndex;
    return record;
}

// A sensor with auto-IDs 10 to 12: two catalogue calibrations of "V" (the
// second the default), one of "mV" for ID 11, two smart-sensor pages.
SSensorRecord Sensor()
{
    SSensorRecord sensor;
    sensor.idName = L"TEST";
    // The range runs from the base for the given count: 10 + 3 - 1 makes 12 the last value, so 9
    // and 13 lie just outside.
    sensor.baseAutoID = 10;
    sensor.numAutoIDs = 3;
    sensor.defaultCalibrationIDName = L"V2";
    // The order matters. V1 stands before the default V2 with the same ID and units, so a result
    // shows whether the lookup took the first match or preferred the default. MV at position 2
    // splits the ID 10 entries, so counting by position and counting by ID give different answers.
    sensor.calibrations = {Calibration(L"V1", 10, L"V", 2),
                           Calibration(L"V2", 10, L"V", 2),
                           Calibration(L"MV", 11, L"mV", 2),
                           Calibration(L"P0", 10, L"V", 1, 0),
                           Calibration(L"P1", 10, L"V", 1, 1),
                           Calibration(L"T", 12, L"degC", 2, -1, L"\u00B0C"),
                           Calibration(L"TF", 12, L"degF", 2, -1, L"\u00B0 F")};
    return sensor;
}
} // namespace

TEST(CalibrationLookup, FindCalibrationRecord)
{
    const SSensorRecord sensor = Sensor();
    const std::wstring volts = L"V";
    const std::wstring millivolts = L"mV";
    const std::wstring none = L"ohm";
    const struct
    {
        // Each criterion has a value that switches it off: 0 for the auto-ID, null for the units,
        // -1 for page and kind. With just ID 10 and "V" the first match V1 is returned; adding
        // kind 2 makes the default V2 win; adding page 1 instead leaves P1.
        const char* name;
        int autoID;
        const std::wstring* units;
        int page;
        int kind;
        const wchar_t* found; // null: nothing
    } cases[] = {
        {"the first of the units", 10, &volts, -1, -1, L"V1"},
        {"kind 2: the default wins over an earlier one", 10, &volts, -1, 2, L"V2"},
        {"page -1 picks no catalogue calibration out", 0, nullptr, -1, -1, L"V1"},
        {"the page asked for", 10, &volts, 1, -1, L"P1"},
        {"page 0 of the smart pages", 10, nullptr, 0, 1, L"P0"},
        {"kind 1 without a page: the first page", 10, nullptr, -1, 1, L"P0"},
        {"another auto-ID value", 11, nullptr, -1, -1, L"MV"},
        {"any auto-ID value, by units", 0, &millivolts, -1, -1, L"MV"},
        {"units compared exactly", 10, &none, -1, -1, nullptr},
        {"below the range", 9, nullptr, -1, -1, nullptr},
        {"above the range, though a record carries it", 13, nullptr, -1, -1, nullptr},
    };
    // The copy holds a calibration with ID 13 although the range still ends at 12. A miss on it
    // therefore comes from the range check and not from the lack of a matching record.
    SSensorRecord wider = sensor;
    wider.calibrations.push_back(Calibration(L"X", 13, L"V", 2));
    for (const auto& c : cases)
    {
        // A fresh record for each row keeps a name found earlier from passing as this row's
        // result.
        SCalibrationRecord found;
        const SSensorRecord& record = c.autoID == 13 ? wider : sensor;
        EXPECT_EQ(c.found != nullptr,
                  ZIVACommon::FindCalibrationRecord(record, &found, c.autoID, c.units, c.page, c.kind))
            << c.name;
        if (c.found)
        {
            EXPECT_EQ(c.found, found.idName) << c.name;
        }
    }
}

TEST(CalibrationLookup, ByPrettyUnits)
{
    const SSensorRecord sensor = Sensor();
    const struct
    {
        // The pretty lookup is looser than the one by plain units: letter case, spaces and the
        // degree sign do not count. The degree sign is C2 B0 in UTF-8, so text read one byte at a
        // time shows an extra U+00C2 before it, which must be ignored as well.
        const char* name;
        std::wstring pretty;
        int autoID;
        int kind;
        const wchar_t* found;
    } cases[] = {
        {"as written", L"\u00B0C", 12, -1, L"T"},
        {"without the degree sign", L"C", 12, -1, L"T"},
        {"letter case", L"\u00B0c", 0, -1, L"T"},
        {"a degree read as two bytes", L"\u00C2\u00B0C", 12, -1, L"T"},
        {"spaces", L" \u00B0 F ", 12, -1, L"TF"},
        {"kind 2: the default wins", L"v", 10, 2, L"V2"},
        {"the first of any kind", L"V", 10, -1, L"V1"},
        {"kind 1", L"V", 10, 1, L"P0"},
        {"other units", L"K", 12, -1, nullptr},
        // A value the hardware reported that the sensor does not have.
        {"outside the auto-ID range", L"V", 40, -1, nullptr},
    };
    for (const auto& c : cases)
    {
        SCalibrationRecord found;
        EXPECT_EQ(c.found != nullptr,
                  ZIVACommon::GetCalibrationRecordByPrettyUnits(sensor, &found, c.pretty, c.autoID, c.kind))
            << c.name;
        if (c.found)
        {
            EXPECT_EQ(c.found, found.idName) << c.name;
        }
    }
}

TEST(CalibrationLookup, ByNameUnitsAndPosition)
{
    const SSensorRecord sensor = Sensor();
    SCalibrationRecord found;
    EXPECT_TRUE(ZIVACommon::FindCalibrationRecordByIDName(sensor, &found, L"MV"));
    EXPECT_EQ(11, found.idValue);
    // A null target is allowed and turns the call into a mere test for existence.
    EXPECT_TRUE(ZIVACommon::FindCalibrationRecordByIDName(sensor, nullptr, L"P1"));
    EXPECT_FALSE(ZIVACommon::FindCalibrationRecordByIDName(sensor, &found, L""));
    // Names are compared with letter case, unlike pretty units, so "mv" does not find "MV".
    EXPECT_FALSE(ZIVACommon::FindCalibrationRecordByIDName(sensor, &found, L"mv"));
    // This lookup goes by the plain units "degF", not by the pretty text with the degree sign.
    EXPECT_TRUE(ZIVACommon::FindCalibrationRecordByUnits(sensor, &found, L"degF"));
    EXPECT_EQ(L"TF", found.idName);
    EXPECT_FALSE(ZIVACommon::FindCalibrationRecordByUnits(sensor, &found, L""));

    EXPECT_EQ(2, ZIVACommon::GetCalibrationIndexByIDName(sensor, L"MV"));
    EXPECT_EQ(-1, ZIVACommon::GetCalibrationIndexByIDName(sensor, L"none"));

    const struct
    {
        // With the filter on, the index counts among the calibrations of the auto-ID value. For ID
        // 10 these are V1, V2, P0, P1, so index 2 gives P0, while unfiltered it gives MV. ID 12
        // has just T and TF, so index 2 finds nothing. ID 0 switches the filter off. The list has
        // seven entries, which makes 7 the first index past its end.
        int index;
        bool filter;
        int autoID;
        const wchar_t* found;
    } cases[] = {{0, false, 0, L"V1"},   {2, false, 11, L"MV"},  {2, true, 10, L"P0"},
                 {0, true, 12, L"T"},    {2, true, 12, nullptr}, {2, true, 0, L"MV"},
                 {7, false, 0, nullptr}, {-1, false, 0, nullptr}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.found != nullptr,
                  ZIVACommon::GetCalibrationRecordByIndex(sensor, &found, c.index, c.filter, c.autoID))
            << c.index << " " << c.autoID;
        if (c.found)
        {
            EXPECT_EQ(c.found, found.idName) << c.index << " " << c.autoID;
        }
    }
    // A sensor without auto-IDs filters nothing out.
    SSensorRecord plain = sensor;
    // With the range in place, index 2 filtered by 12 found nothing above; with a count of 0 the
    // same call ignores the 12 and takes position 2 of the whole list.
    plain.numAutoIDs = 0;
    EXPECT_TRUE(ZIVACommon::GetCalibrationRecordByIndex(plain, &found, 2, true, 12));
    EXPECT_EQ(L"MV", found.idName);
}

TEST(CalibrationLookup, DefaultCalibrationInFourSteps)
{
    SSensorRecord sensor = Sensor();
    const struct
    {
        // The rows follow the order of preference: the named default if it has the wanted ID
        // value, then a smart page of that value if the sensor has smart memory, then a catalogue
        // calibration of it, then the first in the list. For ID 11 the default V2 has ID 10 and no
        // page has 11, so even a smart sensor ends at MV.
        const char* name;
        bool dds;
        std::wstring defaultName;
        int autoID;
        const wchar_t* found;
    } cases[] = {
        {"the catalogue's default", false, L"V2", 0, L"V2"},
        {"the default of the auto-ID value", false, L"V2", 10, L"V2"},
        {"another value: a catalogue calibration of it", false, L"V2", 11, L"MV"},
        {"smart memory: a page of the value", true, L"V2", 11, L"MV"},
        {"smart memory before the catalogue", true, L"none", 10, L"P0"},
        {"no default: a catalogue calibration", false, L"none", 12, L"T"},
        {"nothing of the value: the first", false, L"none", 30, L"V1"},
    };
    for (const auto& c : cases)
    {
        sensor.dds = c.dds;
        sensor.defaultCalibrationIDName = c.defaultName;
        // A count of 30 stretches the range to 10 through 39. ID 30 is then valid but no
        // calibration carries it, which is the way to reach the last step.
        SSensorRecord ranged = sensor;
        ranged.numAutoIDs = 30;
        EXPECT_EQ(c.found,
                  ZIVACommon::GetDefaultCalibrationRecord(c.autoID == 30 ? ranged : sensor, c.autoID).idName)
            << c.name;
    }
    // With no calibrations at all the result is a blank record, so callers can tell it by its
    // empty ID name.
    SSensorRecord empty;
    const SCalibrationRecord none = ZIVACommon::GetDefaultCalibrationRecord(empty, 0);
    EXPECT_EQ(L"", none.idName);
    EXPECT_EQ(0, none.equationType);
}

TEST(CalibrationLookup, UniqueIDNamesAndStorageTexts)
{
    SSensorRecord sensor = Sensor();
    EXPECT_EQ(L"_unique_calb_id_0", ZIVACommon::MakeUniqueCalibrationIDName(0, sensor));
    sensor.calibrations.push_back(Calibration(L"_unique_calb_id_0", 10, L"V", 0));
    sensor.calibrations.push_back(Calibration(L"_unique_calb_id_2", 10, L"V", 0));
    // The number passed in is where the search starts, and it counts up to the first free name.
    // From 0, the name with 0 is taken and 1 is free; from 2, the name with 2 is taken and 3 is
    // free.
    EXPECT_EQ(L"_unique_calb_id_1", ZIVACommon::MakeUniqueCalibrationIDName(0, sensor));
    EXPECT_EQ(L"_unique_calb_id_3", ZIVACommon::MakeUniqueCalibrationIDName(2, sensor));

    // Pages as stored, counting from 0.
    const std::wstring page = GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORAGE_DESC_SMART1");
    const std::wstring marker = GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORAGE_DESC_SMARTSUB");
    // If the text had no marker, replacing it would change nothing and the comparisons below could
    // not show that the page number gets in.
    ASSERT_NE(std::wstring::npos, page.find(marker));
    EXPECT_EQ(GTextUtils::ReplaceAll(page, marker, L"0"), ZIVACommon::GetCalibrationStorageLocDesc(1, 0));
    EXPECT_EQ(GTextUtils::ReplaceAll(page, marker, L"3"), ZIVACommon::GetCalibrationStorageLocDesc(1, 3));
    EXPECT_EQ(std::wstring::npos, ZIVACommon::GetCalibrationStorageLocDesc(1, 3).find(marker));
    const struct
    {
        // Kinds without a page are asked for with -1. The value 7 stands for a kind the function
        // does not know, which gets the same text as the unsaved kind 0.
        int kind;
        const wchar_t* key;
    } kinds[] = {{2, L"ZUZI_CALIBRATION_STORAGE_DESC_SENSOR_MAP"},
                 {3, L"ZUZI_CALIBRATION_STORAGE_DESC_DOC"},
                 {0, L"ZUZI_CALIBRATION_STORAGE_DESC_UNSAVED"},
                 {7, L"ZUZI_CALIBRATION_STORAGE_DESC_UNSAVED"}};
    for (const auto& k : kinds)
        EXPECT_EQ(GTextUtils::GetStringByKey(k.key), ZIVACommon::GetCalibrationStorageLocDesc(k.kind, -1))
            << k.kind;
}

TEST(CalibrationLookup, SameCalibrationMeansTheSameColumns)
{
    SCalibrationRecord a = Calibration(L"A", 0, L"V", 2);
    a.columnName = L"Potential";
    a.yMin = -1.0;
    a.yMax = 1.0;
    a.calcColumns.resize(2);
    a.calcColumns[0].name = L"One";
    a.calcColumns[1].name = L"Two";
    SCalibrationRecord b = a;
    // The ID name, the coefficients and the units of a calculated column may differ without making
    // the calibrations unequal; what counts is how the resulting columns are named, measured and
    // scaled.
    b.idName = L"B";
    b.coefficients = {1.0, 2.0};
    b.calcColumns[0].units = L"other";
    EXPECT_TRUE(ZIVACommon::IsSameCalibration(a, b));

    const struct
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(SCalibrationRecord&);
    } changes[] = {
        {"column name", [](SCalibrationRecord& r) { r.columnName = L"Other"; }},
        {"units", [](SCalibrationRecord& r) { r.units = L"mV"; }},
        {"minimum", [](SCalibrationRecord& r) { r.yMin = -2.0; }},
        {"maximum", [](SCalibrationRecord& r) { r.yMax = 2.0; }},
        {"calc-column count", [](SCalibrationRecord& r) { r.calcColumns.pop_back(); }},
        {"calc-column name", [](SCalibrationRecord& r) { r.calcColumns[1].name = L"Three"; }},
    };
    for (const auto& c : changes)
    {
        // Each change is made to a new copy of b, which was just found equal to a, so the one
        // changed field is the sole cause of the difference.
        SCalibrationRecord changed = b;
        c.change(changed);
        EXPECT_FALSE(ZIVACommon::IsSameCalibration(a, changed)) << c.name;
    }
}
