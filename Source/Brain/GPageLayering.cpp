// Deleting page objects, aligning and distributing them, and changing the
// order in which they lie on the page.
#include "GPage.h"

#include "GApplicationBrain.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUIObject.h"
#include "GUIText.h"
#include "GUtils.h"
#include "SDependencyIDList.h"

#include <algorithm>
#include <cmath>

namespace
{
// The gap left between neighbours by the distribution commands, inches.
constexpr double kDistributionGap = 0.05;

bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The page's children as page objects, in display order; null when a child
// is something else (an internal error named after the operation).
bool GetDisplayList(const GPage& page, std::list<GUIObject*>& list, const char* function)
{
    list.clear();
    for (int i = 0; i < page.GetChildCount(); ++i)
    {
        auto* object = dynamic_cast<GUIObject*>(page.GetChildPtrFromIndex(i));
        if (!GUtils::Assert(object != nullptr, __FILE__, function, __LINE__))
            return false;
        list.push_back(object);
    }
    return true;
}

// Folds the temporary lists still held by members into the list, each right
// after its owner: a move leaves none, but no object may leave the page.
void FoldRemainingTempLists(std::list<GUIObject*>& list)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (!(*it)->GetTempSubordinateList().empty())
        {
            std::list<GUIObject*> folded;
            (*it)->CollapseTempSubordinateList(folded);
            list.splice(std::next(it), folded);
        }
}

// The list becomes the page's child list: members taken out for layering
// are linked again, and any child the list misses keeps its place at the end.
void CommitDisplayList(GPage& page, std::list<GUIObject*>& list)
{
    FoldRemainingTempLists(list);
    std::vector<int> ids;
    for (GUIObject* object : list)
    {
        if (page.GetChildPtrFromID(object->GetID()) != object)
            page.InsertObject(object, 0, false);
        ids.push_back(object->GetID());
    }
    for (int id : page.GetChildIDVector())
        if (!Contains(ids, id))
            ids.push_back(id);
    page.ReorderChildList(ids);
}

// Splices the folded temporary list of the object right after it; the
// iterator then points past the spliced members.
void SpliceAfter(std::list<GUIObject*>& list, std::list<GUIObject*>::iterator& it,
                 std::list<GUIObject*>& members)
{
    auto next = std::next(it);
    list.splice(next, members);
    it = next;
}

// The selected members of the list go to its front (toFront) or its back,
// each with its folded group, in their former order; every other member's
// group is reordered the same way within itself. What goes to the back
// stops being edited in place first.
void MoveSelectedToEnd(std::list<GUIObject*>& list, bool toFront)
{
    const char* function = toFront ? "GPage::MoveSelectedToFront" : "GPage::MoveSelectedToBack";
    std::list<GUIObject*> held;
    for (auto it = list.begin(); it != list.end();)
    {
        GUIObject* object = *it;
        if (!GUtils::Assert(object != nullptr, __FILE__, function, __LINE__))
        {
            it = list.erase(it);
            continue;
        }
        if (object->IsSelected())
        {
            if (!toFront)
                object->DeactivateLocalEditIfActive(true);
            held.push_back(object);
            it = list.erase(it);
            continue;
        }
        std::list<GUIObject*>& temp = object->GetTempSubordinateList();
        if (temp.empty())
        {
            ++it;
            continue;
        }
        MoveSelectedToEnd(temp, toFront);
        std::list<GUIObject*> members;
        members.swap(temp);
        SpliceAfter(list, it, members);
    }
    std::list<GUIObject*> moved;
    for (GUIObject* object : held)
    {
        moved.push_back(object);
        object->CollapseTempSubordinateList(moved);
    }
    list.splice(toFront ? list.end() : list.begin(), moved);
}
} // namespace

// --- Deleting ---

