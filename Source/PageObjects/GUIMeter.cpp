#include "GUIMeter.h"

// Columns, values and units come with the meters.
GUIMeter::GUIMeter(int type, GStdObject* parent) : GUIObject(type, parent) {}

GUIMeter::~GUIMeter() = default;
