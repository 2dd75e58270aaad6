// Font specifications and styled text: the Font and StyleRun elements of
// documents, the repair of damaged style runs, names of fonts that are not
// installed, copying, comparing and the standard sizes.
#include "BrainFixture.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GStyledText.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ScopedCommaUser.h"
#include "WUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
class FontSpec : public BrainFixture
{
protected:
    FontSpec() { Brain(); }
    ~FontSpec() override { WUtils::SetInstalledFontNamesForTesting(nullptr); }

    // What a document writer puts in a file.
    template <typename Writable> static std::wstring Written(Writable& element)
    {
        std::wostringstream stream;
        stream.imbue(GFileNumberFacet::GetFileLocale());
        stream.precision(12);
        GFileIO::sNestingDepth = 0;
        element.WriteToXDUDStream(stream);
        return stream.str();
    }
    // The spec read from a Font element's text over the one given.
    static GFontSpec& Read(const std::wstring& text, GFontSpec&& spec) { return Read(text, spec); }
    static GFontSpec& Read(const std::wstring& text, GFontSpec& spec)
    {
        std::wistringstream stream(text);
        GFileIO reader(stream, 0, std::wstring());
        EXPECT_EQ(GFileIO::kTagFont, reader.GetNextTag());
        spec.ReadFromFile(reader);
        EXPECT_FALSE(reader.HasReadError()) << GTextUtils::ConvertWideToNarrow(text);
        return spec;
    }
    // A Font element holding one tag.
    static std::wstring Element(const std::wstring& tag, const std::wstring& content)
    {
        return L"<Font>\n<" + tag + L">" + content + L"</" + tag + L">\n</Font>\n";
    }
    // The styled text's runs after reading the elements over the text set
    // with a single style.
    static std::vector<std::pair<unsigned, unsigned>>
    ReadRuns(const std::wstring& text, const std::wstring& elements, GStyledText* into = nullptr)
    {
        GStyledText local;
        GStyledText& styled = into ? *into : local;
        styled.SetTextWithSingleStyle(text, GFontSpec());
        std::wistringstream stream(elements);
        GFileIO reader(stream, 0, std::wstring());
        for (int tag = reader.GetNextTag(); tag != GFileIO::kEndOfStream; tag = reader.GetNextTag())
            if (!styled.ProcessTag(reader, tag))
                reader.FlushTag(tag);
        std::vector<std::pair<unsigned, unsigned>> runs;
        for (const GStyleRun& run : styled.GetStyleRuns())
            runs.emplace_back(run.start, run.end);
        return runs;
    }
    static std::wstring RunElements(const std::vector<std::pair<unsigned, unsigned>>& ranges)
    {
        std::wstring text;
        for (const auto& [start, end] : ranges)
        {
            GStyleRun run(start, end, GFontSpec());
            text += Written(run);
        }
        return text;
    }
};

// A spec whose every field differs from the defaults.
GFontSpec Unusual()
{
    GFontSpec spec;
    spec.size = 14;
    spec.justification = 2;
    spec.verticalJustification = 1;
    spec.styles.bold = spec.styles.underline = spec.styles.fifth = spec.styles.strikeout = true;
    spec.family = 1;
    spec.color = GXColor(0xFFFF, 0x1234, 0x0, 0x8000, 5);
    spec.name = L"DejaVu Sans";
    spec.rotation = 22.5;
    return spec;
}

TEST_F(FontSpec, TheFontElementIsWrittenInOrderAndReadsBackUnderACommaLocale)
{
    ScopedCommaUser comma(*Brain().GetPreferences());
    GFontSpec spec = Unusual();
    const std::wstring text = Written(spec);
    EXPECT_EQ(L"<Font>\n"
              L"  <Size> 14 </Size>\n"
              L"  <Justification> 2 </Justification>\n"
              L"  <VerticalJustification> 1 </VerticalJustification>\n"
              L"  <Styles> 1 0 1 0 1 1 </Styles>\n"
              L"  <Family> 1 </Family>\n"
              L"  <Color>0xffff 0x1234 0x0| 0x8000 0x5</Color>\n"
              L"  <Name>DejaVu Sans</Name>\n"
              L"  <Rotation>22.5</Rotation>\n"
              L"</Font>\n",
              text);
    const GFontSpec back = Read(text, GFontSpec());
    EXPECT_TRUE(back == spec);
    EXPECT_EQ(22.5, back.rotation);
    EXPECT_TRUE(back.styles.fifth);
    EXPECT_FALSE(back.styles.italic);
}

