/*
 * Gives a font its defaults, copies and compares it, and moves it to and from its document
 * element. Construction and the fallback for a missing font both go through InitDefaults, which
 * takes the justification from the configured text and the name from GDrawing. Writing and reading
 * mirror each other: ReadFromFile hands each tag to ProcessTag, which undoes the formatting of
 * WriteToXDUDStream. A new field has to be added to the copy constructor, the assignment,
 * InitDefaults and the equality test, and to both the writer and ProcessTag if documents are to
 * keep it.
 */
#include "GFontSpec.h"

#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "WUtils.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{
// Positions in this list are what the two lookup functions exchange, so inserting a size shifts
// the positions after it. The array length is fixed by the header's count; a shorter list would be
// padded with zeros.
constexpr int kStandardSizes[GFontSpec::kStandardFontSizeCount] = {8,  9,  10, 11, 12, 14, 16, 18,
                                                                   20, 22, 24, 26, 28, 36, 48, 72};

// Read once: the text of the configured justification.
int DefaultJustification()
{
    // The first font constructed fixes the value for the rest of the run, so the configured text
    // must be available by then.
    static const int justification = GFontSpec::JustificationFromText(
        GTextUtils::GetStringByKey(L"ZUZI_TEXT_JUSTIFICATION_DEFAULT"));
    return justification;
}

void CopyChannels(const GXColor& from, GXColor& to)
{
    to.red = from.red;
    to.green = from.green;
    to.blue = from.blue;
}
} // namespace

GFontSpec::GFontSpec()
{
    InitDefaults(*this, false);
}

GFontSpec::GFontSpec(const GFontSpec& other)
    : size(other.size), justification(other.justification), verticalJustification(other.verticalJustification),
      styles(other.styles), family(other.family), name(other.name), reserved(other.reserved),
      rotation(other.rotation), mirrored(other.mirrored)
{
    // The other members of the colour stay as GXColor's own constructor made them, not as they are
    // in the source.
    CopyChannels(other.color, color);
}

GFontSpec& GFontSpec::operator=(const GFontSpec& other)
{
    if (this == &other)
        return *this;
    size = other.size;
    justification = other.justification;
    verticalJustification = other.verticalJustification;
    styles = other.styles;
    family = other.family;
    CopyChannels(other.color, color);
    name = other.name;
    reserved = other.reserved;
    rotation = other.rotation;
    mirrored = other.mirrored;
    return *this;
}

int GFontSpec::JustificationFromText(const std::wstring& text)
{
    // The comparison is case-sensitive, so "Center" falls through to 0.
    if (text == L"center")
        return 1;
    if (text == L"right")
        return 2;
    return 0;
}

void GFontSpec::InitDefaults(GFontSpec& spec, bool forTable)
{
    spec.size = 12;
    spec.justification = DefaultJustification();
    spec.verticalJustification = 0;
    spec.styles = SFontStyle();
    spec.family = forTable ? 1 : 3;
    // The colour's alpha and standard index are not the font's.
    spec.color.red = 0;
    spec.color.green = 0;
    spec.color.blue = 0;
    spec.name = GDrawing::OSDefaultFontName();
    spec.reserved = 0;
    spec.rotation = 0.0;
    spec.mirrored = false;
}

void GFontSpec::SetFontName(const std::wstring& fontName)
{
    const std::vector<std::wstring>& installed = WUtils::GetInstalledFontNames();
    // The binary search needs the installed names sorted by plain wstring order, and it matches
    // case exactly.
    if (fontName.empty() || std::binary_search(installed.begin(), installed.end(), fontName))
    {
        name = fontName;
        return;
    }
    // The defaults are set on a copy so that only the name is taken over; run on this object, they
    // would also reset its size, styles, colour and rotation.
    GFontSpec defaults(*this);
    InitDefaults(defaults, false);
    name = defaults.name;
}

void GFontSpec::WriteToXDUDStream(std::wostream& stream) const
{
    using T = GFileIO::ETag;
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    auto integer = [&](int value) { return space + GTextUtils::ConvertIntToString(value) + space; };
    auto flag = [&](bool value) { return std::wstring(value ? L"1" : L"0") + space; };

    GFileIO::WriteStartTag(stream, T::kTagFont, true);
    GFileIO::WriteTag(stream, T::kTagSize, integer(size));
    GFileIO::WriteTag(stream, T::kTagJustification, integer(justification));
    GFileIO::WriteTag(stream, T::kTagVerticalJustification, integer(verticalJustification));
    // The position alone says which flag is which, so this order must stay the same as the list in
    // ProcessTag. Bold and italic alone are written as 1 1 0 0 0 0.
    GFileIO::WriteTag(stream, T::kTagStyles,
                      space + flag(styles.bold) + flag(styles.italic) + flag(styles.underline) +
                          flag(styles.fourth) + flag(styles.fifth) + flag(styles.strikeout));
    GFileIO::WriteTag(stream, T::kTagFamily, integer(family));
    GFileIO::WriteTag(stream, T::kTagColor, GFileIO::RGBColorToString(color));
    // A family name may hold "<" or "&#": escaped, it stays inside its tag.
    GFileIO::WriteTag(stream, T::kTagName, GTextUtils::EscapeForTag(name, false));
    GFileIO::WriteDouble(stream, T::kTagRotation, rotation);
    GFileIO::WriteEndTag(stream, T::kTagFont, true);
}

