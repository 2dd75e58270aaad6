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

void GFirmwareUpdateStatusList::SetProgressRange(int sourceID, int range)
{
    Store(sourceID, 200, [range](SFirmwareUpdateStatus& entry) { entry.progressRange = range; });
}

void GFirmwareUpdateStatusList::SetStatus(int sourceID, int value)
{
    Store(sourceID, 50, [value](SFirmwareUpdateStatus& entry) { entry.progressValue = value; });
}

void GFirmwareUpdateStatusList::SetStatusText(int sourceID, const std::wstring& text)
{
    Store(sourceID, 50, [&text](SFirmwareUpdateStatus& entry) { entry.statusText = text; });
}

void GFirmwareUpdateStatusList::SetMessage(int sourceID, const std::wstring& text)
{
    Store(sourceID, 500,
          [&text](SFirmwareUpdateStatus& entry)
          {
              entry.messageText = text;
              entry.statusText.clear();
          });
}

void GFirmwareUpdateStatusList::SetResult(int sourceID, int result)
{
    Store(sourceID, 500, [result](SFirmwareUpdateStatus& entry) { entry.resultCode = result; });
}

SFirmwareUpdateStatus GFirmwareUpdateStatusList::GetStatus(int sourceID) const
{
    std::lock_guard<std::mutex> guard(mListLock);
    for (const auto& entry : mEntries)
        if (entry->sourceID == sourceID)
        {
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
