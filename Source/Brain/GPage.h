// A page of the document (type 69): it holds page objects, selects, draws
// and arranges them. Only what the application brain asks of a page exists
// so far: its drawing context, its selection query and the repaint request.
#pragma once

#include "GStdObject.h"
#include "GXDrawingContext.h"

class GPage : public GStdObject
{
public:
    // A page of the parent (normally the document); the caller inserts it.
    explicit GPage(GStdObject* parent);
    ~GPage() override;

    const char* GetClassName() const override { return "GPage"; }

    // The first selected object, the page itself when nothing is selected.
    GStdObject* GetFirstSelectedObject();
    // Its ID: the page's own when nothing is selected.
    int GetFirstSelectedObjectID();

    // The page's own drawing context, handed to the objects it draws.
    GXDrawingContext& GetDrawingContext() { return mDrawingContext; }

    // --- Platform side ---
    // Whether the page has its window.
    bool OSHasWindow() const { return mHasWindow; }
    // With a window: the whole window is repainted at the next flush.
    void OS_XInvalidateAll();
    bool IsRedrawPending() const { return mRedrawPending; }

protected:
    GXDrawingContext mDrawingContext{true};
    bool mHasWindow = false;
    bool mRedrawPending = false;
};
