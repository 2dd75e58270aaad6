#include "GXMLUtils.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <iterator>
#include <memory>
#include <sstream>

namespace
{
using Traits = std::wistream::traits_type;
const std::wistream::int_type kEnd = Traits::eof();

// Character classes of the reader. They do not depend on the C library's
// locale, which follows the user's environment: in the "C" locale every
// character beyond ASCII would count as neither printable nor a letter, and
// text such as "Émile" would lose its first character.
bool IsSpace(std::wistream::int_type c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

bool IsPrintable(std::wistream::int_type c)
{
    return c != kEnd && c >= 0x20 && !(c >= 0x7F && c < 0xA0);
}

// A character that can start an element name: a letter or "_" (every
// character beyond ASCII counts as a letter).
bool IsNameStart(std::wistream::int_type c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || (c >= 0xA0 && c != kEnd);
}

void SkipSpace(std::wistream& in)
{
    while (IsSpace(in.peek()))
        in.get();
}

void SkipSpace(const std::wstring& text, size_t& p)
{
    while (p < text.size() && IsSpace(text[p]))
        ++p;
}

std::wstring Excerpt(const std::wstring& text)
{
    constexpr size_t kLength = 60;
    return text.size() <= kLength ? text : text.substr(0, kLength) + L"...";
}

// A named entity reference ("&amp;"): "&", a name and ";". Only numeric
// escapes belong to the files' subset.
bool ContainsNamedEntity(const std::wstring& text)
{
    for (size_t at = text.find(L'&'); at != std::wstring::npos; at = text.find(L'&', at + 1))
    {
        size_t p = at + 1;
        if (p >= text.size() || !IsNameStart(text[p]))
            continue;
        while (p < text.size() && (IsNameStart(text[p]) || (text[p] >= L'0' && text[p] <= L'9') ||
                                   text[p] == L'-' || text[p] == L'.'))
            ++p;
        if (p < text.size() && text[p] == L';')
            return true;
    }
    return false;
}

// Reads one tag after its "<" (the next character is the tag's first). A tag
// that starts with "?" ends at "?>", one that starts with "!" at "->", any
// other at the first ">" outside double quotes. The tag's text leaves out
// "<" and the final ">". False when the stream ends first.
bool ReadRawTag(std::wistream& in, std::wstring& tag)
{
    tag.clear();
    const std::wistream::int_type first = in.peek();
    const bool special = first == L'?' || first == L'!';
    const wchar_t endCharacter = first == L'?' ? L'?' : L'-';
    bool inQuotes = false;
    bool escape = false;
    for (;;)
    {
        const std::wistream::int_type c = in.get();
        if (c == kEnd)
            return false;
        if (special && c == static_cast<std::wistream::int_type>(endCharacter) && in.peek() == L'>')
        {
            tag += endCharacter;
            in.get();
            return true;
        }
        if (!special && c == L'>' && !inQuotes)
            return true;
        if (c == L'\\')
            escape = true;
        else if (c == L'"')
        {
            if (inQuotes && escape)
                escape = false;
            else
                inQuotes = !inQuotes;
        }
        else
            escape = false;
        tag += static_cast<wchar_t>(c);
    }
}

bool IsComment(const std::wstring& tag)
{
    return tag.compare(0, 3, L"!--") == 0;
}

// "<!" that does not open a comment: a document type declaration or a CDATA
// section, neither of which the files use.
void TraceUnsupportedMarkup(const std::wstring& tag)
{
    GUtils::Trace(L"Unsupported markup (document type declaration or CDATA section): <" + Excerpt(tag),
                  __FILE__, "GXMLUtils::ReadTag", __LINE__);
}

// Passes over white space and comments. False, with a trace, at markup
// beginning "<!" that is no complete comment.
bool SkipSpaceAndComments(std::wistream& in)
{
    for (;;)
    {
        SkipSpace(in);
        if (in.peek() != L'<')
            return true;
        in.get();
        if (in.peek() != L'!')
        {
            in.unget();
            return true;
        }
        std::wstring tag;
        const bool complete = ReadRawTag(in, tag);
        if (!IsComment(tag))
        {
            TraceUnsupportedMarkup(tag);
            return false;
        }
        if (!complete)
        {
            GUtils::Trace(L"Unterminated comment: <" + Excerpt(tag), __FILE__, "GXMLUtils::ReadTag",
                          __LINE__);
            return false;
        }
    }
}

enum class Closing
{
    kNotNext,  // something else comes next
    kClosed,   // the element's own closing tag, consumed
    kMismatch, // the closing tag of another element
    kBroken    // markup outside the files' subset
};

Closing CheckClosingTag(std::wistream& in, const std::wstring& name)
{
    if (!SkipSpaceAndComments(in))
        return Closing::kBroken;
    if (in.peek() != L'<')
        return Closing::kNotNext;
    in.get();
    if (in.peek() != L'/')
    {
        in.unget();
        return Closing::kNotNext;
    }
    in.get();
    std::wstring closing;
    for (std::wistream::int_type c = in.peek(); c != kEnd && c != L'>' && !IsSpace(c); c = in.peek())
        closing += static_cast<wchar_t>(in.get());
    if (closing != name)
    {
        GUtils::Trace(L"Closing tag </" + closing + L"> does not match <" + name + L">", __FILE__,
                      "GXMLUtils::PeekForClosingTag", __LINE__);
        return Closing::kMismatch;
    }
    for (std::wistream::int_type c = in.get(); c != kEnd && c != L'>'; c = in.get())
    {
    }
    return Closing::kClosed;
}

std::wstring ReadWord(std::wistream& in)
{
    SkipSpace(in);
    std::wstring word;
    for (std::wistream::int_type c = in.peek(); c != kEnd && !IsSpace(c); c = in.peek())
        word += static_cast<wchar_t>(in.get());
    return word;
}

bool ReadElementAt(std::wistream& in, GXMLElement& element, int depth)
{
    std::wstring tag;
    if (!GXMLUtils::ReadTag(&in, &tag))
    {
        const std::wstring word = ReadWord(in);
        GUtils::Trace(L"ReadTag() failed!  Next string:", __FILE__, "GXMLUtils::ReadElement", __LINE__);
        GUtils::Trace(word, __FILE__, "GXMLUtils::ReadElement", __LINE__);
        return false;
    }
    bool selfClosing = false;
    if (!GXMLUtils::ParseTag(tag, &element.mName, &element.mAttributes, &selfClosing))
    {
        GUtils::Trace(L"Malformed tag: <" + Excerpt(tag) + L">", __FILE__, "GXMLUtils::ReadElement",
                      __LINE__);
        return false;
    }
    if (element.mName[0] == L'/')
    {
        GUtils::Trace(L"Closing tag <" + Excerpt(tag) + L"> where an element should begin", __FILE__,
                      "GXMLUtils::ReadElement", __LINE__);
        return false;
    }
    if (selfClosing)
        return true;
    // A comment may stand before the element's text as well as between children.
    if (!SkipSpaceAndComments(in))
        return false;
    if (GXMLUtils::HasText(&in))
    {
        std::wstring text;
        GXMLUtils::ReadText(&in, &text);
        if (ContainsNamedEntity(text))
        {
            GUtils::Trace(L"Named entity in the text of <" + element.mName + L">: " + Excerpt(text), __FILE__,
                          "GXMLUtils::ReadElement", __LINE__);
            return false;
        }
        element.SetText(text);
    }
    for (;;)
    {
        switch (CheckClosingTag(in, element.mName))
        {
        case Closing::kClosed:
            return true;
        case Closing::kMismatch:
        case Closing::kBroken:
            return false;
        case Closing::kNotNext:
            break;
        }
        if (depth + 1 >= GXMLUtils::kMaxNestingDepth)
        {
            GUtils::Trace(L"Elements nested too deeply in <" + element.mName + L">", __FILE__,
                          "GXMLUtils::ReadElement", __LINE__);
            return false;
        }
        // A child that fails (character data after a child element, a
        // truncated file) fails its parent too: the tree would otherwise lack
        // what follows without anyone knowing.
        auto child = std::make_unique<GXMLElement>();
        if (!ReadElementAt(in, *child, depth + 1))
            return false;
        element.AddChild(child.release());
    }
}
} // namespace

void GXMLUtils::DeleteElements(std::vector<GXMLElement*>* elements)
{
    if (!elements)
        return;
    for (GXMLElement* element : *elements)
        delete element;
    elements->clear();
}

bool GXMLUtils::ReadDocument(std::wistream* stream, std::vector<GXMLElement*>* elements)
{
    GUtils::Assert(stream != nullptr && elements != nullptr, __FILE__, "GXMLUtils::ReadDocument", __LINE__);
    if (!stream || !elements)
        return false;
    DeleteElements(elements);

    std::wstring all;
    for (std::istreambuf_iterator<wchar_t> it(*stream), end; it != end; ++it)
    {
        if (*it == static_cast<wchar_t>(GTextUtils::GetEndOfFileCharacter()))
            break;
        all += *it;
    }
    // Files written by other tools may begin with a byte-order mark.
    if (!all.empty() && all[0] == L'\uFEFF')
        all.erase(0, 1);
    std::wistringstream in(all);
    for (;;)
    {
        if (!SkipSpaceAndComments(in))
            return false;
        if (in.peek() == kEnd)
            break;
        auto element = std::make_unique<GXMLElement>();
        if (!ReadElementAt(in, *element, 0))
            return false;
        elements->push_back(element.release());
    }
    return !elements->empty();
}

bool GXMLUtils::ReadElement(std::wistream* stream, GXMLElement* element)
{
    if (!stream || !element)
        return false;
    return ReadElementAt(*stream, *element, 0);
}

bool GXMLUtils::ReadTag(std::wistream* stream, std::wstring* tag)
{
    GUtils::Assert(stream != nullptr && tag != nullptr, __FILE__, "GXMLUtils::ReadTag", __LINE__);
    if (!stream || !tag)
        return false;
    std::wistream& in = *stream;
    // Comments are passed over: the tag after them is the one read.
    for (;;)
    {
        tag->clear();
        if (in.peek() == kEnd)
        {
            GUtils::Trace(L"end of file detected", __FILE__, "GXMLUtils::ReadTag", __LINE__);
            return false;
        }
        SkipSpace(in);
        if (in.peek() != L'<')
            return false;
        in.get();
        const bool complete = ReadRawTag(in, *tag);
        if (IsComment(*tag))
        {
            if (complete)
                continue;
            return false;
        }
        if (!tag->empty() && (*tag)[0] == L'!')
        {
            TraceUnsupportedMarkup(*tag);
            return false;
        }
        return complete;
    }
}

bool GXMLUtils::ParseTag(const std::wstring& tag, std::wstring* name,
                         std::vector<GXMLElement::Attribute>* attributes, bool* selfClosing)
{
    if (!name || !attributes || tag.empty())
        return false;
    size_t p = 0;
    SkipSpace(tag, p);
    const size_t nameStart = p;
    while (p < tag.size() && !IsSpace(tag[p]))
        ++p;
    *name = tag.substr(nameStart, p - nameStart);
    bool success = !name->empty();

    SkipSpace(tag, p);
    // A declaration's closing "?" ends its attributes like a "/".
    while (p < tag.size() && tag[p] != L'/' && !(tag[p] == L'?' && p + 1 == tag.size()))
    {
        const size_t attributeStart = p;
        while (p < tag.size() && !IsSpace(tag[p]) && tag[p] != L'=')
            ++p;
        std::wstring attributeName = tag.substr(attributeStart, p - attributeStart);

        SkipSpace(tag, p);
        const size_t equals = tag.find(L'=', p);
        p = equals == std::wstring::npos ? tag.size() : equals + 1;

        SkipSpace(tag, p);
        std::wstring value;
        bool dropped = false;
        if (p < tag.size() && tag[p] == L'"')
        {
            dropped = p + 1 == tag.size();
            ++p;
            while (p < tag.size())
            {
                if (tag[p] == L'\\' && p + 1 < tag.size() && tag[p + 1] == L'"')
                {
                    value += L"\\\"";
                    p += 2;
                    continue;
                }
                if (tag[p] == L'"')
                {
                    ++p;
                    break;
                }
                value += tag[p++];
            }
        }
        else if (p < tag.size() && tag[p] == L'\'')
        {
            GUtils::Trace(L"Single-quoted value of attribute " + attributeName + L" in <" + Excerpt(tag) +
                              L">",
                          __FILE__, "GXMLUtils::ParseTag", __LINE__);
            return false;
        }
        if (ContainsNamedEntity(value))
        {
            GUtils::Trace(L"Named entity in attribute " + attributeName + L" in <" + Excerpt(tag) + L">",
                          __FILE__, "GXMLUtils::ParseTag", __LINE__);
            return false;
        }
        if (dropped)
            success = false;
        else
        {
            GTextUtils::ReplaceCharacterEscapesWithCharacters(value);
            attributes->emplace_back(std::move(attributeName), std::move(value));
        }
        SkipSpace(tag, p);
    }
    if (selfClosing)
        *selfClosing = tag.back() == L'/' || tag.back() == L'?';
    return success;
}

bool GXMLUtils::HasText(std::wistream* stream)
{
    if (!stream)
        return false;
    std::wistream& in = *stream;
    for (;;)
    {
        const std::wistream::int_type c = in.peek();
        if (c == kEnd || c == L'<')
            return false;
        if (!IsSpace(c) && IsPrintable(c))
            return true;
        in.get();
    }
}

void GXMLUtils::ReadText(std::wistream* stream, std::wstring* text)
{
    if (!stream || !text)
        return;
    std::wistream& in = *stream;
    for (std::wistream::int_type c = in.get(); c != kEnd; c = in.get())
    {
        if (c == L'<')
        {
            const std::wistream::int_type next = in.peek();
            if (IsNameStart(next) || next == L'/')
            {
                in.unget();
                return;
            }
        }
        *text += static_cast<wchar_t>(c);
    }
}

bool GXMLUtils::PeekForClosingTag(std::wistream* stream, const std::wstring& name)
{
    if (!stream)
        return false;
    return CheckClosingTag(*stream, name) == Closing::kClosed;
}
