// The application's main window: it holds the view that hosts the current
// page (its active view), the menu bar and keyboard accelerators built from
// the menu description, and the toolbar area; it shows the document in its
// caption, keeps its placement, asks the document before it closes and ends
// the program when it handles the private quit message.
#pragma once

#include "COwnerDrawMenu.h"
#include "CWinChildView.h"
#include "CWinTarnDoc.h"
#include "GIntRect.h"

#include <QKeyCombination>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWinCollectionToolbar;
class CWinSmartToolbar;
class CWinStandardToolbar;
class CWinToolTipWnd;
class GDynamicMenus;
class QKeyEvent;
class QMenu;
class QShortcut;
class QSocketNotifier;
class QToolBar;
struct SMenuItem;

class CWinMainFrame : public QMainWindow
{
public:
    // The show states of a placement.
    enum
    {
        kShowNormal = 1,
        kShowMinimized = 2,
        kShowMaximized = 3
    };
    // The private message that deletes the application brain and ends the
    // message loop; the brain posts it when it quits.
    static constexpr int kQuitApplicationMessage = 1147;

    explicit CWinMainFrame(QWidget* parent = nullptr);
    // Frees the menu model, the toolbars, the submenus it made and the
    // remembered columns.
    ~CWinMainFrame() override;

    // Null when the frame has no view, also once its view is gone.
    CWinChildView* GetActiveView() const { return mActiveView.data(); }
    void SetActiveView(CWinChildView* view) { mActiveView = view; }

    // The document whose title the caption shows; one for the frame's life.
    CWinTarnDoc* GetActiveDocument() { return &mDocument; }

    // The caption.
    void SetWindowText(const std::wstring& text);
    std::wstring GetWindowText() const;

    // The normal (restored) rectangle in screen pixels and the show state.
    // A hidden frame keeps the state for when it is shown.
    void GetWindowPlacement(GIntRect* normal, int* showCommand) const;
    void SetWindowPlacement(const GIntRect& normal, int showCommand);

    // --- Creation ---
    // What the window is created with; PreCreateWindow adjusts it.
    struct CreateParams
    {
        bool visible = true;
        bool rightToLeft = false;
        bool addDocumentToTitle = true;
    };
    // The frame starts hidden, lays itself out right to left when
    // ZUZI_RTL_LAYOUT_FOR_MAINFRAME is exactly "true", and its title does
    // not name the document. False would stop the creation.
    virtual bool PreCreateWindow(CreateParams& params);
    // Makes the menu model, the menu bar and the accelerators from the menu
    // description, places the hidden window 72 pixels inside the desktop and
    // makes the toolbar area with the standard toolbar. 0, or -1 when the
    // window itself could not be made (the start-up then ends).
    int OnCreate();
    // A new empty menu bar; the model read again from the description.
    void LoadMenuBar();
    // The menu bar filled from the model.
    void FillMenuBar();
    // With topLevel, fills the menu from the model's menu bar.
    void BuildMenuFromModel(COwnerDrawMenu* menu, bool topLevel);
    // The standard toolbar in the toolbar area, its band first; without it
    // the frame goes on.
    void CreateStandardToolbar();
    COwnerDrawMenu* GetMenuBar() { return &mMenuBar; }

    // --- Accelerators ---
    // The flags of an accelerator entry.
    enum : std::uint8_t
    {
        FVIRTKEY = 0x01,
        FNOINVERT = 0x02,
        FSHIFT = 0x04,
        FCONTROL = 0x08,
        FALT = 0x10
    };
    struct AcceleratorEntry
    {
        std::uint8_t flags = 0;
        std::uint16_t key = 0;
        std::uint16_t command = 0;
    };
    // The table made from the model's accelerators, in their order. A key
    // name that is neither a known virtual-key name nor one character is
    // left out with a trace, so that no key runs a command it was not given.
    void BuildAcceleratorTable();
    const std::vector<AcceleratorEntry>& GetAcceleratorKeys() const { return mAcceleratorKeys; }
    bool HasAcceleratorTable() const { return mAcceleratorTableBuilt; }
    // The key code of an accelerator's key name (compared exactly, case
    // included): the known virtual-key names, else a single character's
    // code. False for any other name.
    static bool KeyCodeFromName(const std::wstring& name, std::uint16_t* code);
    // The Qt key combination an entry stands for; false when there is none.
    static bool KeyOfEntry(const AcceleratorEntry& entry, QKeyCombination* key);

