// The common base of the histogram and FFT graphs: a graph that does not plot
// the columns it is given but hands them to a bulk source of its own, and
// draws the source's output columns (a data set of its own, the bin data set)
// as bars over bins of one width.
#pragma once

#include "GUIGraph2D.h"

#include <string>
#include <vector>

class GBulkSource;

class GUIGraphWithBins : public GUIGraph2D
{
public:
    // X and left Y 0 to 100, X autoscaled, left Y autoscaled keeping zero,
    // bars without lines or point protectors, no source yet.
    GUIGraphWithBins(int type, GStdObject* parent);
    // Ends an in-place edit first; the source and the bin data set belong to
    // the source server and the data world and stay.
    ~GUIGraphWithBins() override;

    const char* GetClassName() const override { return "GUIGraphWithBins"; }
    // Bars of a computed source take no drawn predictions.
    bool CanDrawPrediction() const override { return false; }

    // --- What the kinds of bin graph supply ---
    // The width of a bin, and a value through which a bin edge passes.
    virtual double GetBinSize() const;
    virtual double GetBinDivide() const;
    // The output columns of the input column (0: of every input) take the
    // input's colour.
    virtual void SyncOutputColumnColours(int inputID);
    // What a drop becomes before it is added: here the dropped objects as
    // columns.
    virtual std::vector<int> PreProcessDropppedColumns(const std::vector<int>& ids);
    // Hands the columns to the source (500), colours their outputs, tells the
    // brain (174) and the graph's boxes (261), autoscales and redraws.
    virtual void AddDataObjects(const std::vector<int>& ids);
    // The title of a new graph: the first name no data set or column uses.
    virtual std::wstring MakeNewBinGraphName();
    // A new source for this graph; null here.
    virtual GBulkSource* CreateBinDataSource();
    // A graph the user inserts starts on the last column of the latest run,
    // else of the first shown data set with a column.
    virtual void AddDefaultColumns();

    // --- The source ---
    // The object ID of the graph's bulk source; 0 until it exists.
    int GetDataSourceID() const { return mDataSourceID; }
    void SetDataSourceID(int id) { mDataSourceID = id; }
    // The source's output data set (513); 0 without a source.
    int GetBinDataSetID() const;
    // The source's input columns (505); empty without a source.
    std::vector<int> GetSourceInputIDs() const;
    bool IsSourceInput(int id) const;
    // Whether a column drag (kind 2) brings a column that is not an input.
    bool HasNewColumns(int kind, const std::vector<int>& ids) const;
    // Stores both; every kind but the FFT graph has the source recount (489).
    void SetBinParameters(double size, double divide);
    // Makes the columns the source's inputs, unless they are those already.
    void SetSourceInputs(const std::vector<int>& columnIDs);
    // Adds the columns, leaving out those of histogram data sets.
    void AddColumnsToGraph(const std::vector<int>& ids);
    // The lower edge, and the centre, of the bin that holds x. A bin size
    // that is not a finite positive number leaves x as it is.
    double GetBinStart(double x) const;
    double GetBinCentre(double x) const;
    // (Re)builds the source's outputs from its inputs, making the source when
    // there is none; does nothing while it runs already.
    void InitGraphDataSource();

    // --- Overrides ---
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    int Message(int message, void* data) override;
    // No tangent (215) and no interpolation (235); an integral (218) always.
    bool IsEnabledForMessage(int message) override;
    void DebugTrace() override;
    // The other bin graph's bin size and divide and its source.
    void Copy(GStdObject* other) override;
    // A column drag that brings new columns adds them, as one undo step. The
    // answer is always false: the drop itself is never taken as handled.
    bool AcceptDragData(int kind, void* data, const GRealPoint& position) override;
    // Clipboard data never lands on a bin graph.
    bool AcceptClipData(int kind, void* data) override;
    // Drops on the plot or an axis go to AcceptDragData.
    bool XDragPerformDropInArea(GDragInfo* info, const std::wstring& areaName) override;
    // Record flag set (the graph is deleted): the source and the bin data
    // set; else the source's inputs. Each is asked for its own first.
    void* CollectDependencies(void* record) override;
    // A deleted input rebuilds the source from the others.
    void DependentObjectDeleted(int objectID) override;
    double TransformX(double x) const override;
    // Two x values are the same bin position when less than half a bin apart.
    bool AreNearlyEqual(double a, double b) const override;
    // The function models on the graph, then the source's outputs two by
    // two; an odd number of outputs gives no output trace.
    void GetTracePairs(std::vector<STracePair>& pairs) const override;
    int GetBaseColumnID() const override;

protected:
    // At the centre of the examined bin, from the bottom to the top of the
    // left Y axis, when that centre is on the X axis.
    void XDrawExamineLine(GXDrawingContext* context) override;
    // The first candidate name that the data world (100) does not know:
    // blank + base, then blank + base + space + n for n = 2, 3, ...
    static std::wstring FirstFreeName(const std::wstring& base);
    // The graph's source, when it is a bulk source.
    GBulkSource* GetBulkSource() const;
    // An axis title of one text in one colour, measured in the font.
    static std::vector<SAxisTitleRun> OneDisplayString(GXDrawingContext* context, const GFontSpec& font,
                                                        const std::wstring& text, const GXColor& color);

    int mDataSourceID = 0;
    double mBinSize = 1.0;
    double mBinDivide = 0.5;
    bool mInitialising = false;
};
