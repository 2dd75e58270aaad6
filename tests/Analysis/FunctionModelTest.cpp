// Equation models: their values and domains, the built-in equations of the
// string tables, set-up of built-in and user models, the names of
// coefficients and variable, the FunctionModel element, and the values and
// partial derivatives a fit asks of them.
#include "BrainFixture.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GCurveFitException.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "MessageRecords.h"
#include "OverriddenStringTables.h"
#include "ScopedCommaUser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Output variables are seeded with this before a call. A call that writes nothing then fails the
// comparison with a finite expected value, because no tolerance check holds for NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// CalculateValue gives this for an x or a coefficient outside the domain of a type, so the value
// table below expects it where the arithmetic alone might give a finite number.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// Expected texts are looked up by key and not spelled out, so they follow the string tables in
// use.
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Failure messages are built from narrow strings, so wide equation texts pass through here before
// they are streamed.
std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// The coefficient count of each built-in type.
constexpr unsigned kCounts[19] = {1, 2, 3, 4, 5, 6, 2, 1, 1, 1, 2, 3, 2, 2, 2, 3, 4, 2, 4};

// Each built-in type's formula, written out independently of the model.
using Formula = std::function<double(const std::vector<double>&, double, double)>;
// The index is the model type, 0 to 18, in the order of kCounts. The arguments are the
// coefficients, x and the fixed power; the power is read by types 7 and 10 and left unnamed in the
// others. A type added to the list needs an entry in kCounts at the same position.
const std::vector<Formula>& Formulas()
{
    static const std::vector<Formula> formulas = {
        [](const auto& c, double x, double) { return c[0] * x; },
        [](const auto& c, double x, double) { return c[0] * x + c[1]; },
        [](const auto& c, double x, double) { return c[0] * x * x + c[1] * x + c[2]; },
        [](const auto& c, double x, double) { return c[0] + c[1] * x + c[2] * x * x + c[3] * x * x * x; },
        [](const auto& c, double x, double)
        { return c[0] + c[1] * x + c[2] * x * x + c[3] * std::pow(x, 3) + c[4] * std::pow(x, 4); },
        [](const auto& c, double x, double)
        {
            return c[0] + c[1] * x + c[2] * x * x + c[3] * std::pow(x, 3) + c[4] * std::pow(x, 4) +
                   c[5] * std::pow(x, 5);
        },
        [](const auto& c, double x, double) { return c[0] * std::pow(x, c[1]); },
        [](const auto& c, double x, double n) { return c[0] * std::pow(x, n); },
        [](const auto& c, double x, double) { return c[0] / x; },
        [](const auto& c, double x, double) { return c[0] / (x * x); },
        [](const auto& c, double x, double n) { return c[0] * std::pow(x, -n) + c[1]; },
        [](const auto& c, double x, double) { return c[0] * std::exp(-c[1] * x) + c[2]; },
        [](const auto& c, double x, double) { return c[0] * std::log(c[1] * x); },
        [](const auto& c, double x, double) { return c[0] * std::pow(10.0, c[1] * x); },
        [](const auto& c, double x, double) { return c[0] * std::log10(c[1] * x); },
        [](const auto& c, double x, double) { return c[0] * (1.0 - std::exp(-c[1] * x)) + c[2]; },
        [](const auto& c, double x, double)
        {
            // Phase and frequency are both in the current angle unit, so the conversion applies to
            // their sum. In degrees, c[1] = 90 at x = 1 with no phase gives sin(pi/2) = 1. The
            // unit is read at call time, which lets one table serve the tests that switch units.
            const double angle = c[1] * x + c[2];
            return c[0] * std::sin(GDocument::UseRadians() ? angle : angle * kPi / 180.0) + c[3];
        },
        [](const auto& c, double x, double)
        { return std::exp(-(x - c[1]) * (x - c[1]) / (2 * c[0] * c[0])) / (std::sqrt(2 * kPi) * c[0]); },
        [](const auto& c, double x, double)
        { return c[0] * std::exp(-(x - c[1]) * (x - c[1]) / (c[2] * c[2])) + c[3]; },
    };
    return formulas;
}

// In-domain coefficients for every type (the first count entries are used).
const std::vector<double> kTrial = {1.3, 0.7, 0.4, 0.9, 0.2, 0.3};

// Compares with a tolerance that grows with the expected value but never drops below that of 1.
// With relative = 1e-12, an expected 49 allows 4.9e-11, an expected 0.25 still allows 1e-12, and
// an expected 2e30 allows 2e18.
void ExpectNear(double expected, double actual, double relative, const std::string& what)
{
    // NaN equals nothing, itself included, so it is tested by kind before any comparison.
    if (std::isnan(expected))
    {
        EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
        return;
    }
    // Infinity minus infinity is NaN and would fail a tolerance check, so infinities are compared
    // for equality, which also checks the sign.
    if (std::isinf(expected))
    {
        EXPECT_EQ(expected, actual) << what;
        return;
    }
    EXPECT_NEAR(expected, actual, relative * std::max(1.0, std::fabs(expected))) << what;
}

// A user model whose derivative trees throw the code given.
class ThrowingModel : public GFunctionModel
{
public:
    // The model belongs to no data set, as with most models here that are built directly and not
    // read from a block.
    explicit ThrowingModel(int code) : GFunctionModel(nullptr), mCode(code) {}

protected:
    // Replaces the derivative step alone. The value is still computed by the base class, which
    // lets a test check a good value beside failed derivatives.
    void EvaluateDerivativeTree(std::size_t, double, const std::vector<double>&, double*) const override
    {
        throw GCurveFitException(mCode);
    }

private:
    int mCode;
};

} // namespace

// A brain with its document and data world (the parser and the readers use
// them); the angle unit and the file's versions are put back at the end.
class FunctionModelTest : public BrainFixture
{
protected:
    // Brain() is called for its effect before a test body runs, since many tests parse equations
    // without ever calling it themselves.
    FunctionModelTest() { Brain(); }
    // This body runs before the base class is torn down, so the brain is still there when the last
    // messages are delivered.
    ~FunctionModelTest() override
    {
        GDocument::SetUseRadians(mRadians);
        // Tests leave messages waiting, and delivering them can delete a model, as the unreadable
        // equation test shows. Emptying the queue here keeps one test's messages out of the next.
        GMessenger::DeliverAllPendingMessages();
    }

    GDocument& Document() { return *Brain().GetDocument(); }

    // Builds a model in the default variable. The type is set first because that step gives the
    // model a coefficient list of the type's own length; the values then replace it. The length of
    // the list passed in is not checked here, which one test uses to hand type 5 too few
    // coefficients.
    static std::unique_ptr<GFunctionModel> Model(int type, const std::vector<double>& coefficients,
                                                 double power = 1.0)
    {
        auto model = std::make_unique<GFunctionModel>(nullptr);
        model->SetFunctionType(type, power, Key(L"ZUZI_DEFAULT_EQ_VAR_SUB"));
        model->SetCoefficients(coefficients);
        return model;
    }

