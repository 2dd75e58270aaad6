// Reading Tarvik replies: a collection in text mode hands the parser every
// block the interface sends, and a reply that is far longer than any the
// interface sends must still be read in one pass. Each runs beside its limit
// in the same run:
//
// - A reply of 200,000 numbers (short ones, and ones of six significant
//   digits with exponents), beside the C library reading the same numbers
//   with strtod in the classic locale.
// - A reply of one number 300,000 digits long that never ends, beside a
//   reply of the same length made of short numbers.
// - Counting 200,000 complete blocks, and finding the end of the first one,
//   beside one pass over the same bytes that counts them.
//
// `ratio` is the median of the path's times over the median of the limit's;
// `ratio_allowed` is what the path must stay within.
#include "Tarvik.h"

#include "BenchBesideLimit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace
{
using BenchBesideLimit::RunBesideLimit;

locale_t Classic()
{
    static locale_t classic = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return classic;
}

// The numbers of a reply read by strtod alone, separators passed over.
std::size_t StrtodNumbers(const std::string& text)
{
    std::size_t count = 0;
    const char* p = text.c_str();
    while (*p)
    {
        char* end = nullptr;
        const double value = ::strtod_l(p, &end, Classic());
        benchmark::DoNotOptimize(value);
        if (end == p)
            ++p;
        else
        {
            ++count;
            p = end;
        }
    }
    return count;
}

std::string LongReply(bool wide)
{
    std::string text = "{";
    for (int i = 0; i < 200000; ++i)
    {
        if (i > 0)
            text += wide ? ", " : ",";
        text += wide ? "-1.23457e-05" : "7";
    }
    return text + "}";
}

void BM_ParseLongReply(benchmark::State& state)
{
    const std::string reply = LongReply(state.range(0) == 1);
    std::vector<double> numbers;
    RunBesideLimit(
        state, [&] { benchmark::DoNotOptimize(Tarvik::ParseReply(reply.c_str(), numbers)); },
        [&] { benchmark::DoNotOptimize(StrtodNumbers(reply)); });
    state.counters["numbers"] = static_cast<double>(numbers.size());
}
BENCHMARK(BM_ParseLongReply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(21)->UseManualTime();

void BM_ParseEndlessNumber(benchmark::State& state)
{
    const std::string reply = "{" + std::string(300000, '9');
    std::string plain = "{";
    while (plain.size() < reply.size())
        plain += "7,";
    plain.resize(reply.size());
    std::vector<double> numbers;
    RunBesideLimit(
        state, [&] { benchmark::DoNotOptimize(Tarvik::ParseReply(reply.c_str(), numbers)); },
        [&] { benchmark::DoNotOptimize(Tarvik::ParseReply(plain.c_str(), numbers)); });
}
BENCHMARK(BM_ParseEndlessNumber)->Unit(benchmark::kMillisecond)->Iterations(21)->UseManualTime();

void BM_CountBlocks(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "{1}";
    text += "{2";
    RunBesideLimit(
        state,
        [&]
        {
            benchmark::DoNotOptimize(Tarvik::CountFullBlocksAvailable(text.c_str()));
            benchmark::DoNotOptimize(Tarvik::FindFullBlockEnd(text.c_str()));
        },
        [&]
        {
            // One pass over the bytes: a "}" after an open "{" ends a block.
            std::size_t count = 0;
            bool open = false;
            for (char c : text)
                if (c == '{')
                    open = true;
                else if (c == '}' && open)
                {
                    ++count;
                    open = false;
                }
            benchmark::DoNotOptimize(count);
        });
}
BENCHMARK(BM_CountBlocks)->Unit(benchmark::kMillisecond)->Iterations(21)->UseManualTime();
} // namespace
