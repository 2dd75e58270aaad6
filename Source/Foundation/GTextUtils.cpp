#include "GTextUtils.h"

#include "GApplicationBrain.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GUtils.h"

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

// --- Keyed string and settings table ---

namespace
{
struct StringTable
{
    // Entries in load order; a superseded definition stays at its index.
    std::vector<std::wstring> texts;
    std::map<std::wstring, unsigned> keys;
    // Set once a load has run, also when it found nothing: an empty table is
    // never loaded again (every key counts as missing).
    std::atomic<bool> loaded{false};
    // Serialises the load; recursive because post-processing looks texts up.
    std::recursive_mutex loadMutex;
    bool loading = false;

    std::mutex numberMutex;
    std::map<std::wstring, double> numbers;

    // Raised by every load and discard.
    std::atomic<unsigned> generation{0};
};

StringTable& Table()
{
    static StringTable table;
    return table;
}

void EnsureLoaded()
{
    StringTable& table = Table();
    if (table.loaded.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::recursive_mutex> lock(table.loadMutex);
    // A lookup made by the load itself reads the table as it stands.
    if (table.loaded.load(std::memory_order_relaxed) || table.loading)
        return;
    table.loading = true;
    struct Done
    {
        StringTable& table;
        ~Done() { table.loading = false; }
    } done{table};
    GTextUtils::OSInitResourceStrings();
    table.loaded.store(true, std::memory_order_release);
}

const unsigned* FindIndex(const wchar_t* key)
{
    EnsureLoaded();
    const StringTable& table = Table();
    auto found = table.keys.find(key ? key : L"");
    return found == table.keys.end() ? nullptr : &found->second;
}

void ReportBadKey(const wchar_t* key, const char* function)
{
    GUtils::Trace(std::wstring(L"Bad Key: ") + (key ? key : L""), __FILE__, function, __LINE__);
}

// Expansion limits for references that never end (a reference to itself, a
// cycle, or a chain that grows without bound). A reference may come back a few
// times legitimately, when two inserted texts both refer to a third.
constexpr int kMaxExpansionsPerReference = 32;
constexpr size_t kMaxExpandedLength = 1 << 16;

// The three files of a folder, in the order in which later ones override.
const wchar_t* const kTableFiles[] = {L"UserSettings.txt", L"LocalizableStrings.txt", L"EnglishStrings.txt"};
} // namespace

void GTextUtils::LoadStringTablesFromFolder(const std::wstring& folder)
{
    StringTable& table = Table();
    std::lock_guard<std::recursive_mutex> lock(table.loadMutex);
    table.texts.clear();
    table.keys.clear();
    {
        std::lock_guard<std::mutex> numbersLock(table.numberMutex);
        table.numbers.clear();
    }
    table.generation.fetch_add(1, std::memory_order_acq_rel);
    // Lookups made while loading read the table as it stands.
    struct Loading
    {
        StringTable& table;
        bool was = table.loading;
        ~Loading() { table.loading = was; }
    } loading{table};
    table.loading = true;

    bool opened[3];
    for (int i = 0; i < 3; ++i)
        opened[i] = ReadStringsFromFile(folder + kTableFiles[i]);
    // One box, for the first failure in the order the installation is most
    // likely to lack.
    for (int i : {1, 0, 2})
    {
        if (opened[i])
            continue;
        GUtils::MessageBoxW(L"Error opening support file: " + folder + kTableFiles[i] +
                            L"\nYour installation may be corrupted. Please reinstall this software.");
        GUtils::Assert(false, __FILE__, "GTextUtils::OSInitResourceStrings", __LINE__,
                       L"Error opening support file: " + folder + kTableFiles[i]);
        break;
    }

    if (!table.texts.empty())
    {
        const std::wstring ampersandSub = GetStringByKey(L"ZUZI_AMPERSAND_SUB");
        const std::wstring okDoneSub = GetStringByKey(L"ZUZI_OK_DONE_SUB");
        const std::wstring okReplacement = GetStringByKey(L"ZUZI_OK_REPLACEMENT");
        const std::wstring appNameSub = GetStringByKey(L"ZUZI_APPNAME_SUB");
        const std::wstring appName = GApplicationBrain::GetApplicationName();
        // In index order: a reference to an earlier entry receives its finished
        // text, one to a later entry its text as read.
        for (std::wstring& entry : table.texts)
        {
            std::wstring text = entry;
            ReplaceAllInPlace(text, ampersandSub, L"&");
            ReplaceAllInPlace(text, okDoneSub, okReplacement);
            ReplaceCharacterEscapesWithCharacters(text);
            ReplaceAllInPlace(text, appNameSub, appName);
            ReplaceAllInPlace(text, L"\n", L"\r\n");
            ReplaceAllInPlace(text, L"\\n", L"\r\n");
            entry = ReplaceEmbeddedKeys(std::move(text));
        }
    }
    // Loaded also when empty: it is never loaded again and every key is missing.
    table.loaded.store(true, std::memory_order_release);
}

void GTextUtils::DiscardStringTables()
{
    StringTable& table = Table();
    std::lock_guard<std::recursive_mutex> lock(table.loadMutex);
    table.loaded.store(false, std::memory_order_release);
    table.generation.fetch_add(1, std::memory_order_acq_rel);
    table.texts.clear();
    table.keys.clear();
    std::lock_guard<std::mutex> numbersLock(table.numberMutex);
    table.numbers.clear();
}

bool GTextUtils::ReadStringsFromFile(const std::wstring& path)
{
    GFileRef ref(path, 0);
    if (!ref.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false))
        return false;
    StringTable& table = Table();
    std::wistream& in = *ref.GetStream();
    // A carriage return before the line feed stays part of the line.
    for (std::wstring line; std::getline(in, line, L'\n');)
    {
        // Cut a "//" comment unless it lies between quotes; a quote after a
        // backslash, or in the first column, does not count.
        bool inQuotes = false;
        for (size_t p = 0; p + 1 < line.size(); ++p)
        {
            if (line[p] != L'\\' && line[p + 1] == L'"')
                inQuotes = !inQuotes;
            if (line[p] == L'/' && line[p + 1] == L'/' && !inQuotes)
            {
                line.erase(p);
                break;
            }
        }
        if (line.empty())
            continue;
        const std::wstring key = line.substr(0, line.find_first_of(L" \t"));
        if (key.find(L"ZUZI") == std::wstring::npos && key.find(L"LINUXSX_") == std::wstring::npos)
            continue;
        const size_t first = line.find(L'"');
        if (first == std::wstring::npos)
            continue;
        const size_t last = line.rfind(L'"');
        if (first == last)
        {
            GUtils::Assert(false, __FILE__, "GTextUtils::ReadStringsFromFile", __LINE__,
                           L"Unterminated text for " + key + L" in " + path);
            continue;
        }
        std::wstring text = line.substr(first + 1, last - first - 1);
        ReplaceAllInPlace(text, L"\\\"", L"\"");
        ReplaceAllInPlace(text, L"\\n", L"\n");
        ReplaceAllInPlace(text, L"\\t", L"\t");
        ReplaceAllInPlace(text, L"\\\\", L"\\");
        table.keys[key] = static_cast<unsigned>(table.texts.size());
        table.texts.push_back(std::move(text));
    }
    return true;
}