    // --- Commands ---
    // Before a command acts: delivers the queued messages, ends local edits
    // in the brain when asked (message 581), and gives the focus back to the
    // data browser's list when the frame took it from there.
    void PrepareForCommand(bool endLocalEdits);
    // The focus came to the frame from the widget (null: from outside).
    void OnSetFocus(QWidget* lostFocus);
    bool TookFocusFromDataBrowser() const { return mDataBrowserFocus; }
    // False without a brain, while a device source takes new firmware, or
    // while a collection runs unless the command is allowed then.
    bool IsCommandAllowed(bool allowedWhileCollecting);
    // The window's close request: quits at once without a brain or document,
    // else asks the document (save a modified one; Cancel keeps everything)
    // and then asks the brain to quit.
    void OnClose();

    // The columns last listed in a column menu.
    std::vector<std::int32_t>& GetRememberedColumnIDs() { return mRememberedColumnIDs; }

    // --- Toolbars and the live-readouts bar ---
    // Each toolbar brings its buttons up to date and its band its width;
    // nothing without a brain.
    void UpdateToolbarBands();
    // Gives the toolbars their descriptions (large buttons, labels for an
    // English interface) and builds those that need it, makes the toolbars
    // that are missing, sizes their bands and has the view fit the page to
    // the room left.
    void RebuildToolbars();
    CWinStandardToolbar* GetStandardToolbar() const { return mStandardToolbar.get(); }
    CWinCollectionToolbar* GetCollectionToolbar() const { return mCollectionToolbar.get(); }
    // The interface language's ISO code is empty or contains "en-US":
    // toolbar labels on.
    static bool IsEnglishInterface();
    static bool IsEnglishInterface(const std::wstring& isoCode);
    // The command-update rules for the standard toolbar's buttons whose
    // state its own refresh does not decide, as the platform runs them
    // while the toolbars are idle.
    void UpdateToolbarCommandStates();
    // The frame holds no live-readout bars: both change nothing.
    void AddLiveReadoutBar(int sourceID);
    void RemoveLiveReadoutBar(int sourceID);

    // --- Menus of the menu description ---
    // A new popup menu (the caller's to delete) of the right-mouse menu whose
    // text is menuKey, filled from the menu description; the submenus it
    // holds are the frame's. Null when the description has no such menu.
    COwnerDrawMenu* BuildPopupMenu(const std::wstring& menuKey);
    // The popup of the menu (the menu bar, or a popup built from the
    // right-mouse menu named menuKey when that is not empty) whose text is
    // subMenuKey, found by its place in the menu description: a menu item
    // that merely shows the text is not one. Null when there is none.
    static COwnerDrawMenu* GetSubMenuByKey(QMenu* menu, const std::wstring& menuKey,
                                           const std::wstring& subMenuKey);
    // The place of that popup in its parent menu, -1 when there is none.
    static int GetSubMenuPositionByKey(QMenu* menu, const std::wstring& menuKey, const std::wstring& subMenuKey);
    // Inserts the entries at their places in the description: hidden ones
    // are left out (and still count as places), popups get a new submenu the
    // frame keeps, filled in turn.
    void FillMenuFromDefinition(COwnerDrawMenu* menu, const std::vector<std::unique_ptr<SMenuItem>>& entries,
                                bool topLevel);
    // Before a popup of the frame's menus opens: each item's enabled state
    // (a popup item's from its submenu), the font-size and insert-character
    // popups rebuilt. The tracking flag is set while a menu-bar menu is open.
    void OnInitMenuPopup(COwnerDrawMenu* popup);
    // Greys each menu-bar title whose menu has no item to choose (and
    // enables it again when one has); the view's idle beat runs it.
    void UpdateMenuBarTitles();

