// ZIVATarvikSource: remote logging. The interface collects on its own away
// from the computer and keeps the run in its memory; here the run is set up,
// found again, read back block by block, protected or erased. The column
// names of the run travel with it in a data list of the interface's own (the
// "special" list), which the program recognises by two marker numbers.
#include "ZIVATarvikSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDeviceIO.h"
#include "GDialogs.h"
#include "GMessageIds.h"
#include "GProgressMonitor.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SCalibrationRecord.h"
#include "SSensorRecord.h"
#include "StWaitCursor.h"
#include "Tarvik.h"
#include "ZIVABrain.h"
#include "ZIVARemoteColumnInfo.h"
#include "ZIVARemoteDataInfo.h"
#include "ZIVASensor.h"
#include "ZIVATarvikTextInputStream.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace
{
// These two categories select different lists from the controller: the first gives the sensors a
// remote run is set up with, the second the inputs that GetRemoteSupportText describes, supported
// or not.
const int kRemoteSensorCategory = 8;
const int kInputSensorCategory = 1;
const double kShortestRemoteInterval = 0.0001;
const double kFirstNewRemoteFirmware = 6.0627;
const double kArchiveVersion = 1.1;
const int kBlockPoints = 100;
// With the 10 ms pause between tries, a channel has roughly 210 ms to answer before
// GetChannelsWithRemoteData gives up.
const int kChannelStatusTries = 21;
const int kStopDelayMs = 200;
const int kReplyReadTimeoutMs = 3000;
// Three minutes, the longest that WaitForInterfaceReady keeps asking.
const unsigned kReadyWaitMs = 180000;
// The reply sizes are exact lengths, not upper limits: QueryDataList parses a reply only once that
// many bytes have come. A wrong size here makes every such reply count as incomplete.
const int kCountReplyBytes = 117;
const int kSpecialReplyBytes = 33;
const int kReadyReplyBytes = 19;
const int kSizeReplyBytes = 19;
// A list's reply is sized from these two: 40 values take 14 * 40 + 5 = 565 bytes.
const int kBytesPerListValue = 14;
const int kListReplyExtraBytes = 5;
// The state bits of a stored run that waits to be read.
const int kStoredRunBits = 0x20 | 0x04;
// Compared as a whole number, unlike the bits above. State 3 has neither of those bits, so a run
// still in progress does not look like a stored one.
const int kRunningState = 3;
const int kNumberedEventsTrigger = 6;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The placeholder is a string of the tables too: the text found under its key is what gets
// replaced in the message. A message and its placeholder therefore have to match in the tables.
std::wstring Fill(const std::wstring& text, const wchar_t* placeholderKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(text, Text(placeholderKey), value);
}

// A count for a message: whole numbers as such, anything else as a number.
std::wstring CountText(double value)
{
    // The limit of 1e15 keeps the cast within range and within the whole numbers a double holds
    // exactly. An infinite total, which IsRemoteSetupOK can produce, goes to the general
    // conversion instead of the cast.
    if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::trunc(value))
        return std::to_wstring(static_cast<long long>(value));
    return GTextUtils::ConvertNumberToString(value, 3, 0, true);
}

// The number as the interface writes and reads it: six digits, "." always.
double AsWritten(double value)
{
    // A stream writes six significant digits by default, so 6.06269999 becomes "6.0627" and is
    // read back as exactly the double that 6.0627 gives. The classic locale is set on both
    // streams, or a decimal comma in the program's locale could change the text.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    std::istringstream in(out.str());
    in.imbue(std::locale::classic());
    double read = std::numeric_limits<double>::quiet_NaN();
    in >> read;
    return read;
}

// Wide text as UTF-16 code units (this platform's wide characters are 32
// bits); characters that are no Unicode scalar value become U+FFFD.
void AppendUTF16(const std::wstring& text, std::vector<double>& units)
{
    for (const wchar_t c : text)
    {
        // Zero is replaced as well because MakeRemoteColumnArchive ends each column's text with 0;
        // a zero inside the text would split the column in two when it is read back.
        auto code = static_cast<unsigned long>(c);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0)
            code = 0xFFFD;
        if (code >= 0x10000)
        {
            // Characters above 0xFFFF take two units. U+1F600 leaves 0xF600 after the subtraction;
            // its upper bits give 0xD83D and its lower ten bits give 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<double>(0xD800 + (code >> 10)));
            units.push_back(static_cast<double>(0xDC00 + (code & 0x3FF)));
        }
        else
            units.push_back(static_cast<double>(code));
    }
}

// The wide text of UTF-16 code units; false for a lone surrogate.
bool DecodeUTF16(const std::vector<unsigned>& units, std::wstring& text)
{
    // The reverse of AppendUTF16. On failure the text holds whatever was decoded before the bad
    // unit, so callers must go by the result and not by the text.
    text.clear();
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const unsigned unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            // The length is tested first, so a leading surrogate at the very end does not read
            // past the vector. The pair 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
            // and the extra step of i skips the second unit.
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            const unsigned long code =
                0x10000 + ((static_cast<unsigned long>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            text.push_back(static_cast<wchar_t>(code));
            ++i;
        }
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        else
            text.push_back(static_cast<wchar_t>(unit));
    }
    return true;
}

const GCollectionRecord* RecordOf(ZIVABrain* controller)
{
    return controller ? controller->GetCollectionRecord(false) : nullptr;
}
} // namespace

// --- Set-up ---

std::vector<ZIVASensor*> ZIVATarvikSource::GetRemoteSensors()
{
    // Without a controller the list stays empty, which the callers handle like an interface with
    // no usable sensors.
    std::vector<ZIVASensor*> sensors;
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(sensors, kRemoteSensorCategory, GetID());
    return sensors;
}

// Finds the longest warm-up and, if asked, the name of the sensor that needs it. On a tie the
// first sensor is kept. When no sensor needs a warm-up the result is 0 and the name is left
// untouched.
double ZIVATarvikSource::GetLongestWarmupTime(std::wstring* sensorName)
{
    double longest = 0;
    for (const ZIVASensor* sensor : GetRemoteSensors())
    {
        const double warmUp = sensor->GetSensorMapRecord().warmUpTime;
        if (warmUp > longest)
        {
            longest = warmUp;
            if (sensorName)
            {
                // The name from the current calibration is preferred; the sensor map's name stands
                // in when there is no calibration or its column name is empty.
                SCalibrationRecord calibration;
                *sensorName =
                    sensor->GetCurrentCalibrationRecord(&calibration) && !calibration.columnName.empty()
                        ? calibration.columnName
                        : sensor->GetSensorMapRecord().columnName;
            }
        }
    }
    return longest;
}

