#include "Tarvik.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SAnalogOutSettings.h"
#include "SCalibrationRecord.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <locale>
#include <sstream>

namespace
{
// The C library's white space in the classic locale.
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// No number of the C library's form holds one of these.
bool EndsNumber(char c)
{
    return c == '\0' || c == ',' || c == '{' || c == '}' || IsBlank(c);
}

// Reads the number at text as the C library reads a double, with "." as the
// decimal point whatever the user's locale; returns how many characters it
// took (0 for none). Only the characters up to the next separator are read,
// so a long reply is read once however many numbers it holds.
std::size_t ReadNumber(const char* text, double* value)
{
    const char* end = text;
    while (!EndsNumber(*end))
        ++end;
    const auto length = static_cast<std::size_t>(end - text);
    char shortCopy[64];
    std::string longCopy;
    const char* copy = shortCopy;
    if (*end == '\0')
        copy = text;
    else if (length < sizeof shortCopy)
    {
        std::memcpy(shortCopy, text, length);
        shortCopy[length] = '\0';
    }
    else
    {
        longCopy.assign(text, length);
        copy = longCopy.c_str();
    }
    char* stop = nullptr;
    *value = GTextUtils::ParseNarrowNumber(copy, &stop);
    return stop ? static_cast<std::size_t>(stop - copy) : 0;
}

const char* Parse(const char* text, std::vector<double>& numbers)
{
    numbers.clear();
    if (text == nullptr)
        return nullptr;
    const char* result = text;
    const char* p = text;
    while (*p == '{' || IsBlank(*p))
        ++p;
    while (*p != '\0' && *p != '}')
    {
        while (IsBlank(*p) || *p == ',')
        {
            if (p[1] == '}')
                result = p + 1;
            ++p;
        }
        if (*p == '\0' || *p == '}')
            return result;
        double value = 0;
        const std::size_t taken = ReadNumber(p, &value);
        if (taken == 0)
            return result;
        numbers.push_back(value);
        p += taken;
        if (*p == '}')
            result = p;
    }
    return result;
}

std::string Command(std::initializer_list<double> numbers)
{
    return Tarvik::MakeCommandFromNumbers(std::vector<double>(numbers));
}

bool CheckText(const char* text, const char* function)
{
    return GUtils::Assert(text != nullptr, __FILE__, function, __LINE__);
}

// Rounds half up to a whole number. The tolerance keeps a half written in
// decimal (0.00125 s in steps of 0.0001 s) from rounding down because its
// binary value lies just below the half.
double RoundHalfUp(double value)
{
    return std::floor(value + 0.5 + 1e-9 + std::fabs(value) * 1e-12);
}

// A finite value within the range, the low end for a value that is not a
// number, then cut to a whole number.
double ClampAndTruncate(double value, double low, double high)
{
    if (std::isnan(value))
        return low;
    return std::trunc(std::clamp(value, low, high));
}

// The sensor's calibration, or a record of no equation and no operation
// code for a sensor without one.
SCalibrationRecord CalibrationOf(const ZIVASensor& sensor)
{
    SCalibrationRecord record;
    sensor.GetCurrentCalibrationRecord(&record);
    return record;
}

constexpr Tarvik::ProbeTypeFlags kProbeTypeTable[Tarvik::kProbeTypeCount] = {
    {false, false, false, false}, // 0
    {true, false, true, false},   // 1 time
    {true, false, true, false},   // 2 Analog5V
    {true, false, true, false},   // 3 Analog10V
    {false, false, true, false},  // 4 HeatPulser
    {false, false, true, false},  // 5 AnalogOut
    {true, false, true, false},   // 6 motion detector
    {false, true, false, true},   // 7 Photogate
    {false, true, false, true},   // 8
    {false, true, false, true},   // 9
    {true, false, true, false},   // 10 DigitalCount
    {true, false, true, false},   // 11 Rotary
    {false, false, false, false}, // 12 DigitalOut
    {false, false, false, false}, // 13 InternalMic
};
constexpr Tarvik::ProbeTypeFlags kNoProbeTypeFlags = {false, false, false, false};
} // namespace

// --- Command and reply texts ---

std::string Tarvik::MakeCommandFromNumbers(const std::vector<double>& numbers)
{
    if (numbers.empty())
        return std::string(kWakeCommand);
    // Never the user's decimal comma: the interface reads "."
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "s{";
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        if (i > 0)
            out << ',';
        out << numbers[i];
    }
    out << "}\r";
    return out.str();
}

char* Tarvik::ParseReply(char* text, std::vector<double>& numbers)
{
    return const_cast<char*>(Parse(text, numbers));
}

