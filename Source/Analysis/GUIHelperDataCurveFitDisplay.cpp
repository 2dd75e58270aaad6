// The curve-fit box's model binding, texts, options, messages and document
// handling; the fit itself is in GUIHelperDataCurveFit.cpp.
#include "GUIHelperDataCurveFit.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFontSpec.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"

#include <sstream>

namespace
{
// These numbers are passed to SetFunctionType and compared with GetModelType. Built-in types also
// serve as offsets into the string table, so they must keep in step with the order of the texts
// there.
constexpr int kLinearType = 1;
constexpr int kExponentialType = 13;
constexpr int kUserType = 1000;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Zero stands for no object. An ID that resolves to an object of another type also gives null
// through the dynamic_cast, so callers need only one null test.
GQZTData* DataObject(int id)
{
    return id != 0 ? dynamic_cast<GQZTData*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}

GColumn* Column(int id)
{
    return id != 0 ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}
} // namespace

// --- Set-up ---

void GUIHelperDataCurveFit::InitializeLinearFit()
{
    // The number in the name key is one more than the type, because types count from 0: type 1
    // goes with EQ2 and type 13 with EQ14.
    InitializeFitOfType(kLinearType, L"ZUZI_EQ2");
}

void GUIHelperDataCurveFit::InitializeExponentialFit()
{
    InitializeFitOfType(kExponentialType, L"ZUZI_EQ14");
}

// Shared by both set-up methods. It creates the model, gives it the default precision, puts its
// curve on the graph and then calculates. Without a data set or a model it returns before any
// member of the box has changed.
void GUIHelperDataCurveFit::InitializeFitOfType(int type, const wchar_t* nameKey)
{
    GDataSet* fits = GDataSet::GetOrCreateCurveFitDataSet();
    GFunctionModel* model = fits ? fits->AddNewFunctionModel(Text(nameKey)) : nullptr;
    if (!model)
        return;
    model->SetFunctionType(type, 1.0, GetShortVariableName());
    // The ID is stored before the precision is set, because SetPrecision and SetPrecisionDecimal
    // write to the box's model and do nothing when GetFunctionModel returns null.
    mModelID = model->GetID();
    mShowUncertainty = false;
    if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetPreferences())
    {
        SetPrecision(brain->GetPreferences()->mDefaultFitPrecision);
        SetPrecisionDecimal(brain->GetPreferences()->mDefaultFitPrecisionDecimal);
    }
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperDataCurveFit::InitializeFitOfType");
    if (graph)
    {
        // The curve is drawn against the same base column as the fitted trace. Setting
        // mModelPlotted stops a later PlotFunctionModel from adding the trace twice. Without an
        // owner graph the flag is left alone and the calculation still runs.
        graph->AddTrace(mModelID, graph->GetBaseColumnOfTrace(mTraceColumnID));
        mModelPlotted = true;
    }
    UpdateCalculation();
    InvalidateAndRedraw();
}

// Pass recalculate as false when further changes to the model follow, and let the last step do the
// calculation.
void GUIHelperDataCurveFit::SetFunctionType(int type, double power, bool recalculate)
{
    if (GFunctionModel* model = GetFunctionModel())
        model->SetFunctionType(type, power, GetShortVariableName());
    if (recalculate)
        UpdateCalculation();
}

bool GUIHelperDataCurveFit::SetUserFunction(const std::wstring& equation, const std::wstring& variable)
{
    if (GFunctionModel* model = GetFunctionModel())
    {
        // The equation is handed over with the variable it was written in. Renaming has to come
        // second: an equation in x for a base column t is first read with x and only then shown
        // with t.
        model->SetUserEquation(equation, variable, true);
        // Shown in the base column's variable, as the built-in equations are.
        if (const std::wstring shown = GetShortVariableName(); shown != variable)
            model->SetVariableName(shown);
    }
    return true;
}

