/*
 * Runs the application from start to end and passes work from other threads to the main one.
 * InitInstance reads the command line, loads the language, looks for another instance and sets up
 * the frame; InitTheApplicationBrain relies on the path and flags stored there to create the brain
 * and open a document. Key presses arrive through the event filter, sleep and wake notices through
 * OnPowerBroadcast. RunOnMainThread posts a task as an event, and the event method runs it while
 * the requesting thread waits. At the end the brain is deleted before the USB kit is shut down.
 */
#include "CWinTarn.h"

#include "CTarnCommandLineInfo.h"
#include "CWinDDE.h"
#include "CWinInstanceServer.h"
#include "CWinLanguageSupport.h"
#include "CWinMainFrame.h"
#include "CWinSmartRichEdit.h"
#include "GApplicationBrain.h"
#include "GDeviceIDs.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GMainWindow.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPalmImport.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GUtils.h"
#include "Jungo.h"
#include "PlatformDeviceLibraries.h"
#include "PlatformInstanceLock.h"
#include "PlatformPrinter.h"
#include "PlatformPower.h"
#include "WUtils.h"
#include "ZIVABrain.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>

namespace
{
const int kReplayWindowID = 9;
} // namespace

std::atomic<int> CWinTarn::sHandOffTimeoutMs{10000};
// The thread whose task the main thread is running at the moment; the default id means that there
// is none.
std::atomic<std::thread::id> CWinTarn::sServedThread{std::thread::id()};

CWinTarn::CWinTarn(int& argc, char** argv) : QApplication(argc, argv) {}

// The brain goes first, while the filter, the instance server, the DDE object and the language
// support still exist.
CWinTarn::~CWinTarn()
{
    DeleteTheApplicationBrain();
    if (mKeyRoutingInstalled)
        removeEventFilter(this);
    mInstanceServer.reset();
    mDDE.reset();
    mLanguageSupport.reset();
}

// Gives the default code as long as no language support has been set, so it can be called before
// InitInstance.
std::wstring CWinTarn::GetLanguageISO() const
{
    return mLanguageSupport ? mLanguageSupport->GetLanguageISO()
                            : std::wstring(CWinLanguageSupport::kDefaultLanguageCode);
}

// Swaps the support in and hands the former one back to the caller, who then owns it. InitInstance
// creates its own only when none is set, so one given beforehand stays in use.
std::unique_ptr<CWinLanguageSupport>
CWinTarn::SetLanguageSupportForTesting(std::unique_ptr<CWinLanguageSupport> support)
{
    std::swap(mLanguageSupport, support);
    return support;
}

// Null when there is no application object or when it is of another class, so callers have to
// check.
CWinTarn* CWinTarn::GetApp()
{
    return dynamic_cast<CWinTarn*>(QCoreApplication::instance());
}

// Takes off one pair of quotes and only when both ends have one: "a b" in quotes has five
// characters and gives the middle three. The length test keeps a lone quote from being taken for
// both ends.
std::wstring CWinTarn::RemoveEnclosingQuotes(const std::wstring& path)
{
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
        return path.substr(1, path.size() - 2);
    return path;
}

QIcon CWinTarn::LoadApplicationIcon()
{
    QIcon icon;
    // The folder name is appended directly, so the support folder's text has to end with a
    // separator.
    const QDir folder(QString::fromStdWString(GUtils::OSGetSupportFolder()) + QStringLiteral("Icons"));
    // Each matching file is added to the same icon, which lets Qt choose the picture that suits
    // the wanted size. Without a match the icon stays empty.
    for (const QFileInfo& file :
         folder.entryInfoList({QStringLiteral("dunmar-rozo-*.png")}, QDir::Files, QDir::Name))
        icon.addFile(file.absoluteFilePath());
    return icon;
}

void CWinTarn::ApplyApplicationIcon()
{
    setWindowIcon(LoadApplicationIcon());
    setDesktopFileName(QStringLiteral("dunmar-rozo"));
}

