// Replaces a list of names in a text in one pass, as replacing them one
// after the other would: names are taken in the list's order, each at its
// occurrences from left to right that no name taken before covers, and a
// target written is never searched again. The names are found together
// (Aho-Corasick), so a text is replaced in time linear in its length however
// many names the list holds: equations of megabytes are converted in
// passes of their own length, not one pass per name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GNameReplacer
{
public:
    GNameReplacer();
    // searched[i] becomes targets[i]; an empty name is never found. With
    // shortNamesBeforeParenthesis a name shorter than two characters is taken
    // only before "(" or at the end of the text.
    GNameReplacer(const std::vector<std::wstring>& searched, const std::vector<std::wstring>& targets,
                  bool shortNamesBeforeParenthesis);

    std::wstring Replace(std::wstring text) const;
    // Every name is its own target.
    bool IsIdentity() const { return mIdentity; }

private:
    struct Node
    {
        std::map<wchar_t, std::size_t> children;
        std::size_t failure = 0;
        // The names that end here, this node's own and its suffixes'.
        std::vector<std::size_t> names;
    };
    void Add(const std::wstring& name, std::size_t index);
    void LinkFailures();
    std::size_t Next(std::size_t node, wchar_t c) const;

    std::vector<Node> mNodes;
    // The automaton's moves on ASCII characters with the failure links
    // followed already: one look-up a character for the common text.
    static constexpr std::size_t kTableChars = 128;
    std::vector<std::uint32_t> mAsciiMoves;
    // Each node's names, flat: node k's are mNames[mNameStarts[k]] up to
    // mNames[mNameStarts[k + 1]], read per character without touching the nodes.
    std::vector<std::uint32_t> mNameStarts;
    std::vector<std::uint32_t> mNames;
    std::vector<std::wstring> mSearched;
    std::vector<std::wstring> mTargets;
    bool mShortNamesBeforeParenthesis = false;
    // Every name is its own target: nothing ever changes.
    bool mIdentity = true;
};
