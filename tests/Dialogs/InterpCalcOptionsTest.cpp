// The interpolation calculator's options on a graph with two curve fits:
// the other value is computed as the user types, OK only for a finite
// value, another fit brings its column's latest value.
#include "BrainFixture.h"
#include "CWinHelperInterpCalcOptionsDlg.h"
#include "DialogDoubles.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogsAnalysisBoxes.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataInterpCalc.h"
#include "ModalDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
using Logic = GHelperInterpCalcOptionsDlg;

// A page with one graph of two traces over time and a straight-line fit on each. The lines are
// simple enough to solve by hand: on the first, y = 3 belongs to x = 1.5. Page, graph and fits are
// handed to the document and the page, and the fixture keeps plain pointers that it does not
// delete itself.
class InterpCalcOptions : public BrainFixture
{
protected:
    InterpCalcOptions()
    {
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run");
        mTime = run->CreateColumn(L"Time");
        mPosition = run->CreateColumn(L"Position");
        mVelocity = run->CreateColumn(L"Velocity");
        mTime->SetUnits(L"s");
        // X shows at three decimal places, as the dialog reads it back.
        mTime->SetUseDecimalPlaces(true);
        mTime->SetPrecision(3);
        mPosition->SetUnits(L"m");
        mVelocity->SetUnits(L"m/s");
        for (double v : {0, 1, 2, 3, 4})
        {
            mTime->AppendValue(v);
            mPosition->AppendValue(2 * v);
            mVelocity->AppendValue(10 - v);
        }
        mGraph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(mGraph, 0, false));
        mGraph->SetXBounds(GRealRect(0, 0, 6, 4));
        mGraph->AddTrace(mPosition->GetID(), mTime->GetID());
        mGraph->AddTrace(mVelocity->GetID(), mTime->GetID());
        // Position = 2 t, velocity = 10 - t.
        mFirst = Fit(mPosition, {2, 0});
        mSecond = Fit(mVelocity, {-1, 10});
        mOptions.graphID = mGraph->GetID();
        mOptions.curveFitHelperID = mFirst->GetID();
        mOptions.yValue = 3;
        mOptions.xValue = 99;
        mOptions.solveForX = false;
        mOptions.rangeMin = 0;
        mOptions.rangeMax = 10;
        // Drops whatever messages the set-up left waiting, so that a test starts with none
        // pending.
        GMessenger::ClearPendingMessages();
    }
    ~InterpCalcOptions() override
    {
        // The dialog goes first. Members are destroyed only after this body, so without the reset
        // it would still exist while DeleteBrain takes away the objects it was opened on.
        mDialog.reset();
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    // Puts a manual fit with fixed coefficients on a column's trace. The coefficients run from the
    // highest power down: {2, 0} is 2 t and {-1, 10} is 10 - t. The model lives in the shared
    // curve-fit data set, and the fit refers to it by its ID.
    GUIHelperDataCurveFit* Fit(GColumn* column, const std::vector<double>& coefficients)
    {
        auto* fit = new GUIHelperDataCurveFit(mPage);
        EXPECT_TRUE(mPage->InsertObject(fit, 0, false));
        mGraph->AddHelperDataObjectWithOffset(fit, column->GetID());
        fit->SetUsingEntireRange(true);
        fit->InitializeRangeAndTrace(0, 4, column->GetID());
        GFunctionModel* model = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(L"Fit");
        model->SetFunctionType(1, 1, L"x");
        model->SetCoefficients(coefficients);
        fit->SetFunctionModelID(model->GetID());
        fit->SetCurveFitMethod(GUIHelperDataCurveFit::kManualFit);
        return fit;
    }

    // Runs the dialog's initialisation directly, without a modal loop, so that a test can work the
    // controls step by step. A second call would replace the dialog. The dialog is given the
    // address of mOptions, which is where the tests read the result after OK.
    CWinHelperInterpCalcOptionsDlg& Open()
    {
        mDialog = std::make_unique<CWinHelperInterpCalcOptionsDlg>(&mOptions);
        mDialog->OnInitDialog();
        return *mDialog;
    }
    std::wstring TextOf(int id)
    {
        std::wstring text;
        GDialogs::OSGetControlText(mDialog.get(), id, &text);
        return text;
    }
    // Reads the number back from the displayed text, so it carries the rounding of the display. At
    // three decimal places that is at most 0.0005, well inside the 0.01 the tests allow for x.
    double ValueOf(int id) { return GTextUtils::ConvertStringToNumber(TextOf(id)); }
    // setText does not send textEdited, which QLineEdit keeps for changes made by the user, so the
    // signal is sent by hand. The ASSERT leaves only this helper; the calling test goes on.
    void Type(int id, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(mDialog->GetDlgItem(id));
        ASSERT_NE(nullptr, edit);
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    bool OKEnabled() { return mDialog->GetDlgItem(CWinSmartDialog::kIDOK)->isEnabled(); }
    // Clicking goes through the button's own state: a disabled OK ignores click() and leaves the
    // dialog's result and the record as they were.
    void PressOK()
    {
        auto* ok = qobject_cast<QAbstractButton*>(mDialog->GetDlgItem(CWinSmartDialog::kIDOK));
        ASSERT_NE(nullptr, ok);
        ok->click();
    }

    GPage* mPage = nullptr;
    GColumn* mTime = nullptr;
    GColumn* mPosition = nullptr;
    GColumn* mVelocity = nullptr;
    GUIGraphCartesian* mGraph = nullptr;
    GUIHelperDataCurveFit* mFirst = nullptr;
    GUIHelperDataCurveFit* mSecond = nullptr;
    // Declared before mDialog and so destroyed after it, since the dialog is built on a pointer to
    // this record.
    SGUIHelperDataInterpCalcDlgOptions mOptions;
    std::unique_ptr<CWinHelperInterpCalcOptionsDlg> mDialog;
};
} // namespace

