/*
 * Loads the sensor catalogue from XML into one shared list of records, plus a table of 128-byte
 * smart-sensor images, and answers look-ups on both. LoadFrom reads sensormap.xml, lets
 * sensormapextensions.xml change or insert records, and then fills in what calibrations left open,
 * such as column names and decimal places. The same element readers serve both files; their modify
 * argument tells whether a missing attribute gets a default or leaves the present value. Look-ups
 * search from the front, so the first record of a name wins, and they work on empty lists until a
 * load has run.
 */
#include "ZIVASensorMap.h"

#include "GFileRef.h"
#include "GQZTStream.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GUnitConversions.h"
#include "GUtils.h"
#include "GXMLElement.h"
#include "GXMLUtils.h"
#include "ZIVABrain.h"
#include "ZIVACommon.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace
{
// These names go into trace lines as the place of the report, so that a line from a helper such as
// ReadCalibrationList points at the element reader it works for.
const char* const kReaderSensor = "local_XMLElementToSensorRecord";
const char* const kReaderCalibration = "local_XMLElementToCalibrationRecord";
const char* const kReaderBurn = "local_XMLElementToSensorBurnRecord";
const wchar_t* const kMissing = L"REQUIRED ATTRIBUTE MISSING OR EMPTY: ";

// The catalogue and the burn table are function-local statics, built at first use, so they do not
// depend on the order in which globals are set up. They are shared without a lock: loading or
// clearing must not overlap with a look-up on another thread.
std::vector<SSensorRecord>& Catalogue()
{
    static std::vector<SSensorRecord> records;
    return records;
}

std::vector<SSensorBurnList>& BurnTable()
{
    static std::vector<SSensorBurnList> table;
    return table;
}

// The sensor part is left off when the caller passes no name, as the burn readers and the
// calibration list do.
void ReportMissing(const std::wstring& attribute, const std::wstring& sensor, const char* reader)
{
    std::wstring text = kMissing + attribute;
    if (!sensor.empty())
        text += L" sensor: " + sensor;
    GUtils::Trace(text, __FILE__, reader, __LINE__);
}

// The sensor's own report names the sensor even when its ID name is empty.
void ReportMissingOfSensor(const std::wstring& attribute, const std::wstring& sensor)
{
    GUtils::Trace(kMissing + attribute + L" sensor: " + sensor, __FILE__, kReaderSensor, __LINE__);
}

std::wstring Localized(const std::wstring& english, const wchar_t* keyPart)
{
    return GTextUtils::GetLocalizedStringFromEnglish(english, keyPart);
}

// The flag attributes of a calibration count only when they are exactly 1.
bool ReadExactFlag(const GXMLElement& element, const wchar_t* name, bool* flag)
{
    // An attribute that gives no integer leaves the flag alone, which keeps the defaults of a new
    // record and the present values of one that an extension changes.
    int value = 0;
    if (!element.GetAttributeIntValue(name, &value))
        return false;
    *flag = value == 1;
    return true;
}

const GXMLElement* FirstChild(const GXMLElement& element, const wchar_t* name)
{
    return element.GetChild(name, 0);
}

// Smart-sensor memory stores 4-byte floats; a finite value beyond their
// range becomes the largest float of its sign instead of overflowing.
float ToFloat(double value)
{
    // Casting a finite double beyond float range is undefined in C++, so 1e300 has to become
    // FLT_MAX before the cast. NaN and the infinities skip the clamp, as a float can hold them.
    if (std::isfinite(value))
    {
        if (value > FLT_MAX)
            return FLT_MAX;
        if (value < -FLT_MAX)
            return -FLT_MAX;
    }
    return static_cast<float>(value);
}

// Fills four bytes of the image from at on, where PutShort fills two. The offset passed in must
// leave that much room within the 128 bytes.
void PutFloat(unsigned char* image, int at, double value)
{
    GUtils::OSConvertFloatToBytes(ToFloat(value), image + at, image + at + 1, image + at + 2, image + at + 3);
}

void PutShort(unsigned char* image, int at, int value)
{
    // The value goes through unsigned short, so its low 16 bits are stored: 40000 keeps its bit
    // pattern, and 70000 is stored as 4464.
    GUtils::OSConvertShortToBytes(static_cast<short>(static_cast<unsigned short>(value)), image + at,
                                  image + at + 1);
}

// --- Calibrations ---

std::wstring LocalizedCalcColumnUnits(const std::wstring& units)
{
    if (GTextUtils::GetStringByKey(L"ZUZI_LOCALIZED_LANGUAGE") == L"_ENGLISH")
        return units;
    const std::wstring placeholder = GTextUtils::GetStringByKey(L"ZUZI_T_UNITS_SUB");
    const std::wstring slash = GTextUtils::GetStringByKey(L"ZUZI_FORWARDSLASH");
    // An empty placeholder would be found at position 0 of whatever text is searched, so it is
    // ruled out before find is called.
    const std::size_t at = placeholder.empty() ? std::wstring::npos : units.find(placeholder);
    if (at != std::wstring::npos && !slash.empty() && units.find(slash) != std::wstring::npos)
    {
        // "m/<time units>": the part before the slash is localized, the
        // placeholder stays for the time column's units.
        const std::wstring before = at > 0 ? units.substr(0, at - 1) : std::wstring();
        // With "m/" followed by the placeholder, at is 2 and before is "m". The slash dropped by
        // at - 1 is put back from the string table. A placeholder at the very start gives an empty
        // first part.
        return Localized(before, L"_") + slash + units.substr(at);
    }
    return Localized(units, L"_");
}

void ReadCalcColumn(const GXMLElement& element, SColumnInfo& column, bool quiet)
{
    // Turned off before the attributes are read, so an explicit LiveReadouts attribute still wins
    // for a quiet sensor.
    if (quiet)
        column.liveReadouts = false;
    std::wstring text;
    if (element.GetAttributeValue(L"Name", &text))
        column.name = Localized(text, L"_CALC_COLUMN_NAME_");
    if (element.GetAttributeValue(L"ShortName", &text))
        column.shortName = Localized(text, L"_CALC_COLUMN_SHORT_NAME_");
    if (element.GetAttributeValue(L"Units", &text))
        column.units = LocalizedCalcColumnUnits(text);
    if (element.GetAttributeValue(L"Equation", &text))
        column.equation = GTextUtils::ConvertFunctionNamesToLocalized(text);
    element.GetAttributeRealValue(L"YMin", &column.yMin);
    element.GetAttributeRealValue(L"YMax", &column.yMax);
    element.GetAttributeBoolValue(L"Trace", &column.trace);
    // Trace and Trace_JQ write the same field, so this one wins where both are present.
    element.GetAttributeBoolValue(L"Trace_JQ", &column.trace);
    element.GetAttributeBoolValue(L"LiveReadouts", &column.liveReadouts);
    element.GetAttributeBoolValue(L"StripChart", &column.stripChart);
    element.GetAttributeIntValue(L"DecimalPlaces", &column.decimalPlaces);
    element.GetAttributeBoolValue(L"AutoAddDigitalMeter", &column.autoAddDigitalMeter);
    element.GetAttributeBoolValue(L"AutoAddGauge", &column.autoAddGauge);
    element.GetAttributeBoolValue(L"AutoAddThermometer", &column.autoAddThermometer);
}

// Reads one calibration element. With modify false the record is new and gaps such as a missing
// IDValue or DDSIndex get defaults; with modify true it already stands in the catalogue and those
// gaps leave its values alone. baseAutoID and quiet come from the sensor, whose attributes must
// therefore be read first.
bool local_XMLElementToCalibrationRecord(const GXMLElement* element, SCalibrationRecord* calibration,
                                         std::int32_t baseAutoID, bool quiet, bool modify)
{
    if (!element || !calibration)
        return false;
    SCalibrationRecord& record = *calibration;
    record.storageKind = 2;
    std::wstring text;
    if (element->GetAttributeValue(L"Units", &text))
        record.units = text;
    if (element->GetAttributeValue(L"PrettyUnits", &text))
        record.prettyUnits = Localized(text, L"_UNITS_");
    // UserName is looked at only together with IDName; an element without IDName leaves the user
    // name as it is.
    if (element->GetAttributeValue(L"IDName", &text))
    {
        record.idName = text;
        if (element->GetAttributeValue(L"UserName", &text))
            record.userName = Localized(text, L"CAL_USER_NAME");
    }
    // A new calibration without an IDValue takes the sensor's base auto-ID. Values of 0 or less
    // that the file does give are replaced later by local_FillInCalibrationIDValues.
    if (!element->GetAttributeIntValue(L"IDValue", &record.idValue) && !modify)
        record.idValue = baseAutoID;
    // Read as text first, to tell an empty attribute from a number: an empty one sets -1, in an
    // extension too, while a missing one does so just for a new record.
    if (element->GetAttributeValue(L"DDSIndex", &text))
        record.ddsIndex = text.empty() ? -1 : GXMLElement::ConvertToInt(text);
    else if (!modify)
        record.ddsIndex = -1;
    if (element->GetAttributeValue(L"RangeDesc", &text))
        record.rangeDesc = Localized(text, L"_");
    // An empty name is skipped here. If the calibration still has none at the end of the load,
    // local_FillInCalibrationColumnNames gives it the sensor's.
    if (element->GetAttributeValue(L"ColumnName", &text) && !text.empty())
        record.columnName = Localized(text, L"_CALC_COLUMN_NAME_");
    if (element->GetAttributeValue(L"ShortColumnName", &text) && !text.empty())
        record.shortColumnName = Localized(text, L"_CALC_COLUMN_SHORT_NAME_");
    element->GetAttributeIntValue(L"ExperimentType", &record.experimentType);
    element->GetAttributeIntValue(L"DecimalPlaces", &record.numPlaces);
    ReadExactFlag(*element, L"Trace", &record.trace);
    ReadExactFlag(*element, L"Trace_JQ", &record.trace);
    if (quiet)
        record.liveReadouts = false;
    ReadExactFlag(*element, L"LiveReadouts", &record.liveReadouts);
    element->GetAttributeIntValue(L"NumPP", &record.numPP);
    element->GetAttributeRealValue(L"LegalMin", &record.legalMin);
    element->GetAttributeRealValue(L"LegalMax", &record.legalMax);
    ReadExactFlag(*element, L"StripChart", &record.stripChart);
    ReadExactFlag(*element, L"SetDistance", &record.setDistance);

    if (const GXMLElement* units = FirstChild(*element, L"UserParameterUnits"))
        record.userParameterUnits = Localized(units->GetText(), L"_");
    if (const GXMLElement* equation = FirstChild(*element, L"Equation"))
    {
        equation->GetAttributeIntValue(L"Type", &record.equationType);
        // The operation is kept as its magnitude, so -5 and 5 both give 5. A new record without
        // the attribute gets 0.
        int op = 0;
        if (equation->GetAttributeIntValue(L"TarvikOp", &op))
            // The most negative int has no positive twin.
            record.interfaceOp = op == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                                       : std::abs(op);
        else if (!modify)
            record.interfaceOp = 0;
        for (int k = 0; k <= 6; ++k)
        {
            double value = 0.0;
            if (equation->GetAttributeRealValue(L"K" + std::to_wstring(k), &value))
                record.coefficients.push_back(value);
        }
    }
    // A limit missing from DisplayRange becomes 0 or 5 in a new record. Without the element
    // itself, the record's own defaults stand.
    if (const GXMLElement* range = FirstChild(*element, L"DisplayRange"))
    {
        if (!range->GetAttributeRealValue(L"YMin", &record.yMin) && !modify)
            record.yMin = 0.0;
        if (!range->GetAttributeRealValue(L"YMax", &record.yMax) && !modify)
            record.yMax = 5.0;
    }
    // CalcColumn0, CalcColumn1, ...: a gap ends the list unless entries
    // already stand beyond it (an extension changing some of them).
    for (std::size_t i = 0;; ++i)
    {
        // An extension with just CalcColumn2, applied to a record of three columns, passes over 0
        // and 1, changes the third and ends at i = 3. In a new record the same element is not
        // reached, because the missing CalcColumn0 ends the loop at once.
        const GXMLElement* child =
            FirstChild(*element, (L"CalcColumn" + GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(i))).c_str());
        if (!child)
        {
            if (record.calcColumns.size() <= i)
                break;
            continue;
        }
        if (record.calcColumns.size() <= i)
            record.calcColumns.emplace_back();
        ReadCalcColumn(*child, record.calcColumns[i], quiet);
    }
    return true;
}

