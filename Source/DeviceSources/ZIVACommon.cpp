/*
 * Picks calibrations out of a sensor's list by auto-ID value, units, storage kind, page, name or
 * position, and compares, names and describes them. The searches walk the list from the front, so
 * list order decides between equal candidates unless a page or the sensor's default calibration
 * takes precedence. Results are copied into the caller's record, which may be null when only the
 * answer matters. The methods keep no state between calls, and GetDefaultCalibrationRecord
 * combines several of the searches into one chain of fallbacks.
 */
#include "ZIVACommon.h"

#include "GTextUtils.h"
#include "GUtils.h"
#include "SSensorRecord.h"

#include <cwctype>

const wchar_t* const ZIVACommon::kMotionFeetIDName = L"MDFT";

namespace
{
bool IsAutoIDMatch(int autoIDValue, const SCalibrationRecord& calibration)
{
    // Zero is a wildcard here, but not in IsStorageMatch below, where only negative values are:
    // storage kind 0 must match exactly.
    return autoIDValue < 1 || autoIDValue == calibration.idValue;
}

bool IsStorageMatch(int storageKind, const SCalibrationRecord& calibration)
{
    return storageKind < 0 || storageKind == calibration.storageKind;
}

// Letter case ignored, character by character. The comparison must work
// without the application (the catalogue is read before it exists).
bool IsEqualIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    // Equal lengths are also what keeps b[i] within bounds in the loop.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] &&
            std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

// The first calibration whose field equals the text; an empty text matches none.
bool FindCalibrationByField(const SSensorRecord& sensor, SCalibrationRecord* record,
                            std::wstring SCalibrationRecord::*field, const std::wstring& text)
{
    // Without this, a sensor with no default ID name set would pick up the first calibration whose
    // own name is empty.
    if (text.empty())
        return false;
    for (const SCalibrationRecord& calibration : sensor.calibrations)
    {
        if (calibration.*field != text)
            continue;
        if (record)
            *record = calibration;
        return true;
    }
    return false;
}
} // namespace

std::wstring ZIVACommon::GetPrettyUnitsStripCharacters()
{
    return GTextUtils::GetStringByKey(L"ZUZI_SPACE") + L"\u00C2\u00B0";
}

bool ZIVACommon::IsAutoIDInRange(const SSensorRecord& sensor, int autoIDValue)
{
    // Values below 1 mean that no particular ID is asked for, so they pass whatever the sensor's
    // range is.
    if (autoIDValue < 1)
        return true;
    // The upper end is excluded: base 10 with 3 IDs accepts 10, 11 and 12 but not 13. A sensor
    // with no auto-IDs rejects every positive value. The wider type keeps the sum from overflowing
    // an int.
    const long long base = sensor.baseAutoID;
    return autoIDValue >= base && autoIDValue < base + sensor.numAutoIDs;
}

SCalibrationRecord ZIVACommon::GetDefaultCalibrationRecord(const SSensorRecord& sensor, int autoIDValue)
{
    SCalibrationRecord record;
    // The default is refused only when a positive value contradicts it: with a default of ID 2,
    // the values 0 and 2 return it, while 3 moves on to the searches below. A refused default
    // stays in the record until a later step overwrites it.
    if (FindCalibrationRecordByIDName(sensor, &record, sensor.defaultCalibrationIDName) &&
        !(autoIDValue > 0 && autoIDValue != record.idValue))
        return record;
    if (sensor.dds && FindCalibrationRecord(sensor, &record, autoIDValue, nullptr, -1, 1))
        return record;
    if (FindCalibrationRecord(sensor, &record, autoIDValue, nullptr, -1, 2))
        return record;
    // With filter false the auto-ID value is ignored, so a value outside the sensor's range, which
    // fails both searches above, still ends with the first calibration of the list.
    if (GetCalibrationRecordByIndex(sensor, &record, 0, false, autoIDValue))
        return record;
    return SCalibrationRecord();
}

bool ZIVACommon::FindCalibrationRecord(const SSensorRecord& sensor, SCalibrationRecord* record,
                                       int autoIDValue, const std::wstring* units, int pageIndex,
                                       int storageKind)
{
    if (!IsAutoIDInRange(sensor, autoIDValue))
        return false;
    const SCalibrationRecord* found = nullptr;
    for (const SCalibrationRecord& calibration : sensor.calibrations)
    {
        if (!IsAutoIDMatch(autoIDValue, calibration) || (units && *units != calibration.units) ||
            !IsStorageMatch(storageKind, calibration))
            continue;
        // The first match is only a fallback; the loop goes on in case the preferred one comes
        // later. With matches on pages 0, 1 and 2, page 1 returns the second, while page 5 returns
        // the one on page 0 and still reports success, so a caller that needs the exact page must
        // check the record.
        if (!found)
            found = &calibration;
        // Every catalogue calibration is on page -1: only a real page picks
        // one out, or the default calibration could never win.
        if ((storageKind == 2 && calibration.idName == sensor.defaultCalibrationIDName) ||
            (pageIndex >= 0 && calibration.ddsIndex == pageIndex))
        {
            found = &calibration;
            break;
        }
    }
    if (!found)
        return false;
    if (record)
        *record = *found;
    return true;
}

bool ZIVACommon::FindCalibrationRecordByIDName(const SSensorRecord& sensor, SCalibrationRecord* record,
                                               const std::wstring& idName)
{
    return FindCalibrationByField(sensor, record, &SCalibrationRecord::idName, idName);
}

bool ZIVACommon::FindCalibrationRecordByUnits(const SSensorRecord& sensor, SCalibrationRecord* record,
                                              const std::wstring& units)
{
    return FindCalibrationByField(sensor, record, &SCalibrationRecord::units, units);
}

