// The child list, messages passed down the tree, deletion of children, the
// broadcast-to list and broadcasting.
//
// Handlers called from here may change the child list or delete objects.
// Loops therefore walk a snapshot of child IDs, find each child again before
// they use it, and stop as soon as a LifeGuard reports that the object they
// work on is gone.
#include "GStdObject.h"

#include "GAfterBroadcasts.h"
#include "GApplicationBrain.h"
#include "GAutoPool.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <unordered_map>

std::vector<GStdObject::SBroadcastEntry> GStdObject::sBroadcastStack;
bool GStdObject::sBroadcastsEnabled = true;

namespace
{
// Type codes below this are the single-instance objects, whose ID is their
// type code and may be shared; every other object's ID is its own.
const int kFirstCountedType = 16;

bool Matches(const GStdObject* object, int type)
{
    return type == 0 || object->GetType() == type;
}

// The object whose child list holds each linked object (the last one that
// linked it), so that finding a descendant by ID needs no walk of the tree.
// Never destroyed: objects may outlive the statics.
std::unordered_map<const GStdObject*, const GStdObject*>& Holders()
{
    static auto* holders = new std::unordered_map<const GStdObject*, const GStdObject*>;
    return *holders;
}

void NoteHolderChange(const GStdObject* child, const GStdObject* from, const GStdObject* to);

void Unheld(const GStdObject* child, const GStdObject* holder)
{
    auto& holders = Holders();
    if (const auto it = holders.find(child); it != holders.end() && it->second == holder)
    {
        NoteHolderChange(child, holder, nullptr);
        holders.erase(child);
    }
}

// True when the object lies below the root, by the chain of its holders.
bool HoldsDeep(const GStdObject* root, const GStdObject* object)
{
    const auto& holders = Holders();
    for (auto it = holders.find(object); it != holders.end(); it = holders.find(it->second))
        if (it->second == root)
            return true;
    return false;
}

bool IsUnder(const GStdObject* root, const GStdObject* object)
{
    return object == root || HoldsDeep(root, object);
}

// The newest object of a counted type in a subtree, as GetMostRecentIDOfType
// finds it, kept for the last few subtrees and types asked about and mended
// whenever an object joins or leaves such a subtree, dies or is renumbered.
// Without it every new column walked the registry from the newest object
// down: a data set being read joins the world only after its read, so none
// of its columns is found and each one passed all the earlier ones.
struct SNewestOfType
{
    const GStdObject* root = nullptr; // null: the slot holds nothing
    int type = 0;
    int id = 0;
};

constexpr std::size_t kKeptNewest = 8;

// Never destroyed: objects may outlive the statics.
std::vector<SNewestOfType>& KeptNewest()
{
    static auto* kept = new std::vector<SNewestOfType>(kKeptNewest);
    return *kept;
}

// The newest registered object of the type among the object and what it
// holds, by the chain of holders; 0 when none.
int NewestHeldBelow(const GStdObject* top, int type)
{
    const auto& holders = Holders();
    int newest = 0;
    std::vector<const GStdObject*> open{top};
    while (!open.empty())
    {
        const GStdObject* object = open.back();
        open.pop_back();
        if (object->GetType() == type && GStdObject::GetObjectPtrFromID(object->GetID()) == object)
            newest = std::max(newest, object->GetID());
        for (int i = 0; i < object->GetChildCount(); ++i)
        {
            const GStdObject* child = object->GetChildPtrFromIndex(i);
            if (const auto it = holders.find(child); it != holders.end() && it->second == object)
                open.push_back(child);
        }
    }
    return newest;
}

// Before the child's holder changes from one to the other (either may be
// null): what it takes along leaves the kept subtrees above the old holder
// only, and joins those above the new one only.
void NoteHolderChange(const GStdObject* child, const GStdObject* from, const GStdObject* to)
{
    for (SNewestOfType& kept : KeptNewest())
    {
        if (!kept.root)
            continue;
        const bool was = from && IsUnder(kept.root, from);
        const bool is = to && IsUnder(kept.root, to);
        if (was == is)
            continue;
        if (is)
            kept.id = std::max(kept.id, NewestHeldBelow(child, kept.type));
        else if (const GStdObject* newest = GStdObject::GetObjectPtrFromID(kept.id);
                 newest && IsUnder(child, newest))
            kept = SNewestOfType();
    }
}

void Hold(GStdObject* child, const GStdObject* holder)
{
    auto& holders = Holders();
    const auto it = holders.find(child);
    const GStdObject* from = it == holders.end() ? nullptr : it->second;
    if (from != holder)
        NoteHolderChange(child, from, holder);
    holders[child] = holder;
}
} // namespace

