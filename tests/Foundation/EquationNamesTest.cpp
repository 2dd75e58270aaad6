// Localized names of equation functions and constants: the four whole-equation
// conversions, the two single-text lookups, and the runs in the real support
// files.
#include "GTextUtils.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char* const kUserSettings = "ZUZI_AMPERSAND_SUB \"%AMP%\"\n"
                                  "ZUZI_OK_DONE_SUB \"%OK%\"\n"
                                  "ZUZI_APPNAME_SUB \"%APP%\"\n";

// A translated interface. Among the function names: a one-character name
// ("e"), a name that is a prefix of a longer one ("mini", "minimum"), one
// that overlaps itself ("aa"), and
// names whose English forms are other localized names ("log" is ln, "lg" is
// log), so a second conversion would show.
const char* const kLocalizable = "ZUZI_OK_REPLACEMENT \"OK\"\n"
                                 "ZUZI_LOCALIZED_LANGUAGE \"_GERMAN\"\n"
                                 "ZUZI_sin \"sinus\"\n"
                                 "ZUZI_exp \"e\"\n"
                                 "ZUZI_ln \"log\"\n"
                                 "ZUZI_log \"lg\"\n"
                                 "ZUZI_min \"mini\"\n"
                                 "ZUZI_min2 \"minimum\"\n"
                                 "ZUZI_abs \"aa\"\n"
                                 "ZUZI_last_function \"\"\n"
                                 "ZUZI_PI \"pi\"\n"
                                 "ZUZI_D_USER_PARAMETER_NAME1 \"Abstand1\"\n"
                                 "ZUZI_D_USER_PARAMETER_NAME2 \"d\"\n"
                                 "ZUZI_USER_PARAMETER_LAST \"\"\n"
                                 // Texts of the single-text lookups.
                                 "ZUZI_AA_ENGLISH_NOT_AT_END \"Time\"\n"
                                 "ZUZI_AA \"Wrong\"\n"
                                 "ZUZI_AB_ENGLISH \"Time\"\n"
                                 "ZUZI_A_NAME \"Zeit\"\n"
                                 "ZUZI_B_COLUMN_NAME \"Zeit\"\n"
                                 "ZUZI_C_UNITS \"Zeitspanne\"\n";
const char* const kEnglish = "ZUZI_sin_ENGLISH \"sin\"\n"
                             "ZUZI_exp_ENGLISH \"exp\"\n"
                             "ZUZI_ln_ENGLISH \"ln\"\n"
                             "ZUZI_log_ENGLISH \"log\"\n"
                             "ZUZI_min_ENGLISH \"min\"\n"
                             "ZUZI_min2_ENGLISH \"min2\"\n"
                             "ZUZI_abs_ENGLISH \"abs\"\n"
                             "ZUZI_PI_ENGLISH \"pi\"\n"
                             "ZUZI_D_USER_PARAMETER_NAME1_ENGLISH \"Distance1\"\n"
                             "ZUZI_D_USER_PARAMETER_NAME2_ENGLISH \"D2\"\n"
                             "ZUZI_B_COLUMN_NAME_ENGLISH \"Time\"\n"
                             "ZUZI_C_UNITS_ENGLISH \"Time\"\n";

class EquationNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestFolder::WriteBytes(mDir.Path() / "UserSettings.txt", kUserSettings);
        TestFolder::WriteBytes(mDir.Path() / "LocalizableStrings.txt", kLocalizable);
        TestFolder::WriteBytes(mDir.Path() / "EnglishStrings.txt", kEnglish);
        GTextUtils::LoadStringTablesFromFolder(mDir.Wide(""));
    }
    void TearDown() override { GTextUtils::DiscardStringTables(); }

    TestFolder mDir;
};

struct Conversion
{
    std::wstring from;
    std::wstring to;
};
} // namespace