// The period a remote run really uses: the requested interval, but never below what the sensors
// and the memory allow. The check, the description and the command all call this, so they agree
// with one another.
double ZIVATarvikSource::GetRemotePeriod(const GCollectionRecord& record)
{
    return std::max(record.GetDeltaT(),
                    GetMinimumMeasurementPeriod(record.GetDuration(), record.GetSampleAtZero(),
                                                record.GetTriggerEnabled()));
}

// Goes from the strict to the mild: first conditions that refuse the set-up with a message, then
// questions the user can answer with no, and finally notes that no longer change the result.
// Nothing is sent to the interface here; DoRemoteSetup does that.
bool ZIVATarvikSource::IsRemoteSetupOK()
{
    const GCollectionRecord* record = RecordOf(GetDUDBrain(false));
    if (!GUtils::Assert(record != nullptr, __FILE__, "ZIVATarvikSource::IsRemoteSetupOK", __LINE__))
        return false;
    const std::vector<ZIVASensor*> sensors = GetRemoteSensors();
    if (sensors.empty())
    {
        GUtils::MessageBoxW(Text(L"ZUZI_NO_REMOTE_SENSORS_CONNECTED"));
        return false;
    }
    const double period = GetRemotePeriod(*record);
    // Part of a sample is not counted: 10 s at 0.3 s gives 33 points per channel. Three sensors
    // then need 99 points in total, which is compared with the memory below.
    const double pointsPerChannel = std::trunc(record->GetDuration() / period);
    const int mode = record->GetCollectMode();
    // Besides time-based runs, selected events are accepted, but only when the record does not ask
    // for the event time as well.
    if (mode != GCollectionRecord::kTimeBased &&
        !(mode == GCollectionRecord::kSelectedEvents && !record->GetSelectedEventTime()))
    {
        GUtils::MessageBoxW(Text(L"ZUZI_COLLECT_NOT_TIME_BASED_OR_SELECTED_EVENTS"));
        return false;
    }
    // Tests the interval as requested. The value from GetRemotePeriod would not show the problem,
    // since it may already have been raised to the minimum.
    if (record->GetDeltaT() < kShortestRemoteInterval)
    {
        GUtils::MessageBoxW(Text(L"ZUZI_TARVIK_REMOTE_TOO_FAST"));
        return false;
    }
    const double total = static_cast<double>(sensors.size()) * pointsPerChannel;
    // A period of nothing or no number asks for more points than any memory.
    if (!(total <= GetMaxStoredPoints()))
    {
        std::wstring message = Fill(Text(L"ZUZI_TOO_MANY_REMOTE_POINTS"),
                                    L"ZUZI_TOO_MANY_REMOTE_POINTS_TOTAL", CountText(total));
        message = Fill(message, L"ZUZI_TOO_MANY_REMOTE_POINTS_MAX", CountText(GetMaxStoredPoints()));
        GUtils::MessageBoxW(message);
        return false;
    }
    bool ok = true;
    // The question appears only when the battery status is not good. A no clears ok, and the later
    // questions and notes are then skipped.
    if (!IsBatteryStatusOK() && !GUtils::YesNo(Text(L"ZUZI_BAD_BATTERY_IN_REMOTE_SETUP")))
        ok = false;
    if (ok && mode == GCollectionRecord::kSelectedEvents && record->GetSEAverageData() &&
        !GUtils::YesNo(Fill(Text(L"ZUZI_NO_AVERAGE_ON_REMOTE"), L"ZUZI_NO_AVERAGE_ON_REMOTE_SUB",
                            Text(L"ZUZI_DATA_COLLECT_AVERAGE_DATA_SECONDS"))))
        ok = false;
    if (ok)
    {
        std::wstring name;
        const double warmUp = GetLongestWarmupTime(&name);
        // A warm-up above 0 also guarantees that GetLongestWarmupTime has set the name used in the
        // message.
        if (warmUp > 0)
        {
            std::wstring message =
                Text(IsOldRemoteFirmware() ? L"ZUZI_LONG_WARMUP_WARNING" : L"ZUZI_LONG_WARMUP_WARNING_NEWER");
            message =
                Fill(message, L"ZUZI_WARMUPTIME_SUB", GTextUtils::ConvertNumberToString(warmUp, 3, 0, true));
            GUtils::MessageBoxW(Fill(message, L"ZUZI_WARMUP_SENSOR_SUB", name));
        }
        // This is a note only: a time-based run with a trigger is still accepted.
        if (mode == GCollectionRecord::kTimeBased && record->GetTriggerEnabled())
            GUtils::MessageBoxW(Text(L"ZUZI_CANT_DO_REMOTE_TRIGGER"));
    }
    return ok;
}

bool ZIVATarvikSource::RunRemoteSetupDialog()
{
    return GDialogs::DoTarvikRemoteSetupDlg(this);
}

