// The main frame's Experiment commands that do more than pass a command on:
// starting and stopping a collection with a menu text that follows it, the
// lists of interfaces and sensors (set up, remote set-up, calibrate, change
// units, remove), and the camera commands.
#include "CWinMainFrame.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDynamicMenus.h"
#include "GMainWindow.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUnitConversions.h"
#include "GUtils.h"
#include "GVideoCaptureDlg.h"
#include "GVideoCaptureWindow.h"
#include "SSelectNamesDlgData.h"
#include "SSourceChannel.h"
#include "SUnitsChangeRequest.h"
#include "ZIVABrain.h"
#include "ZIVAInterface.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>

namespace
{
// Receiver IDs for addressed messages: the units and calibration requests go to the controller's,
// the notice of changed sensors to the application brain's.
constexpr int kAppBrainID = 2;
constexpr int kControllerID = 4;

// A list takes a run of twenty IDs from its first one, and the ID straight after the run is its
// More command: 4265 + 20 = 4285, 4109 + 20 = 4129, 3674 + 20 = 3694, 4130 + 20 = 4150. The remote
// set-up list and the remove list touch (4129, then 4130), so neither can grow without new IDs.
constexpr int kCollect = 3797;
constexpr int kExtendCollection = 4065;
constexpr int kLiveReadouts = 4068;
constexpr int kTemperatureSwitch = 4288;
constexpr int kClearLatestRun = 3796;
constexpr int kFirstSetupSensors = 4265;
constexpr int kSetupSensorsMore = 4285;
constexpr int kFirstRemoteSetup = 4109;
constexpr int kRemoteSetupMore = 4129;
constexpr int kFirstCalibrate = 3674;
constexpr int kCalibrateMore = 3694;
constexpr int kFirstRemoveInterface = 4130;
constexpr int kRemoveInterfaceMore = 4150;
constexpr int kDisconnectAll = 5693;
constexpr int kVideoCapture = 3118;
constexpr int kGelPhoto = 5594;

// The families whose remotely logged data the Remote menu offers, in its order.
constexpr int kRetrievalFamilies[] = {39, 32, 43, 41};

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Null while there is no application brain, and null also when the brain has no controller yet, so
// callers test the result before they use it.
ZIVABrain* Controller()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDUDBrainPtr() : nullptr;
}

// Collecting, or a source taking new firmware: most lists wait.
bool IsBusy(const ZIVABrain* controller)
{
    // No controller counts as not busy. A caller that needs a controller has to check for it
    // separately, as the update methods do by also asking for a list that is not empty.
    return controller && (controller->IsCollecting() || controller->IsAnySourceUpdatingFirmware());
}

// The place of the command in its list of twenty, -1 outside it.
int IndexInList(int commandID, int firstID)
{
    // With the first ID 4265, command 4268 gives 3, while 4285 gives 20 and so -1. That is why
    // testing a list's range before its More command in OnExperimentCommand cannot swallow the
    // More command.
    const int index = commandID - firstID;
    return index >= 0 && index < CWinMainFrame::kDynamicMenuLimit ? index : -1;
}

// An update may come without a menu, and its position is checked against the menu as it is now,
// since rebuilding a popup can change the number of items.
bool HasItem(const CWinMainFrame::SCommandUpdate& update)
{
    return update.menu && update.position >= 0 && update.position < update.menu->GetMenuItemCount();
}

// Keeps the two places of the state together: the answer the caller reads from the update and,
// when there is one, the menu item itself.
void SetEnabled(CWinMainFrame::SCommandUpdate& update, bool enabled)
{
    update.enabled = enabled;
    if (HasItem(update))
        update.menu->SetEnable(update.position, enabled);
}

// A menu item takes the text and its menu's own test; a toolbar button or a
// key takes the text and the rules of the code.
void ApplyMenuItemRule(CWinMainFrame::SCommandUpdate& update, const std::wstring* text, const std::wstring& code)
{
    // A null text means the caller has none to offer: the item keeps the text it has, and hasText
    // is left as it came.
    if (text)
    {
        update.text = *text;
        update.hasText = true;
    }
    if (HasItem(update))
    {
        if (text)
            update.menu->SetText(update.position, text->c_str());
        // The test's result goes through SetEnabled so that update.enabled agrees with the item;
        // the test alone would change only the menu.
        SetEnabled(update, update.menu->TestAndSetEnabledState(update.position));
        return;
    }
    // Reached only without a menu item, so this call sets nothing but update.enabled. The
    // four-letter code is used on this path alone.
    SetEnabled(update, GDynamicMenus::IsMenuItemEnabled(code));
}

// The first count items of the popup take the state.
void EnableFirstItems(COwnerDrawMenu* popup, int count, bool enabled)
{
    if (!popup)
        return;
    // The count may exceed what the popup holds, so it is cut to the items there; a count of 0
    // changes nothing.
    const int last = std::min(count, popup->GetMenuItemCount());
    for (int i = 0; i < last; ++i)
        popup->SetEnable(i, enabled);
}

