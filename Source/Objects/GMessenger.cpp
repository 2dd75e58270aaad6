#include "GMessenger.h"

#include "GApplicationBrain.h"
#include "GFileRef.h"
#include "GMessageIds.h"
#include "GPortRef.h"
#include "GQZTThread.h"
#include "GStdObject.h"
#include "GUtils.h"

#include <algorithm>
#include <string>
#include <utility>

std::list<SPendingMessage> GMessenger::sPendingMessages;
void* GMessenger::sMessagingMutex = GQZTThread::OSCreateMutex(std::wstring());
std::vector<int> GMessenger::sCoalescedMessageIDs;
std::atomic<bool> GMessenger::sDeliveryEnabled{true};

namespace
{
const int kLockTimeoutMs = 2000;

// The records already kept while RemoveDuplicatePendingMessages runs.
std::list<SPendingMessage>* sKeptDuringScan = nullptr;
// Whether the queue may hold two equal records: only a record put in front
// is let in unchecked. While it holds none, a record posted is compared with
// those waiting, not every record with every other: a reading that posts a
// message for each of thousands of objects took the cube of them. Guarded
// by the queue's mutex.
bool sMayHoldEqual = false;

// A queued record that can take over the data of one leaving the queue: it
// refers to the same data under the same message id, and so releases it as
// the same type. A record of another id never does: its id may carry no data
// of its own, or data of another type, and releasing it as such is fatal.
SPendingMessage* FindOtherHolder(std::list<SPendingMessage>* list, const SPendingMessage& leaving)
{
    if (!list)
        return nullptr;
    for (SPendingMessage& record : *list)
        if (&record != &leaving && record.data == leaving.data && record.message == leaving.message)
            return &record;
    return nullptr;
}

void NamePoster(SPendingMessage& record, const char* function, const char* file, int line)
{
    if (!record.function.empty())
        return;
    record.function = function ? function : "";
    record.file = file ? file : "";
    record.line = line;
}
} // namespace

// --- Immediate sends ---

int GMessenger::SendMessage(int message, void* data)
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->Message(message, data) : -1;
}

int GMessenger::SendMessageToObject(int target, int message, void* data)
{
    GStdObject* object = GStdObject::GetObjectPtrFromID(target);
    return object ? object->Message(message, data) : 0;
}

int GMessenger::SendMessageToObjects(const std::vector<int>* targets, int message, void* data, bool sendToAll)
{
    int answer = 0;
    if (!targets)
        return answer;
    for (int target : *targets)
    {
        answer = SendMessageToObject(target, message, data);
        if (!sendToAll && answer == 1)
            break;
    }
    return answer;
}

// --- Posting ---

void GMessenger::PostAsyncMessage(SPendingMessage record, const char* function, const char* file, int line)
{
    NamePoster(record, function, file, line);
    if (!LockQueue())
    {
        GUtils::Assert(false, __FILE__, "GMessenger::PostAsyncMessage", __LINE__);
        DeletePData(record);
        return;
    }
    if (sMayHoldEqual)
    {
        sPendingMessages.push_back(std::move(record));
        RemoveDuplicatePendingMessages();
    }
    else if (std::any_of(sPendingMessages.begin(), sPendingMessages.end(),
                         [&record](const SPendingMessage& waiting) { return IsSamePendingMessage(&waiting, &record); }))
        // The later of two equal records is dropped, as the scan drops it.
        ReleaseLeavingData(record);
    else
        sPendingMessages.push_back(std::move(record));
    UnlockQueue();
}

void GMessenger::PostFrontAsyncMessage(SPendingMessage record, const char* function, const char* file,
                                       int line)
{
    NamePoster(record, function, file, line);
    if (!LockQueue())
    {
        GUtils::Assert(false, __FILE__, "GMessenger::PostFrontAsyncMessage", __LINE__);
        DeletePData(record);
        return;
    }
    sPendingMessages.push_front(std::move(record));
    sMayHoldEqual = true;
    UnlockQueue();
}

void GMessenger::PostMessageToObject(int target, int message, const char* function, const char* file,
                                     int line)
{
    SPendingMessage record;
    record.target = target;
    record.message = message;
    PostAsyncMessage(std::move(record), function, file, line);
}

void GMessenger::PostFrontMessageToObject(int target, int message, const char* function, const char* file,
                                          int line)
{
    SPendingMessage record;
    record.target = target;
    record.message = message;
    PostFrontAsyncMessage(std::move(record), function, file, line);
}

