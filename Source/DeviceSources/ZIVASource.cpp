#include "ZIVASource.h"

ZIVASource::ZIVASource(int type, GStdObject* parent) : GDataSource(type, parent) {}

ZIVASource::~ZIVASource() = default;
