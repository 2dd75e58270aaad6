// The curve-fit box around its search: the texts it shows, the variable of
// its equation, the output column, its document section and messages, and
// the manual editing of coefficients by keys, mouse and the in-place editor,
// and its drawing, on a real graph on the page of PageFixture.
#include "../Brain/PageFixture.h"

#include "CWinManualCurveFitOptsDlg.h"
#include "CWinXPage.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "MessageRecords.h"
#include "ModalDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Stands for an invalid cell; the output column test puts it into the base column to show how such
// a row is treated.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Expected texts are looked up by key in the program's string table, so the comparisons do not
// depend on the wording itself.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    // The size check has to come first: the sizes are unsigned, so with a text shorter than the
    // ending the subtraction would wrap to a huge position and compare would throw. An empty
    // ending matches any text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Each builder rests on the one before: Box makes graph, trace and box, ModelBox adds a function
// model, and ManualBox adds the line rectangles and a selection. The tests then drive the box by
// messages, key codes and mouse events, and read the result from the box, from mModel or from the
// recorded undo steps.
class CurveFitBox : public PageFixture
{
protected:
    CurveFitBox()
    {
        mRun = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        mX = mRun->CreateColumn(L"Time");
        mY = mRun->CreateColumn(L"Position");
        // Whatever making the columns has queued is dropped, so that a test looking at the queue
        // sees what it caused itself.
        GMessenger::ClearPendingMessages();
    }
    // A derived destructor runs before those of its bases, so the queue is emptied while the page
    // and the brain of the fixture still exist.
    ~CurveFitBox() override { GMessenger::ClearPendingMessages(); }

    // A box on a graph of the trace (y = 2x + 1 at x = 1..4 unless given).
    GUIHelperDataCurveFit* Box(std::vector<double> x = {1, 2, 3, 4}, std::vector<double> y = {3, 5, 7, 9})
    {
        // Values are appended and not replaced. A test that calls a builder twice gets a longer
        // trace, 1 2 3 4 1 2 3 4 after the second call, and a test that needs its own values after
        // ModelBox must clear both columns first.
        for (double v : x)
            mX->AppendValue(v);
        for (double v : y)
            mY->AppendValue(v);
        // A second call puts another graph on the page, and mGraph then points to the newest one.
        mGraph = new GUIGraphCartesian(mPage);
        mGraph->SetXBounds(GRealRect(0, 0, 6, 4));
        EXPECT_TRUE(mPage->InsertObject(mGraph, 0, false));
        // The y column comes first and the base column second. The y column's ID is also the ID by
        // which the trace is found again on the graph.
        mGraph->AddTrace(mY->GetID(), mX->GetID());
        auto* box = new GUIHelperDataCurveFit(mPage);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        mGraph->AddHelperDataObjectWithOffset(box, mY->GetID());
        box->SetUsingEntireRange(true);
        // The range 1 to 4 matches the default x values. Its middle, 2.5, is where the leader line
        // test expects the line to meet the curve.
        box->InitializeRangeAndTrace(1, 4, mY->GetID());
        return box;
    }
    // A box with a model of its own of the type, fitted manually or not.
    GUIHelperDataCurveFit* ModelBox(int type, int method, const std::vector<double>& coefficients = {})
    {
        GUIHelperDataCurveFit* box = Box();
        // The model lives in the curve-fit data set and not in the box, which holds its ID. That
        // is why a test can delete the model while the box lives on.
        mModel = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(L"Fit");
        // Type 1 is the straight line with m and b, type 2 the quadratic with A, B and C. The type
        // is set before the coefficients, since it decides how many there are.
        mModel->SetFunctionType(type, 1, L"x");
        box->SetFunctionModelID(mModel->GetID());
        box->SetCurveFitMethod(method);
        if (!coefficients.empty())
            mModel->SetCoefficients(coefficients);
        // With the manual method the coefficients given above survive this calculation; with the
        // automatic method the fit to the trace replaces them.
        box->UpdateCalculation();
        return box;
    }
    // A manual box whose selected coefficient lines were laid out: line k
    // spans y k..k+1, its name x 0..1 and its value x 1..3.
    GUIHelperDataCurveFit* ManualBox(const std::vector<double>& coefficients, int selected)
    {
        GUIHelperDataCurveFit* box = ModelBox(2, GUIHelperDataCurveFit::kManualFit, coefficients);
        std::vector<GRealRect> lines, values;
        // The rectangles are local to the box, given as left, top, right, bottom. For k = 1 the
        // line is (0, 1, 3, 2) and its value (1, 1, 3, 2), so a point at x 0.5 hits the name and
        // one at x 2 the value.
        for (std::size_t k = 0; k < coefficients.size(); ++k)
        {
            lines.emplace_back(0, k, 3, k + 1);
            values.emplace_back(1, k, 3, k + 1);
        }
        // Drawing a manual fit fills these rectangles. They are set by hand here so that mouse and
        // editor tests work without a drawing.
        box->SetCoefficientRects(lines, values);
        // Without an arrow picture the selected line is marked by a text in front of it, which the
        // drawing test relies on.
        box->SetSelectionArrow(nullptr);
        // The index counts coefficients from 0, not content lines, and -1 means no selection. An
        // index past the end is accepted here, and keys are then refused.
        box->SetSelectedCoefficient(selected);
        return box;
    }
    // Message 595 takes a pointer to the key code. It returns 1 when the box used the key and 0
    // when the key is left to others.
    static int Key(GUIHelperDataCurveFit* box, int code) { return box->Message(595, &code); }
    static std::wstring Written(GUIHelperDataCurveFit* box)
    {
        std::wostringstream stream;
        // Numbers are written under the locale of the document format, so the section does not
        // vary with the locale of the machine.
        stream.imbue(GFileNumberFacet::GetFileLocale());
        // The depth is a static shared by everything that writes, so it is reset to make the
        // section start at the top level whatever was written before.
        GFileIO::sNestingDepth = 0;
        box->WriteToXDUDStream(stream);
        return stream.str();
    }
    GUIHelperDataCurveFit* Read(const std::wstring& section)
    {
        auto* box = new GUIHelperDataCurveFit(mPage);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        std::wistringstream in(section);
        GFileIO reader(in, 0, L"test");
        // The opening tag has to be taken from the stream first, because ReadFromFile starts with
        // the content behind it.
        EXPECT_EQ(GFileIO::kTagPageHelperDataCurveFit, reader.GetNextTag());
        box->ReadFromFile(reader);
        return box;
    }

