#include "GDocument.h"

#include "GApplicationBrain.h"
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

// The reader keeps neither the file-format version nor the creator of the
// document yet, so no document counts as older.
bool GDocument::IsReadingFileOlderThan(const std::wstring&, const std::wstring&, const std::wstring&) const
{
    return false;
}
