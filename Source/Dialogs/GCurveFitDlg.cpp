/*
 * Lets the user pick an equation and fit it, automatically or by hand-set coefficients, to a trace
 * on a preview graph. One list position, shared by all instances, chooses among the built-in
 * equations followed by the user's own. Choosing an equation gives it to the helper box, rebuilds
 * the coefficient rows and resets the fit. A manual fit is then calculated at once, while an
 * automatic one waits for the try button. Both go through OnTryFit, OnTimeOffset and
 * CalculateFunction, which decides whether OK is enabled. OK hands the helper over to the caller,
 * and Cancel deletes its function model.
 */
#include "GCurveFitDlg.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GHelp.h"
#include "GPreferences.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIHelperDataCurveFit.h"
#include "GUtils.h"
#include "GXMouseEvent.h"
#include "SCurveFitDlgOptions.h"
#include "SCustomCurveFitDlgOptions.h"
#include "SSetDeltaDlgOptions.h"
#include "StWaitCursor.h"

#include <cmath>

// Static, so the choice carries over to the next dialog. Positions below mBuiltInCount are
// built-in equations and the rest are user equations, so with 20 built-ins position 22 is user
// equation 2.
unsigned GCurveFitDlg::sSelectedEquation = 0;
// Written in OnOK alone, so a power typed before a Cancel is not carried over.
double GCurveFitDlg::sLastPower = 2.0;

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Coefficients and powers are shown at three significant digits.
std::wstring Format(double value)
{
    return GTextUtils::ConvertNumberToString(value, 3, 0, false);
}

// The variable in which user equations are stored. It also stands in wherever there is no helper
// to name the base column's variable.
std::wstring DefaultVariable()
{
    return Text(L"ZUZI_DEFAULT_EQ_VAR_SUB");
}

// For these two types the power box is shown and an edit in it changes the function.
bool IsPowerType(int type)
{
    return type == 7 || type == 10;
}

// A check does not replace a guard. OnSpinUpDown, for one, tests its row again and returns.
#define CHECK(condition) GUtils::Assert((condition), __FILE__, __func__, __LINE__)
} // namespace

GCurveFitDlg::GCurveFitDlg()
{
    // The end key is not counted: were the first equation at index 100 and the end key at 120, the
    // count would be 20, for indexes 100 to 119. The code relies on the equations standing next to
    // each other in the string table.
    mBuiltInCount = static_cast<int>(GTextUtils::GetStringIndexByKey(L"ZUZI_LAST_EQU")) -
                    static_cast<int>(GTextUtils::GetStringIndexByKey(L"ZUZI_EQ1"));
    InitControlIDs();
}

// Control numbers run on from a first number for each kind, so position r in each list is the
// control of row r. Clearing the lists first lets this be called again without doubling them.
void GCurveFitDlg::InitControlIDs()
{
    mCoefficientIDs.clear();
    mCoefficientNameIDs.clear();
    mUpIDs.clear();
    mDownIDs.clear();
    mStepIDs.clear();
    mEquationRadioIDs.clear();
    mEquationNameIDs.clear();
    for (int row = 0; row < kRows; ++row)
    {
        mCoefficientIDs.push_back(kFirstCoefficientID + row);
        mCoefficientNameIDs.push_back(kFirstCoefficientNameID + row);
        mUpIDs.push_back(kFirstUpID + row);
        mDownIDs.push_back(kFirstDownID + row);
        mStepIDs.push_back(kFirstStepID + row);
    }
    for (int row = 0; row < kVisibleEquations; ++row)
    {
        mEquationRadioIDs.push_back(kFirstEquationRadioID + row);
        mEquationNameIDs.push_back(kFirstEquationNameID + row);
    }
    // Fails if kVisibleEquations is changed from 6 without attention to this dialog's six rows.
    CHECK(mEquationRadioIDs.size() == 6 && mEquationNameIDs.size() == 6);
}

// Brings the two user lists to one length, with the equations deciding. Three equations with two
// descriptions gain an empty third description, and two equations with three descriptions lose the
// last. The caller's record is changed in place.
void GCurveFitDlg::MatchUserLists()
{
    std::vector<std::wstring>& equations = mOptions->userEquations;
    std::vector<std::wstring>& descriptions = mOptions->userDescriptions;
    if (equations.size() == descriptions.size())
        return;
    GUtils::Trace(L"Curve fit: " + std::to_wstring(equations.size()) + L" user equations but " +
                      std::to_wstring(descriptions.size()) +
                      L" descriptions; the descriptions are matched to "
                      L"the equations",
                  __FILE__, __func__, __LINE__);
    descriptions.resize(equations.size());
}