// The position of the popup among the menu's items, -1 when it is not there.
int PositionOfSubMenu(const COwnerDrawMenu* menu, const COwnerDrawMenu* popup)
{
    // The null popup has to be refused here: it would otherwise match the first item for which
    // GetSubMenu returns null, and a plain item would be taken for the popup.
    if (!menu || !popup)
        return -1;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        if (menu->GetSubMenu(i) == popup)
            return i;
    return -1;
}

// The descriptions of the sources, each ID's at its place.
std::vector<std::wstring> Descriptions(const ZIVABrain& controller, const std::vector<int>& ids)
{
    std::vector<std::wstring> names;
    for (int id : ids)
    {
        const ZIVASource* source = controller.GetSourceByID(id, false);
        // A source that is not found still adds an empty name. Skipping it would shift the names
        // after it, and a position chosen in the list would then lead to the wrong ID.
        names.push_back(source ? source->GetSourceDescription(false) : std::wstring());
    }
    return names;
}

// Both the updates that fill the menus and the commands that answer them read the sources through
// this same query. A command knows only its position in the list, so the two sides have to see the
// IDs in the same order.
std::vector<int> AllSourceIDs(const ZIVABrain& controller)
{
    std::vector<int> ids;
    controller.GetDUDSourceIDs(ids, 0);
    return ids;
}

// The one query behind the Calibrate popup, its commands and its chooser; a different filter in
// one of them would make a position stand for another sensor.
std::vector<ZIVASensor*> CalibratableSensors(const ZIVABrain& controller)
{
    std::vector<ZIVASensor*> sensors;
    controller.GetCalibratableSensorPtrs(sensors);
    return sensors;
}

// The callers here pass the address of a local variable, so the data is good only until the call
// returns: a receiver may not keep the pointer.
void SendToController(int message, void* data)
{
    GMessenger::SendMessageToObject(kControllerID, message, data);
}

// Names the sensor by its source's ID and its channel's index rather than by pointer. Shared by
// the menu command and the chooser, so both send the same request.
void CalibrateSensor(const ZIVASensor& sensor)
{
    SSourceChannel channel;
    channel.sourceID = sensor.GetSourceID();
    channel.channel = sensor.GetChannelIndex();
    SendToController(Msg::kCalibrate, &channel);
}
} // namespace

// --- The command map's share ---

bool CWinMainFrame::OnExperimentCommand(int commandID)
{
    // The Connect commands get the first try. After them the ID ranges tested below do not
    // overlap, so an ID reaches one handler at most, and false tells the caller that the command
    // belongs elsewhere.
    if (OnConnectCommand(commandID))
        return true;
    if (commandID == kCollect)
        OnCollect();
    else if (IndexInList(commandID, kFirstSetupSensors) >= 0)
        OnExperimentSetupSensors(commandID);
    else if (commandID == kSetupSensorsMore)
        OnExperimentSetupSensorsMore();
    else if (IndexInList(commandID, kFirstRemoteSetup) >= 0)
        OnExperimentRemoteSetup(commandID);
    else if (commandID == kRemoteSetupMore)
        OnExperimentRemoteSetupMore();
    else if (IndexInList(commandID, kFirstCalibrate) >= 0)
        OnExperimentCalibrate(commandID);
    else if (commandID == kCalibrateMore)
        OnExperimentCalibrateMore();
    else if (commandID >= kFirstChangeUnitsCommand && commandID <= kLastChangeUnitsCommand)
        OnExperimentChangeUnits(commandID);
    else if (commandID == kChangeUnitsMoreCommand)
        OnExperimentChangeUnitsMore();
    else if (IndexInList(commandID, kFirstRemoveInterface) >= 0)
        OnExperimentRemoveInterface(commandID);
    else if (commandID == kRemoveInterfaceMore)
        OnExperimentRemoveInterfaceMore();
    else if (commandID == kDisconnectAll)
        OnExperimentDisconnectAll();
    else if (commandID == kVideoCapture)
        OnVideoCapture();
    else if (commandID == kGelPhoto)
        OnInsertGelAnalysisTakePhoto();
    else
        return false;
    // True means the command was recognised, not that something happened: a handler returns
    // quietly when, say, the position lies past the end of a list that has become shorter.
    return true;
}

// Only the first ID of a list is answered here, and its update fills the whole popup. The remote
// set-up list has no case of its own, because it is rebuilt together with the units under
// kClearLatestRun. What is not listed goes on to the Connect commands, whose answer is returned.
bool CWinMainFrame::OnUpdateExperimentCommand(SCommandUpdate& update)
{
    switch (update.commandID)
    {
    case kCollect:
        OnUpdateCollect(update);
        return true;
    case kExtendCollection:
        OnUpdateExtendCollection(update);
        return true;
    case kLiveReadouts:
        OnUpdateLiveReadouts(update);
        return true;
    case kTemperatureSwitch:
        OnUpdateExperimentSwitch(update);
        return true;
    // This item's update also carries the rebuild of the Change Units and Remote popups, so those
    // lists are only as fresh as the last update of this command.
    case kClearLatestRun:
        OnUpdateExperimentMenu(update);
        return true;
    case kFirstSetupSensors:
        OnUpdateExperimentSetupSensors(update);
        return true;
    case kFirstCalibrate:
        OnUpdateExperimentCalibrate(update);
        return true;
    // Both IDs share one update because ExperimentPopupCommand lets kDisconnectAll, not the first
    // ID of the list, stand for the Remove Interface popup.
    case kFirstRemoveInterface:
    case kDisconnectAll:
        OnUpdateExperimentRemoveInterface01(update);
        return true;
    default:
        return OnUpdateConnectCommand(update);
    }
}

