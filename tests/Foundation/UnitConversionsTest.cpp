// Unit conversions: the groups read from UnitConversions.xml of the support
// folder, the checks that stop the reading at a bad group, the two name
// look-ups, and the file that ships.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "GDocument.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUnitConversions.h"
#include "ScopedCommaUser.h"
#include "TestBrains.h"
#include "TestFolder.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Stands in front of every document here that is meant to yield groups. Without it the root would
// be the first top-level element, and the read would succeed with no groups at all, as the case
// "the root alone" further down shows.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A brain with the data world (which equations are parsed against) and
// the preferences' number locale, and the copy of the support folder whose
// UnitConversions.xml the test writes.
class UnitConversions : public BrainFixture
{
protected:
    // The brain is made before the test body runs, so the preferences are there when Separator()
    // or a ScopedCommaUser asks for them.
    UnitConversions() { MakeBrain(TopLevelObjects(TopLevelObjects::kDataWorld)); }

    // Initialize() takes no path, so a test steers it by writing or removing the file at exactly
    // this place.
    std::filesystem::path File() const { return std::filesystem::path(SupportFolder()) / "UnitConversions.xml"; }
    // Replaces the file and loads it, but does not clear the groups already held: a second Read
    // adds to the first. Tests that read in a loop therefore call SetUnitGroups({}) before each
    // pass.
    bool Read(const std::string& document)
    {
        TestFolder::WriteBytes(File(), document);
        return GUnitConversions::Initialize();
    }
    // Gives a view of the list held by GUnitConversions, not a copy. Take elements from it afresh
    // after a Read or SetUnitGroups, since either may change the list.
    static const std::vector<SUnitGroup>& Groups() { return GUnitConversions::GetUnitGroups(); }
    static std::vector<std::wstring> GroupNames()
    {
        std::vector<std::wstring> names;
        for (const SUnitGroup& group : Groups())
            names.push_back(group.name);
        return names;
    }
    // Evaluates the parsed tree, not the equation text. The result starts as NaN, so if the
    // evaluation writes nothing the comparison in the test fails instead of passing on a leftover
    // number.
    static double At(const SUnitRecord& conversion, double x)
    {
        double result = std::numeric_limits<double>::quiet_NaN();
        GTreeNode::EvaluateTreeAtX(conversion.expression.get(), x, {}, &result);
        return result;
    }
    // Direction matters: m to cm and cm to m are two records. Returns null when the group has no
    // such pair, and otherwise a pointer into the group's own vector, which is good only while
    // that vector is unchanged.
    static const SUnitRecord* Find(const SUnitGroup& group, const std::wstring& from, const std::wstring& to)
    {
        for (const SUnitRecord& conversion : group.conversions)
            if (conversion.fromUnits == from && conversion.toUnits == to)
                return &conversion;
        return nullptr;
    }
    // Asks the preferences at each call, so it shows what a read has left behind and not what was
    // set before it.
    wchar_t Separator() { return Brain().GetPreferences()->GetDecimalSeparator(); }
};

// Lengths (metres and centimetres, not for axes) and speeds.
const std::string kLengthsAndSpeeds = std::string(kDeclaration) +
                                      "<UnitConversions>\n"
                                      "  <Length UseForAxisConversion=\"0\">\n"
                                      "    <!-- a comment among the children -->\n"
                                      "    <UnitName RealName=\"m\" DisplayedName=\"metres\"/>\n"
                                      "    <UnitName RealName=\"cm\" DisplayedName=\"centimetres\"/>\n"
                                      "    <UnitConversion From=\"m\" To=\"cm\" Equation=\"x*100\"/>\n"
                                      "    <UnitConversion From=\"cm\" To=\"m\" Equation=\"x/100\"/>\n"
                                      "  </Length>\n"
                                      "  <Speed>\n"
                                      "    <UnitName RealName=\"m/s\" DisplayedName=\"m/s\"/>\n"
                                      "    <UnitConversion From=\"m/s\" To=\"km/h\" Equation=\"x*3.6\"/>\n"
                                      "  </Speed>\n"
                                      "</UnitConversions>\n";
} // namespace

