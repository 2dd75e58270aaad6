/*
 * Runs the dialog that picks a spectrometer's collection mode and wavelengths. Initialize fills
 * the controls from the caller's record, and from then on the handlers change the record's
 * selection and sample mode in place. Nearly every handler ends in UpdateWavelengthList, which
 * redraws the rows, the summary, the graph marks and the button states from the record, the radio
 * buttons and mLastMode. The mode, the column texts and the combine choice stay in the controls
 * until OnOK accepts them. List rows show a window of the pixels that starts at mScrollOffset.
 */
#include "GSelectWavelengthsDlg.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "GXMouseEvent.h"
#include "SSelectWavelengthsDlgData.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The placeholder is itself a text looked up by key, so callers pass the placeholder's key and not
// the characters to search for.
std::wstring Replace(const std::wstring& text, const wchar_t* placeholderKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(text, Text(placeholderKey), value);
}

// The band entry of the sample-mode list: its format text given the band's
// full width; the text as it stands when it is no format for one number.
std::wstring BandText(int width)
{
    const std::wstring format = Text(L"ZUZI_SPECTROMETER_SAMPLEMODENAME_BAND");
    try
    {
        // Formatting throws when the text has no place for the number or more than one, and the
        // catch below then shows the text unformatted.
        return (boost::wformat(format) % width).str();
    }
    catch (const boost::io::format_error&)
    {
        return format;
    }
}
} // namespace

// Walks the pixels once and closes a run at its last pixel. For pixels 0 to 4 with 1, 2 and 4
// selected, combining gives (1,2) and (4,4); without it the result is (1,1), (2,2) and (4,4). An
// empty selection gives no channels.
std::vector<std::pair<int, int>> GSelectWavelengthsDlg::GetChannelRuns(const std::vector<bool>& selected,
                                                                        bool combine)
{
    std::vector<std::pair<int, int>> runs;
    const int n = static_cast<int>(selected.size());
    int runStart = -1;
    for (int i = 0; i < n; ++i)
    {
        // A selected pixel whose right neighbour is selected too only opens or extends a run. The
        // test i < n - 1 comes first so that the last pixel never reads past the end.
        if (i < n - 1 && selected[static_cast<std::size_t>(i)] && selected[static_cast<std::size_t>(i + 1)] &&
            combine)
        {
            if (runStart < 0)
                runStart = i;
            continue;
        }
        if (!selected[static_cast<std::size_t>(i)])
            continue;
        // This pixel ends a run or stands alone; with no run open, it is both first and last.
        runs.emplace_back(runStart < 0 ? i : runStart, i);
        runStart = -1;
    }
    return runs;
}

bool GSelectWavelengthsDlg::IsChecked(int controlID) const
{
    // Starts as false, so a control that yields no state counts as unchecked.
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, controlID, &checked);
    return checked;
}

bool GSelectWavelengthsDlg::IsAnyModeChosen() const
{
    return IsChecked(kFullSpectrumID) || IsChecked(kEventsWithEntryID) || IsChecked(kTimeBasedID);
}

// Having no mode chosen counts as full, so the rows stay disabled, the marks stay empty and graph
// clicks do nothing until a mode is picked.
bool GSelectWavelengthsDlg::IsFull() const
{
    return IsChecked(kFullSpectrumID) || !IsAnyModeChosen();
}

int GSelectWavelengthsDlg::CountSelected() const
{
    return mData ? static_cast<int>(std::count(mData->selected.begin(), mData->selected.end(), true)) : 0;
}

void GSelectWavelengthsDlg::ClearSelection()
{
    if (mData)
        std::fill(mData->selected.begin(), mData->selected.end(), false);
}

// Copies the selection instead of referring to it, so this must run again after each change to the
// selection; UpdateWavelengthList does that.
void GSelectWavelengthsDlg::SetMarks()
{
    if (!mData || IsFull())
        mMarkedPixels.clear();
    else
        mMarkedPixels = mData->selected;
}

void GSelectWavelengthsDlg::RepaintGraph()
{
    GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
}

