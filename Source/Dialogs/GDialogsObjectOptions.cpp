// The helpers the page-object options dialogs share.
#include "GDialogs.h"

#include "GUtils.h"
#include "GXColor.h"

namespace
{
// What a transparent colour shows on its button.
constexpr int kDarkGray = 44;
} // namespace

void GDialogs::ShowColorChoice(GXPlatformWindow* window, int comboID, int buttonID, bool withTransparent,
                               bool known, const GXColor& color, bool transparent)
{
    FillColorCombo(window, comboID, withTransparent, false);
    if (!known)
        return;
    if (withTransparent && transparent)
    {
        OSSetCurSel(window, comboID, 0, true);
        OSSetColorButtonColor(window, buttonID, GXColor::GetStandardColor(kDarkGray));
        return;
    }
    OSSetColorButtonColor(window, buttonID, color);
    SetColorComboSelection(window, comboID, color, withTransparent, false);
}

void GDialogs::GetNameChoice(GXPlatformWindow* window, int comboID, const std::vector<std::wstring>& names,
                             bool* known, std::wstring* name)
{
    if (!GUtils::Assert(known != nullptr && name != nullptr, __FILE__, "GDialogs::GetNameChoice", __LINE__))
        return;
    int index = -2;
    OSGetCurSel(window, comboID, &index, true);
    if (index == -1)
        *known = false;
    else if (index >= 0 && static_cast<std::size_t>(index) < names.size())
    {
        *known = true;
        *name = names[static_cast<std::size_t>(index)];
    }
}
