#include "GTextUtils.h"

#include <map>
#include <mutex>
#include <string>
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

// Opened and closed by different marks: with one mark on both sides, the
// closing mark of one placeholder, digits of the equation and the opening
// mark of the next would read as a third placeholder ("sin8sin").
std::wstring Placeholder(size_t position)
{
    static const std::wstring opening = L"!@#$%^&:|";
    static const std::wstring closing = L"|:&^%$#@!";
    return opening + GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(position)) + closing;
}

// The lists are built on first use and kept; a reload of the string table
// (tests and tools) makes them stale.
std::mutex sListMutex;

const std::vector<NamePair>& GetList(NameList& list, const wchar_t* firstKey, const wchar_t* endKey,
                                     const wchar_t* twinKey, Direction direction)
{
    if (!list.built || list.generation != GTextUtils::GetStringTableGeneration())
    {
        list.pairs = BuildList(firstKey, endKey, twinKey, direction);
        // Read after the build, which loads the table when it is not loaded yet.
        list.generation = GTextUtils::GetStringTableGeneration();
        list.built = true;
    }
    return list.pairs;
}

// Every searched name becomes its placeholder before any target name is
// written, so a target that contains a searched name is never converted again.
// shortNamesBeforeParenthesis: a searched name shorter than two characters is
// replaced only before "(" or at the end of the equation.
std::wstring Convert(const std::wstring& equation, NameList& list, const wchar_t* firstKey,
                     const wchar_t* endKey, const wchar_t* twinKey, Direction direction,
                     bool shortNamesBeforeParenthesis)
{
    std::lock_guard<std::mutex> lock(sListMutex);
    const std::vector<NamePair>& pairs = GetList(list, firstKey, endKey, twinKey, direction);
    std::wstring text = equation;
    for (size_t n = 0; n < pairs.size(); ++n)
    {
        const std::wstring& searched = Searched(pairs[n], direction);
        const bool shortName = shortNamesBeforeParenthesis && searched.size() < 2;
        GTextUtils::ReplaceAllInPlace(text, searched, Placeholder(n), std::wstring(),
                                      shortName ? L"(" : std::wstring());
    }
    for (size_t n = 0; n < pairs.size(); ++n)
        GTextUtils::ReplaceAllInPlace(text, Placeholder(n), Target(pairs[n], direction));
    return text;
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

std::wstring GTextUtils::ConvertFunctionNamesToLocalized(const std::wstring& equation)
{
    return Convert(equation, sFunctionsToLocalized, L"ZUZI_sin", L"ZUZI_last_function", L"ZUZI_sin_ENGLISH",
                   Direction::kToLocalized, false);
}

std::wstring GTextUtils::ConvertFunctionNamesToEnglish(const std::wstring& equation)
{
    return Convert(equation, sFunctionsToEnglish, L"ZUZI_sin", L"ZUZI_last_function", L"ZUZI_sin_ENGLISH",
                   Direction::kToEnglish, true);
}

std::wstring GTextUtils::ConvertConstantNamesToLocalized(const std::wstring& equation)
{
    return Convert(equation, sConstantsToLocalized, L"ZUZI_PI", L"ZUZI_USER_PARAMETER_LAST",
                   L"ZUZI_PI_ENGLISH", Direction::kToLocalized, false);
}

std::wstring GTextUtils::ConvertConstantNamesToEnglish(const std::wstring& equation)
{
    return Convert(equation, sConstantsToEnglish, L"ZUZI_PI", L"ZUZI_USER_PARAMETER_LAST", L"ZUZI_PI_ENGLISH",
                   Direction::kToEnglish, false);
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
