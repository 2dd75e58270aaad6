// The DataColumn block: every tag in its order and encoding, the cell lines,
// what each save leaves out, and reading back, older documents included.
#include "DocumentTestSupport.h"

#include "GCalcColumnSource.h"
#include "GCellLineFormatter.h"
#include "GGeoDataUtils.h"
#include "GMessenger.h"
#include "GProgressMonitor.h"
#include "GWorkerThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{
using ColumnDocument = DocumentTest;

// Each call writes the block anew, so it shows the column and the document's save settings as they
// are at that moment.
std::wstring Write(GColumn& column)
{
    return WriteToText([&](std::wostream& stream) { column.WriteToXDUDStream(stream); });
}

// The lines between the ColumnCells tags.
std::vector<std::wstring> CellLines(const std::wstring& block)
{
    // The start mark includes its line break, so the text cut out begins with the first cell line.
    const std::wstring start = L"<ColumnCells>\n";
    const std::size_t begin = block.find(start);
    // The first end tag ends the block: a cell text holding the same tag unescaped would cut the
    // list short.
    const std::size_t end = block.find(L"</ColumnCells>");
    std::vector<std::wstring> lines;
    // A column written without cells gives an empty list here, not a failure.
    if (begin == std::wstring::npos || end == std::wstring::npos)
        return lines;
    std::wistringstream text(block.substr(begin + start.size(), end - begin - start.size()));
    for (std::wstring line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// A column block holding only the given cells block content.
std::wstring CellsBlock(const std::wstring& lines, bool textColumn = false)
{
    // The type tag comes ahead of the cells, because it changes how their lines are read. The
    // lines passed in have to end with a line break themselves.
    return L"<DataColumn>\n" + std::wstring(textColumn ? L"<ColumnDataType>4</ColumnDataType>\n" : L"") +
           L"<ColumnCells>\n" + lines + L"</ColumnCells>\n</DataColumn>\n";
}

void ExpectCells(const std::vector<GCell>& expected, const GColumn& column)
{
    const std::vector<GCell> cells = column.GetCells();
    // Ends the comparison when the counts differ, so the loop never indexes past the shorter list.
    ASSERT_EQ(expected.size(), cells.size()) << Describe(cells);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        // Missing numbers are NaN, which is not equal to itself, so values go through SameNumber
        // instead of a plain comparison.
        EXPECT_TRUE(SameNumber(expected[i].value, cells[i].value)) << i << ": " << Describe(cells[i]);
        EXPECT_EQ(expected[i].state, cells[i].state) << i << ": " << Describe(cells[i]);
        EXPECT_EQ(expected[i].kind, cells[i].kind) << i << ": " << Describe(cells[i]);
        EXPECT_EQ(expected[i].text, cells[i].text) << i << ": " << Describe(cells[i]);
    }
}

// A column whose every setting differs from a new column's, with cells of
// every kind and state. Its numbers read back exactly from twelve digits, as
// most numbers do.
void Configure(GColumn& column)
{
    // The four IDs, 9101 to 9104, differ so that a column, protector, error or group ID read into
    // the wrong field shows up.
    column.SetID(9101);
    column.SetName(L"Velocity <x>", false);
    column.SetShortName(L"v");
    column.SetColor(GXColor::GetStandardColor(3));
    column.SetUseDecimalPlaces(true);
    column.SetAutomaticDecimal(false);
    column.SetPrecision(3);
    column.SetThickLines(true);
    column.SetUnits(L"m/s<2>");
    column.SetCollectionTimeUnit(2);
    column.SetLocked(true);
    column.SetUserEditable(false);
    // A role makes a number column: the role comes first.
    column.SetGeoRole(4, 1);
    column.SetDataType(1);
    column.SetStartTime(1700000000);
    column.SetTimeOfDayFormat(L"hh:mm");
    column.SetUserCreated(false);
    column.SetPointStyle(3);
    column.SetPointSize(5);
    column.SetPointInterval(10);
    column.SetAutomaticInterval(true);
    column.SetUseProtectorColumn(true);
    column.SetProtectorColumnID(9102);
    column.SetUseErrorCalculations(true);
    column.SetErrorFixed(false);
    column.SetErrorConstant(false);
    column.SetErrorValue(0.125);
    column.SetErrorColumnID(9103);
    column.SetForceScientific(true);
    column.SetSensorColumn(true);
    column.SetSensorInputColumn(true);
    column.SetAllowUserDelete(false);
    column.SetMatchTag(L"Time");
    column.SetStartCollectTime(-5);
    // The settings stay; the values generated give way to the cells below.
    column.GenerateData(1, 0.5, 0.333333333333, 1e-5, 7, 25);
    column.ClearData(false);
    column.SetShowLiveReadout(true);
    column.SetGroupID(9104);
    Fill(column,
         {Num(1.5), Num(0.0), Num(-2.5e-7), Num(-123456789012000.0), Num(0.333333333333), Num(1e99),
          Num(2.25, GCell::kStruckOut), Num(kNaN), Num(kNaN, GCell::kStruckOut), Num(1e-5, GCell::kStruckOut),
          Text(L"abc"), Text(L"R&D <b>\r\nnext &#10;"), Text(L"old", GCell::kStruckOut)});
    // The text lands in row 13, after the thirteen cells above, and is blanked at once. This
    // leaves a blank last cell, which does not come back on reading.
    column.AppendText(L"blank me");
    column.ClearCells(13, 13);
}
} // namespace

