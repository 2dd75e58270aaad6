// The curve-fit dialog opened from its template on a real graph of a column:
// the equation list, the automatic and manual fits, the coefficient rows,
// user-defined equations, the time offset, OK with the sine-frequency
// question and Cancel, and what becomes of the box and its model.
#include "BrainFixture.h"
#include "CWinCurveFitDlg.h"
#include "CWinImageButton.h"
#include "CWinSmartGraphButton.h"
#include "ClippedTexts.h"
#include "DialogDoubles.h"
#include "GColumn.h"
#include "GCurveFitDlg.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GHelp.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GXMouseEvent.h"
#include "ModalDialogs.h"
#include "OverriddenStringTables.h"
#include "ReferenceDataSet.h"
#include "SCurveFitDlgOptions.h"
#include "SCustomCurveFitDlgOptions.h"
#include "SSetDeltaDlgOptions.h"
#include "TraceCapture.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Gives the table's text for a key, for comparing with what the dialog shows.
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

using Logic = GCurveFitDlg;

// Fixture with a page, a run of two columns and, once Data has run, a graph of position against
// time. mOptions goes into the dialog with the IDs and comes back with the box in helper. Tests
// that finish with OK own that box afterwards and delete it.
class CurveFitDialog : public BrainFixture
{
protected:
    CurveFitDialog()
    {
        // The chosen equation and the last power are static and outlive a dialog, so they are
        // reset here or one test would open on the choice of the one before.
        GCurveFitDlg::sSelectedEquation = 0;
        GCurveFitDlg::sLastPower = 2.0;
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        // The index is looked up by ID after the insertion, so it does not matter where among its
        // siblings the page was placed.
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mRun = Brain().GetDataWorld()->CreateDataSet(L"Run");
        mTime = mRun->CreateColumn(L"Time");
        mPosition = mRun->CreateColumn(L"Position");
        // Drops the messages that the set-up caused, so that a later delivery in a test carries
        // only what the dialog did.
        GMessenger::ClearPendingMessages();
    }
    ~CurveFitDialog() override
    {
        // Members are destroyed only after this body, which would be after DeleteBrain. The dialog
        // works on objects of the brain, so it has to go first.
        mDialog.reset();
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    // A graph of the values (y = 2x + 1 at x = 1..6 unless given).
    void Data(const std::vector<double>& x = {1, 2, 3, 4, 5, 6},
              const std::vector<double>& y = {3, 5, 7, 9, 11, 13})
    {
        // Values are appended, so a second call would lengthen the columns and add another graph;
        // a test calls Data at most once and before Open.
        for (double v : x)
            mTime->AppendValue(v);
        for (double v : y)
            mPosition->AppendValue(v);
        mGraph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(mGraph, 0, false));
        mGraph->SetXBounds(GRealRect(1, 1, 7, 5));
        // The column of the y values comes first and the base column second.
        mGraph->AddTrace(mPosition->GetID(), mTime->GetID());
        mGraph->DoAutoscale(0, nullptr);
        // The dialog finds the graph and the column to fit by these IDs alone.
        mOptions.graphID = mGraph->GetID();
        mOptions.columnID = mPosition->GetID();
    }

    CWinCurveFitDlg& Open(bool fitMode = true, int templateID = Logic::kTemplateID)
    {
        // A test with data of its own calls Data first; otherwise the line y = 2x + 1 is used.
        if (!mGraph)
            Data();
        // The new dialog is built before the assignment destroys the former one, so for a moment
        // two dialogs share mOptions. Tests that need the old one gone first reset mDialog
        // themselves.
        mDialog = std::make_unique<CWinCurveFitDlg>(templateID, &mOptions, fitMode);
        // Called directly, so the dialog is filled and ready without a modal loop, and the test
        // goes on at the next line.
        mDialog->OnInitDialog();
        return *mDialog;
    }
    Logic& L() { return mDialog->GetLogic(); }
    QWidget* Item(int id) { return mDialog->GetDlgItem(id); }
    std::wstring TextOf(int id)
    {
        std::wstring text;
        GDialogs::OSGetControlText(mDialog.get(), id, &text);
        return text;
    }
    bool Checked(int id)
    {
        bool checked = false;
        GDialogs::OSIsButtonChecked(mDialog.get(), id, &checked);
        return checked;
    }
    // False for a control the template lacks, so the helper also works with the compact layout.
    bool Enabled(int id) { return Item(id) && Item(id)->isEnabled(); }
    // Asks whether the control itself was hidden. isVisible would be false for everything as long
    // as the dialog has not been shown.
    bool Shown(int id) { return Item(id) && !Item(id)->isHidden(); }
    void Click(int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(Item(id));
        ASSERT_NE(nullptr, button) << id;
        // Qt ignores click on a disabled button, so a test that depends on the effect has to have
        // the button enabled first.
        button->click();
    }
    // What the user types: the focus in the edit, its text and its user-only signal.
    void Type(int id, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(Item(id));
        ASSERT_NE(nullptr, edit) << id;
        // The dialog tells typing from its own writing by the focus, and an edit can hold the
        // focus only in a window that is shown.
        mDialog->show();
        edit->setFocus();
        edit->setText(text);
        // setText does not send textEdited, so the signal that marks the user's typing is sent by
        // hand.
        Q_EMIT edit->textEdited(text);
    }
    void Choose(int listIndex)
    {
        // Selects by index in the whole list, not by visible row. The list is scrolled before the
        // handler runs, so the radio button of the chosen equation is on show.
        GCurveFitDlg::sSelectedEquation = static_cast<unsigned>(listIndex);
        L().ScrollToSelectedEquation();
        L().OnGeneralEquations();
    }
    GUIHelperDataCurveFit* Box() { return mOptions.helper; }
    GTemporaryObjects* Holder() { return Brain().GetTemporaryObjects(); }
    // The model can exist without being drawn: before Try Fit it is there but its column is not on
    // the preview graph.
    bool ModelPlotted()
    {
        GFunctionModel* model = L().GetFunctionModelPtr();
        return model && L().GetPreviewGraph()->IsColumnPlotted(model->GetID());
    }
    // The data set is created if there is none yet, so a count may be taken before the first
    // dialog opens.
    int ModelCount() { return GDataSet::GetOrCreateCurveFitDataSet()->GetChildCount(); }

    GPage* mPage = nullptr;
    GDataSet* mRun = nullptr;
    GColumn* mTime = nullptr;
    GColumn* mPosition = nullptr;
    GUIGraphCartesian* mGraph = nullptr;
    // Declared before mDialog and therefore destroyed after it, as the dialog holds a pointer to
    // it.
    SCurveFitDlgOptions mOptions;
    std::unique_ptr<CWinCurveFitDlg> mDialog;
};
} // namespace

