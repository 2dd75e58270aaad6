// The colour list of the options dialogs: each entry shows a colour's name
// and a swatch of it (a rainbow strip for the custom entry, nothing for
// Transparent). The portable side fills the list with the names in the same
// layout and reads the selection by index.
#pragma once

#include "CComboBox.h"

class CColorComboBox : public CComboBox
{
public:
    // Colour indices of the entries that are no standard colour.
    static constexpr int kCustom = -1;
    static constexpr int kTransparent = -2;
    // Standard colours 0 to 46.
    static constexpr int kStandardColors = 47;

    explicit CColorComboBox(QWidget* parent = nullptr);
    ~CColorComboBox() override;

    void DrawItem(const PlatformDrawItem& item) override;
    // The colour index of the entry: with the short list custom, black, dark
    // grey, light grey, grey, white (entries 0 to 5, then 47); else with the
    // Transparent entry i - 2 (Transparent, custom, colours 0 to 46), else
    // i - 1 (custom, colours 0 to 46).
    int ColorIndexOfEntry(int entry) const;

    // Set by the owning dialog right after it attaches the list: the list
    // offers Transparent first, or is the short list of greys.
    bool mTransparentEntry = false;
    bool mShortList = false;

private:
    inline static PlacementChoice sPlacement;
};
