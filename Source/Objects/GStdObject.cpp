#include "GStdObject.h"

#include "GApplicationBrain.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <cstdint>
#include <sstream>

std::map<int, GStdObject*> GStdObject::sObjectRegistry;
int GStdObject::sNextObjectID = 100;
std::vector<GStdObject::IDPair> GStdObject::sIDRemapTable;
bool GStdObject::sMendingReferences = false;
std::set<std::pair<const GStdObject*, int>> GStdObject::sSettledBroadcastTargets;

// Drops what the child lists know of a deleted object (GStdObjectChildren.cpp).
void ForgetObjectHolder(const GStdObject* object);
// Tells the child lists' kept answers that an object has a new ID.
void NoteObjectRenumbered(const GStdObject* object, int oldID);

namespace
{
// Type codes below this are the single-instance objects, whose ID is their type code.
const int kFirstCountedType = 16;

// The pairs in the order their references are mended. A written ID may be
// the fresh ID of another pair (an object was given the ID that another
// one had in the document): the references to that written ID are mended
// first, or those just mended to the fresh ID would be taken for it.
// Where two pairs wait on each other, table order stays.
std::vector<std::pair<int, int>> OrderForMending(const std::vector<std::pair<int, int>>& pairs)
{
    std::multimap<int, std::size_t> byWritten;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        byWritten.emplace(pairs[i].first, i);
    enum EState : unsigned char
    {
        kWaiting,
        kOpen,
        kDone
    };
    std::vector<EState> state(pairs.size(), kWaiting);
    std::vector<std::pair<int, int>> ordered;
    ordered.reserve(pairs.size());
    // Depth first without recursion: a pair goes out after every pair whose
    // written ID is its fresh ID.
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < pairs.size(); ++start)
    {
        if (state[start] != kWaiting)
            continue;
        stack.push_back(start);
        state[start] = kOpen;
        while (!stack.empty())
        {
            const std::size_t at = stack.back();
            bool descended = false;
            auto [first, last] = byWritten.equal_range(pairs[at].second);
            for (auto it = first; it != last; ++it)
                if (state[it->second] == kWaiting)
                {
                    state[it->second] = kOpen;
                    stack.push_back(it->second);
                    descended = true;
                    break;
                }
            if (descended)
                continue;
            stack.pop_back();
            state[at] = kDone;
            ordered.push_back(pairs[at]);
        }
    }
    return ordered;
}
} // namespace

// --- Construction and the ID registry ---

GStdObject::GStdObject(int type, GStdObject* parent) : mType(type), mParent(parent)
{
    SetID(GetNextObjectID(type));
}

GStdObject::~GStdObject()
{
    LifeGuard::ObjectDeleted(this);
    DeleteAllChildren();
    ForgetObjectHolder(this);
    int id = mID;
    Broadcast(Msg::kObjectDeleted, &id);
    auto entry = sObjectRegistry.find(mID);
    // A single-instance object may have taken the entry over: it stays.
    if (entry != sObjectRegistry.end() && entry->second == this)
        sObjectRegistry.erase(entry);
}

void GStdObject::SetID(int id)
{
    GStdObject* holder = GetObjectPtrFromID(id);
    auto own = sObjectRegistry.find(mID);
    if (own != sObjectRegistry.end() && own->second == this)
        sObjectRegistry.erase(own);
    if (mType >= kFirstCountedType && holder && holder != this)
    {
        const int fresh = GetNextObjectID(mType);
        sIDRemapTable.emplace_back(id, fresh);
        id = fresh;
    }
    const int oldID = mID;
    mID = id;
    sObjectRegistry[id] = this;
    NoteObjectRenumbered(this, oldID);
}

int GStdObject::GetNextObjectID(int type)
{
    if (type < kFirstCountedType)
        return type;
    // An ID taken over by SetID without raising the counter is passed by, so
    // that a new object never displaces a registered one.
    while (sObjectRegistry.count(sNextObjectID))
        ++sNextObjectID;
    return sNextObjectID++;
}

void GStdObject::RaiseNextObjectID(int value)
{
    if (value > sNextObjectID)
        sNextObjectID = value;
}

GStdObject* GStdObject::GetObjectPtrFromID(int id)
{
    auto it = sObjectRegistry.find(id);
    return it == sObjectRegistry.end() ? nullptr : it->second;
}

int GStdObject::GetTypeFromID(int id)
{
    GStdObject* object = GetObjectPtrFromID(id);
    return object ? object->GetType() : 0;
}

std::list<GStdObject*> GStdObject::GetObjectPtrListFromIDs(const std::vector<int>& ids)
{
    std::list<GStdObject*> objects;
    for (int id : ids)
        objects.push_back(GetObjectPtrFromID(id));
    return objects;
}

// --- Renumbering ---

void GStdObject::BeginIDRemapping()
{
    sIDRemapTable.clear();
    if (GApplicationBrain* brain = GetAppBrain())
    {
        bool tagged = true;
        brain->Message(Msg::kSetTagged, &tagged);
    }
}