// The order matters: the helper comes before the function model, which takes its variable name
// from it, and the built-in texts come before the first Refresh, which copies them. The equation
// is applied last, when the controls and lists it uses are ready.
void GCurveFitDlg::Initialize(GXPlatformWindow* window, SCurveFitDlgOptions* options,
                              GUIGraph2D* previewGraph, bool fitMode)
{
    StWaitCursor wait;
    mPlatformDialog = window;
    mOptions = options;
    mPreviewGraph = previewGraph;
    mFitMode = fitMode;
    if (!mOptions)
        return;
    // Refresh expects lists of equal length, so this comes before anything is shown.
    MatchUserLists();

    GDialogs::OSSetDialogTitle(mPlatformDialog,
                               Text(mFitMode ? L"ZUZI_CURVE_FIT_DIALOG_TITLE" : L"ZUZI_MODEL_DIALOG_TITLE"));
    mFitTypeIDs = {kAutomaticID, kManualID};
    GDialogs::OSSetButtonChecked(mPlatformDialog, kCreateColumnID, mOptions->createCalculatedColumn);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kPlotColumnID, mOptions->plotColumn);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kShowCurveFitID, mOptions->showCurveFit);
    // Shows or hides the two dependent boxes to agree with the state just set.
    OnCreateCalculatedColumn();

    // OnGeneralEquations reads the power back from this box, so it must be filled before the
    // equation is applied.
    GDialogs::OSSetControlText(mPlatformDialog, kPowerID, Format(sLastPower));
    GDialogs::OSSetControlText(mPlatformDialog, kErrorValueID, std::wstring());

    // Without an automatic fit the manual button is the one choice left, and the try button has no
    // use because manual changes calculate at once.
    if (!mOptions->automaticFitAllowed || !mFitMode)
    {
        mCalculated = true;
        GDialogs::OSEnableControl(mPlatformDialog, kAutomaticID, false);
        GDialogs::SetRadioGroup(mPlatformDialog, mFitTypeIDs, kManualID);
        GDialogs::OSEnableControl(mPlatformDialog, kTryFitID, false);
    }
    else
    {
        GDialogs::SetRadioGroup(mPlatformDialog, mFitTypeIDs, kAutomaticID);
        mCalculated = false;
    }
    EnableOK(mCalculated || !mFitMode);

    // The box lives among the temporary objects until the caller adopts it.
    GApplicationBrain* brain = GetAppBrain();
    GTemporaryObjects* holder = brain ? brain->GetTemporaryObjects() : nullptr;
    auto* helper =
        dynamic_cast<GUIHelperDataCurveFit*>(GDocument::CreateGUIObjectOfType(kHelperType, holder));
    // When the holder refuses the helper, the dialog still owns it and must delete it.
    if (helper && holder && !holder->InsertObject(helper, 0, false))
    {
        delete helper;
        helper = nullptr;
    }
    // The rest of the dialog reaches the helper through the record, as does the caller afterwards.
    // It is set even when null, so no older pointer stays behind.
    mOptions->helper = helper;
    if (!helper)
    {
        // Nothing to fit on: the dialog shows no curve and OK stays off.
        GUtils::Trace(L"Curve fit: no box could be made", __FILE__, __func__, __LINE__);
        EnableOK(false);
        GDialogs::OSEnableControl(mPlatformDialog, kTryFitID, false);
        return;
    }
    {
        if (mPreviewGraph)
        {
            mPreviewGraph->AddSubordinateObject(helper);
            helper->SetInitialBounds();
        }
        helper->SetSelected(true);
        GiveHelperItsRange();
    }

    // The user list may be shorter than when the position was stored. With 24 entries, a
    // remembered 25 falls back to the first equation.
    if (sSelectedEquation >= static_cast<unsigned>(GetListCount()))
        sSelectedEquation = 0;

    // Follows the range check above because the model is built from the selected position.
    const int modelID = CreateFunctionModel(GetSelectedFunctionType(), sLastPower);
    if (helper)
    {
        helper->SetFunctionModelID(modelID);
        if (GPreferences* preferences = brain ? brain->GetPreferences() : nullptr)
        {
            helper->SetPrecision(preferences->mDefaultFitPrecision);
            helper->SetPrecisionDecimal(preferences->mDefaultFitPrecisionDecimal);
        }
    }
    // The model is looked up through the helper, so a model here also means a helper.
    if (GFunctionModel* model = GetFunctionModelPtr())
    {
        model->SetVariableName(helper->GetShortVariableName());
        SetupCoefficientRows(static_cast<int>(model->GetCoefficientCount()), model->GetParameterNames());
    }

    const std::wstring variable = helper ? helper->GetShortVariableName() : DefaultVariable();
    mBuiltInTexts.clear();
    mBuiltInNames.clear();
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_EQ1");
    const unsigned firstName = GTextUtils::GetStringIndexByKey(L"ZUZI_NAME_EQ1");
    // The position k is at once the list row, the function type and the offset into both string
    // runs. The variable is substituted here once, whereas Refresh redoes it for the user
    // equations.
    for (int k = 0; k < mBuiltInCount; ++k)
    {
        mBuiltInTexts.push_back(GFunctionModel::SubstituteVariable(
            GTextUtils::GetStringByIndex(first + static_cast<unsigned>(k)), variable));
        mBuiltInNames.push_back(GTextUtils::GetStringByIndex(firstName + static_cast<unsigned>(k)));
    }

    SetScrollRange();
    Refresh();
    // The time offset box stays visible only when the string table gives the number 1 for this
    // key.
    if (GTextUtils::GetNumberByKey(L"ZUZI_CUREVFIT_TIME_OFFSET_ENABLED", 1) != 1)
        GDialogs::OSShowControl(mPlatformDialog, kTimeOffsetID, false);

    // The scroll refreshes the list texts that the equation text falls back on. Then the equation
    // is applied, and the last call sets the offset caption, which an automatic fit has not yet
    // reached because nothing was calculated.
    ScrollToSelectedEquation();
    OnGeneralEquations();
    OnTimeOffset();

    // A model is not fitted, so these controls are hidden. The manual button stays checked while
    // hidden, and OnTryFit still reads it.
    if (!mFitMode)
    {
        for (int id : {kFitTypeGroupID, kAutomaticID, kManualID, kTryFitID, kErrorCaptionID, kErrorValueID})
            GDialogs::OSShowControl(mPlatformDialog, id, false);
    }
    UpdateStatus();
}

int GCurveFitDlg::GetListCount() const
{
    return mBuiltInCount + (mOptions ? static_cast<int>(mOptions->userEquations.size()) : 0);
}

