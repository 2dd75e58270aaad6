// The spectrometer settings of the preferences: per serial number a parameter
// text and a calibration, stored in chunks of values.
#include "GPreferences.h"

#include "GUtils.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace
{
const wchar_t* const kSerialNumbersKey = L"OceanOpticsSerialNumbers";
const wchar_t* const kParametersKey = L"OceanOpticsParameters";
const wchar_t* const kCalibrationSizeKey = L"OceanOpticsCalibrationSize";
const wchar_t* const kCalibrationMinKey = L"OceanOpticsCalibrationMin";
const wchar_t* const kCalibrationMaxKey = L"OceanOpticsCalibrationMax";

constexpr unsigned kApplicationSubkey = 0;

// Serial numbers stand in a ";"-separated list and inside key names: ";",
// "%" and control characters are written as "%" and two hexadecimal digits.
// Setting names are compared without regard to case, so that in the form of
// this version lower-case letters are escaped too: two serial numbers that
// differ in case alone keep keys of their own. Upper-case serial numbers
// stay as they are, and earlier versions read both forms alike.
std::wstring EscapeSerialNumber(const std::wstring& serialNumber, bool lowerCase = true)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring escaped;
    for (wchar_t c : serialNumber)
    {
        const auto code = static_cast<std::uint32_t>(c);
        if (c == L';' || c == L'%' || code < 0x20 || code == 0x7F || (lowerCase && c >= L'a' && c <= L'z'))
        {
            escaped += L'%';
            escaped += kDigits[(code >> 4) & 0xF];
            escaped += kDigits[code & 0xF];
        }
        else
            escaped += c;
    }
    return escaped;
}

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

std::wstring UnescapeSerialNumber(const std::wstring& escaped)
{
    std::wstring serialNumber;
    for (size_t i = 0; i < escaped.size(); ++i)
    {
        const int high = i + 2 < escaped.size() ? HexDigit(escaped[i + 1]) : -1;
        const int low = i + 2 < escaped.size() ? HexDigit(escaped[i + 2]) : -1;
        if (escaped[i] == L'%' && high >= 0 && low >= 0)
        {
            serialNumber += static_cast<wchar_t>(high * 16 + low);
            i += 2;
        }
        else
            serialNumber += escaped[i];
    }
    return serialNumber;
}

// A chunk's key: the serial number and the chunk's start apart by ";", which
// no escaped serial number holds, so that no two serial numbers share a key.
std::wstring ChunkKey(const wchar_t* prefix, const std::wstring& escapedSerial, long long start)
{
    return prefix + escapedSerial + L";" + std::to_wstring(start);
}

// The key earlier versions gave a chunk, without the separator: "X1" chunk 50
// and "X15" chunk 0 were both "...X150".
std::wstring EarlierChunkKey(const wchar_t* prefix, const std::wstring& escapedSerial, long long start)
{
    return prefix + escapedSerial + std::to_wstring(start);
}

// Setting names are compared without regard to case.
std::wstring Folded(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

// Whether another listed serial number differs from this one in case alone:
// keys of the earlier form were shared by the two.
bool HasCaseTwin(const std::wstring& serialNumber, const std::vector<std::wstring>& serialNumbers)
{
    const std::wstring folded = Folded(serialNumber);
    return std::any_of(serialNumbers.begin(), serialNumbers.end(), [&](const std::wstring& other)
                       { return other != serialNumber && Folded(other) == folded; });
}

// Whether the earlier key of the serial number's chunk could as well be the
// key of a chunk of another listed serial number.
bool IsEarlierKeyShared(const std::wstring& escapedSerial, long long start,
                        const std::vector<std::wstring>& listed)
{
    const std::wstring own = Folded(escapedSerial);
    const std::wstring tail = Folded(escapedSerial + std::to_wstring(start));
    for (const std::wstring& other : listed)
    {
        const std::wstring folded = Folded(other);
        if (folded == own || folded.size() >= tail.size() || tail.compare(0, folded.size(), folded) != 0)
            continue;
        const std::wstring digits = tail.substr(folded.size());
        if (!std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }) ||
            (digits.size() > 1 && digits[0] == L'0') || digits.size() > 9)
            continue;
        if (std::stoll(digits) % GPreferences::kCalibrationChunkSize == 0)
            return true;
    }
    return false;
}

