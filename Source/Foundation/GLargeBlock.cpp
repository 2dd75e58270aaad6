/*
 * Serves small blocks from the C heap and large ones from system mappings, choosing by size
 * against kMappedFrom. No header is kept on a block, so each call works out its origin again from
 * the size passed in; a wrong size would hand it to the wrong release function.
 */
#include "GLargeBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void* GLargeBlock::Allocate(std::size_t bytes)
{
    // Zero becomes one, since malloc(0) may return null, which would be taken for lack of memory.
    bytes = std::max(bytes, std::size_t{1});
    void* block = bytes >= kMappedFrom ? OSMapBlock(bytes) : std::malloc(bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* GLargeBlock::Resize(void* block, std::size_t oldBytes, std::size_t newBytes)
{
    if (!block)
        return Allocate(newBytes);
    newBytes = std::max(newBytes, std::size_t{1});
    const bool wasMapped = oldBytes >= kMappedFrom;
    const bool mapped = newBytes >= kMappedFrom;
    void* resized = nullptr;
    if (wasMapped && mapped)
        resized = OSRemapBlock(block, oldBytes, newBytes);
    else if (!wasMapped && !mapped)
        resized = std::realloc(block, newBytes);
    // Across the threshold the block changes hands, and a mapping the system
    // will not resize as one (pages moved into a room made ahead) is copied
    // too: what is kept goes over.
    if (!resized && (wasMapped || mapped))
    {
        resized = mapped ? OSMapBlock(newBytes) : std::malloc(newBytes);
        if (resized)
        {
            std::memcpy(resized, block, std::min(oldBytes, newBytes));
            // Freed only after the copy, so a failed allocation leaves the old block intact for
            // the caller.
            Free(block, oldBytes);
        }
    }
    if (!resized)
        throw std::bad_alloc();
    return resized;
}

void GLargeBlock::Free(void* block, std::size_t bytes)
{
    if (!block)
        return;
    if (std::max(bytes, std::size_t{1}) >= kMappedFrom)
        OSUnmapBlock(block, bytes);
    else
        std::free(block);
}

void GLargeBlock::Discard(void* block, std::size_t blockBytes, std::size_t begin, std::size_t bytes)
{
    if (!block || blockBytes < kMappedFrom || begin >= blockBytes)
        return;
    // Clamped by subtraction, so that a huge byte count cannot overflow as begin + bytes would.
    OSDiscardPages(static_cast<char*>(block) + begin, std::min(bytes, blockBytes - begin));
}

void GLargeBlock::Prefault(void* block, std::size_t blockBytes, std::size_t begin, std::size_t bytes)
{
    if (!block || blockBytes < kMappedFrom || begin >= blockBytes || bytes == 0)
        return;
    OSPrefaultPages(static_cast<char*>(block) + begin, std::min(bytes, blockBytes - begin));
}

void GLargeBlock::MoveInto(void* block, std::size_t oldBytes, void* target, std::size_t targetBytes)
{
    if (!block)
        return;
    // When the pages move, the old block is already given up and must not be freed again; in the
    // other cases it is copied and freed below.
    if (oldBytes >= kMappedFrom && targetBytes >= kMappedFrom && OSMovePages(block, oldBytes, target))
        return;
    std::memcpy(target, block, std::min(oldBytes, targetBytes));
    Free(block, oldBytes);
}
