// The text import: files in the program's own tabbed layout, the counted
// layout, a stored configuration's table, comma-separated values and plain
// columns of numbers become data sets, through messages 495 and 496 as the
// application sends them.
#include "DataCommandsTestSupport.h"
#include "CellsOfTheDocument.h"
#include "DocumentTestSupport.h"
#include "ModalDialogs.h"

#include "CWinFileDialogs.h"
#include "GDataSet.h"
#include "GTextImportSource.h"
#include "GXColor.h"
#include "STextImportRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{
using Texts = std::vector<std::wstring>;

// Number cells as their shortest text, text cells in single quotes.
Texts Cells(const GColumn& column)
{
    Texts cells;
    for (const GCell& cell : column.GetCells())
    {
        if (cell.kind == GCell::kText)
        {
            cells.push_back(L"'" + cell.text + L"'");
            continue;
        }
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, cell.value);
        cells.push_back(GTextUtils::ConvertNarrowToWide(std::string(buffer, written.ptr)));
    }
    return cells;
}

// Answers the open dialog for the scope: cancelled, or with the path.
class ScopedOpenAnswer
{
public:
    explicit ScopedOpenAnswer(std::optional<std::wstring> path)
    {
        CWinFileDialogs::SetAnswerer(
            [this, path](const CWinFileDialogs::Request& request, std::wstring* chosen)
            {
                mTitles.push_back(request.title);
                if (path)
                    *chosen = *path;
                return path.has_value();
            });
    }
    ~ScopedOpenAnswer() { CWinFileDialogs::SetAnswerer(nullptr); }
    ScopedOpenAnswer(const ScopedOpenAnswer&) = delete;
    ScopedOpenAnswer& operator=(const ScopedOpenAnswer&) = delete;
    Texts mTitles;
};

class TextImport : public DataCommandsTest
{
protected:
    TextImport() { GFileIO::InitTagTypes(); }

    // Writes the bytes as the named file of the test's folder; its path.
    std::wstring File(const std::string& name, const std::string& bytes)
    {
        TestFolder::WriteBytes(mFolder.Path() / name, bytes);
        return mFolder.Wide(name);
    }
    std::wstring File(const std::string& name, const std::wstring& text)
    {
        return File(name, GTextUtils::ConvertWideToNarrow(text));
    }

    // Message 495 (text) or 496 (comma-separated) with a request for the path.
    int Import(const std::wstring& path, int message = 495)
    {
        STextImportRequest request;
        request.filePath = path;
        request.recordUndo = true;
        return mBrain.Message(message, &request);
    }

    std::vector<GDataSet*> DataSets() const
    {
        std::vector<GDataSet*> dataSets;
        for (int id : mWorld->GetChildIDVectorOfType(65))
            dataSets.push_back(mWorld->GetDataSet(id));
        return dataSets;
    }
    std::vector<GColumn*> Columns(const GDataSet* dataSet) const
    {
        std::vector<GColumn*> columns;
        for (int id : mWorld->GetColumnIDsOfDataSet(dataSet->GetID()))
            columns.push_back(mWorld->GetColumn(id));
        return columns;
    }
    // Per column: name, short name, units, then the cells.
    std::vector<Texts> Describe(const GDataSet* dataSet) const
    {
        std::vector<Texts> described;
        for (GColumn* column : Columns(dataSet))
        {
            Texts entry{column->GetName(), column->GetShortName(), column->GetUnits()};
            for (const std::wstring& cell : Cells(*column))
                entry.push_back(cell);
            described.push_back(entry);
        }
        return described;
    }

    GColumn* AddFilledColumn(GDataSet* dataSet, const std::wstring& name, const std::wstring& shortName,
                             const std::wstring& units, const std::vector<GCell>& cells)
    {
        GColumn* column = AddColumn(dataSet, name);
        column->SetShortName(shortName);
        column->SetUnits(units);
        Fill(*column, cells);
        return column;
    }

    GPreferences& Prefs() { return *mBrain.GetPreferences(); }

    TestFolder mFolder;
};

} // namespace

TEST_F(TextImport, TheTabbedExportOfTwoDataSetsComesBackAsTheSameDataSets)
{
    GDataSet* first = AddSet(L"Läufe 1");
    AddFilledColumn(first, L"Zeit", L"t", L"s", {Num(0), Num(0.5), Num(1.25)});
    AddFilledColumn(first, L"Weg, gesamt", L"x", L"", {Num(-2), Num(1e-3), Num(3)});
    AddFilledColumn(first, L"Kraft", L"F", L"\u00B5N", {Num(7), Text(L"über"), Num(9)});
    GDataSet* second = AddSet(L"Run 2");
    // One column without short name and units: its header lines are empty.
    AddFilledColumn(second, L"Count", L"", L"", {Num(4), Num(5), Num(6), Num(7)});
    const std::vector<std::vector<Texts>> before{Describe(first), Describe(second)};

    GFileRef file(mFolder.Wide("runs.txt"), 0);
    ASSERT_TRUE(file.OSOpenFStream(GFileRef::kOut, false));
    mWorld->ExportDataSetsAsText(*file.GetStream(), nullptr);
    ASSERT_TRUE(file.CloseFStream());
    mWorld->DeleteAllDataSets();

    ASSERT_EQ(0, Import(file.GetPath()));
    const std::vector<GDataSet*> imported = DataSets();
    ASSERT_EQ(2u, imported.size());
    EXPECT_EQ(L"Läufe 1", imported[0]->GetName());
    EXPECT_EQ(L"Run 2", imported[1]->GetName());
    EXPECT_EQ(before[0], Describe(imported[0]));
    EXPECT_EQ(before[1], Describe(imported[1]));
    EXPECT_EQ(file.GetPath(), imported[0]->GetSourceName());
    // One undo step, and the browser shows both new data sets.
    EXPECT_EQ(Texts{Str(L"ZUZI_FILEIMPORTTEXT")}, mBrain.mUndoTitles);
    EXPECT_EQ((std::vector<std::int32_t>{imported[0]->GetID(), imported[1]->GetID()}),
              mBrain.mSelectionBack.expanded);
}

