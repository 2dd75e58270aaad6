#include "GCellVector.h"

#include "GLargeBlock.h"

#include <algorithm>
#include <memory>

GCellVector::GCellVector(const GCellVector& other) : mTexts(other.mTexts), mFreeTexts(other.mFreeTexts)
{
    Reserve(other.mSize);
    if (other.mSize != 0)
        std::memcpy(mSlots, other.mSlots, other.mSize * sizeof(Slot));
    mSize = other.mSize;
}

GCellVector& GCellVector::operator=(const GCellVector& other)
{
    if (this == &other)
        return *this;
    mSize = 0;
    Reserve(other.mSize);
    if (other.mSize != 0)
        std::memcpy(mSlots, other.mSlots, other.mSize * sizeof(Slot));
    mSize = other.mSize;
    mTexts = other.mTexts;
    mFreeTexts = other.mFreeTexts;
    return *this;
}

GCellVector::~GCellVector()
{
    GLargeBlock::Free(mSlots, mCapacity * sizeof(Slot));
}

void GCellVector::Reserve(std::size_t rows)
{
    if (rows <= mCapacity)
        return;
    mSlots = static_cast<Slot*>(GLargeBlock::Resize(mSlots, mCapacity * sizeof(Slot), rows * sizeof(Slot)));
    mCapacity = rows;
}

void GCellVector::Grow(std::size_t rows)
{
    Reserve(std::max({rows, mCapacity + mCapacity / 2, std::size_t{16}}));
}

void GCellVector::Clear()
{
    GLargeBlock::Free(mSlots, mCapacity * sizeof(Slot));
    mSlots = nullptr;
    mSize = mCapacity = 0;
    mTexts.assign(1, std::wstring());
    mFreeTexts.clear();
}

GCell GCellVector::GetCell(std::size_t row) const
{
    const Slot& slot = mSlots[row];
    return GCell(slot.value, slot.state, slot.kind, mTexts[slot.text]);
}

void GCellVector::SetCell(std::size_t row, const GCell& cell)
{
    Slot& slot = mSlots[row];
    slot.value = cell.value;
    slot.state = Narrow(cell.state);
    slot.kind = Narrow(cell.kind);
    SetText(row, cell.text);
}

void GCellVector::SetText(std::size_t row, const std::wstring& text)
{
    if (text.empty())
        ReleaseText(mSlots[row]);
    else if (mSlots[row].text != 0)
        mTexts[mSlots[row].text] = text;
    else
    {
        const std::uint32_t index = StoreText(text);
        mSlots[row].text = index;
    }
}

void GCellVector::Append(const GCell& cell)
{
    const std::uint32_t text = cell.text.empty() ? 0 : StoreText(cell.text);
    if (mSize == mCapacity)
        Grow(mSize + 1);
    mSlots[mSize++] = Slot{cell.value, text, Narrow(cell.state), Narrow(cell.kind)};
}

void GCellVector::AppendEmpty(std::size_t count)
{
    if (mSize + count > mCapacity)
        Grow(mSize + count);
    const Slot empty{std::nan(""), 0, static_cast<std::int16_t>(GCell::kValid),
                     static_cast<std::int16_t>(GCell::kNumber)};
    std::fill(mSlots + mSize, mSlots + mSize + count, empty);
    mSize += count;
}

void GCellVector::Insert(std::size_t row, const GCell& cell)
{
    const std::uint32_t text = cell.text.empty() ? 0 : StoreText(cell.text);
    if (mSize == mCapacity)
        Grow(mSize + 1);
    std::memmove(mSlots + row + 1, mSlots + row, (mSize - row) * sizeof(Slot));
    mSlots[row] = Slot{cell.value, text, Narrow(cell.state), Narrow(cell.kind)};
    ++mSize;
}

void GCellVector::Erase(std::size_t first, std::size_t last)
{
    if (first >= last)
        return;
    if (GetTextCount() != 0)
        for (std::size_t row = first; row < last; ++row)
            ReleaseText(mSlots[row]);
    std::memmove(mSlots + first, mSlots + last, (mSize - last) * sizeof(Slot));
    mSize -= last - first;
}

