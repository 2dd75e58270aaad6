// The page's commands on several objects at once: fitting a layout made for
// another page size, pushing pasted copies off their originals, the forced
// graph size, linking axes, stepping through and locking the objects, text
// annotations, and the page's memory of the replay window and of its
// information pop-up.
#include "GPage.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GMessageIds.h"
#include "GReplayWindow.h"
#include "GTextUtils.h"
#include "GUIGraph.h"
#include "GUIGraph2D.h"
#include "GUIObject.h"
#include "GUIQuickTimeMovie.h"
#include "GUIRect.h"
#include "GUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace
{
// Pasted copies that lie on an older object of their kind move this much
// right and down, inches.
constexpr double kPasteOffset = 0.25;
// Edges closer than this count as the same place.
constexpr double kSamePlace = 0.001;

// Takes the string key, not the text. Commands in this file call it before their first change to
// an object. Without an application brain nothing is recorded, and the command still runs.
void RecordUndo(const wchar_t* labelKey)
{
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(labelKey), false, false);
}

// The page object with the ID; null, with an internal error named after the
// operation, when there is none.
GUIObject* RequirePageObject(int id, const char* function)
{
    // An unknown ID and the ID of something that is no GUIObject both end as null here. Callers
    // test the result and leave such an ID out, so one bad entry does not stop the rest.
    auto* object = dynamic_cast<GUIObject*>(GStdObject::GetObjectPtrFromID(id));
    GUtils::Assert(object != nullptr, __FILE__, function, __LINE__);
    return object;
}
} // namespace

// --- Fitting ---

void GPage::FitObjectsIntoPossibleResizedWindow(const GRealRect& oldRect, const std::vector<int>& objectIDs)
{
    GApplicationBrain* brain = GetAppBrain();
    // The objects are measured against the application's current page, which need not be this one.
    // This page's own bounds serve only when there is no current page.
    const GPage* current = brain ? brain->GetCurrentPage() : nullptr;
    const GRealRect now = current ? current->GetXBounds() : GetXBounds();
    if (now == oldRect)
        return;
    // A rectangle without area (a pasted text without its bounds) gives no
    // scale: the objects keep their bounds rather than become infinite.
    const double oldWidth = oldRect.Width();
    const double oldHeight = oldRect.Height();
    // The comparisons are negated so that a width or height that is not a number also ends here; a
    // plain test for <= 0 would let it through.
    if (!(oldWidth > 0.0) || !(oldHeight > 0.0) || !std::isfinite(oldWidth) || !std::isfinite(oldHeight))
        return;
    // The two directions scale independently. From an old page of 10 x 8 to one of 5 x 8, sx is
    // 0.5 and sy is 1.
    const double sx = now.Width() / oldWidth;
    const double sy = now.Height() / oldHeight;

    std::vector<GUIObject*> objects;
    for (int id : objectIDs)
        if (GUIObject* object = RequirePageObject(id, "GPage::FitObjectsIntoPossibleResizedWindow"))
            objects.push_back(object);
    if (objects.empty())
        return;
    // The objects are fitted as one block, and the block's distance from the page origin scales
    // along with its size. With sx 0.5, a union from 4 to 6 gives a target from 2 to 3.
    const GRealRect b = GetBoundsUnionOfObjects(objects);
    GRealRect target;
    target.left = b.left * sx;
    target.top = b.top * sy;
    target.right = target.left + b.Width() * sx;
    target.bottom = target.top + b.Height() * sy;
    FitObjectsIntoRect(target, objects);
}

// Fits the whole page by way of a temporary rectangle object: it joins the page's objects, is
// fitted together with them and is deleted at the end. The selection the page had before is not
// restored.
void GPage::HandleSizeObjectsToNewScreen(const GRealRect& rect)
{
    // The rectangle comes from a file: one without area, or with edges that
    // are not numbers, says nothing about the old page, and the objects stay.
    if (!std::isfinite(rect.left) || !std::isfinite(rect.top) || !std::isfinite(rect.right) ||
        !std::isfinite(rect.bottom) || !(rect.Width() > 0.0) || !(rect.Height() > 0.0))
        return;
    // Saved on a page of this size: nothing to fit. Fitting anyway would
    // shrink a page whose objects reach past its edge at every open.
    if (rect == GetXBounds())
        return;
    // A rectangle covering the old page makes the old page's margins part
    // of what is fitted.
    const int rectID = CreateNewUIObject(400, nullptr);
    if (!GUtils::Assert(rectID != 0, __FILE__, "GPage::HandleSizeObjectsToNewScreen", __LINE__))
        return;
    auto* frame = dynamic_cast<GUIRect*>(GetChildPtrFromID(rectID));
    if (!GUtils::Assert(frame != nullptr, __FILE__, "GPage::HandleSizeObjectsToNewScreen", __LINE__))
        return;
    frame->SetXBounds(rect);
    // The object list must be fetched after the frame was created and given its bounds; otherwise
    // the frame would not take part, and the union would shrink to the objects alone.
    FitObjectsIntoRect(GetXBounds(), GetGUIObjectPtrVector());
    MessageToAllChildren(Msg::kReplaceArrowheads, nullptr, true);
    // The deletion works on the selection, so everything else has to be deselected first, or
    // selected objects of the page would go together with the frame.
    SelectAll(false);
    frame->SetSelected(true);
    DeleteSelectedUnlockedObjects();
}

