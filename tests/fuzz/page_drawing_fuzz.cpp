// Page objects drawn as a document describes them: any bytes read as a
// document (plain or gzip, through the file layer), the steps of a good
// read, then its first page painted by the page's own window as the screen
// shows it, its objects unselected and then selected, and painted again at
// another window size. Any bounds, fonts and contents draw without a crash,
// undefined behaviour or a hang, and within bounded memory: each element's
// bitmaps hold at most what the window shows, so all of them together stay
// within three such images an element and within the elements' budget.
#include "CWinXOffscreenBitmap.h"
#include "CWinXPage.h"
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GPage.h"
#include "GQZTStream.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIObject.h"
#include "ScopedIDCounter.h"
#include "TestBrains.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <string>

namespace
{
GApplicationBrain* sBrain;
GDocument* sDocument;

std::int64_t FixedSeconds()
{
    return 1623758400; // 2021-06-15 12:00:00 UTC
}

// Reads the file as an open does, with the steps of a good read; whether
// the open keeps what was read.
bool Open(const std::string& path, std::uint32_t size)
{
    // New pages take the page size of the document last read: each input
    // starts from the program's own.
    static const GRealRect started = gWindowPageRect;
    gWindowPageRect = started;
    sDocument->ClearCurrentFile();
    sDocument->SetCoherent(true);
    ScopedIDCounter::Set(5000);
    GStdObject::BeginIDRemapping();
    GFileRef file(GTextUtils::ConvertNarrowToWide(path), 0);
    file.SetTextEncoding(1);
    if (!file.OSOpenFStream(GFileRef::kIn, true))
    {
        GStdObject::EndIDRemapping();
        return false;
    }
    {
        GFileIO reader(*file.GetStream(), size * 8, L"fuzz");
        sBrain->ReadFromFile(reader);
    }
    file.CloseFStream();
    GStdObject::EndIDRemapping();
    if (!sDocument->IsCoherent() || sDocument->GetPageCount() == 0)
        return false;
    sDocument->AddPiConstant();
    sDocument->SetCurrentPageIndex(0, false);
    sDocument->TakeFilePageSize();
    sDocument->SetCurrentPageIndex(0, true);
    return true;
}

// The page painted by its window into a picture of the size; the elements'
// bitmaps are checked against the largest window painted (a graph keeps its
// underlay from a larger one until it draws whole again).
void Paint(GPage& page, CWinXPage& window, int width, int height, const std::string& where)
{
    static long long sLargestWindow = 0;
    sLargestWindow = std::max(sLargestWindow, static_cast<long long>(width) * height);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        window.OnDraw(&painter, QRect(0, 0, width, height));
    }
    const long long used = CWinXOffscreenBitmap::GetElementBudgetBytesUsed();
    const long long elements = static_cast<long long>(page.GetGUIObjectPtrVector().size());
    FUZZ_CHECK(used <= CWinXOffscreenBitmap::kElementBudgetBytes,
               where + ": element bitmaps of " + std::to_string(used) + " bytes");
    FUZZ_CHECK(used <= 3 * elements * 4 * sLargestWindow,
               where + ": element bitmaps of " + std::to_string(used) + " bytes for " + std::to_string(elements) +
                   " elements in a window of " + std::to_string(width) + " by " + std::to_string(height));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Fuzz::MakeMainFrame();
    GTimeUtils::SetSecondsClock(&FixedSeconds);
    // The program's own top-level objects, all but the acquisition controller.
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kController));
    sDocument = sBrain->GetDocument();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = Fuzz::ScratchFolder() + "document.tvrk";
    Fuzz::WriteBytes(path, input);
    if (Fuzz::IsTextBeyondDocumentLimit(input))
        return -1;
    if (!Open(path, static_cast<std::uint32_t>(size)))
        return 0;
    GPage* page = sDocument->GetCurrentPage();
    CWinXPage* window = page ? page->OSGetWindow() : nullptr;
    if (!window)
        return 0;
    const std::string where = "input \"" + Fuzz::Show(input) + "\"";
    Paint(*page, *window, 800, 600, where + " painted");
    page->SelectAll(true);
    Paint(*page, *window, 800, 600, where + " selected");
    Paint(*page, *window, 301, 1201, where + " in a tall window");
    page->SelectAll(false);
    return 0;
}
