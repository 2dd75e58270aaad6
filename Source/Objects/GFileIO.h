// The tagged document format: the table of tag names, the writer of start
// and end tags, and the reader that takes a wide stream apart tag by tag.
// Native documents, undo snapshots and clipboard text all use it.
#pragma once

#include "CObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class GProgressMonitor;
class GByteStreambuf;
class GXColor;

class GFileIO : public CObject
{
public:
    // Tag numbers: indexes into the tag table, one constant per name.
    enum ETag : int
    {
#define GFILEIO_TAG(constant, name) kTag##constant,
#include "GFileIOTagList.h"
#undef GFILEIO_TAG
        kTagCount
    };

    // The reader's special results beside the tag numbers.
    enum : int
    {
        kEndTag = -1,
        kUnrecognizedTag = -2,
        kEndOfStream = -3
    };

    // Why a read cannot be trusted (GetReadError), first cause kept.
    enum EReadError : int
    {
        kReadOK = 0,
        // The stream ended inside a tag, inside a value or inside an open block.
        kReadTruncated = 1,
        // The file layer found damaged bytes (malformed text, a bad gzip file),
        // the stream failed, or the tags are damaged: an end tag that closes
        // no open tag, a tag name or a content longer than any a document holds.
        kReadDamaged = 2,
        // Blocks nested deeper than any document holds; the deep part was skipped.
        kReadTooDeep = 3
    };

    // Deepest object nesting that a read follows.
    static constexpr int kMaxReadDepth = 100;
    // Inputs larger than this (in characters) show the progress window.
    static constexpr std::uint32_t kProgressThreshold = 50000;
    // Longest tag name a read accepts; the longest real one has 39 characters.
    static constexpr std::size_t kMaxTagNameLength = 256;
    // Longest content a read holds in memory (a value, a name, a block read
    // whole), 16 M characters: far above the longest text or list the program
    // writes into one tag, so that a value whose end tag is missing (or a
    // small gzip file that inflates to gigabytes) cannot take all memory.
    // Lines handed on one by one (a column's cells) are not held and do not
    // count: a block of any number of them reads whole.
    static constexpr std::size_t kMaxContentLength = std::size_t(1) << 24;

    // --- Tag table ---
    // Fills the table; called once at start-up, before anything is read or written.
    static void InitTagTypes();
    // The name of a tag number 0 to kTagCount - 1; empty for any other number.
    static std::wstring GetTagName(int tag);
    static std::wstring sTagNames[kTagCount];

    // --- Writing ---
    // Depth of the block tags being written, shared by every writer; each
    // reader's construction resets it.
    static int sNestingDepth;
    static void WriteStartTag(std::wostream& stream, int tag, bool block);
    static void WriteEndTag(std::wostream& stream, int tag, bool block);
    static std::wstring FormatStartTag(int tag);
    static std::wstring FormatEndTag(int tag);

    // One tag on a line of its own around content written as it stands: the
    // caller escapes texts and formats numbers.
    static void WriteTag(std::wostream& stream, int tag, const std::wstring& content);
    // "1" or "0".
    static void WriteFlag(std::wostream& stream, int tag, bool flag);
    static void WriteInt(std::wostream& stream, int tag, int value);
    static void WriteUnsigned(std::wostream& stream, int tag, unsigned value);
    // In the stream's own number form (its locale and precision).
    static void WriteDouble(std::wostream& stream, int tag, double value);

    static std::wstring RGBColorToString(const GXColor& color);
    static GXColor StringToRGBColor(const std::wstring& text);

    // --- Reading ---
    // The stream is not owned and must outlive the reader. expectedCharacters
    // above kProgressThreshold shows a progress window titled with displayName.
    GFileIO(std::wistream& stream, std::uint32_t expectedCharacters, const std::wstring& displayName);
    ~GFileIO() override;
    GFileIO(const GFileIO&) = delete;
    GFileIO& operator=(const GFileIO&) = delete;

    // The next tag's number, or kEndTag, kUnrecognizedTag, kEndOfStream.
    int GetNextTag();
    // The current tag's content up to and including its end tag. An end tag
    // that closes neither the current tag nor a tag opened inside the content
    // ends the content as damage: when it is the end tag of an object being
    // read, that object's loop gets it next; otherwise it counts as the
    // current tag's (damaged) end tag.
    std::wstring GetTagContent(int tag);
    // Reads and drops the current tag's content, with a trace.
    void FlushTag(int tag);