// Sends the complete set-up in a fixed order: wake and reset, power, the archive of column names,
// the sensors with their equations, the warm-up time, and last the command that describes the run.
// Each step runs only if the one before it gave no negative result, so a failure ends the
// sequence, but what was already sent is not undone.
bool ZIVATarvikSource::DoRemoteSetup()
{
    if (IsDoingLiveReadouts() || IsCollecting())
        return false;
    const GCollectionRecord* record = RecordOf(GetDUDBrain(false));
    if (!GUtils::Assert(record != nullptr, __FILE__, "ZIVATarvikSource::DoRemoteSetup", __LINE__))
        return false;
    const std::vector<ZIVASensor*> sensors = GetRemoteSensors();
    // The cheap tests stand first, so the connection is tested only when there is an open device
    // and at least one sensor. The test reports success as 0.
    if (!mDeviceIO || !mDeviceIO->IsOpen() || sensors.empty() || DUDTestConnection() != 0)
        return false;

    const StWaitCursor waiting;
    WakeInterface();
    ResetInterface();
    int result = PowerAlwaysOn();
    // The names are stored after the reset and before the sensors are set up. DoRetrieveRemoteData
    // later reads them back as the headings of the run.
    if (result >= 0)
        result = ArchiveRemoteColumnInformation(GetRemoteColumnInformation());
    double warmUp = 0;
    for (const ZIVASensor* sensor : sensors)
    {
        // On the first pass this catches a failure of the power or archive step, so no sensor is
        // set up after one.
        if (result < 0)
            break;
        // The longest warm-up of all sensors is gathered here and sent once after the loop, also
        // when it is 0.
        warmUp = std::max(warmUp, sensor->GetSensorMapRecord().warmUpTime);
        result = Send(Tarvik::MakeRemoteSetupCommandForSensor(sensor), GetCommandDelay());
        if (result < 0)
            break;
        // Sensors whose values need no equation have none to send.
        const std::string equation = Tarvik::MakeRemoteEquationCommandForSensor(sensor);
        if (!equation.empty())
            result = Send(equation, GetCommandDelay());
    }
    if (result >= 0)
        result = SendNumbers({102, warmUp}, GetCommandDelay());
    if (result >= 0)
    {
        // The bare command stays as it is for selected events outside entry mode. Time-based runs
        // and entry mode replace it with their own four numbers.
        std::vector<double> command = {3};
        if (record->GetCollectMode() == GCollectionRecord::kTimeBased)
        {
            // The requested samples are limited to each sensor's share of the memory: if it held
            // 12000 points, five sensors could store 2400 each, and a request for 5000 would be
            // sent as 2400.
            const double points =
                std::min(static_cast<double>(record->GetNumSamples()),
                         static_cast<double>(GetMaxStoredPoints()) / static_cast<double>(sensors.size()));
            command = {3, GetRemotePeriod(*record), points, 1};
        }
        else if (record->IsEntryMode())
            command = {3, 1, 99, 6};
        result = SendNumbers(command, GetCommandDelay());
    }
    return result >= 0;
}

// --- The texts of the set-up dialog ---

std::wstring ZIVATarvikSource::GetRemoteSetupInstructions()
{
    const GCollectionRecord* record = RecordOf(GetDUDBrain(false));
    // A missing record counts as not time-based, so the text is still complete and ends with the
    // fourth instruction.
    const bool timeBased = record && record->GetCollectMode() == GCollectionRecord::kTimeBased;
    return Text(L"ZUZI_TARVIK_REMOTE_SETUP_INSTRUCTIONS1") + L"\n\n" +
           Text(IsOldRemoteFirmware() ? L"ZUZI_TARVIK_REMOTE_SETUP_INSTRUCTIONS2"
                                      : L"ZUZI_TARVIK_REMOTE_SETUP_INSTRUCTIONS2_NEWER") +
           L"\n\n" +
           Text(timeBased ? L"ZUZI_TARVIK_REMOTE_SETUP_INSTRUCTIONS3"
                          : L"ZUZI_TARVIK_REMOTE_SETUP_INSTRUCTIONS4");
}

std::wstring ZIVATarvikSource::GetDescriptionForRemoteSettings()
{
    const GCollectionRecord* record = RecordOf(GetDUDBrain(false));
    if (!GUtils::Assert(record != nullptr, __FILE__, "ZIVATarvikSource::GetDescriptionForRemoteSettings",
                        __LINE__))
        return std::wstring();
    // Entry mode has neither rate nor duration to describe, so it returns before the sensors are
    // counted.
    if (record->IsEntryMode())
        return Text(L"ZUZI_NO_REMOTE_DESCRIPTION");
    const auto sensors = static_cast<unsigned>(GetRemoteSensors().size());
    // At least one sensor is needed because the memory is divided by this number below.
    if (!GUtils::Assert(sensors >= 1, __FILE__, "ZIVATarvikSource::GetDescriptionForRemoteSettings",
                        __LINE__))
        return std::wstring();
    const int unit = record->GetTimeUnit();
    // The period is converted to the record's unit before it is inverted: 0.5 s shown in minutes
    // is 1/120, so the rate reads 120 per minute.
    const double period = GTimeUtils::ConvertSecondsToUnits(GetRemotePeriod(*record), unit);
    const auto maximum = static_cast<unsigned>(GetMaxStoredPoints());
    const std::uint32_t samples = record->GetNumSamples();

    std::wstring rate = Fill(Text(L"ZUZI_REMOTE_RATE"), L"ZUZI_REMOTE_RATE_SUB1",
                             GTextUtils::ConvertNumberToString(1.0 / period, 3, 0, true));
    rate = Fill(rate, L"ZUZI_REMOTE_RATE_SUB2", GTimeUtils::GetTimeUnitString(unit, false, false));
    std::wstring duration =
        Fill(Text(L"ZUZI_REMOTE_DURATION"), L"ZUZI_REMOTE_DURATION_SUB1",
             GTextUtils::ConvertNumberToString(GTimeUtils::ConvertSecondsToUnits(record->GetDuration(), unit),
                                               3, 0, true));
    duration = Fill(duration, L"ZUZI_REMOTE_DURATION_SUB2", GTimeUtils::GetTimeUnitString(unit, false, true));
    // Shows what will really be stored: the requested samples or the sensor's whole share of the
    // memory, whichever is less.
    const std::wstring perSensor =
        Fill(Text(L"ZUZI_REMOTE_SAMPLESTOCOLLECT"), L"ZUZI_REMOTE_SAMPLESTOCOLLECT_SUB",
             GTextUtils::ConvertUnsignedToString(std::min(samples, maximum / sensors)));
    // The product is formed in 64 bits because it can pass the 32-bit range: 2,000,000,000 samples
    // from three sensors are 6,000,000,000. Once limited to the memory's size it fits the smaller
    // type again.
    const unsigned long long all = static_cast<unsigned long long>(samples) * sensors;
    const std::wstring total = Fill(Text(L"ZUZI_REMOTE_TOTALDATAPOINTS"), L"ZUZI_REMOTE_TOTALDATAPOINTS_SUB",
                                    GTextUtils::ConvertUnsignedToString(
                                        static_cast<unsigned>(std::min<unsigned long long>(all, maximum))));
    return rate + L"\n" + duration + L"\n" + perSensor + L"\n" + total;
}

