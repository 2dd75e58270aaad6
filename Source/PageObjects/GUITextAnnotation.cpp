#include "GUITextAnnotation.h"

#include "GDocument.h"
#include "GFileIO.h"
#include "GUIArrowhead.h"

// Its edge, arrowheads and placement come with the text annotations.
GUITextAnnotation::GUITextAnnotation(GStdObject* parent) : GUIText(81, parent)
{
    // The text box has placed it with its own size already.
}

GUITextAnnotation::~GUITextAnnotation() = default;

void GUITextAnnotation::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageTextAnnotation, true);
    GUIText::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageTextAnnotation, true);
}

// The arrowheads' count, spots and reading come with the text annotations.
void GUITextAnnotation::CreateNewArrowhead(int)
{
    GStdObject* parent = GetParent();
    if (!parent)
        return;
    GStdObject* made = GDocument::CreateGUIObjectOfType(93, parent);
    auto* arrowhead = dynamic_cast<GUIArrowhead*>(made);
    if (!arrowhead)
    {
        delete made;
        return;
    }
    AddSubordinateObject(arrowhead);
    if (parent->GetChildPtrFromID(arrowhead->GetID()) != arrowhead)
    {
        delete arrowhead;
        return;
    }
    arrowhead->SetXBounds(GRealRect(0.0, 0.0, 0.1, 0.1));
    arrowhead->SetAnchor(GRealPoint(0.5, 0.5));
    if (auto* marked = dynamic_cast<GUIObject*>(GetObjectPtrFromID(GetSubordinateToID())))
        marked->XSetArrowheadPositionFromAnchor(arrowhead);
    arrowhead->SetSubordinateOffset(arrowhead->GetXBounds().GetOffsetFrom(GetXBounds()));
}