std::wstring GTextUtils::ReplaceEmbeddedKeys(std::wstring text)
{
    std::map<std::wstring, int> expansions;
    for (;;)
    {
        const size_t start = text.find(L"<ZUZI_");
        if (start == std::wstring::npos)
            break;
        const size_t end = text.find(L'>', start);
        if (end == std::wstring::npos)
        {
            GUtils::Trace(L"Unterminated key reference in: " + text, __FILE__,
                          "GTextUtils::ReplaceEmbeddedKeys", __LINE__);
            break;
        }
        const std::wstring reference = text.substr(start, end + 1 - start);
        if (++expansions[reference] > kMaxExpansionsPerReference || text.size() > kMaxExpandedLength)
        {
            GUtils::Trace(L"Key references do not end: " + reference, __FILE__,
                          "GTextUtils::ReplaceEmbeddedKeys", __LINE__);
            break;
        }
        const std::wstring key = reference.substr(1, reference.size() - 2);
        ReplaceAllInPlace(text, reference, GetStringByKey(key.c_str()));
    }
    return text;
}

std::wstring GTextUtils::GetStringByKey(const wchar_t* key)
{
    if (const unsigned* index = FindIndex(key))
        return Table().texts[*index];
    ReportBadKey(key, "GTextUtils::GetStringByKey");
    GUtils::MessageBoxW(std::wstring(L"Error finding text string for: ") + (key ? key : L"") +
                        L"\nSupport Folder: " + GUtils::OSGetSupportFolder() +
                        L"\nYour installation support files may need to be updated.");
    GUtils::Assert(false, __FILE__, "GTextUtils::GetStringByKey", __LINE__,
                   std::wstring(L"Bad Key: ") + (key ? key : L""));
    return std::wstring();
}

