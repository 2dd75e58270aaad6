// The DataSet block: a data set with its columns written byte for byte and
// read back as a document does, names, comments and flags of older
// documents, and what the save kinds leave out.
#include "DocumentTestSupport.h"

#include "GFunctionModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using DataSetDocument = DocumentTest;

// The writer works on a stream, so WriteToText supplies one and returns what was written. A test
// can then search the block or read it back without a file.
std::wstring Write(GDataSet& dataSet)
{
    return WriteToText([&](std::wostream& stream) { dataSet.WriteToXDUDStream(stream); });
}
} // namespace

// Pairs a sample data set with a reader for its block. What MakeRun builds can be written out and
// read back into the same world while the first data set is still in it.
class DataSetDocumentFile : public DocumentTest
{
protected:
    // Reads a block that the text opens as the document does: a new data set
    // of the world reads its tags, then joins the world under a unique name.
    GDataSet* ReadDataSet(const std::wstring& text)
    {
        // ReadFromFile expects a reader that has already taken the opening DataSet tag, so the tag
        // is consumed and checked first. Skipping this would leave the data set looking at its own
        // opening tag.
        std::wistringstream stream(text);
        GFileIO reader(stream, 0, L"test");
        EXPECT_EQ(GFileIO::kTagDataSet, reader.GetNextTag());
        auto* dataSet = new GDataSet(mWorld);
        dataSet->ReadFromFile(reader);
        EXPECT_FALSE(reader.HasReadError());
        // The constructor only names the world as parent; it is AddDataSet that makes the name
        // unique. The name can therefore differ from the one in the text once this returns.
        return mWorld->AddDataSet(dataSet);
    }

    // A data set of three columns: mixed cells, a text column and an empty one.
    GDataSet* MakeRun()
    {
        // Starts the object IDs at a fixed number. The block is compared byte for byte, so nothing
        // in it may depend on how many objects earlier tests created.
        ScopedIDCounter::Set(5000);
        auto* dataSet = new GDataSet(mWorld);
        mWorld->InsertObject(dataSet, 0, false);
        dataSet->SetID(5000);
        // Holds the characters that markup must escape and two from outside ASCII. A hex escape
        // takes every hex digit after it, so the blank after the dash's code and the end of the
        // literal after the last one are what keep both codes intact.
        dataSet->SetName(L"Run <2> & \"Co\" \x2013 caf\xE9");
        // Mixes a bare line feed with a carriage return and line feed pair, so that reading back
        // shows how both are treated.
        dataSet->SetComments(L"First line\nsecond & <third>\r\nlast");
        dataSet->SetSourceName(L"Tarvik <raw>");
        dataSet->SetLatest(true);
        dataSet->SetStoredRun(true);
        dataSet->SetGraphMatch(true);
        const std::vector<std::vector<GCell>> cells = {
            {Num(0.0), Num(0.5), Num(1.0), Num(1.5), Num(2.0), Num(2.5)},
            {Num(1.25), Num(kNaN), Text(L"off\nscale"), Num(-3e-7, GCell::kStruckOut), Blank(),
             Num(123456.789012), Blank()},
            {},
        };
        // Runs parallel to cells: names[i] belongs to cells[i], and the loop is bounded by cells
        // alone. A new row of cells needs a new name here.
        const wchar_t* names[] = {L"Time", L"Position", L"Empty"};
        for (std::size_t i = 0; i < cells.size(); ++i)
        {
            auto* column = new GColumn(dataSet);
            dataSet->InsertObject(column, 0, false);
            column->SetName(names[i], false);
            column->SetShortName(std::wstring(1, names[i][0]));
            column->SetUnits(i == 0 ? L"s" : L"m");
            column->SetStartTime(1700000000 + static_cast<int>(i));
            column->SetStartCollectTime(1700000000);
            Fill(*column, cells[i]);
        }
        return dataSet;
    }
};

