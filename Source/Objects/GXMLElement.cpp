/*
 * Holds a tree of elements and converts attribute values and character data between text and
 * numbers. Lookups scan the attributes or children in order, and the typed getters pass what they
 * find to the static conversions, which the text getters share. Deleting an element deletes
 * everything below it.
 */
#include "GXMLElement.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <charconv>
#include <climits>
#include <cwchar>

// Each child deletes its own children in turn, so a child must come from new and sit under one
// parent only.
GXMLElement::~GXMLElement()
{
    for (GXMLElement* child : mChildren)
        delete child;
}

// The pointer leads into mAttributes and is good only until that vector changes.
const std::wstring* GXMLElement::FindAttribute(const std::wstring& name) const
{
    for (const Attribute& attribute : mAttributes)
        if (attribute.first == name)
            return &attribute.second;
    return nullptr;
}

bool GXMLElement::GetAttributeValue(const std::wstring& name, std::wstring* value) const
{
    GUtils::Assert(value != nullptr, __FILE__, "GXMLElement::GetAttributeValue", __LINE__);
    const std::wstring* found = FindAttribute(name);
    if (found && value)
        *value = *found;
    return found != nullptr;
}

// The result tells only that the attribute exists: text without a number still gives true and 0,
// while a missing attribute leaves value untouched, so a default set beforehand stands.
bool GXMLElement::GetAttributeIntValue(const std::wstring& name, int* value) const
{
    GUtils::Assert(value != nullptr, __FILE__, "GXMLElement::GetAttributeIntValue", __LINE__);
    const std::wstring* found = FindAttribute(name);
    if (found && value)
        *value = ConvertToInt(*found);
    return found != nullptr;
}

bool GXMLElement::GetAttributeRealValue(const std::wstring& name, double* value) const
{
    GUtils::Assert(value != nullptr, __FILE__, "GXMLElement::GetAttributeRealValue", __LINE__);
    const std::wstring* found = FindAttribute(name);
    if (found && value)
        *value = ConvertToReal(*found);
    return found != nullptr;
}

bool GXMLElement::GetAttributeBoolValue(const std::wstring& name, bool* value) const
{
    GUtils::Assert(value != nullptr, __FILE__, "GXMLElement::GetAttributeBoolValue", __LINE__);
    const std::wstring* found = FindAttribute(name);
    if (found && value)
        *value = ConvertToBool(*found);
    return found != nullptr;
}

int GXMLElement::GetTextIntValue() const
{
    return ConvertToInt(mText);
}

double GXMLElement::GetTextRealValue() const
{
    return ConvertToReal(mText);
}

bool GXMLElement::GetTextBoolValue() const
{
    return ConvertToBool(mText);
}

GXMLElement* GXMLElement::GetChild(const std::wstring& name, int index) const
{
    if (index < 0)
        return nullptr;
    // The index drops only when a name matches: for children a, b, a and index 1, the first a
    // lowers it to 0, b is passed over and the last a is returned.
    for (GXMLElement* child : mChildren)
        if (child->mName == name && index-- == 0)
            return child;
    return nullptr;
}

void GXMLElement::SetAttributeValue(const std::wstring& name, const std::wstring& value)
{
    for (Attribute& attribute : mAttributes)
        if (attribute.first == name)
        {
            attribute.second = value;
            return;
        }
    mAttributes.emplace_back(name, value);
}

void GXMLElement::SetTextIntValue(int value)
{
    mText = GTextUtils::ConvertNarrowToWide(std::to_string(value));
}

void GXMLElement::SetTextRealValue(double value)
{
    char buffer[64];
    // to_chars ignores the locale and writes no terminating zero, so the string is built up to
    // end.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    mText = error == std::errc() ? GTextUtils::ConvertNarrowToWide(std::string(buffer, end)) : std::wstring();
}

void GXMLElement::SetTextBoolValue(bool value)
{
    mText = value ? L"1" : L"0";
}

void GXMLElement::AddChild(GXMLElement* child)
{
    if (child)
        mChildren.push_back(child);
}

int GXMLElement::ConvertToInt(const std::wstring& text)
{
    // long is wider than int here: the value saturates at the limits of int,
    // as the files were written for.
    const long value = std::wcstol(text.c_str(), nullptr, 0);
    // wcstol has already clamped text beyond long, so "3000000000" and longer numbers alike give
    // 2147483647.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double GXMLElement::ConvertToReal(const std::wstring& text)
{
    // Only the leading plain characters can belong to a number; the reading
    // itself ignores the C library's locale, which follows the user's.
    std::string narrow;
    for (wchar_t c : text)
    {
        // Stopping here keeps the cast below from turning a wide character into an unrelated byte:
        // "12.5°" leaves "12.5".
        if (c <= 0 || c > 0x7E)
            break;
        narrow += static_cast<char>(c);
    }
    return GTextUtils::ParseNarrowNumber(narrow.c_str(), nullptr);
}
