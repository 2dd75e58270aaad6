// Large blocks: contents kept across every kind of resize (within the heap,
// across the mapping threshold both ways, within mappings, grown in place or
// moved), and mapped blocks starting on a huge-page boundary wherever they
// end up, so that huge pages can back them.
#include "GLargeBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <vector>

namespace
{
constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::uintptr_t kHugePage = 2 * kMiB;

void Fill(void* block, std::size_t bytes, std::uint8_t seed)
{
    auto* p = static_cast<std::uint8_t*>(block);
    for (std::size_t i = 0; i < bytes; ++i)
        p[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 4093);
}

// The first offset whose byte differs from Fill's, or bytes.
std::size_t FirstDifference(const void* block, std::size_t bytes, std::uint8_t seed)
{
    const auto* p = static_cast<const std::uint8_t*>(block);
    for (std::size_t i = 0; i < bytes; ++i)
        if (p[i] != static_cast<std::uint8_t>(seed + i * 7 + i / 4093))
            return i;
    return bytes;
}

bool OnHugePageBoundary(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block) % kHugePage == 0;
}
} // namespace

TEST(LargeBlockTest, ResizingKeepsTheContentsAcrossEveryKindOfBlock)
{
    struct Case
    {
        const char* name;
        std::size_t from;
        std::size_t to;
    };
    const Case cases[] = {
        {"heap, grown", 1000, 100000},
        {"heap, shrunk", 100000, 1000},
        {"heap to mapped", 1 * kMiB, 5 * kMiB + 123},
        {"mapped to heap", 5 * kMiB + 123, 1 * kMiB},
        {"mapped, grown by part of a page", 3 * kMiB + 5, 3 * kMiB + 77},
        {"mapped, grown", 3 * kMiB + 5, 33 * kMiB + 4097},
        {"mapped, shrunk", 33 * kMiB + 4097, 3 * kMiB + 5},
        {"at the threshold", GLargeBlock::kMappedFrom - 1, GLargeBlock::kMappedFrom},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        void* block = GLargeBlock::Allocate(c.from);
        Fill(block, c.from, 11);
        block = GLargeBlock::Resize(block, c.from, c.to);
        const std::size_t kept = std::min(c.from, c.to);
        EXPECT_EQ(kept, FirstDifference(block, kept, 11));
        // The whole new size is usable.
        Fill(block, c.to, 12);
        EXPECT_EQ(c.to, FirstDifference(block, c.to, 12));
        if (c.to >= GLargeBlock::kMappedFrom)
        {
            EXPECT_TRUE(OnHugePageBoundary(block));
        }
        GLargeBlock::Free(block, c.to);
    }
    GLargeBlock::Free(nullptr, 10 * kMiB);
}

