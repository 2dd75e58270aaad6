#include "GPage.h"

GPage::GPage(GStdObject* parent) : GStdObject(69, parent)
{
    ++mBroadcastCount;
}

GPage::~GPage() = default;

// Pages hold no selection yet.
GStdObject* GPage::GetFirstSelectedObject()
{
    return this;
}

int GPage::GetFirstSelectedObjectID()
{
    GStdObject* object = GetFirstSelectedObject();
    return object ? object->GetID() : 0;
}

void GPage::OS_XInvalidateAll()
{
    if (mHasWindow)
        mRedrawPending = true;
}
