/*
 * Parses a long text of number rows into per-column vectors on worker threads, ahead of the thread
 * that consumes them. The constructor fixes the block starts and launches the threads. Work claims
 * blocks in ascending order and fills them through Read without holding the lock. Take waits for a
 * block to be done and hands it out, and Release frees it and lets the workers claim further ones.
 * The claim counter, the done flags and the release mark are shared under mMutex once threads run,
 * and mChanged signals their changes, so a consumer that takes without releasing stalls the
 * workers.
 */
#include "GPlainNumberRows.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <system_error>

namespace
{
bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}
} // namespace

const char* GPlainNumberRows::ReadPlainNumber(const char* p, const char* limit, const bool* stops, double* value)
{
    // The sign is skipped by hand because std::from_chars accepts a minus but no plus. The digit
    // required next also turns away "inf", "nan", ".5" and "+-5", some of which from_chars would
    // read.
    const char* digits = p;
    if (digits != limit && (*digits == '-' || *digits == '+'))
        ++digits;
    if (digits == limit || *digits < '0' || *digits > '9')
        return nullptr;
    // std::from_chars rounds correctly and is the fastest reader of
    // decimals at hand, short or long.
    double read = 0;
    // An exponent is read too, so "1e5" gives 100000; "1e999" overflows, sets an error code and is
    // refused below. "12abc" is read as far as the a and refused unless a is a stop.
    const std::from_chars_result result = std::from_chars(digits, limit, read, std::chars_format::general);
    if (result.ec != std::errc() || static_cast<std::size_t>(result.ptr - p) > kMostNumberBytes ||
        (result.ptr != limit && !stops[static_cast<unsigned char>(*result.ptr)]))
        return nullptr;
    *value = *p == '-' ? -read : read;
    return result.ptr;
}

const char* GPlainNumberRows::ReadNumber(const char* p, const char* limit, const bool* stops, bool commaIsPoint,
                                         double* value)
{
    if (!commaIsPoint)
        return ReadPlainNumber(p, limit, stops, value);
    // The number's bytes up to its stop, each comma a point: a longer one is
    // no plain number.
    char number[kMostNumberBytes];
    // Copies at most 64 bytes; a 65th byte before the stop gives null, so the buffer cannot
    // overflow.
    std::size_t n = 0;
    const char* q = p;
    for (; q != limit && !stops[static_cast<unsigned char>(*q)]; ++q)
    {
        if (n == kMostNumberBytes)
            return nullptr;
        number[n++] = *q == ',' ? '.' : *q;
    }
    // The whole copy must be used up: "1,5" becomes "1.5" and passes, while "1,234,5" becomes
    // "1.234.5", where reading ends at the second point. The result is q, in the caller's text,
    // since a pointer into the local buffer would dangle.
    const char* after = ReadPlainNumber(number, number + n, stops, value);
    return after == number + n ? q : nullptr;
}

