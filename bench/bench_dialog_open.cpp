// How soon a dialog shows while the live readouts run. Experiment > Data
// Collection is chosen from the main frame with a simulated Tarvik (the
// tests' peer on a pseudo-terminal: two sensors, firmware new enough for
// live readouts, the serial line's own pause after each command) reading
// its sensors live, at a moment anywhere in a pass of readings; beside it
// the same command with the live readouts off. Each time is from the
// command to the dialog's first painted frame. `median_ms` (live readouts
// on) stands beside `limit_ms` (off); `ratio` must stay within
// `ratio_allowed` (1.5), and `median_ms` within `goal_ms` (150).
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "ChildProcess.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GDynamicMenus.h"
#include "GMessenger.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensorMap.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr double kGoalMs = 150;
constexpr double kRatioAllowed = 1.5;
constexpr int kOpenings = 15;
constexpr int kDialogWatchdogMs = 10000;

// Runs the event loop and the queued messages until done or the time is up.
bool Spin(const std::function<bool()>& done, int milliseconds)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        GMessenger::DeliverAllPendingMessages();
    }
    return true;
}

// The first paint of a modal dialog: its time is kept and the dialog is
// closed at once, as Cancel would.
class FirstDialogPaint : public QObject
{
public:
    FirstDialogPaint() { qApp->installEventFilter(this); }
    ~FirstDialogPaint() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || mPainted)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        QPointer<QDialog> dialog = widget ? qobject_cast<QDialog*>(widget->window()) : nullptr;
        if (!dialog || !dialog->isModal())
            return false;
        mPainted = true;
        mMs = mClock.nsecsElapsed() / 1e6;
        QTimer::singleShot(0, dialog, [dialog] {
            if (dialog)
                dialog->reject();
        });
        return false;
    }
    void Start()
    {
        mPainted = false;
        mClock.start();
    }
    double Ms() const { return mPainted ? mMs : -1; }

private:
    QElapsedTimer mClock;
    bool mPainted = false;
    double mMs = 0;
};

struct Lesson
{
    Lesson()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_dialog_open";
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_dialog_open", folder / "hives");
        // Dialogs show, as they do for the teacher.
        app->SetUIEnabled(true);
        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
        ZIVASensorMap::LoadMapFromFolder(GUtils::OSGetSupportFolder());
        frame->OnCreate();
        brain->Message(142, nullptr);
        GMessenger::DeliverAllPendingMessages();

        // The Tarvik on the master side of a pseudo-terminal, a voltage
        // probe and a gas pressure sensor plugged in.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        const std::string port = ::ptsname(master);
        log = MakeTemporaryFile("/tmp/bench-tarvik-XXXXXX");
        peer = StartPeerProgram(PeerProgramPath("peer_tarvik"), master, log,
                                {"serial", "good", "firmware=6.07", "ids=12:13:0:0:0:0"});
        ::close(master);
        GTimeUtils::SetMillisecondClock(nullptr);
        controller = brain->GetDUDBrainPtr();
        if (!controller || controller->AddOnlineSource(std::wstring(port.begin(), port.end()), 0) == 0)
            return;
        Spin([] { return !GMessenger::IsMessagePending(302); }, 10000);
        controller->WantLiveReadouts();
        ready = Spin([this] { return controller->AreLiveReadoutsRunning(); }, 10000);
    }
    // The readouts stop and the peer goes before the program ends: left
    // running, the peer would keep the output the run was started with (a
    // pipe's reader would wait for it) and its worker would read on while
    // the program is taken apart.
    ~Lesson()
    {
        if (controller)
        {
            controller->DontWantLiveReadouts();
            controller->StopAllActivity();
        }
        if (peer > 0)
        {
            ::kill(peer, SIGKILL);
            WaitForChild(peer);
        }
        std::remove(log.c_str());
    }

    // Experiment > Data Collection from the main frame: the milliseconds to
    // the dialog's first frame.
    double OpenDataCollection()
    {
        FirstDialogPaint paint;
        // A dialog that never paints would hold the run for ever: it is
        // closed after a while and the opening counts as failed.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        watchdog.start(kDialogWatchdogMs);
        paint.Start();
        frame->OnMenuCommand(GDynamicMenus::OSGetCommandIDFromMenuCode(L"xCfg"), -1);
        // The readouts start again once the dialog has gone.
        GMessenger::DeliverAllPendingMessages();
        return paint.Ms();
    }

    CWinTarn* app = nullptr;
    CWinMainFrame* frame = nullptr;
    GApplicationBrain* brain = nullptr;
    ZIVABrain* controller = nullptr;
    std::string log;
    pid_t peer = -1;
    bool ready = false;
};

// Made by the first run of the benchmark, ended by main.
std::unique_ptr<Lesson> sLesson;

Lesson& GetLesson()
{
    if (!sLesson)
        sLesson = std::make_unique<Lesson>();
    return *sLesson;
}

void BM_DataCollectionDialogWhileLiveReadoutsRun(benchmark::State& state)
{
    Lesson& lesson = GetLesson();
    if (!lesson.ready)
    {
        state.SkipWithError("the simulated Tarvik did not start its live readouts");
        return;
    }
    // The command comes at any moment of a pass: after a wait of up to a
    // second, the length of a pass, drawn the same way in every run.
    std::mt19937 random(260);
    std::uniform_int_distribution<int> wait(0, 1000);
    std::vector<double> onMs;
    std::vector<double> offMs;
    for (auto _ : state)
    {
        lesson.controller->WantLiveReadouts();
        Spin([&] { return lesson.controller->AreLiveReadoutsRunning(); }, 5000);
        const int pause = wait(random);
        Spin([] { return false; }, pause);
        const double on = lesson.OpenDataCollection();
        lesson.controller->DontWantLiveReadouts();
        Spin([] { return false; }, 50);
        const double off = lesson.OpenDataCollection();
        if (on < 0 || off < 0)
        {
            state.SkipWithError("the dialog was never painted");
            return;
        }
        onMs.push_back(on);
        offMs.push_back(off);
        state.SetIterationTime(on / 1000);
    }
    const double median = BenchBesideLimit::Median(onMs);
    const double limit = BenchBesideLimit::Median(offMs);
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = *std::max_element(onMs.begin(), onMs.end());
    state.counters["limit_ms"] = limit;
    state.counters["goal_ms"] = kGoalMs;
    BenchBesideLimit::HoldToLimit(state, "ratio", median / limit, kRatioAllowed);
}
BENCHMARK(BM_DataCollectionDialogWhileLiveReadoutsRun)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kOpenings);
} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sLesson.reset();
    return 0;
}
