// The arrowhead (page-object type 93) of a text annotation: a small object
// hanging on the annotation that marks a place on the object the annotation
// hangs on (its grandparent). That object keeps the arrowhead's anchor in
// its own terms: data values on a two-dimensional graph, fractions of its
// anchor rectangle otherwise. It places the arrowhead from the anchor when
// its ranges or options change, and takes a new anchor from the arrowhead's
// centre when the arrowhead is moved.
#pragma once

#include "GUIObject.h"
#include "SGUIArrowheadOptions.h"

#include <cstdint>

class GUITextAnnotation;

class GUIArrowhead : public GUIObject
{
public:
    explicit GUIArrowhead(GStdObject* parent);
    ~GUIArrowhead() override;

    const char* GetClassName() const override { return "GUIArrowhead"; }

    // --- Document object ---
    // Its PageArrowhead element around the common elements, with the anchor,
    // the right-axis flag and the pointer type; nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 57 traces; 253, 254, 264, 560 and 616 place it from its anchor (when it
    // marks an object); 330 (a
    // unit change) converts the anchor's y when the changed column is drawn
    // against the arrowhead's axis of the graph; 551 writes.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // It stays where its anchor puts it when the annotation moves.
    bool FollowsParentByOffset() const override { return false; }
    // An arrowhead follows its annotation and does not widen a group.
    bool IsIncludedInPageExtent() const override { return false; }
    bool IsResizable() const override { return false; }

    // --- Page element ---
    // 0.33 by 0.33 in, also the size it is drawn at.
    void GetMinimumSize(double& width, double& height) const override;
    std::wstring GetContextualMenuKey() const override;
    // Its picture depends on the annotation and the marked object: it is
    // drawn again at every paint.
    bool IsContentDirty() const override { return true; }
    // A filled triangle with its tip on the centre, opening toward the
    // annotation, while the marked point lies in the marked object's
    // anchor rectangle.
    void XDrawSelf(GXDrawingContext* context) override;
    // While the centre lies in the marked object's anchor rectangle, a
    // rectangle whose centre lies outside it is refused (the arrowhead
    // cannot be dragged off what it marks). A change of the bounds gives
    // the arrowhead a new anchor from its centre.
    void SetXBounds(const GRealRect& bounds) override;

    // Moves it, keeping its size, so that its centre lies on the page point.
    void CentreOn(const GRealPoint& point);

    // --- Its annotation and the object marked ---
    // The object the annotation hangs on; null when the annotation or that
    // object is missing (fatal when required).
    GUIObject* GetGrandParent(bool required) const;
    GUITextAnnotation* GetAnnotation() const;
    // The page point the anchor marks: through the graph's axes on a
    // two-dimensional graph, else the centre of the arrowhead.
    GRealPoint GetAnchoredPoint() const;

    // --- Options ---
    // Right axis off, pointer type 0, not on a graph.
    static SGUIArrowheadOptions GetDefaultArrowheadOptions();
    SGUIArrowheadOptions GetArrowheadOptions() const;
    // Takes the values whose apply flags are set, then broadcasts 560.
    void SetArrowheadOptions(const SGUIArrowheadOptions& options);

    // Where it points, as the object it marks interprets it.
    GRealPoint GetAnchor() const { return mAnchor; }
    void SetAnchor(const GRealPoint& anchor) { mAnchor = anchor; }
    // On a two-dimensional graph: the anchor's y is a value of the right Y axis.
    bool IsOnRightAxis() const { return mRightAxis; }
    void SetOnRightAxis(bool right) { mRightAxis = right; }
    std::int32_t GetPointerType() const { return mPointerType; }

private:
    GRealPoint mAnchor{0.0, 0.0};
    bool mRightAxis = false;
    std::int32_t mPointerType = 0;
};
