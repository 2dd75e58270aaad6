#include "GNameReplacer.h"

#include <algorithm>
#include <utility>

GNameReplacer::GNameReplacer() : mNodes(1) {}

GNameReplacer::GNameReplacer(const std::vector<std::wstring>& searched, const std::vector<std::wstring>& targets,
                             bool shortNamesBeforeParenthesis)
    : mNodes(1), mSearched(searched), mTargets(targets), mShortNamesBeforeParenthesis(shortNamesBeforeParenthesis)
{
    mTargets.resize(mSearched.size());
    for (std::size_t n = 0; n < mSearched.size(); ++n)
        Add(mSearched[n], n);
    LinkFailures();
}

void GNameReplacer::Add(const std::wstring& name, std::size_t index)
{
    if (name.empty())
        return;
    std::size_t node = 0;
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

// Breadth first: a node's failure link is shallower than the node, so its
// names are complete when the node takes them over.
void GNameReplacer::LinkFailures()
{
    std::vector<std::size_t> queue;
    for (const auto& [c, child] : mNodes[0].children)
        queue.push_back(child);
    for (std::size_t at = 0; at < queue.size(); ++at)
    {
        const std::size_t node = queue[at];
        for (const auto& [c, child] : mNodes[node].children)
        {
            std::size_t fallback = mNodes[node].failure;
            while (fallback != 0 && !mNodes[fallback].children.count(c))
                fallback = mNodes[fallback].failure;
            const auto found = mNodes[fallback].children.find(c);
            mNodes[child].failure = found != mNodes[fallback].children.end() ? found->second : 0;
            const std::vector<std::size_t>& inherited = mNodes[mNodes[child].failure].names;
            mNodes[child].names.insert(mNodes[child].names.end(), inherited.begin(), inherited.end());
            queue.push_back(child);
        }
    }
}

std::wstring GNameReplacer::Replace(const std::wstring& text) const
{
    // Where each name starts, in order.
    std::vector<std::vector<std::size_t>> starts(mSearched.size());
    std::size_t node = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        auto next = mNodes[node].children.find(c);
        while (node != 0 && next == mNodes[node].children.end())
        {
            node = mNodes[node].failure;
            next = mNodes[node].children.find(c);
        }
        node = next != mNodes[node].children.end() ? next->second : 0;
        for (std::size_t name : mNodes[node].names)
            starts[name].push_back(i + 1 - mSearched[name].size());
    }

    // Taken characters are those a name replaced one after the other would
    // have turned into its target already: no later name is found across
    // them. A name's own earlier occurrence is taken too; one refused by the
    // parenthesis rule is a single character, which nothing of the same
    // name overlaps.
    std::vector<char> taken(text.size(), 0);
    std::vector<std::pair<std::size_t, std::size_t>> chosen; // start, name
    for (std::size_t n = 0; n < mSearched.size(); ++n)
    {
        const std::size_t length = mSearched[n].size();
        const bool shortName = mShortNamesBeforeParenthesis && length < 2;
        for (std::size_t start : starts[n])
        {
            const auto first = taken.begin() + static_cast<std::ptrdiff_t>(start);
            const auto last = first + static_cast<std::ptrdiff_t>(length);
            if (std::find(first, last, 1) != last)
                continue;
            if (shortName && start + length != text.size() && text[start + length] != L'(')
                continue;
            std::fill(first, last, 1);
            chosen.emplace_back(start, n);
        }
    }
    if (chosen.empty())
        return text;
    std::sort(chosen.begin(), chosen.end());
    std::wstring result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (const auto& [start, n] : chosen)
    {
        result.append(text, copied, start - copied);
        result += mTargets[n];
        copied = start + mSearched[n].size();
    }
    result.append(text, copied, std::wstring::npos);
    return result;
}