// A popup has no command ID of its own, so this gives the one whose update fills it: the Calibrate
// popup gives 3674, which OnUpdateExperimentCommand turns into OnUpdateExperimentCalibrate. The
// popup is recognised by comparing pointers with the menu found for each key; 0 means it is none
// of these.
int CWinMainFrame::ExperimentPopupCommand(const COwnerDrawMenu* popup)
{
    static const struct
    {
        const wchar_t* key;
        int command;
    } popups[] = {
        {L"ZUZI_MENU_EXPERIMENT_SETUP_SENSORS", kFirstSetupSensors},
        {L"ZUZI_MENU_EXPERIMENT_REMOVE_INTERFACE", kDisconnectAll},
        {L"ZUZI_MENU_EXPERIMENT_CALIBRATE", kFirstCalibrate},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT", 3798},
    };
    if (!popup)
        return 0;
    for (const auto& entry : popups)
        if (GetSubMenuByKey(&mMenuBar, std::wstring(), Text(entry.key)) == popup)
            return entry.command;
    // Each family's popup of the Connect menu stands for its first ID.
    for (const SConnectList& list : ConnectLists())
        if (GetSubMenuByKey(&mMenuBar, std::wstring(), Text(list.key)) == popup)
            return list.firstID;
    return 0;
}

void CWinMainFrame::FixedEntriesOf(const wchar_t* key, std::vector<std::wstring>* texts,
                                   std::vector<std::int32_t>* ids, std::vector<std::wstring>* codes)
{
    // Cleared before the model is asked, so that without a model the caller gets three empty lists
    // and not the entries of an earlier call.
    texts->clear();
    ids->clear();
    codes->clear();
    if (GDynamicMenus* model = GetMenuModel())
        model->GetSubMenuList(Text(key), texts, ids, codes);
    // The last entry stands for the list itself, which brings its own entry
    // for an empty list.
    if (!texts->empty())
    {
        // The three lists are parallel, one place for each entry, so they lose their last element
        // together. Three entries in the model leave two fixed ones; a single entry leaves none.
        texts->pop_back();
        ids->pop_back();
        codes->pop_back();
    }
}

// --- Collecting ---

void CWinMainFrame::OnCollect()
{
    PrepareForCommand(true);
    // One message both starts and stops. It carries no wish of its own, and the menu text that
    // goes with it is chosen from IsCollecting in OnUpdateCollect.
    GMessenger::SendMessage(Msg::kToggleCollection, nullptr);
}

void CWinMainFrame::OnUpdateCollect(SCommandUpdate& update)
{
    const ZIVABrain* controller = Controller();
    // Without a controller the text is the one for starting. The hot key's text is appended to
    // either, since setting the item's text replaces the whole of it.
    const bool collecting = controller && controller->IsCollecting();
    const std::wstring text = Text(collecting ? L"ZUZI_DUD_STOP_COLLECTION" : L"ZUZI_DUD_START_COLLECTION") +
                              Text(L"ZUZI_STARTSTOP_HOTKEY");
    ApplyMenuItemRule(update, &text, L"Coll");
}

void CWinMainFrame::OnUpdateExtendCollection(SCommandUpdate& update)
{
    const ZIVABrain* controller = Controller();
    // The text comes from the collection's record. Without a record there is nothing to build it
    // from, so only the enabled state is brought up to date.
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!record)
    {
        ApplyMenuItemRule(update, nullptr, L"ExCo");
        return;
    }
    const std::wstring text = record->GetExtendCollectionText() + Text(L"ZUZI_EXTEND_COLLECTION_HOT_KEY");
    ApplyMenuItemRule(update, &text, L"ExCo");
}

void CWinMainFrame::OnUpdateLiveReadouts(SCommandUpdate& update)
{
    const ZIVABrain* controller = Controller();
    // The check is 1 when live readouts are wanted and 2 otherwise, which includes having no
    // controller. It is put on the item here because ApplyMenuItemRule deals only with text and
    // enabled state.
    update.check = controller && controller->AreLiveReadoutsWanted() ? 1 : 2;
    if (HasItem(update))
        update.menu->SetCheck(update.position, update.check);
    ApplyMenuItemRule(update, nullptr, L"Read");
}

