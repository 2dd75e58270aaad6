/*
 * Runs the options dialog of an interpolation calculator, which turns a Y into an X or an X into a
 * Y by a chosen curve fit. The combo's selection leads to the fit, the fit to its Y column, and
 * the graph to the column on the other axis; these are looked up afresh at each call rather than
 * kept. Typing in one value box recomputes the other, with mReady barring the handlers from
 * answering each other's writes and mYEntered remembering which box was entered last. OnOK then
 * stores the fit, both values and that direction.
 */
#include "GHelperInterpCalcOptionsDlg.h"

#include "GAxis.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GHelperOptionsDlgSteps.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataInterpCalc.h"
#include "GUtils.h"

#include <cmath>
#include <limits>

namespace
{
// The page-object type of the curve-fit boxes.
constexpr int kCurveFitType = 89;

// ID 0 stands for no column, and an ID that belongs to another kind of object gives null through
// the cast.
GColumn* ColumnOf(int id)
{
    return id != 0 ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}

// The value boxes hold the number alone: the column's name and units stand
// beside them.
std::wstring ValueTemplate()
{
    return GTextUtils::GetStringByKey(L"ZUZI_INTERPCALC_COLUMN_VALUE_SUB");
}
} // namespace

GUIGraph2D* GHelperInterpCalcOptionsDlg::GetGraph() const
{
    return mOptions ? dynamic_cast<GUIGraph2D*>(GStdObject::GetObjectPtrFromID(mOptions->graphID)) : nullptr;
}

std::vector<int> GHelperInterpCalcOptionsDlg::ListFits() const
{
    GUIGraph2D* graph = GetGraph();
    if (!graph)
        return {};
    return graph->GetSubordinateObjectIDs(kCurveFitType);
}

int GHelperInterpCalcOptionsDlg::GetSelectedFitID() const
{
    const std::vector<int> fits = ListFits();
    int selection = -1;
    // The selection starts at -1, so a read that yields nothing counts as no fit. With three fits,
    // selection 2 gives the third one's ID, while -1 or 3 gives 0.
    GDialogs::OSGetCurSel(mPlatformDialog, kCurveFitComboID, &selection, true);
    return selection >= 0 && static_cast<std::size_t>(selection) < fits.size()
               ? fits[static_cast<std::size_t>(selection)]
               : 0;
}

void GHelperInterpCalcOptionsDlg::Initialize(GXPlatformWindow* window,
                                             SGUIHelperDataInterpCalcDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    mReady = true;
    if (!mOptions)
        return;
    mYEntered = mOptions->solveForX;
    GUtils::Assert(GetGraph() != nullptr, __FILE__, "GHelperInterpCalcOptionsDlg::Initialize", __LINE__);

    // A fit deleted since the record was filled is not listed: nothing is
    // selected, the value boxes stay empty and OK stays off.
    std::vector<std::wstring> names;
    int selection = -1;
    const std::vector<int> fits = ListFits();
    for (std::size_t i = 0; i < fits.size(); ++i)
    {
        auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(GStdObject::GetObjectPtrFromID(fits[i]));
        GUtils::Assert(fit != nullptr && fit->GetFunctionModel() != nullptr, __FILE__,
                       "GHelperInterpCalcOptionsDlg::Initialize", __LINE__);
        // An object that is not a curve fit still gets an entry, an empty one. Leaving it out
        // would shift the later names, and GetSelectedFitID would then return the wrong fit for
        // them.
        names.push_back(fit ? fit->GetCurveFitAndColumnDisplayName() : std::wstring());
        if (fits[i] == mOptions->curveFitHelperID)
            selection = static_cast<int>(i);
    }
    GDialogs::OSSetListContents(mPlatformDialog, kCurveFitComboID, names, std::wstring(), selection, true);

    // GetTraceID goes by the combo's selection, so the combo has to be filled before this point.
    if (GColumn* trace = ColumnOf(GetTraceID()))
    {
        GDialogs::OSSetControlText(mPlatformDialog, kYNameID, trace->GetQualifiedDisplayName());
        // A stored value that is not finite is shown as an empty box rather than as text the user
        // would have to delete.
        GDialogs::OSSetControlText(mPlatformDialog, kYValueID,
                                   std::isfinite(mOptions->yValue)
                                       ? GAxis::FormatNumber(mOptions->yValue, trace->GetNumberFormat())
                                       : std::wstring());
        GDialogs::OSSetControlText(mPlatformDialog, kYUnitsID, trace->GetUnits());
    }
    // Computes the X box from the Y just shown and sets the OK button's first state.
    OnValueY();
    ShowBaseColumn();
}

// Without a base column, as when no fit is selected, the name and units already shown are left
// alone.
void GHelperInterpCalcOptionsDlg::ShowBaseColumn()
{
    if (GColumn* base = ColumnOf(GetBaseID()))
    {
        GDialogs::OSSetControlText(mPlatformDialog, kXNameID, base->GetQualifiedDisplayName());
        GDialogs::OSSetControlText(mPlatformDialog, kXUnitsID, base->GetUnits());
    }
}

