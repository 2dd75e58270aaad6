// GTreeNode: the operations that read a tree without evaluating it (its
// text, the names and columns it uses, the rows a live value needs) and those
// that rewrite its references in place.
#include "GTreeNode.h"

#include "GMathEngine.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GParser.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>

namespace
{
// The display key of each function type; null for the codes that are no
// function and for a function known by its English name only. The string
// tables keep these keys in type order from ZUZI_sin on, and their
// "_ENGLISH" twins in the same order.
const wchar_t* FunctionKey(int type)
{
    const GMathEngine::SFunction* function = GMathEngine::FindFunction(type);
    return function ? function->nameKey : nullptr;
}

// The function's name in the user's language or in English, found by its
// key's distance from ZUZI_sin in the run of display names or of their twins.
std::wstring FunctionName(int type, bool english)
{
    // TTest has no display name; an equation holding it is stored and read
    // back through its English name, in both forms.
    if (type == GTreeNode::kTypeTTest)
        return GTextUtils::GetStringByKey(L"ZUZI_TTest_ENGLISH");
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_sin");
    const unsigned base = english ? GTextUtils::GetStringIndexByKey(L"ZUZI_sin_ENGLISH") : first;
    return GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(FunctionKey(type)) - first + base);
}

bool IsCoefficient(int type)
{
    return type >= GTreeNode::kTypeCoefficient1 && type <= GTreeNode::kTypeCoefficient6;
}

bool IsFunction(const GTreeNode* node)
{
    return GTreeNode::IsDifferentiableFunction(node) || GTreeNode::IsNonDifferentiableFunction(node);
}

// A column ID held in a node's value, truncated toward zero; 0 (no column)
// for a value no ID can have.
int ToColumnID(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return 0;
    return static_cast<int>(value);
}

// The constant index written after the first character of a reference name.
int ConstantIndex(const std::string& name)
{
    return GTextUtils::ConvertStringToInteger(GTextUtils::ConvertNarrowToWide(name.substr(1)));
}

std::vector<SMathConstant> DocumentConstants()
{
    const GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    return document ? document->GetMathConstants() : std::vector<SMathConstant>();
}

// A number as equation text that reads back as the same value. "#NAN" is the
// missing value's literal in both forms (the user form is converted to the
// internal form before it is parsed). An infinity is written as a product
// that overflows to it, its numbers as they print, so that the text read back
// prints the same.
std::wstring NumberText(double value, bool english)
{
    if (std::isnan(value))
        return L"#NAN";
    if (std::isinf(value))
        return value > 0 ? L"(1E+308*10)" : L"(-1E+308*10)";
    return GTextUtils::ConvertNumberToString(value, 3, 0, english);
}

// The time offset as a default wide stream writes it (six significant
// digits, the shorter of fixed and exponent notation), always with "." so
// that the text parses again whatever the user's locale.
std::wstring OffsetText(double offset)
{
    if (!std::isfinite(offset))
        return NumberText(offset, true);
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    stream << offset;
    return stream.str();
}
// How tightly a node's text holds together when it is parsed again: sums
// and differences, products and quotients, a leading minus (a negation, or a
// number printed with its sign), powers, and what is whole by itself.
enum EBinding
{
    kSumBinding = 1,
    kProductBinding,
    kMinusBinding,
    kPowerBinding,
    kWholeBinding
};

bool IsNegativeNumber(const GTreeNode* node)
{
    // An infinity prints inside parentheses already.
    return node->GetNodeType() == GTreeNode::kTypeNumber && node->GetName().empty() &&
           std::signbit(node->GetValue()) && !std::isnan(node->GetValue()) && !std::isinf(node->GetValue());
}

int Binding(const GTreeNode* node)
{
    if (!node)
        return kWholeBinding;
    switch (node->GetNodeType())
    {
    case GTreeNode::kTypeAdd:
    case GTreeNode::kTypeSubtract:
        return kSumBinding;
    case GTreeNode::kTypeMultiply:
    case GTreeNode::kTypeDivide:
        return kProductBinding;
    case GTreeNode::kTypePower:
        return kPowerBinding;
    case GTreeNode::kTypeNegation:
        return kMinusBinding;
    default:
        return IsNegativeNumber(node) ? kMinusBinding : kWholeBinding;
    }
}

