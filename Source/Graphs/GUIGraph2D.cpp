#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "SDependencyIDList.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

GUIGraph2D::GUIGraph2D(int type, GStdObject* parent) : GUIGraph(type, parent)
{
    for (GAxis* axis : {&mXAxis, &mYAxis, &mRightYAxis})
    {
        axis->owner = this;
        axis->minimum = axis->defaultMinimum = 0.0;
        axis->maximum = axis->defaultMaximum = 100.0;
    }
    mXAxis.vertical = false;
    mRightYAxis.farSide = true;
    InitializeElementAreas();
}

GUIGraph2D::~GUIGraph2D()
{
    DeactivateLocalEditIfActive(true);
}

void GUIGraph2D::Copy(GStdObject* other)
{
    auto* source = dynamic_cast<GUIGraph2D*>(other);
    if (!GUtils::Assert(source != nullptr, __FILE__, "GUIGraph2D::Copy", __LINE__))
        return;
    GUIGraph::Copy(source);
    SetBaseColumnID(source->GetBaseColumnID(), true);
    std::vector<STracePair> pairs;
    source->GetTracePairs(pairs);
    mTracePairs = pairs;
    mShowTraceErrorBars = source->mShowTraceErrorBars;
    mShowBaseErrorBars = source->mShowBaseErrorBars;
    mShowPointProtectors = source->mShowPointProtectors;
    mConnectLines = source->mConnectLines;
    mBarGraph = source->mBarGraph;
    mStackColumns = source->mStackColumns;
    mMajorTickStyle = source->mMajorTickStyle;
    mMajorTickColor = source->mMajorTickColor;
    mMinorTickStyle = source->mMinorTickStyle;
    mMinorTickColor = source->mMinorTickColor;
    mXAxis.minorTicksPerInterval = source->mXAxis.minorTicksPerInterval;
    mYAxis.minorTicksPerInterval = source->mYAxis.minorTicksPerInterval;
    SetXMin(source->GetXMin());
    SetXMax(source->GetXMax());
    SetValueAxisMin(source->GetYMin());
    SetValueAxisMax(source->GetYMax());
    mXAxis.defaultMinimum = source->mXAxis.defaultMinimum;
    mXAxis.defaultMaximum = source->mXAxis.defaultMaximum;
    mYAxis.defaultMinimum = source->mYAxis.defaultMinimum;
    mYAxis.defaultMaximum = source->mYAxis.defaultMaximum;
    SetXScaleMode(source->mXScaleMode);
    mYScaleMode = source->mYScaleMode;
    mRightYScaleMode = source->mRightYScaleMode;
    mYLabel = source->mYLabel;
    mYLabelColor = source->mYLabelColor;
    mXLabel = source->mXLabel;
    mXLabelColor = source->mXLabelColor;
    if (source->mRightYAxisShown)
    {
        SetRightYMin(source->GetRightYMin());
        SetRightYMax(source->GetRightYMax());
        mRightYAxis.minorTicksPerInterval = source->mRightYAxis.minorTicksPerInterval;
        mRightYLabel = source->mRightYLabel;
    }
    mZoomStack = source->mZoomStack;
    mShowCursorStatus = source->mShowCursorStatus;
    mShowCursorDelta = source->mShowCursorDelta;
    mShowLiveEWEValues = source->mShowLiveEWEValues;
    mXAxis.labelRotation = source->mXAxis.labelRotation;
    // The tick column follows the base column only when the source's still
    // names a column.
    mXAxis.categoryColumnID =
        dynamic_cast<GColumn*>(GetObjectPtrFromID(source->mXAxis.categoryColumnID)) ? GetBaseColumnID() : 0;
    SetXLog(source->GetXLog());
    SetValueAxisLog(source->GetYLog());
    SetRightYLog(source->GetRightYLog());
}

bool GUIGraph2D::FindClosestTracePoint(const STracePair& pair, double x, GRealPoint* point, std::int32_t* row) const
{
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!world)
        return false;
    return world->FindClosestPoint({pair.baseColumnID, pair.traceID}, x, point, row, GetBaseColumnTimeOrigin(),
                                   true);
}