const char* Tarvik::ParseReply(const char* text, std::vector<double>& numbers)
{
    return Parse(text, numbers);
}

// --- Blocks ---

const char* Tarvik::FindStartOfBlock(const char* text)
{
    if (!CheckText(text, "Tarvik::FindStartOfBlock"))
        return nullptr;
    return std::strchr(text, '{');
}

char* Tarvik::FindStartOfBlock(char* text)
{
    return const_cast<char*>(FindStartOfBlock(static_cast<const char*>(text)));
}

const char* Tarvik::FindEndOfBlock(const char* text)
{
    if (!CheckText(text, "Tarvik::FindEndOfBlock"))
        return nullptr;
    return std::strchr(text, '}');
}

char* Tarvik::FindEndOfBlock(char* text)
{
    return const_cast<char*>(FindEndOfBlock(static_cast<const char*>(text)));
}

const char* Tarvik::FindFullBlockEnd(const char* text)
{
    if (!CheckText(text, "Tarvik::FindFullBlockEnd"))
        return nullptr;
    const char* start = std::strchr(text, '{');
    return start ? std::strchr(start + 1, '}') : nullptr;
}

char* Tarvik::FindFullBlockEnd(char* text)
{
    return const_cast<char*>(FindFullBlockEnd(static_cast<const char*>(text)));
}

bool Tarvik::FullBlockAvailable(const char* text)
{
    return FindFullBlockEnd(text) != nullptr;
}

int Tarvik::CountFullBlocksAvailable(const char* text)
{
    if (!CheckText(text, "Tarvik::CountFullBlocksAvailable"))
        return 0;
    // One pass: a "}" after an open "{" ends a block, and the search for the
    // next one goes on after it.
    int count = 0;
    bool open = false;
    for (const char* p = text; *p; ++p)
        if (*p == '{')
            open = true;
        else if (*p == '}' && open)
        {
            ++count;
            open = false;
        }
    return count;
}

const char* Tarvik::ParseFirstFullBlock(const char* text, std::vector<double>& numbers)
{
    numbers.clear();
    if (!FullBlockAvailable(text))
        return text;
    const char* end = Parse(text, numbers);
    if (end != text)
        return end;
    numbers.clear();
    return text;
}

char* Tarvik::ParseFirstFullBlock(char* text, std::vector<double>& numbers)
{
    return const_cast<char*>(ParseFirstFullBlock(static_cast<const char*>(text), numbers));
}

// --- Channels ---

bool Tarvik::IsAnalogChannelIndex(int channelIndex)
{
    return channelIndex >= 1 && channelIndex <= 4;
}

bool Tarvik::IsDigitalChannelIndex(int channelIndex)
{
    return channelIndex == 5 || channelIndex == 6;
}

bool Tarvik::IsValidChannelIndex(int channelIndex)
{
    return channelIndex >= 1 && channelIndex <= 6;
}

int Tarvik::ConvertChannelIndexToID(int channelIndex)
{
    GUtils::Assert(IsValidChannelIndex(channelIndex), __FILE__, "Tarvik::ConvertChannelIndexToID", __LINE__);
    return IsDigitalChannelIndex(channelIndex) ? channelIndex + 6 : channelIndex;
}

int Tarvik::ConvertChannelIndexToDigitalChannelID(int channelIndex)
{
    GUtils::Assert(IsDigitalChannelIndex(channelIndex), __FILE__, "Tarvik::ConvertChannelIndexToDigitalChannelID",
                   __LINE__);
    return channelIndex + 36;
}

int Tarvik::ConvertFromOld31ChannelNumToIndex(unsigned channelNumber)
{
    unsigned index = channelNumber;
    if (channelNumber < 2)
        index = 1;
    else if (channelNumber > 10)
        index = channelNumber - 6;
    GUtils::Assert(index >= 1 && index <= 6, __FILE__, "Tarvik::ConvertFromOld31ChannelNumToIndex", __LINE__);
    return static_cast<int>(index);
}

std::wstring Tarvik::GetChannelLongName(int channelIndex)
{
    if (!GUtils::Assert(IsValidChannelIndex(channelIndex), __FILE__, "Tarvik::GetChannelLongName", __LINE__))
        return std::wstring();
    return GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(L"ZUZI_TARVIK_FULL_NAMES_CH1") +
                                        static_cast<unsigned>(channelIndex - 1));
}