    // --- Font sizes and characters to insert ---
    static constexpr int kFirstFontSizeCommand = 5897;
    static constexpr int kLastFontSizeCommand = 5916;
    static constexpr int kMoreFontSizesCommand = 5917;
    static constexpr int kFirstInsertCharacterCommand = 5919;
    static constexpr int kLastInsertCharacterCommand = 6017;
    // The standard font sizes in points.
    static const std::vector<int>& GetStandardFontSizes();
    // The update of the font-size popup (the submenu of the item at position
    // in parent; with no parent the popup of the menu bar): rebuilt with the
    // standard sizes, the edited text's size checked, while a text is being
    // edited; otherwise kept. The item takes the enabled state of "TxSz".
    void OnUpdateFontSizeMenu(COwnerDrawMenu* parent, int position);
    // The size of the command to the brain (message 32); an ID without a
    // size does nothing.
    void OnFontSize(int commandID);
    // The update of the insert-character popup: the display texts of the
    // string table (up to the last ID of the block; more are left out with a
    // trace) take the place of its items, all enabled by "TxIn".
    void OnUpdateInsertCharacterMenu(COwnerDrawMenu* parent, int position);
    // The symbol of the command to the brain (message 33); an ID without a
    // symbol does nothing.
    void OnInsertCharacter(int commandID);
    // The insert-character display texts that get a command ID (the menu
    // bar's popup and the text box's right-button menu).
    static std::vector<std::wstring> InsertCharacterTexts();

    // Replaces the submenu's items with one item per text, the n-th with the
    // command ID firstCommandID + n and checked when checks[n] is set. Items
    // from commandLimit on go into a further submenu titled ZUZI_MORE; an
    // empty list gives the one disabled item ZUZI_MENU_NO_ITEM. Each item's
    // action carries firstCommandID as data and its place in the list as the
    // property kDynamicIndexProperty, as IDs past the limit are others'.
    static void SetDynamicMenuPopup(QMenu* subMenu, const std::vector<std::wstring>& texts,
                                    int firstCommandID, int commandLimit, const std::vector<bool>& checks);
    static constexpr const char* kDynamicIndexProperty = "dynamicIndex";
    // A command chosen in a menu or by an accelerator, with the item's place
    // for the items of a dynamic list (-1 for others). The page-choice list
    // (5658) shows the chosen page, the font sizes and characters to insert
    // go to the brain; the other commands reach the program through the
    // command handlers of the shell.
    virtual void OnMenuCommand(int commandID, int dynamicIndex);
    // --- Command handlers ---
    // The command map: runs the handler of the command ID (a forwarding
    // entry, a handler of its own, an entry of a dynamic list or a chooser).
    // False when no handler claims the ID.
    bool OnCommand(int commandID);
    // Prepares (ending local edits) and gives the message to the current
    // page; 0 without a brain or a current page.
    int SendCommandToCurrentPage(int message);
    void OnEditPaste();
    void OnFileQuit();
    void OnFilePrint();
    void OnFilePrintDataTable();
    void OnFilePrintGraph();
    // The printer set-up; on OK the page-to-printer conversion anew, every
    // child of the document told (454) and the views redrawn (573).
    void OnFilePageSetup();
    // The print preview comes with its dialog: until then nothing.
    void OnFilePrintPreview();
    // The prediction of the current page on or off.
    void OnPrediction();
    // The data browser shown or hidden (object 8).
    void OnDataBrowser();
    // A new data set (62).
    void OnNewDataSet();
    // Opens the path that the recent-file entry showed when its popup was
    // filled; an entry without one does nothing.
    void OnFileOpenRecent(int commandID);
    void OnPageGoTo(int commandID);
    // Replaces the popup's items with one per data column of the IDs (the
    // n-th ID gets firstID + n), by qualified name when asked; past 20
    // columns one ZUZI_MORE entry with chooseID; with no column and a text,
    // that one entry with firstID. Remembered IDs serve the object-column
    // commands.
    void FillColumnsMenu(COwnerDrawMenu* popup, int firstID, const std::vector<std::int32_t>& ids, bool qualified,
                         bool remember, int chooseID, const std::wstring* noItemText = nullptr);
    void OnUpdateDataColumnOptions01();
    void OnUpdateDataDeleteColumn01();
    // The choosers over the lists longer than their menus.
    void OnObjectColumnOptionsChoose();
    void OnDataColumnOptionsChoose();
    void OnDataDeleteColumnChoose();
    void OnDataShowDataSetChoose();
    void OnDataHideDataSetChoose();
    void OnDataSortDataSetChoose();
    void OnDataDataSetOptionsChoose();
    void OnDataDeleteDataSetChoose();
    void OnPageGoToChoose();
    // The update rules of the popups rebuilt before they open; each finds
    // its popup in the menu bar and does nothing when it is not there.
    void OnUpdateFileOpenRecent01();
    void OnUpdateDataShowDataSet01();
    void OnUpdateDataHideDataSet01();
    void OnUpdateDataDataSetOptions01();
    void OnUpdateDataSortDataSet01();
    void OnUpdateDataDeleteDataSet01();
    void OnUpdatePageGoTo01();
    // Fills a popup of the frame: the n-th name gets firstID + n; past 20
    // names one ZUZI_MORE entry with chooseID; no name, one grey
    // ZUZI_MENU_NO_ITEM entry with firstID. The old items go last.
    // Fixed entries go first (codes may be empty; an entry without text and
    // ID is a separator), then a separator; emptyText replaces
    // ZUZI_MENU_NO_ITEM.
    struct SFixedEntries
    {
        std::vector<std::wstring> texts;
        std::vector<std::int32_t> ids;
        std::vector<std::wstring> codes;
    };
    static void FillDynamicList(COwnerDrawMenu* popup, const std::vector<std::wstring>& names, int firstID,
                                int chooseID, const std::vector<bool>& checks = {},
                                const SFixedEntries* fixed = nullptr, const std::wstring* emptyText = nullptr);
    static constexpr int kDynamicMenuLimit = 20;
    // --- Update rules ---
    // What an update rule acts on: an item of an owner-drawn menu (menu and
    // position), or a toolbar button or accelerator (no menu), whose state
    // the rule leaves here. check: 0 untouched, 1 checked, 2 not checked.
    struct SCommandUpdate
    {
        int commandID = 0;
        COwnerDrawMenu* menu = nullptr;
        int position = -1;
        bool enabled = false;
        int check = 0;
        bool hasText = false;
        std::wstring text;
    };
    // The update entries in their order: the always-enabled ranges, then
    // the rules of 3080-6050. False when no entry claims the ID.
    bool OnUpdateCommand(SCommandUpdate& update);
    static bool IsAlwaysEnabledCommand(int commandID);
    void OnUpdateAlwaysEnabled(SCommandUpdate& update);
    void OnUpdateCommandRange(SCommandUpdate& update);
    // A menu item keeps its stored state (a popup item follows its
    // submenu); a toolbar button or key asks the menu rules of its code.
    void OnUpdateDefault(SCommandUpdate& update);
    // "fset", "Undo", "Redo", "EClr", "Dele": the text the menu model gives
    // now, and the enabled state.
    void OnUpdateTextAndEnable(SCommandUpdate& update);
    // "DBrw", "RpDs", "RpLt": checked while the data browser or the replay
    // window is shown, or a replay runs.
    void OnUpdateCheckAndEnable(SCommandUpdate& update);
    void OnUpdateAnalyzeAll(SCommandUpdate& update, const std::wstring& code);
    // Bold 3, italic 4, underline 5: a menu item is checked by the style of
    // the text being edited; with none the mark stays.
    void OnUpdateTextStyle(SCommandUpdate& update, int style);