TEST_F(ColumnDocument, AColumnIsWrittenByteForByteUnderAnyUserLocale)
{
    GColumn* column = NewColumn(L"Velocity");
    Configure(*column);
    TestFolder folder;
    const std::string plain = WriteToFile(folder, [&](std::wostream& s) { column->WriteToXDUDStream(s); });
    ExpectGolden("ColumnBlock.tvrk", plain);
    {
        // The comma setting lasts to the end of this block. The second file has to match the first
        // one byte for byte, whatever the user's decimal sign.
        ScopedCommaUser comma(*mBrain.GetPreferences());
        EXPECT_EQ(plain, WriteToFile(folder, [&](std::wostream& s) { column->WriteToXDUDStream(s); }));
    }
}

TEST_F(ColumnDocument, EverySettingReadsBack)
{
    GColumn* written = NewColumn(L"Velocity");
    Configure(*written);
    // Set to true so that reading has something to change: the block carries a live readout
    // setting, and reading that tag clears the flag.
    mDocument->SetNoLiveReadoutSettings(true);
    GColumn* read = ReadColumn(Write(*written));

    EXPECT_FALSE(mDocument->GetNoLiveReadoutSettings());
    EXPECT_EQ(L"Velocity <x>", read->GetName());
    EXPECT_EQ(L"v", read->GetShortName());
    EXPECT_EQ(3, read->GetColor().standardIndex);
    EXPECT_EQ(3, read->GetPrecision());
    EXPECT_FALSE(read->GetAutomaticDecimal());
    EXPECT_TRUE(read->GetThickLines());
    EXPECT_EQ(L"m/s<2>", read->GetUnits());
    EXPECT_EQ(2, read->GetCollectionTimeUnit());
    EXPECT_TRUE(read->GetLocked());
    EXPECT_FALSE(read->GetUserEditable());
    EXPECT_EQ(1, read->GetDataType());
    EXPECT_EQ(1700000000, read->GetStartTime());
    EXPECT_EQ(L"hh:mm", read->GetTimeOfDayFormat());
    EXPECT_EQ(4, read->GetGeoRole());
    EXPECT_EQ(1, read->GetGeoDisplay());
    EXPECT_FALSE(read->GetUserCreated());
    EXPECT_EQ(3, read->GetPointStyle());
    EXPECT_EQ(5, read->GetPointSize());
    EXPECT_EQ(10, read->GetPointInterval());
    EXPECT_TRUE(read->GetAutomaticInterval()); // the later tag wins
    EXPECT_TRUE(read->GetUseProtectorColumn());
    EXPECT_EQ(9102, read->GetProtectorColumnID());
    EXPECT_TRUE(read->GetUseErrorCalculations());
    EXPECT_FALSE(read->GetErrorFixed());
    EXPECT_FALSE(read->GetErrorConstant());
    EXPECT_EQ(0.125, read->GetErrorValue());
    EXPECT_EQ(9103, read->GetErrorColumnID());
    EXPECT_TRUE(read->GetForceScientific());
    EXPECT_TRUE(read->GetSensorColumn());
    EXPECT_TRUE(read->GetSensorInputColumn());
    EXPECT_FALSE(read->GetAllowUserDelete());
    EXPECT_EQ(L"Time", read->GetMatchTag());
    EXPECT_EQ(-5, read->GetStartCollectTime());
    // These come back from the one GenerateData call: type 1, from 0.5 to 0.333333333333 by 1e-5,
    // names starting at 7, 25 in number. Clearing the values afterwards kept them.
    EXPECT_TRUE(read->GetGenerateValues());
    EXPECT_EQ(1, read->GetGenerateType());
    EXPECT_EQ(0.5, read->GetGenerateStart());
    EXPECT_EQ(0.333333333333, read->GetGenerateEnd());
    EXPECT_EQ(1e-5, read->GetGenerateIncrement());
    EXPECT_EQ(7, read->GetNameStart());
    EXPECT_EQ(25, read->GetNumber());
    EXPECT_TRUE(read->GetShowLiveReadout());
    EXPECT_EQ(9104, read->GetGroupID());
    EXPECT_EQ(0, read->GetLastDataCollectedMode());

    // Blanks before a cell come back as missing numbers, trailing blanks not
    // at all; every missing number stays one, struck out or not.
    ExpectCells({Num(1.5), Num(0.0), Num(-2.5e-7), Num(-123456789012000.0), Num(0.333333333333), Num(1e99),
                 Num(2.25, GCell::kStruckOut), Num(kNaN), Num(kNaN, GCell::kStruckOut),
                 Num(1e-5, GCell::kStruckOut), Text(L"abc"), Text(L"R&D <b>\r\nnext &#10;"),
                 Text(L"old", GCell::kStruckOut)},
                *read);
}

