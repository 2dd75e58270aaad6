// The tagged stream: how tags are written, and how the reader and the read
// loop take a stream apart, malformed streams included.
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GFileRef.h"
#include "GProgressMonitor.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ScopedEnvironment.h"
#include "TaggedStreamTestObjects.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>

namespace
{
class TaggedStream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GFileIO::InitTagTypes();
        GFileIO::sNestingDepth = 0;
    }
    void TearDown() override { GFileIO::sNestingDepth = 0; }
};

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}
} // namespace

// --- Writing ---

TEST_F(TaggedStream, WritesBlocksOnTheirOwnLinesAndValuesOnOneLine)
{
    std::wostringstream out;
    GFileIO::WriteStartTag(out, GFileIO::kTagDocument, true);
    GFileIO::WriteStartTag(out, GFileIO::kTagPage, true);
    GFileIO::WriteStartTag(out, GFileIO::kTagID, false);
    out << 12 << L" ";
    GFileIO::WriteEndTag(out, GFileIO::kTagID, false);
    GFileIO::WriteStartTag(out, GFileIO::kTagPageText, true);
    EXPECT_EQ(3, GFileIO::sNestingDepth);
    GFileIO::WriteStartTag(out, GFileIO::kTagTextText, false);
    out << L"two\nlines";
    GFileIO::WriteEndTag(out, GFileIO::kTagTextText, false);
    GFileIO::WriteEndTag(out, GFileIO::kTagPageText, true);
    GFileIO::WriteEndTag(out, GFileIO::kTagPage, true);
    GFileIO::WriteEndTag(out, GFileIO::kTagDocument, true);
    EXPECT_EQ(0, GFileIO::sNestingDepth);
    EXPECT_EQ(L"<Document>\n"
              L"  <Page>\n"
              L"    <ID>12 </ID>\n"
              L"    <PageText>\n"
              L"      <TextText>two\nlines</TextText>\n"
              L"    </PageText>\n"
              L"  </Page>\n"
              L"</Document>\n",
              out.str());
}

TEST_F(TaggedStream, AnUnbalancedEndTagTakesTheDepthBelowZeroWithoutIndentation)
{
    std::wostringstream out;
    GFileIO::WriteEndTag(out, GFileIO::kTagPage, true);
    EXPECT_EQ(-1, GFileIO::sNestingDepth);
    GFileIO::WriteStartTag(out, GFileIO::kTagDataSet, true);
    GFileIO::WriteStartTag(out, GFileIO::kTagDataSetName, false);
    GFileIO::WriteEndTag(out, GFileIO::kTagDataSetName, false);
    EXPECT_EQ(L"</Page>\n<DataSet>\n<DataSetName></DataSetName>\n", out.str());
    EXPECT_EQ(L"<DataSet>", GFileIO::FormatStartTag(GFileIO::kTagDataSet));
    EXPECT_EQ(L"</charset>", GFileIO::FormatEndTag(GFileIO::kTagCharset));
}

TEST_F(TaggedStream, ReaderConstructionResetsTheWritersDepth)
{
    GFileIO::sNestingDepth = 4;
    std::wistringstream in(L"");
    GFileIO reader(in, 0, std::wstring());
    EXPECT_EQ(0, GFileIO::sNestingDepth);
}