// Whether the text ends in an operand that starts with a minus: a "^" after
// it would be taken into that operand.
bool EndsInLeadingMinus(const GTreeNode* node)
{
    for (; node; node = node->GetChild(1))
    {
        if (Binding(node) == kMinusBinding)
            return true;
        if (!GTreeNode::IsOperator(node))
            return false;
    }
    return false;
}

// Whether the operand of the operator (or negation) must be put in
// parentheses for its text to parse back as the same tree's value. "^" binds
// tighter than a leading minus and groups from the left; a leading minus on
// the right of an operator is read as the operand's own.
bool NeedsParentheses(const GTreeNode* parent, std::size_t index, const GTreeNode* child)
{
    if (!child)
        return false;
    const int type = parent->GetNodeType();
    const int binding = Binding(child);
    if (type == GTreeNode::kTypeNegation)
        return binding == kSumBinding;
    const int own = Binding(parent);
    if (index == 0)
        return binding < own || (type == GTreeNode::kTypePower && EndsInLeadingMinus(child));
    if (binding == kMinusBinding || binding == kWholeBinding)
        return false;
    if (binding < own)
        return true;
    // Equal binding on the right: only where regrouping changes the value.
    return binding == own && (type == GTreeNode::kTypeSubtract || type == GTreeNode::kTypeDivide ||
                              type == GTreeNode::kTypePower);
}
} // namespace

// --- Text ---

std::wstring GTreeNode::GetNodeTypeAsString(bool english, bool showTimeOffset, bool symbolicOffset,
                                            double offset) const
{
    static const wchar_t* const kSigns[] = {L"+", L"-", L"*", L"/", L"^"};
    std::wstring text;
    const int type = mNodeType;
    if (type >= kTypeAdd && type <= kTypePower)
        text = kSigns[type];
    else if (IsFunction(this))
        text = FunctionName(type, english);
    else if (IsCoefficient(type))
        text = GTextUtils::ConvertNarrowToWide(mName);
    else if (type == kTypeVariable)
    {
        const std::wstring name = GTextUtils::ConvertNarrowToWide(mName);
        if (!showTimeOffset)
            text = name;
        else if (symbolicOffset)
            text = L"(" + name + L"-" + name + GTextUtils::GetStringByKey(L"ZUZI_TIME_OFFSET_T0") + L")";
        else
            text = L"(" + name + L"-" + OffsetText(offset) + L")";
    }
    else if (type == kTypeNumber)
    {
        if (mName.empty())
            text = NumberText(mValue, english);
        else if (mName.size() > 1 && mName[0] == GCalcColumnSource::kMathConstantReferenceStart[0])
        {
            // A reference to a constant the document no longer has prints as nothing.
            const std::vector<SMathConstant> constants = DocumentConstants();
            const int index = ConstantIndex(mName);
            if (index >= 0 && static_cast<std::size_t>(index) < constants.size())
            {
                const std::wstring& name = constants[static_cast<std::size_t>(index)].name;
                text = english ? GTextUtils::GetEnglishStringFromLocalized(name) : name;
            }
        }
        else
            GUtils::Trace(L"Bad constant in GetNodeTypeAsString: " + GTextUtils::ConvertNarrowToWide(mName),
                          __FILE__, "GTreeNode::GetNodeTypeAsString", __LINE__);
    }
    else if (type == kTypeColumn)
    {
        if (mName.size() > 1)
        {
            const auto* column = dynamic_cast<const GColumn*>(
                GStdObject::GetObjectPtrFromID(GParser::GetColumnIDFromReference(mName)));
            if (column)
                text = L"\"" +
                       (mName[0] == GCalcColumnSource::kQualifiedColumnReferenceStart[0]
                            ? column->GetQualifiedName()
                            : column->GetName()) +
                       L"\"";
        }
    }
    else
        GUtils::Trace(L"Bad Node in GetNodeTypeAsString", __FILE__, "GTreeNode::GetNodeTypeAsString",
                      __LINE__);
    return text;
}