TEST_F(ColumnDocument, CellLinesOfTheMixedColumn)
{
    GColumn* column = NewColumn(L"Mixed");
    Fill(*column, {Num(1.5), Num(7.0), Num(2.25, GCell::kStruckOut), Text(L"abc"), Num(kNaN)});
    column->ClearCells(1, 1);
    const std::wstring blank = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
    // A plain valid number is written bare. Other cells get Z, the state, the kind and a colon:
    // state 1 is valid, 2 blank and 3 struck out; kind 1 is a number and 2 a text. A valid missing
    // number has nothing after its colon.
    EXPECT_EQ((std::vector<std::wstring>{L"1.5", L"Z2 2:" + blank, L"Z3 1:2.25", L"Z1 2:abc", L"Z1 1:"}),
              CellLines(Write(*column)));
    ExpectCells({Num(1.5), Num(kNaN), Num(2.25, GCell::kStruckOut), Text(L"abc"), Num(kNaN)},
                *ReadColumn(Write(*column)));

    // Blank cells at the end are dropped; an empty column is one blank cell.
    column->ClearCells(3, 4);
    ExpectCells({Num(1.5), Num(kNaN), Num(2.25, GCell::kStruckOut)}, *ReadColumn(Write(*column)));
    column->ClearData(false);
    // The one line written stands for no data: as a blank at the end it is dropped again, so the
    // column read back has no cells.
    EXPECT_EQ(std::vector<std::wstring>{L"Z2 1:"}, CellLines(Write(*column)));
    EXPECT_EQ(0u, ReadColumn(Write(*column))->GetNumCells());
}

TEST_F(ColumnDocument, TextCellsStayOnTheirLineAndInsideTheirBlock)
{
    GColumn* column = NewColumn(L"Notes");
    // The texts hold things the line format uses itself, such as line breaks, a closing tag,
    // character references and the colon after state and kind.
    const std::vector<std::wstring> texts = {L"two\nlines",       L"cr\ronly",    L"</ColumnCells>",
                                             L"R&D & more",       L"&#10; typed", L"&#x41;&#",
                                             L"tab\tand blanks ", L"Z9 9:colon:", L"\x263A \xFC"};
    for (const std::wstring& text : texts)
        column->AppendText(text);
    const std::vector<std::wstring> lines = CellLines(Write(*column));
    EXPECT_EQ(texts.size(), lines.size());
    EXPECT_EQ(L"Z1 2:two&#10;lines", lines[0]);
    // Escaping the first character is enough: the end tag no longer appears in the cell, so the
    // reader does not stop there.
    EXPECT_EQ(L"Z1 2:&#60;/ColumnCells>", lines[2]);
    EXPECT_EQ(L"Z1 2:R&D & more", lines[3]); // ordinary texts are written as they are
    // An & followed by # would read as a character reference, so here the & itself becomes &#38;.
    // In the text before, an & followed by a letter or a blank stays as it is.
    EXPECT_EQ(L"Z1 2:&#38;#10; typed", lines[4]);

    GColumn* read = ReadColumn(Write(*column));
    ASSERT_EQ(texts.size(), read->GetNumCells());
    for (std::uint32_t row = 0; row < texts.size(); ++row)
        EXPECT_EQ(texts[row], read->GetCellText(row)) << row;
}

