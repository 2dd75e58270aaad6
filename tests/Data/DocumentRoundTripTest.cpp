// Documents read back what was saved: numbers bit for bit, also for a user
// whose numbers have a decimal comma, typed texts holding what would end a
// tag, and missing numbers of a document saved in another interface language.
#include "DocumentTestSupport.h"

#include "OverriddenStringTables.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <optional>
#include <string>
#include <vector>

namespace
{
using DocumentRoundTrip = DocumentTest;

// Compares the object representations, because == would hide two differences that matter here:
// -0.0 == 0.0 is true although the sign bit differs, and a NaN is not even equal to itself.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Numbers that their twelve-digit texts would change, and some that they keep.
const double kAwkward[] = {1700000000.123,
                           0.1 + 0.2,
                           1.0 / 3.0,
                           -2.0 / 3.0,
                           -123456789012345.0,
                           1.0 + DBL_EPSILON,
                           3.141592653589793,
                           -2.718281828459045e-50,
                           1e-5 / 3.0,
                           9.999999999999999e98,
                           1.2345678901234567e-98,
                           123456.789012345,
                           4503599627370497.0,
                           0.1,
                           -0.0,
                           1e99,
                           42.0};

// Reads a stored document from the source tree and widens it for the text stream readers. Without
// DUNMAR_SOURCE_DIR the path is relative to the working directory, so the test must then run from
// the source root.
std::wstring GoldenText(const std::string& name)
{
    const char* root = std::getenv("DUNMAR_SOURCE_DIR");
    return GTextUtils::ConvertNarrowToWide(
        TestFolder::ReadBytes(std::string(root ? root : ".") + "/tests/Data/data/" + name));
}
} // namespace

// Writes one column in four passes, period or comma user by plain or gzip, and reads each file
// back. WriteToFile sets a stream precision of 12, at which 1700000000.123 would come out as
// 1700000000.12, so equal bits show that the digits written don't stop at that precision.
TEST_F(DocumentRoundTrip, AwkwardNumbersReadBackBitForBitPlainAndGzipUnderAnyUserLocale)
{
    GColumn* column = NewColumn(L"Awkward");
    // The generation settings stay; the values generated give way to the cells.
    column->GenerateData(1, 0.1 + 0.2, 1700000000.123, 1e-5 / 3.0, 1, 10);
    // Without this the ten-row range generated above would stay in front of the awkward values,
    // and the row numbers checked below would no longer match kAwkward.
    column->ClearData(false);
    for (double value : kAwkward)
        column->AppendCell(Num(value));
    // The same 17 values again, struck out, so rows 0 to 16 are valid and rows 17 to 33 are struck
    // out: a struck-out number must keep its bits too.
    for (double value : kAwkward)
        column->AppendCell(Num(value, GCell::kStruckOut));
    column->SetErrorValue(1.0 / 3.0);
    auto write = [&](std::wostream& stream) { mDataSet->WriteToXDUDStream(stream); };
    // One folder serves all four passes. WriteToFile uses the same file name each time, so a pass
    // has to read its file before the next one writes.
    TestFolder folder;
    for (bool comma : {false, true})
        for (bool compress : {false, true})
        {
            SCOPED_TRACE(std::string(comma ? "comma user" : "period user") +
                         (compress ? ", gzip" : ", plain"));
            // The optional lets the comma user exist in just half the passes and yet live to the
            // end of the pass, so that both the writing and the reading happen under it.
            std::optional<ScopedCommaUser> user;
            if (comma)
                user.emplace(*mBrain.GetPreferences());
            WriteToFile(folder, write, compress);
            std::vector<GDataSet*> read;
            ASSERT_EQ(GFileIO::kReadOK, ReadDataSetsFromFile(folder.Wide("document.tvrk"), read));
            ASSERT_EQ(1u, read.size());
            const std::vector<GColumn*> columns = ColumnsOf(*read[0]);
            ASSERT_EQ(1u, columns.size());
            const GColumn& back = *columns[0];
            const std::vector<GCell> cells = back.GetCells();
            // Two rounds of 17 values make 34 cells. The count is asserted first because a lost or
            // split line would shift every later row against kAwkward.
            ASSERT_EQ(2 * std::size(kAwkward), cells.size()) << Describe(cells);
            for (std::size_t i = 0; i < cells.size(); ++i)
            {
                // Row 20, for example, gives 20 % 17 = 3, the value -2.0 / 3.0, and is expected
                // struck out since 20 is not below 17.
                const double value = kAwkward[i % std::size(kAwkward)];
                EXPECT_TRUE(SameBits(value, cells[i].value)) << std::setprecision(17) << value << " " << i;
                EXPECT_EQ(i < std::size(kAwkward) ? GCell::kValid : GCell::kStruckOut, cells[i].state) << i;
            }
            // The column's settings are written apart from its cells, so their precision is
            // checked separately.
            EXPECT_TRUE(SameBits(1.0 / 3.0, back.GetErrorValue()));
            EXPECT_TRUE(SameBits(0.1 + 0.2, back.GetGenerateStart()));
            EXPECT_TRUE(SameBits(1700000000.123, back.GetGenerateEnd()));
            EXPECT_TRUE(SameBits(1e-5 / 3.0, back.GetGenerateIncrement()));
            // The data set leaves the world before it is deleted, while its ID can still be asked
            // for, so the world keeps no entry for a deleted object and the next pass starts
            // without it.
            mWorld->RemoveChildByID(read[0]->GetID());
            delete read[0];
        }
}

