#include "GFileIO.h"

#include "GAutoPool.h"
#include "GByteStreambuf.h"
#include "GFileNumberFacet.h"
#include "GProgressMonitor.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <bit>
#include <cstring>
#include <sstream>
#include <string_view>

std::wstring GFileIO::sTagNames[GFileIO::kTagCount];
int GFileIO::sNestingDepth = 0;
std::unordered_map<std::wstring, int> GFileIO::sTagNumbers;
const std::wstring GFileIO::sStartTagOpen = L"<";
const std::wstring GFileIO::sEndTagOpen = L"</";
const std::wstring GFileIO::sTagClose = L">";

// --- Tag table ---

void GFileIO::InitTagTypes()
{
    static const wchar_t* const names[] = {
#define GFILEIO_TAG(constant, name) name,
#include "GFileIOTagList.h"
#undef GFILEIO_TAG
    };
    static_assert(sizeof names / sizeof names[0] == kTagCount, "one name per tag number");
    for (int tag = 0; tag < kTagCount; ++tag)
        sTagNames[tag] = names[tag];

    sTagNumbers.clear();
    for (int tag = 0; tag < kTagCount; ++tag)
    {
        GUtils::Assert(!sTagNames[tag].empty(), __FILE__, "GFileIO::InitTagTypes", __LINE__);
        // Names are distinct; should two ever be equal, the lower number wins
        // as in a search in ascending order.
        sTagNumbers.emplace(sTagNames[tag], tag);
    }
}

std::wstring GFileIO::GetTagName(int tag)
{
    if (tag < 0 || tag >= kTagCount)
        return std::wstring();
    return sTagNames[tag];
}

// --- Writing ---

namespace
{
const std::wstring& NameOf(int tag)
{
    static const std::wstring none;
    return tag >= 0 && tag < GFileIO::kTagCount ? GFileIO::sTagNames[tag] : none;
}

void WriteIndentation(std::wostream& stream, int depth)
{
    for (int i = 0; i < depth; ++i)
        stream << L"  ";
}
} // namespace

void GFileIO::WriteStartTag(std::wostream& stream, int tag, bool block)
{
    WriteIndentation(stream, sNestingDepth);
    stream << sStartTagOpen << NameOf(tag) << sTagClose;
    if (block)
    {
        stream << L'\n';
        stream.flush();
        ++sNestingDepth;
    }
}

void GFileIO::WriteEndTag(std::wostream& stream, int tag, bool block)
{
    if (block)
    {
        --sNestingDepth;
        WriteIndentation(stream, sNestingDepth);
    }
    stream << sEndTagOpen << NameOf(tag) << sTagClose << L'\n';
    stream.flush();
}

void GFileIO::WriteTag(std::wostream& stream, int tag, const std::wstring& content)
{
    WriteStartTag(stream, tag, false);
    stream << content;
    WriteEndTag(stream, tag, false);
}

void GFileIO::WriteFlag(std::wostream& stream, int tag, bool flag)
{
    WriteTag(stream, tag, flag ? L"1" : L"0");
}

void GFileIO::WriteInt(std::wostream& stream, int tag, int value)
{
    WriteTag(stream, tag, GTextUtils::ConvertIntToString(value));
}

void GFileIO::WriteUnsigned(std::wostream& stream, int tag, unsigned value)
{
    WriteTag(stream, tag, GTextUtils::ConvertUnsignedToString(value));
}

void GFileIO::WriteDouble(std::wostream& stream, int tag, double value)
{
    WriteStartTag(stream, tag, false);
    stream << value;
    WriteEndTag(stream, tag, false);
}

std::wstring GFileIO::FormatStartTag(int tag)
{
    return sStartTagOpen + NameOf(tag) + sTagClose;
}

std::wstring GFileIO::FormatEndTag(int tag)
{
    return sEndTagOpen + NameOf(tag) + sTagClose;
}

