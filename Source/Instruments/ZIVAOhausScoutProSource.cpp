#include "ZIVAOhausScoutProSource.h"

#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GFTDISerialDevice.h"
#include "GFileIO.h"
#include "GSerialDevice.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSensorRecord.h"
#include "StStopDUDActivity.h"
#include "ZIVACollectHandlerOhausScoutPro.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <cmath>
#include <optional>

namespace
{
const wchar_t kFixedSensorIDName[] = L"OHAUS";

// Indexed by 2 x command + model.
const char* const kCommands[8] = {"P\r\n", "P\r\n", "T\r\n", "Z\r\n", "V\r\n", "PV\r\n", "M\r\n", "U\r\n"};

const char kErrorReply[] = "ES\r\n";
const char kAcknowledgement[] = "OK!\r\n";

const int kSerialDeviceType = 47;
const int kLongestLine = 256;
const int kReplyTimeoutMs = 200;

const unsigned kCommandPauseMs = 10;
const unsigned kVersionPauseMs = 1000;
const unsigned kLiveRetryPauseMs = 300;
const unsigned kReadingPauseMs = 100;
const unsigned kReadingReplyWaitMs = 200;
const unsigned kUnitStepPauseMs = 200;

const double kMinimumPeriod = 1.0;
const double kDefaultSynchronization = 500.0;

// The balance's line: 2400 baud, 7 data bits, no parity, one stop bit, and
// reads that take what is there.
const int kBalanceBaud = 2400;
const int kBalanceQueue = 6144;
const int kNoParity = 0;
const int kSevenDataBits = 2;
const int kOneStopBit = 0;

bool HasDigit(const std::string& text)
{
    for (char c : text)
        if (c >= '0' && c <= '9')
            return true;
    return false;
}

// The version number after the first separator of the line.
double NumberAfter(const std::string& line, char separator)
{
    const std::size_t at = line.find(separator);
    return GTextUtils::ConvertNarrowStringToNumber(at == std::string::npos ? std::string()
                                                                           : line.substr(at + 1));
}

// The line without its line end, as the version text shows it.
std::wstring WithoutLineEnd(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return GTextUtils::ConvertNarrowToWide(line);
}
} // namespace

ZIVAOhausScoutProSource::ZIVAOhausScoutProSource(GStdObject* parent)
    : ZIVASource(kSourceType, parent), mFixedSensorIDName(kFixedSensorIDName)
{
}

ZIVAOhausScoutProSource::~ZIVAOhausScoutProSource()
{
    // The handler's worker calls this source's operations.
    ShutDownActivity();
}

// --- Ports ---

void ZIVAOhausScoutProSource::GetUnusedPorts(bool, std::vector<std::wstring>* names,
                                             std::vector<unsigned>* kinds)
{
    if (!GUtils::Assert(names != nullptr, __FILE__, "ZIVAOhausScoutProSource::GetUnusedPorts", __LINE__))
        return;
    names->clear();
    if (kinds)
        kinds->clear();
    // The adapters are polled before the plain ports are sorted out: an
    // adapter seen for the first time is identified now, and so is not
    // offered as a plain port as well.
    std::vector<std::wstring> balances;
    GFTDISerialDevice::GetAvailableDevices(balances, GFTDISerialDevice::kBalance,
                                           GFTDISerialDevice::kOnlyNotInUse);
    for (const std::wstring& port : GFTDISerialDevice::GetNonFTDIPorts(GSerialDevice::GetAvailableDevices()))
    {
        names->push_back(port);
        if (kinds)
            kinds->push_back(kSerialPortKind);
    }
    for (const std::wstring& port : balances)
    {
        names->push_back(port);
        if (kinds)
            kinds->push_back(kAdapterPortKind);
    }
}

const char* ZIVAOhausScoutProSource::GetCommand(int command) const
{
    if (command < kPrintCommand || command > kUnitCommand ||
        (mModel != kScoutPro && mModel != kAdventurerPro))
        return kCommands[kPrintCommand];
    return kCommands[2 * command + mModel];
}

// --- Document ---

void ZIVAOhausScoutProSource::WriteToXDUDStream(std::wostream& stream)
{
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDOhausScoutProSource, true);
    ZIVASource::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDOhausScoutProSource, true);
}

// --- Connection ---

int ZIVAOhausScoutProSource::InitDevice(const GPortRef* portRef)
{
    if (!portRef)
        return 0;
    mPortRef = *portRef;
    DeleteDevice();
    if (portRef->GetPortType() != GPortRef::kNoPort && !portRef->GetDisplayName().empty())
    {
        if (portRef->GetPortType() == GPortRef::kUSB)
            mDeviceIO = new GFTDISerialDevice(this, portRef);
        else if (portRef->GetPortType() == GPortRef::kSerial)
            mDeviceIO = new GSerialDevice(kSerialDeviceType, this, portRef);
    }
    // The device number says whether the source has a device at all.
    mDeviceNumber = mDeviceIO ? 0 : -1;
    return 0;
}

