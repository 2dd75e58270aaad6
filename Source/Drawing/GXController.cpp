/*
 * Draws a strip of controls, finds their tooltips and passes mouse events on, by walking one owned
 * list from its start. A draw paints the background, lets the subclass update the controls, then
 * draws each of them. A mouse event reaches the control's own handler first and the subclass's
 * ControlEvent second, so the subclass reacts after the control has.
 */
#include "GXController.h"

#include "GTextUtils.h"
#include "GXButtonControl.h"
#include "GXMouseEvent.h"
#include "GXSliderControl.h"
#include "GXStPen.h"

GXController::GXController(GUIQuickTime* owner, double height, double width, std::int32_t margin)
    : mOwner(owner), mHeight(height), mWidth(width), mMargin(margin),
      mBackgroundColor(GXColor::GetStandardColor(42))
{
}

GXController::~GXController()
{
    // The list owns its controls, so each may be added only once and must not be deleted
    // elsewhere.
    for (GXControl* control : mControls)
        delete control;
}

void GXController::FillBackground(GXDrawingContext* context)
{
    if (!context)
        return;
    GRealRect bounds;
    GetBounds(bounds);
    GXStPen pen(context, mBackgroundColor, 0.0, 1, mBackgroundColor, 0);
    pen.OSRectangle(bounds);
}

void GXController::XDraw(GXDrawingContext* context)
{
    if (!context)
        return;
    FillBackground(context);
    UpdateControls();
    for (GXControl* control : mControls)
        control->XDraw(context);
}

std::wstring GXController::GetTooltipText(const GRealPoint& point)
{
    // A control's place in the list is its offset in the string table: with a base index of 100
    // the third control gets entry 102. Reordering the controls therefore moves their tooltips.
    for (std::size_t i = 0; i < mControls.size(); ++i)
        if (mControls[i]->HitTest(point) && mControls[i]->IsTooltipEnabled())
            return GTextUtils::GetStringByIndex(static_cast<unsigned>(GetTooltipBaseIndex()) +
                                                static_cast<unsigned>(i));
    return std::wstring();
}

GXControl* GXController::GetControl(std::int32_t controlID) const
{
    for (GXControl* control : mControls)
        if (control->GetControlID() == controlID)
            return control;
    return nullptr;
}

GXSliderControl* GXController::GetSlider() const
{
    // Null both when no control has the ID and when the first that has it is no slider.
    return dynamic_cast<GXSliderControl*>(GetControl(GXSliderControl::kControlID));
}

void GXController::SetSliderValue(double value)
{
    if (GXSliderControl* slider = GetSlider())
        slider->SetValue(value);
}

void GXController::ReleaseToggleButtons()
{
    for (GXControl* control : mControls)
        if (auto* button = dynamic_cast<GXButtonControl*>(control); button && button->IsToggle())
            button->SetState(0);
}

bool GXController::XMouseEvent(const GXMouseEvent& event)
{
    // The event's kind is its click count: 0 a move (or release), 1 a press.
    if (event.clickCount == 0)
    {
        for (GXControl* control : mControls)
            if (control->HitTest(event.position) && control->GetControlID() == GXSliderControl::kControlID &&
                event.buttonDown)
            {
                control->XMouseEvent(event);
                ControlEvent(control, event);
            }
    }
    else if (event.clickCount == 1)
    {
        for (GXControl* control : mControls)
            if (control->HitTest(event.position) && event.buttonDown)
            {
                control->XMouseEvent(event);
                ControlEvent(control, event);
                // With overlapping controls the press stops at the earliest in the list.
                break;
            }
    }
    return true;
}