bool ZIVACommon::GetCalibrationRecordByIndex(const SSensorRecord& sensor, SCalibrationRecord* record,
                                             int index, bool filter, int autoIDValue)
{
    if (index < 0)
        return false;
    // All three conditions are needed to filter; otherwise the index counts through the whole
    // list.
    const bool byAutoID = filter && sensor.numAutoIDs > 0 && autoIDValue > 0;
    int count = 0;
    for (const SCalibrationRecord& calibration : sensor.calibrations)
    {
        if (byAutoID && calibration.idValue != autoIDValue)
            continue;
        // The count advances only for calibrations that passed the filter. For ID values 1, 2, 1,
        // 2 with filter value 2, index 1 is the fourth calibration.
        if (count++ != index)
            continue;
        if (record)
            *record = calibration;
        return true;
    }
    return false;
}

bool ZIVACommon::GetCalibrationRecordByPrettyUnits(const SSensorRecord& sensor, SCalibrationRecord* record,
                                                   const std::wstring& prettyUnits, int autoIDValue,
                                                   int storageKind)
{
    // The value comes from the hardware (a resistor-ID sensor answered as
    // unknown, a range switch moved): it names none of the sensor's
    // calibrations rather than being an internal error.
    if (!IsAutoIDInRange(sensor, autoIDValue))
    {
        GUtils::Trace(L"Auto-ID value " + GTextUtils::ConvertIntToString(autoIDValue) +
                          L" is outside the range of " + sensor.idName,
                      __FILE__, "ZIVACommon::GetCalibrationRecordByPrettyUnits", __LINE__);
        return false;
    }
    // Both sides are stripped, so a degree sign followed by C equals a plain "c". Pretty units
    // made up of strip characters alone become empty and match calibrations whose units strip to
    // nothing, as no check for empty text is made here.
    const std::wstring strip = GetPrettyUnitsStripCharacters();
    const std::wstring wanted = GTextUtils::RemoveCharacters(prettyUnits, strip);
    const SCalibrationRecord* found = nullptr;
    for (const SCalibrationRecord& calibration : sensor.calibrations)
    {
        if (!IsAutoIDMatch(autoIDValue, calibration) || !IsStorageMatch(storageKind, calibration) ||
            !IsEqualIgnoringCase(GTextUtils::RemoveCharacters(calibration.prettyUnits, strip), wanted))
            continue;
        if (!found)
            found = &calibration;
        // As in FindCalibrationRecord, the default calibration replaces an earlier match only when
        // catalogue calibrations were asked for.
        if (storageKind == 2 && calibration.idName == sensor.defaultCalibrationIDName)
        {
            found = &calibration;
            break;
        }
    }
    if (!found)
        return false;
    if (record)
        *record = *found;
    return true;
}

// Takes an empty name literally, unlike FindCalibrationRecordByIDName: it finds a calibration
// whose ID name is empty. The first of several equal names wins.
int ZIVACommon::GetCalibrationIndexByIDName(const SSensorRecord& sensor, const std::wstring& idName)
{
    for (std::size_t i = 0; i < sensor.calibrations.size(); ++i)
        if (sensor.calibrations[i].idName == idName)
            return static_cast<int>(i);
    return -1;
}

std::wstring ZIVACommon::MakeUniqueCalibrationIDName(int firstNumber, const SSensorRecord& sensor)
{
    // The list is finite, so a free number turns up: from 1, with 1 and 2 in use, the result ends
    // in 3. Counting in long long lets the search pass the largest int. The name is not reserved,
    // so a second call before the calibration is added returns the same one.
    for (long long n = firstNumber;; ++n)
    {
        const std::wstring name = L"_unique_calb_id_" + std::to_wstring(n);
        if (GetCalibrationIndexByIDName(sensor, name) < 0)
            return name;
    }
}

std::wstring ZIVACommon::GetCalibrationStorageLocDesc(int storageKind, int pageIndex)
{
    switch (storageKind)
    {
    case 1:
        // A smart-memory calibration without its page (a document's) is
        // described as stored nowhere known.
        if (pageIndex < 0)
        {
            GUtils::Trace(L"A smart-memory calibration without a page", __FILE__,
                          "ZIVACommon::GetCalibrationStorageLocDesc", __LINE__);
            return GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORAGE_DESC_UNSAVED");
        }
        // The text for smart memory holds a placeholder, itself looked up by key, which is
        // replaced by the page number; both texts have to agree on it.
        return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORAGE_DESC_SMART1"),
                                      GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORAGE_DESC_SMARTSUB"),
                                      GTextUtils::ConvertIntToString(pageIndex));
    case 2:
        return GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORAGE_DESC_SENSOR_MAP");
    case 3:
        return GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORAGE_DESC_DOC");
    default:
        return GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORAGE_DESC_UNSAVED");
    }
}

bool ZIVACommon::IsSameCalibration(const SCalibrationRecord& a, const SCalibrationRecord& b)
{
    // Display ranges are compared exactly, without tolerance. ID names, auto-ID values and storage
    // kinds are not compared, so copies of one calibration kept in different places can count as
    // the same.
    if (a.columnName != b.columnName || a.units != b.units || a.calcColumns.size() != b.calcColumns.size() ||
        a.yMax != b.yMax || a.yMin != b.yMin)
        return false;
    // Names are compared position by position, so the same calculated columns in another order
    // make a different calibration. The size check above keeps both indexes valid.
    for (std::size_t i = 0; i < a.calcColumns.size(); ++i)
        if (a.calcColumns[i].name != b.calcColumns[i].name)
            return false;
    return true;
}
