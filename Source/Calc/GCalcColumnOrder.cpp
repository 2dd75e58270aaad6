#include "GCalcColumnOrder.h"

#include "GAfterBroadcasts.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataFilterSource.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "SPendingMessage.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
struct SWaiting
{
    bool whole = false;
    SColumnRowRange rows;
    int depth = 0;
    std::uint64_t order = 0;
};

// Everything here runs on the main thread.
std::map<int, SWaiting> sWaiting;
// (depth, order of arrival, source ID) of every waiting source.
std::set<std::tuple<int, std::uint64_t, int>> sQueue;
std::uint64_t sArrivals = 0;
// The sources computed in the run in progress, and the depths found in it.
std::unordered_set<int> sComputed;
std::unordered_map<int, int> sDepths;
bool sRunning = false;
int sScopes = 0;

// The data of the 489 that a reading posts, which tells it from a 489 of
// any other sender.
char sAfterReading;
// The sources a reading asked to compute and no run has computed since;
// a reading renews the count, and the sources a run computed after the
// latest reading remember it.
std::vector<int> sRead;
std::uint64_t sReadings = 0;
std::unordered_map<int, std::uint64_t> sComputedAfterReading;

// The other filter sources whose columns the source's inputs are.
std::vector<int> SourcesBefore(int sourceID)
{
    std::vector<int> sources;
    auto* source = dynamic_cast<GDataFilterSource*>(GStdObject::GetObjectPtrFromID(sourceID));
    if (!source)
        return sources;
    // An unparsed calculated column names no inputs yet.
    source->EnsureParsed();
    std::vector<int> inputs;
    source->GetInputIDs(inputs);
    std::unordered_set<int> seen;
    for (int input : inputs)
    {
        if (!seen.insert(input).second)
            continue;
        auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(input));
        if (!column)
            continue;
        const int before = column->GetDataSourceID();
        if (before != sourceID && dynamic_cast<GDataFilterSource*>(GStdObject::GetObjectPtrFromID(before)) &&
            std::find(sources.begin(), sources.end(), before) == sources.end())
            sources.push_back(before);
    }
    return sources;
}
} // namespace

GCalcColumnOrder::StWaiting::StWaiting()
{
    ++sScopes;
}

GCalcColumnOrder::StWaiting::~StWaiting() noexcept(false)
{
    if (--sScopes == 0 && std::uncaught_exceptions() == 0)
        RunWaiting();
}

bool GCalcColumnOrder::TakeRecomputation(GCalcColumnSource& source, int message, void* data, bool duringBroadcast)
{
    // 95 without its rows is passed over by the source itself.
    if (message == Msg::kColumnRowsChanged && !data)
        return false;
    const int id = source.GetID();
    const bool afterReading =
        message == Msg::kCellsRead || (message == Msg::kGenerateData && data == &sAfterReading);
    if (afterReading)
    {
        const auto computed = sComputedAfterReading.find(id);
        if (computed != sComputedAfterReading.end() && computed->second == sReadings)
            return true;
    }
    const bool whole = message != Msg::kColumnRowsChanged;
    if (sRunning || sScopes > 0 || duringBroadcast)
    {
        Wait(id, whole, whole ? nullptr : static_cast<const SColumnRowRange*>(data));
        if (!sRunning && sScopes == 0)
            GAfterBroadcasts::Add(&RunWaiting);
        return true;
    }
    if (!afterReading)
        return false;
    // The first request after a reading: every source it read computes now.
    Wait(id, true, nullptr);
    sComputedAfterReading[id] = sReadings;
    for (int read : sRead)
        if (dynamic_cast<GCalcColumnSource*>(GStdObject::GetObjectPtrFromID(read)))
        {
            Wait(read, true, nullptr);
            sComputedAfterReading[read] = sReadings;
        }
    sRead.clear();
    RunWaiting();
    return true;
}

