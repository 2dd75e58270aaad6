#include "GGraphFFTOptionsDlg.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GGraphCartesianAxesPanel.h"
#include "GGraphCartesianOptsPanel.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SGUIGraphFFTOptions.h"

#include <algorithm>
#include <cmath>

namespace
{
using Axes = GGraphCartesianAxesPanel;
using GraphPanel = GGraphCartesianOptsPanel;

// The scaling that autoscales from zero, which a log axis cannot show.
constexpr int kAutoscaleFromZero = 1;
constexpr int kManualScaling = 2;

GDataWorld* DataWorld()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

int CurrentSelection(GXPlatformWindow* window, int comboID)
{
    int selection = -1;
    GDialogs::OSGetCurSel(window, comboID, &selection, true);
    return selection;
}

// A two-state box shows a known value; an unknown one shows unchecked.
void ShowSwitch(GXPlatformWindow* window, int boxID, bool known, bool value)
{
    GDialogs::OSSetButtonChecked(window, boxID, known && value);
}

// A two-state box's state into the value. Only a click (or a pair known
// before) decides the pair: an undecided box shows unchecked, and OK
// without a click keeps each graph's own setting.
void ReadSwitch(GXPlatformWindow* window, int boxID, bool* value)
{
    bool checked = false;
    if (GDialogs::OSGetTriStateCheck(window, boxID, nullptr, &checked))
        *value = checked;
}

// A typed limit: known exactly when it is a number.
void ReadLimit(GXPlatformWindow* window, int editID, bool* known, double* value)
{
    std::wstring text;
    if (!GDialogs::OSGetControlText(window, editID, &text))
        return;
    *value = GTextUtils::ConvertStringToNumber(text);
    *known = std::isfinite(*value);
}

// A restricted range takes its limits as typed (the check refuses what is
// no number). Unrestricted, the edits are off and may be empty: the graph's
// limits stay rather than becoming NaN, which a saved document would keep.
void ReadRestrictLimit(GXPlatformWindow* window, int editID, bool restricted, double* limit)
{
    std::wstring text;
    if (!GDialogs::OSGetControlText(window, editID, &text))
        return;
    const double value = GTextUtils::ConvertStringToNumber(text);
    if (restricted || std::isfinite(value))
        *limit = value;
}

// A label typed is known; an empty one keeps what the graphs agreed on.
void ReadLabel(GXPlatformWindow* window, int editID, bool* known, std::wstring* label)
{
    if (!GDialogs::OSGetControlText(window, editID, label))
        return;
    if (!label->empty())
        *known = true;
}

// The scaling is known when chosen; the position is kept either way.
void ReadScaling(GXPlatformWindow* window, int comboID, bool* known, int* mode)
{
    bool present = false;
    if (!GDialogs::OSIsControlEnabled(window, comboID, &present))
        return;
    *mode = CurrentSelection(window, comboID);
    *known = *mode >= 0;
}
} // namespace

// --- Filling ---

std::vector<int> GGraphFFTOptionsDlg::OfferedDataSets(const std::wstring& baseLabel, bool keepHistograms)
{
    std::vector<int> offered;
    for (int id : Axes::DataSetsForBaseLabel(baseLabel))
    {
        const auto* dataSet = dynamic_cast<const GDataSet*>(GStdObject::GetObjectPtrFromID(id));
        if (dataSet && !dataSet->GetFFT() && (keepHistograms || !dataSet->GetHistogram()))
            offered.push_back(id);
    }
    return offered;
}

std::wstring GGraphFFTOptionsDlg::SelectedBaseLabel() const
{
    std::wstring label;
    if (CurrentSelection(mPlatformDialog, kBaseColumnID) >= 0)
        GDialogs::OSGetControlText(mPlatformDialog, kBaseColumnID, &label);
    return label;
}

void GGraphFFTOptionsDlg::WriteText(int controlID, const std::wstring& text)
{
    const bool ready = mControlsReady;
    mControlsReady = false;
    GDialogs::OSSetControlText(mPlatformDialog, controlID, text);
    mControlsReady = ready;
}