// --- Factory smart-sensor images ---

void ReadBurnCalibrationList(const GXMLElement& list, unsigned char* image)
{
    // A page takes 19 bytes, three 4-byte floats and 7 bytes of units. The pages begin at 70, 89
    // and 108, and the last one ends at byte 126, inside the 128. Coefficients that the list does
    // not name stay 0.
    for (int page = 0; page < 3; ++page)
        for (int k = 0; k < 3; ++k)
            PutFloat(image, 70 + 19 * page + 4 * k, 0.0);
    int counted = 0;
    for (const GXMLElement* child : list.mChildren)
    {
        if (child->mName != L"Calibration")
            continue;
        int page = 0;
        if (!child->GetAttributeIntValue(L"DDSIndex", &page))
        {
            ReportMissing(L"DDSIndex", std::wstring(), kReaderBurn);
            continue;
        }
        // The image has three pages; another index would write past it.
        if (page < 0 || page > 2)
        {
            ReportMissing(L"DDSIndex (" + GTextUtils::ConvertIntToString(page) + L" is no page)", std::wstring(),
                          kReaderBurn);
            continue;
        }
        ++counted;
        const int at = 70 + 19 * page;
        for (const GXMLElement* item : child->mChildren)
        {
            if (item->mName == L"CalibrationCoefficientA")
                PutFloat(image, at, item->GetTextRealValue());
            else if (item->mName == L"CalibrationCoefficientB")
                PutFloat(image, at + 4, item->GetTextRealValue());
            else if (item->mName == L"CalibrationCoefficientC")
                PutFloat(image, at + 8, item->GetTextRealValue());
            else if (item->mName == L"Units")
                ZIVASensor::CopyUnitsToDDSField(item->GetText(), image + at + 12, 7);
        }
    }
    // The byte holds the number of accepted calibrations less one: three give 2, and both one and
    // none give 0. Elements without a valid DDSIndex do not count.
    image[68] = static_cast<unsigned char>(counted > 0 ? counted - 1 : 0);
}

