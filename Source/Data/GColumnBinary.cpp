// GColumn: the cells of a column in the auto-save companion file.
#include "GColumn.h"

#include "GUtils.h"

#include <string>

namespace
{
// Records are gathered and handed to the file in pieces of about this size.
constexpr std::size_t kWriteChunk = 1 << 16;
// The smallest cell record: a state and a kind without payload.
constexpr long long kSmallestCellRecord = 8;

bool WriteAll(std::FILE* file, std::string& bytes)
{
    const bool complete = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    bytes.clear();
    return complete;
}

// The bytes from the file's position to its end; -1 where the file cannot
// tell (a pipe).
long long BytesLeft(std::FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < 0)
        return -1;
    return end > here ? end - here : 0;
}
} // namespace

bool GColumn::WriteCellsBinary(std::FILE* file)
{
    if (!file)
        return false;
    const std::size_t count = mCells.Size();
    std::string bytes;
    bytes.reserve(kWriteChunk + 64);
    GCell::AppendUInt32(bytes, static_cast<std::uint32_t>(count));
    for (std::size_t row = 0; row < count; ++row)
    {
        GCell::AppendBinary(bytes, mCells.GetState(row), mCells.GetKind(row), mCells.GetValue(row),
                            mCells.GetText(row));
        if (bytes.size() >= kWriteChunk && !WriteAll(file, bytes))
            return false;
    }
    return WriteAll(file, bytes);
}

namespace
{
// The cell count of a column record, when the rest of the file can hold that
// many cells.
bool ReadCellCount(std::FILE* file, std::uint32_t& count, bool& bounded, const std::wstring& name)
{
    unsigned char countBytes[4];
    if (std::fread(countBytes, 1, sizeof countBytes, file) != sizeof countBytes)
        return false;
    count = GCell::UInt32From(countBytes);
    const long long left = BytesLeft(file);
    bounded = left >= 0;
    if (count > GColumn::kMostRows || (bounded && static_cast<long long>(count) > left / kSmallestCellRecord))
    {
        GUtils::Trace(L"Companion file: " + std::to_wstring(count) + L" cells of " + name + L" in " +
                          std::to_wstring(left) + L" bytes\n",
                      __FILE__, "GColumn::ReadCellsBinary", __LINE__);
        return false;
    }
    return true;
}
} // namespace

bool GColumn::ReadCellsBinary(std::FILE* file)
{
    mCells.Clear();
    InvalidateCachedStatistics();
    std::uint32_t count = 0;
    bool bounded = false;
    if (!file || !ReadCellCount(file, count, bounded, GetName()))
        return false;
    // Nor more than the document's columns may still take together.
    if (count > GetRoomForCells())
        return false;
    // Room is made only for what the file can hold.
    if (bounded)
        mCells.Reserve(count);
    for (std::uint32_t row = 0; row < count; ++row)
    {
        // A default cell (value 0, blank number) takes what the record holds.
        GCell cell;
        if (!cell.ReadBinary(file))
        {
            mCells.Clear();
            return false;
        }
        mCells.Append(cell);
    }
    InvalidateCachedStatistics();
    return true;
}

bool GColumn::SkipCellsBinary(std::FILE* file)
{
    std::uint32_t count = 0;
    bool bounded = false;
    if (!file || !ReadCellCount(file, count, bounded, std::wstring()))
        return false;
    for (std::uint32_t row = 0; row < count; ++row)
        if (GCell cell; !cell.ReadBinary(file))
            return false;
    return true;
}
