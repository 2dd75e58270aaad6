// The record of the distance/length dialog of photogates: the calibration
// it is for, the presets it offers, and the distance with its units, which
// the dialog edits.
#pragma once

#include <string>
#include <vector>

struct SSetDistanceLengthDlgData
{
    // The user name and the ID name of the sensor's current calibration.
    std::wstring calibrationName;
    std::wstring calibrationID;
    std::vector<std::wstring> presets;
    double distance = 0.0;
    std::wstring units;
};