// Builds one image in the caller's buffer, which must hold 128 bytes. Byte 1 is the sensor number
// by which FindSensorBurnRecord picks an image. It comes from the element or, failing that, from
// defaultSensorNumber when that is 1 or more; an element with neither is refused.
bool local_XMLElementToSensorBurnRecord(const GXMLElement* element, std::int32_t defaultSensorNumber,
                                        unsigned char* image)
{
    if (!element || !image || element->mName != L"SensorBurnRec")
        return false;
    // Fields without an element stay 0. Clearing comes before the sensor number is checked, so a
    // refused element leaves a buffer of zeros.
    std::memset(image, 0, 128);
    int number = 0;
    if (element->GetAttributeIntValue(L"SensorNumber", &number))
        image[1] = static_cast<unsigned char>(number);
    else if (defaultSensorNumber >= 1)
        image[1] = static_cast<unsigned char>(defaultSensorNumber);
    else
    {
        ReportMissing(L"SensorNumber", std::wstring(), kReaderBurn);
        return false;
    }

    // These two share byte 41 and may come in either order, so they wait in locals until the
    // children are done.
    int significantFigures = 0;
    int precision = 0;
    for (const GXMLElement* child : element->mChildren)
    {
        // The offsets form a packed layout: the long name fills bytes 8 to 27 and the short name
        // 28 to 39, right up to the uncertainty at 40. A further field has to use bytes that no
        // other entry writes, or it would overwrite its neighbour.
        const std::wstring& name = child->mName;
        // Stores the low 8 bits of the number, so 300 becomes 44.
        const auto byteAt = [&](int at) { image[at] = static_cast<unsigned char>(child->GetTextIntValue()); };
        if (name == L"MemMapVersion")
            byteAt(0);
        else if (name == L"ManufacturerID")
            byteAt(7);
        else if (name == L"SensorLongName")
            GTextUtils::CopyToNarrowBuffer(child->GetText(), reinterpret_cast<char*>(image + 8), 20, true);
        else if (name == L"SensorShortName")
            GTextUtils::CopyToNarrowBuffer(child->GetText(), reinterpret_cast<char*>(image + 28), 12, true);
        else if (name == L"Uncertainty")
            byteAt(40);
        else if (name == L"SignificantFigures")
            significantFigures = child->GetTextIntValue();
        else if (name == L"Precision")
            precision = child->GetTextIntValue();
        else if (name == L"CurrentRequirement")
            byteAt(42);
        else if (name == L"Averaging")
            byteAt(43);
        else if (name == L"MinSamplePeriod")
            PutFloat(image, 44, child->GetTextRealValue());
        else if (name == L"TypSamplePeriod")
            PutFloat(image, 48, child->GetTextRealValue());
        else if (name == L"TypNumberofSamples")
            PutShort(image, 52, child->GetTextIntValue());
        else if (name == L"WarmUpTime")
            PutShort(image, 54, child->GetTextIntValue());
        else if (name == L"ExperimentType")
            byteAt(56);
        else if (name == L"OperationType")
            byteAt(57);
        else if (name == L"CalibrationEquation")
            byteAt(58);
        else if (name == L"YminValue")
            PutFloat(image, 59, child->GetTextRealValue());
        else if (name == L"YmaxValue")
            PutFloat(image, 63, child->GetTextRealValue());
        else if (name == L"Yscale")
            byteAt(67);
        else if (name == L"ActiveCalPage")
            byteAt(69);
        else if (name == L"CalibrationList")
            ReadBurnCalibrationList(*child, image);
    }
    // The significant figures go into the high half of the byte and the precision into the low
    // half: 3 and 2 give 3 * 16 + 2 = 50. Each half has room for values up to 15.
    image[41] = static_cast<unsigned char>(static_cast<unsigned char>(significantFigures) * 16 +
                                           static_cast<unsigned char>(precision));
    return true;
}

// --- Sensors ---

bool ReadTypeCode(const std::wstring& text, std::int32_t* code)
{
    static const struct
    {
        const wchar_t* text;
        std::int32_t code;
    } kTypes[] = {{L"Analog5V", 2}, {L"Analog10V", 3},    {L"HeatPulser", 4}, {L"AnalogOut", 5},
                  {L"MD", 6},       {L"Photogate", 7},    {L"DigitalCount", 10}, {L"Rotary", 11},
                  {L"DigitalOut", 12}, {L"InternalMic", 13}};
    // Names are compared exactly, case included. Without a match *code is left alone, and the
    // caller puts in its own fallback.
    for (const auto& type : kTypes)
        if (text == type.text)
        {
            *code = type.code;
            return true;
        }
    return false;
}

// Merges a list into the sensor's calibrations: a child whose IDName is already present changes
// that entry, others are appended. The sensor's baseAutoID and quiet are handed down to the
// children, so they must be settled before the list is read.
void ReadCalibrationList(const GXMLElement& list, SSensorRecord& record, bool modify)
{
    record.defaultCalibrationIndex = 0;
    int index = 0;
    if (list.GetAttributeIntValue(L"DefaultIndex", &index))
        record.defaultCalibrationIndex = static_cast<std::int16_t>(index);
    else if (!modify)
        ReportMissing(L"DefaultIndex", std::wstring(), kReaderSensor);
    std::wstring text;
    if (list.GetAttributeValue(L"DefaultCalIDName", &text))
        record.defaultCalibrationIDName = text;
    else if (!modify)
        ReportMissing(L"DefaultCalIDName", std::wstring(), kReaderSensor);

    // By IDName, the first of a name: a list of many calibrations is read
    // in time linear in its length.
    std::unordered_map<std::wstring, std::size_t> byIDName;
    // The map holds positions rather than pointers, because push_back may move the records.
    // emplace leaves an existing key alone, so of several calibrations with one name the first is
    // found and changed.
    for (std::size_t i = 0; i < record.calibrations.size(); ++i)
        byIDName.emplace(record.calibrations[i].idName, i);
    for (const GXMLElement* child : list.mChildren)
    {
        std::wstring idName;
        child->GetAttributeValue(L"IDName", &idName);
        // This also applies within one file: a second child with an IDName seen before changes the
        // first entry instead of adding another.
        if (const auto existing = byIDName.find(idName); existing != byIDName.end())
        {
            local_XMLElementToCalibrationRecord(child, &record.calibrations[existing->second],
                                                record.baseAutoID, record.quiet, true);
            continue;
        }
        SCalibrationRecord calibration;
        if (local_XMLElementToCalibrationRecord(child, &calibration, record.baseAutoID, record.quiet, false))
        {
            // size() is still the index that the new entry will get, and the name is copied into
            // the map before the record is moved away.
            byIDName.emplace(calibration.idName, record.calibrations.size());
            record.calibrations.push_back(std::move(calibration));
        }
    }
}

void ReadBurnParams(const GXMLElement& params, const SSensorRecord& record,
                    std::vector<SSensorBurnList::Image>& images)
{
    for (const GXMLElement* child : params.mChildren)
    {
        SSensorBurnList::Image image{};
        // With no more than one auto-ID the base value can serve as the sensor number. With
        // several it would not tell them apart, so -1 makes the element give its own number or be
        // refused.
        const std::int32_t defaultNumber = record.numAutoIDs == 0 || record.numAutoIDs == 1 ? record.baseAutoID : -1;
        if (local_XMLElementToSensorBurnRecord(child, defaultNumber, image.data()))
            images.push_back(image);
    }
}

using FlagMember = bool SSensorRecord::*;