TEST(LargeBlockTest, AMappedBlockThatCannotGrowInPlaceMovesToAHugePageBoundary)
{
    const std::size_t size = 4 * kMiB;
    void* block = GLargeBlock::Allocate(size);
    ASSERT_TRUE(OnHugePageBoundary(block));
    Fill(block, size, 3);
    // Something of another owner right after the block (unless there is
    // something already).
    void* after = static_cast<char*>(block) + size;
    void* neighbour =
        ::mmap(after, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_TRUE(neighbour == after || (neighbour == MAP_FAILED && errno == EEXIST));

    void* grown = GLargeBlock::Resize(block, size, 3 * size);
    EXPECT_NE(block, grown);
    EXPECT_TRUE(OnHugePageBoundary(grown));
    EXPECT_EQ(size, FirstDifference(grown, size, 3));
    Fill(grown, 3 * size, 4);
    EXPECT_EQ(3 * size, FirstDifference(grown, 3 * size, 4));
    GLargeBlock::Free(grown, 3 * size);
    if (neighbour == after)
        ::munmap(neighbour, 4096);
}

// A mapped block's mapping ends on a huge-page boundary at every size it
// grows to by half at a time, so that the pages filled near its end before
// the next growth can be huge ones too; freed, it is unmapped whole.
TEST(LargeBlockTest, AMappedBlockIsMappedInWholeHugePagesAtEverySize)
{
    constexpr std::size_t kPage = 4096;
    const auto mapped = [](const void* at)
    {
        unsigned char state = 0;
        return ::mincore(const_cast<void*>(at), kPage, &state) == 0;
    };
    std::size_t bytes = GLargeBlock::kMappedFrom + 1;
    void* block = GLargeBlock::Allocate(bytes);
    for (int growth = 0; growth < 12; ++growth)
    {
        SCOPED_TRACE(bytes);
        ASSERT_TRUE(OnHugePageBoundary(block));
        const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        EXPECT_TRUE(mapped(static_cast<char*>(block) + length - kPage));
        static_cast<char*>(block)[bytes - 1] = 1;
        const std::size_t grown = bytes + bytes / 2;
        block = GLargeBlock::Resize(block, bytes, grown);
        bytes = grown;
    }
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    GLargeBlock::Free(block, bytes);
    EXPECT_FALSE(mapped(block));
    EXPECT_FALSE(mapped(static_cast<char*>(block) + length - kPage));
}

// Discarding gives back the whole pages within the range of a mapped block
// (they read as zeros) and leaves every other byte as it was; a heap block
// is left whole.
TEST(LargeBlockTest, DiscardingClearsOnlyTheWholePagesWithinTheRange)
{
    const std::size_t bytes = 9 * kMiB + 5;
    void* block = GLargeBlock::Allocate(bytes);
    Fill(block, bytes, 3);
    const std::size_t begin = 2 * kMiB + 100;
    const std::size_t length = 4 * kMiB;
    GLargeBlock::Discard(block, bytes, begin, length);
    const auto* p = static_cast<const std::uint8_t*>(block);
    constexpr std::size_t kPage = 4096;
    const std::size_t cleared = (begin + kPage - 1) / kPage * kPage;
    const std::size_t clearedEnd = (begin + length) / kPage * kPage;
    EXPECT_EQ(cleared, FirstDifference(block, bytes, 3));
    EXPECT_TRUE(std::all_of(p + cleared, p + clearedEnd, [](std::uint8_t b) { return b == 0; }));
    std::size_t wrong = 0;
    for (std::size_t i = clearedEnd; i < bytes; ++i)
        wrong += p[i] != static_cast<std::uint8_t>(3 + i * 7 + i / 4093);
    EXPECT_EQ(0u, wrong);
    GLargeBlock::Free(block, bytes);

    const std::size_t small = kMiB;
    void* heap = GLargeBlock::Allocate(small);
    Fill(heap, small, 9);
    GLargeBlock::Discard(heap, small, 0, small);
    EXPECT_EQ(small, FirstDifference(heap, small, 9));
    GLargeBlock::Free(heap, small);
}

namespace
{
// Which of the 4 KB pages of [from, to) in a block are backed by memory.
std::vector<unsigned char> Resident(void* block, std::size_t from, std::size_t to)
{
    std::vector<unsigned char> pages((to - from) / 4096);
    EXPECT_EQ(0, ::mincore(static_cast<char*>(block) + from, to - from, pages.data())) << errno;
    for (unsigned char& page : pages)
        page &= 1;
    return pages;
}
} // namespace

// Prefaulting backs the room asked for now, writes nothing into it (bytes
// already written stay), and leaves the rest of the block to its first
// writes; a heap block is left as it is.
TEST(LargeBlockTest, PrefaultingBacksTheRangeAndKeepsTheContents)
{
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    {
        void* probe = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(MAP_FAILED, probe);
        const bool supported = ::madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
        ::munmap(probe, 4096);
        if (!supported)
            GTEST_SKIP() << "this kernel cannot back pages ahead of their first write";
    }
    const std::size_t bytes = 16 * kMiB;
    void* block = GLargeBlock::Allocate(bytes);
    Fill(block, kMiB + 10, 5);
    GLargeBlock::Prefault(block, bytes, kMiB + 10, 7 * kMiB);
    const std::vector<unsigned char> room = Resident(block, kMiB, 8 * kMiB + 4096);
    EXPECT_EQ(room.size(), static_cast<std::size_t>(std::count(room.begin(), room.end(), 1)));
    const std::vector<unsigned char> rest = Resident(block, 12 * kMiB, bytes);
    EXPECT_EQ(0, std::count(rest.begin(), rest.end(), 1));
    EXPECT_EQ(kMiB + 10, FirstDifference(block, kMiB + 10, 5));
    GLargeBlock::Free(block, bytes);

    void* heap = GLargeBlock::Allocate(kMiB);
    Fill(heap, kMiB, 6);
    GLargeBlock::Prefault(heap, kMiB, 0, kMiB);
    EXPECT_EQ(kMiB, FirstDifference(heap, kMiB, 6));
    GLargeBlock::Free(heap, kMiB);
}

// Moving a block into a larger one made for it keeps its bytes at the start
// of the target and leaves the target's own bytes beyond them as they were
// (backed ahead, they stay backed), whatever kind each block is; the block's
// old place is given back.
TEST(LargeBlockTest, MovingIntoALargerBlockKeepsTheBytesAndTheTargetsRest)
{
    struct Case
    {
        const char* name;
        std::size_t from;
        std::size_t to;
    };
    const Case cases[] = {
        {"mapped into mapped", 4 * kMiB, 10 * kMiB},
        {"mapped of part pages into mapped", 3 * kMiB + 5, 9 * kMiB + 77},
        {"heap into mapped", kMiB + 3, 4 * kMiB},
        {"heap into heap", 1000, 100000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        void* block = GLargeBlock::Allocate(c.from);
        Fill(block, c.from, 21);
        void* target = GLargeBlock::Allocate(c.to);
        // The target's rest, as a room made ahead has it.
        const std::size_t page = 4096;
        const std::size_t rest = (c.from + page - 1) / page * page;
        Fill(static_cast<char*>(target) + rest, c.to - rest, 22);
        GLargeBlock::MoveInto(block, c.from, target, c.to);
        EXPECT_EQ(c.from, FirstDifference(target, c.from, 21));
        EXPECT_EQ(c.to - rest, FirstDifference(static_cast<char*>(target) + rest, c.to - rest, 22));
        if (c.from >= GLargeBlock::kMappedFrom)
        {
            unsigned char state = 0;
            EXPECT_EQ(-1, ::mincore(block, page, &state)) << "the old place stays mapped";
            // Nor does the rest of its last huge page.
            const std::size_t tail = (c.from + kHugePage - 1) / kHugePage * kHugePage - page;
            EXPECT_EQ(-1, ::mincore(static_cast<char*>(block) + tail, page, &state))
                << "its tail stays mapped";
        }
        Fill(target, c.to, 23);
        EXPECT_EQ(c.to, FirstDifference(target, c.to, 23));
        // A column in a room taken keeps growing: the moved pages and the
        // room's rest are two mappings the system will not resize as one.
        target = GLargeBlock::Resize(target, c.to, 3 * c.to);
        EXPECT_EQ(c.to, FirstDifference(target, c.to, 23));
        Fill(target, 3 * c.to, 25);
        EXPECT_EQ(3 * c.to, FirstDifference(target, 3 * c.to, 25));
        GLargeBlock::Free(target, 3 * c.to);
    }
    void* target = GLargeBlock::Allocate(3 * kMiB);
    Fill(target, 3 * kMiB, 24);
    GLargeBlock::MoveInto(nullptr, 0, target, 3 * kMiB);
    EXPECT_EQ(3 * kMiB, FirstDifference(target, 3 * kMiB, 24));
    GLargeBlock::Free(target, 3 * kMiB);
}
