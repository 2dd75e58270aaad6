// The text annotation (page-object type 81): a text box that points at an object with arrowheads.
#pragma once

#include "GUIText.h"

class GUITextAnnotation : public GUIText
{
public:
    explicit GUITextAnnotation(GStdObject* parent);
    ~GUITextAnnotation() override;

    const char* GetClassName() const override { return "GUITextAnnotation"; }
    // Copied alone an annotation is its text; with other objects, part of
    // their picture.
    bool CopiesAsText(int count) const override { return count == 1; }
    bool CopiesAsPicture(int count) const override { return count != 1; }

    // Adds an arrowhead hanging on the annotation, pointing at the centre
    // of the object the annotation hangs on; the index is its place among
    // the annotation's arrowheads.
    void CreateNewArrowhead(int index);

    // Its PageTextAnnotation element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
};
