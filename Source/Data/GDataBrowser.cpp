/*
 * Answers edit, refresh and selection messages for the data browser window while keeping no list
 * or selection of its own. The selection is asked of the dialog each time through
 * GetCurrentSelection, which yields an empty record while the browser is hidden. Copy, paste and
 * delete go on to the data world, the first and last with a list of object IDs, and a delete ends
 * with a refresh. Refresh passes no selection, so a handler that must keep it reads it first and
 * restores it afterwards.
 */
#include "GDataBrowser.h"

#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GQZTData.h"
#include "GUtils.h"

#include <algorithm>
#include <vector>

namespace
{
const int kDataWorldID = 6;

// A data set the user may delete, itself or as the data set of a data object.
bool IsInDeletableDataSet(int id)
{
    // An ID that names no object gives null, which passes through both casts and ends as false.
    GStdObject* object = GStdObject::GetObjectPtrFromID(id);
    auto* dataSet = dynamic_cast<GDataSet*>(object);
    if (!dataSet && dynamic_cast<GQZTData*>(object))
        dataSet = dynamic_cast<GDataSet*>(object->GetParent());
    return dataSet && dataSet->IsDeletable();
}
} // namespace

GDataBrowser::GDataBrowser(GStdObject* parent) : GUtilityWindow(8, parent)
{
    GDataBrowser::OSInitialize();
}

GDataBrowser::~GDataBrowser() = default;

int GDataBrowser::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kCut:
    {
        // Copy and delete share this one reading of the selection, so what is deleted is exactly
        // what was handed over for copying.
        const SDataBrowserSelection selection = GetCurrentSelection();
        // What could not be copied is not deleted: the cut would lose it.
        if (CopySelection(selection.selected) != -1)
            DeleteSelection(selection.selected);
        return 0;
    }
    case Msg::kCopy:
        CopySelection(GetCurrentSelection().selected);
        return 0;
    case Msg::kPaste:
        GMessenger::SendMessageToObject(kDataWorldID, Msg::kPasteDataObjects, nullptr);
        return 0;
    case Msg::kDelete:
        DeleteSelection(GetCurrentSelection().selected);
        return 0;
    case Msg::kSelectAll:
    case Msg::kRedraw:
        return 0;
    case Msg::kNewDataObjects:
    case Msg::kDataSetsChanged:
        Refresh();
        return 0;
    case Msg::kGetBrowserSelection:
        if (GUtils::Assert(data != nullptr, __FILE__, "GDataBrowser::Message", __LINE__))
            *static_cast<SDataBrowserSelection*>(data) = GetCurrentSelection();
        return 0;
    case Msg::kSetBrowserSelection:
        if (GUtils::Assert(data != nullptr, __FILE__, "GDataBrowser::Message", __LINE__))
            OSSetSelectionState(static_cast<const SDataBrowserSelection*>(data));
        return 0;
    case Msg::kSelectInBrowser:
    {
        if (!GUtils::Assert(data != nullptr, __FILE__, "GDataBrowser::Message", __LINE__))
            return 0;
        // Showing comes first: while the browser is hidden, GetCurrentSelection would return the
        // empty record with both numbers -1. Once it shows, the rest of the record is kept and
        // only the selected list is replaced by the one ID.
        if (!OSIsVisible())
            OSShow();
        SDataBrowserSelection selection = GetCurrentSelection();
        selection.selected.assign(1, *static_cast<const int*>(data));
        OSSetSelectionState(&selection);
        return 0;
    }
    case Msg::kRefreshBrowser:
    {
        // Must be read before Refresh, which is given no selection to keep.
        const SDataBrowserSelection selection = GetCurrentSelection();
        Refresh();
        OSSetSelectionState(&selection);
        return 0;
    }
    case Msg::kForgetBrowserDataSets:
        OSForgetDataSets();
        return 0;
    case Msg::kToggleBrowser:
        ToggleShown();
        return 0;
    case Msg::kEndLocalEdits:
        OSBeginRename();
        return 0;
    default:
        return GUtilityWindow::Message(message, data);
    }
}

bool GDataBrowser::IsEnabledForMessage(int message)
{
    switch (message)
    {
    case Msg::kCut:
    case Msg::kCopy:
        return !GetCurrentSelection().selected.empty();
    case Msg::kPaste:
    {
        auto* world = dynamic_cast<GDataWorld*>(GetObjectPtrFromID(kDataWorldID));
        return world && world->OSIsClipDataAvailable();
    }
    case Msg::kDelete:
    {
        const std::vector<std::int32_t> selected = GetCurrentSelection().selected;
        // One deletable item is enough to enable the command, so a mixed selection still reaches
        // the data world; an empty selection gives false.
        return std::any_of(selected.begin(), selected.end(), IsInDeletableDataSet);
    }
    case Msg::kSelectAll:
        return true;
    default:
        return false;
    }
}

void GDataBrowser::Show()
{
    Refresh();
    OSSetSelectionState(nullptr);
    OSShow();
}

SDataBrowserSelection GDataBrowser::GetCurrentSelection()
{
    GApplicationBrain* brain = GetAppBrain();
    GDataBrowser* browser = brain ? brain->GetDataBrowser() : nullptr;
    // Both must hold: this object has a platform window, and the browser known to the application
    // is visible. During startup or shutdown the brain or its browser may be null, which counts as
    // hidden.
    if (mPlatformWindow && browser && browser->OSIsVisible())
        return OSGetSelectionState();
    SDataBrowserSelection selection;
    selection.firstNumber = -1;
    selection.secondNumber = -1;
    return selection;
}

int GDataBrowser::CopySelection(const std::vector<std::int32_t>& selected)
{
    std::vector<int> ids(selected.begin(), selected.end());
    return GMessenger::SendMessageToObject(kDataWorldID, Msg::kCopyDataObjectsToClipboard, &ids);
}

void GDataBrowser::DeleteSelection(const std::vector<std::int32_t>& selected)
{
    std::vector<int> ids(selected.begin(), selected.end());
    GMessenger::SendMessageToObject(kDataWorldID, Msg::kDeleteDataObjects, &ids);
    Refresh();
}
