// How well an offline source from a document fits a connected interface of
// its type.
#pragma once

struct SSourceMatchScore
{
    int offlineSourceID = 0;
    int onlineSourceID = 0;
    int score = 0;
};
