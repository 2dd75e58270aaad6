// Inputs the document fuzz target found faults with, minimized: each reads as
// an open reads it (IDs renumbered where the document's are taken or out of
// range), and what was read saves to a text that reads and saves the same.
#include "DocumentTestSupport.h"
#include "ScopedIDCounter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using DocumentFuzzFindings = DocumentTest;

struct Finding
{
    const char* what;
    const wchar_t* input;
};

const Finding kFindings[] = {
    // An ID below the counted range is renumbered; the new column heard of
    // the renumbering before the old ID was known to name nothing, and a
    // failed internal check ended the program.
    {"renumbered data set with a column",
     L"<DataSet>\n<ID>7 </ID>\n<DataColumn>\n</DataColumn>\n</DataSet>\n"},
    // A damaged column whose precision comes after its cells: the automatic
    // precision the cells asked for was lost, and came back on the next read.
    {"precision after the cells", L"<DataSet><DataColumn>\n <DataObjectAutomaticDecimal>1</>  "
                                  L"<ColumnCells>0.5\n</l><DataObjectPrecision>"},
    // A data set whose latest-run flag comes after its columns: they were
    // drawn thin, and thick after the next read.
    {"latest-run flag after the columns",
     L"<DataSet><DataColumn><DataObjectThickLines>0</DataObjectThickLines></DataColumn>"
     L"<DataSetLatest>1</DataSetLatest></DataSet>"},
    // Renumbered columns: the column that draws its points from a renumbered
    // column, or checks its errors against one, was not made to hear it
    // until the next read; and a column named as its own was made to hear
    // itself.
    {"renumbered protector and error columns",
     L"<DataSet><DataColumn><ID>7 </ID></DataColumn><DataColumn><ID>8 </ID>"
     L"<ColumnDisplayPPColumnID>7</ColumnDisplayPPColumnID><ColumnErrorColumnID>7</ColumnErrorColumnID>"
     L"</DataColumn></DataSet>"},
    {"protector column named by the renumbered ID of an earlier column",
     L"<DataSet><DataColumn><ID>5 "
     L"</ID></DataColumn><DataColumn><ColumnDisplayPPColumnID>5</ColumnDisplayPPColumnID>"
     L"</DataColumn></DataSet>"},
    {"renumbered column that is its own protector column",
     L"<DataSet><DataColumn><ID>5 "
     L"</ID><ColumnDisplayPPColumnID>5</ColumnDisplayPPColumnID></DataColumn></DataSet>"},
};
} // namespace

TEST_F(DocumentFuzzFindings, ReadAndSaveTheSameTwice)
{
    for (const Finding& finding : kFindings)
    {
        SCOPED_TRACE(finding.what);
        auto open = [&](const std::wstring& text, std::vector<GDataSet*>& read)
        {
            std::wistringstream stream(text);
            // IDs from one number for every read, as the fuzz target has them.
            ScopedIDCounter::Set(5000);
            GStdObject::BeginIDRemapping();
            const GFileIO::EReadError error = ReadDataSets(stream, read);
            GStdObject::EndIDRemapping();
            return error;
        };
        auto save = [&](const std::vector<GDataSet*>& dataSets)
        {
            return WriteToText(
                [&](std::wostream& out)
                {
                    for (GDataSet* dataSet : dataSets)
                        dataSet->WriteToXDUDStream(out);
                });
        };
        auto close = [&](const std::vector<GDataSet*>& dataSets)
        {
            for (GDataSet* dataSet : dataSets)
            {
                mWorld->RemoveChildByID(dataSet->GetID());
                delete dataSet;
            }
        };
        std::vector<GDataSet*> first;
        open(finding.input, first);
        // No column hears itself: its own broadcasts would come back to it.
        for (GDataSet* dataSet : first)
            for (GColumn* column : ColumnsOf(*dataSet))
                EXPECT_FALSE(column->IsBroadcastTarget(column->GetID())) << column->GetID();
        const std::wstring saved = save(first);
        close(first);
        std::vector<GDataSet*> second;
        EXPECT_EQ(GFileIO::kReadOK, open(saved, second));
        EXPECT_EQ(saved, save(second));
        close(second);
    }
}
