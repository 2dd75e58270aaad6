// The source of a stand-alone Tarvik read through the calculator link
// (type 24). Only construction exists so far.
#pragma once

#include "GDeviceIOSource.h"

class GTITarvikImportSource : public GDeviceIOSource
{
public:
    explicit GTITarvikImportSource(GStdObject* parent);
    ~GTITarvikImportSource() override;

    const char* GetClassName() const override { return "GTITarvikImportSource"; }
};
