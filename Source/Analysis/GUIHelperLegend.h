// The legend (page-object type 90) of a graph.
#pragma once

#include "GUIHelper.h"

class GUIHelperLegend : public GUIHelper
{
public:
    explicit GUIHelperLegend(GStdObject* parent);
    ~GUIHelperLegend() override;

    const char* GetClassName() const override { return "GUIHelperLegend"; }

    // Its PageHelperLegend element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
