// The menu texts that follow the application's state, the change-units
// submenu and the data questions of the enabling rules.
#include "GDynamicMenus.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GGeoDataUtils.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GReplayWindow.h"
#include "GTextUtils.h"
#include "GUITable.h"
#include "GUnitConversions.h"
#include "GUtils.h"
#include "SUnitsChangeRequest.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

namespace
{
constexpr int kControllerID = 4;
// HandleChangeUnitsMenu posts its notice that the sensors changed to this object.
constexpr int kAppBrainID = 2;
// The sensors that have at least one unit conversion.
constexpr int kConvertibleSensors = 12;
// Values of a column's geographic role. HasGeographicColumn accepts either one, so a column of
// latitudes without longitudes is enough to show the geographic entry.
constexpr int kLatitude = 1;
constexpr int kLongitude = 2;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Gives null before the application object exists, as Controller does. The callers turn that into
// an empty result or a no.
GDataWorld* DataWorld()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

ZIVABrain* Controller()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDUDBrainPtr() : nullptr;
}

bool HasGeographicColumn()
{
    GDataWorld* world = DataWorld();
    if (!world)
        return false;
    // An ID that does not lead to a column is passed over without an assertion, and the first
    // column with a matching role ends the search.
    for (int id : world->GetColumnIDs())
        if (const auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)))
            if (column->GetGeoRole() == kLatitude || column->GetGeoRole() == kLongitude)
                return true;
    return false;
}

bool IsGeographicEntry(const std::wstring& entry)
{
    // Entries are recognised by their displayed text. The key must therefore be the one
    // GetChangeUnitsSubMenuItems uses for the entry, or the geographic entry would be looked up as
    // a sensor name.
    return entry == Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS_GPS_ENTRY");
}

// The convertible sensors whose entry text is the entry, in sensor order.
std::vector<ZIVASensor*> SensorsOfEntry(const std::wstring& entry)
{
    std::vector<ZIVASensor*> matching;
    ZIVABrain* controller = Controller();
    if (!controller)
        return matching;
    // Filtering by name can leave several sensors, since two of the same kind may share it, or
    // none if the sensor has gone since the menu was built.
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, kConvertibleSensors, 0);
    for (ZIVASensor* sensor : sensors)
        if (sensor->GetPrependedName(true, false) == entry)
            matching.push_back(sensor);
    return matching;
}

// The data sets of the data world that have a column, in child order.
// Whether a data set that holds a column passes the test. The menus ask at
// every heartbeat: each data set is asked for a column until one is found,
// and the search ends at the first data set that passes, so that a document
// of many columns costs no more than one of few.
template <typename Test> bool AnyDataSetWithColumns(Test test)
{
    GDataWorld* world = DataWorld();
    if (!world)
        return false;
    const auto holdsColumn = [](const GDataSet& dataSet)
    {
        for (int i = 0; i < dataSet.GetChildCount(); ++i)
            if (dynamic_cast<GColumn*>(dataSet.GetChildPtrFromIndex(i)))
                return true;
        return false;
    };
    // Children that the world does not know as data sets are skipped. The column check comes
    // before the test, so the test is not called for a data set without columns.
    for (int i = 0; i < world->GetChildCount(); ++i)
        if (GStdObject* child = world->GetChildPtrFromIndex(i))
            if (GDataSet* dataSet = world->GetDataSet(child->GetID()); dataSet && holdsColumn(*dataSet) && test(*dataSet))
                return true;
    return false;
}
} // namespace

// --- Texts ---

void GDynamicMenus::GetMenuTextByID(const MenuItemList& items, const std::wstring& code, std::wstring* text,
                                    std::wstring* hotKey, bool* found)
{
    if (!GUtils::Assert(text && hotKey && found, __FILE__, "GDynamicMenus::GetMenuTextByID", __LINE__))
        return;
    *found = false;
    // Searches depth first: an item is compared before its children, and a submenu is searched to
    // the end before the next item. The first match wins. Without one, text and hotKey keep what
    // the caller put in them.
    for (const auto& item : items)
    {
        if (item->code == code)
        {
            *text = item->text;
            *hotKey = item->hotKey;
            *found = true;
            return;
        }
        if (item->popup)
        {
            GetMenuTextByID(item->children, code, text, hotKey, found);
            if (*found)
                return;
        }
    }
}

