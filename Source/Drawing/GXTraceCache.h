// What a two-dimensional graph computed for one trace at its last drawing,
// and whether that can be reused, extended by the points appended since, or
// must be rebuilt. The graph fills and reads the drawing data; the trace
// cache manager creates, marks and deletes the caches.
#pragma once

#include "GLargeBlock.h"
#include "GRealPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GXTraceCache
{
public:
    enum State : std::int32_t
    {
        kValid = 0,
        kAppend = 1,
        kRebuild = 2
    };

    GXTraceCache(std::int32_t baseColumnID, std::int32_t traceID)
        : baseColumnID(baseColumnID), traceID(traceID)
    {
    }
    virtual ~GXTraceCache() = default;

    // The trace: its base (X) column and the column plotted against it.
    std::int32_t baseColumnID = 0;
    std::int32_t traceID = 0;
    std::int32_t state = kRebuild;
    // The last point drawn: lastIndex + 1 points are drawn.
    std::int32_t lastIndex = -1;
    // Lists of a point per row, millions long: a resize leaves the new
    // entries unwritten for their filler.
    template <typename T> using List = std::vector<T, GLargeBlockUnfilledAllocator<T>>;
    // Aligned: entry i of each belongs to drawn point i. The data points
    // are kept only for a trace that needs them (error bars), else empty.
    List<GRealPoint> dataPoints;
    List<std::int32_t> rows;
    List<GRealPoint> localPoints;
    // How many of the first local points go left to right (x never less
    // than the point before).
    std::size_t ascending = 0;
    // The line through localPoints as last thinned to device columns: the
    // indices of the points it joins, each run's first marked by kRunStart,
    // for the column mapping (shift, scale, left) it was made with. Only the
    // first thinnedUnchanged local points are still those it was made from;
    // a drawing thins again from the run that holds the first changed one.
    static constexpr std::uint32_t kRunStart = 0x80000000u;
    std::vector<std::uint32_t> thinned;
    double thinnedShift = 0.0;
    double thinnedScale = 0.0;
    double thinnedLeft = 0.0;
    std::size_t thinnedUnchanged = 0;
    // The lists hold only the points the thinned line joins (thinned[k] is
    // k), for a long trace drawn as a line alone: its drawing and the
    // thinning after an append need no other point, so a trace of millions
    // of rows costs a few points per device column. Any other drawing, or
    // another column mapping, rebuilds it from the cells.
    bool thinnedOnly = false;
    // Trailing points the last drawing held back (not yet final).
    std::int32_t hiddenCount = 0;
    // The manager's working mark while it syncs with the graph's traces.
    bool stale = false;
};