TEST_F(UnitConversions, GroupsComeInFileOrderWithTheirNamesConversionsAndAxisFlag)
{
    // The document holds a comment among the children of Length. It has to be passed over, since a
    // child with an unknown tag would end the reading.
    ASSERT_TRUE(Read(kLengthsAndSpeeds));
    // Both groups are indexed below, so a wrong list has to end the test here.
    ASSERT_EQ((std::vector<std::wstring>{L"Length", L"Speed"}), GroupNames());
    EXPECT_TRUE(GTreeNode::GetCreatedNodes().empty()) << "the parser's list keeps none of the conversions' nodes";

    const SUnitGroup& length = Groups()[0];
    EXPECT_FALSE(length.useForAxisConversion) << "\"0\"";
    // The two name vectors run in parallel: index 1 holds cm in one and centimetres in the other.
    // The look-ups depend on this pairing.
    EXPECT_EQ((std::vector<std::wstring>{L"m", L"cm"}), length.realNames);
    EXPECT_EQ((std::vector<std::wstring>{L"metres", L"centimetres"}), length.displayedNames);
    ASSERT_EQ(2u, length.conversions.size());
    const SUnitRecord& toCentimetres = length.conversions[0];
    // The record keeps the equation as text beside the parsed tree.
    EXPECT_EQ(L"x*100", toCentimetres.equation);
    EXPECT_EQ(L"m", toCentimetres.fromUnits);
    EXPECT_EQ(L"cm", toCentimetres.toUnits);
    EXPECT_FALSE(toCentimetres.useForAxisConversion) << "the group's flag";
    // 2.5 * 100 gives 250, and the reverse record below gives 2.5 / 100 = 0.025.
    EXPECT_DOUBLE_EQ(250.0, At(toCentimetres, 2.5));
    EXPECT_DOUBLE_EQ(0.025, At(length.conversions[1], 2.5));

    const SUnitGroup& speed = Groups()[1];
    EXPECT_TRUE(speed.useForAxisConversion) << "no attribute";
    // The conversion leads to km/h, which has no UnitName in this group. The reader accepts that:
    // the units of a conversion need not be declared.
    ASSERT_EQ(1u, speed.conversions.size());
    EXPECT_TRUE(speed.conversions[0].useForAxisConversion);
    // 10 * 3.6 gives 36.
    EXPECT_DOUBLE_EQ(36.0, At(speed.conversions[0], 10.0));
}

TEST_F(UnitConversions, TheLookUpsTranslateWithinTheGroupAndGiveBackWhatTheyDoNotKnow)
{
    ASSERT_TRUE(Read(kLengthsAndSpeeds));
    // Only the first row finds its name. The others miss in turn on the unit, on a unit that only
    // another group has, on the group, and on the case of the group's name. Each miss gives back
    // the name as it was passed in.
    const struct
    {
        const wchar_t* group;
        const wchar_t* name;
        const wchar_t* displayed;
    } toDisplayed[] = {
        {L"Length", L"cm", L"centimetres"},
        {L"Length", L"km", L"km"},
        {L"Speed", L"cm", L"cm"},
        {L"Mass", L"m", L"m"},
        {L"length", L"m", L"m"},
    };
    for (const auto& c : toDisplayed)
        EXPECT_EQ(c.displayed, GUnitConversions::GetDisplayedNameFromRealName(c.group, c.name))
            << GTextUtils::ConvertWideToNarrow(std::wstring(c.group) + L" " + c.name);

    // Leading blanks are dropped before the search, and they stay dropped in the answer when
    // nothing matches, even for an unknown group. Trailing blanks count as part of the name, so
    // "metres " matches nothing and comes back with its blank.
    const struct
    {
        const wchar_t* group;
        const wchar_t* displayed;
        const wchar_t* name;
    } toReal[] = {
        {L"Length", L"metres", L"m"},
        {L"Length", L"  metres", L"m"},
        {L"Length", L"metres ", L"metres "},
        {L"Length", L"  furlongs", L"furlongs"},
        {L"Mass", L" centimetres", L"centimetres"},
    };
    for (const auto& c : toReal)
        EXPECT_EQ(c.name, GUnitConversions::GetRealNameFromDisplayedName(c.group, c.displayed))
            << GTextUtils::ConvertWideToNarrow(std::wstring(c.group) + L"|" + c.displayed);
}

