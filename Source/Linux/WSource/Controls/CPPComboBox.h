// The data-point symbol list: entry i is symbol type i (0 none, 1 to 16 the
// point symbols), each with the symbol drawn in dark grey.
#pragma once

#include "CBaseComboBox.h"

class CPPComboBox : public CBaseComboBox
{
public:
    static constexpr int kEntries = 17;

    explicit CPPComboBox(QWidget* parent = nullptr);
    ~CPPComboBox() override;

    void DrawItem(const PlatformDrawItem& item) override;
    // Empties the list, then adds the seventeen symbol names.
    void FillList();

private:
    inline static PlacementChoice sPlacement;
};
