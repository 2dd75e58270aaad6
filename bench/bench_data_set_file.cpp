// Saving and opening a data set of four columns of 1,000,000 rows each (a
// time column and three sensor-like columns) through the document stream,
// plain and gzip-compressed: the cost of every save and open of a large run.
//
// Each iteration also runs the limit the path is held to, on the same numbers
// in the same run: the least a streaming reader or writer of these numbers
// must do (zlib at the document's level 1 or plain file reads and writes,
// std::from_chars or std::to_chars per number, buffers of the byte layer's
// size, the numbers taken from or put into a plain array of doubles, an
// open's cells in one block reserved from the file's size; a save also
// leaves a whole file on the disk, as every save does). A gzip open is held
// to the zlib limit itself: the open inflates each member of the file whole,
// faster than zlib streams it.
// BM_SaveDataSetBesideOneThread holds the save to the same save with every
// thread beside the saving one held back.
// `ratio` is the median of the path's times over the median of the limit's;
// `ratio_allowed` is what the path must stay within. file_bytes reports the
// size of the file written.
//
// The peak memory of an open is measured in a fresh process (this program run
// again with --open-peak): VmHWM after the open against VmRSS with the data
// loaded, both from /proc/self/status; `peak_ratio` is what the open
// added at its peak over what it added once done (the process's memory
// before the open left out of both; `process_peak_ratio` keeps it in), held
// to `peak_ratio_allowed`; `data_MB` is what the open added,
// beside the eight bytes of each cell's double (`cells_MB`): `growth_ratio`
// is their ratio, `growth_ratio_allowed` what it must stay within. `open_ms`
// is the time of that open, the first of its process.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GCellVector.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GLargeBlock.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GWorkerThreads.h"

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>


namespace
{
constexpr std::uint32_t kRows = 1000000;
constexpr std::uint32_t kTallRows = 10000000;
// The byte layer's buffer size (the gzip layer reads and writes 16 KB at a time).
constexpr std::size_t kBufferSize = 16384;
// A gzip open spends most of its time inflating, as its limit does: less
// room for anything else.
constexpr double kOpenRatioAllowed = 1.3;
constexpr double kOpenGzipRatioAllowed = 1.0;
constexpr double kSaveRatioAllowed = 1.3;
constexpr double kPeakRatioAllowed = 1.1;
constexpr double kGrowthRatioAllowed = 1.2;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The application, its brain, a document and a data world, made once.
struct Application
{
    Application()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app = BenchFixture::StartApplication("bench_data_set_file",
                                             std::filesystem::temp_directory_path() / "bench_data_set_hives");
        brain = new GApplicationBrain(NoTopLevelObjects());
        document = new GDocument(false);
        brain->InsertObject(document, 0, false);
        world = BenchFixture::AddDataWorld(brain);
    }
    CWinTarn* app;
    GApplicationBrain* brain;
    GDocument* document;
    GDataWorld* world;
};

Application& GetApplication()
{
    static Application* application = new Application;
    return *application;
}

