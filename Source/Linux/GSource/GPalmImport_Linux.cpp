// The handheld program's users in the settings store: each key is looked
// for in the current user's hive, else below .DEFAULT in the users' hive.
#include "GPalmImport.h"

#include "Registry.h"

namespace
{
const wchar_t kUsersKey[] = L"Software\\Halvorn Software\\Tabwell\\Users";
const wchar_t kDefaultUser[] = L".DEFAULT\\";

// The hive and path under which the key exists; false when it exists in neither.
bool FindKey(const std::wstring& keyPath, Registry::Hive* hive, std::wstring* path)
{
    if (Registry::KeyExists(Registry::kCurrentUser, keyPath))
    {
        *hive = Registry::kCurrentUser;
        *path = keyPath;
        return true;
    }
    if (Registry::KeyExists(Registry::kUsers, kDefaultUser + keyPath))
    {
        *hive = Registry::kUsers;
        *path = kDefaultUser + keyPath;
        return true;
    }
    return false;
}
} // namespace

bool GPalmImport::OSGetUserNames(std::vector<std::wstring>* names)
{
    names->clear();
    Registry::Hive hive;
    std::wstring path;
    if (!FindKey(kUsersKey, &hive, &path))
        return false;
    *names = Registry::GetSubkeyNames(hive, path);
    return true;
}

bool GPalmImport::OSReadUserValue(const std::wstring& userName, const std::wstring& valueName,
                                  std::wstring* text)
{
    text->clear();
    Registry::Hive hive;
    std::wstring path;
    // A user name is one key's name: a backslash in it would name another key.
    if (userName.empty() || userName.find(L'\\') != std::wstring::npos ||
        !FindKey(std::wstring(kUsersKey) + L"\\" + userName, &hive, &path))
        return false;
    return Registry::ReadString(hive, path, valueName, text);
}

bool GPalmImport::OSDeleteRecentUser()
{
    // The default user's hive is read-only here: only the current user's
    // mark can be removed.
    if (!Registry::KeyExists(Registry::kCurrentUser, kUsersKey))
        return false;
    return Registry::DeleteValue(Registry::kCurrentUser, kUsersKey, L"RecentUser");
}
