// The menu description the program ships (Menus.xml of the installed support
// folder): it reads without a message, names only codes and keys the program
// has, holds every command, and the menus the window layer and the page
// objects look up by text are there and can be told apart.
#include "GDynamicMenus.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXMLElement.h"
#include "GXMLUtils.h"
#include "ModalDialogs.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The tests name menus by string key, but the model finds them by their displayed text. Every
// lookup and comparison of a menu text therefore goes through here, which keeps the expectations
// valid when the wording in the string tables changes.
std::wstring T(const std::wstring& key)
{
    return GTextUtils::GetStringByKey(key.c_str());
}

// Used for failure messages and traces only; comparisons stay on the wide strings, so nothing the
// conversion might lose can change a result.
std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// The shipped file as the XML reader reads it.
class ShippedFile
{
public:
    // The steps use EXPECT because the ASSERT macros return from the enclosing function with a
    // void value, which a constructor does not allow. A failing step is therefore recorded and the
    // next one still runs. The stream is needed only while reading; the visits later work on the
    // element tree alone.
    ShippedFile()
    {
        GFileRef file;
        EXPECT_TRUE(GDynamicMenus::OSGetMenuFilePath(&file));
        EXPECT_TRUE(file.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false));
        EXPECT_TRUE(GXMLUtils::ReadDocument(file.GetStream(), &mElements));
        file.CloseFStream();
    }
    // The object owns the element tree through raw pointers, so copying is deleted: two copies
    // would release the same elements twice.
    ~ShippedFile() { GXMLUtils::DeleteElements(&mElements); }
    ShippedFile(const ShippedFile&) = delete;
    ShippedFile& operator=(const ShippedFile&) = delete;

    // Runs the visitor over the whole tree, starting the recursive overload at each top-level
    // element in the order of the vector.
    void Visit(const std::function<void(const GXMLElement&)>& visitor) const
    {
        for (const GXMLElement* element : mElements)
            Visit(*element, visitor);
    }

private:
    // Depth first, with a parent before its children, so the visitor meets the elements in the
    // order in which their opening tags are nested in the tree.
    static void Visit(const GXMLElement& element, const std::function<void(const GXMLElement&)>& visitor)
    {
        visitor(element);
        for (const GXMLElement* child : element.mChildren)
            Visit(*child, visitor);
    }

    std::vector<GXMLElement*> mElements;
};

// Whether every key the file names is in the string tables.
bool EveryKeyIsInTheTables(const ShippedFile& file)
{
    bool found = true;
    // The walk goes on after a missing key, so one run names all of them instead of only the
    // first.
    file.Visit(
        [&](const GXMLElement& element)
        {
            for (const wchar_t* attribute : {L"MenuName", L"ToolBarLabel", L"ToolTip"})
            {
                std::wstring key;
                std::wstring text;
                // An attribute the element does not have is skipped, since the table lookup runs
                // only when the attribute was read. Only a key that is written and not found
                // counts as missing.
                if (element.GetAttributeValue(attribute, &key) && !GTextUtils::FindStringByKey(key, &text))
                {
                    ADD_FAILURE() << Narrow(key) << " is not in the string tables";
                    found = false;
                }
            }
        });
    return found;
}

// The shipped model, read once for the tests of this file; left empty when
// a key is missing, which would end the program.
const GDynamicMenus& Shipped()
{
    // A function-local static is initialised once, by the first call. Failures raised while
    // reading are therefore reported under whichever test calls first, and the later tests share
    // the model without reading again.
    static const std::unique_ptr<GDynamicMenus> menus = []
    {
        auto read = std::make_unique<GDynamicMenus>();
        // The temporary lives to the end of this condition, so its element tree is released before
        // the model reads the file itself. On a missing key the lambda returns the model as
        // constructed, without calling ReadMenuXMLFile.
        if (!EveryKeyIsInTheTables(ShippedFile()))
            return read;
        // Has to exist before the read, so that message boxes raised during it end up in the log.
        // Comparing the texts with an empty list, rather than testing for emptiness, makes a
        // failure print the messages.
        ScopedMessageBoxLog boxes;
        read->ReadMenuXMLFile();
        EXPECT_EQ(std::vector<std::wstring>{}, boxes.Texts());
        return read;
    }();
    return *menus;
}

