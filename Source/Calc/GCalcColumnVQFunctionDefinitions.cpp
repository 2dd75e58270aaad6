/*
 * Recognises a calculated column's equation as one of a fixed list of forms and takes it apart
 * into a definition name, column names, numbers and bare words. Small pattern blocks are joined
 * into one expression per form, and the table of these is compiled on first use. MatchVQDefinition
 * tries the rows in table order and the first that fits the whole equation wins, so the order of
 * the rows is part of the behaviour. DefinitionFor then picks the name, and Classify files each
 * captured text by testing it against the same blocks again.
 */
#include "GCalcColumnVQFunctionDefinitions.h"

#include "GCalcColumnSource.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <locale>
#include <stdexcept>

// Each table is a function-local static: built on first use, once, even when
// two threads ask at the same time, and always after the blocks it is made
// of (objects with static storage in different files have no defined order
// of construction).

const std::vector<std::wstring>& GCalcColumnVQFunctionDefinitions::GetDefinitionNames()
{
    // The rows of GetExpressions return these same spellings, parentheses included, so a name
    // changed here has to change there too. Several rows can share one name: XaddA() comes from
    // both "X"+3 and 3+"X".
    static const std::vector<std::wstring> names = {
        L"XaddA()",
        L"XsubA()",
        L"XdotA()",
        L"XdivA()",
        L"AdivX()",
        L"AdotXaddB()",
        L"QUADRATIC()",
        L"CUBIC()",
        L"AdotBdotX()",
        L"AdotXpowB()",
        L"AdotBdotXpowC()",
        L"AdivXpowB()",
        L"AdivBaddX()",
        L"XaddY()",
        L"XsubY()",
        L"XdotY()",
        L"XdivY()",
        L"AabsX()",
        L"AlnX()",
        L"AlogX()",
        L"AeX()",
        L"AsinX()",
        L"AcosX()",
        L"AtanX()",
        L"log100divX()",
        L"AeCdotXAddB()",
        L"Adot10powX()",
        L"DaddAsinBdotXaddC()",
        L"DaddAcosBdotXaddC()",
        L"BaddAcosXpow2()",
        L"derivative()",
        L"secondDerivative()",
        L"derivativeTimeShift()",
        L"secondDerivativeTimeShift()",
        L"integral()",
        L"BlockedToBlocked()",
        L"BlockedToUnblocked()",
        L"UnblockedToBlocked()",
        L"UnblockedToUnblocked()",
        L"BlockedMidTimes()",
        L"BlockedToUnblockedMidTimes()",
        L"UnblockedToBlockedMidTimes()",
        L"UnblockedMidTimes()",
        L"PendulumPeriod()",
        L"stepColumnBased()",
        L"systolic()",
        L"diastolic()",
        L"pulse()",
        L"meanArterialPressure()",
        L"beatsPerMinute()",
    };
    return names;
}

// The blocks, as raw strings: one backslash is one character of the pattern.

