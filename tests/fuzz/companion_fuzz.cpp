// The auto-save companion file, read back into the columns of a recovered
// document: any bytes read without a crash, a hang, a leak or a huge
// allocation; whatever cells were read save to a companion that reads back
// whole and saves to the same bytes.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GCell.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "TestBrains.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace
{
GDataWorld* sWorld;

// The recovered document: two data sets whose columns share names, so that
// the qualified names matter, one of them a text column.
void MakeDocument()
{
    for (const wchar_t* setName : {L"Run 1", L"Run 2"})
    {
        auto* dataSet = new GDataSet(sWorld);
        dataSet->SetName(setName);
        sWorld->InsertObject(dataSet, 0, false);
        for (const wchar_t* columnName : {L"Time", L"Position", L"Notes"})
        {
            auto* column = new GColumn(dataSet);
            column->SetName(columnName, false);
            dataSet->InsertObject(column, 0, false);
        }
    }
}

void EmptyColumns()
{
    for (GColumn* column : sWorld->GetAllColumnPtrs())
        column->ClearData(false);
}

std::string Save(bool* saved)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = ::open_memstream(&buffer, &size);
    *saved = sWorld->SaveColumnsAsBinaryData(file);
    std::fclose(file);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

bool Read(const std::string& bytes)
{
    std::string copy = bytes.empty() ? std::string(1, '\0') : bytes;
    std::FILE* file = ::fmemopen(copy.data(), bytes.size(), "rb");
    if (!file)
    {
        // An empty companion: a file with nothing in it.
        file = std::tmpfile();
    }
    const bool read = sWorld->ReadColumnsFromBinaryData(file);
    std::fclose(file);
    return read;
}

// With DUNMAR_FUZZ_SEED set to a path, writes a companion of cells of every
// kind there: a seed for the corpus.
void WriteSeed(const char* path)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<GColumn*> columns = sWorld->GetAllColumnPtrs();
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        GColumn& column = *columns[i];
        column.AppendCell(GCell(0.5 * static_cast<double>(i), GCell::kValid, GCell::kNumber));
        column.AppendCell(GCell(-1e-300, GCell::kStruckOut, GCell::kNumber));
        column.AppendCell(GCell(kNaN, GCell::kBlank, GCell::kText));
        column.AppendCell(GCell(0, GCell::kValid, GCell::kText, L"caf\xE9 \x1F600"));
    }
    bool saved = false;
    Fuzz::WriteBytes(path, Save(&saved));
    EmptyColumns();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Fuzz::MakeMainFrame();
    // The program's own top-level objects, all but the acquisition controller.
    auto* brain =
        new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kController));
    sWorld = brain->GetDataWorld();
    MakeDocument();
    if (const char* seed = std::getenv("DUNMAR_FUZZ_SEED"))
        WriteSeed(seed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    EmptyColumns();
    Read(input);
    bool saved = false;
    const std::string first = Save(&saved);
    if (saved)
    {
        EmptyColumns();
        FUZZ_CHECK(Read(first), "a saved companion does not read whole\ninput: " + Fuzz::Show(input) +
                                    "\nsaved: " + Fuzz::Show(first));
        bool savedAgain = false;
        const std::string again = Save(&savedAgain);
        FUZZ_CHECK(savedAgain && again == first, "saved twice differs\ninput: " + Fuzz::Show(input) + "\n" +
                                                     Fuzz::ShowDifference(first, again));
    }
    return 0;
}
