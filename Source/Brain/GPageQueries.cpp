// The page's questions about its objects, and the whole-page selection.
// Every query walks the display list from back to front, so the answers come
// in display order; none is cached, since pages hold tens of objects.
#include "GPage.h"

#include "GMessageIds.h"
#include "GUIGraph.h"
#include "GUIGraph2D.h"
#include "GUIObject.h"
#include "GUITable.h"
#include "GUtils.h"

#include <algorithm>

namespace
{
// The child as a page object. A page holds nothing else; the queries that
// must see every object report any other child as an internal error.
GUIObject* PageObject(GStdObject* child, bool assert, const char* function)
{
    // A failed cast is reported if asked for, but null is returned either way and the loops skip
    // that child, so one foreign child does not spoil the rest of the answer.
    auto* object = dynamic_cast<GUIObject*>(child);
    if (!object && assert)
        GUtils::Assert(false, __FILE__, function, __LINE__);
    return object;
}

// Type 0 stands for every type, so callers can ask for "all selected" with the same function.
bool Matches(const GUIObject& object, int type)
{
    return type == 0 || object.GetType() == type;
}

// Has no such wildcard: an empty list of types matches nothing, and 0 is compared like any other
// number.
bool MatchesAny(const GUIObject& object, const std::vector<int>& types)
{
    return std::find(types.begin(), types.end(), object.GetType()) != types.end();
}
} // namespace

// Each child that is a page object, in display order. Collects the IDs of
// those the test accepts.
template <typename Test>
static std::vector<int> CollectIDs(const GPage& page, bool assert, const char* function, Test test)
{
    // The result is a snapshot of IDs, so a caller may change the page while going through it. The
    // last entry is the frontmost match, which RouteGraphCommand relies on when it picks a single
    // graph.
    std::vector<int> ids;
    for (int i = 0; i < page.GetChildCount(); ++i)
        if (GUIObject* object = PageObject(page.GetChildPtrFromIndex(i), assert, function))
            if (test(*object))
                ids.push_back(object->GetID());
    return ids;
}

std::vector<int> GPage::GetObjectIDsOfType(int type) const
{
    return CollectIDs(*this, true, "GPage::GetObjectIDsOfType",
                      [&](const GUIObject& object) { return Matches(object, type); });
}

std::vector<int> GPage::GetObjectIDsByTypeVector(const std::vector<int>& types) const
{
    return CollectIDs(*this, true, "GPage::GetObjectIDsByTypeVector",
                      [&](const GUIObject& object) { return MatchesAny(object, types); });
}

std::vector<int> GPage::GetSelectedObjectIDs() const
{
    return CollectIDs(*this, false, "GPage::GetSelectedObjectIDs",
                      [](const GUIObject& object) { return object.IsSelected(); });
}

std::vector<int> GPage::GetSelectedIDsOfType(int type) const
{
    return CollectIDs(*this, true, "GPage::GetSelectedIDsOfType",
                      [&](const GUIObject& object) { return object.IsSelected() && Matches(object, type); });
}

// The fall-back depends only on these types. With graphs 4 and 7 unselected, a selected table 9
// and the type list {70}, the result is empty without fall-back and 4, 7 with it; the selected
// table does not prevent it.
std::vector<int> GPage::GetSelectedIDsByTypeVector(const std::vector<int>& types, bool fallBackToAll) const
{
    std::vector<int> ids =
        CollectIDs(*this, true, "GPage::GetSelectedIDsByTypeVector",
                   [&](const GUIObject& object) { return object.IsSelected() && MatchesAny(object, types); });
    if (ids.empty() && fallBackToAll)
        ids = CollectIDs(*this, true, "GPage::GetSelectedIDsByTypeVector",
                         [&](const GUIObject& object) { return MatchesAny(object, types); });
    return ids;
}

std::vector<int> GPage::GetSelectedUnlockedObjectIDs() const
{
    return CollectIDs(*this, false, "GPage::GetSelectedUnlockedObjectIDs",
                      [](const GUIObject& object) { return object.IsSelected() && !object.IsLocked(); });
}

