#include "GUIGraph2D.h"

GUIGraph2D::GUIGraph2D(int type, GStdObject* parent) : GStdObject(type, parent) {}

GUIGraph2D::~GUIGraph2D() = default;

// Traces arrive with the graphs themselves: until then a graph plots nothing.
std::vector<int> GUIGraph2D::GetTraceColumnIDs()
{
    return {};
}