// The flag elements, by name.
FlagMember FlagField(const std::wstring& name)
{
    // Maps element names to members of the record, so a further flag needs one row here and no
    // branch in ReadSensorChild. A name not listed gives a null member pointer, which fails the
    // test there and lets the next branch try.
    static const struct
    {
        const wchar_t* name;
        FlagMember field;
    } kFlags[] = {
        {L"UserCalibrationSupported", &SSensorRecord::userCalibrationSupported},
        {L"ReverseSupported", &SSensorRecord::reverseSupported},
        {L"ZeroSupported", &SSensorRecord::zeroSupported},
        {L"ShowZeroButton", &SSensorRecord::showZeroButton},
        {L"UserRemoteSupported", &SSensorRecord::userRemoteSupported},
        {L"UserOffsetSupported", &SSensorRecord::userOffsetSupported},
        {L"GroupGraphs", &SSensorRecord::groupGraphs},
        {L"SampleAtTimeZeroSupported", &SSensorRecord::sampleAtTimeZeroSupported},
        {L"AutoAddDigitalMeter", &SSensorRecord::autoAddDigitalMeter},
        {L"AutoAddThermometer", &SSensorRecord::autoAddThermometer},
        {L"PointProtectorsOn", &SSensorRecord::pointProtectorsOn},
        {L"ZeroAtCollection", &SSensorRecord::zeroAtCollection},
        {L"ShowInCatalog_JQ", &SSensorRecord::showInCatalog},
        {L"ShowSensorInfo", &SSensorRecord::showSensorInfo},
        {L"Oversample", &SSensorRecord::oversample},
        {L"TarvikSourceSupported", &SSensorRecord::tarvikSourceSupported},
        {L"USBDirectTempSourceSupported", &SSensorRecord::usbDirectTempSourceSupported},
        {L"WrenSourceSupported", &SSensorRecord::wrenSourceSupported},
        {L"MiniGCSourceSupported", &SSensorRecord::miniGCSourceSupported},
        {L"TyndrelSourceSupported", &SSensorRecord::tyndrelSourceSupported},
        {L"OhausScoutProSourceSupported", &SSensorRecord::ohausScoutProSourceSupported},
        {L"OceanOpticsSourceSupported", &SSensorRecord::oceanOpticsSourceSupported},
        {L"GPSGarminSourceSupported", &SSensorRecord::gpsGarminSourceSupported},
        {L"BrightwingSourceSupported", &SSensorRecord::brightwingSourceSupported},
        {L"ProbetrixSourceSupported", &SSensorRecord::probetrixSourceSupported},
        {L"SolvantaSourceSupported", &SSensorRecord::solvantaSourceSupported},
        {L"SinglePointCalibrationSupported", &SSensorRecord::singlePointCalibrationSupported},
        {L"SinglePointCalibrationDefault", &SSensorRecord::singlePointCalibrationDefault},
        {L"StrictChecksumRequired", &SSensorRecord::strictChecksumRequired},
    };
    for (const auto& flag : kFlags)
        if (name == flag.name)
            return flag.field;
    return nullptr;
}

// The switch label k (0 to 5) that a child named "SwitchLabel<base + k>"
// sets; -1 when the name is no such label.
int SwitchLabelPosition(const std::wstring& name, std::int32_t baseAutoID)
{
    // The rest of the name must equal the number in full: for base 8, SwitchLabel10 gives k = 2,
    // while SwitchLabel100 gives -1. The sum is done in long long so that a base near the 32-bit
    // limit cannot overflow.
    static const std::wstring kPrefix = L"SwitchLabel";
    if (name.compare(0, kPrefix.size(), kPrefix) != 0)
        return -1;
    for (int k = 0; k < 6; ++k)
        if (name.compare(kPrefix.size(), std::wstring::npos,
                         std::to_wstring(static_cast<long long>(baseAutoID) + k)) == 0)
            return k;
    return -1;
}

// Applies one child element to the record by its name; a name it does not know is passed over
// without a report. It uses the base auto-ID, the switch label slots and the quiet flag, so the
// sensor's attributes have to be read before its children.
void ReadSensorChild(const GXMLElement& child, SSensorRecord& record,
                     std::vector<SSensorBurnList::Image>* images, bool modify)
{
    const std::wstring& name = child.mName;
    if (name == L"LocalName")
        record.longName = Localized(child.GetText(), L"_LOCAL_NAME");
    else if (name == L"lname_base")
        record.longNameBase = Localized(child.GetText(), L"_LNAME_BASE");
    else if (name == L"sname_base")
        record.shortNameBase = Localized(child.GetText(), L"_SNAME_BASE");
    else if (name == L"URL")
        record.url = Localized(child.GetText(), L"_");
    else if (name == L"SensorFamily")
        record.sensorFamily = Localized(child.GetText(), L"_FAMILY");
    else if (name == L"SensorSubFamily")
        record.sensorSubFamily = child.GetText();
    else if (name == L"UnitConversionFamily")
        record.unitConversionFamily = Localized(child.GetText(), L"_");
    else if (name == L"ForceTimePlaces")
        record.forceTimePlaces = child.GetTextIntValue();
    else if (name == L"AutoAddGauge")
    {
        // Left and Right count only with a gauge switched on. An element that says false leaves
        // the old limits in the record.
        record.autoAddGauge = child.GetTextBoolValue();
        if (record.autoAddGauge)
        {
            child.GetAttributeRealValue(L"Left", &record.gaugeLeft);
            child.GetAttributeRealValue(L"Right", &record.gaugeRight);
        }
    }
    else if (name == L"DefaultSubstitutionIDName")
        record.defaultSubstitutionIDName = Localized(child.GetText(), L"_");
    else if (name == L"VoltageDecimalPlaces")
        record.voltageDecimalPlaces = child.GetTextIntValue();
    else if (const FlagMember flag = FlagField(name))
        record.*flag = child.GetTextBoolValue();
    else if (const int k = SwitchLabelPosition(name, record.baseAutoID); k >= 0)
    {
        // A label beyond the sensor's auto-IDs has no slot.
        if (static_cast<std::size_t>(k) < record.switchLabels.size())
            record.switchLabels[static_cast<std::size_t>(k)] = Localized(child.GetText(), L"_");
        else
            GUtils::Trace(L"No auto-ID for " + name + L" sensor: " + record.idName, __FILE__,
                          kReaderSensor, __LINE__);
    }
    else if (name == L"Hardware")
    {
        // Items missing from Hardware or CollectDefaults leave their fields alone, so an extension
        // can change a single value in either block.
        if (const GXMLElement* item = FirstChild(child, L"Uncertainty"))
            record.uncertainty = item->GetTextRealValue();
        if (const GXMLElement* item = FirstChild(child, L"AvgCurrent"))
            record.averageCurrent = item->GetTextRealValue();
        if (const GXMLElement* item = FirstChild(child, L"WarmUpTime"))
            record.warmUpTime = item->GetTextRealValue();
    }
    else if (name == L"CollectDefaults")
    {
        if (const GXMLElement* item = FirstChild(child, L"Delta"))
            record.delta = item->GetTextRealValue();
        if (const GXMLElement* item = FirstChild(child, L"MaxDelta"))
            record.maxDelta = item->GetTextRealValue();
        if (const GXMLElement* item = FirstChild(child, L"NumSamples"))
            record.numSamples = item->GetTextIntValue();
        if (const GXMLElement* item = FirstChild(child, L"Averaging"))
            record.averaging = static_cast<std::int16_t>(item->GetTextIntValue());
        if (const GXMLElement* item = FirstChild(child, L"ColumnName"))
            record.columnName = Localized(item->GetText(), L"COLUMN_NAME");
        if (const GXMLElement* item = FirstChild(child, L"DefaultColumnShortName"))
            record.shortColumnName = Localized(item->GetText(), L"SHORT_COLUMN_NAME");
    }
    else if (name == L"CalibrationList")
        ReadCalibrationList(child, record, modify);
    else if (name == L"BurnParams")
    {
        if (images)
            ReadBurnParams(child, record, *images);
    }
}

