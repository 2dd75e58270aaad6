// The interpolation calculator following a curve-fit box with a model set by
// hand, on a real graph on the page of PageFixture: solving for x and for y,
// its texts, the followed box's deletion and the document section.
#include "../Brain/PageFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataInterpCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// NaN plays two parts in the tables below: a bad input, and the expected answer where no x exists.
// As NaN compares unequal to itself, results are checked with std::isnan and not with a
// comparison.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Expected texts are looked up by key, as the box's own texts are compared with them, so the tests
// do not depend on the wording behind a key.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The run holds Position = 2 * Time, so the model y = 2x that most tests set goes through the data
// points. A test calls Fit first, then Calculator or SolveX, because both of these read mFit.
class InterpCalcBox : public PageFixture
{
protected:
    InterpCalcBox()
    {
        mRun = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        mX = mRun->CreateColumn(L"Time");
        mY = mRun->CreateColumn(L"Position");
        mX->SetUnits(L"s");
        mY->SetUnits(L"m");
        for (double v : {0, 1, 2, 3, 4})
            mX->AppendValue(v);
        for (double v : {0, 2, 4, 6, 8})
            mY->AppendValue(v);
        mGraph = new GUIGraphCartesian(mPage);
        mGraph->SetXBounds(GRealRect(0, 0, 6, 4));
        EXPECT_TRUE(mPage->InsertObject(mGraph, 0, false));
        // The y column comes first and the x column second. Helpers attached later name the trace
        // by the y column's ID alone.
        mGraph->AddTrace(mY->GetID(), mX->GetID());
        // Whatever the setup queued is dropped, so a test that delivers messages sees just the
        // effects of its own steps.
        GMessenger::ClearPendingMessages();
    }
    // The queue is reached through static functions and outlives the fixture; a message left in it
    // could reach the next test.
    ~InterpCalcBox() override { GMessenger::ClearPendingMessages(); }

    // A manual fit of the model type with the coefficients, on the trace.
    GUIHelperDataCurveFit* Fit(int type, const std::vector<double>& coefficients)
    {
        // mFit names the newest fit. A second call leaves the earlier box on the page and points
        // SolveX and Calculator at the new one.
        mFit = new GUIHelperDataCurveFit(mPage);
        EXPECT_TRUE(mPage->InsertObject(mFit, 0, false));
        mGraph->AddHelperDataObjectWithOffset(mFit, mY->GetID());
        mFit->SetUsingEntireRange(true);
        mFit->InitializeRangeAndTrace(0, 4, mY->GetID());
        GFunctionModel* model = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(L"Fit");
        model->SetFunctionType(type, 1, L"x");
        model->SetCoefficients(coefficients);
        // The links are IDs, not pointers: the fit box names its model, and a calculator names the
        // fit box. The model itself lives in the shared curve-fit data set.
        mFit->SetFunctionModelID(model->GetID());
        mFit->SetCurveFitMethod(GUIHelperDataCurveFit::kManualFit);
        return mFit;
    }
    // A calculator following the fit over the range.
    GUIHelperDataInterpCalc* Calculator(double from, double to)
    {
        auto* box = new GUIHelperDataInterpCalc(mPage);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        // The options are read, changed in one field and set back, so the others keep the values
        // the box started with.
        SGUIHelperDataInterpCalcDlgOptions options = box->GetDlgOptions();
        // mFit is dereferenced here, so Fit must have run before.
        options.curveFitHelperID = mFit->GetID();
        box->SetSGUIHelperDataInterpCalcDlgOptions(options);
        mGraph->AddHelperDataObjectWithOffset(box, mY->GetID());
        // The range may reach past the data. The tests use 0 to 10 although Time ends at 4, which
        // works because the model is evaluated and not the column.
        box->InitializeRangeAndTrace(from, to, mY->GetID());
        return box;
    }
    // Calls the static solver directly, without a calculator box, so a case can pass limits that
    // no box was set up with. The text is optional and may be null.
    double SolveX(double y, double from, double to, std::wstring* text = nullptr)
    {
        return GUIHelperDataInterpCalc::CalculateXFromYFunctionModel(text, mY->GetID(), mFit->GetID(), mGraph, y,
                                                                     from, to);
    }

    GDataSet* mRun = nullptr;
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
    GUIGraphCartesian* mGraph = nullptr;
    // Null until Fit is called.
    GUIHelperDataCurveFit* mFit = nullptr;
};

