// The description of one column of data logged on a device: what a family
// stores on the device for each column of the experiment, and what it reads
// back with a retrieved run. Its text form is 33 lines, one per field.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

class ZIVARemoteColumnInfo
{
public:
    // A new record: empty texts, no calibration, precision 3 in decimal
    // places, a point-protector interval of 1 and every flag off.
    ZIVARemoteColumnInfo() = default;

    bool operator==(const ZIVARemoteColumnInfo&) const = default;

    // The 33 fields in their order, each followed by "\n": texts as they are
    // (a line break inside one becomes a blank, so that it cannot shift the
    // fields after it), integers in decimal, doubles in the stream's own
    // number form, flags as 1 or 0.
    static std::wostream& WriteToStream(std::wostream& stream, const ZIVARemoteColumnInfo& info);
    // Reads the 33 lines back in the same order. A text that is no number
    // gives 0 for an integer and NaN for a double; a flag is set only by the
    // line "1". Fields past the end of the stream get what an empty line
    // gives (empty text, 0, NaN, false).
    static std::wistream& ReadFromStream(std::wistream& stream, ZIVARemoteColumnInfo& info);

    std::wstring name;
    std::wstring shortName;
    std::wstring units;
    std::wstring equation;
    // 1 = linear: slope x value + intercept.
    std::int32_t calibrationKind = 0;
    double intercept = 0.0;
    double slope = 0.0;
    double extraNumber1 = 0.0;
    double extraNumber2 = 0.0;
    bool useDecimalPlaces = true;
    std::int32_t precision = 3;
    bool automaticPrecision = false;
    bool forceScientific = false;
    std::uint32_t displayInterval = 1;
    bool automaticDisplayInterval = false;
    bool timeColumn = false;
    bool graphXColumn = false;
    bool graphThisColumn = false;
    bool extraFlag1 = false;
    bool startAtZero = false;
    bool calculatedColumn = false;
    bool zeroAtTimeZero = false;
    double zeroPointValue = 0.0;
    // 0 = none.
    std::int32_t geographicRole = 0;
    // Extra flags 2 to 10.
    bool extraFlags[9] = {false, false, false, false, false, false, false, false, false};
};
