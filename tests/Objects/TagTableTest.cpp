// The document tag table: every name at its number, exactly, and the lookup
// of names read from a stream.
#include "GFileIO.h"
#include "GTextUtils.h"
#include "TaggedStreamTestObjects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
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

// The reference list: one line per tag, its number, a blank and its name.
std::vector<std::wstring> ReferenceNames()
{
    std::ifstream file(DataPath("TagNames.txt"), std::ios::binary);
    std::vector<std::wstring> names;
    std::string line;
    while (std::getline(file, line))
    {
        std::size_t blank = line.find(' ');
        EXPECT_EQ(std::to_string(names.size()), line.substr(0, blank));
        names.push_back(GTextUtils::ConvertNarrowToWide(line.substr(blank + 1)));
    }
    return names;
}

int ReadTagNumber(const std::wstring& text)
{
    std::wistringstream stream(text);
    GFileIO reader(stream, 0, std::wstring());
    return reader.GetNextTag();
}

class TagTable : public ::testing::Test
{
protected:
    void SetUp() override { GFileIO::InitTagTypes(); }
};
} // namespace

TEST_F(TagTable, HoldsExactlyTheNamesOfTheFormatAtTheirNumbers)
{
    std::vector<std::wstring> reference = ReferenceNames();
    ASSERT_EQ(589u, reference.size());
    ASSERT_EQ(589, GFileIO::kTagCount);
    std::set<std::wstring> distinct;
    for (int tag = 0; tag < GFileIO::kTagCount; ++tag)
    {
        EXPECT_EQ(reference[tag], GFileIO::GetTagName(tag)) << "tag " << tag;
        EXPECT_EQ(reference[tag], GFileIO::sTagNames[tag]) << "tag " << tag;
        distinct.insert(GFileIO::GetTagName(tag));
    }
    EXPECT_EQ(589u, distinct.size());
    EXPECT_EQ(L"", GFileIO::GetTagName(589));
    EXPECT_EQ(L"", GFileIO::GetTagName(-1));
}

TEST_F(TagTable, ConstantsNameTheirEntries)
{
    EXPECT_EQ(L"Stop", GFileIO::GetTagName(GFileIO::kTagStop));
    EXPECT_EQ(L"Document", GFileIO::GetTagName(GFileIO::kTagDocument));
    EXPECT_EQ(L"GoogleMapsingleColor", GFileIO::GetTagName(GFileIO::kTagGoogleMapsingleColor));
    EXPECT_EQ(128, GFileIO::kTagGoogleMapsingleColor);
    EXPECT_EQ(169, GFileIO::kTagDUDSolvantaSource);
    EXPECT_EQ(224, GFileIO::kTagCharset);
    EXPECT_EQ(270, GFileIO::kTagID);
    EXPECT_EQ(328, GFileIO::kTagVAMovieRotationAngleParamterName);
    EXPECT_EQ(360, GFileIO::kTagAnimateMeterScaleFactor);
    EXPECT_EQ(361, GFileIO::kTagAnimateMeterLinkIDs);
    EXPECT_EQ(587, GFileIO::kTagUndoSelectedObjects);
    EXPECT_EQ(588, GFileIO::kTagXMLDeclaration);
}

TEST_F(TagTable, NamesReadFromAStreamMatchWholeAndCaseSensitively)
{
    struct Case
    {
        const wchar_t* text;
        int tag;
    } cases[] = {
        {L"<Stop>", 0},
        {L"<Document>", 5},
        {L"<document>", -2},
        {L"<Document >", -2},
        {L"< Document>", -2},
        {L"<Documents>", -2},
        {L"<charset>", 224},
        {L"<Charset>", -2},
        {L"<GoogleMapsingleColor>", 128},
        {L"<GoogleMapsSingleColor>", -2},
        {L"<VAMovieRotationAngleParamterName>", 328},
        {L"<AnimateMeterScaleFactor>", 360},
        {L"<AnimateMeterLinkIDs>", 361},
        {L"<UndoSelectedObjects>", 587},
        {L"<Page>", 193},
        {L"<page>", -2},
        {L"<Page >", -2},
        {L"<ColumnWidth>", -2},
        {L"<>", -2},
        {L"</Document>", -1},
        {L"</Nothing>", -1},
        {L"<DUDFooSource>", 169},
        {L"<DUDSource>", 169},
        {L"<DUDTarvikSource>", 159},
        {L"<DUDFooSources>", -2},
        {L"<XDUDFooSource>", -2},
        {L"<dudFooSource>", -2},
        {L"<DUDFooSource/>", -2},
        {L"<Page ID=\"3\">", -2},
        {L"<!-- comment -->", -2},
        // The declaration entry can never be produced: "<?" is passed over.
        {L"<?xml ve;sion=\"1.0\" encoding=\"UTF-8\"?>", -3},
        {L"<?xml ve;sion=\"1.0\" encoding=\"UTF-8\"?><Page>", 193},
        {L"", -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tag, ReadTagNumber(c.text)) << GTextUtils::ConvertWideToNarrow(c.text);
}

TEST_F(TagTable, EveryNameReadsBackAsItsNumber)
{
    std::wstring text;
    for (int tag = 0; tag < GFileIO::kTagCount; ++tag)
        text += GFileIO::FormatStartTag(tag) + GFileIO::FormatEndTag(tag) + L"\n";
    std::wistringstream stream(text);
    GFileIO reader(stream, 0, std::wstring());
    for (int tag = 0; tag < GFileIO::kTagCount - 1; ++tag)
    {
        EXPECT_EQ(tag, reader.GetNextTag());
        EXPECT_EQ(-1, reader.GetNextTag());
    }
    // The declaration's "<?" is passed over; its "?>" and the end tag remain.
    EXPECT_EQ(-1, reader.GetNextTag());
    EXPECT_EQ(L"/?xml ve;sion=\"1.0\" encoding=\"UTF-8\"?", reader.GetCurrentTagName());
    EXPECT_EQ(-3, reader.GetNextTag());
}
