// Table text with line breaks made ready for the clipboard: the line endings
// of 200,000 cells' worth of text (LF, CR LF and CR endings mixed) turned into
// CR LF by GTextUtils::OSConvertLineEndings, beside one pass over the same
// characters that copies each into a reserved string (goal: within 2 times).
#include "BenchBesideLimit.h"
#include "GTextUtils.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
std::wstring CellsText()
{
    static const wchar_t* const kEndings[] = {L"\n", L"\r\n", L"\r"};
    std::wstring text;
    for (int cell = 0; cell < 200000; ++cell)
    {
        text += L"Trial ";
        text += std::to_wstring(cell);
        text += kEndings[cell % 3];
        text += L"note: 2.5 m/s";
        text += kEndings[(cell / 3) % 3];
    }
    return text;
}

// Every character read once and written once.
std::wstring OnePass(const std::wstring& text)
{
    std::wstring copy;
    copy.reserve(text.size() + text.size() / 8);
    for (wchar_t c : text)
        copy.push_back(c);
    return copy;
}

void BM_ConvertLineEndings(benchmark::State& state)
{
    const std::wstring text = CellsText();
    std::size_t converted = 0;
    std::size_t copied = 0;
    BenchBesideLimit::RunBesideLimit(
        state, [&] { converted = GTextUtils::OSConvertLineEndings(text).size(); },
        [&] { copied = OnePass(text).size(); }, 2.0);
    benchmark::DoNotOptimize(copied);
    state.counters["characters"] = static_cast<double>(text.size());
    if (converted <= text.size())
        state.SkipWithError("the endings were not converted");
}
BENCHMARK(BM_ConvertLineEndings)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
} // namespace
