#include "CWinTarn.h"

#include "GApplicationBrain.h"
#include "GUtils.h"

#include <QThread>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

std::atomic<int> CWinTarn::sHandOffTimeoutMs{10000};
std::atomic<std::thread::id> CWinTarn::sServedThread{std::thread::id()};

CWinTarn::CWinTarn(int& argc, char** argv) : QApplication(argc, argv) {}

CWinTarn::~CWinTarn()
{
    DeleteTheApplicationBrain();
}

CWinTarn* CWinTarn::GetApp()
{
    return dynamic_cast<CWinTarn*>(QCoreApplication::instance());
}

bool CWinTarn::InitInstance()
{
    mApplicationFolder = GUtils::OSGetExecutableFolder();
    if (!GUtils::Assert(!mApplicationFolder.empty(), __FILE__, "CWinTarn::InitInstance", __LINE__))
        return false;
    // Only the built-in interface language exists so far.
    mLanguageISO = L"en-US";
    return true;
}

void CWinTarn::InitTheApplicationBrain()
{
    if (mBrain)
        return;
    mBrain = new GApplicationBrain();
    // The brain is constructed with logging off and the user interface on.
    const QStringList args = arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
    {
        if (args[i] == QStringLiteral("/log"))
            GUtils::OpenLogFile();
        else if (args[i] == QStringLiteral("/noUI"))
            SetUIEnabled(false);
    }
}

void CWinTarn::DeleteTheApplicationBrain()
{
    delete mBrain;
    mBrain = nullptr;
}

void CWinTarn::PushInDialogID(int dialogID)
{
    mDialogIDs.push_back(dialogID);
}

void CWinTarn::PopInDialogID()
{
    if (!GUtils::Assert(!mDialogIDs.empty(), __FILE__, "CWinTarn::PopInDialogID", __LINE__))
        return;
    mDialogIDs.pop_back();
}

int CWinTarn::GetTopDialogID() const
{
    return mDialogIDs.empty() ? 0 : mDialogIDs.back();
}

void CWinTarn::PushInAMessageBox()
{
    ++mOpenMessageBoxes;
}

void CWinTarn::PopInAMessageBox()
{
    if (!GUtils::Assert(mOpenMessageBoxes > 0, __FILE__, "CWinTarn::PopInAMessageBox", __LINE__))
        return;
    --mOpenMessageBoxes;
}

void CWinTarn::SetKillAllTimersHandler(std::function<void()> handler)
{
    mKillAllTimers = std::move(handler);
}

void CWinTarn::KillAllTimers()
{
    if (!mKillAllTimers)
        return;
    RunOnMainThread(mKillAllTimers, GetHandOffTimeout());
}

bool CWinTarn::IsMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

namespace
{
// One task handed from a thread to the main thread.
struct HandOff
{
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool done = false;
    bool dropped = false;
    std::exception_ptr error;
};
} // namespace

bool CWinTarn::RunOnMainThread(const std::function<void()>& task, int startTimeoutMs)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return false;
    if (QThread::currentThread() == app->thread())
    {
        task();
        return true;
    }

    auto handOff = std::make_shared<HandOff>();
    const std::thread::id requester = std::this_thread::get_id();
    // The task is reached through the caller's reference only after the caller
    // has seen it start, and the caller waits for its end from then on.
    const std::function<void()>* taskPtr = &task;
    QMetaObject::invokeMethod(
        app,
        [handOff, taskPtr, requester]
        {
            {
                std::lock_guard<std::mutex> lock(handOff->mutex);
                if (handOff->dropped)
                    return;
                handOff->started = true;
            }
            handOff->changed.notify_all();
            const std::thread::id previous = sServedThread.exchange(requester);
            try
            {
                (*taskPtr)();
            }
            catch (...)
            {
                handOff->error = std::current_exception();
            }
            sServedThread.store(previous);
            {
                std::lock_guard<std::mutex> lock(handOff->mutex);
                handOff->done = true;
            }
            handOff->changed.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock<std::mutex> lock(handOff->mutex);
    auto started = [&] { return handOff->started; };
    if (startTimeoutMs < 0)
        handOff->changed.wait(lock, started);
    else if (!handOff->changed.wait_for(lock, std::chrono::milliseconds(startTimeoutMs), started))
    {
        handOff->dropped = true;
        return false;
    }
    handOff->changed.wait(lock, [&] { return handOff->done; });
    if (handOff->error)
        std::rethrow_exception(handOff->error);
    return true;
}
