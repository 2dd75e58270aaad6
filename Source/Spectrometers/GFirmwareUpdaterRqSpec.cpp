#include "GFirmwareUpdaterRqSpec.h"

#include "GCheckedNumbers.h"
#include "GFileRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "ZIVASpectrometerSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace
{
const std::size_t kImageReserve = 25000;
// The start of the file that must look like a decimal image.
const std::size_t kCheckedCharacters = 200;
const int kProgressEveryRecords = 40;

bool IsSeparator(wchar_t c)
{
    return c == L' ' || c == L',' || c == L'\r' || c == L'\n';
}

// Past the checked start, a tab separates numbers as well.
bool IsBetweenNumbers(wchar_t c)
{
    return IsSeparator(c) || c == L'\t';
}

// Reads the numbers of the text one after another. A number that is not a
// finite value in the int range stops the reading: a file of blank lines or
// stray text must not pass as an image of zero bytes.
class NumberReader
{
public:
    explicit NumberReader(const std::wstring& text) : mText(text) {}

    bool Next(int* value)
    {
        while (mPosition < mText.size() && IsBetweenNumbers(mText[mPosition]))
            ++mPosition;
        const std::size_t start = mPosition;
        while (mPosition < mText.size() && !IsBetweenNumbers(mText[mPosition]))
            ++mPosition;
        if (start == mPosition)
            return false;
        std::string token;
        for (std::size_t i = start; i < mPosition; ++i)
        {
            const wchar_t c = mText[i];
            if (c > 0x7F)
                return false;
            token += static_cast<char>(c);
        }
        // The file's decimal point, not the user's.
        double number = 0.0;
        const char* first = token.data();
        const char* last = token.data() + token.size();
        if (first != last && *first == '+')
            ++first;
        const auto [end, error] = std::from_chars(first, last, number);
        if (error != std::errc() || end != last || !std::isfinite(number))
            return false;
        return GCheckedNumbers::ToInteger(number, value);
    }

    // Only separators are left.
    bool AtEnd()
    {
        while (mPosition < mText.size() && IsBetweenNumbers(mText[mPosition]))
            ++mPosition;
        return mPosition == mText.size();
    }

private:
    const std::wstring& mText;
    std::size_t mPosition = 0;
};

unsigned char LowByte(int value)
{
    return static_cast<unsigned char>(static_cast<unsigned>(value) & 0xFFu);
}

std::wstring WithPath(const wchar_t* key, const wchar_t* placeholder, const std::wstring& path)
{
    return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key), GTextUtils::GetStringByKey(placeholder), path);
}
} // namespace

int GFirmwareUpdaterRqSpec::DoFirmwareUpdate()
{
    std::vector<unsigned char> image;
    image.reserve(kImageReserve);
    auto* spectrometer = dynamic_cast<ZIVASpectrometerSource*>(mSource);
    if (!spectrometer)
        return 1;
    StStopDUDActivity pause;
    spectrometer->EnableStrobe(0);
    if (!ReadFirmwareFile(&image))
        return 1;

    const int size = static_cast<int>(image.size());
    SetInfoText(MakeProgressText(static_cast<unsigned>(size)));
    SetTotal(size);
    SetStatusText(
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_TYPE_FIRMWARE"),
                               GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_TYPE_FIRMWARE_SUB"),
                               mSource->GetSourceDescription(false)));
    SetInfoText(MakeProgressText(static_cast<unsigned>(size)));
    SetProgress(0);
    if (spectrometer->EnterFirmwareUpdate(size) != 0)
        return 1;

    int offset = 0;
    int remaining = size;
    while (remaining > 0)
    {
        const int block = std::min(remaining, kBlockBytes);
        if (spectrometer->WriteFirmwareRecords(image.data() + offset, block) != 0)
        {
            SetInfoText(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_STATUS_ERROR_WRITING"));
            return 1;
        }
        remaining -= block;
        offset += block;
        SetInfoText(MakeProgressText(static_cast<unsigned>(remaining)));
        SetProgress(offset);
    }
    return spectrometer->EndFirmwareUpdate() != 0 ? 1 : 0;
}

bool GFirmwareUpdaterRqSpec::ReadFirmwareFile(std::vector<unsigned char>* image)
{
    if (!GUtils::Assert(image != nullptr, __FILE__, "GFirmwareUpdaterRqSpec::ReadFirmwareFile", __LINE__))
        return false;
    const std::wstring path =
        GUtils::OSGetSupportFolder() + mSource->LocateFirmwareFile(mSource->GetFirmwareFileNamePattern());
    // The image is 448 records of 33 small numbers: a file far longer than
    // their text can be is refused before it is read.
    if (GFileRef(path, 0).OSGetFileSize() > kLargestFileBytes)
    {
        GUtils::MessageBoxW(WithPath(L"ZUZI_FIRMWARE_FILE_TOO_LARGE", L"ZUZI_FIRMWARE_FILE_TOO_LARGE_SUB", path));
        return false;
    }
    std::wstring text;
    if (!GUtils::ReadFileIntoString(path, &text))
    {
        GUtils::MessageBoxW(WithPath(L"ZUZI_NO_FIRMWARE_FILE_FOUND", L"ZUZI_NO_FIRMWARE_FILE_FOUND_SUB", path));
        return false;
    }

    const auto lineFeeds = std::count(text.begin(), text.end(), L'\n');
    const auto returns = std::count(text.begin(), text.end(), L'\r');
    const std::size_t checked = std::min(text.size(), kCheckedCharacters);
    const bool decimalStart = std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(checked),
                                          [](wchar_t c) { return (c >= L'0' && c <= L'9') || IsSeparator(c); });
    const std::wstring invalid =
        WithPath(L"ZUZI_FIRMWARE_FILE_INVALID_DATA", L"ZUZI_FIRMWARE_FILE_INVALID_DATA_SUB", path);
    if ((lineFeeds < kRecordCount && returns < kRecordCount) || !decimalStart)
    {
        GUtils::MessageBoxW(invalid);
        return false;
    }

    SetStatusText(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_RQ_READING_FILE"));
    SetTotal(kImageBytes);
    SetProgress(0);

    NumberReader numbers(text);
    for (int record = 0; record < kRecordCount; ++record)
    {
        unsigned sum = 0;
        for (int i = 0; i < kBytesPerRecord; ++i)
        {
            int value = 0;
            if (!numbers.Next(&value))
            {
                GUtils::MessageBoxW(invalid);
                return false;
            }
            const unsigned char byte = LowByte(value);
            image->push_back(byte);
            if (i < kBytesPerRecord - 1)
                sum += byte;
            else if (byte != (sum & 0xFFu))
            {
                GUtils::MessageBoxW(WithPath(L"ZUZI_FIRMWARE_FILE_CHECKSUM_ERROR",
                                             L"ZUZI_FIRMWARE_FILE_CHECKSUM_ERROR_SUB", path));
                return false;
            }
        }
        if (record % kProgressEveryRecords == 1)
        {
            const int done = (record + 1) * kBytesPerRecord;
            SetInfoText(MakeProgressText(static_cast<unsigned>(kImageBytes - done)));
            SetProgress(done);
        }
    }
    // More numbers after the image: not a file of this image.
    if (!numbers.AtEnd())
    {
        GUtils::MessageBoxW(invalid);
        return false;
    }
    return true;
}
