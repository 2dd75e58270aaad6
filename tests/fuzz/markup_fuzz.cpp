// Data-world markup pasted from the clipboard (any program may have put it
// there) and read by New Data Set: any text pastes without a crash, a hang
// or a leak; whatever was pasted copies to a markup that pastes and copies
// the same again.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GSourceServer.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "ScopedIDCounter.h"
#include "TestBrains.h"

#include <string>
#include <vector>

namespace
{
GApplicationBrain* sBrain;
GDataWorld* sWorld;
GSourceServer* sServer;

// Pastes the markup into an empty world and copies every data set it made.
std::wstring PasteAndCopy(const std::wstring& markup)
{
    // Object IDs count from the same number for every read, so that two
    // reads of one text give their objects the same IDs.
    ScopedIDCounter::Set(5000);
    sWorld->DataObjectsFromTextMarkup(markup, L"Paste");
    std::vector<int> ids = sWorld->GetChildIDVector();
    std::wstring copied;
    sWorld->DataObjectsToTextMarkup(&ids, copied);
    Fuzz::DeleteChildren(*sWorld);
    Fuzz::DeleteChildren(*sServer);
    return copied;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Fuzz::MakeMainFrame();
    // The program's own top-level objects, all but the acquisition controller.
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kController));
    sWorld = sBrain->GetDataWorld();
    sServer = sBrain->GetSourceServer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::wstring first = PasteAndCopy(GTextUtils::ConvertNarrowToWide(input));
    const std::wstring again = PasteAndCopy(first);
    FUZZ_CHECK(again == first, "copied twice differs\ninput: " + Fuzz::Show(input) + "\n" +
                                   Fuzz::ShowDifference(first, again));
    return 0;
}