void GFontSpec::ReadFromFile(GFileIO& reader)
{
    reader.ReadObjectTags([&](int tag) { return ProcessTag(reader, tag); });
}

bool GFontSpec::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO::ETag;
    auto integer = [&] { return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)); };
    switch (tag)
    {
    // Reported as taken, so the end of the element does not look like an unknown tag.
    case GFileIO::kEndTag:
        return true;
    case T::kTagSize:
        size = integer();
        return true;
    case T::kTagJustification:
        justification = integer();
        return true;
    case T::kTagVerticalJustification:
        verticalJustification = integer();
        return true;
    case T::kTagStyles:
    {
        // As many flags as are there, in order; the rest are off.
        std::wistringstream stream(reader.GetTagContent(tag));
        stream.imbue(std::locale::classic());
        styles = SFontStyle();
        for (bool* flag : {&styles.bold, &styles.italic, &styles.underline, &styles.fourth, &styles.fifth,
                           &styles.strikeout})
        {
            // Read into a local first, because a failed read can still store a value: a number
            // other than 0 or 1 stores true and sets the fail state. The text "1 1 2" thus turns
            // on bold and italic, and the third flag stays off.
            bool value = false;
            if (!(stream >> value))
                break;
            *flag = value;
        }
        return true;
    }
    case T::kTagFamily:
        family = integer();
        return true;
    case T::kTagColor:
        CopyChannels(GFileIO::StringToRGBColor(reader.GetTagContent(tag)), color);
        return true;
    case T::kTagName:
        // Unescaping comes before the lookup, since the installed names are plain text. If the
        // family is not installed, the default name replaces it here and is what a later save
        // writes.
        SetFontName(GTextUtils::UnescapeCharacters(reader.GetTagContent(tag)));
        return true;
    case T::kTagRotation:
    {
        // A rotation that is not a number would turn the text by NaN.
        const double value = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        rotation = std::isfinite(value) ? value : 0.0;
        return true;
    }
    default:
        return false;
    }
}

std::map<std::wstring, std::wstring> GFontSpec::GetHTMLStyleMarkup() const
{
    std::map<std::wstring, std::wstring> markup;
    auto add = [&](bool on, const wchar_t* begin, const wchar_t* end)
    {
        // The map is keyed by the begin markup, so iteration follows the order of those texts and
        // not the order of the calls below. With no style set the map is empty.
        if (on)
            markup[GTextUtils::GetStringByKey(begin)] = GTextUtils::GetStringByKey(end);
    };
    add(styles.bold, L"ZUZI_HTML_BOLD_BEGIN", L"ZUZI_HTML_BOLD_END");
    add(styles.italic, L"ZUZI_HTML_ITALIC_BEGIN", L"ZUZI_HTML_ITALIC_END");
    add(styles.underline, L"ZUZI_HTML_UNDERLINE_BEGIN", L"ZUZI_HTML_UNDERLINE_END");
    return markup;
}

int GFontSpec::FindStandardFontSize(int fontSize)
{
    // Size 12 is found at position 4; 13 is not in the list and gives -1, for which
    // GetStandardFontSize answers 0.
    const int* found = std::find(std::begin(kStandardSizes), std::end(kStandardSizes), fontSize);
    return found == std::end(kStandardSizes) ? -1 : static_cast<int>(found - std::begin(kStandardSizes));
}

int GFontSpec::GetStandardFontSize(int position)
{
    if (position < 0 || position >= kStandardFontSizeCount)
        return 0;
    return kStandardSizes[position];
}

bool operator==(const GFontSpec& a, const GFontSpec& b)
{
    // Compares the same fields that copying carries over, so a difference in the colour's alpha
    // does not make a copy unequal to its source. A NaN rotation would make a font differ from
    // itself; ProcessTag stores 0 instead of one.
    return a.size == b.size && a.justification == b.justification &&
           a.verticalJustification == b.verticalJustification && a.family == b.family && a.name == b.name &&
           a.color.red == b.color.red && a.color.green == b.color.green && a.color.blue == b.color.blue &&
           a.styles.bold == b.styles.bold && a.styles.italic == b.styles.italic &&
           a.styles.underline == b.styles.underline && a.styles.fourth == b.styles.fourth &&
           a.styles.fifth == b.styles.fifth && a.styles.strikeout == b.styles.strikeout &&
           a.reserved == b.reserved && a.rotation == b.rotation && a.mirrored == b.mirrored;
}

bool operator!=(const GFontSpec& a, const GFontSpec& b)
{
    return !(a == b);
}
