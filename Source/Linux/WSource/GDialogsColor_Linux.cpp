// The system colour dialog.
#include "GDialogs.h"

#include "CWinTarn.h"
#include "GXColor.h"
#include "PlatformRGB.h"
#include "WUtils.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>

bool GDialogs::OSChooseColor(GXColor* color)
{
    if (const auto standIn = GetStandIn(&OSChooseColor))
        return (*standIn)(color);
    if (!color)
        return false;
    CWinTarn* app = CWinTarn::GetApp();
    // Without user interface the choice counts as accepted and *color stays as it came, so true
    // does not imply a changed colour.
    if (!app || !app->IsUIEnabled())
        return true;
    const PlatformRGB start = WUtils::GXColorToCOLORREF(*color);
    const QColor chosen =
        QColorDialog::getColor(QColor(start.red, start.green, start.blue), QApplication::activeWindow());
    // getColor returns an invalid colour when the user cancels. *color is written only after this
    // test, so cancelling keeps the old colour.
    if (!chosen.isValid())
        return false;
    *color = WUtils::COLORREFToGXColor(PlatformRGB{static_cast<std::uint8_t>(chosen.red()),
                                                   static_cast<std::uint8_t>(chosen.green()),
                                                   static_cast<std::uint8_t>(chosen.blue())});
    return true;
}
