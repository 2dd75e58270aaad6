// A button of a controller strip that shows one of three pictures: normal,
// pressed or disabled. A toggle button stays pressed until the controller
// releases it.
#pragma once

#include "GXControl.h"

#include <memory>
#include <string>
#include <vector>

class GXBitmap;

class GXButtonControl : public GXControl
{
public:
    // Loads the three pictures of the base name from the button pictures.
    GXButtonControl(const std::wstring& baseName, std::int32_t controlID);
    ~GXButtonControl() override;

    // The picture of the state stretched into the bounds.
    void XDraw(GXDrawingContext* context) override;

    void SetPressed(bool pressed) { mState = pressed ? 1 : 0; }
    bool IsPressed() const { return mState == 1; }
    bool IsDisabled() const { return mState == 2; }
    // 0 normal, 1 pressed, 2 disabled.
    std::int32_t GetState() const { return mState; }
    void SetState(std::int32_t state) { mState = state; }
    bool IsToggle() const { return mToggle; }
    // The name its pictures were loaded by.
    const std::wstring& GetBaseName() const { return mBaseName; }
    void SetToggle(bool toggle) { mToggle = toggle; }

private:
    std::wstring mBaseName;
    std::int32_t mState = 0;
    bool mToggle = false;
    // Normal, pressed, disabled.
    std::vector<std::unique_ptr<GXBitmap>> mBitmaps;
};
