// Importing a text file of four columns of 1,000,000 rows (a time column and
// three sensor-like columns), once in the program's own tabbed layout and
// once as comma-separated values: the file read and decoded, the layout
// described and the data set created and filled, as the text import runs.
//
// Beside them, in the same run, the limit: pandas' read_csv reading the same
// two files on this machine, when a python3 with pandas is found (set
// DUNMAR_BENCH_PYTHON to choose one); our imports show its time over
// kTimesPandas as limit_pandas_ms (and its CPU time, which a loaded machine
// disturbs less, as limit_pandas_cpu_ms), how many times as fast as pandas
// they were (times_pandas), and limit_ms is the fixed 225 ms (half of the
// 0.45 s pandas takes on the reference machines). Like pandas, each import
// has one untimed run first. Two floors of any
// import: the file read and decoded into the request's text alone, and the
// cells alone (4,000,000 numbers appended to four columns). Memory: the peak
// resident size the process gained during the imports (the file's text and
// the cells of the new columns), beside the limit of about two copies of the
// file's bytes (limit_peak_MB). Each figure carries the machine's load
// average (load).
//
// The CSV import is also timed beside its floor in the same run, in turns
// with it (BM_ImportCSVBesideFloor): the file read whole into memory and its
// 4,000,000 numbers parsed by std::from_chars into four arrays of doubles.
// `ratio` is the median of the import's times over the median of the
// floor's; `ratio_allowed` is what it must stay within. `cpu_ratio` is the
// same for the processor time of each, which leaves out the time other
// programs of a loaded machine had the processor; the import reads its
// numbers on several threads, and their time is counted with it.
#include "BenchBesideLimit.h"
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

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <memory>
#include <numeric>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
constexpr std::uint32_t kRows = 1000000;
// The goal: an import at least this many times as fast as pandas' read_csv.
constexpr double kTimesPandas = 3;
// And within this many times its floor.
constexpr double kFloorRatioAllowed = 1.3;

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

// The load average of the last minute, shown beside each figure: the
// machine is shared, and figures taken under load are slower.
double LoadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    loadavg.imbue(std::locale::classic());
    double load = 0;
    loadavg >> load;
    return load;
}

// The timed reads of each file by pandas (the script's range).
constexpr std::size_t kPandasReads = 5;

// pandas' read_csv on one of the files: each read's seconds (wall and
// process CPU) and the peak resident size the reads added. One untimed read first, so that pandas'
// own first-use costs are not counted against it.
constexpr const char* kPandasScript = R"(import sys, time
try:
    import pandas
except ImportError:
    sys.exit(3)
path, kind = sys.argv[1], sys.argv[2]
def status(field):
    with open('/proc/self/status') as f:
        for line in f:
            if line.startswith(field + ':'):
                return int(line.split()[1])
    return 0
def read():
    if kind == 'csv':
        return pandas.read_csv(path)
    return pandas.read_csv(path, sep='\t', skiprows=[0, 1, 2, 4, 5])
with open('/proc/self/clear_refs', 'w') as f:
    f.write('5')
before = status('VmRSS')
frame = read()
assert frame.shape == (1000000, 4)
times, cpu = [], []
for _ in range(5):
    start, startCPU = time.perf_counter(), time.process_time()
    read()
    times.append(time.perf_counter() - start)
    cpu.append(time.process_time() - startCPU)
print(*times, *cpu, (status('VmHWM') - before) * 1024 / 1e6)
)";

struct PandasFigures
{
    std::vector<double> seconds; // empty: no python3 with pandas
    std::vector<double> cpuSeconds;
    double peakGainMB = 0;
    static double MeanMilliseconds(const std::vector<double>& seconds)
    {
        return std::accumulate(seconds.begin(), seconds.end(), 0.0) * 1000 /
               static_cast<double>(seconds.size());
    }
    // On a shared machine the median is the figure least moved by other
    // work: times_pandas sets the median of pandas' reads beside the median
    // of the imports.
    static double MedianMilliseconds(std::vector<double> seconds)
    {
        std::sort(seconds.begin(), seconds.end());
        const std::size_t n = seconds.size();
        return n == 0 ? 0 : (n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2) * 1000;
    }
};

