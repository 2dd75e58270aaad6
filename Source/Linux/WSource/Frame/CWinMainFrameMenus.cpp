// The main frame's creation, its menus built from the menu description, its
// accelerators and the commands' common first step.
#include "CWinMainFrame.h"

#include "CWinCollectionToolbar.h"
#include "CWinDataBrowserDlg.h"
#include "CWinStandardToolbar.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GMenuXMLException.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUIText.h"
#include "GUtils.h"
#include "SMenuAccelerator.h"
#include "SMenuItem.h"
#include "WUtils.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>

#include <algorithm>
#include <cwctype>

// --- Creation ---

bool CWinMainFrame::PreCreateWindow(CreateParams& params)
{
    // OnCreate hides the frame when this is false, so the window is set up completely before it is
    // seen.
    params.visible = false;
    // Only the exact text switches: "True" keeps the usual layout.
    if (GTextUtils::GetStringByKey(L"ZUZI_RTL_LAYOUT_FOR_MAINFRAME") == L"true")
        params.rightToLeft = true;
    params.addDocumentToTitle = false;
    return true;
}

// create() makes the native window without showing it, and the attribute is Qt's own record that
// this worked. OnCreate calls this last and gives up when it returns false.
bool CWinMainFrame::CreateFrameWindow()
{
    create();
    return testAttribute(Qt::WA_WState_Created);
}

// Returns 0 when the frame is ready and -1 when it cannot be used. The order matters: the menu
// model must exist before LoadMenuBar reads the description into it, FillMenuBar needs the entries
// that were read, and BuildAcceleratorTable takes its keys from the same model.
int CWinMainFrame::OnCreate()
{
    CreateParams params;
    if (!PreCreateWindow(params))
        return -1;
    if (!params.visible)
        hide();
    setLayoutDirection(params.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);

    mMenuModel = std::make_unique<GDynamicMenus>();
    // Marked as read although LoadMenuBar does the reading: GetMenuModel then hands out this
    // object instead of reading the description a second time into another one.
    mMenuModelRead = true;
    LoadMenuBar();
    FillMenuBar();
    BuildAcceleratorTable();

    // The restored window lies 72 pixels inside the desktop on every side.
    if (QScreen* screen = QGuiApplication::primaryScreen())
    {
        // A 1920 by 1080 screen at the origin gives a window of 1776 by 936 at (72, 72). A screen
        // of 144 pixels or less in either direction leaves no valid rectangle, and the geometry is
        // then not touched.
        const QRect inside = screen->geometry().adjusted(72, 72, -72, -72);
        if (inside.isValid())
            setGeometry(inside);
    }

    // The toolbar area (the frame's top toolbar area) with the standard
    // toolbar; the collection toolbar comes with the first rebuild.
    CreateStandardToolbar();
    // Devices plugged in or pulled out are heard from now on.
    WatchDeviceChanges(true);
    // The smallest size the window can be dragged to.
    SMinMaxInfo limits;
    OnGetMinMaxInfo(&limits);
    setMinimumSize(limits.minTrackWidth, limits.minTrackHeight);

    // Without its window the frame cannot run: the start-up ends.
    if (!CreateFrameWindow())
        return -1;
    menuBar()->update();
    return 0;
}

// Empties the bar and reads the description afresh, but adds no items: FillMenuBar has to follow.
// Without a model the bar stays empty.
void CWinMainFrame::LoadMenuBar()
{
    // Positions move up after each removal, so taking away the item at 0 until none is left
    // reaches them all.
    while (mMenuBar.GetMenuItemCount() > 0)
        mMenuBar.DeleteMenu(0);
    mMenuBar.SetMirror(menuBar());
    if (!mMenuModel)
        return;
    // The old top-level entries go before the read, so a failed read cannot leave the former
    // description in place.
    mMenuModel->GetMenuBar().clear();
    try
    {
        mMenuModel->ReadMenuXMLFile();
    }
    catch (const GMenuXMLException&)
    {
        // A failed read does not stop the start-up: the model object stays, and the bar is built
        // from whatever entries it holds.
        GUtils::Trace(L"The menu description could not be read\n", __FILE__, "CWinMainFrame::LoadMenuBar",
                      __LINE__);
    }
    // The Debug menu stays in the description; the bar shows it only when
    // asked for.
    const CWinTarn* app = CWinTarn::GetApp();
    // Without an application object the answer is false, so the menu is hidden.
    const bool debugShown = app && app->IsDebugMenuShown();
    // Only the top-level entries are looked at. The flag is written in both directions, so for
    // this entry the setting overrides whatever hidden state the description gave it.
    for (const std::unique_ptr<SMenuItem>& record : mMenuModel->GetMenuBar())
        if (record->code == L"DEBG")
            record->hidden = !debugShown;
}