// Gathers the codes from all depths below the given records. A code used at several places is kept
// once, which is enough for asking whether it occurs at all.
void CollectCodes(const GDynamicMenus::MenuItemList& records, std::set<std::wstring>* codes)
{
    for (const auto& record : records)
    {
        codes->insert(record->code);
        CollectCodes(record->children, codes);
    }
}

// Like CollectCodes, but a multiset keeps repeats: a text found on two records has a count of 2.
// The tests rely on that to prove a text unique, which a set could not show.
void CollectTexts(const GDynamicMenus::MenuItemList& records, std::multiset<std::wstring>* texts)
{
    for (const auto& record : records)
    {
        texts->insert(record->text);
        CollectTexts(record->children, texts);
    }
}

// Codes accepted in the file in addition to those of the menu map. They are only permitted: the
// check that a code is written somewhere runs over the menu map, not over this list.
const wchar_t* const kCodesWithoutID[] = {L"Rcnt", L"DelO", L"TxSt", L"InsG", L"FulS", L"StOn", L"StOf"};
// Each of these has to be written in the file and absent from the menu bar of the model that was
// read.
const wchar_t* const kTestOnlyCodes[] = {L"DASS", L"DCAu", L"DUNP", L"DKQ4", L"VQTe", L"DTS1"};
} // namespace

TEST(ShippedMenus, NamesOnlyCodesAndKeysTheProgramHasAndHoldsEveryCommand)
{
    const GDynamicMenus& menus = Shipped();
    std::set<std::wstring> known(std::begin(kCodesWithoutID), std::end(kCodesWithoutID));
    for (const GDynamicMenus::MenuMapEntry& entry : GDynamicMenus::GetMenuMap())
        known.insert(entry.code);
    // The key names an accelerator may use besides a single character. "N" passes by its length
    // and "VK_F5" by this list, while "F5" fails; a new key name in the file has to be added here
    // too.
    const std::set<std::wstring> virtualKeys = {L"VK_F1",       L"VK_F5",    L"VK_F11",  L"VK_ADD",
                                                L"VK_SUBTRACT", L"VK_BACK",  L"VK_TAB",  L"VK_INSERT",
                                                L"VK_DELETE",   L"VK_PRIOR", L"VK_NEXT", L"VK_NUMPAD0"};

    // Filled during the walk and read after it, for the opposite direction: first each code in the
    // file must be known, then each code of the menu map must have turned up in the file.
    std::set<std::wstring> written;
    int elements = 0;
    ShippedFile().Visit(
        [&](const GXMLElement& element)
        {
            ++elements;
            // Adds the element's name to failures raised while this visitor call runs, since the
            // checks below show only the attribute's value.
            SCOPED_TRACE(Narrow(element.mName));
            // The reader keeps a "/" written without a blank before it in the name.
            EXPECT_NE(L'/', element.mName.back());
            std::wstring value;
            if (element.GetAttributeValue(L"MenuResourceID", &value))
            {
                EXPECT_EQ(1u, known.count(value)) << Narrow(value);
                written.insert(value);
            }
            if (element.GetAttributeValue(L"AccelKey", &value))
            {
                EXPECT_TRUE(value.size() == 1 || virtualKeys.count(value) == 1) << Narrow(value);
            }
        });
    // A floor on the size of the file, so that a tree that is empty or cut short cannot pass
    // merely because the visitor had little to check. 301 elements is the smallest count accepted.
    EXPECT_GT(elements, 300);
    for (const GDynamicMenus::MenuMapEntry& entry : GDynamicMenus::GetMenuMap())
        EXPECT_EQ(1u, written.count(entry.code)) << Narrow(entry.code) << " is in no menu or toolbar";

    // The commands that only test the program are in the file, not in the model.
    std::set<std::wstring> inModel;
    CollectCodes(menus.GetMenuBar(), &inModel);
    for (const wchar_t* code : kTestOnlyCodes)
    {
        EXPECT_EQ(1u, written.count(code)) << Narrow(code);
        EXPECT_EQ(0u, inModel.count(code)) << Narrow(code);
    }
}