// The upper end is the last position, not the count: 26 entries give 0 to 25.
void GCurveFitDlg::SetScrollRange()
{
    GDialogs::OSSetScrollRange(mPlatformDialog, kScrollBarID, 0, GetListCount() - 1, kVisibleEquations);
}

void GCurveFitDlg::EnableOK(bool enable)
{
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, enable);
}

// Gives the helper the graph's current x range for the column, or 0 to 0 without a graph.
// CalculateFunction calls this again, so a range changed since the dialog opened is taken up.
void GCurveFitDlg::GiveHelperItsRange()
{
    GUIHelperDataCurveFit* helper = mOptions ? mOptions->helper : nullptr;
    if (!helper)
        return;
    std::pair<double, double> range{0.0, 0.0};
    if (mPreviewGraph)
        range = mPreviewGraph->GetAnalysisXRange(mOptions->columnID);
    // Over the whole trace the fit takes in the points that come after it.
    helper->SetUsingEntireRange(mPreviewGraph && mPreviewGraph->AnalysisXRangeHoldsTrace(mOptions->columnID));
    helper->InitializeRangeAndTrace(range.first, range.second, mOptions->columnID);
}

// Makes a model in the curve fit data set and returns its ID, or 0 when the set or the model can't
// be had. A built-in type is also the offset of its name, and a user equation starts without a
// name.
int GCurveFitDlg::CreateFunctionModel(int type, double power)
{
    GDataSet* set = GDataSet::GetOrCreateCurveFitDataSet();
    if (!set)
        return 0;
    std::wstring name;
    if (type != kUserType)
        name = GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(L"ZUZI_NAME_EQ1") +
                                            static_cast<unsigned>(type));
    GFunctionModel* model = set->AddNewFunctionModel(name);
    if (!model)
        return 0;
    const std::wstring variable =
        mOptions && mOptions->helper ? mOptions->helper->GetShortVariableName() : DefaultVariable();
    if (type == kUserType)
    {
        // User equations follow the built-ins, so with 20 built-ins position 23 is index 3. An
        // index past the list leaves the model without an equation.
        const std::size_t index = sSelectedEquation - static_cast<unsigned>(mBuiltInCount);
        // The equation is kept in the default variable and shown in the
        // base column's.
        if (mOptions && index < mOptions->userEquations.size())
        {
            model->SetUserEquation(mOptions->userEquations[index], DefaultVariable(), true);
            model->SetVariableName(variable);
        }
    }
    else
        model->SetFunctionType(type, power, variable);
    return model->GetID();
}

// Looked up through the helper at each call and not kept by the dialog. The result is null without
// a record or a helper, and callers test for it.
GFunctionModel* GCurveFitDlg::GetFunctionModelPtr() const
{
    CHECK(mOptions != nullptr);
    if (!mOptions || !mOptions->helper)
        return nullptr;
    return mOptions->helper->GetFunctionModel();
}

// A built-in equation's position is its type. User equations all share one type, so callers work
// out which one from the position.
int GCurveFitDlg::GetSelectedFunctionType() const
{
    return sSelectedEquation < static_cast<unsigned>(mBuiltInCount) ? static_cast<int>(sSelectedEquation)
                                                                    : kUserType;
}

// Model mode counts as manual whatever the button says.
bool GCurveFitDlg::IsAutomaticFit() const
{
    if (!mFitMode)
        return false;
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kAutomaticID, &checked);
    return checked;
}

double GCurveFitDlg::GetPowerFromControl() const
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kPowerID, &text);
    return GTextUtils::ConvertStringToNumber(text);
}

// The result has one number for each coefficient of the model, even if there were more
// coefficients than rows, so its length agrees with the model's count.
std::vector<double> GCurveFitDlg::GetCoefficientsFromControls() const
{
    std::vector<double> coefficients;
    GFunctionModel* model = GetFunctionModelPtr();
    if (!model)
        return coefficients;
    const std::size_t count = model->GetCoefficientCount();
    for (std::size_t row = 0; row < count; ++row)
    {
        std::wstring text;
        if (row < mCoefficientIDs.size())
            GDialogs::OSGetControlText(mPlatformDialog, mCoefficientIDs[row], &text);
        coefficients.push_back(GTextUtils::ConvertStringToNumber(text));
    }
    return coefficients;
}

// Called when the function changes, and it discards the old row values. With a count of 3, rows 0
// to 2 are shown holding 1, and the others are hidden holding 0. Steps chosen in OnDelta go back
// to 0.1 too.
void GCurveFitDlg::SetupCoefficientRows(int count, const std::vector<std::wstring>& names)
{
    for (int row = 0; row < kRows; ++row)
    {
        const std::size_t r = static_cast<std::size_t>(row);
        const bool used = row < count;
        GDialogs::OSSetControlText(mPlatformDialog, mCoefficientIDs[r], used ? L"1" : L"0");
        for (int id : {mCoefficientIDs[r], mCoefficientNameIDs[r], mUpIDs[r], mDownIDs[r], mStepIDs[r]})
            GDialogs::OSShowControl(mPlatformDialog, id, used);
        GDialogs::OSSetControlText(mPlatformDialog, mCoefficientNameIDs[r],
                                   used && r < names.size() ? names[r] : std::wstring());
        mSteps[row] = 0.1;
    }
}