void CWinMainFrame::OnUpdateExperimentSwitch(SCommandUpdate& update)
{
    // The temperature button of the toolbar decides with the same state.
    UpdateToolbarBands();
    GDynamicMenus* model = GetMenuModel();
    if (!model)
    {
        // The text needs the model, but the enabled state does not: it comes from the menu's own
        // test or from a static rule, so it is still updated.
        ApplyMenuItemRule(update, nullptr, L"ESwi");
        return;
    }
    const std::wstring text = model->GetTextForMenuItem(L"ESwi");
    ApplyMenuItemRule(update, &text, L"ESwi");
}

// --- The Experiment menu's rebuild ---

void CWinMainFrame::OnUpdateExperimentMenu(SCommandUpdate& update)
{
    // Fills the Change Units, remote set-up and retrieval popups first and decides the enabled
    // states afterwards, because the menu's tests are to see the new contents. The busy state is
    // read once, so the units and the set-up list are grayed by the same answer.
    ZIVABrain* controller = Controller();
    const bool busy = IsBusy(controller);
    RebuildChangeUnitsMenu(busy);

    COwnerDrawMenu* remote = GetSubMenuByKey(&mMenuBar, std::wstring(), Text(L"ZUZI_MENU_EXPERIMENT_REMOTE"));
    if (COwnerDrawMenu* setup =
            GetSubMenuByKey(&mMenuBar, std::wstring(), Text(L"ZUZI_MENU_EXPERIMENT_REMOTE_SETUP")))
    {
        // Without a controller the IDs and names stay empty, and the list is still filled, so
        // names from an earlier time do not linger in it.
        std::vector<int> ids;
        if (controller)
            controller->GetRemoteSetupSourceIDs(ids, 0);
        const std::vector<std::wstring> names = controller ? Descriptions(*controller, ids)
                                                           : std::vector<std::wstring>();
        FillDynamicList(setup, names, kFirstRemoteSetup, kRemoteSetupMore);
        const bool enabled = !names.empty() && !busy;
        // The limit plus one counts the twenty names and the More entry. Three sources give 3,
        // twenty give 20, and twenty-five give 21: twenty names and More. With no source the count
        // is 0, and the entry of an empty list keeps the state FillDynamicList gave it.
        EnableFirstItems(setup, std::min(kDynamicMenuLimit + 1, static_cast<int>(names.size())), enabled);
        // The item is addressed by position, not by popup: whatever stands first in the Remote
        // menu gets the state of the set-up list. Moving another item to the top would gray that
        // one instead.
        if (remote && remote->GetMenuItemCount() > 0)
            remote->SetEnable(0, enabled);
    }
    for (int family : kRetrievalFamilies)
        UpdateRemoteRetrievalMenu(family);

    // The lists above are rebuilt even for an update that has no menu item; only what follows
    // needs the menu and the position.
    if (!HasItem(update))
        return;
    // The popups' items of the menu being opened follow what they now hold.
    COwnerDrawMenu* units = GetSubMenuByKey(&mMenuBar, std::wstring(), Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS"));
    for (const COwnerDrawMenu* popup : {static_cast<const COwnerDrawMenu*>(units),
                                        static_cast<const COwnerDrawMenu*>(remote)})
        if (const int position = PositionOfSubMenu(update.menu, popup); position >= 0)
            update.menu->TestAndSetEnabledState(position);
    SetEnabled(update, update.menu->TestAndSetEnabledState(update.position));
}

// With seven units to an entry, entry 2 and unit 3 give the first ID plus 17.
// OnExperimentChangeUnits undoes this by division, so the two must change together. An entry or
// unit outside its block gives -1, which the rebuild takes as the sign to offer More.
int CWinMainFrame::ChangeUnitsCommandID(int entry, int unit)
{
    if (entry < 0 || entry >= kChangeUnitsEntries || unit < 0 || unit >= kUnitsPerEntry)
        return -1;
    return kFirstChangeUnitsCommand + kUnitsPerEntry * entry + unit;
}

void CWinMainFrame::RebuildChangeUnitsMenu(bool busy)
{
    COwnerDrawMenu* popup = GetSubMenuByKey(&mMenuBar, std::wstring(), Text(L"ZUZI_MENU_EXPERIMENT_CHANGE_UNITS"));
    if (!popup)
        return;
    // Counted before anything is appended: the new items go in behind the old ones, and this
    // number tells later how many to remove from the front.
    const int previous = popup->GetMenuItemCount();
    const std::wstring more = Text(L"ZUZI_MORE");
    const std::uint32_t grayed = busy ? COwnerDrawMenu::MF_GRAYED : 0u;
    const std::vector<std::wstring> entries = GDynamicMenus::GetChangeUnitsSubMenuItems();
    std::vector<std::unique_ptr<COwnerDrawMenu>> made;
    for (std::size_t j = 0; j < entries.size(); ++j)
    {
        // Each entry owns a block of seven IDs, and the blocks end with the
        // range: the entries and units past them are reached through More.
        if (ChangeUnitsCommandID(static_cast<int>(j), 0) < 0)
        {
            // One More entry stands for all the entries left over, so the loop ends with it.
            popup->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | grayed,
                              static_cast<std::uintptr_t>(kChangeUnitsMoreCommand), more.c_str(), std::wstring());
            break;
        }
        auto units = std::make_unique<COwnerDrawMenu>();
        // Stays -1 unless the call names the current unit, and then no item gets a check mark, as
        // k starts at 0.
        int current = -1;
        const std::vector<std::wstring> choices = GDynamicMenus::GetUnitsForSubMenuItem(entries[j], &current);
        for (std::size_t k = 0; k < choices.size(); ++k)
        {
            const int id = ChangeUnitsCommandID(static_cast<int>(j), static_cast<int>(k));
            if (id < 0)
            {
                // An entry with nine units shows seven of them and then More, since the eighth (k
                // = 7) has no ID in the block.
                units->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | grayed,
                                  static_cast<std::uintptr_t>(kChangeUnitsMoreCommand), more.c_str(), std::wstring());
                break;
            }
            const std::uint32_t checked = static_cast<int>(k) == current ? COwnerDrawMenu::MF_CHECKED : 0u;
            units->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | checked | grayed, static_cast<std::uintptr_t>(id),
                              choices[k].c_str(), std::wstring());
        }
        ListenToMenu(units.get());
        // The popup receives only a handle, and the submenu itself stays owned by the vector. The
        // handle has to be taken before the move below, which leaves units null.
        popup->AppendMenu(COwnerDrawMenu::MF_POPUP | COwnerDrawMenu::MF_OWNERDRAW | grayed,
                          COwnerDrawMenu::Handle(units.get()), entries[j].c_str(), std::wstring());
        made.push_back(std::move(units));
    }
    // Position 0 each time, because the remaining items move up after a deletion. With three old
    // and four new items, three deletions leave the four new ones. Assigning mUnitsSubMenus before
    // this loop would destroy submenus that the old items still refer to.
    for (int i = 0; i < previous; ++i)
        popup->DeleteMenu(0);
    // The submenus of the items just removed go now.
    mUnitsSubMenus = std::move(made);
}

