/*
 * Drives the unit by numeric command lists and turns its answer lists into a catalogue and into
 * columns of values. UpdateCatalog has to run first: it finds the unit, reads its status and fills
 * mCatalog, which Message then searches by name to fetch a channel or restore an experiment.
 * Channel names are the link between the two halves, since GetChannelName writes them into entries
 * and GetChannelFromName turns them back into channel numbers. The transport goes through virtual
 * methods, so a subclass can replace the link without touching this logic. mPointCount is shared
 * state: UpdateCatalog and RestoreFromDataBuffer set it, and GetChannelData sizes its reads by it.
 */
#include "GTICalculatorSourceCBL2.h"

#include "GCheckedNumbers.h"
#include "GDeviceIO.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"

namespace
{
// The status answer's check value, and what the source reads of it.
const double kStatusCheck = 8888;
// Each of these counts is one more than the highest index read from that answer: status[13],
// answer[3] and setup[56]. Code that reads a higher index has to raise the matching count, because
// the size check against it is what keeps the index in range.
const std::size_t kStatusValues = 14;
const std::size_t kExperimentCountValues = 4;
const std::size_t kSetupValues = 57;
// What a channel request answers for a channel without a sensor.
const double kNoChannel = -999.9;

// The channels a live catalogue offers, after the time.
const int kLiveChannels[] = {1, 2, 3, 4, GTICalculatorSourceCBL2::kSonic1, GTICalculatorSourceCBL2::kSonic2};

// The keys read back to channels (the names come from GetChannelName).
const struct
{
    // Channel 11 has two keys because GetChannelName writes it under one or the other depending on
    // mNewerMotionNaming; either name must lead back to 11.
    const wchar_t* key;
    int channel;
} kChannelKeys[] = {
    {L"ZUZI_CBLTARVIK_TIME", -1},   {L"ZUZI_CBLTARVIK_CH1", 1},     {L"ZUZI_CBLTARVIK_CH2", 2},
    {L"ZUZI_CBLTARVIK_CH3", 3},     {L"ZUZI_CBLTARVIK_CH4", 4},     {L"ZUZI_CBLTARVIK_SONIC", 11},
    {L"ZUZI_CBLTARVIK_SONIC1", 11}, {L"ZUZI_CBLTARVIK_SONIC2", 12}, {L"ZUZI_CBLTARVIK_VEL1", 111},
    {L"ZUZI_CBLTARVIK_VEL2", 112},  {L"ZUZI_CBLTARVIK_ACC1", 211},  {L"ZUZI_CBLTARVIK_ACC2", 212}};

void Trace(const wchar_t* text, const char* function, int line)
{
    GUtils::Trace(text, __FILE__, function, line);
}
} // namespace

GTICalculatorSourceCBL2::GTICalculatorSourceCBL2(int type, GStdObject* parent)
    : GTICalculatorSource(type, parent)
{
}

GTICalculatorSourceCBL2::~GTICalculatorSourceCBL2() = default;

// Both requests look their record's name up in mCatalog. A null record gives -1, while a name the
// catalogue does not hold gives 0 with the record left as it came, so 0 alone does not prove that
// data was delivered.
int GTICalculatorSourceCBL2::Message(int message, void* data)
{
    if (message == Msg::kGetCalculatorList)
    {
        auto* record = static_cast<STIListRecord*>(data);
        if (!record)
            return -1;
        const STICatalogEntry* entry = FindCatalogEntry(STICatalogEntry::kList, record->name);
        return entry ? GetChannelData(*entry, record->values) : 0;
    }
    if (message == Msg::kRestoreCalculatorExperiment)
    {
        auto* record = static_cast<STIExperimentRecord*>(data);
        if (!record)
            return -1;
        const STICatalogEntry* entry = FindCatalogEntry(STICatalogEntry::kExperiment, record->name);
        return entry ? RestoreExperiment(*entry, *record) : 0;
    }
    return GTICalculatorSource::Message(message, data);
}

