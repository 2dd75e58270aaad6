/*
 * Draws and reports entries from mItemStrings rather than from the combo box's own items, so
 * string n must belong to entry n. The row height follows the font: it is read at construction and
 * after each font change, and MeasureItem passes it on.
 */
#include "CUnicodeStringsComboBox.h"

#include "WUtils.h"

#include <QEvent>
#include <QFontMetrics>

CUnicodeStringsComboBox::CUnicodeStringsComboBox(QWidget* parent)
    : CBaseComboBox(parent), mItemHeight(QFontMetrics(font()).height())
{
}

CUnicodeStringsComboBox::~CUnicodeStringsComboBox() = default;

void CUnicodeStringsComboBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        mItemHeight = QFontMetrics(font()).height();
    CBaseComboBox::changeEvent(event);
}

void CUnicodeStringsComboBox::MeasureItem(PlatformMeasureItem* measure)
{
    // At least 1, so that a height of zero or less never reaches the unsigned field as nothing or
    // as a huge number.
    if (measure)
        measure->itemHeight = static_cast<unsigned>(std::max(mItemHeight, 1));
}

void CUnicodeStringsComboBox::DrawItem(const PlatformDrawItem& item)
{
    if (!CheckItem(item, "CUnicodeStringsComboBox::DrawItem") || item.itemID >= mItemStrings.size())
        return;
    WUtils::DrawTextW(item.dc, mItemStrings[item.itemID], item.item,
                      WUtils::DT_LEFT | WUtils::DT_VCENTER | WUtils::DT_SINGLELINE, false);
}

std::wstring CUnicodeStringsComboBox::GetSelectedString() const
{
    const int index = currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= mItemStrings.size())
        return std::wstring();
    return mItemStrings[static_cast<std::size_t>(index)];
}
