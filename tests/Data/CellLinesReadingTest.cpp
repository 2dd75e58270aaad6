// Reading a column's cell lines as the reader streams them: every form of
// line gives the same cells, bit for bit, whichever way the block reaches the
// column (a text stream read character by character, a plain or gzip file
// whose ASCII lines are read as bytes, a file in a single-byte encoding, a
// block that starts inside characters decoded ahead), for a user with a
// decimal period and one with a decimal comma.
#include "DocumentTestSupport.h"

#include "GCodecvtUTF8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{
// NaN matches any NaN; every other value its very bits (0 is not -0).
bool SameBits(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameCell(const GCell& a, const GCell& b)
{
    return SameBits(a.value, b.value) && a.state == b.state && a.kind == b.kind && a.text == b.text;
}

// The ways a block reaches the reader.
enum class EPath
{
    kText,        // a text stream, character by character
    kPlainFile,   // UTF-8 bytes, ASCII lines taken as bytes
    kGzipFile,    // the same through inflate
    kAfterWide,   // the block starts among characters decoded ahead that are not ASCII
    kWindows1252, // a file in a single-byte encoding
};

const EPath kPaths[] = {EPath::kText, EPath::kPlainFile, EPath::kGzipFile, EPath::kAfterWide,
                        EPath::kWindows1252};

const char* Name(EPath path)
{
    switch (path)
    {
    case EPath::kText:
        return "text stream";
    case EPath::kPlainFile:
        return "plain file";
    case EPath::kGzipFile:
        return "gzip file";
    case EPath::kAfterWide:
        return "after characters decoded ahead";
    case EPath::kWindows1252:
        return "Windows-1252 file";
    }
    return "";
}

class CellLinesReading : public DocumentTest
{
protected:
    // Reads a DataColumn block holding the cells block's lines (and, for a
    // text column, its type) through the path, with the reader's content
    // limit; the reader's error goes to error.
    std::vector<GCell> Read(EPath path, const std::wstring& lines, bool textColumn,
                            GFileIO::EReadError& error,
                            std::size_t maxContent = GFileIO::kMaxContentLength)
    {
        std::wstring block = L"<DataColumn>\n";
        if (path == EPath::kAfterWide)
            // A name longer than the characters decoded at a time, not ASCII,
            // so that the cells start among characters decoded ahead.
            block += L"<DataObjectName>" + std::wstring(3000, L'\xE9') + L"</DataObjectName>\n";
        if (textColumn)
            block += L"<ColumnDataType>4</ColumnDataType>\n";
        block += L"<ColumnCells>\n" + lines + L"</ColumnCells>\n</DataColumn>\n";

        GColumn* column = NewColumn(L"Read");
        column->DeleteRows(0, static_cast<std::uint32_t>(-1));
        auto readFrom = [&](std::wistream& stream)
        {
            GFileIO reader(stream, 0, L"test");
            reader.SetMaxContentLength(maxContent);
            EXPECT_EQ(GFileIO::kTagDataColumn, reader.GetNextTag());
            column->ReadFromFile(reader);
            error = reader.GetReadError();
        };
        if (path == EPath::kText)
        {
            std::wistringstream stream(block);
            readFrom(stream);
        }
        else
        {
            std::string bytes;
            if (path == EPath::kWindows1252)
                for (wchar_t c : block)
                    bytes.push_back(static_cast<char>(c)); // the lines hold nothing above U+00FF
            else
                bytes = GTextUtils::ConvertWideToNarrow(block);
            TestFolder::WriteBytes(mFolder.Path() / "cells.tvrk",
                                   path == EPath::kGzipFile ? Gzip(bytes) : bytes);
            GFileRef ref(mFolder.Wide("cells.tvrk"), 0);
            if (path == EPath::kWindows1252)
                ref.SetTextEncoding(GCodecvtUTF8::kWindows1252);
            EXPECT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
            if (!ref.IsFStreamOpen())
                return {};
            readFrom(*ref.GetStream());
            ref.CloseFStream();
        }
        return column->GetCells();
    }

    void ExpectCells(const std::vector<GCell>& expected, const std::vector<GCell>& cells)
    {
        ASSERT_EQ(expected.size(), cells.size()) << Describe(cells);
        for (std::size_t i = 0; i < cells.size(); ++i)
            EXPECT_TRUE(SameCell(expected[i], cells[i]))
                << i << ": " << Describe(cells[i]) << " for " << Describe(expected[i]);
    }

    TestFolder mFolder;
};

struct SLineCase
{
    std::wstring line; // without its line break
    std::vector<GCell> cells;
};

// One line of each form with the cells it gives in a number column. The
// lines after a blank line's cell come right after it, so that the blank
// comes back as a missing number.
std::vector<SLineCase> NumberColumnLines(bool commaUser)
{
    const std::wstring nan = GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER");
    const std::wstring englishNaN = GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER_ENGLISH");
    const double kNaN = std::nan("");
    return {
        // Plain numbers as saves write them, with the digits of any double.
        {L"1.5", {Num(1.5)}},
        {L"-2E-005", {Num(-2e-5)}},
        {L"0.30000000000000004", {Num(0.1 + 0.2)}},
        {L"4503599627370497", {Num(4503599627370497.0)}},
        {L"-0", {Num(-0.0)}},
        {L"2.2250738585072014e-308", {Num(1.1e-99)}}, // limited to the smallest magnitude
        {L"1e+300", {Num(1e99)}},
        {L"-1e400", {Num(kNaN)}}, // beyond the doubles
        {L"1e-400", {Num(0.0)}},
        {L"  4.25\t ", {Num(4.25)}},
        {L".5", {Num(0.5)}},
        {L"5.", {Num(5.0)}},
        {L"+7", {Num(7.0)}},
        {L"0x1A", {Num(0.0)}},
        // Older lines that hold more than a number keep the number before it.
        {L"2.5abc", {Num(2.5)}},
        {L"1.5e+100.", {Num(1e99)}},
        {L"abc", {Num(kNaN)}},
        {L"inf", {Num(kNaN)}},
        // Missing numbers, valid and struck out.
        {L"Z1 1:", {Num(kNaN)}},
        {L"Z1 1:#NaN", {Num(kNaN)}},
        {L"Z3 1:#", {Num(kNaN, GCell::kStruckOut)}},
        {L"Z3 1:" + nan, {Num(kNaN, GCell::kStruckOut)}},
        {L"Z3 1:" + englishNaN, {Num(kNaN, GCell::kStruckOut)}},
        // Struck-out numbers with twelve digits or more, and with the user's decimal mark.
        {L"Z3 1:2.25", {Num(2.25, GCell::kStruckOut)}},
        {L"Z3 1:-1.23456789012E-050", {Num(-1.23456789012e-50, GCell::kStruckOut)}},
        {L"Z3 1:2,5", {Num(commaUser ? 2.5 : 2.0, GCell::kStruckOut)}},
        {L"Z1 1:-7e+200 m", {Num(-1e99)}},
        // Blank cells come back as missing numbers before a cell.
        {L"Z2 1:", {}},
        {L"Z2 2:x", {}},
        {L"3", {Num(kNaN), Num(kNaN), Num(3.0)}},
        // Texts, their escapes and characters that are not ASCII.
        {L"Z1 2:R&D &#60;b&#62;", {Text(L"R&D <b>")}},
        {L"Z1 2:&#38;#10; typed", {Text(L"&#10; typed")}},
        {L"Z1 2:two&#10;lines", {Text(L"two\nlines")}},
        {L"Z1 2:caf\xE9 \xFC", {Text(L"caf\xE9 \xFC")}},
        {L"Z3 2:old", {Text(L"old", GCell::kStruckOut)}},
        {L"Z1 2:12", {Text(L"12")}},
        {L"Z1 1:abc", {Text(L"abc")}},
        {L"Z3 1:12abc", {Num(12.0, GCell::kStruckOut)}},
        // Older forms: no colon, states that no cell has, a "Z" not first.
        {L"Z3 2", {Text(L"Z3 2", GCell::kStruckOut)}},
        {L"Z0 1:5", {Num(5.0)}},
        {L"Z9 2:x", {Text(L"x")}},
        {L"Z-3 1:", {Num(kNaN)}},
        {L"Z2147483647 1:7", {Num(7.0)}},
        {L"  Z3 1:4", {Num(4.0)}},
        {L"1.5Z", {Num(1.5)}},
        // A text longer than the bytes a file is read by at a time.
        {L"Z1 2:" + std::wstring(5000, L'x') + L"\xE9", {Text(std::wstring(5000, L'x') + L"\xE9")}},
        {L"Z1 2:" + std::wstring(6000, L'y'), {Text(std::wstring(6000, L'y'))}},
    };
}

// The lines joined with assorted line breaks, and the cells they give.
std::pair<std::wstring, std::vector<GCell>> Join(const std::vector<SLineCase>& cases, int repeat)
{
    const wchar_t* const breaks[] = {L"\n", L"\r\n", L"\n\n", L"\r", L"\n \t\n"};
    std::wstring lines;
    std::vector<GCell> cells;
    std::size_t n = 0;
    for (int r = 0; r < repeat; ++r)
        for (const SLineCase& c : cases)
        {
            lines += c.line + breaks[n++ % std::size(breaks)];
            cells.insert(cells.end(), c.cells.begin(), c.cells.end());
        }
    return {lines, cells};
}
} // namespace

