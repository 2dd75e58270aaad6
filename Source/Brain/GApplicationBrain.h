// The application object of the portable layer (object 2): it makes, owns
// and finally deletes every top-level object (preferences, data world,
// main-window model, source server, temporary-object holder, document,
// acquisition controller), opens and closes the maker's device libraries,
// and is the one entry of numbered commands, which it carries out or routes
// to the top-level objects. The platform application makes it once, after
// the main frame exists, and deletes it when the frame handles the quit.
//
// The top-level objects are single-instance objects whose ID is their type
// code; the brain reaches them by that ID, so routing finds whichever object
// holds it.
#pragma once

#include "GFileRef.h"
#include "GIntRect.h"
#include "GQZTTimer.h"
#include "GStdObject.h"
#include "SUndoRecord.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GDataBrowser;
class GDataWorld;
class GDocument;
class GMainWindow;
class GPage;
class GPreferences;
class GReplayWindow;
class GSourceServer;
class GTemporaryObjects;
class GTopLevelObjectFactory;
class GVideoSyncWindow;
class ZIVABrain;
class ZIVAInterface;
class ZIVASource;

class GApplicationBrain : public GStdObject
{
public:
    // The size of the memory kept back for showing an out-of-memory message.
    static constexpr std::size_t kEmergencyReserveSize = 10240;

    // Makes the top-level objects through the factory (see the .cpp for the
    // order of the start-up). Running out of memory while making them ends
    // the process after telling the user.
    explicit GApplicationBrain(const GTopLevelObjectFactory& factory);
    ~GApplicationBrain() override;

    const char* GetClassName() const override { return "GApplicationBrain"; }

    // "Dunmar Rozo".
    static std::wstring GetApplicationName();
    // "Software\Halvorn Software\" + the application name + "\".
    static std::wstring OSGetRegistryRoot();

    // --- The top-level objects (null while missing) ---
    GPreferences* GetPreferences() const { return mPreferences; }
    GDataWorld* GetDataWorld() const;
    // The data world; the brain and the data world must exist.
    static GDataWorld* GetRequiredAccessToDataWorld();
    GDocument* GetDocument() const;
    GMainWindow* GetMainWindow() const;
    GSourceServer* GetSourceServer() const;
    GTemporaryObjects* GetTemporaryObjects() const;
    // The acquisition controller: the one the factory made, unless a test
    // replaced it for a while (SetDUDBrain, which does not pass ownership).
    ZIVABrain* GetDUDBrainPtr() const { return mDUDBrain; }
    void SetDUDBrain(ZIVABrain* controller) { mDUDBrain = controller; }

    // --- Pages and windows ---
    // The document's current page; null without a document or page.
    GPage* GetCurrentPage() const;
    // The first selected object of the current page, which is the page
    // itself when nothing is selected on it; null without a current page.
    virtual GStdObject* GetFirstSelectedObject() const;
    // Its ID, 0 without a current page.
    int GetFirstSelectedObjectID() const;
    // Whether the current page is being drawn for printing, a preview or a
    // bitmap copy rather than to the screen.
    bool IsPrintingCurrentPage() const;
    // The main-window model's windows; null without the model.
    GDataBrowser* GetDataBrowser() const;
    // The replay window (object 9), null while it does not exist.
    GReplayWindow* GetReplayWindow() const;
    // The data world's regular data sets (shown in the data browser, neither
    // FFT nor histogram) in child order; none without a data world.
    std::vector<int> GetShownDataSetIDs() const;
    GVideoSyncWindow* GetVideoSyncWindow() const;
    // The interface window of the device source.
    ZIVAInterface* GetDUDInterface(ZIVASource* source) const;
    // The utility window with the ID: its visibility, its rectangle (empty
    // for another object), and setting it (ignored when left equals right).
    bool IsUtilityWindowVisible(int id) const;
    GIntRect GetUtilityWindowRect(int id) const;
    void SetUtilityWindowRect(int id, const GIntRect& rect);
    // Sends the window 164 (show) or 165 (hide).
    void ShowUtilityWindow(int id, bool show);