std::wstring Tarvik::GetChannelShortName(int channelIndex)
{
    if (!GUtils::Assert(IsValidChannelIndex(channelIndex), __FILE__, "Tarvik::GetChannelShortName", __LINE__))
        return std::wstring();
    return GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(L"ZUZI_TARVIK_SHORT_NAMES_CH1") +
                                        static_cast<unsigned>(channelIndex - 1));
}

double Tarvik::NearestLegalPeriod(double period)
{
    constexpr double kFastest = 0.00002;
    constexpr double kSlowestFast = 0.00005;
    constexpr double kStep = 0.0001;
    if (period < kFastest)
        period = kFastest;
    if (period >= kStep)
        return RoundHalfUp(period / kStep) / 10000.0;
    double rounded = RoundHalfUp(period / 0.00001) / 100000.0;
    if (rounded < kFastest)
        rounded = kFastest;
    if (rounded > kSlowestFast)
        rounded = kStep;
    return rounded;
}

// --- Probe types ---

const Tarvik::ProbeTypeFlags& Tarvik::ProbeTypeTraits(int probeType)
{
    // The catalogue knows type codes the table does not.
    if (probeType < 0 || probeType >= kProbeTypeCount)
        return kNoProbeTypeFlags;
    return kProbeTypeTable[probeType];
}

// --- Builders ---

std::string Tarvik::MakeChannelSetupCommand(int channelIndex, int operation)
{
    return Command({1, static_cast<double>(ConvertChannelIndexToID(channelIndex)), static_cast<double>(operation)});
}

std::string Tarvik::MakeRealTimeCollectCommand(double period)
{
    return Command({3, period, -1, 0});
}

std::string Tarvik::MakeCollectCommand(double period, long points)
{
    const auto n = static_cast<double>(points);
    if (period < 0.0001)
        return Command({3, period, n, 0, 0, 0, 0, 0, 0, 0, 1});
    return Command({3, period, n, 0});
}

std::string Tarvik::MakeTriggeredCollectCommand(double period, long points, int triggerType, int triggerChannelIndex,
                                                double threshold, double prestorePercent)
{
    std::vector<double> numbers = {3,
                                   period,
                                   static_cast<double>(points),
                                   static_cast<double>(triggerType),
                                   static_cast<double>(ConvertChannelIndexToID(triggerChannelIndex)),
                                   threshold,
                                   RoundHalfUp(prestorePercent),
                                   0,
                                   0,
                                   0};
    if (period < 0.0001)
        numbers.push_back(1);
    return MakeCommandFromNumbers(numbers);
}

std::string Tarvik::MakeSetupDigitalPhotogateCollectCommand(int channelIndex, int operation)
{
    // Mode, and the flag some modes take (-1 for none). A code no photogate
    // calibration uses is set up as the default 1001.
    int mode = 10;
    int flag = -1;
    switch (operation)
    {
    case 1002:
    case 1005:
        flag = 1;
        break;
    case 1003:
    case 1004:
        flag = 0;
        break;
    case 1006:
        mode = 5;
        break;
    case 1007:
        mode = 6;
        flag = 0;
        break;
    default:
        break;
    }
    const auto id = static_cast<double>(ConvertChannelIndexToID(channelIndex));
    if (flag < 0)
        return Command({1, id, static_cast<double>(mode + 10)});
    return Command({1, id, static_cast<double>(mode + 10), static_cast<double>(flag)});
}

std::string Tarvik::MakeSetupCountCommand(int channelIndex)
{
    return Command({1, static_cast<double>(ConvertChannelIndexToID(channelIndex)), 15});
}

std::string Tarvik::MakeSetupRotaryCommand(int channelIndex, bool reset, bool notX4)
{
    return Command({1, static_cast<double>(ConvertChannelIndexToID(channelIndex)), 16, reset ? 1.0 : 0.0,
                    notX4 ? 1.0 : 0.0});
}

std::string Tarvik::MakeDigitalCountQueryCommand(int channelIndex)
{
    return Command({12, static_cast<double>(ConvertChannelIndexToDigitalChannelID(channelIndex)), 0});
}

std::string Tarvik::MakeDigitalDataRequestCommand(int channelIndex, int mode, long first, long last)
{
    return Command({12, static_cast<double>(ConvertChannelIndexToDigitalChannelID(channelIndex)),
                    static_cast<double>(mode), static_cast<double>(first), static_cast<double>(last)});
}

std::string Tarvik::MakeChannelStatusCommand(int channelIndex, int mode)
{
    return Command({8, static_cast<double>(ConvertChannelIndexToID(channelIndex)), static_cast<double>(mode)});
}

std::string Tarvik::MakeAutoIDCommand(int value)
{
    return Command({80, static_cast<double>(value)});
}