void CWinMainFrame::FillMenuBar()
{
    if (mMenuModel)
        BuildMenuFromModel(&mMenuBar, true);
}

void CWinMainFrame::BuildMenuFromModel(COwnerDrawMenu* menu, bool topLevel)
{
    // Only a call with topLevel set fills anything. Shortcut menus take their entries through
    // BuildPopupMenu instead.
    if (menu && topLevel && mMenuModel)
        FillMenuFromDefinition(menu, mMenuModel->GetMenuBar(), topLevel);
}

// --- Accelerators ---

bool CWinMainFrame::KeyCodeFromName(const std::wstring& name, std::uint16_t* code)
{
    // The key names understood besides single characters. A longer name that is not listed, such
    // as VK_F2, makes the function return false, and BuildAcceleratorTable then leaves that
    // accelerator out.
    static const struct
    {
        const wchar_t* name;
        std::uint16_t code;
    } names[] = {
        {L"VK_F11", 0x7A},      {L"VK_F1", 0x70},     {L"VK_F5", 0x74},   {L"VK_ADD", 0x6B},
        {L"VK_BACK", 0x08},     {L"VK_INSERT", 0x2D}, {L"VK_DELETE", 0x2E}, {L"VK_NEXT", 0x22},
        {L"VK_PRIOR", 0x21},    {L"VK_SUBTRACT", 0x6D}, {L"VK_NUMPAD0", 0x60}, {L"VK_TAB", 0x09},
    };
    for (const auto& entry : names)
        if (name == entry.name)
        {
            *code = entry.code;
            return true;
        }
    // A single character stands for its own code: "C" gives 0x43, which is also the virtual-key
    // code of that letter. wchar_t has 32 bits on Linux, so a character above 0xFFFF is refused
    // rather than cut to another key's code.
    if (name.size() == 1 && static_cast<std::uint32_t>(name[0]) <= 0xFFFF)
    {
        *code = static_cast<std::uint16_t>(name[0]);
        return true;
    }
    // The caller's code is left unchanged on failure.
    return false;
}

// Turns a table entry, with its Windows-style flags and key code, into Qt's key and modifiers.
// InstallShortcuts and TranslateFrameAccelerators both go through here, so they agree on what an
// entry means. Returns false, with *key untouched, for a code that has no Qt key here.
bool CWinMainFrame::KeyOfEntry(const AcceleratorEntry& entry, QKeyCombination* key)
{
    Qt::KeyboardModifiers modifiers;
    if (entry.flags & FCONTROL)
        modifiers |= Qt::ControlModifier;
    if (entry.flags & FALT)
        modifiers |= Qt::AltModifier;
    if (entry.flags & FSHIFT)
        modifiers |= Qt::ShiftModifier;
    const unsigned code = entry.key;
    int qtKey = 0;
    // The flag decides how the code is read: 0x70 is the F1 key with FVIRTKEY and the letter p
    // without it.
    if (entry.flags & FVIRTKEY)
    {
        // F1 to F24 are consecutive in both numberings: 0x7A lies 10 after 0x70 and so becomes
        // Key_F11.
        if (code >= 0x70 && code <= 0x87)
            qtKey = Qt::Key_F1 + static_cast<int>(code - 0x70);
        else if (code >= 0x60 && code <= 0x69)
        {
            // Qt has no separate key codes for the keypad digits. The keypad modifier is what
            // tells keypad 0 from the 0 of the main row.
            qtKey = Qt::Key_0 + static_cast<int>(code - 0x60);
            modifiers |= Qt::KeypadModifier;
        }
        else if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
            qtKey = static_cast<int>(code);
        else
            switch (code)
            {
            // The keypad's plus and minus need the keypad modifier too, for the same reason as its
            // digits.
            case 0x6B:
                qtKey = Qt::Key_Plus;
                modifiers |= Qt::KeypadModifier;
                break;
            case 0x6D:
                qtKey = Qt::Key_Minus;
                modifiers |= Qt::KeypadModifier;
                break;
            case 0x08:
                qtKey = Qt::Key_Backspace;
                break;
            case 0x09:
                qtKey = Qt::Key_Tab;
                break;
            case 0x0D:
                qtKey = Qt::Key_Return;
                break;
            case 0x1B:
                qtKey = Qt::Key_Escape;
                break;
            case 0x20:
                qtKey = Qt::Key_Space;
                break;
            case 0x21:
                qtKey = Qt::Key_PageUp;
                break;
            case 0x22:
                qtKey = Qt::Key_PageDown;
                break;
            case 0x2D:
                qtKey = Qt::Key_Insert;
                break;
            case 0x2E:
                qtKey = Qt::Key_Delete;
                break;
            default:
                break;
            }
    }
    else if (code > 0x20 && code < 0x7F)
    {
        // A character: Qt names letters by their capitals.
        qtKey = (code >= 'a' && code <= 'z') ? static_cast<int>(code - 'a' + 'A') : static_cast<int>(code);
    }
    // Zero remains for a virtual key not listed above and for a character outside 0x21 to 0x7E.
    if (qtKey == 0)
        return false;
    *key = QKeyCombination(modifiers, static_cast<Qt::Key>(qtKey));
    return true;
}

