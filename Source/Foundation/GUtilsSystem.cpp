#include "GUtils.h"

#include "GTextUtils.h"
#include "PlatformDeviceLibraries.h"

// --- Folders, system facts and byte conversions ---

std::wstring GUtils::GetNativeFileExtension()
{
    return GTextUtils::GetStringByKey(L"ZUZI_NATIVE_FILE_EXTENSION_JQ");
}

std::wstring GUtils::GetApplicationISBN()
{
    return GTextUtils::GetStringByKey(L"ZUZI_JQ_APPLICATION_ISBN");
}

// Empty when the library cannot tell (it is absent on this platform).
std::wstring GUtils::GetJotIOLibraryVersion()
{
    int major = 0;
    int minor = 0;
    if (PlatformJotIO::Get().JotGetVersion(&major, &minor) != 0)
        return std::wstring();
    return std::to_wstring(major) + L"." + std::to_wstring(minor);
}

unsigned short GUtils::CalculateByteSum(const unsigned char* bytes, unsigned short count)
{
    unsigned short sum = 0;
    for (unsigned short i = 0; bytes && i < count; ++i)
        sum = static_cast<unsigned short>(sum + bytes[i]);
    return sum;
}