// Keeps the full parameter list as well, because InitTheApplicationBrain looks through it later
// for /log and /noUI. At most one of the open and print flags ends up set, and neither without a
// file name.
void CWinTarn::ApplyCommandLine(const std::vector<std::wstring>& parameters)
{
    mParameters = parameters;
    mDebugMenuShown = std::find(parameters.begin(), parameters.end(), L"/debug") != parameters.end();
    CTarnCommandLineInfo commandLine;
    commandLine.ParseCommandLine(parameters);
    mRequestedLanguage = commandLine.mRequestedLanguage;
    mStartupPath = RemoveEnclosingQuotes(commandLine.mFileName);
    // A pair of quotes around nothing names no document either.
    const bool named = !mStartupPath.empty();
    mOpenAtStart = named && commandLine.mShellCommand == CTarnCommandLineInfo::FileOpen;
    mPrintAtStart = named && commandLine.mShellCommand == CTarnCommandLineInfo::FilePrint;
}

// False means that the program should not go on: no program folder, a yes to the question about
// the other instance, or a frame that could not be made. The guarded steps are done once, even if
// this is called again.
bool CWinTarn::InitInstance()
{
    std::vector<std::wstring> parameters;
    const QStringList args = arguments();
    // Starts at 1 because the first argument is the program itself.
    for (qsizetype i = 1; i < args.size(); ++i)
        parameters.push_back(args[i].toStdWString());
    ApplyCommandLine(parameters);

    mApplicationFolder = GUtils::OSGetExecutableFolder();
    if (!GUtils::Assert(!mApplicationFolder.empty(), __FILE__, "CWinTarn::InitInstance", __LINE__))
        return false;
    if (!mLanguageSupport)
        mLanguageSupport = std::make_unique<CWinLanguageSupport>();
    // Before anything reads a text: the language decides the support folder.
    mLanguageSupport->LoadBestLanguage(mRequestedLanguage);
    WUtils::RegisterBundledFonts();
    ApplyApplicationIcon();
    // Before any device table or the USB driver kit takes it.
    GDeviceIDs::ReadMakerUSBVendorID();

    mAnotherInstance = PlatformInstanceLock::Acquire();
    if (mAnotherInstance)
    {
        // After a no this instance goes on beside the first one. It does not start an instance
        // server, and the brain is told later that another instance is running.
        if (GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_ANOTHER_INSTANCE")))
        {
            // The first instance comes to the front; this one ends either way.
            CWinInstanceServer::SendRequest("raise");
            return false;
        }
    }
    else if (!mInstanceServer)
    {
        mInstanceServer = std::make_unique<CWinInstanceServer>();
        mInstanceServer->SetHandler("raise", [this] { RaiseMainFrame(); });
        // A server that cannot listen is only traced; the start goes on without it.
        if (!mInstanceServer->Listen())
            GUtils::Trace(L"DDE Error!: the instance server cannot listen", __FILE__, "CWinTarn::InitInstance",
                          __LINE__);
    }

    if (mDocumentTemplate)
    {
        CWinMainFrame* frame = mDocumentTemplate();
        if (!frame)
            return false;
        SetMainFrame(frame);
    }
    if (!mKeyRoutingInstalled)
    {
        // A filter on the application object sees the events of all objects in the main thread,
        // which is how keys are caught before the widget with the focus gets them.
        installEventFilter(this);
        mKeyRoutingInstalled = true;
    }
    // Before any USB device is opened.
    if (!mUSBKitSetUp)
    {
        Jungo::SetUpKit();
        mUSBKitSetUp = true;
    }
    if (!mJotIOInitialised)
    {
        PlatformJotIO::Get().JotInit();
        mJotIOInitialised = true;
    }
    // The handheld program's mark of its last user does not outlive a start.
    GPalmImport::ClearRecentUser();
    if (!mDDE)
    {
        mDDE = std::make_unique<CWinDDE>();
        if (!CWinDDE::sErrorText.empty())
            GUtils::Trace(L"DDE Error!: " + CWinDDE::sErrorText, __FILE__, "CWinTarn::InitInstance", __LINE__);
    }
    mInitialised = true;
    if (CWinMainFrame* frame = GetMainFrame())
        frame->showMaximized();
    return true;
}

namespace
{
// The current directory, unbounded; empty when it cannot be read.
std::filesystem::path CurrentDirectory(bool* saved)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::current_path(error);
    if (error)
        *saved = false;
    return path;
}

// Does nothing once the flag is cleared, because a path that could not be read must not be made
// current.
void RestoreDirectory(const std::filesystem::path& path, bool* saved)
{
    if (!*saved)
        return;
    std::error_code error;
    std::filesystem::current_path(path, error);
    if (error)
        *saved = false;
}
} // namespace

