/*
 * Speaks the meter's text protocol and turns its records into command replies and scaled channel
 * values. Send writes a command; WaitForReply then polls ReadIncomingRecords, which passes the
 * waiting bytes to FrameBytes. Finished records end up in mReplyQueue or, for data reports, go
 * through ParseDataValue into mDataQueue. One channel table supplies fields, scales and sensors,
 * while mChannelMap holds the selection that goes to the meter. Live readouts start late:
 * DUDStartLiveReadouts sets a flag, and the next QueryForLiveData sends the commands. InitDevice
 * has to come first, since commands and waits fail while no device is open.
 */
#include "ZIVAWattsUpSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GFTDISerialDevice.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerWattsUp.h"

#include <algorithm>
#include <cmath>

namespace
{
// One row per channel, found at channel - 1. The channel map and the data record use the same
// order, so a row's index also serves for both of them.
struct SChannel
{
    const wchar_t* idName;
    int autoID;
    const wchar_t* defaultKey;
    // The data report's field of the channel and its scale.
    std::size_t field;
    // The raw field is divided by this: 605 in the watts field gives 60.5, and 1234 in the amps
    // field gives 1.234.
    double scale;
};

// The field numbers are tied to WriteChannelSelection: position p of its command is field p + 3 of
// a report, so positions 0, 1, 2 and 17 are fields 3, 4, 5 and 20. A change here needs the same
// change there.
const SChannel kChannels[ZIVAWattsUpSource::kChannelCount] = {
    {L"WU_W", 300, L"ZUZI_WU_DEFAULT_WATTS", 3, 10.0},
    {L"WU_V", 301, L"ZUZI_WU_DEFAULT_VOLTS", 4, 10.0},
    {L"WU_A", 302, L"ZUZI_WU_DEFAULT_AMPS", 5, 1000.0},
    {L"WU_VA", 317, L"ZUZI_WU_DEFAULT_VOLTAMPS", 20, 10.0},
};

// Indexed by the model number in the version reply, so the order is part of the protocol.
const wchar_t* const kModelKeys[] = {L"ZUZI_WU_MODEL_STD", L"ZUZI_WU_MODEL_PRO", L"ZUZI_WU_MODEL_ES",
                                     L"ZUZI_WU_MODEL_DOT_NET"};

// The highest field read is number 20 (volt-amps), so a report needs 21 fields before the table
// may index it.
const std::size_t kDataReportFields = 21;
const std::size_t kVersionReplyFields = 11;
const int kReplyTimeoutMs = 2000;
// WaitForReply works out its number of polls in steps of 10 ms; this pause has to stay equal to
// that step, or the time-out no longer lasts as long as asked.
const unsigned kPollMs = 10;
const int kVersionWritePauseMs = 500;
const int kUserParameterWrites = 10;
const int kDefaultInternalInterval = 100;
const char kLineEnd[] = ";\n\r";

std::string Number(int value)
{
    return GTextUtils::ConvertIntToNarrowString(value);
}

// Does not check the index: the caller must first have tested the field count, as IsReply(fields,
// 6, ...) does for indexes up to 5.
int IntegerField(const ZIVAWattsUpSource::Fields& fields, std::size_t index)
{
    return GTextUtils::ConvertNarrowStringToInteger(fields[index]);
}

// A reply of at least count fields whose letter contains the one asked for.
bool IsReply(const ZIVAWattsUpSource::Fields& fields, std::size_t count, char letter)
{
    return fields.size() >= count && fields[0].find(letter) != std::string::npos;
}

// Channels count from 1, while the table, the map and the records count from 0.
bool IsChannel(int channel)
{
    return channel >= 1 && channel <= ZIVAWattsUpSource::kChannelCount;
}
} // namespace

// --- The channel map ---

bool& WU_ChannelMap::operator[](std::size_t index)
{
    // The index is unsigned, so one test covers both ends: channel 0 less 1, cast by the callers,
    // becomes the largest std::size_t and is caught here too.
    if (!GUtils::Assert(index < entries.size(), __FILE__, "WU_ChannelMap::operator []", __LINE__))
        return entries[0];
    return entries[index];
}

bool WU_ChannelMap::operator[](std::size_t index) const
{
    if (!GUtils::Assert(index < entries.size(), __FILE__, "WU_ChannelMap::operator []", __LINE__))
        return entries[0];
    return entries[index];
}