TEST(ShippedMenus, HoldsTheMenuBarTheToolbarsAndTheAccelerators)
{
    const GDynamicMenus& menus = Shipped();
    // A vector, not a set, because the order of the menus is part of the expectation, as is the
    // absence of any further menu.
    std::vector<std::wstring> menuCodes;
    for (const auto& menu : menus.GetMenuBar())
    {
        EXPECT_TRUE(menu->popup && !menu->hidden && !menu->children.empty()) << Narrow(menu->code);
        menuCodes.push_back(menu->code);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"FILE", L"EDIT", L"EXPR", L"DATA", L"ANLZ", L"INST", L"OPTS",
                                         L"PAGE", L"HELP", L"DEBG"}),
              menuCodes);

    // Turns a toolbar into the codes of its buttons, in order, by mapping each command ID back to
    // its code. Separators are left out, so moving one does not fail the test. A null toolbar
    // gives an empty list, which then shows up as a mismatch instead of a crash. The checks inside
    // are EXPECT because an ASSERT could not return from a lambda that yields a vector.
    const auto commands = [](const GDynamicMenus::ToolBarItemList* items)
    {
        std::vector<std::wstring> codes;
        if (items == nullptr)
            return codes;
        for (const auto& item : *items)
        {
            if (item->separator)
                continue;
            codes.push_back(GDynamicMenus::OSGetMenuCodeFromCommandID(item->commandID));
            EXPECT_FALSE(item->label.empty());
            EXPECT_FALSE(item->tooltipText.empty());
        }
        return codes;
    };
    EXPECT_EQ((std::vector<std::wstring>{L"FNew", L"FOpN", L"FSav", L"Prin", L"PagL", L"AScg", L"Zoom",
                                         L"ZOut", L"ExTg", L"TgTg", L"Stat", L"xCfg", L"Pred", L"SvRn",
                                         L"ESwi", L"ZERO", L"GraM", L"Heat", L"OOTb", L"Keep"}),
              commands(menus.GetDunmarLiteToolBar()));
    EXPECT_EQ((std::vector<std::wstring>{L"Coll", L"Keep"}), commands(menus.GetSecondaryToolBar()));

    // Every accelerator gives a command, and no two give the same keys.
    std::set<std::wstring> keys;
    for (const auto& accelerator : menus.GetAccelerators())
    {
        // Joins the key and its modifiers in a fixed order, so equal combinations give equal
        // strings: N with ctrl becomes "N+c", and with shift as well "N+c+s". The "+v" keeps a
        // virtual key apart from a character key of the same name.
        const std::wstring keysOf = accelerator->key + (accelerator->alt ? L"+a" : L"") +
                                    (accelerator->ctrl ? L"+c" : L"") + (accelerator->shift ? L"+s" : L"") +
                                    (accelerator->virtualKey ? L"+v" : L"");
        EXPECT_NE(0, accelerator->commandID) << Narrow(keysOf);
        // The second member of insert's result is false when the string was already in the set,
        // which means an earlier accelerator took the same combination.
        EXPECT_TRUE(keys.insert(keysOf).second) << Narrow(keysOf) << " twice";
    }
    // Follows one command through the model as a sample: found by its text, it must carry the
    // right code and the shortcut text shown beside it.
    const SMenuItem* newExperiment = menus.FindMenuBarItem(T(L"ZUZI_MENU_FILE_NEW"));
    ASSERT_NE(nullptr, newExperiment);
    EXPECT_EQ(L"FNew", newExperiment->code);
    EXPECT_EQ(L"Ctrl+N", newExperiment->hotKey);
}

