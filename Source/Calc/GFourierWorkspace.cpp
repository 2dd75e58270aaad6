// GFourierWorkspace: blocks of aligned memory and tables of doubles.
#include "GFourierWorkspace.h"

#include "GUtils.h"

#include <atomic>
#include <new>

namespace
{
constexpr std::align_val_t kAlignment{64};
// Kept equal to the sum of mBlockBytes over every living workspace; atomic because workspaces may
// be used from different threads.
std::atomic<std::size_t> sBytesOfAll{0};
} // namespace

GFourierWorkspace::~GFourierWorkspace()
{
    Release();
}

double* GFourierWorkspace::GetBlock(EBlock block, std::size_t count)
{
    if (!GUtils::Assert(block < kBlockCount, __FILE__, "GFourierWorkspace::GetBlock", __LINE__))
        return nullptr;
    // A count of 0 still asks for one double, 8 bytes, so even the first call gets memory and a
    // null return means only a bad block number.
    const std::size_t bytes = (count > 0 ? count : 1) * sizeof(double);
    if (bytes > mBlockBytes[block])
    {
        // The old block goes first, so two never coexist and its contents are not carried over;
        // pointers from earlier calls dangle once a block grows. If the allocation throws, the
        // entry is already null with 0 bytes, which keeps the total right.
        FreeBlock(block);
        mBlocks[block] = static_cast<double*>(::operator new(bytes, kAlignment));
        mBlockBytes[block] = bytes;
        sBytesOfAll += bytes;
    }
    return mBlocks[block];
}

void GFourierWorkspace::FreeBlock(unsigned block)
{
    // Memory from the aligned operator new must go back through the delete with the same
    // alignment.
    if (mBlocks[block])
        ::operator delete(mBlocks[block], kAlignment);
    sBytesOfAll -= mBlockBytes[block];
    mBlocks[block] = nullptr;
    mBlockBytes[block] = 0;
}

std::vector<double>& GFourierWorkspace::GetTable(unsigned t, std::size_t points)
{
    if (points != mTablePoints)
    {
        for (std::vector<double>& table : mTables)
            table.clear();
        mTablePoints = points;
    }
    GUtils::Assert(t < kTableCount, __FILE__, "GFourierWorkspace::GetTable", __LINE__);
    return mTables[t < kTableCount ? t : 0];
}

void GFourierWorkspace::Release()
{
    for (unsigned b = 0; b < kBlockCount; ++b)
        FreeBlock(b);
    // Swapping with a temporary gives the memory back, whereas clear would keep the capacity.
    for (std::vector<double>& table : mTables)
        std::vector<double>().swap(table);
    mTablePoints = 0;
}

std::size_t GFourierWorkspace::GetBlockBytes() const
{
    std::size_t bytes = 0;
    for (std::size_t b : mBlockBytes)
        bytes += b;
    return bytes;
}

std::size_t GFourierWorkspace::GetBlockBytesOfAll()
{
    return sBytesOfAll.load();
}
