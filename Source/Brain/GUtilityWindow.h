// The base of the floating windows (data browser, replay window and the
// like): a portable object bound to at most one platform window, which the
// derived class creates in OSInitialize. It gives them one vocabulary for
// showing, hiding, enabling and placing the window; while no platform window
// is bound every platform operation does nothing, the window counts as hidden
// and its rectangle is empty.
#pragma once

#include "GIntRect.h"
#include "GStdObject.h"

class CWinFloatingDlg;
class GUIGraph2D;
class GXMouseEvent;

class GUtilityWindow : public GStdObject
{
public:
    GUtilityWindow(int type, GStdObject* parent);
    ~GUtilityWindow() override;

    const char* GetClassName() const override { return "GUtilityWindow"; }

    // 164 and 575 show, 165 and 576 hide, 166 toggles, 167 activates, 168
    // deactivates, 171 updates the activation, 338 updates the controls
    // (each answers 0); other ids go to the base.
    int Message(int message, void* data) override;
    // Every derived class creates (or binds) its platform window here.
    bool OSInitialize() override = 0;

    // Shows the window when it is hidden.
    virtual void Show();
    // Shows it even when it is visible already.
    virtual void ActivateAndShow();
    // Hides the window when it is shown.
    virtual void Hide();
    virtual void Activate();
    virtual void Deactivate();
    virtual void Enable();
    virtual void Disable();
    // The window's rectangle in screen pixels; empty without a window.
    virtual GIntRect GetBounds();
    // Moves and sizes the window to the rectangle, kept at the fixed size
    // when the window is not resizable and pulled back onto the screen.
    virtual void SetBounds(const GIntRect& rect);
    // A mouse release in a graph that follows this window; nothing here.
    virtual void HandleGraphMouseEvent(const GXMouseEvent& event, GUIGraph2D* graph);
    // The rectangle the window takes for the one asked for: the fixed width
    // and height when not resizable; a rectangle reaching the screen's bottom
    // or right edge is moved up or left so that its edge lies on the
    // screen's last row or column. Rectangles above or left of the screen
    // stay where they are.
    virtual GIntRect ConstrainBounds(const GIntRect& rect);

    // --- Platform hooks ---
    // True only while the platform window exists and shows.
    virtual bool OSIsVisible();
    virtual void OSShow();
    virtual void OSHide();
    // The activation hooks do nothing on this platform.
    virtual bool OSCanActivate();
    virtual void OSActivate();
    virtual void OSDeactivate();
    virtual void OSEnable();
    virtual void OSDisable();
    virtual GIntRect OSGetBounds();
    virtual void OSSetBounds(const GIntRect& rect);
    // Interface windows refresh their controls here; nothing in the base.
    virtual void OSUpdateControls();

    // With false the window keeps its present width and height from now on.
    void SetResizable(bool resizable);
    bool IsResizable() const { return mResizable; }
    // Hides the window when it is shown, else shows it.
    void ToggleShown();
    // Activates when the platform allows it, else deactivates.
    void UpdateActivation();

    // The bound platform window, null while there is none; not owned here.
    CWinFloatingDlg* GetPlatformWindow() const { return mPlatformWindow; }

protected:
    // Lets go of the platform window; each derived class deletes its own.
    void OSReleaseWindow();

    CWinFloatingDlg* mPlatformWindow = nullptr;
    bool mResizable = true;
    // At the origin: right is the fixed width, bottom the fixed height.
    GIntRect mFixedSize;
};
