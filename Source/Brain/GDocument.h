// The open experiment file (object 5, made and owned by the application
// brain for its whole life): its pages (the children, in page order), the
// current page, the user's math constants, the settings saved with the file,
// its file reference and name, and the modified flag. The data sets are the
// data world's; the document only writes and reads them with the file.
#pragma once

#include "GFileRef.h"
#include "GIntRect.h"
#include "GRealRect.h"
#include "GStdObject.h"
#include "SMathConstant.h"

#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

class GApplicationBrain;
class GCellVector;
class GFileIO;
class GPage;
class GProgressMonitor;

class GDocument : public GStdObject
{
public:
    // What an import of another document brought in: the data sets added,
    // in file order, and the renumbered ID of the file's graph base column
    // (0 when it names none).
    struct SImportResult
    {
        std::vector<int> dataSetIDs;
        int baseColumnID = 0;
    };

    // The settings of a new document and pi; with createFirstPage also the
    // first page, shown, and the file name shown in the caption.
    explicit GDocument(bool createFirstPage);
    ~GDocument() override;

    const char* GetClassName() const override { return "GDocument"; }

    // Refreshes the file-name display; true.
    bool OSInitialize() override;

    // Empties the document for a new experiment or before a file is read:
    // no pages, no data, pi alone, the file settings reset, nothing modified.
    // The caller makes the first page or reads a file.
    void ClearCurrentFile();

    // --- The page-object factory ---
    // A new page (69) or page object (70 to 94) with the parent, its
    // off-screen bitmaps made; null for any other code. The parent does not
    // hold it yet: the caller inserts it.
    static GStdObject* CreateGUIObjectOfType(int type, GStdObject* parent);

    // --- Pages: the document's children, in page order ---
    // A page of the document with the default page bounds, not inserted.
    virtual GPage* CreatePage();
    // Appends a page, makes it current and shows it.
    void CreateInitialPage();
    // The page at the index; the first page for an index at or beyond the
    // page count; null without pages.
    GPage* GetPagePtr(unsigned index) const;
    int GetPageCount() const;
    // The page at the current page index (the first while it is -1).
    GPage* GetCurrentPage() const;
    int GetCurrentPageID() const;
    int GetCurrentPageIndex() const { return mCurrentPageIndex; }
    // Ignores -1 and indexes at or beyond the page count. With notify the
    // old page finishes its work and hides, the new one shows, and the
    // brain hears 375 with the new page, then 186.
    void SetCurrentPageIndex(int index, bool notify);
    // 1-based position of the page; the page count + 1 for another ID.
    int GetPageNumber(int pageID) const;
    // The page that holds the object, 0 when none does.
    int GetPageIDOfObject(int objectID) const;
    // The page objects of the type on every page, page by page.
    std::vector<int> GetObjectIDsOfType(int type) const;
    // The label of a page in page lists and menus: its number and, when it
    // has one, its title. Empty without pages.
    std::wstring GetPageMenuName(unsigned index) const;
    // The Add Page command: the dialog, then a blank page, a page with a new
    // data set and its graph, or a copy of the current page, before or after
    // the current page.
    void AddNewPage();
    // The Delete Page command; the last page is never deleted.
    void DoDeleteCurrentPage();

