// Fuzzing of the tagged-stream reader: mutated documents (text, plain files
// and gzip files) must read to an end without a crash, a sanitizer report or
// a fatal assertion. FuzzTaggedStream is the fuzz target; the tests drive it
// with deterministic mutations of the fixtures.
#include "GFileIO.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "TaggedStreamMutation.h"
#include "TaggedStreamTestObjects.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string DataPath(const std::string& name)
{
    const char* root = std::getenv("DUNMAR_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/Objects/data/" + name;
}

// Reads the bytes as a document the way an open does and checks what must
// hold for any input. Through a file when a folder is given (the bytes are
// then also decoded and, when they are gzip data, inflated by the file layer).
// A small content limit makes the limit's path reachable from the fixtures.
GFileIO::EReadError FuzzTaggedStream(const std::string& bytes, const TestFolder* folder,
                                     std::size_t maxContentLength = GFileIO::kMaxContentLength)
{
    GFileIO::InitTagTypes();
    auto readAll = [maxContentLength](std::wistream& stream)
    {
        GFileIO reader(stream, 0, std::wstring());
        reader.SetMaxContentLength(maxContentLength);
        RecordingObject root;
        root.ReadFromFile(reader);
        // Whatever the loops left over reads to the end.
        for (int i = 0; i < 100000 && reader.GetNextTag() != GFileIO::kEndOfStream; ++i)
            reader.FlushTag(GFileIO::kUnrecognizedTag);
        EXPECT_EQ(GFileIO::kEndOfStream, reader.GetNextTag());
        GFileIO::EReadError error = reader.GetReadError();
        EXPECT_TRUE(error >= GFileIO::kReadOK && error <= GFileIO::kReadTooDeep);
        return error;
    };
    if (folder == nullptr)
    {
        std::wistringstream stream(GTextUtils::ConvertNarrowToWide(bytes));
        return readAll(stream);
    }
    TestFolder::WriteBytes(folder->Path() / "fuzz.tvrk", bytes);
    GFileRef ref(folder->Wide("fuzz.tvrk"), 0);
    if (!ref.OSOpenFStream(GFileRef::kIn, false))
        return GFileIO::kReadOK;
    GFileIO::EReadError error = readAll(*ref.GetStream());
    ref.CloseFStream();
    return error;
}

std::vector<std::string> Fixtures()
{
    std::vector<std::string> fixtures;
    fixtures.push_back(TestFolder::ReadBytes(DataPath("GoldenDocument.tvrk")));
    EXPECT_FALSE(fixtures.back().empty());
    fixtures.push_back("<?xml version=\"1.0\"?>\n<Document>\n  <DUDBrain>\n    <DUDFooSource>\n"
                       "      <DUDSerialNumber>7</DUDSerialNumber>\n    </DUDFooSource>\n  </DUDBrain>\n"
                       "  <Stop>End of GUIObjects</Stop>\n  <ColumnWidth>12</ColumnWidth>\n</Document>\n");
    std::string deep;
    for (int i = 0; i < 150; ++i)
        deep += "<Page>";
    for (int i = 0; i < 150; ++i)
        deep += "</Page>";
    fixtures.push_back(deep);
    return fixtures;
}
} // namespace

TEST(TaggedStreamFuzz, MutatedTextReadsToAnEnd)
{
    std::mt19937 random(20240611);
    std::vector<std::string> fixtures = Fixtures();
    for (int i = 0; i < 4000; ++i)
    {
        std::string input = MutateTaggedStream(fixtures[i % fixtures.size()], random);
        FuzzTaggedStream(input, nullptr, i % 5 == 0 ? 40 : GFileIO::kMaxContentLength);
        if (::testing::Test::HasFailure())
            FAIL() << "input " << i << ": " << input;
    }
}

