#include "GDocument.h"

#include "GApplicationBrain.h"
#include "GPage.h"
#include "GProgressMonitor.h"
#include "GTextUtils.h"
#include "GUtils.h"

bool GDocument::sUseRadians = true;

// Pages are not made yet.
GDocument::GDocument(bool) : GStdObject(5, GetAppBrain()), mFileIDString(GUtils::MakeUniqueIdentifier())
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

// Documents have no file reference yet: every document is shown by the
// default name.
std::wstring GDocument::GetUserFileName() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_FILE_DEFAULT_NAME") + GTextUtils::GetStringByKey(L"ZUZI_DOT") +
           GTextUtils::GetStringByKey(L"ZUZI_NATIVE_FILE_EXTENSION_JQ");
}

int GDocument::Message(int message, void* data)
{
    if (message == 145)
    {
        if (!data)
            return -1;
        *static_cast<std::wstring*>(data) = GetUserFileName();
        return 0;
    }
    return GStdObject::Message(message, data);
}

// The reader keeps neither the file-format version nor the creator of the
// document yet, so no document counts as older.
bool GDocument::IsReadingFileOlderThan(const std::wstring&, const std::wstring&, const std::wstring&) const
{
    return false;
}

// Fitting the page objects comes with the pages' objects.
void GDocument::UseEntireWindow() {}
