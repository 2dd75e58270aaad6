#include "GUtils.h"

#include "GFileRef.h"
#include "GQZTStream.h"

#include <chrono>
#include <thread>

// --- Folders, system facts and byte conversions ---

void GUtils::Sleep(unsigned milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// --- Vectors, ID lists and small texts ---

bool GUtils::ReadFileIntoString(const std::wstring& path, std::wstring* out)
{
    if (!Assert(out != nullptr, __FILE__, "GUtils::ReadFileIntoString", __LINE__))
        return false;
    GFileRef file(path, 1);
    if (file.IsDirectory())
        return false;
    file.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false);
    if (!file.IsFStreamOpen())
        return false;
    out->clear();
    GQZTStream& stream = *file.GetStream();
    for (std::wistream::int_type c = stream.get(); c != std::wistream::traits_type::eof(); c = stream.get())
        out->push_back(static_cast<wchar_t>(c));
    file.CloseFStream();
    return true;
}
