// The options a digital meter exchanges with its options dialog. Every
// value comes with a given-flag: applying the record changes only what is
// given.
#pragma once

#include "GXColor.h"

#include <string>
#include <vector>

struct SGUIDigitalMeterDlgOptions
{
    bool columnGiven = false;
    // Every column's qualified name, and the chosen one (empty: no column).
    std::vector<std::wstring> columnNames;
    std::wstring chosenName;

    bool blackTextGiven = false;
    bool blackText = false;

    bool backgroundGiven = false;
    GXColor backgroundColor;
    bool backgroundTransparent = false;

    bool fontNameGiven = false;
    std::wstring fontName;
    bool styleFlag0Given = false;
    bool styleFlag0 = false;
    bool styleFlag1Given = false;
    bool styleFlag1 = false;

    bool alarmEnabledGiven = false;
    bool alarmEnabled = false;
    bool alarmAboveGiven = false;
    bool alarmAbove = true;
    bool alarmValueGiven = false;
    double alarmValue = 0.0;
    bool alertSoundGiven = false;
    bool alertSound = false;
    bool useShortNameGiven = false;
    bool useShortName = false;
};
