#include "GCellVector.h"

#include "GLargeBlock.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace
{
const std::wstring kNoText;

// A row of the runs' 32 bits.
std::uint32_t Row32(std::size_t row)
{
    return static_cast<std::uint32_t>(row);
}

// A vector of fewer rows than this grows by half its room at a time, a
// larger one by a sixteenth.
constexpr std::size_t kGrownByHalfBelow = 4096;

// Room for more entries before any is added, so that nothing after fails
// half done; grown by doubling, so that appending n entries moves O(n) of
// them and not n * n / 2.
template <typename Entry> void ReserveFor(std::vector<Entry>& entries, std::size_t more)
{
    if (entries.capacity() - entries.size() < more)
        entries.reserve(std::max(entries.size() + more, 2 * entries.capacity()));
}

// The runs this thread found last, each with the table it lies in (by its
// address): whole-column passes ask for rows in order, over a few columns
// side by side, and the run holding a column's next row is then the one
// found before or the one after it. Only hints, checked before they are
// used: a table changed or freed since costs a search and nothing else.
struct RunHints
{
    static constexpr std::size_t kTables = 4;
    std::uintptr_t runs[kTables] = {};
    std::size_t index[kTables] = {};
    std::size_t next = 0;
};
thread_local RunHints tRunHints;
} // namespace

GCellVector::Body::~Body()
{
    GLargeBlock::Free(values, capacity * kBytesPerRow);
}

GCellVector::GCellVector(const GCellVector& other)
    : mBody(other.mBody), mValues(other.mValues), mSize(other.mSize), mCapacity(other.mCapacity)
{
    if (mBody)
        mBody->owners.fetch_add(1, std::memory_order_relaxed);
}

GCellVector& GCellVector::operator=(const GCellVector& other)
{
    if (this == &other || mBody == other.mBody)
    {
        SetSize(other.mSize);
        return *this;
    }
    if (other.mBody)
        other.mBody->owners.fetch_add(1, std::memory_order_relaxed);
    Release();
    mBody = other.mBody;
    mValues = other.mValues;
    SetSize(other.mSize);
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
    // The cells change places; whether each vector counts stays with it.
    const std::size_t size = mSize;
    std::swap(mBody, other.mBody);
    std::swap(mValues, other.mValues);
    SetSize(other.mSize);
    other.SetSize(size);
    std::swap(mCapacity, other.mCapacity);
}

GCellVector::~GCellVector()
{
    SetCounted(false);
    Release();
}