TEST_F(TextImport, OurCSVExportImportsBackAsWritten)
{
    GDataSet* run = AddSet(L"Run 1");
    // The export writes numbers as shown: with enough decimals they come back whole.
    AddFilledColumn(run, L"Time", L"t", L"s", {Num(0), Num(0.5), Num(1)})->SetPrecision(1);
    AddFilledColumn(run, L"Speed, m/s", L"v", L"", {Num(1.25), Num(-2), Num(0.75)})->SetPrecision(2);
    AddFilledColumn(run, L"Note", L"N", L"", {Text(L"a, b"), Text(L"say \"hi\""), Text(L"two\nlines")});
    // A second run's time: its header names its run, the import its own.
    AddFilledColumn(AddSet(L"Run 2"), L"Time", L"t", L"min", {Num(2), Num(3), Num(4)})->SetPrecision(0);
    std::wostringstream csv;
    mWorld->CSVExportDataSets(csv, nullptr);
    mWorld->DeleteAllDataSets();

    // A byte-order mark, as other programs write one, is not part of the first name.
    const std::wstring path = File("runs.csv", "\xEF\xBB\xBF" + GTextUtils::ConvertWideToNarrow(csv.str()));
    ASSERT_EQ(0, Import(path, 496));
    const std::vector<GDataSet*> imported = DataSets();
    ASSERT_EQ(1u, imported.size());
    EXPECT_EQ(L"runs", imported[0]->GetName());
    const std::vector<GColumn*> columns = Columns(imported[0]);
    ASSERT_EQ(4u, columns.size());
    EXPECT_EQ(L"Time", columns[0]->GetName());
    EXPECT_EQ(L"s", columns[0]->GetUnits()) << "the units the header gives";
    EXPECT_EQ(L"Speed, m/s", columns[1]->GetName());
    EXPECT_EQ(Str(L"ZUZI_DEFAULT_UNITS"), columns[1]->GetUnits());
    EXPECT_EQ(L"Note", columns[2]->GetName());
    EXPECT_NE(L"Time", columns[3]->GetName()) << "the second run's time is a column of its own";
    EXPECT_NE(std::wstring::npos, columns[3]->GetName().find(L"Time"));
    EXPECT_EQ(L"min", columns[3]->GetUnits());
    EXPECT_EQ((Texts{L"0", L"0.5", L"1"}), Cells(*columns[0]));
    EXPECT_EQ((Texts{L"1.25", L"-2", L"0.75"}), Cells(*columns[1]));
    EXPECT_EQ((Texts{L"'a, b'", L"'say \"hi\"'", L"'two\nlines'"}), Cells(*columns[2]));
    EXPECT_EQ((Texts{L"2", L"3", L"4"}), Cells(*columns[3]));
}

