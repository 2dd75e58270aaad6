// A two-dimensional graph on a page: traces, each a Y column drawn against a
// base (X) column, with an X axis and left and right Y axes.
#pragma once

#include "GStdObject.h"

#include <vector>

class GUIGraph2D : public GStdObject
{
public:
    // The page-object type code and the parent, as every graph takes them.
    GUIGraph2D(int type, GStdObject* parent);
    ~GUIGraph2D() override;

    const char* GetClassName() const override { return "GUIGraph2D"; }

    // The distinct IDs of the columns that the traces plot, in trace order.
    virtual std::vector<int> GetTraceColumnIDs();
};