    // These pointers are borrowed and the fixture deletes none of them. mGraph is null until Box
    // has run, and mModel until ModelBox or a test sets it; after a test deletes the model, mModel
    // must not be followed any more.
    GDataSet* mRun = nullptr;
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
    GUIGraphCartesian* mGraph = nullptr;
    GFunctionModel* mModel = nullptr;
};
} // namespace

// --- Texts ---

TEST_F(CurveFitBox, ALinearFitCarriesTheTraceUnitsOnItsCoefficients)
{
    // The slope gets the quotient of the units when both columns have one, and no units when
    // either is missing. The intercept takes the y units alone, so m without x units still gives
    // an intercept in m.
    struct Case
    {
        const wchar_t* yUnits;
        const wchar_t* xUnits;
        const wchar_t* slopeEnd;
        const wchar_t* interceptEnd;
    } cases[] = {
        {L"m", L"s", L" m/s", L" m"},
        {L"m", L"", L"", L" m"},
        {L"", L"s", L"", L""},
    };
    GUIHelperDataCurveFit* box = Box();
    box->InitializeLinearFit();
    ASSERT_NE(nullptr, box->GetFunctionModel());
    for (const Case& c : cases)
    {
        mY->SetUnits(c.yUnits);
        mX->SetUnits(c.xUnits);
        box->UpdateCalculation();
        const std::vector<std::wstring> lines = box->GetContentLines();
        // The lines are indexed below, so a shorter list has to end the test here.
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(2, box->GetFirstCoefficientIndex());
        // m then b, each ending in its value and units; no units left over.
        EXPECT_TRUE(EndsWith(lines[2], L"2.000" + std::wstring(c.slopeEnd))) << lines[2];
        EXPECT_TRUE(EndsWith(lines[3], L"1.000" + std::wstring(c.interceptEnd))) << lines[3];
    }
}

// One box passes through three fits in turn: an automatic line, an automatic quadratic and a
// manual line. The settings of one stage carry over into the next unless they are changed.
TEST_F(CurveFitBox, TheLinesFollowTheMethodTheUncertaintyAndTheRMSEChoice)
{
    const std::wstring plusMinus = L"+/-";
    // Looks for the plus-minus text in the lines first to last, both included. Callers check the
    // number of lines before, as the indexes are not checked here.
    const auto hasUncertainty = [&](const std::vector<std::wstring>& lines, int first, int last)
    {
        for (int i = first; i <= last; ++i)
            if (lines[static_cast<std::size_t>(i)].find(plusMinus) != std::wstring::npos)
                return true;
        return false;
    };

    GUIHelperDataCurveFit* linear = Box();
    linear->InitializeLinearFit();
    // InitializeLinearFit leaves the uncertainty off, unlike a newly made box, which has it on.
    EXPECT_FALSE(linear->GetShowUncertainty());
    std::vector<std::wstring> lines = linear->GetContentLines();
    // Title, equation, m, b, correlation, RMSE.
    ASSERT_EQ(6u, lines.size());
    // Comparing the first six characters keeps the check free of whatever the title fills in
    // further on.
    EXPECT_EQ(Text(L"ZUZI_LINEAR_FIT_FOR").substr(0, 6), lines[0].substr(0, 6));
    EXPECT_EQ(Text(L"ZUZI_RMB_HELPER_LINEARFIT"), linear->GetContextualMenuKey());
    EXPECT_FALSE(hasUncertainty(lines, 2, 3));
    // A find result of 0 means that the line begins with the label; the value follows it.
    EXPECT_EQ(0u, lines[4].find(Text(L"ZUZI_CURVE_FIT_CORRELATION")));
    EXPECT_EQ(0u, lines[5].find(Text(L"ZUZI_CURVE_FIT_RMSE")));

    // The default options show uncertainties, but a manual fit never does,
    // and a manual linear fit has no correlation.
    auto* automatic = new GUIHelperDataCurveFit(mPage);
    EXPECT_TRUE(automatic->GetShowUncertainty());
    // This box was not inserted into the page, so the test deletes it itself.
    delete automatic;
    mModel = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(L"Quadratic");
    mModel->SetFunctionType(2, 1, L"x");
    linear->SetFunctionModelID(mModel->GetID());
    // This choice stays on through the manual stage below, so the uncertainty missing there comes
    // from the method and not from the setting.
    linear->SetShowUncertainty(true);
    linear->UpdateCalculation();
    lines = linear->GetContentLines();
    ASSERT_EQ(6u, lines.size()) << "title, equation, A, B, C, RMSE";
    EXPECT_TRUE(hasUncertainty(lines, 2, 4));

    mModel->SetFunctionType(1, 1, L"x");
    linear->SetCurveFitMethod(GUIHelperDataCurveFit::kManualFit);
    linear->SetShowRMSE(false);
    linear->UpdateCalculation();
    lines = linear->GetContentLines();
    ASSERT_EQ(4u, lines.size()) << "title, equation, m, b";
    EXPECT_EQ(0u, lines[0].find(Text(L"ZUZI_MANUAL_CURVE_FIT_FOR").substr(0, 6)));
    EXPECT_FALSE(hasUncertainty(lines, 2, 3));
    // With four lines, index 3 is b. A box that took its last line for the RMSE without looking at
    // the choice would answer false here.
    EXPECT_TRUE(linear->IsCoefficientLine(3)) << "without the RMSE the last line is a coefficient";

    // A time offset puts a line before the coefficients.
    mModel->SetTimeOffsetOn(true);
    linear->UpdateCalculation();
    // The offset line takes index 2, so the coefficients move to 3 and 4 and the total grows from
    // four lines to five.
    EXPECT_EQ(3, linear->GetFirstCoefficientIndex());
    ASSERT_EQ(5u, linear->GetContentLines().size());
    EXPECT_FALSE(linear->IsCoefficientLine(2));
}

TEST_F(CurveFitBox, AFailedFitShowsTheTitleAndTheTextOfItsCode)
{
    GUIHelperDataCurveFit* box = ModelBox(2, GUIHelperDataCurveFit::kAutomaticFit);
    // A single y value is too little for the three coefficients of a quadratic, so the fit fails
    // with code 2, and the key of the text shown ends in the same number.
    mY->ClearData(true);
    mY->AppendValue(1);
    box->UpdateCalculation();
    EXPECT_EQ(2, mModel->GetFitErrorCode());
    ASSERT_EQ(2u, box->GetContentLines().size());
    EXPECT_EQ(Text(L"ZUZI_CURVEFIT_ERROR2"), box->GetContentLines()[1]);

    // Invalid without a code: the title alone; a code with no text: the same.
    for (int code : {0, 99})
    {
        mModel->SetFitErrorCode(code);
        // The display is refreshed without a new calculation, which would fit again and overwrite
        // the code set by hand. The box stays invalid from the failed fit above.
        box->RefreshDisplay();
        EXPECT_EQ(1u, box->GetContentLines().size()) << code;
    }
}