void GTreeNode::TreeToString(const GTreeNode* node, std::wstring& text, bool english, bool showTimeOffset,
                             bool symbolicOffset, double offset)
{
    if (!node)
        return;
    const int type = node->mNodeType;
    // An operand in parentheses where its text would otherwise be read back
    // as another equation (a negative base of a power, a tree made by the
    // program rather than the parser); elsewhere only where the tree holds a
    // parentheses node.
    const auto operand = [&](std::size_t index)
    {
        const GTreeNode* child = node->GetChild(index);
        const bool enclose = NeedsParentheses(node, index, child);
        if (enclose)
            text += L"(";
        TreeToString(child, text, english, showTimeOffset, symbolicOffset, offset);
        if (enclose)
            text += L")";
    };
    if (IsOperator(node))
    {
        operand(0);
        text += node->GetNodeTypeAsString(english, showTimeOffset, symbolicOffset, offset);
        operand(1);
    }
    else if (IsFunction(node))
    {
        // ", " between arguments: a comma user's decimal comma stays apart
        // from the argument separator when the text is parsed again.
        text += node->GetNodeTypeAsString(english, showTimeOffset, symbolicOffset, offset);
        text += L"(";
        for (std::size_t i = 0; i < node->mChildren.size(); ++i)
        {
            if (i > 0)
                text += L", ";
            TreeToString(node->mChildren[i], text, english, showTimeOffset, symbolicOffset, offset);
        }
        text += L")";
    }
    else if (type == kTypeParentheses)
    {
        text += L"(";
        TreeToString(node->GetChild(0), text, english, showTimeOffset, symbolicOffset, offset);
        text += L")";
    }
    else if (type == kTypeNegation)
    {
        text += L"-";
        operand(0);
    }
    else
        text += node->GetNodeTypeAsString(english, showTimeOffset, symbolicOffset, offset);
}

// --- Names and references ---

void GTreeNode::GetCoefficientNames(const GTreeNode* node, std::vector<std::wstring>* names)
{
    if (!GUtils::Assert(names != nullptr, __FILE__, "GTreeNode::GetCoefficientNames", __LINE__))
        return;
    if (!node)
        return;
    if (IsCoefficient(node->mNodeType))
    {
        const std::wstring name = GTextUtils::ConvertNarrowToWide(node->mName);
        if (std::find(names->begin(), names->end(), name) == names->end())
            names->push_back(name);
        return;
    }
    for (const GTreeNode* child : node->mChildren)
        GetCoefficientNames(child, names);
}

void GTreeNode::GetMathConstantNames(const GTreeNode* node, const std::vector<std::wstring>& allNames,
                                     std::vector<std::wstring>* names)
{
    if (!GUtils::Assert(names != nullptr, __FILE__, "GTreeNode::GetMathConstantNames", __LINE__))
        return;
    if (!node)
        return;
    if (node->mNodeType == kTypeNumber)
    {
        if (node->mName.empty())
            return;
        const int index = ConstantIndex(node->mName);
        if (index >= 0 && static_cast<std::size_t>(index) < allNames.size())
        {
            const std::wstring& name = allNames[static_cast<std::size_t>(index)];
            if (std::find(names->begin(), names->end(), name) == names->end())
                names->push_back(name);
        }
        else
            names->push_back(std::wstring()); // every time: the caller counts the missing ones
        return;
    }
    for (const GTreeNode* child : node->mChildren)
        GetMathConstantNames(child, allNames, names);
}

