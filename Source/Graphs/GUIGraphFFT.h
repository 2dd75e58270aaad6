// The FFT graph (page-object type 72): each analysed column is paired with
// the base column of its data set (the column whose label is the graph's
// base column name), the pairs are its FFT source's inputs, and the
// source's frequency and amplitude columns are drawn as bars. It keeps the
// settings the source reads: trend removal, window and a selected X region.
#pragma once

#include "GUIGraphWithBins.h"
#include "SGUIGraphFFTOptions.h"

#include <string>
#include <vector>

class GUIGraphFFT : public GUIGraphWithBins
{
public:
    // Trend removal and window on, no region, no base column name yet; the
    // title is the first free FFT name.
    explicit GUIGraphFFT(GStdObject* parent);
    ~GUIGraphFFT() override;

    const char* GetClassName() const override { return "GUIGraphFFT"; }

    // Its PageGraphFFT element around the common elements, then the FFT
    // settings; nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 358 adds the stored copies of the inputs two by two; 553 of the first
    // input forgets the base column name. The rest goes to the bin graph.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // The bin graph's copy, then the other FFT graph's base column name,
    // peak frequency, trend removal and window (not its region).
    void Copy(GStdObject* other) override;
    std::wstring GetContextualMenuKey() const override;

    // The axis titles: the labels when set, else the frequency with its
    // units and the amplitude name.
    std::wstring GetXAxisLabelText() const;
    std::wstring GetYAxisLabelText() const;

    // --- Bin graph ---
    // The step between the first two frequencies of the first output pair;
    // 1.0 unless that is a finite positive number.
    double GetBinSize() const override;
    // Half a bin below the first frequency (0.0 without one): every bar is
    // centred on its frequency.
    double GetBinDivide() const override;
    // The outputs of the column (0: of every analysed column) take its colour.
    void SyncOutputColumnColours(int inputID) override;
    // The dropped objects as (base, column) pairs: a column whose data set
    // has no base column is told of in one message and left out, as is one
    // already analysed or the base itself.
    std::vector<int> PreProcessDropppedColumns(const std::vector<int>& ids) override;
    // The (base, column) pairs become inputs of the source.
    void AddDataObjects(const std::vector<int>& ids) override;
    std::wstring MakeNewBinGraphName() override;
    GBulkSource* CreateBinDataSource() override;
    // The columns of the data sets plotted on a cartesian graph with a
    // selection, within the selection; else the last column of the latest
    // run (or of the first shown data set with two columns).
    void AddDefaultColumns() override;

    // --- The options record ---
    static SGUIGraphFFTOptions GetDefaultSGUIGraphFFTOptions();
    SGUIGraphFFTOptions GetSGUIGraphFFTOptions();
    void SetSGUIGraphFFTOptions(const SGUIGraphFFTOptions& options);
    // The base column name becomes the name and each column is paired with
    // the column of that label in its data set; the pairs become the inputs.
    void ChangeColumnInputs(const std::wstring& name, const std::vector<int>& columnIDs);
    // The source's inputs that are not base columns, in input order.
    std::vector<int> GetAnalysedColumnIDs() const;

    // --- Settings ---
    std::wstring GetFFTBaseColumnName() const { return mFFTBaseColumnName; }
    void SetFFTBaseColumnName(const std::wstring& name) { mFFTBaseColumnName = name; }
    // The legend also shows the peak frequency.
    bool GetShowPeakFrequency() const { return mShowPeakFrequency; }
    void SetShowPeakFrequency(bool show) { mShowPeakFrequency = show; }
    // Only the input rows whose base values lie between the region's ends
    // are transformed while the region is on.
    bool GetSelectedRegion() const { return mSelectedRegion; }
    double GetSelectedRegionFrom() const { return mSelectedRegionFrom; }
    double GetSelectedRegionTo() const { return mSelectedRegionTo; }
    // The source removes the trend from the data, and windows it.
    bool GetHighPassFilter() const { return mHighPassFilter; }
    bool GetWindow() const { return mWindow; }

protected:
    std::vector<SAxisTitleRun> GetXAxisDisplayStrings(GXDrawingContext* context, double width,
                                                       const GFontSpec& font) override;
    std::vector<SAxisTitleRun> GetYAxisDisplayStrings(GXDrawingContext* context, double height,
                                                       const GFontSpec& font) override;

    std::wstring mFFTBaseColumnName;
    bool mShowPeakFrequency = false;
    bool mSelectedRegion = false;
    double mSelectedRegionFrom = 0;
    double mSelectedRegionTo = 0;
    bool mHighPassFilter = true;
    bool mWindow = true;
};
