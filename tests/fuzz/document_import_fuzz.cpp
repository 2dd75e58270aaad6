// A document imported into the open experiment (File > Import From, any
// bytes, plain or gzip, as another program or a damaged disk may leave
// them): its data sets and calculated columns are merged in under new IDs
// and names. Whatever the file holds, the experiment's own data sets keep
// their IDs, names and cells; every data set the import added is one it
// reports, under a new ID and a name no other data set has; and the graph
// base column it reports is none or one of the columns it brought.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "ScopedIDCounter.h"
#include "TestBrains.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{
GApplicationBrain* sBrain;
GDataWorld* sWorld;
std::vector<int> sWorldChildren;
std::vector<int> sServerChildren;
int sFile = -1;
std::wstring sPath;

// What a data set of the experiment holds: its name, then each column's
// name and cells.
std::vector<std::wstring> Contents(int dataSetID)
{
    std::vector<std::wstring> contents;
    GDataSet* dataSet = sWorld->GetDataSet(dataSetID);
    if (!dataSet)
        return contents;
    contents.push_back(dataSet->GetName());
    for (int columnID : sWorld->GetColumnIDsOfDataSet(dataSetID))
        if (GColumn* column = sWorld->GetColumn(columnID))
        {
            contents.push_back(column->GetName());
            for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
                contents.push_back(column->GetCellString(row, true));
        }
    return contents;
}

void DeleteMade(GStdObject& parent, const std::vector<int>& keep)
{
    for (int id : parent.GetChildIDVector())
        if (std::find(keep.begin(), keep.end(), id) == keep.end())
        {
            GStdObject* child = GStdObject::GetObjectPtrFromID(id);
            parent.RemoveChildByID(id);
            delete child;
        }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Fuzz::MakeMainFrame();
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kController));
    sWorld = sBrain->GetDataWorld();
    // The experiment's own data: a run of three rows.
    GDataSet* run = sWorld->CreateDataSet(L"Run 1");
    for (const wchar_t* name : {L"Time", L"Position"})
    {
        GColumn* column = run->CreateColumn(name);
        for (int row = 0; row < 3; ++row)
            column->AppendValue(row * 0.5);
    }
    sWorldChildren = sWorld->GetChildIDVector();
    sServerChildren = sBrain->GetSourceServer()->GetChildIDVector();
    // The file, in memory under a name of the scratch folder.
    sFile = ::memfd_create("import.tvrk", 0);
    const std::string link = Fuzz::ScratchFolder() + "import.tvrk";
    if (sFile < 0 || ::symlink(("/proc/self/fd/" + std::to_string(sFile)).c_str(), link.c_str()) != 0)
    {
        std::perror("memory file");
        std::abort();
    }
    sPath = GTextUtils::ConvertNarrowToWide(link);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (Fuzz::IsTextBeyondDocumentLimit(input))
        return 0;
    FUZZ_CHECK(::ftruncate(sFile, 0) == 0 && ::pwrite(sFile, data, size, 0) == static_cast<ssize_t>(size),
               "cannot fill the memory file");
    ScopedIDCounter::Set(5000);
    const std::string shown = "input: " + Fuzz::Show(input);

    std::map<int, std::vector<std::wstring>> before;
    for (int id : sWorldChildren)
        before[id] = Contents(id);

    const GFileRef file(sPath, 0);
    const GDocument::SImportResult result = sBrain->GetDocument()->OnFileImportDunmarPro(0, &file, nullptr, false, true);

    for (const auto& [id, contents] : before)
        FUZZ_CHECK(Contents(id) == contents, "the experiment's own data changed\n" + shown);
    std::vector<int> added;
    for (int id : sWorld->GetChildIDVector())
        if (!before.count(id))
            added.push_back(id);
    FUZZ_CHECK(added == result.dataSetIDs, "data sets added other than those reported\n" + shown);
    std::set<std::wstring> names;
    std::set<int> broughtColumns;
    for (int id : sWorld->GetChildIDVector())
    {
        GDataSet* dataSet = sWorld->GetDataSet(id);
        FUZZ_CHECK(dataSet && names.insert(dataSet->GetName()).second,
                   "two data sets of one name\n" + shown);
    }
    for (int id : result.dataSetIDs)
        for (int columnID : sWorld->GetColumnIDsOfDataSet(id))
            broughtColumns.insert(columnID);
    FUZZ_CHECK(result.baseColumnID == 0 || broughtColumns.count(result.baseColumnID) > 0,
               "a base column " + std::to_string(result.baseColumnID) + " the file did not bring\n" + shown);

    DeleteMade(*sWorld, sWorldChildren);
    DeleteMade(*sBrain->GetSourceServer(), sServerChildren);
    GMessenger::ClearPendingMessages();
    return 0;
}