// Writes one line per input sensor: channel, name, units if there are any, and a remark when
// remote collection does not support the sensor. It uses the input list, because GetRemoteSensors
// could leave out the very sensors that need the remark.
std::wstring ZIVATarvikSource::GetRemoteSupportText()
{
    std::wstring text;
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return text;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, kInputSensorCategory, GetID());
    for (const ZIVASensor* sensor : sensors)
    {
        SCalibrationRecord calibration;
        const std::wstring name =
            sensor->GetCurrentCalibrationRecord(&calibration) && !calibration.columnName.empty()
                ? calibration.columnName
                : sensor->GetSensorMapRecord().columnName;
        const std::wstring units = sensor->GetCurrentUnitsText();
        text +=
            GetChannelLongName(sensor->GetChannelIndex()) + Text(L"ZUZI_COLON") + Text(L"ZUZI_SPACE") + name;
        if (!units.empty())
            text += Text(L"ZUZI_SPACE") + units;
        if (!sensor->GetSensorMapRecord().userRemoteSupported)
            text += Text(L"ZUZI_SPACE") + Text(L"ZUZI_REMOTE_UNSUPPORTED");
        text += L"\n";
    }
    return text;
}

std::wstring ZIVATarvikSource::GetBatteryStatusText()
{
    // Only 0 and 1 have texts of their own; any other status, a value that is no number included,
    // is shown as the lowest battery state.
    const double status = GetLastStatusValue(2);
    const wchar_t* key = status == 0   ? L"ZUZI_BATTERY_OK"
                         : status == 1 ? L"ZUZI_BATTERY_LOW"
                                       : L"ZUZI_BATTERY_REALLY_LOW";
    return Fill(Text(L"ZUZI_TARVIKBATTERYSTATUS"), L"ZUZI_TARVIKBATTERYSTATUS_SUB", Text(key));
}

std::wstring ZIVATarvikSource::GetSensorCurrentText()
{
    const std::vector<ZIVASensor*> sensors = GetRemoteSensors();
    if (sensors.empty())
        return std::wstring();
    // A sensor the catalogue gives no current for is left out of the mean;
    // with none known, the current is unknown rather than not a number.
    double sum = 0;
    int known = 0;
    for (const ZIVASensor* sensor : sensors)
        if (const double current = sensor->GetSensorMapRecord().averageCurrent; std::isfinite(current))
        {
            sum += current;
            ++known;
        }
    if (known == 0)
        return Text(L"ZUZI_SENSORCURRENTUNKNOWN");
    // The mean is taken over the known sensors: currents of 10, unknown and 20 give 15, not 10.
    // The return above ensures that known is not 0 here.
    return Fill(Text(L"ZUZI_SENSORCURRENTREQUIREMENTS"), L"ZUZI_SENSORCURRENTREQUIREMENTS_SUB",
                GTextUtils::ConvertNumberToString(sum / known, 1, 1, true));
}

std::wstring ZIVATarvikSource::GetWarmupTimeText()
{
    const double warmUp = GetLongestWarmupTime(nullptr);
    // With no warm-up needed the text is empty, so the dialog has nothing to show rather than a
    // time of 0.
    if (!(warmUp > 0))
        return std::wstring();
    return Fill(Text(L"ZUZI_WARMUPTIME"), L"ZUZI_WARMUPTIME_SUB",
                GTextUtils::ConvertNumberToString(warmUp, 3, 0, true));
}

bool ZIVATarvikSource::IsOldRemoteFirmware()
{
    // Compared as written: a version held as 6.06269999 is the 6.0627 the
    // interface reports.
    return AsWritten(kFirstNewRemoteFirmware) > AsWritten(GetLastStatusValue(0));
}

// --- Finding and reading a stored run ---

void ZIVATarvikSource::CheckRemoteDataAvailable()
{
    // A run is judged only when the source is idle and a complete status is at hand. This exit
    // does not set mRemoteDataChecked, so "not available" here does not count as a finished check.
    if (IsCollecting() || IsDoingLiveReadouts() || IsUpdatingFirmware() ||
        GetLastStatusCount() != kStatusValueCount)
    {
        mRemoteDataAvailable = false;
        return;
    }
    // A state that cannot be converted is taken as 0, which has none of the stored-run bits.
    int state = 0;
    if (!Tarvik::ConvertReplyNumberToInt(GetLastStatusValue(13), &state))
        state = 0;
    // A run still in progress is stopped first, and then the status has to be fetched again: the
    // old state 3 would fail the bit test below and the data collected so far would go unnoticed.
    if (state == kRunningState)
    {
        Send(std::string(Tarvik::kStopCommand), kStopDelayMs);
        if (!GetStatus() || !Tarvik::ConvertReplyNumberToInt(GetLastStatusValue(13), &state))
        {
            mRemoteDataAvailable = false;
            return;
        }
    }
    GUtils::Trace(L"IsRemoteDataAvailable nState = " + std::to_wstring(state) + L" nTrigger " +
                      GTextUtils::ConvertNumberToString(GetLastStatusValue(5), 3, 0, false) + L" nFirst " +
                      GTextUtils::ConvertNumberToString(GetLastStatusValue(14), 3, 0, false) + L" nLast " +
                      GTextUtils::ConvertNumberToString(GetLastStatusValue(15), 3, 0, false),
                  __FILE__, "ZIVATarvikSource::CheckRemoteDataAvailable", __LINE__);
    // Both bits are required: a state of 0x24 or 0x25 means a run is waiting, while 0x20 or 0x04
    // alone does not.
    mRemoteDataAvailable = (state & kStoredRunBits) == kStoredRunBits;
    mRemoteDataChecked = true;
}

// Asks channels 1 to 6 one after another whether they hold data. Any failure on the way returns an
// empty list, even if earlier channels had answered, so a caller never works with a partial list
// but cannot tell a failure from an empty memory either.
std::vector<int> ZIVATarvikSource::GetChannelsWithRemoteData()
{
    std::vector<int> channels;
    if (!mDeviceIO || !mDeviceIO->IsOpen() || IsCollecting() || IsDoingLiveReadouts())
        return channels;
    mDeviceIO->Message(Msg::kTransportStatus, nullptr);
    mDeviceIO->Message(Msg::kTransportTextMode, nullptr);
    ZIVATarvikTextInputStream stream(this);
    for (int channel = 1; channel <= 6; ++channel)
    {
        WakeInterface();
        if (Send(Tarvik::MakeChannelStatusCommand(channel, 1), GetCommandDelay()) < 0 ||
            stream.AppendAvailableBytes() < 0)
            return {};
        int tries = 0;
        // Waiting for the first block works only because each reply is taken off the stream before
        // the next channel is asked; a reply left there would be read as the next channel's
        // answer.
        while (stream.GetNumBlocks() == 0)
        {
            if (++tries > kChannelStatusTries)
                return {};
            GUtils::Sleep(10);
            if (stream.AppendAvailableBytes() < 0)
                return {};
        }
        std::vector<double> numbers;
        stream.ProcessNextRecord(numbers);
        // Only a reply of exactly three numbers with a positive first one counts the channel in.
        if (numbers.size() == 3 && numbers[0] > 0)
            channels.push_back(channel);
    }
    return channels;
}