    // The names each list showed when its popup was last filled, by first ID.
    const std::vector<std::wstring>* GetListedNames(int firstID) const;

    // Runs the command of the frame's accelerator that the key stands for,
    // asking its three tables in turn (the one of the menu description
    // first); true when one did (floating windows offer their keys here
    // first).
    virtual bool TranslateFrameAccelerators(QKeyEvent* event);
    // A key before it is dispatched: true when an accelerator took it.
    bool PreTranslateMessage(QKeyEvent* event);
    // The second and third tables (index 1 and 2), which the program's
    // resources would supply; empty unless set.
    void SetAcceleratorTable(int index, std::vector<AcceleratorEntry> entries);
    const std::vector<AcceleratorEntry>& GetAcceleratorTable(int index) const;

    // --- Window behaviour ---
    // The private window messages the window procedure knows.
    static constexpr unsigned WM_MEASUREITEM = 0x002C;
    // The window procedure: a submenu item of the owner-drawn menus is
    // measured by its label (0); any other message, and an item that is not
    // one, takes the normal path (-1: not handled here).
    long WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    // The sizes the window may take, as the system fills them.
    struct SMinMaxInfo
    {
        int maxWidth = 0;
        int maxHeight = 0;
        int minTrackWidth = 0;
        int minTrackHeight = 0;
        int maxTrackWidth = 0;
        int maxTrackHeight = 0;
    };
    // The smallest size the window can be dragged to: the settings
    // ZUZI_MIN_MAIN_WINDOW_WIDTH and _HEIGHT, read once a run.
    void OnGetMinMaxInfo(SMinMaxInfo* info);
    // The page button: the next page, after the last the first (brain
    // message 416).
    void OnNextPage();
    // Enabled with more than one page; the standard toolbar refreshes first.
    void OnUpdateNextPage(SCommandUpdate& update);
    // The page list under the page button (10001 only).
    void OnPageListDropDown(int buttonID);
    // The menu description, made and read by OnCreate, else on first use;
    // null when it cannot be read.
    GDynamicMenus* GetMenuModel();