// Reads the same stored text first as a period user and then as a comma user. The literals checked
// on the first read pin the values down, since two reads that were wrong in the same way would
// still agree with each other.
TEST_F(DocumentRoundTrip, StoredDocumentsReadBackTheSameForADecimalCommaUser)
{
    const std::wstring text = GoldenText("DataSetBlock.tvrk");
    // Returns copies of the cells, column by column, so results of the two reads can be compared
    // later. Each call needs a new stream, as a read uses the old one up; at(0) throws if no data
    // set was read.
    auto readCells = [&]
    {
        std::vector<std::vector<GCell>> cells;
        std::vector<GDataSet*> read;
        std::wistringstream stream(text);
        EXPECT_EQ(GFileIO::kReadOK, ReadDataSets(stream, read));
        for (GColumn* column : ColumnsOf(*read.at(0)))
            cells.push_back(column->GetCells());
        return cells;
    };
    const std::vector<std::vector<GCell>> period = readCells();
    ASSERT_EQ(3u, period.size());
    ASSERT_EQ(6u, period[1].size());
    EXPECT_EQ(1.25, period[1][0].value);
    EXPECT_EQ(-3e-7, period[1][3].value);
    EXPECT_EQ(123456.789012, period[1][5].value);

    // Stays in force to the end of the test, so the column settings further down are read as a
    // comma user too.
    ScopedCommaUser comma(*mBrain.GetPreferences());
    const std::vector<std::vector<GCell>> commaCells = readCells();
    ASSERT_EQ(period.size(), commaCells.size());
    for (std::size_t i = 0; i < period.size(); ++i)
    {
        ASSERT_EQ(period[i].size(), commaCells[i].size()) << i;
        for (std::size_t row = 0; row < period[i].size(); ++row)
            EXPECT_TRUE(SameNumber(period[i][row].value, commaCells[i][row].value) &&
                        period[i][row].kind == commaCells[i][row].kind)
                << i << " " << row << ": " << Describe(commaCells[i][row]);
    }

    // The settings of a column too.
    GColumn* column = ReadColumn(GoldenText("ColumnBlock.tvrk"));
    EXPECT_EQ(0.125, column->GetErrorValue());
    EXPECT_EQ(0.5, column->GetGenerateStart());
    // This is the double nearest to the twelve digits stored, not 1.0 / 3.0: a stored text gives
    // back what it says and no more.
    EXPECT_EQ(0.333333333333, column->GetGenerateEnd());
    EXPECT_EQ(1e-5, column->GetGenerateIncrement());
    const std::vector<GCell> cells = column->GetCells();
    // The checks below index up to row 9, so fewer than ten cells must stop the test here.
    ASSERT_GE(cells.size(), 10u);
    EXPECT_EQ(-2.5e-7, cells[2].value);
    EXPECT_EQ(0.333333333333, cells[4].value);
    EXPECT_EQ(2.25, cells[6].value);
    EXPECT_EQ(1e-5, cells[9].value);
}

