// The small dialogs of curve fitting: the user-defined function, the manual
// curve-fit options of a box and the step of a coefficient's Up and Down
// buttons, each opened from its template and driven through its controls.
#include "BrainFixture.h"
#include "CWinCustomCurveFitDlg.h"
#include "CWinManualCurveFitOptsDlg.h"
#include "CWinSetDeltaDlg.h"
#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GUIHelperDataCurveFit.h"
#include "ModalDialogs.h"
#include "SCurveFitDlgOptions.h"
#include "SCustomCurveFitDlgOptions.h"
#include "SSetDeltaDlgOptions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

template <class Control> Control* Get(CWinSmartDialog& dialog, int id)
{
    auto* control = qobject_cast<Control*>(dialog.GetDlgItem(id));
    EXPECT_NE(nullptr, control) << "control " << id;
    return control;
}

std::wstring TextOf(CWinSmartDialog& dialog, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(&dialog, id, &text);
    return text;
}

// What the user types: the edit's text and its user-only signal.
void Type(CWinSmartDialog& dialog, int id, const QString& text)
{
    if (auto* edit = Get<QLineEdit>(dialog, id))
    {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
}

// ---------------------------------------------------------------- custom function

// The equation engine reads the document's columns and constants.
class CustomFunctionDialog : public BrainFixture
{
protected:
    CustomFunctionDialog() { Brain(); }

    void Open(const std::wstring& equation, const std::wstring& description = L"Mine")
    {
        mOptions.equation = equation;
        mOptions.variable = L"x";
        mOptions.description = description;
        mDialog.OnInitDialog();
    }

    ScopedMessageBoxLog mBoxes;
    SCustomCurveFitDlgOptions mOptions;
    CWinCustomCurveFitDlg mDialog{&mOptions};
};

TEST_F(CustomFunctionDialog, ThePrefixUpToTheFirstEqualsSignIsALabelAndTheRestIsEdited)
{
    const struct
    {
        std::wstring equation;
        std::wstring prefix;
        std::wstring edited;
    } cases[] = {
        {L"y = A*x+B", L"y =", L" A*x+B"},
        {L"y(x)=A=B", L"y(x)=", L"A=B"},
        {L"A*x^2", L"", L"A*x^2"},
    };
    for (const auto& c : cases)
    {
        Open(c.equation, L"Parabola");
        EXPECT_EQ(c.prefix, TextOf(mDialog, GCustomCurveFitDlg::kPrefixID));
        EXPECT_EQ(c.edited, TextOf(mDialog, GCustomCurveFitDlg::kEquationID));
        EXPECT_EQ(L"Parabola", TextOf(mDialog, GCustomCurveFitDlg::kDescriptionID));
    }
}

TEST_F(CustomFunctionDialog, OKTakesOnlyAModelEquationAndKeepsTheDialogOpenWithTheFocusInTheEquation)
{
    const std::wstring unicode = L"A*x+\x0436";
    const struct
    {
        std::wstring typed;
        bool accepted;
        std::wstring message;
    } cases[] = {
        {L"A*x+B", true, L""},
        {L"3*\x03C0*A*x", true, L""},
        {unicode, false,
         GTextUtils::ReplaceAll(Key(L"ZUZI_CUSTOM_FIT_UNICODE"), Key(L"ZUZI_CUSTOM_FIT_UNICODE_SUB"), unicode)},
        {L"", false, Key(L"ZUZI_EXPRESSION_IS_EMPTY")},
        {L"A*B", false, L""}, // the engine's own text: the variable is missing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        Open(L"y=A*x", L"Line");
        mBoxes.Clear();
        mDialog.setResult(0);
        GDialogs::OSSetControlText(&mDialog, GCustomCurveFitDlg::kDescriptionID, L"Typed");
        Type(mDialog, GCustomCurveFitDlg::kEquationID, QString::fromStdWString(c.typed));
        GDialogs::OSSetFocus(&mDialog, GCustomCurveFitDlg::kDescriptionID);

        Get<QAbstractButton>(mDialog, CWinSmartDialog::kIDOK)->click();

        EXPECT_EQ(c.typed, mOptions.equation);
        EXPECT_EQ(c.accepted ? CWinSmartDialog::kIDOK : 0, mDialog.result());
        if (c.accepted)
        {
            EXPECT_TRUE(mBoxes.Texts().empty());
            EXPECT_EQ(L"Typed", mOptions.description);
            continue;
        }
        ASSERT_EQ(1u, mBoxes.Texts().size());
        EXPECT_FALSE(mBoxes.Texts()[0].empty());
        if (!c.message.empty())
        {
            EXPECT_EQ(c.message, mBoxes.Texts()[0]);
        }
        EXPECT_TRUE(GDialogs::OSIsFocused(&mDialog, GCustomCurveFitDlg::kEquationID, nullptr));
    }
}

TEST_F(CustomFunctionDialog, TheEngineRefusesAnEquationWithoutTheFitsVariable)
{
    Open(L"y=", L"Time");
    mOptions.variable = L"t";
    Type(mDialog, GCustomCurveFitDlg::kEquationID, QStringLiteral("A*x"));
    EXPECT_FALSE(mDialog.GetLogic().OnOK());
    ASSERT_EQ(1u, mBoxes.Texts().size());
    EXPECT_EQ(GTextUtils::ReplaceAll(Key(L"ZUZI_NO_VARIABLE"), Key(L"ZUZI_NO_VARIABLE_SUB"), L"t"),
              mBoxes.Texts()[0]);
}

// ---------------------------------------------------------------- manual options

class ManualOptionsDialog : public ::testing::Test
{
protected:
    ManualOptionsDialog()
    {
        mOptions.parameterNames = {L"A", L"B", L"C"};
        mOptions.coefficients = {1.5, -2.0, 0.25};
        mOptions.increments = {0.1, 0.1, 0.01};
        mOptions.applyCoefficient = {false, false, false};
        mOptions.applyIncrement = {false, false, false};
        mOptions.applyPrecision = false;
        mOptions.precision = 3;
        mOptions.applyDecimal = true;
        mOptions.decimal = true;
        mOptions.applyVisible = false; // undecided
        mOptions.applyRMSE = true;
        mOptions.rmse = true;
        mOptions.applyEntireRange = true;
        mOptions.entireRange = false;
        mDialog.SetOptions(&mOptions);
        mDialog.OnInitDialog();
    }

    QLineEdit* Value(int row) { return Get<QLineEdit>(mDialog, GManualCurveFitOptsDlg::kFirstValueID + row); }
    QLineEdit* Increment(int row)
    {
        return Get<QLineEdit>(mDialog, GManualCurveFitOptsDlg::kFirstIncrementID + row);
    }

    ScopedMessageBoxLog mBoxes;
    SGUIHelperDataCurveFitDlgOptions mOptions;
    CWinManualCurveFitOptsDlg mDialog;
};

TEST_F(ManualOptionsDialog, ShowsTheRowsOfTheCoefficientsAndTheSwitchesAsTheRecordHasThem)
{
    const wchar_t* values[] = {L"1.5", L"-2", L"0.25"};
    for (int row = 0; row < GManualCurveFitOptsDlg::kRows; ++row)
    {
        const bool shown = row < 3;
        EXPECT_EQ(!shown, Value(row)->isHidden()) << row;
        EXPECT_EQ(!shown, Increment(row)->isHidden()) << row;
        EXPECT_EQ(!shown, Get<QLabel>(mDialog, GManualCurveFitOptsDlg::kFirstNameID + row)->isHidden()) << row;
        if (shown)
        {
            EXPECT_EQ(values[row], Value(row)->text().toStdWString());
            EXPECT_EQ(mOptions.parameterNames[static_cast<std::size_t>(row)],
                      TextOf(mDialog, GManualCurveFitOptsDlg::kFirstNameID + row));
        }
    }
    EXPECT_EQ(L"0.01", Increment(2)->text().toStdWString());
    EXPECT_TRUE(Get<QAbstractButton>(mDialog, GManualCurveFitOptsDlg::kDecimalPlacesID)->isChecked());
    EXPECT_FALSE(Get<QAbstractButton>(mDialog, GManualCurveFitOptsDlg::kSignificantFiguresID)->isChecked());
    EXPECT_EQ(L"3", TextOf(mDialog, GManualCurveFitOptsDlg::kPrecisionComboID));
    EXPECT_EQ(Qt::PartiallyChecked, Get<QCheckBox>(mDialog, GManualCurveFitOptsDlg::kShowOnGraphID)->checkState());
    EXPECT_EQ(Qt::Checked, Get<QCheckBox>(mDialog, GManualCurveFitOptsDlg::kShowErrorID)->checkState());
    EXPECT_EQ(Qt::Unchecked, Get<QCheckBox>(mDialog, GManualCurveFitOptsDlg::kEntireRangeID)->checkState());

    // Left alone, everything comes back as it was, the undecided switch too.
    Get<QAbstractButton>(mDialog, CWinSmartDialog::kIDOK)->click();
    EXPECT_EQ(CWinSmartDialog::kIDOK, mDialog.result());
    EXPECT_TRUE(mBoxes.Texts().empty());
    EXPECT_FALSE(mOptions.applyVisible);
    EXPECT_TRUE(mOptions.applyRMSE);
    EXPECT_TRUE(mOptions.rmse);
    EXPECT_TRUE(mOptions.applyEntireRange);
    EXPECT_FALSE(mOptions.entireRange);
    EXPECT_EQ((std::vector<double>{1.5, -2.0, 0.25}), mOptions.coefficients);
    EXPECT_EQ((std::vector<double>{0.1, 0.1, 0.01}), mOptions.increments);
    EXPECT_EQ(3, mOptions.precision);
    EXPECT_TRUE(mOptions.decimal);
    EXPECT_EQ((std::vector<bool>{false, false, false}), mOptions.applyCoefficient);
}

TEST_F(ManualOptionsDialog, AChangedIncrementMustBeANumberAboveZero)
{
    for (const QString& typed : {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("step")})
    {
        mBoxes.Clear();
        Type(mDialog, GManualCurveFitOptsDlg::kFirstIncrementID + 1, typed);
        EXPECT_TRUE(mOptions.applyIncrement[1]);
        EXPECT_FALSE(mDialog.GetLogic().OnOK()) << typed.toStdString();
        EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_BAD_USER_INCREMENT")}), mBoxes.Texts());
        EXPECT_EQ(0.1, mOptions.increments[1]);
        EXPECT_TRUE(GDialogs::OSIsFocused(&mDialog, GManualCurveFitOptsDlg::kFirstIncrementID + 1, nullptr));
    }
    Type(mDialog, GManualCurveFitOptsDlg::kFirstIncrementID + 1, QStringLiteral("0.5"));
    EXPECT_TRUE(mDialog.GetLogic().OnOK());
    EXPECT_EQ(0.5, mOptions.increments[1]);
}

TEST_F(ManualOptionsDialog, UnchangedEditsAreNotChecked)
{
    // The program's own texts raise no change flag: the value is stored as
    // it reads, the increment neither checked nor stored.
    GDialogs::OSSetControlText(&mDialog, GManualCurveFitOptsDlg::kFirstValueID, L"none");
    GDialogs::OSSetControlText(&mDialog, GManualCurveFitOptsDlg::kFirstIncrementID, L"0");
    EXPECT_TRUE(mDialog.GetLogic().OnOK());
    EXPECT_TRUE(mBoxes.Texts().empty());
    EXPECT_TRUE(std::isnan(mOptions.coefficients[0]));
    EXPECT_EQ(0.1, mOptions.increments[0]);
    EXPECT_EQ((std::vector<bool>{false, false, false}), mOptions.applyCoefficient);
    EXPECT_EQ((std::vector<bool>{false, false, false}), mOptions.applyIncrement);
}

TEST_F(ManualOptionsDialog, EveryRowIsCheckedAfterAFailureAndTheFocusEndsOnTheLast)
{
    Type(mDialog, GManualCurveFitOptsDlg::kFirstValueID, QStringLiteral("one"));
    Type(mDialog, GManualCurveFitOptsDlg::kFirstValueID + 1, QStringLiteral("4"));
    Type(mDialog, GManualCurveFitOptsDlg::kFirstIncrementID + 2, QStringLiteral("-0.5"));
    // Rows beyond the coefficients carry no flag.
    Type(mDialog, GManualCurveFitOptsDlg::kFirstValueID + 4, QStringLiteral("9"));
    EXPECT_EQ((std::vector<bool>{true, true, false}), mOptions.applyCoefficient);

    Get<QAbstractButton>(mDialog, CWinSmartDialog::kIDOK)->click();
    EXPECT_EQ(0, mDialog.result());
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_BAD_USER_PARARMETER"), Key(L"ZUZI_BAD_USER_INCREMENT")}),
              mBoxes.Texts());
    EXPECT_TRUE(GDialogs::OSIsFocused(&mDialog, GManualCurveFitOptsDlg::kFirstIncrementID + 2, nullptr));
    EXPECT_TRUE(std::isnan(mOptions.coefficients[0]));
    EXPECT_EQ(4.0, mOptions.coefficients[1]);
    EXPECT_EQ(0.01, mOptions.increments[2]);
    EXPECT_EQ(3u, mOptions.coefficients.size());
}

