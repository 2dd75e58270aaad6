// The arrowhead (page-object type 93) of a text annotation.
#pragma once

#include "GUIObject.h"

class GUIArrowhead : public GUIObject
{
public:
    explicit GUIArrowhead(GStdObject* parent);
    ~GUIArrowhead() override;

    const char* GetClassName() const override { return "GUIArrowhead"; }
    // An arrowhead follows its annotation and does not widen a group.
    bool TakesPartInBounding() const override { return false; }

    // Its PageArrowhead element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