std::wstring ZIVATarvikSource::RemoteErrorText(const wchar_t* key)
{
    return Fill(Text(key), L"ZUZI_REMOTE_SOURCE", GetSourceDescription(false));
}

// Reads the stored run into one new ZIVARemoteDataInfo and adds it to runs. The early returns add
// nothing and say why in the message. After that a run is always added, even an incomplete one,
// and an empty message is the only sign of a complete retrieval. The new object is handed out as a
// raw pointer, so whoever holds runs has to delete it.
void ZIVATarvikSource::DoRetrieveRemoteData(std::vector<ZIVARemoteDataInfo*>& runs, std::wstring& message)
{
    // A failed connection test is turned into a count of 0, so both cases share the first message.
    // A count that is no number passes that comparison and is caught by the range test.
    const double stored = DUDTestConnection() == 0 ? GetLastStatusValue(15) : 0.0;
    if (stored == 0)
    {
        message = RemoteErrorText(L"ZUZI_COULD_NOT_CONNECT_FOR_REMOTE");
        return;
    }
    // The count sizes the time column: a status that says more than the
    // memory holds (or no number) is not believed.
    if (!(stored > 0 && stored <= GetMaxStoredPoints()))
    {
        GUtils::Trace(L"Stored point count out of range: " +
                          GTextUtils::ConvertNumberToString(stored, 3, 0, false),
                      __FILE__, "ZIVATarvikSource::DoRetrieveRemoteData", __LINE__);
        message = RemoteErrorText(L"ZUZI_NO_REMOTE_POINTS");
        return;
    }
    const int points = static_cast<int>(stored);

    mDeviceIO->Message(Msg::kTransportStatus, nullptr);
    mDeviceIO->Message(Msg::kTransportTextMode, nullptr);
    WakeInterface();
    PowerAlwaysOn();
    ZIVATarvikTextInputStream stream(this);
    const std::vector<int> channels = GetChannelsWithRemoteData();

    ZIVARemoteDataInfo prepared;
    // A nonzero result means the exchange itself failed, and no run is handed over. A missing or
    // unreadable archive returns 0 with no columns instead, and default columns are made at the
    // end.
    if (GetArchivedRemoteColumnInformation(prepared.columns) != 0)
    {
        message = RemoteErrorText(L"ZUZI_COULD_NOT_GET_ARCHIVED_NAMES");
        PowerAlwaysOn();
        return;
    }
    const bool archived = !prepared.columns.empty();

    double interval = GetLastStatusValue(4);
    // Times begin at 0 unless one of the cases below changes it. Numbered events count 1, 2, 3. An
    // archived run whose first column does not have extraFlag1 set begins one interval later: with
    // 0.5 s it gives 0.5, 1.0, 1.5.
    double start = 0;
    if (GetLastStatusValue(5) == kNumberedEventsTrigger)
    {
        interval = 1;
        start = 1;
        Send(std::string(Tarvik::kStopCommand), GetCommandDelay());
    }
    else if (archived && !prepared.columns.front().extraFlag1)
        start = interval;
    // An interval that cannot be gives no times: the values come without.
    const bool timed = ZIVARemoteDataInfo::IsUsableInterval(interval);
    if (!timed)
        GUtils::Trace(L"Stored run's sample interval out of range: " +
                          GTextUtils::ConvertNumberToString(interval, 3, 0, false),
                      __FILE__, "ZIVATarvikSource::DoRetrieveRemoteData", __LINE__);
    std::vector<double> times(timed ? static_cast<std::size_t>(points) : 0);
    // Each time is calculated from its index and not by adding to the one before, so rounding
    // errors do not build up over a long run.
    for (std::size_t i = 0; i < times.size(); ++i)
        times[i] = start + static_cast<double>(i) * interval;
    // The time column goes in even when it is empty. It holds index 0, which is why channel c is
    // written to values[c + 1] further down.
    prepared.values.push_back(std::move(times));

    GProgressMonitor progress(false);
    progress.mHeading =
        Fill(Text(L"ZUZI_REMOTE_PROGRESS"), L"ZUZI_REMOTE_PROGRESS_SUB", GetSourceDescription(false));
    progress.mMaximum = points;
    progress.OSSetMaximum();
    progress.Show();

    // A column for every channel from the start: a transfer that brings
    // nothing still hands over one per channel.
    prepared.values.resize(1 + channels.size());
    // Wide enough that no first position the interface reports overflows
    // the range asked for.
    int first = 0;
    Tarvik::ConvertReplyNumberToInt(GetLastStatusValue(14), &first);
    long position = first;
    int received = 0;
    std::wstring error;
    const auto channelCount = static_cast<int>(channels.size());
    // Each round asks every channel for the same block of points and then stores all the answers
    // together. A run of 250 points takes rounds of 100, 100 and 50. Any error text ends the loop,
    // and what earlier rounds stored is kept.
    while (received < points && error.empty())
    {
        const int k = std::min(kBlockPoints, points - received);
        // With no channels there is nothing to wait for, so the round counts as timed out at once
        // and ends with the timeout message.
        bool timedOut = channels.empty();
        // The answers pile up in the stream during a round, so after the request to channel number
        // j the wait is for j blocks in all, not for one.
        for (int j = 1; j <= channelCount && !timedOut; ++j)
        {
            if (Send(Tarvik::MakeRemoteDataRequestCommand(channels[static_cast<std::size_t>(j - 1)], position,
                                                          position + k - 1),
                     GetCommandDelay()) < 0 ||
                Send(std::string(Tarvik::kFetchRemoteDataCommand), GetCommandDelay()) < 0)
            {
                timedOut = true;
                break;
            }
            int tries = 0;
            // The tries measure silence, not the length of the transfer: each time the byte count
            // changes they begin again at 0, so a slow reply that keeps arriving is not cut off.
            int lastCount = stream.GetByteCount();
            while (stream.GetNumBlocks() < j)
            {
                if (stream.AppendAvailableBytes() < 0)
                {
                    timedOut = true;
                    break;
                }
                if (stream.GetByteCount() != lastCount)
                {
                    lastCount = stream.GetByteCount();
                    tries = 0;
                }
                // Tested again right after the bytes were fetched, so a finished block does not
                // cost another pause or a try.
                if (stream.GetNumBlocks() >= j)
                    break;
                if (++tries > mRemoteReplyTries)
                {
                    timedOut = true;
                    break;
                }
                GUtils::Sleep(10);
            }
        }
        // The blocks are counted before the records are processed, because the test for silence
        // needs to know what had arrived. Processing them also readies the stream for the next
        // round, whose count begins at one block again.
        const int blocks = stream.GetNumBlocks();
        std::vector<std::vector<double>> lists;
        stream.ProcessAllRecords(lists);
        // Blocks that came, but not one per channel, are the wrong count
        // rather than silence.
        if (timedOut && blocks == 0)
        {
            error = RemoteErrorText(L"ZUZI_REMOTE_TIMEOUT");
            break;
        }
        // Without exactly one list per channel it is unknown which channel a list belongs to, so
        // nothing from this round is stored.
        if (static_cast<int>(lists.size()) != channelCount)
        {
            std::wstring text = Fill(RemoteErrorText(L"ZUZI_BAD_NUM_REMOTE_BLOCKS"),
                                     L"ZUZI_BAD_NUM_REMOTE_BLOCKS_EXPECTED", std::to_wstring(channelCount));
            error = Fill(text, L"ZUZI_BAD_NUM_REMOTE_BLOCKS_FOUND", std::to_wstring(lists.size()));
            break;
        }
        // At most k values of each list, all lists as long as the longest
        // (NaN after a short one), so that every column stays in step with
        // the others and with the time column. Blocks that add nothing are
        // short lists (k is at least 1 and there is a list per channel), so
        // they end the loop below as any short list does.
        std::size_t taken = 0;
        bool shortList = false;
        for (std::vector<double>& list : lists)
        {
            // Suppose 50 points were asked for and two channels sent 50 and 30. Then taken is 50,
            // the second list is filled up with 20 NaN values, and shortList ends the loop with
            // the timeout message after this block is stored.
            if (list.size() > static_cast<std::size_t>(k))
                list.resize(static_cast<std::size_t>(k));
            shortList = shortList || list.size() < static_cast<std::size_t>(k);
            taken = std::max(taken, list.size());
        }
        for (std::size_t c = 0; c < lists.size(); ++c)
        {
            lists[c].resize(taken, std::numeric_limits<double>::quiet_NaN());
            prepared.values[c + 1].insert(prepared.values[c + 1].end(), lists[c].begin(), lists[c].end());
        }
        received += static_cast<int>(taken);
        // The next request starts after the points actually taken, so position and received always
        // move together.
        position += static_cast<long>(taken);
        progress.SetValue(static_cast<std::uint32_t>(received));
        progress.Update();
        if (shortList)
            error = RemoteErrorText(L"ZUZI_REMOTE_TIMEOUT");
    }
    // A run handed over short must say so: the controller erases the
    // interface's memory only after a complete retrieval.
    if (error.empty() && received < points)
        error = RemoteErrorText(L"ZUZI_REMOTE_TIMEOUT");
    // This can happen without any request: a reported count of 0.5 passes the range test but
    // becomes 0 points, so the loop never runs.
    if (error.empty() && received == 0)
        error = RemoteErrorText(L"ZUZI_NO_REMOTE_POINTS");
    // The interval message is put in front of any other error, so neither is lost. It also keeps
    // the message from being empty when the values arrived but their times are missing.
    if (!timed)
        error = RemoteErrorText(L"ZUZI_REMOTE_BAD_INTERVAL") + (error.empty() ? L"" : L"\n" + error);
    message = error;

    // Without archived names, one time column and one column per channel are made up, in the order
    // of prepared.values.
    if (!archived)
    {
        ZIVARemoteColumnInfo time;
        time.name = Text(L"ZUZI_TIME");
        time.shortName = Text(L"ZUZI_SHORT_TIME");
        time.units = Text(L"ZUZI_SECONDS_ABBREVIATION");
        time.timeColumn = true;
        time.graphXColumn = true;
        prepared.columns.push_back(time);
        for (std::size_t c = 1; c < prepared.values.size(); ++c)
        {
            ZIVARemoteColumnInfo column;
            column.name = Text(L"ZUZI_REMOTE_DATA_COLUMN_NAME");
            column.shortName = Text(L"ZUZI_REMOTE_DATA_COLUMN_SHORTNAME");
            column.graphThisColumn = true;
            prepared.columns.push_back(column);
        }
    }
    prepared.description = GetSourceDescription(false);
    // The contents are moved, so prepared must not be used after this line.
    runs.push_back(new ZIVARemoteDataInfo(std::move(prepared)));
    PowerAlwaysOn();
}