TEST_F(ManualOptionsDialog, PrecisionModeAndSwitchesFollowTheUser)
{
    Get<QAbstractButton>(mDialog, GManualCurveFitOptsDlg::kSignificantFiguresID)->click();
    EXPECT_TRUE(mOptions.applyDecimal);
    EXPECT_FALSE(mOptions.decimal);
    EXPECT_FALSE(Get<QAbstractButton>(mDialog, GManualCurveFitOptsDlg::kDecimalPlacesID)->isChecked());
    auto* combo = Get<QComboBox>(mDialog, GManualCurveFitOptsDlg::kPrecisionComboID);
    EXPECT_EQ(L"3", combo->currentText().toStdWString());
    // Significant figures start at 1, without Automatic.
    EXPECT_EQ(Key(L"ZUZI_1"), combo->itemText(0).toStdWString());
    EXPECT_EQ(Key(L"ZUZI_MAX_PRECISION"), combo->itemText(combo->count() - 1).toStdWString());
    combo->setCurrentIndex(4);
    Q_EMIT combo->activated(4);
    EXPECT_TRUE(mOptions.applyPrecision);

    // A click decides the undecided switch; the unhandled box stays as left.
    auto* shown = Get<QCheckBox>(mDialog, GManualCurveFitOptsDlg::kShowOnGraphID);
    shown->click();
    EXPECT_TRUE(mOptions.applyVisible);
    EXPECT_NE(Qt::PartiallyChecked, shown->checkState());
    shown->click();
    shown->click();
    EXPECT_NE(Qt::PartiallyChecked, shown->checkState());
    const bool showOnGraph = shown->isChecked();
    GDialogs::OSSetTriStateCheck(&mDialog, GManualCurveFitOptsDlg::kEntireRangeID, false, false);

    EXPECT_TRUE(mDialog.GetLogic().OnOK());
    EXPECT_EQ(5, mOptions.precision);
    EXPECT_FALSE(mOptions.decimal);
    EXPECT_TRUE(mOptions.applyVisible);
    EXPECT_EQ(showOnGraph, mOptions.visible);
    EXPECT_FALSE(mOptions.applyEntireRange);
}

