// Equation text forms: the user's and the internal form, the fix-up of model
// equations, the hiding of column and function names, and the checks.
#include "BrainFixture.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMathEngine.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUtils.h"
#include "OverriddenStringTables.h"
#include "ScopedCommaUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

std::wstring Fixed(std::wstring equation, const std::wstring& variable = L"x")
{
    GMathEngine::FixupEquationString(equation, 1, variable);
    return equation;
}

// A brain whose data world has the run "Run 1" with the columns "x", "sin"
// and "Time".
class EquationForms : public BrainFixture
{
protected:
    EquationForms()
    {
        GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run 1");
        for (const wchar_t* name : {L"x", L"sin", L"Time"})
        {
            auto* column = new GColumn(run);
            column->SetName(name, false);
            run->InsertObject(column, 0, false);
        }
    }

    GDocument& Document() { return *Brain().GetDocument(); }
};

// The user's language with the names the lines give in place of the
// installed ones (whole lines: KEY "text"). The name runs are read by
// position, so the whole run of function and constant names is defined
// again (a later definition of a key is where it stands).
std::string LocalNames(const std::map<std::string, std::string>& replacements)
{
    std::ifstream installed(GTextUtils::ConvertWideToNarrow(GUtils::OSGetSupportFolder()) +
                            "LocalizableStrings.txt");
    std::string definitions = "ZUZI_LOCALIZED_LANGUAGE \"_TESTING\"\n";
    bool inside = false;
    for (std::string line; std::getline(installed, line);)
    {
        inside = inside || line.rfind("ZUZI_sin ", 0) == 0;
        if (!inside)
            continue;
        const auto replaced = replacements.find(line);
        definitions += (replaced == replacements.end() ? line : replaced->second) + "\n";
        if (line.rfind("ZUZI_USER_PARAMETER_LAST ", 0) == 0)
            break;
    }
    return definitions;
}

// sin, asin and pi under other names.
std::string LocalNames()
{
    return LocalNames({{"ZUZI_sin \"sin\"", "ZUZI_sin \"sinus\""},
                       {"ZUZI_asin \"asin\"", "ZUZI_asin \"arcsinus\""},
                       {"ZUZI_PI \"pi\"", "ZUZI_PI \"pie\""}});
}

TEST_F(EquationForms, LocalizedNamesGoBothWaysAndColumnNamesStay)
{
    OverriddenStringTables local(LocalNames());
    ASSERT_EQ(L"sinus", Key(L"ZUZI_sin"));
    ASSERT_EQ(L"pie", Key(L"ZUZI_PI"));
    const struct
    {
        const wchar_t* internal;
        const wchar_t* localized;
    } cases[] = {
        {L"asin(0.5)+sin(\"sin\")*pi", L"arcsinus(0.5)+sinus(\"sin\")*pie"},
        // Columns named like a function or like the variable.
        {L"sin(\"sin\")+\"x\"*x", L"sinus(\"sin\")+\"x\"*x"},
        {L"\"Run 1|sin\"+asin(\"Run 1|x\")", L"\"Run 1|sin\"+arcsinus(\"Run 1|x\")"},
        {L"sum(\"Time\")", L"sum(\"Time\")"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.localized, GMathEngine::ConvertEquationToLocalizedForm(c.internal)) << c.internal;
        EXPECT_EQ(c.internal, GMathEngine::ConvertEquationToInternalForm(c.localized)) << c.localized;
    }
    // The fix-up leaves the columns alone too: no "*" inside or before them.
    EXPECT_EQ(L"sinus(\"sin\")+\"x\"*x", Fixed(L"sinus(\"sin\")+\"x\"*x"));
    EXPECT_EQ(L"A*x+sinus(\"x\")", Fixed(L"Ax+sinus(\"x\")"));
}