int WU_ChannelMap::CountSelected() const
{
    int count = 0;
    for (const bool entry : entries)
        count += entry ? 1 : 0;
    return count;
}

// --- Construction ---

ZIVAWattsUpSource::ZIVAWattsUpSource(GStdObject* parent)
    : ZIVASource(kSourceType, parent),
      mDescription(GTextUtils::GetStringByKey(L"ZUZI_WU_NO_DEVICE_CONNECTED_INFO_TXT"))
{
    // NaN stands for "no reading yet": a live query before the first report answers it instead of
    // a believable zero.
    mLatestValues.fill(NAN);
    // Only the exact text "on" selects a channel by default; any other text leaves it off.
    for (std::size_t k = 0; k < kChannelCount; ++k)
        mChannelMap[k] = GTextUtils::GetStringByKey(kChannels[k].defaultKey) == L"on";
}

// The shutdown has to happen in this body: the queues and the other members that the operations
// use are destroyed as soon as it ends.
ZIVAWattsUpSource::~ZIVAWattsUpSource()
{
    // The handler's worker calls this source's operations.
    ShutDownActivity();
}

// --- Ports ---

void ZIVAWattsUpSource::GetUnusedPorts(bool typeNames, std::vector<std::wstring>* names,
                                       std::vector<unsigned>* kinds)
{
    // The names are the result and are required; the kinds are optional. Both lists are emptied
    // first and then grow together, so equal indexes belong to the same meter.
    if (!GUtils::Assert(names != nullptr, __FILE__, "ZIVAWattsUpSource::GetUnusedPorts", __LINE__))
        return;
    names->clear();
    if (kinds)
        kinds->clear();
    std::vector<std::wstring> meters;
    GFTDISerialDevice::GetAvailableDevices(meters, GFTDISerialDevice::kPowerMeter, GFTDISerialDevice::kOnlyNotInUse);
    const ZIVABrain* controller = GetDUDBrain(false);
    const std::wstring tarvik = GTextUtils::GetStringByKey(L"ZUZI_TARVIK_USB");
    for (const std::wstring& port : meters)
    {
        // The emptiness test matters: find with an empty text matches at position 0 of any string,
        // and every port would be skipped.
        if ((controller && controller->IsPortInUse(port)) ||
            (!tarvik.empty() && port.find(tarvik) != std::wstring::npos))
            continue;
        // With typeNames each free meter adds the same text, so the list then tells how many
        // meters there are, not which.
        names->push_back(typeNames ? GTextUtils::GetStringByKey(L"ZUZI_TYPE_NAME_SOURCE_DUD_WATTSUP") : port);
        if (kinds)
            kinds->push_back(kMeterPortKind);
    }
}

// --- Document ---

int ZIVAWattsUpSource::Message(int message, void* data)
{
    return ZIVASource::Message(message, data);
}

void ZIVAWattsUpSource::WriteToXDUDStream(std::wostream& stream)
{
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDWattsUpSource, true);
    ZIVASource::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDWattsUpSource, true);
}

bool ZIVAWattsUpSource::ProcessTag(GFileIO& reader, int tag)
{
    // Reading the fields announces nothing.
    const int broadcasts = GetBroadcastCount();
    // The count is lowered for the base class's reading and set back to the saved value
    // afterwards, whatever the result was.
    SetBroadcastCount(broadcasts - 1);
    const bool result = ZIVASource::ProcessTag(reader, tag);
    SetBroadcastCount(broadcasts);
    return result;
}

// --- Connection ---

int ZIVAWattsUpSource::InitDevice(const GPortRef* portRef)
{
    // A null port changes nothing. Any other port, even an unusable one, is remembered and
    // replaces the old device, so -1 from the test below leaves the source without its former
    // transport.
    if (!portRef)
        return -1;
    mPortRef = *portRef;
    DeleteDevice();
    if (portRef->GetPortType() == GPortRef::kNoPort || portRef->GetDisplayName().empty())
    {
        mDeviceNumber = -1;
        return -1;
    }
    mDeviceIO = new GFTDISerialDevice(this, portRef);
    mDeviceNumber = 0;
    return 0;
}

void ZIVAWattsUpSource::ConfigureSerialDevice()
{
    // The cast also gives null when there is no device, so InitDevice must have created the
    // adapter before this call.
    auto* adapter = dynamic_cast<GFTDISerialDevice*>(mDeviceIO);
    if (!GUtils::Assert(adapter != nullptr, __FILE__, "ZIVAWattsUpSource::ConfigureSerialDevice", __LINE__))
        return;
    adapter->ConfigureForMeter();
}

