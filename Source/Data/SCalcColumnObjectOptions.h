// The settings of a calculated column that its dialog edits beside the
// display: names, units, the equation and the live readout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SCalcColumnObjectOptions
{
    bool nameSet = false;
    std::wstring name;
    bool shortNameSet = false;
    std::wstring shortName;
    bool unitsSet = false;
    std::wstring units;
    bool equationSet = false;
    std::wstring equation;
    std::vector<std::int32_t> columnIDs; // the columns the record is applied to
    // The dialog disables and ignores its live-readout box.
    bool liveReadoutUnavailable = false;
    bool showLiveReadoutSet = false;
    bool showLiveReadout = false;
    bool nameFixed = false; // the dialog does not let the name be edited
};
