// The page's commands: which ids the page carries out itself and which go
// to its selected objects, its graphs, all its objects or the object base;
// the enabling of the commands that depend on the page's contents; edit
// commands, the keys and the analysis commands routed to graphs.
#include "GPage.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDrawing.h"
#include "GGraphMatch.h"
#include "GMessenger.h"
#include "GReplayWindow.h"
#include "GTextUtils.h"
#include "GUIGraph.h"
#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIObject.h"
#include "GUITable.h"
#include "GUtils.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <initializer_list>

namespace
{
bool IsOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool InRange(int value, int first, int last)
{
    return value >= first && value <= last;
}

// The page-object type whose options a message opens, 0 for none.
int OptionsTypeOfMessage(int message)
{
    switch (message)
    {
    case 201:
        return 70;
    case 204:
        return 71;
    case 205:
        return 72;
    case 376:
        return 83;
    case 377:
        return 82;
    case 378:
        return 75;
    case 379:
        return 74;
    case 380:
        return 73;
    case 381:
        return 80;
    case 382:
        return 94;
    case 383:
        return 81;
    case 393:
        return 76;
    case 394:
        return 77;
    case 395:
        return 78;
    case 396:
        return 79;
    default:
        return 0;
    }
}

// The undo label of an analysis command routed to graphs.
const wchar_t* AnalysisUndoLabel(int message)
{
    if (InRange(message, 212, 214))
        return L"ZUZI_EXAMINE";
    if (InRange(message, 215, 217))
        return L"ZUZI_TANGENT";
    if (IsOneOf(message, {218, 220, 221, 225}))
        return L"ZUZI_NEWHELPER";
    if (InRange(message, 222, 224))
        return L"ZUZI_LEGEND_UNDO_TEXT";
    if (InRange(message, 235, 237))
        return L"ZUZI_INTERPOLATE";
    if (IsOneOf(message, {238, 239}))
        return L"ZUZI_ZOOM";
    if (message == 240)
        return L"ZUZI_AUTOSCALE";
    return nullptr;
}

GColumn* ColumnOf(int columnID)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columnID));
}
} // namespace