void GPage::DeleteGUIObjects(const std::vector<int>& objectIDs)
{
    const std::vector<int> ids = GUtils::RemoveDuplicateIDs(objectIDs);
    if (ids.empty())
        return;
    // Subordinates go before what they hang on; those of a later requested
    // object before those of an earlier one.
    std::vector<int> deletion = ids;
    for (int id : ids)
        if (auto* object = dynamic_cast<GUIObject*>(GetDeepChildPtrFromID(id)))
        {
            const std::vector<int> subordinates = object->GetDeepSubordinateObjectIDs();
            deletion.insert(deletion.begin(), subordinates.begin(), subordinates.end());
        }
    for (int id : deletion)
    {
        auto* object = dynamic_cast<GUIObject*>(GetDeepChildPtrFromID(id));
        if (!object)
            continue;
        if (object->IsSubordinate())
        {
            int helperID = id;
            GMessenger::SendMessage(Msg::kHelperClosing, &helperID);
        }
        // The principal's release may have taken the helper with it.
        if (GetDeepChildPtrFromID(id))
            DeleteChildByID(this, id);
    }
    GMessenger::PostMessageToObject(2, Msg::kDataSetsChanged, "GPage::DeleteGUIObjects", __FILE__, __LINE__);
    MarkAllObjectsStale();
}

bool GPage::DeleteEmptyAutoCreatedObjects()
{
    std::vector<int> ids;
    for (int id : GetChildIDVector())
    {
        auto* object = dynamic_cast<GUIObject*>(GetChildPtrFromID(id));
        if (!GUtils::Assert(object != nullptr, __FILE__, "GPage::DeleteEmptyAutoCreatedObjects", __LINE__))
            return false;
        if (object->IsAutoCreated() && object->IsEmpty())
            ids.push_back(id);
    }
    if (ids.empty())
        return false;
    DeleteGUIObjects(ids);
    return true;
}

bool GPage::DeleteAutoCreatedText()
{
    std::vector<int> ids;
    for (int id : GetObjectIDsOfType(80))
    {
        auto* text = dynamic_cast<GUIText*>(GetChildPtrFromID(id));
        if (!GUtils::Assert(text != nullptr, __FILE__, "GPage::DeleteAutoCreatedText", __LINE__))
            return false;
        if (text->IsAutoCreated())
            ids.push_back(id);
    }
    if (ids.empty())
        return false;
    DeleteGUIObjects(ids);
    return true;
}

void GPage::DeleteSelectedUnlockedObjects()
{
    DeleteGUIObjects(GetSelectedUnlockedObjectIDs());
}

std::vector<int> GPage::CollectDataIDsForObjects(const std::list<GUIObject*>& objects, bool owned)
{
    std::vector<int> objectIDs;
    for (GUIObject* object : objects)
        if (object)
            objectIDs.push_back(object->GetID());
    SDependencyIDList record;
    record.flag = owned;
    GMessenger::SendMessageToObjects(&objectIDs, Msg::kCollectDataObjectIDs, &record, true);
    return GUtils::RemoveDuplicateIDs(record.ids);
}

void GPage::DoEditDelete(bool)
{
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain && brain->GetDataWorld(), __FILE__, "GPage::DoEditDelete", __LINE__))
        return;
    const std::vector<int> doomed = GetSelectedUnlockedObjectIDs();
    if (doomed.empty())
        return;
    // The data that goes with the objects is gathered from those that are
    // deleted: a locked graph stays, and keeps the data it made.
    std::list<GUIObject*> deleted;
    for (int id : doomed)
        if (auto* object = dynamic_cast<GUIObject*>(GetChildPtrFromID(id)))
        {
            deleted.push_back(object);
            std::vector<GUIObject*> subordinates;
            object->GetDeepSubordinateObjects(subordinates);
            deleted.insert(deleted.end(), subordinates.begin(), subordinates.end());
        }
    const std::vector<int> dataIDs = CollectDataIDsForObjects(deleted, true);
    brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_EDITDELETE"), !dataIDs.empty(), false);
    DeleteSelectedUnlockedObjects();
    for (int id : dataIDs)
        if (GStdObject* data = GetObjectPtrFromID(id))
            if (GStdObject* parent = data->GetParent())
                DeleteChildByID(parent, id);
}

// --- Aligning ---