TEST_F(EquationForms, FunctionNamesHideLongestFirst)
{
    const std::vector<std::wstring> list = GMathEngine::GetFunctionNameList();
    ASSERT_FALSE(list.empty());
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        EXPECT_GE(list[i].size(), list[i + 1].size()) << i;
    for (const std::wstring& name : list)
        EXPECT_EQ(L'(', name.back()) << name;

    const std::wstring hidden = GMathEngine::HideFunctionNames(L"asin(1)+sin(2)+sin8sin(3)");
    EXPECT_EQ(std::wstring::npos, hidden.find(L"sin(")) << hidden;
    EXPECT_EQ(std::wstring::npos, hidden.find(L"(1")) << hidden;
    EXPECT_EQ(L"asin(1)+sin(2)+sin8sin(3)", GMathEngine::RestoreFunctionNames(hidden));
    // Placeholders that share a quote come back in the list's order, not the
    // text's: the second keeps its quote and so stays.
    EXPECT_EQ(list[1] + L"?2\"", GMathEngine::RestoreFunctionNames(L"\"?1\"?2\""));
    EXPECT_EQ(L"\"?2" + list[1], GMathEngine::RestoreFunctionNames(L"\"?2\"?1\""));

    // A name left empty in a translation is no function: the parentheses
    // stay visible to the fix-up.
    {
        OverriddenStringTables local(LocalNames({{"ZUZI_tanh \"tanh\"", "ZUZI_tanh \"\""}}));
        ASSERT_EQ(L"", Key(L"ZUZI_tanh"));
        const std::vector<std::wstring> names = GMathEngine::GetFunctionNameList();
        EXPECT_EQ(list.size() - 1, names.size());
        EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), L"("));
        EXPECT_EQ(L"2*(x+1)", Fixed(L"2(x+1)"));
    }

    EXPECT_EQ(L"\";10\"", GMathEngine::MakeColumnReference(10));
    EXPECT_EQ(L"\"?3\"", GMathEngine::MakeFunctionPlaceholder(3));
}

TEST_F(EquationForms, ColumnNamesHideAndComeBack)
{
    std::vector<std::wstring> names{L"stale"};
    const std::wstring text = L"\"x\"+\"Run 1|x\"*\"Nope\"+\"Time\"";
    const std::wstring hidden = GMathEngine::ReplaceColumnNames(text, &names, true);
    const auto token = [&](const std::wstring& key)
    {
        const auto found = std::find(names.begin(), names.end(), key);
        EXPECT_NE(names.end(), found) << key;
        return GMathEngine::MakeColumnReference(static_cast<unsigned>(found - names.begin()));
    };
    // Plain names before the qualified ones.
    const auto plain = std::find(names.begin(), names.end(), L"\"x\"");
    const auto qualified = std::find(names.begin(), names.end(), L"\"Run 1|x\"");
    EXPECT_LT(plain, qualified);
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), L"stale"));
    EXPECT_EQ(token(L"\"x\"") + L"+" + token(L"\"Run 1|x\"") + L"*\"Nope\"+" + token(L"\"Time\""), hidden);
    EXPECT_EQ(text, GMathEngine::RestoreColumnNames(hidden, names));
    // Without references every known column goes.
    EXPECT_EQ(L"+*\"Nope\"+", GMathEngine::ReplaceColumnNames(text, nullptr, false));
    EXPECT_EQ(L"+*\"Nope\"+", GMathEngine::ReplaceColumnNames(text, nullptr, true));
}

