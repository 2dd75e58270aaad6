#include "GUIGraph2D.h"

#include "GColumn.h"
#include "GFileIO.h"
#include "SDependencyIDList.h"

#include <algorithm>
#include <climits>
#include <sstream>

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
}

void GUIGraph2D::RemoveAllTraces()
{
    mTracePairs.clear();
    mRightAxisColumnIDs.clear();
}

// Broadcasting the range change to linked graphs comes with the graphs'
// scaling; the graph redraws.
void GUIGraph2D::SetXMin(double value)
{
    mXMin = value;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetXMax(double value)
{
    mXMax = value;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetXLog(bool log)
{
    mXLog = log;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetValueAxisMin(double value)
{
    mYMin = value;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetValueAxisMax(double value)
{
    mYMax = value;
    InvalidateAndRedraw();
}

void GUIGraph2D::SetValueAxisLog(bool log)
{
    mYLog = log;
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
