// Menu texts that follow the state, the change-units submenu and the data
// questions of the enabling rules.
#include "MenuFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDynamicMenus.h"
#include "GGeoDataUtils.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUITable.h"
#include "SMenuItem.h"
#include "ZIVASensor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Expected texts are looked up by key, so the tests check which string the menus choose and not
// how it is worded.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// A table whose cell selection allows what the test says.
class SelectingTable : public GUITable
{
public:
    using GUITable::GUITable;
    // The argument is ignored: the table gives the same answer whichever value the caller passes.
    bool IsSelectionClearableOrDeletable(bool) const override { return clearable; }
    bool IsSelectionADeletableColumn() const override { return deletableColumn; }
    bool clearable = false;
    bool deletableColumn = false;
};

class MenuTexts : public MenuFixture
{
protected:
    // The menu file is read before any test body runs, because Base looks its codes up in the menu
    // bar and reports a failure for one that is not there.
    MenuTexts() { mMenus.ReadMenuXMLFile(); }

    // What the menu shows in the current state. Where a hot key is shown, it follows the text
    // after a tab, which is why the expectations below are built as text, "\t" and key.
    std::wstring TextOf(const wchar_t* code) const { return mMenus.GetTextForMenuItem(code); }
    // The menu bar's own text and hot key of the code.
    std::pair<std::wstring, std::wstring> Base(const wchar_t* code) const
    {
        std::wstring text;
        std::wstring hotKey;
        bool found = false;
        GDynamicMenus::GetMenuTextByID(mMenus.GetMenuBar(), code, &text, &hotKey, &found);
        // This check does not stop the test. A code that is not found leaves both strings empty,
        // and the caller goes on with that pair.
        EXPECT_TRUE(found) << GTextUtils::ConvertWideToNarrow(code);
        return {text, hotKey};
    }

    GDynamicMenus mMenus;
};

std::unique_ptr<SMenuItem> Item(const wchar_t* code, const wchar_t* text, const wchar_t* hotKey)
{
    auto item = std::make_unique<SMenuItem>();
    item->code = code;
    item->text = text;
    item->hotKey = hotKey;
    return item;
}
} // namespace

TEST(MenuTextByID, SearchesDepthFirstAndLeavesTheOutputsWithoutAMatch)
{
    // The code "Find" occurs twice, inside the first popup and again after it at the top level. A
    // depth-first search enters the popup before it looks at the next top-level item, so it meets
    // "Inner" first; a search level by level would give "Outer".
    GDynamicMenus::MenuItemList items;
    auto popup = Item(L"Popu", L"Popup", L"");
    popup->popup = true;
    popup->children.push_back(Item(L"Othr", L"Other", L"F2"));
    popup->children.push_back(Item(L"Find", L"Inner", L"Ctrl+I"));
    items.push_back(std::move(popup));
    items.push_back(Item(L"Find", L"Outer", L"Ctrl+O"));
    // A record that is not a popup is not searched, whatever it holds.
    auto plain = Item(L"Plai", L"Plain", L"");
    plain->children.push_back(Item(L"Hide", L"Hidden", L""));
    items.push_back(std::move(plain));

    // In the rows with found set to false, "before" and "keys" are the values the strings hold
    // before the call, so these rows require that a miss writes neither of them. "find" shows that
    // the case of a code matters, and the empty code matches nothing.
    const struct
    {
        const wchar_t* code;
        bool found;
        const wchar_t* text;
        const wchar_t* hotKey;
    } cases[] = {
        {L"Find", true, L"Inner", L"Ctrl+I"}, {L"Popu", true, L"Popup", L""},
        {L"Othr", true, L"Other", L"F2"},     {L"Hide", false, L"before", L"keys"},
        {L"find", false, L"before", L"keys"}, {L"", false, L"before", L"keys"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.code));
        std::wstring text = L"before";
        std::wstring hotKey = L"keys";
        // Starts as the opposite of the expected answer, so the search has to write the flag for a
        // hit as well as for a miss.
        bool found = !c.found;
        GDynamicMenus::GetMenuTextByID(items, c.code, &text, &hotKey, &found);
        EXPECT_EQ(c.found, found);
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(c.hotKey, hotKey);
    }
}

