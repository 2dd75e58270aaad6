#include "GColumn.h"

GColumn::GColumn(GStdObject* parent) : GStdObject(68, parent) {}