// Rebuilds the full list, built-ins first, then fills the visible rows from mFirstVisibleRow on.
// The order must agree with GetListCount and with the selected position, which index the same
// sequence.
void GCurveFitDlg::Refresh()
{
    if (!mOptions)
        return;
    mAllTexts = mBuiltInTexts;
    mAllNames = mBuiltInNames;
    CHECK(mOptions->userEquations.size() == mOptions->userDescriptions.size());
    const std::wstring variable =
        mOptions->helper ? mOptions->helper->GetShortVariableName() : DefaultVariable();
    // User equations are stored in the default variable, so they are translated here for display.
    // Redoing it each time takes in equations just added or deleted.
    for (std::size_t k = 0; k < mOptions->userEquations.size(); ++k)
    {
        mAllTexts.push_back(GFunctionModel::SubstituteVariable(mOptions->userEquations[k], variable));
        mAllNames.push_back(k < mOptions->userDescriptions.size() ? mOptions->userDescriptions[k]
                                                                  : std::wstring());
    }
    for (int row = 0; row < kVisibleEquations; ++row)
    {
        const std::size_t r = static_cast<std::size_t>(row);
        // With the first visible row at 20 and 26 entries, row 5 shows entry 25. A row beyond the
        // end is hidden and keeps its old text.
        const int index = mFirstVisibleRow + row;
        const bool inside = index >= 0 && index < static_cast<int>(mAllTexts.size());
        if (inside)
        {
            GDialogs::OSSetControlText(mPlatformDialog, mEquationRadioIDs[r],
                                       mAllTexts[static_cast<std::size_t>(index)]);
            // The check mark follows the selected position, so a radio button is unchecked when
            // scrolling brings another entry into its row.
            GDialogs::OSSetButtonChecked(mPlatformDialog, mEquationRadioIDs[r],
                                         static_cast<unsigned>(index) == sSelectedEquation);
            GDialogs::OSSetControlText(mPlatformDialog, mEquationNameIDs[r],
                                       mAllNames[static_cast<std::size_t>(index)]);
        }
        GDialogs::OSShowControl(mPlatformDialog, mEquationRadioIDs[r], inside);
        GDialogs::OSShowControl(mPlatformDialog, mEquationNameIDs[r], inside);
    }
    if (mPreviewGraph)
        mPreviewGraph->InvalidateAndRedraw();
    GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
}

// Puts the selected equation in the top row where the list is long enough. With 26 entries and six
// rows the first row is at most 20, so position 23 appears in the fourth row.
void GCurveFitDlg::ScrollToSelectedEquation()
{
    int first = static_cast<int>(sSelectedEquation);
    const int last = GetListCount() - kVisibleEquations;
    if (first > last)
        first = last;
    // Comes after the upper limit because a list shorter than the rows makes that limit negative.
    if (first < 0)
        first = 0;
    mFirstVisibleRow = first;
    GDialogs::OSSetScrollPosition(mPlatformDialog, kScrollBarID, mFirstVisibleRow);
    Refresh();
}

// Applies the selected equation to the helper and the controls, then resets the fit. It runs after
// a change of selection, and the selected position must already be within the list.
void GCurveFitDlg::OnGeneralEquations()
{
    if (!mOptions)
        return;
    const int type = GetSelectedFunctionType();
    GDialogs::OSShowControl(mPlatformDialog, kPowerID, false);
    GDialogs::OSShowControl(mPlatformDialog, kPowerLabelID, false);
    std::wstring modelName;
    GFunctionModel* model = GetFunctionModelPtr();
    GUIHelperDataCurveFit* helper = mOptions->helper;
    if (type == kUserType)
    {
        const std::size_t index = sSelectedEquation - static_cast<unsigned>(mBuiltInCount);
        CHECK(index < mOptions->userEquations.size());
        // The equation is passed in the default variable, the form in which it is stored.
        if (model && index < mOptions->userEquations.size())
            helper->SetUserFunction(mOptions->userEquations[index], DefaultVariable());
        // Deleting is offered for user equations and not for built-ins.
        GDialogs::OSEnableControl(mPlatformDialog, kDeleteID, true);
    }
    else
    {
        if (static_cast<std::size_t>(type) < mBuiltInTexts.size())
            modelName = mBuiltInTexts[static_cast<std::size_t>(type)];
        if (IsPowerType(type))
        {
            GDialogs::OSShowControl(mPlatformDialog, kPowerID, true);
            GDialogs::OSShowControl(mPlatformDialog, kPowerLabelID, true);
            // Selecting the whole text lets typing replace the old power. The focus matters too,
            // since OnPowerEdit ignores changes while the box lacks it.
            GDialogs::OSSetEditSelection(mPlatformDialog, kPowerID, 0, -1);
            GDialogs::OSSetFocus(mPlatformDialog, kPowerID);
        }
        // Type 1 reports a correlation when fitted automatically. By hand, its coefficients are
        // judged by the error like the others.
        GDialogs::OSSetControlText(
            mPlatformDialog, kErrorCaptionID,
            Text(type == 1 && IsAutomaticFit() ? L"ZUZI_CURVE_FIT_CORRELATION" : L"ZUZI_CURVE_FIT_RMSE"));
        if (model)
            helper->SetFunctionType(type, GetPowerFromControl(), false);
        GDialogs::OSEnableControl(mPlatformDialog, kDeleteID, false);
    }
    // Read again because the helper has been given another function since the first lookup.
    model = GetFunctionModelPtr();
    if (model)
    {
        model->SetName(modelName, true);
        model->SetShortName(Text(L"ZUZI_FIT"));
        // The rows must suit the new function before the reset below, because a manual fit reads
        // them straight away.
        SetupCoefficientRows(static_cast<int>(model->GetCoefficientCount()), model->GetParameterNames());
    }
    ResetFit(true);
}