void GSelectWavelengthsDlg::EnableNameRows(bool enable)
{
    for (const int id : {kNameLabelID, kNameID, kNameSymbolID, kShortNameLabelID, kShortNameID, kShortNameSymbolID,
                         kUnitsLabelID, kUnitsID, kUnitsSymbolID})
        GDialogs::OSEnableControl(mPlatformDialog, id, enable);
}

void GSelectWavelengthsDlg::EnableGraphControls(bool enable)
{
    for (const int id : {kGraphButtonID, kAutoscaleID, kZoomInID, kZoomOutID})
        GDialogs::OSEnableControl(mPlatformDialog, id, enable);
}

// Needs a record with at least two column options, which both callers check first. The entered
// name goes in last, so a typed name that happens to contain the first placeholder is not itself
// replaced.
void GSelectWavelengthsDlg::SetEntryRadioCaption(const std::wstring& entryName)
{
    const std::wstring yName = mData->columnOptions[1].objectOptions.name;
    std::wstring caption = Replace(Text(L"ZUZI_SPECTROMETER_EWE_RADIO"), L"ZUZI_SPECTROMETER_EWE_RADIO_SUB", yName);
    caption = Replace(caption, L"ZUZI_SPECTROMETER_EWE_RADIO_SUB1", entryName);
    GDialogs::OSSetControlText(mPlatformDialog, kEventsWithEntryID, caption);
}

// Puts the pixel in the top row where possible, but keeps the last page full. With 256 labels,
// pixel 250 gives offset 236, so the rows show 236 to 255. With fewer labels than rows the upper
// limit is negative and the offset becomes 0.
void GSelectWavelengthsDlg::ScrollTo(int pixel)
{
    const int count = static_cast<int>(mData->labels.size());
    mScrollOffset = std::max(0, std::min(pixel, count - kRows));
    GDialogs::OSSetScrollPosition(mPlatformDialog, kScrollBarID, mScrollOffset);
}

void GSelectWavelengthsDlg::Initialize(GXPlatformWindow* window, SSelectWavelengthsDlgData* data, GUIGraph2D* graph)
{
    mPlatformDialog = window;
    mData = data;
    mGraph = graph;
    if (!GUtils::Assert(data != nullptr, __FILE__, "GSelectWavelengthsDlg::Initialize", __LINE__))
        return;

    GDialogs::OSSetDialogTitle(window, Replace(Text(L"ZUZI_SELECT_WAVELENGTHS_DLG_TITLEBAR"),
                                               L"ZUZI_SELECT_WAVELENGTHS_DLG_TITLEBAR_SUB", data->description));

    // Stays 0, the ID of none of the three buttons, when the record holds a mode the dialog
    // doesn't know.
    int radio = 0;
    if (data->collectionMode == kModeFullSpectrum)
        radio = kFullSpectrumID;
    else if (data->collectionMode == kModeEventsWithEntry)
        radio = kEventsWithEntryID;
    else if (data->collectionMode == kModeTimeBased)
        radio = kTimeBasedID;
    GDialogs::SetRadioGroup(window, {kFullSpectrumID, kEventsWithEntryID, kTimeBasedID}, radio);
    // The radio handlers compare against this value, so clicking the button of the mode already in
    // force changes nothing.
    mLastMode = data->collectionMode;
    if (data->collectionMode == 2 || data->collectionMode == 3)
        GDialogs::OSEnableControl(window, kOKID, false);
    EnableGraphControls(radio != 0 && radio != kFullSpectrumID);

    // The captions below read the second column option, so a shorter list ends the setup here,
    // before the rows are filled.
    if (!GUtils::Assert(data->columnOptions.size() >= 2, __FILE__, "GSelectWavelengthsDlg::Initialize", __LINE__))
        return;
    const std::wstring yName = data->columnOptions[1].objectOptions.name;
    GDialogs::OSSetControlText(window, kFullSpectrumID,
                               Replace(Text(L"ZUZI_SPECTROMETER_FULL_SPECTRUM_RADIO"),
                                       L"ZUZI_SPECTROMETER_FULL_SPECTRUM_RADIO_SUB", yName));
    SetEntryRadioCaption(data->columnName);
    GDialogs::OSSetControlText(window, kTimeBasedID,
                               Replace(Text(L"ZUZI_SPECTROMETER_TIME_BASED_RADIO"),
                                       L"ZUZI_SPECTROMETER_TIME_BASED_RADIO_SUB", yName));

    GDialogs::OSSetControlText(window, kNameID, data->columnName);
    GDialogs::OSSetControlText(window, kShortNameID, data->columnShortName);
    GDialogs::OSSetControlText(window, kUnitsID, data->columnUnits);
    EnableNameRows(radio == kEventsWithEntryID);
    GDialogs::OSSetButtonChecked(window, kCombineID, data->combineContiguous);

    const int count = static_cast<int>(data->labels.size());
    // The range must be set before ScrollTo moves the bar. An empty label list gives the range 0
    // to 0.
    GDialogs::OSSetScrollRange(window, kScrollBarID, 0, std::max(0, count - 1), kRows);
    mScrollOffset = 0;
    // Opens the list at the first selected wavelength, or at the top when none is selected.
    const auto first = std::find(data->selected.begin(), data->selected.end(), true);
    if (first != data->selected.end())
        ScrollTo(static_cast<int>(first - data->selected.begin()));

    // The setting is a half width while the list entry shows the full one: the default of 5 reads
    // as 10.
    const int halfWidth = GCheckedNumbers::GetIntegerByKey(L"ZUZI_SPECTROMETER_WAVELENGTH_BAND_WIDTH", 5);
    // The order of the entries matters: the index is stored directly as the sample mode, 0 for
    // individual and 1 for band.
    GDialogs::OSSetListContents(window, kSampleModeID,
                                {Text(L"ZUZI_SPECTROMETER_SAMPLEMODENAME_INDIVIDUAL"), BandText(2 * halfWidth)},
                                std::wstring(), data->sampleMode, true);
    UpdateWavelengthList();
}

