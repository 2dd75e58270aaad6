// The animated meter (page-object type 79): points and arrows that move with columns' values.
#pragma once

#include "GUIObject.h"

class GUIAnimatedMeter : public GUIObject
{
public:
    explicit GUIAnimatedMeter(GStdObject* parent);
    ~GUIAnimatedMeter() override;

    const char* GetClassName() const override { return "GUIAnimatedMeter"; }
    bool HasValueScale() const override { return true; }

    // Its PageAnimatedMeter element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
