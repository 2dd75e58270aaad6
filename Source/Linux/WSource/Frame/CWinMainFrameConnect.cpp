// The main frame's commands that bring interfaces in: a list of unused ports
// per device family in the Experiment menu's Connect popup, the lists of
// interfaces holding remotely logged data in its Remote popup, the offline
// interfaces and the automatic set-up of the live ones.
#include "CWinMainFrame.h"

#include "GApplicationBrain.h"
#include "GDUDGPSSource.h"
#include "GDUDUSBDirectTempSource.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSelectNamesDlgData.h"
#include "ZIVABrain.h"
#include "ZIVABrightwingSource.h"
#include "ZIVAOhausScoutProSource.h"
#include "ZIVAProbetrixSource.h"
#include "ZIVASolvantaBaseSource.h"
#include "ZIVASpectrometerSource.h"
#include "ZIVATarvikSource.h"
#include "ZIVATyndrelSource.h"
#include "ZIVAWattsUpSource.h"
#include "ZIVAWrenSource.h"

#include <algorithm>

namespace
{
constexpr int kGPSType = 39;
constexpr int kTarvikType = 32;
constexpr int kSolvantaType = 43;
constexpr int kSolvantaMiniType = 44;
constexpr int kBrightwingType = 41;
// The Solvanta Mini popup's own command; its update is the Mini list's.
constexpr int kSolvantaMiniPopup = 3908;
constexpr int kAutoSetup = 3149;
// The Connect popup's own command.
constexpr int kConnectPopup = 3798;

// The retrieve-remote lists: family, popup key, first ID, more ID and the
// place of the popup in the Remote menu.
struct SRetrieveList
{
    int sourceType;
    const wchar_t* key;
    int firstID;
    int moreID;
    int remotePosition;
};
const SRetrieveList kRetrieveLists[] = {
    {kGPSType, L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_GPS", 4176, 4196, 2},
    {kTarvikType, L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TARVIK", 4198, 4218, 3},
    {kSolvantaType, L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_SOLVANTA", 4220, 4240, 4},
    {kBrightwingType, L"ZUZI_MENU_EXPERIMENT_RETRIEVE_REMOTE_TMRS", 4242, 4262, 5},
};

// The offline-interface commands and the type each adds.
const std::pair<int, int> kOfflineCommands[] = {
    {4070, 36}, {4071, 39}, {4072, 32}, {4073, 43}, {4074, 44}, {4077, 37},
    {4078, 42}, {4079, 33}, {4080, 38}, {4081, 35}, {4082, 34}, {4083, 41}, {4084, 46},
};

ZIVABrain* Controller()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDUDBrainPtr() : nullptr;
}

bool IsBusy(const ZIVABrain* controller)
{
    return controller && (controller->IsCollecting() || controller->IsAnySourceUpdatingFirmware());
}

int IndexInList(int commandID, int firstID)
{
    const int index = commandID - firstID;
    return index >= 0 && index < CWinMainFrame::kDynamicMenuLimit ? index : -1;
}

// A family's two name lists, its ports first: the order the controller
// counts its entries in.
std::vector<std::wstring> Joined(std::vector<std::wstring> names, const std::vector<std::wstring>& more)
{
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

std::vector<std::wstring> RetrievalNamesOf(int sourceType)
{
    std::vector<std::wstring> names;
    std::vector<std::wstring> remote;
    switch (sourceType)
    {
    case kGPSType:
        GDUDGPSSource::GetRemoteRetrievalNames(&names, nullptr, &remote, nullptr, true);
        return Joined(names, remote);
    case kTarvikType:
        return CWinMainFrame::UnusedPortsOf(kTarvikType);
    case kSolvantaType:
        ZIVASolvantaBaseSource::GetRemoteRetrievalNames(&names, nullptr, &remote, nullptr, true);
        return Joined(names, remote);
    case kBrightwingType:
        ZIVABrightwingSource::GetRemoteRetrievalNames(&names, nullptr, &remote, nullptr, true);
        return Joined(names, remote);
    default:
        return {};
    }
}

// Prepares, then has the controller connect the family's entry at the
// index of the list just asked; an entry the list no longer has does
// nothing. A GPS entry names its own source type.
void ConnectEntry(CWinMainFrame& frame, int sourceType, int index, const std::vector<std::wstring>& names)
{
    frame.PrepareForCommand(true);
    ZIVABrain* controller = Controller();
    if (!controller || index < 0 || static_cast<std::size_t>(index) >= names.size())
        return;
    if (sourceType != kGPSType)
    {
        controller->AddOnlineSourceOrCheckForRemoteData(static_cast<unsigned>(index), sourceType);
        return;
    }
    int portIndex = -1;
    int type = 0;
    GDUDGPSSource::GetIndexSelectionForConsolidatedPorts(index, &portIndex, &type);
    if (portIndex != -1)
        controller->AddOnlineSourceOrCheckForRemoteData(static_cast<unsigned>(portIndex), type);
}
} // namespace

const std::vector<CWinMainFrame::SConnectList>& CWinMainFrame::ConnectLists()
{
    static const std::vector<SConnectList> lists = {
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_WREN", 3976, 3996, 33},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_TYNDREL", 3800, 3820, 36},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_JOTTEMP", 3822, 3842, 35},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_GPS", 3844, 3864, kGPSType},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_TARVIK", 3866, 3886, kTarvikType},
        // 3908 is the Mini popup's own command: the Solvanta list's more
        // item has the ID after the Mini's list.
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_SOLVANTA", 3888, 3930, kSolvantaType},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_SOLVANTA_MINI", 3909, 3929, kSolvantaMiniType},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_OHAUS", 3932, 3952, 37},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_PROBETRIX", 3954, 3974, 42},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_SPECTROMETER", 3998, 4018, 38},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_TMRS", 4020, 4040, kBrightwingType},
        {L"ZUZI_MENU_EXPERIMENT_CONNECT_WATTSUP", 4042, 4062, 46},
    };
    return lists;
}

