/*
 * Connects the clicks on three controls to the logic's handlers; the base gets the template and
 * the borrowed record, which must outlive the window.
 */
#include "CWinHelperPhotoDistanceOptionsDlg.h"

#include "SGUIHelperPhotoDistanceDlgOptions.h"

CWinHelperPhotoDistanceOptionsDlg::CWinHelperPhotoDistanceOptionsDlg(
    SGUIHelperPhotoDistanceDlgOptions* options)
    : CWinHelperOptionsDlgBase(Logic::kTemplateID, options)
{
    OnClicked(Logic::kDecimalPlacesID, [this] { mLogic.OnDecimalPlaces(); });
    OnClicked(Logic::kSignificantFiguresID, [this] { mLogic.OnSignificantFigures(); });
    OnClicked(Logic::kAppearanceID, [this] { mLogic.OnAppearance(); });
}
