// The record of the distance/length dialog of photogates: the calibration
// it is for, the presets it offers, and the distance with its units, which
// the dialog edits.
#pragma once

#include <string>
#include <vector>

struct SSetDistanceLengthDlgData
{
    // The user name of the sensor's current calibration, shown as the dialog's
    // calibration.
    std::wstring sensorName;
    // The ID name of that calibration: the photogate's motion-timing, pulse
    // or gate calibration, which says what the value is.
    std::wstring calibrationIDName;
    // Motion timing: the presets, each its name, the ZUZI_SPECIAL_QPG_CHAR
    // text and its value in meters, the last (user defined) a bare name.
    // Otherwise one entry naming the quantity.
    std::vector<std::wstring> choices;
    // The value, in units; both edited.
    double distance = 0.0;
    std::wstring units;
};
