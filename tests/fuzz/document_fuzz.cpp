// Documents as an open reads them, plain or gzip through the file layer:
// any bytes read without a crash, a hang or a leak; and whatever was read,
// saved (in the form the file had) and read again, saves to the same bytes.
// The data sets are read and written through their public entry points.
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

#include <string>
#include <vector>

namespace
{
GApplicationBrain* sBrain;
GDataWorld* sWorld;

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
        mRead.push_back(sWorld->AddDataSet(dataSet));
        return true;
    }
    std::vector<GDataSet*> mRead;
};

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
    opened.dataSets = root.mRead;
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
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Fuzz::MakeMainFrame();
    // The program's own top-level objects, all but the acquisition controller.
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kController));
    sWorld = sBrain->GetDataWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool compressed = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
    const std::string path = Fuzz::ScratchFolder() + "document.tvrk";
    Fuzz::WriteBytes(path, input);

    Opened first = Open(path);
    if (!first.open)
        return 0;
    const std::string saved = Save(first.dataSets, path, compressed);
    // The text of a gzip save too, to show where two saves differ.
    const std::string plainPath = Fuzz::ScratchFolder() + "plain.tvrk";
    const std::string plainSaved = compressed ? Save(first.dataSets, plainPath, false) : saved;
    Close(first.dataSets);

    Opened second = Open(path);
    FUZZ_CHECK(second.open && second.error == GFileIO::kReadOK,
               "a saved document reads with error " + std::to_string(second.error) +
                   "\ninput: " + Fuzz::Show(input) + "\nsaved: " + Fuzz::Show(plainSaved));
    const std::string again = Save(second.dataSets, path, compressed);
    const std::string plainAgain =
        compressed && again != saved ? Save(second.dataSets, plainPath, false) : again;
    Close(second.dataSets);
    FUZZ_CHECK(again == saved, "saved twice differs\ninput: " + Fuzz::Show(input) + "\n" +
                                   Fuzz::ShowDifference(plainSaved, plainAgain));
    return 0;
}
