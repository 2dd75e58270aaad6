#include "GParser.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDocument.h"
#include "GMathEngine.h"
#include "GPreferences.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUtils.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Generated from GParserGrammar.y.
int yyparse();

namespace
{
// The state of the parse under way (and the outcome of the last one).
struct ParserState
{
    std::string input;
    std::size_t readPosition = 0;
    GTreeNode* result = nullptr;
    std::vector<std::wstring> coefficientNames;
    // Empty until the first model parse; the default variable's text after it.
    std::wstring variableName;
    std::vector<std::string> openFunctions;
    std::wstring errorText;
    bool failed = false;
    std::string tokenText;
};

ParserState& State()
{
    static ParserState state;
    return state;
}

// The functions of the equation language in the order they are compared:
// the middle part of the English-name key, arguments, node type.
struct SFunctionEntry
{
    const wchar_t* key;
    int arguments;
    int type;
};
constexpr SFunctionEntry kFunctions[] = {
    {L"ZUZI_sin_ENGLISH", 1, 5},
    {L"ZUZI_cos_ENGLISH", 1, 6},
    {L"ZUZI_tan_ENGLISH", 1, 7},
    {L"ZUZI_exp_ENGLISH", 1, 8},
    {L"ZUZI_ln_ENGLISH", 1, 9},
    {L"ZUZI_log_ENGLISH", 1, 10},
    {L"ZUZI_asin_ENGLISH", 1, 11},
    {L"ZUZI_acos_ENGLISH", 1, 12},
    {L"ZUZI_atan_ENGLISH", 1, 13},
    {L"ZUZI_sinh_ENGLISH", 1, 16},
    {L"ZUZI_cosh_ENGLISH", 1, 17},
    {L"ZUZI_tanh_ENGLISH", 1, 18},
    {L"ZUZI_abs_ENGLISH", 1, 19},
    {L"ZUZI_sqrt_ENGLISH", 1, 15},
    {L"ZUZI_ceil_ENGLISH", 1, 20},
    {L"ZUZI_floor_ENGLISH", 1, 29},
    {L"ZUZI_round_ENGLISH", 1, 30},
    {L"ZUZI_collapse_ENGLISH", 1, 21},
    {L"ZUZI_sum_ENGLISH", 1, 31},
    {L"ZUZI_mean_ENGLISH", 1, 32},
    {L"ZUZI_median_ENGLISH", 1, 33},
    {L"ZUZI_stddev_ENGLISH", 1, 34},
    {L"ZUZI_interpolate_ENGLISH", 1, 72},
    {L"ZUZI_integer_ENGLISH", 1, 73},
    {L"ZUZI_dataSets_ENGLISH", 1, 40},
    {L"ZUZI_NOT_ENGLISH", 1, 76},
    {L"ZUZI_min_ENGLISH", 1, 38},
    {L"ZUZI_max_ENGLISH", 1, 39},
    {L"ZUZI_smoothAve_ENGLISH", 1, 42},
    {L"ZUZI_delta_ENGLISH", 1, 51},
    {L"ZUZI_numRows_ENGLISH", 1, 54},
    {L"ZUZI_modulo_ENGLISH", 2, 35},
    {L"ZUZI_AND_ENGLISH", 2, 74},
    {L"ZUZI_OR_ENGLISH", 2, 75},
    {L"ZUZI_XOR_ENGLISH", 2, 77},
    {L"ZUZI_Value_ENGLISH", 2, 78},
    {L"ZUZI_GreatCircleDistance_ENGLISH", 2, 79},
    {L"ZUZI_collapseIndirect_ENGLISH", 2, 22},
    {L"ZUZI_systolic_ENGLISH", 2, 23},
    {L"ZUZI_diastolic_ENGLISH", 2, 24},
    {L"ZUZI_pulse_ENGLISH", 2, 25},
    {L"ZUZI_meanArterialPressure_ENGLISH", 2, 26},
    {L"ZUZI_Oscillations_ENGLISH", 2, 27},
    {L"ZUZI_OscillatoryPeaks_ENGLISH", 2, 28},
    {L"ZUZI_atan2_ENGLISH", 2, 14},
    {L"ZUZI_min2_ENGLISH", 2, 36},
    {L"ZUZI_max2_ENGLISH", 2, 37},
    {L"ZUZI_smoothSG_ENGLISH", 2, 43},
    {L"ZUZI_derivative_ENGLISH", 2, 44},
    {L"ZUZI_derivativeSG_ENGLISH", 2, 45},
    {L"ZUZI_derivativeTimeShift_ENGLISH", 2, 48},
    {L"ZUZI_secondDerivative_ENGLISH", 2, 46},
    {L"ZUZI_secondDerivativeSG_ENGLISH", 2, 47},
    {L"ZUZI_secondDerivativeTimeShift_ENGLISH", 2, 49},
    {L"ZUZI_StraightLineDistance_ENGLISH", 3, 80},
    {L"ZUZI_TTest_ENGLISH", 4, 81},
    {L"ZUZI_integral_ENGLISH", 2, 50},
    {L"ZUZI_rate_ENGLISH", 7, 52},
    {L"ZUZI_beatsPerMinute_ENGLISH", 7, 53},
    {L"ZUZI_randInt_ENGLISH", 3, 57},
    {L"ZUZI_analysis_ENGLISH", 3, 41},
    {L"ZUZI_ElectrophoresisInterpolate_ENGLISH", 3, 82},
    {L"ZUZI_step_ENGLISH", 5, 55},
    {L"ZUZI_stepColumnBased_ENGLISH", 5, 56},
    {L"ZUZI_randReal_ENGLISH", 3, 58},
    {L"ZUZI_subset_ENGLISH", 3, 59},
    {L"ZUZI_constant_ENGLISH", 2, 60},
    {L"ZUZI_BlockedToBlocked_ENGLISH", 3, 61},
    {L"ZUZI_BlockedToUnblocked_ENGLISH", 3, 62},
    {L"ZUZI_UnblockedToBlocked_ENGLISH", 3, 63},
    {L"ZUZI_UnblockedToUnblocked_ENGLISH", 3, 64},
    {L"ZUZI_BlockedMidTimes_ENGLISH", 3, 65},
    {L"ZUZI_BlockedToUnblockedMidTimes_ENGLISH", 3, 66},
    {L"ZUZI_UnblockedToBlockedMidTimes_ENGLISH", 3, 67},
    {L"ZUZI_UnblockedMidTimes_ENGLISH", 3, 68},
    {L"ZUZI_PendulumPeriod_ENGLISH", 2, 69},
    {L"ZUZI_CountEventsOverTimeX_ENGLISH", 3, 70},
    {L"ZUZI_CountEventsOverTimeY_ENGLISH", 3, 71},
    {L"ZUZI_period_ENGLISH", 5, 94},
    {L"ZUZI_amplitude_ENGLISH", 5, 95},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 80);

bool UsesDecimalComma()
{
    const GApplicationBrain* brain = GetAppBrain();
    const GPreferences* prefs = brain ? brain->GetPreferences() : nullptr;
    return prefs && prefs->GetDecimalSeparator() == L',';
}

// The lines that describe the function whose localized name is given, from
// the run of description entries: the entry with the mark and the name
// followed by "(" and the entries after it up to the next mark.
std::vector<std::wstring> DescriptionLines(const std::wstring& localizedName)
{
    std::vector<std::wstring> lines;
    const std::wstring mark = GTextUtils::GetStringByKey(L"ZUZI_FUNCTION_DESCRIPTIONS_SPECIAL_CHAR");
    if (mark.empty())
        return lines;
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_sin_description");
    const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_last_function_description");
    const std::wstring start = localizedName + L"(";
    bool inside = false;
    for (unsigned index = first; index < end; ++index)
    {
        const std::wstring entry = GTextUtils::GetStringByIndex(index);
        const std::size_t at = entry.find(mark);
        if (at != std::wstring::npos)
        {
            if (inside)
                break;
            const std::wstring rest = entry.substr(at + mark.size());
            if (rest.compare(0, start.size(), start) == 0)
            {
                inside = true;
                lines.push_back(rest);
            }
        }
        else if (inside)
            lines.push_back(entry);
    }
    return lines;
}
} // namespace