void GUIHelperDataCurveFit::PlotFunctionModel(GUIGraph2D* graph)
{
    // The flag makes this call repeatable; a second call leaves the graph as it is.
    if (!graph || mModelPlotted)
        return;
    graph->AddTrace(mModelID, graph->GetBaseColumnOfTrace(mTraceColumnID));
    mModelPlotted = true;
}

// Starts from the default variable text and replaces it only when the base column offers a usable
// short name, so a missing graph, brain, world or base column still gives a name.
std::wstring GUIHelperDataCurveFit::GetShortVariableName()
{
    std::wstring name = Text(L"ZUZI_DEFAULT_EQ_VAR_SUB");
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperDataCurveFit::GetShortVariableName");
    if (!graph)
        return name;
    const int base = graph->GetBaseColumnOfTrace(mTraceColumnID);
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (base != 0 && world)
    {
        const std::wstring shortName = world->GetObjectShortName(base);
        // Only a single character with a code below 256 is accepted. A short name "t" is used,
        // while "Time" is too long and a Greek theta (code 952) is out of range, so both leave the
        // default in place.
        if (shortName.size() == 1 && static_cast<unsigned>(shortName[0]) < 256)
            name = shortName;
    }
    return name;
}

void GUIHelperDataCurveFit::CopyFromMostRecentlyCreated(GUIObject* other)
{
    auto* box = dynamic_cast<GUIHelperDataCurveFit*>(other);
    if (!GUtils::Assert(box != nullptr, __FILE__, "GUIHelperDataCurveFit::CopyFromMostRecentlyCreated",
                        __LINE__))
        return;
    // The getter switches on its apply flags, so this takes over the other box's settings in one
    // step. Coefficients and increments come along only when neither box is an automatic fit.
    SetSGUIHelperDataCurveFitDlgOptions(box->GetSGUIHelperDataCurveFitDlgOptions());
}

// --- Coefficients and texts ---

void GUIHelperDataCurveFit::SetCoefficientsAndRefresh(const std::vector<double>& coefficients)
{
    GFunctionModel* model = GetFunctionModel();
    if (!GUtils::Assert(model != nullptr, __FILE__, "GUIHelperDataCurveFit::SetCoefficientsAndRefresh",
                        __LINE__))
        return;
    // The coefficients go into the model first, since the calculation, the text lines and the
    // curve all depend on them.
    model->SetCoefficients(coefficients);
    UpdateCalculation();
    mContentLines = BuildContentLines();
    InvalidateAndRedraw();
    // The curve belongs to the graph, so redrawing the box alone would leave the old curve on
    // screen.
    if (GUIGraph2D* graph = GetOwnerGraph("GUIHelperDataCurveFit::SetCoefficientsAndRefresh"))
        graph->InvalidateAndRedraw();
}

// Rebuilds the text and the output column from the present state of the model, without calling
// UpdateCalculation.
void GUIHelperDataCurveFit::RefreshDisplay()
{
    mContentLines = BuildContentLines();
    if (mOutputColumnID != 0)
        FillOutputColumn();
    InvalidateAndRedraw();
}