// Builds the table anew from the description and then replaces the shortcuts. With no model the
// table ends up empty but still counts as built. The two tables given through SetAcceleratorTable
// are not changed.
void CWinMainFrame::BuildAcceleratorTable()
{
    mAcceleratorKeys.clear();
    if (GDynamicMenus* model = GetMenuModel())
        for (const auto& accelerator : model->GetAccelerators())
        {
            AcceleratorEntry entry;
            std::uint16_t key = 0;
            if (!KeyCodeFromName(accelerator->key, &key))
            {
                // No key may run a command it was not given.
                GUtils::Trace(L"The accelerator key \"" + accelerator->key + L"\" is not known; it is left out\n",
                              __FILE__, "CWinMainFrame::BuildAcceleratorTable", __LINE__);
                continue;
            }
            entry.key = key;
            // Each yes-or-no setting of the description becomes one bit of the flags, which
            // KeyOfEntry reads back. FVIRTKEY must be carried along, because it changes the
            // meaning of the key code.
            entry.flags = static_cast<std::uint8_t>((accelerator->alt ? FALT : 0) | (accelerator->ctrl ? FCONTROL : 0) |
                                                    (accelerator->shift ? FSHIFT : 0) |
                                                    (accelerator->noInvert ? FNOINVERT : 0) |
                                                    (accelerator->virtualKey ? FVIRTKEY : 0));
            // The table keeps 16 bits of the command, so IDs have to lie between 0 and 65535 to
            // come through unchanged.
            entry.command = static_cast<std::uint16_t>(accelerator->commandID);
            mAcceleratorKeys.push_back(entry);
        }
    mAcceleratorTableBuilt = true;
    // Runs for an empty table as well, so that shortcuts of an earlier table do not live on.
    InstallShortcuts();
}

// Makes one Qt shortcut for each distinct key of the three tables. It starts from nothing every
// time, so it has to be called after any change to a table, as BuildAcceleratorTable and
// SetAcceleratorTable do.
void CWinMainFrame::InstallShortcuts()
{
    // The old shortcuts go first: with two live shortcuts on one key Qt reports the key as
    // ambiguous and does not emit activated for it. The list of keys already taken prevents the
    // same clash among the new ones.
    for (QShortcut* shortcut : mShortcuts)
        delete shortcut;
    mShortcuts.clear();
    std::vector<QKeyCombination> taken;
    // The tables in the order they are asked: a key's first entry holds it.
    std::vector<AcceleratorEntry> entries = mAcceleratorKeys;
    for (const auto& table : mMoreAcceleratorTables)
        entries.insert(entries.end(), table.begin(), table.end());
    for (const AcceleratorEntry& entry : entries)
    {
        QKeyCombination key;
        // The first entry of a key holds it.
        if (!KeyOfEntry(entry, &key) || std::find(taken.begin(), taken.end(), key) != taken.end())
            continue;
        taken.push_back(key);
        // The frame is the Qt parent, while mShortcuts keeps the pointer so that the next call can
        // delete it.
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        // Copied out because the lambda outlives the local list of entries.
        const int command = entry.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { RunAccelerator(command); });
        mShortcuts.push_back(shortcut);
    }
}