TEST_F(CurveFitBox, AOneLetterShortNameOfTheBaseIsTheVariable)
{
    GUIHelperDataCurveFit* box = Box();
    // The variable is the base column's short name when that is exactly one letter. A longer name
    // and an empty one both fall back to the default text.
    struct Case
    {
        const wchar_t* shortName;
        std::wstring variable;
    } cases[] = {{L"t", L"t"}, {L"time", Text(L"ZUZI_DEFAULT_EQ_VAR_SUB")}, {L"", Text(L"ZUZI_DEFAULT_EQ_VAR_SUB")}};
    for (const Case& c : cases)
    {
        mX->SetShortName(c.shortName);
        EXPECT_EQ(c.variable, box->GetShortVariableName()) << c.shortName;
    }

    mX->SetShortName(L"time");
    box->InitializeLinearFit();
    EXPECT_EQ(Text(L"ZUZI_DEFAULT_EQ_VAR_SUB"), box->GetFunctionModel()->GetVariableName());
    mX->SetShortName(L"t");
    // Message 84 makes the box look at the column's short name again and pass it to the model,
    // whose variable was the default text until then.
    box->Message(84, nullptr);
    EXPECT_EQ(L"t", box->GetFunctionModel()->GetVariableName());
    EXPECT_NE(std::wstring::npos, box->GetContentLines()[1].find(L"t")) << box->GetContentLines()[1];
}

TEST_F(CurveFitBox, TheOutputColumnGetsAValueForEachValidBaseRow)
{
    std::vector<double> x, y;
    for (int i = 0; i < 10; ++i)
    {
        // Row 4 has no valid base value, while its y value is present; the row is still left out
        // of the output.
        x.push_back(i == 4 ? kNaN : i);
        y.push_back(2 * i + 1);
    }
    GUIHelperDataCurveFit* box = ModelBox(1, GUIHelperDataCurveFit::kManualFit, {2, 1});
    // ModelBox has already filled both columns with its four default points, which would otherwise
    // come before these rows.
    mX->ClearData(true);
    mY->ClearData(true);
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        mX->AppendValue(x[i]);
        mY->AppendValue(y[i]);
    }
    GColumn* out = mRun->CreateColumn(L"Fitted");
    box->SetOutputColumnID(out->GetID());
    MessageRecorder recorder;
    // The recorder is attached after the output column was chosen, so what it holds comes from the
    // refresh below.
    out->AddBroadcastTarget(recorder.GetID());

    box->RefreshDisplay();

    // Ten rows less the invalid one give nine. Output row 4 therefore belongs to x = 5, that is 2
    // * 5 + 1 = 11, and the last row to x = 9, that is 19.
    ASSERT_EQ(9u, out->GetNumCells());
    EXPECT_EQ(1.0, out->GetValueAt(0));
    EXPECT_EQ(11.0, out->GetValueAt(4)) << "the invalid row adds no row";
    EXPECT_EQ(19.0, out->GetValueAt(8));
    ASSERT_FALSE(recorder.mMessages.empty());
    // The last message the column sends is 552, so listeners hear it once the values are in place.
    EXPECT_EQ(552, recorder.mMessages.back());
}

// --- Document and messages ---

TEST_F(CurveFitBox, AWrittenBoxReadsBackWithEveryTag)
{
    GUIHelperDataCurveFit* box = ModelBox(2, GUIHelperDataCurveFit::kManualFit);
    box->SetOutputColumnID(mY->GetID());
    // Both choices differ from what a reader without the tags would end up with: uncertainty is on
    // by default and a manual fit hides the RMSE. A tag that was written but not read would
    // therefore show.
    box->SetShowUncertainty(false);
    box->SetShowRMSE(true);
    box->SetParameterIncrements({0.5, 0.25, 2});
    const std::wstring section = Written(box);
    for (const wchar_t* tag : {L"CurveFitFunctionID", L"CurveFitColumnID", L"CurveFitError", L"CurveFitMethod",
                               L"CurveFitUncertainty", L"ManualCurveFitIncrements", L"ManualCurveFitShowRMSE"})
        EXPECT_NE(std::wstring::npos, section.find(tag)) << tag;
    // The older standard deviation tags are still read, as the next test shows, but are not
    // written.
    EXPECT_EQ(std::wstring::npos, section.find(L"CurveFitStdDev"));

    GUIHelperDataCurveFit* read = Read(section);
    EXPECT_EQ(mModel->GetID(), read->GetFunctionModelID());
    EXPECT_EQ(mY->GetID(), read->GetOutputColumnID());
    EXPECT_EQ(box->GetFitError(), read->GetFitError());
    EXPECT_EQ(GUIHelperDataCurveFit::kManualFit, read->GetCurveFitMethod());
    EXPECT_FALSE(read->GetShowUncertainty());
    EXPECT_TRUE(read->GetShowRMSE()) << "the stored choice wins over the method's";
    EXPECT_EQ((std::vector<double>{0.5, 0.25, 2}), read->GetParameterIncrements());
    // Neither validity nor selection comes from the document: a box just read is invalid and has
    // no coefficient selected.
    EXPECT_FALSE(read->IsFitValid());
    EXPECT_EQ(-1, read->GetSelectedCoefficient());
}

TEST_F(CurveFitBox, OlderDocumentsReadTheirRMSEAndUncertaintyChoices)
{
    auto section = [](const std::wstring& tags)
    { return L"<PageHelperDataCurveFit>\n" + tags + L"</PageHelperDataCurveFit>\n"; };
    // Method 0 is the manual fit. No tag states the RMSE choice here, so it follows the method and
    // is off.
    GUIHelperDataCurveFit* manual = Read(section(L"<CurveFitMethod>0</CurveFitMethod>\n"
                                                 L"<CurveFitUncertainty>0</CurveFitUncertainty>\n"));
    EXPECT_FALSE(manual->GetShowRMSE());
    EXPECT_FALSE(manual->GetShowUncertainty());
    // Without a method tag the RMSE is shown. The slope's standard deviation tag, set to 1, turns
    // the uncertainty on even though the uncertainty tag says 0.
    GUIHelperDataCurveFit* old = Read(section(L"<CurveFitUncertainty>0</CurveFitUncertainty>\n"
                                              L"<CurveFitStdDevSlope>1</CurveFitStdDevSlope>\n"));
    EXPECT_TRUE(old->GetShowUncertainty());
    EXPECT_TRUE(old->GetShowRMSE());
}