// --- Setting up sensors ---

void CWinMainFrame::OnUpdateExperimentSetupSensors(SCommandUpdate& update)
{
    ZIVABrain* controller = Controller();
    std::vector<int> ids;
    if (controller)
        controller->GetDUDSourceIDs(ids, 0);
    // Being busy plays no part here: unlike calibrating and removing, this list stays usable
    // during a collection as long as there is a source.
    const bool enabled = !ids.empty();
    COwnerDrawMenu* popup =
        GetSubMenuByKey(&mMenuBar, std::wstring(), Text(L"ZUZI_MENU_EXPERIMENT_SETUP_SENSORS"));
    // The popup opening is filled already, by the update of its item.
    if (popup && update.menu != popup && controller)
    {
        GApplicationBrain* brain = GetAppBrain();
        GMainWindow* model = brain ? brain->GetMainWindow() : nullptr;
        std::vector<bool> shown;
        for (int id : ids)
        {
            // One flag for each ID, in the order of the names, so that flags and names match by
            // position. A source without a window counts as not shown.
            ZIVAInterface* window = model ? model->GetDUDInterface(id) : nullptr;
            shown.push_back(window && window->OSIsVisible());
        }
        SFixedEntries fixed;
        FixedEntriesOf(L"ZUZI_MENU_EXPERIMENT_SETUP_SENSORS", &fixed.texts, &fixed.ids, &fixed.codes);
        const std::wstring none = Text(L"ZUZI_MENU_EXPERIMENT_NO_SENSOR_CONNECTED");
        FillDynamicList(popup, Descriptions(*controller, ids), kFirstSetupSensors, kSetupSensorsMore, shown, &fixed,
                        &none);
        // Without an interface nothing of it can be used; with one, the
        // fixed entries follow their own rules.
        const int first = enabled ? static_cast<int>(fixed.texts.size()) : 0;
        // Relies on the fixed entries standing first in the popup. With two of them and three
        // interfaces the loop starts at item 2; without an interface it starts at 0 and disables
        // the fixed ones too.
        for (int i = first; i < popup->GetMenuItemCount(); ++i)
            popup->SetEnable(i, enabled);
    }
    SetEnabled(update, enabled);
}

void CWinMainFrame::OnExperimentSetupSensors(int commandID)
{
    PrepareForCommand(true);
    ZIVABrain* controller = Controller();
    const int index = IndexInList(commandID, kFirstSetupSensors);
    if (!controller || index < 0)
        return;
    // Asked again: an interface unplugged meanwhile shortens the list.
    const std::vector<int> ids = AllSourceIDs(*controller);
    if (static_cast<std::size_t>(index) >= ids.size())
        return;
    int id = ids[static_cast<std::size_t>(index)];
    // The menu command toggles the source's window, while the chooser below sends the message that
    // shows it.
    GMessenger::SendMessage(Msg::kToggleSourceWindow, &id);
}

