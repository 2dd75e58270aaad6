#include "GUIGraphCartesian.h"

// Column popups, live event values and the cartesian graph's commands come
// with the graphs.
GUIGraphCartesian::GUIGraphCartesian(GStdObject* parent) : GUIGraph2D(70, parent) {}

GUIGraphCartesian::~GUIGraphCartesian() = default;
