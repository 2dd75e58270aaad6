#include "GTreeNodePool.h"

#include <algorithm>
#include <new>

GTreeNodePool::GTreeNodePool(std::size_t slotBytes)
    : mSlotBytes((std::max<std::size_t>(slotBytes, sizeof(void*)) + alignof(void*) - 1) / alignof(void*) *
                 alignof(void*)),
      mSlotsPerBlock(static_cast<std::uint32_t>((kBlockBytes - kHeaderBytes) / mSlotBytes))
{
}

GTreeNodePool::~GTreeNodePool()
{
    // Blocks in use are on no list once full; only listed and empty ones
    // can be reached here, which is all of them when nothing is live.
    while (mAvailable)
    {
        Block* block = mAvailable;
        Unlist(block);
        GLargeBlock::Free(block, kBlockBytes);
    }
    while (mEmpty)
    {
        Block* block = mEmpty;
        mEmpty = block->next;
        GLargeBlock::Free(block, kBlockBytes);
    }
}

GTreeNodePool::Block* GTreeNodePool::BlockOf(void* slot)
{
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(slot) & ~(std::uintptr_t{kBlockBytes} - 1));
}

void GTreeNodePool::List(Block* block)
{
    block->previous = nullptr;
    block->next = mAvailable;
    if (mAvailable)
        mAvailable->previous = block;
    mAvailable = block;
    block->listed = true;
}

void GTreeNodePool::Unlist(Block* block)
{
    if (block->previous)
        block->previous->next = block->next;
    else
        mAvailable = block->next;
    if (block->next)
        block->next->previous = block->previous;
    block->previous = block->next = nullptr;
    block->listed = false;
}

void* GTreeNodePool::Allocate()
{
    SHold hold(mLock);
    Block* block = mAvailable;
    if (!block)
    {
        if (mEmpty)
        {
            block = mEmpty;
            mEmpty = block->next;
            --mEmptyCount;
        }
        else
        {
            block = static_cast<Block*>(GLargeBlock::Allocate(kBlockBytes));
            // A slot finds its block by its address alone: a block off its
            // boundary would hand out slots whose release corrupts another.
            if (reinterpret_cast<std::uintptr_t>(block) % kBlockBytes != 0)
            {
                GLargeBlock::Free(block, kBlockBytes);
                throw std::bad_alloc();
            }
            ++mHeldBlocks;
        }
        block->freeSlots = nullptr;
        block->live = 0;
        block->used = 0;
        List(block);
    }
    void* slot = block->freeSlots;
    if (slot)
        block->freeSlots = *static_cast<void**>(slot);
    else
        slot = SlotsOf(block) + std::size_t{block->used++} * mSlotBytes;
    ++block->live;
    ++mLiveSlots;
    if (IsFull(block))
        Unlist(block);
    return slot;
}

void GTreeNodePool::Release(void* slot) noexcept
{
    if (!slot)
        return;
    SHold hold(mLock);
    Block* block = BlockOf(slot);
    *static_cast<void**>(slot) = block->freeSlots;
    block->freeSlots = slot;
    --block->live;
    --mLiveSlots;
    if (block->live == 0)
    {
        if (block->listed)
            Unlist(block);
        if (mEmptyCount < kKeptEmptyBlocks)
        {
            block->next = mEmpty;
            mEmpty = block;
            ++mEmptyCount;
        }
        else
        {
            GLargeBlock::Free(block, kBlockBytes);
            --mHeldBlocks;
        }
    }
    else if (!block->listed)
        List(block);
}

std::size_t GTreeNodePool::GetLiveSlots() const
{
    SHold hold(mLock);
    return mLiveSlots;
}

std::size_t GTreeNodePool::GetHeldBlocks() const
{
    SHold hold(mLock);
    return mHeldBlocks;
}