TEST_F(TaggedStream, FileNumbersUsePrecisionPointAndThreeDigitExponents)
{
    struct Case
    {
        double value;
        int precision;
        const wchar_t* text;
    } cases[] = {
        {0.00001, 12, L"1e-005"},
        {0.333333333333, 12, L"0.333333333333"},
        {1.5e100, 12, L"1.5e+100"},
        {123456789012000.0, 12, L"1.23456789012e+014"},
        {-2.5e-7, 6, L"-2.5e-007"},
        {1234.5, 12, L"1234.5"},
        {1e-300, 12, L"1e-300"},
        {0.0, 12, L"0"},
        {1e21, 6, L"1e+021"},
        {5e-324, 12, L"4.94065645841e-324"}, // twelve digits of a denormal read back
        // What the precision would change is written in the fewest digits
        // that read back exactly.
        {1.0 / 3.0, 12, L"0.3333333333333333"},
        {123456789012345.0, 12, L"123456789012345"},
        {1700000000.123, 12, L"1700000000.123"},
        {0.1 + 0.2, 12, L"0.30000000000000004"},
        {1.2345678901234e-5, 12, L"1.2345678901234e-005"},
        {-1.0 / 3.0, 6, L"-0.3333333333333333"},
    };
    for (const Case& c : cases)
    {
        std::wostringstream out;
        out.imbue(GFileNumberFacet::GetFileLocale());
        out.precision(c.precision);
        out << c.value;
        EXPECT_EQ(c.text, out.str());
        EXPECT_EQ(c.precision, out.precision());
        EXPECT_EQ(c.value, std::wcstod(out.str().c_str(), nullptr)) << c.precision;
    }
    // Width, fill and the other notations keep their meaning.
    std::wostringstream out;
    out.imbue(GFileNumberFacet::GetFileLocale());
    out << std::setw(9) << 1e-5 << L"|" << std::left << std::setw(8) << 2e-5 << L"|" << std::scientific
        << std::setprecision(2) << 12345.0 << L"|" << std::fixed << 1e-5 << L"|" << std::uppercase
        << std::defaultfloat << 3e7 << L"|" << 7 << L"|" << 1234567;
    EXPECT_EQ(L"   1e-005|2e-005  |1.23e+004|0.00|3E+007|7|1234567", out.str());
}

TEST_F(TaggedStream, FormattedDoublesAreWhatTheFileStreamWrites)
{
    // The writers of cell lines format numbers themselves; the text must be
    // the file stream's, digit for digit, at every precision: for doubles of
    // every kind of bits, short decimals, powers of two and of ten and their
    // neighbours, denormals and the extremes.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  0.1 + 0.2,
                                  1.0 / 3.0,
                                  9007199254740993.0,
                                  123456789012345678.0};
    std::mt19937_64 random(2121);
    for (int i = 0; i < 3000; ++i)
    {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
        std::string text = std::to_string(random() % 100000000000000000ull);
        text.resize(1 + random() % text.size());
        text += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
        values.push_back(std::strtod(text.c_str(), nullptr));
        values.push_back(std::nextafter(values.back(), 0.0));
    }
    for (int e = -1074; e <= 1023; e += 7)
        for (double value : {std::ldexp(1.0, e), std::ldexp(-1.0, e)})
            values.insert(values.end(),
                          {value, std::nextafter(value, 0.0), std::nextafter(value, 2 * value)});
    for (int e = -320; e <= 308; e += 3)
    {
        const double value = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        values.insert(values.end(), {value, std::nextafter(value, 0.0), std::nextafter(value, 1e308)});
    }
    for (int precision = 1; precision <= 20; ++precision)
        for (bool uppercase : {false, true})
        {
            std::wostringstream stream;
            stream.imbue(GFileNumberFacet::GetFileLocale());
            stream.precision(precision);
            if (uppercase)
                stream << std::uppercase;
            for (double value : values)
            {
                stream.str(std::wstring());
                stream << value;
                char text[GFileNumberFacet::kFormatBufferSize];
                const char* const end = GFileNumberFacet::FormatDouble(value, precision, uppercase, text);
                ASSERT_EQ(GTextUtils::ConvertWideToNarrow(stream.str()),
                          std::string(static_cast<const char*>(text), end))
                    << std::hexfloat << value << " at precision " << precision;
            }
        }
}

// --- Reading, tag by tag ---

