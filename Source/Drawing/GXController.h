// A strip of small controls drawn inside a movie or picture page object and
// driven by its mouse events, without platform windows. The list order of
// the controls is their drawing order, their hit-test order and the order
// of their tooltips in the string table. Subclasses create and place the
// controls and handle their events.
#pragma once

#include "CObject.h"
#include "GRealPoint.h"
#include "GRealRect.h"
#include "GXColor.h"

#include <cstdint>
#include <string>
#include <vector>

class GUIQuickTime;
class GXControl;
class GXDrawingContext;
class GXMouseEvent;
class GXSliderControl;

class GXController : public CObject
{
public:
    // Height and width logical, margin in device pixels.
    GXController(GUIQuickTime* owner, double height, double width, std::int32_t margin);
    ~GXController() override;
    GXController(const GXController&) = delete;
    GXController& operator=(const GXController&) = delete;

    virtual void CreateControls() = 0;
    virtual void PositionControls() = 0;
    virtual void ControlEvent(GXControl* control, const GXMouseEvent& event) = 0;
    virtual void GetBounds(GRealRect& bounds) = 0;
    // Before the controls are drawn.
    virtual void UpdateControls() = 0;
    // The bounds in the background colour, then every control in order.
    virtual void XDraw(GXDrawingContext* context);
    // The tooltip of the first control under the point whose tooltip is on:
    // the string-table entry that many places after the base index.
    virtual std::wstring GetTooltipText(const GRealPoint& point);
    virtual std::int32_t GetTooltipBaseIndex() = 0;

    // The first control with the ID, or null.
    GXControl* GetControl(std::int32_t controlID) const;
    GXSliderControl* GetSlider() const;
    void SetSliderValue(double value);
    // Every toggle button back to normal.
    void ReleaseToggleButtons();

    // The owner's mouse event (element-local position): a move with the
    // button down drags the slider; a press goes to the first control hit.
    bool XMouseEvent(const GXMouseEvent& event);

    const std::vector<GXControl*>& GetControls() const { return mControls; }
    GUIQuickTime* GetOwner() const { return mOwner; }
    double GetHeight() const { return mHeight; }
    double GetWidth() const { return mWidth; }
    void SetHeight(double height) { mHeight = height; }
    void SetWidth(double width) { mWidth = width; }
    std::int32_t GetMargin() const { return mMargin; }
    const GXColor& GetBackgroundColor() const { return mBackgroundColor; }

protected:
    // Takes ownership; the control goes to the end of the list.
    void AddControl(GXControl* control) { mControls.push_back(control); }
    void FillBackground(GXDrawingContext* context);

    // Owned.
    std::vector<GXControl*> mControls;
    GUIQuickTime* mOwner;
    double mHeight;
    double mWidth;
    std::int32_t mMargin;
    GXColor mBackgroundColor;
};
