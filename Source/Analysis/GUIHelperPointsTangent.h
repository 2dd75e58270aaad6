// The examine and tangent box (page-object type 84) of a graph.
#pragma once

#include "GUIHelper.h"

class GUIHelperPointsTangent : public GUIHelper
{
public:
    explicit GUIHelperPointsTangent(GStdObject* parent);
    ~GUIHelperPointsTangent() override;

    const char* GetClassName() const override { return "GUIHelperPointsTangent"; }

    // Its PageHelperPointsTangent element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
