// Look-ups shared by the controller, the sensors, the calibration panels and
// the sensor catalogue: which calibration of a sensor's list fits. Each
// copies what it finds into the caller's record and changes no list.
#pragma once

#include "SCalibrationRecord.h"

#include <string>

struct SSensorRecord;

class ZIVACommon
{
public:
    // The calibration ID name of the motion detector's distance in feet.
    static const wchar_t* const kMotionFeetIDName;
    // The characters left out when pretty units are compared: the ZUZI_SPACE
    // text, the degree sign and the character that precedes it when a UTF-8
    // degree sign was read as single bytes.
    static std::wstring GetPrettyUnitsStripCharacters();

    // The calibration a sensor starts with: the catalogue's default (unless
    // the auto-ID value names another), else a smart-sensor calibration of
    // the value (sensors with smart memory), else a catalogue calibration of
    // it, else the first of the list; a default record for an empty list.
    static SCalibrationRecord GetDefaultCalibrationRecord(const SSensorRecord& sensor, int autoIDValue);
    // The first calibration of the list with the auto-ID value (any below 1),
    // the units (any when none are given) and the storage kind (any below 0).
    // The record on the page asked for (0 or more), or with storage kind 2
    // the catalogue's default calibration, is taken in its place. An auto-ID
    // value outside the sensor's range finds nothing.
    static bool FindCalibrationRecord(const SSensorRecord& sensor, SCalibrationRecord* record,
                                      int autoIDValue, const std::wstring* units, int pageIndex,
                                      int storageKind);
    // The first calibration whose ID name (units) equals the text exactly,
    // copied out when a record is given; false for an empty text or when
    // none has it.
    static bool FindCalibrationRecordByIDName(const SSensorRecord& sensor, SCalibrationRecord* record,
                                              const std::wstring& idName);
    static bool FindCalibrationRecordByUnits(const SSensorRecord& sensor, SCalibrationRecord* record,
                                             const std::wstring& units);
    // The index-th calibration (from 0), counting only those of the auto-ID
    // value when filter is set, the sensor has auto-IDs and the value is
    // above 0.
    static bool GetCalibrationRecordByIndex(const SSensorRecord& sensor, SCalibrationRecord* record,
                                            int index, bool filter, int autoIDValue);
    // As FindCalibrationRecord by pretty units, compared without the strip
    // characters and ignoring letter case. An auto-ID value outside the
    // sensor's range (a sensor the hardware misidentified) finds nothing.
    static bool GetCalibrationRecordByPrettyUnits(const SSensorRecord& sensor, SCalibrationRecord* record,
                                                  const std::wstring& prettyUnits, int autoIDValue,
                                                  int storageKind);
    // -1 when no calibration has the ID name.
    static int GetCalibrationIndexByIDName(const SSensorRecord& sensor, const std::wstring& idName);
    // "_unique_calb_id_" and the first number from firstNumber on that no
    // calibration of the list uses.
    static std::wstring MakeUniqueCalibrationIDName(int firstNumber, const SSensorRecord& sensor);
    // Where a calibration of the storage kind is kept, for the user; a
    // smart-sensor page is shown as stored, counting from 0.
    static std::wstring GetCalibrationStorageLocDesc(int storageKind, int pageIndex);
    // Equal column names, units, display ranges and calculated-column names.
    static bool IsSameCalibration(const SCalibrationRecord& a, const SCalibrationRecord& b);

private:
    // The value is at or below 0, or within the sensor's auto-ID range.
    static bool IsAutoIDInRange(const SSensorRecord& sensor, int autoIDValue);
};