// Can be called at any time to bring the controls in line with the record. It reads the radio
// buttons through IsFull but mLastMode for the sample controls, so a handler must set both before
// calling it.
void GSelectWavelengthsDlg::UpdateWavelengthList()
{
    if (!mData)
        return;
    const bool full = IsFull();
    const int count = static_cast<int>(mData->labels.size());
    for (int row = 0; row < kRows; ++row)
    {
        const int pixel = mScrollOffset + row;
        const int id = kFirstRowID + row;
        const bool exists = pixel < count;
        if (exists)
        {
            const auto at = static_cast<std::size_t>(pixel);
            GDialogs::OSSetControlText(mPlatformDialog, id, mData->labels[at]);
            // In full mode a tick is hidden but stays in the record, so it shows again when
            // another mode is chosen.
            GDialogs::OSSetButtonChecked(mPlatformDialog, id, mData->selected[at] && !full);
            GDialogs::OSEnableControl(mPlatformDialog, id, !full && mData->selectable[at]);
        }
        // Rows past the last label are hidden; with 12 labels and offset 0, rows 12 to 19
        // disappear.
        GDialogs::OSShowControl(mPlatformDialog, id, exists);
        GDialogs::OSInvalidateControl(mPlatformDialog, id);
    }

    const int selected = CountSelected();
    GDialogs::OSSetControlText(mPlatformDialog, kSummaryID,
                               full ? Text(L"ZUZI_SPECTROMETER_FULL_SPECTRUM")
                                    : Replace(Text(L"ZUZI_SELECT_WAVELENGTHS_CHECKBOX_CAPTION"),
                                              L"ZUZI_SELECT_WAVELENGTHS_CHECKBOX_CAPTION_SUB",
                                              GTextUtils::ConvertIntToString(selected)));
    SetMarks();
    RepaintGraph();

    // Without a mode IsFull is true, which would enable OK in the other branch, so this case is
    // handled first.
    if (!IsAnyModeChosen())
    {
        GDialogs::OSEnableControl(mPlatformDialog, kOKID, false);
        GDialogs::OSEnableControl(mPlatformDialog, kClearID, false);
    }
    else
    {
        // Full spectrum needs no selection; the other modes need at least one wavelength.
        GDialogs::OSEnableControl(mPlatformDialog, kOKID, full || selected >= 1);
        GDialogs::OSEnableControl(mPlatformDialog, kClearID, !full && selected >= 1);
    }

    const bool listEnabled = mLastMode == kModeTimeBased || mLastMode == kModeEventsWithEntry;
    GDialogs::OSEnableControl(mPlatformDialog, kSampleModeID, listEnabled);
    // Combining joins neighbouring selected pixels, and band mode holds just one selected pixel,
    // so the box is offered for individual wavelengths only.
    GDialogs::OSEnableControl(mPlatformDialog, kCombineID, listEnabled && mData->sampleMode == kSampleIndividual);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kCombineID, mData->combineContiguous);
}

