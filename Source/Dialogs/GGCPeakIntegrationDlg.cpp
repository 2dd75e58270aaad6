/*
 * Lets the user mark and edit chromatogram peaks on a preview graph. A drag leaves an x selection,
 * OnAdd turns that into a peak, and a later press on the peak selects it for renaming, splitting
 * or deletion. The pointers mSelected and mLastAdded decide which peak the text fields belong to,
 * while mMode decides which controls work. Listed peaks also hang on the temporary objects while
 * the dialog runs, so they must be taken off there before they are deleted or handed back. OnOK
 * passes the list to the record; OnCancel deletes the peaks in mCreated.
 */
#include "GGCPeakIntegrationDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXMouseEvent.h"
#include "SGCPeakIntegralSummaryOptions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace
{
const wchar_t* const kOneColumnMessage = L"Should only be one column for the graph in this dialogue";
const wchar_t* const kDataArea = L"GXE_Graph2DDataArea";

// Looked up afresh on each use. It is null when there is no application brain, so OnDelete and
// Cleanup check it before they touch a peak.
GTemporaryObjects* Holder()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetTemporaryObjects() : nullptr;
}

std::wstring Fixed(double value, int places)
{
    return GTextUtils::ConvertNumberToString(value, places, 1, false);
}
} // namespace

// Returns 0 for "no column": the preview is missing, or it plots none or more than one. Callers
// must test for 0 before they look the column up.
int GGCPeakIntegrationDlg::PlottedColumn() const
{
    // Without a preview (its graph was gone) there is nothing to mark.
    if (!mPreviewGraph)
        return 0;
    const std::vector<int> columns = mPreviewGraph->GetPlottedColumnIDsOfType68(false);
    if (!GUtils::Assert(columns.size() == 1, __FILE__, "GGCPeakIntegrationDlg::PlottedColumn", __LINE__,
                        kOneColumnMessage))
        return 0;
    return columns.front();
}

bool GGCPeakIntegrationDlg::HasSelectedRange() const
{
    if (!mPreviewGraph || !mPreviewGraph->IsSelectionActive())
        return false;
    const GRealRect selection = mPreviewGraph->GetSelectionRect();
    // A selection without width, say from 3 to 3, cannot hold a peak. One with its ends reversed
    // still counts, because only equal ends are ruled out.
    return selection.left != selection.right;
}

void GGCPeakIntegrationDlg::RedrawPreview()
{
    if (mPreviewGraph)
        mPreviewGraph->InvalidateAndRedraw();
    GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
}

void GGCPeakIntegrationDlg::Initialize(GXPlatformWindow* window, SGCPeakIntegralSummaryOptions* options,
                                       GUIGraph2D* previewGraph)
{
    mPlatformDialog = window;
    mOptions = options;
    mPreviewGraph = previewGraph;
    if (mPreviewGraph)
        mPreviewGraph->SetDrawRainbow(false);
    mMode = kModeNone;
    mLastAdded = nullptr;
    mSelected = nullptr;

    const int columnID = PlottedColumn();
    // A column ID alone is not enough, since the column behind it may have been deleted. Without a
    // live column the peaks stay in the record and the dialog's list gets none of them.
    if (mOptions && columnID != 0 && GStdObject::GetObjectPtrFromID(columnID))
    {
        for (GUIHelperDataGCPeakIntegral* peak : mOptions->peaks)
        {
            if (!peak)
                continue;
            // The peak keeps its own range on the preview.
            peak->SetInitialized(true);
            mPreviewGraph->AddHelperDataObjectWithOffset(peak, columnID);
            mPeaks.push_back(peak);
        }
        // From here mPeaks is the only list of these peaks; OnOK writes it back to the record.
        mOptions->peaks.clear();
    }
    ShowPeakInfo(nullptr);
    UpdateButtons();
}