// A new fit can belong to another Y column, so the old Y may mean nothing for it. The box is given
// that column's latest value, and OnValueY computes the X anew.
void GHelperInterpCalcOptionsDlg::OnCurveFitChanged()
{
    if (GColumn* trace = ColumnOf(GetTraceID()))
    {
        GDialogs::OSSetControlText(mPlatformDialog, kYNameID, trace->GetQualifiedDisplayName());
        GDialogs::OSSetControlText(mPlatformDialog, kYUnitsID, trace->GetUnits());
        const bool wasReady = mReady;
        // The Y box is written with the handlers barred, so that X is computed once, by the call
        // at the end. The former state is put back instead of true, which keeps the bar up if a
        // caller had already set it.
        mReady = false;
        // One more place than the column's own precision is shown: a precision of 2 gives 3.
        GDialogs::OSSetControlText(mPlatformDialog, kYValueID,
                                   GTextUtils::ConvertNumberToPrecisionString(trace->GetLatestValue(),
                                                                              trace->GetPrecision() + 1,
                                                                              trace->GetUseDecimalPlaces()));
        mReady = wasReady;
    }
    ShowBaseColumn();
    OnValueY();
}

void GHelperInterpCalcOptionsDlg::OnValueY()
{
    bool valid = false;
    const int fit = GetSelectedFitID();
    if (mOptions && fit != 0 && mReady)
    {
        mReady = false;
        const int trace = GetTraceID();
        const double y = GetRealValueFromYControl();
        // The result goes in holding the value template, and the calculation works on that text.
        std::wstring result = ValueTemplate();
        GUIHelperDataInterpCalc::CalculateXFromYFunctionModel(&result, trace, fit, GetGraph(), y,
                                                              mOptions->rangeMin, mOptions->rangeMax);
        GDialogs::OSSetControlText(mPlatformDialog, kXValueID, result);
        // OK depends on the number entered, not on the computed one: a finite Y is enough.
        valid = std::isfinite(y);
        mYEntered = true;
        mReady = true;
    }
    // Set last and on every path. If writing the X box raises OnValueX, that nested call finds
    // mReady off and turns OK off, and this line then restores the right state.
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, valid);
}

// The mirror image of OnValueY: X is read, Y is computed, and mYEntered becomes false so that OnOK
// stores the other direction.
void GHelperInterpCalcOptionsDlg::OnValueX()
{
    bool valid = false;
    const int fit = GetSelectedFitID();
    if (mOptions && fit != 0 && mReady)
    {
        mReady = false;
        const int trace = GetTraceID();
        const double x = GetRealValueFromXControl();
        std::wstring result = ValueTemplate();
        GUIHelperDataInterpCalc::CalculateYFromXFunctionModel(&result, trace, fit, GetGraph(), x,
                                                              mOptions->rangeMin, mOptions->rangeMax);
        GDialogs::OSSetControlText(mPlatformDialog, kYValueID, result);
        valid = std::isfinite(x);
        mYEntered = false;
        mReady = true;
    }
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, valid);
}

bool GHelperInterpCalcOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    // Without a selected fit the record keeps the fit ID it came with.
    if (const int fit = GetSelectedFitID())
        mOptions->curveFitHelperID = fit;
    mOptions->yValue = GetRealValueFromYControl();
    mOptions->xValue = GetRealValueFromXControl();
    // Tells which of the two stored values was entered; the other one follows from it.
    mOptions->solveForX = mYEntered;
    return true;
}

void GHelperInterpCalcOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GHelperInterpCalcOptionsDlg::OnAppearance()
{
    GHelperOptionsDlgSteps::EditAppearance(mOptions);
}

// Goes from the selected fit to its Y column. No selection, an object that is not a fit and a
// missing column all end as 0, which ColumnOf and GetBaseID take as none.
int GHelperInterpCalcOptionsDlg::GetTraceID() const
{
    auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(GStdObject::GetObjectPtrFromID(GetSelectedFitID()));
    if (!fit)
        return 0;
    GColumn* trace = ColumnOf(fit->GetTraceColumnID());
    GUtils::Assert(trace != nullptr, __FILE__, "GHelperInterpCalcOptionsDlg::GetTraceID", __LINE__);
    return trace ? trace->GetID() : 0;
}

int GHelperInterpCalcOptionsDlg::GetBaseID() const
{
    GUIGraph2D* graph = GetGraph();
    const int trace = GetTraceID();
    return graph && trace != 0 ? graph->GetBaseColumnOfTrace(trace) : 0;
}

double GHelperInterpCalcOptionsDlg::GetRealValueFromXControl() const
{
    GUIGraph2D* graph = GetGraph();
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kXValueID, &text);
    return ColumnValueFromString(text, graph ? graph->GetBaseColumnID() : 0);
}

double GHelperInterpCalcOptionsDlg::GetRealValueFromYControl() const
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kYValueID, &text);
    return ColumnValueFromString(text, GetTraceID());
}

double GHelperInterpCalcOptionsDlg::ColumnValueFromString(const std::wstring& text, int columnID)
{
    GColumn* column = ColumnOf(columnID);
    if (column && column->IsTimeOfDay())
    {
        // The column's reading takes any text, filling what it lacks from the
        // column's start; a text without a digit names no time.
        if (text.find_first_of(L"0123456789") == std::wstring::npos)
            return std::numeric_limits<double>::quiet_NaN();
        return column->ParseTimeOfDayValue(std::numeric_limits<double>::quiet_NaN(), text);
    }
    // A missing column, ID 0, also ends here, so its text is read as a plain number.
    return GTextUtils::ConvertStringToNumber(text);
}
