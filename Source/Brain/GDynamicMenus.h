// The menu model: the menu bar, the accelerators, the toolbars and the
// right-mouse menus, read from the menu description file (Menus.xml in the
// support folder) into plain records, which the window layer builds its
// menus, accelerator table and toolbars from. Commands are named in the file
// by four-character command codes; the program-wide code table pairs each
// code with the platform command ID, and the toolbar image table gives the
// codes that have toolbar buttons their pictures.
//
// The window layer makes one model when its main window is created, reads
// the file once and then only reads the model. Main thread only.
#pragma once

#include "SMenuAccelerator.h"
#include "SMenuItem.h"
#include "SToolBar.h"
#include "SToolBarImages.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GFileRef;
class GXMLElement;

class GDynamicMenus
{
public:
    using MenuItemList = std::vector<std::unique_ptr<SMenuItem>>;
    using AcceleratorList = std::vector<std::unique_ptr<SMenuAccelerator>>;
    using ToolBarList = std::vector<std::unique_ptr<SToolBar>>;
    using ToolBarItemList = std::vector<std::unique_ptr<SToolBarItem>>;

    // One entry of the code table.
    struct MenuMapEntry
    {
        std::int32_t commandID = 0;
        std::wstring code;
    };
    using MenuMap = std::vector<MenuMapEntry>;

    // Empty lists and the toolbar image table; the first model of the process
    // fills the code table, which then lives until the program ends.
    GDynamicMenus();
    ~GDynamicMenus();
    GDynamicMenus(const GDynamicMenus&) = delete;
    GDynamicMenus& operator=(const GDynamicMenus&) = delete;

    // Appends what Menus.xml of the support folder describes. A missing file
    // and a file that is not well formed are reported in a message box; a
    // file that cannot be opened, or that holds other than a declaration and
    // one root element, adds nothing. Every key the file names must be in
    // the string tables: a missing one is an internal error.
    void ReadMenuXMLFile();
    // The same for the description in the given file.
    void ReadMenuXMLFile(const GFileRef& file);

    // The top-level menus of the menu bar, in order. The window layer empties
    // the list before it reads the file again.
    MenuItemList& GetMenuBar() { return mMenuBar; }
    const MenuItemList& GetMenuBar() const { return mMenuBar; }
    // Every accelerator of the file, in order.
    const AcceleratorList& GetAccelerators() const { return mAccelerators; }

    // The buttons of the first toolbar of that name (compared as written), or null.
    const ToolBarItemList* GetToolBarItems(const std::wstring& name) const;
    const ToolBarItemList* GetMainToolBar() const;
    const ToolBarItemList* GetSecondaryToolBar() const;
    const ToolBarItemList* GetVariableToolBar() const;
    // The standard toolbar of the main window.
    const ToolBarItemList* GetDunmarLiteToolBar() const;
    const ToolBarItemList* GetLiteCompatibilityToolBar() const;

    // Lookups by displayed text (the string-table text of a key, not the key).
    // The first record of the menu bar with that text, a record before its
    // children and siblings in order (hidden ones too), or null.
    SMenuItem* FindMenuBarItem(const std::wstring& text) const;
    // The first right-mouse menu with that text (top level only), or null.
    SMenuItem* FindRMBMenu(const std::wstring& text) const;
    // The positions in the platform menus that lead from the menu bar, or
    // from the items of the right-mouse menu named by rmbMenuText when it is
    // not empty, down to the record with that text, one position a level.
    // Hidden records take no position and are not searched. The positions
    // are emptied first; false (and no positions) when there is no such record.
    bool GetSubMenuPath(const std::wstring& text, std::vector<int>* positions,
                        const std::wstring& rmbMenuText = std::wstring()) const;
    // The text, command ID and code of each child of the record that
    // FindMenuBarItem finds for the text; the lists are emptied first, and
    // stay empty when there is no such record. Each list must be given.
    void GetSubMenuList(const std::wstring& text, std::vector<std::wstring>* texts,
                        std::vector<std::int32_t>* commandIDs, std::vector<std::wstring>* codes) const;

