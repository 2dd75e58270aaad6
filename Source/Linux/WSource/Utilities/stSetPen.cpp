/*
 * Saves the current pen before selecting the new one; the destructor selects the saved pen again.
 */
#include "stSetPen.h"

#include "GUtils.h"

stSetPen::stSetPen(CDC* dc, const CDC::Pen& pen) : mDC(dc)
{
    if (!GUtils::Assert(mDC != nullptr, __FILE__, "stSetPen::stSetPen", __LINE__))
        return;
    mPrevious = mDC->GetPen();
    mDC->SetPen(pen);
}

stSetPen::~stSetPen()
{
    if (mDC)
        mDC->SetPen(mPrevious);
}
