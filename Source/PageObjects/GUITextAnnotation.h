// The text annotation (page-object type 81): a text box hanging on another
// page object, usually a graph, that points at places on it with
// arrowheads. It sizes itself to its text, may frame itself (its edge), and
// draws a leader line from its nearest edge midpoint to each arrowhead
// outside it. The arrowheads are page objects of their own (type 93)
// hanging on the annotation, in the page's display order.
#pragma once

#include "GUIText.h"
#include "SGUITextAnnotationDlgOptions.h"

#include <cstdint>

class GUIArrowhead;

class GUITextAnnotation : public GUIText
{
public:
    explicit GUITextAnnotation(GStdObject* parent);
    ~GUITextAnnotation() override;

    const char* GetClassName() const override { return "GUITextAnnotation"; }

    // --- Document object ---
    // Its PageTextAnnotation element: the text box's elements, then the edge.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 253, 254, 264 and 560 redraw and go on to the arrowheads; 551 writes.
    int Message(int message, void* data) override;
    // Copy (14) needs an open edit.
    bool IsEnabledForMessage(int message) override;
    void DebugTrace() override;
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // 1.33 by 0.33 in.
    void GetDefaultSize(double& width, double& height) const override;
    // Sized by its text.
    bool IsResizable() const override { return false; }
    bool SizesItselfToText() const override { return true; }
    // Copied alone an annotation is its text; with other objects, part of
    // their picture.
    bool CopiesAsText(int count) const override { return count == 1; }
    bool CopiesAsPicture(int count) const override { return count != 1; }

    // --- Page element ---
    std::wstring GetContextualMenuKey() const override;
    // The annotation hides while its editor shows the text.
    bool ActivateLocalEdit(const std::wstring& initialText) override;
    bool DeactivateLocalEdit(bool commit) override;
    // Sizes itself to its text first (wider up to the page's right edge,
    // then wrapping; moved back onto the page), then places the text area.
    void ResizeElementAreas(GXDrawingContext* context) override;
    // The text box, then the edge when it shows.
    void XDrawSelf(GXDrawingContext* context) override;
    // The leader lines, in the marked object's overlay (its local units).
    void XDrawSubordinateData(GXDrawingContext* context) override;

    // --- Options ---
    static SGUITextAnnotationDlgOptions GetDefaultSGUITextAnnotationDlgOptions();
    SGUITextAnnotationDlgOptions GetSGUITextAnnotationDlgOptions() const;
    void SetSGUITextAnnotationDlgOptions(const SGUITextAnnotationDlgOptions& options);
    bool GetShowEdge() const { return mShowEdge; }
    std::int32_t GetEdgeThickness() const { return mEdgeThickness; }
    GXColor GetEdgeColor() const { return mEdgeColor; }

    // --- Arrowheads ---
    int GetNumberOfArrowheads() const;
    // Creates or deletes (the last ones) until count remain.
    void SetNumberOfArrowheads(int count);
    // A new arrowhead at the index's spot; its ID, 0 when none was made.
    int CreateNewArrowhead(int index);
    // Deletes the arrowhead at the index (past the end, or negative: the
    // last); false when there is none.
    bool DeleteArrowhead(int index);
    // Places the arrowhead at the index's spot, makes it hang on the
    // annotation and anchors it where it stands.
    void AddArrowheadObjectWithOffset(GUIArrowhead* arrowhead, int index);
    // Centres the arrowhead on the index's spot: during a time-based
    // collection on a graph, the newest point of the latest run's first
    // sensor column; otherwise right of and below the annotation, a quarter
    // inch further for each index; kept in the marked object's anchor
    // rectangle.
    void SetNextSpotForArrowhead(GUIArrowhead* arrowhead, int index);
    // The graph lost its right Y axis: the arrowheads on it are deleted.
    void RightYAxisRemoved();
    // The midpoint of the edge a leader line to the point starts from.
    GRealPoint GetNearestEdgeMidpoint(const GRealPoint& point) const;

    // The object the annotation hangs on, null when none.
    GUIObject* GetAnnotatedObject() const;
    // The document being read is not newer than the version whose
    // annotations and arrowheads drew their edges and triangles the old
    // way (ZUZI_VERSION_BLACKARROWS_CHANGE). Versions compare number by
    // number; a document that was never read from a file is new.
    static bool IsReadingOldEdgeDocument();

private:
    std::vector<GUIArrowhead*> GetArrowheads() const;

    bool mShowEdge = true;
    std::int32_t mEdgeThickness = 1;
    GXColor mEdgeColor{0, 0, 0, 0xFFFF, 0};
};