TEST_F(TextImport, CSVFieldsAreReadAsQuotedFieldsAndNamesHoldNoQuotes)
{
    struct Case
    {
        const char* text;
        Texts names;
        std::vector<Texts> cells;
    } cases[] = {
        // The header of two quoted names, one holding a comma.
        {"\"Time (s)\",\"Speed, m/s\"\r\n1,2\r\n", {L"Time (s)", L"Speed, m/s"}, {{L"1"}, {L"2"}}},
        // Doubled quotes, a quoted line break, a missing cell, a blank line.
        {"a,b\n\"x \"\"y\"\"\",\"1\n2\"\n\n3\n", {L"a", L"b"}, {{L"'x \"y\"'", L"3"}, {L"'1\n2'", L"''"}}},
        // A separator marks the program's own heading, "run|name": the
        // run goes (no name holds one); a comma ending the header names no
        // column.
        {"\"p|q\",r,\n5,6,\n", {L"q", L"r"}, {{L"5"}, {L"6"}}},
        // An unclosed quote takes the rest of the text.
        {"h\n\"open,1\n2\n", {L"h"}, {{L"'open,1\n2'"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        mWorld->DeleteAllDataSets();
        ASSERT_EQ(0, Import(File("values.csv", std::string(c.text)), 496));
        const std::vector<GColumn*> columns = Columns(DataSets().at(0));
        ASSERT_EQ(c.names.size(), columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            EXPECT_EQ(c.names[i], columns[i]->GetName());
            EXPECT_EQ(c.names[i], columns[i]->GetShortName());
            EXPECT_EQ(c.cells[i], Cells(*columns[i]));
        }
    }
}

TEST_F(TextImport, FilesAreReadAsUTF8UnlessTheyAreNot)
{
    const std::string tabbed = "Dunmar Rozo Text Format 2\r\nf.txt 1 .\r\nLauf\r\nZeit\tGr\xC3\xB6\xC3\x9F"
                               "e\r\nt\tg\r\ns\t\xC2\xB5m\r\n\r\n1\t2\r\n";
    struct Case
    {
        std::string bytes;
        std::wstring second;
        std::wstring units;
    } cases[] = {
        {tabbed, L"Größe", L"µm"},
        {"\xEF\xBB\xBF" + tabbed, L"Größe", L"µm"},
        // Windows-1252: o umlaut, sharp s, micro sign and the euro sign at 0x80.
        {"Dunmar Rozo Text Format 2\r\nf.txt 1 .\r\nLauf\r\nZeit\tGr\xF6\xDF"
         "e\x80\r\nt\tg\r\ns\t\xB5m\r\n\r\n1\t2\r\n",
         L"Größe€", L"µm"},
    };
    for (const Case& c : cases)
    {
        mWorld->DeleteAllDataSets();
        ASSERT_EQ(0, Import(File("text.txt", c.bytes)));
        const std::vector<GColumn*> columns = Columns(DataSets().at(0));
        ASSERT_EQ(2u, columns.size());
        EXPECT_EQ(L"Zeit", columns[0]->GetName());
        EXPECT_EQ(c.second, columns[1]->GetName());
        EXPECT_EQ(c.units, columns[1]->GetUnits());
    }
    EXPECT_EQ(L"a\u00E9", GTextImportSource::DecodeFileBytes("a\xC3\xA9"));
    EXPECT_EQ(L"a\u00E9", GTextImportSource::DecodeFileBytes("a\xE9"));
    EXPECT_EQ(L"x", GTextImportSource::DecodeFileBytes("\xEF\xBB\xBFx"));
}

// Files of megabytes are held and filled in large blocks (mapped memory, not
// the heap), both the text as read and the text decoded from Windows-1252:
// every row arrives, in order, with the last one whole.
TEST_F(TextImport, AFileOfMegabytesArrivesWhole)
{
    constexpr int kRows = 200000;
    std::string rows;
    char number[32];
    for (int row = 0; row < kRows - 1; ++row)
    {
        rows.append(number, std::to_chars(number, number + sizeof number, row).ptr);
        rows += ',';
        rows.append(number, std::to_chars(number, number + sizeof number, row * 0.25 - 7).ptr);
        rows += "\r\n";
    }
    rows += "199999,Ende\r\n";
    struct Case
    {
        std::string header;
        std::wstring second;
    } cases[] = {{"Zeit,Gr\xC3\xB6\xC3\x9F"
                  "e\r\n",
                  L"Größe"},
                 {"Zeit,Gr\xF6\xDF"
                  "e\r\n",
                  L"Größe"}};
    for (const Case& c : cases)
    {
        mWorld->DeleteAllDataSets();
        ASSERT_EQ(0, Import(File("large.csv", c.header + rows), 496));
        const std::vector<GColumn*> columns = Columns(DataSets().at(0));
        ASSERT_EQ(2u, columns.size());
        EXPECT_EQ(c.second, columns[1]->GetName());
        ASSERT_EQ(static_cast<std::uint32_t>(kRows), columns[0]->GetNumCells());
        ASSERT_EQ(static_cast<std::uint32_t>(kRows), columns[1]->GetNumCells());
        int wrong = 0;
        for (int row = 0; row < kRows - 1; ++row)
            wrong += columns[0]->GetValueAt(static_cast<std::uint32_t>(row)) != row ||
                     columns[1]->GetValueAt(static_cast<std::uint32_t>(row)) != row * 0.25 - 7;
        EXPECT_EQ(0, wrong);
        EXPECT_EQ(199999, columns[0]->GetValueAt(kRows - 1));
        EXPECT_EQ(L"Ende", columns[1]->GetCellText(kRows - 1));
    }
}

// The import appends its cells as blocks and renews the statistics once per
// column; each imported column must be exactly the column that appending
// the same cells one by one makes: cells to the bit, precision, latest value,
// extremes with their rows and the sorted test. Generated files of both
// layouts, with numbers of every size and number of decimals, texts, values
// beyond the largest magnitude, and a column that ends in a text.
TEST_F(TextImport, ImportedColumnsEqualColumnsFilledCellByCell)
{
    std::mt19937 random(55);
    std::uniform_real_distribution<double> spread(-1e4, 1e4);
    constexpr int kRows = 3000;
    constexpr int kColumns = 5;
    // Per column, the cells: a number, or a text when it holds none.
    std::vector<std::vector<std::pair<double, std::string>>> model(kColumns);
    for (int row = 0; row < kRows; ++row)
    {
        const double x = spread(random);
        const double cells[kColumns] = {row * 0.001,                                       // sorted
                                        std::round(x * 1000) / 1000,                       // 3 decimals
                                        row % 500 == 7 ? 1e300 * (row % 2 ? -1 : 1) : x,   // limited
                                        std::round(x),                                     // whole numbers
                                        row == kRows - 1 ? 0.0 : std::fabs(x) * 1e-3 + 1}; // positive
        for (int c = 0; c < kColumns; ++c)
            model[static_cast<std::size_t>(c)].emplace_back(cells[c], std::string());
        if (row % 97 == 5)
            model[3].back().second = "n/a";
    }
    model[4].back().second = "end";

    std::string csv = "A,B,C,D,E\r\n";
    std::string tabbed = "Dunmar Rozo Text Format 2\r\ngenerated.txt 2026-01-01 12:00:00 .\r\nRun\r\n"
                         "A\tB\tC\tD\tE\r\na\tb\tc\td\te\r\nm\tm\tm\tm\tm\r\n\r\n";
    for (int row = 0; row < kRows; ++row)
        for (int c = 0; c < kColumns; ++c)
        {
            const auto& [value, text] = model[static_cast<std::size_t>(c)][static_cast<std::size_t>(row)];
            char number[32];
            const std::string cell =
                text.empty() ? std::string(number, std::to_chars(number, number + sizeof number, value).ptr)
                             : text;
            csv += cell + (c == kColumns - 1 ? "\r\n" : ",");
            tabbed += cell + (c == kColumns - 1 ? "\r\n" : "\t");
        }

    struct Case
    {
        const char* name;
        std::string bytes;
        int message;
    } cases[] = {{"generated.csv", csv, 496}, {"generated.txt", tabbed, 495}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mWorld->DeleteAllDataSets();
        ASSERT_EQ(0, Import(File(c.name, c.bytes), c.message));
        const std::vector<GColumn*> columns = Columns(DataSets().at(0));
        ASSERT_EQ(static_cast<std::size_t>(kColumns), columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            SCOPED_TRACE(i);
            GColumn& imported = *columns[i];
            GColumn expected(nullptr);
            expected.SetAutomaticDecimal(imported.GetAutomaticDecimal());
            expected.SetPrecision(0);
            for (const auto& [value, text] : model[i])
                text.empty() ? expected.AppendValue(value)
                             : expected.AppendText(GTextUtils::ConvertNarrowToWide(text));
            ASSERT_EQ(expected.GetNumCells(), imported.GetNumCells());
            int differing = 0;
            const std::vector<GCell> wantCells = expected.GetCells();
            const std::vector<GCell> gotCells = imported.GetCells();
            for (std::size_t row = 0; row < wantCells.size(); ++row)
            {
                const GCell& want = wantCells[row];
                const GCell& got = gotCells[row];
                differing += std::memcmp(&want.value, &got.value, sizeof(double)) != 0 ||
                             want.kind != got.kind || want.state != got.state || want.text != got.text;
            }
            EXPECT_EQ(0, differing);
            EXPECT_EQ(expected.GetPrecision(), imported.GetPrecision());
            EXPECT_EQ(expected.GetLatestValue(), imported.GetLatestValue());
            EXPECT_EQ(expected.IsSorted(), imported.IsSorted());
            for (const bool positiveOnly : {false, true})
            {
                double wantValue = 0, gotValue = 0;
                std::int32_t wantRow = -2, gotRow = -2;
                ASSERT_EQ(expected.GetMin(wantValue, &wantRow, positiveOnly),
                          imported.GetMin(gotValue, &gotRow, positiveOnly));
                EXPECT_EQ(wantValue, gotValue);
                EXPECT_EQ(wantRow, gotRow);
                ASSERT_EQ(expected.GetMax(wantValue, &wantRow, positiveOnly),
                          imported.GetMax(gotValue, &gotRow, positiveOnly));
                EXPECT_EQ(wantValue, gotValue);
                EXPECT_EQ(wantRow, gotRow);
            }
        }
    }
}

// Cells of every form a number reader can get wrong, in both layouts and in
// a file with decimal commas: each imported cell is what reading that cell's
// text alone gives (a number to the bit, or the text), whichever way the rows
// are split and the numbers read.
TEST_F(TextImport, EveryFormOfCellReadsAsTheCellAlone)
{
    const std::vector<std::string> forms = {
        "0", "-0", "+3.25", "-.5", ".5", "7.", "1.e5", "12e", "1e5", "1E-3", "-2.5e+10", "1e400", "-1e-400",
        "1e99", "2e99", "1.2e-99", "0x1A", "1A", "9007199254740992", "9007199254740993", "-9007199254740995",
        "0.30000000000000004", "0.1", "1234567890123456789", "12345678901234567890", "0.0000000000000000000001",
        "0.00000000000000000000000123", "123456789012345678901234567890123456789012345678901234567890123456789.5",
        "  12", "12  ", "1 2", "+-1", "--1", "12\"", "n/a", "inf", "nan", "1,5", "3.14159265358979323846",
        "0.1e1", "100", "18446744073709551616", "4.9406564584124654e-324", "1.7976931348623157e308"};
    const std::size_t n = forms.size();
    constexpr std::size_t kColumns = 3;
    // Column c holds the forms shifted by c rows, so each form stands first,
    // between and last in a row.
    auto cell = [&](std::size_t row, std::size_t c) { return forms[(row + c * 7) % n]; };
    auto quoted = [](const std::string& text)
    {
        std::string field = "\"";
        for (char ch : text)
            field += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        return field + "\"";
    };
    std::string csv = "A,B,C\r\n";
    std::string tabbed = "Dunmar Rozo Text Format 2\r\nforms.txt 2026-01-01 12:00:00 .\r\nRun\r\n"
                         "A\tB\tC\r\na\tb\tc\r\nm\tm\tm\r\n\r\n";
    std::string commas = "A;B;C\r\n";
    for (std::size_t row = 0; row < n; ++row)
        for (std::size_t c = 0; c < kColumns; ++c)
        {
            const std::string text = cell(row, c);
            const bool needsQuotes = text.find_first_of(",\"") != std::string::npos;
            csv += (needsQuotes || row % 5 == 3 ? quoted(text) : text) + (c == kColumns - 1 ? "\r\n" : ",");
            tabbed += text + (c == kColumns - 1 ? "\r\n" : "\t");
            // The same numbers with a decimal comma.
            std::string comma = text;
            std::replace(comma.begin(), comma.end(), '.', ',');
            commas += (comma.find_first_of(";\"") != std::string::npos ? quoted(comma) : comma) +
                      (c == kColumns - 1 ? "\r\n" : ";");
        }

    struct Case
    {
        const char* name;
        std::string bytes;
        int message;
        bool decimalComma;
    } cases[] = {{"forms.csv", csv, 496, false}, {"forms.txt", tabbed, 495, false}, {"commas.csv", commas, 496, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mWorld->DeleteAllDataSets();
        ASSERT_EQ(0, Import(File(c.name, c.bytes), c.message));
        const std::vector<GColumn*> columns = Columns(DataSets().at(0));
        ASSERT_EQ(kColumns, columns.size());
        for (std::size_t j = 0; j < kColumns; ++j)
        {
            const std::vector<GCell> cells = columns[j]->GetCells();
            ASSERT_EQ(n, cells.size());
            for (std::size_t row = 0; row < n; ++row)
            {
                const std::string text = cell(row, j);
                SCOPED_TRACE(text);
                // The comma file's commas are its decimal marks, read as periods.
                std::string alone = text;
                if (c.decimalComma)
                    std::replace(alone.begin(), alone.end(), ',', '.');
                double want = 0;
                const bool number = GTextUtils::ParseNumberText(alone.data(), alone.data() + alone.size(), &want);
                if (number)
                {
                    ASSERT_EQ(GCell::kNumber, cells[row].kind);
                    EXPECT_EQ(0, std::memcmp(&want, &cells[row].value, sizeof want)) << want << " " << cells[row].value;
                }
                else
                    EXPECT_EQ(GCell::kText, cells[row].kind);
            }
        }
    }
}

// A file of megabytes has its rows of plain numbers read on several
// threads, in blocks cut at line breaks; every cell must still be what
// reading that cell's text alone gives and every column what appending its
// cells one by one makes, whatever the rows around a block's edge: in
// comma-separated values a quoted field whose line breaks span the edge
// (holding lines that look like rows of numbers), in both layouts rows of
// fewer or more fields, blank lines, lines ended by LF alone, and every
// form of cell.
TEST_F(TextImport, ALargeFileReadSideBySideEqualsItsCellsReadAlone)
{
    const std::vector<std::string> forms = {
        "0", "-0", "+3.25", "-.5", ".5", "7.", "1.e5", "12e", "1E-3", "-2.5e+10", "1e400", "-1e-400", "2e99",
        "1.2e-99", "0x1A", "9007199254740993", "0.30000000000000004", "12345678901234567890",
        "123456789012345678901234567890123456789012345678901234567890123456789.5", "  12", "12  ", "1 2", "+-1",
        "12\"", "n/a", "inf", "nan", "1,5", "4.9406564584124654e-324", "1.7976931348623157e308"};
    constexpr std::size_t kColumns = 4;
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    auto quoted = [](const std::string& text)
    {
        std::string field = "\"";
        for (char ch : text)
            field += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        return field + "\"";
    };
    // Besides plain numbers: a semicolon file of decimal commas (every
    // record of four fields, as such a file is found by), and a file whose
    // first column is dates (texts), with now and then a number, an empty
    // field, a text outside ASCII or a quoted one there.
    struct Case
    {
        const char* name;
        bool csv;
        int message;
        char delimiter;
        bool decimalComma;
        bool dated;
    } cases[] = {{"large-forms.csv", true, 496, ',', false, false},
                 {"large-forms.txt", false, 495, '\t', false, false},
                 {"large-commas.csv", true, 496, ';', true, false},
                 {"large-dated.csv", true, 496, ',', false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A number as the file writes it.
        auto written = [&c](std::string text)
        {
            if (c.decimalComma)
                std::replace(text.begin(), text.end(), '.', ',');
            return text;
        };
        std::mt19937 random(2026);
        std::uniform_real_distribution<double> spread(-1e6, 1e6);
        std::uniform_int_distribution<int> percent(0, 99);
        auto number = [&]
        {
            char text[32];
            return written(std::string(text, std::to_chars(text, text + sizeof text, spread(random)).ptr));
        };
        auto date = [&]
        {
            const int kind = percent(random);
            if (kind < 2)
                return number();
            if (kind < 3)
                return std::string();
            if (kind < 4)
                return std::string("caf\xC3\xA9 ") + std::to_string(kind);
            char text[32];
            std::snprintf(text, sizeof text, "2026-%02d-%02d %02d:%02d:%02d", 1 + kind % 12, 1 + kind % 28,
                          percent(random) % 24, percent(random) % 60, percent(random) % 60);
            return std::string(text);
        };
        // The fourth column holds hundredths, but for one number of five
        // decimals in a row of plain numbers: its precision comes from a
        // block read by a thread.
        auto hundredths = [&](std::size_t row)
        {
            char text[32];
            const double value = row == 60000 ? 12.34567 : std::round(spread(random)) / 100;
            return written(std::string(text, std::to_chars(text, text + sizeof text, value).ptr));
        };
        const char delimiter = c.delimiter;
        const std::string header =
            c.csv ? std::string("A") + delimiter + "B" + delimiter + "C" + delimiter + "D\r\n"
                  : "Dunmar Rozo Text Format 2\r\nlarge.txt 2026-01-01 12:00:00 .\r\nRun\r\n"
                    "A\tB\tC\tD\r\na\tb\tc\td\r\nm\tm\tm\tm\r\n\r\n";
        std::string bytes = header;
        // Per column, each cell's text as the record holds it (quotes removed).
        std::vector<std::vector<std::string>> model(kColumns);
        for (std::vector<std::string>& cells : model)
            cells.reserve(5 * kBlock / 30);
        std::size_t nextEdge = header.size() + kBlock;
        while (bytes.size() < 5 * kBlock)
        {
            std::vector<std::string> fields;
            std::string record;
            if (c.csv && bytes.size() + 300 > nextEdge)
            {
                // A quoted field from a little before the block's edge to past it.
                std::string note = "note";
                for (int line = 0; line < 40; ++line)
                    note += std::string("\r\n5") + delimiter + "6" + delimiter + "7" + delimiter + "8";
                fields = {c.dated ? date() : number(), note, number(), hundredths(model[0].size())};
                record = fields[0] + delimiter + quoted(note) + delimiter + fields[2] + delimiter + fields[3];
                nextEdge += kBlock;
            }
            else
            {
                const int kind = percent(random);
                const std::size_t count = c.decimalComma ? kColumns : kind < 3 ? 2 : kind < 6 ? 6 : kColumns;
                const bool form = kind >= 6 && kind < 12;
                for (std::size_t f = 0; f < count; ++f)
                {
                    const std::string text = f == 3                ? hundredths(model[0].size())
                                             : form                ? forms[static_cast<std::size_t>(percent(random)) % forms.size()]
                                             : c.dated && f == 0 ? date()
                                                                   : number();
                    const bool quote = c.csv && (text.find_first_of(std::string(1, delimiter) + "\"") != std::string::npos ||
                                                 (form && f == 2) || (c.dated && f == 0 && kind == 50));
                    record += (f ? std::string(1, delimiter) : std::string()) + (quote ? quoted(text) : text);
                    fields.push_back(text);
                }
            }
            fields.resize(kColumns); // missing fields are empty cells, extra ones are dropped
            for (std::size_t f = 0; f < kColumns; ++f)
                model[f].push_back(fields[f]);
            const int end = percent(random);
            bytes += record + (end < 5 ? "\n" : end < 8 ? "\r\n\r\n" : "\r\n");
        }

        mWorld->DeleteAllDataSets();
        ASSERT_EQ(0, Import(File(c.name, bytes), c.message));
        const std::vector<GColumn*> columns = Columns(DataSets().at(0));
        ASSERT_EQ(kColumns, columns.size());
        for (std::size_t j = 0; j < kColumns; ++j)
        {
            SCOPED_TRACE(j);
            GColumn& imported = *columns[j];
            GColumn expected(nullptr);
            expected.SetAutomaticDecimal(imported.GetAutomaticDecimal());
            expected.SetPrecision(0);
            for (const std::string& text : model[j])
            {
                double value = 0;
                // A decimal comma reads as the point it stands for.
                std::string number = text;
                if (c.decimalComma)
                    std::replace(number.begin(), number.end(), ',', '.');
                if (GTextUtils::ParseNumberText(number.data(), number.data() + number.size(), &value))
                    expected.AppendValue(value);
                else
                    expected.AppendText(GTextUtils::ConvertNarrowToWide(text));
            }
            ASSERT_EQ(expected.GetNumCells(), imported.GetNumCells());
            const std::vector<GCell> wantCells = expected.GetCells();
            const std::vector<GCell> gotCells = imported.GetCells();
            std::size_t differing = 0, first = 0;
            for (std::size_t row = 0; row < wantCells.size(); ++row)
            {
                const GCell& want = wantCells[row];
                const GCell& got = gotCells[row];
                if (std::memcmp(&want.value, &got.value, sizeof(double)) != 0 || want.kind != got.kind ||
                    want.state != got.state || want.text != got.text)
                    first = differing++ ? first : row;
            }
            EXPECT_EQ(0u, differing) << "first at row " << first << ": " << model[j][first];
            EXPECT_EQ(expected.GetPrecision(), imported.GetPrecision());
            EXPECT_EQ(expected.GetLatestValue(), imported.GetLatestValue());
        }
        EXPECT_EQ(5, columns[3]->GetPrecision());
    }
}

// The file is decoded run by run of bytes outside ASCII; every run must
// decode as it would within the whole file, in both encodings.
TEST_F(TextImport, FileBytesDecodeByRunsAsTheWholeFileWould)
{
    std::string manyUTF8;
    std::wstring manyWide;
    for (int i = 0; i < 3000; ++i)
    {
        manyUTF8 += "\xC3\xA9";
        manyWide += L'\u00E9';
    }
    struct Case
    {
        std::string bytes;
        std::wstring text;
    } cases[] = {
        // A marked file keeps its malformed bytes as replacement characters.
        {"\xEF\xBB\xBF"
         "a\xFF"
         "b",
         L"a\uFFFDb"},
        {"\xEF\xBB\xBF"
         "\xC3"
         "A",
         L"\uFFFDA"},
        // Unmarked, a sequence cut off by an ASCII byte makes it Windows-1252.
        {"\xC3"
         "A",
         L"\u00C3A"},
        // A character above U+FFFF written as two surrogates is one character;
        // a lone surrogate stays as it is.
        {"\xED\xA0\xBD\xED\xB8\x80", L"\U0001F600"},
        {"x\xED\xA0\x80y", std::wstring{L'x', static_cast<wchar_t>(0xD800), L'y'}},
        // Runs longer than the decoder's buffer, in both encodings.
        {manyUTF8, manyWide},
        {manyUTF8 + "\xFF",
         [&]
         {
             std::wstring text;
             for (int i = 0; i < 3000; ++i)
                 text += L"\u00C3\u00A9";
             return text + L'\u00FF';
         }()},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, GTextImportSource::DecodeFileBytes(c.bytes)) << c.bytes.size();

    // Names and text cells of a transcoded file come back whole.
    ASSERT_EQ(0, Import(File("marked.csv", std::string("\xEF\xBB\xBF"
                                                       "Gr\xC3\xB6\xC3\x9F"
                                                       "e\n\xFF"
                                                       "x\n")),
                        496));
    const std::vector<GColumn*> columns = Columns(DataSets().at(0));
    ASSERT_EQ(1u, columns.size());
    EXPECT_EQ(L"Größe", columns[0]->GetName());
    EXPECT_EQ((Texts{L"'\uFFFDx'"}), Cells(*columns[0]));
}

TEST_F(TextImport, TheOwnLayoutTranslatesTheFilesDecimalMarkForNumbersOnly)
{
    auto block = [](const char* mark, const char* rows)
    {
        return std::string("Dunmar Rozo Text Format 2\r\nf.txt 2021-06-15 ") + mark +
               "\r\nRun\r\nA\tB\r\na\tb\r\n\t\r\n\r\n" + rows;
    };
    struct Case
    {
        const char* mark;
        bool commaUser;
        Texts a;
        Texts b;
    } cases[] = {
        {",", false, {L"1.5", L"' '"}, {L"'x,y'", L"2"}},
        {".", true, {L"1.5", L"' '"}, {L"'x.y'", L"2"}},
        {".", false, {L"1.5", L"' '"}, {L"'x.y'", L"2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mark) + (c.commaUser ? " comma user" : " period user"));
        std::optional<ScopedCommaUser> comma;
        if (c.commaUser)
            comma.emplace(Prefs());
        mWorld->DeleteAllDataSets();
        const std::string rows = std::string(c.mark) == "," ? "1,5\tx,y\r\n \t2\r\n" : "1.5\tx.y\r\n \t2\r\n";
        ASSERT_EQ(0, Import(File("marks.txt", block(c.mark, rows.c_str()))));
        const std::vector<GColumn*> columns = Columns(DataSets().at(0));
        ASSERT_EQ(2u, columns.size());
        EXPECT_EQ(c.a, Cells(*columns[0]));
        EXPECT_EQ(c.b, Cells(*columns[1]));
    }
}

TEST_F(TextImport, PlainAndCountedFilesUnderEitherDecimalMark)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool commaUser;
        std::wstring dataSet;
        std::vector<Texts> columns; // per column: name, then cells
    } cases[] = {
        {"plain.txt", "1,2\n3,4\n", false, L"plain", {{L"X", L"1", L"3"}, {L"Y", L"2", L"4"}}},
        // A comma user: the first line counts two columns, yet each row is one cell.
        {"plain.txt", "1,2\n3,4\n", true, L"plain", {{L"X", L"1.2", L"3.4"}, {L"Y", L"''", L"''"}}},
        // A .TEXT file is counted, whatever its first line says.
        {"data.TEXT",
         "Dunmar Rozo Text Format 2\t2\nTime\tTemp\ns\tC\nFirst!\n2\t2\n0\t20\n1\t21\nSecond!\n2\t1\n5\t30\n",
         false,
         L"First",
         {{L"Time", L"0", L"1"}, {L"Temp", L"20", L"21"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::optional<ScopedCommaUser> comma;
        if (c.commaUser)
            comma.emplace(Prefs());
        mWorld->DeleteAllDataSets();
        ASSERT_EQ(0, Import(File(c.name, std::string(c.text))));
        GDataSet* dataSet = DataSets().at(0);
        EXPECT_EQ(c.dataSet, dataSet->GetName());
        const std::vector<GColumn*> columns = Columns(dataSet);
        ASSERT_EQ(c.columns.size(), columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            Texts seen{columns[i]->GetName()};
            for (const std::wstring& cell : Cells(*columns[i]))
                seen.push_back(cell);
            if (std::string(c.name) == "plain.txt")
                seen[0] = i == 0 ? L"X" : L"Y"; // default names are the data world's
            EXPECT_EQ(c.columns[i], seen);
        }
    }
    // The counted file's second data set.
    ASSERT_EQ(2u, DataSets().size());
    EXPECT_EQ(L"Second", DataSets()[1]->GetName());
    EXPECT_EQ((Texts{L"5"}), Cells(*Columns(DataSets()[1])[0]));
}

TEST_F(TextImport, CountsReadFromTheFileAreBoundedByTheText)
{
    // A billion data sets, columns and rows in a file of a few lines.
    ASSERT_EQ(0,
              Import(File("huge.TEXT",
                          std::string("x\t1000000000\nA\tB\nu\tv\nSet!\n2000000000\t2000000000\n1\t2\n"))));
    const std::vector<GDataSet*> dataSets = DataSets();
    ASSERT_EQ(1u, dataSets.size());
    const std::vector<GColumn*> columns = Columns(dataSets[0]);
    ASSERT_EQ(2u, columns.size());
    EXPECT_EQ((Texts{L"1"}), Cells(*columns[0]));
    EXPECT_EQ((Texts{L"2"}), Cells(*columns[1]));
}

TEST_F(TextImport, AConfigurationTableSharesItsColumnsOutAmongItsDataSets)
{
    const std::string table = "Dunmar QK Configuration\nDisplay: TABLE\nData\nA\tB\tC\n"
                              "t\tx\tu\ty\tv\tz\tw\ns\tm\ts\tm\ts\tm\tK\n"
                              "1\t2\t3\t4\t5\t6\t7\n8\t9\t10\t11\t12\t13\t14\nEndTable\n99\n";
    ASSERT_EQ(0, Import(File("config.txt", table)));
    const std::vector<GDataSet*> dataSets = DataSets();
    ASSERT_EQ(3u, dataSets.size());
    const std::vector<std::vector<Texts>> expected{
        {{L"t", L"t", L"s", L"1", L"8"}, {L"x", L"x", L"m", L"2", L"9"}},
        {{L"u", L"u", L"s", L"3", L"10"}, {L"y", L"y", L"m", L"4", L"11"}},
        {{L"v", L"v", L"s", L"5", L"12"}, {L"z", L"z", L"m", L"6", L"13"}},
    };
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(std::wstring(1, L"ABC"[i]), dataSets[i]->GetName());
        EXPECT_EQ(expected[i], Describe(dataSets[i]));
    }
}

TEST_F(TextImport, TheSecondOfTwoColumnsTakesTheFirstPaletteColourNotInUse)
{
    GDataSet* existing = AddSet(L"Existing");
    AddColumn(existing, L"a")->SetColor(GXColor::GetPaletteColor(0));
    AddColumn(existing, L"b")->SetColor(GXColor::GetPaletteColor(1));
    AddColumn(existing, L"c")->SetColor(GXColor::GetPaletteColor(3));
    ASSERT_EQ(0, Import(File("pair.txt", std::string("1\t2\n3\t4\n"))));
    const std::vector<GColumn*> columns = Columns(DataSets().back());
    ASSERT_EQ(2u, columns.size());
    EXPECT_EQ(GXColor::GetPaletteColor(2), columns[1]->GetColor());
}

TEST_F(TextImport, FailedImportsCreateNothing)
{
    struct Case
    {
        const char* what;
        std::wstring path; // empty: the dialog is cancelled
        int message;
        std::size_t dataSets;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"cancelled", L"", 495, 0, 0},
        {"older document", File("old.vrk", std::string("1\t2\n")), 495, 0, 1},
        {"missing file", mFolder.Wide("missing.txt"), 495, 0, 0},
        {"empty first line", File("blank.txt", std::string("\n1\t2\n")), 495, 0, 0},
        {"table without data set names",
         File("nonames.txt", std::string("Dunmar QK Configuration\nDisplay: TABLE\nData\n")), 495, 0, 0},
        // A missing comma-separated file gives one empty data set.
        {"missing CSV file", mFolder.Wide("missing.csv"), 496, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mWorld->DeleteAllDataSets();
        mBrain.ClearRecords();
        ScopedOpenAnswer dialog(std::nullopt);
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(c.dataSets == 0 ? -1 : 0, Import(c.path, c.message));
        EXPECT_EQ(c.path.empty() ? Texts{Str(L"ZUZI_CHOOSE_TEXTFILE_TO_IMPORT")} : Texts{}, dialog.mTitles);
        EXPECT_EQ(c.dataSets, DataSets().size());
        ASSERT_EQ(c.boxes, boxes.Texts().size());
        if (c.boxes)
        {
            EXPECT_EQ(Str(L"ZUZI_ERROR_IMPORTING_DUD"), boxes.Texts()[0]);
        }
        if (c.dataSets)
        {
            EXPECT_TRUE(Columns(DataSets()[0]).empty());
        }
        // Nothing was created, so nothing was recorded.
        EXPECT_EQ(c.dataSets == 0 ? Texts{} : Texts{Str(L"ZUZI_FILEIMPORTTEXT")}, mBrain.mUndoTitles);
    }
}

// Files that spreadsheets write where the comma is the decimal mark: values
// separated by semicolons, or by TAB with a decimal comma in the numbers.
// Files that split evenly at commas stay comma-separated.
TEST_F(TextImport, SemicolonsAndTabsWithDecimalCommasKeepEveryColumn)
{
    struct Case
    {
        const char* name;
        const char* text;
        int message;
        std::vector<Texts> columns; // per column: name, then cells
    } cases[] = {
        {"zeit.csv",
         "Zeit;Temp\r\n0,5;20,1\r\n1;21,5\r\n",
         496,
         {{L"Zeit", L"0.5", L"1"}, {L"Temp", L"20.1", L"21.5"}}},
        // Quoted fields may hold semicolons; text cells keep their commas;
        // blank lines are no records.
        {"quoted.csv",
         "\"a;b\";\"c\"\n1,25;\"x,y\"\n\n-2;\"p;q\"\n",
         496,
         {{L"a;b", L"1.25", L"-2"}, {L"c", L"'x,y'", L"'p;q'"}}},
        // Even at commas as well: the commas separate.
        {"both.csv", "a;b,c\n1;2,3\n", 496, {{L"a;b", L"'1;2'"}, {L"c", L"3"}}},
        // A semicolon only in a text cell of a comma-separated file.
        {"text.csv", "a,b\n\"x;y\",2\n", 496, {{L"a", L"'x;y'"}, {L"b", L"2"}}},
        // Uneven at semicolons: read at commas as before.
        {"uneven.csv", "a;b\n1;2;3\n", 496, {{L"a;b", L"'1;2;3'"}}},
        // TAB-separated numbers with decimal commas.
        {"tabbed.txt", "0,5\t20,1\n1\t21,5\n", 495, {{L"", L"0.5", L"1"}, {L"", L"20.1", L"21.5"}}},
        {"header.txt",
         "Zeit\tTemp\n0,5\t-1,5e3\n",
         495,
         {{L"", L"'Zeit'", L"0.5"}, {L"", L"'Temp'", L"-1500"}}},
        // A comma that is no decimal mark keeps separating.
        {"list.txt",
         "1,2,3\t4\n5\t6\n",
         495,
         {{L"", L"1", L"5"}, {L"", L"2", L"6"}, {L"", L"3", L"''"}, {L"", L"4", L"''"}}},
    };
    for (const bool commaUser : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.text) + (commaUser ? " comma user" : " period user"));
            // A comma user's plain files never split at commas.
            if (commaUser && std::string(c.name) == "list.txt")
                continue;
            std::optional<ScopedCommaUser> comma;
            if (commaUser)
                comma.emplace(Prefs());
            mWorld->DeleteAllDataSets();
            ASSERT_EQ(0, Import(File(c.name, std::string(c.text)), c.message));
            const std::vector<GColumn*> columns = Columns(DataSets().at(0));
            ASSERT_EQ(c.columns.size(), columns.size());
            for (std::size_t i = 0; i < columns.size(); ++i)
            {
                Texts seen{c.message == 495 ? std::wstring() : columns[i]->GetName()};
                for (const std::wstring& cell : Cells(*columns[i]))
                    seen.push_back(cell);
                EXPECT_EQ(c.columns[i], seen);
            }
        }
}

// What several Windows tools write: UTF-16 after its byte-order mark, in
// either byte order.
TEST_F(TextImport, UTF16FilesWithAByteOrderMarkAreDecoded)
{
    const std::wstring text = L"Zeit,Gr\u00F6\u00DFe\r\n1,\u20AC \U0001F600\r\n";
    auto encode = [&](bool bigEndian)
    {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        auto unit = [&](std::uint32_t u)
        {
            const char high = static_cast<char>(u >> 8);
            const char low = static_cast<char>(u & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        };
        for (wchar_t c : text)
        {
            const auto u = static_cast<std::uint32_t>(c);
            if (u < 0x10000)
                unit(u);
            else
            {
                unit(0xD800 + ((u - 0x10000) >> 10));
                unit(0xDC00 + ((u - 0x10000) & 0x3FF));
            }
        }
        return bytes;
    };
    for (const bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        EXPECT_EQ(text, GTextImportSource::DecodeFileBytes(encode(bigEndian)));
        mWorld->DeleteAllDataSets();
        ASSERT_EQ(0, Import(File("utf16.csv", encode(bigEndian)), 496));
        const std::vector<GColumn*> columns = Columns(DataSets().at(0));
        ASSERT_EQ(2u, columns.size());
        EXPECT_EQ(L"Zeit", columns[0]->GetName());
        EXPECT_EQ(L"Größe", columns[1]->GetName());
        EXPECT_EQ((Texts{L"1"}), Cells(*columns[0]));
        EXPECT_EQ((Texts{L"'\u20AC \U0001F600'"}), Cells(*columns[1]));
    }
    // A lone surrogate stays; an odd last byte is a replacement character.
    EXPECT_EQ((std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'}),
              GTextImportSource::DecodeFileBytes(std::string("\xFF\xFE"
                                                             "a\0\x00\xD8"
                                                             "b\0",
                                                             8)));
    EXPECT_EQ(L"a\uFFFD", GTextImportSource::DecodeFileBytes(std::string("\xFE\xFF\0a\0", 5)));
}

TEST_F(TextImport, BlankLinesBeforeTheCSVHeaderArePassedOver)
{
    for (const char* text : {"\r\n\r\nZeit,Temp\r\n1,2\r\n", "\n  \t\nZeit,Temp\n1,2\n"})
    {
        SCOPED_TRACE(text);
        mWorld->DeleteAllDataSets();
        ASSERT_EQ(0, Import(File("blank.csv", std::string(text)), 496));
        const std::wstring units = Str(L"ZUZI_DEFAULT_UNITS");
        EXPECT_EQ((std::vector<Texts>{{L"Zeit", L"Zeit", units, L"1"}, {L"Temp", L"Temp", units, L"2"}}),
                  Describe(DataSets().at(0)));
    }
}

// The export writes an empty line for each missing, blank or struck-out
// cell of a single column: they come back as empty cells in their rows.
TEST_F(TextImport, EmptyLinesOfAOneColumnCSVAreEmptyCells)
{
    GDataSet* run = AddSet(L"Run 1");
    AddFilledColumn(run, L"Count", L"n", L"",
                    {Num(kNaN, GCell::kBlank), Num(1), Num(kNaN, GCell::kBlank), Blank(), Num(4),
                     Num(5, GCell::kStruckOut), Num(6), Text(L"x"), Num(kNaN, GCell::kBlank), Num(9)});
    std::wostringstream csv;
    mWorld->CSVExportDataSets(csv, nullptr);
    mWorld->DeleteAllDataSets();
    for (const std::string lineEnd : {"\r\n", "\n"})
    {
        std::string text = GTextUtils::ConvertWideToNarrow(csv.str());
        if (lineEnd == "\n")
            text = GTextUtils::ConvertWideToNarrow(GTextUtils::ReplaceAll(csv.str(), L"\r\n", L"\n"));
        mWorld->DeleteAllDataSets();
        ASSERT_EQ(0, Import(File("count.csv", text + lineEnd), 496));
        const std::vector<GColumn*> columns = Columns(DataSets().at(0));
        ASSERT_EQ(1u, columns.size());
        EXPECT_EQ((Texts{L"''", L"1", L"''", L"''", L"4", L"''", L"6", L"'x'", L"''", L"9"}),
                  Cells(*columns[0]));
    }
}

namespace
{
// A line of the fields joined by the separator.
std::string Joined(std::size_t count, const std::string& field, char separator)
{
    std::string line;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i)
            line.push_back(separator);
        line += field + std::to_string(i);
    }
    return line;
}
} // namespace

// A file of more columns than an import makes, in any layout and however
// they are spread over data sets, is refused before anything is made, with
// a message that names the file and the limit; as many as the limit import.
TEST_F(TextImport, MoreColumnsThanAnImportMakesAreRefusedWithAMessage)
{
    constexpr std::size_t kMost = GTextImportSource::kMostColumns;
    const std::string format = GTextUtils::ConvertWideToNarrow(Str(L"ZUZI_HALVORN_FORMAT2"));
    // The program's own layout: a block of the names and its rows.
    auto ownBlock = [&format](const std::string& names, const std::string& row)
    { return format + "\nrun.txt 1/2/2027 .\nRun\n" + names + "\n\n\n\n" + row + "\n"; };
    std::string emptyBlocks;
    for (std::size_t i = 0; i <= kMost; ++i)
        emptyBlocks += ownBlock("", "");
    std::string manyDataSets = "Dunmar QK Configuration\nDisplay: TABLE\nData\n" + Joined(kMost + 1, "D", '\t') +
                               "\nt\ns\n1\nEndTable\n";
    struct Case
    {
        const char* what;
        std::string name;
        std::string text;
        int message;
        std::size_t columns; // 0: refused
    };
    const Case cases[] = {
        {"a CSV header of as many names as the limit, and a separator after them", "limit.csv",
         Joined(kMost, "c", ',') + ",\n" + Joined(kMost, "", ',') + "\n", 496, kMost},
        {"a CSV header of one name more", "wide.csv", Joined(kMost + 1, "c", ',') + "\n1\n", 496, 0},
        {"a CSV header of one name more after blank ones", "blanks.csv",
         Joined(kMost, "c", ',') + ", , ,x\n1\n", 496, 0},
        {"plain numbers, one column more", "wide.txt", Joined(kMost + 1, "", '\t') + "\n", 495, 0},
        {"our own layout, one name more", "own.txt",
         ownBlock(Joined(kMost + 1, "c", '\t'), Joined(kMost + 1, "", '\t')), 495, 0},
        {"our own layout, more blocks than the limit", "blocks.txt", emptyBlocks, 495, 0},
        {"a counted file, one column more", "counted.TEXT",
         "x\t1\n" + Joined(kMost + 1, "c", '\t') + "\nu\nSet!\n" + std::to_string(kMost + 1) + "\t1\n" +
             Joined(kMost + 1, "", '\t') + "\n",
         495, 0},
        {"a configuration table of more data sets than the limit", "table.txt", manyDataSets, 495, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mWorld->DeleteAllDataSets();
        GDataSet* kept = AddSet(L"Kept");
        AddFilledColumn(kept, L"k", L"k", L"", {Num(1)});
        ScopedMessageBoxLog boxes;
        const int answer = Import(File(c.name, c.text), c.message);
        if (c.columns)
        {
            EXPECT_EQ(0, answer);
            EXPECT_TRUE(boxes.Texts().empty());
            ASSERT_EQ(2u, DataSets().size());
            EXPECT_EQ(c.columns, Columns(DataSets()[1]).size());
            continue;
        }
        EXPECT_EQ(-1, answer);
        const std::wstring told = GTextUtils::ReplaceAll(
            GTextUtils::ReplaceAll(Str(L"ZUZI_IMPORT_TOO_MANY_COLUMNS"), L"%FILENAME%",
                                   GTextUtils::ConvertNarrowToWide(c.name)),
            L"%LIMIT%", L"10000");
        EXPECT_EQ(Texts{told}, boxes.Texts());
        ASSERT_EQ(1u, DataSets().size()) << "nothing is made";
        EXPECT_EQ(L"Kept", DataSets()[0]->GetName());
        EXPECT_EQ(1u, Columns(DataSets()[0]).size());
    }
}

// Rows past what a column holds, or cells past what the document's columns
// hold together, are refused with a message when the rows are counted,
// before one is taken: a CSV of 10,000,001 one-field lines, our own layout
// whose second data set would pass the document's room (the first goes
// again), and plain rows against the room left; as many as fit import.
TEST_F(TextImport, RowsPastWhatTheDocumentHoldsAreRefusedBeforeTheyAreTaken)
{
    constexpr std::uint32_t kMost = GColumn::kMostRows;
    std::string manyRows = "t\n";
    manyRows.reserve(2 * std::size_t{kMost} + 8);
    for (std::uint32_t i = 0; i <= kMost; ++i)
        manyRows += "1\n";
    const std::string format = GTextUtils::ConvertWideToNarrow(Str(L"ZUZI_HALVORN_FORMAT2"));
    auto ownBlock = [&format](const std::string& name, int rows)
    {
        std::string block = format + "\nrun.txt 1/2/2027 .\n" + name + "\na\tb\n\n\n\n";
        for (int i = 0; i < rows; ++i)
            block += std::to_string(i) + "\t" + std::to_string(2 * i) + "\n";
        return block;
    };
    std::string plainRows;
    for (int i = 0; i < 600; ++i)
        plainRows += "1\t2\t3\n";
    struct Case
    {
        const char* what;
        std::string name;
        std::string text;
        int message;
        std::uint64_t room; // 0: the document's own
        const wchar_t* refusal;
        std::uint64_t limit;
    };
    const Case cases[] = {
        {"a CSV of one row more than a column holds", "rows.csv", manyRows, 496, 0,
         L"ZUZI_IMPORT_TOO_MANY_ROWS", kMost},
        {"our own layout's second data set past the room", "own.txt", ownBlock("First", 300) + ownBlock("Second", 300),
         495, 1000, L"ZUZI_IMPORT_TOO_MANY_CELLS", GColumn::kMostCells},
        {"plain rows past the room", "plain.txt", plainRows, 495, 1799, L"ZUZI_IMPORT_TOO_MANY_CELLS",
         GColumn::kMostCells},
        {"plain rows that fill the room", "fits.txt", plainRows, 495, 1800, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mWorld->DeleteAllDataSets();
        GDataSet* kept = AddSet(L"Kept");
        AddFilledColumn(kept, L"k", L"k", L"", {Num(1)});
        if (c.room)
            FillCellsToWithin(*kept, c.room);
        const std::size_t keptColumns = Columns(kept).size();
        const std::uint64_t held = GColumn::GetCellsOfAllColumns();
        ScopedMessageBoxLog boxes;
        const int answer = Import(File(c.name, c.text), c.message);
        if (!c.refusal)
        {
            EXPECT_EQ(0, answer);
            EXPECT_TRUE(boxes.Texts().empty());
            ASSERT_EQ(2u, DataSets().size());
            EXPECT_EQ(0u, GColumn::GetRoomForCells());
            continue;
        }
        EXPECT_EQ(-1, answer);
        const std::wstring told = GTextUtils::ReplaceAll(
            GTextUtils::ReplaceAll(Str(c.refusal), L"%FILENAME%", GTextUtils::ConvertNarrowToWide(c.name)),
            L"%LIMIT%", std::to_wstring(c.limit));
        EXPECT_EQ(Texts{told}, boxes.Texts());
        ASSERT_EQ(1u, DataSets().size()) << "nothing is made";
        EXPECT_EQ(L"Kept", DataSets()[0]->GetName());
        EXPECT_EQ(keptColumns, Columns(DataSets()[0]).size());
        EXPECT_EQ(held, GColumn::GetCellsOfAllColumns()) << "no cell was taken";
    }
    mWorld->DeleteAllDataSets();
}

// A line of more characters than the longest text a document keeps is
// refused before it is taken apart; a line of fewer characters but more
// bytes, and many short lines that end at a carriage return alone, import.
TEST_F(TextImport, ALineLongerThanACellCanHoldIsRefusedWithAMessage)
{
    constexpr std::size_t kLongest = GTextImportSource::kMostLineCharacters;
    // More bytes than the limit, fewer characters.
    std::string wideCharacters;
    wideCharacters.reserve(kLongest + 2);
    for (std::size_t i = 0; i <= kLongest / 2; ++i)
        wideCharacters += "\xC3\xA9"; // é
    std::string shortLines;
    for (std::size_t i = 0; i <= kLongest / 6; ++i)
        shortLines += "1.5,2\r";
    struct Case
    {
        const char* what;
        std::string text;
        bool imported;
    };
    const Case cases[] = {
        {"one character too many", "a,b\n1,2\n" + std::string(kLongest + 1, 'x') + "\n3,4\n", false},
        {"a line ended by a carriage return alone", "a,b\r" + std::string(kLongest + 1, '7') + "\r3,4\n", false},
        {"half as many characters as a cell holds, more bytes", "a\n" + wideCharacters + "\n", true},
        {"short lines ended by carriage returns alone", "a,b\r" + shortLines, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mWorld->DeleteAllDataSets();
        ScopedMessageBoxLog boxes;
        const int answer = Import(File("long.csv", c.text), 496);
        if (c.imported)
        {
            EXPECT_EQ(0, answer);
            EXPECT_TRUE(boxes.Texts().empty());
            EXPECT_EQ(1u, DataSets().size());
            continue;
        }
        EXPECT_EQ(-1, answer);
        const std::wstring told = GTextUtils::ReplaceAll(
            GTextUtils::ReplaceAll(Str(L"ZUZI_IMPORT_LINE_TOO_LONG"), L"%FILENAME%", L"long.csv"), L"%LIMIT%",
            L"16777216");
        EXPECT_EQ(Texts{told}, boxes.Texts());
        EXPECT_TRUE(DataSets().empty()) << "nothing is made";
    }
}