int GTICalculatorSourceCBL2::UpdateCatalog(std::uint8_t flag)
{
    // A transport that cannot be opened again (a unit unplugged) ends the
    // update here; detecting on it would be an internal error.
    if (!mDeviceIO || (!mDeviceIO->IsOpen() && mDeviceIO->Open(nullptr) != 0))
        return -1;
    // The scan receives a copy, so mMachineID keeps its value whatever the scan reports; the
    // assertion then compares the two.
    std::uint8_t machineID = mMachineID;
    if (ScanPortForCalculator(nullptr, &machineID, mDeviceIO) != 0)
        return -1;
    GUtils::Assert(machineID == mMachineID, __FILE__, "GTICalculatorSourceCBL2::UpdateCatalog", __LINE__);
    mDeviceIO->ClearIO();
    mCatalog.clear();
    mPointCount = 0;
    mNewerMotionNaming = false;

    std::vector<double> status;
    // A failed status request is repeated once before the update gives up on it. After a second
    // failure the catalogue stays empty, since both it and the point count were cleared above.
    int result = RequestStatus(status);
    if (result != 0)
        result = RequestStatus(status);
    if (result == 0)
    {
        // This has to be set before any channel entry is added, because GetChannelName consults it
        // when it builds the name of the first motion channel.
        mNewerMotionNaming = status[0] > 6;
        // A unit still collecting (or armed) is stopped first.
        if (status[13] == 19 || status[13] == 3)
        {
            // The status is asked for again after the stop, so that the point count and time flag
            // used below describe the unit after collection ended and not the moment before.
            result = SendCBL2Command({6, 0});
            if (result == 0)
                result = RequestStatus(status);
        }
    }
    // A count that is no integer is no data.
    if (result == 0 && status[9] > 0 && GCheckedNumbers::ToInteger(status[9], &mPointCount))
    {
        if (status[10] != 0)
            AddChannelEntry(kTimeChannel);
        for (int channel : kLiveChannels)
            AddChannelEntry(channel);
    }
    if (result == 0 && flag)
    {
        // GetNumberOfExperiments sets the count to 0 before it asks, so a failed request also
        // lands in the trace branch, and its -1 is still what the update returns.
        int count = 0;
        result = GetNumberOfExperiments(count);
        if (count > 0)
            result = ReadSavedExperiments(count);
        else
            Trace(L"No Saved Experiments.\n", "GTICalculatorSourceCBL2::UpdateCatalog", __LINE__);
    }
    return result;
}

// --- The transport of the command lists ---

int GTICalculatorSourceCBL2::SendCBL2Command(const std::vector<double>& command)
{
    return SendCBLCommandList(command, "GTICalculatorSourceCBL2::SendCBL2Command");
}

int GTICalculatorSourceCBL2::GetCBL2Response(std::vector<double>& values, std::string*)
{
    // The label argument is ignored here and stays empty, which is how ReadSavedExperiments knows
    // that it must build the name from the numeric values.
    values.clear();
    return ReadCBLList(values);
}

int GTICalculatorSourceCBL2::RequestCBL2Response()
{
    // This link needs no step between a command and its answer. The callers still call it and
    // check its result, so a subclass whose unit wants a prompt can send one here.
    return 0;
}

std::vector<unsigned char>
GTICalculatorSourceCBL2::MakePacketData(std::size_t length, const unsigned char* bytes, bool withChecksum)
{
    // The buffer has the full length even without a template. When bytes is given, it must point
    // to at least length readable bytes, as exactly that many are copied.
    std::vector<unsigned char> data(length, 0);
    if (bytes)
        std::copy(bytes, bytes + length, data.begin());
    if (withChecksum)
        AppendByteSum(data);
    return data;
}

int GTICalculatorSourceCBL2::SendCBLData(const std::vector<double>& values)
{
    return SendDataPacket(values);
}

int GTICalculatorSourceCBL2::SendDataPacket(const std::vector<double>& command)
{
    const std::vector<unsigned char> list = MakeCBLListData(command, false);
    if (list.empty())
        return -1;
    STIPacket packet;
    packet.machineID = kCBLHostID;
    packet.command = kData;
    // The length counts the list alone. The two checksum bytes that MakePacketData appends are in
    // the data but not in this number, so a list of 20 bytes gives length 20 and 22 bytes of data.
    packet.length = static_cast<std::uint16_t>(list.size());
    packet.data = MakePacketData(list.size(), list.data(), true);
    return SendPacket(mDeviceIO, &packet);
}

int GTICalculatorSourceCBL2::Exchange(const std::vector<double>& command, std::vector<double>& answer,
                                      std::string* label)
{
    // When sending or requesting fails, the answer is not touched and keeps what the caller had in
    // it. Callers therefore have to check the result before they read the values.
    if (SendCBL2Command(command) != 0 || RequestCBL2Response() != 0)
        return -1;
    return GetCBL2Response(answer, label);
}

// --- The unit's catalogue and data ---

