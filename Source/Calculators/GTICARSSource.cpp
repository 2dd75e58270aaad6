/*
 * Answers the import's messages for lists, data tables and the calculator's name by looking the
 * variable up and fetching it through GTICARS. InitDevice must succeed first, as it makes the
 * transport and fills mQuery; UpdateCatalog then fills the directory entries and the catalogue.
 * FindEntry turns a kind and name into a directory entry by index, so the two vectors have to stay
 * in step. The fetched bytes go to the 68k or Z80 decoder that the entry's two type words select.
 */
#include "GTICARSSource.h"

#include "GBuffer.h"
#include "GDeviceIO.h"
#include "GMessageIds.h"
#include "GPortRef.h"
#include "GTICARS.h"
#include "GTICalculatorSource68k.h"
#include "GTICalculatorSourceZ80.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <cmath>
#include <limits>

namespace
{
const std::uint32_t kContentsReserve = 256;
const std::size_t kZ80RealSize = 9;

// The contents as the 68k decoders take a variable: they begin with the
// variable's size word, as no first packet of the classic link does.
STIPacket AsPacket(const GBuffer& contents)
{
    STIPacket packet;
    packet.command = GTICalculatorSource::kData;
    packet.data.assign(contents.GetData(), contents.GetData() + contents.GetLength());
    // The length field has 16 bits, so it is capped: 70000 bytes give 65535, where a plain cast
    // would give 4464. The data itself is kept whole.
    packet.length = static_cast<std::uint16_t>(
        std::min<std::uint32_t>(contents.GetLength(), std::numeric_limits<std::uint16_t>::max()));
    return packet;
}

bool IsType(const STICARSDirectoryEntry& entry, std::uint16_t typeWord1, std::uint16_t typeWord2)
{
    return entry.typeWord1 == typeWord1 && entry.typeWord2 == typeWord2;
}

// A Z80 real list: its count, low byte first, then 9-byte reals. False when
// the count promises more than the contents hold or a real is no number.
bool DecodeZ80List(const GBuffer& contents, std::vector<double>& values)
{
    const unsigned char* bytes = contents.GetData();
    const std::size_t length = contents.GetLength();
    if (length < 2)
        return false;
    // Bytes 03 00 mean three reals, which need 2 + 3 * 9 = 29 bytes. Bytes beyond the last real
    // are ignored.
    const std::size_t count = bytes[0] | (bytes[1] << 8);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t at = 2 + kZ80RealSize * i;
        // Checked for each real before it is decoded, so a count that is too large stops at the
        // end of the contents. The reals already read stay in values.
        if (at + kZ80RealSize > length)
            return false;
        const double value = GTICalculatorSourceZ80::DecodeReal(bytes + at);
        if (std::isnan(value))
            return false;
        values.push_back(value);
    }
    return true;
}
} // namespace

GTICARSSource::GTICARSSource(GStdObject* parent) : GTICalculatorSource(kSourceType, parent) {}

GTICARSSource::~GTICARSSource() = default;

const STICARSDirectoryEntry* GTICARSSource::FindEntry(int kind, const std::string& name) const
{
    // Both sizes bound the index because it is found in one vector and used in the other. The
    // pointer returned goes stale when UpdateCatalog replaces the entries.
    for (std::size_t i = 0; i < mCatalog.size() && i < mDirectoryEntries.size(); ++i)
        if (mCatalog[i].kind == kind && mCatalog[i].name == name)
            return &mDirectoryEntries[i];
    return nullptr;
}

int GTICARSSource::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kGetCalculatorList:
    {
        auto* record = static_cast<STIListRecord*>(data);
        if (!record)
            return -1;
        const STICARSDirectoryEntry* entry = FindEntry(STICatalogEntry::kList, record->name);
        // A name that is not in the catalogue gives 0 and leaves the record's values untouched.
        return entry ? GetCalcList(*entry, record->values) : 0;
    }
    case Msg::kGetCalculatorDataTable:
    {
        auto* table = static_cast<STIDataTableRecord*>(data);
        if (!table)
            return -1;
        if (const STICARSDirectoryEntry* entry = FindEntry(STICatalogEntry::kDataTable, table->name))
            GetCalcDataTable(*entry, *table);
        return 0;
    }
    case Msg::kGetCalculatorName:
        // The name is written only with a transport and a place to put it; the base class gets the
        // message in either case.
        if (mDeviceIO && data)
            *static_cast<std::wstring*>(data) = GTextUtils::ConvertNarrowToWide(mQuery.attribute2Text);
        return GTICalculatorSource::Message(message, data);
    default:
        return GTICalculatorSource::Message(message, data);
    }
}