    // The text a save writes for the model.
    static std::wstring Write(GFunctionModel& model)
    {
        std::wostringstream stream;
        // The stream takes the number format of files, not that of the user, so the text reads
        // back whatever decimal separator the user prefers. Twelve digits are enough for the
        // values used here to return as equal doubles.
        stream.imbue(GFileNumberFacet::GetFileLocale());
        stream.precision(12);
        // The depth is static and shared by all writing, so it is reset to make the text
        // independent of what was written before.
        GFileIO::sNestingDepth = 0;
        model.WriteToXDUDStream(stream);
        return stream.str();
    }

    // A model of the curve-fit data set that reads the FunctionModel block
    // as the data set does.
    GFunctionModel* Read(const std::wstring& block)
    {
        // Follows the steps of loading a document: the opening tag is consumed first, ReadFromFile
        // takes the rest of the block, and the model joins the data set once it is filled. The
        // returned pointer is borrowed; callers do not delete it, and it can go stale when pending
        // messages are delivered.
        GDataSet* fits = GDataSet::GetOrCreateCurveFitDataSet();
        std::wistringstream stream(block);
        GFileIO reader(stream, 0, L"test");
        // ReadFromFile expects the opening tag to be consumed already, so this call is a needed
        // step as well as a check.
        EXPECT_EQ(GFileIO::kTagFunctionModel, reader.GetNextTag());
        auto* model = new GFunctionModel(fits);
        model->ReadFromFile(reader);
        fits->AddNewFunctionModel(model, false);
        return model;
    }

    // A block of the given tags, in the order written.
    static std::wstring Block(const std::wstring& tags)
    {
        // The tags are kept in the order given, because some tests depend on which tag is read
        // first.
        return L"<FunctionModel>\n" + tags + L"</FunctionModel>\n";
    }

    // A file written by an older version of the program.
    void ReadingOlderFile()
    {
        // The three settings together make the document count as an older one. They must be in
        // place before Read, since type numbers are converted while the block is read.
        Document().SetCreatorApp(1);
        Document().SetAbsoluteVersion(L"");
        Document().SetFileVersion(L"3.0");
    }

private:
    // Initialised when the fixture is constructed, before a test can change the unit, so the
    // destructor restores the value that was in force earlier.
    bool mRadians = GDocument::UseRadians();
};

// --- Values ---

TEST_F(FunctionModelTest, ValuesFollowTheDomainOfEachType)
{
    // The sine row needs degrees: a frequency of 90 at x = 1 is a right angle and gives 1.
    GDocument::SetUseRadians(false);
    const double e90 = std::exp(-90.0);
    // Limits apply to the exponent, not to the result: 3 * 1^91 would be 3, yet the exponent 91
    // makes it infinite. Type 11 treats the two ends differently: an exponent of 95 gives
    // infinity, while -200 is held at -90, giving 2 * e^-90 + 5. Type 13 does not clamp, so an
    // exponent of -91 gives infinity too. The polynomial rows show the coefficient order: the
    // cubic at 2 is 1 + 4 + 12 + 32 = 49, the quadratic 4 + 4 + 3 = 11.
    const struct
    {
        const char* name;
        int type;
        std::vector<double> c;
        double x;
        double expected;
    } cases[] = {
        {"power, zero to a negative power", 6, {3, -1}, 0, kInf},
        {"power, negative x to a whole power", 6, {3, 2}, -2, 12},
        {"power, negative x to a fraction", 6, {3, 0.5}, -2, kInf},
        {"power, exponent above 90", 6, {3, 91}, 1, kInf},
        {"power, exponent below -90", 6, {3, -91}, 2, kInf},
        {"natural exponent beyond 90", 11, {2, -95, 5}, 1, kInf},
        {"natural exponent clamped at -90", 11, {2, 200, 5}, 1, 2 * e90 + 5},
        {"base-10 exponent, no clamping", 13, {2, -91}, 1, kInf},
        {"inverse exponent beyond 90", 15, {2, -100, 1}, 1, kInf},
        {"inverse exponent in range", 15, {2, 1, 1}, 0, 1},
        {"normal distribution without width", 17, {0, 1}, 3, kInf},
        {"gaussian without width", 18, {1, 1, 0, 1}, 3, kInf},
        {"natural log of zero", 12, {1, 2}, 0, kInf},
        {"base-10 log of a negative", 14, {1, 2}, -1, kInf},
        {"inverse at zero", 8, {1}, 0, kInf},
        {"inverse square at zero", 9, {1}, 0, kInf},
        {"sine in degrees", 16, {1, 90, 0, 0}, 1, 1},
        {"cubic, ascending powers", 3, {1, 2, 3, 4}, 2, 49},
        {"quartic, ascending powers", 4, {1, 2, 3, 4, 5}, 2, 129},
        {"quintic, ascending powers", 5, {1, 2, 3, 4, 5, 6}, 2, 321},
        {"quadratic, descending powers", 2, {1, 2, 3}, 2, 11},
        {"linear", 1, {2, 3}, 4, 11},
    };
    for (const auto& c : cases)
    {
        auto model = Model(c.type, c.c);
        ExpectNear(c.expected, model->CalculateValue(c.x), 1e-12, c.name);
    }

    // A time offset is taken off x first.
    auto offset = Model(0, {2});
    // With an offset of 10, x = 11 is evaluated as 1, so the result is 2 * 1. Without the offset
    // it would be 22.
    offset->SetTimeOffsetOn(true);
    offset->SetTimeOffset(10);
    EXPECT_EQ(2.0, offset->CalculateValue(11));

    // No value: an unknown type, a fit error, a user model without a tree,
    // and coefficients fewer than the type reads.
    auto unknown = std::make_unique<GFunctionModel>(nullptr);
    // 25 lies beyond the built-in types 0 to 18 and is not the user type either, so no formula
    // applies.
    unknown->SetModelType(25);
    EXPECT_TRUE(std::isnan(unknown->CalculateValue(1)));
    auto failed = Model(0, {2});
    // A fit error blanks the value even though the type and the coefficient are good. The runaway
    // phase test relies on the same rule.
    failed->SetFitErrorCode(3);
    EXPECT_TRUE(std::isnan(failed->CalculateValue(1)));
    auto user = std::make_unique<GFunctionModel>(nullptr);
    // The equation breaks off after the star, so parsing leaves no tree and there is nothing to
    // evaluate.
    user->SetUserEquation(L"A*", L"x", true);
    EXPECT_EQ(nullptr, user->GetExpressionTree());
    EXPECT_TRUE(std::isnan(user->CalculateValue(1)));
    // Type 5 reads six coefficients and gets two. The answer is NaN and not a read past the end of
    // the list.
    auto shortList = Model(5, {1, 2});
    EXPECT_TRUE(std::isnan(shortList->CalculateValue(1)));
}