std::wstring GFileIO::RGBColorToString(const GXColor& color)
{
    std::wostringstream stream;
    stream.imbue(GFileNumberFacet::GetFileLocale());
    stream << color;
    return stream.str();
}

GXColor GFileIO::StringToRGBColor(const std::wstring& text)
{
    GXColor color(0, 0, 0, 0xFFFF, 0);
    std::wistringstream stream(text);
    stream.imbue(GFileNumberFacet::GetFileLocale());
    stream >> color;
    return color;
}

// --- Reading ---

GFileIO::GFileIO(std::wistream& stream, std::uint32_t expectedCharacters, const std::wstring& displayName)
    : mStream(&stream), mBlank(GTextUtils::GetStringByKey(L"ZUZI_BLANK"))
{
    sNestingDepth = 0;
    if (expectedCharacters > kProgressThreshold)
    {
        mProgressMonitor = new GProgressMonitor(false);
        mExpectedCharacters = expectedCharacters;
        mProgressMonitor->mHeading =
            GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FILE_OPEN"),
                                   GTextUtils::GetStringByKey(L"ZUZI_FILE_OPEN_SUB"), displayName);
        mProgressMonitor->Show();
        mProgressMonitor->mMaximum =
            static_cast<int>(std::min<std::uint32_t>(expectedCharacters, 0x7FFFFFFF));
        mProgressMonitor->OSSetMaximum();
        mProgressMonitor->Update();
    }
}

GFileIO::~GFileIO()
{
    delete mProgressMonitor;
}

namespace
{
// Characters of a tag name as the writer writes them.
bool IsTagNameCharacter(std::wstreambuf::int_type c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}
} // namespace

int GFileIO::GetNextTag()
{
    if (mHasPendingEndTag)
    {
        // An end tag that the content of a tag ran into, left for the loop it ends.
        mHasPendingEndTag = false;
        mCurrentTagName = std::move(mPendingEndTag);
        mPendingEndTag.clear();
        mLastTag = kEndTag;
        return kEndTag;
    }
    int result = kEndOfStream;
    std::wstreambuf* buffer = mStream->good() && !mStopped ? mStream->rdbuf() : nullptr;
    if (buffer == nullptr)
    {
        mLastTag = result;
        return result;
    }
    // Pass over everything up to a "<" that does not start "<?".
    for (;;)
    {
        std::wstreambuf::int_type c = buffer->sbumpc();
        if (c == WEOF)
        {
            mStream->setstate(std::ios::eofbit);
            mLastTag = result;
            return result;
        }
        ++mCharactersRead;
        if (c == L'<' && buffer->sgetc() != L'?')
            break;
    }

    result = kUnrecognizedTag;
    mCurrentTagName.assign(mBlank);
    bool closed = false;
    bool tooLong = false;
    for (;;)
    {
        std::wstreambuf::int_type c = buffer->sbumpc();
        if (c == WEOF)
        {
            mStream->setstate(std::ios::eofbit);
            break;
        }
        ++mCharactersRead;
        if (c == L'>')
        {
            closed = true;
            break;
        }
        if (mCurrentTagName.size() >= kMaxTagNameLength)
        {
            // No document holds such a name: the tag ends here, and what
            // follows is read as its content.
            tooLong = true;
            break;
        }
        mCurrentTagName.push_back(static_cast<wchar_t>(c));
    }

    if (closed)
    {
        if (!mCurrentTagName.empty() && mCurrentTagName[0] == L'/')
            result = kEndTag;
        else
        {
            auto found = sTagNumbers.find(mCurrentTagName);
            if (found != sTagNumbers.end())
                result = found->second;
        }
    }
    else
        SetReadError(tooLong ? kReadDamaged : kReadTruncated);
    if (result == kUnrecognizedTag)
        result = MapUnmatchedTagName(mCurrentTagName);
    mLastTag = result;
    return result;
}

std::wstring GFileIO::GetTagContent(int)
{
    std::wstring content;
    ReadContent(content, nullptr);
    return content;
}