void GMessenger::PostMessageToObjects(const std::vector<int>& targets, int message, const char* function,
                                      const char* file, int line)
{
    for (int target : targets)
        PostMessageToObject(target, message, function, file, line);
}

// --- Delivery and maintenance ---

void GMessenger::DeliverAllPendingMessages()
{
    int budget = 100;
    if (LockQueue())
    {
        if (sMayHoldEqual)
            RemoveDuplicatePendingMessages();
        budget += static_cast<int>(sPendingMessages.size());
        UnlockQueue();
    }

    for (;;)
    {
        if (!LockQueue())
        {
            GUtils::Trace(L"Error: Couldn't get lock while delivering messages", __FILE__,
                          "GMessenger::DeliverAllPendingMessages", __LINE__);
            return;
        }
        if (sPendingMessages.empty() || !sDeliveryEnabled)
        {
            UnlockQueue();
            return;
        }
        SPendingMessage record = std::move(sPendingMessages.front());
        sPendingMessages.pop_front();

        // Equal neighbours without owned data: one delivery does for all.
        while (!sPendingMessages.empty() && sPendingMessages.front().target == record.target &&
               sPendingMessages.front().message == record.message && !sPendingMessages.front().ownsData &&
               !record.ownsData)
            sPendingMessages.pop_front();

        if (sCoalescedMessageIDs.empty())
            sCoalescedMessageIDs = {Msg::kUpdateMainWindow, Msg::kSensorsChanged, Msg::kDataSetsChanged,
                                    Msg::kAutoSetup,        Msg::kStartReplay,    Msg::kShowDefaultText};
        const int message = record.message;
        if (std::find(sCoalescedMessageIDs.begin(), sCoalescedMessageIDs.end(), message) !=
                sCoalescedMessageIDs.end() &&
            std::any_of(sPendingMessages.begin(), sPendingMessages.end(),
                        [message](const SPendingMessage& other) { return other.message == message; }))
        {
            // Superseded by a later one of the same id; the rest waits for the next call.
            ReleaseLeavingData(record);
            UnlockQueue();
            return;
        }

        // Data that a record still queued refers to is released after that one.
        if (record.ownsData && record.data)
            if (SPendingMessage* holder = FindOtherHolder(&sPendingMessages, record))
            {
                holder->ownsData = true;
                record.ownsData = false;
            }
        UnlockQueue();

        DeliverPendingMessage(record);
        if (--budget <= 0)
            return;
    }
}

int GMessenger::DeliverPendingMessage(SPendingMessage& record)
{
    const int answer = SendMessageToObject(record.target, record.message, record.data);
    if (record.ownsData)
        DeletePData(record);
    return answer;
}

void GMessenger::ClearPendingMessages()
{
    if (!LockQueue())
    {
        GUtils::Assert(false, __FILE__, "GMessenger::ClearPendingMessages", __LINE__);
        return;
    }
    while (!sPendingMessages.empty() && sDeliveryEnabled)
    {
        SPendingMessage record = std::move(sPendingMessages.front());
        sPendingMessages.pop_front();
        ReleaseLeavingData(record);
    }
    UnlockQueue();
}

void GMessenger::ClearPendingMessagesByMatchingID(int message)
{
    if (!LockQueue())
    {
        GUtils::Assert(false, __FILE__, "GMessenger::ClearPendingMessagesByMatchingID", __LINE__);
        return;
    }
    std::list<SPendingMessage> removed;
    for (auto it = sPendingMessages.begin(); it != sPendingMessages.end();)
    {
        auto next = std::next(it);
        if (it->message == message)
            removed.splice(removed.end(), sPendingMessages, it);
        it = next;
    }
    while (!removed.empty())
    {
        SPendingMessage record = std::move(removed.front());
        removed.pop_front();
        ReleaseLeavingData(record, &removed);
    }
    UnlockQueue();
}

bool GMessenger::IsMessagePending(int message)
{
    if (!LockQueue())
        return false;
    const bool pending =
        std::any_of(sPendingMessages.begin(), sPendingMessages.end(),
                    [message](const SPendingMessage& record) { return record.message == message; });
    UnlockQueue();
    return pending;
}