void GPage::AlignObjects(int message)
{
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_ALIGNOBJECTS"), false, false);

    const std::list<GUIObject*> selectedList = GetListOfSelected(0);
    std::vector<GUIObject*> selected(selectedList.begin(), selectedList.end());
    std::vector<GUIObject*> principals;
    std::vector<GUIObject*> subordinates;
    for (GUIObject* object : selected)
        (object->IsSubordinate() ? subordinates : principals).push_back(object);
    const bool subordinateGroup = principals.size() < 2;
    const std::vector<GUIObject*>& group = subordinateGroup ? subordinates : principals;
    auto inGroup = [&](GUIObject* object)
    { return std::find(group.begin(), group.end(), object) != group.end(); };

    const double n = static_cast<double>(group.size());
    GRealRect r;
    if (!group.empty())
    {
        r = group.front()->GetXBounds();
        for (GUIObject* object : group)
            r = r.Union(object->GetXBounds());
    }

    if (message == Msg::kDistributeAcross || message == Msg::kDistributeDown)
    {
        auto edge = [message](GUIObject* object)
        { return message == Msg::kDistributeAcross ? object->GetXBounds().left : object->GetXBounds().top; };
        for (size_t i = 0; i < selected.size(); ++i)
            for (size_t j = i + 1; j < selected.size(); ++j)
                if (edge(selected[i]) > edge(selected[j]))
                    std::swap(selected[i], selected[j]);
    }

    int k = 0;
    for (GUIObject* object : selected)
    {
        if (!inGroup(object))
            continue;
        ++k;
        const GRealRect b = object->GetXBounds();
        double dx = 0.0;
        double dy = 0.0;
        bool resize = false;
        GRealRect resized = b;
        switch (message)
        {
        case Msg::kAlignTops:
            dy = r.top - b.top;
            break;
        case Msg::kAlignLefts:
            dx = r.left - b.left;
            break;
        case Msg::kAlignRights:
            dx = r.right - b.right;
            break;
        case Msg::kAlignBottoms:
            dy = r.bottom - b.bottom;
            break;
        case Msg::kAlignHorizontalCentres:
            dx = (r.left + r.right) / 2.0 - (b.left + b.right) / 2.0;
            break;
        case Msg::kAlignVerticalCentres:
            dy = (r.top + r.bottom) / 2.0 - (b.top + b.bottom) / 2.0;
            break;
        case Msg::kDistributeAcross:
        {
            const double w = (r.Width() - (n - 1.0) * kDistributionGap) / n;
            resized.left = r.left + (k - 1) * (w + kDistributionGap);
            resized.right = resized.left + w;
            resized.top = r.top;
            resized.bottom = r.top + r.Height();
            resize = true;
            break;
        }
        case Msg::kDistributeDown:
        {
            const double h = (r.Height() - (n - 1.0) * kDistributionGap) / n;
            resized.top = r.top + (k - 1) * (h + kDistributionGap);
            resized.bottom = resized.top + h;
            resized.left = r.left;
            resized.right = r.left + r.Width();
            resize = true;
            break;
        }
        case Msg::kSameWidth:
        case Msg::kSameHeight:
            // The back-most member sets the size and is left as it is.
            if (k == 1)
            {
                r = b;
                break;
            }
            if (message == Msg::kSameWidth)
                resized.right = resized.left + r.Width();
            else
                resized.bottom = resized.top + r.Height();
            resize = true;
            break;
        default:
            break;
        }
        if (object->IsLocked())
            continue;
        if (resize)
            object->SetBounds(resized, true);
        object->MoveBy(dx, dy);
        if (subordinateGroup)
        {
            auto* principal = dynamic_cast<GUIObject*>(GetObjectPtrFromID(object->GetSubordinateToID()));
            if (GUtils::Assert(principal != nullptr, __FILE__, "GPage::AlignObjects", __LINE__))
                object->SetSubordinateOffset(object->GetXBounds().GetOffsetFrom(principal->GetXBounds()));
        }
        object->ConstrainToPage();
    }
    MarkAllObjectsStale();
}

// --- Layering ---

void GPage::LayerSelectedObjects(int message, bool recordUndo)
{
    if (recordUndo)
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_LAYEROBJECTS"), false, false);
    BuildDisplayListForLayering();
    std::list<GUIObject*> list;
    GetDisplayList(*this, list, "GPage::LayerSelectedObjects");
    switch (message)
    {
    case Msg::kBringToFront:
        MoveSelectedToFront(list);
        break;
    case Msg::kBringForward:
        MoveSelectedForward(list);
        break;
    case Msg::kSendBackward:
        MoveSelectedBackward(list);
        break;
    case Msg::kSendToBack:
        MoveSelectedToBack(list);
        break;
    default:
        break;
    }
    CommitDisplayList(*this, list);
    DisplayOrderChanged();
    MarkAllObjectsStale();
}

