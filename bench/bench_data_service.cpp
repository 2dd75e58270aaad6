// The data service answering a long RequestPoints: another program reads the
// 10,000,000 rows of a column (80 MB of doubles) through the service's
// socket while the window's event loop runs, here in the same process.
// Timed: the longest single turn of the event loop while the answer goes
// out (the longest the window waits), beside the limit, the same answer
// built whole at once (what one turn of the loop took when the service
// built it so). `ratio` is the longest turn over the whole build (medians
// of the runs); `ratio_allowed` what it must stay within. Also shown: the
// whole transfer's time (transfer_ms).
//
// Another program adding columns through the service, 2,000 a batch (each
// its own AddColumn, answered before the next goes), with the window and a
// page of a table and a graph: the last batch beside the first (`ratio`),
// which must stay within 1.3, so that adding a column costs the same
// however many there are. A batch takes a fifth of a second, and on a
// shared machine the processor runs this program at one of two speeds, a
// half apart, in turns of about that length (the same instructions, the
// same processor time as wall time): the time of a batch alone was mostly
// which speed it met. So every 100 columns are timed beside a fixed piece
// of work that knows nothing of the program (a table of 4,000 texts, made
// and dropped) run right after them, and a batch stands for the median of
// its slices' times over their pieces' times. Also shown: the whole
// batches' times and their ratio (first_ms, last_ms, whole_ratio), and the
// process's processor time in them, the fixed work included (first_cpu_ms,
// last_cpu_ms).
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CWinDDE.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GTopLevelObjectFactory.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QLocalSocket>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr std::uint32_t kRows = 10000000;
constexpr double kRatioAllowed = 0.1;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    return n == 0 ? 0 : n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
}

std::string U32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Frame(std::uint8_t kind, const std::string& item, const std::string& data)
{
    std::string frame(1, static_cast<char>(kind));
    frame.push_back(static_cast<char>(item.size() & 0xFF));
    frame.push_back(static_cast<char>(item.size() >> 8));
    return frame + item + U32(static_cast<std::uint32_t>(data.size())) + data;
}

struct Setup
{
    Setup()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_data_service";
        app = BenchFixture::StartApplication("bench_data_service", folder / "hives");
        BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        GDataWorld* world = brain->GetDataWorld();
        GDataSet* dataSet = world->CreateDataSet(L"Run 1");
        column = world->AddNewColumn(dataSet->GetName(), L"Position");
        column->ReserveMoreCells(kRows);
        for (std::uint32_t row = 0; row < kRows; ++row)
            column->AppendValue(BenchFixture::SensorValue(1, row));
        service = std::make_unique<CWinDDE>();
    }
    CWinTarn* app = nullptr;
    GApplicationBrain* brain = nullptr;
    GColumn* column = nullptr;
    std::unique_ptr<CWinDDE> service;
};

Setup& TheSetup()
{
    static Setup* setup = new Setup();
    return *setup;
}

// The answer as the service built it before: every value at once.
std::string WholeAnswer(const GColumn& column)
{
    std::string data(8 * static_cast<std::size_t>(kRows), '\0');
    for (std::uint32_t row = 0; row < kRows; ++row)
    {
        const double value = column.GetValueAt(row);
        std::memcpy(&data[8 * static_cast<std::size_t>(row)], &value, 8);
    }
    return data;
}

void BM_LongAnswerLeavesTheWindowAnswering(benchmark::State& state)
{
    Setup& setup = TheSetup();
    if (!setup.service->IsListening())
    {
        state.SkipWithError("the service does not listen");
        return;
    }
    QLocalSocket client;
    client.connectToServer(CWinDDE::GetServerPath());
    if (!client.waitForConnected(5000))
    {
        state.SkipWithError("no connection");
        return;
    }
    client.write("NonExcel\n");
    const std::string ask = Frame(CWinDDE::kPoke, "PokePoints",
                                  U32(static_cast<std::uint32_t>(setup.column->GetID())) + U32(1) + U32(kRows)) +
                            Frame(CWinDDE::kRequest, "RequestPoints", "");
    // The poke's answer, then the points' answer.
    const std::size_t expected = (5 + 10 + 4) + (5 + 13 + 4 + 8 * std::size_t{kRows});
    std::vector<double> longest, whole, transfer;
    for (auto _ : state)
    {
        client.write(ask.data(), static_cast<qint64>(ask.size()));
        client.flush();
        std::size_t received = 0;
        double longestTurn = 0;
        const Clock::time_point start = Clock::now();
        while (received < expected && client.state() == QLocalSocket::ConnectedState)
        {
            const Clock::time_point turn = Clock::now();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longestTurn = std::max(longestTurn, Seconds(turn));
            received += static_cast<std::size_t>(client.readAll().size());
        }
        transfer.push_back(Seconds(start));
        longest.push_back(longestTurn);
        state.SetIterationTime(longestTurn);
        const Clock::time_point built = Clock::now();
        benchmark::DoNotOptimize(WholeAnswer(*setup.column));
        whole.push_back(Seconds(built));
        if (received != expected)
        {
            state.SkipWithError("the answer did not come whole");
            return;
        }
    }
    state.counters["longest_turn_ms"] = Median(longest) * 1000;
    state.counters["limit_ms"] = Median(whole) * 1000;
    state.counters["transfer_ms"] = Median(transfer) * 1000;
    BenchBesideLimit::HoldToLimit(state, "ratio", Median(longest) / Median(whole), kRatioAllowed);
}
BENCHMARK(BM_LongAnswerLeavesTheWindowAnswering)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// The AddColumn record of a column of the data set "Added".
std::string AddColumnRecord(int number)
{
    std::string record(433, '\0');
    const auto put = [&record](std::size_t offset, const std::string& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i)
            record[offset + 2 * i] = text[i];
    };
    put(0, "Added");
    put(64, "Channel " + std::to_string(number));
    put(128, "C");
    put(144, "V");
    return record;
}

