// The functions that look beyond their arguments, through parsed equations:
// analysis and dataSets over the same-named columns of every data set, and
// ElectrophoresisInterpolate through a curve-fit box on a page.
#include "FunctionCases.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GUIHelperDataCurveFit.h"
#include "SColumnValues.h"
#include "SPendingMessage.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<double> Rows(double first, double last)
{
    std::vector<double> values;
    for (double x = first; x <= last; ++x)
        values.push_back(x);
    return values;
}

std::vector<double> Blanks(std::size_t count)
{
    return std::vector<double>(count, kNaN);
}

std::vector<double> Join(std::initializer_list<std::vector<double>> parts)
{
    std::vector<double> values;
    for (const std::vector<double>& part : parts)
        values.insert(values.end(), part.begin(), part.end());
    return values;
}

// The reference text of a column in an equation.
std::wstring Ref(const GColumn* column)
{
    return L"!" + std::to_wstring(column->GetID()) + L".";
}

class DocumentFunctions : public FunctionCaseFixture
{
protected:
    DocumentFunctions() : FunctionCaseFixture({"analysis", "dataSets", "ElectrophoresisInterpolate"})
    {
        GMessenger::ClearPendingMessages();
    }
    ~DocumentFunctions() override
    {
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    GDataSet* DataSet(const std::wstring& name)
    {
        GDataSet* dataSet = Brain().GetDataWorld()->CreateDataSet(name);
        dataSet->SetName(name);
        return dataSet;
    }
    static GColumn* Column(GDataSet* dataSet, const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = dataSet->CreateColumn(name);
        for (double value : values)
            column->AppendValue(value);
        return column;
    }
};

// The window's edge: ten million rows (a column's most) come, one more is
// refused before any is gathered. Declared first: without the limit, the
// larger windows of the next test ask for more memory than a machine has.
TEST_F(DocumentFunctions, AnalysisTakesAWindowOfTheMostRowsAndRefusesOneMore)
{
    const std::wstring s = Ref(Column(DataSet(L"A"), L"S", {7, 8}));
    GMathEngine::SetLastErrorText(L"");
    const GTreeValue most = EvaluateEquation(L"analysis(" + s + L", 1, 10000000)", {});
    EXPECT_EQ(L"", GMathEngine::GetLastErrorText());
    ASSERT_FALSE(most.IsScalar);
    ASSERT_EQ(10000000u, most.Values.size());
    EXPECT_EQ(7, most.Values[0]);
    EXPECT_EQ(8, most.Values[1]);
    EXPECT_TRUE(std::isnan(most.Values.back()));

    ExpectCases({{L"analysis(" + s + L", 1, 10000001)", Num(0), L"rows 3 analysis"},
                 {L"analysis(" + s + L", 10000002, 2)", Num(0), L"rows 3 analysis"}},
                {});
}

TEST_F(DocumentFunctions, AnalysisGathersRowsNToKOfEverySameNamedColumn)
{
    GDataSet* a = DataSet(L"A");
    GColumn* aT = Column(a, L"T", Rows(1, 100));
    Column(a, L"U", Rows(1, 3));
    GColumn* bT = Column(DataSet(L"B"), L"T", Rows(1001, 1050));
    GColumn* cS = Column(DataSet(L"C"), L"S", {7, 8});
    const std::wstring t = Ref(aT);
    ExpectCases(
        {
            // Each column gives k - n + 1 values, padded past its end.
            {L"analysis(" + t + L", 1, 200)", Col(Join({Rows(1, 100), Blanks(100), Rows(1001, 1050), Blanks(150)}))},
            {L"analysis(" + Ref(bT) + L", 99, 102)", Col(Join({{99, 100, kNaN, kNaN}, Blanks(4)}))},
            // k of 0 or less: each column from n to its own end.
            {L"analysis(" + t + L", 1, 0)", Col(Join({Rows(1, 100), Rows(1001, 1050)}))},
            {L"analysis(" + t + L", 49, -3)", Col(Join({Rows(49, 100), {1049, 1050}}))},
            // Reversed: rows k to n, in increasing order.
            {L"analysis(" + t + L", 10, 5)", Col(Join({Rows(5, 10), Rows(1005, 1010)}))},
            {L"analysis(" + Ref(cS) + L", 3, 3)", Col({kNaN})},
            {L"analysis(" + Ref(cS) + L", 6, 6)", Col({kNaN})},
            {L"analysis(" + Ref(cS) + L", 4, 3)", Col({kNaN, kNaN})},
            // A NaN k ends at the first row, with nothing padded.
            {L"analysis(" + t + L", 3, 0/0)", Col({1, 2, 3, 1001, 1002, 1003})},
            {L"analysis(" + Ref(cS) + L", 3, 0/0)", Col({7, 8})},
            // n below 1 counts as 1.
            {L"analysis(" + t + L", 0, 2)", Col({1, 2, 1001, 1002})},
            {L"analysis(" + t + L", -5, 2)", Col({1, 2, 1001, 1002})},
            {L"analysis(" + t + L", 0/0, 2)", Col({1, 2, 1001, 1002})},
            // With the open end, a column with no row at or after n gives
            // nothing rather than rows without end.
            {L"analysis(" + t + L", 60, 0)", Col(Rows(60, 100))},
            {L"analysis(" + t + L", 1e300, 0)", Col({})},
            {L"analysis(" + t + L"*2, 1, 5)", Num(0), L"badname 1 analysis"},
            {L"analysis(5, 1, 5)", Num(0), L"badname 1 analysis"},
            {L"analysis(" + t + L", " + t + L", 5)", Num(0), L"posint 2 analysis"},
            {L"analysis(" + t + L", 1, " + t + L")", Num(0), L"neg 3 analysis"},
            // A window past the most rows a column may get, either way round.
            {L"analysis(" + t + L", 1, 2e9)", Num(0), L"rows 3 analysis"},
            {L"analysis(" + t + L", 2e9, 1)", Num(0), L"rows 3 analysis"},
        },
        {});

    // Cells without a valid number give NaN; an empty same-named column
    // gives k - n + 1 NaN, and nothing with the open end.
    aT->SetText(1, L"text");
    aT->ClearCells(2, 2);
    Column(DataSet(L"D"), L"T", {});
    ExpectCases({{L"analysis(" + t + L", 1, 4)", Col({1, kNaN, kNaN, 4, 1001, 1002, 1003, 1004, kNaN, kNaN, kNaN, kNaN})},
                 {L"analysis(" + t + L", 99, 0)", Col({99, 100})}},
                {});
}

TEST_F(DocumentFunctions, AnalysisWithTheOpenEndTakesALongerLaterColumnWhole)
{
    GColumn* shorter = Column(DataSet(L"A"), L"T", Rows(1, 50));
    Column(DataSet(L"B"), L"T", Rows(101, 200));
    ExpectCase({L"analysis(" + Ref(shorter) + L", 1, 0)", Col(Join({Rows(1, 50), Rows(101, 200)}))}, {});
}

TEST_F(DocumentFunctions, DataSetsNamesTheDataSetsHoldingTheNameInTheirOrder)
{
    GColumn* bT = Column(DataSet(L"B"), L"T", {1});
    Column(DataSet(L"Other"), L"U", {1});
    GColumn* aT = Column(DataSet(L"A"), L"T", {});
    for (const GColumn* column : {aT, bT})
    {
        GMathEngine::SetLastErrorText(L"");
        const GTreeValue names = EvaluateEquation(L"dataSets(" + Ref(column) + L")", {});
        EXPECT_FALSE(names.IsScalar);
        EXPECT_TRUE(names.IsText);
        EXPECT_TRUE(names.Values.empty());
        EXPECT_EQ((std::vector<std::wstring>{L"B", L"A"}), names.Texts);
        EXPECT_EQ(L"", GMathEngine::GetLastErrorText());
    }
    ExpectCases({{L"dataSets(5)", Num(0), L"badname 1 dataSets"},
                 {L"dataSets(" + Ref(aT) + L"+1)", Num(0), L"badname 1 dataSets"}},
                {});
}

// A curve-fit box whose x column is given rather than found on a graph:
// these cases need no graph.
class CurveFitDouble : public GUIHelperDataCurveFit
{
public:
    CurveFitDouble(GStdObject* parent, int xColumnID) : GUIHelperDataCurveFit(parent), mXColumnID(xColumnID) {}
    int GetXColumnID() const override { return mXColumnID; }

private:
    int mXColumnID;
};

// Sets the model's coefficients when it hears its message: a fit brought up
// to date by a queued message.
class FitUpdater : public GStdObject
{
public:
    explicit FitUpdater(GFunctionModel* model) : GStdObject(69, nullptr), mModel(model) {}
    int Message(int message, void* data) override
    {
        if (message != 1)
            return GStdObject::Message(message, data);
        mModel->SetCoefficients({2, 1});
        return 0;
    }

private:
    GFunctionModel* mModel;
};

TEST_F(DocumentFunctions, ElectrophoresisInterpolateEvaluatesTheFirstMatchingFitWithAModel)
{
    GDataSet* run = DataSet(L"Run");
    GColumn* x = Column(run, L"x", {1, 2});
    GColumn* y = Column(run, L"y", {3, 5});
    const std::vector<SColumnValues> columns{{7, {0, 1, 2}}};
    GDataSet* fits = GDataSet::GetOrCreateCurveFitDataSet();
    auto* model = new GFunctionModel(fits);
    model->SetFunctionType(1, 1.0, L"x");
    model->SetCoefficients({0, 0});
    fits->AddNewFunctionModel(model, false);
    auto* other = new GFunctionModel(fits);
    other->SetFunctionType(0, 1.0, L"x");
    other->SetCoefficients({3});
    fits->AddNewFunctionModel(other, false);

    GDocument* document = Brain().GetDocument();
    auto* page = new GPage(document);
    document->InsertObject(page, 0, false);
    const auto addFit = [&](int xID, int yID, int modelID)
    {
        auto* fit = new CurveFitDouble(page, xID);
        EXPECT_TRUE(page->InsertObject(fit, 0, false));
        fit->InitializeRangeAndTrace(0, 1, yID);
        fit->SetFunctionModelID(modelID);
    };
    addFit(y->GetID(), x->GetID(), other->GetID()); // the pair the other way round
    addFit(x->GetID(), y->GetID(), 0);              // no model
    addFit(x->GetID(), y->GetID(), fits->GetID());  // an ID that is no model
    addFit(x->GetID(), y->GetID(), model->GetID());

    // The fit's coefficients arrive through the queue before it is read.
    FitUpdater updater(model);
    SPendingMessage record;
    record.target = updater.GetID();
    record.message = 1;
    GMessenger::PostAsyncMessage(std::move(record), "test", __FILE__, __LINE__);

    const std::wstring refs = Ref(x) + L", " + Ref(y) + L", ";
    ExpectCases(
        {
            {L"ElectrophoresisInterpolate(" + refs + L"!7.)", Col({1, 3, 5})},
            {L"ElectrophoresisInterpolate(" + Ref(y) + L", " + Ref(x) + L", !7.)", Col({0, 3, 6})},
            {L"ElectrophoresisInterpolate(" + Ref(x) + L", " + Ref(x) + L", !7.)", Col({})},
            {L"ElectrophoresisInterpolate(" + refs + L"3)", Num(0), L"col 3 ElectrophoresisInterpolate"},
        },
        columns);
}
} // namespace
