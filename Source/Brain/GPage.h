// A page of the document (type 69): it holds page objects, selects, draws
// and arranges them. What the application brain and the data model ask of a
// page exists so far: its drawing context, its selection query, the repaint
// request, its graphs, the full redraw and the clean-up of empty automatic
// objects.
#pragma once

#include "GStdObject.h"
#include "GXDrawingContext.h"

#include <cstdint>
#include <vector>

class GPage : public GStdObject
{
public:
    // A page of the parent (normally the document); the caller inserts it.
    explicit GPage(GStdObject* parent);
    ~GPage() override;

    const char* GetClassName() const override { return "GPage"; }

    // 440 (data: the vector of page IDs, required): deletes the empty
    // automatically created objects and appends the page's ID when it
    // deleted any. Other ids go to the base.
    int Message(int message, void* data) override;

    // The first selected object, the page itself when nothing is selected.
    GStdObject* GetFirstSelectedObject();
    // Its ID: the page's own when nothing is selected.
    int GetFirstSelectedObjectID();

    // The IDs of the page's graphs, in page order.
    virtual std::vector<int> GetGraphIDs();
    // The whole page is drawn anew: every object's cached drawing is stale.
    virtual void ForceFullRedraw();
    bool IsFullRedrawPending() const { return mFullRedraw; }
    // Deletes every automatically created object that shows no data; true
    // when it found one.
    virtual bool DeleteEmptyAutoCreatedObjects();

    // The page's own drawing context, handed to the objects it draws.
    GXDrawingContext& GetDrawingContext() { return mDrawingContext; }

    // --- Platform side ---
    // Whether the page has its window.
    bool OSHasWindow() const { return mHasWindow; }
    // With a window: the whole window is repainted at the next flush.
    void OS_XInvalidateAll();
    bool IsRedrawPending() const { return mRedrawPending; }
    // More than 9 ms have passed on the millisecond tick since the page was
    // last brought up to date, so a refresh now can show. Nothing stamps the
    // page yet: the stamp stays 0.
    bool OSCanUpdateUI() const;

protected:
    GXDrawingContext mDrawingContext{true};
    bool mHasWindow = false;
    bool mRedrawPending = false;
    bool mFullRedraw = false;
    std::uint32_t mLastUpdateTime = 0;
};
