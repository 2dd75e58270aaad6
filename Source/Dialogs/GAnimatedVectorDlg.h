// The "Define a Vector" dialog: the components, name, scale factor, colour
// and visibility of one of the animated displays' three vectors. It edits a
// working copy of that vector, which reaches the record only through OK;
// which fields the user touched goes into the record at once.
#pragma once

#include "GVectorUtils.h"
#include "GXPlatformDlg.h"

struct SGUIAnimatedMeterDlgOptions;

class GAnimatedVectorDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2891,
        kNameID = 1340,
        kScaleID = 1341,
        kHorizontalComponentID = 1342,
        kVerticalComponentID = 1343,
        kColorComboID = 1344,
        kColorButtonID = 1345,
        kHorizontalValueID = 1350,
        kHorizontalValueLabelID = 1351,
        kVerticalValueID = 1352,
        kVerticalValueLabelID = 1353,
        kHideID = 1360,
        kColorLabelID = 2760,
        kHelpTopic = 114
    };

    GAnimatedVectorDlg() = default;
    ~GAnimatedVectorDlg() override = default;

    // The record and window are required; vector 1 to 3 (any other number
    // edits vector 1).
    void Initialize(GXPlatformWindow* window, SGUIAnimatedMeterDlgOptions* options, int vector = 1);
    void SetControls() override;
    // Reads the controls into the working vector.
    void GetControls() override;
    // The working vector, defined, replaces the record's.
    bool OnOK() override;
    void OnHelp() override;

    void OnHorizontalComponent();
    void OnVerticalComponent();
    void OnHorizontalValueChange();
    void OnVerticalValueChange();
    void OnNameChange();
    void OnScaleChange();
    void OnHide();
    void OnColorButton();
    void OnColorCombo();

    // The vector as edited so far (the preview draws it).
    const GArrow& GetWorkingArrow() const { return mArrow; }

private:
    // The working copy of the record's vector.
    void CopyArrow(const GArrow& arrow);
    GArrow& RecordArrow() const;
    void OnComponent(bool horizontal);
    // A component of the working vector from its combo and edit.
    void ReadComponent(bool horizontal);

    SGUIAnimatedMeterDlgOptions* mOptions = nullptr;
    // 0 to 2.
    int mIndex = 0;
    GArrow mArrow;
};