// Only objects that hang on nothing on this page build their lists: a
// subordinate that lies before its principal would otherwise build twice,
// and the second build would lose what the first took out of the page.
void GPage::BuildDisplayListForLayering()
{
    std::list<GUIObject*> list;
    if (!GetDisplayList(*this, list, "GPage::BuildDisplayListForLayering"))
        return;
    std::vector<int> ids;
    for (GUIObject* object : list)
        ids.push_back(object->GetID());
    for (GUIObject* object : list)
    {
        const int principalID = object->GetSubordinateToID();
        const bool free = principalID == 0 || principalID == object->GetID() || !Contains(ids, principalID);
        if (free && GetChildPtrFromID(object->GetID()) == object)
            object->BuildTempSubordinateList();
    }
}

void GPage::MoveSelectedToFront(std::list<GUIObject*>& list)
{
    MoveSelectedToEnd(list, true);
}

void GPage::MoveSelectedToBack(std::list<GUIObject*>& list)
{
    MoveSelectedToEnd(list, false);
}

// Step 2 of moving forward and backward: every member's temporary list comes
// back right after it, reordered by the same command unless the member
// itself was selected (then its group keeps its order).
static void FoldGroups(GPage& page, std::list<GUIObject*>& list, void (GPage::*move)(std::list<GUIObject*>&))
{
    for (auto it = list.begin(); it != list.end();)
    {
        GUIObject* object = *it;
        std::list<GUIObject*>& temp = object->GetTempSubordinateList();
        if (temp.empty())
        {
            ++it;
            continue;
        }
        std::list<GUIObject*> members;
        if (object->IsSelected())
            object->CollapseTempSubordinateList(members);
        else
        {
            (page.*move)(temp);
            members.swap(temp);
        }
        SpliceAfter(list, it, members);
    }
}

void GPage::MoveSelectedForward(std::list<GUIObject*>& list)
{
    std::vector<GUIObject*> order(list.begin(), list.end());
    for (GUIObject* object : order)
        if (!GUtils::Assert(object != nullptr, __FILE__, "GPage::MoveSelectedForward", __LINE__))
            return;
    bool passedUnselected = false;
    for (size_t i = order.size(); i-- > 0;)
    {
        if (!order[i]->IsSelected())
            passedUnselected = true;
        else if (passedUnselected)
            std::swap(order[i], order[i + 1]);
    }
    list.assign(order.begin(), order.end());
    FoldGroups(*this, list, &GPage::MoveSelectedForward);
}

void GPage::MoveSelectedBackward(std::list<GUIObject*>& list)
{
    std::vector<GUIObject*> order(list.begin(), list.end());
    for (GUIObject* object : order)
        if (!GUtils::Assert(object != nullptr, __FILE__, "GPage::MoveSelectedBackward", __LINE__))
            return;
    bool passedUnselected = false;
    for (size_t i = 0; i < order.size(); ++i)
    {
        if (!order[i]->IsSelected())
            passedUnselected = true;
        else if (passedUnselected)
        {
            order[i]->DeactivateLocalEditIfActive(true);
            std::swap(order[i], order[i - 1]);
        }
    }
    list.assign(order.begin(), order.end());
    FoldGroups(*this, list, &GPage::MoveSelectedBackward);
}

void GPage::MoveObjectsToFront(const std::vector<int>& objectIDs)
{
    const std::vector<int> selected = GetSelectedObjectIDs();
    SelectAll(false);
    SelectObjectsByID(objectIDs);
    std::list<GUIObject*> list;
    if (GetDisplayList(*this, list, "GPage::MoveSelectedToFront"))
    {
        MoveSelectedToFront(list);
        CommitDisplayList(*this, list);
    }
    SelectAll(false);
    SelectObjectsByID(selected);
    DisplayOrderChanged();
}

void GPage::MoveObjectsToBack(const std::vector<int>& objectIDs)
{
    const std::vector<int> selected = GetSelectedObjectIDs();
    SelectAll(false);
    SelectObjectsByID(objectIDs);
    std::list<GUIObject*> list;
    if (GetDisplayList(*this, list, "GPage::MoveSelectedToBack"))
    {
        MoveSelectedToBack(list);
        CommitDisplayList(*this, list);
    }
    SelectAll(false);
    SelectObjectsByID(selected);
    DisplayOrderChanged();
}