// The equation texts of the string tables are what the types compute: each
// parses in the default variable to the type's number of coefficients, and
// its tree's value is the formula's, as is the model's.
TEST_F(FunctionModelTest, BuiltInEquationsMatchTheirFormulas)
{
    // The equations sit next to each other in the tables, and the LAST key marks the place just
    // after them. Nineteen entries match types 0 to 18, which is what allows an equation to be
    // found by adding the type to the first index.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_EQ1");
    EXPECT_EQ(19u, GTextUtils::GetStringIndexByKey(L"ZUZI_LAST_EQU") - first);
    EXPECT_EQ(19u, GTextUtils::GetStringIndexByKey(L"ZUZI_LAST_SHORT_EQU") -
                       GTextUtils::GetStringIndexByKey(L"ZUZI_SHORT_EQ1"));
    for (bool radians : {false, true})
    {
        GDocument::SetUseRadians(radians);
        for (int type = 0; type <= 18; ++type)
        {
            // Types 7 and 10 carry a fixed power. The fractional values differ from the default of
            // 1, so a power that is ignored shows up in the results.
            const double power = type == 7 ? 2.5 : type == 10 ? 1.5 : 1.0;
            auto model = std::make_unique<GFunctionModel>(nullptr);
            model->SetFunctionType(type, power, L"x");
            const std::string what = "type " + std::to_string(type) + " " + Narrow(model->GetExpression());
            // Asserted and not just expected, because the tree is evaluated further down.
            ASSERT_NE(nullptr, model->GetExpressionTree()) << what;
            EXPECT_TRUE(model->IsInitialized()) << what;
            EXPECT_EQ(kCounts[type], model->GetCoefficientCount()) << what;
            EXPECT_EQ(kCounts[type], model->GetParameterNames().size()) << what;
            EXPECT_EQ(kCounts[type], model->GetCoefficients().size()) << what;
            EXPECT_EQ(kCounts[type], model->GetUncertainties().size()) << what;
            EXPECT_EQ(kCounts[type], model->GetFitFlags().size()) << what;
            const std::vector<double> c(kTrial.begin(), kTrial.begin() + kCounts[type]);
            model->SetCoefficients(c);
            // The points are positive, which keeps the logarithms and the fractional powers inside
            // their domains.
            for (double x : {0.5, 1.3, 2.1})
            {
                const double expected = Formulas()[type](c, x, power);
                double tree = kNaN;
                // The tree comes from the table's text, so it is evaluated separately from
                // CalculateValue. A text that parses but means something else, say with two
                // coefficients swapped, is then caught even when the model's own value is right.
                GTreeNode::EvaluateTreeAtX(model->GetExpressionTree(), x, c, &tree);
                ExpectNear(expected, tree, 1e-12, what + " tree at " + std::to_string(x));
                ExpectNear(expected, model->CalculateValue(x), 1e-12,
                           what + " model at " + std::to_string(x));
            }
        }
    }
}

// --- Set-up ---

TEST_F(FunctionModelTest, SetUpOfBuiltInAndUserModels)
{
    // A fixed negative power goes into the text and makes x = 0 invalid.
    auto power = std::make_unique<GFunctionModel>(nullptr);
    power->SetFunctionType(7, -2, L"x");
    // The placeholder for the power must be gone from the text, replaced by the number itself.
    EXPECT_EQ(std::wstring::npos, power->GetExpression().find(Key(L"ZUZI_CURVE_FIT_N")));
    EXPECT_NE(std::wstring::npos,
              power->GetExpression().find(GTextUtils::ConvertNumberToString(-2, 3, 0, false)))
        << Narrow(power->GetExpression());
    EXPECT_EQ(-2.0, power->GetPower());
    // The result is masked to one flag, so other flags the type may set do not affect the check.
    EXPECT_EQ(GFunctionModel::kInvalidAtZero, power->GetInvalidDataFlags() & GFunctionModel::kInvalidAtZero);
    // No coefficients have been given, so this also shows that a new coefficient starts at 1: 1 *
    // 2^-2 = 0.25.
    EXPECT_EQ(0.25, power->CalculateValue(2));
    EXPECT_EQ(0u, power->GetDerivativeTreeCount());
    // The same object is set up again as another type. Type 10 negates the power, so -2 becomes
    // x^2 and the value at 2 is 3 * 4 + 1 = 13. The tree is checked as well, since its text has to
    // carry a minus in front of a negative number.
    power->SetFunctionType(10, -2, L"x");
    ASSERT_NE(nullptr, power->GetExpressionTree()) << Narrow(power->GetExpression());
    power->SetCoefficients({3, 1});
    EXPECT_EQ(13.0, power->CalculateValue(2));
    double tree = kNaN;
    GTreeNode::EvaluateTreeAtX(power->GetExpressionTree(), 2, {3, 1}, &tree);
    EXPECT_EQ(13.0, tree) << Narrow(power->GetExpression());

    // Types set their flags and limits; the linear and normal models tag
    // their coefficients.
    auto model = std::make_unique<GFunctionModel>(nullptr);
    model->SetFunctionType(12, 1, L"x");
    EXPECT_EQ(3, model->GetInvalidDataFlags());
    model->SetFunctionType(16, 1, L"x");
    EXPECT_EQ(500, model->GetFitIterationLimit());
    model->SetFunctionType(1, 1, L"x");
    const std::vector<std::wstring> tags = {Key(L"ZUZI_LINEAR_TAG_NAME1"), Key(L"ZUZI_LINEAR_TAG_NAME2")};
    EXPECT_EQ(tags, model->GetCoefficientTags());
    ASSERT_EQ(2u, model->GetParameterNames().size());
    // The tag is the end of the parameter name, so the comparison takes as many characters from
    // the end as the tag has.
    EXPECT_EQ(tags[0],
              model->GetParameterNames()[0].substr(model->GetParameterNames()[0].size() - tags[0].size()));
    model->SetFunctionType(17, 1, L"x");
    EXPECT_EQ(Key(L"ZUZI_NORMGAUSSIAN_TAG_NAME2"), model->GetCoefficientTags()[1]);

    // A user equation: its coefficients counted, one derivative tree each.
    auto user = std::make_unique<GFunctionModel>(nullptr);
    user->SetUserEquation(L"A*exp(-B*x)+C", L"x", true);
    EXPECT_EQ(GFunctionModel::kUserExpression, user->GetModelType());
    EXPECT_TRUE(user->IsInitialized());
    EXPECT_EQ(3u, user->GetCoefficientCount());
    // The trees count one per coefficient for a user equation, while the built-in type above has
    // none.
    EXPECT_EQ(3u, user->GetDerivativeTreeCount());
    EXPECT_EQ(3u, user->GetCoefficients().size());
    user->SetCoefficients({2, 1, 3});
    EXPECT_NEAR(2 * std::exp(-2.0) + 3, user->CalculateValue(2), 1e-12);
    // Set up again as a built-in type, the trees go.
    user->SetFunctionType(0, 1, L"x");
    // Trees left over from the user equation would belong to coefficients the new type does not
    // have: three trees against one coefficient.
    EXPECT_EQ(0u, user->GetDerivativeTreeCount());
    EXPECT_EQ(1u, user->GetCoefficientCount());
}

