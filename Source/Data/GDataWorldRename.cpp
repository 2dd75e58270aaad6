// GDataWorld: renaming data sets and data objects.
#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GUtils.h"

namespace
{
// Always returns false, so a caller can show the message and fail in a single return statement.
bool Refuse(const wchar_t* key)
{
    GUtils::MessageBoxW(GTextUtils::GetStringByKey(key));
    return false;
}
} // namespace

// Returns true only once the name has really changed. False covers a refused name, an unchanged
// one, a null object and any type other than the two handled here.
bool GDataWorld::ChangeObjectName(const std::wstring& newName, GStdObject* object)
{
    // The separator joins qualified names and quotes end names in markup.
    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR");
    // Searching for an empty separator would succeed at position 0 and refuse every name, hence
    // the check first.
    if ((!separator.empty() && newName.find(separator) != std::wstring::npos) ||
        newName.find(L'"') != std::wstring::npos)
        return Refuse(L"ZUZI_ILLEGAL_CHARACTER_ERROR");
    if (newName.empty())
        return Refuse(L"ZUZI_EMPTY_NAME_ERROR");

    if (auto* dataSet = dynamic_cast<GDataSet*>(object))
    {
        // Must come before the duplicate test, which could otherwise find this very data set under
        // its own name.
        if (newName == dataSet->GetName())
            return false;
        if (GetDataSet(newName))
            return Refuse(L"ZUZI_DUPLICATE_NAME_ERROR");
        // Undo is recorded while the old name is still in place; without a brain the rename goes
        // ahead unrecorded.
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_EDITCURRENTDATASET"), true, false);
        dataSet->SetName(newName);
        dataSet->Broadcast(Msg::kNameChanged, dataSet);
        // The data set list changed (the replay window rebuilds its menu).
        GMessenger::SendMessage(Msg::kDataSetListChanged, nullptr);
        return true;
    }

    if (auto* dataObject = dynamic_cast<GQZTData*>(object))
    {
        if (newName == dataObject->GetName())
            return false;
        auto* parent = dynamic_cast<GDataSet*>(dataObject->GetParent());
        if (!GUtils::Assert(parent != nullptr, __FILE__, "GDataWorld::ChangeObjectName", __LINE__))
            return false;
        // Names need to be unique only within the parent, so two data sets may each have a column
        // called Force.
        if (parent->GetDataObjectByName(newName))
            return Refuse(L"ZUZI_DUPLICATE_NAME_ERROR");
        // Unlike the data set branch, a missing brain stops the rename here, before anything has
        // changed.
        GApplicationBrain* brain = GetAppBrain();
        if (!GUtils::Assert(brain != nullptr, __FILE__, "GDataWorld::ChangeObjectName", __LINE__))
            return false;
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_EDITCURRENTCOLUMN"), true, false);
        dataObject->SetName(newName, true);
        dataObject->Broadcast(Msg::kNameChanged, dataObject);
        return true;
    }
    return false;
}
