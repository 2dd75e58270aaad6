// The rows of a text import that are plain numbers and texts, read on
// several threads ahead of the thread that fills the columns: reading the
// numbers of a file of millions of rows is most of its import.
//
// The text from start to end is cut into blocks at line breaks, and each
// block is read in runs of records that are rows of exactly the columns'
// number of fields, each ended by a delimiter and the last by a line break
// or the end: each field a plain number (ReadNumber: ReadPlainNumber, with a
// decimal comma read as a point when asked) or a text that the reader of
// the rows takes as a text cell of its own bytes (the test given says
// which), each column of a run all numbers or all texts. A record of any
// other form ends a run, and the next run starts after the line breaks that
// follow it; a record whose columns differ in kind from the run's starts
// the next run. Whether a run's start is a record's start is for the reader of
// the rows to say: it takes a run's numbers only when its own reading
// arrives exactly there, and reads everything else itself (a quoted field
// may hold line breaks, and a record of another form more than a line).
//
// The threads only read the text, which must stay unchanged while this
// object lives; they never touch a column. A failure to get memory leaves a
// block empty, to be read by the caller.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class GPlainNumberRows
{
public:
    // Rows of plain numbers one after another.
    struct Run
    {
        // Where its first record starts, and where the record after its
        // last starts.
        std::size_t start = 0;
        std::size_t stop = 0;
        std::size_t rows = 0;
        // Bit c: column c is texts (only the first kMostTextColumns columns
        // may be).
        std::uint64_t texts = 0;
    };
    static constexpr std::size_t kMostTextColumns = 64;
    struct Block
    {
        // In the order of the text. Between two runs lies a record of
        // another form, and after it perhaps others.
        std::vector<Run> runs;
        // The numbers of each column, the rows of the runs in which it is
        // numbers one after another; its texts, those of the others.
        std::vector<std::vector<double>> columns;
        std::vector<std::vector<std::wstring>> texts;
    };
    // Whether a field that is no plain number is a text cell of its own
    // bytes, as the reader of the rows reads it; called on the threads.
    using TextTest = std::function<bool(std::string_view field)>;

    // Worth the threads from about this many bytes of rows on.
    static constexpr std::size_t kWorthFrom = std::size_t{4} << 20;
    // The bytes of a block: small enough that the threads have many to share
    // and the blocks read ahead hold little memory.
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

    // stops: the bytes that may end a number (delimiters and line breaks);
    // delimiters: those of them that end a field before the row's last.
    // Numbers are read up to limit, records start before end; a record's
    // line breaks are passed over up to breakLimit.
    // commaIsPoint: a decimal comma is read as a point; isText: without
    // it, every field must be a plain number.
    GPlainNumberRows(std::string_view text, std::size_t start, std::size_t end, std::size_t limit,
                     std::size_t breakLimit, const bool* stops, const bool* delimiters, std::size_t columns,
                     bool commaIsPoint = false, TextTest isText = TextTest());
    ~GPlainNumberRows();
    GPlainNumberRows(const GPlainNumberRows&) = delete;
    GPlainNumberRows& operator=(const GPlainNumberRows&) = delete;

    std::size_t BlockCount() const { return mStarts.size(); }
    std::size_t BlockStart(std::size_t block) const { return mStarts[block]; }
    // Waits for the blocks in order; the block stays valid until Release
    // (its texts may be moved out).
    Block& Take(std::size_t block);
    // Frees the block taken, letting the threads read further ahead.
    void Release(std::size_t block);

    // The longest plain number, in bytes: a longer one is read as a cell's
    // text is.
    static constexpr std::size_t kMostNumberBytes = 64;
    // A plain number from p: an optional sign, a digit, and what
    // std::from_chars reads from there, at most kMostNumberBytes in all,
    // ended by limit or by one of the stops. What follows it, or null when
    // the text at p is no such number.
    static const char* ReadPlainNumber(const char* p, const char* limit, const bool* stops, double* value);
    // The same, with commaIsPoint of a number whose decimal mark may be a
    // comma: the number up to the stop read with every comma as a point.
    static const char* ReadNumber(const char* p, const char* limit, const bool* stops, bool commaIsPoint,
                                  double* value);

private:
    void Read(std::size_t block);
    void Work();

    std::string_view mText;
    std::size_t mEnd;
    std::size_t mLimit;
    std::size_t mBreakLimit;
    bool mStops[256];
    bool mDelimiters[256];
    std::size_t mColumns;
    bool mCommaIsPoint;
    TextTest mIsText;
    std::vector<std::size_t> mStarts;
    std::vector<Block> mBlocks;
    std::unique_ptr<bool[]> mDone;

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::size_t mNextToRead = 0;
    std::size_t mReleased = 0;
    std::size_t mAhead = 0;
    bool mStopping = false;
    std::vector<std::thread> mThreads;
};
