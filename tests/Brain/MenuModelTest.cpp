// The menu model read from small menu descriptions: what the reader keeps
// and how, the lookups by displayed text, and the files it cannot read.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "GDynamicMenus.h"
#include "GFileRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ModalDialogs.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The displayed text of a key of the string tables.
std::wstring T(const wchar_t* key)
{
    // Expected texts go through the same tables as the reader's, so a reworded text does not break
    // a test. The key must exist, because a missing one raises an assertion.
    return GTextUtils::GetStringByKey(key);
}

// Used for trace messages and for the key in AcceleratorsOf, where the expected values are narrow
// strings.
std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// The whole file: a text that does not begin with a declaration goes inside
// the declaration and a root element.
std::string Document(const std::string& text)
{
    // rfind with position 0 looks only at the start, so this means "begins with". A bare <Menus
    // root passes unchanged, which the fixture without a declaration relies on, while text
    // beginning with <MenuBar is still wrapped. Even a leading blank would cause wrapping.
    if (text.rfind("<?xml", 0) == 0 || text.rfind("<Menus", 0) == 0)
        return text;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Menus>\n" + text + "\n</Menus>\n";
}

// Reads the description into the model from a file of its own.
void Read(GDynamicMenus* menus, const std::string& text)
{
    // The folder object ends with this call, so the checks that follow work on what the model
    // itself holds.
    TestFolder folder;
    TestFolder::WriteBytes(folder.Path() / "Menus.xml", Document(text));
    // Reading adds to what the model already has, so callers pass a newly made one.
    menus->ReadMenuXMLFile(GFileRef(folder.Wide("Menus.xml"), 0));
}

using Records = GDynamicMenus::MenuItemList;
using Buttons = GDynamicMenus::ToolBarItemList;

// Lists one level only; the records inside a popup need a call of their own with its children. A
// separator shows as "-" because its code is empty and would look like an item without a code.
std::vector<std::wstring> CodesOf(const Records& records)
{
    std::vector<std::wstring> codes;
    for (const auto& record : records)
        codes.push_back(record->separator ? L"-" : record->code);
    return codes;
}

// An ID of 0 stands for a separator as well as for an item whose code is missing or gives no
// command, so tests compare CodesOf too where that matters.
std::vector<std::int32_t> IDsOf(const Records& records)
{
    std::vector<std::int32_t> ids;
    for (const auto& record : records)
        ids.push_back(record->commandID);
    return ids;
}

// Keeps the order of the records, so a position here matches the same position in the list passed
// in.
std::vector<bool> HiddenOf(const Records& records)
{
    std::vector<bool> hidden;
    for (const auto& record : records)
        hidden.push_back(record->hidden);
    return hidden;
}

// Each button as "command ID" ("-" for a separator).
std::vector<std::string> ButtonsOf(const Buttons* buttons)
{
    std::vector<std::string> described;
    // A toolbar that was not read gives a null pointer, and one read without buttons gives an
    // empty list. The marker keeps the two apart in the comparison.
    if (buttons == nullptr)
        return {"(none)"};
    // A button that is neither a separator nor has a known code appears as "0".
    for (const auto& button : *buttons)
        described.push_back(button->separator ? "-" : std::to_string(button->commandID));
    return described;
}

// Each accelerator as "key id flags": a(lt), c(trl), s(hift), v(irtual
// key), n(o-invert).
std::vector<std::string> AcceleratorsOf(const GDynamicMenus& menus)
{
    std::vector<std::string> described;
    for (const auto& accelerator : menus.GetAccelerators())
    {
        // The letters are added in the fixed order a, c, s, v, n, so an expected string must use
        // it too: Alt and Shift on a virtual key without no-invert give "asv".
        std::string flags;
        flags += accelerator->alt ? "a" : "";
        flags += accelerator->ctrl ? "c" : "";
        flags += accelerator->shift ? "s" : "";
        flags += accelerator->virtualKey ? "v" : "";
        flags += accelerator->noInvert ? "n" : "";
        // Both blanks are written even when a part is empty. An accelerator without a key or a
        // code, with no-invert set, reads " 0 n", with a leading blank.
        described.push_back(Narrow(accelerator->key) + " " + std::to_string(accelerator->commandID) + " " +
                            flags);
    }
    return described;
}

// The toolbars that have a getter of their own in the model. ExpectEmpty asks for them by name, so
// a toolbar of another name would go unnoticed there.
const char* const kToolBarNames[] = {"MainToolBar", "SecondaryToolBar", "VariableToolBar",
                                     "DunmarLiteToolBar", "LiteCompatibilityToolBar"};