void GFileIO::ReadTagContentLines(int, LineReader& lines)
{
    std::wstring line;
    ReadContent(line, &lines);
}

void GFileIO::StopRead()
{
    SetReadError(kReadDamaged);
    mStopped = true;
}

void GFileIO::ReadContent(std::wstring& content, LineReader* lines)
{
    // Start tags opened inside the content (the nested tags of a block), so
    // that their end tags are known as theirs: their names one after the
    // other, each ended by ">", in one text rather than a text each.
    std::wstring nested;
    auto lastNested = [&]
    {
        const size_t from = nested.size() < 2 ? 0 : nested.rfind(L'>', nested.size() - 2) + 1;
        return std::wstring_view(nested).substr(from, nested.size() - 1 - from);
    };
    auto popNested = [&] { nested.resize(nested.size() - lastNested().size() - 1); };
    if (mStopped)
        return;
    std::wstreambuf* buffer = mStream->good() ? mStream->rdbuf() : nullptr;
    bool atEnd = buffer == nullptr;
    // Lines of plain text are taken as bytes where the stream has them.
    GByteStreambuf* bytes = lines != nullptr ? dynamic_cast<GByteStreambuf*>(buffer) : nullptr;
    // While lines are read, the stream decodes a line at a time, so that
    // reading goes back to bytes at the end of a line read as characters.
    struct SLineAreas
    {
        GByteStreambuf* buffer;
        explicit SLineAreas(GByteStreambuf* b) : buffer(b)
        {
            if (buffer != nullptr)
                buffer->SetLineAreas(true);
        }
        ~SLineAreas()
        {
            if (buffer != nullptr)
                buffer->SetLineAreas(false);
        }
    } lineAreas(bytes);
    bool wanted = true;
    bool atLineStart = true;
    // Takes the next character; false at the end of the stream.
    auto take = [&](std::wstreambuf::int_type& c)
    {
        c = buffer->sbumpc();
        if (c == WEOF)
        {
            atEnd = true;
            return false;
        }
        ++mCharactersRead;
        return true;
    };
    // Adds a character to the content.
    auto put = [&](wchar_t c)
    {
        if (lines == nullptr)
            content.push_back(c);
        else if (c == L'\r' || c == L'\n')
        {
            if (!content.empty() && wanted)
                wanted = lines->ReadLine(std::wstring_view(content));
            content.clear();
            atLineStart = true;
        }
        else
        {
            atLineStart = false;
            if (wanted)
                content.push_back(c);
        }
    };
    auto append = [&](const std::wstring& text)
    {
        for (wchar_t c : text)
            put(c);
    };
    while (!atEnd && !mStopped)
    {
        // What the content holds in memory: all of it, or with lines the line
        // being read and the names of the tags opened inside; lines handed on
        // are not held, so a block of any number of them reads whole.
        if (content.size() + (lines != nullptr ? nested.size() : 0) >= mMaxContentLength)
        {
            // Nothing after it can be trusted, and the rest of such a stream
            // may be gigabytes: the read ends here.
            SetReadError(kReadDamaged);
            mStopped = true;
            break;
        }
        if (bytes != nullptr && atLineStart)
            ReadContentBytes(*bytes, *lines, wanted, nested.size());
        if (mStopped)
            break;
        std::wstreambuf::int_type c;
        if (!take(c))
            break;
        if (c != L'<')
            put(static_cast<wchar_t>(c));
        else if (buffer->sgetc() == WEOF)
        {
            put(L'<');
            atEnd = true;
            break;
        }
        else if (buffer->sgetc() != L'/')
        {
            // The character after "<" is looked at, not taken: a second "<"
            // may start the end tag.
            put(L'<');
            std::wstring name;
            while (name.size() <= kMaxTagNameLength && IsTagNameCharacter(buffer->sgetc()) && take(c))
                name.push_back(static_cast<wchar_t>(c));
            append(name);
            if (!name.empty() && name.size() <= kMaxTagNameLength && buffer->sgetc() == L'>')
                nested.append(name).push_back(L'>');
        }
        else
        {
            take(c); // the "/"
            std::wstring candidate;
            bool closed = false;
            while (candidate.size() <= kMaxTagNameLength && take(c))
            {
                if (c == L'>')
                {
                    closed = true;
                    break;
                }
                candidate.push_back(static_cast<wchar_t>(c));
            }
            if (candidate == mCurrentTagName)
                break; // the end tag is consumed (or cut off by the end of the stream)
            if (!closed)
            {
                if (!atEnd)
                {
                    // A name longer than any tag's: damage, not an end tag.
                    SetReadError(kReadDamaged);
                    break;
                }
                append(sEndTagOpen + candidate + sTagClose);
                break;
            }
            if (!nested.empty() && lastNested() == candidate)
            {
                popNested();
                append(sEndTagOpen + candidate + sTagClose);
            }
            else
            {
                // An end tag that closes nothing opened here: the end tag of
                // this tag (or of one opened inside it) is missing or damaged.
                SetReadError(kReadDamaged);
                std::wstring endTagName = L"/" + candidate;
                if (ClosesOpenObject(endTagName))
                {
                    mPendingEndTag = std::move(endTagName);
                    mHasPendingEndTag = true;
                    break;
                }
                if (nested.empty())
                    break; // taken as this tag's own end tag
                popNested();
                append(sEndTagOpen + candidate + sTagClose);
            }
        }
        if (mProgressMonitor != nullptr)
            UpdateProgress();
    }
    // The last line ends with the content.
    if (lines != nullptr && !content.empty() && wanted)
        lines->ReadLine(std::wstring_view(content));

    if (atEnd)
    {
        mStream->setstate(std::ios::eofbit);
        // A content cut off by the end of the stream: the file is incomplete,
        // unless the reader had already reported the end and this reads nothing.
        if (mLastTag != kEndOfStream)
            SetReadError(kReadTruncated);
        if (++mEndOfStreamCount == 2 && GUtils::IsLogging())
            GUtils::WriteToLog(L"Unexpected eof in GFileIO::GetTagContent", __FILE__,
                               "GFileIO::GetTagContent", __LINE__);
    }
}

