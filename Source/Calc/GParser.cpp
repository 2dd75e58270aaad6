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
#include <bitset>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>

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
    // Into the scanner's buffer, which holds the token until the next one
    // is scanned: an error is reported on the token last scanned.
    std::string_view tokenText;
    // The texts of the name and column tokens scanned, one after another.
    std::string storedTexts;
    // The names classified in this parse, with their node types: a long
    // equation names its few variables and coefficients millions of times.
    // A name's type cannot change within a parse (the coefficient list only
    // grows, and a full list stays full).
    std::vector<std::pair<std::string, int>> classified;
};

// Names beyond these are classified afresh each time: the list stays short
// to search, whatever the text names.
constexpr std::size_t kMostClassifiedNames = 32;

ParserState& State()
{
    static ParserState state;
    return state;
}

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
    ResetState(std::move(input));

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
    state.classified.clear();
    state.tokenText = std::string_view();
    state.storedTexts.clear();
    state.storedTexts.shrink_to_fit();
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

void GParser::ResetState(std::string input)
{
    ParserState& state = State();
    state.input = std::move(input);
    state.readPosition = 0;
    state.result = nullptr;
    state.coefficientNames.clear();
    state.errorText.clear();
    state.failed = false;
    // The nodes of an earlier parse belong to its caller's tree.
    GTreeNode::ClearCreatedNodes();
    state.openFunctions.clear();
    state.tokenText = std::string_view();
    state.classified.clear();
    state.storedTexts.clear();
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
    const double value = GTextUtils::ConvertNarrowStringToNumber(text);
    // The scanner hands on only the forms of a number, unsigned, so the one
    // that reads as no number is beyond the largest double: infinity, as a
    // calculation that overflows gives.
    return std::isnan(value) ? std::numeric_limits<double>::infinity() : value;
}

int GParser::LookUpFunction(std::string_view name, int* nodeType)
{
    // The functions by their English names, made once for the string tables
    // loaded: every name of an equation is looked up, and a long equation
    // holds millions. Most names are no function's: the first byte and the
    // length of every function's name turn those away before hashing.
    struct SHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    struct SNames
    {
        bool built = false;
        unsigned generation = 0;
        std::unordered_map<std::string, const GMathEngine::SFunction*, SHash, std::equal_to<>> functions;
        std::bitset<256 * 64> starts;
    };
    static SNames names;
    auto startKey = [](std::string_view text)
    { return static_cast<unsigned char>(text[0]) * 64 + std::min<std::size_t>(text.size(), 63); };
    if (!names.built || names.generation != GTextUtils::GetStringTableGeneration())
    {
        names.functions.clear();
        names.starts.reset();
        // Two functions of one name: the first in the table is meant.
        for (const GMathEngine::SFunction& function : GMathEngine::GetFunctions())
        {
            const auto [entry, added] =
                names.functions.emplace(GTextUtils::GetNarrowStringByKey(function.englishKey), &function);
            if (added && !entry->first.empty())
                names.starts.set(startKey(entry->first));
        }
        names.generation = GTextUtils::GetStringTableGeneration();
        names.built = true;
    }
    if (!name.empty() && !names.starts.test(startKey(name)))
        return 0;
    const auto found = names.functions.find(name);
    if (found == names.functions.end())
        return 0;
    State().openFunctions.emplace_back(name);
    if (nodeType)
        *nodeType = found->second->type;
    return found->second->arity;
}

int GParser::ClassifyIdentifier(const std::string& name)
{
    ParserState& state = State();
    for (const auto& [known, type] : state.classified)
        if (known == name)
            return type;
    const int type = ClassifyNewIdentifier(name);
    if (state.classified.size() < kMostClassifiedNames)
        state.classified.emplace_back(name, type);
    return type;
}

int GParser::ClassifyNewIdentifier(const std::string& name)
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
    State().tokenText = std::string_view(text, length);
}

SParsedText GParser::StoreTokenText(const char* text, std::size_t length)
{
    // A column token may end in a NUL byte, which ends its text.
    length = strnlen(text, length);
    std::string& store = State().storedTexts;
    const SParsedText stored{store.size(), length};
    store.append(text, length);
    return stored;
}

std::string_view GParser::GetStoredText(SParsedText text)
{
    return std::string_view(State().storedTexts).substr(text.offset, text.length);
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
    const std::string token(state.tokenText);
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

void GParser::ReportDepthError()
{
    ParserState& state = State();
    state.failed = true;
    state.errorText = GTextUtils::GetStringByKey(L"ZUZI_PARSE_TOO_DEEP");
}

int yyerror(const char* message)
{
    // The grammar's own text is not shown. Its stack runs out only on a text
    // nested past the stack's limit, which is no typo either.
    if (message && std::strcmp(message, "memory exhausted") == 0)
    {
        GParser::ReportDepthError();
        return 1;
    }
    return GParser::ReportError();
}
