// A page of the document (type 69): it holds page objects, selects, draws
// and arranges them. What the data model asks of a page exists so far: its
// graphs, the full redraw and the clean-up of empty automatic objects.
#pragma once

#include "GStdObject.h"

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

    // The IDs of the page's graphs, in page order.
    virtual std::vector<int> GetGraphIDs();
    // The whole page is drawn anew: every object's cached drawing is stale.
    virtual void ForceFullRedraw();
    bool IsFullRedrawPending() const { return mFullRedraw; }
    // Deletes every automatically created object that shows no data; true
    // when it found one.
    virtual bool DeleteEmptyAutoCreatedObjects();

protected:
    bool mFullRedraw = false;
};