// Creates the brain once and then opens the file of the command line, else the startup file of the
// preferences, else a new default experiment. A file that fails to open also ends in the default
// experiment.
void CWinTarn::InitTheApplicationBrain()
{
    if (mBrain)
        return;
    bool directorySaved = true;
    const std::filesystem::path before = CurrentDirectory(&directorySaved);
    mBrain = mBrainMaker ? mBrainMaker() : new GApplicationBrain(GTopLevelObjectFactory());
    mBrain->SetAnotherInstanceRunning(mAnotherInstance);
    // Creating the brain may change the current directory, so it is read before and after. The
    // earlier one is used to find the command line's file, and the later one is put back once the
    // open message has been handled.
    const std::filesystem::path after = CurrentDirectory(&directorySaved);
    PlatformPower::Get().WatchSleep([this](bool suspending) { OnPowerBroadcast(suspending); });
    // Taken so that the system waits before sleeping until OnPowerBroadcast has told the program
    // and lets the delay go.
    PlatformPower::Get().TakeSleepDelay();
    // The brain is constructed with logging off and the user interface on.
    for (const std::wstring& parameter : mParameters)
    {
        if (parameter == L"/log")
            GUtils::OpenLogFile();
        else if (parameter == L"/noUI")
            SetUIEnabled(false);
    }
    GDeviceIDs::LogMissingMakerUSBVendorID();

    GPreferences* preferences = mBrain->GetPreferences();
    const bool startupFile = preferences && preferences->mStartupFile;
    GFileRef ref;
    if (mOpenAtStart || mPrintAtStart)
    {
        RestoreDirectory(before, &directorySaved);
        std::filesystem::path path(mStartupPath);
        // A relative path names a file of the folder the program started in.
        if (!path.empty() && path.is_relative() && !before.empty())
            path = before / path;
        ref = GFileRef(path.empty() ? std::wstring() : path.lexically_normal().wstring(), 0);
    }
    else if (startupFile)
    {
        ref = preferences->GetStartupFileRef();
        ref.SetReadOnly(preferences->mStartupFileReadOnly);
    }

    bool opened = false;
    if (!ref.GetPath().empty())
    {
        // A file named on the command line that is also the startup file is opened as the startup
        // file. The preferences are read only when startupFile is set, which already proves that
        // they exist.
        const bool isStartupFile = startupFile && ref.GetPath() == preferences->GetStartupFileRef().GetPath();
        const int result =
            GMessenger::SendMessage(isStartupFile ? Msg::kOpenStartupFile : Msg::kOpenDocument, &ref);
        RestoreDirectory(after, &directorySaved);
        // The message answers 0 for success; another result leads to the new experiment below.
        opened = result == 0;
        // Printing waits for a later heartbeat, once the document shows.
        if (opened && mPrintAtStart)
            GMessenger::PostMessageToObject(2, Msg::kPrintFromCommandLine, __func__, __FILE__, __LINE__);
    }
    if (!opened)
        GMessenger::SendMessage(Msg::kNewDefaultExperiment, nullptr);
}

// Ends the instance server and the DDE object but leaves the brain, which is deleted by
// DeleteTheApplicationBrain.
int CWinTarn::ExitInstance(int exitCode)
{
    mInstanceServer.reset();
    mDDE.reset();
    return exitCode;
}

