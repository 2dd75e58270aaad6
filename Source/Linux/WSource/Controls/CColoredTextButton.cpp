/*
 * Draws one line of text through CButton's owner-drawn path and fills no background.
 */
#include "CColoredTextButton.h"

#include "WUtils.h"

CColoredTextButton::CColoredTextButton(QWidget* parent) : CButton(true, parent) {}

CColoredTextButton::~CColoredTextButton() = default;

void CColoredTextButton::DrawItem(const PlatformDrawItem& item)
{
    if (mText.empty() || !item.dc)
        return;
    item.dc->SetTextColor(mTextColor);
    // DT_NOPREFIX shows an ampersand as a character instead of taking it as an underline mark.
    WUtils::DrawTextW(item.dc, mText, PlatformRect{0, 0, width(), height()},
                      WUtils::DT_NOPREFIX | WUtils::DT_SINGLELINE, false);
}