std::vector<int> GPage::GetSelectedLockedObjectIDs() const
{
    return CollectIDs(*this, false, "GPage::GetSelectedLockedObjectIDs",
                      [](const GUIObject& object) { return object.IsSelected() && object.IsLocked(); });
}

std::vector<int> GPage::GetUnlockedObjectIDs() const
{
    return CollectIDs(*this, false, "GPage::GetUnlockedObjectIDs",
                      [](const GUIObject& object) { return !object.IsLocked(); });
}

std::vector<int> GPage::GetLockedObjectIDs() const
{
    return CollectIDs(*this, false, "GPage::GetLockedObjectIDs",
                      [](const GUIObject& object) { return object.IsLocked(); });
}

std::vector<int> GPage::GetEditingObjectIDs() const
{
    return CollectIDs(*this, false, "GPage::GetEditingObjectIDs",
                      [](const GUIObject& object) { return object.IsLocalEditActive(); });
}

// Tests the class rather than the type number, so every class derived from GUIGraph is included
// without a list to maintain.
std::vector<int> GPage::GetGraphIDs()
{
    return CollectIDs(*this, false, "GPage::GetGraphIDs",
                      [](const GUIObject& object)
                      { return dynamic_cast<const GUIGraph*>(&object) != nullptr; });
}

// The result can be empty even with the fall-back, if the page holds no graph.
std::vector<int> GPage::GetSelectedGraphIDs(bool fallBackToAll)
{
    std::vector<int> ids =
        CollectIDs(*this, false, "GPage::GetSelectedGraphIDs",
                   [](const GUIObject& object)
                   { return object.IsSelected() && dynamic_cast<const GUIGraph*>(&object) != nullptr; });
    if (ids.empty() && fallBackToAll)
        ids = GetGraphIDs();
    return ids;
}

std::vector<int> GPage::GetSelectedValueAxisObjectIDs(bool fallBackToAll) const
{
    // Selected with a scale, unselected with a scale; and whether anything
    // without a scale is selected, which forbids the fall-back.
    std::vector<int> selectedWithScale;
    std::vector<int> otherWithScale;
    bool otherSelected = false;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        const GUIObject* object =
            PageObject(GetChildPtrFromIndex(i), false, "GPage::GetSelectedValueAxisObjectIDs");
        if (!object)
            continue;
        // The parentheses choose the list that receives the ID. An object with a scale never sets
        // otherSelected, since its selection already shows in the first list.
        if (object->HasValueScale())
            (object->IsSelected() ? selectedWithScale : otherWithScale).push_back(object->GetID());
        else if (object->IsSelected())
            otherSelected = true;
    }
    // With scaled objects 3 and 5 and a text 8: nothing selected gives 3, 5 with the fall-back; 3
    // selected gives 3; only 8 selected gives an empty list, because the user has pointed at
    // something else.
    if (selectedWithScale.empty() && !otherSelected && fallBackToAll)
        return otherWithScale;
    return selectedWithScale;
}

std::vector<int> GPage::GetCartesianGraphIDsOfBaseColumn(int columnID) const
{
    return CollectIDs(*this, false, "GPage::GetCartesianGraphIDsOfBaseColumn",
                      [&](const GUIObject& object)
                      {
                          const auto* graph = dynamic_cast<const GUIGraph2D*>(&object);
                          // The cast is needed to reach the base column, and the type check
                          // narrows the result further, because other types of graph may share the
                          // class.
                          return graph && object.GetType() == 70 && graph->GetBaseColumnID() == columnID;
                      });
}

std::vector<int> GPage::GetObjectIDsUnderPoint(const GRealPoint& point) const
{
    // Only the bounds are tested, not visibility or shape. Where objects overlap, the topmost is
    // the last entry.
    return CollectIDs(*this, true, "GPage::GetObjectIDsUnderPoint",
                      [&](const GUIObject& object) { return object.GetXBounds().Contains(point); });
}

// Returns pointers, not IDs, so the list must not be used after one of its objects has been
// deleted.
std::list<GUIObject*> GPage::GetListOfSelected(int type)
{
    std::list<GUIObject*> selected;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GUIObject* object = PageObject(GetChildPtrFromIndex(i), true, "GPage::GetListOfSelected"))
            if (object->IsSelected() && Matches(*object, type))
                selected.push_back(object);
    return selected;
}