TEST_F(CurveFitBox, RemappingFollowsTheModelAndDeletingTakesOnlyItsCurveOffTheGraph)
{
    GUIHelperDataCurveFit* box = Box();
    box->InitializeLinearFit();
    const int model = box->GetFunctionModelID();
    // The fitted curve is a trace of its own on the graph, kept under the model's ID. A base
    // column of 0 means that the graph has no such trace.
    ASSERT_TRUE(box->IsModelPlotted());
    EXPECT_NE(0, mGraph->GetBaseColumnOfTrace(model));

    // A pair holds the old ID and the new one. This old ID is not the model's, so the box has to
    // ignore the pair.
    GStdObject::IDPair other{model + 500, 7};
    box->Message(557, &other);
    EXPECT_EQ(model, box->GetFunctionModelID());
    GStdObject::IDPair remap{model, model + 1};
    box->Message(557, &remap);
    EXPECT_EQ(model + 1, box->GetFunctionModelID());
    // No model was made under model + 1. The ID is mapped back so that the box finds its model
    // again when the next message takes the curve off the graph.
    GStdObject::IDPair back{model + 1, model};
    box->Message(557, &back);

    box->Message(555, nullptr);
    EXPECT_EQ(0, mGraph->GetBaseColumnOfTrace(model));
    EXPECT_NE(nullptr, box->GetFunctionModel()) << "the model stays in the data set";
    EXPECT_NE(0, mGraph->GetBaseColumnOfTrace(mY->GetID()));
}

// --- Manual keys ---

TEST_F(CurveFitBox, ManualKeysStepTheSelectedCoefficient)
{
    // Codes 3 and 4 move the coefficient by one increment and 9 and 10 by ten, so from 0.3 with a
    // step of 0.1 the page keys reach 1.3 and -0.7. Codes 2 and 1 change the increment alone.
    struct Case
    {
        const char* what;
        std::vector<int> keys;
        double coefficient;
        double increment;
    } cases[] = {
        {"down three times lands on zero", {4, 4, 4}, 0.0, 0.1},
        {"right doubles the increment", {2}, 0.3, 0.2},
        {"left halves it", {1}, 0.3, 0.05},
        {"page up adds ten steps", {9}, 1.3, 0.1},
        {"page down takes ten", {10}, 0.3 - 1.0, 0.1},
        {"up adds one", {3}, 0.4, 0.1},
    };
    for (const Case& c : cases)
    {
        GUIHelperDataCurveFit* box = ManualBox({0.3, 1, 2}, 0);
        // The increments run parallel to the coefficients, and a selection without one of its own
        // makes the box refuse the keys.
        box->SetParameterIncrements({0.1, 0.1, 0.1});
        for (int key : c.keys)
            EXPECT_EQ(1, Key(box, key)) << c.what;
        // Taking 0.1 from 0.3 three times in binary floating point leaves about -2.8e-17. The
        // exact comparison shows that the box turns such a remainder into a true zero, where the
        // other cases may carry a rounding error.
        if (c.coefficient == 0.0)
            EXPECT_EQ(0.0, mModel->GetCoefficients()[0]) << c.what;
        else
            EXPECT_NEAR(c.coefficient, mModel->GetCoefficients()[0], 1e-12) << c.what;
        EXPECT_DOUBLE_EQ(c.increment, box->GetParameterIncrements()[0]) << c.what;
        // Each case builds a new box, so the old one is removed and later cases do not share the
        // page with it.
        GStdObject::DeleteChildByID(mPage, box->GetID());
    }
}

TEST_F(CurveFitBox, TabAndCodeFourteenGoRoundTheCoefficients)
{
    // Starting on the last of three, code 8 wraps from 2 to 0, and code 14 wraps back from 0 to 2
    // and then goes on to 1.
    GUIHelperDataCurveFit* box = ManualBox({1, 2, 3}, 2);
    box->SetParameterIncrements({0.1, 0.1, 0.1});
    EXPECT_EQ(1, Key(box, 8));
    EXPECT_EQ(0, box->GetSelectedCoefficient());
    EXPECT_EQ(1, Key(box, 14));
    EXPECT_EQ(2, box->GetSelectedCoefficient());
    EXPECT_EQ(1, Key(box, 14));
    EXPECT_EQ(1, box->GetSelectedCoefficient());
}

TEST_F(CurveFitBox, ARunOfOneKeyIsOneUndoStep)
{
    GUIHelperDataCurveFit* box = ManualBox({1, 2, 3}, 1);
    box->SetParameterIncrements({0.1, 0.1, 0.1});
    // Steps are counted from here because the set-up may have recorded some of its own.
    const int before = UndoSteps();
    for (int i = 0; i < 5; ++i)
        Key(box, 3);
    EXPECT_EQ(before + 1, UndoSteps());
    EXPECT_EQ(Text(L"ZUZI_COEFFICIENT_CHANGED"), mBrain.mUndoLabels.back());
    Key(box, 4);
    EXPECT_EQ(before + 2, UndoSteps()) << "another key";
    // Clearing the modified flag stands for a save. The next key is the same as the last one and
    // would have joined its step, but now it begins a new one.
    Document().SetModified(false);
    Key(box, 4);
    EXPECT_EQ(before + 3, UndoSteps()) << "the first after a save";
    Key(box, 4);
    EXPECT_EQ(before + 3, UndoSteps());
    box->Message(568, nullptr);
    Key(box, 4);
    EXPECT_EQ(before + 4, UndoSteps()) << "568 starts a new run";
    // Increment keys change no coefficient and record nothing.
    Key(box, 2);
    EXPECT_EQ(before + 4, UndoSteps());
}

TEST_F(CurveFitBox, KeysWithoutASelectionOrAModelAreLeftToOthers)
{
    GUIHelperDataCurveFit* box = ManualBox({1, 2, 3}, -1);
    box->SetParameterIncrements({0.1, 0.1, 0.1});
    EXPECT_EQ(0, Key(box, 3));
    // With three coefficients the last index is 2, so 3 is one past the end and counts as no
    // selection.
    box->SetSelectedCoefficient(3);
    EXPECT_EQ(0, Key(box, 3));
    box->SetSelectedCoefficient(2);
    // The selection is valid here, but the list of increments ends at index 0.
    box->SetParameterIncrements({0.1});
    EXPECT_EQ(0, Key(box, 3)) << "no increment for the selection";
    EXPECT_EQ((std::vector<double>{1, 2, 3}), mModel->GetCoefficients());

    // With its model, a double click asks the page to edit the curve fits.
    box->HandleDoubleClick(Press(box, GRealPoint(0, 0)));
    // The page of the fixture records the types it is asked to edit, so nothing has to open for
    // this check.
    EXPECT_EQ(std::vector<int>{89}, mPage->mEditedTypes);
    mPage->mEditedTypes.clear();

    // A model deleted from the data set while the box lives.
    box->SetParameterIncrements({0.1, 0.1, 0.1});
    // The box keeps the ID of a model that is gone. mModel dangles from here on, so the checks
    // below go through the box and the page.
    GStdObject::DeleteChildByID(GDataSet::GetCurveFitDataSet(true), mModel->GetID());
    EXPECT_EQ(0, Key(box, 3));
    EXPECT_FALSE(box->HandleManualFitKey(7));
    EXPECT_EQ(Text(L"ZUZI_RMB_HELPER_CURVEFIT"), box->GetContextualMenuKey());
    box->HandleDoubleClick(Press(box, GRealPoint(0, 0)));
    EXPECT_TRUE(mPage->mEditedTypes.empty());
}

