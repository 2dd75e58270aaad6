// The legend (page-object type 90) of a graph: a line for every visible data
// column traced on it and every model drawn for a visible curve fit (named
// after its column), each
// after a short sample line in its colour and, while the graph shows point
// symbols, the item's symbol; on an FFT graph that shows peak frequencies,
// each column's line is followed by the frequency range of its peak.
#pragma once

#include "GUIHelper.h"
#include "SHelperTextOptions.h"
#include "SLegendEntry.h"

#include <string>
#include <utility>
#include <vector>

class GColumn;
class GFunctionModel;
class GQZTData;
class GUIGraph2D;

class GUIHelperLegend : public GUIHelper
{
public:
    // Takes the default text options; not yet waiting to be placed.
    explicit GUIHelperLegend(GStdObject* parent);
    // Ends an in-place edit, committing it.
    ~GUIHelperLegend() override;

    const char* GetClassName() const override { return "GUIHelperLegend"; }

    // Its PageHelperLegend element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The common elements, read without broadcasting.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 555 turns the graph's legend off; 551 writes, 57 traces.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // Takes the face and size of the given legend.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // The lines and entries of the items the graph shows now.
    void RebuildContent() override;
    // The legend is placed at its next layout.
    void SetInitialBounds() override;
    // Rebuilds, then draws each line with its sample and symbol.
    void XDrawContent(GXDrawingContext* context) override;
    // The widest item text with the room of the samples, and the items'
    // heights.
    void XComputeNewExtents(GXDrawingContext* context, double& width, double& height) override;
    // The text of ZUZI_RMB_HELPER_LEGEND.
    std::wstring GetContextualMenuKey() const override;
    // The base's areas; a legend waiting to be placed then goes 0.25 inside
    // its graph's right edge, 0.4 below the top of a titled graph, else 0.25.
    void ResizeElementAreas(GXDrawingContext* context) override;

    // The visible traced columns in trace order, then the models of visible
    // curve fits, each once.
    std::vector<GQZTData*> GetLegendDataObjects() const;
    // The frequencies (low, high) of the bin in which the amplitude column
    // peaks; (0, 0) when there is none.
    std::pair<double, double> GetFFTPeakFrequency(GColumn& amplitude) const;
    // The peak-frequency line of the amplitude column.
    std::wstring GetPeakFrequencyText(GColumn& amplitude) const;

    const std::vector<SLegendEntry>& GetEntries() const { return mEntries; }
    bool IsPlacementPending() const { return mPlacementPending; }

protected:
    // Only a two-dimensional graph can own it.
    bool IsAcceptableOwner(const GStdObject* owner) const override;

private:
    // Whether the owner is an FFT graph that shows its peak frequencies.
    bool ShowsPeakFrequency() const;
    // A model's line: the qualified name of the column it was fitted to,
    // then its equation, as the fit's box writes them.
    std::wstring ModelLine(const GFunctionModel& model) const;

    std::vector<SLegendEntry> mEntries;
    bool mPlacementPending = false;
};
