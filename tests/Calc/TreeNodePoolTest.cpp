// The node pool: slots of one size from blocks of their own, reused when
// released, blocks given back once empty, safe from several threads; and
// the nodes' compact text, inline or on the heap.
#include "GTreeNode.h"
#include "GTreeNodeName.h"
#include "GTreeNodePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr std::size_t kSlot = 64;

// Each slot is filled with a byte of its own: a slot handed out twice, or
// overlapping another, shows as a changed byte.
void Fill(void* slot, std::size_t index)
{
    std::memset(slot, static_cast<int>(index % 251), kSlot);
}

bool Holds(const void* slot, std::size_t index)
{
    const auto* bytes = static_cast<const unsigned char*>(slot);
    return std::all_of(bytes, bytes + kSlot, [&](unsigned char b) { return b == index % 251; });
}

TEST(TreeNodePool, SlotsAreDistinctAlignedAndReusedOnceReleased)
{
    GTreeNodePool pool(kSlot);
    ASSERT_EQ(kSlot, pool.GetSlotBytes());
    // Past one block, so that a second one is taken.
    const std::size_t count = pool.GetSlotsPerBlock() + 10;
    std::vector<void*> slots;
    for (std::size_t i = 0; i < count; ++i)
    {
        slots.push_back(pool.Allocate());
        Fill(slots.back(), i);
    }
    EXPECT_EQ(count, pool.GetLiveSlots());
    EXPECT_EQ(2u, pool.GetHeldBlocks());
    for (std::size_t i = 0; i < count; ++i)
    {
        EXPECT_TRUE(Holds(slots[i], i)) << i;
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(slots[i]) % 64) << "slots start on a cache line";
    }
    EXPECT_EQ(count, std::set<void*>(slots.begin(), slots.end()).size());

    // Every other slot released comes back before the pool reaches for more.
    std::set<void*> released;
    for (std::size_t i = 0; i < count; i += 2)
    {
        pool.Release(slots[i]);
        released.insert(slots[i]);
    }
    for (std::size_t i = 0; i < count; i += 2)
    {
        void* again = pool.Allocate();
        EXPECT_EQ(1u, released.count(again));
        released.erase(again);
        slots[i] = again;
        Fill(again, i);
    }
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(2u, pool.GetHeldBlocks());
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_TRUE(Holds(slots[i], i)) << i;
    for (void* slot : slots)
        pool.Release(slot);
    EXPECT_EQ(0u, pool.GetLiveSlots());
}

// A long equation parsed and dropped leaves at most the kept blocks behind,
// whatever order its nodes are freed in, one at a time or in batches (a
// null in a batch is no slot).
TEST(TreeNodePool, EmptyBlocksGoBackBeyondTheFewKept)
{
    GTreeNodePool pool(kSlot);
    const std::size_t count = pool.GetSlotsPerBlock() * 5;
    for (const char* order : {"in order", "reversed", "in batches"})
    {
        const bool batched = std::string(order) == "in batches";
        std::vector<void*> slots;
        for (std::size_t i = 0; i < count; ++i)
            slots.push_back(pool.Allocate());
        EXPECT_EQ(5u, pool.GetHeldBlocks());
        if (std::string(order) == "reversed")
            std::reverse(slots.begin(), slots.end());
        if (batched)
        {
            slots.insert(slots.begin() + 7, nullptr);
            for (std::size_t i = 0; i < slots.size(); i += 333)
            {
                const std::size_t n = std::min<std::size_t>(333, slots.size() - i);
                pool.Release(slots.data() + i, n);
                if (i == 0)
                {
                    EXPECT_EQ(count - (n - 1), pool.GetLiveSlots());
                }
            }
        }
        else
            for (void* slot : slots)
                pool.Release(slot);
        EXPECT_EQ(0u, pool.GetLiveSlots()) << order;
        EXPECT_EQ(GTreeNodePool::kKeptEmptyBlocks, pool.GetHeldBlocks()) << order;
    }
    // A kept block serves the next allocation.
    void* slot = pool.Allocate();
    EXPECT_EQ(GTreeNodePool::kKeptEmptyBlocks, pool.GetHeldBlocks());
    pool.Release(slot);
}

