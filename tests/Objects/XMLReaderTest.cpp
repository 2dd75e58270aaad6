// The XML support-file reader: element trees, tags and attributes, element
// text, the typed getters, files outside the supported subset, and files read
// through a file reference.
#include "CAssertException.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GUtils.h"
#include "GXMLUtils.h"
#include "TestFolder.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <locale>
#include <sstream>

namespace
{
// A document read from a text; the elements are deleted with it.
struct Document
{
    // The whole read happens in this constructor, so a TraceCapture meant to see its traces has to
    // be created before the Document.
    explicit Document(const std::wstring& text)
    {
        // The stream is a local and is gone once the constructor returns, so whatever the tests
        // look at afterwards must be held by the elements themselves.
        std::wistringstream in(text);
        ok = GXMLUtils::ReadDocument(&in, &elements);
    }
    // Runs for failed reads too, because ReadDocument can return false and still leave elements in
    // the list, as it does for "<a/><b/></c><d/>".
    ~Document() { GXMLUtils::DeleteElements(&elements); }
    // The list holds raw pointers that the destructor deletes, so a copied Document would delete
    // the same elements a second time.
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    bool ok = false;
    std::vector<GXMLElement*> elements;
};

// Looks an attribute up and reports a missing one with its name. It uses EXPECT_TRUE because the
// ASSERT macros return without a value and cannot be used in a function that returns a string.
std::wstring AttributeOf(const GXMLElement& element, const std::wstring& name)
{
    std::wstring value;
    EXPECT_TRUE(element.GetAttributeValue(name, &value)) << name;
    return value;
}

// A user locale with a decimal comma, for the C++ streams.
class CommaPunct : public std::numpunct<wchar_t>
{
protected:
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    // The character \3 means groups of three digits, so a stream using this facet writes 1234567
    // as "1.234.567". That makes number code that follows the stream locale show up in both its
    // decimal sign and its digit groups.
    std::string do_grouping() const override { return "\3"; }
};

// Swaps the global C++ locale for the length of a scope. Streams created in that time start with
// the new locale, while streams that already exist keep theirs.
class ScopedGlobalLocale
{
public:
    // std::locale::global installs the new locale and returns the one it replaced, so a single
    // call both switches and saves what the destructor has to put back.
    explicit ScopedGlobalLocale(const std::locale& locale) : mPrevious(std::locale::global(locale)) {}
    ~ScopedGlobalLocale() { std::locale::global(mPrevious); }
    ScopedGlobalLocale(const ScopedGlobalLocale&) = delete;
    ScopedGlobalLocale& operator=(const ScopedGlobalLocale&) = delete;

private:
    std::locale mPrevious;
};
} // namespace

