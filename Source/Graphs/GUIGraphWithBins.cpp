#include "GUIGraphWithBins.h"

GUIGraphWithBins::GUIGraphWithBins(int type, GStdObject* parent) : GUIGraph2D(type, parent) {}

GUIGraphWithBins::~GUIGraphWithBins() = default;
