// The reader of the program's XML support files: a whole wide text stream
// becomes a list of element trees. It reads the subset of XML those files
// are written in: elements, attributes in double quotes, character data
// before an element's first child, numeric character escapes ("&#...;") in
// attribute values, comments, and an XML declaration at the top (read as an
// element named "?xml"); a byte-order mark at the start is passed over, as
// other tools write one. Document type declarations, CDATA sections, named
// entities and single-quoted attributes are not part of it: a file that uses
// them, or that is not well nested, fails with a trace. Nothing is fetched
// from outside the stream. There is no writer.
#pragma once

#include "GXMLElement.h"

#include <istream>
#include <string>
#include <vector>

class GXMLUtils
{
public:
    // Empties the list (deleting its elements), then reads every top-level
    // element into it; the caller owns them. True when every element was read
    // and at least one was; a failure keeps the elements read before it.
    static bool ReadDocument(std::wistream* stream, std::vector<GXMLElement*>* elements);
    // Reads one element with its children. True when the element and
    // everything inside it were read.
    static bool ReadElement(std::wistream* stream, GXMLElement* element);
    // The next tag's text, without "<" and ">", passing over comments: a
    // declaration keeps its question marks ("?xml ...?").
    static bool ReadTag(std::wistream* stream, std::wstring* tag);
    // Name, attributes and whether the tag closes itself (ends in "/" or "?").
    static bool ParseTag(const std::wstring& tag, std::wstring* name,
                         std::vector<GXMLElement::Attribute>* attributes, bool* selfClosing);
    // True when character data comes next; passes over white space and
    // control characters before it.
    static bool HasText(std::wistream* stream);
    // Character data up to the next tag, its trailing white space included.
    static void ReadText(std::wistream* stream, std::wstring* text);
    // True when the element's closing tag came next; it is then consumed.
    // Comments before it are passed over. The closing tag of another element
    // is a malformed file: it is traced and the answer is false.
    static bool PeekForClosingTag(std::wistream* stream, const std::wstring& name);

    // Deletes every element of the list and empties it.
    static void DeleteElements(std::vector<GXMLElement*>* elements);

    // Elements nested deeper than this fail the read instead of exhausting the stack.
    static constexpr int kMaxNestingDepth = 256;
};
