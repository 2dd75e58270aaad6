#include "GUIGraph.h"

// Titles, switches and the graph commands come with the graphs.
GUIGraph::GUIGraph(int type, GStdObject* parent) : GUIObject(type, parent) {}

GUIGraph::~GUIGraph() = default;
