// GParser: turns the text of an equation into an expression tree of
// GTreeNode objects. Its state is module-wide: one parse at a time, on the
// main thread.
#pragma once

#include <string>

class GTreeNode;

class GParser
{
public:
    // The root of a new tree for the equation, or null when the text is not
    // a valid equation. The caller owns the tree and frees it with
    // GTreeNode::DeleteTree.
    static GTreeNode* ParseEquation(const std::wstring& equation);

    // The column ID written in a column reference ("@12." or "!12."): the
    // decimal digits after the first character, up to the first non-digit.
    // 0 (no column) without digits, and for a number too large for an ID.
    static int GetColumnIDFromReference(const std::string& reference);
};
