// The application object of the window layer: the Qt application, and the
// process-wide state the window layer shares: the user-interface flag, the
// count of open message boxes, the stack of open modal dialogs and the
// interface language. One exists while the program runs (main creates it).
#pragma once

#include <QApplication>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CWinDDE;
class QKeyEvent;
class CWinInstanceServer;
class CWinLanguageSupport;
class CWinMainFrame;
class CWinSmartRichEdit;
class QIcon;
class GApplicationBrain;

class CWinTarn : public QApplication
{
public:
    CWinTarn(int& argc, char** argv);
    ~CWinTarn() override;
    CWinTarn(const CWinTarn&) = delete;
    CWinTarn& operator=(const CWinTarn&) = delete;

    // The running application object, or null before it is made and after it is gone.
    static CWinTarn* GetApp();

    // Start-up: reads the command line, the program's folder and the
    // interface language, takes the single-instance lock (a second instance
    // asks whether to switch to the first: Yes sends it "raise" and ends this
    // one), makes the main frame and view through the document template and
    // shows the frame maximised. False ends the process.
    bool InitInstance();
    // Makes the main frame with its view (hidden); null when it cannot. Not
    // set, no window is made (tests of the start-up alone).
    void SetDocumentTemplate(std::function<CWinMainFrame*()> makeFrame) { mDocumentTemplate = std::move(makeFrame); }
    // The first paint of the main view: creates the application brain, tells
    // it whether another instance was running when this one started, applies
    // "/log" and "/noUI", and opens the document of the command line (a
    // relative path against the folder the program was started in) or the
    // start-up file of the preferences, or else a new default experiment.
    // It also starts listening for the system's sleep and wake-up and holds
    // the sleep delay, which keeps a suspend waiting until the devices have
    // stopped.
    void InitTheApplicationBrain();
    void DeleteTheApplicationBrain();
    // What makes the brain (tests give their own); null: the real one.
    void SetBrainMaker(std::function<GApplicationBrain*()> maker) { mBrainMaker = std::move(maker); }
    // The framework's end: the exit code.
    int ExitInstance(int exitCode);
    // Whether the program may end: the document's answer (it stops a
    // collection and offers to save changes); true without one.
    bool SaveAllModified();
    // The printer set-up dialog: true, with the landscape flag taken from
    // the chosen orientation, on OK.
    bool DoPageSetup();

    // Reads the parameters (the arguments after the program's name): the
    // document, whether to open or print it, the requested language, and
    // the flags the brain's start-up reads. InitInstance reads the
    // process's own.
    void ApplyCommandLine(const std::vector<std::wstring>& parameters);
    // The command line's document and what to do with it.
    std::wstring GetStartupPath() const { return mStartupPath; }
    bool IsOpenAtStart() const { return mOpenAtStart; }
    bool IsPrintAtStart() const { return mPrintAtStart; }
    // The request that selected the interface language ("Lang="), if any.
    std::wstring GetRequestedLanguage() const { return mRequestedLanguage; }
    // The program's icon at every size the support folder holds
    // (Icons/dunmar-rozo-<side>.png); empty when none is there.
    static QIcon LoadApplicationIcon();
    // Every window of the program shows the program's icon, and the desktop
    // finds the program's entry (dunmar-rozo.desktop) from its windows.
    void ApplyApplicationIcon();
    // The developer's Debug menu is on the menu bar only when the command
    // line asks for it ("/debug"): it holds commands that end the program.
    bool IsDebugMenuShown() const { return mDebugMenuShown; }
    void SetDebugMenuShown(bool shown) { mDebugMenuShown = shown; }
    // One pair of double quotes around the whole path goes; quotes inside
    // it are part of the name.
    static std::wstring RemoveEnclosingQuotes(const std::wstring& path);

    // The key routing before a key reaches its widget: with an in-place edit
    // open, Return (unless the edit keeps it), Escape and Delete go to it and
    // are consumed; otherwise, with a current page, the arrows and page keys
    // also go to the brain as 595. Nothing while a dialog or box is open.
    // True when the key is consumed.
    bool PreTranslateMessage(QKeyEvent* event);
    // The local server of the first instance; null in a second one.
    CWinInstanceServer* GetInstanceServer() const { return mInstanceServer.get(); }
    // The system is about to suspend (true) or has resumed (false): the
    // brain stops or reconnects its devices. The sleep delay is let go once
    // the devices have stopped and taken again after the resume.
    void OnPowerBroadcast(bool suspending);
    // Another instance of the program held the single-instance lock when
    // this one took its own.
    bool WasAnotherInstanceRunning() const { return mAnotherInstance; }

    // Start-up has finished and the main frame is shown: the page windows
    // take the mouse from then on.
    bool IsInitialised() const { return mInitialised; }
    void SetInitialised(bool initialised) { mInitialised = initialised; }

    // The show state the main frame first takes (CWinMainFrame's kShow...).
    int GetInitialShowCommand() const { return mInitialShowCommand; }
    void SetInitialShowCommand(int command) { mInitialShowCommand = command; }

    // Tells the clients of the live-readouts item that it changed.
    void PostDDEAdvise();
    // The data service for other programs, made at start-up; tests take it
    // away to run one of their own under its name.
    CWinDDE* GetDDE() const { return mDDE.get(); }
    std::unique_ptr<CWinDDE> TakeDDE();