std::vector<std::wstring> CWinMainFrame::UnusedPortsOf(int sourceType)
{
    std::vector<std::wstring> names;
    std::vector<unsigned> kinds;
    std::vector<int> portTypes;
    switch (sourceType)
    {
    case 33:
        ZIVAWrenSource::GetUnusedPorts(true, &names, &kinds);
        break;
    case 36:
        ZIVATyndrelSource::GetUnusedPorts(true, &names, &kinds);
        break;
    case 35:
        GDUDUSBDirectTempSource::GetUnusedPorts(true, &names, &kinds);
        break;
    case kGPSType:
        GDUDGPSSource::GetConsolidatedUnusedPorts(true, &names, &kinds);
        break;
    case kTarvikType:
        ZIVATarvikSource::GetUnusedPorts(true, &names, &kinds);
        break;
    case kSolvantaType:
        ZIVASolvantaBaseSource::GetUnusedPortsOfType(0, true, &names, &portTypes);
        break;
    case kSolvantaMiniType:
        ZIVASolvantaBaseSource::GetUnusedPortsOfType(1, true, &names, &portTypes);
        break;
    case 37:
        ZIVAOhausScoutProSource::GetUnusedPorts(true, &names, &kinds);
        break;
    case 42:
        ZIVAProbetrixSource::GetUnusedPorts(true, &names, &kinds);
        break;
    case 38:
        ZIVASpectrometerSource::GetUnusedPorts(&names, &kinds);
        break;
    case kBrightwingType:
        ZIVABrightwingSource::GetUnusedPorts(true, &names, &kinds);
        break;
    case 46:
        ZIVAWattsUpSource::GetUnusedPorts(true, &names, &kinds);
        break;
    default:
        break;
    }
    return names;
}

// --- The command map's share ---