// --- Mouse and the in-place editor ---

TEST_F(CurveFitBox, APressOnALineReleasedOnItsValueOpensTheEditorThere)
{
    GUIHelperDataCurveFit* box = ManualBox({1.5, 2, 3}, -1);
    const GRealRect bounds = box->GetXBounds();
    // Mouse points are in page coordinates and the line rectangles are local to the box, so the
    // corner of the box is added.
    const auto at = [&](double x, double y) { return GRealPoint(bounds.left + x, bounds.top + y); };
    struct Case
    {
        const char* what;
        GRealPoint press, release;
        int mode;
        bool edits;
    } cases[] = {
        {"name to value", at(0.5, 1.5), at(2, 1.5), 1, true},
        {"value to value", at(2, 1.5), at(2.5, 1.5), 2, true},
        {"value to name", at(2, 1.5), at(0.5, 1.5), 2, false},
        {"value to another line's value", at(2, 1.5), at(2, 2.5), 2, false},
    };
    for (const Case& c : cases)
    {
        // The case before leaves coefficient 1 selected, which would hide a press that selects
        // nothing.
        box->SetSelectedCoefficient(-1);
        box->XMouseDown(Press(box, c.press));
        EXPECT_EQ(c.mode, box->GetMouseMode()) << c.what;
        // A drag that began on a line answers 9; one that began outside every line answers -1, as
        // checked at the end.
        EXPECT_EQ(9, box->XMouseMoveWhileDown(Move(box, c.release), c.release, c.press, true)) << c.what;
        box->XMouseUp(Release(box, c.release), c.release, c.press);
        EXPECT_EQ(1, box->GetSelectedCoefficient()) << c.what;
        EXPECT_EQ(c.edits, box->IsLocalEditActive()) << c.what;
        if (c.edits)
        {
            EXPECT_EQ(L"2", box->GetLocalEdit().OSGetText()) << c.what;
            // Neither start value can come from a selection in the editor, so a call that wrote
            // nothing would be noticed. The range 0 to 1 covers the whole text, and typing then
            // replaces it.
            std::int32_t start = -2, end = -2;
            box->GetLocalEdit().OSGetSelection(&start, &end);
            EXPECT_EQ(0, start) << c.what;
            EXPECT_EQ(1, end) << c.what;
        }
        // False closes the editor without storing its text, so the next case starts from the same
        // coefficients. When no editor is open the call does nothing.
        box->DeactivateLocalEditIfActive(false);
    }
    // A press outside every line selects nothing.
    box->XMouseDown(Press(box, at(0.5, 5)));
    EXPECT_EQ(0, box->GetMouseMode());
    EXPECT_EQ(-1, box->XMouseMoveWhileDown(Move(box, at(0.5, 5)), at(0.5, 5), at(0.5, 5), true));
}

TEST_F(CurveFitBox, TheCursorShowsWhatAPressWouldDo)
{
    GUIHelperDataCurveFit* box = ManualBox({1, 2}, 0);
    const GRealRect bounds = box->GetXBounds();
    // The three points lie on a value, on a name and below the lines. A manual fit gives each its
    // own cursor, and 16 is also the one an automatic fit shows everywhere.
    struct Case
    {
        GRealPoint local;
        int manual;
    } cases[] = {{{2, 0.5}, 19}, {{0.5, 0.5}, 20}, {{0.5, 5}, 16}};
    for (const Case& c : cases)
    {
        const GRealPoint page(bounds.left + c.local.x, bounds.top + c.local.y);
        box->SetCurveFitMethod(GUIHelperDataCurveFit::kManualFit);
        EXPECT_EQ(c.manual, box->GetCursorForPoint(Move(box, page)));
        // The rectangles set by hand are still in place, so the plain cursor here comes from the
        // method and not from missing rectangles.
        box->SetCurveFitMethod(GUIHelperDataCurveFit::kAutomaticFit);
        EXPECT_EQ(16, box->GetCursorForPoint(Move(box, page)));
    }
    // An automatic fit never fills the rectangles, so no press selects.
    box->SetCoefficientRects({}, {});
    box->XMouseDown(Press(box, GRealPoint(bounds.left + 2, bounds.top + 0.5)));
    EXPECT_EQ(0, box->GetMouseMode());
}

TEST_F(CurveFitBox, ATypedValueIsStoredOnCommitAndAnEqualOneChangesNothing)
{
    GUIHelperDataCurveFit* box = ManualBox({1.5, 2, 3}, 0);
    box->SetParameterIncrements({0.1, 0.1, 0.1});
    const int before = UndoSteps();

    EXPECT_EQ(1, Key(box, 7));
    ASSERT_TRUE(box->IsLocalEditActive());
    EXPECT_EQ(L"1.5", box->GetLocalEdit().OSGetText());
    // Code 7 opens the editor when none is open and commits when one is. The text still reads 1.5,
    // so nothing is stored and no undo step is made.
    box->HandleKeyCommand(7);
    EXPECT_FALSE(box->IsLocalEditActive());
    EXPECT_EQ(before, UndoSteps()) << "the same value";

    Key(box, 7);
    // The range 0 to -1 selects the whole text, so the inserted text replaces it instead of
    // joining it.
    box->GetLocalEdit().OSSetSelection(0, -1);
    box->GetLocalEdit().OSInsertText(L"abc");
    // Code 8 commits as well, while code 6 below closes the editor and drops what was typed.
    box->HandleKeyCommand(8);
    EXPECT_EQ(before + 1, UndoSteps());
    EXPECT_EQ(1.0, mModel->GetCoefficients()[0]) << "not a number becomes 1";

    Key(box, 7);
    box->GetLocalEdit().OSSetSelection(0, -1);
    box->GetLocalEdit().OSInsertText(L"7");
    box->HandleKeyCommand(6);
    EXPECT_EQ(1.0, mModel->GetCoefficients()[0]) << "escape discards";
    EXPECT_EQ(before + 1, UndoSteps());
}