// Runs the script under python, without a shell; its output, or empty.
std::string RunPython(const std::string& python, const std::vector<std::string>& arguments)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv{const_cast<char*>(python.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, python.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string output;
    char chunk[256];
    ssize_t got;
    while (spawned == 0 && (got = ::read(pipeFds[0], chunk, sizeof chunk)) > 0)
        output.append(chunk, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::string();
    return output;
}

const PandasFigures& Pandas(const char* file)
{
    static std::map<std::string, PandasFigures> figures;
    const auto found = figures.find(file);
    if (found != figures.end())
        return found->second;
    PandasFigures& result = figures[file];
    const std::filesystem::path script = Fixture::Path("bench_text_import_pandas.py");
    std::ofstream(script, std::ios::binary) << kPandasScript;
    std::vector<std::string> pythons{"python3", "/usr/bin/python3"};
    if (const char* chosen = std::getenv("DUNMAR_BENCH_PYTHON"))
        pythons = {chosen};
    const std::string kind = Fixture::Path(file).extension() == ".csv" ? "csv" : "tabbed";
    for (const std::string& python : pythons)
    {
        std::istringstream output(RunPython(python, {script.string(), Fixture::Path(file).string(), kind}));
        output.imbue(std::locale::classic());
        std::vector<double> numbers;
        double number;
        while (output >> number)
            numbers.push_back(number);
        if (numbers.size() == 2 * kPandasReads + 1)
        {
            result.seconds.assign(numbers.begin(), numbers.begin() + kPandasReads);
            result.cpuSeconds.assign(numbers.begin() + kPandasReads, numbers.begin() + 2 * kPandasReads);
            result.peakGainMB = numbers[2 * kPandasReads];
            break;
        }
    }
    return result;
}

bool ImportOnce(const char* file, int fileKind)
{
    STextImportRequest request;
    request.filePath = Fixture::WidePath(file);
    request.fileKind = fileKind;
    GTextImportSource source(nullptr);
    return source.UserConfigure(&request) && source.ParseInput(&request) && source.UserGenerateData(&request);
}

void Import(benchmark::State& state, const char* file, int fileKind)
{
    Fixture& fixture = GetFixture();
    // One untimed import first, as pandas has one untimed read: the first
    // use of a file and of that much memory in a process is not the
    // import's cost (nor pandas').
    ImportOnce(file, fileKind);
    fixture.world->DeleteAllDataSets();
    ResetPeakResident();
    const long before = StatusKB("VmRSS");
    std::size_t rows = 0;
    std::vector<double> imports;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (!ImportOnce(file, fileKind))
            state.SkipWithError("not imported");
        imports.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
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
    // /proc gives KiB.
    state.counters["peak_gain_MB"] = static_cast<double>(StatusKB("VmHWM") - before) * 1024 / 1e6;
    state.counters["limit_peak_MB"] = 2 * fileMB;
    state.counters["limit_ms"] = 225;
    state.counters["load"] = LoadAverage();
    if (const PandasFigures& pandas = Pandas(file); !pandas.seconds.empty())
    {
        state.counters["limit_pandas_ms"] = PandasFigures::MedianMilliseconds(pandas.seconds) / kTimesPandas;
        state.counters["limit_pandas_cpu_ms"] =
            PandasFigures::MedianMilliseconds(pandas.cpuSeconds) / kTimesPandas;
        if (!imports.empty())
            state.counters["times_pandas"] = PandasFigures::MedianMilliseconds(pandas.seconds) /
                                             PandasFigures::MedianMilliseconds(imports);
    }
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

// The processor time of the process: the import's threads included.
double ProcessSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The floor of the CSV import: the file's bytes read whole and each of its
// numbers parsed where it stands into one of four arrays. The rows read.
std::size_t ReadCSVFloor(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
    std::unique_ptr<char[]> bytes(new char[size]);
    const std::size_t got = std::fread(bytes.get(), 1, size, file);
    std::fclose(file);
    std::vector<double> columns[4];
    for (std::vector<double>& column : columns)
        column.reserve(size / 16);
    const char* p = bytes.get();
    const char* const end = p + got;
    // The header line.
    p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    p = p ? p + 1 : end;
    while (p < end)
    {
        for (std::vector<double>& column : columns)
        {
            double value = 0;
            p = std::from_chars(p, end, value).ptr;
            column.push_back(value);
            ++p; // the comma, or the CR of the line's end
        }
        if (p < end && *p == '\n')
            ++p;
    }
    benchmark::DoNotOptimize(columns[3].data());
    return columns[0].size();
}

void BM_ImportCSVBesideFloor(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    ImportOnce("bench_import.csv", 5);
    fixture.world->DeleteAllDataSets();
    std::size_t floorRows = 0;
    std::vector<double> imports, floors, importsCPU, floorsCPU;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        double cpu = ProcessSeconds();
        if (!ImportOnce("bench_import.csv", 5))
            state.SkipWithError("not imported");
        importsCPU.push_back(ProcessSeconds() - cpu);
        imports.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.SetIterationTime(imports.back());
        fixture.world->DeleteAllDataSets();
        start = std::chrono::steady_clock::now();
        cpu = ProcessSeconds();
        floorRows = ReadCSVFloor(Fixture::Path("bench_import.csv"));
        floorsCPU.push_back(ProcessSeconds() - cpu);
        floors.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (floorRows != kRows)
        state.SkipWithError("the floor lost rows");
    const double importMs = PandasFigures::MedianMilliseconds(imports);
    const double floorMs = PandasFigures::MedianMilliseconds(floors);
    state.counters["median_ms"] = importMs;
    state.counters["limit_ms"] = floorMs;
    BenchBesideLimit::HoldToLimit(state, "ratio", importMs / floorMs, kFloorRatioAllowed);
    state.counters["cpu_ratio"] =
        PandasFigures::MedianMilliseconds(importsCPU) / PandasFigures::MedianMilliseconds(floorsCPU);
    state.counters["load"] = LoadAverage();
    if (const PandasFigures& pandas = Pandas("bench_import.csv"); !pandas.seconds.empty())
    {
        BenchBesideLimit::HoldToLimit(state, "times_pandas", PandasFigures::MedianMilliseconds(pandas.seconds) / importMs,
                                      kTimesPandas, true);
    }
}
BENCHMARK(BM_ImportCSVBesideFloor)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();

// The limit the target is set by: pandas reading the same file here.
void PandasReadCSV(benchmark::State& state, const char* file)
{
    GetFixture();
    const PandasFigures& pandas = Pandas(file);
    if (pandas.seconds.empty())
    {
        state.SkipWithError(
            "no python3 with pandas (apt-get install python3-pandas, or DUNMAR_BENCH_PYTHON)");
        return;
    }
    std::size_t read = 0;
    for (auto _ : state)
        state.SetIterationTime(pandas.seconds[read++ % pandas.seconds.size()]);
    state.counters["cpu_ms"] = PandasFigures::MeanMilliseconds(pandas.cpuSeconds);
    state.counters["peak_gain_MB"] = pandas.peakGainMB;
    state.counters["load"] = LoadAverage();
}

void BM_ImportLimitPandasCSV(benchmark::State& state)
{
    PandasReadCSV(state, "bench_import.csv");
}
BENCHMARK(BM_ImportLimitPandasCSV)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_ImportLimitPandasTabbed(benchmark::State& state)
{
    PandasReadCSV(state, "bench_import.txt");
}
BENCHMARK(BM_ImportLimitPandasTabbed)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
} // namespace

// The floor of an import of a CSV of four columns, on one thread: the file
// read in chunks of 1 MiB, each field read by std::from_chars into its
// column's array of doubles (a decimal comma read as a point), a field that
// is no number (a date) kept as a string. kind: plain, comma (fields split at
// semicolons) or dated. The rows read.
std::size_t ReadFloorCSV(const char* path, const std::string& kind)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return 0;
    const char separator = kind == "comma" ? ';' : ',';
    const bool decimalComma = kind == "comma";
    std::vector<double> numbers[4];
    std::vector<std::string> texts;
    std::string chunk;
    std::vector<char> buffer(std::size_t{1} << 20);
    bool header = true;
    std::size_t rows = 0;
    auto line = [&](const char* p, const char* end)
    {
        if (header)
        {
            header = false;
            return;
        }
        for (int c = 0; c < 4 && p <= end; ++c)
        {
            const char* stop = static_cast<const char*>(std::memchr(p, separator, static_cast<std::size_t>(end - p)));
            if (!stop)
                stop = end;
            double value = 0;
            std::from_chars_result read{};
            if (decimalComma)
            {
                char number[64];
                const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(stop - p), sizeof number);
                for (std::size_t i = 0; i < n; ++i)
                    number[i] = p[i] == ',' ? '.' : p[i];
                read = std::from_chars(number, number + n, value);
                read.ptr = read.ec == std::errc() && read.ptr == number + n ? stop : p;
            }
            else
                read = std::from_chars(p, stop, value);
            if (read.ec == std::errc() && read.ptr == stop)
                numbers[c].push_back(value);
            else
                texts.emplace_back(p, stop);
            p = stop + 1;
        }
        ++rows;
    };
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
    {
        const char* p = buffer.data();
        const char* const end = p + got;
        for (;;)
        {
            const char* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (!newline)
            {
                chunk.append(p, end);
                break;
            }
            if (!chunk.empty())
            {
                chunk.append(p, newline);
                line(chunk.data(), chunk.data() + chunk.size());
                chunk.clear();
            }
            else
                line(p, newline);
            p = newline + 1;
        }
    }
    std::fclose(file);
    if (!chunk.empty())
        line(chunk.data(), chunk.data() + chunk.size());
    benchmark::DoNotOptimize(numbers[3].data());
    benchmark::DoNotOptimize(texts.data());
    return rows;
}

int main(int argc, char** argv)
{
    // bench_text_import --floor FILE KIND: the floor's seconds and rows, for
    // the end-to-end script.
    if (argc == 4 && std::strcmp(argv[1], "--floor") == 0)
    {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t rows = ReadFloorCSV(argv[2], argv[3]);
        std::printf("%f %zu\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), rows);
        return rows > 0 ? 0 : 1;
    }
    return BenchFixture::RunBenchmarks(argc, argv);
}