TEST_F(TaggedStream, ReaderPassesOverTextOutsideTagsAndDeclarations)
{
    std::wistringstream in(L"\xFEFF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                           L"stray text <Document>\r\n  x <Page>\n<?pi?></Page> >> </Document>junk");
    GFileIO reader(in, 0, std::wstring());
    EXPECT_EQ(5, reader.GetNextTag());
    EXPECT_EQ(L"Document", reader.GetCurrentTagName());
    EXPECT_EQ(193, reader.GetNextTag());
    EXPECT_EQ(-1, reader.GetNextTag());
    EXPECT_EQ(L"/Page", reader.GetCurrentTagName());
    EXPECT_EQ(-1, reader.GetNextTag());
    EXPECT_EQ(-3, reader.GetNextTag());
    EXPECT_EQ(L"/Document", reader.GetCurrentTagName()) << "the end of the stream keeps the last name";
    EXPECT_EQ(-3, reader.GetNextTag());
    EXPECT_FALSE(reader.HasReadError());
}

TEST_F(TaggedStream, ContentRunsToTheFirstEndTagOfTheCurrentName)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* content;
        const wchar_t* after; // name of the next tag, empty for the end of the stream
    } cases[] = {
        {L"<PageTitle>Page 1 &#38; 2</PageTitle><Visible>", L"Page 1 &#38; 2", L"Visible"},
        {L"<ID> 12 </ID>", L" 12 ", L""},
        {L"<PageTitle></PageTitle>", L"", L""},
        {L"<ColumnCells>1\n2\n3\n</ColumnCells>\n", L"1\n2\n3\n", L""},
        {L"<TextText>a < b <c> d</TextText>", L"a < b <c> d", L""},
        {L"<TextText>a<</TextText><Visible>", L"a<", L"Visible"},
        {L"<TextText>a<<<</TextText><Visible>", L"a<<<", L"Visible"},
        {L"<TextText><TextText>in</TextText>out</TextText>", L"<TextText>in", L"/TextText"},
        {L"<DUDFooSource><A>1</A></DUDFooSource><Page>", L"<A>1</A>", L"Page"},
        {L"<DUDFooSource><A><B>1</B></A><A></A></DUDFooSource><Page>", L"<A><B>1</B></A><A></A>", L"Page"},
        {L"<Page>\n  <ID>3 </ID>\n</Page><Visible>", L"\n  <ID>3 </ID>\n", L"Visible"},
    };
    for (const Case& c : cases)
    {
        std::wistringstream in(c.text);
        GFileIO reader(in, 0, std::wstring());
        int tag = reader.GetNextTag();
        EXPECT_EQ(c.content, reader.GetTagContent(tag)) << Narrow(c.text);
        int next = reader.GetNextTag();
        if (*c.after)
            EXPECT_EQ(c.after, reader.GetCurrentTagName()) << Narrow(c.text);
        else
            EXPECT_EQ(-3, next) << Narrow(c.text);
        EXPECT_FALSE(reader.HasReadError()) << Narrow(c.text);
    }
}

TEST_F(TaggedStream, CountsEveryCharacterTaken)
{
    std::wstring text = L"ab<?x?><ID>7 </ID>\n";
    std::wistringstream in(text);
    GFileIO reader(in, 0, std::wstring());
    reader.GetTagContent(reader.GetNextTag());
    EXPECT_EQ(text.size() - 1, reader.GetCharactersRead());
    EXPECT_EQ(-3, reader.GetNextTag());
    EXPECT_EQ(text.size(), reader.GetCharactersRead());
}

// --- The read loop ---

TEST_F(TaggedStream, ObjectsReadTheirOwnTagsAndEndAtTheirEndTag)
{
    TextRead read(L"<Document>\n"
                  L"  <Page>\n"
                  L"    <ID>3 </ID>\n"
                  L"    <PageTitle>Page 1 &#38; 2</PageTitle>\n"
                  L"    <PageText>\n"
                  L"      <Font>\n"
                  L"        <Size>12</Size>\n"
                  L"      </Font>\n"
                  L"    </PageText>\n"
                  L"    <ColumnWidth>12</ColumnWidth>\n"
                  L"    <Visible>1</Visible>\n"
                  L"  </Page>\n"
                  L"  <CurrentPageIndex>0</CurrentPageIndex>\n"
                  L"</Document>\n");
    EXPECT_EQ(L"{Document:{Page:ID=3 ;PageTitle=Page 1 &#38; 2;{PageText:{Font:Size=12;};};Visible=1;};"
              L"CurrentPageIndex=0;};",
              read.root.Dump());
    const RecordingObject& page = *read.root.mChildren[0]->mChildren[0];
    EXPECT_EQ(1, page.mPrepared);
    EXPECT_EQ((std::vector<int>{270, 237, 254, -2, 272, -1}), page.mTags)
        << "the unknown tag is offered, then flushed";
    EXPECT_EQ(L"/Page", page.mEndTagName);
    EXPECT_EQ((std::vector<int>{5, -3}), read.root.mTags);
    EXPECT_FALSE(read.reader.HasReadError());
}

