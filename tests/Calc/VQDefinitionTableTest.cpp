// The handheld family's definition table: its names, the expressions built
// from the blocks, what each expression recognises as a whole text, the
// definition a match names and the captures it gives.
#include "GCalcColumnSource.h"
#include "GCalcColumnVQFunctionDefinitions.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Table = GCalcColumnVQFunctionDefinitions;

const Table::SRow& Row(int order)
{
    return *Table::GetMatchOrder().at(static_cast<std::size_t>(order - 1));
}

// The tables are made on first use (this test comes first in the program
// that runs it): two threads asking at once get the one table, and the
// ThreadSanitizer build checks the construction itself.
TEST(VQDefinitionTable, FirstUseFromTwoThreadsBuildsOneTable)
{
    const void* seen[2] = {nullptr, nullptr};
    std::thread a([&] { seen[0] = &Table::GetMatchOrder(); });
    std::thread b([&] { seen[1] = &Table::GetMatchOrder(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], &Table::GetMatchOrder());
}

TEST(VQDefinitionTable, HoldsTheFiftyNamesAndThirtyTwoCompiledExpressionsInOrder)
{
    const std::vector<std::wstring>& names = Table::GetDefinitionNames();
    ASSERT_EQ(50u, names.size());
    EXPECT_EQ(L"XaddA()", names.front());
    EXPECT_EQ(L"QUADRATIC()", names[6]);
    EXPECT_EQ(L"log100divX()", names[24]);
    EXPECT_EQ(L"PendulumPeriod()", names[43]);
    EXPECT_EQ(L"beatsPerMinute()", names.back());
    EXPECT_EQ(50u, std::set<std::wstring>(names.begin(), names.end()).size());

    const auto& order = Table::GetMatchOrder();
    ASSERT_EQ(32u, order.size());
    ASSERT_EQ(31u, Table::GetExpressions().size());
    const std::set<std::wstring> known(names.begin(), names.end());
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        const Table::SRow& row = *order[i];
        EXPECT_EQ(static_cast<int>(i) + 1, row.order);
        EXPECT_EQ(0u, row.expression.status()) << row.order;
        EXPECT_EQ(row.pattern, row.expression.str()) << row.order;
        // Every name a row can give is one of the fifty.
        if (row.choiceCapture == 0)
        {
            EXPECT_TRUE(known.count(row.definition)) << row.order;
        }
        for (const auto& choice : row.choices)
            EXPECT_TRUE(known.count(choice.second)) << row.order;
    }
    EXPECT_EQ(&GCalcColumnSource::GetBeatsPerMinuteExpression(), order.back());
}

TEST(VQDefinitionTable, CompositeBlocksAreMadeOfTheBlocksBeforeThem)
{
    EXPECT_EQ(LR"(([-+]?(?:\b[0-9]+(?:\.[0-9]*)?|\.[0-9]+\b)(?:[eE][-+]?[0-9]+\b)?))", Table::NumberPattern());
    EXPECT_EQ(LR"(("[\w\s\d+-\/\*]+"))", Table::ColumnPattern());
    EXPECT_EQ(LR"re(\s*((?:abs|ln|log|exp|sin|cos|tan)\s*\()\s*"(\w+)"\s*\))re", Table::FunctionOfColumnPattern());
    EXPECT_EQ(LR"(\s*exp\()" + Table::NumberPattern() + LR"(\s*\*\s*)" + Table::ColumnPattern() + LR"(\)\s*\+\s*)" +
                  Table::NumberPattern(),
              Table::ExponentialTermPattern());
    EXPECT_EQ(LR"(\s*(sin|cos)\()" + Table::NumberPattern() + LR"(\s*\*\s*)" + Table::ColumnPattern() +
                  LR"(\s*\+\s*)" + Table::NumberPattern() + LR"(\))",
              Table::SineTermPattern());
    EXPECT_EQ(LR"(^(beatsPerMinute\())" + Table::ColumnPattern() + LR"(\s*,\s*)" + Table::ColumnPattern() +
                  LR"(\s*,\s*)" + Table::NumberPattern() + LR"(\s*,\s*)" + Table::NumberPattern() + LR"(\s*,\s*)" +
                  Table::NumberPattern() + LR"(\s*,\s*)" + Table::NumberPattern() + LR"(\s*,\s*)" +
                  Table::NumberPattern() + LR"(\)\s*$)",
              Row(32).pattern);
}

