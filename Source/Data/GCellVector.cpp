#include "GCellVector.h"

#include "GLargeBlock.h"

#include <algorithm>
#include <memory>

GCellVector::Body::~Body()
{
    GLargeBlock::Free(slots, capacity * sizeof(Slot));
}

GCellVector::GCellVector(const GCellVector& other)
    : mBody(other.mBody), mSlots(other.mSlots), mSize(other.mSize), mCapacity(other.mCapacity)
{
    if (mBody)
        mBody->owners.fetch_add(1, std::memory_order_relaxed);
}

GCellVector& GCellVector::operator=(const GCellVector& other)
{
    if (this == &other || mBody == other.mBody)
    {
        mSize = other.mSize;
        return *this;
    }
    if (other.mBody)
        other.mBody->owners.fetch_add(1, std::memory_order_relaxed);
    Release();
    mBody = other.mBody;
    mSlots = other.mSlots;
    mSize = other.mSize;
    mCapacity = other.mCapacity;
    return *this;
}

GCellVector::GCellVector(GCellVector&& other) noexcept
{
    Swap(other);
}

GCellVector& GCellVector::operator=(GCellVector&& other) noexcept
{
    if (this != &other)
    {
        GCellVector emptied;
        Swap(other);
        other.Swap(emptied);
    }
    return *this;
}

void GCellVector::Swap(GCellVector& other) noexcept
{
    std::swap(mBody, other.mBody);
    std::swap(mSlots, other.mSlots);
    std::swap(mSize, other.mSize);
    std::swap(mCapacity, other.mCapacity);
}

GCellVector::~GCellVector()
{
    Release();
}