GPlainNumberRows::GPlainNumberRows(std::string_view text, std::size_t start, std::size_t end, std::size_t limit,
                                   std::size_t breakLimit, const bool* stops, const bool* delimiters,
                                   std::size_t columns, bool commaIsPoint, TextTest isText)
    : mText(text), mEnd(std::min(end, text.size())), mLimit(std::min(limit, text.size())),
      mBreakLimit(std::min(breakLimit, text.size())), mColumns(columns), mCommaIsPoint(commaIsPoint),
      mIsText(std::move(isText))
{
    // The tables are copied, so the caller's arrays may go after construction; the text is only
    // viewed.
    std::copy(stops, stops + 256, mStops);
    std::copy(delimiters, delimiters + 256, mDelimiters);
    // With nothing to read there are no blocks and no threads, and BlockCount is 0.
    if (start >= mEnd || columns == 0)
        return;
    // Each block after the first starts past a run of line breaks, where a
    // record starts unless a quoted field spans the run.
    mStarts.push_back(start);
    // The step counts from the start of the block just found. From start 0, a lone break at
    // 1048600 starts block 1 at 1048601, and the next search begins at 2097177.
    for (std::size_t at = start + kBlockBytes; at < mEnd; at += kBlockBytes)
    {
        const auto found = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(at),
                                        text.begin() + static_cast<std::ptrdiff_t>(mEnd), IsLineBreak);
        std::size_t next = static_cast<std::size_t>(found - text.begin());
        while (next < mEnd && IsLineBreak(text[next]))
            ++next;
        // No break is left, or only breaks are: the block before runs to mEnd, and no empty block
        // is made.
        if (next >= mEnd)
            break;
        mStarts.push_back(next);
        at = next;
    }
    // Sized once before a thread starts and never resized, so workers can fill different blocks
    // while the caller holds a reference to another.
    mBlocks.resize(mStarts.size());
    mDone = std::make_unique<bool[]>(mStarts.size());
    // hardware_concurrency may return 0, hence the floor of 2, which leaves one worker. With 8
    // hardware threads and 20 blocks there are 7 workers, which may run 14 blocks ahead.
    const unsigned hardware = std::max(2u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>({hardware - 1, 8, mStarts.size()});
    mAhead = 2 * threads;
    try
    {
        for (std::size_t t = 0; t < threads; ++t)
            mThreads.emplace_back([this] { Work(); });
    }
    catch (const std::system_error&)
    {
        // Fewer threads, or none: Take reads a block no thread has.
    }
}

GPlainNumberRows::~GPlainNumberRows()
{
    {
        // Set under the lock, so that a worker about to sleep cannot miss it. A worker inside Read
        // finishes its block first, and the joins keep the members alive until then.
        const std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mChanged.notify_all();
    for (std::thread& thread : mThreads)
        thread.join();
}

void GPlainNumberRows::Work()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;)
    {
        // With 3 blocks released and mAhead 14, blocks up to index 16 may be claimed; 17 waits for
        // the next Release.
        mChanged.wait(lock, [this]
                      { return mStopping || mNextToRead >= mStarts.size() || mNextToRead < mReleased + mAhead; });
        if (mStopping || mNextToRead >= mStarts.size())
            return;
        // Claimed under the lock, so no two threads get the same block; until its done flag is
        // set, the block belongs to this thread alone.
        const std::size_t block = mNextToRead++;
        lock.unlock();
        Read(block);
        lock.lock();
        // Setting the flag under the mutex makes what Read wrote visible to Take. The one
        // condition variable serves both workers and the caller, so all are woken.
        mDone[block] = true;
        mChanged.notify_all();
    }
}

// Blocks must be taken in ascending order: without threads, a block below mNextToRead that was
// skipped would never be read, and the wait would not end.
GPlainNumberRows::Block& GPlainNumberRows::Take(std::size_t block)
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mDone[block] && block >= mNextToRead && mThreads.empty())
    {
        // No thread will read it.
        mNextToRead = std::max(mNextToRead, block + 1);
        lock.unlock();
        Read(block);
        lock.lock();
        mDone[block] = true;
    }
    mChanged.wait(lock, [&] { return mDone[block]; });
    return mBlocks[block];
}

void GPlainNumberRows::Release(std::size_t block)
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        // Swapping with an empty vector gives the memory back, which clear would not. The small
        // list of runs stays.
        std::vector<std::vector<double>>().swap(mBlocks[block].columns);
        std::vector<std::vector<std::wstring>>().swap(mBlocks[block].texts);
        mReleased = std::max(mReleased, block + 1);
    }
    mChanged.notify_all();
}

