/*
 * Sends each paint either to QPushButton or, for an owner-drawn button, to the virtual DrawItem
 * with a record built from the widget's present state.
 */
#include "CButton.h"

#include "CPainterDC.h"
#include "WUtils.h"

#include <QPainter>

CButton::CButton(bool ownerDrawn, QWidget* parent) : QPushButton(parent), mOwnerDrawn(ownerDrawn) {}

void CButton::DrawItem(const PlatformDrawItem&) {}

unsigned CButton::GetDrawState() const
{
    unsigned state = 0;
    if (isDown())
        state |= PlatformDrawItem::ODS_SELECTED;
    if (!isEnabled())
        state |= PlatformDrawItem::ODS_DISABLED;
    if (hasFocus())
        state |= PlatformDrawItem::ODS_FOCUS;
    return state;
}

void CButton::paintEvent(QPaintEvent* event)
{
    if (!mOwnerDrawn)
    {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    CPainterDC dc(&painter);
    WUtils::PrepareControlDC(this, &dc);
    PlatformDrawItem item;
    item.dc = &dc;
    // The rectangle is in the button's own coordinates and ends one past the last pixel: a button
    // 20 wide and 10 high gives 0, 0, 20, 10.
    item.item = PlatformRect{0, 0, width(), height()};
    item.state = GetDrawState();
    item.ctlType = PlatformDrawItem::ODT_BUTTON;
    item.itemAction = PlatformDrawItem::ODA_DRAWENTIRE | (hasFocus() ? PlatformDrawItem::ODA_FOCUS : 0u);
    DrawItem(item);
}