TEST_F(MenuTexts, UndoAndRedoSayWhyNothingCanBeUndone)
{
    const auto [undoText, undoKey] = Base(L"Undo");
    const auto [redoText, redoKey] = Base(L"Redo");
    // With an empty hot key the comparisons below would no longer show that the key is appended,
    // so the test stops here.
    ASSERT_FALSE(undoKey.empty());
    // Zero undo levels get a text of their own. With three levels and nothing to undo, the general
    // text is expected instead.
    mBrain.GetPreferences()->mUndoLevels = 0;
    EXPECT_EQ(Text(L"ZUZI_CANT_UNDO_LEVELS_0") + L"\t" + undoKey, TextOf(L"Undo"));
    mBrain.GetPreferences()->mUndoLevels = 3;
    EXPECT_EQ(Text(L"ZUZI_CANT_UNDO") + L"\t" + undoKey, TextOf(L"Undo"));
    EXPECT_EQ(Text(L"ZUZI_CANT_REDO") + L"\t" + redoKey, TextOf(L"Redo"));
    // If both keys gave the same string, the two undo checks above could not tell the cases apart.
    EXPECT_NE(Text(L"ZUZI_CANT_UNDO"), Text(L"ZUZI_CANT_UNDO_LEVELS_0"));
}

TEST_F(MenuTexts, ClearAndDeleteNameWhatATableSelectionWouldRemove)
{
    const auto [clearText, clearKey] = Base(L"EClr");
    const auto [deleteText, deleteKey] = Base(L"Dele");
    ASSERT_FALSE(deleteKey.empty());
    // Nothing selected: the base texts, delete with its hot key.
    EXPECT_EQ(clearText, TextOf(L"EClr"));
    EXPECT_EQ(deleteText + L"\t" + deleteKey, TextOf(L"Dele"));

    // Added only after the base texts have been checked without it. The pointer is kept so that
    // each row below can change the table's answers.
    auto* table = AddObject<SelectingTable>(true);
    // The two answers act separately. Clear follows only the clearable flag, so a deletable column
    // alone leaves its base text. Delete looks at both, and the column wins: in the last row, with
    // both true, it names the column and not the cells.
    const struct
    {
        bool clearable;
        bool deletableColumn;
        std::wstring clear;
        std::wstring dele;
    } cases[] = {
        {false, false, clearText, deleteText},
        {true, false, Text(L"ZUZI_CLEARCELLS"), Text(L"ZUZI_EDITDELETECELLS")},
        {false, true, clearText, Text(L"ZUZI_EDITDELETECOLUMN")},
        {true, true, Text(L"ZUZI_CLEARCELLS"), Text(L"ZUZI_EDITDELETECOLUMN")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.clearable) + std::to_string(c.deletableColumn));
        table->clearable = c.clearable;
        table->deletableColumn = c.deletableColumn;
        EXPECT_EQ(c.clear, TextOf(L"EClr"));
        // Delete keeps its hot key whichever text is chosen, while Clear is expected without one.
        EXPECT_EQ(c.dele + L"\t" + deleteKey, TextOf(L"Dele"));
    }
}

