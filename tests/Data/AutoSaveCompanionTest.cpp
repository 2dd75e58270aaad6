// The auto-save companion file: the cells of the recovery document's columns,
// written by the data world and read back into the columns of the document
// once it has been opened again.
#include "DataTestSupport.h"

#include "GCalcColumnSource.h"
#include "GFFTSource.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A temporary file holding the bytes, positioned at its start.
struct TempFile
{
    // The rewind after writing matters: without it a reader handed this file would start at the
    // end and see nothing. With no bytes given the file is simply empty.
    explicit TempFile(const std::string& bytes = std::string()) : file(std::tmpfile())
    {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
    }
    ~TempFile() { std::fclose(file); }
    // A copy would share the FILE pointer, and the two destructors would close it twice.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Reads from the start whatever the current position, and leaves the position at the end of
    // the file. The rewind also makes it legal to read a stream that was just written to.
    std::string Bytes() const
    {
        std::rewind(file);
        std::string bytes;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        return bytes;
    }
    std::FILE* file;
};

// Builds the bytes by shifting, lowest first, so the expectation does not depend on the byte order
// of the machine: LE32(3) is 03 00 00 00.
std::string LE32(std::uint32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(value >> shift));
    return bytes;
}

std::string LEDouble(double value)
{
    std::uint64_t bits;
    // Copies the bit pattern rather than converting the number, so NaN can be compared byte for
    // byte as well.
    std::memcpy(&bits, &value, sizeof bits);
    std::string bytes;
    for (int shift = 0; shift < 64; shift += 8)
        bytes.push_back(static_cast<char>(bits >> shift));
    return bytes;
}

// UTF-16LE units of ASCII text and the zero unit.
std::string Units(const std::string& text)
{
    std::string bytes;
    for (char c : text)
        bytes += std::string{c, '\0'};
    return bytes + std::string(2, '\0');
}

class AutoSaveCompanion : public DataWorldTest
{
protected:
    GColumn* AddColumn(GDataSet* dataSet, const std::wstring& name, const std::vector<GCell>& cells)
    {
        auto* column = new GColumn(dataSet);
        column->SetName(name, false);
        dataSet->InsertObject(column, 0, false);
        Fill(*column, cells);
        return column;
    }

    // Returns what reached the file even when the save reports failure, so a test can check both
    // the result and that nothing was written.
    std::string Save(bool* result = nullptr)
    {
        TempFile file;
        const bool saved = mWorld->SaveColumnsAsBinaryData(file.file);
        if (result)
            *result = saved;
        std::fflush(file.file);
        return file.Bytes();
    }

    // Each call reads from a fresh file into the columns mWorld holds at that moment; cells
    // already there are not cleared here first.
    bool Read(const std::string& bytes)
    {
        TempFile file(bytes);
        return mWorld->ReadColumnsFromBinaryData(file.file);
    }

    // The columns as a recovery document leaves them: settings, no cells.
    void EmptyAllColumns()
    {
        // The columns themselves stay, with their names, because a record finds its column by
        // "data set|column".
        for (GColumn* column : mWorld->GetAllColumnPtrs())
            column->ClearData(false);
    }

    // A source of the type that computes the column.
    template <typename Source> void Compute(GColumn* column)
    {
        // The source has no parent, so the fixture owns it through mSources; the column gets just
        // its ID. The source must therefore outlive every save that asks whether the column is
        // computed.
        auto source = std::make_unique<Source>(nullptr);
        column->SetDataSourceID(source->GetID());
        mSources.push_back(std::move(source));
    }

    std::vector<std::unique_ptr<GStdObject>> mSources;
};

// Blank cells hold NaN here, so this relies on GCell's comparison treating two NaN values as
// equal, which plain doubles would not do. On a mismatch both lists are printed.
void ExpectCells(const std::vector<GCell>& expected, const GColumn& column)
{
    EXPECT_EQ(expected, column.GetCells())
        << "expected " << Describe(expected) << "\n got " << Describe(column.GetCells());
}
} // namespace