// Compares each untagged object with those before it in the page's order and shifts it until it
// lies on none of them. Tagged objects are not moved, but later ones still avoid them. Three of a
// kind at 1.0, the last two untagged, end at 1.0, 1.25 and 1.5 when the page has room.
void GPage::ResetIdenticalBounds()
{
    const std::vector<GUIObject*> objects = GetGUIObjectPtrVector();
    const GRealRect page = GetXBounds();
    // Only the top left corner counts, so two objects of different size at the same corner are
    // still taken as lying on each other.
    const auto samePlace = [](const GRealRect& a, const GRealRect& b)
    { return std::fabs(a.left - b.left) < kSamePlace && std::fabs(a.top - b.top) < kSamePlace; };
    for (GUIObject* object : objects)
    {
        if (object->IsTagged())
            continue;
        // A move keeps the object on the page, where it stays: moved off and
        // pinned back later it could land on an older copy again. Every move
        // takes it further right or down until the page's edge stops it, so
        // it passes each other object at most once; the count only bounds
        // the walk should that ever fail.
        std::size_t moves = 0;
        for (;;)
        {
            const GRealRect mine = object->GetXBounds();
            bool onAnother = false;
            for (GUIObject* earlier : objects)
            {
                // Stopping at the object itself leaves the first of a pile where it is. Comparing
                // with later objects too would make the first one move as well.
                if (earlier == object)
                    break;
                if (earlier->GetType() == object->GetType() && samePlace(earlier->GetXBounds(), mine))
                {
                    onAnother = true;
                    break;
                }
            }
            if (!onAnother)
                break;
            GRealRect shifted = mine;
            shifted.Offset(kPasteOffset, kPasteOffset);
            const GRealRect moved = object->KeptOnPage(shifted, page);
            // When the page's edge allows no further shift, KeptOnPage gives back the place the
            // object already has, and another round would change nothing. The counter goes up only
            // for real moves.
            if (samePlace(moved, mine) || ++moves > objects.size())
            {
                GUtils::Trace(L"Warning: GPage::ResetIdenticalBounds() is cycling. Exiting.", __FILE__,
                              "GPage::ResetIdenticalBounds", __LINE__);
                return;
            }
            // The new bounds must be set before the next round, which reads the object's place
            // afresh and compares it with all earlier objects again.
            object->SetBounds(moved, true);
        }
    }
}

std::vector<int> GPage::GetTaggedObjectIDs(bool tagged) const
{
    std::vector<int> ids;
    for (GUIObject* object : GetGUIObjectPtrVector())
        if (object->IsTagged() == tagged)
            ids.push_back(object->GetID());
    return ids;
}

void GPage::OnForceGraphSize()
{
    const double height = std::trunc(GTextUtils::GetNumberByKey(L"ZUZI_FORCE_GRAPH_SIZE_HEIGHT", 500.0));
    const double width = std::trunc(GTextUtils::GetNumberByKey(L"ZUZI_FORCE_GRAPH_SIZE_WIDTH", 800.0));
    // The length of one device pixel in page units, which turns the pixel sizes into bounds. If a
    // pixel were 0.01 units, 800 by 500 pixels would become 8 by 5, with the top left corner kept.
    const double pixel = mDrawingContext.DeviceToLogicalDistance(1.0);
    for (int id : GetSelectedGraphIDs(true))
    {
        auto* graph = dynamic_cast<GUIGraph*>(GetObjectPtrFromID(id));
        if (!GUtils::Assert(graph != nullptr, __FILE__, "GPage::OnForceGraphSize", __LINE__))
            continue;
        const GRealRect bounds = graph->GetXBounds();
        graph->SetXBounds(
            GRealRect(bounds.left, bounds.top, bounds.left + width * pixel, bounds.top + height * pixel));
    }
    MarkAllObjectsStale();
}