void GGraphFFTOptionsDlg::Initialize(GXPlatformWindow* window, SGUIGraphFFTOptions* record)
{
    mPlatformDialog = window;
    mRecord = record;
    if (!window || !record)
        return;
    SGUIGraphFFTOptions& r = *record;

    // 1. Title, legend and peak frequency.
    if (r.applyTitle)
        WriteText(kTitleID, r.title);
    ShowSwitch(window, kLegendID, r.applyShowLegend, r.showLegend);
    ShowSwitch(window, kPeakFrequencyID, r.applyShowPeakFrequency, r.showPeakFrequency);
    bool legend = false;
    GDialogs::OSIsButtonChecked(window, kLegendID, &legend);
    GDialogs::OSEnableControl(window, kPeakFrequencyID, legend);

    // 2. The transform's settings and the restricted range.
    ShowSwitch(window, kRemoveTrendID, r.applyHighPassFilter, r.highPassFilter);
    ShowSwitch(window, kWindowID, r.applyWindow, r.window);
    GDialogs::OSSetButtonChecked(window, kRestrictID, r.selectedRegion);
    if (r.selectedRegion)
    {
        WriteText(kRestrictMinID, Axes::FormatPlain(r.selectedRegionFrom));
        WriteText(kRestrictMaxID, Axes::FormatPlain(r.selectedRegionTo));
    }
    OnRestrictClicked();

    // 3. The amplitude axis.
    GDialogs::OSSetTriStateCheck(window, kAmplitudeLogID, r.applyYLog, r.yLog);
    if (r.applyYLabel)
        WriteText(kAmplitudeLabelID, r.yLabel);
    Axes::FillRangeCombo(window, kAmplitudeScalingID, L"ZUZI_AUTOSCALE_0", L"ZUZI_AUTOSCALE_LAST",
                         r.applyYScaleMode ? r.yScaleMode : -1);
    WriteText(kAmplitudeBottomID, r.applyYMin ? Axes::FormatPlain(r.yMin) : std::wstring());
    WriteText(kAmplitudeTopID, r.applyYMax ? Axes::FormatPlain(r.yMax) : std::wstring());
    OnAmplitudeScaling();
    mAmplitudePairs.Fill(r.yLog, r.yMin, r.yMax);

    // 4. The frequency axis.
    if (r.applyXLabel)
        WriteText(kFrequencyLabelID, r.xLabel);
    Axes::FillRangeCombo(window, kFrequencyScalingID, L"ZUZI_AUTOSCALE_0", L"ZUZI_AUTOSCALE_LAST",
                         r.applyXScaleMode ? r.xScaleMode : -1);
    WriteText(kFrequencyLeftID, r.applyXMin ? Axes::FormatPlain(r.xMin) : std::wstring());
    WriteText(kFrequencyRightID, r.applyXMax ? Axes::FormatPlain(r.xMax) : std::wstring());
    OnFrequencyScaling();
    mFrequencyPairs.Fill(r.xLog, r.xMin, r.xMax);
    GDialogs::OSSetTriStateCheck(window, kFrequencyLogID, r.applyXLog, r.xLog);

    // 5 and 6. The title colour (all colours) and the grid (styles, greys).
    GraphPanel::FillColorPair(window, kTitleColorComboID, kTitleColorButtonID, r.applyTitleColor,
                              r.titleColor, false);
    GraphPanel::FillTickStyle(window, kMajorStyleID, r.applyMajorTickStyle, r.majorTickStyle);
    GraphPanel::FillColorPair(window, kMajorColorComboID, kMajorColorButtonID, r.applyMajorTickColor,
                              r.majorTickColor, true);
    GraphPanel::FillTickStyle(window, kMinorStyleID, r.applyMinorTickStyle, r.minorTickStyle);
    GraphPanel::FillColorPair(window, kMinorColorComboID, kMinorColorButtonID, r.applyMinorTickColor,
                              r.minorTickColor, true);

    // 7. The base column: the labels of the regular data sets' columns.
    if (GDataWorld* world = DataWorld())
        mBaseLabels = world->GetUniqueShownColumnNames(true);
    GDialogs::OSSetUnicodeComboContents(window, kBaseColumnID, mBaseLabels,
                                        r.applyBaseColumnName ? r.baseColumnName : std::wstring(), -1, true);
    if (r.applyBaseColumnName && CurrentSelection(window, kBaseColumnID) < 0 && !mBaseLabels.empty())
        GDialogs::OSSetCurSel(window, kBaseColumnID, 0, true);

    // 8. The data columns, among the data sets that have the base column.
    Axes::FillDataObjectList(window, kDataColumnsID, OfferedDataSets(SelectedBaseLabel(), false),
                             r.applyColumns, r.columnIDs);
}