TEST_F(FontSpec, EachTagReadsOnlyItsOwnField)
{
    GFontSpec before = Unusual();
    before.reserved = 7;
    before.mirrored = true;
    const struct
    {
        const wchar_t* tag;
        const wchar_t* content;
        void (*check)(const GFontSpec& read);
    } cases[] = {
        {L"Size", L" 9 ", [](const GFontSpec& s) { EXPECT_EQ(9, s.size); }},
        {L"Size", L"abc", [](const GFontSpec& s) { EXPECT_EQ(0, s.size); }},
        {L"Justification", L" 1 ", [](const GFontSpec& s) { EXPECT_EQ(1, s.justification); }},
        {L"Family", L" 3 ", [](const GFontSpec& s) { EXPECT_EQ(3, s.family); }},
        {L"Styles", L" 1 1 ",
         [](const GFontSpec& s)
         {
             EXPECT_TRUE(s.styles.bold && s.styles.italic);
             EXPECT_FALSE(s.styles.underline || s.styles.fourth || s.styles.fifth || s.styles.strikeout);
         }},
        // Only the channels: the alpha and index stay the spec's.
        {L"Color", L"0x0 0x0 0x0| 0x8000 0x5",
         [](const GFontSpec& s)
         {
             EXPECT_EQ(0, s.color.red + s.color.green + s.color.blue);
             EXPECT_EQ(0xABCD, s.color.alpha);
             EXPECT_EQ(9, s.color.standardIndex);
         }},
        {L"Rotation", L"-90", [](const GFontSpec& s) { EXPECT_EQ(-90.0, s.rotation); }},
        // Not a number: no turn at all rather than a turn by NaN.
        {L"Rotation", L"abc", [](const GFontSpec& s) { EXPECT_EQ(0.0, s.rotation); }},
        {L"Rotation", L"inf", [](const GFontSpec& s) { EXPECT_EQ(0.0, s.rotation); }},
        {L"Name", L"", [](const GFontSpec& s) { EXPECT_EQ(L"", s.name); }},
        // A tag of another element is passed over.
        {L"PageTitle", L"x", [](const GFontSpec& s) { EXPECT_EQ(14, s.size); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(std::wstring(c.tag) + L" " + c.content));
        GFontSpec spec = before;
        spec.color.alpha = 0xABCD;
        spec.color.standardIndex = 9;
        const GFontSpec& read = Read(Element(c.tag, c.content), spec);
        c.check(read);
        // Never in the element: kept.
        EXPECT_EQ(7, read.reserved);
        EXPECT_TRUE(read.mirrored);
    }
}

TEST_F(FontSpec, ANameThatIsNotInstalledBecomesTheDefaultFont)
{
    const std::vector<std::wstring> installed{L"Mid Mono", L"Alpha Serif"};
    WUtils::SetInstalledFontNamesForTesting(&installed);
    const struct
    {
        const wchar_t* name;
        const wchar_t* kept;
    } cases[] = {
        {L"Mid Mono", L"Mid Mono"},
        {L"mid mono", L"Alpha Serif"}, // the default: the configured one is not installed
        {L"Not Here", L"Alpha Serif"},
        {L"", L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.name));
        EXPECT_EQ(c.kept, Read(Element(L"Name", c.name), GFontSpec()).name);
        GFontSpec spec;
        spec.SetFontName(c.name);
        EXPECT_EQ(c.kept, spec.GetFontName());
        GStyleRun run;
        run.SetFontName(c.name);
        EXPECT_EQ(c.kept, run.GetFontSpec().name);
    }
}

// A family name holding markup characters is written so that it reads
// back; names written before (plain, or with a lone "&") read as they did.
TEST_F(FontSpec, AFamilyNameHoldingMarkupReadsBack)
{
    const std::vector<std::wstring> installed{L"<Lab> & Co", L"A&#38;B", L"R&D Sans", L"Two\nLines"};
    std::vector<std::wstring> sorted = installed;
    std::sort(sorted.begin(), sorted.end());
    WUtils::SetInstalledFontNamesForTesting(&sorted);
    for (const std::wstring& name : installed)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(name));
        GFontSpec spec = Unusual();
        spec.name = name;
        const std::wstring text = Written(spec);
        EXPECT_EQ(name, Read(text, GFontSpec()).name) << GTextUtils::ConvertWideToNarrow(text);
    }
    // As an earlier version wrote them.
    EXPECT_EQ(L"R&D Sans", Read(Element(L"Name", L"R&D Sans"), GFontSpec()).name);
}