// Nothing is stored until the reply has passed the checks, so after -1 the former description,
// model and memory texts still stand.
int ZIVAWattsUpSource::DUDTestConnection()
{
    Send("#V,R,0" + std::string(kLineEnd));
    Fields fields;
    // The result of Send is not tested: with no open device WaitForReply fails at once, and after
    // a failed write the missing reply shows up as the time-out.
    if (!WaitForReply(&fields, GetReplyTimeoutMs()) || fields.size() != kVersionReplyFields ||
        fields[0].find('v') == std::string::npos)
        return -1;

    const int model = IntegerField(fields, 3);
    // A model number outside the table is no error: the name keeps its former text, which is empty
    // at first, and the test goes on.
    if (model >= 0 && model < static_cast<int>(std::size(kModelKeys)))
        mModelName = GTextUtils::GetStringByKey(kModelKeys[model]);
    mMemoryText = GTextUtils::ConvertNarrowToWide(fields[4]);

    const std::wstring versions = GTextUtils::GetStringByKey(L"ZUZI_WU_VERS");
    const std::wstring major = GTextUtils::GetStringByKey(L"ZUZI_WU_SUB_MAJ_VERS");
    const std::wstring minor = GTextUtils::GetStringByKey(L"ZUZI_WU_SUB_MIN_VERS");
    // Fills the major and minor marks of the version text from two neighbouring fields: version(5)
    // takes fields 5 and 6, version(7) takes 7 and 8.
    const auto version = [&](std::size_t first)
    {
        return GTextUtils::ReplaceAll(
            GTextUtils::ReplaceAll(versions, major, GTextUtils::ConvertNarrowToWide(fields[first])), minor,
            GTextUtils::ConvertNarrowToWide(fields[first + 1]));
    };
    const std::wstring hardware = version(5);
    const std::wstring firmware = version(7);

    // "YYYYMMDDHHMM" shows as "YYYY-MM-DD-HH:MM"; a short field gives what
    // it has.
    const std::string& stamp = fields[9];
    // The size test keeps substr from throwing std::out_of_range when the start lies past the end.
    // "200701021530" becomes "2007-01-02-15:30", and "20070102" becomes "2007-01-02-:".
    const auto piece = [&stamp](std::size_t at, std::size_t length)
    { return at < stamp.size() ? stamp.substr(at, length) : std::string(); };
    const std::wstring timeStamp = GTextUtils::ConvertNarrowToWide(piece(0, 4) + "-" + piece(4, 2) + "-" +
                                                                    piece(6, 2) + "-" + piece(8, 2) + ":" +
                                                                    piece(10, 2));

    std::wstring description = GTextUtils::GetStringByKey(L"ZUZI_WU_DESC");
    description = GTextUtils::ReplaceAll(description, GTextUtils::GetStringByKey(L"ZUZI_WU_SUB_MODEL"), mModelName);
    description = GTextUtils::ReplaceAll(description, GTextUtils::GetStringByKey(L"ZUZI_WU_SUB_MEM"), mMemoryText);
    description = GTextUtils::ReplaceAll(description, GTextUtils::GetStringByKey(L"ZUZI_WU_SUB_HW_VERS"), hardware);
    description = GTextUtils::ReplaceAll(description, GTextUtils::GetStringByKey(L"ZUZI_WU_SUB_FW_VERS"), firmware);
    description =
        GTextUtils::ReplaceAll(description, GTextUtils::GetStringByKey(L"ZUZI_WU_SUB_TIMESTAMP"), timeStamp);
    mDescription = description;

    SetFirmwareVersion(IntegerField(fields, 5) + IntegerField(fields, 6) / 10.0);
    return 0;
}

void ZIVAWattsUpSource::DUDCreateCollectHandler()
{
    // Data generation stops and the old handlers are deleted before the new one is added. The
    // handler gets a plain pointer to this source and so must not outlive it.
    StopGeneratingData();
    DUDDeleteCollectHandlers();
    auto* handler = new ZIVACollectHandlerWattsUp(this);
    GUtils::Assert(handler != nullptr, __FILE__, "ZIVAWattsUpSource::DUDCreateCollectHandler", __LINE__);
    DUDAddCollectHandler(handler);
}