    // The application's tooltip window, made with the frame.
    CWinToolTipWnd* GetToolTipWnd() const { return mToolTip; }

    // --- Device polling ---
    // One polled device family: the source type of its sources, the USB
    // identity its messages carry and the listing of its present devices.
    struct SPolledFamily
    {
        int typeCode = 0;
        int vendorID = 0;
        int productID = 0;
        std::function<std::vector<std::wstring>()> list;
    };
    // The families in the order they are polled. Their lists of devices seen
    // last are the acquisition controller's found-device lists.
    std::vector<SPolledFamily>& PolledFamilies() { return mPolledFamilies; }
    // Unforced polls come at most once in this time.
    static constexpr std::uint32_t kPollIntervalMs = 500;
    // Compares each family's present devices with those it had last and
    // posts one plugged-in (316) or unplugged (317) message per difference to
    // the application brain, delivered later, never during the poll. Live
    // readouts pause for the call, also when nothing is polled: without force
    // nothing is polled within 500 ms of the last poll, nor while the system
    // still installs devices. The re-poll request becomes whether
    // installations are still pending.
    virtual void PollForDevices(bool force);
    // The millisecond tick of the last poll that ran (0 before the first).
    std::uint32_t GetLastPollTime() const { return mLastPollTime; }
    // The system's device-change events: only "device nodes changed" starts
    // a (forced) poll, and only once the acquisition controller takes device
    // changes. Always 1 (handled).
    static constexpr unsigned kDeviceNodesChanged = 7;
    static constexpr unsigned kDeviceArrival = 0x8000;
    static constexpr unsigned kDeviceRemoveComplete = 0x8004;
    int OnDeviceChange(unsigned eventType, std::uintptr_t data);
    // Watching the machine's device listing for devices coming and going;
    // each change is a nodes-changed event. Started when the window is made.
    void WatchDeviceChanges(bool on);
    bool IsWatchingDeviceChanges() const { return mDeviceNotifier != nullptr; }
    // The power events: a suspend query is denied while the application
    // brain prevents sleep (a collection runs); suspend and resume go to the
    // brain. 1 or kBroadcastQueryDeny.
    static constexpr unsigned kPowerQuerySuspend = 0;
    static constexpr unsigned kPowerSuspend = 4;
    static constexpr unsigned kPowerResumeSuspend = 7;
    static constexpr long kBroadcastQueryDeny = 0x424D5144;
    long OnPowerBroadcast(unsigned event, std::uintptr_t data);

    // --- Experiment and collection commands ---
    // Start or stop the collection (brain message 271).
    void OnCollect();
    // The stop text while collecting, else the start text, with the hot key.
    void OnUpdateCollect(SCommandUpdate& update);
    void OnUpdateExtendCollection(SCommandUpdate& update);
    // Checked while the live readouts are switched on.
    void OnUpdateLiveReadouts(SCommandUpdate& update);
    // The toolbars refreshed first, then the temperature switch's text.
    void OnUpdateExperimentSwitch(SCommandUpdate& update);
    // Before the Experiment menu opens: the change-units submenus, the
    // remote set-up list and the retrieve-remote lists rebuilt.
    void OnUpdateExperimentMenu(SCommandUpdate& update);
    // The lists of the Experiment menu. Each update rebuilds its popup of
    // the menu bar (not while the popup itself is opening) and gives the
    // state to the item that asked. An entry past its list, asked again
    // when chosen (a device may have gone meanwhile), does nothing; so does
    // a chooser closed with Cancel.
    void OnUpdateExperimentSetupSensors(SCommandUpdate& update);
    void OnExperimentSetupSensors(int commandID);
    void OnExperimentSetupSensorsMore();
    void OnExperimentRemoteSetup(int commandID);
    void OnExperimentRemoteSetupMore();
    void OnUpdateExperimentCalibrate(SCommandUpdate& update);
    void OnExperimentCalibrate(int commandID);
    void OnExperimentCalibrateMore();
    void OnExperimentChangeUnits(int commandID);
    // Chooses a sensor, then one of its units.
    void OnExperimentChangeUnitsMore();
    void OnUpdateExperimentRemoveInterface01(SCommandUpdate& update);
    void OnExperimentRemoveInterface(int commandID);
    void OnExperimentRemoveInterfaceMore();
    void OnExperimentDisconnectAll();
    void OnVideoCapture();
    void OnInsertGelAnalysisTakePhoto();
    // The list of interfaces holding remotely logged data of the family
    // (GPS 39, Tarvik 32, Solvanta 43, Brightwing 41): its popup in the
    // Remote menu filled and the popup's item there enabled while it has an
    // entry and the controller is neither collecting nor updating firmware.
    void UpdateRemoteRetrievalMenu(int sourceType);

