// Type codes and their names: every code converts to its key's text and
// back, with the codes that go one way only, against the real string tables.
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <map>
#include <sstream>
#include <string>

namespace
{

// Gathers the traces written while it lives.
class TraceCapture
{
public:
    // From here on, traces go into mText, so an instance must exist before the call whose trace is
    // wanted. Members are constructed before this body runs, so the pointer handed over already
    // refers to a live stream.
    TraceCapture() { GUtils::SetDebugDumpStream(&mText); }
    // The destructor body runs before mText is destroyed, so the dump stream never points at a
    // dead object. It is set to null rather than to whatever was set before, so captures must not
    // be nested: the inner one would end the outer one's capture too.
    ~TraceCapture() { GUtils::SetDebugDumpStream(nullptr); }
    // Looks for a substring in everything gathered so far, so other traces and line ends around
    // the text do not matter.
    bool Holds(const std::wstring& text) const { return mText.str().find(text) != std::wstring::npos; }

private:
    std::wostringstream mText;
};

// One expected row for both directions of the conversion. The two flags are independent, which
// lets a code be checked as named only, recognised only, or both.
struct SRow
{
    int type;
    const wchar_t* key;
    // When false, GetStdType must return 0 for the text of this key.
    bool nameToType;
    // When false, GetStdTypeName must return an empty string for this code.
    bool typeToName;
};

// Every code either conversion knows, in the order names are tried.
const SRow kRows[] = {
    {2, L"ZUZI_TYPE_NAME_APPBRAIN", true, true},
    {4, L"ZUZI_TYPE_NAME_DUDBRAIN", true, true},
    {5, L"ZUZI_TYPE_NAME_DOCUMENT", true, true},
    {6, L"ZUZI_TYPE_NAME_DATAWORLD", true, true},
    {7, L"ZUZI_TYPE_NAME_MAINWINDOW", true, true},
    {8, L"ZUZI_TYPE_NAME_DATABROWSER", true, true},
    {9, L"ZUZI_TYPE_NAME_REPLAYWINDOW", true, true},
    {31, L"ZUZI_TYPE_NAME_DUDINTERFACEWINDOW", true, true},
    {12, L"ZUZI_TYPE_NAME_MATHENGINE", true, true},
    {13, L"ZUZI_TYPE_NAME_SOURCESERVER", true, true},
    {14, L"ZUZI_TYPE_NAME_TEMPORARYOBJECTS", true, true},
    {17, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATOR", true, true},
    {18, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATORZ80", true, true},
    {19, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATOR68K", true, true},
    {20, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATORCBL2", true, true},
    {21, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATORCBL", true, true},
    {22, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATORCARS", true, true},
    {23, L"ZUZI_TYPE_NAME_SOURCE_TICALCULATORTITALK", true, true},
    {24, L"ZUZI_TYPE_NAME_SOURCE_TITARVIKIMPORT", true, true},
    {25, L"ZUZI_TYPE_NAME_SOURCE_TEXTIMPORT", true, true},
    {26, L"ZUZI_TYPE_NAME_SOURCE_CALCCOLUMN", true, true},
    {27, L"ZUZI_TYPE_NAME_SOURCE_HISTOGRAM", true, true},
    {28, L"ZUZI_TYPE_NAME_SOURCE_FFT", true, true},
    {29, L"ZUZI_TYPE_NAME_SOURCE_FUNCTION", true, true},
    {30, L"ZUZI_TYPE_NAME_SOURCE_REPLAY", true, true},
    {32, L"ZUZI_TYPE_NAME_SOURCE_DUD_TARVIK", true, true},
    {33, L"ZUZI_TYPE_NAME_SOURCE_DUD_WREN", true, true},
    {34, L"ZUZI_TYPE_NAME_SOURCE_DUD_MINIGC", true, true},
    {35, L"ZUZI_TYPE_NAME_SOURCE_DUD_USBDIRECTTEMP", true, true},
    {36, L"ZUZI_TYPE_NAME_SOURCE_DUD_TYNDREL", true, true},
    {37, L"ZUZI_TYPE_NAME_SOURCE_DUD_OHAUSSCOUTPRO", true, true},
    {38, L"ZUZI_TYPE_NAME_SOURCE_DUD_SPECTROMETER", true, true},
    {39, L"ZUZI_TYPE_NAME_SOURCE_DUD_GPSGARMIN", true, true},
    {40, L"ZUZI_TYPE_NAME_SOURCE_DUD_DCU", true, true},
    {41, L"ZUZI_TYPE_NAME_SOURCE_DUD_BRIGHTWING", true, true},
    {42, L"ZUZI_TYPE_NAME_SOURCE_DUD_PROBETRIX", true, true},
    {43, L"ZUZI_TYPE_NAME_SOURCE_DUD_SOLVANTA", true, true},
    {44, L"ZUZI_TYPE_NAME_SOURCE_DUD_SOLVANTA_MINI", true, true},
    {45, L"ZUZI_TYPE_NAME_SOURCE_DUD_HGPS", false, true},
    {46, L"ZUZI_TYPE_NAME_SOURCE_DUD_WATTSUP", false, true},
    {47, L"ZUZI_TYPE_NAME_DEVICEIO_SERIAL", true, true},
    {48, L"ZUZI_TYPE_NAME_DEVICEIO_BLACKLINK", true, true},
    {49, L"ZUZI_TYPE_NAME_DEVICEIO_USBGRAPHLINK", true, true},
    {50, L"ZUZI_TYPE_NAME_DEVICEIO_USBTARVIK", true, true},
    {61, L"ZUZI_TYPE_NAME_DEVICEIO_USBGARMIN", true, true},
    {51, L"ZUZI_TYPE_NAME_DEVICEIO_USBOHAUSSCOUTPRO", true, true},
    {52, L"ZUZI_TYPE_NAME_DEVICEIO_USBSPECTROMETER", true, true},
    {53, L"ZUZI_TYPE_NAME_DEVICEIO_USBDIRECTTEMP", true, true},
    {54, L"ZUZI_TYPE_NAME_DEVICEIO_USBPROBETRIX", true, true},
    {55, L"ZUZI_TYPE_NAME_DEVICEIO_WREN", true, false},
    {56, L"ZUZI_TYPE_NAME_DEVICEIO_MINIGC", true, true},
    {57, L"ZUZI_TYPE_NAME_DEVICEIO_TYNDREL", true, true},
    {58, L"ZUZI_TYPE_NAME_DEVICEIO_USBTI_CARS", true, true},
    {59, L"ZUZI_TYPE_NAME_DEVICEIO_TI_TALK", true, true},
    {63, L"ZUZI_TYPE_NAME_DEVICEIO_HGPS", false, true},
    {65, L"ZUZI_TYPE_NAME_DATASET", true, true},
    {66, L"ZUZI_TYPE_NAME_DATA", true, true},
    {67, L"ZUZI_TYPE_NAME_FUNCTIONMODEL", true, true},
    {68, L"ZUZI_TYPE_NAME_DATACOLUMN", true, true},
    {69, L"ZUZI_TYPE_NAME_PAGE", true, true},
    {70, L"ZUZI_TYPE_NAME_PAGEGRAPHCARTESIAN", true, true},
    {71, L"ZUZI_TYPE_NAME_PAGEGRAPHHISTOGRAM", true, true},
    {72, L"ZUZI_TYPE_NAME_PAGEGRAPHFFT", true, true},
    {73, L"ZUZI_TYPE_NAME_PAGETABLE", true, true},
    {74, L"ZUZI_TYPE_NAME_PAGEQTMOVIE", true, true},
    {75, L"ZUZI_TYPE_NAME_PAGEQTPICTURE", true, true},
    {76, L"ZUZI_TYPE_NAME_PAGEDIGITALMETER", true, true},
    {77, L"ZUZI_TYPE_NAME_PAGETHERMOMETER", true, true},
    {78, L"ZUZI_TYPE_NAME_PAGEGAUGE", true, true},
    {79, L"ZUZI_TYPE_NAME_PAGEANIMATEDMETER", true, true},
    {80, L"ZUZI_TYPE_NAME_PAGETEXT", true, true},
    {81, L"ZUZI_TYPE_NAME_PAGETEXTANNOTATION", true, true},
    {82, L"ZUZI_TYPE_NAME_PAGERECTANGLE", true, true},
    {83, L"ZUZI_TYPE_NAME_PAGEOVAL", true, true},
    {84, L"ZUZI_TYPE_NAME_PAGEHELPERPOINTSTANGENT", true, true},
    {85, L"ZUZI_TYPE_NAME_PAGEHELPERDATAINTEGRAL", true, true},
    {86, L"ZUZI_TYPE_NAME_PAGEHELPERDATAGCPEAKINTEGRAL", true, true},
    {87, L"ZUZI_TYPE_NAME_PAGEHELPERDATAINTERPCALC", true, true},
    {88, L"ZUZI_TYPE_NAME_PAGEHELPERDATASTATISTICS", true, true},
    {89, L"ZUZI_TYPE_NAME_PAGEHELPERDATACURVEFIT", true, true},
    {90, L"ZUZI_TYPE_NAME_PAGEHELPERLEGEND", true, true},
    {91, L"ZUZI_TYPE_NAME_PAGEHELPERPHOTODISTANCE", true, true},
    {93, L"ZUZI_TYPE_NAME_PAGEARROWHEAD", true, true},
    {94, L"ZUZI_TYPE_NAME_PAGECONSTANT", true, true},
    {95, L"ZUZI_TYPE_NAME_PAGEDUMMY", true, true},
};

// Returns the row of a code, or null when the code has none, which callers take as "no name
// expected". The scan is linear because the rows are not sorted by code: 31 stands between 9 and
// 12, and 61 between 50 and 51.
const SRow* FindRow(int type)
{
    for (const SRow& row : kRows)
        if (row.type == type)
            return &row;
    return nullptr;
}

// The other tests rest on this one. Two rows sharing a text could not both convert back to their
// own codes, and a comparison of two looked-up texts would also hold if both were empty.
TEST(TypeNames, TheTextsAreNonEmptyAndPairwiseDistinct)
{
    std::map<std::wstring, const wchar_t*> seen;
    for (const SRow& row : kRows)
    {
        const std::wstring text = GTextUtils::GetStringByKey(row.key);
        EXPECT_FALSE(text.empty()) << row.key;
        // Names are stored in lists separated by ";".
        EXPECT_EQ(text.find(L';'), std::wstring::npos) << row.key;
        // emplace leaves an existing entry alone, so on a duplicate "at" is the earlier row and
        // the message can name both keys.
        const auto [at, inserted] = seen.emplace(text, row.key);
        EXPECT_TRUE(inserted) << row.key << " has the text of " << at->second;
    }
}

TEST(TypeNames, EveryCodeConvertsToItsNameAndBack)
{
    // The range reaches past both ends of the table, whose codes run from 2 to 95, so negative,
    // unused and too large codes are covered as well.
    for (int type = -1; type <= 200; ++type)
    {
        const SRow* row = FindRow(type);
        const std::wstring name = GStdObject::GetStdTypeName(type);
        // The null test must come first. Code 70 has a row and must give its text; 55 has a row
        // with typeToName false and 60 has no row, so both must give an empty name.
        if (row && row->typeToName)
            EXPECT_EQ(name, GTextUtils::GetStringByKey(row->key)) << type;
        else
            EXPECT_EQ(name, L"") << type;
    }
    // The text comes from the key and not from GetStdTypeName, so that 55, which gets no name
    // there, can still be tried as input.
    for (const SRow& row : kRows)
        EXPECT_EQ(GStdObject::GetStdType(GTextUtils::GetStringByKey(row.key)), row.nameToType ? row.type : 0)
            << row.key;
}

TEST(TypeNames, TheOneWayCodes)
{
    EXPECT_EQ(GStdObject::GetStdTypeName(68), GTextUtils::GetStringByKey(L"ZUZI_TYPE_NAME_DATACOLUMN"));
    EXPECT_EQ(GStdObject::GetStdType(GStdObject::GetStdTypeName(68)), 68);
    // The Wren transport is recognised but not named.
    {
        // The inner block limits the capture to this one lookup.
        TraceCapture traces;
        EXPECT_EQ(GStdObject::GetStdTypeName(55), L"");
        EXPECT_TRUE(traces.Holds(L"Unknown type: 55"));
    }
    EXPECT_EQ(GStdObject::GetStdType(GTextUtils::GetStringByKey(L"ZUZI_TYPE_NAME_DEVICEIO_WREN")), 55);
    // The HGPS and power-meter sources and the HGPS transport are named but not recognised.
    for (int type : {45, 46, 63})
    {
        // The name is fetched before the capture starts, so the traces hold only what the lookup
        // back to a code writes.
        const std::wstring name = GStdObject::GetStdTypeName(type);
        EXPECT_FALSE(name.empty()) << type;
        TraceCapture traces;
        EXPECT_EQ(GStdObject::GetStdType(name), 0) << type;
        EXPECT_TRUE(traces.Holds(L"Unknown name: " + name)) << type;
    }
    // These are the numbers from 0 to 96 without a row in the table; a code that gains a name has
    // to leave this list.
    for (int type : {0, 1, 3, 10, 11, 15, 16, 60, 62, 64, 92, 96})
        EXPECT_EQ(GStdObject::GetStdTypeName(type), L"") << type;
}

TEST(TypeNames, NamesMatchExactly)
{
    const std::wstring name = GStdObject::GetStdTypeName(68);
    std::wstring upper = name, lower = name;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(c));
    // Guarantees that the name has a letter with two cases. Then at least one variant differs from
    // the name and the loop below cannot pass without checking anything.
    ASSERT_NE(upper, lower);
    // A variant equal to the name is skipped, since it would rightly convert to 68.
    for (const std::wstring& other : {upper, lower})
        if (other != name)
        {
            EXPECT_EQ(GStdObject::GetStdType(other), 0);
        }
    // A trailing blank is not trimmed before the comparison.
    EXPECT_EQ(GStdObject::GetStdType(name + L" "), 0);
    // An empty name, which is what GetStdTypeName gives for an unnamed code, converts to 0 and not
    // to some code.
    EXPECT_EQ(GStdObject::GetStdType(L""), 0);
    EXPECT_EQ(GStdObject::GetStdType(L"No such type"), 0);
}

} // namespace
