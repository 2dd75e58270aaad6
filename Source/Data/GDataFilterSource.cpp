/*
 * Turns messages about changed inputs into calls of FilterData, and walks the graph in which a
 * source names input columns and each column names the source that fills it. Subclasses supply the
 * input and output IDs and the computation itself. Newly arrived rows go through Update, which a
 * subclass can override to compute less than everything.
 */
#include "GDataFilterSource.h"

#include "GColumn.h"
#include "GMessageIds.h"
#include "GUtils.h"

#include <algorithm>

GDataFilterSource::GDataFilterSource(int type, GStdObject* parent) : GDataSource(type, parent) {}

GDataFilterSource::~GDataFilterSource() = default;

void GDataFilterSource::Update(void*)
{
    FilterData(nullptr);
}

void GDataFilterSource::EnsureParsed() {}

void GDataFilterSource::GetInputColumnIDs(std::vector<int>& ids, bool alsoTheirSources)
{
    std::vector<int> inputs;
    GetInputIDs(inputs);
    for (int id : inputs)
    {
        auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        if (!column)
            continue;
        // The list is appended to, not cleared. A column already listed is not added again, but
        // its source is still asked below.
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
        // The nested call passes false, so the walk ends after one level even when the inputs form
        // a cycle.
        if (alsoTheirSources)
            if (auto* source =
                    dynamic_cast<GDataFilterSource*>(GetObjectPtrFromID(column->GetDataSourceID())))
                source->GetInputColumnIDs(ids, false);
    }
}

// The list is taken by value so that each branch carries only its own path. If source 10 reads
// columns filled by 20 and 21, and both read from 30, then 30 is reached with {10, 20} and again
// with {10, 21}: shared, but no cycle. With one list for all branches the second visit would be
// refused.
bool GDataFilterSource::HasNoCircularInputs(std::vector<int> visitedIDs)
{
    auto visited = [&visitedIDs](int id)
    { return std::find(visitedIDs.begin(), visitedIDs.end(), id) != visitedIDs.end(); };
    // A source not asked anything yet (just read, say) knows its inputs
    // only once it has parsed.
    EnsureParsed();
    std::vector<int> inputs;
    GetInputIDs(inputs);
    // Coming back to a source already on the path is the cycle itself; the
    // caller may also list columns that no input may be.
    if (visited(GetID()) || std::any_of(inputs.begin(), inputs.end(), visited))
        return false;
    visitedIDs.push_back(GetID());
    for (int id : inputs)
    {
        auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        if (!column)
            continue;
        auto* source = dynamic_cast<GDataFilterSource*>(GetObjectPtrFromID(column->GetDataSourceID()));
        if (source && !source->HasNoCircularInputs(visitedIDs))
            return false;
    }
    return true;
}

int GDataFilterSource::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kRecalculate:
    case Msg::kColumnEmptied:
    case Msg::kColumnChanged:
    case Msg::kFileSettingsChanged:
    case Msg::kGenerateData:
    case Msg::kCellsRead:
        FilterData(nullptr);
        return 0;
    case Msg::kColumnRowsChanged:
        // The row range is passed on for overrides; without one nothing is recomputed.
        if (data)
            Update(data);
        return 0;
    case Msg::kGetSourceInputs:
    case Msg::kGetSourceOutputs:
    {
        if (!data)
            return -1;
        auto* ids = static_cast<std::vector<int>*>(data);
        ids->clear();
        if (message == Msg::kGetSourceInputs)
            GetInputIDs(*ids);
        else
            GetOutputIDs(*ids);
        return 0;
    }
    case Msg::kObjectDeleted:
        if (data)
            DependentObjectDeleted(*static_cast<const int*>(data));
        return 0;
    default:
        return GDataSource::Message(message, data);
    }
}

void GDataFilterSource::DebugTrace()
{
    GDataSource::DebugTrace();
    std::vector<int> inputs;
    std::vector<int> outputs;
    GetInputIDs(inputs);
    GetOutputIDs(outputs);
    GUtils::Trace(L"    InputIDs: " + GUtils::ConvertIntVectorToString(inputs, true, false) + L"\n" +
                      L"    OutputIDs: " + GUtils::ConvertIntVectorToString(outputs, true, false) + L"\n",
                  nullptr, nullptr, -1);
}
