// The source of a calculator on the direct USB link (type 22). Only construction exists so far.
#pragma once

#include "GTICalculatorSource.h"

class GTICARSSource : public GTICalculatorSource
{
public:
    explicit GTICARSSource(GStdObject* parent);
    ~GTICARSSource() override;

    const char* GetClassName() const override { return "GTICARSSource"; }
};
