/*
 * Displays the progress of a long task in a modeless window. The constructor completes the set-up
 * itself, after which the owner calls Update for each report and the new state is painted at once.
 * The text getters read back what the labels show.
 */
#include "CWinProgressDlg.h"

#include "GProgressMonitor.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace
{
// A missing control, or one that is no label, reads as an empty string.
QString TextOf(const QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    return label ? label->text() : QString();
}

void SetText(QWidget* control, const std::wstring& text)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(QString::fromStdWString(text));
}
} // namespace

CWinProgressDlg::CWinProgressDlg(QWidget* parent) : CWinSmartDialog(kTemplateID, parent, false)
{
    // A bordered window without caption bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setModal(false);
    setObjectName(QString::number(kTemplateID));
    setFixedSize(size());
    // Called here because the window is set up without a modal run; inside the constructor the
    // call reaches this class's own version.
    OnInitDialog();
}

CWinProgressDlg::~CWinProgressDlg() = default;

bool CWinProgressDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    if (auto* bar = qobject_cast<QProgressBar*>(GetDlgItem(kProgressBarID)))
        bar->setRange(0, 100);
    return true;
}

void CWinProgressDlg::Update(const std::wstring& heading, const std::wstring& detail, std::uint32_t value,
                             int secondsRemaining)
{
    SetText(GetDlgItem(kHeadingID), heading);
    SetText(GetDlgItem(kDetailID), detail);
    SetText(GetDlgItem(kTimeRemainingID), GProgressMonitor::FormatTimeRemaining(secondsRemaining));
    // In 64 bits, so a large value times 100 does not overflow; no maximum
    // leaves the bar empty.
    const long long percent = mMaximum > 0 ? static_cast<long long>(value) * 100 / mMaximum : 0;
    // Value 1 of maximum 3 gives 100 / 3 = 33; value 250 of maximum 200 gives 125, which is held
    // at 100.
    if (auto* bar = qobject_cast<QProgressBar*>(GetDlgItem(kProgressBarID)))
        bar->setValue(static_cast<int>(std::clamp<long long>(percent, 0, 100)));
    // Paints immediately instead of waiting for the event loop, which a busy task may not reach
    // for a while.
    repaint();
}

QString CWinProgressDlg::GetHeadingText() const
{
    return TextOf(GetDlgItem(kHeadingID));
}

QString CWinProgressDlg::GetDetailText() const
{
    return TextOf(GetDlgItem(kDetailID));
}

QString CWinProgressDlg::GetTimeRemainingText() const
{
    return TextOf(GetDlgItem(kTimeRemainingID));
}

int CWinProgressDlg::GetBarPosition() const
{
    const auto* bar = qobject_cast<const QProgressBar*>(GetDlgItem(kProgressBarID));
    return bar ? bar->value() : 0;
}