// The fixed piece of work beside each slice of columns: allocation and
// hashing of texts, as a new column's bookkeeping does, and nothing of the
// document.
double FixedWorkSeconds()
{
    const Clock::time_point start = Clock::now();
    std::unordered_map<std::wstring, std::vector<int>> table;
    for (int k = 0; k < 4000; ++k)
        table[L"Channel name " + std::to_wstring(k * 7919 % 4001)].assign(16, k);
    benchmark::DoNotOptimize(table.size());
    table.clear();
    return Seconds(start);
}

void BM_AddColumnsThroughTheService(benchmark::State& state)
{
    constexpr int kBatch = 2000;
    constexpr int kSlice = 100;
    Setup& setup = TheSetup();
    if (GDocument* document = setup.brain->GetDocument(); document && document->GetPageCount() == 0)
        document->CreateInitialPage();
    QLocalSocket client;
    client.connectToServer(CWinDDE::GetServerPath());
    if (!client.waitForConnected(5000))
        return state.SkipWithError("no connection");
    client.write("NonExcel\n");
    // An answer frame to a poke of "AddColumn": kind, status, the item, no data.
    const std::size_t answerBytes = 5 + 9 + 4;
    int added = 0;
    std::vector<double> batches, processorSeconds, relativeCosts;
    for (auto _ : state)
    {
        const std::clock_t processorStart = std::clock();
        const Clock::time_point start = Clock::now();
        // Each slice's time over the fixed work's time beside it.
        std::vector<double> relative;
        double fixedWork = 0;
        Clock::time_point sliceStart = start;
        for (int i = 0; i < kBatch; ++i)
        {
            const std::string frame = Frame(CWinDDE::kPoke, "AddColumn", AddColumnRecord(++added));
            client.write(frame.data(), static_cast<qint64>(frame.size()));
            client.flush();
            std::size_t received = 0;
            while (received < answerBytes && client.state() == QLocalSocket::ConnectedState)
            {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                received += static_cast<std::size_t>(client.readAll().size());
            }
            // The heartbeat that follows a command.
            GMessenger::DeliverAllPendingMessages();
            if ((i + 1) % kSlice == 0)
            {
                const double slice = Seconds(sliceStart);
                const double fixed = FixedWorkSeconds();
                fixedWork += fixed;
                relative.push_back(slice / fixed);
                sliceStart = Clock::now();
            }
        }
        // The batch's own time, without the fixed work beside its slices.
        batches.push_back(Seconds(start) - fixedWork);
        processorSeconds.push_back(static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC);
        relativeCosts.push_back(Median(relative));
        state.SetIterationTime(batches.back());
    }
    GDataWorld* world = setup.brain->GetDataWorld();
    GDataSet* dataSet = world->GetDataSet(std::wstring(L"Added"));
    if (!dataSet || dataSet->GetChildCount() != added)
        return state.SkipWithError("the columns were not all added");
    state.counters["first_ms"] = batches.front() * 1000;
    state.counters["last_ms"] = batches.back() * 1000;
    state.counters["first_cpu_ms"] = processorSeconds.front() * 1000;
    state.counters["last_cpu_ms"] = processorSeconds.back() * 1000;
    state.counters["whole_ratio"] = batches.back() / batches.front();
    state.counters["first_relative"] = relativeCosts.front();
    state.counters["last_relative"] = relativeCosts.back();
    BenchBesideLimit::HoldToLimit(state, "ratio", relativeCosts.back() / relativeCosts.front(), 1.3);
}
BENCHMARK(BM_AddColumnsThroughTheService)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
} // namespace
