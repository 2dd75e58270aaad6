// What the smart-sensor page-write dialog edits: where in the sensor's
// memory a calibration goes and which page the sensor reports by default.
#pragma once

#include <string>
#include <vector>

struct SBurnSmartSensorDlgData
{
    // Units of the calibration to be written.
    std::wstring units;
    // Out: the page the sensor reports by default after the write.
    int defaultPage = 0;
    // The current default page (the proposed page when the current default
    // is not a used page).
    int previousDefaultPage = 0;
    // Used pages (0 to 3); one more after Add Page.
    int pageCount = 0;
    // In: the proposed page; out: the page to write.
    int pageToWrite = 0;
    // The units stored in each used page, by page number.
    std::vector<std::wstring> pageUnits;
};
