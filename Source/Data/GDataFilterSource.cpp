#include "GDataFilterSource.h"

GDataFilterSource::GDataFilterSource(int type, GStdObject* parent) : GDataSource(type, parent) {}

GDataFilterSource::~GDataFilterSource() = default;