// A column is first given the name the model would take, so the model has to step aside with a
// counter. The probe exists just to find out what that name is.
TEST_F(FunctionModelTest, AModelInADataSetTakesAUniqueNameAndAnnouncesIt)
{
    GDataSet* fits = GDataSet::GetOrCreateCurveFitDataSet();
    auto probe = std::make_unique<GFunctionModel>(nullptr);
    probe->SetFunctionType(0, 1, L"x");
    // Named while it has no tree yet: by its stored equation.
    const std::wstring name = probe->GetExpression();
    auto* column = new GColumn(fits);
    column->SetName(name, false);
    fits->InsertObject(column, 0, false);

    GFunctionModel* model = fits->AddNewFunctionModel(L"Fit");
    // The recorder has to be registered before the type is set, since setting the type is what
    // renames the model and sends the message.
    MessageRecorder recorder;
    model->AddBroadcastTarget(recorder.GetID());
    model->SetFunctionType(0, 1, L"x");
    EXPECT_NE(name, model->GetName());
    EXPECT_EQ(name + Key(L"ZUZI_SPACE") + L"2", model->GetName());
    // Other messages may arrive as well, so the number is looked for anywhere in the list.
    EXPECT_NE(std::find(recorder.mMessages.begin(), recorder.mMessages.end(), 91), recorder.mMessages.end());
    // The recorder is a local object, so it is unregistered before it goes out of scope.
    model->RemoveBroadcastTarget(recorder.GetID());
}

// --- Names ---

TEST_F(FunctionModelTest, CoefficientAndVariableNames)
{
    // The variable is t in every row. In the first row t clashes and t1 is already taken, so it
    // becomes t2; in the second t1 is free.
    const struct
    {
        std::vector<std::wstring> names;
        std::vector<std::wstring> expected;
    } renames[] = {
        {{L"t", L"t1"}, {L"t2", L"t1"}},
        {{L"A", L"t"}, {L"A", L"t1"}},
        {{L"A", L"B"}, {L"A", L"B"}},
    };
    for (const auto& r : renames)
    {
        // Names are changed in place, so the call works on a copy and leaves the row's input as it
        // is.
        std::vector<std::wstring> names = r.names;
        GFunctionModel::RenameConflictingCoefficients(names, L"t");
        EXPECT_EQ(r.expected, names);
    }

    // The star goes where a coefficient letter meets the variable, as in A*t to At, even if the
    // variable is written in the other case. It stays after a number, between two variables, and
    // in a text with a function call, where B*t also keeps its star.
    const struct
    {
        const wchar_t* equation;
        const wchar_t* variable;
        const wchar_t* shown;
    } displays[] = {
        {L"A*t", L"t", L"At"},
        {L"12*t", L"t", L"12*t"},
        {L"sin(t)", L"t", L"sin(t)"},
        {L"A*sin(B*t+C)+D", L"t", L"A*sin(B*t+C)+D"},
        {L"A*t+B*t^2", L"t", L"At+Bt^2"},
        {L"A*T", L"t", L"AT"},
        {L"A*t", L"time", L"A*t"},
        {L"t*t", L"t", L"t*t"},
    };
    for (const auto& d : displays)
        EXPECT_EQ(d.shown, GFunctionModel::FormatEquationForDisplay(d.equation, d.variable))
            << Narrow(d.equation);

    // Every built-in equation shown in another variable comes back the same.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_EQ1");
    // Both sides go through RestoreDefaultVariable, so the comparison is between two texts it
    // wrote and does not depend on how the table lays out its own text.
    for (unsigned type = 0; type <= 18; ++type)
    {
        const std::wstring text = GTextUtils::GetStringByIndex(first + type);
        const std::wstring shown = GFunctionModel::SubstituteVariable(text, L"t");
        // An empty result means the text could not be parsed, as the two unbalanced equations
        // after this loop show.
        ASSERT_FALSE(shown.empty()) << Narrow(text);
        EXPECT_NE(std::wstring::npos, shown.find(L't')) << Narrow(shown);
        EXPECT_EQ(GFunctionModel::RestoreDefaultVariable(text, L"x"),
                  GFunctionModel::RestoreDefaultVariable(shown, L"t"))
            << Narrow(text) << " shown as " << Narrow(shown);
    }
    EXPECT_EQ(L"", GFunctionModel::SubstituteVariable(L"A*(x", L"t"));
    EXPECT_EQ(L"", GFunctionModel::RestoreDefaultVariable(L"A*(t", L"t"));

    // A coefficient named like the variable is renamed wherever it occurs.
    EXPECT_EQ(L"t2*t+t1+t2", GFunctionModel::SubstituteVariable(L"t*x+t1+t", L"t"));
    auto model = std::make_unique<GFunctionModel>(nullptr);
    model->SetUserEquation(L"t*x+t", L"x", true);
    // The new name clashes with the coefficient t. The shown text renames the coefficient to t1,
    // while the stored expression keeps x as its variable and t as its coefficient, so a change of
    // variable loses nothing.
    model->SetVariableName(L"t");
    EXPECT_EQ(L"t1*t+t1", model->GetEquationString(false, false));
    EXPECT_EQ(L"t*x+t", model->GetExpression());
}

// The model stores its equation in x and shows it in the variable it was given. Here A*t+B is
// stored as A*x+B, and the time offset appears in the shown text alone.
TEST_F(FunctionModelTest, EquationTextsAndCoefficientStrings)
{
    auto model = std::make_unique<GFunctionModel>(nullptr);
    model->SetUserEquation(L"A*t+B", L"t", true);
    EXPECT_EQ(L"A*x+B", model->GetExpression());
    EXPECT_EQ(L"At+B", model->GetEquationString(true, false));
    model->SetTimeOffsetOn(true);
    model->SetTimeOffset(5);
    // The offset is written into the text in place of the bare variable, so t becomes (t-5).
    EXPECT_NE(std::wstring::npos, model->GetEquationString(false, false).find(L"(t-5)"))
        << Narrow(model->GetEquationString(false, false));

    model->SetCoefficients({1.23456, -2});
    model->SetUncertainties({0.5, 0.25});
    // The second argument chooses the number format, true matching format 1 of
    // ConvertNumberToString and false format 2. The third adds the uncertainty after the value.
    const std::vector<std::wstring> plain = model->GetCoefficientStrings(2, true, false);
    ASSERT_EQ(2u, plain.size());
    EXPECT_EQ(GTextUtils::ConvertNumberToString(1.23456, 2, 1, false), plain[0]);
    const std::vector<std::wstring> withUncertainty = model->GetCoefficientStrings(3, false, true);
    EXPECT_EQ(GTextUtils::ConvertNumberToString(-2, 3, 2, false) + L" +/- " +
                  GTextUtils::ConvertNumberToString(0.25, 3, 2, false),
              withUncertainty[1]);
    // Fewer coefficients than counted read as missing, never past the list.
    model->SetCoefficients({1});
    // The number of strings follows the count from the equation, 2, not the shortened list, so
    // callers can rely on one string per coefficient.
    EXPECT_EQ(2u, model->GetCoefficientStrings(2, true, true).size());

    // Short names by type; a type without one is a fit.
    auto linear = std::make_unique<GFunctionModel>(nullptr);
    linear->SetFunctionType(1, 1, L"x");
    // Keys are numbered from 1 and types from 0, so type 1 has the key ending in 2.
    EXPECT_EQ(Key(L"ZUZI_SHORT_EQ2"), linear->GetShortName());
    EXPECT_EQ(Key(L"ZUZI_FIT"), model->GetShortName());
    auto none = std::make_unique<GFunctionModel>(nullptr);
    EXPECT_EQ(Key(L"ZUZI_FIT"), none->GetShortName());
}

