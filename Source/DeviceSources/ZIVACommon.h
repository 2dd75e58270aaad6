// Look-ups shared by the controller, the sensors, the calibration panels and
// the sensor catalogue: which calibration of a sensor's list fits. Each
// copies what it finds into the caller's record and changes no list.
#pragma once

#include "SCalibrationRecord.h"
#include "SSensorMatch.h"
#include "SSourceAutoIDValues.h"
#include "SSourceMatchScore.h"

#include <string>
#include <vector>

struct SSensorRecord;
class ZIVASensor;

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

    // --- Matching a document's sensors with the connected hardware ---
    // The position of the first record on the channel of the source, by its
    // online target or by its set-up position; without strict, the first
    // record not yet matched wherever it is. -1 when none.
    static int FindSensorMatch(const std::vector<SSensorMatch>& matches, int channel, int sourceID,
                               bool byOnlinePosition, bool strict);
    // Whether the detected entry can take the set-up sensor: the same ID
    // name, else (when asked) the same catalogue sub-family or family. A
    // family match of the same base auto-ID keeps the set-up sensor's name.
    // On a match the record gets both positions (the online source still
    // the set-up sensor's), both names and the entry's auto-ID value.
    static bool MatchChannelSensor(const SAutoIDValue* entry, const ZIVASensor* setupSensor,
                                   bool useSubFamily, bool useFamily, SSensorMatch* match);
    // Fills the match list from the identification results of the online
    // sources (autoIDs by AutoIDAllChannels, allChannels by
    // AutoIDAllChannelsForced, one entry per online source each): set-up
    // sensors matched by name, then sub-family, then family, from their own
    // source outwards; detected sensors nothing claimed (status 2); offline
    // sources paired with interfaces; set-up sensors matched nowhere (1).
    static void IdentifySensorConflicts(const std::vector<SSourceAutoIDValues>* autoIDs,
                                        const std::vector<SSourceAutoIDValues>* allChannels,
                                        std::vector<SSensorMatch>* matches);
    // Pairs each offline source with the best scoring connected interface of
    // its type and carries its unmatched sensors to the same channels there.
    static void IdentifyMatchingSources(std::vector<SSensorMatch>* matches);
    // The pair's score: +3 for the only connected interface of the type, +10
    // for equal port display names, +23 (+14) for each matched sensor of the
    // offline source on the same (another) channel of the interface, -11 for
    // each other sensor of it whose channel there is already taken.
    static int ScoreSourcePair(const std::vector<SSensorMatch>& matches, int offlineID, int onlineID);
    // The wireless sensor, spectrometer and GPS receiver report what they
    // are set to: with as many offline as online ones of a type, an online
    // one's result becomes its offline partner's set-up, so that a
    // document's set-up is kept.
    static void FixSourcesWithChangableSensors(std::vector<SSourceAutoIDValues>* autoIDs);
    // Adds to the pair's entry, or appends one.
    static void AddMatchScoreForSource(std::vector<SSourceMatchScore>* scores, int offlineID, int onlineID,
                                       int score);
    // The highest positive score, the earliest of equals; false (both 0)
    // when no score is above 0.
    static bool GetBestMatchingSourcePair(const std::vector<SSourceMatchScore>* scores, int* offlineID,
                                          int* onlineID);
    // Drops every entry that names the source on either side.
    static void RemoveMatchesWithSourceID(std::vector<SSourceMatchScore>* scores, int sourceID);

private:
    // The trace of the match list after one of the matching steps.
    static void TraceMatches(const std::wstring& heading, const std::vector<SSensorMatch>& matches);
    // The value is at or below 0, or within the sensor's auto-ID range.
    static bool IsAutoIDInRange(const SSensorRecord& sensor, int autoIDValue);
};