void CWinMainFrame::OnExperimentSetupSensorsMore()
{
    ZIVABrain* controller = Controller();
    if (!controller)
        return;
    // The positions the chooser returns refer to this very vector, so the names are made from it
    // and the IDs are read back from it. Several sources may be chosen, and the windows are shown
    // in list order.
    const std::vector<int> ids = AllSourceIDs(*controller);
    for (int index : ChooseIndices(Descriptions(*controller, ids), false, 126,
                                   L"ZUZI_CHOOSE_SOURCE_FOR_SETUP_SENSORS", true))
    {
        int id = ids[static_cast<std::size_t>(index)];
        GMessenger::SendMessage(Msg::kShowSourceWindow, &id);
    }
}

// --- Remote set-up ---

void CWinMainFrame::OnExperimentRemoteSetup(int commandID)
{
    PrepareForCommand(true);
    ZIVABrain* controller = Controller();
    const int index = IndexInList(commandID, kFirstRemoteSetup);
    if (!controller || index < 0)
        return;
    std::vector<int> ids;
    // Has to be the same query, with the same arguments, that filled the menu in
    // OnUpdateExperimentMenu. With the list of all sources a position could stand for an interface
    // that is not offered for remote set-up.
    controller->GetRemoteSetupSourceIDs(ids, 0);
    if (static_cast<std::size_t>(index) >= ids.size())
        return;
    int id = ids[static_cast<std::size_t>(index)];
    GMessenger::SendMessage(Msg::kRemoteSetup, &id);
}

void CWinMainFrame::OnExperimentRemoteSetupMore()
{
    ZIVABrain* controller = Controller();
    if (!controller)
        return;
    std::vector<int> ids;
    controller->GetRemoteSetupSourceIDs(ids, 0);
    const std::vector<int> chosen = ChooseIndices(Descriptions(*controller, ids), true, 132,
                                                  L"ZUZI_CHOOSE_SOURCE_FOR_REMOTE_SETUP", false);
    // Empty after a cancelled dialog, after choosing nothing, and when there was nothing to offer;
    // front() below needs at least one element.
    if (chosen.empty())
        return;
    int id = ids[static_cast<std::size_t>(chosen.front())];
    GMessenger::SendMessage(Msg::kRemoteSetup, &id);
}

// --- Calibrating ---

void CWinMainFrame::OnUpdateExperimentCalibrate(SCommandUpdate& update)
{
    ZIVABrain* controller = Controller();
    const std::vector<ZIVASensor*> sensors = controller ? CalibratableSensors(*controller)
                                                        : std::vector<ZIVASensor*>();
    // Needs a calibratable sensor and an idle controller. The same answer goes to the names in the
    // popup and to the item that is being updated.
    const bool enabled = !sensors.empty() && !IsBusy(controller);
    COwnerDrawMenu* popup = GetSubMenuByKey(&mMenuBar, std::wstring(), Text(L"ZUZI_MENU_EXPERIMENT_CALIBRATE"));
    // When the update comes from inside the popup itself, the list is left as it is and only the
    // enabled state is set.
    if (popup && update.menu != popup && controller)
    {
        std::vector<std::wstring> names;
        controller->GetSensorNames(names, sensors);
        FillDynamicList(popup, names, kFirstCalibrate, kCalibrateMore);
        EnableFirstItems(popup, std::min(kDynamicMenuLimit + 1, static_cast<int>(names.size())), enabled);
    }
    SetEnabled(update, enabled);
}

void CWinMainFrame::OnExperimentCalibrate(int commandID)
{
    PrepareForCommand(true);
    ZIVABrain* controller = Controller();
    const int index = IndexInList(commandID, kFirstCalibrate);
    if (!controller || index < 0)
        return;
    // The sensors are asked for again, as the command brings only a position; one that now lies
    // past the end is ignored.
    const std::vector<ZIVASensor*> sensors = CalibratableSensors(*controller);
    if (static_cast<std::size_t>(index) < sensors.size())
        CalibrateSensor(*sensors[static_cast<std::size_t>(index)]);
}

void CWinMainFrame::OnExperimentCalibrateMore()
{
    ZIVABrain* controller = Controller();
    if (!controller)
        return;
    const std::vector<ZIVASensor*> sensors = CalibratableSensors(*controller);
    std::vector<std::wstring> names;
    // The names are made from the same vector, in its order, which is what lets the chosen
    // position pick the sensor below.
    controller->GetSensorNames(names, sensors);
    const std::vector<int> chosen = ChooseIndices(names, true, 134, L"ZUZI_CHOOSE_SENSOR_TO_CALIBRATE", false);
    if (!chosen.empty())
        CalibrateSensor(*sensors[static_cast<std::size_t>(chosen.front())]);
}

// --- Changing units ---