// Fills a record from one Sensor element. It returns false, with the record untouched, when the
// element has another name or no ID_Name. Attributes are read before children, because the
// children depend on the auto-ID range and the quiet flag.
bool local_XMLElementToSensorRecord(const GXMLElement* element, SSensorRecord* sensor,
                                    std::vector<SSensorBurnList::Image>* images, bool modify)
{
    if (!element || !sensor || element->mName != L"Sensor")
        return false;
    SSensorRecord& record = *sensor;
    std::wstring text;
    if (!element->GetAttributeValue(L"ID_Name", &text))
    {
        ReportMissing(L"ID_Name", std::wstring(), kReaderSensor);
        return false;
    }
    record.idName = text;

    element->GetAttributeIntValue(L"BaseID", &record.baseAutoID);
    int count = record.numAutoIDs;
    if (element->GetAttributeIntValue(L"NumAutoIDs", &count))
    {
        // A count that no list can have is read as no auto-ID at all.
        if (count < 0 || count > std::numeric_limits<std::int16_t>::max())
        {
            // The limit is 32767, the most the 16-bit field holds; a plain cast would turn 40000
            // into -25536.
            GUtils::Trace(L"NumAutoIDs out of range (" + GTextUtils::ConvertIntToString(count) +
                              L"), read as 0 sensor: " + record.idName,
                          __FILE__, kReaderSensor, __LINE__);
            count = 0;
        }
        record.numAutoIDs = static_cast<std::int16_t>(count);
    }
    // This has to stand between the count and the children, whose SwitchLabel elements need a
    // slot. resize keeps the labels already there when an extension raises the count and cuts off
    // those beyond a lower one. The max guards against a negative count, which would become a huge
    // size.
    record.switchLabels.resize(static_cast<std::size_t>(std::max<std::int16_t>(record.numAutoIDs, 0)));
    if (element->GetAttributeValue(L"Product", &text))
    {
        record.product = text;
        // A product text equal to the English wording is swapped for the localized one; other
        // texts stay as the file has them.
        if (text == GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_NO_LONGER_SOLD_ENGLISH"))
            record.product = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_NO_LONGER_SOLD");
    }
    element->GetAttributeBoolValue(L"DDS", &record.dds);
    bool quiet = false;
    // The attribute can turn quiet on but not off: a false value leaves the flag as it is, in an
    // extension too.
    if (element->GetAttributeBoolValue(L"Obnoxious", &quiet) && quiet)
        record.quiet = true;
    if (element->GetAttributeValue(L"Type", &text))
    {
        // A text that ReadTypeCode does not know is reported and falls back to 2, the code of
        // Analog5V. This happens for an extension as well, whereas a missing Type is filled in
        // just for a new record.
        if (!ReadTypeCode(text, &record.typeCode))
        {
            ReportMissingOfSensor(L"Type", record.idName);
            record.typeCode = 2;
        }
    }
    else if (!modify)
    {
        ReportMissingOfSensor(L"Type", record.idName);
        record.typeCode = 2;
    }
    if (element->GetAttributeValue(L"CHType", &text))
    {
        // Kind and type are set as a pair: digital inputs and outputs share kind 1 and differ in
        // type, 1 and 2. FindSensorRecordByAutoID goes by the kind and GetCatalogSensorsByKind by
        // the type. A text other than these three changes neither field.
        if (text == L"analog-in")
        {
            record.channelKind = 0;
            record.channelType = 0;
        }
        else if (text == L"digital-in")
        {
            record.channelKind = 1;
            record.channelType = 1;
        }
        else if (text == L"digital-out")
        {
            record.channelKind = 1;
            record.channelType = 2;
        }
    }
    else if (!modify)
    {
        ReportMissingOfSensor(L"CHType", record.idName);
        record.channelKind = 0;
        record.channelType = 0;
    }
    element->GetAttributeBoolValue(L"Unknown", &record.unknown);

    for (const GXMLElement* child : element->mChildren)
        ReadSensorChild(*child, record, images, modify);
    return true;
}

// --- Files ---

bool local_GetSensorMapFileRef(GFileRef* file, const std::wstring& folder)
{
    if (!file)
        return false;
    // The path is set before the test, so LoadFrom can name the file in its message even when the
    // result is false. The file name is appended as it is, so folder must end with a separator.
    file->SetPath(folder + L"sensormap.xml");
    return file->OSExists();
}

bool local_GetSensorMapExtensionsFileRef(GFileRef* file, const std::wstring& folder)
{
    if (!file)
        return false;
    file->SetPath(folder + L"sensormapextensions.xml");
    return file->OSExists();
}

// Owns the elements that ReadDocument creates and deletes them when it goes out of scope. Copying
// is forbidden because two destructors would then delete the same elements.
struct ElementList
{
    ElementList() = default;
    ElementList(const ElementList&) = delete;
    ElementList& operator=(const ElementList&) = delete;
    ~ElementList() { GXMLUtils::DeleteElements(&elements); }
    std::vector<GXMLElement*> elements;
};

bool ReadFile(GFileRef& file, ElementList& list)
{
    if (!file.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false) || !file.GetStream())
        return false;
    // The result is held until the stream is closed, so a document that cannot be read does not
    // leave the file open.
    const bool read = GXMLUtils::ReadDocument(file.GetStream(), &list.elements);
    file.CloseFStream();
    return read;
}

// A sensor without images gets no entry in the table. Otherwise the images are moved out, and the
// caller must not count on its vector afterwards.
void AddBurnImages(const std::wstring& idName, std::vector<SSensorBurnList::Image>& images)
{
    if (!images.empty())
        BurnTable().push_back(SSensorBurnList{idName, std::move(images)});
}

// Applies one Sensor element of the extension file: a known ID_Name changes the record in place, a
// new one adds a record. Elements are taken in file order, so a later one can change a sensor that
// an earlier one added, or be placed before it.
void ApplyExtension(const GXMLElement& child)
{
    std::wstring idName;
    if (child.mName != L"Sensor" || !child.GetAttributeValue(L"ID_Name", &idName))
        return;
    std::vector<SSensorRecord>& catalogue = Catalogue();
    SSensorRecord* existing = nullptr;
    for (SSensorRecord& record : catalogue)
        if (record.idName == idName)
        {
            existing = &record;
            break;
        }
    if (existing)
    {
        SSensorBurnList* burn = nullptr;
        for (SSensorBurnList& entry : BurnTable())
            if (entry.idName == idName)
            {
                burn = &entry;
                break;
            }
        local_XMLElementToSensorRecord(&child, existing, burn ? &burn->images : nullptr, true);
        return;
    }
    // A new sensor is read completely before it is inserted, so a refused element leaves the
    // catalogue unchanged.
    SSensorRecord record;
    std::vector<SSensorBurnList::Image> images;
    if (!local_XMLElementToSensorRecord(&child, &record, &images, false))
        return;
    // InsertBefore names the sensor that the new one goes in front of. If it is missing or names
    // no record, at stays at the end and the sensor is appended. The position matters because
    // look-ups by auto-ID take the first sensor that fits.
    std::wstring before;
    auto at = catalogue.end();
    if (child.GetAttributeValue(L"InsertBefore", &before))
        for (auto it = catalogue.begin(); it != catalogue.end(); ++it)
            if (it->idName == before)
            {
                at = it;
                break;
            }
    // The name is copied first because the record is moved away on the next line. The insertion
    // may also move the catalogue's storage, so pointers and iterators into it are no longer valid
    // after it.
    const std::wstring name = record.idName;
    catalogue.insert(at, std::move(record));
    AddBurnImages(name, images);
}

