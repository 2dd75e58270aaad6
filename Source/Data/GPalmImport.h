// The import of the data files of the maker's older handheld program, which
// records its users in the settings store under
// Software\Halvorn Software\Tabwell\Users: one subkey per user, named after
// the user, with the path of the user's data file (FileName) and the time
// the user last synchronised (DateTime, a decimal 64-bit number). Each key is
// looked for in the current user's hive, else in the default user's.
// Main thread only.
#pragma once

#include <string>
#include <vector>

class GFileRef;

namespace GPalmImport
{
// The import command: the chosen user's data file through the text import.
// With several users the user chooses one; with none nothing happens.
void FileImportPalmImport();
// The users whose data file exists, the most recently synchronised first;
// users without a readable DateTime come last. The import command's menu
// item is enabled only when the list is not empty.
std::vector<std::wstring> GetUsers();
// True when the user's FileName value was read and is not empty; the
// reference then holds that path.
bool GetUserDataFile(GFileRef* file, const std::wstring& userName);
// Removes the RecentUser value of the users key; called once at start-up.
void ClearRecentUser();

// --- Settings store (the platform twin) ---
// The subkey names of the users key; false when the key does not exist.
bool OSGetUserNames(std::vector<std::wstring>* names);
// A value of the user's subkey; false when the key or the value is missing.
bool OSReadUserValue(const std::wstring& userName, const std::wstring& valueName, std::wstring* text);
// Deletes the RecentUser value; false when the key could not be opened for writing.
bool OSDeleteRecentUser();
} // namespace GPalmImport
