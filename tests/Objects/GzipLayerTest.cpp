// The gzip byte layer: what it writes, what it reads, and how it fails.
#include "GzipBytes.h"
#include "TestFolder.h"
#include "gzstream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace
{
std::string ReadAll(const std::wstring& path, bool* dataError = nullptr)
{
    gzstreambuf buf;
    EXPECT_NE(buf.open(path, gzstreambuf::kIn, true), nullptr);
    std::string text;
    for (int c = buf.sbumpc(); c != std::char_traits<char>::eof(); c = buf.sbumpc())
        text.push_back(static_cast<char>(c));
    if (dataError)
        *dataError = buf.data_error();
    buf.close();
    return text;
}

void WriteAll(const std::wstring& path, const std::string& text, bool compress)
{
    gzstreambuf buf;
    ASSERT_NE(buf.open(path, gzstreambuf::kOut, compress), nullptr);
    ASSERT_EQ(buf.sputn(text.data(), static_cast<std::streamsize>(text.size())),
              static_cast<std::streamsize>(text.size()));
    ASSERT_NE(buf.close(), nullptr);
}

std::string SampleText(size_t size)
{
    std::string text;
    for (size_t i = 0; text.size() < size; ++i)
        text += "  <Row>" + std::to_string(i * 7919 % 100003) + "\t" + std::to_string(i) + "</Row>\n";
    text.resize(size);
    return text;
}

std::string Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        out.append(chunk, n);
    pclose(pipe);
    return out;
}
} // namespace

TEST(GzipLayer, CompressedFileHasOurHeaderAndTrailerAndGzipRestoresIt)
{
    TestFolder dir;
    const std::string text = SampleText(100000);
    WriteAll(dir.Wide("doc.tvrk"), text, true);

    std::string bytes = TestFolder::ReadBytes(dir.Path() / "doc.tvrk");
    ASSERT_GT(bytes.size(), 18u);
    EXPECT_EQ(bytes.substr(0, 10), std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x0B", 10));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    auto le32 = [&](size_t at)
    {
        uLong v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uLong>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        return v;
    };
    EXPECT_EQ(le32(bytes.size() - 8), crc);
    EXPECT_EQ(le32(bytes.size() - 4), text.size());
    EXPECT_LT(bytes.size(), text.size() / 2);

    EXPECT_EQ(Shell("gzip -dc '" + dir.Narrow("doc.tvrk") + "'"), text);
    EXPECT_EQ(ReadAll(dir.Wide("doc.tvrk")), text);
}

TEST(GzipLayer, UncompressedFileHoldsExactlyTheBytesWritten)
{
    TestFolder dir;
    const std::string text = "\xEF\xBB\xBFplain \x1F\x8B text\n";
    WriteAll(dir.Wide("plain.txt"), text, false);
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "plain.txt"), text);
}

TEST(GzipLayer, PlainGzipToolAndConcatenatedFilesReadAlike)
{
    TestFolder dir;
    const std::string first = SampleText(40000), second = "second member\n";
    TestFolder::WriteBytes(dir.Path() / "plain.txt", first);
    TestFolder::WriteBytes(dir.Path() / "bom.txt", "\xEF\xBB\xBF" + second);
    TestFolder::WriteBytes(dir.Path() / "empty.txt", "");
    TestFolder::WriteBytes(dir.Path() / "one.txt", "x");
    TestFolder::WriteBytes(dir.Path() / "magic.txt", "\x1F");
    // The gzip tool stores the file name (a header flag), and -c members concatenate.
    Shell("cd '" + dir.Path().string() + "' && cp plain.txt tool.txt && gzip -9 tool.txt");
    Shell("cd '" + dir.Path().string() +
          "' && printf 'second member\\n' > b && gzip -c plain.txt > cat.gz && "
          "gzip -c b >> cat.gz");
    WriteAll(dir.Wide("ours1.gz"), first, true);
    WriteAll(dir.Wide("ours2.gz"), second, true);
    TestFolder::WriteBytes(dir.Path() / "ours.gz", TestFolder::ReadBytes(dir.Path() / "ours1.gz") +
                                                       TestFolder::ReadBytes(dir.Path() / "ours2.gz"));
    // Tools that write to tapes and block devices pad the file with zeros.
    TestFolder::WriteBytes(dir.Path() / "zero.gz",
                           TestFolder::ReadBytes(dir.Path() / "ours2.gz") + std::string(1, '\0'));
    TestFolder::WriteBytes(dir.Path() / "padded.gz",
                           TestFolder::ReadBytes(dir.Path() / "cat.gz") + std::string(40000, '\0'));

    struct Case
    {
        const char* file;
        std::string expected;
    } cases[] = {
        {"plain.txt", first},       {"bom.txt", "\xEF\xBB\xBF" + second},
        {"empty.txt", ""},          {"one.txt", "x"},
        {"magic.txt", "\x1F"},      {"tool.txt.gz", first},
        {"cat.gz", first + second}, {"ours.gz", first + second},
        {"zero.gz", second},        {"padded.gz", first + second},
    };
    for (const Case& c : cases)
    {
        bool dataError = true;
        EXPECT_EQ(ReadAll(dir.Wide(c.file), &dataError), c.expected) << c.file;
        EXPECT_FALSE(dataError) << c.file;
    }
}

