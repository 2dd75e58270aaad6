// The sensor catalogue: every sensor type the program can meet, read once at
// start-up from the support folder's sensormap.xml and then
// sensormapextensions.xml, and the burn table of factory-default smart-sensor
// images. Static functions over two process-wide lists that do not change
// between InitMap and DisposeMap; look-ups take no lock, search in catalogue
// order, take the first match and return copies.
#pragma once

#include "SCalibrationRecord.h"
#include "SSensorBurnList.h"
#include "SSensorRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class ZIVASensorMap
{
public:
    // --- Loading ---
    // Reads both catalogue files of the support folder and appends what they
    // hold (a second call appends a second copy). A missing sensormap.xml is
    // fatal. True when sensormap.xml was opened and read as XML, whether or
    // not it gave any sensor. An empty catalogue turns the controller's
    // automatic set-up after connecting off.
    static bool InitMap();
    // Empties the catalogue and releases the unit conversions' parsed
    // equations. The burn table stays until the program ends.
    static void DisposeMap();
    // Empties both lists and loads the catalogue files of the folder (a path
    // ending with the separator) in their place (tests and tools).
    static bool LoadMapFromFolder(const std::wstring& folder);
    // Empties both lists (tests and tools).
    static void DiscardMap();
    // The lists as loaded.
    static const std::vector<SSensorRecord>& GetSensorRecords();
    static const std::vector<SSensorBurnList>& GetBurnTable();

    // --- Look-ups by key ---
    // The first record of that channel kind (digital or analog) whose auto-ID
    // range [base, base + count) holds the auto-ID; for an unclaimed analog
    // auto-ID of 20 or more, the "UNKNOWN_ANALOG" record. False without an
    // out record or when nothing fits.
    static bool FindSensorRecordByAutoID(std::int32_t autoID, bool digital, SSensorRecord* record);
    // The ID name of that record; empty when none.
    static std::wstring GetIDNameFromAutoID(std::int32_t autoID, bool digital);
    // False, the out record untouched, when no record has the name.
    static bool FindSensorRecordByName(const std::wstring& idName, SSensorRecord* record);
    static std::wstring GetSensorLongName(const std::wstring& idName);
    static std::int32_t GetNumCalibrations(const std::wstring& idName);
    static std::vector<std::wstring> GetCalibrationUserNames(const std::wstring& idName);
    // The first calibration of the record whose units equal the text.
    static bool FindCalibrationRecordByUnits(const std::wstring& idName, const std::wstring& units,
                                             SCalibrationRecord* calibration);
    // The record's column names, replaced by those of its default
    // calibration where that has them, and the default calibration's units.
    // False, leaving the outputs, without a record; false with the record's
    // names set when no calibration is the default one. Missing outputs are
    // an internal error.
    static bool GetColumnNameEtcFromSensorName(const std::wstring& idName, std::wstring* columnName,
                                               std::wstring* shortColumnName, std::wstring* units);
    // The short name the catalogue gives a column of that exact name (a
    // record's or one of its calibrations'); empty when none does.
    static std::wstring GetShortColumnNameFromColumnName(const std::wstring& columnName);
    // The first image of the sensor's burn-table entry whose sensor number
    // (byte 1) is the number, copied whole into the 128 bytes.
    static bool FindSensorBurnRecord(const std::wstring& idName, std::int32_t sensorNumber,
                                     unsigned char* image);

    // --- Support tests and catalogue lists ---
    // Whether an interface of the source type code supports the record's
    // sensor; type 0 accepts every record.
    static bool IsSupportedOnSourceType(const SSensorRecord& record, std::int32_t sourceType);
    static bool IsSensorSupportedOnInterface(const std::wstring& idName, std::int32_t sourceType);
    static bool IsSensorOrFamilySupportedOnInterface(const SSensorRecord& record, std::int32_t sourceType);
    // The analog catalogue of an interface.
    static std::vector<SSensorRecord> GetCatalogSensorsForInterface(std::int32_t sourceType);
    // The digital catalogue of an interface: digital inputs, and digital
    // outputs too when asked; never the heat pulser.
    static std::vector<SSensorRecord> GetCatalogSensorsByKind(std::int32_t sourceType,
                                                              bool includeDigitalOutputs);
    // The ID names of the sensor's family that the Wren or the Tarvik
    // interface supports, and an empty name after them when asked.
    static std::vector<std::wstring> GetFamilySensorNames(const std::wstring& idName, bool appendEmpty);
    // The family member that stands in for the sensor.
    static std::wstring GetSubstituteSensorName(const std::wstring& idName);
    // The ID name that stands for the sensor's group in the catalogue: so
    // far its substitute (the name itself outside a family).
    static std::wstring GetRepresentativeIDName(const std::wstring& idName);
    // The sensor choices of a channel, grouped by family: each menu entry is
    // [long name] or [family, long names...]; idNames lists the ID names in
    // the order of the menu's leaves. Missing outputs are an internal error.
    static void GetChooseSensorPopupNames(bool analogChannel, std::int32_t sourceType,
                                          std::vector<std::vector<std::wstring>>* menuEntries,
                                          std::vector<std::wstring>* idNames);
};
