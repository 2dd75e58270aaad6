// The base of the analysis helpers bound to a trace of a graph over a range of its data.
#pragma once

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

private:
    double mRangeMin = 0.0;
    double mRangeMax = 0.0;
    int mTraceColumnID = 0;
    bool mInitialized = false;
};
