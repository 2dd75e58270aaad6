// Readers of outside input against inputs crafted to make them slow: each
// must stay linear (or, for wildcard matching, text length times pattern
// length), so each runs beside its limit in the same run, the same work on
// an input of the same size that holds nothing special.
//
// - Unescaping a data-set name of 100,000 "&#" (cut escapes ended by one
//   ";") and of 100,000 "&#65;", beside copying the same text character by
//   character into a new text; and escaping one of 100,000 "&" to save it,
//   beside appending the escape of each to a new text.
// - Matching a pattern of a star and 2,000 "[" that are never closed (and an
//   "x" the text lacks) against 4,000 "[", so that the star tries every
//   place, beside the same pattern and text made of plain letters.
// - Reading a settings file whose value holds 200,000 "\u" without a "}",
//   beside one whose value is plain letters of the same length; and one of
//   20,000 sections of one value, beside one section of as many lines.
//
// - Parsing an equation of 10 MB (long runs of function names, constants
//   and a column that does not exist, so the parse refuses it), beside a
//   plain scan of the same text that counts its parentheses; and preparing
//   and parsing one of 10 MB of references to columns that exist.
// - Loading a sensor catalogue of one sensor with 100,000 calibrations,
//   beside one of 1,000 sensors with 100 calibrations each.
// - Laying out and drawing a gauge of 100,000 pixels whose name must be
//   fitted anew each time (its bounds alternate by a pixel), beside the same
//   at its normal size.
//
// `ratio` is the median of the path's times over the median of the limit's;
// `ratio_allowed` is what the path must stay within.
#include "CPainterDC.h"
#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GColumn.h"
#include "GDocument.h"
#include "GMathEngine.h"
#include "GPage.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GTreeNode.h"
#include "GUIGauge.h"
#include "GXDrawingContext.h"
#include "Registry.h"
#include "WildcardMatch.h"
#include "ZIVASensorMap.h"

#include "BenchBesideLimit.h"
#include "BenchFixture.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// The generated equation scanner.
int yylex();