void ZIVAWattsUpSource::SetUpCollectionForBuiltInSensor()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    // Works from the map and the channel table alone and sends the meter nothing, so it needs no
    // open device.
    for (int channel = 1; channel <= kChannelCount; ++channel)
    {
        const std::wstring idName = GetSensorIDNameFromChannelIndex(channel);
        if (mChannelMap[static_cast<std::size_t>(channel - 1)] && !idName.empty())
            controller->ConnectSensorToChannel(GetID(), channel, idName, 0, false);
    }
}

int ZIVAWattsUpSource::DUDStartLiveReadouts()
{
    // Sends nothing itself. The flag is set before the base class starts the readouts, so the
    // first query after that finds it.
    mStartPending = true;
    return ZIVASource::DUDStartLiveReadouts();
}

// The meter keeps reporting: the next start discards or overwrites what
// queued meanwhile.
int ZIVAWattsUpSource::DUDStopLiveReadouts()
{
    return ZIVASource::DUDStopLiveReadouts();
}

// Accepts the request and does nothing: values are shown as the meter reports them, less their
// scale.
void ZIVAWattsUpSource::DUDZeroSensors(const std::vector<int>&) {}

// Lists all four channels whatever the map says; AutoIDAllChannels lists only the selected ones
// and ignores its flag.
void ZIVAWattsUpSource::AutoIDAllChannelsForced(std::vector<SAutoIDValue>& values)
{
    AutoIDAll(&values, false);
}

void ZIVAWattsUpSource::AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool)
{
    AutoIDAll(&values, true);
}

bool ZIVAWattsUpSource::QueryChannelForID(int channel, int* autoID)
{
    // Answers from the table without asking the meter. For a channel outside 1 to 4 the output
    // keeps the value the caller gave it, though the result is still true.
    if (autoID && IsChannel(channel))
        *autoID = kChannels[channel - 1].autoID;
    return true;
}

bool ZIVAWattsUpSource::QueryForLiveData(int channel, double* value)
{
    // After reported trouble the query fails before it sends or reads anything, so a lost meter
    // does not cost a reply time-out at each query.
    if (GetTroubleReported())
        return false;
    if (mStartPending)
    {
        // The selection goes out before logging starts, so that the reports follow it. This first
        // query can block for the reply time-out while it waits for the acknowledgement.
        WriteChannelSelection(mChannelMap);
        StartExternalLogging(1);
        mStartPending = false;
    }
    ReadIncomingRecords();
    // Empties the queue and keeps only the newest record. When no report has come since the last
    // query, the previous values are answered again, so asking for the four channels one after the
    // other works.
    while (!mDataQueue.empty())
        mLatestValues = PopDataRecord();
    if (value)
        *value = IsChannel(channel) ? mLatestValues[static_cast<std::size_t>(channel - 1)] : NAN;
    return true;
}

// --- Sampling ---

double ZIVAWattsUpSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    return GetMinimumPeriod();
}

double ZIVAWattsUpSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    const double minimum = GetMinimumPeriod();
    if (!record)
        return minimum;
    // 2.2 seconds become 3, and 0.25 becomes 1. A NaN interval fails the comparison below and
    // gives the minimum as well.
    const double rounded = std::ceil(record->GetDeltaT());
    return rounded > minimum ? rounded : minimum;
}

void ZIVAWattsUpSource::DUDSensorRemovedFromChannel(int channel)
{
    // Writes to the meter at once, so the call can last as long as the wait for the
    // acknowledgement.
    DisableChannel(channel, true);
}

// --- Channels ---

bool ZIVAWattsUpSource::IsChannelEnabled(int channel)
{
    // Channels 1 to 4 are expected; the map reports any other as an internal error.
    return mChannelMap[static_cast<std::size_t>(channel - 1)];
}

bool ZIVAWattsUpSource::EnableChannel(int channel, bool writeNow)
{
    // The flag changes before the write, so the map sent is the new one and WriteChannelSelection
    // can mark it as in effect. A failed write does not take the flag back.
    mChannelMap[static_cast<std::size_t>(channel - 1)] = true;
    return writeNow ? WriteChannelSelection(mChannelMap) : true;
}

bool ZIVAWattsUpSource::DisableChannel(int channel, bool writeNow)
{
    mChannelMap[static_cast<std::size_t>(channel - 1)] = false;
    return writeNow ? WriteChannelSelection(mChannelMap) : true;
}

