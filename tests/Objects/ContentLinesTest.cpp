// Reading a tag's content line by line: the lines are those of the content
// GetTagContent returns, and the read goes on exactly as after it (where the
// content ends, the damage and truncation found, the characters counted, the
// decoding flagged), whether the stream is a text read character by
// character or a file whose ASCII lines are taken as bytes. Lines come while
// the block is still being read, never after it was held whole.
#include "GFileIO.h"
#include "GFileIOObject.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GUTF16InStreambuf.h"
#include "GUTF16OutStreambuf.h"
#include "TaggedStreamMutation.h"
#include "TaggedStreamTestObjects.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The lines of a content: the runs between line breaks, empty ones left out.
std::vector<std::wstring> SplitLines(const std::wstring& content)
{
    std::vector<std::wstring> lines;
    std::wstring line;
    for (wchar_t c : content)
        if (c == L'\r' || c == L'\n')
        {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        }
        else
            line.push_back(c);
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Takes lines; once it has the number wanted (at least one), it wants no more.
class Lines : public GFileIO::LineReader
{
public:
    explicit Lines(std::size_t wanted = std::size_t(-1)) : mWanted(wanted) {}
    bool ReadLine(std::wstring_view line) override { return Take(std::wstring(line)); }
    bool ReadLine(std::string_view line) override
    {
        for (char c : line)
            EXPECT_TRUE(c > 0) << "bytes given as a line are ASCII";
        ++mByteLines;
        return Take(std::wstring(line.begin(), line.end()));
    }
    std::vector<std::wstring> mLines;
    std::size_t mByteLines = 0;

private:
    bool Take(std::wstring line)
    {
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(std::wstring::npos, line.find_first_of(L"\r\n"));
        EXPECT_LT(mLines.size(), mWanted) << "a line after the reader said it wanted no more";
        mLines.push_back(std::move(line));
        return mLines.size() < mWanted;
    }
    std::size_t mWanted;
};

// Reads a stream as an object does, with every value either by GetTagContent
// (then split into lines) or by ReadTagContentLines, and records the lines
// of each value and the reader's state after it.
class LineRecorder : public GFileIOObject
{
public:
    LineRecorder(bool byLines, std::vector<std::wstring>& log, int& values, std::size_t wantedPerValue)
        : mByLines(byLines), mLog(log), mValues(values), mWanted(wantedPerValue)
    {
    }

    bool ProcessTag(GFileIO& reader, int tag) override
    {
        mLog.push_back(L"tag " + std::to_wstring(tag) + L" " + reader.GetCurrentTagName());
        if (tag == GFileIO::kEndTag)
            return true;
        if (tag < 0 || tag == GFileIO::kTagStop)
            return false;
        if (IsBlockTag(tag))
        {
            LineRecorder child(mByLines, mLog, mValues, mWanted);
            child.ReadFromFile(reader);
            return true;
        }
        std::vector<std::wstring> lines;
        if (mByLines)
        {
            Lines taken(mWanted);
            reader.ReadTagContentLines(tag, taken);
            lines = taken.mLines;
        }
        else
        {
            lines = SplitLines(reader.GetTagContent(tag));
            if (lines.size() > mWanted)
                lines.resize(mWanted);
        }
        ++mValues;
        std::wstring entry = L"value";
        for (const std::wstring& line : lines)
            entry += L"|" + line;
        mLog.push_back(entry);
        // The error is compared at the end of the read only: a file read by
        // characters finds damaged bytes some way ahead of where it reads.
        mLog.push_back(L"read " + std::to_wstring(reader.GetCharactersRead()) + L" eof " +
                       std::to_wstring(reader.GetStream().eof()));
        return true;
    }

private:
    bool mByLines;
    std::vector<std::wstring>& mLog;
    int& mValues;
    std::size_t mWanted;
};

std::string Gzip(const std::string& bytes)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

enum class ESource
{
    kText,
    kPlainFile,
    kGzipFile,
    // The text as the clipboard holds it: written as UTF-16LE units and read
    // back from them.
    kUnits
};

// The wide text as UTF-16LE units with the terminating zero, as the
// clipboard's writer gives them.
std::string Units(const std::wstring& text)
{
    std::string units;
    GUTF16OutStreambuf buffer(
        [&units](const char* bytes, std::size_t n)
        {
            units.append(bytes, n);
            return true;
        });
    std::wostream stream(&buffer);
    stream << text;
    EXPECT_TRUE(buffer.Finish());
    return units;
}

// The log of a whole read of the bytes, and the number of values read.
std::vector<std::wstring> ReadAll(const std::string& bytes, ESource source, bool byLines,
                                  std::size_t maxContent, std::size_t wantedPerValue,
                                  const TestFolder& folder)
{
    std::vector<std::wstring> log;
    int values = 0;
    auto readAll = [&](std::wistream& stream)
    {
        GFileIO reader(stream, 0, std::wstring());
        reader.SetMaxContentLength(maxContent);
        LineRecorder root(byLines, log, values, wantedPerValue);
        root.ReadFromFile(reader);
        for (int i = 0; i < 100000 && reader.GetNextTag() != GFileIO::kEndOfStream; ++i)
            reader.FlushTag(GFileIO::kUnrecognizedTag);
        log.push_back(L"end: read " + std::to_wstring(reader.GetCharactersRead()) + L" error " +
                      std::to_wstring(reader.GetReadError()));
    };
    if (source == ESource::kText)
    {
        std::wistringstream stream(GTextUtils::ConvertNarrowToWide(bytes));
        readAll(stream);
        return log;
    }
    if (source == ESource::kUnits)
    {
        const std::string units = Units(GTextUtils::ConvertNarrowToWide(bytes));
        GUTF16InStreambuf buffer(units.data(), units.size());
        std::wistream stream(&buffer);
        readAll(stream);
        return log;
    }
    TestFolder::WriteBytes(folder.Path() / "lines.tvrk", source == ESource::kGzipFile ? Gzip(bytes) : bytes);
    GFileRef ref(folder.Wide("lines.tvrk"), 0);
    EXPECT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
    if (ref.IsFStreamOpen())
        readAll(*ref.GetStream());
    ref.CloseFStream();
    return log;
}

// A document whose values hold many lines of every kind: plain ASCII, not
// ASCII, tags of their own (nested, closing nothing, cut), CR LF, lines of
// blanks and lines longer than a file is read by at a time.
std::string LinesDocument()
{
    std::string text = "\xEF\xBB\xBF<Document>\n  <DataSet>\n    <DataSetName>Caf\xC3\xA9</DataSetName>\n";
    text += "    <DataColumn>\n      <ColumnCells>\n";
    for (int i = 0; i < 700; ++i)
    {
        text += std::to_string(i * 0.001) + "\n";
        if (i % 97 == 0)
            text += "Z1 2:caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 &#60;b&#62;\r\n";
        if (i % 131 == 0)
            text += "Z3 1:2.25\r\n  \t\n\n";
        if (i % 211 == 0)
            text += "Z1 2:" + std::string(4500, 'x') + "\n";
    }
    text += "      </ColumnCells>\n      <DataObjectName>a\nb<i>c</i>\n</DataObjectName>\n";
    text += "      <ColumnUnits>m" + std::string(5000, 's') + "\xC3\xA9</ColumnUnits>\n";
    text += "    </DataColumn>\n  </DataSet>\n</Document>\n";
    return text;
}

// Fails with where two logs of reads part.
void ExpectSameLog(const std::vector<std::wstring>& a, const std::vector<std::wstring>& b,
                   const std::string& what)
{
    if (a == b)
        return;
    std::size_t entry = 0;
    while (entry < a.size() && entry < b.size() && a[entry] == b[entry])
        ++entry;
    auto around = [&](const std::vector<std::wstring>& log, const std::vector<std::wstring>& other)
    {
        if (entry >= log.size())
            return std::string("(none)");
        const std::wstring otherEntry = entry < other.size() ? other[entry] : std::wstring();
        std::size_t at = 0;
        while (at < log[entry].size() && at < otherEntry.size() && log[entry][at] == otherEntry[at])
            ++at;
        const std::size_t from = at > 60 ? at - 60 : 0;
        return std::to_string(entry) + " at " + std::to_string(at) + ": " +
               GTextUtils::ConvertWideToNarrow(log[entry].substr(from, 160));
    };
    ADD_FAILURE() << what << "\n  " << around(a, b) << "\n  " << around(b, a);
}

// How far reads of one document must agree.
enum class EAlike
{
    // Every read, by content or by lines: no content reaches the limit.
    kAll,
    // With a limit below a whole content: the reads by content (which hold
    // it) agree with each other, and so do those by lines (which hold a line
    // only), whatever the source.
    kEachWay
};

void ExpectSameReads(const std::string& bytes, std::size_t maxContent, std::size_t wanted,
                     const TestFolder& folder, EAlike alike = EAlike::kAll)
{
    std::vector<std::wstring> firstByContent, firstByLines;
    for (ESource source : {ESource::kText, ESource::kPlainFile, ESource::kGzipFile, ESource::kUnits})
    {
        const std::vector<std::wstring> byContent = ReadAll(bytes, source, false, maxContent, wanted, folder);
        const std::vector<std::wstring> byLines = ReadAll(bytes, source, true, maxContent, wanted, folder);
        const std::string what = "source " + std::to_string(static_cast<int>(source)) + ", " +
                                 std::to_string(bytes.size()) + " bytes, content limit " +
                                 std::to_string(maxContent) + ", " + std::to_string(wanted) + " lines";
        if (alike == EAlike::kAll)
        {
            ExpectSameLog(byContent, byLines, what + ", by content and by lines");
            continue;
        }
        if (source == ESource::kText)
        {
            firstByContent = byContent;
            firstByLines = byLines;
            continue;
        }
        ExpectSameLog(firstByContent, byContent, what + ", by content, against the text stream");
        ExpectSameLog(firstByLines, byLines, what + ", by lines, against the text stream");
    }
}
} // namespace

