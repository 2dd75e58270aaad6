// Tables of equations of the column-function library evaluated over input
// columns, each with the value and the message it must give. The fixture
// makes the brain and shows messages plainly: "col 2 AND" is the
// should-be-a-column kind for the second argument of AND.
#pragma once

#include "BrainFixture.h"
#include "GMathEngine.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GTreeValue.h"
#include "SColumnValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FunctionCaseFixture : public BrainFixture
{
protected:
    // The functions whose names the messages show, by their name keys
    // without "ZUZI_".
    explicit FunctionCaseFixture(std::initializer_list<const char*> functions)
    {
        Brain();
        GMathEngine::SetLastErrorText(L"");
        const std::pair<const char*, const char*> kinds[] = {
            {"ZUZI_ARGUMENT_SHOULD_BE_COLUMN", "col"},
            {"ZUZI_ARGUMENT_SHOULD_BE_REAL", "real"},
            {"ZUZI_ARGUMENT_SHOULD_BE_POSITIVE", "pos"},
            {"ZUZI_ARGUMENT_SHOULD_BE_INTEGER", "int"},
            {"ZUZI_ARGUMENT_SHOULD_BE_POSITIVE_INTEGER", "posint"},
            {"ZUZI_ARGUMENT_CANNOT_BE_ZERO", "zero"},
            {"ZUZI_ARGUMENT_CANNOT_BE_NEGATIVE", "neg"},
            {"ZUZI_BAD_COLUMN_NAME", "badname"},
            {"ZUZI_ARGUMENT_TOO_MANY_ROWS", "rows"},
        };
        for (const auto& [key, word] : kinds)
            SetSetting(key, std::string(word) + " #N @F");
        SetSetting("ZUZI_WRONG_ARGUMENT_NUMBER_SUB", "#N");
        SetSetting("ZUZI_WRONG_ARGUMENT_SUB", "@F");
        const char* ordinals[] = {"FIRST", "SECOND_NUM", "THIRD", "FOURTH", "FIFTH"};
        for (int i = 0; i < 5; ++i)
            SetSetting(std::string("ZUZI_") + ordinals[i], std::to_string(i + 1));
        for (const char* name : functions)
            SetSetting(std::string("ZUZI_") + name, name);
    }
    ~FunctionCaseFixture() override { GMathEngine::SetLastErrorText(L""); }
};

// A number, or a column of values; NaN matches NaN, the sign of 0 counts,
// and values are equal unless a tolerance is given.
struct Expected
{
    bool scalar;
    std::vector<double> values;
    double tolerance = 0;
};

inline Expected Num(double value)
{
    return {true, {value}};
}

inline Expected Col(std::vector<double> values, double tolerance = 0)
{
    return {false, std::move(values), tolerance};
}

struct Case
{
    std::wstring equation;
    Expected expected;
    // The message the call leaves; none when empty.
    std::wstring message = L"";
};

inline GTreeValue EvaluateEquation(const std::wstring& equation, const std::vector<SColumnValues>& columns)
{
    const std::shared_ptr<GTreeNode> tree = GTreeNode::ShareTree(GParser::ParseEquation(equation));
    GTreeNode::ClearCreatedNodes();
    EXPECT_NE(nullptr, tree) << GTextUtils::ConvertWideToNarrow(equation);
    GTreeValue result;
    if (tree)
        GTreeNode::EvaluateTree(tree.get(), columns, &result);
    return result;
}

inline void ExpectCase(const Case& c, const std::vector<SColumnValues>& columns)
{
    const std::string what = GTextUtils::ConvertWideToNarrow(c.equation);
    GMathEngine::SetLastErrorText(L"");
    const GTreeValue actual = EvaluateEquation(c.equation, columns);
    EXPECT_EQ(c.message, GMathEngine::GetLastErrorText()) << what;
    ASSERT_EQ(c.expected.scalar, actual.IsScalar) << what;
    const std::vector<double> values = actual.IsScalar ? std::vector<double>{actual.Scalar} : actual.Values;
    ASSERT_EQ(c.expected.values.size(), values.size()) << what;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const double e = c.expected.values[i];
        if (std::isnan(e))
            EXPECT_TRUE(std::isnan(values[i])) << what << " [" << i << "] is " << values[i];
        else if (c.expected.tolerance > 0)
            EXPECT_NEAR(e, values[i], c.expected.tolerance) << what << " [" << i << "]";
        else
        {
            EXPECT_EQ(e, values[i]) << what << " [" << i << "]";
            EXPECT_EQ(std::signbit(e), std::signbit(values[i])) << what << " [" << i << "] sign";
        }
    }
}

inline void ExpectCases(const std::vector<Case>& cases, const std::vector<SColumnValues>& columns)
{
    for (const Case& c : cases)
        ExpectCase(c, columns);
}
