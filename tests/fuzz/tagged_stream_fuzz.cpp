// The tagged stream under every document, undo snapshot and clipboard text:
// any bytes, as text and as a file (plain or gzip, through the file layer),
// read to an end without a crash and with a known error; a read that found
// no error writes back, tag by tag, to a text that reads the same and
// writes the same bytes again. The text is also pasted onto a page as
// page-object text (any program may put it on the clipboard): the page keeps
// its own settings, no device source appears, and what was pasted copies to
// a text that pastes and copies the same again.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileIOObject.h"
#include "GFileRef.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GQZTStream.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIObject.h"
#include "ScopedIDCounter.h"
#include "TestBrains.h"

#include "../Objects/TaggedStreamTestObjects.h"

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// What one read loop took: values with their raw content, blocks with what
// their own loops took.
class Recorder : public GFileIOObject
{
public:
    bool ProcessTag(GFileIO& reader, int tag) override
    {
        if (tag == GFileIO::kEndTag)
            return true;
        if (tag < 0 || tag == GFileIO::kTagStop)
            return false;
        Entry entry;
        entry.tag = tag;
        if (IsBlockTag(tag))
        {
            entry.block = std::make_unique<Recorder>();
            entry.block->ReadFromFile(reader);
        }
        else
            entry.content = reader.GetTagContent(tag);
        mEntries.push_back(std::move(entry));
        return true;
    }

    void Write(std::wostream& out) const
    {
        for (const Entry& entry : mEntries)
        {
            GFileIO::WriteStartTag(out, entry.tag, entry.block != nullptr);
            if (entry.block)
                entry.block->Write(out);
            else
                out << entry.content;
            GFileIO::WriteEndTag(out, entry.tag, entry.block != nullptr);
        }
    }

private:
    struct Entry
    {
        int tag = 0;
        std::wstring content;
        std::unique_ptr<Recorder> block;
    };
    std::vector<Entry> mEntries;
};

struct Read
{
    GFileIO::EReadError error = GFileIO::kReadOK;
    std::wstring written; // what the recorder writes back
};

Read ReadAll(std::wistream& stream, const std::string& input)
{
    Read read;
    GFileIO reader(stream, 0, std::wstring());
    Recorder root;
    root.ReadFromFile(reader);
    // Whatever the loops left over reads to the end, in a bounded number of steps.
    int steps = 0;
    while (reader.GetNextTag() != GFileIO::kEndOfStream)
    {
        reader.FlushTag(GFileIO::kUnrecognizedTag);
        FUZZ_CHECK(++steps < 1000000, "no end of stream: " + Fuzz::Show(input));
    }
    read.error = reader.GetReadError();
    FUZZ_CHECK(read.error >= GFileIO::kReadOK && read.error <= GFileIO::kReadTooDeep, Fuzz::Show(input));
    std::wostringstream out;
    GFileIO::sNestingDepth = 0;
    root.Write(out);
    read.written = out.str();
    return read;
}

void CheckRewrite(const Read& first, const std::string& input)
{
    if (first.error != GFileIO::kReadOK)
        return;
    std::wistringstream stream(first.written);
    const Read second = ReadAll(stream, input);
    FUZZ_CHECK(second.error == GFileIO::kReadOK,
               "written back reads with error " + std::to_string(second.error) +
                   "\ninput: " + Fuzz::Show(input) + "\nwritten: " + Fuzz::Show(first.written));
    FUZZ_CHECK(second.written == first.written, "written twice differs\ninput: " + Fuzz::Show(input) + "\n" +
                                                    Fuzz::ShowDifference(first.written, second.written));
}
GApplicationBrain* sBrain;

// Pastes the text onto the emptied current page of an emptied world (the
// text counts as coming from this document when its identity tag says
// "fuzz") and copies every object the page then holds.
std::wstring PasteAndCopy(const std::wstring& text, const std::string& input)
{
    GPage* page = sBrain->GetDocument()->GetCurrentPage();
    Fuzz::DeleteChildren(*page);
    Fuzz::DeleteChildren(*sBrain->GetDataWorld());
    Fuzz::DeleteChildren(*sBrain->GetSourceServer());
    // Object IDs count from the same number for every paste, so that two
    // pastes of one text give their objects the same IDs.
    ScopedIDCounter::Set(5000);
    const int pageID = page->GetID();
    const std::wstring title = page->GetPageTitle();
    std::wstring pasted = text;
    page->AcceptClipData(7, &pasted);
    GMessenger::DeliverAllPendingMessages();
    FUZZ_CHECK(sBrain->GetDocument()->GetPageCount() == 1 && page == sBrain->GetDocument()->GetCurrentPage(),
               "the paste changed the pages: " + Fuzz::Show(input));
    FUZZ_CHECK(page->GetID() == pageID && page->GetPageTitle() == title,
               "the paste changed the page itself: " + Fuzz::Show(input));
    for (int i = 0; i < sBrain->GetSourceServer()->GetChildCount(); ++i)
    {
        const int type = sBrain->GetSourceServer()->GetChildPtrFromIndex(i)->GetType();
        FUZZ_CHECK(type < 32 || type > 46, "the paste made a device source: " + Fuzz::Show(input));
    }
    const std::vector<GUIObject*> objects = page->GetGUIObjectPtrVector();
    std::wstring copied;
    page->PageObjectsToText(std::list<GUIObject*>(objects.begin(), objects.end()), copied);
    return copied;
}

void CheckPaste(const std::string& input)
{
    const std::wstring text = GTextUtils::ConvertNarrowToWide(input);
    if (text.empty())
        return;
    const std::wstring first = PasteAndCopy(text, input);
    // The copy names this document, whose data the next paste empties: it is
    // pasted as from another document, so that it brings its data along.
    std::wstring other = first;
    const std::wstring identity = L"<FileIDString>fuzz</FileIDString>";
    const std::size_t at = other.find(identity);
    FUZZ_CHECK(at != std::wstring::npos, "the copy does not name its document: " + Fuzz::Show(input));
    other.replace(at, identity.size(), L"<FileIDString>other</FileIDString>");
    const std::wstring again = PasteAndCopy(other, input);
    FUZZ_CHECK(again == first, "copied twice differs\ninput: " + Fuzz::Show(input) + "\n" +
                                   Fuzz::ShowDifference(first, again));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Fuzz::MakeMainFrame();
    // The program's own top-level objects, all but the acquisition controller.
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kController));
    sBrain->GetDocument()->SetFileIDString(L"fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    // As text already decoded (a clipboard text, an undo snapshot).
    {
        std::wistringstream stream(GTextUtils::ConvertNarrowToWide(input));
        CheckRewrite(ReadAll(stream, input), input);
    }
    // As page-object text pasted from the clipboard.
    CheckPaste(input);
    // As a file: the file layer sniffs gzip data and decodes UTF-8.
    const std::string path = Fuzz::ScratchFolder() + "tagged.tvrk";
    Fuzz::WriteBytes(path, input);
    GFileRef ref(GTextUtils::ConvertNarrowToWide(path), 0);
    if (ref.OSOpenFStream(GFileRef::kIn, false))
    {
        CheckRewrite(ReadAll(*ref.GetStream(), input), input);
        ref.CloseFStream();
    }
    return 0;
}