void GStdObject::EndIDRemapping()
{
    // Handlers may construct objects, which could add pairs: work on a copy.
    const std::vector<IDPair> pairs = OrderForMending(sIDRemapTable);
    sMendingReferences = true;
    sSettledBroadcastTargets.clear();
    for (const IDPair& pair : pairs)
    {
        GApplicationBrain* brain = GetAppBrain();
        if (!brain)
            break;
        // The objects just read mend their own references...
        IDPair copy = pair;
        brain->MessageToUntaggedObjects(Msg::kObjectRenumbered, &copy);
        // ...and those that existed before may listen to the new object too.
        copy = pair;
        if ((brain = GetAppBrain()))
            brain->MessageToTaggedObjects(Msg::kObjectCopied, &copy);
    }
    sMendingReferences = false;
    sSettledBroadcastTargets.clear();
    if (GApplicationBrain* brain = GetAppBrain())
    {
        bool tagged = false;
        brain->Message(Msg::kSetTagged, &tagged);
    }
    for (int message : {559, 47, 52})
        if (GApplicationBrain* brain = GetAppBrain())
            brain->Message(message, nullptr);
    sIDRemapTable.clear();
}

int GStdObject::GetRemappedID(int oldID)
{
    for (auto pair = sIDRemapTable.rbegin(); pair != sIDRemapTable.rend(); ++pair)
        if (pair->first == oldID)
            return pair->second;
    return oldID;
}

// --- Virtual operations ---

bool GStdObject::IsVisible() const
{
    return mVisible;
}

void GStdObject::SetVisible(bool visible)
{
    mVisible = visible;
}

bool GStdObject::BroadcastToDuplicateObjects(int)
{
    return false;
}

int GStdObject::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDeleteTaggedChildren: // delete the tagged descendants
        DeleteTaggedChildren();
        break;
    case Msg::kSetTagged: // tag or untag
        if (data)
            mTagged = *static_cast<bool*>(data);
        break;
    case Msg::kSetWriteOn: // write on or off
        if (GUtils::Assert(data != nullptr, __FILE__, "GStdObject::Message", __LINE__))
            SetWriteOn(*static_cast<bool*>(data));
        break;
    case Msg::kDeleteChild: // delete the descendant with the ID
        if (!data)
            return -1;
        return DeleteChildByID(this, *static_cast<int*>(data)) ? 1 : 0;
    case Msg::kDeleteSelf:
        DeleteSelf();
        break;
    case Msg::kCollectUntagged: // collect the untagged objects
        if (data && !mTagged)
            static_cast<std::vector<GStdObject*>*>(data)->push_back(this);
        break;
    case Msg::kCollectTagged: // collect the tagged objects
        if (data && mTagged)
            static_cast<std::vector<GStdObject*>*>(data)->push_back(this);
        break;
    case Msg::kSetVisible: // show or hide
        if (GUtils::Assert(data != nullptr, __FILE__, "GStdObject::Message", __LINE__))
            SetVisible(*static_cast<bool*>(data));
        break;
    case Msg::kAddBroadcastTarget:
        if (data)
            AddBroadcastTarget(*static_cast<int*>(data));
        break;
    case Msg::kRemoveBroadcastTarget:
        if (data)
            RemoveBroadcastTarget(*static_cast<int*>(data));
        break;
    case Msg::kPurgeBroadcastTargets:
        PurgeBroadcastTargets();
        break;
    case Msg::kRaiseBroadcastCount:
        ++mBroadcastCount;
        break;
    case Msg::kLowerBroadcastCount:
        --mBroadcastCount;
        break;
    case Msg::kResetBroadcastCount:
        mBroadcastCount = 1;
        break;
    case Msg::kDebugTrace:
        DebugTrace();
        break;
    case Msg::kAnnounceIfTagged: // announce a tagged object as changed
        if (mTagged)
        {
            // A receiver of 552 may delete this object.
            LifeGuard guard(this);
            mBroadcastCount = 1;
            Broadcast(Msg::kChanged, this);
            if (guard.IsAlive())
                mTagged = false;
        }
        break;
    case Msg::kObjectRenumbered: // the objects just read mend their references
        RemapBroadcastTarget(static_cast<const IDPair*>(data));
        break;
    case Msg::kObjectCopied: // an object that existed before may listen to a renumbered copy
    {
        const IDPair* pair = static_cast<const IDPair*>(data);
        if (!pair || pair->first == 0)
        {
            DebugTrace();
            break;
        }
        // The old ID usually names nothing (it came from the document): only
        // a live object is asked about its copy.
        if (GetObjectPtrFromID(pair->first) && IsBroadcastTarget(pair->first) &&
            BroadcastToDuplicateObjects(pair->first))
            AddBroadcastTarget(pair->second);
        break;
    }
    default:
        break;
    }
    return 0;
}

int GStdObject::MessageForID(int, int message, void* data)
{
    return Message(message, data);
}

bool GStdObject::IsEnabledForMessage(int)
{
    return false;
}

