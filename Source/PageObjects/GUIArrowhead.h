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
    bool IsIncludedInPageExtent() const override { return false; }

    // Where it points, as the object it marks interprets it: fractions of
    // that object's anchor rectangle for most kinds.
    GRealPoint GetAnchor() const { return mAnchor; }
    void SetAnchor(const GRealPoint& anchor) { mAnchor = anchor; }

    // Its PageArrowhead element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;

private:
    GRealPoint mAnchor{0.5, 0.5};
};
