#include "GUIHelperData.h"

// The trace, its range and recomputing come with the analysis helpers.
GUIHelperData::GUIHelperData(int type, GStdObject* parent) : GUIHelper(type, parent) {}

GUIHelperData::~GUIHelperData() = default;

// Recomputing the box's result over the new range comes with the helpers.
void GUIHelperData::InitializeRangeAndTrace(double rangeMinimum, double rangeMaximum, int traceColumnID)
{
    mRangeMin = rangeMinimum;
    mRangeMax = rangeMaximum;
    mTraceColumnID = traceColumnID;
    mInitialized = true;
}

// Finding the trace's pair on the graph comes with the helpers.
int GUIHelperData::GetXColumnID() const
{
    return 0;
}
