// The peak integration dialog of a gas chromatogram: on a preview of the
// graph the user marks peaks from x selections, selects, renames,
// renumbers, splits and removes them and reads their areas. The peaks live
// on the preview (among the temporary objects) while the dialog runs; OK
// hands the list back in the record, Cancel deletes the peaks the dialog
// made (the caller's undo restores the graph's own).
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

class GUIGraph2D;
class GUIHelperDataGCPeakIntegral;
struct SGCPeakIntegralSummaryOptions;

class GGCPeakIntegrationDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2958,
        kAutoscaleID = 1703,
        kZoomInID = 1762,
        kZoomOutID = 1763,
        kGraphButtonID = 2023,
        kAddID = 2024,
        kRemoveID = 2025,
        kPercentAreaID = 2027,
        kAreaID = 2028,
        kCompoundID = 2029,
        kPeakNumberID = 2030,
        kRetentionTimeID = 2031,
        kSplitID = 2032,
        kHelpTopic = 155,
        kPeakType = 86,
        kSelectedColor = 44,
        kDeselectedColor = 41
    };
    // Nothing selected, a peak just added, a peak selected.
    enum Mode : int
    {
        kModeNone = 0,
        kModeAdded = 1,
        kModeSelected = 2
    };

    GGCPeakIntegrationDlg() = default;
    // The peaks belong to the caller's record or were deleted by then.
    ~GGCPeakIntegrationDlg() override = default;

    // The record and the preview are borrowed. The record's peaks move onto
    // the preview and into the dialog's list.
    void Initialize(GXPlatformWindow* window, SGCPeakIntegralSummaryOptions* options, GUIGraph2D* previewGraph);
    // A new peak over the preview's selection, numbered after the list; the
    // caller appends it. Null when the column is gone.
    GUIHelperDataGCPeakIntegral* AddPeakFromSelection();

    void OnAdd();
    // The selected peak, with every piece of its group.
    void OnDelete();
    // The selected peak split at the x it was last clicked.
    void OnSplit();
    void OnZoomIn();
    void OnZoomOut();
    void OnAutoscale();
    void StorePeakNumber();
    void StoreCompoundName();

    void SetMode(int mode);
    void UpdateButtons();
    void SelectPeak(GUIHelperDataGCPeakIntegral* peak);
    void DeselectPeak();
    // Null empties the fields.
    void ShowPeakInfo(GUIHelperDataGCPeakIntegral* peak);
    // Takes the dialog's peaks off the temporary objects, which would
    // otherwise delete them with the preview.
    void Cleanup();

    bool OnOK() override;
    void OnHelp() override;
    void OnCancel() override;
    // A left press on a peak selects it and keeps the event from the graph;
    // elsewhere in the data area the graph starts a new selection.
    bool HandleHostedPageElementMouseEvent(const GXMouseEvent& event, GXMouseResponder* element) override;
    // A release that left a selection on the graph lets Add work.
    void HandleHostedPageElementMouseEventAfter(const GXMouseEvent& event, GXMouseResponder* element) override;

    int GetMode() const { return mMode; }
    const std::vector<GUIHelperDataGCPeakIntegral*>& GetPeaks() const { return mPeaks; }
    GUIHelperDataGCPeakIntegral* GetSelectedPeak() const { return mSelected; }
    GUIHelperDataGCPeakIntegral* GetLastAddedPeak() const { return mLastAdded; }
    GUIGraph2D* GetPreviewGraph() const { return mPreviewGraph; }

private:
    // The one column the preview plots; a preview of several is an
    // internal error (0 then).
    int PlottedColumn() const;
    bool HasSelectedRange() const;
    void RedrawPreview();
    GUIHelperDataGCPeakIntegral* EditedPeak() const;

    SGCPeakIntegralSummaryOptions* mOptions = nullptr;
    GUIGraph2D* mPreviewGraph = nullptr;
    int mMode = kModeNone;
    std::vector<GUIHelperDataGCPeakIntegral*> mPeaks;
    // The peaks this dialog made, not the record's: Cancel deletes them.
    std::vector<GUIHelperDataGCPeakIntegral*> mCreated;
    GUIHelperDataGCPeakIntegral* mLastAdded = nullptr;
    GUIHelperDataGCPeakIntegral* mSelected = nullptr;
};