int GTICalculatorSourceCBL2::RequestStatus(std::vector<double>& status)
{
    const int result = Exchange({7}, status);
    if (result != 0)
        return -1;
    // The size is tested first so that reading status[3] is in range. Once this passes, callers
    // may index the status up to 13 without a check of their own.
    if (status.size() < kStatusValues || status[3] != kStatusCheck)
    {
        Trace(L"Error receiving status response.\n", "GTICalculatorSourceCBL2::RequestStatus", __LINE__);
        return -1;
    }
    return 0;
}

// Time is taken as present without asking; the analog and motion channels are probed with command
// 9. A channel the unit lacks is not an error: nothing is added and the probe's result is
// returned, which is 0 if the exchange worked.
int GTICalculatorSourceCBL2::AddChannelEntry(int channel)
{
    int result = 0;
    bool exists = channel == kTimeChannel;
    if ((channel >= 1 && channel <= 4) || channel == kSonic1 || channel == kSonic2)
    {
        std::vector<double> answer;
        result = Exchange({9, static_cast<double>(channel)}, answer);
        exists = result == 0 && !answer.empty() && answer[0] != kNoChannel;
    }
    if (!exists)
        return result;
    // Velocity and acceleration are not probed separately; they follow from the motion channel.
    // Channel 11, for example, adds entries for 11, 111 and 211 in that order.
    std::vector<int> channels = {channel};
    if (channel == kSonic1)
        channels.insert(channels.end(), {kVelocity1, kAcceleration1});
    else if (channel == kSonic2)
        channels.insert(channels.end(), {kVelocity2, kAcceleration2});
    for (int added : channels)
    {
        STICatalogEntry entry;
        entry.kind = STICatalogEntry::kList;
        entry.name = GetChannelName(added);
        mCatalog.push_back(entry);
    }
    return result;
}

// Values are appended, not replaced, so the caller passes an empty vector for a fresh column.
// mPointCount must already describe the data being read, as set by UpdateCatalog or
// RestoreFromDataBuffer.
int GTICalculatorSourceCBL2::GetChannelData(const STICatalogEntry& entry, std::vector<double>& values)
{
    if (mDeviceIO)
        mDeviceIO->ClearIO();
    const int channel = GetChannelFromName(entry.name);
    int result = -1;
    int last = 0;
    for (bool final = false; !final;)
    {
        // Blocks are numbered from 1 and include both ends. With 1200 points the requests are 1 to
        // 500, 501 to 1000 and 1001 to 1200; with exactly 1000 the second block is already the
        // final one, so no empty block is requested.
        const int first = last + 1;
        last += kBlockSize;
        if (last >= mPointCount)
        {
            last = mPointCount;
            final = true;
        }
        // The command is 5, channel, kind, first point, last point. Kind 0 reads the channel
        // itself, 1 its velocity and 2 its acceleration, so the derived numbers are first reduced
        // to their motion channel: 112 becomes channel 12 with kind 1, and 211 becomes channel 11
        // with kind 2.
        std::vector<double> command;
        if ((channel >= 1 && channel <= 4) || channel == kSonic1 || channel == kSonic2 ||
            channel == kTimeChannel)
            command = {5, static_cast<double>(channel), 0, static_cast<double>(first),
                       static_cast<double>(last)};
        else if (channel == kVelocity1 || channel == kVelocity2)
            command = {5, static_cast<double>(channel - 100), 1, static_cast<double>(first),
                       static_cast<double>(last)};
        else if (channel == kAcceleration1 || channel == kAcceleration2)
            command = {5, static_cast<double>(channel - 200), 2, static_cast<double>(first),
                       static_cast<double>(last)};
        result = SendCBL2Command(command);
        if (result != 0)
            break;
        result = RequestCBL2Response();
        if (result == 0)
        {
            // What a reply that failed part-way delivered is kept.
            std::vector<double> block;
            result = GetCBL2Response(block);
            values.insert(values.end(), block.begin(), block.end());
        }
        // The blocks after a failed one would join on with a gap, a column
        // taken as whole whose points sit at the wrong times; a unit that is
        // gone is not asked for the rest either.
        if (result != 0)
            break;
    }
    return result;
}