void GCellVector::Release() noexcept
{
    if (mBody && mBody->owners.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete mBody;
    mBody = nullptr;
    mValues = nullptr;
    mCapacity = 0;
}

void GCellVector::MakeOwn(std::size_t rows)
{
    if (rows > kMostRows)
        throw std::bad_alloc();
    if (!mBody)
    {
        auto body = std::make_unique<Body>();
        if (rows != 0)
        {
            body->values = static_cast<double*>(GLargeBlock::Allocate(rows * kBytesPerRow));
            body->capacity = rows;
        }
        mBody = body.release();
    }
    else if (!IsOwnedAlone())
    {
        // The others keep the shared body; this vector takes a copy of it.
        auto body = std::make_unique<Body>();
        body->runs = mBody->runs;
        body->texts = mBody->texts;
        const std::size_t capacity = std::max({rows, mSize, std::size_t{1}});
        body->values = static_cast<double*>(GLargeBlock::Allocate(capacity * kBytesPerRow));
        body->capacity = capacity;
        if (mSize != 0)
            std::memcpy(body->values, mValues, mSize * kBytesPerRow);
        const std::size_t size = mSize;
        Release();
        mBody = body.release();
        mSize = size;
    }
    else if (rows > mBody->capacity)
    {
        mBody->values = static_cast<double*>(
            GLargeBlock::Resize(mBody->values, mBody->capacity * kBytesPerRow, rows * kBytesPerRow));
        mBody->capacity = rows;
    }
    mValues = mBody->values;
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
        GLargeBlock::Prefault(mValues, mCapacity * kBytesPerRow, mSize * kBytesPerRow,
                              (rows - mSize) * kBytesPerRow);
}

GCellVector::Room::Room(std::size_t kept, std::size_t capacity)
    : mBlock(GLargeBlock::Allocate(capacity * kBytesPerRow)), mKept(kept), mCapacity(capacity)
{
    if (capacity > kept)
    {
        // A huge page at a time, so that the thread filling the vector,
        // which may need the system's map of its memory meanwhile, is never
        // kept waiting for the whole room.
        constexpr std::size_t kStep = std::size_t{2} << 20;
        const std::size_t bytes = capacity * kBytesPerRow;
        // Rows of a heap block are copied in rather than handed over: their
        // room is backed too.
        const std::size_t from = kept * kBytesPerRow < GLargeBlock::kMappedFrom ? 0 : kept * kBytesPerRow;
        for (std::size_t begin = from; begin < bytes; begin += kStep)
            GLargeBlock::Prefault(mBlock, bytes, begin, std::min(kStep, bytes - begin));
    }
}

GCellVector::Room::~Room()
{
    GLargeBlock::Free(mBlock, mCapacity * kBytesPerRow);
}

bool GCellVector::TakeRoom(Room& room)
{
    if (room.IsEmpty() || room.mKept != mCapacity || room.mCapacity <= mCapacity || !IsOwnedAlone() ||
        room.mCapacity > kMostRows)
        return false;
    if (!mBody)
        MakeOwn(0);
    GLargeBlock::MoveInto(mBody->values, mBody->capacity * kBytesPerRow, room.mBlock,
                          room.mCapacity * kBytesPerRow);
    mBody->values = static_cast<double*>(room.mBlock);
    mBody->capacity = room.mCapacity;
    mValues = mBody->values;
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
    if (!mBody || !IsOwnedAlone() || rows * kBytesPerRow < GLargeBlock::kMappedFrom || rows >= mCapacity)
        return;
    mBody->values = static_cast<double*>(
        GLargeBlock::Resize(mBody->values, mBody->capacity * kBytesPerRow, rows * kBytesPerRow));
    mBody->capacity = rows;
    mValues = mBody->values;
    mCapacity = rows;
}

void GCellVector::Grow(std::size_t rows)
{
    if (rows <= mCapacity)
    {
        MakeOwn(rows);
        return;
    }
    // A small block grows by half. From a few thousand rows on, a column
    // grows by a sixteenth at a time, so that the room it holds beyond its
    // rows stays within a sixteenth of them: still a constant number of
    // copies per row at most (realloc mostly grows a heap block in place, or
    // by its pages when the heap has mapped it), and a mapped block grows by
    // its pages, never copied.
    const std::size_t step = mCapacity < kGrownByHalfBelow ? mCapacity / 2 : mCapacity / 16;
    MakeOwn(std::min(std::max({rows, mCapacity + step, std::size_t{16}}), std::max(rows, kMostRows)));
}

void GCellVector::Clear()
{
    Release();
    SetSize(0);
}

// --- The side tables ---

std::size_t GCellVector::RunIndexAt(std::size_t row) const
{
    const std::vector<Run>& runs = mBody->runs;
    const auto holds = [&runs, row](std::size_t index)
    { return runs[index].first <= row && (index + 1 == runs.size() || row < runs[index + 1].first); };
    RunHints& hints = tRunHints;
    const auto table = reinterpret_cast<std::uintptr_t>(runs.data());
    std::size_t slot = 0;
    while (slot < RunHints::kTables && hints.runs[slot] != table)
        ++slot;
    if (slot < RunHints::kTables)
    {
        std::size_t& index = hints.index[slot];
        if (index < runs.size() && holds(index))
            return index;
        // A pass in order has moved on to the next run.
        if (index + 1 < runs.size() && holds(index + 1))
            return ++index;
    }
    else
    {
        slot = hints.next;
        hints.next = (slot + 1) % RunHints::kTables;
        hints.runs[slot] = table;
    }
    const auto after = std::upper_bound(runs.begin(), runs.end(), Row32(row),
                                        [](std::uint32_t r, const Run& run) { return r < run.first; });
    hints.index[slot] = static_cast<std::size_t>(after - runs.begin()) - 1;
    return hints.index[slot];
}

const GCellVector::Run& GCellVector::RunAt(std::size_t row) const
{
    return mBody->runs[RunIndexAt(row)];
}

std::size_t GCellVector::RunEnd(std::size_t row) const
{
    if (IsPlain())
        return mSize;
    const std::size_t next = RunIndexAt(row) + 1;
    return next < mBody->runs.size() ? mBody->runs[next].first : mSize;
}

bool GCellVector::HasTextIn(std::size_t first, std::size_t last) const
{
    if (!mBody || first >= last)
        return false;
    const auto found = TextAtOrAfter(first);
    return found != mBody->texts.end() && found->row < last;
}

void GCellVector::ReserveTexts(std::size_t more)
{
    if (!mBody || !IsOwnedAlone())
        MakeOwn(mSize);
    std::vector<TextEntry>& texts = mBody->texts;
    if (texts.capacity() - texts.size() < more)
        texts.reserve(texts.size() + more);
}

std::vector<GCellVector::TextEntry>::iterator GCellVector::TextAtOrAfter(std::size_t row)
{
    std::vector<TextEntry>& texts = mBody->texts;
    return std::lower_bound(texts.begin(), texts.end(), Row32(row),
                            [](const TextEntry& entry, std::uint32_t r) { return entry.row < r; });
}

std::vector<GCellVector::TextEntry>::const_iterator GCellVector::TextAtOrAfter(std::size_t row) const
{
    const std::vector<TextEntry>& texts = mBody->texts;
    return std::lower_bound(texts.begin(), texts.end(), Row32(row),
                            [](const TextEntry& entry, std::uint32_t r) { return entry.row < r; });
}

const std::wstring& GCellVector::GetText(std::size_t row) const
{
    if (!mBody || mBody->texts.empty())
        return kNoText;
    const auto found = TextAtOrAfter(row);
    return found != mBody->texts.end() && found->row == row ? found->text : kNoText;
}

void GCellVector::SetRange(std::size_t first, std::size_t last, std::int16_t state, std::int16_t kind)
{
    if (first >= last)
        return;
    std::vector<Run>& runs = mBody->runs;
    if (runs.empty())
    {
        if (IsPlainRun(state, kind))
            return;
        runs.reserve(3);
        runs.push_back(Run{0, GCell::kValid, GCell::kNumber});
    }
    // What the row after the range holds stays with it.
    const bool rowsAfter = last < mSize;
    const Run after = rowsAfter ? RunAt(last) : Run{};
    // The runs that start within the range, or at the row after it, give
    // way to the range and the row after it.
    const auto begin = std::lower_bound(runs.begin(), runs.end(), Row32(first),
                                        [](const Run& run, std::uint32_t r) { return run.first < r; });
    const auto end = std::upper_bound(begin, runs.end(), Row32(last),
                                      [](std::uint32_t r, const Run& run) { return r < run.first; });
    const Run replacement[2] = {Run{Row32(first), state, kind}, Run{Row32(last), after.state, after.kind}};
    const std::size_t count = rowsAfter ? 2 : 1;
    const std::size_t at = static_cast<std::size_t>(begin - runs.begin());
    const std::size_t removed = static_cast<std::size_t>(end - begin);
    if (removed >= count)
    {
        std::copy(replacement, replacement + count, begin);
        runs.erase(begin + static_cast<std::ptrdiff_t>(count), end);
    }
    else
    {
        std::copy(replacement, replacement + removed, begin);
        runs.insert(end, replacement + removed, replacement + count);
    }
    // Neighbours that hold the same cells become one run.
    const std::size_t from = at == 0 ? 0 : at - 1;
    const std::size_t to = std::min(runs.size(), at + count + 1);
    std::size_t kept = from + 1;
    for (std::size_t i = from + 1; i < to; ++i)
        if (!runs[i].SameCell(runs[kept - 1]))
            runs[kept++] = runs[i];
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(kept), runs.begin() + static_cast<std::ptrdiff_t>(to));
    if (runs.size() == 1 && IsPlainRun(runs[0].state, runs[0].kind))
        runs.clear();
}

