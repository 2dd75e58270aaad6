// Documents as an open reads them, plain or gzip through the file layer:
// any bytes read without a crash, a hang or a leak; and whatever was read,
// saved (in the form the file had) and read again, saves to the same bytes.
// The data sets are read and written through their public entry points, the
// acquisition controller's block (collection settings, sensors with their
// channels and columns, map settings) through the messages the document
// hands it, after the data sets as a document saves it. A sensor read names
// a unit conversion only when it has one.
// The file layer reads U+0000 but never writes it: a text that held one is
// not saved as read, so for it the first save must be what saves the same.
// Nor is all of the controller's block: a collection record's sample count
// is recomputed by the length that follows it with the flags read so far,
// and a sensor's calibration read back becomes the document's own. Each is
// settled by one save, after which the document saves as read.
// A text longer than Fuzz::kMaxDocumentCharacters is only read.
// What the first read made is also held against the input, so that a value
// dropped on reading (and so missing from both saves) is found: in a plain
// text read without error whose cell blocks are as many as the columns
// read, each line of a block that is a plain number is that column's cell
// in its row.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileIOObject.h"
#include "GFileRef.h"
#include "GGoogleMaps.h"
#include "GQZTStream.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ScopedIDCounter.h"
#include "TestBrains.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
GApplicationBrain* sBrain;
GDataWorld* sWorld;
ZIVABrain* sController;
bool sControllerRead; // whether the text held the controller's block
std::vector<int> sWorldChildren; // what the world held before any read

// The top of a document: each DataSet block becomes a data set of the world.
class Root : public GFileIOObject
{
public:
    bool ProcessTag(GFileIO& reader, int tag) override
    {
        if (tag == GFileIO::kTagDUDBrain)
        {
            sControllerRead = true;
            sController->Message(320, &reader);
            return true;
        }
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
    bool controller = false;
};

// The controller as a new document has it.
void ForgetController()
{
    sController->DeleteAllSensors();
    sController->CreateDefaultCollectionRecord();
    *sController->GetGoogleMaps() = GGoogleMaps();
}

void CheckSensors(const std::string& input)
{
    std::vector<ZIVASensor*> sensors;
    sController->GetSensorPtrVector(sensors, std::wstring(), 0);
    for (const ZIVASensor* sensor : sensors)
    {
        const int index = sensor->GetUnitConversionIndex();
        FUZZ_CHECK(index == -1 ||
                       (index >= 0 && static_cast<std::size_t>(index) < sensor->GetUnitConversionEntries().size()),
                   "a conversion index of no entry: " + std::to_string(index) + "\ninput: " + Fuzz::Show(input));
    }
}

// The lines of each cell block of the text, as the reader splits them (at
// "\r" or "\n", no empty line); none when a block holds a tag or does not end.
std::vector<std::vector<std::string>> CellBlocks(const std::string& text)
{
    static const std::string kStart = "<ColumnCells>";
    static const std::string kEnd = "</ColumnCells>";
    std::vector<std::vector<std::string>> blocks;
    for (std::size_t at = text.find(kStart); at != std::string::npos; at = text.find(kStart, at))
    {
        at += kStart.size();
        const std::size_t end = text.find(kEnd, at);
        if (end == std::string::npos)
            return {};
        const std::string content = text.substr(at, end - at);
        if (content.find('<') != std::string::npos)
            return {};
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start <= content.size())
        {
            std::size_t stop = content.find_first_of("\r\n", start);
            if (stop == std::string::npos)
                stop = content.size();
            if (stop > start)
                lines.push_back(content.substr(start, stop - start));
            start = stop + 1;
        }
        blocks.push_back(std::move(lines));
        at = end + kEnd.size();
    }
    return blocks;
}

// The number a line is when it is a plain number and nothing else.
bool PlainNumber(const std::string& line, double* value)
{
    const char* const end = line.data() + line.size();
    const char* digits = line.data() + (!line.empty() && line[0] == '-' ? 1 : 0);
    if (digits == end || *digits < '0' || *digits > '9')
        return false;
    const std::from_chars_result read = std::from_chars(line.data(), end, *value);
    if (read.ec != std::errc() || read.ptr != end)
        return false;
    *value = GUtils::LimitMagnitude(*value);
    return true;
}