// Each row's expression matched against a whole text by itself: whether it
// matches, the definition it names, and the captures from the first.
TEST(VQDefinitionTable, EachExpressionRecognisesItsFormAsAWholeText)
{
    const struct
    {
        std::wstring text;
        int row;
        bool matches;
        std::wstring definition;
        std::vector<std::wstring> captures;
    } cases[] = {
        {L"\"Time\" + 5", 1, true, L"XaddA()", {L"\"Time\"", L"5"}},
        {L"5 + \"Time\"", 2, true, L"XaddA()", {L"5", L"\"Time\""}},
        {L"3 * \"Time\" + 2", 5, false, L"", {}},
        {L"3 * \"Time\" + 2", 9, true, L"AdotXaddB()", {L"3", L"\"Time\"", L"2"}},
        {L"-1.5e3 * \"X\"", 5, true, L"XdotA()", {L"-1.5e3", L"\"X\""}},
        {L"K / \"Time\"", 7, false, L"", {}},
        {L"K / \"Time\"", 8, true, L"AdivX()", {L"K", L"\"Time\""}},
        {L"2*\"x\"^2 + 3*\"x\" + 1", 10, true, L"QUADRATIC()", {L"2", L"\"x\"", L"3", L"1"}},
        // The back-reference asks for the same column text each time.
        {L"2*\"x\"^2 + 3*\"y\" + 1", 10, false, L"", {}},
        {L"1*\"x\"^3 + 2*\"x\"^2 + 3*\"x\" + 4", 11, true, L"CUBIC()", {L"1", L"\"x\"", L"2", L"3", L"4"}},
        {L"2 * abs(\"pH\")", 21, true, L"AabsX()", {L"2", L"abs(", L"pH"}},
        {L"2 * abs (\"pH\")", 21, true, L"", {L"2", L"abs (", L"pH"}},
        // No anchors, and still the whole text.
        {L"log(100/\"pH\")", 22, true, L"log100divX()", {L"\"pH\""}},
        {L"1 + log(100/\"pH\")", 22, false, L"", {}},
        {L"2 * sin(3 * \"t\" + 1) + 4", 25, true, L"DaddAsinBdotXaddC()", {L"2", L"sin", L"3", L"\"t\"", L"1", L"4"}},
        {L"2 * cos(3 * \"t\" + 1) + 4", 25, true, L"DaddAcosBdotXaddC()", {L"2", L"cos", L"3", L"\"t\"", L"1", L"4"}},
        {L"2 * cos(\"t\") ^ 2 + 1", 26, true, L"BaddAcosXpow2()", {L"2", L"\"t\"", L"1"}},
        {L"integral(\"Time\", \"Position\")", 27, true, L"integral()", {L"integral(", L"\"Time\"", L"\"Position\""}},
        {L"secondDerivative(\"Time\",\"v\")", 27, true, L"secondDerivative()", {L"secondDerivative(", L"\"Time\"", L"\"v\""}},
        {L"BlockedToUnblocked(\"A\", \"B\", \"C\")", 28, true, L"BlockedToUnblocked()",
         {L"BlockedToUnblocked(", L"\"A\"", L"\"B\"", L"\"C\""}},
        {L"PendulumPeriod(\"A\", \"B\")", 29, true, L"PendulumPeriod()", {L"PendulumPeriod(", L"\"A\"", L"\"B\""}},
        {L"stepColumnBased(\"T\", 0, k, 1, 0)", 30, true, L"stepColumnBased()",
         {L"stepColumnBased(", L"\"T\"", L"0", L"k", L"1", L"0"}},
        {L"systolic(\"P\", \"Time\")", 31, true, L"systolic()", {L"systolic(", L"\"P\"", L"\"Time\""}},
        {L"beatsPerMinute(\"a\", \"b\")", 31, true, L"", {L"beatsPerMinute(", L"\"a\"", L"\"b\""}},
        {L"beatsPerMinute(\"P\", \"Time\", 0, 40, 60, 0, 0)", 31, false, L"", {}},
        {L"beatsPerMinute(\"P\", \"Time\", 0, 40, 60, 0, 0)", 32, true, L"beatsPerMinute()",
         {L"beatsPerMinute(", L"\"P\"", L"\"Time\"", L"0", L"40", L"60", L"0", L"0"}},
        // The data-set separator is not a column-name character.
        {L"\"a|b\" + 5", 1, false, L"", {}},
    };
    for (const auto& c : cases)
    {
        const Table::SRow& row = Row(c.row);
        boost::wsmatch match;
        const bool matched = boost::regex_match(c.text, match, row.expression);
        ASSERT_EQ(c.matches, matched) << c.row << L": " << c.text;
        if (!matched)
            continue;
        EXPECT_EQ(c.definition, row.DefinitionFor(match)) << c.row << L": " << c.text;
        std::vector<std::wstring> captures;
        for (std::size_t i = 1; i < match.size(); ++i)
            captures.push_back(match[i].str());
        EXPECT_EQ(c.captures, captures) << c.row << L": " << c.text;
    }
}

// A whole-text match tried in the table's order stops at the first row that
// matches: the forms the earlier rows take never reach the later ones.
TEST(VQDefinitionTable, TheFirstMatchingRowInOrderNamesTheDefinition)
{
    const struct
    {
        std::wstring text;
        int row;
    } cases[] = {
        {L"\"Time\" + 5", 1},
        {L"\"a\" + \"b\"", 17},
        {L"3 * \"Time\" + 2", 9},
        {L"2 * 3 * \"x\" ^ 2", 16},
        {L"2 / (1 + \"x\")", 15},
        {L"2 * 10^\"pH\"", 24},
        {L"4 * exp(2 * \"t\") + 1", 23},
        {L"beatsPerMinute(\"P\", \"Time\", 0, 40, 60, 0, 0)", 32},
        {L"\"a\" + \"b\" + \"c\"", 0},
    };
    for (const auto& c : cases)
    {
        int first = 0;
        for (const Table::SRow* row : Table::GetMatchOrder())
            if (boost::regex_match(c.text, row->expression))
            {
                first = row->order;
                break;
            }
        EXPECT_EQ(c.row, first) << c.text;
    }
}