// Waits (a bounded while) for the helper to settle on the ready blocks
// wanted; the count it settled on.
std::size_t ReadyBlocksSettledOn(const GTreeNodePool& pool, std::size_t wanted)
{
    for (int i = 0; i < 500 && pool.GetReadyBlocks() != wanted; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return pool.GetReadyBlocks();
}

// A long equation fills blocks one after another; past a few the next one
// is made ready on the side, and those handed out are blocks like any other.
// Once the tree is dropped no block is left ready.
TEST(TreeNodePool, ABlockIsMadeReadyAheadForALongFillAndGoesWithTheTree)
{
    GTreeNodePool pool(kSlot);
    for (int round = 0; round < 2; ++round)
    {
        const std::size_t blocks = GTreeNodePool::kReadyAheadFrom + 3;
        const std::size_t count = pool.GetSlotsPerBlock() * blocks;
        std::vector<void*> slots;
        for (std::size_t i = 0; i < count; ++i)
        {
            slots.push_back(pool.Allocate());
            Fill(slots.back(), i);
        }
        EXPECT_EQ(blocks, pool.GetHeldBlocks());
        EXPECT_EQ(1u, ReadyBlocksSettledOn(pool, 1)) << "round " << round;
        std::size_t damaged = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            damaged += Holds(slots[i], i) ? 0 : 1;
            EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(slots[i]) % 64);
        }
        EXPECT_EQ(0u, damaged);
        EXPECT_EQ(count, std::set<void*>(slots.begin(), slots.end()).size());
        for (void* slot : slots)
            pool.Release(slot);
        EXPECT_EQ(0u, ReadyBlocksSettledOn(pool, 0)) << "round " << round;
        EXPECT_EQ(GTreeNodePool::kKeptEmptyBlocks, pool.GetHeldBlocks());
    }
}

TEST(TreeNodePool, ThreadsAllocatingAndReleasingTogetherGetDistinctSlots)
{
    GTreeNodePool pool(kSlot);
    constexpr int kThreads = 4;
    constexpr std::size_t kRounds = 20;
    const std::size_t perRound = pool.GetSlotsPerBlock() / 2;
    std::vector<int> faults(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (std::size_t round = 0; round < kRounds; ++round)
                {
                    std::vector<void*> slots;
                    for (std::size_t i = 0; i < perRound; ++i)
                    {
                        slots.push_back(pool.Allocate());
                        Fill(slots.back(), i * kThreads + static_cast<std::size_t>(t));
                    }
                    for (std::size_t i = 0; i < perRound; ++i)
                    {
                        if (!Holds(slots[i], i * kThreads + static_cast<std::size_t>(t)))
                            ++faults[static_cast<std::size_t>(t)];
                        pool.Release(slots[i]);
                    }
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(0, faults[static_cast<std::size_t>(t)]) << "thread " << t;
    EXPECT_EQ(0u, pool.GetLiveSlots());
    EXPECT_LE(pool.GetHeldBlocks(), GTreeNodePool::kKeptEmptyBlocks);
}

TEST(TreeNodeName, KeepsTextsInlineAndOnTheHeapAlike)
{
    // Around the inline limit of 15 bytes, with a NUL inside one.
    const std::vector<std::string> texts = {"",
                                            "x",
                                            "gain",
                                            std::string(15, 'a'),
                                            std::string(16, 'b'),
                                            std::string("co\0ef", 5),
                                            "a_coefficient_named_at_length",
                                            std::string(100000, 'z')};
    for (const std::string& text : texts)
    {
        GTreeNodeName name(text);
        EXPECT_EQ(text, std::string(name));
        EXPECT_EQ(text.size(), name.size());
        EXPECT_EQ(text.empty(), name.empty());
        if (!text.empty())
        {
            EXPECT_EQ(text[0], name[0]);
            EXPECT_EQ(text.substr(1), name.substr(1));
        }
        const GTreeNodeName copy(name);
        EXPECT_EQ(text, std::string(copy));
        // Every pair of lengths, both ways, through assignment.
        for (const std::string& other : texts)
        {
            GTreeNodeName changed(other);
            changed = name;
            EXPECT_EQ(text, std::string(changed));
            changed = other;
            EXPECT_EQ(other, std::string(changed));
        }
        // A text made from the name's own, as renumbering a column does.
        name = name.substr(0, 1) + "42" + name.substr(std::min<std::size_t>(1, name.size()));
        EXPECT_EQ(text.substr(0, 1) + "42" + text.substr(std::min<std::size_t>(1, text.size())), std::string(name));
    }
}

TEST(TreeNodeName, ANodeKeepsItsTextThroughCopiesAndRenaming)
{
    const std::string longName = "a_coefficient_named_at_length";
    GTreeNode* sum = GTreeNode::NewSumNode(GTreeNode::NewNamedNode(GTreeNode::kTypeCoefficient1, longName),
                                           GTreeNode::NewNamedNode(GTreeNode::kTypeVariable, "t"));
    GTreeNode::ClearCreatedNodes();
    GTreeNode* copy = GTreeNode::CopyTree(nullptr, sum);
    GTreeNode::DeleteTree(sum);
    EXPECT_EQ(longName, copy->GetChild(0)->GetName());
    EXPECT_EQ("t", copy->GetChild(1)->GetName());
    copy->GetChild(1)->SetName(longName + "_too");
    copy->GetChild(0)->SetName("k");
    EXPECT_EQ("k", copy->GetChild(0)->GetName());
    EXPECT_EQ(longName + "_too", copy->GetChild(1)->GetName());
    GTreeNode::DeleteTree(copy);
}
} // namespace
