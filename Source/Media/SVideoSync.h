// What the video-sync window and a movie exchange: the data sets the movie
// may follow, the one it follows, and the two times that are to coincide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GUIQuickTimeMovie;

struct SVideoSync
{
    // "None" first, then the data sets that have a time column.
    std::vector<std::wstring> dataSetNames;
    std::wstring dataSetName;
    // The data time that the movie time below coincides with.
    double graphTime = 0.0;
    // Time units: 0 ms, 1 s, 2 min, 3 h.
    std::int32_t graphTimeUnits = 1;
    double movieTime = 0.0;
    std::int32_t movieTimeUnits = 1;
    // The video analysis's data moves with the movie's offset.
    bool synchroniseVAData = false;
    double vaOffset = 0.0;
    bool vaDataAvailable = false;
    // Video capture starts its movies at this offset.
    bool useInVideoCapture = false;
    GUIQuickTimeMovie* movie = nullptr;
};
