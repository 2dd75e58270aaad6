// Formatting and parsing numbers: every table cell, readout and saved value
// goes through these, so a column of a million values costs a million calls.
#include "BenchTopLevelObjects.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "Registry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string sHiveFolder;

void RemoveHiveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(sHiveFolder, ignored);
}

// The brain needs the application object, and its preferences a store: the
// hives are files in a folder of this run, never the user's own settings.
void EnsureApplication()
{
    static std::unique_ptr<CWinTarn> app = []
    {
        static int argc = 1;
        static char name[] = "bench_number_conversion";
        static char* argv[] = {name, nullptr};
        sHiveFolder = (std::filesystem::temp_directory_path() / "dunmar-bench-XXXXXX").string();
        if (::mkdtemp(sHiveFolder.data()))
        {
            std::atexit(RemoveHiveFolder);
            const std::wstring folder = std::filesystem::path(sHiveFolder).wstring() + L"/";
            Registry::SetHiveFile(Registry::kCurrentUser, folder + L"user.ini");
            Registry::SetHiveFile(Registry::kLocalMachine, folder + L"machine.ini");
            Registry::SetHiveFile(Registry::kUsers, folder + L"defaultuser.ini");
        }
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return std::make_unique<CWinTarn>(argc, argv);
    }();
}

std::vector<double> Values()
{
    std::vector<double> values;
    for (int i = 0; i < 1000; ++i)
        values.push_back((i - 500) * 0.12345678 + i * 1e-7);
    return values;
}

void BM_ConvertNumberToString(benchmark::State& state)
{
    EnsureApplication();
    GApplicationBrain brain{NoTopLevelObjects()};
    const std::vector<double> values = Values();
    const int type = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(GTextUtils::ConvertNumberToString(v, 4, type, false));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_ConvertNumberToString)->Arg(0)->Arg(1)->Arg(2)->Arg(4);

void BM_ConvertStringToNumber(benchmark::State& state)
{
    EnsureApplication();
    GApplicationBrain brain{NoTopLevelObjects()};
    std::vector<std::wstring> texts;
    for (double v : Values())
        texts.push_back(GTextUtils::ConvertNumberToString(v, 3, 0, false));
    for (auto _ : state)
        for (const std::wstring& text : texts)
            benchmark::DoNotOptimize(GTextUtils::ConvertStringToNumber(text));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_ConvertStringToNumber);
} // namespace
