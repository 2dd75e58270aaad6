// The histogram graph (page-object type 71): its histogram source counts the
// values of each input column into bins of the graph's size through one bin
// edge at its divide, and the graph draws the counts as bars over the bins.
#pragma once

#include "GUIGraphWithBins.h"
#include "SGUIGraphHistogramMultiDlgOptions.h"

#include <string>
#include <vector>

class GUIGraphHistogram : public GUIGraphWithBins
{
public:
    // The default record applied as for a new graph, no traces and no base,
    // the analysis switches off; the title is the first free histogram name.
    explicit GUIGraphHistogram(GStdObject* parent);
    ~GUIGraphHistogram() override;

    const char* GetClassName() const override { return "GUIGraphHistogram"; }

    // Its PageGraphHistogram element around the common elements and the
    // peak-frequency flag; nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 358 adds the stored copies of its inputs; the rest goes to the bin
    // graph.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // The newest histogram's settings, without its title, its columns or a
    // recount.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    std::wstring GetContextualMenuKey() const override;
    // A bar is a bin wide.
    double GetDefaultBarWidth() const override;

    // --- Bin graph ---
    std::wstring MakeNewBinGraphName() override;
    GBulkSource* CreateBinDataSource() override;

    // --- The options record ---
    static SGUIGraphHistogramMultiDlgOptions GetDefaultSGUIGraphHistogramMultiDlgOptions();
    SGUIGraphHistogramMultiDlgOptions GetSGUIGraphHistogramMultiDlgOptions();
    // A record applied initially (a new graph) keeps the title and the
    // columns and stores the bin values without a recount or an autoscale.
    void SetSGUIGraphHistogramMultiDlgOptions(const SGUIGraphHistogramMultiDlgOptions& options, bool initial);
    // 9 when the record may be applied; else the code of the first check
    // that failed, after its message (0 bin size, 1 bin divide, 3 and 4 the
    // X ends, 7 and 8 equal manual ends, 2 no columns and not confirmed).
    static int ValidateSGUIGraphHistogramMultiDlgOptions(const SGUIGraphHistogramMultiDlgOptions& options);

    // The peak-frequency flag: kept and written, used by nothing else.
    bool GetShowPeakFrequency() const { return mShowPeakFrequency; }
    void SetShowPeakFrequency(bool show) { mShowPeakFrequency = show; }

protected:
    // The X label when set, else the names of the bin-centre columns.
    std::vector<SAxisTitleRun> GetXAxisDisplayStrings(GXDrawingContext* context, double width,
                                                       const GFontSpec& font) override;
    // The left Y label when set, else the counts axis name.
    std::vector<SAxisTitleRun> GetYAxisDisplayStrings(GXDrawingContext* context, double height,
                                                       const GFontSpec& font) override;

    bool mShowPeakFrequency = false;
};
