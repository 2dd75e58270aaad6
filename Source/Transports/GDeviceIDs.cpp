#include "GDeviceIDs.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <atomic>
#include <mutex>

namespace
{
std::atomic<int> sMakerVendorID{GDeviceIDs::kNoVendorID};
// Why no vendor id is kept; told in the log once a run.
std::mutex sMissingMutex;
std::wstring sMissing;
std::atomic<bool> sMissingTold{false};

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

bool IsBlankText(const std::wstring& text)
{
    for (wchar_t c : text)
        if (!IsBlank(c))
            return false;
    return true;
}
} // namespace

int GDeviceIDs::GetMakerUSBVendorID()
{
    return sMakerVendorID.load(std::memory_order_acquire);
}

bool GDeviceIDs::IsMakerUSBVendorID(int vendorID)
{
    const int maker = GetMakerUSBVendorID();
    return maker != kNoVendorID && vendorID == maker;
}

void GDeviceIDs::SetMakerUSBVendorID(int vendorID)
{
    sMakerVendorID.store(vendorID >= 1 && vendorID <= 0xFFFF ? vendorID : kNoVendorID, std::memory_order_release);
}

int GDeviceIDs::ParseUSBVendorID(const std::wstring& text)
{
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    if (end - start > 2 && text[start] == L'0' && (text[start + 1] == L'x' || text[start + 1] == L'X'))
        start += 2;
    if (start == end || end - start > 4)
        return kNoVendorID;
    int value = 0;
    for (std::size_t i = start; i < end; ++i)
    {
        const wchar_t c = text[i];
        int digit = -1;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        if (digit < 0)
            return kNoVendorID;
        value = value * 16 + digit;
    }
    return value == 0 ? kNoVendorID : value;
}

int GDeviceIDs::ReadMakerUSBVendorID()
{
    std::wstring text = OSReadAdministratorSetting(kMakerUSBVendorIDKey);
    if (IsBlankText(text))
        text = GTextUtils::GetStringByKey(kMakerUSBVendorIDKey);
    const int vendorID = ParseUSBVendorID(text);
    SetMakerUSBVendorID(vendorID);
    if (vendorID == kNoVendorID)
    {
        const std::wstring why = IsBlankText(text)
                                     ? std::wstring(L"is not set")
                                     : L"\"" + text + L"\" is not a USB vendor id (four hexadecimal digits)";
        const std::lock_guard<std::mutex> lock(sMissingMutex);
        sMissing = std::wstring(L"The maker's USB devices (a Tarvik on USB, the spectrometers and the maker's "
                                L"other USB interfaces) are not recognised: the setting ") +
                   kMakerUSBVendorIDKey + L" " + why +
                   L". Set the maker's USB vendor id in UserSettings.txt of the support folder or in the "
                   L"administrator's settings file.";
    }
    return vendorID;
}

void GDeviceIDs::LogMissingMakerUSBVendorID()
{
    if (GetMakerUSBVendorID() != kNoVendorID || !GUtils::IsLogging() || sMissingTold.exchange(true))
        return;
    std::wstring message;
    {
        const std::lock_guard<std::mutex> lock(sMissingMutex);
        message = sMissing;
    }
    if (message.empty())
        message = std::wstring(L"The maker's USB devices are not recognised: the setting ") + kMakerUSBVendorIDKey +
                  L" is not set.";
    GUtils::WriteToLog(message, __FILE__, "GDeviceIDs::LogMissingMakerUSBVendorID", __LINE__);
}
