/*
 * Takes the previous mode from SetROP2's own return value, without a separate read beforehand.
 */
#include "stSetROP.h"

#include "GUtils.h"

stSetROP::stSetROP(CDC* dc, int rop) : mDC(dc)
{
    if (!GUtils::Assert(mDC != nullptr, __FILE__, "stSetROP::stSetROP", __LINE__))
        return;
    mPrevious = mDC->SetROP2(rop);
}

stSetROP::~stSetROP()
{
    if (mDC)
        mDC->SetROP2(mPrevious);
}