    // --- Memory kept back for the out-of-memory message ---
    // Frees any reserve and allocates a new one.
    void AllocateEmergencyReserve();
    // Frees the reserve; a second call frees nothing.
    void ReleaseEmergencyReserve();
    bool HasEmergencyReserve() const { return mEmergencyReserve != nullptr; }

    // --- State ---
    // 0 automatic, 1 manual sensor configuration.
    int GetSensorSetupMode() const { return mSensorSetupMode; }
    void SetSensorSetupMode(int mode) { mSensorSetupMode = mode; }
    // Set by the platform application right after making the brain when
    // another instance of the program was running when this one started.
    bool IsAnotherInstanceRunning() const { return mAnotherInstance; }
    void SetAnotherInstanceRunning(bool running) { mAnotherInstance = running; }
    int GetPreventSleepCount() const { return mPreventSleepCount; }
    bool IsSystemSleeping() const { return mSystemSleeping; }
    // The library handle of the maker's RKIO library (0: absent) and the
    // millisecond tick right after it was opened.
    static std::uint32_t GetRKIOHandle() { return sRKIOHandle; }
    static std::uint32_t GetStartTime() { return sStartTime; }

    // --- Commands ---
    // The one entry of numbered commands: the brain carries out some ids
    // itself, hands fixed sets to one top-level object each and offers every
    // other id to them all (RouteToTopLevelObjects). Main thread only.
    int Message(int message, void* data) override;
    // The data world, document, main-window model, source server and
    // temporary-object holder in turn until one answers non-zero (the
    // answer); then the acquisition controller always, its answer dropped.
    int RouteToTopLevelObjects(int message, void* data);
    // Passed to the data world, document, source server, main-window model,
    // temporary-object holder and controller in turn; the brain itself is
    // left out.
    int MessageToTaggedObjects(int message, void* data) override;
    int MessageToUntaggedObjects(int message, void* data) override;

    // --- Reading a document ---
    // The document file is read as the brain's own object: its "Document"
    // element goes to the document; other tags to the base, except an ID,
    // which would renumber the brain.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // A line of equals signs, the brain's own trace, then every top-level
    // object's (message 57 through the routing).
    void DebugTrace() override;

    // --- Undo ---
    // Records one undo step, taken before the change; with includeDataWorld
    // the step holds the data world, with endEdits in-place edits are
    // committed into it. Whether or not a step is kept (UndoLevels 0 keeps
    // none), the redo stack is emptied, the document is marked modified and
    // 568 goes through the routing. Nothing at all while a step is being
    // restored.
    virtual void RecordComboUndo(const std::wstring& label, bool includeDataWorld, bool endEdits);
    // Restores the newest undo (redo) step, after keeping the present state
    // as the newest redo (undo) step under the same label.
    void DoAppUndo();
    void DoAppRedo();
    void ClearUndoAndRedo();
    void ClearRedo();
    // Removes the newest undo record, when there is one (a step recorded by
    // an operation that was then abandoned).
    void DropLastUndoRecord();
    // Marks every record of both stacks modified (after a save).
    virtual void MarkUndoRecordsModified();
    // Removes the oldest undo records until at most UndoLevels remain.
    void TrimUndo();
    // The Undo and Redo menu texts, naming the newest step (ZUZI_BLANK when
    // there is none).
    std::wstring GetUndoMenuText() const;
    std::wstring GetRedoMenuText() const;
    const std::deque<SUndoRecord>& GetUndoStack() const { return mUndoStack; }
    const std::deque<SUndoRecord>& GetRedoStack() const { return mRedoStack; }

    // --- New experiment, preferences, imports ---
    void OnFileNew();
    void OnFileUserPreferences();
    // Puts each imported data set (the newest one without a list) on a
    // graph: its second column that holds values against its first.
    virtual void EnsureImportIsGraphed(const std::vector<int>* dataSetIDs);
    // Puts each (X column, Y column) pair of remotely logged data on a
    // graph of the document that suits it, making one when none does and
    // mayCreateGraph is set.
    virtual void EnsureColumnsAreGraphed(const std::vector<std::pair<int, int>>& columnPairs,
                                         bool mayCreateGraph);

    // --- Footers of printed pages ---
    // The footer of the page, from the footer preferences; empty while
    // footers are off.
    std::wstring GetFooterString(GPage* page);
    // The footer of the printed page with the number; while footers are
    // off, the page-number text when numberOnly is set, else empty.
    std::wstring GetNumberedFooterString(int pageNumber, bool numberOnly);

