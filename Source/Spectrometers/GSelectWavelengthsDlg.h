// The select-wavelengths dialog: the collection mode (full spectrum, over
// time, or against entered values), the wavelengths ticked in a list of
// twenty rows or clicked on the preview graph, the sample mode and the
// texts of the entered-values column. The selection is kept in the record;
// the preview's marks follow it.
#pragma once

#include "GXPlatformDlg.h"

#include <string>
#include <utility>
#include <vector>

class GUIGraph2D;
struct SSelectWavelengthsDlgData;

class GSelectWavelengthsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3050,
        kHelpTopic = 17,
        kRows = 20,
        kGraphButtonID = 2514,
        kAutoscaleID = 2502,
        kZoomInID = 2537,
        kZoomOutID = 2538,
        kFullSpectrumID = 2513,
        kEventsWithEntryID = 2512,
        kTimeBasedID = 2516,
        kNameLabelID = 2507,
        kNameID = 2506,
        kNameSymbolID = 2037,
        kShortNameLabelID = 2509,
        kShortNameID = 2508,
        kShortNameSymbolID = 2041,
        kUnitsLabelID = 2511,
        kUnitsID = 2510,
        kUnitsSymbolID = 2042,
        kSampleModeID = 6133,
        kCombineID = 2505,
        kListGroupID = 6134,
        kFirstRowID = 2517,
        kScrollBarID = 2515,
        kClearID = 2504,
        kSummaryID = 2503,
        kOKID = 1
    };
    // Collection modes and sample modes the dialog knows.
    enum : int
    {
        kModeTimeBased = 0,
        kModeEventsWithEntry = 1,
        kModeFullSpectrum = 4,
        kSampleIndividual = 0,
        kSampleBand = 1
    };

    GSelectWavelengthsDlg() = default;
    ~GSelectWavelengthsDlg() override = default;

    // The channels the selection makes, as first and last pixel (equal for
    // a single wavelength): with combining, each run of adjacent selected
    // pixels is one channel.
    static std::vector<std::pair<int, int>> GetChannelRuns(const std::vector<bool>& selected, bool combine);

    void Initialize(GXPlatformWindow* window, SSelectWavelengthsDlgData* data, GUIGraph2D* graph);
    // The rows, the summary, the marks and the buttons' states.
    void UpdateWavelengthList();
    // Selects the pixel of the largest finite preview value.
    void SelectWavelengthWithMaxValue();

    void OnWavelengthCheck(int row);
    void OnScroll();
    void OnFullSpectrumRadio();
    void OnEventsWithEntryRadio();
    void OnTimeBasedRadio();
    void OnColumnNameChange();
    void OnSampleModeCombo();
    void OnClearSelection();
    void OnAutoscale();
    void OnZoomIn();
    void OnZoomOut();
    // Refuses an empty entered-values name and more channels than allowed.
    bool OnOK() override;
    void OnHelp() override;
    // A click on the preview selects the nearest wavelength; a rectangle in
    // individual mode selects every wavelength it spans. Never deselects.
    void HandleHostedPageElementMouseEventAfter(const GXMouseEvent& event, GXMouseResponder* element) override;

    int GetScrollOffset() const { return mScrollOffset; }
    int GetLastMode() const { return mLastMode; }
    // The wavelengths the preview marks: the selection, none in full mode.
    const std::vector<bool>& GetMarkedPixels() const { return mMarkedPixels; }
    GUIGraph2D* GetGraph() const { return mGraph; }

private:
    bool IsChecked(int controlID) const;
    // Full spectrum chosen, or no mode at all.
    bool IsFull() const;
    bool IsAnyModeChosen() const;
    int CountSelected() const;
    void ClearSelection();
    void SetMarks();
    void RepaintGraph();
    void EnableNameRows(bool enable);
    void EnableGraphControls(bool enable);
    void SetEntryRadioCaption(const std::wstring& entryName);
    void ScrollTo(int pixel);

    SSelectWavelengthsDlgData* mData = nullptr;
    GUIGraph2D* mGraph = nullptr;
    int mScrollOffset = 0;
    int mLastMode = kModeFullSpectrum;
    std::vector<bool> mMarkedPixels;
};