TEST_F(ColumnDocument, CellLinesOfOlderAndOtherDocuments)
{
    const std::wstring nan = GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER");
    struct Case
    {
        const wchar_t* name;
        std::wstring lines;
        bool textColumn;
        std::vector<GCell> cells;
    };
    // Numbers are brought into range on reading: 1e+300 becomes 1e99 and 1e-200 becomes 1.1e-99. A
    // number line keeps the number at its start, so 12abc gives 12, while abc becomes a text on a
    // marked line and a missing number on a bare one. In a text column a marked number with a
    // value turns into a text, a bare one does not.
    const Case cases[] = {
        {L"plain numbers and their exponents",
         L"1.5\n-2E-005\n1e+300\n  4.25  \n",
         false,
         {Num(1.5), Num(-2e-5), Num(1e99), Num(4.25)}},
        {L"a plain line keeps what it read", L"2.5abc\nabc\n", false, {Num(2.5), Num(kNaN)}},
        {L"runs of line breaks and CR LF", L"\r\n\r\n1\r\n\r\r2\n\n", false, {Num(1), Num(2)}},
        {L"missing-number marks",
         L"Z1 1:#NaN\nZ3 1:#\nZ3 1:" + nan + L"\nZ1 1:\n",
         false,
         {Num(kNaN), Num(kNaN, GCell::kStruckOut), Num(kNaN, GCell::kStruckOut), Num(kNaN)}},
        {L"a number line that holds text",
         L"Z1 1:abc\nZ3 1:12abc\n",
         false,
         {Text(L"abc"), Num(12, GCell::kStruckOut)}},
        {L"a text line that holds a number", L"Z1 2:12\n", false, {Text(L"12")}},
        {L"blanks in the middle", L"Z2 2:\nZ2 1:\n3\nZ2 2:x\n", false, {Num(kNaN), Num(kNaN), Num(3)}},
        {L"no colon: the whole line", L"Z3 2\n", false, {Text(L"Z3 2", GCell::kStruckOut)}},
        {L"states that no cell has read as valid",
         L"Z0 1:5\nZ9 2:x\nZ-3 1:\nZ2147483647 1:7\n",
         false,
         {Num(5), Text(L"x"), Num(kNaN), Num(7)}},
        {L"numbers followed by other characters are limited as whole ones",
         L"1.5e+100.\n-2e300x\n1e-200y\nZ3 1:1.5e+100.\nZ1 1:-7e+200 m\n",
         false,
         {Num(1e99), Num(-1e99), Num(1.1e-99), Num(1e99, GCell::kStruckOut), Num(-1e99)}},
        {L"lines of blanks are passed over", L"  \n1\n \t \n2\n", false, {Num(1), Num(2)}},
        {L"a text column",
         L"1.5\nZ1 1:2.5\nZ3 1:2.25\nZ1 2:abc\nZ1 1:\n",
         true,
         {Num(1.5), Text(L"2.5"), Text(L"2.25", GCell::kStruckOut), Text(L"abc"), Num(kNaN)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.name));
        ExpectCells(c.cells, *ReadColumn(CellsBlock(c.lines, c.textColumn)));
    }
}

TEST_F(ColumnDocument, ReadCellsSetTheAutomaticPrecisionAndTellTheSource)
{
    Listener source;
    std::wstring block = CellsBlock(L"1.25\nZ3 1:0.125\n");
    // The listener plays the data source through its ID. Its tag goes in ahead of the cells, so
    // that the column knows whom to tell when they are read.
    block.insert(block.find(L"<ColumnCells>"),
                 L"<DataObjectDataSource>" + std::to_wstring(source.GetID()) + L"</DataObjectDataSource>\n");
    GColumn* column = ReadColumn(block);
    EXPECT_EQ(3, column->GetPrecision());
    EXPECT_TRUE(source.Messages().empty()); // posted, not sent
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(std::vector<int>{504}, source.Messages());
}