// Puts each text into every typed field of a data set and two columns, then checks the written
// lines by themselves before reading them back. A text such as "&#60; typed" must return as those
// characters, not as the "<" it seems to stand for.
TEST_F(DocumentRoundTrip, TypedTextsThatHoldTagCharactersReadBackExactly)
{
    const std::wstring texts[] = {L"ends in <",    L"</DataSet>",   L"&#60; typed",
                                  L"two\r\nlines", L"cr\ronly\nlf", L"R&D <b> & more",
                                  L"&amp; &#38;",  L"<<</>>",       L"caf\xE9 \x2013 \x263A"};
    for (const std::wstring& text : texts)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(text));
        // A data set of its own rather than the fixture's, so that exactly the two columns made
        // here are in the text.
        auto* dataSet = new GDataSet(mWorld);
        mWorld->InsertObject(dataSet, 0, false);
        dataSet->SetName(L"Set " + text);
        dataSet->SetComments(text);
        dataSet->SetSourceName(text);
        for (int i = 0; i < 2; ++i)
        {
            auto* column = new GColumn(dataSet);
            dataSet->InsertObject(column, 0, false);
            // The number appended tells the columns apart and puts a character after the text, as
            // in "ends in <0". The other fields keep the "<" last, directly before the closing
            // tag.
            column->SetName(text + std::to_wstring(i), false);
            column->SetShortName(text);
            column->SetUnits(text);
            column->SetTimeOfDayFormat(text);
            column->SetMatchTag(text);
            column->AppendValue(i + 0.5);
        }
        const std::wstring written = WriteToText([&](std::wostream& s) { dataSet->WriteToXDUDStream(s); });
        // With the written objects gone, what is compared below can come from the text alone.
        mWorld->RemoveChildByID(dataSet->GetID());
        delete dataSet;
        // Every tag keeps to its line: nothing a text holds starts a new one.
        std::wistringstream lines(written);
        // Cell lines are bare values without tags, so the check is suspended from "<ColumnCells>"
        // until "</ColumnCells>".
        bool inCells = false;
        for (std::wstring line; std::getline(lines, line);)
        {
            // Drops the indentation. A wholly blank line has no such character, and substr then
            // throws std::out_of_range, which fails the test as well.
            const std::wstring tag = line.substr(line.find_first_not_of(L' '));
            inCells = inCells ? tag != L"</ColumnCells>" : tag == L"<ColumnCells>";
            if (!inCells && tag != L"</ColumnCells>")
            {
                // A line break written raw shows up here: "two\r\nlines" would leave a line ending
                // in "two\r" instead of ">".
                EXPECT_TRUE(tag.front() == L'<' && tag.back() == L'>')
                    << GTextUtils::ConvertWideToNarrow(line);
            }
        }

        std::vector<GDataSet*> read;
        std::wistringstream stream(written);
        EXPECT_EQ(GFileIO::kReadOK, ReadDataSets(stream, read));
        ASSERT_EQ(1u, read.size());
        EXPECT_EQ(L"Set " + text, read[0]->GetName());
        // The comments alone are compared after conversion of their line endings; the other fields
        // must keep "\r\n", "\r" and "\n" exactly as typed.
        EXPECT_EQ(GTextUtils::OSConvertLineEndings(text), read[0]->GetComments());
        EXPECT_EQ(text, read[0]->GetSourceName());
        const std::vector<GColumn*> columns = ColumnsOf(*read[0]);
        // A "</DataSet>" taken for a tag would end the block early and leave columns out, hence
        // the whole text in the message.
        ASSERT_EQ(2u, columns.size()) << GTextUtils::ConvertWideToNarrow(written);
        for (int i = 0; i < 2; ++i)
        {
            GColumn& column = *columns[static_cast<std::size_t>(i)];
            EXPECT_EQ(text + std::to_wstring(i), column.GetName());
            EXPECT_EQ(text, column.GetShortName());
            EXPECT_EQ(text, column.GetUnits());
            EXPECT_EQ(text, column.GetTimeOfDayFormat());
            EXPECT_EQ(text, column.GetMatchTag());
            EXPECT_EQ(i + 0.5, column.GetCells().at(0).value);
        }
        mWorld->RemoveChildByID(read[0]->GetID());
        delete read[0];
    }

    // Ordinary texts are written as they were; older documents holding an
    // unescaped "<" read as before.
    GColumn* plain = NewColumn(L"Plain");
    // An ampersand that begins no character reference must stay bare in the file, not become an
    // escape.
    plain->SetMatchTag(L"R&D Sensor 1");
    EXPECT_NE(std::wstring::npos, WriteToText([&](std::wostream& s) { plain->WriteToXDUDStream(s); })
                                      .find(L"<ColumnMatchTag>R&D Sensor 1</ColumnMatchTag>"));
    std::vector<GDataSet*> older;
    std::wistringstream stream(
        L"<DataSet>\n<DataSetSourceName>Tarvik <raw></DataSetSourceName>\n"
        L"<DataColumn>\n<ColumnCells>\n1\n</ColumnCells>\n</DataColumn>\n</DataSet>\n");
    EXPECT_EQ(GFileIO::kReadOK, ReadDataSets(stream, older));
    ASSERT_EQ(1u, older.size());
    EXPECT_EQ(L"Tarvik <raw>", older[0]->GetSourceName());
    // The stray "<raw>" must not swallow what follows it: the column after the source name is
    // still read.
    EXPECT_EQ(1u, ColumnsOf(*older[0]).size());
}