const SExaminePoint* GUIGraph2D::FindExaminePoint(const STracePair& pair) const
{
    for (const SExaminePoint& point : mExaminePoints)
        if (point.baseColumnID == pair.baseColumnID && point.traceID == pair.traceID)
            return &point;
    return nullptr;
}

bool GUIGraph2D::AreNearlyEqual(double a, double b) const
{
    return GUtils::IsNearlyEqual(a, b);
}

GRealRect GUIGraph2D::GetDataRange() const
{
    return GRealRect(mXAxis.minimum, mYAxis.minimum, mXAxis.maximum, mYAxis.maximum);
}

GRealRect GUIGraph2D::GetRightDataRange() const
{
    return GRealRect(mXAxis.minimum, mRightYAxis.minimum, mXAxis.maximum, mRightYAxis.maximum);
}

void GUIGraph2D::InvalidateColumnCache(int columnID)
{
    mTraceCaches.InvalidateColumn(columnID);
}

void GUIGraph2D::ColumnChanged(int* columnID)
{
    // Broadcast 95 carries the changed rows; its first field is the column.
    if (columnID)
        mTraceCaches.MarkColumnChanged(*static_cast<SColumnRowRange*>(static_cast<void*>(columnID)));
    GUIGraph::ColumnChanged(columnID);
}

void GUIGraph2D::SetXBounds(const GRealRect& bounds)
{
    GUIGraph::SetXBounds(bounds);
    Broadcast(253, this);
}

GRealPoint GUIGraph2D::DataToLocal(const GRealPoint& point, bool onRight) const
{
    const GAxis& y = onRight ? mRightYAxis : mYAxis;
    return GRealPoint(mXAxis.ValueToLocal(point.x), y.ValueToLocal(point.y));
}

GRealPoint GUIGraph2D::LocalToData(const GRealPoint& point, bool onRight) const
{
    const GAxis& y = onRight ? mRightYAxis : mYAxis;
    return GRealPoint(mXAxis.LocalToValue(point.x), y.LocalToValue(point.y));
}

GRealRect GUIGraph2D::DataRectToLocal(const GRealRect& rect, bool onRight) const
{
    return GRealRect(DataToLocal(GRealPoint(rect.left, rect.top), onRight),
                     DataToLocal(GRealPoint(rect.right, rect.bottom), onRight));
}

GRealRect GUIGraph2D::LocalRectToData(const GRealRect& rect, bool onRight) const
{
    return GRealRect(LocalToData(GRealPoint(rect.left, rect.top), onRight),
                     LocalToData(GRealPoint(rect.right, rect.bottom), onRight));
}

double GUIGraph2D::GetTangentSlopeOfModel(int modelID) const
{
    const auto found = mTangentSlopes.find(modelID);
    return found == mTangentSlopes.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
}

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
        mXAxis.logarithmic = false;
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
    if (mBaseColumnID == 0 && baseColumnID != 0)
        SetBaseColumn(baseColumnID, true);
    if (!plotted)
        mTracePairs.push_back(STracePair{baseColumnID != 0 ? baseColumnID : mBaseColumnID, columnID});
}

void GUIGraph2D::AddTraceOnRightYAxis(int columnID)
{
    AddTrace(columnID, 0);
    if (!IsOnRightYAxis(columnID))
        mRightAxisColumnIDs.push_back(columnID);
    mRightYAxisShown = true;
}

void GUIGraph2D::RemoveAllTraces()
{
    mTracePairs.clear();
    mRightAxisColumnIDs.clear();
    mRightYAxisShown = false;
}