TEST_F(DataSetDocumentFile, ADataSetIsWrittenByteForByteAndReadsBack)
{
    GDataSet* run = MakeRun();
    TestFolder folder;
    // One writer serves all the saves of this test, so any difference between them comes from the
    // preferences or the compression and not from the data.
    auto write = [&](std::wostream& stream) { run->WriteToXDUDStream(stream); };
    const std::string plain = WriteToFile(folder, write);
    ExpectGolden("DataSetBlock.tvrk", plain);
    {
        // While this scope lasts the comma preference is in force. Numbers in a document must not
        // follow it: 1.25 has to be written as before, or the file would read differently for
        // another user.
        ScopedCommaUser comma(*mBrain.GetPreferences());
        EXPECT_EQ(plain, WriteToFile(folder, write));
    }

    // The gzip file holds the same text.
    WriteToFile(folder, write, true);
    GFileRef ref(folder.Wide("document.tvrk"), 0);
    // An assertion and not an expectation, because the next statement dereferences the stream.
    ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
    GFileIO reader(*ref.GetStream(), 0, L"test");
    ASSERT_EQ(GFileIO::kTagDataSet, reader.GetNextTag());
    auto* read = new GDataSet(mWorld);
    read->ReadFromFile(reader);
    EXPECT_FALSE(reader.HasReadError());
    // The reader works on the stream that ref hands out, so the file is closed after the reader's
    // last use, the error check included.
    ref.CloseFStream();
    mWorld->AddDataSet(read);

    EXPECT_EQ(L"Run <2> & \"Co\" \x2013 caf\xE9 2", read->GetName()); // the original is still there
    // The bare line feed comes back as a pair, while the pair that was there already is not
    // doubled.
    EXPECT_EQ(L"First line\r\nsecond & <third>\r\nlast", read->GetComments());
    EXPECT_EQ(L"Tarvik <raw>", read->GetSourceName());
    EXPECT_TRUE(read->GetShowInDataBrowser());
    EXPECT_TRUE(read->GetLatest());
    EXPECT_TRUE(read->GetStoredRun());
    EXPECT_TRUE(read->GetGraphMatch());
    // MakeRun sets none of these flags, so a tag read into the wrong flag would show here.
    EXPECT_FALSE(read->GetHistogram() || read->GetFFT() || read->GetAutoCreated() || read->GetPrediction() ||
                 read->GetVideoAnalysis());

    const std::vector<GColumn*> columns = ColumnsOf(*read);
    ASSERT_EQ(3u, columns.size());
    EXPECT_EQ(L"Time", columns[0]->GetName());
    EXPECT_EQ(L"Position", columns[1]->GetName());
    EXPECT_EQ(L"Empty", columns[2]->GetName());
    EXPECT_EQ(6u, columns[0]->GetNumCells());
    EXPECT_EQ(0u, columns[2]->GetNumCells());
    const std::vector<GCell> position = columns[1]->GetCells();
    ASSERT_EQ(6u, position.size()) << Describe(position); // the trailing blank is dropped
    EXPECT_EQ(1.25, position[0].value);
    // NaN compares unequal to itself, so the value is tested with isnan. The kind is checked as
    // well, because a missing number must still count as a number and not as text.
    EXPECT_TRUE(std::isnan(position[1].value));
    EXPECT_EQ(GCell::kNumber, position[1].kind);
    EXPECT_EQ(L"off\nscale", position[2].text);
    EXPECT_EQ(GCell::kStruckOut, position[3].state);
    EXPECT_TRUE(std::isnan(position[4].value)); // a blank before a cell: a missing number
    EXPECT_EQ(123456.789012, position[5].value);
    for (GColumn* column : columns)
    {
        EXPECT_EQ(read, column->GetParent());
        EXPECT_TRUE(column->GetThickLines());       // the latest run
        EXPECT_TRUE(column->GetAutomaticDecimal()); // as the document says
        // A read that raised or lowered the broadcast count without restoring it would leave
        // something other than 1 here or on the data set below.
        EXPECT_EQ(1, column->GetBroadcastCount());
    }
    EXPECT_EQ(1, read->GetBroadcastCount());
}

TEST_F(DataSetDocumentFile, TheRecoveryDocumentWritesNoCellsAndAnUnwrittenDataSetNothing)
{
    GDataSet* run = MakeRun();
    // With save purpose 1 the columns are still written but their cells are not. The text must
    // remain a readable block: all three columns come back from it.
    mDocument->SetSavePurpose(1);
    const std::wstring recovery = Write(*run);
    EXPECT_EQ(std::wstring::npos, recovery.find(L"ColumnCells"));
    EXPECT_EQ(3u, ColumnsOf(*ReadDataSet(recovery)).size());
    // Back to the ordinary purpose, so that the empty text below can come only from message 37 and
    // not from the recovery save.
    mDocument->SetSavePurpose(0);

    bool off = false;
    // Message 37 takes the address of a bool. After false the data set writes nothing at all, not
    // even an empty block.
    run->Message(37, &off);
    EXPECT_EQ(L"", Write(*run));
}