// The name has 14 characters and a zero unit, 30 bytes, and the count takes 4. Two number cells of
// 16 bytes and a text cell of 8 + 8 bring the sum to 82.
TEST_F(AutoSaveCompanion, TheExampleRecordTakes82Bytes)
{
    AddColumn(mDataSet, L"Position", {Num(2.5), Num(kNaN, GCell::kBlank), Text(L"abc")});
    bool saved = false;
    const std::string bytes = Save(&saved);
    EXPECT_TRUE(saved);
    // After the name and the cell count, each cell has two 32-bit words, its state (1 plain, 2
    // blank) and its kind (1 number, 2 text), then its content. A blank cell is still written as a
    // number, with NaN as its value.
    const std::string expected = Units("Run 1|Position") + LE32(3) +  //
                                 LE32(1) + LE32(1) + LEDouble(2.5) +  //
                                 LE32(2) + LE32(1) + LEDouble(kNaN) + //
                                 LE32(1) + LE32(2) + Units("abc");
    EXPECT_EQ(82u, bytes.size());
    EXPECT_EQ(expected, bytes);
}

TEST_F(AutoSaveCompanion, OnlyColumnsWithCellsThatAreNotComputedAreStored)
{
    GColumn* empty = AddColumn(mDataSet, L"Empty", {});
    GColumn* calculated = AddColumn(mDataSet, L"Calculated", {Num(1)});
    Compute<GCalcColumnSource>(calculated);
    GColumn* fft = AddColumn(mDataSet, L"FFT", {Num(2)});
    Compute<GFFTSource>(fft);
    // Starts as true, so the false expected below has to come from the save itself. A save that
    // finds no column to store writes no bytes and counts as failed.
    bool saved = true;
    EXPECT_EQ("", Save(&saved));
    EXPECT_FALSE(saved);

    // One ordinary column turns the result to true, while the empty and the two computed columns
    // still leave no trace in the bytes.
    AddColumn(mDataSet, L"Kept", {Num(3)});
    const std::string bytes = Save(&saved);
    EXPECT_TRUE(saved);
    EXPECT_EQ(Units("Run 1|Kept") + LE32(1) + LE32(1) + LE32(1) + LEDouble(3), bytes);
    (void)empty;
}

TEST_F(AutoSaveCompanion, CellsRoundTripIntoTheRecoveredColumns)
{
    // Values that a careless conversion would change: the lowest finite double, NaN as a plain
    // value beside NaN as a blank, infinity, an empty text, and a character that needs two UTF-16
    // units.
    const std::vector<GCell> mixed = {Num(0.1),
                                      Num(-1.7976931348623157e308),
                                      Num(kNaN),
                                      Num(kInf, GCell::kStruckOut),
                                      Num(kNaN, GCell::kBlank),
                                      Text(L"Größe \U0001F600 \u4E16"),
                                      Text(L""),
                                      Text(L"struck", GCell::kStruckOut),
                                      Blank()};
    // The name also holds a character of two UTF-16 units, so finding the column again depends on
    // names being encoded and decoded alike.
    GColumn* first = AddColumn(mDataSet, L"Mixed \U0001F4A7", mixed);
    GColumn* calculated = AddColumn(mDataSet, L"Calculated", {Num(1), Num(2)});
    Compute<GCalcColumnSource>(calculated);
    GDataSet* second = mWorld->CreateDataSet(L"Run 2");
    GColumn* numbers = AddColumn(second, L"Numbers", {});
    // At 16 bytes a cell this record has 80,000 bytes of cells. The steps of 0.25 are exact in
    // binary.
    for (int i = 0; i < 5000; ++i)
        numbers->AppendValue(i * 0.25);
    const std::vector<GCell> numberCells = numbers->GetCells();

    bool saved = false;
    const std::string bytes = Save(&saved);
    ASSERT_TRUE(saved);
    // Emptied first, so that the cells compared below can only have come from the bytes.
    EmptyAllColumns();
    EXPECT_TRUE(Read(bytes));

    // Neither a number's cached text nor a text's value is kept.
    std::vector<GCell> expected = mixed;
    for (GCell& cell : expected)
    {
        cell.ClearNumberText();
        // A text cell's record has no room for a number, so the value comes back as 0.
        if (cell.kind == GCell::kText)
            cell.value = 0;
    }
    ExpectCells(expected, *first);
    // No record was stored for the computed column, so it stays as empty as EmptyAllColumns left
    // it.
    EXPECT_EQ(0u, calculated->GetNumCells());
    ExpectCells(numberCells, *numbers);
    double maximum = 0;
    // The maximum must be that of the cells just read, 1249.75 in the last row, and not a result
    // kept from the emptied column.
    EXPECT_TRUE(numbers->GetMax(maximum, nullptr, false));
    EXPECT_EQ(4999 * 0.25, maximum);
}