// Uses no fixture, as the complaint needs neither a brain nor a file read by this test. Text made
// only of blanks is empty once the leading blanks are dropped, so both calls below end in the same
// assertion.
TEST(UnitConversionNames, ABlankDisplayedNameIsAnInternalError)
{
    EXPECT_ASSERTION(GUnitConversions::GetRealNameFromDisplayedName(L"Length", L"   "),
                     "GUnitConversions::GetRealNameFromDisplayedName");
    EXPECT_ASSERTION(GUnitConversions::GetRealNameFromDisplayedName(L"Length", L""),
                     "GUnitConversions::GetRealNameFromDisplayedName");
}

TEST_F(UnitConversions, ReadingAgainAppendsAgainAndTheLookUpsUseTheFirstGroupThatHasTheName)
{
    ASSERT_TRUE(Read(kLengthsAndSpeeds));
    // The root is called U here and UnitConversions in the first document: the name of the root is
    // not checked.
    ASSERT_TRUE(Read(std::string(kDeclaration) + "<U><Length>"
                                                 "<UnitName RealName=\"m\" DisplayedName=\"meters\"/>"
                                                 "<UnitName RealName=\"mm\" DisplayedName=\"millimeters\"/>"
                                                 "</Length></U>"));
    // Groups of the same name are not merged. The second Length becomes an entry of its own behind
    // Speed.
    EXPECT_EQ((std::vector<std::wstring>{L"Length", L"Speed", L"Length"}), GroupNames());
    // Both copies know m, and the earlier one answers: "metres", not "meters".
    EXPECT_EQ(L"metres", GUnitConversions::GetDisplayedNameFromRealName(L"Length", L"m"));
    EXPECT_EQ(L"m", GUnitConversions::GetRealNameFromDisplayedName(L"Length", L"metres"));
    // The search does not end at the first group called Length. That one lacks mm, so the look-up
    // goes on to the third entry.
    EXPECT_EQ(L"millimeters", GUnitConversions::GetDisplayedNameFromRealName(L"Length", L"mm"))
        << "only the second copy has it";
    // The same holds the other way round: "meters" is found only in the later copy.
    EXPECT_EQ(L"m", GUnitConversions::GetRealNameFromDisplayedName(L"Length", L"meters"));
}