void ZIVAWattsUpSource::AutoIDAll(std::vector<SAutoIDValue>* values, bool onlySelected)
{
    if (!GUtils::Assert(values != nullptr, __FILE__, "ZIVAWattsUpSource::AutoIDAll", __LINE__))
        return;
    values->clear();
    for (int channel = 1; channel <= kChannelCount; ++channel)
    {
        // With watts and amps selected, the list holds channel 1 with 300 and channel 3 with 302.
        if (onlySelected && !mChannelMap[static_cast<std::size_t>(channel - 1)])
            continue;
        SAutoIDValue value;
        value.channel = channel;
        value.sensorIDName = GetSensorIDNameFromChannelIndex(channel);
        QueryChannelForID(channel, &value.autoIDValue);
        values->push_back(value);
    }
}

std::wstring ZIVAWattsUpSource::GetSensorIDNameFromChannelIndex(int channel) const
{
    if (!GUtils::Assert(IsChannel(channel), __FILE__, "ZIVAWattsUpSource::GetSensorIDNameFromChannelIndex",
                        __LINE__))
        return std::wstring();
    return kChannels[channel - 1].idName;
}

// --- The meter's commands ---

bool ZIVAWattsUpSource::StartExternalLogging(int interval)
{
    // Returns as soon as the command is written and waits for no reply; the reports then arrive
    // through ReadIncomingRecords.
    return Send("#L,W,3,E,0," + Number(interval) + kLineEnd);
}

bool ZIVAWattsUpSource::StartInternalLogging(int interval)
{
    if (!Send("#L,W,3,I,0," + Number(interval) + kLineEnd))
        return false;
    Fields fields;
    // Unlike external logging, this succeeds only when the meter answers with a status reply of at
    // least six fields.
    return WaitForReply(&fields, GetReplyTimeoutMs()) && IsReply(fields, 6, 's');
}

bool ZIVAWattsUpSource::StartDefaultInternalLogging()
{
    return StartInternalLogging(kDefaultInternalInterval);
}

bool ZIVAWattsUpSource::ReadStatus(int* first, int* second)
{
    if (!Send("#S,R,0" + std::string(kLineEnd)))
        return false;
    Fields fields;
    if (!WaitForReply(&fields, GetReplyTimeoutMs()) || !IsReply(fields, 6, 's'))
        return false;
    // The outputs are set only after a valid reply, so on failure the caller's values stay. Either
    // pointer may be null.
    if (first)
        *first = IntegerField(fields, 4);
    if (second)
        *second = IntegerField(fields, 5);
    return true;
}

bool ZIVAWattsUpSource::ReadMaxRecords(int* records)
{
    if (!Send("#N,R,0" + std::string(kLineEnd)))
        return false;
    Fields fields;
    const bool answered = WaitForReply(&fields, GetReplyTimeoutMs()) && IsReply(fields, 4, 'n');
    // Drops whatever else is queued, whether or not the answer was valid, so that no leftover is
    // taken for the reply to the next command.
    mReplyQueue.clear();
    if (answered && records)
        *records = IntegerField(fields, 3);
    return answered;
}

bool ZIVAWattsUpSource::ReadMemoryFullMode(int* mode)
{
    if (!Send("#O,R,0" + std::string(kLineEnd)))
        return false;
    Fields fields;
    if (!WaitForReply(&fields, GetReplyTimeoutMs()) || !IsReply(fields, 4, 'o'))
        return false;
    if (mode)
        *mode = IntegerField(fields, 3);
    return true;
}

bool ZIVAWattsUpSource::WriteMemoryFullMode(int mode)
{
    return Send("#O,W,1," + Number(mode) + kLineEnd);
}

bool ZIVAWattsUpSource::ReadChannelSelection(WU_ChannelMap* map)
{
    if (!Send("#C,R,0" + std::string(kLineEnd)))
        return false;
    Fields fields;
    // Recognised by its length alone: the flags stand at the same field numbers as the values of a
    // data report, so fewer than 21 fields would put volt-amps out of range.
    if (!WaitForReply(&fields, GetReplyTimeoutMs()) || fields.size() < kDataReportFields)
        return false;
    if (map)
    {
        // Fills the caller's map only; the source's own selection does not change.
        for (std::size_t k = 0; k < kChannelCount; ++k)
            (*map)[k] = fields[kChannels[k].field] == "1";
    }
    return true;
}

