#include "GCellLineFormatter.h"

#include "GCell.h"
#include "GCellVector.h"
#include "GWorkerThreads.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
constexpr std::size_t kMostThreads = 8;

// The bytes of a stretch's lines, in room that grows and is never cleared.
struct SBytes
{
    std::unique_ptr<char[]> data;
    std::size_t capacity = 0;
    std::size_t size = 0;

    void Reserve(std::size_t bytes)
    {
        if (bytes <= capacity)
            return;
        std::unique_ptr<char[]> room(new char[bytes]);
        std::copy_n(data.get(), size, room.get());
        data = std::move(room);
        capacity = bytes;
    }
};

// The lines of rows first to last into bytes, up to the first row that
// Format does not take: that row (last when there is none).
std::size_t FormatRows(const GCellLineFormatter& formatter, const GCellVector& cells, std::size_t first,
                       std::size_t last, SBytes& bytes)
{
    // Most lines are short: the room grows when a line might not fit.
    bytes.size = 0;
    bytes.Reserve((last - first) * 24 + GCellLineFormatter::kMaxLine);
    std::size_t row = first;
    const bool plain = cells.IsPlain();
    for (; row < last; ++row)
    {
        if (bytes.capacity - bytes.size < GCellLineFormatter::kMaxLine)
            bytes.Reserve(2 * bytes.capacity);
        char* const at = bytes.data.get() + bytes.size;
        char* const end = plain ? formatter.Format(at, GCell::kValid, GCell::kNumber, cells.GetValue(row))
                                : formatter.Format(at, cells.GetState(row), cells.GetKind(row), cells.GetValue(row));
        if (end == nullptr)
            break;
        bytes.size = static_cast<std::size_t>(end - bytes.data.get());
    }
    return row;
}
} // namespace

GCellLineFormatter::GCellLineFormatter(int precision, const std::wstring& notANumber) : mPrecision(precision)
{
    mNaNFits = notANumber.size() < kMaxNaNLength;
    for (const wchar_t c : notANumber)
        if (c <= 0 || c >= 0x80)
            mNaNFits = false;
    if (mNaNFits)
        mNaN.assign(notANumber.begin(), notANumber.end());
}

char* GCellLineFormatter::Format(char* at, std::int32_t state, std::int32_t kind, double value) const
{
    if (kind == GCell::kText)
        return nullptr;
    const bool finite = std::isfinite(value);
    if (state == GCell::kValid)
    {
        if (!finite)
            return std::copy_n("Z1 1:\n", 6, at);
        at = GFileNumberFacet::FormatDouble(value, mPrecision, false, at);
        *at++ = '\n';
        return at;
    }
    // A number cell of another state: "Z", the state, the kind and the value
    // in the general form with twelve digits and a period whatever the
    // user's decimal mark (more digits where twelve would change it).
    if (!finite && !mNaNFits)
        return nullptr;
    *at++ = 'Z';
    at = std::to_chars(at, at + 16, state).ptr;
    *at++ = ' ';
    at = std::to_chars(at, at + 16, kind).ptr;
    *at++ = ':';
    if (finite)
        at = GFileNumberFacet::FormatDouble(value, 12, true, at);
    else
        at = std::copy(mNaN.begin(), mNaN.end(), at);
    *at++ = '\n';
    return at;
}

bool GCellLineFormatter::FormatSideBySide(const GCellVector& cells, std::size_t first, std::size_t last,
                                          const Take& take) const
{
    const std::size_t threadCount = GWorkerThreads::Count(kMostThreads);
    if (threadCount == 0 || last < first + kSideBySideRows)
        return false;
    // The stretches, at most twice the threads' number of them ahead of the
    // one taken next: stretch k formatted into slot k modulo their number.
    struct SSlot
    {
        SBytes bytes;
        std::size_t formattedEnd = 0;
        bool done = false;
    };
    const std::size_t stretches = (last - first + kStretchRows - 1) / kStretchRows;
    const std::size_t slotCount = 2 * threadCount;
    std::vector<SSlot> slots(slotCount);
    // The threads wait for room to format into, this one for a stretch to be
    // done: each is woken only by what it waits for.
    std::mutex mutex;
    std::condition_variable room;
    std::condition_variable done;
    std::size_t next = 0;  // the next stretch to format
    std::size_t taken = 0; // stretches taken
    bool stopping = false;
    auto stretchEnd = [&](std::size_t k) { return std::min(last, first + (k + 1) * kStretchRows); };
    auto claimable = [&] { return next < stretches && next < taken + slotCount; };
    // With the lock held and a stretch to claim: formats it.
    auto formatNext = [&](std::unique_lock<std::mutex>& lock)
    {
        const std::size_t k = next++;
        SSlot& slot = slots[k % slotCount];
        lock.unlock();
        std::size_t end = first + k * kStretchRows;
        try
        {
            end = FormatRows(*this, cells, end, stretchEnd(k), slot.bytes);
        }
        catch (const std::bad_alloc&)
        {
            // Nothing formatted: the caller writes the stretch itself.
            slot.bytes.size = 0;
        }
        lock.lock();
        slot.formattedEnd = end;
        slot.done = true;
        if (k == taken)
            done.notify_one();
    };
    auto work = [&]
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;)
        {
            room.wait(lock, [&] { return stopping || claimable(); });
            if (stopping)
                return;
            formatNext(lock);
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threadCount; ++t)
    {
        try
        {
            threads.emplace_back(work);
        }
        catch (const std::system_error&)
        {
            break;
        }
    }
    if (threads.empty())
        return false;
    for (std::size_t k = 0; k < stretches; ++k)
    {
        SSlot& slot = slots[k % slotCount];
        {
            // Rather than wait, this thread formats what is left to claim.
            std::unique_lock<std::mutex> lock(mutex);
            while (!slot.done)
                if (claimable())
                    formatNext(lock);
                else
                    done.wait(lock);
        }
        const bool more = take(slot.bytes.data.get(), slot.bytes.size, slot.formattedEnd, stretchEnd(k));
        {
            const std::lock_guard<std::mutex> lock(mutex);
            slot.done = false;
            ++taken;
        }
        // A slot is free: one more stretch may be formatted.
        room.notify_one();
        if (!more)
            break;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    room.notify_all();
    for (std::thread& thread : threads)
        thread.join();
    return true;
}
