// The bridge for colour combos and colour buttons, and the system colour
// dialog.
#include "GDialogs.h"

#include "CColorButton.h"
#include "CWinTarn.h"
#include "GTextUtils.h"
#include "GXColor.h"
#include "PlatformRGB.h"
#include "WUtils.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>

// Moves colours between the portable dialogs and their Qt controls, and runs the system colour
// picker. The control functions find their target by window and control ID; a missing control, or
// one of another class, ends the call without a change. The picker edits the caller's colour in
// place and writes to it only after a confirmed choice.
void GDialogs::OSSetColorComboContents(GXPlatformWindow* window, int controlID,
                                       const std::vector<int>& indices)
{
    if (!WUtils::HasDlgItem(window, controlID))
        return;
    std::vector<std::wstring> names;
    names.reserve(indices.size());
    for (const int index : indices)
        names.push_back(GTextUtils::GetStringByIndex(GXColor::GetStandardColorStringID(index)));
    // Entry n of the combo stands for indices[n]. The old entries are cleared first; the empty
    // text and -1 ask for no particular selection.
    OSSetListContents(window, controlID, names, std::wstring(), -1, true);
}

bool GDialogs::OSSetColorButtonColor(GXPlatformWindow* window, int controlID, const GXColor& color)
{
    auto* button = dynamic_cast<CColorButton*>(WUtils::GetDlgItem(window, controlID));
    if (!button)
        return false;
    button->SetColor(color);
    return true;
}

bool GDialogs::OSGetColorButtonColor(GXPlatformWindow* window, int controlID, GXColor* color)
{
    const auto* button = dynamic_cast<CColorButton*>(WUtils::GetDlgItem(window, controlID));
    if (!button || !color)
        return false;
    *color = button->GetColor();
    // A colour read from a button always counts as custom, whatever standard index it carried.
    color->standardIndex = GXColor::kCustomColor;
    return true;
}

bool GDialogs::OSChooseColor(GXColor* color)
{
    if (const auto standIn = GetStandIn(&OSChooseColor))
        return (*standIn)(color);
    if (!color)
        return false;
    CWinTarn* app = CWinTarn::GetApp();
    // Without user interface the call succeeds and the start colour stays.
    if (!app || !app->IsUIEnabled())
        return true;
    const PlatformRGB start = WUtils::GXColorToCOLORREF(*color);
    const QColor chosen =
        QColorDialog::getColor(QColor(start.red, start.green, start.blue), QApplication::activeWindow());
    // Qt returns an invalid colour when the user cancels.
    if (!chosen.isValid())
        return false;
    *color = WUtils::COLORREFToGXColor(PlatformRGB{static_cast<std::uint8_t>(chosen.red()),
                                                   static_cast<std::uint8_t>(chosen.green()),
                                                   static_cast<std::uint8_t>(chosen.blue())});
    return true;
}
