// Splitting imported text into cells: the tokenizer runs once per cell of a
// text import, which can hold millions of numbers.
#include "GStreamTokenizer.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace
{
// Rows of a time, a tab and a reading, CR LF after each.
const std::wstring& Text()
{
    static const std::wstring text = []
    {
        std::wstring t;
        for (int i = 0; i < 500000; ++i)
            t += std::to_wstring(i * 0.05) + L"\t" + std::to_wstring(20.0 + (i % 97) * 0.013) + L"\r\n";
        return t;
    }();
    return text;
}

void BM_TokenizeCells(benchmark::State& state)
{
    const bool skipRun = state.range(0) != 0;
    const std::wstring& text = Text(); // made outside the timing
    size_t cells = 0;
    for (auto _ : state)
    {
        std::wistringstream stream(text);
        GStreamTokenizer tokenizer(stream, L"\t\r\n");
        cells = 0;
        for (std::wstring cell = tokenizer.GetNextToken(skipRun);
             !cell.empty() || stream.rdbuf()->in_avail() > 0; cell = tokenizer.GetNextToken(skipRun))
            ++cells;
        benchmark::DoNotOptimize(cells);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cells));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(wchar_t)));
}
BENCHMARK(BM_TokenizeCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
