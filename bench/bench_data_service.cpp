// The data service answering a long RequestPoints: another program reads the
// 10,000,000 rows of a column (80 MB of doubles) through the service's
// socket while the window's event loop runs, here in the same process.
// Timed: the longest single turn of the event loop while the answer goes
// out (the longest the window waits), beside the limit, the same answer
// built whole at once (what one turn of the loop took when the service
// built it so). `ratio` is the longest turn over the whole build (medians
// of the runs); `ratio_allowed` what it must stay within. Also shown: the
// whole transfer's time (transfer_ms).
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CWinDDE.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTopLevelObjectFactory.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QLocalSocket>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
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