// Shared by OnAdd and OnSplit. The preview's selection must already cover the wanted range when
// this is called, and the new peak is recorded in mCreated but not in mPeaks, which is left to the
// caller.
GUIHelperDataGCPeakIntegral* GGCPeakIntegrationDlg::AddPeakFromSelection()
{
    const char* const kFunction = "GGCPeakIntegrationDlg::AddPeakFromSelection";
    const int columnID = PlottedColumn();
    if (columnID == 0 || !GStdObject::GetObjectPtrFromID(columnID))
        return nullptr;
    GStdObject* object = GDocument::CreateGUIObjectOfType(kPeakType, nullptr);
    auto* peak = dynamic_cast<GUIHelperDataGCPeakIntegral*>(object);
    // The cast gives null both when nothing was created and when the object has another type.
    // Deleting the object covers both cases, as deleting null does nothing.
    if (!GUtils::Assert(peak != nullptr, __FILE__, kFunction, __LINE__))
    {
        delete object;
        return nullptr;
    }
    mCreated.push_back(peak);
    // Counts the list before the caller appends the peak: with three peaks listed the new one gets
    // number 4, and the %d in the default name becomes 4 as well.
    const auto number = static_cast<std::uint16_t>(mPeaks.size() + 1);
    peak->SetPeakNumber(number);
    std::wstring name = GTextUtils::GetStringByKey(L"ZUZI_GCPEAKINTEGRATION_DEFAULT_COMPOUND_NAME");
    GTextUtils::ReplaceAllInPlace(name, L"%d", std::to_wstring(number));
    peak->SetCompoundName(name);
    // Not yet initialised: the peak takes the preview's selection as its range.
    mPreviewGraph->AddHelperDataObjectWithOffset(peak, columnID);
    SetMode(kModeAdded);
    return peak;
}

void GGCPeakIntegrationDlg::OnAdd()
{
    // Pending edits reach the peak they were typed for.
    StoreCompoundName();
    StorePeakNumber();
    // Checked after the pending edits are stored, so these are kept even when there is nothing to
    // add.
    if (!HasSelectedRange())
        return;
    GUIHelperDataGCPeakIntegral* peak = AddPeakFromSelection();
    if (!GUtils::Assert(peak != nullptr, __FILE__, "GGCPeakIntegrationDlg::OnAdd", __LINE__))
        return;
    RedrawPreview();
    // Appended before ShowPeakInfo, because the percentage shown there is taken over the whole
    // list and has to include the new peak.
    mPeaks.push_back(peak);
    ShowPeakInfo(peak);
    mLastAdded = peak;
    // Cleared only now, since the peak took its range from this selection.
    mPreviewGraph->SetSelectionRect(GRealRect(), false);
}

// Deletes the selected peak, or its whole group if it was split. Pieces belong together when they
// share the leftmost or the rightmost peak, so removing the middle one of A, B and C, whose ends
// are A and C, removes all three.
void GGCPeakIntegrationDlg::OnDelete()
{
    if (!mSelected)
        return;
    GTemporaryObjects* holder = Holder();
    if (!GUtils::Assert(holder != nullptr, __FILE__, "GGCPeakIntegrationDlg::OnDelete", __LINE__))
        return;
    GUIHelperDataGCPeakIntegral* const selected = mSelected;
    GUIHelperDataGCPeakIntegral* const leftmost = selected->GetLeftmostPeak();
    GUIHelperDataGCPeakIntegral* const rightmost = selected->GetRightmostPeak();
    const bool group = leftmost != rightmost;
    // Decided before any deletion: a deleted peak's group references no
    // longer resolve.
    std::vector<GUIHelperDataGCPeakIntegral*> doomed;
    for (GUIHelperDataGCPeakIntegral* peak : mPeaks)
    {
        if (peak == selected ||
            (group && (peak->GetLeftmostPeak() == leftmost || peak->GetRightmostPeak() == rightmost)))
        {
            doomed.push_back(peak);
            if (!group)
                break;
        }
    }
    // Dropped before the loop so that no member points at a deleted peak when SetMode and
    // ShowPeakInfo run below.
    mSelected = nullptr;
    for (GUIHelperDataGCPeakIntegral* peak : doomed)
    {
        // The last added peak can be a piece of the group, and EditedPeak would otherwise still
        // return it.
        if (mLastAdded == peak)
            mLastAdded = nullptr;
        std::erase(mPeaks, peak);
        std::erase(mCreated, peak);
        // The holder finds the peak by its ID, so this has to come before the delete.
        holder->RemoveChildByID(peak->GetID());
        delete peak;
    }
    SetMode(kModeNone);
    ShowPeakInfo(nullptr);
}