TEST_F(InterpCalcBox, SolvingForXFindsTheFirstCrossingFromTheRangeMinimum)
{
    struct Case
    {
        const char* name;
        int type;
        std::vector<double> coefficients;
        double y, from, to;
        double x; // NaN: none
        double tolerance;
    };
    // The tolerance is one two-thousandth of the range: 10 / 2000 = 0.005 here. The crossing case
    // over 0 to 4 allows 4 / 2000 = 0.002 by the same rule.
    const double step = 10.0 / 2000;
    // The coefficients 1, -4, 4 give (x - 2)^2. It equals 1 at x = 1 and x = 3, of which the
    // smaller is wanted; it is 0 at 2, the range minimum of the third case; and over 0 to 4 it
    // never exceeds 4, so y = 5 has no x. In the resolution case a step would be 1e5 / 2000 = 50,
    // while neighbouring doubles near 1e20 lie 16384 apart.
    const std::vector<Case> cases = {
        {"proportional", 0, {2}, 5, 0, 10, 2.5, 1e-9},
        {"first of two crossings", 2, {1, -4, 4}, 1, 0, 4, 1.0, 0.002},
        {"the value at the minimum", 2, {1, -4, 4}, 0, 2, 4, 2.0, 0},
        {"above the model's maximum", 2, {1, -4, 4}, 5, 0, 4, kNaN, 0},
        // 1/x is infinite at 0: stepped over, not taken for a crossing.
        {"a pole at the minimum", 8, {1}, 0.5, 0, 10, 2.0, step},
        // ln(x) is -inf at 0 and undefined below: the edge is not the answer.
        {"the edge of the domain inside the range", 12, {1, 1}, 1, -5, 5, std::exp(1.0), step},
        {"no width, another value", 0, {2}, 5, 3, 3, kNaN, 0},
        {"no width, the value there", 0, {2}, 6, 3, 3, 3.0, 0},
        {"reversed range", 0, {2}, 5, 10, 0, kNaN, 0},
        {"infinite limit", 0, {2}, 5, 0, kInfinity, kNaN, 0},
        {"NaN limit", 0, {2}, 5, kNaN, 10, kNaN, 0},
        // So far from 0 that adding a step leaves x unchanged.
        {"steps below the resolution", 0, {1}, 5, 1e20, 1e20 + 1e5, kNaN, 0},
        {"y not a number", 0, {2}, kNaN, 0, 10, kNaN, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fit(c.type, c.coefficients);
        const double x = SolveX(c.y, c.from, c.to);
        // EXPECT_NEAR fails when either value is NaN, so the cases without a solution need their
        // own check.
        if (std::isnan(c.x))
            EXPECT_TRUE(std::isnan(x)) << x;
        else
            EXPECT_NEAR(x, c.x, c.tolerance);
    }
}

TEST_F(InterpCalcBox, TheBoxShowsTheGivenAndTheComputedValueWithUnits)
{
    Fit(0, {2});
    GUIHelperDataInterpCalc* box = Calculator(0, 10);
    box->SetYValue(6);
    box->UpdateCalculation();
    std::vector<std::wstring> lines = box->GetContentLines();
    // An assertion that stops the test, because the lines are indexed next: title, fit, y, x.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], Text(L"ZUZI_INETRPCALC_TITLE"));
    EXPECT_EQ(lines[1], mFit->GetCurveFitAndColumnDisplayName());
    EXPECT_NE(lines[2].find(mY->GetQualifiedDisplayName()), std::wstring::npos) << lines[2];
    EXPECT_NE(lines[2].find(L" m"), std::wstring::npos) << lines[2];
    EXPECT_NE(lines[3].find(mX->GetQualifiedDisplayName()), std::wstring::npos) << lines[3];
    // With y = 2x the given 6 leads to x = 3. Value and unit are matched together, so a missing
    // unit or extra decimals would show.
    EXPECT_NE(lines[3].find(L": 3 s"), std::wstring::npos) << lines[3];
    EXPECT_NEAR(box->GetXValue(), 3, 1e-9);

    // Above the model over the range: the bad value, and no x kept.
    box->SetYValue(50);
    // The model reaches 2 * 10 = 20 at the end of the range, so 50 has no x there.
    box->UpdateCalculation();
    EXPECT_EQ(box->GetContentLines().at(3), Text(L"ZUZI_INTERPCALC_BAD_VALUE"));
    EXPECT_TRUE(std::isnan(box->GetXValue()));

    // Solving for y: at the range maximum it is computed, beyond it not.
    box->SetSolveForX(false);
    struct Case
    {
        double x;
        bool computed;
    };
    // The model gives 2 * 10 = 20 at the maximum, which still counts as inside; 10.5 is beyond it.
    for (const Case& c : {Case{10, true}, Case{10.5, false}})
    {
        box->SetXValue(c.x);
        box->UpdateCalculation();
        lines = box->GetContentLines();
        ASSERT_EQ(lines.size(), 4u);
        // One comparison covers both cases: the y line must be the bad-value text exactly when
        // nothing was computed.
        EXPECT_EQ(lines[2] == Text(L"ZUZI_INTERPCALC_BAD_VALUE"), !c.computed) << lines[2];
        if (c.computed)
        {
            EXPECT_NE(lines[2].find(L"20"), std::wstring::npos) << lines[2];
        }
        // The given x stays even when its y cannot be computed, unlike a solved x, which becomes
        // NaN when there is no solution.
        EXPECT_DOUBLE_EQ(box->GetXValue(), c.x);
    }
    EXPECT_EQ(box->GetContextualMenuKey(), Text(L"ZUZI_RMB_HELPER_INTERPCALC"));
}

TEST_F(InterpCalcBox, TheHelperLineGoesToTheModelAtXOnlyInsideTheAxes)
{
    Fit(0, {2});
    GUIHelperDataInterpCalc* box = Calculator(0, 10);
    mGraph->SetXMin(0);
    mGraph->SetXMax(10);
    mGraph->SetValueAxisMin(0);
    mGraph->SetValueAxisMax(10);
    struct Case
    {
        double x;
        bool line;
    };
    // Both axes run from 0 to 10. At x = 3 the model gives 6, inside. At x = 6 it gives 12, so the
    // line is refused for its y although x is on the axis.
    for (const Case& c : {Case{3, true}, Case{6, false}, Case{kNaN, false}})
    {
        SCOPED_TRACE(c.x);
        box->SetXValue(c.x);
        // Starts outside the axes, so a point that was not written cannot pass for a result.
        GRealPoint point(-1, -1);
        EXPECT_EQ(box->GetEndPointForHelperLine(point), c.line);
        if (c.line)
        {
            EXPECT_DOUBLE_EQ(point.x, c.x);
            EXPECT_DOUBLE_EQ(point.y, 2 * c.x);
        }
    }
}

TEST_F(InterpCalcBox, ANewCalculatorCopiesTheNewestOnesFitValuesAndMode)
{
    Fit(0, {2});
    GUIHelperDataInterpCalc* first = Calculator(0, 10);
    // The mode and the x are set away from what the second box starts with, so the copy can be
    // told from defaults.
    first->SetSolveForX(false);
    first->SetXValue(4);
    auto* second = new GUIHelperDataInterpCalc(mPage);
    ASSERT_TRUE(mPage->InsertObject(second, 0, false));
    EXPECT_TRUE(std::isnan(second->GetYValue()));
    second->CopyFromMostRecentlyCreated(first);
    EXPECT_EQ(second->GetCurveFitHelperID(), mFit->GetID());
    // The second box was never attached to the graph, so its trace can only come from the copy.
    EXPECT_EQ(second->GetTraceColumnID(), mY->GetID());
    EXPECT_FALSE(second->IsSolveForX());
    EXPECT_DOUBLE_EQ(second->GetXValue(), 4);
}

TEST_F(InterpCalcBox, DeletingTheFollowedFitDeletesTheCalculatorThroughTheQueue)
{
    Fit(0, {2});
    GUIHelperDataInterpCalc* box = Calculator(0, 10);
    // Taken now, because the pointer must not be followed once the box is gone; the ID can still
    // be looked up.
    const int id = box->GetID();
    GStdObject::DeleteChildByID(mPage, mFit->GetID());
    // Deleting the fit only queues the calculator's removal. The box has to survive until the
    // queue is delivered.
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(id), box);
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(GStdObject::GetObjectPtrFromID(id), nullptr);
}