TEST_F(CurveFitDialog, OpensOnTheRememberedEquationWithABoxAmongTheTemporaryObjects)
{
    mOptions.userEquations = {L"A*x+B*x^2"};
    mOptions.userDescriptions = {L"Mine"};
    GCurveFitDlg::sSelectedEquation = 3;
    Open();
    // The built-in equations take indices 0 to 18, so the first user equation has index 19
    // throughout these tests.
    EXPECT_EQ(19, L().GetBuiltInCount());
    EXPECT_EQ(QString::fromStdWString(Key(L"ZUZI_CURVE_FIT_DIALOG_TITLE")), mDialog->windowTitle());
    ASSERT_NE(nullptr, Box());
    EXPECT_EQ(Holder(), Box()->GetParent());
    // The box belongs to the preview graph and not to the graph on the page while the dialog is
    // open.
    EXPECT_EQ(L().GetPreviewGraph()->GetID(), Box()->GetSubordinateToID());
    ASSERT_NE(nullptr, L().GetFunctionModelPtr());
    EXPECT_EQ(3, L().GetFunctionModelPtr()->GetModelType());
    EXPECT_EQ(3u, GCurveFitDlg::sSelectedEquation);
    EXPECT_TRUE(Checked(Logic::kFirstEquationRadioID)) << "the chosen equation heads the list";
    EXPECT_EQ(L"Cubic", TextOf(Logic::kFirstEquationNameID));
    // 19 built-in equations and one of the user's make 20, with the user's at the end.
    EXPECT_EQ(20u, L().GetAllTexts().size());
    EXPECT_EQ(L"Mine", L().GetAllNames().back());
    // The edit is filled with the last power, 2, even though it is hidden for an equation without
    // a power.
    EXPECT_EQ(L"2", TextOf(Logic::kPowerID));
    EXPECT_FALSE(Shown(Logic::kPowerID));
    EXPECT_TRUE(Checked(Logic::kAutomaticID));
    EXPECT_FALSE(Enabled(CWinSmartDialog::kIDOK)) << "automatic fitting waits for Try Fit";
    EXPECT_TRUE(Enabled(Logic::kTryFitID));
    EXPECT_FALSE(Enabled(Logic::kDeleteID));
    EXPECT_EQ(L"", TextOf(Logic::kErrorValueID));
    // The check boxes under Create Calculated Column follow it.
    EXPECT_FALSE(Shown(Logic::kPlotColumnID));
    // Only this click shows the two dependent boxes; before it the first was checked to be hidden.
    Click(Logic::kCreateColumnID);
    EXPECT_TRUE(Shown(Logic::kPlotColumnID));
    EXPECT_TRUE(Shown(Logic::kShowCurveFitID));
}

TEST_F(CurveFitDialog, ARememberedIndexBeyondTheListSelectsTheFirstEquation)
{
    // With no user equations the valid indices end at 18. An index of 25, as can remain from a
    // longer list, falls back to 0.
    GCurveFitDlg::sSelectedEquation = 25;
    Open();
    EXPECT_EQ(0u, GCurveFitDlg::sSelectedEquation);
    EXPECT_EQ(0, L().GetFunctionModelPtr()->GetModelType());
    EXPECT_EQ(0, L().GetFirstVisibleRow());
}

TEST_F(CurveFitDialog, WithoutAutomaticFittingItOpensInManualWithACurveAtOnce)
{
    mOptions.automaticFitAllowed = false;
    GCurveFitDlg::sSelectedEquation = 1;
    Open();
    EXPECT_TRUE(Checked(Logic::kManualID));
    EXPECT_FALSE(Checked(Logic::kAutomaticID));
    // Automatic is not only unchecked but locked, so the user cannot leave manual fitting in this
    // dialog.
    EXPECT_FALSE(Enabled(Logic::kAutomaticID));
    EXPECT_FALSE(Enabled(Logic::kTryFitID));
    EXPECT_TRUE(Box()->IsFitValid()) << "m = 1, b = 1 from the edits";
    // In manual mode the coefficients in the edits already make a curve, so OK does not wait for a
    // fit.
    EXPECT_TRUE(Enabled(CWinSmartDialog::kIDOK));
    EXPECT_TRUE(ModelPlotted());
}

TEST_F(CurveFitDialog, TheModelModeHidesTheFitControlsAndTakesTheCurveAsTyped)
{
    // False opens the same dialog for a model. There is nothing to fit, so the curve is valid from
    // the start and OK is enabled.
    Open(false);
    EXPECT_EQ(QString::fromStdWString(Key(L"ZUZI_MODEL_DIALOG_TITLE")), mDialog->windowTitle());
    for (int id : {Logic::kFitTypeGroupID, Logic::kAutomaticID, Logic::kManualID, Logic::kTryFitID,
                   Logic::kErrorCaptionID, Logic::kErrorValueID})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_FALSE(L().IsAutomaticFit());
    EXPECT_TRUE(Enabled(CWinSmartDialog::kIDOK));
    EXPECT_TRUE(Box()->IsFitValid());
    Click(CWinSmartDialog::kIDOK);
    EXPECT_EQ(CWinSmartDialog::kIDOK, mDialog->result());
    // After OK the box is no longer the dialog's, and since no caller adopts it here the test
    // deletes it.
    delete Box();
}

TEST_F(CurveFitDialog, TryFitEnablesOKAndAutomaticAgainTakesTheCurveAway)
{
    GCurveFitDlg::sSelectedEquation = 1;
    Open();
    // The model exists but is not drawn, as automatic mode shows no curve before there is a fit.
    EXPECT_FALSE(ModelPlotted());
    Click(Logic::kTryFitID);
    ASSERT_TRUE(Box()->IsFitValid());
    EXPECT_TRUE(L().IsCalculated());
    EXPECT_TRUE(Enabled(CWinSmartDialog::kIDOK));
    EXPECT_TRUE(ModelPlotted());
    // The data lie on y = 2x + 1, so the fit gives slope 2 and intercept 1. The coefficient edits
    // have consecutive IDs, so adding 1 reaches the second row.
    EXPECT_NEAR(2.0, GTextUtils::ConvertStringToNumber(TextOf(Logic::kFirstCoefficientID)), 1e-6);
    EXPECT_NEAR(1.0, GTextUtils::ConvertStringToNumber(TextOf(Logic::kFirstCoefficientID + 1)), 1e-6);
    EXPECT_EQ(Key(L"ZUZI_CURVE_FIT_CORRELATION"), TextOf(Logic::kErrorCaptionID));
    // The points lie exactly on a line, so the correlation is 1 within rounding.
    EXPECT_NEAR(1.0, GTextUtils::ConvertStringToNumber(TextOf(Logic::kErrorValueID)), 1e-6);
    EXPECT_EQ(L"", TextOf(Logic::kStatusID));

    // Going to manual keeps the fitted curve and only changes the measure shown from correlation
    // to RMSE.
    Click(Logic::kManualID);
    EXPECT_TRUE(ModelPlotted());
    EXPECT_TRUE(Enabled(CWinSmartDialog::kIDOK));
    EXPECT_EQ(Key(L"ZUZI_CURVE_FIT_RMSE"), TextOf(Logic::kErrorCaptionID));

    Click(Logic::kAutomaticID);
    // Going back to automatic discards the result: the curve and the error value go, and OK waits
    // for Try Fit again.
    EXPECT_FALSE(ModelPlotted());
    EXPECT_EQ(L"", TextOf(Logic::kErrorValueID));
    EXPECT_FALSE(Enabled(CWinSmartDialog::kIDOK));
    EXPECT_TRUE(Enabled(Logic::kTryFitID));
}

