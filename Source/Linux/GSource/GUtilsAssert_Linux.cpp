// The assertion handler: serialises failures across threads, records the
// first, collects the debug dump, reports, and ends the process.
#include "GUtils.h"

#include "CAssertException.h"
#include "CWinChildView.h"
#include "CWinTarn.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>

namespace
{
// Process-wide and never destroyed: threads may still wait on it while the
// process ends.
struct AssertionState
{
    std::mutex mutex; // guards the fields below, briefly
    std::condition_variable neverReleased;
    bool held = false;
    std::thread::id owner;
    unsigned failures = 0;
    GUtils::AssertionRecord record;
};

AssertionState& State()
{
    static auto* state = new AssertionState;
    return *state;
}

// The assertion lock is taken without a time-out and never released. The
// thread that holds it passes again; so does the main thread while it shows a
// dialog for that thread. Any other thread waits here until the process ends.
void TakeAssertionLock()
{
    AssertionState& state = State();
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(state.mutex);
    for (;;)
    {
        if (!state.held)
        {
            state.held = true;
            state.owner = self;
            return;
        }
        if (state.owner == self ||
            (CWinTarn::IsMainThread() && CWinTarn::GetThreadServedByMainThread() == state.owner))
            return;
        state.neverReleased.wait(lock);
    }
}

// Ends the process with the fatal-error code: through the normal exit (static
// clean-up runs) on the main thread, or at once. Open files are flushed either way.
[[noreturn]] void EndProcess(bool atOnce)
{
    const int code = GUtils::kFatalErrorExitCode;
    if (!atOnce)
    {
        if (CWinTarn::IsMainThread() || QCoreApplication::instance() == nullptr)
            std::exit(code);
        CWinTarn::RunOnMainThread([code] { std::exit(code); }, CWinTarn::GetHandOffTimeout());
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

// Collects the debug description of the object tree (message 57 to the brain).
std::wstring CollectDebugDump()
{
    std::wostringstream dump;
    struct Collecting
    {
        explicit Collecting(std::wostream* stream) { GUtils::SetDebugDumpStream(stream); }
        ~Collecting() { GUtils::SetDebugDumpStream(nullptr); }
    };
    try
    {
        Collecting collecting(&dump);
        GMessenger::SendMessage(Msg::kDebugTrace, nullptr);
    }
    catch (...)
    {
        // A broken object tree must not keep the report from coming up.
    }
    return dump.str();
}
} // namespace

GUtils::AssertionRecord GUtils::GetAssertionRecord()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().record;
}

unsigned GUtils::GetAssertFailureCount()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().failures;
}

bool GUtils::OSHandleAssert(bool condition, const char* sourceFile, const char* function, int line,
                            std::wstring message)
{
    if (condition)
        return true;
    TakeAssertionLock();

    AssertionState& state = State();
    const std::wstring wideFile = GTextUtils::ConvertNarrowToWide(sourceFile ? sourceFile : "");
    const std::wstring wideFunction = GTextUtils::ConvertNarrowToWide(function ? function : "");
    std::fprintf(stderr, "Dunmar Rozo: internal error in %s (%s, line %d): %s\n", function ? function : "",
                 sourceFile ? sourceFile : "", line, GTextUtils::ConvertWideToNarrow(message).c_str());

    unsigned failures;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        failures = state.failures;
        if (failures < 2)
            state.failures = failures + 1;
    }

    if (failures >= 2)
        EndProcess(true);

    if (failures == 1)
    {
        // A failure while the first one is reported, on the reporting thread.
        const AssertionRecord first = GetAssertionRecord();
        message += L"\n Second Error while Processing Error at:" + first.sourceFile + L"File: " +
                   first.function + L"\nLine Number: " + GTextUtils::ConvertIntToString(first.line);
        AssertDialog(wideFile, wideFunction, line, message, std::wstring(), std::wstring());
        return false;
    }

    // The first failure. When it comes from another thread and the main thread
    // does not respond, dialogs and the exit are not handed to it again.
    if (!CWinTarn::IsMainThread() && !CWinTarn::RunOnMainThread([] {}, CWinTarn::GetHandOffTimeout()))
        CWinTarn::SetHandOffTimeout(0);
    // No timer object fires again; the timers belong to the main thread.
    if (CWinTarn::IsMainThread())
        CWinChildView::KillAllTimers();
    else
        CWinTarn::RunOnMainThread([] { CWinChildView::KillAllTimers(); }, CWinTarn::GetHandOffTimeout());
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.record.line = line;
        state.record.sourceFile = wideFile;
        state.record.function = wideFunction;
        state.record.message = message;
    }
    const std::wstring debugTrace = CollectDebugDump();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.record.debugTrace = debugTrace;
    }
    if (GetAssertThrows())
        throw CAssertException();
    AssertDialog(wideFile, wideFunction, line, message, debugTrace, std::wstring());
    EndProcess(false);
}
