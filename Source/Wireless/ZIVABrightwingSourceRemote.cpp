// Runs the wireless sensor logs by itself: the control headers the program
// keeps in the sensor's own memory, the list of logged runs and the memory
// they take, setting up a run, and retrieving and deleting runs.
#include "ZIVABrightwingSource.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GProgressMonitor.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SBrightwingRemoteRunList.h"
#include "SRemoteSetupRecord.h"
#include "StWaitCursor.h"
#include "ZIVABrain.h"
#include "ZIVARemoteDataInfo.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>

namespace
{
// The memory ID of the device's own memory, as opposed to the seven smart-sensor memories. It
// holds the control headers from address 0 and the channel mask in the byte right behind them.
const int kOwnMemory = -1;
const int kAreaMs = 10000;
const int kMaskWriteMs = 1000;
const int kMaskReadMs = 2000;
// The most free memory a new run is credited with, half of kLoggingMemory: 245760 of 491520 bytes.
const int kFreeMemoryLimit = 0x3C000;
const int kMemoryReserve = 256;
// RetrieveRun asks for a run in pieces of at most this many samples per channel: 4500 samples come
// as 2000, 2000 and 500.
const int kBlockSamples = 2000;
const int kRetrievePollMs = 10;
const std::uint32_t kRetrieveLimitMs = 60000;
const int kCleanupPollMs = 100;
const std::uint32_t kCleanupLimitMs = 120000;
const double kPeriodUnit = 0.001;
const int kAltimeterChannel = 3;
// Firmware up to 1.07 cannot trigger on the altimeter.
const double kAltimeterTriggerFirmware = 1.075;
const wchar_t* const kVersionText = L"1.1";

void Trace(const std::wstring& text, const char* function, int line)
{
    GUtils::Trace(text, __FILE__, function, line);
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The text of a key with the placeholder that another key names replaced.
std::wstring Fill(std::wstring text, const wchar_t* subKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(std::move(text), Text(subKey), value);
}

// Turns text into 16-bit code units for the sensor's memory. Where wchar_t has 32 bits, a
// character above 0xFFFF becomes a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper
// bits give 0xD83D and whose lower ten bits give 0xDE00. Where wchar_t has 16 bits, the units are
// already in this form and pass through the last branch.
std::vector<std::uint16_t> ToUTF16(const std::wstring& text)
{
    std::vector<std::uint16_t> units;
    for (const wchar_t character : text)
    {
        const auto code = static_cast<std::uint32_t>(character);
        if (code >= 0x10000 && code <= 0x10FFFF)
        {
            units.push_back(static_cast<std::uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        else
            units.push_back(static_cast<std::uint16_t>(code > 0xFFFF ? 0xFFFD : code));
    }
    return units;
}

// The reverse of ToUTF16, reading each unit with its low byte first. The count is in code units,
// so twice as many bytes must be readable.
std::wstring FromUTF16(const unsigned char* bytes, int units)
{
    std::wstring text;
    for (int i = 0; i < units; ++i)
    {
        const std::uint32_t unit = bytes[2 * i] | (bytes[2 * i + 1] << 8);
        // A high surrogate is joined with its successor if that lies inside the text and is a low
        // surrogate. Otherwise it is kept as a single unit, so nothing is read past the given
        // count.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units)
        {
            const std::uint32_t low = bytes[2 * i + 2] | (bytes[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000)
            {
                text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                // The low half has been used up with the high half, so the loop must step over it.
                ++i;
                continue;
            }
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

std::wstring NextLine(std::wistream& stream)
{
    std::wstring line;
    GTextUtils::OSGetLine(stream, line);
    return line;
}

bool AtEnd(std::wistream& stream)
{
    // Peeking finds the end without taking a character. Testing good() alone would report the end
    // one read too late, and the loops over headers and columns would add an empty entry.
    return !stream.good() || stream.peek() == std::char_traits<wchar_t>::eof();
}

// The name of the sensor's column, else the sensor's own name.
std::wstring ColumnNameOf(const ZIVASensor& sensor)
{
    // The cast gives null when the ID does not lead to a column, and the sensor's long name is
    // used then.
    if (const auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor.GetPrimaryColumnID())))
        return column->GetName();
    return sensor.GetLongName();
}

// Shifting fixes the byte order whatever the processor's own: 0x12345678 becomes 78 56 34 12. Run
// handles, counts and offsets go to the sensor this way.
void LittleEndian(std::uint32_t value, unsigned char* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}
} // namespace

// --- Control headers ---

SRemoteControlHeader ZIVABrightwingSource::MakeDefaultControlHeader()
{
    SRemoteControlHeader header;
    ZIVARemoteColumnInfo time;
    time.name = Text(L"ZUZI_TIME");
    time.shortName = Text(L"ZUZI_SHORT_TIME");
    time.units = Text(L"ZUZI_SECONDS");
    time.timeColumn = true;
    time.graphXColumn = true;
    header.columns.push_back(time);
    // The altitude takes the catalogue's GPS altitude texts.
    for (const wchar_t* idName : {L"GPS_ALT", L"QJX-3DY", L"QJX-3DX", L"QJX-3DZ", L"QJX-FS"})
    {
        ZIVARemoteColumnInfo column;
        ZIVASensorMap::GetColumnNameEtcFromSensorName(idName, &column.name, &column.shortName, &column.units);
        // A name missing from the catalogue is traced, but its column is still added, because
        // leaving it out would shift the columns behind it.
        if (column.name.empty())
            Trace(std::wstring(L"The sensor catalogue lacks ") + idName, "ZIVABrightwingSource::MakeDefaultControlHeader",
                  __LINE__);
        column.graphThisColumn = true;
        header.columns.push_back(column);
    }
    return header;
}

// Reads the block that WriteRemoteControlHeaders stores: text in 16-bit units, a zero unit, then a
// 16-bit byte sum. Whatever goes wrong on the way leaves the text empty, and the default header
// fills the list at the end, so callers get at least one header once the list pointer is accepted.
void ZIVABrightwingSource::GetRemoteControlHeaders(std::vector<SRemoteControlHeader>* headers)
{
    if (!GUtils::Assert(headers != nullptr, __FILE__, "ZIVABrightwingSource::GetRemoteControlHeaders", __LINE__))
        return;
    headers->clear();
    const StWaitCursor waiting;
    const int size = GetMaxNonVolatileMemAddr(kOwnMemory);
    // Filled with 0xFF, the same value that the erase writes. An erased area holds no zero unit
    // and is therefore taken as one without headers, not as a damaged one.
    std::vector<unsigned char> area(static_cast<std::size_t>(size), 0xFF);
    std::wstring text;
    if (!mDeviceIO || ReadNonVolatileMemory(kOwnMemory, area.data(), 0, size, kAreaMs, nullptr) != 0)
        GUtils::MessageBoxW(Fill(Text(L"ZUZI_BRIGHTWING_ERROR_READING_NVM"), L"ZUZI_BRIGHTWING_ERROR_NVM_SUB",
                                 GetSourceDescription(false)));
    else
    {
        int terminator = -1;
        // The search goes by whole units, not by bytes. The bytes 41 00 00 01 hold two zeros in a
        // row, but they belong to the units 0x0041 and 0x0100 and do not end the text.
        for (int unit = 0; 2 * unit + 1 < size; ++unit)
            if (area[static_cast<std::size_t>(2 * unit)] == 0 && area[static_cast<std::size_t>(2 * unit + 1)] == 0)
            {
                terminator = unit;
                break;
            }
        if (terminator >= 0)
        {
            // The sum covers the text and its terminator. A terminator at unit 5 gives 12 summed
            // bytes, with the stored sum in bytes 12 and 13.
            const int summed = 2 * terminator + 2;
            // A terminator in the last code unit leaves no room for the
            // checksum: that is no valid block either.
            bool valid = summed + 2 <= size;
            if (valid)
            {
                const unsigned stored = area[static_cast<std::size_t>(summed)] |
                                        (area[static_cast<std::size_t>(summed + 1)] << 8);
                valid = stored == GUtils::CalculateByteSum(area.data(), static_cast<unsigned short>(summed));
            }
            if (valid)
            {
                text = FromUTF16(area.data(), terminator);
                GTextUtils::OSConvertDeviceText(text);
            }
            else
            {
                Trace(L"Error reading checksum -- erasing memory on " + GetSourceDescription(false),
                      "ZIVABrightwingSource::GetRemoteControlHeaders", __LINE__);
                // A block with a wrong sum is overwritten, so the next call finds an erased area
                // and does not fail on the same block again. The channel mask is not touched: it
                // lies at address size, just behind the area.
                std::fill(area.begin(), area.end(), 0xFF);
                if (WriteNonVolatileMemoryIfChanged(kOwnMemory, area.data(), 0, size, kAreaMs, nullptr) != 0)
                    Trace(L"Could not erase the control headers on " + GetSourceDescription(false),
                          "ZIVABrightwingSource::GetRemoteControlHeaders", __LINE__);
            }
        }
    }
    if (!text.empty())
    {
        std::wistringstream stream(text);
        ReadControlHeadersFromStream(stream, headers);
    }
    // Reached after a read error, an erased or damaged area, and a text whose version is not
    // accepted. The default header gives a run logged without the program a description too.
    if (headers->empty())
        headers->push_back(MakeDefaultControlHeader());
}

bool ZIVABrightwingSource::WriteRemoteControlHeaders(const std::vector<SRemoteControlHeader>& headers, int* shortfall)
{
    const int size = GetMaxNonVolatileMemAddr(kOwnMemory);
    std::vector<unsigned char> area(static_cast<std::size_t>(size), 0xFF);
    const StWaitCursor waiting;
    // An empty list means erasing: the whole area is set to 0xFF. The result is false although
    // this is no lack of room, so the shortfall is left as it was.
    if (headers.empty())
    {
        if (WriteNonVolatileMemoryIfChanged(kOwnMemory, area.data(), 0, size, kAreaMs, nullptr) != 0)
            Trace(L"Could not erase the control headers on " + GetSourceDescription(false),
                  "ZIVABrightwingSource::WriteRemoteControlHeaders", __LINE__);
        return false;
    }
    std::wostringstream stream;
    WriteControlHeadersToStream(stream, headers);
    std::wstring text = stream.str();
    GTextUtils::OSConvertDeviceText(text);
    const std::vector<std::uint16_t> units = ToUTF16(text);
    // Two bytes per unit and two for the terminator; the test below adds two more for the sum.
    // With 100 units that makes 202 and 204 bytes, so an area of 200 bytes gives a shortfall of 4
    // and nothing is written.
    const int summed = 2 * static_cast<int>(units.size()) + 2;
    if (size < summed + 2)
    {
        if (shortfall)
            *shortfall = summed + 2 - size;
        return false;
    }
    // The low byte goes first, as FromUTF16 expects it. A direct copy of the units would depend on
    // the byte order of the machine.
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        area[2 * i] = static_cast<unsigned char>(units[i] & 0xFF);
        area[2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
    }
    // The terminator must be in place before the sum is formed, since the reader includes these
    // two bytes when it checks.
    area[static_cast<std::size_t>(summed - 2)] = 0;
    area[static_cast<std::size_t>(summed - 1)] = 0;
    const unsigned short sum = GUtils::CalculateByteSum(area.data(), static_cast<unsigned short>(summed));
    area[static_cast<std::size_t>(summed)] = static_cast<unsigned char>(sum & 0xFF);
    area[static_cast<std::size_t>(summed + 1)] = static_cast<unsigned char>(sum >> 8);
    // Just the used part is written. Older bytes may remain behind it, but the reader stops at the
    // first zero unit and its sum, so they have no effect.
    if (WriteNonVolatileMemoryIfChanged(kOwnMemory, area.data(), 0, summed + 2, kAreaMs, nullptr) != 0)
        Trace(L"Could not write the control headers on " + GetSourceDescription(false),
              "ZIVABrightwingSource::WriteRemoteControlHeaders", __LINE__);
    return true;
}

// Writes one value per line: the version, the number of headers, and for each header its ID, its
// number of columns and the columns. ReadControlHeadersFromStream takes the lines in exactly this
// order, so both must change together.
void ZIVABrightwingSource::WriteControlHeadersToStream(std::wostream& stream,
                                                       const std::vector<SRemoteControlHeader>& headers)
{
    stream << GTextUtils::ConvertNumberToPrecisionString(1.1, 1, true) << L'\n';
    stream << std::to_wstring(headers.size()) << L'\n';
    for (const SRemoteControlHeader& header : headers)
    {
        stream << std::to_wstring(static_cast<std::uint32_t>(header.headerID)) << L'\n';
        stream << std::to_wstring(header.columns.size()) << L'\n';
        for (const ZIVARemoteColumnInfo& column : header.columns)
            ZIVARemoteColumnInfo::WriteToStream(stream, column);
    }
}

void ZIVABrightwingSource::ReadControlHeadersFromStream(std::wistream& stream,
                                                        std::vector<SRemoteControlHeader>* headers)
{
    if (!GUtils::Assert(headers != nullptr, __FILE__, "ZIVABrightwingSource::ReadControlHeadersFromStream", __LINE__))
        return;
    // Headers are appended to the list, which is not emptied here. An empty stream or a version
    // that is not accepted leaves it as it came.
    if (AtEnd(stream))
        return;
    const std::wstring version = NextLine(stream);
    if (!ZIVABrain::IsRemoteVersionValid(GTextUtils::ConvertStringToNumber(version)))
        return;
    const int count = GTextUtils::ConvertStringToInteger(NextLine(stream));
    // A count larger than the text holds ends with the text.
    for (int i = 0; i < count && !AtEnd(stream); ++i)
    {
        SRemoteControlHeader header;
        // Written as its unsigned 32 bits, so a negative ID reads back as itself.
        std::uint32_t id = 0;
        GCheckedNumbers::ToBits32(GTextUtils::ConvertStringToNumber(NextLine(stream)), &id);
        header.headerID = static_cast<std::int32_t>(id);
        const int columns = GTextUtils::ConvertStringToInteger(NextLine(stream));
        // The column count is held against the end of the text just like the header count, so a
        // damaged number cannot keep the loop adding empty columns.
        for (int c = 0; c < columns && !AtEnd(stream); ++c)
        {
            ZIVARemoteColumnInfo column;
            ZIVARemoteColumnInfo::ReadFromStream(stream, column);
            header.columns.push_back(column);
        }
        headers->push_back(header);
    }
}

// Tries 1, 2, 3 and so on against the whole list, so gaps are used again: with the IDs 1, 2 and 4
// the result is 3. An empty list gives 1.
int ZIVABrightwingSource::GetNextFreeHeaderID(const std::vector<SRemoteControlHeader>& headers)
{
    int id = 1;
    while (std::any_of(headers.begin(), headers.end(),
                       [id](const SRemoteControlHeader& header) { return header.headerID == id; }))
        ++id;
    return id;
}

void ZIVABrightwingSource::DeleteHeader(std::vector<SRemoteControlHeader>* headers, int headerID)
{
    if (!GUtils::Assert(headers != nullptr, __FILE__, "ZIVABrightwingSource::DeleteHeader", __LINE__))
        return;
    const auto found = std::find_if(headers->begin(), headers->end(),
                                     [headerID](const SRemoteControlHeader& header)
                                     { return header.headerID == headerID; });
    if (found != headers->end())
        headers->erase(found);
}

// --- Logged runs and memory ---

bool ZIVABrightwingSource::EnumerateRemoteRuns(std::vector<std::uint32_t>* handles, std::vector<int>* sampleCounts,
                                               std::vector<std::vector<int>>* channels, std::vector<double>* periods,
                                               std::vector<int>* headerIDs)
{
    if (!GUtils::Assert(handles && sampleCounts && channels && periods && headerIDs, __FILE__,
                        "ZIVABrightwingSource::EnumerateRemoteRuns", __LINE__))
        return false;
    handles->clear();
    sampleCounts->clear();
    channels->clear();
    periods->clear();
    headerIDs->clear();
    if (!mDeviceIO)
        return false;
    const unsigned char ask[2] = {0x00, kMostRemoteRuns};
    // Room for the count byte and twenty handles of four bytes each, 81 bytes in all. The request
    // names the same maximum.
    unsigned char list[1 + 4 * kMostRemoteRuns] = {};
    int received = static_cast<int>(sizeof list);
    if (SendCmdAndGetResponse(kListRuns, ask, 2, list, &received, mReplyMs, nullptr) != 0)
        return false;
    // Only the handles the reply carries are read.
    int count = received >= 1 ? list[0] : 0;
    // The count is limited by what arrived: a reply of 9 bytes that claims 3 runs carries (9 - 1)
    // / 4 = 2 handles, and 2 are read. The limit of twenty keeps the reads inside the buffer.
    count = std::min({count, (received - 1) / 4, static_cast<int>(kMostRemoteRuns)});
    if (received >= 1 && count < list[0])
        Trace(L"The run list claims more runs than it holds on " + GetSourceDescription(false),
              "ZIVABrightwingSource::EnumerateRemoteRuns", __LINE__);
    for (int run = 0; run < count; ++run)
    {
        unsigned char descriptor[SRemoteSetupRecord::kLength] = {};
        int length = SRemoteSetupRecord::kLength;
        if (SendCmdAndGetResponse(kGetRunDescriptor, list + 1 + 4 * run, 4, descriptor, &length, mReplyMs, nullptr) !=
            0)
            return false;
        const SRemoteSetupRecord record = SRemoteSetupRecord::FromBytes(descriptor);
        handles->push_back(record.runHandle);
        // The sensor's count has 32 unsigned bits. It is capped at the largest int so that it
        // cannot turn negative in the list.
        sampleCounts->push_back(static_cast<int>(std::min<std::uint32_t>(record.sampleCount, 0x7FFFFFFF)));
        // A mask naming the second gauge alone still means the force.
        const unsigned char mask = static_cast<unsigned char>((record.channelMask & ~0x04) |
                                                              ((record.channelMask & 0x04) ? 0x02 : 0));
        channels->push_back(ComputeIndexesFromChannelMask(mask));
        periods->push_back(record.periodMs * kPeriodUnit);
        headerIDs->push_back(record.headerID);
    }
    return true;
}

// A lighter query than EnumerateRemoteRuns: the count byte is taken as reported, without fetching
// descriptors. A failure and an empty memory both give 0.
int ZIVABrightwingSource::GetRemoteRunCount()
{
    if (!mDeviceIO)
        return 0;
    const unsigned char ask[2] = {0x00, kMostRemoteRuns};
    unsigned char list[1 + 4 * kMostRemoteRuns] = {};
    int received = static_cast<int>(sizeof list);
    if (SendCmdAndGetResponse(kListRuns, ask, 2, list, &received, mReplyMs, nullptr) != 0 || received < 1)
        return 0;
    return list[0];
}

void ZIVABrightwingSource::CheckRemoteDataAvailable()
{
    // Marked as checked even when the sensor does not answer; the data then count as not
    // available.
    mRemoteDataChecked = true;
    mRemoteDataAvailable = GetRemoteRunCount() != 0;
}

// The force takes 4 bytes per sample, as two gauges of 2 bytes each stand behind it; the other
// channels take 2. The product is formed in 64 bits and capped, so a huge sample count from a
// descriptor does not overflow.
int ZIVABrightwingSource::GetRemoteRunMemorySize(int samples, const std::vector<int>& channels)
{
    std::int64_t bytesPerSample = 0;
    for (const int channel : channels)
        bytesPerSample += channel == kForceChannel ? 4 : 2;
    const std::int64_t bytes = (static_cast<std::int64_t>(samples) * bytesPerSample + 4095) / 3840 * 3840;
    return static_cast<int>(std::min<std::int64_t>(bytes, 0x7FFFFFFF));
}

// Takes off the reserve and counts 2 bytes per sample. With nothing used, 491520 is limited to
// 245760, less 256 is 245504, which gives 122752 samples. With 491400 used, the 120 bytes left are
// below the reserve and give 0.
int ZIVABrightwingSource::GetFreeRemoteSamples(std::int64_t usedBytes)
{
    std::int64_t free = usedBytes > kLoggingMemory ? 0 : std::min<std::int64_t>(kLoggingMemory - usedBytes,
                                                                                   kFreeMemoryLimit);
    // The comparison comes before the subtraction, so the result cannot go below zero.
    free = free < kMemoryReserve ? 0 : free - kMemoryReserve;
    return static_cast<int>(free / 2);
}

bool ZIVABrightwingSource::SaveSensorMaskToMemory()
{
    if (!mDeviceIO)
        return false;
    // Bit n stands for channel n: with channels 3 and 4 active the mask is 0x18. It is stored in
    // the one byte behind the header area, so writing headers does not disturb it.
    unsigned char mask = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (mChannelActive[channel])
            mask = static_cast<unsigned char>(mask | (1 << channel));
    return WriteNonVolatileMemoryIfChanged(kOwnMemory, &mask, GetMaxNonVolatileMemAddr(kOwnMemory), 1, kMaskWriteMs,
                                           nullptr) == 0;
}

bool ZIVABrightwingSource::LoadSensorMaskFromMemory()
{
    // Starts as 0xFF, which is also treated as a mask that was not stored. In that case, as after
    // a failed read, the channel flags keep their present state.
    unsigned char mask = 0xFF;
    const bool read = mDeviceIO && ReadNonVolatileMemory(kOwnMemory, &mask, GetMaxNonVolatileMemAddr(kOwnMemory), 1,
                                                         kMaskReadMs, nullptr) == 0;
    if (read && mask != 0xFF)
        for (int channel = 0; channel < kChannelCount; ++channel)
            mChannelActive[channel] = (mask & (1 << channel)) != 0;
    // At least one channel must be active, so the defaults are loaded when neither the stored mask
    // nor the present flags name one. The result tells whether the byte was read, not whether it
    // was used.
    if (std::none_of(std::begin(mChannelActive), std::end(mChannelActive), [](bool on) { return on; }))
        LoadDefaultChannels();
    return read;
}

// --- Set-up ---

bool ZIVABrightwingSource::RunRemoteSetupDialog()
{
    return GDialogs::DoBrightwingRemoteSetupDlg(this);
}

// True when the current settings have a trigger, fast start is off and the trigger sensor belongs
// to this source. A true result also means that a controller and a collection record exist, which
// GetDescriptionForRemoteTrigger relies on.
bool ZIVABrightwingSource::IsTriggerOnThisSource(int* channel)
{
    ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!record || !record->GetTriggerEnabled() || record->GetFastStart())
        return false;
    std::pair<int, int> trigger{0, -1};
    controller->GetTriggerSourceAndChannel(trigger);
    if (trigger.first != GetID())
        return false;
    if (channel)
        *channel = trigger.second;
    return true;
}

// Runs through the conditions for a new run and tells the user about the first that fails. Nothing
// is changed in the sensor; DoRemoteSetup does the work. A weak battery is left to the user's
// decision.
bool ZIVABrightwingSource::IsRemoteSetupOK()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return false;
    std::vector<ZIVASensor*> active;
    controller->GetSensorPtrVector(active, 8, GetID());
    std::vector<std::uint32_t> handles;
    std::vector<int> samples;
    std::vector<std::vector<int>> channels;
    std::vector<double> periods;
    std::vector<int> headerIDs;
    if (!EnumerateRemoteRuns(&handles, &samples, &channels, &periods, &headerIDs))
    {
        GUtils::MessageBoxW(Text(L"ZUZI_ERROR_ENUMERATING_RUNS"));
        return false;
    }
    // The sum is kept in 64 bits, as single sizes can reach the largest int and twenty of them
    // would overflow one.
    std::int64_t used = 0;
    for (std::size_t run = 0; run < handles.size(); ++run)
        used += GetRemoteRunMemorySize(samples[run], channels[run]);
    const int free = GetFreeRemoteSamples(used);
    // Counts 2-byte samples, the same unit as the free ones. The force has two bits in the mask
    // (0x06) and so counts twice: 1000 samples of force and altimeter (mask 0x0E) need 3000.
    const std::int64_t needed = static_cast<std::int64_t>(GetNumSamplesToCollect()) *
                                std::popcount(static_cast<unsigned>(ComputeChannelMaskFromActiveSensors()));
    const GCollectionRecord* record = controller->GetCollectionRecord(false);
    if (active.empty())
    {
        GUtils::MessageBoxW(Text(L"ZUZI_NO_REMOTE_SENSORS_CONNECTED"));
        return false;
    }
    if (!record || record->GetCollectMode() != 0)
    {
        GUtils::MessageBoxW(Text(L"ZUZI_COLLECT_NOT_TIME_BASED"));
        return false;
    }
    // The sensor lists at most twenty runs, so one more could not be listed or retrieved.
    if (handles.size() >= static_cast<std::size_t>(kMostRemoteRuns))
    {
        GUtils::MessageBoxW(Fill(Text(L"ZUZI_TOO_MANY_BRIGHTWING_REMOTERUNS"),
                                 L"ZUZI_TOO_MANY_BRIGHTWING_REMOTERUNS_MAX_SUB", std::to_wstring(kMostRemoteRuns)));
        return false;
    }
    if (needed > free)
    {
        std::wstring text = Fill(Text(L"ZUZI_TOO_MANY_REMOTE_POINTS"), L"ZUZI_TOO_MANY_REMOTE_POINTS_TOTAL",
                                 std::to_wstring(needed));
        GUtils::MessageBoxW(Fill(text, L"ZUZI_TOO_MANY_REMOTE_POINTS_MAX", std::to_wstring(free)));
        return false;
    }
    int triggerChannel = -1;
    if (IsTriggerOnThisSource(&triggerChannel) && triggerChannel == kAltimeterChannel &&
        GetFirmwareVersion() < kAltimeterTriggerFirmware)
    {
        GUtils::MessageBoxW(Text(L"ZUZI_CANT_REMOTE_TRIGGER_ALTIMETER"));
        return false;
    }
    if (!IsBatteryStatusOK() && !GUtils::YesNo(Text(L"ZUZI_BAD_BATTERY_IN_REMOTE_SETUP")))
        return false;
    // This is a notice, not a refusal. DoRemoteSetup takes its period from
    // CalculateLegalSamplePeriod, which does not go below the minimum, so the run is logged more
    // slowly than asked.
    const double minimum = GetMinimumPeriod();
    if (minimum > record->GetDeltaT())
        GUtils::MessageBoxW(Fill(Text(L"ZUZI_BRIGHTWING_COLLECTION_TOO_FAST"), L"ZUZI_BRIGHTWING_COLLECTION_TOO_FAST_SUB",
                                 GTextUtils::ConvertNumberToPrecisionString(1.0 / minimum, 0, true)));
    return true;
}

// Works in two steps: it stores a header that describes the columns, then sends a set-up record
// with that header's ID. RetrieveRun later finds the columns through the ID. Measurements and live
// readouts must have been stopped before.
bool ZIVABrightwingSource::DoRemoteSetup()
{
    if (IsCollecting() || IsDoingLiveReadouts())
        return false;
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return false;
    std::vector<ZIVASensor*> active;
    controller->GetSensorPtrVector(active, 8, GetID());
    if (!IsDeviceOpen() || active.empty() || DUDTestConnection() != 0)
        return false;

    // The header goes into the memory before the run is set up, because a run whose header cannot
    // be found is refused by RetrieveRun. The stored headers are read first, so that the new ID is
    // free and the older ones are written back with it.
    std::vector<SRemoteControlHeader> headers;
    GetRemoteControlHeaders(&headers);
    SRemoteControlHeader header;
    header.headerID = GetNextFreeHeaderID(headers);
    header.columns = GetRemoteColumnInformation();
    headers.push_back(header);
    int shortfall = 0;
    if (!WriteRemoteControlHeaders(headers, &shortfall))
    {
        // The area's size plus the shortfall is what the list would need: 200 bytes and 4 missing
        // are shown as 204 needed and 200 available.
        const int size = GetMaxNonVolatileMemAddr(kOwnMemory);
        std::wstring text = Fill(Text(L"ZUZI_BRIGHTWING_CANT_WRITE_REMOTE_HEADER"),
                                 L"ZUZI_BRIGHTWING_CANT_WRITE_REMOTE_HEADER_NEEDED_SUB",
                                 std::to_wstring(static_cast<unsigned>(size + shortfall)));
        GUtils::MessageBoxW(Fill(text, L"ZUZI_BRIGHTWING_CANT_WRITE_REMOTE_HEADER_AVAIL_SUB",
                                 std::to_wstring(static_cast<unsigned>(size))));
        return false;
    }

    const GCollectionRecord* record = controller->GetCollectionRecord(false);
    const double period = CalculateLegalSamplePeriod(record);
    SRemoteSetupRecord setup;
    setup.runHandle = SRemoteSetupRecord::kCurrentSetup;
    setup.headerID = header.headerID;
    setup.channelMask = ComputeChannelMaskFromActiveSensors();
    setup.optionFlags = mDisableStopButton ? 0x01 : 0x00;
    // Adding a half before rounding down makes up for inexact division: a quotient of 19.9999999
    // becomes 20 ms, not 19.
    setup.periodMs =
        GCheckedNumbers::ClampToInteger<std::uint32_t>(std::floor(period / kPeriodUnit + 0.5), 0);
    setup.triggerFlags = 0x01;
    // A negative sample count is raised to 0 first; converted directly it would become a huge
    // unsigned number.
    setup.sampleCount = static_cast<std::uint32_t>(std::max(GetNumSamplesToCollect(), 0));
    int channel = -1;
    if (IsTriggerOnThisSource(&channel))
    {
        ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), channel);
        if (GUtils::Assert(sensor != nullptr, __FILE__, "ZIVABrightwingSource::DoRemoteSetup", __LINE__))
        {
            setup.triggerFlags |= 0x02;
            const double value = controller->GetTriggerPtr()->GetTriggerValue();
            // Starts as the channel itself. For the force the conversion puts in the gauge that
            // measures the level, and the sensor is told to watch that one.
            int code = channel;
            bool rises = true;
            // The trigger level is in the sensor's calibrated units, so it is turned back into
            // volts first and then into the raw count the sensor compares with.
            const std::uint16_t raw = ConvertVoltsToTriggerRaw(sensor->UnCalibrateValue(value), channel, &code, &rises);
            if (channel == kAltimeterChannel)
            {
                // The altimeter triggers on a change from where it stands.
                setup.optionFlags |= 0x02;
                const std::uint16_t zero =
                    ConvertVoltsToTriggerRaw(sensor->UnCalibrateValue(0.0), channel, nullptr, nullptr);
                // The difference is taken modulo 65536, so a level below the present one works
                // too: 30000 less 30200 is stored as 65336, which is -200 in 16 bits.
                setup.triggerThreshold = static_cast<std::uint16_t>(raw - zero);
            }
            else
                setup.triggerThreshold = raw;
            setup.triggerChannel = static_cast<unsigned char>(code);
            // The level is inverted when exactly one of the two conversions falls. When both fall,
            // the effects cancel and a rising value still means a rising count.
            const bool inverted = sensor->IsCalibrationIncreasing() != rises;
            const bool increasing = controller->GetTriggerPtr()->GetTriggerType() == 0;
            // Code 2 is for a rising raw count and 3 for a falling one. An increasing trigger on
            // an inverted channel gives 3, since the count falls while the value rises; a
            // decreasing one gives 2.
            setup.triggerDirection = increasing == !inverted ? 2 : 3;
            // Turns the lead time into samples: 0.5 s at 0.01 s per sample makes 50. The test
            // keeps a zero period out of the division.
            if (period > 0.0)
                setup.preTriggerSamples = GCheckedNumbers::ClampToInteger<std::int32_t>(
                    controller->GetPreTriggerDuration() / period, 0);
        }
    }
    const auto bytes = setup.ToBytes();
    return SendCmdAndGetResponse(kSetupRun, bytes.data(), SRemoteSetupRecord::kLength, nullptr, nullptr, mReplyMs,
                                 nullptr) == 0;
}

void ZIVABrightwingSource::GetDescriptionForRemoteSettings(std::wstring* text)
{
    if (!GUtils::Assert(text != nullptr, __FILE__, "ZIVABrightwingSource::GetDescriptionForRemoteSettings", __LINE__))
        return;
    *text = Text(L"ZUZI_NO_REMOTE_DESCRIPTION");
    // The text for no description is already in place, so each early return below leaves the
    // caller something to show.
    ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!record || record->IsEntryMode())
        return;
    double period = record->GetDeltaT();
    // Shows the period the sensor will really keep: one shorter than the minimum is replaced by
    // it, in line with the notice in IsRemoteSetupOK.
    if (const double minimum = GetMinimumPeriod(); minimum >= period)
        period = minimum;
    const int unit = record->GetTimeUnit();
    // The rate is the reciprocal of the period in the user's time unit: 0.5 s is 1/120 minute,
    // which gives 120 samples per minute. A period of zero is caught before the division.
    const double inUnits = GTimeUtils::ConvertSecondsToUnits(period, unit);
    if (!GUtils::Assert(inUnits != 0.0, __FILE__, "ZIVABrightwingSource::GetDescriptionForRemoteSettings", __LINE__))
        return;
    std::vector<ZIVASensor*> active;
    controller->GetSensorPtrVector(active, 8, GetID());
    const int samples = GetNumSamplesToCollect();
    std::wstring rate = Fill(Text(L"ZUZI_REMOTE_RATE"), L"ZUZI_REMOTE_RATE_SUB1",
                             GTextUtils::ConvertNumberToString(1.0 / inUnits, 3, 0, false));
    rate = Fill(rate, L"ZUZI_REMOTE_RATE_SUB2", GTimeUtils::GetTimeUnitString(unit, false, false));
    std::wstring duration =
        Fill(Text(L"ZUZI_REMOTE_DURATION"), L"ZUZI_REMOTE_DURATION_SUB1",
             GTextUtils::ConvertNumberToString(GTimeUtils::ConvertSecondsToUnits(record->GetDuration(), unit), 3, 0,
                                               false));
    duration = Fill(duration, L"ZUZI_REMOTE_DURATION_SUB2", GTimeUtils::GetTimeUnitString(unit, false, true));
    const std::wstring count =
        Fill(Text(L"ZUZI_REMOTE_SAMPLESTOCOLLECT"), L"ZUZI_REMOTE_SAMPLESTOCOLLECT_SUB", std::to_wstring(samples));
    // The total is multiplied in 64 bits, since samples times sensors can exceed an int.
    const std::wstring total = Fill(Text(L"ZUZI_REMOTE_TOTALDATAPOINTS"), L"ZUZI_REMOTE_TOTALDATAPOINTS_SUB",
                                    std::to_wstring(static_cast<std::int64_t>(samples) *
                                                    static_cast<std::int64_t>(active.size())));
    *text = rate + L'\n' + duration + L'\n' + count + L'\n' + total + L'\n';
}

