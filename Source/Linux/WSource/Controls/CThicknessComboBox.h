// The line-thickness list: entry i is thickness i (0 the hairline, 1 to 6
// pixels), each with a sample line of that width.
#pragma once

#include "CBaseComboBox.h"

class CThicknessComboBox : public CBaseComboBox
{
public:
    static constexpr int kEntries = 7;

    explicit CThicknessComboBox(QWidget* parent = nullptr);
    ~CThicknessComboBox() override;

    void DrawItem(const PlatformDrawItem& item) override;
    // Adds the seven thickness names, keeping what the list holds.
    void FillList();

private:
    inline static PlacementChoice sPlacement;
};
