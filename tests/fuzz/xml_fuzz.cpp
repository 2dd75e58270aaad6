// The reader of the XML support files (menus, sensor catalogue, unit
// conversions): any bytes read without a crash, a hang or a leak, every
// getter answers, and a document that reads whole writes back (elements,
// attributes with their characters escaped, the text before the first
// child) to one that reads as the same trees and writes the same bytes.
#include "FuzzSupport.h"
#include "GTextUtils.h"
#include "GXMLElement.h"
#include "GXMLUtils.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::wstring Escaped(const std::wstring& value)
{
    std::wstring out;
    for (wchar_t c : value)
    {
        // The characters that would end the value or the tag, or start an
        // escape ("\" before the closing quote keeps the value open); control
        // characters stay as they are: no escape names them.
        if (c == L'"' || c == L'&' || c == L'<' || c == L'>' || c == L'\\')
            out += L"&#" + std::to_wstring(static_cast<unsigned>(c)) + L";";
        else
            out += c;
    }
    return out;
}

void Write(const GXMLElement& element, std::wostream& out)
{
    out << L'<' << element.mName;
    for (const auto& [name, value] : element.mAttributes)
        out << L' ' << name << L"=\"" << Escaped(value) << L'"';
    // The declaration reads as an element "?xml" with nothing inside.
    if (element.mName == L"?xml")
    {
        out << L" ?>";
        return;
    }
    // Never the short form: the reader keeps a "/" that follows the name
    // without a blank as part of the name ("<a/>" is an element "a/").
    out << L'>' << element.mText;
    for (const GXMLElement* child : element.mChildren)
        Write(*child, out);
    out << L"</" << element.mName << L'>';
}

std::wstring Write(const std::vector<GXMLElement*>& elements)
{
    std::wostringstream out;
    for (const GXMLElement* element : elements)
        Write(*element, out);
    return out.str();
}

// Every getter on every element, with names the element has and one it has not.
void AskEverything(const GXMLElement& element, int depth = 0)
{
    FUZZ_CHECK(depth <= GXMLUtils::kMaxNestingDepth, "read deeper than the limit");
    int i = 0;
    double d = 0;
    bool b = false;
    std::wstring s;
    // Each getter looks through the attributes: asked for the first few
    // and the last few of them only, so that an element of thousands of
    // attributes is asked in linear time.
    const std::size_t count = element.mAttributes.size();
    for (std::size_t k = 0; k < count; k = k + 1 == 8 && count > 16 ? count - 8 : k + 1)
    {
        const auto& attribute = element.mAttributes[k];
        element.GetAttributeValue(attribute.first, &s);
        element.GetAttributeIntValue(attribute.first, &i);
        element.GetAttributeRealValue(attribute.first, &d);
        element.GetAttributeBoolValue(attribute.first, &b);
    }
    FUZZ_CHECK(!element.GetAttributeValue(L"\x1\x2 none", &s), "a name no attribute has");
    element.GetTextIntValue();
    element.GetTextRealValue();
    element.GetTextBoolValue();
    element.GetChild(element.mName, 0);
    for (const GXMLElement* child : element.mChildren)
        AskEverything(*child, depth + 1);
}

// The reader takes any run of characters up to a blank as a name; names of
// the support files are plain, and only documents with such names are
// written back (the values and texts are where the escapes are).
bool IsPlainName(const std::wstring& name)
{
    if (name.empty())
        return false;
    for (wchar_t c : name)
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
              c == L'-' || c == L'.' || c == L':'))
            return false;
    return true;
}

bool HasPlainNames(const GXMLElement& element)
{
    if (!IsPlainName(element.mName))
        return false;
    for (const auto& attribute : element.mAttributes)
        if (!IsPlainName(attribute.first))
            return false;
    for (const GXMLElement* child : element.mChildren)
        if (!HasPlainNames(*child))
            return false;
    return true;
}

struct Document
{
    ~Document() { GXMLUtils::DeleteElements(&elements); }
    std::vector<GXMLElement*> elements;
    bool whole = false;
};

void Read(const std::wstring& text, Document& document)
{
    std::wistringstream stream(text);
    document.whole = GXMLUtils::ReadDocument(&stream, &document.elements);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::wstring text = GTextUtils::ConvertNarrowToWide(input);
    Document first;
    Read(text, first);
    for (const GXMLElement* element : first.elements)
        AskEverything(*element);

    bool plain = first.whole;
    for (const GXMLElement* element : first.elements)
        plain = plain && (element->mName == L"?xml" || HasPlainNames(*element));
    if (plain)
    {
        const std::wstring written = Write(first.elements);
        Document second;
        Read(written, second);
        const std::wstring again = Write(second.elements);
        FUZZ_CHECK(second.whole || written.empty(),
                   "written back does not read\ninput: " + Fuzz::Show(input) +
                       "\nwritten: " + Fuzz::Show(written));
        FUZZ_CHECK(again == written, "written twice differs\ninput: " + Fuzz::Show(input) + "\n" +
                                         Fuzz::ShowDifference(written, again));
    }

    // A number set as an element's text reads back bit for bit.
    if (size >= 8)
    {
        double value = 0;
        std::memcpy(&value, data + size - 8, sizeof value);
        GXMLElement element;
        element.SetTextRealValue(value);
        const double back = element.GetTextRealValue();
        FUZZ_CHECK(std::memcmp(&back, &value, sizeof value) == 0 || (std::isnan(back) && std::isnan(value)),
                   "number text " + Fuzz::Show(element.mText));
    }
    return 0;
}
