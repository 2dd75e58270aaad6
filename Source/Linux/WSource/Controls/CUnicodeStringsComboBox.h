// A list of texts that may hold characters beyond the dialog font: it draws
// its own item strings, which the portable side hands it with the entries.
#pragma once

#include "CBaseComboBox.h"

#include <string>

class CUnicodeStringsComboBox : public CBaseComboBox
{
public:
    explicit CUnicodeStringsComboBox(QWidget* parent = nullptr);
    ~CUnicodeStringsComboBox() override;

    // The item string of the entry at the left, vertically centred; an
    // entry without one draws nothing.
    void DrawItem(const PlatformDrawItem& item) override;
    // The entries are the item height high.
    void MeasureItem(PlatformMeasureItem* measure) override;
    // The item string of the selection; empty without one.
    std::wstring GetSelectedString() const;
    // One line of the list's font until set otherwise; the list takes the
    // dialog's font when it takes its item's place.
    int GetItemHeightSetting() const { return mItemHeight; }

protected:
    void changeEvent(QEvent* event) override;

private:
    std::int32_t mItemHeight = 0;
};
