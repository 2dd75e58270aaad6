// The cartesian graph (page-object type 70).
#pragma once

#include "GUIGraph2D.h"

class GUIGraphCartesian : public GUIGraph2D
{
public:
    explicit GUIGraphCartesian(GStdObject* parent);
    ~GUIGraphCartesian() override;

    const char* GetClassName() const override { return "GUIGraphCartesian"; }
    bool CountsAsCartesian() const override { return true; }

    // Its PageGraphCartesian element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