// Adds to the selection without clearing it, so callers that want this pixel alone call
// ClearSelection first.
void GSelectWavelengthsDlg::SelectWavelengthWithMaxValue()
{
    if (!mData || !GUtils::Assert(mData->valueLists.size() >= 2, __FILE__,
                                  "GSelectWavelengthsDlg::SelectWavelengthWithMaxValue", __LINE__))
        return;
    int index = -1;
    GUtils::FindMaximum(mData->valueLists[1], &index);
    // The index stays negative when no maximum is found, and the preview may be longer than the
    // selection; in both cases nothing is selected.
    if (index >= 0 && static_cast<std::size_t>(index) < mData->selected.size())
        mData->selected[static_cast<std::size_t>(index)] = true;
}

// The row counts from the top of the visible window, so with offset 236, row 3 is pixel 239.
void GSelectWavelengthsDlg::OnWavelengthCheck(int row)
{
    if (!mData)
        return;
    // Band mode has one centre wavelength. Since the selection is cleared first, the toggle below
    // can only switch the pixel on, and clicking the ticked row leaves it ticked.
    if (mData->sampleMode == kSampleBand)
        ClearSelection();
    const int pixel = mScrollOffset + row;
    if (pixel >= 0 && static_cast<std::size_t>(pixel) < mData->selected.size() &&
        mData->selectable[static_cast<std::size_t>(pixel)])
        mData->selected[static_cast<std::size_t>(pixel)] = !mData->selected[static_cast<std::size_t>(pixel)];
    UpdateWavelengthList();
}

void GSelectWavelengthsDlg::OnScroll()
{
    int position = 0;
    GDialogs::OSGetScrollPosition(mPlatformDialog, kScrollBarID, &position);
    mScrollOffset = position;
    UpdateWavelengthList();
}

void GSelectWavelengthsDlg::OnClearSelection()
{
    ClearSelection();
    UpdateWavelengthList();
}

// Replaces the selection by the pixel of the preview's maximum. It isn't shown in full mode, but
// it is there as a starting point when the user goes on to another mode.
void GSelectWavelengthsDlg::OnFullSpectrumRadio()
{
    // Without this return, clicking the chosen button again would throw the selection away.
    if (mLastMode == kModeFullSpectrum)
        return;
    GDialogs::SetRadioGroup(mPlatformDialog, {kFullSpectrumID, kEventsWithEntryID, kTimeBasedID}, kFullSpectrumID);
    EnableNameRows(false);
    ClearSelection();
    if (mGraph)
        mGraph->SetSelectionRect(GRealRect(), false);
    SelectWavelengthWithMaxValue();
    EnableGraphControls(false);
    // Set before the update, which derives the state of the sample controls from it.
    mLastMode = kModeFullSpectrum;
    UpdateWavelengthList();
}

// Keeps the selection, as OnTimeBasedRadio does, so switching between these two modes loses no
// ticked wavelength.
void GSelectWavelengthsDlg::OnEventsWithEntryRadio()
{
    if (mLastMode == kModeEventsWithEntry)
        return;
    GDialogs::SetRadioGroup(mPlatformDialog, {kFullSpectrumID, kEventsWithEntryID, kTimeBasedID},
                            kEventsWithEntryID);
    EnableNameRows(true);
    EnableGraphControls(true);
    mLastMode = kModeEventsWithEntry;
    UpdateWavelengthList();
}