void GCellVector::MarkAppended(std::size_t row, std::int16_t state, std::int16_t kind)
{
    if (!mBody)
        MakeOwn(0);
    std::vector<Run>& runs = mBody->runs;
    if (runs.empty())
    {
        if (IsPlainRun(state, kind))
            return;
        if (row == 0)
        {
            runs.push_back(Run{0, state, kind});
            return;
        }
        runs.reserve(2);
        runs.push_back(Run{0, GCell::kValid, GCell::kNumber});
    }
    else if (runs.back().first >= row)
    {
        // A run made for rows that never came.
        runs.pop_back();
        if (!runs.empty() && runs.back().state == state && runs.back().kind == kind)
            return;
        if (runs.empty() && IsPlainRun(state, kind))
            return;
    }
    else if (runs.back().state == state && runs.back().kind == kind)
        return;
    runs.push_back(Run{Row32(row), state, kind});
}

void GCellVector::DropRunsPastEnd() noexcept
{
    if (!mBody)
        return;
    std::vector<Run>& runs = mBody->runs;
    while (!runs.empty() && runs.back().first >= mSize && runs.back().first != 0)
        runs.pop_back();
    if (mSize == 0 || (runs.size() == 1 && IsPlainRun(runs[0].state, runs[0].kind)))
        runs.clear();
}