// Finds the entry for a key event and runs its command, asking the tables in the same order as
// InstallShortcuts so that the same entry wins. True means a command was run; a null event or a
// key without an entry gives false.
bool CWinMainFrame::TranslateFrameAccelerators(QKeyEvent* event)
{
    if (!event)
        return false;
    const Qt::KeyboardModifiers pressed = event->modifiers();
    const std::vector<AcceleratorEntry>* tables[3] = {&mAcceleratorKeys, &mMoreAcceleratorTables[0],
                                                      &mMoreAcceleratorTables[1]};
    for (const std::vector<AcceleratorEntry>* table : tables)
        for (const AcceleratorEntry& entry : *table)
        {
            QKeyCombination key;
            if (!KeyOfEntry(entry, &key) || key.key() != event->key())
                continue;
            const Qt::KeyboardModifiers wanted = key.keyboardModifiers();
            // An entry for a keypad key needs the event to come from the keypad: the main row's 0
            // does not trigger VK_NUMPAD0. The reverse is allowed, so an entry without the keypad
            // modifier accepts the key from either place.
            if ((wanted & Qt::KeypadModifier) && !(pressed & Qt::KeypadModifier))
                continue;
            // Apart from the keypad bit the modifiers must match exactly: Ctrl+Shift+C does not
            // run an entry for Ctrl+C.
            if ((wanted & ~Qt::KeypadModifier) != (pressed & ~Qt::KeypadModifier))
                continue;
            RunAccelerator(entry.command);
            return true;
        }
    return false;
}

bool CWinMainFrame::PreTranslateMessage(QKeyEvent* event)
{
    return TranslateFrameAccelerators(event);
}

void CWinMainFrame::SetAcceleratorTable(int index, std::vector<AcceleratorEntry> entries)
{
    // Tables 1 and 2 can be replaced from outside. Table 0 is the description's own and changes
    // only in BuildAcceleratorTable.
    if (!GUtils::Assert(index == 1 || index == 2, __FILE__, "CWinMainFrame::SetAcceleratorTable", __LINE__))
        return;
    mMoreAcceleratorTables[index - 1] = std::move(entries);
    InstallShortcuts();
}

const std::vector<CWinMainFrame::AcceleratorEntry>& CWinMainFrame::GetAcceleratorTable(int index) const
{
    // Any index other than 1 or 2 gives the description's table. The result refers to the frame's
    // own vector, so its entries do not outlast the next replacement of that table.
    if (index == 1 || index == 2)
        return mMoreAcceleratorTables[index - 1];
    return mAcceleratorKeys;
}

void CWinMainFrame::RunAccelerator(int commandID)
{
    // The -1 says that the command does not come from an entry of a dynamic list, as in
    // DispatchAction.
    OnMenuCommand(commandID, -1);
}

// --- Commands ---

void CWinMainFrame::PrepareForCommand(bool endLocalEdits)
{
    // Waiting messages are delivered first, so that the command works on the state they leave
    // behind.
    GMessenger::DeliverAllPendingMessages();
    GApplicationBrain* brain = GetAppBrain();
    // Commands that act on text being edited in place pass false, as OnFontSize and
    // OnInsertCharacter do; ending the edit here would take their target away.
    if (brain && endLocalEdits)
        brain->Message(Msg::kEndLocalEdits, nullptr);
    if (mDataBrowserFocus && CWinChildView::sDataBrowser)
    {
        // Qt gives a widget the keyboard focus only while its window is the active one, hence the
        // activation before setFocus.
        CWinChildView::sDataBrowser->activateWindow();
        CWinChildView::sDataBrowser->setFocus(Qt::OtherFocusReason);
    }
}

void CWinMainFrame::OnSetFocus(QWidget* lostFocus)
{
    // The data browser's list lives in its window, which stands for it.
    QWidget* browser = CWinChildView::sDataBrowser;
    // Worked out anew each time the frame gets the focus, so the flag drops back to false when the
    // focus came from elsewhere or from no widget. PrepareForCommand reads it to give the focus
    // back to the browser.
    mDataBrowserFocus = GetActiveView() && lostFocus && browser &&
                        (lostFocus == browser || browser->isAncestorOf(lostFocus));
}

bool CWinMainFrame::IsCommandAllowed(bool allowedWhileCollecting)
{
    // Without a brain no command is allowed.
    if (!GetAppBrain())
        return false;
    // Both answers start as false, so a question that nobody answers counts as no.
    bool collecting = false;
    bool updatingFirmware = false;
    GMessenger::SendMessageToObject(4, Msg::kIsCollecting, &collecting);
    GMessenger::SendMessageToObject(4, Msg::kIsUpdatingFirmware, &updatingFirmware);
    // A firmware update blocks every command that asks here, even one allowed while collecting.
    if (updatingFirmware)
        return false;
    return !collecting || allowedWhileCollecting;
}

// --- Menus of the menu description ---