void ZIVATarvikSource::ProtectRemoteData()
{
    WakeInterface();
    Send(std::string(Tarvik::kClearRemoteDataCommand), GetCommandDelay());
    Send(std::string(Tarvik::kProtectRemoteDataCommand), GetCommandDelay());
    // A failure is only traced; the caller gets no sign of it.
    if (!IsRemoteDataAvailable())
        GUtils::Trace(L"Error writing command s{5,-2}!", __FILE__, "ZIVATarvikSource::ProtectRemoteData",
                      __LINE__);
}

void ZIVATarvikSource::ClearRemoteData()
{
    // Clearing goes in two stages. First the clear command is sent and the list with the column
    // names is deleted; if a run is still reported after that, the whole interface is
    // reinitialized. A failure of that too is only traced.
    if (IsRemoteDataAvailable())
    {
        Send(std::string(Tarvik::kClearRemoteDataCommand), GetCommandDelay());
        int count = 0;
        bool special = false;
        // The number of lists is also the number of the last one, which is where
        // ArchiveRemoteColumnInformation puts the names. The last list is deleted only if its
        // markers show that it is the program's own; any other list there is left alone.
        if (GetNumberOfDataLists(&count) == 0 && CheckForSpecialDataList(count, &special) == 0 && special)
            DeleteSpecialDataList(count);
    }
    if (IsRemoteDataAvailable())
    {
        ReinitializeInterface();
        if (IsRemoteDataAvailable())
            GUtils::Trace(L"Could not reset remote available!", __FILE__, "ZIVATarvikSource::ClearRemoteData",
                          __LINE__);
    }
}

// --- Data lists ---