// --- Cells ---

GCell GCellVector::GetCell(std::size_t row) const
{
    if (IsPlain())
        return GCell(mValues[row], GCell::kValid, GCell::kNumber, GetText(row));
    const Run& run = RunAt(row);
    return GCell(mValues[row], run.state, run.kind, GetText(row));
}

void GCellVector::SetCell(std::size_t row, const GCell& cell)
{
    Writable()[row] = cell.value;
    SetRange(row, row + 1, Narrow(cell.state), Narrow(cell.kind));
    SetText(row, cell.text);
}

void GCellVector::SetState(std::size_t row, std::int32_t state)
{
    Writable();
    SetRange(row, row + 1, Narrow(state), static_cast<std::int16_t>(GetKind(row)));
}

void GCellVector::SetKind(std::size_t row, std::int32_t kind)
{
    Writable();
    SetRange(row, row + 1, static_cast<std::int16_t>(GetState(row)), Narrow(kind));
}

void GCellVector::SetStates(std::size_t first, std::size_t last, std::int32_t state)
{
    last = std::min(last, mSize);
    if (first >= last)
        return;
    Writable();
    const std::int16_t narrowed = Narrow(state);
    // Each run within the range keeps its kind; rows that have become plain
    // numbers meanwhile are number cells.
    std::size_t row = first;
    while (row < last)
    {
        if (IsPlain())
        {
            SetRange(row, last, narrowed, GCell::kNumber);
            return;
        }
        const std::size_t index = RunIndexAt(row);
        const std::vector<Run>& runs = mBody->runs;
        const std::size_t runEnd = index + 1 < runs.size() ? runs[index + 1].first : mSize;
        const std::size_t end = std::min(runEnd, last);
        SetRange(row, end, narrowed, runs[index].kind);
        row = end;
    }
}