void CWinMainFrame::OnExperimentChangeUnits(int commandID)
{
    PrepareForCommand(true);
    // The reverse of ChangeUnitsCommandID: an offset of 17 gives entry 17 / 7 = 2 and unit 17 % 7
    // = 3. The entries are read again, and an entry that no longer exists is ignored.
    const int offset = commandID - kFirstChangeUnitsCommand;
    if (offset < 0 || commandID > kLastChangeUnitsCommand)
        return;
    const std::size_t entry = static_cast<std::size_t>(offset / kUnitsPerEntry);
    const std::vector<std::wstring> entries = GDynamicMenus::GetChangeUnitsSubMenuItems();
    if (entry < entries.size())
        GDynamicMenus::HandleChangeUnitsMenu(entries[entry], offset % kUnitsPerEntry);
}

void CWinMainFrame::OnExperimentChangeUnitsMore()
{
    // Works in two choosers, first the sensor and then its unit, and sends the change only when
    // both were answered and the sensor is still there.
    ZIVABrain* controller = Controller();
    if (!controller)
        return;
    // One query gives both the names offered and the sensors they stand for.
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, 0, 0);
    std::vector<std::wstring> names;
    controller->GetSensorNames(names, sensors);
    const std::vector<int> chosen = ChooseIndices(names, true, 134, L"ZUZI_CHOOSE_SENSOR_TO_CALIBRATE", false);
    if (chosen.empty())
        return;
    ZIVASensor* sensor = sensors[static_cast<std::size_t>(chosen.front())];

    // Then the units, the sensor's own names of them offered as shown.
    const std::vector<std::wstring> choices = sensor->GetUnitChoices();
    if (choices.empty())
        return;
    SSelectNamesDlgData data;
    const std::wstring current = sensor->GetCurrentUnits();
    for (const std::wstring& choice : choices)
    {
        // Names and choices run in parallel: the dialog shows the displayed name, while the
        // request takes the real name from the same place. The current unit is compared in its
        // displayed form; if the third choice matches, position 2 is preselected.
        data.names.push_back(GUnitConversions::GetDisplayedNameFromRealName(sensor->GetUnitGroupName(), choice));
        if (data.names.back() == current)
            data.preselected = {static_cast<int>(data.names.size()) - 1};
    }
    data.allowSeveral = false;
    data.helpTopic = 134;
    GTextUtils::FindStringByKey(L"ZUZI_CHOOSE_UNITS", &data.title);
    GTextUtils::FindStringByKey(L"ZUZI_CHOOSE_UNITS_INSTRUCT", &data.prompt);
    // The preselected list is both input and output: it goes in with the current unit and comes
    // back with the choice. Leaving the dialog without a choice ends the command with nothing
    // sent.
    if (!GDialogs::DoSelectNamesDlg(&data) || data.preselected.empty())
        return;
    const int unit = data.preselected.front();
    if (unit < 0 || static_cast<std::size_t>(unit) >= choices.size())
        return;
    // The sensor may have gone while the choosers were open.
    std::vector<ZIVASensor*> still;
    // Only the pointer's value is looked for in the fresh list; the old sensor is not followed to
    // find out whether it still exists.
    controller->GetSensorPtrVector(still, 0, 0);
    if (std::find(still.begin(), still.end(), sensor) == still.end())
        return;
    SUnitsChangeRequest request;
    request.sensor = sensor;
    request.currentUnits = current;
    request.newUnits = choices[static_cast<std::size_t>(unit)];
    // The request is a local, so it is sent and not posted. The notice to the application brain
    // goes after it and carries no data, so it can wait in the queue once this method has
    // returned.
    SendToController(Msg::kSwitchUnits, &request);
    GMessenger::PostMessageToObject(kAppBrainID, Msg::kSensorsChanged,
                                    "CWinMainFrame::OnExperimentChangeUnitsMore", __FILE__, __LINE__);
}

// --- Removing interfaces ---

void CWinMainFrame::OnUpdateExperimentRemoveInterface01(SCommandUpdate& update)
{
    GApplicationBrain* brain = GetAppBrain();
    // Assert returns the tested condition, so without a data world the method ends here and the
    // update keeps the values it came with.
    if (!GUtils::Assert(brain && brain->GetDataWorld(), __FILE__, "CWinMainFrame::OnUpdateExperimentRemoveInterface01",
                        __LINE__))
        return;
    ZIVABrain* controller = Controller();
    const std::vector<int> ids = controller ? AllSourceIDs(*controller) : std::vector<int>();
    const bool enabled = !ids.empty() && !IsBusy(controller);
    COwnerDrawMenu* popup =
        GetSubMenuByKey(&mMenuBar, std::wstring(), Text(L"ZUZI_MENU_EXPERIMENT_REMOVE_INTERFACE"));
    if (popup && update.menu != popup && controller)
    {
        SFixedEntries fixed;
        FixedEntriesOf(L"ZUZI_MENU_EXPERIMENT_REMOVE_INTERFACE", &fixed.texts, &fixed.ids, &fixed.codes);
        FillDynamicList(popup, Descriptions(*controller, ids), kFirstRemoveInterface, kRemoveInterfaceMore, {},
                        &fixed);
        // All items take the same state, the fixed ones included, so during a collection nothing
        // in this popup can be used. In the set-up list, by contrast, the fixed entries keep their
        // own state while a source is connected.
        for (int i = 0; i < popup->GetMenuItemCount(); ++i)
            popup->SetEnable(i, enabled);
    }
    SetEnabled(update, enabled);
}