void ZIVABrightwingSource::GetDescriptionForRemoteTrigger(std::wstring* text)
{
    if (!GUtils::Assert(text != nullptr, __FILE__, "ZIVABrightwingSource::GetDescriptionForRemoteTrigger", __LINE__))
        return;
    *text = Text(L"ZUZI_NOT_REMOTE_TRIGGERING");
    // As in the settings text, the message for the case without a trigger is set beforehand and
    // stays when the trigger is elsewhere.
    int channel = -1;
    if (!IsTriggerOnThisSource(&channel))
        return;
    ZIVABrain* controller = GetDUDBrain(false);
    const ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), channel);
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVABrightwingSource::GetDescriptionForRemoteTrigger", __LINE__))
        return;
    const GTriggerRecord* trigger = controller->GetTriggerPtr();
    std::wstring result = Fill(Text(L"ZUZI_REMOTE_SENSOR_NAME"), L"ZUZI_REMOTE_SENSOR_NAME_SUB", ColumnNameOf(*sensor));
    result = Fill(result, L"ZUZI_REMOTE_SENSOR_NAME_DIRECTION_SUB",
                  Text(trigger->GetTriggerType() == 0 ? L"ZUZI_INCREASING" : L"ZUZI_DECREASING"));
    result = Fill(result, L"ZUZI_REMOTE_SENSOR_NAME_VALUE_SUB",
                  GTextUtils::ConvertNumberToString(trigger->GetTriggerValue(), 3, 0, false));
    const double period = CalculateLegalSamplePeriod(controller->GetCollectionRecord(false));
    // Part samples are dropped: 0.25 s at 0.1 s per sample gives 2. Below one sample the
    // pre-trigger text stays empty, and its placeholder is replaced by nothing.
    const double samples = period > 0.0 ? std::trunc(controller->GetPreTriggerDuration() / period) : 0.0;
    std::wstring preTrigger;
    if (samples >= 1.0)
        preTrigger = Fill(Text(L"ZUZI_REMOTE_SENSOR_PRETRIGGER"), L"ZUZI_REMOTE_SENSOR_PRETRIGGER_VALUE_SUB",
                          std::to_wstring(static_cast<long long>(samples)));
    *text = Fill(result, L"ZUZI_REMOTE_SENSOR_PRETRIGGER_SUB", preTrigger);
}

