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
#include "GMessageIds.h"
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
// Takes a braced list, so a group of ids that are not neighbours can be tested in one expression.
// An empty list matches nothing.
bool IsOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Both ends belong to the range. The tests on message ids therefore rest on the numeric order of
// the ids: an id given a value between Msg::kExamineOn and Msg::kManualCurveFit is routed to
// graphs without any other change here.
bool InRange(int value, int first, int last)
{
    return value >= first && value <= last;
}

// The page-object type whose options a message opens, 0 for none.
int OptionsTypeOfMessage(int message)
{
    switch (message)
    {
    case Msg::kEditGraphOptions:
        return 70;
    case Msg::kEditFFTGraphOptions:
        return 71;
    case Msg::kEditHistogramOptions:
        return 72;
    case Msg::kEditConstantOptions:
        return 83;
    case Msg::kEditThermometerOptions:
        return 82;
    case Msg::kEditAnimatedMeterOptions:
        return 75;
    case Msg::kEditGaugeOptions:
        return 74;
    case Msg::kEditTableOptions:
        return 73;
    case Msg::kEditTextOptions:
        return 80;
    case Msg::kEditMovieOptions:
        return 94;
    case Msg::kEditPictureOptions:
        return 81;
    case Msg::kEditDigitalMeterOptions:
        return 76;
    case Msg::kEditBarMeterOptions:
        return 77;
    case Msg::kEditScaleMeterOptions:
        return 78;
    case Msg::kEditMeterOptions:
        return 79;
    default:
        // GPage::Message takes 0 as "not an options command" and goes on to its next test, so 0
        // cannot serve as a real type in this table.
        return 0;
    }
}

// The undo label of an analysis command routed to graphs.
const wchar_t* AnalysisUndoLabel(int message)
{
    // The ranges cover the on, off and toggle ids alike, so the label is the same whether or not
    // the caller has already turned a toggle into on or off.
    if (InRange(message, Msg::kExamineOn, Msg::kExamineToggle))
        return L"ZUZI_EXAMINE";
    if (InRange(message, Msg::kTangentOn, Msg::kTangentToggle))
        return L"ZUZI_TANGENT";
    if (IsOneOf(message,
                {Msg::kIntegral, Msg::kInterpolationCalculator, Msg::kStatistics, Msg::kCurveFitBox}))
        return L"ZUZI_NEWHELPER";
    if (InRange(message, Msg::kLegendOn, Msg::kLegendToggle))
        return L"ZUZI_LEGEND_UNDO_TEXT";
    if (InRange(message, Msg::kInterpolateOn, Msg::kInterpolateToggle))
        return L"ZUZI_INTERPOLATE";
    if (IsOneOf(message, {Msg::kZoomIn, Msg::kZoomOut}))
        return L"ZUZI_ZOOM";
    if (message == Msg::kAutoscale)
        return L"ZUZI_AUTOSCALE";
    // Without a label RouteGraphCommand records no undo step, so a new command that changes graphs
    // needs an entry above if it is to be undone from there.
    return nullptr;
}

// Gives null both for an ID that finds no object and for an object that is not a column, since a
// dynamic_cast of null is null. Callers need just one test.
GColumn* ColumnOf(int columnID)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columnID));
}
} // namespace