TEST_F(ManualOptionsDialog, TheAppearanceIsWrittenBackOnlyOnOK)
{
    mOptions.textSize = 12;
    bool answer = false;
    ScopedDialogDouble appearance(&GDialogs::DoAppearanceDlg,
                                  [&answer](int kind, SGUIHelperDlgOptions* options)
                                  {
                                      EXPECT_EQ(2, kind);
                                      options->textSize = 20;
                                      return answer;
                                  });
    Get<QAbstractButton>(mDialog, GManualCurveFitOptsDlg::kAppearanceID)->click();
    EXPECT_EQ(12, mOptions.textSize);
    answer = true;
    Get<QAbstractButton>(mDialog, GManualCurveFitOptsDlg::kAppearanceID)->click();
    EXPECT_EQ(20, mOptions.textSize);
    EXPECT_EQ(2, appearance.Calls());
    EXPECT_EQ(3u, mOptions.coefficients.size());
}

// ---------------------------------------------------------------- set delta

TEST(SetDeltaDialog, OKIsOfferedAndTakenOnlyForAFiniteStepOtherThanZero)
{
    ScopedUserInterface userInterface(true);
    SSetDeltaDlgOptions options;
    options.coefficientName = L"B";
    options.step = 0.125;
    CWinSetDeltaDlg dialog(&options);
    dialog.OnInitDialog();
    EXPECT_EQ(L"0.125", TextOf(dialog, GSetDeltaDlg::kStepID));
    EXPECT_EQ(GTextUtils::ReplaceAll(Key(L"ZUZI_SET_DELTA_COEFFICIENT"), Key(L"ZUZI_SET_DELTA_COEFFICIENT_SUB"), L"B"),
              TextOf(dialog, GSetDeltaDlg::kCoefficientID));
    EXPECT_EQ(Key(L"ZUZI_SET_DELTA_INSTRUCTIONS"), TextOf(dialog, GSetDeltaDlg::kInstructionsID));
    auto* ok = Get<QAbstractButton>(dialog, CWinSmartDialog::kIDOK);
    EXPECT_TRUE(ok->isEnabled());

    for (const QString& typed : {QStringLiteral("0"), QStringLiteral(""), QStringLiteral("fast"),
                                QStringLiteral("1e999")})
    {
        Type(dialog, GSetDeltaDlg::kStepID, typed);
        EXPECT_FALSE(ok->isEnabled()) << typed.toStdString();
        dialog.OnOK();
        EXPECT_EQ(0, dialog.result());
        EXPECT_EQ(0.125, options.step);
    }
    Type(dialog, GSetDeltaDlg::kStepID, QStringLiteral("-0.5"));
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(CWinSmartDialog::kIDOK, dialog.result());
    EXPECT_EQ(-0.5, options.step);
}