// --- Post-load fix-ups ---

void local_FillInCalibrationIDValues()
{
    // With a base auto-ID of 20, a calibration value of 0 becomes 20, while 21 stays.
    for (SSensorRecord& record : Catalogue())
        for (SCalibrationRecord& calibration : record.calibrations)
            if (calibration.idValue <= 0)
                calibration.idValue = record.baseAutoID;
}

void local_FillInCalibrationColumnNames()
{
    // Works on the state after the extensions, so a column name that an extension gave the sensor
    // also reaches calibrations without one of their own.
    for (SSensorRecord& record : Catalogue())
        for (SCalibrationRecord& calibration : record.calibrations)
        {
            if (calibration.columnName.empty())
                calibration.columnName = record.columnName;
            if (calibration.shortColumnName.empty())
                calibration.shortColumnName = record.shortColumnName;
        }
}

void local_FillInCalibrationDecimalPlaces()
{
    // A count of -1 asks for the places to be worked out from the calibration itself; other values
    // stand.
    for (SSensorRecord& record : Catalogue())
        for (SCalibrationRecord& calibration : record.calibrations)
            if (calibration.numPlaces == -1)
                calibration.numPlaces = ZIVADataCalibration::ComputeNumPlacesFromCalibration(record.typeCode, calibration);
}

void local_AttachUnitConversions()
{
    const std::vector<SUnitGroup>& groups = GUnitConversions::GetUnitGroups();
    for (SSensorRecord& record : Catalogue())
    {
        // The matching conversions are copied into the record. Its family name was localized at
        // reading, so the group names have to be in the same language to match. Without a matching
        // group the list stays empty, and ZIVASensor::ReadConversionIndex then settles on -1.
        record.unitConversions.clear();
        for (const SUnitGroup& group : groups)
            if (group.name == record.unitConversionFamily)
            {
                record.unitConversions = group.conversions;
                break;
            }
    }
}

// Appends to the shared lists without clearing them, so a reload has to call DiscardMap first. The
// result tells whether the catalogue file was read, not whether it held sensors; an empty
// catalogue is dealt with separately at the end.
bool LoadFrom(const std::wstring& folder)
{
    GFileRef mapFile;
    const bool exists = local_GetSensorMapFileRef(&mapFile, folder);
    GUtils::Assert(exists, __FILE__, "ZIVASensorMap::InitMap", __LINE__,
                   L"Missing sensor catalogue: " + mapFile.GetPath());
    ElementList map;
    const bool read = exists && ReadFile(mapFile, map);
    ElementList extensions;
    GFileRef extensionsFile;
    local_GetSensorMapExtensionsFileRef(&extensionsFile, folder);
    // The extension file is optional: its absence is not reported, and the catalogue loads without
    // it.
    if (extensionsFile.OSExists())
        ReadFile(extensionsFile, extensions);

    // The sensors are the children of the second of exactly two top-level elements; with another
    // count nothing is taken from the file. Extensions are applied inside this branch because they
    // need the loaded records to change or to stand before.
    if (read && map.elements.size() == 2)
    {
        for (const GXMLElement* child : map.elements[1]->mChildren)
        {
            SSensorRecord record;
            std::vector<SSensorBurnList::Image> images;
            if (!local_XMLElementToSensorRecord(child, &record, &images, false))
                continue;
            const std::wstring name = record.idName;
            Catalogue().push_back(std::move(record));
            AddBurnImages(name, images);
        }
        if (extensions.elements.size() == 2)
            for (const GXMLElement* child : extensions.elements[1]->mChildren)
                ApplyExtension(*child);
    }

    // The fix-ups follow the extensions, so records that those added or changed are covered as
    // well. Initialize has to run before the last step, which copies from the unit groups.
    local_FillInCalibrationIDValues();
    local_FillInCalibrationColumnNames();
    local_FillInCalibrationDecimalPlaces();
    GUnitConversions::Initialize();
    local_AttachUnitConversions();

    if (Catalogue().empty())
    {
        GUtils::Trace(L"The sensor catalogue is empty: no automatic set-up", __FILE__,
                      "ZIVASensorMap::InitMap", __LINE__);
        // dynamic_cast gives null when there is no such object or it is not a ZIVABrain, so a
        // catalogue can also be loaded without a controller.
        if (auto* controller = dynamic_cast<ZIVABrain*>(GStdObject::GetObjectPtrFromID(4)))
            controller->SetAutoSetupAfterConnect(false);
    }
    return read;
}

const SSensorRecord* FindRecord(const std::wstring& idName)
{
    // The pointer returned leads into the catalogue itself and holds until the list is next
    // loaded, cleared or inserted into. Callers here use it at once or copy what they need.
    for (const SSensorRecord& record : Catalogue())
        if (record.idName == idName)
            return &record;
    return nullptr;
}
} // namespace

// --- Loading ---

bool ZIVASensorMap::InitMap()
{
    return LoadFrom(GUtils::OSGetSupportFolder());
}

void ZIVASensorMap::DisposeMap()
{
    // Clears the records and the equation trees of the unit conversions. The burn table is not
    // touched here; DiscardMap clears that one.
    Catalogue().clear();
    GUnitConversions::DeleteEquationTrees();
}

bool ZIVASensorMap::LoadMapFromFolder(const std::wstring& folder)
{
    // LoadFrom appends, so without this step the new folder's sensors would join the old ones, and
    // look-ups by name would still find the old.
    DiscardMap();
    return LoadFrom(folder);
}

void ZIVASensorMap::DiscardMap()
{
    Catalogue().clear();
    BurnTable().clear();
}

const std::vector<SSensorRecord>& ZIVASensorMap::GetSensorRecords()
{
    // The list itself lives as long as the program, but a load or a clear replaces its contents. A
    // caller that keeps a record across one of these needs a copy.
    return Catalogue();
}

const std::vector<SSensorBurnList>& ZIVASensorMap::GetBurnTable()
{
    return BurnTable();
}

// --- Look-ups by key ---

