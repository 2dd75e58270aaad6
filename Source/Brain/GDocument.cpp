#include "GDocument.h"

#include "GApplicationBrain.h"
#include "GPage.h"
#include "GProgressMonitor.h"

bool GDocument::sUseRadians = true;

// Pages are not made yet.
GDocument::GDocument(bool) : GStdObject(5, GetAppBrain())
{
    ++mBroadcastCount;
}

GDocument::~GDocument()
{
    delete mSaveProgressMonitor;
}

bool GDocument::UseRadians()
{
    return sUseRadians;
}

void GDocument::SetUseRadians(bool useRadians)
{
    sUseRadians = useRadians;
}

void GDocument::SetSaveProgressMonitor(GProgressMonitor* monitor)
{
    if (monitor != mSaveProgressMonitor)
        delete mSaveProgressMonitor;
    mSaveProgressMonitor = monitor;
}

GPage* GDocument::GetPagePtr(unsigned index) const
{
    const std::vector<int> pages = GetChildIDVectorOfType(69);
    if (pages.empty())
        return nullptr;
    return dynamic_cast<GPage*>(GetObjectPtrFromID(pages[index < pages.size() ? index : 0]));
}

GPage* GDocument::GetCurrentPage() const
{
    return GetPagePtr(mCurrentPageIndex < 0 ? 0u : static_cast<unsigned>(mCurrentPageIndex));
}

int GDocument::GetCurrentPageID() const
{
    GPage* page = GetCurrentPage();
    return page ? page->GetID() : 0;
}

void GDocument::SetModified(bool modified)
{
    if (modified == mModified)
        return;
    mModified = modified;
    OSUpdateUserFileNameDisplay();
    if (!modified)
        if (GApplicationBrain* brain = GetAppBrain())
            brain->MarkUndoRecordsModified();
}

// The reader keeps neither the file-format version nor the creator of the
// document yet, so no document counts as older.
bool GDocument::IsReadingFileOlderThan(const std::wstring&, const std::wstring&, const std::wstring&) const
{
    return false;
}
