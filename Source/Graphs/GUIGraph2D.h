// A two-dimensional graph on a page: traces, each a Y column drawn against a
// base (X) column, with an X axis and left and right Y axes.
#pragma once

#include "GUIGraph.h"
#include "STracePair.h"

#include <cstdint>
#include <string>
#include <vector>

class GRealPoint;

class GUIGraph2D : public GUIGraph
{
public:
    GUIGraph2D(int type, GStdObject* parent);
    ~GUIGraph2D() override;

    const char* GetClassName() const override { return "GUIGraph2D"; }
    bool HasValueScale() const override { return true; }

    // The common elements, then the base column and the trace pairs.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 471 (an SDependencyIDList asking for shown data, flag clear): the
    // graph adds its base column and the columns its traces plot.
    int Message(int message, void* data) override;

    // No collection runs and a graph chosen for analysis on the current page
    // has a trace that can be played as sound. Playing graphs comes with
    // the graphs' sound: never so far.
    static bool IsEnableAudioGraphsMenu();

    virtual int GetBaseColumnID() const { return mBaseColumnID; }
    // The distinct IDs of the columns that the traces plot, in trace order.
    virtual std::vector<int> GetTraceColumnIDs();
    // Whether each axis maps its values through log10.
    bool GetXLog() const { return mXLog; }
    bool GetYLog() const { return mYLog; }
    bool GetRightYLog() const { return mRightYLog; }
    // The X range; each setter redraws the graph.
    double GetXMin() const { return mXMin; }
    double GetXMax() const { return mXMax; }
    virtual void SetXMin(double value);
    virtual void SetXMax(double value);
    virtual void SetXLog(bool log);
    // The value axis is the left Y axis.
    double GetValueAxisMin() const override { return mYMin; }
    double GetValueAxisMax() const override { return mYMax; }
    bool IsValueAxisLog() const override { return mYLog; }
    void SetValueAxisMin(double value) override;
    void SetValueAxisMax(double value) override;
    void SetValueAxisLog(bool log) override;
    // A graph without a base column shows nothing yet.
    bool IsEmpty() const override { return mBaseColumnID == 0 && mTracePairs.empty(); }
    // A plotted column not on the right-axis list.
    bool IsOnLeftYAxis(int id) const;
    bool IsOnRightYAxis(int id) const;
    // The columns drawn against the right Y axis; the axis is on while there
    // are any.
    std::vector<int> GetRightAxisColumnIDs() const { return mRightAxisColumnIDs; }
    // The start time of a time-of-day base column, else 0: the origin that
    // lines up runs started at different clock times.
    std::int64_t GetBaseColumnTimeOrigin() const;
    // True when the graph plots no column.
    virtual bool HasNoTraces() const;
    // The column becomes the base (X) column; with listen the graph also
    // hears the column's broadcasts.
    virtual void SetBaseColumn(int columnID, bool listen);
    // Plots the column against the base (0: the graph's own base column)
    // unless it is plotted already; a graph without a base column takes the
    // one given.
    virtual void AddTrace(int columnID, int baseColumnID);
    // Plots the column, when it is not yet, and draws it against the right
    // Y axis.
    virtual void AddTraceOnRightYAxis(int columnID);
    // Removes every trace and the right axis's column list.
    virtual void RemoveAllTraces();
    // Rescales the axes to the traces' data for the request kind (5: the X
    // axis by its own scale mode), taking in the extra (x, y) points.
    void DoAutoscale(int kind, const std::vector<GRealPoint>* extraPoints) override;
    // The traced Y columns (only those shown when asked).
    virtual void GetPlottedColumnIDsOfType68(std::vector<int>& columnIDs, bool onlyShown);
    // The X scaling mode; 4, the strip chart, also turns a logarithmic X
    // axis off and takes the X range from the collection settings.
    int GetXScaleMode() const { return mXScaleMode; }
    virtual void SetXScaleMode(int mode);

protected:
    void RemapReferencedID(int oldID, int newID) override;

    int mBaseColumnID = 0;
    // In drawing order.
    std::vector<STracePair> mTracePairs;
    // The plotted columns drawn against the right Y axis.
    std::vector<int> mRightAxisColumnIDs;
    double mXMin = 0.0;
    double mXMax = 10.0;
    double mYMin = 0.0;
    double mYMax = 10.0;
    bool mXLog = false;
    bool mYLog = false;
    bool mRightYLog = false;
    int mXScaleMode = 0;
};
