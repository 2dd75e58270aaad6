// GTreeNodePool: storage for objects of one size, taken from blocks of their
// own. A parsed equation of millions of names makes millions of equal-sized
// tree nodes; a slot from a block costs a fraction of the general
// allocator's work, and the nodes of one tree lie side by side, so walking
// and freeing the tree touches less memory. A block whose slots are all free
// goes back to the system (one is kept for the next parse), so a long
// equation parsed and dropped leaves no memory behind.
//
// Any thread may allocate and release; one spin lock guards the blocks
// (held for a few instructions: a mutex would cost more than the slot).
//
// Once a pool holds several blocks it is filling a long equation, and each
// new block's memory, cleared by the system at its first touch, would stall
// the parse for a millisecond or more every 2 MiB: a helper thread then maps
// and backs the next block while the current one fills.
#pragma once

#include "GLargeBlock.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

class GTreeNodePool
{
public:
    // The bytes of one block, also its alignment: a slot finds its block by
    // rounding its address down. A block this large is mapped on a
    // huge-page boundary and filled a huge page at a time.
    static constexpr std::size_t kBlockBytes = GLargeBlock::kMappedFrom;
    // Empty blocks kept rather than given back.
    static constexpr std::size_t kKeptEmptyBlocks = 1;
    // Held blocks from which the next block is made ready ahead: an
    // equation of a few thousand names never starts the helper.
    static constexpr std::size_t kReadyAheadFrom = 4;

    // Every slot has slotBytes bytes (rounded up to a pointer's alignment),
    // at most what a block holds after its header.
    explicit GTreeNodePool(std::size_t slotBytes);
    // Stops the helper and gives every block back: no slot may be in use
    // any longer.
    ~GTreeNodePool();
    GTreeNodePool(const GTreeNodePool&) = delete;
    GTreeNodePool& operator=(const GTreeNodePool&) = delete;

    std::size_t GetSlotBytes() const { return mSlotBytes; }
    std::size_t GetSlotsPerBlock() const { return mSlotsPerBlock; }

    // A slot of GetSlotBytes() bytes; throws std::bad_alloc when the system
    // has no block to give.
    void* Allocate();
    // A slot from Allocate of this pool, no longer used.
    void Release(void* slot) noexcept;
    // Many such slots under one hold of the lock: a whole tree's nodes.
    void Release(void* const* slots, std::size_t count) noexcept;

    // Slots allocated and not released.
    std::size_t GetLiveSlots() const;
    // Blocks held from the system, in use or kept empty.
    std::size_t GetHeldBlocks() const;
    // Blocks the helper has made ready and nothing has taken yet (at most
    // one; given back when the pool's last slot is released).
    std::size_t GetReadyBlocks() const;

private:
    struct Block
    {
        Block* previous;
        Block* next;
        // Released slots of the block, each holding the next one's address.
        void* freeSlots;
        // Slots handed out and not released.
        std::uint32_t live;
        // Slots ever handed out since the block was last empty: those past
        // it have never been touched.
        std::uint32_t used;
        // On the list of blocks with a slot to give.
        bool listed;
    };
    // Slots start on a cache line.
    static constexpr std::size_t kHeaderBytes = (sizeof(Block) + 63) / 64 * 64;

    static Block* BlockOf(void* slot);
    char* SlotsOf(Block* block) const { return reinterpret_cast<char*>(block) + kHeaderBytes; }
    bool IsFull(const Block* block) const { return !block->freeSlots && block->used == mSlotsPerBlock; }
    void List(Block* block);
    void Unlist(Block* block);
    // Release with the lock held.
    void ReleaseHeld(void* slot) noexcept;
    // A block from the system for Allocate: the one made ready if there is
    // one, and the helper asked for the next; else mapped here.
    Block* NewBlock();
    static Block* MapBlock();
    // Asks the helper for a block ahead, starting it the first time.
    void WantReadyBlock();
    // The block made ready, if any, given back to the system.
    void DropReadyBlock();
    void MakeBlocksAhead();

    const std::size_t mSlotBytes;
    const std::uint32_t mSlotsPerBlock;
    // Holds mLock for as long as it lives.
    class SHold
    {
    public:
        // A waiter yields rather than sleeps: the lock is held for a few
        // instructions, and waking sleepers would cost every release.
        explicit SHold(std::atomic_flag& lock) : mHeld(lock)
        {
            while (mHeld.test_and_set(std::memory_order_acquire))
                while (mHeld.test(std::memory_order_relaxed))
                    std::this_thread::yield();
        }
        ~SHold() { mHeld.clear(std::memory_order_release); }
        SHold(const SHold&) = delete;
        SHold& operator=(const SHold&) = delete;

    private:
        std::atomic_flag& mHeld;
    };
    mutable std::atomic_flag mLock;
    // Blocks with a slot to give; the first gives the next slot.
    Block* mAvailable = nullptr;
    // Empty blocks kept, through their next.
    Block* mEmpty = nullptr;
    std::size_t mEmptyCount = 0;
    std::size_t mHeldBlocks = 0;
    std::size_t mLiveSlots = 0;

    // The helper's side, under mAheadLock (taken inside mLock, never the
    // other way round). The helper maps and backs a block outside it.
    mutable std::mutex mAheadLock;
    std::condition_variable mAheadWake;
    Block* mReady = nullptr;
    bool mWanted = false;
    bool mStopping = false;
    std::thread mAhead;
};
