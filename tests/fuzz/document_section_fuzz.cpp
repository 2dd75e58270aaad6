// Whole documents as an open reads them, plain or gzip through the file
// layer: the document's own section (its settings, constants, curve fits,
// replay window, pages with their objects, and the data sets and sources
// inside it) read by the brain, then the steps of a good read, and saved by
// the document's own save. Any bytes read without a crash, a hang or a
// leak; a read that an open keeps (coherent, with a page) saves to a file
// that opens without error and saves to the same bytes, also when a user
// whose numbers have a decimal comma opens and saves it.
// The file layer reads U+0000 but never writes it: a text that held one is
// not saved as read, so for it the first save must be what saves the same;
// likewise for an equation whose comma between arguments a user of a decimal
// comma writes with a space after it.
// What the first read made is also held against the input, so that a value
// dropped on reading (and so missing from both saves) is found: in a plain
// text read without error whose Bounds tags are as many as the page objects
// read, each object whose tag holds four whole numbers of a rectangle no
// smaller than the object's least size has those bounds (objects that fit
// their bounds to their content aside, and those past the largest page).
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GDrawing.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GPage.h"
#include "GQZTStream.h"
#include "GReplayWindow.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIArrowhead.h"
#include "GUIDigitalMeter.h"
#include "GUIObject.h"
#include "GUIThermometer.h"
#include "ScopedCommaUser.h"
#include "ScopedIDCounter.h"
#include "TestBrains.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>
#include <iterator>
#include <optional>
#include <string>

namespace
{
GApplicationBrain* sBrain;
GDocument* sDocument;
// Of the latest read: its error, and where it stopped.
GFileIO::EReadError sReadError = GFileIO::kReadOK;
std::string sReadStop;

// Saves stamp the time of the save: every save of a run is at one second.
std::int64_t FixedSeconds()
{
    return 1623758400; // 2021-06-15 12:00:00 UTC
}

// The page objects of the document, each before the objects inside it.
void CollectObjects(const GStdObject& parent, std::vector<GUIObject*>& objects)
{
    for (int id : parent.GetChildIDVector())
        if (GStdObject* child = GStdObject::GetObjectPtrFromID(id))
        {
            if (auto* object = dynamic_cast<GUIObject*>(child))
                objects.push_back(object);
            CollectObjects(*child, objects);
        }
}

// The four whole numbers of a Bounds tag's content; false for any other.
bool WholeEdges(const std::string& content, double* edges)
{
    std::istringstream words(content);
    std::string word;
    int count = 0;
    while (words >> word)
    {
        const std::size_t digits = word[0] == '-' ? 1 : 0;
        if (count == 4 || word.size() <= digits || word.size() > digits + 6 ||
            word.find_first_not_of("0123456789", digits) != std::string::npos)
            return false;
        edges[count++] = std::stod(word);
    }
    return count == 4;
}

// Each page object's bounds as the input's Bounds tags give them.
void CheckBounds(const std::string& input)
{
    if (input.size() >= 2 && static_cast<unsigned char>(input[0]) == 0x1F &&
        static_cast<unsigned char>(input[1]) == 0x8B)
        return;
    if (sReadError != GFileIO::kReadOK || input.find('\0') != std::string::npos)
        return;
    std::vector<GUIObject*> objects;
    for (int page = 0; page < sDocument->GetPageCount(); ++page)
        if (const GStdObject* pageObject = sDocument->GetPagePtr(static_cast<unsigned>(page)))
            CollectObjects(*pageObject, objects);
    std::vector<std::string> tags;
    static const std::string kStart = "<Bounds>";
    for (std::size_t at = input.find(kStart); at != std::string::npos; at = input.find(kStart, at))
    {
        at += kStart.size();
        const std::size_t end = input.find("</Bounds>", at);
        if (end == std::string::npos)
            return;
        tags.push_back(input.substr(at, end - at));
    }
    if (tags.empty() || tags.size() != objects.size())
        return;
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        GUIObject* object = objects[i];
        double edges[4];
        if (!WholeEdges(tags[i], edges) || dynamic_cast<GUIArrowhead*>(object) ||
            dynamic_cast<GUIDigitalMeter*>(object) || dynamic_cast<GUIThermometer*>(object))
            continue;
        double minWidth = 0;
        double minHeight = 0;
        object->GetMinimumSize(minWidth, minHeight);
        if (edges[2] - edges[0] < minWidth || edges[3] - edges[1] < minHeight)
            continue;
        // Bounds past the largest page are moved within it.
        const double extent = GDrawing::kLargestPageExtent;
        if (std::any_of(edges, edges + 4, [extent](double edge) { return edge < -extent || edge > extent; }))
            continue;
        const GRealRect bounds = object->GetXBounds();
        FUZZ_CHECK(bounds.left == edges[0] && bounds.top == edges[1] && bounds.right == edges[2] &&
                       bounds.bottom == edges[3],
                   "object " + std::to_string(i) + " with bounds \"" + tags[i] + "\" read as " +
                       std::to_string(bounds.left) + " " + std::to_string(bounds.top) + " " +
                       std::to_string(bounds.right) + " " + std::to_string(bounds.bottom) +
                       "\ninput: " + Fuzz::Show(input));
    }
}

