#pragma once
// A count that moves on whenever a column's units may have changed: a
// column made, its units set to others, a column destroyed. What depends on
// the units of every column (the toolbar's temperature button) asks again
// only when it moved, so that a document of many columns costs nothing
// more on every idle beat.

#include <atomic>
#include <cstdint>

class GColumnUnitsGeneration
{
public:
    static std::uint64_t Current() { return sGeneration.load(std::memory_order_relaxed); }
    static void Advance() { sGeneration.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> sGeneration{0};
};