bool ZIVASensorMap::FindSensorRecordByAutoID(std::int32_t autoID, bool digital, SSensorRecord* record)
{
    if (!record)
        return false;
    for (const SSensorRecord& candidate : Catalogue())
    {
        // Analog and digital sensors are numbered separately, so a sensor of the other kind is
        // passed over even if its range holds the same number.
        if (candidate.channelKind != (digital ? 1 : 0))
            continue;
        // The difference is taken in 64 bits so that extreme numbers cannot overflow. With base 10
        // and three auto-IDs, 12 gives d = 2 and fits, while 13 gives 3 and does not. A sensor
        // without auto-IDs does not fit anything.
        const long long d = static_cast<long long>(autoID) - candidate.baseAutoID;
        if (d >= 0 && d < candidate.numAutoIDs)
        {
            *record = candidate;
            return true;
        }
    }
    // An analog number from 20 up that no sensor claims falls back to UNKNOWN_ANALOG. A true
    // result is therefore no proof of identification; ZIVASensor::ProcessChannelTag also looks at
    // the record's unknown flag.
    if (digital || autoID < 20)
        return false;
    // Without the catalogue's stand-in for unknown sensors (a catalogue that
    // could not be read) the sensor stays unidentified.
    const SSensorRecord* unknown = FindRecord(L"UNKNOWN_ANALOG");
    if (!unknown)
    {
        GUtils::Trace(L"No UNKNOWN_ANALOG sensor for auto-ID " + GTextUtils::ConvertIntToString(autoID), __FILE__,
                      "ZIVASensorMap::FindSensorRecordByAutoID", __LINE__);
        return false;
    }
    *record = *unknown;
    return true;
}

std::wstring ZIVASensorMap::GetIDNameFromAutoID(std::int32_t autoID, bool digital)
{
    SSensorRecord record;
    return FindSensorRecordByAutoID(autoID, digital, &record) ? record.idName : std::wstring();
}

bool ZIVASensorMap::FindSensorRecordByName(const std::wstring& idName, SSensorRecord* record)
{
    const SSensorRecord* found = FindRecord(idName);
    // The caller's record is written on success alone, so whatever it held before stands when the
    // name is not found.
    if (!found || !record)
        return false;
    *record = *found;
    return true;
}

std::wstring ZIVASensorMap::GetSensorLongName(const std::wstring& idName)
{
    const SSensorRecord* found = FindRecord(idName);
    return found ? found->longName : std::wstring();
}

std::int32_t ZIVASensorMap::GetNumCalibrations(const std::wstring& idName)
{
    const SSensorRecord* found = FindRecord(idName);
    // Zero stands both for an unknown sensor and for one without calibrations.
    return found ? static_cast<std::int32_t>(found->calibrations.size()) : 0;
}

std::vector<std::wstring> ZIVASensorMap::GetCalibrationUserNames(const std::wstring& idName)
{
    // Gets one name per calibration, empty ones included, so a position in this list is also the
    // position in the sensor's calibration list.
    std::vector<std::wstring> names;
    if (const SSensorRecord* found = FindRecord(idName))
        for (const SCalibrationRecord& calibration : found->calibrations)
            names.push_back(calibration.userName);
    return names;
}

bool ZIVASensorMap::FindCalibrationRecordByUnits(const std::wstring& idName, const std::wstring& units,
                                                 SCalibrationRecord* calibration)
{
    const SSensorRecord* found = FindRecord(idName);
    return found && ZIVACommon::FindCalibrationRecordByUnits(*found, calibration, units);
}

bool ZIVASensorMap::GetColumnNameEtcFromSensorName(const std::wstring& idName, std::wstring* columnName,
                                                   std::wstring* shortColumnName, std::wstring* units)
{
    if (!GUtils::Assert(columnName && shortColumnName && units, __FILE__,
                        "ZIVASensorMap::GetColumnNameEtcFromSensorName", __LINE__))
        return false;
    const SSensorRecord* found = FindRecord(idName);
    if (!found)
        return false;
    *columnName = found->columnName;
    *shortColumnName = found->shortColumnName;
    // The default calibration's column names take precedence over the sensor's where they are not
    // empty. If no calibration carries the default ID name the result is false, although the two
    // column names already hold the sensor's values; the units are then untouched.
    for (const SCalibrationRecord& calibration : found->calibrations)
    {
        if (calibration.idName != found->defaultCalibrationIDName)
            continue;
        if (!calibration.columnName.empty())
            *columnName = calibration.columnName;
        if (!calibration.shortColumnName.empty())
            *shortColumnName = calibration.shortColumnName;
        *units = calibration.units;
        return true;
    }
    return false;
}

std::wstring ZIVASensorMap::GetShortColumnNameFromColumnName(const std::wstring& columnName)
{
    for (const SSensorRecord& record : Catalogue())
    {
        // The sensor's own column name is tried before those of its calibrations, and its short
        // name is returned even if that is empty.
        if (record.columnName == columnName)
            return record.shortColumnName;
        for (const SCalibrationRecord& calibration : record.calibrations)
        {
            if (calibration.columnName != columnName)
                continue;
            if (!calibration.shortColumnName.empty())
                return calibration.shortColumnName;
            // A calibration that matches but has no short name ends the search within this sensor;
            // later sensors may still supply one.
            break;
        }
    }
    return std::wstring();
}

bool ZIVASensorMap::FindSensorBurnRecord(const std::wstring& idName, std::int32_t sensorNumber,
                                         unsigned char* image)
{
    if (!image)
        return false;
    // The caller's buffer must have room for a whole image. Byte 1 of an image is its sensor
    // number, so a number outside 0 to 255 finds nothing.
    for (const SSensorBurnList& entry : BurnTable())
    {
        if (entry.idName != idName)
            continue;
        for (const SSensorBurnList::Image& candidate : entry.images)
            if (candidate[1] == sensorNumber)
            {
                std::memcpy(image, candidate.data(), candidate.size());
                return true;
            }
        // The first entry of this name decides: a number that it lacks is not looked for further
        // down the table.
        return false;
    }
    return false;
}

// --- Support tests and catalogue lists ---

bool ZIVASensorMap::IsSupportedOnSourceType(const SSensorRecord& record, std::int32_t sourceType)
{
    // Types 0, 41 and 46 accept a sensor whatever its flags say, and a type without a case accepts
    // none. GetFamilySensorNames uses 0 to get catalogue lists that are not narrowed by source.
    switch (sourceType)
    {
    case 0:
    case 41:
    case 46:
        return true;
    case 32:
        return record.tarvikSourceSupported;
    case 33:
        return record.wrenSourceSupported;
    case 34:
        return record.miniGCSourceSupported;
    case 35:
        return record.usbDirectTempSourceSupported;
    case 36:
        return record.tyndrelSourceSupported;
    case 37:
        return record.ohausScoutProSourceSupported;
    case 38:
        return record.oceanOpticsSourceSupported;
    case 39:
    case 45:
        return record.gpsGarminSourceSupported;
    case 42:
        return record.probetrixSourceSupported;
    case 43:
    case 44:
        return record.solvantaSourceSupported;
    default:
        return false;
    }
}

bool ZIVASensorMap::IsSensorSupportedOnInterface(const std::wstring& idName, std::int32_t sourceType)
{
    const SSensorRecord* found = FindRecord(idName);
    return found && IsSupportedOnSourceType(*found, sourceType);
}

bool ZIVASensorMap::IsSensorOrFamilySupportedOnInterface(const SSensorRecord& record, std::int32_t sourceType)
{
    // The sensor's own flags are tested first because they cost nothing; the family search copies
    // records into lists and then looks its members up one by one.
    if (IsSupportedOnSourceType(record, sourceType))
        return true;
    for (const std::wstring& name : GetFamilySensorNames(record.idName, false))
        if (IsSensorSupportedOnInterface(name, sourceType))
            return true;
    return false;
}

