/*
 * Keeps one device colour, paints it as the button's face and links it with a paired colour list
 * in both directions. AttachComboBox fills the list, SetColorAndSync moves the list to the colour,
 * and OnComboSelChange takes the colour from the list. All three rely on the entry layout that
 * ColorIndexOfEntry describes.
 */
#include "CColorButton.h"

#include "CColorComboBox.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GXColor.h"
#include "WUtils.h"

#include <QSignalBlocker>

namespace
{
constexpr int kLightGrey = 42;
// Colour indices by entry, with the custom entry first. CColorComboBox.cpp holds the same table,
// and the two must agree, or a name and its swatch would differ.
constexpr int kShortList[] = {-1, 46, 44, 42, 43, 41};

PlatformRGB Standard(int index)
{
    return WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(index));
}
} // namespace

CColorButton::CColorButton(QWidget* parent) : CButton(true, parent), mColor(Standard(kLightGrey)) {}

CColorButton::~CColorButton() = default;

void CColorButton::SetColor(const GXColor& color)
{
    mColor = WUtils::GXColorToCOLORREF(color);
    update();
}

GXColor CColorButton::GetColor() const
{
    return WUtils::COLORREFToGXColor(mColor);
}

void CColorButton::DrawItem(const PlatformDrawItem& item)
{
    if (item.dc)
        WUtils::FillSolidRect(item.dc, PlatformRect{0, 0, width(), height()},
                              mEnabled ? mColor : Standard(kLightGrey));
}

void CColorButton::EnableWindow(int enable)
{
    mEnabled = enable == 1;
    setEnabled(enable != 0);
    update();
}

void CColorButton::AttachComboBox(CColorComboBox* list)
{
    // The list's mShortList and mTransparentEntry are read below, so they must be set before this
    // call. Null only ends the pairing.
    mComboBox = list;
    if (!list)
        return;
    const QSignalBlocker quiet(list);
    list->clear();
    auto add = [list](int index)
    { list->addItem(QString::fromStdWString(GTextUtils::GetStringByIndex(GXColor::GetStandardColorStringID(index)))); };
    if (list->mShortList)
    {
        for (int index : kShortList)
            add(index);
        return;
    }
    // Counts from -2 (Transparent) or -1 (custom) up to 46, which gives 49 or 48 entries.
    for (int index = list->mTransparentEntry ? -2 : -1; index < CColorComboBox::kStandardColors; ++index)
        add(index);
}

void CColorButton::SetColorAndSync(const PlatformRGB& color, bool sync)
{
    mColor = color;
    update();
    if (!sync || !mComboBox)
        return;
    const GXColor wanted = WUtils::COLORREFToGXColor(color);
    // The custom entry unless a colour of the list matches.
    int entry = mComboBox->mShortList || !mComboBox->mTransparentEntry ? 0 : 1;
    if (mComboBox->mShortList)
    {
        for (int i = 1; i <= 5; ++i)
            if (GXColor::GetStandardColor(kShortList[i]) == wanted)
            {
                entry = i;
                break;
            }
    }
    else
    {
        // The first match wins. Colour 5 is entry 6 when custom comes first, and entry 7 when
        // Transparent stands before it.
        for (int k = 0; k < CColorComboBox::kStandardColors; ++k)
            if (GXColor::GetStandardColor(k) == wanted)
            {
                entry = k + 1 + (mComboBox->mTransparentEntry ? 1 : 0);
                break;
            }
    }
    const QSignalBlocker quiet(mComboBox);
    mComboBox->setCurrentIndex(entry);
}

void CColorButton::OnComboSelChange()
{
    if (!mComboBox || mComboBox->currentIndex() < 0)
        return;
    // The list already shows the choice, so a standard colour is taken without sync. In the short
    // list entry 1 gives 46.
    const int c = mComboBox->ColorIndexOfEntry(mComboBox->currentIndex());
    if (c >= 0 && c < CColorComboBox::kStandardColors)
        SetColorAndSync(Standard(c), false);
    else if (c == CColorComboBox::kCustom)
        ChooseCustomColor();
}

bool CColorButton::ChooseCustomColor()
{
    GXColor color = GetColor();
    if (!GDialogs::OSChooseColor(&color))
        return false;
    // With sync on, a chosen colour that equals one of the list's moves the selection from the
    // custom entry to that colour.
    SetColorAndSync(WUtils::GXColorToCOLORREF(color), true);
    return true;
}