    // --- Connecting interfaces ---
    // One family's connect list: the popup's key, its twenty item IDs from
    // firstID, the more ID and the source type a chosen port is connected
    // as (0 for GPS, whose type comes with the port).
    struct SConnectList
    {
        const wchar_t* key;
        int firstID;
        int moreID;
        int sourceType;
    };
    static const std::vector<SConnectList>& ConnectLists();
    // The family's unused ports as the menu names them (empty for a type
    // without a list).
    static std::vector<std::wstring> UnusedPortsOf(int sourceType);
    // Fills the popup found by its key text with at most twenty names and
    // the more item, or the grey empty entry; the first min(21, count)
    // items and the asking item (when given and it has a menu) are enabled
    // when there is a name and the controller is neither collecting nor
    // updating firmware. A key the menus do not have changes nothing.
    void OnUpdateExperimentDevice01(SCommandUpdate* update, const std::wstring& key, int firstID, int moreID,
                                    const std::vector<std::wstring>& names);
    // The update of the family's first ID: its unused ports, or no entry
    // while the controller is busy.
    void OnUpdateExperimentConnectInterface(SCommandUpdate& update, const SConnectList& list);
    // An item of the family's list (or of its retrieve-remote list, with
    // that list's first ID as base): the port at that place connected, or
    // its logged data offered, by the acquisition controller. An index past
    // the list asked again now (a device gone meanwhile) does nothing.
    void OnExperimentConnectInterface(int commandID);
    // The chooser over all the family's unused ports; the port chosen is
    // connected as its entry would be.
    void OnExperimentConnectInterfaceMore(const SConnectList& list);
    // The chooser over all of a retrieve-remote list's entries (its ports
    // and the interfaces holding logged data, as the list names them); the
    // entry chosen is retrieved as its item would be.
    void OnExperimentRetrieveRemoteMore(int sourceType);
    // An offline interface of the command's type (4070-4084).
    void OnExperimentAddOfflineInterface(int commandID);
    // The automatic set-up of all live interfaces (3149), the sensors
    // remembered on their channels forgotten first.
    void OnExperimentAutoSetup();

    // --- Debug commands ---
    // A fatal assertion, to see the error report.
    void OnDebugAssert();
    // The graphs of the current page forced to their fixed size; nothing
    // before the first page is made.
    void OnForceGraphSize();
    // The screen-reader lists of the view (1001 page objects, 1002 sensors)
    // filled anew under headings with the millisecond tick, and traced;
    // nothing while the view has not made them.
    void OnDebugJAWS();
    // The change-units item of unit k of entry j, each entry owning a block
    // of seven; -1 when the entry or unit has no item of its own (those are
    // reached through the more command).
    static constexpr int kFirstChangeUnitsCommand = 3696;
    static constexpr int kLastChangeUnitsCommand = 3794;
    static constexpr int kChangeUnitsMoreCommand = 3795;
    static constexpr int kUnitsPerEntry = 7;
    static constexpr int kChangeUnitsEntries =
        (kLastChangeUnitsCommand - kFirstChangeUnitsCommand + 1) / kUnitsPerEntry;
    static int ChangeUnitsCommandID(int entry, int unit);

    // Queues the message for the frame's event loop.
    void PostMessage(int message);
    // The handler of kQuitApplicationMessage: deletes the application brain,
    // frees the accelerators, closes the frame and ends the message loop.
    void OnQuitApplication();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The framework's making of the window; false when it failed.
    virtual bool CreateFrameWindow();

private:
    void InstallShortcuts();
    void RunAccelerator(int commandID);

