#include "GPage.h"

#include "GTimeUtils.h"
#include "GUIGraph.h"
#include "GUtils.h"

GPage::GPage(GStdObject* parent) : GStdObject(69, parent)
{
    ++mBroadcastCount;
}

GPage::~GPage() = default;

int GPage::Message(int message, void* data)
{
    switch (message)
    {
    case 440:
        if (!GUtils::Assert(data != nullptr, __FILE__, "GPage::Message", __LINE__))
            return 0;
        if (DeleteEmptyAutoCreatedObjects())
            static_cast<std::vector<int>*>(data)->push_back(GetID());
        return 0;
    default:
        return GStdObject::Message(message, data);
    }
}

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

std::vector<int> GPage::GetGraphIDs()
{
    std::vector<int> ids;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GStdObject* child = GetChildPtrFromIndex(i); dynamic_cast<GUIGraph*>(child))
            ids.push_back(child->GetID());
    return ids;
}

void GPage::ForceFullRedraw()
{
    mFullRedraw = true;
    // 573: a page object marks its cached drawing stale and redraws.
    MessageToAllChildren(573, nullptr, true);
}

// Page objects do not yet know whether they were made automatically or show
// data: nothing is deleted.
bool GPage::DeleteEmptyAutoCreatedObjects()
{
    return false;
}

void GPage::OS_XInvalidateAll()
{
    if (mHasWindow)
        mRedrawPending = true;
}

bool GPage::OSCanUpdateUI() const
{
    return GTimeUtils::GetMilliseconds() - mLastUpdateTime > 9;
}
