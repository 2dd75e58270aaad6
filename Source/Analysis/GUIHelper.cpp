#include "GUIHelper.h"

// Placement on the graph and recomputing come with the analysis helpers.
GUIHelper::GUIHelper(int type, GStdObject* parent) : GUIObject(type, parent) {}

GUIHelper::~GUIHelper() = default;
