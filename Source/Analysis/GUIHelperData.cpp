#include "GUIHelperData.h"

#include "GApplicationBrain.h"
#include "GUIGraph2D.h"
#include "ZIVABrain.h"

#include <limits>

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

// Recomputing the box's result over the new range comes with the helpers.
void GUIHelperData::SetRange(double rangeMinimum, double rangeMaximum, int traceColumnID)
{
    mRangeMin = rangeMinimum;
    mRangeMax = rangeMaximum;
    mTraceColumnID = traceColumnID;
    InvalidateAndRedraw();
}

GRealRect GUIHelperData::GetRangeEndPoints(bool interpolate) const
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    GRealPoint start(mRangeMin, kNaN);
    GRealPoint end(mRangeMax, kNaN);
    const auto* graph = dynamic_cast<const GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    if (interpolate && graph)
    {
        STracePair pair;
        pair.baseColumnID = graph->GetBaseColumnOfTrace(mTraceColumnID);
        pair.traceID = mTraceColumnID;
        GRealPoint point;
        if (graph->GetInterpolatedTracePoint(pair, mRangeMin, &point))
            start.y = point.y;
        if (graph->GetInterpolatedTracePoint(pair, mRangeMax, &point))
            end.y = point.y;
    }
    return GRealRect(start.x, start.y, end.x, end.y);
}

bool GUIHelperData::AreBracketsAvailable() const
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return true;
    const auto* graph = dynamic_cast<const GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    for (int id : {mTraceColumnID, graph ? graph->GetBaseColumnOfTrace(mTraceColumnID) : 0})
    {
        int asked = id;
        if (id != 0 && (controller->Message(357, &asked), asked == 0))
            return false;
    }
    return true;
}