// True means that closing may go on, which is also the answer when there is no document to save.
bool CWinTarn::SaveAllModified()
{
    GDocument* document = mBrain ? mBrain->GetDocument() : nullptr;
    return document ? document->SaveModified() : true;
}

// Stores only the chosen orientation; the printer object is local and ends with the call. False
// means cancelled, and then the earlier choice stays.
bool CWinTarn::DoPageSetup()
{
    QPrinter printer;
    // Without user interface the dialog ends at once with OK, the default
    // orientation chosen.
    if (!IsUIEnabled())
    {
        mLandscapeChosen = printer.pageLayout().orientation() == QPageLayout::Landscape;
        return true;
    }
    // Without a printer only the orientation of the PDF sheet is to choose
    // (the page set-up dialog needs a printer of the system).
    if (!PlatformPrinter::HasSystemPrinter())
    {
        const int answer = GUtils::CustomButtonsMessageBox(
            GTextUtils::GetStringByKey(L"ZUZI_PAGE_SETUP_NO_PRINTER_TITLE"),
            GTextUtils::GetStringByKey(L"ZUZI_PAGE_SETUP_NO_PRINTER"),
            {GTextUtils::GetStringByKey(L"ZUZI_PAGE_SETUP_PORTRAIT"), GTextUtils::GetStringByKey(L"ZUZI_PAGE_SETUP_LANDSCAPE"),
             GTextUtils::GetStringByKey(L"ZUZI_CANCEL")},
            2);
        // Answers 0 and 1 are portrait and landscape, in the order of the buttons; anything else
        // counts as cancel.
        if (answer != 0 && answer != 1)
            return false;
        mLandscapeChosen = answer == 1;
        return true;
    }
    QPageSetupDialog dialog(&printer, GetMainFrame());
    // The entry on the dialog stack stops the key routing while the dialog is open. It has to be
    // taken off again before the result is looked at, so that a cancel removes it too.
    PushInDialogID(0);
    const int result = dialog.exec();
    PopInDialogID();
    if (result != QDialog::Accepted)
        return false;
    mLandscapeChosen = printer.pageLayout().orientation() == QPageLayout::Landscape;
    return true;
}

void CWinTarn::RaiseMainFrame()
{
    CWinMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    // Raising alone would leave a minimised window minimised, so it is restored first.
    if (frame->isMinimized())
        frame->showNormal();
    frame->raise();
    frame->activateWindow();
}

// Only key presses sent to widgets are routed, so the same press passing through a window object
// is left alone. A true result from the routing keeps the key from its widget.
bool CWinTarn::eventFilter(QObject* watched, QEvent* event)
{
    // A key handed on to the open edit is not routed a second time.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && !mRoutingKey)
        return PreTranslateMessage(static_cast<QKeyEvent*>(event));
    return QApplication::eventFilter(watched, event);
}

// With an in-place edit open, Escape, Delete and Return are handled for it here; otherwise the
// arrow and page keys are sent out as messages. True means that the key is used up. An open dialog
// or message box switches all of this off.
bool CWinTarn::PreTranslateMessage(QKeyEvent* event)
{
    if (!event || !mDialogIDs.empty() || mOpenMessageBoxes > 0)
        return false;
    const int key = event->key();
    if (mCurrentInPlaceEdit)
    {
        const bool isReturn = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Escape ends the edit as the control's own key handling would.
        if (key == Qt::Key_Escape)
        {
            mCurrentInPlaceEdit->HandleNavigationKey(key);
            return true;
        }
        // Return is typed first (a line break in a text box); the control
        // then hands it on when it leaves the text.
        if ((isReturn && !mKeepsReturn) || key == Qt::Key_Delete)
        {
            QKeyEvent copy(event->type(), key, event->modifiers(), event->text());
            // Sending the copy passes through this same application filter again. The flag lets it
            // through there; without it the key would be routed over and over. The send is
            // synchronous, so a copy on the stack is enough.
            mRoutingKey = true;
            QCoreApplication::sendEvent(mCurrentInPlaceEdit, &copy);
            mRoutingKey = false;
            return true;
        }
        // Other keys go on to the edit in the normal way, and so does Return when the edit keeps
        // it.
        return false;
    }
    GMainWindow* mainWindow = mBrain ? mBrain->GetMainWindow() : nullptr;
    if (!mainWindow || !mainWindow->GetFrame() || !mBrain->GetCurrentPage())
        return false;
    int code = 0;
    switch (key)
    {
    case Qt::Key_Left:
        code = 1;
        break;
    case Qt::Key_Right:
        code = 2;
        break;
    case Qt::Key_Up:
        code = 3;
        break;
    case Qt::Key_Down:
        code = 4;
        break;
    case Qt::Key_PageUp:
        code = 9;
        break;
    case Qt::Key_PageDown:
        code = 10;
        break;
    default:
        return false;
    }
    // The message carries a code from the table above, such as 3 for the up arrow. The result is
    // still false, so the widget with the focus receives the key as well.
    GMessenger::SendMessage(Msg::kKey, &code);
    return false;
}

