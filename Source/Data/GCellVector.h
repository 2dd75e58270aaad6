// The compact storage of a column's cells: the values as a plain array of
// doubles, eight bytes a row, in one contiguous block; what few rows are not
// a valid number without text is kept aside. States and kinds are kept as
// runs of rows sharing both (none at all while every row is a valid number),
// and texts by row in a sorted table. A column of numbers therefore costs its
// doubles and nothing more, a plain number costs no heap allocation of its
// own, and whole-column work over numbers reads one array. The values are
// plain bytes, so the block grows like realloc (GLargeBlock), which moves
// large blocks by remapping pages instead of copying them: a growing column
// of millions of numbers neither copies them again and again nor needs twice
// its size while it grows, and fills them with huge pages where the system
// has them.
//
// A copy shares the block and the side tables with its original until either
// side changes them: an undo step or a copied column costs nothing per cell
// until one of them is written, and then the writer copies once.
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
    // The bytes a row costs in the block of values.
    static constexpr std::size_t kBytesPerRow = sizeof(double);
    // Rows are counted in 32 bits, as columns count them.
    static constexpr std::size_t kMostRows = UINT32_MAX;

    GCellVector() = default;
    // Copies share the cells until either side writes.
    GCellVector(const GCellVector& other);
    GCellVector& operator=(const GCellVector& other);
    // Moving hands the block and the side tables over; the source is left empty.
    GCellVector(GCellVector&& other) noexcept;
    GCellVector& operator=(GCellVector&& other) noexcept;
    ~GCellVector();
    void Swap(GCellVector& other) noexcept;

    std::size_t Size() const { return mSize; }
    bool IsEmpty() const { return mSize == 0; }

    // The cells of every vector that counts them, together: the columns'
    // own count, the copies undo steps keep do not. What a document holds
    // is then known at once, before more cells are taken. Main thread only.
    static std::size_t GetCountedCells() { return sCountedCells; }
    // Whether this vector's cells count, from now on; a copy or a vector
    // moved from does not take it over.
    void SetCounted(bool counted)
    {
        if (counted == mCounted)
            return;
        if (counted)
            sCountedCells += mSize;
        else
            sCountedCells -= mSize;
        mCounted = counted;
    }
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
    double GetValue(std::size_t row) const { return mValues[row]; }
    std::int32_t GetState(std::size_t row) const
    {
        return IsPlain() ? std::int32_t{GCell::kValid} : std::int32_t{RunAt(row).state};
    }
    std::int32_t GetKind(std::size_t row) const
    {
        return IsPlain() ? std::int32_t{GCell::kNumber} : std::int32_t{RunAt(row).kind};
    }
    // Valid only until the next change of any text of the vector.
    const std::wstring& GetText(std::size_t row) const;
    bool IsValidNumber(std::size_t row) const
    {
        if (IsPlain())
            return std::isfinite(mValues[row]);
        const Run& run = RunAt(row);
        return run.state == GCell::kValid && run.kind == GCell::kNumber && std::isfinite(mValues[row]);
    }
    // True while every row is a number cell in state valid (its value finite
    // or not): the values then say everything, and whole-column passes may
    // read them straight from Values().
    bool IsPlain() const { return !mBody || mBody->runs.empty(); }
    // The row after the last of the rows from row on that share its state
    // and kind (Size() once every row is plain): passes over columns of
    // texts or gaps go a run at a time, not a lookup per row.
    std::size_t RunEnd(std::size_t row) const;
    // Whether a row from first to last - 1 holds a text that is not empty.
    bool HasTextIn(std::size_t first, std::size_t last) const;
    // The values of every row, Size() of them; valid until the next change.
    const double* Values() const { return mValues; }

    void SetCell(std::size_t row, const GCell& cell);
    void SetValue(std::size_t row, double value) { Writable()[row] = value; }
    // States and kinds are kept in 16 bits; values outside that range (only a
    // damaged file could bring them) saturate.
    void SetState(std::size_t row, std::int32_t state);
    void SetKind(std::size_t row, std::int32_t kind);
    // The state of rows first to last - 1, each keeping its kind.
    void SetStates(std::size_t first, std::size_t last, std::int32_t state);
    void SetText(std::size_t row, const std::wstring& text);

    // The append of every collected point: a number cell without text.
    void AppendNumber(double value, std::int32_t state)
    {
        if (mSize == mCapacity || !IsOwnedAlone())
            Grow(mSize + 1);
        if (state != GCell::kValid || !IsPlain())
            MarkAppended(mSize, Narrow(state), GCell::kNumber);
        mValues[mSize++] = value;
        if (mCounted)
            ++sCountedCells;
    }
    // Appends a number cell in the state given for each value next gives
    // (next(value) returns false when it has none): the appends of a reader
    // of millions of numbers, with no check per cell beyond the room left.
    // next must leave this vector alone.
    template <typename Next> void AppendNumbers(std::int32_t state, Next&& next)
    {
        if (!IsOwnedAlone())
            MakeOwn(mSize);
        // The rows to come take the state from their first on; a run that
        // none of them filled is dropped again.
        if (state != GCell::kValid || !IsPlain())
            MarkAppended(mSize, Narrow(state), GCell::kNumber);
        // The size is written back whatever happens, a growth that fails included.
        struct SizeKept
        {
            GCellVector& vector;
            std::size_t size;
            ~SizeKept()
            {
                vector.SetSize(size);
                vector.DropRunsPastEnd();
            }
        } kept{*this, mSize};
        double* values = mValues;
        std::size_t capacity = mCapacity;
        double value = 0;
        while (next(value))
        {
            if (kept.size == capacity)
            {
                SetSize(kept.size);
                Grow(kept.size + 1);
                values = mValues;
                capacity = mCapacity;
            }
            values[kept.size++] = value;
        }
    }
    void Append(const GCell& cell);
    // The same, its text moved in.
    void Append(GCell&& cell);
    // Room for more texts, for an append of many text cells: their table
    // then grows once, not by doubling.
    void ReserveTexts(std::size_t more);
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
    // length of the order follow unchanged. A row taken twice gives its text
    // to both places.
    void Reorder(const std::vector<std::int32_t>& order);

    std::vector<GCell> GetCells() const;
    void SetCells(const std::vector<GCell>& cells);

    // How many cells hold a text, and the bytes the storage holds (for reports).
    std::size_t GetTextCount() const { return mBody ? mBody->texts.size() : 0; }
    // Counts the shared block and side tables whole, in every vector that shares them.
    std::size_t GetBytesUsed() const;
    // True when this vector and the other share their cells (nothing copied).
    bool SharesCellsWith(const GCellVector& other) const { return mBody && mBody == other.mBody; }