bool ZIVAWattsUpSource::WriteChannelSelection(const WU_ChannelMap& map)
{
    // The command carries 18 flags, of which the four channels use positions 0 to 2 and 17; the
    // rest are always 0. Watts and volt-amps selected give a 1 first and last, with sixteen 0s
    // between them.
    std::string command = "#C,W,18";
    for (std::size_t position = 0; position < 18; ++position)
    {
        bool on = false;
        if (position < 3)
            on = map[position];
        else if (position == 17)
            on = map[3];
        command += on ? ",1" : ",0";
    }
    const bool written = Send(command + kLineEnd);
    // True only when the map sent equals the source's own selection: writing a different map
    // successfully clears the flag. A failed write leaves it as it was.
    if (written)
        mSelectionInEffect = !(map != mChannelMap);
    // The meter's acknowledgement tells nothing more.
    Fields discarded;
    // The reply is still taken off the queue, or the next command would receive it as its own
    // answer. If it never comes, only time is lost: the result stays that of the write.
    WaitForReply(&discarded, GetReplyTimeoutMs());
    return written;
}

bool ZIVAWattsUpSource::ReadUserParameters(int* first, int* second, int* third)
{
    if (!Send("#U,R,0" + std::string(kLineEnd)))
        return false;
    Fields fields;
    if (!WaitForReply(&fields, GetReplyTimeoutMs()) || !IsReply(fields, 6, 'u'))
        return false;
    if (first)
        *first = IntegerField(fields, 3);
    if (second)
        *second = IntegerField(fields, 4);
    if (third)
        *third = IntegerField(fields, 5);
    return true;
}

bool ZIVAWattsUpSource::WriteUserParameters(int first, int second, int third)
{
    const std::string command = "#U,W,3," + Number(first) + "," + Number(second) + "," + Number(third) + kLineEnd;
    // The meter is known to miss this record now and then: it goes ten times.
    bool written = false;
    // Send stands to the left of || so that it runs in every round; the other way round, the first
    // success would end the repeats. One successful write is enough for true.
    for (int k = 0; k < kUserParameterWrites; ++k)
        written = Send(command) || written;
    return written;
}

bool ZIVAWattsUpSource::SendVersionWrite()
{
    return Send("#V,W,0;", kVersionWritePauseMs);
}

// --- Records ---

void ZIVAWattsUpSource::ReadIncomingRecords()
{
    // The cast fails for a missing device as well as for another kind of transport; both count as
    // nothing to read.
    if (!dynamic_cast<GFTDISerialDevice*>(mDeviceIO))
        return;
    const int waiting = DUDBytesAvailableFromInterface();
    if (waiting == 0)
        return;
    // A line that hung up (the meter unplugged) cannot be read at all.
    if (waiting < 0)
    {
        // Trouble is reported once; later polls of the same dead line stay quiet.
        if (!GetTroubleReported())
            HandleTroubleCommunicating();
        return;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(waiting));
    // Goes in as the number of bytes wanted and is read back as the number received, which is what
    // gets framed.
    int count = waiting;
    if (DUDRawBytesFromInterface(bytes.data(), &count, waiting, kReplyTimeoutMs) == -1)
    {
        if (!GetTroubleReported())
            HandleTroubleCommunicating();
        return;
    }
    if (count > 0)
        FrameBytes(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(count));
}

