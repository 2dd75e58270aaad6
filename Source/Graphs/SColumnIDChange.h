// A column (or other data object) a graph refers to took another ID.
#pragma once

struct SColumnIDChange
{
    int oldID = 0;
    int newID = 0;
};
