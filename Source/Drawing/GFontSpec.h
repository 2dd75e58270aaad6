// A font description independent of any device: size, justification,
// styles, family number, colour, font name and rotation. In documents it is
// the Font element, nested in the element of the object that owns it.
#pragma once

#include "GXColor.h"

#include <map>
#include <ostream>
#include <string>

class GFileIO;

// The style flags of a font; all off when made.
struct SFontStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Stored, written and read only.
    bool fourth = false;
    bool fifth = false;
    bool strikeout = false;
};

class GFontSpec
{
public:
    // The defaults of InitDefaults (not the data table's).
    GFontSpec();
    // Every field; of the colour only red, green and blue, which are all
    // that belong to a font.
    GFontSpec(const GFontSpec& other);
    GFontSpec& operator=(const GFontSpec& other);
    virtual ~GFontSpec() = default;

    // The defaults every font starts from: 12 points, the configured
    // justification, no styles, black, the default font; family 1 for the
    // data table (forTable), 3 otherwise.
    static void InitDefaults(GFontSpec& spec, bool forTable);
    // The justification a configured text names: exactly "center" 1, exactly
    // "right" 2, anything else 0 (left).
    static int JustificationFromText(const std::wstring& text);

    std::wstring GetFontName() const { return name; }
    // An empty name or an installed family (exactly) is kept; any other name
    // becomes the default font's, so that a document from another machine
    // never asks for a font that is not there.
    void SetFontName(const std::wstring& fontName);

    // The Font element.
    void WriteToXDUDStream(std::wostream& stream) const;
    // Reads the Font element up to its end tag; tags of other kinds are
    // passed over. Tags missing from it leave their fields as they were.
    void ReadFromFile(GFileIO& reader);
    // One tag of the element; true when taken (the end tag counts as taken).
    bool ProcessTag(GFileIO& reader, int tag);

    // Begin and end markup of the set styles (bold, italic, underline).
    std::map<std::wstring, std::wstring> GetHTMLStyleMarkup() const;

    // The 16 standard sizes in points, 8 to 72.
    static constexpr int kStandardFontSizeCount = 16;
    // Position of the size in the standard list, -1 when it is not one.
    static int FindStandardFontSize(int size);
    // The size at a position 0 to 15; 0 for any other position.
    static int GetStandardFontSize(int position);

    // Points (1/72 inch).
    int size = 12;
    // 0 left, 1 centred, 2 right.
    int justification = 0;
    // 0 top, 1 centred, 2 bottom.
    int verticalJustification = 0;
    SFontStyle styles;
    // Kept, copied, compared and written; no drawing reads it.
    int family = 3;
    // Only red, green and blue belong to the font.
    GXColor color;
    // An installed family, or empty.
    std::wstring name;
    // Always 0; copied and compared, never written.
    int reserved = 0;
    // Degrees, counter-clockwise on the page.
    double rotation = 0.0;
    // Drawn mirrored left to right; never written.
    bool mirrored = false;
};

// Every field; the name case-sensitively, of the colour only red, green and
// blue.
bool operator==(const GFontSpec& a, const GFontSpec& b);
bool operator!=(const GFontSpec& a, const GFontSpec& b);