std::vector<GUIObject*> GPage::GetGUIObjectPtrVector() const
{
    std::vector<GUIObject*> objects;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GUIObject* object = PageObject(GetChildPtrFromIndex(i), false, "GPage::GetGUIObjectPtrVector"))
            objects.push_back(object);
    return objects;
}

// The rest of the program tells that nothing is selected by the page itself
// being the first selected object; there is no stored selection list.
GStdObject* GPage::GetFirstSelectedObject()
{
    // Built anew on each call, so the first object is the rearmost selected one, not the one that
    // was selected first.
    const std::vector<int> selected = GetSelectedObjectIDs();
    if (selected.empty())
        return this;
    return GetDeepChildPtrFromID(selected.front());
}

// Gives the page's own ID when nothing is selected, and 0 only if the selected object cannot be
// found again by its ID. Callers must not read a nonzero result as proof of a selection.
int GPage::GetFirstSelectedObjectID()
{
    GStdObject* object = GetFirstSelectedObject();
    return object ? object->GetID() : 0;
}

GUITable* GPage::GetFirstSelectedTable() const
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (GUIObject* object = PageObject(GetChildPtrFromIndex(i), false, "GPage::GetFirstSelectedTable"))
            if (object->IsSelected() && object->GetType() == 73)
                if (auto* table = dynamic_cast<GUITable*>(object))
                    return table;
    return nullptr;
}

GRealRect GPage::GetObjectsUnionRect() const
{
    GRealRect united;
    bool first = true;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GUIObject* object = PageObject(GetChildPtrFromIndex(i), true, "GPage::GetObjectsUnionRect"))
        {
            // The first bounds replace the default rectangle instead of being joined to it, so its
            // default value cannot stretch the result. A page without objects returns that
            // default.
            united = first ? object->GetXBounds() : united.Union(object->GetXBounds());
            first = false;
        }
    return united;
}

// Sets the flag directly and sends no select message. Each object is invalidated, even one whose
// flag does not change.
void GPage::SelectAll(bool select)
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (GUIObject* object = PageObject(GetChildPtrFromIndex(i), true, "GPage::SelectAll"))
        {
            object->SetSelected(select);
            object->OS_XInvalidate();
        }
}

// Only adds to the selection: objects outside the rectangle keep their state, and an object must
// pass IsInside rather than merely touch the rectangle.
void GPage::SelectInRect(const GRealRect& rect)
{
    bool selectedAny = false;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GUIObject* object = PageObject(GetChildPtrFromIndex(i), true, "GPage::SelectInRect"))
            if (!object->IsSelected() && object->GetXBounds().IsInside(rect))
            {
                // Goes through the object's message handler, unlike SelectAll, so the object can
                // respond to being selected.
                object->Message(Msg::kSelect, nullptr);
                selectedAny = true;
            }
    if (selectedAny)
        MarkAllObjectsStale();
}

// Adds to the current selection, so a caller that wants exactly these objects must clear it first.
// IDs that find no page object are skipped, and nothing is invalidated here.
void GPage::SelectObjectsByID(const std::vector<int>& ids)
{
    for (int id : ids)
        if (auto* object = dynamic_cast<GUIObject*>(GetDeepChildPtrFromID(id)))
            object->SetSelected(true);
}

// Both lists are appended to, not cleared. Entry i of one belongs to entry i of the other only if
// they had the same length before the call. The second list is optional, the first is not.
void GPage::GetJAWSStrings(std::vector<std::wstring>* texts, std::vector<bool>* selected) const
{
    if (!GUtils::Assert(texts != nullptr, __FILE__, "GPage::GetJAWSStrings", __LINE__))
        return;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GUIObject* object = PageObject(GetChildPtrFromIndex(i), true, "GPage::GetJAWSStrings"))
        {
            texts->push_back(object->GetJAWSText());
            if (selected)
                selected->push_back(object->IsSelected());
        }
}