TEST_F(EquationNamesTest, FunctionNamesToEnglish)
{
    const Conversion cases[] = {
        {L"sinus(x)", L"sin(x)"},
        // A converted name is never converted again.
        {L"log(x)+lg(y)", L"ln(x)+log(y)"},
        // The longer name wins; the shorter one is converted wherever it occurs.
        {L"minimum(a,b)+mini(c)", L"min2(a,b)+min(c)"},
        {L"xminiy", L"xminy"},
        // A one-character name only before "(" or at the end.
        {L"e(x)", L"exp(x)"},
        {L"2*e", L"2*exp"},
        {L"be(x)", L"bexp(x)"},
        {L"e (x)", L"e (x)"},
        {L"e+1", L"e+1"},
        {L"sinus(e)", L"sin(e)"},
        // Digits between two names stay digits.
        {L"sinus0sinus1sinus2sinus", L"sin0sin1sin2sin"},
        {L"", L""},
    };
    for (const Conversion& c : cases)
        EXPECT_EQ(GTextUtils::ConvertFunctionNamesToEnglish(c.from), c.to) << c.from;
}

TEST_F(EquationNamesTest, FunctionNamesToLocalized)
{
    const Conversion cases[] = {
        {L"sin(x)+exp(y)", L"sinus(x)+e(y)"},
        {L"ln(x)+log(y)", L"log(x)+lg(y)"},
        {L"min2(a,b)+min(c)", L"minimum(a,b)+mini(c)"},
        // English names carry no one-character rule: "exp" is converted anywhere.
        {L"exp", L"e"},
        {L"2exp 1", L"2e 1"},
        {L"sin0sin1sin2sin", L"sinus0sinus1sinus2sinus"},
    };
    for (const Conversion& c : cases)
        EXPECT_EQ(GTextUtils::ConvertFunctionNamesToLocalized(c.from), c.to) << c.from;
    // Back again, except where the one-character name is followed by neither
    // "(" nor the end.
    for (const Conversion& c : std::span(cases).first(4))
        EXPECT_EQ(
            GTextUtils::ConvertFunctionNamesToEnglish(GTextUtils::ConvertFunctionNamesToLocalized(c.from)),
            c.from)
            << c.from;
}

TEST_F(EquationNamesTest, ConstantNamesBothWays)
{
    // One-character constant names are converted wherever they occur.
    EXPECT_EQ(GTextUtils::ConvertConstantNamesToEnglish(L"Abstand1*pi+d+ad"), L"Distance1*pi+D2+aD2");
    EXPECT_EQ(GTextUtils::ConvertConstantNamesToLocalized(L"Distance1*pi+D2"), L"Abstand1*pi+d");
    // Function names are not constants.
    EXPECT_EQ(GTextUtils::ConvertConstantNamesToEnglish(L"sinus(x)"), L"sinus(x)");
}