// Normalizing must leave the curve unchanged. A negative frequency is turned by sin(a) = sin(180 -
// a): -2x + 30 becomes 2x + 150. A negative amplitude adds half a turn: -2 sin(3x + 1) becomes 2
// sin(3x + 1 + pi). Whole turns are then removed, so 7 becomes 7 - 2 pi.
TEST_F(FunctionModelTest, SineCoefficientsAreNormalized)
{
    const struct
    {
        bool radians;
        std::vector<double> before;
        std::vector<double> after;
    } cases[] = {
        {false, {1, -2, 30, 0}, {1, 2, 150, 0}},      {true, {-2, 3, 1, 0}, {2, 3, 1 + kPi, 0}},
        {true, {1, 1, 7, 0}, {1, 1, 7 - 2 * kPi, 0}}, {false, {-1, 1, -30, 0}, {1, 1, 150, 0}},
        {false, {1, 1, 720, 0}, {1, 1, 0, 0}},
    };
    for (const auto& c : cases)
    {
        auto model = Model(16, c.before);
        // The unit is passed in, so the result does not depend on the document's setting, which
        // this test leaves alone.
        model->NormalizeSineCoefficients(c.radians);
        const std::vector<double> after = model->GetCoefficients();
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(c.after[k], after[k], 1e-9) << k;
        EXPECT_GE(after[2], 0.0);
        // The range is half open: a phase of 720 degrees comes back as 0, not 360.
        EXPECT_LT(after[2], c.radians ? 2 * kPi : 360.0);
    }
}

// --- Documents ---

TEST_F(FunctionModelTest, AModelIsWrittenAndReadBack)
{
    GPreferences& prefs = *Brain().GetPreferences();
    // Declared outside the inner scope because the name is checked after the comma setting has
    // ended.
    GFunctionModel* read = nullptr;
    auto model = std::make_unique<GFunctionModel>(nullptr);
    model->SetFunctionType(7, 2.5, L"x");
    model->SetName(L"Power", false);
    // A very small number makes the file format use an exponent; the user model's 1e10 does the
    // same at the other end.
    model->SetCoefficients({1.5e-7});
    model->SetUncertainties({0.125});
    model->SetStoredParameterNames({L"A", L"n"});
    model->SetTimeOffsetOn(true);
    model->SetTimeOffset(12.75);
    auto user = std::make_unique<GFunctionModel>(nullptr);
    user->SetUserEquation(L"A*sin(B*x)+C", L"x", true);
    user->SetCoefficients({2.5, -0.5, 1e10});
    user->SetUncertainties({0.1, 0.2, 0.3});
    {
        // Writing and reading both happen under the user's decimal comma. If either step used the
        // user's format instead of the file's, the equalities below would break.
        ScopedCommaUser comma(prefs);
        read = Read(Write(*model));
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(7, read->GetModelType());
        EXPECT_EQ(2.5, read->GetPower());
        EXPECT_EQ(model->GetExpression(), read->GetExpression());
        EXPECT_EQ(model->GetCoefficients(), read->GetCoefficients());
        EXPECT_EQ(model->GetUncertainties(), read->GetUncertainties());
        EXPECT_EQ(model->GetInvalidDataFlags(), read->GetInvalidDataFlags());
        EXPECT_EQ(model->GetStoredParameterNames(), read->GetStoredParameterNames());
        EXPECT_TRUE(read->GetTimeOffsetOn());
        EXPECT_EQ(12.75, read->GetTimeOffset());
        EXPECT_TRUE(read->IsInitialized());
        EXPECT_NE(nullptr, read->GetExpressionTree());

        GFunctionModel* readUser = Read(Write(*user));
        EXPECT_EQ(GFunctionModel::kUserExpression, readUser->GetModelType());
        EXPECT_EQ(L"A*sin(B*x)+C", readUser->GetExpression());
        EXPECT_EQ(3u, readUser->GetCoefficientCount());
        // The block holds the equation as text, so the parsed trees have to be rebuilt on reading.
        // The count shows that the derivative trees are rebuilt too.
        EXPECT_EQ(3u, readUser->GetDerivativeTreeCount());
        EXPECT_EQ(user->GetCoefficients(), readUser->GetCoefficients());
        EXPECT_EQ(user->GetUncertainties(), readUser->GetUncertainties());
        EXPECT_EQ(user->CalculateValue(0.5), readUser->CalculateValue(0.5));
    }
    // The name the document holds is the model's name.
    EXPECT_EQ(L"Power", read->GetName());
    // 551 writes the model.
    std::wostringstream stream;
    stream.imbue(GFileNumberFacet::GetFileLocale());
    stream.precision(12);
    // The message takes the stream as its argument and returns 0 when it has written the model.
    EXPECT_EQ(0, read->Message(551, &stream));
    EXPECT_NE(std::wstring::npos, stream.str().find(L"<FunctionModelType>7</FunctionModelType>"));
}

// Both models end up in one data set and have the same equation in x, so a name taken from the
// equation would clash. The stored names must win over any name derived while the type is read.
TEST_F(FunctionModelTest, NamesSurviveSaveAndReopen)
{
    // Two fits of one equation: a linear fit named after its equation, and
    // a second shown in its column's variable. Reading the type used to
    // rename both after the equation in x, the second with a counter.
    auto first = std::make_unique<GFunctionModel>(nullptr);
    first->SetFunctionType(1, 1, L"x");
    first->SetName(L"m*x+b", false);
    auto second = std::make_unique<GFunctionModel>(nullptr);
    second->SetFunctionType(1, 1, L"C");
    second->SetName(L"mC+b", false);
    GFunctionModel* firstRead = Read(Write(*first));
    GFunctionModel* secondRead = Read(Write(*second));
    EXPECT_EQ(L"m*x+b", firstRead->GetName());
    EXPECT_EQ(L"mC+b", secondRead->GetName());
    EXPECT_EQ(GDataSet::GetOrCreateCurveFitDataSet(), secondRead->GetParent());

    // A block without a name (as older files may be) is still named after
    // its equation.
    GFunctionModel* unnamed = Read(Block(L"<FunctionModelString>A*x</FunctionModelString>\n"
                                         L"<FunctionModelType>0</FunctionModelType>\n"));
    EXPECT_EQ(unnamed->GetExpression(), unnamed->GetName());
}

// Both values of the flag are tried because one of them may equal what the type sets by itself,
// and would then pass even if the stored flag were ignored.
TEST_F(FunctionModelTest, TheLinearFlagSurvivesSaveAndReopenInEitherTagOrder)
{
    for (const bool linear : {true, false})
    {
        SCOPED_TRACE(linear);
        auto model = Model(1, {2.0, 0.5});
        model->SetLinear(linear);
        EXPECT_EQ(linear, Read(Write(*model))->GetLinear());
        auto user = std::make_unique<GFunctionModel>(nullptr);
        user->SetUserEquation(L"A*x^2+B", L"x", true);
        user->SetLinear(linear);
        EXPECT_EQ(linear, Read(Write(*user))->GetLinear());
        // The flag written after the type reads alike.
        const std::wstring flag = std::wstring(L"<FunctionModelLinear>") + (linear ? L"1" : L"0") +
                                  L"</FunctionModelLinear>\n";
        // Here the type is read before the flag, the reverse case to a reader that lets the type
        // overwrite a flag already read. Both orders must end with the stored value.
        EXPECT_EQ(linear, Read(Block(L"<FunctionModelString>m*x+b</FunctionModelString>\n"
                                     L"<FunctionModelType>1</FunctionModelType>\n" +
                                     flag))
                              ->GetLinear());
    }
}

