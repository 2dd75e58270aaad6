#include "GXVAController.h"

#include "GUIQuickTime.h"

GXVAController::GXVAController(GUIQuickTime* owner, double height, double width, std::int32_t margin, bool isGel)
    : GXController(owner, height, width, margin), mIsGel(isGel)
{
}

void GXVAController::GetBounds(GRealRect& bounds)
{
    bounds = mOwner ? mOwner->GetElementAreaRect(L"PictureVAControl") : GRealRect();
}
