#include "GTICARSSource.h"

GTICARSSource::GTICARSSource(GStdObject* parent) : GTICalculatorSource(22, parent) {}

GTICARSSource::~GTICARSSource() = default;