// A list begins with its count, but neither the count nor the numbers are taken at their word. The
// lists always end up as long as the type needs, with 1 for an absent coefficient and 0 for an
// absent uncertainty.
TEST_F(FunctionModelTest, StoredCoefficientListsAreTrustedNoFurtherThanTheyGo)
{
    // The blocks in the table use type 3, the cubic, which needs four coefficients, and differ
    // just in the two lists.
    const auto lists = [](const wchar_t* type, const wchar_t* coefficients, const wchar_t* uncertainties)
    {
        return Block(std::wstring(L"<FunctionModelString>A+B*x+C*x^2+D*x^3</FunctionModelString>\n") +
                     L"<FunctionModelType>" + type + L"</FunctionModelType>\n" +
                     L"<FunctionCoefficientArray>" + coefficients + L"</FunctionCoefficientArray>\n" +
                     L"<FunctionCoefficientUncertaintyArray>" + uncertainties +
                     L"</FunctionCoefficientUncertaintyArray>\n");
    };
    // Reading stops at the first word that is no number: "4 7 oops 8 9" gives 7 and then three
    // defaults. A huge count is cut to the type's four, so 11 is dropped. A negative or unreadable
    // count gives defaults throughout. A coefficient that is not finite becomes 1, such an
    // uncertainty 1e30.
    const struct
    {
        const char* name;
        const wchar_t* coefficients;
        const wchar_t* uncertainties;
        std::vector<double> expectedCoefficients;
        std::vector<double> expectedUncertainties;
    } cases[] = {
        {"decimal commas",
         L"4 1,5 -3 2 0,25",
         L"4 0,5 0,5 0,5 0,5",
         {1.5, -3, 2, 0.25},
         {0.5, 0.5, 0.5, 0.5}},
        {"non-finite numbers", L"4 nan inf -inf 2", L"4 nan inf 1 2", {1, 1, 1, 2}, {1e30, 1e30, 1, 2}},
        {"a count below the type's", L"2 1,5 -3", L"1 0,5", {1.5, -3, 1, 1}, {0.5, 0, 0, 0}},
        {"numbers missing", L"4 7 8", L"4", {7, 8, 1, 1}, {0, 0, 0, 0}},
        {"a huge count", L"2000000000 7 8 9 10 11", L"99999999999 1", {7, 8, 9, 10}, {1, 0, 0, 0}},
        {"a negative count", L"-5 7 8", L"x 1", {1, 1, 1, 1}, {0, 0, 0, 0}},
        {"a word among the numbers", L"4 7 oops 8 9", L"", {7, 1, 1, 1}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        GFunctionModel* model = Read(lists(L"3", c.coefficients, c.uncertainties));
        EXPECT_EQ(c.expectedCoefficients, model->GetCoefficients()) << c.name;
        EXPECT_EQ(c.expectedUncertainties, model->GetUncertainties()) << c.name;
        // The block has no fit flags at all, yet the list must still match the coefficients in
        // length.
        EXPECT_EQ(4u, model->GetFitFlags().size()) << c.name;
        EXPECT_EQ(4u, model->GetCoefficientStrings(3, false, true).size()) << c.name;
        EXPECT_FALSE(std::isnan(model->CalculateValue(2))) << c.name;
    }

    // The example of the decimal comma: a count of 2 and two numbers.
    GFunctionModel* linear = Read(Block(L"<FunctionModelString>m*x+b</FunctionModelString>\n"
                                        L"<FunctionModelType>1</FunctionModelType>\n"
                                        L"<FunctionCoefficientArray>2 1,5 -3</FunctionCoefficientArray>\n"));
    EXPECT_EQ((std::vector<double>{1.5, -3}), linear->GetCoefficients());
    // With the comma read as a decimal point, 1.5 * 2 - 3 is exactly 0.
    EXPECT_EQ(0.0, linear->CalculateValue(2));
}

// Older files number the types differently. The rows show a shift of two that starts at 4 and ends
// at 16: 4 becomes 6 and 16 becomes 18, while 3, 17 and the user type 1000 stay. The largest int
// must pass through unchanged, since adding two to it would overflow.
TEST_F(FunctionModelTest, TypesOfOlderFiles)
{
    const struct
    {
        const char* name;
        bool older;
        const wchar_t* stored;
        const wchar_t* equation;
        int expected;
    } cases[] = {
        {"older: cubic numbered 4", true, L"4", L"A*x^B", 6},
        {"older: last shifted", true, L"16", L"A*exp(-((x-B)/C)^2)+D", 18},
        {"older: below the shift", true, L"3", L"A+B*x+C*x^2+D*x^3", 3},
        {"older: user expression", true, L"1000", L"A*x+B", 1000},
        {"older: the largest code", true, L"2147483647", L"A*x", 2147483647},
        {"older: beyond the shift", true, L"17", L"A*x", 17},
        {"current", false, L"4", L"A+B*x+C*x^2+D*x^3+E*x^4", 4},
    };
    for (const auto& c : cases)
    {
        // The document is shared by the rows, so each one sets the version it needs before
        // reading.
        if (c.older)
            ReadingOlderFile();
        else
            Document().SetFileVersion(L"");
        GFunctionModel* model = Read(Block(std::wstring(L"<FunctionModelString>") + c.equation +
                                           L"</FunctionModelString>\n<FunctionModelType>" + c.stored +
                                           L"</FunctionModelType>\n"));
        EXPECT_EQ(c.expected, model->GetModelType()) << c.name;
    }
    // An unknown creator becomes the usual one.
    Document().SetCreatorApp(-1);
    // Reading a block is what replaces the unknown creator, so the result of Read itself is not
    // needed.
    Read(Block(L"<FunctionModelType>0</FunctionModelType>\n"));
    EXPECT_EQ(0, Document().GetCreatorApp());
}

// The bad equation has two effects at different times: the error text is there as soon as the
// block is read, while the model stays until pending messages are delivered.
TEST_F(FunctionModelTest, AStoredEquationThatCannotBeReadIsReportedAndTheModelGoes)
{
    // Cleared first, so that what is found afterwards comes from this read.
    Document().SetReadErrorText(L"");
    GFunctionModel* model =
        Read(Block(L"<FunctionModelString>A*(x+</FunctionModelString>\n"
                   L"<FunctionModelType>1000</FunctionModelType>\n"
                   L"<FunctionModelPower>oops</FunctionModelPower>\n"
                   L"<FunctionModelDegree>nan</FunctionModelDegree>\n"
                   L"<FunctionModelInvalidDataFlags>x</FunctionModelInvalidDataFlags>\n"));
    const std::wstring error = Document().GetReadErrorText();
    EXPECT_NE(std::wstring::npos, error.find(L"FunctionModelString")) << Narrow(error);
    EXPECT_NE(std::wstring::npos, error.find(L"A*(x+")) << Narrow(error);
    // The message is built from a template, and its placeholder for the tag must have been
    // replaced by the tag's name.
    EXPECT_EQ(std::wstring::npos, error.find(Key(L"ZUZI_BAD_FUNCTION_FORMAT_STRING_TAG_SUB")));
    // Numbers that cannot be read fall back to defaults and do not stop the reading: 1 for the
    // power and the degree, 0 for the flags.
    EXPECT_EQ(1.0, model->GetPower());
    EXPECT_EQ(1.0, model->GetDegree());
    EXPECT_EQ(0, model->GetInvalidDataFlags());
    EXPECT_TRUE(std::isnan(model->CalculateValue(1)));

    // The ID is kept because the pointer must not be used once the messages are delivered. Looking
    // up the ID tells whether the object still exists.
    const int id = model->GetID();
    EXPECT_EQ(model, GStdObject::GetObjectPtrFromID(id));
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(id));
}