void GPlainNumberRows::Read(std::size_t block)
{
    Block& out = mBlocks[block];
    out.runs.clear();
    const std::size_t blockStart = mStarts[block];
    const std::size_t blockEnd = block + 1 < mStarts.size() ? mStarts[block + 1] : mEnd;
    const char* const text = mText.data();
    const char* const limit = text + mLimit;
    const char* const breakLimit = text + mBreakLimit;
    const char* const blockStop = text + blockEnd;
    // Kinds are kept in 64 bits, so later columns must be numbers; without a test, no column may
    // be text.
    const std::size_t textColumns = mIsText ? std::min(mColumns, kMostTextColumns) : 0;
    try
    {
        // No more rows than fields of a digit and a delimiter each allow,
        // so that no column of numbers grows while it is read (the room not
        // written costs no memory).
        out.columns.resize(mColumns);
        out.texts.resize(mColumns);
        for (std::vector<double>& column : out.columns)
            column.reserve((blockEnd - blockStart) / (2 * mColumns) + 1);
        const char* p = text + blockStart;
        while (p < blockStop)
        {
            Run run{static_cast<std::size_t>(p - text), 0, 0, 0};
            bool otherKinds = false;
            for (;;)
            {
                // q feels its way through one record while p stays at its start, and p moves on
                // only when the whole record is accepted.
                const char* q = p;
                std::size_t filled = 0;
                std::uint64_t texts = 0;
                bool plain = true;
                while (filled < mColumns)
                {
                    double value = 0;
                    const char* after = ReadNumber(q, limit, mStops, mCommaIsPoint, &value);
                    if (after)
                        out.columns[filled].push_back(value);
                    else if (filled < textColumns)
                    {
                        after = q;
                        while (after != limit && !mStops[static_cast<unsigned char>(*after)])
                            ++after;
                        const std::string_view field(q, static_cast<std::size_t>(after - q));
                        if (!mIsText(field))
                        {
                            plain = false;
                            break;
                        }
                        out.texts[filled].emplace_back(field.begin(), field.end());
                        // Texts in columns 0 and 2 give the mask 5.
                        texts |= std::uint64_t{1} << filled;
                    }
                    else
                    {
                        plain = false;
                        break;
                    }
                    // Counted before the delimiter is checked, so that a refusal there also takes
                    // back the value just stored.
                    ++filled;
                    q = after;
                    const bool last = filled == mColumns;
                    // Enforces the exact field count. With three columns, "1;2" fails at the break
                    // after 2, and "1;2;3;4" fails at the delimiter after 3.
                    if (last ? q != limit && !IsLineBreak(*q)
                             : q == limit || !mDelimiters[static_cast<unsigned char>(*q)])
                    {
                        plain = false;
                        break;
                    }
                    if (!last)
                        ++q;
                }
                // A record of other kinds of columns starts the next run.
                otherKinds = plain && run.rows > 0 && texts != run.texts;
                if (!plain || otherKinds)
                {
                    // The next run's cells follow this one's.
                    for (std::size_t c = 0; c < filled; ++c)
                    {
                        // The bound on c comes first because shifting a 64-bit value by 64 or more
                        // is undefined.
                        if (c < kMostTextColumns && (texts >> c & 1) != 0)
                            out.texts[c].pop_back();
                        else
                            out.columns[c].pop_back();
                    }
                    break;
                }
                run.texts = texts;
                while (q < breakLimit && IsLineBreak(*q))
                    ++q;
                ++run.rows;
                p = q;
                if (p >= blockStop)
                    break;
            }
            run.stop = static_cast<std::size_t>(p - text);
            if (run.rows > 0)
                out.runs.push_back(run);
            if (p >= blockStop)
                break;
            if (otherKinds)
                continue;
            // A record of another form, left to the caller: the next run
            // may start past the run of line breaks after it.
            p = std::find_if(p, blockStop, IsLineBreak);
            while (p < blockStop && IsLineBreak(*p))
                ++p;
        }
    }
    catch (const std::bad_alloc&)
    {
        // Columns, texts and runs are emptied together, so no run refers to missing rows. Catching
        // here also lets the block be marked done, so Take does not wait forever.
        std::vector<std::vector<double>>().swap(out.columns);
        std::vector<std::vector<std::wstring>>().swap(out.texts);
        out.runs.clear();
    }
}
