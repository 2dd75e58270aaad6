#include "GLargeBlock.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

std::size_t PageRounded(std::size_t bytes)
{
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// A mapped block's length: whole huge pages, so that its mapping always ends
// on a huge-page boundary. A block grown by half at a time would otherwise
// end within a huge page at every size, and the pages filled there before
// the next growth would be small ones for good: a column read from a file
// would fault most of its pages in 4 KB at a time.
std::size_t MappedLength(std::size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

// Address space of length bytes starting on a huge-page boundary, mapped
// with the protection given; null when there is none.
void* MapAligned(std::size_t length, int protection)
{
    const std::size_t span = length + kHugePage;
    // A reservation without access commits no memory.
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (protection == PROT_NONE ? MAP_NORESERVE : 0);
    void* base = ::mmap(nullptr, span, protection, flags, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned != start)
        ::munmap(base, aligned - start);
    const std::uintptr_t end = aligned + length;
    if (end != start + span)
        ::munmap(reinterpret_cast<void*>(end), start + span - end);
    return reinterpret_cast<void*>(aligned);
}

// Only a hint: kernels without transparent huge pages refuse it, and the
// block then works with small pages.
void AdviseHugePages(void* block, std::size_t length)
{
#ifdef MADV_HUGEPAGE
    ::madvise(block, length, MADV_HUGEPAGE);
#else
    (void)block;
    (void)length;
#endif
}
} // namespace

void* GLargeBlock::OSMapBlock(std::size_t bytes)
{
    const std::size_t length = MappedLength(bytes);
    void* block = MapAligned(length, PROT_READ | PROT_WRITE);
    if (block)
        AdviseHugePages(block, length);
    return block;
}

void* GLargeBlock::OSRemapBlock(void* block, std::size_t oldBytes, std::size_t newBytes)
{
    const std::size_t oldLength = MappedLength(oldBytes);
    const std::size_t newLength = MappedLength(newBytes);
    if (newLength <= oldLength)
    {
        if (newLength < oldLength)
            ::munmap(static_cast<char*>(block) + newLength, oldLength - newLength);
        return block;
    }
    // Grown in place where the address space after the block is free.
    void* moved = ::mremap(block, oldLength, newLength, 0);
    if (moved == MAP_FAILED)
    {
        // Else the pages move to a huge-page boundary of a reserved range,
        // so that huge pages already filled stay whole.
        void* target = MapAligned(newLength, PROT_NONE);
        if (!target)
            return nullptr;
        moved = ::mremap(block, oldLength, newLength, MREMAP_MAYMOVE | MREMAP_FIXED, target);
        if (moved == MAP_FAILED)
        {
            ::munmap(target, newLength);
            return nullptr;
        }
    }
    AdviseHugePages(moved, newLength);
    return moved;
}

void GLargeBlock::OSUnmapBlock(void* block, std::size_t bytes)
{
    ::munmap(block, MappedLength(bytes));
}

void GLargeBlock::OSDiscardPages(void* begin, std::size_t bytes)
{
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const auto to = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / page * page;
    // Private anonymous pages given back read as zeros when touched again.
    if (from < to)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

void GLargeBlock::OSPrefaultPages(void* begin, std::size_t bytes)
{
#ifndef MADV_POPULATE_WRITE
    // Older C library headers lack the name the kernel has had since 5.14.
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Whole pages around the bytes: a mapped block starts on a page and its
    // mapping ends on one, so the rounding stays within the block.
    const auto from = reinterpret_cast<std::uintptr_t>(begin) / page * page;
    const auto to = (reinterpret_cast<std::uintptr_t>(begin) + bytes + page - 1) / page * page;
    // Writes nothing: pages already there keep their contents. A kernel
    // without it refuses, and the pages come at their first write as before.
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

bool GLargeBlock::OSMovePages(void* block, std::size_t bytes, void* target)
{
    // Both start on a huge-page boundary, so whole huge pages change hands
    // as page-table entries. Only the pages holding the bytes go over: the
    // target's own pages after them stay, and the rest of the block's
    // mapping is given back.
    const std::size_t moved = PageRounded(bytes);
    if (::mremap(block, moved, moved, MREMAP_MAYMOVE | MREMAP_FIXED, target) == MAP_FAILED)
        return false;
    const std::size_t length = MappedLength(bytes);
    if (length > moved)
        ::munmap(static_cast<char*>(block) + moved, length - moved);
    return true;
}
