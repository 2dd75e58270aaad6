// A document written through the tag writer is byte for byte the stored
// format, under any user locale, and reads back tag by tag.
#include "GFileIO.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GXColor.h"
#include "TaggedStreamTestObjects.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale>
#include <string>

namespace
{
// DUNMAR_SOURCE_DIR names the source root. When it is unset the path is relative to the working
// directory, so the tests then have to be started from that root.
std::string DataPath(const std::string& name)
{
    const char* root = std::getenv("DUNMAR_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/Objects/data/" + name;
}

// A user locale with a decimal comma and digit grouping.
class CommaPunct : public std::numpunct<wchar_t>
{
protected:
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    // The string holds the char value 3, not the digit '3'. Its last group size repeats, so under
    // this facet 1234567 prints as 1.234.567 and 110.25 as 110,25.
    std::string do_grouping() const override { return "\3"; }
};

// std::locale::global returns the locale it replaces, which the destructor puts back. A stream
// takes its locale when it is constructed, so this object must exist before the stream under test
// is opened.
class ScopedGlobalLocale
{
public:
    explicit ScopedGlobalLocale(const std::locale& locale) : mPrevious(std::locale::global(locale)) {}
    ~ScopedGlobalLocale() { std::locale::global(mPrevious); }

private:
    std::locale mPrevious;
};

// The content goes out as given, with no escaping here, so callers pass text that is already
// escaped, such as &#38; for an ampersand.
void Value(std::wostream& out, int tag, const std::wstring& content)
{
    GFileIO::WriteStartTag(out, tag, false);
    out << content;
    GFileIO::WriteEndTag(out, tag, false);
}

// Formatting follows the precision set on the stream, so WriteDocument sets that before its first
// call.
template <typename T> void Number(std::wostream& out, int tag, T value)
{
    GFileIO::WriteStartTag(out, tag, false);
    out << value;
    GFileIO::WriteEndTag(out, tag, false);
}

// What a document, a page with a text box and a data set write, in the way
// their own writers do.
void WriteDocument(std::wostream& out)
{
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    out.precision(static_cast<int>(GTextUtils::GetNumberByKey(L"ZUZI_FILE_IO_PRECISION", 12)));
    GFileIO::WriteStartTag(out, GFileIO::kTagDocument, true);
    Value(out, GFileIO::kTagCharset, GTextUtils::GetStringByKey(L"ZUZI_UNICODE_FILE_ENCODING"));

    GFileIO::WriteStartTag(out, GFileIO::kTagPage, true);
    GFileIO::WriteStartTag(out, GFileIO::kTagID, false);
    out << 12 << L" ";
    GFileIO::WriteEndTag(out, GFileIO::kTagID, false);
    Value(out, GFileIO::kTagBroadcastTo, L"2 1 5 ");
    Number(out, GFileIO::kTagVisible, 1);
    Value(out, GFileIO::kTagPageTitle, L"Page 1 &#38; 2");
    Value(out, GFileIO::kTagPageColor, GFileIO::RGBColorToString(GXColor::GetStandardColor(41)));
    Number(out, GFileIO::kTagPageGraphPaperLineSpacing, 0.00001);

    GFileIO::WriteStartTag(out, GFileIO::kTagPageText, true);
    GFileIO::WriteStartTag(out, GFileIO::kTagID, false);
    out << 13 << L" ";
    GFileIO::WriteEndTag(out, GFileIO::kTagID, false);
    GFileIO::WriteStartTag(out, GFileIO::kTagBounds, false);
    // Trailing zeros are dropped, so 20.0 is written as 20 and the element holds "10.5 20 110.25
    // 220".
    out << 10.5 << space << 20.0 << space << 110.25 << space << 220.0;
    GFileIO::WriteEndTag(out, GFileIO::kTagBounds, false);
    Value(out, GFileIO::kTagBackgroundColor,
          GFileIO::RGBColorToString(GXColor(0x1234, 0xABCD, 0x0001, 0x8000, GXColor::kCustomColor)));
    GFileIO::WriteStartTag(out, GFileIO::kTagFont, true);
    Number(out, GFileIO::kTagSize, 12);
    Value(out, GFileIO::kTagColor, GFileIO::RGBColorToString(GXColor::GetStandardColor(46)));
    GFileIO::WriteEndTag(out, GFileIO::kTagFont, true);
    GFileIO::WriteEndTag(out, GFileIO::kTagPageText, true);
    GFileIO::WriteEndTag(out, GFileIO::kTagPage, true);

    GFileIO::WriteStartTag(out, GFileIO::kTagDataSet, true);
    // The literal is split because a hex escape takes in every hex digit after it: joined up, \xDC
    // would swallow the "be" of "ber".
    Value(out, GFileIO::kTagDataSetName,
          L"Run 1 \x2013 \xDC"
          L"ber");
    GFileIO::WriteStartTag(out, GFileIO::kTagDataColumn, true);
    GFileIO::WriteStartTag(out, GFileIO::kTagID, false);
    out << 21 << L" ";
    GFileIO::WriteEndTag(out, GFileIO::kTagID, false);
    GFileIO::WriteStartTag(out, GFileIO::kTagColumnCells, false);
    // A line break comes before the first cell and after each one. With precision 12, a value
    // whose exponent is below -4 or at least 12 turns scientific: 123456789012000 has exponent 14
    // and becomes 1.23456789012e+014, with three exponent digits.
    out << L"\n";
    // Values that read back exactly from twelve digits, as most do: their
    // bytes are those documents have always held.
    for (double cell : {0.0, 0.333333333333, -2.5e-7, 1.5e100, 123456789012000.0, 0.00001})
        out << cell << L"\n";
    GFileIO::WriteEndTag(out, GFileIO::kTagColumnCells, false);
    GFileIO::WriteEndTag(out, GFileIO::kTagDataColumn, true);
    GFileIO::WriteEndTag(out, GFileIO::kTagDataSet, true);
    GFileIO::WriteEndTag(out, GFileIO::kTagDocument, true);
}

std::string WriteDocumentFile(const TestFolder& dir, const std::string& name, bool compress)
{
    GFileRef ref(dir.Wide(name), 0);
    EXPECT_TRUE(ref.OSOpenFStream(GFileRef::kOut, compress));
    WriteDocument(*ref.GetStream());
    // Closing comes before reading, so that buffered output has reached the file when its bytes
    // are compared.
    EXPECT_TRUE(ref.CloseFStream());
    return TestFolder::ReadBytes(dir.Path() / name);
}

class GoldenDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HasStringTable())
            GTEST_SKIP() << "needs the string table";
        GFileIO::InitTagTypes();
        // The depth is static and outlives a test, so one that stopped between a start and an end
        // tag could otherwise affect the next.
        GFileIO::sNestingDepth = 0;
    }
};
} // namespace

