#include "GCellVector.h"

#include <algorithm>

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
    std::free(mSlots);
}

void GCellVector::Reserve(std::size_t rows)
{
    if (rows <= mCapacity)
        return;
    auto* slots = static_cast<Slot*>(std::realloc(mSlots, rows * sizeof(Slot)));
    if (!slots)
        throw std::bad_alloc();
    mSlots = slots;
    mCapacity = rows;
}

void GCellVector::Grow(std::size_t rows)
{
    Reserve(std::max({rows, mCapacity + mCapacity / 2, std::size_t{16}}));
}

void GCellVector::Clear()
{
    std::free(mSlots);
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
