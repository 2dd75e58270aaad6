// The handheld family's fixed calculated-column definitions: their names and
// the ordered regular expressions that recognise an equation (user form,
// column names in double quotes) as one of them.
//
// Every table is built on first use, blocks before expressions, and never
// changes afterwards; each expression is compiled once. Readers of the table
// must treat a std::runtime_error from a Boost.Regex match (its backtracking
// limit, reached by a long and odd equation text) as "this expression does
// not match" and go on with the next one.
#pragma once

#include <boost/regex.hpp>

#include <string>
#include <utility>
#include <vector>

// A recognised definition: its name and the parameters the match captured.
struct SVQCalcDefinition
{
    std::wstring functionName;
    std::vector<int> columnIDs;
    std::vector<std::wstring> parameterTexts;
    std::vector<double> coefficients;
    std::vector<std::wstring> userParameters;
};

class GCalcColumnVQFunctionDefinitions
{
public:
    // One expression of the table, in the order the expressions are tried.
    struct SRow
    {
        int order = 0;
        std::wstring pattern;
        boost::wregex expression;
        // The definition this row names; empty where a capture chooses.
        std::wstring definition;
        // Where a capture chooses: its number and the captured texts that
        // name a definition (compared exactly; any other text names none).
        int choiceCapture = 0;
        std::vector<std::pair<std::wstring, std::wstring>> choices;

        // Builds a row and compiles its expression.
        static SRow Compile(int order, std::wstring pattern, std::wstring definition, int choiceCapture = 0,
                            std::vector<std::pair<std::wstring, std::wstring>> choices = {});
        // The definition a match of this row names; empty for none.
        std::wstring DefinitionFor(const boost::wsmatch& match) const;
    };

    // The 50 definition names, in their fixed order.
    static const std::vector<std::wstring>& GetDefinitionNames();

    // The building blocks of the expressions.
    static const std::wstring& NumberPattern();
    static const std::wstring& ColumnPattern();
    static const std::wstring& WordPattern();
    static const std::wstring& FunctionCallPattern();
    static const std::wstring& FunctionOfColumnPattern();
    static const std::wstring& TimesPattern();
    static const std::wstring& PlusPattern();
    static const std::wstring& DividePattern();
    static const std::wstring& MinusPattern();
    static const std::wstring& PowerPattern();
    static const std::wstring& SquarePattern();
    static const std::wstring& CubePattern();
    static const std::wstring& ExponentialTermPattern();
    static const std::wstring& SineTermPattern();
    static const std::wstring& CalculusCallPattern();
    static const std::wstring& PhotogateCallPattern();
    static const std::wstring& PhysiologyCallPattern();

    // Expressions 1 to 31 of the table, in order.
    static const std::vector<SRow>& GetExpressions();
    // Expressions 1 to 32: the table's and then the calculated-column
    // source's own, the order in which an equation is matched.
    static const std::vector<const SRow*>& GetMatchOrder();

    // Whether the whole text is one match of the expression. An expression
    // the matcher gives up on for this text (its backtracking limit) counts
    // as no match, with a trace, so a save never fails over it.
    static bool MatchWhole(const std::wstring& text, const boost::wregex& expression,
                           boost::wsmatch* match = nullptr);

    // Recognises an equation as one of the definitions, filling the record
    // when one is given. True when an expression matched the whole text.
    static bool MatchVQDefinition(const std::wstring& equation, SVQCalcDefinition* definition = nullptr);
};
