#include "GUIGraph2D.h"

#include "GColumn.h"

#include <algorithm>

// Axes, traces, drawing, autoscaling and the graph's document elements come
// with the graphs.
GUIGraph2D::GUIGraph2D(int type, GStdObject* parent) : GUIGraph(type, parent) {}

GUIGraph2D::~GUIGraph2D() = default;

std::vector<int> GUIGraph2D::GetTraceColumnIDs()
{
    std::vector<int> ids;
    for (const STracePair& pair : mTracePairs)
        if (std::find(ids.begin(), ids.end(), pair.traceID) == ids.end())
            ids.push_back(pair.traceID);
    return ids;
}

// Hiding traces comes with the graph's drawing: every trace is shown.
void GUIGraph2D::GetPlottedColumnIDsOfType68(std::vector<int>& columnIDs, bool)
{
    columnIDs = GetTraceColumnIDs();
}

// The strip chart's X range from the collection settings comes with the
// graph's scaling.
void GUIGraph2D::SetXScaleMode(int mode)
{
    mXScaleMode = mode;
    if (mode == 4)
        mXLog = false;
}

bool GUIGraph2D::IsOnLeftYAxis(int id) const
{
    const bool plotted = std::any_of(mTracePairs.begin(), mTracePairs.end(),
                                     [id](const STracePair& pair) { return pair.traceID == id; });
    return plotted && !IsOnRightYAxis(id);
}

bool GUIGraph2D::IsOnRightYAxis(int id) const
{
    return std::find(mRightAxisColumnIDs.begin(), mRightAxisColumnIDs.end(), id) != mRightAxisColumnIDs.end();
}

void GUIGraph2D::DoAutoscale(int, const std::vector<GRealPoint>*) {}

std::int64_t GUIGraph2D::GetBaseColumnTimeOrigin() const
{
    const auto* column = dynamic_cast<const GColumn*>(GetObjectPtrFromID(GetBaseColumnID()));
    return column && column->IsTimeOfDay() ? column->GetStartTime() : 0;
}

bool GUIGraph2D::HasNoTraces() const
{
    return mTracePairs.empty();
}

void GUIGraph2D::SetBaseColumn(int columnID, bool listen)
{
    mBaseColumnID = columnID;
    if (listen)
        if (GStdObject* column = GetObjectPtrFromID(columnID))
            column->AddBroadcastTarget(GetID());
}

// Axes, colours and autoscaling of a new trace come with the graphs.
void GUIGraph2D::AddTrace(int columnID, int baseColumnID)
{
    const bool plotted = std::any_of(mTracePairs.begin(), mTracePairs.end(),
                                     [columnID](const STracePair& pair) { return pair.traceID == columnID; });
    if (!plotted)
        mTracePairs.push_back(STracePair{baseColumnID != 0 ? baseColumnID : mBaseColumnID, columnID});
}

// Broadcasting the range change to linked graphs comes with the graphs'
// scaling; the graph redraws.
void GUIGraph2D::SetXMin(double value)
{
    mXMin = value;
    MarkStaleAndInvalidate();
}

void GUIGraph2D::SetXMax(double value)
{
    mXMax = value;
    MarkStaleAndInvalidate();
}

void GUIGraph2D::SetXLog(bool log)
{
    mXLog = log;
    MarkStaleAndInvalidate();
}

void GUIGraph2D::SetValueAxisMin(double value)
{
    mYMin = value;
    MarkStaleAndInvalidate();
}

void GUIGraph2D::SetValueAxisMax(double value)
{
    mYMax = value;
    MarkStaleAndInvalidate();
}

void GUIGraph2D::SetValueAxisLog(bool log)
{
    mYLog = log;
    MarkStaleAndInvalidate();
}
