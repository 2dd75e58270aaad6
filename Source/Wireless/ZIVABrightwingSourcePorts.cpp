// The wireless sensors the program knows of: the cache of the last Bluetooth
// scan, the scan with its choice of sensor, and the entries of the connect
// menus.
#include "ZIVABrightwingSource.h"

#include "GApplicationBrain.h"
#include "GBrightwingDevice.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSelectNamesDlgData.h"
#include "StWaitCursor.h"
#include "ZIVABrain.h"

#include <algorithm>

namespace
{
// The type number that picks this class's sources out of the controller's list. A listed source
// that fails the cast below is asserted and left out.
const int kSourceType = 41;
const int kScanHelpTopic = 146;

// The one list behind the static lookups here. As a local static it is built on first use, so a
// caller does not depend on the order in which files are initialized.
std::vector<GPortRef>& Cache()
{
    static std::vector<GPortRef> ports;
    return ports;
}
} // namespace

std::vector<const GPortRef*> ZIVABrightwingSource::GetCachedPorts()
{
    // The pointers lead to the cache's own elements, so SetKnownDevices and a scan that replaces
    // the cache both invalidate them.
    std::vector<const GPortRef*> ports;
    for (const GPortRef& port : Cache())
        ports.push_back(&port);
    return ports;
}

void ZIVABrightwingSource::SetKnownDevices(const std::vector<GPortRef>& devices)
{
    Cache() = devices;
}

bool ZIVABrightwingSource::FindCachedPortByLocation(const std::wstring& location, GPortRef* port)
{
    // The first match wins when two entries share a Location. A null port turns the call into a
    // plain test for presence.
    for (const GPortRef& cached : Cache())
        if (cached.GetLocation() == location)
        {
            if (port)
                *port = cached;
            return true;
        }
    return false;
}

bool ZIVABrightwingSource::FindCachedPortByDisplayName(const std::wstring& displayName, GPortRef* port)
{
    for (const GPortRef& cached : Cache())
        if (cached.GetDisplayName() == displayName)
        {
            if (port)
                *port = cached;
            return true;
        }
    return false;
}

std::vector<std::wstring> ZIVABrightwingSource::GetUnopenedPotentialDeviceNames()
{
    std::vector<const ZIVABrightwingSource*> sources;
    // Without a controller the list of sources stays empty, and the names of all cached sensors
    // are returned.
    if (ZIVABrain* controller = GetDUDBrain(false))
    {
        std::vector<int> ids;
        controller->GetDUDSourceIDs(ids, kSourceType);
        for (const int id : ids)
        {
            const auto* source = dynamic_cast<const ZIVABrightwingSource*>(controller->GetSourceByID(id, false));
            if (GUtils::Assert(source != nullptr, __FILE__, "ZIVABrightwingSource::GetUnopenedPotentialDeviceNames",
                               __LINE__))
                sources.push_back(source);
        }
    }
    std::vector<std::wstring> names;
    for (const GPortRef& cached : Cache())
    {
        // A sensor counts as in use when a source carries its DisplayName and also has a port. A
        // source whose port type is kNoPort does not block the name, so its sensor is still
        // offered.
        const bool used = std::any_of(sources.begin(), sources.end(),
                                      [&cached](const ZIVABrightwingSource* source)
                                      {
                                          const GPortRef port = source->GetPortRef();
                                          return port.GetDisplayName() == cached.GetDisplayName() &&
                                                 port.GetPortType() != GPortRef::kNoPort;
                                      });
        if (!used)
            names.push_back(cached.GetDisplayName());
    }
    return names;
}