// The conversion finds all names in one pass; it takes what replacing name
// after name (longest first, each through a placeholder so that no target
// is searched again) takes, on equations built from pieces of the names.
TEST_F(EquationNamesTest, OnePassTakesWhatNameAfterNameReplacementTakes)
{
    struct Pair
    {
        std::wstring english, localized;
    };
    const std::vector<Pair> functions = {{L"sin", L"sinus"}, {L"exp", L"e"},     {L"ln", L"log"},
                                         {L"log", L"lg"},    {L"min", L"mini"}, {L"min2", L"minimum"},
                                         {L"abs", L"aa"}};
    const std::vector<Pair> constants = {{L"pi", L"pi"}, {L"Distance1", L"Abstand1"}, {L"D2", L"d"}};
    auto reference = [](const std::wstring& equation, std::vector<Pair> pairs, bool toEnglish, bool shortRule)
    {
        auto searched = [&](const Pair& p) -> const std::wstring& { return toEnglish ? p.localized : p.english; };
        for (size_t i = 0; i + 1 < pairs.size(); ++i)
            for (size_t j = i + 1; j < pairs.size(); ++j)
                if (searched(pairs[j]).size() > searched(pairs[i]).size())
                    std::swap(pairs[i], pairs[j]);
        auto placeholder = [](size_t n) { return L"!@#$%^&:|" + std::to_wstring(n) + L"|:&^%$#@!"; };
        std::wstring text = equation;
        for (size_t n = 0; n < pairs.size(); ++n)
            text = GTextUtils::ReplaceAll(text, searched(pairs[n]), placeholder(n), std::wstring(),
                                          shortRule && searched(pairs[n]).size() < 2 ? L"(" : std::wstring());
        for (size_t n = 0; n < pairs.size(); ++n)
            text = GTextUtils::ReplaceAll(text, placeholder(n), toEnglish ? pairs[n].english : pairs[n].localized);
        return text;
    };
    const std::vector<std::wstring> pieces = {L"sinus", L"sin", L"e",  L"exp", L"log", L"lg", L"ln", L"mini",
                                              L"min",   L"2",   L"mum", L"(",  L"x",   L"+",  L" ", L"pi",
                                              L"Abstand1", L"d", L"D2", L"Distance", L"1", L"a", L"s", L"g",
                                              L"aa", L"abs", L"aaa"};
    unsigned state = 12345;
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
    for (int round = 0; round < 3000; ++round)
    {
        std::wstring equation;
        const unsigned count = next() % 12;
        for (unsigned i = 0; i < count; ++i)
            equation += pieces[next() % pieces.size()];
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(equation));
        EXPECT_EQ(reference(equation, functions, true, true), GTextUtils::ConvertFunctionNamesToEnglish(equation));
        EXPECT_EQ(reference(equation, functions, false, false),
                  GTextUtils::ConvertFunctionNamesToLocalized(equation));
        EXPECT_EQ(reference(equation, constants, true, false), GTextUtils::ConvertConstantNamesToEnglish(equation));
        EXPECT_EQ(reference(equation, constants, false, false),
                  GTextUtils::ConvertConstantNamesToLocalized(equation));
    }
}

TEST_F(EquationNamesTest, NameListsFollowAReloadedTable)
{
    EXPECT_EQ(GTextUtils::ConvertFunctionNamesToEnglish(L"sinus(x)"), L"sin(x)");
    std::string localizable = kLocalizable;
    localizable.replace(localizable.find("\"sinus\""), 7, "\"seno\"");
    TestFolder::WriteBytes(mDir.Path() / "LocalizableStrings.txt", localizable);
    GTextUtils::LoadStringTablesFromFolder(mDir.Wide(""));
    EXPECT_EQ(GTextUtils::ConvertFunctionNamesToEnglish(L"seno(x)+sinus(y)"), L"sin(x)+sinus(y)");
}

TEST_F(EquationNamesTest, EnglishStringFromLocalized)
{
    EXPECT_EQ(GTextUtils::GetEnglishStringFromLocalized(L"sinus"), L"sin");
    // The first key in key order with an English twin decides: ZUZI_A_NAME has
    // none, ZUZI_B_COLUMN_NAME has one.
    EXPECT_EQ(GTextUtils::GetEnglishStringFromLocalized(L"Zeit"), L"Time");
    EXPECT_EQ(GTextUtils::GetEnglishStringFromLocalized(L"Zeit"), L"Time");
    EXPECT_EQ(GTextUtils::GetEnglishStringFromLocalized(L"unknown"), L"unknown");
    EXPECT_EQ(GTextUtils::GetEnglishStringFromLocalized(L"Sinus"), L"Sinus");
}