void GMessenger::DeleteAllPendingMessages()
{
    // Nobody posts any more; the lock is taken all the same when it can be.
    const bool locked = LockQueue();
    while (!sPendingMessages.empty())
    {
        SPendingMessage record = std::move(sPendingMessages.front());
        sPendingMessages.pop_front();
        ReleaseLeavingData(record);
    }
    if (locked)
        UnlockQueue();
}

// --- Building blocks ---

void GMessenger::DeletePData(SPendingMessage& record)
{
    if (!record.ownsData || !record.data)
        return;
    void* data = record.data;
    switch (record.message)
    {
    case Msg::kDeleteChild:
    case Msg::kStartReplay:
    case Msg::kHelperClosing:
    case Msg::kSourceTrouble:
    case Msg::kUnused514:
    case Msg::kObjectRenumbered:
        // A single plain value: no destructor to run.
        ::operator delete(data);
        break;
    case Msg::kVideoCaptureTrigger:
        // The tick of a run's trigger report.
        delete static_cast<std::uint32_t*>(data);
        break;
    case Msg::kDeleteDataObjectsAndRefresh:
        delete static_cast<std::vector<int>*>(data);
        break;
    case Msg::kShowMessageBox:
    case Msg::kUnused603:
        delete static_cast<std::wstring*>(data);
        break;
    case Msg::kOpenDocument:
    case Msg::kOpenRemoteDocument:
        delete static_cast<GFileRef*>(data);
        break;
    case Msg::kDevicePlugged:
    case Msg::kDeviceUnplugged:
    case Msg::kDeviceLinkDropped:
        // A device's port: a plain value, not a CObject.
        delete static_cast<GPortRef*>(data);
        break;
    default:
        // Of unknown type: it cannot be released safely.
        GUtils::Assert(false, __FILE__, "GMessenger::DeletePData", __LINE__);
        break;
    }
    record.data = nullptr;
}

bool GMessenger::IsSamePendingMessage(const SPendingMessage* a, const SPendingMessage* b)
{
    if (!a || !b || a->target != b->target || a->message != b->message)
        return false;
    if (!a->data && !b->data)
        return true;
    if (!a->data || !b->data)
        return false;
    switch (a->message)
    {
    case Msg::kDeleteChild:
    case Msg::kHelperClosing:
    case Msg::kUnused514:
        return a->data == b->data;
    case Msg::kShowMessageBox:
        return *static_cast<const std::wstring*>(a->data) == *static_cast<const std::wstring*>(b->data);
    case Msg::kObjectRenumbered:
        return *static_cast<const std::pair<int, int>*>(a->data) ==
               *static_cast<const std::pair<int, int>*>(b->data);
    default:
        return false;
    }
}

void GMessenger::RemoveMatchingPendingMessages(SPendingMessage& record)
{
    for (auto it = sPendingMessages.begin(); it != sPendingMessages.end();)
    {
        if (!IsSamePendingMessage(&record, &*it))
        {
            ++it;
            continue;
        }
        SPendingMessage dropped = std::move(*it);
        it = sPendingMessages.erase(it);
        // A kept record of the same id and data takes the data over.
        ReleaseLeavingData(dropped, sKeptDuringScan);
    }
}

void GMessenger::RemoveDuplicatePendingMessages()
{
    std::list<SPendingMessage> kept;
    sKeptDuringScan = &kept;
    while (!sPendingMessages.empty())
    {
        kept.splice(kept.end(), sPendingMessages, sPendingMessages.begin());
        RemoveMatchingPendingMessages(kept.back());
    }
    sKeptDuringScan = nullptr;
    sPendingMessages.swap(kept);
    sMayHoldEqual = false;
}

// --- Private ---

bool GMessenger::LockQueue()
{
    return sMessagingMutex && GQZTThread::OSTryLockMutex(sMessagingMutex, kLockTimeoutMs);
}

void GMessenger::UnlockQueue()
{
    GQZTThread::OSReleaseMutex(sMessagingMutex);
}

void GMessenger::ReleaseLeavingData(SPendingMessage& record, std::list<SPendingMessage>* other)
{
    if (!record.ownsData || !record.data)
        return;
    SPendingMessage* holder = FindOtherHolder(&sPendingMessages, record);
    if (!holder)
        holder = FindOtherHolder(other, record);
    if (holder)
    {
        holder->ownsData = true;
        record.ownsData = false;
        return;
    }
    DeletePData(record);
}