GDynamicMenus* CWinMainFrame::GetMenuModel()
{
    // The description is read on the first call at most. The flag is set before the attempt, so
    // after a failure later calls return null at once instead of trying and tracing again.
    if (!mMenuModelRead)
    {
        mMenuModelRead = true;
        // Read into a local object that is handed over only on success, so a half-read description
        // is dropped here.
        auto model = std::make_unique<GDynamicMenus>();
        try
        {
            model->ReadMenuXMLFile();
            mMenuModel = std::move(model);
        }
        catch (const GMenuXMLException&)
        {
            GUtils::Trace(L"The menu description could not be read\n", __FILE__, "CWinMainFrame::GetMenuModel",
                          __LINE__);
        }
    }
    // The frame keeps ownership, and callers must expect null.
    return mMenuModel.get();
}

namespace
{
// The command of a chosen item, with its place in a dynamic list.
void DispatchAction(CWinMainFrame* frame, QAction* action)
{
    if (!action || !action->data().isValid())
        return;
    const int commandID = action->data().toInt();
    // An ID of 0 stands for no command.
    if (commandID == 0)
        return;
    // An item without the property yields an invalid QVariant, which is passed on as -1; an entry
    // of a dynamic list passes its own place.
    const QVariant index = action->property(CWinMainFrame::kDynamicIndexProperty);
    frame->OnMenuCommand(commandID, index.isValid() ? index.toInt() : -1);
}
} // namespace

// Connects the menu's own items to their commands. Call it once for a menu: a second connection
// would run each chosen command twice. Submenus made by FillMenuFromDefinition are connected there
// already.
void CWinMainFrame::ListenToMenu(COwnerDrawMenu* menu)
{
    if (!menu)
        return;
    connect(menu, &QMenu::triggered, this,
            [this, menu](QAction* action)
            {
                // Qt also emits triggered on the parent menus of a chosen item. Without this test
                // a submenu's command would run again for each connected menu above it.
                if (menu->actions().contains(action))
                    DispatchAction(this, action);
            });
}

// Adds the entries to the menu and calls itself for the children of each popup entry, so the menus
// nest as deep as the description does. Items already in the menu are not removed.
void CWinMainFrame::FillMenuFromDefinition(COwnerDrawMenu* menu, const std::vector<std::unique_ptr<SMenuItem>>& entries,
                                           bool topLevel)
{
    if (!menu)
        return;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const SMenuItem& entry = *entries[i];
        // A hidden entry still takes its place: the visible ones keep the
        // description's order, a place past the end appending.
        const int position = static_cast<int>(i);
        // With the entries A, hidden B and C, the menu holds only A when C asks for position 2, so
        // C is appended and comes second.
        if (entry.hidden)
            continue;
        const std::uint32_t flags = COwnerDrawMenu::MF_BYPOSITION | COwnerDrawMenu::MF_OWNERDRAW;
        if (entry.popup)
        {
            auto owned = std::make_unique<COwnerDrawMenu>();
            COwnerDrawMenu* sub = owned.get();
            // The frame owns the submenus through this list. Moving the pointer does not move the
            // menu, so sub stays usable for the connections and the insertion below.
            mSubMenus.push_back(std::move(owned));
            connect(sub, &QMenu::aboutToShow, this, [this, sub] { OnInitMenuPopup(sub); });
            // Each item's command is taken where the item stands (a submenu's
            // choice also reaches its parents).
            connect(sub, &QMenu::triggered, this,
                    [this, sub](QAction* action)
                    {
                        if (sub->actions().contains(action))
                            DispatchAction(this, action);
                    });
            // Only menus hanging directly from the bar set the tracking state; their submenus open
            // while it is already set.
            if (menu == &mMenuBar)
            {
                // Qt opens the menu-bar menus without a loop of their own.
                connect(sub, &QMenu::aboutToShow, this, [] { WUtils::SetTrackingPopupMenu(true); });
                connect(sub, &QMenu::aboutToHide, this, [] { WUtils::SetTrackingPopupMenu(false); });
            }
            menu->InsertMenu(position, flags | COwnerDrawMenu::MF_POPUP, COwnerDrawMenu::Handle(sub),
                             entry.text.c_str(), entry.code);
            FillMenuFromDefinition(sub, entry.children, topLevel);
        }
        else if (entry.separator)
            menu->InsertMenu(position, flags | COwnerDrawMenu::MF_SEPARATOR, 0, nullptr, std::wstring());
        else
        {
            // The tab parts the label from the key text, as in "Copy", tab, "Ctrl+C".
            const std::wstring text = entry.text + L"\t" + entry.hotKey;
            // The step through 32 unsigned bits keeps a negative ID from being sign-extended: -1
            // arrives as 0xFFFFFFFF, not as a value with 64 bits set.
            menu->InsertMenu(position, flags, static_cast<std::uintptr_t>(static_cast<std::uint32_t>(entry.commandID)),
                             text.c_str(), entry.code);
        }
    }
}