TEST_F(MenuTexts, FileSettingsNameTheDocumentAndTheSwitchOffersTheOtherScale)
{
    SetSetting("ZUZI_FILE_SETTINGS_MENU_TEXT", "Settings for ");
    SetSetting("ZUZI_FILE_DEFAULT_NAME", "Untitled");
    // The text is put together from three parts: the setting "Settings for ", the default file
    // name "Untitled" and the ellipsis string.
    EXPECT_EQ(L"Settings for Untitled" + Text(L"ZUZI_ELLIPSIS"), TextOf(L"fset"));

    // Only states 2 and 3 name a scale to switch to. The others, including 4 beyond them, get the
    // neutral text.
    const struct
    {
        int state;
        const wchar_t* key;
    } cases[] = {
        {0, L"ZUZI_MENU_EXPERIMENT_SWITCH"},
        {1, L"ZUZI_MENU_EXPERIMENT_SWITCH"},
        {2, L"ZUZI_MENU_EXPERIMENT_SWITCH_TO_CELSIUS"},
        {3, L"ZUZI_MENU_EXPERIMENT_SWITCH_TO_FARENHEIGHT"},
        {4, L"ZUZI_MENU_EXPERIMENT_SWITCH"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        Controller().mTemperatureState = c.state;
        EXPECT_EQ(Text(c.key), TextOf(L"ESwi"));
    }

    // Other codes show the menu bar's text without their hot key.
    EXPECT_EQ(Base(L"Prin").first, TextOf(L"Prin"));
    // A code the menu does not have gives an empty text.
    EXPECT_EQ(L"", TextOf(L"Nope"));
}

TEST_F(MenuTexts, WithoutADocumentEveryCodeKeepsItsBaseText)
{
    const auto [undoText, undoKey] = Base(L"Undo");
    DeleteBrain();
    // With a document this item would show a text about undoing and its hot key; here only the
    // bare menu text is left.
    EXPECT_EQ(undoText, TextOf(L"Undo"));
    EXPECT_EQ(Base(L"fset").first, TextOf(L"fset"));
}

// --- Change units ---

class ChangeUnits : public MenuFixture
{
protected:
    // Each test starts with a single data set that has no columns, so no geographic or valid data
    // is there until AddColumn supplies it.
    ChangeUnits()
    {
        mBrain.GetDataWorld()->DeleteAllDataSets();
        mDataSet = mBrain.GetDataWorld()->CreateDataSet(L"Run");
    }
    // The display type is global and outlives the fixture, so it is put back to 0 lest one test's
    // choice reach the next.
    ~ChangeUnits() override { GGeoDataUtils::SetGlobalGeoDisplayType(0, false, false); }

    // A sensor of the long name with conversions to the units; current is
    // the index of the conversion in use (-1: none).
    ZIVASensor* AddSensor(int channel, const wchar_t* name, const std::vector<std::wstring>& units,
                          int current)
    {
        ZIVASensor* sensor = Controller().AddSensor(1, channel);
        sensor->SetLongName(name);
        std::vector<SUnitRecord> entries;
        for (const std::wstring& unit : units)
        {
            SUnitRecord entry;
            entry.toUnits = unit;
            entries.push_back(entry);
        }
        sensor->SetUnitConversionEntries(entries);
        // The index refers to the entries, so it is set after them.
        sensor->SetUnitConversionIndex(current);
        return sensor;
    }
    void AddColumn(const wchar_t* name, int geoRole)
    {
        // The column goes into whatever mDataSet points to, so a test that deletes the data sets
        // has to set the pointer again before calling this.
        GColumn* column = mDataSet->CreateColumn(name);
        column->SetGeoRole(geoRole, 0);
    }
    std::vector<std::wstring> Choices(const std::wstring& entry, int* current)
    {
        return GDynamicMenus::GetUnitsForSubMenuItem(entry, current);
    }

    GDataSet* mDataSet = nullptr;
};

TEST_F(ChangeUnits, EntriesAreTheGeographicOneThenTheConvertibleSensors)
{
    // Channel 2 is added before channel 1, yet Temperature on channel 1 is expected first. Voltage
    // has no conversions and is left out, and a column with role 3 brings no geographic entry.
    AddSensor(2, L"Pressure", {L"kPa", L"mm Hg"}, 0);
    AddSensor(1, L"Temperature", {L"°C", L"°F"}, 1);
    AddSensor(3, L"Voltage", {}, -1);
    AddColumn(L"Altitude", 3);
    EXPECT_EQ((std::vector<std::wstring>{L"Temperature", L"Pressure"}),
              GDynamicMenus::GetChangeUnitsSubMenuItems());

    // Roles 1 and 2 are tried one at a time, to show that either is enough for the geographic
    // entry.
    for (int role : {1, 2})
    {
        SCOPED_TRACE(role);
        // Removes the column of the previous round or of the check above. This leaves mDataSet
        // pointing to a deleted set, so the next line replaces it.
        mBrain.GetDataWorld()->DeleteAllDataSets();
        mDataSet = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        AddColumn(L"Position", role);
        EXPECT_EQ((std::vector<std::wstring>{Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS_GPS_ENTRY"),
                                             L"Temperature", L"Pressure"}),
                  GDynamicMenus::GetChangeUnitsSubMenuItems());
    }
}

TEST_F(ChangeUnits, TheGeographicEntryShowsAndSetsTheDisplayType)
{
    const std::wstring entry = Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS_GPS_ENTRY");
    const std::vector<std::wstring> formats = {Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS_GPS_DD"),
                                               Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS_GPS_DM"),
                                               Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS_GPS_UTM")};
    // Pairs of display type and expected index. Types outside 0 to 2, here 5 and -1, are shown as
    // the first format.
    for (const auto& [type, index] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {5, 0}, {-1, 0}})
    {
        SCOPED_TRACE(type);
        GGeoDataUtils::SetGlobalGeoDisplayType(type, false, false);
        // No row expects 99, so a match proves that the call wrote the index.
        int current = 99;
        EXPECT_EQ(formats, Choices(entry, &current));
        EXPECT_EQ(index, current);
    }

    // Pairs of choice and resulting type; choices out of range give type 0. The second {2, 2}
    // moves the type away from 0, so that -1 visibly brings it back.
    for (const auto& [choice, type] :
         std::vector<std::pair<int, int>>{{2, 2}, {1, 1}, {7, 0}, {2, 2}, {-1, 0}})
    {
        SCOPED_TRACE(choice);
        // Emptied in each round, so the check below demands exactly one undo label per choice,
        // even for one out of range.
        mBrain.mUndoLabels.clear();
        GDynamicMenus::HandleChangeUnitsMenu(entry, choice);
        EXPECT_EQ(type, GGeoDataUtils::GetGlobalGeoDisplayType());
        EXPECT_EQ(std::vector<std::wstring>{Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS_GPS_UNDO")},
                  mBrain.mUndoLabels);
    }
    // The geographic entry changes the global display type and asks the controller for nothing.
    EXPECT_TRUE(Controller().mUnitChanges.empty());
}

TEST_F(ChangeUnits, ASensorEntryOffersItsUnitsAndAsksTheControllerToSwitch)
{
    ZIVASensor* temperature = AddSensor(1, L"Temperature", {L"°C", L"°F", L"K"}, 1);
    int current = 99;
    EXPECT_EQ((std::vector<std::wstring>{L"°C", L"°F", L"K"}), Choices(L"Temperature", &current));
    EXPECT_EQ(1, current);

    // Current units that are none of the choices.
    temperature->SetUnitConversionIndex(-1);
    Choices(L"Temperature", &current);
    EXPECT_EQ(-1, current);
    EXPECT_TRUE(Choices(L"Nothing", &current).empty());
    EXPECT_EQ(-1, current);

    // Puts the sensor back on °C, so choice 2 below is a switch from °C to K.
    temperature->SetUnitConversionIndex(0);
    // Both the queue and the brain's record are emptied, so a 337 seen later can only stem from
    // the choice made below.
    GMessenger::ClearPendingMessages();
    mBrain.mMessages.clear();
    GDynamicMenus::HandleChangeUnitsMenu(L"Temperature", 2);
    ASSERT_EQ(1u, Controller().mUnitChanges.size());
    EXPECT_EQ(temperature, Controller().mUnitChanges[0].sensor);
    EXPECT_EQ(L"°C", Controller().mUnitChanges[0].currentUnits);
    EXPECT_EQ(L"K", Controller().mUnitChanges[0].newUnits);
    // The brain hears of the change once the queue is delivered.
    EXPECT_TRUE(mBrain.Received({337}).empty());
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(std::vector<int>{337}, mBrain.Received({337}));
}

TEST_F(ChangeUnits, SensorsSharingANameEachTakeTheChoiceTheyHave)
{
    ZIVASensor* first = AddSensor(1, L"Temperature", {L"°C", L"°F", L"K"}, 0);
    ZIVASensor* second = AddSensor(2, L"Temperature", {L"°C"}, 0);
    int current = 99;
    // The choices of both sensors are joined, three from the first and one from the second. Both
    // use °C, which stands at positions 0 and 3, and the later one is reported.
    EXPECT_EQ((std::vector<std::wstring>{L"°C", L"°F", L"K", L"°C"}), Choices(L"Temperature", &current));
    EXPECT_EQ(3, current) << "the last choice equal to the current units";

    // Index 2 is beyond the second sensor's choices: it is left alone.
    GDynamicMenus::HandleChangeUnitsMenu(L"Temperature", 2);
    ASSERT_EQ(1u, Controller().mUnitChanges.size());
    EXPECT_EQ(first, Controller().mUnitChanges[0].sensor);

    Controller().mUnitChanges.clear();
    // Both sensors have an index 0, so both are passed on, in sensor order. The second is already
    // on °C: a choice equal to the units in use still leads to a request.
    GDynamicMenus::HandleChangeUnitsMenu(L"Temperature", 0);
    ASSERT_EQ(2u, Controller().mUnitChanges.size());
    EXPECT_EQ(first, Controller().mUnitChanges[0].sensor);
    EXPECT_EQ(second, Controller().mUnitChanges[1].sensor);

    Controller().mUnitChanges.clear();
    // A negative choice fits no sensor, so nothing is requested.
    GDynamicMenus::HandleChangeUnitsMenu(L"Temperature", -1);
    EXPECT_TRUE(Controller().mUnitChanges.empty());
}

// --- Data questions ---

TEST_F(ChangeUnits, DataSetsCountOnlyWithAColumn)
{
    GDataWorld* world = mBrain.GetDataWorld();
    // Now there are two data sets, "Run" from the fixture and this one, both without columns.
    // Their number alone does not enable the items.
    world->CreateDataSet(L"Second");
    EXPECT_FALSE(GDynamicMenus::HaveValidDataSets());
    EXPECT_FALSE(GDynamicMenus::HaveReplayableDataSets());
    EXPECT_FALSE(GDynamicMenus::IsMenuItemEnabled(L"DDE1"));
    EXPECT_FALSE(GDynamicMenus::IsMenuItemEnabled(L"Graf"));

    // Only "Run" gets a column, and it holds no values. One such set is enough for both questions,
    // though "Second" stays empty.
    AddColumn(L"Time", 0);
    EXPECT_TRUE(GDynamicMenus::HaveValidDataSets());
    EXPECT_TRUE(GDynamicMenus::HaveReplayableDataSets());
    EXPECT_TRUE(GDynamicMenus::IsMenuItemEnabled(L"DDO1"));
    EXPECT_TRUE(GDynamicMenus::IsMenuItemEnabled(L"RpDs"));

    // A data set the replay window does not take.
    mDataSet->SetShowInDataBrowser(false);
    EXPECT_TRUE(GDynamicMenus::HaveValidDataSets());
    // Hiding the set affects only the replay question; it still counts as valid data. "Second"
    // cannot step in, since it has no column.
    EXPECT_FALSE(GDynamicMenus::HaveReplayableDataSets());
    EXPECT_FALSE(GDynamicMenus::IsMenuItemEnabled(L"RpDs"));
}