// The order is title, equation, optional time offset, coefficients, optional correlation, optional
// RMSE. GetFirstCoefficientIndex and GetLastCoefficientLineIndex count on these positions, so a
// line added or moved here needs a matching change there. Without a valid fit, error lines take
// the place of everything below the title.
std::vector<std::wstring> GUIHelperDataCurveFit::BuildContentLines()
{
    std::vector<std::wstring> lines;
    GFunctionModel* model = GetFunctionModel();
    if (GQZTData* trace = DataObject(mTraceColumnID))
    {
        // The manual test comes first, so a manual fit of a linear model gets the manual title and
        // not the linear one.
        const wchar_t* key = mFitMethod == kManualFit ? L"ZUZI_MANUAL_CURVE_FIT_FOR"
                             : (model && model->GetModelType() == kLinearType) ? L"ZUZI_LINEAR_FIT_FOR"
                                                                                : L"ZUZI_AUTO_CURVE_FIT_FOR";
        lines.push_back(GTextUtils::ReplaceAll(Text(key), Text(L"ZUZI_HELPER_COLUMN_NAME_SUB"),
                                               trace->GetQualifiedDisplayName()));
    }
    if (mFitValid && model)
    {
        for (std::wstring& line : BuildEquationLines())
            lines.push_back(std::move(line));
        // The correlation is listed for linear fits only, and not when the user sets the
        // coefficients by hand.
        if (model->GetModelType() == kLinearType && mFitMethod != kManualFit)
            lines.push_back(Text(L"ZUZI_CURVE_FIT_CORRELATION") + FormatNumber(mCorrelation));
        // The error is measured along the trace column, so it carries that column's units. If the
        // column can't be found the line is left out.
        if (mShowRMSE)
            if (GColumn* trace = Column(mTraceColumnID))
                lines.push_back(Text(L"ZUZI_CURVE_FIT_RMSE") + GetRMSEString() + Text(L"ZUZI_SPACE") +
                                trace->GetUnits());
    }
    else
    {
        for (std::wstring& line : GetErrorLines())
            lines.push_back(std::move(line));
    }
    return lines;
}

// Needs the model and both columns; if one is missing the result is empty and the caller simply
// adds no lines.
std::vector<std::wstring> GUIHelperDataCurveFit::BuildEquationLines()
{
    std::vector<std::wstring> lines;
    GFunctionModel* model = GetFunctionModel();
    GColumn* trace = Column(mTraceColumnID);
    GColumn* base = Column(GetXColumnID());
    if (!model || !trace || !base)
        return lines;
    lines.push_back(trace->GetShortName() + Text(L"ZUZI_SPACE_EQUALS_SPACE") + model->GetEquationString(true, true));
    // When the offset is on, this extra line pushes the coefficients down by one.
    // GetFirstCoefficientIndex tests the same setting.
    if (model->GetTimeOffsetOn())
    {
        std::wstring line = GTextUtils::ReplaceAll(Text(L"ZUZI_CUREVFIT_TIME_OFFSET"),
                                                   Text(L"ZUZI_CURVE_FIT_TIME_OFFSET_VARIABLE"),
                                                   model->GetVariableName());
        // The offset is a value of the base column, so it follows that column's number format with
        // one digit more: a column precision of 2 shows the offset with 3.
        line = GTextUtils::ReplaceAll(line, Text(L"ZUZI_CUREVFIT_TIME_OFFSET_SUB"),
                                      GTextUtils::ConvertNumberToPrecisionString(
                                          model->GetTimeOffset(), base->GetPrecision() + 1,
                                          base->GetUseDecimalPlaces()));
        lines.push_back(line);
    }
    const std::vector<std::wstring> names = model->GetParameterNames();
    // Manual coefficients are entered, not fitted, so uncertainties are left out for them even
    // when the option is on.
    std::vector<std::wstring> values = model->GetCoefficientStrings(
        GetPrecision(), IsPrecisionDecimal(), mShowUncertainty && mFitMethod != kManualFit);
    // Entry 0 is treated as the slope and entry 1 as the intercept. With y in m and x in s, the
    // slope gets "m/s" and the intercept "m". The size test guards both indexes.
    if (model->GetModelType() == kLinearType && values.size() >= 2)
    {
        const std::wstring yUnits = trace->GetUnits();
        const std::wstring xUnits = base->GetUnits();
        if (!yUnits.empty())
        {
            values[1] += Text(L"ZUZI_SPACE") + yUnits;
            // The slope needs both units. With y units alone, the intercept is labelled and the
            // slope stays bare; with no y units neither is.
            if (!xUnits.empty())
                values[0] += Text(L"ZUZI_SPACE") + yUnits + Text(L"ZUZI_FORWARDSLASH") + xUnits;
        }
    }
    // Stops at the shorter of the two lists, so a name without a value, or a value without a name,
    // is dropped.
    for (std::size_t i = 0; i < std::min(names.size(), values.size()); ++i)
        lines.push_back(names[i] + Text(L"ZUZI_COLON") + Text(L"ZUZI_SPACE") + values[i]);
    return lines;
}

