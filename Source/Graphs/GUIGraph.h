// The base of every graph on a page: its title, the selection, the display
// switches of the analysis tools (examine readout, legend, tangent,
// interpolation, cursor status and delta) and the examine position. It
// writes and reads these, handles the messages all graphs share, passes
// changes of what it depends on to its analysis boxes and re-checks itself
// once per burst of changes, and places the boxes and the legend that hang
// on it. The derived graph supplies the axes, the traces and the drawing.
#pragma once

#include "GRealPoint.h"
#include "GRealRect.h"
#include "GUIObject.h"
#include "GXColor.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GUIHelper;

class GUIGraph : public GUIObject
{
public:
    // Placed at the page's next object position at the graph's own size.
    GUIGraph(int type, GStdObject* parent);
    ~GUIGraph() override;

    const char* GetClassName() const override { return "GUIGraph"; }

    // --- Document object ---
    // The common elements, then GraphTitle, GraphTitleColor and the six
    // switches as "1" or "0".
    void WriteToXDUDStream(std::wostream& stream) override;
    // A switch is on only for the content 1; the colour keeps its alpha and
    // standard index.
    bool ProcessTag(GFileIO& reader, int tag) override;
    int Message(int message, void* data) override;
    // The legend switches and the autoscale are always available.
    bool IsEnabledForMessage(int message) override;
    // Only column drags (kind 2) land on a graph.
    bool AcceptsDragKind(int kind, void* data) override;
    // Title, colour, switches and the selection; not the examine position.
    void Copy(GStdObject* other) override;
    void GetDefaultSize(double& width, double& height) const override;
    void GetMinimumSize(double& width, double& height) const override;
    // The arrow keys move the examine line (kinds 1 back, 2 forward) while
    // the readout or the tangent shows.
    bool XNudge(std::int32_t direction) override;

    // --- What the derived graph completes ---
    // Tags the analysis boxes whose trace is gone.
    virtual void TagOrphanedHelpers() {}
    virtual double TransformX(double x) const { return x; }
    // The x range a new box analyses on the column.
    virtual std::pair<double, double> GetHelperRange(int columnID);
    // Whether that range is the column's whole trace: nothing selected and
    // every point's x in view.
    virtual bool HelperRangeHoldsWholeTrace(int /*columnID*/) const { return false; }
    // Moves the examine line one point.
    virtual void NudgeExamine(bool /*forward*/) {}
    virtual bool CanShowTangent() const { return true; }
    virtual bool CanInterpolate() const { return true; }
    virtual std::pair<double, double> GetXRange() const { return {0.0, 0.0}; }
    // X and left-Y (right-Y) ranges as a rectangle.
    virtual GRealRect GetDataRange() const { return GRealRect(); }
    virtual GRealRect GetRightDataRange() const { return GRealRect(); }
    // Rescales the axes for the request kind (5: by the scale modes, 6: all
    // axes), taking in the extra points.
    virtual void DoAutoscale(int /*kind*/, const std::vector<GRealPoint>* /*extraPoints*/) {}
    // The selected data rectangle (graph units).
    virtual void SetSelectionRect(const GRealRect& /*rect*/, bool /*redraw*/) {}
    // Something the graph shows changed: the boxes hanging on it hear it,
    // the graph redraws now and re-checks itself (53) once the queue runs,
    // however many changes came before.
    virtual void DependentObjectChanged(int message, void* data);
    virtual void DependentObjectDeleted(int /*objectID*/) {}
    // The column named by the record's first field changed.
    virtual void ColumnChanged(int* columnID);
    // Drawn traces of the column are stale (0: of every column).
    virtual void InvalidateColumnCache(int /*columnID*/) {}