// --- OK ---

bool GGraphFFTOptionsDlg::OnOK()
{
    GXPlatformWindow* window = mPlatformDialog;
    if (!window || !mRecord)
        return false;
    SGUIGraphFFTOptions& r = *mRecord;

    // 1. The switches and the restricted range.
    ReadSwitch(window, kLegendID, &r.showLegend);
    ReadSwitch(window, kPeakFrequencyID, &r.showPeakFrequency);
    ReadSwitch(window, kRemoveTrendID, &r.highPassFilter);
    ReadSwitch(window, kWindowID, &r.window);
    ReadSwitch(window, kRestrictID, &r.selectedRegion);
    ReadRestrictLimit(window, kRestrictMinID, r.selectedRegion, &r.selectedRegionFrom);
    ReadRestrictLimit(window, kRestrictMaxID, r.selectedRegion, &r.selectedRegionTo);

    // 2. The amplitude log box, the title and its colour.
    Axes::ReadTriState(window, kAmplitudeLogID, &r.applyYLog, &r.yLog);
    GDialogs::OSGetControlText(window, kTitleID, &r.title);
    GDialogs::GetColor(window, kTitleColorComboID, kTitleColorButtonID, &r.titleColor);

    // 3. The amplitude axis.
    ReadLabel(window, kAmplitudeLabelID, &r.applyYLabel, &r.yLabel);
    ReadScaling(window, kAmplitudeScalingID, &r.applyYScaleMode, &r.yScaleMode);
    ReadLimit(window, kAmplitudeBottomID, &r.applyYMin, &r.yMin);
    ReadLimit(window, kAmplitudeTopID, &r.applyYMax, &r.yMax);

    // 4. The frequency axis.
    ReadLabel(window, kFrequencyLabelID, &r.applyXLabel, &r.xLabel);
    Axes::ReadTriState(window, kFrequencyLogID, &r.applyXLog, &r.xLog);
    ReadScaling(window, kFrequencyScalingID, &r.applyXScaleMode, &r.xScaleMode);
    ReadLimit(window, kFrequencyLeftID, &r.applyXMin, &r.xMin);
    ReadLimit(window, kFrequencyRightID, &r.applyXMax, &r.xMax);

    // 5. The grid.
    GraphPanel::ReadTickStyle(window, kMajorStyleID, &r.applyMajorTickStyle, &r.majorTickStyle);
    GraphPanel::ReadTickStyle(window, kMinorStyleID, &r.applyMinorTickStyle, &r.minorTickStyle);
    GDialogs::GetColor(window, kMajorColorComboID, kMajorColorButtonID, &r.majorTickColor);
    GDialogs::GetColor(window, kMinorColorComboID, kMinorColorButtonID, &r.minorTickColor);

    // 6. The base column.
    if (CurrentSelection(window, kBaseColumnID) >= 0)
    {
        r.applyBaseColumnName = true;
        GDialogs::OSGetControlText(window, kBaseColumnID, &r.baseColumnName);
    }
    else
        r.applyBaseColumnName = false;

    // 7. The data columns: an untouched list of graphs with different
    // columns chooses nothing and keeps each graph's own.
    std::vector<int> chosen;
    if (GDialogs::OSGetDataObjectListSelection(window, kDataColumnsID, &chosen) &&
        (r.applyColumns || (!chosen.empty() && chosen != r.columnIDs)))
    {
        r.columnIDs = chosen;
        r.applyColumns = true;
    }

    // 8.
    return ValidateGraphFFTOptions();
}

bool GGraphFFTOptionsDlg::Refuse(const wchar_t* key, int focusID)
{
    // A question answered No has said it already.
    if (key)
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(key));
    GDialogs::OSSetFocus(mPlatformDialog, focusID);
    return false;
}