// The values of a stored chunk; its separators are blanks, so a "," can only
// be a decimal separator written by another locale.
std::vector<double> ChunkValues(std::wstring text)
{
    std::replace(text.begin(), text.end(), L',', L'.');
    return GUtils::ConvertStringToDoubleVector(text);
}

// Minimums and maximums always come in pairs: an unmatched tail is dropped.
void MatchCalibrationLengths(SSpectrometerSettings& settings)
{
    const size_t size = std::min(settings.mCalibrationMinimums.size(), settings.mCalibrationMaximums.size());
    settings.mCalibrationMinimums.resize(size);
    settings.mCalibrationMaximums.resize(size);
    settings.mCalibrationSize = static_cast<int>(size);
}
} // namespace

void GPreferences::ReadSpectrometerPreferences()
{
    std::wstring list;
    ReadPreference(kSerialNumbersKey, &list, kStringType, nullptr);
    mSpectrometerSettings.clear();
    std::vector<std::wstring> listed;
    for (std::wstring rest = list; !rest.empty();)
    {
        const size_t end = rest.find(L';');
        listed.push_back(rest.substr(0, end));
        rest = end == std::wstring::npos ? std::wstring() : rest.substr(end + 1);
    }
    std::vector<std::wstring> serialNumbers;
    std::vector<std::wstring> earlierListed;
    for (const std::wstring& entry : listed)
    {
        serialNumbers.push_back(UnescapeSerialNumber(entry));
        earlierListed.push_back(EscapeSerialNumber(serialNumbers.back(), false));
    }
    for (const std::wstring& serialNumber : serialNumbers)
    {
        SSpectrometerSettings settings;
        settings.mSerialNumber = serialNumber;
        // Settings stored before lower-case letters were escaped are found
        // under the earlier key, unless a case twin shared it.
        std::wstring escaped = EscapeSerialNumber(serialNumber);
        const std::wstring earlierKey = EscapeSerialNumber(serialNumber, false);
        std::wstring probe;
        if (escaped != earlierKey &&
            !OSReadPreference(probe, kApplicationSubkey, kCalibrationSizeKey + escaped, nullptr) &&
            !OSReadPreference(probe, kApplicationSubkey, kParametersKey + escaped, nullptr) &&
            !HasCaseTwin(serialNumber, serialNumbers))
            escaped = earlierKey;
        ReadPreference(kParametersKey + escaped, &settings.mParameters, kStringType, nullptr);
        int size = 0;
        ReadPreference(kCalibrationSizeKey + escaped, &size, kIntType, nullptr);
        // A calibration stored by an earlier version, under the earlier keys,
        // is read as far as its keys are its own.
        std::wstring first;
        const bool earlier =
            !OSReadPreference(first, kApplicationSubkey, ChunkKey(kCalibrationMinKey, escaped, 0), nullptr);
        // The chunks end at the first one missing, whatever the stored size says.
        for (long long start = 0; start < size; start += kCalibrationChunkSize)
        {
            if (earlier && IsEarlierKeyShared(escaped, start, earlierListed))
                break;
            const auto key = earlier ? EarlierChunkKey : ChunkKey;
            std::wstring minimums, maximums;
            if (!OSReadPreference(minimums, kApplicationSubkey, key(kCalibrationMinKey, escaped, start),
                                  nullptr) ||
                !OSReadPreference(maximums, kApplicationSubkey, key(kCalibrationMaxKey, escaped, start),
                                  nullptr))
                break;
            const std::vector<double> mins = ChunkValues(minimums);
            const std::vector<double> maxs = ChunkValues(maximums);
            settings.mCalibrationMinimums.insert(settings.mCalibrationMinimums.end(), mins.begin(),
                                                 mins.end());
            settings.mCalibrationMaximums.insert(settings.mCalibrationMaximums.end(), maxs.begin(),
                                                 maxs.end());
        }
        MatchCalibrationLengths(settings);
        mSpectrometerSettings.push_back(std::move(settings));
    }
}