int GPage::Message(int message, void* data)
{
    if (IsOneOf(message, {13, 14, 15, 20, 21, 23}) || InRange(message, 28, 33))
    {
        // The first selected object takes an edit command first; the page
        // does its own part unless the object answered 1.
        GStdObject* first = IsNothingSelected() ? nullptr : GetFirstSelectedObject();
        if (!first || first == this)
            return HandleEditCommand(message, data);
        const int answer = first->Message(message, data);
        if (answer != 1)
            HandleEditCommand(message, data);
        return answer;
    }
    if (const int type = OptionsTypeOfMessage(message); type != 0)
    {
        auto* object = static_cast<GStdObject*>(data);
        ObjectEditor edit;
        switch (type)
        {
        case 70:
            edit = [this](const auto& list) { return EditGraphCartesianOptions(list); };
            break;
        case 71:
            edit = [this](const auto& list) { return EditGraphHistogramOptions(list); };
            break;
        case 72:
            edit = [this](const auto& list) { return EditGraphFFTOptions(list); };
            break;
        case 73:
            edit = [this](const auto& list) { return EditTableOptions(list); };
            break;
        case 74:
            edit = [this](const auto& list) { return EditQTMovieOptions(list); };
            break;
        case 75:
            edit = [this](const auto& list) { return EditQTPictureOptions(list); };
            break;
        case 76:
            edit = [this](const auto& list) { return EditDigitalMeterOptions(list); };
            break;
        case 77:
            edit = [this](const auto& list) { return EditThermometerOptions(list); };
            break;
        case 78:
            edit = [this](const auto& list) { return EditGaugeOptions(list); };
            break;
        case 79:
            edit = [this](const auto& list) { return EditAnimatedMeterOptions(list); };
            break;
        case 80:
            edit = [this](const auto& list) { return EditTextOptions(list); };
            break;
        case 81:
            edit = [this](const auto& list) { return EditTextAnnotationOptions(list); };
            break;
        case 82:
        case 83:
            edit = [this, type](const auto& list) { return EditOvalAndRectOptions(list, type); };
            break;
        case 94:
            edit = [this](const auto& list) { return EditConstantOptions(list); };
            break;
        default:
            break;
        }
        EditObjectsOfType(edit, type, object);
        return 0;
    }
    if (InRange(message, 212, 227) || InRange(message, 235, 240))
        return RouteGraphCommand(message, data);
    if (InRange(message, 423, 432))
    {
        AlignObjects(message);
        return 0;
    }
    if (InRange(message, 433, 436))
    {
        LayerSelectedObjects(message, true);
        return 0;
    }

    switch (message)
    {
    case 22:
        DoEditDelete(false);
        return 0;
    case 24:
    case 25:
    {
        // One selected object that can select its own contents (a text box
        // editing in place) does so; otherwise the page's objects.
        const std::list<GUIObject*> selected = GetListOfSelected(0);
        if (selected.size() == 1)
        {
            GUIObject* only = selected.front();
            if (!GUtils::Assert(only != nullptr, __FILE__, "GPage::Message", __LINE__))
                return 0;
            if (only->IsEnabledForMessage(message))
            {
                const int answer = MessageToSelectedObjects(message, data, false);
                if (answer == 1)
                    return answer;
                SelectAll(message == 24);
                return answer;
            }
        }
        SelectAll(message == 24);
        return 0;
    }
    case 26:
    case 27:
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(
                GTextUtils::GetStringByKey(message == 26 ? L"ZUZI_EDITSTRIKETHROUGH" : L"ZUZI_EDITRESTORE"),
                true, false);
        return MessageToSelectedObjects(message, data, false);
    case 56:
        ShowPendingTooltip();
        return 0;
    case 57:
        DebugTrace();
        return 0;
    case 86:
        if (GetChildListOfType(73).empty())
            CreateNewUIObject(397, nullptr);
        return 0;
    case 123:
    case 247:
    case 248:
    case 470: // an object took the focus: the others drop theirs
        return MessageToAllChildren(message, data, false);
    case 202:
    case 203:
        if (auto* graph = dynamic_cast<GUIGraphCartesian*>(static_cast<GStdObject*>(data)))
        {
            if (message == 202)
                EditGraphCartesianXAxisOptions(graph);
            else
                EditGraphCartesianYAxisOptions(graph, false);
        }
        return 0;
    case 365:
        GGraphMatch::OnGraphMatch();
        return 0;
    case 374:
        if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetCurrentPage() == this)
            if (GReplayWindow* window = brain->GetReplayWindow())
                SetReplayWindowPosition(mReplayWindowShown, window->GetBounds());
        return 0;
    case 375:
        OnBecomeCurrentPage(static_cast<GPage*>(data));
        return MessageToAllChildren(message, data, false);
    case 384:
        EditHelperExamineOptions(GetListOfSelected(84));
        return 0;
    case 385:
        EditHelperLegendOptions(GetListOfSelected(90));
        return 0;
    case 386:
        EditHelperPhotoDistanceOptions(GetListOfSelected(91));
        return 0;
    case 387:
    case 388:
    {
        const std::list<GUIObject*> fits = GetListOfSelected(89);
        const auto* firstFit = fits.empty() ? nullptr : dynamic_cast<GUIHelperDataCurveFit*>(fits.front());
        // The second switch is the one a curve-fit box's double click
        // passes: whether the first box fits automatically.
        const bool automatic =
            fits.empty() || (firstFit && firstFit->GetCurveFitMethod() == GUIHelperDataCurveFit::kAutomaticFit);
        EditHelperCurveFitOptions(fits, message == 387, automatic);
        return 0;
    }
    case 389:
        EditHelperStatisticsOptions(GetListOfSelected(88));
        return 0;
    case 390:
        EditHelperIntegralOptions(GetListOfSelected(85));
        return 0;
    case 391:
        EditHelperGCPeakIntegralSummaryOptions(GetListOfSelected(92));
        return 0;
    case 392:
        EditHelperDataInterpCalcOptions(GetListOfSelected(87), true);
        return 0;
    case 411:
        // The data is an optional data-set ID, which the page does not use.
        ReplaceContentsWithDefaultText();
        return 0;
    case 412:
    case 413:
        SelectNextObject(message == 412);
        return 0;
    case 419:
        EditPageOptions();
        return 0;
    case 420:
        XLinkObjects(GetSelectedGraphIDs(true));
        return 0;
    case 421:
        YLinkObjects(GetSelectedValueAxisObjectIDs(false));
        return 0;
    case 422:
        UnlinkObjects(GetSelectedValueAxisObjectIDs(false));
        return 0;
    case 437:
    case 438:
        LockSelectedObjects(message == 437);
        return 0;
    case 439:
        ForceFullRedraw();
        return 0;
    case 440:
    case 441:
        if (!GUtils::Assert(data != nullptr, __FILE__, "GPage::Message", __LINE__))
            return 0;
        if (message == 440 ? DeleteEmptyAutoCreatedObjects() : DeleteAutoCreatedText())
            static_cast<std::vector<int>*>(data)->push_back(GetID());
        return 0;
    case 442:
    {
        if (!GUtils::Assert(data != nullptr, __FILE__, "GPage::Message", __LINE__))
            return 0;
        auto* record = static_cast<SBaseColumnGraphs*>(data);
        for (int id : GetCartesianGraphIDsOfBaseColumn(record->columnID))
            record->objectIDs.push_back(id);
        return 0;
    }
    case 451:
        OnSetTableActive();
        return 0;
    case 453:
        ChangePageBounds(GDrawing::sPrintablePageRect);
        return 0;
    case 454:
        ChangePageBounds(GDrawing::GetUsableScreenRect());
        return 0;
    case 456:
        SelectAll(false);
        return 0;
    case 459:
        if (data)
            HandleSizeObjectsToNewScreen(*static_cast<GRealRect*>(data));
        return 0;
    case 473:
    case 474:
        SetPredictionMode(message == 473);
        return 0;
    case 475:
        if (data)
            *static_cast<bool*>(data) = mPredictionMode;
        return 0;
    case 551:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case 573:
        MessageToAllChildren(message, data, false);
        MarkAllObjectsStale();
        return 0;
    case 575:
        ShowPage();
        return 0;
    case 576:
        HidePage();
        return 0;
    case 595:
        return HandleKey(data);
    case 621:
        OS_XFlushInvalidation();
        return 0;
    default:
    {
        const int answer = GStdObject::Message(message, data);
        return answer != 0 ? answer : MessageToAllChildren(message, data, false);
    }
    }
}