// Called by the object's destructor, after its children are gone.
void ForgetObjectHolder(const GStdObject* object)
{
    for (SNewestOfType& kept : KeptNewest())
        if (kept.root == object || (kept.root && kept.id == object->GetID()))
            kept = SNewestOfType();
    Holders().erase(object);
}

// Called by SetID once the object is registered under its new ID (which a
// single-instance object may have taken from another).
void NoteObjectRenumbered(const GStdObject* object, int oldID)
{
    const int id = object->GetID();
    if (id == oldID)
        return;
    for (SNewestOfType& kept : KeptNewest())
    {
        if (!kept.root)
            continue;
        if (kept.id == id || (oldID != 0 && kept.id == oldID))
            kept = SNewestOfType();
        else if (kept.type == object->GetType() && IsUnder(kept.root, object))
            kept.id = std::max(kept.id, id);
    }
}

// --- Linking and unlinking ---

GStdObject* GStdObject::FindChild(int id, size_t& position) const
{
    if (position < mChildren.size() && mChildren[position]->mID == id)
        return mChildren[position++];
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i]->mID == id)
        {
            position = i + 1;
            return mChildren[i];
        }
    return nullptr;
}

bool GStdObject::Unlink(GStdObject* child)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return false;
    ChildUnlinked(child);
    mChildren.erase(std::find(mChildren.begin(), mChildren.end(), child));
    Unheld(child, this);
    return true;
}

void GStdObject::ChildLinked(GStdObject*) {}

void GStdObject::ChildUnlinked(GStdObject*) {}

GStdObject* GStdObject::GetHolder() const
{
    const auto& holders = Holders();
    const auto it = holders.find(this);
    // Holders are live: an object deletes its children, which leave the map.
    return it == holders.end() ? nullptr : const_cast<GStdObject*>(it->second);
}

bool GStdObject::InsertObject(GStdObject* child, int relativeID, bool after)
{
    if (!child || child == this)
        return false;
    // Callers insert objects that may be there already; that changes nothing.
    if (GStdObject* present = GetDeepChildPtrFromID(child->GetID()))
        return present == child;
    if (relativeID == 0)
    {
        mChildren.push_back(child);
        Hold(child, this);
        ChildLinked(child);
        return true;
    }
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it)
    {
        GUtils::Assert(*it != nullptr, __FILE__, "GStdObject::InsertObject", __LINE__);
        if ((*it)->mID == relativeID)
        {
            mChildren.insert(after ? it + 1 : it, child);
            Hold(child, this);
            ChildLinked(child);
            return true;
        }
    }
    return false;
}

void GStdObject::RemoveChildByID(int id)
{
    auto it = std::find_if(mChildren.begin(), mChildren.end(), [id](GStdObject* c) { return c->mID == id; });
    if (it != mChildren.end())
    {
        GStdObject* child = *it;
        ChildUnlinked(child);
        Unheld(child, this);
        mChildren.erase(std::find(mChildren.begin(), mChildren.end(), child));
    }
}

void GStdObject::ReorderChildList(const std::vector<int>& ids)
{
    std::vector<GStdObject*> reordered;
    for (int id : ids)
    {
        GStdObject* child = GetChildPtrFromID(id);
        if (!GUtils::Assert(child != nullptr, __FILE__, "GStdObject::ReorderChildList", __LINE__))
            return;
        reordered.push_back(child);
    }
    if (!GUtils::Assert(reordered.size() == mChildren.size(), __FILE__, "GStdObject::ReorderChildList",
                        __LINE__))
        return;
    // Every child exactly once: a repeated ID would leave a child unowned.
    std::vector<GStdObject*> sortedNew = reordered;
    std::vector<GStdObject*> sortedOld = mChildren;
    std::sort(sortedNew.begin(), sortedNew.end());
    std::sort(sortedOld.begin(), sortedOld.end());
    if (!GUtils::Assert(sortedNew == sortedOld, __FILE__, "GStdObject::ReorderChildList", __LINE__))
        return;
    mChildren = std::move(reordered);
}

