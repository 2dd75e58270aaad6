// The record of the erase-data question asked before a collection when the
// latest run holds data.
#pragma once

struct SCollectWarning
{
    // 0 store the latest run, 1 erase and continue, 2 append to the latest
    // run, 3 cancel (the answer until the question was answered).
    int answer = 3;
    // Whether the question offers the append.
    bool appendAllowed = true;
};