TEST_F(ColumnDocument, TagsThatOnlyReadingKnows)
{
    struct Case
    {
        const wchar_t* tags;
        std::function<void(GColumn&)> check;
    };
    const Case cases[] = {
        {L"<ColumnAutoIDSensorColumn>1</ColumnAutoIDSensorColumn>"
         L"<ColumnAutoIDSensorInputColumn>1</ColumnAutoIDSensorInputColumn>"
         L"<ColumnAutoIDAllowUserDelete>0</ColumnAutoIDAllowUserDelete>"
         L"<ColumnAutoIDInstanceID>Sensor7</ColumnAutoIDInstanceID>",
         [](GColumn& c)
         {
             EXPECT_TRUE(c.GetSensorColumn());
             EXPECT_TRUE(c.GetSensorInputColumn());
             EXPECT_FALSE(c.GetAllowUserDelete());
             EXPECT_EQ(L"Sensor7", c.GetMatchTag());
         }},
        {L"<ColumnDataType>2</ColumnDataType><ColumnTreatAsText>0</ColumnTreatAsText>",
         [](GColumn& c) { EXPECT_EQ(2, c.GetDataType()); }},
        {L"<ColumnTreatAsText>1</ColumnTreatAsText>", [](GColumn& c) { EXPECT_EQ(4, c.GetDataType()); }},
        {L"<ColumnDisplayPPIntervalAuto>1</ColumnDisplayPPIntervalAuto>"
         L"<ColumnDisplayPPInterval>7</ColumnDisplayPPInterval>",
         [](GColumn& c)
         {
             // The interval tag comes second and turns the automatic interval off again. Its value
             // 7 is taken as 5, so not every number is kept as an interval.
             EXPECT_EQ(5, c.GetPointInterval());
             EXPECT_FALSE(c.GetAutomaticInterval());
         }},
        {L"<ColumnStart>abc</ColumnStart><ColumnEnd>1e999</ColumnEnd><ColumnIncrement>2.5</ColumnIncrement>",
         [](GColumn& c)
         {
             // Text without a number and a number too large for a double both read as 0.
             EXPECT_EQ(0.0, c.GetGenerateStart());
             EXPECT_EQ(0.0, c.GetGenerateEnd());
             EXPECT_EQ(2.5, c.GetGenerateIncrement());
         }},
        {L"<ColumnProtected>2</ColumnProtected><ColumnUserEditable>yes</ColumnUserEditable>",
         [](GColumn& c)
         {
             // Neither 2 nor the word yes counts as true here.
             EXPECT_FALSE(c.GetLocked());
             EXPECT_FALSE(c.GetUserEditable());
         }},
        {L"<GaugetonCalcEquation>a*b</GaugetonCalcEquation><ColumnType>7</ColumnType>"
         L"<Unknown>x</Unknown><ColumnNumber>3</ColumnNumber>",
         [](GColumn& c)
         {
             // A tag named Unknown does not stop the reading: the number after it still arrives.
             EXPECT_EQ(L"a*b", c.GetGaugetonCalcEquation());
             EXPECT_EQ(3, c.GetNumber());
         }},
        // No more decimals than the program shows.
        {L"<DataObjectPrecisionDecimal>1</DataObjectPrecisionDecimal>"
         L"<DataObjectPrecision>2147483647</DataObjectPrecision>",
         [](GColumn& c) { EXPECT_EQ(15, c.GetPrecision()); }},
        {L"<DataObjectPrecision>-4</DataObjectPrecision>",
         [](GColumn& c) { EXPECT_EQ(0, c.GetPrecision()); }},
        {L"<ColumnGeoRole>lon</ColumnGeoRole><ColumnGeoDisplay>UTM</ColumnGeoDisplay>",
         [](GColumn& c)
         {
             EXPECT_EQ(2, c.GetGeoRole());
             EXPECT_EQ(2, c.GetGeoDisplay());
         }},
        {L"<ColumnGeoRole>north</ColumnGeoRole><ColumnGeoDisplay>dm</ColumnGeoDisplay>",
         [](GColumn& c)
         {
             // Words that are not known give 0 for both settings.
             EXPECT_EQ(0, c.GetGeoRole());
             EXPECT_EQ(0, c.GetGeoDisplay());
         }},
        // Times of any size; the 32-bit values of older documents as they are.
        {L"<StartTime>4294967301</StartTime><ColumnStartCollectTime>-2147483648</ColumnStartCollectTime>",
         [](GColumn& c)
         {
             // 4294967301 is 2^32 + 5, which 32 bits would cut down to 5. The other value is the
             // lowest a signed 32-bit number holds, and it stays negative.
             EXPECT_EQ(4294967301LL, c.GetStartTime());
             EXPECT_EQ(-2147483648LL, c.GetStartCollectTime());
         }},
        {L"<StartTime>99999999999999999999</StartTime><ColumnStartCollectTime> 12x</ColumnStartCollectTime>",
         [](GColumn& c)
         {
             // A number too large for 64 bits reads as 0. Leading blanks are skipped and reading
             // stops at the first character that does not belong to the number, so " 12x" gives
             // 12.
             EXPECT_EQ(0, c.GetStartTime());
             EXPECT_EQ(12, c.GetStartCollectTime());
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.tags));
        GColumn* column = ReadColumn(L"<DataColumn>\n" + std::wstring(c.tags) + L"\n</DataColumn>\n");
        c.check(*column);
    }
}

