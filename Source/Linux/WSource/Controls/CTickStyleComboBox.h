// The tick-style list: entry i is tick style i (0 none, 1 solid, 2 dash, 3
// dot, 4 dash-dot, 5 dash-dot-dot), each but the first with a sample line.
#pragma once

#include "CBaseComboBox.h"

class CTickStyleComboBox : public CBaseComboBox
{
public:
    static constexpr int kEntries = 6;

    explicit CTickStyleComboBox(QWidget* parent = nullptr);
    ~CTickStyleComboBox() override;

    void DrawItem(const PlatformDrawItem& item) override;
    // Adds the six style names, keeping what the list holds.
    void FillList();

private:
    inline static PlacementChoice sPlacement;
};