void GStdObject::ReplaceChildList(const std::list<GStdObject*>& children)
{
    // Handlers below may delete objects of the list too: a deleted one
    // becomes null here and is not taken.
    std::vector<GStdObject*> incoming(children.begin(), children.end());
    LifeGuard listGuard(incoming);
    auto kept = [&incoming](const GStdObject* child)
    { return std::find(incoming.begin(), incoming.end(), child) != incoming.end(); };
    LifeGuard guard(this);
    // Silenced first, so that their deletion announces nothing.
    const std::vector<int> ids = GetChildIDVector();
    size_t position = 0;
    for (int id : ids)
    {
        GStdObject* child = FindChild(id, position);
        if (!child || kept(child))
            continue;
        child->Message(Msg::kLowerBroadcastCount, nullptr);
        if (!guard.IsAlive())
            return;
    }
    for (;;)
    {
        auto it = std::find_if(mChildren.begin(), mChildren.end(),
                               [&kept](const GStdObject* child) { return !kept(child); });
        if (it == mChildren.end())
            break;
        GStdObject* child = *it;
        ChildUnlinked(child);
        mChildren.erase(std::find(mChildren.begin(), mChildren.end(), child));
        delete child;
        if (!guard.IsAlive())
            return;
    }
    for (GStdObject* child : mChildren)
        ChildUnlinked(child);
    mChildren.clear();
    for (GStdObject* child : incoming)
        if (child)
        {
            mChildren.push_back(child);
            Hold(child, this);
            ChildLinked(child);
        }
}

// --- Deleting children ---

void GStdObject::DeleteAllChildren()
{
    LifeGuard guard(this);
    while (!mChildren.empty())
    {
        GStdObject* child = mChildren.front();
        ChildUnlinked(child);
        mChildren.erase(std::find(mChildren.begin(), mChildren.end(), child));
        delete child;
        if (!guard.IsAlive())
            return;
    }
}

bool GStdObject::DeleteChildByID(GStdObject* root, int id)
{
    if (!root)
        return false;
    for (GStdObject* child : root->mChildren)
    {
        if (child->mID != id)
        {
            // Nothing has run yet when the search below fails: the loop is intact.
            if (DeleteChildByID(child, id))
                return true;
            continue;
        }
        LifeGuard rootGuard(root);
        LifeGuard childGuard(child);
        child->Message(Msg::kDeleting, nullptr);
        // The handler may have deleted the child or the root, or moved the child.
        if (rootGuard.IsAlive() && childGuard.IsAlive() && root->Unlink(child))
            delete child;
        return true;
    }
    return false;
}

void GStdObject::DeleteTaggedChildren()
{
    LifeGuard guard(this);
    const std::vector<int> ids = GetChildIDVector();
    size_t position = 0;
    for (int id : ids)
    {
        GStdObject* child = FindChild(id, position);
        if (!child)
            continue;
        LifeGuard childGuard(child);
        child->DeleteTaggedChildren();
        if (!guard.IsAlive())
            return;
        if (!childGuard.IsAlive() || !child->mTagged)
            continue;
        child->Message(Msg::kDeleting, nullptr);
        if (!guard.IsAlive())
            return;
        if (childGuard.IsAlive() && Unlink(child))
            delete child;
        if (!guard.IsAlive())
            return;
    }
}

// --- Finding children ---

GStdObject* GStdObject::GetChildPtrFromID(int id) const
{
    for (GStdObject* child : mChildren)
        if (child->mID == id)
            return child;
    return nullptr;
}

GStdObject* GStdObject::GetDeepChildPtrFromID(int id) const
{
    // A counted ID names one object in the registry: the one looked for,
    // when it lies below this one.
    if (id >= kFirstCountedType)
    {
        GStdObject* object = GetObjectPtrFromID(id);
        return object && object != this && HoldsDeep(this, object) ? object : nullptr;
    }
    for (GStdObject* child : mChildren)
    {
        if (child->mID == id)
            return child;
        if (GStdObject* found = child->GetDeepChildPtrFromID(id))
            return found;
    }
    return nullptr;
}