// Passes only if nothing was kept from the file, including parts that came before the place where
// reading failed.
void ExpectEmpty(const GDynamicMenus& menus)
{
    EXPECT_TRUE(menus.GetMenuBar().empty());
    EXPECT_TRUE(menus.GetAccelerators().empty());
    // Null is expected here and not an empty list, since an empty list would mean that the toolbar
    // element had been read.
    for (const char* name : kToolBarNames)
        EXPECT_EQ(nullptr, menus.GetToolBarItems(GTextUtils::ConvertNarrowToWide(name))) << name;
    // Right-mouse menus are looked up by name only, so this tries a single name and does not prove
    // that there are none.
    EXPECT_EQ(nullptr, menus.FindRMBMenu(T(L"ZUZI_NONE")));
}

// One description with its check. The text may be just the groups, as Read adds the declaration
// and root where needed; check then gets the filled model, read-only.
struct SFixture
{
    // Only used as the trace for a failure, so it may be a full sentence.
    const char* name;
    std::string text;
    std::function<void(const GDynamicMenus&)> check;
};

// Keys of the string tables and their texts, for the fixtures.
const std::wstring kNone = L"ZUZI_NONE";
// Only the keys are stored; the checks turn them into texts with T while a test runs, not while
// these globals are set up. The descriptions spell the same keys out, so a changed key must be
// changed in both places.
const std::wstring kUntitled = L"ZUZI_BLANK_NAME";
const std::wstring kOK = L"ZUZI_OK_REPLACEMENT";
const std::wstring kName = L"ZUZI_YOUR_NAME_HERE";
const std::wstring kQuestion = L"ZUZI_QUESTIONMARK";