    // --- File name and modified flag ---
    bool IsModified() const { return mModified; }
    // Nothing when the flag has the value already; otherwise stores it and
    // refreshes the file-name display, and when it clears, the undo records
    // count as modified.
    void SetModified(bool modified);
    // The name the document is shown by: its file's name, or the default
    // name with the native extension for a document without a file (or a
    // template).
    std::wstring GetUserFileName() const;
    // The main frame's caption: the application name, " - ", the platform
    // document's title, and "*" while modified. The main frame must exist.
    void OSUpdateUserFileNameDisplay();
    // The platform document takes the name (the default name when empty) as
    // its path, adding it to the recent files when asked; its title follows.
    void OSSetDocumentTitle(const std::wstring& name, bool addToRecent = true);
    const GFileRef& GetFileRef() const { return mFileRef; }
    void SetFileRef(const GFileRef& ref) { mFileRef = ref; }
    // The file-name text; empty when the document was never named.
    std::wstring GetFileName() const { return mFileName; }
    void SetFileName(const std::wstring& name) { mFileName = name; }
    bool IsOpenedAsStartupFile() const { return mOpenedAsStartupFile; }
    void SetOpenedAsStartupFile(bool startup) { mOpenedAsStartupFile = startup; }
    bool CountsAsNewFile() const { return mCountsAsNewFile; }
    void SetCountsAsNewFile(bool isNew) { mCountsAsNewFile = isNew; }
    bool IsOpenedByUser() const { return mOpenedByUser; }
    void SetOpenedByUser(bool byUser) { mOpenedByUser = byUser; }
    // Whether sensors found on connected interfaces are set up by
    // themselves while this document is open.
    bool IsAutomaticSetupEnabled() const;
    // The starting folders of the open and save dialogs.
    std::wstring GetLastOpenFolder() const { return mLastOpenFolder; }
    void SetLastOpenFolder(const std::wstring& folder) { mLastOpenFolder = folder; }
    std::wstring GetLastSaveFolder() const { return mLastSaveFolder; }
    void SetLastSaveFolder(const std::wstring& folder) { mLastSaveFolder = folder; }
    std::wstring GetLastImportFolder() const { return mLastImportFolder; }
    void SetLastImportFolder(const std::wstring& folder) { mLastImportFolder = folder; }

    // --- File settings ---
    // The program-wide angle unit: radians (the default) or degrees. Read on
    // collection threads too (a reading's unit conversion), hence atomic.
    static bool UseRadians();
    static void SetUseRadians(bool useRadians);
    int GetNumDerivativePoints() const { return mNumDerivativePoints; }
    int GetNumSmoothingPoints() const { return mNumSmoothingPoints; }
    // Stored within 3 to 97.
    void SetNumDerivativePoints(int points);
    void SetNumSmoothingPoints(int points);
    bool GetShowZeroOnToolbar() const { return mShowZeroOnToolbar; }
    // An automatic change (the program's, not the user's or a file's)
    // remembers that the program showed the button; any other forgets it.
    void SetShowZeroOnToolbar(bool show, bool automatic);
    bool IsZeroShownAutomatically() const { return mZeroShownAutomatically; }
    bool GetShowGraphMatchOnToolbar() const { return mShowGraphMatchOnToolbar; }
    void SetShowGraphMatchOnToolbar(bool show) { mShowGraphMatchOnToolbar = show; }
    bool GetGraphMatchUseConstant() const { return mGraphMatchUseConstant; }
    void SetGraphMatchUseConstant(bool use) { mGraphMatchUseConstant = use; }
    bool GetGraphMatchUseLinear() const { return mGraphMatchUseLinear; }
    void SetGraphMatchUseLinear(bool use) { mGraphMatchUseLinear = use; }
    bool GetGraphMatchUseQuadratic() const { return mGraphMatchUseQuadratic; }
    void SetGraphMatchUseQuadratic(bool use) { mGraphMatchUseQuadratic = use; }
    int GetGraphMatchNumSections() const { return mGraphMatchNumSections; }
    void SetGraphMatchNumSections(int sections) { mGraphMatchNumSections = sections; }
    bool IsStationery() const { return mStationery; }
    void SetStationery(bool stationery) { mStationery = stationery; }
    int GetMathType() const { return mMathType; }
    void SetMathType(int type) { mMathType = type; }
    bool GetAllowOptionsDialogs() const { return mAllowOptionsDialogs; }
    void SetAllowOptionsDialogs(bool allow) { mAllowOptionsDialogs = allow; }
    bool GetAllowAutoCurveFit() const { return mAllowAutoCurveFit; }
    void SetAllowAutoCurveFit(bool allow) { mAllowAutoCurveFit = allow; }
    bool GetSensorConflictEnabled() const { return mSensorConflictEnabled; }
    void SetSensorConflictEnabled(bool enabled) { mSensorConflictEnabled = enabled; }
    // Radians, 7 derivative and smoothing points, zero and graph-match
    // buttons off, sensor conflicts checked, graph match with constant and
    // linear shapes in 3 sections.
    void ResetFileSettings();
    // The File Settings command (message 140): on OK the settings are stored,
    // the document is modified only when one of them changed, and messages
    // 186 and 141 go out.
    void EditFileSettings();
    // Set by message 240 (the autoscale commands).
    bool GetAutoscale() const { return mAutoscale; }
    void SetAutoscale(bool autoscale) { mAutoscale = autoscale; }

