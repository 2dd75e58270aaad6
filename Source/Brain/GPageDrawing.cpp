// The page's drawing (background and graph paper), the object under the
// mouse and the page's mouse state machine: cursor, tooltip, selection by
// click, the drag that moves or resizes the selection, double clicks, a
// helper's close box and the right-mouse menu.
#include "GPage.h"

#include "GApplicationBrain.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "GXPlatformDlg.h"
#include "GXStPen.h"

#include <cmath>

namespace
{
// The cursor that stands for the target element's own.
constexpr int kElementCursor = 53;

GUIObject* PageObjectOf(GXMouseResponder* responder)
{
    return dynamic_cast<GUIObject*>(responder);
}

void RecordUndo(const wchar_t* labelKey)
{
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(labelKey), false, false);
}

// Graph-paper lines at k * spacing for k = 1, 2, ... while below the length.
// The spacing comes from documents: one below a device pixel (or not a
// number) draws nothing, so the count never exceeds the device pixels.
template <typename DrawLine>
void DrawGridLines(double spacing, double length, double onePixel, DrawLine drawLine)
{
    if (!(spacing > 0.0) || !std::isfinite(spacing) || spacing < onePixel || !(length > spacing))
        return;
    for (long long k = 1;; ++k)
    {
        const double at = static_cast<double>(k) * spacing;
        if (!(at < length))
            break;
        drawLine(at);
    }
}
} // namespace

// --- Drawing ---

void GPage::XDraw(GXDrawingContext* context)
{
    if (!GUtils::Assert(context != nullptr, __FILE__, "GPage::XDraw", __LINE__))
        return;
    const double width = mPageRect.Width();
    const double height = mPageRect.Height();
    const GRealRect page(0.0, 0.0, width, height);

    if (context->mDrawBackgrounds)
    {
        const GRealRect area = context->mUpdateRect.IsEmpty() ? page : context->mUpdateRect;
        GXStPen pen(context, mPageColor, 0.0, 1, mPageColor, 0);
        pen.OSRectangle(area);
    }

    if (mGraphPaper)
    {
        GXStPen pen(context, mGraphPaperLineColor, 0.0, 1, mGraphPaperLineColor, 1);
        const double pixelX = context->DeviceToLogicalDistance(1.0);
        const double pixelY = context->DeviceToLogicalDistanceY(1.0);
        DrawGridLines(mGraphPaperSpacing, height, pixelY,
                      [&](double y)
                      {
                          pen.MoveTo(GRealPoint(0.0, y));
                          pen.LineTo(GRealPoint(width, y));
                      });
        DrawGridLines(mGraphPaperSpacing, width, pixelX,
                      [&](double x)
                      {
                          pen.MoveTo(GRealPoint(x, 0.0));
                          pen.LineTo(GRealPoint(x, height));
                      });
    }
}

void GPage::DisplayOrderChanged()
{
    OS_XDisplayOrderChanged();
}

// --- The object under the mouse ---

GUIObject* GPage::GetTopObjectAtPoint(const GRealPoint& point)
{
    const std::vector<GUIObject*> objects = GetGUIObjectPtrVector();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->IsVisible() && (*it)->GetXBounds().Contains(point))
            return *it;
    return nullptr;
}

GUIObject* GPage::GetObjectCapturingMouse()
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* object = dynamic_cast<GUIObject*>(GetChildPtrFromIndex(i));
            object && object->OSHasCapturedMouse())
            return object;
    return nullptr;
}

void GPage::DeselectAllButOneObject(int objectID)
{
    for (int i = 0; i < GetChildCount(); ++i)
    {
        auto* object = dynamic_cast<GUIObject*>(GetChildPtrFromIndex(i));
        if (!GUtils::Assert(object != nullptr, __FILE__, "GPage::DeselectAllButOneObject", __LINE__))
            continue;
        if (object->GetID() == objectID || !object->IsSelected())
            continue;
        object->DeactivateLocalEditIfActive(true);
        object->SetSelected(false);
    }
    OS_XInvalidateAll();
}

// --- Tooltip ---

void GPage::RequestTooltip(const GRealPoint& point, const std::wstring& text)
{
    mTooltipTimer.Stop();
    if (point == mTooltipPoint)
        return;
    OS_XHideTooltip();
    mTooltipPoint = point;
    if (!text.empty())
    {
        mTooltipText = text;
        mTooltipTimer.Start();
    }
}

void GPage::ShowPendingTooltip()
{
    mTooltipTimer.Stop();
    OS_XShowTooltip(mTooltipText, mTooltipPoint);
}

// --- The mouse ---

