#include "GFileIO.h"

#include "GFileNumberFacet.h"
#include "GProgressMonitor.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <sstream>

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

int GFileIO::GetNextTag()
{
    int result = kEndOfStream;
    std::wstreambuf* buffer = mStream->good() ? mStream->rdbuf() : nullptr;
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
        SetReadError(kReadTruncated);
    if (result == kUnrecognizedTag)
        result = MapUnmatchedTagName(mCurrentTagName);
    mLastTag = result;
    return result;
}

std::wstring GFileIO::GetTagContent(int)
{
    std::wstring content;
    std::wstreambuf* buffer = mStream->good() ? mStream->rdbuf() : nullptr;
    bool atEnd = buffer == nullptr;
    while (!atEnd)
    {
        std::wstreambuf::int_type c = buffer->sbumpc();
        if (c == WEOF)
        {
            atEnd = true;
            break;
        }
        ++mCharactersRead;
        if (c != L'<')
            content.push_back(static_cast<wchar_t>(c));
        else
        {
            std::wstreambuf::int_type next = buffer->sbumpc();
            if (next == WEOF)
            {
                content.push_back(L'<');
                atEnd = true;
                break;
            }
            ++mCharactersRead;
            if (next == L'/')
            {
                std::wstring candidate;
                for (;;)
                {
                    std::wstreambuf::int_type n = buffer->sbumpc();
                    if (n == WEOF)
                    {
                        atEnd = true;
                        break;
                    }
                    ++mCharactersRead;
                    if (n == L'>')
                        break;
                    candidate.push_back(static_cast<wchar_t>(n));
                }
                if (candidate == mCurrentTagName)
                    break; // the end tag is consumed
                content.append(sEndTagOpen).append(candidate).append(sTagClose);
                if (atEnd)
                    break;
            }
            else
            {
                content.push_back(L'<');
                content.push_back(static_cast<wchar_t>(next));
            }
        }
        if (mProgressMonitor != nullptr)
            UpdateProgress();
    }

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
    return content;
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

bool GFileIO::BeginObjectRead()
{
    if (mReadDepth >= kMaxReadDepth)
    {
        SetReadError(kReadTooDeep);
        GetTagContent(mLastTag);
        return false;
    }
    ++mReadDepth;
    return true;
}

void GFileIO::EndObjectRead(int lastTag)
{
    // Only the outermost loop may end at the end of the stream; a nested one
    // that does was still open.
    if (lastTag == kEndOfStream && mReadDepth > 1)
        SetReadError(kReadTruncated);
    --mReadDepth;
}