TEST_F(CellLinesReading, EveryFormOfLineGivesTheSameCellsOnEveryPath)
{
    for (bool comma : {false, true})
    {
        std::optional<ScopedCommaUser> user;
        if (comma)
            user.emplace(*mBrain.GetPreferences());
        // Repeated so that the lines fall at many places of the buffers a
        // file is read by, some across their ends.
        auto [lines, cells] = Join(NumberColumnLines(comma), 20);
        // A tag line ends the cells: the end tag is missing, and the lines
        // after it are not cells.
        const std::wstring damaged = lines + L"  <DataColumn>\n7\nZ1 2:after\n";
        for (EPath path : kPaths)
        {
            SCOPED_TRACE(std::string(Name(path)) + (comma ? ", comma user" : ", period user"));
            GFileIO::EReadError error = GFileIO::kReadOK;
            ExpectCells(cells, Read(path, lines, false, error));
            EXPECT_EQ(GFileIO::kReadOK, error);
            ExpectCells(cells, Read(path, damaged, false, error));
            EXPECT_EQ(GFileIO::kReadDamaged, error);
        }
    }
}

TEST_F(CellLinesReading, ATextColumnKeepsItsMarkedNumbersAsTexts)
{
    const std::vector<SLineCase> cases = {
        {L"1.5", {Num(1.5)}},
        {L"Z1 1:2.5", {Text(L"2.5")}},
        {L"Z3 1:2.25", {Text(L"2.25", GCell::kStruckOut)}},
        {L"Z1 2:abc", {Text(L"abc")}},
        {L"Z1 1:", {Num(std::nan(""))}},
        {L"Z3 1:#", {Num(std::nan(""), GCell::kStruckOut)}},
    };
    auto [lines, cells] = Join(cases, 300);
    for (EPath path : kPaths)
    {
        SCOPED_TRACE(Name(path));
        GFileIO::EReadError error = GFileIO::kReadOK;
        ExpectCells(cells, Read(path, lines, true, error));
        EXPECT_EQ(GFileIO::kReadOK, error);
    }
}

