// Helpers of the document-format tests of data objects: a data world with a
// document, writing objects as a save does, reading blocks back, golden
// files, a user with a decimal comma and a fixed object-ID counter.
#pragma once

#include "DataTestSupport.h"

#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GFileRef.h"
#include "GPreferences.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GzipBytes.h"
#include "ScopedCommaUser.h"
#include "ScopedIDCounter.h"
#include "TestFolder.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

// Writes what the stream writer writes, in the file locale with the
// precision a save sets.
template <typename Writer> std::wstring WriteToText(Writer write, int precision = 12)
{
    std::wostringstream stream;
    stream.imbue(GFileNumberFacet::GetFileLocale());
    stream.precision(precision);
    GFileIO::sNestingDepth = 0;
    write(stream);
    return stream.str();
}

// The bytes of a file written through the document stream (plain or gzip).
template <typename Writer>
std::string WriteToFile(const TestFolder& folder, Writer write, bool compress = false)
{
    GFileRef ref(folder.Wide("document.tvrk"), 0);
    EXPECT_TRUE(ref.OSOpenFStream(GFileRef::kOut, compress));
    ref.GetStream()->precision(12);
    GFileIO::sNestingDepth = 0;
    write(*ref.GetStream());
    EXPECT_TRUE(ref.CloseFStream());
    return TestFolder::ReadBytes(folder.Path() / "document.tvrk");
}

// The stored golden file; with DUNMAR_UPDATE_GOLDEN set it is written anew
// from the bytes given (and the test fails, to have it looked at).
inline void ExpectGolden(const std::string& name, const std::string& bytes)
{
    const char* root = std::getenv("DUNMAR_SOURCE_DIR");
    const std::string path = std::string(root ? root : ".") + "/tests/Data/data/" + name;
    if (std::getenv("DUNMAR_UPDATE_GOLDEN"))
    {
        std::ofstream(path, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote " << path;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(golden, bytes);
}

// A data world with one data set and a document (object 5), which columns
// consult while they are written and read.
class DocumentTest : public DataWorldTest
{
protected:
    DocumentTest()
    {
        mDocument = new GDocument(false);
        mBrain.InsertObject(mDocument, 0, false);
    }

    // Reads one block whose start tag opens the text into a new column of
    // the data set, as the data set does: the rows the constructor made go
    // first.
    GColumn* ReadColumn(const std::wstring& text)
    {
        std::wistringstream stream(text);
        GFileIO reader(stream, 0, L"test");
        EXPECT_EQ(GFileIO::kTagDataColumn, reader.GetNextTag());
        GColumn* column = NewColumn(L"Read");
        column->DeleteRows(0, static_cast<std::uint32_t>(-1));
        column->ReadFromFile(reader);
        EXPECT_FALSE(reader.HasReadError());
        return column;
    }

    // Reads every DataSet block of a document's text as the document does:
    // each becomes a data set of the world. The reader's error is returned,
    // the data sets read are appended to the list.
    GFileIO::EReadError ReadDataSets(std::wistream& stream, std::vector<GDataSet*>& dataSets)
    {
        class Root : public GFileIOObject
        {
        public:
            Root(GDataWorld* world, std::vector<GDataSet*>& read) : mWorld(world), mRead(read) {}
            bool ProcessTag(GFileIO& reader, int tag) override
            {
                if (tag != GFileIO::kTagDataSet)
                    return tag == GFileIO::kEndTag;
                auto* dataSet = new GDataSet(mWorld);
                dataSet->ReadFromFile(reader);
                mRead.push_back(mWorld->AddDataSet(dataSet));
                return true;
            }

        private:
            GDataWorld* mWorld;
            std::vector<GDataSet*>& mRead;
        };
        GFileIO reader(stream, 0, L"test");
        Root root(mWorld, dataSets);
        root.ReadFromFile(reader);
        return reader.GetReadError();
    }

    // The same from a file, through the file layer (plain or gzip).
    GFileIO::EReadError ReadDataSetsFromFile(const std::wstring& path, std::vector<GDataSet*>& dataSets)
    {
        GFileRef ref(path, 0);
        EXPECT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
        if (!ref.IsFStreamOpen())
            return GFileIO::kReadDamaged;
        const GFileIO::EReadError error = ReadDataSets(*ref.GetStream(), dataSets);
        ref.CloseFStream();
        return error;
    }

    GDocument* mDocument;
};

// The columns of a data set in child order.
inline std::vector<GColumn*> ColumnsOf(const GDataSet& dataSet)
{
    std::vector<GColumn*> columns;
    for (int id : dataSet.GetChildIDVector())
        if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)))
            columns.push_back(column);
    return columns;
}

// The bytes as a gzip file holds them.
inline std::string Gzip(const std::string& bytes)
{
    return GzipBytes(bytes);
}