void ZIVABrightwingSource::GetRemoteSetupInstructions(std::wstring* text)
{
    if (GUtils::Assert(text != nullptr, __FILE__, "ZIVABrightwingSource::GetRemoteSetupInstructions", __LINE__))
        *text = Fill(Text(L"ZUZI_BRIGHTWING_REMOTE_SETUP_INSTRUCTIONS"),
                     L"ZUZI_BRIGHTWING_REMOTE_SETUP_INSTRUCTIONS_NAME_SUB", GetSourceDescription(false));
}

void ZIVABrightwingSource::GetRemoteSensorsDescription(std::wstring* text)
{
    if (!GUtils::Assert(text != nullptr, __FILE__, "ZIVABrightwingSource::GetRemoteSensorsDescription", __LINE__))
        return;
    text->clear();
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    std::vector<ZIVASensor*> inputs;
    controller->GetSensorPtrVector(inputs, 1, GetID());
    for (const ZIVASensor* sensor : inputs)
        *text += ColumnNameOf(*sensor) + sensor->GetCurrentUnitsText() + L'\n';
}

// --- Retrieval and deletion ---

void ZIVABrightwingSource::DoRetrieveRemoteData(std::vector<ZIVARemoteDataInfo*>& runs, std::wstring& message)
{
    DoRetrieve(true, &runs, &message);
}

