// One element of an XML support file (menus, sensor catalogue, unit
// conversions): its name, its attributes in the order written, its children
// in document order and its character data before the first child. Callers
// read the fields directly. An element owns its children.
#pragma once

#include <string>
#include <utility>
#include <vector>

class GXMLElement
{
public:
    using Attribute = std::pair<std::wstring, std::wstring>;

    GXMLElement() = default;
    virtual ~GXMLElement();
    GXMLElement(const GXMLElement&) = delete;
    GXMLElement& operator=(const GXMLElement&) = delete;

    // The first word of the start tag.
    std::wstring mName;
    // A name written twice is kept twice; the getters answer with the first.
    std::vector<Attribute> mAttributes;
    std::vector<GXMLElement*> mChildren;
    std::wstring mText;

    // Each getter answers true when the attribute exists; the value must be
    // given. An empty value reads as 0, 0.0 or false.
    bool GetAttributeValue(const std::wstring& name, std::wstring* value) const;
    // Decimal, hexadecimal after "0x" or octal after a leading "0", reading
    // up to the first character that does not fit; saturates at the limits of int.
    bool GetAttributeIntValue(const std::wstring& name, int* value) const;
    // Read with a period as the decimal separator, whatever the locale.
    bool GetAttributeRealValue(const std::wstring& name, double* value) const;
    // An integer that is not 0: "1" is true, "true" is false.
    bool GetAttributeBoolValue(const std::wstring& name, bool* value) const;

    std::wstring GetText() const { return mText; }
    int GetTextIntValue() const;
    double GetTextRealValue() const;
    bool GetTextBoolValue() const;

    // The index-th child (from 0) of that name, or null.
    GXMLElement* GetChild(const std::wstring& name, int index) const;

    void SetText(const std::wstring& text) { mText = text; }
    // Replaces the value of the first attribute of that name, or appends one.
    void SetAttributeValue(const std::wstring& name, const std::wstring& value);
    void SetTextIntValue(int value);
    // The shortest text that reads back as the same value.
    void SetTextRealValue(double value);
    void SetTextBoolValue(bool value);
    // Takes ownership.
    void AddChild(GXMLElement* child);

    // The conversions of the getters.
    static int ConvertToInt(const std::wstring& text);
    static double ConvertToReal(const std::wstring& text);
    static bool ConvertToBool(const std::wstring& text) { return ConvertToInt(text) != 0; }

private:
    const std::wstring* FindAttribute(const std::wstring& name) const;
};