    // --- Autosave ---
    // While a collection runs the document is saved every few minutes into
    // a recovery file in the private temporary folder, the cells of its
    // columns into a binary companion beside it (the recovery path + ".bin").
    // An instance started while another ran uses a recovery name carrying
    // its process ID, so that it never touches the first one's file.
    //
    // The recovery file's reference, rebuilt: untitled (opening it makes the
    // document stationery), and an empty path when there is no temporary
    // folder, which leaves autosave off for the run.
    GFileRef GetAutoSaveFileRef();
    // The recovery file name of a second instance of the process ID: the
    // ID joined to the name's stem ("Name-1234.ext").
    static std::wstring GetRecoveryFileNameOfProcess(const std::wstring& name, int processID);
    // At the start and stop of a collection. The stop asks for a last
    // recovery save (133, posted) when the document is modified and the
    // timer was running.
    void StartAutoSaveTimer();
    void StopAutoSaveTimerAndSave();
    // Message 369, the timer's tick: posts 133 once the interval
    // (ZUZI_AUTOSAVE_INTERVAL_MINUTES, whole minutes) has passed since the
    // last save, counting the first from one interval after the start.
    void CheckForTimeToAutoSave();
    // Message 133: the recovery save; the document stays modified and keeps
    // its name, and no recent-file entry is made.
    void DoAutoSaveToFile();
    // Message 370 at the start: a first instance offers a recovery file left
    // behind (its own, then those of second instances no longer running) to
    // be opened or deleted; empty ones go without a question.
    void HandleAutoSaveFileOnInit();
    // Deletes the recovery document, its companion and the extra recovery
    // files inside the temporary folder (files elsewhere are the user's and
    // stay); true when everything that existed was deleted.
    virtual bool DeleteAutoSaveFile();
    const GQZTTimer& GetAutoSaveTimer() const { return mAutoSaveTimer; }
    std::int64_t GetLastAutoSaveTime() const { return mLastAutoSaveTime; }
    // Filled by message 134 (movie and picture objects append their media
    // paths); emptied by DeleteAutoSaveFile.
    std::vector<std::wstring>& GetExtraRecoveryFiles() { return mExtraRecoveryFiles; }

    // --- Quit and platform hooks ---
    // The first half of quitting (message 1): in-place edits end, the
    // devices stop and are disconnected, the acquisition settings and the
    // main window's placement go into the preferences, which are written,
    // and the quit message is posted to the main frame, whose handler
    // deletes the brain. The brain is intact when this returns.
    void DoQuit();
    // Nothing on this platform asks the application to quit this way.
    void OSPerformUserQuit();
    // The main window's normal rectangle and whether it is maximised (or
    // minimised); false, leaving both, when the platform cannot tell.
    bool OSGetMainWindowPlacement(GIntRect* rect, bool* maximised);
    // Maximised when asked or when the rectangle is empty; the same show
    // state becomes the application's initial one.
    void OSSetMainWindowPlacement(const GIntRect& rect, bool maximised);
    // Posts the private quit message (1147) to the main frame.
    void OSPostQuitToMainWindow();
    // Has the platform application post the live-readouts advise.
    void OSPostDDEAdvise();
    // Shows the mouse cursor of the type: 0 the arrow, 49 the wait cursor,
    // the others the page's pointers, handles and column cursors. Types 26,
    // 27 and those outside 0 to 51 are internal errors.
    static void OSSetCursorType(int type);
    // Whether the main window may be redrawn now; drawing in bursts faster
    // than the window can show them only holds the program up.
    virtual bool OSCanUpdateUI();
    // The main-window model has a frame with an active view.
    bool IsMainViewActive() const;
    bool AreMoviesSupported() const;
    // A modal dialog or a message box is open.
    bool OSIsUIBusy() const;