TEST_F(CurveFitBox, KeyboardEditsOpenOnTheSelectedCoefficientOrNotAtAll)
{
    GUIHelperDataCurveFit* box = ManualBox({1.5, 2, 3}, 2);
    box->SetParameterIncrements({0.1, 0.1, 0.1});
    // Tab after no press: the editor opens on the new selection.
    Key(box, 8);
    ASSERT_EQ(-1, box->GetPressedCoefficient());
    EXPECT_EQ(1, Key(box, 7));
    ASSERT_TRUE(box->IsLocalEditActive());
    EXPECT_EQ(L"1.5", box->GetLocalEdit().OSGetText());
    box->GetLocalEdit().OSSetSelection(0, -1);
    box->GetLocalEdit().OSInsertText(L"4");
    box->HandleKeyCommand(7);
    EXPECT_EQ((std::vector<double>{4, 2, 3}), mModel->GetCoefficients());

    // A control code opens the editor with its character, caret after it.
    EXPECT_EQ(1, Key(box, 12));
    ASSERT_TRUE(box->IsLocalEditActive());
    // Code 12 is the character 0x0C, which replaces the text of the coefficient instead of being
    // added to it.
    EXPECT_EQ(std::wstring(1, L'\x0C'), box->GetLocalEdit().OSGetText());
    box->DeactivateLocalEditIfActive(false);

    // Not drawn yet: no rectangles, no editor, no end of the program.
    box->SetCoefficientRects({}, {});
    EXPECT_EQ(1, Key(box, 7));
    EXPECT_FALSE(box->IsLocalEditActive());
    // Opening the editor directly reports the same failure by its return value, which a caller has
    // to check.
    EXPECT_FALSE(box->ActivateLocalEdit(L""));
}

TEST_F(CurveFitBox, AnEditLeftOpenWhenTheModelGoesIsDropped)
{
    GUIHelperDataCurveFit* box = ManualBox({1.5, 2, 3}, 0);
    Key(box, 7);
    ASSERT_TRUE(box->IsLocalEditActive());
    GStdObject::DeleteChildByID(GDataSet::GetCurveFitDataSet(true), mModel->GetID());
    // The model is already gone when message 581 arrives, so there is nowhere to store the text,
    // and the box closes the editor and gives up its window.
    box->Message(581, nullptr);
    EXPECT_FALSE(box->IsLocalEditActive());
    EXPECT_FALSE(box->GetLocalEdit().HasEditWindow());
}

// --- Drawing ---

TEST_F(CurveFitBox, TheLeaderLineJoinsTheCurveAtMidRangeOnlyWhereItIsPlotted)
{
    // y = 2x + 1 at mid-range 2.5 is 6.
    GUIHelperDataCurveFit* box = ModelBox(1, GUIHelperDataCurveFit::kManualFit, {2, 1});
    mGraph->SetXMin(0);
    mGraph->SetXMax(10);
    mGraph->SetYMin(0, false, false);
    // Each call draws into a new recording, so the counts do not add up. The leader line is the
    // one call in it that begins with polyline.
    const auto lines = [&]
    {
        RecordedDrawing drawing;
        box->XDrawSubordinateData(&drawing.context);
        return std::count_if(drawing.device.mCalls.begin(), drawing.device.mCalls.end(),
                             [](const std::string& call) { return call.rfind("polyline", 0) == 0; });
    };
    mGraph->SetYMax(10, false, false);
    EXPECT_EQ(1, lines());

    // The curve's middle lies at y = 6, which an axis ending at 10 contains and one ending at 5
    // does not.
    mGraph->SetYMax(5, false, false);
    EXPECT_EQ(0, lines()) << "the curve's middle above the plotted area";
    // The axis is put back before the next reason is tried, so each count of zero has a single
    // cause. The fit error comes last because it is not taken back.
    mGraph->SetYMax(10, false, false);
    box->SetVisible(false);
    EXPECT_EQ(0, lines()) << "hidden";
    box->SetVisible(true);
    mModel->SetFitErrorCode(3);
    EXPECT_EQ(0, lines()) << "a fit error";
}

TEST_F(CurveFitBox, WithoutTheArrowTheSelectedLineStartsWithTheMarker)
{
    GUIHelperDataCurveFit* box = ManualBox({1.5, 2, 3}, 1);
    box->SetXBounds(GRealRect(1, 1, 5, 4));
    box->SetSelected(true);
    RecordedDrawing drawing;
    // The areas are laid out before the content is drawn into them.
    box->ResizeElementAreas(&drawing.context);
    EXPECT_EQ(box->GetBackgroundAreaRect(), box->GetElementAreaRect(L"GXE_HelperDataCurveFitModel"));
    box->XDrawContent(&drawing.context);

    const std::wstring line = box->GetContentLines()[3];
    const std::string marked = GTextUtils::ConvertWideToNarrow(Text(L"ZUZI_GUICONSTANT_SELECTED") + line);
    // The quotes around the text make the whole drawn string count. A line that was drawn with a
    // marker in front would not pass as unmarked.
    const auto drawn = [&](const std::string& text)
    {
        return std::any_of(drawing.device.mCalls.begin(), drawing.device.mCalls.end(),
                           [&](const std::string& call) { return call.find("\"" + text + "\"") != std::string::npos; });
    };
    EXPECT_TRUE(drawn(marked)) << marked;
    EXPECT_TRUE(drawn(GTextUtils::ConvertWideToNarrow(box->GetContentLines()[2]))) << "others unmarked";
    // Each coefficient line has its rectangles, the value right of the name.
    ASSERT_EQ(3u, box->GetCoefficientLineRects().size());
    ASSERT_EQ(3u, box->GetCoefficientValueRects().size());
    EXPECT_GT(box->GetCoefficientValueRects()[0].left, box->GetCoefficientLineRects()[0].left);
    // The first line has to end above the third. The small tolerance allows for rounding in the
    // text heights.
    EXPECT_LT(box->GetCoefficientLineRects()[0].bottom, box->GetCoefficientLineRects()[2].top + 1e-9);

    // An automatic fit leaves them empty.
    box->SetCurveFitMethod(GUIHelperDataCurveFit::kAutomaticFit);
    // Drawing again as an automatic fit empties the rectangles, so those of the earlier manual
    // drawing cannot catch a press.
    box->XDrawContent(&drawing.context);
    EXPECT_TRUE(box->GetCoefficientValueRects().empty());
}

// --- Keys through the page window ---