TEST_F(InterpCalcOptions, OpeningShowsTheStoredYAndAFreshXAndOKStoresYEntered)
{
    Open();
    auto* fits = qobject_cast<QComboBox*>(mDialog->GetDlgItem(Logic::kCurveFitComboID));
    ASSERT_NE(nullptr, fits);
    ASSERT_EQ(2, fits->count());
    EXPECT_EQ(0, fits->currentIndex());
    EXPECT_EQ(mFirst->GetCurveFitAndColumnDisplayName(), fits->itemText(0).toStdWString());
    EXPECT_EQ(mPosition->GetQualifiedDisplayName(), TextOf(Logic::kYNameID));
    EXPECT_EQ(L"m", TextOf(Logic::kYUnitsID));
    EXPECT_EQ(mTime->GetQualifiedDisplayName(), TextOf(Logic::kXNameID));
    EXPECT_EQ(L"s", TextOf(Logic::kXUnitsID));
    EXPECT_DOUBLE_EQ(3.0, ValueOf(Logic::kYValueID));
    EXPECT_NEAR(1.5, ValueOf(Logic::kXValueID), 0.01);
    EXPECT_TRUE(OKEnabled());

    PressOK();
    EXPECT_EQ(CWinSmartDialog::kIDOK, mDialog->result());
    // With y taken as the entered value the record turns to solving for x, although it came in
    // with solveForX false, and the stale 99 gives way to about 1.5.
    EXPECT_TRUE(mOptions.solveForX);
    EXPECT_DOUBLE_EQ(3.0, mOptions.yValue);
    EXPECT_NEAR(1.5, mOptions.xValue, 0.01);
    EXPECT_EQ(mFirst->GetID(), mOptions.curveFitHelperID);
}

TEST_F(InterpCalcOptions, TypingXComputesYAndOKStoresBothWithXEntered)
{
    Open();
    // Typing in the x box turns the calculation round: y becomes 2 * 2.5 = 5, and OK records x as
    // the value entered.
    Type(Logic::kXValueID, QStringLiteral("2.5"));
    EXPECT_NEAR(5.0, ValueOf(Logic::kYValueID), 1e-6);
    PressOK();
    EXPECT_FALSE(mOptions.solveForX);
    EXPECT_DOUBLE_EQ(2.5, mOptions.xValue);
    EXPECT_NEAR(5.0, mOptions.yValue, 1e-6);
}