TEST_F(TaggedStream, StopEndsTheLoopAfterItsContentIsFlushed)
{
    TextRead read(L"<DataSet>\n  <DataSetName>Run 1</DataSetName>\n</DataSet>\n"
                  L"<Stop>End of DataSets and Columns</Stop>\n<DataSet>\n</DataSet>\n");
    EXPECT_EQ(L"{DataSet:DataSetName=Run 1;};", read.root.Dump());
    EXPECT_EQ((std::vector<int>{174, 0}), read.root.mTags);
    EXPECT_EQ(174, read.reader.GetNextTag()) << "the reader stands right after the Stop tag";
}

TEST_F(TaggedStream, AnEndTagThatClosesNoOpenTagIsDamageAndWhatCameBeforeIsKept)
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* text;
        const wchar_t* dump;
    } cases[] = {
        // A value's end tag that names another tag ends the value.
        {L"a flipped byte in a value's end tag",
         L"<DataSet>\n<DataColumn>\n<ColumnNumber>5</ColumnN/mber>\n<ColumnUnits>m</ColumnUnits>\n</"
         L"DataColumn>\n"
         L"<DataColumn>\n<ColumnNumber>6</ColumnNumber>\n</DataColumn>\n</DataSet>\n",
         L"{DataSet:{DataColumn:ColumnNumber=5;ColumnUnits=m;};{DataColumn:ColumnNumber=6;};};"},
        {L"a value whose end tag has a blank", L"<TextText>x</TextText >y<Version>3</Version>",
         L"TextText=x;Version=3;"},
        {L"a flipped byte in a start tag",
         L"<Document><PageTitl/>x</PageTitle><Version>3</Version></Document>", L"{Document:Version=3;};"},
        // A value that runs into the end tag of the object being read ends
        // there, and the object ends with it.
        {L"a cells block without its end tag",
         L"<DataSet>\n<DataColumn>\n<ColumnCells>\n1\n2\n</DataColumn>\n"
         L"<DataColumn>\n<ColumnCells>\n3\n</ColumnCells>\n</DataColumn>\n</DataSet>\n",
         L"{DataSet:{DataColumn:ColumnCells=\n1\n2\n;};{DataColumn:ColumnCells=\n3\n;};};"},
        {L"a value without its end tag before nested blocks",
         L"<DataSet>\n<DataSetName>Run\n<DataColumn>\n<ColumnNumber>6</ColumnNumber>\n</DataColumn>\n</"
         L"DataSet>\n"
         L"<Version>3</Version>",
         L"{DataSet:DataSetName=Run\n<DataColumn>\n<ColumnNumber>6</ColumnNumber>\n</"
         L"DataColumn>\n;};Version=3;"},
        // An object whose end tag is missing ends at its parent's, and so
        // does the parent; a damaged one ends at the damaged end tag.
        {L"a block without its end tag",
         L"<Document>\n  <Page>\n    <ID>3 </ID>\n</Document>\n<Version>3</Version>\n",
         L"{Document:{Page:ID=3 ;};};Version=3;"},
        {L"a flipped byte in a block's end tag",
         L"<Document>\n  <Page>\n    <ID>3 </ID>\n  </Pa/e>\n  <Version>3</Version>\n</Document>\n",
         L"{Document:{Page:ID=3 ;};Version=3;};"},
        {L"a flushed block with a damaged nested end tag",
         L"<Document><Unknown><A>1</B></Unknown><Version>3</Version></Document>", L"{Document:Version=3;};"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Narrow(c.name));
        TextRead read(c.text);
        EXPECT_EQ(c.dump, read.root.Dump());
        EXPECT_EQ(GFileIO::kReadDamaged, read.reader.GetReadError());
    }

    // The end tags that a read loop ended at.
    TextRead read(L"<Document>\n  <Page>\n    <ID>3 </ID>\n</Document>\n");
    EXPECT_EQ(L"/Document", read.root.mChildren[0]->mChildren[0]->mEndTagName);
    EXPECT_EQ(L"/Document", read.root.mChildren[0]->mEndTagName);
    EXPECT_EQ((std::vector<int>{5, -3}), read.root.mTags);
}