CWinMainFrame* CWinTarn::GetMainFrame() const
{
    return static_cast<CWinMainFrame*>(mMainFrame.data());
}

void CWinTarn::SetMainFrame(CWinMainFrame* frame)
{
    mMainFrame = frame;
}

// Can be called more than once: the pointer and the kit flag are cleared, so a second call finds
// nothing to do.
void CWinTarn::DeleteTheApplicationBrain()
{
    if (mBrain)
    {
        // The sleep watch calls back into this object and the brain, so it is ended before the
        // brain goes.
        PlatformPower::Get().WatchSleep(nullptr);
        PlatformPower::Get().ReleaseSleepDelay();
        // A running replay stops while the objects it feeds still exist; the
        // brain stops its live readouts and collections itself.
        GMessenger::SendMessageToObject(kReplayWindowID, Msg::kStopReplay, nullptr);
        delete mBrain;
        mBrain = nullptr;
    }
    // The devices are closed now.
    if (mUSBKitSetUp)
    {
        Jungo::ShutDownKit();
        mUSBKitSetUp = false;
    }
}

void CWinTarn::OnPowerBroadcast(bool suspending)
{
    // The main frame answers the power events; without one the brain hears
    // them directly.
    CWinMainFrame* frame = GetMainFrame();
    // Sends the event to one receiver only: the frame if there is one, otherwise the brain,
    // otherwise nobody.
    const auto tell = [&](unsigned event)
    {
        if (frame)
            frame->OnPowerBroadcast(event, 0);
        else if (mBrain && suspending)
            mBrain->HandleSleepDemand();
        else if (mBrain)
            mBrain->HandleWakeup();
    };
    if (suspending)
    {
        // The order matters: the program gets ready for sleep while the delay still holds the
        // system back. On waking the delay is taken again first, so the next sleep is covered as
        // well.
        tell(CWinMainFrame::kPowerSuspend);
        PlatformPower::Get().ReleaseSleepDelay();
    }
    else
    {
        PlatformPower::Get().TakeSleepDelay();
        tell(CWinMainFrame::kPowerResumeSuspend);
    }
}

void CWinTarn::SetActiveRichEdit(CWinSmartRichEdit* edit, bool keepsReturn)
{
    mCurrentInPlaceEdit = edit;
    // Without an edit the flag is forced to false, so that an old value cannot reach the next one.
    mKeepsReturn = edit != nullptr && keepsReturn;
}

void CWinTarn::FocusActiveRichEdit()
{
    if (mCurrentInPlaceEdit)
        mCurrentInPlaceEdit->setFocus();
}

// Gives the DDE object to the caller. From then on PostDDEAdvise does nothing, because the member
// is empty.
std::unique_ptr<CWinDDE> CWinTarn::TakeDDE()
{
    return std::move(mDDE);
}

void CWinTarn::PostDDEAdvise()
{
    if (mDDE)
        mDDE->PostAdvise(L"Excel", L"LiveReadouts");
}

void CWinTarn::PushInDialogID(int dialogID)
{
    mDialogIDs.push_back(dialogID);
}

