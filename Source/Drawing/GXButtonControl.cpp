/*
 * Loads one bitmap per state when the button is built, in the order enabled, down, disabled, so
 * that the state number itself picks the picture XDraw puts into the bounds.
 */
#include "GXButtonControl.h"

#include "GTextUtils.h"
#include "GXBitmap.h"

GXButtonControl::GXButtonControl(const std::wstring& baseName, std::int32_t controlID)
    : GXControl(controlID), mBaseName(baseName)
{
    const std::wstring extension = GTextUtils::GetStringByKey(L"ZUZI_BUTTON_BITMAP_EXT");
    for (const wchar_t* suffix : {L"ZUZI_BUTTON_BITMAP_ENABLE_SUFFIX", L"ZUZI_BUTTON_BITMAP_DOWN_SUFFIX",
                                  L"ZUZI_BUTTON_BITMAP_DISABLE_SUFFIX"})
        mBitmaps.emplace_back(
            GXBitmap::LoadButtonBitmap(baseName + GTextUtils::GetStringByKey(suffix) + extension));
}

GXButtonControl::~GXButtonControl() = default;

void GXButtonControl::XDraw(GXDrawingContext* context)
{
    // SetState accepts any number, so one outside 0 to 2 draws nothing, as does a null picture.
    if (mState < 0 || static_cast<std::size_t>(mState) >= mBitmaps.size() || !mBitmaps[mState])
        return;
    mBitmaps[mState]->XDraw(context, mBounds);
}