// Tries the id in stages: edit commands, options commands, graph commands, alignment, layering,
// then the switch, and finally the base class and the children. The first stage that matches
// returns, so a switch case for an id inside one of the earlier ranges would never run;
// Msg::kAutoscale, for example, ends in RouteGraphCommand. What data points to depends on the id,
// and the casts do not check it, so sender and case must agree on the type. An answer of 1 means
// the message was taken.
int GPage::Message(int message, void* data)
{
    if (IsOneOf(message,
                {Msg::kCut, Msg::kCopy, Msg::kPaste, Msg::kClear, Msg::kDelete, Msg::kDeletePageObject}) ||
        InRange(message, Msg::kTextBold, Msg::kInsertCharacter))
    {
        // The first selected object takes an edit command first; the page
        // does its own part unless the object answered 1.
        GStdObject* first = IsNothingSelected() ? nullptr : GetFirstSelectedObject();
        // GetFirstSelectedObject returns the page itself when nothing is selected. Without the
        // comparison with this, the page would send the command to itself again and never come
        // back.
        if (!first || first == this)
            return HandleEditCommand(message, data);
        const int answer = first->Message(message, data);
        if (answer != 1)
            HandleEditCommand(message, data);
        // The caller gets the object's answer even when the page has done its part as well; the
        // result of HandleEditCommand is dropped here.
        return answer;
    }
    if (const int type = OptionsTypeOfMessage(message); type != 0)
    {
        // The sender may name one object through data. The pointer goes on to EditObjectsOfType as
        // it came, null included.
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
            // Types 82 and 83 share one editor, so the lambda also captures the type to tell it
            // which of the two is being edited.
            edit = [this, type](const auto& list) { return EditOvalAndRectOptions(list, type); };
            break;
        case 94:
            edit = [this](const auto& list) { return EditConstantOptions(list); };
            break;
        default:
            break;
        }
        // Reached with an empty edit function if OptionsTypeOfMessage returns a type that has no
        // case above, so a new type needs an entry in both switches.
        EditObjectsOfType(edit, type, object);
        return 0;
    }
    // Data is handed on untouched, and the answer is that of the graphs rather than a fixed 0.
    if (InRange(message, Msg::kExamineOn, Msg::kManualCurveFit) ||
        InRange(message, Msg::kInterpolateOn, Msg::kAutoscale))
        return RouteGraphCommand(message, data);
    if (InRange(message, Msg::kAlignTops, Msg::kSameHeight))
    {
        AlignObjects(message);
        return 0;
    }
    if (InRange(message, Msg::kBringToFront, Msg::kSendToBack))
    {
        LayerSelectedObjects(message, true);
        return 0;
    }

    switch (message)
    {
    case Msg::kDeleteObjects:
        DoEditDelete(false);
        return 0;
    case Msg::kSelectAll:
    case Msg::kSelectContents:
    {
        // One selected object that can select its own contents (a text box
        // editing in place) does so; otherwise the page's objects.
        const std::list<GUIObject*> selected = GetListOfSelected(0);
        if (selected.size() == 1)
        {
            GUIObject* only = selected.front();
            if (!GUtils::Assert(only != nullptr, __FILE__, "GPage::Message", __LINE__))
                return 0;
            // Asks the object, not the page. An object that does not enable the message is
            // skipped, and the page's own selection changes instead.
            if (only->IsEnabledForMessage(message))
            {
                const int answer = MessageToSelectedObjects(message, data, false);
                // Just one object is selected here, so the answer is that object's alone. An
                // answer of 1 means it selected its own contents, and the page must then leave the
                // object selection as it is.
                if (answer == 1)
                    return answer;
                SelectAll(message == Msg::kSelectAll);
                return answer;
            }
        }
        SelectAll(message == Msg::kSelectAll);
        return 0;
    }
    case Msg::kStrikeRows:
    case Msg::kRestoreRows:
        // The undo step is recorded before the message goes out, so it precedes the change to the
        // rows. Without an application brain the command still runs, but no step is recorded.
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(GTextUtils::GetStringByKey(message == Msg::kStrikeRows
                                                                  ? L"ZUZI_EDITSTRIKETHROUGH"
                                                                  : L"ZUZI_EDITRESTORE"),
                                   true, false);
        return MessageToSelectedObjects(message, data, false);
    case Msg::kShowPendingTooltip:
        ShowPendingTooltip();
        return 0;
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kAddDefaultTable:
        // The test makes the command repeatable: a page that already holds an object of type 73
        // gets no second one.
        if (GetChildListOfType(73).empty())
            CreateNewUIObject(397, nullptr);
        return 0;
    case Msg::kGraphSelectionChanged:
    case Msg::kExamineMoved:
    case Msg::kExamineRow:
    case Msg::kFocusTaken: // an object took the focus: the others drop theirs
        return MessageToAllChildren(message, data, false);
    case Msg::kChooseXColumn:
    case Msg::kChooseYColumns:
        // Data must have been passed as a GStdObject pointer, because the cast from void does not
        // adjust it. The dynamic_cast then drops null and any object that is not a Cartesian
        // graph, and the command does nothing.
        if (auto* graph = dynamic_cast<GUIGraphCartesian*>(static_cast<GStdObject*>(data)))
        {
            if (message == Msg::kChooseXColumn)
                EditGraphCartesianXAxisOptions(graph);
            else
                EditGraphCartesianYAxisOptions(graph, false);
        }
        return 0;
    case Msg::kGraphMatch:
        GGraphMatch::OnGraphMatch();
        return 0;
    case Msg::kPageLeaving:
        // Just the current page may store the window's bounds; another page that gets this message
        // would otherwise overwrite its own remembered position with one that belongs to the
        // current page.
        if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetCurrentPage() == this)
            if (GReplayWindow* window = brain->GetReplayWindow())
                SetReplayWindowPosition(mReplayWindowShown, window->GetBounds());
        return 0;
    case Msg::kPageBecameCurrent:
        // The page finishes its own change before its children hear of it, so they meet the page
        // in its new state.
        OnBecomeCurrentPage(static_cast<GPage*>(data));
        return MessageToAllChildren(message, data, false);
    case Msg::kEditExamineOptions:
        EditHelperExamineOptions(GetListOfSelected(84));
        return 0;
    case Msg::kEditLegendOptions:
        EditHelperLegendOptions(GetListOfSelected(90));
        return 0;
    case Msg::kEditPhotoDistanceOptions:
        EditHelperPhotoDistanceOptions(GetListOfSelected(91));
        return 0;
    case Msg::kEditCurveFitOptions:
    case Msg::kEditManualFitOptions:
    {
        const std::list<GUIObject*> fits = GetListOfSelected(89);
        // A first object that is not a curve-fit box gives null here, and the automatic switch
        // below then becomes false. An empty selection makes it true.
        const auto* firstFit = fits.empty() ? nullptr : dynamic_cast<GUIHelperDataCurveFit*>(fits.front());
        // The second switch is the one a curve-fit box's double click
        // passes: whether the first box fits automatically.
        const bool automatic =
            fits.empty() || (firstFit && firstFit->GetCurveFitMethod() == GUIHelperDataCurveFit::kAutomaticFit);
        EditHelperCurveFitOptions(fits, message == Msg::kEditCurveFitOptions, automatic);
        return 0;
    }
    case Msg::kEditStatisticsOptions:
        EditHelperStatisticsOptions(GetListOfSelected(88));
        return 0;
    case Msg::kEditIntegralOptions:
        EditHelperIntegralOptions(GetListOfSelected(85));
        return 0;
    case Msg::kEditPeakSummaryOptions:
        EditHelperGCPeakIntegralSummaryOptions(GetListOfSelected(92));
        return 0;
    case Msg::kEditInterpolationOptions:
        EditHelperDataInterpCalcOptions(GetListOfSelected(87), true);
        return 0;
    case Msg::kLayOutDefaultPage:
        // The data is an optional data-set ID, which the page does not use.
        ReplaceContentsWithDefaultText();
        return 0;
    case Msg::kSelectNextObject:
    case Msg::kSelectPreviousObject:
        SelectNextObject(message == Msg::kSelectNextObject);
        return 0;
    case Msg::kEditPageOptions:
        EditPageOptions();
        return 0;
    case Msg::kLinkXAxes:
        XLinkObjects(GetSelectedGraphIDs(true));
        return 0;
    case Msg::kLinkYAxes:
        YLinkObjects(GetSelectedValueAxisObjectIDs(false));
        return 0;
    case Msg::kUnlinkAxes:
        UnlinkObjects(GetSelectedValueAxisObjectIDs(false));
        return 0;
    case Msg::kLockObjects:
    case Msg::kUnlockObjects:
        LockSelectedObjects(message == Msg::kLockObjects);
        return 0;
    case Msg::kFullRedraw:
        ForceFullRedraw();
        return 0;
    case Msg::kDeleteEmptyAutoCreated:
    case Msg::kDeleteAutoCreatedText:
        if (!GUtils::Assert(data != nullptr, __FILE__, "GPage::Message", __LINE__))
            return 0;
        // Data is a list shared with the sender. The page adds its own ID when the chosen delete
        // function returns true, so the sender can tell which pages reported a deletion.
        if (message == Msg::kDeleteEmptyAutoCreated ? DeleteEmptyAutoCreatedObjects()
                                                    : DeleteAutoCreatedText())
            static_cast<std::vector<int>*>(data)->push_back(GetID());
        return 0;
    case Msg::kGraphsOfBaseColumn:
    {
        if (!GUtils::Assert(data != nullptr, __FILE__, "GPage::Message", __LINE__))
            return 0;
        // The record carries the question in columnID and collects the answer in objectIDs. IDs
        // are appended and nothing is cleared, so several pages can fill the same record in turn.
        auto* record = static_cast<SBaseColumnGraphs*>(data);
        for (int id : GetCartesianGraphIDsOfBaseColumn(record->columnID))
            record->objectIDs.push_back(id);
        return 0;
    }
    case Msg::kSetTableActive:
        OnSetTableActive();
        return 0;
    case Msg::kFitPageToPrintable:
        ChangePageBounds(GDrawing::sPrintablePageRect);
        return 0;
    case Msg::kFitPageToScreen:
        ChangePageBounds(GDrawing::GetUsableScreenRect());
        return 0;
    case Msg::kDeselectAll:
        SelectAll(false);
        return 0;
    case Msg::kSizeObjectsToScreen:
        if (data)
            HandleSizeObjectsToNewScreen(*static_cast<GRealRect*>(data));
        return 0;
    case Msg::kPredictionOn:
    case Msg::kPredictionOff:
        SetPredictionMode(message == Msg::kPredictionOn);
        return 0;
    case Msg::kIsPredictionOn:
        // The mode is reported through data; the return value stays 0 and says nothing about it.
        if (data)
            *static_cast<bool*>(data) = mPredictionMode;
        return 0;
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case Msg::kRedraw:
        // The children handle the message first and are marked stale afterwards, so the mark also
        // covers whatever they changed while handling it.
        MessageToAllChildren(message, data, false);
        MarkAllObjectsStale();
        return 0;
    case Msg::kShowPage:
        ShowPage();
        return 0;
    case Msg::kHidePage:
        HidePage();
        return 0;
    case Msg::kKey:
        return HandleKey(data);
    case Msg::kRepaintTick:
        OS_XFlushInvalidation();
        return 0;
    default:
    {
        // The base class has the first say on ids without a case. Its answer of 0 sends the
        // message on to the children; any other value ends the search and is returned.
        const int answer = GStdObject::Message(message, data);
        return answer != 0 ? answer : MessageToAllChildren(message, data, false);
    }
    }
}

