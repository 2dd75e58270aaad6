// The data table's clipboard text: copying every cell of 3 columns of
// 100,000 rows as tab-separated text, and pasting that text back into the
// same cells. Beside each, in the same run and in turns with it, its limit:
// the same text written with std::to_chars, and read back with
// std::from_chars into plain vectors. `ratio` (the medians' quotient) must
// stay within `ratio_allowed`. `linear` is the time for 100,000 rows over
// ten times the time for 10,000: near 1 when the work grows with the rows.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "GDocument.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUITable.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kRows = 100000;
constexpr std::uint32_t kFewRows = 10000;
constexpr int kColumns = 3;
constexpr double kCopyRatioAllowed = 8.0;
constexpr double kPasteRatioAllowed = 25.0;

struct Fixture
{
    Fixture()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_table_clipboard";
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_table_clipboard", folder / "hives");
        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
        GPage* page = brain->GetDocument()->GetCurrentPage();
        table = AddTable(page, L"Run 1", kRows);
        fewTable = AddTable(page, L"Run 2", kFewRows);
    }

    GUITable* AddTable(GPage* page, const wchar_t* name, std::uint32_t rows)
    {
        GDataSet* set = BenchFixture::AddDataSet(brain->GetDataWorld(), name);
        auto* added = new GUITable(page);
        page->InsertObject(added, 0, false);
        for (int c = 0; c < kColumns; ++c)
        {
            GColumn* column = BenchFixture::AddColumn(set, BenchFixture::kRunColumnNames[c]);
            column->ReserveMoreCells(rows);
            for (std::uint32_t row = 0; row < rows; ++row)
                column->AppendValue(BenchFixture::SensorValue(c, row));
            added->InsertColumn(column->GetID(), 0, true);
        }
        return added;
    }

    CWinTarn* app = nullptr;
    CWinMainFrame* frame = nullptr;
    GApplicationBrain* brain = nullptr;
    GUITable* table = nullptr;
    GUITable* fewTable = nullptr;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

// The same numbers as the table holds, written the shortest way.
std::string ToCharsText(std::uint32_t rows)
{
    std::string text;
    text.reserve(std::size_t(rows) * kColumns * 12);
    char buffer[64];
    for (std::uint32_t row = 0; row < rows; ++row)
    {
        for (int c = 0; c < kColumns; ++c)
        {
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, BenchFixture::SensorValue(c, row)).ptr;
            text.append(buffer, end);
            text += c + 1 == kColumns ? '\n' : '\t';
        }
    }
    return text;
}

std::vector<std::vector<double>> FromCharsText(const std::string& text)
{
    std::vector<std::vector<double>> columns(kColumns);
    const char* at = text.data();
    const char* end = at + text.size();
    int c = 0;
    while (at < end)
    {
        double value = 0;
        at = std::from_chars(at, end, value).ptr;
        columns[c].push_back(value);
        c = (c + 1) % kColumns;
        ++at;
    }
    return columns;
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Paste(GUITable* table, const std::wstring& text)
{
    table->SelectCell(table->GetColumnIDs().front(), 0);
    benchmark::DoNotOptimize(table->PasteClipData(text, true));
}

void BM_TableCopy100kRowsBesideToChars(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    fixture.table->SelectAllCells(false);
    BenchBesideLimit::RunBesideLimit(
        state, [&] { benchmark::DoNotOptimize(fixture.table->GetSelectedTabText()); },
        [&] { benchmark::DoNotOptimize(ToCharsText(kRows)); }, kCopyRatioAllowed);
    const double many = Seconds([&] { benchmark::DoNotOptimize(fixture.table->GetSelectedTabText()); });
    const double few = Seconds([&] { benchmark::DoNotOptimize(fixture.fewTable->GetSelectedTabText()); });
    state.counters["linear"] = many / (10 * few);
    state.SetLabel("limit: the same text with std::to_chars");
}
BENCHMARK(BM_TableCopy100kRowsBesideToChars)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_TablePaste100kRowsBesideFromChars(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    fixture.table->SelectAllCells(false);
    const std::wstring text = fixture.table->GetSelectedTabText();
    const std::wstring fewText = fixture.fewTable->GetSelectedTabText();
    const std::string plain = ToCharsText(kRows);
    BenchBesideLimit::RunBesideLimit(
        state, [&] { Paste(fixture.table, text); }, [&] { benchmark::DoNotOptimize(FromCharsText(plain)); },
        kPasteRatioAllowed);
    const double many = Seconds([&] { Paste(fixture.table, text); });
    const double few = Seconds([&] { Paste(fixture.fewTable, fewText); });
    state.counters["linear"] = many / (10 * few);
    state.SetLabel("limit: the same numbers read with std::from_chars");
}
BENCHMARK(BM_TablePaste100kRowsBesideFromChars)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
} // namespace