// An extra field longer than 255 bytes that holds zero bytes, which a name
// or comment would end at.
std::string LongExtraField()
{
    std::string extra;
    for (int i = 0; i < 20000; ++i)
        extra.push_back(static_cast<char>(i % 7));
    return extra;
}

TEST(GzipLayer, HeadersWithEveryOptionalFieldRead)
{
    // A member whose header carries an extra field, a name, a comment and a
    // header check sum, as other gzip writers make them.
    auto member = [](const std::string& text, std::string extra)
    {
        z_stream stream{};
        EXPECT_EQ(Z_OK,
                  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY));
        gz_header header{};
        header.extra = reinterpret_cast<Bytef*>(extra.data());
        header.extra_len = static_cast<uInt>(extra.size());
        header.name = reinterpret_cast<Bytef*>(const_cast<char*>("run.tvrk"));
        header.comment = reinterpret_cast<Bytef*>(const_cast<char*>("a comment"));
        header.hcrc = 1;
        EXPECT_EQ(Z_OK, deflateSetHeader(&stream, &header));
        std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + extra.size() + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        stream.avail_in = static_cast<uInt>(text.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        EXPECT_EQ(Z_STREAM_END, deflate(&stream, Z_FINISH));
        out.resize(stream.total_out);
        deflateEnd(&stream);
        return out;
    };
    TestFolder dir;
    const std::string text = SampleText(50000);
    const std::string extras[] = {std::string(),
                                  std::string("AP\x04\x00"
                                              "data",
                                              8),
                                  LongExtraField()};
    for (const std::string& extra : extras)
    {
        const std::string bytes = member(text, extra);
        ASSERT_EQ(0x1E, bytes[3] & 0x1E) << "extra, name, comment and check sum flags";
        TestFolder::WriteBytes(dir.Path() / "extra.gz", bytes + member("second\n", extra));
        bool dataError = true;
        EXPECT_EQ(ReadAll(dir.Wide("extra.gz"), &dataError), text + "second\n") << extra.size();
        EXPECT_FALSE(dataError) << extra.size();
    }
    // An extra field that runs past the end of the file is damage.
    const std::string bytes = member(text, std::string(100, 'x'));
    TestFolder::WriteBytes(dir.Path() / "cut.gz", bytes.substr(0, 40));
    bool dataError = false;
    EXPECT_EQ(ReadAll(dir.Wide("cut.gz"), &dataError), "");
    EXPECT_TRUE(dataError);
}

TEST(GzipLayer, DamagedFilesDeliverWhatTheyHoldAndFlagTheDamage)
{
    TestFolder dir;
    const std::string text = SampleText(200000);
    WriteAll(dir.Wide("good.gz"), text, true);
    std::string good = TestFolder::ReadBytes(dir.Path() / "good.gz");

    std::string badCrc = good;
    badCrc[badCrc.size() - 8] ^= 0x55;
    TestFolder::WriteBytes(dir.Path() / "crc.gz", badCrc);
    TestFolder::WriteBytes(dir.Path() / "cut.gz", good.substr(0, good.size() / 2));
    TestFolder::WriteBytes(dir.Path() / "notrailer.gz", good.substr(0, good.size() - 3));
    TestFolder::WriteBytes(dir.Path() / "header.gz", good.substr(0, 6));
    TestFolder::WriteBytes(dir.Path() / "garbage.gz", good + "trailing");
    TestFolder::WriteBytes(dir.Path() / "zerosthengarbage.gz", good + std::string(20000, '\0') + "x");

    bool dataError = false;
    EXPECT_EQ(ReadAll(dir.Wide("crc.gz"), &dataError), text);
    EXPECT_TRUE(dataError);

    std::string cut = ReadAll(dir.Wide("cut.gz"), &dataError);
    EXPECT_TRUE(dataError);
    EXPECT_GT(cut.size(), 0u);
    EXPECT_LT(cut.size(), text.size());
    EXPECT_EQ(cut, text.substr(0, cut.size()));

    for (const char* name : {"notrailer.gz", "header.gz", "garbage.gz", "zerosthengarbage.gz"})
    {
        dataError = false;
        std::string got = ReadAll(dir.Wide(name), &dataError);
        EXPECT_TRUE(dataError) << name;
        EXPECT_EQ(got, text.substr(0, got.size())) << name;
    }
}

