// The trace caches of a graph: kept in step with its traces, marked for
// appending or rebuilding when a column changes, and the plot geometry
// check. Traces are (base column, plotted column) pairs.
#include "GXTraceCacheMgr.h"
#include "SColumnRowRange.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
// Each test fills a fresh GXTraceCacheMgr through SyncWithTraces and reads the result back through
// GetCaches and FindCache. No graph is drawn: the tests set a cache's state by hand to what a
// drawing would have left, report a column change and check which state follows. The plot geometry
// is checked apart from the traces, by calling HaveRectsChanged several times on one manager, so
// the order of those calls matters.
constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6;

// The pairs come out in the manager's own order, so comparing the whole list also catches a wrong
// order, a leftover cache or a duplicate.
std::vector<std::pair<int, int>> Pairs(const GXTraceCacheMgr& manager)
{
    std::vector<std::pair<int, int>> pairs;
    for (const auto& cache : manager.GetCaches())
        pairs.emplace_back(cache->baseColumnID, cache->traceID);
    return pairs;
}

TEST(TraceCache, SyncKeepsSurvivorsInOrderAndAppendsNewTraces)
{
    GXTraceCacheMgr manager;
    manager.SyncWithTraces({{C, D}, {E, F}});
    ASSERT_EQ((std::vector<std::pair<int, int>>{{C, D}, {E, F}}), Pairs(manager));
    // The pointer is kept to show later that the same cache object survived, not a new one made
    // for the same pair.
    GXTraceCache* kept = manager.FindCache({C, D});
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(GXTraceCache::kRebuild, kept->state) << "a new cache is built first";
    // These two values stand for a finished drawing. A cache that was dropped and made again would
    // be back at kRebuild.
    kept->state = GXTraceCache::kValid;
    kept->lastIndex = 9;

    // The new list names {A, B} first, yet {C, D} stays ahead of it: {E, F} is dropped, the
    // survivor keeps its place and the new pair goes to the end. A cache must therefore be found
    // by its pair, not by the trace's position in the list.
    manager.SyncWithTraces({{A, B}, {C, D}});
    EXPECT_EQ((std::vector<std::pair<int, int>>{{C, D}, {A, B}}), Pairs(manager));
    EXPECT_EQ(kept, manager.FindCache({C, D}));
    EXPECT_EQ(GXTraceCache::kValid, kept->state);
    EXPECT_EQ(9, kept->lastIndex);
    EXPECT_EQ(nullptr, manager.FindCache({E, F}));
    EXPECT_EQ(nullptr, manager.FindCache({D, C})) << "the pair's order counts";
    EXPECT_EQ(GXTraceCache::kRebuild, manager.FindCache({A, B})->state);

    // A trace listed twice shares one cache.
    manager.SyncWithTraces({{A, B}, {A, B}});
    EXPECT_EQ((std::vector<std::pair<int, int>>{{A, B}}), Pairs(manager));
    manager.DeleteAllCaches();
    EXPECT_TRUE(manager.GetCaches().empty());
    manager.SyncWithTraces({});
    EXPECT_TRUE(manager.GetCaches().empty());
}