// Cuts the selected peak at its marker. A peak from 2 to 5 with the marker at 3 keeps 2 to 3, and
// a new peak takes 3 to 5. The original stays the left piece and remains in its place in the list.
void GGCPeakIntegrationDlg::OnSplit()
{
    const char* const kFunction = "GGCPeakIntegrationDlg::OnSplit";
    if (!GUtils::Assert(mSelected != nullptr, __FILE__, kFunction, __LINE__))
        return;
    GUIHelperDataGCPeakIntegral* const peak = mSelected;
    const double x = peak->GetMarkerX();
    // Read before SetRange shortens the peak, because the new piece needs the old end.
    const double oldMaximum = peak->GetRangeMax();
    // A split needs a point inside the peak; without one the halves would
    // be empty or reversed.
    if (std::isnan(x) || !(x > std::min(peak->GetRangeMin(), oldMaximum) && x < std::max(peak->GetRangeMin(), oldMaximum)))
        return;
    peak->SetRange(peak->GetRangeMin(), x, peak->GetTraceColumnID());

    const GRealRect yRange = mPreviewGraph->GetDataRange();
    // AddPeakFromSelection takes its range from the selection, so the right part is selected in
    // code over the full height of the data.
    mPreviewGraph->SetSelectionRect(GRealRect(x, yRange.top, oldMaximum, yRange.bottom), false);
    GUIHelperDataGCPeakIntegral* half = AddPeakFromSelection();
    if (!GUtils::Assert(half != nullptr, __FILE__, kFunction, __LINE__))
        return;

    // Links the new piece into the group. If the peak was itself the right end, the new piece
    // becomes the right end for it and for the others that named it. If a piece further right was
    // the end, that one stays the end and the new piece just refers to it.
    half->SetLeftmostPeak(peak->GetLeftmostPeak());
    GUIHelperDataGCPeakIntegral* const oldRightmost = peak->GetRightmostPeak();
    if (oldRightmost != peak)
        half->SetRightmostPeak(oldRightmost);
    else
        peak->SetRightmostPeak(half);
    for (GUIHelperDataGCPeakIntegral* other : mPeaks)
        if (other->GetRightmostPeak() == peak && other != peak)
            other->SetRightmostPeak(half);

    // Both ranges and the group links are final here. The areas have to be renewed before
    // ShowPeakInfo adds them up.
    peak->UpdateCalculation();
    half->UpdateCalculation();
    mPeaks.push_back(half);
    RedrawPreview();
    ShowPeakInfo(peak);
    mPreviewGraph->SetSelectionRect(GRealRect(), false);
    SetMode(kModeNone);
}

void GGCPeakIntegrationDlg::OnZoomIn()
{
    if (!mPreviewGraph)
        return;
    mPreviewGraph->ZoomIn(true, true, true);
    GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
}

void GGCPeakIntegrationDlg::OnZoomOut()
{
    if (!mPreviewGraph)
        return;
    mPreviewGraph->ZoomOut();
    GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
}

void GGCPeakIntegrationDlg::OnAutoscale()
{
    if (!mPreviewGraph)
        return;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    // Passes 1 only if a document exists and has autoscale switched on, otherwise 0.
    mPreviewGraph->DoAutoscale(document && document->GetAutoscale() ? 1 : 0, nullptr);
    GDialogs::OSInvalidateControl(mPlatformDialog, kGraphButtonID);
}