void ZIVAOhausScoutProSource::ConfigureSerialDevice(GDeviceIO* device)
{
    if (auto* adapter = dynamic_cast<GFTDISerialDevice*>(device))
    {
        adapter->ConfigureForBalance();
        return;
    }
    auto* serial = dynamic_cast<GSerialDevice*>(device);
    if (!serial)
        return;
    serial->SetReadTimeoutMs(0);
    serial->SetLineParams(kNoParity, kSevenDataBits, kOneStopBit);
    serial->SetQueueSizes(kBalanceQueue);
    serial->SetBaudRate(kBalanceBaud);
}

int ZIVAOhausScoutProSource::DUDTestConnection()
{
    if (!mDeviceIO)
        return -1;
    if (!mDeviceIO->IsOpen())
        mDeviceIO->Open(&mPortRef);
    if (!mDeviceIO->IsOpen())
        return -1;
    mDeviceIO->ClearIO();
    mFixedSensorIDName = kFixedSensorIDName;
    // A new connection: the balance is asked for its unit again, and its
    // silence is counted afresh.
    mUnitAsked.reset();
    mSilentQueries = 0;

    std::string line;
    SendCommand(kCommands[2 * kVersionCommand + kScoutPro], kVersionPauseMs);
    if (ReadReplyLine(line) && line.find(GTextUtils::ConvertWideToNarrow(GTextUtils::GetStringByKey(
                                   L"ZUZI_OHAUS_SCOUT_PRO_VERSION"))) != std::string::npos)
    {
        SetFirmwareVersion(NumberAfter(line, ':'));
        mFirmwareVersionText = WithoutLineEnd(line);
        return 0;
    }

    SendCommand(kCommands[2 * kVersionCommand + kAdventurerPro], kVersionPauseMs);
    if (ReadReplyLine(line) && line.rfind(GTextUtils::ConvertWideToNarrow(GTextUtils::GetStringByKey(
                                              L"ZUZI_OHAUS_ADVENTURER_PRO_VERSION")),
                                          0) == 0)
    {
        SetFirmwareVersion(NumberAfter(line, '-'));
        mFirmwareVersionText = WithoutLineEnd(line);
        mModel = kAdventurerPro;
        return 0;
    }
    return -1;
}

void ZIVAOhausScoutProSource::DUDCreateCollectHandler()
{
    StopGeneratingData();
    DUDDeleteCollectHandlers();
    auto* handler = new ZIVACollectHandlerOhausScoutPro(this);
    GUtils::Assert(handler != nullptr, __FILE__, "ZIVAOhausScoutProSource::DUDCreateCollectHandler",
                   __LINE__);
    DUDAddCollectHandler(handler);
}

void ZIVAOhausScoutProSource::DUDZeroSensor(int)
{
    const StStopDUDActivity stopped;
    SendCommand(GetCommand(kZeroCommand), kCommandPauseMs);
}

void ZIVAOhausScoutProSource::CalibrationChanged(ZIVASensor* sensor)
{
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVAOhausScoutProSource::CalibrationChanged", __LINE__))
        return;
    // A source that lost its device (disconnected) has none to step either.
    if (mDeviceNumber == -1 || !IsDeviceOpen())
        return;
    // The sensor and the controller both tell a new sensor's calibration:
    // the balance is asked for a unit once in a connection.
    const std::wstring wanted = sensor->GetCalibrationDescription();
    if (mUnitAsked && *mUnitAsked == wanted)
        return;
    mUnitAsked = wanted;

    int decimals = 0;
    std::wstring unit;
    // The places of the last reading that told them; none while the balance
    // has not answered.
    std::optional<int> reported;
    const auto readUnit = [&]
    {
        const bool read = GetScaleDecimalPlacesAndUnits(&decimals, &unit);
        if (read)
            reported = decimals;
        return read;
    };
    // A balance that does not answer a reading with one, or answers it with
    // its error, cannot show its unit: it is not stepped through units it
    // would not report either.
    if (!readUnit())
    {
        TellUnitNotAsked(GetLastReply());
        return;
    }
    SleepMs(kUnitStepPauseMs);

    const int limit =
        GTextUtils::ConvertStringToInteger(GTextUtils::GetStringByKey(L"ZUZI_OHAUS_MAX_NUM_UNITS"));
    int steps = 0;
    while (unit != wanted && steps < limit)
    {
        // The Scout Pro is told the step's number with each step.
        const std::string command =
            mModel == kScoutPro ? GTextUtils::ConvertIntToNarrowString(steps) + kCommands[2 * kUnitCommand]
                                : std::string(GetCommand(kUnitCommand));
        SendCommand(command, kCommandPauseMs);
        SleepMs(kUnitStepPauseMs);
        const bool read = readUnit();
        ++steps;
        if (!read)
        {
            TellUnitNotAsked(GetLastReply());
            return;
        }
        SleepMs(kUnitStepPauseMs);
    }
    if (steps >= limit)
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_OHAUS_UNIT_NOT_FOUND_MESSAGE"));

    if (ZIVADataCalibration* calibration = sensor->GetCalibrationPtr(); calibration && reported)
        calibration->SetNumPlaces(*reported);
}