// Discards the current result. A manual fit is calculated again at once, while an automatic one
// loses its curve and waits for the try button. Pass false when the input can't be used, which
// leaves both OK and the try button off.
void GCurveFitDlg::ResetFit(bool valid)
{
    mCalculated = false;
    // Off in fit mode until a calculation succeeds, on in model mode. A manual calculation below
    // then sets it by its own outcome.
    EnableOK(!mFitMode);
    const bool automatic = IsAutomaticFit();
    if (!automatic)
        OnTryFit();
    GDialogs::OSEnableControl(mPlatformDialog, kTryFitID, automatic);
    if (automatic)
    {
        GFunctionModel* model = GetFunctionModelPtr();
        if (model && mPreviewGraph)
            mPreviewGraph->RemoveTrace(model->GetID());
        GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
    }
    UpdateEquationText();
    // Must stay last: the manual calculation above may have enabled OK, and unusable input has to
    // turn it off again.
    if (!valid)
    {
        mCalculated = false;
        EnableOK(false);
        GDialogs::OSEnableControl(mPlatformDialog, kTryFitID, false);
    }
}

// The model's own equation string is preferred, and the list text serves when there is no model. A
// plus sign gets spaces, so a+b shows as a + b.
void GCurveFitDlg::UpdateEquationText()
{
    std::wstring text;
    if (sSelectedEquation < mAllTexts.size())
        text = mAllTexts[sSelectedEquation];
    if (mOptions)
        if (GFunctionModel* model = GetFunctionModelPtr())
            text = model->GetEquationString(true, true);
    GDialogs::OSSetControlText(mPlatformDialog, kEquationTextID, GTextUtils::ReplaceAll(text, L"+", L" + "));
}

// Turns the helper's fit status into a line of text. Status 1 with an error code of 0 leaves the
// line empty, and status 2 means a calculation is under way.
void GCurveFitDlg::UpdateStatus()
{
    GUIHelperDataCurveFit* helper = mOptions ? mOptions->helper : nullptr;
    const int status = helper ? helper->GetFitStatus() : 0;
    std::wstring text;
    if (status == 1)
    {
        GFunctionModel* model = GetFunctionModelPtr();
        const int code = model ? model->GetFitErrorCode() : 0;
        if (code != 0)
        {
            const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_CURVEFIT_ERROR0");
            const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_CURVEFIT_ERROR_LAST");
            // Error messages stand next to each other in the string table, so code 3 is three
            // places after the first. A negative code, or one that reaches the end key, is shown
            // as a number instead.
            const unsigned index = first + static_cast<unsigned>(code);
            const std::wstring reason = code > 0 && index < last ? GTextUtils::GetStringByIndex(index)
                                                                 : GTextUtils::ConvertIntToString(code);
            text = GTextUtils::ReplaceAll(Text(L"ZUZI_CURVEFIT_ERROR"), Text(L"ZUZI_CURVEFIT_ERROR_SUB"),
                                          reason);
        }
    }
    else if (status == 2)
        text = Text(L"ZUZI_CURVEFIT_STATUS_WORKING");
    else
        text = Text(L"ZUZI_CURVEFIT_DEFAULTSTATUS");
    GDialogs::OSSetControlText(mPlatformDialog, kStatusID, text);
}

// Starts a calculation for both methods, from the try button or after a manual change. The work
// itself is reached through OnTimeOffset, so the offset is brought up to date before the curve is.
void GCurveFitDlg::OnTryFit()
{
    CHECK(mOptions && mOptions->helper && GetFunctionModelPtr());
    if (!mOptions || !mOptions->helper || !GetFunctionModelPtr())
        return;
    mOptions->helper->SetFitStatus(2);
    UpdateStatus();
    bool manual = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kManualID, &manual);
    mOptions->helper->SetCurveFitMethod(manual ? GUIHelperDataCurveFit::kManualFit
                                               : GUIHelperDataCurveFit::kAutomaticFit);
    // Here this is a request, not a result: OnTimeOffset calculates only when it is set.
    // CalculateFunction then replaces it with the real outcome.
    mCalculated = true;
    OnTimeOffset();
}

// Hands the coefficients in the boxes and the current range to the helper, then asks whether the
// fit is valid. A valid fit is plotted and its numbers are shown. Otherwise OK is turned off and
// nothing new is drawn.
void GCurveFitDlg::CalculateFunction()
{
    GFunctionModel* model = GetFunctionModelPtr();
    CHECK(model != nullptr);
    if (!model)
        return;
    GUIHelperDataCurveFit* helper = mOptions->helper;
    // The coefficients go in before the increments and the range are set, so both steps find the
    // values in the boxes.
    model->SetCoefficients(GetCoefficientsFromControls());
    helper->InitializeParameterIncrements();
    GiveHelperItsRange();
    if (helper->IsFitValid())
    {
        if (mPreviewGraph)
        {
            // The function is plotted first, then added to the graph as a trace against the base
            // column.
            helper->PlotFunctionModel(mPreviewGraph);
            mPreviewGraph->AddTrace(model->GetID(), mPreviewGraph->GetBaseColumnID());
        }
        UpdateDialogAfterCalculation(model);
        GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
        mCalculated = true;
    }
    else
        mCalculated = false;
    // The one place that enables OK in fit mode after the dialog has opened.
    EnableOK(mCalculated);
    GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
    UpdateStatus();
}