void GPreferences::WriteSpectrometerPreferences()
{
    // The sizes stored before, whose chunks beyond the new size are emptied.
    std::map<std::wstring, int> storedSizes;
    for (const SSpectrometerSettings& settings : mSpectrometerSettings)
        if (!settings.mSerialNumber.empty())
        {
            const std::wstring escaped = EscapeSerialNumber(settings.mSerialNumber);
            int size = 0;
            ReadPreference(kCalibrationSizeKey + escaped, &size, kIntType, nullptr);
            storedSizes[escaped] = size;
        }

    OSBeginWritingPreferences();
    std::wstring list;
    const std::wstring empty;
    for (const SSpectrometerSettings& settings : mSpectrometerSettings)
    {
        if (settings.mSerialNumber.empty())
            continue;
        const std::wstring escaped = EscapeSerialNumber(settings.mSerialNumber);
        WritePreference(kParametersKey + escaped, &settings.mParameters, kStringType);
        const size_t count =
            std::min(settings.mCalibrationMinimums.size(), settings.mCalibrationMaximums.size());
        const int size = static_cast<int>(count);
        WritePreference(kCalibrationSizeKey + escaped, &size, kIntType);
        long long start = 0;
        for (; start < size; start += kCalibrationChunkSize)
        {
            const auto first = static_cast<size_t>(start);
            const size_t last = std::min(count, first + kCalibrationChunkSize);
            const std::vector<double> minimums(settings.mCalibrationMinimums.begin() + first,
                                               settings.mCalibrationMinimums.begin() + last);
            const std::vector<double> maximums(settings.mCalibrationMaximums.begin() + first,
                                               settings.mCalibrationMaximums.begin() + last);
            const std::wstring minText = GUtils::ConvertDoubleVectorToString(minimums, true);
            const std::wstring maxText = GUtils::ConvertDoubleVectorToString(maximums, true);
            WritePreference(ChunkKey(kCalibrationMinKey, escaped, start), &minText, kStringType);
            WritePreference(ChunkKey(kCalibrationMaxKey, escaped, start), &maxText, kStringType);
        }
        // Chunks of an earlier, longer calibration are emptied. A damaged
        // stored size stops at the first chunk that is missing.
        const long long storedSize = storedSizes[escaped];
        for (; start < storedSize; start += kCalibrationChunkSize)
        {
            std::wstring text;
            const std::wstring minKey = ChunkKey(kCalibrationMinKey, escaped, start);
            const std::wstring maxKey = ChunkKey(kCalibrationMaxKey, escaped, start);
            const bool hasMin = OSReadPreference(text, kApplicationSubkey, minKey, nullptr);
            const bool hasMax = OSReadPreference(text, kApplicationSubkey, maxKey, nullptr);
            if (!hasMin && !hasMax)
                break;
            WritePreference(minKey, &empty, kStringType);
            WritePreference(maxKey, &empty, kStringType);
        }
        // A value keeps its case: the list holds the earlier form.
        list += EscapeSerialNumber(settings.mSerialNumber, false) + L";";
    }
    WritePreference(kSerialNumbersKey, &list, kStringType);
    OSEndWritingPreferences();
}

const SSpectrometerSettings* GPreferences::FindSpectrometer(const std::wstring& serialNumber) const
{
    const auto found =
        std::find_if(mSpectrometerSettings.rbegin(), mSpectrometerSettings.rend(),
                     [&](const SSpectrometerSettings& s) { return s.mSerialNumber == serialNumber; });
    return found == mSpectrometerSettings.rend() ? nullptr : &*found;
}

std::wstring GPreferences::GetSpectrometerParameters(const std::wstring& serialNumber) const
{
    const SSpectrometerSettings* settings = FindSpectrometer(serialNumber);
    return settings ? settings->mParameters : std::wstring();
}

std::vector<double> GPreferences::GetSpectrometerCalibrationMinimums(const std::wstring& serialNumber) const
{
    const SSpectrometerSettings* settings = FindSpectrometer(serialNumber);
    return settings ? settings->mCalibrationMinimums : std::vector<double>();
}

std::vector<double> GPreferences::GetSpectrometerCalibrationMaximums(const std::wstring& serialNumber) const
{
    const SSpectrometerSettings* settings = FindSpectrometer(serialNumber);
    return settings ? settings->mCalibrationMaximums : std::vector<double>();
}

void GPreferences::SetSpectrometerSettings(const std::wstring& serialNumber, const std::wstring& parameters,
                                           bool withCalibration, const std::vector<double>& minimums,
                                           const std::vector<double>& maximums)
{
    SSpectrometerSettings* settings = const_cast<SSpectrometerSettings*>(FindSpectrometer(serialNumber));
    if (!settings)
        settings = &mSpectrometerSettings.emplace_back();
    settings->mSerialNumber = serialNumber;
    settings->mParameters = parameters;
    if (withCalibration)
    {
        settings->mCalibrationMinimums = minimums;
        settings->mCalibrationMaximums = maximums;
        MatchCalibrationLengths(*settings);
    }
}