    // Every page takes the proportions of the main window's client area at
    // the current page's width (new pages too) and its objects are fitted
    // into the page's new shape. Nothing without a current page or while
    // the page or the client area is empty.
    void UseEntireWindow();
    // The shape UseEntireWindow gives the pages now; empty when it would
    // change nothing (no current page, no main window, an empty page or
    // client area).
    GRealRect GetEntireWindowPageShape() const;
    // After a read: every page takes the page size the file gave (a usable
    // one: numbers, an area, within the largest page shown), the objects
    // keeping their bounds, and new pages take it too; without one, the
    // window's shape. The window shows the page scaled to fit it.
    void TakeFilePageSize();
    // Every page's objects, laid out for a page of the rectangle, are scaled
    // to the page's present rectangle.
    void FitObjectsIntoPossibleResizedWindow(const GRealRect& oldRect);

    // --- Undo snapshots ---
    // Writes a snapshot of the pages, the non-device sources, the
    // selection, the math constants, the sensors' units and the trigger and
    // output settings into the stream; with includeData also the data sets,
    // whose cells go into cells (one per column, in the data world's column
    // order). With endEdits in-place edits are committed first and opened
    // again afterwards.
    void CreateUndo(std::wostream& stream, std::vector<GCellVector>& cells, bool includeData, bool endEdits);
    // Replaces the pages (and with includeData the data sets, which take
    // the cells) by the snapshot; with giveSensorsColumns the sensors get
    // their columns back. Nothing without a stream.
    void RestoreUndo(std::wistream* stream, std::vector<GCellVector> cells, bool includeData,
                     bool giveSensorsColumns);

    // --- What the file says of itself ---
    // The codes of the program that wrote the file read; -1 after clearing.
    int GetCreatorOS() const { return mCreatorOS; }
    void SetCreatorOS(int code) { mCreatorOS = code; }
    int GetCreatorApp() const { return mCreatorApp; }
    void SetCreatorApp(int code) { mCreatorApp = code; }
    // The product version text of the program that wrote the file being
    // read (its Version tag); empty before one is read.
    std::wstring GetFileVersion() const { return mFileVersion; }
    void SetFileVersion(const std::wstring& version) { mFileVersion = version; }
    std::wstring GetFileBuildDate() const { return mFileBuildDate; }
    // The build date-time of the program that wrote the document (its
    // ApplicationBuildDateTime tag).
    std::wstring GetApplicationBuildDateTime() const { return mFileBuildDate; }
    void SetFileBuildDate(const std::wstring& date) { mFileBuildDate = date; }
    std::wstring GetAbsoluteVersion() const { return mAbsoluteVersion; }
    void SetAbsoluteVersion(const std::wstring& version) { mAbsoluteVersion = version; }
    std::wstring GetCreationDateTime() const { return mCreationDateTime; }
    void SetCreationDateTime(const std::wstring& date) { mCreationDateTime = date; }
    // The identity text written under FileIDString: made new with the
    // document, replaced by the one of a document read.
    std::wstring GetFileIDString() const { return mFileIDString; }
    void SetFileIDString(const std::wstring& text) { mFileIDString = text; }
    // The page bounds (inches) and the screen (pixels) of the file read.
    GRealRect GetFilePageBounds() const { return mFilePageBounds; }
    void SetFilePageBounds(const GRealRect& bounds) { mFilePageBounds = bounds; }
    GIntRect GetFileScreenRect() const { return mFileScreenRect; }
    void SetFileScreenRect(const GIntRect& rect) { mFileScreenRect = rect; }
    // Equations of the user's own curve fits and their descriptions, pairwise.
    std::vector<std::wstring> GetCustomCurveFits() const { return mCustomCurveFits; }
    std::vector<std::wstring> GetCustomCurveFitDescriptions() const { return mCustomCurveFitDescriptions; }
    void SetCustomCurveFits(const std::vector<std::wstring>& fits,
                            const std::vector<std::wstring>& descriptions);
    // Whether the document being read was written by a program older than
    // the version given for the kind of program that wrote it (creator codes
    // 2, 1 and 0, in this order).
    virtual bool IsReadingFileOlderThan(const std::wstring& forCreator2, const std::wstring& forCreator1,
                                        const std::wstring& forCreator0) const;
    // Why part of the document being read was not taken, for the user:
    // opening a file empties it, objects that meet bad content set it.
    std::wstring GetReadErrorText() const { return mReadErrorText; }
    void SetReadErrorText(const std::wstring& text) { mReadErrorText = text; }
    // Tells the user of a read that met damage: the message (none for a
    // read that was otherwise whole), then the read-error text when there
    // is one. Nothing is shown when both are empty.
    void ReportDamagedRead(const std::wstring& message) const;
    // Flipped by every FileCoherence tag read.
    bool IsCoherent() const { return mCoherent; }
    void SetCoherent(bool coherent) { mCoherent = coherent; }
    // The table and cell selected when the file was saved, restored after
    // opening: object ID 0 for none.
    void GetTableSelectionToRestore(int& tableID, int& columnID, int& row) const;
    void SetTableSelectionToRestore(int tableID, int columnID, int row);

