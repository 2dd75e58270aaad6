// The list of special characters to insert: each entry shows its character
// centred. Its texts are the string table's insert-symbol characters,
// loaded on the first drawing.
#pragma once

#include "CBaseComboBox.h"

class CInsertSymbolComboBox : public CBaseComboBox
{
public:
    explicit CInsertSymbolComboBox(QWidget* parent = nullptr);
    ~CInsertSymbolComboBox() override;

    // No ground or highlight of its own; an entry without a character draws
    // nothing.
    void DrawItem(const PlatformDrawItem& item) override;
};
