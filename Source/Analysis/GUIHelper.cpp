#include "GUIHelper.h"

// Placement on the graph and recomputing come with the analysis helpers.
GUIHelper::GUIHelper(int type, GStdObject* parent) : GUIObject(type, parent) {}

GUIHelper::~GUIHelper() = default;

// The box keeps the bounds it was made with until placement comes with the
// analysis helpers.
void GUIHelper::SetInitialBounds() {}