TEST_F(EquationForms, DecimalMarks)
{
    {
        ScopedCommaUser comma(*Brain().GetPreferences());
        const struct
        {
            const wchar_t* user;
            const wchar_t* internal;
        } toInternal[] = {
            {L"sum(\"Time\", 1,5)", L"sum(\"Time\", 1.5)"},
            {L"1,x", L"1,x"},   // no digit follows: a separator
            {L"max2(x, 2,25)", L"max2(x, 2.25)"},
            {L"1,5,", L"1.5,"}, // the last character is never a mark
        };
        for (const auto& c : toInternal)
            EXPECT_EQ(c.internal, GMathEngine::ConvertEquationToInternalForm(c.user)) << c.user;
        // A point before a digit becomes the user's mark; any other point
        // stays, and a comma between arguments gets the space this user
        // types there: each equation comes back as it was, or as this user
        // writes the same equation.
        const struct
        {
            const wchar_t* internal;
            const wchar_t* user;
            const wchar_t* back;
        } roundTrips[] = {
            {L"2.5*\"Run 1|x\"", L"2,5*\"Run 1|x\"", L"2.5*\"Run 1|x\""},
            {L"a.b", L"a.b", L"a.b"},
            {L"A*sin(B*x+C...)", L"A*sin(B*x+C...)", L"A*sin(B*x+C...)"},
            {L"(5.)+.5", L"(5.)+,5", L"(5.)+.5"},
            {L"max2(x,2)", L"max2(x, 2)", L"max2(x, 2)"},
            {L"max2(x, 2.25)", L"max2(x, 2,25)", L"max2(x, 2.25)"},
            {L"max2(1.5,2.5)", L"max2(1,5, 2,5)", L"max2(1.5, 2.5)"},
        };
        for (const auto& c : roundTrips)
        {
            EXPECT_EQ(c.user, GMathEngine::ConvertEquationToLocalizedForm(c.internal)) << c.internal;
            EXPECT_EQ(c.back, GMathEngine::ConvertEquationToInternalForm(c.user)) << c.user;
        }
        // A comma between arguments gets no space added.
        EXPECT_EQ(L"max2(x,2)", Fixed(L"max2(x,2)"));
    }
    // A point user: nothing changes, except while the document saves under
    // a comma.
    EXPECT_EQ(L"1,5", GMathEngine::ConvertEquationToInternalForm(L"1,5"));
    EXPECT_EQ(L"1.5", GMathEngine::ConvertEquationToLocalizedForm(L"1.5"));
    Document().SetDecimalMarkChanged(true);
    EXPECT_EQ(L"1.5", GMathEngine::ConvertEquationToInternalForm(L"1,5"));
    EXPECT_EQ(L"min2(a,b)", Fixed(L"min2(a,b)"));
    Document().SetDecimalMarkChanged(false);
}