TEST(XMLReader, ReadsDeclarationCommentsAndNestedElementsIntoTrees)
{
    // Four comments are placed where they could disturb the tree: before the root, before the
    // first child, before a closing tag and after the root. None of them may appear as an element
    // or end the read.
    Document doc(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 L"<!-- the menus -->\n"
                 L"<Menus version=\"2\">\n"
                 L"  <!-- first menu -->\n"
                 L"  <Menu key=\"ZUZI_FILE\" id=\"0x10\">\n"
                 L"    <Item key=\"ZUZI_OPEN\" code=\"Open\"/>\n"
                 L"    <Item key=\"ZUZI_SAVE\" code=\"Save\" />\n"
                 L"    <Separator/>\n"
                 L"    <!-- before the closing tag -->\n"
                 L"  </Menu>\n"
                 L"  <Label>Open a file  </Label>\n"
                 L"  <Menu key=\"ZUZI_EDIT\"></Menu>\n"
                 L"</Menus>\n"
                 L"<!-- trailing comment -->\n");
    ASSERT_TRUE(doc.ok);
    // The declaration and Menus are the two top-level elements. ASSERT stops the test here on a
    // wrong count, since the next lines index into the list.
    ASSERT_EQ(doc.elements.size(), 2u);

    const GXMLElement& declaration = *doc.elements[0];
    // The declaration is kept as an ordinary element whose name includes the leading question
    // mark. The closing one must not turn into a third attribute, which the count below checks.
    EXPECT_EQ(declaration.mName, L"?xml");
    ASSERT_EQ(declaration.mAttributes.size(), 2u);
    EXPECT_EQ(declaration.mAttributes[0], GXMLElement::Attribute(L"version", L"1.0"));
    EXPECT_EQ(declaration.mAttributes[1], GXMLElement::Attribute(L"encoding", L"UTF-8"));
    EXPECT_TRUE(declaration.mChildren.empty());

    const GXMLElement& menus = *doc.elements[1];
    EXPECT_EQ(menus.mName, L"Menus");
    // Two Menu elements and one Label; the comment between the tags is not counted.
    ASSERT_EQ(menus.mChildren.size(), 3u);
    // The index counts only children of the given name. Menu number 1 is therefore the element at
    // position 2 of mChildren, because Label stands between the two menus.
    const GXMLElement* file = menus.GetChild(L"Menu", 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(AttributeOf(*file, L"key"), L"ZUZI_FILE");
    ASSERT_EQ(file->mChildren.size(), 3u);
    // Without a blank before "/>" the "/" stays part of the name.
    EXPECT_EQ(file->mChildren[0]->mName, L"Item");
    EXPECT_EQ(file->mChildren[1]->mName, L"Item");
    EXPECT_EQ(file->mChildren[2]->mName, L"Separator/");
    EXPECT_EQ(AttributeOf(*file->GetChild(L"Item", 1), L"code"), L"Save");
    // Two Item children exist, so index 2 is one past the end. It gives a null pointer, as does a
    // negative index, and callers have to test the result before using it.
    EXPECT_EQ(file->GetChild(L"Item", 2), nullptr);
    EXPECT_EQ(file->GetChild(L"Item", -1), nullptr);
    EXPECT_EQ(AttributeOf(*menus.GetChild(L"Menu", 1), L"key"), L"ZUZI_EDIT");
    EXPECT_EQ(menus.GetChild(L"Menu", 2), nullptr);
    // Element text runs from its first printable character to the next tag.
    EXPECT_EQ(menus.GetChild(L"Label", 0)->GetText(), L"Open a file  ");
    // Menus has only line breaks and indentation between its children, and blanks alone do not
    // count as text.
    EXPECT_EQ(menus.GetText(), L"");
}

TEST(XMLReader, TopLevelElements)
{
    {
        Document doc(L"<a/>\n<b x=\"1\"></b>");
        EXPECT_TRUE(doc.ok);
        ASSERT_EQ(doc.elements.size(), 2u);
        EXPECT_EQ(doc.elements[1]->mName, L"b");
    }
    {
        // Reading stops at the first element that fails; those before stay.
        TraceCapture traces;
        // The stray closing tag is the third item. The two elements before it stay in the list,
        // and <d/> is never reached although it is well formed.
        Document doc(L"<a/><b/></c><d/>");
        EXPECT_FALSE(doc.ok);
        ASSERT_EQ(doc.elements.size(), 2u);
        EXPECT_EQ(doc.elements[1]->mName, L"b/");
        EXPECT_NE(traces.Text(), L"");
    }
    // A document without a single element is a failure, even when nothing in it is malformed.
    // Callers cannot take a true result for an empty file.
    for (const wchar_t* empty : {L"", L"  \n\t ", L"<!-- only a comment -->"})
    {
        Document doc(empty);
        EXPECT_FALSE(doc.ok) << empty;
        EXPECT_TRUE(doc.elements.empty()) << empty;
    }
    {
        // Elements already in the list are deleted first.
        std::vector<GXMLElement*> elements;
        // The first read leaves two elements, so a reader that appended would end with three after
        // the second. A count of 1 shows that the list was replaced.
        std::wistringstream first(L"<a/><b/>");
        EXPECT_TRUE(GXMLUtils::ReadDocument(&first, &elements));
        std::wistringstream second(L"<c/>");
        EXPECT_TRUE(GXMLUtils::ReadDocument(&second, &elements));
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_EQ(elements[0]->mName, L"c/");
        GXMLUtils::DeleteElements(&elements);
    }
    {
        // A U+FFFF character ends the stream.
        Document doc(std::wstring(L"<a/>") + wchar_t(0xFFFF) + L"<b/>");
        // The read still succeeds, as at an ordinary end of input, and <b/> behind the character
        // is left out.
        EXPECT_TRUE(doc.ok);
        EXPECT_EQ(doc.elements.size(), 1u);
    }
}

TEST(XMLReader, ParsesAttributes)
{
    std::wstring name;
    std::vector<GXMLElement::Attribute> attributes;
    bool selfClosing = false;
    // ParseTag gets what stands between the angle brackets. Numeric references are decoded in
    // decimal and in hexadecimal: &#176; becomes the degree sign, &#65; becomes A and &#x42;
    // becomes B. Blanks around the equals sign are accepted.
    ASSERT_TRUE(GXMLUtils::ParseTag(
        L"Sensor  id=\"7\" name = \"a\\\"b\" deg=\"100&#176;\" id=\"8\" note=\"&#65;&#x42;\" flag", &name,
        &attributes, &selfClosing));
    EXPECT_EQ(name, L"Sensor");
    EXPECT_FALSE(selfClosing);
    const std::vector<GXMLElement::Attribute> expected = {
        {L"id", L"7"},
        // A backslash before a quote keeps both characters.
        {L"name", L"a\\\"b"},
        {L"deg", L"100\u00B0"},
        // A repeated name is stored twice.
        {L"id", L"8"},
        {L"note", L"AB"},
        // A bare name at the end has an empty value.
        {L"flag", L""},
    };
    // Comparing whole vectors checks the order as well, which matters because lookups by name take
    // the first match.
    EXPECT_EQ(attributes, expected);

    GXMLElement element;
    element.mAttributes = attributes;
    int id = 0;
    // Two attributes are called id, with the values 7 and 8; the getter returns the first.
    EXPECT_TRUE(element.GetAttributeIntValue(L"id", &id));
    EXPECT_EQ(id, 7);
    int flag = -1;
    // The attribute exists, so the call succeeds although its value is empty, and the empty text
    // converts to 0. Starting from -1 proves that the output was written.
    EXPECT_TRUE(element.GetAttributeIntValue(L"flag", &flag));
    EXPECT_EQ(flag, 0);
    // Names are compared with their case. A failed lookup leaves the output alone, so id still
    // holds the 7 from before.
    EXPECT_FALSE(element.GetAttributeIntValue(L"ID", &id));
    EXPECT_EQ(id, 7);

    // Self-closing tags; a quote opened as the tag's last character drops the
    // attribute and fails the tag.
    attributes.clear();
    EXPECT_TRUE(GXMLUtils::ParseTag(L"a b=\"1\"/", &name, &attributes, &selfClosing));
    EXPECT_TRUE(selfClosing);
    EXPECT_EQ(attributes.size(), 1u);
    attributes.clear();
    EXPECT_FALSE(GXMLUtils::ParseTag(L"a b=\"", &name, &attributes, &selfClosing));
    EXPECT_TRUE(attributes.empty());
    // An empty tag and a null output pointer both give a plain false here, unlike the attribute
    // getters, which raise an assertion for a null output.
    EXPECT_FALSE(GXMLUtils::ParseTag(L"", &name, &attributes, &selfClosing));
    EXPECT_FALSE(GXMLUtils::ParseTag(L"a", nullptr, &attributes, &selfClosing));
}

TEST(XMLReader, ReadsTagsAndText)
{
    // One stream is consumed step by step by the calls below, so their order matters: each starts
    // where the one before stopped.
    std::wistringstream in(L"  <!-- c1 --><!-- c2 --><a x=\"1>2\">  \n\x01 text < 3 and <<b/>");
    std::wstring tag;
    ASSERT_TRUE(GXMLUtils::ReadTag(&in, &tag));
    // A ">" between quotes does not end the tag; comments are passed over.
    EXPECT_EQ(tag, L"a x=\"1>2\"");
    // Two blanks, a line break and the control character \x01 stand before the first letter. None
    // of them counts as text or reaches the string that is read.
    EXPECT_TRUE(GXMLUtils::HasText(&in));
    std::wstring text;
    GXMLUtils::ReadText(&in, &text);
    // A "<" that does not start a tag is text.
    EXPECT_EQ(text, L"text < 3 and <");
    // The next thing in the stream is <b/>, which is neither text nor the closing tag of a. Both
    // checks must leave it in place, because the ReadTag that follows still has to return it.
    EXPECT_FALSE(GXMLUtils::HasText(&in));
    EXPECT_FALSE(GXMLUtils::PeekForClosingTag(&in, L"a"));
    ASSERT_TRUE(GXMLUtils::ReadTag(&in, &tag));
    EXPECT_EQ(tag, L"b/");
    {
        TraceCapture traces;
        // Nothing is left after <b/>, so the read fails and says why in the trace.
        EXPECT_FALSE(GXMLUtils::ReadTag(&in, &tag));
        EXPECT_NE(traces.Text().find(L"end of file detected"), std::wstring::npos);
    }

    std::wistringstream closing(L"  </Menu >rest");
    // On a match the closing tag is taken out of the stream, in spite of the name: the next word
    // extracted is "rest". Blanks before the tag and before its ">" are accepted.
    EXPECT_TRUE(GXMLUtils::PeekForClosingTag(&closing, L"Menu"));
    std::wstring rest;
    closing >> rest;
    EXPECT_EQ(rest, L"rest");

    // Text beyond ASCII keeps its first character whatever the C library's locale.
    Document doc(L"<n>\u00C9mile \u00FC</n>");
    ASSERT_TRUE(doc.ok);
    EXPECT_EQ(doc.elements[0]->GetText(), L"\u00C9mile \u00FC");
}

TEST(XMLReader, TypedGetters)
{
    // Each text is read through the attribute getters and through the element text getters, so
    // both routes must convert alike.
    struct Case
    {
        const wchar_t* text;
        // The base follows the prefix as in C: "010" is octal and gives 8, "0x1F" gives 31.
        // Conversion stops at the first character that does not fit, so "12abc" gives 12 and "1.5"
        // gives 1.
        int integer;
        // Real numbers are always decimal: "010" gives 10, and "0x1F" stops at the x and gives 0.
        // The comma is no decimal sign, so "1,5" gives 1.
        double real;
        // True exactly where the integer column is not 0. The word "true" has no digits, reads as
        // 0 and is therefore false.
        bool boolean;
    } cases[] = {
        {L"010", 8, 10.0, true},
        {L"0x1F", 31, 0.0, true},
        {L"0X1f", 31, 0.0, true},
        {L"  -12", -12, -12.0, true},
        {L"+7", 7, 7.0, true},
        {L"12abc", 12, 12.0, true},
        {L"1.5", 1, 1.5, true},
        {L"-2.5e3", -2, -2500.0, true},
        {L"1,5", 1, 1.0, true},
        {L"0", 0, 0.0, false},
        {L"true", 0, 0.0, false},
        {L"", 0, 0.0, false},
        // Saturated at the limits of int, although long is wider here.
        {L"99999999999", INT_MAX, 99999999999.0, true},
        {L"-99999999999", INT_MIN, -99999999999.0, true},
        {L"0xFFFFFFFF", INT_MAX, 0.0, true},
        {L"2147483647", INT_MAX, 2147483647.0, true},
        {L"-2147483648", INT_MIN, -2147483648.0, true},
    };
    auto check = [&](const char* where)
    {
        for (const Case& c : cases)
        {
            GXMLElement element;
            element.mAttributes = {{L"v", c.text}};
            element.SetText(c.text);
            // The start values differ from every expected result, and the boolean starts as the
            // opposite of its own, so a getter that returns true without writing is caught.
            int integer = -99;
            double real = -99;
            bool boolean = !c.boolean;
            EXPECT_TRUE(element.GetAttributeIntValue(L"v", &integer));
            EXPECT_TRUE(element.GetAttributeRealValue(L"v", &real));
            EXPECT_TRUE(element.GetAttributeBoolValue(L"v", &boolean));
            EXPECT_EQ(integer, c.integer) << c.text << where;
            EXPECT_DOUBLE_EQ(real, c.real) << c.text << where;
            EXPECT_EQ(boolean, c.boolean) << c.text << where;
            EXPECT_EQ(element.GetTextIntValue(), c.integer) << c.text << where;
            EXPECT_DOUBLE_EQ(element.GetTextRealValue(), c.real) << c.text << where;
            EXPECT_EQ(element.GetTextBoolValue(), c.boolean) << c.text << where;
        }
    };
    check("");
    // The locale takes ownership of the facet and deletes it with its last copy, so there is no
    // delete here. The same table must hold again, with "1.5" still 1.5 and "1,5" still 1.
    ScopedGlobalLocale comma(std::locale(std::locale::classic(), new CommaPunct));
    check(" (comma locale)");
}

TEST(XMLReader, SettersAndChildren)
{
    GXMLElement element;
    element.SetAttributeValue(L"a", L"1");
    element.SetAttributeValue(L"b", L"2");
    // Goes around the setter to create a second a. The setter then changes the first match only,
    // so 1 becomes 4 while the 3 stays; a name not yet present is appended.
    element.mAttributes.emplace_back(L"a", L"3");
    element.SetAttributeValue(L"a", L"4");
    const std::vector<GXMLElement::Attribute> expected = {{L"a", L"4"}, {L"b", L"2"}, {L"a", L"3"}};
    EXPECT_EQ(element.mAttributes, expected);

    ScopedGlobalLocale comma(std::locale(std::locale::classic(), new CommaPunct));
    // With the decimal comma active, a writer that followed the global locale would give "0,1".
    element.SetTextRealValue(0.1);
    EXPECT_EQ(element.GetText(), L"0.1");
    EXPECT_EQ(element.GetTextRealValue(), 0.1);
    // Needs nine digits. The default stream precision of six would write -1.23457e+06, which does
    // not read back as the same number.
    element.SetTextRealValue(-1234567.25);
    EXPECT_EQ(element.GetTextRealValue(), -1234567.25);
    // Digit grouping from the locale would turn this into "-1.234.567".
    element.SetTextIntValue(-1234567);
    EXPECT_EQ(element.GetText(), L"-1234567");
    element.SetTextBoolValue(true);
    EXPECT_TRUE(element.GetTextBoolValue());

    auto* child = new GXMLElement;
    child->mName = L"c";
    element.AddChild(child);
    // Compares addresses: the element keeps the very object it was given and not a copy.
    EXPECT_EQ(element.GetChild(L"c", 0), child);
}

TEST(XMLReader, GettersNeedTheirOutput)
{
    // In this style the test program is started again for each death test, and the child runs this
    // test from its beginning up to the checked statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GXMLElement element;
    element.SetAttributeValue(L"a", L"1");
    const std::function<void()> calls[] = {
        [&] { element.GetAttributeValue(L"a", nullptr); },
        [&] { element.GetAttributeIntValue(L"a", nullptr); },
        [&] { element.GetAttributeRealValue(L"a", nullptr); },
        [&] { element.GetAttributeBoolValue(L"a", nullptr); },
    };
    // Each call runs in a child process of its own, so neither the assertion setting nor the exit
    // reaches the parent. The pattern's letters may be absent, which lets it match
    // GetAttributeValue as well as the Int, Real and Bool getters.
    for (const auto& call : calls)
        EXPECT_EXIT(
            {
                GUtils::SetAssertThrows(true);
                try
                {
                    call();
                }
                catch (const CAssertException&)
                {
                    // _Exit need not flush the output buffers, and the message on the error stream
                    // is what the pattern is matched against.
                    std::fflush(nullptr);
                    // Code 3 means that the assertion was thrown. A getter that simply returned
                    // would reach the exit with 0 below and fail the check.
                    std::_Exit(3);
                }
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(3), "internal error in GXMLElement::GetAttribute[A-Za-z]*Value ");
}

TEST(XMLReader, FilesOutsideTheSubsetFailWithATrace)
{
    // Some of these texts are valid XML that the reader does not support, such as the document
    // type, CDATA and named entities; others are malformed. Both kinds must fail openly and never
    // give a tree with content silently missing.
    const struct
    {
        const char* what;
        std::wstring text;
    } cases[] = {
        {"Qt resource file", L"<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource>\n"
                             L"    <file>images/copy.png</file>\n</qresource>\n</RCC>\n"},
        {"document type declaration with a later comment",
         L"<!DOCTYPE menus SYSTEM \"menus.dtd\">\n<menus/>\n<!-- end -->\n"},
        {"CDATA section", L"<a><![CDATA[x < y]]></a>"},
        {"named entity in text", L"<a>Tom &amp; Jerry</a>"},
        {"named entity in an attribute", L"<a b=\"&lt;\"/>"},
        {"single-quoted attribute", L"<a b='1'/>"},
        {"mismatched closing tag", L"<a><b></a></b>"},
        {"character data after a child", L"<a><b/>tail</a>"},
        {"character data between children", L"<a>head<b/>more<c/></a>"},
        {"truncated file", L"<a><b>"},
        {"truncated tag", L"<a x=\"1\""},
        {"unterminated quote", L"<a x=\"1>"},
        {"stray closing tag", L"</a>"},
        {"text after the root", L"<a/> and words"},
        {"unterminated comment", L"<a/><!-- no end"},
        {"empty tag", L"<>"},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, so that a trace from an earlier text cannot stand in for a
        // missing one.
        TraceCapture traces;
        Document doc(c.text);
        EXPECT_FALSE(doc.ok) << c.what;
        EXPECT_NE(traces.Text(), L"") << c.what;
    }
}

TEST(XMLReader, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    std::wstring deep;
    // No tag is closed, so the read would fail at the end of the input in any case. Only the trace
    // text shows that the depth limit stopped it first.
    for (int i = 0; i < 100000; ++i)
        deep += L"<a>";
    TraceCapture traces;
    Document doc(deep);
    EXPECT_FALSE(doc.ok);
    EXPECT_NE(traces.Text().find(L"nested too deeply"), std::wstring::npos);

    std::wstring fine;
    // One hundred levels must still be read, which places the limit somewhere above 100 and below
    // 100000.
    for (int i = 0; i < 100; ++i)
        fine += L"<a>";
    for (int i = 0; i < 100; ++i)
        fine += L"</a>";
    EXPECT_TRUE(Document(fine).ok);
}

TEST(XMLReader, ReadsFilesThroughAFileReference)
{
    TestFolder dir;
    // The literals are split after \xB0 because C and F are hexadecimal digits and would otherwise
    // be taken as part of the escape. The bytes C2 B0 are the degree sign in UTF-8.
    const std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<UnitConversions>\r\n"
                              "  <Conversion from=\"\xC2\xB0"
                              "C\" to=\"\xC2\xB0"
                              "F\" factor=\"1.8\" offset=\"32\">"
                              "x*1.8+32</Conversion>\r\n"
                              "</UnitConversions>\r\n";
    TestFolder::WriteBytes(dir.Path() / "UnitConversions.xml", bytes);
    GFileRef ref(dir.Wide("UnitConversions.xml"), 0);
    ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false));
    std::vector<GXMLElement*> elements;
    EXPECT_TRUE(GXMLUtils::ReadDocument(ref.GetStream(), &elements));
    ref.CloseFStream();
    // The declaration comes first, so the root element is at index 1.
    ASSERT_EQ(elements.size(), 2u);
    const GXMLElement* conversion = elements[1]->GetChild(L"Conversion", 0);
    ASSERT_NE(conversion, nullptr);
    std::wstring from;
    EXPECT_TRUE(conversion->GetAttributeValue(L"from", &from));
    // One character for the two bytes C2 B0 shows that the stream decodes UTF-8; widening byte by
    // byte would put an extra U+00C2 in front.
    EXPECT_EQ(from, L"\u00B0C");
    double factor = 0;
    EXPECT_TRUE(conversion->GetAttributeRealValue(L"factor", &factor));
    EXPECT_EQ(factor, 1.8);
    EXPECT_EQ(conversion->GetText(), L"x*1.8+32");
    GXMLUtils::DeleteElements(&elements);
}