std::string GTextUtils::GetNarrowStringByKey(const wchar_t* key)
{
    const unsigned* index = FindIndex(key);
    if (!index || *index >= Table().texts.size())
    {
        ReportBadKey(key, "GTextUtils::GetNarrowStringByKey");
        GUtils::Assert(false, __FILE__, "GTextUtils::GetNarrowStringByKey", __LINE__,
                       std::wstring(L"Bad Key: ") + (key ? key : L""));
        return std::string();
    }
    return ConvertWideToNarrow(Table().texts[*index]);
}

unsigned GTextUtils::GetStringIndexByKey(const wchar_t* key)
{
    if (const unsigned* index = FindIndex(key))
        return *index;
    // A document or a newer version can name a key these tables do not hold:
    // not fatal. Its index is the one just past the last text, so a run of
    // texts that starts there is empty, one that ends there stops at the
    // tables' end, and its text (GetStringByIndex) is empty.
    ReportBadKey(key, "GTextUtils::GetStringIndexByKey");
    return static_cast<unsigned>(Table().texts.size());
}

std::wstring GTextUtils::GetStringByIndex(unsigned index)
{
    EnsureLoaded();
    const StringTable& table = Table();
    if (index < table.texts.size())
        return table.texts[index];
    // The index of a missing key, reported when it was looked up (tables
    // without a text are a broken installation: every index is bad).
    if (index == table.texts.size() && index > 0)
        return std::wstring();
    GUtils::Trace(L"Bad Index: " + ConvertUnsignedToString(index), __FILE__, "GTextUtils::GetStringByIndex",
                  __LINE__);
    GUtils::Assert(false, __FILE__, "GTextUtils::GetStringByIndex", __LINE__,
                   L"Bad Index: " + ConvertUnsignedToString(index));
    return std::wstring();
}

double GTextUtils::GetNumberByKey(const std::wstring& key, double defaultValue)
{
    StringTable& table = Table();
    {
        std::lock_guard<std::mutex> lock(table.numberMutex);
        auto found = table.numbers.find(key);
        if (found != table.numbers.end())
            return found->second;
    }
    double value = ConvertStringToNumber(GetStringByKey(key.c_str()));
    if (!std::isfinite(value))
        value = defaultValue;
    // Two threads asking at once: the first value stored holds.
    std::lock_guard<std::mutex> lock(table.numberMutex);
    return table.numbers.emplace(key, value).first->second;
}

// --- Localized names of equation functions and constants ---

void GTextUtils::VisitKeysInOrder(
    const std::function<bool(const std::wstring& key, const std::wstring& text)>& visitor)
{
    EnsureLoaded();
    const StringTable& table = Table();
    for (const auto& [key, index] : table.keys)
        if (visitor(key, table.texts[index]))
            return;
}

bool GTextUtils::FindStringByKey(const std::wstring& key, std::wstring* text)
{
    const unsigned* index = FindIndex(key.c_str());
    if (!index)
        return false;
    if (text)
        *text = Table().texts[*index];
    return true;
}

unsigned GTextUtils::GetStringTableGeneration()
{
    return Table().generation.load(std::memory_order_acquire);
}