GUIHelperDataGCPeakIntegral* GGCPeakIntegrationDlg::EditedPeak() const
{
    // The selected peak goes before the last added one. Null means that the fields belong to no
    // peak, and the store methods then do nothing.
    return mSelected ? mSelected : mLastAdded;
}

void GGCPeakIntegrationDlg::StorePeakNumber()
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kPeakNumberID, &text);
    GUIHelperDataGCPeakIntegral* peak = EditedPeak();
    // An empty field keeps the old number. ShowPeakInfo empties the fields when no peak is shown,
    // so an empty text must not count as an edit.
    if (text.empty() || !peak)
        return;
    peak->SetPeakNumber(static_cast<std::uint16_t>(GTextUtils::ConvertStringToInteger(text)));
}

void GGCPeakIntegrationDlg::StoreCompoundName()
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kCompoundID, &text);
    GUIHelperDataGCPeakIntegral* peak = EditedPeak();
    if (text.empty() || !peak)
        return;
    peak->SetCompoundName(text);
}

// The one place where mMode changes after Initialize. It keeps the number and name fields, the
// buttons and the drawing in step with the mode, so set the mode through here.
void GGCPeakIntegrationDlg::SetMode(int mode)
{
    mMode = mode;
    const bool editable = mode != kModeNone;
    GDialogs::OSEnableControl(mPlatformDialog, kPeakNumberID, editable);
    GDialogs::OSEnableControl(mPlatformDialog, kCompoundID, editable);
    UpdateButtons();
    RedrawPreview();
}

// Add depends on the graph's selection and not only on the mode, so this must run again when that
// selection changes. In kModeAdded neither branch applies and the three buttons keep their state.
void GGCPeakIntegrationDlg::UpdateButtons()
{
    if (mMode == kModeNone)
    {
        GDialogs::OSEnableControl(mPlatformDialog, kAddID, HasSelectedRange());
        GDialogs::OSEnableControl(mPlatformDialog, kSplitID, false);
        GDialogs::OSEnableControl(mPlatformDialog, kRemoveID, false);
    }
    else if (mMode == kModeSelected)
    {
        GDialogs::OSEnableControl(mPlatformDialog, kAddID, false);
        GDialogs::OSEnableControl(mPlatformDialog, kSplitID, true);
        GDialogs::OSEnableControl(mPlatformDialog, kRemoveID, true);
    }
}

// Does not restore a peak selected earlier. Call DeselectPeak first, or that one keeps its
// highlight.
void GGCPeakIntegrationDlg::SelectPeak(GUIHelperDataGCPeakIntegral* peak)
{
    mLastAdded = nullptr;
    mSelected = peak;
    if (peak)
    {
        peak->SetFillWithBackgroundColor(true);
        peak->SetBackgroundColor(GXColor::GetStandardColor(kSelectedColor));
    }
    SetMode(kModeSelected);
    ShowPeakInfo(peak);
}

void GGCPeakIntegrationDlg::DeselectPeak()
{
    if (mSelected)
    {
        mSelected->SetFillWithBackgroundColor(false);
        mSelected->SetBackgroundColor(GXColor::GetStandardColor(kDeselectedColor));
        // NaN stands for "no click point"; OnSplit refuses to cut a peak with such a marker.
        mSelected->SetMarkerX(std::numeric_limits<double>::quiet_NaN());
        mSelected = nullptr;
    }
    SetMode(kModeNone);
}