TEST(GzipLayer, AReplacingWriteIsCommittedOnlyByClose)
{
    TestFolder dir;
    const std::string text = SampleText(100000);
    for (bool compress : {false, true})
    {
        TestFolder::WriteBytes(dir.Path() / "doc.tvrk", "old");
        {
            gzstreambuf buf;
            ASSERT_NE(buf.open(dir.Wide("doc.tvrk"), gzstreambuf::kOut, compress, true), nullptr);
            EXPECT_TRUE(buf.is_replacing());
            buf.sputn(text.data(), static_cast<std::streamsize>(text.size()));
        } // dropped: abandoned
        EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "doc.tvrk"), "old") << compress;
        {
            gzstreambuf buf;
            ASSERT_NE(buf.open(dir.Wide("doc.tvrk"), gzstreambuf::kOut, compress, true), nullptr);
            buf.sputn(text.data(), static_cast<std::streamsize>(text.size()));
            buf.abandon();
            EXPECT_FALSE(buf.is_open());
        }
        EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "doc.tvrk"), "old") << compress;
        {
            gzstreambuf buf;
            ASSERT_NE(buf.open(dir.Wide("doc.tvrk"), gzstreambuf::kOut, compress, true), nullptr);
            buf.sputn(text.data(), static_cast<std::streamsize>(text.size()));
            EXPECT_NE(buf.close(), nullptr);
        }
        EXPECT_TRUE(ReadAll(dir.Wide("doc.tvrk")) == text) << compress;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(GzipLayer, MisusedOpenModesFail)
{
    TestFolder dir;
    for (bool compress : {false, true})
    {
        for (int mode : {gzstreambuf::kIn | gzstreambuf::kOut, gzstreambuf::kOut | gzstreambuf::kAppend,
                         gzstreambuf::kOut | gzstreambuf::kAtEnd})
        {
            gzstreambuf buf;
            EXPECT_EQ(buf.open(dir.Wide("x"), mode, compress), nullptr) << mode << " " << compress;
        }
    }
    gzstreambuf buf;
    EXPECT_EQ(buf.open(dir.Wide("missing/file"), gzstreambuf::kOut, false), nullptr);
    EXPECT_EQ(buf.open(dir.Wide("absent"), gzstreambuf::kIn, true), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x"));
}

namespace
{
// ReadAll, a block at a time.
std::string ReadInBlocks(const std::wstring& path, bool* dataError)
{
    gzstreambuf buf;
    EXPECT_NE(buf.open(path, gzstreambuf::kIn, true), nullptr);
    std::string text;
    char block[65536];
    for (std::streamsize n; (n = buf.sgetn(block, sizeof block)) > 0;)
        text.append(block, static_cast<std::size_t>(n));
    *dataError = buf.data_error();
    buf.close();
    return text;
}

// The file reads back as the text, undamaged, a block at a time and whole.
void ExpectReadsBackWhole(const std::wstring& path, const std::string& text)
{
    bool dataError = true;
    EXPECT_TRUE(ReadInBlocks(path, &dataError) == text);
    EXPECT_FALSE(dataError);
    dataError = true;
    EXPECT_TRUE(ReadAll(path, &dataError) == text);
    EXPECT_FALSE(dataError);
}

// The bytes of a file read through a pipe, which tells no size: the layer
// streams it through zlib. Written by a thread of its own, as a pipe's
// reader and writer must run side by side.
std::string ReadAllThroughPipe(const TestFolder& dir, const std::string& bytes, bool* dataError)
{
    const std::string pipe = dir.Narrow("pipe");
    std::filesystem::remove(pipe);
    EXPECT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    std::thread writer(
        [&]
        {
            std::FILE* file = std::fopen(pipe.c_str(), "wb");
            if (file)
            {
                std::fwrite(bytes.data(), 1, bytes.size(), file);
                std::fclose(file);
            }
        });
    std::string text = ReadInBlocks(dir.Wide("pipe"), dataError);
    writer.join();
    return text;
}
} // namespace

// A member of a gzip file is inflated whole and read where it lies when it
// fits the layer's buffer; a file read through a pipe, which tells no size,
// goes the same way. Both read every file alike, damaged ones included: what
// they deliver and whether they flag damage.
TEST(GzipLayer, MembersThatFitInflateWholeAndReadAsStreamsDo)
{
    TestFolder dir;
    // Several members of text.
    const std::string text = SampleText(5 << 20);
    WriteAll(dir.Wide("good.gz"), text, true);
    const std::string good = TestFolder::ReadBytes(dir.Path() / "good.gz");
    WriteAll(dir.Wide("small.gz"), "second member\n", true);
    const std::string small = TestFolder::ReadBytes(dir.Path() / "small.gz");
    // One member of all the text, as earlier builds wrote it: too large to
    // inflate whole, it streams.
    const std::string single = GzipBytes(text);
    std::string badCrc = good;
    badCrc[badCrc.size() - 8] ^= 0x55;
    std::string badLength = good;
    badLength[badLength.size() - 2] ^= 0x01;
    std::string badData = good;
    badData[good.size() / 2] ^= 0x20;
    std::string badFirst = good;
    badFirst[100] ^= 0x20;
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string expected; // empty: compared with the stream's reading only
        bool damaged;
        bool whole; // the first member inflated whole
    } cases[] = {
        {"good", good, text, false, true},
        {"two files", good + small, text + "second member\n", false, true},
        {"small first", small + good, "second member\n" + text, false, true},
        {"padded", good + std::string(3000, '\0'), text, false, true},
        {"single member", single, text, false, false},
        {"single member padded", single + std::string(3000, '\0'), text, false, false},
        {"trailing garbage", good + "x", text, true, true},
        {"bad crc", badCrc, text, true, true},
        {"bad length", badLength, text, true, true},
        {"bad data", badData, "", true, true},
        {"bad data in the first member", badFirst, "", true, false},
        {"cut", good.substr(0, good.size() / 3), "", true, true},
        {"single member cut", single.substr(0, single.size() / 3), "", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestFolder::WriteBytes(dir.Path() / "file.gz", c.bytes);
        bool fileError = false;
        const std::string fromFile = ReadInBlocks(dir.Wide("file.gz"), &fileError);
        bool pipeError = false;
        const std::string fromPipe = ReadAllThroughPipe(dir, c.bytes, &pipeError);
        EXPECT_TRUE(fromFile == fromPipe) << fromFile.size() << " " << fromPipe.size();
        EXPECT_EQ(c.damaged, pipeError);
        EXPECT_EQ(c.damaged, fileError);
        if (!c.expected.empty())
        {
            EXPECT_TRUE(fromFile == c.expected) << fromFile.size();
        }

        SGzipFile* file = gz_open(dir.Wide("file.gz"), L"rb", 0);
        ASSERT_NE(file, nullptr);
        const char* view = nullptr;
        std::size_t before = 0;
        EXPECT_EQ(c.whole, gz_read_view(file, &view, &before, 1000) > 0);
        gz_close(file);
    }
}

namespace
{
// A gzip file as zlib reads it: every member's text, and whether zlib met
// an error before the end of the bytes.
struct ZlibReading
{
    std::string text;
    std::vector<std::size_t> members; // the text of each member read whole
    std::vector<std::size_t> ends;    // where each of those members' bytes end
    bool error = false;
};

ZlibReading ZlibRead(const std::string& bytes)
{
    ZlibReading reading;
    z_stream stream{};
    EXPECT_EQ(Z_OK, inflateInit2(&stream, 15 + 16));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::size_t memberStart = 0;
    char out[65536];
    for (;;)
    {
        stream.next_out = reinterpret_cast<Bytef*>(out);
        stream.avail_out = sizeof out;
        const int result = inflate(&stream, Z_NO_FLUSH);
        reading.text.append(out, sizeof out - stream.avail_out);
        if (result == Z_STREAM_END)
        {
            reading.members.push_back(reading.text.size() - memberStart);
            reading.ends.push_back(bytes.size() - stream.avail_in);
            memberStart = reading.text.size();
            if (stream.avail_in == 0)
                break;
            inflateReset(&stream);
        }
        else if (result != Z_OK)
        {
            reading.error = true;
            break;
        }
    }
    inflateEnd(&stream);
    return reading;
}

// Text that deflate cannot shrink.
std::string NoiseText(std::size_t size, unsigned seed)
{
    std::string text(size, '\0');
    for (char& c : text)
    {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 23);
    }
    return text;
}

bool GzipTestPasses(const std::string& path)
{
    return Shell("gzip -t '" + path + "' 2>&1 && echo passed") == "passed\n";
}

// The file one thread writes: each member of kGzMemberText text (the last
// of the rest) our header, the level-1 deflate data zlib makes of its text,
// its CRC and length.
std::string OneThreadFile(const std::string& text)
{
    std::string file;
    std::size_t at = 0;
    do
    {
        const std::string member = text.substr(at, kGzMemberText);
        at += member.size();
        z_stream stream{};
        EXPECT_EQ(Z_OK, deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY));
        std::string data(deflateBound(&stream, static_cast<uLong>(member.size())), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
        stream.avail_in = static_cast<uInt>(member.size());
        stream.next_out = reinterpret_cast<Bytef*>(data.data());
        stream.avail_out = static_cast<uInt>(data.size());
        EXPECT_EQ(Z_STREAM_END, deflate(&stream, Z_FINISH));
        data.resize(stream.total_out);
        deflateEnd(&stream);
        file += std::string("\x1F\x8B\x08\0\0\0\0\0\0\x0B", 10) + data;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(member.data()), static_cast<uInt>(member.size()));
        for (const uLong x : {crc, static_cast<uLong>(member.size())})
            for (int i = 0; i < 4; ++i)
                file.push_back(static_cast<char>((x >> (8 * i)) & 0xFF));
    } while (at < text.size());
    return file;
}
} // namespace