void GPage::XHandleMouseEvent(GXMouseEvent& event)
{
    GUIObject* target = PageObjectOf(event.target);

    // While dragging, the cursor set at the press stays.
    if (!mMouseTracking)
    {
        int cursor = event.cursor;
        if (cursor == kElementCursor)
            cursor = target ? target->XGetCursorForEvent(event) : 0;
        GApplicationBrain::OSSetCursorType(cursor);
    }

    if (target)
        RequestTooltip(target->LocalToPage(event.position), target->GetToolTipText(event));
    else
        RequestTooltip(event.position, std::wstring());

    SelectByClick(event);
    GMessenger::SendMessage(Msg::kForgetMousePosition, nullptr);

    if (!target)
    {
        if (event.buttonDown && event.clickCount >= 2)
            EditPageOptions();
    }
    else
    {
        target->SetMousePosition(event.position);
        if (event.buttonDown && event.button == 1 && event.clickCount < 2 && event.areaKind == 8)
        {
            // The close box: the helper goes, in one undoable step. The
            // target no longer exists afterwards.
            RecordUndo(L"ZUZI_HELPEROBJECTCLOSED");
            int id = target->GetID();
            GMessenger::SendMessage(Msg::kHelperClosing, &id);
            GMessenger::SendMessage(Msg::kDeletePageObject, &id);
            return;
        }

        // A dialog that shows the target in its preview sees the event first
        // (and may keep it) and again after the page handled it.
        GXPlatformDlg* host = target->GetPreviewHost();
        if (!host || !host->HandleHostedPageElementMouseEvent(event, target))
        {
            const GRealRect bounds = target->GetXBounds();
            const GRealPoint point(event.position.x + bounds.left, event.position.y + bounds.top);
            if (event.buttonDown && event.button == 1 && event.clickCount < 2)
                XMouseDown(event, point);
            if (event.button == 0 && mMouseTracking && point != mLastMousePoint)
                XMouseMoveWhileDown(event, point);
            if (!event.buttonDown && event.button == 1 && mMouseTracking)
                XMouseUp(event, point);
            if (event.buttonDown && event.clickCount >= 2)
                target->HandleDoubleClick(event);
            if (host)
                host->HandleHostedPageElementMouseEventAfter(event, target);
        }
    }

    if (event.buttonDown && event.button == 3)
        OS_XShowContextualMenu(event);
}

void GPage::SelectByClick(GXMouseEvent& event)
{
    if (!event.buttonDown || (event.button != 1 && event.button != 3))
        return;
    if (GUIObject* target = PageObjectOf(event.target))
    {
        if (!event.shift)
            DeselectAllButOneObject(target->GetID());
        // Only a newly selected object comes to the front.
        if (!target->IsSelected())
        {
            target->SetSelected(true);
            LayerSelectedObjects(Msg::kBringToFront, false);
        }
    }
    else
    {
        SelectAll(false);
        MarkAllObjectsStale();
    }
}

void GPage::XMouseDown(GXMouseEvent& event, const GRealPoint& point)
{
    GUIObject* target = PageObjectOf(event.target);
    if (!GUtils::Assert(target != nullptr, __FILE__, "GPage::XMouseDown", __LINE__))
        return;
    mMouseTracking = true;
    mDownEvent = event;
    mLastMousePoint = point;
    mFirstMouseMove = true;
    target->OS_XCaptureMouse(true);
    int id = target->GetID();
    GMessenger::SendMessage(Msg::kEndLocalEdits, &id);
    if (mDownEvent.areaKind == 9)
        target->XMouseDown(event);
}

void GPage::XMouseMoveWhileDown(GXMouseEvent& event, const GRealPoint& point)
{
    GUIObject* target = PageObjectOf(event.target);
    if (!GUtils::Assert(target != nullptr, __FILE__, "GPage::XMouseMoveWhileDown", __LINE__))
        return;
    // An area that drags itself may hand the rest of the drag to the page.
    if (mDownEvent.areaKind == 9)
        mDownEvent.areaKind = target->XMouseMoveWhileDown(event, point, mLastMousePoint, mFirstMouseMove);
    if (mDownEvent.areaKind != 9)
        XMoveOrResizeInMouseEvent(mDownEvent.areaKind, point, mLastMousePoint, GetListOfSelected(0),
                                  event.control, mFirstMouseMove);
    mFirstMouseMove = false;
    mLastMousePoint = point;
}

void GPage::XMouseUp(GXMouseEvent& event, const GRealPoint& point)
{
    GUIObject* target = PageObjectOf(event.target);
    if (!GUtils::Assert(target != nullptr, __FILE__, "GPage::XMouseUp", __LINE__))
        return;
    target->OS_XCaptureMouse(false);
    if (mDownEvent.areaKind == 9)
        target->XMouseUp(event, point, mLastMousePoint);
    else
        // A release away from the press without a move in between still
        // moves, so it takes the drag's undo step.
        XMoveOrResizeInMouseEvent(mDownEvent.areaKind, point, mLastMousePoint, GetListOfSelected(0),
                                  event.control, mFirstMouseMove && point != mLastMousePoint);
    mMouseTracking = false;
}

void GPage::XMoveOrResizeInMouseEvent(int kind, const GRealPoint& point, const GRealPoint& last,
                                      const std::list<GUIObject*>& objects, bool control, bool firstMove)
{
    // Taken before anything moves: one drag is one undo step.
    if (firstMove)
        RecordUndo(L"ZUZI_MOVEORRESIZE");
    const GRealPoint delta(point.x - last.x, point.y - last.y);
    for (GUIObject* object : objects)
    {
        if (!GUtils::Assert(object != nullptr, __FILE__, "GPage::XMoveOrResizeInMouseEvent", __LINE__))
            continue;
        object->DeactivateLocalEditIfActive(true);
        // A locked object stays, except one hung on another, which follows
        // a move (never a resize).
        if (object->IsLocked() && !(object->IsSubordinate() && kind == -1))
            continue;
        const bool keepProportions = object->KeepsAspectRatio() ? !control : control;
        object->XMoveOrResizeInMouseEvent(kind, delta, keepProportions);
    }
}
