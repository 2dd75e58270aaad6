// The base of the sources that read a calculator or a CBL unit through its
// link cable (types 18 to 22). Only construction, the link query and the
// port hand-over exist so far; the transfers come with the calculator import.
#pragma once

#include "GDeviceIOSource.h"

class GTICalculatorSource : public GDeviceIOSource
{
public:
    GTICalculatorSource(int type, GStdObject* parent);
    ~GTICalculatorSource() override;

    const char* GetClassName() const override { return "GTICalculatorSource"; }

    // Asks the link on the port which calculator answers: 0 with its model
    // code, -1 when none does. The link protocol comes with the import:
    // none answers so far.
    static int IdentifyCalculator(GPortRef* portRef, int* modelCode, bool flag);
};