// A compressed file is members of kGzMemberText text each, the last with the
// rest, wherever the writes split the text: gzip and zlib read it as the
// text, and so does the layer. Its members are compressed side by side, and
// the file is byte for byte the one a single thread writes.
TEST(GzipLayer, WritesMembersOfBoundedTextThatGzipAndZlibRead)
{
    TestFolder dir;
    constexpr std::size_t M = kGzMemberText;
    const std::string text = SampleText(5 * M + 12345);
    const std::size_t sizes[] = {0, 1, M - 1, M, M + 1, 2 * M, 2 * M + 1, 5 * M + 12345};
    for (const std::size_t size : sizes)
    {
        SCOPED_TRACE(size);
        const std::string part = text.substr(0, size);
        // In writes of an odd size, which the member ends fall within.
        {
            gzstreambuf buf;
            ASSERT_NE(buf.open(dir.Wide("doc.tvrk"), gzstreambuf::kOut, true), nullptr);
            for (std::size_t at = 0; at < part.size(); at += 7919)
            {
                const std::size_t n = std::min<std::size_t>(7919, part.size() - at);
                ASSERT_EQ(buf.sputn(part.data() + at, static_cast<std::streamsize>(n)),
                          static_cast<std::streamsize>(n));
            }
            ASSERT_NE(buf.close(), nullptr);
        }
        const std::string bytes = TestFolder::ReadBytes(dir.Path() / "doc.tvrk");
        EXPECT_TRUE(bytes == OneThreadFile(part)) << "the file one thread writes";
        const ZlibReading zlib = ZlibRead(bytes);
        EXPECT_FALSE(zlib.error);
        EXPECT_TRUE(zlib.text == part) << zlib.text.size();
        std::vector<std::size_t> expected(size / M, M);
        if (size % M != 0 || size == 0)
            expected.push_back(size % M);
        EXPECT_EQ(expected, zlib.members);
        EXPECT_TRUE(GzipTestPasses(dir.Narrow("doc.tvrk")));
        EXPECT_TRUE(Shell("gzip -dc '" + dir.Narrow("doc.tvrk") + "'") == part);
        ExpectReadsBackWhole(dir.Wide("doc.tvrk"), part);
    }
}