private:
    // Rows from first on, up to the next run's first row (or the end), share
    // a state and a kind. Runs are kept only while some row is not a valid
    // number; then the first starts at row 0, each differs from the one
    // before it, and none starts at or past the end.
    struct Run
    {
        std::uint32_t first;
        std::int16_t state;
        std::int16_t kind;
        bool SameCell(const Run& other) const { return state == other.state && kind == other.kind; }
    };
    static_assert(sizeof(Run) == 8);
    // A row's text; only rows whose text is not empty have one.
    struct TextEntry
    {
        std::uint32_t row;
        std::wstring text;
    };

    static std::int16_t Narrow(std::int32_t n)
    {
        return static_cast<std::int16_t>(n > INT16_MAX ? INT16_MAX : (n < INT16_MIN ? INT16_MIN : n));
    }
    static bool IsPlainRun(std::int16_t state, std::int16_t kind)
    {
        return state == GCell::kValid && kind == GCell::kNumber;
    }
    // The block and the side tables, counted by the vectors that share them.
    struct Body
    {
        ~Body();
        std::atomic<std::size_t> owners{1};
        double* values = nullptr;
        std::size_t capacity = 0;
        std::vector<Run> runs;
        std::vector<TextEntry> texts; // by row
    };

    bool IsOwnedAlone() const { return !mBody || mBody->owners.load(std::memory_order_acquire) == 1; }
    // The values, made this vector's own first when they are shared.
    double* Writable()
    {
        if (!IsOwnedAlone())
            MakeOwn(mSize);
        return mValues;
    }
    // A body of this vector's own with room for at least rows values: a shared
    // one is copied, none is made.
    void MakeOwn(std::size_t rows);
    void Release() noexcept;
    // Puts a block of values in place of this vector's own, in a body of its
    // own (the side tables copied when they were shared).
    void AdoptValues(double* values, std::size_t capacity);
    // Room for at least rows values, growing by a part of the room at a time.
    void Grow(std::size_t rows);

    // The run that holds the row; there are runs.
    const Run& RunAt(std::size_t row) const;
    std::size_t RunIndexAt(std::size_t row) const;
    // Rows first to last - 1 (within the rows, last included) take the state
    // and kind given. The vector is its own.
    void SetRange(std::size_t first, std::size_t last, std::int16_t state, std::int16_t kind);
    // The row about to be appended at the end takes the state and kind given.
    void MarkAppended(std::size_t row, std::int16_t state, std::int16_t kind);
    // Drops runs that start at or past the end, and all of them once every
    // row is plain again.
    void DropRunsPastEnd() noexcept;
    // The text entry of the row, or the entry after where it would be.
    std::vector<TextEntry>::iterator TextAtOrAfter(std::size_t row);
    std::vector<TextEntry>::const_iterator TextAtOrAfter(std::size_t row) const;

    // Every change of the rows goes through here, so that the count follows.
    void SetSize(std::size_t size)
    {
        if (mCounted)
            sCountedCells = sCountedCells - mSize + size;
        mSize = size;
    }

    Body* mBody = nullptr;
    // The body's values and capacity, kept here for the hot paths.
    double* mValues = nullptr;
    std::size_t mSize = 0;
    std::size_t mCapacity = 0;
    bool mCounted = false;
    inline static std::size_t sCountedCells = 0;
};