// B is plotted by two traces and is the base of a third: an edited X cell
// moves every point drawn over it, appended X rows reach the traces with
// their own Y columns.
TEST(TraceCache, AChangeOfAColumnMarksTheTracesThatPlotItOrStandOnIt)
{
    // The column after holds for the two traces that plot B, baseAfter for the one that stands on
    // it. Appended rows turn kValid into kAppend once; a second append before drawing finds
    // kAppend and asks for kRebuild. With B as the base an append changes no state, while an edit
    // rebuilds all three.
    const struct
    {
        const char* name;
        bool appended;
        int before;
        int after;
        int baseAfter;
    } cases[] = {
        {"appended to a valid drawing", true, GXTraceCache::kValid, GXTraceCache::kAppend, GXTraceCache::kValid},
        {"appended twice before drawing", true, GXTraceCache::kAppend, GXTraceCache::kRebuild,
         GXTraceCache::kAppend},
        {"appended before the first drawing", true, GXTraceCache::kRebuild, GXTraceCache::kRebuild,
         GXTraceCache::kRebuild},
        {"changed in a valid drawing", false, GXTraceCache::kValid, GXTraceCache::kRebuild, GXTraceCache::kRebuild},
        {"changed while appending", false, GXTraceCache::kAppend, GXTraceCache::kRebuild, GXTraceCache::kRebuild},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GXTraceCacheMgr manager;
        manager.SyncWithTraces({{A, B}, {B, C}, {D, B}});
        // A sync leaves new caches at kRebuild, so the starting state of each case has to be set
        // here.
        for (const auto& cache : manager.GetCaches())
            cache->state = c.before;
        SColumnRowRange change;
        change.columnID = B;
        change.firstRow = 10;
        change.lastRow = 12;
        // The rows 10 to 12 are the same in every case; just this flag tells appended rows from
        // edited ones.
        change.fromCollection = c.appended;
        manager.MarkColumnChanged(change);
        EXPECT_EQ(c.after, manager.FindCache({A, B})->state);
        EXPECT_EQ(c.after, manager.FindCache({D, B})->state);
        EXPECT_EQ(c.baseAfter, manager.FindCache({B, C})->state) << "B as the base";
    }
}

TEST(TraceCache, InvalidatingAColumnRebuildsEveryTraceThatUsesIt)
{
    GXTraceCacheMgr manager;
    manager.SyncWithTraces({{A, B}, {B, C}, {C, D}});
    for (const auto& cache : manager.GetCaches())
        cache->state = GXTraceCache::kValid;
    // {C, D} shares column C with the affected trace {B, C} but does not use B itself, so it must
    // stay valid.
    manager.InvalidateColumn(B);
    EXPECT_EQ(GXTraceCache::kRebuild, manager.FindCache({A, B})->state);
    EXPECT_EQ(GXTraceCache::kRebuild, manager.FindCache({B, C})->state);
    EXPECT_EQ(GXTraceCache::kValid, manager.FindCache({C, D})->state);
}

// HaveRectsChanged compares and remembers: a call that finds a difference stores the new
// rectangles, and the same call repeated then returns false.
TEST(TraceCache, RectsChangeOnlyWhenOneDiffers)
{
    const GRealRect zero;
    const GRealRect plot(0.5, 0.5, 4, 3);
    const GRealRect range(0, 10, 100, -5);
    const GRealRect right(0, 1, 100, 0);
    {
        GXTraceCacheMgr manager;
        EXPECT_FALSE(manager.HaveRectsChanged(zero, zero, zero)) << "all zero, as at construction";
        EXPECT_TRUE(manager.HaveRectsChanged(plot, range, right));
        EXPECT_FALSE(manager.HaveRectsChanged(plot, range, right));
    }
    // Each case alters one coordinate of one rectangle, so every rectangle is shown to count
    // alone. The step from 3 to 3.0000001 shows that no tolerance is applied.
    const struct
    {
        const char* name;
        GRealRect plot, range, right;
    } changes[] = {
        {"plot area moved", GRealRect(0.5, 0.5, 4, 3.0000001), range, right},
        {"left range", plot, GRealRect(0, 10, 100, -4), right},
        {"right range", plot, range, GRealRect(0, 2, 100, 0)},
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.name);
        GXTraceCacheMgr manager;
        EXPECT_TRUE(manager.HaveRectsChanged(plot, range, right));
        EXPECT_TRUE(manager.HaveRectsChanged(c.plot, c.range, c.right));
        EXPECT_FALSE(manager.HaveRectsChanged(c.plot, c.range, c.right));
        // Going back to the first set counts as a change, because the comparison is with the
        // latest set and not with all sets seen.
        EXPECT_TRUE(manager.HaveRectsChanged(plot, range, right));
    }
    // A range that is not a number never equals itself: the caches are
    // rebuilt rather than kept for a plot that cannot be compared.
    GXTraceCacheMgr manager;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(manager.HaveRectsChanged(plot, GRealRect(0, nan, 1, 0), right));
    EXPECT_TRUE(manager.HaveRectsChanged(plot, GRealRect(0, nan, 1, 0), right));
}
} // namespace
