/*
 * Hands out equal-sized slots from large aligned blocks and takes them back, singly or in batches.
 * Allocate draws on the first listed block, then on a kept empty one, then on NewBlock;
 * ReleaseHeld returns a slot to its block's own free list and decides whether the block is
 * relisted, kept or freed. Once enough blocks are held, a helper thread passes one prepared block
 * to NewBlock through mReady. Block lists and counters are guarded by mLock, the exchange with the
 * helper by mAheadLock.
 */
#include "GTreeNodePool.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

// A released slot stores a pointer, hence the minimum size. With 8-byte pointers, 20 requested
// bytes become (20 + 7) / 8 * 8 = 24. The slot count is computed from mSlotBytes, so that member
// must stay declared first.
GTreeNodePool::GTreeNodePool(std::size_t slotBytes)
    : mSlotBytes((std::max<std::size_t>(slotBytes, sizeof(void*)) + alignof(void*) - 1) / alignof(void*) *
                 alignof(void*)),
      mSlotsPerBlock(static_cast<std::uint32_t>((kBlockBytes - kHeaderBytes) / mSlotBytes))
{
}

GTreeNodePool::~GTreeNodePool()
{
    {
        std::lock_guard<std::mutex> lock(mAheadLock);
        // Set under the lock, so the helper cannot miss it between testing its condition and going
        // to sleep.
        mStopping = true;
    }
    mAheadWake.notify_all();
    if (mAhead.joinable())
        mAhead.join();
    // Done after the join, when the helper can no longer put a block in mReady.
    DropReadyBlock();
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
    // Clearing the low address bits gives the block's start, which needs kBlockBytes to be a power
    // of two.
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

GTreeNodePool::Block* GTreeNodePool::MapBlock()
{
    auto* block = static_cast<Block*>(GLargeBlock::Allocate(kBlockBytes));
    // A slot finds its block by its address alone: a block off its
    // boundary would hand out slots whose release corrupts another.
    if (reinterpret_cast<std::uintptr_t>(block) % kBlockBytes != 0)
    {
        GLargeBlock::Free(block, kBlockBytes);
        throw std::bad_alloc();
    }
    return block;
}

GTreeNodePool::Block* GTreeNodePool::NewBlock()
{
    // The block being asked for is not counted yet: with kReadyAheadFrom at 4, a pool holding 2
    // maps its third here, while one holding 3 looks for its fourth in mReady.
    if (mHeldBlocks + 1 < kReadyAheadFrom)
        return MapBlock();
    Block* block = nullptr;
    {
        std::lock_guard<std::mutex> lock(mAheadLock);
        std::swap(block, mReady);
    }
    // Asked once mReady has been emptied, because the helper does not start on a block while one
    // is waiting there.
    WantReadyBlock();
    return block ? block : MapBlock();
}

void GTreeNodePool::WantReadyBlock()
{
    {
        std::lock_guard<std::mutex> lock(mAheadLock);
        if (mStopping)
            return;
        mWanted = true;
        if (!mAhead.joinable())
        {
            try
            {
                mAhead = std::thread([this] { MakeBlocksAhead(); });
            }
            catch (const std::system_error&)
            {
                // No thread to be had: blocks are mapped as they are needed.
                mWanted = false;
                return;
            }
        }
    }
    mAheadWake.notify_one();
}

void GTreeNodePool::MakeBlocksAhead()
{
    std::unique_lock<std::mutex> lock(mAheadLock);
    for (;;)
    {
        mAheadWake.wait(lock, [this] { return mStopping || (mWanted && !mReady); });
        if (mStopping)
            return;
        mWanted = false;
        lock.unlock();
        Block* block = nullptr;
        try
        {
            block = MapBlock();
            // Backed now, here: the filling thread finds its pages there.
            GLargeBlock::Prefault(block, kBlockBytes, 0, kBlockBytes);
        }
        catch (const std::bad_alloc&)
        {
            // The filling thread maps its own and meets the shortage there.
        }
        {
            // Kept only while slots are in use: a tree dropped whole while
            // the block was being made leaves no block behind.
            SHold hold(mLock);
            // Locked after mLock: the other order could deadlock with an Allocate or Release that
            // holds mLock and waits for mAheadLock.
            lock.lock();
            if (block && !mStopping && !mReady && mLiveSlots > 0)
                std::swap(block, mReady);
        }
        // A block that was accepted has been swapped for null; one still here was turned down and
        // goes back to the system.
        if (block)
        {
            lock.unlock();
            GLargeBlock::Free(block, kBlockBytes);
            lock.lock();
        }
    }
}

void GTreeNodePool::DropReadyBlock()
{
    Block* block = nullptr;
    {
        std::lock_guard<std::mutex> lock(mAheadLock);
        std::swap(block, mReady);
    }
    if (block)
        GLargeBlock::Free(block, kBlockBytes);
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
            block = NewBlock();
            // Counted only after NewBlock returns, so a std::bad_alloc leaves the counters and
            // lists as they were.
            ++mHeldBlocks;
        }
        // A kept block still carries the free list of its last use; clearing it and used makes
        // slots go out in address order again.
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
    // A full block leaves the list, so Allocate can take the head of mAvailable without searching
    // for room.
    if (IsFull(block))
        Unlist(block);
    return slot;
}

void GTreeNodePool::Release(void* slot) noexcept
{
    if (!slot)
        return;
    SHold hold(mLock);
    ReleaseHeld(slot);
}

void GTreeNodePool::Release(void* const* slots, std::size_t count) noexcept
{
    SHold hold(mLock);
    for (std::size_t i = 0; i < count; ++i)
        if (slots[i])
            ReleaseHeld(slots[i]);
}

void GTreeNodePool::ReleaseHeld(void* slot) noexcept
{
    Block* block = BlockOf(slot);
    *static_cast<void**>(slot) = block->freeSlots;
    block->freeSlots = slot;
    --block->live;
    --mLiveSlots;
    // A block that was full is on no list; its first release while other slots are live lists it
    // again below.
    if (block->live == 0)
    {
        // With a single slot per block, the block was full and therefore unlisted when that slot
        // came back.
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
        // A tree dropped whole needs no block ahead.
        if (mLiveSlots == 0)
            DropReadyBlock();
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

std::size_t GTreeNodePool::GetReadyBlocks() const
{
    std::lock_guard<std::mutex> lock(mAheadLock);
    return mReady ? 1 : 0;
}