void ZIVAWattsUpSource::FrameBytes(const char* bytes, std::size_t count)
{
    // The record text and the in-record flag are members, so a record cut by the end of one read
    // continues in the next: "#d,-" and then "," and so on give one record.
    for (std::size_t k = 0; k < count; ++k)
    {
        const char byte = bytes[k];
        if (byte == '#')
            mInRecord = true;
        else if (byte == '\n' || byte == '\r')
            continue;
        else if (byte == ';')
        {
            // A ";" with no "#" before it, or with nothing between the two, yields no record; both
            // cases only reset the state below.
            if (!mRecordText.empty() && mInRecord)
            {
                Fields fields;
                std::size_t start = 0;
                for (;;)
                {
                    // Empty fields are kept, because fields are known by position: "a,,b" gives
                    // three, and a trailing comma adds an empty last one. There is always at least
                    // one field, so fields[0] below exists.
                    const std::size_t comma = mRecordText.find(',', start);
                    fields.push_back(mRecordText.substr(start, comma == std::string::npos ? std::string::npos
                                                                                          : comma - start));
                    if (comma == std::string::npos)
                        break;
                    start = comma + 1;
                }
                // Data reports arrive unasked, even between a command and its reply. Sorting them
                // out here keeps them from being taken for the answer.
                if (fields[0] == "d")
                    ParseDataValue(fields);
                else
                    mReplyQueue.push_back(std::move(fields));
            }
            mRecordText.clear();
            mInRecord = false;
        }
        else if (mInRecord)
        {
            // Noise without an end (a wrong line speed, a meter gone mad)
            // must not grow the text without bound: the record is dropped
            // and the next "#" starts again.
            if (mRecordText.size() >= kLongestRecord)
            {
                GUtils::Trace(L"*** ZIVAWattsUpSource::FrameBytes record too long, dropped.", __FILE__,
                              "ZIVAWattsUpSource::FrameBytes", __LINE__);
                mRecordText.clear();
                mInRecord = false;
                continue;
            }
            mRecordText += byte;
        }
    }
}

bool ZIVAWattsUpSource::WaitForReply(Fields* fields, int timeoutMs)
{
    // This exit comes before the fields are cleared, so callers must test the result before they
    // look at them.
    if (GetTroubleReported())
        return false;
    if (fields)
        fields->clear();
    // Without an open meter nothing can come.
    if (!IsDeviceOpen())
        return false;
    // 2000 ms make 200 polls, and 5 ms are raised to 10 and make one. Time spent reading comes on
    // top of the pauses.
    const int polls = std::max(timeoutMs, 10) / 10;
    for (int poll = 0; poll < polls; ++poll)
    {
        ReadIncomingRecords();
        if (!mReplyQueue.empty())
        {
            // Takes the oldest reply whichever command it belongs to; callers check its letter or
            // its field count themselves.
            if (fields)
                *fields = std::move(mReplyQueue.front());
            mReplyQueue.pop_front();
            return true;
        }
        // Checked after the queue, so a reply framed just before the line failed is still
        // delivered; otherwise the wait ends early instead of running out.
        if (GetTroubleReported())
            return false;
        SleepMs(kPollMs);
    }
    return false;
}

ZIVAWattsUpSource::Fields ZIVAWattsUpSource::PopReply()
{
    if (mReplyQueue.empty())
        return {};
    Fields fields = std::move(mReplyQueue.front());
    mReplyQueue.pop_front();
    return fields;
}

ZIVAWattsUpSource::DataRecord ZIVAWattsUpSource::PopDataRecord()
{
    DataRecord record;
    record.fill(NAN);
    if (mDataQueue.empty())
        return record;
    record = mDataQueue.front();
    mDataQueue.pop_front();
    return record;
}

void ZIVAWattsUpSource::ParseDataValue(const Fields& fields)
{
    // The count must match exactly. A report cut short or run together would have its values at
    // the wrong positions, so it is dropped whole.
    if (fields.size() != kDataReportFields)
    {
        GUtils::Trace(L"*** ZIVAWattsUpSource::ParseDataValue missing fields in data report.", __FILE__,
                      "ZIVAWattsUpSource::ParseDataValue", __LINE__);
        return;
    }
    DataRecord record;
    for (std::size_t k = 0; k < kChannelCount; ++k)
    {
        const std::string& field = fields[kChannels[k].field];
        // An underscore marks a channel without a value; it becomes NaN, so that it cannot be
        // mistaken for a measured zero.
        record[k] = field == "_" ? NAN
                                 : GTextUtils::ConvertStringToNumber(GTextUtils::ConvertNarrowToWide(field)) /
                                       kChannels[k].scale;
    }
    mDataQueue.push_back(record);
}

// --- Plumbing ---

int ZIVAWattsUpSource::GetReplyTimeoutMs() const
{
    return kReplyTimeoutMs;
}

void ZIVAWattsUpSource::SleepMs(unsigned milliseconds)
{
    GUtils::Sleep(milliseconds);
}

bool ZIVAWattsUpSource::Send(const std::string& command, int pauseMs)
{
    // The transport counts a write without a device as done: a source
    // without its meter sent nothing.
    if (!IsDeviceOpen())
        return false;
    // The transport answers 0 for success, and any other result becomes false. This tells only
    // that the write went out, not that the meter acted on it.
    return DUDCommandToInterface(command, pauseMs) == 0;
}