TEST_F(CurveFitDialog, AClickedEquationKeepsTheFitTypeAndTryFitShowsTheFittedValuesUnderWholeNames)
{
    // y = 2x: the edits start at 1, the fit gives b = 0.
    Data({1, 2, 3, 4, 5, 6}, {2, 4, 6, 8, 10, 12});
    // Equation 1 heads the list on opening, so row 0 below is equation 1 and row 1 is equation 2.
    GCurveFitDlg::sSelectedEquation = 1;
    Open();
    mDialog->show();
    // The user picks another equation and the line again with the mouse, as
    // Qt's radio buttons take it.
    for (const int row : {1, 0})
    {
        Click(Logic::kFirstEquationRadioID + row);
        EXPECT_TRUE(Checked(Logic::kFirstEquationRadioID + row));
        // 1 - row picks the other of the two rows: after a click on row 1 it tests row 0, and the
        // reverse.
        EXPECT_FALSE(Checked(Logic::kFirstEquationRadioID + 1 - row));
        EXPECT_TRUE(Checked(Logic::kAutomaticID)) << "an equation's click leaves the fit type";
    }
    // The last click was on row 0, so the line is chosen again and the fit below is of the right
    // equation.
    ASSERT_EQ(1u, GCurveFitDlg::sSelectedEquation);
    Click(Logic::kTryFitID);
    ASSERT_TRUE(Box()->IsFitValid());
    EXPECT_TRUE(Checked(Logic::kAutomaticID));
    EXPECT_FALSE(Checked(Logic::kManualID));
    EXPECT_TRUE(Checked(Logic::kFirstEquationRadioID));
    EXPECT_NEAR(2.0, GTextUtils::ConvertStringToNumber(TextOf(Logic::kFirstCoefficientID)), 1e-6);
    // The intercept edit starts at 1 and must show the fitted value near 0, so a row that was not
    // refreshed is noticed.
    EXPECT_NEAR(0.0, GTextUtils::ConvertStringToNumber(TextOf(Logic::kFirstCoefficientID + 1)), 1e-6);
    // A second click on the chosen type keeps it chosen.
    Click(Logic::kAutomaticID);
    EXPECT_TRUE(Checked(Logic::kAutomaticID));
    EXPECT_FALSE(Checked(Logic::kManualID));

    // Every coefficient name shows whole on its line, in both templates.
    for (const int templateID : {static_cast<int>(Logic::kTemplateID), Logic::kTemplateID + 1})
    {
        SCOPED_TRACE(templateID);
        Open(true, templateID);
        mDialog->show();
        Click(Logic::kTryFitID);
        for (int row = 0; row < 2; ++row)
        {
            auto* label = qobject_cast<QLabel*>(Item(Logic::kFirstCoefficientNameID + row));
            ASSERT_NE(nullptr, label);
            // Makes sure the names are those of the line, whose second one is long enough to test
            // the width.
            EXPECT_NE(std::wstring::npos, TextOf(Logic::kFirstCoefficientNameID + 1).find(L"intercept"));
            const QFontMetrics metrics(label->font());
            // The advance is the width of the text on one line. If it is no wider than the label
            // and the label does not wrap, nothing is cut off.
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
            EXPECT_FALSE(label->wordWrap());
        }
    }
    // getenv gives null when the variable is not set, and then no picture is taken.
    if (const char* folder = std::getenv("DUNMAR_SHOT_DIR"))
    {
        Open();
        mDialog->show();
        Click(Logic::kFirstEquationRadioID + 1);
        Click(Logic::kFirstEquationRadioID);
        Click(Logic::kTryFitID);
        mDialog->grab().save(QString::fromStdString(std::string(folder) + "/170b-curve-fit-after-try-fit.png"));
    }
}

TEST_F(CurveFitDialog, ChoosingAnEquationResetsTheRowsAndTheirSteps)
{
    // Equation 5 uses all six coefficient rows, so choosing one with fewer has rows to hide.
    GCurveFitDlg::sSelectedEquation = 5;
    Open();
    for (int row = 0; row < 6; ++row)
        EXPECT_TRUE(Shown(Logic::kFirstCoefficientID + row));
    // Puts a value other than the default in the first row; choosing an equation must bring it
    // back to 1.
    GDialogs::OSSetControlText(mDialog.get(), Logic::kFirstCoefficientID, L"7");
    SSetDeltaDlgOptions asked;
    GDialogs::SetStandIn(&GDialogs::DoSetDeltaDlg,
                         [&](SSetDeltaDlgOptions* delta)
                         {
                             asked = *delta;
                             delta->step = 0.5;
                             return true;
                         });
    Click(Logic::kFirstStepID + 2);
    // Taken out again at once, because the lambda refers to a local variable of this test.
    GDialogs::SetStandIn(&GDialogs::DoSetDeltaDlg, nullptr);
    EXPECT_EQ(0.1, asked.step);
    EXPECT_EQ(L().GetFunctionModelPtr()->GetParameterNames()[2], asked.coefficientName);
    EXPECT_EQ(0.5, L().GetStep(2));

    // Row 2 of the list shows equation 2 (quadratic: three coefficients).
    L().OnEquationScroll(0);
    Click(Logic::kFirstEquationRadioID + 2);
    EXPECT_EQ(2u, GCurveFitDlg::sSelectedEquation);
    EXPECT_EQ(2, L().GetFunctionModelPtr()->GetModelType());
    for (int row = 0; row < 6; ++row)
    {
        // The three rows in use start at 1 and the hidden ones at 0, so that an unused coefficient
        // adds nothing.
        EXPECT_EQ(row < 3 ? L"1" : L"0", TextOf(Logic::kFirstCoefficientID + row)) << row;
        EXPECT_EQ(row < 3, Shown(Logic::kFirstCoefficientID + row)) << row;
        EXPECT_EQ(row < 3, Shown(Logic::kFirstUpID + row)) << row;
        EXPECT_EQ(row < 3, Shown(Logic::kFirstCoefficientNameID + row)) << row;
        // The 0.5 given to row 2 above must be gone too, although that row is still in use.
        EXPECT_EQ(0.1, L().GetStep(row)) << row;
    }
    EXPECT_EQ(L"A", TextOf(Logic::kFirstCoefficientNameID));
    EXPECT_EQ(L"", TextOf(Logic::kFirstCoefficientNameID + 4));
}

