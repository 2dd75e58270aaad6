// The compact storage of a column's cells: one 16-byte slot per row (value,
// state, kind and a text handle) in one contiguous block, and the few texts in
// a pool beside it. A plain number therefore costs no heap allocation of its
// own, and moving rows moves slots, never texts. The slots are plain bytes, so
// the block grows like realloc (GLargeBlock), which moves large blocks by
// remapping pages instead of copying them: a growing column of millions of
// numbers neither copies them again and again nor needs twice its size while
// it grows, and fills them with huge pages where the system has them.
//
// A copy shares the block and the texts with its original until either side
// changes them: an undo step or a copied column costs nothing per cell until
// one of them is written, and then the writer copies once.
#pragma once

#include "GCell.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class GCellVector
{
public:
    GCellVector() = default;
    // Copies share the cells until either side writes.
    GCellVector(const GCellVector& other);
    GCellVector& operator=(const GCellVector& other);
    // Moving hands the block and the texts over; the source is left empty.
    GCellVector(GCellVector&& other) noexcept;
    GCellVector& operator=(GCellVector&& other) noexcept;
    ~GCellVector();
    void Swap(GCellVector& other) noexcept;

    std::size_t Size() const { return mSize; }
    bool IsEmpty() const { return mSize == 0; }
    void Reserve(std::size_t rows);
    // Reserve, and have the system back the room between the last row and
    // rows now rather than at the appends that fill it.
    void ReserveBacked(std::size_t rows);
    std::size_t Capacity() const { return mCapacity; }

    // Room for a vector to grow into, made away from the thread that fills
    // it: a block for capacity rows, whose rows from kept on (those beyond
    // the vector's present room) are backed by the system already. Made on
    // any thread, it touches no vector; a room never taken is given back.
    class Room
    {
    public:
        Room() = default;
        Room(std::size_t kept, std::size_t capacity);
        Room(Room&& other) noexcept { Swap(other); }
        Room& operator=(Room&& other) noexcept
        {
            Room emptied;
            Swap(other);
            other.Swap(emptied);
            return *this;
        }
        Room(const Room&) = delete;
        Room& operator=(const Room&) = delete;
        ~Room();
        void Swap(Room& other) noexcept
        {
            std::swap(mBlock, other.mBlock);
            std::swap(mKept, other.mKept);
            std::swap(mCapacity, other.mCapacity);
        }
        bool IsEmpty() const { return mBlock == nullptr; }

    private:
        friend class GCellVector;
        void* mBlock = nullptr;
        std::size_t mKept = 0;
        std::size_t mCapacity = 0;
    };
    // Grows into room made for this vector as it is now: its room is the
    // room's kept rows and its cells are its own. The rows move in by their
    // pages, not by copying (see GLargeBlock::MoveInto), so growing costs
    // neither a copy nor a page fault. False, with the room left as it was,
    // when the room is not for this vector as it is now.
    bool TakeRoom(Room& room);
    // Gives the room beyond the last row back where that frees whole mapped
    // pages and copies nothing: for a column no longer growing.
    void ReleaseSpareRoom();
    // Removes every row and text.
    void Clear();

    GCell GetCell(std::size_t row) const;
    double GetValue(std::size_t row) const { return mSlots[row].value; }
    std::int32_t GetState(std::size_t row) const { return mSlots[row].state; }
    std::int32_t GetKind(std::size_t row) const { return mSlots[row].kind; }
    // Valid only until the next change of any text of the vector.
    const std::wstring& GetText(std::size_t row) const { return mBody->texts[mSlots[row].text]; }
    bool IsValidNumber(std::size_t row) const
    {
        const Slot& slot = mSlots[row];
        return slot.state == GCell::kValid && slot.kind == GCell::kNumber && std::isfinite(slot.value);
    }

    void SetCell(std::size_t row, const GCell& cell);
    void SetValue(std::size_t row, double value) { Writable()[row].value = value; }
    // States and kinds are kept in 16 bits; values outside that range (only a
    // damaged file could bring them) saturate.
    void SetState(std::size_t row, std::int32_t state) { Writable()[row].state = Narrow(state); }
    void SetKind(std::size_t row, std::int32_t kind) { Writable()[row].kind = Narrow(kind); }
    void SetText(std::size_t row, const std::wstring& text);

    // The append of every collected point: a number cell without text.
    void AppendNumber(double value, std::int32_t state)
    {
        if (mSize == mCapacity || !IsOwnedAlone())
            Grow(mSize + 1);
        mSlots[mSize++] = Slot{value, 0, Narrow(state), static_cast<std::int16_t>(GCell::kNumber)};
    }
    // Appends a number cell in the state given for each value next gives
    // (next(value) returns false when it has none): the appends of a reader
    // of millions of numbers, with no check per cell beyond the room left.
    // next must leave this vector alone.
    template <typename Next> void AppendNumbers(std::int32_t state, Next&& next)
    {
        if (!IsOwnedAlone())
            MakeOwn(mSize);
        const Slot filled{0, 0, Narrow(state), static_cast<std::int16_t>(GCell::kNumber)};
        // The size is written back whatever happens, a growth that fails included.
        struct SizeKept
        {
            GCellVector& vector;
            std::size_t size;
            ~SizeKept() { vector.mSize = size; }
        } kept{*this, mSize};
        Slot* slots = mSlots;
        std::size_t capacity = mCapacity;
        double value = 0;
        while (next(value))
        {
            if (kept.size == capacity)
            {
                mSize = kept.size;
                Grow(kept.size + 1);
                slots = mSlots;
                capacity = mCapacity;
            }
            Slot& slot = slots[kept.size++];
            slot = filled;
            slot.value = value;
        }
    }
    void Append(const GCell& cell);
    // Number cells in state valid holding NaN.
    void AppendEmpty(std::size_t count);
    // Moves the rows from row on up by one; row must not lie past the end.
    void Insert(std::size_t row, const GCell& cell);
    // Removes the rows first to last - 1.
    void Erase(std::size_t first, std::size_t last);
    // Empties the text of every cell whose kind is not text.
    void ClearNumberTexts();

    // Rearranges the rows: position i takes row order[i] (a valid number cell
    // holding NaN where that row does not exist); the rows at and beyond the
    // length of the order follow unchanged. Slots move, texts stay where they
    // are; a row taken twice gets a text of its own.
    void Reorder(const std::vector<std::int32_t>& order);

    std::vector<GCell> GetCells() const;
    void SetCells(const std::vector<GCell>& cells);

    // How many cells hold a text, and the bytes the storage holds (for reports).
    std::size_t GetTextCount() const { return mBody ? mBody->texts.size() - 1 - mBody->freeTexts.size() : 0; }
    // Counts the shared block and texts whole, in every vector that shares them.
    std::size_t GetBytesUsed() const;
    // True when this vector and the other share their cells (nothing copied).
    bool SharesCellsWith(const GCellVector& other) const { return mBody && mBody == other.mBody; }

private:
    struct Slot
    {
        double value;
        std::uint32_t text; // index into the texts; 0 is the empty text
        std::int16_t state;
        std::int16_t kind;
    };
    static_assert(sizeof(Slot) == 16);
    static_assert(std::is_trivially_copyable_v<Slot>);

    static std::int16_t Narrow(std::int32_t n)
    {
        return static_cast<std::int16_t>(n > INT16_MAX ? INT16_MAX : (n < INT16_MIN ? INT16_MIN : n));
    }
    // The block and the texts, counted by the vectors that share them.
    struct Body
    {
        ~Body();
        std::atomic<std::size_t> owners{1};
        Slot* slots = nullptr;
        std::size_t capacity = 0;
        // Index 0 is the empty text.
        std::vector<std::wstring> texts{std::wstring()};
        std::vector<std::uint32_t> freeTexts;
    };

    bool IsOwnedAlone() const { return !mBody || mBody->owners.load(std::memory_order_acquire) == 1; }
    // The slots, made this vector's own first when they are shared.
    Slot* Writable()
    {
        if (!IsOwnedAlone())
            MakeOwn(mSize);
        return mSlots;
    }
    // A body of this vector's own with room for at least rows slots: a shared
    // one is copied, none is made.
    void MakeOwn(std::size_t rows);
    void Release() noexcept;
    // Puts a block of slots in place of this vector's own, in a body of its
    // own (the texts copied when they were shared).
    void AdoptSlots(Slot* slots, std::size_t capacity);
    void ReleaseText(Slot& slot);
    std::uint32_t StoreText(const std::wstring& text);
    // Room for at least rows slots, growing by half at a time.
    void Grow(std::size_t rows);

    Body* mBody = nullptr;
    // The body's slots and capacity, kept here for the hot paths.
    Slot* mSlots = nullptr;
    std::size_t mSize = 0;
    std::size_t mCapacity = 0;
};
