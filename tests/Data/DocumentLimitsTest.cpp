// What a document may ask of memory: a column's block of more rows than a
// column may have, or columns of more cells than the document's columns may
// hold together, end the read as damage, as a plain text and as the bytes of
// a gzip file (a few kilobytes may inflate to billions of lines), and a read
// that runs out of memory frees what it had made.
#include "DocumentTestSupport.h"

#include "CellsOfTheDocument.h"

#include <gtest/gtest.h>

#include <new>
#include <streambuf>
#include <string>
#include <vector>

namespace
{
class DocumentLimits : public DocumentTest
{
protected:
    // A data set of two columns, the first with the cell lines given, the
    // second with one cell, then its name: what a stopped read never reaches.
    static std::string Document(const std::string& cellLines)
    {
        return "<DataSet>\n<DataColumn>\n<DataObjectName>First</DataObjectName>\n<ColumnCells>\n" + cellLines +
               "</ColumnCells>\n</DataColumn>\n<DataColumn>\n<DataObjectName>Second</DataObjectName>\n"
               "<ColumnCells>\n7\n</ColumnCells>\n</DataColumn>\n<DataSetName>Read whole</DataSetName>\n"
               "</DataSet>\n";
    }

    // Reads the document as a text stream (character by character) or as a
    // gzip file (its ASCII lines as bytes).
    GFileIO::EReadError Read(const std::string& bytes, bool asFile, std::vector<GDataSet*>& read)
    {
        if (!asFile)
        {
            std::wistringstream stream(GTextUtils::ConvertNarrowToWide(bytes));
            return ReadDataSets(stream, read);
        }
        TestFolder::WriteBytes(mFolder.Path() / "rows.tvrk", Gzip(bytes));
        return ReadDataSetsFromFile(mFolder.Wide("rows.tvrk"), read);
    }

    void Forget(const std::vector<GDataSet*>& dataSets)
    {
        for (GDataSet* dataSet : dataSets)
        {
            mWorld->RemoveChildByID(dataSet->GetID());
            delete dataSet;
        }
    }

    TestFolder mFolder;
};

std::string Lines(std::uint32_t count, const std::string& line)
{
    std::string lines;
    lines.reserve(count * (line.size() + 1));
    for (std::uint32_t i = 0; i < count; ++i)
        lines.append(line).push_back('\n');
    return lines;
}

// A stream of the text that runs out of memory once the reader has taken
// the given number of characters.
class FailingBuffer : public std::wstreambuf
{
public:
    FailingBuffer(std::wstring text, std::size_t failAt) : mText(std::move(text)), mFailAt(failAt)
    {
        setg(mText.data(), mText.data(), mText.data() + std::min(mFailAt, mText.size()));
    }

protected:
    int_type underflow() override { throw std::bad_alloc(); }

private:
    std::wstring mText;
    std::size_t mFailAt;
};
} // namespace

TEST_F(DocumentLimits, AColumnOfMoreRowsThanAColumnMayHaveEndsTheReadThere)
{
    constexpr std::uint32_t kMost = GColumn::kMostRows;
    struct Case
    {
        const char* what;
        std::string lines;
        bool whole;           // read without damage, the second column and the name too
        std::uint32_t rows;   // of the first column
        bool lastIsText;
        bool alsoAsText;      // read character by character as well
    };
    const Case cases[] = {
        {"as many rows as a column may have", Lines(kMost, "1"), true, kMost, false, false},
        {"one row more", Lines(kMost + 1, "1"), false, kMost, false, true},
        {"a text as the last row", Lines(kMost - 1, "2") + "Z1 2:last\n", true, kMost, true, false},
        {"a text past the last row", Lines(kMost, "2") + "Z1 2:past\n", false, kMost, false, false},
        // Blank cells become rows once a cell follows them: both go.
        {"blanks and a cell past the last row", Lines(kMost - 1, "3") + "Z2 1:\nZ2 1:\n4\n", false, kMost - 1,
         false, true},
        {"blanks alone past the last row", Lines(kMost - 1, "3") + Lines(5, "Z2 1:"), false, kMost - 1, false,
         false},
    };
    for (const Case& c : cases)
        for (bool asFile : {true, false})
        {
            if (!asFile && !c.alsoAsText)
                continue;
            SCOPED_TRACE(std::string(c.what) + (asFile ? ", gzip file" : ", text stream"));
            mDocument->SetReadErrorText(L"");
            std::vector<GDataSet*> read;
            const GFileIO::EReadError error = Read(Document(c.lines), asFile, read);
            ASSERT_EQ(1u, read.size());
            const std::vector<GColumn*> columns = ColumnsOf(*read[0]);
            ASSERT_EQ(c.whole ? 2u : 1u, columns.size()) << "nothing after the damage is read";
            EXPECT_EQ(L"First", columns[0]->GetName());
            EXPECT_EQ(c.rows, columns[0]->GetNumCells());
            EXPECT_EQ(c.lastIsText, columns[0]->IsValidText(c.rows - 1));
            if (c.whole)
            {
                EXPECT_EQ(GFileIO::kReadOK, error);
                EXPECT_EQ(L"Read whole", read[0]->GetName());
                EXPECT_EQ(L"", mDocument->GetReadErrorText());
            }
            else
            {
                EXPECT_EQ(GFileIO::kReadDamaged, error);
                EXPECT_NE(L"Read whole", read[0]->GetName());
                EXPECT_EQ(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FILE_TOO_MANY_ROWS"), L"%LIMIT%", L"10000000"),
                          mDocument->GetReadErrorText());
            }
            Forget(read);
        }
}

