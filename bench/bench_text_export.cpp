// Writing a data set of four columns of 1,000,000 rows each (a time column
// and three sensor-like columns) as the tabbed text layout and as CSV into a
// file through the document stream, and the auto-save companion file of the
// same data written and read back. Auto-save runs on the main thread while a
// collection goes on, so the companion's cost is a pause of the program.
//
// Beside each measured path, in the same run, its limit: the same values
// written as text by the fastest conversion (std::to_chars) into the same
// kind of stream, and the companion's bytes written and read by one fwrite
// and one fread of the whole file.
#include "BenchFixture.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr std::uint32_t kRows = 1000000;
constexpr int kColumns = 4;

struct Fixture
{
    Fixture()
    {
        app = BenchFixture::StartApplication("bench_text_export", std::filesystem::temp_directory_path() /
                                                                      "bench_text_export_hives");
        brain = new GApplicationBrain(NoTopLevelObjects());
        BenchFixture::UseClassicNumbers(brain);
        document = new GDocument(false);
        brain->InsertObject(document, 0, false);
        world = BenchFixture::AddDataWorld(brain);
        dataSet = BenchFixture::AddDataSet(world);
        for (int c = 0; c < kColumns; ++c)
        {
            GColumn* column = BenchFixture::AddColumn(dataSet, BenchFixture::kRunColumnNames[c]);
            for (std::uint32_t row = 0; row < kRows; ++row)
            {
                const double value = BenchFixture::SensorValue(c, row);
                column->AppendValue(value);
                values.push_back(value);
            }
        }
    }
    CWinTarn* app;
    GApplicationBrain* brain;
    GDocument* document;
    GDataWorld* world;
    GDataSet* dataSet;
    // Column after column, as the limits read them.
    std::vector<double> values;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

std::filesystem::path TempPath(const char* name)
{
    return std::filesystem::temp_directory_path() / name;
}

std::wstring WidePath(const char* name)
{
    return GTextUtils::ConvertNarrowToWide(TempPath(name).string());
}

template <typename Write> std::uintmax_t WriteTextFile(const char* name, Write write)
{
    GFileRef ref(WidePath(name), 0);
    ref.OSOpenFStream(GFileRef::kOut, false);
    write(*ref.GetStream());
    ref.CloseFStream();
    return std::filesystem::file_size(TempPath(name));
}

void BM_ExportTabbed(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::uintmax_t bytes = 0;
    for (auto _ : state)
        bytes = WriteTextFile("bench_export.txt", [&](std::wostream& stream)
                              { fixture.world->ExportDataSetsAsText(stream, nullptr); });
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportTabbed)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportCSV(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::uintmax_t bytes = 0;
    for (auto _ : state)
        bytes = WriteTextFile("bench_export.csv", [&](std::wostream& stream)
                              { fixture.world->CSVExportDataSets(stream, nullptr); });
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportCSV)->Unit(benchmark::kMillisecond)->Iterations(3);

// The limit of both layouts: the shortest text of every value, a separator
// and line ends, written row by row into the same kind of stream.
void BM_ExportLimitToChars(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::uintmax_t bytes = 0;
    for (auto _ : state)
        bytes = WriteTextFile("bench_export_limit.txt",
                              [&](std::wostream& stream)
                              {
                                  std::wstring line;
                                  char text[32];
                                  for (std::uint32_t row = 0; row < kRows; ++row)
                                  {
                                      for (int c = 0; c < kColumns; ++c)
                                      {
                                          if (c != 0)
                                              line += L'\t';
                                          const auto end = std::to_chars(text, text + sizeof text,
                                                                         fixture.values[c * kRows + row]);
                                          line.append(text, end.ptr);
                                      }
                                      line += L"\r\n";
                                      stream.write(line.data(), static_cast<std::streamsize>(line.size()));
                                      line.clear();
                                  }
                              });
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportLimitToChars)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CompanionWrite(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    bool saved = false;
    for (auto _ : state)
        saved = fixture.world->SaveColumnsAsBinaryFile(WidePath("bench_companion.bin"));
    if (!saved)
        state.SkipWithError("not saved");
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(TempPath("bench_companion.bin")));
}
BENCHMARK(BM_CompanionWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CompanionRead(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    fixture.world->SaveColumnsAsBinaryFile(WidePath("bench_companion.bin"));
    bool read = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (GColumn* column : fixture.world->GetAllColumnPtrs())
            column->ClearData(false);
        state.ResumeTiming();
        std::FILE* file = GFileRef::OSFOpen(WidePath("bench_companion.bin"), false);
        read = fixture.world->ReadColumnsFromBinaryData(file);
        std::fclose(file);
    }
    if (!read || fixture.world->GetTotalColumnPoints() != kColumns * kRows)
        state.SkipWithError("not read");
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_CompanionRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// The limit of the companion: its bytes in one piece, written to a file
// (with the same flush to the disk before the rename) and read back into memory.
void BM_CompanionLimitWrite(benchmark::State& state)
{
    GetFixture();
    const std::string path = TempPath("bench_companion.bin").string();
    std::string bytes(std::filesystem::file_size(path), '\0');
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(TempPath("bench_companion_limit.bin").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fflush(file);
        ::fsync(::fileno(file));
        std::fclose(file);
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_CompanionLimitWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CompanionLimitRead(benchmark::State& state)
{
    GetFixture();
    const std::string path = TempPath("bench_companion.bin").string();
    std::vector<char> bytes;
    for (auto _ : state)
    {
        bytes.assign(std::filesystem::file_size(path), '\0');
        std::FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_CompanionLimitRead)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