TEST_F(EquationForms, FixupWritesImplicitMultiplications)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* variable;
        const wchar_t* fixed;
    } cases[] = {
        {L"2x", L"x", L"2*x"},
        {L"Ax", L"x", L"A*x"},
        {L"A+Bx", L"x", L"A+B*x"},
        {L"3.5x", L"x", L"3.5*x"},
        {L"2(x+1)", L"x", L"2*(x+1)"},
        {L"A(x+1)", L"x", L"A*(x+1)"},
        {L"123x", L"x", L"123x"},
        {L"AB x", L"x", L"AB x"},
        {L"A*sin(x)", L"x", L"A*sin(x)"},
        {L"asin(x)+exp(x)", L"x", L"asin(x)+exp(x)"},
        {L"2x", L"X", L"2*x"},
        {L"2X", L"X", L"2*X"},
        {L"2X", L"x", L"2X"},
        {L"2t+x", L"t", L"2*t+x"},
        {L"min2(a,b)", L"x", L"min2(a, b)"},
        {L"min2(a, b)", L"x", L"min2(a, b)"},
        {L"min2(a,  b)", L"x", L"min2(a,  b)"},
        // Spaces after an operator make no product.
        {L"A + x", L"x", L"A + x"},
        {L"atan2(A, x)", L"x", L"atan2(A, x)"},
        {L"A - (x+1)", L"x", L"A - (x+1)"},
        {L" x", L"x", L" x"},
        {L"A...x", L"x", L"A*x"},
        {L"A+...", L"x", L"A+"},
        {L"", L"x", L""},
        {L"2x", L"", L"2x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fixed, Fixed(c.text, c.variable)) << c.text << " in " << c.variable;
}

TEST(EquationCharacters, OperatorsAndAsciiAlphanumerics)
{
    for (wchar_t c : std::wstring(L"^*/+-(,"))
        EXPECT_TRUE(GMathEngine::IsOperatorChar(c)) << static_cast<int>(c);
    for (wchar_t c : std::wstring(L")x. \"0"))
        EXPECT_FALSE(GMathEngine::IsOperatorChar(c)) << static_cast<int>(c);
    for (wchar_t c : std::wstring(L"azAZ09"))
        EXPECT_TRUE(GMathEngine::IsAlphaNumericChar(c)) << static_cast<int>(c);
    for (wchar_t c : std::wstring(L"_.\"@[`{/:\u00e9\u00c4\u0663"))
        EXPECT_FALSE(GMathEngine::IsAlphaNumericChar(c)) << static_cast<int>(c);
}

TEST_F(EquationForms, CalcColumnChecksReportTheFirstFault)
{
    const std::wstring quote = Key(L"ZUZI_UNMATCHED_QUOTE");
    const std::wstring paren = Key(L"ZUZI_MISMATCHED_PAREN");
    const auto missing = [](const std::wstring& name)
    {
        return GTextUtils::ReplaceAll(Key(L"ZUZI_ERROR_IN_EXPRESSION_STRING"),
                                      Key(L"ZUZI_ERROR_IN_EXPRESSION_STRING_SUB1"), name);
    };
    ASSERT_NE(std::wstring::npos, Key(L"ZUZI_ERROR_IN_EXPRESSION_STRING").find(
                                      Key(L"ZUZI_ERROR_IN_EXPRESSION_STRING_SUB1")));
    const struct
    {
        const wchar_t* equation;
        std::wstring message;
    } cases[] = {
        {L"", Key(L"ZUZI_EXPRESSION_IS_EMPTY")},
        {L"\"Time*2", quote + L"\""},
        {L"2*\"Time\"+\"x", quote + L"2*\""},
        {L"(a))", paren + L"(a))"},
        {L"((a)", paren + L"("},
        {L"2*((a)+(b", paren + L"2*("},
        {L"\"Time\"*(2", paren + L"\"Time\"*("},
        {L"\"a(b\"*2", missing(L"a(b")},
        {L"\"Nope\"*2", missing(L"Nope")},
        {L"\"Nope\"*(2", missing(L"Nope")},
        {L"\"x\"*\"Run 1|Nope\"", missing(L"Run 1|Nope")},
        {L"sin(\"Time\")*\"Run 1|x\"", L""},
        {L"(\"sin\"+1)*2", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.message, GMathEngine::CheckCalcColumnEquation(c.equation)) << c.equation;
    // Parentheses inside quotes do not count.
    EXPECT_EQ(L"", GMathEngine::CheckMismatchedParen(L"\"a(b\"*2"));
    EXPECT_EQ(L"", GMathEngine::CheckColumnReferences(L"\"Time\"+1"));
}

TEST_F(EquationForms, ModelChecks)
{
    const auto with = [](const wchar_t* key, const wchar_t* sub, const std::wstring& value)
    { return GTextUtils::ReplaceAll(Key(key), Key(sub), value); };
    const struct
    {
        const wchar_t* equation;
        const wchar_t* variable;
        std::wstring message;
    } cases[] = {
        {L"", L"x", Key(L"ZUZI_EXPRESSION_IS_EMPTY")},
        {L"A*\"x\"", L"x", Key(L"ZUZI_FUNCTION_SHOULD_NOT_HAVE_QUOTES")},
        {L"A*(x+B", L"x", Key(L"ZUZI_MISMATCHED_PAREN") + L"A*("},
        {L"A*+*x", L"x", Key(L"ZUZI_GENERAL_PARSER_ERROR")},
        {L"A*x^B+C+D+E+F+G+H*sum(x)", L"x", Key(L"ZUZI_TOO_MANY_COEFFICIENTS")},
        {L"A*sum(x)", L"x", with(L"ZUZI_NON_DIFF_FUNCTION", L"ZUZI_NON_DIFF_FUNCTION_SUB", L"sum")},
        // The last one met wins.
        {L"abs(x)+A*round(x)", L"x", with(L"ZUZI_NON_DIFF_FUNCTION", L"ZUZI_NON_DIFF_FUNCTION_SUB", L"round")},
        {L"A*B", L"x", with(L"ZUZI_NO_VARIABLE", L"ZUZI_NO_VARIABLE_SUB", L"x")},
        {L"A*x", L"t", with(L"ZUZI_NO_VARIABLE", L"ZUZI_NO_VARIABLE_SUB", L"t")},
        {L"A*x+B", L"x", L""},
        {L"Ax+B(x-1)", L"x", L""},
        {L"A*sin(B*t)+C", L"t", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.message, GMathEngine::CheckModelEquation(c.equation, c.variable)) << c.equation;
    // The parser's list keeps nothing of the trees the checks freed.
    EXPECT_TRUE(GTreeNode::GetCreatedNodes().empty());
}
} // namespace