namespace
{
// What a byte of a document file is to a reader of lines.
enum EByteClass : unsigned char
{
    kPlainByte,
    kBreakByte,   // "\r" or "\n"
    kTagByte,     // "<"
    kNonASCIIByte // a byte of a longer character
};

struct SByteClasses
{
    EByteClass of[256];
    constexpr SByteClasses() : of()
    {
        for (int b = 0; b < 256; ++b)
            of[b] = b >= 0x80                ? kNonASCIIByte
                    : b == '<'               ? kTagByte
                    : b == '\r' || b == '\n' ? kBreakByte
                                             : kPlainByte;
    }
};
constexpr SByteClasses kByteClasses;

// Marks the bytes of eight that are not plain ones (a line break, "<", a
// byte above 0x7F) with their high bit; the lowest mark is exact (the higher
// ones may be false), so a line is passed over eight bytes at a time.
std::uint64_t MarkNonPlainBytes(std::uint64_t bytes)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHigh = 0x8080808080808080;
    auto zeros = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    return (bytes & kHigh) | zeros(bytes ^ (kOnes * '\n')) | zeros(bytes ^ (kOnes * '\r')) |
           zeros(bytes ^ (kOnes * '<'));
}

// The first byte in [p, end) that is not a plain one, or end.
const char* SkipPlainBytes(const char* p, const char* end)
{
    for (std::uint64_t bytes; end - p >= 8; p += 8)
    {
        std::memcpy(&bytes, p, 8);
        if (const std::uint64_t marks = MarkNonPlainBytes(bytes))
        {
            // The first byte in memory is the lowest where bytes are little-endian.
            if constexpr (std::endian::native == std::endian::little)
                return p + std::countr_zero(marks) / 8;
            break;
        }
    }
    while (p != end && kByteClasses.of[static_cast<unsigned char>(*p)] == kPlainByte)
        ++p;
    return p;
}
} // namespace

