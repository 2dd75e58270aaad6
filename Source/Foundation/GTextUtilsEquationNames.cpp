#include "GTextUtils.h"

#include <algorithm>
#include <cstddef>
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

// Finds every searched name in one pass over the text (Aho-Corasick): an
// equation is converted in time linear in its length, however many names
// the list holds.
class NameMatcher
{
public:
    NameMatcher() : mNodes(1) {}
    void Add(const std::wstring& name, size_t index)
    {
        if (name.empty())
            return;
        size_t node = 0;
        for (wchar_t c : name)
        {
            auto next = mNodes[node].children.find(c);
            if (next == mNodes[node].children.end())
            {
                mNodes.emplace_back();
                next = mNodes[node].children.emplace(c, mNodes.size() - 1).first;
            }
            node = next->second;
        }
        mNodes[node].names.push_back(index);
    }
    // After the last Add: the failure links, breadth first, and with them
    // every node's names those of its longest proper suffix too.
    void Finish()
    {
        std::vector<size_t> queue;
        for (const auto& [c, child] : mNodes[0].children)
            queue.push_back(child);
        for (size_t at = 0; at < queue.size(); ++at)
        {
            const size_t node = queue[at];
            for (const auto& [c, child] : mNodes[node].children)
            {
                size_t fallback = mNodes[node].failure;
                while (fallback != 0 && !mNodes[fallback].children.count(c))
                    fallback = mNodes[fallback].failure;
                const auto found = mNodes[fallback].children.find(c);
                mNodes[child].failure =
                    found != mNodes[fallback].children.end() && found->second != child ? found->second : 0;
                const std::vector<size_t>& inherited = mNodes[mNodes[child].failure].names;
                mNodes[child].names.insert(mNodes[child].names.end(), inherited.begin(), inherited.end());
                queue.push_back(child);
            }
        }
    }
    // found(name index, end of the match) for every match, by end.
    template <typename Found> void Scan(const std::wstring& text, Found found) const
    {
        size_t node = 0;
        for (size_t i = 0; i < text.size(); ++i)
        {
            const wchar_t c = text[i];
            auto next = mNodes[node].children.find(c);
            while (node != 0 && next == mNodes[node].children.end())
            {
                node = mNodes[node].failure;
                next = mNodes[node].children.find(c);
            }
            node = next != mNodes[node].children.end() ? next->second : 0;
            for (size_t name : mNodes[node].names)
                found(name, i + 1);
        }
    }

private:
    struct Node
    {
        std::map<wchar_t, size_t> children;
        size_t failure = 0;
        std::vector<size_t> names;
    };
    std::vector<Node> mNodes;
};

// One conversion's list, sorted for its direction, and the table it was built from.
struct NameList
{
    std::vector<NamePair> pairs;
    NameMatcher matcher;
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
                        const wchar_t* twinKey, Direction direction)
{
    if (!list.built || list.generation != GTextUtils::GetStringTableGeneration())
    {
        list.pairs = BuildList(firstKey, endKey, twinKey, direction);
        list.matcher = NameMatcher();
        for (size_t n = 0; n < list.pairs.size(); ++n)
            list.matcher.Add(Searched(list.pairs[n], direction), n);
        list.matcher.Finish();
        // Read after the build, which loads the table when it is not loaded yet.
        list.generation = GTextUtils::GetStringTableGeneration();
        list.built = true;
    }
    return list;
}

// Names are taken in the list's order (longest first), each at its
// occurrences from left to right that neither overlap one taken before nor
// the name's previous occurrence; a target name is never searched again.
// shortNamesBeforeParenthesis: a searched name shorter than two characters is
// taken only before "(" or at the end of the equation.
std::wstring Convert(const std::wstring& equation, NameList& list, const wchar_t* firstKey,
                     const wchar_t* endKey, const wchar_t* twinKey, Direction direction,
                     bool shortNamesBeforeParenthesis)
{
    std::lock_guard<std::mutex> lock(sListMutex);
    const NameList& names = GetList(list, firstKey, endKey, twinKey, direction);
    const std::vector<NamePair>& pairs = names.pairs;
    // Where each name starts, in order.
    std::vector<std::vector<size_t>> starts(pairs.size());
    names.matcher.Scan(equation, [&](size_t name, size_t end)
                       { starts[name].push_back(end - Searched(pairs[name], direction).size()); });

    std::vector<char> taken(equation.size(), 0);
    std::vector<std::pair<size_t, size_t>> chosen; // start, name
    for (size_t n = 0; n < pairs.size(); ++n)
    {
        const size_t length = Searched(pairs[n], direction).size();
        const bool shortName = shortNamesBeforeParenthesis && length < 2;
        for (size_t start : starts[n])
        {
            // Taken characters hold a placeholder in the text replaced name
            // by name: no later name is found across them. (A name's own
            // earlier occurrence is taken too; a refused one is a single
            // character, which nothing of the same name overlaps.)
            const auto first = taken.begin() + static_cast<std::ptrdiff_t>(start);
            const auto last = first + static_cast<std::ptrdiff_t>(length);
            if (std::find(first, last, 1) != last)
                continue;
            if (shortName && start + length != equation.size() && equation[start + length] != L'(')
                continue;
            std::fill(first, last, 1);
            chosen.emplace_back(start, n);
        }
    }
    if (chosen.empty())
        return equation;
    std::sort(chosen.begin(), chosen.end());
    std::wstring text;
    text.reserve(equation.size());
    size_t copied = 0;
    for (const auto& [start, n] : chosen)
    {
        text.append(equation, copied, start - copied);
        text += Target(pairs[n], direction);
        copied = start + Searched(pairs[n], direction).size();
    }
    text.append(equation, copied, std::wstring::npos);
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