// A missing number must be recognized whether its text is the one written in English or the one of
// the language in use, and what a save writes must not depend on that language.
TEST_F(DocumentRoundTrip, MissingNumbersOfADocumentSavedInAnotherInterfaceLanguage)
{
    GColumn* written = NewColumn(L"Written");
    written->AppendCell(Num(kNaN, GCell::kStruckOut));
    written->AppendCell(Num(2.5, GCell::kStruckOut));
    const std::wstring english = WriteToText([&](std::wostream& s) { written->WriteToXDUDStream(s); });
    const std::wstring lines = L"<DataColumn>\n<ColumnCells>\nZ3 1:NaN\nZ3 1:nicht definiert\nZ1 1:NaN\n"
                               L"</ColumnCells>\n</DataColumn>\n";
    {
        // The tables are replaced for this block only, so the read after it runs in the default
        // language again.
        OverriddenStringTables tables("ZUZI_NOT_A_NUMBER \"nicht definiert\"\n");
        // Without the replaced text in force, the reads below would prove nothing about another
        // language.
        ASSERT_EQ(L"nicht definiert", GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER"));
        // Written in English, read in German; and German's own text.
        const std::vector<GCell> cells = ReadColumn(english)->GetCells();
        ASSERT_EQ(2u, cells.size()) << Describe(cells);
        EXPECT_TRUE(std::isnan(cells[0].value) && cells[0].kind == GCell::kNumber) << Describe(cells[0]);
        EXPECT_EQ(GCell::kStruckOut, cells[0].state);
        const std::vector<GCell> both = ReadColumn(lines)->GetCells();
        ASSERT_EQ(3u, both.size()) << Describe(both);
        for (const GCell& cell : both)
            EXPECT_TRUE(std::isnan(cell.value) && cell.kind == GCell::kNumber) << Describe(cell);
        // A German save reads back in English.
        const std::wstring german = WriteToText([&](std::wostream& s) { written->WriteToXDUDStream(s); });
        // Equal texts settle it: the German save is the very text that reads back in the default
        // language.
        EXPECT_EQ(english, german);
    }
    // The same three lines without the German table: "NaN" is still a missing number, while "nicht
    // definiert" is now ordinary text.
    const std::vector<GCell> cells = ReadColumn(lines)->GetCells();
    ASSERT_EQ(3u, cells.size());
    EXPECT_EQ(GCell::kText, cells[1].kind) << "a text of a language not in use is a text";
    EXPECT_TRUE(std::isnan(cells[0].value) && cells[0].kind == GCell::kNumber);
}