int ZIVATarvikSource::QueryDataList(const std::string& command, int delayMs, int replyBytes,
                                    std::vector<double>& numbers, bool* complete)
{
    // Sends a command and collects a reply of known length. Callers have to look at two things: a
    // negative result means the exchange failed, while 0 with *complete false means that too few
    // bytes came and numbers is empty.
    numbers.clear();
    *complete = false;
    if (!mDeviceIO || !mDeviceIO->IsOpen())
        return -1;
    // What waits from before would be read as this reply.
    mDeviceIO->ClearIO();
    const int sent = Send(command, delayMs);
    if (sent < 0)
        return sent;
    // The extra byte stays zero, so the text given to ParseReply is always terminated.
    std::vector<char> reply(static_cast<std::size_t>(replyBytes) + 1, '\0');
    // The longer timeout applies to this reply only. No path leaves the method between here and
    // the place where the old value is put back; keep it so when adding exits.
    const int saved = mDeviceIO->GetReadTimeoutMs();
    mDeviceIO->SetReadTimeoutMs(kReplyReadTimeoutMs);
    int got = 0;
    int result = 0;
    while (got < replyBytes)
    {
        // The reply may come in pieces. On the way in count is the number of bytes still wanted,
        // afterwards the number that came, and each piece is put behind the ones before it.
        int count = replyBytes - got;
        result =
            mDeviceIO->Read(reinterpret_cast<unsigned char*>(reply.data()) + got, &count, replyBytes - got);
        // A read that brings nothing ends the loop without being an error, and the reply is then
        // reported as incomplete.
        if (result != 0 || count <= 0)
            break;
        got += std::min(count, replyBytes - got);
    }
    mDeviceIO->SetReadTimeoutMs(saved);
    if (result < 0)
        return result;
    if (got == replyBytes)
    {
        *complete = true;
        Tarvik::ParseReply(reply.data(), numbers);
    }
    return 0;
}

int ZIVATarvikSource::GetNumberOfDataLists(int* count)
{
    if (!GUtils::Assert(count != nullptr, __FILE__, "ZIVATarvikSource::GetNumberOfDataLists", __LINE__))
        return -1;
    std::vector<double> numbers;
    bool complete = false;
    const int result = QueryDataList(std::string(Tarvik::kNumberOfDataListsCommand), GetSlowCommandDelay(),
                                     kCountReplyBytes, numbers, &complete);
    if (result != 0)
        return result;
    int value = 0;
    // The number of lists is the fifth number of the reply. *count is written only on success, so
    // a caller's value survives a failure.
    if (!complete || numbers.size() < 5 || !Tarvik::ConvertReplyNumberToInt(numbers[4], &value))
        return -1;
    *count = value;
    return 0;
}

// Reads the list's description and compares it with the two marker numbers. An incomplete reply
// leaves numbers empty, so it counts as "not special" with result 0 and not as a failure.
int ZIVATarvikSource::CheckForSpecialDataList(int list, bool* isSpecial)
{
    if (!GUtils::Assert(isSpecial != nullptr, __FILE__, "ZIVATarvikSource::CheckForSpecialDataList",
                        __LINE__))
        return -1;
    *isSpecial = false;
    std::vector<double> numbers;
    bool complete = false;
    const int result = QueryDataList(Tarvik::MakeDataList911Command(2, list), GetSlowCommandDelay(),
                                     kSpecialReplyBytes, numbers, &complete);
    if (result != 0)
        return result;
    *isSpecial = numbers.size() == 2 && numbers[0] == Tarvik::kSpecialDataListMarkerA &&
                 numbers[1] == Tarvik::kSpecialDataListMarkerB;
    return 0;
}

// The key command has to go out before the delete command, and a failure of the first prevents the
// second.
int ZIVATarvikSource::DeleteSpecialDataList(int list)
{
    const int result = Send(Tarvik::MakeDataListKeyCommand(), GetSlowCommandDelay());
    if (result < 0)
        return result;
    // Send may return a positive number on success; the minimum turns that into 0, because callers
    // test for exactly 0.
    return std::min(0, Send(Tarvik::MakeDataList911Command(11, list), GetSlowCommandDelay()));
}

// Makes a list with room for count values and gives it the two markers by which
// CheckForSpecialDataList later recognizes it.
int ZIVATarvikSource::CreateSpecialDataList(int count)
{
    const int result = Send(Tarvik::MakeDataListKeyCommand(), GetSlowCommandDelay());
    if (result < 0)
        return result;
    return std::min(0, Send(Tarvik::MakeDataList941Command(count, Tarvik::kSpecialDataListMarkerA,
                                                           Tarvik::kSpecialDataListMarkerB),
                            GetSlowCommandDelay()));
}

int ZIVATarvikSource::WaitForInterfaceReady()
{
    const std::uint32_t begun = GTimeUtils::GetMilliseconds();
    for (;;)
    {
        // The unsigned subtraction stays right when the millisecond count wraps: from 4294967000
        // to 704 it gives 1000.
        if (GTimeUtils::GetMilliseconds() - begun > kReadyWaitMs)
            return -1;
        std::vector<double> numbers;
        bool complete = false;
        const int result = QueryDataList(std::string(Tarvik::kFetchCommand), GetCommandDelay(),
                                         kReadyReplyBytes, numbers, &complete);
        if (result != 0)
            return result;
        // A short reply is asked again until the time is up: the caller
        // writes only after the interface said it is ready.
        if (!complete)
            continue;
        // A complete reply without a number is a failure at once. A first number other than 0
        // means not ready yet, and the loop asks again.
        if (numbers.empty())
            return -1;
        if (numbers[0] == 0)
            return 0;
    }
}

int ZIVATarvikSource::WriteDataListValues(int list, const std::vector<double>& values)
{
    int result = -1;
    // Sends the values in steps of 40, each command with its starting position: 95 values go out
    // from 0, 40 and 80. Since result starts at -1, an empty vector is reported as a failure.
    for (std::size_t position = 0; position < values.size(); position += 40)
    {
        result = Send(Tarvik::MakeDataList942Command(list, position, values), GetSlowCommandDelay());
        if (result < 0)
            return result;
        result = 0;
    }
    return result;
}

