// GFunctionModel: its FunctionModel element in documents.
#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFunctionModel.h"
#include "GMathEngine.h"
#include "GMessageIds.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUtils.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace
{
GDocument* OpenDocument()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDocument() : nullptr;
}

bool IsNonFiniteWord(const std::wstring& token, double* value)
{
    const std::wstring lower = GUtils::ConvertToLowercase(token);
    if (lower.find(L"nan") != std::wstring::npos)
    {
        *value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (lower.find(L"inf") != std::wstring::npos)
    {
        *value = (lower[0] == L'-' ? -1.0 : 1.0) * std::numeric_limits<double>::infinity();
        return true;
    }
    return false;
}
} // namespace

int GFunctionModel::Message(int message, void* data)
{
    if (message == Msg::kWriteBlock) // write yourself
    {
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    }
    return GQZTData::Message(message, data);
}

void GFunctionModel::WriteNumberList(std::wostream& stream, int tag, const std::vector<double>& values) const
{
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    GFileIO::WriteStartTag(stream, tag, false);
    stream << values.size() << space;
    for (double value : values)
        stream << value << space;
    GFileIO::WriteEndTag(stream, tag, false);
}

void GFunctionModel::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagFunctionModel, true);
    GQZTData::WriteToXDUDStream(stream);
    GFileIO::WriteDouble(stream, T::kTagFunctionModelPower, mPower);
    GFileIO::WriteDouble(stream, T::kTagFunctionModelDegree, mDegree);
    std::wstring equation;
    if (GTreeNode* tree = GParser::ParseFunctionEquation(
            mExpression, GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_EQ_VAR_SUB")))
    {
        GTreeNode::TreeToString(tree, equation, true, false, false, 0.0);
        GTreeNode::DeleteTree(tree);
    }
    GFileIO::WriteTag(stream, T::kTagFunctionModelString, equation);
    GFileIO::WriteFlag(stream, T::kTagFunctionModelLinear, mLinear);
    GFileIO::WriteInt(stream, T::kTagFunctionModelType, mModelType);
    WriteNumberList(stream, T::kTagFunctionCoefficientArray, mCoefficients);
    WriteNumberList(stream, T::kTagFunctionCoefficientUncertaintyArray, mUncertainties);
    GFileIO::WriteInt(stream, T::kTagFunctionModelInvalidDataFlags, mInvalidDataFlags);
    std::wstring names;
    for (const std::wstring& name : mParameterNames)
        names += name + L"\n";
    GFileIO::WriteTag(stream, T::kTagFunctionModelParameterNames, names);
    GFileIO::WriteFlag(stream, T::kTagFunctionModelTimeOffset, mTimeOffsetOn);
    GFileIO::WriteDouble(stream, T::kTagFunctionModelTimeOffsetValue, mTimeOffset);
    GFileIO::WriteEndTag(stream, T::kTagFunctionModel, true);
}

// A stored list is trusted no further than it goes: its count is only an
// upper bound, so that a short list or a huge count can neither leave the
// model with fewer coefficients than its type reads nor allocate without end.
std::vector<double> GFunctionModel::ReadNumberList(std::wstring text, double nonFinite)
{
    text = GTextUtils::ReplaceAll(text, L",", L".");
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());
    std::vector<double> values;
    std::wstring token;
    if (!(stream >> token))
        return values;
    double count = 0.0;
    if (!GTextUtils::ParseNumberText(token, &count) || !(count >= 1.0))
        return values;
    while (static_cast<double>(values.size()) < count && stream >> token)
    {
        double value = 0.0;
        if (!IsNonFiniteWord(token, &value) && !GTextUtils::ParseNumberText(token, &value))
            break;
        values.push_back(std::isfinite(value) ? value : nonFinite);
    }
    return values;
}