std::vector<std::wstring> GUIHelperDataCurveFit::GetErrorLines()
{
    const GFunctionModel* model = GetFunctionModel();
    if (!model || model->GetFitErrorCode() == 0)
        return {};
    // A code past the known texts would read an unrelated entry of the table.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_CURVEFIT_ERROR0");
    // This key marks the end of the range and is itself excluded.
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_CURVEFIT_ERROR_LAST");
    const int code = model->GetFitErrorCode();
    // The order of the tests matters: last <= first must be ruled out before the unsigned
    // subtraction, which would otherwise wrap to a huge number. With first at 500 and last at 510,
    // codes 1 to 9 give a text and 10 gives none.
    if (code < 0 || last <= first || static_cast<unsigned>(code) >= last - first)
        return {};
    return {GTextUtils::GetStringByIndex(first + static_cast<unsigned>(code))};
}

// Uses the model's own precision setting when there is a model, so the correlation and RMSE are
// formatted by the same setting as the coefficients.
std::wstring GUIHelperDataCurveFit::FormatNumber(double value) const
{
    return GTextUtils::ConvertNumberToString(value, GetPrecision(), IsPrecisionDecimal() ? 1 : 2, false);
}

std::wstring GUIHelperDataCurveFit::GetRMSEString() const
{
    return GetFunctionModel() ? FormatNumber(mFitError) : std::wstring();
}

// Always asks for the values without uncertainty, whatever the display option says, unlike the
// lines built for the box.
std::vector<std::wstring> GUIHelperDataCurveFit::GetCoefficientStrings() const
{
    const GFunctionModel* model = GetFunctionModel();
    return model ? model->GetCoefficientStrings(GetPrecision(), IsPrecisionDecimal(), false)
                 : std::vector<std::wstring>();
}

// Evaluates the model at the base column's values to fill the column named by mOutputColumnID.
void GUIHelperDataCurveFit::FillOutputColumn()
{
    auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    GColumn* out = Column(mOutputColumnID);
    GColumn* base = graph ? Column(graph->GetBaseColumnOfTrace(mTraceColumnID)) : nullptr;
    GFunctionModel* model = GetFunctionModel();
    if (!graph || !out || !base || !model)
        return;
    // Clearing waits until the graph, both columns and the model have been found, so a failed
    // lookup leaves the earlier contents in place.
    out->ClearData(true);
    const std::uint32_t rows = base->GetNumCells();
    for (std::uint32_t row = 0; row < rows; ++row)
    {
        double x = 0.0;
        if (base->GetValue(row, x, true))
            out->AppendValue(model->CalculateValue(x));
    }
    // Sent once after the loop, so listeners are told about the filled column and not about each
    // row.
    out->Broadcast(Msg::kChanged, out);
}

