// The platform half of the preferences: the registry store, the program's
// version, and the folders of the application data and the user's documents.
#include "GPreferences.h"

#include "CWinTarn.h"

#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "Registry.h"

#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <mutex>
#include <set>
#include <sys/stat.h>

#ifndef DUNMAR_PRODUCT_VERSION
#define DUNMAR_PRODUCT_VERSION ""
#endif

namespace
{
const wchar_t* const kVersionKey = L"VERSION";
// Positions for GetKeyName, not for GetSubkeyName: OSReadFileRefPreference compares its key with
// the names found there to pick out the two paths that have version-dependent defaults.
constexpr unsigned kStartupFileRefIndex = 14;
constexpr unsigned kDefaultFolderRefIndex = 17;

std::wstring KeyPath(unsigned index)
{
    // The two parts are joined without a separator, so one of them has to bring it.
    return GApplicationBrain::OSGetRegistryRoot() + GPreferences::GetSubkeyName(index);
}

// A value whose text is empty, or begins with a zero character, counts as
// no value.
bool ReadValue(Registry::Hive hive, const std::wstring& keyPath, const std::wstring& key, std::wstring* text)
{
    // The text may be filled even when the result is false, so callers take it only on true.
    return Registry::ReadString(hive, keyPath, key, text) && !text->empty() && (*text)[0] != L'\0';
}

// Tells the user, once for each settings file, that the settings could not
// be stored there; further failures are only traced.
void ReportFailedStore()
{
    static std::mutex reportedLock;
    static std::set<std::wstring> reported;
    const std::wstring file = Registry::GetHiveFile(Registry::kCurrentUser);
    {
        // The lock covers only the set and is released before the message box opens; otherwise
        // another thread's failed store would wait until the user closed the box. The insert
        // reports false in its second member when the file was already there.
        std::lock_guard<std::mutex> lock(reportedLock);
        if (!reported.insert(file).second)
            return;
    }
    GUtils::MessageBoxW(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_CANT_SAVE_SETTINGS"),
                                               GTextUtils::GetStringByKey(L"ZUZI_CANT_ACCESS_FILE_NAME_SUB"),
                                               file));
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    // A symbolic link to a folder counts as a folder, since stat follows links. A path that is
    // missing or cannot be examined gives false.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder of data shared by every user: of the system's data folders
// (XDG_DATA_DIRS), the first that holds Halvorn's folder, else the first.
std::wstring CommonApplicationDataFolder()
{
    std::string dirs = "/usr/local/share/:/usr/share/";
    // A variable that is set but empty is treated like an unset one and keeps the two default
    // folders.
    if (const char* xdg = std::getenv("XDG_DATA_DIRS"); xdg && *xdg)
        dirs = xdg;
    std::string first;
    size_t start = 0;
    // Setting start one past the end stops the loop. With "/opt/share:/usr/share" (21 characters)
    // the parts begin at 0 and 11, then start becomes 22. A trailing colon yields one more, empty
    // part, which is skipped below.
    while (start <= dirs.size())
    {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        start = end + 1;
        // A relative entry would depend on the current directory, so it is passed over. The
        // emptiness test also guards the dir.back() call that follows.
        if (dir.empty() || dir[0] != '/')
            continue;
        if (dir.back() != '/')
            dir += '/';
        if (first.empty())
            first = dir;
        if (IsDirectory(dir + "Halvorn"))
            return GTextUtils::ConvertNarrowToWide(dir);
    }
    // Still empty when no entry was an absolute path; OSGetApplicationDataFolderPath tests for
    // that.
    return GTextUtils::ConvertNarrowToWide(first);
}
} // namespace

// Looks in the user's hive, then the machine's, and in the .DEFAULT hive only if both gave
// nothing. With "a" stored for the user and "b" for the machine, the text is "b" and flag is
// false. A value from .DEFAULT, or no value at all, leaves flag untouched, so the caller must set
// it beforehand.
bool GPreferences::OSReadPreference(std::wstring& text, unsigned index, const std::wstring& key, bool* flag)
{
    text.clear();
    const std::wstring path = KeyPath(index);
    std::wstring value;
    if (ReadValue(Registry::kCurrentUser, path, key, &value))
    {
        text = value;
        if (flag)
            *flag = true;
    }
    // The machine-wide value always wins over the user's.
    if (ReadValue(Registry::kLocalMachine, path, key, &value))
    {
        text = value;
        if (flag)
            *flag = false;
    }
    if (text.empty() && ReadValue(Registry::kUsers, L".DEFAULT\\" + path, key, &value))
        text = value;
    return !text.empty();
}

void GPreferences::OSWritePreference(unsigned index, const std::wstring& key, const std::wstring& text)
{
    if (!GUtils::Assert(GetAppBrain() != nullptr, __FILE__, "GPreferences::OSWritePreference", __LINE__))
        return;
    // Writes go to the user's hive alone, so where a machine-wide value exists the next
    // OSReadPreference still returns that one.
    if (!Registry::WriteString(Registry::kCurrentUser, KeyPath(index), key, text))
    {
        GUtils::Trace(L"Cannot store the preference " + key, __FILE__, "GPreferences::OSWritePreference",
                      __LINE__);
        ReportFailedStore();
    }
}

