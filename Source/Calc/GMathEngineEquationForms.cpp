// The forms of an equation: the user's (localized function and constant
// names, the user's decimal mark) and the internal one the parser reads and
// documents store (English names, "." as the mark); the fix-up of model
// equations; and the checks that turn a bad equation into a message.
//
// Every rewrite step first hides what it must not touch behind tokens of its
// own: quoted column names (a column may be named "sin" or "x") and function
// names with their opening parenthesis. The tokens start and end with a
// double quote, so no rewrite reads their digits as numbers.
#include "GMathEngine.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GNameReplacer.h"
#include "GParser.h"
#include "GPreferences.h"
#include "GQZTData.h"
#include "GQuotedNames.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUtils.h"

#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace
{
// The preferences' decimal mark; "." without a brain.
wchar_t UserDecimalMark()
{
    const GApplicationBrain* brain = GetAppBrain();
    const GPreferences* prefs = brain ? brain->GetPreferences() : nullptr;
    return prefs ? prefs->GetDecimalSeparator() : L'.';
}

// True while the open document saves under a decimal mark other than ".".
bool DocumentSavesWithChangedMark()
{
    const GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    return document && document->GetDecimalMarkChanged();
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The key's text with every occurrence of the sub-key's text replaced by the value.
std::wstring MessageWith(const wchar_t* key, const wchar_t* subKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key), GTextUtils::GetStringByKey(subKey), value);
}
} // namespace

// --- Hiding column and function names ---

std::wstring GMathEngine::MakeColumnReference(unsigned index)
{
    return L"\";" + std::to_wstring(index) + L"\"";
}

std::wstring GMathEngine::MakeFunctionPlaceholder(unsigned index)
{
    return L"\"?" + std::to_wstring(index) + L"\"";
}

std::wstring GMathEngine::ReplaceColumnNames(std::wstring text, std::vector<std::wstring>* names,
                                             bool makeReferences)
{
    if (names)
        names->clear();
    const GApplicationBrain* brain = GetAppBrain();
    const GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!GUtils::Assert(world != nullptr, __FILE__, "GMathEngine::ReplaceColumnNames", __LINE__))
        return text;

    // Without a list the references could not be restored: they are deleted.
    const bool references = makeReferences && names;
    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR");
    // One pass over the quoted texts, each looked up once however often it
    // comes: its place in the list, or none for a text that names no column
    // (asked of every column for every name and rewritten each time, the
    // equations of a document of many columns took the square of them to read).
    unsigned count = 0;
    return GQuotedNames::Replace(
        text,
        [&](const std::wstring& name) -> std::optional<std::wstring>
        {
            // A name never holds the separator: one that does is qualified.
            const bool column = separator.empty() || name.find(separator) == std::wstring::npos
                                    ? world->IsColumnName(name)
                                    : dynamic_cast<GColumn*>(world->GetDataObjectByFullName(name)) != nullptr;
            if (!column)
                return std::nullopt;
            const unsigned index = count++;
            if (names)
                names->push_back(L"\"" + name + L"\"");
            return references ? MakeColumnReference(index) : std::wstring();
        });
}

std::wstring GMathEngine::RestoreColumnNames(std::wstring text, const std::vector<std::wstring>& names)
{
    for (std::size_t k = 0; k < names.size(); ++k)
        GTextUtils::ReplaceAllInPlace(text, MakeColumnReference(static_cast<unsigned>(k)), names[k]);
    return text;
}

std::vector<std::wstring> GMathEngine::GetFunctionNameList()
{
    std::vector<std::wstring> list;
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_sin");
    const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_last_function");
    for (unsigned index = first; index < end; ++index)
    {
        // A name left empty in a translation would make every parenthesis a
        // function's.
        const std::wstring name = GTextUtils::GetStringByIndex(index);
        if (!name.empty())
            list.push_back(name + L"(");
    }
    // Longest first, so that a name ending another (sin in asin) is replaced
    // only after the longer one.
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (list[i].size() < list[j].size())
                std::swap(list[i], list[j]);
    return list;
}

namespace
{
// Function names to their placeholders and back, each in one pass over the
// text (a pass per name made long equations slow); made again when the list
// changes (another string table).
struct FunctionNameReplacers
{
    std::vector<std::wstring> list;
    GNameReplacer hide;
    GNameReplacer restore;
};
std::mutex sFunctionNameMutex;

std::wstring ReplaceFunctionNames(std::wstring text, bool hide)
{
    static FunctionNameReplacers replacers;
    std::vector<std::wstring> list = GMathEngine::GetFunctionNameList();
    std::lock_guard<std::mutex> lock(sFunctionNameMutex);
    if (list != replacers.list || replacers.list.empty())
    {
        std::vector<std::wstring> placeholders;
        for (std::size_t i = 0; i < list.size(); ++i)
            placeholders.push_back(GMathEngine::MakeFunctionPlaceholder(static_cast<unsigned>(i)));
        replacers.hide = GNameReplacer(list, placeholders, false);
        replacers.restore = GNameReplacer(placeholders, list, false);
        replacers.list = std::move(list);
    }
    return (hide ? replacers.hide : replacers.restore).Replace(std::move(text));
}
} // namespace