GTreeNode* GParser::ParseEquation(const std::wstring& equation)
{
    std::string input = GTextUtils::ConvertWideToNarrow(GMathEngine::ConvertEquationToInternalForm(equation));
    if (UsesDecimalComma())
        input.insert(0, "#COMMA");
    ResetState(input);

    GParserStartScanner();
    const int outcome = yyparse();
    GParserReleaseScanner();

    ParserState& state = State();
    if (outcome != 0)
    {
        state.failed = true;
        state.result = nullptr;
        GTreeNode::DeleteCreatedNodes();
    }
    state.openFunctions.clear();
    state.input.clear();
    state.input.shrink_to_fit();
    return state.result;
}

GTreeNode* GParser::ParseFunctionEquation(std::wstring equation, std::wstring variable)
{
    GMathEngine::FixupEquationString(equation, 1, variable);
    ParserState& state = State();
    state.variableName = variable;
    GTreeNode* tree = ParseEquation(equation);

    // A document constant named like pi stands for pi wherever the model names
    // it; without a brain or a document there are no constants.
    const GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    SMathConstant constant;
    if (document && document->GetMathConstant(GTextUtils::GetStringByKey(L"ZUZI_PI"), &constant))
        GTreeNode::UseConstantForCoefficient(tree, constant);

    state.variableName = GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_EQ_VAR_SUB");
    return tree;
}