bool CWinMainFrame::OnConnectCommand(int commandID)
{
    if (commandID == kAutoSetup)
    {
        OnExperimentAutoSetup();
        return true;
    }
    for (const auto& [id, type] : kOfflineCommands)
        if (id == commandID)
        {
            OnExperimentAddOfflineInterface(commandID);
            return true;
        }
    for (const SConnectList& list : ConnectLists())
    {
        if (IndexInList(commandID, list.firstID) >= 0)
        {
            OnExperimentConnectInterface(commandID);
            return true;
        }
        if (commandID == list.moreID)
        {
            OnExperimentConnectInterfaceMore(list);
            return true;
        }
    }
    for (const SRetrieveList& list : kRetrieveLists)
    {
        if (IndexInList(commandID, list.firstID) >= 0)
        {
            OnExperimentConnectInterface(commandID);
            return true;
        }
        // The more item of a retrieve list offers the list's own entries:
        // the family's connect chooser would offer only its ports, never
        // the logged runs past the twentieth entry.
        if (commandID == list.moreID)
        {
            OnExperimentRetrieveRemoteMore(list.sourceType);
            return true;
        }
    }
    return false;
}

bool CWinMainFrame::OnUpdateConnectCommand(SCommandUpdate& update)
{
    // The family lists are asked for their ports only when the Connect popup
    // opens, so what they held before says nothing about the popup: it can be
    // opened whenever a port could be connected.
    if (update.commandID == kConnectPopup)
    {
        update.enabled = !IsBusy(Controller());
        if (update.menu && update.position >= 0 && update.position < update.menu->GetMenuItemCount())
            update.menu->SetEnable(update.position, update.enabled);
        return true;
    }
    const int id = update.commandID == kSolvantaMiniPopup ? 3909 : update.commandID;
    for (const SConnectList& list : ConnectLists())
    {
        const bool first = id == list.firstID;
        if (!first && IndexInList(id, list.firstID) < 0 && id != list.moreID)
            continue;
        const COwnerDrawMenu* popup =
            GetSubMenuByKey(&mMenuBar, std::wstring(), GTextUtils::GetStringByKey(list.key));
        // The family's item rebuilds the list; the list's own items, as it
        // opens, keep what that rebuild gave them.
        if (first && (!update.menu || update.menu != popup))
            OnUpdateExperimentConnectInterface(update, list);
        else
            update.enabled = update.menu ? update.menu->IsEnabled(update.position) : update.enabled;
        return true;
    }
    for (const SRetrieveList& list : kRetrieveLists)
        if (id == list.moreID)
        {
            update.enabled = update.menu ? update.menu->IsEnabled(update.position) : update.enabled;
            return true;
        }
    return false;
}

// --- The lists ---

void CWinMainFrame::OnUpdateExperimentDevice01(SCommandUpdate* update, const std::wstring& key, int firstID,
                                               int moreID, const std::vector<std::wstring>& names)
{
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain && brain->GetDataWorld(), __FILE__, "CWinMainFrame::OnUpdateExperimentDevice01",
                        __LINE__))
        return;
    COwnerDrawMenu* popup = GetSubMenuByKey(&mMenuBar, std::wstring(), key);
    if (!popup)
        return;
    FillDynamicList(popup, names, firstID, moreID);
    const bool enabled = !names.empty() && !IsBusy(Controller());
    const int count =
        std::min({kDynamicMenuLimit + 1, static_cast<int>(names.size()), popup->GetMenuItemCount()});
    for (int i = 0; i < count; ++i)
        popup->SetEnable(i, enabled);
    if (update)
    {
        update->enabled = enabled;
        if (update->menu && update->position >= 0 && update->position < update->menu->GetMenuItemCount())
            update->menu->SetEnable(update->position, enabled);
    }
}

void CWinMainFrame::OnUpdateExperimentConnectInterface(SCommandUpdate& update, const SConnectList& list)
{
    // The menus are live before the first paint makes the brain.
    if (!GetAppBrain())
        return;
    const std::vector<std::wstring> names =
        IsBusy(Controller()) ? std::vector<std::wstring>() : UnusedPortsOf(list.sourceType);
    OnUpdateExperimentDevice01(&update, GTextUtils::GetStringByKey(list.key), list.firstID, list.moreID,
                               names);
}