void GFileIO::ReadContentBytes(GByteStreambuf& bytes, LineReader& lines, bool& wanted, std::size_t held)
{
    const char* begin;
    const char* end;
    while (bytes.GetBytes(begin, end))
    {
        const char* p = begin;
        bool needMore = false;
        while (!mStopped)
        {
            // The line breaks before a line, then the line up to its break.
            const char* lineStart = p;
            while (lineStart != end && kByteClasses.of[static_cast<unsigned char>(*lineStart)] == kBreakByte)
                ++lineStart;
            // First the lines the reader takes by itself, as many as it
            // can; each is shorter than a line the content limit stops.
            if (wanted && held < mMaxContentLength)
                if (const std::size_t taken = lines.ReadLines(lineStart, end, mMaxContentLength - held))
                {
                    mCharactersRead += static_cast<std::uint32_t>(lineStart + taken - p);
                    p = lineStart + taken;
                    if (mProgressMonitor != nullptr)
                        UpdateProgress();
                    continue;
                }
            const char* lineEnd = SkipPlainBytes(lineStart, end);
            const EByteClass stop =
                lineEnd == end ? kPlainByte : kByteClasses.of[static_cast<unsigned char>(*lineEnd)];
            if (stop == kTagByte || stop == kNonASCIIByte)
            {
                // A line that holds a tag or other than ASCII characters is
                // read as characters; the line breaks before it are taken.
                mCharactersRead += static_cast<std::uint32_t>(lineStart - p);
                p = lineStart;
                break;
            }
            if (lineEnd == end)
            {
                // The line breaks before a line that goes on past the bytes
                // at hand are taken: left, they would be passed over again
                // at each of them, a run of many breaks in quadratic time.
                mCharactersRead += static_cast<std::uint32_t>(lineStart - p);
                p = lineStart;
                needMore = true;
                break;
            }
            // So is a wanted line that, held, would reach the content limit:
            // read as characters, it ends the read where such a read would.
            const auto length = static_cast<std::size_t>(lineEnd - lineStart);
            if (wanted && held + length >= mMaxContentLength)
            {
                mCharactersRead += static_cast<std::uint32_t>(lineStart - p);
                p = lineStart;
                break;
            }
            if (wanted)
                wanted = lines.ReadLine(std::string_view(lineStart, length));
            mCharactersRead += static_cast<std::uint32_t>(lineEnd - p);
            p = lineEnd;
            if (mProgressMonitor != nullptr)
                UpdateProgress();
        }
        bytes.TakeBytes(static_cast<std::size_t>(p - begin));
        // A line cut off by the end of the bytes at hand goes on in the next
        // ones; one longer than the buffer holds, and the last line of the
        // file, are read as characters.
        if (mStopped || !needMore || !bytes.MoreBytes())
            return;
    }
}

bool GFileIO::ClosesOpenObject(const std::wstring& endTagName) const
{
    if (endTagName.size() < 2 || endTagName[0] != L'/')
        return false;
    const std::wstring_view name = std::wstring_view(endTagName).substr(1);
    return std::any_of(mOpenObjects.begin(), mOpenObjects.end(),
                       [&](const std::wstring& open) { return open == name; });
}

void GFileIO::UpdateProgress()
{
    if (mRefreshed && mCharactersRead - mCharactersAtLastRefresh <= mExpectedCharacters / 10)
        return;
    mProgressMonitor->SetValue(mCharactersRead);
    mProgressMonitor->mDetail =
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FILE_OPEN_SUBSTRING"),
                               GTextUtils::GetStringByKey(L"ZUZI_FILE_OPEN_SUBSTRING_SUB"), mCurrentTagName);
    mProgressMonitor->Update();
    mCharactersAtLastRefresh = mCharactersRead;
    mRefreshed = true;
}