std::string Tarvik::MakeReadChannelCommand(int channelIndex)
{
    return Command({9, static_cast<double>(ConvertChannelIndexToID(channelIndex))});
}

std::string Tarvik::MakeMotionDetectorUndersampleCommand(int channelIndex, unsigned factor)
{
    GUtils::Assert(factor >= 1 && factor <= 1024, __FILE__, "Tarvik::MakeMotionDetectorUndersampleCommand",
                   __LINE__);
    return Command({106, static_cast<double>(ConvertChannelIndexToID(channelIndex)), static_cast<double>(factor)});
}

std::string Tarvik::MakeAnalogOutCommand(const SAnalogOutSettings& settings)
{
    constexpr double kVoltsPerStep = 0.0024;
    // Waveform codes above 6 mean nothing to the interface: off.
    int waveform = settings.waveform >= 0 && settings.waveform <= 6 ? settings.waveform : 0;
    const double frequency = settings.frequency;
    double period = frequency == 0 ? 0.0 : 1000.0 / frequency;
    double amplitudeSteps = 0;
    double offsetSteps = 0;
    if (waveform >= 1 && waveform <= 5)
        amplitudeSteps = settings.amplitude / kVoltsPerStep;
    else if (waveform == 6)
    {
        const double amplitude = std::isnan(settings.amplitude) ? 0.0 : settings.amplitude;
        const double level = std::clamp(RoundHalfUp(amplitude), 0.0, 4.0);
        if (level >= 4)
            offsetSteps = 3072;
        else if (level >= 2)
        {
            amplitudeSteps = 1;
            offsetSteps = 1536;
        }
        else if (level >= 1)
        {
            amplitudeSteps = 2;
            offsetSteps = 768;
        }
        else
            waveform = 1;
    }
    else
        period = 0;
    // An infinite frequency (period 0) and one that is not a number ask for
    // the fastest period.
    if (std::isnan(period))
        period = 5;
    return Command({401, static_cast<double>(waveform), ClampAndTruncate(amplitudeSteps, 0, 4095),
                    ClampAndTruncate(offsetSteps, 0, 4095), ClampAndTruncate(period, 5, 2000)});
}

std::string Tarvik::MakeSleepSettingCommand(double value)
{
    return Command({6, 5, value});
}

std::string Tarvik::MakeDigitalOutControlNibble(int channelIndex, int nibble)
{
    GUtils::Assert(IsDigitalChannelIndex(channelIndex), __FILE__, "Tarvik::MakeDigitalOutControlNibble", __LINE__);
    if (channelIndex == 6)
        return Command({2012, static_cast<double>(nibble) * 16});
    return Command({2011, static_cast<double>(nibble)});
}

std::string Tarvik::MakeRemoteDataRequestCommand(int channelIndex, long first, long last)
{
    return Command({5, static_cast<double>(ConvertChannelIndexToID(channelIndex)), 0, static_cast<double>(first),
                    static_cast<double>(last)});
}

std::string Tarvik::MakeBinaryModeWithPackingCmd(int packing)
{
    GUtils::Assert(packing >= 1 && packing <= 4, __FILE__, "Tarvik::MakeBinaryModeWithPackingCmd", __LINE__);
    return Command({4, 0, -1, static_cast<double>(packing)});
}

std::string Tarvik::MakeSetupCommandForSensor(const ZIVASensor* sensor)
{
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "Tarvik::MakeSetupCommandForSensor", __LINE__))
        return std::string();
    const int channel = sensor->GetChannelIndex();
    // A sensor without a calibration has no operation code: the defaults.
    const int operation = CalibrationOf(*sensor).interfaceOp;
    switch (sensor->GetSensorTypeCode())
    {
    case 2:
        return MakeChannelSetupCommand(channel, operation >= 1 ? operation : 14);
    case 3:
        return MakeChannelSetupCommand(channel, operation >= 1 ? operation : 2);
    case 6:
        return MakeChannelSetupCommand(channel, operation >= 1 ? operation : 1);
    case 4:
    case 12:
        // Every output line off.
        return MakeDigitalOutControlNibble(channel, 0);
    case 7:
        return MakeSetupDigitalPhotogateCollectCommand(channel, operation >= 1 ? operation : 1001);
    case 10:
        return MakeSetupCountCommand(channel);
    case 11:
        return MakeSetupRotaryCommand(channel, sensor->GetResetOnCollect(), !sensor->GetX4Mode());
    default:
        return std::string();
    }
}