// Files of other writers, whose members the layer did not size: each member
// is read exactly, inflated whole when it fits the layer's buffer and its
// input window and streamed when not.
TEST(GzipLayer, MembersOfEverySizeReadExactly)
{
    TestFolder dir;
    constexpr std::size_t M = kGzMemberText;
    const std::string text = SampleText(4 * M);
    const std::string noise = NoiseText(3 * M + 7, 7);
    struct Member
    {
        std::string text;
        int level;
    };
    auto members = [&](std::initializer_list<std::pair<std::size_t, std::size_t>> pieces, int level,
                       bool noisy)
    {
        std::vector<Member> list;
        for (const auto& [at, size] : pieces)
            list.push_back({(noisy ? noise : text).substr(at, size), level});
        return list;
    };
    struct Case
    {
        const char* name;
        std::vector<Member> members;
    };
    std::vector<Case> cases = {
        {"one small member, as earlier builds wrote it", members({{0, 100000}}, 1, false)},
        {"one large member, as earlier builds wrote it", members({{0, 4 * M}}, 6, false)},
        {"around the buffer's size",
         members({{0, M}, {M, M + 1}, {2 * M + 1, M - 1}, {3 * M, 1}, {3 * M + 1, 0}, {3 * M + 1, M - 1}}, 1,
                 false)},
        // Stored uncompressed, members of the most text the buffer takes
        // nearly fill the input the window is topped up to.
        {"stored members of the buffer's size",
         members({{0, M}, {M, M}, {2 * M, M}, {3 * M, 7}}, 0, true)},
        {"stored members around the buffer's size",
         members({{0, M - 1}, {M - 1, M + 1}, {2 * M, 3}, {2 * M + 3, M}}, 0, true)},
        // Deflate data larger than the window: streamed, then whole again.
        {"a stored member larger than the window", members({{0, 3 * M}, {3 * M, 7}}, 0, true)},
    };
    // Many empty members before and after some text.
    Case empties{"many empty members", {}};
    for (int i = 0; i < 5000; ++i)
        empties.members.push_back({std::string(), 1});
    empties.members.push_back({text.substr(0, 5000), 1});
    for (int i = 0; i < 5000; ++i)
        empties.members.push_back({std::string(), 9});
    cases.push_back(empties);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string bytes, expected;
        for (const Member& member : c.members)
        {
            bytes += GzipBytes(member.text, member.level);
            expected += member.text;
        }
        ASSERT_TRUE(ZlibRead(bytes).text == expected);
        TestFolder::WriteBytes(dir.Path() / "file.gz", bytes);
        ExpectReadsBackWhole(dir.Wide("file.gz"), expected);
    }
}

