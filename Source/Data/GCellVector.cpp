#include "GCellVector.h"

void GCellVector::Clear()
{
    mSlots.clear();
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
    Slot& slot = mSlots[row];
    if (text.empty())
        ReleaseText(slot);
    else if (slot.text != 0)
        mTexts[slot.text] = text;
    else
        slot.text = StoreText(text);
}

void GCellVector::Append(const GCell& cell)
{
    const std::uint32_t text = cell.text.empty() ? 0 : StoreText(cell.text);
    mSlots.push_back(Slot{cell.value, text, Narrow(cell.state), Narrow(cell.kind)});
}

void GCellVector::AppendEmpty(std::size_t count)
{
    mSlots.resize(mSlots.size() + count, Slot{std::nan(""), 0, static_cast<std::int16_t>(GCell::kValid),
                                              static_cast<std::int16_t>(GCell::kNumber)});
}

void GCellVector::Insert(std::size_t row, const GCell& cell)
{
    const std::uint32_t text = cell.text.empty() ? 0 : StoreText(cell.text);
    mSlots.insert(mSlots.begin() + static_cast<std::ptrdiff_t>(row),
                  Slot{cell.value, text, Narrow(cell.state), Narrow(cell.kind)});
}

void GCellVector::Erase(std::size_t first, std::size_t last)
{
    if (first >= last)
        return;
    if (GetTextCount() != 0)
        for (std::size_t row = first; row < last; ++row)
            ReleaseText(mSlots[row]);
    mSlots.erase(mSlots.begin() + static_cast<std::ptrdiff_t>(first),
                 mSlots.begin() + static_cast<std::ptrdiff_t>(last));
}

void GCellVector::ClearNumberTexts()
{
    if (GetTextCount() == 0)
        return;
    for (Slot& slot : mSlots)
        if (slot.kind != GCell::kText)
            ReleaseText(slot);
}

std::vector<GCell> GCellVector::GetCells() const
{
    std::vector<GCell> cells;
    cells.reserve(mSlots.size());
    for (const Slot& slot : mSlots)
        cells.emplace_back(slot.value, slot.state, slot.kind, mTexts[slot.text]);
    return cells;
}

void GCellVector::SetCells(const std::vector<GCell>& cells)
{
    Clear();
    mSlots.reserve(cells.size());
    for (const GCell& cell : cells)
        Append(cell);
}

std::size_t GCellVector::GetBytesUsed() const
{
    std::size_t bytes = sizeof(*this) + mSlots.capacity() * sizeof(Slot) +
                        mTexts.capacity() * sizeof(std::wstring) +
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