TEST_F(EquationNamesTest, LocalizedStringFromEnglish)
{
    struct Case
    {
        std::wstring english;
        std::wstring keyPart;
        std::wstring localized;
    } cases[] = {
        // Keys whose "_ENGLISH" is not at their end, or whose base key is
        // missing, are passed over; then key order decides.
        {L"Time", L"_", L"Zeit"},
        {L"Time", L"COLUMN_NAME", L"Zeit"},
        {L"Time", L"_UNITS", L"Zeitspanne"},
        {L"Time", L"_NO_SUCH_PART", L"Time"},
        {L"Distance1", L"USER_PARAMETER", L"Abstand1"},
        {L"unknown", L"_", L"unknown"},
        {L"", L"_", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GTextUtils::GetLocalizedStringFromEnglish(c.english, c.keyPart), c.localized)
            << c.english << " / " << c.keyPart;
}

TEST_F(EquationNamesTest, ConversionsOnSeveralThreadsAgree)
{
    std::vector<std::thread> threads;
    std::vector<std::wstring> results(8);
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back(
            [&, i]
            {
                results[i] = GTextUtils::ConvertFunctionNamesToEnglish(L"minimum(a,b)+e(x)") +
                             GTextUtils::GetEnglishStringFromLocalized(L"Zeit");
            });
    for (std::thread& t : threads)
        t.join();
    for (const std::wstring& result : results)
        EXPECT_EQ(result, L"min2(a,b)+exp(x)Time");
}

// --- The real support files ---

TEST(EquationNamesSupportFiles, RunsAndTheirTwinsStandInTheSameOrder)
{
    GTextUtils::DiscardStringTables();
    std::map<unsigned, std::wstring> keyAt;
    GTextUtils::VisitKeysInOrder(
        [&](const std::wstring& key, const std::wstring&)
        {
            keyAt[GTextUtils::GetStringIndexByKey(key.c_str())] = key;
            return false;
        });
    const struct
    {
        const wchar_t* first;
        const wchar_t* end;
        const wchar_t* twin;
    } runs[] = {{L"ZUZI_sin", L"ZUZI_last_function", L"ZUZI_sin_ENGLISH"},
                {L"ZUZI_PI", L"ZUZI_USER_PARAMETER_LAST", L"ZUZI_PI_ENGLISH"}};
    for (const auto& run : runs)
    {
        const unsigned first = GTextUtils::GetStringIndexByKey(run.first);
        const unsigned end = GTextUtils::GetStringIndexByKey(run.end);
        const unsigned twin = GTextUtils::GetStringIndexByKey(run.twin);
        ASSERT_LT(first, end) << run.first;
        for (unsigned i = first; i < end; ++i)
        {
            // Every entry of the run is the current text of its key, and the
            // twin at the same distance is that key's "_ENGLISH" entry.
            ASSERT_EQ(keyAt.count(i), 1u) << "superseded entry in the run of " << run.first;
            EXPECT_EQ(keyAt[i - first + twin], keyAt[i] + L"_ENGLISH") << run.first;
        }
    }
    // Every function of the equation language has its name in the run.
    const unsigned sin = GTextUtils::GetStringIndexByKey(L"ZUZI_sin");
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_last_function");
    for (const wchar_t* key : {L"ZUZI_sqrt", L"ZUZI_ElectrophoresisInterpolate", L"ZUZI_amplitude"})
    {
        const unsigned index = GTextUtils::GetStringIndexByKey(key);
        EXPECT_TRUE(index >= sin && index < last) << key;
    }
}

TEST(EquationNamesSupportFiles, WithAnEnglishInterfaceEverythingComesBackUnchanged)
{
    GTextUtils::DiscardStringTables();
    ASSERT_EQ(GTextUtils::GetStringByKey(L"ZUZI_LOCALIZED_LANGUAGE"), L"_ENGLISH");
    const std::wstring equation = L"sqrt(sin(x)^2+cos(x)^2)*pi/PhotogateDistance1+ln(e)";
    EXPECT_EQ(GTextUtils::ConvertFunctionNamesToEnglish(equation), equation);
    EXPECT_EQ(GTextUtils::ConvertFunctionNamesToLocalized(equation), equation);
    EXPECT_EQ(GTextUtils::ConvertConstantNamesToEnglish(equation), equation);
    EXPECT_EQ(GTextUtils::ConvertConstantNamesToLocalized(equation), equation);
    EXPECT_EQ(GTextUtils::GetEnglishStringFromLocalized(L"sin"), L"sin");
    EXPECT_EQ(GTextUtils::GetLocalizedStringFromEnglish(L"sin", L"_"), L"sin");
}
