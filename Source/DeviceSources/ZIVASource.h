// The base of every device source: one connected or offline lab interface or
// instrument, its sensors' channels, its port and its collect handler. Only
// what the data model and the acquisition controller ask of it exists so far.
#pragma once

#include "GDeviceIOSource.h"

class ZIVASource : public GDeviceIOSource
{
public:
    // Device sources have the type codes 32 to 46.
    ZIVASource(int type, GStdObject* parent);
    ~ZIVASource() override;

    const char* GetClassName() const override { return "ZIVASource"; }
};