    // Takes the lines of a tag's content as ReadTagContentLines reads them.
    class LineReader
    {
    public:
        virtual ~LineReader() = default;
        // A line: the characters between two line breaks ("\r" or "\n"),
        // never empty. False when no more lines are wanted; the rest of the
        // content is still read.
        virtual bool ReadLine(std::wstring_view line) = 0;
        // A line of ASCII characters, as the bytes of a document file.
        virtual bool ReadLine(std::string_view line) = 0;
        // Many lines at once, from the start of a line: takes the lines it
        // reads whole by itself (each shorter than `longest` and ended by a
        // line break within the bytes), with the line breaks after each, and
        // gives how many bytes it took. It stops at the first line it leaves
        // to ReadLine. A block of millions of numbers then costs no call
        // and no scan of its bytes per line.
        virtual std::size_t ReadLines(const char* begin, const char* end, std::size_t longest)
        {
            (void)begin;
            (void)end;
            (void)longest;
            return 0;
        }
    };
    // Reads the current tag's content as GetTagContent does (it ends where
    // that one ends, with the same damage and truncation, and counts the same
    // characters), but hands it on line by line without ever holding it:
    // blocks of millions of lines (a column's cells) read in little memory.
    // Only a line (with the names of the tags opened before it) counts
    // against the content limit, not the whole content.
    void ReadTagContentLines(int tag, LineReader& lines);
    // Sets the decoding of the rest of a document stream from a charset text.
    void SetFileEncoding(const std::wstring& charset);
    // kTagDUDSolvantaSource for a name that matches "DUD.*Source", else kUnrecognizedTag.
    static int MapUnmatchedTagName(const std::wstring& name);

    const std::wstring& GetCurrentTagName() const
    {
        return mCurrentTagName;
    }
    std::wistream& GetStream() const
    {
        return *mStream;
    }
    GProgressMonitor* GetProgressMonitor() const
    {
        return mProgressMonitor;
    }
    std::uint32_t GetCharactersRead() const
    {
        return mCharactersRead;
    }

    // kReadOK while the stream read so far is whole and sound. Checked by
    // whoever started the read once the top object's ReadFromFile returns.
    EReadError GetReadError() const;
    bool HasReadError() const
    {
        return GetReadError() != kReadOK;
    }
    // Readers of a tag's content that find it damaged say so here; the first
    // cause is kept.
    void SetReadError(EReadError error);

    // Ends the whole read as damaged, as a content past the limit does:
    // nothing more is taken from the stream; what was read before is kept.
    // For a reader of lines that meets more than a document can hold.
    void StopRead();

    // The content limit of this reader (kMaxContentLength unless set). A
    // longer content held is damage and ends the whole read; what was read
    // before it is kept.
    void SetMaxContentLength(std::size_t length)
    {
        mMaxContentLength = length;
    }

    // One object's read loop, for objects and plain values alike: hands each
    // tag to processTag (a tag it does not consume is flushed) until the
    // object's end tag, the stop tag or the end of the stream. prepare runs
    // once the object is known to be read; nothing runs for an object that
    // lies too deep (its block is skipped).
    void ReadObjectTags(const std::function<bool(int)>& processTag,
                        const std::function<void()>& prepare = {});

private:
    // Bracket one object's read loop. False when the object lies too deep:
    // its block has then been skipped and it must not read.
    bool BeginObjectRead();
    void EndObjectRead(int lastTag);

    void UpdateProgress();
    // The content of the current tag. With lines, content holds only the
    // line being read, and each line goes to lines once it ends.
    void ReadContent(std::wstring& content, LineReader* lines);
    // Takes whole lines of ASCII text straight from the file's bytes, up to
    // a line that holds a tag or another character, or the end of the file;
    // held is what the content holds besides a line (its open tags' names).
    void ReadContentBytes(GByteStreambuf& bytes, LineReader& lines, bool& wanted, std::size_t held);
    // Whether the end tag name ("/" and a name) closes an object being read.
    bool ClosesOpenObject(const std::wstring& endTagName) const;

    std::wistream* mStream;
    std::wstring mCurrentTagName;
    GProgressMonitor* mProgressMonitor = nullptr;
    std::uint32_t mCharactersRead = 0;
    std::uint32_t mExpectedCharacters = 0;
    std::uint32_t mCharactersAtLastRefresh = 0;
    int mEndOfStreamCount = 0;

    bool mRefreshed = false;
    int mLastTag = kEndOfStream;
    // The start tag names of the objects whose read loops run, outermost
    // first; empty for a loop that started without one.
    std::vector<std::wstring> mOpenObjects;
    // An end tag taken from the stream that an enclosing loop is to get next.
    std::wstring mPendingEndTag;
    bool mHasPendingEndTag = false;
    std::size_t mMaxContentLength = kMaxContentLength;
    // Set by a content beyond the limit: the read is over.
    bool mStopped = false;
    EReadError mReadError = kReadOK;
    std::wstring mBlank;

    static std::unordered_map<std::wstring, int> sTagNumbers;
    static const std::wstring sStartTagOpen;
    static const std::wstring sEndTagOpen;
    static const std::wstring sTagClose;
};