void ZIVAOhausScoutProSource::TellUnitNotAsked(EReply reply) const
{
    const wchar_t* key = reply == kReplyError        ? L"ZUZI_OHAUS_UNIT_ERROR_MESSAGE"
                         : reply == kReplyUnreadable ? L"ZUZI_OHAUS_UNIT_UNREADABLE_MESSAGE"
                                                     : L"ZUZI_OHAUS_UNIT_NO_ANSWER_MESSAGE";
    GUtils::MessageBoxW(GTextUtils::GetStringByKey(key));
}

void ZIVAOhausScoutProSource::AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool)
{
    values.clear();
    SAutoIDValue value;
    value.channel = 1;
    value.sensorIDName = mFixedSensorIDName;
    value.autoIDValue = 0;
    values.push_back(value);
}

bool ZIVAOhausScoutProSource::QueryForLiveData(int, double* value)
{
    if (!GUtils::Assert(value != nullptr, __FILE__, "ZIVAOhausScoutProSource::QueryForLiveData", __LINE__))
        return false;
    *value = 0.0;
    auto* handler = dynamic_cast<ZIVACollectHandlerOhausScoutPro*>(GetCollectHandler(0));
    if (!handler || GetTroubleReported())
        return false;
    const unsigned linesBefore = mLinesRead.load();
    SendCommand(GetCommand(kPrintCommand), kCommandPauseMs);
    double weight = 0.0;
    double seconds = 0.0;
    if (!handler->GetScaleData(&weight, &seconds))
    {
        // The reply is waited for once more; the command is not sent again.
        SleepMs(kLiveRetryPauseMs);
        if (!handler->GetScaleData(&weight, &seconds))
        {
            // Not a single line for several queries in a row: the balance
            // is gone, even when its line stays open.
            if (mLinesRead.load() != linesBefore)
                mSilentQueries = 0;
            else if (++mSilentQueries >= kSilentQueries)
            {
                GUtils::Trace(L"The balance did not answer " + std::to_wstring(mSilentQueries) +
                                  L" readings in a row",
                              __FILE__, "ZIVAOhausScoutProSource::QueryForLiveData", __LINE__);
                HandleTroubleCommunicating();
            }
            return false;
        }
    }
    mSilentQueries = 0;
    *value = weight;
    return true;
}

bool ZIVAOhausScoutProSource::QueryChannelForID(int, int* autoID)
{
    if (!GUtils::Assert(autoID != nullptr, __FILE__, "ZIVAOhausScoutProSource::QueryChannelForID", __LINE__))
        return false;
    SSensorRecord record;
    const bool found = ZIVASensorMap::FindSensorRecordByName(mFixedSensorIDName, &record);
    *autoID = found ? record.baseAutoID : SSensorRecord().baseAutoID;
    return found;
}

// --- Sampling ---

double ZIVAOhausScoutProSource::GetMinimumPeriod()
{
    return kMinimumPeriod;
}

double ZIVAOhausScoutProSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    return GetMinimumPeriod();
}

int ZIVAOhausScoutProSource::GetSynchronizationClass()
{
    return GCheckedNumbers::GetIntegerByKey(L"ZUZI_SYNCHRONIZATION_OHAUS",
                                            static_cast<int>(kDefaultSynchronization));
}

double ZIVAOhausScoutProSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    const double minimum = GetMinimumPeriod();
    if (!record || record->IsEntryMode())
        return minimum;
    return record->GetDeltaT() > minimum ? record->GetDeltaT() : minimum;
}

// --- The line protocol ---

bool ZIVAOhausScoutProSource::ReadReplyLine(std::string& line)
{
    // A loop, not a call of itself: a balance that acknowledges without end
    // must not deepen the stack.
    for (;;)
    {
        line.clear();
        mLastReply = kReplyNone;
        if (DUDBytesAvailableFromInterface() <= 0)
            return false;
        unsigned char bytes[kLongestLine];
        int count = 0;
        const int result =
            DUDRawBytesToDelimeterFromInterface(bytes, '\n', &count, kLongestLine, GetReplyTimeoutMs());
        if (result == -1 || count <= 0)
            return false;
        ++mLinesRead;
        line.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
        if (line == kErrorReply)
        {
            mLastReply = kReplyError;
            return false;
        }
        if (line != kAcknowledgement)
        {
            mLastReply = kReplyLine;
            return true;
        }
    }
}

