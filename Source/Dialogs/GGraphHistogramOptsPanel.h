// The "Graph Options" page of the histogram options sheet: the title and
// its colour, the legend, whether new data is added, and the grid's tick
// styles and colours, for every histogram edited together. A switch the
// histograms disagree on shows undecided and is applied only once clicked;
// a colour or style they disagree on shows no choice.
#pragma once

#include "GXPlatformDlg.h"

struct SGUIGraphHistogramMultiDlgOptions;

class GGraphHistogramOptsPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2968,
        kInsertSymbolID = 2037,
        kAddNewDataID = 2141,
        kTitleID = 2142,
        kMajorColorComboID = 2143,
        kMajorColorButtonID = 2144,
        kMajorStyleID = 2145,
        kMinorColorComboID = 2146,
        kMinorColorButtonID = 2147,
        kMinorStyleID = 2148,
        kLegendID = 2149,
        kTitleColorComboID = 2150,
        kTitleColorButtonID = 2151,
        kFirstSymbolCommand = 4345,
        kLastSymbolCommand = 4443
    };

    GGraphHistogramOptsPanel() = default;
    ~GGraphHistogramOptsPanel() override = default;

    // The page and the record are borrowed for the sheet's life.
    void Attach(GXPlatformWindow* page, SGUIGraphHistogramMultiDlgOptions* record);

    // Stores the controls into the record; run when the page is left.
    void GetControls() override;
    // Fills the controls from the record; run when the page is shown.
    void SetControls() override;

    // --- Control handlers ---
    void OnTitleColorButton();
    void OnTitleColorCombo();
    void OnMajorColorButton();
    void OnMajorColorCombo();
    void OnMinorColorButton();
    void OnMinorColorCombo();
    void OnTitleEdited();
    // The legend or add-new-data box was clicked: its setting is decided.
    void OnSwitchClicked(int boxID);
    void OnInsertSymbolButton(int x, int y);
    void OnSymbolCommand(int commandID);

private:
    SGUIGraphHistogramMultiDlgOptions* mRecord = nullptr;
};