// The first top-level element is the declaration and the second the root:
// a document of another shape holds no groups, without being an error.
TEST_F(UnitConversions, ADocumentOfAnotherShapeHoldsNoGroups)
{
    const std::string group = "<Length><UnitName RealName=\"m\" DisplayedName=\"m\"/></Length>";
    // The first three documents are accepted but give no groups, the last three are refused. With
    // a second root even the groups of the first root are left out, although that one stands in
    // the expected place.
    const struct
    {
        const char* name;
        std::string document;
        bool result;
    } cases[] = {
        {"the root alone", "<U>" + group + "</U>", true},
        {"a second root", kDeclaration + ("<U>" + group + "</U><V>" + group + "</V>"), true},
        {"an empty root", kDeclaration + std::string("<U/>"), true},
        {"not well nested", kDeclaration + ("<U>" + group + "</V>"), false},
        {"cut short", kDeclaration + ("<U>" + group), false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
    {
        // Groups pile up from read to read, so without this a case that wrongly left some would
        // make the cases after it fail too.
        GUnitConversions::SetUnitGroups({});
        EXPECT_EQ(c.result, Read(c.document)) << c.name;
        EXPECT_TRUE(Groups().empty()) << c.name;
    }

    // Done after the loop, since each Read writes the file again. A missing file is an error, just
    // as the empty one is.
    std::filesystem::remove(File());
    EXPECT_FALSE(GUnitConversions::Initialize()) << "no file";
    EXPECT_TRUE(Groups().empty());
}

// A bad child stops the reading at its group: the groups before it stay,
// none after it is read, and the trace tells why.
TEST_F(UnitConversions, ABadChildEndsTheReadingAtItsGroup)
{
    // A missing attribute and an empty one take different paths: without Equation the tag itself
    // is refused, while Equation="" gets as far as the parser and fails there. The parser's
    // message names the units, taken from From and To of the child ("in to ft"). The last row has
    // both names but an unknown tag.
    const struct
    {
        const char* child;
        const wchar_t* trace;
    } cases[] = {
        {"<UnitName RealName=\"in\"/>", L"Bad Unit Name Tag in Unit Conversion"},
        {"<UnitName DisplayedName=\"in\"/>", L"Bad Unit Name Tag in Unit Conversion"},
        {"<UnitConversion From=\"in\" To=\"ft\"/>", L"Problem with Unit Conversion"},
        {"<UnitConversion To=\"ft\" Equation=\"x/12\"/>", L"Problem with Unit Conversion"},
        {"<UnitConversion From=\"in\" To=\"ft\" Equation=\"x*(12\"/>",
         L"Problem with parsing Unit Conversion in to ft"},
        {"<UnitConversion From=\"in\" To=\"ft\" Equation=\"\"/>", L"Problem with parsing Unit Conversion in to ft"},
        {"<Unit RealName=\"in\" DisplayedName=\"in\"/>", L"Bad Tag in Unit Conversion"},
    };
    for (const auto& c : cases)
    {
        // The list must hold only what this case reads, as the names are compared as a whole
        // below.
        GUnitConversions::SetUnitGroups({});
        // Made anew for each case and before the read, so the text searched below cannot come from
        // an earlier case.
        TraceCapture traces;
        // The bad child comes after a good name and a good conversion of Imperial. The group must
        // be dropped whole, not kept with the children read up to that point.
        const std::string document = std::string(kDeclaration) +
                                     "<U>"
                                     "<Before><UnitName RealName=\"a\" DisplayedName=\"a\"/></Before>"
                                     "<Imperial><UnitName RealName=\"ft\" DisplayedName=\"ft\"/>"
                                     "<UnitConversion From=\"ft\" To=\"in\" Equation=\"x*12\"/>" +
                                     c.child +
                                     "</Imperial>"
                                     "<After><UnitName RealName=\"b\" DisplayedName=\"b\"/></After>"
                                     "</U>";
        EXPECT_FALSE(Read(document)) << c.child;
        EXPECT_EQ(std::vector<std::wstring>{L"Before"}, GroupNames()) << c.child;
        const std::wstring text = traces.Text();
        // The trace has to name the function as well as the reason. Only parts of the text are
        // looked for, so what surrounds them may change.
        EXPECT_NE(std::wstring::npos, text.find(L"GUnitConversions::Initialize")) << c.child;
        EXPECT_NE(std::wstring::npos, text.find(c.trace)) << GTextUtils::ConvertWideToNarrow(text);
    }
}

TEST_F(UnitConversions, GroupAndDisplayedNamesAndConversionUnitsAreShownInTheInterfaceLanguage)
{
    // The settings must stand before the read, because the groups are stored with their translated
    // names. A key ending in _ENGLISH holds the text to be found, and the same key without the
    // ending holds what replaces it: "Depth" becomes "Tiefe".
    SetSetting("ZUZI_LOCALIZED_LANGUAGE", "_GERMAN");
    SetSetting("ZUZI_TEST_GROUP_DEPTH_ENGLISH", "Depth");
    SetSetting("ZUZI_TEST_GROUP_DEPTH", "Tiefe");
    SetSetting("ZUZI_TEST_UNITS_FATHOMS_ENGLISH", "fathoms");
    SetSetting("ZUZI_TEST_UNITS_FATHOMS", "Faden");
    SetSetting("ZUZI_TEST_UNITS_CABLES_ENGLISH", "cables");
    // These are the UTF-8 bytes of U+00E4, which the wide text compared below spells as one
    // character. The escape ends by itself at the n, which is no hexadecimal digit.
    SetSetting("ZUZI_TEST_UNITS_CABLES", "Kabell\xC3\xA4ngen");
    // From names the unit by its displayed text, "fathoms", and not by the real name ftm, so it
    // can be translated like the displayed names. "yards" has no setting and shows what happens to
    // text without a translation.
    ASSERT_TRUE(Read(std::string(kDeclaration) + "<U><Depth>"
                                                 "<UnitName RealName=\"ftm\" DisplayedName=\"fathoms\"/>"
                                                 "<UnitName RealName=\"cbl\" DisplayedName=\"cables\"/>"
                                                 "<UnitName RealName=\"m\" DisplayedName=\"yards\"/>"
                                                 "<UnitConversion From=\"fathoms\" To=\"yards\" Equation=\"x*2\"/>"
                                                 "</Depth></U>"));
    ASSERT_EQ(1u, Groups().size());
    const SUnitGroup& depth = Groups()[0];
    EXPECT_EQ(L"Tiefe", depth.name);
    EXPECT_EQ((std::vector<std::wstring>{L"ftm", L"cbl", L"m"}), depth.realNames) << "the program's own names";
    EXPECT_EQ((std::vector<std::wstring>{L"Faden", L"Kabell\u00E4ngen", L"yards"}), depth.displayedNames)
        << "a name without a translation stays";
    ASSERT_EQ(1u, depth.conversions.size());
    EXPECT_EQ(L"Faden", depth.conversions[0].fromUnits);
    EXPECT_EQ(L"yards", depth.conversions[0].toUnits);
    EXPECT_EQ(L"x*2", depth.conversions[0].equation);
    // The look-ups compare with the stored names, so they are asked for "Tiefe" and no longer for
    // "Depth".
    EXPECT_EQ(L"cbl", GUnitConversions::GetRealNameFromDisplayedName(L"Tiefe", L"Kabell\u00E4ngen"));
    EXPECT_EQ(L"Faden", GUnitConversions::GetDisplayedNameFromRealName(L"Tiefe", L"ftm"));
}

// The file's equations are written with a period: a user whose numbers have
// a decimal comma gets the same trees, and keeps the comma after the read,
// whichever way the read ends.
TEST_F(UnitConversions, EquationsReadTheSameForAUserWithADecimalCommaWhoKeepsIt)
{
    const ScopedCommaUser comma(*Brain().GetPreferences());
    // Makes sure the comma is in force. With a period the rest of the test would prove nothing.
    ASSERT_EQ(L',', Separator());
    // The two equations use both signs: a comma that separates arguments in atan2(x,1), and a
    // period inside a number. Read with the user's comma as the decimal sign, either could be
    // taken wrongly.
    ASSERT_TRUE(Read(std::string(kDeclaration) +
                     "<U><Angle><UnitName RealName=\"deg\" DisplayedName=\"deg\"/>"
                     "<UnitConversion From=\"slope\" To=\"angle\" Equation=\"atan2(x,1)\"/>"
                     "<UnitConversion From=\"deg\" To=\"rad\" Equation=\"x*3.14159265358979/180\"/>"
                     "</Angle></U>"));
    ASSERT_EQ(1u, Groups().size());
    ASSERT_EQ(2u, Groups()[0].conversions.size());
    // atan2(1, 1) is an eighth of a turn: atan(1), about 0.785, when angles are in radians, and
    // otherwise 45 degrees. The expected value follows the setting, so the test does not depend on
    // it.
    const double eighthTurn = GDocument::UseRadians() ? std::atan(1.0) : 45.0;
    EXPECT_DOUBLE_EQ(eighthTurn, At(Groups()[0].conversions[0], 1.0)) << "a comma between arguments";
    // 180 * 3.14159265358979 / 180 gives the constant back up to rounding, hence the small
    // tolerance.
    EXPECT_NEAR(3.14159265358979, At(Groups()[0].conversions[1], 180.0), 1e-12);
    EXPECT_EQ(L',', Separator());

    // Bad is an unknown tag, so the read breaks off inside the group. Only the separator matters
    // here; the result of such a read is checked in the test on bad children.
    Read(std::string(kDeclaration) + "<U><G><Bad/></G></U>");
    EXPECT_EQ(L',', Separator()) << "after a failed group";
    // This way of ending comes last, because a later Read would put the file back.
    std::filesystem::remove(File());
    GUnitConversions::Initialize();
    EXPECT_EQ(L',', Separator()) << "after a missing file";
}

// --- The shipped file ---

// Every group of the file loads with every conversion parsed; every unit
// of a group converts to every other one, and back to where it started.
TEST_F(UnitConversions, TheShippedFileLoadsWholeAndItsConversionsAgree)
{
    // Both passes expect the same numbers, so the user's decimal sign must not reach the parsed
    // equations.
    for (const bool commaUser : {false, true})
    {
        // Without this the second pass would append its groups to those of the first, and the list
        // of names would be twice as long as expected.
        GUnitConversions::SetUnitGroups({});
        // Held by a pointer so that the comma user exists only in the second pass and ends with
        // it.
        std::unique_ptr<ScopedCommaUser> comma;
        if (commaUser)
            comma = std::make_unique<ScopedCommaUser>(*Brain().GetPreferences());
        // Nothing is written beforehand: this loads the support folder's copy as it came.
        ASSERT_TRUE(GUnitConversions::Initialize()) << commaUser;
        ASSERT_EQ((std::vector<std::wstring>{L"Temperature", L"Pressure", L"Mass"}), GroupNames());
        for (const SUnitGroup& group : Groups())
        {
            const std::string name = GTextUtils::ConvertWideToNarrow(group.name);
            ASSERT_EQ(group.realNames.size(), group.displayedNames.size()) << name;
            EXPECT_EQ(group.realNames, group.displayedNames) << name << ": English names as the sensors show them";
            const std::size_t units = group.realNames.size();
            // Counts ordered pairs: a group of three units needs 3 * 2 = 6 conversions.
            EXPECT_EQ(units * (units - 1), group.conversions.size()) << name << ": each unit to each other";
            for (const std::wstring& from : group.realNames)
                for (const std::wstring& to : group.realNames)
                {
                    // A unit has no conversion to itself, and the count above leaves that pair out
                    // as well.
                    if (from == to)
                        continue;
                    const SUnitRecord* there = Find(group, from, to);
                    const SUnitRecord* back = Find(group, to, from);
                    // Both pointers are followed below, so a missing pair ends the test here and
                    // names the two units.
                    ASSERT_TRUE(there && back) << GTextUtils::ConvertWideToNarrow(from + L"->" + to);
                    ASSERT_NE(nullptr, there->expression);
                    // Zero brings out a wrong offset, the larger values a wrong factor. The
                    // tolerance grows with x, from 1e-9 at 0 to about 1e-6 at 1000, since rounding
                    // grows with the size of the number.
                    for (double x : {-40.0, 0.0, 1.0, 37.5, 1000.0})
                        EXPECT_NEAR(x, At(*back, At(*there, x)), 1e-9 * (1.0 + std::fabs(x)))
                            << GTextUtils::ConvertWideToNarrow(from + L"->" + to) << " " << x;
                }
        }

        // Going there and back cannot reveal a wrong factor that both directions share, so these
        // values tie the conversions to known points, such as 100 °C = 212 °F and 101.325 kPa =
        // 760 mm Hg.
        const struct
        {
            const wchar_t* from;
            const wchar_t* to;
            double x;
            double expected;
        } known[] = {
            {L"\u00B0C", L"\u00B0F", 0.0, 32.0},      {L"\u00B0C", L"\u00B0F", 100.0, 212.0},
            {L"\u00B0F", L"\u00B0C", -40.0, -40.0},   {L"\u00B0C", L"K", 0.0, 273.15},
            {L"K", L"\u00B0F", 0.0, -459.67},         {L"atm", L"kPa", 1.0, 101.325},
            {L"atm", L"mm Hg", 1.0, 760.0},           {L"atm", L"psi", 1.0, 14.6959487755},
            {L"kPa", L"mm Hg", 101.325, 760.0},       {L"psi", L"kPa", 1.0, 6.894757293168},
            {L"mm Hg", L"psi", 760.0, 14.6959487755},  {L"psi", L"atm", 14.6959487755, 1.0},
        };
        for (const auto& k : known)
        {
            // Searches every group, as the table does not say which one a pair belongs to. The
            // check on the pointer keeps a match from being overwritten with null by the next
            // group.
            const SUnitRecord* conversion = nullptr;
            for (const SUnitGroup& group : Groups())
                if (!conversion)
                    conversion = Find(group, k.from, k.to);
            ASSERT_NE(nullptr, conversion) << GTextUtils::ConvertWideToNarrow(std::wstring(k.from) + L"->" + k.to);
            EXPECT_NEAR(k.expected, At(*conversion, k.x), 1e-9)
                << GTextUtils::ConvertWideToNarrow(std::wstring(k.from) + L"->" + k.to) << " " << commaUser;
        }
    }
}
