// The display settings of a column as the column dialogs edit them: point
// protectors, colour, precision and error bars. Each value has a set flag, and
// applying a record changes only the values whose flag is set.
#pragma once

#include "GXColor.h"

#include <cstdint>
#include <string>
#include <vector>

struct SColumnDisplayOptions
{
    bool pointStyleSet = false;
    std::int32_t pointStyle = 0; // 0 to 16
    bool pointSizeSet = false;
    std::int32_t pointSize = 2; // 0 to 4
    bool pointIntervalSet = false;
    std::int32_t pointInterval = 0; // a protector every n points
    bool automaticIntervalSet = false;
    bool automaticInterval = true;
    bool useColumnSet = false;
    bool useColumn = false; // protectors where another column says
    bool protectorColumnSet = false;
    std::vector<std::wstring> protectorColumnChoices; // qualified column names
    std::int32_t protectorColumnIndex = 0;            // -1 none
    bool colorSet = false;
    GXColor color;
    bool decimalPlacesModeSet = false;
    bool decimalPlacesMode = false; // false: significant figures
    bool precisionSet = false;
    std::int32_t precision = 0;
    bool userEditable = false; // information: the automatic precision is offered
    bool automaticPrecisionSet = false;
    bool automaticPrecision = false;
    bool scientificSet = false;
    bool forceScientific = false;
    bool errorCalculationsSet = false;
    bool useErrorCalculations = false;
    bool errorFixedSet = false;
    bool errorFixed = false; // false: a percentage
    bool errorConstantSet = false;
    bool errorConstant = false; // false: from a column
    bool errorValueSet = false;
    double errorValue = 0.0;
    bool errorColumnSet = false;
    std::vector<std::wstring> errorColumnChoices;
    std::int32_t errorColumnIndex = 0; // -1 none
    // Information only.
    bool isTimeOfDay = false;
    bool isFFTColumn = false;
    bool isHistogramColumn = false;
};
