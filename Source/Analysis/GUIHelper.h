// The base of the analysis helpers: boxes that hang on a graph or picture and show what was computed from it.
#pragma once

#include "GUIObject.h"

class GUIHelper : public GUIObject
{
public:
    GUIHelper(int type, GStdObject* parent);
    ~GUIHelper() override;

    const char* GetClassName() const override { return "GUIHelper"; }
    // Helpers place themselves beside what they analyse.
    bool TakesPartInAutoArrange() const override { return false; }
    // Copied alone a helper is its text; with other objects, part of their
    // picture.
    bool CopiesAsText(int count) const override { return count == 1; }
    bool CopiesAsPicture(int count) const override { return count != 1; }
    // Sets the box's first bounds, right after it was hung on what it
    // analyses.
    virtual void SetInitialBounds();
};