TEST_F(TaggedStream, NamesAndContentsLongerThanAnyDocumentHoldsAreDamage)
{
    // A tag name ends at the limit; the rest is read as its content.
    {
        std::wistringstream in(L"<" + std::wstring(300, L'A') + L">x</B><Version>3</Version>");
        GFileIO reader(in, 0, std::wstring());
        EXPECT_EQ(GFileIO::kUnrecognizedTag, reader.GetNextTag());
        EXPECT_EQ(GFileIO::kMaxTagNameLength, reader.GetCurrentTagName().size());
        EXPECT_EQ(GFileIO::kReadDamaged, reader.GetReadError());
        reader.FlushTag(GFileIO::kUnrecognizedTag);
        EXPECT_EQ(GFileIO::kTagVersion, reader.GetNextTag());
    }
    {
        std::wistringstream in(L"<PageTitle>x</" + std::wstring(300, L'A') + L">");
        GFileIO reader(in, 0, std::wstring());
        reader.GetNextTag();
        EXPECT_EQ(L"x", reader.GetTagContent(GFileIO::kTagPageTitle));
        EXPECT_EQ(GFileIO::kReadDamaged, reader.GetReadError());
    }
    // A content beyond the limit ends the whole read, from a gzip file that
    // inflates to many times its size too.
    TestFolder dir;
    GFileRef out(dir.Wide("bomb.tvrk"), 0);
    ASSERT_TRUE(out.OSOpenFStream(GFileRef::kOut, true));
    *out.GetStream() << L"<Document>\n<PageTitle>";
    const std::wstring block(1 << 16, L'7');
    for (int i = 0; i < 256; ++i)
        *out.GetStream() << block;
    *out.GetStream() << L"</PageTitle>\n<Version>3</Version>\n</Document>\n";
    ASSERT_TRUE(out.CloseFStream());
    EXPECT_LT(std::filesystem::file_size(dir.Path() / "bomb.tvrk"), 200000u);
    GFileRef in(dir.Wide("bomb.tvrk"), 0);
    ASSERT_TRUE(in.OSOpenFStream(GFileRef::kIn, false));
    GFileIO reader(*in.GetStream(), 0, std::wstring());
    reader.SetMaxContentLength(100000);
    RecordingObject root;
    root.ReadFromFile(reader);
    EXPECT_EQ(GFileIO::kReadDamaged, reader.GetReadError());
    EXPECT_EQ(L"{Document:PageTitle=" + std::wstring(100000, L'7') + L";};", root.Dump());
    EXPECT_LT(reader.GetCharactersRead(), 100100u) << "the read stopped at the limit";
    EXPECT_EQ(GFileIO::kEndOfStream, reader.GetNextTag());
    in.CloseFStream();

    // The limit itself: a data-set name longer than anything the program
    // writes into one tag (a few kilobytes of gzip) is damage, not an
    // allocation of gigabytes; what came before it is kept.
    GFileRef nameOut(dir.Wide("name.tvrk"), 0);
    ASSERT_TRUE(nameOut.OSOpenFStream(GFileRef::kOut, true));
    *nameOut.GetStream() << L"<Document>\n<Version>3</Version>\n<DataSetName>"
                         << std::wstring(GFileIO::kMaxContentLength + 1000, L'A')
                         << L"</DataSetName>\n<Version>4</Version>\n</Document>\n";
    ASSERT_TRUE(nameOut.CloseFStream());
    GFileRef nameIn(dir.Wide("name.tvrk"), 0);
    ASSERT_TRUE(nameIn.OSOpenFStream(GFileRef::kIn, false));
    GFileIO nameReader(*nameIn.GetStream(), 0, std::wstring());
    RecordingObject document;
    document.ReadFromFile(nameReader);
    EXPECT_EQ(GFileIO::kReadDamaged, nameReader.GetReadError());
    ASSERT_EQ(1u, document.mChildren.size());
    const std::vector<std::wstring>& entries = document.mChildren[0]->mEntries;
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(L"Version=3", entries[0]);
    EXPECT_EQ(std::wstring(L"DataSetName=").size() + GFileIO::kMaxContentLength, entries[1].size());
    EXPECT_EQ(GFileIO::kEndOfStream, nameReader.GetNextTag());
    nameIn.CloseFStream();
}

