// The map-launch dialog: the latitude and longitude columns of a map page,
// the track line and its colours, the markers and the annotation of each
// position. It edits the export's copy of the settings.
#pragma once

#include "GXPlatformDlg.h"

#include <string>
#include <vector>

struct SGoogleMapsSettings;

class GLaunchGoogleMapsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2982,
        kHelpTopic = 141,
        kLatitudeComboID = 2071,
        kLongitudeComboID = 2072,
        kDrawLineID = 2057,
        kSingleColorID = 2068,
        kColorButtonID = 2059,
        kColorComboID = 2058,
        kGraduatedColorID = 2062,
        kLineColumnLabelID = 2061,
        kLineColumnComboID = 2060,
        kSmoothID = 2069,
        kMinMaxFromColumnID = 2056,
        kMinMaxManualID = 2063,
        kMinimumLabelID = 2067,
        kMinimumEditID = 2066,
        kMaximumLabelID = 2065,
        kMaximumEditID = 2064,
        kColorScaleID = 2055,
        kShowMarkersID = 2073,
        kDisplayOptionsLabelID = 2054,
        kMarkerOptionComboID = 2075,
        kValueColumnLabelID = 2074,
        kValueColumnComboID = 2076,
        kOpenAnnotationsID = 2077,
        kAnnotationGroupID = 2050,
        kInfoTextID = 2070,
        kFirstRowButtonID = 2078,
        kScrollBarID = 2085,
        kAnnotationEditID = 2049,
        kOKID = 1,
        kVisibleRows = 7
    };

    GLaunchGoogleMapsDlg() = default;
    ~GLaunchGoogleMapsDlg() override = default;

    // The settings are borrowed for the run; their four columns must exist.
    void Initialize(GXPlatformWindow* window, SGoogleMapsSettings* settings);
    // New latitude or longitude column: new rows and annotations (typed
    // ones are lost).
    void ResetControls();
    void UpdateAnnotationRows();
    void UpdateControlStates();
    // With the range taken from the column, the smallest and largest line
    // values; the two edits show the range.
    void UpdateLineRange();
    void GetColumnIDsFromControls();
    void OnMarkerOptionChanged();
    // Row button i (0 to 6) was clicked.
    void OnSelectRow(int i);
    void SaveAnnotationText();
    void OnScroll();
    void OnMinMaxFromColumn();
    void OnMinMaxManual();
    void OnColorCombo();
    void OnColorButton();
    // Single colour on or off (the window keeps its two buttons exclusive).
    void OnSingleColor(bool single);
    bool OnOK() override;
    void OnHelp() override;

    const std::vector<std::wstring>& GetRowLabels() const { return mRowLabels; }
    int GetFirstVisibleRow() const { return mFirstVisibleRow; }
    int GetSelectedRow() const { return mSelectedRow; }
    const std::vector<int>& GetRowButtonIDs() const { return mRowButtonIDs; }

private:
    bool HasSelectedRow() const;
    bool IsChecked(int controlID) const;

    SGoogleMapsSettings* mSettings = nullptr;
    int mFirstVisibleRow = 0;
    int mSelectedRow = 0;
    std::vector<std::wstring> mRowLabels;
    std::vector<int> mRowButtonIDs;
    std::vector<std::wstring> mAllColumnNames;
    std::vector<std::wstring> mNumericColumnNames;
};
