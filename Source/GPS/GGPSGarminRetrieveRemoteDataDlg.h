// The dialog in which the user picks what to download from a Garmin
// receiver: its waypoints (several at once), or one route or one track.
// The names show ten at a time beside a scroll bar, as check boxes for the
// waypoints and as radio buttons otherwise; OK is enabled exactly while a
// name is chosen, and stores the chosen indexes into the record.
#pragma once

#include "GXPlatformDlg.h"

#include <string>
#include <vector>

struct SGPSRetrieveSelection;

class GGPSGarminRetrieveRemoteDataDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2959,
        kHelpTopic = 96,
        kWaypointsID = 2121,
        kTracksID = 2120,
        kRoutesID = 2116,
        kSelectAllID = 2118,
        kClearSelectionID = 2095,
        kSeveralHintID = 2119,
        kFirstCheckBoxID = 2096,
        kFirstRadioButtonID = 2106,
        kScrollBarID = 2117,
        kHelpButtonID = 2153,
        kOKID = 1,
        kCancelID = 2,
        kVisibleRows = 10
    };

    GGPSGarminRetrieveRemoteDataDlg() = default;
    ~GGPSGarminRetrieveRemoteDataDlg() override = default;

    // The record is borrowed for the run; it must name something. The kind
    // shown first is the record's when it has names, else tracks, waypoints
    // or routes, the first that has any.
    void Initialize(GXPlatformWindow* window, SGPSRetrieveSelection* selection);
    // Nothing chosen, the names of the record's kind shown from the top.
    void ResetSelection();
    // The rows, the selection buttons and the scroll bar redrawn.
    void UpdateRows();
    // Waypoints only: every name chosen / none.
    void OnSelectAll();
    void OnClearSelection();
    // A kind chosen: the selection starts afresh.
    void OnWaypoints();
    void OnRoutes();
    void OnTracks();
    // A click on row 0 to 9.
    void OnItemCheck(int row);
    // The scroll bar moved: the rows follow its position.
    void OnScroll();
    // The chosen indexes, ascending, into the record; true.
    bool StoreSelection();
    bool OnOK() override { return StoreSelection(); }
    void OnHelp() override;

    int GetScrollOffset() const { return mScrollOffset; }
    const std::vector<bool>& GetSelectedFlags() const { return mSelected; }

private:
    // Several names may be chosen: waypoints, and there are some.
    bool IsMultipleSelection() const;
    void ShowSeveralHint();
    void EnableOK();

    SGPSRetrieveSelection* mSelection = nullptr;
    std::vector<std::wstring> mNames;
    std::vector<bool> mSelected;
    int mScrollOffset = 0;
    std::vector<int> mCheckBoxIDs;
    std::vector<int> mRadioButtonIDs;
};