void GCalcColumnOrder::ComputeAfterReading(int sourceID, int message, const char* function, const char* file,
                                           int line)
{
    // What was computed before this reading may not hold after it.
    ++sReadings;
    sComputedAfterReading.clear();
    if (sourceID != 0)
        sRead.push_back(sourceID);
    SPendingMessage record;
    record.target = sourceID;
    record.message = message;
    // 504 only ever follows a reading; it keeps no data, so that the
    // requests of a source's several columns still make one.
    record.data = message == Msg::kGenerateData ? &sAfterReading : nullptr;
    GMessenger::PostAsyncMessage(std::move(record), function, file, line);
}

void GCalcColumnOrder::Wait(int sourceID, bool whole, const SColumnRowRange* rows)
{
    // Once a run: a column met again leads back to itself.
    if (sComputed.count(sourceID) > 0)
        return;
    const auto waiting = sWaiting.find(sourceID);
    if (waiting != sWaiting.end())
    {
        SWaiting& entry = waiting->second;
        if (entry.whole || whole)
        {
            entry.whole = true;
            return;
        }
        // The rows of both: from the first of them to the last; -1 is every row.
        SColumnRowRange& range = entry.rows;
        if (range.firstRow < 0 || rows->firstRow < 0)
        {
            range.firstRow = -1;
            range.lastRow = -1;
        }
        else
        {
            range.firstRow = std::min(range.firstRow, rows->firstRow);
            range.lastRow = range.lastRow < 0 || rows->lastRow < 0 ? -1 : std::max(range.lastRow, rows->lastRow);
        }
        range.fromCollection = range.fromCollection && rows->fromCollection;
        return;
    }
    SWaiting entry;
    entry.whole = whole;
    if (rows)
        entry.rows = *rows;
    entry.depth = DepthOf(sourceID);
    entry.order = ++sArrivals;
    sQueue.emplace(entry.depth, entry.order, sourceID);
    sWaiting.emplace(sourceID, entry);
}

void GCalcColumnOrder::RunWaiting()
{
    if (sRunning || sScopes > 0)
        return;
    sRunning = true;
    struct Reset
    {
        ~Reset()
        {
            sRunning = false;
            sComputed.clear();
            sDepths.clear();
            // Left only when a computation failed an internal check.
            sQueue.clear();
            sWaiting.clear();
        }
    } reset;
    while (!sQueue.empty())
    {
        const int id = std::get<2>(*sQueue.begin());
        sQueue.erase(sQueue.begin());
        const auto node = sWaiting.extract(id);
        auto* source = dynamic_cast<GCalcColumnSource*>(GStdObject::GetObjectPtrFromID(id));
        if (!source || node.empty())
            continue;
        sComputed.insert(id);
        if (node.mapped().whole)
        {
            source->FilterData(nullptr);
        }
        else
        {
            SColumnRowRange rows = node.mapped().rows;
            source->Update(&rows);
        }
    }
}

int GCalcColumnOrder::DepthOf(int sourceID)
{
    if (const auto known = sDepths.find(sourceID); known != sDepths.end())
        return known->second;
    // Depth first without recursion: a chain may be as long as a document
    // has columns.
    struct SFrame
    {
        int id;
        std::vector<int> before;
        std::size_t next = 0;
        int depth = 0;
    };
    std::vector<SFrame> path;
    std::unordered_set<int> onPath;
    path.push_back(SFrame{sourceID, SourcesBefore(sourceID)});
    onPath.insert(sourceID);
    while (!path.empty())
    {
        SFrame& frame = path.back();
        if (frame.next < frame.before.size())
        {
            const int before = frame.before[frame.next++];
            if (const auto known = sDepths.find(before); known != sDepths.end())
                frame.depth = std::max(frame.depth, known->second + 1);
            else if (onPath.insert(before).second)
                path.push_back(SFrame{before, SourcesBefore(before)});
            continue;
        }
        const int depth = frame.depth;
        sDepths[frame.id] = depth;
        onPath.erase(frame.id);
        path.pop_back();
        if (!path.empty())
            path.back().depth = std::max(path.back().depth, depth + 1);
    }
    return sDepths[sourceID];
}