std::wstring GUIHelperDataCurveFit::GetCurveFitAndColumnDisplayName()
{
    const GFunctionModel* model = GetFunctionModel();
    if (!GUtils::Assert(model != nullptr, __FILE__, "GUIHelperDataCurveFit::GetCurveFitAndColumnDisplayName",
                        __LINE__))
        return std::wstring();
    std::wstring fit = Text(L"ZUZI_INTERPCALC_DISPLAY_CUSTOM_FIT");
    // Built-in names are found by offset from ZUZI_NAME_EQ1: type 1 is the entry right after it,
    // type 13 the thirteenth after it. These texts must therefore stay together and in type order.
    // The user type and negative types keep the custom-fit text.
    if (model->GetModelType() != kUserType && model->GetModelType() >= 0)
        fit = GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(L"ZUZI_NAME_EQ1") +
                                           static_cast<unsigned>(model->GetModelType()));
    // The fit name is filled in before the trace is looked up, so a missing trace still returns a
    // text with the fit name in it.
    std::wstring text =
        GTextUtils::ReplaceAll(Text(L"ZUZI_INTERPCALC_DISPLAY"), Text(L"ZUZI_INTERPCALC_DISPLAY_NAME_SUB"), fit);
    GColumn* trace = Column(mTraceColumnID);
    if (!GUtils::Assert(trace != nullptr, __FILE__, "GUIHelperDataCurveFit::GetCurveFitAndColumnDisplayName",
                        __LINE__))
        return text;
    return GTextUtils::ReplaceAll(text, Text(L"ZUZI_INTERPCALC_DISPLAY_COLUMN_SUB"), trace->GetQualifiedName());
}

int GUIHelperDataCurveFit::GetFirstCoefficientIndex() const
{
    const GFunctionModel* model = GetFunctionModel();
    if (!GUtils::Assert(model != nullptr, __FILE__, "GUIHelperDataCurveFit::GetFirstCoefficientIndex", __LINE__))
        return 2;
    return model->GetTimeOffsetOn() ? 3 : 2;
}

int GUIHelperDataCurveFit::GetLastCoefficientLineIndex() const
{
    const int count = static_cast<int>(mContentLines.size());
    if (count == 0)
        return 0;
    return count - (mShowRMSE ? 2 : 1);
}

// Both ends are inclusive. With no content the last index is 0, below the first, so no line
// qualifies.
bool GUIHelperDataCurveFit::IsCoefficientLine(int index) const
{
    return index >= GetFirstCoefficientIndex() && index <= GetLastCoefficientLineIndex();
}

// --- Options ---

SGUIHelperDataCurveFitDlgOptions GUIHelperDataCurveFit::GetDefaultDlgOptions()
{
    // Fixed defaults that don't depend on a model or on the fit preferences. The coefficient and
    // increment lists are not filled in, since they belong to a particular model.
    SGUIHelperDataCurveFitDlgOptions options;
    GFontSpec font;
    GFontSpec::InitDefaults(font, false);
    options.applyFont = options.applyTextSize = options.applyTextColor = true;
    options.fontName = font.GetFontName();
    options.textSize = GetHelperTextSize(font.size);
    options.textColor = GXColor::GetStandardColor(46);
    options.applyPrecision = options.applyDecimal = options.spareFlag = true;
    options.precision = 4;
    options.decimal = false;
    options.applyUncertainty = options.applyVisible = options.applyRMSE = options.applyEntireRange = true;
    options.uncertainty = true;
    options.visible = true;
    options.rmse = true;
    options.entireRange = false;
    return options;
}

// Switches on the apply flags so that the result can be handed straight to the setter of another
// box.
SGUIHelperDataCurveFitDlgOptions GUIHelperDataCurveFit::GetSGUIHelperDataCurveFitDlgOptions() const
{
    SGUIHelperDataCurveFitDlgOptions options;
    options.applyFont = options.applyTextSize = options.applyTextColor = true;
    GetAppearanceOptions(options);
    options.applyPrecision = options.applyDecimal = options.applyUncertainty = true;
    options.applyVisible = options.applyRMSE = options.applyEntireRange = true;
    options.precision = GetPrecision();
    options.decimal = IsPrecisionDecimal();
    options.uncertainty = mShowUncertainty;
    options.visible = IsVisible();
    options.rmse = mShowRMSE;
    options.entireRange = mUseEntireRange;
    const GFunctionModel* model = GetFunctionModel();
    // The lists are filled only for fits whose coefficients are set from outside; the setter
    // ignores them for an automatic fit.
    if (mFitMethod != kAutomaticFit && model)
    {
        options.coefficients = model->GetCoefficients();
        options.increments = mParameterIncrements;
        options.parameterNames = model->GetParameterNames();
        const std::size_t count = model->GetCoefficients().size();
        // One flag per coefficient. The setter loops over these flag lists, so their length
        // decides how many entries it looks at.
        options.applyCoefficient.assign(count, true);
        options.applyIncrement.assign(count, true);
        options.thirdFlags.assign(count, true);
    }
    return options;
}