int ZIVATarvikSource::GetDataListSize(int list, int* size)
{
    if (!GUtils::Assert(size != nullptr, __FILE__, "ZIVATarvikSource::GetDataListSize", __LINE__))
        return -1;
    std::vector<double> numbers;
    bool complete = false;
    const int result = QueryDataList(Tarvik::MakeDataList944Command(list), GetCommandDelay(), kSizeReplyBytes,
                                     numbers, &complete);
    if (result != 0)
        return result;
    int value = 0;
    if (!complete)
        return -1;
    // The size says how much is read next: a list cannot hold more than the
    // memory, and anything else is a garbled reply.
    if (numbers.empty() || !Tarvik::ConvertReplyNumberToInt(numbers[0], &value) || value < 0 ||
        value > GetMaxStoredPoints())
        return -1;
    *size = value;
    return 0;
}

// Returns 0 also when the reply was incomplete, with values left empty, so callers have to check
// for that. The size is tested before use because it determines the length of the reply buffer.
int ZIVATarvikSource::GetDataListValues(int list, int size, std::vector<double>& values)
{
    values.clear();
    if (size < 0 || size > GetMaxStoredPoints())
        return -1;
    std::vector<double> numbers;
    bool complete = false;
    const int result = QueryDataList(Tarvik::MakeDataList945Command(list), GetCommandDelay(),
                                     kBytesPerListValue * size + kListReplyExtraBytes, numbers, &complete);
    if (result != 0)
        return result;
    values = std::move(numbers);
    return 0;
}

std::vector<double>
ZIVATarvikSource::MakeRemoteColumnArchive(const std::vector<ZIVARemoteColumnInfo>& columns)
{
    // The layout is the version number followed by each column's text as UTF-16 units, closed by a
    // 0. A single column whose text is "AB" would be stored as 1.1, 65, 66, 0.
    std::vector<double> values = {kArchiveVersion};
    for (const ZIVARemoteColumnInfo& column : columns)
    {
        std::wostringstream text;
        ZIVARemoteColumnInfo::WriteToStream(text, column);
        AppendUTF16(text.str(), values);
        values.push_back(0);
    }
    return values;
}

// Takes apart what MakeRemoteColumnArchive put together. The columns are gathered in a local
// vector and handed over only at the end, so any failure leaves the caller with an empty list and
// not with half of one.
int ZIVATarvikSource::ReadRemoteColumnArchive(const std::vector<double>& values,
                                              std::vector<ZIVARemoteColumnInfo>& columns)
{
    columns.clear();
    if (values.empty() || !ZIVABrain::IsRemoteVersionValid(values.front()))
        return -1;
    std::vector<ZIVARemoteColumnInfo> read;
    std::vector<unsigned> units;
    for (std::size_t i = 1; i < values.size(); ++i)
    {
        const double value = values[i];
        // A 0 closes a column: the units gathered so far are decoded and read, and the collection
        // starts afresh for the next one. Everything else has to be a whole number from 1 to
        // 0xFFFF, so fractions, negative numbers and NaN reject the archive.
        if (value == 0)
        {
            std::wstring text;
            if (!DecodeUTF16(units, text))
                return -1;
            units.clear();
            std::wistringstream stream(GTextUtils::OSConvertLineEndings(text));
            ZIVARemoteColumnInfo column;
            ZIVARemoteColumnInfo::ReadFromStream(stream, column);
            read.push_back(column);
        }
        else if (value >= 1 && value <= 0xFFFF && value == std::trunc(value))
            units.push_back(static_cast<unsigned>(value));
        else
            return -1;
    }
    // Units left over mean that the last column has no closing 0, so the archive was cut off and
    // is rejected.
    if (!units.empty())
        return -1;
    columns = std::move(read);
    return 0;
}

// Replaces the column names kept in the interface: delete the old special list if there is one,
// create a new one of the right size, wait, write, and finish with the closing command. A nonzero
// result skips all later steps.
int ZIVATarvikSource::ArchiveRemoteColumnInformation(const std::vector<ZIVARemoteColumnInfo>& columns)
{
    const std::vector<double> values = MakeRemoteColumnArchive(columns);
    int lists = 0;
    int result = GetNumberOfDataLists(&lists);
    if (result != 0)
        return result;
    bool special = false;
    // Only the last list is checked, since that is where a new list is placed.
    result = CheckForSpecialDataList(lists, &special);
    if (result == 0 && special)
    {
        result = DeleteSpecialDataList(lists);
        // Keeps lists equal to the number of lists present. With three lists of which the last is
        // special, it goes to 2 here and back to 3 below, the number of the new list. With two
        // ordinary lists it goes straight to 3.
        --lists;
    }
    if (result == 0)
        result = CreateSpecialDataList(static_cast<int>(values.size()));
    ++lists;
    // The values may be written only after the interface reports that it is ready, because
    // creating the list can take time.
    if (result == 0)
        result = WaitForInterfaceReady();
    if (result == 0)
        result = WriteDataListValues(lists, values);
    if (result == 0)
        result = std::min(0, Send(Tarvik::MakeDataList943Command(lists), GetCommandDelay()));
    return result;
}

// Gives the names stored with the run. A result of 0 with no columns means that there is no usable
// archive, and the caller then makes default names; a nonzero result is kept for a failed
// exchange.
int ZIVATarvikSource::GetArchivedRemoteColumnInformation(std::vector<ZIVARemoteColumnInfo>& columns)
{
    columns.clear();
    int lists = 0;
    int result = GetNumberOfDataLists(&lists);
    if (result != 0)
        return result;
    bool special = false;
    result = CheckForSpecialDataList(lists, &special);
    if (result != 0 || !special)
        return result;
    int size = 0;
    // Any failure to get the size, a failed exchange included, is treated as a missing archive, so
    // the run itself can still be read.
    if (GetDataListSize(lists, &size) != 0)
    {
        GUtils::Trace(L"The archive of column names has no usable size; default names are used.", __FILE__,
                      "ZIVATarvikSource::GetArchivedRemoteColumnInformation", __LINE__);
        return 0;
    }
    std::vector<double> values;
    result = GetDataListValues(lists, size, values);
    if (result != 0)
        return result;
    // An empty reply is passed over without a trace. If the values cannot be read,
    // ReadRemoteColumnArchive has already emptied the columns, so returning 0 still leads to
    // default names.
    if (!values.empty() && ReadRemoteColumnArchive(values, columns) != 0)
        GUtils::Trace(L"The archive of column names cannot be read; default names are used.", __FILE__,
                      "ZIVATarvikSource::GetArchivedRemoteColumnInformation", __LINE__);
    return 0;
}