TEST(CurveFitOptionFactories, AStandInAnswersAndWithoutAWindowTheRecordIsUntouched)
{
    SCustomCurveFitDlgOptions custom;
    custom.equation = L"y=A*x";
    ScopedDialogDouble customDouble(&GDialogs::DoCustomCurveFitDlg,
                                    [](SCustomCurveFitDlgOptions* options)
                                    {
                                        options->equation = L"A*x^2";
                                        return true;
                                    });
    EXPECT_TRUE(GDialogs::DoCustomCurveFitDlg(&custom));
    EXPECT_EQ(L"A*x^2", custom.equation);

    // Without user interface the dialogs close with OK at once, and the
    // records keep what they held.
    ScopedUserInterface noUserInterface(false);
    SSetDeltaDlgOptions delta;
    delta.step = 0.2;
    EXPECT_TRUE(GDialogs::DoSetDeltaDlg(&delta));
    EXPECT_EQ(0.2, delta.step);
    SGUIHelperDataCurveFitDlgOptions manual;
    manual.coefficients = {1.0};
    manual.applyCoefficient = {false};
    EXPECT_TRUE(GDialogs::DoManualCurveFitOptsDlg(&manual));
    EXPECT_EQ(std::vector<double>{1.0}, manual.coefficients);
    EXPECT_FALSE(GDialogs::DoSetDeltaDlg(nullptr));

    SCurveFitDlgOptions fit;
    ScopedDialogDouble fitDouble(&GDialogs::DoCurveFitDlg,
                                 [](SCurveFitDlgOptions* options, bool fitMode)
                                 {
                                     options->userEquations.push_back(L"A*x");
                                     return fitMode;
                                 });
    EXPECT_TRUE(GDialogs::DoCurveFitDlg(&fit, true));
    EXPECT_EQ(std::vector<std::wstring>{L"A*x"}, fit.userEquations);
}
} // namespace
