// What a spectrometer source wants to find again when the instrument with
// this serial number is connected: its parameter text and its calibration.
#pragma once

#include <string>
#include <vector>

struct SSpectrometerSettings
{
    std::wstring mSerialNumber;
    // Opaque to the preferences.
    std::wstring mParameters;
    // Number of calibration values.
    int mCalibrationSize = 0;
    // One minimum and one maximum per pixel; always as many of each.
    std::vector<double> mCalibrationMinimums;
    std::vector<double> mCalibrationMaximums;
};