TEST_F(TaggedStream, DeviceSourcesMissingFromTheTableReadAsTag169)
{
    TextRead read(
        L"<DUDBrain>\n  <DUDFooSource>\n    <DUDSerialNumber>7</DUDSerialNumber>\n  </DUDFooSource>\n"
        L"</DUDBrain>\n");
    EXPECT_EQ(L"{DUDBrain:{DUDFooSource:DUDSerialNumber=7;};};", read.root.Dump());
    EXPECT_EQ((std::vector<int>{134, -1}), read.root.mChildren[0]->mChildren[0]->mTags);
}

TEST_F(TaggedStream, FlushedTagsAreTracedWithTheirContent)
{
    std::wostringstream traces;
    GUtils::SetDebugDumpStream(&traces);
    TextRead read(L"<Page>\n  <ColumnWidth>12</ColumnWidth>\n  <Visible>1</Visible>\n</Page>\n"
                  L"<Stop>End of GUIObjects</Stop>\n<Page></Page>");
    GUtils::SetDebugDumpStream(nullptr);
    EXPECT_EQ(L"{Page:Visible=1;};", read.root.Dump());
    std::wstring text = traces.str();
    EXPECT_NE(std::wstring::npos, text.find(L"GFileIO::FlushTag(")) << Narrow(text);
    EXPECT_NE(std::wstring::npos, text.find(L" : Ignoring tag -2 <ColumnWidth> contents: 12\n"))
        << Narrow(text);
    EXPECT_NE(std::wstring::npos, text.find(L" : Ignoring tag 0 <Stop> contents: End of GUIObjects\n"))
        << Narrow(text);
    EXPECT_EQ(2, std::count(text.begin(), text.end(), L'\n'))
        << "no trace for the end of the stream: " << Narrow(text);
}

TEST_F(TaggedStream, TheSecondEndOfStreamInsideContentIsLoggedOnce)
{
    TestFolder dir;
    std::filesystem::create_directories(dir.Path() / "Desktop");
    std::filesystem::create_directories(dir.Path() / "config");
    std::ofstream(dir.Path() / "config" / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"" << (dir.Path() / "Desktop").string() << "\"\n";
    ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", (dir.Path() / "config").string());
    ASSERT_FALSE(GUtils::OpenLogFile().empty());
    auto logText = [&]
    {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "Desktop"))
            text += TestFolder::ReadBytes(entry.path());
        return text;
    };
    const std::string line = "Unexpected eof in GFileIO::GetTagContent";
    std::wistringstream in(L"<PageTitle>cut");
    GFileIO reader(in, 0, std::wstring());
    reader.GetNextTag();
    EXPECT_EQ(L"cut", reader.GetTagContent(237));
    EXPECT_EQ(std::string::npos, logText().find(line)) << "the first event writes nothing";
    reader.GetTagContent(237);
    reader.GetTagContent(237);
    GUtils::CloseLogFile();
    std::string text = logText();
    std::size_t at = text.find(line);
    EXPECT_NE(std::string::npos, at) << text;
    EXPECT_EQ(std::string::npos, text.find(line, at + 1)) << text;
    EXPECT_NE(std::string::npos, text.find("GFileIO")) << text;
}

// --- Malformed streams: read as far as they go, with a read error ---

