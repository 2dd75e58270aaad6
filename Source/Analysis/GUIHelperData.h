// The base of the analysis helpers bound to a trace of a graph over a range of its data.
//
// The box keeps only the trace's Y column and asks its graph for the X column
// whenever it needs it. It writes and reads the common elements
// GUIHelperRangeMin to GUIHelperUnderlyingHistogramFFTColumnID, draws its lines
// and the helper line to the trace, and leaves the calculation to its kind.
#pragma once

#include "GRealPoint.h"
#include "GRealRect.h"
#include "GUIHelper.h"
#include "GXColor.h"
#include "SGUIHelperDataDlgOptions.h"
#include "SGUIHelperDlgOptions.h"

#include <string>
#include <vector>

class GUIGraph2D;

class GUIHelperData : public GUIHelper
{
public:
    GUIHelperData(int type, GStdObject* parent);
    // Commits a running in-place edit first.
    ~GUIHelperData() override;

    const char* GetClassName() const override { return "GUIHelperData"; }

    // --- Document object ---
    // The page object's elements, then the range, trace, precision,
    // minimised, entire-range and underlying-column elements. The X column
    // is written for other readers and never read back.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // The data-bound reactions: recalculation on data and collection
    // changes, visibility of the trace column, renumbered columns (358,
    // 557), the graph's 253 and 254 passed on; the rest as every box.
    int Message(int message, void* data) override;
    // The box's trace, then the range, trace column, colour and precision.
    void DebugTrace() override;
    // The content lines, each followed by a line feed.
    std::wstring GetSelectedTabText() const override;

    // --- Helper ---
    // Not while the trace or its X column is being filled by a running
    // collection, nor without a trace on the graph.
    bool IsDataReady() const override;
    // The lines below the row of squares; only the first while minimised.
    void XDrawContent(GXDrawingContext* context) override;
    bool CanMinimize() const override { return true; }
    bool IsMinimized() const override { return mMinimized; }
    void SetMinimized(bool minimized) override { mMinimized = minimized; }

    // --- Data-bound operations, in their order ---
    virtual void SetPrecision(int precision);
    virtual int GetPrecision() const;
    virtual void SetPrecisionDecimal(bool decimal);
    // Whether the precision counts decimal places (else significant figures).
    virtual bool IsPrecisionDecimal() const;
    // Whether x counts: always with the entire range, else between the range
    // ends in either order, ends included; true for a value that is not a
    // finite number.
    virtual bool IsXInRange(double x) const;
    // Gives the box its x range and trace, finds the histogram's data column,
    // calculates, and marks the box initialised: a graph then leaves its
    // range alone when the box is added to it.
    virtual void InitializeRangeAndTrace(double rangeMinimum, double rangeMaximum, int traceColumnID);
    // Recomputes the result and rebuilds the content lines.
    virtual void UpdateCalculation() = 0;
    // Places a new box near its data; nothing here.
    virtual void CenterAndConstrainBounds();
    // The trace point the helper line goes to: the range maximum's, else the
    // range minimum's, whichever lies in the visible data area of the trace's
    // axes; false when neither does (no line).
    virtual bool GetEndPointForHelperLine(GRealPoint& point);

    // --- Queries ---
    // The x column paired with the trace column on the box's graph; 0 when
    // there is none.
    virtual int GetXColumnID() const;
    // The box's trace column is the column or is calculated from it.
    bool ShowsColumn(int columnID) const;
    // Whether the trace is drawn against the graph's right Y axis.
    bool IsRightYAxis() const;
    // The trace points at the range ends as {left x1, top y1, right x2,
    // bottom y2}, not normalised: with interpolate, interpolated between the
    // rows around each end, else the graph's valid point there. An end
    // without a point stays 0.
    GRealRect GetRangeTracePoints(bool interpolate) const;
    // The trace point at the range maximum (not interpolated on histogram
    // and FFT graphs).
    GRealPoint GetDataPointForLine() const;
    // The trace column's colour; opaque black when it is gone.
    GXColor GetTraceColor() const;
    // On a histogram graph: the input column of its bin source whose name
    // occurs in the trace's name, else its first input column.
    void GuessUnderlyingColumnID();
    // Sets the bounds to the rectangle centred on the point, stepped 0.75
    // right and 0.25 down past the other boxes of the owner at the same
    // place, then held inside the owner; a box placed so keeps that place
    // (it no longer waits for a free one).
    void CenterAndConstrainBoundsAt(GRealRect bounds, const GRealPoint& centre);
    // CenterAndConstrainBoundsAt the place of the data point on the graph
    // (the box lives in page units, the graph's point is local to the graph).
    void CenterAndConstrainBoundsAtDataPoint(const GUIGraph2D& graph, const GRealPoint& dataPoint);
    // CenterAndConstrainBoundsAtDataPoint the middle of the graph's selection,
    // or of its axes while no selection of some width is active.
    void CenterAndConstrainBoundsOnSelection(GUIGraph2D& graph);

    // --- Page element ---
    // The widest line and the lines' height (only the first line while
    // minimised) plus the text indent; no lines once the trace column is
    // gone.
    void XComputeNewExtents(GXDrawingContext* context, double& width, double& height) override;
    // The helper line from the trace to the box, drawn on the graph.
    void XDrawSubordinateData(GXDrawingContext* context) override;

    // --- State ---
    bool IsInitialized() const { return mInitialized; }
    void SetInitialized(bool initialized) { mInitialized = initialized; }
    int GetTraceColumnID() const { return mTraceColumnID; }
    // The names the box goes by for its trace: the trace column's qualified
    // name; none without the column.
    virtual std::vector<std::wstring> GetDisplayNames() const;
    double GetRangeMin() const { return mRangeMin; }
    double GetRangeMax() const { return mRangeMax; }
    // The box analyses the whole trace, whatever its range.
    bool IsUsingEntireRange() const { return mUseEntireRange; }
    void SetUsingEntireRange(bool entire) { mUseEntireRange = entire; }
    int GetUnderlyingHistogramFFTColumnID() const { return mUnderlyingHistogramFFTColumnID; }
    // The range and trace the box analyses from now on; it recalculates.
    virtual void SetRange(double rangeMinimum, double rangeMaximum, int traceColumnID);

protected:
    // The record the integral and statistics boxes share: the appearance,
    // precision, visibility and range mode; a changed range recalculates.
    SGUIHelperDataDlgOptions GetDataDlgOptions() const;
    void ApplyDataDlgOptions(const SGUIHelperDataDlgOptions& options);
    // A graph of two dimensions; a histogram graph must be the histogram kind.
    bool IsAcceptableOwner(const GStdObject* owner) const override;
    // The trace and the underlying column follow a renumbering.
    void RemapReferencedID(int oldID, int newID) override;

    double mRangeMin = 0.0;
    double mRangeMax = 0.0;
    int mTraceColumnID = 0;
    bool mInitialized = false;
    int mPrecision = 4;
    bool mPrecisionDecimal = false;
    bool mMinimized = false;
    bool mUseEntireRange = false;
    int mUnderlyingHistogramFFTColumnID = 0;
};