TEST_F(CurveFitDialog, ThePowerEquationsShowThePowerAndABadPowerBlocksTheFit)
{
    Open();
    // Equation 7 takes its power from the edit, so the edit and its label appear.
    Choose(7);
    EXPECT_TRUE(Shown(Logic::kPowerID));
    EXPECT_TRUE(Shown(Logic::kPowerLabelID));
    Type(Logic::kPowerID, QStringLiteral("abc"));
    // A text that is no number gives no power, and without one there is neither a fit nor a curve
    // to accept.
    EXPECT_FALSE(Enabled(Logic::kTryFitID));
    EXPECT_FALSE(Enabled(CWinSmartDialog::kIDOK));
    Type(Logic::kPowerID, QStringLiteral("3"));
    EXPECT_TRUE(Enabled(Logic::kTryFitID));
    Choose(1);
    // Equation 1 has no power, and the edit is hidden again.
    EXPECT_FALSE(Shown(Logic::kPowerID));
}

TEST_F(CurveFitDialog, TypingACoefficientSwitchesToManualButAProgramSetTextDoesNot)
{
    GCurveFitDlg::sSelectedEquation = 1;
    Open();
    Click(Logic::kTryFitID);
    EXPECT_TRUE(Checked(Logic::kAutomaticID)) << "Try Fit wrote the edits";
    auto* edit = qobject_cast<QLineEdit*>(Item(Logic::kFirstCoefficientID));
    // The signal alone must not switch to manual. Try Fit also writes into these edits, and only
    // the focus tells the user's typing from that.
    Q_EMIT edit->textEdited(edit->text());
    EXPECT_TRUE(Checked(Logic::kAutomaticID)) << "the edit has no focus";

    Type(Logic::kFirstCoefficientID, QStringLiteral("3"));
    EXPECT_TRUE(Checked(Logic::kManualID));
    EXPECT_FALSE(Checked(Logic::kAutomaticID));
    // 3 is what was typed; 1 is the intercept that Try Fit left in the second edit.
    EXPECT_EQ(std::vector<double>({3, 1}), L().GetFunctionModelPtr()->GetCoefficients());
    EXPECT_TRUE(Enabled(CWinSmartDialog::kIDOK));
}

TEST_F(CurveFitDialog, UpAndDownStepTheCoefficientAndIgnoreAText)
{
    GCurveFitDlg::sSelectedEquation = 1;
    Open();
    // With the default step of 0.1, 1.5 becomes 1.6 or 1.4, and -0.05 becomes 0.05 across zero. A
    // text that is no number stays as it is.
    const struct
    {
        const wchar_t* before;
        int button;
        const wchar_t* after;
    } cases[] = {
        {L"1.5", Logic::kFirstUpID, L"1.6"},
        {L"1.5", Logic::kFirstDownID, L"1.4"},
        {L"-0.05", Logic::kFirstUpID, L"0.05"},
        {L"abc", Logic::kFirstUpID, L"abc"},
    };
    for (const auto& c : cases)
    {
        // Every pass starts in automatic mode, because the step before may have switched to manual
        // and would hide whether this one did.
        Click(Logic::kAutomaticID);
        GDialogs::OSSetControlText(mDialog.get(), Logic::kFirstCoefficientID, c.before);
        Click(c.button);
        EXPECT_EQ(c.after, TextOf(Logic::kFirstCoefficientID)) << c.before;
        // True when the text is expected to change. Only a step that took place may switch to
        // manual, so the case with abc stays in automatic.
        const bool stepped = std::wstring(c.before) != c.after;
        EXPECT_EQ(stepped, Checked(Logic::kManualID)) << c.before;
    }
}

TEST_F(CurveFitDialog, DefiningAFunctionSelectsAMatchOrAppendsItAndDeletingSelectsTheOneBefore)
{
    mOptions.userEquations = {L"A*x^3"};
    mOptions.userDescriptions = {L"Cube"};
    Open();
    SCustomCurveFitDlgOptions offered;
    std::wstring typed;
    std::wstring description;
    GDialogs::SetStandIn(&GDialogs::DoCustomCurveFitDlg,
                         [&](SCustomCurveFitDlgOptions* custom)
                         {
                             offered = *custom;
                             custom->equation = typed;
                             custom->description = description;
                             return true;
                         });

    // The same equation and description as the user's entry: chosen, not added.
    // The equations are typed in the short name of the base column.
    const std::wstring t = Box()->GetShortVariableName();
    ASSERT_EQ(L"T", t);
    // Stored equations use x, so this matches A*x^3 only once T has been turned into x. The
    // description must match as well.
    typed = L"A*T^3";
    description = L"Cube";
    Click(Logic::kDefineID);
    EXPECT_EQ(L"f(T) = AT", offered.equation) << "the first equation as the list shows it";
    EXPECT_EQ(t, offered.variable);
    EXPECT_EQ(L"Proportional", offered.description);
    EXPECT_EQ(19u, GCurveFitDlg::sSelectedEquation);
    EXPECT_EQ(1u, mOptions.userEquations.size());
    EXPECT_TRUE(Enabled(Logic::kDeleteID));
    // The type of a user equation is not its list index: the first one, at index 19, has type
    // 1000.
    EXPECT_EQ(1000, L().GetSelectedFunctionType());

    // A new one: appended, chosen and scrolled into view.
    typed = L"A*T+B";
    description = L"Line";
    Click(Logic::kDefineID);
    ASSERT_EQ(2u, mOptions.userEquations.size());
    // Typed with T and kept with x, so the entry can serve a graph whose base column has another
    // name.
    EXPECT_EQ(L"A*x+B", mOptions.userEquations[1]);
    EXPECT_EQ(L"Line", mOptions.userDescriptions[1]);
    EXPECT_EQ(20u, GCurveFitDlg::sSelectedEquation);
    // There are now 21 entries and 6 rows. Showing the last one puts entry 15 in the first row and
    // entry 20 in row 5.
    EXPECT_EQ(21 - 6, L().GetFirstVisibleRow());
    EXPECT_TRUE(Checked(Logic::kFirstEquationRadioID + 5));
    EXPECT_EQ(L"Line", TextOf(Logic::kFirstEquationNameID + 5));
    EXPECT_EQ(15, qobject_cast<QScrollBar*>(Item(Logic::kScrollBarID))->value());
    // Two letters besides the variable, A and B, make two coefficients.
    EXPECT_EQ(2u, L().GetFunctionModelPtr()->GetCoefficientCount());
    GDialogs::SetStandIn(&GDialogs::DoCustomCurveFitDlg, nullptr);

    Click(Logic::kDeleteID);
    // Deleting entry 20 selects 19, the one before it; deleting 19 then selects 18, the last
    // built-in equation.
    EXPECT_EQ(19u, GCurveFitDlg::sSelectedEquation);
    EXPECT_EQ(std::vector<std::wstring>{L"A*x^3"}, mOptions.userEquations);
    EXPECT_EQ(std::vector<std::wstring>{L"Cube"}, mOptions.userDescriptions);
    Click(Logic::kDeleteID);
    EXPECT_EQ(18u, GCurveFitDlg::sSelectedEquation);
    EXPECT_TRUE(mOptions.userEquations.empty());
    EXPECT_FALSE(Enabled(Logic::kDeleteID));
    // A built-in equation cannot be deleted.
    L().OnDeleteFunction();
    EXPECT_EQ(18u, GCurveFitDlg::sSelectedEquation);
}