TEST_F(TaggedStream, ATruncatedStreamGivesAReadError)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* dump;
        GFileIO::EReadError error;
    } cases[] = {
        {L"<Document>\n  <Page>\n    <ID>3 </ID>\n  </Page>\n", L"{Document:{Page:ID=3 ;};};",
         GFileIO::kReadTruncated},
        {L"<Document>\n  <PageTitle>Page 1", L"{Document:PageTitle=Page 1;};", GFileIO::kReadTruncated},
        {L"<Document>\n  <PageTitle>Page 1</PageTit", L"{Document:PageTitle=Page 1</PageTit>;};",
         GFileIO::kReadTruncated},
        {L"<Document>\n  <Pag", L"{Document:};", GFileIO::kReadTruncated},
        {L"<Document>\n</Document", L"{Document:};", GFileIO::kReadTruncated},
        {L"<Document>\n  <Unknown>never closed", L"{Document:};", GFileIO::kReadTruncated},
        {L"<Document>\n</Document>", L"{Document:};", GFileIO::kReadOK},
        {L"", L"", GFileIO::kReadOK},
        {L"stray text only", L"", GFileIO::kReadOK},
        {L"<ID>5 </ID><", L"ID=5 ;", GFileIO::kReadTruncated},
        {L"<PageTitle>Page 1", L"PageTitle=Page 1;", GFileIO::kReadTruncated},
        {L"<PageTitle>Page 1</PageTitle", L"PageTitle=Page 1;", GFileIO::kReadTruncated},
    };
    for (const Case& c : cases)
    {
        TextRead read(c.text);
        EXPECT_EQ(c.dump, read.root.Dump()) << Narrow(c.text);
        EXPECT_EQ(c.error, read.reader.GetReadError()) << Narrow(c.text);
    }
}

TEST_F(TaggedStream, DamagedBytesFromTheFileLayerGiveAReadError)
{
    TestFolder dir;
    TestFolder::WriteBytes(dir.Path() / "bad.tvrk",
                           "<Document>\n  <PageTitle>caf\xE9</PageTitle>\n</Document>\n");
    GFileRef ref(dir.Wide("bad.tvrk"), 0);
    ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
    GFileIO reader(*ref.GetStream(), 0, std::wstring());
    RecordingObject root;
    root.ReadFromFile(reader);
    EXPECT_EQ(L"{Document:PageTitle=caf\xFFFD;};", root.Dump());
    EXPECT_EQ(GFileIO::kReadDamaged, reader.GetReadError());
}

TEST_F(TaggedStream, NestingDeeperThanAnyDocumentIsSkippedNotFollowed)
{
    std::wstring text;
    for (int i = 0; i < 5000; ++i)
        text += L"<Page>";
    text += L"<ID>1 </ID>";
    for (int i = 0; i < 5000; ++i)
        text += L"</Page>";
    text += L"<Version>9</Version>";
    TextRead read(text);
    EXPECT_EQ(GFileIO::kReadTooDeep, read.reader.GetReadError());
    // The outer objects unwind at the end tags that follow the skipped part.
    const RecordingObject* node = &read.root;
    int depth = 0;
    while (!node->mChildren.empty())
    {
        node = node->mChildren[0].get();
        ++depth;
    }
    EXPECT_EQ(GFileIO::kMaxReadDepth, depth);

    TextRead shallow(L"<Page><Page><Page><ID>1 </ID></Page></Page></Page>");
    EXPECT_EQ(L"{Page:{Page:{Page:ID=1 ;};};};", shallow.root.Dump());
    EXPECT_FALSE(shallow.reader.HasReadError());
}

// --- Charset ---

TEST_F(TaggedStream, TheCharsetTagSwitchesTheDecodingOfTheRestOfTheFile)
{
    if (!HasStringTable())
        GTEST_SKIP() << "needs the string table";
    struct Case
    {
        std::wstring charset;
        std::string tail;
        std::wstring decoded;
    } cases[] = {
        {GTextUtils::GetStringByKey(L"ZUZI_UNICODE_FILE_ENCODING"), "caf\xC3\xA9 \xE2\x82\xAC",
         L"caf\xE9 \x20AC"},
        {GTextUtils::GetStringByKey(L"ZUZI_NARROW_FILE_ENCODING"), "caf\xE9 \x80", L"caf\xE9 \x20AC"},
        {L"something else", "caf\xE9 \x80", L"caf\xE9 \x80"},
    };
    for (const Case& c : cases)
    {
        TestFolder dir;
        // The tag and the text after it lie in the first buffer the stream decodes.
        TestFolder::WriteBytes(dir.Path() / "doc.tvrk", "<Document><charset>" + Narrow(c.charset) +
                                                            "</charset><PageTitle>" + c.tail +
                                                            "</PageTitle></Document>");
        GFileRef ref(dir.Wide("doc.tvrk"), 0);
        ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
        GFileIO reader(*ref.GetStream(), 0, std::wstring());
        EXPECT_EQ(5, reader.GetNextTag());
        EXPECT_EQ(224, reader.GetNextTag());
        reader.SetFileEncoding(reader.GetTagContent(224));
        EXPECT_EQ(237, reader.GetNextTag());
        EXPECT_EQ(c.decoded, reader.GetTagContent(237)) << Narrow(c.charset);
        EXPECT_FALSE(reader.HasReadError()) << Narrow(c.charset);
    }
    // A string stream has no encoding to switch.
    std::wistringstream in(L"<charset>x</charset><PageTitle>\xE9</PageTitle>");
    GFileIO reader(in, 0, std::wstring());
    reader.GetNextTag();
    reader.SetFileEncoding(reader.GetTagContent(224));
    reader.GetNextTag();
    EXPECT_EQ(L"\xE9", reader.GetTagContent(237));
}

