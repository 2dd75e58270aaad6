#include "GTICalculatorSource.h"

GTICalculatorSource::GTICalculatorSource(int type, GStdObject* parent) : GDeviceIOSource(type, parent) {}

GTICalculatorSource::~GTICalculatorSource() = default;

int GTICalculatorSource::IdentifyCalculator(GPortRef*, int* modelCode, bool)
{
    if (modelCode)
        *modelCode = 0;
    return -1;
}