bool GGraphFFTOptionsDlg::CheckLimits()
{
    const SGUIGraphFFTOptions& r = *mRecord;
    // 3. Each known limit must be a number.
    if (r.applyXMin && !std::isfinite(r.xMin))
        return Refuse(L"ZUZI_BAD_AXISMIN", kFrequencyLeftID);
    if (r.applyXMax && !std::isfinite(r.xMax))
        return Refuse(L"ZUZI_BAD_AXISMAX", kFrequencyRightID);
    if (r.applyYMin && !std::isfinite(r.yMin))
        return Refuse(L"ZUZI_BAD_AXISMIN", kAmplitudeBottomID);
    if (r.applyYMax && !std::isfinite(r.yMax))
        return Refuse(L"ZUZI_BAD_AXISMAX", kAmplitudeTopID);

    // 4 and 5, one chain over both axes.
    const bool frequencyKnown = r.applyXMin && r.applyXMax && r.applyXScaleMode;
    const bool amplitudeKnown = r.applyYMin && r.applyYMax && r.applyYScaleMode;
    if (frequencyKnown && r.xScaleMode == kManualScaling && r.xMin == r.xMax)
        return Refuse(L"ZUZI_BAD_AXISMINMAX", kFrequencyLeftID);
    if (amplitudeKnown && r.yScaleMode == kManualScaling && r.yMin == r.yMax)
        return Refuse(L"ZUZI_BAD_AXISMINMAX", kAmplitudeBottomID);
    if (frequencyKnown && r.xLog && r.xScaleMode == kAutoscaleFromZero)
        return Refuse(L"ZUZI_BAD_LOG_AUTOSCALE", kFrequencyScalingID);
    if (amplitudeKnown && r.yLog && r.yScaleMode == kAutoscaleFromZero)
        return Refuse(L"ZUZI_BAD_LOG_AUTOSCALE", kAmplitudeScalingID);
    if (frequencyKnown && r.xLog && r.xScaleMode == kManualScaling && (r.xMin <= 0 || r.xMax <= 0))
        return Refuse(L"ZUZI_BAD_LOGAXISMINMAX", r.xMin <= 0 ? kFrequencyLeftID : kFrequencyRightID);
    if (amplitudeKnown && r.yLog && r.yScaleMode == kManualScaling && (r.yMin <= 0 || r.yMax <= 0))
        return Refuse(L"ZUZI_BAD_LOGAXISMINMAX", r.yMin <= 0 ? kAmplitudeBottomID : kAmplitudeTopID);
    return true;
}

bool GGraphFFTOptionsDlg::CheckRestrictedRange()
{
    const SGUIGraphFFTOptions& r = *mRecord;
    if (!r.selectedRegion)
        return true;
    GDataWorld* world = DataWorld();
    for (int id : r.columnIDs)
    {
        if (!std::isfinite(r.selectedRegionFrom))
            return Refuse(L"ZUZI_BAD_SELECTED_REGION_FROM", kRestrictMinID);
        if (!std::isfinite(r.selectedRegionTo))
            return Refuse(L"ZUZI_BAD_SELECTED_REGION_TO", kRestrictMaxID);
        // A data set without the base column has no rows to restrict: the
        // last check decides about such a column.
        GDataSet* dataSet = world->GetParentDataSet(id);
        GColumn* base = dataSet ? dataSet->GetColumnByNameWithUnits(r.baseColumnName) : nullptr;
        if (!base)
            continue;
        const int first = base->FindRowAtOrAbove(r.selectedRegionFrom, false);
        const int last = base->FindRowAtOrAbove(r.selectedRegionTo, true);
        if (first >= 0 && first >= last)
            return Refuse(L"ZUZI_BAD_SELECTED_REGION_FROM_TO", kRestrictMinID);
    }
    return true;
}

