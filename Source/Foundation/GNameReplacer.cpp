/*
 * Builds an automaton from the searched names and uses it to replace them in a text. The
 * constructor adds every name to a trie, then LinkFailures derives the failure links and flat
 * tables that Next and Replace read, so no name can be added after that. Replace works in three
 * stages: it collects every occurrence of every name, lets the names claim characters in list
 * order, then writes the result from left to right.
 */
#include "GNameReplacer.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <type_traits>
#include <utility>

// Only the root exists and the tables stay empty; Replace never reaches them, because mIdentity is
// still true.
GNameReplacer::GNameReplacer() : mNodes(1) {}

GNameReplacer::GNameReplacer(const std::vector<std::wstring>& searched, const std::vector<std::wstring>& targets,
                             bool shortNamesBeforeParenthesis)
    : mNodes(1), mSearched(searched), mTargets(targets), mShortNamesBeforeParenthesis(shortNamesBeforeParenthesis)
{
    // A name without a target gets an empty one and is deleted from texts; surplus targets are
    // dropped.
    mTargets.resize(mSearched.size());
    for (std::size_t n = 0; n < mSearched.size(); ++n)
    {
        Add(mSearched[n], n);
        mIdentity = mIdentity && (mSearched[n].empty() || mTargets[n] == mSearched[n]);
    }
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
            // Adding a node may move the whole vector, so nodes are reached by index and no
            // reference is held across this.
            mNodes.emplace_back();
            next = mNodes[node].children.emplace(c, mNodes.size() - 1).first;
        }
        node = next->second;
    }
    // A name listed twice leaves both indices here; in Replace the earlier one claims the
    // characters first.
    mNodes[node].names.push_back(index);
}

// Breadth first: a node's failure link is shallower than the node, so its
// names are complete when the node takes them over, and its table row is
// complete when the node's row borrows from it.
void GNameReplacer::LinkFailures()
{
    std::vector<std::size_t> queue;
    for (const auto& [c, child] : mNodes[0].children)
        queue.push_back(child);
    // Walked by index, since the loop body appends to the queue.
    for (std::size_t at = 0; at < queue.size(); ++at)
    {
        const std::size_t node = queue[at];
        for (const auto& [c, child] : mNodes[node].children)
        {
            // For the names "abc" and "bc", the node of "ab" falls back to "b"; its child by 'c'
            // therefore links to "bc" and takes over that name, so reading "abc" reports both.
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

    // Zero is the root, the right move for a character that continues no name.
    mAsciiMoves.assign(mNodes.size() * kTableChars, 0);
    for (const auto& [c, child] : mNodes[0].children)
        if (static_cast<std::size_t>(c) < kTableChars)
            mAsciiMoves[static_cast<std::size_t>(c)] = static_cast<std::uint32_t>(child);
    for (const std::size_t node : queue)
    {
        std::uint32_t* row = &mAsciiMoves[node * kTableChars];
        const std::uint32_t* borrowed = &mAsciiMoves[mNodes[node].failure * kTableChars];
        // The node starts from its failure node's moves, and its own children then override them,
        // because the longer match wins.
        std::copy(borrowed, borrowed + kTableChars, row);
        for (const auto& [c, child] : mNodes[node].children)
            if (static_cast<std::size_t>(c) < kTableChars)
                row[static_cast<std::size_t>(c)] = static_cast<std::uint32_t>(child);
    }

    // One entry more than there are nodes, so node + 1 is a valid index for the last node too.
    // Nodes with 0, 2 and 1 names give 0, 0, 2, 3.
    mNameStarts.assign(1, 0);
    mNames.clear();
    for (const Node& each : mNodes)
    {
        for (const std::size_t name : each.names)
            mNames.push_back(static_cast<std::uint32_t>(name));
        mNameStarts.push_back(static_cast<std::uint32_t>(mNames.size()));
    }
}

std::size_t GNameReplacer::Next(std::size_t node, wchar_t c) const
{
    if (static_cast<std::make_unsigned_t<wchar_t>>(c) < kTableChars)
        return mAsciiMoves[node * kTableChars + static_cast<std::size_t>(c)];
    // Characters outside the table follow the failure links one by one, until a node has the move
    // or the root has been tried.
    auto next = mNodes[node].children.find(c);
    while (node != 0 && next == mNodes[node].children.end())
    {
        node = mNodes[node].failure;
        next = mNodes[node].children.find(c);
    }
    return next != mNodes[node].children.end() ? next->second : 0;
}

std::wstring GNameReplacer::Replace(std::wstring text) const
{
    // An interface in English converts English names to themselves.
    if (mIdentity)
        return text;

    // Where each name starts, in order.
    std::vector<std::vector<std::size_t>> starts(mSearched.size());
    bool found = false;
    std::size_t node = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        node = Next(node, text[i]);
        const std::uint32_t last = mNameStarts[node + 1];
        for (std::uint32_t at = mNameStarts[node]; at < last; ++at)
        {
            const std::uint32_t name = mNames[at];
            // i is the name's last character: a name of 2 characters ending at i = 3 starts at 2.
            starts[name].push_back(i + 1 - mSearched[name].size());
            found = true;
        }
    }
    if (!found)
        return text;

    // Taken characters are those a name replaced one after the other would
    // have turned into its target already: no later name is found across
    // them. A name's own earlier occurrence is taken too; one refused by the
    // parenthesis rule is a single character, which nothing of the same
    // name overlaps.
    std::vector<char> taken(text.size(), 0);
    std::vector<std::vector<std::size_t>> chosen(mSearched.size());
    // List order decides between overlapping names. In "abb", with "ab" listed before "b", "ab"
    // takes 0 and 1 and "b" gets only 2; with "b" first, it takes 1 and 2 and "ab" is refused.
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
            // A refused occurrence is not marked as taken, so a later name may still cover it.
            if (shortName && start + length != text.size() && text[start + length] != L'(')
                continue;
            std::fill(first, last, 1);
            chosen[n].push_back(start);
        }
        // Assigning an empty vector releases the storage, which clear() would keep.
        starts[n] = std::vector<std::size_t>();
    }

    // Each name's replacements are in text order already: merged, not sorted.
    using Head = std::pair<std::size_t, std::size_t>; // start, name
    // Smallest start on top, with at most one waiting occurrence for each name; merged counts
    // those already taken from its list.
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    std::vector<std::size_t> merged(mSearched.size(), 0);
    for (std::size_t n = 0; n < chosen.size(); ++n)
        if (!chosen[n].empty())
            heads.emplace(chosen[n][0], n);
    std::wstring result;
    result.reserve(text.size());
    std::size_t copied = 0;
    while (!heads.empty())
    {
        const auto [start, n] = heads.top();
        heads.pop();
        if (++merged[n] < chosen[n].size())
            heads.emplace(chosen[n][merged[n]], n);
        // Chosen occurrences never overlap, so start is not below copied and the subtraction
        // cannot wrap.
        result.append(text, copied, start - copied);
        result += mTargets[n];
        copied = start + mSearched[n].size();
    }
    result.append(text, copied, std::wstring::npos);
    return result;
}