TEST_F(GoldenDocument, TheTextsThatDecideWrittenBytesAreFixed)
{
    EXPECT_EQ(L"", GTextUtils::GetStringByKey(L"ZUZI_BLANK"));
    EXPECT_EQ(L"0x", GTextUtils::GetStringByKey(L"ZUZI_0X"));
    EXPECT_EQ(L" ", GTextUtils::GetStringByKey(L"ZUZI_SPACE"));
    EXPECT_EQ(L"UTF-8", GTextUtils::GetStringByKey(L"ZUZI_UNICODE_FILE_ENCODING"));
    EXPECT_EQ(L"windows-1252", GTextUtils::GetStringByKey(L"ZUZI_NARROW_FILE_ENCODING"));
    // WriteDocument passes 12 as the second argument. Passing 6 here shows that the 12 comes from
    // the table and not from that argument.
    EXPECT_EQ(12.0, GTextUtils::GetNumberByKey(L"ZUZI_FILE_IO_PRECISION", 6));
}

TEST_F(GoldenDocument, WritesTheStoredFormatByteForByte)
{
    const std::string golden = TestFolder::ReadBytes(DataPath("GoldenDocument.tvrk"));
    ASSERT_FALSE(golden.empty());
    TestFolder dir;
    EXPECT_EQ(golden, WriteDocumentFile(dir, "plain.tvrk", false));
    // Every start tag has had its matching end tag, so the depth is back where SetUp left it.
    EXPECT_EQ(0, GFileIO::sNestingDepth);
    {
        // The locale takes ownership of the facet, so nothing deletes it here. Only wide number
        // punctuation differs from the classic locale.
        ScopedGlobalLocale comma(std::locale(std::locale::classic(), new CommaPunct));
        EXPECT_EQ(golden, WriteDocumentFile(dir, "comma.tvrk", false)) << "under a decimal-comma locale";
    }
    std::string compressed = WriteDocumentFile(dir, "compressed.tvrk", true);
    ASSERT_GE(compressed.size(), 2u);
    // These two bytes open a gzip header. The rest is not compared here; ReadsBackTagByTag checks
    // the content of a compressed file.
    EXPECT_EQ("\x1f\x8b", compressed.substr(0, 2));
}