void GCurveFitDlg::UpdateDialogAfterCalculation(GFunctionModel* model)
{
    CHECK(model != nullptr);
    if (!model || !mOptions || !mOptions->helper)
        return;
    GUIHelperDataCurveFit* helper = mOptions->helper;
    bool automatic = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kAutomaticID, &automatic);
    // Only an automatic fit writes to the boxes. In a manual fit they hold the user's own input,
    // which must not be overwritten while it is being typed.
    if (automatic)
    {
        const std::vector<std::wstring> texts = helper->GetCoefficientStrings();
        CHECK(texts.size() == model->GetCoefficients().size());
        for (std::size_t row = 0; row < texts.size() && row < mCoefficientIDs.size(); ++row)
            GDialogs::OSSetControlText(mPlatformDialog, mCoefficientIDs[row], texts[row]);
    }
    double value = helper->GetFitError();
    std::wstring caption = Text(L"ZUZI_CURVE_FIT_RMSE");
    // The caption and the value are chosen together here, so the number shown agrees with its
    // label.
    if (GetSelectedFunctionType() == 1 && automatic)
    {
        value = helper->GetCorrelation();
        caption = Text(L"ZUZI_CURVE_FIT_CORRELATION");
    }
    GDialogs::OSSetControlText(mPlatformDialog, kErrorCaptionID, caption);
    GDialogs::OSSetControlText(mPlatformDialog, kErrorValueID,
                               GTextUtils::ConvertNumberToPrecisionString(value, 6, false));
}

// Brings the offset in the checkbox caption and in the model up to date, then recalculates if
// there is a result to renew or OnTryFit asked for one. It is also called when the selection on
// the graph may have moved.
void GCurveFitDlg::OnTimeOffset()
{
    CHECK(mOptions != nullptr);
    if (!mOptions)
        return;
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kTimeOffsetID, &checked);
    double offset = 0.0;
    std::wstring caption = Text(L"ZUZI_CURVE_FIT_TIME_OFFSET_NO_VALUE");
    if (checked)
    {
        GColumn* base =
            mPreviewGraph
                ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(mPreviewGraph->GetBaseColumnID()))
                : nullptr;
        CHECK(base != nullptr);
        if (base)
        {
            // The offset is the left edge of the graph's selection, or 0 when nothing is selected.
            if (mPreviewGraph->IsSelectionActive())
                offset = mPreviewGraph->GetSelectionRect().left;
            // One place more than the column's precision, held between 0 and 5: precision 3 gives
            // 4 places, precision 7 gives 5, and precision -3 gives 0.
            int places = base->GetPrecision() + 1;
            if (places > 5)
                places = 5;
            if (places < 0)
                places = 0;
            const std::wstring variable =
                mOptions->helper ? mOptions->helper->GetShortVariableName() : DefaultVariable();
            caption = Text(L"ZUZI_CURVE_FIT_TIME_OFFSET_VALUE");
            // The caption is a pattern whose markers are replaced in turn by the offset, the
            // variable and the units.
            caption = GTextUtils::ReplaceAll(caption, Text(L"ZUZI_CUREVFIT_TIME_OFFSET_SUB"),
                                             GTextUtils::ConvertNumberToString(offset, places, 1, false));
            caption = GTextUtils::ReplaceAll(caption, Text(L"ZUZI_CURVE_FIT_TIME_OFFSET_VARIABLE"), variable);
            caption =
                GTextUtils::ReplaceAll(caption, Text(L"ZUZI_CUREVFIT_TIME_UNITS_SUB"), base->GetUnits());
        }
    }
    GDialogs::OSSetControlText(mPlatformDialog, kTimeOffsetID, caption);
    if (GFunctionModel* model = GetFunctionModelPtr())
    {
        // An unchecked box passes an offset of 0 as well as switching it off, so no earlier offset
        // stays in the model.
        model->SetTimeOffsetOn(checked);
        model->SetTimeOffset(offset);
        // The name is taken from the equation string, so it is set after the offset.
        model->SetName(model->GetEquationString(true, true), true);
        UpdateEquationText();
        if (mCalculated)
            CalculateFunction();
    }
}

// Opens the equation editor on the selected equation, which may be a built-in to start from. The
// outcome is a selection in the list, either of an equal entry or of a new user equation, and is
// then applied like any other choice.
void GCurveFitDlg::OnDefineFunction()
{
    if (!mOptions || sSelectedEquation >= mAllTexts.size())
        return;
    const std::wstring variable =
        mOptions->helper ? mOptions->helper->GetShortVariableName() : DefaultVariable();
    const std::wstring prefix =
        GTextUtils::ReplaceAll(Text(L"ZUZI_FUCNTION_FORM"), Text(L"ZUZI_FUCNTION_FORM_SUB"), variable);
    SCustomCurveFitDlgOptions custom;
    custom.equation = prefix + mAllTexts[sSelectedEquation];
    custom.variable = variable;
    custom.description = mAllNames[sSelectedEquation];
    if (!GDialogs::DoCustomCurveFitDlg(&custom) || !mOptions->helper)
        return;

    // Stored in the default variable, so the equation is not tied to this column's name.
    // Translating it back gives a text made the same way as the list's, so the two can be
    // compared.
    const std::wstring stored = GFunctionModel::RestoreDefaultVariable(custom.equation, variable);
    const std::wstring display = GFunctionModel::SubstituteVariable(stored, variable);
    bool found = false;
    for (std::size_t k = 0; k < mAllTexts.size(); ++k)
    {
        // Both text and description must agree. The same equation under another description is
        // added as a new entry, and a match may also be a built-in.
        if (mAllTexts[k] == display && mAllNames[k] == custom.description)
        {
            sSelectedEquation = static_cast<unsigned>(k);
            found = true;
            break;
        }
    }
    if (!found)
    {
        // Both lists grow together, since one index serves for both. With 20 built-ins and 3 user
        // equations, the new entry becomes position 23.
        mOptions->userEquations.push_back(stored);
        mOptions->userDescriptions.push_back(custom.description);
        SetScrollRange();
        Refresh();
        sSelectedEquation = static_cast<unsigned>(GetListCount() - 1);
    }
    ScrollToSelectedEquation();
    OnGeneralEquations();
}

