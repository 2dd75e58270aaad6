#pragma once
// An equation's quoted texts ("Position", "Run 1|Time") written anew in one
// pass: each text looked up once however often it comes (an equation may
// name a column millions of times), the equation copied once.

#include <functional>
#include <optional>
#include <string>

class GQuotedNames
{
public:
    // What a quoted text (without its quotes) becomes, quotes and all; no
    // value leaves it as it stands. Asked once for each different text, in
    // the order the texts first come. A quote left open ends the pass.
    using Lookup = std::function<std::optional<std::wstring>(const std::wstring& name)>;
    static std::wstring Replace(const std::wstring& text, const Lookup& lookup);
};