// The list of receivers is built before the first message, so a receiver that changes the
// selection does not change who is told. The result is the last answer received, not a sum: with
// answers 1 and 0 from two objects, sendToAll gives 0, while without it the loop stops at the
// first object and gives 1. No selection gives 0.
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

// Relies on the convention that the page's own ID stands for "no selection". Without an
// application brain the result is false, which is why callers also compare the first selected
// object with the page.
bool GPage::IsNothingSelected()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain && brain->GetFirstSelectedObjectID() == GetID();
}

// Offers a key to three takers in turn: a collection waiting for a trigger, then the first
// selected object or, without one, the graphs, and last the start or stop of a collection. An
// answer of 1 ends the chain. Key 13 that the waiting collection answers with 1 goes no further;
// if neither of the first two takes it, the toggle is sent and the answer of the second is
// returned unchanged. Null data counts as key 0.
int GPage::HandleKey(void* data)
{
    const int key = data ? *static_cast<int*>(data) : 0;
    int answer = 0;
    // Space, enter and tab trigger a collection that waits for a key.
    GApplicationBrain* brain = GetAppBrain();
    ZIVABrain* controller = brain ? brain->GetDUDBrainPtr() : nullptr;
    if (controller && controller->IsWaitingForKeyTrigger() && IsOneOf(key, {13, 7, 8}))
        answer = GMessenger::SendMessage(Msg::kKeyboardTrigger, nullptr);
    if (answer != 1)
    {
        GStdObject* first = IsNothingSelected() ? nullptr : GetFirstSelectedObject();
        // This replaces the answer of the trigger message, so an answer other than 1 from there is
        // lost on purpose of the chain: the second taker decides alone.
        answer =
            (first && first != this) ? first->Message(Msg::kKey, data) : RouteGraphCommand(Msg::kKey, data);
    }
    // Space that nothing took starts or stops a collection.
    if (answer != 1 && key == 13)
        GMessenger::SendMessage(Msg::kToggleCollection, nullptr);
    return answer;
}