std::vector<SSensorRecord> ZIVASensorMap::GetCatalogSensorsForInterface(std::int32_t sourceType)
{
    // Returns copies, which stay usable after a reload. Kind 0 limits the list to analog sensors;
    // GetCatalogSensorsByKind covers the digital ones.
    std::vector<SSensorRecord> records;
    for (const SSensorRecord& record : Catalogue())
        if (record.channelKind == 0 && record.showInCatalog && IsSupportedOnSourceType(record, sourceType))
            records.push_back(record);
    return records;
}

std::vector<SSensorRecord> ZIVASensorMap::GetCatalogSensorsByKind(std::int32_t sourceType, bool includeDigitalOutputs)
{
    // Selects by channelType, 1 for digital inputs and 2 for outputs, so analog sensors with type
    // 0 do not come through. The sensor HP is left out whatever its flags.
    std::vector<SSensorRecord> records;
    for (const SSensorRecord& record : Catalogue())
        if (record.showInCatalog && record.idName != L"HP" && IsSupportedOnSourceType(record, sourceType) &&
            (record.channelType == 1 || (includeDigitalOutputs && record.channelType == 2)))
            records.push_back(record);
    return records;
}

std::vector<std::wstring> ZIVASensorMap::GetFamilySensorNames(const std::wstring& idName, bool appendEmpty)
{
    std::vector<std::wstring> names;
    const SSensorRecord* found = FindRecord(idName);
    if (!found)
        return names;
    // Types 33 and 32 lead to the flags wrenSourceSupported and tarvikSourceSupported. One of the
    // two has to be set for a sensor to count as a family member.
    const auto onWrenOrTarvik = [](const SSensorRecord& record)
    { return IsSupportedOnSourceType(record, 33) || IsSupportedOnSourceType(record, 32); };
    // A sensor without a family stands alone, so the result is its own name or, if it fails the
    // source test, nothing. Comparing empty family names instead would put unrelated sensors
    // together.
    if (found->sensorFamily.empty())
    {
        if (onWrenOrTarvik(*found))
            names.push_back(found->idName);
    }
    else
    {
        const std::wstring family = found->sensorFamily;
        // The candidates are the analog sensors shown in the catalogue, followed by the digital
        // inputs. The sensor asked for is in the result only if it passes the same tests. The
        // order matters to GetSubstituteSensorName, which may take the first member.
        std::vector<SSensorRecord> candidates = GetCatalogSensorsForInterface(0);
        std::vector<SSensorRecord> digital = GetCatalogSensorsByKind(0, false);
        candidates.insert(candidates.end(), digital.begin(), digital.end());
        for (const SSensorRecord& candidate : candidates)
            if (candidate.sensorFamily == family && onWrenOrTarvik(candidate))
                names.push_back(candidate.idName);
    }
    // The empty name is added even when no member was found, but not for an unknown sensor, which
    // has returned above.
    if (appendEmpty)
        names.emplace_back();
    return names;
}

std::wstring ZIVASensorMap::GetSubstituteSensorName(const std::wstring& idName)
{
    const std::vector<std::wstring> family = GetFamilySensorNames(idName, false);
    const auto inFamily = [&](const std::wstring& name)
    { return std::find(family.begin(), family.end(), name) != family.end(); };
    // The steps go from the weakest choice to the strongest, each replacing the one before. With
    // family members A and B and default substitution B, asking for A gives B; without a default
    // it gives A. Asking for a relative C that is not shown in the catalogue gives A, the first
    // member. An unknown name comes back as it is.
    std::wstring result = idName;
    if (!family.empty())
        result = family.front();
    if (inFamily(idName))
        result = idName;
    if (const SSensorRecord* found = FindRecord(idName); found && inFamily(found->defaultSubstitutionIDName))
        result = found->defaultSubstitutionIDName;
    return result;
}

std::wstring ZIVASensorMap::GetRepresentativeIDName(const std::wstring& idName)
{
    return GetSubstituteSensorName(idName);
}

// Builds the sensor menu from entries that are either one long name or a family name followed by
// its members' long names. idNames gets the ID name of each selectable item in the same order, so
// counting the items without the family headings leads to the sensor.
void ZIVASensorMap::GetChooseSensorPopupNames(bool analogChannel, std::int32_t sourceType,
                                              std::vector<std::vector<std::wstring>>* menuEntries,
                                              std::vector<std::wstring>* idNames)
{
    if (!GUtils::Assert(menuEntries && idNames, __FILE__, "ZIVASensorMap::GetChooseSensorPopupNames", __LINE__))
        return;
    menuEntries->clear();
    idNames->clear();

    std::vector<std::wstring> longNames;
    std::vector<std::wstring> names;
    std::vector<std::wstring> families;
    for (const SSensorRecord& record : Catalogue())
        if (record.channelKind == (analogChannel ? 0 : 1) && IsSupportedOnSourceType(record, sourceType) &&
            record.showInCatalog && record.idName != L"HP")
        {
            longNames.push_back(record.longName);
            names.push_back(record.idName);
            families.push_back(record.sensorFamily);
        }

    // Family first, then long name, case ignored; an exchange sort, so that
    // equal keys keep the order the exchanges leave them in.
    const std::size_t n = names.size();
    // The sort moves positions only, so that longNames, names and families keep their common
    // index.
    std::vector<std::size_t> order(n);
    std::vector<std::wstring> keys(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        order[i] = i;
        // Family and long name are joined without a separator. A sensor without a family sorts by
        // its long name alone and so stands among the families.
        keys[i] = GTextUtils::ConvertToUppercase(families[i]) + GTextUtils::ConvertToUppercase(longNames[i]);
    }
    // With keys b, b, a the a changes places with the first b, which leaves the two b entries in
    // reverse order. Putting a stable sort here would change the order of such entries in the
    // menu.
    for (std::size_t g = 0; g + 1 < n; ++g)
        for (std::size_t i = g + 1; i < n; ++i)
            if (keys[order[i]] < keys[order[g]])
                std::swap(order[g], order[i]);

    for (std::size_t j = 0; j < n; ++j)
    {
        const std::size_t item = order[j];
        // An empty name marks a sensor already listed under its family, cleared by the inner loop
        // below. A sensor that has no long name at all is left out by the same test.
        if (longNames[item].empty())
            continue;
        std::vector<std::wstring> entry;
        if (families[item].empty())
        {
            entry.push_back(longNames[item]);
            idNames->push_back(names[item]);
        }
        else
        {
            std::vector<std::wstring> members{longNames[item]};
            idNames->push_back(names[item]);
            // The whole rest of the list is searched because members of a family need not be
            // adjacent: family AB with names A and D gives the keys ABA and ABD, and family ABC
            // with name X falls between them as ABCX.
            for (std::size_t later = j + 1; later < n; ++later)
            {
                const std::size_t other = order[later];
                if (families[other] != families[item])
                    continue;
                members.push_back(longNames[other]);
                idNames->push_back(names[other]);
                longNames[other].clear();
            }
            // A family with a single listed member gets no heading and appears under its long
            // name. Its ID name was added above, so menuEntries and idNames stay in step either
            // way.
            if (members.size() >= 2)
            {
                entry.push_back(families[item]);
                entry.insert(entry.end(), members.begin(), members.end());
            }
            else
                entry.push_back(longNames[item]);
        }
        menuEntries->push_back(std::move(entry));
    }
}