// Damage in any member of a file of several: the layer delivers what zlib
// reads before the damage, and flags it.
TEST(GzipLayer, DamageInAnyMemberDeliversWhatZlibReadsBeforeIt)
{
    TestFolder dir;
    constexpr std::size_t M = kGzMemberText;
    const std::string text = SampleText(3 * M + 5000);
    WriteAll(dir.Wide("good.gz"), text, true);
    const std::string good = TestFolder::ReadBytes(dir.Path() / "good.gz");
    // Where each member's bytes begin, and the file's end.
    std::vector<std::size_t> starts{0};
    for (const std::size_t end : ZlibRead(good).ends)
        starts.push_back(end);
    ASSERT_EQ(5u, starts.size());
    auto flip = [&](std::size_t at, char bits)
    {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ bits);
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        std::size_t members; // those before the damage, read whole
    } cases[] = {
        {"first member cut", good.substr(0, starts[0] + 5000), 0},
        {"second member cut in its data", good.substr(0, (starts[1] + starts[2]) / 2), 1},
        {"second member cut in its trailer", good.substr(0, starts[2] - 3), 1},
        {"cut after the second member's header", good.substr(0, starts[1] + 10), 1},
        {"cut within the third member's header", good.substr(0, starts[2] + 4), 2},
        {"second member's data damaged", flip((starts[1] + starts[2]) / 2, 0x20), 1},
        {"second member's check sum damaged", flip(starts[2] - 8, 0x01), 1},
        {"third member's length damaged", flip(starts[3] - 2, 0x01), 2},
        {"third member's header damaged", flip(starts[2] + 2, 0x01), 2},
        {"last member cut", good.substr(0, good.size() - 1), 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ZlibReading zlib = ZlibRead(c.bytes);
        TestFolder::WriteBytes(dir.Path() / "file.gz", c.bytes);
        bool dataError = false;
        const std::string read = ReadInBlocks(dir.Wide("file.gz"), &dataError);
        EXPECT_TRUE(dataError);
        EXPECT_EQ(zlib.text.size(), read.size());
        EXPECT_TRUE(read == zlib.text);
        ASSERT_GE(read.size(), c.members * M);
        EXPECT_TRUE(read.compare(0, c.members * M, text, 0, c.members * M) == 0);
    }

    // One member of another tool, too large to inflate whole: streamed,
    // its damage shown after what zlib reads before it, wherever it lies.
    const std::string single = GzipBytes(text, 6) + GzipBytes(text.substr(0, 100), 1);
    const std::size_t end = GzipBytes(text, 6).size();
    const std::pair<const char*, std::string> damaged[] = {
        {"cut in its data", single.substr(0, end / 2)},
        {"cut in its trailer", single.substr(0, end - 3)},
        {"its data damaged", [&] { std::string b = single; b[end / 2] ^= 0x20; return b; }()},
        {"its check sum damaged", [&] { std::string b = single; b[end - 8] ^= 0x01; return b; }()},
        {"its length damaged", [&] { std::string b = single; b[end - 2] ^= 0x01; return b; }()},
        {"bytes after it", single + "x"},
    };
    for (const auto& [name, bytes] : damaged)
    {
        SCOPED_TRACE(name);
        const ZlibReading zlib = ZlibRead(bytes);
        TestFolder::WriteBytes(dir.Path() / "file.gz", bytes);
        bool dataError = false;
        const std::string read = ReadInBlocks(dir.Wide("file.gz"), &dataError);
        EXPECT_TRUE(dataError);
        EXPECT_EQ(zlib.text.size(), read.size());
        EXPECT_TRUE(read == zlib.text);
        dataError = false;
        EXPECT_TRUE(ReadAll(dir.Wide("file.gz"), &dataError) == zlib.text);
        EXPECT_TRUE(dataError);
        // Damage in the streamed member is known with the last bytes read
        // before it (after it, with the next read).
        if (std::string_view(name) == "bytes after it")
            continue;
        gzstreambuf buf;
        ASSERT_NE(buf.open(dir.Wide("file.gz"), gzstreambuf::kIn, true), nullptr);
        std::string before(zlib.text.size(), '\0');
        EXPECT_EQ(static_cast<std::streamsize>(before.size()),
                  buf.sgetn(before.data(), static_cast<std::streamsize>(before.size())));
        EXPECT_TRUE(buf.data_error());
    }
}

