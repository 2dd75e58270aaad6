#include "GParser.h"

#include "GTreeNode.h"

#include <limits>

GTreeNode* GParser::ParseEquation(const std::wstring& equation)
{
    // No grammar yet: no text is a valid equation.
    (void)equation;
    return nullptr;
}

int GParser::GetColumnIDFromReference(const std::string& reference)
{
    // The scanner takes any number of digits; a reference whose number does
    // not fit an ID names no column rather than overflowing.
    constexpr int kMaxID = std::numeric_limits<int>::max();
    int id = 0;
    for (std::size_t i = 1; i < reference.size(); ++i)
    {
        const char c = reference[i];
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        if (id > (kMaxID - digit) / 10)
            return 0;
        id = id * 10 + digit;
    }
    return id;
}
