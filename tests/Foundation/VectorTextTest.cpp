// Text forms of vectors and ID lists, operations on ID lists and text
// vectors, and the small text functions.
#include "CAssertException.h"
#include "GApplicationBrain.h"
#include "GFileRef.h"
#include "GPreferences.h"
#include "GQZTStream.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "OverriddenStringTables.h"
#include "TestBrains.h"
#include "TestFolder.h"
#include "numpunctNO_COMMAS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

namespace
{
// NaN is not equal to itself, so expected values that hold it are compared with SameDoubles and
// not with EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

using IntVector = std::vector<int>;

// Equal element by element, NaN equal to NaN.
::testing::AssertionResult SameDoubles(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // The sizes are compared first, and the loop runs only while they agree, so no index goes past
    // the shorter vector. Numbers are compared exactly, without tolerance; 0.0 and -0.0 count as
    // equal, as == has it.
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < actual.size(); ++i)
        same = std::isnan(expected[i]) ? std::isnan(actual[i]) : actual[i] == expected[i];
    if (same)
        return ::testing::AssertionSuccess();
    // Lists the actual values only. The callers add the text that was read.
    auto result = ::testing::AssertionFailure() << "got";
    for (double v : actual)
        result << ' ' << v;
    return result;
}

// A running brain whose user locale has a decimal comma.
class CommaBrain
{
public:
    // The brain is made first, since GetAppPrefs() is used right after it to reach the
    // preferences.
    CommaBrain() : mBrain(std::make_unique<GApplicationBrain>(TopLevelObjects(TopLevelObjects::kNone)))
    {
        GPreferences* prefs = GetAppPrefs();
        // The locale takes over the facet made with new and deletes it with its last copy, so
        // nothing here has to free it.
        prefs->mNumberLocale = std::locale(std::locale::classic(), new numpunctNO_COMMAS(L','));
        // Comes after the new locale is in place, so that the decimal point is taken from that
        // one.
        prefs->UpdateDecimalPoint();
    }

private:
    // The brain lasts as long as this object, so a test keeps the object in a local variable until
    // its last use of the preferences.
    std::unique_ptr<GApplicationBrain> mBrain;
};

// In a process of its own, since the switch is read once per run.
bool UnicodeFontAnswers(const std::string& switchText, bool expected)
{
    // The tables are given as text, one key and one quoted value to a line.
    OverriddenStringTables tables("ZUZI_FORCE_DOULOUS_SIL \"" + switchText + "\"\n");
    bool ok = true;
    // These characters follow the switch: the superscripts two, three and one, the first character
    // past U+00FF, and the euro sign.
    for (wchar_t c : {L'\u00B2', L'\u00B3', L'\u00B9', L'\u0100', L'\u20AC'})
        ok = ok && GUtils::NeedsUnicodeFont(c) == expected;
    // These never need the font, whatever the switch says. They are chosen at the edges: U+00B1
    // and U+00B4 enclose the superscripts two and three, and U+00FF is the last before U+0100.
    for (wchar_t c : {L'A', L'\u00B1', L'\u00B4', L'\u00FF'})
        ok = ok && !GUtils::NeedsUnicodeFont(c);
    return ok;
}
} // namespace

// --- Integer, boolean and pair texts ---