    // --- Code table and toolbar pictures ---
    // Appends every code with its command ID to the code table and checks
    // that no code is there twice. Once a process: a second filling fails
    // the check.
    static void OSInitializeMenuMap();
    // Fills the toolbar image table of this model.
    void OSInitializeToolBarImages();
    // Points the reference at Menus.xml in the support folder; true when the
    // file exists.
    static bool OSGetMenuFilePath(GFileRef* file);
    // The command ID of the code (compared exactly, case included); 0 when
    // the table lacks it.
    static std::int32_t OSGetCommandIDFromMenuCode(const std::wstring& code);
    // The code of the command ID; empty when the table lacks it.
    static std::wstring OSGetMenuCodeFromCommandID(std::int32_t commandID);
    // Copies of the code's pictures; two empty lists when it has none.
    SToolBarImages GetToolBarImages(const std::wstring& code) const;

    // --- Texts that follow the application's state ---
    // Searches the records, depth first, for the first one with the code
    // (compared exactly); found tells whether there is one, and then text
    // and hot key are its own. Otherwise text and hot key are left as they
    // are. Every output must be given.
    static void GetMenuTextByID(const MenuItemList& items, const std::wstring& code, std::wstring* text,
                                std::wstring* hotKey, bool* found);
    // The text the menu item of the code shows now: the menu bar's text,
    // computed for the file-settings, undo, redo, clear, delete and
    // temperature-switch items from the state of the application. Undo,
    // redo and delete carry a tab and their hot key.
    std::wstring GetTextForMenuItem(const std::wstring& code) const;

    // --- The change-units submenu ---
    // Its entries in order: the latitude and longitude entry when the data
    // has such a column, then the sensors that can be shown in other units.
    static std::vector<std::wstring> GetChangeUnitsSubMenuItems();
    // The unit choices of the entry; currentIndex (which must be given)
    // becomes the index of the choice in use, -1 when none is.
    static std::vector<std::wstring> GetUnitsForSubMenuItem(const std::wstring& entry, int* currentIndex);
    // Applies the choice of that index to the entry.
    static void HandleChangeUnitsMenu(const std::wstring& entry, int choiceIndex);

    // --- Enabling ---
    // Some data set of the data world has a column.
    static bool HaveValidDataSets();
    // Some data set with a column may be replayed.
    static bool HaveReplayableDataSets();
    // Whether the command of the code may be given now. The single place
    // where the application's state becomes enabled and disabled menu
    // items, toolbar buttons and accelerators; unknown codes are disabled.
    static bool IsMenuItemEnabled(const std::wstring& code);

    // The program-wide code table, in the order it was filled.
    static const MenuMap& GetMenuMap() { return CodeTable(); }
    // Traces a code that is in the table twice and fails an internal check.
    static void CheckMenuMap(const MenuMap& map);

private:
    static MenuMap& CodeTable();

    void ReadRoot(const GXMLElement& root);
    // The record the element makes, or null (an element that fails the keep
    // test or is not a menu element).
    std::unique_ptr<SMenuItem> MakeMenuRecord(const GXMLElement& element);
    void ReadItemAttributes(const GXMLElement& element, SMenuItem* item);
    // An accelerator of the element; boundTo is the item that holds it, or null.
    void ReadAccelerator(const GXMLElement& element, const SMenuItem* boundTo);
    void ReadToolBar(const GXMLElement& element, const std::wstring& name);
    void ReadButtonAttributes(const GXMLElement& element, SToolBarItem* item) const;

    MenuItemList mMenuBar;
    AcceleratorList mAccelerators;
    ToolBarList mToolBars;
    MenuItemList mRMBMenus;
    std::map<std::wstring, SToolBarImages> mToolBarImages;
};
