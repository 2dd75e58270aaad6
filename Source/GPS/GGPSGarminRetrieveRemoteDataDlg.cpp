/*
 * Keeps the dialog's picking state as two parallel lists, names and chosen flags, with a window of
 * ten rows that starts at the scroll offset. Initialize settles the kind, and a change of kind
 * goes through ResetSelection, which reloads the names and clears the flags. Clicks and scrolling
 * change the flags or the offset first and then call UpdateRows, which paints the controls from
 * that state. StoreSelection turns the flags into indexes in the borrowed record. Initialize has
 * to run first, as it supplies the record, the window and the row IDs.
 */
#include "GGPSGarminRetrieveRemoteDataDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GUtils.h"
#include "SGPSRetrieveSelection.h"

#include <algorithm>

namespace
{
// The pointer leads into the record itself, so it holds only while the record's lists do. An
// unknown kind gives null, which ResetSelection checks for.
const std::vector<std::wstring>* NamesOfKind(const SGPSRetrieveSelection& selection, int kind)
{
    switch (kind)
    {
    case SGPSRetrieveSelection::kWaypoints:
        return &selection.waypointNames;
    case SGPSRetrieveSelection::kRoutes:
        return &selection.routeNames;
    case SGPSRetrieveSelection::kTracks:
        return &selection.trackNames;
    default:
        return nullptr;
    }
}
} // namespace

void GGPSGarminRetrieveRemoteDataDlg::Initialize(GXPlatformWindow* window, SGPSRetrieveSelection* selection)
{
    mPlatformDialog = window;
    mSelection = selection;
    // Emptied first so that a second Initialize does not append another ten IDs, since UpdateRows
    // walks these lists by their size. The check boxes get 2096 to 2105, the radio buttons 2106 to
    // 2115.
    mCheckBoxIDs.clear();
    mRadioButtonIDs.clear();
    for (int row = 0; row < kVisibleRows; ++row)
    {
        mCheckBoxIDs.push_back(kFirstCheckBoxID + row);
        mRadioButtonIDs.push_back(kFirstRadioButtonID + row);
    }
    if (!GUtils::Assert(mSelection != nullptr, __FILE__, "GGPSGarminRetrieveRemoteDataDlg::Initialize", __LINE__))
        return;
    SGPSRetrieveSelection& record = *mSelection;
    const bool waypoints = !record.waypointNames.empty();
    const bool routes = !record.routeNames.empty();
    const bool tracks = !record.trackNames.empty();
    // A record asking for tracks needs no test of its own, as tracks come first in the fallback
    // anyway. A record asking for routes that has only waypoints and tracks ends up on tracks.
    // With no names at all, waypoints stays and the assertion reports it.
    int kind = SGPSRetrieveSelection::kWaypoints;
    if ((record.kind == SGPSRetrieveSelection::kWaypoints && waypoints) ||
        (record.kind == SGPSRetrieveSelection::kRoutes && routes))
        kind = record.kind;
    else if (tracks)
        kind = SGPSRetrieveSelection::kTracks;
    else if (waypoints)
        kind = SGPSRetrieveSelection::kWaypoints;
    else if (routes)
        kind = SGPSRetrieveSelection::kRoutes;
    else
        GUtils::Assert(false, __FILE__, "GGPSGarminRetrieveRemoteDataDlg::Initialize", __LINE__);
    // Written back because ShowSeveralHint, ResetSelection and IsMultipleSelection read the kind
    // from the record, not from the buttons.
    record.kind = kind;

    GDialogs::OSSetButtonChecked(mPlatformDialog, kWaypointsID, kind == SGPSRetrieveSelection::kWaypoints);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kRoutesID, kind == SGPSRetrieveSelection::kRoutes);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kTracksID, kind == SGPSRetrieveSelection::kTracks);
    ShowSeveralHint();
    GDialogs::OSEnableControl(mPlatformDialog, kWaypointsID, waypoints);
    GDialogs::OSEnableControl(mPlatformDialog, kRoutesID, routes);
    GDialogs::OSEnableControl(mPlatformDialog, kTracksID, tracks);
    ResetSelection();
}

void GGPSGarminRetrieveRemoteDataDlg::ShowSeveralHint()
{
    GDialogs::OSShowControl(mPlatformDialog, kSeveralHintID,
                            mSelection && mSelection->kind == SGPSRetrieveSelection::kWaypoints);
}

void GGPSGarminRetrieveRemoteDataDlg::ResetSelection()
{
    if (!mSelection)
        return;
    const std::vector<std::wstring>* names = NamesOfKind(*mSelection, mSelection->kind);
    if (!GUtils::Assert(names != nullptr, __FILE__, "GGPSGarminRetrieveRemoteDataDlg::ResetSelection", __LINE__))
        return;
    mNames = *names;
    // One flag per name, so an index valid for one list is valid for the other.
    mSelected.assign(mNames.size(), false);
    mScrollOffset = 0;
    // The range ends at the last index, not at the last full page: with 25 names it is 0 to 24,
    // and offset 24 fills one row and hides nine. An empty list gives 0 to 0 instead of ending at
    // -1.
    GDialogs::OSSetScrollRange(mPlatformDialog, kScrollBarID, 0,
                               std::max(static_cast<int>(mNames.size()) - 1, 0), kVisibleRows);
    GDialogs::OSSetScrollPosition(mPlatformDialog, kScrollBarID, 0);
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, false);
    UpdateRows();
}

