/*
 * Shows the state of the instrument while mLogic waits for it. The constructor wires the buttons
 * and swaps the status static for a label that colours itself; OnInitDialog then starts mLogic
 * with the source and sets the fonts. The colour is stored nowhere: each paint of the label asks
 * StatusColor, which reads mLogic's state.
 */
#include "CWinMiniGCWaitForCollectDlg.h"

#include "GMiniGCDevice.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <functional>
#include <utility>

namespace
{
const int kValuePixels = 18;
const int kStatusPixels = 20;

// The status text, drawn in the colour its dialog asks for at each paint,
// as the platform asks a dialog for a static's colour.
class StatusLabel : public QLabel
{
public:
    StatusLabel(QWidget* parent, std::function<QColor()> color) : QLabel(parent), mColor(std::move(color)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(mColor());
        // QLabel's own painting is not called, so wrapping comes from the flag given here and not
        // from the label's word-wrap property.
        painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextWordWrap, text());
    }

private:
    std::function<QColor()> mColor;
};
} // namespace

CWinMiniGCWaitForCollectDlg::CWinMiniGCWaitForCollectDlg(ZIVAMiniGCSource* source)
    : CWinSmartDialog(GMiniGCWaitForCollectDlg::kTemplateID, nullptr, false), mSource(source)
{
    using Logic = GMiniGCWaitForCollectDlg;
    if (auto* collect = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(collect, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    // The status static is replaced by one that colours itself.
    if (QWidget* original = GetDlgItem(Logic::kStatusID))
    {
        auto* status = new StatusLabel(this, [this] { return StatusColor(); });
        status->setGeometry(original->geometry());
        status->setAlignment(Qt::AlignCenter);
        status->setWordWrap(true);
        // OnInitDialog looks the status up by kStatusID to set its font, so the ID has to lead to
        // the new label. The old one is hidden because deleteLater keeps it alive until control
        // returns to the event loop.
        SetControlID(status, Logic::kStatusID);
        original->hide();
        original->deleteLater();
        ReplaceDlgItem(Logic::kStatusID, status);
    }
    for (const int id : {Logic::kTemperatureID, Logic::kPressureID})
        if (auto* value = qobject_cast<QLabel*>(GetDlgItem(id)))
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool CWinMiniGCWaitForCollectDlg::OnInitDialog()
{
    using Logic = GMiniGCWaitForCollectDlg;
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mSource);
    mValueFont = font();
    // Sizes are given in pixels, so the screen's dots per inch do not change them.
    mValueFont.setPixelSize(kValuePixels);
    mValueFont.setWeight(QFont::Normal);
    mStatusFont = font();
    mStatusFont.setPixelSize(kStatusPixels);
    mStatusFont.setWeight(QFont::Bold);
    if (QWidget* status = GetDlgItem(Logic::kStatusID))
        status->setFont(mStatusFont);
    for (const int id : {Logic::kTemperatureLabelID, Logic::kPressureLabelID, Logic::kTemperatureID,
                         Logic::kPressureID, Logic::kCelsiusID, Logic::kKilopascalID})
        if (QWidget* control = GetDlgItem(id))
            control->setFont(mValueFont);
    return true;
}

QColor CWinMiniGCWaitForCollectDlg::StatusColor() const
{
    return mLogic.GetState() == GMiniGCDevice::kStateNotReady ? QColor(255, 0, 0) : QColor(0, 0, 0);
}

void CWinMiniGCWaitForCollectDlg::OnOK()
{
    // The window stays open when mLogic refuses the OK.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinMiniGCWaitForCollectDlg::reject()
{
    // mLogic hears of the cancel before the base class closes the window.
    mLogic.OnCancel();
    CWinSmartDialog::reject();
}
