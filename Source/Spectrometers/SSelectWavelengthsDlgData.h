// What the spectrometer source and its select-wavelengths dialog exchange:
// the preview spectrum, one label, selection and selectable flag per pixel,
// the collection mode, the sample mode and the texts of an entered-values
// column.
#pragma once

#include "SColumnOptions.h"

#include <string>
#include <vector>

struct SSelectWavelengthsDlgData
{
    // Entry 0 the pixel wavelengths, entry 1 the preview values.
    std::vector<std::vector<double>> valueLists;
    std::vector<double> wavelengths;
    // Entry 0 the X column, entry 1 the Y column of the preview.
    std::vector<SColumnOptions> columnOptions;
    std::vector<std::wstring> labels;
    std::vector<bool> selected;
    // Within the source's wavelength range.
    std::vector<bool> selectable;
    // 4 full spectrum, 0 time based, 1 events with entry; others choose no
    // mode.
    int collectionMode = 4;
    bool combineContiguous = false;
    // 0 one pixel per wavelength, 1 the average of a band around it.
    int sampleMode = 0;
    std::wstring columnName;
    std::wstring columnShortName;
    std::wstring columnUnits;
    std::wstring description;
};
