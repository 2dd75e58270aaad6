#include "Registry.h"

#include <atomic>

namespace
{
std::atomic<Registry::Reader> sReader{nullptr};
}

std::wstring Registry::ReadString(Hive hive, const std::wstring& keyPath, const std::wstring& valueName)
{
    if (Reader reader = sReader.load())
        return reader(hive, keyPath, valueName);
    return std::wstring();
}

Registry::Reader Registry::SetReader(Reader reader)
{
    return sReader.exchange(reader);
}