void GTreeNode::GetColumnIDs(const GTreeNode* node, std::vector<int>& ids)
{
    if (!node)
        return;
    const int type = node->mNodeType;
    if (type == kTypeColumn)
    {
        ids.push_back(ToColumnID(node->mValue));
        return;
    }
    if (type == kTypeDataSets || type == kTypeAnalysis)
    {
        // These work on the columns of every data set that share their
        // argument's name.
        bool found = false;
        const GTreeNode* argument = node->GetChild(0);
        if (argument && argument->mNodeType == kTypeColumn)
        {
            const auto* column =
                dynamic_cast<const GColumn*>(GStdObject::GetObjectPtrFromID(ToColumnID(argument->mValue)));
            if (column)
            {
                GApplicationBrain* brain = GetAppBrain();
                GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
                if (!GUtils::Assert(world != nullptr, __FILE__, "GTreeNode::GetColumnIDs", __LINE__))
                    return;
                const std::vector<int> named = world->GetColumnIDsByName(column->GetName());
                ids.insert(ids.end(), named.begin(), named.end());
                found = true;
            }
        }
        if (!found)
            ids.push_back(0);
    }
    for (const GTreeNode* child : node->mChildren)
        GetColumnIDs(child, ids);
}

void GTreeNode::GetNonDifferentiableFunctionName(const GTreeNode* node, std::wstring& name)
{
    if (!node)
        return;
    if (IsNonDifferentiableFunction(node))
    {
        name = node->GetNodeTypeAsString(false, false, false, 0.0);
        return;
    }
    for (const GTreeNode* child : node->mChildren)
        GetNonDifferentiableFunctionName(child, name);
}

void GTreeNode::ContainsVariable(const GTreeNode* node, bool& contains)
{
    if (!node)
        return;
    if (node->mNodeType == kTypeVariable)
        contains = true;
    for (const GTreeNode* child : node->mChildren)
        ContainsVariable(child, contains);
}

void GTreeNode::ContainsDataSetFunction(const GTreeNode* node, bool& contains)
{
    if (!node)
        return;
    if (node->mNodeType == kTypeDataSets || node->mNodeType == kTypeAnalysis)
        contains = true;
    for (const GTreeNode* child : node->mChildren)
        ContainsDataSetFunction(child, contains);
}

void GTreeNode::IsTreeValid(const GTreeNode* node, bool* valid)
{
    if (!GUtils::Assert(valid != nullptr, __FILE__, "GTreeNode::IsTreeValid", __LINE__))
        return;
    if (!node)
        return;
    if (node->mNodeType == kTypeUnset)
    {
        *valid = false;
        return;
    }
    for (const GTreeNode* child : node->mChildren)
        IsTreeValid(child, valid);
}

// --- Rewriting in place ---

void GTreeNode::UseConstantForCoefficient(GTreeNode* node, const SMathConstant& constant)
{
    int replacedType = kTypeUnset;
    ReplaceCoeficientToConstant(node, constant, replacedType);
    if (replacedType != kTypeUnset)
        RenumberCoefficientsAbove(node, replacedType);
}

void GTreeNode::ReplaceCoeficientToConstant(GTreeNode* node, const SMathConstant& constant, int& replacedType)
{
    if (!node)
        return;
    if (IsCoefficient(node->mNodeType))
    {
        if (GTextUtils::ConvertNarrowToWide(node->mName) != constant.name)
            return;
        const int index = GDocument::FindMathConstantIndex(DocumentConstants(), constant.name);
        if (index < 0)
            return;
        node->mName = "z" + GTextUtils::ConvertWideToNarrow(
                                GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(index)));
        GUtils::Assert(replacedType == kTypeUnset || replacedType == node->mNodeType, __FILE__,
                       "GTreeNode::ReplaceCoeficientToConstant", __LINE__);
        replacedType = node->mNodeType;
        node->mNodeType = kTypeNumber;
        node->mValue = constant.value;
        return;
    }
    for (GTreeNode* child : node->mChildren)
        ReplaceCoeficientToConstant(child, constant, replacedType);
}

void GTreeNode::RenumberCoefficientsAbove(GTreeNode* node, int type)
{
    if (!node)
        return;
    if (IsCoefficient(node->mNodeType))
    {
        if (node->mNodeType > type)
            --node->mNodeType;
        return;
    }
    for (GTreeNode* child : node->mChildren)
        RenumberCoefficientsAbove(child, type);
}

