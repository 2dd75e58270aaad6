// Text files imported as data (tabbed, comma-separated and the counted
// layouts): any bytes import without a crash, a hang, a leak or an
// allocation beyond what the text can hold. The first byte chooses the
// message: text (495) or comma-separated (496).
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "GSourceServer.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "STextImportRequest.h"
#include "ScopedIDCounter.h"
#include "TestBrains.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
GApplicationBrain* sBrain;
std::vector<int> sServerChildren;

// Deletes the children made since the start.
void DeleteChildren(GStdObject& parent, const std::vector<int>& keep = {})
{
    for (int id : parent.GetChildIDVector())
    {
        if (std::find(keep.begin(), keep.end(), id) != keep.end())
            continue;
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
    // The program's own top-level objects, all but the acquisition controller.
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kController));
    sServerChildren = sBrain->GetSourceServer()->GetChildIDVector();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int message = data[0] & 1 ? 496 : 495;
    const std::string path = Fuzz::ScratchFolder() + (message == 496 ? "import.csv" : "import.txt");
    Fuzz::WriteBytes(path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    ScopedIDCounter::Set(5000);
    STextImportRequest request;
    request.filePath = GTextUtils::ConvertNarrowToWide(path);
    sBrain->Message(message, &request);
    DeleteChildren(*sBrain->GetDataWorld());
    DeleteChildren(*sBrain->GetSourceServer(), sServerChildren);
    return 0;
}