// A member's trailer is its text's CRC-32 and length after its deflate
// data. One cut short is no trailer even when what lies past the bytes at
// hand would complete it: the check reads nothing beyond them.
TEST(GzipLayer, ATrailerCutShortNeverMatchesWhatLiesBeyondIt)
{
    const std::string text = "abc";
    const unsigned long crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    // The whole trailer, then bytes of another member.
    std::vector<unsigned char> after;
    for (const unsigned long value : {crc, static_cast<unsigned long>(text.size())})
        for (int i = 0; i < 4; ++i)
            after.push_back(static_cast<unsigned char>(value >> (8 * i)));
    after.insert(after.end(), {0x1F, 0x8B, 0x08, 0x00});
    EXPECT_TRUE(gz_trailer_matches(after.data(), after.size(), crc, text.size()));
    EXPECT_TRUE(gz_trailer_matches(after.data(), 8, crc, text.size()));
    for (std::size_t available = 0; available < 8; ++available)
        EXPECT_FALSE(gz_trailer_matches(after.data(), available, crc, text.size())) << available;
    EXPECT_FALSE(gz_trailer_matches(after.data(), after.size(), crc ^ 1, text.size())) << "another text's check sum";
    EXPECT_FALSE(gz_trailer_matches(after.data(), after.size(), crc, text.size() + 1)) << "another length";
    // The length counts modulo 2^32.
    EXPECT_TRUE(gz_trailer_matches(after.data(), 8, crc, text.size() + (std::size_t{1} << 32)));
}

namespace
{
// Where the deflate blocks of a gzip file's first member begin (zlib stops
// at each): the byte holding a block's first bit, with the text before it.
std::vector<std::pair<std::size_t, std::size_t>> BlockStarts(const std::string& bytes, std::size_t textSize)
{
    std::vector<std::pair<std::size_t, std::size_t>> starts;
    z_stream stream{};
    EXPECT_EQ(Z_OK, inflateInit2(&stream, 15 + 16));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string text(textSize, '\0');
    stream.next_out = reinterpret_cast<Bytef*>(text.data());
    stream.avail_out = static_cast<uInt>(text.size());
    for (int result = Z_OK; result == Z_OK;)
    {
        result = inflate(&stream, Z_BLOCK);
        if ((stream.data_type & 128) != 0 && (stream.data_type & 64) == 0)
        {
            const std::size_t at = bytes.size() - stream.avail_in - ((stream.data_type & 7) != 0 ? 1 : 0);
            starts.emplace_back(at, stream.total_out);
        }
    }
    inflateEnd(&stream);
    return starts;
}

// One gzip member of the text whose deflate blocks end also just before
// the text's byte at blockEnd.
std::string GzipBytesWithBlockEnd(const std::string& text, std::size_t blockEnd)
{
    z_stream stream{};
    EXPECT_EQ(Z_OK, deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY));
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 64, '\0');
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(blockEnd);
    EXPECT_EQ(Z_OK, deflate(&stream, Z_BLOCK));
    stream.avail_in = static_cast<uInt>(text.size() - blockEnd);
    EXPECT_EQ(Z_STREAM_END, deflate(&stream, Z_FINISH));
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
} // namespace

