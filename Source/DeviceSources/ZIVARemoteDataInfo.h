// One run retrieved from a device that logged it by itself: its values per
// column with the columns' descriptions, a description text, its start time
// and, for devices that deliver a whole native document, that document.
#pragma once

#include "GFileRef.h"
#include "ZIVARemoteColumnInfo.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

class ZIVARemoteDataInfo
{
public:
    ZIVARemoteDataInfo() = default;

    // Whether a sample interval a device reported for its run can give the
    // run's times: finite and above zero. Any other means a damaged record,
    // whose values are kept without times.
    static bool IsUsableInterval(double seconds) { return std::isfinite(seconds) && seconds > 0.0; }

    // One vector of logged values per column, in column order.
    std::vector<std::vector<double>> values;
    // One description per column, in the same order; never fewer than
    // value vectors.
    std::vector<ZIVARemoteColumnInfo> columns;
    std::wstring description;
    // Seconds since 1970; 0 when unknown.
    std::uint32_t startTime = 0;
    // A native document the device delivered in place of values.
    GFileRef documentFile;
};
