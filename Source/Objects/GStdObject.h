// The base of every object with an ID: type code, parent, children, the ID
// registry, messages and broadcasts.
//
// Objects address each other by ID. An ID kept anywhere may outlive its
// object, so every GetObjectPtrFromID answer is tested for null. Everything
// here runs on the main thread.
#pragma once

#include "GFileIOObject.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class GRealPoint;

class GStdObject : public GFileIOObject
{
public:
    // (old ID, new ID): an object read from a document or pasted whose written
    // ID was taken, and the ID it got instead.
    using IDPair = std::pair<int, int>;

    // Registers the object under a new ID (its type code for the single-instance
    // types below 16). Broadcasting stays suspended (count 0) until the derived
    // constructor raises the count; the creator links the object into the
    // parent's child list with InsertObject.
    GStdObject(int type, GStdObject* parent);
    // Deletes the children, broadcasts 553 with the ID and leaves the registry.
    ~GStdObject() override;
    GStdObject(const GStdObject&) = delete;
    GStdObject& operator=(const GStdObject&) = delete;

    // --- Identity and the ID registry ---
    int GetType() const { return mType; }
    int GetID() const { return mID; }
    GStdObject* GetParent() const { return mParent; }
    int GetParentID() const { return mParent ? mParent->GetID() : 0; }
    // Only names the owner: the caller moves the object between child lists.
    void SetParent(GStdObject* parent) { mParent = parent; }
    // (Re)registers the object under the ID. An object of type 16 or more
    // whose ID another object holds takes a fresh ID instead, and the pair is
    // recorded for EndIDRemapping; a single-instance object always takes it.
    void SetID(int id);

    // The type code for the single-instance types below 16; else the next
    // counter value that no object holds (the counter starts at 100).
    static int GetNextObjectID(int type);
    // Raises the counter to the value when it is larger; never lowers it.
    static void RaiseNextObjectID(int value);
    static GStdObject* GetObjectPtrFromID(int id);
    // 0 when no object has the ID.
    static int GetTypeFromID(int id);
    // One entry per ID, null where no object has it.
    static std::list<GStdObject*> GetObjectPtrListFromIDs(const std::vector<int>& ids);

    // Bracket every read of objects (document open, undo restore, paste).
    // Begin tags every existing object; End mends the references to renumbered
    // objects (messages 557 and 558 for each pair), untags everything and sends
    // 559, 47 and 52 through the brain.
    static void BeginIDRemapping();
    static void EndIDRemapping();
    // The new ID of the last pair recorded for the old ID, else the old ID.
    static int GetRemappedID(int oldID);

    // --- Flags ---
    bool IsTagged() const { return mTagged; }
    void SetTagged(bool tagged) { mTagged = tagged; }
    bool AcceptsBroadcasts() const { return mAcceptsBroadcasts; }
    void SetAcceptsBroadcasts(bool accepts) { mAcceptsBroadcasts = accepts; }
    int GetBroadcastCount() const { return mBroadcastCount; }
    void SetBroadcastCount(int count) { mBroadcastCount = count; }

    // --- Virtual operations ---
    virtual const char* GetClassName() const { return "GStdObject"; }
    virtual bool IsVisible() const;
    virtual void SetVisible(bool visible);
    // Whether a copy of the object with the old ID is to receive this object's
    // broadcasts too (message 558).
    virtual bool BroadcastToDuplicateObjects(int oldID);
    // The base handler answers 0 for every id but 38.
    virtual int Message(int message, void* data);
    virtual int MessageForID(int targetID, int message, void* data);
    // Deliver to every tagged (untagged) object of the subtree, this one
    // first; both answer 0.
    virtual int MessageToTaggedObjects(int message, void* data);
    virtual int MessageToUntaggedObjects(int message, void* data);
    virtual bool IsEnabledForMessage(int message);
    // Writes the object's description to the trace in one call.
    virtual void DebugTrace();
    virtual bool IsDataObject();
    virtual bool AcceptsDragKind(int kind, void* data);
    virtual bool AcceptDragData(int kind, void* data, const GRealPoint& position);
    virtual bool AcceptClipData(int kind, void* data);
    virtual bool ReservedQuery();
    virtual bool OSInitialize();
    virtual bool HasBins();
    // The record is an SDependencyIDList; an object adds what it depends on.
    // The base adds nothing and returns null.
    virtual void* CollectDependencies(void* record);

    // --- Persistence: the tags ID, BroadcastTo and Visible ---
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;