TEST_F(InterpCalcOptions, OKIsOfferedOnlyForAFiniteTypedValue)
{
    Open();
    const struct
    {
        int id;
        QString typed;
        bool enabled;
    } cases[] = {
        {Logic::kYValueID, QString(), false},           {Logic::kYValueID, QStringLiteral("4"), true},
        {Logic::kYValueID, QStringLiteral("x"), false}, {Logic::kXValueID, QStringLiteral("1"), true},
        {Logic::kXValueID, QString(), false},           {Logic::kXValueID, QStringLiteral("1e3"), true}};
    // The cases run in order on one open dialog, so each starts from the state the one before
    // left. The last shows that exponent notation counts as a number and that 1000, far beyond the
    // record's rangeMax of 10, still allows OK.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed.toStdString());
        Type(c.id, c.typed);
        EXPECT_EQ(c.enabled, OKEnabled());
    }
}

TEST_F(InterpCalcOptions, AnotherFitBringsItsColumnsLatestValueWithOneMoreDigit)
{
    // 7.25 differs from the column's last cell, 10 - 4 = 6, so the two cannot be confused. At the
    // column's own single decimal place it would lose its last digit, and the x solved from it
    // would shift; the extra digit keeps it whole.
    mVelocity->SetLatestValue(7.25);
    mVelocity->SetUseDecimalPlaces(true);
    mVelocity->SetPrecision(1);
    Open();
    auto* fits = qobject_cast<QComboBox*>(mDialog->GetDlgItem(Logic::kCurveFitComboID));
    ASSERT_NE(nullptr, fits);
    fits->setCurrentIndex(1);
    // setCurrentIndex does not send activated, which QComboBox keeps for a choice made by the
    // user, so it is sent by hand.
    Q_EMIT fits->activated(1);

    EXPECT_EQ(GTextUtils::ConvertNumberToPrecisionString(7.25, 2, true), TextOf(Logic::kYValueID));
    EXPECT_EQ(mVelocity->GetQualifiedDisplayName(), TextOf(Logic::kYNameID));
    EXPECT_EQ(L"m/s", TextOf(Logic::kYUnitsID));
    // 10 - t = 7.25 at t = 2.75.
    EXPECT_NEAR(2.75, ValueOf(Logic::kXValueID), 0.01);
    PressOK();
    EXPECT_EQ(mSecond->GetID(), mOptions.curveFitHelperID);
    EXPECT_TRUE(mOptions.solveForX);
}

TEST_F(InterpCalcOptions, ATimeOfDayYColumnTakesATypedTime)
{
    const std::wstring format = GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME");
    const std::int64_t start = 1719820800;
    mPosition->SetTimeOfDayFormat(format);
    mPosition->SetStartTime(start);
    ASSERT_TRUE(mPosition->SetDataType(1));
    Open();
    // The value 6 is typed as a time of day counted from the column's start time. The dialog has
    // to turn it back into 6 before solving 2 t = 6, which gives x = 3.
    Type(Logic::kYValueID,
         QString::fromStdWString(GTimeUtils::ConvertToTimeOfDayFormat(6, format, start, true)));
    EXPECT_TRUE(OKEnabled());
    EXPECT_NEAR(3.0, Logic::ColumnValueFromString(TextOf(Logic::kXValueID), mTime->GetID()), 0.01);
    PressOK();
    EXPECT_NEAR(6.0, mOptions.yValue, 1e-6);

    // Text that cannot be read as a time gives NaN rather than 0, while a plain numeric column
    // takes an ordinary number.
    EXPECT_TRUE(std::isnan(Logic::ColumnValueFromString(L"not a time", mPosition->GetID())));
    EXPECT_DOUBLE_EQ(4.5, Logic::ColumnValueFromString(L"4.5", mTime->GetID()));
}