// Lists the runs, lets the user mark them, fetches the marked ones and then deletes those marked
// for deletion. Records added to runs are handed over to the caller. When the list of runs cannot
// be read, it returns without touching the status.
void ZIVABrightwingSource::DoRetrieve(bool retrieveMode, std::vector<ZIVARemoteDataInfo*>* runs,
                                      std::wstring* status)
{
    if (retrieveMode && !GUtils::Assert(runs != nullptr, __FILE__, "ZIVABrightwingSource::DoRetrieve", __LINE__))
        return;
    SBrightwingRemoteRunList list;
    list.sensorName = mPortRef.GetDisplayName();
    list.retrieveMode = retrieveMode;
    std::vector<std::uint32_t> handles;
    std::vector<int> samples;
    std::vector<std::vector<int>> channels;
    std::vector<double> periods;
    std::vector<int> headerIDs;
    if (!EnumerateRemoteRuns(&handles, &samples, &channels, &periods, &headerIDs))
        return;
    const std::size_t count = handles.size();
    for (std::size_t run = 0; run < count; ++run)
    {
        // The dialog shows each built-in sensor in a list of its own, so the run's channel list is
        // turned into one flag per sensor.
        const auto has = [&](int channel)
        { return std::find(channels[run].begin(), channels[run].end(), channel) != channels[run].end(); };
        list.sampleCounts.push_back(samples[run]);
        list.force.push_back(has(7));
        list.x.push_back(has(5));
        list.y.push_back(has(4));
        list.z.push_back(has(6));
        list.altimeter.push_back(has(3));
        list.memorySizes.push_back(GetRemoteRunMemorySize(samples[run], channels[run]));
    }
    list.totalMemory = kLoggingMemory;
    list.deleteFlags.assign(count, false);
    list.retrieveFlags.assign(count, false);
    if (!GDialogs::DoBrightwingRetrieveRemoteDataDlg(&list))
    {
        if (status)
            *status = Text(L"ZUZI_CANCEL");
        return;
    }
    // The flag lists are brought back to one entry per run after the dialog, as the loops below
    // index them by run. Entries that were missing count as not marked.
    list.deleteFlags.resize(count, false);
    list.retrieveFlags.resize(count, false);

    std::vector<SRemoteControlHeader> headers;
    // Read once for the whole retrieval; each RetrieveRun looks up its header in this copy.
    GetRemoteControlHeaders(&headers);
    int error = 0;
    int retrieved = 0;
    bool untimed = false;
    if (retrieveMode)
        for (std::size_t run = 0; run < count && error == 0; ++run)
        {
            if (!list.retrieveFlags[run])
                continue;
            // Without a channel there is nothing to measure the run by.
            if (channels[run].empty())
            {
                Trace(L"A logged run without channels is left out on " + GetSourceDescription(false),
                      "ZIVABrightwingSource::DoRetrieve", __LINE__);
                continue;
            }
            ZIVARemoteDataInfo* record =
                RetrieveRun(handles[run], samples[run], channels[run], periods[run], headerIDs[run], headers, &error);
            if (error != 0)
                break;
            // Counts runs that ended without an error code, so a run without a record after a
            // column mismatch is included and the status does not report a cancellation.
            ++retrieved;
            if (record)
            {
                runs->push_back(record);
                untimed = untimed || !ZIVARemoteDataInfo::IsUsableInterval(periods[run]);
            }
        }
    // After an error nothing is deleted, not even runs fetched before it, so the user can try
    // again with the sensor's memory unchanged.
    if (error == 0)
        DeleteRemoteRuns(handles, list.deleteFlags, headerIDs);
    // An error comes before an empty retrieval, and that before a run without times. When
    // everything was fetched with usable periods, the status is left as it was.
    if (status)
    {
        if (error != 0)
            *status = Text(L"ZUZI_BRIGHTWING_REMOTE_ERROR");
        else if (retrieved == 0)
            *status = Text(L"ZUZI_CANCEL");
        else if (untimed)
            *status = Fill(Text(L"ZUZI_REMOTE_BAD_INTERVAL"), L"ZUZI_REMOTE_SOURCE", GetSourceDescription(false));
    }
}