void CWinMainFrame::OnExperimentRemoveInterface(int commandID)
{
    PrepareForCommand(true);
    ZIVABrain* controller = Controller();
    const int index = IndexInList(commandID, kFirstRemoveInterface);
    if (!controller || index < 0)
        return;
    const std::vector<int> ids = AllSourceIDs(*controller);
    // The source is passed on by ID. The position is used only against the list just read, so a
    // list that has shrunk since the menu was filled leads to no access past its end.
    if (static_cast<std::size_t>(index) < ids.size())
        controller->RemoveInterface(ids[static_cast<std::size_t>(index)]);
}

void CWinMainFrame::OnExperimentRemoveInterfaceMore()
{
    ZIVABrain* controller = Controller();
    if (!controller)
        return;
    const std::vector<int> ids = AllSourceIDs(*controller);
    const std::vector<int> chosen =
        ChooseIndices(Descriptions(*controller, ids), false, 125, L"ZUZI_CHOOSE_SOURCES_TO_DISCONNECT", true);
    if (chosen.empty())
        return;
    // In the order of the sources' IDs, as the positions come.
    std::vector<int> removed;
    // Positions are turned into IDs before anything is removed. Removing one by one by position
    // would shift the sources behind each removed one.
    for (int index : chosen)
        removed.push_back(ids[static_cast<std::size_t>(index)]);
    controller->RemoveInterfaces(removed);
}

void CWinMainFrame::OnExperimentDisconnectAll()
{
    PrepareForCommand(true);
    if (ZIVABrain* controller = Controller())
        controller->RemoveAllInterfaces();
}

// --- The camera ---

namespace
{
// The capture window shown for the mode, made first when the computer can
// capture; nothing when no window can be made.
void ShowVideoCapture(int mode, const char* method)
{
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* model = brain ? brain->GetMainWindow() : nullptr;
    if (!GUtils::Assert(model != nullptr, __FILE__, method, __LINE__))
        return;
    // Has to come before the getter, which may still return null when no window could be made; the
    // command then ends without showing anything.
    model->EnsureVideoCaptureWindow();
    GVideoCaptureWindow* window = model->GetVideoCaptureWindow();
    if (!window)
        return;
    if (GVideoCaptureDlg* dialog = window->GetVideoCaptureDlg())
    {
        // The mode is set before UpdateControls, which follows it, and before the window is shown.
        // A window without a dialog is still shown, just without a mode being set.
        dialog->SetWindowMode(mode);
        // A window shown already is not set up again: its status text,
        // check boxes and their frame follow the mode here.
        dialog->UpdateControls();
    }
    window->Show();
}
} // namespace

void CWinMainFrame::OnVideoCapture()
{
    ShowVideoCapture(0, "CWinMainFrame::OnVideoCapture");
}

void CWinMainFrame::OnInsertGelAnalysisTakePhoto()
{
    // Differs from OnVideoCapture in the mode, 1 instead of 0, and in calling PrepareForCommand
    // first; both use the same window.
    PrepareForCommand(true);
    ShowVideoCapture(1, "CWinMainFrame::OnInsertGelAnalysisTakePhoto");
}

// --- Choosers ---

std::vector<int> CWinMainFrame::ChooseIndices(const std::vector<std::wstring>& names, bool oneOnly, int helpTopic,
                                              const wchar_t* titleKey, bool preselectMore)
{
    // With no names no dialog opens, and the caller sees the same empty result as after a cancel.
    if (names.empty())
        return {};
    SSelectNamesDlgData data;
    data.names = names;
    data.allowSeveral = !oneOnly;
    data.helpTopic = helpTopic;
    GTextUtils::FindStringByKey(titleKey, &data.title);
    // The first name the menu had no room for.
    if (preselectMore && names.size() > static_cast<std::size_t>(kDynamicMenuLimit))
        data.preselected.push_back(kDynamicMenuLimit);
    if (!GDialogs::DoSelectNamesDlg(&data))
        return {};
    // The positions chosen: names may repeat (two interfaces of one kind
    // offline).
    std::vector<int> chosen;
    // Drops positions outside the names and repeated ones, so callers can index their own lists
    // without a further check. With 25 names, a result of 22, 5, 5, -1 leaves 22 and 5, returned
    // as 5, 22.
    for (int index : data.preselected)
        if (index >= 0 && static_cast<std::size_t>(index) < names.size() &&
            std::find(chosen.begin(), chosen.end(), index) == chosen.end())
            chosen.push_back(index);
    // Cut before sorting, so the first position the dialog reported is kept and not the lowest: 7,
    // 3 gives 7.
    if (oneOnly && chosen.size() > 1)
        chosen.resize(1);
    // In the list's order, whatever the order of choosing.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}
