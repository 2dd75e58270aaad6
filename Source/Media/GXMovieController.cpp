#include "GXMovieController.h"

#include "GUIQuickTime.h"

GXMovieController::GXMovieController(GUIQuickTime* owner, double height, double width, std::int32_t margin)
    : GXController(owner, height, width, margin)
{
}

void GXMovieController::GetBounds(GRealRect& bounds)
{
    bounds = mOwner ? mOwner->GetElementAreaRect(L"PictureMovieControl") : GRealRect();
}