    // --- Math constants (pi first) ---
    std::vector<SMathConstant> GetMathConstants() const { return mMathConstants; }
    // Replaces the list as a whole (the caller records the undo step and
    // announces the change).
    void SetMathConstants(const std::vector<SMathConstant>& constants) { mMathConstants = constants; }
    // Copies the constant of the name to out when given; with several of the
    // same name the last one. False when none has the name.
    bool GetMathConstant(const std::wstring& name, SMathConstant* out) const;
    // The index of the last constant of the name in the list, -1 when none.
    static int FindMathConstantIndex(const std::vector<SMathConstant>& constants, const std::wstring& name);
    // Appends a constant under a name no other constant has (the counter's
    // numbers appended until none has it); returns that name.
    std::wstring AddMathConstant(const std::wstring& name, double value, double increment,
                                 const std::wstring& units);
    // Updates the first constant of the name and announces it (613 with the
    // former list); a zero increment becomes a tenth of the value, one too
    // small or negative 1.0. Nothing when no constant has the name.
    void SetMathConstantValue(const std::wstring& name, double value, double increment,
                              const std::wstring& units);
    // Appends pi unless a constant has its name.
    void AddPiConstant();
    // False for pi at index 0.
    static bool CanChangeMathConstant(const std::vector<SMathConstant>& constants, int index);
    // The first user-parameter name no constant has (the last one when all
    // are taken).
    std::wstring GetPhotogateConstantName() const;
    // Drops the default-named constants that nothing uses (229 asks each);
    // those that stay take the first user-parameter names without gaps,
    // announced by one 230 each, then 231 with the former indexes. Nothing
    // changes and nothing more is sent when every constant is in use.
    void RemoveUnreferencedUserParameters();

    // --- Opening and saving ---
    // Replaces the experiment by a native document file: stops a running
    // collection after asking (No: true, nothing else happens), offers to
    // save unsaved changes, asks for the file when ref is null, empty or a
    // folder (where the dialog then starts), refuses ".vrk" files, reads the
    // file with colliding IDs renumbered and shows its first page. A file
    // that cannot be parsed is reported and a new experiment takes its
    // place (still true). False when a dialog or the question was cancelled,
    // or the file could not be opened: the experiment is then unchanged.
    // Works on a copy of ref. displayName empty: the file's name.
    bool OpenFile(const GFileRef* ref, bool startupFile, std::wstring displayName, bool rememberAsRecent);
    // Writes the document to target (null: its own file). purpose: 0 a user
    // save, 1 the recovery document, 2 a file for the handheld family. True
    // when the file was written and completed; failures are reported, and
    // the previous file stays as it was. A user save whose file cannot be
    // made offers the Save As dialog (then the result of that save).
    bool DoSaveCurrentFile(int purpose, bool stationery, const GFileRef* target, std::wstring displayName,
                           bool showProgress, bool clearModified);
    // Saves under a name chosen in the save dialog of fileKind, or given as
    // target (then the document keeps its own file reference). False when
    // the dialog was cancelled or the write failed.
    bool SaveAs(int purpose, unsigned fileKind, const GFileRef* target, std::wstring displayName,
                bool rememberAsRecent);
    // Asked before the experiment is closed or replaced: true when it may
    // go (saved, or the user chose not to save), false to keep it.
    bool SaveModified();