// A model nobody has set up yet (a fit box's model before its first fit)
// is written with type -1 and no equation: read back, it stays, not taken
// for a broken equation, and writes the same again.
TEST_F(FunctionModelTest, AModelNeverSetUpIsReadBackAsItWasWritten)
{
    GFunctionModel blank(nullptr);
    const std::wstring written = Write(blank);
    ASSERT_NE(std::wstring::npos, written.find(L"<FunctionModelType>-1</FunctionModelType>")) << Narrow(written);
    GFunctionModel* read = Read(written);
    ASSERT_NE(nullptr, read);
    const int id = read->GetID();
    // A model taken for broken would be deleted at this point, as in the test before. The
    // assertion that follows must come before any further use of the pointer.
    GMessenger::DeliverAllPendingMessages();
    ASSERT_EQ(read, GStdObject::GetObjectPtrFromID(id));
    EXPECT_FALSE(read->IsInitialized());
    EXPECT_EQ(-1, read->GetModelType());
    std::wstring again = Write(*read);
    // The ID and the names a new object is given differ; the model's own
    // tags must not.
    const auto body = [](const std::wstring& text) { return text.substr(text.find(L"<FunctionModelPower>")); };
    // The comparison starts at the power tag, which leaves out the part of the block that differs
    // from object to object.
    EXPECT_EQ(body(written), body(again));
}

// A type without an entry in the short name table falls back to the text for a fit, here one the
// user has replaced. Type 18 is the last with an entry, under the key ending in 19.
TEST_F(FunctionModelTest, ShortNameOfATypeBeyondTheTable)
{
    OverriddenStringTables tables("ZUZI_FIT \"Own fit\"\n");
    auto model = std::make_unique<GFunctionModel>(nullptr);
    model->SetModelType(GFunctionModel::kUserExpression);
    EXPECT_EQ(L"Own fit", model->GetShortName());
    model->SetModelType(18);
    EXPECT_EQ(Key(L"ZUZI_SHORT_EQ19"), model->GetShortName());
}

// --- Values and derivatives for a fit ---

TEST_F(FunctionModelTest, ValuesAndDerivativesForAFit)
{
    // Fixes the angle unit for the sine model in this test, whatever an earlier test used.
    GDocument::SetUseRadians(true);
    const double e90 = std::exp(90.0);
    // A fit needs finite numbers, so where CalculateValue gives infinity these rows expect a large
    // value instead. For the inverse and power types 1e30 takes the place of the failing factor: 2
    // * 1e30 = 2e30. The logarithms and the distributions give 1e30 outright. In these rows the
    // derivatives are all 1. The natural exponent of 200 is held at 90, which gives derivatives of
    // e^90, -2 * e^90 and 1.
    const struct
    {
        const char* name;
        int type;
        double power;
        std::vector<double> a;
        double x;
        double y;
        std::vector<double> dyda;
    } cases[] = {
        {"cubic", 3, 1, {1, 2, 3, 4}, 2, 49, {1, 2, 4, 8}},
        {"inverse at zero", 8, 1, {2}, 0, 2e30, {1}},
        {"inverse square at zero", 9, 1, {2}, 0, 2e30, {1}},
        {"power at zero", 6, 1, {2, -1}, 0, 2e30, {1, 1}},
        {"power of a negative", 6, 1, {2, 0.5}, -1, 2e30, {1, 1}},
        {"inverse power at zero", 10, 2, {3, 1}, 0, 3e30, {1, 1}},
        {"natural exponent limited", 11, 1, {2, -200, 5}, 1, 2 * e90 + 5, {e90, -2 * e90, 1}},
        {"natural log of zero", 12, 1, {2, 1}, 0, 1e30, {1, 1}},
        {"base-10 log of a negative", 14, 1, {2, 1}, -1, 1e30, {1, 1}},
        {"normal distribution without width", 17, 1, {0, 1}, 1, 1e30, {1, 1}},
        {"gaussian without width", 18, 1, {1, 1, 0, 1}, 1, 1e30, {1, 1, 1, 1}},
    };
    for (const auto& c : cases)
    {
        // The model holds ones, while the fit passes its own trial values. Only those may count:
        // the cubic with ones would give 15 at x = 2, not 49.
        auto model = Model(c.type, std::vector<double>(kCounts[c.type], 1.0), c.power);
        double y = kNaN;
        std::vector<double> dyda(c.a.size(), kNaN);
        EXPECT_TRUE(model->CalculateValueAndDerivatives(c.x, c.a.data(), &y, dyda.data(), 6)) << c.name;
        ExpectNear(c.y, y, 1e-12, c.name);
        for (std::size_t k = 0; k < dyda.size(); ++k)
            ExpectNear(c.dyda[k], dyda[k], 1e-12, std::string(c.name) + " dyda " + std::to_string(k));
    }

    // The fixed power is kept within 90.
    auto power = Model(7, {1}, 120);
    double y = 0;
    double dyda[1] = {0};
    const double a[1] = {2};
    // The point 1.01 keeps both powers small but apart: the 90th gives about 4.90 and the 120th
    // about 6.60 after doubling.
    EXPECT_TRUE(power->CalculateValueAndDerivatives(1.01, a, &y, dyda, 1));
    // The limit is written back to the model, so the call changes the stored power as well as the
    // value.
    EXPECT_EQ(90.0, power->GetPower());
    EXPECT_NEAR(2 * std::pow(1.01, 90), y, 1e-9);

    // A runaway phase ends the step and marks the fit.
    auto sine = Model(16, {1, 1, 1, 1});
    const double phase[4] = {1, 1, 2e30, 0};
    // The sevens show whether the derivatives were touched; the call must return before it writes
    // them.
    double sineDyda[4] = {7, 7, 7, 7};
    EXPECT_FALSE(sine->CalculateValueAndDerivatives(0, phase, &y, sineDyda, 4));
    EXPECT_EQ(GFunctionModel::kFitErrorPhaseOverflow, sine->GetFitErrorCode());
    EXPECT_EQ(7.0, sineDyda[0]);
    // The model's own coefficients are still good, but the error code set by the failed step now
    // blanks its value.
    EXPECT_TRUE(std::isnan(sine->CalculateValue(0)));

    // Unknown types write nothing.
    auto unknown = std::make_unique<GFunctionModel>(nullptr);
    unknown->SetModelType(25);
    // A marker: the call reports success for an unknown type but leaves y as it was.
    y = 5;
    EXPECT_TRUE(unknown->CalculateValueAndDerivatives(0, a, &y, dyda, 1));
    EXPECT_EQ(5.0, y);
}

