// The "Animated Display Options" dialog of the selected animated displays:
// the space and its ranges, footprints, trace, what the vectors show and the
// background; its buttons open the point and vector dialogs on the same
// record. A setting the displays differ in opens undecided and stays
// unapplied unless the user touches it.
#pragma once

#include "GXPlatformDlg.h"

struct SGUIAnimatedMeterDlgOptions;

class GAnimatedMeterOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2890,
        kVector1ID = 1337,
        kVector2ID = 1338,
        kVector3ID = 1339,
        kAsymmetricID = 1346,
        kBackgroundComboID = 1347,
        kBackgroundButtonID = 1348,
        kFootprintIntervalID = 1358,
        kFootprintsID = 1359,
        kHorizontalMaxID = 1361,
        kHorizontalMaxLabelID = 1362,
        kHorizontalMinID = 1363,
        kHorizontalMinLabelID = 1364,
        kAnimatePointID = 1367,
        kShowAxesID = 1368,
        kShowComponentsID = 1369,
        kShowNamesID = 1370,
        kShowValuesID = 1371,
        kSymmetricID = 1372,
        kTraceID = 1373,
        kVerticalMaxID = 1374,
        kVerticalMaxLabelID = 1375,
        kVerticalMinID = 1376,
        kVerticalMinLabelID = 1377,
        kHelpTopic = 114
    };

    GAnimatedMeterOptionsDlg() = default;
    ~GAnimatedMeterOptionsDlg() override = default;

    // Both are required; the record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SGUIAnimatedMeterDlgOptions* options);
    // The vertical maximum only in an asymmetric space, the spacing only
    // with footprints, and a vector button once the one before it is defined.
    void UpdateControls();
    bool OnOK() override;
    void OnHelp() override;

    void OnSymmetric();
    void OnAsymmetric();
    // The user typed into one of the four range edits.
    void OnRangeChange(int controlID);
    void OnFootprintIntervalChange();
    void OnLeaveFootprints();
    void OnTrace();
    void OnShowNames();
    void OnShowComponents();
    void OnShowAxes();
    void OnShowValues();
    void OnBackgroundColorButton();
    void OnBackgroundColorCombo();
    void OnAnimatePoint();
    // The button of vector 1, 2 or 3.
    void OnVectorButton(int controlID);

    // The largest footprint spacing, in points.
    static constexpr double kMaximumFootprintInterval = 2147483647.0;

private:
    void SetSymmetric(bool symmetric);
    // What the symmetric setting leaves: a space not known to be symmetric
    // has its own vertical maximum.
    bool IsAsymmetric() const;
    // The range value and set flag of an edit; null for another id.
    double* RangeValue(int controlID, bool** set) const;
    // Reads one range edit into the record: an empty edit stores NaN, a
    // finite number is stored and set; false for anything else.
    bool ReadRange(int controlID);
    bool Refuse(const wchar_t* key, int focusID);

    SGUIAnimatedMeterDlgOptions* mOptions = nullptr;
};