TEST_F(CurveFitBox, ThePageWindowGivesShiftTabAsThePreviousCoefficientAndTypedCharactersToTheEditor)
{
    GUIHelperDataCurveFit* box = ManualBox({1.5, 2, 3}, 0);
    box->SetParameterIncrements({0.1, 0.1, 0.1});
    // The page window passes keys on to the selected object, so the box has to be selected as well
    // as one of its coefficients.
    box->SetSelected(true);
    ASSERT_NE(nullptr, mPage->OSGetWindow());
    QWidget* window = mPage->OSGetWindow()->GetWindow();
    ASSERT_NE(nullptr, window);

    // Qt reports Shift+Tab as a key of its own, Key_Backtab. From coefficient 0 the step back
    // wraps to 2.
    QKeyEvent backTab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(window, &backTab);
    EXPECT_EQ(2, box->GetSelectedCoefficient());

    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    // sendEvent delivers at once and returns when the event is handled, so the editor can be
    // checked on the next line.
    QApplication::sendEvent(window, &five);
    ASSERT_TRUE(box->IsLocalEditActive());
    EXPECT_EQ(L"5", box->GetLocalEdit().OSGetText());
    EXPECT_TRUE(mPage->GetHeldKeyText().empty()) << "held for that message only";
    box->HandleKeyCommand(7);
    // Code 7 commits the typed 5 to coefficient 2, the one the step back had selected.
    EXPECT_EQ(5.0, mModel->GetCoefficients()[2]);
}

// --- Options, precision and names ---

TEST_F(CurveFitBox, OptionsGoBackAndForthAndReachAManualFitsCoefficients)
{
    const SGUIHelperDataCurveFitDlgOptions defaults = GUIHelperDataCurveFit::GetDefaultDlgOptions();
    EXPECT_TRUE(defaults.applyPrecision && defaults.applyDecimal && defaults.spareFlag && defaults.applyRMSE);
    EXPECT_EQ(4, defaults.precision);
    EXPECT_TRUE(defaults.uncertainty && defaults.visible && defaults.rmse);
    EXPECT_FALSE(defaults.entireRange || defaults.decimal);
    EXPECT_EQ(GXColor::GetStandardColor(46), defaults.textColor);

    GUIHelperDataCurveFit* box = ManualBox({1, 2, 3}, 0);
    box->SetParameterIncrements({0.1, 0.1, 0.1});
    // The options are a copy: changing them has no effect on the box until they are handed back
    // below.
    SGUIHelperDataCurveFitDlgOptions options = box->GetSGUIHelperDataCurveFitDlgOptions();
    EXPECT_EQ((std::vector<double>{1, 2, 3}), options.coefficients);
    EXPECT_EQ((std::vector<bool>{true, true, true}), options.thirdFlags);
    EXPECT_EQ(mModel->GetParameterNames(), options.parameterNames);

    // Only the flagged entries change; indexes past the model's are ignored.
    options.applyCoefficient = {false, true, false, true};
    options.coefficients = {9, 8, 7, 6};
    // The increments follow the same rule: index 0 becomes 0.5 and index 3 is ignored.
    options.applyIncrement = {true, false, false, true};
    options.increments = {0.5, 0.5, 0.5, 0.5};
    options.precision = 6;
    options.decimal = true;
    options.rmse = true;
    // Without its apply flag the value on the next line has no effect, and the box goes on showing
    // the uncertainty.
    options.applyUncertainty = false;
    options.uncertainty = false;
    box->SetSGUIHelperDataCurveFitDlgOptions(options);
    EXPECT_EQ((std::vector<double>{1, 8, 3}), mModel->GetCoefficients());
    EXPECT_EQ((std::vector<double>{0.5, 0.1, 0.1}), box->GetParameterIncrements());
    EXPECT_EQ(6, mModel->GetPrecision()) << "the box's precision is its model's";
    EXPECT_TRUE(mModel->GetUseDecimalPlaces());
    EXPECT_TRUE(box->GetShowRMSE());
    EXPECT_TRUE(box->GetShowUncertainty());

    // A new box takes the options of the newest one.
    auto* next = new GUIHelperDataCurveFit(mPage);
    EXPECT_TRUE(mPage->InsertObject(next, 0, false));
    // A new box has the uncertainty on, so turning it off in the source makes the copy visible.
    box->SetShowUncertainty(false);
    next->CopyFromMostRecentlyCreated(box);
    EXPECT_FALSE(next->GetShowUncertainty());
    EXPECT_TRUE(next->GetShowRMSE());
}

// Options > Curve Fit on a selected manual fit (page message 388, as the
// command sends it) opens the manual fit's options: a typed value and a
// typed step take effect as one undo step, while the values shown rounded
// leave the other coefficients exactly as they were; Cancel changes nothing.
TEST_F(CurveFitBox, TheOptionsCommandOfAManualFitOpensItsDialogAndAppliesWhatWasTyped)
{
    // The first value has more digits than the dialog shows, so storing the shown text back would
    // change it.
    GUIHelperDataCurveFit* box = ModelBox(2, GUIHelperDataCurveFit::kManualFit, {1.2345678901234567, -2.3456789, 0.5});
    box->SetParameterIncrements({0.1, 0.1, 0.1});
    box->SetSelected(true);
    ScopedUserInterface userInterface(true);
    const std::size_t steps = mBrain.GetUndoStack().size();

    std::vector<std::wstring> shown;
    // The handler has to be set before the message is sent: the message does not return until the
    // dialog is closed, and the handler runs in between.
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* dialog = dynamic_cast<CWinManualCurveFitOptsDlg*>(modal);
            ASSERT_NE(nullptr, dialog);
            // One row more than there are coefficients is read, to show that the spare row stays
            // hidden.
            for (int row = 0; row < 4; ++row)
            {
                auto* value = qobject_cast<QLineEdit*>(dialog->GetDlgItem(GManualCurveFitOptsDlg::kFirstValueID + row));
                ASSERT_NE(nullptr, value);
                shown.push_back(value->isVisibleTo(dialog) ? value->text().toStdWString() : L"(hidden)");
            }
            auto type = [&](int id, const QString& text)
            {
                auto* edit = qobject_cast<QLineEdit*>(dialog->GetDlgItem(id));
                ASSERT_NE(nullptr, edit);
                edit->setText(text);
                // In Qt setText sends textChanged but not textEdited, which stands for typing by
                // the user. The signal is sent by hand so that the dialog counts the row as typed.
                Q_EMIT edit->textEdited(text);
            };
            type(GManualCurveFitOptsDlg::kFirstValueID + 1, QStringLiteral("7.5"));
            type(GManualCurveFitOptsDlg::kFirstIncrementID + 2, QStringLiteral("0.25"));
            qobject_cast<QAbstractButton*>(dialog->GetDlgItem(CWinSmartDialog::kIDOK))->click();
        });
    EXPECT_EQ(0, mPage->Message(388, nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"1.23456789012", L"-2.3456789", L"0.5", L"(hidden)"}), shown)
        << "three rows, at twelve significant figures";
    // Coefficient 0 was shown as 1.23456789012 but keeps all its digits, because a row that was
    // not typed in is not read back from its text.
    EXPECT_EQ((std::vector<double>{1.2345678901234567, 7.5, 0.5}), mModel->GetCoefficients());
    EXPECT_EQ((std::vector<double>{0.1, 0.1, 0.25}), box->GetParameterIncrements());
    ASSERT_EQ(steps + 1, mBrain.GetUndoStack().size());
    EXPECT_EQ(Text(L"ZUZI_ONHELPERCURVEFITOPTIONS"), mBrain.GetUndoStack().back().label);

    // Unchanged values would also result if no dialog had opened, so the flag proves that one did.
    bool opened = false;
    WhenModalShows(
        [&](QWidget* modal)
        {
            opened = true;
            auto* dialog = dynamic_cast<CWinManualCurveFitOptsDlg*>(modal);
            ASSERT_NE(nullptr, dialog);
            auto* edit = qobject_cast<QLineEdit*>(dialog->GetDlgItem(GManualCurveFitOptsDlg::kFirstValueID));
            edit->setText(QStringLiteral("99"));
            Q_EMIT edit->textEdited(QStringLiteral("99"));
            static_cast<QDialog*>(dialog)->reject();
        });
    mPage->Message(388, nullptr);
    EXPECT_TRUE(opened);
    EXPECT_EQ((std::vector<double>{1.2345678901234567, 7.5, 0.5}), mModel->GetCoefficients());
    EXPECT_EQ(steps + 1, mBrain.GetUndoStack().size());
}