// Fetches the values block by block as volts, then looks up the columns and builds the time
// column. The channel list must not be empty, since the first channel's values are read to measure
// progress; DoRetrieve leaves such runs out.
ZIVARemoteDataInfo* ZIVABrightwingSource::RetrieveRun(std::uint32_t handle, int samples,
                                                      const std::vector<int>& channels, double period, int headerID,
                                                      const std::vector<SRemoteControlHeader>& headers, int* error)
{
    *error = 0;
    const std::size_t k = channels.size();
    // Held by a unique_ptr so that the early returns free the record. The two release calls pass
    // it to the caller.
    auto record = std::make_unique<ZIVARemoteDataInfo>();
    // Entry 0 is the time column, filled at the very end; channel p of the list goes to entry p +
    // 1.
    record->values.assign(k + 1, {});
    {
        GProgressMonitor monitor(false);
        monitor.mHeading = Fill(Text(L"ZUZI_REMOTE_PROGRESS"), L"ZUZI_REMOTE_PROGRESS_SUB", GetSourceDescription(false));
        monitor.mMaximum = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(k) * samples, 0x7FFFFFFF));
        monitor.OSSetMaximum();
        monitor.Show();
        std::int64_t progress = 0;
        int done = 0;
        // Taken once before the first block, so the limit of 60 s spans the whole run and is not
        // renewed for each block.
        const std::uint32_t start = GTimeUtils::GetMilliseconds();
        // The pauses count too, so that a clock standing still cannot keep
        // the wait going.
        std::uint32_t paused = 0;
        while (done < samples)
        {
            const int count = std::min(samples - done, kBlockSamples);
            const int last = done + count;
            // Emptied before the request: left-over measurements would be counted as part of this
            // block, and clearing after the request could discard samples that have just arrived.
            ClearMeasurementBuffer(-1);
            unsigned char request[12];
            // The 12 bytes are the run's handle, the number of samples and the first sample's
            // index. The second block of a run of 4500 asks for 2000 from index 2000.
            LittleEndian(handle, request);
            LittleEndian(static_cast<std::uint32_t>(count), request + 4);
            LittleEndian(static_cast<std::uint32_t>(done), request + 8);
            if (const int sent =
                    SendCmdAndGetResponse(kStartMeasurements, request, 12, nullptr, nullptr, mReplyMs, nullptr);
                sent != 0)
            {
                *error = sent;
                break;
            }
            bool timedOut = false;
            do
            {
                for (std::size_t p = 0; p < k; ++p)
                {
                    const std::vector<int> raws = ReadAvailableMeasurements(channels[p], -1);
                    for (const int raw : raws)
                        record->values[p + 1].push_back(ConvertRawToVolts(raw, channels[p]));
                    progress += static_cast<std::int64_t>(raws.size());
                }
                monitor.SetValue(static_cast<std::uint32_t>(std::min<std::int64_t>(progress, 0xFFFFFFFF)));
                monitor.Update();
                Pause(kRetrievePollMs);
                paused += kRetrievePollMs;
                // The channel with the fewest values decides how far the run has come, so a block
                // ends when each channel has its samples.
                std::size_t shortest = record->values[1].size();
                for (std::size_t p = 1; p <= k; ++p)
                    shortest = std::min(shortest, record->values[p].size());
                done = static_cast<int>(std::min<std::size_t>(shortest, 0x7FFFFFFF));
                // The unsigned difference stays right when the millisecond clock wraps: from
                // 0xFFFFFFF0 to 0x10 is 32 ms. The larger of clock and summed pauses counts.
                if (std::max(GTimeUtils::GetMilliseconds() - start, paused) > kRetrieveLimitMs)
                {
                    Trace(L"1 minute timeout retrieving remote data on " + GetSourceDescription(false),
                          "ZIVABrightwingSource::RetrieveRun", __LINE__);
                    timedOut = true;
                    break;
                }
            } while (done < last);
            // Done after each block and also after a time-out, before the loop is left, so that
            // the sensor does not go on measuring and the next block starts from empty buffers.
            if (!StopAndClear())
            {
                Trace(L"Error stopping collection on " + GetSourceDescription(false),
                      "ZIVABrightwingSource::RetrieveRun", __LINE__);
                *error = -1;
                break;
            }
            // A sensor that stops delivering would be asked again for ever.
            if (timedOut)
            {
                *error = -1;
                break;
            }
        }
    }
    if (*error != 0)
        return nullptr;

    // A run is tied to its columns by the header ID alone. Without the header the values would
    // have no names or units, so the run is given up with an error.
    const auto header = std::find_if(headers.begin(), headers.end(),
                                     [headerID](const SRemoteControlHeader& each) { return each.headerID == headerID; });
    if (header == headers.end())
    {
        Trace(L"Error getting header from ID on " + GetSourceDescription(false), "ZIVABrightwingSource::RetrieveRun",
              __LINE__);
        *error = -1;
        return nullptr;
    }
    record->description = GetSourceDescription(false);
    record->columns = header->columns;
    unsigned char handleBytes[4];
    LittleEndian(handle, handleBytes);
    unsigned char descriptor[SRemoteSetupRecord::kLength] = {};
    int length = SRemoteSetupRecord::kLength;
    // The descriptor is read again because EnumerateRemoteRuns does not pass on the number of
    // pre-trigger samples, which the start time depends on.
    if (const int read =
            SendCmdAndGetResponse(kGetRunDescriptor, handleBytes, 4, descriptor, &length, mReplyMs, nullptr);
        read != 0)
    {
        Trace(L"Error getting Collection Parameters on " + GetSourceDescription(false),
              "ZIVABrightwingSource::RetrieveRun", __LINE__);
        *error = read;
        return nullptr;
    }
    // One column for the time and one for each channel are needed. This case returns null with the
    // error still 0, so DoRetrieve goes on to the next run.
    if (header->columns.size() < k + 1)
    {
        GUtils::MessageBoxW(Text(L"ZUZI_BRIGHTWING_REMOTE_RETRIEVE_MISMATCH"));
        return nullptr;
    }
    // A period that cannot be gives no times: the values come without.
    if (!ZIVARemoteDataInfo::IsUsableInterval(period))
    {
        Trace(L"A logged run without a usable period on " + GetSourceDescription(false),
              "ZIVABrightwingSource::RetrieveRun", __LINE__);
        return record.release();
    }
    const int preTrigger = SRemoteSetupRecord::FromBytes(descriptor).preTriggerSamples;
    // With pre-trigger samples the times start below zero: 50 samples at 0.01 s start at -0.5 s,
    // and index 50 falls on 0. Without them the first time is 0 or one period, as the time
    // column's flag says.
    const double first = preTrigger >= 1 ? -period * preTrigger : (header->columns.front().extraFlag1 ? 0.0 : period);
    std::vector<double>& time = record->values.front();
    time.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        time.push_back(first + period * i);
    return record.release();
}