// Columns that would take the document past the cells its columns hold
// together end the read where the room ends, in whatever column, before
// the cells past it are taken: a small gzip file of many long columns (the
// document's room here made small by the columns already held) holds no
// more than the room once read.
TEST_F(DocumentLimits, ColumnsOfMoreCellsThanTheDocumentMayHoldEndTheReadThere)
{
    constexpr std::uint64_t kRoom = 2500;
    GDataSet* held = mWorld->CreateDataSet(L"Held");
    FillCellsToWithin(*held, kRoom);
    const auto document = [](int columns, std::uint32_t rows)
    {
        std::string text = "<DataSet>\n";
        for (int c = 0; c < columns; ++c)
            text += "<DataColumn>\n<DataObjectName>C" + std::to_string(c) + "</DataObjectName>\n<ColumnCells>\n" +
                    Lines(rows, std::to_string(c)) + "</ColumnCells>\n</DataColumn>\n";
        return text + "<DataSetName>Read whole</DataSetName>\n</DataSet>\n";
    };
    const struct
    {
        const char* what;
        int columns;
        std::uint32_t rows;
        std::vector<std::uint32_t> read;
    } cases[] = {
        {"as many cells as the room", 5, 500, {500, 500, 500, 500, 500}},
        {"the room ends in the third column", 3, 1000, {1000, 1000, 500}},
        {"forty long columns", 40, 100000, {2500}},
    };
    for (const auto& c : cases)
        for (bool asFile : {true, false})
        {
            SCOPED_TRACE(std::string(c.what) + (asFile ? ", gzip file" : ", text stream"));
            mDocument->SetReadErrorText(L"");
            std::vector<GDataSet*> read;
            const GFileIO::EReadError error = Read(document(c.columns, c.rows), asFile, read);
            ASSERT_EQ(1u, read.size());
            const std::vector<GColumn*> columns = ColumnsOf(*read[0]);
            ASSERT_EQ(c.read.size(), columns.size()) << "nothing after the damage is read";
            for (std::size_t i = 0; i < columns.size(); ++i)
                EXPECT_EQ(c.read[i], columns[i]->GetNumCells()) << i;
            EXPECT_EQ(0u, GColumn::GetRoomForCells()) << "the room is taken whole, and no more";
            const bool whole = c.columns == 5;
            EXPECT_EQ(whole ? GFileIO::kReadOK : GFileIO::kReadDamaged, error);
            EXPECT_EQ(whole, read[0]->GetName() == L"Read whole");
            EXPECT_EQ(whole ? std::wstring()
                            : GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FILE_TOO_MANY_CELLS"),
                                                     L"%LIMIT%", L"100000000"),
                      mDocument->GetReadErrorText());
            Forget(read);
            EXPECT_EQ(kRoom, GColumn::GetRoomForCells()) << "a column's cells go with it";
        }
}

// The data set and the columns a document read had made are freed when it
// runs out of memory: nothing made during the read outlives it.
TEST_F(DocumentLimits, ARunOutOfMemoryFreesWhatTheReadHadMade)
{
    const std::wstring text = GTextUtils::ConvertNarrowToWide(Document(Lines(1000, "1.5")));
    const std::size_t failAt = text.find(L"Second");
    ASSERT_NE(std::wstring::npos, failAt);
    const std::vector<int> before = mWorld->GetChildIDVector();
    ScopedIDCounter ids(7000000);
    FailingBuffer buffer(text, failAt);
    std::wistream stream(&buffer);
    GFileIO reader(stream, 0, L"test");
    ASSERT_EQ(GFileIO::kTagDataSet, reader.GetNextTag());
    EXPECT_THROW(mDocument->ProcessTag(reader, GFileIO::kTagDataSet), std::bad_alloc);
    // The data set and both columns took IDs from here.
    for (int id = 7000000; id < 7000010; ++id)
        EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(id)) << id;
    EXPECT_EQ(before, mWorld->GetChildIDVector());
}