// Each plain number of the input's cell blocks is in its column's row.
void CheckCells(const Opened& opened, const std::string& input, bool compressed)
{
    // A read that met damage may have lost the blocks after it.
    if (compressed || opened.error != GFileIO::kReadOK || input.find('\0') != std::string::npos)
        return;
    std::vector<GColumn*> columns;
    for (GDataSet* dataSet : opened.dataSets)
        for (int id : dataSet->GetChildIDVector())
            if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)))
                columns.push_back(column);
    const std::vector<std::vector<std::string>> blocks = CellBlocks(input);
    if (blocks.empty() || blocks.size() != columns.size())
        return;
    for (std::size_t c = 0; c < columns.size(); ++c)
    {
        std::uint32_t row = 0;
        for (const std::string& line : blocks[c])
        {
            // A line of blanks is no cell.
            if (line.find_first_not_of(" \t") == std::string::npos)
                continue;
            double value = 0.0;
            if (PlainNumber(line, &value))
                FUZZ_CHECK(row < columns[c]->GetNumCells() && columns[c]->GetValueAt(row) == value,
                           "column " + std::to_string(c) + " row " + std::to_string(row) + " \"" + line +
                               "\" read as " +
                               (row < columns[c]->GetNumCells() ? std::to_string(columns[c]->GetValueAt(row))
                                                                : std::string("no cell")) +
                               "\ninput: " + Fuzz::Show(input));
            ++row;
        }
    }
}

Opened Open(const std::string& path)
{
    Opened opened;
    // Object IDs count from the same number for every read, so that two
    // reads of one text give their objects the same IDs.
    ScopedIDCounter::Set(5000);
    ForgetController();
    sControllerRead = false;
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
    opened.controller = sControllerRead;
    ref.CloseFStream();
    return opened;
}

std::string Save(const Opened& opened, const std::string& path, bool compress)
{
    {
        GFileRef ref(GTextUtils::ConvertNarrowToWide(path), 0);
        FUZZ_CHECK(ref.OSOpenFStream(GFileRef::kOut, compress), "cannot write " + path);
        ref.GetStream()->precision(12);
        GFileIO::sNestingDepth = 0;
        for (GDataSet* dataSet : opened.dataSets)
            dataSet->WriteToXDUDStream(*ref.GetStream());
        if (opened.controller)
        {
            std::wostream* stream = ref.GetStream();
            sController->Message(551, stream);
        }
        FUZZ_CHECK(ref.CloseFStream(), "cannot complete " + path);
    }
    return Fuzz::ReadBytes(path);
}

void Close(const Opened& opened)
{
    // The sensors name their columns: they go first.
    ForgetController();
    for (GDataSet* dataSet : opened.dataSets)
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
    saved.bytes = Save(opened, path, compressed);
    saved.text = compressed ? Save(opened, Fuzz::ScratchFolder() + "plain.tvrk", false) : saved.bytes;
    Close(opened);
    return saved;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Fuzz::MakeMainFrame();
    // The program's own top-level objects.
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll));
    sWorld = sBrain->GetDataWorld();
    sController = dynamic_cast<ZIVABrain*>(GStdObject::GetObjectPtrFromID(4));
    FUZZ_CHECK(sController != nullptr, "no acquisition controller");
    sWorldChildren = sWorld->GetChildIDVector();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool compressed = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
    const std::string path = Fuzz::ScratchFolder() + "document.tvrk";
    Fuzz::WriteBytes(path, input);
    // A text beyond the limit (a gzip input that inflates far) is read once,
    // so that what it asks of memory meets the fuzzer's limits; the saves
    // and the second read are left out, which would take longer than an
    // input may.
    const bool onlyRead = Fuzz::IsTextBeyondDocumentLimit(input);

    Opened first = Open(path);
    if (!first.open)
        return 0;
    if (onlyRead)
    {
        Close(first);
        return -1;
    }
    CheckSensors(input);
    CheckCells(first, input, compressed);
    const bool controllerRead = first.controller;
    Saved saved;
    saved.bytes = Save(first, path, compressed);
    // The text of a gzip save too, to show where two saves differ.
    saved.text = compressed ? Save(first, Fuzz::ScratchFolder() + "plain.tvrk", false) : saved.bytes;
    Close(first);

    Saved again = ReadAndSave(path, compressed, input, saved.text);
    // A save that left null characters out, or settled the controller's
    // block, is followed by one that saves as read.
    int settling = (ReadsNullCharacter(input) ? 1 : 0) + (controllerRead ? 1 : 0);
    while (again.bytes != saved.bytes && settling-- > 0)
    {
        saved = again;
        again = ReadAndSave(path, compressed, input, saved.text);
    }
    FUZZ_CHECK(again.bytes == saved.bytes, "saved twice differs\ninput: " + Fuzz::Show(input) + "\n" +
                                               Fuzz::ShowDifference(saved.text, again.text));
    return 0;
}