const std::wstring& GCalcColumnVQFunctionDefinitions::NumberPattern()
{
    // The outer parentheses are the block's single capture and the inner groups capture nothing,
    // so each use of the block adds exactly one to the group numbers on which back-references and
    // choiceCapture rely. The sign belongs to the number: "X"+-3 matches with the coefficient -3.
    static const std::wstring text = LR"(([-+]?(?:\b[0-9]+(?:\.[0-9]*)?|\.[0-9]+\b)(?:[eE][-+]?[0-9]+\b)?))";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::ColumnPattern()
{
    // Inside the brackets, +-\/ is a range from plus to slash, so it also admits the comma, hyphen
    // and full stop. The quote is not in the set, which keeps one match from running across two
    // column names. A name with a parenthesis, such as "Time (s)", does not match.
    static const std::wstring text = LR"(("[\w\s\d+-\/\*]+"))";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::WordPattern()
{
    // The same set without white space or quotes. It covers digits and operators, so 2.5 and 2*g
    // are words as well; whoever needs to tell a number from a word has to test for the number
    // first.
    static const std::wstring text = LR"(([\w\d+-\/\*]+))";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::FunctionCallPattern()
{
    // The opening parenthesis is inside the capture, so the choices of row 21 are spelled with it,
    // as in "sin(".
    static const std::wstring text = LR"(((?:abs|ln|log|exp|sin|cos|tan)\s*\())";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::FunctionOfColumnPattern()
{
    // The raw string needs the delimiter re because the pattern itself contains a parenthesis
    // followed by a quote, which would end a plain one. Here the capture lies inside the quotes
    // and takes a single run of \w, so a name with a space does not match.
    static const std::wstring text = LR"(\s*)" + FunctionCallPattern() + LR"re(\s*"(\w+)"\s*\))re";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::TimesPattern()
{
    // The operator blocks take the white space on both sides, which is why the operand blocks need
    // not allow for any.
    static const std::wstring text = LR"(\s*\*\s*)";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::PlusPattern()
{
    static const std::wstring text = LR"(\s*\+\s*)";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::DividePattern()
{
    static const std::wstring text = LR"(\s*/\s*)";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::MinusPattern()
{
    static const std::wstring text = LR"(\s*-\s*)";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::PowerPattern()
{
    static const std::wstring text = LR"(\s*\^\s*)";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::SquarePattern()
{
    // The caret and the 2 must be adjacent, and the 2 is not captured, so the exponent never
    // becomes a coefficient.
    static const std::wstring text = LR"(\s*\^2\s*)";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::CubePattern()
{
    static const std::wstring text = LR"(\s*\^3\s*)";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::ExponentialTermPattern()
{
    // The added number stands after the closing parenthesis: 3*exp(2*"X")+1 matches row 23 and
    // gives the coefficients 3, 2 and 1.
    static const std::wstring text = LR"(\s*exp\()" + NumberPattern() + TimesPattern() + ColumnPattern() + LR"(\))" +
                                     PlusPattern() + NumberPattern();
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::SineTermPattern()
{
    // Here the function name is captured without its parenthesis, so the choices of row 25 are
    // plain "sin" and "cos", unlike those of row 21.
    static const std::wstring text = LR"(\s*(sin|cos)\()" + NumberPattern() + TimesPattern() + ColumnPattern() +
                                     PlusPattern() + NumberPattern() + LR"(\))";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::CalculusCallPattern()
{
    // The parenthesis after the alternatives makes the order of the names harmless: on
    // derivativeTimeShift( the shorter derivative fails at the T and the longer name is tried.
    static const std::wstring text =
        LR"(((?:derivative|secondDerivative|derivativeTimeShift|secondDerivativeTimeShift|integral)\())";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::PhotogateCallPattern()
{
    static const std::wstring text =
        LR"(((?:BlockedToBlocked|BlockedToUnblocked|UnblockedToBlocked|UnblockedToUnblocked|BlockedMidTimes|)"
        LR"(BlockedToUnblockedMidTimes|UnblockedToBlockedMidTimes|UnblockedMidTimes)\())";
    return text;
}

const std::wstring& GCalcColumnVQFunctionDefinitions::PhysiologyCallPattern()
{
    static const std::wstring text = LR"(((?:beatsPerMinute|systolic|diastolic|pulse|meanArterialPressure)\())";
    return text;
}

std::wstring GCalcColumnVQFunctionDefinitions::SRow::DefinitionFor(const boost::wsmatch& match) const
{
    // Capture 0 is the whole match and can never select a name, so 0 serves to mean that the row
    // has one fixed definition.
    if (choiceCapture == 0)
        return definition;
    if (choiceCapture >= static_cast<int>(match.size()) || !match[choiceCapture].matched)
        return {};
    const std::wstring captured = match[choiceCapture].str();
    // The comparison is exact: derivative("V","T") captures "derivative(", which selects
    // derivative().
    for (const auto& [text, name] : choices)
        if (captured == text)
            return name;
    // An empty name does not undo the match; MatchVQDefinition still stops at this row and returns
    // true.
    return {};
}

GCalcColumnVQFunctionDefinitions::SRow GCalcColumnVQFunctionDefinitions::SRow::Compile(
    int order, std::wstring pattern, std::wstring definition, int choiceCapture,
    std::vector<std::pair<std::wstring, std::wstring>> choices)
{
    SRow row;
    row.order = order;
    row.pattern = std::move(pattern);
    // The classic locale, so that \w and \s mean the same for every user.
    row.expression.imbue(std::locale::classic());
    // This has to follow imbue, which discards whatever was compiled before. It reads row.pattern
    // because the parameter has already been moved from.
    row.expression.assign(row.pattern, boost::regex::perl);
    row.definition = std::move(definition);
    row.choiceCapture = choiceCapture;
    row.choices = std::move(choices);
    return row;
}

const std::vector<GCalcColumnVQFunctionDefinitions::SRow>& GCalcColumnVQFunctionDefinitions::GetExpressions()
{
    // Rows are tried in the order they are added. GetMatchOrder keeps pointers into this vector,
    // so it must not change once it is built.
    static const std::vector<SRow> rows = [] {
        const std::wstring& N = NumberPattern();
        const std::wstring& C = ColumnPattern();
        const std::wstring& W = WordPattern();
        const std::wstring& times = TimesPattern();
        const std::wstring& plus = PlusPattern();
        const std::wstring& divide = DividePattern();
        const std::wstring& minus = MinusPattern();
        const std::wstring& power = PowerPattern();
        const std::wstring& square = SquarePattern();
        const std::wstring& cube = CubePattern();
        const std::wstring comma = LR"(\s*,\s*)";
        // Rows ending with this accept white space after the closing parenthesis.
        const std::wstring close = LR"(\)\s*$)";

        std::vector<SRow> table;
        table.reserve(31);
        table.push_back(SRow::Compile(1, L"^" + C + plus + N + L"$", L"XaddA()"));
        table.push_back(SRow::Compile(2, L"^" + N + plus + C + L"$", L"XaddA()"));
        table.push_back(SRow::Compile(3, L"^" + C + minus + N + L"$", L"XsubA()"));
        table.push_back(SRow::Compile(4, L"^" + C + times + N + L"$", L"XdotA()"));
        table.push_back(SRow::Compile(5, L"^" + N + times + C + L"$", L"XdotA()"));
        table.push_back(SRow::Compile(6, L"^" + C + divide + N + L"$", L"XdivA()"));
        table.push_back(SRow::Compile(7, L"^" + N + divide + C + L"$", L"AdivX()"));
        // Row 7 has already taken plain numbers, so this row is left with other words: g/"X" gives
        // the user parameter g, and 2*g/"X" gives 2*g as one piece.
        table.push_back(SRow::Compile(8, L"^" + W + divide + C + L"$", L"AdivX()"));
        table.push_back(SRow::Compile(9, L"^" + N + times + C + plus + N + L"$", L"AdotXaddB()"));
        // \2 repeats the text of capture 2, the quoted column, so both terms must name the same
        // column and it is filed only once. 1*"X"^2+2*"X"+3 gives the coefficients 1, 2, 3. A
        // negative coefficient fits only when written after a plus, as in +-2*"X".
        table.push_back(SRow::Compile(10, L"^" + N + times + C + square + plus + N + times + LR"(\2)" + plus + N + L"$",
                                L"QUADRATIC()"));
        // All four terms must be present and in falling order of power.
        table.push_back(SRow::Compile(11,
                                L"^" + N + times + C + cube + plus + N + times + LR"(\2)" + square + plus + N + times +
                                    LR"(\2)" + plus + N + L"$",
                                L"CUBIC()"));
        table.push_back(SRow::Compile(12, L"^" + N + times + N + times + C + L"$", L"AdotBdotX()"));
        table.push_back(SRow::Compile(13, L"^" + N + times + C + power + N + L"$", L"AdotXpowB()"));
        table.push_back(SRow::Compile(14, L"^" + N + divide + C + power + N + L"$", L"AdivXpowB()"));
        table.push_back(SRow::Compile(15, L"^" + N + divide + LR"(\s*\(\s*)" + N + plus + C + LR"(\s*\)\s*)" + L"$",
                                L"AdivBaddX()"));
        table.push_back(SRow::Compile(16, L"^" + N + times + N + times + C + power + N + L"$", L"AdotBdotXpowC()"));
        // Columns are filed in the order written, which matters for the difference and the
        // quotient: "V"-"T" gives "V", then "T".
        table.push_back(SRow::Compile(17, L"^" + C + plus + C + L"$", L"XaddY()"));
        table.push_back(SRow::Compile(18, L"^" + C + minus + C + L"$", L"XsubY()"));
        table.push_back(SRow::Compile(19, L"^" + C + times + C + L"$", L"XdotY()"));
        table.push_back(SRow::Compile(20, L"^" + C + divide + C + L"$", L"XdivY()"));
        // Capture 1 is the factor and capture 2 the function, so 3*ln("X") selects AlnX().
        table.push_back(SRow::Compile(21, L"^" + N + times + FunctionOfColumnPattern() + L"$", L"", 2,
                                {{L"abs(", L"AabsX()"},
                                 {L"ln(", L"AlnX()"},
                                 {L"log(", L"AlogX()"},
                                 {L"exp(", L"AeX()"},
                                 {L"sin(", L"AsinX()"},
                                 {L"cos(", L"AcosX()"},
                                 {L"tan(", L"AtanX()"}}));
        // This row has no anchors, but MatchWhole demands the whole text anyway. The fixed 100
        // here, like the 10 of row 24, is outside the captures and yields no coefficient.
        table.push_back(SRow::Compile(22, LR"(\s*log\(\s*100\s*/)" + C + LR"(\)\s*)", L"log100divX()"));
        table.push_back(SRow::Compile(23, L"^" + N + times + ExponentialTermPattern() + L"$", L"AeCdotXAddB()"));
        table.push_back(SRow::Compile(24, L"^" + N + times + LR"(10\s*\^)" + C + L"$", L"Adot10powX()"));
        // Coefficients follow the text, not the letters of the name: 2*sin(3*"X"+4)+5 gives 2, 3,
        // 4, 5.
        table.push_back(SRow::Compile(25, L"^" + N + times + SineTermPattern() + plus + N, L"", 2,
                                {{L"sin", L"DaddAsinBdotXaddC()"}, {L"cos", L"DaddAcosBdotXaddC()"}}));
        table.push_back(SRow::Compile(26, L"^" + N + times + LR"(cos\()" + C + LR"(\))" + power + LR"(\s*2\s*)" + plus + N,
                                L"BaddAcosXpow2()"));
        table.push_back(SRow::Compile(27, L"^" + CalculusCallPattern() + C + comma + C + close, L"", 1,
                                {{L"derivative(", L"derivative()"},
                                 {L"secondDerivative(", L"secondDerivative()"},
                                 {L"derivativeTimeShift(", L"derivativeTimeShift()"},
                                 {L"secondDerivativeTimeShift(", L"secondDerivativeTimeShift()"},
                                 {L"integral(", L"integral()"}}));
        table.push_back(SRow::Compile(28, L"^" + PhotogateCallPattern() + C + comma + C + comma + C + close, L"", 1,
                                {{L"BlockedToBlocked(", L"BlockedToBlocked()"},
                                 {L"BlockedToUnblocked(", L"BlockedToUnblocked()"},
                                 {L"UnblockedToBlocked(", L"UnblockedToBlocked()"},
                                 {L"UnblockedToUnblocked(", L"UnblockedToUnblocked()"},
                                 {L"BlockedMidTimes(", L"BlockedMidTimes()"},
                                 {L"BlockedToUnblockedMidTimes(", L"BlockedToUnblockedMidTimes()"},
                                 {L"UnblockedToBlockedMidTimes(", L"UnblockedToBlockedMidTimes()"},
                                 {L"UnblockedMidTimes(", L"UnblockedMidTimes()"}}));
        table.push_back(SRow::Compile(29, LR"(^(PendulumPeriod\())" + C + comma + C + close, L"PendulumPeriod()"));
        // The third argument may be a word or a number, and Classify decides by its text:
        // ("X",1,g,2,3) gives the coefficients 1, 2, 3 and the user parameter g, while
        // ("X",1,5,2,3) gives 1, 5, 2, 3.
        table.push_back(SRow::Compile(30,
                                LR"(^(stepColumnBased\())" + C + comma + N + comma + W + comma + N + comma + N + close,
                                L"stepColumnBased()"));
        // beatsPerMinute with two arguments matches here and names nothing.
        table.push_back(SRow::Compile(31, L"^" + PhysiologyCallPattern() + C + comma + C + close, L"", 1,
                                {{L"systolic(", L"systolic()"},
                                 {L"diastolic(", L"diastolic()"},
                                 {L"pulse(", L"pulse()"},
                                 {L"meanArterialPressure(", L"meanArterialPressure()"}}));
        return table;
    }();
    return rows;
}

const std::vector<const GCalcColumnVQFunctionDefinitions::SRow*>& GCalcColumnVQFunctionDefinitions::GetMatchOrder()
{
    // Holds pointers, not copies, so the compiled expressions exist once; the rows pointed to must
    // live as long as this list.
    static const std::vector<const SRow*> order = [] {
        std::vector<const SRow*> rows;
        for (const SRow& row : GetExpressions())
            rows.push_back(&row);
        rows.push_back(&GCalcColumnSource::GetBeatsPerMinuteExpression());
        return rows;
    }();
    return order;
}

namespace
{
// What a match of each expression writes to the trace, by its order.
const wchar_t* TraceTextFor(int order)
{
    // The text for a row is at its order minus one, so a row inserted in the table needs its text
    // inserted at the same place.
    static const wchar_t* const texts[] = {
        L"Matched X + A",
        L"Matched A + X",
        L"Matched X - A",
        L"Matched X * A",
        L"Matched A * X",
        L"Matched X / A",
        L"Matched A / X",
        L"Matched A / X - User Parameter",
        L"Matched Linear",
        L"Matched Quadratic",
        L"Matched Cubic",
        L"Matched A * B * X",
        L"Matched A * X ^ B",
        L"Matched A / X ^ B",
        L"Matched A / B + X",
        L"Matched A * B * X ^ C",
        L"Matched X + Y",
        L"Matched X - Y",
        L"Matched X * Y",
        L"Matched X / Y",
        L"Matched A * f(X)",
        L"Matched log(100/X)",
        L"Matched  A * exp(B * X + C)",
        L"Matched  A * 10 ^ X",
        L"Matched A * sin/cos(B * X + C) + D",
        L"Matched A * cos(X) ^ 2 + B",
        L"Matched Calculus",
        L"Matched Photogate",
        L"Matched Photogate - Pendulum period",
        L"Matched Photogate - step column based",
        L"Matched Physiology",
        L"Matched Physiology - Beats per minute",
    };
    // The 32 must grow with the list above; an order outside the range gets the general text.
    return order >= 1 && order <= 32 ? texts[order - 1] : L"Matched";
}

// A block compiled by itself, to test a captured text against as a whole.
boost::wregex CompileBlock(const std::wstring& pattern)
{
    // Same locale and syntax as SRow::Compile, so a captured text is judged by the rules that
    // captured it.
    boost::wregex compiled;
    compiled.imbue(std::locale::classic());
    compiled.assign(pattern, boost::regex::perl);
    return compiled;
}

const boost::wregex& WholeColumn()
{
    // The block has no anchors of its own; the test covers the whole text because MatchWhole is
    // used with it.
    static const boost::wregex expression = CompileBlock(GCalcColumnVQFunctionDefinitions::ColumnPattern());
    return expression;
}

const boost::wregex& WholeNumber()
{
    static const boost::wregex expression = CompileBlock(GCalcColumnVQFunctionDefinitions::NumberPattern());
    return expression;
}

const boost::wregex& WholeWord()
{
    static const boost::wregex expression = CompileBlock(GCalcColumnVQFunctionDefinitions::WordPattern());
    return expression;
}

// Files one captured text: a quoted column name as a parameter text, a
// number as a coefficient, a bare word as a user parameter; anything else
// (the whole equation, a function name with its parenthesis) is dropped.
void Classify(const std::wstring& text, SVQCalcDefinition& definition)
{
    GUtils::Trace(L"Group: " + text, __FILE__, "GCalcColumnVQFunctionDefinitions::MatchVQDefinition", __LINE__);
    // The number test must precede the word test, since 2.5 passes both. The quotes keep a column
    // named "5" from being taken for a number.
    if (GCalcColumnVQFunctionDefinitions::MatchWhole(text, WholeColumn()))
    {
        // Both quotes stay in the stored text: for "X" the positions are 0 and 2, so three
        // characters are taken.
        const std::size_t first = text.find(L'"');
        const std::size_t last = text.rfind(L'"');
        definition.parameterTexts.push_back(text.substr(first, last - first + 1));
    }
    else if (GCalcColumnVQFunctionDefinitions::MatchWhole(text, WholeNumber()))
        definition.coefficients.push_back(GTextUtils::ConvertStringToNumber(text));
    else if (GCalcColumnVQFunctionDefinitions::MatchWhole(text, WholeWord()))
        definition.userParameters.push_back(text);
}
} // namespace

bool GCalcColumnVQFunctionDefinitions::MatchWhole(const std::wstring& text, const boost::wregex& expression,
                                                  boost::wsmatch* match)
{
    // Boost throws a runtime_error when a match grows too complex. Catching it here turns that
    // into a plain mismatch, so the caller goes on to the next expression.
    try
    {
        return match ? boost::regex_match(text, *match, expression) : boost::regex_match(text, expression);
    }
    catch (const std::runtime_error& error)
    {
        GUtils::Trace(L"Expression passed over as too complex for the text: " +
                          GTextUtils::ConvertNarrowBufferToString(error.what(), 200),
                      __FILE__, "GCalcColumnVQFunctionDefinitions::MatchWhole", __LINE__);
        return false;
    }
}

bool GCalcColumnVQFunctionDefinitions::MatchVQDefinition(const std::wstring& equation,
                                                         SVQCalcDefinition* definition)
{
    // A null definition only asks whether the equation is recognised. When no row matches, a given
    // definition is left untouched.
    for (const SRow* row : GetMatchOrder())
    {
        // The match refers into equation rather than copying it, so equation must stay unchanged
        // while the groups are read.
        boost::wsmatch match;
        if (!MatchWhole(equation, row->expression, &match))
            continue;
        GUtils::Trace(TraceTextFor(row->order), __FILE__, "GCalcColumnVQFunctionDefinitions::MatchVQDefinition",
                      __LINE__);
        if (definition)
        {
            // The name is overwritten, but Classify appends to the lists without clearing them, so
            // entries already in the definition remain in front.
            definition->functionName = row->DefinitionFor(match);
            // Group 0, the whole equation, is traced like the others and then dropped by Classify.
            // For 2*"X"+3 the remaining groups give the coefficients 2 and 3 and the parameter
            // text "X", under the name AdotXaddB().
            for (std::size_t group = 0; group < match.size(); ++group)
                if (match[group].matched)
                    Classify(match[group].str(), *definition);
        }
        return true;
    }
    return false;
}