TEST(VectorTexts, IntegerVectorsWithAndWithoutCountAndSorting)
{
    // The first flag puts the count in front, the second sorts. Every number is followed by a
    // blank, the last one too, and an empty vector gives "0 " with the count and nothing at all
    // without it.
    const IntVector ids = {30, 10, 20};
    EXPECT_EQ(GUtils::ConvertIntVectorToString(ids, true, true), L"3 10 20 30 ");
    EXPECT_EQ(GUtils::ConvertIntVectorToString(ids, false, false), L"30 10 20 ");
    EXPECT_EQ(GUtils::ConvertIntVectorToString(ids, true, false), L"3 30 10 20 ");
    EXPECT_EQ(ids, (IntVector{30, 10, 20})) << "the caller's vector stays as it was";
    EXPECT_EQ(GUtils::ConvertIntVectorToString({}, true, false), L"0 ");
    EXPECT_EQ(GUtils::ConvertIntVectorToString({}, false, false), L"");
    // IDs are written unsigned and read back to the same ints.
    EXPECT_EQ(GUtils::ConvertIntVectorToString({-1, 2147483647}, true, false), L"2 4294967295 2147483647 ");
    EXPECT_EQ(GUtils::ConvertStringToIntVector(L"2 4294967295 2147483647 "), (IntVector{-1, 2147483647}));
    // The list form has no flags: it writes the count and keeps the order.
    EXPECT_EQ(GUtils::ConvertIntListToString({3, 1, 2}), L"3 3 1 2 ");
    EXPECT_EQ(GUtils::ConvertStringToIntList(L"3 3 1 2 "), (std::list<int>{3, 1, 2}));
    EXPECT_EQ(GUtils::ConvertIntListToVector({4, 5}), (IntVector{4, 5}));
    EXPECT_EQ(GUtils::ConvertIntVectorToList({4, 5}), (std::list<int>{4, 5}));
}

TEST(VectorTexts, IntegerReadersTakeTheCountThenAtMostThatMany)
{
    // The count is an upper limit, not a promise. Reading ends at the count, at the end of the
    // text or at the first value that does not fit, and keeps what was read until then: "5 1 2 x 3
    // " gives 1 and 2, and the 3 behind the x is not reached. In "+2 +3 -1 " the first number is
    // the count, so 3 and -1 remain.
    struct Case
    {
        std::wstring text;
        IntVector ids;
    } cases[] = {
        {L"3 10 20 30 ", {10, 20, 30}},
        {L"3 10 20 30", {10, 20, 30}},
        {L"", {}},
        {L"0 ", {}},
        {L"  2\t7\n8 ", {7, 8}},
        {L"2 1 2 3 ", {1, 2}},       // more values than counted
        {L"5 1 2 ", {1, 2}},         // fewer
        {L"5 1 2 x 3 ", {1, 2}},     // stops at what is no number
        {L"abc 1 2 ", {}},           // no count
        {L"+2 +3 -1 ", {3, -1}},     // signs as a stream reads them
        {L"1 4294967296 ", {}},      // beyond 32 bits
        {L"4294967295 1 2 ", {1, 2}}, // a huge count allocates nothing ahead
        {L"-2 1 2 ", {}}              // a negative count is damage, not a huge one
    };
    // The vector and the list reader must agree on every text, damaged ones included.
    for (const Case& c : cases)
    {
        EXPECT_EQ(GUtils::ConvertStringToIntVector(c.text), c.ids) << c.text;
        EXPECT_EQ(GUtils::ConvertStringToIntList(c.text), std::list<int>(c.ids.begin(), c.ids.end()))
            << c.text;
    }
}