// Broadcasting the range change to linked graphs comes with the graphs'
// scaling; the graph redraws.
void GUIGraph2D::SetXMin(double value)
{
    mXAxis.minimum = value;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetXMax(double value)
{
    mXAxis.maximum = value;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetXLog(bool log)
{
    mXAxis.logarithmic = log;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetValueAxisMin(double value)
{
    mYAxis.minimum = value;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetValueAxisMax(double value)
{
    mYAxis.maximum = value;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetValueAxisLog(bool log)
{
    mYAxis.logarithmic = log;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetRightYMin(double value)
{
    mRightYAxis.minimum = value;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetRightYMax(double value)
{
    mRightYAxis.maximum = value;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetRightYLog(bool log)
{
    mRightYAxis.logarithmic = log;
    InvalidateAndRedraw();
}

// --- Document elements: the base column and the trace pairs ---

void GUIGraph2D::WriteToXDUDStream(std::wostream& stream)
{
    GUIGraph::WriteToXDUDStream(stream);
    // The rest of the graph's elements come with the graphs; an empty graph
    // writes none of these yet.
    if (mBaseColumnID == 0 && mTracePairs.empty())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagGraphPlotBaseColumnID, false);
    stream << mBaseColumnID << L' ';
    GFileIO::WriteEndTag(stream, GFileIO::kTagGraphPlotBaseColumnID, false);
    GFileIO::WriteStartTag(stream, GFileIO::kTagGraphPlotTraceIDPairs, false);
    stream << mTracePairs.size() << L' ';
    for (const STracePair& pair : mTracePairs)
        stream << pair.baseColumnID << L' ' << pair.traceID << L' ';
    GFileIO::WriteEndTag(stream, GFileIO::kTagGraphPlotTraceIDPairs, false);
}

namespace
{
bool ReadID(std::wistream& stream, int& id)
{
    long long value = 0;
    if (!(stream >> value) || value < 0 || value > INT_MAX)
        return false;
    id = static_cast<int>(value);
    return true;
}
} // namespace

bool GUIGraph2D::ProcessTag(GFileIO& reader, int tag)
{
    if (tag == GFileIO::kTagGraphPlotBaseColumnID)
    {
        std::wistringstream content(reader.GetTagContent(tag));
        int id = 0;
        if (ReadID(content, id))
            mBaseColumnID = id;
        return true;
    }
    if (tag == GFileIO::kTagGraphPlotTraceIDPairs)
    {
        // The count first; pairs beyond what the content holds are not there.
        std::wistringstream content(reader.GetTagContent(tag));
        long long count = 0;
        mTracePairs.clear();
        if (content >> count)
            for (long long i = 0; i < count; ++i)
            {
                STracePair pair;
                int base = 0;
                int trace = 0;
                if (!ReadID(content, base) || !ReadID(content, trace))
                    break;
                pair.baseColumnID = base;
                pair.traceID = trace;
                mTracePairs.push_back(pair);
            }
        return true;
    }
    return GUIGraph::ProcessTag(reader, tag);
}

int GUIGraph2D::Message(int message, void* data)
{
    if (message == 471)
    {
        auto* request = static_cast<SDependencyIDList*>(data);
        if (!request || request->flag)
            return 0;
        if (mBaseColumnID != 0)
            request->ids.push_back(mBaseColumnID);
        for (const STracePair& pair : mTracePairs)
        {
            if (pair.baseColumnID != 0)
                request->ids.push_back(pair.baseColumnID);
            request->ids.push_back(pair.traceID);
        }
        return 0;
    }
    return GUIGraph::Message(message, data);
}

void GUIGraph2D::RemapReferencedID(int oldID, int newID)
{
    GUIGraph::RemapReferencedID(oldID, newID);
    if (mBaseColumnID == oldID)
        mBaseColumnID = newID;
    for (STracePair& pair : mTracePairs)
    {
        if (pair.baseColumnID == oldID)
            pair.baseColumnID = newID;
        if (pair.traceID == oldID)
            pair.traceID = newID;
    }
    std::replace(mRightAxisColumnIDs.begin(), mRightAxisColumnIDs.end(), oldID, newID);
}

bool GUIGraph2D::IsEnableAudioGraphsMenu()
{
    return false;
}