std::string GTICalculatorSourceCBL2::GetChannelName(int channel) const
{
    const wchar_t* key = nullptr;
    switch (channel)
    {
    case kTimeChannel:
        key = L"ZUZI_CBLTARVIK_TIME";
        break;
    case kEventsChannel:
        key = L"ZUZI_CBLTARVIK_EVENTS";
        break;
    case 1:
        key = L"ZUZI_CBLTARVIK_CH1";
        break;
    case 2:
        key = L"ZUZI_CBLTARVIK_CH2";
        break;
    case 3:
        key = L"ZUZI_CBLTARVIK_CH3";
        break;
    case 4:
        key = L"ZUZI_CBLTARVIK_CH4";
        break;
    case kSonic1:
        key = mNewerMotionNaming ? L"ZUZI_CBLTARVIK_SONIC1" : L"ZUZI_CBLTARVIK_SONIC";
        break;
    case kSonic2:
        key = L"ZUZI_CBLTARVIK_SONIC2";
        break;
    case kVelocity1:
        key = L"ZUZI_CBLTARVIK_VEL1";
        break;
    case kVelocity2:
        key = L"ZUZI_CBLTARVIK_VEL2";
        break;
    case kAcceleration1:
        key = L"ZUZI_CBLTARVIK_ACC1";
        break;
    case kAcceleration2:
        key = L"ZUZI_CBLTARVIK_ACC2";
        break;
    // An unknown channel number yields an empty name rather than a key lookup.
    default:
        return std::string();
    }
    return GTextUtils::GetNarrowStringByKey(key);
}

int GTICalculatorSourceCBL2::GetChannelFromName(const std::string& name) const
{
    // The comparison is against the looked-up text, not the key, so an entry is found only while
    // the lookup still gives the text it gave when the entry was named.
    for (const auto& key : kChannelKeys)
        if (GTextUtils::GetNarrowStringByKey(key.key) == name)
            return key.channel;
    return 0;
}

int GTICalculatorSourceCBL2::GetNumberOfExperiments(int& count)
{
    count = 0;
    std::vector<double> answer;
    if (Exchange({201, 1}, answer) != 0 || answer.size() < kExperimentCountValues)
        return -1;
    // An answer value that does not convert to an integer counts as no experiments, and the call
    // still succeeds.
    count = GCheckedNumbers::ToIntegerOr<int>(answer[3], 0);
    return 0;
}

// Stops at the first experiment that fails and returns that error; entries added before it stay in
// the catalogue. A count of 0 does nothing and returns 0.
int GTICalculatorSourceCBL2::ReadSavedExperiments(int count)
{
    int result = 0;
    for (int n = 1; n <= count; ++n)
    {
        result = SendCBL2Command({201, 3, 901, static_cast<double>(n)});
        // The count is the unit's: one that no longer takes a command would
        // otherwise cost a read time-out for each experiment it counted.
        if (result != 0)
        {
            Trace(L"Error sending request for label.\n", "GTICalculatorSourceCBL2::ReadSavedExperiments",
                  __LINE__);
            break;
        }
        std::vector<double> codes;
        std::string label;
        result = RequestCBL2Response();
        if (result == 0)
            result = GetCBL2Response(codes, &label);
        if (result != 0)
        {
            Trace(L"Error retreiving experiment label.\n", "GTICalculatorSourceCBL2::ReadSavedExperiments",
                  __LINE__);
            break;
        }
        STICatalogEntry entry;
        entry.kind = STICatalogEntry::kExperiment;
        // The CBL 2 spells its label as character codes.
        entry.name = label;
        if (entry.name.empty())
            for (double code : codes)
            {
                // A code that does not fit a character is skipped, and the rest of the label is
                // kept. The codes 82, 117, 110 give "Run".
                unsigned char character = 0;
                if (GCheckedNumbers::ToInteger(code, &character))
                    entry.name += static_cast<char>(character);
            }
        // The experiment number travels in the entry's header, low byte first, for
        // ReadExperimentSetup to put together again. Number 300 is stored as 44 and 1.
        entry.header = {static_cast<unsigned char>(n & 0xFF), static_cast<unsigned char>((n >> 8) & 0xFF)};
        mCatalog.push_back(entry);
    }
    return result;
}

int GTICalculatorSourceCBL2::RestoreExperiment(const STICatalogEntry& entry, STIExperimentRecord& record)
{
    // Columns from an earlier restore are dropped before anything is requested, so a failure
    // cannot leave them looking like the new result. The setup must be read next, since it decides
    // which of the two ways of restoring applies.
    record.columns.clear();
    if (ReadExperimentSetup(entry, record) != 0)
        return -1;
    return record.perChannelLists ? RestoreFromStoredLists(record) : RestoreFromDataBuffer(record);
}

