/*
 * Walks the text from quote to quote and builds the result from the stretches between replacements
 * and the replacements themselves, remembering each lookup's answer, even an empty one.
 */
#include "GQuotedNames.h"

#include <unordered_map>
#include <utility>

std::wstring GQuotedNames::Replace(const std::wstring& text, const Lookup& lookup)
{
    std::unordered_map<std::wstring, std::optional<std::wstring>> known;
    std::wstring result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t open = text.find(L'"'); open != std::wstring::npos;)
    {
        const std::size_t close = text.find(L'"', open + 1);
        if (close == std::wstring::npos)
            break;
        std::wstring name = text.substr(open + 1, close - open - 1);
        auto found = known.find(name);
        if (found == known.end())
        {
            std::optional<std::wstring> replacement = lookup(name);
            found = known.emplace(std::move(name), std::move(replacement)).first;
        }
        if (found->second)
        {
            // Text since the last replacement goes in first. A name left as it stands does not
            // move copied, so it travels with a later stretch or the tail.
            result.append(text, copied, open - copied);
            result += *found->second;
            copied = close + 1;
        }
        open = text.find(L'"', close + 1);
    }
    result.append(text, copied, std::wstring::npos);
    return result;
}
