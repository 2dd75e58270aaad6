// The drawable, mouse-aware part of every page object: its bounds in page
// units, its cached drawing (two off-screen bitmaps of the platform, made
// when the element is created and freed while its page is hidden) and its
// offset from the object it hangs on. Element areas, local edits and the
// mouse come with the drawing toolkit.
#pragma once

#include "GRealPoint.h"
#include "GRealRect.h"
#include "GXDrawingContextClient.h"
#include "GXMouseResponder.h"

class CWinXOffscreenBitmap;
class GStdObject;

class GXPageElement : public GXMouseResponder, public GXDrawingContextClient
{
public:
    GXPageElement() = default;
    // Releases the platform side.
    ~GXPageElement() override;
    GXPageElement(const GXPageElement&) = delete;
    GXPageElement& operator=(const GXPageElement&) = delete;

    // --- Drawing-context client ---
    void XDraw(GXDrawingContext* context) override;
    GRealRect GetXBounds() const override { return mBounds; }
    // Stores the bounds; the cached drawing is stale.
    void SetXBounds(const GRealRect& bounds) override;

    // --- Mouse ---
    void XHandleMouseEvent(GXMouseEvent& event) override;

    // --- Cached drawing ---
    bool IsContentDirty() const { return mContentDirty; }
    void SetContentDirty(bool dirty) { mContentDirty = dirty; }
    // The offset of the top-left corner from that of the object this one
    // hangs on.
    GRealPoint GetSubordinateOffset() const { return mSubordinateOffset; }
    void SetSubordinateOffset(const GRealPoint& offset) { mSubordinateOffset = offset; }

    // --- Platform side ---
    // Makes the element's content and composition off-screen bitmaps; the
    // page-object factory calls it on every object it makes.
    void OS_XInitializeOSUIObject(GStdObject* parent);
    // Frees what the bitmaps hold (not the bitmaps); the next paint makes it again.
    void OS_XFreeOffscreenBitmaps();
    bool OSHasOffscreenBitmaps() const { return mContentBitmap && mCompositionBitmap; }
    // Asks for a redraw of the element.
    void OS_XInvalidate();

protected:
    GRealRect mBounds;
    bool mContentDirty = false;
    GRealPoint mSubordinateOffset;

private:
    void OS_XDisposeOSUIObject();

    CWinXOffscreenBitmap* mContentBitmap = nullptr;
    CWinXOffscreenBitmap* mCompositionBitmap = nullptr;
};
