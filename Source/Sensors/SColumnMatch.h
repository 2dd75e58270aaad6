// One column fed by a sensor: the column's object ID and the match tag that
// finds the column again when a document is opened.
#pragma once

#include <string>

struct SColumnMatch
{
    int columnID = 0;
    std::wstring matchTag;
};