int GTICARSSource::InitDevice(const GPortRef* portRef)
{
    // The previous transport goes first, so a source holds one at a time.
    DeleteDevice();
    mDeviceIO = CreateDevice(portRef, this);
    if (!GUtils::Assert(mDeviceIO != nullptr, __FILE__, "GTICARSSource::InitDevice", __LINE__))
        return -1;
    if (GTICARS::DeviceQuery(mDeviceIO, mQuery) != 0)
        return -1;
    // Only the low byte of the first attribute is the machine id: 0x010E would give 0x0E.
    const auto machineID = static_cast<std::uint8_t>(mQuery.attribute1 & 0xFF);
    SetMachineID(machineID);
    // The caller's port reference is changed despite the const, so it must not be null or refer to
    // an object defined const. This comes before Open, which thus receives the reference with its
    // device kind set.
    const_cast<GPortRef*>(portRef)->SetDeviceKind(machineID);
    const int result = mDeviceIO->Open(portRef);
    if (result == 0)
        mDeviceIO->SetPortRef(*portRef);
    return result;
}

int GTICARSSource::UpdateCatalog(std::uint8_t)
{
    if (!GUtils::Assert(mDeviceIO != nullptr, __FILE__, "GTICARSSource::UpdateCatalog", __LINE__))
        return -1;
    // The listing goes into a local vector, so an error returns before the stored entries or the
    // catalogue are touched.
    std::vector<STICARSDirectoryEntry> entries;
    const int result = GTICARS::DeviceGetDirectory(mDeviceIO, entries);
    if (result != 0)
        return result;
    mDirectoryEntries = GTICARS::FilterImportableEntries(entries, GTICARS::GetImportableTypes());
    mCatalog.clear();
    // Exactly one item is added per entry, in the same order. Skipping or sorting items here would
    // make FindEntry return the wrong variable.
    for (const STICARSDirectoryEntry& entry : mDirectoryEntries)
    {
        STICatalogEntry item;
        item.kind = GTICARS::GetEntryKind(entry);
        // The full name, folder included, is what FindEntry compares, so messages must ask for
        // "main\l1" and not "l1".
        item.name = entry.GetFullName();
        item.header.assign(item.name.begin(), item.name.end());
        mCatalog.push_back(item);
    }
    return 0;
}

int GTICARSSource::GetCalcList(const STICARSDirectoryEntry& entry, std::vector<double>& values)
{
    if (!GUtils::Assert(mDeviceIO != nullptr, __FILE__, "GTICARSSource::GetCalcList", __LINE__))
        return -1;
    // Cleared before the transfer, so a failed one leaves an empty list and not the previous
    // values.
    values.clear();
    GBuffer contents(kContentsReserve);
    int result = GTICARS::DeviceGetFile(mDeviceIO, entry, contents);
    if (result != 0)
        return result;
    // An entry of neither list type gives 0 with no values. A Z80 list that fails midway gives -1
    // but keeps the reals decoded before the failure.
    if (IsType(entry, GTICARS::k68kVariable, GTICARS::k68kList))
        GTICalculatorSource68k::DecodeList(AsPacket(contents), values, false);
    else if (IsType(entry, GTICARS::kZ80Variable, GTICARS::kZ80RealList) && !DecodeZ80List(contents, values))
        result = -1;
    return result;
}

int GTICARSSource::GetCalcDataTable(const STICARSDirectoryEntry& entry, STIDataTableRecord& table)
{
    if (!GUtils::Assert(mDeviceIO != nullptr, __FILE__, "GTICARSSource::GetCalcDataTable", __LINE__))
        return -1;
    GBuffer contents(kContentsReserve);
    const int result = GTICARS::DeviceGetFile(mDeviceIO, entry, contents);
    // The table is filled only after a complete transfer of a 68k data table; for another type the
    // result is still the transfer's.
    if (result == 0 && IsType(entry, GTICARS::k68kVariable, GTICARS::k68kDataTable))
        GTICalculatorSource68k::DecodeDataTable(AsPacket(contents), table, false);
    return result;
}
