// Text files imported as data (tabbed, comma-separated and the counted
// layouts): any bytes import without a crash, a hang, a leak or an
// allocation beyond what the text can hold. The first byte chooses the
// message, text (495) or comma-separated (496), and for text the file's
// extension (".TEXT" asks for the counted layout).
// What was imported, exported in the program's own tabbed layout and
// imported from that file, exports the same text again. The export never
// writes U+0000 and writes a tab, carriage return or line feed inside a
// text as a blank: for data that held one, the first export must be what
// imports back the same.
// The layout marks each data set's block with a line holding the format's
// name and has no escapes: data that holds it cannot come back as it was,
// and is not checked.
// The files are made once, in memory: a file written for every input
// stalled inputs past the time limit on a loaded machine.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GCodecvtUTF8.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GSourceServer.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "STextImportRequest.h"
#include "ScopedIDCounter.h"
#include "TestBrains.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{
GApplicationBrain* sBrain;
GDataWorld* sWorld;
std::vector<int> sServerChildren;
std::vector<int> sWorldChildren;

// A file in memory under a name of the scratch folder (a link to it), so
// that the importer reads it by path and takes its names from the path.
struct MemoryFile
{
    int fd = -1;
    std::wstring path;

    void Make(const std::string& name)
    {
        fd = ::memfd_create(name.c_str(), 0);
        const std::string link = Fuzz::ScratchFolder() + name;
        if (fd < 0 || ::symlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link.c_str()) != 0)
        {
            std::perror("memory file");
            std::abort();
        }
        path = GTextUtils::ConvertNarrowToWide(link);
    }
    void Fill(std::string_view bytes) const
    {
        FUZZ_CHECK(::ftruncate(fd, 0) == 0 &&
                       ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()),
                   "cannot fill a memory file");
    }
};
MemoryFile sText, sCountedText, sCSV, sExport;

// Deletes the children made since the start.
void DeleteChildren(GStdObject& parent, const std::vector<int>& keep)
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

// Imports the file; the IDs of the data sets made.
std::vector<int> Import(int message, const MemoryFile& file)
{
    STextImportRequest request;
    request.filePath = file.path;
    sBrain->Message(message, &request);
    DeleteChildren(*sBrain->GetSourceServer(), sServerChildren);
    std::vector<int> made;
    for (int id : sWorld->GetChildIDVector())
        if (std::find(sWorldChildren.begin(), sWorldChildren.end(), id) == sWorldChildren.end())
            made.push_back(id);
    return made;
}

// The tabbed export's bytes as its file has them (UTF-8), and with the line
// after each header line (document name and the time of the export) left
// out, for comparing.
struct Exported
{
    std::string bytes;
    std::string compared;
    // Lines that hold the format's name beyond the one of each block.
    bool dataHoldsFormatName = false;
    // A text of the data that the export does not write as it is.
    bool dataHoldsUnwritten = false;
};

bool IsWrittenOtherwise(const std::wstring& text)
{
    return text.find_first_of(L"\t\r\n") != std::wstring::npos || text.find(L'\0') != std::wstring::npos;
}

bool HoldsTextWrittenOtherwise(const std::vector<int>& dataSets)
{
    for (int id : dataSets)
    {
        GDataSet* dataSet = sWorld->GetDataSet(id);
        if (!dataSet)
            continue;
        if (IsWrittenOtherwise(dataSet->GetName()))
            return true;
        for (int columnID : sWorld->GetColumnIDsOfDataSet(id))
        {
            GColumn* column = sWorld->GetColumn(columnID);
            if (!column)
                continue;
            if (IsWrittenOtherwise(column->GetName()) || IsWrittenOtherwise(column->GetShortName()) ||
                IsWrittenOtherwise(column->GetUnits()))
                return true;
            const SNumberFormat format = column->GetRowValueFormat(true, false);
            for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
                if (IsWrittenOtherwise(column->GetCellString(row, true, format)))
                    return true;
        }
    }
    return false;
}

Exported Export(const std::vector<int>& dataSets)
{
    std::wostringstream text;
    sWorld->ExportDataSetsAsText(text, &dataSets);
    const std::wstring wide = text.str();
    Exported exported;
    exported.bytes.resize(wide.size() * GCodecvtUTF8::kMaxBytesPerChar);
    int mark = 1;
    const wchar_t* next = nullptr;
    char* end = nullptr;
    GCodecvtUTF8::Encode(mark, wide.data(), wide.data() + wide.size(), next, exported.bytes.data(),
                         exported.bytes.data() + exported.bytes.size(), end);
    exported.bytes.resize(static_cast<std::size_t>(end - exported.bytes.data()));

    static const std::string header =
        GTextUtils::ConvertWideToNarrow(GTextUtils::GetStringByKey(L"ZUZI_HALVORN_FORMAT2")) + "\r";
    std::istringstream lines(exported.bytes);
    bool afterHeader = false;
    std::size_t formatNames = 0;
    for (std::string line; std::getline(lines, line);)
    {
        if (!afterHeader)
            exported.compared += line + "\n";
        afterHeader = line == header;
        if (line.find(header.substr(0, header.size() - 1)) != std::string::npos)
            ++formatNames;
    }
    const std::size_t blocks = static_cast<std::size_t>(std::count_if(
        dataSets.begin(), dataSets.end(), [](int id) { return !sWorld->GetColumnIDsOfDataSet(id).empty(); }));
    exported.dataHoldsFormatName = formatNames > blocks;
    exported.dataHoldsUnwritten = HoldsTextWrittenOtherwise(dataSets);
    return exported;
}

// Imports the export's file and exports what that made.
Exported ImportAndExportAgain(const Exported& exported)
{
    sExport.Fill(exported.bytes);
    const std::vector<int> again = Import(495, sExport);
    Exported result = Export(again);
    DeleteChildren(*sWorld, sWorldChildren);
    return result;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Fuzz::MakeMainFrame();
    // The program's own top-level objects, all but the acquisition controller.
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kController));
    sWorld = sBrain->GetDataWorld();
    sServerChildren = sBrain->GetSourceServer()->GetChildIDVector();
    sWorldChildren = sWorld->GetChildIDVector();
    sText.Make("import.txt");
    sCountedText.Make("import.TEXT");
    sCSV.Make("import.csv");
    sExport.Make("export.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int message = data[0] & 1 ? 496 : 495;
    const MemoryFile& file = message == 496 ? sCSV : data[0] & 2 ? sCountedText : sText;
    file.Fill(input);
    ScopedIDCounter::Set(5000);

    const std::vector<int> imported = Import(message, file);
    Exported exported = Export(imported);
    DeleteChildren(*sWorld, sWorldChildren);
    if (exported.bytes.empty() || exported.dataHoldsFormatName)
        return 0;

    Exported again = ImportAndExportAgain(exported);
    if (again.compared != exported.compared && exported.dataHoldsUnwritten)
    {
        exported = again;
        if (exported.dataHoldsFormatName)
            return 0;
        again = ImportAndExportAgain(exported);
    }
    FUZZ_CHECK(again.compared == exported.compared,
               "the export imports back otherwise\ninput (" + std::to_string(message) + "): " +
                   Fuzz::Show(std::string(input)) + "\n" + Fuzz::ShowDifference(exported.bytes, again.bytes));
    return 0;
}