void GFunctionModel::ReparseExpression()
{
    GTreeNode* tree =
        GParser::ParseFunctionEquation(mExpression, GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_EQ_VAR_SUB"));
    if (!tree)
    {
        DeleteSelf();
        return;
    }
    DeleteTrees();
    mExpressionTree = tree;
    BuildDerivativeTrees();
    FitVectorsToCount();
}

bool GFunctionModel::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO::ETag;
    switch (tag)
    {
    case T::kTagFunctionModelLinear:
        mLinear = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    case T::kTagFunctionModelType:
    {
        int type = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        // A model never set up is written with type -1 and no equation: it
        // reads back the same, rather than being taken for a broken equation
        // and deleted (with the fit box that names it left without a model).
        if (type == -1 && mExpression.empty() && !mInitialized)
            return true;
        if (GDocument* document = OpenDocument())
        {
            if (document->GetCreatorApp() == -1)
                document->SetCreatorApp(0);
            // Such files numbered the types from the cubic on two lower; any
            // other code is taken as it stands.
            if (document->IsReadingFileOlderThan(L"1.4", L"3.4", L"3.4") && type >= 4 && type <= 16)
                type += 2;
        }
        // Setting the type names the model after its equation; a name the
        // document holds is the one the user knew it by (the equation is
        // read in the default variable, and a second model of the same
        // equation would come back with a counter), so it stays.
        const std::wstring storedName = GetName();
        // The linear flag is written before the type, whose set-up clears
        // it: the flag read stays.
        const bool linear = mLinear;
        SetModelType(type);
        mLinear = linear;
        if (!storedName.empty() && GetName() != storedName)
            SetName(storedName, true);
        mInitialized = true;
        ReparseExpression();
        return true;
    }
    case T::kTagFunctionCoefficientArray:
        mCoefficients = ReadNumberList(reader.GetTagContent(tag), 1.0);
        FitVectorsToCount();
        return true;
    case T::kTagFunctionCoefficientUncertaintyArray:
        mUncertainties = ReadNumberList(reader.GetTagContent(tag), kFailedValue);
        FitVectorsToCount();
        return true;
    case T::kTagFunctionModelPower:
    {
        const double v = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        mPower = std::isfinite(v) ? v : 1.0;
        if (mPower < 0.0)
            mInvalidDataFlags |= kInvalidAtZero;
        return true;
    }
    case T::kTagFunctionModelDegree:
    {
        const double v = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        mDegree = std::isfinite(v) ? v : 1.0;
        return true;
    }
    case T::kTagFunctionModelInvalidDataFlags:
        mInvalidDataFlags = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        return true;
    case T::kTagFunctionModelString:
    {
        const std::wstring content = reader.GetTagContent(tag);
        mExpression = GMathEngine::ConvertEquationToInternalForm(content);
        GTreeNode* tree = GParser::ParseFunctionEquation(
            mExpression, GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_EQ_VAR_SUB"));
        if (tree)
            GTreeNode::DeleteTree(tree);
        else if (GDocument* document = OpenDocument())
        {
            std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_BAD_FUNCTION_FORMAT_STRING");
            text = GTextUtils::ReplaceAll(
                text, GTextUtils::GetStringByKey(L"ZUZI_BAD_FUNCTION_FORMAT_STRING_TAG_SUB"),
                GFileIO::GetTagName(tag));
            text = GTextUtils::ReplaceAll(
                text, GTextUtils::GetStringByKey(L"ZUZI_BAD_FUNCTION_FORMAT_STRING_CONTENT_SUB"), content);
            document->SetReadErrorText(text);
        }
        return true;
    }
    case T::kTagFunctionModelParameterNames:
    {
        mParameterNames.clear();
        std::wistringstream lines(GTextUtils::OSConvertLineEndings(reader.GetTagContent(tag)));
        std::wstring line;
        while (GTextUtils::OSGetLine(lines, line))
            if (!line.empty())
                mParameterNames.push_back(line);
        return true;
    }
    case T::kTagFunctionModelTimeOffset:
        mTimeOffsetOn = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    case T::kTagFunctionModelTimeOffsetValue:
        mTimeOffset = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        return true;
    default:
        return GQZTData::ProcessTag(reader, tag);
    }
}