TEST(XMLReader, ReadsWhatOtherToolsWrite)
{
    // A byte-order mark before the declaration, and comments before an
    // element's text, read from a text and from a file's UTF-8 bytes.
    const std::string bytes = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<Units>\n"
                              "  <Name><!-- shown to the user --> \n <!-- twice -->Degrees</Name>\n"
                              "  <Empty><!-- nothing else --></Empty>\n"
                              "</Units>\n";
    TestFolder dir;
    TestFolder::WriteBytes(dir.Path() / "bom.xml", bytes);
    GFileRef ref(dir.Wide("bom.xml"), 0);
    ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false));
    std::vector<GXMLElement*> fromFile;
    EXPECT_TRUE(GXMLUtils::ReadDocument(ref.GetStream(), &fromFile));
    ref.CloseFStream();

    Document fromText(L"\uFEFF<Units><Name><!-- a -->Degrees</Name><Empty><!-- b --></Empty></Units>");
    EXPECT_TRUE(fromText.ok);
    // The file has a declaration and the text has none, so the root is at index 1 in one list and
    // 0 in the other. Taking the last element fits both.
    for (const std::vector<GXMLElement*>* elements : {&fromFile, &fromText.elements})
    {
        ASSERT_FALSE(elements->empty());
        const GXMLElement& units = *elements->back();
        EXPECT_EQ(units.mName, L"Units");
        ASSERT_NE(units.GetChild(L"Name", 0), nullptr);
        EXPECT_EQ(units.GetChild(L"Name", 0)->GetText(), L"Degrees");
        ASSERT_NE(units.GetChild(L"Empty", 0), nullptr);
        EXPECT_EQ(units.GetChild(L"Empty", 0)->GetText(), L"");
    }
    ASSERT_EQ(fromFile.size(), 2u);
    // An exact match also shows that the byte-order mark did not become part of the first name.
    EXPECT_EQ(fromFile[0]->mName, L"?xml");
    GXMLUtils::DeleteElements(&fromFile);

    // Only a mark at the very start is passed over.
    TraceCapture traces;
    EXPECT_FALSE(Document(L"<a/>\uFEFF<b/>").ok);
}

TEST(XMLReader, EverySupportFileInXMLReads)
{
    const char* dir = std::getenv("DUNMAR_SOURCE_DIR");
    // Without the variable the root is found from this source file: the three parent steps remove
    // the file name, Objects and tests. That depends on the path given to the compiler still being
    // valid where the test runs.
    const std::filesystem::path root =
        dir ? std::filesystem::path(dir)
            : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    int files = 0;
    // This iterator throws when the folder does not exist, so a wrong root also ends the test as a
    // failure.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Support"))
    {
        if (entry.path().extension() != ".xml")
            continue;
        GFileRef ref(entry.path().wstring(), 0);
        ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false)) << entry.path();
        std::vector<GXMLElement*> elements;
        // EXPECT lets the loop go on after a bad file, so one run names all files that cannot be
        // read.
        EXPECT_TRUE(GXMLUtils::ReadDocument(ref.GetStream(), &elements)) << entry.path();
        GXMLUtils::DeleteElements(&elements);
        ++files;
    }
    // Without this count the test would pass when the folder holds no XML file at all.
    EXPECT_GT(files, 0) << "no XML file under " << (root / "Support");
}