void GCellVector::SetText(std::size_t row, const std::wstring& text)
{
    Writable();
    if (!mBody)
        MakeOwn(0);
    std::vector<TextEntry>& texts = mBody->texts;
    const auto found = TextAtOrAfter(row);
    const bool present = found != texts.end() && found->row == row;
    if (text.empty())
    {
        if (present)
            texts.erase(found);
    }
    else if (present)
        found->text = text;
    else
        texts.insert(found, TextEntry{Row32(row), text});
}

void GCellVector::Append(const GCell& cell)
{
    Append(GCell(cell));
}

void GCellVector::Append(GCell&& cell)
{
    if (mSize == mCapacity || !IsOwnedAlone())
        Grow(mSize + 1);
    std::vector<TextEntry>& texts = mBody->texts;
    if (!cell.text.empty())
        ReserveFor(texts, 1);
    MarkAppended(mSize, Narrow(cell.state), Narrow(cell.kind));
    if (!cell.text.empty())
        texts.push_back(TextEntry{Row32(mSize), std::move(cell.text)});
    mValues[mSize] = cell.value;
    SetSize(mSize + 1);
}

void GCellVector::AppendEmpty(std::size_t count)
{
    if (count == 0)
        return;
    if (mSize + count > mCapacity || !IsOwnedAlone())
        Grow(mSize + count);
    if (!IsPlain())
        MarkAppended(mSize, GCell::kValid, GCell::kNumber);
    std::fill(mValues + mSize, mValues + mSize + count, std::numeric_limits<double>::quiet_NaN());
    SetSize(mSize + count);
}

void GCellVector::Insert(std::size_t row, const GCell& cell)
{
    if (mSize == mCapacity || !IsOwnedAlone())
        Grow(mSize + 1);
    std::vector<Run>& runs = mBody->runs;
    std::vector<TextEntry>& texts = mBody->texts;
    // Room first, so that nothing below fails half done.
    if (!runs.empty() || !IsPlainRun(Narrow(cell.state), Narrow(cell.kind)))
        ReserveFor(runs, 3);
    if (!cell.text.empty())
        ReserveFor(texts, 1);
    std::memmove(mValues + row + 1, mValues + row, (mSize - row) * kBytesPerRow);
    mValues[row] = cell.value;
    SetSize(mSize + 1);
    // The run holding the row grows by it; the runs and texts after it move up.
    for (Run& run : runs)
        if (run.first > row)
            ++run.first;
    for (auto entry = TextAtOrAfter(row); entry != texts.end(); ++entry)
        ++entry->row;
    SetRange(row, row + 1, Narrow(cell.state), Narrow(cell.kind));
    if (!cell.text.empty())
        texts.insert(TextAtOrAfter(row), TextEntry{Row32(row), cell.text});
}

void GCellVector::Erase(std::size_t first, std::size_t last)
{
    last = std::min(last, mSize);
    if (first >= last)
        return;
    Writable();
    const std::size_t removed = last - first;
    std::vector<TextEntry>& texts = mBody->texts;
    if (!texts.empty())
    {
        const auto begin = TextAtOrAfter(first);
        const auto end = TextAtOrAfter(last);
        for (auto entry = end; entry != texts.end(); ++entry)
            entry->row -= Row32(removed);
        texts.erase(begin, end);
    }
    if (!IsPlain())
    {
        // The removed rows take the cells of the row before them, so that
        // they make no run of their own; then every run after them moves down.
        const std::int16_t state = first == 0 ? static_cast<std::int16_t>(GetState(last < mSize ? last : 0))
                                              : static_cast<std::int16_t>(GetState(first - 1));
        const std::int16_t kind = first == 0 ? static_cast<std::int16_t>(GetKind(last < mSize ? last : 0))
                                             : static_cast<std::int16_t>(GetKind(first - 1));
        SetRange(first, last, state, kind);
        std::vector<Run>& runs = mBody->runs;
        for (Run& run : runs)
            if (run.first >= last)
                run.first -= Row32(removed);
    }
    std::memmove(mValues + first, mValues + last, (mSize - last) * kBytesPerRow);
    SetSize(mSize - removed);
    DropRunsPastEnd();
}