    // --- Deletion ---
    // Posts message 38 with the object's ID to the parent: the deletion
    // happens at the next delivery of the queue, never inside a handler.
    void DeleteSelf();
    // Finds the object with the ID below root (depth first), sends it 555 and
    // deletes it. True when it was found.
    static bool DeleteChildByID(GStdObject* root, int id);
    // Deletes every tagged descendant, deepest first (each gets 555 first).
    void DeleteTaggedChildren();
    void DeleteAllChildren();

    // --- Linking children ---
    // Appends the child (relative ID 0) or inserts it before the direct child
    // with the relative ID, or after it. Nothing changes when an object with
    // the child's ID is already in the subtree or no child has the relative ID.
    // True when the child is linked below this object afterwards; on false
    // the caller still owns the child.
    bool InsertObject(GStdObject* child, int relativeID, bool after);
    // Unlinks the first direct child with the ID without deleting it.
    void RemoveChildByID(int id);
    // The IDs must name every direct child exactly once.
    void ReorderChildList(const std::vector<int>& ids);
    // Deletes the children (silenced by message 49 first) and takes the list's
    // objects as children; children that the list names again are kept, and
    // objects of the list that handlers delete meanwhile are left out.
    void ReplaceChildList(const std::list<GStdObject*>& children);

    // --- Finding children: direct, or deep (depth first, each child before
    // its subtree). Type 0 matches every object. ---
    GStdObject* GetChildPtrFromID(int id) const;
    GStdObject* GetDeepChildPtrFromID(int id) const;
    GStdObject* GetChildPtrFromIndex(int index) const;
    // -1 when no direct child has the ID.
    int GetChildIndexFromID(int id) const;
    bool IsDeepChildID(int id) const;
    // The object whose child list holds this one; null when none does.
    GStdObject* GetHolder() const;
    int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    std::vector<int> GetChildIDVector() const;
    std::vector<int> GetDeepChildIDVector() const;
    std::vector<int> GetChildIDVectorOfType(int type) const;
    std::vector<int> GetDeepChildIDVectorOfType(int type) const;
    std::vector<GStdObject*> GetChildPtrVectorOfType(int type) const;
    // A child appears once for every entry that matches it.
    std::vector<GStdObject*> GetChildPtrVectorOfTypes(const std::vector<int>& types) const;
    // Each direct child of the type, followed by its own direct children of it.
    std::vector<GStdObject*> GetTwoLevelChildPtrVectorOfType(int type) const;
    std::vector<GStdObject*> GetTwoLevelChildPtrVectorOfTypes(const std::vector<int>& types) const;
    std::list<GStdObject*> GetChildListOfType(int type) const;
    std::list<GStdObject*> GetChildListOfTypes(const std::vector<int>& types) const;
    std::list<GStdObject*> GetDeepChildListOfType(int type) const;
    std::list<GStdObject*> GetDeepChildListOfTypes(const std::vector<int>& types) const;
    // The largest ID of the type among this object and its subtree, leaving
    // out the excluded ID; 0 when none.
    int GetMostRecentIDOfType(int excludedID, int type) const;

    // --- Passing messages down ---
    // Each child in order gets the message; unless sendToAll, the first
    // non-zero answer ends the round. The last answer, 0 without children.
    // Children that handlers unlink or delete meanwhile are passed over.
    int MessageToAllChildren(int message, void* data, bool sendToAll);

    // --- Broadcast-to list (type 0 matches nothing here) ---
    void AddBroadcastTarget(int id);
    void RemoveBroadcastTarget(int id);
    // Drops every ID whose object no longer exists.
    void PurgeBroadcastTargets();
    void RemapBroadcastTarget(const IDPair* pair);
    bool IsBroadcastTarget(int id) const;
    std::list<int> GetBroadcastToList() const;
    std::vector<int> GetBroadcastToVector() const;
    // IDs of live objects of exactly the type, in list order.
    int GetFirstBroadcastTargetIDOfType(int type) const;
    std::list<int> GetBroadcastTargetListOfType(int type) const;
    // The first live target of exactly the type, null when none.
    GStdObject* GetBroadcastTargetOfType(int type) const;
    std::vector<int> GetBroadcastTargetIDVectorOfType(int type) const;
    // An ID is repeated once for every entry equal to its type.
    std::list<int> GetBroadcastTargetListOfTypes(const std::vector<int>& types) const;
    std::vector<int> GetBroadcastTargetIDVectorOfTypes(const std::vector<int>& types) const;

    // --- Broadcasting ---
    // Sends the message to every live target that accepts broadcasts, only
    // while the count is exactly 1, broadcasting is enabled and the brain
    // exists. A broadcast already in progress with the same sender, message
    // and data is dropped as circular.
    void Broadcast(int message, void* data);
    void SuspendBroadcasts();
    // Raises the count and broadcasts 560 with the object.
    void ResumeBroadcastsAndNotify();

