#include "GUIHelperData.h"

// The trace, its range and recomputing come with the analysis helpers.
GUIHelperData::GUIHelperData(int type, GStdObject* parent) : GUIHelper(type, parent) {}

GUIHelperData::~GUIHelperData() = default;
