#include "GTextUtils.h"

#include "GNameReplacer.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// --- Localized names of equation functions and constants ---

namespace
{
struct NamePair
{
    std::wstring english;
    std::wstring localized;
};

// One conversion's list, sorted for its direction, and the table it was built from.
struct NameList
{
    std::vector<NamePair> pairs;
    GNameReplacer replacer;
    bool built = false;
    unsigned generation = 0;
};

enum class Direction
{
    kToLocalized,
    kToEnglish
};

const std::wstring& Searched(const NamePair& pair, Direction direction)
{
    return direction == Direction::kToLocalized ? pair.english : pair.localized;
}

const std::wstring& Target(const NamePair& pair, Direction direction)
{
    return direction == Direction::kToLocalized ? pair.localized : pair.english;
}

// The localized names from firstKey up to endKey and their English twins from
// twinKey on, in table order, then sorted longest searched name first. The
// exchange sort never swaps names of equal length, so among them table order
// decides.
std::vector<NamePair> BuildList(const wchar_t* firstKey, const wchar_t* endKey, const wchar_t* twinKey,
                                Direction direction)
{
    const unsigned first = GTextUtils::GetStringIndexByKey(firstKey);
    const unsigned end = GTextUtils::GetStringIndexByKey(endKey);
    const unsigned twin = GTextUtils::GetStringIndexByKey(twinKey);
    std::vector<NamePair> pairs;
    for (unsigned i = first; i < end; ++i)
        pairs.push_back({GTextUtils::GetStringByIndex(i - first + twin), GTextUtils::GetStringByIndex(i)});
    for (size_t i = 0; i + 1 < pairs.size(); ++i)
        for (size_t j = i + 1; j < pairs.size(); ++j)
            if (Searched(pairs[j], direction).size() > Searched(pairs[i], direction).size())
                std::swap(pairs[i], pairs[j]);
    return pairs;
}

// The lists are built on first use and kept; a reload of the string table
// (tests and tools) makes them stale.
std::mutex sListMutex;

const NameList& GetList(NameList& list, const wchar_t* firstKey, const wchar_t* endKey,
                        const wchar_t* twinKey, Direction direction, bool shortNamesBeforeParenthesis)
{
    if (!list.built || list.generation != GTextUtils::GetStringTableGeneration())
    {
        list.pairs = BuildList(firstKey, endKey, twinKey, direction);
        std::vector<std::wstring> searched;
        std::vector<std::wstring> targets;
        for (const NamePair& pair : list.pairs)
        {
            searched.push_back(Searched(pair, direction));
            targets.push_back(Target(pair, direction));
        }
        list.replacer = GNameReplacer(searched, targets, shortNamesBeforeParenthesis);
        // Read after the build, which loads the table when it is not loaded yet.
        list.generation = GTextUtils::GetStringTableGeneration();
        list.built = true;
    }
    return list;
}

// Each name is replaced as if name after name, longest first, went through
// a placeholder before any target name was written: a target that contains
// a searched name is never converted again.
// shortNamesBeforeParenthesis: a searched name shorter than two characters is
// replaced only before "(" or at the end of the equation.
std::wstring Convert(std::wstring equation, NameList& list, const wchar_t* firstKey,
                     const wchar_t* endKey, const wchar_t* twinKey, Direction direction,
                     bool shortNamesBeforeParenthesis)
{
    std::lock_guard<std::mutex> lock(sListMutex);
    return GetList(list, firstKey, endKey, twinKey, direction, shortNamesBeforeParenthesis)
        .replacer.Replace(std::move(equation));
}

NameList sFunctionsToLocalized;
NameList sFunctionsToEnglish;
NameList sConstantsToLocalized;
NameList sConstantsToEnglish;

bool IsEnglishInterface()
{
    return GTextUtils::GetStringByKey(L"ZUZI_LOCALIZED_LANGUAGE") == L"_ENGLISH";
}

const std::wstring kEnglishSuffix = L"_ENGLISH";

// Localized text to English text, for the run (emptied when the table is reloaded).
std::mutex sEnglishCacheMutex;
std::map<std::wstring, std::wstring> sEnglishCache;
unsigned sEnglishCacheGeneration = 0;
} // namespace

std::wstring GTextUtils::ConvertFunctionNamesToLocalized(std::wstring equation)
{
    return Convert(std::move(equation), sFunctionsToLocalized, L"ZUZI_sin", L"ZUZI_last_function", L"ZUZI_sin_ENGLISH",
                   Direction::kToLocalized, false);
}

std::wstring GTextUtils::ConvertFunctionNamesToEnglish(std::wstring equation)
{
    return Convert(std::move(equation), sFunctionsToEnglish, L"ZUZI_sin", L"ZUZI_last_function", L"ZUZI_sin_ENGLISH",
                   Direction::kToEnglish, true);
}

std::wstring GTextUtils::ConvertConstantNamesToLocalized(std::wstring equation)
{
    return Convert(std::move(equation), sConstantsToLocalized, L"ZUZI_PI", L"ZUZI_USER_PARAMETER_LAST",
                   L"ZUZI_PI_ENGLISH", Direction::kToLocalized, false);
}

std::wstring GTextUtils::ConvertConstantNamesToEnglish(std::wstring equation)
{
    return Convert(std::move(equation), sConstantsToEnglish, L"ZUZI_PI", L"ZUZI_USER_PARAMETER_LAST", L"ZUZI_PI_ENGLISH",
                   Direction::kToEnglish, false);
}

bool GTextUtils::ConstantNamesAreEnglish()
{
    std::lock_guard<std::mutex> lock(sListMutex);
    return GetList(sConstantsToEnglish, L"ZUZI_PI", L"ZUZI_USER_PARAMETER_LAST", L"ZUZI_PI_ENGLISH",
                   Direction::kToEnglish, false)
        .replacer.IsIdentity();
}

std::wstring GTextUtils::GetEnglishStringFromLocalized(const std::wstring& text)
{
    if (IsEnglishInterface())
        return text;
    {
        std::lock_guard<std::mutex> lock(sEnglishCacheMutex);
        if (sEnglishCacheGeneration != GetStringTableGeneration())
        {
            sEnglishCache.clear();
            sEnglishCacheGeneration = GetStringTableGeneration();
        }
        auto cached = sEnglishCache.find(text);
        if (cached != sEnglishCache.end())
            return cached->second;
    }
    std::wstring english;
    bool found = false;
    VisitKeysInOrder(
        [&](const std::wstring& key, const std::wstring& keyText)
        {
            found = keyText == text && FindStringByKey(key + kEnglishSuffix, &english);
            return found;
        });
    if (!found)
        return text;
    std::lock_guard<std::mutex> lock(sEnglishCacheMutex);
    sEnglishCache.emplace(text, english);
    return english;
}

std::wstring GTextUtils::GetLocalizedStringFromEnglish(const std::wstring& text, const std::wstring& keyPart)
{
    if (text.empty() || IsEnglishInterface())
        return text;
    std::wstring localized;
    bool found = false;
    VisitKeysInOrder(
        [&](const std::wstring& key, const std::wstring& keyText)
        {
            if (keyText != text)
                return false;
            const size_t suffix = key.find(kEnglishSuffix);
            if (suffix == std::wstring::npos || suffix + kEnglishSuffix.size() != key.size())
                return false;
            const std::wstring baseKey = key.substr(0, suffix);
            found = baseKey.find(keyPart) != std::wstring::npos && FindStringByKey(baseKey, &localized);
            return found;
        });
    return found ? localized : text;
}