void GUIHelperDataCurveFit::SetSGUIHelperDataCurveFitDlgOptions(const SGUIHelperDataCurveFitDlgOptions& options)
{
    // Broadcasts stay suspended until the end of the method. A missing model is handled by
    // skipping a block and not by returning, so that the resume is still reached. Keep it so when
    // adding steps.
    SuspendBroadcasts();
    ApplyAppearanceOptions(options);
    // A setting whose apply flag is off keeps its present value.
    if (options.applyPrecision)
        SetPrecision(options.precision);
    if (options.applyDecimal)
        SetPrecisionDecimal(options.decimal);
    if (options.applyUncertainty)
        mShowUncertainty = options.uncertainty;
    if (options.applyVisible)
        SetVisible(options.visible);
    if (options.applyRMSE)
        mShowRMSE = options.rmse;
    // Changing the range option calls for a new calculation, so it is done only when the value
    // really differs. The member is set first so that the calculation can use it.
    if (options.applyEntireRange && mUseEntireRange != options.entireRange)
    {
        mUseEntireRange = options.entireRange;
        UpdateCalculation();
    }
    if (mFitMethod != kAutomaticFit)
    {
        GFunctionModel* model = GetFunctionModel();
        if (GUtils::Assert(model != nullptr, __FILE__, "GUIHelperDataCurveFit::SetSGUIHelperDataCurveFitDlgOptions",
                           __LINE__))
        {
            std::vector<double> coefficients = model->GetCoefficients();
            // Starts from the current coefficients and replaces the flagged ones. The lists may
            // differ in length, so every index is checked. Current values {1, 2} with new values
            // {5, 7, 9} and flags {true, false, true} become {5, 2}: entry 1 is not flagged and
            // entry 2 does not exist here.
            for (std::size_t i = 0; i < options.applyCoefficient.size(); ++i)
                if (options.applyCoefficient[i] && i < coefficients.size() && i < options.coefficients.size())
                    coefficients[i] = options.coefficients[i];
            // Runs even when no coefficient was flagged, which also rebuilds the text with the
            // precision, uncertainty and RMSE settings applied above.
            SetCoefficientsAndRefresh(coefficients);
            for (std::size_t i = 0; i < options.applyIncrement.size(); ++i)
                if (options.applyIncrement[i] && i < mParameterIncrements.size() && i < options.increments.size())
                    mParameterIncrements[i] = options.increments[i];
        }
    }
    ResumeBroadcastsAndNotify();
}

// --- Overrides ---

void GUIHelperDataCurveFit::SetPrecision(int precision)
{
    GUtils::Assert(GetAppBrain() != nullptr, __FILE__, "GUIHelperDataCurveFit::SetPrecision", __LINE__);
    // The precision lives in the model, not in the box, so without a model the value is dropped.
    if (auto* model = GetFunctionModel())
        model->SetPrecision(precision);
}

// The model's value comes first, then the preference, then 4, the same number as in the default
// options.
int GUIHelperDataCurveFit::GetPrecision() const
{
    GApplicationBrain* brain = GetAppBrain();
    GUtils::Assert(brain != nullptr, __FILE__, "GUIHelperDataCurveFit::GetPrecision", __LINE__);
    if (auto* model = GetFunctionModel())
        return model->GetPrecision();
    return brain && brain->GetPreferences() ? brain->GetPreferences()->mDefaultFitPrecision : 4;
}

