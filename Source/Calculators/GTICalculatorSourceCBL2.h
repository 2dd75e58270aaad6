// The source of the CBL 2 unit (type 20). Only construction exists so far.
#pragma once

#include "GTICalculatorSource.h"

class GTICalculatorSourceCBL2 : public GTICalculatorSource
{
public:
    explicit GTICalculatorSourceCBL2(GStdObject* parent);
    ~GTICalculatorSourceCBL2() override;

    const char* GetClassName() const override { return "GTICalculatorSourceCBL2"; }
};