std::wstring GDynamicMenus::GetTextForMenuItem(const std::wstring& code) const
{
    // Every code whose text is asked for has a menu-bar record; one without
    // shows an empty text.
    std::wstring text;
    std::wstring hotKey;
    bool found = false;
    GetMenuTextByID(mMenuBar, code, &text, &hotKey, &found);

    // Without an application object or a document, the text from the menu bar is returned as it
    // stands. The cases below replace it or add the hot key after a tab.
    GApplicationBrain* brain = GetAppBrain();
    if (!brain || !brain->GetDocument())
        return text;
    GDocument* document = brain->GetDocument();
    const std::wstring tabAndHotKey = L"\t" + hotKey;

    if (code == L"fset")
        return Text(L"ZUZI_FILE_SETTINGS_MENU_TEXT") +
               GTextUtils::GetFileNameWithoutExtension(document->GetUserFileName()) + Text(L"ZUZI_ELLIPSIS");
    if (code == L"Undo")
    {
        // With something on the stack, the text names the step to be undone. With an empty stack
        // there are two texts, and the one for zero undo levels needs preferences that exist and
        // say 0.
        if (!brain->GetUndoStack().empty())
            return brain->GetUndoMenuText() + tabAndHotKey;
        const GPreferences* preferences = brain->GetPreferences();
        const bool undoOff = preferences && preferences->mUndoLevels == 0;
        return Text(undoOff ? L"ZUZI_CANT_UNDO_LEVELS_0" : L"ZUZI_CANT_UNDO") + tabAndHotKey;
    }
    if (code == L"Redo")
        return (brain->GetRedoStack().empty() ? Text(L"ZUZI_CANT_REDO") : brain->GetRedoMenuText()) +
               tabAndHotKey;
    if (code == L"EClr")
    {
        // The cast gives null both for no selection and for a selected object that is not a table,
        // and the menu-bar text is then used.
        const auto* table = dynamic_cast<GUITable*>(brain->GetFirstSelectedObject());
        return table && table->IsSelectionClearableOrDeletable(true) ? Text(L"ZUZI_CLEARCELLS") : text;
    }
    if (code == L"Dele")
    {
        if (const auto* table = dynamic_cast<GUITable*>(brain->GetFirstSelectedObject()))
        {
            // The column is tested before the cells, so a selection that passes both tests is
            // described as deleting a column.
            if (table->IsSelectionADeletableColumn())
                return Text(L"ZUZI_EDITDELETECOLUMN") + tabAndHotKey;
            if (table->IsSelectionClearableOrDeletable(true))
                return Text(L"ZUZI_EDITDELETECELLS") + tabAndHotKey;
        }
        return text + tabAndHotKey;
    }
    if (code == L"ESwi")
    {
        const ZIVABrain* controller = brain->GetDUDBrainPtr();
        // A missing controller is treated like setting 0 and gets the neutral text. The enabling
        // rule for ESwi disables the item for 0 as well.
        switch (controller ? controller->GetNextTemperatureSetting() : 0)
        {
        case 2:
            return Text(L"ZUZI_MENU_EXPERIMENT_SWITCH_TO_CELSIUS");
        case 3:
            return Text(L"ZUZI_MENU_EXPERIMENT_SWITCH_TO_FARENHEIGHT");
        default:
            return Text(L"ZUZI_MENU_EXPERIMENT_SWITCH");
        }
    }
    return text;
}

// --- The change-units submenu ---