void GGCPeakIntegrationDlg::ShowPeakInfo(GUIHelperDataGCPeakIntegral* peak)
{
    if (!peak)
    {
        for (int id : {kCompoundID, kPeakNumberID, kAreaID, kRetentionTimeID, kPercentAreaID})
            GDialogs::OSSetControlText(mPlatformDialog, id, std::wstring());
        return;
    }
    GDialogs::OSSetControlText(mPlatformDialog, kCompoundID, peak->GetCompoundName());
    GDialogs::OSSetControlText(mPlatformDialog, kPeakNumberID, std::to_wstring(peak->GetPeakNumber()));
    const double area = peak->CalculateIntegral();
    GDialogs::OSSetControlText(mPlatformDialog, kAreaID, Fixed(area, 2));
    GDialogs::OSSetControlText(mPlatformDialog, kRetentionTimeID, Fixed(peak->GetPeakMaximum().x, 3));
    // The percentage refers to the sum over the listed peaks: areas of 30 and 10 give 25.00 for
    // the second. If the sum is zero the peak's own area takes its place, so a nonzero area shows
    // as 100 percent.
    double total = 0.0;
    for (GUIHelperDataGCPeakIntegral* each : mPeaks)
        total += each->CalculateIntegral();
    if (total == 0.0)
        total = area;
    GDialogs::OSSetControlText(mPlatformDialog, kPercentAreaID, Fixed(area / total * 100.0, 2));
}

void GGCPeakIntegrationDlg::Cleanup()
{
    GTemporaryObjects* holder = Holder();
    if (!GUtils::Assert(holder != nullptr, __FILE__, "GGCPeakIntegrationDlg::Cleanup", __LINE__))
        return;
    for (GUIHelperDataGCPeakIntegral* peak : mPeaks)
        holder->RemoveChildByID(peak->GetID());
}

bool GGCPeakIntegrationDlg::OnOK()
{
    // Takes the highlight and the marker off the peak, so that it goes back to the record without
    // traces of the selection.
    DeselectPeak();
    Cleanup();
    StorePeakNumber();
    StoreCompoundName();
    if (mOptions)
        mOptions->peaks = mPeaks;
    // These peaks now belong to the record. With the list empty, OnCancel has nothing of theirs to
    // delete.
    mCreated.clear();
    return true;
}

void GGCPeakIntegrationDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GGCPeakIntegrationDlg::OnCancel()
{
    // Has to run before the deletions, as it asks each listed peak for its ID.
    Cleanup();
    // Off the temporary objects the peaks made here belong to nobody; the
    // caller's undo brings back the graph's own.
    for (GUIHelperDataGCPeakIntegral* peak : mCreated)
    {
        std::erase(mPeaks, peak);
        delete peak;
    }
    mCreated.clear();
    mSelected = nullptr;
    mLastAdded = nullptr;
}

bool GGCPeakIntegrationDlg::HandleHostedPageElementMouseEvent(const GXMouseEvent& event, GXMouseResponder*)
{
    const bool press = event.button == 1 && event.buttonDown;
    const bool release = event.button == 1 && !event.buttonDown;
    if (!press && !release)
        return false;
    if (!mPreviewGraph)
        return false;
    const double x = mPreviewGraph->LocalToData(event.position, false).x;
    GUIHelperDataGCPeakIntegral* hit = nullptr;
    // The first peak in list order wins where ranges overlap.
    for (GUIHelperDataGCPeakIntegral* peak : mPeaks)
        if (GUtils::IsBetween(peak->GetRangeMin(), x, peak->GetRangeMax()))
        {
            hit = peak;
            break;
        }
    if (!press || mMode < kModeNone || mMode > kModeSelected)
        return false;
    // A press outside the data area, for instance on an axis, empties the fields but keeps the
    // selection and the mode.
    if (event.areaName != kDataArea)
    {
        ShowPeakInfo(nullptr);
        return false;
    }
    // Comes before the new marker is set. On a second press on the same peak it would otherwise
    // wipe the fresh x with NaN.
    DeselectPeak();
    if (hit)
    {
        SelectPeak(hit);
        hit->SetMarkerX(x);
        return true;
    }
    mLastAdded = nullptr;
    return false;
}

void GGCPeakIntegrationDlg::HandleHostedPageElementMouseEventAfter(const GXMouseEvent& event, GXMouseResponder*)
{
    // The graph has handled the release by now, so its selection is up to date. The press before
    // it had set kModeNone, in which UpdateButtons enables Add for a selection with width.
    if (event.button == 1 && !event.buttonDown && HasSelectedRange())
        UpdateButtons();
}