void GCellVector::ClearNumberTexts()
{
    if (GetTextCount() == 0)
        return;
    for (std::size_t row = 0; row < mSize; ++row)
        if (mSlots[row].kind != GCell::kText)
            ReleaseText(mSlots[row]);
}

void GCellVector::Reorder(const std::vector<std::int32_t>& order)
{
    const std::size_t newSize = std::max(order.size(), mSize);
    const std::size_t capacity = std::max(newSize, std::size_t{1});
    const auto release = [capacity](Slot* slots) { GLargeBlock::Free(slots, capacity * sizeof(Slot)); };
    std::unique_ptr<Slot, decltype(release)> block(
        static_cast<Slot*>(GLargeBlock::Allocate(capacity * sizeof(Slot))), release);
    Slot* slots = block.get();
    const Slot filler{std::nan(""), 0, static_cast<std::int16_t>(GCell::kValid),
                      static_cast<std::int16_t>(GCell::kNumber)};
    const auto exists = [this](std::int32_t row)
    { return row >= 0 && static_cast<std::size_t>(row) < mSize; };
    if (GetTextCount() == 0)
    {
        // No texts: slots are plain values, whichever rows are taken.
        for (std::size_t i = 0; i < order.size(); ++i)
            slots[i] = exists(order[i]) ? mSlots[order[i]] : filler;
    }
    else
    {
        // A row taken twice gets a text of its own; a row taken by none
        // gives its text back. The rows beyond the order keep their places.
        std::vector<bool> taken(mSize, false);
        for (std::size_t row = order.size(); row < mSize; ++row)
            taken[row] = true;
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            if (!exists(order[i]))
            {
                slots[i] = filler;
                continue;
            }
            const auto row = static_cast<std::size_t>(order[i]);
            slots[i] = mSlots[row];
            if (taken[row] && slots[i].text != 0)
            {
                const std::wstring copy = mTexts[slots[i].text];
                slots[i].text = StoreText(copy);
            }
            taken[row] = true;
        }
        for (std::size_t row = 0; row < std::min(order.size(), mSize); ++row)
            if (!taken[row])
                ReleaseText(mSlots[row]);
    }
    // The rows beyond the order follow in their places.
    if (mSize > order.size())
        std::memcpy(slots + order.size(), mSlots + order.size(), (mSize - order.size()) * sizeof(Slot));
    GLargeBlock::Free(mSlots, mCapacity * sizeof(Slot));
    mSlots = block.release();
    mSize = newSize;
    mCapacity = capacity;
}

std::vector<GCell> GCellVector::GetCells() const
{
    std::vector<GCell> cells;
    cells.reserve(mSize);
    for (std::size_t row = 0; row < mSize; ++row)
        cells.push_back(GetCell(row));
    return cells;
}

void GCellVector::SetCells(const std::vector<GCell>& cells)
{
    Clear();
    Reserve(cells.size());
    for (const GCell& cell : cells)
        Append(cell);
}

std::size_t GCellVector::GetBytesUsed() const
{
    std::size_t bytes = sizeof(*this) + mCapacity * sizeof(Slot) + mTexts.capacity() * sizeof(std::wstring) +
                        mFreeTexts.capacity() * sizeof(std::uint32_t);
    for (const std::wstring& text : mTexts)
        if (text.capacity() > 3) // beyond the small-string buffer
            bytes += (text.capacity() + 1) * sizeof(wchar_t);
    return bytes;
}

void GCellVector::ReleaseText(Slot& slot)
{
    if (slot.text == 0)
        return;
    std::wstring().swap(mTexts[slot.text]);
    mFreeTexts.push_back(slot.text);
    slot.text = 0;
}

std::uint32_t GCellVector::StoreText(const std::wstring& text)
{
    if (!mFreeTexts.empty())
    {
        const std::uint32_t index = mFreeTexts.back();
        mFreeTexts.pop_back();
        mTexts[index] = text;
        return index;
    }
    mTexts.push_back(text);
    return static_cast<std::uint32_t>(mTexts.size() - 1);
}
