// The gzip byte layer: what it writes, what it reads, and how it fails.
#include "TestFolder.h"
#include "gzstream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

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

// A gzip file of known size is inflated whole and read where it lies; the
// same bytes through a pipe stream through zlib. Both read every file alike,
// damaged ones included: what they deliver and whether they flag damage.
TEST(GzipLayer, FilesOfKnownSizeInflateWholeAndReadAsStreamsDo)
{
    TestFolder dir;
    // Several huge pages of text, so that the text read is given back as the
    // reading goes on.
    const std::string text = SampleText(5 << 20);
    WriteAll(dir.Wide("good.gz"), text, true);
    const std::string good = TestFolder::ReadBytes(dir.Path() / "good.gz");
    WriteAll(dir.Wide("small.gz"), "second member\n", true);
    const std::string small = TestFolder::ReadBytes(dir.Path() / "small.gz");
    std::string badCrc = good;
    badCrc[badCrc.size() - 8] ^= 0x55;
    std::string badLength = good;
    badLength[badLength.size() - 2] ^= 0x01;
    std::string badData = good;
    badData[good.size() / 2] ^= 0x20;
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string expected; // empty: compared with the stream's reading only
        bool damaged;
        bool whole; // inflated whole
    } cases[] = {
        {"good", good, text, false, true},
        // The file's last bytes give the last member's length, which is not
        // the first's: it streams.
        {"two members", good + small, text + "second member\n", false, false},
        {"small first", small + good, "second member\n" + text, false, false},
        {"padded", good + std::string(3000, '\0'), text, false, false},
        {"trailing garbage", good + "x", text, true, false},
        {"bad crc", badCrc, text, true, false},
        {"bad length", badLength, text, true, false},
        {"bad data", badData, "", true, false},
        {"cut", good.substr(0, good.size() / 3), "", true, false},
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

        // Read whole or streamed, as the file allows.
        SGzipFile* file = gz_open(dir.Wide("file.gz"), L"rb", 0);
        ASSERT_NE(file, nullptr);
        const char* view = nullptr;
        std::size_t before = 0;
        EXPECT_EQ(c.whole, gz_read_view(file, &view, &before, 1000) == 1000);
        gz_close(file);
    }
}
