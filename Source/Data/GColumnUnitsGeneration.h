#pragma once
// The columns whose units may have changed, in the order they did: a column
// made, its units set to others, a column destroyed. What depends on the
// units of every column (the temperature setting, asked at every idle beat
// and after every change) reads again only the columns noted since it last
// read, so that a document of many columns costs nothing more for each.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class GColumnUnitsGeneration
{
public:
    // How many notes were made so far.
    static std::uint64_t Current();
    static void Note(int columnID);
    // Appends the columns noted since `from` notes were made; false when some
    // are no longer kept (the reader reads every column again).
    static bool NotedSince(std::uint64_t from, std::vector<int>* ids);

private:
    // At most this many notes are kept: a reader that fell further behind
    // reads everything again.
    static constexpr std::size_t kMostKept = std::size_t{1} << 16;
    static inline std::mutex sMutex;
    static inline std::vector<int> sNoted;
    // How many notes were made before sNoted's first.
    static inline std::uint64_t sFirst = 0;
};
