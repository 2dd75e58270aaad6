// Set-up that the benchmarks share: the application object with its
// preferences in files of the run, a brain's data world, and data sets of
// named columns. Only the set-up lives here: what each benchmark times stays
// in its own file.
#pragma once

#include <benchmark/benchmark.h>

#include "BenchTopLevelObjects.h"
#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "Registry.h"

#include <QCoreApplication>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>
#include <vector>

extern "C" char** environ;

namespace BenchFixture
{
// A field of /proc/self/status ("VmRSS", "VmHWM"), in MB.
inline double StatusMegabytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::strtod(line.c_str() + length + 1, nullptr) / 1024;
    return 0;
}

// What this program writes on its standard output when run again with the
// arguments, in a process of its own: a measurement that nothing else the
// benchmark did counts in. Empty when it could not be run.
inline std::string OutputOfFreshRun(std::vector<std::string> arguments)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv{self.data()};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    char chunk[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        output.append(chunk, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    if (spawned == 0)
        ::waitpid(child, nullptr, 0);
    return output;
}

// The application object with the UI off, its preferences in hive files of
// hiveFolder (never the user's own settings), no shared data folder, and the
// tag table filled. Called once by a benchmark program.
inline CWinTarn* StartApplication(const char* programName, const std::filesystem::path& hiveFolder)
{
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {name.data(), nullptr};
    auto* app = new CWinTarn(argc, argv);
    app->SetUIEnabled(false);
    std::filesystem::create_directories(hiveFolder);
    Registry::SetHiveFile(Registry::kCurrentUser, (hiveFolder / "user.ini").wstring());
    Registry::SetHiveFile(Registry::kLocalMachine, (hiveFolder / "machine.ini").wstring());
    Registry::SetHiveFile(Registry::kUsers, (hiveFolder / "defaultuser.ini").wstring());
    ::setenv("XDG_DATA_DIRS", "none", 1);
    GFileIO::InitTagTypes();
    return app;
}

// Without a display the window system is Qt's offscreen one, whose screen
// is 800 by 600 unless told: a screen of the given size, at 96 pixels per
// inch, for benchmarks that paint what a user's window shows. Before the
// application is made; a display given (QT_QPA_PLATFORM naming another
// system) is left as it is.
inline void UseScreenOfSize(const std::filesystem::path& folder, int width, int height)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string(platform) != "offscreen")
        return;
    std::filesystem::create_directories(folder);
    const std::filesystem::path config = folder / "screen.json";
    std::ofstream out(config);
    out << R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": )" << width << R"(, "height": )" << height
        << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    out.close();
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
}

// The main frame with its one view, as the document's commands and the
// page's windows expect; made before the brain, whose pages find the view.
inline CWinMainFrame* StartMainFrame(CWinTarn* app)
{
    auto* frame = new CWinMainFrame();
    auto* view = new CWinChildView(frame);
    frame->setCentralWidget(view);
    frame->SetActiveView(view);
    frame->resize(800, 600);
    app->SetMainFrame(frame);
    return frame;
}

// The heartbeats that follow a command: posted messages (a calculated
// column computes on the next one, an opened page lays itself out) and the
// window system's events, as the window's loop delivers them.
inline void Settle()
{
    for (int i = 0; i < 3; ++i)
    {
        GMessenger::DeliverAllPendingMessages();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, 0);
    }
}

// Numbers shown and parsed with "." whatever the machine's locale.
inline void UseClassicNumbers(GApplicationBrain* brain)
{
    brain->GetPreferences()->mNumberLocale = std::locale::classic();
    brain->GetPreferences()->UpdateDecimalPoint();
}

// A data world made by the benchmark, for brains whose factory makes none.
inline GDataWorld* AddDataWorld(GApplicationBrain* brain)
{
    auto* world = new GDataWorld(brain);
    brain->InsertObject(world, 0, false);
    return world;
}

inline GDataSet* AddDataSet(GDataWorld* world, const wchar_t* name = L"Run 1")
{
    auto* dataSet = new GDataSet(world);
    dataSet->SetName(name);
    world->InsertObject(dataSet, 0, false);
    return dataSet;
}

// An empty column, named (and given units) before it joins the data set.
inline GColumn* AddColumn(GDataSet* dataSet, const wchar_t* name, const wchar_t* units = nullptr)
{
    auto* column = new GColumn(dataSet);
    column->SetName(name, false);
    if (units)
        column->SetUnits(units);
    dataSet->InsertObject(column, 0, false);
    return column;
}

// The four columns of a sensor run: a 1 kHz time column and three columns
// with the digits sensors give.
inline constexpr int kRunColumns = 4;
inline constexpr const wchar_t* kRunColumnNames[kRunColumns] = {L"Time", L"Position", L"Velocity",
                                                                L"Temperature"};

inline double SensorValue(int column, std::uint32_t row)
{
    const double t = row * 0.001;
    return column == 0   ? t
           : column == 1 ? 0.5 + 0.25 * std::sin(t)
           : column == 2 ? 0.25 * std::cos(t)
                         : std::round((21.5 + std::sin(t / 10)) * 1000) / 1000;
}

// The four columns of a sensor run with rows of SensorValue, added to the
// data set in that order; they are returned in the same order.
inline std::vector<GColumn*> AddRunColumns(GDataSet* dataSet, std::uint32_t rows)
{
    std::vector<GColumn*> columns;
    for (int c = 0; c < kRunColumns; ++c)
    {
        GColumn* column = AddColumn(dataSet, kRunColumnNames[c]);
        column->ReserveMoreCells(rows);
        for (std::uint32_t row = 0; row < rows; ++row)
            column->AppendValue(SensorValue(c, row));
        columns.push_back(column);
    }
    return columns;
}

// What benchmark_main does, for a benchmark program with a main of its own
// (one that is also run as a child with an argument of its own).
inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
} // namespace BenchFixture