std::string Tarvik::MakeRemoteSetupCommandForSensor(const ZIVASensor* sensor)
{
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "Tarvik::MakeRemoteSetupCommandForSensor", __LINE__))
        return std::string();
    const SCalibrationRecord calibration = CalibrationOf(*sensor);
    const int type = sensor->GetSensorTypeCode();
    if (type != 2 && type != 3 && type != 6)
    {
        GUtils::Trace(L"not yet implemented remote probe-type", __FILE__, "Tarvik::MakeRemoteSetupCommandForSensor",
                      __LINE__);
        return std::string(kWakeCommand);
    }
    const auto id = static_cast<double>(ConvertChannelIndexToID(sensor->GetChannelIndex()));
    if (type == 3)
        return Command({1, id, 2, 0, 0, 1});
    if (type == 6)
        return Command({1, id, calibration.idName == L"MDFT" ? 3.0 : 2.0, 1});
    if (calibration.equationType != 12)
        return Command({1, id, 14, 0, 0, 1});
    // A thermistor logs in Celsius or Fahrenheit only; any other units are
    // logged in Celsius.
    double operation = 10;
    if (calibration.units == L"F")
        operation = 11;
    else if (calibration.units == L"K")
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_DONT_SUPPORT_KELVINS"));
    else if (calibration.units != L"C")
        GUtils::Trace(L"remote thermistor units \"" + calibration.units + L"\" not supported, logged in C", __FILE__,
                      "Tarvik::MakeRemoteSetupCommandForSensor", __LINE__);
    return Command({1, id, operation, 0, 0, 0});
}

std::string Tarvik::MakeRemoteEquationCommandForSensor(const ZIVASensor* sensor)
{
    if (sensor == nullptr)
        return std::string();
    const SCalibrationRecord calibration = CalibrationOf(*sensor);
    const int type = calibration.equationType;
    if (type != 1 && (type < 3 || type > 13))
    {
        GUtils::Trace(L"Remote Equation for this probe equation type not implemented", __FILE__,
                      "Tarvik::MakeRemoteEquationCommandForSensor", __LINE__);
        return std::string();
    }
    const auto id = static_cast<double>(ConvertChannelIndexToID(sensor->GetChannelIndex()));
    if (type == 13)
    {
        // The interface works the speed of sound out from the air's
        // temperature in Celsius, whatever units the preference is kept in.
        return Command({4, id, 13, GetAppPrefs()->GetTemperatureCelsius(), 2});
    }
    // Every coefficient the type needs exists, a missing one at its default.
    const std::vector<double> coefficients = ZIVADataCalibration(calibration).GetCoefficientsWithDefaults();
    std::vector<double> numbers = {4, id, static_cast<double>(type)};
    if (type == 1)
        numbers.push_back(1);
    numbers.insert(numbers.end(), coefficients.begin(), coefficients.end());
    return MakeCommandFromNumbers(numbers);
}

// --- Data lists ---

std::string Tarvik::MakeDataListKeyCommand()
{
    return Command({201, kDataListKeyA, kDataListKeyB});
}

std::string Tarvik::MakeDataList911Command(int selector, long value)
{
    return Command({201, static_cast<double>(selector), 911, static_cast<double>(value)});
}

std::string Tarvik::MakeDataList941Command(long count, double markerA, double markerB)
{
    return Command({201, 941, static_cast<double>(count), 0, markerA, markerB});
}

std::string Tarvik::MakeDataList942Command(long list, std::size_t start, const std::vector<double>& values)
{
    constexpr std::size_t kValuesPerCommand = 40;
    std::vector<double> numbers = {201, 942, static_cast<double>(list), static_cast<double>(start) + 1};
    if (start < values.size())
    {
        const std::size_t end = start + std::min(kValuesPerCommand, values.size() - start);
        numbers.insert(numbers.end(), values.begin() + static_cast<std::ptrdiff_t>(start),
                       values.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return MakeCommandFromNumbers(numbers);
}

std::string Tarvik::MakeDataList943Command(double value)
{
    return Command({201, 943, value});
}

std::string Tarvik::MakeDataList944Command(long list)
{
    return Command({201, 944, static_cast<double>(list)});
}

std::string Tarvik::MakeDataList945Command(long list)
{
    return Command({201, 945, static_cast<double>(list), 1, 0});
}

bool Tarvik::ConvertReplyNumberToInt(double number, int* value)
{
    if (!GUtils::Assert(value != nullptr, __FILE__, "Tarvik::ConvertReplyNumberToInt", __LINE__))
        return false;
    return GCheckedNumbers::ToInteger(number, value);
}