TEST_F(GoldenDocument, ReadsBackTagByTag)
{
    TestFolder dir;
    WriteDocumentFile(dir, "doc.tvrk", true);
    GFileRef ref(dir.Wide("doc.tvrk"), 0);
    // The file was written compressed but is opened with false, so reading depends on the
    // compression being recognised from the file itself.
    ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
    GFileIO reader(*ref.GetStream(), 0, std::wstring());
    RecordingObject root;
    root.ReadFromFile(reader);
    EXPECT_FALSE(reader.HasReadError());
    // Values are recorded as raw text: &#38; stays escaped and the space after an ID is kept.
    EXPECT_EQ(L"{Document:charset=UTF-8;"
              L"{Page:ID=12 ;BroadcastTo=2 1 5 ;Visible=1;PageTitle=Page 1 &#38; 2;"
              L"PageColor=0xffff 0xffff 0xffff| 0xffff 0x29;PageGraphPaperLineSpacing=1e-005;"
              L"{PageText:ID=13 ;Bounds=10.5 20 110.25 220;"
              L"BackgroundColor=0x1234 0xabcd 0x1| 0x8000 0xffffffff;"
              L"{Font:Size=12;Color=0x0 0x0 0x0| 0xffff 0x2e;};};};"
              L"{DataSet:DataSetName=Run 1 \x2013 \xDC"
              L"ber;{DataColumn:ID=21 ;"
              L"ColumnCells=\n0\n0.333333333333\n-2.5e-007\n1.5e+100\n1.23456789012e+014\n1e-005\n;};};};",
              root.Dump());

    const RecordingObject& page = *root.mChildren[0]->mChildren[0];
    // The page's six values and its text box appear in the order written, followed by -1 at the
    // end. The literal numbers also pin the tag values.
    EXPECT_EQ((std::vector<int>{270, 271, 272, 237, 238, 243, 254, -1}), page.mTags);
    const RecordingObject& text = *page.mChildren[0];
    // Entry 2 follows ID and Bounds. The text after '=' is the colour alone, ending in 0xffffffff,
    // which reads back as index -1 for a custom colour.
    GXColor background = GFileIO::StringToRGBColor(text.mEntries[2].substr(text.mEntries[2].find(L'=') + 1));
    EXPECT_EQ(0x8000, background.alpha);
    EXPECT_EQ(-1, background.standardIndex);
    // Entry 4 is PageColor, whose last field 0x29 is 41, the standard index it was written from.
    GXColor white = GFileIO::StringToRGBColor(page.mEntries[4].substr(page.mEntries[4].find(L'=') + 1));
    EXPECT_EQ(41, white.standardIndex);
    EXPECT_EQ(0.00001, std::wcstod(L"1e-005", nullptr));
}
