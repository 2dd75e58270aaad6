// What the program keeps after a large document closes: a document of four
// columns of 1,000,000 rows and calculated columns of the blood-pressure
// analysis over two of them is opened in a program just started, then
// closed by File > New. The resident memory after the close (VmRSS from
// /proc/self/status) is compared with that of the same program before the
// open, with its new empty experiment: `kept_MB` is the difference, which
// must stay within `kept_MB_allowed`. `loaded_MB` is the memory with the
// document open, for scale.
//
// Each measurement runs in a fresh process (this program run again with
// --close-resident), so that nothing else the benchmark did counts.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GTopLevelObjectFactory.h"


#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>


namespace
{
constexpr std::uint32_t kRows = 1000000;
constexpr double kKeptAllowedMB = 20;

std::filesystem::path Folder()
{
    return std::filesystem::temp_directory_path() / "bench_document_close";
}

std::filesystem::path DocumentPath()
{
    return Folder() / "Run.tvrk";
}


// The program as it starts: the application, its main frame and the brain
// with its documents, a new empty experiment shown.
GApplicationBrain* StartProgram(const char* name)
{
    CWinTarn* app = BenchFixture::StartApplication(name, Folder() / "hives");
    BenchFixture::StartMainFrame(app);
    auto* brain = new GApplicationBrain(GTopLevelObjectFactory());
    brain->GetDocument()->SetModified(false);
    brain->OnFileNew();
    return brain;
}

// The child: fresh, loaded and closed resident memory on one line.
int CloseResident(const char* path)
{
    GApplicationBrain* brain = StartProgram("bench_document_close");
    GDocument* document = brain->GetDocument();
    BenchFixture::Settle();
    const double fresh = BenchFixture::StatusMegabytes("VmRSS");
    const GFileRef file(std::filesystem::path(path).wstring(), 0);
    const bool opened = document->OpenFile(&file, false, L"", false);
    BenchFixture::Settle();
    const double loaded = BenchFixture::StatusMegabytes("VmRSS");
    const std::uint32_t cells = brain->GetDataWorld()->GetTotalColumnPoints();
    document->SetModified(false);
    brain->OnFileNew();
    BenchFixture::Settle();
    const double closed = BenchFixture::StatusMegabytes("VmRSS");
    std::printf("%d %u %f %f %f\n", opened ? 1 : 0, cells, fresh, loaded, closed);
    std::fflush(stdout);
    std::_Exit(0);
}

// A cuff recording at 1 kHz: the rise to 180 in 5 s, then a slow deflation
// carrying pulses 1.2 times a second under an envelope that rises and falls.
double CuffPressure(std::uint32_t row, std::mt19937_64& random)
{
    std::normal_distribution<double> noise(0.0, 0.02);
    const double end = static_cast<double>(kRows - 1) * 0.001;
    const double t = static_cast<double>(row) * 0.001;
    double p = t < 5 ? 36 * t : 180 - 130 * (t - 5) / (end - 5);
    if (t > 8.5)
    {
        const double phase = std::fmod(t - 8.5, 1 / 1.2);
        const double envelope = 0.5 + 2.5 * std::sin(3.141592653589793 * (t - 8.5) / (end - 8.5));
        if (phase < 0.2)
            p += envelope * (1 - std::fabs(phase - 0.1) / 0.1);
    }
    return p + noise(random);
}

// The document: four columns (time, a cuff's pressure and two sensors'
// values) and calculated columns of the blood-pressure analysis of the
// pressure, a number and a column, saved as the program saves it.
void WriteDocument()
{
    static GApplicationBrain* brain = nullptr;
    if (brain == nullptr)
    {
        std::filesystem::remove_all(Folder());
        brain = StartProgram("bench_document_close");
    }
    GDataWorld* world = brain->GetDataWorld();
    world->DeleteAllDataSets();
    GDataSet* dataSet = BenchFixture::AddDataSet(world);
    std::mt19937_64 random(3);
    const wchar_t* const names[] = {L"Time", L"Pressure", L"Velocity", L"Temperature"};
    for (int c = 0; c < 4; ++c)
    {
        GColumn* column = BenchFixture::AddColumn(dataSet, names[c]);
        column->ReserveMoreCells(kRows);
        for (std::uint32_t row = 0; row < kRows; ++row)
            column->AppendValue(c == 1 ? CuffPressure(row, random) : BenchFixture::SensorValue(c, row));
    }
    dataSet->AddNewNamedColumn(L"Systolic", L"Sys", L"mm Hg", L"systolic(\"Pressure\",\"Time\")");
    dataSet->AddNewNamedColumn(L"Oscillations", L"Osc", L"mm Hg", L"Oscillations(\"Pressure\",\"Time\")");
    const GFileRef file(DocumentPath().wstring(), 0);
    brain->GetDocument()->DoSaveCurrentFile(0, false, &file, L"", true, true);
}

struct SResident
{
    int opened = 0;
    std::uint32_t cells = 0;
    double fresh = 0;
    double loaded = 0;
    double closed = 0;
};

SResident MeasureInChild()
{
    SResident resident;
    const std::string output = BenchFixture::OutputOfFreshRun({"--close-resident", DocumentPath().string()});
    std::sscanf(output.c_str(), "%d %u %lf %lf %lf", &resident.opened, &resident.cells, &resident.fresh,
                &resident.loaded, &resident.closed);
    return resident;
}

void BM_ResidentAfterClose(benchmark::State& state)
{
    WriteDocument();
    SResident resident;
    for (auto _ : state)
        resident = MeasureInChild();
    if (resident.opened != 1 || resident.cells < 4 * kRows)
        state.SkipWithError("the child did not open the document whole");
    state.counters["fresh_MB"] = resident.fresh;
    state.counters["loaded_MB"] = resident.loaded;
    state.counters["closed_MB"] = resident.closed;
    BenchBesideLimit::HoldToLimit(state, "kept_MB", resident.closed - resident.fresh, kKeptAllowedMB);
}
BENCHMARK(BM_ResidentAfterClose)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 3 && std::strcmp(argv[1], "--close-resident") == 0)
        return CloseResident(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