TEST(ContentLines, AreTheLinesOfTheContentAndTheReadGoesOnAlike)
{
    GFileIO::InitTagTypes();
    TestFolder folder;
    const std::string document = LinesDocument();
    ExpectSameReads(document, GFileIO::kMaxContentLength, std::size_t(-1), folder);
    // A reader that wants no more lines after some still leaves the read where it was.
    for (std::size_t wanted : {1u, 2u, 250u})
        ExpectSameReads(document, GFileIO::kMaxContentLength, wanted, folder);
    // Contents cut by the content limit, in a line and at its end.
    for (std::size_t limit : {100u, 4096u, 5001u, 9000u})
        ExpectSameReads(document, limit, std::size_t(-1), folder, EAlike::kEachWay);
    // The clipboard's units read as the text they hold, by lines as by content.
    for (const bool byLines : {false, true})
        EXPECT_EQ(
            ReadAll(document, ESource::kText, byLines, GFileIO::kMaxContentLength, std::size_t(-1), folder),
            ReadAll(document, ESource::kUnits, byLines, GFileIO::kMaxContentLength, std::size_t(-1), folder));
}

// The clipboard's text as UTF-16LE units: characters above U+FFFF as
// surrogate pairs, anything beyond Unicode as U+FFFD, the text cut at its
// first zero character and ended by a zero unit; read back, a pair is one
// character again and a lone surrogate reads as U+FFFD. ASCII put as bytes
// lands between the characters around it.
TEST(ContentLines, ClipboardUnitsCarryEveryCharacter)
{
    auto units = [](std::initializer_list<unsigned> list)
    {
        std::string bytes;
        for (unsigned unit : list)
        {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return bytes;
    };
    struct Case
    {
        std::wstring written;
        std::string units;
        std::wstring read;
    } cases[] = {
        {L"a\u00E9\u20AC", units({'a', 0xE9, 0x20AC, 0}), L"a\u00E9\u20AC"},
        {L"\U0001F600x", units({0xD83D, 0xDE00, 'x', 0}), L"\U0001F600x"},
        {std::wstring{L'a', static_cast<wchar_t>(0x110000), L'b'}, units({'a', 0xFFFD, 'b', 0}), L"a\uFFFDb"},
        {std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'}, units({'a', 0xD800, 'b', 0}), L"a\uFFFDb"},
        {std::wstring(L"ab\0cd", 5), units({'a', 'b', 0}), L"ab"},
        {std::wstring(), units({0}), std::wstring()},
    };
    for (const Case& c : cases)
    {
        const std::string written = Units(c.written);
        EXPECT_EQ(c.units, written) << GTextUtils::ConvertWideToNarrow(c.read);
        GUTF16InStreambuf buffer(written.data(), written.size());
        std::wistream stream(&buffer);
        std::wstring read;
        for (wchar_t ch; stream.get(ch);)
            read += ch;
        EXPECT_EQ(c.read, read);
    }
    // Units past the zero, and an odd last byte, are no text.
    const std::string tail = units({'x', 0, 'y'}) + "z";
    GUTF16InStreambuf buffer(tail.data(), tail.size());
    std::wistream stream(&buffer);
    std::wstring read;
    for (wchar_t ch; stream.get(ch);)
        read += ch;
    EXPECT_EQ(L"x", read);

    std::string mixed;
    GUTF16OutStreambuf out(
        [&mixed](const char* bytes, std::size_t n)
        {
            mixed.append(bytes, n);
            return true;
        });
    std::wostream writer(&out);
    writer << L"\u00E9";
    ASSERT_TRUE(out.PutBytes("12\n", 3));
    writer << L"\u20AC";
    ASSERT_TRUE(out.Finish());
    EXPECT_EQ(units({0xE9, '1', '2', '\n', 0x20AC, 0}), mixed);

    // Bytes end the text at their first zero, as characters do (what follows
    // is dropped); a run longer than the writer's batch arrives whole.
    const std::string run(20000, '7');
    struct ByteCase
    {
        std::string bytes;
        std::string text;
    } byteCases[] = {{std::string("ab\0cd", 5), "ab"}, {std::string("\0x", 2), ""}, {run, run + "9"}};
    for (const ByteCase& c : byteCases)
    {
        std::string written;
        GUTF16OutStreambuf bytesOut(
            [&written](const char* bytes, std::size_t n)
            {
                written.append(bytes, n);
                return true;
            });
        ASSERT_TRUE(bytesOut.PutBytes(c.bytes.data(), c.bytes.size()));
        ASSERT_TRUE(bytesOut.PutBytes("9", 1));
        ASSERT_TRUE(bytesOut.Finish());
        std::string expected;
        for (char ch : c.text)
            expected += units({static_cast<unsigned char>(ch)});
        EXPECT_EQ(expected + units({0}), written);
    }

    // A sink that fails fails the stream.
    GUTF16OutStreambuf failing([](const char*, std::size_t) { return false; });
    std::wostream failed(&failing);
    failed << L"text" << std::flush;
    EXPECT_TRUE(failed.bad());
    EXPECT_FALSE(failing.Finish());
}

TEST(ContentLines, DamagedDocumentsReadAlike)
{
    GFileIO::InitTagTypes();
    TestFolder folder;
    const std::string document = LinesDocument();
    std::mt19937 random(21);
    for (int round = 0; round < 60; ++round)
    {
        const std::string bytes = MutateTaggedStream(document, random);
        ExpectSameReads(bytes, round % 4 == 0 ? 3000 : GFileIO::kMaxContentLength,
                        round % 3 == 0 ? 1 + random() % 500 : std::size_t(-1), folder,
                        round % 4 == 0 ? EAlike::kEachWay : EAlike::kAll);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(ContentLines, ComeWhileTheBlockIsRead)
{
    GFileIO::InitTagTypes();
    TestFolder folder;
    std::string block = "<ColumnCells>\n";
    for (int i = 0; i < 100000; ++i)
        block += std::to_string(i) + "\n";
    block += "</ColumnCells>\n";
    TestFolder::WriteBytes(folder.Path() / "block.tvrk", block);

    // Records the characters read when each line comes.
    class Watcher : public GFileIO::LineReader
    {
    public:
        explicit Watcher(const GFileIO& reader) : mReader(reader) {}
        bool ReadLine(std::wstring_view) override { return Note(); }
        bool ReadLine(std::string_view) override
        {
            ++mByteLines;
            return Note();
        }
        bool Note()
        {
            mReadAt.push_back(mReader.GetCharactersRead());
            return true;
        }
        const GFileIO& mReader;
        std::vector<std::uint32_t> mReadAt;
        std::size_t mByteLines = 0;
    };
    auto check = [&](std::wistream& stream, bool asBytes)
    {
        GFileIO reader(stream, 0, std::wstring());
        ASSERT_EQ(GFileIO::kTagColumnCells, reader.GetNextTag());
        Watcher watcher(reader);
        reader.ReadTagContentLines(GFileIO::kTagColumnCells, watcher);
        ASSERT_EQ(100000u, watcher.mReadAt.size());
        EXPECT_EQ(block.size() - 1, reader.GetCharactersRead()) << "all but the last line break";
        // The first line comes after a few thousand characters at most, the
        // middle one halfway through the block.
        EXPECT_LT(watcher.mReadAt.front(), 10000u);
        EXPECT_LT(watcher.mReadAt[50000], block.size() / 2 + 10000);
        EXPECT_FALSE(reader.HasReadError());
        if (asBytes)
            EXPECT_GT(watcher.mByteLines, 99000u) << "ASCII lines of a file come as bytes";
        else
            EXPECT_EQ(0u, watcher.mByteLines);
    };
    std::wistringstream text(GTextUtils::ConvertNarrowToWide(block));
    check(text, false);
    const std::string units = Units(GTextUtils::ConvertNarrowToWide(block));
    GUTF16InStreambuf unitsBuffer(units.data(), units.size());
    std::wistream unitsStream(&unitsBuffer);
    check(unitsStream, true);
    GFileRef ref(folder.Wide("block.tvrk"), 0);
    ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
    check(*ref.GetStream(), true);
    ref.CloseFStream();
}

TEST(ContentLines, OnlyWhatIsHeldCountsAgainstTheContentLimit)
{
    GFileIO::InitTagTypes();
    TestFolder folder;
    // A block many times the limit, its lines each far below it; then the
    // names of tags opened inside a content, which the reader holds.
    std::string block = "<ColumnCells>\n";
    for (int i = 0; i < 20000; ++i)
        block += std::to_string(100000 + i) + "\n";
    block += "</ColumnCells>\n<Version>3</Version>\n";
    std::string tags = "<ColumnCells>\n1\n";
    for (int i = 0; i < 2000; ++i)
        tags += "<abc>\n";
    tags += "\n2\n</ColumnCells>\n<Version>3</Version>\n";

    auto read = [&](const std::string& bytes, bool asFile, bool byLines, std::size_t& lines)
    {
        std::unique_ptr<std::wistringstream> text;
        std::optional<GFileRef> file;
        std::wistream* stream = nullptr;
        if (asFile)
        {
            TestFolder::WriteBytes(folder.Path() / "limit.tvrk", bytes);
            file.emplace(folder.Wide("limit.tvrk"), 0);
            EXPECT_TRUE(file->OSOpenFStream(GFileRef::kIn, false));
            stream = file->GetStream();
        }
        else
        {
            text = std::make_unique<std::wistringstream>(GTextUtils::ConvertNarrowToWide(bytes));
            stream = text.get();
        }
        GFileIO reader(*stream, 0, std::wstring());
        reader.SetMaxContentLength(1000);
        EXPECT_EQ(GFileIO::kTagColumnCells, reader.GetNextTag());
        Lines taken;
        if (byLines)
            reader.ReadTagContentLines(GFileIO::kTagColumnCells, taken);
        else
            taken.mLines = SplitLines(reader.GetTagContent(GFileIO::kTagColumnCells));
        lines = taken.mLines.size();
        const int next = reader.GetNextTag();
        const GFileIO::EReadError error = reader.GetReadError();
        if (file)
            file->CloseFStream();
        return std::make_pair(next, error);
    };
    for (bool asFile : {false, true})
    {
        SCOPED_TRACE(asFile ? "file" : "text stream");
        std::size_t lines = 0;
        EXPECT_EQ(std::make_pair(static_cast<int>(GFileIO::kTagVersion), GFileIO::kReadOK),
                  read(block, asFile, true, lines));
        EXPECT_EQ(20000u, lines);
        EXPECT_EQ(std::make_pair(static_cast<int>(GFileIO::kEndOfStream), GFileIO::kReadDamaged),
                  read(block, asFile, false, lines))
            << "held whole, the block is beyond the limit";
        EXPECT_EQ(std::make_pair(static_cast<int>(GFileIO::kEndOfStream), GFileIO::kReadDamaged),
                  read(tags, asFile, true, lines))
            << "the names of the tags opened in a content are held";
        EXPECT_LT(lines, 1000u);
    }
}

TEST(ContentLines, ARunOfLineBreaksBeforeTheEndOfTheFileIsPassedOverOnce)
{
    // A cut cells block that ends in 200,000 line breaks, and one whose
    // breaks come before a line longer than the bytes read at a time: the
    // breaks are taken once, not passed over again at each of them. Passed
    // over again, each break costs a pass over the bytes at hand, and the
    // run takes tens of times as long as as many bytes of short lines;
    // taken once, less. The ratio holds on a machine of any speed or load.
    GFileIO::InitTagTypes();
    TestFolder folder;
    struct Read
    {
        double seconds;
        std::size_t lines;
        std::wstring first;
        int error;
    };
    auto read = [&](const std::string& body, const std::string& tail)
    {
        TestFolder::WriteBytes(folder.Path() / "breaks.tvrk", "<ColumnCells>\n1\n" + body + tail);
        GFileRef ref(folder.Wide("breaks.tvrk"), 0);
        EXPECT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
        const auto started = std::chrono::steady_clock::now();
        GFileIO reader(*ref.GetStream(), 0, std::wstring());
        EXPECT_EQ(GFileIO::kTagColumnCells, reader.GetNextTag());
        Lines lines;
        reader.ReadTagContentLines(GFileIO::kTagColumnCells, lines);
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - started;
        const Read result{taken.count(), lines.mLines.size(), lines.mLines.empty() ? L"" : lines.mLines[0],
                          reader.GetReadError()};
        ref.CloseFStream();
        return result;
    };
    const std::string breaks(200000, '\n');
    std::string shortLines;
    for (int i = 0; i < 100000; ++i)
        shortLines += "2\n";
    for (const std::string& tail : {std::string(), std::string(100000, 'x') + "\n</ColumnCells>\n"})
    {
        SCOPED_TRACE(tail.empty() ? "at the end" : "before a long line");
        const Read first = read(breaks, tail);
        EXPECT_EQ(tail.empty() ? 1u : 2u, first.lines);
        EXPECT_EQ(L"1", first.first);
        EXPECT_EQ(tail.empty() ? GFileIO::kReadTruncated : GFileIO::kReadOK, first.error);
        // The least of three reads of each: a pause of the machine lengthens
        // a read, never shortens it.
        double runOfBreaks = first.seconds;
        double linesAlike = 1e9;
        for (int i = 0; i < 3; ++i)
        {
            if (i > 0)
                runOfBreaks = std::min(runOfBreaks, read(breaks, tail).seconds);
            const Read lines = read(shortLines, tail);
            ASSERT_EQ(100001u + (tail.empty() ? 0u : 1u), lines.lines);
            linesAlike = std::min(linesAlike, lines.seconds);
        }
        EXPECT_LT(runOfBreaks, 5 * linesAlike)
            << "200,000 line breaks read in " << runOfBreaks << " s, 100,000 short lines in " << linesAlike << " s";
    }
}

// The clipboard's units taken as bytes, as the cells of a pasted data set
// are read: ASCII as it is, any other unit as 0x80, the text ended by the
// first zero unit wherever it falls against the blocks the units are
// narrowed in, and nothing lost or repeated between the fills of the bytes.
TEST(ContentLines, ClipboardUnitsTakenAsBytesEndAtTheFirstZeroUnit)
{
    struct Case
    {
        std::size_t units;
        std::size_t zeroAt; // npos: no zero unit
    } cases[] = {{0, std::string::npos}, {1, 0},     {1, std::string::npos}, {63, std::string::npos},
                 {64, 63},               {65, 64},   {200, 130},             {200, 128},
                 {16384 + 70, 16384 + 5}, {16384, 16383}, {40000, std::string::npos}};
    for (const Case& c : cases)
    {
        std::string bytes;
        std::string expected;
        for (std::size_t i = 0; i < c.units; ++i)
        {
            // Digits and line ends, with a character beyond ASCII now and then.
            unsigned unit = i % 7 == 6 ? '\n' : '0' + i % 10;
            if (i % 37 == 5)
                unit = 0x00E9;
            if (i % 41 == 7)
                unit = 0x0180; // low byte ASCII, high byte not zero
            if (i % 43 == 11)
                unit = 0xFFFD; // negative as a signed 16-bit number
            if (i % 47 == 13)
                unit = i % 2 == 0 ? 0x007F : 0x0080; // either side of ASCII's end
            if (i == c.zeroAt)
                unit = 0;
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
            if (c.zeroAt == std::string::npos || i < c.zeroAt)
                expected += static_cast<char>(unit < 0x80 ? unit : 0x80);
        }
        // Units past the zero are no text.
        bytes += std::string("7\0" "8\0", 4);
        if (c.zeroAt == std::string::npos)
            expected += "78";
        GUTF16InStreambuf buffer(bytes.data(), bytes.size());
        std::string read;
        for (int fills = 0; fills < 100; ++fills)
        {
            const char* begin = nullptr;
            const char* end = nullptr;
            ASSERT_TRUE(buffer.GetBytes(begin, end));
            if (begin == end)
                break;
            // Taken in two parts, as a reader stops within the bytes held.
            const std::size_t half = static_cast<std::size_t>(end - begin) / 2 + 1;
            read.append(begin, half);
            buffer.TakeBytes(half);
        }
        EXPECT_EQ(expected, read) << c.units << " units, zero at " << c.zeroAt;
    }
}