TEST_F(ColumnDocument, TimesKeepAllTheirBits)
{
    GColumn* column = NewColumn(L"Clock");
    struct Case
    {
        std::int64_t seconds;
        std::wstring text;
    };
    for (const Case& c : {Case{5, L"5"}, Case{-7, L"-7"}, Case{2147483647, L"2147483647"},
                          Case{(1LL << 32) + 5, L"4294967301"}, Case{-(1LL << 40), L"-1099511627776"}})
    {
        column->SetStartTime(c.seconds);
        column->SetStartCollectTime(c.seconds);
        const std::wstring block = Write(*column);
        // The text is checked as well as the number read back, so an error that writing and
        // reading share cannot cancel out.
        EXPECT_NE(std::wstring::npos, block.find(L"<StartTime>" + c.text + L"</StartTime>"));
        EXPECT_NE(std::wstring::npos,
                  block.find(L"<ColumnStartCollectTime>" + c.text + L"</ColumnStartCollectTime>"));
        GColumn* read = ReadColumn(block);
        EXPECT_EQ(c.seconds, read->GetStartTime());
        EXPECT_EQ(c.seconds, read->GetStartCollectTime());
    }
}

TEST_F(ColumnDocument, WhatEachSaveLeavesOut)
{
    GColumn* column = NewColumn(L"Data");
    Fill(*column, {Num(1), Num(2), Num(3)});
    // Looks for the tag instead of counting lines, because a column whose cells are left out
    // differs from an empty one, which still writes its cells block.
    auto hasCells = [&] { return Write(*column).find(L"<ColumnCells>") != std::wstring::npos; };

    // The collection time unit only when it is set.
    column->SetCollectionTimeUnit(-1);
    EXPECT_EQ(std::wstring::npos, Write(*column).find(L"ColumnCollectionTimeUnit"));

    struct Case
    {
        int purpose;
        bool computed;
        bool cells;
    };
    GCalcColumnSource source(nullptr);
    // Purpose 1 leaves the cells out for both kinds of column; a column with a source keeps them
    // just for purpose 2.
    for (const Case& c :
         {Case{0, false, true}, Case{1, false, false}, Case{2, false, true}, Case{3, false, true},
          Case{0, true, false}, Case{1, true, false}, Case{2, true, true}, Case{3, true, false}})
    {
        mDocument->SetSavePurpose(c.purpose);
        // ID 0 means no source, so the column counts as plain.
        column->SetDataSourceID(c.computed ? source.GetID() : 0);
        EXPECT_EQ(c.cells, hasCells()) << c.purpose << c.computed;
    }
    // The last case left a computed column whose cells are not written. Purpose and source are put
    // back, so that the two messages alone decide below.
    mDocument->SetSavePurpose(0);
    column->SetDataSourceID(0);
    // Message 602 turns the writing of cells off and 601 turns it on again.
    column->Message(602, nullptr);
    EXPECT_FALSE(hasCells());
    column->Message(601, nullptr);
    EXPECT_TRUE(hasCells());

    // A column whose writing is off writes nothing at all.
    bool off = false;
    // The message takes the address of a bool. After it even the DataColumn tags are missing from
    // the text.
    column->Message(37, &off);
    EXPECT_EQ(L"", Write(*column));
}

