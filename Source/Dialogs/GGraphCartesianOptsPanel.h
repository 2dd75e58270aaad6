// The "Graph Options" page of the cartesian graph sheet: the title and its
// colour, the appearance switches and the grid's tick styles and colours,
// for every graph edited together. A switch the graphs disagree on shows
// undecided and is applied only once the user clicks it; a colour or style
// they disagree on shows no choice. It serves every control of the fuller
// layout; the page shown lacks some, and the bridge passes over those.
#pragma once

#include "GXPlatformDlg.h"

class GXColor;
struct SGUIGraphCartesianMultiDlgOptions;

class GGraphCartesianOptsPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2965,
        kFullTemplateID = 2964,
        kInsertSymbolID = 2037,
        kAddNewDataID = 2122,
        kBarGraphID = 2123,
        kConnectPointsID = 2124,
        kVisibleSpectrumID = 2125,
        kTitleID = 2126,
        kInterpolateID = 2127,
        kMajorColorComboID = 2128,
        kMajorColorButtonID = 2129,
        kMajorStyleID = 2130,
        kMinorColorComboID = 2131,
        kMinorColorButtonID = 2132,
        kMinorStyleID = 2133,
        kXErrorBarsID = 2134,
        kMousePositionID = 2135,
        kLegendID = 2136,
        kPointProtectorsID = 2137,
        kYErrorBarsID = 2138,
        kTitleColorComboID = 2139,
        kTitleColorButtonID = 2140,
        kFirstSymbolCommand = 4345,
        kLastSymbolCommand = 4443,
        kHelpTopic = 1
    };

    GGraphCartesianOptsPanel() = default;
    ~GGraphCartesianOptsPanel() override = default;

    // The page and the record are borrowed for the sheet's life.
    void Attach(GXPlatformWindow* page, SGUIGraphCartesianMultiDlgOptions* record);

    void OnHelp() override;
    void GetControls() override;
    void SetControls() override;

    // --- Control handlers ---
    void OnTitleColorButton();
    void OnTitleColorCombo();
    void OnMajorColorButton();
    void OnMajorColorCombo();
    void OnMinorColorButton();
    void OnMinorColorCombo();
    // A bar graph neither connects its points nor draws their symbols.
    void OnBarGraph();
    void OnTitleEdited();
    // Any other three-state box was clicked: its setting is now decided.
    void OnSwitchClicked(int boxID);
    // The insert-symbol button's menu, and a symbol chosen from it.
    void OnInsertSymbolButton(int x, int y);
    void OnSymbolCommand(int commandID);

    // --- Shared with the FFT and histogram options dialogs ---
    // A colour list with its button: the list filled (the short list of
    // greys or the full one); a known colour on the button and chosen in
    // the list, else no choice.
    static void FillColorPair(GXPlatformWindow* window, int comboID, int buttonID, bool known,
                              const GXColor& color, bool shortList);
    // The user picked a colour from the list, or asked for a custom one with
    // the button: the colour is now known.
    static void OnColorCombo(GXPlatformWindow* window, int comboID, int buttonID, bool shortList,
                             bool* known);
    static void OnColorButton(GXPlatformWindow* window, int comboID, int buttonID, bool shortList,
                              bool* known);
    // A grid tick style list, the style chosen when known.
    static void FillTickStyle(GXPlatformWindow* window, int comboID, bool known, int style);
    // A choice in the list makes the style known and stores it; none leaves
    // it unknown. A missing list changes nothing.
    static void ReadTickStyle(GXPlatformWindow* window, int comboID, bool* known, int* style);

private:
    // The (decided, value) pair a box shows; null for no such box.
    bool* DecidedFlagOf(int boxID);
    bool* ValueOf(int boxID);

    SGUIGraphCartesianMultiDlgOptions* mRecord = nullptr;
};