std::wstring GMathEngine::HideFunctionNames(std::wstring text)
{
    return ReplaceFunctionNames(std::move(text), true);
}

std::wstring GMathEngine::RestoreFunctionNames(std::wstring text)
{
    return ReplaceFunctionNames(std::move(text), false);
}

// --- The two forms ---

std::wstring GMathEngine::ConvertEquationToInternalForm(const std::wstring& equation)
{
    std::vector<std::wstring> columns;
    // Each step takes the text over: long equations are not copied at every step.
    std::wstring text = ReplaceColumnNames(equation, &columns, true);
    text = GTextUtils::ConvertFunctionNamesToEnglish(std::move(text));
    // A document being saved under a decimal comma writes its equations with it.
    const wchar_t mark = DocumentSavesWithChangedMark() ? L',' : UserDecimalMark();
    // The function names are hidden only from the steps below; with English
    // constants and "." as the mark there is nothing to hide them from.
    if (mark == L'.' && GTextUtils::ConstantNamesAreEnglish())
        return RestoreColumnNames(std::move(text), columns);
    text = HideFunctionNames(std::move(text));
    text = GTextUtils::ConvertConstantNamesToEnglish(std::move(text));

    // Only a mark followed by a digit is a decimal mark: with a comma as the
    // mark, an argument separator is a comma and a space.
    if (mark != L'.')
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == mark && IsDigit(text[i + 1]))
                text[i] = L'.';

    text = RestoreFunctionNames(std::move(text));
    return RestoreColumnNames(std::move(text), columns);
}

std::wstring GMathEngine::ConvertEquationToLocalizedForm(const std::wstring& equation)
{
    std::vector<std::wstring> columns;
    std::wstring text = ReplaceColumnNames(equation, &columns, true);
    text = GTextUtils::ConvertFunctionNamesToLocalized(std::move(text));
    text = HideFunctionNames(std::move(text));
    text = GTextUtils::ConvertConstantNamesToLocalized(std::move(text));

    // Only a point directly before a digit is a decimal point, as on the way
    // back: any other point (an ellipsis, "5.)") stays, so that an equation
    // read and written again under a decimal comma comes back as it was.
    // A mark already there before a digit separates arguments ("max2(x,2)"):
    // under that mark it is followed by a space, as the user would type it,
    // or the way back would read it as a decimal mark.
    const wchar_t mark = UserDecimalMark();
    if (mark != L'.')
    {
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == mark && IsDigit(text[i + 1]))
                text.insert(i + 1, 1, L' ');
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == L'.' && IsDigit(text[i + 1]))
                text[i] = mark;
    }

    text = RestoreFunctionNames(std::move(text));
    return RestoreColumnNames(std::move(text), columns);
}

// --- Model equations ---

bool GMathEngine::FixupEquationString(std::wstring& equation, int mode, const std::wstring& variableName)
{
    (void)mode;
    std::vector<std::wstring> columns;
    std::wstring text = ReplaceColumnNames(equation, &columns, true);
    GTextUtils::ReplaceAllInPlace(text, L"...", std::wstring());
    text = HideFunctionNames(text);

    // Implicit multiplication: 2x, A+Bx, 3.5x and 2(x+1) get their "*". A
    // variable behind two letters or digits (123x, AB x) is taken as part of
    // a name or number, and one behind a placeholder (a function's
    // parenthesis) or a quote as an argument.
    const wchar_t upper = variableName.empty() ? L'\0' : variableName[0];
    const wchar_t lower = variableName.empty() ? L'\0' : GUtils::ConvertToLowercase(variableName)[0];
    // Spaces between an operator and what follows it do not make a product:
    // A + x and atan2(A, x) stay as they are.
    auto operatorBefore = [&text](std::size_t p)
    {
        while (p > 0 && text[p - 1] == L' ')
            --p;
        return p == 0 || IsOperatorChar(text[p - 1]);
    };
    for (std::size_t p = 1; p < text.size(); ++p)
    {
        if (!variableName.empty() && (text[p] == upper || text[p] == lower))
        {
            if (!operatorBefore(p))
            {
                if (p <= 2)
                    text.insert(p, 1, L'*');
                else
                {
                    const wchar_t c2 = text[p - 2];
                    if (!IsAlphaNumericChar(c2) && c2 != L'"')
                        text.insert(p, 1, L'*');
                }
            }
        }
        if (text[p] == L'(' && text[p - 1] != L'"' && !operatorBefore(p))
            text.insert(p, 1, L'*');
    }

    text = RestoreFunctionNames(text);
    // One space after each argument separator, unless the comma is the
    // decimal mark (then a comma and a space already separate arguments).
    if (UserDecimalMark() != L',' && !DocumentSavesWithChangedMark())
    {
        GTextUtils::ReplaceAllInPlace(text, L",", L", ");
        GTextUtils::ReplaceAllInPlace(text, L",  ", L", ");
    }
    equation = RestoreColumnNames(text, columns);
    return true;
}