GStdObject* GStdObject::GetChildPtrFromIndex(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mChildren.size())
        return nullptr;
    return mChildren[static_cast<size_t>(index)];
}

int GStdObject::GetChildIndexFromID(int id) const
{
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i]->mID == id)
            return static_cast<int>(i);
    return -1;
}

bool GStdObject::IsDeepChildID(int id) const
{
    return GetDeepChildPtrFromID(id) != nullptr;
}

std::vector<int> GStdObject::GetChildIDVector() const
{
    return GetChildIDVectorOfType(0);
}

std::vector<int> GStdObject::GetDeepChildIDVector() const
{
    return GetDeepChildIDVectorOfType(0);
}

std::vector<int> GStdObject::GetChildIDVectorOfType(int type) const
{
    std::vector<int> ids;
    ids.reserve(mChildren.size());
    for (const GStdObject* child : mChildren)
        if (Matches(child, type))
            ids.push_back(child->mID);
    return ids;
}

void GStdObject::CollectDeep(int type, std::vector<GStdObject*>& out) const
{
    for (GStdObject* child : mChildren)
    {
        if (Matches(child, type))
            out.push_back(child);
        child->CollectDeep(type, out);
    }
}

std::vector<int> GStdObject::GetDeepChildIDVectorOfType(int type) const
{
    std::vector<GStdObject*> objects;
    CollectDeep(type, objects);
    std::vector<int> ids;
    ids.reserve(objects.size());
    for (const GStdObject* object : objects)
        ids.push_back(object->mID);
    return ids;
}

std::vector<GStdObject*> GStdObject::GetChildPtrVectorOfType(int type) const
{
    std::vector<GStdObject*> objects;
    for (GStdObject* child : mChildren)
        if (Matches(child, type))
            objects.push_back(child);
    return objects;
}

std::vector<GStdObject*> GStdObject::GetChildPtrVectorOfTypes(const std::vector<int>& types) const
{
    std::vector<GStdObject*> objects;
    for (GStdObject* child : mChildren)
        for (int type : types)
            if (Matches(child, type))
                objects.push_back(child);
    return objects;
}

std::vector<GStdObject*> GStdObject::GetTwoLevelChildPtrVectorOfType(int type) const
{
    return GetTwoLevelChildPtrVectorOfTypes({type});
}

std::vector<GStdObject*> GStdObject::GetTwoLevelChildPtrVectorOfTypes(const std::vector<int>& types) const
{
    std::vector<GStdObject*> objects;
    for (GStdObject* child : mChildren)
        for (int type : types)
        {
            if (Matches(child, type))
                objects.push_back(child);
            for (GStdObject* grandchild : child->mChildren)
                if (Matches(grandchild, type))
                    objects.push_back(grandchild);
        }
    return objects;
}

std::list<GStdObject*> GStdObject::GetChildListOfType(int type) const
{
    const std::vector<GStdObject*> objects = GetChildPtrVectorOfType(type);
    return std::list<GStdObject*>(objects.begin(), objects.end());
}

std::list<GStdObject*> GStdObject::GetChildListOfTypes(const std::vector<int>& types) const
{
    std::list<GStdObject*> objects;
    for (int type : types)
        objects.splice(objects.end(), GetChildListOfType(type));
    return objects;
}

std::list<GStdObject*> GStdObject::GetDeepChildListOfType(int type) const
{
    std::vector<GStdObject*> objects;
    CollectDeep(type, objects);
    return std::list<GStdObject*>(objects.begin(), objects.end());
}

std::list<GStdObject*> GStdObject::GetDeepChildListOfTypes(const std::vector<int>& types) const
{
    std::list<GStdObject*> objects;
    for (int type : types)
        objects.splice(objects.end(), GetDeepChildListOfType(type));
    return objects;
}