TEST_F(TaggedStream, AnEncodingSwitchAppliesFromTheNextCharacterWhereverTheBufferStands)
{
    // UTF-8 text with two-byte characters up to the switch, Latin-1 after it;
    // the switch point moves across the stream buffer's refill boundaries.
    TestFolder dir;
    for (std::size_t prefixBytes :
         {10u, 4093u, 4094u, 4095u, 4096u, 4097u, 4098u, 8191u, 8192u, 8193u, 12000u})
    {
        std::string bytes;
        std::wstring expected;
        while (bytes.size() + 2 <= prefixBytes)
        {
            bytes += "\xC3\xA9";
            expected += L'\xE9';
        }
        if (bytes.size() < prefixBytes)
        {
            bytes += "a";
            expected += L'a';
        }
        std::size_t switchAt = expected.size();
        for (int i = 0; i < 6000; ++i)
        {
            bytes += static_cast<char>(0xA0 + i % 96);
            expected += static_cast<wchar_t>(0xA0 + i % 96);
        }
        TestFolder::WriteBytes(dir.Path() / "mixed.txt", bytes);
        GFileRef ref(dir.Wide("mixed.txt"), 0);
        ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
        GQZTStream& stream = *ref.GetStream();
        std::wstring text;
        for (wchar_t c; text.size() < switchAt && stream.get(c);)
            text += c;
        stream.GetStreambuf()->SetTextEncoding(0);
        for (wchar_t c; stream.get(c);)
            text += c;
        EXPECT_EQ(expected, text) << prefixBytes;
        EXPECT_FALSE(stream.HasDataError()) << prefixBytes;
        ref.CloseFStream();
    }
}

// --- Progress ---

TEST_F(TaggedStream, LargeInputsShowAProgressWindowRefreshedEveryTenth)
{
    {
        std::wistringstream in(L"");
        GFileIO reader(in, GFileIO::kProgressThreshold, L"small.tvrk");
        EXPECT_EQ(nullptr, reader.GetProgressMonitor());
    }
    std::wstring cells;
    while (cells.size() < 60000)
        cells += L"0.125\n";
    std::wistringstream in(L"<ColumnCells>" + cells + L"</ColumnCells>");
    GFileIO reader(in, 60000, L"big.tvrk");
    GProgressMonitor* monitor = reader.GetProgressMonitor();
    ASSERT_NE(nullptr, monitor);
    EXPECT_EQ(60000, monitor->mMaximum);
    EXPECT_NE(std::wstring::npos, monitor->mHeading.find(L"big.tvrk"));
    EXPECT_EQ(0u, monitor->GetValue());
    EXPECT_EQ(422, reader.GetNextTag());
    EXPECT_EQ(cells, reader.GetTagContent(422));
    // Ten refreshes: at the first content character (the 14th read), then
    // whenever more than a tenth of 60,000 characters followed the last one.
    EXPECT_EQ(14u + 9u * 6001u, monitor->GetValue());
    EXPECT_NE(std::wstring::npos, monitor->mDetail.find(L"ColumnCells"));
    GFileIO bigger(in, GFileIO::kProgressThreshold + 1, L"x");
    EXPECT_NE(nullptr, bigger.GetProgressMonitor());
}
