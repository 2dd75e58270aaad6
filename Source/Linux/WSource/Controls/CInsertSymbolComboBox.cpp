/*
 * Draws each entry's character from the cached item strings, picked by itemID, so the list's
 * entries must stand in the string table's order.
 */
#include "CInsertSymbolComboBox.h"

#include "GTextUtils.h"
#include "WUtils.h"

CInsertSymbolComboBox::CInsertSymbolComboBox(QWidget* parent) : CBaseComboBox(parent) {}

CInsertSymbolComboBox::~CInsertSymbolComboBox() = default;

void CInsertSymbolComboBox::DrawItem(const PlatformDrawItem& item)
{
    if (!CheckItem(item, "CInsertSymbolComboBox::DrawItem"))
        return;
    if (mItemStrings.empty())
    {
        // The end key is not included: if the first index were 100 and the end 103, the texts 100,
        // 101 and 102 would be loaded.
        const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL01");
        const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_LAST");
        for (unsigned index = first; index < end; ++index)
            mItemStrings.push_back(GTextUtils::GetStringByIndex(index));
    }
    // Also drops the field of a box without a selection.
    if (item.itemID >= mItemStrings.size())
        return;
    WUtils::DrawTextW(item.dc, mItemStrings[item.itemID], item.item,
                      WUtils::DT_CENTER | WUtils::DT_VCENTER | WUtils::DT_SINGLELINE, false);
}