// --- Linking ---

void GPage::XLinkObjects(const std::vector<int>& graphIDs)
{
    RecordUndo(L"ZUZI_UNDO_XLINK");
    std::vector<GUIGraph2D*> graphs;
    std::vector<int> ids;
    // IDs that do not lead to a GUIGraph2D are left out without an error. Only the accepted ones
    // enter the link list, so no graph gets linked to something that has no such X axis.
    for (int id : graphIDs)
        if (auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(id)))
        {
            graphs.push_back(graph);
            ids.push_back(id);
        }
    if (!graphs.empty())
    {
        // The first accepted graph sets the range and the log setting for all; its own axis stays
        // as it is.
        const double xMin = graphs.front()->GetXMin();
        const double xMax = graphs.front()->GetXMax();
        const bool xLog = graphs.front()->GetXLog();
        for (GUIGraph2D* graph : graphs)
        {
            if (graph != graphs.front())
            {
                graph->SetXMin(xMin);
                graph->SetXMax(xMax);
                graph->SetXLog(xLog);
            }
            graph->AddXLinkIDs(ids);
            graph->InvalidateAndRedraw();
        }
    }
    OS_XInvalidateAll();
}

// Unlike the X links, this works on page objects of every kind, through the value axis they share.
void GPage::YLinkObjects(const std::vector<int>& objectIDs)
{
    RecordUndo(L"ZUZI_UNDO_YLINK");
    GUIObject* first = nullptr;
    for (int id : objectIDs)
    {
        GUIObject* object = RequirePageObject(id, "GPage::YLinkObjects");
        if (!object)
            continue;
        object->AddYLinkIDs(objectIDs);
        // The first object found is the pattern for the others. With IDs 5, 9 and 12, of which 5
        // is unknown, 9 keeps its axis and 12 takes it over.
        if (!first)
        {
            first = object;
            continue;
        }
        object->SetValueAxisMin(first->GetValueAxisMin());
        object->SetValueAxisMax(first->GetValueAxisMax());
        object->SetValueAxisLog(first->IsValueAxisLog());
    }
    MarkAllObjectsStale();
}

// Links are kept on both sides, so this works in two passes: the listed objects drop their own
// links, then every object that can be reached drops its links to them.
void GPage::UnlinkObjects(const std::vector<int>& objectIDs)
{
    RecordUndo(L"ZUZI_UNDO_UNLINK");
    for (int id : objectIDs)
    {
        GUIObject* object = RequirePageObject(id, "GPage::UnlinkObjects");
        if (!object)
            continue;
        object->RemoveXLinkIDs(object->GetXLinkIDs());
        // The Y-link list also names the columns the object shows: only the
        // links to page objects (and to objects gone) are dropped.
        std::vector<int> objectLinks;
        for (int linked : object->GetYLinkIDs())
        {
            GStdObject* target = GetObjectPtrFromID(linked);
            if (!target || dynamic_cast<GUIObject*>(target))
                objectLinks.push_back(linked);
        }
        object->RemoveYLinkIDs(objectLinks);
    }
    GApplicationBrain* brain = GetAppBrain();
    // Links may come from other pages, so the search starts at the document. Without one, only the
    // objects below this page are visited.
    const GStdObject* root =
        brain && brain->GetDocument() ? static_cast<GStdObject*>(brain->GetDocument()) : this;
    for (int id : root->GetDeepChildIDVector())
        if (auto* object = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id)))
        {
            // Without this pass an object outside the list would go on naming the unlinked ones.
            object->RemoveXLinkIDs(objectIDs);
            object->RemoveYLinkIDs(objectIDs);
        }
    MarkAllObjectsStale();
}

// --- Selection commands ---

GUIObject* GPage::GetObjectAfterSelected()
{
    const std::vector<GUIObject*> objects = GetGUIObjectPtrVector();
    if (objects.empty())
        return nullptr;
    // Stays 0 when nothing is selected, so the step then counts from the first object. With
    // several selected, the first of them counts; past the end it wraps to the front.
    size_t position = 0;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->IsSelected())
        {
            position = i;
            break;
        }
    return position + 1 < objects.size() ? objects[position + 1] : objects.front();
}

GUIObject* GPage::GetObjectBeforeSelected()
{
    const std::vector<GUIObject*> objects = GetGUIObjectPtrVector();
    if (objects.empty())
        return nullptr;
    // Searches from the back, so the last selected object counts. With A, B, C on the page and B
    // and C selected, this gives B, while the forward step gives C. The index is unsigned: testing
    // before the decrement lets index 0 be visited and then ends the loop.
    for (size_t i = objects.size(); i-- > 0;)
        if (objects[i]->IsSelected())
            return i > 0 ? objects[i - 1] : objects.back();
    return objects.back();
}