std::wstring GParser::GetErrorText()
{
    return State().errorText;
}

int GParser::GetErrorFlag()
{
    return State().failed ? 1 : 0;
}

std::vector<std::wstring> GParser::GetCoefficientNames()
{
    return State().coefficientNames;
}

void GParser::ResetState(const std::string& input)
{
    ParserState& state = State();
    state.input = input;
    state.readPosition = 0;
    state.result = nullptr;
    state.coefficientNames.clear();
    state.errorText.clear();
    state.failed = false;
    // The nodes of an earlier parse belong to its caller's tree.
    GTreeNode::ClearCreatedNodes();
    state.openFunctions.clear();
    state.tokenText.clear();
}

int GParser::GetColumnIDFromReference(const std::string& reference)
{
    // The scanner takes any number of digits; a reference whose number does
    // not fit an ID names no column rather than overflowing.
    constexpr int kMaxID = std::numeric_limits<int>::max();
    int id = 0;
    for (std::size_t i = 1; i < reference.size(); ++i)
    {
        const char c = reference[i];
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        if (id > (kMaxID - digit) / 10)
            return 0;
        id = id * 10 + digit;
    }
    return id;
}

int GParser::ReadInput(char* buffer, int size)
{
    ParserState& state = State();
    if (!buffer || size <= 1 || state.readPosition >= state.input.size())
        return 0;
    const std::size_t count =
        std::min(static_cast<std::size_t>(size - 1), state.input.size() - state.readPosition);
    std::memcpy(buffer, state.input.data() + state.readPosition, count);
    state.readPosition += count;
    return static_cast<int>(count);
}

double GParser::ConvertTokenToNumber(const std::string& text)
{
    if (text == "#NAN")
        return std::numeric_limits<double>::quiet_NaN();
    return GTextUtils::ConvertNarrowStringToNumber(text);
}

int GParser::LookUpFunction(const std::string& name, int* nodeType)
{
    for (const SFunctionEntry& function : kFunctions)
    {
        if (GTextUtils::GetNarrowStringByKey(function.key) == name)
        {
            State().openFunctions.push_back(name);
            if (nodeType)
                *nodeType = function.type;
            return function.arguments;
        }
    }
    return 0;
}

