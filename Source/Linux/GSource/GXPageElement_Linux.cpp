#include "GXPageElement.h"

#include "CWinXOffscreenBitmap.h"

void GXPageElement::OS_XInitializeOSUIObject(GStdObject*)
{
    if (!mContentBitmap)
        mContentBitmap = new CWinXOffscreenBitmap;
    if (!mCompositionBitmap)
        mCompositionBitmap = new CWinXOffscreenBitmap;
}

void GXPageElement::OS_XFreeOffscreenBitmaps()
{
    if (mContentBitmap)
        mContentBitmap->Free();
    if (mCompositionBitmap)
        mCompositionBitmap->Free();
}

bool GXPageElement::OSHoldsBitmapImages() const
{
    return (mContentBitmap && mContentBitmap->HasImage()) ||
           (mCompositionBitmap && mCompositionBitmap->HasImage());
}

void GXPageElement::OS_XDisposeOSUIObject()
{
    delete mContentBitmap;
    mContentBitmap = nullptr;
    delete mCompositionBitmap;
    mCompositionBitmap = nullptr;
}