// Every built-in type's derivatives are the slopes of its value, in both
// angle units; the normal distribution's value is the one drawn.
TEST_F(FunctionModelTest, DerivativesAreTheSlopesOfTheValue)
{
    // The slopes are measured independently by shifting one coefficient at a time and comparing
    // values, so an error in a hand-written derivative cannot hide.
    for (bool radians : {true, false})
    {
        GDocument::SetUseRadians(radians);
        for (int type = 0; type <= 18; ++type)
        {
            const double power = type == 7 ? 2.5 : type == 10 ? 1.5 : 1.0;
            std::vector<double> a(kTrial.begin(), kTrial.begin() + kCounts[type]);
            // In degrees the usual trial numbers would turn the angle by about one degree. These
            // give 44 degrees at x = 0.6, where both sine and cosine are well away from zero.
            if (type == 16 && !radians)
                a = {1.3, 40, 20, 0.3};
            auto model = Model(type, a, power);
            for (double x : {0.6, 1.7})
            {
                const std::string what = "type " + std::to_string(type) +
                                         (radians ? " radians" : " degrees") + " at " + std::to_string(x);
                double y = kNaN;
                std::vector<double> dyda(a.size(), kNaN);
                ASSERT_TRUE(model->CalculateValueAndDerivatives(x, a.data(), &y, dyda.data(), 6)) << what;
                model->SetCoefficients(a);
                ExpectNear(model->CalculateValue(x), y, 1e-12, what + " value");
                for (std::size_t k = 0; k < a.size(); ++k)
                {
                    // The step grows with the coefficient but is at least 1e-6: 40 is shifted by
                    // 4e-5, 0.7 by 1e-6. Much smaller steps would lose the difference to rounding.
                    const double h = 1e-6 * std::max(1.0, std::fabs(a[k]));
                    std::vector<double> up = a;
                    std::vector<double> down = a;
                    up[k] += h;
                    down[k] -= h;
                    double yUp = 0;
                    double yDown = 0;
                    // The call always fills in derivatives too; those at the shifted points are
                    // not needed and go here.
                    std::vector<double> scratch(a.size());
                    model->CalculateValueAndDerivatives(x, up.data(), &yUp, scratch.data(), 6);
                    model->CalculateValueAndDerivatives(x, down.data(), &yDown, scratch.data(), 6);
                    // Stepping to both sides cancels the first-order error of a one-sided
                    // difference, which the tolerance of 1e-6 depends on.
                    const double slope = (yUp - yDown) / (2 * h);
                    EXPECT_NEAR(slope, dyda[k], 1e-6 * std::max(1.0, std::fabs(slope)))
                        << what << " dyda " << k;
                }
            }
        }
    }
}

// For user equations the derivatives come from one tree per coefficient. At x = 2 with B = 0.5 the
// exponential is e^-1, so the derivative by A is e^-1 and the one by B is -A * x * e^-1 = -4 *
// e^-1.
TEST_F(FunctionModelTest, UserExpressionDerivatives)
{
    GDocument::SetUseRadians(true);
    auto model = std::make_unique<GFunctionModel>(nullptr);
    model->SetUserEquation(L"A*exp(-B*x)+C", L"x", true);
    const double a[3] = {2, 0.5, 1};
    double y = 0;
    double dyda[3] = {0, 0, 0};
    EXPECT_TRUE(model->CalculateValueAndDerivatives(2, a, &y, dyda, 3));
    EXPECT_NEAR(2 * std::exp(-1.0) + 1, y, 1e-12);
    EXPECT_NEAR(std::exp(-1.0), dyda[0], 1e-12);
    EXPECT_NEAR(-2 * 2 * std::exp(-1.0), dyda[1], 1e-12);
    EXPECT_NEAR(1.0, dyda[2], 1e-12);

    // Where the value fails the fit gets the failed value.
    auto log = std::make_unique<GFunctionModel>(nullptr);
    log->SetUserEquation(L"ln(A*x)", L"x", true);
    const double b[1] = {-1};
    // The logarithm of -1 has no value, yet the call returns true: the fit goes on with a very
    // poor value and is not stopped.
    EXPECT_TRUE(log->CalculateValueAndDerivatives(1, b, &y, dyda, 1));
    EXPECT_EQ(1e30, y);

    // A derivative that fails gets the substitute of its code.
    const struct
    {
        // Codes 5 and 6 have substitutes of their own, while 0 and 3 both get 0.001. A nonzero
        // substitute keeps the coefficient from looking as if it had no effect on the fit.
        int code;
        double derivative;
    } codes[] = {{5, 1e-5}, {6, 10000}, {0, 0.001}, {3, 0.001}};
    for (const auto& c : codes)
    {
        ThrowingModel throwing(c.code);
        // The equation is set so that the model has derivative trees to evaluate; without them the
        // override that throws would not come into play.
        throwing.SetUserEquation(L"A*x+B", L"x", true);
        double d[2] = {0, 0};
        const double ab[2] = {1, 2};
        EXPECT_TRUE(throwing.CalculateValueAndDerivatives(3, ab, &y, d, 2));
        // The value is 1 * 3 + 2 = 5: a derivative that throws must not spoil it.
        EXPECT_EQ(5.0, y);
        EXPECT_EQ(c.derivative, d[0]) << c.code;
        EXPECT_EQ(c.derivative, d[1]) << c.code;
    }
}

// The slope is taken from several points around x, with the number set on the document and the
// spacing passed in. Points placed evenly on both sides make it exact for a parabola, so x^2 at 1
// gives 2 up to rounding.
TEST_F(FunctionModelTest, TangentFromTheWeightedSlope)
{
    Document().SetNumDerivativePoints(5);
    auto square = Model(2, {1, 0, 0});
    double slope = kNaN;
    EXPECT_TRUE(square->CalculateTangent(1, 0.1, &slope));
    EXPECT_NEAR(2.0, slope, 1e-12);

    // A straight line has its own slope everywhere.
    auto offset = Model(0, {3});
    EXPECT_TRUE(offset->CalculateTangent(-4, 0.5, &slope));
    EXPECT_NEAR(3.0, slope, 1e-12);

    // Where the model has no value the slope has none.
    auto inverse = Model(8, {1});
    // With points 0.1 apart around 0.1, one falls on x = 0, where 1/x has no value. The call still
    // returns true, so a caller has to look at the slope itself.
    EXPECT_TRUE(inverse->CalculateTangent(0.1, 0.1, &slope));
    // Either result is accepted, since an infinite value in a weighted sum can stay infinite or
    // turn into NaN.
    EXPECT_TRUE(std::isnan(slope) || std::isinf(slope));
}