bool GGPSGarminRetrieveRemoteDataDlg::IsMultipleSelection() const
{
    // An empty waypoint list does not count as multiple, so both selection buttons go grey.
    return mSelection && mSelection->kind == SGPSRetrieveSelection::kWaypoints &&
           !mSelection->waypointNames.empty();
}

void GGPSGarminRetrieveRemoteDataDlg::UpdateRows()
{
    if (!mSelection)
        return;
    const bool several = IsMultipleSelection();
    GDialogs::OSEnableControl(mPlatformDialog, kSelectAllID, several);
    GDialogs::OSEnableControl(mPlatformDialog, kClearSelectionID, several);
    const std::vector<int>& active = several ? mCheckBoxIDs : mRadioButtonIDs;
    const std::vector<int>& other = several ? mRadioButtonIDs : mCheckBoxIDs;
    // The other set is hidden on each redraw, since the kind may have changed since the last one.
    for (const int id : other)
    {
        GDialogs::OSShowControl(mPlatformDialog, id, false);
        GDialogs::OSEnableControl(mPlatformDialog, id, false);
    }
    for (std::size_t row = 0; row < active.size(); ++row)
    {
        // With offset 20, row 3 shows name 23; with 25 names, rows 5 to 9 have none and are
        // hidden.
        const std::size_t index = static_cast<std::size_t>(mScrollOffset) + row;
        const bool exists = index < mNames.size();
        if (exists)
        {
            GDialogs::OSSetControlText(mPlatformDialog, active[row], mNames[index]);
            GDialogs::OSSetButtonChecked(mPlatformDialog, active[row], mSelected[index]);
        }
        GDialogs::OSShowControl(mPlatformDialog, active[row], exists);
        GDialogs::OSEnableControl(mPlatformDialog, active[row], exists);
    }
    GDialogs::OSShowControl(mPlatformDialog, kScrollBarID, mNames.size() > static_cast<std::size_t>(kVisibleRows));
}

void GGPSGarminRetrieveRemoteDataDlg::EnableOK()
{
    // Looks at all flags, so a name chosen and then scrolled out of view still keeps OK enabled.
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, std::find(mSelected.begin(), mSelected.end(), true) !=
                                                          mSelected.end());
}

void GGPSGarminRetrieveRemoteDataDlg::OnSelectAll()
{
    if (!IsMultipleSelection())
        return;
    std::fill(mSelected.begin(), mSelected.end(), true);
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, true);
    UpdateRows();
}

void GGPSGarminRetrieveRemoteDataDlg::OnClearSelection()
{
    if (!IsMultipleSelection())
        return;
    std::fill(mSelected.begin(), mSelected.end(), false);
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, false);
    UpdateRows();
}

void GGPSGarminRetrieveRemoteDataDlg::OnWaypoints()
{
    if (!mSelection)
        return;
    // The kind must be stored before the two calls below, because both read it from the record.
    mSelection->kind = SGPSRetrieveSelection::kWaypoints;
    ShowSeveralHint();
    ResetSelection();
}

void GGPSGarminRetrieveRemoteDataDlg::OnRoutes()
{
    if (!mSelection)
        return;
    mSelection->kind = SGPSRetrieveSelection::kRoutes;
    ShowSeveralHint();
    ResetSelection();
}

void GGPSGarminRetrieveRemoteDataDlg::OnTracks()
{
    if (!mSelection)
        return;
    mSelection->kind = SGPSRetrieveSelection::kTracks;
    ShowSeveralHint();
    ResetSelection();
}

void GGPSGarminRetrieveRemoteDataDlg::OnItemCheck(int row)
{
    if (!mSelection)
        return;
    const int index = mScrollOffset + row;
    // A click on a hidden row, or one the window sends late, chooses nothing.
    if (row < 0 || row >= kVisibleRows || index >= static_cast<int>(mSelected.size()))
        return;
    // Routes and tracks allow one choice: with all flags cleared, the toggle below sets the
    // clicked one, so clicking it again keeps it chosen. A waypoint's flag simply flips.
    if (mSelection->kind != SGPSRetrieveSelection::kWaypoints)
        std::fill(mSelected.begin(), mSelected.end(), false);
    mSelected[static_cast<std::size_t>(index)] = !mSelected[static_cast<std::size_t>(index)];
    EnableOK();
    UpdateRows();
}

void GGPSGarminRetrieveRemoteDataDlg::OnScroll()
{
    int position = mScrollOffset;
    GDialogs::OSGetScrollPosition(mPlatformDialog, kScrollBarID, &position);
    // The window keeps the position within the range; a stale one is held
    // to the names.
    const int last = std::max(static_cast<int>(mNames.size()) - 1, 0);
    // The upper bound is at least 0 even without names; std::clamp requires that it not be below
    // the lower one.
    mScrollOffset = std::clamp(position, 0, last);
    UpdateRows();
}

bool GGPSGarminRetrieveRemoteDataDlg::StoreSelection()
{
    if (!mSelection)
        return false;
    // Cleared first so that indexes from an earlier run do not remain. The indexes count from the
    // start of the chosen kind's list, whatever the scroll offset.
    mSelection->selected.clear();
    for (std::size_t index = 0; index < mSelected.size(); ++index)
        if (mSelected[index])
            mSelection->selected.push_back(static_cast<int>(index));
    return true;
}

void GGPSGarminRetrieveRemoteDataDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