// Every entry is read into a model of its own, so the entries don't depend on their order. All of
// them must be read without a message box, even those that expect an empty model.
const SFixture kFixtures[] = {
    {"elements meant for another platform, edition or build are left out with their accelerators",
     R"(<MenuBar>
          <MENUPOPUP MenuName="ZUZI_NONE" MenuResourceID="FILE">
            <MENUITEM MenuResourceID="FNew" UseWindows="0"><ACCEL AccelKey="N" AccelCtrl="1"/></MENUITEM>
            <MENUITEM MenuResourceID="FOpN" DunmarLite="0"><ACCEL AccelKey="O" AccelCtrl="1"/></MENUITEM>
            <MENUITEM MenuResourceID="FSav" UseReleaseVersion="0"><ACCEL AccelKey="S"/></MENUITEM>
            <MENUITEM MenuResourceID="FSas" UseWindows="2"/>
            <MENUITEM_SEPARATOR UseReleaseVersion="0"/>
            <MENUPOPUP MenuName="ZUZI_OK_REPLACEMENT" UseWindows="0">
              <MENUITEM MenuResourceID="Quit"><ACCEL AccelKey="Q"/></MENUITEM>
            </MENUPOPUP>
            <MENUITEM MenuResourceID="Prin"><ACCEL AccelKey="P"/></MENUITEM>
            <MENUITEM MenuResourceID="Quit" UseWindows="1" DunmarLite="1" UseReleaseVersion="1" UseMac="0"
                      DunmarPro="0" AltMenuName="x" LinuxMenuHotKey="y"/>
            <MENUITEM_SEPARATOR />
            <ACCEL AccelKey="A"/>
          </MENUPOPUP>
          <MENUITEM MenuResourceID="Pref" DunmarLite="0"/>
        </MenuBar>
        <TOOLBARGROUP>
          <TOOLBAR ToolBarName="MainToolBar">
            <TOOLBARITEM MenuResourceID="FNew" UseWindows="0"/>
            <TOOLBARITEM_SEPARATOR DunmarLite="0"/>
            <TOOLBARITEM MenuResourceID="FOpN"/>
            <TOOLBARITEM_SEPARATOR />
            <TOOLBARITEM MenuResourceID="FSav" UseReleaseVersion="0"/>
          </TOOLBAR>
        </TOOLBARGROUP>)",
     [](const GDynamicMenus& menus)
     {
         // An ASSERT, because the next line takes the first element. It leaves only this lambda,
         // and the loop goes on with the next fixture. Pref is dropped for DunmarLite="0", which
         // leaves one entry.
         ASSERT_EQ(1u, menus.GetMenuBar().size());
         const SMenuItem& file = *menus.GetMenuBar()[0];
         EXPECT_EQ(T(kNone.c_str()), file.text);
         EXPECT_TRUE(file.popup);
         // A popup gets a command ID from its code just as an item does.
         EXPECT_EQ(4291, file.commandID);
         // FNew, FOpN, FSav and the first separator fall to a "0", and FSas to UseWindows="2", so
         // a value other than 1 excludes too. The inner popup takes its Quit with it. The outer
         // Quit stays, since UseMac and DunmarPro are not looked at here.
         EXPECT_EQ((std::vector<std::wstring>{L"Prin", L"Quit", L"-"}), CodesOf(file.children));
         EXPECT_EQ((std::vector<std::int32_t>{4331, 4294, 0}), IDsOf(file.children));
         // N, O, S and Q go with the elements around them, and A is ignored because it sits
         // directly in a popup. The "n" shows that no-invert is on when the attribute is absent.
         EXPECT_EQ((std::vector<std::string>{"P 4331 n"}), AcceleratorsOf(menus));
         // Buttons are judged by their own attributes: FOpN is kept here as 4317 although its menu
         // item was left out.
         EXPECT_EQ((std::vector<std::string>{"4317", "-"}), ButtonsOf(menus.GetMainToolBar()));
     }},
    {"hidden items stay in the model, and an item that names this edition is shown",
     R"(<MenuBar>
          <MENUPOPUP MenuName="ZUZI_NONE">
            <MENUITEM MenuResourceID="Undo" MenuHidden="1"><ACCEL AccelKey="Z" AccelCtrl="1"/></MENUITEM>
            <MENUITEM MenuResourceID="Redo" MenuHidden="1" DunmarLite="1"/>
            <MENUITEM MenuResourceID="ECut" MenuHidden="2"/>
            <MENUPOPUP MenuResourceID="TxSz" MenuHidden="1"><MENUITEM MenuResourceID="FS01"/></MENUPOPUP>
            <MENUITEM MenuName="ZUZI_BLANK_NAME" MenuResourceID="ECpy" MenuHotKey="Ctrl+C" DynamicMenu="1"
                      ToggleMenu="1"/>
          </MENUPOPUP>
        </MenuBar>)",
     [](const GDynamicMenus& menus)
     {
         ASSERT_EQ(1u, menus.GetMenuBar().size());
         const Records& items = menus.GetMenuBar()[0]->children;
         ASSERT_EQ(5u, items.size());
         // MenuHidden hides with the value 1 only, so ECut with "2" is shown. Redo has "1" as
         // well, but DunmarLite="1" outweighs it.
         EXPECT_EQ((std::vector<bool>{true, false, false, true, false}), HiddenOf(items));
         EXPECT_TRUE(items[3]->popup);
         // A hidden popup still has its children read.
         EXPECT_EQ((std::vector<std::wstring>{L"FS01"}), CodesOf(items[3]->children));
         // The flags an element does not mention are false, and a missing name or hot key gives an
         // empty text.
         EXPECT_FALSE(items[0]->popup || items[0]->dynamic || items[0]->toggle || items[0]->separator);
         EXPECT_EQ(L"", items[0]->text);
         EXPECT_EQ(L"", items[0]->hotKey);
         const SMenuItem& copy = *items[4];
         EXPECT_EQ(T(kUntitled.c_str()), copy.text);
         EXPECT_EQ(L"ECpy", copy.code);
         EXPECT_EQ(3655, copy.commandID);
         // The hot key is display text, kept as written. It makes no accelerator: the only one
         // expected below comes from the ACCEL element of Undo.
         EXPECT_EQ(L"Ctrl+C", copy.hotKey);
         EXPECT_TRUE(copy.dynamic && copy.toggle);
         // The accelerator of a hidden item still works.
         EXPECT_EQ((std::vector<std::string>{"Z 3671 cn"}), AcceleratorsOf(menus));
     }},
    {"accelerators take their item's command, and every child of the accelerator group is one",
     R"(<MenuBar>
          <MENUPOPUP MenuName="ZUZI_NONE">
            <MENUITEM MenuResourceID="ECpy">
              <ACCEL MenuResourceID="ECut" AccelKey="C" AccelCtrl="1"/>
              <KEY MenuResourceID="ECut" AccelKey="K"/>
            </MENUITEM>
            <MENUITEM><ACCEL MenuResourceID="ECut" AccelKey="X"/></MENUITEM>
            <MENUPOPUP MenuResourceID="TxSz"><ACCEL MenuResourceID="ECut" AccelKey="T"/></MENUPOPUP>
          </MENUPOPUP>
        </MenuBar>
        <ACCELERATORS>
          <ACCEL MenuResourceID="Dele" AccelKey="VK_DELETE" AccelVirtkey="1" UseWindows="0"/>
          <SHORTCUT MenuResourceID="HLPR" AccelKey="VK_F1" AccelVirtkey="1" AccelAlt="1" AccelShift="1"
                    AccelNoInvert="0"/>
          <ACCEL MenuResourceID="Xyzw" AccelKey="+" AccelCtrl="2" AccelNoInvert="1"/>
          <ACCEL />
        </ACCELERATORS>)",
     [](const GDynamicMenus& menus)
     {
         // C takes 3655 from its item ECpy and not its own ECut, and X gets 0 because its item has
         // no code. K is not an ACCEL and T sits directly in a popup, so both are missing. In the
         // group the element name does not matter, and UseWindows="0" does not remove VK_DELETE.
         // AccelCtrl="2" does not count as Ctrl, so "+" has no "c".
         EXPECT_EQ((std::vector<std::string>{"C 3655 cn", "X 0 n", "VK_DELETE 3657 vn", "VK_F1 5549 asv",
                                             "+ 0 n", " 0 n"}),
                   AcceleratorsOf(menus));
     }},
    {"right-mouse menus need a name, and toolbars a toolbar name, whatever the element",
     R"(<RMBMENUGROUP>
          <MENUPOPUP MenuResourceID="PaHe"><MENUITEM MenuName="ZUZI_NONE" MenuResourceID="PaHe"/></MENUPOPUP>
          <MENUPOPUP MenuName="ZUZI_NONE" UseWindows="0"><MENUITEM MenuResourceID="PaHe"/></MENUPOPUP>
          <MENUITEM MenuName="ZUZI_BLANK_NAME" MenuResourceID="GCHe"/>
          <OTHER MenuName="ZUZI_QUESTIONMARK"/>
          <MENUPOPUP MenuName="ZUZI_OK_REPLACEMENT">
            <MENUITEM MenuResourceID="DBHe"/><MENUITEM_SEPARATOR /><MENUITEM MenuResourceID="Xyzw"/>
          </MENUPOPUP>
        </RMBMENUGROUP>
        <TOOLBARGROUP>
          <TOOLBAR><TOOLBARITEM MenuResourceID="FNew"/></TOOLBAR>
          <ANYTHING ToolBarName="VariableToolBar"><TOOLBARITEM MenuResourceID="Zoom"/><GAP /></ANYTHING>
        </TOOLBARGROUP>)",
     [](const GDynamicMenus& menus)
     {
         EXPECT_TRUE(menus.GetMenuBar().empty());
         // The first menu has no name of its own, and the name of the item inside it doesn't
         // count. The second has the name but is left out by UseWindows="0".
         EXPECT_EQ(nullptr, menus.FindRMBMenu(T(kNone.c_str())));
         // A name is not enough: an element called OTHER is not taken as a right-mouse menu.
         EXPECT_EQ(nullptr, menus.FindRMBMenu(T(kQuestion.c_str())));
         // The menu without a name cannot be reached through an empty text either.
         EXPECT_EQ(nullptr, menus.FindRMBMenu(L""));
         // A MENUITEM placed directly in the group counts as a right-mouse menu too, with the
         // command of its code.
         const SMenuItem* graph = menus.FindRMBMenu(T(kUntitled.c_str()));
         ASSERT_NE(nullptr, graph);
         EXPECT_EQ(5555, graph->commandID);
         const SMenuItem* browser = menus.FindRMBMenu(T(kOK.c_str()));
         ASSERT_NE(nullptr, browser);
         EXPECT_EQ((std::vector<std::wstring>{L"DBHe", L"-", L"Xyzw"}), CodesOf(browser->children));
         // The separator and the unknown code both have 0; only the codes above tell them apart.
         EXPECT_EQ((std::vector<std::int32_t>{5552, 0, 0}), IDsOf(browser->children));
         // Right-mouse menus are not part of the menu bar.
         EXPECT_EQ(nullptr, menus.FindMenuBarItem(T(kOK.c_str())));

         // The toolbar without a name is dropped, not stored under an empty one.
         EXPECT_EQ(nullptr, menus.GetToolBarItems(L""));
         // The element is called ANYTHING in the description; its ToolBarName alone makes it a
         // toolbar.
         const Buttons* variable = menus.GetVariableToolBar();
         ASSERT_NE(nullptr, variable);
         ASSERT_EQ(2u, variable->size());
         EXPECT_EQ(3119, (*variable)[0]->commandID);
         // GAP is kept as a button without a command. It is not a separator, so an unknown element
         // in a toolbar still takes a place.
         EXPECT_EQ(0, (*variable)[1]->commandID);
         EXPECT_FALSE((*variable)[1]->separator);
     }},
    {"an unknown code gives no command and no pictures; a known one both",
     R"(<MenuBar>
          <MENUITEM MenuName="ZUZI_NONE" MenuResourceID="Xyzw"/>
          <MENUITEM MenuName="ZUZI_BLANK_NAME" MenuResourceID="fnew"/>
          <MENUITEM MenuName="ZUZI_OK_REPLACEMENT" MenuResourceID="InsG"/>
        </MenuBar>
        <TOOLBARGROUP>
          <TOOLBAR ToolBarName="DunmarLiteToolBar">
            <TOOLBARITEM MenuResourceID="Xyzw" ToolBarLabel="ZUZI_NONE" ToolTip="ZUZI_BLANK_NAME"/>
            <TOOLBARITEM MenuResourceID="Keep" ToolBarLabel="ZUZI_OK_REPLACEMENT" ToolTip="ZUZI_QUESTIONMARK"
                         ToolbarIconFile="keep.bmp" Conditional="1"/>
            <TOOLBARITEM MenuResourceID="FNew" Conditional="2"/>
            <TOOLBARITEM MenuResourceID="Rcnt"/>
          </TOOLBAR>
        </TOOLBARGROUP>)",
     [](const GDynamicMenus& menus)
     {
         // Codes are kept as written whether or not they give a command. "fnew" gets 0 because
         // case counts: FNew has 4316.
         EXPECT_EQ((std::vector<std::wstring>{L"Xyzw", L"fnew", L"InsG"}), CodesOf(menus.GetMenuBar()));
         EXPECT_EQ((std::vector<std::int32_t>{0, 0, 0}), IDsOf(menus.GetMenuBar()));
         const Buttons* buttons = menus.GetDunmarLiteToolBar();
         ASSERT_NE(nullptr, buttons);
         ASSERT_EQ(4u, buttons->size());
         // An unknown code costs the button only its command and pictures; label and tooltip are
         // still filled in from their keys.
         const SToolBarItem& unknown = *(*buttons)[0];
         EXPECT_EQ(0, unknown.commandID);
         EXPECT_TRUE(unknown.smallImages.empty() && unknown.largeImages.empty());
         EXPECT_EQ(T(kNone.c_str()), unknown.label);
         EXPECT_EQ(T(kUntitled.c_str()), unknown.tooltipText);
         // The tooltip is held both as the displayed text and as its key.
         EXPECT_EQ(kUntitled, unknown.tooltipKey);
         const SToolBarItem& keep = *(*buttons)[1];
         EXPECT_EQ(4067, keep.commandID);
         // The picture numbers belong to the code Keep. The icon file named in the description is
         // stored beside them and does not replace them.
         EXPECT_EQ((std::vector<std::int32_t>{1217, 1218, 1217}), keep.smallImages);
         EXPECT_EQ((std::vector<std::int32_t>{1220, 1219, 1220}), keep.largeImages);
         EXPECT_EQ(T(kOK.c_str()), keep.label);
         EXPECT_EQ(kQuestion, keep.tooltipKey);
         EXPECT_EQ(L"keep.bmp", keep.iconFile);
         EXPECT_TRUE(keep.conditional);
         const SToolBarItem& newExperiment = *(*buttons)[2];
         EXPECT_EQ(4316, newExperiment.commandID);
         // A known code may lack one of the sizes, so an empty list of small pictures does not by
         // itself mean an unknown code.
         EXPECT_TRUE(newExperiment.smallImages.empty());
         EXPECT_EQ((std::vector<std::int32_t>{1196, 1195, 1196}), newExperiment.largeImages);
         // Only "1" sets the flag; the description has "2" here.
         EXPECT_FALSE(newExperiment.conditional);
         EXPECT_EQ(L"", newExperiment.label);
         // Rcnt gives no command, yet its button stays in the list.
         EXPECT_EQ(0, (*buttons)[3]->commandID);
     }},
    {"a second root element after the first gives an empty model",
     R"(<?xml version="1.0"?>
        <Menus><MenuBar><MENUITEM MenuResourceID="FNew"/></MenuBar></Menus>
        <Menus><MenuBar><MENUITEM MenuResourceID="FOpN"/></MenuBar></Menus>)",
     [](const GDynamicMenus& menus) { ExpectEmpty(menus); }},
    {"a root element without the declaration gives an empty model",
     R"(<Menus><MenuBar><MENUITEM MenuResourceID="FNew"/></MenuBar></Menus>)",
     [](const GDynamicMenus& menus) { ExpectEmpty(menus); }},
    {"the root's name is not compared, and groups of other names are passed over",
     R"(<?xml version="1.0"?>
        <Anything>
          <Menubar><MENUITEM MenuResourceID="FNew"/></Menubar>
          <MenuBar><MENUITEM MenuResourceID="FOpN"/><ACCEL AccelKey="A"/></MenuBar>
          <MENUITEM MenuResourceID="FSav"/>
          <MenuBar><MENUITEM MenuResourceID="Quit"/></MenuBar>
        </Anything>)",
     [](const GDynamicMenus& menus)
     {
         // Both MenuBar groups are read, and their items follow each other in file order. Menubar
         // with a small b is another name, and FSav lies outside any group, so neither adds
         // anything.
         EXPECT_EQ((std::vector<std::wstring>{L"FOpN", L"Quit"}), CodesOf(menus.GetMenuBar()));
         // An ACCEL directly in the menu bar belongs to no item and is passed over.
         EXPECT_TRUE(menus.GetAccelerators().empty());
     }},
    {"paths count the shown records only, and lookups of a text no record has find nothing",
     R"(<MenuBar>
          <MENUPOPUP MenuName="ZUZI_NONE" MenuHidden="1"><MENUITEM MenuName="ZUZI_QUESTIONMARK"/></MENUPOPUP>
          <MENUPOPUP MenuName="ZUZI_BLANK_NAME">
            <MENUITEM MenuResourceID="FNew"/>
            <MENUITEM MenuName="ZUZI_YOUR_NAME_HERE" MenuResourceID="FOpN" MenuHidden="1"/>
            <MENUITEM_SEPARATOR />
            <MENUPOPUP MenuName="ZUZI_OK_REPLACEMENT" MenuResourceID="ImSb">
              <MENUITEM MenuResourceID="ImTx"/>
              <MENUITEM MenuName="ZUZI_CANT_OPEN_MENUS_FILE" MenuResourceID="ImCV"/>
            </MENUPOPUP>
          </MENUPOPUP>
        </MenuBar>
        <RMBMENUGROUP>
          <MENUPOPUP MenuName="ZUZI_ERROR_PARSING_MENUS_FILE">
            <MENUITEM MenuName="ZUZI_NONE" MenuHidden="1"/>
            <MENUITEM MenuName="ZUZI_OK_REPLACEMENT" MenuResourceID="PaHe"/>
          </MENUPOPUP>
        </RMBMENUGROUP>)",
     [](const GDynamicMenus& menus)
     {
         // The displayed name of the right-mouse menu in this description, used below both as a
         // menu to search in and as a text to search for.
         const std::wstring page = T(L"ZUZI_ERROR_PARSING_MENUS_FILE");
         const struct
         {
             std::wstring text;
             // An empty text means that the menu bar is searched.
             std::wstring rmbMenu;
             // Positions from the outside in; an empty path means not found. The hidden first
             // popup is skipped, so ZUZI_BLANK_NAME is 0. Inside it FNew is 0, the hidden FOpN is
             // skipped, the separator is 1 and the popup is 2, which gives {0, 2}. In a
             // right-mouse menu the path starts with its own records.
             std::vector<int> path;
         } rows[] = {
             {T(kUntitled.c_str()), L"", {0}},
             {T(kOK.c_str()), L"", {0, 2}},
             {T(L"ZUZI_CANT_OPEN_MENUS_FILE"), L"", {0, 2, 1}},
             {T(kOK.c_str()), page, {0}},
             // Hidden records and what they hold have no path.
             {T(kName.c_str()), L"", {}},
             {T(kNone.c_str()), L"", {}},
             {T(kQuestion.c_str()), L"", {}},
             {T(kNone.c_str()), page, {}},
             // The right-mouse menu holds only its own records.
             {T(kUntitled.c_str()), page, {}},
             {T(kOK.c_str()), T(kNone.c_str()), {}},
             {page, L"", {}},
             {L"no such text", L"", {}},
         };
         for (const auto& row : rows)
         {
             SCOPED_TRACE(Narrow(row.text) + " / " + Narrow(row.rmbMenu));
             // Filled beforehand to show that the call replaces the old content, also when it
             // finds nothing and must leave the path empty.
             std::vector<int> path = {7, 7};
             EXPECT_EQ(!row.path.empty(), menus.GetSubMenuPath(row.text, &path, row.rmbMenu));
             EXPECT_EQ(row.path, path);
         }

         // Finding by text searches hidden records too.
         ASSERT_NE(nullptr, menus.FindMenuBarItem(T(kQuestion.c_str())));
         // The hidden FOpN has no path above, but it is found here with its command.
         ASSERT_NE(nullptr, menus.FindMenuBarItem(T(kName.c_str())));
         EXPECT_EQ(4317, menus.FindMenuBarItem(T(kName.c_str()))->commandID);
         // The same text also names an item of the right-mouse menu; this lookup gives the popup
         // of the menu bar, 4302.
         EXPECT_EQ(4302, menus.FindMenuBarItem(T(kOK.c_str()))->commandID);
         EXPECT_EQ(nullptr, menus.FindMenuBarItem(L"no such text"));
         EXPECT_EQ(nullptr, menus.FindMenuBarItem(page));
         EXPECT_EQ(nullptr, menus.FindRMBMenu(L"no such text"));
         // Only the names of the right-mouse menus themselves are compared, not those of the items
         // in them.
         EXPECT_EQ(nullptr, menus.FindRMBMenu(T(kOK.c_str())));

         // Old entries in all three lists, to show that the call replaces them and does not
         // append.
         std::vector<std::wstring> texts = {L"old"};
         std::vector<std::int32_t> ids = {1};
         std::vector<std::wstring> codes = {L"old"};
         menus.GetSubMenuList(T(kUntitled.c_str()), &texts, &ids, &codes);
         // The three lists run in parallel, with one entry for every record of the popup. Unlike
         // paths, they include the hidden FOpN, and the separator holds its place with an empty
         // text, 0 and an empty code.
         EXPECT_EQ((std::vector<std::wstring>{L"", T(kName.c_str()), L"", T(kOK.c_str())}), texts);
         EXPECT_EQ((std::vector<std::int32_t>{4316, 4317, 0, 4302}), ids);
         EXPECT_EQ((std::vector<std::wstring>{L"FNew", L"FOpN", L"", L"ImSb"}), codes);
         // A text that is not found empties the lists too, so a caller is not left with the
         // entries of an earlier call.
         menus.GetSubMenuList(L"no such text", &texts, &ids, &codes);
         EXPECT_TRUE(texts.empty() && ids.empty() && codes.empty());
     }},
    {"of two toolbars of one name the first counts; names are compared as written",
     R"(<TOOLBARGROUP>
          <TOOLBAR ToolBarName="SecondaryToolBar"><TOOLBARITEM MenuResourceID="Coll"/></TOOLBAR>
          <TOOLBAR ToolBarName="SecondaryToolBar"><TOOLBARITEM MenuResourceID="Keep"/></TOOLBAR>
          <TOOLBAR ToolBarName="mainToolBar"/>
          <TOOLBAR ToolBarName="LiteCompatibilityToolBar"/>
          <TOOLBAR ToolBarName="Own"><TOOLBARITEM_SEPARATOR /></TOOLBAR>
        </TOOLBARGROUP>)",
     [](const GDynamicMenus& menus)
     {
         // 3797 is the command of Coll, from the first toolbar. The second one's button is not
         // added to it.
         EXPECT_EQ((std::vector<std::string>{"3797"}), ButtonsOf(menus.GetSecondaryToolBar()));
         // The description has only mainToolBar with a small m, which the getter does not accept
         // but a lookup with that spelling does.
         EXPECT_EQ((std::vector<std::string>{"(none)"}), ButtonsOf(menus.GetMainToolBar()));
         // An empty list and not "(none)": the toolbar exists but holds no buttons.
         EXPECT_EQ((std::vector<std::string>{}), ButtonsOf(menus.GetToolBarItems(L"mainToolBar")));
         EXPECT_EQ((std::vector<std::string>{}), ButtonsOf(menus.GetLiteCompatibilityToolBar()));
         // A name outside the known five is kept as well and can be reached by lookup.
         EXPECT_EQ((std::vector<std::string>{"-"}), ButtonsOf(menus.GetToolBarItems(L"Own")));
         EXPECT_EQ(nullptr, menus.GetDunmarLiteToolBar());
         EXPECT_EQ(nullptr, menus.GetVariableToolBar());
         EXPECT_EQ(nullptr, menus.GetToolBarItems(L"NoSuchToolBar"));
     }},
};
} // namespace