void GFileIO::FlushTag(int tag)
{
    std::wstring content = GetTagContent(tag);
    if (tag != kEndOfStream)
        GUtils::Trace(L"Ignoring tag " + std::to_wstring(tag) + L" <" + mCurrentTagName + L"> contents: " +
                          content,
                      __FILE__, "GFileIO::FlushTag", __LINE__);
}

void GFileIO::SetFileEncoding(const std::wstring& charset)
{
    auto* stream = dynamic_cast<GQZTStream*>(mStream);
    if (stream == nullptr)
        return;
    int encoding = 0; // ISO 8859-1
    if (charset.find(GTextUtils::GetStringByKey(L"ZUZI_UNICODE_FILE_ENCODING")) != std::wstring::npos)
        encoding = 1; // UTF-8
    else if (charset.find(GTextUtils::GetStringByKey(L"ZUZI_NARROW_FILE_ENCODING")) != std::wstring::npos)
        encoding = 2; // Windows-1252
    stream->GetStreambuf()->SetTextEncoding(encoding);
}

int GFileIO::MapUnmatchedTagName(const std::wstring& name)
{
    static const boost::wregex pattern(L"DUD.*Source");
    try
    {
        if (boost::regex_match(name, pattern))
            return kTagDUDSolvantaSource;
    }
    catch (const std::exception&)
    {
        // A name too long for the matcher is no device source.
    }
    return kUnrecognizedTag;
}

GFileIO::EReadError GFileIO::GetReadError() const
{
    if (mReadError != kReadOK)
        return mReadError;
    if (mStream->bad())
        return kReadDamaged;
    if (auto* stream = dynamic_cast<const GQZTStream*>(mStream); stream != nullptr && stream->HasDataError())
        return kReadDamaged;
    return kReadOK;
}

void GFileIO::SetReadError(EReadError error)
{
    if (mReadError == kReadOK)
        mReadError = error;
}

void GFileIO::ReadObjectTags(const std::function<bool(int)>& processTag, const std::function<void()>& prepare)
{
    if (!BeginObjectRead())
        return;
    // Closed however the loop ends, an exception from a tag included.
    struct LoopScope
    {
        GFileIO& reader;
        int lastTag = kEndOfStream;
        ~LoopScope() { reader.EndObjectRead(lastTag); }
    } scope{*this};

    if (prepare)
        prepare();
    for (;;)
    {
        [[maybe_unused]] GAutoPool pool;
        const int tag = GetNextTag();
        scope.lastTag = tag;
        if (!processTag(tag))
            FlushTag(tag);
        if (tag == kEndOfStream || tag == kTagStop || tag == kEndTag)
            break;
    }
}

bool GFileIO::BeginObjectRead()
{
    if (mOpenObjects.size() >= static_cast<std::size_t>(kMaxReadDepth))
    {
        SetReadError(kReadTooDeep);
        GetTagContent(mLastTag);
        return false;
    }
    // The object's loop ends at the end tag of the start tag just read.
    const bool afterStartTag = mLastTag >= 0 || mLastTag == kUnrecognizedTag;
    mOpenObjects.push_back(afterStartTag ? mCurrentTagName : std::wstring());
    return true;
}

void GFileIO::EndObjectRead(int lastTag)
{
    const std::wstring name = std::move(mOpenObjects.back());
    mOpenObjects.pop_back();
    // Only the outermost loop may end at the end of the stream; a nested one
    // that does was still open.
    if (lastTag == kEndOfStream && !mOpenObjects.empty())
        SetReadError(kReadTruncated);
    if (lastTag == kEndTag && !name.empty() && std::wstring_view(mCurrentTagName).substr(1) != name)
    {
        // Another tag's end: this object's own end tag is missing or damaged.
        SetReadError(kReadDamaged);
        if (ClosesOpenObject(mCurrentTagName))
        {
            // An enclosing object's end tag ends that object too.
            mPendingEndTag = mCurrentTagName;
            mHasPendingEndTag = true;
        }
    }
}
