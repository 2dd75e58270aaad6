#include "GUtils.h"

#include "GTextUtils.h"

// --- Folders, system facts and byte conversions ---

std::wstring GUtils::GetNativeFileExtension()
{
    return GTextUtils::GetStringByKey(L"ZUZI_NATIVE_FILE_EXTENSION_JQ");
}

std::wstring GUtils::GetApplicationISBN()
{
    return GTextUtils::GetStringByKey(L"ZUZI_JQ_APPLICATION_ISBN");
}

// The maker's RKIO and JotIO libraries exist only for Windows; their version
// calls fail here, so the versions are unknown.
std::wstring GUtils::GetRKIOLibraryVersion()
{
    return std::wstring();
}

std::wstring GUtils::GetJotIOLibraryVersion()
{
    return std::wstring();
}

unsigned short GUtils::CalculateByteSum(const unsigned char* bytes, unsigned short count)
{
    unsigned short sum = 0;
    for (unsigned short i = 0; bytes && i < count; ++i)
        sum = static_cast<unsigned short>(sum + bytes[i]);
    return sum;
}