// Removes the selected user equation from the record and selects the entry before it. Built-in
// equations are left alone.
void GCurveFitDlg::OnDeleteFunction()
{
    if (!mOptions || GetSelectedFunctionType() != kUserType)
        return;
    CHECK(sSelectedEquation != 0);
    const std::size_t index = sSelectedEquation - static_cast<unsigned>(mBuiltInCount);
    if (index >= mOptions->userEquations.size())
        return;
    mOptions->userEquations.erase(mOptions->userEquations.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < mOptions->userDescriptions.size())
        mOptions->userDescriptions.erase(mOptions->userDescriptions.begin() +
                                         static_cast<std::ptrdiff_t>(index));
    SetScrollRange();
    Refresh();
    // With 20 built-ins, deleting position 23 selects 22, and deleting the first user equation at
    // 20 selects 19, the last built-in.
    sSelectedEquation -= 1;
    ScrollToSelectedEquation();
    OnGeneralEquations();
}

// Steps one coefficient up or down by its row's step and switches to a manual fit. With a step of
// 0.1, a value of 2 goes up to 2.1. Text that gives no finite number is left as it is.
void GCurveFitDlg::OnSpinUpDown(int row, bool up)
{
    CHECK(row >= 0 && row < kRows);
    if (row < 0 || row >= kRows)
        return;
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, mCoefficientIDs[static_cast<std::size_t>(row)], &text);
    const double value = GTextUtils::ConvertStringToNumber(text);
    if (!std::isfinite(value))
        return;
    const double stepped = up ? value + mSteps[row] : value - mSteps[row];
    GDialogs::OSSetControlText(mPlatformDialog, mCoefficientIDs[static_cast<std::size_t>(row)],
                               Format(stepped));
    // Calculates from the boxes, so the new value must be written before this call.
    OnManual();
    Refresh();
}

// The new step is kept when the user accepts, and lasts until the rows are set up again for
// another function.
void GCurveFitDlg::OnDelta(int row)
{
    GFunctionModel* model = GetFunctionModelPtr();
    CHECK(row >= 0 && row < kRows && model);
    if (row < 0 || row >= kRows || !model)
        return;
    SSetDeltaDlgOptions delta;
    delta.step = mSteps[row];
    const std::vector<std::wstring> names = model->GetParameterNames();
    if (static_cast<std::size_t>(row) < names.size())
        delta.coefficientName = names[static_cast<std::size_t>(row)];
    if (GDialogs::DoSetDeltaDlg(&delta))
        mSteps[row] = delta.step;
}

// Acts on typing alone: without the focus the text was set by the program, as in Initialize, and
// is ignored.
void GCurveFitDlg::OnPowerEdit()
{
    if (!GDialogs::OSIsFocused(mPlatformDialog, kPowerID, nullptr))
        return;
    const int type = GetSelectedFunctionType();
    const double power = GetPowerFromControl();
    bool changed = false;
    bool valid = true;
    if (IsPowerType(type))
    {
        // A power that is not finite reaches ResetFit as invalid, which turns off OK and the try
        // button until it is corrected.
        if (std::isfinite(power))
            changed = true;
        else
            valid = false;
    }
    if (changed)
    {
        mCalculated = false;
        EnableOK(!mFitMode);
        GDialogs::OSEnableControl(mPlatformDialog, kTryFitID, true);
        if (GFunctionModel* model = GetFunctionModelPtr())
        {
            mOptions->helper->SetFunctionType(type, power, true);
            // The rows return to their starting values here, before ResetFit may calculate from
            // them.
            SetupCoefficientRows(static_cast<int>(model->GetCoefficientCount()), model->GetParameterNames());
        }
    }
    ResetFit(valid);
}

void GCurveFitDlg::OnCoefficientEdit(int row)
{
    // Filling the boxes after an automatic fit or for a new function also changes their text.
    // Without the focus test, such a change would switch the dialog to manual.
    if (row < 0 || row >= kRows ||
        !GDialogs::OSIsFocused(mPlatformDialog, mCoefficientIDs[static_cast<std::size_t>(row)], nullptr))
        return;
    GDialogs::OSSetButtonChecked(mPlatformDialog, kManualID, true);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kAutomaticID, false);
    Refresh();
    OnManual();
}

// Every manual change ends in OnFitTypeChanged, which calculates at once, so the method is set on
// the helper first.
void GCurveFitDlg::OnManual()
{
    GDialogs::SetRadioGroup(mPlatformDialog, mFitTypeIDs, kManualID);
    if (mOptions && mOptions->helper)
        mOptions->helper->SetCurveFitMethod(GUIHelperDataCurveFit::kManualFit);
    OnFitTypeChanged();
}

// Does not start a fit. In fit mode OK goes off until the try button has given a valid result.
void GCurveFitDlg::OnAutomatic()
{
    GDialogs::SetRadioGroup(mPlatformDialog, mFitTypeIDs, kAutomaticID);
    mCalculated = false;
    EnableOK(!mFitMode);
    GDialogs::OSEnableControl(mPlatformDialog, kTryFitID, true);
    if (mOptions && mOptions->helper)
        mOptions->helper->SetCurveFitMethod(GUIHelperDataCurveFit::kAutomaticFit);
    OnFitTypeChanged();
}