void GStdObject::DebugTrace()
{
    std::wostringstream text;
    text << GetStdTypeName(mType) << L" ID: " << GTextUtils::ConvertIntToString(mID) << L" Address: "
         << std::hex << std::uppercase << reinterpret_cast<std::uintptr_t>(this) << std::dec << L'\n';
    text << L"    Broadcast Enabled: " << GTextUtils::ConvertIntToString(mBroadcastCount) << L" Tagged "
         << (mTagged ? L'1' : L'0') << L" WriteOn " << (IsWriteOn() ? L'1' : L'0') << L" Visible "
         << (IsVisible() ? L'1' : L'0') << L'\n';
    if (!mBroadcastTo.empty())
    {
        text << L" Broadcasting to:";
        for (int id : mBroadcastTo)
        {
            const std::wstring number = GTextUtils::ConvertIntToString(id);
            if (GStdObject* target = GetObjectPtrFromID(id))
                text << GetStdTypeName(target->GetType()) << L'(' << number << L") ";
            else
                text << L"NULL object (" << number << L") ";
        }
    }
    text << L'\n';
    if (mTagged)
        text << L"    Tagged 1\n";
    if (mParent)
        text << L"    Parent " << GetStdTypeName(mParent->GetType()) << L" ("
             << GTextUtils::ConvertIntToString(mParent->GetID()) << L")\n";
    GUtils::Trace(text.str(), nullptr, nullptr, -1);
}

bool GStdObject::IsDataObject()
{
    return false;
}

bool GStdObject::AcceptsDragKind(int, void*)
{
    return false;
}

bool GStdObject::AcceptDragData(int, void*, const GRealPoint&)
{
    return false;
}

bool GStdObject::AcceptClipData(int, void*)
{
    return false;
}

bool GStdObject::ReservedQuery()
{
    return false;
}

bool GStdObject::OSInitialize()
{
    return true;
}

bool GStdObject::HasBins()
{
    return false;
}

void* GStdObject::CollectDependencies(void*)
{
    return nullptr;
}

// --- Persistence ---

void GStdObject::WriteToXDUDStream(std::wostream& stream)
{
    GFileIO::WriteStartTag(stream, GFileIO::kTagID, false);
    stream << GTextUtils::ConvertIntToString(mID) << L' ';
    GFileIO::WriteEndTag(stream, GFileIO::kTagID, false);

    GFileIO::WriteStartTag(stream, GFileIO::kTagBroadcastTo, false);
    stream << GUtils::ConvertIntVectorToString(GetLiveBroadcastTargets(), true, false);
    GFileIO::WriteEndTag(stream, GFileIO::kTagBroadcastTo, false);

    GFileIO::WriteStartTag(stream, GFileIO::kTagVisible, false);
    stream << (IsVisible() ? L'1' : L'0');
    GFileIO::WriteEndTag(stream, GFileIO::kTagVisible, false);
}

bool GStdObject::ProcessTag(GFileIO& reader, int tag)
{
    // Nothing that reading a tag sets off is broadcast by this object.
    StSuspendedBroadcasts suspended(*this);

    switch (tag)
    {
    case GFileIO::kTagID:
    {
        const int written = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        // A single-instance object keeps its fixed ID whatever the document
        // says: taking another would put it in the place of a live object.
        // A counted object takes a free ID of the counted range, or one that
        // a copy of it holds (SetID renumbers it then); otherwise it keeps
        // the ID it was made with, and references to the written one follow
        // it. 0 and negative values are no ID at all.
        if (mType >= kFirstCountedType && written > 0)
        {
            const GStdObject* holder = GetObjectPtrFromID(written);
            if (written >= kFirstCountedType && written <= kLargestReadID &&
                (!holder || holder == this || holder->GetType() == mType))
                SetID(written);
            else
                sIDRemapTable.emplace_back(written, mID);
        }
        RaiseNextObjectID(mID + 1);
        return true;
    }
    case GFileIO::kTagBroadcastTo:
        for (int id : GUtils::ConvertStringToIntVector(reader.GetTagContent(tag)))
            AddBroadcastTarget(id);
        return true;
    case GFileIO::kTagVisible:
        SetVisible(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1);
        return true;
    case GFileIO::kEndTag:
        Broadcast(Msg::kChanged, this);
        return true;
    default:
        return false;
    }
}

// --- Deletion ---

void GStdObject::DeleteSelf()
{
    // Only the application brain has no parent, and its owner deletes it.
    if (!mParent)
    {
        GUtils::Trace(L"DeleteSelf of an object without a parent: " + GTextUtils::ConvertIntToString(mID),
                      __FILE__, "GStdObject::DeleteSelf", __LINE__);
        return;
    }
    SPendingMessage record;
    record.target = mParent->GetID();
    record.message = Msg::kDeleteChild;
    record.data = new int(mID);
    record.ownsData = true;
    GMessenger::PostAsyncMessage(std::move(record), "GStdObject::DeleteSelf", __FILE__, __LINE__);
}
