// Markups the clipboard fuzz target found faults with, pasted into the
// program's own top-level objects: what a paste makes copies to a markup
// that pastes and copies the same again.
#include "BrainFixture.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using MarkupFuzzFindings = BrainFixture;

struct Finding
{
    const char* what;
    const wchar_t* markup;
};

const Finding kFindings[] = {
    // A latest run pasted stops being the latest run, but its columns stayed
    // drawn thick; the copy of the copy was drawn thin.
    {"latest run", L"<DataSet><DataSetLatest>1</DataSetLatest><DataColumn>"
                   L"<DataObjectThickLines>1</DataObjectThickLines></DataColumn></DataSet><Stop>End</Stop>"},
};
} // namespace

TEST_F(MarkupFuzzFindings, PasteAndCopyTheSameTwice)
{
    GDataWorld& world = *Brain().GetDataWorld();
    auto pasteAndCopy = [&](const std::wstring& markup)
    {
        ScopedIDCounter::Set(5000);
        const std::vector<int> before = world.GetChildIDVector();
        world.DataObjectsFromTextMarkup(markup, L"Paste");
        std::vector<int> pasted;
        for (int id : world.GetChildIDVector())
            if (std::find(before.begin(), before.end(), id) == before.end())
                pasted.push_back(id);
        for (GColumn* column : world.GetAllColumnPtrs())
            EXPECT_FALSE(column->GetThickLines()) << "a pasted column drawn as the latest run";
        std::wstring copied;
        world.DataObjectsToTextMarkup(&pasted, copied);
        for (int id : pasted)
        {
            GStdObject* dataSet = GStdObject::GetObjectPtrFromID(id);
            world.RemoveChildByID(id);
            delete dataSet;
        }
        return copied;
    };
    for (const Finding& finding : kFindings)
    {
        SCOPED_TRACE(finding.what);
        const std::wstring first = pasteAndCopy(finding.markup);
        EXPECT_EQ(first, pasteAndCopy(first));
    }
}