void CWinMainFrame::UpdateRemoteRetrievalMenu(int sourceType)
{
    if (!GetAppBrain())
        return;
    for (const SRetrieveList& list : kRetrieveLists)
    {
        if (list.sourceType != sourceType)
            continue;
        const std::vector<std::wstring> names = RetrievalNamesOf(sourceType);
        OnUpdateExperimentDevice01(nullptr, GTextUtils::GetStringByKey(list.key), list.firstID, list.moreID,
                                   names);
        const bool enabled = !names.empty() && !IsBusy(Controller());
        COwnerDrawMenu* remote = GetSubMenuByKey(&mMenuBar, std::wstring(),
                                                 GTextUtils::GetStringByKey(L"ZUZI_MENU_EXPERIMENT_REMOTE"));
        if (remote && list.remotePosition < remote->GetMenuItemCount())
            remote->SetEnable(list.remotePosition, enabled);
        return;
    }
}

// --- The commands ---

void CWinMainFrame::OnExperimentConnectInterface(int commandID)
{
    for (const SConnectList& list : ConnectLists())
        if (const int index = IndexInList(commandID, list.firstID); index >= 0)
        {
            // Asked again: the menu shown may list a device gone since.
            ConnectEntry(*this, list.sourceType, index, UnusedPortsOf(list.sourceType));
            return;
        }
    for (const SRetrieveList& list : kRetrieveLists)
        if (const int index = IndexInList(commandID, list.firstID); index >= 0)
        {
            ConnectEntry(*this, list.sourceType, index, RetrievalNamesOf(list.sourceType));
            return;
        }
}

void CWinMainFrame::OnExperimentConnectInterfaceMore(const SConnectList& list)
{
    SSelectNamesDlgData data;
    data.names = UnusedPortsOf(list.sourceType);
    if (data.names.empty())
        return;
    data.allowSeveral = false;
    data.preselected = {0};
    GTextUtils::FindStringByKey(L"ZUZI_CHOOSE_PORTS_TO_CONNECT", &data.title);
    GTextUtils::FindStringByKey(L"ZUZI_CHOOSE_PORTS_TO_CONNECT_INSTRUCT", &data.prompt);
    if (!GDialogs::DoSelectNamesDlg(&data) || data.preselected.empty())
        return;
    const int index = data.preselected.front();
    ConnectEntry(*this, list.sourceType, index, UnusedPortsOf(list.sourceType));
}

void CWinMainFrame::OnExperimentRetrieveRemoteMore(int sourceType)
{
    SSelectNamesDlgData data;
    data.names = RetrievalNamesOf(sourceType);
    if (data.names.empty())
        return;
    data.allowSeveral = false;
    data.preselected = {0};
    GTextUtils::FindStringByKey(L"ZUZI_RETRIEVEREMOTEDATA", &data.title);
    GTextUtils::FindStringByKey(L"ZUZI_RETRIEVEREMOTEDATA_INSTRUCT", &data.prompt);
    if (!GDialogs::DoSelectNamesDlg(&data) || data.preselected.empty())
        return;
    // As an item of the list would be, also past its twentieth entry: the
    // list asked again, so that an entry gone meanwhile does nothing.
    ConnectEntry(*this, sourceType, data.preselected.front(), RetrievalNamesOf(sourceType));
}

void CWinMainFrame::OnExperimentAddOfflineInterface(int commandID)
{
    for (const auto& [id, type] : kOfflineCommands)
        if (id == commandID)
        {
            PrepareForCommand(true);
            if (ZIVABrain* controller = Controller())
                controller->UserAddOfflineInterface(type);
            return;
        }
}

void CWinMainFrame::OnExperimentAutoSetup()
{
    PrepareForCommand(true);
    if (ZIVABrain* controller = Controller())
        controller->AutoSetupAllLiveInterfaces(true);
}
