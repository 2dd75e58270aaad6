// The framework's owner-drawn drop-down list (fixed item height) as the
// window layer's sample lists take it: a QComboBox whose entries, in the
// open list and in the closed box's field, are drawn by DrawItem and whose
// entry height MeasureItem may set. The entry drawn is the item's itemID,
// -1 (as unsigned) for the field of a box without a selection; the device
// context comes with the list's font selected, its text colour and its
// ground as background colour.
#pragma once

#include "PlatformDrawItem.h"
#include "PlatformMeasureItem.h"

#include <QComboBox>

class CComboBox : public QComboBox
{
public:
    // The field's state bit.
    static constexpr unsigned ODS_COMBOBOXEDIT = 0x1000;

    explicit CComboBox(QWidget* parent = nullptr);
    ~CComboBox() override;

    // Draws one entry; nothing here.
    virtual void DrawItem(const PlatformDrawItem& item);
    // Asked for the entries' height, preset to one line of the list's font;
    // leaves it here.
    virtual void MeasureItem(PlatformMeasureItem* measure);
    // The entries' height in pixels: what MeasureItem gives.
    int GetItemHeight();

protected:
    void paintEvent(QPaintEvent* event) override;
};