// Reads the file as an open does; whether the open keeps what was read.
// With the input, what the read made is held against it first.
bool Open(const std::string& path, std::uint32_t size, const std::string* input = nullptr)
{
    // What a file that lacks them leaves as the previous document had it:
    // the same for every input, so that each finding replays alone.
    sDocument->SetFileIDString(L"fuzz");
    sDocument->SetCreationDateTime(L"");
    // New pages take the page size of the document last read.
    static const GRealRect started = gWindowPageRect;
    gWindowPageRect = started;
    sDocument->SetMathType(0);
    sDocument->SetAllowOptionsDialogs(true);
    sDocument->SetAllowAutoCurveFit(true);
    if (GReplayWindow* replay = sBrain->GetReplayWindow())
    {
        replay->SetSpeed(1);
        replay->SetLoop(false);
        replay->SetBounds(GIntRect(0, 0, 0, 0));
    }
    sDocument->ClearCurrentFile();
    sDocument->SetCoherent(true);
    sDocument->SetTableSelectionToRestore(0, -1, 0);
    // Object IDs count from the same number for every read, so that two
    // reads of one text give their objects the same IDs.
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
        sReadError = reader.GetReadError();
        sReadStop = "tag \"" + GTextUtils::ConvertWideToNarrow(reader.GetCurrentTagName()) + "\" after " +
                    std::to_string(reader.GetCharactersRead()) + " characters";
    }
    file.CloseFStream();
    GStdObject::EndIDRemapping();
    if (!sDocument->IsCoherent() || sDocument->GetPageCount() == 0)
        return false;
    if (input)
        CheckBounds(*input);

    // What follows a good read.
    sDocument->AddPiConstant();
    sDocument->SetCurrentPageIndex(0, false);
    sDocument->TakeFilePageSize();
    sDocument->SetCurrentPageIndex(0, true);
    return true;
}

// The document's own save to the path (compressed as the settings say); the
// bytes written.
std::string Save(const std::string& path)
{
    const GFileRef target(GTextUtils::ConvertNarrowToWide(path), 0);
    FUZZ_CHECK(sDocument->DoSaveCurrentFile(0, false, &target, L"fuzz", false, false), "cannot save " + path);
    return Fuzz::ReadBytes(path);
}

// The text the file layer reads from the bytes (plain or gzip).
std::wstring TextOf(const std::string& bytes)
{
    const std::string path = Fuzz::ScratchFolder() + "text.tvrk";
    Fuzz::WriteBytes(path, bytes);
    GFileRef ref(GTextUtils::ConvertNarrowToWide(path), 0);
    ref.SetTextEncoding(1);
    if (!ref.OSOpenFStream(GFileRef::kIn, true))
        return std::wstring();
    const std::wstring text{std::istreambuf_iterator<wchar_t>(*ref.GetStream()),
                            std::istreambuf_iterator<wchar_t>()};
    ref.CloseFStream();
    return text;
}

// The text with the spaces that follow commas taken out: an equation's comma
// between arguments, written by a user whose decimal mark is a comma, has a
// space after it, and is otherwise the same.
std::wstring WithoutSpacesAfterCommas(std::wstring text)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == L' ' && kept > 0 && text[kept - 1] == L','))
            text[kept++] = text[i];
    text.resize(kept);
    return text;
}

// Opens the saved document and saves it again.
std::string ReadAndSave(const std::string& path, const std::string& input, const std::string& previous)
{
    FUZZ_CHECK(Open(path, static_cast<std::uint32_t>(previous.size())),
               "a saved document does not open (coherent: " + std::to_string(sDocument->IsCoherent()) +
                   ", pages: " + std::to_string(sDocument->GetPageCount()) +
                   ", read error: " + std::to_string(sReadError) + " at " + sReadStop +
                   ")\ninput: " + Fuzz::Show(input) + "\nsaved: " + Fuzz::Show(TextOf(previous), 4000));
    FUZZ_CHECK(sReadError == GFileIO::kReadOK,
               "a saved document reads with error " + std::to_string(sReadError) + " at " + sReadStop +
                   "\ninput: " + Fuzz::Show(input) + "\nsaved: " + Fuzz::Show(TextOf(previous), 4000));
    return Save(path);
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
    if (!Open(path, static_cast<std::uint32_t>(size), &input))
        return 0;

    std::string saved = Save(path);
    // With DUNMAR_FUZZ_SEED set to a path, the first save goes there too: a
    // seed for the corpus.
    if (const char* seed = std::getenv("DUNMAR_FUZZ_SEED"))
        Fuzz::WriteBytes(seed, saved);
    // Inputs of an odd length open and save the saved file again as a user
    // whose numbers have a decimal comma: the file must not depend on it.
    const bool comma = size % 2 == 1;
    const auto readAndSave = [&]
    {
        std::optional<ScopedCommaUser> user;
        if (comma)
            user.emplace(*sBrain->GetPreferences());
        return ReadAndSave(path, input, saved);
    };
    std::string again = readAndSave();
    if (again != saved &&
        (TextOf(input).find(L'\0') != std::wstring::npos ||
         (comma && WithoutSpacesAfterCommas(TextOf(again)) == WithoutSpacesAfterCommas(TextOf(saved)))))
    {
        // The first save left the null characters out, or a comma user's
        // equations wrote the space that follows a comma between arguments
        // under a decimal comma; from there on the document saves as read.
        saved = again;
        again = readAndSave();
    }
    FUZZ_CHECK(again == saved,
               std::string("saved twice differs") + (comma ? " (again as a comma user)" : "") + "\ninput: " +
                   Fuzz::Show(input) + "\n" + Fuzz::ShowDifference(TextOf(saved), TextOf(again)));
    return 0;
}