TEST_F(AutoSaveCompanion, WhereTheFileEndsDecidesTheResult)
{
    AddColumn(mDataSet, L"A", {Num(1), Text(L"x")});
    AddColumn(mDataSet, L"B", {Num(2), Num(3)});
    AddColumn(mDataSet, L"C", {Num(4)});
    const std::string bytes = Save();
    // Sizes in bytes: a name of 7 characters with its zero unit is 16, a number cell 16, the text
    // cell 8 + 4. Record A is 48 bytes, B 52 and C 36, 136 in all.
    const std::size_t recordA = Units("Run 1|A").size() + 4 + 16 + 8 + 4;
    const std::size_t recordB = Units("Run 1|B").size() + 4 + 32;
    ASSERT_EQ(recordA + recordB + Units("Run 1|C").size() + 4 + 16, bytes.size());

    struct Case
    {
        const char* what;
        std::size_t length;
        bool result;
        // Cells expected in A, B and C after reading, in the order of GetAllColumnPtrs.
        std::vector<std::uint32_t> cells;
    };
    // After at least one whole record, an end at or inside a name counts as the normal end. Once a
    // name is complete its record must be too, or the result is false. Records already read are
    // kept, and the broken one leaves its column empty, even where whole cells came before the
    // cut: at 45 bytes A's number is complete, yet A has no cells.
    const Case cases[] = {
        {"the whole file", bytes.size(), true, {2, 2, 1}},
        {"after the first record", recordA, true, {2, 0, 0}},
        {"inside the second name", recordA + 5, true, {2, 0, 0}},
        {"after the second name", recordA + Units("Run 1|B").size(), false, {2, 0, 0}},
        {"inside the second count", recordA + Units("Run 1|B").size() + 3, false, {2, 0, 0}},
        {"inside the second record's cells", recordA + recordB - 1, false, {2, 0, 0}},
        {"inside the first text", Units("Run 1|A").size() + 4 + 16 + 8 + 1, false, {0, 0, 0}},
        {"nothing at all", 0, false, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without this, cells from the previous case would be counted again.
        EmptyAllColumns();
        EXPECT_EQ(c.result, Read(bytes.substr(0, c.length)));
        std::vector<std::uint32_t> cells;
        for (GColumn* column : mWorld->GetAllColumnPtrs())
            cells.push_back(column->GetNumCells());
        EXPECT_EQ(c.cells, cells);
    }
}

TEST_F(AutoSaveCompanion, ACountBeyondTheRecordsEmptiesThatColumn)
{
    GColumn* a = AddColumn(mDataSet, L"A", {Num(1)});
    GColumn* b = AddColumn(mDataSet, L"B", {Num(7), Num(8)});
    const std::string first = Units("Run 1|A") + LE32(1) + LE32(1) + LE32(1) + LEDouble(5);
    const std::string cells = LE32(1) + LE32(1) + LEDouble(9) + LE32(1) + LE32(1) + LEDouble(10);
    // The bytes hold two cells, so 3 is one too many, and 0xFFFFFFFF checks that the count is not
    // trusted before the data has been seen to suffice.
    for (std::uint32_t count : {3u, 1000u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(count);
        // B gets a cell again in each round, so finding it empty afterwards shows that the failed
        // record cleared it.
        Fill(*b, {Num(7)});
        EXPECT_FALSE(Read(first + Units("Run 1|B") + LE32(count) + cells));
        // A is not emptied between rounds. A single 5 each time shows that reading replaces the
        // cells instead of appending to them.
        ExpectCells({Num(5)}, *a);
        EXPECT_EQ(0u, b->GetNumCells());
    }
    // A count that the file holds exactly is read whole.
    EXPECT_TRUE(Read(first + Units("Run 1|B") + LE32(2) + cells));
    ExpectCells({Num(9), Num(10)}, *b);
}

TEST_F(AutoSaveCompanion, ARecordOfAColumnTheDocumentLacksIsPassedOver)
{
    GColumn* b = AddColumn(mDataSet, L"B", {});
    // The text cell has no stored length, so passing over this record means walking through its
    // cells to find where the next one starts.
    const std::string missing =
        Units("Run 1|Gone") + LE32(2) + LE32(1) + LE32(2) + Units("text") + LE32(1) + LE32(1) + LEDouble(1);
    const std::string found = Units("Run 1|B") + LE32(1) + LE32(3) + LE32(1) + LEDouble(4);
    // The result is false because a record found no column, yet the record after it is still
    // applied. Its state word 3 comes back as struck out.
    EXPECT_FALSE(Read(missing + found));
    ExpectCells({Num(4, GCell::kStruckOut)}, *b);

    // A record of a missing column that cannot be whole ends the reading.
    b->ClearData(false);
    EXPECT_FALSE(Read(Units("Run 1|Gone") + LE32(0xFFFFFFFF) + found));
    EXPECT_EQ(0u, b->GetNumCells());
}

TEST_F(AutoSaveCompanion, AShortWriteIsAFailure)
{
    // On Linux this device opens normally, but writing to it fails as if the disk were full.
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    GColumn* column = AddColumn(mDataSet, L"Many", {});
    // 100,000 cells are about 1.6 MB, far more than a stream usually buffers, so the failure shows
    // while writing and not just on closing.
    for (int i = 0; i < 100000; ++i)
        column->AppendValue(i);
    EXPECT_FALSE(mWorld->SaveColumnsAsBinaryData(full));
    EXPECT_FALSE(column->WriteCellsBinary(full));
    std::fclose(full);
}

TEST_F(AutoSaveCompanion, TheCompanionFileIsReplacedOnlyWhenComplete)
{
    TestFolder folder;
    const std::wstring path = folder.Wide("recovery.tvrk.bin");
    // Lists everything in the folder, so a temporary file left behind by a save would show up as
    // an extra name.
    auto entries = [&folder]
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    };
    TestFolder::WriteBytes(folder.Path() / "recovery.tvrk.bin", "an older companion");

    AddColumn(mDataSet, L"A", {Num(1)});
    EXPECT_TRUE(mWorld->SaveColumnsAsBinaryFile(path));
    // The file must hold the same bytes as a save to a stream, with nothing left of the older
    // content.
    EXPECT_EQ(Save(), TestFolder::ReadBytes(folder.Path() / "recovery.tvrk.bin"));
    EXPECT_EQ(std::vector<std::string>{"recovery.tvrk.bin"}, entries());

    // Nothing to store: no companion is left, the older one neither.
    mWorld->DeleteAllDataSets();
    EXPECT_FALSE(mWorld->SaveColumnsAsBinaryFile(path));
    EXPECT_TRUE(entries().empty());

    // A folder in the companion's place is left alone.
    std::filesystem::create_directory(folder.Path() / "recovery.tvrk.bin");
    // The world still has no data sets, so this call takes the path that removed the older
    // companion above. The file inside shows that the folder's content was not deleted either.
    TestFolder::WriteBytes(folder.Path() / "recovery.tvrk.bin" / "inside", "x");
    EXPECT_FALSE(mWorld->SaveColumnsAsBinaryFile(path));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "recovery.tvrk.bin" / "inside"));
}