void GUIHelperDataCurveFit::SetPrecisionDecimal(bool decimal)
{
    GUtils::Assert(GetAppBrain() != nullptr, __FILE__, "GUIHelperDataCurveFit::SetPrecisionDecimal", __LINE__);
    if (auto* model = GetFunctionModel())
        model->SetUseDecimalPlaces(decimal);
}

// Looks in the same order as GetPrecision, ending with false when there are neither model nor
// preferences.
bool GUIHelperDataCurveFit::IsPrecisionDecimal() const
{
    GApplicationBrain* brain = GetAppBrain();
    GUtils::Assert(brain != nullptr, __FILE__, "GUIHelperDataCurveFit::IsPrecisionDecimal", __LINE__);
    if (auto* model = GetFunctionModel())
        return model->GetUseDecimalPlaces();
    return brain && brain->GetPreferences() ? brain->GetPreferences()->mDefaultFitPrecisionDecimal : false;
}

// The range limits only an automatic fit. Otherwise the coefficients don't come from the selected
// data, and every x is accepted.
bool GUIHelperDataCurveFit::IsXInRange(double x) const
{
    return mFitMethod != kAutomaticFit || GUIHelperData::IsXInRange(x);
}

// For the same reason a fit that is not automatic counts as ready without asking the base class
// about the data.
bool GUIHelperDataCurveFit::IsDataReady() const
{
    return mFitMethod != kAutomaticFit || GUIHelperData::IsDataReady();
}

void GUIHelperDataCurveFit::InitializeRangeAndTrace(double rangeMinimum, double rangeMaximum, int traceColumnID)
{
    // The time offset follows the lower end of the range, so moving the range moves the offset
    // too. A model with the offset switched off is left alone.
    if (GFunctionModel* model = GetFunctionModel(); model && model->GetTimeOffsetOn())
        model->SetTimeOffset(rangeMinimum);
    GUIHelperData::InitializeRangeAndTrace(rangeMinimum, rangeMaximum, traceColumnID);
}

void GUIHelperDataCurveFit::CenterAndConstrainBounds()
{
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperDataCurveFit::CenterAndConstrainBounds");
    if (!graph)
        return;
    // Uses the selection if there is one, otherwise the whole visible area. With x from 0 to 10
    // and y from -2 to 6, the box is centred at the data point (5, 2).
    const GRealRect r = graph->IsSelectionActive()
                            ? graph->GetSelectionRect()
                            : GRealRect(graph->GetXMin(), graph->GetYMax(), graph->GetXMax(), graph->GetYMin());
    const GRealPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    CenterAndConstrainBoundsAtDataPoint(*graph, centre);
}

void GUIHelperDataCurveFit::SetTextColor(const GXColor& color)
{
    GUIHelperData::SetTextColor(color);
    // The model takes the same colour as the text, so the curve and its box match. The graph must
    // then be redrawn, because it draws the curve.
    if (GFunctionModel* model = GetFunctionModel())
        model->SetColor(color);
    if (auto* graph = dynamic_cast<GUIGraph*>(GetObjectPtrFromID(GetSubordinateToID())))
        graph->InvalidateAndRedraw();
}

void GUIHelperDataCurveFit::DebugTrace()
{
    GUIHelperData::DebugTrace();
    GFunctionModel* model = GetFunctionModel();
    if (!model)
        return;
    std::wostringstream text;
    text << L"    CurveFit: (" << mModelID << L") Function Type: " << model->GetModelType() << L"\n";
    GUtils::Trace(text.str(), __FILE__, "GUIHelperDataCurveFit::DebugTrace", __LINE__);
    GUtils::Trace(L"    FunctionDisplay " + model->GetEquationString(true, true) + L"\n", __FILE__,
                  "GUIHelperDataCurveFit::DebugTrace", __LINE__);
}

