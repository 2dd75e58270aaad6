// The application object of the window layer: the Qt application, and the
// process-wide state the window layer shares: the user-interface flag, the
// count of open message boxes, the stack of open modal dialogs and the
// interface language. One exists while the program runs (main creates it).
#pragma once

#include <QApplication>
#include <QPointer>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class CWinMainFrame;
class CWinSmartRichEdit;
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

    // Start-up before any window exists: the program's folder, the interface
    // language and the single-instance lock. False ends the process.
    bool InitInstance();
    // Creates the application brain, tells it whether another instance was
    // running when this one started, and applies the command line ("/log"
    // opens the diagnostic log, "/noUI" turns the user interface off).
    // It also starts listening for the system's sleep and wake-up and holds
    // the sleep delay, which keeps a suspend waiting until the devices have
    // stopped.
    void InitTheApplicationBrain();
    void DeleteTheApplicationBrain();
    // The system is about to suspend (true) or has resumed (false): the
    // brain stops or reconnects its devices. The sleep delay is let go once
    // the devices have stopped and taken again after the resume.
    void OnPowerBroadcast(bool suspending);
    // Another instance of the program held the single-instance lock when
    // this one took its own.
    bool WasAnotherInstanceRunning() const { return mAnotherInstance; }

    // The show state the main frame first takes (CWinMainFrame's kShow...).
    int GetInitialShowCommand() const { return mInitialShowCommand; }
    void SetInitialShowCommand(int command) { mInitialShowCommand = command; }

    // Tells the clients of the live-readouts item that it changed.
    void PostDDEAdvise();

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
    // null; at most one runs at a time.
    CWinSmartRichEdit* GetCurrentInPlaceEdit() const { return mCurrentInPlaceEdit; }
    void SetCurrentInPlaceEdit(CWinSmartRichEdit* edit) { mCurrentInPlaceEdit = edit; }

    // The application's main window, or null while there is none.
    CWinMainFrame* GetMainFrame() const;
    void SetMainFrame(CWinMainFrame* frame);

    // ISO code of the interface language, for example "en-US".
    std::wstring GetLanguageISO() const { return mLanguageISO; }
    void SetLanguageISO(const std::wstring& iso) { mLanguageISO = iso; }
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

private:
    GApplicationBrain* mBrain = nullptr;
    bool mAnotherInstance = false;
    int mInitialShowCommand = 1;
    QPointer<QWidget> mMainFrame;
    std::atomic<bool> mUIEnabled{true};
    bool mLandscapeChosen = false;
    bool mPrinting = false;
    CWinSmartRichEdit* mCurrentInPlaceEdit = nullptr;
    int mOpenMessageBoxes = 0;
    std::vector<int> mDialogIDs;
    std::wstring mLanguageISO = L"en-US";
    std::wstring mApplicationFolder;

    static std::atomic<int> sHandOffTimeoutMs;
    static std::atomic<std::thread::id> sServedThread;
};