// Deletes the marked runs, then drops stored headers that no remaining run refers to, waits for
// the sensor's clean-up and asks anew whether runs are left. A failed deletion is traced and the
// rest goes on.
void ZIVABrightwingSource::DeleteRemoteRuns(const std::vector<std::uint32_t>& handles,
                                            const std::vector<bool>& deleteFlags, const std::vector<int>& headerIDs)
{
    // The lists should be equally long; if they are not, the entries beyond the shortest are
    // ignored.
    const std::size_t count = std::min({handles.size(), deleteFlags.size(), headerIDs.size()});
    const auto flagged = std::count(deleteFlags.begin(), deleteFlags.begin() + static_cast<std::ptrdiff_t>(count), true);
    if (flagged == 0)
        return;
    // One command with 0xFF in front covers all runs. Otherwise each run has a command of its own,
    // with 0x01 and its handle, low byte first.
    if (static_cast<std::size_t>(flagged) == count)
    {
        const unsigned char all[5] = {0xFF, 0, 0, 0, 0};
        if (SendCmdAndGetResponse(kDeleteRuns, all, 5, nullptr, nullptr, mReplyMs, nullptr) != 0)
            Trace(L"Error Deleting All Runs on " + GetSourceDescription(false),
                  "ZIVABrightwingSource::DeleteRemoteRuns", __LINE__);
    }
    else
        for (std::size_t run = 0; run < count; ++run)
        {
            if (!deleteFlags[run])
                continue;
            unsigned char one[5] = {0x01};
            LittleEndian(handles[run], one + 1);
            if (SendCmdAndGetResponse(kDeleteRuns, one, 5, nullptr, nullptr, mReplyMs, nullptr) != 0)
                Trace(L"Error Deleting RunID " + std::to_wstring(handles[run]) + L" on " + GetSourceDescription(false),
                      "ZIVABrightwingSource::DeleteRemoteRuns", __LINE__);
        }

    // The headers of the runs that stay are kept, and the last one always.
    std::vector<SRemoteControlHeader> headers;
    GetRemoteControlHeaders(&headers);
    // Each header starts out marked for removal, and the marks are taken off again for the last
    // one and for those a remaining run names. As the last stays, the list passed on for writing
    // is not empty, which would mean erasing the area.
    std::vector<bool> marked(headers.size(), true);
    if (!marked.empty())
        marked.back() = false;
    for (std::size_t run = 0; run < count; ++run)
        if (!deleteFlags[run])
            for (std::size_t h = 0; h < headers.size(); ++h)
                if (headers[h].headerID == headerIDs[run])
                    marked[h] = false;
    // The IDs are collected before anything is removed, because erasing entries shifts the
    // positions that marked refers to.
    std::vector<int> doomed;
    for (std::size_t h = 0; h < headers.size(); ++h)
        if (marked[h])
            doomed.push_back(headers[h].headerID);
    for (const int id : doomed)
        DeleteHeader(&headers, id);
    // When no header goes, the sensor's memory is not written at all.
    if (!doomed.empty())
        WriteRemoteControlHeaders(headers, nullptr);
    // The wait comes before the query, so that the sensor is asked for its runs after the clean-up
    // and not in the middle of it.
    WaitForCleanup();
    CheckRemoteDataAvailable();
}