// The matcher: the record a recognised equation fills, sorted into quoted
// column names, numbers and bare words.
TEST(VQDefinitionMatch, AMatchFillsTheRecordFromItsCaptures)
{
    const struct
    {
        std::wstring equation;
        bool matches;
        std::wstring name;
        std::vector<std::wstring> parameterTexts;
        std::vector<double> coefficients;
        std::vector<std::wstring> userParameters;
    } cases[] = {
        {L"\"Time\" + 5", true, L"XaddA()", {L"\"Time\""}, {5}, {}},
        {L"5 + \"Time\"", true, L"XaddA()", {L"\"Time\""}, {5}, {}},
        {L"2*\"x\"^2 + 3*\"x\" + 1", true, L"QUADRATIC()", {L"\"x\""}, {2, 3, 1}, {}},
        {L"2*\"x\"^2 + 3*\"y\" + 1", false, L"", {}, {}, {}},
        // The name inside a function call is captured without its quotes.
        {L"3 * ln(\"Pressure\")", true, L"AlnX()", {}, {3}, {L"Pressure"}},
        {L"derivative(\"Position\",\"Time\")", true, L"derivative()", {L"\"Position\"", L"\"Time\""}, {}, {}},
        {L"integral(\"Position\",\"Time\")", true, L"integral()", {L"\"Position\"", L"\"Time\""}, {}, {}},
        {L"beatsPerMinute(\"P\",\"Time\")", true, L"", {L"\"P\"", L"\"Time\""}, {}, {}},
        {L"beatsPerMinute(\"P\",\"Time\",0,40,60,0,0)", true, L"beatsPerMinute()", {L"\"P\"", L"\"Time\""},
         {0, 40, 60, 0, 0}, {}},
        {L"k/\"Distance\"", true, L"AdivX()", {L"\"Distance\""}, {}, {L"k"}},
        {L"2 * abs (\"pH\")", true, L"", {}, {2}, {L"pH"}},
        {L"2 * sin(3 * \"t\" + 1) + 4", true, L"DaddAsinBdotXaddC()", {L"\"t\""}, {2, 3, 1, 4}, {L"sin"}},
        {L"stepColumnBased(\"T\", 0, k, 1, 0)", true, L"stepColumnBased()", {L"\"T\""}, {0, 1, 0}, {L"k"}},
        {L"stepColumnBased(\"T\", 0, 0.5, 1, 0)", true, L"stepColumnBased()", {L"\"T\""}, {0, 0.5, 1, 0}, {}},
        // A function under another language's name is no calculus call.
        {L"ableitung(\"Position\",\"Time\")", false, L"", {}, {}, {}},
        {L"\"Temp\u00e9rature\" + 5", false, L"", {}, {}, {}},
    };
    for (const auto& c : cases)
    {
        SVQCalcDefinition definition;
        definition.functionName = L"untouched";
        ASSERT_EQ(c.matches, Table::MatchVQDefinition(c.equation, &definition)) << c.equation;
        EXPECT_TRUE(Table::MatchVQDefinition(c.equation) == c.matches) << "without a record: " << c.equation;
        if (!c.matches)
        {
            EXPECT_EQ(L"untouched", definition.functionName) << c.equation;
            continue;
        }
        EXPECT_EQ(c.name, definition.functionName) << c.equation;
        EXPECT_EQ(c.parameterTexts, definition.parameterTexts) << c.equation;
        EXPECT_EQ(c.coefficients, definition.coefficients) << c.equation;
        EXPECT_EQ(c.userParameters, definition.userParameters) << c.equation;
        EXPECT_TRUE(definition.columnIDs.empty()) << "the source adds those: " << c.equation;
    }

    // Each match names its form in the trace.
    TraceCapture trace;
    ASSERT_TRUE(Table::MatchVQDefinition(L"2*\"x\"^2 + 3*\"x\" + 1"));
    ASSERT_TRUE(Table::MatchVQDefinition(L"4 * exp(2 * \"t\") + 1"));
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Matched Quadratic"));
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Matched  A * exp(B * X + C)"));
}

// An expression the matcher gives up on (its backtracking limit) counts as
// no match instead of ending the save that asked.
TEST(VQDefinitionMatch, AnExpressionTooComplexForTheMatcherCountsAsNoMatch)
{
    const boost::wregex nested(LR"((\w+\s?)+$)", boost::regex::perl);
    const std::wstring text = std::wstring(40, L'a') + L"!";
    EXPECT_THROW(boost::regex_match(text, nested), std::runtime_error) << "the text must reach the limit";
    boost::wsmatch match;
    EXPECT_FALSE(Table::MatchWhole(text, nested, &match));
    EXPECT_FALSE(Table::MatchWhole(text, nested));
    EXPECT_TRUE(Table::MatchWhole(L"ab c", nested));
}

} // namespace