COwnerDrawMenu* CWinMainFrame::BuildPopupMenu(const std::wstring& menuKey)
{
    // Returns null when there is no description or no shortcut menu with this key.
    GDynamicMenus* model = GetMenuModel();
    const SMenuItem* record = model ? model->FindRMBMenu(menuKey) : nullptr;
    if (!record)
        return nullptr;
    // Every call makes a new menu, which the frame deletes at the latest when it goes itself; its
    // submenus belong to mSubMenus. Only the submenus' items are connected to commands here, while
    // the popup's own items are connected by ListenToMenu.
    auto* popup = new COwnerDrawMenu(this);
    popup->setObjectName(QString::fromStdWString(menuKey));
    popup->setTitle(QString::fromStdWString(menuKey));
    connect(popup, &QMenu::aboutToShow, this, [this, popup] { OnInitMenuPopup(popup); });
    FillMenuFromDefinition(popup, record->children, false);
    return popup;
}

namespace
{
// The menus on the way to the popup of the text, the last one the popup,
// with the place taken at each level; false when the way breaks off.
bool WalkToSubMenu(QMenu* menu, const std::wstring& menuKey, const std::wstring& subMenuKey,
                   COwnerDrawMenu** found, int* lastPosition)
{
    // A null menu or one of another class ends the search here.
    auto* current = dynamic_cast<COwnerDrawMenu*>(menu);
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    GDynamicMenus* model = frame ? frame->GetMenuModel() : nullptr;
    std::vector<int> path;
    // The description supplies the way as a list of positions, and the loop then follows it
    // through the real menu. An empty way counts as not found, since there would be no position to
    // report.
    if (!current || !model || !model->GetSubMenuPath(subMenuKey, &path, menuKey) || path.empty())
        return false;
    for (int position : path)
    {
        current = current->GetSubMenu(position);
        if (!current)
            return false;
        *lastPosition = position;
    }
    *found = current;
    return true;
}
} // namespace

COwnerDrawMenu* CWinMainFrame::GetSubMenuByKey(QMenu* menu, const std::wstring& menuKey,
                                               const std::wstring& subMenuKey)
{
    COwnerDrawMenu* found = nullptr;
    int position = -1;
    // The position may already have been changed when the way breaks off, so the outputs count
    // only after a true result.
    return WalkToSubMenu(menu, menuKey, subMenuKey, &found, &position) ? found : nullptr;
}

int CWinMainFrame::GetSubMenuPositionByKey(QMenu* menu, const std::wstring& menuKey, const std::wstring& subMenuKey)
{
    COwnerDrawMenu* found = nullptr;
    int position = -1;
    return WalkToSubMenu(menu, menuKey, subMenuKey, &found, &position) ? position : -1;
}

// Brings each item's state up to date just before the popup opens. The two text lists are
// recognised by their label and rebuilt, other submenus are handled as Experiment lists or dynamic
// lists, and plain items ask OnUpdateCommand. What no rule decides falls back to the menu's own
// test.
void CWinMainFrame::OnInitMenuPopup(COwnerDrawMenu* popup)
{
    if (!popup)
        return;
    const std::wstring fontSizes = GTextUtils::GetStringByKey(L"ZUZI_MENU_FONTSIZE_TEXT");
    const std::wstring characters = GTextUtils::GetStringByKey(L"ZUZI_MENU_INSERT_CHARACTER_TEXT");
    for (int position = 0; position < popup->GetMenuItemCount(); ++position)
    {
        const COwnerDrawMenuItem& record = popup->GetRecords()[static_cast<std::size_t>(position)];
        if (record.separator)
            continue;
        if (popup->GetSubMenu(position) && record.label == fontSizes)
            OnUpdateFontSizeMenu(popup, position);
        else if (popup->GetSubMenu(position) && record.label == characters)
            OnUpdateInsertCharacterMenu(popup, position);
        else if (COwnerDrawMenu* sub = popup->GetSubMenu(position))
        {
            SCommandUpdate update;
            // Zero means that the submenu has no command of its own, and it is then treated as a
            // dynamic list.
            update.commandID = ExperimentPopupCommand(sub);
            update.menu = popup;
            update.position = position;
            // The Experiment menu's lists give their item its state as they
            // are rebuilt.
            if (update.commandID != 0 && OnUpdateCommand(update))
                continue;
            // A list popup is rebuilt first, so that its item shows whether
            // the list has an entry to choose.
            UpdateDynamicPopup(sub);
            popup->TestAndSetEnabledState(position);
        }
        else
        {
            SCommandUpdate update;
            update.commandID = static_cast<int>(record.command);
            update.menu = popup;
            update.position = position;
            if (!OnUpdateCommand(update))
                popup->TestAndSetEnabledState(position);
        }
    }
    // The rules may have changed texts: the items are measured again.
    popup->MeasureItems();
}

