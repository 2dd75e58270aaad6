// The controller's list of firmware-update entries, one per device being
// updated, in the order the updates started. The updater threads store
// their progress through the setters; each setter finds the entry by source
// ID, waits for the entry's mutex at most its time-out and otherwise drops
// the value (the next one replaces it anyway).
#pragma once

#include "SFirmwareUpdateStatus.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class GFirmwareUpdateStatusList
{
public:
    GFirmwareUpdateStatusList() = default;
    // Destroys the entries' mutexes.
    ~GFirmwareUpdateStatusList();
    GFirmwareUpdateStatusList(const GFirmwareUpdateStatusList&) = delete;
    GFirmwareUpdateStatusList& operator=(const GFirmwareUpdateStatusList&) = delete;

    // A new entry for the source with a mutex of its own; false (nothing
    // added) when no mutex could be made.
    bool AddSource(int sourceID);
    // The entry's position; -1 when the source is not listed.
    int FindSource(int sourceID) const;
    std::size_t GetCount() const;
    std::vector<int> GetSourceIDs() const;

    // Lock time-outs: 200, 50, 50, 500 and 500 ms.
    void SetTotal(int sourceID, int total);
    void SetStatus(int sourceID, int value);
    void SetInfoText(int sourceID, const std::wstring& text);
    // Also empties the info text.
    void SetStatusText(int sourceID, const std::wstring& text);
    void SetState(int sourceID, int state);

    // A copy taken under the entry's mutex (500 ms); a fresh entry (for no
    // source) when the source is not listed or the lock fails.
    SFirmwareUpdateStatus GetStatus(int sourceID) const;
    // The status tick: each changed entry whose mutex is had within the
    // time-out goes to the visitor and is marked unchanged; the others wait.
    template <class Visitor> void TakeChangedEntries(int timeoutMs, Visitor visitor);

    // Destroys every entry's mutex and empties the list.
    void Clear();

private:
    // Finds the entry, locks it within the time-out, lets the store change it
    // and marks it changed.
    template <class Writer> void Store(int sourceID, int timeoutMs, Writer store);

    // Guards the list itself (entries are added while earlier updaters
    // already write theirs); an entry's fields are guarded by its mutex.
    mutable std::mutex mListLock;
    std::vector<std::unique_ptr<SFirmwareUpdateStatus>> mEntries;
};

template <class Writer> void GFirmwareUpdateStatusList::Store(int sourceID, int timeoutMs, Writer store)
{
    std::lock_guard<std::mutex> guard(mListLock);
    for (const auto& entry : mEntries)
        if (entry->sourceID == sourceID)
        {
            if (!GQZTThread::OSTryLockMutex(entry->mutex, timeoutMs))
                return;
            store(*entry);
            entry->changed = true;
            GQZTThread::OSReleaseMutex(entry->mutex);
            return;
        }
}

template <class Visitor> void GFirmwareUpdateStatusList::TakeChangedEntries(int timeoutMs, Visitor visitor)
{
    std::vector<SFirmwareUpdateStatus> changed;
    {
        std::lock_guard<std::mutex> guard(mListLock);
        for (const auto& entry : mEntries)
        {
            if (!GQZTThread::OSTryLockMutex(entry->mutex, timeoutMs))
                continue;
            if (entry->changed)
            {
                changed.push_back(*entry);
                changed.back().mutex = nullptr;
            }
            entry->changed = false;
            GQZTThread::OSReleaseMutex(entry->mutex);
        }
    }
    // The window is told outside the locks, so that an updater is never kept
    // waiting while it redraws.
    for (const SFirmwareUpdateStatus& entry : changed)
        visitor(entry);
}