bool ZIVABrightwingSource::ScanForDevices(std::vector<GPortRef>* ports)
{
    // Each pass is one whole scan. The two continue statements below start another, after a yes to
    // the question or the scan-again button. If Bluetooth cannot be initialized, cache and list
    // stay as they were.
    for (;;)
    {
        std::wstring message;
        if (!GBrightwingDevice::OSInitialize(true))
            return false;
        {
            // The inner braces end the wait cursor before a question or dialog comes up. The cache
            // is replaced here even if the user cancels afterwards.
            const StWaitCursor waiting;
            std::vector<GPortRef> found;
            GBrightwingDevice::OSGetAvailableDevicesOfType(found, GBrightwingDevice::kNamePrefix, &message);
            Cache() = found;
        }
        if (!ports)
            return false;
        ports->clear();
        std::vector<std::wstring> names = GetUnopenedPotentialDeviceNames();
        if (names.empty())
        {
            if (message.empty())
                message = GTextUtils::GetStringByKey(L"ZUZI_BRIGHTWING_NO_DEVICES_FOUND");
            if (GUtils::YesNo(message))
                continue;
            return false;
        }
        std::sort(names.begin(), names.end());
        SSelectNamesDlgData data;
        data.names = names;
        data.title = GTextUtils::GetStringByKey(L"ZUZI_SCAN_FOR_BLUETOOTH_DEVICES_TITLE");
        data.prompt = GTextUtils::GetStringByKey(L"ZUZI_SCAN_FOR_BLUETOOTH_DEVICES_INSTRUCTIONS");
        data.helpTopic = kScanHelpTopic;
        data.allowSeveral = false;
        // A single candidate is selected in advance, so the user just has to confirm it.
        if (names.size() == 1)
            data.preselected = {0};
        SSelectNamesDlgData::ExtraButton again;
        again.label = GTextUtils::GetStringByKey(L"ZUZI_BRIGHTWING_SELECT_NAMES_HACK");
        data.extraButton = &again;
        if (!GDialogs::DoSelectNamesDlg(&data))
            return false;
        // This test comes before data.names is read, since a press of the extra button asks for a
        // new scan and not for the names in the list.
        if (again.pressed)
            continue;
        for (const std::wstring& name : data.names)
        {
            GPortRef port;
            if (FindCachedPortByDisplayName(name, &port))
                ports->push_back(port);
        }
        return true;
    }
}

void ZIVABrightwingSource::GetUnusedPorts(bool, std::vector<std::wstring>* names, std::vector<unsigned>* kinds)
{
    if (!GUtils::Assert(names != nullptr, __FILE__, "ZIVABrightwingSource::GetUnusedPorts", __LINE__))
        return;
    names->clear();
    if (kinds)
        kinds->clear();
    // The manual entry comes first and is there even when no sensor was found. Names and kinds
    // grow together, so equal indexes belong to the same entry.
    names->push_back(GTextUtils::GetStringByKey(L"ZUZI_BLUETOOTH_MANUAL_CONNECT_ENTRY"));
    if (kinds)
        kinds->push_back(kConnectKind);
    for (const std::wstring& name : GetUnopenedPotentialDeviceNames())
    {
        names->push_back(name);
        if (kinds)
            kinds->push_back(kConnectKind);
    }
}

void ZIVABrightwingSource::GetRemoteRetrievalNames(std::vector<std::wstring>* names,
                                                   std::vector<unsigned>* familyIndices,
                                                   std::vector<std::wstring>* remoteNames,
                                                   std::vector<int>* remoteSourceIDs, bool includePorts)
{
    // The lists are emptied before the early returns below, so a caller does not find entries of
    // an earlier call in them.
    ZIVABrain::ClearPortOffers(names, familyIndices, remoteNames, remoteSourceIDs);
    if (includePorts && names)
        GetUnusedPorts(includePorts, names, familyIndices);
    if (!GUtils::Assert(remoteNames != nullptr, __FILE__, "ZIVABrightwingSource::GetRemoteRetrievalNames", __LINE__))
        return;
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    std::vector<int> ids;
    controller->GetDUDSourceIDs(ids, kSourceType);
    for (const int id : ids)
    {
        ZIVASource* source = controller->GetSourceByID(id, false);
        // Sources without logged runs are skipped, which keeps remoteNames and remoteSourceIDs
        // parallel: the name and the ID are added in the same pass.
        if (!source || !source->IsRemoteDataAvailable())
            continue;
        remoteNames->push_back(source->GetSourceDescription(false));
        if (remoteSourceIDs)
            remoteSourceIDs->push_back(id);
    }
}
