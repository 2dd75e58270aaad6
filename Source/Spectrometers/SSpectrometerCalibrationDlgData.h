// What the spectrometer's calibration dialog and its source exchange: the
// dark and reference spectra the dialog measured, whether the user chose
// raw values instead, and the integration time the reference search found.
#pragma once

#include <vector>

class ZIVASpectrometerSource;

struct SSpectrometerCalibrationDlgData
{
    ZIVASpectrometerSource* source = nullptr;
    // One count per pixel each.
    std::vector<double> referenceSpectrum;
    std::vector<double> darkSpectrum;
    bool calibrationDisabled = false;
    // In ms; the reference step sets it.
    int integrationTime = 32;
};
