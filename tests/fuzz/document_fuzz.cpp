// Documents as an open reads them, plain or gzip through the file layer:
// any bytes read without a crash, a hang or a leak; and whatever was read,
// saved (in the form the file had) and read again, saves to the same bytes.
// The data sets are read and written through their public entry points.
// The file layer reads U+0000 but never writes it: a text that held one is
// not saved as read, so for it the first save must be what saves the same.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileIOObject.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "ScopedIDCounter.h"
#include "TestBrains.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace
{
GApplicationBrain* sBrain;
GDataWorld* sWorld;
std::vector<int> sWorldChildren; // what the world held before any read

// The top of a document: each DataSet block becomes a data set of the world.
class Root : public GFileIOObject
{
public:
    bool ProcessTag(GFileIO& reader, int tag) override
    {
        if (tag != GFileIO::kTagDataSet)
            return tag == GFileIO::kEndTag;
        auto* dataSet = new GDataSet(sWorld);
        dataSet->ReadFromFile(reader);
        sWorld->AddDataSet(dataSet);
        return true;
    }
};

// Every data set of the world that a read made, in the world's order: as an
// open saves and closes the whole world, whatever block made them.
std::vector<GDataSet*> DataSetsRead()
{
    std::vector<GDataSet*> dataSets;
    for (int id : sWorld->GetChildIDVector())
        if (std::find(sWorldChildren.begin(), sWorldChildren.end(), id) == sWorldChildren.end())
            if (auto* dataSet = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(id)))
                dataSets.push_back(dataSet);
    return dataSets;
}

struct Opened
{
    bool open = false;
    GFileIO::EReadError error = GFileIO::kReadOK;
    std::vector<GDataSet*> dataSets;
};

Opened Open(const std::string& path)
{
    Opened opened;
    // Object IDs count from the same number for every read, so that two
    // reads of one text give their objects the same IDs.
    ScopedIDCounter::Set(5000);
    GFileRef ref(GTextUtils::ConvertNarrowToWide(path), 0);
    opened.open = ref.OSOpenFStream(GFileRef::kIn, false);
    if (!opened.open)
        return opened;
    GStdObject::BeginIDRemapping();
    GFileIO reader(*ref.GetStream(), 0, L"fuzz");
    Root root;
    root.ReadFromFile(reader);
    GStdObject::EndIDRemapping();
    opened.error = reader.GetReadError();
    opened.dataSets = DataSetsRead();
    ref.CloseFStream();
    return opened;
}

std::string Save(const std::vector<GDataSet*>& dataSets, const std::string& path, bool compress)
{
    {
        GFileRef ref(GTextUtils::ConvertNarrowToWide(path), 0);
        FUZZ_CHECK(ref.OSOpenFStream(GFileRef::kOut, compress), "cannot write " + path);
        ref.GetStream()->precision(12);
        GFileIO::sNestingDepth = 0;
        for (GDataSet* dataSet : dataSets)
            dataSet->WriteToXDUDStream(*ref.GetStream());
        FUZZ_CHECK(ref.CloseFStream(), "cannot complete " + path);
    }
    return Fuzz::ReadBytes(path);
}

void Close(const std::vector<GDataSet*>& dataSets)
{
    for (GDataSet* dataSet : dataSets)
    {
        sWorld->RemoveChildByID(dataSet->GetID());
        delete dataSet;
    }
}

// Whether the file layer reads U+0000 from the bytes (plain or gzip).
bool ReadsNullCharacter(const std::string& bytes)
{
    const std::string path = Fuzz::ScratchFolder() + "null.tvrk";
    Fuzz::WriteBytes(path, bytes);
    GFileRef ref(GTextUtils::ConvertNarrowToWide(path), 0);
    if (!ref.OSOpenFStream(GFileRef::kIn, false))
        return false;
    const std::wstring text{std::istreambuf_iterator<wchar_t>(*ref.GetStream()),
                            std::istreambuf_iterator<wchar_t>()};
    ref.CloseFStream();
    return text.find(L'\0') != std::wstring::npos;
}

// Reads the document at the path, saves it back there and closes it; the
// saved bytes, and their text when the file is compressed.
struct Saved
{
    std::string bytes;
    std::string text;
};

Saved ReadAndSave(const std::string& path, bool compressed, const std::string& input,
                  const std::string& previous)
{
    Opened opened = Open(path);
    FUZZ_CHECK(opened.open && opened.error == GFileIO::kReadOK,
               "a saved document reads with error " + std::to_string(opened.error) +
                   "\ninput: " + Fuzz::Show(input) + "\nsaved: " + Fuzz::Show(previous));
    Saved saved;
    saved.bytes = Save(opened.dataSets, path, compressed);
    saved.text =
        compressed ? Save(opened.dataSets, Fuzz::ScratchFolder() + "plain.tvrk", false) : saved.bytes;
    Close(opened.dataSets);
    return saved;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Fuzz::MakeMainFrame();
    // The program's own top-level objects, all but the acquisition controller.
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kController));
    sWorld = sBrain->GetDataWorld();
    sWorldChildren = sWorld->GetChildIDVector();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool compressed = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
    const std::string path = Fuzz::ScratchFolder() + "document.tvrk";
    Fuzz::WriteBytes(path, input);
    if (Fuzz::IsTextBeyondDocumentLimit(input))
        return -1;

    Opened first = Open(path);
    if (!first.open)
        return 0;
    Saved saved;
    saved.bytes = Save(first.dataSets, path, compressed);
    // The text of a gzip save too, to show where two saves differ.
    saved.text = compressed ? Save(first.dataSets, Fuzz::ScratchFolder() + "plain.tvrk", false) : saved.bytes;
    Close(first.dataSets);

    Saved again = ReadAndSave(path, compressed, input, saved.text);
    if (again.bytes != saved.bytes && ReadsNullCharacter(input))
    {
        // The first save left the null characters out; from there on the
        // document saves as read.
        saved = again;
        again = ReadAndSave(path, compressed, input, saved.text);
    }
    FUZZ_CHECK(again.bytes == saved.bytes, "saved twice differs\ninput: " + Fuzz::Show(input) + "\n" +
                                               Fuzz::ShowDifference(saved.text, again.text));
    return 0;
}