void GPage::SelectNextObject(bool next)
{
    // The target must be found before the selection is cleared, since both lookups start from the
    // selected object.
    GUIObject* target = next ? GetObjectAfterSelected() : GetObjectBeforeSelected();
    if (!target)
        return;
    for (GUIObject* object : GetGUIObjectPtrVector())
        if (object->IsSelected())
            object->SetSelected(false);
    target->SetSelected(true);
    // Layering acts on the selection, so the target has to be selected by now.
    LayerSelectedObjects(Msg::kBringToFront, false);
    MarkAllObjectsStale();
}

void GPage::LockSelectedObjects(bool lock)
{
    RecordUndo(L"ZUZI_LOCKUNLOCK");
    for (GUIObject* object : GetListOfSelected(0))
    {
        object->SetLocked(lock);
        object->InvalidateAndRedraw();
    }
}

// Only adds to the selection: the objects that depend on a selected one become selected too, and
// nothing is deselected.
void GPage::SelectMissingSubordinates()
{
    for (GUIObject* object : GetListOfSelected(0))
    {
        std::vector<GUIObject*> subordinates;
        object->GetDeepSubordinateObjects(subordinates);
        for (GUIObject* subordinate : subordinates)
            subordinate->SetSelected(true);
    }
}

// Turns the IDs into objects, lets the list version filter them and writes the survivors back in
// their old order. IDs without a page object drop out on the way.
void GPage::RemoveDanglingSubordinates(std::vector<int>& objectIDs)
{
    std::list<GUIObject*> objects;
    for (int id : objectIDs)
        if (GUIObject* object = RequirePageObject(id, "GPage::RemoveDanglingSubordinates"))
            objects.push_back(object);
    RemoveDanglingSubordinates(objects);
    objectIDs.clear();
    for (GUIObject* object : objects)
        objectIDs.push_back(object->GetID());
}

void GPage::RemoveDanglingSubordinates(std::list<GUIObject*>& objects)
{
    // Collected in full before anything is removed, because a subordinate may stand in the list
    // ahead of the object it belongs to.
    std::vector<int> ids;
    for (GUIObject* object : objects)
        if (object)
            ids.push_back(object->GetID());
    objects.remove_if(
        [&](GUIObject* object)
        {
            // Null entries go as well. An object that is no subordinate stays whatever else is in
            // the list.
            return !object || (object->IsSubordinate() &&
                               std::find(ids.begin(), ids.end(), object->GetSubordinateToID()) == ids.end());
        });
}

int GPage::HandleNewTextAnnotation()
{
    const std::vector<int> types{70, 71, 72, 75};
    // Selected objects of these types come first; with none selected, every object of these types
    // on the page gets an annotation. The list has to be complete before the loop, which clears
    // the selection.
    std::vector<int> targets = GetSelectedIDsByTypeVector(types, false);
    if (targets.empty())
        targets = GetObjectIDsByTypeVector(types);
    if (!targets.empty())
    {
        RecordUndo(L"ZUZI_INSERT_TEXTANNOTATION");
        for (int id : targets)
            if (GUIObject* target = RequirePageObject(id, "GPage::HandleNewTextAnnotation"))
            {
                SelectAll(false);
                target->AddTextAnnotationWithOffset();
            }
    }
    MarkAllObjectsStale();
    return 0;
}

