/*
 * Runs whole exchanges with a calculator: a Device function hands Converse a lambda with its
 * request, and Converse calls it once the layer is open and greeted. The request methods build a
 * packet, write it and read replies until they have their answer. A nonzero result ends the
 * conversation and goes back to the caller, but a reply of an unexpected kind does not count as a
 * failure. No connection state is kept here between conversations; the type helpers work on one
 * fixed table.
 */
#include "GTICARS.h"

#include "GBuffer.h"
#include "GCheckedNumbers.h"
#include "GTICARSFragment.h"
#include "GTICalculatorSource.h"
#include "GTIQueryObject.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cstdio>

namespace
{
std::string Hex(int code)
{
    return GCheckedNumbers::Digits(static_cast<unsigned>(code), 16);
}

// A request built for the layer; a missing one is a programming error.
bool Built(const std::unique_ptr<GTICARSPacket>& packet, const char* function, int line)
{
    return GUtils::Assert(packet != nullptr, __FILE__, function, line);
}
} // namespace

void GTICARS::Report(const std::string& text, const char* function, int line)
{
    const std::wstring wide = GTextUtils::ConvertNarrowToWide(text + "\n");
    GUtils::Trace(wide, __FILE__, function, line);
    if (GUtils::IsLogging())
        GUtils::WriteToLog(wide, __FILE__, function, line);
}

std::unique_ptr<GTICARSFragment> GTICARS::NewFragmentLayer(GDeviceIO* device)
{
    // The layer holds the device pointer without owning it, so the device must outlive the layer.
    // A null device passes here and is turned away by the layer's Open.
    auto layer = std::make_unique<GTICARSFragment>(device);
    GUtils::Assert(layer != nullptr, __FILE__, "GTICARS::NewFragmentLayer", __LINE__);
    return layer;
}

int GTICARS::StartExchangeProtocol(GTICARSFragment* layer)
{
    if (!GUtils::Assert(layer != nullptr, __FILE__, "GTICARS::StartExchangeProtocol", __LINE__))
        return GTICARSFragment::kNoDevice;
    const auto greet = GTICARSPacket::NewGreetPacket(kExchangeProtocol, 1, 0, kGreetValue);
    if (!Built(greet, "GTICARS::StartExchangeProtocol", __LINE__))
        return -1;
    int result = layer->WritePacket(*greet);
    if (result != 0)
        return result;
    GTICARSPacket reply;
    result = layer->ReadPacket(reply);
    if (result != 0)
        return result;
    // Any other reply still yields 0: the layer keeps the time-out it had, and the request goes
    // ahead.
    if (reply.GetCommand() == GTICARSPacket::kGreetResponse)
        layer->SetTimeout(reply.DecodeGreetResponse(nullptr));
    else
        Report("Greet(Exchange, 1.0, 2000) got packet id other than Greet Response: " +
                   std::to_string(reply.GetCommand()),
               "GTICARS::StartExchangeProtocol", __LINE__);
    return 0;
}

int GTICARS::GetQuery(GTICARSFragment* layer, GTIQueryObject& query)
{
    if (!GUtils::Assert(layer != nullptr, __FILE__, "GTICARS::GetQuery", __LINE__))
        return GTICARSFragment::kNoDevice;
    const auto request = GTICARSPacket::NewQueryPacket();
    if (!Built(request, "GTICARS::GetQuery", __LINE__))
        return -1;
    GTICARSPacket reply;
    int result = layer->WritePacket(*request);
    if (result == 0)
        result = layer->ReadPacket(reply);
    if (result != 0)
    {
        Report("Device Query got error: " + Hex(result), "GTICARS::GetQuery", __LINE__);
        return result;
    }
    // An answer of another kind or a damaged one is reported but still gives 0, so 0 tells the
    // caller that the packets moved, not that the query object was filled.
    if (reply.GetCommand() != GTICARSPacket::kQueryResponse)
        Report("Did not get query response. " + std::to_string(reply.GetCommand()), "GTICARS::GetQuery",
               __LINE__);
    else if (!reply.DecodeQueryResponse(query))
        Report("Device Query got a damaged answer.", "GTICARS::GetQuery", __LINE__);
    return 0;
}

int GTICARS::GetDirectory(GTICARSFragment* layer, std::vector<STICARSDirectoryEntry>& entries)
{
    if (!GUtils::Assert(layer != nullptr, __FILE__, "GTICARS::GetDirectory", __LINE__))
        return GTICARSFragment::kNoDevice;
    entries.clear();
    const auto request = GTICARSPacket::NewGetDirectoryPacket();
    if (!Built(request, "GTICARS::GetDirectory", __LINE__))
        return -1;
    int result = layer->WritePacket(*request);
    // Ends at Done or at the first read error, which is also how a silent calculator shows.
    // Replies of other kinds are skipped. Two entries followed by a failure leave both in the list
    // beside the error code.
    while (result == 0)
    {
        GTICARSPacket reply;
        result = layer->ReadPacket(reply);
        if (result != 0)
            break;
        const std::uint16_t command = reply.GetCommand();
        if (command == GTICARSPacket::kDone)
            break;
        if (command != GTICARSPacket::kDirectoryData)
            continue;
        STICARSDirectoryEntry entry;
        // A damaged entry cannot be asked for again: it is left out.
        if (reply.DecodeDirectoryData(entry))
            entries.push_back(entry);
        else
            Report("A damaged directory entry was passed over.", "GTICARS::GetDirectory", __LINE__);
    }
    if (result != 0)
        Report("Got error in ListDirectory: 0x" + Hex(result), "GTICARS::GetDirectory", __LINE__);
    return result;
}