// Runs the whole table within one test. The trace names the fixture in a failure, since gtest does
// not report the rows separately here.
TEST(MenuModel, SmallDescriptionsReadIntoTheModel)
{
    for (const SFixture& fixture : kFixtures)
    {
        SCOPED_TRACE(fixture.name);
        // Made before the reading so that it catches any message box the reader would show.
        ScopedMessageBoxLog boxes;
        GDynamicMenus menus;
        Read(&menus, fixture.text);
        fixture.check(menus);
        // Holds for the two fixtures with an empty model too: a second root element or a missing
        // declaration is not reported to the user.
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

// Covers failures to open and to parse. Whatever the cause, the model must stay empty; the cause
// decides only which message appears, if any.
TEST(MenuModel, AFileThatIsMissingOrNotWellFormedIsReportedAndLeavesTheModelEmpty)
{
    TestFolder folder;
    // ACCELERATORS is not closed, so the </Menus> that Document adds does not match. The menu bar
    // before it is complete, which shows that a late error also discards what came earlier.
    TestFolder::WriteBytes(
        folder.Path() / "Broken.xml",
        Document(R"(<MenuBar><MENUITEM MenuName="ZUZI_NONE" MenuResourceID="FNew"/></MenuBar>
                                       <ACCELERATORS><ACCEL MenuResourceID="FNew" AccelKey="N"/>)"));
    // An empty file can be opened, so it counts as a parsing error and not as a missing file.
    TestFolder::WriteBytes(folder.Path() / "Empty.xml", "");
    TestFolder::WriteBytes(folder.Path() / "Text.xml", "File New Open\n");
    // The link exists, but nothing can be read through it.
    std::filesystem::create_symlink(folder.Path() / "Nowhere.xml", folder.Path() / "Dangling.xml");

    const struct
    {
        const char* file;
        // The key of the one message expected, or null where no box may appear.
        const wchar_t* message;
    } rows[] = {
        {"Missing.xml", L"ZUZI_CANT_OPEN_MENUS_FILE"},
        {"Broken.xml", L"ZUZI_ERROR_PARSING_MENUS_FILE"},
        {"Empty.xml", L"ZUZI_ERROR_PARSING_MENUS_FILE"},
        {"Text.xml", L"ZUZI_ERROR_PARSING_MENUS_FILE"},
        {"Dangling.xml", nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.file);
        ScopedMessageBoxLog boxes;
        GDynamicMenus menus;
        // A new model and a new log for every file, so neither records nor messages carry over
        // from the row before.
        menus.ReadMenuXMLFile(GFileRef(folder.Wide(row.file), 0));
        ExpectEmpty(menus);
        // The dangling link is the silent case: the model is empty, but the user is told nothing.
        if (row.message == nullptr)
            EXPECT_TRUE(boxes.Texts().empty());
        else
            EXPECT_EQ(std::vector<std::wstring>{T(row.message)}, boxes.Texts());
    }
}

// The error lies in the menu description, but it shows up as an assertion in the string lookup and
// not as a message box.
TEST(MenuModel, AKeyTheStringTablesLackIsAnInternalError)
{
    // One text for each place tried: the name of a menu item, the name of a right-mouse menu, a
    // button's label and its tooltip. Only the tested key is wrong in each.
    const char* const texts[] = {
        R"(<MenuBar><MENUITEM MenuName="ZUZI_NOT_A_KEY_OF_THE_TABLES"/></MenuBar>)",
        R"(<RMBMENUGROUP><MENUPOPUP MenuName="ZUZI_NOT_A_KEY_OF_THE_TABLES"/></RMBMENUGROUP>)",
        R"(<TOOLBARGROUP><TOOLBAR ToolBarName="MainToolBar">
             <TOOLBARITEM ToolBarLabel="ZUZI_NOT_A_KEY_OF_THE_TABLES"/></TOOLBAR></TOOLBARGROUP>)",
        R"(<TOOLBARGROUP><TOOLBAR ToolBarName="MainToolBar">
             <TOOLBARITEM ToolTip="ZUZI_NOT_A_KEY_OF_THE_TABLES"/></TOOLBAR></TOOLBARGROUP>)",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        // The model is made inside the checked statement, so nothing of a reading that was broken
        // off is used afterwards. The last argument is the text expected in the assertion.
        EXPECT_ASSERTION(
            {
                GDynamicMenus menus;
                Read(&menus, text);
            },
            "GTextUtils::GetStringByKey");
    }
}

// Adds nothing to BrainFixture, which supplies SupportFolder(); it only gives these tests a suite
// name of their own.
class MenuModelInTheSupportFolder : public BrainFixture
{
};

// Goes through the reader's default path, first without the file and then with it, and ends with a
// second reading into the same model.
TEST_F(MenuModelInTheSupportFolder, TheDescriptionIsMenusXmlOfTheSupportFolder)
{
    const std::filesystem::path file = std::filesystem::path(SupportFolder()) / "Menus.xml";
    // Makes sure that the first half starts without the file. Removing a file that isn't there is
    // no error for this function.
    std::filesystem::remove(file);
    GFileRef ref;
    // The result tells whether the file exists. The reference is filled in even when it is false,
    // as the next check shows.
    EXPECT_FALSE(GDynamicMenus::OSGetMenuFilePath(&ref));
    EXPECT_EQ(SupportFolder() + L"Menus.xml", ref.GetPath());
    {
        // The inner block ends this log and model before the second half makes its own, so the
        // expected message is not seen there.
        ScopedMessageBoxLog boxes;
        GDynamicMenus menus;
        // Without an argument the reader finds the file by itself, here in the support folder.
        menus.ReadMenuXMLFile();
        ExpectEmpty(menus);
        EXPECT_EQ(std::vector<std::wstring>{T(L"ZUZI_CANT_OPEN_MENUS_FILE")}, boxes.Texts());
    }

    TestFolder::WriteBytes(file, Document(R"(<MenuBar><MENUPOPUP MenuName="ZUZI_NONE" MenuResourceID="FILE">
                                                <MENUITEM MenuResourceID="Quit"><ACCEL AccelKey="Q" AccelCtrl="1"/>
                                                </MENUITEM></MENUPOPUP></MenuBar>)"));
    EXPECT_TRUE(GDynamicMenus::OSGetMenuFilePath(&ref));
    ScopedMessageBoxLog boxes;
    GDynamicMenus menus;
    menus.ReadMenuXMLFile();
    EXPECT_TRUE(boxes.Texts().empty());
    // An ASSERT, because the next check uses the pointer that this lookup returns.
    ASSERT_NE(nullptr, menus.FindMenuBarItem(T(L"ZUZI_NONE")));
    EXPECT_EQ((std::vector<std::wstring>{L"Quit"}),
              CodesOf(menus.FindMenuBarItem(T(L"ZUZI_NONE"))->children));
    EXPECT_EQ((std::vector<std::string>{"Q 4294 cn"}), AcceleratorsOf(menus));

    // Reading appends; the window layer empties the menu bar before it reads again.
    menus.GetMenuBar().clear();
    // The second reading adds one popup to the emptied menu bar, so there is 1. The accelerators
    // were not emptied, so the same Ctrl+Q is now there twice.
    menus.ReadMenuXMLFile();
    EXPECT_EQ(1u, menus.GetMenuBar().size());
    EXPECT_EQ(2u, menus.GetAccelerators().size());
}