    // --- Sleep ---
    // Called in pairs around work during which the computer must stay
    // awake: the system is asked to stay awake exactly while the count is
    // above 0. Allowing sleep with the count at 0 tells the system again
    // that it may sleep. A ZUZI_QA_TEST_OVERRIDE_PREVENT_SLEEP setting whose
    // integer part is not 0 turns both off.
    void PreventSleep();
    void AllowSleep();
    void OSPreventSleep();
    void OSAllowSleep();
    // The system is suspending: the controller stops collecting and its
    // devices, and device work is left out until HandleWakeup.
    void HandleSleepDemand();
    // The system has resumed: the controller reconnects its devices.
    void HandleWakeup();

    // --- Diagnostic log ---
    // Closes an open log, or opens one, telling the user either way.
    void ToggleLogFile();

protected:
    // The top-level object of the single-instance type, or null.
    static GStdObject* GetTopLevelObject(int type);

    GPreferences* mPreferences = nullptr;

private:
    void CreateTopLevelObjects(const GTopLevelObjectFactory& factory);
    void CreateDocument(const GTopLevelObjectFactory& factory);
    // Out of memory while making the top-level objects: deletes those that
    // exist, tells the user and ends the process.
    [[noreturn]] void QuitForLackOfMemory(const std::exception& exception, bool withDocument);
    // Message 142: a new default experiment.
    void NewDefaultExperiment();
    // A record of the present state for an undo or redo step.
    SUndoRecord MakeUndoRecord(const std::wstring& label, bool includeDataWorld, bool endEdits);
    // Undo (from the undo stack to the redo stack) or redo (the other way,
    // trimming the undo stack).
    void StepBack(std::deque<SUndoRecord>& from, std::deque<SUndoRecord>& to, bool trimTo);
    // The UndoLevels preference, at most kMaxUndoLevels.
    std::size_t UndoLevels() const;
    // The footer of a page with the title page's title (none for null) and
    // the page number; the preferences must exist.
    std::wstring BuildFooter(const GPage* titlePage, unsigned pageNumber) const;
    // Messages 154 and 155, 156, 158.
    int ImportFromTarvik();
    int ExportData(int message);
    // Another instance of the program holds the single-instance lock now.
    static bool OSIsAnotherInstanceHoldingLock();
    // This process's ID, and whether a process of the ID runs now (one of
    // another user too).
    static int OSGetProcessID();
    static bool OSIsProcessRunning(int processID);
    // The recovery file, its companion and the extra files inside the
    // temporary folder; DeleteAutoSaveFile's steps for any recovery file.
    bool DeleteRecoveryFiles(const GFileRef& recovery);
    // The recovery files to offer at the start: this name's own when it
    // exists, then those of second instances that no longer run.
    std::vector<GFileRef> GetRecoveryFilesToOffer();

    GDataWorld* mDataWorld = nullptr;
    GMainWindow* mMainWindow = nullptr;
    GSourceServer* mSourceServer = nullptr;
    GTemporaryObjects* mTemporaryObjects = nullptr;
    GDocument* mDocument = nullptr;
    ZIVABrain* mCreatedDUDBrain = nullptr;
    ZIVABrain* mDUDBrain = nullptr;

    std::deque<SUndoRecord> mUndoStack;
    std::deque<SUndoRecord> mRedoStack;
    std::vector<std::wstring> mExtraRecoveryFiles;
    GQZTTimer mAutoSaveTimer;
    std::int64_t mLastAutoSaveTime = 0;
    GFileRef mAutoSaveFileRef;
    // Traced once when there is no temporary folder.
    bool mNoAutoSaveFolderTraced = false;

    std::unique_ptr<char[]> mEmergencyReserve;
    bool mAnotherInstance = false;
    int mPreventSleepCount = 0;
    bool mSystemSleeping = false;
    // The folder the last export of this run went to, where the next starts.
    std::wstring mLastExportFolder;
    int mSensorSetupMode = 0;

    static std::uint32_t sRKIOHandle;
    static std::uint32_t sStartTime;
};

// The single application brain: null before it is made and from the moment
// its destruction has deleted the main-window model.
GApplicationBrain* GetAppBrain();
// The brain's preferences; the brain and its preferences must exist.
GPreferences* GetAppPrefs();
// The acquisition controller, null without a brain or a controller; when
// required, their absence is an internal error.
ZIVABrain* GetDUDBrain(bool required);
// The current page; when required, the brain and the page must exist.
GPage* GetCurrentPage(bool required);
