#include "CWinTarn.h"

#include "CWinMainFrame.h"
#include "GApplicationBrain.h"
#include "GMessenger.h"
#include "GPalmImport.h"
#include "GTopLevelObjectFactory.h"
#include "GUtils.h"
#include "PlatformInstanceLock.h"
#include "PlatformPower.h"
#include "WUtils.h"

#include <QEvent>
#include <QThread>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace
{
const int kReplayWindowID = 9;
} // namespace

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
    WUtils::RegisterBundledFonts();
    mAnotherInstance = PlatformInstanceLock::Acquire();
    return true;
}

void CWinTarn::InitTheApplicationBrain()
{
    if (mBrain)
        return;
    mBrain = new GApplicationBrain(GTopLevelObjectFactory());
    mBrain->SetAnotherInstanceRunning(mAnotherInstance);
    PlatformPower::Get().WatchSleep([this](bool suspending) { OnPowerBroadcast(suspending); });
    PlatformPower::Get().TakeSleepDelay();
    // The brain is constructed with logging off and the user interface on.
    const QStringList args = arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
    {
        if (args[i] == QStringLiteral("/log"))
            GUtils::OpenLogFile();
        else if (args[i] == QStringLiteral("/noUI"))
            SetUIEnabled(false);
    }
    // The handheld program's mark of its last user does not outlive a start.
    GPalmImport::ClearRecentUser();
}

CWinMainFrame* CWinTarn::GetMainFrame() const
{
    return static_cast<CWinMainFrame*>(mMainFrame.data());
}

void CWinTarn::SetMainFrame(CWinMainFrame* frame)
{
    mMainFrame = frame;
}

void CWinTarn::DeleteTheApplicationBrain()
{
    if (!mBrain)
        return;
    PlatformPower::Get().WatchSleep(nullptr);
    PlatformPower::Get().ReleaseSleepDelay();
    // A running replay stops while the objects it feeds still exist.
    GMessenger::SendMessageToObject(kReplayWindowID, 178, nullptr);
    delete mBrain;
    mBrain = nullptr;
}

void CWinTarn::OnPowerBroadcast(bool suspending)
{
    if (suspending)
    {
        if (mBrain)
            mBrain->HandleSleepDemand();
        PlatformPower::Get().ReleaseSleepDelay();
    }
    else
    {
        PlatformPower::Get().TakeSleepDelay();
        if (mBrain)
            mBrain->HandleWakeup();
    }
}

// The live readouts are not offered to other programs yet.
void CWinTarn::PostDDEAdvise() {}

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

// Carries a handed task through the main thread's event queue. The queue owns
// the event: the handing thread never touches it after posting.
class HandOffEvent : public QEvent
{
public:
    static QEvent::Type Type()
    {
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }

    HandOffEvent(std::shared_ptr<HandOff> handOff, const std::function<void()>* task,
                 std::thread::id requester)
        : QEvent(Type()), mHandOff(std::move(handOff)), mTask(task), mRequester(requester)
    {
        mPublished.store(true, std::memory_order_release);
    }

    void Run(std::atomic<std::thread::id>& served) const
    {
        // The event queue hands the event over under Qt's own lock; this
        // makes the hand-over visible to thread checkers as well.
        (void)mPublished.load(std::memory_order_acquire);
        {
            std::lock_guard<std::mutex> lock(mHandOff->mutex);
            if (mHandOff->dropped)
                return;
            mHandOff->started = true;
        }
        mHandOff->changed.notify_all();
        // The task is the requester's; it waits for the end from here on.
        const std::thread::id previous = served.exchange(mRequester);
        std::exception_ptr error;
        try
        {
            (*mTask)();
        }
        catch (...)
        {
            error = std::current_exception();
        }
        served.store(previous);
        {
            std::lock_guard<std::mutex> lock(mHandOff->mutex);
            mHandOff->error = error;
            mHandOff->done = true;
        }
        mHandOff->changed.notify_all();
    }

private:
    std::shared_ptr<HandOff> mHandOff;
    const std::function<void()>* mTask;
    std::thread::id mRequester;
    std::atomic<bool> mPublished{false};
};
} // namespace

bool CWinTarn::event(QEvent* event)
{
    if (event->type() == HandOffEvent::Type())
    {
        static_cast<HandOffEvent*>(event)->Run(sServedThread);
        return true;
    }
    return QApplication::event(event);
}

bool CWinTarn::RunOnMainThread(const std::function<void()>& task, int startTimeoutMs)
{
    CWinTarn* app = GetApp();
    if (app == nullptr)
        return false;
    if (QThread::currentThread() == app->thread())
    {
        task();
        return true;
    }

    auto handOff = std::make_shared<HandOff>();
    QCoreApplication::postEvent(app, new HandOffEvent(handOff, &task, std::this_thread::get_id()));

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
