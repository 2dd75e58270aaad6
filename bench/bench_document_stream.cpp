// Saving and opening document-like text through the document stream and the
// gzip layer: the hot path of every save and open.
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{
// Times writing and reading back a little over ten million characters of tagged text lines through
// the stream of a GFileRef. Write and Read share one text, built on first use and then kept, and
// one temporary path per format. Their argument picks the format: 0 is plain, 1 is gzip. Read
// first writes its own file outside the timed loop, so it does not depend on Write having run.
const std::wstring& Text()
{
    static const std::wstring text = []
    {
        std::wstring t;
        for (size_t i = 0; t.size() < 10 * 1024 * 1024; ++i)
            t += L"      <ColumnCells>" + std::to_wstring(i) + L" " + std::to_wstring(i * 0.001) +
                 L"</ColumnCells>\n";
        return t;
    }();
    return text;
}

std::wstring Path(bool compress)
{
    auto p = std::filesystem::temp_directory_path() / (compress ? "bench_doc.tvrk.gz" : "bench_doc.tvrk");
    return GTextUtils::ConvertNarrowToWide(p.string());
}

void Write(benchmark::State& state)
{
    bool compress = state.range(0) != 0;
    for (auto _ : state)
    {
        GFileRef ref(Path(compress), 0);
        ref.OSOpenFStream(GFileRef::kOut, compress);
        *ref.GetStream() << Text();
        benchmark::DoNotOptimize(ref.CloseFStream());
    }
    // The rate counts the text's characters, not the bytes on disk, so the plain and gzip runs
    // compare on equal work.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(GTextUtils::ConvertWideToNarrow(Path(compress))));
}

void Read(benchmark::State& state)
{
    bool compress = state.range(0) != 0;
    {
        GFileRef ref(Path(compress), 0);
        ref.OSOpenFStream(GFileRef::kOut, compress);
        *ref.GetStream() << Text();
        ref.CloseFStream();
    }
    for (auto _ : state)
    {
        GFileRef ref(Path(compress), 0);
        // The compress flag is false here for the gzip file too; only the path differs between the
        // two runs.
        ref.OSOpenFStream(GFileRef::kIn, false);
        std::wstring line;
        size_t chars = 0;
        while (std::getline(*ref.GetStream(), line))
            chars += line.size() + 1;
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
} // namespace

BENCHMARK(Write)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Read)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