TEST(VectorTexts, UnsignedSignedBooleanAndPairForms)
{
    // 4000000000 is above the largest signed int, 2147483647, so it shows that the values stay
    // unsigned both ways.
    EXPECT_EQ(GUtils::ConvertUnsignedVectorToString({1, 4000000000u}), L"2 1 4000000000 ");
    EXPECT_EQ(GUtils::ConvertUnsignedVectorToString({}), L"0 ");
    EXPECT_EQ(GUtils::ConvertStringToUnsignedVector(L"2 1 4000000000 "),
              (std::vector<unsigned>{1, 4000000000u}));

    // This form writes the minus sign. The ID form above would write -5 as 4294967291.
    EXPECT_EQ(GUtils::ConvertSignedIntVectorToString({-5, 7, INT32_MIN}), L"3 -5 7 -2147483648 ");
    EXPECT_EQ(GUtils::ConvertStringToSignedIntVector(L"3 -5 7 -2147483648 "), (IntVector{-5, 7, INT32_MIN}));
    // 2147483648 is one more than a signed int can hold. The value is dropped, not wrapped to a
    // negative one, and the 1 before it stays.
    EXPECT_EQ(GUtils::ConvertStringToSignedIntVector(L"2 1 2147483648 "), (IntVector{1})) << "out of range";

    const std::vector<std::pair<int, int>> pairs = {{1, 2}, {300, 4}};
    // The count is that of the pairs, not of the numbers: 2 stands before four of them.
    EXPECT_EQ(GUtils::ConvertIntPairVectorToString(pairs), L"2 1 2 300 4 ");
    EXPECT_EQ(GUtils::ConvertStringToIntPairVector(L"2 1 2 300 4 "), pairs);
    // The 300 has no partner, so the half pair is left out and the whole one is kept.
    EXPECT_EQ(GUtils::ConvertStringToIntPairVector(L"2 1 2 300 "),
              (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_TRUE(GUtils::ConvertStringToIntPairVector(L"").empty());

    EXPECT_EQ(GUtils::ConvertBoolVectorToString({true, false, true}), L"3 1 0 1 ");
    EXPECT_EQ(GUtils::ConvertStringToBoolVector(L"3 1 0 1 "), (std::vector<bool>{true, false, true}));
    // The 2 ends the reading, so the 0 after it is not taken either.
    EXPECT_EQ(GUtils::ConvertStringToBoolVector(L"3 1 2 0 "), (std::vector<bool>{true})) << "only 0 and 1";
    EXPECT_TRUE(GUtils::ConvertStringToBoolVector(L"").empty());
}

// --- Double texts ---

TEST(VectorTexts, DoubleVectorsRoundTripExactly)
{
    EXPECT_EQ(GUtils::ConvertDoubleVectorToString({1.5, kNaN}, true), L"2 1.5 NAN ");
    EXPECT_EQ(GUtils::ConvertDoubleVectorToString({1.5, kNaN}, false), L"1.5 NAN ");
    // Infinity has no form of its own. It is written as NAN and would come back as a NaN, without
    // its sign.
    EXPECT_EQ(GUtils::ConvertDoubleVectorToString({-std::numeric_limits<double>::infinity(), 0}, false),
              L"NAN 0 ");
    EXPECT_EQ(GUtils::ConvertDoubleVectorToString({}, true), L"0 ");
    EXPECT_TRUE(SameDoubles(GUtils::ConvertStringToDoubleVector(L"2 1.5 NAN "), {1.5, kNaN}));

    // Six significant digits would lose these.
    const std::vector<double> values = {
        0.1,  1.0 / 3, 123456789.123456789, 1e-5, -2.5e20, 6.02214076e23, 1.5e-99,
        1e99, -0.0,    4503599627370497.0};
    const std::wstring text = GUtils::ConvertDoubleVectorToString(values, true);
    // The blanks on both sides tie the search to the whole token: sixteen digits, no more and no
    // fewer.
    EXPECT_NE(text.find(L" 0.3333333333333333 "), std::wstring::npos) << text;
    // Exponents have three digits at least, as every number of a document.
    EXPECT_NE(text.find(L" 1e-005 -2.5e+020 6.02214076e+023 1.5e-099 1e+099 "), std::wstring::npos) << text;
    EXPECT_TRUE(SameDoubles(GUtils::ConvertStringToDoubleVector(text), values)) << text;

    // Under a decimal comma: written with a point, read back the same.
    CommaBrain brain;
    // Sets the comma for the whole program as well as in the preferences, so that neither can slip
    // into the written text. The earlier locale is kept because it has to be put back.
    const std::locale previous = std::locale::global(GetAppPrefs()->mNumberLocale);
    EXPECT_EQ(GUtils::ConvertDoubleVectorToString({1.25, 1234567.5}, true), L"2 1.25 1234567.5 ");
    // This text was written before the comma came in, as a document from another user would be.
    EXPECT_TRUE(SameDoubles(GUtils::ConvertStringToDoubleVector(text), values));
    // Both decimal signs are read under the comma, even within one text.
    EXPECT_TRUE(SameDoubles(GUtils::ConvertStringToDoubleVector(L"2 1,5 2.5"), {1.5, 2.5}));
    // The global locale would outlast this test and reach the ones that run after it.
    std::locale::global(previous);
}

// The count is skipped without being used, neither as a limit nor as a check. A semicolon does not
// end it: in "x;y 1 2" the whole of "x;y" is passed over, as a separate y would have come out as a
// NaN. After the count a token that is no number gives a NaN and keeps its place, so later values
// do not move up. Numbers beyond the range are cut to its edge, 1e300 to 1e99.
TEST(VectorTexts, DoubleReaderSkipsTheCountTokenAndSeparatorRuns)
{
    struct Case
    {
        std::wstring text;
        std::vector<double> values;
    } cases[] = {
        {L"", {}},
        {L"   ", {}},
        {L" ; ;", {}},
        {L"1.5", {}},                                    // only the count
        {L"x;y 1 2", {1, 2}},                            // the first token is never used
        {L"abc 4", {4}},                                 // not even when it is no number
        {L"  ;;2 7 8", {7, 8}},                          // a leading run is dropped
        {L"3 1   2  ;3   ", {1, 2, 3}},                  // runs between values are passed over
        {L"2 1 2      ", {1, 2}},                        // trailing blanks are no values
        {L"2 1 2 ; ; ", {1, 2}},                         // nor trailing semicolons
        {L"2 1 junk", {1, kNaN}},                        // a token that is no number
        {L"2 NAN nan", {kNaN, kNaN}},                    //
        {L"3 1.23457 0.1 1e+20 ", {1.23457, 0.1, 1e20}}, // the older six-digit form
        {L"1 1e300", {1e99}},                            // parsed numbers are limited
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameDoubles(GUtils::ConvertStringToDoubleVector(c.text), c.values)) << c.text;
}

// Unlike the reader above, this one lets a semicolon end the count: "3;1;2;3" gives 1, 2 and 3. A
// text without any separator has only the count and so gives nothing. In "5 15 0 3 400 800" the 5
// is dropped and the five numbers after it are the values.
TEST(VectorTexts, SplitStringDropsTheCountTokenAndReadsTheRest)
{
    struct Case
    {
        std::wstring text;
        std::vector<double> values;
    } cases[] = {
        {L"", {}},
        {L"5", {}},                                      // no separator: nothing, not even the one number
        {L"1.5", {}},                                    //
        {L"1 ", {}},                                     // only the count
        {L"5 15 0 3 400 800", {15, 0, 3, 400, 800}},     // stored spectrometer parameters
        {L"3;1;2;3", {1, 2, 3}},                         // semicolons separate as well
        {L"3 1;2 3", {1, 2, 3}},                         //
        {L"x 1 2", {1, 2}},                              // the count is dropped even when it is no number
        {L"  2 7 8", {7, 8}},                            // a leading run is no token
        {L"3 1   2 ; 3", {1, 2, 3}},                     // nor a run between values
        {L"2 1.5 -2.5e3 ", {1.5, -2500}},                // nor a trailing separator
        {L"5 20 0 5 NAN 800", {20, 0, 5, kNaN, 800}},    // a NaN the writer left
        {L"1 1e300", {1e99}},                            // numbers are limited as every read one
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameDoubles(GUtils::SplitString(c.text), c.values)) << c.text;

    // The user's decimal comma is read; the comma separates nothing.
    CommaBrain brain;
    // Only the preferences are changed here, not the global locale. After the count 2 the
    // semicolon parts the values, and each comma belongs to its number: 1.5 and 2.25.
    EXPECT_TRUE(SameDoubles(GUtils::SplitString(L"2 1,5;2,25"), {1.5, 2.25}));
    // A point is still read as a decimal sign for such a user.
    EXPECT_TRUE(SameDoubles(GUtils::SplitString(L"2 1.5 2"), {1.5, 2}));
}

// --- ID lists ---

TEST(IDLists, DeadIDsDuplicatesAndIntersections)
{
    GStdObject seven(7, nullptr), three(3, nullptr);
    // The checks below need 99 to be an ID without an object, so this is made sure of first.
    ASSERT_EQ(GStdObject::GetObjectPtrFromID(99), nullptr);
    // The result is sorted and holds each ID once: 7, 3, 7, 99 becomes 3, 7. Callers cannot count
    // on their own order being kept.
    EXPECT_EQ(GUtils::RemoveInvalidIDs(IntVector{7, 3, 7, 99}), (IntVector{3, 7}));
    EXPECT_EQ(GUtils::RemoveInvalidIDs(std::list<int>{7, 3, 7, 99}), (std::list<int>{3, 7}));
    EXPECT_TRUE(GUtils::RemoveInvalidIDs(IntVector{99}).empty());

    // Here the order does stay: each ID remains where it first appears.
    EXPECT_EQ(GUtils::RemoveDuplicateIDs({5, 3, 5, 1, 3}), (IntVector{5, 3, 1}));
    // The 4 stands twice in the first list but comes out once; 2 and 7 are each in one list only
    // and drop out.
    EXPECT_EQ(GUtils::IntersectIDs({4, 2, 4, 9}, {9, 4, 7}), (IntVector{4, 9}));
    EXPECT_TRUE(GUtils::IntersectIDs({1}, {}).empty());
}

TEST(IDLists, DataSetsStandForTheirColumnsAndModels)
{
    GStdObject set(65, nullptr), page(69, nullptr);
    GStdObject* first = new GStdObject(68, &set);
    GStdObject* model = new GStdObject(67, &set);
    GStdObject* note = new GStdObject(66, &set); // a named object, no column
    GStdObject* second = new GStdObject(68, &set);
    // The order of insertion matters, because the columns of a set are expected below in this
    // order.
    for (GStdObject* child : {first, model, note, second})
        set.InsertObject(child, 0, false);
    GStdObject loose(67, nullptr);
    // The ID is taken while the object lives and the object is then destroyed, which leaves a real
    // ID that leads nowhere.
    auto gone = std::make_unique<GStdObject>(68, nullptr);
    const int goneID = gone->GetID();
    gone.reset();

    // The set's ID is replaced by first, model and second, without the note. The ID of second then
    // adds nothing new, the page and the destroyed object give nothing, and loose is kept although
    // it belongs to no set. That leaves first, model, second, loose.
    const IntVector ids = {set.GetID(), second->GetID(), page.GetID(), goneID, loose.GetID()};
    EXPECT_EQ(GUtils::GetColumnIDsFromObjectIDs(&ids),
              (IntVector{first->GetID(), model->GetID(), second->GetID(), loose.GetID()}));
    // A null pointer counts as an empty list.
    EXPECT_TRUE(GUtils::GetColumnIDsFromObjectIDs(nullptr).empty());
    const IntVector pageOnly = {page.GetID()};
    EXPECT_TRUE(GUtils::GetColumnIDsFromObjectIDs(&pageOnly).empty());

    GStdObject other(65, nullptr);
    GStdObject* third = new GStdObject(68, &other);
    other.InsertObject(third, 0, false);
    const int a = first->GetID(), b = second->GetID(), c = third->GetID();
    // The answer is false as soon as two different columns share a data set, and true when no two
    // do. So {c, b, a} is false because of b and a, in spite of c, while {a, a} is true because
    // one column is no pair. The set's ID is not replaced by its columns here: otherwise a would
    // meet second and the row would be false.
    struct Case
    {
        IntVector ids;
        bool different;
    } cases[] = {
        {{a, c}, true},
        {{a, b}, false},
        {{a, a}, true},
        {{c, b, a}, false},
        {{a, set.GetID(), model->GetID(), page.GetID()}, true},
        {{}, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(GUtils::AreColumnsInDifferentDataSets(k.ids), k.different)
            << GUtils::ConvertIntVectorToString(k.ids, false, false);
}

// --- Text vectors and small texts ---

TEST(TextVectors, SetOperationsCompareExactly)
{
    using Texts = std::vector<std::wstring>;
    // Returns the texts of the second list that the first one lacks, with repeats kept. "A" is not
    // "a", so it counts as missing.
    EXPECT_EQ(GUtils::GetStringsNotInFirst({L"a", L"b"}, {L"c", L"a", L"c", L"A"}),
              (Texts{L"c", L"c", L"A"}));
    // One entry in the second list removes every copy in the first.
    EXPECT_EQ(GUtils::SubtractStringVectors({L"a", L"b", L"c", L"b"}, {L"b"}), (Texts{L"a", L"c"}));
    // Each matching pair gives an entry: two x on one side and two on the other make 2 * 2 = 4.
    // Callers that want each text once have to drop the repeats themselves.
    EXPECT_EQ(GUtils::GetCommonStrings({L"x", L"y", L"x"}, {L"x", L"x", L"z"}),
              (Texts{L"x", L"x", L"x", L"x"}));
    // The first copy of each text stays in its place. A different case or a trailing blank makes a
    // different text.
    EXPECT_EQ(GUtils::RemoveDuplicateStrings({L"b", L"a", L"b", L"B", L"a "}),
              (Texts{L"b", L"a", L"B", L"a "}));
    // The vector starts filled to show that its content is replaced and not added to.
    Texts out = {L"old"};
    GUtils::ConvertStringListToVector({L"p", L"q"}, out);
    EXPECT_EQ(out, (Texts{L"p", L"q"}));
}

TEST(SmallTexts, LowercaseHexAndDragNames)
{
    // Only A to Z are changed. Accented capitals stay, and in the narrow form below the bytes of a
    // UTF-8 character pass through untouched, so the character is not broken.
    EXPECT_EQ(GUtils::ConvertToLowercase(std::wstring(L"\u00C4BC xYz-\u0130")), L"\u00C4bc xyz-\u0130");
    EXPECT_EQ(GUtils::ConvertToLowercase(std::string("ABC-\xC3\x84Z")), "abc-\xC3\x84z");

    // Each byte gives two capital digits with a leading zero where needed: 15 becomes 0F and 160
    // becomes A0.
    const unsigned char bytes[] = {15, 160, 0, 255};
    EXPECT_EQ(GUtils::ConvertBytesToHexString(bytes, 2), L"0FA0");
    EXPECT_EQ(GUtils::ConvertBytesToHexString(bytes, 4), L"0FA000FF");
    EXPECT_EQ(GUtils::ConvertBytesToHexString(bytes, 0), L"");
    // With a null pointer the length of 3 is not followed, and the text is empty.
    EXPECT_EQ(GUtils::ConvertBytesToHexString(nullptr, 3), L"");

    EXPECT_EQ(GUtils::GetDragTypeName(0), L"QZT_DragType_Text");
    EXPECT_EQ(GUtils::GetDragTypeName(2), L"QZT_DragType_DataObjects");
    // Numbers without a name, between the known ones or below them, give an empty text and no
    // error.
    EXPECT_EQ(GUtils::GetDragTypeName(1), L"");
    EXPECT_EQ(GUtils::GetDragTypeName(-1), L"");
}

TEST(SmallTexts, ReadFileIntoString)
{
    TestFolder dir;
    // Holds characters of one, two and three bytes in UTF-8 and both kinds of line end, all of
    // which must come back unchanged.
    const std::wstring text = L"h\u00E9llo\nw\u00F6rld \u20AC\r\nend";
    TestFolder::WriteBytes(dir.Path() / "plain.txt", GTextUtils::ConvertWideToNarrow(text));
    TestFolder::WriteBytes(dir.Path() / "bom.txt", "\xEF\xBB\xBF" + GTextUtils::ConvertWideToNarrow(text));
    {
        // This file is written through GFileRef's own stream instead of as bytes. It is closed
        // before the loop reads it, since text still in the stream's buffer would be missing from
        // the file.
        GFileRef packed(dir.Wide("packed.txt"), 0);
        ASSERT_TRUE(packed.OSOpenFStream(GFileRef::kOut | GFileRef::kTruncate | GFileRef::kBinary, true));
        *packed.GetStream() << text;
        ASSERT_TRUE(packed.CloseFStream());
    }
    // A leading byte-order mark is recognised and dropped.
    for (const char* name : {"plain.txt", "bom.txt", "packed.txt"})
    {
        // Starts filled, so a reader that appended to the text would be noticed.
        std::wstring out = L"previous";
        EXPECT_TRUE(GUtils::ReadFileIntoString(dir.Wide(name), &out)) << name;
        EXPECT_EQ(out, text) << name;
    }
    TestFolder::WriteBytes(dir.Path() / "empty.txt", "");
    // An empty file is a success and clears the text, in contrast to the failures below, which
    // leave it as it was.
    std::wstring out = L"previous";
    EXPECT_TRUE(GUtils::ReadFileIntoString(dir.Wide("empty.txt"), &out));
    EXPECT_EQ(out, L"");

    out = L"kept";
    EXPECT_FALSE(GUtils::ReadFileIntoString(dir.Wide("missing.txt"), &out));
    EXPECT_FALSE(GUtils::ReadFileIntoString(dir.Wide(""), &out)) << "a folder";
    EXPECT_EQ(out, L"kept");

    // In this style GoogleTest starts the program anew for the child instead of going on from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The internal error is made to throw so that it can be caught: code 3 says it was raised,
    // code 0 that the call returned normally. The message is looked for in the child's error
    // output. The switch to throwing is made in the child and does not reach the other tests.
    EXPECT_EXIT(
        {
            GUtils::SetAssertThrows(true);
            try
            {
                GUtils::ReadFileIntoString(dir.Wide("plain.txt"), nullptr);
            }
            catch (const CAssertException&)
            {
                std::_Exit(3);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3), "internal error in GUtils::ReadFileIntoString");
}

TEST(SmallTexts, UnicodeFontSwitchIsReadOnce)
{
    // Each child has to begin as a new program, since the switch must not have been read before
    // its own table is installed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(UnicodeFontAnswers("yes", true) ? 0 : 1), ::testing::ExitedWithCode(0), "");
    // Only the exact text "yes" turns the switch on; a capital letter leaves it off.
    EXPECT_EXIT(std::_Exit(UnicodeFontAnswers("Yes", false) ? 0 : 1), ::testing::ExitedWithCode(0), "");
    // Once read, a later table does not change the answer.
    EXPECT_EXIT(std::_Exit(UnicodeFontAnswers("yes", true) && UnicodeFontAnswers("no", true) ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
    // Last: children leave the test at their own statement, before the switch is read here.
    EXPECT_FALSE(GUtils::NeedsUnicodeFont(L'\u00B2')) << "the installed switch is off";
}

TEST(SmallTexts, StatisticsPrecisionOverride)
{
    EXPECT_FALSE(GUtils::GetStatisticsPrecisionOverride()) << "off in the installed tables";
    // The override holds only when the first text is 1, the precision lies from 0 to 9 and the
    // last text is 0 or 1. Text that is no integer counts as 0, so "x" turns the override off in
    // the first place but is accepted in the last.
    struct Case
    {
        const char* ignore;
        const char* precision;
        const char* decimal;
        bool expected;
    } cases[] = {
        {"1", "4", "0", true},  {"1", "0", "1", true},   {"1", "9", "0", true},   {"0", "4", "0", false},
        {"2", "4", "0", false}, {"1", "10", "0", false}, {"1", "-1", "0", false}, {"1", "4", "2", false},
        {"x", "4", "0", false}, {"1", "4", "x", true}, // a text that is no integer counts as 0
    };
    for (const Case& c : cases)
    {
        // New tables for each row. The answers can differ from row to row only because these
        // settings, unlike the font switch, are read again at each call.
        OverriddenStringTables tables(std::string("ZUZI_IGNORE_STATISTICS_OPTIONS \"") + c.ignore +
                                      "\"\nZUZI_STATISTICS_OPTIONS_DLG_PRECISION \"" + c.precision +
                                      "\"\nZUZI_STATISTICS_OPTIONS_DLG_IS_DECIMAL \"" + c.decimal + "\"\n");
        EXPECT_EQ(GUtils::GetStatisticsPrecisionOverride(), c.expected)
            << c.ignore << " " << c.precision << " " << c.decimal;
    }
}

TEST(SmallTexts, UniqueIdentifierJoinsTimeOwnerAndTwoRandomNumbers)
{
    // The time is taken on both sides of the call, since the clock may move on in between. The
    // identifier must begin with one of the two times, followed by the owner.
    const std::wstring before = GTimeUtils::GetCurrentDateTimeString();
    const std::wstring id = GUtils::MakeUniqueIdentifier();
    const std::wstring after = GTimeUtils::GetCurrentDateTimeString();
    const std::wstring owner = GUtils::OSGetRegisteredOwner();
    // rfind with position 0 looks only at the beginning of the text, so this asks whether the
    // identifier starts with the earlier time.
    const std::wstring start = id.rfind(before + owner, 0) == 0 ? before + owner : after + owner;
    ASSERT_EQ(id.rfind(start, 0), 0u) << id;
    const std::wstring numbers = id.substr(start.size());
    // Two numbers have at least one digit each.
    EXPECT_GE(numbers.size(), 2u) << id;
    EXPECT_EQ(numbers.find_first_not_of(L"0123456789"), std::wstring::npos) << id;
    // A second call made at once may carry the same time and owner, so the difference has to come
    // from the random numbers.
    EXPECT_NE(GUtils::MakeUniqueIdentifier(), id);
}

// Run as a program of its own by the next test: prints the random part.
TEST(SmallTexts, DISABLED_PrintsTheRandomPartOfAnIdentifier)
{
    // The prefix DISABLED_ keeps this out of a normal run; the next test asks for it by name. The
    // angle brackets let that test find the number among the other output of the run.
    const std::wstring id = GUtils::MakeUniqueIdentifier();
    const std::wstring owner = GUtils::OSGetRegisteredOwner();
    std::printf("random part <%s>\n",
                GTextUtils::ConvertWideToNarrow(id.substr(id.find(owner) + owner.size())).c_str());
}

TEST(SmallTexts, UniqueIdentifiersDifferBetweenRuns)
{
    auto randomPartOfARun = []
    {
        // The link is resolved here because the command goes through a shell, where /proc/self
        // would mean the shell's own process and not this program.
        const std::string command = std::filesystem::read_symlink("/proc/self/exe").string() +
                                    " --gtest_also_run_disabled_tests"
                                    " --gtest_filter=SmallTexts.DISABLED_PrintsTheRandomPartOfAnIdentifier";
        std::string out;
        // If the pipe cannot be opened the output stays empty, and so does the result.
        if (FILE* pipe = ::popen(command.c_str(), "r"))
        {
            char chunk[4096];
            for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
                out.append(chunk, n);
            ::pclose(pipe);
        }
        const size_t at = out.find("random part <");
        const size_t end = out.find('>', at);
        // 13 is the length of "random part <", so the cut begins right after the bracket and ends
        // before the closing one. Without both marks the result is empty.
        return at == std::string::npos || end == std::string::npos ? std::string()
                                                                   : out.substr(at + 13, end - at - 13);
    };
    const std::string first = randomPartOfARun();
    const std::string second = randomPartOfARun();
    // Two failed runs would both give an empty text and look like equal numbers, so that case is
    // told apart first.
    ASSERT_FALSE(first.empty());
    // A generator that started from the same seed in every run would print the same digits twice.
    EXPECT_NE(first, second);
}