int GStdObject::GetMostRecentIDOfType(int excludedID, int type) const
{
    // Counted objects from the newest down: the first of the type in this
    // subtree, usually among the last few made.
    if (type >= kFirstCountedType)
    {
        const auto scan = [this, type](int leftOut)
        {
            for (auto it = sObjectRegistry.rbegin(); it != sObjectRegistry.rend(); ++it)
            {
                const GStdObject* object = it->second;
                if (it->first != leftOut && object->mType == type && object->mID == it->first &&
                    IsUnder(this, object))
                    return it->first;
            }
            return 0;
        };
        std::vector<SNewestOfType>& kept = KeptNewest();
        auto slot = std::find_if(kept.begin(), kept.end(), [this, type](const SNewestOfType& k)
                                 { return k.root == this && k.type == type; });
        if (slot == kept.end())
        {
            // The oldest slot goes: the others move down by one.
            std::move_backward(kept.begin(), kept.end() - 1, kept.end());
            slot = kept.begin();
            *slot = SNewestOfType{this, type, scan(0)};
        }
        // The excluded object is the newest itself (an object already
        // linked asking for the one made before it): the registry says.
        return slot->id == 0 || slot->id != excludedID ? slot->id : scan(excludedID);
    }
    int largest = 0;
    if (mType == type && mID != excludedID)
        largest = mID;
    for (const GStdObject* child : mChildren)
        largest = std::max(largest, child->GetMostRecentIDOfType(excludedID, type));
    return largest;
}

// --- Passing messages down ---

int GStdObject::MessageToAllChildren(int message, void* data, bool sendToAll)
{
    if (mChildren.empty())
        return 0;
    int answer = 0;
    LifeGuard guard(this);
    const std::vector<int> ids = GetChildIDVector();
    size_t position = 0;
    for (int id : ids)
    {
        GStdObject* child = FindChild(id, position);
        if (!child)
            continue;
        [[maybe_unused]] GAutoPool pool;
        answer = child->Message(message, data);
        if (!guard.IsAlive() || (!sendToAll && answer != 0))
            break;
    }
    return answer;
}

int GStdObject::MessageToTaggedObjects(int message, void* data)
{
    MessageToObjectsWithTag(true, message, data);
    return 0;
}

int GStdObject::MessageToUntaggedObjects(int message, void* data)
{
    MessageToObjectsWithTag(false, message, data);
    return 0;
}

// This object when its tagged flag equals `tagged`, then each child through
// its own (overridable) tagged or untagged form.
void GStdObject::MessageToObjectsWithTag(bool tagged, int message, void* data)
{
    LifeGuard guard(this);
    if (mTagged == tagged)
    {
        Message(message, data);
        if (!guard.IsAlive())
            return;
    }
    const std::vector<int> ids = GetChildIDVector();
    size_t position = 0;
    for (int id : ids)
        if (GStdObject* child = FindChild(id, position))
        {
            if (tagged)
                child->MessageToTaggedObjects(message, data);
            else
                child->MessageToUntaggedObjects(message, data);
            if (!guard.IsAlive())
                break;
        }
}

// --- Broadcast-to list ---

void GStdObject::AddBroadcastTarget(int id)
{
    if (!IsBroadcastTarget(id))
        mBroadcastTo.push_back(id);
    if (sMendingReferences)
        sSettledBroadcastTargets.emplace(this, id);
}

void GStdObject::RemoveBroadcastTarget(int id)
{
    std::erase(mBroadcastTo, id);
}

void GStdObject::PurgeBroadcastTargets()
{
    std::erase_if(mBroadcastTo, [](int id) { return GetObjectPtrFromID(id) == nullptr; });
}

void GStdObject::RemapBroadcastTarget(const IDPair* pair)
{
    if (!pair || pair->first == 0)
        return;
    std::vector<int> remapped;
    remapped.reserve(mBroadcastTo.size());
    bool rewritten = false;
    for (int id : mBroadcastTo)
    {
        // A target given or rewritten while references are mended is a live
        // one, not the written ID it may equal.
        const bool written = id == pair->first && !sSettledBroadcastTargets.count({this, id});
        const int target = written ? pair->second : id;
        rewritten = rewritten || written;
        // The list stays free of repeats, or the new target would hear everything twice.
        if (std::find(remapped.begin(), remapped.end(), target) == remapped.end())
            remapped.push_back(target);
    }
    mBroadcastTo = std::move(remapped);
    if (rewritten && sMendingReferences)
        sSettledBroadcastTargets.emplace(this, pair->second);
}