// The page's own part of the edit commands. Ids without a case, such as the text commands, do
// nothing here and return 0, since they concern the selected object alone.
int GPage::HandleEditCommand(int message, void* data)
{
    switch (message)
    {
    case Msg::kCut:
        CutSelectedObjects();
        return 0;
    case Msg::kCopy:
        // Must come before the list is read, so that whatever this call adds to the selection is
        // copied too.
        SelectMissingSubordinates();
        CopySelectedObjectsToClipboard(GetListOfSelected(0));
        return 0;
    case Msg::kPaste:
        PasteFromClipboard();
        return 0;
    case Msg::kDelete:
        DoEditDelete(false);
        return 0;
    case Msg::kDeletePageObject:
        if (data)
            GStdObject::DeleteChildByID(this, *static_cast<int*>(data));
        return 0;
    case Msg::kKey:
        return RouteGraphCommand(Msg::kKey, data);
    default:
        return 0;
    }
}

void GPage::CutSelectedObjects()
{
    const std::list<GUIObject*> selected = GetListOfSelected(0);
    // One unlocked object is enough to go on. If all selected objects are locked, or none is
    // selected, the function leaves before it touches the selection or the clipboard.
    const bool anyUnlocked = std::any_of(selected.begin(), selected.end(),
                                         [](const GUIObject* object) { return !object->IsLocked(); });
    if (!anyUnlocked)
        return;
    // The call can change the selection, so the list taken above is out of date after it and is
    // read afresh for the copy.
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

// Resolves a toggle, picks the target graphs, records the undo step, delivers the message and then
// tidies the page. From the first step on it uses id, not message, so a toggle is treated like the
// on or off it stands for. The order matters: targets are chosen before the selection is cleared,
// and undo is recorded before any graph changes. Returns 0 if the page has no suitable graph.
int GPage::RouteGraphCommand(int message, void* data)
{
    int id = message;
    if (IsOneOf(id, {Msg::kExamineToggle, Msg::kTangentToggle, Msg::kLegendToggle, Msg::kInterpolateToggle}))
        id = ReturnAnalyzeMessage(id);
    // Type 72 is left out for statistics, so a selected object of that type does not count as a
    // target and the fall-back below applies.
    const std::vector<int> kinds =
        id == Msg::kStatistics ? std::vector<int>{70, 71} : std::vector<int>{70, 71, 72};

    std::vector<int> targets = GetSelectedIDsByTypeVector(kinds, false);
    const bool fellBack = targets.empty();
    if (fellBack)
    {
        const std::vector<int> all = GetObjectIDsByTypeVector(kinds);
        // Without a selected graph, switches and autoscale go to every graph of these kinds, while
        // other commands go to one, the last in display order. With graphs 4, 7 and 9 and none
        // selected, Msg::kTangentOn reaches all three and Msg::kZoomIn reaches 9.
        if (IsOneOf(id, {Msg::kExamineOn, Msg::kExamineOff, Msg::kTangentOn, Msg::kTangentOff,
                         Msg::kInterpolateOn, Msg::kInterpolateOff, Msg::kAutoscale}))
            targets = all;
        else if (!all.empty())
            targets = {all.back()};
    }
    if (targets.empty())
        return 0;

    // Runs after the check for targets, so a command that reaches no graph leaves no undo step.
    // The ids excluded here get none from this function.
    if (const wchar_t* label = AnalysisUndoLabel(id);
        label && !IsOneOf(id, {Msg::kGCPeakIntegral, Msg::kCurveFit, Msg::kManualCurveFit, Msg::kKey}))
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(GTextUtils::GetStringByKey(label), false, false);
    // Falling back means that no target was selected, though objects of other types may be; they
    // are deselected. The targets are held as IDs and are not affected.
    if (fellBack)
        SelectAll(false);

    const bool toEvery = !IsOneOf(id, {Msg::kCurveFit, Msg::kManualCurveFit, Msg::kKey});
    const int answer = GMessenger::SendMessageToObjects(&targets, id, data, toEvery);

    MarkAllObjectsStale();
    // Waits until the message has been delivered, so no tagged child is removed while the graphs
    // are still handling it.
    DeleteTaggedChildren();
    // Tables are not among the targets, so they are told separately that examining has ended.
    // Testing id also catches a toggle that resolved to off.
    if (id == Msg::kExamineOff)
        for (GStdObject* table : GetChildPtrVectorOfType(73))
            table->Message(Msg::kExamineOff, nullptr);
    return answer;
}

// Opens the first cell for typing, but only on a page still in its starting state: one table that
// shows all the columns there are, exactly two, both empty and with their default names. Any
// difference means there is something to preserve, and the function leaves without touching the
// selection.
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
    // The vectors are compared in order. With columns 12 and 13, a table that shows 13 before 12
    // does not qualify.
    if (columnIDs.size() != 2 || table->GetColumnIDs() != columnIDs)
        return;
    GColumn* x = ColumnOf(columnIDs[0]);
    GColumn* y = ColumnOf(columnIDs[1]);
    if (!x || !y)
        return;
    // The default names are looked up by key, not written out, so the test follows the text the
    // program's string table supplies.
    if (x->GetName() != GTextUtils::GetStringByKey(L"ZUZI_X") || x->GetNumCells() != 0 ||
        !x->GetUserEditable())
        return;
    if (y->GetName() != GTextUtils::GetStringByKey(L"ZUZI_Y") || y->GetNumCells() != 0)
        return;
    // The table is selected and the cell chosen before editing starts, because the edit call
    // itself names no cell.
    table->SetSelected(true);
    table->SelectCell(columnIDs[0], 0);
    table->ActivateLocalEditInArea(std::wstring());
    DisplayOrderChanged();
}

