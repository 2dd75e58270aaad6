// Graph matching: for every quantity that the graphs of the current page
// show from the Latest data set, a random target line is generated into a
// data set of its own and plotted beside it; the student then tries to
// reproduce it in a collection, and the legend shows how close they came.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GColumn;

class GGraphMatch
{
public:
    // Finds the base column and the usable graphs of the current page, then
    // replaces the columns of the graph-match data set with a generated
    // target for each plotted quantity (one undo step). Nothing happens
    // without a Latest base column or a usable sample interval, or when the
    // user declines a long calculation.
    static void OnGraphMatch();
    // The base column of the first cartesian graph whose traces use a Latest
    // time column, else the last Latest base column found; null when none.
    static GColumn* FindGraphMatchBaseColumn(const std::vector<int>& graphIDs);
    // The cartesian graphs whose base column has the name and units of the
    // base, in order; the X range becomes that of the last of them.
    static std::vector<int> FilterGraphsWithBaseColumn(const std::vector<int>& graphIDs, GColumn* baseColumn,
                                                       double* xMin, double* xMax);
    // The Latest columns the graphs plot and, for a calculated one, the
    // inputs of its equation that its graph does not use as base column; in
    // order of discovery, without repeats.
    static std::vector<int> FindTraceIDsFromGraphs(const std::vector<int>& graphIDs);
    // Adds to the usable graphs every graph that uses one listed column as
    // base column and plots another.
    static void FindUsableGraphMatchGraphsFromColumns(const std::vector<int>& columnIDs,
                                                      const std::vector<int>& graphIDs, std::vector<int>* usable);
    // The value range of the axes that show the source's quantity on the
    // page's graphs (the last match wins); the usable graphs that plot the
    // source plot the target beside it on the same side.
    static void FindTraceMinAndMaxValuesAndAppend(double* lower, double* upper, GColumn* source, GColumn* target,
                                                  const std::vector<int>& usableGraphIDs);
    // Fills the target with count values: a time base in steps from bottom,
    // else random constant, linear or parabolic sections inside the band
    // between bottom and top that leaves a margin free at both ends (a
    // photogate's target holds 1, 0 and then no values in each section).
    static void GenerateGraphMatchColumn(GColumn* source, GColumn* target, double top, double bottom, double step,
                                         std::int32_t count, bool sampleAtZero);
    // The number of points of each section of a target of count points by
    // the document's section setting (0: random lengths in base units of
    // step); a list that adds up to count, without sections of 0 points.
    static std::vector<std::int32_t> ComputeSectionLengths(std::int32_t count, double step, int sections);
    // The start slope of a parabola from w to the end value over length
    // points whose turning point has the value bound.
    static double ComputeBoundedStartSlope(double w, double length, double endValue, double bound);
    // The root-mean-square error between the measured column of the target's
    // quantity and the target, with the measured units; empty value and
    // units when either side is missing.
    static std::wstring GetGraphMatchRMSEString(GColumn* target);
};