TEST_F(FontSpec, CopiesAndComparisonsTakeOnlyTheChannelsOfTheColour)
{
    GFontSpec source = Unusual();
    source.reserved = 3;
    source.mirrored = true;

    const GFontSpec copy(source);
    EXPECT_EQ(0xFFFF, copy.color.alpha);
    EXPECT_EQ(0, copy.color.standardIndex);
    GFontSpec assigned;
    assigned.color.alpha = 0x1111;
    assigned.color.standardIndex = 4;
    assigned = source;
    EXPECT_EQ(0x1111, assigned.color.alpha);
    EXPECT_EQ(4, assigned.color.standardIndex);
    EXPECT_EQ(0x1234, assigned.color.green);
    EXPECT_TRUE(copy == source);
    EXPECT_TRUE(assigned == source);
    EXPECT_EQ(3, assigned.reserved);
    EXPECT_TRUE(assigned.mirrored);

    // Each field counts but the alpha and the index.
    const std::vector<void (*)(GFontSpec&)> changes = {
        [](GFontSpec& s) { s.size = 15; },
        [](GFontSpec& s) { s.justification = 0; },
        [](GFontSpec& s) { s.verticalJustification = 2; },
        [](GFontSpec& s) { s.family = 2; },
        [](GFontSpec& s) { s.name = L"dejavu sans"; },
        [](GFontSpec& s) { s.color.blue = 1; },
        [](GFontSpec& s) { s.styles.italic = true; },
        [](GFontSpec& s) { s.styles.fourth = true; },
        [](GFontSpec& s) { s.reserved = 0; },
        [](GFontSpec& s) { s.rotation = 22.4; },
        [](GFontSpec& s) { s.mirrored = false; },
    };
    for (size_t i = 0; i < changes.size(); ++i)
    {
        GFontSpec other = source;
        changes[i](other);
        EXPECT_TRUE(other != source) << i;
    }
    GFontSpec other = source;
    other.color.alpha = 0;
    other.color.standardIndex = 12;
    EXPECT_TRUE(other == source);
}

TEST_F(FontSpec, StandardSizesAndStyleMarkup)
{
    const struct
    {
        int size;
        int position;
    } cases[] = {{8, 0}, {12, 4}, {13, -1}, {36, 13}, {72, 15}, {0, -1}, {96, -1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.position, GFontSpec::FindStandardFontSize(c.size)) << c.size;
        if (c.position >= 0)
        {
            EXPECT_EQ(c.size, GFontSpec::GetStandardFontSize(c.position));
        }
    }
    EXPECT_EQ(0, GFontSpec::GetStandardFontSize(16));
    EXPECT_EQ(0, GFontSpec::GetStandardFontSize(-1));

    GFontSpec spec;
    EXPECT_TRUE(spec.GetHTMLStyleMarkup().empty());
    spec.styles.bold = spec.styles.underline = spec.styles.strikeout = true;
    const std::map<std::wstring, std::wstring> expected{{L"<b>", L"</b>"}, {L"<u>", L"</u>"}};
    EXPECT_EQ(expected, spec.GetHTMLStyleMarkup());
}

// --- Styled text ---

TEST_F(FontSpec, StoredRunsAreRepairedWhenRead)
{
    using Runs = std::vector<std::pair<unsigned, unsigned>>;
    const struct
    {
        const wchar_t* text;
        Runs stored;
        Runs read;
        const wchar_t* trace;
    } cases[] = {
        {L"abc",
         {{0, 2}, {2, 5}},
         {{0, 2}, {2, 3}},
         L"Fixing a style run overrun -- style run end (5) beyond length of text (3)."},
        {L"abc", {{0, 3}, {1, 2}}, {{1, 2}}, nullptr},
        // Dropped, leaving the run set with the text.
        {L"abc", {{3, 3}}, {{0, 3}}, nullptr},
        {L"abc", {{4, 6}}, {{0, 3}}, L"style run end (6) beyond length of text (3)"},
        {L"abcdef", {{0, 2}, {2, 4}, {4, 6}}, {{0, 2}, {2, 4}, {4, 6}}, nullptr},
        // The first stored run replaces the run set with the text.
        {L"abcdef", {{0, 4}}, {{0, 4}}, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored.size());
        std::wostringstream traces;
        GUtils::SetDebugDumpStream(&traces);
        const Runs read = ReadRuns(c.text, RunElements(c.stored));
        GUtils::SetDebugDumpStream(nullptr);
        EXPECT_EQ(c.read, read);
        const std::wstring traced = traces.str();
        EXPECT_EQ(c.trace != nullptr, traced.find(c.trace ? c.trace : L"Fixing") != std::wstring::npos)
            << GTextUtils::ConvertWideToNarrow(traced);
    }
}

