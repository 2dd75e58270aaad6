// The trace caches of a two-dimensional graph: one per trace, in the order
// of the graph's traces, kept in step with them, marked when a column's
// data changes and dropped when the plot's geometry changes. Main thread
// only.
#pragma once

#include "GRealRect.h"
#include "GXTraceCache.h"
#include "STracePair.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SColumnRowRange;

class GXTraceCacheMgr
{
public:
    GXTraceCacheMgr() = default;
    virtual ~GXTraceCacheMgr();
    GXTraceCacheMgr(const GXTraceCacheMgr&) = delete;
    GXTraceCacheMgr& operator=(const GXTraceCacheMgr&) = delete;

    // Every cache whose base or plotted column is the column is rebuilt.
    virtual void InvalidateColumn(std::int32_t columnID);

    void DeleteAllCaches();
    // Caches of traces no longer listed are deleted, the others kept in
    // their order; new traces get a cache (to be built) at the end.
    void SyncWithTraces(const std::vector<STracePair>& traces);
    // The first cache of the trace, or null.
    GXTraceCache* FindCache(const STracePair& trace) const;
    // The column's rows changed: caches of traces that plot it are
    // extended when the rows were only appended to a valid drawing, rebuilt
    // otherwise; caches of traces drawn over it as base are rebuilt unless
    // rows were only appended.
    void MarkColumnChanged(const SColumnRowRange& change);
    // Whether the plot area or either data range differs (exactly) from
    // the last call; the new ones are kept when they do.
    bool HaveRectsChanged(const GRealRect& plotRect, const GRealRect& dataRange,
                          const GRealRect& rightDataRange);

    const std::vector<std::unique_ptr<GXTraceCache>>& GetCaches() const { return mCaches; }

private:
    GRealRect mLastPlotRects[3];
    std::vector<std::unique_ptr<GXTraceCache>> mCaches;
};