void GCellVector::Release() noexcept
{
    if (mBody && mBody->owners.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete mBody;
    mBody = nullptr;
    mSlots = nullptr;
    mCapacity = 0;
}

void GCellVector::MakeOwn(std::size_t rows)
{
    if (!mBody)
    {
        auto body = std::make_unique<Body>();
        if (rows != 0)
        {
            body->slots = static_cast<Slot*>(GLargeBlock::Allocate(rows * sizeof(Slot)));
            body->capacity = rows;
        }
        mBody = body.release();
    }
    else if (!IsOwnedAlone())
    {
        // The others keep the shared body; this vector takes a copy of it.
        auto body = std::make_unique<Body>();
        body->texts = mBody->texts;
        body->freeTexts = mBody->freeTexts;
        const std::size_t capacity = std::max({rows, mSize, std::size_t{1}});
        body->slots = static_cast<Slot*>(GLargeBlock::Allocate(capacity * sizeof(Slot)));
        body->capacity = capacity;
        if (mSize != 0)
            std::memcpy(body->slots, mSlots, mSize * sizeof(Slot));
        const std::size_t size = mSize;
        Release();
        mBody = body.release();
        mSize = size;
    }
    else if (rows > mBody->capacity)
    {
        mBody->slots = static_cast<Slot*>(
            GLargeBlock::Resize(mBody->slots, mBody->capacity * sizeof(Slot), rows * sizeof(Slot)));
        mBody->capacity = rows;
    }
    mSlots = mBody->slots;
    mCapacity = mBody->capacity;
}

void GCellVector::Reserve(std::size_t rows)
{
    if (rows <= mCapacity && IsOwnedAlone())
        return;
    MakeOwn(rows);
}

void GCellVector::ReserveBacked(std::size_t rows)
{
    Reserve(rows);
    if (rows > mSize)
        GLargeBlock::Prefault(mSlots, mCapacity * sizeof(Slot), mSize * sizeof(Slot), (rows - mSize) * sizeof(Slot));
}

GCellVector::Room::Room(std::size_t kept, std::size_t capacity)
    : mBlock(GLargeBlock::Allocate(capacity * sizeof(Slot))), mKept(kept), mCapacity(capacity)
{
    if (capacity > kept)
    {
        // A huge page at a time, so that the thread filling the vector,
        // which may need the system's map of its memory meanwhile, is never
        // kept waiting for the whole room.
        constexpr std::size_t kStep = std::size_t{2} << 20;
        const std::size_t bytes = capacity * sizeof(Slot);
        // Rows of a heap block are copied in rather than handed over: their
        // room is backed too.
        const std::size_t from = kept * sizeof(Slot) < GLargeBlock::kMappedFrom ? 0 : kept * sizeof(Slot);
        for (std::size_t begin = from; begin < bytes; begin += kStep)
            GLargeBlock::Prefault(mBlock, bytes, begin, std::min(kStep, bytes - begin));
    }
}

GCellVector::Room::~Room()
{
    GLargeBlock::Free(mBlock, mCapacity * sizeof(Slot));
}

bool GCellVector::TakeRoom(Room& room)
{
    if (room.IsEmpty() || room.mKept != mCapacity || room.mCapacity <= mCapacity || !IsOwnedAlone())
        return false;
    if (!mBody)
        MakeOwn(0);
    GLargeBlock::MoveInto(mBody->slots, mBody->capacity * sizeof(Slot), room.mBlock, room.mCapacity * sizeof(Slot));
    mBody->slots = static_cast<Slot*>(room.mBlock);
    mBody->capacity = room.mCapacity;
    mSlots = mBody->slots;
    mCapacity = mBody->capacity;
    room.mBlock = nullptr;
    room.mKept = 0;
    room.mCapacity = 0;
    return true;
}

void GCellVector::ReleaseSpareRoom()
{
    // Kept mapped, the block shrinks by unmapping its end; below that a
    // smaller block would mean a copy.
    const std::size_t rows = std::max(mSize, std::size_t{1});
    if (!mBody || !IsOwnedAlone() || rows * sizeof(Slot) < GLargeBlock::kMappedFrom || rows >= mCapacity)
        return;
    mBody->slots = static_cast<Slot*>(
        GLargeBlock::Resize(mBody->slots, mBody->capacity * sizeof(Slot), rows * sizeof(Slot)));
    mBody->capacity = rows;
    mSlots = mBody->slots;
    mCapacity = rows;
}

void GCellVector::Grow(std::size_t rows)
{
    if (rows <= mCapacity)
        MakeOwn(rows);
    else
        MakeOwn(std::max({rows, mCapacity + mCapacity / 2, std::size_t{16}}));
}

void GCellVector::Clear()
{
    Release();
    mSize = 0;
}

GCell GCellVector::GetCell(std::size_t row) const
{
    const Slot& slot = mSlots[row];
    return GCell(slot.value, slot.state, slot.kind, mBody->texts[slot.text]);
}

void GCellVector::SetCell(std::size_t row, const GCell& cell)
{
    Slot& slot = Writable()[row];
    slot.value = cell.value;
    slot.state = Narrow(cell.state);
    slot.kind = Narrow(cell.kind);
    SetText(row, cell.text);
}

void GCellVector::SetText(std::size_t row, const std::wstring& text)
{
    Writable();
    if (text.empty())
        ReleaseText(mSlots[row]);
    else if (mSlots[row].text != 0)
        mBody->texts[mSlots[row].text] = text;
    else
    {
        const std::uint32_t index = StoreText(text);
        mSlots[row].text = index;
    }
}

void GCellVector::Append(const GCell& cell)
{
    if (mSize == mCapacity || !IsOwnedAlone())
        Grow(mSize + 1);
    const std::uint32_t text = cell.text.empty() ? 0 : StoreText(cell.text);
    mSlots[mSize++] = Slot{cell.value, text, Narrow(cell.state), Narrow(cell.kind)};
}

void GCellVector::AppendEmpty(std::size_t count)
{
    if (mSize + count > mCapacity || !IsOwnedAlone())
        Grow(mSize + count);
    const Slot empty{std::nan(""), 0, static_cast<std::int16_t>(GCell::kValid),
                     static_cast<std::int16_t>(GCell::kNumber)};
    std::fill(mSlots + mSize, mSlots + mSize + count, empty);
    mSize += count;
}

void GCellVector::Insert(std::size_t row, const GCell& cell)
{
    if (mSize == mCapacity || !IsOwnedAlone())
        Grow(mSize + 1);
    const std::uint32_t text = cell.text.empty() ? 0 : StoreText(cell.text);
    std::memmove(mSlots + row + 1, mSlots + row, (mSize - row) * sizeof(Slot));
    mSlots[row] = Slot{cell.value, text, Narrow(cell.state), Narrow(cell.kind)};
    ++mSize;
}

void GCellVector::Erase(std::size_t first, std::size_t last)
{
    if (first >= last)
        return;
    Writable();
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
    Writable();
    for (std::size_t row = 0; row < mSize; ++row)
        if (mSlots[row].kind != GCell::kText)
            ReleaseText(mSlots[row]);
}

void GCellVector::Reorder(const std::vector<std::int32_t>& order)
{
    // Texts are shared out or given back in place; slots alone are read from
    // a shared block into the new one.
    if (GetTextCount() != 0)
        Writable();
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
                const std::wstring copy = mBody->texts[slots[i].text];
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
    AdoptSlots(block.release(), capacity);
    mSize = newSize;
}

void GCellVector::AdoptSlots(Slot* slots, std::size_t capacity)
{
    if (mBody && IsOwnedAlone())
        GLargeBlock::Free(mBody->slots, mBody->capacity * sizeof(Slot));
    else
    {
        // A body of its own, with the texts the slots refer to.
        Body* body = nullptr;
        try
        {
            body = new Body;
            if (mBody)
            {
                body->texts = mBody->texts;
                body->freeTexts = mBody->freeTexts;
            }
        }
        catch (...)
        {
            delete body;
            GLargeBlock::Free(slots, capacity * sizeof(Slot));
            throw;
        }
        Release();
        mBody = body;
    }
    mBody->slots = slots;
    mBody->capacity = capacity;
    mSlots = slots;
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
    if (!mBody)
        return sizeof(*this);
    std::size_t bytes = sizeof(*this) + sizeof(Body) + mCapacity * sizeof(Slot) +
                        mBody->texts.capacity() * sizeof(std::wstring) +
                        mBody->freeTexts.capacity() * sizeof(std::uint32_t);
    for (const std::wstring& text : mBody->texts)
        if (text.capacity() > 3) // beyond the small-string buffer
            bytes += (text.capacity() + 1) * sizeof(wchar_t);
    return bytes;
}

void GCellVector::ReleaseText(Slot& slot)
{
    if (slot.text == 0)
        return;
    std::wstring().swap(mBody->texts[slot.text]);
    mBody->freeTexts.push_back(slot.text);
    slot.text = 0;
}

std::uint32_t GCellVector::StoreText(const std::wstring& text)
{
    std::vector<std::uint32_t>& freeTexts = mBody->freeTexts;
    if (!freeTexts.empty())
    {
        const std::uint32_t index = freeTexts.back();
        mBody->texts[index] = text;
        freeTexts.pop_back();
        return index;
    }
    mBody->texts.push_back(text);
    return static_cast<std::uint32_t>(mBody->texts.size() - 1);
}
