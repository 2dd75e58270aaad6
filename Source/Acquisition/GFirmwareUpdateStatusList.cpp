/*
 * Keeps one heap-allocated entry per device whose firmware is being updated and carries its
 * progress from the updater threads to the readers. Each setter hands a small lambda to Store,
 * which finds the entry, locks it, applies the lambda and marks the entry as changed; GetStatus
 * takes the same two locks to copy an entry out. The list lock comes before an entry's mutex, and
 * Clear destroys the mutexes before it frees the entries that hold them.
 */
#include "GFirmwareUpdateStatusList.h"
#include "GUtils.h"

GFirmwareUpdateStatusList::~GFirmwareUpdateStatusList()
{
    Clear();
}

bool GFirmwareUpdateStatusList::AddSource(int sourceID)
{
    auto entry = std::make_unique<SFirmwareUpdateStatus>();
    entry->sourceID = sourceID;
    entry->mutexName = L"HalvornFirmwareUpdateStatus" + std::to_wstring(sourceID);
    // Unnamed: a named mutex would be shared with another running instance
    // that updates a source of the same ID.
    entry->mutex = GQZTThread::OSCreateMutex(std::wstring());
    if (!entry->mutex)
    {
        GUtils::Trace(L"*** Could not create the mutex " + entry->mutexName, __FILE__,
                      "GFirmwareUpdateStatusList::AddSource", __LINE__);
        return false;
    }
    // The entry is complete before the lock is taken, so other threads first see it with its ID
    // and mutex set. Adding the same ID again appends a second entry, but lookups stop at the
    // first.
    std::lock_guard<std::mutex> guard(mListLock);
    mEntries.push_back(std::move(entry));
    return true;
}

int GFirmwareUpdateStatusList::FindSource(int sourceID) const
{
    std::lock_guard<std::mutex> guard(mListLock);
    for (std::size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i]->sourceID == sourceID)
            return static_cast<int>(i);
    return -1;
}

std::size_t GFirmwareUpdateStatusList::GetCount() const
{
    std::lock_guard<std::mutex> guard(mListLock);
    return mEntries.size();
}

std::vector<int> GFirmwareUpdateStatusList::GetSourceIDs() const
{
    std::lock_guard<std::mutex> guard(mListLock);
    std::vector<int> ids;
    for (const auto& entry : mEntries)
        ids.push_back(entry->sourceID);
    return ids;
}

void GFirmwareUpdateStatusList::SetTotal(int sourceID, int total)
{
    Store(sourceID, 200, [total](SFirmwareUpdateStatus& entry) { entry.total = total; });
}

void GFirmwareUpdateStatusList::SetStatus(int sourceID, int value)
{
    Store(sourceID, 50, [value](SFirmwareUpdateStatus& entry) { entry.progress = value; });
}

void GFirmwareUpdateStatusList::SetInfoText(int sourceID, const std::wstring& text)
{
    Store(sourceID, 50, [&text](SFirmwareUpdateStatus& entry) { entry.infoText = text; });
}

void GFirmwareUpdateStatusList::SetStatusText(int sourceID, const std::wstring& text)
{
    Store(sourceID, 500,
          [&text](SFirmwareUpdateStatus& entry)
          {
              // Both texts change under one lock, so a reader cannot get the new status beside the
              // previous info text.
              entry.statusText = text;
              entry.infoText.clear();
          });
}

void GFirmwareUpdateStatusList::SetState(int sourceID, int state)
{
    Store(sourceID, 500, [state](SFirmwareUpdateStatus& entry) { entry.state = state; });
}

SFirmwareUpdateStatus GFirmwareUpdateStatusList::GetStatus(int sourceID) const
{
    std::lock_guard<std::mutex> guard(mListLock);
    for (const auto& entry : mEntries)
        if (entry->sourceID == sourceID)
        {
            // A failed lock ends in the same default entry as an unlisted source: sourceID 0,
            // total 100, progress 0.
            if (!GQZTThread::OSTryLockMutex(entry->mutex, 500))
                break;
            SFirmwareUpdateStatus copy = *entry;
            GQZTThread::OSReleaseMutex(entry->mutex);
            // The copy does not own the entry's mutex.
            copy.mutex = nullptr;
            return copy;
        }
    return SFirmwareUpdateStatus();
}

void GFirmwareUpdateStatusList::Clear()
{
    std::lock_guard<std::mutex> guard(mListLock);
    for (const auto& entry : mEntries)
        GQZTThread::OSDestroyMutex(entry->mutex);
    mEntries.clear();
}