// The streamed member's inflater finds some damage later than zlib does (a
// block whose codes zlib refuses at once is decoded for a few bytes): what
// is read is still exactly what zlib reads before the damage, flagged, at
// the member's first block and at one that begins just before the streamed
// pieces meet (every 1 MiB of text is such a place).
TEST(GzipLayer, AStreamedMemberDamagedInABlockHeaderReadsAsZlibReadsIt)
{
    TestFolder dir;
    const std::string text = SampleText(3 * kGzMemberText / 2) + NoiseText(kGzMemberText / 2, 5);
    const std::size_t blockEnd = kGzMemberText - 2;
    const std::string good = GzipBytesWithBlockEnd(text, blockEnd);
    const std::vector<std::pair<std::size_t, std::size_t>> starts = BlockStarts(good, text.size());
    const auto atPieceEnd = std::find_if(starts.begin(), starts.end(),
                                         [&](const auto& start) { return start.second == blockEnd; });
    ASSERT_FALSE(starts.empty());
    ASSERT_NE(atPieceEnd, starts.end());
    for (const std::size_t blockStart : {starts.front().first, atPieceEnd->first})
        for (std::size_t at = blockStart; at < blockStart + 4; ++at)
            for (int bit = 0; bit < 8; ++bit)
            {
                SCOPED_TRACE(std::to_string(at) + " bit " + std::to_string(bit));
                std::string bytes = good;
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
                const ZlibReading zlib = ZlibRead(bytes);
                TestFolder::WriteBytes(dir.Path() / "file.gz", bytes);
                bool dataError = false;
                const std::string read = ReadInBlocks(dir.Wide("file.gz"), &dataError);
                EXPECT_EQ(zlib.error, dataError);
                EXPECT_EQ(zlib.text.size(), read.size());
                EXPECT_TRUE(read == zlib.text);
            }
}

// The stream buffer's put-back room holds the last bytes read across a
// member's end, whether the member before was inflated whole or streamed.
TEST(GzipLayer, PutBackReachesAcrossMemberEnds)
{
    TestFolder dir;
    constexpr std::size_t M = kGzMemberText;
    const std::string text = SampleText(2 * M + 100);
    const std::string noise = NoiseText(3 * M, 3);
    WriteAll(dir.Wide("ours.gz"), text, true);
    // A member too large to inflate whole, then one that is not.
    const std::string small = text.substr(0, 5000);
    TestFolder::WriteBytes(dir.Path() / "streamed.gz", GzipBytes(noise, 0) + GzipBytes(small, 1));
    struct Case
    {
        const char* file;
        std::string expected;
        std::size_t memberEnd;
    } cases[] = {{"ours.gz", text, M},
                 {"ours.gz", text, 2 * M},
                 // Inside the streamed member, where its pieces meet, and at its end.
                 {"streamed.gz", noise + small, M},
                 {"streamed.gz", noise + small, 2 * M},
                 {"streamed.gz", noise + small, 3 * M}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.memberEnd));
        gzstreambuf buf;
        ASSERT_NE(buf.open(dir.Wide(c.file), gzstreambuf::kIn, true), nullptr);
        std::string read(c.memberEnd + 1, '\0');
        ASSERT_EQ(static_cast<std::streamsize>(c.memberEnd),
                  buf.sgetn(read.data(), static_cast<std::streamsize>(c.memberEnd)));
        read[c.memberEnd] = static_cast<char>(buf.sbumpc());
        EXPECT_TRUE(read == c.expected.substr(0, c.memberEnd + 1));
        for (std::size_t back = 1; back <= 4; ++back)
            EXPECT_EQ(static_cast<unsigned char>(c.expected[c.memberEnd + 1 - back]), buf.sungetc()) << back;
        std::string rest(c.expected.size(), '\0');
        rest.resize(static_cast<std::size_t>(buf.sgetn(rest.data(), static_cast<std::streamsize>(rest.size()))));
        EXPECT_TRUE(rest == c.expected.substr(c.memberEnd - 3));
        EXPECT_FALSE(buf.data_error());
    }
}