    // --- Importing another native document ---
    // Brings the data sets, calculated-column sources and graph base column
    // of another native file (fileKind 0) or handheld file (2, whose event
    // column takes the names of this program's) into the experiment; its
    // pages, settings and device set-up are left out. Without an existing
    // file the user chooses one. Histogram and FFT data sets are dropped;
    // without keepColors the columns get new colours. Empty when the user
    // keeps a running collection, cancels, or the file does not open.
    SImportResult OnFileImportDunmarPro(unsigned fileKind = 0, const GFileRef* file = nullptr,
                                        void* unused = nullptr, bool recordUndo = true,
                                        bool keepColors = true);

    // --- Printing ---
    // The current page, with or without the print dialog.
    void OnFilePrint(bool withPrintDialog);
    void OnFilePrintOptions();
    // The printing-options dialog on a copy of the preferences' print
    // settings; on OK they are stored and written. False on Cancel.
    bool DoPrintingOptions();
    void OnFilePrintTableData();
    void OnFilePrintGraph();
    // The platform view prints the current page, with or without the print
    // dialog; the page is then redrawn.
    virtual void OSPrint(bool withPrintDialog);

    // --- The handheld's files and the movies ---
    // Adapts a document made on the handheld family; fileName is used in
    // the warning text only.
    void CleanupSolvantaDifferences(const std::wstring& fileName);
    // Deletes every movie page object synchronised with the data set.
    void DeleteMoviesOfDataSet(int dataSetID);
    // Every page deletes those of the objects that are its own.
    void DeleteGUIObjects(const std::vector<int>& objectIDs);

    // --- The Document section of the native file ---
    // Writes the whole section at the writer's current depth: the settings,
    // the pages, the data sets, the source server and the controller.
    void WriteToXDUDStream(std::wostream& stream) override;
    // Reads the section after its start tag up to its end tag; then every
    // object of the current page is redrawn and marked stale.
    void ReadFromFile(GFileIO& reader) override;
    // One tag of the section; true when it was consumed.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // The six tags of every math constant, in list order.
    void WriteMathConstants(std::wostream& stream);
    // Around a save: the current page's maximised tables take their normal
    // bounds (remembering it), and afterwards maximise again. Nothing
    // without a current page.
    void RestoreMaximizedTables();
    void RemaximizeTables();
    // True only while an undo snapshot is being restored: the snapshot-only
    // tags are honoured then and passed over anywhere else.
    bool IsRestoringUndo() const { return mRestoringUndo; }
    void SetRestoringUndo(bool restoring) { mRestoringUndo = restoring; }

    // --- Saving ---
    // What the document is being written for, for the length of one write:
    // 0 a user save, 1 the auto-save recovery document, 2 a file for the
    // handheld interface family, 3 an undo snapshot.
    int GetSavePurpose() const { return mSavePurpose; }
    void SetSavePurpose(int purpose) { mSavePurpose = purpose; }
    // The path that paths written relative to the document are relative
    // to: the file a user save (or a save for the handheld) is writing now,
    // else the document's own file.
    std::wstring GetPathForRelativeLinks() const
    {
        return mWritingPath.empty() ? mFileRef.GetPath() : mWritingPath;
    }
    // The progress monitor of a save that shows one, null otherwise; owned.
    GProgressMonitor* GetSaveProgressMonitor() const { return mSaveProgressMonitor; }
    void SetSaveProgressMonitor(GProgressMonitor* monitor);
    // During a save: the user's decimal mark is not a period.
    bool GetDecimalMarkChanged() const { return mDecimalMarkChanged; }
    void SetDecimalMarkChanged(bool changed) { mDecimalMarkChanged = changed; }
    // Set before a document is read; a column that reads its live-readout
    // setting clears it.
    bool GetNoLiveReadoutSettings() const { return mNoLiveReadoutSettings; }
    void SetNoLiveReadoutSettings(bool none) { mNoLiveReadoutSettings = none; }