// Decides from the current selection and contents each time; nothing is remembered between calls.
// Ids without a case give false even though Message may carry them out, as with Msg::kRedraw, so
// false does not mean that the page ignores the id.
bool GPage::IsEnabledForMessage(int message)
{
    const std::list<GUIObject*> selected = GetListOfSelected(0);
    auto anySelectedUnlocked = [&] {
        return std::any_of(selected.begin(), selected.end(),
                           [](const GUIObject* o) { return !o->IsLocked(); });
    };

    if (InRange(message, Msg::kAlignTops, Msg::kSameHeight))
    {
        const auto principals = std::count_if(selected.begin(), selected.end(),
                                              [](const GUIObject* o) { return !o->IsSubordinate(); });
        // Subordinate objects count only when fewer than two others are selected. A graph with one
        // helper gives 2 - 1 = 1 and stays disabled; a graph with two helpers gives 3 - 1 = 2 and
        // is enabled; three graphs with a helper count as 3.
        const auto count = principals >= 2 ? principals : static_cast<long>(selected.size()) - principals;
        return count >= 2 && anySelectedUnlocked();
    }

    switch (message)
    {
    case Msg::kShowAnalysisBoxes:
        // Hidden analysis boxes hang on a graph.
        for (int i = 0; i < GetChildCount(); ++i)
        {
            auto* object = dynamic_cast<GUIObject*>(GetChildPtrFromIndex(i));
            if (!object || object->IsVisible() || !object->IsSubordinate())
                continue;
            // The owner must be a direct child of the page and a 2D graph. An ID that finds
            // nothing gives null and the search goes on.
            if (dynamic_cast<GUIGraph2D*>(GetChildPtrFromID(object->GetSubordinateToID())))
                return true;
        }
        return false;
    case Msg::kCut:
    {
        std::vector<int> ids = GetSelectedUnlockedObjectIDs();
        // Shortens the list in place, so the answer depends on what is left and not on the number
        // of selected objects.
        RemoveDanglingSubordinates(ids);
        return !ids.empty();
    }
    case Msg::kCopy:
        return !selected.empty();
    case Msg::kPaste:
        return OSIsPageObjectClipboardDataAvailable();
    case Msg::kDelete:
        return anySelectedUnlocked();
    case Msg::kSelectAll:
        // Enabled as long as one page object is still unselected. On an empty page 0 < 0 is false.
        return selected.size() < GetGUIObjectPtrVector().size();
    case Msg::kAutoscale:
        return !GetGraphIDs().empty();
    case Msg::kAutoscaleSelected:
        for (int id : GetSelectedGraphIDs(true))
            if (auto* graph = dynamic_cast<GUIGraph2D*>(GetDeepChildPtrFromID(id)))
                if (graph->GetXLog() || graph->GetYLog() || graph->GetRightYLog())
                    return false;
        return true;
    case Msg::kSelectNextObject:
        return GetObjectAfterSelected() != nullptr;
    case Msg::kSelectPreviousObject:
        return GetObjectBeforeSelected() != nullptr;
    case Msg::kLinkXAxes:
    {
        std::vector<std::wstring> labels;
        for (int id : GetSelectedGraphIDs(true))
            if (auto* graph = dynamic_cast<GUIGraph2D*>(GetDeepChildPtrFromID(id)))
                if (GColumn* base = ColumnOf(graph->GetBaseColumnID()))
                {
                    const std::wstring label = base->GetNameWithUnits();
                    // Compares the text of name and units, not column IDs, so graphs based on
                    // different columns can still be linked. With texts A, B and A the third graph
                    // finds the first and the answer is true; A and B alone give false.
                    if (std::find(labels.begin(), labels.end(), label) != labels.end())
                        return true;
                    labels.push_back(label);
                }
        return false;
    }
    case Msg::kLinkYAxes:
        return GetSelectedValueAxisObjectIDs(true).size() >= 2;
    case Msg::kUnlinkAxes:
        return std::any_of(selected.begin(), selected.end(),
                           [](GUIObject* o)
                           { return !o->GetXLinkIDs().empty() || !o->GetYLinkIDs().empty(); });
    default:
        return false;
    }
}
