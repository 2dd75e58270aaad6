#include "ZIVATarvikSource.h"

ZIVATarvikSource::ZIVATarvikSource(GStdObject* parent) : ZIVASource(32, parent) {}

ZIVATarvikSource::~ZIVATarvikSource() = default;