std::vector<std::wstring> GDynamicMenus::GetChangeUnitsSubMenuItems()
{
    std::vector<std::wstring> entries;
    // The geographic entry, if there is one, comes first and the sensor names follow in the
    // controller's order.
    if (HasGeographicColumn())
        entries.push_back(Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS_GPS_ENTRY"));
    if (ZIVABrain* controller = Controller())
    {
        std::vector<std::wstring> names;
        controller->GetSensorNameVector(names, kConvertibleSensors, 0);
        entries.insert(entries.end(), names.begin(), names.end());
    }
    return entries;
}

std::vector<std::wstring> GDynamicMenus::GetUnitsForSubMenuItem(const std::wstring& entry, int* currentIndex)
{
    // The result stays empty and the index stays -1 when no sensor has the entry's name. With a
    // null currentIndex nothing is looked up.
    std::vector<std::wstring> choices;
    if (!GUtils::Assert(currentIndex != nullptr, __FILE__, "GDynamicMenus::GetUnitsForSubMenuItem", __LINE__))
        return choices;
    *currentIndex = -1;
    if (IsGeographicEntry(entry))
    {
        // The position of each choice is its display type: 0, 1 and 2 from the top.
        // HandleChangeUnitsMenu turns the index back into the type in the same way, so the order
        // must not change on one side alone.
        choices = {Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS_GPS_DD"),
                   Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS_GPS_DM"),
                   Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS_GPS_UTM")};
        // Types other than 1 and 2 mark the first choice, so a stored 5 would show as 0.
        const int type = GGeoDataUtils::GetGlobalGeoDisplayType();
        *currentIndex = type == 1 || type == 2 ? type : 0;
        return choices;
    }
    // Sensors of one name offer their choices one after the other.
    for (const ZIVASensor* sensor : SensorsOfEntry(entry))
    {
        const std::wstring current = sensor->GetCurrentUnits();
        for (const std::wstring& choice : sensor->GetUnitChoices())
        {
            choices.push_back(
                GUnitConversions::GetDisplayedNameFromRealName(sensor->GetUnitGroupName(), choice));
            if (choices.back() == current)
                *currentIndex = static_cast<int>(choices.size()) - 1;
        }
    }
    return choices;
}

void GDynamicMenus::HandleChangeUnitsMenu(const std::wstring& entry, int choiceIndex)
{
    if (IsGeographicEntry(entry))
    {
        const int type = choiceIndex == 1 || choiceIndex == 2 ? choiceIndex : 0;
        // The undo step is recorded before the display type changes. Without an application object
        // the type is still set, but no step is recorded.
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS_GPS_UNDO"), true, false);
        GGeoDataUtils::SetGlobalGeoDisplayType(type, true, true);
        return;
    }
    for (ZIVASensor* sensor : SensorsOfEntry(entry))
    {
        // A sensor sharing its name with another, or one that changed since
        // the menu was built, may have fewer choices than the index: it is
        // left as it is.
        const std::vector<std::wstring> choices = sensor->GetUnitChoices();
        // With three choices the indexes 0 to 2 are accepted, while 3 or -1 passes on to the next
        // sensor. The test for a negative index comes before the cast to an unsigned type.
        if (choiceIndex < 0 || static_cast<std::size_t>(choiceIndex) >= choices.size())
            continue;
        // The request lives for one pass of the loop and is handed over by address, so it is sent
        // and not posted. It carries the choice as the sensor lists it, not the displayed name
        // shown in the menu.
        SUnitsChangeRequest request;
        request.sensor = sensor;
        request.currentUnits = sensor->GetCurrentUnits();
        request.newUnits = choices[static_cast<std::size_t>(choiceIndex)];
        GMessenger::SendMessageToObject(kControllerID, Msg::kSwitchUnits, &request);
        // Posted after the switch was sent, once for each sensor that got a request. Sensors
        // skipped above cause no notice.
        GMessenger::PostMessageToObject(kAppBrainID, Msg::kSensorsChanged,
                                        "GDynamicMenus::HandleChangeUnitsMenu", __FILE__, __LINE__);
    }
}

// --- Data questions ---

bool GDynamicMenus::HaveValidDataSets()
{
    // The test accepts everything, so the answer depends on whether some data set has a column,
    // even one without cells.
    return AnyDataSetWithColumns([](const GDataSet&) { return true; });
}

bool GDynamicMenus::HaveReplayableDataSets()
{
    // Without a replay window there is nothing to refuse a data set, and the answer is then the
    // same as that of HaveValidDataSets.
    GApplicationBrain* brain = GetAppBrain();
    const GReplayWindow* replay = brain ? brain->GetReplayWindow() : nullptr;
    return AnyDataSetWithColumns([replay](const GDataSet& dataSet)
                                 { return !replay || replay->IsAllowableDataSet(&dataSet); });
}
