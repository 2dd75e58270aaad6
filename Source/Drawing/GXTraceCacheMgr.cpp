#include "GXTraceCacheMgr.h"

#include "SColumnRowRange.h"

#include <algorithm>

GXTraceCacheMgr::~GXTraceCacheMgr() = default;

void GXTraceCacheMgr::InvalidateColumn(std::int32_t columnID)
{
    for (const auto& cache : mCaches)
        if (cache->baseColumnID == columnID || cache->traceID == columnID)
            cache->state = GXTraceCache::kRebuild;
}

void GXTraceCacheMgr::DeleteAllCaches()
{
    mCaches.clear();
}

void GXTraceCacheMgr::SyncWithTraces(const std::vector<STracePair>& traces)
{
    for (const auto& cache : mCaches)
        cache->stale = true;
    std::vector<std::unique_ptr<GXTraceCache>> added;
    for (const STracePair& trace : traces)
    {
        auto kept = std::find_if(mCaches.begin(), mCaches.end(),
                                 [&trace](const auto& cache) {
                                     return cache->baseColumnID == trace.baseColumnID &&
                                            cache->traceID == trace.traceID;
                                 });
        if (kept != mCaches.end())
            (*kept)->stale = false;
        else
            added.push_back(std::make_unique<GXTraceCache>(trace.baseColumnID, trace.traceID));
    }
    std::erase_if(mCaches, [](const auto& cache) { return cache->stale; });
    for (auto& cache : added)
        mCaches.push_back(std::move(cache));
}

GXTraceCache* GXTraceCacheMgr::FindCache(const STracePair& trace) const
{
    for (const auto& cache : mCaches)
        if (cache->baseColumnID == trace.baseColumnID && cache->traceID == trace.traceID)
            return cache.get();
    return nullptr;
}

void GXTraceCacheMgr::MarkColumnChanged(const SColumnRowRange& change)
{
    // A changed Y value must redraw its trace. A second append before the
    // next drawing is a rebuild, as the cache no longer knows where the
    // first one started.
    for (const auto& cache : mCaches)
    {
        if (cache->traceID == change.columnID)
            cache->state = (change.fromCollection && cache->state == GXTraceCache::kValid)
                               ? GXTraceCache::kAppend
                               : GXTraceCache::kRebuild;
        // An edited X cell moves points of every trace drawn over the base
        // column; appended X rows reach the traces with their Y columns.
        else if (cache->baseColumnID == change.columnID && !change.fromCollection)
            cache->state = GXTraceCache::kRebuild;
    }
}

bool GXTraceCacheMgr::HaveRectsChanged(const GRealRect& plotRect, const GRealRect& dataRange,
                                       const GRealRect& rightDataRange)
{
    if (mLastPlotRects[0] == plotRect && mLastPlotRects[1] == dataRange &&
        mLastPlotRects[2] == rightDataRange)
        return false;
    mLastPlotRects[0] = plotRect;
    mLastPlotRects[1] = dataRange;
    mLastPlotRects[2] = rightDataRange;
    return true;
}
