// The base of the analysis helpers bound to a trace of a graph over a range of its data.
#pragma once

#include "GUIHelper.h"

class GUIHelperData : public GUIHelper
{
public:
    GUIHelperData(int type, GStdObject* parent);
    ~GUIHelperData() override;

    const char* GetClassName() const override { return "GUIHelperData"; }
};