int GTICalculatorSourceCBL2::ReadExperimentSetup(const STICatalogEntry& entry, STIExperimentRecord& record)
{
    // Reverses the packing done by ReadSavedExperiments: 44 and 1 give 44 + 256 = 300. A header of
    // fewer than two bytes gives number 0.
    const int number = entry.header.size() >= 2 ? entry.header[0] | (entry.header[1] << 8) : 0;
    if (SendCBL2Command({201, 935, static_cast<double>(number)}) != 0)
    {
        Trace(L"Error requesting experimental setup .\n", "GTICalculatorSourceCBL2::ReadExperimentSetup",
              __LINE__);
        return -1;
    }
    std::vector<double> setup;
    int result = RequestCBL2Response();
    if (result == 0)
        result = GetCBL2Response(setup);
    if (result != 0 || setup.size() < kSetupValues)
    {
        Trace(L"Error obtaining experimental setup .\n", "GTICalculatorSourceCBL2::ReadExperimentSetup",
              __LINE__);
        return -1;
    }
    // Values 11 down to 6 tell which of channels 1 to 4 and the two motion
    // channels the experiment holds.
    record.channels = {kTimeChannel};
    const struct
    {
        std::size_t value;
        int channel;
    } held[] = {{11, 1}, {10, 2}, {9, 3}, {8, 4}, {7, kSonic1}, {6, kSonic2}};
    // The order of the table is the order of the columns, and RestoreFromStoredLists finds each
    // list by its position in it. Reordering the rows would put names on the wrong data.
    for (const auto& h : held)
        if (setup[h.value] != 0)
            record.channels.push_back(h.channel);
    record.perChannelLists = true;
    if (setup[53] == 1 || setup[53] == 2)
    {
        // Kept in the data buffer: the motion channels' velocity and
        // acceleration are read from it too.
        record.perChannelLists = false;
        if (setup[7] != 0)
            record.channels.insert(record.channels.end(), {kVelocity1, kAcceleration1});
        if (setup[6] != 0)
            record.channels.insert(record.channels.end(), {kVelocity2, kAcceleration2});
    }
    // For separately stored lists this is the number of the first one; for the data buffer it is
    // the number sent to bring the whole set back.
    record.firstList = GCheckedNumbers::ToIntegerOr<int>(setup[56], 0);
    record.name = entry.name;
    return 0;
}

int GTICalculatorSourceCBL2::RestoreFromStoredLists(STIExperimentRecord& record)
{
    int result = 0;
    for (std::size_t k = 0; k < record.channels.size(); ++k)
    {
        STIListRecord column;
        // The k-th channel sits in the k-th list after the first. With firstList 5 and channels
        // time, 1 and 11, lists 5, 6 and 7 are read. Columns completed before a failure stay in
        // the record.
        result = Exchange({201, 35, static_cast<double>(record.firstList) + static_cast<double>(k)},
                          column.values);
        if (result != 0)
            break;
        // A stored list's first column counts events, not time.
        const int channel = GCheckedNumbers::ToIntegerOr<int>(record.channels[k], 0);
        column.name = GetChannelName(channel == kTimeChannel ? kEventsChannel : channel);
        record.columns.push_back(column);
    }
    return result;
}

int GTICalculatorSourceCBL2::RestoreFromDataBuffer(STIExperimentRecord& record)
{
    // The unit first has to load the saved set into its buffer; only then do the status and the
    // channel reads below refer to this experiment.
    if (SendCBL2Command({201, 23, static_cast<double>(record.firstList)}) != 0)
    {
        Trace(L"Error restoring data set.\n", "GTICalculatorSourceCBL2::RestoreFromDataBuffer", __LINE__);
        return -1;
    }
    std::vector<double> status;
    int result = RequestStatus(status);
    // A status too short to tell the point count fails whatever it held.
    if (status.size() < 10)
        return -1;
    // The count replaces the one UpdateCatalog stored, because GetChannelData takes its range from
    // it. With a good status but no points, the method returns 0 and the record has no columns.
    if (!(status[9] > 0) || !GCheckedNumbers::ToInteger(status[9], &mPointCount))
    {
        Trace(L"No data available.\n", "GTICalculatorSourceCBL2::RestoreFromDataBuffer", __LINE__);
        return result;
    }
    if (result != 0)
        return result;
    // Each channel is read through a temporary catalogue entry, so that the block reading of live
    // channels serves here too. The entry carries only the name, which GetChannelData turns back
    // into the channel number.
    for (double channel : record.channels)
    {
        STIListRecord column;
        STICatalogEntry entry;
        entry.kind = STICatalogEntry::kList;
        entry.name = GetChannelName(GCheckedNumbers::ToIntegerOr<int>(channel, 0));
        // A channel that failed fails the experiment: the ones after it
        // succeeding would make it look restored with a column missing.
        result = GetChannelData(entry, column.values);
        if (result != 0)
            break;
        column.name = entry.name;
        record.columns.push_back(column);
    }
    return result;
}
