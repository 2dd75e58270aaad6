// The peak-integration summary (page-object type 92): a table of the peak-integral boxes of a graph.
//
// Placed along the bottom of its graph, it lists for each peak its number,
// compound name, retention time, area and share of the total area. It
// listens to its peaks and rebuilds when one changes; deleting the table
// deletes its peaks.
#pragma once

#include "GUIHelper.h"
#include "SGCPeakIntegralSummaryOptions.h"

#include <vector>

class GUIHelperGCPeakIntegralSummary : public GUIHelper
{
public:
    // Takes the default options.
    explicit GUIHelperGCPeakIntegralSummary(GStdObject* parent);
    ~GUIHelperGCPeakIntegralSummary() override;

    const char* GetClassName() const override { return "GUIHelperGCPeakIntegralSummary"; }

    // Its PageHelperGCPeakIntegralSummary element: the common elements and
    // the peak IDs; nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // Read without broadcasting.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 552 (a peak changed) rebuilds; 555 (about to go) deletes the peaks
    // unless the deletion already takes tagged objects; 557 moves a
    // renumbered peak to the end of the list; 551 writes; 57 traces.
    int Message(int message, void* data) override;
    // The text of ZUZI_RMB_HELPER_GCPEAKSUMMARY.
    std::wstring GetContextualMenuKey() const override;

    // The peak-integral boxes the summary lists, in row order. Setting them
    // makes the table a listener of each live one and rebuilds it.
    std::vector<int> GetPeakIntegralIDs() const { return mPeakIntegralIDs; }
    void SetPeakIntegralIDs(const std::vector<int>& ids);
    // The summary places itself (shortening its graph) at its next layout.
    void SetInitialBounds() override { mInitialBoundsPending = true; }
    bool IsInitialBoundsPending() const { return mInitialBoundsPending; }

    // The title, the header and one row per live peak.
    void RebuildContent() override;
    void XDrawContent(GXDrawingContext* context) override;

    // --- Options ---
    // The default font at size 14, colour 46, 2 decimal places.
    static SGCPeakIntegralSummaryOptions GetDefaultDlgOptions();
    SGCPeakIntegralSummaryOptions GetDlgOptions() const;
    void SetDlgOptions(const SGCPeakIntegralSummaryOptions& options);
    int GetPrecision() const { return mPrecision; }
    bool IsPrecisionDecimal() const { return mPrecisionDecimal; }

    // --- Page element ---
    // The graph's width, and the lines' height.
    void XComputeNewExtents(GXDrawingContext* context, double& width, double& height) override;
    // The first placement along the graph's bottom, then the five column
    // areas.
    void ResizeElementAreas(GXDrawingContext* context) override;

protected:
    // A two-dimensional graph.
    bool IsAcceptableOwner(const GStdObject* owner) const override;

private:
    void PlaceBelowGraph();
    void ResizeColumnAreas();

    int mPrecision = 2;
    bool mPrecisionDecimal = true;
    bool mInitialBoundsPending = false;
    std::vector<int> mPeakIntegralIDs;
};