bool GGraphFFTOptionsDlg::ValidateGraphFFTOptions()
{
    GDataWorld* world = DataWorld();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GGraphFFTOptionsDlg::ValidateGraphFFTOptions",
                        __LINE__) ||
        !mRecord)
        return false;
    const SGUIGraphFFTOptions& r = *mRecord;

    // 1 and 2. A record without a base or data column may go as it is.
    bool checkValues = true;
    if (r.applyBaseColumnName && r.baseColumnName.empty())
    {
        if (!GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_FFT_NO_BASE_CHOSEN")))
            return Refuse(nullptr, kBaseColumnID);
        checkValues = false;
    }
    else if (r.applyColumns && r.columnIDs.empty())
    {
        if (!GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_FFT_NO_FFT_CHOSEN")))
            return Refuse(nullptr, kDataColumnsID);
        checkValues = false;
    }
    // 3 to 6.
    if (checkValues && (!CheckLimits() || !CheckRestrictedRange()))
        return false;

    // 7. One data column needs a base column of its own to be transformed
    // over.
    if (r.applyBaseColumnName && r.applyColumns && r.columnIDs.size() == 1)
    {
        const int id = r.columnIDs.front();
        GDataSet* dataSet = world->GetParentDataSet(id);
        const GColumn* base = dataSet ? dataSet->GetColumnByNameWithUnits(r.baseColumnName) : nullptr;
        if (!base || base->GetID() == id)
        {
            if (!GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_SAME_BASETRACENAMES")))
                return Refuse(nullptr, kDataColumnsID);
        }
    }
    return true;
}

void GGraphFFTOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

// --- Handlers ---

void GGraphFFTOptionsDlg::OnTitleColorButton()
{
    GraphPanel::OnColorButton(mPlatformDialog, kTitleColorComboID, kTitleColorButtonID, false,
                              mRecord ? &mRecord->applyTitleColor : nullptr);
}

void GGraphFFTOptionsDlg::OnTitleColorCombo()
{
    GraphPanel::OnColorCombo(mPlatformDialog, kTitleColorComboID, kTitleColorButtonID, false,
                             mRecord ? &mRecord->applyTitleColor : nullptr);
}

void GGraphFFTOptionsDlg::OnMajorColorButton()
{
    GraphPanel::OnColorButton(mPlatformDialog, kMajorColorComboID, kMajorColorButtonID, true,
                              mRecord ? &mRecord->applyMajorTickColor : nullptr);
}

void GGraphFFTOptionsDlg::OnMajorColorCombo()
{
    GraphPanel::OnColorCombo(mPlatformDialog, kMajorColorComboID, kMajorColorButtonID, true,
                             mRecord ? &mRecord->applyMajorTickColor : nullptr);
}

void GGraphFFTOptionsDlg::OnMinorColorButton()
{
    GraphPanel::OnColorButton(mPlatformDialog, kMinorColorComboID, kMinorColorButtonID, true,
                              mRecord ? &mRecord->applyMinorTickColor : nullptr);
}

void GGraphFFTOptionsDlg::OnMinorColorCombo()
{
    GraphPanel::OnColorCombo(mPlatformDialog, kMinorColorComboID, kMinorColorButtonID, true,
                             mRecord ? &mRecord->applyMinorTickColor : nullptr);
}

void GGraphFFTOptionsDlg::OnTitleEdited()
{
    if (mRecord && mControlsReady)
        mRecord->applyTitle = true;
}

void GGraphFFTOptionsDlg::OnLegendClicked()
{
    if (!mRecord)
        return;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kLegendID, &mRecord->applyShowLegend);
    bool legend = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kLegendID, &legend);
    GDialogs::OSEnableControl(mPlatformDialog, kPeakFrequencyID, legend);
}

void GGraphFFTOptionsDlg::OnSwitchClicked(int boxID)
{
    if (!mRecord)
        return;
    switch (boxID)
    {
    case kPeakFrequencyID:
        mRecord->applyShowPeakFrequency = true;
        break;
    case kRemoveTrendID:
        mRecord->applyHighPassFilter = true;
        break;
    case kWindowID:
        mRecord->applyWindow = true;
        break;
    default:
        break;
    }
}

void GGraphFFTOptionsDlg::OnRestrictClicked()
{
    bool restricted = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kRestrictID, &restricted);
    GDialogs::OSEnableControl(mPlatformDialog, kRestrictMinID, restricted);
    GDialogs::OSEnableControl(mPlatformDialog, kRestrictMaxID, restricted);
}