TEST_F(CurveFitDialog, UserListsOfDifferentLengthsAreMatchedToTheEquations)
{
    // One description for two equations has to be filled up to two; three have to be cut to two.
    // The equations set the length in both cases.
    const struct
    {
        std::vector<std::wstring> descriptions;
    } cases[] = {{{L"One"}}, {{L"One", L"Two", L"Three"}}};
    for (const auto& c : cases)
    {
        // A capture of its own in each pass, so that the message found below was written by this
        // dialog.
        TraceCapture trace;
        // Both lists are set again, because the deletion at the end of a pass changes them.
        mOptions.userEquations = {L"A*x^3", L"A*x^4"};
        mOptions.userDescriptions = c.descriptions;
        // Index 20 is the second user equation. It must stay selected, which shows that the
        // mismatch did not drop an equation.
        GCurveFitDlg::sSelectedEquation = 20;
        Open();
        EXPECT_EQ(2u, mOptions.userDescriptions.size());
        EXPECT_EQ(L"One", mOptions.userDescriptions[0]);
        EXPECT_NE(std::wstring::npos, trace.Text().find(L"descriptions")) << trace.Text();
        EXPECT_EQ(20u, GCurveFitDlg::sSelectedEquation);
        Click(Logic::kDeleteID);
        EXPECT_EQ(1u, mOptions.userEquations.size());
        EXPECT_EQ(1u, mOptions.userDescriptions.size());
        // The dialog holds a pointer to mOptions, so it is closed before the next pass replaces
        // the lists there.
        mDialog.reset();
    }
}

TEST_F(CurveFitDialog, TheTimeOffsetFollowsTheSelectedRegionWhenTheMouseIsReleased)
{
    GCurveFitDlg::sSelectedEquation = 1;
    Open();
    Click(Logic::kTimeOffsetID);
    ASSERT_TRUE(Checked(Logic::kTimeOffsetID));
    GFunctionModel* model = L().GetFunctionModelPtr();
    EXPECT_TRUE(model->GetTimeOffsetOn());
    // Without a selected region the offset is on but stays 0.
    EXPECT_EQ(0.0, model->GetTimeOffset());

    // The region runs from 2.5 to 5 on the time axis; its left edge is expected to become the
    // offset.
    L().GetPreviewGraph()->SetSelectionRect(GRealRect(2.5, 0, 5, 20), false);
    GXMouseEvent event;
    // With the button still down the drag is not finished, and the offset must not follow yet.
    event.buttonDown = true;
    L().HandleHostedPageElementMouseEventAfter(event, L().GetPreviewGraph());
    EXPECT_EQ(0.0, model->GetTimeOffset()) << "not while the button is down";
    // The release over the graph button reaches the dialog through the page.
    L().GetPreviewGraph()->SetSelectionRect(GRealRect(2.5, 0, 5, 20), false);
    // This takes the whole way from the graph button through the page to the dialog, where the
    // call above went to the handler directly.
    mDialog->GetGraphButton().SendMouseEvent(0, 2, 2, CWinSmartGraphButton::kLeftButton, false, 0);
    EXPECT_EQ(2.5, model->GetTimeOffset());
    EXPECT_NE(std::wstring::npos, TextOf(Logic::kTimeOffsetID).find(L"2.5"));

    Click(Logic::kTimeOffsetID);
    EXPECT_FALSE(model->GetTimeOffsetOn());
    // Off again, the check box's text goes back to the form without a value.
    EXPECT_EQ(Key(L"ZUZI_CURVE_FIT_TIME_OFFSET_NO_VALUE"), TextOf(Logic::kTimeOffsetID));
}

TEST_F(CurveFitDialog, ADragOverThePreviewGraphSelectsARegion)
{
    Open();
    mDialog->show();
    CWinSmartGraphButton& button = mDialog->GetGraphButton();
    GUIGraph2D* preview = L().GetPreviewGraph();
    ASSERT_NE(nullptr, preview);
    // Drawn once, so that the graph has its areas.
    button.grab();
    // Read only after the drawing above; the assertion stops the test if the area is still empty,
    // as the points computed from it would then be meaningless.
    const GRealRect data = preview->GetDataAreaRect();
    ASSERT_GT(data.Width(), 0.0);
    // Turns a fraction of the data area's width into a pixel position at half its height. 0.25
    // gives the point a quarter of the way in from the left edge.
    const auto pixel = [&](double fx)
    {
        const double unit = CWinSmartGraphButton::kPixelsPerUnit;
        return QPointF((data.left + fx * data.Width()) * unit, (data.top + data.bottom) / 2 * unit);
    };
    // Qt wants the button that changed and the buttons now held as two values: a move changes none
    // but holds the left one, and a release changes the left one and holds none.
    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButton changed, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, button.mapToGlobal(at), changed, held, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    };
    // The drag goes from a quarter to three quarters of the width in two moves, then releases
    // where it ended.
    send(QEvent::MouseButtonPress, pixel(0.25), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, pixel(0.5), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, pixel(0.75), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, pixel(0.75), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(preview->IsSelectionActive());
    const GRealRect selected = preview->GetSelectionRect();
    // The width is taken without its sign, so the check does not depend on which edge the
    // rectangle names first.
    EXPECT_GT(std::fabs(selected.right - selected.left), 0.0);
    // The graph on the page is not the one selected.
    EXPECT_FALSE(mGraph->IsSelectionActive());
}

TEST_F(CurveFitDialog, OKHandsTheBoxOverAndWritesTheChoices)
{
    // An equation with a power, so that OK has a power to remember as well.
    GCurveFitDlg::sSelectedEquation = 7;
    Open();
    Type(Logic::kPowerID, QStringLiteral("3"));
    Click(Logic::kTryFitID);
    ASSERT_TRUE(Enabled(CWinSmartDialog::kIDOK));
    Click(Logic::kCreateColumnID);
    Click(CWinSmartDialog::kIDOK);
    EXPECT_EQ(CWinSmartDialog::kIDOK, mDialog->result());
    EXPECT_TRUE(mOptions.createCalculatedColumn);
    EXPECT_TRUE(mOptions.showCurveFit);
    // The typed 3 replaces the 2 set by the fixture and will be offered when the dialog next
    // opens.
    EXPECT_EQ(3.0, GCurveFitDlg::sLastPower);
    GUIHelperDataCurveFit* box = Box();
    // On OK the box leaves the temporary objects, so it is not deleted along with the preview.
    EXPECT_FALSE(Holder()->IsDeepChildID(box->GetID()));
    mDialog.reset();
    // Removals can wait in the message queue. Delivering it before the next check shows that the
    // box survives those too.
    GMessenger::DeliverAllPendingMessages();
    // The box outlived the preview; the caller adopts it.
    EXPECT_EQ(box, GStdObject::GetObjectPtrFromID(box->GetID()));
    EXPECT_NE(nullptr, box->GetFunctionModel());
    delete box;
}