TEST(TaggedStreamFuzz, MutatedFilesReadToAnEnd)
{
    std::mt19937 random(7);
    TestFolder dir;
    std::vector<std::string> fixtures = Fixtures();
    // The gzip form of the golden document, written by the file layer.
    {
        GFileRef ref(dir.Wide("golden.tvrk"), 0);
        ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kOut, true));
        *ref.GetStream() << GTextUtils::ConvertNarrowToWide(fixtures[0]);
        ASSERT_TRUE(ref.CloseFStream());
        fixtures.push_back(TestFolder::ReadBytes(dir.Path() / "golden.tvrk"));
    }
    int damaged = 0;
    for (int i = 0; i < 600; ++i)
    {
        const std::string& fixture = fixtures[i % fixtures.size()];
        std::string input = MutateTaggedStream(fixture, random);
        GFileIO::EReadError error =
            FuzzTaggedStream(input, &dir, i % 5 == 0 ? 40 : GFileIO::kMaxContentLength);
        if (::testing::Test::HasFailure())
            FAIL() << "input " << i;
        if (&fixture == &fixtures.back() && input != fixture && error == GFileIO::kReadOK)
            ++damaged;
    }
    // A changed gzip file is nearly always caught by its check sum or its
    // structure; a rare change that inflates to the same text is harmless.
    EXPECT_LE(damaged, 3);
}

TEST(TaggedStreamFuzz, EveryCutOfADocumentIsAReadError)
{
    const std::string golden = TestFolder::ReadBytes(DataPath("GoldenDocument.tvrk"));
    const std::size_t complete = golden.rfind("</Document>") + std::string("</Document>").size();
    for (std::size_t cut = 0; cut <= golden.size(); ++cut)
    {
        GFileIO::EReadError error = FuzzTaggedStream(golden.substr(0, cut), nullptr);
        // An empty stream holds no document at all; that is for the opener to judge.
        bool whole = cut == 0 || cut >= complete;
        EXPECT_EQ(whole ? GFileIO::kReadOK : GFileIO::kReadTruncated, error) << "cut at " << cut;
    }

    // A gzip file cut short is damaged data of the file layer (a single byte
    // is not yet gzip data but text).
    TestFolder dir;
    GFileRef ref(dir.Wide("golden.tvrk"), 0);
    ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kOut, true));
    *ref.GetStream() << GTextUtils::ConvertNarrowToWide(golden);
    ASSERT_TRUE(ref.CloseFStream());
    const std::string compressed = TestFolder::ReadBytes(dir.Path() / "golden.tvrk");
    for (std::size_t cut = 2; cut < compressed.size(); cut += 7)
        EXPECT_NE(GFileIO::kReadOK, FuzzTaggedStream(compressed.substr(0, cut), &dir)) << "cut at " << cut;
}

TEST(TaggedStreamFuzz, EveryDamagedOrMissingTagOfADocumentIsAReadError)
{
    const std::string golden = TestFolder::ReadBytes(DataPath("GoldenDocument.tvrk"));
    ASSERT_EQ(GFileIO::kReadOK, FuzzTaggedStream(golden, nullptr));
    int tags = 0;
    for (std::size_t open = golden.find('<'); open != std::string::npos; open = golden.find('<', open + 1))
    {
        const std::size_t close = golden.find('>', open);
        ASSERT_NE(std::string::npos, close);
        const bool endTag = golden[open + 1] == '/';
        const std::size_t nameStart = open + (endTag ? 2 : 1);
        ++tags;
        // One byte of the name changed.
        std::string flipped = golden;
        flipped[nameStart + (close - nameStart) / 2] ^= 0x20;
        EXPECT_NE(GFileIO::kReadOK, FuzzTaggedStream(flipped, nullptr)) << flipped;
        // An end tag left out.
        if (endTag)
        {
            std::string missing = golden;
            missing.erase(open, close + 1 - open);
            EXPECT_NE(GFileIO::kReadOK, FuzzTaggedStream(missing, nullptr)) << missing;
        }
    }
    EXPECT_GT(tags, 40);
}