    // --- Modal dialogs and message boxes (the heartbeat waits while any is open) ---
    void PushInDialogID(int dialogID);
    // Asserts that the stack is not empty; an empty stack stays empty.
    void PopInDialogID();
    // The innermost open dialog's id, 0 when none is open.
    int GetTopDialogID() const;
    int GetDialogIDCount() const { return static_cast<int>(mDialogIDs.size()); }
    void PushInAMessageBox();
    // Asserts that a box is open.
    void PopInAMessageBox();
    int GetOpenMessageBoxCount() const { return mOpenMessageBoxes; }

    // False when the program runs without user interface ("/noUI"): message
    // boxes answer at once and dialogs close themselves with OK.
    bool IsUIEnabled() const { return mUIEnabled.load(); }
    void SetUIEnabled(bool enabled) { mUIEnabled.store(enabled); }

    // Landscape confirmed in the print set-up (cleared by a portrait one),
    // and a print command running: together they turn the measured sheet.
    bool IsLandscapeChosen() const { return mLandscapeChosen; }
    void SetLandscapeChosen(bool landscape) { mLandscapeChosen = landscape; }
    bool IsPrinting() const { return mPrinting; }
    void SetPrinting(bool printing) { mPrinting = printing; }

    // The rich-edit control of the in-place edit running on the page, or
    // null; at most one runs at a time. keepsReturn: the control takes the
    // Return key itself (the key routing leaves it alone).
    CWinSmartRichEdit* GetCurrentInPlaceEdit() const { return mCurrentInPlaceEdit; }
    void SetCurrentInPlaceEdit(CWinSmartRichEdit* edit) { SetActiveRichEdit(edit, false); }
    void SetActiveRichEdit(CWinSmartRichEdit* edit, bool keepsReturn);
    void ClearActiveRichEdit() { SetActiveRichEdit(nullptr, false); }
    bool ActiveRichEditKeepsReturn() const { return mKeepsReturn; }
    // Gives the focus back to the active rich edit while it still exists.
    void FocusActiveRichEdit();

    // The application's main window, or null while there is none.
    CWinMainFrame* GetMainFrame() const;
    void SetMainFrame(CWinMainFrame* frame);

    // ISO code of the interface language, for example "en-US": the language
    // support's, the built-in language's before it exists.
    std::wstring GetLanguageISO() const;
    // The interface-language support, made when the application starts;
    // tests put one of their own in place and get the previous one back.
    CWinLanguageSupport* GetLanguageSupport() const { return mLanguageSupport.get(); }
    std::unique_ptr<CWinLanguageSupport> SetLanguageSupportForTesting(std::unique_ptr<CWinLanguageSupport> support);
    // The folder of the program file, ending with the separator.
    std::wstring GetApplicationFolder() const { return mApplicationFolder; }

    // --- The main thread ---
    static bool IsMainThread();
    // Runs the task on the main thread and waits for it. Called on the main
    // thread it runs at once. From another thread it is handed over; when the
    // main thread has not begun it within startTimeoutMs (negative: no limit),
    // or when no application exists, the task is dropped and false returned.
    // An exception thrown by the task is thrown on in the calling thread.
    static bool RunOnMainThread(const std::function<void()>& task, int startTimeoutMs);
    // The time allowed to the main thread to take over a dialog or box raised
    // on another thread, in milliseconds.
    static int GetHandOffTimeout() { return sHandOffTimeoutMs.load(); }
    static void SetHandOffTimeout(int milliseconds) { sHandOffTimeoutMs.store(milliseconds); }
    // While the main thread runs a task handed over by another thread, that
    // thread's id; otherwise a default id.
    static std::thread::id GetThreadServedByMainThread() { return sServedThread.load(); }

protected:
    // Runs the tasks handed over by other threads.
    bool event(QEvent* event) override;
    // The key routing of every key press of the application.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The "raise" request of a later instance.
    void RaiseMainFrame();

    GApplicationBrain* mBrain = nullptr;
    std::function<CWinMainFrame*()> mDocumentTemplate;
    std::function<GApplicationBrain*()> mBrainMaker;
    std::unique_ptr<CWinLanguageSupport> mLanguageSupport;
    std::unique_ptr<CWinDDE> mDDE;
    std::unique_ptr<CWinInstanceServer> mInstanceServer;
    std::wstring mStartupPath;
    std::vector<std::wstring> mParameters;
    std::wstring mRequestedLanguage;
    bool mOpenAtStart = false;
    bool mPrintAtStart = false;
    bool mDebugMenuShown = false;
    bool mKeyRoutingInstalled = false;
    bool mUSBKitSetUp = false;
    // The JotIO library is initialised once per process.
    bool mJotIOInitialised = false;
    bool mRoutingKey = false;
    bool mAnotherInstance = false;
    bool mInitialised = false;
    int mInitialShowCommand = 1;
    QPointer<QWidget> mMainFrame;
    std::atomic<bool> mUIEnabled{true};
    bool mLandscapeChosen = false;
    bool mPrinting = false;
    CWinSmartRichEdit* mCurrentInPlaceEdit = nullptr;
    bool mKeepsReturn = false;
    int mOpenMessageBoxes = 0;
    std::vector<int> mDialogIDs;
    std::wstring mApplicationFolder;

    static std::atomic<int> sHandOffTimeoutMs;
    static std::atomic<std::thread::id> sServedThread;
};