TEST(ShippedMenus, MenusLookedUpByTextAreFoundAndTheirTextsAreTheirOwn)
{
    const GDynamicMenus& menus = Shipped();
    // Holds the texts of the entire menu bar, submenus included, because the lookups below search
    // by text and not by position.
    std::multiset<std::wstring> menuBarTexts;
    CollectTexts(menus.GetMenuBar(), &menuBarTexts);
    for (const wchar_t* key : {L"ZUZI_MENU_FILE_OPEN_RECENT",
                               L"ZUZI_MENU_FONTSIZE_TEXT",
                               L"ZUZI_MENU_INSERT_CHARACTER_TEXT",
                               L"ZUZI_MENU_EXPERIMENT_CONNECT_WREN",
                               L"ZUZI_MENU_EXPERIMENT_CONNECT_TYNDREL",
                               L"ZUZI_MENU_EXPERIMENT_CONNECT_JOTTEMP",
                               L"ZUZI_MENU_EXPERIMENT_CONNECT_GPS",
                               L"ZUZI_MENU_EXPERIMENT_CONNECT_TARVIK",
                               L"ZUZI_MENU_EXPERIMENT_CONNECT_OHAUS",
                               L"ZUZI_MENU_EXPERIMENT_CONNECT_WATTSUP",
                               L"ZUZI_MENU_EXPERIMENT_CONNECT_SPECTROMETER",
                               L"ZUZI_MENU_EXPERIMENT_CONNECT_TMRS",
                               L"ZUZI_MENU_EXPERIMENT_CONNECT_PROBETRIX",
                               L"ZUZI_MENU_EXPERIMENT_CONNECT_SOLVANTA",
                               L"ZUZI_MENU_EXPERIMENT_CONNECT_SOLVANTA_MINI",
                               L"ZUZI_MENU_EXPERIMENT_REMOVE_INTERFACE",
                               L"ZUZI_MENU_EXPERIMENT_SETUP_SENSORS",
                               L"ZUZI_MENU_EXPERIMENT_REMOTE",
                               L"ZUZI_MENU_EXPERIMENT_REMOTE_SETUP",
                               L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_GPS",
                               L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TARVIK",
                               L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_SOLVANTA",
                               L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TMRS",
                               L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS",
                               L"ZUZI_MENU_EXPERIMENT_CALIBRATE",
                               L"ZUZI_MENU_DATA_SHOW_DATASET",
                               L"ZUZI_MENU_DATA_HIDE_DATASET",
                               L"ZUZI_MENU_DATA_DATASET_OPTIONS",
                               L"ZUZI_MENU_DATA_SORT_DATASET",
                               L"ZUZI_MENU_DATA_DELETE_DATASET",
                               L"ZUZI_MENU_DATA_COLUMN_OPTIONS",
                               L"ZUZI_MENU_DATA_DELETE_COLUMN",
                               L"ZUZI_MENU_PAGE_GOTO_PAGE"})
    {
        SCOPED_TRACE(Narrow(key));
        const SMenuItem* popup = menus.FindMenuBarItem(T(key));
        // Stops the test at the first missing popup, since the lines below dereference the
        // pointer.
        ASSERT_NE(nullptr, popup);
        EXPECT_TRUE(popup->popup);
        EXPECT_FALSE(popup->children.empty());
        // If two entries shared this text, the count would be 2 and a lookup by text could not
        // tell which of them was meant.
        EXPECT_EQ(1u, menuBarTexts.count(T(key)));
        std::vector<int> path;
        EXPECT_TRUE(menus.GetSubMenuPath(T(key), &path));
    }

    // The right-mouse menu of each kind, with its help command where it has
    // one and the submenus its owner fills.
    const struct
    {
        // A null help means that no help command is checked for that menu, and an empty submenu
        // list that none is looked for.
        const wchar_t* key;
        const wchar_t* help;
        std::vector<const wchar_t*> submenus;
    } rows[] = {
        {L"ZUZI_RMB_PAGE", L"PaHe", {L"ZUZI_MENU_PAGE_GOTO_PAGE"}},
        {L"ZUZI_RMB_TABLE",
         L"TaHe",
         {L"ZUZI_MENU_DATA_COLUMN_OPTIONS", L"ZUZI_MENU_DATA_SORT_DATASET",
          L"ZUZI_MENU_DATA_DATASET_OPTIONS"}},
        {L"ZUZI_RMB_TEXT", L"TeHe", {L"ZUZI_MENU_INSERT_CHARACTER_TEXT", L"ZUZI_MENU_FONTSIZE_TEXT"}},
        {L"ZUZI_RMB_TEXT_ANNOTATION", L"TAHe", {}},
        {L"ZUZI_RMB_ARROWHEAD", L"ArHe", {}},
        {L"ZUZI_RMB_CONSTANT", L"CoHe", {}},
        {L"ZUZI_RMB_METER", L"DMHe", {}},
        {L"ZUZI_RMB_GAUGE", L"GaHe", {}},
        {L"ZUZI_RMB_THERMOMETER", L"ThHe", {}},
        {L"ZUZI_RMB_ANIMATEDMETER", L"AMHe", {}},
        {L"ZUZI_RMB_OVAL", L"OvHe", {}},
        {L"ZUZI_RMB_RECTANGLE", L"ReHe", {}},
        {L"ZUZI_RMB_PICTURE", L"PiHe", {}},
        {L"ZUZI_RMB_MOVIE", L"MoHe", {}},
        {L"ZUZI_RMB_GRAPH_CARTESIAN",
         L"GCHe",
         {L"ZUZI_MENU_DATA_COLUMN_OPTIONS", L"ZUZI_MENU_DATA_DATASET_OPTIONS"}},
        {L"ZUZI_RMB_GRAPH_FFT", L"GFHe", {}},
        {L"ZUZI_RMB_GRAPH_HISTOGRAM", L"GHHe", {}},
        {L"ZUZI_RMB_HELPER_EXAMINE", L"HEHe", {}},
        {L"ZUZI_RMB_HELPER_INTEGRAL", L"HIHe", {}},
        {L"ZUZI_RMB_HELPER_STATISTICS", L"HSHe", {}},
        {L"ZUZI_RMB_HELPER_LINEARFIT", L"HlHe", {}},
        {L"ZUZI_RMB_HELPER_CURVEFIT", L"HCHe", {}},
        {L"ZUZI_RMB_HELPER_INTERPCALC", L"HTHe", {}},
        {L"ZUZI_RMB_HELPER_LEGEND", L"HLHe", {}},
        {L"ZUZI_RMB_HELPER_PHOTODISTANCE", L"HPHe", {}},
        {L"ZUZI_RMB_HELPER_GCPEAKSUMMARY", nullptr, {}},
        {L"ZUZI_RMB_DATA_BROWSER", L"DBHe", {}},
        {L"ZUZI_RMB_DATA_BROWSER_DATASET",
         L"DBHe",
         {L"ZUZI_MENU_DATA_SORT_DATASET", L"ZUZI_MENU_DATA_DATASET_OPTIONS"}},
        {L"ZUZI_RMB_DATA_BROWSER_COLUMN", L"DBHe", {L"ZUZI_MENU_DATA_COLUMN_OPTIONS"}},
    };
    // Right-mouse menus are looked up by text as well, so two keys that translate to one text
    // would lead to the same menu.
    std::set<std::wstring> names;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(Narrow(row.key));
        EXPECT_TRUE(names.insert(T(row.key)).second) << "two right-mouse menus of one text";
        const SMenuItem* menu = menus.FindRMBMenu(T(row.key));
        ASSERT_NE(nullptr, menu);
        // Must come before the use of back(), which is undefined on an empty list. The help
        // command is expected as the last entry at the top level of the menu.
        ASSERT_FALSE(menu->children.empty());
        if (row.help != nullptr)
        {
            EXPECT_EQ(row.help, menu->children.back()->code);
        }
        // Collected afresh for each menu, because uniqueness is needed only within one of them:
        // the dataset options submenu, for instance, is listed for the table, the Cartesian graph
        // and the data browser's dataset.
        std::multiset<std::wstring> texts;
        CollectTexts(menu->children, &texts);
        for (const wchar_t* submenu : row.submenus)
        {
            std::vector<int> path;
            EXPECT_TRUE(menus.GetSubMenuPath(T(submenu), &path, T(row.key))) << Narrow(submenu);
            EXPECT_EQ(1u, texts.count(T(submenu))) << Narrow(submenu);
        }
    }
}

