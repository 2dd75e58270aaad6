// The rule of a digital control unit: while the latest value of a watched
// column lies above (or below) a threshold, the unit's lines show the chosen
// output pattern. Copied by value between the source, the acquisition
// controller, its dialog and the document's undo snapshots.
#pragma once

#include <cstdint>
#include <string>

struct SDCUSettings
{
    // The controller keeps a source only while its rule is on.
    bool enabled = false;
    // The digital channel of the device source the unit is plugged into.
    std::int32_t channelIndex = -1;
    // The watched column, 0 for none.
    std::int32_t columnID = 0;
    // True: on while the value is greater than the threshold; false: less.
    bool above = true;
    // The threshold follows the document's math constant of that name.
    bool useConstant = false;
    std::wstring constantName;
    double value = 10.0;
    // Which output-line entry the on state sends.
    std::int32_t lineIndex = 0;

    bool operator==(const SDCUSettings&) const = default;
};