TEST_F(CellLinesReading, RandomLinesGiveTheSameCellsOnEveryPath)
{
    // Pieces of cell lines, tags and breaks in random order: whatever a line
    // holds, the bytes and the characters of it read alike.
    const wchar_t* const pieces[] = {L"Z",  L"1",   L"2",   L"3",     L" ",    L":",     L"-",     L"+",
                                     L".",  L"e",   L"E",   L"5",     L"0",    L"#",     L"&#10;", L"\xE9",
                                     L"\t", L"abc", L"NaN", L",",     L"\n",   L"\r\n",  L"<",     L"</",
                                     L">",  L"<b>", L"9",   L"1e400", L"\r\r", L"\x263A"};
    std::mt19937 random(2121);
    for (int round = 0; round < 40; ++round)
    {
        std::wstring lines;
        const int count = 50 + static_cast<int>(random() % 400);
        for (int i = 0; i < count; ++i)
            lines += (random() % 8 == 0) ? L"\n" : pieces[random() % std::size(pieces)];
        lines += L"\n";
        GFileIO::EReadError textError = GFileIO::kReadOK;
        const std::vector<GCell> expected = Read(EPath::kText, lines, round % 2 == 1, textError);
        for (EPath path : {EPath::kPlainFile, EPath::kGzipFile, EPath::kAfterWide})
        {
            SCOPED_TRACE(std::string(Name(path)) + " " + GTextUtils::ConvertWideToNarrow(lines));
            GFileIO::EReadError error = GFileIO::kReadOK;
            ExpectCells(expected, Read(path, lines, round % 2 == 1, error));
            EXPECT_EQ(textError, error);
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST_F(CellLinesReading, ABlockLongerThanTheContentLimitReadsWholeAndOnlyALineCounts)
{
    // The cells are not held: a block many times the limit (a column of
    // millions of rows) reads whole. A line is held while it is read, so one
    // longer than the limit is damage: the cells before it stay, and what was
    // read of it, and nothing after it is read.
    const auto [lines, cells] = Join(NumberColumnLines(false), 4);
    ASSERT_GT(lines.size(), 6u * 7000);
    for (EPath path : kPaths)
    {
        SCOPED_TRACE(Name(path));
        GFileIO::EReadError error = GFileIO::kReadDamaged;
        const std::vector<GCell> read = Read(path, lines, false, error, 7000);
        EXPECT_EQ(GFileIO::kReadOK, error);
        ExpectCells(cells, read);

        const std::wstring longLine = L"Z1 2:" + std::wstring(7000, L'q');
        const std::vector<GCell> cut = Read(path, L"1\n2\n" + longLine + L"\n3\n", false, error, 7000);
        EXPECT_EQ(GFileIO::kReadDamaged, error);
        ExpectCells({Num(1.0), Num(2.0), Text(std::wstring(7000 - 5, L'q'))}, cut);
    }
}

TEST_F(CellLinesReading, TheExtremesAndOrderOfTheCellsReadAreThoseOfTheCells)
{
    // Cells read from a block answer the column's cached queries as the same
    // cells put in one by one do.
    const std::wstring lines = L"3\n-1\nZ3 1:-5\n0.5\nZ1 2:abc\nZ1 1:\n7\n-1\n2\n";
    for (EPath path : {EPath::kText, EPath::kPlainFile})
    {
        SCOPED_TRACE(Name(path));
        GFileIO::EReadError error = GFileIO::kReadOK;
        const std::vector<GCell> cells = Read(path, lines, false, error);
        GColumn* read = ColumnsOf(*mDataSet).back();
        GColumn* filled = NewColumn(L"Filled");
        filled->DeleteRows(0, static_cast<std::uint32_t>(-1));
        for (const GCell& cell : cells)
            filled->AppendCell(cell);
        for (bool positiveOnly : {false, true})
        {
            double readValue = 0, filledValue = 0;
            std::int32_t readRow = -2, filledRow = -2;
            EXPECT_EQ(filled->GetMin(filledValue, &filledRow, positiveOnly),
                      read->GetMin(readValue, &readRow, positiveOnly));
            EXPECT_EQ(filledValue, readValue);
            EXPECT_EQ(filledRow, readRow);
            EXPECT_EQ(filled->GetMax(filledValue, &filledRow, positiveOnly),
                      read->GetMax(readValue, &readRow, positiveOnly));
            EXPECT_EQ(filledValue, readValue);
            EXPECT_EQ(filledRow, readRow);
        }
        EXPECT_EQ(-1.0,
                  [&]
                  {
                      double value = 0;
                      read->GetMin(value, nullptr, false);
                      return value;
                  }());
        EXPECT_FALSE(read->IsSorted());
    }
    // A sorted block reads as sorted.
    GFileIO::EReadError error = GFileIO::kReadOK;
    Read(EPath::kPlainFile, L"1\n2\n2\n5\n", false, error);
    EXPECT_TRUE(ColumnsOf(*mDataSet).back()->IsSorted());
}

TEST_F(CellLinesReading, TheAutomaticPrecisionIsThatOfTheCellsPutInOneByOne)
{
    // Lines of plain numbers are read many at a time, the precision's bound
    // checked inline: the precision must still be the one the same cells
    // give put in one by one, and the decimals the numbers show.
    const struct
    {
        const wchar_t* lines;
        int precision;
    } cases[] = {
        {L"1\n-2\n30\n", 0},
        {L"0.5\n0.25\n", 2},
        {L"0.001\n0.002\n1.5\n", 3},
        {L"-2.5\n1e-5\n", 5},
        {L"3999999.125\n7\n", 3},
        {L"4000000.5\n", 1},
        {L"123456789.123\n", 9}, // its nine decimals are 122999996
        {L"0.30000000000000004\n", 1},
        {L"12\n0.1\nZ3 1:0.125\n0.0625\n", 4},
    };
    for (const auto& c : cases)
        for (EPath path : {EPath::kText, EPath::kPlainFile, EPath::kGzipFile})
        {
            SCOPED_TRACE(std::string(Name(path)) + " " + GTextUtils::ConvertWideToNarrow(c.lines));
            GFileIO::EReadError error = GFileIO::kReadOK;
            const std::vector<GCell> cells = Read(path, c.lines, false, error);
            const GColumn* read = ColumnsOf(*mDataSet).back();
            GColumn* filled = NewColumn(L"Filled");
            filled->DeleteRows(0, static_cast<std::uint32_t>(-1));
            for (const GCell& cell : cells)
            {
                filled->AppendCell(cell);
                if (cell.kind == GCell::kNumber)
                    filled->UpdateAutomaticPrecision(cell.value);
            }
            EXPECT_EQ(c.precision, read->GetPrecision());
            EXPECT_EQ(filled->GetPrecision(), read->GetPrecision());
        }
}