// Turns a toggle message into the matching on or off message, judged by what the graphs show now.
// Any other message comes back unchanged, and nothing on the page is altered.
int GPage::ReturnAnalyzeMessage(int message)
{
    struct SToggle
    {
        int toggle;
        int off;
        int on;
        bool (*shown)(const GUIGraph&);
    };
    static const SToggle kToggles[] = {
        {Msg::kExamineToggle, Msg::kExamineOff, Msg::kExamineOn,
         [](const GUIGraph& g) { return g.IsExamineShown(); }},
        {Msg::kTangentToggle, Msg::kTangentOff, Msg::kTangentOn,
         [](const GUIGraph& g) { return g.IsTangentShown() && g.CountsAsCartesian(); }},
        {Msg::kLegendToggle, Msg::kLegendOff, Msg::kLegendOn,
         [](const GUIGraph& g) { return g.IsLegendShown(); }},
        {Msg::kInterpolateToggle, Msg::kInterpolateOff, Msg::kInterpolateOn,
         [](const GUIGraph& g) { return g.IsInterpolationShown(); }},
    };
    const SToggle* toggle = nullptr;
    for (const SToggle& entry : kToggles)
        if (entry.toggle == message)
            toggle = &entry;
    if (!toggle)
        return message;

    GApplicationBrain* brain = GetAppBrain();
    // The graphs asked are those of the current page, even when another page received the call.
    // Selected graphs decide alone; without a selection all graphs of that page do.
    GPage* page = brain && brain->GetCurrentPage() ? brain->GetCurrentPage() : this;
    std::vector<int> ids = page->GetSelectedGraphIDs(false);
    if (ids.empty())
        ids = page->GetGraphIDs();
    bool shown = false;
    for (int id : ids)
    {
        auto* graph = dynamic_cast<GUIGraph*>(GetObjectPtrFromID(id));
        if (!GUtils::Assert(graph != nullptr, __FILE__, "GPage::ReturnAnalyzeMessage", __LINE__))
            continue;
        // One graph showing the feature is enough for "off". With three graphs and one visible
        // legend the answer is kLegendOff; with none visible, or no graph at all, it is kLegendOn.
        shown = shown || toggle->shown(*graph);
    }
    return shown ? toggle->off : toggle->on;
}

// --- Replay window and page information ---

void GPage::OnBecomeCurrentPage(GPage* page)
{
    // The call names the page that became current; any other page ignores it and leaves the replay
    // window alone.
    if (page != this)
        return;
    GApplicationBrain* brain = GetAppBrain();
    GReplayWindow* replay = brain ? brain->GetReplayWindow() : nullptr;
    if (!replay)
        return;
    // The first movie with a data set decides what the replay window plays. Without such a movie
    // the window keeps the data set it has.
    for (GStdObject* child : GetChildPtrVectorOfType(74))
        if (auto* movie = dynamic_cast<GUIQuickTimeMovie*>(child); movie && movie->GetMovieDataSetID() != 0)
        {
            replay->SetDataSetID(movie->GetMovieDataSetID());
            replay->RebuildDataSetMenu();
            break;
        }
    // A bottom of 0 stands for a place not yet remembered, so the window's present one is taken
    // over.
    if (mReplayWindowRect.bottom == 0)
        mReplayWindowRect = replay->GetBounds();
    KeepReplayWindowOnScreen();
    if (mReplayWindowShown)
    {
        // The bounds are set before the window is shown, and in the other branch after it is
        // hidden, so it is not seen jumping to its new place.
        replay->SetBounds(mReplayWindowRect);
        replay->Show();
    }
    else
    {
        replay->Hide();
        replay->SetBounds(mReplayWindowRect);
    }
}

// Moves the remembered place without resizing it. With a screen bottom of 1000, a window from 700
// to 1100 has its bottom set to 978 and its top to 578. Width and height must be taken before the
// edges change.
void GPage::KeepReplayWindowOnScreen()
{
    const GIntRect screen = GDrawing::OSGetScreenRect();
    GIntRect& rect = mReplayWindowRect;
    // The place may come from a document: 64-bit arithmetic, kept within int.
    const std::int64_t width = std::int64_t(rect.right) - rect.left;
    const std::int64_t height = std::int64_t(rect.bottom) - rect.top;
    if (rect.bottom > screen.bottom - 12)
        rect.bottom = screen.bottom - 22;
    if (rect.right > screen.right - 2)
        rect.right = screen.right - 2;
    rect.top = static_cast<int>(std::clamp<std::int64_t>(rect.bottom - height, INT_MIN, INT_MAX));
    rect.left = static_cast<int>(std::clamp<std::int64_t>(rect.right - width, INT_MIN, INT_MAX));
}

// Returns the new state. The document is marked as modified, since the page remembers whether the
// window is shown.
bool GPage::ToggleReplayWindowShown()
{
    SetReplayWindowShown(!mReplayWindowShown);
    if (GApplicationBrain* brain = GetAppBrain())
        if (GDocument* document = brain->GetDocument())
            document->SetModified(true);
    return mReplayWindowShown;
}

void GPage::ShowPageInfoIfPending()
{
    // While the display is switched off the pending flag stays set, so the information can still
    // appear once it is switched on.
    if (!mPageInfoPending || !mDisplayPageInfo)
        return;
    // Cleared before the dialog opens, so that a further call during the dialog does not open a
    // second one.
    mPageInfoPending = false;
    // The dialog gets a pointer to a copy, so whatever it does to the text does not reach the
    // page's own information.
    std::wstring text = mPageInfo;
    GDialogs::DoPageShowInfoDlg(&text);
}
