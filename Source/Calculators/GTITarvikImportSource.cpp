#include "GTITarvikImportSource.h"

GTITarvikImportSource::GTITarvikImportSource(GStdObject* parent) : GDeviceIOSource(24, parent) {}

GTITarvikImportSource::~GTITarvikImportSource() = default;
