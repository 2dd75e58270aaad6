// Data sets read from truncated and damaged documents, plain and gzip: the
// reader reports the damage, and the columns read before it keep their cells
// (the column being read when it came is kept with what it had).
#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
std::string GoldenBytes()
{
    const char* root = std::getenv("DUNMAR_SOURCE_DIR");
    return TestFolder::ReadBytes(std::string(root ? root : ".") + "/tests/Data/data/DataSetBlock.tvrk");
}

bool SameCell(const GCell& a, const GCell& b)
{
    return SameNumber(a.value, b.value) && a.state == b.state && a.kind == b.kind && a.text == b.text;
}

// Where each column's block starts and ends in the bytes.
struct SBlock
{
    std::size_t start;
    std::size_t end; // just past the end tag
};

std::vector<SBlock> ColumnBlocks(const std::string& bytes)
{
    std::vector<SBlock> blocks;
    for (std::size_t at = bytes.find("<DataColumn>"); at != std::string::npos;
         at = bytes.find("<DataColumn>", at + 1))
        blocks.push_back({at, bytes.find("</DataColumn>", at) + std::string("</DataColumn>").size()});
    return blocks;
}

class DamagedDocument : public DocumentTest
{
protected:
    DamagedDocument() : mGolden(GoldenBytes())
    {
        std::vector<GDataSet*> read;
        std::wistringstream stream(GTextUtils::ConvertNarrowToWide(mGolden));
        EXPECT_EQ(GFileIO::kReadOK, ReadDataSets(stream, read));
        EXPECT_EQ(1u, read.size());
        for (GColumn* column : ColumnsOf(*read.at(0)))
            mCells.push_back(column->GetCells());
        EXPECT_EQ(3u, mCells.size());
        Forget(read);
    }

    // Reads the bytes as a plain text and as a gzip file; checks that the
    // columns whose blocks end before `intact` have all their cells and, for
    // a document cut short (columnsStarted given), that every column begun is
    // there, the last with the cells before the cut. Returns the read errors
    // (text, gzip).
    std::pair<GFileIO::EReadError, GFileIO::EReadError>
    ReadDamaged(const std::string& bytes, std::size_t intact, std::size_t columnsStarted)
    {
        std::vector<GDataSet*> plain;
        std::wistringstream stream(GTextUtils::ConvertNarrowToWide(bytes));
        const GFileIO::EReadError plainError = ReadDataSets(stream, plain);
        CheckColumns(plain, bytes, intact, columnsStarted);
        TestFolder::WriteBytes(mFolder.Path() / "damaged.tvrk", Gzip(bytes));
        std::vector<GDataSet*> gzip;
        const GFileIO::EReadError gzipError = ReadDataSetsFromFile(mFolder.Wide("damaged.tvrk"), gzip);
        CheckColumns(gzip, bytes, intact, columnsStarted);
        Forget(plain);
        Forget(gzip);
        return {plainError, gzipError};
    }

    void CheckColumns(const std::vector<GDataSet*>& read, const std::string& bytes, std::size_t intact,
                      std::size_t columnsStarted)
    {
        const std::vector<SBlock> blocks = ColumnBlocks(mGolden);
        std::size_t whole = 0;
        while (whole < blocks.size() && blocks[whole].end <= intact)
            ++whole;
        if (read.empty())
        {
            EXPECT_EQ(0u, whole) << bytes;
            return;
        }
        const std::vector<GColumn*> columns = ColumnsOf(*read[0]);
        ASSERT_GE(columns.size(), whole) << bytes;
        if (columnsStarted != std::string::npos)
        {
            EXPECT_EQ(columnsStarted, columns.size()) << "a column whose read failed is kept: " << bytes;
        }
        // A column read whole has every cell; one cut short while it was
        // read has those before the cut.
        const std::size_t checked = columnsStarted == std::string::npos ? whole : columns.size();
        for (std::size_t i = 0; i < checked && i < mCells.size(); ++i)
        {
            const std::vector<GCell> cells = columns[i]->GetCells();
            if (i < whole)
            {
                ASSERT_EQ(mCells[i].size(), cells.size()) << i << ": " << bytes;
            }
            ASSERT_LE(cells.size(), mCells[i].size()) << i << ": " << bytes;
            for (std::size_t row = 0; row < cells.size(); ++row)
                EXPECT_TRUE(SameCell(mCells[i][row], cells[row])) << i << " " << row << ": " << bytes;
        }
    }

    void Forget(const std::vector<GDataSet*>& dataSets)
    {
        for (GDataSet* dataSet : dataSets)
        {
            mWorld->RemoveChildByID(dataSet->GetID());
            delete dataSet;
        }
    }

    const std::string mGolden;
    std::vector<std::vector<GCell>> mCells; // of the whole document's columns
    TestFolder mFolder;
};
} // namespace