void GGraphFFTOptionsDlg::OnBaseColumn()
{
    // The ticks stay on the columns still listed.
    GDialogs::OSSetDataObjectListIDs(mPlatformDialog, kDataColumnsID,
                                     OfferedDataSets(SelectedBaseLabel(), true));
}

void GGraphFFTOptionsDlg::EnableTypedLimits(int scalingID, int minimumID, int maximumID)
{
    const bool typed = Axes::UsesTypedLimits(CurrentSelection(mPlatformDialog, scalingID));
    GDialogs::OSEnableControl(mPlatformDialog, minimumID, typed);
    GDialogs::OSEnableControl(mPlatformDialog, maximumID, typed);
}

void GGraphFFTOptionsDlg::OnFrequencyScaling()
{
    EnableTypedLimits(kFrequencyScalingID, kFrequencyLeftID, kFrequencyRightID);
}

void GGraphFFTOptionsDlg::OnAmplitudeScaling()
{
    EnableTypedLimits(kAmplitudeScalingID, kAmplitudeBottomID, kAmplitudeTopID);
}

void GGraphFFTOptionsDlg::ShowPair(SAxisLimitPairs* pairs, bool log, int minimumID, int maximumID)
{
    const double* pair = pairs->Of(log);
    WriteText(minimumID, Axes::FormatPlain(pair[0]));
    WriteText(maximumID, Axes::FormatPlain(pair[1]));
}

void GGraphFFTOptionsDlg::OnFrequencyLog()
{
    if (!mRecord)
        return;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kFrequencyLogID, &mRecord->applyXLog);
    Axes::ReadTriState(mPlatformDialog, kFrequencyLogID, &mRecord->applyXLog, &mRecord->xLog);
    ShowPair(&mFrequencyPairs, mRecord->xLog, kFrequencyLeftID, kFrequencyRightID);
}

void GGraphFFTOptionsDlg::OnAmplitudeLog()
{
    if (!mRecord)
        return;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kAmplitudeLogID, &mRecord->applyYLog);
    Axes::ReadTriState(mPlatformDialog, kAmplitudeLogID, &mRecord->applyYLog, &mRecord->yLog);
    ShowPair(&mAmplitudePairs, mRecord->yLog, kAmplitudeBottomID, kAmplitudeTopID);
}

void GGraphFFTOptionsDlg::StoreTypedLimit(int editID, SAxisLimitPairs* pairs, bool log, int index)
{
    std::wstring text;
    if (!mControlsReady || !GDialogs::OSGetControlText(mPlatformDialog, editID, &text))
        return;
    pairs->Of(log)[index] = GTextUtils::ConvertStringToNumber(text);
}

void GGraphFFTOptionsDlg::OnFrequencyLeftTextChanged()
{
    if (mRecord)
        StoreTypedLimit(kFrequencyLeftID, &mFrequencyPairs, mRecord->xLog, 0);
}

void GGraphFFTOptionsDlg::OnFrequencyRightTextChanged()
{
    if (mRecord)
        StoreTypedLimit(kFrequencyRightID, &mFrequencyPairs, mRecord->xLog, 1);
}

void GGraphFFTOptionsDlg::OnAmplitudeBottomTextChanged()
{
    if (mRecord)
        StoreTypedLimit(kAmplitudeBottomID, &mAmplitudePairs, mRecord->yLog, 0);
}

void GGraphFFTOptionsDlg::OnAmplitudeTopTextChanged()
{
    if (mRecord)
        StoreTypedLimit(kAmplitudeTopID, &mAmplitudePairs, mRecord->yLog, 1);
}

void GGraphFFTOptionsDlg::OnInsertSymbolButton(int x, int y)
{
    ShowInsertSymbolMenu(kFirstSymbolCommand, x, y, 0);
}

void GGraphFFTOptionsDlg::OnSymbolCommand(int commandID)
{
    if (commandID < kFirstSymbolCommand || commandID > kLastSymbolCommand)
        return;
    InsertSymbol(kTitleID, commandID - kFirstSymbolCommand);
    OnTitleEdited();
}