// Each push needs its pop: an entry left behind would keep the key routing off. A pop without an
// entry is reported and ignored.
void CWinTarn::PopInDialogID()
{
    if (!GUtils::Assert(!mDialogIDs.empty(), __FILE__, "CWinTarn::PopInDialogID", __LINE__))
        return;
    mDialogIDs.pop_back();
}

// Gives 0 for an empty stack, which looks the same as a dialog pushed with the id 0.
int CWinTarn::GetTopDialogID() const
{
    return mDialogIDs.empty() ? 0 : mDialogIDs.back();
}

// Message boxes are only counted, without ids, and the routing of keys waits until the count is
// back at 0.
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

// False without an application object, since there is no main thread to compare with then.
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
        // Registered once, at the first call; the static keeps the same number for posting and for
        // recognising the event.
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }

    HandOffEvent(std::shared_ptr<HandOff> handOff, const std::function<void()>* task,
                 std::thread::id requester)
        : QEvent(Type()), mHandOff(std::move(handOff)), mTask(task), mRequester(requester)
    {
        mPublished.store(true, std::memory_order_release);
    }

    // Runs on the main thread. It tells the requester when the task starts and again when it has
    // ended, with an exception kept for it.
    void Run(std::atomic<std::thread::id>& served) const
    {
        // The event queue hands the event over under Qt's own lock; this
        // makes the hand-over visible to thread checkers as well.
        (void)mPublished.load(std::memory_order_acquire);
        {
            std::lock_guard<std::mutex> lock(mHandOff->mutex);
            // After a drop the requester may have returned already, and the task pointer would
            // lead to an object that is gone. The check and the started flag share one lock, so
            // the requester cannot give up in between.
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
            // The exception must not pass into Qt's event loop, so it is stored here and thrown
            // again in the requesting thread.
            error = std::current_exception();
        }
        served.store(previous);
        {
            std::lock_guard<std::mutex> lock(mHandOff->mutex);
            // Stored before done is set and under the same lock, so a requester that sees done
            // also sees the error.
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

// The type number is registered for HandOffEvent, which is what makes the cast below valid.
bool CWinTarn::event(QEvent* event)
{
    if (event->type() == HandOffEvent::Type())
    {
        static_cast<HandOffEvent*>(event)->Run(sServedThread);
        return true;
    }
    return QApplication::event(event);
}

// True means that the task has run to its end, and its exception, if it threw one, comes out here.
// False means that it did not run: there is no application, or it had not started in time. The
// timeout covers only the wait for the start: with 500 ms, a task that starts after 300 and takes
// 2000 returns true after about 2300.
bool CWinTarn::RunOnMainThread(const std::function<void()>& task, int startTimeoutMs)
{
    CWinTarn* app = GetApp();
    if (app == nullptr)
        return false;
    // On the main thread the task runs directly; posting it and waiting would block the very
    // thread that has to run it.
    if (QThread::currentThread() == app->thread())
    {
        task();
        return true;
    }

    // Shared, because after a timeout this call returns while the event may still be in the queue
    // and needs the flags.
    auto handOff = std::make_shared<HandOff>();
    QCoreApplication::postEvent(app, new HandOffEvent(handOff, &task, std::this_thread::get_id()));

    std::unique_lock<std::mutex> lock(handOff->mutex);
    auto started = [&] { return handOff->started; };
    // A negative timeout waits for the start without a limit.
    if (startTimeoutMs < 0)
        handOff->changed.wait(lock, started);
    else if (!handOff->changed.wait_for(lock, std::chrono::milliseconds(startTimeoutMs), started))
    {
        // Set while the mutex is held again, so the event finds it when it runs later and leaves
        // the task alone.
        handOff->dropped = true;
        return false;
    }
    // No time limit from here on: a started task uses this caller's objects, so returning early
    // would pull them away from under it.
    handOff->changed.wait(lock, [&] { return handOff->done; });
    if (handOff->error)
        std::rethrow_exception(handOff->error);
    return true;
}