TEST_F(CurveFitBox, TheCalculatorListsTheFitByItsModelAndColumn)
{
    GUIHelperDataCurveFit* box = ModelBox(1, GUIHelperDataCurveFit::kAutomaticFit);
    const std::wstring linear = box->GetCurveFitAndColumnDisplayName();
    EXPECT_NE(std::wstring::npos, linear.find(Text(L"ZUZI_NAME_EQ2"))) << linear;
    EXPECT_NE(std::wstring::npos, linear.find(mY->GetQualifiedName())) << linear;
    // A user's own equation takes the place of the standard function, and the name changes to the
    // text for custom fits.
    mModel->SetUserEquation(L"A*x^3", L"x", true);
    const std::wstring custom = box->GetCurveFitAndColumnDisplayName();
    EXPECT_NE(std::wstring::npos, custom.find(Text(L"ZUZI_INTERPCALC_DISPLAY_CUSTOM_FIT"))) << custom;
}

// --- Messages ---

TEST_F(CurveFitBox, ColumnChangesRecalculateThroughTheQueue)
{
    GUIHelperDataCurveFit* box = ModelBox(1, GUIHelperDataCurveFit::kAutomaticFit);
    mX->ClearData(true);
    mY->ClearData(true);
    for (double v : {1.0, 2.0, 3.0})
    {
        mX->AppendValue(v);
        mY->AppendValue(3 * v);
    }
    // Filling the columns may itself have queued a recalculation, which would make the checks on
    // message 210 meaningless.
    GMessenger::ClearPendingMessages();
    GColumn* unrelated = mRun->CreateColumn(L"Other");
    box->Message(94, unrelated);
    EXPECT_FALSE(GMessenger::IsMessagePending(210));
    box->Message(94, mX);
    EXPECT_TRUE(GMessenger::IsMessagePending(210)) << "deferred, not run in the sender's call";
    // The model still holds the fit of the default points, with slope 2; the new points lie on y =
    // 3x.
    EXPECT_NE(3.0, mModel->GetCoefficients()[0]);
    mBrain.mMessages.clear();
    GMessenger::DeliverAllPendingMessages();
    EXPECT_DOUBLE_EQ(3.0, mModel->GetCoefficients()[0]);
    // A single 573 is received, as the record was cleared just before the delivery.
    EXPECT_EQ(std::vector<int>{573}, mBrain.Received({573}));

    // An options change refits a linear model only.
    mY->SetValue(2, 100);
    mModel->SetFunctionType(2, 1, L"x");
    mModel->SetCoefficients({5, 5, 5});
    box->Message(560, nullptr);
    EXPECT_EQ((std::vector<double>{5, 5, 5}), mModel->GetCoefficients());
}

TEST_F(CurveFitBox, TheTextColourIsTheCurvesAndTheBoxCentresOnTheSelection)
{
    GUIHelperDataCurveFit* box = ModelBox(1, GUIHelperDataCurveFit::kAutomaticFit);
    const GXColor red(0xFFFF, 0, 0);
    // The colour is stored in the model as the colour of the curve, and the box's font takes the
    // same one.
    box->SetTextColor(red);
    EXPECT_EQ(red.red, mModel->GetColor().red);
    EXPECT_EQ(0, mModel->GetColor().green);
    EXPECT_EQ(red.red, box->GetFontSpec().color.red);

    mGraph->SetXMin(0);
    mGraph->SetXMax(10);
    mGraph->SetYMin(0, false, false);
    mGraph->SetYMax(10, false, false);
    // A graph away from the page's corner: the box still lands on the data.
    mGraph->SetXBounds(GRealRect(2, 1, 8, 5));
    RecordedDrawing drawing;
    // The graph must be laid out in its new place first, since DataToLocal works from that layout;
    // the assertion on the centre below guards this.
    mGraph->ResizeElementAreas(&drawing.context);
    box->SetXBounds(GRealRect(0, 0, 1, 0.5));
    box->CenterAndConstrainBounds();
    // With both axes from 0 to 10 the middle of the plot is the data point (5, 5). The result is
    // local to the graph, so the graph's corner is added before it is compared with the box on the
    // page.
    const GRealPoint centre = mGraph->DataToLocal(GRealPoint(5, 5), false);
    ASSERT_GT(centre.x, 0.5) << "a graph laid out";
    const GRealPoint graphCorner(mGraph->GetXBounds().left, mGraph->GetXBounds().top);
    const GRealPoint boxCentre = box->GetXBounds().Center();
    EXPECT_NEAR(centre.x + graphCorner.x, boxCentre.x, 1e-9);
    EXPECT_NEAR(centre.y + graphCorner.y, boxCentre.y, 1e-9);
}
