// The order in which calculated columns that use one another are computed:
// once each per change, every column after the columns it uses.
//
// A recomputation asked of a calculated column while a broadcast is in
// progress (an input telling of its change), or while a message goes to all
// the sources, waits until the outermost of them has reached all its
// targets. The waiting columns are then computed in dependency order, the
// columns their results reach joining the queue, each at most once in a run:
// a chain or a fan of n columns costs n computations. Computed as each
// broadcast reached them, a column was computed again for every path that
// leads to it (2^n times for a fan of columns each the sum of the next two).
// After a document is read, the first source to compute computes every
// source read, and the other requests that reading posted are passed over:
// one by one, each source read set off every column above it again.
#pragma once

#include "SColumnRowRange.h"

class GCalcColumnSource;

class GCalcColumnOrder
{
public:
    // Whether the source's recomputation (message: one of those that
    // recompute, data: its data) is taken here: it waits for the end of the
    // broadcast (duringBroadcast) or of the run or scope in progress, runs
    // with the other sources read when it is the first after a reading, or is
    // passed over as done. False: the source computes at once, as the
    // message asks.
    static bool TakeRecomputation(GCalcColumnSource& source, int message, void* data, bool duringBroadcast);
    // The source computes once the reading is over: posts the message (489
    // for a source read, 504 for a column whose cells were read) to it and
    // remembers the source for the first of these requests to compute.
    static void ComputeAfterReading(int sourceID, int message, const char* function, const char* file,
                                    int line);

    // While one lives, recomputations wait, and run when the outermost ends
    // (a message passed to every source).
    class StWaiting
    {
    public:
        StWaiting();
        // A computation may fail an internal check, which throws: it is let
        // through, unless the scope ends because something else was thrown.
        ~StWaiting() noexcept(false);
        StWaiting(const StWaiting&) = delete;
        StWaiting& operator=(const StWaiting&) = delete;
    };

private:
    // A recomputation waiting: the whole column, or after rows of an input
    // changed (the range of message 95, widened by every later one).
    static void Wait(int sourceID, bool whole, const SColumnRowRange* rows);
    // Computes the waiting sources, lowest depth first.
    static void RunWaiting();
    // The length of the longest path of filter sources that leads to the
    // source through its inputs; an input that leads back to a source on
    // the path (a cycle, which the program refuses to make but a document
    // may hold) is left out.
    static int DepthOf(int sourceID);
};
