// The spectrometer settings of the preferences: per serial number a parameter
// text and a calibration, stored in chunks of values.
#include "GPreferences.h"

#include "GUtils.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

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
// Ordinary serial numbers stay as they are.
std::wstring EscapeSerialNumber(const std::wstring& serialNumber)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring escaped;
    for (wchar_t c : serialNumber)
    {
        const auto code = static_cast<std::uint32_t>(c);
        if (c == L';' || c == L'%' || code < 0x20 || code == 0x7F)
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

std::wstring ChunkKey(const wchar_t* prefix, const std::wstring& escapedSerial, long long start)
{
    return prefix + escapedSerial + std::to_wstring(start);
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
    while (!list.empty())
    {
        const size_t end = list.find(L';');
        const std::wstring escaped = list.substr(0, end);
        list = end == std::wstring::npos ? std::wstring() : list.substr(end + 1);

        SSpectrometerSettings settings;
        settings.mSerialNumber = UnescapeSerialNumber(escaped);
        ReadPreference(kParametersKey + escaped, &settings.mParameters, kStringType, nullptr);
        int size = 0;
        ReadPreference(kCalibrationSizeKey + escaped, &size, kIntType, nullptr);
        // The chunks end at the first one missing, whatever the stored size says.
        for (long long start = 0; start < size; start += kCalibrationChunkSize)
        {
            std::wstring minimums, maximums;
            if (!OSReadPreference(minimums, kApplicationSubkey, ChunkKey(kCalibrationMinKey, escaped, start),
                                  nullptr) ||
                !OSReadPreference(maximums, kApplicationSubkey, ChunkKey(kCalibrationMaxKey, escaped, start),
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
    // Chunk keys of different serial numbers can coincide ("X1" chunk 50 and
    // "X15" chunk 0 are both "...X150"): clearing a serial's stale chunks
    // never empties a key that another listed serial's chunks use, and stops
    // at the number of values it stored before.
    std::set<std::wstring> othersKeys;
    auto addChunkKeys = [&](const std::wstring& escaped, long long count)
    {
        for (long long start = 0; start < count; start += kCalibrationChunkSize)
        {
            othersKeys.insert(ChunkKey(kCalibrationMinKey, escaped, start));
            othersKeys.insert(ChunkKey(kCalibrationMaxKey, escaped, start));
        }
    };
    std::map<std::wstring, int> storedSizes;
    std::wstring storedList;
    ReadPreference(kSerialNumbersKey, &storedList, kStringType, nullptr);
    for (size_t start = 0; start < storedList.size();)
    {
        const size_t end = std::min(storedList.find(L';', start), storedList.size());
        const std::wstring escaped = storedList.substr(start, end - start);
        start = end + 1;
        int size = 0;
        ReadPreference(kCalibrationSizeKey + escaped, &size, kIntType, nullptr);
        storedSizes[escaped] = size;
    }
    for (const SSpectrometerSettings& settings : mSpectrometerSettings)
        if (!settings.mSerialNumber.empty())
        {
            const std::wstring escaped = EscapeSerialNumber(settings.mSerialNumber);
            const size_t count =
                std::min(settings.mCalibrationMinimums.size(), settings.mCalibrationMaximums.size());
            if (storedSizes.find(escaped) == storedSizes.end())
            {
                int size = 0;
                ReadPreference(kCalibrationSizeKey + escaped, &size, kIntType, nullptr);
                storedSizes[escaped] = size;
            }
            addChunkKeys(escaped, static_cast<long long>(count));
        }
    for (const auto& stored : storedSizes)
        if (std::none_of(mSpectrometerSettings.begin(), mSpectrometerSettings.end(),
                         [&](const SSpectrometerSettings& s) {
                             return !s.mSerialNumber.empty() &&
                                    EscapeSerialNumber(s.mSerialNumber) == stored.first;
                         }))
            addChunkKeys(stored.first, stored.second);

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
            if (!othersKeys.contains(minKey))
                WritePreference(minKey, &empty, kStringType);
            if (!othersKeys.contains(maxKey))
                WritePreference(maxKey, &empty, kStringType);
        }
        list += escaped + L";";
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
