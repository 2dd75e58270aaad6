#include "ZIVASource.h"

ZIVASource::ZIVASource(int type, GStdObject* parent) : GDeviceIOSource(type, parent) {}

ZIVASource::~ZIVASource() = default;