    // --- Analysis boxes and the legend ---
    // Makes the legend when there is none (hung on the graph, placed and
    // selected); redraws it in any case.
    void CreateLegendHelper();
    // Lets the legend go: it is deleted with the next tagged objects.
    void RemoveLegendHelper();
    // The legend as the switch says.
    void SyncLegendHelper();
    void RefreshLegend();
    // Hangs the box on the graph at the first free spot of a 0.75 inch
    // cascade from (left + 1.5, top + 1.5), selected; a data box not yet
    // initialised takes the graph's range for the column. The box (a GC
    // peak's apart, which stands over its peak) then waits for its first
    // layout, when its text gives its size, to move to a free place.
    void AddHelperDataObjectWithOffset(GUIHelper* helper, int traceColumnID);
    // Moves the box, at its present size, to the first place inside the
    // area for new boxes where it overlaps none of the graph's other shown
    // boxes (the highest, then the leftmost), keeping a small gap. Where
    // there is no such place the box stays where it is (the cascade); false
    // then.
    bool PlaceHelperInFreeSpace(GUIHelper* helper);
    // The page rectangle new boxes go into: the whole graph here; the plot
    // area of a two-dimensional graph once it is laid out.
    virtual GRealRect GetHelperPlacementArea() const;
    // The box (of this graph) closes: its switches go off.
    void RemoveHelper(int helperID);
    // The graph hears the column's broadcasts.
    void ListenToColumn(int columnID, bool listen);
    // Black for an ID that names no column.
    static GXColor GetColumnColor(int columnID);
    // The trace column of the curve-fit box showing the model; 0 when none
    // or when that column is gone.
    int GetFitColumnOfModel(int modelID) const;
    // Whether the arrow keys move an examine line: some graph on the
    // current page shows one and no data-table edit runs.
    static bool GraphsTakeNudgeKeys();

    // --- Title, selection, switches ---
    std::wstring GetGraphTitle() const { return mTitle; }
    void SetGraphTitle(const std::wstring& title) { mTitle = title; }
    GXColor GetTitleColor() const { return mTitleColor; }
    void SetTitleColor(const GXColor& color) { mTitleColor = color; }
    bool IsSelectionActive() const { return mSelectionActive; }
    GRealRect GetSelectionRect() const { return mSelectionRect; }
    // The examine readout ("show points").
    bool IsExamineShown() const { return mShowPoints; }
    void SetExamineShown(bool shown) { mShowPoints = shown; }
    bool IsLegendShown() const { return mShowLegend; }
    void SetLegendShown(bool shown) { mShowLegend = shown; }
    bool IsTangentShown() const { return mShowTangent; }
    void SetTangentShown(bool shown) { mShowTangent = shown; }
    bool IsInterpolationShown() const { return mInterpolate; }
    void SetInterpolationShown(bool shown) { mInterpolate = shown; }
    bool IsCursorStatusShown() const { return mShowCursorStatus; }
    void SetCursorStatusShown(bool shown) { mShowCursorStatus = shown; }
    bool IsCursorDeltaShown() const { return mShowCursorDelta; }
    void SetCursorDeltaShown(bool shown) { mShowCursorDelta = shown; }
    GRealPoint GetExaminePosition() const { return mExaminePosition; }
    virtual void SetExaminePosition(const GRealPoint& position) { mExaminePosition = position; }
    // Whether a shown tangent counts for the tangent toggle: cartesian
    // graphs only.
    virtual bool CountsAsCartesian() const { return false; }

    // The data range (low, high) widened outwards to the minor ticks at or
    // beyond its ends; a linear range from exactly 0 (logarithmic: 1) keeps
    // that end. Ends without ticks come back as given.
    static std::pair<double, double> ComputeAutoscaleRange(double low, double high, bool logarithmic);

protected:
    std::wstring mTitle;
    GXColor mTitleColor{0, 0, 0, 0xFFFF, 0};
    bool mSelectionActive = false;
    GRealRect mSelectionRect;
    bool mShowPoints = false;
    bool mShowLegend = false;
    bool mShowTangent = false;
    bool mInterpolate = false;
    bool mShowCursorStatus = false;
    bool mShowCursorDelta = false;
    GRealPoint mExaminePosition;

private:
    // The deferred re-check after changes: links, autoscale, orphaned boxes,
    // tagged objects, then 246.
    void Recheck();
};