int GPage::MessageToSelectedObjects(int message, void* data, bool sendToAll)
{
    int answer = 0;
    for (GUIObject* object : GetListOfSelected(0))
    {
        answer = object->Message(message, data);
        if (!sendToAll && answer != 0)
            break;
    }
    return answer;
}

bool GPage::IsNothingSelected()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain && brain->GetFirstSelectedObjectID() == GetID();
}

int GPage::HandleKey(void* data)
{
    const int key = data ? *static_cast<int*>(data) : 0;
    int answer = 0;
    // Space, enter and tab trigger a collection that waits for a key.
    GApplicationBrain* brain = GetAppBrain();
    ZIVABrain* controller = brain ? brain->GetDUDBrainPtr() : nullptr;
    if (controller && controller->IsWaitingForKeyTrigger() && IsOneOf(key, {13, 7, 8}))
        answer = GMessenger::SendMessage(272, nullptr);
    if (answer != 1)
    {
        GStdObject* first = IsNothingSelected() ? nullptr : GetFirstSelectedObject();
        answer = (first && first != this) ? first->Message(595, data) : RouteGraphCommand(595, data);
    }
    // Space that nothing took starts or stops a collection.
    if (answer != 1 && key == 13)
        GMessenger::SendMessage(271, nullptr);
    return answer;
}

int GPage::HandleEditCommand(int message, void* data)
{
    switch (message)
    {
    case 13:
        CutSelectedObjects();
        return 0;
    case 14:
        SelectMissingSubordinates();
        CopySelectedObjectsToClipboard(GetListOfSelected(0));
        return 0;
    case 15:
        PasteFromClipboard();
        return 0;
    case 21:
        DoEditDelete(false);
        return 0;
    case 23:
        if (data)
            GStdObject::DeleteChildByID(this, *static_cast<int*>(data));
        return 0;
    case 595:
        return RouteGraphCommand(595, data);
    default:
        return 0;
    }
}

void GPage::CutSelectedObjects()
{
    const std::list<GUIObject*> selected = GetListOfSelected(0);
    const bool anyUnlocked = std::any_of(selected.begin(), selected.end(),
                                         [](const GUIObject* object) { return !object->IsLocked(); });
    if (!anyUnlocked)
        return;
    SelectMissingSubordinates();
    // Only what the clipboard holds may go: a failed copy deletes nothing.
    if (CopySelectedObjectsToClipboard(GetListOfSelected(0)))
        DoEditDelete(true);
}

bool GPage::CopySelectedObjectsToClipboard(const std::list<GUIObject*>& objects)
{
    return PageObjectsToClipboard(objects);
}

void GPage::PasteFromClipboard()
{
    if (!OSIsPageObjectClipboardDataAvailable())
        return;
    OS_XPasteFromClipboard();
}