TEST_F(InterpCalcBox, AReopenedCalculatorSolvesForXFromTheStoredY)
{
    Fit(0, {2});
    GUIHelperDataInterpCalc* box = Calculator(0, 10);
    box->SetSolveForX(false);
    box->SetYValue(7);
    // Under y = 2x the values 7 and 1 do not belong together, so a stored value can be told from a
    // computed one.
    box->SetXValue(1);
    std::wostringstream out;
    out.imbue(GFileNumberFacet::GetFileLocale());
    // The nesting depth is static and shared by all writers, so it is reset before writing.
    GFileIO::sNestingDepth = 0;
    box->WriteToXDUDStream(out);

    auto* read = new GUIHelperDataInterpCalc(mPage);
    ASSERT_TRUE(mPage->InsertObject(read, 0, false));
    std::wistringstream in(out.str());
    GFileIO reader(in, 0, L"test");
    // The reader must have taken the box's opening tag before ReadFromFile goes on with its
    // contents.
    ASSERT_EQ(GFileIO::kTagPageHelperDataInterpCalc, reader.GetNextTag());
    read->ReadFromFile(reader);
    EXPECT_EQ(read->GetCurveFitHelperID(), mFit->GetID());
    EXPECT_DOUBLE_EQ(read->GetYValue(), 7);
    EXPECT_DOUBLE_EQ(read->GetXValue(), 1);
    // The box was written while solving for y; that mode does not come back.
    EXPECT_TRUE(read->IsSolveForX());
    // The solution follows the stored y, 7 / 2 = 3.5, not the stored x of 1.
    EXPECT_NEAR(read->CalculateXFromY(nullptr), 3.5, 1e-9);
}
} // namespace
