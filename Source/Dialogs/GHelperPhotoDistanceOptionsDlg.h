// The options of a photo-distance box: displayed precision and its kind and,
// through the appearance dialog, its font and colours.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SGUIHelperPhotoDistanceDlgOptions;

class GHelperPhotoDistanceOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2977,
        kAppearanceID = 2395,
        kDecimalPlacesID = 2396,
        kPrecisionComboID = 2397,
        kSignificantFiguresID = 2398,
        kHelpTopic = 20
    };

    GHelperPhotoDistanceOptionsDlg() = default;
    ~GHelperPhotoDistanceOptionsDlg() override = default;

    // The record is borrowed.
    void Initialize(GXPlatformWindow* window, SGUIHelperPhotoDistanceDlgOptions* options);
    void OnDecimalPlaces();
    void OnSignificantFigures();
    void OnAppearance();
    bool OnOK() override;
    void OnHelp() override;

private:
    void OnKind(int clickedID);

    SGUIHelperPhotoDistanceDlgOptions* mOptions = nullptr;
    std::vector<int> mKindIDs;
};