    // Off while the document clears its contents: nothing is broadcast.
    static bool sBroadcastsEnabled;

    // --- Type codes and their names ---
    static std::wstring GetStdTypeName(int type);
    static int GetStdType(const std::wstring& name);

protected:
    // Told after a child joins the child list and before one leaves it (also
    // when it is deleted from there). Not called while this object is being
    // destroyed.
    virtual void ChildLinked(GStdObject* child);
    virtual void ChildUnlinked(GStdObject* child);

    // A broadcast in progress.
    struct SBroadcastEntry
    {
        int sender;
        int message;
        const void* data;
    };

    static std::map<int, GStdObject*> sObjectRegistry;
    static int sNextObjectID;
    static std::vector<IDPair> sIDRemapTable;
    // While EndIDRemapping mends references: the broadcast targets that
    // objects were given or had rewritten meanwhile. They name live objects,
    // so a later pair whose written ID equals one leaves them alone.
    static bool sMendingReferences;
    static std::set<std::pair<const GStdObject*, int>> sSettledBroadcastTargets;
    static std::vector<SBroadcastEntry> sBroadcastStack;

    // Broadcasting deeper than this is traced (and still delivered).
    static constexpr size_t kBroadcastDepthWarning = 100;
    // IDs read from a document must lie in 1..kLargestReadID; others take a
    // fresh ID, so that the counter can never run into the integer limit.
    static constexpr int kLargestReadID = 0x3FFFFFFF;

    int mBroadcastCount = 0;

    // Marks a scope in which a handler that an object calls may delete that
    // object: the destructor clears IsAlive of every guard on it. A guard of
    // a list of objects sets the entry of a deleted one to null instead.
    // Guards nest on the main thread's stack.
    class LifeGuard
    {
    public:
        explicit LifeGuard(const GStdObject* object) : mObject(object), mNext(sLifeGuards)
        {
            sLifeGuards = this;
        }
        explicit LifeGuard(std::vector<GStdObject*>& objects)
            : mObject(nullptr), mObjects(&objects), mNext(sLifeGuards)
        {
            sLifeGuards = this;
        }
        ~LifeGuard() { sLifeGuards = mNext; }
        LifeGuard(const LifeGuard&) = delete;
        LifeGuard& operator=(const LifeGuard&) = delete;
        bool IsAlive() const { return mAlive; }
        static void ObjectDeleted(const GStdObject* object)
        {
            for (LifeGuard* guard = sLifeGuards; guard; guard = guard->mNext)
            {
                if (guard->mObject == object)
                    guard->mAlive = false;
                if (guard->mObjects)
                    for (GStdObject*& entry : *guard->mObjects)
                        if (entry == object)
                            entry = nullptr;
            }
        }

    private:
        const GStdObject* mObject;
        std::vector<GStdObject*>* mObjects = nullptr;
        LifeGuard* mNext;
        bool mAlive = true;
    };

    // Lowers the object's broadcast count for the scope (reading a tag sets
    // off nothing) and raises it again unless a handler deleted the object.
    class StSuspendedBroadcasts
    {
    public:
        explicit StSuspendedBroadcasts(GStdObject& object) : mObject(object), mGuard(&object)
        {
            --mObject.mBroadcastCount;
        }
        ~StSuspendedBroadcasts()
        {
            if (mGuard.IsAlive())
                ++mObject.mBroadcastCount;
        }
        StSuspendedBroadcasts(const StSuspendedBroadcasts&) = delete;
        StSuspendedBroadcasts& operator=(const StSuspendedBroadcasts&) = delete;

    private:
        GStdObject& mObject;
        LifeGuard mGuard;
    };

private:
    void MessageToObjectsWithTag(bool tagged, int message, void* data);

    inline static LifeGuard* sLifeGuards = nullptr;

    // The direct child with the ID, looked for first at position (a child
    // list that handlers left alone is thus walked in one pass); position
    // moves past the child found.
    GStdObject* FindChild(int id, size_t& position) const;
    // Unlinks the direct child (the object itself); false when not linked.
    bool Unlink(GStdObject* child);
    void CollectDeep(int type, std::vector<GStdObject*>& out) const;
    // The list as documents keep it: live targets only, ascending.
    std::vector<int> GetLiveBroadcastTargets() const;

    int mType;
    GStdObject* mParent;
    int mID = 0;
    bool mVisible = true;
    std::vector<GStdObject*> mChildren;
    bool mTagged = false;
    bool mAcceptsBroadcasts = true;
    std::vector<int> mBroadcastTo;
};
