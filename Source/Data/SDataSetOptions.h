// What the data set dialog shows and edits of one data set.
#pragma once

#include <string>

class GDataSet;

struct SDataSetOptions
{
    std::wstring name;
    std::wstring comments;
    // When the data began, as a complete time of day; shown, never applied.
    std::wstring startTime;
    std::wstring sourceName;
    bool hidden = false;
    // The data set that filled the record.
    GDataSet* dataSet = nullptr;
};