// The window layer rebuilds these popups whenever they open: the last entry of
// each is the first item of its block (the rebuild replaces it or, where the
// popup keeps fixed entries, drops it), and fixed entries hold no separator,
// since the rebuild puts its own between them and the list.
TEST(ShippedMenus, PopupsRebuiltAtRunTimeEndWithTheFirstItemOfTheirBlock)
{
    const GDynamicMenus& menus = Shipped();
    // firstID is the command ID expected on the popup's last entry, and fixed holds the codes
    // expected before it, in order. An empty list means that the popup has that one entry and
    // nothing else.
    const struct
    {
        const wchar_t* key;
        std::int32_t firstID;
        std::vector<const wchar_t*> fixed;
    } rows[] = {
        {L"ZUZI_MENU_FILE_OPEN_RECENT", 4318, {}},
        {L"ZUZI_MENU_FONTSIZE_TEXT", 5897, {}},
        {L"ZUZI_MENU_INSERT_CHARACTER_TEXT", 5919, {}},
        {L"ZUZI_MENU_DATA_SHOW_DATASET", 3601, {}},
        {L"ZUZI_MENU_DATA_HIDE_DATASET", 3577, {}},
        {L"ZUZI_MENU_DATA_DATASET_OPTIONS", 3502, {}},
        {L"ZUZI_MENU_DATA_SORT_DATASET", 3624, {}},
        {L"ZUZI_MENU_DATA_DELETE_DATASET", 3549, {}},
        {L"ZUZI_MENU_DATA_COLUMN_OPTIONS", 3479, {}},
        {L"ZUZI_MENU_DATA_DELETE_COLUMN", 3528, {}},
        {L"ZUZI_MENU_PAGE_GOTO_PAGE", 5658, {}},
        {L"ZUZI_MENU_EXPERIMENT_SETUP_SENSORS", 4265, {L"ESIA", L"EHIA", L"EADS"}},
        {L"ZUZI_MENU_EXPERIMENT_REMOVE_INTERFACE", 4130, {L"EDiA"}},
        {L"ZUZI_MENU_EXPERIMENT_REMOTE_SETUP", 4109, {}},
        {L"ZUZI_MENU_EXPERIMENT_CALIBRATE", 3674, {}},
        {L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS", 3696, {}},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_WREN", 3976, {}},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_TYNDREL", 3800, {}},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_JOTTEMP", 3822, {}},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_GPS", 3844, {}},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_TARVIK", 3866, {}},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_SOLVANTA", 3888, {}},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_SOLVANTA_MINI", 3909, {}},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_OHAUS", 3932, {}},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_PROBETRIX", 3954, {}},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_SPECTROMETER", 3998, {}},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_TMRS", 4020, {}},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_WATTSUP", 4042, {}},
        {L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_GPS", 4176, {}},
        {L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TARVIK", 4198, {}},
        {L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_SOLVANTA", 4220, {}},
        {L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TMRS", 4242, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(Narrow(row.key));
        const SMenuItem* popup = menus.FindMenuBarItem(T(row.key));
        ASSERT_NE(nullptr, popup);
        ASSERT_FALSE(popup->children.empty());
        EXPECT_EQ(row.firstID, popup->children.back()->commandID);
        std::vector<std::wstring> fixed;
        // Takes all entries but the last, which was checked just above. For the sensor set-up
        // popup with four entries, i runs over 0, 1 and 2 and gathers ESIA, EHIA and EADS, while
        // the fourth must have ID 4265. A separator is recorded under a word that no row lists, so
        // it fails the comparison.
        for (std::size_t i = 0; i + 1 < popup->children.size(); ++i)
            fixed.push_back(popup->children[i]->separator ? L"separator" : popup->children[i]->code);
        EXPECT_EQ(std::vector<std::wstring>(row.fixed.begin(), row.fixed.end()), fixed);
    }

    // The retrieve lists give their state to the Remote popup's items by
    // position, and the remote set-up list to its first item.
    const SMenuItem* remote = menus.FindMenuBarItem(T(L"ZUZI_MENU_EXPERIMENT_REMOTE"));
    ASSERT_NE(nullptr, remote);
    // The highest position used below is 5, so at least six entries are needed before indexing.
    ASSERT_GE(remote->children.size(), 6u);
    // Inserting or moving an entry in the Remote popup shifts these positions, so such a change
    // has to be made together with the code that addresses the items by index. Position 1 is not
    // listed, so its content is left open.
    const std::vector<std::pair<std::size_t, const wchar_t*>> positions = {
        {0, L"ZUZI_MENU_EXPERIMENT_REMOTE_SETUP"},
        {2, L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_GPS"},
        {3, L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TARVIK"},
        {4, L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_SOLVANTA"},
        {5, L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TMRS"}};
    for (const auto& [position, key] : positions)
    {
        EXPECT_EQ(T(key), remote->children[position]->text) << position;
    }
}