void GCurveFitDlg::OnFitTypeChanged()
{
    const bool automatic = IsAutomaticFit();
    // Position 1 is also type 1, since built-in positions are types, so this agrees with the
    // caption chosen in OnGeneralEquations.
    GDialogs::OSSetControlText(
        mPlatformDialog, kErrorCaptionID,
        Text(sSelectedEquation == 1 && automatic ? L"ZUZI_CURVE_FIT_CORRELATION" : L"ZUZI_CURVE_FIT_RMSE"));
    if (!automatic)
    {
        GDialogs::OSEnableControl(mPlatformDialog, kTryFitID, false);
        OnTryFit();
    }
    else
    {
        // The curve and the error value belong to the manual coefficients, so both are cleared
        // until an automatic fit is tried.
        GFunctionModel* model = mOptions ? GetFunctionModelPtr() : nullptr;
        if (model && mPreviewGraph)
            mPreviewGraph->RemoveTrace(model->GetID());
        GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
        GDialogs::OSSetControlText(mPlatformDialog, kErrorValueID, std::wstring());
    }
}

// The two dependent boxes are hidden, not unchecked. OnOK stores their state even then, so the
// caller should look at createCalculatedColumn first.
void GCurveFitDlg::OnCreateCalculatedColumn()
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kCreateColumnID, &checked);
    GDialogs::OSShowControl(mPlatformDialog, kPlotColumnID, checked);
    GDialogs::OSShowControl(mPlatformDialog, kShowCurveFitID, checked);
}

void GCurveFitDlg::OnAutoscale()
{
    if (!mPreviewGraph)
        return;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    // Passes 1 when the document has autoscaling on, and 0 when it is off or there is no document.
    mPreviewGraph->DoAutoscale(document && document->GetAutoscale() ? 1 : 0, nullptr);
    GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
}

void GCurveFitDlg::OnZoomIn()
{
    if (!mPreviewGraph)
        return;
    mPreviewGraph->ZoomIn(true, true, true);
    GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
}

void GCurveFitDlg::OnZoomOut()
{
    if (!mPreviewGraph)
        return;
    mPreviewGraph->ZoomOut();
    GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
}

void GCurveFitDlg::OnEquationRadio(int row)
{
    // The last test rejects a row beyond the end of the list, which is hidden when the list is
    // short.
    if (row < 0 || row >= kVisibleEquations || mFirstVisibleRow + row >= GetListCount())
        return;
    sSelectedEquation = static_cast<unsigned>(mFirstVisibleRow + row);
    // Moves the check mark, which is set by comparing positions, before the equation is applied.
    Refresh();
    OnGeneralEquations();
}

// Moves the visible rows and leaves the selection alone, so the selected equation may be out of
// view with no button checked.
void GCurveFitDlg::OnEquationScroll(int position)
{
    mFirstVisibleRow = position;
    Refresh();
}

// Stores the choices in the record and releases the helper to the caller. Returning false keeps
// the dialog open.
bool GCurveFitDlg::OnOK()
{
    GUIHelperDataCurveFit* helper = mOptions ? mOptions->helper : nullptr;
    CHECK(helper && helper->IsFitValid());
    GFunctionModel* model = helper ? GetFunctionModelPtr() : nullptr;
    CHECK(model != nullptr);
    if (!helper || !model)
        return false;
    bool automatic = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kAutomaticID, &automatic);
    // For an automatic fit of this type, coefficient 1 is tested as a frequency against the
    // Nyquist limit for the sample spacing. Above it the samples can't tell the frequency from a
    // lower one, so the user is asked whether to go on.
    if (model->GetModelType() == 16 && automatic)
    {
        const std::vector<double> coefficients = model->GetCoefficients();
        CHECK(coefficients.size() > 1);
        if (coefficients.size() > 1 &&
            GUtils::IsFrequencyAboveNyquist(coefficients[1], mOptions->sampleSpacing) &&
            !GUtils::YesNo(Text(L"ZUZI_SIN_CURVEFIT_NYQUIST_FREQ_ERROR")))
            // The dialog stays open: the box stays with the temporary objects,
            // so a later Cancel still leaves it to be deleted with them.
            return false;
    }
    // Stored after the question above, so an OK that the user takes back leaves the record's
    // settings as they were.
    GDialogs::OSIsButtonChecked(mPlatformDialog, kCreateColumnID, &mOptions->createCalculatedColumn);
    GDialogs::OSIsButtonChecked(mPlatformDialog, kPlotColumnID, &mOptions->plotColumn);
    GDialogs::OSIsButtonChecked(mPlatformDialog, kShowCurveFitID, &mOptions->showCurveFit);
    sLastPower = GetPowerFromControl();
    GApplicationBrain* brain = GetAppBrain();
    GTemporaryObjects* holder = brain ? brain->GetTemporaryObjects() : nullptr;
    CHECK(holder != nullptr);
    // Takes the helper out of the temporary objects so that it is not deleted with them. From here
    // on the caller has it through the record.
    if (holder)
        holder->RemoveChildByID(helper->GetID());
    return true;
}

void GCurveFitDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(mFitMode ? kHelpTopic : kModelHelpTopic);
}

// Deletes the function model but not the helper, which stays with the temporary objects.
void GCurveFitDlg::OnCancel()
{
    if (!mOptions)
        return;
    // The model is looked up through the helper's ID, so this comes before the ID is cleared.
    if (GFunctionModel* model = GetFunctionModelPtr())
        model->DeleteSelf();
    // Keeps the helper from referring to the model just deleted.
    if (mOptions->helper)
        mOptions->helper->SetFunctionModelID(0);
}

void GCurveFitDlg::HandleHostedPageElementMouseEventAfter(const GXMouseEvent& event, GXMouseResponder*)
{
    // Acts when a button is released, since a drag may have changed the selection. The offset is
    // read again, and an existing result is recalculated over the new range.
    if (event.button != 0 && !event.buttonDown)
        OnTimeOffset();
}