int GUIHelperDataCurveFit::Message(int message, void* data)
{
    const char* const poster = "GUIHelperDataCurveFit::Message";
    switch (message)
    {
    // These messages lead to a full recalculation right away, whatever object they are about; data
    // is not looked at.
    case Msg::kRecalculate:
    case Msg::kDeferredRecalculate:
    case Msg::kColumnEmptied:
    case Msg::kColumnRowsChanged:
    case Msg::kFileSettingsChanged:
    case Msg::kPreferencesChanged:
    case Msg::kHelperRefresh:
    case Msg::kCollectionStopped:
    case Msg::kChanged:
        UpdateCalculation();
        InvalidateAndRedraw();
        return 0;
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kColumnOptionsChanged:
        // The variable name is renewed before the lines are built, because the equation text
        // contains it. Names and units don't alter the fit, so nothing is recalculated.
        if (GFunctionModel* model = GetFunctionModel())
            model->SetVariableName(GetShortVariableName());
        mContentLines = BuildContentLines();
        InvalidateAndRedraw();
        return 0;
    case Msg::kColumnChanged:
    {
        // Both are held as GStdObject pointers because data is a bare address: the comparison
        // works only if the sender passed the object as that same type.
        GStdObject* trace = Column(mTraceColumnID);
        GStdObject* base = Column(GetXColumnID());
        // Changes in other columns are ignored. For its own two columns the box posts a message to
        // itself, and the kCurveFitRecalculate case does the work.
        if (trace && base && (data == trace || data == base))
            GMessenger::PostMessageToObject(GetID(), Msg::kCurveFitRecalculate, poster, __FILE__, __LINE__);
        return 0;
    }
    case Msg::kDocumentOpened:
    case Msg::kNewDocumentMade:
    case Msg::kPasted:
    case Msg::kUndoRestored:
        // Only the variable name is renewed here; the calculation is left to the recalculate
        // messages.
        if (GFunctionModel* model = GetFunctionModel())
            model->SetVariableName(GetShortVariableName());
        return 0;
    case Msg::kHelperRecalculate:
        // A box read without an acceptable owner is on its way out.
        if (!CheckOwnerAfterReading())
            return 0;
        GMessenger::PostMessageToObject(GetID(), Msg::kCurveFitRecalculate, poster, __FILE__, __LINE__);
        return 0;
    case Msg::kCurveFitRecalculate:
        UpdateCalculation();
        InvalidateAndRedraw();
        GMessenger::SendMessage(Msg::kRedraw, nullptr);
        return 0;
    case Msg::kCurveFitRefresh:
        // The display is brought up to date before listeners are told, so they find the new text
        // and output values. No new fit is made.
        RefreshDisplay();
        Broadcast(Msg::kChanged, this);
        return 0;
    case Msg::kWriteBlock:
        // The sender must pass a std::wostream pointer; the cast from void cannot check the type.
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case Msg::kDeleting:
        // An open edit is closed and the curve removed while the box and its graph link still
        // exist. The base class handles the message last.
        DeactivateLocalEditIfActive(true);
        if (auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID())))
            graph->RemoveTrace(mModelID);
        // The page is redrawn once the box has gone.
        return GUIHelperData::Message(message, data);
    case Msg::kOptionsChanged:
        // Only a linear model reacts to changed options; other types keep their present result.
        if (GFunctionModel* model = GetFunctionModel(); model && model->GetModelType() == kLinearType)
            UpdateCalculation();
        return 0;
    case Msg::kUndoRecorded:
        mLastManualKey = 0;
        return 0;
    case Msg::kDeselected:
        SetSelected(false);
        DeactivateLocalEditIfActive(true);
        return 0;
    case Msg::kEndLocalEdits:
        DeactivateLocalEditIfActive(true);
        return 0;
    case Msg::kKey:
        // Here data points to an int holding the key. Null counts as no key and returns 0;
        // otherwise the result of HandleManualKey goes back to the sender.
        return data ? HandleManualKey(*static_cast<int*>(data)) : 0;
    default:
        return GUIHelperData::Message(message, data);
    }
}
