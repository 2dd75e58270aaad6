/*
 * Runs the map-launch dialog by joining the template's controls to the logic object, which does
 * the work. The constructor first swaps placeholders for the program's own colour, annotation and
 * picture widgets, then connects the user's actions to the logic. The logic gets the window and
 * the borrowed settings only in OnInitDialog, once the base class has done its part. After that
 * each handler goes through the logic, and OK closes the window only when the logic accepts.
 */
#include "CWinLaunchGoogleMapsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "GDialogs.h"
#include "GUIGraph2D.h"
#include "GXColor.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace
{
// The colour scale of the track: violet at the left end, red at the right,
// drawn from the same wavelengths the page uses.
QLabel* MakeColorScale(QWidget* parent, int width, int height)
{
    // Both sizes are raised to at least 1, since a QImage of zero width or height is null and
    // would give no picture.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x)
    {
        // The range 400 to 700 is spread from the first pixel to the last: at a width of 301, x =
        // 0 gives 400, x = 150 gives 550 and x = 300 gives 700. The lower bound on the divisor
        // avoids a division by zero when the image is one pixel wide.
        const double wavelength = 400.0 + 300.0 * x / std::max(image.width() - 1, 1);
        const GXColor color = GUIGraph2D::WavelengthToColor(wavelength);
        // The shift keeps the high byte of a 16-bit channel, as qRgb takes 0 to 255: 65535 becomes
        // 255.
        const QRgb rgb = qRgb(color.red >> 8, color.green >> 8, color.blue >> 8);
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, rgb);
    }
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(image));
    return label;
}
} // namespace

CWinLaunchGoogleMapsDlg::CWinLaunchGoogleMapsDlg(SGoogleMapsSettings* settings)
    : CWinSmartDialog(GLaunchGoogleMapsDlg::kTemplateID, nullptr, false), mSettings(settings)
{
    using Logic = GLaunchGoogleMapsDlg;
    WUtils::SubclassDialogItem(this, Logic::kColorButtonID, new CColorButton(this));
    WUtils::SubclassDialogItem(this, Logic::kColorComboID, new CColorComboBox(this));
    auto* annotation = new QPlainTextEdit(this);
    WUtils::SubclassDialogItem(this, Logic::kAnnotationEditID, annotation);
    // The picture goes in after the swap, which would give it the
    // placeholder's text.
    if (QWidget* scale = GetDlgItem(Logic::kColorScaleID))
    {
        // The placeholder's size is read here, before the swap replaces it, so that the scale is
        // drawn to fit its place. The copy of the pixmap is taken before the swap too, because
        // setting a text on a QLabel drops its picture.
        QLabel* picture = MakeColorScale(this, scale->width(), scale->height());
        const QPixmap pixmap = picture->pixmap();
        WUtils::SubclassDialogItem(this, Logic::kColorScaleID, picture);
        picture->setPixmap(pixmap);
    }

    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });

    const auto onSelection = [this](int id, auto handler)
    {
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this, handler);
    };
    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        {
            // Qt treats auto-exclusive radio buttons with one parent as a single group, so picking
            // a colour mode would clear the range choice and the selected row. With that off, code
            // has to clear the other buttons of a group.
            if (auto* radio = qobject_cast<QRadioButton*>(button))
                radio->setAutoExclusive(false);
            connect(button, &QAbstractButton::clicked, this, handler);
        }
    };
    for (const int id : {Logic::kLatitudeComboID, Logic::kLongitudeComboID})
        onSelection(id, [this] {
            mLogic.ResetControls();
            mLogic.UpdateLineRange();
        });
    onSelection(Logic::kLineColumnComboID, [this] { mLogic.UpdateLineRange(); });
    onSelection(Logic::kMarkerOptionComboID, [this] { mLogic.OnMarkerOptionChanged(); });
    onSelection(Logic::kColorComboID, [this] { mLogic.OnColorCombo(); });
    onClick(Logic::kDrawLineID, [this] { mLogic.UpdateControlStates(); });
    onClick(Logic::kShowMarkersID, [this] { mLogic.UpdateControlStates(); });
    onClick(Logic::kSmoothID, [this] { mLogic.UpdateLineRange(); });
    // The pair is set before the logic runs, so the logic finds the buttons already showing the
    // new choice.
    onClick(Logic::kMinMaxFromColumnID, [this] {
        GDialogs::SetRadioGroup(this, {Logic::kMinMaxFromColumnID, Logic::kMinMaxManualID},
                                Logic::kMinMaxFromColumnID);
        mLogic.OnMinMaxFromColumn();
    });
    onClick(Logic::kMinMaxManualID, [this] {
        GDialogs::SetRadioGroup(this, {Logic::kMinMaxFromColumnID, Logic::kMinMaxManualID}, Logic::kMinMaxManualID);
        mLogic.OnMinMaxManual();
    });
    onClick(Logic::kSingleColorID, [this] { mLogic.OnSingleColor(true); });
    onClick(Logic::kGraduatedColorID, [this] { mLogic.OnSingleColor(false); });
    onClick(Logic::kColorButtonID, [this] { mLogic.OnColorButton(); });
    for (int row = 0; row < Logic::kVisibleRows; ++row)
        onClick(Logic::kFirstRowButtonID + row, [this, row] { mLogic.OnSelectRow(row); });
    connect(annotation, &QPlainTextEdit::textChanged, this, [this] { mLogic.SaveAnnotationText(); });
    RouteVScroll(Logic::kScrollBarID);
}

bool CWinLaunchGoogleMapsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mSettings);
    return true;
}

void CWinLaunchGoogleMapsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinLaunchGoogleMapsDlg::OnHelp()
{
    mLogic.OnHelp();
}

void CWinLaunchGoogleMapsDlg::OnVScroll(int code, int position, QScrollBar* scrollBar)
{
    // The bar is moved first, because OnScroll receives no position of its own.
    WUtils::ComputeScrollPosition(code, position, scrollBar);
    mLogic.OnScroll();
}