void GSelectWavelengthsDlg::OnTimeBasedRadio()
{
    if (mLastMode == kModeTimeBased)
        return;
    GDialogs::SetRadioGroup(mPlatformDialog, {kFullSpectrumID, kEventsWithEntryID, kTimeBasedID}, kTimeBasedID);
    EnableNameRows(false);
    EnableGraphControls(true);
    mLastMode = kModeTimeBased;
    UpdateWavelengthList();
}

// Keeps the radio button's caption in step with the typed name. The record's name isn't touched
// until OnOK.
void GSelectWavelengthsDlg::OnColumnNameChange()
{
    if (!mData || mData->columnOptions.size() < 2)
        return;
    std::wstring name;
    GDialogs::OSGetControlText(mPlatformDialog, kNameID, &name);
    SetEntryRadioCaption(name);
}

void GSelectWavelengthsDlg::OnSampleModeCombo()
{
    if (!mData)
        return;
    int index = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kSampleModeID, &index, true);
    if (index < 0)
        return;
    mData->sampleMode = index;
    // A single selected wavelength is kept as the band's centre. None or several can't serve as
    // one, so the preview's maximum takes their place.
    if (index == kSampleBand && CountSelected() != 1)
    {
        ClearSelection();
        SelectWavelengthWithMaxValue();
    }
    UpdateWavelengthList();
}

void GSelectWavelengthsDlg::OnAutoscale()
{
    if (mGraph)
    {
        // The same choice as the application's other autoscale buttons.
        GApplicationBrain* brain = GetAppBrain();
        GDocument* document = brain ? brain->GetDocument() : nullptr;
        mGraph->DoAutoscale(document && document->GetAutoscale() ? 1 : 0, nullptr);
    }
    RepaintGraph();
}

void GSelectWavelengthsDlg::OnZoomIn()
{
    if (mGraph)
        mGraph->ZoomIn(true, true, true);
    RepaintGraph();
}

void GSelectWavelengthsDlg::OnZoomOut()
{
    if (mGraph)
        mGraph->ZoomOut();
    RepaintGraph();
}

// Returns false to keep the dialog open. All checks come before the first write, so a refused OK
// leaves the mode, texts and combine choice in the record as they were.
bool GSelectWavelengthsDlg::OnOK()
{
    if (!mData)
        return false;
    // The record's mode stands when no radio button is checked.
    int mode = mData->collectionMode;
    if (IsChecked(kFullSpectrumID))
        mode = kModeFullSpectrum;
    else if (IsChecked(kTimeBasedID))
        mode = kModeTimeBased;
    else if (IsChecked(kEventsWithEntryID))
        mode = kModeEventsWithEntry;

    std::wstring name;
    GDialogs::OSGetControlText(mPlatformDialog, kNameID, &name);
    // The name is required only against entered values; in the other modes an empty one is stored
    // as it is.
    if (name.empty() && mode == kModeEventsWithEntry)
    {
        GUtils::MessageBoxW(Text(L"ZUZI_SELECT_WAVELENGTHS_EVENT_COLUMN_NAME_EMPTY"));
        GDialogs::OSSetFocus(mPlatformDialog, kNameID);
        return false;
    }
    std::wstring shortName;
    std::wstring units;
    GDialogs::OSGetControlText(mPlatformDialog, kShortNameID, &shortName);
    GDialogs::OSGetControlText(mPlatformDialog, kUnitsID, &units);
    const bool combine = IsChecked(kCombineID);

    // The limit counts channels and not pixels: thirty adjacent pixels are one channel when
    // combined and thirty when not.
    const int channels = static_cast<int>(GetChannelRuns(mData->selected, combine).size());
    const double most = GTextUtils::GetNumberByKey(L"ZUZI_SPECTROMETER_MAX_WAVELENGTHS_NO_WARNING", 11);
    // The limit itself is allowed; with the default of 11, twelve channels are refused.
    if (channels > most)
    {
        std::wstring message = Text(combine ? L"ZUZI_LOTS_OF_WAVELENGTHS_RANGES" : L"ZUZI_LOTS_OF_WAVELENGTHS");
        message = Replace(message, L"ZUZI_LOTS_OF_WAVELENGTHS_SUB", GTextUtils::ConvertIntToString(channels));
        message = Replace(message, L"ZUZI_LOTS_OF_WAVELENGTHS_MAX_SUB",
                          GTextUtils::ConvertNumberToString(most, -1, 0, false));
        GUtils::MessageBoxW(message);
        return false;
    }
    // The selection and sample mode are missing here because the handlers have already written
    // them to the record.
    mData->collectionMode = mode;
    mData->columnName = name;
    mData->columnShortName = shortName;
    mData->columnUnits = units;
    mData->combineContiguous = combine;
    return true;
}

void GSelectWavelengthsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GSelectWavelengthsDlg::HandleHostedPageElementMouseEventAfter(const GXMouseEvent& event,
                                                                   GXMouseResponder* element)
{
    auto* graph = dynamic_cast<GUIGraph2D*>(element);
    if (!GUtils::Assert(graph != nullptr, __FILE__, "GSelectWavelengthsDlg::HandleHostedPageElementMouseEventAfter",
                        __LINE__) ||
        !mData)
        return;
    // A click ends with the release of the left button (this platform's
    // release carries no click count); moves and presses do nothing.
    if (IsFull() || event.button != 1 || event.buttonDown || event.clickCount > 1)
        return;

    int found = -1;
    const bool band = mData->sampleMode == kSampleBand;
    // Band mode takes the nearest wavelength even while a rectangle is active, because it can hold
    // only one.
    if (!graph->IsSelectionActive() || band)
    {
        const GRealPoint point = graph->LocalToData(event.position, false);
        // Clicks outside the plotted range, such as on the axes, are ignored instead of snapping
        // to the nearest end.
        if (!GUtils::IsBetween(graph->GetXMin(), point.x, graph->GetXMax()) ||
            !GUtils::IsBetween(graph->GetYMin(), point.y, graph->GetYMax()))
            return;
        double nearest = INFINITY;
        // With fewer than two value lists the wavelengths stand in for the preview values, so the
        // finite test below still has something to read.
        const std::vector<double>& preview = mData->valueLists.size() >= 2 ? mData->valueLists[1] : mData->wavelengths;
        for (std::size_t i = 0; i < mData->wavelengths.size() && i < preview.size(); ++i)
        {
            // A pixel without a finite preview value has no point on the curve to click on.
            if (!std::isfinite(preview[i]))
                continue;
            const double distance = std::fabs(mData->wavelengths[i] - point.x);
            // The strict comparison keeps the earlier pixel on a tie: a click at 401 between 400
            // and 402 picks 400.
            if (distance < nearest)
            {
                nearest = distance;
                found = static_cast<int>(i);
            }
        }
        if (found < 0)
            return;
        // A pixel that can't be selected is left alone and the earlier selection stays, but the
        // list still scrolls to it.
        if (mData->selectable[static_cast<std::size_t>(found)])
        {
            if (band)
                ClearSelection();
            mData->selected[static_cast<std::size_t>(found)] = true;
        }
    }
    else
    {
        if (!GUtils::Assert(mData->labels.size() == mData->selected.size(), __FILE__,
                            "GSelectWavelengthsDlg::HandleHostedPageElementMouseEventAfter", __LINE__))
            return;
        const GRealRect rect = graph->GetSelectionRect();
        // The edges are put in order first, since the rectangle's left may be greater than its
        // right.
        const double left = std::min(rect.left, rect.right);
        const double right = std::max(rect.left, rect.right);
        // Adds to what is already selected, with both edges included, and remembers the first
        // pixel hit for scrolling.
        for (std::size_t i = 0; i < mData->selected.size() && i < mData->wavelengths.size(); ++i)
            if (mData->selectable[i] && mData->wavelengths[i] >= left && mData->wavelengths[i] <= right)
            {
                mData->selected[i] = true;
                if (found < 0)
                    found = static_cast<int>(i);
            }
    }
    if (found >= 0)
        ScrollTo(found);
    UpdateWavelengthList();
}
