/*
 * Keeps a mutex-guarded log of column IDs in which positions count all notes ever made, so a
 * reader saves Current() and later hands it to NotedSince.
 */
#include "GColumnUnitsGeneration.h"

std::uint64_t GColumnUnitsGeneration::Current()
{
    const std::lock_guard<std::mutex> lock(sMutex);
    return sFirst + sNoted.size();
}

void GColumnUnitsGeneration::Note(int columnID)
{
    const std::lock_guard<std::mutex> lock(sMutex);
    if (sNoted.size() >= kMostKept)
    {
        const std::size_t dropped = kMostKept / 2;
        sNoted.erase(sNoted.begin(), sNoted.begin() + static_cast<std::ptrdiff_t>(dropped));
        sFirst += dropped;
    }
    sNoted.push_back(columnID);
}

bool GColumnUnitsGeneration::NotedSince(std::uint64_t from, std::vector<int>* ids)
{
    const std::lock_guard<std::mutex> lock(sMutex);
    // After note 65537 sFirst is 32768: from 32767 fails, 32768 still works.
    if (from < sFirst || from > sFirst + sNoted.size())
        return false;
    ids->insert(ids->end(), sNoted.begin() + static_cast<std::ptrdiff_t>(from - sFirst), sNoted.end());
    return true;
}