// The data set of the benchmark and its numbers, column by column.
struct Fixture
{
    Fixture()
    {
        Application& application = GetApplication();
        dataSet = BenchFixture::AddDataSet(application.world);
        for (int c = 0; c < BenchFixture::kRunColumns; ++c)
        {
            GColumn* column = BenchFixture::AddColumn(dataSet, BenchFixture::kRunColumnNames[c]);
            for (std::uint32_t row = 0; row < kRows; ++row)
                column->AppendValue(BenchFixture::SensorValue(c, row));
            cells.push_back(&column->GetCellStore());
        }
    }
    GDataSet* dataSet;
    // The cells as the columns hold them, which the save limit formats.
    std::vector<const GCellVector*> cells;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

std::string NarrowPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

std::string DocumentPath(bool compress)
{
    return NarrowPath(compress ? "bench_data_set.tvrk.gz" : "bench_data_set.tvrk");
}

void SaveDataSet(GDataSet& dataSet, const std::string& path, bool compress)
{
    GFileRef ref(GTextUtils::ConvertNarrowToWide(path), 0);
    ref.OSOpenFStream(GFileRef::kOut, compress);
    std::wostream& stream = *ref.GetStream();
    stream.precision(12);
    GFileIO::sNestingDepth = 0;
    dataSet.WriteToXDUDStream(stream);
    ref.CloseFStream();
}

// The rows of every data set that the document holds.
std::uint32_t OpenDataSet(const std::string& path)
{
    GDataWorld* world = GetApplication().world;
    GFileRef ref(GTextUtils::ConvertNarrowToWide(path), 0);
    ref.OSOpenFStream(GFileRef::kIn, false);
    GFileIO reader(*ref.GetStream(), 0, L"bench");
    reader.GetNextTag(); // DataSet
    auto* read = new GDataSet(world);
    read->ReadFromFile(reader);
    std::uint32_t rows = 0;
    for (int id : read->GetColumnIDs(true))
        rows += read->GetColumn(id)->GetNumCells();
    const bool whole = !reader.HasReadError();
    ref.CloseFStream();
    delete read;
    return whole ? rows : 0;
}

// --- The limits ---

// Writes the numbers one to a line, as std::to_chars gives them, through a
// buffer of the byte layer's size, to a plain file or through deflate, and
// leaves a whole file as every save must: written beside the target, flushed
// to the disk, then renamed over it.
void SaveLimit(const std::vector<const GCellVector*>& columns, bool compress)
{
    const std::string target = NarrowPath("bench_data_set_limit.out");
    const std::string temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    z_stream zip{};
    if (compress)
        deflateInit2(&zip, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> buffer(kBufferSize), zipped(kBufferSize);
    std::size_t used = 0;
    auto emit = [&](int flush)
    {
        if (!compress)
        {
            std::fwrite(buffer.data(), 1, used, file);
            return;
        }
        zip.next_in = buffer.data();
        zip.avail_in = static_cast<uInt>(used);
        do
        {
            zip.next_out = zipped.data();
            zip.avail_out = static_cast<uInt>(zipped.size());
            deflate(&zip, flush);
            std::fwrite(zipped.data(), 1, zipped.size() - zip.avail_out, file);
        } while (zip.avail_out == 0);
    };
    for (const GCellVector* column : columns)
        for (std::size_t row = 0; row < column->Size(); ++row)
        {
            const double value = column->GetValue(row);
            if (kBufferSize - used < 64)
            {
                emit(Z_NO_FLUSH);
                used = 0;
            }
            char* at = reinterpret_cast<char*>(buffer.data()) + used;
            char* end = std::to_chars(at, at + 63, value).ptr;
            *end++ = '\n';
            used += static_cast<std::size_t>(end - at);
        }
    emit(Z_FINISH);
    if (compress)
        deflateEnd(&zip);
    std::fflush(file);
    ::fsync(::fileno(file));
    std::fclose(file);
    std::rename(temporary.c_str(), target.c_str());
}

// The least store of cells read: a double a row, in one block reserved
// before reading for as many cells as the text could hold (a cell line takes
// at least two bytes), from the same large-block allocator the columns use.
// The columns take consecutive runs of it as they are read: nothing is ever
// moved or copied, and only the pages the cells fill are touched, so the
// limit is a floor that no store grown while reading can beat.
class CellSlab
{
public:
    explicit CellSlab(std::size_t textBytes)
        : mCapacity(std::max<std::size_t>(textBytes / 2, 1)),
          mValues(static_cast<double*>(GLargeBlock::Allocate(mCapacity * sizeof(double))))
    {
    }
    CellSlab(const CellSlab&) = delete;
    CellSlab& operator=(const CellSlab&) = delete;
    ~CellSlab() { GLargeBlock::Free(mValues, mCapacity * sizeof(double)); }
    // The next column starts after the cells read so far.
    void StartColumn() { mColumnStarts.push_back(mSize); }
    void Append(double value)
    {
        if (mSize < mCapacity)
            mValues[mSize++] = value;
    }
    std::size_t Size() const { return mSize; }
    std::size_t Columns() const { return mColumnStarts.size(); }

private:
    std::size_t mCapacity;
    double* mValues;
    std::size_t mSize = 0;
    std::vector<std::size_t> mColumnStarts;
};

// The bytes of text the file holds: its size, or for a gzip file the text
// of all its members, inflated once before the timing (a reader that
// reserves from a size is given it).
std::size_t TextBytes(const std::string& path, bool compress)
{
    const std::size_t size = static_cast<std::size_t>(std::filesystem::file_size(path));
    if (!compress)
        return size;
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> raw(kBufferSize), text(kBufferSize);
    z_stream zip{};
    inflateInit2(&zip, 16 + MAX_WBITS);
    std::size_t bytes = 0;
    for (bool more = true; more;)
    {
        if (zip.avail_in == 0)
        {
            file.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
            zip.next_in = raw.data();
            zip.avail_in = static_cast<uInt>(file.gcount());
            more = zip.avail_in != 0;
        }
        zip.next_out = text.data();
        zip.avail_out = static_cast<uInt>(text.size());
        const int result = inflate(&zip, Z_NO_FLUSH);
        bytes += text.size() - zip.avail_out;
        if (result == Z_STREAM_END)
            inflateReset(&zip);
        else if (result != Z_OK && result != Z_BUF_ERROR)
            break;
    }
    inflateEnd(&zip);
    return bytes;
}

// Reads the document through a buffer of the byte layer's size, plain or
// through inflate, and parses every cell line of its cells blocks with
// std::from_chars into the store of cells.
std::size_t OpenLimit(const std::string& path, bool compress, std::size_t textBytes)
{
    CellSlab cells(textBytes);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    z_stream zip{};
    if (compress)
        inflateInit2(&zip, 16 + MAX_WBITS);
    std::vector<unsigned char> raw(kBufferSize);
    std::vector<char> text(2 * kBufferSize);
    std::size_t held = 0;
    bool inCells = false;
    bool more = true;
    while (more)
    {
        std::size_t got = 0;
        if (!compress)
            got = std::fread(text.data() + held, 1, kBufferSize, file);
        else
        {
            if (zip.avail_in == 0)
            {
                zip.avail_in = static_cast<uInt>(std::fread(raw.data(), 1, raw.size(), file));
                zip.next_in = raw.data();
                if (zip.avail_in == 0)
                    more = false;
            }
            zip.next_out = reinterpret_cast<Bytef*>(text.data() + held);
            zip.avail_out = static_cast<uInt>(kBufferSize);
            const int result = inflate(&zip, Z_NO_FLUSH);
            got = kBufferSize - zip.avail_out;
            // Members follow one another: the next begins where one ends,
            // until the file does.
            if (result == Z_STREAM_END)
                inflateReset(&zip);
            else if (result != Z_OK && result != Z_BUF_ERROR)
                break;
        }
        if (got == 0 && !compress)
            more = false;
        held += got;
        const char* p = text.data();
        const char* const end = p + held;
        for (;;)
        {
            const char* line =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (line == nullptr)
                break;
            const char* first = p;
            while (first != line && *first == ' ')
                ++first;
            if (first != line && *first == '<')
                inCells = std::strncmp(first, "<ColumnCells>", 13) == 0 ? (cells.StartColumn(), true) : false;
            else if (inCells)
            {
                double value = 0;
                std::from_chars(first, line, value);
                cells.Append(value);
            }
            p = line + 1;
        }
        held = static_cast<std::size_t>(end - p);
        std::memmove(text.data(), p, held);
    }
    if (compress)
        inflateEnd(&zip);
    std::fclose(file);
    return cells.Columns() == 0 ? 0 : cells.Size();
}

double Median(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    return n == 0 ? 0 : n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
}

// The processor time of this thread: unlike the time on the clock, it leaves
// out the time other programs of a shared machine had the processor.
double ThreadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times the path and its limit in turns, and reports the limit and the ratio
// of their medians: on a shared machine the median is the figure least moved
// by other work, for the path and the limit alike. `cpu_ratio` is the same
// for the processor time of each.
template <typename Path, typename Limit>
void RunBesideLimit(benchmark::State& state, double allowed, Path path, Limit limit)
{
    std::vector<double> pathSeconds, limitSeconds, pathCPU, limitCPU;
    for (auto _ : state)
    {
        double cpu = ThreadSeconds();
        const Clock::time_point start = Clock::now();
        path();
        pathSeconds.push_back(Seconds(start));
        pathCPU.push_back(ThreadSeconds() - cpu);
        state.SetIterationTime(pathSeconds.back());
        cpu = ThreadSeconds();
        const Clock::time_point limitStart = Clock::now();
        limit();
        limitSeconds.push_back(Seconds(limitStart));
        limitCPU.push_back(ThreadSeconds() - cpu);
    }
    state.counters["median_ms"] = Median(pathSeconds) * 1000;
    state.counters["limit_ms"] = Median(limitSeconds) * 1000;
    BenchBesideLimit::HoldToLimit(state, "ratio", Median(pathSeconds) / Median(limitSeconds), allowed);
    state.counters["cpu_ratio"] = Median(pathCPU) / Median(limitCPU);
    state.SetItemsProcessed(state.iterations() * 4 * kRows);
}

void BM_SaveDataSet(benchmark::State& state)
{
    const bool compress = state.range(0) != 0;
    Fixture& fixture = GetFixture();
    RunBesideLimit(
        state, kSaveRatioAllowed, [&] { SaveDataSet(*fixture.dataSet, DocumentPath(compress), compress); },
        [&] { SaveLimit(fixture.cells, compress); });
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(DocumentPath(compress)));
}
BENCHMARK(BM_SaveDataSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The save beside the same save on one thread (the cells' text made and
// the members compressed by the saving thread alone), in turns: the text
// is made and compressed side by side, so a compressed save must take at
// most kSaveBesideOneThreadAllowed of the time, and a plain one no longer.
// `cores` is the processors the save had on average.
constexpr double kSaveBesideOneThreadAllowed = 0.35;

// The processor time of the whole process, every thread's.
double ProcessSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_SaveDataSetBesideOneThread(benchmark::State& state)
{
    const bool compress = state.range(0) != 0;
    Fixture& fixture = GetFixture();
    // How many processors the save had on average, its processor time over
    // its time: on a shared machine, what bounds the ratio (1 / cores).
    std::vector<double> cores;
    RunBesideLimit(
        state, compress ? kSaveBesideOneThreadAllowed : 1.0,
        [&]
        {
            const double cpu = ProcessSeconds();
            const Clock::time_point start = Clock::now();
            SaveDataSet(*fixture.dataSet, DocumentPath(compress), compress);
            cores.push_back((ProcessSeconds() - cpu) / Seconds(start));
        },
        [&]
        {
            GWorkerThreads::Hold(0);
            SaveDataSet(*fixture.dataSet, NarrowPath("bench_data_set_one_thread.out"), compress);
            GWorkerThreads::Hold(GWorkerThreads::kNoHold);
        });
    state.counters["cores"] = Median(cores);
    state.SetLabel("limit: the same save on one thread");
}
BENCHMARK(BM_SaveDataSetBesideOneThread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_OpenDataSet(benchmark::State& state)
{
    const bool compress = state.range(0) != 0;
    Fixture& fixture = GetFixture();
    SaveDataSet(*fixture.dataSet, DocumentPath(compress), compress);
    const std::size_t textBytes = TextBytes(DocumentPath(compress), compress);
    std::uint32_t rows = 0;
    std::size_t limitRows = 0;
    RunBesideLimit(
        state, compress ? kOpenGzipRatioAllowed : kOpenRatioAllowed,
        [&] { rows = OpenDataSet(DocumentPath(compress)); },
        [&] { limitRows = OpenLimit(DocumentPath(compress), compress, textBytes); });
    if (rows != 4 * kRows || limitRows != 4 * kRows)
        state.SkipWithError("rows lost");
}
BENCHMARK(BM_OpenDataSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The same document compressed as one gzip member by another tool (zlib's
// default level, as gzip writes), opened beside, in turns with it, the
// document as the program writes it (members of bounded text): `ratio` must
// stay within kSingleMemberRatioAllowed.
constexpr double kSingleMemberRatioAllowed = 1.1;

std::string SingleMemberPath()
{
    return NarrowPath("bench_data_set_single.tvrk.gz");
}

void WriteSingleMember()
{
    SaveDataSet(*GetFixture().dataSet, DocumentPath(false), false);
    std::ifstream in(DocumentPath(false), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    z_stream zip{};
    deflateInit2(&zip, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string bytes(deflateBound(&zip, static_cast<uLong>(text.size())) + 64, '\0');
    zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zip.avail_in = static_cast<uInt>(text.size());
    zip.next_out = reinterpret_cast<Bytef*>(bytes.data());
    zip.avail_out = static_cast<uInt>(bytes.size());
    deflate(&zip, Z_FINISH);
    bytes.resize(zip.total_out);
    deflateEnd(&zip);
    std::ofstream(SingleMemberPath(), std::ios::binary) << bytes;
}

void BM_OpenSingleMemberDataSet(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    SaveDataSet(*fixture.dataSet, DocumentPath(true), true);
    WriteSingleMember();
    std::uint32_t rows = 0, limitRows = 0;
    RunBesideLimit(
        state, kSingleMemberRatioAllowed, [&] { rows = OpenDataSet(SingleMemberPath()); },
        [&] { limitRows = OpenDataSet(DocumentPath(true)); });
    if (rows != 4 * kRows || limitRows != 4 * kRows)
        state.SkipWithError("rows lost");
    state.SetLabel("limit: the same document as the program writes it");
}
BENCHMARK(BM_OpenSingleMemberDataSet)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// --- Peak memory, in a fresh process ---

struct SMemory
{
    double before = 0; // VmRSS before the open, in MB
    double peak = 0;   // VmHWM after it
    double loaded = 0; // VmRSS after it, the data held
    std::uint32_t rows = 0;
    double seconds = 0; // of the open, the first of the process
};


// The child: opens the document and prints what the memory did.
int OpenPeak(const char* path)
{
    GetApplication();
    SMemory memory;
    memory.before = BenchFixture::StatusMegabytes("VmRSS");
    GDataWorld* world = GetApplication().world;
    GFileRef ref(GTextUtils::ConvertNarrowToWide(path), 0);
    ref.OSOpenFStream(GFileRef::kIn, false);
    auto reader = std::make_unique<GFileIO>(*ref.GetStream(), 0, L"bench");
    reader->GetNextTag(); // DataSet
    auto* read = new GDataSet(world);
    const Clock::time_point start = Clock::now();
    read->ReadFromFile(*reader);
    memory.seconds = Seconds(start);
    for (int id : read->GetColumnIDs(true))
        memory.rows += read->GetColumn(id)->GetNumCells();
    if (reader->HasReadError())
        memory.rows = 0;
    reader.reset();
    ref.CloseFStream();
    memory.peak = BenchFixture::StatusMegabytes("VmHWM");
    memory.loaded = BenchFixture::StatusMegabytes("VmRSS");
    std::printf("%f %f %f %u %f\n", memory.before, memory.peak, memory.loaded, memory.rows, memory.seconds);
    std::fflush(stdout);
    std::_Exit(0);
}

SMemory MeasureOpenInChild(const std::string& path)
{
    SMemory memory;
    const std::string output = BenchFixture::OutputOfFreshRun({"--open-peak", path});
    std::sscanf(output.c_str(), "%lf %lf %lf %u %lf", &memory.before, &memory.peak, &memory.loaded,
                &memory.rows, &memory.seconds);
    return memory;
}

void ReportMemory(benchmark::State& state, const SMemory& memory, std::uint32_t rows)
{
    if (memory.rows != rows)
        state.SkipWithError("the child did not read the document whole");
    state.counters["peak_MB"] = memory.peak;
    state.counters["loaded_MB"] = memory.loaded;
    state.counters["data_MB"] = memory.loaded - memory.before;
    // What the open took at its peak beside what it keeps, both without the
    // process's own memory before it.
    const double data = memory.loaded - memory.before;
    BenchBesideLimit::HoldToLimit(state, "peak_ratio", data > 0 ? (memory.peak - memory.before) / data : 0,
                                  kPeakRatioAllowed);
    state.counters["process_peak_ratio"] = memory.loaded > 0 ? memory.peak / memory.loaded : 0;
    const double cellsMB = 8.0 * rows / (1024 * 1024);
    state.counters["cells_MB"] = cellsMB;
    BenchBesideLimit::HoldToLimit(state, "growth_ratio", (memory.loaded - memory.before) / cellsMB, kGrowthRatioAllowed);
    state.counters["open_ms"] = memory.seconds * 1000;
}

void BM_OpenDataSetPeakMemory(benchmark::State& state)
{
    // 2: the document as one gzip member of another tool.
    const bool compress = state.range(0) != 0;
    SaveDataSet(*GetFixture().dataSet, DocumentPath(compress), compress);
    if (state.range(0) == 2)
        WriteSingleMember();
    const std::string path = state.range(0) == 2 ? SingleMemberPath() : DocumentPath(compress);
    SMemory memory;
    for (auto _ : state)
        memory = MeasureOpenInChild(path);
    ReportMemory(state, memory, 4 * kRows);
}
BENCHMARK(BM_OpenDataSetPeakMemory)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// One column of 10,000,000 rows: its cells block is never held as a text.
void BM_OpenTallColumnPeakMemory(benchmark::State& state)
{
    const std::string path = NarrowPath("bench_tall_column.tvrk");
    {
        GDataWorld* world = GetApplication().world;
        auto* dataSet = new GDataSet(world);
        auto* column = new GColumn(dataSet);
        dataSet->InsertObject(column, 0, false);
        for (std::uint32_t row = 0; row < kTallRows; ++row)
            column->AppendValue(BenchFixture::SensorValue(1, row));
        SaveDataSet(*dataSet, path, false);
        delete dataSet;
    }
    SMemory memory;
    for (auto _ : state)
        memory = MeasureOpenInChild(path);
    ReportMemory(state, memory, kTallRows);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_OpenTallColumnPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--open-peak") == 0)
        return OpenPeak(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