    // The document's commands and queries (see GDocumentMessages.cpp); ids
    // it does not handle go to the base handler, then, when that answers 0,
    // to every page.
    int Message(int message, void* data) override;
    void DebugTrace() override;

private:
    enum class EWriteOutcome
    {
        kWritten,
        kFailed,
        kNotOpened
    };
    // The write of DoSaveCurrentFile without its offer of another name.
    EWriteOutcome WriteDocumentFile(int purpose, bool stationery, const GFileRef* target,
                                    const std::wstring& displayName, bool showProgress, bool clearModified);
    // Message 17: saves the document with the stationery flag.
    void SaveAsStationery();
    // Message 143: the file-name text; null or empty names the document
    // untitled.
    void SetFileNameText(const std::wstring* name);
    // Message 612: the math-constants dialog, and the change as one undo step.
    void EditMathConstants();
    // OpenFile after a read that left no experiment: a new one takes its
    // place. True when the document is then to be named untitled. damaged:
    // the reader found the file damaged or cut short. outOfMemory: the read
    // ran out of memory, which is said instead; what it read is freed.
    bool RecoverFromBadRead(GFileRef& file, bool startupFile, bool damaged, bool outOfMemory = false);
    // Called from a handler around a read (open, undo, import): a failure of
    // the file layer is shown and the read ends there; so is lack of memory,
    // with the reserve freed for the message and taken again after it: the
    // program goes on. Other exceptions go on.
    static void ReportReadFailure(GApplicationBrain* brain);
    // --- Reading the section ---
    // Appends the pending constant unless a constant has its name.
    void CommitPendingMathConstant();
    // The older single-tag form: value, places, increment, editable, name.
    void ReadOlderMathConstant(const std::wstring& content);
    // Shows and places the replay window, scaled to this screen.
    void ReadReplayWindowPosition(const std::wstring& content);
    // The snapshot-only tags, read while an undo snapshot is restored.
    void ReadUndoSelectedObjects(const std::wstring& content);
    void ReadUndoUnitConversion(const std::wstring& content);
    void ReadUndoCollectionAndDCUTrigger(const std::wstring& content);

    static std::atomic<bool> sUseRadians;

    int mCurrentPageIndex = -1;
    GFileRef mFileRef;
    std::wstring mFileName;
    bool mModified = false;
    bool mOpenedAsStartupFile = false;
    bool mCountsAsNewFile = false;
    bool mOpenedByUser = false;
    int mNumDerivativePoints = 7;
    int mNumSmoothingPoints = 7;
    bool mShowZeroOnToolbar = false;
    bool mZeroShownAutomatically = false;
    bool mShowGraphMatchOnToolbar = false;
    bool mGraphMatchUseConstant = true;
    bool mGraphMatchUseLinear = true;
    bool mGraphMatchUseQuadratic = false;
    int mGraphMatchNumSections = 3;
    bool mStationery = false;
    int mMathType = 0;
    bool mAllowOptionsDialogs = true;
    bool mAllowAutoCurveFit = true;
    bool mSensorConflictEnabled = true;
    bool mAutoscale = false;
    int mCreatorOS = -1;
    int mCreatorApp = -1;
    std::wstring mFileVersion;
    std::wstring mFileBuildDate;
    std::wstring mAbsoluteVersion;
    std::wstring mCreationDateTime;
    std::wstring mFileIDString;
    std::wstring mReadErrorText;
    GRealRect mFilePageBounds;
    GIntRect mFileScreenRect;
    std::vector<std::wstring> mCustomCurveFits;
    std::vector<std::wstring> mCustomCurveFitDescriptions;
    std::vector<SMathConstant> mMathConstants;
    int mTableSelectionID = 0;
    int mTableSelectionColumn = -1;
    int mTableSelectionRow = 0;
    bool mCoherent = true;
    std::wstring mLastOpenFolder;
    std::wstring mLastSaveFolder;
    std::wstring mLastImportFolder;
    bool mDecimalMarkChanged = false;
    int mSavePurpose = 0;
    // The file being written by WriteDocumentFile; empty outside it and for
    // the recovery document.
    std::wstring mWritingPath;
    GProgressMonitor* mSaveProgressMonitor = nullptr;
    bool mNoLiveReadoutSettings = false;
    bool mRestoringUndo = false;
    // The math constant being read: the field tags fill it, the name tag
    // commits it. Reset when a read starts.
    SMathConstant mPendingMathConstant;
};