TEST_F(CurveFitDialog, AUserEquationIsShownInTheBaseColumnsVariableEverywhere)
{
    // The user's equations are kept in x; the list, the dialog's equation,
    // the box and the manual box show the base column's short name, as for
    // the built-in equations.
    std::vector<double> x, y;
    // Eight points at x = 0 to 7 on 3 * exp(0.2x) + 1, the shape of the user's equation below, so
    // that the fit can succeed.
    for (int i = 0; i < 8; ++i)
    {
        x.push_back(i);
        y.push_back(3 * std::exp(0.2 * i) + 1);
    }
    Data(x, y);
    // The short name of the base column is the letter that must replace x in the texts.
    mTime->SetShortName(L"t");
    mPosition->SetShortName(L"P");
    mOptions.userEquations = {L"A*exp(B*x)+C"};
    mOptions.userDescriptions = {L"Mine"};
    GCurveFitDlg::sSelectedEquation = 19;
    Open();
    ASSERT_EQ(1000, L().GetSelectedFunctionType());
    ASSERT_EQ(L"t", Box()->GetShortVariableName());
    const std::wstring shown = L"A*exp(B*t)+C";
    // The dialog's line has spaces around the plus sign, as in A*exp(B*t) + C, while the box shows
    // the equation without them.
    EXPECT_EQ(GTextUtils::ReplaceAll(shown, L"+", L" + "), TextOf(Logic::kEquationTextID));
    Click(Logic::kTryFitID);
    EXPECT_EQ(GTextUtils::ReplaceAll(shown, L"+", L" + "), TextOf(Logic::kEquationTextID));
    ASSERT_TRUE(Box()->IsFitValid());
    // Asserted before the second line is read, because an index beyond the end of the vector would
    // be undefined.
    ASSERT_GE(Box()->GetContentLines().size(), 2u);
    EXPECT_EQ(L"P = " + shown, Box()->GetContentLines()[1]);
    // Stored as typed, in x.
    EXPECT_EQ(L"A*exp(B*x)+C", mOptions.userEquations[0]);
    if (const char* folder = std::getenv("DUNMAR_SHOT_DIR"))
    {
        mDialog->show();
        mDialog->grab().save(QString::fromStdString(std::string(folder) + "/280-custom-fit-variable.png"));
    }
    // Made over the whole trace, the fit takes in the points that follow;
    // over a selected region it keeps to the region.
    EXPECT_TRUE(Box()->IsUsingEntireRange());
    L().GetPreviewGraph()->SetSelectionRect(GRealRect(2, 0, 5, 20), false);
    // The fit has to be made again for the region to count; the box then keeps the limits 2 and 5.
    Click(Logic::kTryFitID);
    EXPECT_FALSE(Box()->IsUsingEntireRange());
    EXPECT_EQ(2, Box()->GetRangeMin());
    EXPECT_EQ(5, Box()->GetRangeMax());
    // The manual fit of the same equation.
    Click(Logic::kManualID);
    // The manual box's lines are read next, so its calculation is brought up to date first.
    Box()->UpdateCalculation();
    ASSERT_GE(Box()->GetContentLines().size(), 2u);
    EXPECT_EQ(L"P = " + shown, Box()->GetContentLines()[1]);
}

TEST_F(CurveFitDialog, ASineFitAsksAboutItsFrequencyAndNoKeepsTheBoxWithTheDialog)
{
    std::vector<double> x, y;
    // 41 points from 0 to 10 in steps of 0.25, on a sine of amplitude 2, angular frequency 1.5,
    // phase 0.3 and offset 1.
    for (int i = 0; i <= 40; ++i)
    {
        x.push_back(i * 0.25);
        y.push_back(2 * std::sin(1.5 * i * 0.25 + 0.3) + 1);
    }
    Data(x, y);
    // With the spacing at 0, the fitted frequency leads to the question on OK.
    mOptions.sampleSpacing = 0;
    GCurveFitDlg::sSelectedEquation = 16;
    // With the user interface on, the dialog does not close by itself.
    ScopedUserInterface userInterface(true);
    Open();
    Click(Logic::kTryFitID);
    ASSERT_TRUE(Box()->IsFitValid());
    // The ID is kept because the box is to be looked up after it has been deleted, when the
    // pointer could not be used.
    const int boxID = Box()->GetID();
    Click(Logic::kCreateColumnID);
    {
        // Answers No to the question and counts it. The inner block ends this log before the
        // second dialog sets up its own.
        ScopedMessageBoxLog boxes({false});
        Click(CWinSmartDialog::kIDOK);
        EXPECT_EQ(1u, boxes.Questions());
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ(Key(L"ZUZI_SIN_CURVEFIT_NYQUIST_FREQ_ERROR"), boxes.Texts()[0]);
    }
    // 0 is the result of a dialog that has not been finished with a button's ID.
    EXPECT_EQ(0, mDialog->result()) << "No keeps the dialog open";
    EXPECT_TRUE(Holder()->IsDeepChildID(boxID)) << "the box stays with the temporary objects";
    EXPECT_FALSE(mOptions.createCalculatedColumn) << "nothing is written while the dialog stays";

    // Cancel now: the box goes with the preview and the model deletes itself.
    const int models = ModelCount();
    Click(CWinSmartDialog::kIDCancel);
    EXPECT_EQ(CWinSmartDialog::kIDCancel, mDialog->result());
    mDialog.reset();
    // The deletion is completed by pending messages, so they are delivered before the box and the
    // model are looked for.
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(boxID));
    EXPECT_EQ(models - 1, ModelCount());

    // Yes keeps the fit.
    GCurveFitDlg::sSelectedEquation = 16;
    Open();
    Click(Logic::kTryFitID);
    ScopedMessageBoxLog boxes({true});
    Click(CWinSmartDialog::kIDOK);
    EXPECT_EQ(1u, boxes.Questions());
    EXPECT_EQ(CWinSmartDialog::kIDOK, mDialog->result());
    delete Box();
}

TEST_F(CurveFitDialog, CancelAfterTryFitLeavesNoModelAndNoBox)
{
    GCurveFitDlg::sSelectedEquation = 1;
    // Taken before the dialog opens, as opening already adds a model, even without a fit.
    const int before = ModelCount();
    Open();
    EXPECT_EQ(before + 1, ModelCount());
    Click(Logic::kTryFitID);
    const int boxID = Box()->GetID();
    Click(CWinSmartDialog::kIDCancel);
    // Cancel separates the box from its model at once. The box itself still exists here and goes
    // only with the dialog.
    EXPECT_EQ(0, Box()->GetFunctionModelID());
    mDialog.reset();
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(before, ModelCount());
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(boxID));
    // The graph on the page must be left without a box, since the fit was made on the preview.
    EXPECT_TRUE(mGraph->GetSubordinateObjectIDs(0).empty());
}