TEST_F(DataSetDocument, NamesCommentsAndFlagsOfOlderDocuments)
{
    // The tags are placed inside a DataSet element; the other members are what the data set must
    // report after reading them.
    struct Case
    {
        const wchar_t* tags;
        std::wstring name;
        std::wstring comments;
        bool show, latest, histogram;
    };
    // Entities are decoded once: in the second case &#38;amp; becomes &amp; and stays so. A line
    // feed, a carriage return and &#10; each end up as a carriage return and line feed pair. For
    // the latest and histogram flags 1 means true, while 2 and x read as false. The creation time
    // leaves no trace in the checked values, and the name after it is still read.
    const Case cases[] = {
        // No flags at all: the constructor's.
        {L"<DataSetName>Plain</DataSetName>", L"Plain", L"", true, false, false},
        {L"<DataSetName>R&amp;D &#38;amp; more</DataSetName>", L"R&D &amp; more", L"", true, false, false},
        {L"<DataSetName>&#60;b&#62;</DataSetName><DataSetComments>a\nb\rc&#10;d</DataSetComments>", L"<b>",
         L"a\r\nb\r\nc\r\nd", true, false, false},
        {L"<DataSetShowInDataBrowser>0</DataSetShowInDataBrowser><DataSetLatest>2</DataSetLatest>"
         L"<DataSetHistogram>1</DataSetHistogram>",
         L"", L"", false, false, true},
        {L"<DataSetLatest>1</DataSetLatest><DataSetHistogram>x</DataSetHistogram>"
         L"<DataSetCreationTime>12345</DataSetCreationTime><DataSetName>Late</DataSetName>",
         L"Late", L"", true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.tags));
        std::wistringstream stream(L"<DataSet>\n" + std::wstring(c.tags) + L"\n</DataSet>\n");
        GFileIO reader(stream, 0, L"test");
        ASSERT_EQ(GFileIO::kTagDataSet, reader.GetNextTag());
        // Without a parent and without joining a world, the name stays exactly as read, with no
        // counter added.
        GDataSet dataSet(nullptr);
        dataSet.ReadFromFile(reader);
        EXPECT_EQ(c.name, dataSet.GetName());
        EXPECT_EQ(c.comments, dataSet.GetComments());
        EXPECT_EQ(c.show, dataSet.GetShowInDataBrowser());
        EXPECT_EQ(c.latest, dataSet.GetLatest());
        EXPECT_EQ(c.histogram, dataSet.GetHistogram());
        EXPECT_FALSE(dataSet.GetFFT());
    }
}

TEST_F(DataSetDocument, ReadNamesAreMadeUnique)
{
    // "Run 1" exists already; two columns of one name become the name and the name 2.
    std::wistringstream stream(L"<DataSet>\n<DataSetName>Run 1</DataSetName>\n"
                               L"<DataColumn>\n<DataObjectName>Height</DataObjectName>\n"
                               L"<DataObjectShortName>h</DataObjectShortName>\n</DataColumn>\n"
                               L"<FunctionModel>\n<DataObjectName>Fit</DataObjectName>\n</FunctionModel>\n"
                               L"<DataColumn>\n<DataObjectName>Height</DataObjectName>\n"
                               L"<DataObjectShortName>h</DataObjectShortName>\n</DataColumn>\n"
                               L"</DataSet>\n");
    GFileIO reader(stream, 0, L"test");
    ASSERT_EQ(GFileIO::kTagDataSet, reader.GetNextTag());
    auto* dataSet = new GDataSet(mWorld);
    dataSet->ReadFromFile(reader);
    mWorld->AddDataSet(dataSet);
    // The separator before the counter comes from the string table, so the expected names are
    // built from the same entry.
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    EXPECT_EQ(L"Run 1" + space + L"2", dataSet->GetName());

    // Children keep the order of the document, so the model stands between the two columns. The
    // counter for the second Height must therefore look past an object of another type.
    const std::vector<int> children = dataSet->GetChildIDVector();
    ASSERT_EQ(3u, children.size());
    auto* first = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(children[0]));
    auto* model = dynamic_cast<GFunctionModel*>(GStdObject::GetObjectPtrFromID(children[1]));
    auto* second = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(children[2]));
    // A child of the wrong type gives null from its cast, and the lines below dereference all
    // three.
    ASSERT_TRUE(first && model && second);
    EXPECT_EQ(L"Height", first->GetName());
    EXPECT_EQ(L"Fit", model->GetName());
    EXPECT_EQ(L"Height" + space + L"2", second->GetName());
    // The short name takes the counter along with the name.
    EXPECT_EQ(L"h" + space + L"2", second->GetShortName());
    EXPECT_EQ(dataSet, model->GetParent());
    // Automatic precision only when the document says so.
    EXPECT_FALSE(first->GetAutomaticDecimal());
}

TEST_F(DataSetDocument, StoredLooksSurviveAndReadingBroadcastsNothing)
{
    GColumn* column = NewColumn(L"Colored");
    column->SetColor(GXColor::GetStandardColor(7));
    column->SetPointStyle(4);
    column->AppendValue(1.0);
    const std::wstring block = Write(*mDataSet);
    // The listener joins after the block is written and is cleared before reading, so whatever it
    // holds afterwards was sent during the read. It listens to the original data set and column,
    // which must stay silent while a copy joins their world.
    Listen(*column);
    mDataSet->AddBroadcastTarget(mListener.GetID());
    mListener.Clear();

    std::wistringstream stream(block);
    GFileIO reader(stream, 0, L"test");
    ASSERT_EQ(GFileIO::kTagDataSet, reader.GetNextTag());
    auto* read = new GDataSet(mWorld);
    read->ReadFromFile(reader);
    mWorld->AddDataSet(read);
    EXPECT_TRUE(mListener.Messages().empty());

    const std::vector<GColumn*> columns = ColumnsOf(*read);
    ASSERT_EQ(1u, columns.size());
    EXPECT_EQ(7, columns[0]->GetColor().standardIndex);
    EXPECT_EQ(4, columns[0]->GetPointStyle());
}