void ZIVABrightwingSource::WaitForCleanup()
{
    // A first query avoids opening a progress window when there is nothing to wait for.
    // GetCleanupProgress also gives 100 when the sensor cannot be asked, so a lost link ends the
    // wait as well.
    if (GetCleanupProgress() >= 100)
        return;
    GProgressMonitor monitor(false);
    monitor.mHeading = Fill(Text(L"ZUZI_BRIGHTWING_CLEANUP"), L"ZUZI_BRIGHTWING_CLEANUP_SUB",
                            GetSourceDescription(false));
    monitor.mMaximum = 100;
    monitor.OSSetMaximum();
    monitor.Show();
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    std::uint32_t paused = 0;
    for (;;)
    {
        const int progress = GetCleanupProgress();
        monitor.SetValue(static_cast<std::uint32_t>(std::clamp(progress, 0, 100)));
        monitor.Update();
        if (progress >= 100)
            return;
        // A clean-up that never ends would hold the program here for good.
        if (std::max(GTimeUtils::GetMilliseconds() - start, paused) >= kCleanupLimitMs)
        {
            Trace(L"The sensor's clean-up did not finish in 120 s on " + GetSourceDescription(false),
                  "ZIVABrightwingSource::WaitForCleanup", __LINE__);
            return;
        }
        Pause(kCleanupPollMs);
        paused += kCleanupPollMs;
    }
}