void GCellVector::ClearNumberTexts()
{
    if (GetTextCount() == 0)
        return;
    Writable();
    std::vector<TextEntry>& texts = mBody->texts;
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [this](const TextEntry& entry) { return GetKind(entry.row) != GCell::kText; }),
                texts.end());
}

void GCellVector::Reorder(const std::vector<std::int32_t>& order)
{
    const std::size_t newSize = std::max(order.size(), mSize);
    if (newSize > kMostRows)
        throw std::bad_alloc();
    const std::size_t capacity = std::max(newSize, std::size_t{1});
    const auto release = [capacity](double* values) { GLargeBlock::Free(values, capacity * kBytesPerRow); };
    std::unique_ptr<double, decltype(release)> block(
        static_cast<double*>(GLargeBlock::Allocate(capacity * kBytesPerRow)), release);
    double* values = block.get();
    const auto exists = [this](std::int32_t row)
    { return row >= 0 && static_cast<std::size_t>(row) < mSize; };
    for (std::size_t i = 0; i < order.size(); ++i)
        values[i] = exists(order[i]) ? mValues[order[i]] : std::numeric_limits<double>::quiet_NaN();
    // The rows beyond the order follow in their places.
    if (mSize > order.size())
        std::memcpy(values + order.size(), mValues + order.size(), (mSize - order.size()) * kBytesPerRow);

    // The side tables are made anew, in row order.
    std::vector<Run> runs;
    if (!IsPlain())
    {
        for (std::size_t i = 0; i < newSize; ++i)
        {
            Run cell{Row32(i), GCell::kValid, GCell::kNumber};
            const std::int32_t from = i < order.size() ? order[i] : static_cast<std::int32_t>(i);
            if (i >= order.size() || exists(from))
            {
                const Run& run = RunAt(static_cast<std::size_t>(from));
                cell.state = run.state;
                cell.kind = run.kind;
            }
            if (runs.empty() || !runs.back().SameCell(cell))
                runs.push_back(cell);
        }
        if (runs.size() == 1 && IsPlainRun(runs[0].state, runs[0].kind))
            runs.clear();
    }
    std::vector<TextEntry> texts;
    if (GetTextCount() != 0)
    {
        const std::vector<TextEntry>& old = mBody->texts;
        for (std::size_t i = 0; i < order.size(); ++i)
            if (exists(order[i]))
                if (const std::wstring& text = GetText(static_cast<std::size_t>(order[i])); !text.empty())
                    texts.push_back(TextEntry{Row32(i), text});
        for (auto entry = TextAtOrAfter(order.size()); entry != old.end(); ++entry)
            texts.push_back(*entry);
    }
    AdoptValues(block.release(), capacity);
    mBody->runs = std::move(runs);
    mBody->texts = std::move(texts);
    SetSize(newSize);
}

void GCellVector::AdoptValues(double* values, std::size_t capacity)
{
    if (mBody && IsOwnedAlone())
        GLargeBlock::Free(mBody->values, mBody->capacity * kBytesPerRow);
    else
    {
        // A body of its own; the caller gives it its side tables.
        Body* body = nullptr;
        try
        {
            body = new Body;
        }
        catch (...)
        {
            GLargeBlock::Free(values, capacity * kBytesPerRow);
            throw;
        }
        Release();
        mBody = body;
    }
    mBody->values = values;
    mBody->capacity = capacity;
    mValues = values;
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
    std::size_t bytes = sizeof(*this) + sizeof(Body) + mCapacity * kBytesPerRow +
                        mBody->runs.capacity() * sizeof(Run) + mBody->texts.capacity() * sizeof(TextEntry);
    for (const TextEntry& entry : mBody->texts)
        if (entry.text.capacity() > 3) // beyond the small-string buffer
            bytes += (entry.text.capacity() + 1) * sizeof(wchar_t);
    return bytes;
}
