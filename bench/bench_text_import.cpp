// Importing a text file of four columns of 1,000,000 rows (a time column and
// three sensor-like columns), once in the program's own tabbed layout and
// once as comma-separated values: the file read and decoded, the layout
// described and the data set created and filled, as the text import runs.
//
// Beside them, in the same run, two floors of any import: the file read and
// decoded into the request's text alone, and the cells alone (4,000,000
// numbers appended to four columns). The target is at least twice the speed
// of a common data-frame CSV reader on the same file (about 0.45 s there),
// so 225 ms; the limit_ms counter shows it. Memory: the peak resident size
// the process gained during the imports (the file's text and the cells of
// the new columns), beside the limit of about two copies of the file's
// bytes (limit_peak_MB).
#include "BenchFixture.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTextImportSource.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "STextImportRequest.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kRows = 1000000;

// The brain with its data world and main-window model (the data browser's
// messages go there) and none of the other top-level objects.
class DataWorldOnly : public GTopLevelObjectFactory
{
public:
    GSourceServer* CreateSourceServer(GApplicationBrain&) const override { return nullptr; }
    GTemporaryObjects* CreateTemporaryObjects(GApplicationBrain&) const override { return nullptr; }
    GDocument* CreateDocument(GApplicationBrain&) const override { return nullptr; }
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return nullptr; }
};

struct Fixture
{
    Fixture()
    {
        app = BenchFixture::StartApplication("bench_text_import", std::filesystem::temp_directory_path() /
                                                                      "bench_text_import_hives");
        brain = new GApplicationBrain(DataWorldOnly());
        BenchFixture::UseClassicNumbers(brain);
        world = brain->GetDataWorld();
        WriteFiles();
    }

    // The same values in both layouts, written by std::to_chars.
    void WriteFiles()
    {
        std::string tabbed = "Dunmar Rozo Text Format 2\r\nbench.tvrk 2026-01-01 12:00:00 .\r\nRun 1\r\n"
                             "Time\tPosition\tVelocity\tTemperature\r\nt\tx\tv\tT\r\ns\tm\tm/s\tC\r\n\r\n";
        std::string csv = "\"Time\",\"Position\",\"Velocity\",\"Temperature\"\r\n";
        char text[32];
        for (std::uint32_t row = 0; row < kRows; ++row)
        {
            const double t = row * 0.001;
            const double values[4] = {t, 0.5 + 0.25 * std::sin(t), 0.25 * std::cos(t),
                                      std::round((21.5 + std::sin(t / 10)) * 1000) / 1000};
            for (int c = 0; c < 4; ++c)
            {
                const auto end = std::to_chars(text, text + sizeof text, values[c]);
                tabbed.append(text, end.ptr);
                csv.append(text, end.ptr);
                tabbed += c == 3 ? "\r\n" : "\t";
                csv += c == 3 ? "\r\n" : ",";
            }
        }
        std::ofstream(Path("bench_import.txt"), std::ios::binary) << tabbed;
        std::ofstream(Path("bench_import.csv"), std::ios::binary) << csv;
    }

    static std::filesystem::path Path(const char* name)
    {
        return std::filesystem::temp_directory_path() / name;
    }
    static std::wstring WidePath(const char* name)
    {
        return GTextUtils::ConvertNarrowToWide(Path(name).string());
    }

    CWinTarn* app;
    GApplicationBrain* brain;
    GDataWorld* world;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return 0;
}

// Resets the peak resident size to the present size.
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void Import(benchmark::State& state, const char* file, int fileKind)
{
    Fixture& fixture = GetFixture();
    ResetPeakResident();
    const long before = StatusKB("VmRSS");
    std::size_t rows = 0;
    for (auto _ : state)
    {
        STextImportRequest request;
        request.filePath = Fixture::WidePath(file);
        request.fileKind = fileKind;
        GTextImportSource source(nullptr);
        if (!source.UserConfigure(&request) || !source.ParseInput(&request) ||
            !source.UserGenerateData(&request))
            state.SkipWithError("not imported");
        state.PauseTiming();
        GDataSet* dataSet = fixture.world->GetDataSet(fixture.world->GetChildIDVectorOfType(65).back());
        rows = fixture.world->GetColumn(fixture.world->GetColumnIDsOfDataSet(dataSet->GetID()).front())
                   ->GetNumCells();
        fixture.world->DeleteAllDataSets();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 4 * kRows);
    state.counters["rows"] = static_cast<double>(rows);
    const double fileMB = static_cast<double>(std::filesystem::file_size(Fixture::Path(file))) / 1e6;
    state.counters["file_MB"] = fileMB;
    state.counters["peak_gain_MB"] = static_cast<double>(StatusKB("VmHWM") - before) / 1e3;
    state.counters["limit_peak_MB"] = 2 * fileMB;
    state.counters["limit_ms"] = 225;
}

void BM_ImportCSV(benchmark::State& state)
{
    Import(state, "bench_import.csv", 5);
}
BENCHMARK(BM_ImportCSV)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportTabbed(benchmark::State& state)
{
    Import(state, "bench_import.txt", 1);
}
BENCHMARK(BM_ImportTabbed)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the file read and decoded, nothing parsed.
void BM_ImportLimitReadAndDecode(benchmark::State& state)
{
    GetFixture();
    std::size_t characters = 0;
    for (auto _ : state)
    {
        STextImportRequest request;
        GTextImportSource::AppendFileText(Fixture::WidePath("bench_import.txt"), request);
        characters = request.text.size();
    }
    state.counters["characters"] = static_cast<double>(characters);
}
BENCHMARK(BM_ImportLimitReadAndDecode)->Unit(benchmark::kMillisecond)->Iterations(3);

// The other floor: the cells of the imported data set alone.
void BM_ImportLimitCellsAlone(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        GDataSet* dataSet = fixture.world->CreateDataSet(L"Cells");
        std::vector<GColumn*> columns;
        for (int c = 0; c < 4; ++c)
            columns.push_back(dataSet->AddNewDefaultColumn());
        for (std::uint32_t row = 0; row < kRows; ++row)
            for (int c = 0; c < 4; ++c)
                columns[static_cast<std::size_t>(c)]->AppendValue(row * 0.001 + c);
        state.PauseTiming();
        fixture.world->DeleteAllDataSets();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportLimitCellsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