bool ZIVAOhausScoutProSource::ParseScaleData(const std::string& line, double* weight, double* seconds)
{
    if (!GUtils::Assert(weight != nullptr && seconds != nullptr, __FILE__,
                        "ZIVAOhausScoutProSource::ParseScaleData", __LINE__))
        return false;
    // The conversion answers NaN, and only NaN, when the text holds no number.
    if (mModel == kScoutPro)
    {
        bool counts = false;
        bool number = false;
        if (line.size() >= 12)
        {
            const double read = GTextUtils::ConvertNarrowStringToNumber(line.substr(0, 12));
            number = !std::isnan(read);
            if (number)
                *weight = read;
            counts = std::isfinite(read);
        }
        if (line.size() >= 31)
        {
            const auto field = [&line](std::size_t at)
            { return GTextUtils::ConvertNarrowStringToInteger(line.substr(at, 2)); };
            *seconds = field(21) * 3600.0 + field(24) * 60.0 + field(27);
            counts = number;
        }
        return counts;
    }
    if (mModel == kAdventurerPro)
    {
        *seconds = 0.0;
        const double read = GTextUtils::ConvertNarrowStringToNumber(line);
        if (!std::isnan(read))
            *weight = read;
        return std::isfinite(read);
    }
    return false;
}

bool ZIVAOhausScoutProSource::ParseDecimalsAndUnit(const std::string& line, int* decimals, std::wstring* unit)
{
    if (!GUtils::Assert(decimals != nullptr && unit != nullptr, __FILE__,
                        "ZIVAOhausScoutProSource::ParseDecimalsAndUnit", __LINE__))
        return false;
    *decimals = 0;
    // A line without any digit tells no places.
    if (line.empty() || !HasDigit(line))
        return false;
    const std::size_t point = line.find('.');
    std::size_t at = point == std::string::npos ? 0 : point + 1;
    int count = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9')
    {
        ++count;
        ++at;
    }
    *decimals = count;

    // The character after the digits is passed over; the unit is the run of
    // lower-case letters that starts at the next character that is not a blank.
    std::size_t start = at + 1;
    while (start < line.size() && line[start] == ' ')
        ++start;
    // A whole number printed right-aligned puts that character on the
    // number itself: the unit is the run after the number, or it would never
    // be found and the unit steps would run to their end.
    if (point == std::string::npos && start < line.size() &&
        (line[start] == '-' || line[start] == '+' || (line[start] >= '0' && line[start] <= '9')))
    {
        ++start;
        while (start < line.size() && line[start] >= '0' && line[start] <= '9')
            ++start;
        while (start < line.size() && line[start] == ' ')
            ++start;
    }
    if (start < line.size() && start != 0)
    {
        std::size_t end = start;
        while (end < line.size() && line[end] >= 'a' && line[end] <= 'z')
            ++end;
        if (end > start)
            *unit = GTextUtils::ConvertNarrowToWide(line.substr(start, end - start));
    }
    return true;
}

bool ZIVAOhausScoutProSource::GetScaleDecimalPlacesAndUnits(int* decimals, std::wstring* unit)
{
    if (!GUtils::Assert(decimals != nullptr, __FILE__,
                        "ZIVAOhausScoutProSource::GetScaleDecimalPlacesAndUnits", __LINE__))
        return false;
    *decimals = 0;
    SendCommand(GetCommand(kPrintCommand), kReadingPauseMs);
    SleepMs(kReadingReplyWaitMs);
    std::string line;
    if (!ReadReplyLine(line))
        return false;
    // Only a reading, which begins with its weight, tells a unit: from a
    // line of anything else (a balance on another line setting sends such)
    // the steps would chase a unit the balance never shows.
    if (!std::isfinite(GTextUtils::ConvertNarrowStringToNumber(line)) || !ParseDecimalsAndUnit(line, decimals, unit))
    {
        mLastReply = kReplyUnreadable;
        return false;
    }
    return true;
}

// --- Plumbing ---

void ZIVAOhausScoutProSource::SleepMs(unsigned milliseconds)
{
    GUtils::Sleep(milliseconds);
}

int ZIVAOhausScoutProSource::GetReplyTimeoutMs() const
{
    return kReplyTimeoutMs;
}

int ZIVAOhausScoutProSource::SendCommand(const std::string& command, unsigned pauseMs)
{
    const int result = DUDCommandToInterface(command, 0);
    if (result >= 0 && pauseMs > 0)
        SleepMs(pauseMs);
    return result;
}