bool GMathEngine::IsOperatorChar(wchar_t c)
{
    return c == L'^' || c == L'*' || c == L'/' || c == L'+' || c == L'-' || c == L'(' || c == L',';
}

bool GMathEngine::IsAlphaNumericChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || IsDigit(c);
}

// --- Checks ---

std::wstring GMathEngine::CheckUnmatchedQuote(const std::wstring& equation)
{
    std::size_t quotes = 0;
    for (wchar_t c : equation)
        if (c == L'"')
            ++quotes;
    if (quotes % 2 == 0)
        return std::wstring();
    return GTextUtils::GetStringByKey(L"ZUZI_UNMATCHED_QUOTE") + equation.substr(0, equation.find(L'"') + 1);
}

std::wstring GMathEngine::CheckMismatchedParen(const std::wstring& equation)
{
    std::vector<std::size_t> open;
    bool insideQuotes = false;
    bool found = false;
    std::size_t error = 0;
    for (std::size_t i = 0; i < equation.size() && !found; ++i)
    {
        const wchar_t c = equation[i];
        if (c == L'"')
            insideQuotes = !insideQuotes;
        else if (insideQuotes)
            continue;
        else if (c == L'(')
            open.push_back(i);
        else if (c == L')')
        {
            if (open.empty())
            {
                error = i;
                found = true;
            }
            else
                open.pop_back();
        }
    }
    // The earliest parenthesis still open.
    if (!found && !open.empty())
    {
        error = open.front();
        found = true;
    }
    if (!found)
        return std::wstring();
    return GTextUtils::GetStringByKey(L"ZUZI_MISMATCHED_PAREN") + equation.substr(0, error + 1);
}

std::wstring GMathEngine::CheckColumnReferences(const std::wstring& equation)
{
    // Every known reference deleted, a quote left opens a name no column has.
    const std::wstring rest = ReplaceColumnNames(equation, nullptr, false);
    const std::size_t quote = rest.find(L'"');
    if (quote == std::wstring::npos)
        return std::wstring();
    const std::size_t close = rest.find(L'"', quote + 1);
    const std::wstring name = rest.substr(quote + 1, close == std::wstring::npos ? std::wstring::npos
                                                                                 : close - quote - 1);
    return MessageWith(L"ZUZI_ERROR_IN_EXPRESSION_STRING", L"ZUZI_ERROR_IN_EXPRESSION_STRING_SUB1", name);
}

std::wstring GMathEngine::CheckCalcColumnEquation(const std::wstring& equation)
{
    if (equation.empty())
        return GTextUtils::GetStringByKey(L"ZUZI_EXPRESSION_IS_EMPTY");
    std::wstring message = CheckUnmatchedQuote(equation);
    if (message.empty())
        message = CheckColumnReferences(equation);
    if (message.empty())
        message = CheckMismatchedParen(equation);
    return message;
}

std::wstring GMathEngine::CheckModelEquation(const std::wstring& equation, const std::wstring& variableName)
{
    if (equation.empty())
        return GTextUtils::GetStringByKey(L"ZUZI_EXPRESSION_IS_EMPTY");
    if (equation.find(L'"') != std::wstring::npos)
        return GTextUtils::GetStringByKey(L"ZUZI_FUNCTION_SHOULD_NOT_HAVE_QUOTES");
    std::wstring message = CheckMismatchedParen(equation);
    if (!message.empty())
        return message;

    GTreeNode* tree = GParser::ParseFunctionEquation(equation, variableName);
    if (!tree)
        return GTextUtils::GetStringByKey(L"ZUZI_GENERAL_PARSER_ERROR");
    // The tree is this check's alone: the parser's list must not keep its
    // nodes once it is deleted below.
    GTreeNode::ClearCreatedNodes();

    bool valid = true;
    GTreeNode::IsTreeValid(tree, &valid);
    std::wstring function;
    bool containsVariable = false;
    if (!valid)
        message = GTextUtils::GetStringByKey(L"ZUZI_TOO_MANY_COEFFICIENTS");
    else if (GTreeNode::GetNonDifferentiableFunctionName(tree, function), !function.empty())
        message = MessageWith(L"ZUZI_NON_DIFF_FUNCTION", L"ZUZI_NON_DIFF_FUNCTION_SUB", function);
    else if (GTreeNode::ContainsVariable(tree, containsVariable), !containsVariable)
        message = MessageWith(L"ZUZI_NO_VARIABLE", L"ZUZI_NO_VARIABLE_SUB", variableName);
    GTreeNode::DeleteTree(tree);
    return message;
}