void CWinMainFrame::UpdateMenuBarTitles()
{
    // A title is greyed while nothing in its menu can be chosen.
    for (int position = 0; position < mMenuBar.GetMenuItemCount(); ++position)
        if (mMenuBar.GetSubMenu(position))
            mMenuBar.TestAndSetEnabledState(position);
}

// --- Font sizes and characters to insert ---

const std::vector<int>& CWinMainFrame::GetStandardFontSizes()
{
    // The order is part of the command numbering: a size's place here is its distance from
    // kFirstFontSizeCommand, both when the menu is filled and when OnFontSize looks the size up.
    static const std::vector<int> sizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

namespace
{
// The text object of the current page that is being edited in place, or null.
GUIText* EditedText()
{
    GApplicationBrain* brain = GetAppBrain();
    auto* text = brain ? dynamic_cast<GUIText*>(brain->GetFirstSelectedObject()) : nullptr;
    // Null also when the first selected object is not a text or is a text not being edited.
    return text && text->IsLocalEditActive() ? text : nullptr;
}
} // namespace

void CWinMainFrame::OnUpdateFontSizeMenu(COwnerDrawMenu* parent, int position)
{
    COwnerDrawMenu* popup = parent ? parent->GetSubMenu(position) : nullptr;
    // With no parent, or no submenu at that position, the popup is looked up in the menu bar by
    // its label.
    if (!popup)
        popup = GetSubMenuByKey(&mMenuBar, std::wstring(), GTextUtils::GetStringByKey(L"ZUZI_MENU_FONTSIZE_TEXT"));
    if (!popup)
        return;
    // The list is refilled only while a text is being edited; otherwise the old entries stay and
    // just the parent's item is updated below.
    if (GUIText* text = EditedText())
    {
        std::vector<std::wstring> sizes;
        std::vector<bool> checks;
        for (int size : GetStandardFontSizes())
        {
            sizes.push_back(std::to_wstring(size));
            // Only an answer of exactly 1 sets the check mark.
            checks.push_back(text->GetFontFeatureCheckState(1, size) == 1);
        }
        SetDynamicMenuPopup(popup, sizes, kFirstFontSizeCommand, kMoreFontSizesCommand, checks);
    }
    if (parent && position >= 0 && position < parent->GetMenuItemCount())
        parent->SetEnable(position, GDynamicMenus::IsMenuItemEnabled(L"TxSz"));
}

void CWinMainFrame::OnFontSize(int commandID)
{
    PrepareForCommand(false);
    const std::vector<int>& sizes = GetStandardFontSizes();
    // The ID kFirstFontSizeCommand + 5 gives index 5 and so size 14.
    const int index = commandID - kFirstFontSizeCommand;
    // The block has more IDs than sizes: one without a size does nothing.
    if (index < 0 || index >= static_cast<int>(sizes.size()))
        return;
    int size = sizes[static_cast<std::size_t>(index)];
    // The message carries the address of a local variable, so the size has to be read before
    // Message returns.
    if (GApplicationBrain* brain = GetAppBrain())
        brain->Message(Msg::kTextSize, &size);
}

std::vector<std::wstring> CWinMainFrame::InsertCharacterTexts()
{
    // The texts are the strings from the first key up to, but not including, the end key. This
    // relies on their standing together in the string table.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY01");
    const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY_LAST");
    const std::wstring marker = GTextUtils::GetStringByKey(L"ZUZI_FLOATING_MENU_SPECIAL_CHAR");
    const int room = kLastInsertCharacterCommand - kFirstInsertCharacterCommand + 1;
    std::vector<std::wstring> texts;
    int commands = 0;
    for (unsigned index = first; index < end; ++index)
    {
        std::wstring text = GTextUtils::GetStringByIndex(index);
        // A text containing the marker is a submenu heading. It takes no command ID, which is why
        // only the other texts are counted against the room.
        const bool submenu = !marker.empty() && text.find(marker) != std::wstring::npos;
        if (!submenu && commands == room)
        {
            // The IDs after the block belong to other commands.
            GUtils::Trace(L"More characters to insert than command IDs; the rest are left out\n", __FILE__,
                          "CWinMainFrame::InsertCharacterTexts", __LINE__);
            break;
        }
        if (!submenu)
            ++commands;
        texts.push_back(std::move(text));
    }
    return texts;
}

void CWinMainFrame::OnUpdateInsertCharacterMenu(COwnerDrawMenu* parent, int position)
{
    COwnerDrawMenu* popup = parent ? parent->GetSubMenu(position) : nullptr;
    if (!popup)
        popup = GetSubMenuByKey(&mMenuBar, std::wstring(),
                                GTextUtils::GetStringByKey(L"ZUZI_MENU_INSERT_CHARACTER_TEXT"));
    if (!popup)
        return;
    // The new items are appended behind the old ones, and then the first ones are removed: with 3
    // old and 5 new items, three removals at position 0 leave the 5 new ones.
    const int previous = popup->GetMenuItemCount();
    std::vector<std::unique_ptr<COwnerDrawMenu>> made =
        WUtils::AppendStringsToMenu(popup, InsertCharacterTexts(), kFirstInsertCharacterCommand, nullptr);
    for (int i = 0; i < previous; ++i)
        popup->DeleteMenu(0);
    const bool enabled = GDynamicMenus::IsMenuItemEnabled(L"TxIn");
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        popup->SetEnable(i, enabled);
    if (parent && position >= 0 && position < parent->GetMenuItemCount())
        parent->SetEnable(position, enabled);
    // These submenus are new on every rebuild, so each needs its own connection, which Qt drops
    // when the submenu is destroyed.
    for (const auto& sub : made)
        connect(sub.get(), &QMenu::triggered, this,
                [this, menu = sub.get()](QAction* action)
                {
                    if (menu->actions().contains(action))
                        DispatchAction(this, action);
                });
    // Replacing the list destroys the submenus of the previous rebuild. This must come after the
    // loop that took their items out of the popup.
    mInsertCharacterSubMenus = std::move(made);
}

namespace
{
// How many symbols stand in a row from the first one in the string table.
long SymbolCount()
{
    // The symbols' keys are the first one's name with other numbers.
    const std::wstring firstKey = L"ZUZI_INSERT_SYMBOL01";
    // Cuts off the "01", leaving ZUZI_INSERT_SYMBOL.
    const std::wstring prefix = firstKey.substr(0, firstKey.size() - 2);
    std::vector<unsigned> indices;
    GTextUtils::VisitKeysInOrder(
        [&](const std::wstring& key, const std::wstring&)
        {
            // The digit test keeps out the display texts: their keys begin with the same prefix
            // but go on with an underscore.
            if (key.size() > prefix.size() && key.rfind(prefix, 0) == 0 && std::iswdigit(key[prefix.size()]))
                indices.push_back(GTextUtils::GetStringIndexByKey(key.c_str()));
            return false;
        });
    std::sort(indices.begin(), indices.end());
    const unsigned first = GTextUtils::GetStringIndexByKey(firstKey.c_str());
    auto at = std::find(indices.begin(), indices.end(), first);
    long count = 0;
    // Counts only the unbroken run: the indices 40, 41, 42 and 50 with the first symbol at 40 give
    // 3. If the first key is not among them, the count is 0.
    for (unsigned expected = first; at != indices.end() && *at == expected; ++at, ++expected)
        ++count;
    return count;
}
} // namespace

void CWinMainFrame::OnInsertCharacter(int commandID)
{
    PrepareForCommand(false);
    const long offset = commandID - kFirstInsertCharacterCommand;
    // The symbols stand in the order of the texts with a command ID; an ID
    // past either list has no symbol (the entries after the symbols are
    // other texts).
    const std::vector<std::wstring> texts = InsertCharacterTexts();
    const std::wstring marker = GTextUtils::GetStringByKey(L"ZUZI_FLOATING_MENU_SPECIAL_CHAR");
    // Headings are left out by the same marker test as in InsertCharacterTexts, so the count
    // equals the number of IDs handed out.
    const long items = std::count_if(texts.begin(), texts.end(), [&](const std::wstring& text)
                                     { return marker.empty() || text.find(marker) == std::wstring::npos; });
    if (offset < 0 || offset >= items || offset >= SymbolCount())
        return;
    // The offset leads straight into the symbols: the ID kFirstInsertCharacterCommand + 3 takes
    // the string three places after the first symbol. Submenu headings do not shift this, since
    // they use no ID.
    std::wstring text = GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL01") +
                                                     static_cast<unsigned>(offset));
    if (GApplicationBrain* brain = GetAppBrain())
        brain->Message(Msg::kInsertCharacter, &text);
}
