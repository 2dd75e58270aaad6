// The base of the analysis helpers bound to a trace of a graph over a range of its data.
#pragma once

#include "GRealRect.h"
#include "GUIHelper.h"

class GUIHelperData : public GUIHelper
{
public:
    GUIHelperData(int type, GStdObject* parent);
    ~GUIHelperData() override;

    const char* GetClassName() const override { return "GUIHelperData"; }

    // Gives the box its x range and trace and marks it initialised: a graph
    // then leaves its range alone when the box is added to it.
    virtual void InitializeRangeAndTrace(double rangeMinimum, double rangeMaximum, int traceColumnID);
    bool IsInitialized() const { return mInitialized; }
    void SetInitialized(bool initialized) { mInitialized = initialized; }
    int GetTraceColumnID() const { return mTraceColumnID; }
    // The x column paired with the trace column on the box's graph; 0 when
    // there is none.
    virtual int GetXColumnID() const;
    double GetRangeMin() const { return mRangeMin; }
    double GetRangeMax() const { return mRangeMax; }
    // The box analyses the whole trace, whatever its range.
    bool IsUsingEntireRange() const { return mUseEntireRange; }
    void SetUsingEntireRange(bool entire) { mUseEntireRange = entire; }
    // The range and trace the box analyses from now on.
    virtual void SetRange(double rangeMinimum, double rangeMaximum, int traceColumnID);
    // The trace's points at the range ends as {left x1, top y1, right x2,
    // bottom y2}: interpolated on the trace when asked, else with the y
    // unknown (NaN), as is a y the trace does not reach.
    GRealRect GetRangeEndPoints(bool interpolate) const;
    // The range brackets may be dragged: neither the trace column nor its
    // base column is being filled by a running collection.
    bool AreBracketsAvailable() const;

private:
    double mRangeMin = 0.0;
    double mRangeMax = 0.0;
    int mTraceColumnID = 0;
    bool mInitialized = false;
    bool mUseEntireRange = false;
};