TEST_F(DamagedDocument, EveryCutAtATagBoundaryIsAReadErrorThatKeepsWhatWasRead)
{
    const std::size_t end = mGolden.rfind("</DataSet>") + std::string("</DataSet>").size();
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < mGolden.size(); ++at)
        if (mGolden[at] == '<')
            cuts.push_back(at);
        else if (mGolden[at] == '>')
            cuts.push_back(at + 1);
    ASSERT_GT(cuts.size(), 400u);
    for (std::size_t cut : cuts)
    {
        const std::string bytes = mGolden.substr(0, cut);
        // Every column whose start tag is whole is kept, read to its end or not.
        std::size_t started = 0;
        for (const SBlock& block : ColumnBlocks(bytes))
            started += block.start + std::string("<DataColumn>").size() <= cut ? 1 : 0;
        const auto [plain, gzip] = ReadDamaged(bytes, cut, started);
        const bool whole = cut == 0 || cut >= end;
        EXPECT_EQ(whole ? GFileIO::kReadOK : GFileIO::kReadTruncated, plain) << "cut at " << cut;
        EXPECT_EQ(whole ? GFileIO::kReadOK : GFileIO::kReadTruncated, gzip) << "cut at " << cut;
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST_F(DamagedDocument, AFlippedByteInATagNameOrAMissingEndTagIsAReadErrorThatKeepsWhatCameBefore)
{
    int tags = 0;
    for (std::size_t open = mGolden.find('<'); open != std::string::npos; open = mGolden.find('<', open + 1))
    {
        const std::size_t close = mGolden.find('>', open);
        const bool endTag = mGolden[open + 1] == '/';
        const std::size_t nameStart = open + (endTag ? 2 : 1);
        ++tags;
        std::string flipped = mGolden;
        flipped[nameStart + (close - nameStart) / 2] ^= 0x20;
        const auto [plain, gzip] = ReadDamaged(flipped, open, std::string::npos);
        EXPECT_EQ(GFileIO::kReadDamaged, plain) << flipped;
        EXPECT_EQ(GFileIO::kReadDamaged, gzip) << flipped;
        if (endTag)
        {
            std::string missing = mGolden;
            missing.erase(open, close + 1 - open);
            const auto [plainMissing, gzipMissing] = ReadDamaged(missing, open, std::string::npos);
            // Only the data set's own end tag leaves the document cut short.
            const bool last = mGolden.compare(open, 10, "</DataSet>") == 0;
            EXPECT_EQ(last ? GFileIO::kReadTruncated : GFileIO::kReadDamaged, plainMissing) << missing;
            EXPECT_EQ(last ? GFileIO::kReadTruncated : GFileIO::kReadDamaged, gzipMissing) << missing;
        }
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(tags, 200);
}

TEST_F(DamagedDocument, TheColumnsAfterADamagedValueOrCellsBlockKeepTheirOwnCells)
{
    auto without = [&](std::string bytes, const std::string& tag, int occurrence)
    {
        std::size_t at = bytes.find(tag);
        for (int i = 0; i < occurrence; ++i)
            at = bytes.find(tag, at + 1);
        return bytes.erase(at, tag.size());
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<std::size_t> columns; // which of the golden columns come back, whole
    };
    std::string flipped = mGolden;
    flipped.replace(flipped.find("</ColumnNumber>"), 15, "</ColumnN/mber>");
    const Case cases[] = {
        {"a flipped byte in a value's end tag", flipped, {0, 1, 2}},
        {"a cells block without its end tag", without(mGolden, "</ColumnCells>", 1), {0, 1, 2}},
        // The cells before the next column's lines are kept, the rest of the
        // data set is lost.
        {"a cells block and its column without their end tags",
         without(without(mGolden, "</ColumnCells>", 1), "</DataColumn>", 1),
         {0, 1}},
        {"a column without its end tag", without(mGolden, "</DataColumn>", 0), {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<GDataSet*> read;
        std::wistringstream stream(GTextUtils::ConvertNarrowToWide(c.bytes));
        EXPECT_EQ(GFileIO::kReadDamaged, ReadDataSets(stream, read));
        ASSERT_EQ(1u, read.size());
        const std::vector<GColumn*> columns = ColumnsOf(*read[0]);
        ASSERT_EQ(c.columns.size(), columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            const std::vector<GCell> cells = columns[i]->GetCells();
            const std::vector<GCell>& expected = mCells[c.columns[i]];
            ASSERT_EQ(expected.size(), cells.size()) << i << ": " << Describe(cells);
            for (std::size_t row = 0; row < cells.size(); ++row)
                EXPECT_TRUE(SameCell(expected[row], cells[row]))
                    << i << " " << row << ": " << Describe(cells[row]);
        }
        Forget(read);
    }
}
