#include "GTICalculatorSourceCBL2.h"

GTICalculatorSourceCBL2::GTICalculatorSourceCBL2(GStdObject* parent) : GTICalculatorSource(20, parent) {}

GTICalculatorSourceCBL2::~GTICalculatorSourceCBL2() = default;