    bool mDataBrowserFocus = false;
    std::vector<std::int32_t> mRememberedColumnIDs;
    std::vector<AcceleratorEntry> mAcceleratorKeys;
    bool mAcceleratorTableBuilt = false;
    std::vector<QShortcut*> mShortcuts;
    COwnerDrawMenu mMenuBar;
    std::unique_ptr<CWinStandardToolbar> mStandardToolbar;
    std::unique_ptr<CWinCollectionToolbar> mCollectionToolbar;
    std::vector<AcceleratorEntry> mMoreAcceleratorTables[2];
    // Sets the band of the toolbar: its height and its width.
    void SizeBand(CWinSmartToolbar* toolbar, int height);
    // A toolbar's pressed button.
    void OnToolbarCommand(int commandID);
    // Lays the frame out at once, so that the view knows the room the bands leave.
    void LayOutBands();
    // The submenus the frame made: of the menu bar and right-mouse menus, of
    // the change-units menu, of the insert-character menu.
    std::vector<std::unique_ptr<COwnerDrawMenu>> mSubMenus;
    std::vector<std::unique_ptr<COwnerDrawMenu>> mUnitsSubMenus;
    std::vector<std::unique_ptr<COwnerDrawMenu>> mInsertCharacterSubMenus;
    bool mQuitting = false;
    bool mInCloseEvent = false;
    QPointer<CWinChildView> mActiveView;
    CWinTarnDoc mDocument;
    CWinToolTipWnd* mToolTip = nullptr;
    std::unique_ptr<GDynamicMenus> mMenuModel;
    bool mMenuModelRead = false;
    std::uint32_t mLastPollTime = 0;
    std::vector<SPolledFamily> mPolledFamilies;
    QSocketNotifier* mDeviceNotifier = nullptr;
    // The listing whose changes are watched (compared, never used).
    const void* mWatchedListing = nullptr;
    void MakePolledFamilies();
    // The names each dynamic popup of the menu bar showed, by its first ID.
    std::vector<std::pair<int, std::vector<std::wstring>>> mListedNames;
    void RememberListed(int firstID, const std::vector<std::wstring>& names);
    // Rebuilds the dynamic popup that the submenu is, when it is one.
    void UpdateDynamicPopup(COwnerDrawMenu* sub);
    // The data-set list popups: names, first ID and choose ID by key.
    void UpdateDataSetPopup(const wchar_t* key, const std::vector<std::wstring>& names, int firstID, int chooseID);
    // Runs the select-names chooser; false on Cancel.
    static bool Choose(std::vector<std::wstring>* names, bool oneOnly, int helpTopic, const wchar_t* titleKey,
                       const wchar_t* promptKey);
    // The chooser over the names; the positions chosen in the list's order (one
    // for oneOnly), empty on Cancel. With preselectMore, the first name the
    // menu had no room for starts selected.
    static std::vector<int> ChooseIndices(const std::vector<std::wstring>& names, bool oneOnly, int helpTopic,
                                          const wchar_t* titleKey, bool preselectMore);
    // The commands and update rules of the Experiment menu's lists; false
    // for other IDs.
    bool OnExperimentCommand(int commandID);
    bool OnUpdateExperimentCommand(SCommandUpdate& update);
    // The same for the connect, retrieve-remote and offline commands, and
    // the debug menu's commands.
    bool OnConnectCommand(int commandID);
    bool OnUpdateConnectCommand(SCommandUpdate& update);
    bool OnDebugCommand(int commandID);
    // The update command standing for a popup of the Experiment menu whose
    // item rebuilds it (0 for other popups).
    int ExperimentPopupCommand(const COwnerDrawMenu* popup);
    // The popup's items from the menu description, the last one (the list's
    // own place-holder) left out.
    void FixedEntriesOf(const wchar_t* key, std::vector<std::wstring>* texts, std::vector<std::int32_t>* ids,
                        std::vector<std::wstring>* codes);
    void RebuildChangeUnitsMenu(bool busy);
    // A chosen item of the submenu runs its command.
    void ListenToMenu(COwnerDrawMenu* menu);
};

// Device enumeration must run again: installations of a device's driver
// were still pending at the last look. Set by the device start-up and the
// poll; the main view's heartbeat polls again while it is set.
extern bool gRepollForDevices;
