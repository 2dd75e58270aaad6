// What the calibration dialog edits: copies of the sensor's calibrations and
// smart-sensor memory, so that nothing reaches the sensor before OK, and what
// the pages decided.
#pragma once

#include "SCalibrationRecord.h"

#include <vector>

class ZIVASensor;

struct SCalibrateDlgData
{
    static constexpr int kMemorySize = 128;

    ZIVASensor* sensor = nullptr;
    int autoIDValue = 0;
    // The calibrations the sensor offers for its auto-ID value, and the
    // position of the one to make current (kept inside the list by every
    // page while one shows it).
    std::vector<SCalibrationRecord> calibrations;
    int chosenPosition = -1;
    // Set by the pages whenever they change the sensor's calibration.
    bool calibrationChanged = false;
    // Sensors calibrated together with this one, each with its new
    // calibration (the two lists are equal in length).
    std::vector<ZIVASensor*> otherSensors;
    std::vector<SCalibrationRecord> otherCalibrations;
    // A copy of the smart-sensor memory, which the storage page may rewrite.
    unsigned char memoryImage[kMemorySize] = {};
    // The factory-default calibration is written: the memory may be
    // overwritten even when it names another sensor or is corrupted.
    bool factoryDefaults = false;
    // The user chose another place to keep the calibration.
    bool storageChanged = false;
    int storageKind = 1;
    // 0 information, 1 live calibration, 2 equation, 3 storage.
    int startPage = 1;
};
