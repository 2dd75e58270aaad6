// The base of the sample lists that keep texts of their own: the item
// strings, one per entry in list order.
#pragma once

#include "CComboBox.h"

#include <string>
#include <vector>

class CBaseComboBox : public CComboBox
{
public:
    explicit CBaseComboBox(QWidget* parent = nullptr);
    ~CBaseComboBox() override;

    std::vector<std::wstring>& GetItemStrings() { return mItemStrings; }
    const std::vector<std::wstring>& GetItemStrings() const { return mItemStrings; }

protected:
    std::vector<std::wstring> mItemStrings;
};