int GParser::ClassifyIdentifier(const std::string& name)
{
    ParserState& state = State();
    const std::wstring wide = GTextUtils::ConvertNarrowToWide(name);
    const std::wstring variable = state.variableName.empty()
                                      ? GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_EQ_VAR_SUB")
                                      : state.variableName;
    if (GUtils::ConvertToLowercase(wide) == GUtils::ConvertToLowercase(variable))
        return GTreeNode::kTypeVariable;
    std::vector<std::wstring>& names = state.coefficientNames;
    const auto found = std::find(names.begin(), names.end(), wide);
    if (found != names.end())
        return GTreeNode::kTypeCoefficient1 + static_cast<int>(found - names.begin());
    if (names.size() < kMaxCoefficients)
    {
        names.push_back(wide);
        return GTreeNode::kTypeCoefficient1 + static_cast<int>(names.size() - 1);
    }
    return GTreeNode::kTypeUnset;
}

std::string GParser::PopFunctionName()
{
    std::vector<std::string>& open = State().openFunctions;
    if (open.empty())
        return std::string();
    std::string name = open.back();
    open.pop_back();
    return name;
}

void GParser::SetResult(GTreeNode* root)
{
    State().result = root;
}

void GParser::SetTokenText(const char* text, std::size_t length)
{
    State().tokenText.assign(text, length);
}

std::wstring GParser::FunctionPartOfMessage()
{
    const std::string function = PopFunctionName();
    if (function.empty())
        return std::wstring();
    std::wstring localized =
        GMathEngine::ConvertEquationToLocalizedForm(GTextUtils::ConvertNarrowToWide(function) + L"(");
    if (!localized.empty())
        localized.pop_back();
    if (localized.empty())
        return std::wstring();

    // Only a function with a display name is described.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_sin");
    const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_last_function");
    bool known = false;
    for (unsigned index = first; index < end && !known; ++index)
        known = GTextUtils::GetStringByIndex(index) == localized;
    if (!known)
        return std::wstring();

    const std::wstring newLine = GCalcColumnSource::kDiagnosticLineSeparator;
    std::wstring part = newLine + newLine;
    part += GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_PARSE_FUNCTION_ERROR"),
                                   GTextUtils::GetStringByKey(L"ZUZI_PARSE_FUNCTION_ERROR_SUB"), localized);
    part += newLine;
    part += GTextUtils::GetStringByKey(L"ZUZI_PARSE_FUNCTION_SYNTAX");
    for (const std::wstring& line : DescriptionLines(localized))
        part += line + newLine;
    if (UsesDecimalComma())
        part += newLine + GTextUtils::GetStringByKey(L"ZUZI_COMMA_PARAMETER_WARNING");
    return part;
}

int GParser::ReportError()
{
    ParserState& state = State();
    state.failed = true;
    if (state.tokenText.empty())
        return 0;

    std::wstring message;
    const std::string& token = state.tokenText;
    if (GCalcColumnSource::IsColumnReferenceStart(static_cast<unsigned char>(token[0])))
    {
        const auto* column =
            dynamic_cast<const GColumn*>(GStdObject::GetObjectPtrFromID(GetColumnIDFromReference(token)));
        if (column)
            message = GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_PARSE_TOKEN_ERROR"),
                                             GTextUtils::GetStringByKey(L"ZUZI_PARSE_TOKEN_ERROR_SUB"),
                                             L"\"" + column->GetName() + L"\"");
    }
    if (message.empty())
        message = GTextUtils::GetStringByKey(L"ZUZI_PARSE_TOKEN_ERROR_MISSING_ARG");
    message += FunctionPartOfMessage();
    state.errorText = message;
    return 1;
}

int yyerror(const char* message)
{
    // The grammar's own text ("syntax error", "memory exhausted") is not shown.
    (void)message;
    return GParser::ReportError();
}
