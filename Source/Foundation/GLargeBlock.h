// Blocks of memory large enough that the cost of first touching their pages
// matters: a column of millions of cells, the text of an imported file.
// Small blocks come from the C heap; large ones are mapped by the system on a
// huge-page boundary and marked for huge pages where the system offers them,
// so that filling them takes one page fault per 2 MiB instead of one per 4 KB.
// Large blocks grow by remapping their pages, never by copying them.
//
// A block is given back with the size it was allocated or last resized with:
// the size alone says where the block came from.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

class GLargeBlock
{
public:
    // Blocks of this size and more are mapped by the system.
    static constexpr std::size_t kMappedFrom = std::size_t{2} << 20;

    // A block of bytes (at least one) with undefined contents; throws
    // std::bad_alloc when there is no room.
    static void* Allocate(std::size_t bytes);
    // Like realloc: the first min(oldBytes, newBytes) bytes are kept, the
    // block may move; throws std::bad_alloc (the old block stays valid).
    static void* Resize(void* block, std::size_t oldBytes, std::size_t newBytes);
    // Gives a block back; null is ignored.
    static void Free(void* block, std::size_t bytes);
    // Gives the memory of the whole pages within [begin, begin + bytes) of
    // a block of blockBytes back to the system while the block stays held:
    // for the part of a large text that has been read and is needed no
    // more. Those bytes read as zeros afterwards. A block below kMappedFrom
    // is left as it is.
    static void Discard(void* block, std::size_t blockBytes, std::size_t begin, std::size_t bytes);
    // Has the system back the bytes within [begin, begin + bytes) of a block
    // of blockBytes now, so that their first writes later fault nothing in:
    // for room about to be filled at a steady pace, where a fault of a whole
    // huge page in the middle of the filling would stall it. The contents
    // stay as they are. A block below kMappedFrom is left as it is.
    static void Prefault(void* block, std::size_t blockBytes, std::size_t begin, std::size_t bytes);
    // Grows a block into another made for it: the block's bytes become the
    // first oldBytes of target (a block of targetBytes, at least oldBytes),
    // and the block is given back. Mapped blocks hand their pages over
    // instead of copying them, so a target whose rest was backed beforehand
    // (Prefault, on any thread) grows the block with no page to fault in
    // and no byte to copy. A null block leaves the target as it is.
    static void MoveInto(void* block, std::size_t oldBytes, void* target, std::size_t targetBytes);

private:
    // The system's side. Null when there is no room; huge pages are a hint
    // that is dropped silently where the system has none.
    static void* OSMapBlock(std::size_t bytes);
    static void* OSRemapBlock(void* block, std::size_t oldBytes, std::size_t newBytes);
    static void OSUnmapBlock(void* block, std::size_t bytes);
    // Releases the whole pages within the bytes of a mapped block.
    static void OSDiscardPages(void* begin, std::size_t bytes);
    // Backs the pages holding the bytes of a mapped block; only a hint.
    static void OSPrefaultPages(void* begin, std::size_t bytes);
    // Moves the pages of a mapped block onto the start of a mapped target,
    // whose pages there are given back; false when the system refuses.
    static bool OSMovePages(void* block, std::size_t bytes, void* target);
};

// A standard allocator over GLargeBlock, for containers that may hold
// millions of elements.
template <typename T> struct GLargeBlockAllocator
{
    using value_type = T;

    GLargeBlockAllocator() noexcept = default;
    template <typename U> GLargeBlockAllocator(const GLargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(GLargeBlock::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { GLargeBlock::Free(p, n * sizeof(T)); }

    template <typename U> bool operator==(const GLargeBlockAllocator<U>&) const noexcept { return true; }
};

// GLargeBlockAllocator for lists of plain values that are written as soon as
// room is made for them: a resize leaves the new elements' bytes as they
// are. Room for millions of points then costs no pass of zeros, and their
// pages are first touched by whatever fills them, on any thread, instead of
// all on the thread that made the room.
template <typename T> struct GLargeBlockUnfilledAllocator : GLargeBlockAllocator<T>
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    using value_type = T;

    GLargeBlockUnfilledAllocator() noexcept = default;
    template <typename U> GLargeBlockUnfilledAllocator(const GLargeBlockUnfilledAllocator<U>&) noexcept {}

    // An element made without a value is left unwritten.
    template <typename U> void construct(U*) noexcept {}
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
