#include "GUIQuickTime.h"

// Files, frames and video analysis come with the movies and pictures.
GUIQuickTime::GUIQuickTime(int type, GStdObject* parent) : GUIObject(type, parent) {}

GUIQuickTime::~GUIQuickTime() = default;
