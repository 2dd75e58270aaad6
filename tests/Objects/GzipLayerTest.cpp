// The gzip byte layer: what it writes, what it reads, and how it fails.
#include "TestFolder.h"
#include "gzstream.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <string>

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
