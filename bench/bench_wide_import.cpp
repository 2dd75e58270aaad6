// Importing a wide comma-separated file: one header row and one data row of
// 1,000 and of 10,000 columns (spectra and logger exports have thousands of
// columns), the file read, described and its data set created and filled,
// as the text import runs.
//
// The limit, in the same run: the time per column of the 10,000-column file
// stays within twice that of the 1,000-column file (limit_us_per_column on
// the wider one is twice the narrower one's us_per_column), so that the
// import grows linearly with the number of columns.
#include "BenchFixture.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTextImportSource.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "STextImportRequest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
struct Fixture
{
    Fixture()
    {
        BenchFixture::StartApplication("bench_wide_import",
                                       std::filesystem::temp_directory_path() / "bench_wide_import_hives");
        brain = new GApplicationBrain(DataWorldOnly());
        BenchFixture::UseClassicNumbers(brain);
        world = brain->GetDataWorld();
    }
    GApplicationBrain* brain;
    GDataWorld* world;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

// The file of one header row and one data row of the given columns; its path.
std::filesystem::path WideFile(int columns)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bench_wide_import_" + std::to_string(columns) + ".csv");
    std::string header;
    std::string row;
    for (int c = 0; c < columns; ++c)
    {
        header += (c ? ",\"" : "\"") + std::string("Wavelength ") + std::to_string(400 + c) + "\"";
        row += (c ? "," : "") + std::to_string(c % 97) + ".25";
    }
    std::ofstream(path, std::ios::binary) << header << "\r\n" << row << "\r\n";
    return path;
}

// Microseconds per column of the 1,000-column file, for the limit of the wider.
double gNarrowMicrosecondsPerColumn = 0;

void BM_ImportWideCSV(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const int columns = static_cast<int>(state.range(0));
    const std::wstring path = GTextUtils::ConvertNarrowToWide(WideFile(columns).string());
    std::size_t made = 0;
    double microseconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        STextImportRequest request;
        request.filePath = path;
        request.fileKind = 5;
        GTextImportSource source(nullptr);
        if (!source.UserConfigure(&request) || !source.ParseInput(&request) ||
            !source.UserGenerateData(&request))
            state.SkipWithError("not imported");
        microseconds +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        made = fixture.world->GetColumnIDs().size();
        fixture.world->DeleteAllDataSets();
        state.ResumeTiming();
    }
    const double perColumn = microseconds / static_cast<double>(state.iterations()) / columns;
    state.counters["columns"] = static_cast<double>(made);
    state.counters["us_per_column"] = perColumn;
    if (columns == 1000)
        gNarrowMicrosecondsPerColumn = perColumn;
    else if (gNarrowMicrosecondsPerColumn > 0)
        state.counters["limit_us_per_column"] = 2 * gNarrowMicrosecondsPerColumn;
}
} // namespace

BENCHMARK(BM_ImportWideCSV)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
