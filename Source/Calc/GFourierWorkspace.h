// GFourierWorkspace: the working memory and the tables of amplitude spectra,
// kept by their owner between spectra (an FFT source recomputes the spectrum
// of a growing record on every collected batch) so that a repeated spectrum
// neither faults in fresh pages nor computes its roots again. Freed with the
// owner; one spectrum at a time.
#pragma once

#include <cstddef>
#include <vector>

class GFourierWorkspace
{
public:
    // The blocks of working memory and the tables the spectrum keeps.
    enum EBlock : unsigned
    {
        kInputBlock,
        kOutputBlock,
        kScratchBlock,
        kBlockCount
    };
    static constexpr unsigned kTableCount = 8;

    GFourierWorkspace() = default;
    GFourierWorkspace(const GFourierWorkspace&) = delete;
    GFourierWorkspace& operator=(const GFourierWorkspace&) = delete;
    ~GFourierWorkspace();

    // At least count doubles, aligned to 64 bytes and not initialised; the
    // block keeps its memory (and its contents) until a larger one is asked
    // for.
    double* GetBlock(EBlock block, std::size_t count);
    // Table t of those made for transforms of the given number of points:
    // every table is emptied when another number is given, so that an empty
    // table is one still to be made.
    std::vector<double>& GetTable(unsigned t, std::size_t points);
    // Frees the blocks and the tables.
    void Release();
    // Bytes held by the blocks of this workspace, and of every workspace.
    std::size_t GetBlockBytes() const;
    static std::size_t GetBlockBytesOfAll();

private:
    void FreeBlock(unsigned block);

    double* mBlocks[kBlockCount] = {};
    std::size_t mBlockBytes[kBlockCount] = {};
    std::vector<double> mTables[kTableCount];
    std::size_t mTablePoints = 0;
};
