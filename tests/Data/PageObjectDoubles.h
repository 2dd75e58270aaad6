// Graphs and data tables set up as the graph and table code sets them
// (traces, right-axis columns, logarithmic axes, selected rows), and an
// application brain whose current page has a selected object.
#pragma once

#include "DataTestSupport.h"

#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GUITable.h"

template <typename Graph> class GraphDouble : public Graph
{
public:
    using Graph::Graph;

    void SetBase(int columnID) { this->mBaseColumnID = columnID; }
    void Plot(int columnID, bool onRight = false)
    {
        this->mTracePairs.push_back(STracePair{this->mBaseColumnID, columnID});
        if (onRight)
        {
            this->mRightAxisColumnIDs.push_back(columnID);
            this->mRightYAxisShown = true;
        }
    }
    void SetLogAxes(bool x, bool leftY, bool rightY)
    {
        this->mXAxis.logarithmic = x;
        this->mYAxis.logarithmic = leftY;
        this->mRightYAxis.logarithmic = rightY;
    }
};

using CartesianGraphDouble = GraphDouble<GUIGraphCartesian>;

// A two-dimensional graph that is no cartesian graph (as the graphs with bins).
class OtherGraphDouble : public GraphDouble<GUIGraph2D>
{
public:
    OtherGraphDouble() : GraphDouble<GUIGraph2D>(72, nullptr) {}
};

class TableDouble : public GUITable
{
public:
    TableDouble() : GUITable(nullptr) {}
    using GUITable::SelectRows;
    // One range of rows of one column; a last row of -1 runs to the column's end.
    void SelectRows(int columnID, int first, int last)
    {
        SDataSelection selection;
        selection.hasSelection = true;
        selection.records.push_back(SColumnSelection{columnID, {first}, {last}});
        SetSelection(selection);
    }
};

class SelectingAppBrain : public TestAppBrain
{
public:
    GUIObject* GetFirstSelectedObject() const override { return mSelected; }
    GUIObject* mSelected = nullptr;
};
