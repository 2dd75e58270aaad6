/*
 * Reads the old brush before setting the new one, so the destructor can hand it back.
 */
#include "stSetBrush.h"

#include "GUtils.h"

stSetBrush::stSetBrush(CDC* dc, const CDC::Brush& brush) : mDC(dc)
{
    if (!GUtils::Assert(mDC != nullptr, __FILE__, "stSetBrush::stSetBrush", __LINE__))
        return;
    mPrevious = mDC->GetBrush();
    mDC->SetBrush(brush);
}

stSetBrush::~stSetBrush()
{
    if (mDC)
        mDC->SetBrush(mPrevious);
}