TEST_F(CurveFitDialog, TheCompactTemplateWorksWithoutTheReadouts)
{
    GCurveFitDlg::sSelectedEquation = 1;
    Open(true, Logic::kCompactTemplateID);
    // The compact layout has no such controls at all, so the logic has to write its readouts
    // without assuming that they exist.
    for (int id : {Logic::kEquationTextID, Logic::kErrorValueID, Logic::kErrorCaptionID, Logic::kStatusID})
        EXPECT_EQ(nullptr, Item(id)) << id;
    // The ampersand marks the access key and is part of the text that the control returns.
    EXPECT_EQ(L"Def&ine...", TextOf(Logic::kDefineID));
    Click(Logic::kTryFitID);
    EXPECT_TRUE(Box()->IsFitValid());
    Click(CWinSmartDialog::kIDOK);
    EXPECT_EQ(CWinSmartDialog::kIDOK, mDialog->result());
    delete Box();
}

TEST_F(CurveFitDialog, TheWheelScrollsTheEquationList)
{
    Open();
    mDialog->show();
    // The wheel call takes a position on the screen, so a point just inside the dialog is
    // converted from its own coordinates.
    const QPoint inside = mDialog->mapToGlobal(QPoint(5, 5));
    // -120 is one notch of the wheel toward the user, which moves the list down.
    EXPECT_TRUE(mDialog->ScrollOnMouseWheel(0, Logic::kScrollBarID, 6, 0, -120, inside.x(), inside.y()));
    EXPECT_GT(L().GetFirstVisibleRow(), 0);
    // The first row's radio button must carry the text of the entry that now heads the list, so
    // text and scroll position agree.
    EXPECT_EQ(TextOf(Logic::kFirstEquationRadioID), L().GetAllTexts()[L().GetFirstVisibleRow()]);
}

// Every text of both layouts shows whole inside the dialog, the function
// buttons and each equation's name, all of them scrolled into view in turn;
// a long equation beside its name shows cut with an ellipsis.
TEST_F(CurveFitDialog, NoTextIsCutInEitherLayoutWhicheverEquationsShow)
{
    // The cast is needed because an initializer list of two enumerators would not take the type of
    // the parameter by itself when their enums differ.
    for (const int templateID : {int(Logic::kTemplateID), int(Logic::kCompactTemplateID)})
    {
        SCOPED_TRACE(templateID);
        Open(true, templateID);
        mDialog->show();
        QCoreApplication::processEvents();
        auto* bar = qobject_cast<QScrollBar*>(Item(Logic::kScrollBarID));
        ASSERT_NE(nullptr, bar);
        std::vector<std::wstring> seen;
        // Goes through all scroll positions, since a name that fits in one row's place says
        // nothing about the other names.
        for (int first = bar->minimum(); first <= bar->maximum(); ++first)
        {
            bar->setValue(first);
            QCoreApplication::processEvents();
            for (int row = 0; row < Logic::kVisibleEquations; ++row)
                seen.push_back(TextOf(Logic::kFirstEquationNameID + row));
            // Compared with an empty list and not just tested for being empty, so a failure prints
            // the texts that are cut.
            EXPECT_EQ(std::vector<std::string>{}, ClippedTexts(mDialog.get())) << "first row " << first;
            // With DUNMAR_RENDER_FOLDER set, the dialog showing the power
            // equations goes there for a person to look at.
            if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER");
                folder && seen.back() == Key(L"ZUZI_NAME_EQ11"))
                mDialog->grab().save(QDir(QString::fromLocal8Bit(folder))
                                         .filePath(QStringLiteral("curve-fit-%1.png").arg(templateID)));
        }
        // Proves that the loop really brought these two names into view; a list that did not
        // scroll would pass the clipping check without testing them.
        for (const wchar_t* key : {L"ZUZI_NAME_EQ8", L"ZUZI_NAME_EQ11"})
            EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), Key(key))) << "shown in the list";
        mDialog.reset();
    }
}

TEST_F(CurveFitDialog, HelpOpensTheCurveFitPageOrTheModelPage)
{
    std::vector<std::wstring> opened;
    // Catches the address instead of opening a browser, for as long as the object lives.
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    for (const bool fitMode : {true, false})
    {
        opened.clear();
        Open(fitMode);
        Click(CWinSmartDialog::kHelpButtonID);
        ASSERT_EQ(1u, opened.size());
        const std::wstring page = GHelp::GetTopicPageName(fitMode ? 16 : 156);
        // Only the end of the address is compared, so the place where the help pages are kept does
        // not matter. Topic 16 belongs to the fit and 156 to the model.
        EXPECT_EQ(page, opened[0].substr(opened[0].size() - page.size())) << fitMode;
        mDialog.reset();
    }
}

TEST_F(CurveFitDialog, TheFactoryRunsTheDialogAndAnswersTrueForAFitTakenWithOK)
{
    // Called here because this test does not use Open, which would otherwise make the graph.
    Data();
    GCurveFitDlg::sSelectedEquation = 1;
    ScopedUserInterface userInterface(true);
    int templateID = 0;
    // Registered before the call below, as DoCurveFitDlg does not return until the dialog is
    // closed. The callback presses Try Fit and then OK while it is open.
    WhenModalShows(
        [&](QWidget* window)
        {
            auto* dialog = dynamic_cast<CWinCurveFitDlg*>(window);
            ASSERT_NE(nullptr, dialog);
            templateID = dialog->GetTemplateID();
            qobject_cast<QAbstractButton*>(dialog->GetDlgItem(Logic::kTryFitID))->click();
            qobject_cast<QAbstractButton*>(dialog->GetDlgItem(CWinSmartDialog::kIDOK))->click();
        });
    EXPECT_TRUE(GDialogs::DoCurveFitDlg(&mOptions, true));
    // The factory takes template 2928 on a screen smaller than 788 by 466 and 2927 otherwise, so
    // the expectation depends on the screen the test runs on.
    EXPECT_EQ(WUtils::IsScreenSmallerThan(788, 466) ? 2928 : 2927, templateID);
    ASSERT_NE(nullptr, Box());
    EXPECT_TRUE(Box()->IsFitValid());
    // A model due for deletion would go now, so finding it afterwards shows that it was kept.
    GMessenger::DeliverAllPendingMessages();
    EXPECT_NE(nullptr, Box()->GetFunctionModel()) << "the model stays for the caller";
    delete Box();

    // Cancel: false, and the box went with the preview.
    mOptions.helper = nullptr;
    WhenModalShows(
        [&](QWidget* window)
        {
            auto* dialog = dynamic_cast<CWinCurveFitDlg*>(window);
            ASSERT_NE(nullptr, dialog);
            qobject_cast<QAbstractButton*>(dialog->GetDlgItem(Logic::kTryFitID))->click();
            qobject_cast<QAbstractButton*>(dialog->GetDlgItem(CWinSmartDialog::kIDCancel))->click();
        });
    const int before = ModelCount();
    EXPECT_FALSE(GDialogs::DoCurveFitDlg(&mOptions, true));
    GMessenger::DeliverAllPendingMessages();
    // The count was taken before the dialog opened, so equal numbers mean that the model made for
    // the cancelled fit was removed.
    EXPECT_EQ(before, ModelCount()) << "the cancelled fit's model is gone";
    EXPECT_TRUE(Holder()->GetChildIDVector().empty());
}