TEST_F(ColumnDocument, TheSaveProgressAdvancesByWholeColumns)
{
    auto* monitor = new GProgressMonitor(false);
    mDocument->SetSaveProgressMonitor(monitor);
    // The monitor starts at 10, so the test sees the three cells added to it, 10 + 3 = 13, and not
    // a value set outright.
    monitor->SetValue(10);
    GColumn* column = NewColumn(L"Data");
    Fill(*column, {Num(1), Num(2), Num(3)});
    Write(*column);
    EXPECT_EQ(13u, monitor->GetValue());
    mDocument->SetSavePurpose(1); // no cells, no progress
    Write(*column);
    EXPECT_EQ(13u, monitor->GetValue());
    mDocument->SetSaveProgressMonitor(nullptr);
}

// A long column's lines are made side by side, a stretch of rows on each
// thread, and written in order: the file (plain or compressed, under any
// user locale) is byte for byte the one a single thread writes, text cells
// at a stretch's first and last row and across stretches included, and the
// save's monitor ends at the column's rows.
TEST_F(ColumnDocument, ALongColumnWrittenSideBySideIsTheFileOneThreadWrites)
{
    constexpr std::size_t kStretch = GCellLineFormatter::kStretchRows;
    // Three times the constant for side-by-side work makes the column long enough to be shared
    // among threads; the 123 rows more keep the length from being a round multiple.
    const std::size_t rows = 3 * GCellLineFormatter::kSideBySideRows + 123;
    GColumn* plain = NewColumn(L"Plain");
    GColumn* mixed = NewColumn(L"Mixed");
    // Texts sit where two stretches meet: kStretch is the first row of the second stretch, 3 *
    // kStretch - 1 the last of the third, and the four rows around 7 * kStretch run across a
    // border.
    const std::vector<std::size_t> texts = {kStretch,         3 * kStretch - 1, 5 * kStretch + 77,
                                            7 * kStretch - 2, 7 * kStretch - 1, 7 * kStretch,
                                            7 * kStretch + 1, rows - 1};
    for (std::size_t row = 0; row < rows; ++row)
    {
        // The power runs through 41 steps from 1e-20 to 1e20, so the lines vary in length and
        // form.
        const double value = std::sin(static_cast<double>(row)) * std::pow(10.0, static_cast<int>(row % 41) - 20);
        plain->AppendCell(Num(row % 1000 == 999 ? kNaN : value));
        // The first condition that fits wins, so a row listed as a text stays one. Row 10007 is no
        // multiple of 9973 and so becomes a struck-out missing number, which the last check relies
        // on.
        if (std::find(texts.begin(), texts.end(), row) != texts.end())
            mixed->AppendCell(Text(L"label <" + std::to_wstring(row) + L">"));
        else if (row % 9973 == 0)
            mixed->AppendCell(Num(value, GCell::kStruckOut));
        else if (row % 10007 == 0)
            mixed->AppendCell(Num(kNaN, GCell::kStruckOut));
        else if (row % 30011 == 0)
            mixed->AppendCell(Blank());
        else
            mixed->AppendCell(Num(value));
    }
    auto write = [&](GColumn* column, bool compress, bool oneThread)
    {
        // Holding at 0 makes the file with one thread. The hold reaches beyond this lambda, so it
        // is lifted before the return and the next call starts free of it.
        GWorkerThreads::Hold(oneThread ? 0 : GWorkerThreads::kNoHold);
        auto* monitor = new GProgressMonitor(false);
        mDocument->SetSaveProgressMonitor(monitor);
        monitor->SetValue(10);
        TestFolder folder;
        const std::string bytes =
            WriteToFile(folder, [&](std::wostream& s) { column->WriteToXDUDStream(s); }, compress);
        EXPECT_EQ(10 + rows, monitor->GetValue());
        mDocument->SetSaveProgressMonitor(nullptr);
        GWorkerThreads::Hold(GWorkerThreads::kNoHold);
        return bytes;
    };
    for (GColumn* column : {plain, mixed})
        for (const bool compress : {false, true})
        {
            SCOPED_TRACE(std::string(column == plain ? "plain" : "mixed") + (compress ? " compressed" : ""));
            // The file of one thread is made without the comma setting and serves as the measure
            // for both files written side by side.
            const std::string oneThread = write(column, compress, true);
            // Compared inside EXPECT_TRUE, so a difference does not print two whole files.
            EXPECT_TRUE(write(column, compress, false) == oneThread);
            ScopedCommaUser comma(*mBrain.GetPreferences());
            EXPECT_TRUE(write(column, compress, false) == oneThread);
        }
    // The lines are the cells'.
    const std::vector<std::wstring> lines = CellLines(Write(*mixed));
    ASSERT_EQ(rows, lines.size());
    EXPECT_EQ(L"Z1 2:label &#60;" + std::to_wstring(kStretch) + L">", lines[kStretch]);
    // A struck-out missing number has NaN after its colon, unlike a valid one, which has nothing
    // there.
    EXPECT_EQ(L"Z3 1:NaN", lines[10007]);
}