TEST_F(FontSpec, ARunFromADamagedFileThatNamesNoCharactersIsDroppedAndRemovesNothing)
{
    using Runs = std::vector<std::pair<unsigned, unsigned>>;
    auto run = [](const std::wstring& start, const std::wstring& end)
    { return L"<StyleRun>\n<Start>" + start + L"</Start>\n<End>" + end + L"</End>\n</StyleRun>\n"; };
    const std::wstring kept = RunElements({{0, 2}, {2, 4}});
    const struct
    {
        const wchar_t* what;
        std::wstring element;
    } cases[] = {
        {L"start after end", run(L"3", L"1")},
        {L"negative start", run(L"-2", L"3")},
        {L"negative start and end", run(L"-4", L"-1")},
        {L"start past the text", run(L"9", L"12")},
        {L"start too large for a position", run(L"1e12", L"3")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.what));
        std::wostringstream traces;
        GUtils::SetDebugDumpStream(&traces);
        const Runs read = ReadRuns(L"abcd", kept + c.element);
        GUtils::SetDebugDumpStream(nullptr);
        EXPECT_EQ((Runs{{0, 2}, {2, 4}}), read);
        for (const auto& [start, end] : read)
            EXPECT_TRUE(start < end && end <= 4u);
        EXPECT_FALSE(traces.str().empty()) << "the repair is traced";
    }
}

TEST_F(FontSpec, AStyledTextSurvivesADocument)
{
    GFontSpec bold = Unusual();
    GFontSpec plain;
    plain.size = 30;
    GStyledText styled(L"Hello world", {GStyleRun(0, 5, plain), GStyleRun(5, 11, bold)});
    const std::wstring text = Written(styled);
    EXPECT_EQ(0u, text.find(L"<StyleRun>\n  <Start> 0 </Start>\n  <End> 5 </End>\n  <Font>\n"))
        << GTextUtils::ConvertWideToNarrow(text);

    ScopedCommaUser comma(*Brain().GetPreferences());
    GStyledText back;
    ReadRuns(L"Hello world", text, &back);
    EXPECT_TRUE(back == styled);
    EXPECT_EQ(L"Hello world", back.GetText());
    ASSERT_EQ(2u, back.GetStyleRuns().size());
    EXPECT_TRUE(back.GetStyleRuns()[1].GetFontSpec() == bold);

    GStyledText other(L"Hello world", {GStyleRun(0, 5, plain), GStyleRun(5, 10, bold)});
    EXPECT_TRUE(other != styled);
}

TEST_F(FontSpec, SingleStylesExtendedRunsAndRunsAtPositions)
{
    GStyledText styled;
    GFontSpec unnamed;
    unnamed.name.clear();
    unnamed.size = 20;
    styled.SetTextWithSingleStyle(L"", unnamed);
    ASSERT_EQ(1u, styled.GetStyleRuns().size());
    EXPECT_EQ(0u, styled.GetStyleRuns()[0].start);
    EXPECT_EQ(0u, styled.GetStyleRuns()[0].end);
    EXPECT_EQ(GDrawing::GetDefaultFontSpec(false).name, styled.GetStyleRuns()[0].GetFontSpec().name);
    EXPECT_EQ(20, styled.GetStyleRuns()[0].GetFontSpec().size);

    GFontSpec font;
    const struct
    {
        std::vector<GStyleRun> runs;
        unsigned lastEnd;
    } extensions[] = {
        {{GStyleRun(0, 2, font)}, 5},
        {{GStyleRun(0, 2, font), GStyleRun(2, 5, font)}, 5},
        {{GStyleRun(0, 7, font)}, 7}, // past the end already: stays
    };
    for (const auto& c : extensions)
    {
        GStyledText text(L"abcde", c.runs);
        text.ExtendLastRunToEndOfText();
        EXPECT_EQ(c.lastEnd, text.GetStyleRuns().back().end);
        EXPECT_EQ(c.runs.size(), text.GetStyleRuns().size());
        EXPECT_EQ(c.runs.front().start, text.GetStyleRuns().front().start);
    }
    GStyledText none(L"abc", {});
    none.ExtendLastRunToEndOfText();
    EXPECT_TRUE(none.GetStyleRuns().empty());
    EXPECT_EQ(-1, none.FindRunAtPosition(0));

    GStyledText two(L"abcd", {GStyleRun(0, 2, font), GStyleRun(2, 4, font)});
    EXPECT_EQ(0, two.FindRunAtPosition(1));
    EXPECT_EQ(1, two.FindRunAtPosition(2));
    EXPECT_EQ(4u, two.GetStyleRuns()[1].end);
    EXPECT_EQ(1, two.FindRunAtPosition(7));
    EXPECT_EQ(7u, two.GetStyleRuns()[1].end);
}
} // namespace
