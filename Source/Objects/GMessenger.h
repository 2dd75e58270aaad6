// Messages to the application brain or to an object by ID, and the queue of
// messages posted from any thread for delivery on the main thread.
#pragma once

#include "SPendingMessage.h"

#include <atomic>
#include <list>
#include <vector>

class GMessenger
{
public:
    // --- Immediate sends (main thread) ---
    // The brain's answer; -1 when there is no brain.
    static int SendMessage(int message, void* data);
    // The object's answer; 0 when no object has the ID.
    static int SendMessageToObject(int target, int message, void* data);
    // Sends to each target in order; unless sendToAll, stops after the first
    // that answers 1. The last answer; 0 for no targets.
    static int SendMessageToObjects(const std::vector<int>* targets, int message, void* data, bool sendToAll);

    // --- Posting (any thread) ---
    // Appends the record and drops later duplicates. A record that names its
    // poster keeps its own function, file and line.
    static void PostAsyncMessage(SPendingMessage record, const char* function, const char* file, int line);
    // Puts the record in front of the queue, without dropping duplicates.
    static void PostFrontAsyncMessage(SPendingMessage record, const char* function, const char* file,
                                      int line);
    static void PostMessageToObject(int target, int message, const char* function, const char* file,
                                    int line);
    static void PostFrontMessageToObject(int target, int message, const char* function, const char* file,
                                         int line);
    static void PostMessageToObjects(const std::vector<int>& targets, int message, const char* function,
                                     const char* file, int line);

    // --- Delivery and maintenance (main thread) ---
    static void DeliverAllPendingMessages();
    // Sends the record to its target, then releases the data it owns.
    static int DeliverPendingMessage(SPendingMessage& record);
    static void ClearPendingMessages();
    // Removes every queued record with that message id.
    static void ClearPendingMessagesByMatchingID(int message);
    static bool IsMessagePending(int message);
    // Releases everything queued; at shutdown, when no thread posts any more.
    static void DeleteAllPendingMessages();

    // --- Building blocks ---
    // Releases the record's owned data as its message id prescribes.
    static void DeletePData(SPendingMessage& record);
    static bool IsSamePendingMessage(const SPendingMessage* a, const SPendingMessage* b);
    // Both expect the caller to hold the messaging mutex.
    static void RemoveMatchingPendingMessages(SPendingMessage& record);
    static void RemoveDuplicatePendingMessages();

    // --- Process-wide state ---
    static std::list<SPendingMessage> sPendingMessages;
    // Guards the queue. Local to this process: a hung instance must never
    // stall the queue of another.
    static void* sMessagingMutex;
    // Message ids of which only the last queued one is delivered.
    static std::vector<int> sCoalescedMessageIDs;
    // Off during a firmware update: the queue is neither delivered nor cleared.
    static std::atomic<bool> sDeliveryEnabled;

private:
    static bool LockQueue();
    static void UnlockQueue();
    // Releases the data of a record leaving the queue, unless a record still
    // queued refers to the same data under the same message id: that one then
    // owns it.
    static void ReleaseLeavingData(SPendingMessage& record, std::list<SPendingMessage>* other = nullptr);
};