int GTICARS::GetFile(GTICARSFragment* layer, const STICARSDirectoryEntry& entry, GBuffer& contents)
{
    if (!GUtils::Assert(layer != nullptr, __FILE__, "GTICARS::GetFile", __LINE__))
        return GTICARSFragment::kNoDevice;
    const auto request = GTICARSPacket::NewGetPacket(entry, true, 0);
    if (!Built(request, "GTICARS::GetFile", __LINE__))
        return -1;
    contents.Clear();
    // The first reply says nothing the import uses; the second carries the
    // contents.
    GTICARSPacket first;
    GTICARSPacket second;
    int result = layer->WritePacket(*request);
    if (result == 0)
        result = layer->ReadPacket(first);
    // Both replies have to be read, in this order: with the first left unread, it would be taken
    // for the contents.
    if (result == 0)
        result = layer->ReadPacket(second);
    if (result == 0)
    {
        // The subtraction is unsigned, so a packet no longer than its header counts as 0 instead
        // of wrapping round. If the payload size says 100 but 60 bytes follow the header, 60 are
        // taken and the result is still 0.
        const std::uint32_t there = second.GetLength() > GTICARSPacket::kHeaderSize
                                        ? second.GetLength() - GTICARSPacket::kHeaderSize
                                        : 0;
        contents.SetData(second.GetPayload(), std::min(second.GetPayloadSize(), there));
    }
    return result;
}

template <typename Request>
int GTICARS::Converse(GDeviceIO* device, Request request)
{
    // The layer is deleted on every return, but its destructor does not close the port. The next
    // conversation may therefore find the device open, yet it negotiates and greets anew, since
    // its layer knows nothing of this one.
    const std::unique_ptr<GTICARSFragment> layer = NewFragmentLayer(device);
    int result = layer->Open();
    if (result == 0)
        result = StartExchangeProtocol(layer.get());
    if (result == 0)
        result = request(layer.get());
    return result;
}

int GTICARS::DeviceQuery(GDeviceIO* device, GTIQueryObject& query)
{
    return Converse(device, [&](GTICARSFragment* layer) { return GetQuery(layer, query); });
}

int GTICARS::DeviceGetDirectory(GDeviceIO* device, std::vector<STICARSDirectoryEntry>& entries)
{
    return Converse(device, [&](GTICARSFragment* layer) { return GetDirectory(layer, entries); });
}

int GTICARS::DeviceGetFile(GDeviceIO* device, const STICARSDirectoryEntry& entry, GBuffer& contents)
{
    return Converse(device, [&](GTICARSFragment* layer) { return GetFile(layer, entry, contents); });
}

std::vector<GTICARS::SImportableType> GTICARS::GetImportableTypes()
{
    // Filled on first use, kept until the program ends.
    static const std::vector<SImportableType> types = {
        {k68kVariable, k68kList, STICatalogEntry::kList},
        {k68kVariable, k68kDataTable, STICatalogEntry::kDataTable},
        {kZ80Variable, kZ80RealList, STICatalogEntry::kList},
    };
    // The caller gets a copy, so changing it leaves the table as it is.
    return types;
}

int GTICARS::GetEntryKind(const STICARSDirectoryEntry& entry)
{
    // Both words must match: 0x0004 after 0xF004 is a list, but 0x0004 after 0xF007 is not in the
    // table and gives kNotImportable.
    for (const SImportableType& type : GetImportableTypes())
        if (type.typeWord1 == entry.typeWord1 && type.typeWord2 == entry.typeWord2)
            return type.kind;
    return STICatalogEntry::kNotImportable;
}

std::vector<STICARSDirectoryEntry> GTICARS::FilterImportableEntries(const std::vector<STICARSDirectoryEntry>& entries,
                                                                   const std::vector<SImportableType>& types)
{
    std::vector<STICARSDirectoryEntry> kept;
    // The table is the caller's, so passing the rows of one kind narrows the result. An entry
    // matched by two rows is kept once, and an empty table keeps nothing.
    for (const STICARSDirectoryEntry& entry : entries)
        if (std::any_of(types.begin(), types.end(), [&](const SImportableType& type)
                        { return type.typeWord1 == entry.typeWord1 && type.typeWord2 == entry.typeWord2; }))
            kept.push_back(entry);
    return kept;
}

std::vector<GTICARS::SImportableType> GTICARS::GetImportableTypesOfKind(int kind)
{
    // kList gives two rows, one for each first type word, and kDataTable gives one. A kind outside
    // the table gives an empty list, with which FilterImportableEntries keeps nothing.
    std::vector<SImportableType> rows;
    for (const SImportableType& type : GetImportableTypes())
        if (type.kind == kind)
            rows.push_back(type);
    return rows;
}