int GPage::RouteGraphCommand(int message, void* data)
{
    int id = message;
    if (IsOneOf(id, {214, 217, 224, 237}))
        id = ReturnAnalyzeMessage(id);
    const std::vector<int> kinds = id == 221 ? std::vector<int>{70, 71} : std::vector<int>{70, 71, 72};

    std::vector<int> targets = GetSelectedIDsByTypeVector(kinds, false);
    const bool fellBack = targets.empty();
    if (fellBack)
    {
        const std::vector<int> all = GetObjectIDsByTypeVector(kinds);
        if (IsOneOf(id, {212, 213, 215, 216, 235, 236, 240}))
            targets = all;
        else if (!all.empty())
            targets = {all.back()};
    }
    if (targets.empty())
        return 0;

    if (const wchar_t* label = AnalysisUndoLabel(id); label && !IsOneOf(id, {219, 226, 227, 595}))
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(GTextUtils::GetStringByKey(label), false, false);
    if (fellBack)
        SelectAll(false);

    const bool toEvery = !IsOneOf(id, {226, 227, 595});
    const int answer = GMessenger::SendMessageToObjects(&targets, id, data, toEvery);

    MarkAllObjectsStale();
    DeleteTaggedChildren();
    if (id == 213)
        for (GStdObject* table : GetChildPtrVectorOfType(73))
            table->Message(213, nullptr);
    return answer;
}

void GPage::OnSetTableActive()
{
    const std::vector<GStdObject*> tables = GetChildPtrVectorOfType(73);
    if (tables.size() != 1)
        return;
    auto* table = dynamic_cast<GUITable*>(tables.front());
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!table || !world)
        return;
    const std::vector<int> columnIDs = world->GetAllColumnIDs();
    if (columnIDs.size() != 2 || table->GetColumnIDs() != columnIDs)
        return;
    GColumn* x = ColumnOf(columnIDs[0]);
    GColumn* y = ColumnOf(columnIDs[1]);
    if (!x || !y)
        return;
    if (x->GetName() != GTextUtils::GetStringByKey(L"ZUZI_X") || x->GetNumCells() != 0 ||
        !x->GetUserEditable())
        return;
    if (y->GetName() != GTextUtils::GetStringByKey(L"ZUZI_Y") || y->GetNumCells() != 0)
        return;
    table->SetSelected(true);
    table->SelectCell(columnIDs[0], 0);
    table->ActivateLocalEditInArea(std::wstring());
    DisplayOrderChanged();
}

bool GPage::IsEnabledForMessage(int message)
{
    const std::list<GUIObject*> selected = GetListOfSelected(0);
    auto anySelectedUnlocked = [&] {
        return std::any_of(selected.begin(), selected.end(),
                           [](const GUIObject* o) { return !o->IsLocked(); });
    };

    if (InRange(message, 423, 432))
    {
        const auto principals = std::count_if(selected.begin(), selected.end(),
                                              [](const GUIObject* o) { return !o->IsSubordinate(); });
        const auto count = principals >= 2 ? principals : static_cast<long>(selected.size()) - principals;
        return count >= 2 && anySelectedUnlocked();
    }

    switch (message)
    {
    case 9:
        // Hidden analysis boxes hang on a graph.
        for (int i = 0; i < GetChildCount(); ++i)
        {
            auto* object = dynamic_cast<GUIObject*>(GetChildPtrFromIndex(i));
            if (!object || object->IsVisible() || !object->IsSubordinate())
                continue;
            if (dynamic_cast<GUIGraph2D*>(GetChildPtrFromID(object->GetSubordinateToID())))
                return true;
        }
        return false;
    case 13:
    {
        std::vector<int> ids = GetSelectedUnlockedObjectIDs();
        RemoveDanglingSubordinates(ids);
        return !ids.empty();
    }
    case 14:
        return !selected.empty();
    case 15:
        return OSIsPageObjectClipboardDataAvailable();
    case 21:
        return anySelectedUnlocked();
    case 24:
        return selected.size() < GetGUIObjectPtrVector().size();
    case 240:
        return !GetGraphIDs().empty();
    case 241:
        for (int id : GetSelectedGraphIDs(true))
            if (auto* graph = dynamic_cast<GUIGraph2D*>(GetDeepChildPtrFromID(id)))
                if (graph->GetXLog() || graph->GetYLog() || graph->GetRightYLog())
                    return false;
        return true;
    case 412:
        return GetObjectAfterSelected() != nullptr;
    case 413:
        return GetObjectBeforeSelected() != nullptr;
    case 420:
    {
        std::vector<std::wstring> labels;
        for (int id : GetSelectedGraphIDs(true))
            if (auto* graph = dynamic_cast<GUIGraph2D*>(GetDeepChildPtrFromID(id)))
                if (GColumn* base = ColumnOf(graph->GetBaseColumnID()))
                {
                    const std::wstring label = base->GetNameWithUnits();
                    if (std::find(labels.begin(), labels.end(), label) != labels.end())
                        return true;
                    labels.push_back(label);
                }
        return false;
    }
    case 421:
        return GetSelectedValueAxisObjectIDs(true).size() >= 2;
    case 422:
        return std::any_of(selected.begin(), selected.end(),
                           [](GUIObject* o)
                           { return !o->GetXLinkIDs().empty() || !o->GetYLinkIDs().empty(); });
    default:
        return false;
    }
}