bool GPreferences::OSReadFileRefPreference(unsigned index, const std::wstring& key, GFileRef& ref, bool* flag)
{
    const bool isStartupFile = key == GetKeyName(kStartupFileRefIndex);
    if (isStartupFile || key == GetKeyName(kDefaultFolderRefIndex))
    {
        // Every new version starts once from the default file and folder.
        std::wstring version;
        OSReadPreference(version, index, kVersionKey, flag);
        if (version.empty() || version != mProductVersion)
        {
            if (isStartupFile)
                OSGetDefaultStartupFileRef(&ref);
            else
                OSGetDefaultOpenFolder(&ref);
            // True although no path was read: the default is a complete answer, and the stored
            // path is ignored as long as the stored version differs from mProductVersion.
            return true;
        }
    }
    std::wstring text;
    if (!OSReadPreference(text, index, key, flag))
        return false;
    ref.InitFromPath(text, 0);
    return true;
}

bool GPreferences::OSWriteFileRefPreference(unsigned index, const std::wstring& key, const GFileRef* ref)
{
    if (!ref)
        return false;
    // OSWritePreference returns nothing and reports its own failures, so the true below means that
    // a reference was given, not that its path was stored.
    OSWritePreference(index, key, ref->GetPath());
    return true;
}

void GPreferences::OSWriteVersion()
{
    // Once this is stored, file reference reads under subkey 0 stop falling back to the defaults,
    // so it belongs after the reads that should still see a new version.
    OSWritePreference(0, kVersionKey, mProductVersion);
}

std::wstring GPreferences::OSGetProductVersion()
{
    return GTextUtils::ConvertNarrowToWide(DUNMAR_PRODUCT_VERSION);
}

std::wstring GPreferences::OSGetApplicationDataFolderPath()
{
    const std::wstring common = CommonApplicationDataFolder();
    if (common.empty())
        return std::wstring();
    // The common folder already ends in a slash. With "/usr/share/" and the language en-US the
    // result is "/usr/share/Halvorn/", the application's name and "/en-US/"; the closing slash
    // lets callers append a name directly.
    std::wstring path = common + L"Halvorn/" + GTextUtils::GetStringByKey(L"ZUZI_JQ_APPLICATION_NAME");
    CWinTarn* app = CWinTarn::GetApp();
    if (!GUtils::Assert(app != nullptr, __FILE__, "GPreferences::OSGetApplicationDataFolderPath", __LINE__))
        return std::wstring();
    const std::wstring iso = app->GetLanguageISO();
    if (!GUtils::Assert(!iso.empty(), __FILE__, "GPreferences::OSGetApplicationDataFolderPath", __LINE__))
        return std::wstring();
    return path + L"/" + iso + L"/";
}

void GPreferences::OSGetDefaultStartupFileRef(GFileRef* ref)
{
    if (!GUtils::Assert(ref != nullptr, __FILE__, "GPreferences::OSGetDefaultStartupFileRef", __LINE__))
        return;
    std::wstring path = OSGetApplicationDataFolderPath();
    const std::wstring folder = GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_STARTUP_FOLDER");
    if (!folder.empty())
        path += folder + L"/";
    path += GTextUtils::GetStringByKey(L"ZUZI_STARTUP_FILENAME");
    ref->SetPath(path);
}

void GPreferences::OSGetDefaultOpenFolder(GFileRef* ref)
{
    if (!GUtils::Assert(ref != nullptr, __FILE__, "GPreferences::OSGetDefaultOpenFolder", __LINE__))
        return;
    CWinTarn* app = CWinTarn::GetApp();
    if (!GUtils::Assert(app != nullptr, __FILE__, "GPreferences::OSGetDefaultOpenFolder", __LINE__))
        return;
    // The same folder for every interface language.
    std::wstring path = OSGetApplicationDataFolderPath();
    const std::wstring iso = app->GetLanguageISO();
    // The language folder is the last part of the path, so the search runs from the end and leaves
    // an equal text further up alone: ".../de-DE/" becomes ".../en-US/". An empty iso would match
    // at the very end and have en-US inserted there, hence the test.
    if (const size_t at = path.rfind(iso); !iso.empty() && at != std::wstring::npos)
        path.replace(at, iso.size(), L"en-US");
    path += L"Experiments/";
    ref->SetPath(path);
    ref->SetIsDirectory(true);
}

void GPreferences::OSGetDocumentsFolder(GFileRef* ref)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no known location ref keeps its earlier content, and the caller gets no sign of it.
    if (documents.isEmpty() || !ref)
        return;
    ref->InitFromPath(documents.toStdWString() + L"/", 0);
}

void GPreferences::OSPrepareReadPreferences() {}

void GPreferences::OSBeginWritingPreferences()
{
    // Needs a matching OSEndWritingPreferences, which closes the batch and reports a failure to
    // store it.
    Registry::BeginBatch();
}

void GPreferences::OSEndWritingPreferences()
{
    if (!Registry::EndBatch())
    {
        GUtils::Trace(L"Cannot store the preferences in " + Registry::GetHiveFile(Registry::kCurrentUser),
                      __FILE__, "GPreferences::OSEndWritingPreferences", __LINE__);
        // Shares its record of reported files with OSWritePreference, so a failure seen in both
        // places shows one message.
        ReportFailedStore();
    }
}