// A fit deleted while the record was filled: nothing is selected, the value
// boxes stay empty and OK stays off.
TEST_F(InterpCalcOptions, ATargetFitThatIsNotOnTheGraphSelectsNothing)
{
    mOptions.curveFitHelperID = 424242;
    Open();
    auto* fits = qobject_cast<QComboBox*>(mDialog->GetDlgItem(Logic::kCurveFitComboID));
    ASSERT_NE(nullptr, fits);
    EXPECT_EQ(-1, fits->currentIndex());
    EXPECT_EQ(L"", TextOf(Logic::kYValueID));
    EXPECT_EQ(L"", TextOf(Logic::kXValueID));
    EXPECT_FALSE(OKEnabled());
    // A number that allows OK in the test of typed values is not enough here, as there is no
    // selected fit to solve with.
    Type(Logic::kYValueID, QStringLiteral("3"));
    EXPECT_FALSE(OKEnabled());
}

// The page's options command of a selected calculator opens the dialog
// (interp-calc-options.png beside the build's programs, for a person to look
// at) and the calculator takes the answer.
TEST_F(InterpCalcOptions, ThePagesOptionsCommandOpensTheDialogAndAppliesIt)
{
    auto* box = new GUIHelperDataInterpCalc(mPage);
    ASSERT_TRUE(mPage->InsertObject(box, 0, false));
    // The calculator's own record is taken and only the fit is changed, so its other settings go
    // back as they were.
    SGUIHelperDataInterpCalcDlgOptions start = box->GetDlgOptions();
    start.curveFitHelperID = mFirst->GetID();
    box->SetSGUIHelperDataInterpCalcDlgOptions(start);
    mGraph->AddHelperDataObjectWithOffset(box, mPosition->GetID());
    box->InitializeRangeAndTrace(0, 10, mPosition->GetID());
    box->SetSelected(true);

    ScopedUserInterface ui(true);
    bool shown = false;
    // Set up before the command is sent, because Message does not return until the dialog has
    // closed.
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* dialog = dynamic_cast<CWinHelperInterpCalcOptionsDlg*>(modal);
            ASSERT_NE(nullptr, dialog);
            shown = true;
            auto* x = qobject_cast<QLineEdit*>(dialog->GetDlgItem(Logic::kXValueID));
            ASSERT_NE(nullptr, x);
            x->setText(QStringLiteral("1.5"));
            Q_EMIT x->textEdited(x->text());
            // Lets the computed y and the repaint arrive before the picture is taken.
            QApplication::processEvents();
            const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
            const QString file = QStringLiteral("interp-calc-options.png");
            // With the variable set the picture goes to the folder above the one it names,
            // otherwise to the temporary folder. A failed save fails the test.
            EXPECT_TRUE(modal->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                         : QDir(bin).filePath("../" + file)));
            qobject_cast<QAbstractButton*>(dialog->GetDlgItem(CWinSmartDialog::kIDOK))->click();
        });
    mPage->Message(392, nullptr);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(box->IsSolveForX());
    EXPECT_DOUBLE_EQ(1.5, box->GetXValue());
    EXPECT_NEAR(3.0, box->GetYValue(), 1e-6);
}

// An automatic fit's options command runs the curve-fit options (the linear
// ones for a linear model) and the fit takes what was decided.
TEST_F(InterpCalcOptions, AFitsOptionsCommandRunsItsDialogAndAppliesTheRecord)
{
    // The fixture makes its fits manual, so this one is switched to automatic first. The linear
    // mark on the model is what the double should receive as its second argument.
    mFirst->SetCurveFitMethod(GUIHelperDataCurveFit::kAutomaticFit);
    mFirst->GetFunctionModel()->SetLinear(true);
    mFirst->SetSelected(true);
    bool askedLinear = false;
    // While this object lives the double takes the place of the real dialog function. It opens no
    // window and returns true at once, like an accepted dialog, with the fit hidden and the
    // visibility marked as to be applied.
    ScopedDialogDouble options(&GDialogs::DoHelperCurveFitOptionsDlg,
                               [&](SGUIHelperDataCurveFitDlgOptions* record, bool linear)
                               {
                                   askedLinear = linear;
                                   record->visible = false;
                                   record->applyVisible = true;
                                   return true;
                               });
    mPage->Message(388, nullptr);
    EXPECT_TRUE(askedLinear);
    EXPECT_FALSE(mFirst->IsVisible());
}