namespace
{
using BenchBesideLimit::RunBesideLimit;

std::wstring Repeated(const std::wstring& piece, int times)
{
    std::wstring text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

void BM_UnescapeCraftedName(benchmark::State& state)
{
    const std::wstring name = state.range(0) == 0 ? Repeated(L"&#", 100000) + L";" : Repeated(L"&#65;", 100000);
    RunBesideLimit(
        state, [&] { benchmark::DoNotOptimize(GTextUtils::UnescapeCharacters(name)); },
        [&]
        {
            std::wstring copy;
            for (wchar_t c : name)
                copy.push_back(c);
            benchmark::DoNotOptimize(copy);
        });
}
BENCHMARK(BM_UnescapeCraftedName)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(21)->UseManualTime();

// Saving such a name again: 100,000 "&" escaped.
void BM_EscapeCraftedName(benchmark::State& state)
{
    const std::wstring name(100000, L'&');
    RunBesideLimit(
        state, [&] { benchmark::DoNotOptimize(GTextUtils::EscapeCharacters(name, true)); },
        [&]
        {
            std::wstring escaped;
            for (std::size_t i = 0; i < name.size(); ++i)
                escaped += L"&#38;";
            benchmark::DoNotOptimize(escaped);
        });
}
BENCHMARK(BM_EscapeCraftedName)->Unit(benchmark::kMillisecond)->Iterations(21)->UseManualTime();

void BM_WildcardUnclosedSets(benchmark::State& state)
{
    const std::wstring pattern = L"*" + std::wstring(2000, L'[') + L"x";
    const std::wstring text(4000, L'[');
    const std::wstring plainPattern = L"*" + std::wstring(2000, L'a') + L"x";
    const std::wstring plainText(4000, L'a');
    RunBesideLimit(
        state, [&] { benchmark::DoNotOptimize(WildcardMatch(pattern.c_str(), text.c_str())); },
        [&] { benchmark::DoNotOptimize(WildcardMatch(plainPattern.c_str(), plainText.c_str())); });
}
BENCHMARK(BM_WildcardUnclosedSets)->Unit(benchmark::kMillisecond)->Iterations(11)->UseManualTime();

struct HiveFolder
{
    HiveFolder()
    {
        path = std::filesystem::temp_directory_path() / ("bench_crafted_inputs_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~HiveFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

void BM_SettingsManyUnclosedEscapes(benchmark::State& state)
{
    HiveFolder folder;
    const std::string section = "[Software/Halvorn Software/Dunmar Rozo/Application]\n";
    std::string crafted = section + "A=";
    std::string plain = section + "A=";
    for (int i = 0; i < 200000; ++i)
    {
        crafted += "\\u";
        plain += "uu";
    }
    crafted += "\n";
    plain += "\n";
    const std::filesystem::path craftedFile = folder.path / "crafted.ini";
    const std::filesystem::path plainFile = folder.path / "plain.ini";
    std::ofstream(craftedFile, std::ios::binary) << crafted;
    std::ofstream(plainFile, std::ios::binary) << plain;
    const std::wstring key = L"Software\\Halvorn Software\\Dunmar Rozo\\Application";
    // Naming the file again makes the store read it again.
    auto read = [&](const std::filesystem::path& file)
    {
        Registry::SetHiveFile(Registry::kCurrentUser, file.wstring());
        benchmark::DoNotOptimize(Registry::ReadString(Registry::kCurrentUser, key, L"A"));
    };
    RunBesideLimit(
        state, [&] { read(craftedFile); }, [&] { read(plainFile); });
}
BENCHMARK(BM_SettingsManyUnclosedEscapes)->Unit(benchmark::kMillisecond)->Iterations(11)->UseManualTime();

// A settings file of 20,000 sections of one value each, beside one section
// of as many lines.
void BM_SettingsManySections(benchmark::State& state)
{
    HiveFolder folder;
    std::string crafted;
    std::string plain = "[Software/Halvorn Software/Lab]\n";
    for (int i = 0; i < 20000; ++i)
    {
        crafted += "[Software/Halvorn Software/Lab " + std::to_string(100000 + i) + "]\nA=1\n";
        plain += "Value " + std::to_string(100000 + i) + "=1\nOther " + std::to_string(100000 + i) + "=1\n";
    }
    const std::filesystem::path craftedFile = folder.path / "crafted.ini";
    const std::filesystem::path plainFile = folder.path / "plain.ini";
    std::ofstream(craftedFile, std::ios::binary) << crafted;
    std::ofstream(plainFile, std::ios::binary) << plain;
    auto read = [&](const std::filesystem::path& file, const wchar_t* key, const wchar_t* name)
    {
        Registry::SetHiveFile(Registry::kCurrentUser, file.wstring());
        benchmark::DoNotOptimize(Registry::ReadString(Registry::kCurrentUser, key, name));
    };
    RunBesideLimit(
        state, [&] { read(craftedFile, L"Software\\Halvorn Software\\Lab 119999", L"A"); },
        [&] { read(plainFile, L"Software\\Halvorn Software\\Lab", L"Value 119999"); });
}
BENCHMARK(BM_SettingsManySections)->Unit(benchmark::kMillisecond)->Iterations(11)->UseManualTime();
// The application with its brain, made by the first benchmark that needs
// one (the settings benchmarks above name hive files of their own).
struct Application
{
    Application()
    {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("bench_crafted_inputs_app_" + std::to_string(::getpid()));
        app = BenchFixture::StartApplication("bench_crafted_inputs", folder / "hives");
        BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
    }
    CWinTarn* app = nullptr;
    GApplicationBrain* brain = nullptr;
};

Application& GetApplication()
{
    static Application* application = new Application;
    return *application;
}

void BM_LongEquation(benchmark::State& state)
{
    GetApplication();
    const std::wstring equation =
        Repeated(L"sin(cos(2*pi+sqrt(abs(x))))+mean(\"Nothing\")*derivative(\"Time\")-", 160000) + L"1"; // 10 MB
    RunBesideLimit(
        state,
        [&]
        {
            GTreeNode* tree = GParser::ParseEquation(equation);
            GTreeNode::DeleteTree(tree);
            GTreeNode::ClearCreatedNodes();
        },
        [&]
        {
            std::size_t open = 0;
            for (wchar_t c : equation)
                open += c == L'(' ? 1 : 0;
            benchmark::DoNotOptimize(open);
        },
        20.0);
}
BENCHMARK(BM_LongEquation)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// A balanced sum of the names, parenthesised so that the tree stays shallow.
void AppendBalancedSum(std::wstring& text, const std::wstring* names, std::size_t count)
{
    if (count == 1)
    {
        text += *names;
        return;
    }
    text += L'(';
    AppendBalancedSum(text, names, count / 2);
    text += L'+';
    AppendBalancedSum(text, names + count / 2, count - count / 2);
    text += L')';
}

// The tokens of the equation's internal form, scanned and nothing more:
// each name looked up among the functions, no tree built.
std::size_t ScanTokens(const std::wstring& equation)
{
    GParser::ResetState(GTextUtils::ConvertWideToNarrow(GMathEngine::ConvertEquationToInternalForm(equation)));
    GParserStartScanner();
    std::size_t tokens = 0;
    while (yylex() != 0)
        ++tokens;
    GParserReleaseScanner();
    return tokens;
}

// The balanced sum of count names, the two given in turn: 10 MB or so.
std::wstring SumOfNames(const std::wstring& first, const std::wstring& second, int count)
{
    std::vector<std::wstring> sequence;
    for (int i = 0; i < count; ++i)
        sequence.push_back(i % 2 == 0 ? first : second);
    std::wstring equation;
    equation.reserve(11000000);
    AppendBalancedSum(equation, sequence.data(), sequence.size());
    return equation;
}

// Parsing the equation, as prepare makes it ready for the parser, beside the
// scanner alone over the same text. Goal: within 2 s (goal_ms), whatever
// the scanner takes.
template <typename Prepare>
void ParseBesideTheScanner(benchmark::State& state, const std::wstring& equation, Prepare prepare)
{
    std::string refusal;
    RunBesideLimit(
        state,
        [&]
        {
            GTreeNode* tree = GParser::ParseEquation(prepare(equation));
            if (!tree && refusal.empty())
                refusal = "the equation was refused: " + GTextUtils::ConvertWideToNarrow(GParser::GetErrorText());
            GTreeNode::DeleteTree(tree);
            GTreeNode::ClearCreatedNodes();
        },
        [&] { benchmark::DoNotOptimize(ScanTokens(equation)); }, 20.0);
    if (!refusal.empty())
        state.SkipWithError(refusal.c_str());
    state.counters["megabytes"] = static_cast<double>(equation.size()) / 1e6;
    state.counters["goal_ms"] = 2000;
}

// An equation of 10 MB that is 2,000,000 names (the variable and a
// coefficient, each name looked up among the functions first).
void BM_EquationOfNames(benchmark::State& state)
{
    GetApplication();
    ParseBesideTheScanner(state, SumOfNames(L"x", L"gain", 2000000),
                          [](const std::wstring& equation) -> const std::wstring& { return equation; });
}
BENCHMARK(BM_EquationOfNames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// An equation of 10 MB that names two columns of the data set 800,000 times
// in all, prepared as a calculated column's is whenever it computes.
void BM_EquationOfColumnReferences(benchmark::State& state)
{
    Application& application = GetApplication();
    GDataSet* run = application.brain->GetDataWorld()->CreateDataSet(L"References");
    for (const wchar_t* name : {L"Time", L"Position"})
        run->CreateColumn(name);
    const int dataSetID = run->GetID();
    ParseBesideTheScanner(state, SumOfNames(L"\"Time\"", L"\"Position\"", 800000),
                          [dataSetID](const std::wstring& equation)
                          { return GCalcColumnSource::PreprocessEquation(equation, dataSetID); });
}
BENCHMARK(BM_EquationOfColumnReferences)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

std::string CatalogueOf(int sensors, int calibrations)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n";
    for (int s = 0; s < sensors; ++s)
    {
        text += "<Sensor ID_Name=\"S" + std::to_string(s) + "\" Type=\"Analog5V\" CHType=\"analog-in\">"
                "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"c0\">";
        for (int c = 0; c < calibrations; ++c)
            text += "<Calibration IDName=\"c" + std::to_string(c) + "\" Units=\"m\"/>";
        text += "</CalibrationList></Sensor>\n";
    }
    return text + "</SensorMap>\n";
}

void BM_LongCalibrationList(benchmark::State& state)
{
    GetApplication();
    HiveFolder crafted;
    HiveFolder plain;
    std::filesystem::create_directories(plain.path / "plain");
    std::ofstream(crafted.path / "sensormap.xml", std::ios::binary) << CatalogueOf(1, 100000);
    std::ofstream(plain.path / "plain" / "sensormap.xml", std::ios::binary) << CatalogueOf(1000, 100);
    auto load = [](const std::filesystem::path& folder)
    {
        benchmark::DoNotOptimize(ZIVASensorMap::LoadMapFromFolder(folder.wstring() + L"/"));
        ZIVASensorMap::DiscardMap();
    };
    RunBesideLimit(
        state, [&] { load(crafted.path); }, [&] { load(plain.path / "plain"); }, 1.5);
}
BENCHMARK(BM_LongCalibrationList)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_LargeGauge(benchmark::State& state)
{
    Application& application = GetApplication();
    GPage* page = application.brain->GetDocument()->GetCurrentPage();
    GDataSet* set = BenchFixture::AddDataSet(application.brain->GetDataWorld(), L"Gauge run");
    GColumn* column = BenchFixture::AddColumn(set, L"Temperature of the bath", L"C");
    column->AppendValue(21.5);
    auto* gauge = new GUIGauge(page);
    page->InsertObject(gauge, 0, false);
    gauge->SetColumn(column->GetID());
    QImage image(1000, 750, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0.0, 0.0, 10.0, 7.5), GRealRect(0.0, 0.0, 1000.0, 750.0));
    context.mDeviceContext = &device;
    // Page units of 100 pixels: 1,000 is 100,000 pixels.
    auto draw = [&](double width, double height, int& turn)
    {
        const double step = (turn++ % 2) * 0.01;
        gauge->SetXBounds(GRealRect(0.0, 0.0, width + step, height + step));
        gauge->ResizeElementAreas(&context);
        gauge->XDrawSelf(&context);
    };
    int largeTurn = 0;
    int normalTurn = 0;
    RunBesideLimit(
        state, [&] { draw(1000.0, 590.0, largeTurn); }, [&] { draw(3.7, 2.183, normalTurn); }, 2.0);
}
BENCHMARK(BM_LargeGauge)->Unit(benchmark::kMillisecond)->Iterations(21)->UseManualTime();
} // namespace

BENCHMARK_MAIN();
