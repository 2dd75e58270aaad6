// The base of the analysis helpers: boxes that hang on a graph or picture and show what was computed from it.
//
// A box sizes itself to its lines of text, keeps its offset from its owner's
// top-left corner, and carries a close square and (for the kinds that allow
// it) a minimise square in its top-left corner.
#pragma once

#include "GUIObject.h"
#include "SGUIHelperDlgOptions.h"
#include "SHelperTextOptions.h"

#include <string>
#include <vector>

class GFontSpec;
class GXColor;

class GUIGraph2D;

class GUIHelper : public GUIObject
{
public:
    // The lengths the boxes lay themselves out with, in inches at 72 screen
    // pixels per inch; Scaled gives them on this screen.
    static constexpr double kLayoutConstants[16] = {0.02, 0.015, 0.01, 0.12, 0.16, 0.076, 0.04, 0.04,
                                                    0.03, 0.07,  0.1,  0.1,  0.1,  0.05,  0.1,  0.05};
    enum ELayoutConstant : int
    {
        kSquareSide = 4,   // the close and minimise squares
        kTextIndent = 5,   // from the left edge to the text
        kGapBelowSquares = 6,
        kGapBelowText = 7,
        kRightMargin = 8,
    };
    // The constant's length on this screen (page units).
    static double Scaled(int constant);

    // Adds the close and minimise areas; broadcasting is on from here.
    GUIHelper(int type, GStdObject* parent);
    ~GUIHelper() override;

    const char* GetClassName() const override { return "GUIHelper"; }

    // 54, 84, 91, 92, 94, 95, 196, 245, 254, 264, 552 and 560 redraw the
    // box (the next layout re-sizes it); 209 checks the owner of a box just
    // read; 551 writes it; 555 (about to go) queues a full redraw (573) for
    // the brain. Others as for every page object.
    int Message(int message, void* data) override;
    // The page object's trace, then the content lines.
    void DebugTrace() override;
    // A box takes its size from its text, not from the mouse.
    bool IsResizable() const override { return false; }
    // Copied alone a helper is its text; with other objects, part of their
    // picture.
    bool CopiesAsText(int count) const override { return count == 1; }
    bool CopiesAsPicture(int count) const override { return count != 1; }
    // The page object's text, then every content line followed by "|",
    // minimised or not.
    std::wstring GetJAWSText() const override;
    // Helpers place themselves beside what they analyse.
    bool TakesPartInAutoArrange() const override { return false; }
    // A box read from a document checks its owner once the whole document
    // (and the renumbering of its IDs) is read.
    void FinishedReadingFromFile() override;
    // After the user created or edited the box: its drawing and areas are
    // redone.
    virtual void UpdateAfterEdit();

    // Sets the red, green and blue of the text colour; its alpha and
    // standard index stay.
    virtual void SetTextColor(const GXColor& color);
    // Whether the data the box shows can be read now; true here.
    virtual bool IsDataReady() const;
    // Fills the content lines of the text-only kinds; nothing here.
    virtual void RebuildContent();
    // Sets the box's first bounds, right after it was hung on what it
    // analyses: the empty rectangle here.
    virtual void SetInitialBounds();
    // A box just hung on a graph waits for its first layout, when its text
    // gives its size, to be moved to a free place on the graph.
    void SetWaitingForFreeSpace(bool waiting) { mWaitingForFreeSpace = waiting; }
    bool IsWaitingForFreeSpace() const { return mWaitingForFreeSpace; }
    // Draws the lines inside the frame; nothing here.
    virtual void XDrawContent(GXDrawingContext* context);
    virtual bool CanMinimize() const;
    virtual bool IsMinimized() const;
    virtual void SetMinimized(bool minimized);

    // The content lines while the data is ready, else the one waiting line.
    std::vector<std::wstring> GetContentLines() const;
    // The text size of boxes for a default font size: up to 9 as it is,
    // larger sizes at 80 percent, truncated.
    static int GetHelperTextSize(int defaultSize);
    // The font settings of the text-only boxes (the examine box, the legend):
    // the defaults (the default face, the box size of the default font), a
    // box's own face and size, and applying the face and size the flags ask
    // for as one change, announced with Msg::kOptionsChanged.
    static SHelperTextOptions GetDefaultTextOptions();
    static SHelperTextOptions GetTextOptionsFrom(const GUIHelper& box);
    void ApplyTextOptions(const SHelperTextOptions& options);

    // --- Page element ---
    // 0.5 by 0.1 inch.
    void GetMinimumSize(double& width, double& height) const override;
    // A press on the minimise square toggles the minimised state.
    void XMouseDown(const GXMouseEvent& event) override;
    std::wstring GetContextualMenuKey() const override;
    // Places the box at its offset and lays out the close and minimise
    // squares; the owner is redrawn with it.
    void ResizeElementAreas(GXDrawingContext* context) override;
    // The frame, the content, the close box and the minimise box.
    void XDrawSelf(GXDrawingContext* context) override;
    // The room around the content: the right margin, and the row of squares
    // with a gap above and below the text.
    void GetSubordinateExtraSize(double& width, double& height) const override;
    // Sized to its text at its offset; a box waiting for a free place is
    // then moved to one by its graph, once measured on a device. A box the
    // graph placed, grown over another box of its graph, moves to a free
    // place again; one the user moved stays where it was put.
    void SetXBoundsForSubordinate(GXDrawingContext* context) override;
    // Moved by the user: it keeps its place from now on.
    void MoveBy(double dx, double dy) override;

    // A line's extent for sizing a box: as wide as the line is on the device
    // and as wide as it prints (on paper the page keeps its proportions, on
    // the screen it may be stretched to the window), so that it fits inside
    // its box on either.
    static GRealPoint GetLineExtent(GXDrawingContext* context, const GFontSpec& font,
                                    const std::wstring& line);

protected:
    // The appearance part every box's options start with: the font's face,
    // size and colour, read from the box or applied where their flags say.
    void GetAppearanceOptions(SGUIHelperDlgOptions& options) const;
    void ApplyAppearanceOptions(const SGUIHelperDlgOptions& options);
    // Whether the object can own a box of this kind: any page object here.
    virtual bool IsAcceptableOwner(const GStdObject* owner) const;
    // The owning graph, for the boxes that only a graph owns; null (a failed
    // check, or quietly while the owner of a box just read is unverified)
    // when the owner is not one.
    GUIGraph2D* GetOwnerGraph(const char* function) const;
    // While a box read from a document waits for its owner check, or after
    // the check found its owner missing or of the wrong kind (the box is on
    // its way out), the operations that need the owner answer quietly
    // instead of failing.
    bool IsOwnerUnverified() const { return mOwnerUnverified; }
    // The owner check of a box just read, when it is pending: a box without
    // an acceptable owner traces and deletes itself. Whether the box may go
    // on.
    bool CheckOwnerAfterReading();

    std::vector<std::wstring> mContentLines;

private:
    bool mOwnerUnverified = false;
    bool mWaitingForFreeSpace = false;
    // Placed by its graph (not by the user), so it is kept clear of the
    // graph's other boxes.
    bool mPlacedByGraph = false;
};