TEST(CurveFitDialogFactory, AStandInAnswersForTheDialog)
{
    SCurveFitDlgOptions options;
    bool mode = true;
    GDialogs::SetStandIn(&GDialogs::DoCurveFitDlg,
                         [&](SCurveFitDlgOptions*, bool fitMode)
                         {
                             mode = fitMode;
                             return true;
                         });
    EXPECT_TRUE(GDialogs::DoCurveFitDlg(&options, false));
    EXPECT_FALSE(mode);
    GDialogs::SetStandIn(&GDialogs::DoCurveFitDlg, nullptr);
    EXPECT_FALSE(GDialogs::DoCurveFitDlg(nullptr, true));
}

TEST_F(CurveFitDialog, ThePreviewGraphIsTheGraphButtonsFaceAndTakesItsMouse)
{
    Open();
    auto* button = dynamic_cast<CWinSmartGraphButton*>(Item(Logic::kGraphButtonID));
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(&mDialog->GetGraphButton(), button);
    GUIGraph2D* graph = L().GetPreviewGraph();
    ASSERT_NE(nullptr, graph);
    EXPECT_EQ(graph, button->GetPreviewGraph());
    EXPECT_EQ(button, graph->GetOwnWindow());
    // The graph fills the button: its bounds are the button's size in units of 72 pixels.
    EXPECT_EQ(GRealRect(0, 0, button->width() / 72.0, button->height() / 72.0), graph->GetXBounds());

    // The mouse reaches the preview graph in its own units, and a press
    // clicks nothing in the dialog.
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    // Sends the event straight to the button. The pressed button counts as held only in a press,
    // not in a move or a release.
    auto mouse = [button](QEvent::Type type, QPoint point, Qt::MouseButton pressed)
    {
        QMouseEvent event(type, QPointF(point), QPointF(button->mapToGlobal(point)), pressed,
                          type == QEvent::MouseButtonPress ? Qt::MouseButtons(pressed) : Qt::MouseButtons(),
                          Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    };
    mouse(QEvent::MouseMove, QPoint(72, 36), Qt::NoButton);
    // 72 pixels across and 36 down are 1.0 and 0.5 in the graph's units.
    EXPECT_DOUBLE_EQ(1.0, graph->GetMousePosition().x);
    EXPECT_DOUBLE_EQ(0.5, graph->GetMousePosition().y);
    mouse(QEvent::MouseButtonPress, QPoint(144, 72), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(144, 72), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(2.0, graph->GetMousePosition().x);
    EXPECT_DOUBLE_EQ(1.0, graph->GetMousePosition().y);
    // A press and release at the same place would normally count as a click on a button; here they
    // must go to the graph only.
    EXPECT_EQ(0, clicks);
    // The page's own graph is left alone.
    EXPECT_NE(2.0, mGraph->GetMousePosition().x);

    // The picture buttons click through to the view handlers.
    auto* zoomIn = dynamic_cast<CWinImageButton*>(Item(Logic::kZoomInID));
    ASSERT_NE(nullptr, zoomIn);
    EXPECT_EQ(1031, zoomIn->mNormalBitmapID);
    // The third coefficient's button is tested, so the picture must have been set beyond the first
    // row.
    auto* up = dynamic_cast<CWinImageButton*>(Item(Logic::kFirstUpID + 2));
    ASSERT_NE(nullptr, up);
    EXPECT_EQ(1118, up->mPressedBitmapID);

    // For a person to look at: DUNMAR_SHOT_DIR names a folder to keep it in.
    if (const char* folder = std::getenv("DUNMAR_SHOT_DIR"))
    {
        Click(Logic::kTryFitID);
        mDialog->grab().save(QString::fromStdString(std::string(folder) + "/curve-fit-dialog.png"));
    }
}

TEST_F(CurveFitDialog, AFitThatDidNotConvergeSaysSoInTheStatus)
{
    // Bennett5 of the nonlinear regression reference data sets, from its
    // second published start: its refinement is still creeping down a long
    // valley when its chi-square stops falling by a relative 1e-5 a block.
    // The dialog recalculates more than once on Try Fit, which makes this
    // some seconds under the sanitizers: it runs for the picture only (the
    // box's own tests check the failure and its text).
    const char* folder = std::getenv("DUNMAR_SHOT_DIR");
    if (!folder)
        GTEST_SKIP() << "a picture for a person to look at: set DUNMAR_SHOT_DIR";
    const char* root = std::getenv("DUNMAR_SOURCE_DIR");
    // Once a picture is wanted the data file is needed too, so a missing folder is a failure and
    // not a reason to skip.
    ASSERT_NE(nullptr, root);
    const ReferenceDataSet set = ReferenceDataSet::Read(std::string(root) + "/tests/Analysis/data/Bennett5.txt");
    ASSERT_FALSE(set.x.empty());
    // Replaces one entry of the string tables for as long as tables lives, so it has to be in
    // place before the dialog runs the fit.
    OverriddenStringTables tables("ZUZI_CURVEFIT_NUM_TRIAL_VECTORS \"4\"\n");
    Data(set.x, set.y);
    mOptions.userEquations = {L"b1*(b2+x)^(-1/b3)"};
    mOptions.userDescriptions = {L"Bennett"};
    GCurveFitDlg::sSelectedEquation = 19;
    Open();
    GFunctionModel* model = L().GetFunctionModelPtr();
    ASSERT_NE(nullptr, model);
    // Sets the start values after opening, because choosing the equation has put the coefficients
    // at their defaults.
    model->SetCoefficients({-1500, 45, 0.85});
    // A fixed seed makes the sequence of rand the same in every run, so the outcome does not vary
    // with it.
    std::srand(17);
    Click(Logic::kTryFitID);
    EXPECT_FALSE(Box()->IsFitValid());
    EXPECT_EQ(GFunctionModel::kFitErrorNotConverged, model->GetFitErrorCode());
    // The status is the general error text with its placeholder replaced by the reason for this
    // code, so both table entries take part in the comparison.
    EXPECT_EQ(GTextUtils::ReplaceAll(Key(L"ZUZI_CURVEFIT_ERROR"), Key(L"ZUZI_CURVEFIT_ERROR_SUB"),
                                     Key(L"ZUZI_CURVEFIT_ERROR7")),
              TextOf(Logic::kStatusID));
    mDialog->show();
    mDialog->grab().save(QString::fromStdString(std::string(folder) + "/176-curve-fit-not-converged.png"));
}
