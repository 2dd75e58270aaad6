// What is printed for one segment of a data table: the headers, and one
// cell text (struck out or not) per row.
#pragma once

#include <string>
#include <vector>

struct SSegmentText
{
    // The data set's name over the group of columns this segment ends;
    // empty for the other segments of a group.
    std::wstring groupLabel;
    std::wstring columnName;
    std::wstring units;
    std::vector<std::wstring> cellTexts;
    std::vector<bool> struckOut;
    // Logical units.
    double width = 0.0;
    double x = 0.0;
    double groupWidth = 0.0;
    double groupX = 0.0;
};