bool GStdObject::IsBroadcastTarget(int id) const
{
    return std::find(mBroadcastTo.begin(), mBroadcastTo.end(), id) != mBroadcastTo.end();
}

std::list<int> GStdObject::GetBroadcastToList() const
{
    return std::list<int>(mBroadcastTo.begin(), mBroadcastTo.end());
}

std::vector<int> GStdObject::GetBroadcastToVector() const
{
    return mBroadcastTo;
}

std::vector<int> GStdObject::GetLiveBroadcastTargets() const
{
    return GUtils::RemoveInvalidIDs(mBroadcastTo);
}

int GStdObject::GetFirstBroadcastTargetIDOfType(int type) const
{
    for (int id : mBroadcastTo)
        if (GetTypeFromID(id) == type && type != 0)
            return id;
    return 0;
}

std::vector<int> GStdObject::GetBroadcastTargetIDVectorOfType(int type) const
{
    return GetBroadcastTargetIDVectorOfTypes({type});
}

std::list<int> GStdObject::GetBroadcastTargetListOfType(int type) const
{
    const std::vector<int> ids = GetBroadcastTargetIDVectorOfType(type);
    return std::list<int>(ids.begin(), ids.end());
}

GStdObject* GStdObject::GetBroadcastTargetOfType(int type) const
{
    const int id = GetFirstBroadcastTargetIDOfType(type);
    return id != 0 ? GetObjectPtrFromID(id) : nullptr;
}

std::vector<int> GStdObject::GetBroadcastTargetIDVectorOfTypes(const std::vector<int>& types) const
{
    std::vector<int> ids;
    for (int id : mBroadcastTo)
    {
        // 0 for a missing object, which no entry names.
        const int targetType = GetTypeFromID(id);
        if (targetType == 0)
            continue;
        for (int type : types)
            if (type == targetType)
                ids.push_back(id);
    }
    return ids;
}

std::list<int> GStdObject::GetBroadcastTargetListOfTypes(const std::vector<int>& types) const
{
    const std::vector<int> ids = GetBroadcastTargetIDVectorOfTypes(types);
    return std::list<int>(ids.begin(), ids.end());
}

// --- Broadcasting ---

void GStdObject::Broadcast(int message, void* data)
{
    if (mBroadcastCount != 1 || !sBroadcastsEnabled || !GetAppBrain())
        return;
    if (sBroadcastStack.size() > kBroadcastDepthWarning)
        GUtils::Trace(L"Broadcast depth reached 100!", __FILE__, "GStdObject::Broadcast", __LINE__);
    for (const SBroadcastEntry& entry : sBroadcastStack)
        if (entry.sender == mID && entry.message == message && entry.data == data)
        {
            GUtils::Trace(
                L"Circular broadcasting ID: " + GTextUtils::ConvertIntToString(mID) + L" Message: " +
                    GTextUtils::ConvertIntToString(message) + L" Size: " +
                    GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(sBroadcastStack.size())),
                __FILE__, "GStdObject::Broadcast", __LINE__);
            return;
        }

    // Receivers may change the list, or delete this object: from here on only
    // the copies are used.
    const std::vector<int> targets = mBroadcastTo;
    const SBroadcastEntry entry{mID, message, data};
    struct StackEntry
    {
        explicit StackEntry(const SBroadcastEntry& e) { sBroadcastStack.push_back(e); }
        ~StackEntry() { sBroadcastStack.pop_back(); }
    };
    for (int id : targets)
    {
        GStdObject* target = GetObjectPtrFromID(id);
        if (!target || !target->mAcceptsBroadcasts)
            continue;
        StackEntry onStack(entry);
        target->Message(message, data);
    }
    // What receivers left until the change had been told to everyone.
    if (sBroadcastStack.empty())
        GAfterBroadcasts::BroadcastsEnded();
}

void GStdObject::SuspendBroadcasts()
{
    --mBroadcastCount;
}

void GStdObject::ResumeBroadcastsAndNotify()
{
    ++mBroadcastCount;
    Broadcast(Msg::kOptionsChanged, this);
}
