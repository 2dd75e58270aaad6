/*
 * Drives the unit with numeric command lists and reads each answer as a list. UpdateCatalog turns
 * the unit's status into catalogue entries named after channels, and Message finds such an entry
 * and has RequestChannel translate its name back into a channel number to ask for. Both directions
 * use the same key table, so a name is recognised only while its key still gives the same text.
 * Each answer has to be read before the next command is sent.
 */
#include "GTICalculatorSourceCBL.h"

#include "GCheckedNumbers.h"
#include "GDeviceIO.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"

namespace
{
// The keys of the channels' names, and what each is read back as.
const struct
{
    const wchar_t* key;
    // Several keys may share a number: both SONIC and SONIC1 are read back as 11. Channels 4 and
    // 12 are known by name but refused by IsCataloguedChannel.
    int channel;
} kChannelKeys[] = {{L"ZUZI_CBLTARVIK_TIME", -1},   {L"ZUZI_CBLTARVIK_CH1", 1},
                    {L"ZUZI_CBLTARVIK_CH2", 2},     {L"ZUZI_CBLTARVIK_CH3", 3},
                    {L"ZUZI_CBLTARVIK_CH4", 4},     {L"ZUZI_CBLTARVIK_SONIC", 11},
                    {L"ZUZI_CBLTARVIK_SONIC1", 11}, {L"ZUZI_CBLTARVIK_SONIC2", 12}};

bool IsCataloguedChannel(int channel)
{
    return channel == 1 || channel == 2 || channel == 3 || channel == GTICalculatorSourceCBL::kSonicChannel;
}
} // namespace

GTICalculatorSourceCBL::GTICalculatorSourceCBL(GStdObject* parent) : GTICalculatorSource(kSourceType, parent)
{
}

GTICalculatorSourceCBL::~GTICalculatorSourceCBL() = default;

int GTICalculatorSourceCBL::Message(int message, void* data)
{
    if (message != Msg::kGetCalculatorList)
        return GTICalculatorSource::Message(message, data);
    auto* record = static_cast<STIListRecord*>(data);
    if (!record)
        return -1;
    const STICatalogEntry* entry = FindCatalogEntry(STICatalogEntry::kList, record->name);
    // An unknown name gives 0 and leaves the values as they were; only a failed request or a null
    // record gives -1.
    return entry ? RequestChannel(*entry, record->values) : 0;
}

int GTICalculatorSourceCBL::UpdateCatalog(std::uint8_t)
{
    std::uint8_t machineID = mMachineID;
    if (!mDeviceIO || !mDeviceIO->IsOpen() || ScanPortForCalculator(nullptr, &machineID, mDeviceIO) != 0)
        return -1;
    GUtils::Assert(machineID == mMachineID, __FILE__, "GTICalculatorSourceCBL::UpdateCatalog", __LINE__);
    mDeviceIO->ClearIO();
    mCatalog.clear();

    std::vector<double> status;
    if (GetStatus(status) != 0)
        return -1;
    // The channel numbers start at index 6, so fewer than seven values means that no channel is
    // listed.
    if (status.size() < 7)
    {
        GUtils::Trace(L"Error:No active channels available.\n", __FILE__,
                      "GTICalculatorSourceCBL::UpdateCatalog", __LINE__);
        return -1;
    }
    // The answer to this request is not used; the status after it tells
    // whether there is a time list.
    if (SendCommand({5, kTimeChannel, 0, 1, 1}) != 0)
        return -1;
    std::vector<double> scratch;
    ReadList(scratch);
    // ReadList appends, so without this the indexes below would still look at the first status.
    status.clear();
    if (GetStatus(status) != 0)
        return -1;
    if (status.size() >= 2 && status[1] == 0)
        AddChannelEntry(kTimeChannel);
    // A second status with 0 at index 1 and 1, 4, 11 from index 6 on adds the time, channel 1 and
    // channel 11; 4 is passed over, as is a value that does not convert to an integer.
    for (std::size_t i = 6; i < status.size(); ++i)
    {
        int channel = 0;
        if (GCheckedNumbers::ToInteger(status[i], &channel) && IsCataloguedChannel(channel))
            AddChannelEntry(channel);
    }
    return 0;
}

int GTICalculatorSourceCBL::GetStatus(std::vector<double>& values)
{
    if (SendCommand({7}) != 0)
        return -1;
    return ReadList(values);
}

int GTICalculatorSourceCBL::SendCommand(const std::vector<double>& values)
{
    return SendCBLCommandList(values, "GTICalculatorSourceCBL::SendCommand");
}

int GTICalculatorSourceCBL::ReadList(std::vector<double>& values)
{
    return ReadCBLList(values);
}

int GTICalculatorSourceCBL::RequestChannel(const STICatalogEntry& entry, std::vector<double>& values)
{
    if (mDeviceIO)
        mDeviceIO->ClearIO();
    const int channel = GetChannelFromName(entry.name);
    // The time is allowed separately because IsCataloguedChannel does not cover it. The 0 that
    // GetChannelFromName gives for an unknown name is refused here too.
    if (!IsCataloguedChannel(channel) && channel != kTimeChannel)
    {
        GUtils::Trace(L"Error:Invalid Channel.\n", __FILE__, "GTICalculatorSourceCBL::RequestChannel",
                      __LINE__);
        return -1;
    }
    if (SendCommand({5, static_cast<double>(channel), 0, 1, 0}) != 0)
        return -1;
    return ReadList(values);
}

void GTICalculatorSourceCBL::AddChannelEntry(int channel)
{
    STICatalogEntry entry;
    entry.kind = STICatalogEntry::kList;
    entry.name = GetChannelName(channel);
    mCatalog.push_back(entry);
}

std::string GTICalculatorSourceCBL::GetChannelName(int channel)
{
    // The first key of a channel names it; the second motion name is only
    // read back.
    for (const auto& key : kChannelKeys)
        if (key.channel == channel)
            return GTextUtils::GetNarrowStringByKey(key.key);
    return std::string();
}

int GTICalculatorSourceCBL::GetChannelFromName(const std::string& name)
{
    // The first key whose text matches wins, so if two keys had the same text the earlier one
    // would decide the channel.
    for (const auto& key : kChannelKeys)
        if (GTextUtils::GetNarrowStringByKey(key.key) == name)
            return key.channel;
    return 0;
}
