// The record the events-with-entry prompt edits: one label, units text and
// value text for each entry column; the values come back as typed.
#pragma once

#include <array>
#include <string>

struct SEventsWithEntryDlgData
{
    static constexpr int kMaxEntries = 3;

    // Set for gel analysis, which shows its own information text.
    bool gelAnalysis = false;
    int numEntries = 0;
    // False for text and time-of-day entries.
    std::array<bool, kMaxEntries> numeric{};
    std::array<std::wstring, kMaxEntries> labels;
    std::array<std::wstring, kMaxEntries> units;
    std::array<std::wstring, kMaxEntries> values;
};