void GTreeNode::ChangeConstantIndex(GTreeNode* node, const std::map<int, int>* indexes)
{
    if (!GUtils::Assert(indexes != nullptr, __FILE__, "GTreeNode::ChangeConstantIndex", __LINE__))
        return;
    if (!node)
        return;
    if (node->mNodeType == kTypeNumber)
    {
        if (node->mName.empty())
            return;
        const auto found = indexes->find(ConstantIndex(node->mName));
        if (found == indexes->end())
            GUtils::Trace(L"Bad Constant!", __FILE__, "GTreeNode::ChangeConstantIndex", __LINE__);
        else
            node->mName =
                "z" + GTextUtils::ConvertWideToNarrow(GTextUtils::ConvertIntToString(found->second));
        return;
    }
    for (GTreeNode* child : node->mChildren)
        ChangeConstantIndex(child, indexes);
}

void GTreeNode::ChangeColumnID(GTreeNode* node, const std::pair<int, int>& ids)
{
    if (!node)
        return;
    if (node->mNodeType == kTypeColumn)
    {
        if (ToColumnID(node->mValue) != ids.first)
            return;
        node->mValue = ids.second;
        // The reference text names the column too: printing and the functions
        // that take a column by its reference read the ID from it, so it
        // follows the value (marker, new ID, the old closing characters).
        if (!node->mName.empty())
        {
            std::size_t digitsEnd = 1;
            while (digitsEnd < node->mName.size() && node->mName[digitsEnd] >= '0' &&
                   node->mName[digitsEnd] <= '9')
                ++digitsEnd;
            node->mName =
                node->mName.substr(0, 1) + std::to_string(ids.second) + node->mName.substr(digitsEnd);
        }
        return;
    }
    for (GTreeNode* child : node->mChildren)
        ChangeColumnID(child, ids);
}

// --- Rows a live value needs ---

int GTreeNode::GetFunctionWindow() const
{
    switch (mNodeType)
    {
    case kTypeSmoothAve:
    case kTypeSmoothSG:
    case kTypeDerivative:
    case kTypeDerivativeSG:
    case kTypeSecondDerivative:
    case kTypeSecondDerivativeSG:
    {
        // Without a document no calculated column asks; one row then.
        const GApplicationBrain* brain = GetAppBrain();
        const GDocument* document = brain ? brain->GetDocument() : nullptr;
        if (!document)
            return 1;
        return mNodeType <= kTypeSmoothSG ? document->GetNumSmoothingPoints()
                                          : document->GetNumDerivativePoints();
    }
    case kTypeDerivativeTimeShift:
    case kTypeSecondDerivativeTimeShift:
        return 3;
    case kTypeSum:
    case kTypeMean:
    case kTypeMedian:
    case kTypeStdDev:
    case kTypeMin:
    case kTypeMax:
    case kTypeDataSets:
    case kTypeAnalysis:
    case kTypeIntegral:
    case kTypeDelta:
    case kTypeNumRows:
    case kTypeStep:
    case kTypeStepColumnBased:
    case kTypeRandInt:
    case kTypeRandReal:
    case kTypeSubset:
    case kTypeConstant:
    case kTypeElectrophoresisInterpolate:
        return 0; // functions of a whole column
    default:
        return 1;
    }
}

void GTreeNode::GetTreeWindow(const GTreeNode* node, int& window)
{
    if (!node)
    {
        window = 1;
        return;
    }
    const int own = node->GetFunctionWindow();
    if (own == 0)
    {
        window = 0;
        return;
    }
    int widest = 1;
    for (const GTreeNode* child : node->mChildren)
    {
        int childWindow = 1;
        GetTreeWindow(child, childWindow);
        if (childWindow == 0)
        {
            window = 0;
            return;
        }
        widest = std::max(widest, childWindow);
    }
    // The rows are centred on the latest one: always an odd number.
    window = own + widest;
    if (window % 2 == 0)
        --window;
}

bool GTreeNode::IsFiniteNumber(double value)
{
    return std::isfinite(value);
}
