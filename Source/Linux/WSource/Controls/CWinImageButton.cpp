/*
 * Attach ties the button to a dialog item and stores its pictures; each DrawItem then picks one by
 * the state bits and stretches it over the item.
 */
#include "CWinImageButton.h"

#include "WUtils.h"

#include <QImage>

CWinImageButton::CWinImageButton(QWidget* parent) : CButton(true, parent) {}

void CWinImageButton::Attach(QWidget* dialog, int controlID, const int (&pictures)[3])
{
    WUtils::SubclassDialogItem(dialog, controlID, this);
    mNormalBitmapID = pictures[0];
    mPressedBitmapID = pictures[1];
    mDisabledBitmapID = pictures[2];
}

int CWinImageButton::GetBitmapIDForState(unsigned state) const
{
    // The order decides when bits combine: with kZoomInPictures, selected plus focused gives 1033,
    // the pressed picture.
    if (state & PlatformDrawItem::ODS_SELECTED)
        return mPressedBitmapID;
    if (state & (PlatformDrawItem::ODS_GRAYED | PlatformDrawItem::ODS_DISABLED))
        return mDisabledBitmapID;
    // Without the test for 0, a focused button with no focus picture would lose its face instead
    // of falling through to the normal one.
    if ((state & PlatformDrawItem::ODS_FOCUS) && mFocusedBitmapID != 0)
        return mFocusedBitmapID;
    return mNormalBitmapID;
}

void CWinImageButton::DrawItem(const PlatformDrawItem& item)
{
    if (!item.dc)
        return;
    const PlatformRect& r = item.item;
    if (const int id = GetBitmapIDForState(item.state); id != 0)
    {
        const QImage picture = WUtils::LoadBitmap(id);
        if (!picture.isNull())
            WUtils::StretchBitmap(item.dc, picture, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                  picture.width(), picture.height());
    }
    if (item.itemAction & PlatformDrawItem::ODA_FOCUS)
        WUtils::DrawFocusRect(item.dc, r);
}
