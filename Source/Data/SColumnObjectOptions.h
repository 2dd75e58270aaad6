// The column settings that the manual-column dialog edits beside the display:
// names, units, lock, value generation, sensor and data type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SColumnObjectOptions
{
    bool nameSet = false;
    std::wstring name;
    bool shortNameSet = false;
    std::wstring shortName;
    bool unitsSet = false;
    std::wstring units;
    bool unitsEditable = false; // the dialog shows the units controls
    bool lockedSet = false;
    bool locked = false;
    bool userEditableSet = false;
    bool userEditable = false; // information only, never applied
    bool generateSet = false;
    bool generateValues = false;
    bool showLiveReadout = true; // always applied
    std::int32_t generateType = -1;
    double start = 0.0;
    double end = 0.0;
    double increment = 0.0;
    std::uint32_t nameStart = 0;
    std::uint32_t number = 0;
    std::vector<std::int32_t> columnIDs; // the columns the record is applied to
    bool isSensorColumn = false;
    std::wstring sensorName;
    std::int32_t sourceID = 0;
    std::vector<std::wstring> unitChoices;
    bool dataTypeSet = false;
    std::int32_t dataType = 0; // 0 number, 1 to 3 time of day, 4 text
    bool timeOfDayFormatSet = false;
    std::wstring timeOfDayFormat;
    bool nameFixed = false; // the dialog does not let the name be edited
};
