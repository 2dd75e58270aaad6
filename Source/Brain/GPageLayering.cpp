// Deleting page objects, aligning and distributing them, and changing the
// order in which they lie on the page.
#include "GPage.h"

#include "GMessenger.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "SDependencyIDList.h"

// --- Deleting ---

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
    GMessenger::SendMessageToObjects(&objectIDs, 471, &record, true);
    return GUtils::RemoveDuplicateIDs(record.ids);
}

// --- Layering ---

void GPage::BuildDisplayListForLayering() {}

void GPage::MoveSelectedToFront(std::list<GUIObject*>&) {}

void GPage::MoveSelectedToBack(std::list<GUIObject*>&) {}

void GPage::MoveSelectedForward(std::list<GUIObject*>&) {}

void GPage::MoveSelectedBackward(std::list<GUIObject*>&) {}

void GPage::MoveObjectsToFront(const std::vector<int>&) {}

void GPage::MoveObjectsToBack(const std::vector<int>&) {}