TEST_F(ColumnDocument, NumbersAreWrittenAsTheStreamWritesThem)
{
    // Writing does not bring numbers into range as reading does: 1e100 and 5e-324 are written as
    // they are. 999999999999.5 is a rounding case: with 12 digits it goes up to 1e+12 and takes
    // the form with an exponent.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.5,
                             0.1,
                             1.0 / 3.0,
                             2.0 / 3.0,
                             1e-5,
                             1e-4,
                             123456.,
                             1e11,
                             1e12,
                             1.5e12,
                             1e15,
                             1e100,
                             1e-300,
                             5e-324,
                             1.7e308,
                             1e-100,
                             12345678,
                             0.00001234,
                             -9.87654321e-123,
                             99999999999.95,
                             999999999999.5};
    for (int precision : {12, 6, 1, 17})
    {
        GColumn* column = NewColumn(L"Numbers");
        for (double value : values)
            column->AppendCell(Num(value));
        const std::wstring block =
            WriteToText([&](std::wostream& s) { column->WriteToXDUDStream(s); }, precision);
        const std::vector<std::wstring> lines = CellLines(block);
        ASSERT_EQ(std::size(values), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            std::wostringstream expected;
            // A new stream takes the global locale; the file locale makes the expected text follow
            // the number format of documents instead.
            expected.imbue(GFileNumberFacet::GetFileLocale());
            expected.precision(precision);
            expected << values[i];
            EXPECT_EQ(expected.str(), lines[i]) << precision << " " << values[i];
        }
    }
    // A stream with other settings writes with them.
    GColumn* column = NewColumn(L"Fixed");
    column->AppendCell(Num(1.5));
    const std::wstring block = WriteToText(
        [&](std::wostream& s)
        {
            // With three fixed places 1.5 becomes 1.500, so the writer has to follow the stream's
            // number format and not just its precision.
            s.setf(std::ios::fixed, std::ios::floatfield);
            s.precision(3);
            column->WriteToXDUDStream(s);
        });
    EXPECT_EQ(std::vector<std::wstring>{L"1.500"}, CellLines(block));
}

TEST_F(ColumnDocument, ReadingBroadcastsNothing)
{
    GColumn* column = NewColumn(L"Data");
    Configure(*column);
    const std::wstring block = Write(*column);
    Listen(*column);
    GColumn* other = NewColumn(L"Other");
    Listen(*other);
    mListener.Clear();
    std::wistringstream stream(block);
    // Reads by hand instead of with ReadColumn, because the column has to exist and be listened to
    // before reading begins. The opening tag is taken first, as ReadFromFile starts inside the
    // block.
    GFileIO reader(stream, 0, L"test");
    reader.GetNextTag();
    // The cast gives the largest 32-bit number, so the rows go however many there are. The
    // messages this causes are cleared next, so that the check sees those of the reading alone.
    other->DeleteRows(0, static_cast<std::uint32_t>(-1));
    mListener.Clear();
    other->ReadFromFile(reader);
    EXPECT_TRUE(mListener.Messages().empty());
    EXPECT_EQ(1, other->GetBroadcastCount());
}

TEST_F(ColumnDocument, ALiveReadoutSettingNeedsTheDocument)
{
    // The document leaves its parent before it is deleted, so the brain does not keep a child that
    // is gone.
    mBrain.RemoveChildByID(mDocument->GetID());
    delete mDocument;
    // With no document about, the tag stops the reading with an assertion, because handling it
    // changes a document setting, as EverySettingReadsBack shows.
    EXPECT_ASSERTION(
        ReadColumn(L"<DataColumn>\n<ColumnShowLiveReadout>1</ColumnShowLiveReadout>\n</DataColumn>\n"),
        "GColumn::ProcessTag");
}
